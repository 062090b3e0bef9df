// The results of a finished battle as the after-battle screen receives them: for the player's
// army and for up to four allied and four enemy armies, the army result, the persons, the generals
// by division number and the divisions, with the engagement values the campaign map handed into
// the battle and the campaign record that travels on with the battle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battlefield/BattleResults.h"
#include "foundation/containers/UIntMap.h"
#include "multiplayer/records/MultiSetupInfo.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/InterModeData.h"

class CCampaignData;

constexpr int AFBT_SIDE_ARMIES = 4;
constexpr int AFBT_DIVISIONS = BATTLE_RESULTS_DIVISIONS;

// Battle kinds of the record.
enum : int32_t {
  AFBT_BATTLE_QUICK = 0,
  AFBT_BATTLE_CAMPAIGN = 1,
  AFBT_BATTLE_MULTIPLAYER = 2,
  AFBT_BATTLE_MISSION = 3,
  AFBT_BATTLE_TOURNAMENT = 4,
};

// Owns its results, lists and maps. The person lists refer to objects owned elsewhere; of the
// divisions only their count is kept, since the battle deletes them when it ends. The campaign record is owned by whoever holds the record's pointer: the after-battle
// mode hands it on (clearing the pointer) or deletes it; this destructor does not.
class CAfbtInfo : public CDDInterModeDataObj {
 public:
  CAfbtInfo();
  ~CAfbtInfo() override = default;
  CAfbtInfo(const CAfbtInfo&) = delete;
  CAfbtInfo& operator=(const CAfbtInfo&) = delete;

  // The result, person list and general ids of a side: 0 the player, 1 the first ally, 2 the
  // first enemy, 3 the second enemy.
  CBattleResultsArmy& GetSideResults(int nSide);
  CPersonList& GetSidePersons(int nSide);
  int32_t* GetSideGeneralIDs(int nSide);
  // The number of divisions the side had on the field when the battle ended.
  int32_t GetSideDivisionCount(int nSide) const;
  int32_t GetSideLordID(int nSide) const;
  // The general of the division number on the side, looked up in the side's person list; null
  // without a division result there or when the person is not listed.
  CPerson* GetSideGeneral(int nSide, int nDivision);
  bool IsMultiplayer() const { return m_nBattleKind == AFBT_BATTLE_MULTIPLAYER; }

  uint8_t m_bPlayerWon = 0;
  int32_t m_nResultFileID = -1;
  int32_t m_nPlayerLordID = -1;
  int32_t m_nBattleKind = -1;
  int32_t m_anAllyLordIDs[AFBT_SIDE_ARMIES];
  int32_t m_anEnemyLordIDs[AFBT_SIDE_ARMIES];
  CBattleResultsArmy m_playerResults;
  CBattleResultsArmy m_aAllyResults[AFBT_SIDE_ARMIES];
  CBattleResultsArmy m_aEnemyResults[AFBT_SIDE_ARMIES];
  CPersonList m_playerPersons;
  CPersonList m_aAllyPersons[AFBT_SIDE_ARMIES];
  CPersonList m_aEnemyPersons[AFBT_SIDE_ARMIES];
  int32_t m_anPlayerGeneralIDs[AFBT_DIVISIONS];
  int32_t m_aanAllyGeneralIDs[AFBT_SIDE_ARMIES][AFBT_DIVISIONS];
  int32_t m_aanEnemyGeneralIDs[AFBT_SIDE_ARMIES][AFBT_DIVISIONS];
  int32_t m_nPlayerDivisionCount = 0;
  int32_t m_anAllyDivisionCounts[AFBT_SIDE_ARMIES] = {};
  int32_t m_anEnemyDivisionCounts[AFBT_SIDE_ARMIES] = {};
  int32_t m_nEngagementA = 0;
  int32_t m_nEngagementCastleID = -1;
  int32_t m_nEngagementB = -1;
  int32_t m_nEngagementC = 0;
  CUIntMap m_mapIDsA;
  CUIntMap m_mapIDsB;
  int32_t m_nSecondMapValue = -1;
  CMultiSetupInfo m_multiSetupInfo;
  int32_t m_anArmyColor[AFBT_SIDE_ARMIES];
  int32_t m_anArmyLeaderID[AFBT_SIDE_ARMIES];
  CCampaignData* m_pCampaignData = nullptr;
  // The generals a battle without a campaign made for its armies: the person lists refer to them,
  // so they go with the record.
  std::vector<std::unique_ptr<CPerson>> m_apBattlePersons;
};
