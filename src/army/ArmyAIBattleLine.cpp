// The steps of a computer army's AI tick that read the battle and act on the battle line: the
// situation word and battle conditions from the sector survey, the placing of the charging
// divisions once the fronts are close, the care of the commander's division, the reinforcements,
// the player's stored army order and the assault on the enemy's flags and main target.
#include <algorithm>
#include <climits>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Flag.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"

namespace {

const CPoint2i kLineNoPoint(ARMY_NO_POINT, ARMY_NO_POINT);

// A division sent at the main target is on its assault while it still attacks or charges.
bool LineAssaultGoesOn(const CDivision* d) {
  const int32_t type = d->GetOrderType();
  return type == ORDER_ATTACK || type == ORDER_CHARGE;
}

// A division whose current order aims at a castle structure, while that order goes on.
bool LineStormsStructure(const CDivision* d) {
  return (d->m_dwStateFlags & 0x10) && LineAssaultGoesOn(d) && d->m_pArmy &&
         !d->m_pArmy->m_bIsCastleDefender;
}

// The column weight 1 + 0.1 x column, with the single-precision 0.1.
double LineWeight(int c) { return 1.0 + static_cast<double>(0.1f) * c; }

// Sums of a region of the survey: plain and column-weighted (each cell truncated).
struct SLineSums {
  int64_t F = 0, H = 0, Fw = 0, Hw = 0;
};

// Both row and column bounds are inclusive. The weighted sums drop the fraction cell by cell, not
// at the end: two cells of 3 in column 5 (weight 1.5) give 4 + 4 = 8, not 9.
SLineSums LineRegion(const int32_t f[ARMY_SECTOR_ROWS][ARMY_SECTOR_COLUMNS],
                     const int32_t h[ARMY_SECTOR_ROWS][ARMY_SECTOR_COLUMNS], int r0, int r1,
                     int c0, int c1) {
  SLineSums s;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      s.F += f[r][c];
      s.H += h[r][c];
      s.Fw += static_cast<int64_t>(LineWeight(c) * f[r][c]);
      s.Hw += static_cast<int64_t>(LineWeight(c) * h[r][c]);
    }
  }
  return s;
}

// A placing order's heading relative to the army, as the order's 8-direction facing rule.
int LineFacingRule(const COrientation& relative) { return relative.GetDirectionIndex(8, false); }

// A point at the length along the vector from the origin (a negative length points back).
CPoint2i LineAlong(const CPoint2i& origin, const CPoint2i& toward, int nLength) {
  return origin + CPoint2i::MakeScaledDirection(toward - origin, nLength);
}

// Two markers stand for a missing point, the point type's own unset state and the ARMY_NO_POINT
// pair, so both have to be ruled out before a flag or target is used.
bool LineIsSet(const CPoint2i& pt) { return !pt.IsUnset() && pt != kLineNoPoint; }

}  // namespace

