// One player of a multiplayer game while it is set up in the lobby: ids, team, colour, slot,
// readiness and nation. Its byte form travels in the lobby's player-list messages.
#pragma once

#include <cstdint>

class CFileStream;
namespace plat {
struct DPN_PLAYER_INFO;
}

class CMultiPlayerInfo {
 public:
  CMultiPlayerInfo();
  ~CMultiPlayerInfo();
  CMultiPlayerInfo(const CMultiPlayerInfo&) = delete;
  CMultiPlayerInfo& operator=(const CMultiPlayerInfo&) = delete;

  // Version 2 (37 bytes); sets the version word.
  bool Write(CFileStream& fs);
  // Versions 1 (33 bytes, without the nation) and 2. Another version: version word 0, false,
  // nothing more read. A cut record: logged, false, the record unchanged.
  bool Read(CFileStream& fs);
  // Ids, price level, team, colour, readiness, slot and nation; keeps the peer information, the
  // battle side and the use count.
  void CopyFrom(const CMultiPlayerInfo& other);

  int32_t m_nVersion = 0;
  // The peer's information as the lobby fetched it; owned, never part of the byte form.
  plat::DPN_PLAYER_INFO* m_pPeerInfo = nullptr;
  int32_t m_dwPlayerID;
  int32_t m_nPriceLevel;
  int32_t m_nTeam;
  int32_t m_nColour;  // 0..17, -1 none
  bool m_bReady;
  int32_t m_nSlot;       // lobby slot, -1 none
  int32_t m_nArmyIndex;  // battle side, -1 none
  // Holders raise it while they use the record; the lobby deletes a record that falls below 1.
  int32_t m_nRefCount;
  int32_t m_nNationID;
};
