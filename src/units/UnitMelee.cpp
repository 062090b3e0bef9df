// Close combat: engaging, the charge with its momentum, the melee fight at reach, one blow, the
// struck unit's answer, stepping aside and being pushed. The odds come from the unit's combat
// values; the damage itself is applied by ApplyDamage.
#include <algorithm>
#include <cmath>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/math/MathLib.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
constexpr uint32_t kMeleeOnLadder = 0x2;
// The ladder bit 0x2 together with 0x8: a test against this mask passes when either bit is set.
constexpr uint32_t kMeleeLadderOrFalling = 0xa;

// The unit vector of a heading (0 points to -y, 90 to +x).
CVector2d MeleeHeadingVector(double dDegrees) {
  const double r = dDegrees * 3.14159265358979323846 / 180.0;
  return CVector2d(std::sin(r), -std::cos(r));
}

double MeleeDistance(const CPoint2i& a, const CPoint2i& b) {
  return GetDistance(a.m_nX, a.m_nY, b.m_nX, b.m_nY);
}

int MeleeRoundedDistance(const CPoint2i& a, const CPoint2i& b) {
  return RoundToInt(MeleeDistance(a, b));
}

// The tolerance is the unit's own speed cut to a whole number, so a unit with speed 3.9 counts as
// arrived within 3.
bool MeleeAtPointAndFacing(const CUnit& u) {
  return u.IsNear(u.m_Action.GetTargetPoint(), static_cast<int>(u.m_dSpeed), true) &&
         u.IsFacing(u.m_hDesiredHeading);
}

int MeleeDivisionOrder(const CUnit& u) {
  return u.m_pDivision ? u.m_pDivision->GetOrderType() : ACTION_NONE;
}

// Ends a charge: back to engaging, with a new plan.
void MeleeEndCharge(CUnit& u) {
  (void)u.SetBehaviour(1);
  u.m_bReplanRequested = true;
}

// Behaviour 7 for a unit that fights at reach (11 for missile units), when it is alive.
void MeleeEnterFight(CUnit& u) {
  if (u.m_bAlive) (void)u.ChangeBehaviourDirect(u.IsRangedType() ? 11 : 7);
}
}  // namespace

