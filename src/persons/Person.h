// One person of a campaign: ruler, minister, governor, general, agent, family member, child or
// guest. It holds the identity and family ties, the name slots, the portrait, the traits, ratings
// and skills the campaign rules read, the own troops, career and status, the memory, the merit
// record, four ratings tables and the lists of history records, missions and special items, and
// is stored in the campaign files (versions 27..67 read, 67 written).
#pragma once

#include <cstdint>
#include <span>

#include "foundation/containers/IntList.h"
#include "foundation/math/Date.h"
#include "foundation/strings/MyString.h"
#include "foundation/strings/MyWideString.h"
#include "nations/HistoryList.h"
#include "nations/JobList.h"
#include "nations/RecordIO.h"
#include "persons/PersonMemory.h"
#include "persons/Reward.h"
#include "persons/Table.h"

class CCampaignData;
class CCastle;
class CFileStream;
class CRecordDigest;
class CNation;
class CUIntMap;
class CWorldArmy;
class CSpecialItemList;

// Job flags: a person's m_dwJobFlag holds one of these bits.
constexpr uint32_t PERSON_JOB_GENERAL = 1;
constexpr uint32_t PERSON_JOB_FREE = 2;
constexpr uint32_t PERSON_JOB_NINJA = 8;  // agent
constexpr uint32_t PERSON_JOB_RULER = 16;
constexpr uint32_t PERSON_JOB_GOVERNOR = 32;
constexpr uint32_t PERSON_JOB_PRIME_MINISTER = 64;
constexpr uint32_t PERSON_JOB_FAMILY_MEMBER = 128;
constexpr uint32_t PERSON_JOB_ECONOMIC_MINISTER = 256;
constexpr uint32_t PERSON_JOB_MILITARY_MINISTER = 512;
constexpr uint32_t PERSON_JOB_CULTURE_MINISTER = 1024;
constexpr uint32_t PERSON_JOB_HIGH_OFFICER = 0x4000;
// The government posts (governor, prime minister, the three ministers, the high officer).
constexpr uint32_t PERSON_JOB_GOVERNMENT_MASK = 0x4760;
// The same with the ruler.
constexpr uint32_t PERSON_JOB_GOVERNMENT_OR_RULER_MASK = 0x4770;

// The title code of no rank, every person's default; codes 0..46 are ranks 1..47.
constexpr int32_t TITLE_PEASANT = 47;
// The current year of a person without campaign data.
constexpr int32_t PERSON_DEFAULT_YEAR = 1548;
// A year argument that stands for the current year.
constexpr int32_t PERSON_CURRENT_YEAR = 2147483647;

// 0 for index 0, 1 << (index - 1) for 1..17, -1 for any other index.
int JobIndexToJobFlag(int nIndex);
// The job index of the lowest set bit among bits 0..16; 0 for no bit, -1 for higher bits only.
int JobFlagToJobIndex(uint32_t dwFlags);
// Level points a level grants: 1 in Pemra, Brask and Ozul, 2 in Ulvo and Irda.
int GetLevelPointsPerLevel();
// How many special items of a class one person may carry.
int GetSpecialItemClassLimit(int nClass);
// 0.5 + rating x 0.01.
float GetSkillFactor(int nRating);

// Personality bits of a high and a low ambition.
constexpr uint32_t PERSON_PERSONALITY_HIGH_AMBITION = 0x100;
constexpr uint32_t PERSON_PERSONALITY_LOW_AMBITION = 0x200;

// Status bit of a guest character.
constexpr uint32_t PERSON_STATUS_GUEST = 0x2000;

// Bytes of the portrait path, terminator included.
constexpr int PERSON_PORTRAIT_FIELD = 520;

// Bytes of each name field, terminator included.
constexpr int PERSON_NAME_FIELD = 257;

// Bytes of the notes fields, terminator included.
constexpr int PERSON_NOTES_FIELD = 1025;

// The record version written, and the oldest read.
constexpr int32_t PERSON_RECORD_VERSION = 67;
constexpr int32_t PERSON_OLDEST_RECORD_VERSION = 27;
// Earlier builds of this game wrote the current record with one more int32 at its end (a report
// word that nothing ever set); such records are still read, the word dropped.
constexpr int32_t PERSON_EARLIER_BUILD_RECORD_VERSION = 68;
// What each version of the person record brought (or, for a last version, still kept).
constexpr int32_t PERSON_V28_LAST_FORMER_SKILL_INT = 28;
constexpr int32_t PERSON_V28_SHORT_NAME = 28;
constexpr int32_t PERSON_V30_ORIGIN_CASTLE = 30;
constexpr int32_t PERSON_V31_ONLY_FORMER_CASTLE_BYTE = 31;
constexpr int32_t PERSON_V32_BUSY_TURNS = 32;
constexpr int32_t PERSON_V33_VALUE_O = 33;
constexpr int32_t PERSON_V34_HISTORY = 34;
constexpr int32_t PERSON_V34_LAST_FORMER_NAME_INT = 34;
constexpr int32_t PERSON_V36_BONDED_PERSON = 36;
constexpr int32_t PERSON_V37_MEMORY = 37;
constexpr int32_t PERSON_V38_DATE_JOINED = 38;
constexpr int32_t PERSON_V39_WIDE_RESERVED_VALUE = 39;
constexpr int32_t PERSON_V40_DATE_MARRIED = 40;
constexpr int32_t PERSON_V41_LAST_FORMER_BYTE = 41;
constexpr int32_t PERSON_V41_SPECIAL_ITEMS = 41;
constexpr int32_t PERSON_V43_DISPLAY_NAME = 43;
constexpr int32_t PERSON_V44_WORLD_ARMY = 44;
constexpr int32_t PERSON_V45_LAST_FORMER_LIST = 45;
constexpr int32_t PERSON_V45_REMOVAL_CAUSE = 45;
constexpr int32_t PERSON_V46_LAST_FORMER_ID_INT = 46;
constexpr int32_t PERSON_V48_SPARE_A = 48;
constexpr int32_t PERSON_V49_FLAG_B = 49;
constexpr int32_t PERSON_V50_BACKGROUND = 50;
constexpr int32_t PERSON_V51_MISSIONS = 51;
constexpr int32_t PERSON_V52_COUNTER = 52;
constexpr int32_t PERSON_V53_FLAG_A = 53;
constexpr int32_t PERSON_V54_TITLE = 54;
constexpr int32_t PERSON_V55_ALT_NAMES = 55;
constexpr int32_t PERSON_V56_ALT_SHORT_NAME = 56;
constexpr int32_t PERSON_V57_HEADS_TAKEN = 57;
constexpr int32_t PERSON_V58_BANNER_TEXTURE = 58;
constexpr int32_t PERSON_V59_TEXT_ID = 59;
constexpr int32_t PERSON_V60_SPECIAL_ABILITIES = 60;
constexpr int32_t PERSON_V61_LEVEL_POINTS = 61;
constexpr int32_t PERSON_V62_LEVEL = 62;
constexpr int32_t PERSON_V63_LEVEL_UP = 63;
constexpr int32_t PERSON_V64_VALUE_B = 64;
constexpr int32_t PERSON_V65_VALUE_C = 65;
constexpr int32_t PERSON_V66_RIFLEMAN_LIMIT = 66;
constexpr int32_t PERSON_V67_LINKED_PERSON = 67;
static_assert(PERSON_OLDEST_RECORD_VERSION < PERSON_V28_SHORT_NAME &&
                  PERSON_V67_LINKED_PERSON <= PERSON_RECORD_VERSION,
              "every gate of the person record lies within the versions read");
