/*
 * Builds a division from its set-up record and then answers questions about its strength, its
 * surroundings and its command. The constructor resets the fields, copies the record, makes
 * captains and splits the general's troops into battalions, and each stage reads what an earlier
 * one has set. Strength and unit counts come from the battalions, while the pressure tests count
 * the sector unit lists. The division deletes its battalions and the captains they use; the
 * general, the army and the battlefield are only referred to.
 */
#include "command/Division.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "command/DivFormation.h"
#include "command/DivInfo.h"
#include "command/FormationSet.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
constexpr char kCaptainPortrait[] = "images\\cmn\\portraits\\cmn_icon_Portrait_Generic_Captain.bmp";

// Battalion types 0..3 of each division type; any other type takes the first row.
constexpr int kBattalionTypes[7][4] = {
    {0, 0, 0, 3}, {1, 1, 1, 0}, {2, 2, 2, 2}, {6, 6, 6, 0},
    {3, 3, 3, 0}, {7, 7, 7, 7}, {4, 4, 4, 4},
};
}  // namespace

CDivision::CDivision(int nDivID, CBattlefield* pBattlefield, CFormationSet* pFormationSet,
                     const CDivInfo& info, CCampaignData* pCampaign) {
  LogMessage(LOG_TRACE, "Entering CDivision::CDivision(nDivNo:%d)\n", nDivID);
  // Init has to come first: it nulls the army, general, formation and battlefield that are filled
  // in below.
  Init();
  m_dMoraleFactor = 0.0;
  m_nDivID = nDivID;
  m_bIsLordDivision = (nDivID == 0);
  m_pBattlefield = pBattlefield;
  m_pFormationList = pFormationSet ? &pFormationSet->m_DivFormations : nullptr;
  m_nDistanceToTarget = m_nAbilityFlagTimer = m_nResultUnitCount = 0;
  m_Orientation = info.m_Orientation;
  m_pArmy = info.m_pArmy;
  m_nArmyID = m_pArmy ? m_pArmy->m_nArmyID : -1;
  m_pFormation = info.m_pFormation;
  m_pGeneral = info.m_pGeneral;
  m_ptPosition = info.m_ptPosition;
  // The general gets his culture before CreateCaptains copies it from him to the captains.
  if (m_pGeneral && m_pArmy) m_pGeneral->m_nCulture = m_pArmy->m_eCivilization;

  CPersonList captains;
  CreateCaptains(pCampaign, captains);
  // CreateBattalions looks up the battalion types by this value, so it is set before that call.
  // Without a general it is 0 and no battalions are made.
  m_nDivType = m_pGeneral ? m_pGeneral->m_nTroopType : 0;
  CreateBattalions(pFormationSet, captains);
}

CDivision::~CDivision() {
  for (CUnitList& list : m_aSectorUnits) list.Clear(false);
  m_OrderQueue.Clear();
  m_StepList.Clear();
  m_BattList.Clear(true);
  m_MessageQueue.RemoveAll();
  // After the battalions, which refer to them as commanders.
  m_OwnCaptains.Clear(true);
}

void CDivision::Init() {
  LogMessage(LOG_TRACE, "Entering CDivision::Init()\n");
  m_bMarkersVisible = true;
  m_bSelected = false;
  m_pOwnerSprite = m_pArrivalSprite = m_pOffFieldSprite = nullptr;
  m_nAttackStrength = m_nDefenceStrength = m_nFormationCooldown = 0;
  m_nDistanceToTarget = m_nStepFlags = 0;
  m_bWaitForBattalions = m_bHoldingStance = false;
  m_dMoraleFactor = 0.0;
  m_nBattalionsInField = m_nBattalionsActive = 0;
  m_nMorale = 1000;
  m_nFatigue = 0;
  m_nHitPoints = 200;
  m_nAbilityFlagTimer = m_nRegroupCooldown = 0;
  for (int32_t& t : m_aAbilityTimers) t = 0;
  m_nResultUnitCount = 0;
  m_dwAbilityFlags = m_dwStateFlags = 0;
  m_bNewAction = m_bHasActiveUnits = true;
  m_nInitialStrength = m_nFallBackRearm = m_nSoundLevel = m_nInitialUnitCount = 0;
  m_bRepeatOrder = false;
  m_nDivType = 0;
  m_bSelfOrdered = false;
  m_bCommandFlag = true;
  m_bIdle = true;
  m_nStepCount = 0;
  m_nStrengthBand = 0;
  m_pFormationList = nullptr;
  m_bIsLordDivision = false;
  // This -1 remains when the division has no general, because CreateBattalions returns before it
  // starts counting.
  m_nBattalionCount = -1;
  m_pGeneral = nullptr;
  m_bRegrouping = false;
  m_nFallBackCounter = 0;
  m_pFormation = nullptr;
  m_bAbilityUsed = m_bWithdrawn = false;
  m_bInTheField = true;
  m_bEngaged = false;
  m_pTargetStructure2 = m_pTargetStructure = nullptr;
  m_pTargetDivision = nullptr;
  m_nArrivalFrame = -1;
  m_pStatusSprite1 = m_pStatusSprite2 = nullptr;
  m_pArmy = nullptr;
  m_bRouteBlocked = false;
  m_pBattlefield = nullptr;
  m_pSound = nullptr;
  m_ptPosition = CPoint2i(-1000, -1000);
  m_Orientation = COrientation();
  m_nArmyID = m_nDivID = -1;
  m_nAutoFormationCooldown = 0;
  m_bReinforced = false;
  m_MessageQueue.RemoveAll();
}

