// The battle's side of the wire: the network handler (on the session layer's threads), the receive
// queue's processing on the main thread, the senders, acknowledgements and chat. A message from a
// peer is outside input: it is read by CBattleMessage and checked against its sender before the
// battle acts on it; what fails is logged and dropped, and its buffer goes back.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/DDModeBattle3D.h"
#include "battle/net/BattleMessage.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/DDSprite.h"
#include "engine3d/3DScrollScene.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DirectPlay8Peer.h"
#include "shell/FileDefs.h"
#include "shell/GameNetwork.h"
#include "shell/ScreenModes.h"

namespace {
constexpr uint32_t kNetNoTime = 0xFFFFFFFFu;
constexpr uint32_t kNetResendMs = 5000;
constexpr int kNetMaxChatLines = 25;
constexpr uint32_t kNetChatLineMs = 2000;
constexpr uint32_t kNetCaretBlinkMs = 500;
// Scene objects: the indicator that another player has the pause menu open, the chat caret and
// the chat input line.
constexpr int32_t kSpriteOpponentMenu = 2;
constexpr int32_t kTextChatCaret = 35;
constexpr int32_t kTextChatInput = 36;
// The line of network news (waiting for the other player, a player left, the battles differ), over
// the field below the mini-map, clear of the order buttons.
constexpr int32_t kTextNetworkNotice = 34;
constexpr uint32_t kNetNoticeMs = 10000;

HRESULT SendBattleMessage(const std::vector<uint8_t>& bytes, plat::DPNID id, int nSlot) {
  if (!g_pDPlayManager) return E_FAIL;
  plat::DPN_BUFFER_DESC desc;
  desc.dwBufferSize = static_cast<DWORD>(bytes.size());
  desc.pBufferData = const_cast<BYTE*>(bytes.data());
  return nSlot == -1 ? g_pDPlayManager->SendDirectPlayMessageToAllPlayers(&desc, nullptr, false)
                     : g_pDPlayManager->SendDirectPlayMessageToThisPlayer(id, &desc, nullptr, false);
}

// Sets the value of the slot, or of both slots for -1.
template <class T>
void SetForSlot(T (&values)[2], int nSlot, T value) {
  for (int s = 0; s < 2; ++s)
    if (nSlot == -1 || s == nSlot) values[s] = value;
}

bool IsKnownSlot(int nSlot) { return nSlot == 0 || nSlot == 1; }
}  // namespace

// ---- network thread ----

HRESULT CDDModeBattle3D::HandleNetworkMessage(void* /*pContext*/, uint32_t dwMessageId, void* pMessage) {
  if (!g_pDPlayManager) return E_FAIL;
  CMultiSetupInfo& setup = m_BattleInfo.m_MultiSetup;
  switch (dwMessageId) {
    case plat::DPN_MSGID_DESTROY_PLAYER: {
      auto* pMsg = static_cast<plat::DPNMSG_DESTROY_PLAYER*>(pMessage);
      auto* pRecord = pMsg ? static_cast<CMultiPlayerInfo*>(pMsg->pvPlayerContext) : nullptr;
      if (!pRecord) return 0;
      plat::Lock lock(setup.m_Lock);
      auto& humans = setup.m_listHumanPlayers.m_lstRecords;
      if (std::find(humans.begin(), humans.end(), pRecord) == humans.end()) return 0;
      const int nSlot = pRecord->m_nSlot;
      if (IsKnownSlot(nSlot)) {
        m_ahReadyEvent[nSlot].Set();
        m_ahReadyAckEvent[nSlot].Set();
        // The frame step plays out his agreed turns from the records this peer holds: the merged
        // ones when he was the host (a migration, which comes after this, names another).
        m_abDepartedHost[nSlot] = pRecord == m_pHostPlayer;
        m_abDeparted[nSlot] = true;
      }
      humans.remove(pRecord);
      setup.m_listComputerPlayers.InsertBySlot(pRecord);
      m_vecDepartedRecords.push_back(pRecord);
      return 0;
    }
    case plat::DPN_MSGID_HOST_MIGRATE: {
      auto* pMsg = static_cast<plat::DPNMSG_HOST_MIGRATE*>(pMessage);
      if (!pMsg) return 0;
      plat::Lock lock(setup.m_Lock);
      for (CMultiPlayerInfo* p : setup.m_listHumanPlayers.m_lstRecords)
        if (p && static_cast<plat::DPNID>(p->m_dwPlayerID) == pMsg->dpnidNewHost) m_pHostPlayer = p;
      if (pMsg->dpnidNewHost == g_pDPlayManager->GetLocalPlayerId()) g_pDPlayManager->m_bIsHost = true;
      m_bHostMigrated = true;
      return 0;
    }
    case plat::DPN_MSGID_RECEIVE: {
      auto* pMsg = static_cast<plat::DPNMSG_RECEIVE*>(pMessage);
      if (!pMsg || !pMsg->pReceiveData || pMsg->dwReceiveDataSize == 0) return 0;
      auto* pRecord = static_cast<CMultiPlayerInfo*>(pMsg->pvPlayerContext);
      const uint8_t nType = pMsg->pReceiveData[0];
      if (nType == BATTLE_MSG_READY || nType == BATTLE_MSG_DESYNC ||
          (nType == BATTLE_MSG_ACK && pMsg->dwReceiveDataSize == 2 && pMsg->pReceiveData[1] == BATTLE_MSG_READY)) {
        // The handshake's messages act here: the main thread may be waiting for them. So does the
        // desync: the sender leaves the session right after it, and the departure that follows
        // must not find the battle still going on.
        int nSlot = -1;
        {
          plat::Lock lock(setup.m_Lock);
          const auto& humans = setup.m_listHumanPlayers.m_lstRecords;
          if (pRecord && std::find(humans.begin(), humans.end(), pRecord) != humans.end()) nSlot = pRecord->m_nSlot;
        }
        if (!IsKnownSlot(nSlot) || pMsg->dwReceiveDataSize != CBattleMessage::GetFixedLength(nType)) {
          LogMessage(LOG_ERROR, "battle message: type %d of %u bytes from an unknown sender dropped\n", nType,
                     pMsg->dwReceiveDataSize);
          return 0;
        }
        if (nType == BATTLE_MSG_DESYNC) {
          CBattleMessage message;
          if (message.Read(pMsg->pReceiveData, pMsg->dwReceiveDataSize)) {
            m_nPeerDesyncField = message.m_nField == 1 ? 1 : 0;
            m_nPeerDesyncFrame = std::max(message.m_nValue, 0);
          }
        } else if (nType == BATTLE_MSG_READY) {
          (void)GAME_SendAcknowledgement(pMsg->dpnidSender, BATTLE_MSG_READY);
          m_ahReadyEvent[nSlot].Set();
        } else {
          m_ahReadyAckEvent[nSlot].Set();
        }
        return 0;
      }
      return m_NetworkQueue.Push(*pMsg);
    }
    case plat::DPN_MSGID_TERMINATE_SESSION:
      if (!g_pDPlayManager->m_bIsHost) {
        m_ahReadyEvent[0].Set();
        m_ahReadyAckEvent[0].Set();
      }
      return 0;
    default:
      return 0;
  }
}

