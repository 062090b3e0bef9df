// One nation (clan) of a campaign: its names, colour and flag, key posts, treaties and wars, its
// friendship towards every other nation, its government, running intelligence and history, and
// the working values of its computer player. The campaign owns every nation through its nation
// list; other records refer to a nation by id. Stored in the campaign save (version 37; versions
// 16 to 37 are read).
#pragma once

#include <cstdint>
#include <map>

#include "campaign/CastleList.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/math/Date.h"
#include "foundation/strings/MyString.h"
#include "nations/Government.h"
#include "nations/IntSet.h"
#include "nations/JointAttackInfo.h"
#include "nations/NationalIntelligence.h"
#include "nations/RecordIO.h"
#include "nations/WorldArmyList.h"
#include "persons/PersonList.h"
#include "persons/TreatyList.h"

class CCampaignData;
class CWorldArmy;
class CCastle;
class CFileStream;
class CRecordDigest;
class CJob;
class CPoint2i;
class CNationList;
class CPerson;
class CSpecialItemList;

constexpr int32_t NATION_RECORD_VERSION = 37;
constexpr int32_t NATION_OLDEST_RECORD_VERSION = 16;
// What each version of the nation record brought (or, for a last version, still kept).
constexpr int32_t NATION_V17_PERSONS = 17;
constexpr int32_t NATION_V18_AI_VALUES = 18;
constexpr int32_t NATION_V19_FORMER_LISTS = 19;
constexpr int32_t NATION_V20_HISTORY = 20;
constexpr int32_t NATION_V21_LISTS_D_E = 21;
constexpr int32_t NATION_V21_LAST_SEVENTH_POST = 21;
constexpr int32_t NATION_V22_LAST_FORMER_INTS = 22;
constexpr int32_t NATION_V24_TREATY_DATES = 24;
constexpr int32_t NATION_V25_BROKEN_TREATIES = 25;
constexpr int32_t NATION_V26_EMPEROR = 26;
constexpr int32_t NATION_V27_TREASURY = 27;
constexpr int32_t NATION_V28_FOREIGN_POLICY = 28;
constexpr int32_t NATION_V29_VALUE_PAIRS = 29;
constexpr int32_t NATION_V30_CASTLE_POLICY = 30;
constexpr int32_t NATION_V31_RESERVED = 31;
constexpr int32_t NATION_V32_ABILITIES = 32;
constexpr int32_t NATION_V33_VARIANT_BITS = 33;
constexpr int32_t NATION_V34_VARIANT_WORD = 34;
constexpr int32_t NATION_V35_CASTLE_MEAN_GOLD = 35;
constexpr int32_t NATION_V36_RESERVED_COUNTER = 36;
constexpr int32_t NATION_V37_GOVERNMENT = 37;
static_assert(NATION_OLDEST_RECORD_VERSION < NATION_V17_PERSONS &&
                  NATION_V37_GOVERNMENT <= NATION_RECORD_VERSION,
              "every gate of the nation record lies within the versions read");
constexpr int32_t ARMY_COMP_STANDARD = 25635;
// What a paying visitor costs the nation that takes him in.
constexpr int32_t VISITOR_FEE = 250;
constexpr int NATION_RESERVED_TABLE_SIZE = 13;
// The nation's abilities (m_nAbilityFlags). Stores: a besieged castle never holds less than
// 1,000 soldiers. Plunder: a conqueror's army takes the castle's recruits and leaves a quarter
// of its goods; winners of a field engagement recruit half of what the losers lost.
constexpr int32_t NATION_ABILITY_STORES = 0x1;
constexpr int32_t NATION_ABILITY_PLUNDER = 0x20;
// What a conqueror does with the persons of a castle it took; the values are the options of the
// player's question.
enum ECapturedPersonnelFate : int32_t {
  CAPTURED_REMOVE_ALL = 0,        // everybody leaves the campaign
  CAPTURED_REMOVE_OFFICIALS = 1,  // the officials leave, the others lose 25 satisfaction
  CAPTURED_DISMISS_OFFICIALS = 2  // the officials lose their posts and 10, the others 5
};

// The key posts in their stored order, with the job flag each carries.
enum ENationKeyPost {
  NATION_POST_RULER,
  NATION_POST_HIGH_OFFICER,
  NATION_POST_PRIME_MINISTER,
  NATION_POST_ECONOMIC_MINISTER,
  NATION_POST_MILITARY_MINISTER,
  NATION_POST_CULTURE_MINISTER,
  NATION_KEY_POST_COUNT
};
extern const uint32_t g_adwNationKeyPostJobFlags[NATION_KEY_POST_COUNT];

using CNationTreatyDates = std::map<int32_t, CDate>;

class CNation {
 public:
  explicit CNation(int32_t nID = -1);
  CNation(const CNation&) = delete;
  CNation& operator=(const CNation&) = delete;
  virtual ~CNation();

