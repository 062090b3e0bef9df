// A division thinking for itself on its working steps: rout and rally, withdrawal to regroup,
// the general's once-per-battle interventions, pursuit of its target division, duels of the
// generals, support of engaged battalions and reactions to pressure in its sectors; and the
// division commands through which it (and the army and the battle mode) acts.
#include <cmath>
#include <cstdint>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/DivFormation.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// Both coordinates at this value mean "no point given". OrderRegroup and AttackPoint then choose a
// point themselves, and GetArmyGoalPoint returns it when there is no army.
constexpr int kUnsetCoordinate = -1000;

int DivisionDraw(int nLow, int nHigh, int nLine) {
  return RandomInt(nLow, nHigh, 0, __FILE__, nLine);
}

bool DivisionIsUnset(const CPoint2i& pt) {
  // Both coordinates have to match, so a point with just one of them at -1000 still counts as a
  // real point.
  return pt.m_nX == kUnsetCoordinate && pt.m_nY == kUnsetCoordinate;
}

// Facing within 11.25 degrees of 90 (east) or in the same 16-direction as 270 (west) or 0.
bool DivisionFacesEast(const COrientation& facing) {
  return facing.IsSameDirection16(COrientation(16, 4));
}
bool DivisionFacesWest(const COrientation& facing) {
  return facing.IsSameDirection16(COrientation(16, 12));
}
bool DivisionFacesNorth(const COrientation& facing) {
  return facing.IsSameDirection16(COrientation(16, 0));
}
}  // namespace

// ---- The division's links to the army's order gate, the battalions' order intake, the enemy
// ---- lists and the army's goal. Each is the one place the AI reaches them.

bool CDivision::SendSelfOrder(std::unique_ptr<COrder> pOrder, bool bForced) {
  // Without an army there is no gate to pass: the order is destroyed with its pointer and the
  // caller gets false.
  if (!m_pArmy) return false;
  // Queue and steps are cleared with the order, so it replaces what was lined up instead of
  // waiting behind it. bForced sets the command flag and the force option together.
  return m_pArmy->SendOrderToDivision(
      this, std::move(pOrder),
      {.bClearQueue = true, .bClearSteps = true, .bCommandFlag = bForced, .bForce = bForced});
}

bool CDivision::GiveSelfBattalionOrder(int nBattID, std::unique_ptr<COrder> pOrder) {
  return GiveBattalionOrder(nBattID, std::move(pOrder),
                            {.bClearPending = true, .bNewOrder = true, .bResume = true});
}

void CDivision::CollectEnemyDivisions(CDivList& out) const {
  // Without an army the list stays as the caller passed it, so GeneralDuel then searches an empty
  // one.
  if (m_pArmy) m_pArmy->GetEnemyDivisions(&out, true, true, true);
}

CPoint2i CDivision::GetArmyGoalPoint() const {
  return m_pArmy ? m_pArmy->GetMainTargetPos(CPoint2i(kUnsetCoordinate, kUnsetCoordinate))
                 : CPoint2i(kUnsetCoordinate, kUnsetCoordinate);
}

bool CDivision::IsUnitAwayFromDivision(const CUnit* pUnit, int nDistance) const {
  return pUnit && pUnit->IsAwayFromDivision(nDistance);
}

CPoint2i CDivision::GetSelfSlotOffset(const CBattalion* pBatt, const COrientation& heading,
                                      const CDivFormation* pFormation) const {
  // A zero offset puts the battalion on the order's target itself, since ChangeFormation adds the
  // result to that point.
  if (!pFormation || !pBatt) return CPoint2i(0, 0);
  return GetBattalionSlotOffset(pBatt, heading, pFormation);
}

// ---- The AI step.

void CDivision::QueueDivisionPopup(int nMsgID) {
  if (m_pArmy && m_pArmy->IsLocalHumanArmy()) m_pArmy->AddPopupMsg(nMsgID, m_pGeneral);
}

int CDivision::GetGeneralLeadershipByte() const {
  // The cast keeps the low eight bits as a signed number, so 127 is the highest leadership that
  // stays positive in the morale sums of Think.
  return m_pGeneral ? static_cast<int8_t>(m_pGeneral->GetLeadership()) : 0;
}

