// The player record of an army: who controls it (a person or the computer), its ids, its
// relation to each army (1 ally, 3 enemy; an army is its own ally) and a short wide name.
#pragma once

#include <cstdint>

class CFileStream;

// Units of a player name, its terminator included: at most 10 characters.
constexpr int PLAYER_NAME_LENGTH = 11;

// The player id of this machine's armies; 1 until a battle mode or the lobby sets it.
extern int32_t g_nLocalPlayerID;

class CPlayer {
 public:
  CPlayer() { Reset(); }
  virtual ~CPlayer() = default;
  CPlayer(const CPlayer&) = default;
  CPlayer& operator=(const CPlayer&) = default;

  // Slot, control type and player id -1, relations 0, empty name; the version word stays.
  void Reset();
  // The name (at most 10 characters and the terminator), then the ids and relations.
  void CopyFrom(const CPlayer& other);
  // Version 2: the three ids, the four relations, the wide name. Sets the version word.
  bool Write(CFileStream& fs);
  // Version 1 (without the name) or 2. Another version: version word 0, false. A cut record is
  // refused whole (logged, the record unchanged); a name longer than 10 characters is cut to 10
  // and logged.
  bool Read(CFileStream& fs);
  bool IsHuman() const { return m_nControlType == 0; }
  bool IsLocalPlayer() const { return m_nPlayerID == g_nLocalPlayerID; }
  // Every field but the version word.
  bool operator==(const CPlayer& other) const;

  int32_t m_nSlot;
  int32_t m_nControlType;  // 0 a person, 1 the computer
  int32_t m_nPlayerID;
  int32_t m_nRelations[4];  // to the army of each slot: 0 none, 1 same side, 3 enemy
  char16_t m_szName[PLAYER_NAME_LENGTH];
  int32_t m_nVersion = 0;
};

// Reads a terminated wide name into a field of PLAYER_NAME_LENGTH units. A longer name is cut to
// PLAYER_NAME_LENGTH - 1 characters and logged with pszWho; false only when the bytes end before
// the terminator (the field is then unchanged).
bool ReadPlayerName(CFileStream& fs, char16_t (&szName)[PLAYER_NAME_LENGTH], const char* pszWho);

// One player per army slot.
class CPlayerSet {
 public:
  virtual ~CPlayerSet() = default;
  void Reset();
  void CopyFrom(const CPlayerSet& other);

  CPlayer m_aPlayers[4];
};
