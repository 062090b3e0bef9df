// The lobby's side of the session: the players the session layer reports, the lobby messages, their
// acknowledgements and resends. A message is outside input: it is read inside its bytes into
// temporary records, checked against what its sender may say, and only then applied.
#include <algorithm>
#include <cstring>
#include <list>
#include <mutex>
#include <memory>
#include <set>

#include "campaign/CampaignData.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "platform/DirectPlay8Peer.h"
#include "shell/CursorStyles.h"
#include "shell/GameNetwork.h"

namespace {

// Marks a type and slot for which nothing has been sent yet. Resend skips such entries, so a
// message is repeated only after a first send.
constexpr uint32_t kLobbyNever = 0xFFFFFFFFu;
// The position in this table is the first index into m_abAckReceived and m_adwSentTime, and also
// the order in which Resend goes through the types. A new type needs an entry here and a higher
// count in the loops that run to 6.
constexpr uint8_t kLobbyTypes[6] = {LOBBY_MSG_COMPUTERS, LOBBY_MSG_HUMANS, LOBBY_MSG_CLOSED,
                                    LOBBY_MSG_ARMY,      LOBBY_MSG_START,  LOBBY_MSG_CHAT};

int LobbyTypeIndex(uint8_t nType) {
  for (int i = 0; i < 6; ++i)
    if (kLobbyTypes[i] == nType) return i;
  return -1;
}

bool IsSessionHost(const CMultiPlayerInfo& r) {
  return r.m_pPeerInfo && (r.m_pPeerInfo->dwPlayerFlags & plat::DPNPLAYER_HOST) != 0;
}

// The id is 64 bits wide so that a negative value can mean all players while each 32-bit id, even
// one above 0x7FFFFFFF, stays positive.
HRESULT LobbySend(const std::vector<uint8_t>& bytes, int64_t dpnidTo) {
  if (!g_pDPlayManager || bytes.empty()) return E_FAIL;
  plat::DPN_BUFFER_DESC desc;
  desc.dwBufferSize = static_cast<DWORD>(bytes.size());
  desc.pBufferData = const_cast<BYTE*>(bytes.data());
  if (dpnidTo < 0) return g_pDPlayManager->SendDirectPlayMessageToAllPlayers(&desc, nullptr, false);
  return g_pDPlayManager->SendDirectPlayMessageToThisPlayer(static_cast<plat::DPNID>(dpnidTo), &desc, nullptr,
                                                            false);
}

// The type byte, then the record's byte form.
template <typename T>
std::vector<uint8_t> LobbyMessageOf(uint8_t nType, T& record) {
  const int n = record.GetSerializedSize();
  // One byte is reserved even if the record reports a size of zero or less, so writing the type at
  // index 0 is within bounds. A record of 20 bytes gives a message of 21.
  std::vector<uint8_t> bytes(1 + static_cast<size_t>(std::max(n, 0)));
  bytes[0] = nType;
  if (n > 0) record.SaveToBuffer(bytes.data() + 1, n);
  return bytes;
}

// Player names of the session, at most 10 characters each, kept for the program's life.
const char16_t* LobbyKeepName(const char16_t* pszName) {
  static std::mutex s_mutex;
  // A list never moves its strings when it grows, so each pointer handed out stays valid. In a
  // vector, short names stored inside the string object would move with it.
  static std::list<std::u16string> s_names;
  std::lock_guard<std::mutex> lock(s_mutex);
  std::u16string name;
  // A null name gives an empty string, so callers can append the result without a check.
  for (int i = 0; pszName && i < 10 && pszName[i]; ++i) name += pszName[i];
  s_names.push_back(name);
  return s_names.back().c_str();
}

}  // namespace

// ---- session events (network threads) ----

