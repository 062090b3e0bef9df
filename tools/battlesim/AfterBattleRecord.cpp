#include "battlesim/AfterBattleRecord.h"

#include "army/Army.h"
#include "battle/BattleHandOver.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "persons/Person.h"

namespace battlesim {

namespace {
constexpr int kRelationAlly = 1;

// The army's side still fights: it or an ally stands on the field with an active division.
bool SideStands(const CArmy& army, const std::list<CArmy*>& armies) {
  for (const CArmy* other : armies)
    if (other && army.GetRelation(other->m_nArmyID) == kRelationAlly && other->m_bActive &&
        !other->m_bNoActiveDivisions)
      return true;
  return false;
}
}  // namespace

std::unique_ptr<CAfbtInfo> BuildAfterBattleRecord(CHeadlessBattle& battle, int nPlayerArmy) {
  if (!battle.m_pBattlefield) return std::make_unique<CAfbtInfo>();
  std::unique_ptr<CAfbtInfo> info = CBattleHandOver::BuildAfbtInfo(*battle.m_pBattlefield, battle.m_Info, nPlayerArmy);
  // The tool counts a win as the player's side standing at the end of a finished battle.
  const std::list<CArmy*>& armies = battle.m_pBattlefield->m_Armies.m_lstArmies;
  for (CArmy* a : armies)
    if (a && a->m_nArmyID == nPlayerArmy)
      info->m_bPlayerWon = battle.IsOver() && !a->m_bDefeated && SideStands(*a, armies);
  return info;
}

}  // namespace battlesim