  // A copy of the name key.
  CMyString GetName() const { return m_strName; }
  // The capital among the nation's castles, or null.
  CCastle* GetCapital() const;
  // The living holder of the ruler's job among the campaign's persons of this nation, or null.
  // The availability flag is the caller's; every living ruler counts.
  CPerson* GetRuler(bool bAvailableOnly) const;
  // Appends the ruler's living close family (not the ruler) of this nation to the list.
  void GetRulersFamily(CPersonList& listOut) const;
  // Ids below 0, and nation 24 in the Brask variant.
  bool IsSpecialNation() const;
  // The nation sees the army: its own, or one within the range (map pixels) of one of its
  // castles or armies.
  bool CanSeeArmy(const CWorldArmy* pArmy, int nRange) const;
  // The player's answers on a person of this nation (the ruler deciding). FirePerson: -1 when he
  // cannot be fired (no person, another nation's, the ruler himself), 0 when he lost his posts.
  // ExecutePerson: -1 when he cannot be executed (the same cases), 0 when he was taken out of
  // the campaign (the person is deleted: callers must not use him after a 0).
  int FirePerson(CPerson* pPerson, CPerson* pRuler);
  int ExecutePerson(CPerson* pPerson, CPerson* pRuler);

  // The holder of a key post (after the link pass), or null.
  CPerson* GetKeyPost(ENationKeyPost ePost) const { return m_apKeyPosts[ePost]; }

  // ---- Accessors and ratings (NationAccessors.cpp) ----
  // The holder of a key post; with bAvailableOnly only a living adult who is not busy.
  CPerson* GetKeyPostHolder(ENationKeyPost ePost, bool bAvailableOnly) const;
  // His person id under the same test, else -1.
  int32_t GetKeyPostHolderID(ENationKeyPost ePost, bool bAvailableOnly) const;
  CPerson* GetPrimeMinister(bool bAvailableOnly) const {
    return GetKeyPostHolder(NATION_POST_PRIME_MINISTER, bAvailableOnly);
  }
  CPerson* GetPost4000Holder(bool bAvailableOnly) const {
    return GetKeyPostHolder(NATION_POST_HIGH_OFFICER, bAvailableOnly);
  }
  CPerson* GetEconomicMinister(bool bAvailableOnly) const {
    return GetKeyPostHolder(NATION_POST_ECONOMIC_MINISTER, bAvailableOnly);
  }
  CPerson* GetMilitaryMinister(bool bAvailableOnly) const {
    return GetKeyPostHolder(NATION_POST_MILITARY_MINISTER, bAvailableOnly);
  }
  CPerson* GetCultureMinister(bool bAvailableOnly) const {
    return GetKeyPostHolder(NATION_POST_CULTURE_MINISTER, bAvailableOnly);
  }
  int32_t GetRulerID(bool bAvailableOnly) const;
  // Whether the id holds one of the six key posts (an empty post counts as -1).
  bool IsGovernmentPerson(int32_t nPersonID) const;
  CPerson* GetRulerIfCapitalExists() const { return GetRuler(false); }
  // The ruler's title number is below 6.
  bool IsRulerHighTitled() const;
  // The ruler's aggression factor, 0.5 without a ruler.
  double GetRulerAggression() const;
  // 0.1 + 0.225 x the ruler's political skill / 100, a quarter of it when he is not available,
  // 0 without a ruler.
  double GetPoliticalRating(int nKind) const;
  bool IsAIControlled() const { return m_bAIControlled; }
  void SetAIDesiredArmyComposition(int32_t nCode) { m_nDesiredArmyComposition = nCode; }
  // The colour's name ("Red" .. "PaleBlue"; "" outside 0..17).
  static const char* GetColorName(int nColour);
  // The clan's name (0..23 and 61), "Unknown Nation" for any other number.
  static const char* GetClanName(int nClan);
  // The weights 2, 5, 6, 3, 7, 9 (repeating) of the set bits 0..17 of the variant bits.
  int GetVariantScore() const;
  // The castles' mean gold / 90 within 0..1800 (fine), else / 8100 within 0..20.
  int GetCastleGoldLevel(bool bFine) const;
  // The mean gold moves by the change shared among the nation's castles, within 0..180000.
  void AddCastleGoldChange(int nChange);
  // With the flag: the governors-displeased mark, and every non-special castle's governor loses
  // 5 satisfaction (cause 12).
  void DispleaseGovernors(bool bFlag);
  // The total population of the nation's non-special castles.
  int GetPopulation() const;
  // Their gold per head, at most 1.0 (0 without population).
  double GetGoldPerPopulation() const;
  // -1.0 for a special nation; else the population-weighted mean order value of the castles
  // (0.01..100) on a scale of 0..1 (0 without population).
  double GetPublicOrderRating() const;
  // For the request kinds of 0x7B or 0x300: the capital's gold is not negative.
  bool CapitalCanPay(uint32_t dwKind) const;
  // The nation's army whose persons include the person, or null.
  CWorldArmy* FindWorldArmyOfPerson(const CPerson* pPerson) const;
  // The campaign's special items of the nation, appended in the campaign's order: those owned
  // by its persons or lying unowned in its castles; only the latter; and of those only the ones
  // no nation holds and no event has claimed.
  void GetSpecialItems(CSpecialItemList& list) const;
  void GetStoredSpecialItems(CSpecialItemList& list) const;
  void GetAvailableStoredItems(CSpecialItemList& list) const;

