// The set-up exchange of a multiplayer battle: each peer sends its battle set-up and, when its
// army uses formations of its own, its formation set; it acknowledges what it receives; when
// every peer has what it needs, the set-ups are merged (each peer's own army from its own
// set-up, the computer armies and the random seed from the host's) and the battle starts.
//
// The network thread only parks what arrives; the main thread checks and uses it. A message
// from a peer is outside input: it is checked against its own size and its sender before use.
#include <cstring>
#include <ctime>

#include "battlefield/BattleInfo.h"
#include "deployment/DDModeTctc.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/Clock.h"
#include "platform/DirectPlay8Peer.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameNetwork.h"
#include "shell/ModeIds.h"

namespace {
// The type is the first byte of a message. An acknowledgement carries a second byte, the type it
// answers.
constexpr uint8_t kTypeBattleInfo = 4;
constexpr uint8_t kTypeFormationSet = 5;
constexpr uint8_t kTypeAcknowledgement = 10;
constexpr uint8_t kTypeChat = 13;
// One type byte and 51 two-byte characters, 103 bytes in all: up to 50 characters of text and a
// closing zero.
constexpr uint32_t kChatBytes = 1 + 51 * 2;
// Wait before a set-up or formation set that is still not acknowledged goes out again.
constexpr uint32_t kResendMs = 5000;
// The chat log's box and the longest log it keeps; the caret's blink.
constexpr int kChatLogWidth = 140;
constexpr int kChatLogHeight = 100;
constexpr size_t kChatLogChars = 149;
constexpr uint32_t kCaretBlinkMs = 500;

// Gives back a receive buffer that HandleNetworkMessage kept by answering DPNSUCCESS_PENDING.
// DirectPlay leaves such a buffer to the program until this call, so a parked message needs it
// exactly once.
void ReturnToSession(plat::DPNHANDLE h) {
  if (g_pDPlayManager && g_pDPlayManager->m_pDPPeer && h) g_pDPlayManager->m_pDPPeer->ReturnBuffer(h, 0);
}

HRESULT SendToAll(const std::vector<uint8_t>& bytes) {
  if (!g_pDPlayManager) return E_FAIL;
  plat::DPN_BUFFER_DESC desc;
  desc.dwBufferSize = static_cast<DWORD>(bytes.size());
  desc.pBufferData = const_cast<BYTE*>(bytes.data());
  return g_pDPlayManager->SendDirectPlayMessageToAllPlayers(&desc, nullptr, false);
}
}  // namespace

