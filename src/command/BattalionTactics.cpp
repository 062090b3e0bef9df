// What a battalion starts on its own when it sees the enemy: the fight in its own area, a charge
// at the enemy's concentration, an advance, a move to a point, the ladder assault on castle
// walls, and the objective steps that run before the sector decisions (army and post flags,
// towers, enemy division generals nearby, and the fights its units are already in).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "command/BattFormation.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/DivFormation.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "units/Unit.h"

namespace {
// The battlefield's per-kind lists the objective steps walk.
constexpr int kTacticFlagKindList = 0;
constexpr int kTacticLadderKindList = 1;
constexpr int kTacticTowerKindList = 10;
// State bits of a unit that keep it from climbing (falling, leaving a ladder and the like).
constexpr uint32_t kTacticClimbBlockingBits = 0x13f;

// Both coordinates are widened before the subtraction, so neither the difference nor its square is
// held in 32 bits: points 50000 apart give 2500000000, more than an int32_t can carry. Callers
// compare squares and need no root.
int64_t TacticSquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}

// The test is strict: a point exactly nDistance away is not within.
bool TacticWithin(const CPoint2i& a, const CPoint2i& b, int64_t nDistance) {
  return TacticSquaredDistance(a, b) < nDistance * nDistance;
}

// The pair (-1000, -1000) marks a centre that was not found. Both coordinates must match, so
// (-1000, 5) still counts as a known point.
bool TacticPointKnown(const CPoint2i& pt) { return !(pt.m_nX == -1000 && pt.m_nY == -1000); }

// The action types under which the objective steps run.
bool TacticObjectiveActionType(int nType) {
  // Compared by equality, not by mask, because the type word holds one behaviour number or one
  // order flag.
  return nType == 2 || nType == 4 || nType == 16 || nType == 0x10000 || nType == 0x20000;
}

// A unit the objective steps may send.
bool TacticUnitFree(const CUnit* u) { return !u->m_bLost && !u->m_bFighting && !u->IsBusy(); }

// The area shrunk by a third of its width on the left and right, of its height on top and bottom.
CRect2i TacticInnerThird(const CRect2i& rc) {
  // Integer division: a width of 100 gives w = 33 and leaves a middle strip of 34.
  const int32_t w = (rc.GetRight() - rc.GetLeft()) / 3;
  const int32_t h = (rc.GetBottom() - rc.GetTop()) / 3;
  return CRect2i(rc.GetLeft() + w, rc.GetTop() + h, rc.GetRight() - w, rc.GetBottom() - h);
}

// The caller passes its own __LINE__; taken in here, the macro would record this helper's line for
// all orders.
COrder TacticNewOrder(int nLine, int32_t nType, const CPoint2i& pt, int32_t nFormationID,
                      const COrientation& heading) {
  return COrder(nLine, __FILE__, nType, pt, nFormationID, heading, ORDER_NEW, -1);
}
}  // namespace

// ---- The fight in the own area ----

int CBattalion::ChooseBusiestBand(int nSector) const {
  // Band 1 is the default and gives way only to a band with more than 1.3 times the units of the
  // band chosen so far. Counts 14, 10, 15 choose band 0: 14 beats 13, but 15 does not beat 18.2.
  // Three empty bands leave band 1.
  int nBand = 1;
  for (int i = 0; i < 3; ++i) {
    const int n = m_aSectorUnits[nSector * 3 + i].GetCount(false, false, -1);
    const int nChosen = m_aSectorUnits[nSector * 3 + nBand].GetCount(false, false, -1);
    if (n > 1.3 * nChosen) nBand = i;
  }
  return nBand;
}