// Turns the sector survey into the situation word, the army's strength share and the battle
// condition record. It only reads the sector arrays and totals, so these must be up to date before
// the call. ManageLordDivision later decides by the m_fEngagedShare set here, and
// BuildBaseFormation copies the condition record into its recordings.
void CArmy::UpdateBattleConditions() {
  const bool bCommander =
      m_pCommander && m_pCommander->m_bAlive && m_pCommander->m_nBusyTurns == 0;
  // L scales the army's own strength in the ratios below, so a bold commander rates the same field
  // better. An aggression factor of 0.5 gives a neutral L of 1; with no commander, a dead one or a
  // busy one, L drops to 0.5.
  const float L = bCommander ? 2.0f * m_pCommander->GetAggressionFactor() : 0.5f;
  // The enemy's sums are divided by this as well, so both shares are relative to the army's own
  // total. The 1 added keeps the divisor above zero for an army of no strength.
  const float M = 2.0f * static_cast<float>(m_nFriendlyTotal) + 1.0f;
  const auto& f = m_anSectorFriendly;
  const auto& h = m_anSectorHostile;
  const int64_t total = m_nFriendlyTotal;

  // A wing or centre region (rows r0-r1, columns 2-9) gives one of its group's six values.
  auto strip = [&](int r0, uint32_t shift) -> uint32_t {
    // The three-bit codes are picked by the index v and are not in numeric order, so v must not be
    // written into the word directly.
    static const uint32_t kValues[6] = {0x4, 0x1, 0x3, 0x7, 0x2, 0x6};
    const SLineSums s = LineRegion(f, h, r0, r0 + 1, 2, 9);
    const float q1 = static_cast<float>(s.F + s.Fw) / M;
    const float q2 = static_cast<float>(s.H + s.Hw) / M;
    int v;
    // Hardly anyone of either side stands here: with L = 1, an own share below 5 % and an enemy
    // share below 7 % give index 0, code 0x4.
    if (q1 < 0.05f * L && q2 < 0.07f * L) {
      v = 0;
    } else {
      // Own strength is column-weighted and the enemy's is plain. With L = 1, Fw = 900 and H =
      // 299, x is 900 / 300 = 3, which gives index 2 and code 0x3. The 1 added allows for a strip
      // without enemies.
      const float x = L * (static_cast<float>(s.Fw) / static_cast<float>(s.H + 1));
      if (x > 4.0f) {
        // A clear lead gets index 1 only if it is carried by columns 8-9. Both quotients are
        // whole-number divisions: with L = 1 the first must reach 4 to pass 3.0, and the second
        // passes only once the weighted strength there is at least total + 1.
        const SLineSums fw = LineRegion(f, h, r0, r0 + 1, 8, 9);
        v = (L * static_cast<float>(fw.Fw / (fw.Hw + 1)) > 3.0f && fw.Fw / (total + 1) > 0) ? 1
                                                                                           : 2;
      } else if (x > 2.0f) {
        v = 2;
      } else if (x > 0.5f) {
        v = 3;
      } else if (x > 0.25f) {
        v = 4;
      } else {
        // A badly outnumbered strip gets index 5 when its own columns 2-4 still hold firmly.
        // Unlike the test for columns 8-9, the second quotient keeps its fraction, so weighted
        // strength above half the army's total is enough.
        const SLineSums rw = LineRegion(f, h, r0, r0 + 1, 2, 4);
        v = (L * static_cast<float>(rw.Fw / (rw.Hw + 1)) > 3.0f &&
             static_cast<float>(rw.Fw) / static_cast<float>(total + 1) > 0.5f)
                ? 5
                : 4;
      }
    }
    return kValues[v] << shift;
  };
  // Rows 4-5 fill bits 0-2, rows 2-3 bits 3-5 and rows 0-1 bits 6-8. The blocks below add bits
  // 9-11 for columns 0-1, bits 18-20 for columns 10-11 and bits 15-17 for the strength share.
  uint32_t situation = strip(4, 0) | strip(2, 3) | strip(0, 6);

  {
    const SLineSums s = LineRegion(f, h, 0, 5, 0, 1);
    // Columns 0-1 over all rows: 0x200 is the best grade for the army, and each worse grade adds a
    // bit. With none of its own strength there, x is 0 and the grade is 0xe00.
    if (L * static_cast<float>(s.F + s.Fw) / M > 0.02f &&
        static_cast<float>(s.H + s.Hw) / M < 0.07f * L) {
      situation |= 0x200;
    } else {
      const float x = L * static_cast<float>(s.Fw) / static_cast<float>(s.H + 1);
      situation |= x > 0.8f ? 0x200 : x > 0.3f ? 0x600 : 0xe00;
    }
  }
  {
    const SLineSums s = LineRegion(f, h, 0, 5, 10, 11);
    // Columns 10-11 are graded from the enemy's side: 0x40000 means the enemy is strong there, and
    // more bits mean it is weaker. Here the enemy's sum is the plain one and the army's own is
    // weighted.
    if (static_cast<float>(s.F + s.Fw) / M < 0.02f * L &&
        L * static_cast<float>(s.H + s.Hw) / M > 0.02f) {
      situation |= 0x40000;
    } else {
      const float x = L * static_cast<float>(s.H) / static_cast<float>(s.Fw + 1);
      situation |= x > 0.8f ? 0x40000 : x > 0.3f ? 0xc0000 : 0x1c0000;
    }
  }

  // Reinforcements waiting beside the field: arrived but still outside its bounds.
  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();
  int64_t offField = 0;
  for (const CDivision* d : m_listDivisions.m_lstDivisions)
    if (d->m_nDivID >= 12 && d->m_nArrivalFrame == -1 && !bounds.Contains(d->GetPosition()))
      offField += d->GetCombatStrength(true, true);
  int64_t friendly = m_nFriendlyTotal;
  const int64_t hostile = m_nHostileTotal;
  // Only above AI level 2 do the waiting divisions count, and then twice. With 1000 on the field,
  // 500 waiting and 2000 hostile, the share is 2000 / 4000 = 0.5; at a lower level it is 1000 /
  // 3000, about 0.33.
  if (m_nAILevel > 2) {
    m_nOffFieldStrength = static_cast<int32_t>(std::min<int64_t>(offField, INT32_MAX));
    friendly += 2 * static_cast<int64_t>(m_nOffFieldStrength);
  }
  // With no strength on either side the formula would divide zero by zero, so an empty field is
  // rated as even.
  if (friendly == 0 && hostile == 0)
    m_fEngagedShare = 0.5f;
  else if (friendly == 0)
    m_fEngagedShare = 0.0f;
  else if (hostile == 0)
    m_fEngagedShare = 1.0f;
  else
    m_fEngagedShare = static_cast<float>(static_cast<double>(friendly) /
                                         static_cast<double>(friendly + hostile));
  // The borders belong to the lower grade: a share of exactly 0.6 gives 0x18000, and exactly 0.4
  // gives 0x38000.
  situation |= m_fEngagedShare > 0.6f ? 0x8000 : m_fEngagedShare > 0.4f ? 0x18000 : 0x38000;
  m_dwSituation = situation | m_dwSituationBase | 0x2000;

  // The current conditions, in the fields of the situation record: the situation word; the
  // wing and centre shares; the side front distances and the centre front gap; the front gap,
  // the target depth and the two flag distances; the reinforcements flag; the second set.
  CBattleConditionFormation& bc = m_BattleConditionFormation;
  bc.m_nValue0 = static_cast<int32_t>(m_dwSituation);
  bc.m_nMax1 = GetFrontGap();
  // Fronts that met while the army still held its formation end its way in all the same.
  (void)HaveFrontsBeenInReach();
  // The absolute value keeps only the size of the gap: fronts 300 apart and fronts that have
  // passed each other by 300 both give 300.
  bc.m_nMin2 = std::abs(GetOwnFrontLine(2, 3) - GetEnemyFrontLine(2, 3));
  bc.m_nMin1 = std::abs(GetOwnFrontLine(1, 5) - GetEnemyFrontLine(1, 5));
  bc.m_nMin3 = std::abs(GetOwnFrontLine(4, 5) - GetEnemyFrontLine(4, 5));
  bc.m_fMin2 = GetFriendlyShareInSectors(2, 3, 0, 11);
  bc.m_fMin1 = GetFriendlyShareInSectors(0, 1, 0, 11);
  bc.m_fMin3 = GetFriendlyShareInSectors(4, 5, 0, 11);
  const CPoint2i P = GetMainTargetPos(kLineNoPoint);
  const CPoint2i Q = GetOwnFlagPos(kLineNoPoint);
  // If either point is missing, m_nMax3 is not written here and keeps its earlier value.
  if (LineIsSet(P) && LineIsSet(Q))
    bc.m_nMax3 = RoundToInt(GetDistance(P.m_nX, P.m_nY, Q.m_nX, Q.m_nY));
  const int A = GetOwnFrontLine(0, 5);
  const int E = GetEnemyFrontLine(0, 5);
  // The front lines are single coordinates, so the facing picks the axis and the sign that make
  // "ahead" positive. Facing 0 looks toward smaller y: an own front at 5000 and a target at 3200
  // give a depth of 1800, and an own flag at 6000 with the enemy front at 4000 gives 2000.
  switch (m_Facing.GetDirectionIndex(4, false)) {
    case 0:
      bc.m_nMax2 = A - P.m_nY;
      bc.m_nMax4 = Q.m_nY - E;
      break;
    case 1:
      bc.m_nMax2 = P.m_nX - A;
      bc.m_nMax4 = E - Q.m_nX;
      break;
    case 2:
      bc.m_nMax2 = P.m_nY - A;
      bc.m_nMax4 = E - Q.m_nY;
      break;
    case 3:
      bc.m_nMax2 = A - P.m_nX;
      bc.m_nMax4 = Q.m_nX - E;
      break;
    default:
      break;
  }
  // These are copies of the Min fields, so they must stay below the lines that fill those, or they
  // would carry the values of an earlier call.
  bc.m_nMax5 = bc.m_nMin1;
  bc.m_fMax1 = bc.m_fMin1;
  bc.m_nMax6 = bc.m_nMin2;
  bc.m_fMax2 = bc.m_fMin2;
  bc.m_nMax7 = bc.m_nMin3;
  bc.m_fMax3 = bc.m_fMin3;
  bc.m_bFlag = (HasReinforcementsPending() && offField > 500) ? 1 : 0;
}

