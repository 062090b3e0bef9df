// The stance of a computer army: how it fights as a whole at the moment. The decision reads the
// sector survey, the army's advantage value, its commander's aggression, its temperament, its AI
// level and its decision mode, keeps the current stance a little longer than the raw numbers
// would (hysteresis), and rewrites every division's group for the new stance. Two small value
// functions of the decision and the advance-target choice that uses them live here too.
#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// The army-formation mask that belongs to a stance; 0 for the stances that keep the last one.
uint32_t StanceFormationMask(uint32_t dwStance) {
  switch (dwStance) {
    case ARMY_STANCE_ATTACK_CENTRE:
      return 0x1000;
    case ARMY_STANCE_RESERVED_8:
      return 0x2000;
    case ARMY_STANCE_RESERVED_16:
      return 0x4000;
    case ARMY_STANCE_RESERVED_32:
      return 0x8000;
    case ARMY_STANCE_ATTACK_LEFT:
      return 0x10000;
    case ARMY_STANCE_ATTACK_RIGHT:
      return 0x20000;
    case ARMY_STANCE_PRESS_LEFT:
      return 0x40000;
    case ARMY_STANCE_PRESS_RIGHT:
      return 0x80000;
    case ARMY_STANCE_DEFEND:
      return 0x20000000;
    case ARMY_STANCE_RESERVED_2048:
      return 0x40000000;
    default:
      return 0;
  }
}

// Besides the opening wait, these plans exempt an army of AI level 0 from the plain general attack
// in ComputeStance.
bool StanceIsWaitingPlan(int nPlanID) { return nPlanID == 133 || nPlanID == 134; }

// Defend and attack thresholds by decision mode.
constexpr float kStanceDefendThreshold[5] = {0.6f, 0.6f, 0.6f, 0.8f, 0.2f};
// An advantage between the two thresholds leads to the choice of a wing or the centre.
constexpr float kStanceAttackThreshold[5] = {0.88f, 0.85f, 0.88f, 0.88f, 0.9f};

// Zone sums of a strength table over the rows and columns, doubled and kept off zero.
int64_t StanceZoneSum(const int32_t t[ARMY_SECTOR_ROWS][ARMY_SECTOR_COLUMNS], int r0, int r1,
                      int c0, int c1) {
  int64_t s = 0;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) s += t[r][c];
  // Two empty zones give 2 against 2, an even share of 0.5 instead of a division by zero.
  return 2 * s + 2;
}

}  // namespace

void CArmy::DecideStance() {
  const bool bSideModes = m_nDecisionMode == DECISION_MODE_SIDE_A || m_nDecisionMode == DECISION_MODE_VERSUS_SIDE_A;
  const uint32_t S =
      (m_nDecisionMode == DECISION_MODE_FORMATION_CHANGES || m_nDecisionMode == DECISION_MODE_FORMATION_PLAN) ? DecideStanceEarly() : ComputeStance();
  // A side mode ends once the army turns to a new general attack or hunt. The nested decision runs
  // in another mode, so it cannot come back here, and S is still written last below.
  if (bSideModes && (S == ARMY_STANCE_ATTACK_ALL || S == ARMY_STANCE_MOP_UP) && S != m_dwStance)
    ReconsiderStance();
  AssignDivisionGroups(S);
  m_dwStance = S;
  // A zero mask must not be stored: the general attack and the hunt keep the formation of the
  // stance before them.
  if (const uint32_t mask = StanceFormationMask(S)) m_dwStanceFormationMask = mask;
}

uint32_t CArmy::DecideStanceEarly() {
  // Up to frame 3600 the plan waits even when engaged; from 3601 to 7200 it waits only while not
  // engaged.
  if (StanceIsWaitingPlan(m_nAIPlanID) && g_nBattleFrameCounter <= 7200 &&
      (!m_bEngaged || g_nBattleFrameCounter <= 3600))
    return ARMY_STANCE_DEFEND;
  return ComputeStance();
}

