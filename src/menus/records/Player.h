// The player record of an army: who controls it (a person or the computer), its ids, its
// relation to each army (1 ally, 3 enemy; an army is its own ally) and a short wide name.
#pragma once

#include <cstdint>

class CFileStream;

// Longest player name, in UTF-16 units.
constexpr int PLAYER_NAME_LENGTH = 11;

class CPlayer {
 public:
  CPlayer() { Reset(); }

  // Ids -1, relations 0, empty name.
  void Reset();
  // Version 2: the three ids, the four relations, the wide name.
  bool Write(CFileStream& fs) const;
  // Version 1 (without the name) or 2; false for another version, and (logged, the record
  // unchanged) for a cut record or a name longer than 11 units.
  bool Read(CFileStream& fs);
  bool IsHuman() const { return m_nType == 0; }
  bool operator==(const CPlayer& other) const;

  int32_t m_nSide;
  int32_t m_nType;
  int32_t m_nPlayerID;
  int32_t m_anRelations[4];
  char16_t m_szName[PLAYER_NAME_LENGTH + 1];
};