// Handles departures, a change of host and acknowledgements at once, and parks other received data
// for ProcessParkedMessages. The player context that comes with a message is the sender's
// CMultiPlayerInfo record.
HRESULT CDDModeTctc::HandleNetworkMessage(void* /*pContext*/, uint32_t dwMessageId, void* pMessage) {
  if (!g_pDPlayManager) return E_FAIL;
  switch (dwMessageId) {
    case plat::DPN_MSGID_DESTROY_PLAYER: {
      auto* pMsg = static_cast<plat::DPNMSG_DESTROY_PLAYER*>(pMessage);
      auto* pRecord = pMsg ? static_cast<CMultiPlayerInfo*>(pMsg->pvPlayerContext) : nullptr;
      if (!pRecord) return 0;
      CMultiSetupInfo& setup = m_TctcInfo.m_MultiSetupInfo;
      // The main thread walks the same player lists under this lock, so a record must not change
      // lists without it.
      plat::Lock lock(setup.m_Lock);
      auto& humans = setup.m_listHumanPlayers.m_lstRecords;
      // SetPlayersAside leaves this list empty, so departures reported while the session is being
      // closed end here and do not touch records already set aside.
      if (humans.empty()) return 0;
      humans.remove(pRecord);
      m_PeerSlots.m_lstValues.remove(pRecord->m_nSlot);
      const int a = pRecord->m_nArmyIndex;
      if (a >= 0 && a < 4) {
        // Control type 1 is what ExchangeStep tests to stop waiting for the player of this army.
        m_TctcInfo.m_PlayerSet.m_aPlayers[a].m_nControlType = 1;
        if (pRecord->m_nSlot >= 0 && pRecord->m_nSlot < 2 && m_aPeerExchange[pRecord->m_nSlot].bInfoReceived)
          m_aReceivedInfo[pRecord->m_nSlot].m_aArmyInfo[a].m_bShouldUseDefaultArmyFormList = true;
      }
      // The record is moved, not deleted: it stays reachable through the computer list until
      // SetPlayersAside collects it.
      setup.m_listComputerPlayers.InsertBySlot(pRecord);
      // Only a flag is set on this thread; the next ExchangeStep sees it, drops the battle and
      // opens the notice.
      m_bPeerLeft = true;
      return 0;
    }
    case plat::DPN_MSGID_HOST_MIGRATE: {
      auto* pMsg = static_cast<plat::DPNMSG_HOST_MIGRATE*>(pMessage);
      // The host flag later decides who makes the random seed and deploys the computer armies, so
      // the peer that takes over must raise it.
      if (pMsg && pMsg->dpnidNewHost == g_pDPlayManager->GetLocalPlayerId()) g_pDPlayManager->m_bIsHost = true;
      return 0;
    }
    case plat::DPN_MSGID_RECEIVE: {
      auto* pMsg = static_cast<plat::DPNMSG_RECEIVE*>(pMessage);
      if (!pMsg || !pMsg->pReceiveData || pMsg->dwReceiveDataSize == 0) return 0;
      auto* pRecord = static_cast<CMultiPlayerInfo*>(pMsg->pvPlayerContext);
      // Acknowledgements are not parked: they only raise a flag, and returning 0 lets DirectPlay
      // have its buffer back at once.
      if (pMsg->pReceiveData[0] == kTypeAcknowledgement) {
        // An acknowledgement is two bytes from a known player; anything else is dropped.
        if (pMsg->dwReceiveDataSize != 2 || !pRecord || pRecord->m_nSlot < 0 || pRecord->m_nSlot > 1) {
          LogMessage(LOG_ERROR, "CDDModeTctc - dropped an acknowledgement of %u bytes\n", pMsg->dwReceiveDataSize);
          return 0;
        }
        STctcPeerExchange& peer = m_aPeerExchange[pRecord->m_nSlot];
        if (pMsg->pReceiveData[1] == kTypeBattleInfo) peer.bInfoAcked = true;
        if (pMsg->pReceiveData[1] == kTypeFormationSet) peer.bFormationsAcked = true;
        return 0;
      }
      plat::Lock lock(m_csReceive);
      // A peer resends what is not acknowledged: a message beyond the queue is not lost for good.
      if (m_Parked.size() >= TCTC_PARKED_LIMIT) {
        LogMessage(LOG_ERROR, "CDDModeTctc - message queue full, message of type %d dropped\n", pMsg->pReceiveData[0]);
        return 0;
      }
      // The data is not copied. The queue holds a pointer into DirectPlay's buffer, which stays
      // valid because of the pending result below and until ReturnToSession is called.
      m_Parked.push_back({pMsg->hBufferHandle, pMsg->pReceiveData, pMsg->dwReceiveDataSize, pRecord, pMsg->dpnidSender});
      return plat::DPNSUCCESS_PENDING;
    }
    default:
      return 0;
  }
}

void CDDModeTctc::ProcessParkedMessages() {
  std::deque<STctcParkedMessage> messages;
  {
    // The queue is emptied by a swap, so the lock is held briefly and the network thread can go on
    // parking while the messages are worked through.
    plat::Lock lock(m_csReceive);
    messages.swap(m_Parked);
  }
  for (const STctcParkedMessage& m : messages) {
    ProcessParkedMessage(m);
    // Runs for refused messages too, since ProcessParkedMessage returns normally in those cases.
    // Past this line the message's data pointer must not be used.
    ReturnToSession(m.hBuffer);
  }
}