// Looks after division 0 in stages: a last stand when few divisions are left, then a move to a
// flag or at the enemy's division 0, then the danger mark, and last a guard sent to the flag. It
// relies on m_fEngagedShare from UpdateBattleConditions, and the early returns leave the danger
// and guard marks as they were.
void CArmy::ManageLordDivision() {
  CDivision* D0 = m_listDivisions.FindByNumber(0, false, false);
  if (!D0 || D0->m_bWithdrawn) return;
  CDivList E, A;
  GetEnemyDivisions(&E, true, true, true);
  GetAlliedDivisions(&A, true, true, true);
  int n = 0;
  for (const CDivision* d : A.m_lstDivisions)
    if (d->m_bInTheField) ++n;
  int nEnemyInField = 0;
  for (const CDivision* d : E.m_lstDivisions)
    if (d->m_bInTheField) ++nEnemyInField;

  // With at most one division in the field, the rest of the method is skipped whether or not an
  // enemy is found.
  if (n <= 1) {
    if (m_fEngagedShare < 0.3f) {
      D0->RetreatFromBattle();
    } else if (CDivision* pEnemy = D0->FindEnemyDivision(INT_MAX, -1, 360)) {
      D0->AttackDivision(pEnemy, false);
    }
    return;
  }
  // With two or three divisions left, division 0 joins in only when the battle is nearly won or a
  // single enemy is in the field. If no enemy is found, the normal handling below goes on.
  if (n <= 3 && (m_fEngagedShare > 0.8f || nEnemyInField == 1)) {
    if (CDivision* pEnemy = D0->FindEnemyDivision(INT_MAX, -1, 360)) {
      D0->AttackDivision(pEnemy, false);
      return;
    }
  }

  const int P = m_pArmyFormationList ? m_pArmyFormationList->GetAIPlanID(m_pArmyFormation) : -1;
  if (P == 103 && !m_Player.IsHuman()) {
    if (m_nTemperament <= 2) {
      const CPoint2i F = GetNearestFlagPos(kLineNoPoint, true);
      if (LineIsSet(F)) {
        const int l = GetPointDistance(m_ptStart, F);
        MoveDivisionEngagingEnemy(D0, 3, F, l, l + 500, l + 700, 0, ORDER_ATTACK, true);
      }
    } else if (m_bEngaged && g_nBattleFrameCounter > 3600) {
      // The charge at the enemy's division 0 also switches the stance of the whole army, not just
      // the order of this division.
      CDivision* pEnemyLord = E.FindByNumber(0, true, false);
      if (pEnemyLord && !pEnemyLord->m_bWithdrawn) {
        OrderDivisionToAttack(D0, pEnemyLord, ORDER_CHARGE);
        m_dwStance = ARMY_STANCE_ATTACK_ALL;
      }
    }
  } else if (m_bHasFlags && D0->GetOrderType() != ORDER_DEFENSE &&
             (D0->IsOwnAreaPressed() || D0->IsFrontPressed() || D0->AreEnemiesAroundMoreThan(1)) &&
             m_nTemperament > 0) {
    const CPoint2i F = GetNearestFlagPos(D0->GetPosition(), true);
    if (LineIsSet(F) && IsWithinDistance(D0->GetPosition(), F, 2400)) {
      OrderDivision(D0, D0->m_nDivType == 0 ? ORDER_STAND_GROUND : ORDER_DEFENSE, F, 0x100,
                    D0->GetOrientation().GetDirectionIndex(8, false), false, 50, 0, -1, -1);
    }
  }

  // The danger mark is raised only while no guard is out. Once IsLordDivisionInDanger reports
  // false, both marks are cleared, so that a new danger can raise it again.
  if (IsLordDivisionInDanger()) {
    if (!m_bLordGuardSent) m_bLordInDanger = true;
  } else {
    m_bLordInDanger = false;
    m_bLordGuardSent = false;
  }

  D0 = m_listDivisions.FindByNumber(0, false, false);
  if (!D0) return;
  const CTerrain* pFirstFlag = m_apFlags[0];
  // The guard is considered only while division 0 stands within 500 of the first flag, except for
  // an army with m_bSideA set, which skips that condition.
  if (!((pFirstFlag && IsWithinDistance(pFirstFlag->m_ptPosition, D0->GetPosition(), 500)) ||
        m_bSideA))
    return;
  const bool bPressed = D0->GetEngagement() > 0.3;
  if (D0->AreEnemiesAroundMoreThan(5) || bPressed) {
    // One guard is sent per spell of pressure. If no free division is found, the mark stays false
    // and the next call tries again.
    if (!m_bLordGuardSent) {
      m_bLordInDanger = false;
      m_bLordGuardSent = false;
      const CPoint2i F = GetNearestFlagPos(kLineNoPoint, true);
      CDivision* G = LineIsSet(F) ? FindNearestFreeDivision(F, 800) : nullptr;
      if (G) {
        OrderDivision(G, ORDER_ATTACK, F, DIV_FLAG_FREE_HUNT, -2, true, 50, 0, -1, -1);
        m_bLordGuardSent = true;
      }
    }
  } else {
    m_bLordGuardSent = false;
  }
}