// Bits of the turn flag word the castle talk reads: the person wants to talk about the nation's
// situation, or has a request of his own.
constexpr uint32_t PERSON_REPORT_SITUATION = 0x1;
constexpr uint32_t PERSON_REPORT_REQUEST = 0x2;

// The bounds, either way, of the values a stored person record may hold that the rules compute
// with (CPerson::GetValueRanges). They reach well past anything the
// rules store, so that every record this game wrote is read, and stay far enough from the int
// range that the rules' sums and products of a few such values (over every person of a campaign
// for the troops) cannot wrap.
// Traits, ratings, skills, the level and the life expectancy: about 1..100 by the rules.
constexpr int32_t PERSON_MAX_RATING = 10000;
// The standing values that grow: popularity (to 10000), reputation, command rating, mission
// experience, level points, the general value and the turns a person is busy.
constexpr int32_t PERSON_MAX_STANDING = 1000000;
// Troop counts and limits: at most a hundred or so a general.
constexpr int32_t PERSON_MAX_TROOPS = 10000;
// Years of birth, death and entry: far outside any campaign's calendar.
constexpr int32_t PERSON_MAX_YEAR = 100000;
// The boldness factor: boldness / 100.
constexpr float PERSON_MAX_BOLDNESS_FACTOR = 10.0f;

class CPerson;
// One of those values and its bound.
struct SPersonValueRange {
  int32_t CPerson::*pMember;
  const char* pszName;
  int32_t nBound;
};

class CPerson {
 public:
  CPerson();
  // A person owns the records of the heads he took: it is never copied.
  CPerson(const CPerson&) = delete;
  CPerson& operator=(const CPerson&) = delete;
  // Frees the heads-taken records; the persons and records referred to by id stay.
  virtual ~CPerson();

  // One record of versions 27..67; the fields an older version lacks keep their values. False
  // for another version (nothing past the version word is read; the short names are then empty)
  // and for a record that is cut short, holds a text longer than its field, an embedded record
  // the person cannot read or a value the rules compute with far outside its range
  // (FindValueOutOfRange): the reason is logged and the person is to be discarded.
  virtual bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  // The values of the record the rules compute with, each with its bound.
  static std::span<const SPersonValueRange> GetValueRanges();
  // The first of those values beyond its bound, or a boldness factor that is no number or beyond
  // PERSON_MAX_BOLDNESS_FACTOR: its member's name; null when every value fits.
  const char* FindValueOutOfRange() const;
  // One record of version 67.
  virtual bool Write(CFileStream& fs);

  // The boldness factor becomes boldness / 100; an ambition above 75 sets the high-ambition
  // bit, one below 35 the low-ambition bit (no bit is cleared).
  void UpdatePersonalityFromAmbition();
  // The precedence of a job flag (0 stands for the person's own); 0 for a flag without rank.
  int GetJobRank(uint32_t dwJobFlag) const;
  // A living adult who is not busy.
  bool IsAvailable() const { return IsLivingAdult() && m_nBusyTurns == 0; }
  // Whether he may be sent to another castle: available, neither free, agent nor ruler, and
  // held by no world army of his campaign.
  bool CanBeTransferred() const;
  // Store the value kept within 1..99 and return it.
  int SetCombatSkill(int nValue);
  int SetIntelligence(int nValue);

  // The personal-name key (never null).
  const char* GetPersonalName() const { return m_szPersonalName; }
  // The numeric name text key "%d%s%d": the text id (the person id when the text id is -1),
  // "01" and the campaign id (-1 without campaign data); "%d%s0" when bit 0x20 of the second
  // game-flags word is set. In a buffer shared by all persons, valid until the next call.
  const char* GetNameTextKey() const;
  // The same for the common name ("04") and the short name ("05").
  const char* GetCommonNameTextKey() const;
  const char* GetShortNameTextKey() const;

  // At most 7 characters from the text keys or the stored names; cached until the cached text
  // holds "Unknown" (then it is composed again on the next call).
  const char16_t* GetShortDisplayName();
  // The full display name: from the name text key for historical persons outside Irda, else from
  // the stored full name. Composed on every call into a buffer the person keeps.
  const char16_t* GetDisplayName();
  // The stored portrait path, normalised: the default portrait when there is none, the variant's
  // data folder in front in the lettered variants, and a stored size variant ("tiny", "mini",
  // "bttl") turned back into the portrait itself.
  const char* GetPortraitFileName();

