// The behaviours that work on terrain objects: striking the enemy army flags, taking flags and
// towers, carrying a ladder to a wall and setting it up, and climbing it onto the wall top.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "battlefield/TerrainRectDB.h"
#include "command/Battalion.h"
#include "foundation/math/MathLib.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
constexpr uint32_t kSiegeSettingLadder = 0x1;
// The same bit as kStepOnLadder in UnitStep.cpp, where it frees the unit from turning and from
// blocked cells while it climbs. The two constants must change together.
constexpr uint32_t kSiegeOnLadder = 0x2;
constexpr uint32_t kSiegeWallTopBehindWall = 0x110;
constexpr uint32_t kSiegeWallKinds = TERRAIN_WALL_WALK | TERRAIN_WALL_SPAN;
// Sub-type bit of a ladder that a division general's unit climbs.
constexpr uint32_t kSiegeGeneralClimbing = 0x800000;
// The lean angle splits this length into the height of the top (cosine) and its offset from the
// foot on the map (sine).
constexpr double kSiegeLadderLength = 164.0;
constexpr double kSiegePi = 3.14159265358979323846;

// The distance rounded down.
int SiegeFloorDistance(const CPoint2i& a, const CPoint2i& b) {
  // Subtracting as doubles keeps far-apart coordinates from overflowing an int. An offset of (7,
  // 7) is 9.89 and returns 9.
  const double dx = static_cast<double>(a.m_nX) - b.m_nX;
  const double dy = static_cast<double>(a.m_nY) - b.m_nY;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// +3, and +2 more while the army's bonus and the unit's morale stay below the threshold.
void SiegeMorale(CUnit& u, int nThreshold) {
  // These are amounts before AdjustMorale scales them: with a command factor of 1.0 the 5 becomes
  // 7.5.
  u.AdjustMorale(u.GetEffectiveMorale() < nThreshold ? 5.0 : 3.0);
}

// The animation table holds pairs of first and last frame, so animation n sits at 2n and 2n + 1.
void SiegeMoveTo(CUnit& u, EUnitAnim anim, const CPoint2i& pt) {
  u.MoveTo(static_cast<uint8_t>(u.m_aAnimRanges[anim * 2]),
           static_cast<uint8_t>(u.m_aAnimRanges[anim * 2 + 1]), 0, pt, 0);
}

// The blow's animation: the shot for missile units, the first attack for the others.
EUnitAnim SiegeBlowAnim(const CUnit& u) {
  return u.IsRangedType() ? UNIT_ANIM_ATTACK_SHOOT : UNIT_ANIM_ATTACK_FRONT;
}

// MoveAndAnimate plays these frames because m_bAttacking is set and m_bMoving is not. PlanStep
// clears the flags at each planning slot, so a behaviour has to call this again for as long as the
// blow goes on.
void SiegeShowBlow(CUnit& u, EUnitAnim anim) {
  u.m_Action.m_bAttacking = true;
  u.m_Action.m_bPlayOnce = true;
  u.m_Action.m_bMoving = false;
  u.m_Action.m_nAnimFirst = u.m_aAnimRanges[anim * 2];
  u.m_Action.m_nAnimLast = u.m_aAnimRanges[anim * 2 + 1];
}

// The flag of an enemy army nearest to the point (the earlier one on ties), fallen ones
// included. It stands in for the army's own query of its enemies' flags.
CTerrain* SiegeNearestEnemyFlag(const CUnit& u, const CPoint2i& pt) {
  const CArmy* pArmy = u.m_pArmy;
  if (!pArmy) return nullptr;
  CTerrain* best = nullptr;
  int64_t bestD2 = 0;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    const CArmy* e = pArmy->m_apArmies[i];
    // Only armies in relation 3 count as enemies; empty slots and the unit's own army are passed
    // over.
    if (!e || e == pArmy || pArmy->GetRelation(i) != 3) continue;
    for (CTerrain* f : e->m_apFlags) {
      if (!f) continue;
      // The squares are summed in 64 bits, since a product of two large int offsets would
      // overflow. No root is needed to compare distances.
      const int64_t dx = static_cast<int64_t>(f->m_ptPosition.m_nX) - pt.m_nX;
      const int64_t dy = static_cast<int64_t>(f->m_ptPosition.m_nY) - pt.m_nY;
      if (!best || dx * dx + dy * dy < bestD2) {
        best = f;
        bestD2 = dx * dx + dy * dy;
      }
    }
  }
  return best;
}