HRESULT CDDModeMultiSetup::HandleNetworkMessage(void* /*pContext*/, uint32_t dwMessageId, void* pMessage) {
  if (!g_pDPlayManager) return E_FAIL;
  switch (dwMessageId) {
    case plat::DPN_MSGID_CONNECT_COMPLETE: {
      auto* pMsg = static_cast<plat::DPNMSG_CONNECT_COMPLETE*>(pMessage);
      if (pMsg) g_pDPlayManager->SetConnectResult(pMsg->hResultCode);
      return 0;
    }
    case plat::DPN_MSGID_ASYNC_OP_COMPLETE:
      // A completed operation only matters here once the connect attempt has timed out; then it
      // marks the join as failed.
      if (g_pDPlayManager->m_bConnectTimedOut) m_bJoinFailed = true;
      return 0;
    case plat::DPN_MSGID_INDICATE_CONNECT: {
      plat::Lock lock(m_csPlayers);
      // Refuses a newcomer once both places are taken or the start is agreed. Computer players and
      // closed slots count too: a host with one closed slot already makes 2, and 2 > 1 refuses.
      return CountOccupied() > 1 || m_bStartAgreed ? E_FAIL : 0;
    }
    case plat::DPN_MSGID_CREATE_PLAYER: {
      auto* pMsg = static_cast<plat::DPNMSG_CREATE_PLAYER*>(pMessage);
      return pMsg ? OnCreatePlayer(pMsg->dpnidPlayer, &pMsg->pvPlayerContext) : 0;
    }
    case plat::DPN_MSGID_DESTROY_PLAYER: {
      auto* pMsg = static_cast<plat::DPNMSG_DESTROY_PLAYER*>(pMessage);
      return OnDestroyPlayer(pMsg ? pMsg->pvPlayerContext : nullptr);
    }
    case plat::DPN_MSGID_HOST_MIGRATE: {
      auto* pMsg = static_cast<plat::DPNMSG_HOST_MIGRATE*>(pMessage);
      // Each peer may hear of the migration, but only the one that became host changes its state.
      // The flag in its own peer information is set as well, because IsSessionHost reads the role
      // from there.
      if (pMsg && pMsg->dpnidNewHost == g_pDPlayManager->GetLocalPlayerId()) {
        m_setupInfo.m_bIsHost = true;
        g_pDPlayManager->m_bIsHost = true;
        plat::Lock lock(m_csPlayers);
        if (m_pLocalPlayer && m_pLocalPlayer->m_pPeerInfo)
          m_pLocalPlayer->m_pPeerInfo->dwPlayerFlags |= plat::DPNPLAYER_HOST;
        m_bPlayersChanged = true;
      }
      return 0;
    }
    case plat::DPN_MSGID_RECEIVE: {
      auto* pMsg = static_cast<plat::DPNMSG_RECEIVE*>(pMessage);
      // Nothing is interpreted on the network thread. The message waits in the queue until
      // ProcessPendingMessages takes it on the main thread.
      return pMsg ? m_Queue.Push(*pMsg) : 0;
    }
    default:
      return 0;
  }
}

HRESULT CDDModeMultiSetup::OnCreatePlayer(uint32_t dpnid, void** ppvContext) {
  // The peer's information: its name and flags, kept with the record (the name copied).
  DWORD dwSize = 0;
  // The first call passes no buffer and only asks for the size, so "buffer too small" is the
  // expected answer and not a failure. The second call fills the buffer.
  HRESULT hr = g_pDPlayManager->GetPeerInfo(dpnid, nullptr, &dwSize, 0);
  if (FAILED(hr) && hr != plat::DPNERR_BUFFERTOOSMALL) return hr;
  std::vector<uint8_t> buffer(std::max<size_t>(dwSize, sizeof(plat::DPN_PLAYER_INFO)));
  auto* pFetched = new (buffer.data()) plat::DPN_PLAYER_INFO;
  hr = g_pDPlayManager->GetPeerInfo(dpnid, pFetched, &dwSize, 0);
  if (FAILED(hr)) return hr;
  auto* pRecord = static_cast<CMultiPlayerInfo*>(*ppvContext);
  // A record already attached to the player is reused. A new one is stored in the context, which
  // comes back in the destroy message and leads OnDestroyPlayer to the same record.
  if (!pRecord) {
    pRecord = new CMultiPlayerInfo;
    *ppvContext = pRecord;
  }
  plat::Lock lock(m_csPlayers);
  // Raised here and lowered again before returning, so the count ends where it began. The final
  // step is a plain decrement and cannot delete the record, unlike ReleasePlayer.
  ++pRecord->m_nRefCount;
  pRecord->m_dwPlayerID = static_cast<int32_t>(dpnid);
  delete pRecord->m_pPeerInfo;
  // This copies the structure only: its pointers still lead into the fetched buffer, which is gone
  // when the method returns. The lines below therefore replace the name and clear the data pointer
  // and its size.
  pRecord->m_pPeerInfo = new plat::DPN_PLAYER_INFO(*pFetched);
  // The name outlives the fetched buffer and the lobby: the record goes on to the battle.
  const char16_t* pName = LobbyKeepName(pFetched->pwszName);
  pRecord->m_pPeerInfo->pwszName = pName;
  pRecord->m_pPeerInfo->pvData = nullptr;
  pRecord->m_pPeerInfo->dwDataSize = 0;
  m_listHumanPlayers.m_lstRecords.push_back(pRecord);
  const bool bLocal = (pFetched->dwPlayerFlags & plat::DPNPLAYER_LOCAL) != 0;
  if (bLocal) {
    g_pDPlayManager->m_dwLocalPlayerID = dpnid;
    m_pLocalPlayer = pRecord;
    // A local host seats itself in slot 0 with colour 4 at once. A joining peer leaves its own
    // slot alone here and learns it from the host's player list in ProcessHumans.
    if (IsLocalHost()) {
      pRecord->m_nSlot = 0;
      pRecord->m_nColour = 4;
      m_listUsedColours.AddTail(4);
    }
  } else {
    if (IsLocalHost()) {
      pRecord->m_nColour = NextFreeColour(-1);
      m_listUsedColours.AddTail(pRecord->m_nColour);
      // The slot is chosen without the new record itself.
      pRecord->m_nSlot = -1;
      // The record is already in the human list, so FindFreeSlot would count any slot it held as
      // used; hence the -1 just before. With the host in slot 0 and nothing in slot 1 the result
      // is 1; with both taken it is -1.
      pRecord->m_nSlot = FindFreeSlot();
      m_bNewPlayerJoined = true;
    }
    // A remote player gets a join line unless it is the host.
    if (!(pFetched->dwPlayerFlags & plat::DPNPLAYER_HOST)) {
      m_strChat += pName;
      m_strChat += u" joined\n";
    }
  }
  --pRecord->m_nRefCount;
  m_bPlayersChanged = true;
  return 0;
}

