// Where a battle's order records come from. One source is chosen when the battle starts: the
// local player's (a battle fought on this machine alone), the peers' (the lockstep of a network
// battle) or a replay's (every order known from the start). Whatever the source, the records wait
// in one queue sorted by frame, and the frame carries out those due (CBattleOrders::ProcessDue).
#pragma once

#include <cstdint>
#include <memory>

class COrderInfo;
class COrderInfoList;

class CBattleOrderSource {
 public:
  // The records wait in the queue, which the battle owns. While a replay is recorded, every
  // record queued is copied onto the end of the recording as well.
  CBattleOrderSource(COrderInfoList& queue, COrderInfoList* pRecording);
  CBattleOrderSource(const CBattleOrderSource&) = delete;
  CBattleOrderSource& operator=(const CBattleOrderSource&) = delete;
  virtual ~CBattleOrderSource() = default;

  // An order record the player on this machine gave, owned from the call on (null: nothing).
  virtual void Dispatch(std::unique_ptr<COrderInfo> pRecord) = 0;
  // The frame on which an order given now is carried out: two frames on, so that no frame that
  // has begun changes.
  virtual int32_t GetStartFrame() const;
  COrderInfoList& GetQueue() { return m_Queue; }

 protected:
  // Into the queue, and a copy into the recording when there is one.
  void Queue(std::unique_ptr<COrderInfo> pRecord);

 private:
  COrderInfoList& m_Queue;
  COrderInfoList* m_pRecording;
};
