// The battalion's look at its six sectors on every working call: whether its units go for the
// enemy flags, towers, generals and fights nearby, and whether the battalion reacts on its own
// (its units engage one sector, it charges, advances, backs off or moves) or keeps to its
// order. The choice is a fixed tree by battalion type and by the type of the order it carries.
#include <cstdint>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// Compares squares in 64 bits, so no root is taken and large map distances don't overflow. The
// limit itself is outside: offsets of 60 and 80 against 100 give 10000 < 10000, which is false.
bool SituationWithin(const CPoint2i& a, const CPoint2i& b, int64_t nDistance) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy < nDistance * nDistance;
}

// The variants whose battalions carry ladders to castle walls on their own.
bool SituationLadderVariant() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Ulvo || v == EGameVariant::Pemra || v == EGameVariant::Ozul;
}
}  // namespace

// Works from the small to the large: state bits first, then targets for single units, then one
// reaction of the whole battalion. MayReact is asked afresh before each stage rather than kept in
// a variable, because the calls in between give out orders. Action runs this after UpdateState and
// after setting m_bTacticActive, and both must be current here.
void CBattalion::CheckSituation() {
  if (!m_bIsStillInTheBattlefield || m_bIsDestroyed) return;

  const uint32_t dwDivFlags = m_pDivision ? m_pDivision->m_dwStateFlags : 0;
  if (dwDivFlags & 0x10)
    m_dwStateFlags |= 0x10;
  else
    m_dwStateFlags &= ~0x10u;
  // Cleared before the loop so that the bit lasts only while at least one unit still carries cell
  // flag 0x2000.
  m_dwStateFlags &= ~0x20u;
  for (const CUnit* u : m_UnitList.m_lstUnits)
    if (u->m_dwCellFlags & 0x2000) m_dwStateFlags |= 0x20;

  (void)AttackEnemyArmyFlags();
  (void)AttackEnemyLord();

  // A structure found for the battalion as a whole takes precedence; tasks are handed to its units
  // only when there is none.
  if (SituationLadderVariant() && MayReact()) {
    CPoint2i pt;
    if (FindStructureTarget(&pt))
      MoveToStructure(pt);
    else
      (void)AssignStructureTasks();
  }
  if (MayReact()) {
    (void)SendUnitsToFlags();
    (void)InterceptEnemyGenerals();
    (void)SendUnitsToTowers();
  }
  // Not guarded by MayReact, and placed before the tactic check, so it also runs for a battalion
  // that is carrying out a tactic.
  JoinFight();

  // A running tactic shuts out the whole decision tree below; the one reaction left is to fight in
  // the own area while the current action is of type 4.
  if (m_bTacticActive) {
    if (m_Action.GetType() == 4) EngageOwnArea();
    return;
  }

  const CRect2i conc = GetBattalionConcentrationRect();
  // An all-zero rectangle means there is no concentration to measure from; its centre would be the
  // map's corner and every distance below would be wrong.
  if (conc.SameSides(CRect2i(0, 0, 0, 0))) return;
  CPoint2i centre = conc.GetCentre();
  if (m_pBattlefield) centre = m_pBattlefield->GetNearestFreePoint(centre, 10000);
  const CPoint2i target = m_Order.GetTargetPoint();

  // A battalion whose order names no point has nothing to return to or hold at: it goes
  // straight to the decisions (the no-point itself would send it to the nearest free point
  // of the map's corner).
  if (target == CPoint2i(-1000, -1000)) {
  } else if (m_pDivision && m_pDivision->m_bIdle) {
    // With an idle division, a battalion away from its place either fights what is in its own area
    // or walks back, and decides nothing else on this call. One that is near enough goes on to the
    // decisions.
    if (IsFartherThan(centre, 100)) {
      if (IsOwnAreaThreatened())
        EngageOwnArea();
      else
        MoveToPoint(target);
      return;
    }
  } else if (SituationWithin(centre, target, 100)) {
    // Arrival doesn't end the call: the battalion is marked as holding and still goes on to react
    // to its sectors.
    m_bHoldPosition = true;
  } else if (dwDivFlags & 0x10) {
    // While the division carries bit 0x10, a battalion 100 or more from its target keeps marching
    // and ignores its sectors.
    return;
  }

  if (!MayReact()) return;
  if ((m_dwStateFlags & 0x10) && m_pDivision && m_pDivision->GetOrderType() == 128) return;

  if (IsSiegeType())
    ReactAsSiegeBattalion();
  else
    ReactAsFieldBattalion();
}

