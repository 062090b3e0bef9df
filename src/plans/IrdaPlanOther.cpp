// The Irda plan of the AI-plan ids without a plan of their own (also the fallback of the Ulvo
// and Pemra selector): an assault group picked by the stance goes for its target division, or
// charges toward the main target once it stands near the enemy's flag; the zone groups take
// fixed slots of the army formation and engage what they meet there.
#include <algorithm>
#include <span>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Battlefield.h"
#include "foundation/math/MathLib.h"
#include "plans/IrdaPlanSupport.h"

namespace {

// Slot, forward offset and order type of one place in a group's slot table; the last entry
// holds for every later division.
struct SIrdaOtherSlot {
  int nSlot;
  int nForward;
  int32_t nType;
};

using SIrdaOtherTable = std::initializer_list<SIrdaOtherSlot>;

// Division numbers each stance puts into the assault group, in this order.
constexpr int kIrdaOtherCentre[] = {8, 4, 3, 5, 1};
constexpr int kIrdaOtherLeft[] = {2, 5, 9};
constexpr int kIrdaOtherRight[] = {3, 6, 10};
constexpr int kIrdaOtherPressLeft[] = {2, 8, 9, 5, 4};
constexpr int kIrdaOtherPressRight[] = {3, 6, 10, 1, 4};

void IrdaOtherSendToSlots(CArmy& army, const CDivList& group, SIrdaOtherTable table) {
  size_t i = 0;
  for (CDivision* d : group.m_lstDivisions) {
    const SIrdaOtherSlot& s = *(table.begin() + std::min(i, table.size() - 1));
    army.MoveDivisionEngagingEnemy(d, 4, irda_plan::SlotPoint(army, s.nSlot, 0, s.nForward), 800,
                                   1200, 1600, 0, s.nType, false);
    ++i;
  }
}

}  // namespace

void CArmy::ExecuteIrdaPlanOther() { RunIrdaPlanOtherSteps(true, 1000); }

