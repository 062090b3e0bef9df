/*
 * Builds an army from its set-up record, resets its state, finds entry places for reinforcements
 * and runs its frame step. Construction resets first, then takes over player, formation and
 * facing, and last creates the divisions, because placing them reads that facing and the
 * battlefield. Each frame the step refreshes position, engagement and visibility, gives the AI its
 * turn on one frame in sixteen, and then handles flag protection, division intelligence and the
 * end check. The relation queries at the bottom read the player's relation table, and the army
 * links are filled in after construction.
 */
#include "army/Army.h"
#include "army/ArmyAITypes.h"

#include <cstdio>
#include <cstring>

#include "army/ArmyInfo.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Flag.h"
#include "command/ArmyFormation.h"
#include "command/FormationSet.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// Game-flags bit: formations are recorded during the battle.
constexpr uint32_t kFlagRecordFormations = 0x1;
}  // namespace

// The three sector tables are plain arrays declared without initial values, so they would hold
// garbage unless filled here.
CArmy::CArmy() { ResetSectorTables(); }

CArmy::CArmy(int nArmyID, CBattlefield* pBattlefield, CFormationSet* pFormationSet,
             CArmyInfo& info, void* pDivisionData, bool bSideA) {
  LogMessage(LOG_TRACE, "Entering CArmy::CArmy(id:%d)\n", nArmyID);
  // Has to come before the assignments below: Init sets the army id, battlefield, player and
  // formation pointers back to empty and would wipe them.
  Init();
  m_nAITickCount = 0;
  m_nAdvanceDelay = 0;
  m_bSideB = false;
  m_bSideA = bSideA;
  m_nArmyID = nArmyID;
  m_pBattlefield = pBattlefield;
  const CPoint2i topLeft = pBattlefield ? pBattlefield->GetBoundsRect().GetTopLeft() : CPoint2i(0, 0);
  m_ptStart = info.m_ptStartPosition + topLeft;

  m_Player = info.m_Player;
  m_pArmyFormationList = pFormationSet ? &pFormationSet->m_ArmyFormations : nullptr;
  // Init has just cleared m_bNetworkBattle, so at this point every human player counts as local
  // and starts with an empty list of its own.
  if (m_Player.IsHuman() && IsLocalHumanArmy())
    m_listOwnFormations.m_lstFormations.clear();
  else if (m_pArmyFormationList)
    m_listOwnFormations = *m_pArmyFormationList;

  // Points into the formation set's list, not into the copy in m_listOwnFormations, so the set has
  // to stay alive as long as the army uses this formation.
  m_pArmyFormation =
      m_pArmyFormationList ? m_pArmyFormationList->FindByID(info.m_nArmyFormationID) : nullptr;
  // An unknown id falls back to the first formation of the list, and the id is written back so
  // that the record agrees with what the army really uses.
  if (!m_pArmyFormation) {
    const int count = m_pArmyFormationList ? m_pArmyFormationList->GetCount() : 0;
    LogMessage(LOG_ERROR, "CArmy::CArmy() - m_pArmyFormationList->GetCount() == %d\n", count);
    LogMessage(LOG_ERROR, "CArmy::CArmy() - info.m_nArmyFormationID == %d\n",
               info.m_nArmyFormationID);
    m_pArmyFormation = m_pArmyFormationList ? m_pArmyFormationList->GetFirstFormation() : nullptr;
    // Without any army formation the record keeps its id and the slot divisions stand at the
    // army's start point (each slot at offset 0).
    if (m_pArmyFormation) info.m_nArmyFormationID = m_pArmyFormation->m_nFormationID;
  }
  // Set before the division loop because PlaceExtraDivision works out the edges from m_Facing.
  m_Facing.SetHeading(info.m_Orientation.GetHeading());
  m_nNationID = info.m_nNationID;
  m_eCivilization = info.m_eCivilization;

  // Init leaves this at 1, so the count has to start again from 0 here.
  m_nLiveDivisionCount = 0;
  int created = 0;
  // The limit applies to filled slots in slot order: with 14 generals set, the last two get no
  // division. A slot uses up its place even when CreateDivision returns null, but only real
  // divisions raise the live count.
  for (int s = 0; s < ARMY_GENERAL_SLOTS && created < ARMY_MAX_DIVISIONS; ++s) {
    if (info.m_nGeneralIDs[s] == -1) continue;
    LogMessage(LOG_ERROR, "CArmy::CArmy() Creating division # %d\n", s);
    CPoint2i position(ARMY_NO_POINT, ARMY_NO_POINT);
    COrientation facing;
    int32_t divFormationID = -1;
    if (s <= 11) {
      position = info.m_ptStartPosition;
      if (m_pArmyFormation) {
        position = position + m_pArmyFormation->GetSlotPosition(s, info.m_Orientation, 1.0f);
        facing = m_pArmyFormation->GetSlotOrientation(s, info.m_Orientation);
        divFormationID = m_pArmyFormation->m_aSlotDivFormationID[s];
      }
    } else {
      // Reinforcements have no slot in the army formation, so they take the set's default division
      // formation, or that of slot 0 when there is no default.
      divFormationID = pFormationSet ? pFormationSet->m_DivFormations.GetDefaultID() : -1;
      if (divFormationID == -1 && m_pArmyFormation)
        divFormationID = m_pArmyFormation->m_aSlotDivFormationID[0];
      PlaceExtraDivision(s, position, facing);
    }
    LogMessage(LOG_ERROR,
               "CArmy::CArmy() Assigning div formation and other pointers.. for div %d\n", s);
    CPerson* pGeneral = info.FindGeneral(info.m_nGeneralIDs[s]);
    if (CreateDivision(s, position, facing, divFormationID, pGeneral, pFormationSet,
                       pDivisionData)) {
      ++m_nLiveDivisionCount;
    }
    ++created;
  }
  // Without the recording flag the member keeps -1.
  if (g_dwGameFlags & kFlagRecordFormations)
    m_nFirstRecordedFormationID = info.m_nFirstRecordedFormationID;
  m_BattleEndConditions = info.m_BattleEndConditions;
  m_bEnemyForcedToRetreat = false;
  m_bObjectiveReached = false;
  m_bDefeated = false;
  m_nVictorArmyID = -1;
  m_ptObjective.SetUnset();
  InitSectors();
}

