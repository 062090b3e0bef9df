// The Irda plan of AI-plan id 3: the divisions 1-6 and 8-10 fall by number into an assault group
// and up to two of the three flank groups (middle 1, 4, 8; rear 2, 5, 9; front 3, 6, 10). The
// assault group goes for the enemy division the stance picks, stopping short at a waypoint where
// it would cross in front of the target's flank; the flank groups take the slots of their
// numbers and engage what comes near.
#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Battlefield.h"
#include "plans/IrdaPlanSupport.h"

namespace {

// A stand-ground order at the point, scattered by up to 50.
void Irda3StandAt(CArmy& army, CDivision* d, const CPoint2i& pt) {
  army.OrderDivision(d, ORDER_STAND_GROUND, pt, irda_plan::kHold, -2, false, 100, 50, -1, -1);
}

// One row of a flank group's slot moves.
struct SIrda3Move {
  int nSlot;
  int nSector;
  int nNear;
  int nAttack;
  int nHeading;
  int32_t nType;
};

enum class EIrda3Group { Front, Rear, Middle };

constexpr SIrda3Move kIrda3Moves[3][3] = {
    // front group
    {{3, 3, 100, 120, 1, ORDER_STAND_GROUND},
     {6, 2, 100, 120, 2, ORDER_STAND_GROUND},
     {10, 1, 200, 300, 0, ORDER_STAND_GROUND}},
    // rear group
    {{2, 3, 100, 120, 7, ORDER_STAND_GROUND},
     {5, 2, 100, 120, 6, ORDER_STAND_GROUND},
     {9, 1, 200, 300, 0, ORDER_STAND_GROUND}},
    // middle group
    {{1, 3, 100, 120, 0, ORDER_STAND_GROUND},
     {4, 2, 100, 120, 0, ORDER_STAND_GROUND},
     {8, 1, 200, 300, 0, ORDER_ATTACK}},
};

// The k-th (0-based) move of the group; the first one is laid out by its own offset value.
void Irda3SlotMove(CArmy& army, CDivision* d, EIrda3Group group, int k, int nFirstOffset) {
  const SIrda3Move& m = kIrda3Moves[static_cast<int>(group)][k];
  const int v = k == 0 ? nFirstOffset : -100;
  army.MoveDivisionEngagingEnemy(d, m.nSector, irda_plan::SlotPoint(army, m.nSlot, v, v), m.nNear,
                                 m.nAttack, 400, m.nHeading, m.nType, false);
}

void Irda3SlotMoves(CArmy& army, const CDivList& list, EIrda3Group group, int nFirstOffset) {
  int k = 0;
  for (CDivision* d : list.m_lstDivisions) {
    if (k == 3) break;
    Irda3SlotMove(army, d, group, k++, nFirstOffset);
  }
}

// The middle group: the first division always takes its slot; once the assault has begun the
// second and third go for the target instead, charging when the rule allows it.
void Irda3MiddleMoves(CArmy& army, const CDivList& list, bool bAttackBegun, CDivision* pTarget,
                      bool bChargeByFitness) {
  int k = 0;
  for (CDivision* d : list.m_lstDivisions) {
    if (k == 3) break;
    if (k > 0 && bAttackBegun) {
      const bool bCharge = bChargeByFitness
                               ? d->IsFitForAttack()
                               : (d->m_nDivType == 0 || d->m_nDivType == 1 || d->m_nDivType == 2);
      army.OrderDivisionToAttack(d, pTarget, bCharge ? ORDER_CHARGE : ORDER_ATTACK);
    } else {
      Irda3SlotMove(army, d, EIrda3Group::Middle, k, -100);
    }
    ++k;
  }
}

// A division of the assault group on the far side of the target's flank (by the facing index)
// first stands at a waypoint level with the target; c is the stance's centre line.
bool Irda3WingWaypoint(int k, bool bRearForm, int c, const CPoint2i& p, const CPoint2i& t,
                       CPoint2i& out) {
  const int x = p.m_nX, y = p.m_nY, tx = t.m_nX, ty = t.m_nY;
  if (bRearForm) {
    switch (k) {
      case 0:
        out = CPoint2i(c + 1000, ty);
        return x > c && y > ty + 250;
      case 1:
        out = CPoint2i(tx, c - 1000);
        return y > c && x < tx - 250;
      case 2:
        out = CPoint2i(c - 1000, ty);
        return x < c && y < ty - 250;
      default:
        out = CPoint2i(tx, c + 1000);
        return y < c && x > tx + 250;
    }
  }
  switch (k) {
    case 0:
      out = CPoint2i(c - 1000, ty);
      return x < c && y > ty + 250;
    case 1:
      out = CPoint2i(tx, c + 1000);
      return y < c && x < tx - 250;
    case 2:
      out = CPoint2i(c + 1000, ty);
      return x > c && y < ty - 250;
    default:
      out = CPoint2i(tx, c - 1000);
      return y > c && x > tx + 250;
  }
}

}  // namespace