double CDivision::GetCombatStrengthLeft() const {
  // Before the battle is prepared no start strength exists: the division counts as whole.
  if (m_nInitialStrength <= 0) return 1.0;
  // The cast comes before the division to keep the fraction: 450 left of 600 gives 0.75, where
  // whole numbers would give 0.
  return static_cast<double>(m_BattList.GetTotalCombatStrength(true, true)) / m_nInitialStrength;
}

// The stages run from the gravest to the mildest. A stage that orders a retreat or a regroup
// returns at once, so that no later stage sends a second order over it in the same step.
void CDivision::Think() {
  if (!m_bHasActiveUnits || m_bWithdrawn || m_bRegrouping) return;
  // ReactToSectors sets the counter to -1 after a fall back. While it is negative each step lowers
  // the rearm value, and once that is below zero the counter starts again at 0.
  if (m_nFallBackCounter < 0) {
    --m_nFallBackRearm;
    if (m_nFallBackRearm < 0) m_nFallBackCounter = 0;
  }
  // A retreating division is left alone from here on, so nothing below can call it back or replace
  // the retreat.
  if (m_Order.GetType() == ORDER_RETREAT) return;

  m_nDistanceToTarget = GetPointDistance(m_Order.GetTargetPoint(), m_ptPosition);
  // m_bAbilityUsed is shared by all the general's interventions (inspire, rally, withdraw,
  // regroup): the first one taken rules out the others for this division. The uses are counted in
  // the army, so its divisions draw on one common stock. Division 0 is left out of them.
  if (!m_bAbilityUsed && m_nDivID != 0 && m_pArmy && m_pArmy->m_nInspireUses > 0 &&
      m_pArmy->HasNoFlags()) {
    const CUnit* pGeneralUnit = GetGeneralUnit(false, true, false);
    if (pGeneralUnit && pGeneralUnit->m_nStrength > 150) {
      // The draw has to fall below the integrity, so a general with 85 or less never inspires, and
      // each point above that improves his chance.
      const int nDraw = DivisionDraw(85, 100, __LINE__);
      // The general inspires a division that still has more than five of its units: a division
      // never has more than four battalions, so the count is of units.
      if (m_pGeneral && nDraw < m_pGeneral->m_nIntegrity && SumBattalionUnitCounts() > 5) {
        QueueDivisionPopup(14);
        AdjustMorale(30 * GetGeneralLeadershipByte());
        m_bAbilityUsed = true;
        --m_pArmy->m_nInspireUses;
      }
    }
  }

  const double s = GetCombatStrengthLeft();
  // GetAggression never falls below 0.1, so the divisions by it below are defined.
  const double a = GetAggression();

  // An aggressive division considers rout later: with aggression 0.5 the limit is 0.6 of the start
  // strength, with 1.0 it is 0.3. Morale under 1200 opens the test at any strength.
  if (s < 0.3 / a || m_nMorale < 1200) {
    int g = 1200;
    const CUnit* pGeneralUnit = FindGeneralUnit(false, true, false);
    // g is the upper bound of the morale draw below. Integrity 60 gives 1200, the same as no
    // general on the field; 80 gives 1100 and makes a rout rarer, 40 gives 1300 and makes it
    // likelier.
    if (pGeneralUnit && m_pGeneral) g = (300 - m_pGeneral->m_nIntegrity) * 5;
    // All three draws must succeed. Hit points of 300 or more, or morale of at least g, prevent a
    // rout altogether. A failed draw skips the ones after it, so reordering them changes how many
    // random numbers are used.
    const bool bRouts = DivisionDraw(0, 300, __LINE__) > m_nHitPoints &&
                        DivisionDraw(0, g, __LINE__) > m_nMorale &&
                        DivisionDraw(1, 100, __LINE__) <= 30;
    if (bRouts) {
      // A rally is open to a human player's army only, and needs the general's unit on the field
      // and his trait bit 0x10. When one condition fails, the rout goes ahead.
      const bool bRally = m_pArmy && m_pArmy->m_Player.IsHuman() && m_nDivID != 0 &&
                          m_pArmy->m_nRallyUses > 0 && !m_bAbilityUsed && pGeneralUnit &&
                          m_pGeneral && (m_pGeneral->m_dwTraitFlags & 0x10);
      if (!bRally) {
        RetreatFromBattle();
        return;
      }
      QueueDivisionPopup(15);
      AdjustMorale(20 * GetGeneralLeadershipByte());
      m_bAbilityUsed = true;
      --m_pArmy->m_nRallyUses;
    } else if (!GAME_IsIrda()) {
      // A division that did not rout may still desert when it has fewer than five units. Loyalty
      // 80 loses this draw about 92 times in 100, and a missing general counts as loyalty 0.
      const int nDraw = DivisionDraw(0, 1000, __LINE__);
      const int nLoyalty = m_pGeneral ? m_pGeneral->m_nLoyalty : 0;
      if (nDraw > nLoyalty && (m_BattList.IsEmpty() || SumBattalionUnitCounts() < 5)) {
        RetreatFromBattle();
        return;
      }
    }
  }

  if (m_pGeneral && m_pArmy) {
    const int nType = m_Order.GetType();
    // Steadiness 45 with aggression 0.5 gives (85 - 45) / 100 / 0.5 = 0.8, so the division thinks
    // of regrouping below 80 % strength. A steadiness of 85 or more brings the limit to zero or
    // less.
    const double dLimit = ((85 - m_pGeneral->m_nSteadiness) / 100.0) / a;
    // The odds test holds while the army has fewer than one and a half times the enemy's live
    // divisions: 5 against 4 passes (10 < 12), 6 against 4 does not (12 < 12).
    if (s < dLimit && 2 * m_pArmy->m_nLiveDivisionCount < 3 * m_pArmy->GetEnemyLiveDivisionCount() &&
        nType != ORDER_REGROUP && nType != ORDER_CHARGE && nType != ORDER_STAND_GROUND) {
      // Morale of 1000 or more can never lose this draw; at morale 500 about one step in three
      // does.
      if (DivisionDraw(0, 1500, __LINE__) > m_nMorale + 500) {
        // OrderRegroup refuses while the cooldown is above zero, so it is cleared first.
        m_nRegroupCooldown = 0;
        OrderRegroup(600, CPoint2i(kUnsetCoordinate, kUnsetCoordinate));
        return;
      }
    }
  }
  // The scripted regroup of one general of the Pemra and Ulvo campaigns reads the campaign's
  // mission number, which the campaign record does not keep yet; it never happens here.

  if (!m_bAbilityUsed && m_nDivID != 0 && s < 0.7 && GetStrengthRatio(true) < 0.7 && m_pGeneral &&
      m_pArmy && GetGeneralUnit(false, true, false) &&
      DivisionDraw(0, 90, __LINE__) > m_pGeneral->m_nIntegrity) {
    // c is the percentage that the draws below must stay under. With s = 0.5 it is 30; an army
    // strength share of 0.125 adds 12 and makes it 42. As s is below 0.7 here, c starts at 10 or
    // more.
    int c = -static_cast<int>(s * 100 - 80);
    const float fShare = m_pArmy->m_fStrengthShare;
    if (fShare < 0.25f) c -= static_cast<int>(100 * fShare - 25);
    // A general's nerve is a battle rating that no record, creation rule or campaign step gives
    // a value: every general has 0, against which "a draw 1..80 above his nerve" always holds,
    // and every general would take a battered division off the field at his first chance. A
    // general without a nerve rating does not withdraw; the regroup below is still his to order.
    const bool bHasNerve = m_pGeneral->m_nNerve != 0;
    if (bHasNerve && m_pGeneral->m_nLoyalty < 80 && m_pArmy->m_nWithdrawUses > 0 &&
        DivisionDraw(1, 80, __LINE__) > m_pGeneral->m_nNerve && DivisionDraw(1, 100, __LINE__) < c) {
      QueueDivisionPopup(13);
      m_bAbilityUsed = true;
      --m_pArmy->m_nWithdrawUses;
      RetreatFromBattle();
      return;
    }
    if (m_pArmy->m_nRegroupUses > 0 && DivisionDraw(1, 100, __LINE__) < c) {
      QueueDivisionPopup(12);
      m_bAbilityUsed = true;
      --m_pArmy->m_nRegroupUses;
      // This regroup costs morale, unlike the one further up, which spends no use of the general's
      // either.
      AdjustMorale(-700);
      m_nRegroupCooldown = 0;
      OrderRegroup(600, CPoint2i(kUnsetCoordinate, kUnsetCoordinate));
      return;
    }
  }

  const CPoint2i goal = GetArmyGoalPoint();
  if (!DivisionIsUnset(goal)) {
    // Nearness to the goal lifts morale on each working step: 1000 away gives 20, standing on it
    // gives 40. Whole-number division leaves nothing beyond 1950.
    const int d = GetPointDistance(m_ptPosition, goal);
    if (d < 2000) AdjustMorale((2000 - d) / 50);
  }

  (void)KeepPursuingTarget();
  // A castle defender with state bit 0x10 stops here: no duel, no support between battalions and
  // no reaction to its sectors.
  if ((m_dwStateFlags & 0x10) && m_pArmy && m_pArmy->m_bIsCastleDefender) return;
  GeneralDuel();

  int nInMelee = 0;
  for (const CBattalion* b : m_BattList.m_lstBattalions)
    if (!b->m_bIsDestroyed && b->m_bMostlyInMelee) ++nInMelee;
  const int nType = m_Order.GetType();
  if (m_nBattalionCount > 1 && !(m_dwStateFlags & 0x10)) {
    // These order types need half the battalions in melee, rounded down, so one of three is
    // enough. The idle orders of the next branch need just one. m_bReinforced limits support to
    // one attempt until neither branch applies and it is cleared.
    if ((nType & 0x22a0) && nInMelee >= m_nBattalionCount / 2) {
      if (!m_bReinforced) SupportWeakBattalions();
    } else if (m_bIdle && (nType & 0x1c0f)) {
      if (nInMelee > 0 && !m_bReinforced) SupportWeakBattalions();
    } else {
      m_bReinforced = false;
    }
  } else {
    m_bReinforced = false;
  }

  if (m_bSelfOrdered) return;
  ReactToSectors();
}

