/*
 * Routes each order by whether peers remain: with peers it joins the pending record that the
 * lockstep sends or merges, otherwise it goes straight to the queue.
 */
#include "battle/net/PeerOrderSource.h"

#include "battle/DDModeBattle3D.h"
#include "command/OrderInfo.h"
#include "command/OrderInfoList.h"

CPeerOrderSource::CPeerOrderSource(CDDModeBattle3D& battle, COrderInfoList& queue,
                                   COrderInfoList* pRecording)
    : CBattleOrderSource(queue, pRecording), m_Battle(battle) {}

bool CPeerOrderSource::HasPeers() const { return !m_Battle.m_listOpponentSlots.IsEmpty(); }

void CPeerOrderSource::Dispatch(std::unique_ptr<COrderInfo> pRecord) {
  if (!pRecord) return;
  if (HasPeers()) {
    // The lockstep sends it; the merged record brings it back to every peer on one frame.
    auto& pPending = m_Battle.m_pPendingFrameData;
    // The lockstep resets the pending record once it is sent or merged, so the next order starts a
    // new one.
    if (!pPending) pPending = std::make_unique<CMultiBttlFrameData>();
    pPending->m_Orders.InsertSorted(std::move(pRecord));
    return;
  }
  // With agreed turns ending at 48, an order for frame 42 moves to 48; one for 50 stays.
  if (pRecord->m_nFrame < m_Battle.m_nAgreedTurnsEnd)
    pRecord->m_nFrame = m_Battle.m_nAgreedTurnsEnd;
  Queue(std::move(pRecord));
}

int32_t CPeerOrderSource::GetStartFrame() const {
  const int32_t nFrame = CBattleOrderSource::GetStartFrame();
  return HasPeers() ? nFrame + m_Battle.m_nMPFrameLead : nFrame;
}

void CPeerOrderSource::Receive(const COrderInfoList& records) {
  for (const COrderInfo* p : records.m_lstRecords) Queue(p->Clone());
}