HRESULT CDDModeMultiSetup::OnDestroyPlayer(void* pvContext) {
  auto* pRecord = static_cast<CMultiPlayerInfo*>(pvContext);
  if (pRecord) {
    plat::Lock lock(m_csPlayers);
    auto& humans = m_listHumanPlayers.m_lstRecords;
    // The pointer is only compared until it is found in the list. A second report for the same
    // player therefore neither touches the record nor releases it twice.
    if (std::find(humans.begin(), humans.end(), pRecord) != humans.end()) {
      if (pRecord != m_pLocalPlayer && pRecord->m_pPeerInfo && pRecord->m_pPeerInfo->pwszName) {
        m_strChat += pRecord->m_pPeerInfo->pwszName;
        m_strChat += u" left\n";
      }
      humans.remove(pRecord);
      // The colour must be given back before ReleasePlayer, which may delete the record.
      m_listUsedColours.m_lstValues.remove(pRecord->m_nColour);
      if (pRecord == m_pLocalPlayer) m_pLocalPlayer = nullptr;
      ReleasePlayer(pRecord);
    }
  }
  m_bPlayersChanged = true;
  m_bPlayerLeft = true;
  return 0;
}

void CDDModeMultiSetup::ReleasePlayer(CMultiPlayerInfo* pRecord) {
  // Deletes the record with its last hold. A message being handled has its own hold, so a player
  // leaving at that moment does not take the record away from the handler. Callers hold
  // m_csPlayers, which guards the count.
  if (--pRecord->m_nRefCount <= 0) delete pRecord;
}

bool CDDModeMultiSetup::AnswersEnumQuery() {
  plat::Lock lock(m_csPlayers);
  // The same condition as for an incoming connection, turned round: the session answers searches
  // only while it would still accept a player.
  return CountOccupied() < 2 && !m_bStartAgreed;
}

// ---- lobby messages (main thread) ----

void CDDModeMultiSetup::ProcessPendingMessages() {
  std::vector<SBattleNetEntry> entries = m_Queue.TakeAll();
  for (const SBattleNetEntry& e : entries) {
    (void)ProcessPendingMessage(e.pData, e.nSize, e.dpnidSender);
    // The buffer goes back whether the message was applied or dropped. The handlers must therefore
    // copy what they keep and hold no pointer into it.
    CBattleNetQueue::ReturnBuffer(e);
  }
}

