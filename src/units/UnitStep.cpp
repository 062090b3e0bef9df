// The unit's frame step: the planning slot that spreads the costly work over 20 frames, the
// movement and heading step that walks the unit to its action's waypoint, the steering around
// blocked cells and the momentum a charge builds.
#include <algorithm>
#include <cmath>

#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/Division.h"
#include "foundation/math/MathLib.h"
#include "shell/GameFlags.h"
#include "shell/SoundX.h"
#include "units/Projectile.h"
#include "units/Unit.h"

namespace {
constexpr uint32_t kStepOnLadder = 0x2;
constexpr uint32_t kStepTakeLadder = 0x4;
constexpr uint32_t kStepFalling = 0x8;
constexpr uint32_t kStepWallOrRoof = 0x30;
constexpr uint32_t kStepFollowsGuide = 0x2000;
constexpr uint32_t kStepToFreePoint = 0x1000;  // m_dwMiscFlags
constexpr uint32_t kStepPassageZone = 0x4000000;
// Both bits have to be set together; SteerTowards compares with the whole mask.
constexpr uint32_t kStepPassageOrFriend = 0x8000002;
constexpr uint32_t kStepFlagBlock = 0x4000;
constexpr uint32_t kStepHardBlock = 0x8000 | 0x10;
// Covers kStepFlagBlock and the 0x8000 bit of kStepHardBlock.
constexpr uint32_t kStepImpassableOrFlag = 0xc000;
// Heading arithmetic in whole degrees and desired headings in 8 directions.
constexpr uint32_t kGameFlagDegreeHeadings = 0x10000;
constexpr uint32_t kGameFlagLadderLayers = 0x8000;

bool IsFootType(int nType) { return nType == 0 || nType == 1 || nType == 2 || nType == 7; }

// Rounds to the nearest whole number, where SiegeFloorDistance rounds down.
int StepRoundedDistance(const CPoint2i& a, const CPoint2i& b) {
  return RoundToInt(GetDistance(a.m_nX, a.m_nY, b.m_nX, b.m_nY));
}

void RequestSound(CSoundX* pSound, int nKind, const CPoint2i& pt) {
  if (pSound) (void)pSound->RequestBattleSound(nKind, pt);  // a point outside the cells is silent
}
}  // namespace

int CUnit::Action() {
  if (!m_bOnField) return 0;
  if (m_pDivision && m_pDivision->m_nArrivalFrame != -1) return 0;
  TickTimers();

  // The ID has to lie between 0 and 19 to get a slot. Unit 7 plans at frames 7, 27 and 47, and
  // while engaged it also decides at 2, 12, 17 and so on.
  m_bPlanSlot = g_nBattleFrameCounter % 20 == m_nUnitID;
  const int nBehaviour = m_Action.GetType();
  if (m_bPlanSlot || m_bReplanRequested || IsOut() || nBehaviour == 5 ||
      (IsEngaged() && g_nBattleFrameCounter % 5 == m_nUnitID % 5)) {
    // Cleared before the behaviour runs, so that a request the behaviour makes itself, as
    // BHVR_ClimbLadder does, survives until the next frame.
    m_bReplanRequested = false;
    if (m_nStrength < 1) {
      (void)Die();
    } else {
      // Planning comes first because it clears the action's moving and attacking flags, which the
      // behaviour then sets again.
      if (m_bPlanSlot) PlanStep();
      RunBehaviour();
    }
  }
  if (m_Action.GetType() == 7) RequestSound(m_pSound, m_nUnitNum <= 3 ? 9 : 10, m_ptPosition);

  // Saved before the jump to a free point, so that the jump counts as movement for the momentum
  // and m_vLastMove below.
  m_ptPrevPosition = m_ptPosition;
  m_vPrevPosition = m_vPosition;
  if ((m_dwMiscFlags & kStepToFreePoint) && m_pBattlefield) {
    const CPoint2i pt = m_pBattlefield->FindNearestFreePoint(m_ptPosition, this, 10000, true);
    SetPosition(CVector2d(pt), true, UsesBodyRect());
    m_dwMiscFlags &= ~kStepToFreePoint;
  }
  MoveAndAnimate();

  // Momentum of 40 on a unit that stands still falls to 38 and then to 28. A moving unit adds its
  // step length up to the cap; when behaviour 2 ends, the next step cuts it to 10.
  if (m_nMomentum > 10) m_nMomentum -= 2;
  if (m_ptPosition == m_ptPrevPosition) {
    m_nMomentum = static_cast<int32_t>(m_nMomentum * 0.75);
  } else {
    m_nMomentum = static_cast<int32_t>(m_nMomentum + GetStepLength());
    int nCap = 10;
    if (m_Action.GetType() == 2) nCap = IsFootType(m_nUnitType) ? 100 : 60;
    m_nMomentum = std::min(m_nMomentum, nCap);
  }
  m_vLastMove = m_vPosition - m_vPrevPosition;
  // The height follows the step here, in the simulation, not in the drawing pass.
  UpdateAltitude();
  return 0;
}