// What a division does under pressure depends on its type and on its current order's type. Each
// reaction goes through a command that marks the order as the division's own, except
// ChangeFormation and the plain defense order, so Think normally skips this method while that
// order runs.
void CDivision::ReactToSectors() {
  const int nType = m_Order.GetType();
  const CPoint2i unset(kUnsetCoordinate, kUnsetCoordinate);
  switch (m_nDivType) {
    case 0:
    case 1:
    case 3:
    case 4:
      if (nType == 1024) {
        // The counter rises only on steps where the area is pressed and is not reset when the
        // pressure ends. Starting from 0, the eleventh pressed step triggers the fall back.
        if (IsOwnAreaPressed() && ++m_nFallBackCounter > 10) {
          m_nFallBackCounter = -1;
          FallBack(false, 1.7);
          // Only the type word changes, after the move was sent, so that the current order no
          // longer reads as 1024 and does not lead back into this countdown.
          m_Order.m_nType = ORDER_DEFENSE;
        }
      } else if (nType == ORDER_STAND_GROUND || nType == ORDER_DEFENSE) {
        if (!(m_dwStateFlags & 0x10) && IsFrontPressed()) {
          // Type 0 goes back to the formation its own is linked from, types 3 and 4 go on to the
          // first linked one, and type 1 keeps what it has.
          if (m_nDivType == 0) ChangeFormation(true, true, -1);
          if (m_nDivType == 3 || m_nDivType == 4) ChangeFormation(false, true, -1);
        }
      } else if (nType == 2048) {
        if (IsFarFrontPressed()) AttackPoint(unset);
      }
      break;
    case 2:
    case 5:
    case 6:
      if (nType == 8) {
        if (IsOwnAreaPressed()) {
          // Below a fatigue of 3000 the division gives ground with the repeat flag set; a more
          // tired one takes up defense where it stands.
          if (m_nFatigue < 3000) {
            FallBack(true, 1.5);
          } else {
            (void)SendSelfOrder(
                std::make_unique<COrder>(__LINE__, __FILE__, ORDER_DEFENSE, m_ptPosition,
                                         GetFormationID(), m_Orientation, ORDER_NEW, -1),
                false);
          }
        }
      } else if (nType == 1024) {
        // The same countdown as for the other types, but with much more patience: the sixty-first
        // pressed step triggers it, and the fall back goes farther.
        if (IsOwnAreaPressed() && ++m_nFallBackCounter > 60) {
          m_nFallBackCounter = -1;
          FallBack(false, 3.0);
          m_Order.m_nType = ORDER_DEFENSE;
        }
      }
      break;
    default:
      break;
  }
}