// Checks one message and stores what it carries in the slot of its sender. Reading the type byte
// relies on HandleNetworkMessage, which does not park empty messages.
void CDDModeTctc::ProcessParkedMessage(const STctcParkedMessage& m) {
  const uint8_t type = m.pData[0];
  const int slot = m.pSender ? m.pSender->m_nSlot : -1;
  // The slot indexes the two-element exchange arrays, so it must be 0 or 1 before anything below
  // uses it.
  if (slot < 0 || slot > 1) {
    LogMessage(LOG_ERROR, "CDDModeTctc - message of type %d from an unknown sender dropped\n", type);
    return;
  }
  STctcPeerExchange& peer = m_aPeerExchange[slot];
  const void* pBody = m.pData + 1;
  // A message of the type byte alone gives a body of 0, which the set-up and formation cases
  // refuse.
  const int nBody = static_cast<int>(m.nSize) - 1;
  switch (type) {
    case kTypeBattleInfo: {
      // A repeat is acknowledged again before it is dropped: the first answer may not have arrived
      // yet, and the sender repeats until one does.
      GAME_SendAcknowledgement(m.dpnidSender, kTypeBattleInfo);
      if (peer.bInfoReceived) return;
      auto pInfo = std::make_unique<CBattleInfo>();
      const int a = m.pSender->m_nArmyIndex;
      // Only a whole record whose army is the sender's own counts.
      if (nBody <= 0 || !pInfo->LoadFromBuffer(pBody, nBody) || a < 0 || a > 3 ||
          pInfo->m_aArmyInfo[a].m_nNationID == -1) {
        LogMessage(LOG_ERROR, "CDDModeTctc - battle info of slot %d refused\n", slot);
        return;
      }
      // Only the seed and the four army records are kept; the rest of the parsed set-up goes away
      // with pInfo.
      m_aReceivedInfo[slot].m_nRandomSeed = pInfo->m_nRandomSeed;
      for (int i = 0; i < 4; ++i) m_aReceivedInfo[slot].m_aArmyInfo[i].Assign(pInfo->m_aArmyInfo[i]);
      peer.bInfoReceived = true;
      // ExchangeStep uses this army index to see whether the peer's formation set must also
      // arrive.
      peer.nArmy = a;
      return;
    }
    case kTypeFormationSet:
      GAME_SendAcknowledgement(m.dpnidSender, kTypeFormationSet);
      if (peer.bFormationsReceived) return;
      if (nBody <= 0 || !m_aReceivedFormations[slot].LoadFromBuffer(pBody, nBody)) {
        LogMessage(LOG_ERROR, "CDDModeTctc - formation set of slot %d refused\n", slot);
        // A failed load may have filled part of the set, so it is emptied before a later message
        // can be loaded.
        m_aReceivedFormations[slot].Clear();
        return;
      }
      peer.bFormationsReceived = true;
      return;
    case kTypeChat: {
      // The size must match exactly, because the copy below reads 102 bytes after the type byte
      // whatever the sender wrote.
      if (m.nSize != kChatBytes) {
        LogMessage(LOG_ERROR, "CDDModeTctc - chat line of %u bytes dropped\n", m.nSize);
        return;
      }
      GAME_SendAcknowledgement(m.dpnidSender, kTypeChat);
      char16_t line[51];
      std::memcpy(line, m.pData + 1, sizeof line);
      // The sender's text may lack a closing zero; without this one, building the string could
      // read past the array.
      line[50] = 0;
      AppendChatLog(m.pSender->m_pPeerInfo ? m.pSender->m_pPeerInfo->pwszName : nullptr, line);
      return;
    }
    default:
      LogMessage(LOG_ERROR, "CDDModeTctc - message of type %d ignored\n", type);
      return;
  }
}

// Sends the set-up to all players even when nSlot names one; the slot chooses whose
// acknowledgement is awaited anew, with -1 for both. A peer that already has the set-up answers
// again and ignores the copy.
void CDDModeTctc::SendBattleInfo(CBattleInfo* pInfo, int nSlot) {
  if (!pInfo) {
    LogMessage(LOG_ERROR, "CDDModeTctc::SendBattleInfo- A NULL battle info was passed\n");
    return;
  }
  for (int s = 0; s < 2; ++s)
    if (nSlot == -1 || s == nSlot) m_aPeerExchange[s].bInfoAcked = false;
  const int n = pInfo->GetSerializedSize();
  // The vector is filled with the type value and the body then overwrites it from index 1. A
  // set-up of 200 bytes makes a message of 201.
  std::vector<uint8_t> bytes(static_cast<size_t>(n > 0 ? n : 0) + 1, kTypeBattleInfo);
  if (n > 0) pInfo->SaveToBuffer(bytes.data() + 1, n);
  const uint32_t now = plat::GetTime();
  // Everyone got the bytes if the send succeeded, so both timers restart. If a send for one slot
  // fails, only that slot's timer restarts and the other keeps its own time.
  if (SUCCEEDED(SendToAll(bytes)) || nSlot == -1)
    for (STctcPeerExchange& p : m_aPeerExchange) p.dwInfoSentAt = now;
  else
    m_aPeerExchange[nSlot].dwInfoSentAt = now;
}

