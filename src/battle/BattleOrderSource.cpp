#include "battle/BattleOrderSource.h"

#include "battlefield/BattleFrame.h"
#include "command/OrderInfo.h"
#include "command/OrderInfoList.h"

namespace {
// Frames between the one an order is given on and the one it is carried out on.
constexpr int32_t kOrderStartDelay = 2;
}  // namespace

CBattleOrderSource::CBattleOrderSource(COrderInfoList& queue, COrderInfoList* pRecording)
    : m_Queue(queue), m_pRecording(pRecording) {}

int32_t CBattleOrderSource::GetStartFrame() const {
  return g_nBattleFrameCounter + kOrderStartDelay;
}

void CBattleOrderSource::Queue(std::unique_ptr<COrderInfo> pRecord) {
  if (!pRecord) return;
  if (m_pRecording) m_pRecording->m_lstRecords.push_back(pRecord->Clone());
  m_Queue.InsertSorted(std::move(pRecord));
}
