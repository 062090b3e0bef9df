// One castle of the campaign map: a territory with its owner, governor, based persons, troops and
// goods (the resource block), building blocks, world armies, religion shares, order value,
// policy words and sabotage state. Stored as version 59; versions 45..59 read. Loaded castles
// hold the stored ids of owner, governor, reserve generals and blocks until the link pass.
#pragma once

#include <climits>
#include <cstdint>

#include "campaign/CastleResource.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/math/Date.h"
#include "foundation/strings/MyString.h"
#include "nations/RecordIO.h"
#include "nations/WorldArmyList.h"
#include "persons/PersonList.h"
#include "persons/Table.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"

class CCampaignData;
class CFileStream;
class CRecordDigest;
class CNation;
class CPerson;
class CSpecialItemList;
class CWorldArmy;

// The record version written, and the oldest read.
constexpr int32_t CASTLE_RECORD_VERSION = 59;
constexpr int32_t CASTLE_OLDEST_RECORD_VERSION = 45;
// What each version of the castle record brought (or, for a last version, still kept).
constexpr int32_t CASTLE_V46_POLICY_VALUES_IN_PLACE = 46;
constexpr int32_t CASTLE_V47_SWITCHES = 47;
constexpr int32_t CASTLE_V48_LAST_FORMER_RELIGION = 48;
constexpr int32_t CASTLE_V48_STATUS_FLAGS = 48;
constexpr int32_t CASTLE_V50_BLOCKS = 50;
constexpr int32_t CASTLE_V51_TERRITORY_PART = 51;
constexpr int32_t CASTLE_V52_RESERVED_T = 52;
constexpr int32_t CASTLE_V53_SUSPENDED_TURNS = 53;
constexpr int32_t CASTLE_V54_ELEVEN_LEGACY_BUILDINGS = 54;
constexpr int32_t CASTLE_V55_LEGACY_KINDS_AND_POINTS = 55;
constexpr int32_t CASTLE_V56_LEGACY_FURTHER_VALUE = 56;
constexpr int32_t CASTLE_V56_LAST_LEGACY_BUILDINGS = 56;
constexpr int32_t CASTLE_V58_DAMAGE_COUNTDOWNS = 58;
constexpr int32_t CASTLE_V59_THREAT_RATIO = 59;
static_assert(CASTLE_OLDEST_RECORD_VERSION < CASTLE_V46_POLICY_VALUES_IN_PLACE &&
                  CASTLE_V59_THREAT_RATIO <= CASTLE_RECORD_VERSION,
              "every gate of the castle record lies within the versions read");
// The army composition the computer player wants by default.
constexpr int32_t CASTLE_ARMY_COMP_STANDARD = 25635;
// Legacy building entries kept in memory (records up to version 56 carry them).
constexpr int CASTLE_LEGACY_BUILDINGS = 10;
// The resource kind the castle's recruits are kept as (light infantry).
constexpr int CASTLE_RESOURCE_RECRUITS = 1;
// Bit of the second flag word: an army at war with the owner stands on the castle, and the
// castle's production stops.
constexpr uint32_t CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE = 8;
// The governance value's mode that answers the governor's own skill alone.
constexpr int CASTLE_GOVERNANCE_SKILL_ONLY = 32;

class CCastle : public CTerritory {
 public:
  // One building entry of old records.
  struct SLegacyBuilding {
    int32_t nKind = 0;  // 0 = empty entry
    int32_t nMaximum = 0;
    int32_t nCurrent = 0;
    int32_t nPreviousCurrent = 0;
    int32_t nPreviousMaximum = 0;
    int32_t nValue = 0;
    bool bBusy = false;
    CDate date;
    int32_t anValues[2] = {};
    CPoint2i apt[2];
    int32_t nFurther = 0;
  };

  explicit CCastle(int32_t nID = 0);
  CCastle(const CCastle&) = delete;
  CCastle& operator=(const CCastle&) = delete;
  // The lists release their nodes; persons, nations, armies and territories stay.
  virtual ~CCastle();

  // Version 59; the version field becomes 59.
  bool Write(CFileStream& fs);
  // Empties the reserve generals' stored ids, reads versions 45..59 (what a version lacks keeps
  // its value) and clamps the policy weights and legacy entries. False, logged, for another
  // version (only the version is read; the clamps still run) and for a record cut short or
  // holding a part that cannot be read.
  bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  // After the whole campaign is read: owner, governor (kept only when based here and serving
  // the owner), reserve generals (a non-general is logged, and made general when his job has
  // bit 0x20, else dropped) and blocks take their objects; the castle joins its owner's castle
  // list. An id the maps lack leaves no link and is logged.
  void ConvertLinkIDsToRealPointers(const CPersonIDMap& persons, const CNationIDMap& nations,
                                    const CTerritoryIDMap& territories);

