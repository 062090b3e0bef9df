// On a two-sided battlefield one side holds a line of castle posts. Here are the orders that send
// a division to a post, before it or against it, the search for a castle piece to break
// through, and the executors of the holding side: they counter-attack enemies that climb the
// line, take chances on the others, man the posts and gate posts, and send the rest at the enemy.
#include <algorithm>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "army/ArmyTerrainFrame.h"
#include "command/CommandTypes.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"

using armyterrain::BackAlong;
using armyterrain::CCandidates;
using armyterrain::IsDestroyed;

namespace {

struct STerrainOrder {
  int nType;
  CPoint2i ptTarget;
  int nFormationID;
  COrientation facing;
  int nChargeDistance;
  int nHoldTime;
};

bool TerrainIsBreachVariant() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Ulvo || v == EGameVariant::Brask || v == EGameVariant::Pemra;
}

// Percent chance that a holding division of the type takes a chance attack.
int TerrainAttackChance(int nDivType) {
  switch (nDivType) {
    case 0:
      return 30;
    case 1:
      return 60;
    case 2:
      return 90;
    case 4:
      return 1;
    default:
      return 25;
  }
}

}  // namespace

// The shared end of the three terrain orders: the point kept on the field, a charge only when fit
// and near enough, and the army's marks on the division.
static bool TerrainSend(CArmy& army, CDivision* pDiv, STerrainOrder o) {
  if (army.m_pBattlefield) {
    o.ptTarget.m_nX = std::clamp(o.ptTarget.m_nX, 0, army.m_pBattlefield->m_nWidth);
    o.ptTarget.m_nY = std::clamp(o.ptTarget.m_nY, 0, army.m_pBattlefield->m_nHeight);
  }
  int type = o.nType;
  if (type == ORDER_CHARGE &&
      !(pDiv->IsFitForAttack() &&
        GetPointDistance(pDiv->GetPosition(), o.ptTarget) <= o.nChargeDistance))
    type = ORDER_ATTACK;
  auto pOrder = std::make_unique<COrder>(__LINE__, __FILE__, type, o.ptTarget, o.nFormationID,
                                         o.facing, ORDER_NEW, -1);
  pOrder->m_nTargetDivision = -1;
  const bool bSent =
      army.SendOrderToDivision(pDiv, std::move(pOrder), {.bClearQueue = true, .bClearSteps = true});
  pDiv->m_bOrderedByArmy = true;
  pDiv->m_bOrdersDone = false;
  pDiv->m_dwOrderFlags = DIV_FLAG_HOLD;
  pDiv->m_nHoldTime = o.nHoldTime;
  return bSent;
}

bool CArmy::OrderDivisionToTerrainObject(CDivision* pDivision, CTerrain* pObject, int nType) {
  if (!pDivision || !pObject || m_nAITickCount % 4 != 0) return false;
  COrientation facing = pObject->GetOrientation();
  facing += 180.0f;
  const bool bSent =
      TerrainSend(*this, pDivision, {nType, pObject->m_ptPosition, 17, facing, 1000, 500});
  pDivision->m_pTerrainTarget = pObject;
  return bSent;
}

bool CArmy::OrderDivisionBeforeTerrainObject(CDivision* pDivision, CTerrain* pObject, int nType) {
  if (!pDivision || !pObject) return false;
  const COrientation heading = pObject->GetOrientation();
  return TerrainSend(*this, pDivision,
                     {nType, BackAlong(pObject->m_ptPosition, heading, 100), 15, heading, 700, 50});
}

bool CArmy::OrderDivisionsAgainstTerrain(CDivision* pDivision, CTerrain* pObject, int nType,
                                         bool bBreach) {
  if (!pDivision || !pObject || m_nAITickCount % 4 != 0) return false;
  if (TerrainIsBreachVariant() && pDivision->m_nDivType != 2) {
    // A strong post near the division is not stormed head-on: a castle piece beside it is.
    CTerrain* N = pObject;
    if (CTerrainList* posts = armyterrain::StructureList(m_pBattlefield))
      if (CTerrain* t = posts->FindNearest(pDivision->GetPosition(), 1000 * 1000, 0)) N = t;
    if (bBreach && N->m_nSiegeValueA > 50) {
      if (CTerrain* Y = FindTerrainTarget(N->m_ptPosition, 2000, pDivision))
        return OrderDivisionToTerrainObject(pDivision, Y, nType);
    }
  }
  const COrientation heading = pObject->GetOrientation();
  COrientation facing = heading;
  facing += 180.0f;
  const bool bSent = TerrainSend(
      *this, pDivision, {nType, BackAlong(pObject->m_ptPosition, heading, 30), 17, facing, 1000, 50});
  pDivision->m_pSiegeTarget = pObject;
  return bSent;
}

