// Moving divisions toward points a plan has chosen, deciding on the way what to do about enemy
// divisions near the point (stop short, attack, back off or march on), and handing a list of
// divisions out to the nearest enemies of the three strips.
#include <functional>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"

namespace {

// Attack goes out as an attack order and ends MovesRun; the other four only pick the point and
// facing for the one OrderDivision call at its end.
enum class EMoveOutcome { Near, Approach, Attack, BackOff, March };

struct SMoveCall {
  CDivision* pDivision;
  CPoint2i ptTarget;
  int nNear;
  COrientation heading;  // relative to the army facing
  int nType;
  bool bFormationForType;
};

// The target kept 50 inside the battlefield bounds.
CPoint2i MovesClampedTarget(const CArmy& army, const CPoint2i& pt) {
  const CRect2i bounds = army.m_pBattlefield ? army.m_pBattlefield->GetBoundsRect() : CRect2i();
  return bounds.ClampPointWithMargin(pt, 50);
}

}  // namespace

// The skeleton the three movers share. pAccepts: the member's test of an enemy at E at distance
// d from the target; pChoose: the outcome for the chosen enemy's distance b.
static void MovesRun(CArmy& army, SMoveCall call,
                     const std::function<bool(const CPoint2i& E, int d)>& accepts,
                     const std::function<EMoveOutcome(int b)>& choose) {
  // The movers may be called on any tick, but nothing is ordered unless the tick count is a
  // multiple of 4; a null division is ignored too.
  if (army.m_nAITickCount % 4 != 0 || !call.pDivision) return;
  const CPoint2i T = MovesClampedTarget(army, call.ptTarget);

  CDivList enemies;
  army.GetEnemyDivisions(&enemies, true, true, true);
  CDivision* pEnemy = nullptr;
  // Also the limit of the search: an enemy 10000 or more from the target is not chosen, and of two
  // at the same distance the first in the list wins.
  int best = 10000;
  for (CDivision* e : enemies.m_lstDivisions) {
    if (e->m_bWithdrawn) continue;
    const int d = GetPointDistance(e->GetPosition(), T);
    if (accepts(e->GetPosition(), d) && d < best) {
      best = d;
      pEnemy = e;
    }
  }

  const CPoint2i P = call.pDivision->GetPosition();
  CPoint2i F;
  COrientation facing;
  const EMoveOutcome outcome = pEnemy ? choose(best) : EMoveOutcome::March;
  if (pEnemy) facing = COrientation(T, pEnemy->GetPosition()) - army.m_Facing;
  const CPoint2i E = pEnemy ? pEnemy->GetPosition() : CPoint2i(0, 0);
  switch (outcome) {
    case EMoveOutcome::Near: {
      // Stop at the target, or short of it on the side away from the enemy when the enemy
      // stands farther from the target than the division does.
      const int G = GetPointDistance(P, T);
      // With the enemy 800 and the division 500 from the target, F lies 300 past the target on the
      // side away from the enemy.
      F = best < G ? T : T + CPoint2i::MakeScaledDirection(T - E, best - G);
      break;
    }
    case EMoveOutcome::Approach:
      // With nNear 1000 and the enemy 1400 from the target, the division stops on the line between
      // them, 400 short of the enemy.
      F = T + CPoint2i::MakeScaledDirection(E - T, call.nNear);
      break;
    case EMoveOutcome::Attack:
      army.OrderDivisionToAttack(call.pDivision, pEnemy, call.nType);
      return;
    case EMoveOutcome::BackOff:
      F = P + CPoint2i::MakeScaledDirection(P - E, 300);
      break;
    case EMoveOutcome::March: {
      CPoint2i ahead;
      // The heading is relative, so the army facing is added to get the map direction; facing
      // takes the plain heading again because the order below is given a direction relative to the
      // army.
      ahead.SetFromPolar(call.heading + army.m_Facing, call.nNear, true);
      F = T + ahead;
      facing = call.heading;
      break;
    }
  }
  army.OrderDivision(call.pDivision, call.nType, F, DIV_FLAG_HOLD,
                     facing.GetDirectionIndex(8, true), call.bFormationForType, 50, 0, -1, -1);
}