void CBattalion::EngageRearWhenThreatened() {
  if (IsRearThreatened()) EngageRear();
}

// Each order type has its own chain of sector tests, and the first threatened sector in the chain
// decides, so the order of the tests is the priority. Changing it changes behaviour even though
// the same calls remain.
void CBattalion::ReactAsFieldBattalion() {
  if (m_nBattType != 0 && m_nBattType != 1 && m_nBattType != 2 && m_nBattType != 4 &&
      m_nBattType != 7)
    return;
  const int nOrder = m_Order.GetType();
  switch (nOrder) {
    case 1:
    case 2:
    case 4:
      // Type 4 charges only at enemies in the far front; those already in the front sector are
      // engaged instead.
      if (m_nBattType == 4) {
        if (IsFarFrontThreatened())
          (void)ChargeEnemyConcentration();
        else if (IsFrontThreatened())
          EngageFront();
        else if (MayReact()) {
          if (IsOwnAreaThreatened())
            EngageOwnArea();
          else
            EngageRearWhenThreatened();
        }
        return;
      }
      // A charge that returns false doesn't end the turn: the nearer sectors are then tried in
      // order.
      if (IsFarFrontThreatened() && ChargeEnemyConcentration()) return;
      if (IsFrontThreatened()) {
        (void)ChargeEnemyConcentration();
      } else if (MayReact()) {
        if (IsOwnAreaThreatened())
          EngageOwnArea();
        else
          EngageRearWhenThreatened();
      }
      return;
    case 8:
      if (m_nBattType == 0) {
        if (IsRearThreatened())
          EngageRear();
        else if (IsRightThreatened())
          EngageRight();
        else if (IsLeftThreatened())
          EngageLeft();
        return;
      }
      // With bit 0x10 set the battalion doesn't advance on its front, and the tests go on to the
      // own area and the flanks.
      if (IsFrontThreatened() && !(m_dwStateFlags & 0x10))
        AdvanceOnFrontEnemies();
      else if (IsOwnAreaThreatened())
        EngageFront();
      else if (IsLeftThreatened())
        EngageLeft();
      else if (IsRightThreatened())
        EngageRight();
      else
        EngageRearWhenThreatened();
      return;
    case 32:
    case 256:
      // Still on its way, the battalion answers only enemies in its own area, so that threats in
      // other sectors don't draw it off the march.
      if (IsAwayFromOrderTarget()) {
        if (IsOwnAreaThreatened()) EngageFront();
        return;
      }
      if (IsFrontThreatened())
        AdvanceOnFrontEnemies();
      else if (IsOwnAreaThreatened())
        EngageFront();
      else if (IsLeftThreatened())
        EngageLeft();
      else if (IsRightThreatened())
        EngageRight();
      return;
    case 512:
      if (IsFrontThreatened())
        EngageFront();
      else if (IsOwnAreaThreatened())
        EngageOwnArea();
      else
        EngageRearWhenThreatened();
      return;
    case 2048:
      if (m_pDivision && m_pDivision->m_bIdle) EngageRearWhenThreatened();
      return;
    case 0x10000: {
      const bool bFarFrontCounts = IsFarFrontThreatened() && IsSiegeType();
      // Enemies in the front, own area or flanks make the battalion give ground, while those in
      // the far front alone are met by engaging the front.
      if (IsFrontThreatened() || IsOwnAreaThreatened() || IsLeftThreatened() ||
          IsRightThreatened() || bFarFrontCounts)
        BackOff();
      else if (IsFarFrontThreatened())
        EngageFront();
      else
        EngageRearWhenThreatened();
      return;
    }
    case 0x20000:
      // Once the action matches the order, all sectors are answered by priority. Before that, the
      // battalion only charges forward, and only with its own area clear.
      if (m_Action.GetType() == 0x20000) {
        if (IsFarFrontThreatened() || IsFrontThreatened())
          (void)ChargeEnemyConcentration();
        else if (IsOwnAreaThreatened())
          EngageOwnArea();
        else if (IsLeftThreatened())
          EngageLeft();
        else if (IsRightThreatened())
          EngageRight();
        else
          EngageRearWhenThreatened();
      } else if ((IsFarFrontThreatened() || IsFrontThreatened()) && !IsOwnAreaThreatened()) {
        (void)ChargeEnemyConcentration();
      }
      return;
    default:
      return;
  }
}