  // The nation the person serves, in the campaign's nation list, or null.
  CNation* GetNation() const;
  // The castle the person is based in, in the campaign's castle list, or null.
  CCastle* GetBaseCastle() const;

  // The chance 0..100 that this person joins the rebel leader (PersonRebellion.cpp): 100 for the
  // leader himself, 0 for a person without nation or whose nation has no available ruler, and for
  // one who might not rebel when the factor is 0 or less; else the leader's pull against the
  // ruler's, the disloyalty and the distance of his castle from the capital.
  virtual int GetChancesToJoinRebel(const CPerson* pLeader, int nReason, double dFactor) const;
  // The random decision to join the leader: true for the leader himself, false for integrity 90
  // or more; else from the chance (above 99: true, 0 or less: false), one number of random stream
  // 0 (above the chance: false), and his wits, integrity and the two sides' strength.
  virtual bool DecideToJoinRebel(const CPerson* pLeader, int32_t nLeaderSide, int32_t nOtherSide,
                                 int nReason) const;

  // Leaving the campaign. RemoveFromAllPosts clears every post the person holds (governor,
  // reserve general, the nation's key posts and, with bArmies, his places in world armies) and
  // leaves him free (job flag 2); a family member keeps everything. RemoveFromCampaign with a
  // cause 1..12 is a death, 0 a removal without death; a busy count other than -1 only makes
  // the person busy. A person who leaves is deleted, except the player's ruler, who waits in the
  // campaign's fallen-ruler id for his successor: the caller must not use the person after it.
  void RemoveFromAllPosts(bool bArmies);
  int RemoveFromCampaign(int32_t nCause, int32_t nBusyTurns, bool bNotify);

  // Whether the person's parents include the id (positive ids only).
  bool IsChildOf(int32_t nPersonID) const;
  bool IsSiblingOf(const CPerson& other) const;
  // This person is the other's parent, a sibling, the other's child, or the other is the spouse.
  bool IsCloseRelativeOf(const CPerson& other) const;
  // A guest character: the guest status bit with the agent's job (also without post when guests
  // may lead troops).
  bool IsGuestCharacter() const;
  // A troop type and a command rating above 200; without the guest rules, no guest.
  bool HasOwnTroops() const;
  // A historical person or a ruler, or one whose political or combat skill, intelligence,
  // leadership, unit skill of one of the five troop types exceeds the threshold, or whose
  // popularity exceeds five times it.
  bool HasAnyStatAbove(int nThreshold) const;
  // The skill with the troop type 0..4 (without special items); -1 for another type.
  int GetUnitSkill(int nType) const;

  // The own troops when the unit type is the person's troop type, else 0.
  int GetTroopCount(int nUnitType) const { return nUnitType == m_nTroopType ? m_nTroopCount : 0; }
  // (boldness + ambition - charisma + 100) / 300.
  float GetAggressionFactor() const;
  // The leadership rating without the bonus of items or title.
  int GetLeadership() const { return m_nLeadership; }
  // The same with the bonus of the special items, or (without items) of the title.
  int GetLeadership(bool bWithItems, bool bWithTitle) const;

  // Jobs, titles, ages, levels, ratings and troops (PersonJobs.cpp).
  bool HasNoPost() const { return m_dwJobFlag == PERSON_JOB_FREE; }
  // False when the two jobs share a bit or the person holds no government post; else whether
  // the new job's rank is below the old one's plus 100.
  bool IsJobDowngrade(uint32_t dwNewJob, uint32_t dwOldJob) const;
  // The person is his nation's ruler.
  bool IsRuler() const;
  // Whether the job flag agrees with where the person stands at his base castle; a mismatch is
  // logged. False without base castle.
  bool CheckJobFlag() const;
  bool MayLeadOwnTroops() const { return m_nCommandRating > 200; }
  bool IsSubordinateRank() const { return m_nCommandRating >= 100 && m_nCommandRating <= 200; }
  // False without the guest rules or for a guest character; else true in Brask and the status
  // bit 0x4000 elsewhere.
  bool HasStatusBit4000() const;
  // The status is 0 or holds one of the bits 0x2a08.
  bool IsStatusValid() const { return m_dwStatusFlags == 0 || (m_dwStatusFlags & 0x2a08) != 0; }
  void ClearStatus() { m_dwStatusFlags = 0; }
  // A living adult, not gone, neither without post nor ruler.
  bool IsServingOfficer() const;
  bool IsSpecialPerson10024() const;

  // The title tables for the person's title code (a code outside 0..47 reads as no rank).
  int GetPopularityBonusByTitle() const;
  int GetLeadershipBonusByTitle() const;
  int GetPoliticalSkillBonusByTitle() const;
  int GetMaxDivisionsByTitle() const;
  // The requirement of a title code; 2147483647 outside 0..47.
  static int GetTitleRequirement(int nTitle);

  // The campaign date's year, 1548 without campaign data.
  int32_t GetCurrentYear() const;
  // The year (PERSON_CURRENT_YEAR: the current one) less the birth year.
  int GetAge(int32_t nYear) const;
  // Below 15 (below 9 for Irda's person 72, below 3 for Pemra's person 10261; never a Brask
  // ruler); without bCountUnborn a person born after the current year is no child.
  bool IsChild(bool bCountUnborn) const;
  bool IsAdult() const;
  // Alive and adult (the two special persons at any age).
  bool IsLivingAdult() const;
  // 0 for a child; else the years since the year joined, counting it, at least 0.
  int GetYearsOfService(int32_t nYear) const;