// Gives no attack order, whatever the distance. With nNearDistance 1000, an accepted enemy 700
// from the target gives Near, one at 1200 gives Approach, and one at 1600 gives March, which
// disregards him.
void CArmy::AdvanceDivisionToPoint(CDivision* pDivision, int nSideMode, const CPoint2i& ptTarget,
                                   int nNearDistance, int nFacingIndex4, int nType,
                                   bool bFormationForType) {
  const SMoveCall call{pDivision, ptTarget,         nNearDistance, COrientation(4, nFacingIndex4),
                       nType,     bFormationForType};
  const CPoint2i t = MovesClampedTarget(*this, ptTarget);
  MovesRun(
      *this, call,
      [&](const CPoint2i& E, int d) {
        if (d < nNearDistance) return true;
        if (nSideMode == 0) return E.m_nY > t.m_nY;
        if (nSideMode == 1) return E.m_nX < t.m_nX || E.m_nY < t.m_nY;
        return E.m_nY < t.m_nY;
      },
      [&](int b) {
        if (b < nNearDistance) return EMoveOutcome::Near;
        if (b < 1500) return EMoveOutcome::Approach;
        return EMoveOutcome::March;
      });
}

// FinishPlanStep passes near 600, attack 800 and search 1200: an enemy in the chosen sector gives
// Near at 500 from the target, Attack at 700 and Approach at 1000. From 1200 on he is not
// accepted, and the division marches.
void CArmy::MoveDivisionEngagingEnemy(CDivision* pDivision, int nSectorMode,
                                      const CPoint2i& ptTarget, int nNearDistance,
                                      int nAttackDistance, int nSearchDistance, int nHeading,
                                      int nType, bool bFormationForType) {
  const SMoveCall call{pDivision, ptTarget,         nNearDistance, COrientation(360, nHeading),
                       nType,     bFormationForType};
  const CPoint2i t = MovesClampedTarget(*this, ptTarget);
  MovesRun(
      *this, call,
      [&](const CPoint2i& E, int d) {
        if (d >= nSearchDistance) return false;
        // Clockwise sixteenth-steps from the enemy's relative bearing to the heading.
        const COrientation R = COrientation(t, E) - m_Facing;
        // One step is 22.5 degrees. An enemy at bearing 4 with a heading of 0 needs 12 steps to
        // come round, which mode 0 accepts; mode 3 takes bearings at most one step from the
        // heading, hence the wrap from 15 to 0.
        const int J = R.GetClockwiseSteps16(call.heading);
        switch (nSectorMode) {
          case 0:
            return J >= 10 && J <= 13;
          case 1:
            return J >= 7 && J <= 9;
          case 2:
            return J >= 4 && J <= 7;
          case 3:
            return J == 15 || J == 0 || J == 1;
          case 4:
            return true;
          default:
            return false;
        }
      },
      [&](int b) {
        if (b < nNearDistance) return EMoveOutcome::Near;
        if (b < nAttackDistance) return EMoveOutcome::Attack;
        return EMoveOutcome::Approach;
      });
}