  // The owner's id, -1 without owner.
  int32_t GetNationID() const;
  // The owner's capital is this castle.
  bool IsCapital() const;
  // The variant's special castles: 28 in Pemra; 38 in Brask (and 8 on the second campaign map);
  // 8 in Ozul.
  bool IsSpecialCastle() const;
  // The culture 1..9, 0 when out of range.
  int GetCulture() const { return (m_nCulture >= 1 && m_nCulture <= 9) ? m_nCulture : 0; }
  CPoint2i GetPosition() const { return m_ptPosition; }
  // A copy of the castle's name.
  CMyString GetName() const { return m_strName; }
  // Brask on the second map: the troop values of the persons based here. Otherwise the armies'
  // strength (the nation's for a capital) plus the garrison, times the supply ratio kept within
  // 0.5..1, rounded.
  int32_t GetDefenceStrength() const;

  // ---- Small queries and command flags (CastleQueries.cpp) ----
  // The governor; with bAvailableOnly null unless he is a living adult at home.
  CPerson* GetGovernor(bool bAvailableOnly) const;
  int32_t GetGovernorID(bool bAvailableOnly) const;
  int32_t GetPopulation() const { return m_resource.m_nPopulation; }
  // Bits 0-2 of the flag word hold the command mode set from the campaign screen; 0x80000 and
  // 0x100000 hand the castle to the computer.
  bool IsCommandModeClear() const { return (m_dwFlags & 7) == 0; }
  int HasDelegationFlag() const { return (m_dwFlags & 0x80000) ? 1 : 0; }
  // The command mode and the two computer bits come from the value; the other bits stay.
  void SetCommandFlags(uint32_t dwValue) { m_dwFlags = dwValue | (m_dwFlags & 0xffe7fff8u); }
  // Handed to the computer, or owned by a nation other than the player's; false without owner.
  bool IsAIControlled() const;
  // Brask castles whose engagements offer no command battle.
  bool SkipsCommandBattle() const;
  // The land-map cells of the castle and the point differ by at most one in each direction.
  bool IsNearPoint(const CPoint2i& pt) const;
  // Legacy building entry 0..9: its count is 0 or less and it is not being built.
  bool IsBuildingMissing(int nEntry) const;
  // Legacy building entry 0..9 is empty: no kind and no date.
  bool IsLegacyBuildingFree(int nEntry) const;
  // Troops of division type 0, 1, 2, 3, 4, 6 or 8; another type is logged and gives 0.
  int GetTroopsOfDivType(int nDivisionType) const;
  bool SetAIDesiredArmyComposition(int32_t nCode) {
    m_dwAIDesiredArmyComposition = nCode;
    return true;
  }
  // The move cost from the origin castle to this one.
  double GetTravelCostFrom(const CCastle* pOrigin) const;
  // Religion share i (0..2) grows by the fraction; the other two make room so the three keep
  // their sum; each stays within 0..1.
  void AdjustPhilosophyWeight(int nIndex, double dFraction);
  // ---- Shares (CastleShares.cpp) ----
  // Share i (0..3; 1 is the defence) is multiplied by (1 + factor) within 0..1, and the other
  // three are scaled so that the four keep their sum (each within 0..1).
  void AdjustShare(int nIndex, double dFactor);
  // Share 1, the castle's defence (0..1).
  double GetDefenceShare() const;
  // 0.05 for culture 7, 0.25 for 8, 1.15 for 9, 1.0 for 1..6, 0 for no culture.
  double GetCultureYieldFactor() const;
  // The recruitment panel's level of a percentage: 1 for 0..25 (and anything outside 0..100), 2
  // to 50, 3 to 75, 4 to 100; the panel has 80 steps.
  static int GetRecruitLevel(int nPercent);
  static int GetRecruitPanelSteps() { return 80; }