  int GetLevel() const { return m_nLevel; }
  int GetAvailableLevelPoints() const { return m_nLevelPoints; }
  // Stores the level within 1..99; false when it had to be corrected.
  bool SetLevel(int nLevel);
  // One level more; false (the level clamped) when it leaves 1..99.
  bool RaiseLevel();
  // A negative value stores 0 and answers false.
  bool SetAvailableLevelPoints(int nPoints);
  // Raises the level while the merit reaches 300 per level (at most 99), marking the level-up
  // and granting the level points; false when no level was gained.
  bool CheckLevelUp();
  // Spends level points on intelligence (at most up to 99 and the points held).
  void SpendPointsOnIntelligence(int nPoints, int nMinimum);
  void SetLevelUpPending(bool bPending) { m_bLevelUpPending = bPending; }
  bool IsLevelUpPending() const { return m_bLevelUpPending; }

  // The merit value with bonus plus the command rating.
  int GetCombinedMerit() const;
  // The merit value with bonus / 10, within 1..99.
  int GetMeritRating() const;
  // The saved tables become copies of the current ones.
  void SaveRatingTables();
  // The current tables from the saved ones and the merit counters.
  void UpdateRatingsFromMerit();
  bool HasFullSurvival() const { return m_nSurvivalRating >= 100; }
  int GetCombatSkillPlain() const { return m_nCombatSkill; }
  int GetSpecialSkillFlags() const { return static_cast<int>(m_dwSpecialSkills); }
  // How many of the notable special-skill bits are set.
  int CountNotableSkills() const;
  // 50 moved by the integrity's change against the starting integrity, within 1..99.
  int GetIntegrityTrend();
  // Add the amount and clamp: loyalty, ambition, boldness, virtue, integrity 1..99, leadership
  // 0..99, the battle rating of the ratings table 1..99, the run-time counter from 0.
  int AdjustLoyalty(int nAmount);
  void AdjustBattleRating(int nAmount);
  void AdjustVirtue(int nAmount);
  void AdjustIntegrity(int nAmount);
  void AdjustLeadership(int nAmount);
  void AdjustAmbition(int nAmount);
  int AdjustBoldness(int nAmount);
  void AddToRuntimeCounter(int nAmount);

  // The fighting weight of the troops of a unit type (count < 0: the own troop count).
  double GetTroopStrength(int nUnitType, int nCount) const;
  // The skills table's strength for the rating kind of a person troop type; 0 for 5, 7, others.
  int GetSkillStrength(int nTroopType) const;
  // The own troops split into the unit classes of world armies (-1: all of them).
  int GetSoldiersOfClass(int nClass) const;
  // Whether the general may switch his troops to the unit type, given his castle's reserve.
  bool CanLeadUnitType(int nUnitType, double dRatio, int nMinimum) const;

  // Relations, standing and the link pass (PersonRelations.cpp).
  // After the whole campaign is read: the missions and reigns take their records and the base
  // castle its castle; an id the maps lack leaves no link and is logged.
  void ConvertLinkIDsToRealPointers(const CJobIDMap& jobs, const CHistoryIDMap& history,
                                    const CCastleIDMap& castles);
  // The ruler for a ruler's household and agents; the prime minister (else the ruler) for the
  // ministers and governors; the base castle's governor (else the ruler) for a general; null
  // for a ruler, a person without post or nation.
  CPerson* GetSuperior() const;
  // Based in the castle and holding a post; with bStrict also a living adult who is not busy.
  bool IsAvailableInCastle(int32_t nCastleID, bool bStrict) const;
  int GetMissionCount() const { return m_listMissions.GetCount(); }
  // The first nation the person came to serve, -1 when none is known.
  int32_t GetOriginNationID() const { return m_memory.m_listFormerNations.GetFirst(); }
  // The missions whose result holds one of the success bits 0x2, 0x4, 0x8.
  int GetSuccessfulMissionCount() const;
  // The mission of the latest date (the first of equal dates), null for none.
  CJob* GetLatestMissionRecord() const;
  // Alive, adult and holding a post; in Irda neither a family member nor the ruler's spouse.
  bool IsEligibleForPost() const;
  // The castle's population is larger than that of the base castle (false without one).
  bool IsCastleLargerThanBase(const CCastle* pCastle) const;
  void SetSpouseID(int32_t nID) { m_nSpouseID = nID; }
  const char* GetFamilyName() const { return m_szFamilyName; }
  // The alternative personal name becomes the person's name; the old full name is kept as the
  // other name.
  void AdoptAlternativePersonalName();
  // The other person becomes this person's son: father, family name and full name.
  void AdoptAsChild(CPerson& other) const;
  // The numeric text keys of the other name ("03") and of the full name ("06"); the full-name
  // key takes the person id for a text id of 0 or less.
  const char* GetOtherNameTextKey() const;
  const char* GetFullNameTextKey() const;
  // Loyalty one point toward satisfaction, within 1..99.
  void DriftLoyaltyTowardSatisfaction();
  // The turn's step of the person's memory (see CPersonMemory::Remember).
  void UpdateMemory() { m_memory.Remember(*this); }
  // The castle policies the person leans to: from his drawn personality and his base castle's
  // culture.
  int GetPolicyPreferenceMask() const;
  // The cost of a resource deal of a kind 0..5 (0 for others), lowered by political skill.
  int GetResourceDealCost(int nKind) const;

  // Talk and advice lines (PersonTalk.cpp): each answers a text index of the localised texts, -1
  // when no text block has the key. Only the memory's spoken and told lists, the options'
  // shown-text list and the campaign's strategy-topic queue change.
  // The complaint's bit: the first of the event bits in the complaint order, 0 when none.
  static uint32_t PickComplaintBit(uint32_t dwBits);
  // The complaint line of the event bits; what it speaks of joins the told event bits.
  int32_t GetComplaintText(uint32_t dwBits);
  static int32_t GetStrategyText(int32_t nTopic);
  // One bit of the candidates by the talk mode (nation or base-castle order), else them all.
  uint32_t PickTalkTopic(uint32_t dwCandidates, uint32_t dwMode) const;
  // The person's own line; 0 when the mode's subject has none of the topic's bits.
  int32_t GetTalkQuestionText(uint32_t dwTopic, uint32_t dwMode) const;
  // The adviser's answer: page and situation answers in Pemra, Brask and Ozul, counsel in Ulvo
  // and Irda; 0 when the person gives no counsel.
  int32_t GetAdvisorAnswerText(uint32_t dwTopic, uint32_t dwMode);

