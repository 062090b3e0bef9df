// Turning a stance into division orders: the dispatcher by stance, variant and decision mode,
// the choice between the general attack and the hunt by the number of enemy divisions left, the
// general attack by groups, the hunt of the last enemy divisions, and the moves that send
// divisions back to the manoeuvres of their slots in the army formation.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "shell/GameFlags.h"

namespace {

// Divisions worn below this share of their starting strength stay out of the attacks.
constexpr double kStanceExecMinStrength = 0.35;

bool StanceExecIsFit(const CDivision* d) {
  return !d->m_bWithdrawn && d->GetStrengthRatio(false) >= kStanceExecMinStrength;
}

// How far forward a point lies along the facing, on the axis of its four-way direction.
int StanceExecDepth(const COrientation& facing, const CPoint2i& p) {
  switch (facing.GetDirectionIndex(4, false)) {
    case 0:
      return -p.m_nY;
    case 1:
      return p.m_nX;
    case 2:
      return p.m_nY;
    default:
      return -p.m_nX;
  }
}

// The point across the facing from p that lies as far forward as the depth.
CPoint2i StanceExecAtDepth(const COrientation& facing, CPoint2i p, int nDepth) {
  switch (facing.GetDirectionIndex(4, false)) {
    case 0:
      p.m_nY = -nDepth;
      break;
    case 1:
      p.m_nX = nDepth;
      break;
    case 2:
      p.m_nY = nDepth;
      break;
    default:
      p.m_nX = -nDepth;
      break;
  }
  return p;
}

// Sector modes of the slot moves and sector choices of the slot strikes, by slot code.
constexpr int kStanceExecSlotSector[5] = {4, 0, 2, 3, 1};

// Each attacker goes for the enemy division nearest it within 10000, in any direction.
void StanceExecHunt(const CDivList& attackers, CDivList& enemies) {
  for (CDivision* d : attackers.m_lstDivisions) {
    CDivision* e =
        enemies.FindNearest(d->GetPosition(), d->GetOrientation(), false, false, 10000, -1, 360);
    if (e) d->AttackDivision(e, false);
  }
}

}  // namespace

void CArmy::ExecuteStance() {
  if (m_dwStance == ARMY_STANCE_ATTACK_ALL) {
    ExecuteStance2();
    return;
  }
  if (m_dwStance == ARMY_STANCE_MOP_UP) {
    ExecuteStance4096();
    return;
  }
  const EGameVariant variant = GAME_GetVariant();
  const bool bUlvoPemra = variant == EGameVariant::Ulvo || variant == EGameVariant::Pemra;
  if (bUlvoPemra && m_nDecisionMode == DECISION_MODE_VERSUS_SIDE_A) {
    ExecuteStanceUlvoPemraMode4();
  } else if (bUlvoPemra) {
    ExecuteStanceUlvoPemra();
  } else if (m_nDecisionMode == DECISION_MODE_VERSUS_SIDE_A) {
    ExecuteStanceGeneralMode4();
  } else {
    ExecuteStanceGeneral();
  }
}

void CArmy::ResolveStanceByEnemyCount() {
  CDivList enemies;
  GetEnemyDivisions(&enemies, true, true, true);
  if (enemies.GetCount(false, 0.0) > 1) {
    m_dwStance = ARMY_STANCE_ATTACK_ALL;
    ExecuteStance2();
  } else {
    m_dwStance = ARMY_STANCE_MOP_UP;
    ExecuteStance4096();
  }
}