bool CDDModeMultiSetup::ProcessPendingMessage(const uint8_t* pData, uint32_t nSize, uint32_t dpnidSender) {
  // Counts and logs the message and always yields false, so "handler || refuse(...)" passes a
  // success through and turns a failure into a logged drop. An empty message is logged as type -1.
  auto refuse = [&](const char* pszWhy) {
    ++m_nDroppedMessages;
    LogMessage(LOG_ERROR, "CDDModeMultiSetup: lobby message of type %d (%u bytes) from %u dropped: %s\n",
               pData && nSize ? pData[0] : -1, nSize, dpnidSender, pszWhy);
    return false;
  };
  if (!pData || nSize == 0) return refuse("empty");
  // The sender is looked up by the session's id: a record only counts while it is in the session.
  // The message holds the record until it is handled; a player who leaves meanwhile is gone from
  // the lists at once, and the record goes with the message's hold.
  CMultiPlayerInfo* pSender = nullptr;
  {
    plat::Lock lock(m_csPlayers);
    pSender = FindHuman(dpnidSender);
    if (!pSender || pSender == m_pLocalPlayer) return refuse("the sender is not a remote player of the session");
    // Taken under the same lock as the lookup, so the record cannot be released between being
    // found and being held.
    ++pSender->m_nRefCount;
  }
  struct Release {
    CMultiPlayerInfo* p;
    plat::CriticalSection& cs;
    // Runs on every return below, and takes the lock itself because the handlers have let go of
    // theirs by then.
    ~Release() {
      plat::Lock lock(cs);
      ReleasePlayer(p);
    }
  } release{pSender, m_csPlayers};
  const uint8_t* pBody = pData + 1;
  const uint32_t nBody = nSize - 1;
  switch (pData[0]) {
    case LOBBY_MSG_ACK: {
      // The second byte names the type being acknowledged. The slot comes from the sender's record
      // and not from the message, so a peer can only confirm for itself.
      if (nSize != 2) return refuse("an acknowledgement is 2 bytes");
      const int t = LobbyTypeIndex(pData[1]);
      if (t < 0) return refuse("acknowledges no lobby type");
      const int32_t s = pSender->m_nSlot;
      if (s < 0 || s > 1) return refuse("the sender has no slot");
      m_abAckReceived[t][s] = true;
      return true;
    }
    case LOBBY_MSG_COMPUTERS:
      return ProcessComputers(pBody, nBody, *pSender) || refuse("invalid computer-player list");
    case LOBBY_MSG_HUMANS:
      return ProcessHumans(pBody, nBody, *pSender) || refuse("invalid human-player list");
    case LOBBY_MSG_CLOSED:
      return ProcessClosed(pBody, nBody, *pSender) || refuse("invalid closed-slot list");
    case LOBBY_MSG_ARMY:
      return ProcessArmy(pBody, nBody, *pSender) || refuse("invalid army");
    case LOBBY_MSG_START:
      if (nSize != 1) return refuse("a start is 1 byte");
      return ProcessStart(*pSender) || refuse("start not from the host");
    case LOBBY_MSG_CHAT:
      if (nSize != LOBBY_CHAT_BYTES) return refuse("a chat line is 403 bytes");
      return ProcessChat(pData, *pSender);
    default:
      return refuse("unknown type");
  }
}

bool CDDModeMultiSetup::IsValidRecord(const CMultiPlayerInfo& r) const {
  // Slot -1 means not seated and colour -1 means none chosen, so both pass here. Callers that need
  // a seat check for it themselves.
  return r.m_nSlot >= -1 && r.m_nSlot <= 1 && r.m_nColour >= -1 && r.m_nColour <= 17 && r.m_nTeam >= 0 &&
         r.m_nTeam <= 1 && IsNationAllowed(r.m_nNationID);
}

bool CDDModeMultiSetup::ProcessComputers(const uint8_t* pBody, uint32_t nBody, CMultiPlayerInfo& sender) {
  if (!IsSessionHost(sender)) return false;
  CMultiPlayerInfoList received;
  if (!received.LoadFromBuffer(pBody, static_cast<int>(nBody))) return false;
  // Frees the received records on each return from here on. Once the lists are swapped it holds
  // only the emptied old list.
  std::unique_ptr<CMultiPlayerInfoList, void (*)(CMultiPlayerInfoList*)> guard(
      &received, [](CMultiPlayerInfoList* p) { p->Clear(true); });
  if (received.GetCount() > 2) return false;
  std::set<int32_t> slots;
  {
    plat::Lock lock(m_csPlayers);
    for (const CMultiPlayerInfo* r : received.m_lstRecords) {
      // A computer player must sit in slot 0 or 1, each slot once and none that a human holds. Two
      // records for slot 1 fail at the second insert.
      if (!IsValidRecord(*r) || r->m_nSlot < 0 || !slots.insert(r->m_nSlot).second) return false;
      for (const CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords)
        if (h->m_nSlot == r->m_nSlot) return false;
    }
    // Sent only after the whole list has passed. A refused list gets no acknowledgement, so the
    // sender's Resend will offer it again.
    GAME_SendAcknowledgement(sender.m_dwPlayerID, LOBBY_MSG_COMPUTERS);
    // The old colours are taken out while the old records still exist; Clear then frees them, and
    // the new colours are added after the swap.
    for (const CMultiPlayerInfo* c : m_listComputerPlayers.m_lstRecords)
      m_listUsedColours.m_lstValues.remove(c->m_nColour);
    m_listComputerPlayers.Clear(true);
    m_listComputerPlayers.m_lstRecords.swap(received.m_lstRecords);
    for (const CMultiPlayerInfo* c : m_listComputerPlayers.m_lstRecords)
      if (c->m_nColour != -1) m_listUsedColours.AddTail(c->m_nColour);
  }
  m_bPlayersChanged = true;
  return true;
}