  // ---- Ratings, shares and army queries (NationRatings.cpp) ----
  // A castle's economy value is its gold income per head, its four share values its policy
  // weights, and the part of a levy it keeps back its own tax rate.
  // Brask: the castles' summed supply value within 1..50000 on 0..1; elsewhere the
  // population-weighted economy value within 0.001..0.14 on 0..1.
  double GetEconomyRating() const;
  // -1 for a special nation; else the intelligence's military figure within 1..100000 on 0..1.
  double GetMilitaryRating() const;
  // Per castle: b = population x economy value x factor, the levy min(levy rate x b, b - kept).
  int GetLevyTotal(int nIgnored, double dFactor) const;
  // Population-weighted share 0..3 (-1 for another index, 0 without population).
  double GetCastleShareAverage(int nIndex) const;
  // The largest of shares 0..2 (the earlier on ties), -1 when none is above 0.
  int GetDominantShareIndex() const;
  void CollectCastlesByShare(CCastleList& listOut, int nIndex, double dLimit) const;
  // Half the other's treasury by this nation's part of both strengths, at least 3000.
  int GetGoldDemandOn(const CNation* pOther) const;
  // Per mille: 100 in Pemra, else 250; a guest gains 100 per finished guest facility, at most 500.
  int GetVisitorChance(uint32_t dwVisitorFlags, int nIgnored) const;
  // 1 (the governor agrees) or 2, drawn on stream 0 from his temperament and ambition.
  int RollGovernorAnswer(const CCastle* pCastle) const;
  // Every living person of the nation takes the value (1..99) as his spirit.
  void SetAllPersonsValue(double dValue);
  // Soldiers of every world army of the campaign that serves the nation.
  int GetArmyTroopCount() const;
  bool IsArmyOnOwnTerritory(const CWorldArmy* pArmy) const;
  // By its own territory, within the distance of a castle, or of one of the nation's armies.
  bool IsArmyNear(const CWorldArmy* pArmy, int nDistance, bool bByCastles, bool bByTerritory,
                  bool bByArmies) const;
  // The armies based in the nation's castles that have the army as their target.
  int CountArmiesTargetingArmy(const CWorldArmy* pArmy) const;

  // ---- Relations (NationRelations.cpp) ----
  // 100 towards itself, else the stored entry, else 50.
  int GetFriendship(const CNation* pOther) const;
  int GetFriendshipByID(int32_t nID) const;
  // Moves the friendship of both nations towards each other by the delta (kept in 0..100; a pair
  // without entry starts from 50, the value the readers report) and records the cause with the
  // delta as passed. Nothing towards itself or null.
  void AdjustFriendship(CNation* pOther, int nDelta, uint32_t dwCause);
  // Entries of 50 both ways with every non-special nation of the campaign.
  void InitFriendships();
  // Every non-special nation of the list adjusts its friendship towards this nation.
  void AdjustFriendshipOfNationsTowards(const CNationList& list, int nDelta, uint32_t dwCause);
  bool HasMilitaryTreatyWith(const CNation* pOther) const;
  bool HasTradeTreatyWith(const CNation* pOther) const;
  bool HasPoliticalTreatyWith(const CNation* pOther) const;
  bool IsMilitaryAlly(const CNation* pOther) const;
  bool IsAtWarWith(const CNation* pOther) const;
  bool IsAtWarWithID(int32_t nID) const;
  // A military or political treaty, or friendship 71 or more without war.
  bool IsFriendlyWithID(int32_t nID) const;
  bool IsFriendlyWith(const CNation* pOther) const;
  // Not friendly with the other, who is friendly with one of this nation's enemies.
  bool IsFriendOfEnemy(const CNation* pOther) const;
  bool IsNeutralTowards(const CNation* pOther) const;
  // 0 at war, 1 friend of an enemy, 2 neutral, 3 friendly, 4 military ally, 5 itself, 6 none.
  int GetRelationship(const CNation* pOther) const;
  // 1 << level (64 for a level outside 0..6).
  int GetRelationshipFlag(const CNation* pOther) const;
  static int GetRelationshipFlagOfLevel(int nLevel);
  // A military treaty with the other signed at most nYears x 12 whole months ago.
  bool HasRecentMilitaryTreaty(const CNation* pOther, int nYears) const;
  // The campaign's date (a default date without campaign).
  CDate GetCampaignDate() const;
  // The persons of the nation's non-special castles (only the capital when asked), in castle
  // order, through the castle's filters: available only (living adults not busy), keep persons
  // without a post and agents, a minimum level to pass (-1 none), keep plain generic characters,
  // adults only.
  void CollectPersons(CPersonList& listOut, int bAvailableOnly, int bKeepWithoutPost,
                      int nMinimumLevel, int bKeepPlainGeneric, bool bCapitalOnly,
                      int bAdultsOnly) const;
  // The military figure of the intelligence (summed own castle defence), the allies' figure and
  // the smoothed strength.
  int32_t GetMilitaryStrength() const;
  int32_t GetAlliesMilitaryStrength() const;
  int32_t GetStrength() const;

