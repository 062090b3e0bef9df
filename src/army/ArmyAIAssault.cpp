// The side that comes against a held line of castle posts. Both executors pick one post on a
// wing as the assault target (kept for the battle), send divisions that already besiege a post
// back at it, guard the rear or the own flag, storm the posts near them, the assault target and
// the lesser posts in turn, and send the rest at the enemy.
#include <algorithm>
#include <cmath>
#include <vector>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "army/ArmyTerrainFrame.h"
#include "command/CommandTypes.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"

using armyterrain::CCandidates;
using armyterrain::IsDestroyed;

namespace {

// The posts of the held line (army flags left out): the fallen ones (DL) and the standing ones
// (IL), IL split by their first siege value into IL0 (below 1) and IL1.
struct SAssaultLines {
  CTerrainList DL, IL, IL0, IL1;
};

}  // namespace

static void AssaultSortLines(CArmy& army, SAssaultLines& s, bool bSkipFacingOurWay) {
  CTerrainList* posts = armyterrain::StructureList(army.m_pBattlefield);
  if (!posts) return;
  for (CTerrain* t : posts->m_lstObjects) {
    if (t->m_dwType & TERRAIN_ARMY_FLAG) continue;
    if (bSkipFacingOurWay) {
      // A post that faces the way the army faces looks away from it: it is not to be stormed.
      const double diff = std::fabs(t->GetOrientation().GetHeading() - army.m_Facing.GetHeading());
      if (diff <= 11.25 || diff >= 348.75) continue;
    }
    (IsDestroyed(t) ? s.DL : s.IL).Add(t);
  }
  s.DL.ClearAIMarks();
  s.IL.ClearAIMarks();
  for (CTerrain* t : s.IL.m_lstObjects) (t->m_nSiegeValueA < 1 ? s.IL0 : s.IL1).Add(t);
}

// The standing post nearest the centre of the forward half (columns 5-11) of the wing's rows.
static CTerrain* AssaultChooseTarget(const CArmy& army, const CTerrainList& IL, int nRowFrom) {
  const CPoint2i centre = army.GetSectorRect(nRowFrom, nRowFrom + 1, 5, 11).GetCentre();
  return IL.FindNearestFlag(centre, 20000, 0);
}

// A division that is not a candidate: rushing the enemy once it stands on the line, or kept at
// the post it besieges (handled by the caller). False when the division may become a candidate.
static bool AssaultHandleClimbers(CArmy& army, CDivision* d) {
  if (!(d->m_dwStateFlags & 0x100)) return false;
  if (!(d->m_dwOrderFlags & DIV_FLAG_HOLD))
    army.OrderDivision(d, ORDER_ATTACK, army.GetMainTargetPos(d->GetPosition()), DIV_FLAG_HOLD, 0,
                       false, 100, 50, -1, -1);
  return true;
}

// A free division joins the candidates, keyed by its nearest IL1 post within 3000 (else 20000).
// While the army's first ten AI ticks last, only about one in seven moves at all.
static void AssaultAddCandidate(CArmy& army, CCandidates& cand, const SAssaultLines& s,
                                CDivision* d) {
  if (d->m_dwOrderFlags & DIV_FLAG_HOLD) return;
  if (army.m_nAITickCount < 10 && RandomInt(1, 100, 0, __FILE__, __LINE__) > 15) return;
  if (d->m_bWithdrawn || d->GetStrengthRatio(false) < 0.35) return;
  const CTerrain* t = s.IL1.FindNearestFlag(d->GetPosition(), 3000, 0);
  cand.Insert(d, t ? GetPointDistance(t->m_ptPosition, d->GetPosition()) : 20000);
}

static CDivision* AssaultNearestCandidate(CCandidates& cand, const CPoint2i& pt) {
  return cand.m_list.FindNearest(pt, COrientation(), true, true, 10000, -1, 360);
}

// Storms the post with the candidate nearest it within 10000; false when there is none.
static bool AssaultStorm(CArmy& army, CCandidates& cand, CTerrain* t, bool bBreach) {
  CDivision* D = AssaultNearestCandidate(cand, t->m_ptPosition);
  if (!D) return false;
  t->m_dwType |= TERRAIN_FLAG_TARGETED;
  (void)army.OrderDivisionsAgainstTerrain(D, t, ORDER_ATTACK, bBreach);
  cand.m_list.Remove(D);
  return true;
}

