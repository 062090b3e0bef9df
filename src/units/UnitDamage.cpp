// How a unit loses hit points and morale, dies and flees, and how its planning step keeps
// discipline: the morale test with its rout, and the call for help after a missile hit.
#include <algorithm>
#include <cmath>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/math/MathLib.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "shell/SoundX.h"
#include "units/Unit.h"

namespace {
constexpr uint32_t kDamageOnLadder = 0x2;
constexpr uint32_t kDamageFalling = 0x8;
// Equals 0x2 | 0x8, so that one test catches a unit on a ladder as well as one already falling.
constexpr uint32_t kDamageLadderOrFalling = 0xa;
constexpr uint32_t kDamageCarriesLadder = 0x1;
constexpr uint32_t kDamageWallOrRoof = 0x30;
// The castle pieces with edges a unit can fall from.
constexpr uint32_t kDamageEdgeKinds = 0x1e020000;

// Turns a heading in degrees into a unit vector: 0 gives (0, -1) and 90 gives (1, 0). The sine and
// cosine wrap, so callers may pass sums beyond 360.
CVector2d DamageHeadingVector(double dDegrees) {
  const double r = dDegrees * 3.14159265358979323846 / 180.0;
  return CVector2d(std::sin(r), -std::cos(r));
}

// A divisor of the blow; a unit without armour values takes the blow whole instead of dividing
// by zero.
double DamageDivisor(double dArmour) { return dArmour > 0.0 ? dArmour : 1.0; }

// h = 1 + 5 x popularity / 10000 of the division's general, 1 without one.
double DamagePopularityWeight(const CUnit& u) {
  // A popularity of 1000 gives 1.5, which turns the division's loss of 300 morale in Die into 450.
  const CPerson* g = u.m_pDivision ? u.m_pDivision->m_pGeneral : nullptr;
  return g ? 1.0 + 5.0 * g->m_nPopularity / 10000.0 : 1.0;
}
}  // namespace

// Returns the whole hit points the blow was worth after armour and guard, 0 for a unit already at
// zero. Without an attacker, or with bNoSide, the facing does not count: the divisor stays 1 and
// the block chance 0.
int CUnit::ApplyDamage(double dDamage, CUnit* pAttacker, bool bNoBlock, bool bNoSide) {
  if (m_nStrength <= 0) return 0;
  const bool bSided = pAttacker && !bNoSide;
  if (dDamage > 0.0) {
    // A hit climber lets go of the ladder it stands on (it stays on it).
    if ((m_dwStateFlags & kDamageOnLadder) && m_pUsedObject &&
        (m_pUsedObject->m_dwType & TERRAIN_LADDER) && m_pUsedObject->m_pCarrier == this)
      m_pUsedObject->m_pCarrier = nullptr;
    // Added before the armour division, so armour reduces the general's bonus along with the blow
    // itself.
    if (bSided) dDamage += pAttacker->GetGeneralAttackBonus();
    (void)AddFatigue(4);
  }
  double dDivisor = 1.0;
  double dBlockChance = 0.0;
  if (bSided) {
    // Compares the two headings in sixteenths of a circle. Nearly equal headings mean a blow from
    // behind, about 8 steps apart means face to face, and 3 to 6 or 11 to 13 is the flank. A blow
    // from behind leaves the block chance at 0.
    const int s = pAttacker->m_hHeading.GetClockwiseSteps16(m_hHeading);
    if (s <= 2 || s >= 14) {
      dDivisor = DamageDivisor(m_dRearArmour);
      AdjustMorale(-10);
    } else if (s >= 7 && s <= 10) {
      dDivisor = DamageDivisor(m_dFrontArmour);
      dBlockChance = GetBlockChance();
    } else {
      dDivisor = DamageDivisor(m_dFlankArmour);
      dBlockChance = GetBlockValue() * ((IsMeleeType() || m_nUnitType == 5) ? 0.9 : 0.7);
      AdjustMorale(-5);
    }
  }
  // Stands before the block roll, so a ranged unit takes this shock even when its guard then
  // absorbs the whole blow.
  if (IsRangedType() && dDamage > 0.0) {
    AdjustMorale(-100);
    m_dShockValue += 50;
  }
  dDamage /= dDivisor;
  if (!bNoBlock && Random(1, 100, __LINE__) < dBlockChance) {
    // The guard soaks up the blow and wears down by it. With damage 20 against guard 12, 8 gets
    // through and the guard ends at 0; with damage 5 the guard drops to 7 and the damage becomes
    // -7, which the test for positive damage below discards.
    const double dOldGuard = m_dGuard;
    m_dGuard -= dDamage;
    dDamage -= dOldGuard;
    if (m_dGuard < 0.0) m_dGuard = 0.0;
  }
  if (bSided) {
    const int nBlow = pAttacker->GetGeneralMoraleBlow();
    if (nBlow < 0) {
      m_nEmote = 1;
      m_nEmoteTimer = 1;
      AdjustMorale(nBlow - 10);
    }
  }
  const int nBefore = m_nStrength;
  // Cuts off the fraction: a blow worth 0.9 after armour costs no hit points.
  const int nDamage = static_cast<int>(dDamage);
  if (nDamage > 0) {
    m_nRecentDamage += nDamage;
    AdjustMorale(-10);
    // Hit points end at 0: a unit never shows negative health.
    m_nStrength = std::max(0, m_nStrength - nDamage);
    // Has to run before the kill is booked below: it may set the strength back to 1, and then no
    // merit is given and no loss counted.
    if (nBefore > 0 && m_nStrength == 0 && IsCommandUnit()) CheckGeneralDeath();
  }
  // Remembers the flag as it was before this blow, because the booking below sets it.
  const bool bBooked = m_bLossCounted;
  if (m_nStrength <= 0 && !bBooked && pAttacker && !IsFriendlyTo(pAttacker)) {
    // The generals' history records join with the persons' records.
    BookKillMerit(pAttacker, true);
    if (IsArmyCommander())
      pAttacker->AdjustMorale(500);
    else if (IsDivisionGeneral())
      pAttacker->AdjustMorale(300);
    else if (IsBattalionLeader())
      pAttacker->AdjustMorale(100);
    else
      pAttacker->AdjustMorale(15);
    m_bLossCounted = true;
  }
  // Charged once, on crossing the mark of 25: a drop from 40 to 20 pays it, one from 20 to 10 does
  // not. A unit whose killing blow is this one is left out.
  if ((m_nStrength > 0 || bBooked) && nBefore > 25 && m_nStrength <= 25) AdjustMorale(-30);
  if (!(m_dwStateFlags & kDamageLadderOrFalling)) (void)ReactToAttacker(pAttacker);
  return nDamage > 0 ? nDamage : 0;
}