void CDivision::CreateCaptains(CCampaignData* pCampaign, CPersonList& captains) {
  if (!m_pGeneral) return;
  for (int i = 0; i < DIVISION_CAPTAINS; ++i) {
    auto* p = new CPerson();
    p->m_nID = DIVISION_FIRST_CAPTAIN_ID + i;
    p->m_pCampaignData = pCampaign;
    p->m_bHistorical = false;
    p->m_nCulture = m_pGeneral->m_nCulture;
    p->m_nBaseCastleID = m_pGeneral->m_nBaseCastleID;
    if (pCampaign) {
      // The captain exists for this battle only: no campaign list keeps him.
      pCampaign->m_personList.RemovePerson(p);
      if (CCastle* pCastle = p->GetBaseCastle()) pCastle->m_personList.RemovePerson(p);
    }
    std::snprintf(p->m_szPortrait, sizeof p->m_szPortrait, "%s", kCaptainPortrait);
    double dScale = RandomInt(55, 85, 0, __FILE__, __LINE__) / 100.0;
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) > 97) dScale = 1.5;
    (void)dScale;  // the captain's ratings are derived from the general's with it
    // Both lists hold the same captain: this one hands him out to a battalion, while m_OwnCaptains
    // keeps him for deletion with the division.
    captains.AddTail(p);
    m_OwnCaptains.AddTail(p);
    p->SetNationID(m_pGeneral->m_nNationID);
    p->SetTroopType(m_pGeneral->m_nTroopType);
  }
}

// An invalid battalion number gives 0, which is also a real entry (division type 3, battalion 3),
// so the result alone does not reveal a bad number.
int CDivision::GetBattalionType(int nDivType, int nBattalion) {
  if (nBattalion < 0 || nBattalion >= DIVISION_MAX_BATTALIONS) return 0;
  const int row = (nDivType >= 0 && nDivType <= 6) ? nDivType : 0;
  return kBattalionTypes[row][nBattalion];
}