void CBattalion::ReturnUnitToSlot(CUnit* pUnit) {
  // At a count of three or fewer no slot is worked out; MoveLoneUnit decides alone.
  if (m_UnitList.GetCount(false, true, -1) <= 3) {
    MoveLoneUnit(pUnit);
    return;
  }
  // Without a formation the slot is the battalion's own position.
  CPoint2i slot = m_ptPosition;
  if (m_pFormation)
    slot = m_ptPosition + m_pFormation->GetSlotOffset(pUnit->m_nUnitID, m_Orientation,
                                                      GetSlotScale());
  // A unit closer to its slot than its own speed stays put, which avoids fresh orders for tiny
  // corrections. The cast drops the fraction: at speed 12.7 a unit 11 away stays and one 12 away
  // is sent.
  if (TacticWithin(pUnit->m_ptPosition, slot, static_cast<int>(pUnit->m_dSpeed))) return;
  GiveUnitOrder(pUnit, TacticNewOrder(__LINE__, 11, slot, -1, m_Orientation), true, false, 10,
                nullptr);
}

void CBattalion::EngageOwnArea() {
  const int nBand = ChooseBusiestBand(1);
  // The sector arrays hold three bands per sector, so sector 1 starts at index 3.
  CUnitList& bandEnemies = m_aSectorUnits[3 + nBand];
  const CRect2i bandRect = m_aSectorRects[3 + nBand];
  CUnitList allEnemies;
  for (int b = 0; b < 3; ++b) allEnemies.Append(m_aSectorUnits[3 + b]);
  const CRect2i area = GetSectorArea(1);
  const bool bMayPursue = CanEngage();
  const int nLayer = GetPathClass();
  // The loop walks a copy of the pointers, so an order that changes m_UnitList cannot invalidate
  // the iteration.
  const std::vector<CUnit*> units(m_UnitList.m_lstUnits.begin(), m_UnitList.m_lstUnits.end());
  for (CUnit* u : units) {
    if (u->IsBusy()) continue;
    // Each free unit first looks in the busiest band, then in the whole sector. Only when both
    // searches fail does it go back to its slot.
    CUnit* pTarget = u->ChooseTargetInRect(bandRect, &bandEnemies, bMayPursue, nLayer);
    if (!pTarget) pTarget = u->ChooseTargetInRect(area, &allEnemies, bMayPursue, nLayer);
    if (!pTarget) {
      ReturnUnitToSlot(u);
      continue;
    }
    // The offset spreads units that chose the same enemy around it. The heading below still uses
    // the enemy's real position, so they face it whatever the offset.
    const int dx = RandomInt(-100, 100, 0, __FILE__, __LINE__);
    const int dy = RandomInt(-100, 100, 0, __FILE__, __LINE__);
    const CPoint2i pt = pTarget->m_ptPosition + CPoint2i(dx, dy);
    GiveUnitOrder(u,
                  TacticNewOrder(__LINE__, 1, pt, -1,
                                 COrientation(u->m_ptPosition, pTarget->m_ptPosition)),
                  true, false, 50, nullptr);
  }
}

// ---- Self-started tactics ----

void CBattalion::StartTactic(const COrder& order, int nCountdown, bool bResume) {
  // Orders still waiting are dropped, so they cannot follow the tactic's own order. Callers must
  // finish all their refusal tests before coming here.
  m_PendingOrders.Clear();
  (void)HandleOrder(std::make_unique<COrder>(order), true);
  // Set after HandleOrder, so these values stand whatever the handling does to the same fields.
  m_bTacticActive = true;
  m_nTacticCountdown = nCountdown;
  m_bResumeOrder = bResume;
}

// The division's heading counts only when the division has a formation and its formation ID is
// -999 or 8; otherwise the battalion keeps its own heading.
COrientation CBattalion::GetTacticFacing() const {
  const int nID = m_pDivision ? m_pDivision->GetFormationID() : -1;
  if (m_pDivision && m_pDivision->m_pFormation && (nID == -999 || nID == 8))
    return m_pDivision->GetOrientation();
  return m_Orientation;
}

