// Two generic plans hand the whole army to a body of their own once the battle is joined: one
// puts an attack group on five roles around a chosen enemy division and keeps the flanks at their
// slots, the other pushes the main group at the enemy as one column and lets the outer divisions
// go for the nearest enemy of their own strip.
#include <initializer_list>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"

namespace {

// The named general slots, each looked up alive in the army's list and inserted by ascending x.
void OwnPlanInsert(const CArmy& army, CDivList& list, std::initializer_list<int> numbers) {
  // Numbers without a living division are skipped, so a group can come out short or empty, and the
  // plans check for that before they give orders.
  for (int n : numbers) {
    CDivision* d = army.m_listDivisions.FindByNumber(n, true, false);
    if (d) list.InsertByX(d);
  }
}

// One more member for the attack group, taken out of the group that held it.
void OwnPlanJoin(const CArmy& army, CDivList& attack, CDivList& from, int nNumber) {
  // The division is looked up in the army, not in the group it leaves, so the caller must name a
  // number the attack group does not hold yet. The joins below do: an attack on {3, 6, 10}, for
  // example, draws 8 and 5.
  CDivision* d = army.m_listDivisions.FindByNumber(nNumber, true, false);
  if (!d) return;
  attack.InsertByX(d);
  from.Remove(d);
}

CRect2i OwnPlanBounds(const CArmy& army) {
  // An army without a battlefield searches with a default-constructed rectangle.
  return army.m_pBattlefield ? army.m_pBattlefield->GetBoundsRect() : CRect2i();
}

}  // namespace

CPoint2i CArmy::GetSlotPoint(int nSlot) const {
  CPoint2i pt = m_ptStart + m_ptAdvanceOffset;
  // The slot offset is turned to the army's facing. Without a formation every slot falls on the
  // same advanced start point, and the nearest-division searches of the roles then all measure
  // from there.
  if (m_pArmyFormation) pt = pt + m_pArmyFormation->GetSlotPosition(nSlot, m_Facing, 1.0f);
  return pt;
}