// The wall objects whose rectangles meet the square of half-size 1200 around the centre; the one
// nearest to the point within 1200 of it, or null.
CTerrain* SiegeNearestWall(CBattlefield* pBattlefield, const CPoint2i& centre, const CPoint2i& pt) {
  if (!pBattlefield) return nullptr;
  CTerrainList walls;
  pBattlefield->GetTerrainObjectsInRect(
      CRect2i(centre.m_nX - 1200, centre.m_nY - 1200, centre.m_nX + 1200, centre.m_nY + 1200),
      &walls, kSiegeWallKinds);
  // The limit is a squared distance, 1200 * 1200. It is measured from pt, while the rectangle
  // above lies around centre, so a wall has to satisfy both.
  return walls.FindNearest(pt, 1440000, 0);
}

// A unit's order from its battalion; a unit without a battalion has nobody to take orders from.
void SiegeGiveUnitOrder(CUnit& u, const COrder& order, bool bReplace, int nLockFrames) {
  if (u.m_pBattalion)
    u.m_pBattalion->GiveUnitOrder(&u, order, true, bReplace, nLockFrames, nullptr);
}
}  // namespace

void CUnit::BHVR_AttackArmyFlag() {
  SiegeMorale(*this, 1000);
  CTerrain* pFlag = SiegeNearestEnemyFlag(*this, m_Action.GetTargetPoint());
  // The search also returns fallen flags, so testing for null alone would leave the unit striking
  // one that is already down.
  if (!pFlag || !pFlag->IsIntact()) {
    (void)TakeNextOrder();
    return;
  }
  UpdateSpeed(0.75);
  // The flag is looked up anew on each call, and the unit runs until it is within 50 of it.
  if (SiegeFloorDistance(m_ptPosition, pFlag->m_ptPosition) > 50) {
    SiegeMoveTo(*this, UNIT_ANIM_RUN, pFlag->m_ptPosition);
    return;
  }
  const COrientation bearing(m_ptPosition, pFlag->m_ptPosition);
  (void)SetDesiredHeading(bearing);
  // The blow waits for the turn: until the unit faces the flag it neither shows the attack nor
  // strikes nor tires.
  if (!IsFacing(bearing)) return;
  SiegeShowBlow(*this, SiegeBlowAnim(*this));
  (void)Strike(pFlag);
  (void)AddFatigue(4);
}