  // ---- Turn statistics and intelligence (NationStatistics.cpp) ----
  // At the start of a turn: the intelligence, the population history (12 turns), the senior
  // officials' averages (popularity per year of service, political skill, combat skill,
  // leadership, intelligence; -1 without officials) and the friendship drift.
  void UpdateTurnStatistics();
  // Refills the intelligence record: the army lists, the strength table by relationship, the
  // strongest and weakest other nation and the war posture.
  void UpdateIntelligence(CCampaignData* pCampaign);
  // The army stands within the range (straight, rounded) of a front-line or inner castle.
  bool IsArmyNearBorder(const CWorldArmy* pArmy, int nRange) const;
  // Persons of this nation (the ruler's family in Irda) married into the other nation.
  int CountMarriageTiesWith(const CNation* pOther) const;

  // ---- Capital moves (NationCapital.cpp) ----
  // Moves the court (ruler, his children and spouse after the variant's rule, guests, central
  // army members) to the own castle; false for null or another nation's castle.
  bool MoveCapital(CCastle* pNewCapital);
  // The capital is being taken: castles inclined to the conqueror decide whether they go over;
  // the most populous castle that stays (never the fallen capital) becomes the capital and the
  // court moves there at once. The staying castles go into the list when given; null when no
  // castle can be the capital.
  CCastle* RelocateCapitalAfterLoss(CCastleList* pStaying, CNation* pConqueror);
  // A war target other than the joint attack's ends the joint attack.
  void SwitchWarTarget(CNation* pTarget);
  // A central army of the composition code formed at the capital while the nation leads fewer
  // than three; nKeep is the troops the capital keeps at home. Null when none was formed.
  CWorldArmy* RaiseCentralArmy(int32_t nCode, int nKeep);

  // ---- Government personnel and succession (NationPersonnel.cpp) ----
  // Governors for the castles without one (all, or only pOnly) and, with more than one castle,
  // the generals spread over the castles by the room each has.
  void AI_Check_GovernmentPersonnel(CCastle* pOnly);
  // Spends the civil-reward fund in rewards of 100 (first the disloyal, then the others), at most
  // 16 a pass; an empty list is filled with the governors and the government.
  void AI_GiveCivilRewards(CPersonList* pCandidates);
  // Makes a new ruler: the old ruler's son or the more popular candidate, else a man of the
  // nation, else a new man of the capital; returns him. A nation without castles gets none
  // (null, logged).
  CPerson* ChooseSuccessor(int32_t nOldRulerID, CPersonList candidates);
  // What this nation does with the persons of a castle it conquered, by its ruler's aggression:
  // CAPTURED_REMOVE_ALL from 0.8, CAPTURED_REMOVE_OFFICIALS from 0.7, else (and without a ruler)
  // CAPTURED_DISMISS_OFFICIALS.
  ECapturedPersonnelFate ChooseCapturedPersonnelFate() const;

  // ---- Succession (NationSuccession.cpp) ----
  // A non-special nation without a ruler chooses one (the candidates first, see
  // ChooseSuccessor) and installs him; null when it has a ruler or finds nobody.
  CPerson* AppointSuccessor(CPersonList candidates, int32_t nOldRulerID);

  // ---- Diplomacy chances and answers (NationDiplomacy.cpp) ----
  // May exceed 0..100; 0 when both strengths are 0.
  int GetChanceToDeclareWar(const CNation* pTarget) const;
  // Kinds: 0 and 5 certain, 1 military, 2 political, 3 trade, 4 peace, 6 joint attack, 7 a
  // request judged by the person's standing.
  double GetChanceOfSigningTreatySuccessfully(const CNation* pOther, int nKind,
                                              const CPerson* pMessenger, double dBonus,
                                              const CPerson* pPerson) const;
  void GetCommonEnemies(const CNation* pOther, CNationList& listOut) const;
  bool IsCommonEnemy(const CNation* pThird, const CNation* pOther) const;
  // Whether this nation joins the requesting nation's war on the target; a refusal costs 10
  // friendship with the requesting nation (*pFriendshipChange = -10).
  bool AgreesToDeclareWarOn(CNation* pRequesting, const CNation* pTarget, int nIgnored,
                            int* pFriendshipChange);
  // Every special item of kinds 54..56 lies in a castle of this nation (false when none exists).
  bool HoldsKeyItems() const;
  // In percent.
  double GetMarriageAcceptanceChance(const CPerson* pHis, const CNation* pOther,
                                     const CPerson* pMine) const;
  bool AcceptsMarriage(const CNation* pOther, const CPerson* pHis, const CPerson* pMine) const;
  bool AcceptsEnvoyRequest(const CNation* pOther, const CPerson* pEnvoy) const;
  // ---- Rulers' regard and requests (NationRequests.cpp) ----
  // This nation's ruler keeps the other nation's ruler in his disliked (dear) persons; false
  // when either nation has no ruler.
  bool RulerDislikesRulerOf(const CNation* pOther) const;
  bool RulerHoldsDearRulerOf(const CNation* pOther) const;
  // Whether this nation submits to the other nation now.
  bool WantsToJoinNation(const CNation* pOther, int nIgnored) const;
  // The court's score for an envoy's request (kind 0 war on the target, 1 joint attack, 2 a
  // military treaty with the target); -1 for another kind. *pReason: 0 the envoy is outwitted,
  // 3 the asker is less liked than the target, 2 the court sees a reason, 1 it sees none.
  int EvaluateDiplomaticRequest(CNation* pAsking, const CPerson* pEnvoy, const CNation* pTarget, int nKind,
                                int* pReason, int nIgnored, int* pFriendshipChange);
  // ---- Answers to a messenger's negotiation (NationTreatyAnswers.cpp) ----
  // Whether this nation joins the asking nation's joint attack on the target: the same weighing
  // as joining a war, a refusal costing 10 friendship (*pFriendshipLoss = -10). No gold is asked.
  bool AgreesToJointAttack(CNation* pAsking, const CNation* pTarget, int* pGold,
                           int* pFriendshipLoss);
  // The gold this nation asks of the other for peace: at least 3000, else half the other's
  // treasury weighted by this nation's share of both strengths.
  int GetPeaceGoldDemand(const CNation* pOther) const;
  // Whether this nation executes the other nation's messenger (never without a messenger).
  bool DecidesToExecuteMessenger(const CNation* pOther, const CPerson* pMessenger) const;
  // The army stands on a map cell whose influence belongs to one of this nation's cities.
  bool IsArmyInTerritory(const CWorldArmy* pArmy) const;