void CArmy::GenericPlan988() {
  const CRect2i bounds = OwnPlanBounds(*this);
  CDivision* pCentreEnemy = FindNearestEnemyInCentre(false, true, bounds);
  CDivision* pLeftEnemy = FindStrongestEnemyInLeftWing(false, false);
  CDivision* pRightEnemy = FindStrongestEnemyInRightWing(false, false);

  CDivList attack, centre, left, right, candidates;
  CDivision* pTarget = nullptr;
  const uint32_t stance = m_dwStance;
  switch (stance) {
    case ARMY_STANCE_ATTACK_ALL:
      ReconsiderStance();
      // pending: CArmy::ExecuteStance2
      return;
    case ARMY_STANCE_MOP_UP:
      // pending: CArmy::ExecuteStance4096
      return;
    // These three stances share the same groups and differ only in the target, the reserves and
    // the spacing of the outer roles.
    case ARMY_STANCE_ATTACK_CENTRE:
    case ARMY_STANCE_PRESS_LEFT:
    case ARMY_STANCE_PRESS_RIGHT:
      // A missing wing enemy does not end the attack: pressing left tries left, right, then
      // centre, while pressing right tries right, then centre.
      if (stance == ARMY_STANCE_ATTACK_CENTRE)
        pTarget = pCentreEnemy;
      else if (stance == ARMY_STANCE_PRESS_LEFT)
        pTarget = pLeftEnemy ? pLeftEnemy : (pRightEnemy ? pRightEnemy : pCentreEnemy);
      else
        pTarget = pRightEnemy ? pRightEnemy : pCentreEnemy;
      OwnPlanInsert(*this, attack, {1, 4, 8, 2, 3});
      OwnPlanInsert(*this, left, {5, 9});
      OwnPlanInsert(*this, right, {6, 10});
      break;
    case ARMY_STANCE_ATTACK_LEFT:
      pTarget = pLeftEnemy;
      OwnPlanInsert(*this, attack, {2, 5, 9, 1, 3});
      // The centre group serves only as a reserve here: division 8 may be drawn from it below, and
      // the rest get no order from this plan.
      OwnPlanInsert(*this, centre, {4, 8});
      OwnPlanInsert(*this, right, {6, 10});
      break;
    case ARMY_STANCE_ATTACK_RIGHT:
      pTarget = pRightEnemy;
      OwnPlanInsert(*this, attack, {3, 6, 10});
      OwnPlanInsert(*this, centre, {1, 4, 8});
      OwnPlanInsert(*this, left, {2, 5, 9});
      break;
    case ARMY_STANCE_DEFEND:
    case ARMY_STANCE_RESERVED_2048:
      // Nothing fills the candidates, so the groups stay empty and no order follows.
      pTarget = FindStrongestEnemyDivisionInRect(m_aZoneRects[1], false, true);
      AssignDivisionsToTargets(&candidates, &left, &centre, &right, &attack, bounds);
      break;
    default:
      return;
  }

  // An attack group of one or none is filled up with two named reserves. Each is taken out of its
  // old group, so the flank pass at the end cannot overwrite its attack order.
  if (attack.GetCount(true, 0.0) < 2) {
    switch (stance) {
      case ARMY_STANCE_ATTACK_CENTRE:
      case ARMY_STANCE_PRESS_LEFT:
        OwnPlanJoin(*this, attack, left, 5);
        OwnPlanJoin(*this, attack, right, 6);
        break;
      case ARMY_STANCE_ATTACK_LEFT:
        OwnPlanJoin(*this, attack, centre, 8);
        OwnPlanJoin(*this, attack, right, 6);
        break;
      case ARMY_STANCE_ATTACK_RIGHT:
        OwnPlanJoin(*this, attack, centre, 8);
        OwnPlanJoin(*this, attack, left, 5);
        break;
      case ARMY_STANCE_PRESS_RIGHT:
        OwnPlanJoin(*this, attack, right, 6);
        OwnPlanJoin(*this, attack, left, 5);
        break;
      default:
        break;
    }
  }

  // This return also skips the flanks: without attackers or a target, no division gets an order in
  // this step.
  if (attack.IsEmpty() || !pTarget) return;
  attack.SortByX(true);
  const CPoint2i T = pTarget->GetPosition();
  if (stance == ARMY_STANCE_DEFEND || stance == ARMY_STANCE_RESERVED_2048) return;

  // Stand at the role point until within 450 of the target, then attack it.
  auto distanceRule = [&](CDivision* d, const CPoint2i& u) {
    // The distance runs to the target, not to the role point. At 450 a division still heads for
    // its role, at 300 it charges if fit, and at 150 it makes a plain attack. The farthest role
    // point is offset by (100, 350), about 364 from the target, so a division that reaches it is
    // already inside the attack range.
    const int e = GetPointDistance(d->GetPosition(), T);
    if (e >= 450) {
      OrderDivision(d, ORDER_STAND_GROUND, u, DIV_FLAG_HOLD, -2, false, 100, 50, -1, -1);
    } else {
      OrderDivisionToAttack(d, pTarget,
                            d->IsFitForAttack() && e > 200 ? ORDER_CHARGE : ORDER_ATTACK);
    }
  };

  const bool bWest = m_Facing.IsSameDirection16(COrientation(16, 12));
  // The pressed side closes in: pressing right puts slot 3 at 150 instead of 350 in y, and
  // pressing left does the same for slot 2.
  const int nSide = stance == ARMY_STANCE_PRESS_RIGHT ? 150 : 350;
  struct SRole {
    int nSlot;
    CPoint2i ptRole;
  };
  // The order is a priority, because each role picks from whoever the earlier ones left over. Slot
  // 1, which goes straight at the target, chooses first.
  const SRole roles[5] = {
      {1, T},
      {3, CPoint2i(T.m_nX - 100, bWest ? T.m_nY - nSide : T.m_nY + nSide)},
      {2, CPoint2i(T.m_nX - 100, T.m_nY + (stance == ARMY_STANCE_PRESS_LEFT ? 150 : 350))},
      {4, CPoint2i(T.m_nX - 100, T.m_nY + 150)},
      {8, CPoint2i(T.m_nX - 100, T.m_nY - 150)},
  };
  for (const SRole& role : roles) {
    // The search starts at the formation slot, not at the role point, so divisions tend to get the
    // role that matches where they stand in the formation.
    CDivision* d =
        attack.FindNearest(GetSlotPoint(role.nSlot), COrientation(), true, true, 10000, -1, 360);
    if (!d) continue;
    // The formation is set only when it differs from the slot's, which spares a repeated change on
    // every step.
    if (m_pArmyFormation && m_pArmyFormation->m_aSlotDivFormationID[role.nSlot] !=
                                d->GetFormationID())
      SetDivisionFormation(d, m_pArmyFormation->m_aSlotDivFormationID[role.nSlot]);
    distanceRule(d, role.ptRole);
    // Taken out so that no later role can order the same division again.
    attack.Remove(d);
  }
  // A division that no role picked up shares the point of slot 8; only one such division is
  // served.
  if (CDivision* d = attack.GetFirst(true)) distanceRule(d, roles[4].ptRole);

  struct SFlankRow {
    CDivList* pGroup;
    // A position within the group, not a division number. When a reserve has left the group, the
    // remaining members move to other rows.
    int nIndex;
    int nSlot;
    int nOffsetA, nOffsetB;
    int nSectorMode;
    int nType;
  };
  const SFlankRow rows[4] = {
      {&right, 1, 6, 0, 0, 3, ORDER_STAND_GROUND},
      {&right, 2, 10, 0, 0, 1, ORDER_DEFENSE},
      {&left, 1, 2, -150, -150, 3, ORDER_STAND_GROUND},
      {&left, 2, 5, -100, -100, 1, ORDER_STAND_GROUND},
  };
  for (const SFlankRow& row : rows) {
    CDivision* d = row.pGroup->GetAt(row.nIndex);
    if (!d) continue;
    const CPoint2i pt = GetSlotPoint(row.nSlot) + RotateOffsetToFacing(row.nOffsetA, row.nOffsetB);
    MoveDivisionEngagingEnemy(d, row.nSectorMode, pt, 800, 1200, 1600, 0, row.nType, false);
  }
}