// Fixed cases return first. Then zone shares and the advantage V are computed, biased toward the
// current stance, and compared with the thresholds of the mode. The random draws mean that equal
// input can give different stances.
uint32_t CArmy::ComputeStance() {
  const int mode = m_nDecisionMode;
  const bool bSideModes = mode == DECISION_MODE_SIDE_A || mode == DECISION_MODE_VERSUS_SIDE_A;
  if (GAME_GetVariant() == EGameVariant::Ulvo && m_nNationID == 7) return ARMY_STANCE_ATTACK_ALL;
  if (GetEnemyLiveDivisionCount() < 2 && m_nLiveDivisionCount > 0) return ARMY_STANCE_MOP_UP;
  if (m_nAILevel < 1 && !bSideModes && !StanceIsWaitingPlan(m_nAIPlanID))
    return ARMY_STANCE_ATTACK_ALL;

  const int r = RandomInt(8, 15, 0, __FILE__, __LINE__);
  // The limit is drawn anew at each call, between 2880 and 5400 frames. Up to frame 2880 the timer
  // cannot be set, and past 5400 it is set at every call.
  const bool bTimer = static_cast<int64_t>(r) * 360 < g_nBattleFrameCounter;

  const auto& f = m_anSectorFriendly;
  const auto& h = m_anSectorHostile;
  // Rows 0-1 are the left wing, 2-3 the centre and 4-5 the right; columns 0-1 lie at the rear and
  // 10-11 at the front.
  const int64_t Fl = StanceZoneSum(f, 0, 1, 0, 11), Hl = StanceZoneSum(h, 0, 1, 0, 11);
  const int64_t Fc = StanceZoneSum(f, 2, 3, 0, 11), Hc = StanceZoneSum(h, 2, 3, 0, 11);
  const int64_t Fr = StanceZoneSum(f, 4, 5, 0, 11), Hr = StanceZoneSum(h, 4, 5, 0, 11);
  const int64_t Fb = StanceZoneSum(f, 0, 5, 0, 1), Hb = StanceZoneSum(h, 0, 5, 0, 1);
  int64_t Ff = StanceZoneSum(f, 0, 5, 10, 11);
  const int64_t Hf = StanceZoneSum(h, 0, 5, 10, 11);
  if (m_nOffFieldStrength > 500 && m_nAILevel > 1)
    Ff += static_cast<int64_t>(m_nOffFieldStrength * 0.8);

  // An aggression of 0.5 leaves the shares as they are; a higher one can lift a share above 1.
  const float a = GetCommanderAggression() + 0.5f;
  auto share = [a](int64_t F, int64_t H) {
    return a * static_cast<float>(F) / static_cast<float>(F + H);
  };
  float Rl = share(Fl, Hl), Rc = share(Fc, Hc), Rr = share(Fr, Hr);
  const float Rb = share(Fb, Hb), Rf = share(Ff, Hf);
  // With rear and front shares both at 0.5 the added terms cancel (0.1 + 0.1 - 0.2), leaving the
  // engaged share alone.
  float V = m_fEngagedShare + Rb / 5.0f + Rf / 5.0f - 0.2f;
  // B bars the defensive branch below, so once the timer is set this method no longer returns the
  // defend stance.
  const bool B = (Rf > 0.5f && Rb > 0.75f) || bTimer;
  const bool M = HasMainTarget();

  switch (m_dwStance) {
    case ARMY_STANCE_ATTACK_ALL:
    case ARMY_STANCE_MOP_UP:
      V *= 1.2f;
      break;
    case ARMY_STANCE_ATTACK_CENTRE:
      // A wing at 0.7 drops to 0.56 and a centre at 0.55 rises to 0.66, so the centre attack goes
      // on; a wing above 0.75 still breaks through.
      if (Rl > 0.6f) Rl *= 0.8f;
      if (Rr > 0.6f) Rr *= 0.8f;
      if (Rc < 0.6f) Rc *= 1.2f;
      if (V < 0.5f) V *= 1.2f;
      break;
    case ARMY_STANCE_ATTACK_LEFT:
    case ARMY_STANCE_ATTACK_RIGHT:
      // Both corrections pull V toward the band up to 0.6 that selects a wing attack: 0.45 becomes
      // 0.54 and 0.65 becomes 0.52.
      if (V < 0.5f)
        V *= 1.2f;
      else if (V > 0.6f)
        V *= 0.8f;
      if (m_dwStance == ARMY_STANCE_ATTACK_LEFT)
        Rl *= 1.2f;
      else
        Rr *= 1.2f;
      break;
    case ARMY_STANCE_PRESS_LEFT:
    case ARMY_STANCE_PRESS_RIGHT:
      // Here V is pushed over 0.6, the limit between attacking and pressing a wing: 0.55 becomes
      // 0.66.
      if (V < 0.6f) V *= 1.2f;
      if (m_dwStance == ARMY_STANCE_PRESS_LEFT)
        Rl *= 1.2f;
      else
        Rr *= 1.2f;
      break;
    case ARMY_STANCE_DEFEND:
      // Against a threshold of 0.6, a defending army needs a raw V above 0.75 to leave the
      // defence.
      V *= 0.8f;
      break;
    default:
      break;
  }
  // Only one of these factors applies, on top of the stance correction: a defending side A army
  // ends at 0.8 * 0.8 = 0.64 of its raw V.
  if (m_bSideA)
    V *= 0.8f;
  else if (m_nAIPlanID == 133)
    V *= 0.7f;
  else if (m_nAIPlanID == 134)
    V *= 0.5f;

  const int modeIndex = mode >= 0 && mode <= 4 ? mode : 1;
  float T1 = kStanceDefendThreshold[modeIndex];
  const float T2 = kStanceAttackThreshold[modeIndex];
  // Aggression 0.5 gives C = 10, so draws of 1 to 9 skip the defensive branch. Without a living
  // commander C is 0 and no draw skips it.
  const int C = (m_pCommander && m_pCommander->m_bAlive)
                    ? static_cast<int>(m_pCommander->GetAggressionFactor() * 100.0f * 0.2f)
                    : 0;

  CDivList forward;
  GetHighSlotDivisions(forward, true, true, true);
  GetFormationSlotDivisions(forward, true, false, true);
  if (m_nAILevel >= 3 && !HasReinforcementsPending()) {
    int64_t total = 0;
    for (const CDivision* d : forward.m_lstDivisions) total += d->GetCombatStrength(true, true);
    // Aggression 0.5 asks for a ratio above 1.33, a bolder commander for less. Success lowers a
    // threshold of 0.6 to -0.15, which all but rules out the defensive branch.
    const float threshold = 1.0f / (GetCommanderAggression() + 0.25f);
    if (IsForwardBandRatioAbove(threshold, static_cast<int>(total))) T1 -= 0.75f;
  }

  if (V <= T1 && !B) {
    const int draw = RandomInt(1, 100, 0, __FILE__, __LINE__);
    if (draw >= C) {
      if ((m_nAILevel >= 3 && HasReinforcementsPending()) || m_bSideA) return ARMY_STANCE_DEFEND;
      // Temperaments 1 to 4 answer a weak position with a fixed attack instead of a defence.
      switch (m_nTemperament) {
        case 1:
          return ARMY_STANCE_ATTACK_ALL;
        case 2:
          return ARMY_STANCE_ATTACK_CENTRE;
        case 3:
          return ARMY_STANCE_PRESS_RIGHT;
        case 4:
          return ARMY_STANCE_PRESS_LEFT;
        default:
          return ARMY_STANCE_DEFEND;
      }
    }
  }
  // This comes after the defensive branch, so a weak army may still defend when it has no main
  // target.
  if (!M) return ARMY_STANCE_MOP_UP;
  if (V > T2) return ARMY_STANCE_ATTACK_ALL;
  if (Rl <= 0.6f && Rr <= 0.6f) {
    if (Rc > 0.6f) return ARMY_STANCE_ATTACK_CENTRE;
    // Equal wings go to the right, here and below.
    return Rl > Rr ? ARMY_STANCE_ATTACK_LEFT : ARMY_STANCE_ATTACK_RIGHT;
  }
  if (V <= 0.6f) return Rl > Rr ? ARMY_STANCE_ATTACK_LEFT : ARMY_STANCE_ATTACK_RIGHT;
  return Rl > Rr ? ARMY_STANCE_PRESS_LEFT : ARMY_STANCE_PRESS_RIGHT;
}

