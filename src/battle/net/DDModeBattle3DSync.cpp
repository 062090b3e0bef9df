// The lockstep of a network battle in turns of m_nMPFrameLead frames: at each turn's first frame
// every client sends the host its orders for the frame one turn ahead, the host merges its own
// and the clients' into one record per frame and sends it to all, and no peer processes a turn's
// first frame before it holds that frame's merged record. Every peer so carries out the same orders
// on the same frames.
#include <algorithm>
#include <list>
#include <memory>

#include "battle/BattleDigest.h"
#include "battle/DDModeBattle3D.h"
#include "battle/net/PeerOrderSource.h"
#include "battlefield/BattleFrame.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/Clock.h"
#include "shell/OptionsInfo.h"

namespace {
constexpr uint32_t kSyncNoTime = 0xFFFFFFFFu;
constexpr uint32_t kSyncRequestAfterMs = 4999;
constexpr uint32_t kSyncMaxTargetTicks = 1000;
constexpr uint32_t kSyncMinFrameInterval = 20;
constexpr uint32_t kSyncMaxFrameInterval = 150;
constexpr uint32_t kSyncStallStepMs = 5;
constexpr uint32_t kSyncMinFrameTime = 100;
constexpr int kSyncClientSentKept = 2;
constexpr int kSyncHostSentKept = 5;

void KeepNewestFrames(CMultiBttlFrameDataList& list, int nKept) {
  while (list.GetCount() > nKept) (void)list.PopFront();
}

void CopyOrderRecords(const COrderInfoList& from, COrderInfoList& to) {
  for (const COrderInfo* p : from.m_lstRecords) to.InsertSorted(p->Clone());
}
}  // namespace

void CDDModeBattle3D::MultiplayerChecks(bool& bProcessFrame) {
  if (m_listOpponentSlots.IsEmpty()) {
    // A departed player's agreed turns: each record on its turn's first frame, as the lockstep
    // applies it.
    if (bProcessFrame && m_pAgreedTurns && g_nBattleFrameCounter < m_nAgreedTurnsEnd)
      if (const CMultiBttlFrameData* p = m_pAgreedTurns->FindByFrame(g_nBattleFrameCounter)) MP_ApplyFrameData(*p);
    UpdateWaitingNotice(false);
    UpdateChat();
    return;
  }
  CheckPeersInStep();
  ProcessNetworkQueue();
  CheckPeersInStep();
  if (m_bNetworkBroken) {
    bProcessFrame = false;
    UpdateChat();
    return;
  }
  int nHostSlot = -1;
  plat::DPNID hostId = 0;
  {
    plat::Lock lock(m_BattleInfo.m_MultiSetup.m_Lock);
    if (m_pHostPlayer) {
      nHostSlot = m_pHostPlayer->m_nSlot;
      hostId = static_cast<plat::DPNID>(m_pHostPlayer->m_dwPlayerID);
    }
  }
  // The host's departure comes before the migration: the records it left are played out first.
  if (!m_abDeparted[0] && !m_abDeparted[1] && m_bHostMigrated.exchange(false)) MP_ResetFrameLists(nHostSlot, hostId);
  if (m_nMPFrameInTurn == m_nMPFrameLead) m_nMPFrameInTurn = 0;
  const int nFrame = g_nBattleFrameCounter;
  CMultiBttlFrameData* pRecord = nullptr;
  if (IsHost()) {
    std::vector<int> frames;
    for (int nSlot : m_listOpponentSlots.m_lstValues) {
      if (nSlot < 0 || nSlot > 1) continue;
      for (const CMultiBttlFrameData* p : m_aReceivedFrames[nSlot].m_lstRecords)
        if (std::find(frames.begin(), frames.end(), p->m_nFrame) == frames.end()) frames.push_back(p->m_nFrame);
    }
    for (int f : frames)
      if (f <= nFrame + m_nMPFrameLead - m_nMPFrameInTurn) MP_HostMergingFrameData(f);
    if (m_nMPFrameInTurn == 0) {
      pRecord = m_listSentFrames.FindByFrame(nFrame);
      if (!pRecord && m_nMissingFrameLogged != nFrame) {
        LogMessage(LOG_ERROR, "HOST: can not find merged frame for curr frame %d.\n", nFrame);
        m_nMissingFrameLogged = nFrame;
      }
    }
  } else {
    pRecord = MP_ClientGetMergedFrame(nHostSlot, bProcessFrame, m_nMPFrameInTurn);
    if (m_nMPFrameInTurn == 0) MP_ClientSendingFrameData(nHostSlot, hostId, nFrame + m_nMPFrameLead);
  }
  if (bProcessFrame && m_nMPFrameInTurn == 0 && nFrame > 0) {
    if (pRecord) {
      MP_ApplyFrameData(*pRecord);
      if (m_nMPMissedFrames > 0) m_dwFrameInterval += kSyncStallStepMs;
      // The lockstep's own pace: it slows the battle while turns come late and is never the
      // player's game speed (stored in his options it would leave the knob at its slowest end
      // after every network battle whose turns waited).
      m_dwFrameInterval = std::clamp(m_dwFrameInterval, kSyncMinFrameInterval, kSyncMaxFrameInterval);
      m_nMPMissedFrames = 0;
      UpdateWaitingNotice(false);
    } else {
      bProcessFrame = false;
      MP_RequestMissingFrames(nHostSlot, hostId);
      if (m_nMPMissedFrames != -1) ++m_nMPMissedFrames;
      UpdateWaitingNotice(true);
    }
  }
  UpdateChat();
}

