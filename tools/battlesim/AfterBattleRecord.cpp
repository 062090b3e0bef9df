/*
 * Passes a headless battle's field, set-up and outcome to the hand-over code that builds the
 * record.
 */
#include "battlesim/AfterBattleRecord.h"

#include "battle/BattleHandOver.h"
#include "battlefield/Battlefield.h"

namespace battlesim {

std::unique_ptr<CAfbtInfo> BuildAfterBattleRecord(CHeadlessBattle& battle, int nPlayerArmy) {
  // Without a battlefield the caller gets a default-constructed record, not null.
  if (!battle.m_pBattlefield) return std::make_unique<CAfbtInfo>();
  return CBattleHandOver::BuildAfbtInfo(*battle.m_pBattlefield, battle.m_Info, nPlayerArmy,
                                        battle.GetOutcomeRecord());
}

}  // namespace battlesim