  // ---- Diplomacy actions (NationDiplomacy.cpp) ----
  // A chance below 0 is computed; another chance is used as passed.
  void DeclareWar(CNation* pTarget, int nReason, int nIgnored, bool* pReacted,
                  CNation* pInstigator);
  bool MakePeace(CNation* pOther, int nReason, CPerson* pMessenger, double dChance,
                 double dBonus);
  bool SignMilitaryTreaty(CNation* pOther, int nReason, double dChance, CPerson* pMessenger,
                          double dBonus, bool bAlliesFollow);
  bool SignPoliticalTreaty(CNation* pOther, double dChance, CPerson* pMessenger);
  bool SignTradeTreaty(CNation* pOther, double dChance, CPerson* pMessenger);
  bool SignJointAttack(CNation* pMember, double dChance, CPerson* pMessenger, CNation* pTarget);
  void EndJointAttack(CNation* pLeader, int nIgnored);
  void BreakMilitaryTreaty(CNation* pOther, int nReason, int nIgnored, bool bNotify);
  void BreakPoliticalTreaty(CNation* pOther, int nIgnored, bool bNotify);
  void BreakTradeTreaty(CNation* pOther, int nIgnored, bool bNotify);
  // The kinds of treaty with the other nation this nation has broken since last asked (1
  // military, 2 political, 3 trade, in this order), appended to the list; the other nation
  // leaves the three broken-treaty sets, so each break is told once.
  void TakeBrokenTreatiesWith(int32_t nOtherID, CIntList& listKinds);
  // The other nation said no to an offer of this nation: its id joins the reign's offers
  // list, so the foreign policy offers it nothing more for a while (the list keeps eight turns).
  void RememberRefusal(const CNation* pRefusing);
  bool WasRefusedBy(const CNation* pOther) const;

  // ---- Ruler and government persons (NationRulers.cpp) ----
  // Makes the person (null: nobody) ruler, moving him to the capital; with bStartReign a reign
  // record is started in the campaign's history and his own.
  void SetRuler(CPerson* pPerson, bool bStartReign);
  // Fill a key post (null empties it); true when the person is based at the capital.
  bool SetPrimeMinister(CPerson* pPerson);
  bool SetPost4000Holder(CPerson* pPerson);
  bool SetEconomicMinister(CPerson* pPerson);
  bool SetMilitaryMinister(CPerson* pPerson);
  bool SetCultureMinister(CPerson* pPerson);
  // The ruler (when asked) and the five key-post holders present; nothing without a capital.
  void GetGovernmentPersons(bool bWithRuler, CPersonList& listOut) const;
  // The free court posts, in ascending order, go to the least popular persons of the nation.
  void FillGovernmentPosts();
  // The person of the capital who runs the nation's affairs this turn, or null.
  CPerson* GetPersonInCharge(bool bRulerMayBeChosen) const;
  // The cleverest person of the capital (items counted); the ruler only when bRulerCandidate,
  // and with bMayKeepRuler he is chosen outright when a draw of 1..100 is below his aggression
  // trait. Null without a capital or persons.
  CPerson* GetBestCapitalPerson(bool bMayKeepRuler, bool bRulerCandidate) const;
  // The most popular living adults: at most nPerCastle of each non-special castle, at most
  // nTotal in all, most popular first. Government-post holders and rulers only when asked.
  void CollectMostPopular(CPersonList& listOut, int nTotal, int nPerCastle, bool bWithOfficials,
                          bool bWithRulers) const;
  // With bGive: 1000 gold from the treasury (national treasury flag) or the capital, and every
  // adult of the nation gains 5 satisfaction; without a capital to pay from nothing happens.
  // Without bGive the ruler's popularity falls by 5 %.
  void GiveGoldToPeasants(bool bGive);
  // The mean loyalty of the nation's persons after the filters; 0 when none passes.
  double GetAverageLoyalty(bool bAdultsOnly, bool bWithRuler, bool bWithNinjas) const;