  // The record's members, in their declared order.
  int32_t m_nTitle = 47;  // title code 0..47, 47 = none
  CMyString m_strSpareA;
  int32_t m_nRemovalCause = 0;    // why the person left the campaign, 0 while in it
  CHistoryList m_listHistoryIDs;  // reigns, owned by the campaign: ids only
  CHistoryList m_listHeadsTaken;  // owned: stored in full
  int32_t m_nBusyTurns = 0;       // 0 free, above 0 on a task, -1 dead or removed
  CMyString m_strSpareB;
  int32_t m_nReligion = 0;
  int32_t m_nAmbition = 50;
  int32_t m_nBoldness = 50;
  int32_t m_nCharisma = 50;  // scales popularity gains
  int32_t m_nIntegrity = 50;
  int32_t m_nIntelligence = 50;  // 1..99
  int32_t m_nTraitA = 50;
  int32_t m_nTraitB = 50;
  int32_t m_nVirtue = 50;  // 1..99
  char m_szSpareTextA[PERSON_NAME_FIELD] = {};
  bool m_bHistorical = false;  // historical person (not generated)
  int32_t m_nCulture = -1;     // culture 1..9 (a battle sets its army's)
  bool m_bRareFlag = false;
  int32_t m_nEntryYear = -1;
  int32_t m_nEntryMark = -1;
  char m_szNotes[PERSON_NOTES_FIELD] = {};
  char m_szSpareNotes[PERSON_NOTES_FIELD] = {};
  int32_t m_nArchetype = -1;
  int32_t m_anSpareArchetype[6] = {-1, -1, -1, -1, -1, -1};  // not stored
  bool m_bRuntimeFlagA = false;                              // not stored
  bool m_bRuntimeFlagB = false;                              // not stored
  int32_t m_nRuntimeValue = -1;                              // not stored
  int32_t m_anArchetypeCode[4] = {-1, -1, -1, -1};
  char m_szSpareTextB[PERSON_NAME_FIELD] = {};
  int32_t m_nSpareRollA = 50;
  int32_t m_nSpareRollB = 50;
  int32_t m_nSpareRollC = 50;
  int32_t m_nSatisfaction = 75;  // 1..100
  int32_t m_nLoyalty = 75;       // 1..99
  int32_t m_nSpareValueA = -1;
  int32_t m_nReputation = 75;
  int32_t m_nPopularity = 75;  // base popularity 1..10000
  int32_t m_nSpareCounter = 0;
  int32_t m_nRuntimeCounter = 0;  // not stored
  int32_t m_nSpareValueB = 0;
  int32_t m_nSpareValueC = 0;
  int32_t m_anSpareValues[13] = {};
  int32_t m_anSpareIDs[5] = {-1, -1, -1, -1, -1};
  int32_t m_nRegion = -1;
  int32_t m_nNameList = 0;
  CDate m_dateMarried;
  CIntList m_listSpareIDs;
  int32_t m_nWorldArmyID = -1;
  int32_t m_nSpareTroopCounter = 0;
  int32_t m_nRiflemanLimit = 0;  // how many of the own troops may serve as riflemen (type 3)
  int32_t m_nCavalryLimit = 0;   // how many of the own troops may serve as cavalry (type 2)
  int32_t m_nTroopCount = 1;     // number of the person's own troops
  int32_t m_nSpareValueK = 0;
  bool m_abRuntimeFlags[3] = {};  // not stored
  bool m_abSpareFlags[9] = {};
  int32_t m_nRecordVersion = 0;  // of the record being read or written
  bool m_bSpareFlagC = false;
  // PERSON_REPORT_* bits: what the person waits to tell the player at his castle. Stored.
  uint32_t m_dwTurnFlags = 0;
  int32_t m_nSpareValueL = 0;
  int32_t m_nSpareValueM = 0;
  CPersonMemory m_memory;
  int32_t m_nInitialIntegrity = -1;
  CReward m_reward;  // merit and battle record
  CTable m_tableSkillsSaved;
  CTable m_tableRatingsSaved;
  CTable m_tableSkills;  // unit skills and battle ratings
  char m_szBannerTexture[PERSON_NAME_FIELD] = {};
  char m_szPortrait[PERSON_PORTRAIT_FIELD] = {};  // portrait bitmap path
  char m_szFamilyName[PERSON_NAME_FIELD] = {};
  char m_szPersonalName[PERSON_NAME_FIELD] = {};
  char m_szCommonName[PERSON_NAME_FIELD] = {};  // source of the short name
  char m_szOtherName[PERSON_NAME_FIELD] = {};
  char m_szFullName[PERSON_NAME_FIELD] = {};    // also the name tag of non-historical persons
  char m_szSpareName1[PERSON_NAME_FIELD] = {};  // not stored
  char m_szSpareName2[PERSON_NAME_FIELD] = {};  // not stored
  char m_szSpareName3[PERSON_NAME_FIELD] = {};
  char m_szSpareName4[PERSON_NAME_FIELD] = {};
  char m_szSpareName5[PERSON_NAME_FIELD] = {};
  char m_szAltFamilyName[PERSON_NAME_FIELD] = {};
  char m_szAltPersonalName[PERSON_NAME_FIELD] = {};
  CMyString m_strShortName;  // the common name cut to 7 characters
  CMyString m_strAltShortName;
  int32_t m_nID = 0;    // person id, unique in the campaign
  int32_t m_bMale = 1;  // non-zero for a man
  int32_t m_nBirthYear = -70;
  int32_t m_nSpareRollD = 0;
  int32_t m_nDeathYear = -1;  // year of death, -1 while alive
  int32_t m_nSurvivalRating = 65;
  int32_t m_nSpareRollE = 65;
  bool m_bAlive = true;
  bool m_bSpareFlag = false;  // not stored
  CTable m_tableRatings;      // main ratings record; its battle rating the battles raise
  int8_t m_nLeadership = 45;
  int32_t m_nTroopType = 0;  // troop type of the own troops, -1 none
  int32_t m_nSuperiorID = 0;
  int32_t m_nCommandRating = 500;  // above 200: may lead own troops
  uint32_t m_dwJobFlag = PERSON_JOB_GENERAL;
  int32_t m_nBackground = 3;
  int32_t m_nSpareRollG = 0;
  int32_t m_nSpareValueE = 60;
  int32_t m_nSpareValueF = 50;
  int32_t m_nSpareValueG = 60;
  int32_t m_nSpareValueI = 0;
  int32_t m_nCombatSkill = 45;  // 1..99
  int32_t m_nMissionExperience = 45;
  int32_t m_nSkillA = 45;
  int32_t m_nSkillB = 45;
  int32_t m_nPoliticalSkill = 45;  // 1..99
  int32_t m_nSkillC = 45;
  int32_t m_nSpecialUnitSkill = 45;
  int32_t m_nSkillD = 45;
  int32_t m_nSpareRollF = 60;
  int32_t m_nSpareValueH = 10;
  float m_fBoldnessFactor = 1.0f;
  uint32_t m_dwSpecialSkills = 0;     // bit 8: the death roll always spares the person
  uint32_t m_dwSpecialAbilities = 0;  // special-ability bits
  int32_t m_nFatherID = -1;
  int32_t m_nMotherID = -1;
  int32_t m_nSpouseID = -1;
  int32_t m_nBondedPersonID = -1;  // counts like family in the attraction rules
  int32_t m_nSpareValueD = 0;
  int32_t m_nBirthCastleID = 0;
  int32_t m_nBaseCastleID = -1;      // castle the person is based in, -1 none
  CCastle* m_pBaseCastle = nullptr;  // not stored
  int32_t m_nSpareValueO = -1;
  int32_t m_nNationID = 0;  // nation the person serves
  int32_t m_nSpareValueJ = 0;
  uint32_t m_dwPersonality = 0;  // 0x100 high ambition, 0x200 low ambition
  uint32_t m_dwTraits = 0;
  uint32_t m_dwStatusFlags = 0;  // PERSON_STATUS_GUEST, ...
  int32_t m_nLinkedPersonID = -1;
  bool m_bSpareFlagA = false;
  uint32_t m_dwInitialPersonality = 0;
  bool m_bSpareFlagB = false;
  int32_t m_nOriginCastleID = -1;
  double m_adCategoryValues[8] = {};    // not stored
  int32_t m_anCategoryRatings[8] = {};  // not stored
  CDate m_dateJoined;
  // Special items and missions are owned by the campaign; the record keeps their ids.
  CIntList m_listSpecialItems;
  CJobList m_listMissions;  // stored as ids until the link pass
  CCampaignData* m_pCampaignData = nullptr;  // not owned
  CPerson* m_pSuperior = nullptr;            // not stored
  CMyWideString m_wstrDisplayName;           // cache of GetShortDisplayName
  int32_t m_nTextID = -1;                    // text id of the name keys, -1 = use m_nID
  int32_t m_nGeneralValue = 0;
  int32_t m_nLevelPoints = 0;
  int32_t m_nLevel = 1;  // level, 1 and up
  bool m_bLevelUpPending = false;