void CDDModeBattle3D::MP_ClientSendingFrameData(int nHostSlot, plat::DPNID hostId, int nFrame) {
  if (IsHost()) return;
  if (m_listSentFrames.FindByFrame(nFrame)) {
    LogMessage(LOG_ERROR,
               "MP_ClientSendingFrameData(): found frame %d in our list of recently sent frames so we just exited "
               "this fcn without doing anything!\n",
               nFrame);
    return;
  }
  if (!m_pPendingFrameData) m_pPendingFrameData = std::make_unique<CMultiBttlFrameData>();
  CMultiBttlFrameData* p = m_pPendingFrameData.get();
  p->m_nFrame = nFrame;
  p->m_nRandomDrawCount = GetRandomDrawCount();
  p->m_nSenderFrame = g_nBattleFrameCounter;
  p->m_nFrameProcessingTime = static_cast<int32_t>(m_dwLastFrameProcessingTime);
  p->m_nHostValue2 = m_SyncCheck.GetOwnDigestFor(g_nBattleFrameCounter);
  MP_SendFrameInfo(p, false, hostId, nHostSlot);
  // Kept for a resend unless that frame went already; either way nothing is pending any more.
  (void)m_listSentFrames.Insert(m_pPendingFrameData);
  m_pPendingFrameData.reset();
  KeepNewestFrames(m_listSentFrames, kSyncClientSentKept);
}

void CDDModeBattle3D::MP_HostMergingFrameData(int nFrame) {
  if (!IsHost()) return;
  if (m_listSentFrames.FindByFrame(nFrame)) {
    LogMessage(LOG_ERROR,
               "MP_HostMergingFrameData(): found frame %d in our list of recently sent frames so we just exited "
               "this fcn without doing anything!\n",
               nFrame);
    return;
  }
  auto pMerged = std::make_unique<CMultiBttlFrameData>();
  pMerged->m_nFrame = nFrame;
  pMerged->m_nRandomDrawCount = GetRandomDrawCount();
  pMerged->m_nSenderFrame = g_nBattleFrameCounter;
  pMerged->m_nHostValue2 = m_SyncCheck.GetOwnDigestFor(g_nBattleFrameCounter);
  uint32_t dwFrameTime = m_dwLastFrameProcessingTime;
  if (m_pPendingFrameData) CopyOrderRecords(m_pPendingFrameData->m_Orders, pMerged->m_Orders);
  for (int nSlot = 0; nSlot < 2; ++nSlot) {
    if (!m_listOpponentSlots.Contains(nSlot)) continue;
    const CMultiBttlFrameData* pClient = m_aReceivedFrames[nSlot].FindByFrame(nFrame);
    if (!pClient) return;  // retried on a later pass; the host's own orders stay pending
    CopyOrderRecords(pClient->m_Orders, pMerged->m_Orders);
    dwFrameTime = std::max(dwFrameTime, static_cast<uint32_t>(pClient->m_nFrameProcessingTime));
  }
  for (COrderInfo* p : pMerged->m_Orders.m_lstRecords) p->m_nFrame = nFrame;
  pMerged->m_nTargetTicksBetweenFrames = static_cast<int32_t>(dwFrameTime);
  for (CMultiBttlFrameDataList& list : m_aReceivedFrames) list.EraseFrame(nFrame);
  pMerged->m_nHostValue1 = m_nHostFrameLead;
  MP_SendFrameInfo(pMerged.get(), false, 0, -1);
  (void)m_listSentFrames.Insert(pMerged);
  m_pPendingFrameData.reset();
  KeepNewestFrames(m_listSentFrames, kSyncHostSentKept);
}