void CDivision::CreateBattalions(CFormationSet* pFormationSet, CPersonList& captains) {
  LogMessage(LOG_TRACE, "CreateBattalions(): Creating for Division [%d:%d]\n", m_nDivID,
             m_pArmy ? m_pArmy->m_nArmyID : m_nArmyID);
  if (!m_pGeneral) return;
  captains.ClearChosenMarks();
  m_BattList.Clear(true);
  m_nInitialUnitCount = 0;
  m_nBattalionCount = 0;
  m_nStrengthBand = 0;
  m_nStepCount = 4;

  const int nTroopType = m_pGeneral->m_nTroopType;
  int nTroops = m_pGeneral->GetTroopCount(nTroopType);
  // At least one troop is assumed, so a general without troops still gets a first battalion of one
  // unit.
  if (nTroops < 1) nTroops = 1;
  const int nCapacity = nTroopType == 6 ? 1 : 20;
  const int nTotal = 4 * nCapacity;
  // The fill shrinks the battalions so that the troops spread over all four. With capacity 20 the
  // total is 80, and 50 troops reach 48 but not 64, which gives 0.6. Below 32 troops it stays 1.0
  // and the first battalions take what there is.
  double dFill = 1.0;
  if (nTroops < nTotal) {
    if (nTroops >= 0.8 * nTotal)
      dFill = 0.8;
    else if (nTroops >= 0.6 * nTotal)
      dFill = 0.6;
    else if (nTroops >= 0.4 * nTotal)
      dFill = 0.4;
  }
  const int nBase = (g_dwGameFlags & 0x10000) ? 5 : 20;
  const double dSize = nBase * dFill;
  const float fScale = GetFormationScale();

  CBattalion* apCreated[DIVISION_MAX_BATTALIONS] = {};
  int nCreated = 0;
  for (int i = 0; i < DIVISION_MAX_BATTALIONS; ++i) {
    // The first battalion is the larger one. For 50 troops, base 20 and fill 0.6 the size is 12:
    // the first takes 18, the next two 14 each (14.4 cut down), and the last the 4 that remain.
    int nUnits = static_cast<int>(dSize * (i == 0 ? 1.5 : 1.2));
    nUnits = std::min(nUnits, nCapacity);
    nUnits = std::min(nUnits, nTroops);
    if (nUnits < 1) break;
    nTroops -= nUnits;

    CPoint2i pt = m_ptPosition;
    // nTroops is already reduced here, so a first battalion that has taken all the troops stands
    // on the division's own point and not on its formation slot.
    if ((nTroops > 0 || i > 0) && m_pFormation)
      pt = m_ptPosition + m_pFormation->GetSlotOffset(i, m_Orientation, fScale);
    const int nBattType = GetBattalionType(m_nDivType, i);
    const int nFormationID = m_pFormation ? m_pFormation->m_anBattFormationIDs[i] : -1;
    const COrientation facing =
        m_pFormation ? m_pFormation->GetSlotHeading(i, m_Orientation) : m_Orientation;
    m_nBattalionCount += 1;

    CPerson* pCommander = nullptr;
    if (i == 0) {
      pCommander = m_pGeneral;
      if (m_nDivID == 0 && m_pArmy) m_pArmy->m_pCommander = m_pGeneral;
    } else {
      // The best-general choice by troop value joins with the persons' ratings; until then
      // the captains, alike in troop type and troops, are taken in their order.
      pCommander = captains.GetFirst();
      if (!pCommander) {
        // The count was raised before a captain was found, so it is taken back when none is left
        // and no battalion is made.
        m_nBattalionCount -= 1;
        break;
      }
      pCommander->m_bChosen = true;
      // A captain in use leaves the hand-out list, which keeps him from being given twice and from
      // being deleted with the unused ones at the end.
      captains.RemovePerson(pCommander);
    }

    CBattalionInfo info;
    info.m_Orientation = facing;
    info.m_nFormationID = nFormationID;
    info.m_pDivision = this;
    info.m_nBattType = nBattType;
    info.m_nUnitCount = nUnits;
    info.m_pCommander = pCommander;
    info.m_ptPosition = pt;
    apCreated[nCreated++] = new CBattalion(i, m_pBattlefield, pFormationSet, info);
  }

  for (int i = 0; i < nCreated; ++i) {
    CBattalion* b = apCreated[i];
    // Captains take on the troop type of the battalion they lead; battalion 0 is skipped so that
    // the general's own type stays as it is.
    if (i > 0 && b->m_pCommander) b->m_pCommander->SetTroopType(b->m_nBattType);
    m_nInitialUnitCount += b->m_nInitialUnitCount;
    m_BattList.AddTail(b);
  }

  // Captains nobody took are deleted now, each once: those this division made leave its own
  // list first.
  for (CPerson* p : captains.m_lstPersons) m_OwnCaptains.RemovePerson(p);
  captains.Clear(true);
}

int CDivision::GetFormationID() const { return m_pFormation ? m_pFormation->GetFormationID() : -1; }

// The result stretches the slot offsets in CreateBattalions: an offset of 100 becomes 125 where
// the scale applies. Division 0 and a division without an army keep 1.0.
float CDivision::GetFormationScale() const {
  if (m_nDivID == 0 || !m_pArmy) return 1.0f;
  // The castle defenders are the armies on side A.
  if (m_pArmy->m_bSideA && !GAME_IsIrda()) return 1.0f;
  return 1.25f;
}

bool CDivision::IsFitForAttack() const {
  // Fatigue 5999 still passes, 6000 does not.
  return (m_nDivType == 0 || m_nDivType == 1 || m_nDivType == 2) && m_nFatigue < 6000;
}

bool CDivision::IsBasicType() const {
  if (m_nDivType == 0) return true;
  // Without an army the civilization counts as 0, so type 1 is then not basic.
  const int nCiv = m_pArmy ? m_pArmy->m_eCivilization : 0;
  return m_nDivType == 1 && (nCiv == 1 || nCiv == 2);
}

int CDivision::UpdateAttackStrength() {
  // The total is kept in the member as well as returned, so the stored value is only as recent as
  // the last call; GetCombatStrength below sums afresh and stores nothing.
  m_nAttackStrength = m_BattList.GetTotalAttack();
  return m_nAttackStrength;
}