// The think queue only refers to divisions, so it is emptied without deleting before the owning
// list destroys them.
CArmy::~CArmy() {
  m_listThinkQueue.Clear(false);
  m_listDivisions.Clear(true);
}

void CArmy::ResetSectorTables() {
  for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) {
    for (int c = 0; c < ARMY_SECTOR_COLUMNS; ++c) {
      m_anSectorFriendly[r][c] = -1;
      m_anSectorHostile[r][c] = -1;
      m_afSectorFriendlyShare[r][c] = -1.0f;
    }
  }
}

// Meant for a freshly built army: it does not touch m_listDivisions, the flag point or the
// generals' remaining uses, which keep the values they had.
void CArmy::Init() {
  LogMessage(LOG_TRACE, "Entering CArmy::Init()\n");
  m_dwFlags = 0;
  m_Player.Reset();
  m_pAssaultTarget = nullptr;
  m_nSideBreaches = 0;
  m_nAssaultBreaches = 0;
  m_pBattlefield = nullptr;
  m_bNoActiveDivisions = false;
  m_bActive = true;
  m_nFriendlyTotal = 0;
  m_nHostileTotal = 0;
  m_Facing.SetHeading(0.0f);
  m_dTargetStrengthRatio = 0.5;
  m_dEngagementLevel = -1.0;
  m_dNationMoraleFactor = 1.0;
  m_dVisibility = 1.0;
  m_bSideA = false;
  m_bSideB = false;
  m_Reward = CReward();
  m_MoraleDrum.Init(this);
  m_bRetreatOrdered = false;
  m_nInitialStrength = 0;
  m_nDivisionTally = 0;
  for (CRect2i& rc : m_aZoneRects) rc = CRect2i();
  m_nWeakestRow = 0;
  m_nStrongestRow = 0;
  for (CArmy*& p : m_apArmies) p = nullptr;
  m_nDecisionMode = DECISION_MODE_FORMATION_PLAN;
  m_dwStanceFormationMask = 0x20000;
  for (int32_t& c : m_anFrontColumns) c = -1;
  m_nReadyCountdown = 0;
  m_dwStance = 1;
  m_dwSituationBase = 0x1000000;
  m_pArmyFormationList = nullptr;
  m_nLiveDivisionCount = 1;
  m_pCommander = nullptr;
  m_nEngageGapThreshold = 800;
  m_fEngagedShare = 0.5f;
  m_pArmyFormation = nullptr;
  for (CRect2i& rc : m_aSectorRects) rc = CRect2i();
  m_apFlags[0] = m_apFlags[1] = nullptr;
  m_bHasFlags = true;
  m_bEngaged = false;
  m_bFrontsInReach = false;
  m_StandingOrder = COrder();
  m_StoredOrder = COrder();
  m_bNetworkBattle = false;
  m_nFormationVariantSteps = 0;
  m_nNationID = -1;
  m_eCivilization = 0;
  m_pSoundObject = nullptr;
  m_nArmyID = -1;
  m_nAIPlanID = -1;
  m_nLastAdvanceDistance = 0;
  m_dMoraleBonus = 0.0;
  m_nPlanStage = 0;
  m_nOffFieldStrength = 0;
  for (CDivision*& p : m_apInterceptTargets) p = nullptr;
  m_ptAdvanceKept = CPoint2i(0, 0);
  m_ptPosition = CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT);
  m_ptAdvanceOffset = CPoint2i(0, 0);
  m_listThinkQueue.Clear(false);
  m_nFormationWaitTicks = 0;
  m_bFormationAdvanceStopped = false;
  m_dwSituation = 0;
  ResetSectorTables();
  // The two draws happen in this order on every army's construction.
  m_nTemperament = RandomInt(1, 3, 0, __FILE__, __LINE__);
  m_nAILevel = RandomInt(1, 5, 0, __FILE__, __LINE__);
  m_bUnitTypeDataLoaded = LoadUnitTypeTable();
  LogMessage(LOG_TRACE, "Exiting CArmy::Init()\n");
}