// Each standing post of the list, in order, is stormed by the candidate nearest it when that one
// stands within 2000 of it, while candidates and the quota last; onTaken hears of each post.
template <class F>
static void AssaultTakeNearPosts(CArmy& army, CCandidates& cand, const CTerrainList& IL,
                                 int& nQuota, F onTaken) {
  for (CTerrain* t : IL.m_lstObjects) {
    if (cand.IsEmpty() || nQuota <= 0) break;
    if (IsDestroyed(t)) continue;
    CDivision* D = AssaultNearestCandidate(cand, t->m_ptPosition);
    if (!D) continue;
    D->m_nArmySortKey = GetPointDistance(t->m_ptPosition, D->GetPosition());
    if (D->m_nArmySortKey >= 2000) continue;
    t->m_dwType |= TERRAIN_FLAG_TARGETED;
    (void)army.OrderDivisionsAgainstTerrain(D, t, ORDER_ATTACK, true);
    --nQuota;
    onTaken(t);
    cand.m_list.Remove(D);
  }
}

// The square the castle's walls, towers and gates span; empty on a field without a castle.
static CRect2i AssaultCastleSquare(const CBattlefield* pField) {
  CRect2i rc(0, 0, 0, 0);
  if (!pField) return rc;
  bool bAny = false;
  for (const CTerrain* o : pField->m_Terrain.m_lstObjects) {
    if (!(o->m_dwType & (TERRAIN_CASTLE_STRUCTURES | TERRAIN_GATE))) continue;
    const CPoint2i& p = o->m_ptPosition;
    rc = bAny ? CRect2i(std::min(rc.GetLeft(), p.m_nX), std::min(rc.GetTop(), p.m_nY),
                        std::max(rc.GetRight(), p.m_nX), std::max(rc.GetBottom(), p.m_nY))
              : CRect2i(p.m_nX, p.m_nY, p.m_nX, p.m_nY);
    bAny = true;
  }
  return rc;
}

static void AssaultAttackMainTarget(CArmy& army, CDivision* c, int nHold) {
  army.OrderDivision(c, ORDER_ATTACK, army.GetMainTargetPos(c->GetPosition()), DIV_FLAG_HOLD, 0,
                     false, nHold, 50, -1, -1);
}

// The divider of the candidates' strength against a defender: at least 1, so that a defender of
// no strength ends the loop rather than dividing by nothing.
static double AssaultStrengthOf(const CDivision* d) {
  const int s = d->GetCombatStrength(true, true);
  return s > 0 ? s : 1.0;
}

void CArmy::ExecuteStanceGeneralMode4() {
  if (NoEnemyHasFlags()) {
    ReconsiderStance();
    return;
  }
  SAssaultLines s;
  AssaultSortLines(*this, s, false);

  int k = 0;
  if (m_nTemperament == 1) {
    k = RandomInt(2, 6, 0, __FILE__, __LINE__) / 2;
  } else if (m_nTemperament == 2) {
    k = 4;
  } else if (!m_pAssaultTarget) {
    k = 3;
    m_pAssaultTarget = AssaultChooseTarget(*this, s.IL, m_nTemperament == 3 ? 0 : 4);
  }

  CCandidates cand;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_dwOrderFlags & (DIV_FLAG_STANDBY | DIV_FLAG_HELD_BACK)) continue;
    if (AssaultHandleClimbers(*this, d)) continue;
    if (d->m_pSiegeTarget && !IsDestroyed(d->m_pSiegeTarget)) {
      if (!(d->m_dwOrderFlags & DIV_FLAG_HOLD))
        (void)OrderDivisionsAgainstTerrain(d, d->m_pSiegeTarget, ORDER_ATTACK, true);
      if (d->m_pSiegeTarget == m_pAssaultTarget) --k;
      continue;
    }
    AssaultAddCandidate(*this, cand, s, d);
  }

  const double a = GetCommanderAggression();
  if (!cand.IsEmpty()) {
    // The strongest enemy in the rear half is met by enough of the candidates near the flag.
    if (CDivision* W = FindStrongestEnemyDivisionInRect(m_aZoneRects[1], false, true)) {
      const CPoint2i F = GetOwnFlagPos(W->GetPosition());
      const int q = GetPointDistance(W->GetPosition(), F);
      const double S = AssaultStrengthOf(W);
      double A = 0.0;
      for (CDivision* c : cand.Snapshot()) {
        if ((a + 0.5) * A / S > 2.0) break;
        if (GetPointDistance(c->GetPosition(), F) >= 2 * q) continue;
        A += c->GetCombatStrength(true, true);
        const int d = GetPointDistance(W->GetPosition(), c->GetPosition());
        if (d > 1199)
          OrderDivision(c, ORDER_STAND_GROUND, W->GetPosition(), DIV_FLAG_HOLD, -2, false, 300, 50,
                        -1, -1);
        else
          OrderDivisionToAttack(c, W, c->IsFitForAttack() && d > 500 ? ORDER_CHARGE : ORDER_ATTACK);
        cand.Done(c);
      }
      cand.EndPhase();
    }
  }

  int v = 7;
  if (m_nTemperament == 1) {
    v = RandomInt(4, 6, 0, __FILE__, __LINE__);
  } else if (m_nTemperament == 2) {
    v = 5;
  } else if (!m_pAssaultTarget) {
    k = static_cast<int>(std::floor(cand.m_list.GetCount(false, 0.0) * 0.3 + 0.5));
    m_pAssaultTarget = AssaultChooseTarget(*this, s.IL, m_nTemperament == 3 ? 0 : 4);
  }

  // The posts near a candidate.
  AssaultTakeNearPosts(*this, cand, s.IL, v, [](const CTerrain*) {});
  // The assault target.
  while (m_pAssaultTarget && !IsDestroyed(m_pAssaultTarget) && k > 0 && !cand.IsEmpty()) {
    if (!AssaultStorm(*this, cand, m_pAssaultTarget, true)) break;
    --k;
  }
  // The lesser posts.
  int n = v;
  for (CTerrain* t : s.IL0.m_lstObjects) {
    if (cand.IsEmpty() || n <= 0) break;
    if (IsDestroyed(t)) continue;
    if (AssaultStorm(*this, cand, t, true)) --n;
  }
  for (CDivision* c : cand.Snapshot()) AssaultAttackMainTarget(*this, c, 500);
}

