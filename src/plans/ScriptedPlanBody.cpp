// The shared battle behaviour of the formation-scripted plans, run once their entry rules decide
// to fight: every division of the army gets its order for this tick from one pass. The pass keeps
// nothing between ticks; its lists only refer to divisions the army owns.
#include "plans/ScriptedPlanBody.h"

#include <algorithm>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/math/MathLib.h"
#include "plans/IrdaPlanSupport.h"

namespace {

// Distances of the slot moves: stop near, attack within, look for enemies within.
constexpr int kScriptedSlotNear = 800;
constexpr int kScriptedSlotAttack = 1200;
constexpr int kScriptedSlotSearch = 1600;

constexpr SScriptedSlot kScriptedNoSlot{-1, 0, 0};

const SScriptedSlotRow kScriptedRows4[] = {
    {EScriptedGroup::RightWing, {{6, 400, 128}, {10, 200, 512}, {10, 200, 512}, {10, 200, 512}}},
    {EScriptedGroup::LeftWing, {{4, 400, 128}, {5, 200, 128}, {5, 200, 128}, {5, 200, 128}}},
    {EScriptedGroup::Centre, {{1, 200, 128}, {3, 200, 512}, {8, 200, 512}, {8, 200, 512}}},
};
const SScriptedSlotRow kScriptedRows64[] = {
    {EScriptedGroup::Centre, {{8, 0, 128}, {4, 0, 512}, {5, 0, 512}, {5, 0, 512}}},
    {EScriptedGroup::RightWing, {{6, 0, 128}, {10, 0, 512}, kScriptedNoSlot, kScriptedNoSlot}},
    {EScriptedGroup::LeftWing, {{2, 0, 128}, {9, 0, 512}, {9, 0, 512}, {9, 0, 512}}},
};
const SScriptedSlotRow kScriptedRows128[] = {
    {EScriptedGroup::Centre, {{1, 0, 128}, {4, 0, 512}, {8, 0, 512}, {8, 0, 512}}},
    {EScriptedGroup::LeftWing, {{2, 0, 128}, {9, 0, 128}, {9, 0, 128}, {9, 0, 128}}},
    {EScriptedGroup::RightWing, {{3, 0, 128}, {10, 0, 512}, {10, 0, 512}, {10, 0, 512}}},
};
const SScriptedSlotRow kScriptedRows256[] = {
    {EScriptedGroup::Centre, {{1, 700, 128}, {4, 500, 512}, {5, 300, 512}, {5, 300, 512}}},
    {EScriptedGroup::RightWing, {{6, 0, 128}, {10, 0, 512}, {10, 0, 512}, {10, 0, 512}}},
    {EScriptedGroup::LeftWing, {{2, 0, 128}, {9, 0, 512}, {9, 0, 512}, {9, 0, 512}}},
};
const SScriptedSlotRow kScriptedRows512[] = {
    {EScriptedGroup::Centre, {{1, 700, 128}, {1, 500, 512}, {8, 300, 512}, {8, 300, 512}}},
    {EScriptedGroup::LeftWing, {{4, 0, 128}, {5, 0, 128}, {5, 0, 128}, {5, 0, 128}}},
    {EScriptedGroup::RightWing, {{6, 0, 128}, {10, 0, 512}, {10, 0, 512}, {10, 0, 512}}},
};

// The stance's target division (any may be null) and the divisions that form its attack group.
struct SScriptedPick {
  uint32_t dwStance;
  int nStrip;  // 0 left wing, 1 centre, 2 right wing
  int anNumbers[5];
  int nNumbers;
};
const SScriptedPick kScriptedPicks[] = {
    {ARMY_STANCE_ATTACK_CENTRE, 1, {8, 4, 3, 5, 1}, 5},
    {ARMY_STANCE_ATTACK_LEFT, 0, {2, 5, 9}, 3},
    {ARMY_STANCE_ATTACK_RIGHT, 2, {3, 6, 10}, 3},
    {ARMY_STANCE_PRESS_LEFT, 0, {2, 8, 9, 5, 4}, 5},
    {ARMY_STANCE_PRESS_RIGHT, 2, {3, 6, 10, 1, 4}, 5},
};

const SScriptedStanceSlots* ScriptedFindStance(const SScriptedBodyRules& rules, uint32_t dwStance) {
  for (int i = 0; i < rules.nStances; ++i)
    if (rules.pStances[i].dwStance == dwStance) return &rules.pStances[i];
  return nullptr;
}

// Attacks the enemy with every division of the group, emptying it front to back.
void ScriptedAttackWithGroup(CArmy& army, CDivList& group, CDivision* pEnemy,
                             bool bChargeWhenClose) {
  while (CDivision* d = group.GetFirst(true)) {
    int type = ORDER_ATTACK;
    if (bChargeWhenClose) {
      const int charge = (army.m_nTemperament > 2 && d->m_nDivType == 2) ? 1200 : 800;
      const CPoint2i a = d->GetPosition();
      const CPoint2i b = pEnemy->GetPosition();
      if (RoundToInt(GetDistance(a.m_nX, a.m_nY, b.m_nX, b.m_nY)) < charge) type = ORDER_CHARGE;
    }
    army.OrderDivisionToAttack(d, pEnemy, type);
  }
}

}  // namespace