// ---- Commands.

void CDivision::AttackDivision(CDivision* pTarget, bool bForce) {
  if (!pTarget) return;
  // The target is recorded only after this test, so a refused attack leaves the earlier pursuit as
  // it was.
  if (m_aAbilityTimers[2] > 0 && !bForce) return;
  m_pTargetDivision = pTarget;
  // The aim point is fixed when the order is made. KeepPursuingTarget compares it with the
  // target's present aim point and calls this method again when they have drifted apart.
  auto pOrder =
      std::make_unique<COrder>(__LINE__, __FILE__, ORDER_ATTACK, pTarget->GetAimPoint(),
                               GetFormationID(), m_Orientation, ORDER_NEW, pTarget->m_nArmyID);
  pOrder->m_nTargetDivision = pTarget->m_nDivID;
  (void)SendSelfOrder(std::move(pOrder), true);
  m_bRepeatOrder = false;
  // While this flag is set, Think skips ReactToSectors and AttackPoint refuses, so sector pressure
  // does not overwrite the attack.
  m_bSelfOrdered = true;
}

bool CDivision::KeepPursuingTarget() {
  CDivision* pTarget = m_pTargetDivision;
  if (!pTarget) return false;
  // A withdrawn target is forgotten, which ends the pursuit. An aim point off the field, tested
  // below, only skips this step and keeps the target.
  if (pTarget->m_bWithdrawn) {
    m_pTargetDivision = nullptr;
    return false;
  }
  const CPoint2i pt = pTarget->GetAimPoint();
  if (m_pBattlefield && !m_pBattlefield->GetBoundsRect().ContainsInclusive(pt)) return false;
  const CPoint2i target = m_Order.GetTargetPoint();
  // The differences are widened before squaring, because 50000 squared already exceeds a 32-bit
  // integer.
  const int64_t dx = static_cast<int64_t>(pt.m_nX) - target.m_nX;
  const int64_t dy = static_cast<int64_t>(pt.m_nY) - target.m_nY;
  // Squares are compared to avoid a root. A drift of 200 by 200 gives 80000, under 90000, and
  // keeps the order; 220 by 220 gives 96800 and renews it.
  if (dx * dx + dy * dy < 300 * 300) return false;
  AttackDivision(pTarget, true);
  return true;
}