  CMyWideString m_wstrFullDisplayName;  // the last answer of GetDisplayName
  bool m_bChosen = false;               // picked to lead a battalion
  int32_t m_nSourceID = -1;  // the person this one was copied from, -1 none (not stored)
  // Battle outcomes: life, popularity, reward level and ratings as the battle results credit them.
  // Alive or dead with the year of death (-1 from the battle); a dead person is busy for good.
  void SetAlive(bool bAlive, int32_t nYear);
  // Adds the amount to the base popularity: a gain is scaled by 0.75 + charisma / 200 (cut toward
  // zero); the result is kept within 0..10000 and is never 0. The cause is kept for the person's
  // memory.
  void AdjustPopularity(int nAmount, int nCause);
  // AdjustPopularity of the base popularity times the factor, rounded (floor of x + 0.5).
  void AdjustPopularityByFactor(double dFactor, int nCause);
  // The reward level moves by the delta within 0..5; nothing when it stays. Outside Irda the
  // merit adjustment grows by 300, and by the shortfall of the merit value below level x 300;
  // in Irda the popularity moves by 500 per level (cause 1).
  void AdjustRewardLevel(int nDelta);
  // Adds the amount to the 0..99 rating: 100 or more gives 99, below 0 gives 0.
  void AdjustRating(int nAmount);
  int GetRating() const { return m_nRating; }
  // The second troop count, kept for troop type 2 (the troops that may serve as cavalry).
  void SetCavalryLimit(int32_t nCount) { m_nCavalryLimit = nCount; }

  int32_t m_nRating = 50;  // 0..99: the rating the battles of Ozul and Irda change

  // What a battle's division reads of its general and changes in him.
  int GetCombatSkill(bool bWithItems) const;
  int32_t m_nCondition = 100;  // 0..100, 100 when fit; the after-battle update sets it
  bool IsConditionFull() const { return m_nCondition >= 100; }

  // Life at risk. The survival rating with the items' effects; the effective one is 100 for a
  // person whose special skills spare him always. The death roll draws once from stream 0
  // (nothing for a rating of 100 or more) over -200..100, or -300 x nRisk..100 in Ulvo and
  // Brask, and kills when the draw beats the rating.
  int GetSurvivalRating(bool bWithItems) const;
  int GetEffectiveSurvivalRating() const;
  bool RollDeath(int nRisk) const;
  int8_t m_nRally = 0;         // signed: keeps a battalion's routed troops with it
  int32_t m_nSteadiness = 50;  // 1..99
  int8_t m_nNerve = 0;
  uint32_t m_dwTraitFlags = 0;     // bit 0x10: rallies a routing division
  int32_t m_nAbilityCooldown = 0;  // lowered by 10 per division step, not below 0
  int32_t m_nCooldownHold = 0;     // while not 0 the cooldown stays
  // The person's own ability bits and those of every item he owns.
  uint32_t GetSpecialAbilityFlags() const;