CTerrain* CArmy::FindTerrainTarget(const CPoint2i& ptCentre, int nSize, CDivision* pDivision) {
  if (!pDivision || !m_pBattlefield) return nullptr;
  const CPoint2i D = pDivision->GetPosition();
  CTerrain* Q = nullptr;
  if (CTerrainList* posts = armyterrain::StructureList(m_pBattlefield))
    Q = posts->FindNearest(D, 1000 * 1000, 0);
  CTerrainList collected;
  const int h = nSize / 2;
  m_pBattlefield->GetTerrainObjectsInRect(
      CRect2i(ptCentre.m_nX - h, ptCentre.m_nY - h, ptCentre.m_nX + h, ptCentre.m_nY + h),
      &collected, TERRAIN_WALL_WALK | TERRAIN_WALL_SPAN);
  if (collected.IsEmpty()) return nullptr;
  CTerrainList L;
  for (CTerrain* t : collected.m_lstObjects)
    if (!(t->m_dwType & TERRAIN_DEFENDED)) L.Add(t);
  if (L.IsEmpty()) {
    if (!Q) return nullptr;
    // Defended pieces only: each is taken on a draw of at least the post's second value.
    for (CTerrain* t : collected.m_lstObjects)
      if (RandomInt(1, 100, 0, __FILE__, __LINE__) >= Q->m_nSiegeValueB) L.Add(t);
    if (L.IsEmpty()) return nullptr;
  }
  CTerrain* X = armyterrain::NearestObject(L, D);
  for (int limit = 60; limit <= 100; limit += 10) {
    if (!X || L.GetCount() <= 1) continue;
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) > limit) {
      L.Remove(X, false);
      X = armyterrain::NearestObject(L, D);
    }
  }
  return X;
}

// Each candidate, while fewer than nLimit posts are manned, takes the first post of the list
// in reach that nobody took in this call and that is not defended.
static void TerrainManFirstInReach(CArmy& army, CCandidates& cand, CTerrainList& list, int nReach,
                                   int nLimit, int& n, bool bSkipHolding) {
  for (CDivision* c : cand.Snapshot()) {
    if (n >= nLimit) break;
    if (bSkipHolding && (c->m_dwStateFlags & 0x10)) continue;
    for (CTerrain* t : list.m_lstObjects) {
      if (t->m_dwType & (TERRAIN_FLAG_TARGETED | TERRAIN_DEFENDED)) continue;
      if (GetPointDistance(t->m_ptPosition, c->GetPosition()) > nReach) continue;
      t->m_dwType |= TERRAIN_FLAG_TARGETED;
      ++n;
      (void)army.OrderDivisionBeforeTerrainObject(c, t, ORDER_STAND_GROUND);
      cand.Done(c);
      break;
    }
  }
  cand.EndPhase();
}