void CDivision::RetreatFromBattle() {
  if (m_bWithdrawn) return;
  COrientation heading = m_pArmy ? m_pArmy->m_Facing : COrientation();
  // The target lies 10000 behind the army's facing and is not clamped to the field, since leaving
  // it is the purpose. FindRegroupPoint, in contrast, clamps its result.
  heading += 180.0f;
  CPoint2i offset;
  offset.SetFromPolar(heading, 10000.0, true);
  (void)SendSelfOrder(
      std::make_unique<COrder>(__LINE__, __FILE__, ORDER_RETREAT, m_ptPosition + offset,
                               GetFormationID(), m_Orientation, ORDER_NEW, -1),
      false);
  m_bRepeatOrder = false;
  m_bSelfOrdered = true;
}

void CDivision::OrderRegroup(int nDistance, CPoint2i point) {
  if (m_bRegrouping || m_bWithdrawn || m_nRegroupCooldown > 0) return;
  // A division standing in the army's zone 4 or zone 0 is not sent to regroup.
  if (m_pArmy && (m_pArmy->m_aZoneRects[4].Contains(m_ptPosition) ||
                  m_pArmy->m_aZoneRects[0].Contains(m_ptPosition)))
    return;
  // The search writes its result into the parameter itself. If it finds nothing, no order goes out
  // and neither cooldown nor flag is set.
  if (DivisionIsUnset(point) && !FindRegroupPoint(point, nDistance)) return;
  // The action's formation; an action that never took one regroups in the current formation.
  const CDivFormation* pFormation = m_Action.m_pFormation;
  const int nFormationID = pFormation ? pFormation->GetFormationID() : GetFormationID();
  (void)SendSelfOrder(std::make_unique<COrder>(__LINE__, __FILE__, ORDER_REGROUP, point,
                                               nFormationID, m_Orientation, ORDER_NEW, -1),
                      false);
  m_bRepeatOrder = false;
  m_bSelfOrdered = true;
  m_nRegroupCooldown = 300;
  // From the next step on this flag makes Think return at its first line, so the regroup is not
  // disturbed by other decisions.
  m_bRegrouping = true;
}