  // ---- Goods and troops (CastleEconomy.cpp) ----
  // Resource kinds: 0 heavy infantry, 1 light infantry, 2 cavalry, 3 archers, 4 riflemen,
  // 5 supplies; -2 the sum of kinds 0..4.
  // The stored amount of a kind; with the flags also the soldiers (supplies for kind 5) of the
  // castle's armies, of its reserve generals and of the person in charge, and the supplies the
  // armies carry.
  int GetResourceAmount(int nKind, bool bArmies = false, bool bReserve = false,
                        bool bInCharge = false, bool bArmySupplies = false) const;
  int GetResourceCapacity(int nKind, bool bWithFacilities) const;
  // Unclamped the amount grows without limit; clamped it is kept within 0..capacity and the
  // new amount returned.
  int AddResource(int nAmount, int nKind, bool bClamp);
  int GetTotalTroops(bool bMaximum) const;
  // The kind's production rate times the population.
  double GetRawProduction(int nKind) const;
  int GetBaseProduction(int nKind) const;
  int GetProduction(int nKind) const;
  int GetFacilityBonus(int nKind) const;
  // Weight 1 (0.25 for a person who is not available) x his skill for the kind / 40.
  double GetPersonSkillFactor(const CPerson* pPerson, int nKind) const;
  // The governor's political skill / 100 (0 without one) for CASTLE_GOVERNANCE_SKILL_ONLY; in any
  // other mode blended with the nation's governance factor of the kind.
  double GetGovernanceValue(int nKind, int nMode) const;
  // t = the nation's tax level plus the local tax, within 0..1: 1.0 up to 0.15, else 1.15 - t.
  double GetTaxContentment() const;
  // The yield factor of kind 0..5 times the resource block's base yield: 0.00001 while production
  // stops; the variant's and the difficulty's factor, the rulers' philosophy outside Pemra and
  // Brask, and Brask's halved cavalry and riflemen (riflemen less the years before 1565).
  double GetYieldRate(int nKind) const;
  void ProduceSuppliesAndGold();
  // The supply stock loses a hundredth of itself (truncated toward zero); the turn's decay of
  // Irda's and Ulvo's stocks.
  void DecaySupplies();
  void UpdateGoldIncome(double dFactor);
  int GetInfluence() const;
  int GetExpectedIncome(bool bWithTrade, double dFactor) const;
  int GetTotalIncome() const;
  double GetSupplyRatio() const;
  int GetSupplyNeed() const;
  double GetSupplyFactor() const;
  double GetSupplyRate() const;
  int GetSupplyValue() const;
  // Amount / capacity of kinds 0..5; a capacity of 0 gives 0 for no amount, else 1 (full).
  double GetFillRatio(int nKind, bool bWithArmies, bool bWithReserve) const;
  int GetGarrisonSoldiers(int nKind) const;
  CPerson* GetBestGeneral() const;
  bool IsUnitTypeAvailable(int nUnitType) const;
  int GetUnitTypeFactor(int nUnitType) const;
  // Returns the general's troops to their pool, then gives him up to share x his maximum of the
  // type (-1: his own type). False only for a type outside 0..8.
  bool AssignTroops(CPerson* pGeneral, double dShare, int nUnitType, bool bStrict);
  void AddTroopsOfUnitType(int nUnitType, int nCount);
  void ProduceTroops();
  int GetCombinedStrength() const;
  CPerson* GetPersonInCharge(bool bAvailableOnly) const;
  int IsPersonInCharge(int32_t nPersonID) const;
  // The least troops a division of the unit type is raised with: 5 cavalry, 1 of the special
  // types 5..8, 10 of every other type.
  static int GetUnitTypeBatchSize(int nUnitType);
  // By the low four bits of the composition code: 1 0.95, 3 0.85, 5 1.0, 7 0.75, 11 0.65,
  // 15 0.0, else 1.0.
  static double GetCompositionFactor(int32_t nCode);
  // The troop pool of a unit type 0..8, null for another type.
  int32_t* GetUnitTypePool(int nUnitType);
  // Adds the castle's five troop pools and supplies to the capital's and empties them.
  void MoveTroopsToCapital();
  // Tops up the generals, in list order, from the castle's reserve of each one's troop type: each
  // gets at most nPercent of his troop maximum per call, never beyond the maximum or the reserve.
  void RefillArmyTroops(int nPercent, const CPersonList& generals);
  // The same top-up bought with gold: a soldier costs the unit type's price at the price level
  // (a culture 1..9); each general gets what the gold left still pays for.
  static void BuyTroopsForGenerals(const CPersonList& generals, int32_t& nGold, int nPercent, int nPriceLevel);