// Works like SendBattleInfo for the player's own formations, except that both timers restart
// whatever the send returned. A failed send is thus tried again after the usual wait.
void CDDModeTctc::SendFormationSet(int nSlot) {
  for (int s = 0; s < 2; ++s)
    if (nSlot == -1 || s == nSlot) m_aPeerExchange[s].bFormationsAcked = false;
  const int n = m_FormationSet.GetSerializedSize();
  std::vector<uint8_t> bytes(static_cast<size_t>(n > 0 ? n : 0) + 1, kTypeFormationSet);
  if (n > 0) m_FormationSet.SaveToBuffer(bytes.data() + 1, n);
  (void)SendToAll(bytes);
  const uint32_t now = plat::GetTime();
  for (STctcPeerExchange& p : m_aPeerExchange) p.dwFormationsSentAt = now;
}

// Sends m_strChatSent, which the caller must set first, to one slot or, with -1, to all players.
// Nothing here repeats a lost chat line.
void CDDModeTctc::SendChatLine(int nSlot) {
  std::vector<uint8_t> bytes(kChatBytes, 0);
  bytes[0] = kTypeChat;
  // Characters go low byte first, as the receiver's copy into char16_t expects: 'A' (0x41) becomes
  // 0x41, 0x00. Fifty of them fill bytes 1 to 100, so the last two stay zero and end the text.
  for (size_t i = 0; i < m_strChatSent.size() && i < 50; ++i) {
    bytes[1 + 2 * i] = static_cast<uint8_t>(m_strChatSent[i] & 0xFF);
    bytes[2 + 2 * i] = static_cast<uint8_t>(m_strChatSent[i] >> 8);
  }
  if (nSlot == -1 || !g_pDPlayManager) {
    (void)SendToAll(bytes);
    return;
  }
  CMultiSetupInfo& setup = m_TctcInfo.m_MultiSetupInfo;
  plat::Lock lock(setup.m_Lock);
  for (CMultiPlayerInfo* p : setup.m_listHumanPlayers.m_lstRecords)
    if (p && p->m_nSlot == nSlot) {
      plat::DPN_BUFFER_DESC desc;
      desc.dwBufferSize = static_cast<DWORD>(bytes.size());
      desc.pBufferData = bytes.data();
      g_pDPlayManager->SendDirectPlayMessageToThisPlayer(static_cast<plat::DPNID>(p->m_dwPlayerID), &desc, nullptr, false);
    }
}

// Adds one entry of name and quoted line. When the log grows too long it is not trimmed but
// restarted with the new entry: a log of 140 characters and an entry of 20 make 160, above 149, so
// only the 20 remain.
void CDDModeTctc::AppendChatLog(const char16_t* pszName, const std::u16string& line) {
  const std::u16string entry = std::u16string(pszName ? pszName : u"") + u":\n\"" + line + u"\"\n";
  m_strChatLog += entry;
  if (m_strChatLog.size() > kChatLogChars) m_strChatLog = entry;
  CTextBlock* pLog = m_pScene ? m_pScene->GetTextBlock(0) : nullptr;
  if (!pLog) return;
  pLog->SetText(m_strChatLog.c_str());
  // A log within the character limit can still be too tall once wrapped, so the height is measured
  // after the text is set.
  if (GAME_GetTextSize(pLog, kChatLogWidth, true).m_nCY > kChatLogHeight) {
    m_strChatLog = entry;
    pLog->SetText(entry.c_str());
    (void)GAME_GetTextSize(pLog, kChatLogWidth, true);  // shown wrapped
  }
}