// Places one or two charging divisions about an anchor, a flag or division 0 standing at one,
// between it and the nearest enemy. Divisions under a hold order are left alone, and with none or
// more than two charging divisions in the field nothing is ordered.
void CArmy::Engage() {
  if (m_bSideA) return;
  CDivList C;
  for (CDivision* d : m_listDivisions.m_lstDivisions)
    if (!d->m_bWithdrawn && (d->m_dwOrderFlags & DIV_FLAG_CHARGING) &&
        !(d->m_dwOrderFlags & DIV_FLAG_HOLD))
      C.AddTail(d);
  int k = 0;
  for (const CDivision* d : C.m_lstDivisions)
    if (d->m_bInTheField) ++k;
  if (k != 1 && k != 2) return;

  CPoint2i A = GetNearestFlagPos(kLineNoPoint, true);
  if (const CDivision* D0 = m_listDivisions.FindByNumber(0, true, false)) {
    const CPoint2i flag = GetNearestFlagPos(D0->GetPosition(), true);
    if (LineIsSet(flag) && IsWithinDistance(D0->GetPosition(), flag, 300)) A = D0->GetPosition();
  }
  // An army without a standing flag has no anchor to place its charging divisions about.
  if (!LineIsSet(A)) return;

  // H is a heading relative to the army's facing, because the order's facing rule is counted from
  // there; callers subtract m_Facing first.
  auto place = [this](CDivision* R, const CPoint2i& T, const COrientation& H) {
    OrderDivision(R, R->IsBasicType() ? ORDER_STAND_GROUND : ORDER_DEFENSE, T, 0x101,
                  LineFacingRule(H), false, 200, 0, -1, -1);
  };
  CDivList E;
  GetEnemyDivisions(&E, true, true, true);

  if (k == 1) {
    CDivision* R = C.m_lstDivisions.front();
    const CDivision* S = E.FindNearest(A, COrientation(), true, true, 10000, -1, 360);
    CPoint2i T;
    COrientation H;
    bool bAhead = true;
    if (S) {
      const CPoint2i s = S->GetPosition();
      const int a = GetPointDistance(s, A);
      const int b = GetPointDistance(R->GetPosition(), s);
      const int v = GetPointDistance(R->GetPosition(), A);
      H = COrientation(A, s) - m_Facing;
      bAhead = false;
      // An enemy within 400 of the anchor and nearer to it than R draws R onto the anchor itself.
      // If R is as near or nearer, v - a is zero or negative and R goes behind the anchor: with R
      // at 200 and the enemy at 300, that is 100 back, away from the enemy.
      if (a < 400 && a < v)
        T = A;
      else if (a < 400)
        T = LineAlong(A, s, v - a);
      else if (b < 2000)
        T = LineAlong(A, s, 400);
      else
        bAhead = true;
    }
    // Taken when no enemy is found, or when the nearest is at least 400 from the anchor and 2000
    // from R: the division waits 400 ahead of the anchor, facing as the army does.
    if (bAhead) {
      CPoint2i ahead;
      ahead.SetFromPolar(m_Facing, 400.0, true);
      T = A + ahead;
      H = COrientation();
    }
    place(R, T, H);
    return;
  }

  const int r = m_nTemperament > 2 ? 800 : 600;
  const int dir4 = m_Facing.GetDirectionIndex(4, false);
  for (int i = 0; i < 2; ++i) {
    COrientation h;
    h.SetHeading(i == 0 ? 315.0f : 45.0f);
    CPoint2i side;
    side.SetFromPolar(h + m_Facing, r, true);
    const CPoint2i P = A + side;
    // The first pass is the left front (315 degrees) and prefers number 11, the second the right
    // front (45 degrees) and prefers number 7. If that number is not found, the division nearest
    // the place is taken.
    CDivision* R = C.FindByNumber(i == 0 ? 11 : 7, true, false);
    if (!R) {
      R = C.FindNearest(P, COrientation(), false, false, 10000, -1, 360);
      // Taken off the list so that the second pass cannot pick this division again and overwrite
      // its order.
      if (R) C.Remove(R);
    }
    if (!R) continue;
    // The nearest enemy to the anchor that is close to it or lies beyond it on this side.
    const CDivision* N = nullptr;
    int64_t best = 0;
    for (const CDivision* e : E.m_lstDivisions) {
      if (e->m_bWithdrawn) continue;
      const CPoint2i p = e->GetPosition();
      const int dist = GetPointDistance(p, A);
      if (dist >= 10000) continue;
      bool bBeyond = false;
      // Which side counts as left depends on the facing: for quarter 0 it is smaller x, for 1
      // smaller y, for 2 larger x and for 3 larger y.
      switch (dir4) {
        case 0:
          bBeyond = i == 0 ? p.m_nX < A.m_nX : p.m_nX > A.m_nX;
          break;
        case 1:
          bBeyond = i == 0 ? p.m_nY < A.m_nY : p.m_nY > A.m_nY;
          break;
        case 2:
          bBeyond = i == 0 ? p.m_nX > A.m_nX : p.m_nX < A.m_nX;
          break;
        default:
          bBeyond = i == 0 ? p.m_nY > A.m_nY : p.m_nY < A.m_nY;
          break;
      }
      if (dist >= r && !bBeyond) continue;
      if (!N || dist < best) {
        N = e;
        best = dist;
      }
    }
    CPoint2i T = P;
    COrientation H = h;
    if (N) {
      const CPoint2i n = N->GetPosition();
      const int b = GetPointDistance(n, A);
      const int c = GetPointDistance(R->GetPosition(), A);
      // An enemy 3000 or more from the anchor does not change the place: the division keeps its
      // corner point and its slanted heading.
      if (b < 3000) {
        H = COrientation(A, n) - m_Facing;
        // The same rule as for a single division, with r in place of 400. With r = 600 and the
        // enemy 1800 from the anchor, the division stands 600 out on the line toward that enemy.
        if (b < r && b < c)
          T = A;
        else if (b < r)
          T = LineAlong(A, n, c - b);
        else
          T = LineAlong(A, n, r);
      }
    }
    place(R, T, H);
  }
}