  // ---- Building blocks, order and religion (CastleBlocks.cpp) ----
  struct SBlockOrder {
    int nFacilityType = 0;
    CDate date;
    int nPrice = 0;
    int nSlot = 0;
  };
  int GetSizeClass() const;
  // Where block nBlock stands in the city management panel, from the panel's top left; false
  // (the point untouched) for a block the castle does not have.
  bool GetBuildingBlockPosition(CPoint2i& pt, int nBlock) const;
  int GetFirstFreeSlot() const;
  CTerritory* StartBlock(const SBlockOrder& order);
  void UpdateBlocksProgress();
  void DestroyBlock(int nSlot);
  CTerritory* FindBlockOfType(int nFacilityType) const;
  // The building block standing on the slot, null for a free slot.
  CTerritory* FindBlockInSlot(int nSlot) const;
  int CountBuiltFacilities(int nFacilityType, int nMinimumProgress) const;
  int GetBlockProgress(int nFacilityType) const;
  int GetFacilityValue(int nFacilityType) const;
  int GetFacilitySecondValue(int nFacilityType) const;
  int GetFacilityAdviceValue(int nFacilityType) const;
  int SumFacilityValues() const;
  bool HasNoFacilities() const { return m_listFacilities.m_lstTerritories.empty(); }
  static int GetFacilityPrice(int nFacilityType);
  bool IsLocalFacilityHere(int nFacilityType) const;
  // 100 for type 1, 300 for 2, 3, 4 and 6, 200 for 5, 800 for 7, else 0.
  static int GetFacilityUnitValue(int nFacilityType);
  // A new facility of type 1..14 starts its counter word at 6; other types keep theirs.
  static void InitFacilityCounter(CTerritory& facility);
  int ChooseFacilityToBuild() const;
  double GetBlockConditionFactor() const;
  void UpdatePublicOrder();
  double GetOrderSafety() const;
  double GetReligionFactor(int nIndex) const;
  void UpdateReligionShares();
  int GetMaxDamageTurns() const;
  void CountDownDamage();
  // ---- Structure damage a battle takes over (CastleStructureDamage.cpp) ----
  // The damage entry of a structure (0-2 the gates, 3-5 the towers); -1 for any other index.
  int GetStructureDamage(int nIndex) const;
  // Trade between two castles. The route cost walks the influence map's stored path between the
  // two cities: each step's move cost x 42, a million times that on a cell of a nation that is
  // neither the owner nor its trade partner. Without a stored path it is the travel cost.
  double GetTradeRouteCost(const CCastle* pOther) const;
  int GetTradeValue(const CCastle* pOther) const;
  // The trade value with the other castle when their owners trade (the same nation or a trade
  // treaty); 0 with itself and otherwise.
  int GetTradeIncomeWith(const CCastle* pOther) const;
  int GetTradeIncome() const;
  // ---- Persons (CastlePersons.cpp) ----
  // Appends the persons of the castle that pass every filter the flags ask for.
  void CollectPersons(CPersonList& list, bool bAvailableOnly, bool bKeepWithoutPost, int nMinimumLevel,
                      bool bKeepPlainGeneric, bool bAdultsOnly, bool bKeepNotableGeneric,
                      bool bDropWithoutPost) const;
  void CollectPersonsWithJob(CPersonList& list, uint32_t dwJobMask) const;
  void CollectPersonsWithoutJob(CPersonList& list, uint32_t dwJobMask) const;
  void CollectAvailablePersonsWithoutJob(CPersonList& list, uint32_t dwJobMask) const;
  bool IsReserveGeneral(int32_t nPersonID, bool bAvailableOnly) const;
  // A general not serving in an army joins the reserve; the person joins the campaign's and the
  // castle's lists once and takes the owner's nation and this base castle.
  void AddPerson(CPerson* pPerson);
  // The person leaves the castle's lists. When this is his base castle he first leaves his posts
  // (his places in armies with bArmies); without bRemove he keeps his job (a ruler rules again).
  int RemovePerson(CPerson* pPerson, bool bRemove, bool bArmies);
  void MoveReserveGeneralToArmy(CWorldArmy* pArmy, CPerson* pPerson);
  void AddGeneralToArmy(CWorldArmy* pArmy, CPerson* pPerson, bool bCommander);
  void RemoveAllPersons(int nCause);
  void RemoveOfficials(int nCause);
  void ReleaseOfficials();
  int GetPersonnelCost() const;
  int GetUpkeep() const;
  void RepairFacilityCounters();
  void CollectStoredSpecialItems(CSpecialItemList& list) const;
  void PassMissionToArmies();
  void ProcessPopulationRoll();
  // A new random person of the castle with the job; null (and nobody left in the campaign) when
  // no character could be made.
  CPerson* CreatePerson(int32_t nID, uint32_t dwJob, double dShare);
  void RecruitGenerals(bool bAvailableOnly);
  void PickGenerals(CPersonList* pOut, bool bAvailableOnly, int nWanted, bool bKeepStrongHome, bool bSkipWeak,
                    uint32_t dwExcludedJobs, const CIntList* pPreferred);
  bool IsSpiedOnByNation(const CNation* pNation) const;
  bool IsInfoVisibleToNation(const CNation* pNation) const;