// Applies a list of human players according to who sent it: the host may describe everyone, a
// client only itself. No record is created here; that is left to OnCreatePlayer.
bool CDDModeMultiSetup::ProcessHumans(const uint8_t* pBody, uint32_t nBody, CMultiPlayerInfo& sender) {
  CMultiPlayerInfoList received;
  if (!received.LoadFromBuffer(pBody, static_cast<int>(nBody))) return false;
  std::unique_ptr<CMultiPlayerInfoList, void (*)(CMultiPlayerInfoList*)> guard(
      &received, [](CMultiPlayerInfoList* p) { p->Clear(true); });
  if (received.GetCount() > 2) return false;
  const bool bFromHost = IsSessionHost(sender);
  const uint32_t dwLocal = g_pDPlayManager ? g_pDPlayManager->GetLocalPlayerId() : 0;
  {
    plat::Lock lock(m_csPlayers);
    std::set<int32_t> ids, slots;
    for (const CMultiPlayerInfo* r : received.m_lstRecords) {
      if (!IsValidRecord(*r) || !ids.insert(r->m_dwPlayerID).second) return false;
      // Several players may still be without a seat, so only slots from 0 up must differ.
      if (r->m_nSlot >= 0 && !slots.insert(r->m_nSlot).second) return false;
    }
    const CMultiPlayerInfo* pOwn = nullptr;
    for (const CMultiPlayerInfo* r : received.m_lstRecords)
      if (r->m_dwPlayerID == sender.m_dwPlayerID) pOwn = r;
    if (!bFromHost) {
      // A client speaks for itself only: its ready flag, team, colour and nation, in its slot.
      if (!pOwn || pOwn->m_nSlot != sender.m_nSlot) return false;
      GAME_SendAcknowledgement(sender.m_dwPlayerID, LOBBY_MSG_HUMANS);
      // The old colour leaves the used list before the new one is stored, so an unchanged colour
      // is removed and added back once.
      m_listUsedColours.m_lstValues.remove(sender.m_nColour);
      sender.m_bReady = pOwn->m_bReady;
      sender.m_nTeam = pOwn->m_nTeam;
      sender.m_nColour = pOwn->m_nColour;
      sender.m_nNationID = pOwn->m_nNationID;
      if (sender.m_nColour != -1) m_listUsedColours.AddTail(sender.m_nColour);
    } else {
      GAME_SendAcknowledgement(sender.m_dwPlayerID, LOBBY_MSG_HUMANS);
      // The remote players' colours are collected afresh after the update. The local colour stays
      // in the list, since the local record keeps its own choice.
      for (CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords)
        if (h != m_pLocalPlayer) m_listUsedColours.m_lstValues.remove(h->m_nColour);
      for (const CMultiPlayerInfo* r : received.m_lstRecords) {
        if (static_cast<uint32_t>(r->m_dwPlayerID) == dwLocal) {
          // The host says where this peer sits; the peer keeps its own choices.
          if (m_pLocalPlayer && !IsLocalHost()) {
            m_pLocalPlayer->m_nSlot = r->m_nSlot;
            // The host's colour is taken only while this peer has none; later lists leave a chosen
            // colour alone.
            if (m_pLocalPlayer->m_nColour == -1) {
              m_pLocalPlayer->m_nColour = r->m_nColour;
              if (r->m_nColour != -1) m_listUsedColours.AddTail(r->m_nColour);
            }
          }
          continue;
        }
        // An id without a record in the session is passed over.
        if (CMultiPlayerInfo* h = FindHuman(static_cast<uint32_t>(r->m_dwPlayerID))) h->CopyFrom(*r);
      }
      for (CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords)
        if (h != m_pLocalPlayer && h->m_nColour != -1) m_listUsedColours.AddTail(h->m_nColour);
    }
    // Done once, when this peer first knows its slot.
    if (!m_bCursorRestored && LocalSlot() != -1) {
      m_bCursorRestored = true;
      if (m_pStaticScene) GAME_SetCursorStyle(0, false);
    }
  }
  m_bPlayersChanged = true;
  if (!m_listArmy.m_lstPersons.empty()) {
    // BuildMessage takes this lock again on the same thread, so it has to be re-enterable. With -1
    // as the receiver, SendType does not take m_csPlayers while the armies are locked.
    plat::Lock lock(m_csArmies);
    SendArmy(-1);
  }
  return true;
}

