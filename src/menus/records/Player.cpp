#include "menus/records/Player.h"

#include <cstring>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

void CPlayer::Reset() {
  m_nSide = -1;
  m_nType = -1;
  m_nPlayerID = -1;
  for (int32_t& r : m_anRelations) r = 0;
  std::memset(m_szName, 0, sizeof m_szName);
}

bool CPlayer::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(2);
  ok = fs.WriteInt(m_nSide) && ok;
  ok = fs.WriteInt(m_nType) && ok;
  ok = fs.WriteInt(m_nPlayerID) && ok;
  ok = fs.Write(m_anRelations, sizeof m_anRelations) && ok;
  ok = fs.WriteWideString(m_szName) && ok;
  return ok;
}

bool CPlayer::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || (version != 1 && version != 2)) return false;
  int32_t ids[3] = {};
  int32_t relations[4] = {};
  char16_t name[PLAYER_NAME_LENGTH + 1] = {};
  bool ok = fs.ReadValue(ids) && fs.ReadValue(relations);
  if (ok && version == 2) ok = fs.ReadWideString(name, PLAYER_NAME_LENGTH + 1);
  if (!ok) {
    LogMessage(LOG_WARNING, "CPlayer::Read - the record is cut short or its name is too long\n");
    return false;
  }
  m_nSide = ids[0];
  m_nType = ids[1];
  m_nPlayerID = ids[2];
  std::memcpy(m_anRelations, relations, sizeof relations);
  if (version == 2) std::memcpy(m_szName, name, sizeof name);
  return true;
}

bool CPlayer::operator==(const CPlayer& o) const {
  return m_nSide == o.m_nSide && m_nType == o.m_nType && m_nPlayerID == o.m_nPlayerID &&
         std::memcmp(m_anRelations, o.m_anRelations, sizeof m_anRelations) == 0 &&
         std::memcmp(m_szName, o.m_szName, sizeof m_szName) == 0;
}