void CArmy::ExecuteStanceUlvoPemraMode4() {
  if (NoEnemyHasFlags()) {
    ReconsiderStance();
    return;
  }
  const EGameVariant variant = GAME_GetVariant();
  SAssaultLines s;
  AssaultSortLines(*this, s,
                   variant == EGameVariant::Ulvo || variant == EGameVariant::Brask ||
                       variant == EGameVariant::Pemra);
  if (!m_pAssaultTarget) {
    const int wing = RandomInt(1, 2, 0, __FILE__, __LINE__);
    m_pAssaultTarget = AssaultChooseTarget(*this, s.IL, wing == 1 ? 4 : 0);
    m_nAssaultBreaches = RandomInt(1, 4, 0, __FILE__, __LINE__);
    m_nSideBreaches = m_nAssaultBreaches / 2;
  }
  int l = m_nAssaultBreaches;
  int m = m_nSideBreaches;

  CCandidates cand;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_dwOrderFlags & (DIV_FLAG_STANDBY | DIV_FLAG_HELD_BACK)) continue;
    if (AssaultHandleClimbers(*this, d)) continue;
    CTerrain* target = d->m_pSiegeTarget;
    if (target && !IsDestroyed(target)) {
      const bool bAssault = target == m_pAssaultTarget;
      int32_t& breaches = bAssault ? m_nAssaultBreaches : m_nSideBreaches;
      int& left = bAssault ? l : m;
      if (!(d->m_dwOrderFlags & DIV_FLAG_HOLD)) {
        // The last breach the plan allows is kept for a division of its own.
        bool bBreach = true;
        if (breaches > 1 && left == 1)
          bBreach = false;
        else
          --breaches;
        (void)OrderDivisionsAgainstTerrain(d, target, ORDER_ATTACK, bBreach);
      }
      --left;
      continue;
    }
    AssaultAddCandidate(*this, cand, s, d);
  }

  const double a = GetCommanderAggression();
  // The own flag: the enemies nearest it are met by up to two candidates each.
  {
    CDivList E;
    GetEnemyDivisions(&E, true, true, true);
    const CPoint2i F = GetOwnFlagPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
    // A garrison behind its own walls does not threaten the flag, however near the flag stands:
    // sending the besiegers at it would only pull them off the walls they are to storm. It
    // counts once it comes out.
    const CRect2i castle = AssaultCastleSquare(m_pBattlefield);
    const std::vector<CDivision*> enemies(E.m_lstDivisions.begin(), E.m_lstDivisions.end());
    for (CDivision* e : enemies)
      if (e->m_pArmy && e->m_pArmy->m_bIsCastleDefender && castle.Contains(e->GetPosition()))
        E.Remove(e);
    while (CDivision* N = E.FindNearest(F, COrientation(), true, true, 2500, -1, 360)) {
      const int q = GetPointDistance(N->GetPosition(), F);
      const double S = AssaultStrengthOf(N);
      double A = 0.0;
      int nDefenders = 0;
      for (CDivision* c : cand.Snapshot()) {
        if (nDefenders >= 2 || (a + 0.5) * A / S > 2.0) break;
        if (GetPointDistance(c->GetPosition(), F) >= 2 * q) continue;
        A += c->GetCombatStrength(true, true);
        c->AttackDivision(N, GetPointDistance(N->GetPosition(), c->GetPosition()) < 1200);
        c->m_pSiegeTarget = nullptr;
        c->m_pTerrainTarget = nullptr;
        cand.Done(c);
        ++nDefenders;
      }
      cand.EndPhase();
      E.Remove(N);
    }
  }

  if (m_nTemperament == 3) {
    AssaultTakeNearPosts(*this, cand, s.IL, m, [&](const CTerrain* t) {
      if (t == m_pAssaultTarget) --l;
    });
  }
  while (m_pAssaultTarget && !IsDestroyed(m_pAssaultTarget) && l > 0 && !cand.IsEmpty()) {
    if (!AssaultStorm(*this, cand, m_pAssaultTarget, false)) break;
    --l;
    --m;
  }
  for (CTerrain* t : s.IL0.m_lstObjects) {
    if (cand.IsEmpty() || m <= 0) break;
    if (IsDestroyed(t)) continue;
    if (AssaultStorm(*this, cand, t, true)) --m;
  }

  // (a) On the line already, or near the enemy: at the enemy.
  for (CDivision* c : cand.Snapshot()) {
    const CPoint2i pt = GetMainTargetPos(c->GetPosition());
    if ((c->m_dwStateFlags & 0x100) || GetPointDistance(c->GetPosition(), pt) <= 1000) {
      AssaultAttackMainTarget(*this, c, 100);
      cand.Done(c);
    }
  }
  cand.EndPhase();
  // (b) Into the gaps of fallen posts, for those the gap brings nearer than their own post.
  int quota = 2 * s.DL.GetCount();
  for (CTerrain* t : s.DL.m_lstObjects) {
    if (cand.IsEmpty() || quota <= 0) break;
    CDivision* best = nullptr;
    int64_t bestD2 = int64_t{10000} * 10000;
    for (CDivision* c : cand.m_list.m_lstDivisions) {
      if (c->m_bWithdrawn || !c->m_bHasActiveUnits || (c->m_dwStateFlags & 0x100)) continue;
      if (GetPointDistance(t->m_ptPosition, c->GetPosition()) + 500 >= c->m_nArmySortKey) continue;
      const int64_t dx = c->GetPosition().m_nX - t->m_ptPosition.m_nX;
      const int64_t dy = c->GetPosition().m_nY - t->m_ptPosition.m_nY;
      if (dx * dx + dy * dy < bestD2) {
        bestD2 = dx * dx + dy * dy;
        best = c;
      }
    }
    if (!best) continue;
    t->m_dwType |= TERRAIN_FLAG_TARGETED;
    OrderDivision(best, ORDER_ATTACK, t->m_ptPosition, DIV_FLAG_HOLD, 0, false, 100, 50, -1, -1);
    cand.m_list.Remove(best);
    --quota;
  }
  // (c) Back at their own post, or at a castle piece beside the nearest standing post.
  for (CDivision* c : cand.Snapshot()) {
    if (c->m_pTerrainTarget) {
      if (c->m_pSiegeTarget && !IsDestroyed(c->m_pSiegeTarget))
        (void)OrderDivisionsAgainstTerrain(c, c->m_pSiegeTarget, ORDER_ATTACK, !s.DL.IsEmpty());
      else
        (void)OrderDivisionToTerrainObject(c, c->m_pTerrainTarget, ORDER_ATTACK);
    } else if (CTerrain* X = s.IL.FindNearestFlag(c->GetPosition(), 15000, 0)) {
      if (CTerrain* Y = FindTerrainTarget(X->m_ptPosition, 3000, c))
        (void)OrderDivisionToTerrainObject(c, Y, ORDER_ATTACK);
    }
  }
  // (d) The rest at the enemy.
  for (CDivision* c : cand.Snapshot())
    if (!c->m_pTerrainTarget) AssaultAttackMainTarget(*this, c, 100);
}