// Steps shared by both holding executors: posts sorted into those manned first (TB) and the
// others (TA), the candidates keyed by their nearest TB post, reinforcements sent at the enemy,
// the counter-attack on enemies that climbed the line, chance attacks on the others, and the
// manning of the TB posts. The Ulvo and Pemra form takes only arrived candidates, keys them
// within 2000 rather than 700 and mans only with divisions that hold no piece of their own.
static void TerrainHoldPhases(CArmy& army, bool bUlvoPemra, CCandidates& cand, CTerrainList& TA,
                              CTerrainList& TB, int& n) {
  CTerrainList* posts = armyterrain::StructureList(army.m_pBattlefield);
  posts->ClearAIMarks();
  for (CTerrain* t : posts->m_lstObjects) {
    if (IsDestroyed(t) && t->m_nSiegeValueC <= 49) continue;
    (t->m_nSiegeValueB < 1 ? TA : TB).Add(t);
  }
  for (CDivision* d : army.m_listDivisions.m_lstDivisions) {
    if (d->m_bWithdrawn || d->GetStrengthRatio(false) < 0.35 ||
        (d->m_dwOrderFlags & DIV_FLAG_HELD_BACK) || (bUlvoPemra && d->m_nArrivalFrame != -1))
      continue;
    const CTerrain* t = TB.FindNearestFlag(d->GetPosition(), bUlvoPemra ? 2000 : 700, 0);
    cand.Insert(d, t ? GetPointDistance(t->m_ptPosition, d->GetPosition()) : 5000);
  }

  CDivList E;
  army.GetEnemyDivisions(&E, true, true, true);

  // Reinforcements go straight for the enemy once the front is won.
  if (army.IsForwardBandRatioAbove(0.6f, 0)) {
    const CPoint2i T = army.GetMainTargetPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
    for (CDivision* c : cand.Snapshot()) {
      if (c->m_nDivID < 12) continue;
      army.OrderDivision(c, ORDER_ATTACK, T, DIV_FLAG_HOLD, -1, false, 50, 0, -1, -1);
      cand.Done(c);
    }
    cand.EndPhase();
  }

  // Enemies that have climbed the line (E1) and the others (E2).
  CDivList E1, E2;
  for (CDivision* e : E.m_lstDivisions) ((e->m_dwStateFlags & 0x100) ? E1 : E2).AddTail(e);
  E.m_lstDivisions.clear();

  if (!TB.IsEmpty()) {
    int k = E1.GetCount(false, 0.0);
    CDivList E1copy;
    E1copy.AppendList(E1);
    for (CDivision* c : cand.Snapshot()) {
      CDivision* F = c->FindEnemyDivision(1500, -1, 360);
      CDivision* G = E1.FindNearestTo(c, c->GetOrientation(), true, true, 10000, -1, 360);
      if (G && (!F || F == G)) {
        c->AttackDivision(G, false);
        E1.Remove(G);
        cand.Done(c);
      } else if (!G && !F && k > 0) {
        if (CDivision* H =
                E1copy.FindNearestTo(c, c->GetOrientation(), true, true, 10000, -1, 360)) {
          c->AttackDivision(H, false);
          --k;
          cand.Done(c);
        }
      }
    }
    cand.EndPhase();

    for (CDivision* c : cand.Snapshot()) {
      if (RandomInt(1, 100, 0, __FILE__, __LINE__) > TerrainAttackChance(c->m_nDivType)) continue;
      if (c->FindEnemyDivision(1500, -1, 360) || (c->m_dwStateFlags & 0x10)) continue;
      if (CDivision* K = E2.FindNearestTo(c, c->GetOrientation(), true, true, 10000, -1, 360)) {
        c->AttackDivision(K, false);
        E2.Remove(K);
        cand.Done(c);
      }
    }
    cand.EndPhase();
  }

  const int nAll = TB.GetCount() + TA.GetCount();
  for (CDivision* c : cand.Snapshot()) {
    if (n >= TB.GetCount()) break;
    if (bUlvoPemra && (c->m_dwStateFlags & 0x10)) continue;
    CTerrain* O = TB.FindNearestFlag(c->GetPosition(), 250, TERRAIN_FLAG_TARGETED);
    if (!O) continue;
    O->m_dwType |= TERRAIN_FLAG_TARGETED;
    ++n;
    (void)army.OrderDivisionBeforeTerrainObject(c, O, ORDER_STAND_GROUND);
    cand.Done(c);
  }
  cand.EndPhase();
  TerrainManFirstInReach(army, cand, TB, 1500, nAll, n, bUlvoPemra);
}

