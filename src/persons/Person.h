// One person of a campaign. So far it holds the identity, name and portrait fields through which
// the shell composes a person's display name, and the job, family, rating and troop fields that
// the portraits' status icons and status lines read; the rest of the record joins it with the
// persons subsystem.
#pragma once

#include <cstdint>

#include "foundation/strings/MyString.h"
#include "foundation/strings/MyWideString.h"
#include "persons/Reward.h"
#include "persons/Table.h"

class CBattlefield;
class CCampaignData;
class CCastle;
class CNation;

// Job flags: a person's m_dwJobFlag holds one of these bits.
constexpr uint32_t PERSON_JOB_GENERAL = 1;
constexpr uint32_t PERSON_JOB_FREE = 2;
constexpr uint32_t PERSON_JOB_NINJA = 8;  // agent
constexpr uint32_t PERSON_JOB_RULER = 16;
constexpr uint32_t PERSON_JOB_GOVERNOR = 32;
constexpr uint32_t PERSON_JOB_PRIME_MINISTER = 64;
constexpr uint32_t PERSON_JOB_FAMILY_MEMBER = 128;
constexpr uint32_t PERSON_JOB_HIGH_OFFICER = 0x4000;

// Status bit of a guest character.
constexpr uint32_t PERSON_STATUS_GUEST = 0x2000;

// Bytes of the portrait path, terminator included.
constexpr int PERSON_PORTRAIT_FIELD = 520;

// Bytes of each name field, terminator included.
constexpr int PERSON_NAME_FIELD = 257;

class CPerson {
 public:
  CPerson() = default;
  virtual ~CPerson() = default;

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

  // The chance 0..100 that this person joins the rebel leader: 100 for the leader himself, 0 for
  // a person without nation or whose nation has no ruler. The loyalty, popularity and distance
  // terms join with the persons subsystem; until then every other person answers 0.
  virtual int GetChancesToJoinRebel(const CPerson* pLeader, int nReason, double dFactor) const;
  // The random decision to join the leader: true for the leader himself; else from the chance
  // (above 99: true, 0 or less: false) and one number of random stream 0 (above the chance: false).
  virtual bool DecideToJoinRebel(const CPerson* pLeader, int32_t nLeaderSide, int32_t nOtherSide,
                                 int nReason) const;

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
  void SetTroopType(int32_t nType) { m_nTroopType = nType; }
  void SetTroopCount(int32_t nCount) { m_nTroopCount = nCount; }
  void SetNationID(int32_t nNationID) { m_nNationID = nNationID; }
  // (boldness + ambition - charisma + 100) / 300.
  float GetAggressionFactor() const;
  // The leadership rating without the bonus of items or title.
  int GetLeadership() const { return m_nLeadership; }
  // The same with the bonus of the special items, or (without items) of the title. Persons do
  // not carry items or titles into a battle yet, so both add nothing so far.
  int GetLeadership(bool /*bWithItems*/, bool /*bWithTitle*/) const { return m_nLeadership; }
  // The text of a special order's pop-up as this general gives it in the battle (kind 0 use,
  // 1 success, 2 failure, 3 end): its id in the localised texts, or -1 when the order has no
  // such text or there is no battlefield. The text depends on the side he leads, which only the
  // battlefield knows, so it is defined beside it (battlefield/PersonOrderTexts.cpp).
  int GetSpecialOrderTextID(int nOrder, int nKind, const CBattlefield* pBattlefield) const;