// One step of a charge. It builds momentum, looks for an enemy when the unit is engaged, and
// otherwise runs on to the action's point. Fatigue, being stuck or a draw after meeting an enemy
// sends the unit back to engaging through MeleeEndCharge; reaching the point takes the next order.
void CUnit::BHVR_Charge() {
  if (m_pBattalion && m_pBattalion->IsSiegeType()) {
    if (m_bAlive) (void)ChangeBehaviourDirect(11);
    return;
  }
  // Up to a fatigue of 7000 no draw can be lower, so the charge goes on; at 8500 about half the
  // draws end it, and above 10000 it ends at once.
  if (Random(7000, 10000, __LINE__) < m_nFatigue) {
    MeleeEndCharge(*this);
    return;
  }
  // Momentum grows before the exits below, so a unit whose type leaves there still gains it.
  m_nMomentum += 2;
  AdjustMorale(1);
  if (m_nUnitType == 6 || m_nUnitType > 8) return;
  if (m_nStuckCount > 5) {
    MeleeEndCharge(*this);
    return;
  }
  UpdateSpeed(1.3);
  // The shock value fades by a tenth each step: 100 becomes 90, then 81.
  m_dShockValue *= 0.9;

  if (IsEngaged()) {
    // The order is compared as a whole value, not as a mask: a value of 3 would not count as 1 and
    // 2. Without a division the order is ACTION_NONE.
    const int o = MeleeDivisionOrder(*this);
    const bool bAttacking = o == 1 || o == 2 || o == 4 || o == 8 || o == 16 || o == 4096;
    CUnit* pEnemy = bAttacking
                        ? FindEnemyNear(m_ptPosition, 3 * m_nReach, true, false, COrientation(), 3, 0)
                        : FindEnemyNear(m_ptPosition, 3 * m_nReach, true, false,
                                        COrientation(360, 180), 1, 0);
    if (pEnemy) {
      // The enemy's shock grows with the charger's pace, whether or not the blow lands: a product
      // of 500 gives a factor of 1.1.
      pEnemy->m_dShockValue *= GetStepLength() * m_dSpeedScale / 5000.0 + 1.0;
      int nDamage = 0;
      // EvaluateCharge returns the hit chance and writes the damage, which is applied only when
      // the draw succeeds.
      const int nChance = EvaluateCharge(pEnemy, &nDamage);
      if (bAttacking) {
        if (Random(0, 100, __LINE__) < nChance) {
          (void)pEnemy->ApplyDamage(nDamage, this, true, false);
          // A hit costs a quarter of the momentum, rounded down: 10 becomes 7.
          m_nMomentum = static_cast<int32_t>(m_nMomentum * 0.75);
          const bool bComputer = m_pArmy && !m_pArmy->m_Player.IsHuman();
          // The chance that a successful hit also ends the charge. The two game flags change it
          // for computer armies only, and 0x4 wins when both are set.
          int nStop = 30;
          if ((g_dwGameFlags & 0x4) && bComputer)
            nStop = 20;
          else if ((g_dwGameFlags & 0x8) && bComputer)
            nStop = 50;
          // An enemy facing the charger raises the stop chance by 30 times its command factor:
          // with a factor of 0.5, a chance of 30 becomes 45.
          if (m_nUnitType == 4 && IsFacingOpposite(pEnemy)) {
            const int nEnemyDivType = pEnemy->m_pDivision ? pEnemy->m_pDivision->m_nDivType : 0;
            nStop = static_cast<int>(pEnemy->GetCommandFactor(0.05, nEnemyDivType) * 30 + nStop);
          }
          if (Random(0, 100, __LINE__) < nStop) {
            MeleeEndCharge(*this);
            return;
          }
        } else {
          const int nDivType = m_pDivision ? m_pDivision->m_nDivType : 0;
          const bool bRiders = m_pBattalion && m_pBattalion->m_nBattType == 2;
          // After a failed blow the charge goes on only when the draw is at or below this
          // threshold. With a command factor of 1 and battalion type 2 it is 85, halved to 42
          // against a facing enemy in range, so draws from 43 to 100 end the charge.
          int nThreshold =
              static_cast<int>(GetCommandFactor(0.05, nDivType) * (bRiders ? 85 : 30));
          const bool bStands = pEnemy->IsChargeResistant() || pEnemy->IsMeleeType();
          // For an enemy that is neither charge resistant nor a melee type the distance stays 0,
          // so with a positive reach the range test passes and facing alone decides the halving.
          const double d = bStands ? MeleeDistance(m_ptPosition, pEnemy->m_ptPosition) : 0.0;
          if (pEnemy->m_nReach * 1.5 > d && IsFacingOpposite(pEnemy)) nThreshold /= 2;
          if (Random(0, 100, __LINE__) > nThreshold) {
            MeleeEndCharge(*this);
            return;
          }
        }
      } else {
        // Under the other orders the unit strikes only inside its own reach. The squares are taken
        // in 64 bits so that they cannot overflow, and the hit draw is made only when the range
        // test passes.
        const int64_t dx = static_cast<int64_t>(pEnemy->m_ptPosition.m_nX) - m_ptPosition.m_nX;
        const int64_t dy = static_cast<int64_t>(pEnemy->m_ptPosition.m_nY) - m_ptPosition.m_nY;
        if (dx * dx + dy * dy < static_cast<int64_t>(m_nReach) * m_nReach &&
            Random(0, 100, __LINE__) < nChance) {
          (void)pEnemy->ApplyDamage(nDamage, this, true, false);
          m_nMomentum = static_cast<int32_t>(m_nMomentum * 0.75);
          m_dSpeed *= 0.95;
        }
        // This draw is made after a hit, a miss or an enemy out of reach alike; 45 of its 101
        // values end the charge.
        if (Random(0, 100, __LINE__) < 45) {
          MeleeEndCharge(*this);
          return;
        }
      }
    }
  }
  if (MeleeAtPointAndFacing(*this)) {
    (void)TakeNextOrder();
    return;
  }
  MoveTo(0, 0, IsMeleeType() ? 14 : 12, m_Action.GetTargetPoint(), 0);
}

