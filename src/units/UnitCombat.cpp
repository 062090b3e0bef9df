// The unit's combat values: the command factor, the hit, charge, block and step-aside chances,
// the counter and stand values and the two search radii. The behaviours never compute odds
// themselves; they draw against these numbers. trunc means truncation toward zero, round
// floor(x + 0.5).
#include <algorithm>
#include <cmath>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
int CombatTrunc(double x) { return static_cast<int>(x); }
// Halves go up on both sides of zero: 2.5 becomes 3, -2.5 becomes -2.
int CombatRound(double x) { return static_cast<int>(std::floor(x + 0.5)); }

// The division's order type word; -1 (matching no listed order) without a division.
int CombatDivisionOrder(const CUnit* u) {
  return u && u->m_pDivision ? u->m_pDivision->GetOrderType() : ACTION_NONE;
}

bool CombatIsMissileType(int nType) { return nType == 6 || nType == 9; }

int CombatBattalionType(const CUnit* u) {
  // The -1 keeps a unit without a battalion out of the tests for types 0, 3 and 6 below.
  return u->m_pBattalion ? u->m_pBattalion->m_nBattType : -1;
}

// The combat skill of the unit's division general with his special items; 0 without one.
int CombatGeneralSkill(const CUnit* u) {
  const CPerson* g = u && u->m_pDivision ? u->m_pDivision->m_pGeneral : nullptr;
  return g ? g->GetCombatSkill(true) : 0;
}

// The division general of a division general's unit; null for every other unit.
const CPerson* CombatItemGeneral(const CUnit* u) {
  return u->IsDivisionGeneral() && u->m_pDivision ? u->m_pDivision->m_pGeneral : nullptr;
}

bool CombatIsHumanArmy(const CArmy* pArmy) { return pArmy && pArmy->m_Player.IsHuman(); }
}  // namespace

// Blends the general's value with the lord's leadership, each over 100. With weight 0.05, a
// general at 80 and a lord at 60 the factor is 0.76 + 0.03 = 0.79.
double CUnit::GetCommandFactor(double dLordWeight, int nTroopType) const {
  const double w = std::clamp(dLordWeight, 0.0, 1.0);
  double L = 0.0;
  if (m_pArmy) {
    const CUnit* lord = m_pArmy->GetLordUnit(true);
    const CPerson* pLord = lord && lord->m_pDivision ? lord->m_pDivision->m_pGeneral : nullptr;
    if (pLord) L = pLord->GetLeadership() / 100.0;
  }
  double G = 0.0;
  const CPerson* pGeneral = m_pDivision ? m_pDivision->m_pGeneral : nullptr;
  // The general counts only while his unit is found; otherwise G stays 0 and just the lord's
  // weighted share remains.
  if (pGeneral && m_pDivision->FindGeneralUnit(true, false, true)) {
    G = (nTroopType == -1 ? pGeneral->GetLeadership() : pGeneral->GetUnitSkill(nTroopType)) /
        100.0;
  }
  double F = G * (1.0 - w) + w * L;
  // The helper also answers false for a null army, so the army is tested first: a unit without one
  // gets no difficulty change.
  const bool bComputer = m_pArmy && !CombatIsHumanArmy(m_pArmy);
  // Flag 0x4 wins when both are set. It lifts 0.2 to 0.4 * 1.25 = 0.5 and caps 0.9 at 1.0; flag
  // 0x8 turns 0.8 into 0.6.
  if ((g_dwGameFlags & 0x4) && bComputer)
    F = std::min(1.0, std::max(F, 0.4) * 1.25);
  else if ((g_dwGameFlags & 0x8) && bComputer)
    F *= 0.75;
  return F;
}