void CArmy::ExecuteIrdaPlanType3() {
  if (!m_pArmyFormation || !m_pBattlefield) return;
  const CRect2i bounds = m_pBattlefield->GetBoundsRect();
  CDivision* pMiddleTarget = FindNearestEnemyInCentre(false, true, bounds);
  CDivision* pRearTarget = FindStrongestEnemyInLeftWing(false, false);
  CDivision* pFrontTarget = FindStrongestEnemyInRightWing(false, false);

  CDivision* pTarget = nullptr;
  CDivList assault, middle, rear, front, free;
  switch (m_dwStance) {
    case ARMY_STANCE_ATTACK_CENTRE:
      pTarget = pMiddleTarget;
      irda_plan::InsertNumbersByX(*this, assault, {1, 4, 8});
      irda_plan::InsertNumbersByX(*this, rear, {2, 5, 9});
      irda_plan::InsertNumbersByX(*this, front, {3, 6, 10});
      break;
    case ARMY_STANCE_ATTACK_LEFT:
      pTarget = pRearTarget;
      irda_plan::InsertNumbersByX(*this, assault, {2, 5, 9});
      irda_plan::InsertNumbersByX(*this, middle, {1, 4, 8});
      irda_plan::InsertNumbersByX(*this, front, {3, 6, 10});
      break;
    case ARMY_STANCE_ATTACK_RIGHT:
      pTarget = pFrontTarget;
      irda_plan::InsertNumbersByX(*this, assault, {3, 6, 10});
      irda_plan::InsertNumbersByX(*this, middle, {1, 4, 8});
      irda_plan::InsertNumbersByX(*this, rear, {2, 5, 9});
      break;
    case ARMY_STANCE_PRESS_LEFT:
      pTarget = pRearTarget;
      irda_plan::InsertNumbersByX(*this, assault, {2, 5, 9, 8});
      irda_plan::InsertNumbersByX(*this, middle, {1, 4});
      irda_plan::InsertNumbersByX(*this, front, {3, 6, 10});
      break;
    case ARMY_STANCE_PRESS_RIGHT:
      pTarget = pFrontTarget;
      irda_plan::InsertNumbersByX(*this, assault, {3, 6, 10, 8});
      irda_plan::InsertNumbersByX(*this, middle, {1, 4});
      irda_plan::InsertNumbersByX(*this, rear, {2, 5, 9});
      break;
    case ARMY_STANCE_DEFEND:
      pTarget = FindStrongestEnemyDivisionInRect(m_aZoneRects[irda_plan::kZoneOwnHalf], false, true);
      // The divisions on the field that no other step directs are shared out among the groups.
      irda_plan::CollectFreeDivisions(*this, free, assault);
      AssignDivisionsToTargets(&free, &rear, &middle, &front, &assault, bounds);
      break;
    case ARMY_STANCE_MOP_UP:
      ExecuteStance4096();
      break;
    default:
      break;
  }

  // An assault group of fewer than two takes two divisions out of the flank groups.
  irda_plan::STopUp top[2];
  switch (m_dwStance) {
    case ARMY_STANCE_ATTACK_CENTRE:
      top[0] = {5, &rear};
      top[1] = {6, &front};
      break;
    case ARMY_STANCE_ATTACK_LEFT:
      top[0] = {8, &middle};
      top[1] = {6, &front};
      break;
    case ARMY_STANCE_ATTACK_RIGHT:
      top[0] = {8, &middle};
      top[1] = {5, &rear};
      break;
    case ARMY_STANCE_PRESS_LEFT:
      top[0] = {4, &middle};
      top[1] = {6, &front};
      break;
    case ARMY_STANCE_PRESS_RIGHT:
      top[0] = {4, &middle};
      top[1] = {5, &rear};
      break;
    default:
      break;
  }
  irda_plan::TopUpAssault(*this, assault, top);

  if (assault.IsEmpty() || !pTarget) return;
  irda_plan::SortFrontFirst(*this, assault);
  bool bAttackBegun = false;
  const CPoint2i T = pTarget->GetPosition();
  const int k = irda_plan::FacingIndex(*this);

  // The assault group under the wing rule: a waypoint when the division stands beyond the
  // target's flank, else at the target.
  auto wing = [&](bool bRearForm, int c) {
    for (CDivision* d : assault.m_lstDivisions) {
      CPoint2i waypoint;
      if (Irda3WingWaypoint(k, bRearForm, c, d->GetPosition(), T, waypoint)) {
        Irda3StandAt(*this, d, waypoint);
      } else {
        OrderDivisionToAttack(d, pTarget, d->IsFitForAttack() ? ORDER_CHARGE : ORDER_ATTACK);
        bAttackBegun = true;
      }
    }
  };

  switch (m_dwStance) {
    case ARMY_STANCE_ATTACK_CENTRE: {
      // The k-th division takes the division formation of slot 1, 4 and then 8.
      int k = 0;
      for (CDivision* d : assault.m_lstDivisions) {
        const int slot = k == 0 ? 1 : k == 1 ? 4 : 8;
        const int32_t slotFormation = m_pArmyFormation->m_aSlotDivFormationID[slot];
        if (d->GetFormationID() != slotFormation) SetDivisionFormation(d, slotFormation);
        ++k;
        const int dist = GetPointDistance(d->GetPosition(), T);
        if (dist >= 500)
          Irda3StandAt(*this, d, T);
        else
          irda_plan::AttackByFitness(*this, d, pTarget, T, 200);
      }
      Irda3SlotMoves(*this, front, EIrda3Group::Front, -150);
      Irda3SlotMoves(*this, rear, EIrda3Group::Rear, -150);
      break;
    }
    case ARMY_STANCE_ATTACK_LEFT:
      wing(true, 5000);
      Irda3SlotMoves(*this, front, EIrda3Group::Front, -100);
      Irda3MiddleMoves(*this, middle, bAttackBegun, pTarget, false);
      break;
    case ARMY_STANCE_ATTACK_RIGHT:
      wing(false, 5000);
      Irda3SlotMoves(*this, rear, EIrda3Group::Rear, -100);
      Irda3MiddleMoves(*this, middle, bAttackBegun, pTarget, false);
      break;
    case ARMY_STANCE_PRESS_LEFT:
      wing(true, 6000);
      Irda3SlotMoves(*this, front, EIrda3Group::Front, -150);
      Irda3MiddleMoves(*this, middle, bAttackBegun, pTarget, true);
      break;
    case ARMY_STANCE_PRESS_RIGHT:
      wing(false, 4000);
      Irda3SlotMoves(*this, rear, EIrda3Group::Rear, -150);
      Irda3MiddleMoves(*this, middle, bAttackBegun, pTarget, true);
      break;
    case ARMY_STANCE_DEFEND:
      for (CDivision* d : assault.m_lstDivisions) {
        const int dist = GetPointDistance(d->GetPosition(), T);
        if (dist > 500) {
          Irda3StandAt(*this, d, T);
        } else {
          irda_plan::AttackByFitness(*this, d, pTarget, T, 200);
          bAttackBegun = true;
        }
      }
      Irda3SlotMoves(*this, front, EIrda3Group::Front, -150);
      Irda3SlotMoves(*this, rear, EIrda3Group::Rear, -150);
      Irda3MiddleMoves(*this, middle, bAttackBegun, pTarget, true);
      break;
    default:
      break;
  }
}