  // ---- Governors and the officials of a taken castle (CastleGovernor.cpp) ----
  // Appoints the new governor (null: the post stays empty) in place of the present one, who goes
  // on with his next job (a general staying here joins the reserve). 0 when nothing changes; 4
  // when the new man refuses (his home castle loses 25 order) and 2 when the old governor does
  // (this castle loses 25 order), changing no post; 1 after the change, which costs 5 order. A
  // ruler of the owner governs in person: the capital moves here and the post stays empty. The
  // ruler of another nation and the dead are never appointed (0).
  int SetGovernor(CPerson* pNew, uint32_t dwNewJob, uint32_t dwOldNextJob, CCastle* pDestination);
  // A castle that is no capital and has no governor gets its best general, or the best of five
  // picked generals by the ruler's liking.
  void AppointGovernorIfNone();
  // After the castle was taken: post holders lose 10 satisfaction (a ruler first governs here),
  // everyone else 5.
  void LowerPersonnelSatisfaction();
  // The campaign's person of that id becomes a reserve general here.
  void TransferPersonByID(int32_t nPersonID);
  // A new random free person (or, in a capital, with the chance in percent an agent) of the
  // castle; null, and nobody left in the campaign, when no character could be made.
  CPerson* CreateRandomPerson(int nAgentChance, const char* pszDataFolder, const char* pszText);
  // Persons without post, living adults at home, with a mission ability of the mask.
  void CollectFreePersons(CPersonList& list, uint32_t dwAbilityMask) const;
  // Ready agents with a mission ability of the mask.
  void GetNinjas(CPersonList& list, uint32_t dwAbilityMask) const;

  // ---- Travel (CastleTravel.cpp) ----
  // Move costs between map points and travel turns, read from the campaign's influence map: a
  // cost is the map's 16-bit move cost x 42, the turns that cost / 22.5. Where the map has no
  // cost (none loaded, a castle that is no city of it, a cell off its grid or never reached) the
  // straight map distance in path cells (rounded) stands in for the move cost.
  int GetTravelCostBetween(const CPoint2i& ptA, const CPoint2i& ptB) const;
  int GetTravelCostTo(const CPoint2i& pt) const;
  // 0 on the second map of Ulvo and Brask.
  int GetTravelTurnsTo(const CCastle* pDestination, const CPoint2i& ptStart) const;
  // The travel turns to the point from the castle nearest by move cost to the start (any
  // distance); 0 when the campaign has no such castle.
  int GetTravelTurnsBetween(const CPoint2i& ptFrom, const CPoint2i& ptTo) const;
  // Asked of the castle the person leaves; a point of (-1000, -1000) is unset. A dead person, or
  // one already based at the destination without point and army, stays as he is.
  void SendPersonToCastle(CPerson* pPerson, CCastle* pDestination, const CPoint2i& ptStart, bool bDropJob,
                          bool bInstant);
  // The person becomes a reserve general here (nothing when he already is one).
  void TransferPerson(CPerson* pPerson);
  void MoveArmyToCastle(CCastle* pDestination, CWorldArmy* pArmy, CCastle* pRulerCastle);
  void JoinArrivedPersonsToArmies();

  // ---- Army decisions (CastleArmyDecisions.cpp) ----
  // Troops kept at home for land armies (mode 0); 0 for fleets, other modes and a castle whose
  // nation disbands its armies (mission bit 0x400).
  int GetTroopGoal(int nMode) const;
  bool HasSpecialTroopsForComposition(int32_t nCode, double dShare, int nHeldBack) const;
  // Only with a finished type-7 block.
  bool CanRaiseFleet(int nUnused) const;
  // Every pool the code asks for holds its least, and the six pools less the troops kept back
  // hold truncate(1920 x the composition factor) x (1 - share).
  bool CanRaiseArmy(int32_t nCode, double dShare, int nKeep) const;
  // Ready for the nation's castle policy at the risk given (an aggression factor).
  bool IsWellSupplied(double dRisk) const;
  // The armies' supply turns (at most 6) weighted by their strength with commander, without
  // morale: sum(strength x turns) / (sum of strengths + 1); 0 without armies.
  double GetArmiesWeightedAverage() const;
  // Whether the castle raises a land army now: without a target only to strike enemies near it
  // that its garrison outweighs twice; with one when supplies, troops and the composition allow,
  // keeping the troop goal at home when asked.
  bool PlanMilitary(bool bWithGoal, bool bNationArmy);
  // Safe enough to need no army: the last threat ratio at least 1.5 and no army to raise now.
  bool IsSecure();
  // The nation's mission goes to the armies; then each computer-moved army pursues an enemy near
  // the castle (a bold governor), decides its own move, or (the castle safe at three times the
  // threat) goes home or breaks up into the castle when it stands beside it.
  void DirectArmies(int nUnused);
  // Spreads the castle's cavalry, riflemen and light infantry over the persons (the castle's
  // available officials when null), best merit and command first, within each one's maxima.
  void DistributeTroops(const CPersonList* pList);