// One step of engaging. A march far from the target and missile units are dealt with first; then a
// target already held is approached or fought; without one the unit looks for an enemy, and
// failing that goes on to its point or takes the next order.
void CUnit::BHVR_Engage() {
  AdjustMorale(0);
  if (IsDivisionMoving() || m_nUnitType > 9) return;
  // Far from its order's target the battalion only marches: its units take up no fight, but they
  // walk on to their own point as a moving unit does, at its pace and with its walk, so that
  // the division's battalions march together. Standing still there would hold the unit for
  // good, since the battalion stays far until it moves, and its division would wait for it;
  // left at the speed it had when the order came, it crept on far behind the missile units of
  // its division. And a unit whose path has waypoints takes the next at each one it reaches, or
  // it would stand at the first for good.
  if (m_pBattalion && m_pBattalion->m_bFarFromTarget) {
    if (IsRangedType()) return;
    UpdateSpeed(0.825);
    if (MeleeAtPointAndFacing(*this))
      (void)TakeNextOrder();
    else
      MoveTo(static_cast<uint8_t>(m_aAnimRanges[UNIT_ANIM_WALK * 2]),
             static_cast<uint8_t>(m_aAnimRanges[UNIT_ANIM_WALK * 2 + 1]), 0,
             m_Action.GetTargetPoint(), 0);
    return;
  }
  if (IsRangedType()) {
    if (m_bAlive) (void)ChangeBehaviourDirect(11);
    m_bReplanRequested = true;
    return;
  }
  UpdateSpeed(0.75);
  if (CAttackableObj* pTarget = m_Action.m_pTarget) {
    const int d = MeleeRoundedDistance(m_ptPosition, pTarget->m_ptPosition);
    // The distance picks the case. With a reach of 20 and a search radius of 100, a target at 21
    // to 119 is approached, at 14 to 20 fought, and at 13 or less stepped back from; from 120 on
    // it is dropped and the search below runs.
    const int E = m_nReach + GetSearchRadius();
    if (d < E && d > m_nReach) {
      // Bit 0x1 marks a unit. It must be tested before the cast to CUnit further down; other
      // objects are simply walked to.
      if (!(pTarget->m_dwKindFlags & 0x1))
        MoveTo(0, 0, 1, pTarget->m_ptPosition, 0);
      else if (IsMeleeType() && d > 100)
        (void)SetBehaviour(2);
      else
        ApproachBeside(static_cast<CUnit*>(pTarget));
      return;
    }
    if (d <= m_nReach) {
      // The call ends here even when the step is refused, so no fight starts from this close in
      // this step.
      if (d <= 2 * m_nReach / 3) {
        (void)StepAside(2, -1);
        return;
      }
      MeleeEnterFight(*this);
      m_bReplanRequested = true;
      return;
    }
    (void)m_Action.SetTarget(this, nullptr, true, false);
  }
  // The break-off timer holds back only the search that being engaged would start; enemies at the
  // battalion's front start it even while the timer runs.
  if ((m_nBreakOffTimer < 1 && IsEngaged()) ||
      (m_pBattalion && m_pBattalion->m_nFrontEnemyCount > 0)) {
    if (CUnit* pEnemy = FindEnemyNearForEngage(m_ptPosition, 150, true)) {
      (void)m_Action.SetTarget(this, pEnemy, true, true);
      // The unit heads for a point beside the enemy, not for the enemy's own place.
      MoveTo(0, 0, 1, pEnemy->FindEscapePoint(50, m_ptPosition, m_nReach), 0);
      const int64_t dx = static_cast<int64_t>(pEnemy->m_ptPosition.m_nX) - m_ptPosition.m_nX;
      const int64_t dy = static_cast<int64_t>(pEnemy->m_ptPosition.m_nY) - m_ptPosition.m_nY;
      if (dx * dx + dy * dy < static_cast<int64_t>(m_nReach) * m_nReach) {
        MeleeEnterFight(*this);
        m_bReplanRequested = true;
        return;
      }
    }
    if (MeleeAtPointAndFacing(*this))
      (void)TakeNextOrder();
    else
      MoveTo(0, 0, 1, m_Action.GetTargetPoint(), 0);
    return;
  }
  if (MeleeAtPointAndFacing(*this))
    (void)TakeNextOrder();
  else
    MoveTo(0, 0, 0, m_Action.GetTargetPoint(), 0);
}