int CDivision::UpdateDefenceStrength() {
  m_nDefenceStrength = m_BattList.GetTotalDefence();
  return m_nDefenceStrength;
}

int CDivision::GetCombatStrength(bool bActiveOnly, bool bNotLost) const {
  return m_BattList.GetTotalCombatStrength(bActiveOnly, bNotLost);
}

int CDivision::SumBattalionUnitCounts() const { return m_BattList.GetUnitCount(true); }

int CDivision::GetUnitCount(bool bNotWithdrawn, bool bActiveOnly, int nLayer) const {
  int n = 0;
  for (const CBattalion* b : m_BattList.m_lstBattalions)
    n += b->m_UnitList.GetCount(bNotWithdrawn, bActiveOnly, nLayer);
  return n;
}

bool CDivision::HasMoreUnitsThan(int n, bool bNotWithdrawn, bool bActiveOnly, int nLayer) const {
  int nSeen = 0;
  for (const CBattalion* b : m_BattList.m_lstBattalions) {
    nSeen += b->m_UnitList.GetCount(bNotWithdrawn, bActiveOnly, nLayer);
    // Stops as soon as the answer is known: for n = 10 and battalions of 6, 5 and 9 units the
    // third is not counted. Exactly n units give false.
    if (nSeen > n) return true;
  }
  return false;
}

double CDivision::GetStrengthRatio(bool bOfListed) const {
  if (bOfListed) {
    // This branch compares numbers of units, 30 living of 40 listed giving 0.75; the one below
    // compares combat strength with the strength at the start.
    const int nListed = m_BattList.GetUnitCount(false);
    return nListed == 0 ? 0.0 : static_cast<double>(m_BattList.GetUnitCount(true)) / nListed;
  }
  // Before the battle is prepared the start strength is 0: no ratio exists yet.
  if (m_nInitialStrength == 0) return 0.0;
  return static_cast<double>(GetCombatStrength(true, true)) / m_nInitialStrength;
}

bool CDivision::IsStrengthBelow(double dRatio) const {
  // Calling GetStrengthRatio here would yield 0 for an unset start strength and put the division
  // below any positive threshold; this answers false instead.
  if (m_nInitialStrength == 0) return false;
  return static_cast<double>(GetCombatStrength(true, true)) / m_nInitialStrength < dRatio;
}

int CDivision::CountSectorUnits(int nSector, bool bFriends) const {
  int n = 0;
  // Each sector has three lists, enemies from index 0 and friends from 18: sector 1 reads 3 to 5
  // for enemies and 21 to 23 for friends. The sector must be 0 to 5, as enemy sector 6 would run
  // into the friends' lists.
  const int nBase = (bFriends ? 18 : 0) + nSector * 3;
  for (int t = 0; t < 3; ++t) n += m_aSectorUnits[nBase + t].GetCount(false, false, -1);
  return n;
}

int CDivision::CountEnemiesInOwnArea() const { return CountSectorUnits(1, false); }

bool CDivision::AreEnemiesAroundMoreThan(int n) const {
  int e = 0;
  // Sector 3, which IsFarFrontPressed examines, is left out of the sum.
  for (int s : {1, 2, 0, 5, 4}) e += CountSectorUnits(s, false);
  return n < e;
}

bool CDivision::IsAreaPressed(int nEnemies, int nFriends) {
  // Fewer than 3 enemies never press. From 15 enemies on more friends are needed to hold: with 36
  // friends, 14 enemies do not press the area but 15 do.
  return nEnemies >= 3 && (nEnemies < 15 ? nFriends <= 35 : nFriends <= 70);
}

bool CDivision::IsOwnAreaPressed() const {
  const int e = CountSectorUnits(1, false);
  // With either of these two flag bits set a single enemy is enough, however many friends are
  // near.
  if (e > 0 && (m_dwAbilityFlags & 0x101)) return true;
  return IsAreaPressed(e, CountSectorUnits(1, true));
}

bool CDivision::IsFarFrontPressed() const {
  return IsAreaPressed(CountSectorUnits(3, false), CountSectorUnits(3, true));
}

bool CDivision::IsFrontPressed() const {
  return IsAreaPressed(CountSectorUnits(0, false), CountSectorUnits(0, true));
}

CPoint2i CDivision::GetAimPoint() const {
  // Aims at unit 0 of battalion 0; if either lookup finds nothing, the division's own position
  // stands in.
  const CBattalion* b = m_BattList.FindByNumber(0, true, true);
  const CUnit* u = b ? b->m_UnitList.FindByNumber(0, false, true) : nullptr;
  return u ? u->m_ptPosition : m_ptPosition;
}