void CArmy::ExecuteStanceGeneral() {
  if (!m_bEngaged || !armyterrain::StructureList(m_pBattlefield)) return;
  CCandidates cand;
  CTerrainList TA, TB;
  int n = 0;
  TerrainHoldPhases(*this, false, cand, TA, TB, n);

  // The TA posts, the candidates keyed anew by their nearest one.
  {
    CCandidates rekeyed;
    for (CDivision* c : cand.Snapshot()) {
      const CTerrain* t = TA.FindNearestFlag(c->GetPosition(), 700, 0);
      rekeyed.Insert(c, t ? GetPointDistance(t->m_ptPosition, c->GetPosition()) : 5000);
    }
    cand.m_list.m_lstDivisions.swap(rekeyed.m_list.m_lstDivisions);
  }
  for (CDivision* c : cand.Snapshot()) {
    if (n >= TA.GetCount()) break;
    CTerrain* O = TA.FindNearestFlag(c->GetPosition(), 250, TERRAIN_FLAG_TARGETED);
    if (!O) continue;
    O->m_dwType |= TERRAIN_FLAG_TARGETED;
    ++n;
    (void)OrderDivisionBeforeTerrainObject(c, O, ORDER_STAND_GROUND);
    cand.Done(c);
  }
  cand.EndPhase();
  TerrainManFirstInReach(*this, cand, TA, 500, TB.GetCount() + TA.GetCount(), n, false);

  // Gate posts right beside a division (a squared radius of 500).
  if (CTerrainList* gates = armyterrain::SecondStructureList(m_pBattlefield)) {
    for (CDivision* c : cand.Snapshot()) {
      CTerrain* X =
          gates->FindNearest(c->GetPosition(), 500, TERRAIN_FLAG_TARGETED | TERRAIN_GATE);
      if (!X || !X->m_bPost) continue;
      X->m_dwType |= TERRAIN_FLAG_TARGETED;
      const COrientation H = m_Facing - X->GetOrientation();
      AdvanceDivisionToPoint(c, 3, BackAlong(X->m_ptPosition, X->GetOrientation(), 30), 5,
                             H.GetDirectionIndex(8, false), ORDER_STAND_GROUND, false);
      cand.Done(c);
    }
    cand.EndPhase();
  }

  if (cand.IsEmpty()) return;
  const double a = GetCommanderAggression();
  int nStrength = 0;
  for (const CDivision* c : cand.m_list.m_lstDivisions)
    nStrength += c->GetCombatStrength(true, true);
  if (IsForwardBandRatioAbove(static_cast<float>(1.0 / (a + 3.0)), nStrength)) {
    for (CDivision* c : cand.Snapshot())
      OrderDivision(c, ORDER_CHARGE, GetMainTargetPos(c->GetPosition()), DIV_FLAG_HOLD, 0, false,
                    500, 50, -1, -1);
    return;
  }
  CDivision* Z = FindStrongestEnemyDivisionNearFlag(true, true);
  for (CDivision* c : cand.Snapshot()) {
    if (Z) {
      const int d = GetPointDistance(Z->GetPosition(), c->GetPosition());
      if (d >= 450)
        OrderDivision(c, ORDER_STAND_GROUND, Z->GetPosition(), DIV_FLAG_HOLD, -2, false, 100, 50,
                      -1, -1);
      else
        OrderDivisionToAttack(c, Z, c->IsFitForAttack() && d > 200 ? ORDER_CHARGE : ORDER_ATTACK);
    } else {
      MoveDivisionEngagingEnemy(c, 1, c->GetPosition() + RotateOffsetToFacing(0, -300), 300, 450,
                                500, 0, ORDER_ATTACK, false);
    }
  }
}

void CArmy::ExecuteStanceUlvoPemra() {
  if (!armyterrain::StructureList(m_pBattlefield)) return;
  if (m_bEngaged) {
    CCandidates cand;
    CTerrainList TA, TB;
    int n = 0;
    TerrainHoldPhases(*this, true, cand, TA, TB, n);
    return;
  }
  // Before contact: the divisions that hold a castle piece face the enemy nearest them from the
  // piece nearest that enemy.
  CTerrainList* pieces = armyterrain::ThirdStructureList(m_pBattlefield);
  pieces->ClearAIMarks();
  CDivList E, own;
  GetEnemyDivisions(&E, true, true, true);
  for (CDivision* d : m_listDivisions.m_lstDivisions)
    if (!d->m_bWithdrawn && d->m_nArrivalFrame == -1 && d->GetStrengthRatio(false) >= 0.35 &&
        !(d->m_dwOrderFlags & DIV_FLAG_HELD_BACK))
      own.AddTail(d);
  for (CDivision* c : own.m_lstDivisions) {
    if (c->m_nDivType == 2 || !(c->m_dwStateFlags & 0x10)) continue;
    CDivision* D = E.FindNearestTo(c, c->GetOrientation(), true, true, 3000, 0, 360);
    if (!D) D = own.FindNearestTo(c, c->GetOrientation(), true, true, 3000, 1, 360);
    if (!D) continue;
    CTerrain* V = pieces->FindNearest(D->GetPosition(), 1000 * 1000, 0);
    if (!V) continue;
    OrderDivision(c, ORDER_DEFENSE, V->m_ptPosition, DIV_FLAG_HOLD,
                  V->GetOrientation().GetDirectionIndex(8, false), false, 50, 0, -1, -1);
  }
}
