// The multiplayer set-up that the lobby, the deployment screen and the battle carry: the game
// description, session, player name and port, the host's address and the lobby's players. The
// network threads read and write its lists, so it carries a re-entrant lock that guards them.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"
#include "multiplayer/records/MultiPlayerInfoList.h"
#include "multiplayer/records/MultiplayerGameInfo.h"
#include "platform/Sync.h"
#include "shell/InterModeData.h"

namespace plat {
class DirectPlay8Address;
}

class CMultiSetupInfo : public CDDInterModeDataObj {
 public:
  CMultiSetupInfo();
  // Under the lock: the player lists are emptied without deleting their records.
  ~CMultiSetupInfo() override;
  CMultiSetupInfo(const CMultiSetupInfo&) = delete;
  CMultiSetupInfo& operator=(const CMultiSetupInfo&) = delete;

  // Empties the texts, flags and host address (not released), then under the lock the lists
  // (records not deleted). The game description stays.
  void Reset();
  // Copies everything; the lists are rebuilt under this set-up's lock (the other's is not taken:
  // a caller whose source another thread may change locks it) and share the other's records.
  void CopyFrom(const CMultiSetupInfo& other);

  CMultiplayerGameInfo m_GameInfo;
  char16_t m_szSessionName[52];
  char16_t m_szPlayerName[11];
  char16_t m_szPort[10];
  bool m_bIsHost;
  // The lobby has hosted or joined this session already: opened again it does neither.
  bool m_bInSession;
  // The host to join, as the connect screen hands it to the lobby, which lets it go once it has
  // joined (the session keeps a copy); the record itself never releases it.
  plat::DirectPlay8Address* m_pHostAddress;
  CMultiPlayerInfoList m_listComputerPlayers;  // refers to the lobby's records
  CMultiPlayerInfoList m_listHumanPlayers;     // refers to the lobby's records
  CIntList m_listClosedSlots;
  plat::CriticalSection m_Lock;
};