void CArmy::RunIrdaPlanOtherSteps(bool bSortAlongFacing, int nNearThreshold) {
  if (!m_pArmyFormation) return;
  CDivision* pMiddleTarget = FindStrongestEnemyInCentre(false, true);
  CDivision* pRearTarget = FindStrongestEnemyInLeftWing(false, true);
  CDivision* pFrontTarget = FindStrongestEnemyInRightWing(false, true);

  CDivision* pTarget = nullptr;
  CPoint2i ptGather = GetMainTargetPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
  CRect2i rcSearch = m_aZoneRects[irda_plan::kZoneWhole];
  std::span<const int> numbers;
  switch (m_dwStance) {
    case ARMY_STANCE_ATTACK_CENTRE:
      pTarget = pMiddleTarget;
      numbers = kIrdaOtherCentre;
      break;
    case ARMY_STANCE_ATTACK_LEFT:
      pTarget = pRearTarget;
      numbers = kIrdaOtherLeft;
      break;
    case ARMY_STANCE_ATTACK_RIGHT:
      pTarget = pFrontTarget;
      numbers = kIrdaOtherRight;
      break;
    case ARMY_STANCE_PRESS_LEFT:
      pTarget = pRearTarget;
      numbers = kIrdaOtherPressLeft;
      break;
    case ARMY_STANCE_PRESS_RIGHT:
      pTarget = pFrontTarget;
      numbers = kIrdaOtherPressRight;
      break;
    case ARMY_STANCE_DEFEND:
      rcSearch = m_aZoneRects[irda_plan::kZoneOwnHalf].GetUnion(
          m_aZoneRects[irda_plan::kZoneFrontLine]);
      pTarget = FindStrongestEnemyDivisionInRect(rcSearch, false, true);
      break;
    case ARMY_STANCE_MOP_UP:
      ExecuteStance4096();
      break;
    default:
      break;
  }
  CDivList assault;
  if (pTarget) ptGather = pTarget->GetPosition();
  for (int n : numbers)
    assault.InsertByDistance(m_listDivisions.FindByNumber(n, true, false), ptGather);

  CDivList free;
  irda_plan::CollectFreeDivisions(*this, free, assault);

  // A lone assault division gets the free division nearest the target beside it.
  if (assault.GetCount(false, 0.0) < 2 && pTarget) {
    const CPoint2i ptTarget = pTarget->GetPosition();
    CDivision* f = free.FindNearest(ptTarget, COrientation(), true, true, 10000, -1, 360);
    if (f) {
      assault.InsertByDistance(f, ptTarget);
      free.Remove(f);
    }
  }

  CDivList rear, middle, front;
  AssignDivisionsToTargets(&free, &rear, &middle, &front, &assault, rcSearch);

  if (!assault.IsEmpty()) {
    // The box of the assault group; the group leaves in ascending y.
    if (bSortAlongFacing)
      irda_plan::SortFrontFirst(*this, assault);
    else
      assault.SortByX(true);
    const int x1 = assault.GetFirst(false)->GetPosition().m_nX;
    const int x2 = assault.GetLast()->GetPosition().m_nX;
    assault.SortByY(true);
    const int y1 = assault.GetFirst(false)->GetPosition().m_nY;
    const int y2 = assault.GetLast()->GetPosition().m_nY;
    const CPoint2i centre = CRect2i(x1, y1, x2, y2).GetCentre();
    const CPoint2i flag = GetNearestEnemyFlagPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
    const bool bNear =
        RoundToInt(GetDistance(centre.m_nX, centre.m_nY, flag.m_nX, flag.m_nY)) < nNearThreshold;
    if (bNear) {
      for (CDivision* d : assault.m_lstDivisions)
        OrderDivision(d, ORDER_CHARGE, GetMainTargetPos(d->GetPosition()), irda_plan::kHold, -2,
                      false, 50, 50, -1, -1);
    } else {
      CDivision* pEnemy = pTarget ? pTarget : FindNearestEnemyDivisionInRect(rcSearch, false, false);
      if (pEnemy)
        while (CDivision* d = assault.GetFirst(true)) OrderDivisionToAttack(d, pEnemy, ORDER_ATTACK);
    }
  }

  switch (m_dwStance) {
    case ARMY_STANCE_ATTACK_CENTRE:
    case ARMY_STANCE_ATTACK_LEFT:
    case ARMY_STANCE_ATTACK_RIGHT:
    case ARMY_STANCE_PRESS_LEFT:
    case ARMY_STANCE_PRESS_RIGHT:
      IrdaOtherSendToSlots(*this, middle,
                           {{4, 0, ORDER_STAND_GROUND}, {1, 0, ORDER_DEFENSE}, {8, 0, ORDER_DEFENSE}});
      IrdaOtherSendToSlots(*this, front,
                           {{6, 0, ORDER_STAND_GROUND}, {10, 0, ORDER_DEFENSE}, {3, 0, ORDER_DEFENSE}});
      IrdaOtherSendToSlots(*this, rear,
                           {{2, 0, ORDER_STAND_GROUND}, {9, 0, ORDER_DEFENSE}, {5, 0, ORDER_DEFENSE}});
      break;
    case ARMY_STANCE_DEFEND:
      IrdaOtherSendToSlots(*this, assault,
                           {{8, -300, ORDER_ATTACK},
                            {6, -300, ORDER_ATTACK},
                            {4, -300, ORDER_ATTACK},
                            {8, -500, ORDER_ATTACK}});
      IrdaOtherSendToSlots(*this, front,
                           {{6, 0, ORDER_STAND_GROUND}, {10, 0, ORDER_DEFENSE}, {3, 0, ORDER_DEFENSE}});
      IrdaOtherSendToSlots(*this, rear,
                           {{9, 0, ORDER_STAND_GROUND}, {5, 0, ORDER_DEFENSE}, {2, 0, ORDER_DEFENSE}});
      IrdaOtherSendToSlots(*this, middle,
                           {{4, 0, ORDER_STAND_GROUND}, {1, 0, ORDER_DEFENSE}, {4, 0, ORDER_DEFENSE}});
      break;
    default:
      break;
  }
}