// Works in two steps over separate calls. The first, while m_bAlive is set, drops what the unit
// carries, starts a fall and clears the flag. The next finds the flag cleared, takes the unit off
// the field and charges the morale losses.
bool CUnit::Die() {
  UpdateSpeed(0.0);
  if (!m_bAlive) {
    // The death animation's frames join with the animation tables; until then it has played to
    // its last frame by the next death step.
    if (m_bOnField) {
      m_nRecallCooldown = -1;
      m_bFighting = false;
      // Clearing this flag keeps a later call out of this branch, so the battalion's loss and the
      // morale penalties below are booked once.
      m_bOnField = false;
      NoteFilingChange();
      if (m_pBattalion) m_pBattalion->OnUnitLost(this);
      (void)m_Action.SetTarget(this, nullptr, true, false);
      if (m_pBattlefield && m_pBattlefield->HasGrid())
        m_pBattlefield->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), this);
      const double h = DamagePopularityWeight(*this);
      // An army commander's death costs his battalion, his division and the whole army; a division
      // general's spares the army. A battalion leader's death costs his own battalion a fixed
      // amount, without the popularity weight.
      if (IsArmyCommander() || IsDivisionGeneral()) {
        if (m_pBattalion) m_pBattalion->AdjustMorale(static_cast<int>(-100 * h));
        if (m_pDivision) m_pDivision->AdjustMorale(static_cast<int>(-300 * h));
        if (IsArmyCommander() && m_pArmy) m_pArmy->AdjustMorale(-2000, false);
      } else if (IsBattalionLeader()) {
        if (m_pBattalion) m_pBattalion->AdjustMorale(-200);
      }
    } else if (m_nStrength > 0 || m_bLost) {
      m_bAlive = true;
      NoteFilingChange();
    }
    return true;
  }

  if (IsDivisionGeneral() && !m_bLossCounted) {
    // The enemy general's credit (merit counters, pop-up, history) joins with the persons'
    // records.
    m_bLossCounted = true;
  }
  // Kept in a local because both the fall direction and the release of the object below depend on
  // it, and the member is cleared on the way.
  CTerrain* pUsed = m_pUsedObject;
  const bool bOnLadderObject = pUsed && (pUsed->m_dwType & TERRAIN_LADDER);
  if (m_dwStateFlags & kDamageOnLadder) {
    m_dwStateFlags &= ~kDamageOnLadder;
    m_dwStateFlags |= kDamageFalling;
    // Off the ladder backwards, or anywhere from a ladder that is not there.
    const double dHeading = bOnLadderObject ? pUsed->m_Orientation.GetHeading() + 180.0
                                            : static_cast<double>(Random(0, 359, __LINE__));
    m_vVelocity = DamageHeadingVector(dHeading) * (m_dBaseSpeed * 0.5);
    if (Random(1, 100, __LINE__) < 95) {
      const int nKind = 14 + Random(0, 2, __LINE__);
      if (m_pSound) (void)m_pSound->RequestBattleSound(nKind, m_ptPosition);
    }
  } else {
    FallFromWallEdge();
  }
  if (pUsed) {
    // A carried flag or ladder drops to the ground; a ladder the unit stood on stays up.
    if (pUsed->m_pCarrier == this) {
      if (bOnLadderObject && pUsed->m_nState == 1)
        pUsed->m_pCarrier = nullptr;
      else
        pUsed->DropFromCarrier();
    }
    m_pUsedObject = nullptr;
    m_dwStateFlags &= ~kDamageCarriesLadder;
  }
  m_Action.m_bMoving = false;
  m_Action.m_bAttacking = false;
  m_Action.m_bPlayOnce = false;
  COrientation final;
  final.SetHeading(static_cast<float>(Random(0, 7, __LINE__) * 45));
  // Both headings get the same value, so no turn is left to carry out.
  m_hHeading = final;
  m_hDesiredHeading = final;
  m_bAlive = false;
  NoteFilingChange();
  if ((IsArmyCommander() || IsDivisionGeneral()) && m_pDivision && m_pDivision->m_pGeneral)
    m_pDivision->m_pGeneral->m_bAlive = false;
  ReleaseAttackers();
  return true;
}