int CUnit::GetHitChance(const CUnit* pTarget) const {
  if (!pTarget) return 1;
  // General against command unit is decided by skill alone, past all the type, order and morale
  // factors below: 70 against 50 gives 20, and a weaker attacker still gets 1.
  if (IsDivisionGeneral() && pTarget->IsCommandUnit())
    return std::clamp(CombatGeneralSkill(this) - CombatGeneralSkill(pTarget), 1, 95);

  double d = m_dSkillFactor * 40.0;
  switch (m_nUnitType) {
    case 0:
    case 1:
    case 2:
    case 3:
      // A command factor of 0.5 changes nothing and 0.8 gives 1.3 times. Without a general the
      // step is skipped, which is milder than the 0.5 times that a zero factor would give.
      if (m_pDivision && m_pDivision->m_pGeneral)
        d *= GetCommandFactor(0.05, m_pDivision->m_nDivType) + 0.5;
      break;
    case 4:
      d *= 0.85;
      break;
    case 5:
      if (pTarget->m_nUnitType == 4)
        d *= 3.0;
      else if (pTarget->IsMeleeType())
        d *= 0.25;
      break;
    case 7:
      d *= 1.2;
      break;
    case 8:
      d *= 1.5;
      break;
    case 6:
    case 9:
      d *= 0.7;
      break;
    default:
      break;
  }
  switch (CombatDivisionOrder(this)) {
    case 1:
      break;
    case 2:
      d *= 1.2;
      break;
    case 16:
      d *= 0.4;
      break;
    case 128:
      d *= 0.85;
      break;
    case 512:
      d *= 0.95;
      break;
    // Orders not listed land here, and so does a unit without a division: both halve the value.
    default:
      d *= 0.5;
      break;
  }
  if (CombatIsMissileType(pTarget->m_nUnitType)) d *= 16.0;
  // A target whose division is moving is hit far more easily, less so once it fights back in
  // behaviour 7. This multiplies with the 16 for missile targets.
  if (CombatDivisionOrder(pTarget) == ORDER_MOVE) d *= (pTarget->m_Action.GetType() == 7) ? 2.0 : 8.0;

  const double M = m_dMoraleFactor;
  // With M = 1, d = 40 and no shock this is 0.1 + 12 + 24 = 36.1. The divisors below then leave
  // 7.22 for a general, 1.8 for a battalion leader and 0.72 for the rest, which the final clamp
  // lifts to 1.
  double g = (0.1 * M + 0.3 * d + 0.6 * d * M) * (1.0 - m_dShockValue);
  if (IsDivisionGeneral())
    g /= 5.0;
  else if (IsBattalionLeader())
    g /= 20.0;
  else
    g /= 50.0;
  // Each full 10 points of recent damage on the target adds the base chance once more, at most
  // five times: 25 points triple it. The product is formed before truncation, so that small
  // fractions still count.
  const int r = std::min(5, pTarget->m_nRecentDamage / 10);
  return std::clamp(CombatTrunc(g * (1 + r)), 1, 95);
}

int CUnit::EvaluateCharge(const CUnit* pTarget, int* pnDamage) const {
  // Cleared before the null test, so the caller reads a defined damage on every return.
  if (pnDamage) *pnDamage = 0;
  if (!pTarget) return 0;
  const double M = m_nMomentum;
  const double T = pTarget->m_nMomentum;
  const int s = m_hHeading.GetStepDifference16(pTarget->m_hHeading);
  const bool bResistant = pTarget->IsChargeResistant();
  const bool bMelee = pTarget->IsMeleeType();
  int c = 0;
  // The wider apart the headings, the more the target's momentum adds to the blow; with nearly
  // equal headings it is subtracted instead.
  if (s >= 7) {
    // Against a resistant target the charger's own momentum does not count, only the target's.
    // With M = 60 and T = 20 the value is 35 instead of 64; a charger of type 5 is exempt.
    if (bResistant && m_nUnitType != 5)
      c = CombatTrunc(std::min(T + 15.0, 75.0));
    else
      c = CombatTrunc(0.8 * (M + T));
  } else if (s == 6) {
    c = CombatTrunc(0.8 * (M + 0.4 * T));
    // A resistant target with momentum of 10 or more falls through to the melee test. Just one of
    // the two reductions applies.
    if (bResistant && T < 10)
      c = CombatRound(c * 0.8);
    else if (bMelee)
      c = CombatRound(c * 0.5);
  } else if (s == 4 || s == 5) {
    c = CombatTrunc(0.8 * M);
    if (bResistant && T < 10)
      c = CombatRound(c * 0.9);
    else if (bMelee)
      c = CombatRound(c * 0.75);
  } else if (s == 2 || s == 3) {
    c = CombatTrunc(0.8 * (M - 0.3 * T));
    if (bMelee) c = CombatRound(c * 0.85);
  } else {
    c = CombatTrunc(0.02 * (M - T));
  }

  // Tested before the types, so a command unit of type 5 or a missile type is not doubled. Its
  // commander's rating shrinks the value: 0, or no commander, halves it, and 60 leaves a fifth.
  if (pTarget->IsCommandUnit()) {
    const CPerson* pCommander = pTarget->m_pBattalion ? pTarget->m_pBattalion->m_pCommander : nullptr;
    const int S = pCommander ? pCommander->GetEffectiveSurvivalRating() : 0;
    c = CombatTrunc((100 - S) * 0.005 * c);
  } else if (pTarget->m_nUnitType == 5) {
    c = CombatRound(2.0 * c);
  } else if (CombatIsMissileType(pTarget->m_nUnitType)) {
    c = 2 * c;
  }

  const int nDivType = m_pDivision ? m_pDivision->m_nDivType : 0;
  int damage = 0;
  if (nDivType == 2) {
    const double F = GetCommandFactor(0.05, 2);
    c = CombatRound(1.5 * F * c);
    c = CombatRound(1.5 * F * c);
    damage = c;
  } else if (nDivType != 0) {
    // Rounded first, then divided as integers: c = 60 gives 75 / 3 = 25, where the branch below
    // gives 24. Both leave c itself alone, while division type 2 changes it too.
    damage = CombatRound(1.25 * c) / 3;
  } else {
    damage = CombatTrunc(0.4 * c);
  }
  if (pnDamage) *pnDamage = damage;
  // The clamp holds for the returned chance only; the damage was taken from c before it.
  return std::clamp(c, 0, 90);
}