void CUnit::PlanStep() {
  // A unit already in place needs neither a fresh tolerance nor a guide to follow.
  if (!m_bInPlace) {
    UpdateArrivalTolerance();
    if (!IsCommandUnit()) FindGuideUnit();
  }
  UpdateMoraleFactor();
  UpdateMaxGuard();
  // The discipline step: the morale test with its rout, and the fatigue of a long battle.
  DisciplineStep();
  UpdateEmote();
  (void)CheckMarkedObjects();  // a unit that moved may stand at a mission's marked object
  if (m_pDivision) {
    m_nDistToDivision = StepRoundedDistance(m_ptPosition, m_pDivision->m_ptPosition);
    m_nDistToDivisionTarget =
        StepRoundedDistance(m_ptPosition, m_pDivision->m_Order.GetTargetPoint());
  }
  m_Action.m_bMoving = false;
  m_Action.m_bAttacking = false;
  m_Action.m_bPlayOnce = false;
  // More than 15 blocked steerings force a new path, except in behaviours 7 and 8. Type 19, the
  // climb, is never replanned.
  const int nBehaviour = m_Action.GetType();
  if (nBehaviour == 19)
    m_bPathInvalid = false;
  else if (m_nStuckCount > 15 && nBehaviour != 7 && nBehaviour != 8)
    m_bPathInvalid = true;
  if (m_bPathInvalid) {
    (void)PlanOrderPath(nullptr);  // a failed plan leaves the path invalid for the next slot
    (void)TakeNextOrder();
  }
}

