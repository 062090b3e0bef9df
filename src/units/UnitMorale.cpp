// The numbers a unit's fighting value rests on while the battle runs: morale, hit points,
// guard, fatigue and the countdown timers, and the booking of a unit that is lost or leaves.
#include <algorithm>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

// Gains and losses take different routes: a gain is scaled by the command factor alone, a loss
// also by skill, visibility and castle defence. With a command factor of 0.8 a gain of 10 becomes
// 13.
void CUnit::AdjustMorale(double dDelta) {
  // A unit without a battalion counts with a middle command factor: gains pass unchanged.
  const double C = m_pBattalion ? m_pBattalion->m_dCommandFactor : 0.5;
  double change = 0.0;
  if (dDelta >= 0.0) {
    change = dDelta * (C + 0.5);
  } else {
    const double w = GAME_IsIrda() ? 0.7 : 0.3;
    const double H = 0.5 * GetCommandFactor(w, -1);
    const double S = m_dSkillFactor;
    // Losses down to -200 meet (1.25 - H) here and again below; heavier ones meet it once. With C
    // at 0.5 and S at 1.2 the inner bracket turns -100 into -77.5.
    if (dDelta < -200.0)
      change = 0.2 * (1.0 - C) * dDelta + 0.3 * (2.2 - S) * dDelta + 0.5 * dDelta;
    else
      change = (1.25 - H) *
               (0.45 * (1.0 - C) * dDelta + 0.45 * (2.2 - S) * dDelta + 0.1 * dDelta);
    change *= (1.25 - H) * (1.75 - GetArmyVisibility());
    if (m_pArmy && m_pArmy->m_bIsCastleDefender) change *= 1.1;
  }
  m_dMorale = std::clamp(m_dMorale + change, 0.0, 3000.0);
}

bool CUnit::Heal(double dAmount) {
  // Tested before the addition, because a unit just filled to its maximum would otherwise look as
  // if it had needed nothing.
  const bool bHealed = dAmount > 0.0 && m_nStrength < m_nMaxStrength;
  m_nStrength = std::min(m_nMaxStrength, m_nStrength + static_cast<int>(dAmount));
  return bHealed;
}

void CUnit::ApplyAbilityBonus(double dBonus) {
  // The stored values themselves are multiplied, so repeated calls compound. A bonus of 0.5 lifts
  // a missile damage of 100 to 105, but an attack of 100 to 150.
  if (IsRangedType())
    m_nMissileDamage = static_cast<int32_t>((0.1 * dBonus + 1.0) * m_nMissileDamage);
  else
    m_nAttack = static_cast<int32_t>((dBonus + 1.0) * m_nAttack);
  m_nLevel = std::min(99, static_cast<int>((0.5 * dBonus + 1.0) * m_nLevel));
  UpdateSkillFactor();
}

void CUnit::UpdateMaxGuard() {
  // Starting over keeps the order's factor from piling up, since PlanStep calls this at each
  // planning slot.
  ResetMaxGuard();
  switch (m_pDivision ? m_pDivision->GetOrderType() : ACTION_NONE) {
    case 1:
      m_dMaxGuard *= 0.8;
      break;
    case 2:
    case 4096:
      m_dMaxGuard *= 0.9;
      break;
    case 64:
    case 512:
      break;
    case 128:
      // The steps compare the maximum itself, which starts at 3000 or more: they never apply.
      if (m_dMaxGuard < 8)
        m_dMaxGuard *= 2.0;
      else if (m_dMaxGuard < 16)
        m_dMaxGuard *= 1.8;
      else if (m_dMaxGuard < 24)
        m_dMaxGuard *= 1.6;
      else if (m_dMaxGuard < 32)
        m_dMaxGuard *= 1.4;
      else if (m_dMaxGuard < 40)
        m_dMaxGuard *= 1.2;
      break;
    default:
      m_dMaxGuard *= 0.3;
      break;
  }
  // A smaller maximum cuts the guard at once; a larger one is filled up later by TickTimers.
  m_dGuard = std::min(m_dGuard, m_dMaxGuard);
}

void CUnit::TickTimers() {
  // Drops by two, so an odd value ends at -1 (3, 1, -1); zero and below both mean run out.
  if (m_nMeleeContactTimer > 0) m_nMeleeContactTimer -= 2;
  if (m_nStepCooldown > 0) --m_nStepCooldown;
  if (m_nBreakOffTimer > 0) --m_nBreakOffTimer;
  if (m_nBusyTimer > 0) --m_nBusyTimer;
  if (m_nBurnTimer > 0) --m_nBurnTimer;
  if (m_nRecentDamage > 0) m_nRecentDamage -= 3;
  if (m_nRecentDamage < 0) m_nRecentDamage = 0;
  if (m_dGuard < m_dMaxGuard)
    m_dGuard = std::max(0.0, std::min(m_dMaxGuard, m_dGuard + 0.5 * m_dMaxGuard));
  if (m_nHoldTimer > 0) --m_nHoldTimer;
  if (m_nRecallCooldown > 0) --m_nRecallCooldown;
  // The state is cleared only on the step from 1 to 0; a state whose time is already zero stays.
  if (m_nSpecialStateTime > 0 && --m_nSpecialStateTime == 0) m_nSpecialState = 0;
}

