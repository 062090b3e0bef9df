// The sample battle set-up record: two computer armies facing each other on the sample open
// field, read by the headless battle tool (dravolen-battle) and its determinism check.
#pragma once

#include <string>

class CBattleInfo;

namespace sampledata {

// Relative to the data folder.
extern const char* const kSampleBattleSetupFile;
// Divisions (general slots 0..n-1) of each sample army.
constexpr int kSampleBattleDivisions = 8;

// Army 0 (nation 1, civilization 9, formation 1) at the south facing north, army 1 (nation 2,
// civilization 6, formation 2) at the north facing south; both run by the computer.
void BuildSampleBattleSetup(CBattleInfo& info);
bool WriteBattleSetupFile(const std::string& dir, std::string* error);

}  // namespace sampledata
