// A player order wrapped with the army that gave it, the division that receives it and the frame
// on which it takes effect: the unit of the multiplayer frame data and of replays.
#pragma once

#include <cstdint>

class CFileStream;
class COrder;

class COrderInfo {
 public:
  COrderInfo() = default;
  COrderInfo(const COrderInfo&) = delete;
  COrderInfo& operator=(const COrderInfo&) = delete;
  // The record owns its order.
  ~COrderInfo();

  // Never written without its order: a record without one writes nothing and reports false.
  bool Write(CFileStream& fs) const;
  // Version 1 only; a new order is created and read. False for another version or when the order
  // cannot be read whole (the record then keeps no order of it).
  bool Read(CFileStream& fs);
  void Assign(const COrderInfo& other);

  int32_t m_nArmyIndex = -1;
  int32_t m_nDivisionNumber = -1;
  int32_t m_nFrame = -1;
  COrder* m_pOrder = nullptr;
};