// One step of the fight. The unit either breaks off or strikes; when StrikeTarget reports that no
// strike was possible, it follows a target still near the action's point or takes the next order.
void CUnit::BHVR_Melee() {
  AdjustMorale(0);
  if (m_nUnitType > 9) return;
  if (IsRangedType()) {
    if (m_bAlive) (void)ChangeBehaviourDirect(11);
    m_bReplanRequested = true;
    return;
  }
  if (Random(1, 100, __LINE__) < GetBreakOffChance()) {
    (void)m_Action.SetTarget(this, nullptr, true, false);
    // While this runs, BHVR_Engage does not seek a new enemy merely because the unit is engaged,
    // so a break-off is not undone at once.
    m_nBreakOffTimer = 10;
  } else if (StrikeTarget()) {
    return;
  }
  if (m_Action.m_pTarget && m_Action.IsTargetNearActionPoint())
    MoveTo(0, 0, 1, m_Action.m_pTarget->m_ptPosition, 0);
  else
    (void)TakeNextOrder();
}

// Chooses the attack frames and heading, then lands the blow through Strike. True means the step
// was used, even if only for turning or for a blow that missed; false leaves BHVR_Melee to find
// something else to do.
bool CUnit::StrikeTarget() {
  if (m_dwStateFlags & kMeleeLadderOrFalling) return false;
  CAttackableObj* pTarget = m_Action.m_pTarget;
  CUnit* pTargetUnit = m_Action.GetTargetUnit();
  // Hit points stop at 0: a target unit that has none left is dead, and the unit looks for
  // another fight instead of striking at it.
  if (!pTarget || (pTargetUnit && pTargetUnit->m_nStrength <= 0)) {
    (void)SetBehaviour(1);
    return false;
  }
  const COrientation bearing(m_ptPosition, pTarget->m_ptPosition);
  EUnitAnim attack = UNIT_ANIM_ATTACK_SHOOT;
  if (IsMeleeType()) {
    const int s = m_hHeading.GetClockwiseSteps8(bearing);
    // Melee types strike straight ahead or a quarter turn to either side, keeping their heading.
    if (s == 0 || s == 2 || s == 6) {
      attack = s == 6 ? UNIT_ANIM_ATTACK_SIDE : UNIT_ANIM_ATTACK_FRONT;
      m_Action.m_Orientation = m_hHeading;
      m_hDesiredHeading = m_hHeading;
    } else {
      COrientation turn = bearing;
      // Turning to a quarter off the bearing puts the target on a side the unit can strike from:
      // for a bearing of 100 it turns to 10. No blow falls in this step.
      turn += -90.0f;
      m_hDesiredHeading = turn;
      m_Action.m_bMoving = false;
      m_Action.m_bAttacking = false;
      m_Action.m_bPlayOnce = true;
      return true;
    }
  } else {
    (void)AddFatigue(4);
    m_Action.m_Orientation = bearing;
    m_hDesiredHeading = bearing;
    // Facing matters except against missile units: a unit that is not a missile type strikes those
    // without turning first.
    const bool bFacing = IsFacing(bearing);
    if (IsRangedType()) {
      if (!bFacing) {
        // The first frame of the shooting attack shows while the unit turns.
        m_Action.m_nAnimFirst = m_Action.m_nAnimLast = m_aAnimRanges[UNIT_ANIM_ATTACK_SHOOT * 2];
        return true;
      }
    } else if (!bFacing && !(pTargetUnit && pTargetUnit->IsRangedType())) {
      m_Action.m_nAnimFirst = m_Action.m_nAnimLast = m_aAnimRanges[UNIT_ANIM_RUN * 2];
      m_Action.m_bMoving = false;
      m_Action.m_bAttacking = false;
      m_Action.m_bPlayOnce = true;
      return true;
    } else {
      // A blow under way goes on with the attack it started; a new one is chosen at random.
      attack = UNIT_ANIM_COUNT;
      for (const EUnitAnim a : {UNIT_ANIM_ATTACK_FRONT, UNIT_ANIM_ATTACK_SIDE, UNIT_ANIM_ATTACK_SHOOT})
        if (attack == UNIT_ANIM_COUNT && IsFrameInRange(m_aAnimRanges[a * 2], m_aAnimRanges[a * 2 + 1]))
          attack = a;
      // The draw gives the front attack or one of the two values after it, so the three attacks
      // must stay consecutive in the enumeration.
      if (attack == UNIT_ANIM_COUNT)
        attack = static_cast<EUnitAnim>(UNIT_ANIM_ATTACK_FRONT + Random(1, 3, __LINE__) - 1);
    }
  }
  m_Action.m_bAttacking = true;
  m_Action.m_bPlayOnce = true;
  m_Action.m_nAnimFirst = m_aAnimRanges[attack * 2];
  m_Action.m_nAnimLast = m_aAnimRanges[attack * 2 + 1];
  m_Action.m_bMoving = false;
  (void)Strike(pTarget);
  // A unit standing too close makes room after its blow. With a reach of 20 and a distance of 10
  // the gap is 10, cut to 8 for melee types and 4 for others.
  const int d = MeleeRoundedDistance(m_ptPosition, pTarget->m_ptPosition);
  if (d < 0.6 * m_nReach && bearing.GetDirectionIndex(4, false) == 0)
    (void)StepAside(std::min(m_nReach - d, IsMeleeType() ? 8 : 4), -1);
  return true;
}