  // ---- Travelling traders of Brask (NationMerchants.cpp); -1 in the other variants ----
  // The chance in percent that a trader comes: 20 per built market (facility kind 3).
  int GetMerchantChance() const;
  // The rifle trader's chance: 20 per built facility of kind 23, plus 10000 / (1000 + the travel
  // cost from the capital to the port castle 4), or plus 10 without that castle or a capital.
  int GetRifleMerchantChance() const;
  // The units a trader offers of a kind (2 horses: gold / 10; 4 rifles: gold / 100), at most
  // 40; -1 for another kind.
  int GetMerchantOfferAmount(int nKind) const;
  // The price of one unit: horses 10; rifles max(50, 100 - 5 per built facility of kind 17).
  int GetMerchantUnitPrice(int nKind) const;

  // ---- Appointments, dismissal and banishment (NationAppointments.cpp) ----
  // The key-post setters by person id (looked up in the campaign's persons; an unknown id
  // empties the post).
  bool SetPost4000HolderByID(int32_t nPersonID);
  bool SetEconomicMinisterByID(int32_t nPersonID);
  bool SetMilitaryMinisterByID(int32_t nPersonID);
  bool SetCultureMinisterByID(int32_t nPersonID);
  // Appoint a person to a key post: 1 appointed (he moves to the capital and leaves his other
  // posts), 0 no person; a refusal answers 64 (high officer), 8 (minister) or 4 (prime minister).
  // Every appointment, refused or not, costs order in all the nation's castles.
  int AppointPost4000(CPerson* pPerson, int32_t nOrdererID);
  int AppointPrimeMinister(CPerson* pPerson, int32_t nOrdererID);
  // dwJob: the economic, military or culture minister's job flag.
  int AppointMinister(CPerson* pPerson, int32_t nOrdererID, uint32_t dwJob);
  // -1 not dismissable; 2 he rebels; 0 removed from the campaign; 1 free (or gone when he had
  // no status). The castles' persons lose satisfaction by his popularity.
  int DismissPerson(CPerson* pPerson, int nIgnored);
  // -1 not dismissable; 1 he rebels; 0 banished: free, remembering who banished him and from
  // which nation (or gone when he had no status).
  int BanishPerson(CPerson* pPerson, CPerson* pBanisher);
  // The player's nation decides a captured person's fate: executed (the ruler hardens, the
  // gentler persons of the nation resent it) or released to his army with 100..300 supplies (the
  // ruler softens, the harder persons resent it). A person's temperament is his integrity.
  void DecideCapturedPersonFate(CPerson* pPerson, bool bExecute);
  // The governors less popular than the official (x 1.25) who would not stay loyal, when he
  // holds a government post at the capital.
  void CollectFollowingGovernors(const CPerson* pOfficial, CPersonList& listOut) const;
  // The ruler (when asked) and his close relatives, oldest first: alive, of this nation (any with
  // bOtherNations), adults (children too with bChildren), no rulers, his spouse only with
  // bSpouse. Nothing without a capital.
  void GetRulersFamily(bool bWithRuler, int nIgnored, CPersonList& listOut, bool bOtherNations,
                       bool bChildren, bool bSpouse, int nIgnored2) const;

  // ---- Marriage (NationMarriage.cpp) ----
  // The nation's first person of the sex (its living adults not busy, or the ruler's family
  // with bRulersFamily) who may marry the partner (any partner when null), or null.
  CPerson* FindMarriageCandidate(bool bMale, const CPerson* pPartner, bool bRulersFamily) const;
  // Appends this nation's bride and, when there is one, the other nation's groom for her.
  void FindMarriagePair(const CNation* pOther, CPersonList& listOut) const;
  // Proposes the couple (one of them this nation's) to the other nation; true when they marry.
  // A chance below 0 is computed (the other nation's answer), another is used as passed (0..1).
  // A refusal costs friendship and the proposers' standing; a marriage brings peace, a treaty
  // or friendship by the nations' relationship, and rewards the ruler and the envoy.
  bool ProposeMarriage(CNation* pOther, double dChance, CPerson* pEnvoy, CPerson* pMan,
                       CPerson* pWoman, double dFactor);
  // ---- Share policy (NationSharePolicy.cpp) ----
  // Favouring: every castle turns its shares to defence and share 2, and the ruler pays in
  // popularity for the weight of share 0; not favouring: share 2 gives way to shares 0 and 1
  // and the ruler gains 2 popularity.
  void ApplySharePolicy(bool bFavour);