void CArmy::BringInExtraDivisions() {
  auto bringIn = [this](const CDivList& list, int first, int last) {
    if (list.IsEmpty()) return;
    for (int n = first; n <= last; ++n) {
      CDivision* d = list.FindByNumber(n, true, false);
      // Divisions that AssaultMainTarget has marked DIV_FLAG_RESERVE are passed over, so this
      // advance does not replace their assault order.
      if (!d || d->m_nArrivalFrame != -1 || (d->m_dwOrderFlags & DIV_FLAG_RESERVE)) continue;
      OrderDivision(d, ORDER_ATTACK, GetAdvanceTargetPoint(d->GetPosition()), DIV_FLAG_EXTRA, -2,
                    false, 100, 0, -1, -1);
    }
  };
  CDivList extra;
  GetExtraSlotDivisions(extra, true, true, true);
  bringIn(extra, 12, 17);
  CDivList high;
  GetHighSlotDivisions(high, true, true, true);
  bringIn(high, 20, 24);
}

// Carries out the stored army order with about half of the free divisions numbered up to 11. Those
// near an enemy flag charge first and use up the quota; the others attack enemies inside a square
// of 1000 about the target, or take up a place in it.
void CArmy::ExecuteStoredOrder() {
  if (m_StoredOrder.GetType() == -1) {
    for (CDivision* d : m_listDivisions.m_lstDivisions) d->m_dwOrderFlags &= ~0x10000u;
    return;
  }
  const CPoint2i target = m_StoredOrder.GetTargetPoint();
  const CRect2i R(target.m_nX - 500, target.m_nY - 500, target.m_nX + 500, target.m_nY + 500);
  CDivList E;
  GetEnemyDivisionsInRect(R, &E, false, false);
  CDivList C;
  for (CDivision* d : m_listDivisions.m_lstDivisions)
    if (!d->m_bWithdrawn && !(d->m_dwOrderFlags & (0x1 | 0x100 | 0x8000)) && d->m_nDivID <= 11)
      C.AddTail(d);
  // The fraction is dropped: seven free divisions give a quota of 3, and a single one gives 0.
  int quota = static_cast<int>(0.5 * static_cast<double>(C.m_lstDivisions.size()));

  const CPoint2i enemyFlag = GetNearestEnemyFlagPos(kLineNoPoint);
  for (CDivision* d : C.m_lstDivisions) {
    if (!LineIsSet(enemyFlag) || GetPointDistance(d->GetPosition(), enemyFlag) >= 600) continue;
    OrderDivision(d, ORDER_CHARGE, GetMainTargetPos(d->GetPosition()), DIV_FLAG_HOLD, -2, false,
                  50, 50, -1, -1);
    // The quota may fall below zero here, as the charge at a flag is not limited by it; the loop
    // below then does not run.
    --quota;
  }
  const int facingRule = m_StoredOrder.m_Orientation.GetDirectionIndex(8, false);
  while (quota > 0 && !C.IsEmpty()) {
    // The loop relies on this call taking the division off C: the skip on the next line lowers
    // neither the quota nor the list, and would otherwise repeat for ever.
    CDivision* d = C.GetFirst(true);
    if (d->m_dwOrderFlags & DIV_FLAG_HOLD) continue;
    --quota;
    CDivision* N = E.FindNearest(d->GetPosition(), d->GetOrientation(), true, true, 10000, -1, 360);
    if (N) {
      OrderDivisionToAttack(d, N, ORDER_DEFENSE);
      continue;
    }
    CPoint2i P = d->GetPosition();
    // A division already inside the square is given its own position as the goal; one outside gets
    // a random point of the square.
    if (!R.Contains(P)) {
      const int y = RandomInt(R.m_nTop, R.m_nBottom, 0, __FILE__, __LINE__);
      const int x = RandomInt(R.m_nLeft, R.m_nRight, 0, __FILE__, __LINE__);
      P = CPoint2i(x, y);
    }
    MoveDivisionEngagingEnemy(d, 4, P, 500, 500, 800, facingRule, ORDER_DEFENSE, false);
  }
}

