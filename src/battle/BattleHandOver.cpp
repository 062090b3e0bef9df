/*
 * Builds the record in one pass over the battlefield's armies. BuildAfbtInfo settles who won,
 * copies the set-up's values, then sorts armies into the local army's fields, the next ally slot
 * or the next enemy slot. FillHandOverSide does the same work for all three, writing through
 * references into the chosen slot. The army ID indexes the set-up's array, so it is range-checked
 * first.
 */
#include "battle/BattleHandOver.h"

#include "battle/BattleOutcome.h"
#include "battlefield/BattleFrame.h"

#include "afterbattle/records/AfbtInfo.h"
#include "army/Army.h"
#include "army/ArmyList.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "persons/Person.h"

namespace {
// GetRelation's values for an ally and an enemy. An army of any other relation has its colour and
// leader ID recorded but gets no slot.
constexpr int kHandOverAlly = 1;
constexpr int kHandOverEnemy = 3;

void FillHandOverSide(CArmy& army, CArmyInfo& armyInfo, CBattleResultsArmy& results, CPersonList& persons,
              int32_t* anGeneralIDs, int32_t& nDivisions) {
  army.FillBattleResults(results);
  for (CPerson* p : armyInfo.m_apGenerals)
    if (p) persons.AddTail(p);
  for (CDivision* d : army.m_listDivisions.m_lstDivisions) {
    if (!d) continue;
    ++nDivisions;
    // The division is already counted here, so the count can exceed the IDs written: numbers 0 and
    // 2 plus one division without a general give a count of 3 and two IDs.
    if (d->m_nDivID >= 0 && d->m_nDivID < AFBT_DIVISIONS && d->m_pGeneral)
      anGeneralIDs[d->m_nDivID] = d->m_pGeneral->m_nID;
  }
}
}  // namespace

std::unique_ptr<CAfbtInfo> CBattleHandOver::BuildAfbtInfo(CBattlefield& battlefield, CBattleInfo& setup,
                                                          int nLocalArmy, const CBattleOutcome& outcome) {
  auto info = std::make_unique<CAfbtInfo>();
  CArmy* pLocal = nLocalArmy >= 0 && nLocalArmy < AFBT_SIDE_ARMIES ? battlefield.m_Armies.FindById(nLocalArmy) : nullptr;
  if (!pLocal) return info;
  // The caller's outcome is const, so an undecided one is settled on a copy.
  CBattleOutcome decided = outcome;
  decided.DecideFromField(battlefield, g_nBattleFrameCounter);
  info->m_bPlayerWon = decided.HasWon(nLocalArmy) ? 1 : 0;
  info->m_mapIDsA = setup.m_aIDMaps[0];
  info->m_mapIDsB = setup.m_aIDMaps[1];
  info->m_nBattleKind = setup.m_nBattleType;
  info->m_nResultFileID = setup.m_nAfterBattleValue;
  info->m_nPlayerLordID = setup.m_aArmyInfo[nLocalArmy].m_nLordID;
  info->m_nEngagementA = setup.m_anResultSetup[0];
  // The set-up keeps the castle id second and value B third.
  info->m_nEngagementCastleID = setup.m_anResultSetup[1];
  info->m_nEngagementB = setup.m_anResultSetup[2];
  info->m_nEngagementC = setup.m_anResultSetup[3];
  int nAlly = 0;
  int nEnemy = 0;
  for (CArmy* a : battlefield.m_Armies.m_lstArmies) {
    if (!a || a->m_nArmyID < 0 || a->m_nArmyID >= AFBT_SIDE_ARMIES) continue;
    CArmyInfo& armyInfo = setup.m_aArmyInfo[a->m_nArmyID];
    info->m_anArmyColor[a->m_nArmyID] = armyInfo.m_nNationColor;
    info->m_anArmyLeaderID[a->m_nArmyID] = armyInfo.m_nLordID;
    // Each army is placed by its own relation to the local army.
    const int nRelation = a->GetRelation(nLocalArmy);
    if (a == pLocal) {
      FillHandOverSide(*a, armyInfo, info->m_playerResults, info->m_playerPersons, info->m_anPlayerGeneralIDs,
               info->m_nPlayerDivisionCount);
    } else if (nRelation == kHandOverAlly && nAlly < AFBT_SIDE_ARMIES) {
      // Slots follow list order, not army ID: with armies listed 0 to 3, 0 local, 2 an ally, 1 and
      // 3 enemies, ally slot 0 is army 2 and enemy slots 0 and 1 are armies 1 and 3.
      info->m_anAllyLordIDs[nAlly] = armyInfo.m_nLordID;
      FillHandOverSide(*a, armyInfo, info->m_aAllyResults[nAlly], info->m_aAllyPersons[nAlly],
               info->m_aanAllyGeneralIDs[nAlly], info->m_anAllyDivisionCounts[nAlly]);
      ++nAlly;
    } else if (nRelation == kHandOverEnemy && nEnemy < AFBT_SIDE_ARMIES) {
      info->m_anEnemyLordIDs[nEnemy] = armyInfo.m_nLordID;
      FillHandOverSide(*a, armyInfo, info->m_aEnemyResults[nEnemy], info->m_aEnemyPersons[nEnemy],
               info->m_aanEnemyGeneralIDs[nEnemy], info->m_anEnemyDivisionCounts[nEnemy]);
      ++nEnemy;
    }
  }
  return info;
}