bool CBattalion::ChargeEnemyConcentration() {
  // In these states the battalion turns to its front instead. The result is still false: true is
  // returned only when a tactic was started.
  if ((m_pDivision && m_pDivision->m_bWaitForBattalions) || m_bManningDefences ||
      ((m_dwStateFlags & 0x10) && !IsSiegeType())) {
    EngageFront();
    return false;
  }
  if (m_bTacticActive) return false;
  // Type 2 skips the check of its own area; the other types do not leave while that area is
  // threatened.
  if (m_nBattType != 2 && IsOwnAreaThreatened()) return false;
  // An average fatigue of exactly 6000 still passes, while an average morale of 699 does not.
  if (m_UnitList.GetAverageFatigue() > 6000) return false;
  if (m_UnitList.GetAverageMorale() <= 699) return false;
  if (!m_bCanAttack) return false;

  m_nTacticKind = 5;
  CPoint2i target;
  // The target is chosen in falling order of preference: the far front centre, the front centre,
  // then a point in the inner third of sector 3.
  if (TacticPointKnown(m_ptFarFrontEnemyCentre)) {
    const CRect2i conc = GetBattalionConcentrationRect();
    // Only the size of the concentration rectangle is kept, then centred on the enemy: (200,
    // 300)-(500, 400) becomes (0, 0)-(300, 100) before the move.
    CRect2i area(0, 0, conc.GetRight() - conc.GetLeft(), conc.GetBottom() - conc.GetTop());
    area.CenterOn(m_ptFarFrontEnemyCentre);
    target = GetPointTowards(area, 1.3);
  } else if (TacticPointKnown(m_ptFrontEnemyCentre)) {
    target = m_ptFrontEnemyCentre;
  } else {
    LogMessage(LOG_WARNING,
               "We see the enemy, but can't locate their concentration point.\n Army%d, Div%d, "
               "Batt%d",
               m_nArmyID, m_nDivID, m_nBattID);
    target = GetPointTowards(TacticInnerThird(GetSectorArea(3)), 1.0);
  }
  // This test comes before StartTactic, so a refusal leaves the pending orders as they were.
  if (m_bHoldPosition && IsFartherThan(target, -100)) return false;
  StartTactic(TacticNewOrder(__LINE__, 4, target, m_pFormation ? m_pFormation->GetFormationID() : -1,
                             GetTacticFacing()),
              300, true);
  return true;
}

void CBattalion::AdvanceOnFrontEnemies() {
  // Unlike the charge, the advance asks for neither fatigue nor morale; a running tactic or state
  // bit 0x10 is enough to stop it. It gives the same order type 4, with a countdown of 80 instead
  // of 300.
  if (m_bTacticActive || (m_dwStateFlags & 0x10)) return;
  m_nTacticKind = 4;
  const CPoint2i target = TacticPointKnown(m_ptFrontEnemyCentre)
                              ? m_ptFrontEnemyCentre
                              : TacticInnerThird(GetSectorArea(0)).GetCentre();
  if (m_bHoldPosition && IsFartherThan(target, -100)) return;
  StartTactic(TacticNewOrder(__LINE__, 4, target, m_pFormation ? m_pFormation->GetFormationID() : -1,
                             GetTacticFacing()),
              80, true);
}

void CBattalion::MoveToPoint(const CPoint2i& pt) {
  // There is no check for a running tactic here, so the move replaces it along with the pending
  // orders. The formation comes from the current action, not from m_pFormation.
  m_nTacticKind = 4;
  const CBattFormation* f = m_Action.m_pFormation;
  StartTactic(TacticNewOrder(__LINE__, 32, pt, f ? f->GetFormationID() : -1, m_Orientation), 100,
              true);
}

// ---- Ladder assault on castle walls ----

bool CBattalion::MayAssaultStructure() const {
  // Types 0, 1 and 3 qualify. A missing army passes the defender test, but a missing division
  // gives false.
  if (m_nBattType != 0 && m_nBattType != 1 && m_nBattType != 3) return false;
  if (m_pArmy && m_pArmy->m_bIsCastleDefender) return false;
  return m_pDivision && (m_pDivision->m_dwStateFlags & 0x10);
}

