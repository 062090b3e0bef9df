// The player's formation database: every army formation the player fought with, with how often
// it won and lost, kept across battles in its own file. The deployment screen picks its
// suggestions from it.
#pragma once
#include <cstdint>
#include <string>

class CArmyFormationList;
class CFormationSet;

constexpr int32_t FORMATION_DATABASE_FILE_ID = 3728;
// The database keeps at most this many army formations, dropping the oldest first.
constexpr int FORMATION_DATABASE_LIMIT = 1000;

// Adds the army's formations to the database after a battle. First the entries of formations that
// were changed by hand go: an available formation with a division slot at the army's centre is
// dropped together with the unavailable formations that follow it. Then the oldest entries beyond
// the limit and the unavailable ones at the head go. Last, a copy of each of the army's formations
// is appended with one more win (m_nParam1) or loss (m_nParam2) than the army's own counts; a copy
// whose id the database holds already takes the first id above it that is free in the list, and
// the copies' links to it follow.
void BATTLE_UpdateFormationDatabase(CFormationSet& database, const CArmyFormationList& army,
                                    bool bWon);

// Writes the set into the data file of the id through a temporary file beside it, so that the old
// file stays whole when the write fails. False (logged) when it could not be written.
bool BATTLE_WriteFormationSetFile(CFormationSet& set, int32_t nFileId);

// The player's database: the copy play wrote in the player's folder, else the one the data set
// ships ("" when there is neither). Play never writes the shipped file.
std::string BATTLE_FormationDatabasePath();
// Reads that database into the set; false when there is none or it cannot be read. A formation
// whose id an earlier one of its list holds (a database written before ids were kept apart) takes
// the next free id, which the log notes; the first keeps the id, and what named it still names it.
bool BATTLE_ReadFormationDatabase(CFormationSet& set);
// Writes the database as the player's copy (through a temporary file beside it). False (logged)
// when it could not be written.
bool BATTLE_WriteFormationDatabase(CFormationSet& set);