  // ---- Neighbourhood (NationNeighbours.cpp) ----
  // Distances are castle travel costs (CCastle::GetTravelCostTo of the other castle's position);
  // nations are neighbours below 3600. The collectors append and never add a special nation.
  // Every other nation with a castle within 3600 of a castle of this nation whose relationship
  // flag towards it matches the mask; each once.
  void CollectNearbyNations(CNationList& listOut, int nMask) const;
  // The other nations whose relationship flag matches the mask and that are neighbours.
  void CollectNeighbours(CNationList& listOut, int nMask) const;
  // The other nations whose flag matches the mask and that are beyond 7200 but within reach.
  void CollectReachableNations(CNationList& listOut, int nMask, int nReach) const;
  bool IsNeighbourOf(const CNation* pOther) const;
  // The smallest cost over the pairs of non-special castles; INT32_MAX without a pair.
  int GetMinTravelCostTo(const CNation* pOther) const;
  // No pair closer than 7200, and the running minimum over this nation's castles never above
  // the reach; true without castles.
  bool IsBeyondButWithin(const CNation* pOther, int nReach) const;
  // This strength x 2 below the other's (x 3 above for stronger), and the nations nearer than
  // the limit.
  bool IsMuchWeakerThanAndNear(const CNation* pOther, int nLimit) const;
  bool IsMuchStrongerThanAndNear(const CNation* pOther, int nLimit) const;
  // The asked nation's (this one's) answer to an alliance wish of the asking nation.
  bool WantsMilitaryTreatyWith(const CNation* pAsking) const;
  // The pull of a military treaty with the other against the nation's present allies; the allies
  // it would have to drop are appended to the list (emptied first).
  double GetChanceOfSigningMilitaryTreatyOverOtherAllies(const CNation* pOther,
                                                         CNationList& listDrop) const;

  // ---- Computer player (NationForeignPolicy.cpp, NationPolicy.cpp, NationProblems.cpp,
  // NationCastlePolicy.cpp, NationNinjaMissions.cpp, NationMain.cpp) ----
  // A person's personality value 1..6 in the record's order: ambition, aggression (boldness),
  // charisma, integrity, intelligence, trait A; 0 for a null person or another number.
  static int GetPersonalityValue(const CPerson* pPerson, int nValue);
  // Results of AI_SetForeignPolicy for the campaign screen.
  enum EForeignPolicyResult {
    FOREIGN_POLICY_NOTHING = 0,
    FOREIGN_POLICY_OFFERS_TREATY = 1,
    FOREIGN_POLICY_OFFERS_PEACE = 4,
    FOREIGN_POLICY_DECLARES_WAR = 5,
    FOREIGN_POLICY_OFFERS_MARRIAGE = 7,
  };
  // The diplomatic turn: war target, wars, peace and alliances, at most three actions. A matter
  // that concerns the player's nation while the computer does not play every nation is returned
  // (with its reason) instead of being carried out.
  int AI_SetForeignPolicy(bool bAllNationsByComputer, int* pReason);
  // The policy word from the person in charge and the war posture, and the levy rate.
  void AI_SetNationPolicy(CCampaignData* pCampaign);
  // Splits the castles into front-line castles (within 3600 of an enemy castle) and inner ones.
  void AI_DefineFrontLineAndInnerCities(CCampaignData* pCampaign);
  void AI_VisitingEmperor();
  int GetEmperorVisitCost() const;
  bool VisitEmperor(int nCost);
  void AI_BuyCapitalStock(bool bAllNationsByComputer);
  void AI_AdvanceTechnology();
  void AI_TrainGenerals();
  // Brask request values (-1 in the other variants): the remote trade value, the value of the
  // type-3 facilities, the treasury tier and the cost of a request of kind 2 or 4.
  int GetRemoteTradeValue() const;
  int GetFacility3Value() const;
  int GetTreasuryTierValue(int nKind) const;
  int GetRequestCostValue(int nKind) const;
  // The problem flag word seen through the person's eyes; bits no test names pass through.
  uint32_t DiagnoseProblems(CPerson* pPersonInCharge, uint32_t dwFlags) const;
  // Castle roles, targets, army composition and castle orders.
  void AI_SetCastlePolicy(bool bAllNationsByComputer);
  void AI_DeployArmies(CCampaignData* pCampaign);
  void MoveArmies();
  void AssignArmyRoles();
  // The armies of one kind (fleets or land armies) that take part in an engagement at the point:
  // those of nations at war with this one that reach it this turn (one cell) or lie within the
  // range (-1 none); and those of this nation or of its allies at war with every nation of the
  // enemies list, within the first range, reaching it, or within the second range. Each army
  // once, never one whose nation has left the campaign; true when any was found.
  bool CollectEnemyArmiesAt(const CPoint2i& pt, bool bFleet, CWorldArmyList& listOut, int nRange) const;
  bool CollectFriendlyArmiesAt(const CPoint2i& pt, bool bFleet, const CNationList& enemies,
                               CWorldArmyList& listOut, int nRange1, int nRange2) const;
  // Covert missions of the castle's agents (-1: the capital) against the war target; the job
  // started against the player's nation, or null.
  CJob* AI_HandleNinjaMissions(int32_t nCastleID);
  // Appends the governor of every non-special castle that has one.
  void CollectGovernors(CPersonList& listOut) const;
  // One strategic turn of the nation.
  void AI_Main(bool bAllNationsByComputer);

  // Version 37.
  bool Write(CFileStream& fs);
  // A record of version 16 to 37 into a freshly built nation; members an older version lacks keep
  // their start values. Another version, or a damaged or short record, answers false with the
  // reason logged (the enclosing list then refuses the whole campaign).
  [[nodiscard]] bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  // The record's items after the version word, for one version, in either direction.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
  // After the whole campaign is read: the army lists take their armies, the stored person list
  // is emptied, and each key post takes its person when he serves this nation at its capital
  // (else the post is left empty, with a log line); a holder's job flag is set to the post's.
  void ConvertLinkIDsToRealPointers(const CWorldArmyIDMap& armyMap, const CPersonIDMap& personMap);