// ---- main thread ----

CMultiPlayerInfo* CDDModeBattle3D::GetPlayerInfoBySlot(int nSlot) {
  for (CMultiPlayerInfo* p : m_BattleInfo.m_MultiSetup.m_listHumanPlayers.m_lstRecords)
    if (p && p->m_nSlot == nSlot) return p;
  return nullptr;
}

bool CDDModeBattle3D::IsPlayerSlotInSession(int nSlot) {
  plat::Lock lock(m_BattleInfo.m_MultiSetup.m_Lock);
  return GetPlayerInfoBySlot(nSlot) != nullptr;
}

bool CDDModeBattle3D::IsHost() const { return g_pDPlayManager && g_pDPlayManager->m_bIsHost; }

void CDDModeBattle3D::InitMultiplayerPlayers() {
  CMultiSetupInfo& setup = m_BattleInfo.m_MultiSetup;
  plat::Lock lock(setup.m_Lock);
  const plat::DPNID local = g_pDPlayManager ? g_pDPlayManager->GetLocalPlayerId() : 0;
  // The name the player gave on the connect screen opens his chat lines.
  std::fill(std::begin(m_szLocalPlayerName), std::end(m_szLocalPlayerName), u'\0');
  for (size_t i = 0; i + 1 < std::size(m_szLocalPlayerName) && setup.m_szPlayerName[i]; ++i)
    m_szLocalPlayerName[i] = setup.m_szPlayerName[i];
  m_listOpponentSlots.RemoveAll();
  for (CMultiPlayerInfo* p : setup.m_listHumanPlayers.m_lstRecords) {
    if (!p || !IsKnownSlot(p->m_nSlot)) continue;
    const bool bLocal = static_cast<plat::DPNID>(p->m_dwPlayerID) == local;
    if (bLocal) {
      m_pLocalPlayerInfo = p;
      m_nLocalPlayerSlot = p->m_nSlot;
    } else {
      m_listOpponentSlots.AddTail(p->m_nSlot);
    }
    const bool bHost = p->m_pPeerInfo ? (p->m_pPeerInfo->dwPlayerFlags & plat::DPNPLAYER_HOST) != 0
                                      : bLocal == IsHost();
    if (bHost) m_pHostPlayer = p;
  }
}

