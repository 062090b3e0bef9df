/*
 * Sets up, stores and copies one lobby player's record. Reading collects the values in locals and
 * assigns the members at the end, so a failure halfway never mixes old and new fields.
 */
#include "multiplayer/records/MultiPlayerInfo.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "platform/DirectPlay8Peer.h"

CMultiPlayerInfo::CMultiPlayerInfo()
    : m_dwPlayerID(-1),
      m_nPriceLevel(9),
      m_nTeam(0),
      m_nColour(-1),
      m_bReady(false),
      m_nSlot(-1),
      m_nArmyIndex(-1),
      m_nRefCount(1),
      m_nNationID(12) {}

CMultiPlayerInfo::~CMultiPlayerInfo() { delete m_pPeerInfo; }

bool CMultiPlayerInfo::Write(CFileStream& fs) {
  m_nVersion = 2;
  bool ok = fs.WriteInt(m_nVersion);
  // The write stands before the && so that it runs even after an earlier one has failed; ok only
  // remembers that failure.
  for (int32_t v : {m_dwPlayerID, m_nPriceLevel, m_nTeam, m_nColour}) ok = fs.WriteInt(v) && ok;
  ok = fs.WriteValue<uint8_t>(m_bReady ? 1 : 0) && ok;
  for (int32_t v : {m_nSlot, m_nArmyIndex, m_nRefCount, m_nNationID}) ok = fs.WriteInt(v) && ok;
  return ok;
}

bool CMultiPlayerInfo::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != 1 && version != 2) {
    m_nVersion = 0;
    return false;
  }
  int32_t head[4] = {};
  uint8_t ready = 0;
  // Version 1 supplies just the first three of these, so the fourth starts as the present nation
  // and survives such a read, which is 12 in a fresh record.
  int32_t tail[4] = {-1, -1, -1, m_nNationID};
  bool ok = fs.ReadValue(head) && fs.ReadValue(ready);
  for (int i = 0; i < (version == 2 ? 4 : 3); ++i) ok = ok && fs.ReadInt(tail[i]);
  if (!ok) {
    LogMessage(LOG_WARNING, "CMultiPlayerInfo::Read - the record of version %d is cut short\n",
               version);
    return false;
  }
  m_dwPlayerID = head[0];
  m_nPriceLevel = head[1];
  m_nTeam = head[2];
  m_nColour = head[3];
  // Any nonzero byte counts as ready, although Write emits only 0 or 1.
  m_bReady = ready != 0;
  m_nSlot = tail[0];
  m_nArmyIndex = tail[1];
  m_nRefCount = tail[2];
  m_nNationID = tail[3];
  m_nVersion = version;
  return true;
}

void CMultiPlayerInfo::CopyFrom(const CMultiPlayerInfo& o) {
  m_dwPlayerID = o.m_dwPlayerID;
  m_nPriceLevel = o.m_nPriceLevel;
  m_nTeam = o.m_nTeam;
  m_nColour = o.m_nColour;
  m_bReady = o.m_bReady;
  m_nSlot = o.m_nSlot;
  m_nNationID = o.m_nNationID;
}