// Counts the enemies in a square of 400 by 400 around the division and in the same square moved to
// places behind it, then picks by comparing these counts.
bool CDivision::FindRegroupPoint(CPoint2i& out, int n) const {
  if (!m_pBattlefield || !m_pArmy) return false;
  const CRect2i area(m_ptPosition.m_nX - 200, m_ptPosition.m_nY - 200, m_ptPosition.m_nX + 200,
                     m_ptPosition.m_nY + 200);
  CUnitList friends, enemies;
  m_pBattlefield->GetUnitsInRect(area, &friends, &enemies, m_nArmyID);
  const int F = friends.GetCount(false, false, -1);
  const int E = enemies.GetCount(false, false, -1);

  // The diagonal places use 0.75 of the distance on each axis, which puts them about as far away
  // as the first place. For 600 and an army facing east the four are (-600, 0), (-1200, 0), (-450,
  // -450) and (-450, 450).
  const int m = static_cast<int>(0.75 * n);
  CPoint2i P[4];
  const COrientation& facing = m_pArmy->m_Facing;
  if (DivisionFacesEast(facing)) {
    P[0] = CPoint2i(-n, 0), P[1] = CPoint2i(-2 * n, 0), P[2] = CPoint2i(-m, -m), P[3] = CPoint2i(-m, m);
  } else if (DivisionFacesWest(facing)) {
    P[0] = CPoint2i(n, 0), P[1] = CPoint2i(2 * n, 0), P[2] = CPoint2i(m, m), P[3] = CPoint2i(m, -m);
  } else if (DivisionFacesNorth(facing)) {
    P[0] = CPoint2i(0, n), P[1] = CPoint2i(0, 2 * n), P[2] = CPoint2i(-m, m), P[3] = CPoint2i(m, m);
  } else {
    // This branch takes every facing that failed the three tests above, not just south.
    P[0] = CPoint2i(0, -n), P[1] = CPoint2i(0, -2 * n), P[2] = CPoint2i(m, -m), P[3] = CPoint2i(-m, -m);
  }
  auto enemiesAt = [&](int k) {
    CUnitList list;
    m_pBattlefield->GetEnemyUnitsInRect(area.Translated(P[k]), &list, m_pArmy);
    return list.GetCount(false, false, -1);
  };
  const int E1 = enemiesAt(0);
  const int E2 = enemiesAt(1);
  CPoint2i chosen;
  // If the near place is no worse than here, the far one is preferred unless it is worse than
  // here. With 4 enemies here and 3 near, 6 far off chooses the near place and 4 far off the far
  // one.
  if (E1 <= E) {
    chosen = m_ptPosition + (E2 > E ? P[0] : P[1]);
  } else if (enemiesAt(2) < E) {
    // The diagonals must hold strictly fewer enemies than the present place, and are counted only
    // when the straight way back is worse.
    chosen = m_ptPosition + P[2];
  } else if (enemiesAt(3) < E) {
    chosen = m_ptPosition + P[3];
  } else if (E < F / 2) {
    // With every way back worse, the division regroups on the spot if its friends clearly
    // outnumber the enemy: with 9 friends, at most 3 enemies.
    chosen = m_ptPosition;
  } else {
    return false;
  }
  // A margin of 100 keeps the point inside the field, so near an edge it can lie closer than the
  // distance asked for.
  const CRect2i bounds(100, 100, m_pBattlefield->m_nWidth - 100, m_pBattlefield->m_nHeight - 100);
  out = bounds.ClampPoint(chosen);
  return true;
}

void CDivision::AttackPoint(CPoint2i point) {
  if (m_bSelfOrdered || (m_dwStateFlags & 0x10)) return;
  if (DivisionIsUnset(point)) point = GetDensestFarFrontPoint();
  (void)SendSelfOrder(std::make_unique<COrder>(__LINE__, __FILE__, ORDER_ATTACK, point,
                                               GetFormationID(), m_Orientation, ORDER_NEW, -1),
                      false);
  m_bRepeatOrder = true;
  m_bSelfOrdered = true;
}