bool CDDModeBattle3D::WaitForReadyPeers(uint32_t nTotalMs) {
  // A ready that reaches the other player before his battle screen is up is lost (the screen
  // before it does not take it): sent again soon, the battle starts as soon as both are ready.
  constexpr uint32_t kAckWaitMs = 250;
  const uint32_t dwStart = plat::GetTime();
  m_dwReadySentTime = dwStart;
  const auto remaining = [&]() -> uint32_t {
    const uint32_t used = plat::GetTime() - dwStart;
    return used >= nTotalMs ? 0 : nTotalMs - used;
  };
  const std::list<int> slots = m_listOpponentSlots.m_lstValues;
  const auto playerOf = [&](int nSlot, plat::DPNID& id) {
    plat::Lock lock(m_BattleInfo.m_MultiSetup.m_Lock);
    CMultiPlayerInfo* p = GetPlayerInfoBySlot(nSlot);
    if (p) id = static_cast<plat::DPNID>(p->m_dwPlayerID);
    return p != nullptr;
  };
  for (int nSlot : slots) {
    plat::DPNID id = 0;
    if (playerOf(nSlot, id)) MP_SendReady(id, nSlot);
  }
  for (int nSlot : slots) {
    plat::DPNID id = 0;
    while (playerOf(nSlot, id)) {
      const uint32_t left = remaining();
      if (left == 0) return false;
      if (m_ahReadyAckEvent[nSlot].Wait(std::min(left, kAckWaitMs))) break;
      MP_SendReady(id, nSlot);
    }
  }
  for (int nSlot : slots) {
    plat::DPNID id = 0;
    if (playerOf(nSlot, id) && !m_ahReadyEvent[nSlot].Wait(remaining())) return false;
  }
  for (int s = 0; s < 2; ++s) {
    m_ahReadyEvent[s].Reset();
    m_ahReadyAckEvent[s].Reset();
  }
  return true;
}

void CDDModeBattle3D::ApplyDepartedPlayers() {
  // A desync the other player found and reported before he left.
  if (const int32_t nFrame = m_nPeerDesyncFrame.exchange(-1); nFrame >= 0 && !m_SyncCheck.HasOwnSample(nFrame)) {
    // The other player can only have compared a frame this one played and sent him a sample of.
    LogMessage(LOG_ERROR, "the other player claims the battles differ at frame %d, which this one has no sample of: "
               "ignored\n", nFrame);
  } else if (nFrame >= 0) {
    SBattleSyncDifference difference;
    difference.nFrame = nFrame;
    difference.eField = m_nPeerDesyncField == 1 ? EBattleSyncField::kDigest : EBattleSyncField::kDrawCount;
    EndDesyncedBattle(difference, false);
  }
  if (m_bNetworkBroken) return;
  for (int nSlot = 0; nSlot < 2; ++nSlot) {
    if (!m_abDeparted[nSlot].exchange(false)) continue;
    if (m_dwOwnStallUntil != 0 && static_cast<int32_t>(plat::GetTime() - m_dwOwnStallUntil) < 0) {
      // This peer stood still past the session's limit and the other dropped it: he plays on
      // with this army under the computer. Played on here too, there would be two battles; this
      // one ends as a lost connection.
      LogMessage(LOG_ERROR, "the player of slot %d dropped this stalled peer at frame %d; the battle ends here\n",
                 nSlot, g_nBattleFrameCounter);
      m_bNetworkBroken = true;
      m_bDroppedAfterStall = true;
      m_listOpponentSlots.RemoveAll();
      m_bWaitingNoticeShown = false;
      m_dwWaitingSince = 0;
      SetNetworkNotice(nullptr);
      QueueNetworkEndPopup();
      return;
    }
    m_listOpponentSlots.m_lstValues.remove(nSlot);
    int nArmy = -1;
    CMultiPlayerInfo* pDeparted = nullptr;
    {
      plat::Lock lock(m_BattleInfo.m_MultiSetup.m_Lock);
      for (CMultiPlayerInfo* p : m_BattleInfo.m_MultiSetup.m_listComputerPlayers.m_lstRecords)
        if (p && p->m_nSlot == nSlot) {
          nArmy = p->m_nArmyIndex;
          pDeparted = p;
        }
    }
    // His battle ran the turns both agreed on, the last ones perhaps after this one's: played out
    // here too, they leave the two battles alike up to the frame his stopped on (the end frame
    // when he ended the battle). His army takes orders from the computer only after them.
    const int32_t nHandOver = PlayOutAgreedTurns(pDeparted, m_abDepartedHost[nSlot]);
    {
      plat::Lock lock(m_BattleInfo.m_MultiSetup.m_Lock);
      if (m_pHostPlayer && m_pHostPlayer->m_nSlot == nSlot) m_pHostPlayer = nullptr;
    }
    LogMessage(LOG_ERROR, "the player of slot %d left the battle at frame %d; his agreed turns run to frame %d\n",
               nSlot, g_nBattleFrameCounter, nHandOver);
    // This news replaces the wait's, which must not take it down when the wait ends.
    m_bWaitingNoticeShown = false;
    m_dwWaitingSince = 0;
    SetNetworkNotice("LOCALTEXT_BTTL_NETWORK_PLAYER_LEFT");
    m_dwNetworkNoticeUntil = plat::GetTime() + kNetNoticeMs;
    if (nArmy < 0 || nArmy >= ARMY_MAX_ARMIES) continue;
    m_anHandOverArmy[nSlot] = nArmy;
    m_anHandOverFrame[nSlot] = nHandOver;
  }
  HandOverDepartedArmies();
}

