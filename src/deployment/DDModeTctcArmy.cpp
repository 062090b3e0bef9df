// The army records of the battle set-up: start points, general limits and detachment
// permissions by the army's facing, the player's army from the screen and a computer army's
// chosen formation.
#include <cmath>

#include "battle/FormationDatabase.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "deployment/DDModeTctc.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

// Measures the gap from heading 0 in both directions of the circle: a heading of 350 gives 350 and
// passes the second test, 8 passes the first, and 20 fails both. GetSideSetup uses the answer as
// its index, so changing the window moves armies between the two side setups.
bool CDDModeTctc::FacesHeadingZero(const COrientation& facing) {
  const float d = std::fabs(facing.GetHeading() - 0.0f);
  return d <= 11.25f || d >= 348.75f;
}

// Numbers 1 to 9 index the table directly, so 3 gives 8; the value 4 is not in it. A number
// outside that range gets mask 1, the same as civilization 1, so the result always has exactly one
// bit set.
uint32_t CDDModeTctc::GetCivilizationMask(int nCivilization) {
  static const uint32_t kMasks[10] = {1, 1, 2, 8, 16, 32, 64, 128, 256, 512};
  return nCivilization >= 1 && nCivilization <= 9 ? kMasks[nCivilization] : 1;
}

namespace {
// The offset of direction 4's far line for a castle or special battlefield, and for others.
int32_t Direction4Offset(bool bCastleOrSpecial, int32_t nNumber, int32_t halfW) {
  // The battlefield number matters only for Ulvo and, on a castle or special battlefield, Irda;
  // the other variants return one value for all battlefields. Ulvo's numbers 5 and 28 return half
  // the width, so there the offset grows with the battlefield.
  const EGameVariant v = GAME_GetVariant();
  if (bCastleOrSpecial) {
    switch (v) {
      case EGameVariant::Pemra:
      case EGameVariant::Ozul:
        return 500;
      case EGameVariant::Brask:
        return 0;
      case EGameVariant::Ulvo:
        switch (nNumber) {
          case 1: return 800;
          case 2: case 4: return 2000;
          case 3: case 19: return -500;
          case 5: case 28: return halfW;
          case 7: return 1200;
          case 8: return 1600;
          default: return 500;
        }
      case EGameVariant::Irda:
        switch (nNumber) {
          case 2: return 500;
          case 10: case 23: case 33: return -1500;
          case 17: return -1200;
          case 18: return -700;
          default: return 0;
        }
    }
    return 0;
  }
  switch (v) {
    case EGameVariant::Ulvo:
      switch (nNumber) {
        case 1: return 800;
        case 2: case 4: return 2000;
        case 3: return -500;
        case 19: return 300;
        default: return 500;
      }
    case EGameVariant::Irda:
      return 500;
    default:
      return 0;
  }
}
}  // namespace

// The facing's direction of eight picks the edge, and i picks one of the start positions along it.
// The first coordinate is measured against the height and the second against the width. Both hold
// TCTC_MISSING_POINT when there is no battlefield, the direction is odd, or i has no position in
// that direction.
CPoint2i CDDModeTctc::GetArmyStartPoint(int i, const COrientation& facing, bool bNotArmy1) const {
  const CPoint2i missing(TCTC_MISSING_POINT, TCTC_MISSING_POINT);
  if (!m_pBattlefield) return missing;
  const int32_t W = m_pBattlefield->m_nWidth;
  const int32_t H = m_pBattlefield->m_nHeight;
  const int32_t halfW = W / 2, halfH = H / 2;
  // With width and height both 6400, R is 1536 and B is 1664, while A is 3200, half the width.
  // Direction 2 with i 6 then gives (1664, 3200), and direction 6 with i 2 gives the mirrored
  // (4736, 3200).
  const int32_t R = RoundToInt(0.24 * H);
  const int32_t A = halfW - RoundToInt(0.0 * H);
  const int32_t B = halfH - R;
  const bool bCastleOrSpecial =
      m_pBattlefield->IsCastleBattlefield() || m_pBattlefield->IsSpecialBattlefield();
  switch (facing.GetDirectionIndex(8, false)) {
    case 2:
      switch (i) {
        case 0: return {halfH, A};
        case 4: return {halfH, W - A};
        case 5: return {B, W - A};
        case 6: return {B, halfW};
        case 7: return {B, A};
        default: return missing;
      }
    case 6:
      switch (i) {
        case 0: return {halfH, A};
        case 1: return {H - B, A};
        case 2: return {H - B, halfW};
        case 3: return {H - B, W - A};
        case 4: return {halfH, W - A};
        default: return missing;
      }
    case 4: {
      // Army 1 takes the offsets for ordinary battlefields even on a castle or special one,
      // because both callers pass false for it. With B at 1664, Ulvo's battlefield 1 puts the line
      // at 2464.
      const int32_t V =
          B + Direction4Offset(bNotArmy1 && bCastleOrSpecial, m_pBattlefield->m_nBattlefieldNumber, halfW);
      switch (i) {
        case 0: return {halfH, V};
        case 1: return {H - A, V};
        case 2: return {H - A, halfW};
        case 6: return {A, halfW};
        case 7: return {A, V};
        default: return missing;
      }
    }
    case 0: {
      // The extra 500 pulls the line back towards the middle, only on ordinary battlefields higher
      // than 6400; at exactly 6400 nothing is subtracted.
      const int32_t Y0 = W - B - (!bCastleOrSpecial && H > 6400 ? 500 : 0);
      switch (i) {
        case 2: return {H - A, halfW};
        case 3: return {H - A, Y0};
        case 4: return {halfH, Y0};
        case 5: return {A, Y0};
        case 6: return {A, halfW};
        default: return missing;
      }
    }
    default:
      return missing;
  }
}

