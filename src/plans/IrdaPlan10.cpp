// The Irda plan of AI-plan id 10: an assault group chosen by division number goes for the enemy
// division the stance picks. Five formation slots in turn take the assault division nearest to
// them, which attacks when close and otherwise stands at an approach point laid out around the
// target; the front and rear groups hold slot points and engage what they meet there.
#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Battlefield.h"
#include "plans/IrdaPlanSupport.h"

namespace {

// The target point moved by s across and f against the army facing.
CPoint2i IrdaApproachPoint(int nFacingIndex, const CPoint2i& T, int s, int f) {
  switch (nFacingIndex) {
    case 0:
      return CPoint2i(T.m_nX + s, T.m_nY + f);
    case 1:
      return CPoint2i(T.m_nX - f, T.m_nY + s);
    case 2:
      return CPoint2i(T.m_nX - s, T.m_nY - f);
    default:
      return CPoint2i(T.m_nX + f, T.m_nY - s);
  }
}

// A stand-ground order at the point, scattered by up to 50.
void IrdaStandAt(CArmy& army, CDivision* d, const CPoint2i& pt) {
  army.OrderDivision(d, ORDER_STAND_GROUND, pt, irda_plan::kHold, -2, false, 100, 50, -1, -1);
}

// One cell of a zone group's slot table: slot, (sideways, forward) offset, sector mode and order
// type.
struct SIrda10Slot {
  int nSlot;
  int nSideways;
  int nForward;
  int nSector;
  int32_t nType;
};

void IrdaMoveToSlot(CArmy& army, CDivision* d, const SIrda10Slot& s) {
  army.MoveDivisionEngagingEnemy(d, s.nSector,
                                 irda_plan::SlotPoint(army, s.nSlot, s.nSideways, s.nForward), 800,
                                 1200, 1600, 0, s.nType, false);
}

// The first divisions of the group, one cell each; the others get nothing.
void IrdaMoveGroupToSlots(CArmy& army, const CDivList& group, std::initializer_list<SIrda10Slot> table) {
  auto cell = table.begin();
  for (CDivision* d : group.m_lstDivisions) {
    if (cell == table.end()) break;
    IrdaMoveToSlot(army, d, *cell++);
  }
}

}  // namespace