bool CDivision::IsNearBattlefield() const {
  if (m_bWithdrawn || m_nArrivalFrame != -1 || !m_pBattlefield) return false;
  CRect2i r = m_pBattlefield->GetBoundsRect();
  // The rectangle is a local copy, so growing it leaves the battlefield's own bounds unchanged.
  r.Inflate(300, 300);
  return r.ContainsInclusive(m_ptPosition);
}

CUnit* CDivision::GetGeneralUnit(bool bAllowDying, bool bMustBeOnField, bool bAllowLost) const {
  // Takes whichever battalion heads the list, while FindGeneralUnit searches for number 0. The two
  // agree as long as battalion 0 stands first, as CreateBattalions leaves it.
  const CBattalion* b = m_BattList.GetFirst();
  return b ? b->GetLeadUnit(bAllowDying, bMustBeOnField, bAllowLost) : nullptr;
}

CUnit* CDivision::FindGeneralUnit(bool bAllowDying, bool bMustBeOnField, bool bAllowLost) const {
  for (const CBattalion* b : m_BattList.m_lstBattalions)
    if (b->m_nBattID == 0) return b->GetLeadUnit(bAllowDying, bMustBeOnField, bAllowLost);
  return nullptr;
}

// The battalion number has no influence on the result. Order type 32 gives 0, while types not
// listed give 8.
int CDivision::GetBattalionTypeForOrder(int /*nBattalion*/, int nOrderType) {
  switch (nOrderType) {
    case 1:
      return 4;
    case 2:
      return 2;
    case 16:
    case 64:
      return 32;
    case 32:
      return 0;
    case 128:
      return 2048;
    case 256:
      return 4096;
    default:
      return 8;
  }
}

float CDivision::GetAggression() const {
  const CPerson* pLord = m_pArmy ? m_pArmy->m_pCommander : nullptr;
  const float fGeneral = m_pGeneral ? m_pGeneral->GetAggressionFactor() : 0.5f;
  const float fLord = pLord ? pLord->GetAggressionFactor() : 0.5f;
  // A missing person counts as 0.5: a general with 0.8 and no lord give 0.5 + 0.1875 = 0.6875.
  // Where the general is himself the army's commander, the weights add up to his own factor. The
  // result does not fall below 0.1.
  return std::max(0.1f, fGeneral * 5.0f / 8.0f + fLord * 3.0f / 8.0f);
}

int CDivision::GetCommandRadius(int nFlags) const {
  if (!m_pGeneral || !GetGeneralUnit(false, true, true)) return 0;
  int r = m_pGeneral->GetLeadership() * 5 + 50;
  const EGameVariant variant = GAME_GetVariant();
  if (variant == EGameVariant::Brask || variant == EGameVariant::Pemra)
    r = static_cast<int>(r * 0.65);
  // The lowest bits are tested first and win when several groups are set. Leadership 80 gives 450
  // before any variant reduction, and 1350 for a flag in 0x380.
  if (nFlags & 0x7f) return r;
  if (nFlags & 0x380) return 3 * r;
  if (nFlags & 0x10000) return static_cast<int>(std::floor(0.7 * r));
  return r;
}

bool CDivision::IsInArmyZone() const {
  return m_pArmy && m_pArmy->m_aZoneRects[4].Contains(m_aSectorRects[4].GetCentre());
}

CDivision* CDivision::FindEnemyDivision(int nRadius, int nDivType, int nSector) const {
  // The working list lives only for this call, and the divisions in it outlast it. FindNearest
  // gets false for both filters, so it drops neither withdrawn nor inactive divisions itself.
  CDivList enemies;
  CollectEnemyDivisions(enemies);
  return enemies.FindNearest(m_ptPosition, m_Orientation, false, false, nRadius, nDivType,
                             nSector);
}

bool CDivision::RaiseBattleEvent(int nEventID, int nValue) {
  if (m_pArmy) (void)m_pArmy->HandleBattleEvent(nEventID, nullptr, m_pGeneral, nValue);
  // True is returned whatever the army answers, and also when there is no army to receive the
  // event.
  return true;
}

void CDivision::SetSelected(bool bSelected) {
  m_bSelected = bSelected;
  // The off-field marker carries no selection mark of its own in this renderer layer.
  for (CBattalion* b : m_BattList.m_lstBattalions) b->SetSelected(bSelected);
  // Markers are refreshed only on selection; deselecting just passes the flag on to the
  // battalions.
  if (bSelected) UpdateMarkers();
}
