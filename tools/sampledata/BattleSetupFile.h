// The sample battle set-up records: two computer armies facing each other on the sample open
// field, read by the headless battle tool (dravolen-battle) and its determinism check, and four
// computer armies, two against two, on the same field; and the two armies before the sample
// castle, one of them holding it; and the first with army 0 played by a person.
#pragma once

#include <string>

class CBattleInfo;
class CFormationSet;

namespace sampledata {

// Relative to the data folder.
extern const char* const kSampleBattleSetupFile;
extern const char* const kSampleFourArmySetupFile;
extern const char* const kSampleCastleSetupFile;
extern const char* const kSamplePlayerSetupFile;
// The same battle with the enemy close in front: it ends early.
extern const char* const kSamplePlayerNearSetupFile;
// The castle battle with the attackers, army 0, the player's.
extern const char* const kSamplePlayerCastleSetupFile;
// Divisions (general slots 0..n-1) of each sample army.
constexpr int kSampleBattleDivisions = 8;

// Army 0 (nation 1, civilization 9, formation 1) at the south facing north, army 1 (nation 2,
// civilization 6, formation 2) at the north facing south; both run by the computer.
void BuildSampleBattleSetup(CBattleInfo& info);
// The sample battle with army 0 the player's at this machine (the battle screen's test program).
void BuildSamplePlayerSetup(CBattleInfo& info);
void BuildSamplePlayerNearSetup(CBattleInfo& info);
void BuildSamplePlayerCastleSetup(CBattleInfo& info);
// Armies 0 and 2 at the south facing north, 1 and 3 at the north facing south, side by side;
// the even armies are allies against the odd ones.
void BuildSampleFourArmySetup(CBattleInfo& info);
// The two-army record on the sample castle field: army 1 inside the walls north of the keep
// (the castle's holder, side A of the two-sided field), army 0 south of the castle.
void BuildSampleCastleSetup(CBattleInfo& info);
// Writes the three records and the scripted-plan battles below.
bool WriteBattleSetupFile(const std::string& dir, std::string* error);

// The scripted-plan battles: the sample battle with 12 divisions a side, each army starting in
// the last stage of one formation-scripted plan, so that battle n (0..12) runs the plans
// -(801 + n) (army 0) and -(814 + n) (army 1). Printed with the battle number, relative to the
// data folder; written by WriteBattleSetupFile.
extern const char* const kScriptedBattleSetupFormat;
constexpr int kScriptedBattles = 13;
constexpr int kScriptedBattleDivisions = 12;
int ScriptedBattlePlanID(int nBattle, int nArmy);
// False when the formation set holds no last stage of the plan.
bool BuildScriptedBattleSetup(CBattleInfo& info, const CFormationSet& formations, int nBattle);

}  // namespace sampledata
