#include "battle/ReplayOrderSource.h"

#include "command/OrderInfo.h"
#include "command/OrderInfoList.h"

CReplayOrderSource::CReplayOrderSource(COrderInfoList& queue, COrderInfoList& recorded)
    : CBattleOrderSource(queue, nullptr) {
  auto& records = recorded.m_lstRecords;
  while (!records.empty()) {
    std::unique_ptr<COrderInfo> pRecord(records.front());
    records.pop_front();
    Queue(std::move(pRecord));
  }
}

void CReplayOrderSource::Dispatch(std::unique_ptr<COrderInfo> pRecord) {
  Queue(std::move(pRecord));
}