bool CBattalion::FindStructureTarget(CPoint2i* pOut) {
  // MayAssaultStructure must be asked first: it is false without a division, which is what allows
  // m_pDivision to be dereferenced at the end of this condition.
  if (!MayAssaultStructure() || !m_pBattlefield || m_pDivision->GetOrderType() == 0) return false;
  CUnit* pCarrier = FindUnitUsingObject();
  if (!pCarrier || !pCarrier->IsActive()) return false;
  const uint32_t dwWalls = TERRAIN_WALL_WALK | TERRAIN_WALL_SPAN;
  CTerrainList walls;
  // The square reaches 600 to each side, so its corners lie about 849 away. It is therefore a
  // tighter limit than the 1200 given to FindNearest.
  const CRect2i square(m_ptPosition.m_nX - 600, m_ptPosition.m_nY - 600, m_ptPosition.m_nX + 600,
                       m_ptPosition.m_nY + 600);
  m_pBattlefield->GetTerrainObjectsInRect(square, &walls, dwWalls);
  const CTerrain* pWall = walls.FindNearest(m_ptPosition, 1200 * 1200, TERRAIN_WALL_STEP);
  if (!pWall) return false;
  CPoint2i pt;
  // pOut is written only on success, so callers must check the result before using the point.
  if (!pWall->FindFreeApproachPoint(m_ptPosition, &pt, 500 * 500, dwWalls)) return false;
  // Only the unit with the object is sent here; the battalion itself follows through
  // MoveToStructure with the same point.
  GiveUnitOrder(pCarrier,
                TacticNewOrder(__LINE__, 18, pt, -1, COrientation(pCarrier->m_ptPosition, pt)),
                true, false, 100, nullptr);
  *pOut = pt;
  return true;
}

void CBattalion::MoveToStructure(const CPoint2i& pt) {
  const CBattFormation* f = m_Action.m_pFormation;
  // The one tactic here that starts with bResume false. It also leaves m_nTacticKind unchanged.
  StartTactic(TacticNewOrder(__LINE__, 8, pt, f ? f->GetFormationID() : -1, m_Orientation), 200,
              false);
}