int CUnit::GetBlockChance() const {
  int b = 50;
  switch (m_Action.GetType()) {
    case 1:
    case 7:
      b = 40;
      break;
    case 2:
    case 8:
    case 13:
      b = 15;
      break;
    case 3:
      b = 90;
      break;
    case 6:
    case 10:
    case 12:
    case 14:
    case 16:
    case 20:
      b = 30;
      break;
    case 11:
      b = 77;
      break;
    case -1:
    case 9:
      b = 50;
      break;
    case 0:
    case 4:
    case 5:
    case 15:
    case 17:
    case 18:
    case 19:
      b = 5;
      break;
    // Ids not listed keep the starting 50.
    default:
      break;
  }
  switch (CombatDivisionOrder(this)) {
    case 1:
      b += 15;
      break;
    case 2:
    case 4:
    case 8:
    case 32:
    case 64:
    case 256:
    case 1024:
    case 2048:
    case 4096:
      b += 30;
      break;
    case 16:
      b += 5;
      break;
    case 128:
      b += 90;
      break;
    case 512:
      b += 70;
      break;
    default:
      break;
  }
  const double M = m_dMoraleFactor;
  // With behaviour 3 and division order 1, b is 90 + 15 = 105; at M = 1 that gives 0.1 + 15.75 +
  // 31.5, truncated to 47.
  return std::min(97, CombatTrunc(0.1 * M + 0.5 * b * 0.3 + 0.5 * b * M * 0.6));
}

int CUnit::GetBlockValue() const {
  int B = 1;
  // Below 80 percent of the full guard the unit type no longer matters: at 79 of 100 even a type
  // worth 75 drops to 5.
  if (0.8 * m_dMaxGuard > m_dGuard) {
    B = 5;
  } else {
    switch (m_nUnitType) {
      case 0:
      case 1:
      case 2:
        B = 75;
        break;
      case 3:
        B = 60;
        break;
      case 4:
        B = 5;
        break;
      case 5:
        B = 30;
        break;
      case 7:
        B = 25;
        break;
      default:
        break;
    }
  }
  const double M = m_dMoraleFactor;
  // B = 75 at M = 1 gives 52.5 + 15 + 0.1, truncated to 67. The 0.2 share of B does not depend on
  // morale.
  return std::min(95, CombatTrunc(0.7 * B * M + 0.2 * B + 0.1 * M));
}

int CUnit::GetStepAsideChance(const CUnit* pAttacker, int nDistance) const {
  if (!pAttacker) return 0;
  int b = 0;
  // Type 4 is tested before the melee question, so it counts 25 even if it is a melee type; only
  // against a unit of type 5 does it reach the second test.
  if (pAttacker->m_nUnitType == 4 && m_nUnitType != 5)
    b = 25;
  else if (pAttacker->IsMeleeType())
    b = 50;
  if (m_dMorale < 1000)
    b += 50;
  else if (m_dMorale < 1250)
    b += 40;
  else if (m_dMorale < 1500)
    b += 30;
  else if (m_dMorale < 2000)
    b += 20;
  else if (m_dMorale < 3000)
    b += 10;
  // Each 100 points of morale lead for the attacker adds 1. Attacker of type 4 at 2000 against
  // 1200: 25 + 40 + 8 = 73. The later +50 and -50 work on the unclamped sum, so they can cancel
  // out.
  int e = CombatTrunc((pAttacker->m_dMorale - m_dMorale) / 100.0 + b);
  if (nDistance < pAttacker->m_nReach) e += 50;
  if (m_Action.GetType() == 3) e -= 50;
  return std::clamp(e, 0, 95);
}

