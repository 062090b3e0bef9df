// Sample files of the battle model: the unit-type data file ".udb" and the default formation
// file ".fed" of the Brask build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CFormationSet;
class CUnitTypeData;

namespace sampledata {

// "Brask\Data\bttl\civ_unittype_data.udb" and data file 3726
// ("Brask\data\cmn\cmn_data_BraskDefaultFormationLists.fed") under `dir`.
bool WriteBattleFiles(const std::string& dir, std::string* error);

// The 81 records of the sample unit-type table, in table order.
void BuildSampleUnitTypeTable(CUnitTypeData* pTable);
// The sample default formation set.
void BuildSampleFormationSet(CFormationSet& set);
// The ids of its battle-type, special and fixed army formations, which a battlefield sets for an
// army (after the offered 1 to kSampleOfferedArmyFormations).
std::vector<int32_t> SampleBattlefieldArmyFormationIDs();

// Ids the sample formation set holds, for the tests that read it back.
constexpr int kSampleOfferedArmyFormations = 23;  // ids 1 to 23, offered to players and armies
constexpr int kSamplePlanStageFirstID = 200;  // the stage formations of the plans start here
constexpr int kSampleStagesPerPlan = 10;      // stage 1, then stages 2-4 for each of 3 kind bits

}  // namespace sampledata