  CIntList m_listIntA;
  CIntList m_listIntB;
  int32_t m_nID;
  int32_t m_nColourID = -1;  // 0..17 (10 White), -1 none
  int32_t m_nMirrorNationID = -1;
  int32_t m_nPreferredColour = -1;
  int32_t m_nCapitalID = -1;       // castle id of the capital
  int32_t m_nFallbackFlagID = -1;  // second choice of flag picture
  int32_t m_nFlagID = -1;          // flag picture number; 62 = no flag
  int32_t m_nDesiredArmyComposition = ARMY_COMP_STANDARD;
  CPersonList m_personList;                  // stored as ids; the link pass empties it
  CCampaignData* m_pCampaignData = nullptr;  // the campaign the nation belongs to; not owned
  CMyString m_strFurtherText;
  uint32_t m_dwPolicyFlags = 0;  // 0x80000: a joint attack runs
  int32_t m_nAIValue = -1;
  double m_dLevyRate = 0.0;
  int32_t m_nReservedCounter = 0;
  int32_t m_nCastleMeanGold = 0;  // 0..180000
  int32_t m_nAICounter = 0;
  int32_t m_anReservedTable[NATION_RESERVED_TABLE_SIZE] = {};
  uint32_t m_dwEventFlags = 0;
  CJointAttackInfo m_JointAttackInfo;  // not stored
  CIntSet m_setMilitaryTreaties;
  CIntSet m_setTradeTreaties;
  CIntSet m_setPoliticalTreaties;
  CNationalIntelligence m_intelligence;
  CIntSet m_setAtWar;
  CIntList m_listIntC;
  CWorldArmyList m_listWorldArmies;  // not owned; stored as ids
  CTreatyList m_listTreaties;        // owned
  CUIntMap m_mapFriendship;          // nation id -> 0..100
  CUIntMap m_mapSecond;
  CCastleList m_aAICastleLists[3];  // not stored
  CCastleList m_castleList;         // the nation's castles; not owned, not stored
  bool m_bAIControlled = true;      // false for the player's nation
  int32_t m_anReservedValues[3] = {INT32_MAX, INT32_MAX, INT32_MAX};
  int32_t m_anCastlePolicyValues[2] = {-1, -1};
  int32_t m_anAIValues[4] = {-1, -1, -1, -1};
  int32_t m_nJointAttackCountdown = -1;
  int32_t m_nReservedValue2 = -1;
  int32_t m_nTreasury = 0;
  // Brask: the income of this turn from its castles' trade, and from taxes; not stored.
  int32_t m_nTradeIncomeThisTurn = 0;
  int32_t m_nTaxIncomeThisTurn = 0;
  CGovernment m_government;
  bool m_bVisitingEmperor = false;
  int32_t m_nEmperorFavour = 50;  // 0..100
  int32_t m_anRunTime[4] = {};
  // The battle tallies summed over the nation's battles (own A, opponents' A, opponents' B, own
  // B: A a division's first loss counter, B its generals and commanders killed); not stored.
  int32_t m_anBattleTallies[4] = {};
  int32_t m_nReserved31 = 0;
  // What the nation's people can do: NATION_ABILITY_STORES, NATION_ABILITY_PLUNDER.
  int32_t m_nAbilityFlags = 0;
  // Technology bits (Pemra steps): 0x80 units reload faster, 0x400 units strike harder.
  uint32_t m_dwVariantBits = 0x80000000;
  uint32_t m_dwVariantWord2 = 0x80000000;
  int32_t m_nCastlePolicyMode = 3;
  CNationTreatyDates m_mapMilitaryTreatyDates;
  CNationTreatyDates m_mapPoliticalTreatyDates;
  CNationTreatyDates m_mapTradeTreatyDates;
  CMyString m_strName{"UnknownNation"};
  CMyString m_strPeopleName{"UnknownNationians"};
  CMyString m_strAdjective{"UnknownNationian"};
  CIntSet m_setBrokenMilitaryTreaties;
  CIntSet m_setBrokenPoliticalTreaties;
  CIntSet m_setBrokenTradeTreaties;
  int32_t m_nVersion = -1;
  CNationHistoryRecord m_history;
  int32_t m_nCivilRewardFund = 0;
  CIntList m_listIntD;
  CIntList m_listIntE;
  double m_dForeignPolicyValue = -1.0;
  int32_t m_anForeignPolicyValues[4] = {-1, -1, -1, -1};
  double m_aadValuePairs[5][2] = {};
  CPerson* m_apKeyPosts[NATION_KEY_POST_COUNT] = {};  // not owned
  CJob* m_pPendingMission = nullptr;                  // not owned, not stored
  bool m_bForeignPolicySwitch = true;
  bool m_bGovernorsDispleased = false;

  // Between reading and the link pass: the stored key-post and person ids.
  int32_t m_anKeyPostLinkIDs[NATION_KEY_POST_COUNT] = {-1, -1, -1, -1, -1, -1};
  CIntList m_listPersonLinkIDs;
};
