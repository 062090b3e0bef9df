/*
 * Empties the recorded list into the queue on construction, front record first, and queues later
 * orders the same way.
 */
#include "battle/ReplayOrderSource.h"

#include "command/OrderInfo.h"
#include "command/OrderInfoList.h"

CReplayOrderSource::CReplayOrderSource(COrderInfoList& queue, COrderInfoList& recorded)
    : CBattleOrderSource(queue, nullptr) {
  while (auto pRecord = recorded.PopFront()) Queue(std::move(pRecord));
}

void CReplayOrderSource::Dispatch(std::unique_ptr<COrderInfo> pRecord) {
  Queue(std::move(pRecord));
}