// The pointer leads into the battlefield's own record, so it must not outlive the battlefield.
// Null means no battlefield or an army outside 0 to 3; the limit and permission methods below turn
// it into 0 or false.
const CBattlefieldSideSetup* CDDModeTctc::GetSideSetup(int nArmy) const {
  if (!m_pBattlefield || nArmy < 0 || nArmy > 3) return nullptr;
  return &m_pBattlefield->m_Info.m_aSideSetup[FacesHeadingZero(m_TctcInfo.m_Facings[nArmy]) ? 1 : 0];
}

int CDDModeTctc::GetMaxGenerals(int nArmy) const {
  const CBattlefieldSideSetup* p = GetSideSetup(nArmy);
  return p ? p->m_nMaxDivisions : 0;
}
bool CDDModeTctc::IsLeftStrikeAllowed(int nArmy) const {
  const CBattlefieldSideSetup* p = GetSideSetup(nArmy);
  // The four permission methods share one array, ordered left strike, left delay, right strike,
  // right delay.
  return p && p->m_abSlotsOpen[0];
}
bool CDDModeTctc::IsLeftDelayAllowed(int nArmy) const {
  const CBattlefieldSideSetup* p = GetSideSetup(nArmy);
  return p && p->m_abSlotsOpen[1];
}
bool CDDModeTctc::IsRightStrikeAllowed(int nArmy) const {
  const CBattlefieldSideSetup* p = GetSideSetup(nArmy);
  return p && p->m_abSlotsOpen[2];
}
bool CDDModeTctc::IsRightDelayAllowed(int nArmy) const {
  const CBattlefieldSideSetup* p = GetSideSetup(nArmy);
  return p && p->m_abSlotsOpen[3];
}

// Narrows the formations to those carrying the civilization's mask and lets the reduced list
// choose. With no match it returns -1, which ChooseDeployFormation reads as the army having no
// formation of its own.
int32_t CDDModeTctc::ChooseArmyFormation(int nBattleType, const CPerson* /*pLord*/,
                                         int nCivilization, int nArmy) {
  CArmyFormationList matching;
  m_FormationSet.m_ArmyFormations.CopyMatchingMaskTo(GetCivilizationMask(nCivilization), matching);
  const CArmyFormation* p = matching.ChooseForBattle(nBattleType, 0, nArmy);
  return p ? p->m_nFormationID : -1;
}

void CDDModeTctc::FillBattleInfoFormations(CBattleInfo& info) {
  const int p = m_nPlayerArmyIndex;
  CFormationSet database;
  (void)BATTLE_ReadFormationDatabase(database);
  CArmyInfo& army = info.m_aArmyInfo[p];
  army.m_nArmyFormationID = m_WorkFormation.m_nFormationID;
  army.m_Orientation = m_TctcInfo.m_Facings[p];
  army.m_ptStartPosition = GetArmyStartPoint(m_TctcInfo.m_nStartDirections[p], m_TctcInfo.m_Facings[p], p != 1);
  army.m_nLordID = m_TctcInfo.m_nLordIDs[p];
  // An empty database has no greatest id to take, so 10500 stands in for it.
  army.m_nFirstRecordedFormationID =
      database.m_ArmyFormations.m_lstFormations.empty() ? 10500 : database.m_ArmyFormations.GetMaxID();
  // A general's state is his slot plus 2: state 2 is slot 0 and state 5 is slot 3. Entries with a
  // lower state, or one past the last formation slot, are left out of the army.
  for (const CTctcGeneralEntry& e : m_aGeneralEntries)
    if (e.pPerson && e.nState >= 2 && e.nState < 2 + TCTC_FORMATION_SLOTS)
      army.SetGeneralID(e.nState - 2, e.pPerson->m_nID);
}

// Fills a computer army's record first and calls AutoDeploy last, because AutoDeploy starts from
// the formation id and orientation stored here and may replace that id with a recorded
// formation's.
void CDDModeTctc::DeployArmy(int a, CBattleInfo& info) {
  CArmyInfo& army = info.m_aArmyInfo[a];
  const CPerson* pLord = m_OwnedPersons.FindById(m_TctcInfo.m_nLordIDs[a]);
  if (!pLord) pLord = army.FindGeneral(m_TctcInfo.m_nLordIDs[a]);
  army.m_nArmyFormationID =
      ChooseArmyFormation(info.m_nBattlefieldNumber, pLord, army.m_eCivilization, a);
  army.m_Orientation = m_TctcInfo.m_Facings[a];
  army.m_ptStartPosition = GetArmyStartPoint(m_TctcInfo.m_nStartDirections[a], m_TctcInfo.m_Facings[a], a != 1);
  army.m_nLordID = m_TctcInfo.m_nLordIDs[a];
  army.m_nFirstRecordedFormationID = m_DatabaseFormations.m_ArmyFormations.GetMaxID();
  if (const CArmyFormation* f = m_FormationSet.m_ArmyFormations.FindByID(army.m_nArmyFormationID);
      f && army.m_nArmyFormationID != -1)
    for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s)
      army.SetDivInitBehaviour(s, f->m_aSlotInitBehaviour[s] == -1 ? 128 : f->m_aSlotInitBehaviour[s]);
  AutoDeploy(a, info, GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap);
}