bool CBattalion::AssignStructureTasks() {
  // Works in three stages: collect the units able to climb, find the nearby ladders that still
  // have room, then share the climbers out, starting with the ladder nearest to the battalion.
  if (!MayAssaultStructure() || !m_pBattlefield) return false;
  CUnitList climbers;
  for (CUnit* u : m_UnitList.m_lstUnits) {
    // Type 19 is the order given below, so units already carrying it out are not ordered again on
    // the next call.
    if (u->m_Action.GetType() == 19) continue;
    // A unit that is using a ladder object is busy with it and cannot be a climber.
    if (u->m_pUsedObject && (u->m_pUsedObject->m_dwType & TERRAIN_LADDER)) continue;
    if (u->m_bLost || u->m_bFighting || (u->m_dwStateFlags & kTacticClimbBlockingBits)) continue;
    climbers.Add(u);
  }
  if (climbers.IsEmpty()) return false;

  CTerrainList near, raised;
  m_pBattlefield->m_aTerrainByKind[kTacticLadderKindList].CollectNear(TERRAIN_LADDER, near,
                                                                      1200 * 1200, m_ptPosition);
  near.CollectByKindAndState(raised, 1, TERRAIN_LADDER);

  CUnitList gathered;
  for (const CTerrain* ladder : raised.m_lstObjects) {
    const CPoint2i p = ladder->m_ptPosition;
    CUnitList inSquare;
    m_pBattlefield->GetUnitsInRect(CRect2i(p.m_nX - 400, p.m_nY - 400, p.m_nX + 400, p.m_nY + 400),
                                   &inSquare, nullptr, m_nArmyID);
    // Squares of neighbouring ladders can overlap. Adding without duplicates keeps a unit from
    // taking two places on the same ladder.
    gathered.AddUniqueFrom(inSquare);
  }
  gathered.ResetTargetedBy();
  std::vector<CTerrain*> served;
  for (CTerrain* ladder : raised.m_lstObjects) {
    // Room is counted afresh on each call, starting from 12. Four occupants leave 8 places; at
    // twelve the ladder drops out of the served list.
    ladder->m_nClimberRoom = 12;
    for (const CUnit* u : gathered.m_lstUnits) {
      const bool bOccupant =
          u->m_bLost || u->m_bFighting || (u->m_dwStateFlags & kTacticClimbBlockingBits);
      if (bOccupant && u->m_pTargetObject == ladder) --ladder->m_nClimberRoom;
    }
    if (ladder->m_nClimberRoom > 0) served.push_back(ladder);
  }
  if (served.empty()) return false;

  const int nFree = climbers.GetCount(false, false, -1);
  const int nServed = static_cast<int>(served.size());
  // The limit for one ladder. Up to six climbers may all go to the same one; beyond that they are
  // spread: 12 climbers and 2 ladders give 12 / 4 + 2 = 5 each.
  const int nQuota = nFree > 6 ? nFree / (nServed + 2) + nServed : nFree;
  // Nearest ladder first; equal distances keep the list order.
  std::stable_sort(served.begin(), served.end(), [this](const CTerrain* a, const CTerrain* b) {
    return TacticSquaredDistance(a->m_ptPosition, m_ptPosition) <
           TacticSquaredDistance(b->m_ptPosition, m_ptPosition);
  });
  bool bGiven = false;
  for (CTerrain* ladder : served) {
    CUnitList nearest;
    climbers.CollectWithinRadiusSorted(ladder->m_ptPosition, 1200, &nearest);
    int nSent = 0;
    for (CUnit* u : nearest.m_lstUnits) {
      if (nSent >= nQuota || ladder->m_nClimberRoom <= 0) break;
      GiveUnitOrder(u,
                    TacticNewOrder(__LINE__, 19, ladder->m_ptPosition, -1,
                                   COrientation(u->m_ptPosition, ladder->m_ptPosition)),
                    true, false, 10, nullptr);
      // The count of occupants above looks for this pointer. It is set after the order, so the
      // handling of that order cannot overwrite it.
      u->m_pTargetObject = ladder;
      --ladder->m_nClimberRoom;
      ++nSent;
      bGiven = true;
    }
  }
  return bGiven;
}

// ---- Objective steps ----