CMultiBttlFrameData* CDDModeBattle3D::MP_ClientGetMergedFrame(int nHostSlot, bool bProcess, int nFrameInTurn) {
  if (IsHost() || nHostSlot == -1 || !bProcess || nFrameInTurn != 0) return nullptr;
  CMultiBttlFrameData* p = m_listMergedFrames.FindByFrame(g_nBattleFrameCounter);
  if (!p && m_nMissingFrameLogged != g_nBattleFrameCounter) {
    LogMessage(LOG_ERROR, "CLIENT: can not find merged frame for curr frame %d.\n", g_nBattleFrameCounter);
    m_nMissingFrameLogged = g_nBattleFrameCounter;
  }
  return p;
}

void CDDModeBattle3D::MP_ApplyFrameData(const CMultiBttlFrameData& record) {
  m_dwMPTargetTicksBetweenFrames =
      std::min(static_cast<uint32_t>(record.m_nTargetTicksBetweenFrames), kSyncMaxTargetTicks);
  LogMessage(LOG_ERROR, "Setting target multiplayer ticks between frames to %u\n",
             m_dwMPTargetTicksBetweenFrames);
  // The replay takes the orders from the merged records only: each once, as every peer runs it.
  if (m_pPeerOrderSource) m_pPeerOrderSource->Receive(record.m_Orders);
}

int32_t CDDModeBattle3D::PlayOutAgreedTurns(CMultiPlayerInfo* pDeparted, bool bDepartedHost) {
  // He sent his last records before he left; they may still wait in the queue.
  m_pDrainedSender = pDeparted;
  m_bDrainedSenderHost = bDepartedHost;
  ProcessNetworkQueue();
  m_pDrainedSender = nullptr;
  // The records of the turns: the host's merged ones, received here or built here. A turn starts
  // on a multiple of the lead; the one running now has had its record.
  const CMultiBttlFrameDataList& held = bDepartedHost ? m_listMergedFrames : m_listSentFrames;
  const int32_t nLead = std::max(m_nMPFrameLead, 1);
  const int32_t nInTurn = m_nMPFrameInTurn % nLead;
  int32_t nTurn = g_nBattleFrameCounter + (nInTurn == 0 ? 0 : nLead - nInTurn);
  // The first turn runs without a record.
  if (nTurn == 0) nTurn = nLead;
  // Without a turn's record he never ran that turn: his battle stopped before it.
  while (held.FindByFrame(nTurn)) nTurn += nLead;
  m_pAgreedTurns = &held;
  m_nAgreedTurnsEnd = std::max(m_nAgreedTurnsEnd, nTurn);
  // This player's orders that are in none of those records: his own still waiting to be sent or
  // merged, and (a client's) those sent for turns never merged.
  COrderInfoList own;
  if (m_pPendingFrameData) {
    own.TakeAll(m_pPendingFrameData->m_Orders);
    m_pPendingFrameData.reset();
  }
  if (bDepartedHost)
    for (CMultiBttlFrameData* p : m_listSentFrames.m_lstRecords)
      if (p->m_nFrame >= nTurn) own.TakeAll(p->m_Orders);
  while (auto pRecord = own.PopFront())
    if (m_pOrderSource) m_pOrderSource->Dispatch(std::move(pRecord));
  return nTurn;
}

void CDDModeBattle3D::MP_RequestMissingFrames(int nHostSlot, plat::DPNID hostId) {
  const uint32_t now = plat::GetTime();
  const auto overdue = [&](int nSlot) {
    return nSlot >= 0 && nSlot < 2 && m_adwFrameRequestTime[nSlot] != kSyncNoTime &&
           now - m_adwFrameRequestTime[nSlot] > kSyncRequestAfterMs;
  };
  if (!IsHost()) {
    if (overdue(nHostSlot)) MP_SendFrameRequest(g_nBattleFrameCounter, hostId, nHostSlot);
    return;
  }
  for (int nSlot : m_listOpponentSlots.m_lstValues) {
    if (!overdue(nSlot)) continue;
    plat::DPNID id = 0;
    bool bFound = false;
    {
      plat::Lock lock(m_BattleInfo.m_MultiSetup.m_Lock);
      if (CMultiPlayerInfo* p = GetPlayerInfoBySlot(nSlot)) {
        id = static_cast<plat::DPNID>(p->m_dwPlayerID);
        bFound = true;
      }
    }
    if (bFound) MP_SendFrameRequest(g_nBattleFrameCounter, id, nSlot);
  }
}