// Returns true when a unit took damage or the target is not a unit, and false on a miss or when no
// blow was possible.
bool CUnit::Strike(CAttackableObj* pTarget) {
  if (m_dwStateFlags & kMeleeLadderOrFalling) return false;
  if (!pTarget) return false;
  if (!(pTarget->m_dwKindFlags & 0x1)) {
    // A terrain object takes a twentieth of the blow, at least 2, through its damage operation.
    if (pTarget->m_dwKindFlags & 0x2)
      (void)static_cast<CTerrain*>(pTarget)->ApplyDamage(std::max(GetBlowDamage() / 20, 2), this);
    return true;
  }
  auto* pUnit = static_cast<CUnit*>(pTarget);
  // Both timers are set before the hit draw, so a miss counts as contact too.
  m_nMeleeContactTimer = 16;
  pUnit->m_nMeleeContactTimer = 16;
  double dDamage = 0.0;
  if (GetHitChance(pUnit) >= Random(1, 100, __LINE__)) {
    // A fifth of the blow, held between 1 and 127: 60 gives 12, and 3 gives 1. The changes for a
    // lost unit come after this limit and may exceed it.
    dDamage = std::clamp(GetBlowDamage() / 5.0, 1.0, 127.0);
    if (pUnit->m_bLost) {
      const CPerson* pGeneral = nullptr;
      // Battalion number 0 with a division stands for the division's general; otherwise the
      // battalion's commander is taken. If neither is found, the unit takes five times the damage
      // like any other lost unit.
      if (pUnit->IsCommandUnit())
        pGeneral = pUnit->m_nBattID == 0 && pUnit->m_pDivision
                       ? pUnit->m_pDivision->m_pGeneral
                       : (pUnit->m_pBattalion ? pUnit->m_pBattalion->m_pCommander : nullptr);
      if (pGeneral) {
        const int nSurvival = pGeneral->GetEffectiveSurvivalRating();
        // With a rating of 70, draws 71 to 100 double the damage and the rest halve it.
        dDamage = nSurvival < Random(1, 100, __LINE__) ? dDamage * 2 : dDamage / 2;
      } else {
        dDamage *= 5;
      }
    }
    AdjustMorale(3);
  }
  (void)pUnit->ApplyDamage(dDamage, this, false, false);
  m_bReplanRequested = true;
  return dDamage != 0.0;
}

