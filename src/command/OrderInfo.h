// A player order wrapped with the army that gave it, the division that receives it and the frame
// on which it takes effect: the unit of the multiplayer frame data and of replays.
#pragma once

#include <cstdint>
#include <memory>

class CFileStream;
class COrder;

class COrderInfo {
 public:
  COrderInfo();
  COrderInfo(const COrderInfo&) = delete;
  COrderInfo& operator=(const COrderInfo&) = delete;
  ~COrderInfo();

  // Never written without its order: a record without one writes nothing and reports false.
  bool Write(CFileStream& fs);
  // Version 1 only; a new order is created and read. False for another version or when the order
  // cannot be read whole (the record is then unchanged).
  bool Read(CFileStream& fs);
  // The other's numbers and a copy of its order (one without an order keeps its own).
  void Assign(const COrderInfo& other);
  std::unique_ptr<COrderInfo> Clone() const;

  int32_t m_nArmyIndex = -1;
  int32_t m_nDivisionNumber = -1;
  int32_t m_nFrame = -1;
  std::unique_ptr<COrder> m_pOrder;  // the record owns its order

 private:
  template <class Io>
  void Transfer(Io& io, COrder& order);
};