void CDDModeBattle3D::MP_ResetFrameLists(int nHostSlot, plat::DPNID hostId) {
  m_listSentFrames.Clear();
  m_listMergedFrames.Clear();
  for (CMultiBttlFrameDataList& list : m_aReceivedFrames) list.Clear();
  m_adwFrameRequestTime[0] = m_adwFrameRequestTime[1] = kSyncNoTime;
  if (!IsHost()) MP_ClientSendingFrameData(nHostSlot, hostId, g_nBattleFrameCounter - m_nMPFrameInTurn);
}

void CDDModeBattle3D::UpdateMultiplayerPacing(uint32_t dwFrameStart) {
  const uint32_t now = plat::GetTime();
  if (!m_listOpponentSlots.IsEmpty()) m_adwFrameRequestTime[0] = m_adwFrameRequestTime[1] = kSyncNoTime;
  const uint32_t dwFrameTime = now - dwFrameStart;
  m_dwLastFrameProcessingTime = std::max({dwFrameTime, kSyncMinFrameTime, m_dwFrameInterval});
  // The pacing of every frame is detail: a network battle makes four lines a frame.
  LogMessage(LOG_DETAIL, "Finished frame %d in an estimated %u ticks (aistuff:%u, rendertime:%u). SYS_GetTime == %u\n",
             g_nBattleFrameCounter - 1, m_dwLastFrameProcessingTime, dwFrameTime, 0u, now);
  LogMessage(LOG_DETAIL, "m_dwLastFrameProcessingTime = %u ticks.\n", m_dwLastFrameProcessingTime);
  ++m_nMPFrameInTurn;
  // Stream 1 draws alike on every peer here, so the streams stay equal.
  const int64_t nTick = static_cast<int64_t>(now) + m_dwMPTargetTicksBetweenFrames +
                        RandomInt(-50, 50, 1, __FILE__, __LINE__);
  m_dwMPMinTickAllowedToProcessNextFrame = nTick < 0 ? 0 : static_cast<uint32_t>(nTick);
  LogMessage(LOG_DETAIL, "Setting m_dwMPMinTickAllowedToProcessNextFrame = %u ticks, beginning stall (tickcount:%u):\n",
             m_dwMPMinTickAllowedToProcessNextFrame, now);
  LogMessage(LOG_DETAIL, "Done multiplayer stall, tickcount=%d\n", static_cast<int>(m_dwLastFrameTick));
}

void CDDModeBattle3D::CheckPeersInStep() {
  const int32_t nFrame = g_nBattleFrameCounter;
  if (nFrame != m_nSyncRecordedFrame) {
    // The frame has not run yet: its draw count and digest are the state every peer starts it from.
    int32_t nDigest = BATTLE_SYNC_NO_DIGEST;
    if (m_pBattlefield && CBattleSyncCheck::GetDigestFrame(nFrame) == nFrame)
      nDigest = CBattleSyncCheck::MakeDigestValue(CBattleDigest::GetStateHash(*m_pBattlefield));
    m_SyncCheck.RecordOwn(nFrame, GetRandomDrawCount(), nDigest);
    m_nSyncRecordedFrame = nFrame;
  }
  SBattleSyncDifference difference;
  if (!m_bNetworkBroken && m_SyncCheck.FindDifference(difference)) EndDesyncedBattle(difference, true);
}

void CDDModeBattle3D::UpdateWaitingNotice(bool bWaiting) {
  // A short wait is the lockstep's ordinary pace; only a longer one is news.
  constexpr uint32_t kShowAfterMs = 1000;
  const uint32_t now = plat::GetTime();
  if (!bWaiting) {
    if (m_bWaitingNoticeShown) {
      LogMessage(LOG_ERROR, "the other player answers again after %u ms; the battle goes on at frame %d\n",
                 now - m_dwWaitingSince, g_nBattleFrameCounter);
      SetNetworkNotice(nullptr);
    }
    m_bWaitingNoticeShown = false;
    m_dwWaitingSince = 0;
    return;
  }
  if (m_dwWaitingSince == 0) m_dwWaitingSince = now ? now : 1;
  if (!m_bWaitingNoticeShown && now - m_dwWaitingSince >= kShowAfterMs) {
    m_bWaitingNoticeShown = true;
    LogMessage(LOG_ERROR, "waiting for the other player at frame %d\n", g_nBattleFrameCounter);
    SetNetworkNotice("LOCALTEXT_BTTL_NETWORK_WAITING");
  }
}