void CDDModeTctc::ShowChatLine() {
  CTextBlock* pLine = m_pScene ? m_pScene->GetTextBlock(2) : nullptr;
  if (!pLine) return;
  const CDDSprite* pBox = m_pScene->GetSprite(54140);
  // The line may run to 15 pixels before the box's right edge: a box at x 100 and 200 wide gives
  // 285. Without the box sprite the width of the log is used.
  const int32_t nRight = pBox ? pBox->GetPosition().m_nX + pBox->m_nWidth - 15 : pLine->m_nX + kChatLogWidth;
  const int nWidth = GAME_ShowTextEnd(pLine, m_strChatLine.c_str(), nRight - pLine->m_nX);
  pLine->m_dwFlags &= ~RF_HIDDEN;
  if (CTextBlock* pCaret = m_pScene->GetTextBlock(3)) {
    // The caret stands right behind the text as shown, so it is placed from the width
    // GAME_ShowTextEnd returns.
    pCaret->m_nX = pLine->m_nX + nWidth;
    pCaret->m_nY = pLine->m_nY;
  }
}

// Takes one typed character: 8 deletes, 10 or 13 sends, and 32 to 126 are added while the line is
// shorter than 50. Other characters return without redrawing the line.
void CDDModeTctc::TypeChat(char16_t ch) {
  const char16_t* pName = m_pLocalPlayer && m_pLocalPlayer->m_pPeerInfo ? m_pLocalPlayer->m_pPeerInfo->pwszName : nullptr;
  if (!pName) pName = u"";
  if (ch == 8) {
    if (!m_strChatLine.empty()) m_strChatLine.pop_back();
    if (!m_strChatLine.empty() && m_strChatLine.back() == u'\n') m_strChatLine.pop_back();
  } else if (ch == 10 || ch == 13) {
    if (CTextBlock* pCaret = m_pScene ? m_pScene->GetTextBlock(3) : nullptr) pCaret->m_dwFlags |= RF_HIDDEN;
    if (!m_strChatLine.empty()) {
      // SendChatLine reads this member, so it is set before the call. The player's own copy of the
      // log is then filled here.
      m_strChatSent = m_strChatLine.substr(0, 50);
      SendChatLine(-1);
      AppendChatLog(pName, m_strChatSent);
      m_strChatLine.clear();
    }
  } else if (ch >= 32 && ch <= 126 && m_strChatLine.size() < 50) {
    // The line as it will stand in the log must still end within the log's width.
    const std::u16string preview = std::u16string(pName) + u":\n\"" + m_strChatLine + ch + u"\"\n";
    if (GAME_LastLineFits(preview.c_str(), 0, kChatLogWidth)) m_strChatLine.push_back(ch);
  } else {
    return;
  }
  ShowChatLine();
}

void CDDModeTctc::BlinkChatCaret(uint32_t dwNow) {
  // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFF00 to 200
  // it gives 456, still under the 500 of a blink.
  if (static_cast<uint32_t>(dwNow - m_dwCaretTime) < kCaretBlinkMs) return;
  if (CTextBlock* pCaret = m_pScene ? m_pScene->GetTextBlock(3) : nullptr) pCaret->m_dwFlags ^= RF_HIDDEN;
  m_dwCaretTime = dwNow;
}