void CDDModeBattle3D::HandOverDepartedArmies() {
  for (int nSlot = 0; nSlot < 2; ++nSlot) {
    if (m_anHandOverFrame[nSlot] < 0 || g_nBattleFrameCounter < m_anHandOverFrame[nSlot]) continue;
    const int nArmy = m_anHandOverArmy[nSlot];
    m_anHandOverFrame[nSlot] = -1;
    LogMessage(LOG_ERROR, "army %d of the player of slot %d to the computer at frame %d\n", nArmy, nSlot,
               g_nBattleFrameCounter);
    m_BattleInfo.m_aArmyInfo[nArmy].m_Player.m_nControlType = 1;
    if (CArmy* pArmy = FindArmy(nArmy)) pArmy->m_Player.m_nControlType = 1;
  }
}

int CDDModeBattle3D::RemoveRefusedPeerOrders(COrderInfoList& orders, int nOnlyArmy) const {
  return CBattleMessage::RemoveRefusedOrders(orders, nOnlyArmy, [this](int a, int d) {
    CArmy* pArmy = FindArmy(a);
    return pArmy && (d == -1 || pArmy->FindDivision(d, false) != nullptr);
  });
}

void CDDModeBattle3D::ProcessNetworkQueue() {
  for (const SBattleNetEntry& entry : m_NetworkQueue.TakeAll()) {
    CBattleMessage message;
    if (message.Read(entry.pData, entry.nSize)) ProcessNetworkMessage(entry, message);
    CBattleNetQueue::ReturnBuffer(entry);
  }
}