void CArmy::ReconsiderStance() {
  for (CDivision* d : m_listDivisions.m_lstDivisions) d->m_dwOrderFlags &= ~DIV_FLAG_HOLD;
  // The mode must change before the call: in a side mode DecideStance could enter this method
  // again without end.
  m_nDecisionMode = DECISION_MODE_ENEMY_COUNT;
  DecideStance();
}

// When enough of the line has drifted to the side edges, the formation plan is given up: holds are
// released and the stance is decided anew. The mode change also keeps this check from firing again
// while the new mode lasts.
void CArmy::DetectSideEdgeDrift() {
  if (m_nDecisionMode != DECISION_MODE_FORMATION_PLAN || !m_pBattlefield) return;
  const CRect2i bounds = m_pBattlefield->GetBoundsRect();
  CRect2i inner = bounds;
  const int dir = m_Facing.GetDirectionIndex(4, false);
  // Directions 0 and 2 face along the y axis, so the flanks are the left and right edges;
  // otherwise they are top and bottom.
  if (dir == 0 || dir == 2) {
    inner.m_nLeft += 250;
    inner.m_nRight -= 250;
  } else {
    inner.m_nTop += 250;
    inner.m_nBottom -= 250;
  }
  int n = 0;
  for (const CDivision* d : m_listDivisions.m_lstDivisions) {
    const int num = d->m_nDivID;
    // Nine numbers count, 1 to 6 and 8 to 10, and six divisions in the side strips are enough.
    if (num < 1 || num > 11 || num == 7 || num == 11) continue;
    const CPoint2i p = d->GetPosition();
    // A division outside the battlefield altogether does not count as drifted.
    if (!inner.Contains(p) && bounds.Contains(p)) ++n;
  }
  if (n < 6) return;
  for (CDivision* d : m_listDivisions.m_lstDivisions) d->m_dwOrderFlags &= ~DIV_FLAG_HOLD;
  m_nDecisionMode = DECISION_MODE_ENEMY_COUNT;
  DecideStance();
}