// Builds this peer's set-up, sends it and opens the wait; the battle itself starts later, from
// ExchangeStep. The set-up is kept in m_pInterModeData, where ExchangeStep finds it for resending
// and merging.
void CDDModeTctc::StartMultiplayerBattle() {
  auto* pInfo = new CBattleInfo;
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pInfo);
  if (!m_bUseDefaultFormationList) {
    CFileStream fs;
    if (FILE_Open(fs, TCTC_FILE_CURRENT_FORMATIONS, "wb")) m_FormationSet.Write(fs);
    // Tells the peers that this army has formations of its own, so they wait for the set sent
    // below before they start.
    pInfo->m_aArmyInfo[m_nPlayerArmyIndex].m_bShouldUseDefaultArmyFormList = false;
    if (!m_PeerSlots.IsEmpty()) SendFormationSet(-1);
  }
  FillBattleInfoHeader(*pInfo);
  FillBattleInfoFormations(*pInfo);
  pInfo->m_pBattlefield = nullptr;
  {
    CMultiSetupInfo& setup = m_TctcInfo.m_MultiSetupInfo;
    plat::Lock lock(setup.m_Lock);
    // Seed and computer armies must be in the set-up before SendBattleInfo, because the other
    // peers copy both from the host's message.
    if (g_pDPlayManager && g_pDPlayManager->m_bIsHost) {
      const uint32_t dwSeed = static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr)));
      pInfo->m_nRandomSeed = static_cast<int32_t>(dwSeed);
      LogMessage(LOG_ERROR, "Host: created RSTREAM1 seed %u\n", dwSeed);
      // The host alone deploys the computer armies; the other peers take them from its set-up.
      for (CMultiPlayerInfo* p : setup.m_listComputerPlayers.m_lstRecords)
        if (p && p->m_nArmyIndex >= 0 && p->m_nArmyIndex < 4 && m_TctcInfo.m_nNationIDs[p->m_nArmyIndex] != -1)
          DeployArmy(p->m_nArmyIndex, *pInfo);
    }
  }
  if (m_szReplayName[0]) {
    std::memcpy(pInfo->m_szReplayName, m_szReplayName, sizeof pInfo->m_szReplayName);
    // The copy fills the whole field, so the last byte is set to zero in case the name does not
    // end within it.
    pInfo->m_szReplayName[sizeof pInfo->m_szReplayName - 1] = 0;
    pInfo->m_bRecordReplay = true;
  }
  pInfo->m_nAfterBattleValue = m_TctcInfo.m_nPersonsFileID;
  if (!m_PeerSlots.IsEmpty()) SendBattleInfo(pInfo, -1);
  // Raised even without peers: ExchangeStep then has nobody to wait for and starts the battle on
  // its next call.
  m_bWaitingForPeer = true;
  if (!m_PeerSlots.IsEmpty() && !m_pWaitDialog) {
    m_pWaitDialog = OpenNoticeBox("LOCALTEXT_MULTIPLAY_WAITING_FOR_OPPONENT_DN", CPoint2i(65, 27));
    // The exchange goes on under the box; it is shown before the first answer comes.
    m_pWaitDialog->m_bBlocking = false;
    if (g_pRenderer && m_pScene) (void)g_pRenderer->DrawScene(m_pScene);
  }
  if (!m_bBusyCursor) {
    GAME_SetCursorStyle(2, true);
    m_bBusyCursor = true;
  }
  m_TctcInfo.m_pCampaignData = nullptr;
}

// Searches the human records, then the computer ones, and returns null if neither has the slot. It
// takes no lock, so the caller must hold the set-up's lock; the reference count is back at its old
// value on return, and the caller gets no reference.
CMultiPlayerInfo* CDDModeTctc::FindPeerBySlot(int nSlot) {
  CMultiSetupInfo& setup = m_TctcInfo.m_MultiSetupInfo;
  for (CMultiPlayerInfoList* pList : {&setup.m_listHumanPlayers, &setup.m_listComputerPlayers})
    for (CMultiPlayerInfo* p : pList->m_lstRecords) {
      if (!p) continue;
      ++p->m_nRefCount;
      const bool bFound = p->m_nSlot == nSlot;
      --p->m_nRefCount;
      if (bFound) return p;
    }
  return nullptr;
}

// Goes by the host flag in the session's own player data and looks at human records only. As with
// FindPeerBySlot, the caller must hold the lock.
CMultiPlayerInfo* CDDModeTctc::FindHostPeer() {
  for (CMultiPlayerInfo* p : m_TctcInfo.m_MultiSetupInfo.m_listHumanPlayers.m_lstRecords) {
    if (!p) continue;
    ++p->m_nRefCount;
    const bool bHost = p->m_pPeerInfo && (p->m_pPeerInfo->dwPlayerFlags & plat::DPNPLAYER_HOST);
    --p->m_nRefCount;
    if (bHost) return p;
  }
  return nullptr;
}

CDDDialog* CDDModeTctc::OpenNoticeBox(const char* pszTag, const CPoint2i& ptText) {
  auto* pBox = new CDDDlgClickableImage(CPoint2i(213, 171), pszTag,
                                        FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp").c_str(), ptText, false);
  pBox->m_nTextIndex = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszTag) : -1;
  NewDialog(pBox);
  return pBox;
}