const SScriptedSlotRow g_aScriptedDefendRows[] = {
    {EScriptedGroup::Attack, {{8, -300, 2}, {6, -300, 2}, {4, -300, 2}, {8, -500, 2}}},
    {EScriptedGroup::RightWing, {{6, 0, 128}, {10, 0, 512}, {3, 0, 512}, {3, 0, 512}}},
    {EScriptedGroup::LeftWing, {{9, 0, 128}, {5, 0, 512}, {2, 0, 512}, {2, 0, 512}}},
    {EScriptedGroup::Centre, {{4, 0, 128}, {1, 0, 512}, {4, 0, 512}, {4, 0, 512}}},
};

const SScriptedSlotRow g_aScriptedSteadyRows[] = {
    {EScriptedGroup::Centre, {{4, 0, 128}, {1, 0, 512}, {8, 0, 512}, {8, 0, 512}}},
    {EScriptedGroup::RightWing, {{6, 0, 128}, {10, 0, 512}, {3, 0, 512}, {3, 0, 512}}},
    {EScriptedGroup::LeftWing, {{2, 0, 128}, {9, 0, 512}, {5, 0, 512}, {5, 0, 512}}},
};

const SScriptedStanceSlots g_aScriptedSharedSlots[] = {
    {ARMY_STANCE_ATTACK_CENTRE, kScriptedRows4, 3},
    {ARMY_STANCE_ATTACK_LEFT, kScriptedRows64, 3},
    {ARMY_STANCE_ATTACK_RIGHT, kScriptedRows128, 3},
    {ARMY_STANCE_PRESS_LEFT, kScriptedRows256, 3},
    {ARMY_STANCE_PRESS_RIGHT, kScriptedRows512, 3},
    {ARMY_STANCE_DEFEND, g_aScriptedDefendRows, 4},
    {ARMY_STANCE_RESERVED_2048, g_aScriptedDefendRows, 4},
};
const int g_nScriptedSharedSlotCount = 7;