void CArmy::GenericPlan997() {
  const CRect2i bounds = OwnPlanBounds(*this);
  CDivision* s = nullptr;
  // The area in which the leading division may attack its enemy directly. The defensive stances
  // replace it with zone 1, and the outer divisions get the same rectangle for their intercepts.
  CRect2i R = m_aZoneRects[8];
  switch (m_dwStance) {
    case ARMY_STANCE_ATTACK_CENTRE:
      s = FindStrongestEnemyInCentre(false, true);
      break;
    case ARMY_STANCE_ATTACK_LEFT:
    case ARMY_STANCE_PRESS_LEFT:
      s = FindStrongestEnemyInLeftWing(false, true);
      break;
    case ARMY_STANCE_ATTACK_RIGHT:
    case ARMY_STANCE_PRESS_RIGHT:
      s = FindStrongestEnemyInRightWing(false, true);
      break;
    case ARMY_STANCE_DEFEND:
    case ARMY_STANCE_RESERVED_2048:
      s = FindStrongestEnemyDivisionInRect(m_aZoneRects[1], false, true);
      R = m_aZoneRects[1];
      break;
    case ARMY_STANCE_ATTACK_ALL:
    case ARMY_STANCE_MOP_UP:
      // pending: CArmy::ExecuteStance4096
      break;
    default:
      break;
  }

  CDivList G;
  OwnPlanInsert(*this, G, {1, 4, 3, 2, 5});
  if (G.IsEmpty()) {
    // Without a main group the step ends here, so the outer divisions get no order either.
    ReconsiderStance();
    return;
  }
  CDivList E;
  GetEnemyDivisions(&E, true, true, true);

  // Two sorts give the box around the group: positions (100, 500), (300, 200) and (200, 900) yield
  // 100..300 by 200..900. The list is left in y order, which the column below has to sort again.
  G.SortByX(true);
  const int minX = G.GetFirst(false)->GetPosition().m_nX;
  const int maxX = G.GetLast()->GetPosition().m_nX;
  G.SortByY(true);
  const int minY = G.GetFirst(false)->GetPosition().m_nY;
  const int maxY = G.GetLast()->GetPosition().m_nY;
  const CRect2i box(minX, minY, maxX, maxY);

  const CPoint2i T = s ? s->GetPosition() : GetMainTargetPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
  const CPoint2i F = GetNearestEnemyFlagPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
  const bool bFlagNear = GetPointDistance(box.GetCentre(), F) < 600;

  CDivision* pContact = nullptr;
  // Contact matters only when neither the flag nor the target case applies, so the search is
  // skipped otherwise. It looks 500 around the weakest division, and the whole group then turns on
  // the enemy found there.
  if (!bFlagNear && !box.Contains(T)) {
    CDivision* d0 = G.FindWeakest();
    if (d0)
      pContact = E.FindNearest(d0->GetPosition(), d0->GetOrientation(), true, true, 500, -1, 360);
  }

  // The cases go by priority: a flag within 600 of the box centre, the target inside the box, an
  // enemy in contact, and last the march in column.
  if (bFlagNear) {
    for (CDivision* d : G.m_lstDivisions)
      OrderDivision(d, ORDER_CHARGE, GetMainTargetPos(d->GetPosition()), DIV_FLAG_HOLD, -2, false,
                    50, 50, -1, -1);
  } else if (box.Contains(T)) {
    for (CDivision* d : G.m_lstDivisions) OrderDivisionToAttack(d, s, ORDER_CHARGE);
  } else if (pContact) {
    for (CDivision* d : G.m_lstDivisions) OrderDivisionToAttack(d, pContact, ORDER_CHARGE);
  } else {
    // The column: the division nearest the target leads, every other follows the one before.
    if (T.m_nX > maxX)
      G.SortByX(false);
    else if (T.m_nX < maxX)
      G.SortByX(true);
    // This sort comes second and so overrides the x order, but only when the target lies outside
    // the group's y range. With y from 200 to 900 and a target at 1200, the division at 900 comes
    // first.
    if (T.m_nY > maxY)
      G.SortByY(false);
    else if (T.m_nY < minY)
      G.SortByY(true);
    if (s) {
      CDivision* L = G.GetFirst(true);
      // The leader attacks the chosen enemy only inside R. Otherwise it intercepts the strongest
      // enemy of zone 1, and with none there it advances to a point ahead of the army's advanced
      // start.
      if (R.Contains(s->GetPosition())) {
        OrderDivisionToAttack(L, s, ORDER_CHARGE);
      } else if (CDivision* e2 = FindStrongestEnemyDivisionInRect(m_aZoneRects[1], true, true)) {
        (void)OrderDivisionToIntercept(L, e2, 500, ORDER_DEFENSE, m_aZoneRects[1], R, 0);
      } else {
        AdvanceDivisionToPoint(L, 1, m_ptStart + m_ptAdvanceOffset + RotateOffsetToFacing(0, 800),
                               500, 0, ORDER_DEFENSE, false);
      }
      CDivision* pPrevious = L;
      for (CDivision* d : G.m_lstDivisions) {
        (void)OrderDivisionToApproach(d, pPrevious, 200, ORDER_STAND_GROUND, 0, CPoint2i(0, 0));
        pPrevious = d;
      }
    }
  }

  struct SOuterRow {
    int nNumber;
    // A pointer to the search of the division's own strip, so one loop can serve all rows.
    CDivision* (CArmy::*pFind)(bool, bool, const CRect2i&) const;
  };
  const SOuterRow rows[4] = {
      {6, &CArmy::FindNearestEnemyInRightWing},
      {9, &CArmy::FindNearestEnemyInLeftWing},
      {8, &CArmy::FindNearestEnemyInCentre},
      {10, &CArmy::FindNearestEnemyInRightWing},
  };
  for (const SOuterRow& row : rows) {
    CDivision* d = m_listDivisions.FindByNumber(row.nNumber, false, false);
    if (!d) continue;
    // The search covers the whole battlefield bounds and does not depend on the main group's
    // target.
    CDivision* e = (this->*row.pFind)(false, true, bounds);
    if (e) {
      (void)OrderDivisionToIntercept(d, e, 350, ORDER_DEFENSE, m_aZoneRects[1], R, -3);
    } else {
      // With its strip empty, the division attacks toward the main target as seen from its own
      // position.
      AdvanceDivisionAttacking(d, 1, GetMainTargetPos(d->GetPosition()), 300, 150, 100, 0,
                               ORDER_ATTACK, false);
    }
  }
}