// Runs each frame between decisions and carries out what the behaviour left in m_Action. A unit
// that is not moving plays its pose and turns; a moving one turns first and steps only once it
// faces its course.
void CUnit::MoveAndAnimate() {
  const bool bDegrees = (g_dwGameFlags & kGameFlagDegreeHeadings) != 0;
  const bool bOnLadder = (m_dwStateFlags & kStepOnLadder) != 0;
  if (!m_Action.m_bMoving) {
    if (m_nStrength <= 0) {
      // A falling body slides on and loses a tenth of its speed per frame: 10, 9, 8.1. Its
      // animation stops at the last frame.
      if (m_dwStateFlags & kStepFalling) {
        const CPoint2i p(m_ptPosition.m_nX + static_cast<int>(m_vVelocity.m_dX),
                         m_ptPosition.m_nY + static_cast<int>(m_vVelocity.m_dY));
        if (!(p == m_ptPosition)) NoteFilingChange();
        m_ptPosition = p;
        m_vPosition = CVector2d(p);
        m_vVelocity *= 0.9;
      }
      if (m_nAnimFrame != m_Action.m_nAnimLast)
        StepAnimation(m_Action.m_nAnimFirst, m_Action.m_nAnimLast);
      return;
    }
    const int nBehaviour = m_Action.GetType();
    const CUnit* pTarget = m_Action.GetTargetUnit();
    // A unit whose prepared shot waits for its release frame keeps playing its frames; frozen
    // inside the firing range it would hold its shot for ever.
    const bool bAiming = m_pProjectile && !m_pProjectile->m_bLaunched;
    if (m_Action.m_bAttacking || bAiming ||
        (pTarget && nBehaviour == 7 && IsNear(pTarget->m_ptPosition, m_nReach, false))) {
      StepAnimation(m_Action.m_nAnimFirst, m_Action.m_nAnimLast);
    } else {
      // An engaged missile unit keeps -1 and so stays on its current frame.
      int nPose = -1;
      if (!IsEngaged())
        nPose = UNIT_ANIM_STAND;
      else if (!IsRangedType())
        nPose = UNIT_ANIM_RUN;
      if (nPose >= 0) {
        m_Action.m_nAnimFirst = m_Action.m_nAnimLast = m_aAnimRanges[nPose * 2];
        m_nAnimFrame = m_aAnimRanges[nPose * 2];
      }
    }
    // These behaviours set m_hDesiredHeading themselves; falling through would overwrite it with
    // the action's orientation.
    if (nBehaviour == 7 || nBehaviour == 8 || nBehaviour == 14 || nBehaviour == 16 ||
        nBehaviour == 20) {
      if (m_hHeading.GetHeading() != m_hDesiredHeading.GetHeading()) TurnTowardsDesired(false);
      return;
    }
    if (m_hHeading.GetHeading() == m_Action.m_Orientation.GetHeading()) {
      (void)AddFatigue(-1);  // resting
      return;
    }
    m_hDesiredHeading = m_Action.m_Orientation;
    TurnTowardsDesired(false);
    return;
  }

  const bool bIgnoreAltitude = !(bOnLadder && (g_dwGameFlags & kGameFlagLadderLayers));
  const bool bArrived = HasArrived(bIgnoreAltitude, false);
  if (m_dwStateFlags & kStepTakeLadder) {
    // The ladder standing exactly at the target point is taken when nobody carries it; the unit
    // keeps it as the object it uses.
    m_dwStateFlags &= ~kStepTakeLadder;
    CTerrain* pLadder =
        m_pBattlefield ? m_pBattlefield->m_aTerrainByKind[1].FindAtPosition(m_Action.GetTargetPoint())
                       : nullptr;
    if (pLadder && !pLadder->m_pCarrier) {
      pLadder->AttachToCarrier(this, 0);
      m_pUsedObject = pLadder;
    }
  }
  // Swapping the ends plays the same frames backwards for a unit that walks in reverse.
  const int nAnimFirst = m_Action.m_bReverse ? m_Action.m_nAnimLast : m_Action.m_nAnimFirst;
  const int nAnimLast = m_Action.m_bReverse ? m_Action.m_nAnimFirst : m_Action.m_nAnimLast;
  if (bArrived) {
    m_hDesiredHeading = m_Action.m_Orientation;
    TurnTowardsDesired(false);
    StepAnimation(nAnimFirst, nAnimLast);
    // The unit counts as moving until the final turn is done, so this branch is entered again each
    // frame until then.
    if (IsFacing(m_hDesiredHeading)) m_Action.m_bMoving = false;
    return;
  }

  bool bObstacleWork = false;
  if (m_dwStateFlags & (kStepOnLadder | kStepFalling))
    bObstacleWork = true;
  else if (m_dwCellFlags & kStepPassageZone)
    bObstacleWork = !(m_dwCellFlags & kStepImpassableOrFlag);

  // SteerTowards resets the counter, so one velocity is kept for about nine steps before the
  // course is worked out again.
  if (m_nStepsSincePlan > 8) {
    if (!SteerTowards(m_dSpeed, m_Action.m_ptWaypoint, bObstacleWork)) {
      // Capped at 127, the largest value the int8_t can hold, since wrapping to a negative number
      // would hide a stuck unit from PlanStep.
      m_nStuckCount = static_cast<int8_t>(std::min(127, m_nStuckCount + 1));
      // A failed steering may still have found a detour; only a zero velocity ends the step here.
      if (m_vVelocity.m_dX == 0.0 && m_vVelocity.m_dY == 0.0) {
        (void)StepTo(m_vPosition, bObstacleWork);  // counts the blocked step
        return;
      }
    }
  }

  const CVector2d next = m_vPosition + m_vVelocity;
  int nDirections = 8;
  if (!bDegrees && IsFootType(m_nUnitType) && !(m_dwStateFlags & kStepWallOrRoof))
    nDirections = 16;
  COrientation desired = m_vVelocity.ToOrientation(nDirections);
  if (m_Action.m_bReverse) desired += 180.0f;
  m_hDesiredHeading = desired;

  ++m_nStepsSincePlan;
  if (!bOnLadder) TurnTowardsDesired(false);
  // A climber is exempt, because its heading was fixed when it mounted and need not match its way
  // on the map.
  if (IsFacing(m_hDesiredHeading) || bOnLadder) {
    if (StepTo(next, bObstacleWork)) {
      StepAnimation(nAnimFirst, nAnimLast);
      (void)AddFatigue(m_Action.m_nMoveValue);
    }
  }

  if (IsFootType(m_nUnitType) && !(m_dwStateFlags & kStepWallOrRoof)) {
    if (m_Action.GetType() == 2) RequestSound(m_pSound, 11, m_ptPosition);
    RequestSound(m_pSound, 13, m_ptPosition);
  } else if (m_nUnitType == 5) {
    RequestSound(m_pSound, 12, m_ptPosition);
  } else {
    RequestSound(m_pSound, 14, m_ptPosition);
  }
}