  bool m_bHistorical = false;                     // historical person (not generated)
  int32_t m_nSatisfaction = 75;                   // 1..100
  int32_t m_nPopularity = 75;                     // base popularity 1..10000
  CReward m_reward;                               // reward level (gold stars)
  CTable m_tableSkills;                           // unit skills
  char m_szPortrait[PERSON_PORTRAIT_FIELD] = {};  // portrait bitmap path
  char m_szFamilyName[PERSON_NAME_FIELD] = {};
  char m_szPersonalName[PERSON_NAME_FIELD] = {};
  char m_szCommonName[PERSON_NAME_FIELD] = {};  // source of the short name
  char m_szFullName[PERSON_NAME_FIELD] = {};    // also the name tag of non-historical persons
  CMyString m_strShortName;                     // the common name cut to 7 characters
  int32_t m_nID = 0;                            // person id, unique in the campaign
  bool m_bAlive = true;
  int32_t m_nIntelligence = 50;
  int8_t m_nLeadership = 45;
  int32_t m_nTroopType = 0;        // troop type of the own troops, -1 none
  int32_t m_nCommandRating = 500;  // above 200: may lead own troops
  uint32_t m_dwJobFlag = PERSON_JOB_GENERAL;
  int32_t m_nCombatSkill = 45;
  int32_t m_nPoliticalSkill = 45;
  int32_t m_nFatherID = -1;
  int32_t m_nMotherID = -1;
  int32_t m_nSpouseID = -1;
  int32_t m_nBaseCastleID = -1;              // castle the person is based in, -1 none
  int32_t m_nNationID = 0;                   // nation the person serves
  uint32_t m_dwStatusFlags = 0;              // PERSON_STATUS_GUEST, ...
  CCampaignData* m_pCampaignData = nullptr;  // not owned
  CMyWideString m_wstrDisplayName;           // cache of GetShortDisplayName
  CMyWideString m_wstrFullDisplayName;       // the last answer of GetDisplayName
  int32_t m_nTextID = -1;                    // text id of the name keys, -1 = use m_nID
  int32_t m_nTroopCount = 1;                 // number of the person's own troops
  int32_t m_nCulture = -1;                   // culture 1..9 (a battle sets its army's)
  int32_t m_nAmbition = 50;
  int32_t m_nBoldness = 50;
  int32_t m_nCharisma = 50;
  bool m_bChosen = false;  // picked to lead a battalion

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

  CTable m_tableRatings;          // main ratings record; its battle rating the battles raise
  int32_t m_nCavalryLimit = 0;    // how many of the own troops may serve as cavalry (type 2)
  int32_t m_nDeathYear = -1;      // year of death, -1 while alive
  int32_t m_nBusyTurns = 0;       // 0 free, above 0 on a task, -1 dead or removed
  int32_t m_nLevel = 1;           // level, 1 and up
  int32_t m_nRating = 50;         // 0..99: the rating the battles of Ozul and Irda change

  // What a battle's division reads of its general and changes in him.
  int GetCombatSkill(bool /*bWithItems*/) const { return m_nCombatSkill; }
  int32_t m_nCondition = 100;       // 0..100, 100 when fit; the after-battle update sets it
  bool IsConditionFull() const { return m_nCondition >= 100; }

  // Life at risk. The survival rating with the items' effects (persons carry no special items
  // into a battle yet, so it is the rating itself); the effective one is 100 for a person whose
  // special skills spare him always. The death roll draws once from stream 0 (nothing for a
  // rating of 100 or more) over -200..100, or -300 x nRisk..100 in Ulvo and Brask, and kills
  // when the draw beats the rating.
  int GetSurvivalRating(bool /*bWithItems*/) const { return m_nSurvivalRating; }
  int GetEffectiveSurvivalRating() const;
  bool RollDeath(int nRisk) const;
  int32_t m_nSurvivalRating = 65;
  uint32_t m_dwSpecialSkills = 0;  // bit 8: the death roll always spares the person
  bool IsLivingAdult() const { return m_bAlive; }
  int8_t m_nRally = 0;              // signed: keeps a battalion's routed troops with it
  int32_t m_nIntegrity = 50;        // 1..99
  int32_t m_nLoyalty = 50;          // 1..99
  int32_t m_nSteadiness = 50;       // 1..99
  int8_t m_nNerve = 0;
  uint32_t m_dwTraitFlags = 0;      // bit 0x10: rallies a routing division
  int32_t m_nAbilityCooldown = 0;   // lowered by 10 per division step, not below 0
  int32_t m_nCooldownHold = 0;      // while not 0 the cooldown stays
  uint32_t m_dwSpecialAbilityFlags = 0;
  // The person's own ability bits (special items add none yet).
  uint32_t GetSpecialAbilityFlags() const { return m_dwSpecialAbilityFlags; }
};