bool CDDModeMultiSetup::ProcessClosed(const uint8_t* pBody, uint32_t nBody, CMultiPlayerInfo& sender) {
  if (!IsSessionHost(sender)) return false;
  CIntList received;
  if (!received.CopyFromBuffer(pBody, static_cast<int>(nBody))) return false;
  if (received.m_lstValues.size() > 2) return false;
  std::set<int32_t> slots;
  // The slots 0 and 1 pass together; 1 twice or a single 2 refuses the whole list, and the present
  // list stays as it was.
  for (int32_t s : received.m_lstValues)
    if (s < 0 || s > 1 || !slots.insert(s).second) return false;
  GAME_SendAcknowledgement(sender.m_dwPlayerID, LOBBY_MSG_CLOSED);
  {
    plat::Lock lock(m_csPlayers);
    m_listClosedSlots.m_lstValues.swap(received.m_lstValues);
  }
  m_bPlayersChanged = true;
  return true;
}

bool CDDModeMultiSetup::ProcessArmy(const uint8_t* pBody, uint32_t nBody, CMultiPlayerInfo& sender) {
  const int32_t s = sender.m_nSlot;
  if (s < 0 || s > 1) return false;
  auto pReceived = std::make_unique<CPersonList>();
  const bool bRead = pReceived->LoadFromBuffer(pBody, static_cast<int>(nBody));
  // Set up before the result of the read is looked at, so persons from a list that failed halfway
  // are freed too. Declared after pReceived, it runs first, while the list still exists.
  std::unique_ptr<CPersonList, void (*)(CPersonList*)> guard(pReceived.get(),
                                                            [](CPersonList* p) { p->Clear(true); });
  if (!bRead || pReceived->m_lstPersons.empty() ||
      static_cast<int>(pReceived->m_lstPersons.size()) > LOBBY_MAX_GENERALS)
    return false;
  // Every person in the sender's own id range, each id once: the two armies never collide.
  std::set<int32_t> ids;
  for (const CPerson* p : pReceived->m_lstPersons)
    if (!p || p->m_nID < ArmyIdBase(s) || p->m_nID >= ArmyIdBase(s) + LOBBY_ARMY_ID_SPAN ||
        !ids.insert(p->m_nID).second)
      return false;
  {
    plat::Lock lock(m_csArmies);
    // The slot's earlier army is freed before the swap, so a resent army replaces the old one and
    // does not add to it.
    m_aSlotArmies[s].Clear(true);
    m_aSlotArmies[s].m_lstPersons.swap(pReceived->m_lstPersons);
  }
  GAME_SendAcknowledgement(sender.m_dwPlayerID, LOBBY_MSG_ARMY);
  return true;
}

bool CDDModeMultiSetup::ProcessStart(CMultiPlayerInfo& sender) {
  if (!IsSessionHost(sender)) return false;
  {
    plat::Lock lock(m_csPlayers);
    // Before this peer knows its slot the start waits for the host's resend.
    if (LocalSlot() == -1) return true;
  }
  // Acknowledged whatever the team check says, so the host stops resending. If CheckTeams reports
  // true, the start is not agreed.
  GAME_SendAcknowledgement(sender.m_dwPlayerID, LOBBY_MSG_START);
  if (CheckTeams()) {
    m_bStartAgreed = false;
    return true;
  }
  AgreeStart();
  return true;
}

bool CDDModeMultiSetup::ProcessChat(const uint8_t* pData, CMultiPlayerInfo& sender) {
  char16_t szText[LOBBY_CHAT_UNITS];
  // Each unit is read low byte first, whatever the machine's own order: unit 3 comes from bytes 7
  // and 8. The caller has already checked the length, so the loop needs no test of its own.
  for (int i = 0; i < LOBBY_CHAT_UNITS; ++i)
    szText[i] = static_cast<char16_t>(pData[1 + 2 * i] | (pData[2 + 2 * i] << 8));
  szText[LOBBY_CHAT_UNITS - 1] = 0;  // whatever the sender wrote there
  GAME_SendAcknowledgement(sender.m_dwPlayerID, LOBBY_MSG_CHAT);
  const char16_t* pszName = sender.m_pPeerInfo && sender.m_pPeerInfo->pwszName ? sender.m_pPeerInfo->pwszName : u"";
  AddChatLine(pszName, szText);
  return true;
}

// ---- sending ----