void CDDModeBattle3D::ProcessNetworkMessage(const SBattleNetEntry& entry, CBattleMessage& message) {
  int nSlot = -1;
  int nSenderArmy = -1;
  bool bFromHost = false;
  {
    plat::Lock lock(m_BattleInfo.m_MultiSetup.m_Lock);
    const auto& humans = m_BattleInfo.m_MultiSetup.m_listHumanPlayers.m_lstRecords;
    if (entry.pSender && std::find(humans.begin(), humans.end(), entry.pSender) != humans.end()) {
      nSlot = entry.pSender->m_nSlot;
      nSenderArmy = entry.pSender->m_nArmyIndex;
      bFromHost = entry.pSender == m_pHostPlayer;
    } else if (entry.pSender && entry.pSender == m_pDrainedSender) {
      // What a departed player sent before he left.
      nSlot = entry.pSender->m_nSlot;
      nSenderArmy = entry.pSender->m_nArmyIndex;
      bFromHost = m_bDrainedSenderHost;
    }
  }
  if (!IsKnownSlot(nSlot)) {
    LogMessage(LOG_ERROR, "battle message: type %d from a sender without a player record dropped\n", message.m_nType);
    return;
  }
  const plat::DPNID sender = entry.dpnidSender;
  switch (message.m_nType) {
    case BATTLE_MSG_END_FRAME:
      (void)GAME_SendAcknowledgement(sender, BATTLE_MSG_END_FRAME);
      LogMessage(LOG_ERROR, "Received frame number to end battle on frame %d message\n", message.m_nValue);
      m_bEndBattle = true;
      // A frame already passed would never come: the battle then ends on this one.
      m_nEndBattleFrame = std::max(message.m_nValue, g_nBattleFrameCounter);
      break;
    case BATTLE_MSG_FRAME_DATA: {
      std::unique_ptr<CMultiBttlFrameData>& pRecord = message.m_pFrameData;
      LogMessage(LOG_ERROR, "Received ready for frame %d message from player with index %d. SYS_GetTime == %u.\n",
                 pRecord->m_nFrame, nSlot, plat::GetTime());
      // Where the sender's battle stood when it built the record (also of a record already here):
      // taken from a record the battle accepts from that sender.
      // A host that took over from a departed one merged nothing of this battle.
      const bool bMerges = IsHost() && !m_bHostMigrated;
      if (!bMerges && !bFromHost) {
        LogMessage(LOG_ERROR, "CLIENT: frame %d not from the host: dropped\n", pRecord->m_nFrame);
        break;
      }
      // A client gives orders for its own army only; the host's merged record names armies of
      // the battle. Orders that fail are left out, and the frame goes on without them: the
      // lockstep waits for every frame, and one refused record must not stop both battles.
      const bool bRead = !message.m_bOrdersRefused;
      const int nRefused = bRead ? RemoveRefusedPeerOrders(pRecord->m_Orders, bMerges ? nSenderArmy : -1) : 0;
      if (nRefused > 0)
        LogMessage(LOG_ERROR, "%s: frame %d of slot %d named %d orders it may not give: left out\n",
                   bMerges ? "HOST" : "CLIENT", pRecord->m_nFrame, nSlot, nRefused);
      if (bRead && nRefused == 0)
        m_SyncCheck.AddPeerSample(pRecord->m_nSenderFrame, pRecord->m_nRandomDrawCount, pRecord->m_nHostValue2);
      if (bMerges) {
        if (const int32_t nFrame = pRecord->m_nFrame;
            nFrame >= g_nBattleFrameCounter && m_aReceivedFrames[nSlot].Insert(pRecord)) {
          LogMessage(LOG_ERROR, "HOST: Adding frame %d to list.\n", nFrame);
        } else {
          LogMessage(LOG_ERROR, "HOST: Already have frame %d in our list.\n", pRecord->m_nFrame);
        }
      } else if (pRecord->m_nFrame >= g_nBattleFrameCounter) {
        LogMessage(LOG_DETAIL, "CLIENT: Received merged frame %d from host with the following order info:\n",
                   pRecord->m_nFrame);
        for (const COrderInfo* p : pRecord->m_Orders.m_lstRecords)
          LogMessage(LOG_DETAIL, "Start Frame %d\nArmy id %d\nDiv id %d\nOrder Type %d\n", p->m_nFrame, p->m_nArmyIndex,
                     p->m_nDivisionNumber, p->m_pOrder ? p->m_pOrder->m_nType : -1);
        (void)m_listMergedFrames.Insert(pRecord);
      } else {
        LogMessage(LOG_ERROR, "CLIENT: Already have frame %d in our list.\n", pRecord->m_nFrame);
      }
      break;
    }
    case BATTLE_MSG_FRAME_REQUEST:
      LogMessage(LOG_ERROR, "Received request for sending frame %d message\n", message.m_nValue);
      if (CMultiBttlFrameData* p = m_listSentFrames.FindByFrame(message.m_nValue))
        MP_SendFrameInfo(p, true, sender, nSlot);
      else
        LogMessage(LOG_ERROR, "We do not have this frame in our sent list\n");
      break;
    case BATTLE_MSG_ACK:
      switch (message.m_nValue) {
        case BATTLE_MSG_END_FRAME:
          m_abEndFrameAcked[nSlot] = true;
          break;
        case BATTLE_MSG_CHAT:
          m_abChatAcked[nSlot] = true;
          break;
        case BATTLE_MSG_ARMY_WITHDRAWN:
          m_abArmyWithdrawnAcked[nSlot] = true;
          break;
        default:
          break;
      }
      break;
    case BATTLE_MSG_MENU_OPEN:
      LogMessage(LOG_ERROR, "OPTS rece %d\n", message.m_nValue);
      m_bOpponentMenuOpen = message.m_nValue == 1;
      if (CDDSprite* p = m_pScene ? m_pScene->GetSprite(kSpriteOpponentMenu) : nullptr)
        p->SetVisible(m_bOpponentMenuOpen);
      break;
    case BATTLE_MSG_CHAT:
      (void)GAME_SendAcknowledgement(sender, BATTLE_MSG_CHAT);
      AddChatLine(message.m_szChat);
      break;
    case BATTLE_MSG_PROBE:
      (void)GAME_SendAcknowledgement(sender, BATTLE_MSG_PROBE);
      break;
    case BATTLE_MSG_ARMY_WITHDRAWN:
      (void)GAME_SendAcknowledgement(sender, BATTLE_MSG_ARMY_WITHDRAWN);
      // The army leaves the field when the battle ends: taken off at once, on a frame of this
      // peer's own timing, it would change the battle on one peer only.
      m_bLocalArmyWithdrawn = true;
      break;
    default:
      break;
  }
}

void CDDModeBattle3D::NoteOwnStall() {
  const uint32_t now = plat::GetTime();
  // Half the session's silence limit: a pause that long may have made the other peer drop this
  // one, and the departure that follows comes within moments of waking.
  const uint32_t dwLimit = plat::GetSessionLimits().idleLimitMs / 2;
  constexpr uint32_t kWakeWindowMs = 5000;
  if (m_dwLastStepTick != 0 && now - m_dwLastStepTick > dwLimit) {
    LogMessage(LOG_ERROR, "this process did not run for %u ms (frame %d)\n", now - m_dwLastStepTick,
               g_nBattleFrameCounter);
    m_dwOwnStallUntil = now + kWakeWindowMs;
    if (m_dwOwnStallUntil == 0) m_dwOwnStallUntil = 1;
  }
  m_dwLastStepTick = now;
}