namespace {
// Behaviours 16 (a flag, bFlag) and 20 (a tower): find the object, walk to it, strike it.
void SiegeStrikeObject(CUnit& u, bool bFlag) {
  SiegeMorale(u, 800);
  CTerrain* t = u.m_pTargetObject;
  // A target kept from an earlier call may have been finished meanwhile by someone else. A flag in
  // state 1 is left alone even while intact.
  if (t && (!t->IsIntact() || (bFlag && t->m_nState == 1))) {
    (void)u.TakeNextOrder();
    return;
  }
  if (!t) {
    if (!u.m_pBattlefield) {
      (void)u.TakeNextOrder();
      return;
    }
    // The battlefield's flag list and tower list.
    const CTerrainList& source = u.m_pBattlefield->m_aTerrainByKind[bFlag ? 0 : 10];
    CTerrainList nearby;
    source.CollectNear(bFlag ? (TERRAIN_ARMY_FLAG | TERRAIN_POST_FLAG) : TERRAIN_TOWER, nearby,
                       40000, u.m_ptPosition);
    if (nearby.IsEmpty()) {
      (void)u.TakeNextOrder();
      return;
    }
    // Each round takes one destroyed object off the local list, so the loop ends at an intact one,
    // at the last one left, or when the search finds nothing in range.
    for (;;) {
      t = bFlag ? nearby.FindNearestFlag(u.m_ptPosition, 100, 0)
                : nearby.FindNearestTower(u.m_ptPosition, 100, 0);
      if (!t) {
        (void)u.TakeNextOrder();
        return;
      }
      // The last one is taken even when destroyed: the next decision then moves on.
      if (t->IsIntact() || nearby.GetCount() == 1) break;
      nearby.Remove(t, false);
    }
    // The random point is drawn once and kept together with the target, so later calls walk to the
    // same spot instead of changing course.
    u.m_ptTargetCell = t->GetRandomApproachPoint();
    u.m_pTargetObject = t;
  }

  const int m = SiegeFloorDistance(u.m_ptPosition, u.m_ptTargetCell);
  // An unengaged unit walks from afar and starts running 500 before an object that still stands.
  const bool bRun = u.IsEngaged() || (m <= 500 && t->IsIntact());
  u.UpdateSpeed(bRun ? 0.75 : 0.825);
  const EUnitAnim move = bRun ? UNIT_ANIM_RUN : UNIT_ANIM_WALK;
  const int nReach = bFlag && (g_dwGameFlags & GAMEFLAG_BRASK) ? 150 : 100;
  if (m > nReach) {
    SiegeMoveTo(u, move, u.m_ptTargetCell);
    return;
  }

  const EUnitAnim blow = SiegeBlowAnim(u);
  COrientation heading = t->m_Orientation;
  int nAmount = u.m_nUnitType == 5 ? 6 : 3;
  if (bFlag) {
    const CPoint2i c = u.m_ptTargetCell;
    const CPoint2i p = u.m_ptPosition;
    // The far side begins more than 100 beyond the approach point, along the axis given by the
    // flag's direction. Only the reach of 150 lets a unit get here with such an offset; a reach of
    // 100 has already sent it walking above.
    bool bFarSide = false;
    switch (t->m_Orientation.GetDirectionIndex(4, false)) {
      case 0:
        bFarSide = p.m_nY > c.m_nY + 100;
        break;
      case 1:
        bFarSide = p.m_nX > c.m_nX + 100;
        break;
      case 2:
        bFarSide = p.m_nY < c.m_nY - 100;
        break;
      default:
        bFarSide = p.m_nX < c.m_nX - 100;
        break;
    }
    if (bFarSide) {
      // A unit on the far side gives up the flag on a roll above 70. Otherwise it keeps the flag's
      // own heading and strikes for 50 instead of 3 or 6.
      if (u.Random(1, 100, __LINE__) > 70) {
        u.m_pTargetObject = nullptr;
        (void)u.TakeNextOrder();
        return;
      }
      nAmount = 50;
    } else {
      heading += 180.0f;
    }
  } else {
    heading += 180.0f;
  }
  (void)u.SetDesiredHeading(heading);
  if (!u.IsFacing(u.m_hDesiredHeading)) return;
  SiegeShowBlow(u, blow);
  (void)u.AddFatigue(4);
  // The range may be stored backwards for reversed play, so it is put in order before the draw.
  const int nFirst = std::min(u.m_Action.m_nAnimFirst, u.m_Action.m_nAnimLast);
  const int nLast = std::max(u.m_Action.m_nAnimFirst, u.m_Action.m_nAnimLast);
  // The blow lands only when the drawn frame is the one on show. With frames 40 to 47 that is
  // about one call in eight, which spreads the damage over the animation.
  if (u.Random(nFirst, nLast, __LINE__) != u.m_nAnimFrame) return;
  if (bFlag) {
    (void)t->ApplyDamage(nAmount, &u);
    if (t->IsIntact()) {
      // A flag that survives the blow costs the striker one strength per hostile unit, at most 5:
      // 3 units cost 3, 12 cost 5. At zero strength the unit dies at its next decision in Action.
      if (t->m_nHostileUnits > 0)
        u.m_nStrength = std::max(0, u.m_nStrength - std::min(t->m_nHostileUnits, 5));
    } else if (u.m_pBattalion && u.m_pBattalion->m_Reward.m_nFlagsCut < 1) {
      u.m_pBattalion->m_Reward.m_nFlagsCut = 1;
    }
  } else {
    const int a = COrientation(u.m_ptPosition, t->m_ptPosition).GetDirectionIndex(8, false);
    const int b = t->m_Orientation.GetDirectionIndex(8, false);
    if (std::abs(a - b) <= 1) nAmount = 50;
    (void)t->ApplyDamage(nAmount, &u);
  }
}
}  // namespace

void CUnit::BHVR_TakeFlag() { SiegeStrikeObject(*this, true); }

void CUnit::BHVR_AttackTower() { SiegeStrikeObject(*this, false); }