// The struck unit's answer: missile units step back or change behaviour, others may give way with
// their neighbours, fight back or close in. True means it answered and wants a new plan; false
// means it could not or the counter draw held it back.
bool CUnit::ReactToAttacker(CUnit* pAttacker) {
  if (!pAttacker || (m_dwStateFlags & kMeleeLadderOrFalling) || m_bLost || m_nStrength <= 0)
    return false;
  if (IsRangedType()) {
    if (Random(1, 100, __LINE__) < 51)
      (void)StepAside(2, -1);
    else if (m_bAlive)
      (void)ChangeBehaviourDirect(6);
    m_bReplanRequested = true;
    return true;
  }
  const double d = MeleeDistance(m_ptPosition, pAttacker->m_ptPosition);
  if (CanBePushed(false) && m_nStepCooldown < 1) {
    if (Random(1, 100, __LINE__) < GetStepAsideChance(pAttacker, static_cast<int>(d))) {
      // Taken before the step, to find the neighbours facing the same quarter, which step back
      // along with this unit.
      const int nFacing = m_hHeading.GetDirectionIndex(4, false);
      (void)StepAside(5, -1);
      if (m_pBattlefield) {
        CUnitList around;
        CRect2i rc = m_rcUnit;
        // Grown by one on each side so that units touching this one are found too.
        rc.Inflate(1, 1);
        m_pBattlefield->GetFriendlyUnitsInRect(rc, &around, m_pArmy);
        for (CUnit* u : around.m_lstUnits)
          if (u && u != this && u->CanBePushed(false) && u->m_nStepCooldown < 1 &&
              u->m_hHeading.GetDirectionIndex(4, false) == nFacing)
            (void)u->StepAside(5, -1);
      }
      m_bReplanRequested = true;
      return true;
    }
  }
  if (Random(1, 100, __LINE__) <= GetCounterValue(pAttacker)) return false;
  // With a reach of 20, an attacker beyond 13 and up to 20 is fought where it stands; at 13 or
  // less both sides may step back. The distance is the one measured at the start, before any step.
  if (m_nReach >= d && d > m_nReach - 7) {
    (void)m_Action.SetTarget(this, pAttacker, true, false);
    MeleeEnterFight(*this);
  } else if (d <= m_nReach - 7) {
    (void)StepAside(5, -1);
    if (pAttacker->m_bAlive && pAttacker->m_bFighting && pAttacker->CanBePushed(false))
      (void)pAttacker->StepAside(5, -1);
  }
  // An attacker out of reach is closed in on, unless the division's order is 128 and the attacker
  // cannot reach this far either.
  if (d > m_nReach && (pAttacker->m_nReach >= d || MeleeDivisionOrder(*this) != 128)) {
    m_Action.SetTargetPoint(pAttacker->m_ptPosition, __LINE__, __FILE__);
    (void)SetBehaviour(1);
  }
  m_bReplanRequested = true;
  return true;
}

// A negative direction means straight back from the heading. Returns false, with nothing moved,
// when the unit's state, the cooldown, the altitude or StepTo refuses the step.
bool CUnit::StepAside(int nDistance, int nDirection) {
  if (m_nStrength <= 0 || !m_bAlive || m_bLost || m_nStepCooldown >= 1 ||
      (m_dwStateFlags & kMeleeOnLadder))
    return false;
  // A heading of 30 gives 210; sums above 360 need no wrapping, since the sine and cosine repeat.
  const double dHeading =
      nDirection >= 0 ? nDirection : static_cast<double>(m_hHeading.GetHeading()) + 180.0;
  const CVector2d to = m_vPosition + MeleeHeadingVector(dHeading) * nDistance;
  if (m_pBattlefield) {
    // A step to a place more than 50 higher or lower is refused.
    const double a = m_pBattlefield->GetAltitudeAt(CPoint2i(to), false, true, this,
                                                   (g_dwGameFlags & 0x8000) ? 1 : 0);
    if (std::fabs(a - m_dAltitude) > 50) return false;
  }
  if (!StepTo(to, false)) return false;
  // Set only after a step that was made, so a refused one can be tried again at once.
  m_nStepCooldown = 8;
  return true;
}