// Compared with the field version, this one engages where the other charges or advances. Its
// single charge is under order 0x20000, before the action has taken that type, at enemies who are
// in the far front but not yet in the front or own area.
void CBattalion::ReactAsSiegeBattalion() {
  switch (m_Order.GetType()) {
    case 1:
    case 2:
    case 4:
      if (IsFrontThreatened())
        EngageFront();
      else if (IsOwnAreaThreatened())
        EngageOwnArea();
      else if (IsLeftThreatened())
        EngageLeft();
      else if (IsRightThreatened())
        EngageRight();
      else
        EngageRearWhenThreatened();
      return;
    case 8:
      if (IsOwnAreaThreatened())
        EngageFront();
      else if (IsLeftThreatened())
        EngageLeft();
      else if (IsRightThreatened())
        EngageRight();
      else
        EngageRearWhenThreatened();
      return;
    case 512:
      if (IsFrontThreatened())
        EngageFront();
      else if (IsOwnAreaThreatened())
        EngageOwnArea();
      // Tested in addition to the sectors above, not as their last alternative, so a threatened
      // rear is answered even after the front or own area was engaged.
      EngageRearWhenThreatened();
      return;
    case 2048:
      if (IsOwnAreaThreatened()) EngageOwnArea();
      EngageRearWhenThreatened();
      return;
    case 0x20000:
      if (m_Action.GetType() == 0x20000) {
        if (IsFrontThreatened())
          EngageFront();
        else if (IsOwnAreaThreatened())
          EngageOwnArea();
        else if (IsLeftThreatened())
          EngageLeft();
        else if (IsRightThreatened())
          EngageRight();
        else
          EngageRearWhenThreatened();
      } else if (IsFarFrontThreatened() && !IsFrontThreatened() && !IsOwnAreaThreatened()) {
        (void)ChargeEnemyConcentration();
      }
      return;
    default:
      return;
  }
}

void CBattalion::BackOff() {
  // Index 7 is the middle band of sector 2, the rear, so the retreat goes straight back rather
  // than towards a flank. The rectangle is the one UpdateIntelligence last laid out.
  CPoint2i pt = GetPointTowards(m_aSectorRects[2 * 3 + 1], 0.8);
  const int nWidth = m_pBattlefield ? m_pBattlefield->m_nWidth : 0;
  const int nHeight = m_pBattlefield ? m_pBattlefield->m_nHeight : 0;
  const COrientation facing = m_pArmy ? m_pArmy->m_Facing : COrientation();
  // Facing east or west the rear lies at a side edge: keep off the top and bottom edges and
  // fight where the battalion stands when the edge behind it is too near.
  const bool bEast = facing.IsSameDirection16(COrientation(16, 4));
  const bool bWest = facing.IsSameDirection16(COrientation(16, 12));
  if (bEast || bWest) {
    // The shift goes further to the rear: facing east, that is towards smaller x.
    const int nShift = bEast ? -200 : 200;
    if (pt.m_nY < 200) {
      pt.m_nY = 200;
      pt.m_nX += nShift;
    } else if (pt.m_nY > nHeight - 200) {
      pt.m_nY = nHeight - 200;
      pt.m_nX += nShift;
    }
    // Tested after the shift, which can itself bring the point too near the edge. Facing east, a
    // point at (500, 120) becomes (300, 200); 300 is below 350, so the battalion fights where it
    // is.
    if ((bEast && pt.m_nX < 350) || (bWest && pt.m_nX > nWidth - 350)) {
      EngageOwnArea();
      return;
    }
  }
  MoveToPoint(pt);
}
