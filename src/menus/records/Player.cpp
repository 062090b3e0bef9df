/*
 * Keeps, copies and serialises the player records of the army slots. Read parses into locals and
 * assigns the members only after the last field has arrived, so a cut record changes nothing.
 * Names stay zero-padded to their full length, which the bytewise comparison in operator== relies
 * on.
 */
#include "menus/records/Player.h"

#include <cstring>
#include <string>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

int32_t g_nLocalPlayerID = 1;

void CPlayer::Reset() {
  m_nSlot = -1;
  m_nControlType = -1;
  m_nPlayerID = -1;
  for (int32_t& r : m_nRelations) r = 0;
  std::memset(m_szName, 0, sizeof m_szName);
}

// The version word is not copied; Write and Read set it themselves.
void CPlayer::CopyFrom(const CPlayer& o) {
  if (&o == this) return;
  std::memcpy(m_szName, o.m_szName, sizeof m_szName);
  // The last unit stays a terminator whatever the source held.
  m_szName[PLAYER_NAME_LENGTH - 1] = 0;
  m_nSlot = o.m_nSlot;
  m_nControlType = o.m_nControlType;
  m_nPlayerID = o.m_nPlayerID;
  std::memcpy(m_nRelations, o.m_nRelations, sizeof m_nRelations);
}

bool CPlayer::Write(CFileStream& fs) {
  m_nVersion = 2;
  // Each write stands left of the &&, so the later fields are still written after one has failed
  // and the result reports any failure.
  bool ok = fs.WriteInt(m_nVersion);
  ok = fs.WriteInt(m_nSlot) && ok;
  ok = fs.WriteInt(m_nControlType) && ok;
  ok = fs.WriteInt(m_nPlayerID) && ok;
  for (int32_t r : m_nRelations) ok = fs.WriteInt(r) && ok;
  char16_t name[PLAYER_NAME_LENGTH] = {};
  std::memcpy(name, m_szName, sizeof name);
  name[PLAYER_NAME_LENGTH - 1] = 0;
  ok = fs.WriteWideString(name) && ok;
  return ok;
}

bool ReadPlayerName(CFileStream& fs, char16_t (&szName)[PLAYER_NAME_LENGTH], const char* pszWho) {
  std::u16string text;
  if (!fs.ReadWideString(text)) return false;
  if (text.size() > PLAYER_NAME_LENGTH - 1) {
    LogMessage(LOG_WARNING, "%s - a player name of %d characters is cut to %d\n", pszWho,
               static_cast<int>(text.size()), PLAYER_NAME_LENGTH - 1);
    text.resize(PLAYER_NAME_LENGTH - 1);
  }
  // Clearing the whole field first supplies the terminator and zeroes the units behind a short
  // name; a 3-character name leaves 8 zero units.
  std::memset(szName, 0, sizeof szName);
  std::memcpy(szName, text.data(), text.size() * sizeof(char16_t));
  return true;
}

bool CPlayer::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != 1 && version != 2) {
    m_nVersion = 0;
    return false;
  }
  int32_t ids[3] = {};
  int32_t relations[4] = {};
  char16_t name[PLAYER_NAME_LENGTH] = {};
  bool ok = fs.ReadValue(ids) && fs.ReadValue(relations);
  if (ok && version == 2) ok = ReadPlayerName(fs, name, "CPlayer::Read");
  if (!ok) {
    LogMessage(LOG_WARNING, "CPlayer::Read - the record is cut short\n");
    return false;
  }
  // From here on nothing can fail. A version 1 record carries no name, so the name already held
  // stays.
  m_nSlot = ids[0];
  m_nControlType = ids[1];
  m_nPlayerID = ids[2];
  std::memcpy(m_nRelations, relations, sizeof relations);
  if (version == 2) std::memcpy(m_szName, name, sizeof name);
  m_nVersion = version;
  return true;
}

// The names are compared over all 11 units, so leftovers behind a terminator would make equal
// names differ.
bool CPlayer::operator==(const CPlayer& o) const {
  return m_nSlot == o.m_nSlot && m_nControlType == o.m_nControlType &&
         m_nPlayerID == o.m_nPlayerID &&
         std::memcmp(m_nRelations, o.m_nRelations, sizeof m_nRelations) == 0 &&
         std::memcmp(m_szName, o.m_szName, sizeof m_szName) == 0;
}

void CPlayerSet::Reset() {
  for (CPlayer& p : m_aPlayers) p.Reset();
}

void CPlayerSet::CopyFrom(const CPlayerSet& o) {
  for (int i = 0; i < 4; ++i) m_aPlayers[i].CopyFrom(o.m_aPlayers[i]);
}