bool CBattalion::SendUnitsToObjects(int nKindList, int nUnitOrderType) {
  // Shared by the flag step (order type 16) and the tower step (order type 20). Castle defenders
  // and battalions whose division is regrouping take no part.
  if (!m_pBattlefield) return false;
  if ((m_pArmy && m_pArmy->m_bIsCastleDefender) ||
      (m_pDivision && m_pDivision->GetOrderType() == 64))
    return false;
  bool bGiven = false;
  for (CTerrain* pObj : m_pBattlefield->m_aTerrainByKind[nKindList].m_lstObjects) {
    if (pObj->m_nDamageState == 3 || pObj->m_nDamageState == 4 || pObj->m_nState == 1) continue;
    const int nAction = m_Action.GetType();
    // The action is read again for each object, as orders given for an earlier one may have
    // changed it. It does not depend on the object, so the loop ends instead of skipping.
    if (!TacticObjectiveActionType(nAction) && !IsStationaryAction()) break;

    CPoint2i P = pObj->GetNearestApproachPoint(m_ptPosition);
    if (!TacticWithin(m_ptPosition, P, 800)) continue;
    // The approach points within 1000 (edge included), nearest first.
    std::vector<CPoint2i> near;
    for (const CPoint2i& p : pObj->m_aPointLists[0].m_lstPoints)
      if (TacticSquaredDistance(p, m_ptPosition) <= 1000 * 1000) near.push_back(p);
    std::stable_sort(near.begin(), near.end(), [this](const CPoint2i& a, const CPoint2i& b) {
      return TacticSquaredDistance(a, m_ptPosition) < TacticSquaredDistance(b, m_ptPosition);
    });
    if (!near.empty()) P = near.back();
    // Places without a point of their own keep P. With two near points A and B, P is B and the
    // targets are A, B, B.
    CPoint2i aTargets[3] = {P, P, P};
    for (size_t i = 0; i < 3 && i < near.size(); ++i) aTargets[i] = near[i];

    // Units already on their way to P with this order use up places: two of them leave n = 1. A
    // value of zero or less sends nobody.
    int n = 3;
    for (const CUnit* u : m_UnitList.m_lstUnits)
      if (u->m_Action.GetType() == nUnitOrderType && u->m_Action.GetTargetPoint() == P) --n;

    // The three nearest free units within 100 of P with a clear line to it.
    CUnit* apCandidates[3] = {nullptr, nullptr, nullptr};
    // The largest value stands for an empty place, so a first candidate always fits.
    int64_t anBounds[3] = {INT64_MAX, INT64_MAX, INT64_MAX};
    for (CUnit* u : m_UnitList.m_lstUnits) {
      if (!TacticUnitFree(u) || !TacticWithin(u->m_ptPosition, P, 100)) continue;
      if (m_pBattlefield->IsLineBlocked(u->m_ptPosition, P, GetPathClass(), 0)) continue;
      const int64_t d = TacticSquaredDistance(u->m_ptPosition, P);
      // Insertion into a sorted list of three. With bounds 400 and 900 and a new distance of 500,
      // the 900 moves to the last place and 500 takes the middle. At equal distance the earlier
      // unit keeps its place.
      for (int k = 0; k < 3; ++k) {
        if (d >= anBounds[k]) continue;
        for (int j = 2; j > k; --j) {
          apCandidates[j] = apCandidates[j - 1];
          anBounds[j] = anBounds[j - 1];
        }
        apCandidates[k] = u;
        anBounds[k] = d;
        break;
      }
    }
    // Candidates fill from the front, so the first null means that none are left.
    for (int i = 0; i < n && i < 3 && apCandidates[i]; ++i) {
      CUnit* u = apCandidates[i];
      GiveUnitOrder(u, TacticNewOrder(__LINE__, nUnitOrderType, aTargets[i], -1,
                                      COrientation(u->m_ptPosition, P)),
                    true, false, 50, nullptr);
      bGiven = true;
    }
  }
  return bGiven;
}

bool CBattalion::SendUnitsToFlags() {
  // Flags are sought only when the division's route is blocked or state bit 0x20 is set. Without a
  // division, the bit alone decides.
  if (!(m_pDivision && m_pDivision->m_bRouteBlocked) && !(m_dwStateFlags & 0x20)) return false;
  return SendUnitsToObjects(kTacticFlagKindList, 16);
}

// Towers need no blocked route, unlike flags.
bool CBattalion::SendUnitsToTowers() { return SendUnitsToObjects(kTacticTowerKindList, 20); }