// Tries courses from best to worst: straight on, 60 degrees to either side, then wider turns with
// longer steps. False tells the caller to count the unit as stuck, even where a velocity was
// found.
bool CUnit::SteerTowards(double dSpeed, const CPoint2i& pt, bool bForce) {
  // The point (-1000, -1000) stands for no waypoint.
  const CPoint2i target = pt == CPoint2i(-1000, -1000) ? m_Action.GetTargetPoint() : pt;
  m_nStepsSincePlan = 0;
  CVector2d want = CVector2d(target) - m_vPosition;
  if (!IsCommandUnit() && (m_dwStateFlags & kStepFollowsGuide) && m_pGuideUnit)
    want = ComputeSteering();
  if (want.m_dX == 0.0 && want.m_dY == 0.0) {
    // Nowhere to go: a zero direction has no step.
    m_vVelocity = CVector2d(0.0, 0.0);
    return true;
  }

  auto taken = [](uint32_t f) {
    return f == 0 || (f & kStepPassageOrFriend) == kStepPassageOrFriend;
  };
  auto soft = [](uint32_t f) { return (f & kStepHardBlock) == 0; };

  CVector2d step;
  uint32_t f = 0;
  ComputeStep(want, 0, dSpeed, &step, &f);
  if (taken(f) || bForce || ((f & kStepPassageZone) && !(f & kStepImpassableOrFlag))) {
    m_vVelocity = step;
    return true;
  }
  // A flag block on the straight course stops the unit at once, with no search for a way round.
  if (f & kStepFlagBlock) {
    m_vVelocity = CVector2d(0.0, 0.0);
    return false;
  }

  // The fallback is the first course without a hard block, kept in case neither the straight way
  // nor a 60 degree turn is clear.
  bool bFallback = false;
  CVector2d fallback;
  if (soft(f)) {
    fallback = step;
    bFallback = true;
  }
  // A random first side keeps units that meet the same obstacle from all turning the same way.
  const int nSign = Random(0, 1, __LINE__) == 1 ? 1 : -1;
  for (int nTurn : {60 * nSign, -60 * nSign}) {
    ComputeStep(want, nTurn, dSpeed, &step, &f);
    if (taken(f)) {
      m_vVelocity = step;
      return true;
    }
    if (!bFallback && soft(f)) {
      fallback = step;
      bFallback = true;
    }
  }
  if (bFallback) {
    m_vVelocity = fallback;
    return true;
  }

  // The length grows by 0, 5 and 11 so that a longer step may reach past a narrow block; the sign
  // is kept apart so that a reverse step grows backwards.
  const double s = std::fabs(dSpeed);
  const double dDir = dSpeed < 0.0 ? -1.0 : 1.0;
  for (double dExtra : {0.0, 5.0, 11.0}) {
    const double dLength = (s + dExtra) * dDir;
    for (int nTurn : {90 * nSign, -90 * nSign, 135 * nSign, -135 * nSign, 180}) {
      ComputeStep(want, nTurn, dLength, &step, &f);
      if (soft(f)) {
        m_vVelocity = step;
        return false;
      }
    }
  }
  // With every course blocked, Action moves the unit to the nearest free point at its next call.
  m_dwMiscFlags |= kStepToFreePoint;
  m_vVelocity = CVector2d(0.0, 0.0);
  return false;
}

void CUnit::TurnTowardsDesired(bool bStep) {
  // Snaps to the exact heading, since callers compare headings for equality to see whether a turn
  // is over.
  if (IsFacing(m_hDesiredHeading)) {
    m_hPrevHeading = m_hHeading;
    m_hHeading = m_hDesiredHeading;
    return;
  }
  if (bStep && IsMeleeType() && !(m_dwCellFlags & kStepPassageZone) &&
      !(m_dwPrevCellFlags & kStepPassageZone) && !(m_dwStateFlags & 0x10)) {
    CVector2d dir = CVector2d(m_Action.GetTargetPoint()) - m_vPosition;
    if (dir.m_dX != 0.0 || dir.m_dY != 0.0) {
      dir.SetLength(2.0);
      (void)StepTo(m_vPosition + dir, false);  // a blocked short step only counts
    }
  }
  bool bClockwise;
  // The unit turns the shorter way round; an exact half turn, 180 degrees or 8 steps of 16, goes
  // clockwise.
  if (g_dwGameFlags & kGameFlagDegreeHeadings)
    bClockwise = m_hHeading.GetClockwiseDifference(m_hDesiredHeading.GetHeading(), 360) < 181;
  else
    bClockwise = m_hHeading.GetClockwiseDifference(m_hDesiredHeading.GetHeading(), 16) < 9;
  TurnBySteps(bClockwise, 1);
  m_nLastTurnFrame = g_nBattleFrameCounter;
}

void CUnit::TurnBySteps(bool bClockwise, int nSteps) {
  m_hPrevHeading = m_hHeading;
  // One step is 1 degree or a sixteenth of a circle, so a quarter turn takes up to 90 calls or 4.
  const float fStep = (g_dwGameFlags & kGameFlagDegreeHeadings) ? 1.0f : 22.5f;
  m_hHeading += (bClockwise ? fStep : -fStep) * static_cast<float>(nSteps);
}