void PLAN_RunScriptedBody(CArmy& army, const SScriptedBodyRules& rules) {
  ++army.m_nScriptedBodyPasses;
  const CPoint2i noPoint(ARMY_NO_POINT, ARMY_NO_POINT);

  // Attack target and attack group by the stance.
  CDivision* apStrongest[3];  // left wing, centre, right wing; asked centre first
  apStrongest[1] = army.FindStrongestEnemyInCentre(false, true);
  apStrongest[0] = army.FindStrongestEnemyInLeftWing(false, true);
  apStrongest[2] = army.FindStrongestEnemyInRightWing(false, true);
  CPoint2i ptTarget = army.GetMainTargetPos(noPoint);
  CRect2i rcSearch = army.m_aZoneRects[8];
  CDivision* pTarget = nullptr;
  CDivList attack;
  const uint32_t dwStance = army.m_dwStance;
  if (dwStance == ARMY_STANCE_ATTACK_ALL) {
    if (rules.bRethinkAllOut) {
      army.ReconsiderStance();
      army.ExecuteStance2();
    }
  } else if (dwStance == ARMY_STANCE_DEFEND ||
             (dwStance == ARMY_STANCE_RESERVED_2048 && rules.bReserveDefends)) {
    // The own half together with the front-line rectangle the AI main step keeps.
    rcSearch = army.m_aZoneRects[1].GetUnion(army.m_aZoneRects[9]);
    pTarget = army.FindStrongestEnemyDivisionInRect(rcSearch, false, true);
    if (pTarget) ptTarget = pTarget->GetPosition();
  } else if (dwStance == ARMY_STANCE_MOP_UP) {
    army.ExecuteStance4096();
  } else {
    for (const SScriptedPick& pick : kScriptedPicks) {
      if (pick.dwStance != dwStance) continue;
      pTarget = apStrongest[pick.nStrip];
      if (pTarget) ptTarget = pTarget->GetPosition();
      for (int i = 0; i < pick.nNumbers; ++i)
        attack.InsertByDistance(army.m_listDivisions.FindByNumber(pick.anNumbers[i], true, false),
                                ptTarget);
    }
  }

  // The divisions still to hand out: arrived ones outside the attack group, without the lord's
  // division, the late reinforcements of slots 12 to 19 and the flank guards 7 and 11.
  CDivList remaining;
  remaining.AppendList(army.m_listDivisions);
  remaining.RemoveNotArrived();
  remaining.RemoveList(attack);
  remaining.RemoveByNumber(0);
  remaining.RemoveDivisions12To17();
  remaining.RemoveDivisions7And11();
  remaining.RemoveDivisions18And19();

  // A lone attacker gets the free division nearest to the target as a partner.
  if (attack.GetCount(false, 0.0) < 2 && pTarget) {
    const CPoint2i at = pTarget->GetPosition();
    CDivision* d = remaining.FindNearest(at, COrientation(), true, true, 10000, -1, 360);
    if (d) {
      attack.InsertByDistance(d, at);
      remaining.Remove(d);
    }
  }

  CDivList left, centre, right;
  army.AssignDivisionsToTargets(&remaining, &left, &centre, &right, &attack, rcSearch);

  // The attack group charges past the enemy flag when it stands at it, else goes for its enemy.
  if (!attack.IsEmpty()) {
    if (rules.bSortFrontFirst)
      irda_plan::SortFrontFirst(army, attack);
    else
      attack.SortByX(true);
    const int x1 = attack.GetFirst(false)->GetPosition().m_nX;
    const int x2 = attack.GetLast()->GetPosition().m_nX;
    attack.SortByY(true);
    const int y1 = attack.GetFirst(false)->GetPosition().m_nY;
    const int y2 = attack.GetLast()->GetPosition().m_nY;
    const CPoint2i c = CRect2i(x1, y1, x2, y2).GetCentre();
    const CPoint2i flag = army.GetNearestEnemyFlagPos(noPoint);
    if (RoundToInt(GetDistance(c.m_nX, c.m_nY, flag.m_nX, flag.m_nY)) < rules.nNearFlag) {
      for (CDivision* d : attack.m_lstDivisions)
        army.OrderDivision(d, ORDER_CHARGE, army.GetMainTargetPos(d->GetPosition()), DIV_FLAG_HOLD,
                           -2, false, 50, 50, -1, -1);
    } else {
      CDivision* pEnemy =
          pTarget ? pTarget : army.FindNearestEnemyDivisionInRect(rcSearch, false, false);
      if (pEnemy) ScriptedAttackWithGroup(army, attack, pEnemy, rules.bChargeWhenClose);
    }
  }

  // Slot placement by the stance as it stands now (a stance step above may have changed it).
  const SScriptedStanceSlots* pSlots = ScriptedFindStance(rules, army.m_dwStance);
  if (!pSlots || !army.m_pArmyFormation) return;
  const CPoint2i base = army.m_ptStart + army.m_ptAdvanceOffset;
  for (int r = 0; r < pSlots->nRows; ++r) {
    const SScriptedSlotRow& row = pSlots->pRows[r];
    const CDivList& group = row.eGroup == EScriptedGroup::Attack     ? attack
                            : row.eGroup == EScriptedGroup::LeftWing ? left
                            : row.eGroup == EScriptedGroup::Centre   ? centre
                                                                     : right;
    int n = 0;
    for (CDivision* d : group.m_lstDivisions) {
      const SScriptedSlot& s = row.aSlots[std::min(n++, 3)];
      if (s.nSlot < 0) continue;
      CPoint2i pt = army.m_pArmyFormation->GetSlotPosition(s.nSlot, army.m_Facing, 1.0f) + base;
      if (s.nForward != 0) pt = pt + army.RotateOffsetToFacing(0, s.nForward);
      army.MoveDivisionEngagingEnemy(d, 4, pt, kScriptedSlotNear, kScriptedSlotAttack,
                                     kScriptedSlotSearch, 0, s.nType, false);
    }
  }
}

void CArmy::ScriptedFormationPlan() {
  const SScriptedBodyRules rules{g_aScriptedSharedSlots, g_nScriptedSharedSlotCount, false};
  PLAN_RunScriptedBody(*this, rules);
}