void CUnit::BHVR_PlaceLadder() {
  CTerrain* pLadder = m_pUsedObject;
  if (pLadder && pLadder->m_nState == 1) {
    // The ladder stands: the unit lets go of it.
    m_dwStateFlags &= ~kSiegeSettingLadder;
    pLadder->m_pCarrier = nullptr;
    m_pUsedObject = nullptr;
    pLadder = nullptr;
  }
  const COrder* pFront = m_OrderList.GetFront();
  // The point of the front order goes before the action's own target point.
  const CPoint2i goal = pFront ? pFront->GetTargetPoint() : m_Action.GetTargetPoint();

  CTerrain* pWall = nullptr;
  CPoint2i spot;
  bool bSpot = false;
  // The order's goal is tried first, then the unit's own position. Both searches cover the same
  // square around the unit; the point only decides which wall and which spot on it count as
  // nearest.
  for (const CPoint2i& from : {goal, m_ptPosition}) {
    pWall = SiegeNearestWall(m_pBattlefield, m_ptPosition, from);
    if (pWall && pLadder)
      bSpot = pWall->FindFreeApproachPoint(from, &spot, 250000, kSiegeWallKinds);
    if (bSpot) break;
  }

  // A spot is found only with both a wall and a ladder in hand, so the code after this block uses
  // pWall and pLadder without testing them. A unit that carries no ladder ends here too.
  if (!bSpot) {
    if (pLadder) {
      pLadder->DropFromCarrier();
      m_pUsedObject = nullptr;
      m_dwStateFlags &= ~kSiegeSettingLadder;
    }
    if (m_bAlive) (void)ChangeBehaviourDirect(11);
    (void)TakeNextOrder();
    return;
  }

  const bool bEngaged = IsEngaged();
  UpdateSpeed(bEngaged ? 0.75 : 0.825);
  if (SiegeFloorDistance(m_ptPosition, spot) > 100) {
    SiegeMoveTo(*this, bEngaged ? UNIT_ANIM_RUN : UNIT_ANIM_WALK, spot);
    return;
  }
  // The state flag makes this happen once per ladder; without it each later call would put the
  // ladder down again until its state changes.
  if (pLadder->m_nState == 0 && !(m_dwStateFlags & kSiegeSettingLadder)) {
    m_dwStateFlags |= kSiegeSettingLadder;
    pLadder->SetPosition(spot);
    pLadder->SetOrientation(pWall->m_Orientation);
    const float h = pWall->m_Orientation.GetHeading();
    // Both state headings are set, so the ladder lines up with the wall before and after it is
    // raised.
    pLadder->SetStateHeading(0, h);
    pLadder->SetStateHeading(1, h);
    // The wall's taken approach points.
    if (!pWall->m_aPointLists[5].Contains(spot)) pWall->m_aPointLists[5].AddTail(spot);
  }
}