  // ---- The castle's turn, unrest and the armies around it (CastleTurn.cpp) ----
  // Recruitment, the nation's mission word for a computer castle, the hostile-army flag,
  // reinforcement (not while a hostile army stands here), damage counters, arrivals joining
  // their armies, and the blocks' turn marks cleared.
  void ProcessTurn(int nUnused);
  // Unrest from low order and restless neighbours, held down by the garrison and the friendly
  // armies at the castle; revolts start and end here and cost the owner's leaders popularity.
  void UpdateUnrest();
  // Nothing is known (false) without owner or without the campaign screen's setting block.
  bool IsRevoltLikely() const;
  // Bits 0x10..0x800 of the problem word set or cleared; a null person leaves the word as it is.
  uint32_t GetProblemFlags(const CPerson* pPerson, uint32_t dwFlags) const;
  void ReinforceArmies();
  // Gives the persons (the army's when null) troops of their types from the castle's stock, at
  // most nPercent of a type's maximum each; with bFill the army is first filled up with new
  // generals and cut down to 24 persons.
  void ReinforceArmy(CWorldArmy* pArmy, int nPercent, bool bFill, CPersonList* pPersons);
  // The relationship of the nation towards the owner (or the other nation) is one of the mask's
  // levels; the out bits receive that level's flag (0 when it does not match). False without
  // owner or nation.
  bool TestRelation(const CNation* pNation, int nMask, int* pOutBits, const CNation* pOther) const;
  // The owner is the player's nation.
  bool IsPlayedByPlayer() const;
  // The population; the step itself changes nothing.
  int UpdatePopulation();
  // Rebuilds the two nearby-army lists: the owner's armies at the castle (B) and the enemies
  // within range x 900 (A); returns their summed size.
  int ScanNearbyArmies(int nRange);
  // Own strength (garrison and the owner's armies) over the enemies' (at least 1) within range
  // x 900; range 3 stores the ratio in m_dThreatRatio.
  double GetThreatRatio(int nRange, const CWorldArmy* pSkip, int* pOwnOut, int* pEnemyOut);
  // Status value 8: an army at war with the owner stands on the castle.
  bool UpdateHostileArmyFlag();
  // Appends the armies the owner knows of that match the relationship mask (an army without
  // nation matches), lie within the cost of the point and, with pursuers above 0, are aimed at
  // by fewer of the owner's armies.
  void ScanNationArmies(int nMask, const CPoint2i& pt, CWorldArmyList& out, int nPursuers, int nMaxCost) const;

  // ---- The armies around the castle: supplies and sorties (CastleArmySupport.cpp) ----
  // Every army of the castle's list draws its share of the castle's supplies for its route
  // forecast: a quarter of an even share, plus the rest in proportion to its supply use.
  void ShareSuppliesAmongArmies();
  // Appends the campaign's armies whose nation stands towards the owner in one of the mask's
  // relations (an army without nation passes), within the travel cost of the point and, with a
  // strength limit of 0 or more, of a strength (morale and commander counted) not above it.
  void CollectArmiesInRange(int nMask, const CPoint2i& pt, CWorldArmyList& out, int nStrengthLimit,
                            int nMaxCost) const;

  // ---- Change of owner (CastleOwner.cpp) ----
  // Hands the castle to the new owner, losing the fraction (0..1) of its troops and half of it of
  // its supplies. Returns the old owner's new capital when this was its capital and one was
  // found, else null. The player's nation that loses its last possible capital loses its ruler
  // instead and keeps the castle. Nothing happens for a null owner or the present one.
  // A castle whose change is under way (the fall of a capital hands the old nation's territories
  // and their castles over inside it) is not handed over a second time: nothing happens then.
  CCastle* ChangeOwner(CNation* pNew, double dFraction, bool bByForce);
  // A fallen computer government is caught here: the ruler governs this castle, the ministers
  // join its reserve, his spouse and children of the family leave the campaign.
  void GatherGovernment();
  // -1 leaves the castle without governor; otherwise the living person (travelling here when
  // based elsewhere) governs it.
  void SetGovernorByID(int32_t nPersonID);
  // The first army of this castle goes to the destination; false when there is none.
  bool MoveFirstArmyTo(CCastle* pDestination, CCastle* pRulerCastle);