std::vector<uint8_t> CDDModeMultiSetup::BuildMessage(uint8_t nType) {
  switch (nType) {
    case LOBBY_MSG_COMPUTERS: {
      plat::Lock lock(m_csPlayers);
      return LobbyMessageOf(nType, m_listComputerPlayers);
    }
    case LOBBY_MSG_HUMANS: {
      plat::Lock lock(m_csPlayers);
      return LobbyMessageOf(nType, m_listHumanPlayers);
    }
    case LOBBY_MSG_CLOSED: {
      plat::Lock lock(m_csPlayers);
      const int n = m_listClosedSlots.GetSerializedSize();
      std::vector<uint8_t> bytes(1 + static_cast<size_t>(std::max(n, 0)));
      bytes[0] = nType;
      if (n > 0) m_listClosedSlots.CopyToBuffer(bytes.data() + 1, n);
      return bytes;
    }
    case LOBBY_MSG_ARMY: {
      plat::Lock lock(m_csArmies);
      return LobbyMessageOf(nType, m_listArmy);
    }
    case LOBBY_MSG_START:
      return {LOBBY_MSG_START};
    case LOBBY_MSG_CHAT: {
      // The message always has its full length and starts as zeros. The loop stops one unit early,
      // so the text ends in a zero even when the entry fills the array.
      std::vector<uint8_t> bytes(LOBBY_CHAT_BYTES, 0);
      bytes[0] = LOBBY_MSG_CHAT;
      for (int i = 0; i < LOBBY_CHAT_UNITS - 1 && m_szChatEntry[i]; ++i) {
        bytes[1 + 2 * i] = static_cast<uint8_t>(m_szChatEntry[i] & 0xFF);
        bytes[2 + 2 * i] = static_cast<uint8_t>(m_szChatEntry[i] >> 8);
      }
      return bytes;
    }
    default:
      return {};
  }
}

// Opens a new wait for an acknowledgement in one slot, or in both when nSlot is -1.
void CDDModeMultiSetup::MarkSent(int nTypeIndex, int32_t nSlot, uint32_t dwNow) {
  for (int s = 0; s < 2; ++s) {
    if (nSlot != -1 && s != nSlot) continue;
    m_abAckReceived[nTypeIndex][s] = false;
    m_adwSentTime[nTypeIndex][s] = dwNow;
  }
}

void CDDModeMultiSetup::SendType(uint8_t nType, int64_t dpnidTo) {
  const int t = LobbyTypeIndex(nType);
  if (t < 0) return;
  int32_t nSlot = -1;
  if (dpnidTo >= 0) {
    plat::Lock lock(m_csPlayers);
    const CMultiPlayerInfo* p = FindHuman(static_cast<uint32_t>(dpnidTo));
    // Acknowledgements are kept by slot, so a player without one cannot be tracked and is sent
    // nothing.
    if (!p || p->m_nSlot < 0) return;
    nSlot = p->m_nSlot;
  }
  // The result of the send is ignored on purpose: the entry now counts as sent and unanswered, so
  // Resend can repeat a message that failed to go out.
  MarkSent(t, nSlot, plat::GetTime());
  (void)LobbySend(BuildMessage(nType), dpnidTo);
}

void CDDModeMultiSetup::SendComputerPlayers(int64_t dpnidTo) { SendType(LOBBY_MSG_COMPUTERS, dpnidTo); }

void CDDModeMultiSetup::SendHumanPlayers(int64_t dpnidTo) { SendType(LOBBY_MSG_HUMANS, dpnidTo); }

void CDDModeMultiSetup::SendClosedSlots(int64_t dpnidTo) { SendType(LOBBY_MSG_CLOSED, dpnidTo); }

void CDDModeMultiSetup::SendArmy(int64_t dpnidTo) {
  // An empty army never goes out: Ready and Start are refused while it is empty.
  if (m_listArmy.m_lstPersons.empty()) return;
  SendType(LOBBY_MSG_ARMY, dpnidTo);
}

void CDDModeMultiSetup::SendStartSignal(int64_t dpnidTo) { SendType(LOBBY_MSG_START, dpnidTo); }

void CDDModeMultiSetup::SendChatMessage(int64_t dpnidTo) { SendType(LOBBY_MSG_CHAT, dpnidTo); }