bool CArmy::LoadUnitTypeTable() {
  char path[256];
  std::memset(path, 0, sizeof path);
  std::snprintf(path, sizeof path, "%sData\\bttl\\civ_unittype_data.udb", FILE_GetVariantFolder());
  CFileStream fs;
  if (!fs.Open(path, "rb")) return false;
  for (int i = 0; i < UNIT_TYPE_TABLE_SIZE; ++i) {
    if (!m_aUnitTypeData[i].Read(fs)) {
      LogMessage(LOG_ERROR,
                 "CArmy::LoadUnitTypeTable - record %d of %s unreadable, table not used\n", i,
                 path);
      // Records already read are dropped as well: if record 40 fails, records 0 to 39 also return
      // to their defaults.
      for (CUnitTypeData& record : m_aUnitTypeData) record = CUnitTypeData();
      return false;
    }
  }
  return true;
}

void CArmy::PlaceExtraDivision(int nSlot, CPoint2i& ptOut, COrientation& facingOut) const {
  ptOut = CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT);
  if (nSlot < 12 || nSlot > 24 || !m_pBattlefield) return;
  const int dir = m_Facing.GetDirectionIndex(8, true);
  // The even indexes of the eight directions are the straight facings; for the others the function
  // leaves before facingOut is touched.
  if (dir != 0 && dir != 2 && dir != 4 && dir != 6) return;
  const int W = m_pBattlefield->m_nWidth;
  const int H = m_pBattlefield->m_nHeight;
  const bool bDeep = GAME_IsIrda() || m_pBattlefield->m_Info.m_bCastleBattlefield;
  const double F = bDeep ? 0.8 : 0.6;
  const double rest = bDeep ? 0.2 : 0.4;  // the stored 1 - F
  // Along the flank edges at fraction F from the rear; slots 12/15 +250 toward the front, 14/17
  // -250 toward it.
  const int k = (nSlot >= 12 && nSlot <= 17) ? (nSlot - 12) % 3 : 1;
  // k is 0 for slots 12 and 15, 1 for 13 and 16, and 2 for 14 and 17. Slots from 18 on take 1 and
  // so get no shift.
  const double shift = k == 0 ? 250.0 : k == 2 ? -250.0 : 0.0;
  const float heading = m_Facing.GetHeading();
  bool left = true;
  float turn = 0.0f;
  enum { kFlankF, kHalf, kFifth, kRear } where = kFlankF;
  int quarter = 0;
  if (nSlot <= 14) {
    turn = 90.0f;
  } else if (nSlot <= 17) {
    left = false;
    turn = 270.0f;
  } else if (nSlot == 18 || nSlot == 19) {
    // These two stand beside the middle of the field and keep the army's own heading, as turn
    // stays 0.
    left = nSlot == 18;
    where = kHalf;
  } else if (nSlot == 20 || nSlot == 24) {
    // One fifth of the depth from the rear edge, on the left for slot 20 and on the right for slot
    // 24.
    left = nSlot == 20;
    turn = left ? 90.0f : 270.0f;
    where = kFifth;
  } else {
    where = kRear;
    quarter = nSlot - 20;  // 1, 2, 3 quarters from the left edge
  }
  // Coordinate along the facing axis for the flank places, by direction.
  auto along = [&]() -> int {
    // The army's front lies toward low coordinates in directions 0 and 6, so these measure with
    // rest and subtract the shift; 2 and 4 use F and add it. With H = 10000, F = 0.6 and direction
    // 0, slot 12 gives 10000 x 0.4 - 250 = 3750, slot 13 gives 4000 and slot 14 gives 4250.
    switch (dir) {
      case 0:
        if (where == kHalf) return H / 2;
        if (where == kFifth) return 4 * H / 5;
        return RoundToInt(H * rest - shift);
      case 2:
        if (where == kHalf) return W / 2;
        if (where == kFifth) return W / 5;
        return RoundToInt(W * F + shift);
      case 4:
        if (where == kHalf) return H / 2;
        if (where == kFifth) return H / 5;
        return RoundToInt(H * F + shift);
      default:
        if (where == kHalf) return W / 2;
        if (where == kFifth) return 4 * W / 5;
        return RoundToInt(W * rest - shift);
    }
  };
  // Left and right are the army's own. In directions 4 and 6 its left is the high end of the axis,
  // hence 4 - quarter: with W = 8000 and direction 4, slot 21 stands at x = 6000.
  switch (dir) {
    case 0:
      ptOut = where == kRear ? CPoint2i(quarter * W / 4, H + 600)
                             : CPoint2i(left ? -600 : W + 600, along());
      break;
    case 2:
      ptOut = where == kRear ? CPoint2i(-600, quarter * H / 4)
                             : CPoint2i(along(), left ? -600 : H + 600);
      break;
    case 4:
      ptOut = where == kRear ? CPoint2i((4 - quarter) * W / 4, -600)
                             : CPoint2i(left ? W + 600 : -600, along());
      break;
    default:
      ptOut = where == kRear ? CPoint2i(W + 600, (4 - quarter) * H / 4)
                             : CPoint2i(along(), left ? H + 600 : -600);
      break;
  }
  // A quarter turn from the left edge, or three quarters from the right, makes a flank division
  // look across the field instead of along it.
  facingOut.SetHeading(heading + turn);
}