bool CUnit::IsWithinOrderReach(const CPoint2i& pt, int nExtra) const {
  const CPoint2i t = m_Order.GetTargetPoint();
  const double dx = static_cast<double>(m_ptPosition.m_nX) - t.m_nX;
  const double dy = static_cast<double>(m_ptPosition.m_nY) - t.m_nY;
  // The radius is the unit's own distance to its order's target: from 100 away a point 99 from the
  // target passes and one at 100 does not. Standing on the target with no extra, nothing passes. A
  // negative nExtra must not outweigh the distance, because the radius is squared.
  const int64_t R = static_cast<int64_t>(CombatRound(std::sqrt(dx * dx + dy * dy))) + nExtra;
  const int64_t px = static_cast<int64_t>(pt.m_nX) - t.m_nX;
  const int64_t py = static_cast<int64_t>(pt.m_nY) - t.m_nY;
  return px * px + py * py < R * R;
}

int CUnit::GetCounterValue(const CUnit* pAttacker) const {
  const int b = m_Action.GetType();
  const int o = m_Order.GetType();
  const int D = CombatDivisionOrder(this);
  // The early returns are ranked: a lost or withdrawing unit answers 100 even when it is in place.
  if (b == 5 || b == 15 || b == 17 || m_bLost || o == 5) return 100;
  if (m_bInPlace) return 0;
  if (b == 14) return std::min(95, m_nStrength / 15 + m_nCounterBase / 10 + 5);
  if (b == 16 || b == 20) return std::min(95, m_nCounterBase / 10 + m_nStrength / 10 + 15);
  if (b == 0 && IsCommandUnit() &&
      IsNear(m_Action.GetTargetPoint(), static_cast<int>(m_dSpeed), true))
    return 0;
  // Everything below reads the attacker, so this test has to stay ahead of it.
  if (!pAttacker) return 100;
  if (m_nDistToDivision > 2000 && m_hHeading.GetStepDifference16(pAttacker->m_hHeading) < 5)
    return 0;
  if (pAttacker->IsMeleeType() && pAttacker->m_Action.GetType() == 2 &&
      pAttacker->GetSpeed(true) > GetSpeed(true))
    return 5;

  const bool bStuck = m_nStuckCount > 6;
  const bool bBusyBehaviour = b == 2 || b == 4 || b == 6 || b == 12 || b == 13 || o == 4;
  // Without a division D is -1, which has every bit set; the ACTION_NONE test must come before
  // each bit test.
  if (D != ACTION_NONE && (D & 0x10)) {
    if (bBusyBehaviour) return bStuck ? 65 : 90;
    if (bStuck) return m_nRecentDamage > 0 ? 10 : 60;
    const int t = CombatBattalionType(this);
    if (IsCommandUnit() && t != 3 && t != 6) return m_nStrength >= 120 ? 80 : 90;
    return 60;
  }
  if (D != ACTION_NONE && (D & 0x40)) {
    if (IsCommandUnit()) return bStuck ? (m_nRecentDamage > 0 ? 30 : 85) : 100;
    return bStuck ? (m_nRecentDamage > 0 ? 10 : 60) : 90;
  }

  int v = 30;
  if (bBusyBehaviour) {
    v = bStuck ? 65 : 90;
  } else if (b == 7) {
    v = (IsMeleeType() && IsCommandUnit()) ? 85 : 70;
  } else {
    switch (o) {
      case 1:
      case 7:
        v = 5;
        break;
      case 6:
      case 12:
      case 14:
      case 15:
        v = 40;
        break;
      case 19:
        v = 100;
        break;
      case 4:
      case 5:
      case 9:
      case 16:
      case 17:
        v = 0;
        break;
      default:
        v = o > 19 ? 0 : 30;
        break;
    }
  }
  const CDivision* pAttDiv = pAttacker->m_pDivision;
  const bool bAttackerCharging = pAttDiv && pAttDiv->GetOrderType() == ORDER_CHARGE &&
                                 CombatBattalionType(pAttacker) != 0;
  // Only the first matching case applies. From 90, the integer divisions leave 7 for a resistant
  // attacker and 22 for a command unit met face to face.
  if (!IsWithinOrderReach(pAttacker->m_ptPosition, 0) || bAttackerCharging)
    v = CombatTrunc(1.1 * v);
  else if (pAttacker->IsChargeResistant() && !IsUnitBehind(pAttacker))
    v /= 12;
  else if (pAttacker->IsCommandUnit() && IsFacingOpposite(pAttacker))
    v /= 4;
  else if (CombatBattalionType(this) == 0)
    v = CombatTrunc(0.5 * v);
  // Damage comes off before the factor: 70 with 40 recent damage is 62, then 80. Nothing is
  // clamped here, so the result can leave the range 0 to 100.
  if (b != 4) {
    v -= m_nRecentDamage / 5;
    if (D != ACTION_NONE && (D & 0x1)) v = CombatTrunc(1.3 * v);
  }
  return v;
}