  // ---- Skills, items and judgements (PersonSkills.cpp) ----
  int GetIntelligence(bool bWithItems) const;
  // The political skill with the items' bonus and/or the title's.
  int GetPoliticalSkill(bool bWithItems, bool bWithTitle) const;
  // The unit skill of type 0..4 with the items' bonus of the type; -1 for another type.
  int GetUnitSkill(int nType, bool bWithItems) const;
  // Item sums the battle units read (no base value).
  int GetItemBattleValueA() const;
  int GetItemBattleValueB(bool bFlag) const;
  int GetItemBattleValueC() const;
  int GetItemBattleValueD() const;
  bool HasAbilityBit11() const { return (GetSpecialAbilityFlags() & 0x800) != 0; }
  // The strength of his own troops of a unit type (count -1: his troop count), at least 1 for
  // any troops: the unit type's weight, his skill with it, combat skill and leadership.
  double GetTroopValue(int nUnitType, int nCount) const;
  // The worth as a general 0..9999, recomputed when the stored value lies outside.
  int GetGeneralValue();
  void SetGeneralValue(int nValue);
  int ComputeGeneralValue() const;
  // Level points spent on the rating, up to 99; nothing when the result would stay below the
  // minimum.
  void SpendPointsOnLeadership(int nPoints, int nMinimum);
  void SpendPointsOnCombatSkill(int nPoints, int nMinimum);
  // The unit type 0..4 of the largest troop value becomes his troop type (ties keep the lower).
  void ChooseBestTroopType();
  void SetTroopType(int32_t nType);
  void SetTroopCount(int32_t nCount);
  // A generated person without post of his own (with bRatings: only a highly skilled one).
  bool IsGenericCharacter(bool bRatings);
  void TakeAsSubordinate(CPerson* pOther);
  // Counter 10 minus counter 9 of his latest history record for his nation, 0..100.
  int GetNationRecordGain() const;
  // Turn step: a spouse of the same nation may teach intelligence, combat skill and leadership.
  void LearnFromSpouse();
  // The items of the campaign he owns, in the campaign's order, appended to the list (those of
  // one class only with the second).
  void GetSpecialItems(CSpecialItemList& list) const;
  void GetSpecialItemsOfClass(CSpecialItemList& list, int32_t nClass) const;
  int CountSpecialItems() const;

  // ---- Look-ups and moves (PersonLinks.cpp) ----
  // Moves the person to the castle (with bLoading only the id and the link): the old castle
  // lets him go (CCastle::RemovePerson: his posts there, and with bArmies his armies; with
  // bDropJob he stays without job) and the new one takes him in (CCastle::AddPerson).
  void SetBaseCastle(int32_t nCastleID, bool bLoading, bool bDropJob, bool bArmies);

  // ---- Satisfaction, popularity and loyalty (PersonMood.cpp) ----
  // Moves satisfaction within 1..100 (the amount kept within -100..100), shares the change out
  // to the ruler's and prime minister's popularity and moves loyalty by the person's integrity.
  void AdjustSatisfaction(int nAmount, int nCause);
  // The shown popularity: merit, title and base popularity, at least 1 (with items their bonus).
  int GetPopularity(bool bWithItems) const;
  // On a change of nation his loyalty and satisfaction follow the new ruler, his memory is reset
  // and his popularity, reputation and reward level fall.
  void SetNationID(int32_t nNationID);
  // 0..100: how much he is drawn to the nation's ruler (and the castle's governor).
  int GetAttractionToRuler(const CNation* pNation, const CCastle* pCastle) const;
  bool Favours(const CPerson& other) const;
  // Whether he governs his base castle; his job becomes the governor's when it was not.
  bool ConfirmGovernorJob();
  void UpdatePopularityForTurn();
  uint32_t UpdateSatisfactionForTurn();
  void ApplyLinkedPersonRoll();
  bool HasUntoldEvents();
  void GrantCivilReward(int nAmount);
  // Appends the person to the campaign's changed persons while the campaign map runs.
  // ---- Loyalty, rebellion, marriage and assassination (PersonRebellion.cpp) ----
  // The person would not turn against his nation (see the order of tests there).
  bool WouldStayLoyal(int nThreshold, bool bGovernmentPostsOnly) const;
  bool MightRebel(int nThreshold) const { return !WouldStayLoyal(nThreshold, true); }
  // A nation at war with his own that would back him; null when there is none.
  CNation* PickDefectionNation() const;
  // Whether he would rebel with the castles whose best generals would follow him; *pShare gets
  // the strength share that decided (when he has followers).
  bool ConsiderRebellion(int* pShare, int nThreshold, bool bForced, bool bPostsOnly) const;
  // ---- Job changes a government-post holder refuses (PersonJobRefusal.cpp) ----
  // Whether he refuses the new job in place of the old one (for the castle) and rebels instead;
  // with bReadinessOnly only whether he is unwilling enough to think of it.
  bool RefusesJobChange(uint32_t dwNewJob, uint32_t dwOldJob, const CCastle* pCastle, bool bReadinessOnly,
                        int nThreshold) const;
  // Marries him to the other person and brings the spouse to the ruler's (or husband's) castle;
  // -1 when both rule (the marriage is undone).
  int MarryPersons(CPerson* pOther);
  // His living born children of his nation, appended; their count, -1 without campaign.
  int GetLivingChildren(CPersonList& list) const;
  // His living close relatives, oldest first: of his nation only unless bOtherNations, no
  // children unless bChildren, not his spouse unless bSpouse; with bSelf himself as well, put in
  // first and so after his elders.
  void GetRelatives(CPersonList& list, bool bSpouse, bool bSelf, bool bOtherNations, bool bChildren) const;
  // Shown in the persons' lists: his nation's ruler; never a generic character; otherwise an
  // adult who is not the ruler's spouse.
  bool IsListedCharacter();
  bool CharmsTarget(const CPerson* pTarget) const;
  // The attempt of this person on the target: outcome codes go only into the map given (2 the
  // target killed, 4 the assassin caught); the result's bits tell what happened. Nobody is
  // removed here: the caller acts on the map.
  int TryToAssassinateThisPerson(CPerson* pTarget, CUIntMap& outcome);