void CArmy::ExecuteIrdaPlanType10() {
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
      irda_plan::InsertNumbersByX(*this, assault, {1, 4, 8, 2, 3});
      irda_plan::InsertNumbersByX(*this, rear, {5, 9});
      irda_plan::InsertNumbersByX(*this, front, {6, 10});
      break;
    case ARMY_STANCE_ATTACK_LEFT:
      pTarget = pRearTarget;
      irda_plan::InsertNumbersByX(*this, assault, {2, 5, 9, 1, 3});
      irda_plan::InsertNumbersByX(*this, middle, {4, 8});
      irda_plan::InsertNumbersByX(*this, front, {6, 10});
      break;
    case ARMY_STANCE_ATTACK_RIGHT:
      pTarget = pFrontTarget;
      irda_plan::InsertNumbersByX(*this, assault, {3, 6, 10});
      irda_plan::InsertNumbersByX(*this, middle, {1, 4, 8});
      irda_plan::InsertNumbersByX(*this, rear, {2, 5, 9});
      break;
    case ARMY_STANCE_PRESS_LEFT:
    case ARMY_STANCE_PRESS_RIGHT:
      if (m_dwStance == ARMY_STANCE_PRESS_LEFT)
        pTarget = pRearTarget ? pRearTarget : pFrontTarget ? pFrontTarget : pMiddleTarget;
      else
        pTarget = pFrontTarget ? pFrontTarget : pMiddleTarget;
      irda_plan::InsertNumbersByX(*this, assault, {1, 4, 8, 2, 3});
      irda_plan::InsertNumbersByX(*this, rear, {5, 9});
      irda_plan::InsertNumbersByX(*this, front, {6, 10});
      break;
    case ARMY_STANCE_DEFEND:
      pTarget = FindStrongestEnemyDivisionInRect(m_aZoneRects[irda_plan::kZoneOwnHalf], false, true);
      // The divisions on the field that no other step directs are shared out among the groups.
      irda_plan::CollectFreeDivisions(*this, free, assault);
      AssignDivisionsToTargets(&free, &rear, &middle, &front, &assault,
                               m_pBattlefield->GetBoundsRect());
      break;
    case ARMY_STANCE_MOP_UP:
      ExecuteStance4096();
      break;
    default:
      break;
  }

  // A group of fewer than two takes two more divisions out of the other groups.
  irda_plan::STopUp moves[2];
  switch (m_dwStance) {
    case ARMY_STANCE_ATTACK_CENTRE:
    case ARMY_STANCE_PRESS_LEFT:
      moves[0] = {5, &rear};
      moves[1] = {6, &front};
      break;
    case ARMY_STANCE_ATTACK_LEFT:
      moves[0] = {8, &middle};
      moves[1] = {6, &front};
      break;
    case ARMY_STANCE_ATTACK_RIGHT:
      moves[0] = {8, &middle};
      moves[1] = {5, &rear};
      break;
    case ARMY_STANCE_PRESS_RIGHT:
      moves[0] = {6, &front};
      moves[1] = {5, &rear};
      break;
    default:
      break;
  }
  irda_plan::TopUpAssault(*this, assault, moves);

  if (assault.IsEmpty() || !pTarget) return;
  irda_plan::SortFrontFirst(*this, assault);
  bool bAttackBegun = false;
  const CPoint2i T = pTarget->GetPosition();
  const int k = irda_plan::FacingIndex(*this);

  switch (m_dwStance) {
    case ARMY_STANCE_ATTACK_CENTRE:
    case ARMY_STANCE_ATTACK_LEFT:
    case ARMY_STANCE_ATTACK_RIGHT:
    case ARMY_STANCE_PRESS_LEFT:
    case ARMY_STANCE_PRESS_RIGHT: {
      const bool bWide = m_dwStance == ARMY_STANCE_PRESS_RIGHT;
      const struct {
        int nSlot, s, f;
      } assaultSlots[5] = {{1, 0, 0},
                           {3, bWide ? 400 : 250, 350},
                           {2, bWide ? -150 : -250, 350},
                           {4, -150, 200},
                           {8, 150, 200}};
      for (const auto& a : assaultSlots) {
        const CPoint2i approach = IrdaApproachPoint(k, T, a.s, a.f);
        CDivision* d = assault.FindNearest(irda_plan::SlotPoint(*this, a.nSlot), COrientation(),
                                           true, true, 10000, -1, 360);
        if (!d) continue;
        const int32_t slotFormation = m_pArmyFormation->m_aSlotDivFormationID[a.nSlot];
        if (d->GetFormationID() != slotFormation) SetDivisionFormation(d, slotFormation);
        if (GetPointDistance(d->GetPosition(), T) < 1000)
          irda_plan::AttackByFitness(*this, d, pTarget, T, 300);
        else
          IrdaStandAt(*this, d, approach);
        assault.Remove(d);
      }
      // The front-most division left joins the last slot's approach.
      if (CDivision* d = assault.GetFirst(true)) {
        if (GetPointDistance(d->GetPosition(), T) < 450)
          irda_plan::AttackByFitness(*this, d, pTarget, T, 200);
        else
          IrdaStandAt(*this, d, IrdaApproachPoint(k, T, 150, 200));
      }
      IrdaMoveGroupToSlots(*this, front,
                           {{6, 0, 0, 3, ORDER_STAND_GROUND}, {10, 0, 0, 1, ORDER_DEFENSE}});
      IrdaMoveGroupToSlots(*this, rear,
                           {{2, -150, -150, 3, ORDER_STAND_GROUND},
                            {5, -100, -100, 1, ORDER_STAND_GROUND}});
      break;
    }
    case ARMY_STANCE_DEFEND: {
      for (CDivision* d : assault.m_lstDivisions) {
        if (GetPointDistance(T, d->GetPosition()) <= 500) {
          irda_plan::AttackByFitness(*this, d, pTarget, T, 200);
          bAttackBegun = true;
        } else {
          IrdaStandAt(*this, d, T);
        }
      }
      IrdaMoveGroupToSlots(*this, front,
                           {{3, 100, -150, 3, ORDER_STAND_GROUND},
                            {6, 0, 0, 1, ORDER_DEFENSE},
                            {10, 100, 100, 1, ORDER_ATTACK}});
      IrdaMoveGroupToSlots(*this, rear,
                           {{2, -100, -150, 3, ORDER_STAND_GROUND},
                            {5, 0, 0, 1, ORDER_DEFENSE},
                            {9, -100, 100, 1, ORDER_ATTACK}});
      // Once the assault has begun, the middle group's second and third divisions join it.
      int index = 0;
      for (CDivision* d : middle.m_lstDivisions) {
        if (index == 0)
          IrdaMoveToSlot(*this, d, {1, 0, -300, 3, ORDER_STAND_GROUND});
        else if (bAttackBegun)
          OrderDivisionToAttack(d, pTarget, d->IsFitForAttack() ? ORDER_CHARGE : ORDER_ATTACK);
        else if (index == 1)
          IrdaMoveToSlot(*this, d, {4, 0, 200, 2, ORDER_DEFENSE});
        else
          IrdaMoveToSlot(*this, d, {8, 0, 200, 1, ORDER_DEFENSE});
        if (++index == 3) break;
      }
      break;
    }
    default:
      break;
  }
}