int CUnit::GetStandChance(const CUnit* pEnemy) const {
  const int b = m_Action.GetType();
  const int t = CombatBattalionType(this);
  if (t == 3 || t == 6 || b == 5 || b == 15 || m_Order.GetType() == 5) return 100;
  if (pEnemy && pEnemy->m_nArmyID == m_nArmyID) return 100;
  if (b == 0 || b == 2 || b == 4 || b == 6 || b == 17) return 100;
  if (!pEnemy) return 100;
  if (m_pBattlefield && m_pBattlefield->IsLineBlockedByTerrain(m_ptPosition, pEnemy->m_ptPosition))
    return 100;
  const CPoint2i t0 = m_Order.GetTargetPoint();
  const int64_t dx = static_cast<int64_t>(pEnemy->m_ptPosition.m_nX) - t0.m_nX;
  const int64_t dy = static_cast<int64_t>(pEnemy->m_ptPosition.m_nY) - t0.m_nY;
  // An enemy 300 or more from the order's target gives 95 whatever the unit is doing; the lower
  // chances below are for enemies near that target.
  if (dx * dx + dy * dy >= 300 * 300) return 95;
  if (b == 7 || b == 14 || b == 16 || b == 20) return 95;
  const bool bLeader = IsBattalionLeader();
  // Once the unit is in place and its battalion's order is complete, an ordinary unit drops from
  // 50 to 20 and a leader from 95 to 75.
  if (m_bInPlace && m_pBattalion && m_pBattalion->m_bOrderComplete) return bLeader ? 75 : 20;
  return bLeader ? 95 : 50;
}

int CUnit::GetEngageRadius() const {
  const bool bIdle = m_pDivision && m_pDivision->m_bIdle;
  int r = 50;
  switch (CombatDivisionOrder(this)) {
    case 1:
    case 2:
      r = bIdle ? 120 : 80;
      break;
    case 128:
      r = bIdle ? 50 : 80;
      break;
    case 512:
      r = bIdle ? 100 : 80;
      break;
    default:
      break;
  }
  // Added to the reach, unlike the search radius below: reach 20 under order 1 in an idle division
  // gives 140. AttackMoveMeetsEnemy searches this far around the action's target point.
  return m_nReach + r;
}

int CUnit::GetSearchRadius() const {
  switch (CombatDivisionOrder(this)) {
    case 1:
      return m_bInPlace ? 150 : 50;
    case 2:
      return 150;
    case 128:
      return 80;
    case 512:
      return 100;
    default:
      return 50;
  }
}

void CUnit::ApplyCombatBonus(double dFraction) {
  // A bonus of 0 leaves every value as it is.
  if (dFraction == 0.0) return;
  // Missile types gain range at a tenth of the fraction, others attack at the full one: 0.2 takes
  // a range of 500 to 510 or an attack of 50 to 60. The stored values are overwritten, so a second
  // call compounds.
  if (m_nUnitType == 6 || m_nUnitType == 9) {
    m_nRange = static_cast<int32_t>(m_nRange * (1.0 + dFraction * 0.1));
    // The firing table is built after the bonuses: the raised launch value needs its own rows,
    // or the unit would find no angle at any distance.
    UNIT_AddFiringTableLaunchValue(m_nRange);
  } else
    m_nAttack = static_cast<int32_t>(m_nAttack * (1.0 + dFraction));
  // Half the fraction, truncated and capped at 99: 0.2 takes level 10 to 11 but leaves level 5 at
  // 5.
  m_nLevel = std::min(static_cast<int32_t>(m_nLevel * (1.0 + dFraction * 0.5)), 99);
}

int CUnit::GetGeneralAttackBonus() const {
  const CPerson* g = CombatItemGeneral(this);
  return g ? g->GetItemBattleValueA() : 0;
}

int CUnit::GetGeneralMoraleBlow() const {
  const CPerson* g = CombatItemGeneral(this);
  return g ? g->GetItemBattleValueC() : 0;
}

int CUnit::GetGeneralTroopBonus(int nTroopType) const {
  const CPerson* g = CombatItemGeneral(this);
  // Only zero or non-zero matters: all troop types other than 0 share one bonus.
  return g ? g->GetItemBattleValueB(nTroopType != 0) : 0;
}