  void MarkChanged();
  // A new job, marked as a change.
  void SetJobFlag(uint32_t dwJob) {
    m_dwJobFlag = dwJob;
    MarkChanged();
  }
  // Keeps the former nation's id (-1 is ignored).
  void AddFormerNation(int32_t nNationID);

  // ---- Names, portraits and banners (PersonNames.cpp) ----
  // Draws the names from the name list of his culture or region; false when no list is chosen
  // or the file cannot be opened (the names are then untouched).
  bool GenerateName(const CCastle* pCastle, const char* pszRoot, const CPerson* pFather,
                    int nCulture);
  // The short name: the common name cut to 7 characters, the 7th a "." when it was longer.
  void UpdateShortName();
  // A random portrait of his culture, sex and mood from the portrait folders.
  void FindPortraitFiles(const char* pszRoot, bool bAsRuler);
  void PickGuestPortrait(const char* pszRoot);
  void PickBuddhistName(const char* pszName);
  void AdoptAlternativeShortName(bool bRecursive);
  void AdoptAlternativeFamilyName(bool bRecursive);
  // The banner texture name of a general or captain (colour -1: the nation's); shared storage.
  const char* GetBannerTextureName(bool bCaptain, int nColour) const;
  // ---- Origin name (PersonNames.cpp) ----
  // The text goes unchanged into the full-name field, cut to the field (null empties it).
  void SetOriginName(const char* pszText);

  // ---- Random persons and children (PersonCreate.cpp) ----
  // Fills a freshly made person; false when no name could be drawn (the caller discards him).
  bool CreateRandomCharacter(int32_t nID, const char* pszDataFolder, CCastle* pCastle,
                             CCampaignData* pCampaign, int nCulture, bool bRulerLink,
                             const char* pszPortraitHint, int nSex, int nAge,
                             const CPerson* pFather);
  void RollAttributesByArchetype();
  // A child of him and his spouse, appended to the campaign; null without a spouse found.
  CPerson* CreateChild(int nAge);
  // Whether he and his spouse have a child now (one draw on random stream 0).
  bool RollChildBirth();
  void ApplyPersonalityRule();
  // The ratings of a new captain from his general's, scaled by the factor.
  void DeriveCaptainRatings(const CPerson& general, double dFactor);

  // ---- Death (PersonDeath.cpp) ----
  // Battle losses of his own troops (a fraction); true while he lives. With bRemove a dead
  // person leaves the campaign and must not be used afterwards.
  bool ApplyTroopLosses(double dLost, bool bRemove);

  // ---- World armies, availability and one-person campaign actions (PersonStanding.cpp) ----
  // The army whose persons hold him, or which he commands: his castle's armies first, then at a
  // capital the nation's; without a base castle the campaign's.
  CWorldArmy* FindWorldArmy() const;
  CWorldArmy* FindCommandedWorldArmy() const;
  // Without campaign data true, and he answers to nobody.
  bool IsWorldArmyCommander();
  // A living adult, not busy, not free, an agent or the ruler, and in no world army.
  bool IsAvailableForAssignment() const;
  // 0x4 not a free living adult, 0x2 an agent, 0x8 a child, 0x10 in an army (or busy adult);
  // 0x1 when none of these.
  int GetAvailabilityFlags(int32_t nYear) const;
  // 0x2 both ruling families, 0x4 same sex, 0x8 the same person, 0x10 married, 0x20 under 15,
  // 0x40 more than 25 years apart, 0x80 over 50, 0x100 not free; 0x1 when none. Without the
  // other only his own conditions count.
  int GetMarriageObstacles(const CPerson* pOther) const;
  // Alive, grown up and no free person; in Irda no family member either.
  bool IsMarriageable() const;
  int GetNationHighestOpenPost() const;
  // A governor takes his castle over to the new nation; anyone else moves to its capital.
  void JoinNewNation(CNation* pNation);
  // Moves to one of the castles within move cost 800 with the chance count / (count + 26).
  void WanderToNearbyCastle();
  // With special skill 0x80: the capital pays the amount and the base castle's supply capacity
  // grows by a tenth.
  void SpendOnBaseCastle(int nAmount);
  // The campaign's event flags that belong to a ruler who leaves.
  void ClearEventFlags();
  // The gap between the base castle's capacity and its goal of the kind 0..5, as an offer.
  int GetResourceNeedValue(int nKind) const;

  // ---- Subordinates, governor targets, campaign score and reports (PersonDuties.cpp) ----
  // A governor: the reserve generals and the lower-ranked army commanders of his castle; else
  // the other persons of the army he commands. The list is emptied first.
  void GetSubordinates(CPersonList& listOut);
  // How closely the castle he governs meets its goal of the kind 0..5: (1 - |c - g| / g)^2 in
  // single precision; 0 when busy, not governing, or the castle has no goal for the kind.
  float GetGovernorTargetRatio(int nKind);
  // A draw of 0..100 on stream 0 within the ratio x 100.
  bool RollGovernorTarget(int nKind);
  // The person's standing for the campaign-end screens of the player's nation.
  int GetCampaignScore();
  // The merit with its bonus in tenths, 1..99.
  int GetBraveryRating() const;
  // Ulvo and Irda: now and then a person of rank tells the nation a problem it has not heard
  // yet (the nation keeps the problems in its int list D and their reporters in list E; at
  // seven problems both start again). True when a new problem was told.
  bool ReportProblems();
};