void CUnit::UpdateBattleFatigue() {
  if (const CPerson* g = m_pDivision ? m_pDivision->m_pGeneral : nullptr) {
    const int nItems = g->GetItemBattleValueD();
    if (nItems != 0) (void)AddFatigue(nItems);
  }
  // Heavy rain cools the troops (the rain, not the snow: precipitation type 1 is snow).
  if (m_pBattlefield && static_cast<int>(m_pBattlefield->m_Weather.GetRainAmount() * 100) > 75)
    (void)AddFatigue(-1);
  const bool bIrda = GAME_IsIrda();
  // Whole blocks of 400 frames: frame 2399 gives 5, frame 2400 gives 6. With 36 blocks taken off,
  // nothing below applies before frame 14800.
  int t = g_nBattleFrameCounter / 400;
  if (bIrda) t -= 36;
  if (t <= 0) return;
  const bool bAttacker = m_pArmy && m_pArmy->m_bIsCastleAttacker;
  const bool bDefender = m_pArmy && m_pArmy->m_bIsCastleDefender;
  const int c = bAttacker ? t + 3 : 0;
  // Here only a castle attacker tires, by t + 3, for example 7 at t = 4; the others add 0.
  if ((bIrda ? t <= 36 : t < 6) || bDefender) {
    (void)AddFatigue(c);
    return;
  }
  const int nArmyID = m_pArmy ? m_pArmy->m_nArmyID : m_nArmyID;
  if (nArmyID == 1 || nArmyID == 3)
    (void)AddFatigue(3 + t / 3);
  else
    (void)AddFatigue(3 + 2 * (t / 3));
}

int CUnit::AddFatigue(int nDelta) {
  const int nOld = m_nFatigue;
  // Fatigue that has once reached 800 can no longer be rested away below 800.
  const int nFloor = nOld >= 800 ? 800 : 0;
  const int64_t nNew = static_cast<int64_t>(nOld) + nDelta;
  const int64_t nKept = std::max<int64_t>(nFloor, nNew);
  if (nKept > 9999) {
    m_nFatigue = 10000;
    return 10000;
  }
  m_nFatigue = static_cast<int32_t>(nKept);
  // The raw sum is returned, not the stored value: 805 with -10 stores 800 and returns 795.
  return static_cast<int>(nNew);
}

void CUnit::OnLost() {
  // Keeps the morale penalties below from being charged twice for one unit.
  if (m_bLost) return;
  if (m_pArmy && m_pArmy->HasOneLeaderLeft() && !m_pArmy->m_bLastLeaderMark &&
      m_pArmy->m_bLastLeaderCheck && m_pArmy->m_listDivisions.GetCount(false, 0.0) > 3) {
    // The merit record notes the last leader standing in a tally that carries no merit.
    if (m_pBattalion) m_pBattalion->m_Reward.m_nTally5 = 1;
    m_pArmy->m_bLastLeaderMark = true;
    m_pArmy->m_bLastLeaderMarkedOnce = true;
  }
  HideSprites();
  // The penalties add up by rank: type 0 costs its battalion 150, its division 350 and its army
  // 1500, while types 2 and 3 touch the battalion only.
  if (m_bAlive) {
    const int nType = m_nUnitType;
    if (nType >= 0 && nType <= 3 && m_pBattalion) m_pBattalion->AdjustMorale(-150);
    if ((nType == 0 || nType == 1) && m_pDivision) m_pDivision->AdjustMorale(-350);
    if (nType == 0 && m_pArmy) m_pArmy->AdjustMorale(-1500, true);
  }
  if (m_pBattalion)
    m_pBattalion->OnUnitLost(this);
  else
    m_bLost = true;
  NoteFilingChange();
  // TickTimers counts down positive values only, so -1 stays until something sets it anew.
  m_nRecallCooldown = -1;
}

bool CUnit::RemoveFromField() {
  if (m_nUnitType > 9) return false;
  UpdateSpeed(0.0);
  m_bOnField = false;
  NoteFilingChange();
  if (m_pBattalion) m_pBattalion->OnUnitLost(this);
  ReleaseAttackers();
  (void)m_Action.SetTarget(this, nullptr, false, false);
  if (m_pBattlefield && m_pBattlefield->HasGrid())
    m_pBattlefield->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), this);
  SetPosition(CVector2d(-1000.0, -1000.0), false, false);
  return true;
}

void CUnit::UpdateEmote() {
  if (!m_pDivision) return;
  if (m_nEmote != 4 && m_pDivision->m_aAbilityTimers[0] > 0)
    (void)SetEmote(4, -1);
  else if (m_nEmote != 6 && m_pDivision->m_aAbilityTimers[1] > 0)
    (void)SetEmote(6, -1);
}