void CDDModeBattle3D::EndDesyncedBattle(const SBattleSyncDifference& difference, bool bFoundHere) {
  if (m_bNetworkBroken) return;
  m_bNetworkBroken = true;
  m_Desync = difference;
  const bool bDigest = difference.eField == EBattleSyncField::kDigest;
  const char* pszField = bDigest ? "state digest" : "random draw count";
  if (bFoundHere) {
    LogMessage(LOG_ERROR, "the battles differ at frame %d: the %s is %d here and %d on the other player's side\n",
               difference.nFrame, pszField, difference.nOwn, difference.nPeer);
    if (!m_listOpponentSlots.IsEmpty())
      (void)SendBattleMessage(CBattleMessage::MakeDesync(difference.nFrame, bDigest ? 1 : 0), 0, -1);
  } else {
    LogMessage(LOG_ERROR, "the other player found that the battles differ at frame %d (the %s)\n", difference.nFrame,
               pszField);
  }
  // Nothing more of this battle goes to the other player or comes from him. The pop-up that ends
  // the battle says why: a lost connection's text would hide the real cause.
  m_listOpponentSlots.RemoveAll();
  const CTextBlock* pField =
      g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(bDigest ? "LOCALTEXT_BTTL_NETWORK_DESYNC_STATE"
                                                                            : "LOCALTEXT_BTTL_NETWORK_DESYNC_DRAWS")
                          : nullptr;
  m_bWaitingNoticeShown = false;
  m_dwWaitingSince = 0;
  SetNetworkNotice("LOCALTEXT_BTTL_NETWORK_DESYNC", difference.nFrame, pField ? pField->GetText() : nullptr);
  QueueNetworkEndPopup("LOCALTEXT_BTTL_NETWORK_DESYNC", m_strNetworkNotice.c_str());
  LogMessage(LOG_ERROR, "the network battle ends with the pop-up \"%s\"\n",
             plat::WideToAnsi(m_strNetworkNotice).c_str());
}

void CDDModeBattle3D::QueueNetworkEndPopup(const char* pszTag, const char16_t* pszText) {
  const CPoint2i kTextAt(65, 27);
  auto* pPopup =
      new CDDDlgClickableImage(CPoint2i(213, 171), pszTag, FILE_GetFileName(3724).c_str(), kTextAt, false);
  if (pszText) {
    CTextBlock* pBlock = pPopup->GetTextBlock(0);
    if (!pBlock) pBlock = pPopup->NewTextBlock(0, m_nChatFontId, u"", kTextAt);
    if (pBlock) {
      pBlock->SetText(pszText);
      WrapTextBlock(pBlock, true);
    }
  }
  QueueDialog(pPopup);
}

void CDDModeBattle3D::SetNetworkNotice(const char* pszTag, int nValue, const char16_t* pszDetail) {
  m_strNetworkNotice.clear();
  m_dwNetworkNoticeUntil = 0;
  if (pszTag) {
    const CTextBlock* pSource = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszTag) : nullptr;
    if (pSource && pSource->GetText()) {
      m_strNetworkNotice = pSource->GetText();
    } else {
      // Without the text file the tag shows, with the values behind it.
      const std::string tag(pszTag);
      m_strNetworkNotice.assign(tag.begin(), tag.end());
      if (nValue != 0) m_strNetworkNotice += u" %d";
      if (pszDetail) m_strNetworkNotice += u" %s";
    }
    const std::string number = std::to_string(nValue);
    if (const size_t at = m_strNetworkNotice.find(u"%d"); at != std::u16string::npos)
      m_strNetworkNotice.replace(at, 2, std::u16string(number.begin(), number.end()));
    if (const size_t at = m_strNetworkNotice.find(u"%s"); at != std::u16string::npos)
      m_strNetworkNotice.replace(at, 2, pszDetail ? pszDetail : u"");
  }
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  CTextBlock* pBlock = pScene->GetTextBlock(kTextNetworkNotice);
  if (!pBlock && !m_strNetworkNotice.empty())
    pBlock = pScene->NewTextBlock(kTextNetworkNotice, m_nChatFontId, u"", CPoint2i(250, 240));
  if (!pBlock) return;
  pBlock->SetText(m_strNetworkNotice.c_str());
  pBlock->m_nZ = 32767;
  if (m_strNetworkNotice.empty())
    pBlock->m_dwFlags |= RF_HIDDEN;
  else
    pBlock->m_dwFlags &= ~RF_HIDDEN;
}

// ---- senders ----

void CDDModeBattle3D::MP_SendReady(plat::DPNID id, int nSlot) {
  (void)SendBattleMessage(CBattleMessage::MakeSignal(BATTLE_MSG_READY), id, nSlot);
}

void CDDModeBattle3D::MP_SendFrameInfo(CMultiBttlFrameData* pRecord, bool bReply, plat::DPNID id, int nSlot) {
  if (!pRecord) {
    LogMessage(LOG_ERROR, "CDDModeBattle3D::MP_SendFrameInfo: Given frame data is NULL!\n");
    return;
  }
  (void)SendBattleMessage(CBattleMessage::MakeFrameData(*pRecord), id, nSlot);
  const uint32_t now = plat::GetTime();
  if (bReply) {
    LogMessage(LOG_ERROR, "Sent our reply to a request: ready for frame %d message sent. GetTick == %u.\n",
               pRecord->m_nFrame, now);
  } else {
    LogMessage(LOG_ERROR, "Sent ready for frame %d message. GetTick == %u.\n", pRecord->m_nFrame, now);
    SetForSlot(m_adwFrameRequestTime, nSlot, now);
  }
}

