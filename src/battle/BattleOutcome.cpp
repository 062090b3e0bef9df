/*
 * Fills a table of winners by army ID, once. Decide spreads one army's verdict to the others by
 * their relation to it, while DecideFromField works out each army's result from who still holds
 * the field. Whichever is called first settles the record, and later calls to either return at
 * once.
 */
#include "battle/BattleOutcome.h"

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battlefield/Battlefield.h"

namespace {
constexpr int kOutcomeRelationAlly = 1;
constexpr int kOutcomeRelationEnemy = 3;

// The address test puts an army on its own side without asking for its relation to itself.
bool OutcomeOnOneSide(const CArmy& a, const CArmy& b) { return &a == &b || a.GetRelation(b.m_nArmyID) == kOutcomeRelationAlly; }
bool OutcomeHoldsField(const CArmy& a) { return a.m_bActive && !a.m_bNoActiveDivisions; }
}  // namespace

void CBattleOutcome::Decide(const CBattlefield& battlefield, const CArmy& deciding, bool bWon,
                            EBattleOutcomeCause eCause, int32_t nFrame) {
  if (m_bDecided) return;
  m_bDecided = true;
  m_eCause = eCause;
  m_nFrame = nFrame;
  for (const CArmy* a : battlefield.m_Armies.m_lstArmies) {
    if (!a || a->m_nArmyID < 0 || a->m_nArmyID >= kArmies) continue;
    // If army 0 loses with ally 1, enemy 2 and an unrelated army 3, only army 2 has won; if army 0
    // wins, armies 0 and 1 have.
    if (OutcomeOnOneSide(deciding, *a))
      m_abWon[a->m_nArmyID] = bWon;
    else
      m_abWon[a->m_nArmyID] = !bWon && deciding.GetRelation(a->m_nArmyID) == kOutcomeRelationEnemy;
  }
}

void CBattleOutcome::DecideFromField(const CBattlefield& battlefield, int32_t nFrame) {
  if (m_bDecided) return;
  m_bDecided = true;
  m_eCause = EBattleOutcomeCause::kFieldAtEnd;
  m_nFrame = nFrame;
  const auto& armies = battlefield.m_Armies.m_lstArmies;
  for (const CArmy* a : armies) {
    if (!a || a->m_nArmyID < 0 || a->m_nArmyID >= kArmies) continue;
    bool bSideHolds = false;
    bool bEnemyHolds = false;
    for (const CArmy* b : armies) {
      if (!b || !OutcomeHoldsField(*b)) continue;
      if (OutcomeOnOneSide(*a, *b))
        bSideHolds = true;
      else if (a->GetRelation(b->m_nArmyID) == kOutcomeRelationEnemy)
        bEnemyHolds = true;
    }
    // An army that has left the field still wins if an ally holds it and no enemy does. With
    // nobody holding it, nobody wins.
    m_abWon[a->m_nArmyID] = bSideHolds && !bEnemyHolds;
  }
}

const char* CBattleOutcome::CauseName(EBattleOutcomeCause eCause) {
  switch (eCause) {
    case EBattleOutcomeCause::kNone: return "none";
    case EBattleOutcomeCause::kEnemiesBeaten: return "enemies beaten";
    case EBattleOutcomeCause::kSideBeaten: return "side beaten";
    case EBattleOutcomeCause::kEnemiesGone: return "enemies gone";
    case EBattleOutcomeCause::kSideGone: return "side gone";
    case EBattleOutcomeCause::kEndCondition: return "end condition";
    case EBattleOutcomeCause::kFieldAtEnd: return "field at the end";
  }
  return "?";
}