// Undoes the cursor style set by StartMultiplayerBattle. The flag ties one pop to one set, so the
// abort and the start of the battle can both call this.
void CDDModeTctc::RestoreCursor() {
  if (!m_bBusyCursor) return;
  m_bBusyCursor = false;
  if (g_pRenderer) g_pRenderer->PopCursor();
}

// Moves the records of both lists to m_DepartedPlayers. A second call finds the lists empty and
// adds nothing, so leaving after an aborted game is covered.
void CDDModeTctc::SetPlayersAside() {
  CMultiSetupInfo& setup = m_TctcInfo.m_MultiSetupInfo;
  plat::Lock lock(setup.m_Lock);
  // The records came from the lobby with the set-up. The human ones are the session's player
  // contexts: all are deleted only once the session is closed.
  for (CMultiPlayerInfoList* pList : {&setup.m_listHumanPlayers, &setup.m_listComputerPlayers})
    for (CMultiPlayerInfo* p : pList->m_lstRecords) m_DepartedPlayers.m_lstRecords.push_back(p);
  // Clearing with false keeps the records alive, as m_DepartedPlayers now holds them.
  setup.m_listHumanPlayers.Clear(false);
  setup.m_listComputerPlayers.Clear(false);
  m_pLocalPlayer = nullptr;
}

// The order matters: the records are set aside, the session is restarted, and only then are they
// deleted, because a message may carry a record as its player context until the session is closed.
// They are deleted even if the restart fails.
bool CDDModeTctc::LeaveNetworkSession() {
  SetPlayersAside();
  const HRESULT hr = GAME_ReinitDirectPlay();
  m_DepartedPlayers.Clear(true);
  if (FAILED(hr)) {
    LogMessage(LOG_ERROR, "CDDModeTctc - the network session could not be restarted (0x%08x)\n", static_cast<uint32_t>(hr));
    m_bAbortDialogShown = true;
    OpenNoticeBox("LOCALTEXT_MULTISETUP_REINT_DP_FAILED", CPoint2i(50, 50));
    return false;
  }
  return true;
}

// One pass of the wait: uses what has arrived, resends what was not acknowledged and starts the
// battle once nothing is missing. It returns true only on the pass that starts it.
bool CDDModeTctc::ExchangeStep() {
  if (!m_PeerSlots.IsEmpty()) ProcessParkedMessages();
  BlinkChatCaret(plat::GetTime());
  if (m_bPeerLeft) {
    // The set-up is dropped on each pass after a departure, so no battle can start from it; the
    // notice below opens once.
    if (m_pInterModeData) m_pInterModeData->SetData(nullptr);
    if (!m_bAbortShown) {
      m_bAbortShown = true;
      RestoreCursor();
      SetPlayersAside();
      m_pAbortBox = OpenNoticeBox("LOCALTEXT_MULTIPLAY_GAME_ABORTED", CPoint2i(50, 50));
    }
    return false;
  }
  auto* pInfo = m_pInterModeData ? dynamic_cast<CBattleInfo*>(m_pInterModeData->m_pData) : nullptr;
  bool bComplete = true;
  const uint32_t now = plat::GetTime();
  // A slot passes in stages: the set-up is acknowledged, then this player's own formations if he
  // uses any, and last the peer's data has arrived. One slot short of that holds back the start.
  for (int s = 0; s < 2 && !m_PeerSlots.IsEmpty(); ++s) {
    {
      CMultiSetupInfo& setup = m_TctcInfo.m_MultiSetupInfo;
      plat::Lock lock(setup.m_Lock);
      const CMultiPlayerInfo* p = FindPeerBySlot(s);
      // Only a remote player who still commands his army is waited for.
      if (!p || p == m_pLocalPlayer || p->m_nArmyIndex < 0 || p->m_nArmyIndex > 3 ||
          m_TctcInfo.m_PlayerSet.m_aPlayers[p->m_nArmyIndex].m_nControlType == 1)
        continue;
    }
    STctcPeerExchange& peer = m_aPeerExchange[s];
    if (!peer.bInfoAcked) {
      bComplete = false;
      // A send time of 0 means nothing has gone out yet, so there is nothing to repeat. A set-up
      // sent at 12000 is repeated from 17000 on.
      if (pInfo && peer.dwInfoSentAt != 0 && now - peer.dwInfoSentAt >= kResendMs) SendBattleInfo(pInfo, s);
    } else if (pInfo && !m_bUseDefaultFormationList && !peer.bFormationsAcked) {
      bComplete = false;
      if (now - peer.dwFormationsSentAt >= kResendMs) SendFormationSet(s);
    } else {
      // A peer with the default formations sends no set, so none is awaited. While his army is
      // still negative this is true as well, and the missing set-up alone holds the start back.
      const bool bArmyDefault =
          peer.nArmy < 0 || m_aReceivedInfo[s].m_aArmyInfo[peer.nArmy].m_bShouldUseDefaultArmyFormList;
      if (!peer.bInfoReceived || !(bArmyDefault || peer.bFormationsReceived)) bComplete = false;
    }
  }
  // The waiting flag is raised by StartMultiplayerBattle, so a peer who is ready first cannot
  // start the battle before this player is.
  if (bComplete && pInfo && m_bWaitingForPeer) {
    MultiplaySwitchToBattleMode(*pInfo);
    return true;
  }
  return false;
}