bool CArmy::Action() {
  LogMessage(LOG_WARNING, "Army::Action:Entering\n");
  if (!m_bActive) return true;
  // CalculatePosAndEngLvl
  (void)CalculatePosition();  // it stores m_ptPosition
  CalculateEngagementLevel();
  // How far the army sees this frame: rain, snow, fog and the night narrow its view.
  m_dVisibility = m_pBattlefield ? m_pBattlefield->m_Weather.GetVisibility() / 100.0 : 1.0;
  // AIMain: on the frame whose counter mod 16 is the army id.
  if (g_nBattleFrameCounter % 4 == m_nArmyID && g_nBattleFrameCounter % 16 == m_nArmyID) {
    // Army 2 thinks on frames 2, 18, 34 and so on, so armies with ids 0 to 3 never think on the
    // same frame. Work done on every fourth AI tick therefore comes round once in 64 frames.
    ++m_nAITickCount;
    RunAIMain();
    UpdateMoraleBonus();
  }
  // From here on the stages run on every frame, whether or not the AI had its turn.
  ProtectFlagsIfAttacked();
  DoDivThinking();
  CheckForEnd();
  LogMessage(LOG_WARNING, "Army::Action:Exiting\n");
  return true;
}

// A level of 1 or less forces the enemy-count mode unless a side mode is set; raising the level
// later does not bring the earlier mode back. The temperament is drawn anew from a range that
// widens with the level: up to 2 for levels below 3, up to 5 from level 5.
void CArmy::SetAILevel(int nLevel) {
  m_nAILevel = nLevel;
  if (nLevel <= 1 && m_nDecisionMode != DECISION_MODE_SIDE_A && m_nDecisionMode != DECISION_MODE_VERSUS_SIDE_A) m_nDecisionMode = DECISION_MODE_ENEMY_COUNT;
  const int n = nLevel >= 5 ? 5 : nLevel == 4 ? 4 : nLevel == 3 ? 3 : 2;
  m_nTemperament = RandomInt(1, n, 0, __FILE__, __LINE__);
}