// Replaces the unit's order by a withdrawal (type 5) to a point far behind its army's facing, then
// plans the path and takes the first waypoint. m_Order must be set before the planning, which
// reads it.
void CUnit::Flee() {
  m_bInPlace = false;
  (void)m_Action.SetTarget(this, nullptr, true, false);
  // A failed plan leaves the list as it is, so old waypoints would otherwise be taken as the way
  // out.
  m_OrderList.Clear();
  COrder order;
  order.m_nType = 5;
  const double dArmyHeading = m_pArmy ? m_pArmy->m_Facing.GetHeading() : 0.0;
  order.m_Orientation.SetHeading(static_cast<float>(dArmyHeading));
  // Relative to the army's heading: with the army facing 90, a value of 180 gives 270, a point
  // 10000 to the left.
  double a = 180 + Random(-45, 45, __LINE__);
  auto pointFor = [&](double dAngle) {
    const CVector2d v = m_vPosition + DamageHeadingVector(dArmyHeading + dAngle) * 10000.0;
    const CPoint2i p(v);
    return m_pBattlefield ? m_pBattlefield->FindNearestFreePoint(p, this, 10000, true) : p;
  };
  CPoint2i target = pointFor(a);
  if (m_pBattlefield) {
    const CPathMapInformation& map = m_pBattlefield->m_Info.m_PathController[0].m_PathMap;
    // Each try swings on from the last angle by a wider margin, from 8 degrees up to 63 on the
    // twelfth. After that the last point is used as it is.
    for (int i = 0; i < 12 && !map.IsPointPassable(target); ++i) {
      const int w = 8 + 5 * i;
      a += Random(-w, w, __LINE__);
      target = pointFor(a);
    }
  }
  order.SetTargetPoint(target, __LINE__, __FILE__);
  m_Order = order;
  (void)PlanOrderPath(nullptr);
  (void)TakeNextOrder();
}

void CUnit::DisciplineStep() {
  MoraleTest();
  UpdateBattleFatigue();
  // A division general's items heal his unit.
  const int nHeal = GetGeneralTroopBonus(0);
  if (nHeal > 0 && Heal(nHeal)) {
    m_nEmote = 5;
    m_nEmoteTimer = 15;
  }
  // The cooldown keeps a straying unit from getting a new recall at each step. Die sets it to -1,
  // which fails this test too.
  if (m_pBattalion && m_nRecallCooldown == 0 &&
      IsAwayFromBattalion(m_pBattalion->m_nEngageRange + 500)) {
    m_nRecallCooldown = 50;
    const CPoint2i b = m_pBattalion->m_ptPosition;
    const int dx = Random(-150, 150, __LINE__);
    const int dy = Random(-150, 150, __LINE__);
    m_pBattalion->GiveUnitOrder(this,
                                COrder(__LINE__, __FILE__, 1, CPoint2i(b.m_nX + dx, b.m_nY + dy),
                                       -1, COrientation(m_ptPosition, b), 512, -1),
                                true, false, 100, nullptr);
  }
}