void CDDModeBattle3D::MP_SendFrameRequest(int nFrame, plat::DPNID id, int nSlot) {
  (void)SendBattleMessage(CBattleMessage::MakeFrameNumber(BATTLE_MSG_FRAME_REQUEST, nFrame), id, nSlot);
  LogMessage(LOG_ERROR, "Sent our REQUEST for opponent's (slot %d) ready for frame %d message\n", nSlot, nFrame);
  SetForSlot(m_adwFrameRequestTime, nSlot, plat::GetTime());
}

void CDDModeBattle3D::MP_SendChatText(plat::DPNID id, int nSlot) {
  SetForSlot(m_abChatAcked, nSlot, false);
  (void)SendBattleMessage(CBattleMessage::MakeChat(m_szChatMessage), id, nSlot);
  SetForSlot(m_adwChatSentTime, nSlot, plat::GetTime());
}

void CDDModeBattle3D::MP_SendArmyWithdrawn(plat::DPNID id, int nSlot) {
  SetForSlot(m_abArmyWithdrawnAcked, nSlot, false);
  (void)SendBattleMessage(CBattleMessage::MakeSignal(BATTLE_MSG_ARMY_WITHDRAWN), id, nSlot);
  SetForSlot(m_adwArmyWithdrawnSentTime, nSlot, plat::GetTime());
}

void CDDModeBattle3D::MP_SendEndFrame(plat::DPNID id, int nSlot, int nFrame) {
  SetForSlot(m_abEndFrameAcked, nSlot, false);
  (void)SendBattleMessage(CBattleMessage::MakeFrameNumber(BATTLE_MSG_END_FRAME, nFrame), id, nSlot);
  SetForSlot(m_adwEndFrameSentTime, nSlot, plat::GetTime());
}

void CDDModeBattle3D::SendMenuOpen(bool bOpen) {
  if (IsMultiplayerBattle() && !m_listOpponentSlots.IsEmpty())
    (void)SendBattleMessage(CBattleMessage::MakeByte(BATTLE_MSG_MENU_OPEN, bOpen ? 1 : 0), 0, -1);
}

void CDDModeBattle3D::OnEscMenuOpened() { SendMenuOpen(true); }

void CDDModeBattle3D::WithdrawArmies() {
  if (!m_pBattlefield) return;
  const bool bNetwork = IsMultiplayerBattle() && !m_listOpponentSlots.IsEmpty();
  const uint32_t now = plat::GetTime();
  for (CArmy* pArmy : m_pBattlefield->m_Armies.m_lstArmies) {
    if (!pArmy) continue;
    // In a network battle the beaten armies leave the field on the frame every peer ends on
    // (RunEndOfBattle): taken off now, on this peer's frame, they would part the peers' battles.
    if (!bNetwork) {
      if (pArmy->m_bNoActiveDivisions) pArmy->m_bActive = false;
      continue;
    }
    for (int nSlot = 0; nSlot < 2; ++nSlot) {
      plat::DPNID id = 0;
      bool bOwner = false;
      {
        plat::Lock lock(m_BattleInfo.m_MultiSetup.m_Lock);
        // The player who ends the battle does not withdraw his own army: sent to himself, the
        // message would take the army that held the field off it on his side only, and his
        // after-battle figures would part from the other player's.
        if (CMultiPlayerInfo* p = GetPlayerInfoBySlot(nSlot); p && p != m_pLocalPlayerInfo) {
          bOwner = p->m_nArmyIndex == pArmy->m_nArmyID;
          id = static_cast<plat::DPNID>(p->m_dwPlayerID);
        }
      }
      if (!bOwner) continue;
      if (pArmy->m_nArmyID >= 0 && pArmy->m_nArmyID < 32) m_dwArmiesWithdrawnForOthers |= 1u << pArmy->m_nArmyID;
      if (!m_abArmyWithdrawnAcked[nSlot] &&
          (m_adwArmyWithdrawnSentTime[nSlot] == kNetNoTime || now - m_adwArmyWithdrawnSentTime[nSlot] >= kNetResendMs))
        MP_SendArmyWithdrawn(id, nSlot);
    }
  }
}

// ---- chat ----

void CDDModeBattle3D::RemoveOldestChatLine() {
  if (m_listChatLines.empty()) return;
  const int32_t nId = m_listChatLines.front();
  m_listChatLines.pop_front();
  if (m_pScene) m_pScene->DeleteTextBlock(nId, true);
  m_listFreeChatTextIds.AddTail(nId);
}