  // ---- Army composition (CastleArmyComposition.cpp) ----
  // Divisions of a unit type in a full army of 24 by the culture's weights and the code's bits.
  int GetDivisionCount(int nUnitType, int32_t nCode) const;
  // The division counts per unit type (0..8) of an army of nDivisions for the code: types 1, 0,
  // 2, 4, 6 and 3 by GetDivisionCount, the riflemen filled up to nDivisions x the composition
  // factor; a summer army of the weak in Irda and Ozul is riflemen only.
  void ComputeDivisionCounts(int32_t nCode, int nDivisions, bool bIncludeWeak, int anCounts[9]) const;
  // Raises a world army of the code from the castle's generals and troops: at most nMaxArmies
  // land armies on the counted list, nDivisions divisions, troops kept at home by nKeep; the
  // person of nPersonID is taken along when he can serve and becomes its commander. Null when
  // the limit is reached or nobody could be given troops.
  CWorldArmy* ComputeArmyComposition(int32_t nArmyType, int32_t nCode, int nMaxArmies, int nDivisions,
                                     bool bNationArmy, int nKeep, bool bIncludeWeak, int32_t nPersonID,
                                     int nUnused, bool bAllReserve, bool bOwnTroopTypes,
                                     const CIntList* pPreferred);
  // The same with the division counts of unit types 1, 0, 2, 4, 6 and 3 given.
  CWorldArmy* RaiseArmy(int32_t nArmyType, int nMaxArmies, int nDivisions, double dFactor, int d1, int d0,
                        int d2, int d4, int d6, int d3, bool bNationArmy, int nKeep, bool bIncludeWeak,
                        int32_t nPersonID, bool bAllReserve, bool bOwnTroopTypes, const CIntList* pPreferred);
  // A fleet of the code's share of 24 ships, manned only when the castle has its own ships (a
  // special unit); null when none could be manned.
  CWorldArmy* RaiseFleet(int32_t nArmyType, int32_t nCode, int nMaxFleets, int nUnused, int nShipsKept);
  // A fleet of up to e ships from the reserve; null at the fleet limit, with fewer than e ships in
  // stock, or when nobody was manned (unless it is kept empty, as a nation's fleet).
  CWorldArmy* RaiseShipArmy(int32_t nArmyType, int nMaxFleets, int nUnused, double dFactor, int nShips,
                            bool bKeepEmpty, int nShipsKept);
  // The capital's army around its ruler: the troops are spread over every person, and those with
  // at least the minimum join; null outside a capital with a ruler or when nobody joins.
  CWorldArmy* RaiseRulerArmy(int nMinimumTroops);
  // Who would lead an army raised here: the highest post, else the best leader; null for nobody.
  CPerson* ChooseArmyCommander(bool bRestrict);
  // The castle's commander candidates for an army, appended to the list (see the definition).
  void CollectCommanderCandidates(CPersonList& out, int nCount, bool bNationArmy, bool bIncludeWeak) const;

  // The map point of a building slot: the castle's site of that number.
  CPoint2i GetSlotPoint(int nSlot) const { return GetSitePosition(nSlot); }

