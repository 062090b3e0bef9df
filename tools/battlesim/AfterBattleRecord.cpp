#include "battlesim/AfterBattleRecord.h"

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "persons/Person.h"

namespace battlesim {

namespace {
constexpr int kRelationAlly = 1;
constexpr int kRelationEnemy = 3;

// The army's side still fights: it or an ally stands on the field with an active division.
bool SideStands(const CArmy& army, const std::list<CArmy*>& armies) {
  for (const CArmy* other : armies)
    if (other && army.GetRelation(other->m_nArmyID) == kRelationAlly && other->m_bActive &&
        !other->m_bNoActiveDivisions)
      return true;
  return false;
}

void FillSide(CArmy& army, CArmyInfo& armyInfo, CBattleResultsArmy& results, CPersonList& persons,
              int32_t* anGeneralIDs, CDivList& divisions) {
  army.FillBattleResults(results);
  for (CPerson* p : armyInfo.m_apGenerals)
    if (p) persons.AddTail(p);
  for (CDivision* d : army.m_listDivisions.m_lstDivisions) {
    if (!d) continue;
    divisions.AddTail(d);
    if (d->m_nDivID >= 0 && d->m_nDivID < AFBT_DIVISIONS && d->m_pGeneral)
      anGeneralIDs[d->m_nDivID] = d->m_pGeneral->m_nID;
  }
}
}  // namespace

std::unique_ptr<CAfbtInfo> BuildAfterBattleRecord(CHeadlessBattle& battle, int nPlayerArmy) {
  auto info = std::make_unique<CAfbtInfo>();
  if (!battle.m_pBattlefield || nPlayerArmy < 0 || nPlayerArmy >= AFBT_SIDE_ARMIES) return info;
  const std::list<CArmy*>& armies = battle.m_pBattlefield->m_Armies.m_lstArmies;
  CArmy* pPlayer = nullptr;
  for (CArmy* a : armies)
    if (a && a->m_nArmyID == nPlayerArmy) pPlayer = a;
  if (!pPlayer) return info;
  CBattleInfo& setup = battle.m_Info;
  info->m_bPlayerWon = battle.IsOver() && !pPlayer->m_bDefeated && SideStands(*pPlayer, armies);
  info->m_mapIDsA = setup.m_aIDMaps[0];
  info->m_mapIDsB = setup.m_aIDMaps[1];
  info->m_nBattleKind = setup.m_nBattleType;
  info->m_nResultFileID = setup.m_nAfterBattleValue;
  info->m_nPlayerLordID = setup.m_aArmyInfo[nPlayerArmy].m_nLordID;
  info->m_nEngagementA = setup.m_anResultSetup[0];
  // The set-up keeps the castle id second and value B third.
  info->m_nEngagementCastleID = setup.m_anResultSetup[1];
  info->m_nEngagementB = setup.m_anResultSetup[2];
  info->m_nEngagementC = setup.m_anResultSetup[3];
  int nAlly = 0;
  int nEnemy = 0;
  for (CArmy* a : armies) {
    if (!a || a->m_nArmyID < 0 || a->m_nArmyID >= AFBT_SIDE_ARMIES) continue;
    CArmyInfo& armyInfo = setup.m_aArmyInfo[a->m_nArmyID];
    info->m_anArmyColor[a->m_nArmyID] = armyInfo.m_nNationColor;
    info->m_anArmyLeaderID[a->m_nArmyID] = armyInfo.m_nLordID;
    if (a == pPlayer) {
      FillSide(*a, armyInfo, info->m_playerResults, info->m_playerPersons, info->m_anPlayerGeneralIDs,
               info->m_playerDivisions);
    } else if (pPlayer->GetRelation(a->m_nArmyID) == kRelationAlly && nAlly < AFBT_SIDE_ARMIES) {
      info->m_anAllyLordIDs[nAlly] = armyInfo.m_nLordID;
      FillSide(*a, armyInfo, info->m_aAllyResults[nAlly], info->m_aAllyPersons[nAlly],
               info->m_aanAllyGeneralIDs[nAlly], info->m_aAllyDivisions[nAlly]);
      ++nAlly;
    } else if (pPlayer->GetRelation(a->m_nArmyID) == kRelationEnemy && nEnemy < AFBT_SIDE_ARMIES) {
      info->m_anEnemyLordIDs[nEnemy] = armyInfo.m_nLordID;
      FillSide(*a, armyInfo, info->m_aEnemyResults[nEnemy], info->m_aEnemyPersons[nEnemy],
               info->m_aanEnemyGeneralIDs[nEnemy], info->m_aEnemyDivisions[nEnemy]);
      ++nEnemy;
    }
  }
  return info;
}

}  // namespace battlesim