void CDivision::FallBack(bool bRepeat, double dScale) {
  // Direction 4 of 8 is 180 degrees, taken relative to the division's facing to its target, hence
  // the sector behind it. The empty rectangle makes GetSectorRect start from the concentration
  // rectangle.
  const CRect2i rear = GetSectorRect(COrientation(8, 4), dScale, true, CRect2i());
  CPoint2i c = rear.GetCentre();
  if (m_pArmy) {
    // An army facing east has its own edge at x = 0, one facing west at the field's full width.
    // For other facings the point is used as it comes.
    if (DivisionFacesEast(m_pArmy->m_Facing) && c.m_nX < 450) c.m_nX = 450;
    const int nWidth = m_pBattlefield ? m_pBattlefield->m_nWidth : 0;
    if (DivisionFacesWest(m_pArmy->m_Facing) && c.m_nX > nWidth - 450) c.m_nX = nWidth - 450;
  }
  (void)SendSelfOrder(std::make_unique<COrder>(__LINE__, __FILE__, ORDER_MOVE, c, GetFormationID(),
                                               m_Orientation, ORDER_NEW, -1),
                      false);
  m_bRepeatOrder = bRepeat;
  m_bSelfOrdered = true;
}

void CDivision::ChangeFormation(bool bLinkedFrom, bool bAuto, int nFormationID) {
  if (m_dwStateFlags & 0x10) return;
  CDivFormation* pOld = m_pFormation;
  auto findFormation = [this](int nID) -> CDivFormation* {
    return m_pFormationList ? static_cast<CDivFormation*>(m_pFormationList->FindByID(nID))
                            : nullptr;
  };
  if (nFormationID >= 0) {
    m_pFormation = findFormation(nFormationID);
  } else if (pOld) {
    const int c = bLinkedFrom ? pOld->m_nLinkedFromID : pOld->GetFirstLinkedID();
    // A link of 0 or below means there is none. The formation then stays the same and the call can
    // only form the battalions up again.
    if (c > 0) m_pFormation = findFormation(c);
  }
  if (m_pFormation == pOld) {
    if (bAuto && m_nAutoFormationCooldown > 0) return;
    if (m_nFormationCooldown > 0) return;
  }
  // An id the list does not know gives null: the old formation is put back and no battalion gets
  // an order.
  if (!m_pFormation) {
    m_pFormation = pOld;
    return;
  }
  if (nFormationID < 0 && m_nFormationCooldown > 0) return;

  const CPoint2i target = m_Action.GetTargetPoint();
  const COrientation heading = m_Action.m_Orientation;
  for (int i = 0; i < DIVISION_MAX_BATTALIONS; ++i) {
    CBattalion* b = m_BattList.FindByNumber(i, true, false);
    if (!b) continue;
    const CPoint2i slot =
        target + m_pFormation->GetSlotOffset(i, heading, GetFormationScale());
    CPoint2i pt = target;
    COrientation h = heading;
    // A battalion normally goes to its formation slot with the slot's heading. A division's only
    // battalion instead goes to the target itself, unless it has completed its order and already
    // stands exactly on the slot.
    if (!(m_nBattalionCount == 1 && (!b->m_bOrderComplete || b->GetPosition() != slot))) {
      pt = target + GetSelfSlotOffset(b, heading, m_pFormation);
      h = m_pFormation->GetSlotHeading(i, heading);
    }
    auto pOrder = std::make_unique<COrder>(__LINE__, __FILE__,
                                           GetBattalionTypeForOrder(i, m_Action.GetType()), pt,
                                           m_pFormation->m_anBattFormationIDs[i], h, ORDER_NEW, -1);
    (void)GiveSelfBattalionOrder(i, std::move(pOrder));
  }
  // The 80 holds back changes through links and repeats of the same formation. The 200 holds back
  // only automatic calls that end on the formation already in use.
  m_nFormationCooldown = 80;
  if (bAuto) m_nAutoFormationCooldown = 200;
}