  // The point of building site 0..8 on the campaign map (the castle's position plus the site's
  // offset in path-map cells) and in the castle-development panel. A castle or site the
  // variant's table lacks gives a fixed point: (100, 100), or (0, 0) for a castle outside the
  // Pemra table and for Pemra's special castle.
  CPoint2i GetSitePosition(int nSite) const;
  CPoint2i GetSitePanelPosition(int nSite) const;

  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  int32_t m_nReservedA = 0;
  int32_t m_nVersion = -1;  // the version last read; 59 after a write
  int32_t m_nReservedB = 1;
  double m_adReservedValues[14] = {};
  int32_t m_anCountdowns[6] = {};  // turns left of six kinds of sabotage damage
  CMyString m_aReservedTextSet[2][4];
  SLegacyBuilding m_aLegacyBuilding[CASTLE_LEGACY_BUILDINGS];  // not stored any more
  double m_adPhilosophyWeights[3] = {};
  int32_t m_nPhilosophy = 0;  // 0..2, the rulers' religion
  double m_dReservedC = 0.0;
  int32_t m_nReservedD = 0;
  double m_dReservedE = 0.0;
  double m_dReservedF = 0.0;
  double m_dReservedG = 0.0;
  double m_dReservedH = 0.85;
  double m_dReservedI = 0.15;
  double m_adPolicyWeight[4] = {0.25, 0.25, 0.25, 0.25};  // each within 0..1 after a read
  int32_t m_nReservedJ = -1;
  int32_t m_nSpecialUnitID = -1;  // not stored
  int32_t m_nCulture = 0;         // 1..9
  double m_dReservedK = 1.0;
  double m_dThreatRatio = 1.0;
  uint8_t m_byReservedL = 80;
  uint8_t m_byReservedM = 75;
  uint8_t m_byReservedN = 0;  // not stored
  int32_t m_nUnrest = 0;      // 0..100
  bool m_bRevolt = false;
  CTable m_table;
  CPoint2i m_ptPosition{200, 200};
  CNation* m_pNation = nullptr;  // owner; not owned
  uint32_t m_dwFlags = 0;
  uint32_t m_dwPolicyFlags = 0;  // 0x10000: a front-line castle
  uint32_t m_dwWorldArmyMissionExecutedByGovernor = 2;
  uint32_t m_dwWorldArmyMissionAssignedByNation = 0;
  int32_t m_nReservedQ = 0;
  uint32_t m_dwDamageState = 0;       // not stored
  CPersonList m_listReserveGenerals;  // generals not in an army; not owning
  CPersonList m_personList;           // every person based here; not owning, not stored
  int32_t m_nID;
  CMyString m_strName{"Unknown Castle"};
  CMyString m_strTextA;
  CMyString m_strTextB;
  bool m_bFlagR = true;
  bool m_bFlagS = false;  // blocks the move-cost search
  CPerson* m_pGovernor = nullptr;  // not owned
  bool m_bChangingOwner = false;   // a change of owner is under way; not stored
  int32_t m_nReservedT = 0;
  int32_t m_nSuspendedTurns = 0;  // turns the castle list's turn passes the castle over
  int32_t m_nReservedV = 0;
  int32_t m_dwAIDesiredArmyComposition = CASTLE_ARMY_COMP_STANDARD;
  int32_t m_nTargetCastleID = 0;  // -1 for an inner castle
  CIntList m_listStoredIDs;
  CIntList m_listRuntimeIDs;           // not stored
  int32_t m_anRuntimeCounters[3] = {};  // not stored
  // World army supplies: what the castle's armies consumed this turn; not stored.
  int32_t m_nArmySuppliesConsumed = 0;
  // Brask: the trade income of this turn with the other castles that have a market; not stored.
  int32_t m_nTradeIncomeThisTurn = 0;
  CCastleResource m_resource;
  double m_adLegacyBuildingValue[CASTLE_LEGACY_BUILDINGS] = {};
  double m_dPersonnelCostFactor = 1.0;
  double m_dLocalTax = 0.3;
  int32_t m_nReservedY = 0;
  int32_t m_anReservedZ[3] = {};
  int32_t m_nPublicOrder = 0;
  double m_dTaxContentment = 0.0;
  double m_dOrderSafety = 0.0;
  double m_dOrderFaith = 0.0;
  int32_t m_nPublicOrderChange = 0;
  int32_t m_nGoldIncome = 0;
  int32_t m_anReservedBlock[14] = {};  // the first is never stored
  int32_t m_nReservedBlockTail = 0;
  void* m_pReservedPointer = nullptr;  // not stored
  CWorldArmyList m_listArmies;         // based here; not owning
  CWorldArmyList m_listNearbyArmiesA;  // armies at war with the owner within reach
  CWorldArmyList m_listNearbyArmiesB;  // the owner's armies at the castle
  int32_t m_anRuntimeLimits[4] = {INT_MAX, INT_MAX, -1, INT_MAX};  // not stored
  uint32_t m_nCountdownValue = 0;
  int32_t m_nCountdownSourceID = -1;
  bool m_abSwitches[5] = {true, true, true, true, true};
  CCampaignData* m_pCampaignData = nullptr;  // not owned, not stored
  int32_t m_nPortID = -1;  // the castle's port (the map's port ownership sets it); not stored
  uint32_t m_dwFlags2 = 0;              // CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE: production stops
  CTerritoryList m_listFacilities;               // building blocks; not owning

 private:
  int GetWeightedTroopsForReinforcement() const;
  // The owner's and governor's ids between the read and the link pass.
  int32_t m_nStoredNationID = -1;
  int32_t m_nStoredGovernorID = -1;
  void CleanUpAfterRead();
};