void CArmy::ExecuteStance2() {
  // An army left with nothing but its lord's division and worn ones would give no order here at
  // all, nor would the enemy's in the same plight, and the battle would stand still for ever.
  // Then it fights with what it has: every division goes for the nearest enemy, as every one
  // does against the last enemy division.
  bool bAnyFit = false;
  for (const CDivision* d : m_listDivisions.m_lstDivisions)
    bAnyFit = bAnyFit || (d->m_nDivID != 0 && StanceExecIsFit(d));
  if (!bAnyFit) {
    CDivList enemies, attackers;
    GetEnemyDivisions(&enemies, true, true, true);
    for (CDivision* d : m_listDivisions.m_lstDivisions)
      if (!d->m_bWithdrawn) attackers.AddTail(d);
    StanceExecHunt(attackers, enemies);
    return;
  }
  CDivList left, centre, right;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_nDivID == 0 || (d->m_dwOrderFlags & (DIV_FLAG_STANDBY | DIV_FLAG_HELD_BACK)) ||
        !StanceExecIsFit(d))
      continue;
    // Only the exact group values: a reserve or any other mark keeps the division out.
    if (d->m_dwOrderFlags == DIV_GROUP_LEFT)
      left.AddTail(d);
    else if (d->m_dwOrderFlags == DIV_GROUP_RIGHT)
      right.AddTail(d);
    else if (d->m_dwOrderFlags == DIV_GROUP_CENTRE)
      centre.AddTail(d);
  }
  const CDivList* groups[3] = {&left, &centre, &right};
  // Mounted divisions sent at the enemy from afar outride the line and meet the enemy's horse
  // half-way, before any missile unit of either side is in reach of the enemy. So on the way in,
  // until the fronts first come within a missile unit's reach of each other, the horse keeps
  // level with the foremost division on foot and charges only once the volleys can begin. Later,
  // when the fronts draw apart again (an enemy falling back), it pursues; without a line on foot
  // to keep with it goes at once.
  bool bLine = false;
  int nLineDepth = 0;
  for (const CDivList* l : groups) {
    for (const CDivision* d : l->m_lstDivisions) {
      if (d->m_nDivType == 2) continue;
      const int nDepth = StanceExecDepth(m_Facing, d->GetPosition());
      nLineDepth = bLine ? std::max(nLineDepth, nDepth) : nDepth;
      bLine = true;
    }
  }
  const bool bKeepWithLine = bLine && !HaveFrontsBeenInReach();
  for (int g = 0; g < 3; ++g) {
    for (CDivision* d : groups[g]->m_lstDivisions) {
      if (bKeepWithLine && d->m_nDivType == 2) {
        // It keeps its group, so that each general attack finds it again.
        OrderDivision(d, ORDER_ATTACK, StanceExecAtDepth(m_Facing, d->GetPosition(), nLineDepth),
                      d->m_dwOrderFlags, -1, false, 50, 0, -1, -1);
        continue;
      }
      const CPoint2i T = GetMainTargetPos(d->GetPosition());
      CRect2i R = d->GetConcentrationRect();
      R.Inflate(1000, 1000);
      CDivision* E = g == 0   ? FindNearestEnemyInLeftWing(false, false, R)
                     : g == 1 ? FindNearestEnemyInCentre(false, false, R)
                              : FindNearestEnemyInRightWing(false, false, R);
      if (E)
        d->AttackDivision(E, false);
      else
        OrderDivision(d, ORDER_ATTACK, T, DIV_FLAG_FREE_HUNT, -1, false, 50, 0, -1, -1);
    }
  }
}

void CArmy::ExecuteStance4096() {
  CDivList enemies;
  GetEnemyDivisions(&enemies, true, true, true);
  const bool bSeveral = enemies.GetCount(false, 0.0) >= 2;
  CDivList attackers;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_bWithdrawn) continue;
    // While several enemies are left the lord's division, the reserve and the worn stay back;
    // against the last one every division goes.
    if (bSeveral && (d->m_nDivID == 0 || (d->m_dwOrderFlags & DIV_FLAG_RESERVE) ||
                     d->GetStrengthRatio(false) < kStanceExecMinStrength))
      continue;
    attackers.AddTail(d);
  }
  StanceExecHunt(attackers, enemies);
}

void CArmy::SendDivisionsToFormationSlots(int nDivision) {
  if (nDivision != -1) {
    CDivision* d = m_listDivisions.FindByNumber(nDivision, true, false);
    if (d) SendDivisionToFormationSlot(d);
    return;
  }
  for (CDivision* d : m_listDivisions.m_lstDivisions)
    if (!(d->m_dwOrderFlags & DIV_FLAG_RESERVE) && StanceExecIsFit(d))
      SendDivisionToFormationSlot(d);
}

void CArmy::SendDivisionToFormationSlot(CDivision* pDivision) {
  // Reinforcements (12 and above) have no slot of the army formation to read.
  if (!pDivision || !m_pArmyFormation || pDivision->m_nDivID < 0 ||
      pDivision->m_nDivID >= ARMY_FORMATION_SLOTS)
    return;
  const int n = pDivision->m_nDivID;
  const int C = m_pArmyFormation->m_aSlotOrderCode[n];
  // The value comes from a formation file: the search distance must not overflow.
  const int V = m_pArmyFormation->m_aSlotOrderValue[n];
  if (C >= 1 && C <= 5) {
    const CPoint2i P =
        m_pArmyFormation->GetSlotPosition(n, m_Facing, 1.0f) + m_ptStart + m_ptAdvanceOffset;
    const int H = static_cast<int>(m_pArmyFormation->GetSlotOrientation(n, m_Facing).GetHeading() -
                                   m_Facing.GetHeading());
    const int nSearch = V > INT_MAX - 600 ? INT_MAX : V + 600;
    MoveDivisionEngagingEnemy(pDivision, kStanceExecSlotSector[C - 1], P, V / 5, V, nSearch, H,
                              pDivision->GetOrderType(), false);
  } else if (C >= 6 && C <= 10) {
    const int J = kStanceExecSlotSector[C - 6];
    // The sector is the army heading turned toward the side, unwrapped; 360 looks everywhere.
    static const int kTurn[4] = {270, 0, 90, 180};  // by J = 0, 1, 2, 3
    const int W = J == 4 ? 360 : static_cast<int>(m_Facing.GetHeading() + kTurn[J]);
    CDivision* e = pDivision->FindEnemyDivision(V, -1, W);
    if (e) pDivision->AttackDivision(e, false);
  }
}