// The three distances come in the opposite order to MoveDivisionEngagingEnemy: search, attack,
// near. All are int, so swapped arguments still compile. An accepted enemy between the attack and
// search distances makes the division back off instead of approach: with search 1000, attack 600
// and near 300, an enemy at 800 gives BackOff.
void CArmy::AdvanceDivisionAttacking(CDivision* pDivision, int nSideMode, const CPoint2i& ptTarget,
                                     int nSearchDistance, int nAttackDistance, int nNearDistance,
                                     int nFacingIndex8, int nType, bool bFormationForType) {
  const SMoveCall call{pDivision, ptTarget,         nNearDistance, COrientation(8, nFacingIndex8),
                       nType,     bFormationForType};
  const CPoint2i t = MovesClampedTarget(*this, ptTarget);
  const bool N = m_Facing.IsSameDirection16(COrientation(16, 0));
  const bool W = m_Facing.IsSameDirection16(COrientation(16, 12));
  const bool Ea = m_Facing.IsSameDirection16(COrientation(16, 4));
  MovesRun(
      *this, call,
      [&](const CPoint2i& E, int d) {
        if (d >= nSearchDistance) return false;
        if (nSideMode == 1 && N ? E.m_nX < t.m_nX : E.m_nX > t.m_nX) return true;
        if (nSideMode == 3 && W ? E.m_nX > t.m_nX : E.m_nX < t.m_nX) return true;
        if (W) return nSideMode == 0 ? E.m_nY > t.m_nY : E.m_nY < t.m_nY;
        if (Ea) return nSideMode == 0 ? E.m_nY < t.m_nY : E.m_nY > t.m_nY;
        return false;
      },
      [&](int b) {
        if (b < nNearDistance) return EMoveOutcome::Near;
        if (b < nAttackDistance) return EMoveOutcome::Attack;
        return EMoveOutcome::BackOff;
      });
}

namespace {

// The picks of the target assignment by stance: R right wing, L left wing, C centre.
const char* MovesPicksForStance(uint32_t dwStance) {
  // One letter is one pick, taken from left to right, so the front of the string matters most when
  // divisions are few: under ARMY_STANCE_DEFEND three divisions go one each to centre, right and
  // left.
  switch (dwStance) {
    case ARMY_STANCE_ATTACK_CENTRE:
      return "RLRLRLCRLRLRLC";
    case ARMY_STANCE_ATTACK_LEFT:
      return "CRLCRCRCRCLR";
    case ARMY_STANCE_ATTACK_RIGHT:
      return "CLRCLCLCRCRL";
    case ARMY_STANCE_PRESS_LEFT:
      return "CRCCRLCRLCRLL";
    case ARMY_STANCE_PRESS_RIGHT:
      return "CLCCLRCLRCLRR";
    case ARMY_STANCE_DEFEND:
    case ARMY_STANCE_RESERVED_2048:
      return "CRLCRLCRLCRLCRL";
    default:
      return "";
  }
}

}  // namespace

// All four output lists must be given or nothing is done. They are added to and not cleared, so a
// caller who wants this assignment alone passes them empty.
void CArmy::AssignDivisionsToTargets(CDivList* pCandidates, CDivList* pLeft, CDivList* pCentre,
                                     CDivList* pRight, CDivList* pRest, const CRect2i& rcArea) {
  if (!pLeft || !pCentre || !pRight || !pRest) return;
  CDivList work;
  if (pCandidates) work.AppendList(*pCandidates);
  CDivision* C = FindNearestEnemyInCentre(false, true, rcArea);
  CDivision* L = FindNearestEnemyInLeftWing(false, true, rcArea);
  CDivision* R = FindNearestEnemyInRightWing(false, true, rcArea);
  for (const char* p = MovesPicksForStance(m_dwStance); *p; ++p) {
    CDivision* target = *p == 'C' ? C : *p == 'L' ? L : R;
    CDivList* group = *p == 'C' ? pCentre : *p == 'L' ? pLeft : pRight;
    // A strip without an enemy uses up its picks without taking a division, which stays available
    // for the later letters.
    if (!target) continue;
    CDivision* d = work.FindNearestTo(target, target->GetOrientation(), true, true, 10000, -1, 360);
    if (!d) continue;
    group->AddTail(d);
    work.Remove(d);
  }
  pRest->AppendList(work);

  // Front first along the army facing.
  for (CDivList* list : {pLeft, pCentre, pRight, pRest}) {
    // A facing that matches none of the four directions leaves the lists in the order they were
    // filled.
    if (m_Facing.IsSameDirection16(COrientation(16, 4)))
      list->SortByX(false);
    else if (m_Facing.IsSameDirection16(COrientation(16, 12)))
      list->SortByX(true);
    else if (m_Facing.IsSameDirection16(COrientation(16, 8)))
      list->SortByY(false);
    else if (m_Facing.IsSameDirection16(COrientation(16, 0)))
      list->SortByY(true);
  }
}