// Completes this peer's own set-up with the armies of the others and hands over to the battle
// mode. ExchangeStep calls it once the awaited data is there.
void CDDModeTctc::MultiplaySwitchToBattleMode(CBattleInfo& info) {
  LogMessage(LOG_TRACE, "Entering CDDModeTctc::MultiplaySwitchToBattleMode()\n");
  CMultiSetupInfo& setup = m_TctcInfo.m_MultiSetupInfo;
  {
    plat::Lock lock(setup.m_Lock);
    for (CMultiPlayerInfo* p : setup.m_listHumanPlayers.m_lstRecords) {
      if (!p || p == m_pLocalPlayer || p->m_nSlot < 0 || p->m_nSlot > 1) continue;
      const int a = p->m_nArmyIndex, s = p->m_nSlot;
      if (a < 0 || a > 3 || !m_aPeerExchange[s].bInfoReceived) continue;
      // Only the army the peer commands comes from its set-up.
      info.m_aArmyInfo[a].Assign(m_aReceivedInfo[s].m_aArmyInfo[a]);
      if (!info.m_aArmyInfo[a].m_bShouldUseDefaultArmyFormList && m_aPeerExchange[s].bFormationsReceived) {
        char path[260];
        // The file name carries the army index, so the sets of two opponents do not overwrite each
        // other: army 2 gets OpponentWithArmyID2.
        std::snprintf(path, sizeof path, "%sdata\\cmn\\cmn_data_Multiplay_OpponentWithArmyID%dFormationLists.fed",
                      FILE_GetVariantFolder(), a);
        CFileStream fs;
        if (fs.Open(path, "wb")) m_aReceivedFormations[s].Write(fs);
        LogMessage(LOG_ERROR, "TCTC: received army %d's cust formation list with size %d\n", a,
                   m_aReceivedFormations[s].m_ArmyFormations.GetCount());
      }
    }
    if (!(g_pDPlayManager && g_pDPlayManager->m_bIsHost)) {
      // The host's seed and the host's computer armies: every peer fights the same battle.
      if (const CMultiPlayerInfo* p = FindHostPeer(); p && p->m_nSlot >= 0 && p->m_nSlot <= 1) {
        const CBattleInfo& host = m_aReceivedInfo[p->m_nSlot];
        info.m_nRandomSeed = host.m_nRandomSeed;
        LogMessage(LOG_ERROR, "Client: RSTREAM%d seed received %u\n", 1, static_cast<uint32_t>(host.m_nRandomSeed));
        for (CMultiPlayerInfo* c : setup.m_listComputerPlayers.m_lstRecords)
          if (c && c->m_nArmyIndex >= 0 && c->m_nArmyIndex < 4)
            info.m_aArmyInfo[c->m_nArmyIndex].Assign(host.m_aArmyInfo[c->m_nArmyIndex]);
      }
    }
  }
  // Comes after the merge, because the assignments above replace whole army records.
  CollectArmyPersons(info);
  info.m_MultiSetup.CopyFrom(setup);
  RestoreCursor();
  if (m_pScene) m_pScene->SetCursorVisible(false);
  if (m_pWaitDialog) m_pWaitDialog->m_bCloseRequested = true;
  CDDMode::SignalModeChange(MODE_BTTL3D);
}