// A climb runs over many calls: walk to the foot, mount, climb by an order of type 19, step off
// onto the wall. kSiegeOnLadder tells a climber from a waiting unit, and the ladder's m_pCarrier
// keeps others off meanwhile.
void CUnit::BHVR_ClimbLadder() {
  SiegeMorale(*this, 800);
  CTerrain* pLadder = m_pTargetObject;
  if (!pLadder || pLadder->m_nDamageState != 1) {
    // No standing ladder: a climber falls, the others give up on it.
    if (m_dwStateFlags & kSiegeOnLadder) {
      // The fall is carried out by Action, which calls Die once it finds a strength below 1.
      m_nStrength = 0;
      (void)TakeNextOrder();
    } else {
      m_pTargetObject = nullptr;
      if (m_bAlive) (void)ChangeBehaviourDirect(11);
    }
    return;
  }
  const CPoint2i foot = pLadder->m_ptPosition;
  CTerrain* pWall = SiegeNearestWall(m_pBattlefield, foot, foot);
  if (!pWall) return;

  const CTerrainState* pStanding = pLadder->GetState(1);
  // Without a standing state the lean is 0: the top lies 164 above the foot with no offset on the
  // map.
  const double t = (pStanding ? pStanding->m_fAngleX : 0.0f) * kSiegePi / 180.0;
  // At a lean of 30 degrees the top is about 82 away from the foot on the map and about 142 above
  // it. The offset is laid out along y first and then turned to the ladder's heading.
  CPoint2i top(foot.m_nX, foot.m_nY - static_cast<int32_t>(std::sin(t) * kSiegeLadderLength));
  top.RotateAround(foot, 180.0 - pLadder->m_Orientation.GetHeading(), true);
  const double dTopHeight = m_pBattlefield->GetAltitudeAt(foot, true, false, nullptr, 1) +
                            std::cos(t) * kSiegeLadderLength;
  // The height test allows up to 16 for an upright ladder, less for a leaning one, but not less
  // than the unit's arrival tolerance.
  const double dSlack =
      std::max(static_cast<int>(std::cos(t) * 16.0), static_cast<int>(m_nArrivalTolerance));
  const bool bAtTop = std::fabs(m_dAltitude - dTopHeight) <= dSlack;
  const int d = RoundToInt(GetDistance(m_ptPosition.m_nX, m_ptPosition.m_nY, foot.m_nX,
                                       foot.m_nY));
  const bool bOnLadder = (m_dwStateFlags & kSiegeOnLadder) != 0;
  // The unit's own claim does not count as taken.
  const bool bTaken = pLadder->m_pCarrier && pLadder->m_pCarrier != this;
  const bool bGeneral = IsDivisionGeneral();

  if (!bAtTop) {
    if (!bOnLadder && !bTaken && HasArrived(true, false) && d <= 15) {
      // Mount: only one unit climbs a ladder at a time.
      m_dwStateFlags |= kSiegeOnLadder;
      if (bGeneral) pLadder->m_dwSubType |= kSiegeGeneralClimbing;
      pLadder->m_pCarrier = this;
      m_pUsedObject = pLadder;
      SetPosition(CVector2d(foot), true, UsesBodyRect());
      COrientation up = pLadder->m_Orientation;
      up += -180.0f;
      (void)SetHeading(up);
      UpdateSpeed(0.0);
      // PlanStep keeps the path of an action of type 19 valid, so a climber is not sent on a new
      // route halfway up.
      SiegeGiveUnitOrder(*this, COrder(__LINE__, __FILE__, 19, top, -1, COrientation(), 512, -1),
                         false, 50);
      m_nRecallCooldown = -1;
      return;
    }
    if (bOnLadder) {
      UpdateSpeed(std::sin(t) * std::hypot(m_vVelocity.m_dX, m_vVelocity.m_dY));
      SiegeMoveTo(*this, UNIT_ANIM_CLIMB, top);
      return;
    }
    // A unit that has arrived within 15 of the foot while another climbs does nothing here and
    // tries again at its next decision.
    if (!HasArrived(true, false))
      SiegeMoveTo(*this, UNIT_ANIM_WALK, foot);
    else if (d > 15 && m_bAlive)
      (void)ChangeBehaviourDirect(11);
    return;
  }

  if (bOnLadder) {
    // Step off onto the wall top: the free point is looked for as the unit stands there, on the
    // top and behind the wall.
    m_dwStateFlags |= kSiegeWallTopBehindWall;
    CPoint2i p = GetApproachPoint(pWall);
    if (m_pBattlefield) p = m_pBattlefield->FindNearestFreePoint(p, this, 10000, true);
    SetPosition(CVector2d(p), true, UsesBodyRect());
    m_dwStateFlags &= ~kSiegeOnLadder;
    if (bGeneral) pLadder->m_dwSubType &= ~kSiegeGeneralClimbing;
    (void)SetBehaviour(1);
    // Makes Action decide again at the next frame instead of waiting for the unit's slot.
    m_bReplanRequested = true;
    m_bReachedWallTop = true;
    m_nRecallCooldown = 0;
    if (m_pUsedObject && (m_pUsedObject->m_dwType & TERRAIN_LADDER)) {
      m_pUsedObject->m_pCarrier = nullptr;
      m_pUsedObject = nullptr;
    }
    m_nPathFailures = 0;
    // The old orders, the climb among them, must go before the new one is given below.
    m_OrderList.Clear();
    m_bPathInvalid = false;
    CRect2i r(pWall->m_ptPosition.m_nX - 10, pWall->m_ptPosition.m_nY - 10,
              pWall->m_ptPosition.m_nX + 10, pWall->m_ptPosition.m_nY + 10);
    // The new goal is a random point in the wall's first blocked rectangle, or within 10 of the
    // wall's position if it has none, so climbers do not all head for one spot.
    if (!pWall->m_lstBlockedRects.m_lstRects.empty()) r = pWall->m_lstBlockedRects.m_lstRects.front();
    const int x = Random(std::min(r.GetLeft(), r.GetRight()), std::max(r.GetLeft(), r.GetRight()),
                         __LINE__);
    const int y = Random(std::min(r.GetTop(), r.GetBottom()), std::max(r.GetTop(), r.GetBottom()),
                         __LINE__);
    SiegeGiveUnitOrder(*this,
                       COrder(__LINE__, __FILE__, 1, CPoint2i(x, y), -1, COrientation(), 512, -1),
                       true, 10);
    (void)TakeNextOrder();
  } else if (!HasArrived(true, false)) {
    SiegeMoveTo(*this, UNIT_ANIM_WALK, foot);
  }
  // Releases the claim even when m_pUsedObject was something else; a ladder left with a carrier
  // could not be mounted by the next unit.
  if (pLadder->m_pCarrier == this) pLadder->m_pCarrier = nullptr;
}