void CUnit::MoraleTest() {
  if (m_Action.GetType() == 5 || m_nStrength <= 0) return;
  const double dBonus = m_pArmy ? m_pArmy->m_dMoraleBonus : 0.0;
  // Taken once, before the changes below, so what they do to the morale counts from the next test
  // on.
  const double c = dBonus + m_dMorale;
  // The morale needed to stand firm: a command factor of 1.0 asks for 500, one of 0.5 for 1000.
  const int f = static_cast<int>((1.5 - GetCommandFactor(GAME_IsIrda() ? 0.7 : 0.3, -1)) * 1000);
  // For a division of three units or fewer by this count, both losses can apply in one test, 101
  // in all, and neither takes the morale below 0.
  if (m_pDivision && !m_pDivision->HasMoreUnitsThan(3, false, true, -1)) {
    if (c > 500) m_dMorale = std::max(0.0, m_dMorale - 1);
    if (dBonus < 1) m_dMorale = std::max(0.0, m_dMorale - 100);
  }
  if (!m_pDivision || !m_pDivision->GetGeneralUnit(false, true, false)) AdjustMorale(-50);
  // An inspiring lord standing, or else an inspiring general of the division standing, lifts
  // every unit's heart.
  auto inspires = [](const CUnit* pLeader) {
    const CPerson* p = pLeader && pLeader->m_pDivision ? pLeader->m_pDivision->m_pGeneral : nullptr;
    // Strength 1 is what CheckGeneralDeath leaves a spared general with; such a leader no longer
    // inspires.
    return p && pLeader->m_nStrength > 1 &&
           ((p->GetSpecialAbilityFlags() & 0x40000000u) || (p->m_dwTraitFlags & 0x40u));
  };
  if (inspires(m_pArmy ? m_pArmy->GetLordUnit(true) : nullptr) ||
      inspires(m_pDivision ? m_pDivision->GetGeneralUnit(false, true, false) : nullptr))
    AdjustMorale(25);
  const double h = m_nFatigue / 10000.0;
  if (h > 0.3 && f < c) AdjustMorale(-1.25 * h * h);
  // A unit above the threshold never reaches the rout roll, unless it is down to its last hit
  // point.
  if (f < c && m_nStrength > 1) {
    if (!(m_pArmy && m_pArmy->m_bIsCastleDefender) && m_dMorale > 1500)
      AdjustMorale(-1);
    else if (m_pArmy && !m_pArmy->m_bHasFlags)
      AdjustMorale(-7);
    return;
  }
  if (m_nEmote == 2 && m_nStrength > 1) return;
  // The chance to rout in about ten thousandths: 100 for a morale of 700, and this starting value
  // for one from 51 to 200.
  int m = 750;
  if (m_nStrength == 1)
    m = 5000;
  else if (c > 800)
    m = 50;
  else if (c > 600)
    m = 100;
  else if (c > 400)
    m = 250;
  else if (c > 200)
    m = 500;
  else if (c <= 50)
    m = 1000;
  // Whole-number division: a resistance of 2 turns 750 into 53, and a high one can bring the
  // chance to 0, which no roll goes below.
  if (m_pArmy && m_pArmy->m_nPanicResistance > 1) m = m / (7 * m_pArmy->m_nPanicResistance);
  if (Random(0, 10000, __LINE__) < m) {
    if (m_pBattlefield) {
      CRect2i rc = m_rcMoveBody.Translated(m_ptPosition);
      rc.Inflate(200, 200);
      CUnitList friends;
      m_pBattlefield->GetFriendlyUnitsInRect(rc, &friends, m_pArmy);
      for (CUnit* u : friends.m_lstUnits)
        if (u) u->AdjustMorale(-200);
    }
    Flee();
  }
}

