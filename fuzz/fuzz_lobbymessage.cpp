// A lobby message as it comes from the other peer: processed by a host's lobby (the sender is the
// client of slot 1) and by a client's lobby (the sender is the host of slot 0). The generals of
// an army the lobby takes go on into the battle's deployment and after-battle screens: each must
// hold values the rules compute with.
#include "FuzzSupport.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "persons/Person.h"
#include "platform/DirectPlay8Peer.h"

namespace {

CMultiPlayerInfo* FuzzPlayer(int32_t id, int32_t slot, uint32_t flags) {
  auto* r = new CMultiPlayerInfo;
  r->m_dwPlayerID = id;
  r->m_nSlot = slot;
  r->m_pPeerInfo = new plat::DPN_PLAYER_INFO;
  r->m_pPeerInfo->dwPlayerFlags = flags;
  r->m_pPeerInfo->pwszName = u"Peer";
  return r;
}

void FeedLobby(bool bHost, const uint8_t* data, size_t size) {
  CDDModeMultiSetup lobby(nullptr);
  lobby.m_setupInfo.m_bIsHost = bHost;
  lobby.m_pLocalPlayer = FuzzPlayer(0, bHost ? 0 : 1, plat::DPNPLAYER_LOCAL | (bHost ? plat::DPNPLAYER_HOST : 0));
  CMultiPlayerInfo* pRemote = FuzzPlayer(7, bHost ? 1 : 0, bHost ? 0 : plat::DPNPLAYER_HOST);
  lobby.m_listHumanPlayers.m_lstRecords = {lobby.m_pLocalPlayer, pRemote};
  (void)lobby.ProcessPendingMessage(data, static_cast<uint32_t>(size), 7);
  for (const CPersonList& army : lobby.m_aSlotArmies)
    for (const CPerson* p : army.m_lstPersons) {
      const char* pszField = p->FindValueOutOfRange();
      fuzz::Check(robustness::Outcome::Read(pszField ? pszField : ""), "lobby army");
    }
  lobby.m_listHumanPlayers.Clear(true);
  delete lobby.m_pInterModeData;
  lobby.m_pInterModeData = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PutInput(data, size, "input.bin");  // works in the folder the other targets use
  FeedLobby(true, data, size);
  FeedLobby(false, data, size);
  return 0;
}