void CDivision::SupportWeakBattalions() {
  if (m_dwStateFlags & 0x10) return;
  CBattalion* B[4] = {};
  double f[4] = {0.0, 0.0, 0.0, 0.0};
  CPoint2i C[4];
  for (int i = 0; i < 4; ++i) {
    // A missing battalion keeps a share of 0 and so counts as low in the patterns below; B has to
    // be checked before it is used.
    B[i] = m_BattList.FindByNumber(i, true, true);
    if (B[i]) {
      f[i] = B[i]->GetFightingShare();
      C[i] = B[i]->GetUnitsCentre(false);
    } else {
      C[i] = CPoint2i(0, 0);
    }
  }
  // A share of exactly 0.3 is neither high nor low, so no pattern containing it matches.
  auto high = [&](int i) { return f[i] > 0.3; };
  auto low = [&](int i) { return f[i] < 0.3; };
  auto firstOf = [&](int a, int b) { return B[a] ? a : b; };
  int w = -1, h = -1;
  // Only battalions 0 to 2 form the patterns; w is the one sent and h the one it joins. Shares of
  // 0.5, 0.1 and 0.6 send battalion 1 to battalion 0. If battalion 1 or 2 fights alone, nobody is
  // sent.
  if (high(0) && high(1) && low(2)) {
    w = 2, h = firstOf(0, 1);
  } else if (high(0) && low(1) && high(2)) {
    w = 1, h = firstOf(0, 2);
  } else if (high(0) && low(1) && low(2)) {
    w = firstOf(1, 2), h = 0;
  } else if (low(0) && high(1) && high(2)) {
    w = 0, h = firstOf(1, 2);
  }
  if (w >= 0) {
    // The sent battalion is missing: the pattern came from a battalion that does not exist.
    if (!B[w]) return;
    if (!B[h]) w = -1;
  }
  auto slotFormation = [&](int i) {
    return m_pFormation ? m_pFormation->m_anBattFormationIDs[i] : -1;
  };
  if (w >= 0) {
    const COrientation heading(B[w]->GetUnitsCentre(true), C[h]);
    (void)GiveSelfBattalionOrder(
        w, std::make_unique<COrder>(__LINE__, __FILE__, ORDER_ATTACK, C[h], slotFormation(w),
                                    heading, ORDER_NEW, -1));
    // Battalion 3 goes along to the same centre only if it is of type 2 and hardly fighting
    // itself.
    if (low(3) && B[3] && B[3]->m_nBattType == 2) {
      (void)GiveSelfBattalionOrder(
          3, std::make_unique<COrder>(__LINE__, __FILE__, ORDER_ATTACK, C[h], slotFormation(3),
                                      COrientation(C[3], C[h]), ORDER_NEW, -1));
    }
  }
  // Also set when no pattern matched, so the attempt counts as made until Think clears the flag.
  m_bReinforced = true;
}

void CDivision::GeneralDuel() {
  if (!m_pGeneral || !m_pGeneral->m_bAlive) return;
  if ((m_dwStateFlags & 0x10) && m_pArmy && m_pArmy->m_bIsCastleDefender) return;
  CUnit* U = GetGeneralUnit(false, true, false);
  if (!U) return;
  // The general needs a combat skill of at least 60, and an order type with a bit of 0x1c0 keeps
  // him out of duels.
  if (m_pGeneral->GetCombatSkill(false) < 60 || U->m_bLost || (m_Order.GetType() & 0x1c0)) return;
  const CUnit* pCurrent = U->m_Action.GetTargetUnit();
  // A duel already under way is not ordered anew, and a general more than 500 from his division is
  // not drawn farther off.
  if ((pCurrent && pCurrent->IsDivisionGeneral()) || IsUnitAwayFromDivision(U, 500)) return;

  CDivList enemies;
  CollectEnemyDivisions(enemies);
  CUnitList generals;
  // The 300 is measured from the general's own unit, not from the division's position.
  if (!enemies.CollectGeneralUnitsInRange(U->m_ptPosition, 300, generals)) return;
  CUnit* G = generals.FindNearestAvailable(U->m_ptPosition, 10000, 10000, true,
                                           CRect2i(0, 0, 0, 0));
  if (!G) return;
  CBattalion* pFirst = m_BattList.FindByNumber(0, true, true);
  if (!pFirst) return;
  // The order goes through battalion 0, because battalions 1 to 3 are led by captains. It aims at
  // where the enemy general stands now.
  pFirst->GiveUnitOrder(U,
                        COrder(__LINE__, __FILE__, ORDER_ATTACK, G->m_ptPosition, -1,
                               COrientation(U->m_ptPosition, G->m_ptPosition), ORDER_NEW, -1),
                        true, false, 100, nullptr);
}

void CDivision::CheckSpecialAbilities() {
  if (!m_pGeneral || !GetGeneralUnit(false, true, false)) return;
  // A general without ability flags or with a cooldown still running makes no draw, so he does not
  // advance the random numbers.
  if (m_pGeneral->GetSpecialAbilityFlags() == 0 || m_pGeneral->m_nAbilityCooldown != 0) return;
  // The draw is made; nothing that follows from it is kept.
  (void)DivisionDraw(1, 100, __LINE__);
}