void CArmy::AssaultMainTarget() {
  if (!HasMainTarget()) return;
  const CPoint2i T = GetMainTargetPos(kLineNoPoint);
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_bWithdrawn || d->m_nArrivalFrame != -1) continue;
    if (m_bSideB && d->m_nDivType == 2) continue;
    const CPoint2i pos = d->GetPosition();
    int type = ORDER_CHARGE;
    const CFlag* pFlag = FindNearestEnemyFlag(pos, true);
    if (!(pFlag && GetPointDistance(pFlag->m_ptPosition, pos) < 1000)) {
      // The mark keeps a division out of the group attacks only while its assault goes on. Once
      // it has fallen back, regrouped or halted, nothing else would ever give it an order again
      // and the army would stand beside the enemy: the mark goes and the division counts anew.
      if (d->m_dwOrderFlags & DIV_FLAG_RESERVE) {
        if (LineAssaultGoesOn(d)) continue;
        d->m_dwOrderFlags &= ~DIV_FLAG_RESERVE;
      }
      // A division sent against a castle piece (its order aims at the structure) storms it: its
      // ladders go up against that wall. Called off to the flag behind the walls, it would turn
      // from the wall it stands before to walk round to the gate.
      if (LineStormsStructure(d)) continue;
      const int dist = GetPointDistance(pos, T);
      const bool bGoes =
          (m_aZoneRects[7].Contains(pos) && GetFriendlyShareInSectors(0, 2, 8, 11) > 0.5f) ||
          (m_aZoneRects[5].Contains(pos) && GetFriendlyShareInSectors(3, 4, 8, 11) > 0.5f) ||
          dist < 2000 || m_aZoneRects[4].Contains(d->GetConcentrationRect().GetCentre());
      if (!bGoes) continue;
      type = dist >= 900 ? ORDER_ATTACK : ORDER_CHARGE;
    }
    OrderDivision(d, type, T, d->m_dwOrderFlags | DIV_FLAG_RESERVE, -2, false, 200, 0, -1, -1);
    d->m_nStepCount = 30;
  }
}