// Sends the unit and nearby comrades charging at the enemy (behaviour 2), unless its own roll lets
// it stand. True means the hit was dealt with either way; false comes from a unit without hit
// points, on a ladder or falling.
bool CUnit::CallForHelp(CUnit* pEnemy) {
  if (m_nStrength <= 0 || (m_dwStateFlags & kDamageLadderOrFalling)) return false;
  if (Random(1, 100, __LINE__) <= GetStandChance(pEnemy)) return true;
  CUnitList helpers;
  int nFound = 0;
  if (m_pBattalion) {
    for (CUnit* u : m_pBattalion->m_UnitList.m_lstUnits) {
      if (!u || u == this || !u->m_bOnField || !u->m_bAlive) continue;
      const int64_t dx = static_cast<int64_t>(u->m_ptPosition.m_nX) - m_ptPosition.m_nX;
      const int64_t dy = static_cast<int64_t>(u->m_ptPosition.m_nY) - m_ptPosition.m_nY;
      if (dx * dx + dy * dy >= 100 * 100) continue;
      if (Random(1, 100, __LINE__) <= u->GetStandChance(pEnemy)) continue;
      // A command unit gathers at most three helpers of any rank and goes itself when it finds
      // fewer. An ordinary unit takes every ordinary comrade who fails the roll, and always goes
      // along.
      if (IsCommandUnit()) {
        helpers.Add(u);
        if (++nFound == 3) break;
      } else if (!u->IsCommandUnit()) {
        helpers.Add(u);
      }
    }
  }
  if (!IsCommandUnit() || nFound < 3) helpers.Add(this);
  for (CUnit* u : helpers.m_lstUnits) {
    if (pEnemy) u->m_Action.SetTargetPoint(pEnemy->m_ptPosition, __LINE__, __FILE__);
    if (u->m_bAlive && u->m_nStrength > 0) (void)u->ChangeBehaviourDirect(2);
  }
  return true;
}

void CUnit::FallFromWallEdge() {
  // Only in the castle variants, for a unit up on a wall top or roof that is not a melee type.
  const EGameVariant v = GAME_GetVariant();
  if (v != EGameVariant::Ulvo && v != EGameVariant::Pemra) return;
  if (!(m_dwStateFlags & kDamageWallOrRoof) || IsMeleeType() || !m_pBattlefield) return;
  const CTerrain* pEdge = FindNearestTerrainObject(static_cast<int>(kDamageEdgeKinds), 50, nullptr);
  if (!pEdge) return;
  CPoint2i side(0, 0);
  const int d = pEdge->GetEdgeDistance(m_ptPosition, &side, 1);
  if (d < 0 || d > 30) return;
  // Keeps just the sign of each axis, so the step outward is 6 to 12 on an axis whatever the
  // length of side, and 0 where side has none.
  const int sx = side.m_nX > 0 ? 1 : (side.m_nX < 0 ? -1 : 0);
  const int sy = side.m_nY > 0 ? 1 : (side.m_nY < 0 ? -1 : 0);
  const CPoint2i out(sx * Random(6, 12, __LINE__), sy * Random(6, 12, __LINE__));
  const CPoint2i at = m_ptPosition + out;
  const double dBelow = m_pBattlefield->GetAltitudeAt(at, true, false, nullptr, 1);
  // Too small a difference in height at the point outside means no fall.
  if (std::fabs(dBelow - m_dAltitude) < 35.0) return;
  m_dwStateFlags |= kDamageFalling;
  m_vVelocity = CVector2d(out);
  if (Random(1, 100, __LINE__) <= 94) {
    const int nKind = 14 + Random(0, 2, __LINE__);
    if (m_pSound) (void)m_pSound->RequestBattleSound(nKind, m_ptPosition);
  }
}

// Called when a command unit's strength has just reached 0. Setting it to 1 spares the unit;
// leaving it at 0 lets the death go ahead.
void CUnit::CheckGeneralDeath() {
  const CPerson* p = m_pBattalion ? m_pBattalion->m_pCommander : nullptr;
  if (!p) return;
  // Nothing below lowers the strength again, so a full condition always spares him.
  if (p->IsConditionFull()) m_nStrength = 1;
  const int nSurvival = p->GetEffectiveSurvivalRating();
  const bool bRoll = p->RollDeath(1);
  // The recent damage already includes the present blow. With a rating of 40, 79 still counts as
  // light and 80 does not.
  const bool bLight = m_nRecentDamage < 2 * nSurvival;
  if (!GAME_IsIrda()) {
    if (bRoll && bLight) m_nStrength = 1;
    return;
  }
  // In this variant sparing is the rule. Death needs the roll together with heavy damage, or an
  // army with the last-leader mark when the unit is not its commander.
  if (!(bRoll && !bLight) && !(m_pArmy && m_pArmy->m_bLastLeaderMark && !IsArmyCommander()))
    m_nStrength = 1;
}