// Repeats to each seated remote player what it has not acknowledged within LOBBY_RESEND_MS. Each
// repeat goes through SendType, which restarts the wait.
void CDDModeMultiSetup::Resend(uint32_t dwNow) {
  for (int32_t s = 0; s < 2; ++s) {
    int64_t dpnid = -1;
    {
      plat::Lock lock(m_csPlayers);
      // The id passes through an unsigned type before it is widened; otherwise one above
      // 0x7FFFFFFF would turn negative and look like no player.
      for (const CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords)
        if (h->m_nSlot == s && h != m_pLocalPlayer) dpnid = static_cast<uint32_t>(h->m_dwPlayerID);
    }
    if (dpnid < 0) continue;
    for (int t = 0; t < 6; ++t) {
      // An army is repeated only after the start is agreed.
      if (kLobbyTypes[t] == LOBBY_MSG_ARMY && !m_bStartAgreed) continue;
      if (m_abAckReceived[t][s] || m_adwSentTime[t][s] == kLobbyNever) continue;
      // Unsigned subtraction stays right when the clock wraps: sent at 0xFFFFFFF0 and now 0x10
      // gives 32 ms.
      if (dwNow - m_adwSentTime[t][s] < LOBBY_RESEND_MS) continue;
      if (kLobbyTypes[t] == LOBBY_MSG_ARMY)
        SendArmy(dpnid);
      else
        SendType(kLobbyTypes[t], dpnid);
    }
  }
}

// ---- players ----

CMultiPlayerInfo* CDDModeMultiSetup::FindHuman(uint32_t dpnid) {
  // Takes no lock, so the caller must hold m_csPlayers for the search and for as long as it uses
  // the result.
  for (CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords)
    if (static_cast<uint32_t>(h->m_dwPlayerID) == dpnid) return h;
  return nullptr;
}

CMultiPlayerInfo* CDDModeMultiSetup::FindComputerPlayer(int32_t nSlot) {
  for (CMultiPlayerInfo* c : m_listComputerPlayers.m_lstRecords)
    if (c->m_nSlot == nSlot) return c;
  return nullptr;
}

bool CDDModeMultiSetup::IsSlotHuman(int32_t nSlot) {
  plat::Lock lock(m_csPlayers);
  for (const CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords)
    if (h->m_nSlot == nSlot) return true;
  return false;
}

int32_t CDDModeMultiSetup::FindFreeSlot() {
  // Gives the lowest slot with no computer player, no human and no closed mark. The caller holds
  // m_csPlayers, so the answer still stands when it is stored.
  for (int32_t s = 0; s < 2; ++s) {
    bool bUsed = FindComputerPlayer(s) != nullptr || m_listClosedSlots.Contains(s);
    for (const CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords)
      if (h->m_nSlot == s) bUsed = true;
    if (!bUsed) return s;
  }
  return -1;
}

// Gives -1 both before the local record exists and while it has no seat.
int32_t CDDModeMultiSetup::LocalSlot() { return m_pLocalPlayer ? m_pLocalPlayer->m_nSlot : -1; }

int CDDModeMultiSetup::CountOccupied() {
  // Humans count even before they have a slot, so a player who has just joined already takes up a
  // place.
  return m_listComputerPlayers.GetCount() + m_listHumanPlayers.GetCount() +
         static_cast<int>(m_listClosedSlots.m_lstValues.size());
}

bool CDDModeMultiSetup::IsNationAllowed(int32_t nNation) const {
  if (m_pCampaign) return m_pCampaign->m_nationList.GetNationByID(nNation) != nullptr;
  // Without a campaign a nation is accepted only if one step back and forth, in both orders, leads
  // to the same number. Zero and negative numbers are refused even if they pass that test.
  return NextNation(PreviousNation(nNation)) == nNation && PreviousNation(NextNation(nNation)) == nNation &&
         nNation > 0;
}

void CDDModeMultiSetup::AddChatLine(const char16_t* pszName, const char16_t* pszText) {
  std::u16string line = pszName ? pszName : u"";
  line += u":\n\"";
  line += pszText ? pszText : u"";
  line += u"\"\n";
  // The network threads add their join and leave lines under the same lock.
  plat::Lock lock(m_csPlayers);
  m_strChat += line;
  // The box keeps the latest lines only: at most 599 characters, and no more than its height
  // holds once wrapped to its width.
  constexpr size_t kChatKept = 599;
  // Past the limit the earlier chat is dropped as a whole: 590 characters and a new line of 20
  // make 610, so only the 20 remain. A line that is too long by itself is cut to 599.
  if (m_strChat.size() > kChatKept) m_strChat = line.size() > kChatKept ? line.substr(0, kChatKept) : line;
  if (CTextBlock* pBox = m_pStaticScene ? m_pStaticScene->GetTextBlock(LOBBY_CHAT_BOX) : nullptr) {
    pBox->SetText(m_strChat.c_str());
    if (GAME_GetTextSize(pBox, LOBBY_CHAT_WIDTH, true).m_nCY > LOBBY_CHAT_HEIGHT)
      m_strChat = line.size() > kChatKept ? line.substr(0, kChatKept) : line;
  }
}