float CArmy::GetCommanderAggression() const {
  const CPerson* p = m_pCommander;
  if (p && p->m_bAlive && p->IsLivingAdult() && p->m_nBusyTurns == 0)
    return p->GetAggressionFactor();
  return 0.5f;
}

float CArmy::GetForwardBandRatio() const {
  int64_t W = 0, H = 0;
  for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) {
    for (int c = 9; c <= 11; ++c) {
      // Columns 9 to 11 weigh 1.9, 2.0 and 2.1, so equal strengths give a ratio of about 2, not 1.
      W += static_cast<int64_t>((1.0 + 0.1 * c) * m_anSectorFriendly[r][c]);
      H += m_anSectorHostile[r][c];
    }
  }
  // With no hostile strength in the band the ratio is 99, even if the army has none there either.
  if (H <= 0) return 99.0f;
  return static_cast<float>(static_cast<double>(W) / static_cast<double>(H));
}

CPoint2i CArmy::GetAdvanceTargetPoint(const CPoint2i& ptFrom) const {
  // At aggression 0.5 a ratio above 1 sends the division to the main target; a cautious commander
  // at 0 needs more than 2.
  if (2.0f * (1.0f - GetCommanderAggression()) < GetForwardBandRatio())
    return GetMainTargetPos(ptFrom);
  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();
  const CDivision* D = nullptr;
  if (GetSectorRect(4, 5, 0, 11).Contains(ptFrom))
    D = FindNearestEnemyInRightWing(false, false, bounds);
  else if (GetSectorRect(0, 1, 0, 11).Contains(ptFrom))
    D = FindNearestEnemyInLeftWing(false, false, bounds);
  if (D) return D->GetPosition();
  // A point in the centre rows comes straight here. The search measures from the centre of the
  // battlefield, not from ptFrom.
  D = FindNearestEnemyDivisionInRect(bounds, false, true);
  return D ? D->GetPosition() : GetMainTargetPos(ptFrom);
}