// Needs the armies linked first, since army 0 looks at army 1 to see whether it faces side A. The
// random draw happens only when neither side mode applies, so those cases leave the random stream
// where it was.
void CArmy::ChooseDecisionMode() {
  if (m_bSideA) {
    m_nDecisionMode = DECISION_MODE_SIDE_A;
    return;
  }
  if (m_nArmyID == 0 && m_apArmies[1] && m_apArmies[1]->m_bSideA) {
    m_nDecisionMode = DECISION_MODE_VERSUS_SIDE_A;
    return;
  }
  const int r = RandomInt(1, 10, 0, __FILE__, __LINE__);
  m_nDecisionMode = r == 1 ? DECISION_MODE_ENEMY_COUNT : DECISION_MODE_FORMATION_PLAN;
}

bool CArmy::IsLocalHumanArmy() const {
  // Only a network battle has human players on other machines; there the player whose id is
  // not the local one is remote. The session's local id joins with the network battle.
  return m_Player.IsHuman() && !m_bNetworkBattle;
}

// Goes by the relation table alone, so an id can be listed although no army is linked under it;
// callers must check m_apArmies. Ids are appended to what the list already holds.
void CArmy::GetEnemyArmyIDs(CIntList& out) const {
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i)
    if (GetRelation(i) == 3) out.AddTail(i);
}

void CArmy::GetAlliedArmyIDs(CIntList& out) const {
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i)
    if (GetRelation(i) == 1) out.AddTail(i);
}

int CArmy::GetEnemyLiveDivisionCount() const {
  int n = 0;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i)
    if (m_apArmies[i] && GetRelation(i) == 3) n += m_apArmies[i]->m_nLiveDivisionCount;
  return n;
}

void CArmy::ProtectFlagsIfAttacked() {
  for (CTerrain* t : m_apFlags) {
    // The cast gives null for an empty flag entry, which is then skipped.
    const auto* pFlag = dynamic_cast<const CFlag*>(t);
    if (pFlag && pFlag->WasHitRecently()) {
      ProtectFlags();
      // One hit flag is enough; leaving here keeps ProtectFlags to a single run per frame when
      // both are under attack.
      return;
    }
  }
}