bool CBattalion::InterceptEnemyGenerals() {
  if (IsSiegeType() || !m_pArmy) return false;
  if (!TacticObjectiveActionType(m_Action.GetType()) && !IsStationaryAction()) return false;
  if (!MayReact() || m_Order.GetType() == 0x800) return false;
  CDivList enemies;
  m_pArmy->GetEnemyDivisions(&enemies, true, true, true);
  CUnitList generals;
  (void)enemies.CollectGeneralUnitsInRange(m_ptPosition, 200, generals);
  if (generals.IsEmpty()) return false;

  int nGiven = 0;
  for (CUnit* g : generals.m_lstUnits) {
    // A general on another layer than the battalion's path class is passed over.
    if (g->GetLayer() != GetPathClass()) continue;
    // The aim is five attackers for each general: with two already on him, three are still wanted.
    int nQuota = 5 - g->m_lstAttackers.GetCount(false, false, -1);
    if (nQuota <= 0) continue;
    CUnitList candidates;
    for (CUnit* u : m_UnitList.m_lstUnits) {
      if (candidates.GetCount(true, true, -1) > nQuota) break;
      const CAttackableObj* pTarget = u->m_Action.m_pTarget;
      if (u->m_bLost || u->m_bFighting || u->IsBusy() || pTarget) {
        if (pTarget == g) --nQuota;
        continue;
      }
      // Both the unit and the place it was ordered to must be near the general, so units posted
      // elsewhere are not pulled away.
      if (!TacticWithin(u->m_ptPosition, g->m_ptPosition, 150) ||
          !TacticWithin(u->m_Order.GetTargetPoint(), g->m_ptPosition, 150))
        continue;
      // The sort key has 32 bits, so the 64-bit distance is capped before the cast.
      u->m_nSortKey = static_cast<int32_t>(
          std::min<int64_t>(TacticSquaredDistance(u->m_ptPosition, g->m_ptPosition), INT32_MAX));
      candidates.InsertSorted(u);
    }
    for (CUnit* u : candidates.m_lstUnits) {
      GiveUnitOrder(u,
                    TacticNewOrder(__LINE__, 1, g->m_ptPosition, -1,
                                   COrientation(u->m_ptPosition, g->m_ptPosition)),
                    true, false, 100, nullptr);
      ++nGiven;
    }
  }
  // True when fewer than five units remain without a new order: of 12 units, 8 sent leave 4 and
  // give true, while 7 sent leave 5 and give false.
  return m_UnitList.GetCount(true, true, -1) - nGiven < 5;
}

void CBattalion::JoinFight() {
  if (IsSiegeType()) return;
  // Without a division the value is -1, which matches none of the refused orders: regroup, stand
  // ground and retreat.
  const int nDivOrder = m_pDivision ? m_pDivision->GetOrderType() : -1;
  if (nDivOrder == 64 || nDivOrder == 128 || nDivOrder == 256) return;
  // The enemies are taken from the battalion's own units: whoever they are already fighting is
  // what the idle units may join.
  CUnitList targets;
  int nLiving = 0;
  for (const CUnit* u : m_UnitList.m_lstUnits) {
    if (u->m_bLost) continue;
    ++nLiving;
    CAttackableObj* pTarget = u->m_Action.m_pTarget;
    // The kind bit must be tested before the cast below, since casting a target that is not a unit
    // would be undefined.
    if (!pTarget || !(pTarget->m_dwKindFlags & 1)) continue;
    CUnit* pEnemy = static_cast<CUnit*>(pTarget);
    if (pEnemy->m_nStrength > 20 && !pEnemy->m_bLost) (void)targets.AddUnique(pEnemy);
  }
  const int nTargets = targets.GetCount(false, false, -1);
  // The fight must be broad enough: with 20 living units, 5 different enemies are too few and 7
  // suffice. Zero needs its own test, because with no living units 0 < 0 would let it pass.
  if (nTargets == 0 || nTargets < 0.3 * nLiving) return;
  const std::vector<CUnit*> units(m_UnitList.m_lstUnits.begin(), m_UnitList.m_lstUnits.end());
  for (CUnit* u : units) {
    if (u->IsBusy() || !u->m_bInPlace) continue;
    CUnit* pEnemy =
        targets.FindNearestAvailable(u->m_ptPosition, m_nEngageRange, 3, true, CRect2i(0, 0, 0, 0));
    if (pEnemy && pEnemy->GetLayer() == GetPathClass()) {
      // Each enemy taken is removed, so later units choose different ones; when no enemy is found
      // for a unit, it returns to its slot.
      targets.Remove(pEnemy);
      const int dx = RandomInt(-100, 100, 0, __FILE__, __LINE__);
      const int dy = RandomInt(-100, 100, 0, __FILE__, __LINE__);
      GiveUnitOrder(u,
                    TacticNewOrder(__LINE__, 1, pEnemy->m_ptPosition + CPoint2i(dx, dy), -1,
                                   COrientation(u->m_ptPosition, pEnemy->m_ptPosition)),
                    true, false, 50, nullptr);
    } else {
      ReturnUnitToSlot(u);
    }
  }
}