// Drives the unit away from the source, or from the point when there is no source: about half the
// time by a short step, otherwise by a new target point.
bool CUnit::PushBack(const CUnit* pSource, const CPoint2i& pt, double dDistance) {
  if (m_bLost || m_nStepCooldown > 0 || m_nStrength <= 0 || !CanBePushed(false)) return false;
  const CPoint2i from = pSource ? pSource->m_ptPosition : pt;
  CVector2d dir(static_cast<double>(m_ptPosition.m_nX) - from.m_nX,
                static_cast<double>(m_ptPosition.m_nY) - from.m_nY);
  if (Random(1, 100, __LINE__) > 49) {
    (void)StepAside(5, static_cast<int>(dir.ToOrientation(8).GetHeading()));
  } else {
    dir.SetLength(dDistance);
    // The distance counts from the given point, not from the unit: 35 from (100, 100) towards +x
    // gives (135, 100).
    m_Action.SetTargetPoint(CPoint2i(CVector2d(pt) + dir), __LINE__, __FILE__);
    if (m_bAlive) (void)ChangeBehaviourDirect(6);
  }
  // Set last, because StepAside refuses while the cooldown runs; it holds even when that step
  // failed, and also after the other branch.
  m_nStepCooldown = 8;
  m_bInPlace = false;
  return true;
}

CUnit* CUnit::FindEnemyNear(const CPoint2i& pt, int nHalfSize, bool bLineTest, bool bIgnoreSector,
                            const COrientation& sector, int nSectorSteps, int nSectorDistance) {
  if (!m_pBattlefield || nHalfSize <= 0) return nullptr;
  CUnitList enemies;
  m_pBattlefield->GetEnemyUnitsInRect(CRect2i(pt.m_nX - nHalfSize, pt.m_nY - nHalfSize,
                                              pt.m_nX + nHalfSize, pt.m_nY + nHalfSize),
                                      &enemies, m_pArmy);
  const int nLayer = GetLayer();
  // Starting at the half size with a strict comparison leaves out an enemy exactly that far away
  // and gives ties to the earlier unit in the list.
  double dBest = nHalfSize;
  CUnit* pBest = nullptr;
  for (CUnit* u : enemies.m_lstUnits) {
    if (!u || !u->m_bOnField || u->m_nStrength <= 0 || !HasLineOfSightTo(u)) continue;
    // Only missile units may choose an enemy more than 100 higher or lower.
    if (!IsRangedType() &&
        std::abs(static_cast<int>(u->m_dAltitude) - static_cast<int>(m_dAltitude)) > 100)
      continue;
    const double d = MeleeDistance(pt, u->m_ptPosition);
    if (!bIgnoreSector) {
      const COrientation rel = COrientation(m_ptPosition, u->m_ptPosition) - m_Action.m_Orientation;
      if (rel.GetStepDifference16(sector) <= nSectorSteps && !(d < nSectorDistance)) continue;
    }
    if (u->m_lstAttackers.GetCount(false, false, -1) >= u->GetMaxAttackers()) continue;
    // The rectangle's corners lie beyond the radius: with a half size of 60, an enemy 50 off on
    // both axes is about 71 away and is dropped.
    if (d > nHalfSize) continue;
    if (bLineTest && m_pBattlefield->IsLineBlocked(pt, u->m_ptPosition, nLayer, 1)) continue;
    if (d < dBest) {
      dBest = d;
      pBest = u;
    }
  }
  return pBest;
}

void CUnit::ApproachBeside(CUnit* pTarget) {
  // A free point beside the target, looked for farther out twice; with none the unit runs on the
  // spot, its run frames staggered on every other frame.
  CPoint2i p = pTarget->FindEscapePoint(m_nReach, m_ptPosition, m_nReach);
  // Getting the target's own position back means that no free point was found.
  for (int i = 0; i < 2 && p == pTarget->m_ptPosition; ++i)
    p = pTarget->FindEscapePoint(2 * m_nReach, m_ptPosition, 2 * m_nReach);
  int nFirst = m_aAnimRanges[UNIT_ANIM_RUN * 2];
  const int nLast = m_aAnimRanges[UNIT_ANIM_RUN * 2 + 1];
  if (p == pTarget->m_ptPosition) {
    // Needs at least three frames in rising order: 10 to 13 becomes 11 to 13 on even frames, while
    // 10 to 11 stays as it is.
    if (g_nBattleFrameCounter % 2 == 0 && nLast - nFirst > 1) ++nFirst;
    MoveTo(static_cast<uint8_t>(nFirst), static_cast<uint8_t>(nLast), 1, m_ptPosition, 0);
    return;
  }
  MoveTo(static_cast<uint8_t>(nFirst), static_cast<uint8_t>(nLast), 1, p, 0);
}