void CDDModeBattle3D::AddChatLine(const char16_t* pszText) {
  if (static_cast<int>(m_listChatLines.size()) >= kNetMaxChatLines) RemoveOldestChatLine();
  int32_t nId = -1;
  if (!m_listFreeChatTextIds.IsEmpty()) {
    nId = m_listFreeChatTextIds.m_lstValues.front();
    m_listFreeChatTextIds.m_lstValues.pop_front();
  }
  if (C3DScrollScene* pScene = GetScene3D(); pScene && nId != -1) {
    if (CTextBlock* p = pScene->NewTextBlock(nId, m_nChatFontId, pszText ? pszText : u"", CPoint2i(0, 0))) {
      p->m_dwFlags |= RF_HIDDEN;
      p->m_nZ = 32767;
    }
  }
  m_listChatLines.push_back(nId);
  if (m_listChatLines.size() == 1) m_dwChatLineTime = plat::GetTime();
}

void CDDModeBattle3D::UpdateChat() {
  const uint32_t now = plat::GetTime();
  if (m_dwNetworkNoticeUntil != 0 && static_cast<int32_t>(now - m_dwNetworkNoticeUntil) >= 0) SetNetworkNotice(nullptr);
  if (m_bChatTyping) {
    if (now - m_dwChatCaretTime >= kNetCaretBlinkMs) {
      m_dwChatCaretTime = now;
      if (CTextBlock* p = m_pScene ? m_pScene->GetTextBlock(kTextChatCaret) : nullptr) p->m_dwFlags ^= RF_HIDDEN;
    }
  } else if (!m_listChatLines.empty() && now - m_dwChatLineTime >= kNetChatLineMs) {
    RemoveOldestChatLine();
    m_dwChatLineTime = now;
  }
  int i = 0;
  for (int32_t nId : m_listChatLines) {
    CTextBlock* p = m_pScene && nId != -1 ? m_pScene->GetTextBlock(nId) : nullptr;
    if (p) {
      p->m_nX = 5;
      p->m_nY = 20 * i;
      if (m_bChatTyping)
        p->m_dwFlags |= RF_HIDDEN;
      else
        p->m_dwFlags &= ~RF_HIDDEN;
    }
    ++i;
  }
  for (int nSlot = 0; nSlot < 2; ++nSlot) {
    plat::DPNID id = 0;
    bool bRemote = false;
    {
      plat::Lock lock(m_BattleInfo.m_MultiSetup.m_Lock);
      if (CMultiPlayerInfo* p = GetPlayerInfoBySlot(nSlot)) {
        bRemote = p != m_pLocalPlayerInfo;
        id = static_cast<plat::DPNID>(p->m_dwPlayerID);
      }
    }
    if (bRemote && !m_abChatAcked[nSlot] && m_adwChatSentTime[nSlot] != kNetNoTime &&
        now - m_adwChatSentTime[nSlot] >= kNetResendMs)
      MP_SendChatText(id, nSlot);
  }
}

void CDDModeBattle3D::HandleChatChar(char16_t ch) {
  size_t n = 0;
  while (n < 255 && m_szChatInput[n]) ++n;
  CTextBlock* pInput = m_pScene ? m_pScene->GetTextBlock(kTextChatInput) : nullptr;
  CTextBlock* pCaret = m_pScene ? m_pScene->GetTextBlock(kTextChatCaret) : nullptr;
  const int nScreenWidth = CDDModeBattle3D::GetLayoutSize().m_nCX;
  if (ch == 8) {
    if (n == 0) return;
    m_szChatInput[n - 1] = 0;
    if (!pInput) return;
    // A line longer than the screen shows its end: its first characters scroll out to the left.
    const char16_t* pShown = m_szChatInput;
    pInput->SetText(pShown);
    while (*pShown && nScreenWidth - GAME_GetTextSize(pInput, 0, false).m_nCX - pInput->m_nX < 1)
      pInput->SetText(++pShown);
  } else if (ch == 10 || ch == 13) {
    if (n > 0) {
      std::memset(m_szChatMessage, 0, sizeof m_szChatMessage);
      std::memcpy(m_szChatMessage, m_szChatInput, std::min<size_t>(n, 255) * sizeof(char16_t));
      MP_SendChatText(0, -1);
      AddChatLine(m_szChatMessage);
    }
    for (CTextBlock* p : {pCaret, pInput})
      if (p) p->m_dwFlags |= RF_HIDDEN;
    m_bChatTyping = false;
    return;
  } else if (ch >= 32 && ch <= 126) {
    if (n > 254) return;
    if (pInput) {
      // The character is taken only while the line, the character and the caret fit the screen.
      std::u16string probe(m_szChatInput, n);
      probe += ch;
      probe += u'_';
      pInput->SetText(probe.c_str());
      const bool bFits = pInput->m_nX + GAME_GetTextSize(pInput, 0, false).m_nCX <= nScreenWidth;
      pInput->SetText(m_szChatInput);
      if (!bFits) return;
    }
    m_szChatInput[n] = ch;
    m_szChatInput[n + 1] = 0;
    if (!pInput) return;
    pInput->SetText(m_szChatInput);
  } else {
    return;
  }
  if (pCaret && pInput) {
    pCaret->m_nX = pInput->m_nX + GAME_GetTextSize(pInput, 0, false).m_nCX;
    pCaret->m_nY = pInput->m_nY;
  }
}
