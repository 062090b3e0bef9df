// An ordered list of persons. The campaign's list owns every person of the campaign; the other
// lists (a castle's persons, a world army's, the lists dialogs and rules build for the moment)
// refer to persons owned there. The list does not know which it is: the holder says so when a
// person could be deleted and when the list is read or written (full records or ids only).
#pragma once

#include <cstdint>
#include <list>
#include <map>

class CFileStream;
class CRecordDigest;
class CPerson;

// The only version of the person list record.
constexpr int32_t PERSON_LIST_RECORD_VERSION = 1;

class CPersonList {
 public:
  CPersonList() = default;
  // The same persons in the same order: the persons are shared, not copied.
  CPersonList(const CPersonList& other) = default;
  CPersonList& operator=(const CPersonList& other) = default;
  // Frees the nodes; the persons stay.
  virtual ~CPersonList() = default;

  // Appends the stored entries: person ids (kept unresolved until LinkIds) or full person
  // records. False for a version other than 1, a count beyond the bytes left or a record that
  // cannot be read; the reason is logged, and a full-record read then deletes the persons it
  // created, so the list is as it was.
  virtual bool Read(CFileStream& fs, bool bIdsOnly);
  // Each person as lines of the digest, under its id (or the ids of a list stored as ids).
  void Describe(CRecordDigest& io, bool bIdsOnly);
  // Version 1, the count, then the ids or the full records.
  virtual bool Write(CFileStream& fs, bool bIdsOnly);
  // The record's items after the version word, read or written (the digest lists the persons
  // under their ids instead).
  template <class Io>
  void Transfer(Io& io, bool bIdsOnly);

  // The full-record form through a temporary file in the working folder.
  int GetSerializedSize();
  void SaveToBuffer(void* pBuffer, int nSize);
  // Appends the persons of a full-record form; false when it could not be read.
  bool LoadFromBuffer(const void* pBuffer, int nSize);

  // Empties the list; with bDeletePersons the persons are deleted first (an owning list).
  void Clear(bool bDeletePersons);
  // A null person adds nothing and takes every null entry out.
  void AddTail(CPerson* pPerson);
  void AddHead(CPerson* pPerson);
  // The first person, taken out of the list; null when empty.
  CPerson* PopFront();
  // Takes every entry of the person out; with bDelete the person is then deleted once.
  void RemovePerson(CPerson* pPerson, bool bDelete = false);
  // The other list's persons in its order (null lists count as empty).
  void Assign(const CPersonList* pOther);
  void AppendList(const CPersonList* pOther);
  // The other list's persons in front of this list's, in the other's order; the other may be
  // this list.
  void PrependCopyOf(const CPersonList* pOther);
  // Replaces the ids an ids-only read left by the persons the map gives for them, in order;
  // ids the map lacks are dropped.
  void LinkIds(const std::map<int32_t, CPerson*>& mapPersons);
  // Ids read but not linked yet.
  int GetUnresolvedCount() const { return static_cast<int>(m_lstIDs.size()); }
  bool HasDuplicateIds() const;
  // Keeps the first person of each id, in order.
  void RemoveDuplicateIds();

  // The first person with the id, or null.
  CPerson* FindById(int32_t nID) const;
  // The n-th person counted from 1; null for n outside 1..size.
  CPerson* GetNth(int n) const;
  // A person drawn on random stream 0 among those whose id is not -1 (a list of one gives its
  // person whatever the id); null when there is none.
  CPerson* GetRandomPerson() const;
  // The largest id among the persons of the nation (of every nation for -1); 0 when none is
  // above 0.
  int GetHighestPersonID(int32_t nNationID) const;
  // The size; with bLivingOnly the living persons, with bAvailableOnly too only the living
  // adults who are not busy.
  int GetCount(bool bLivingOnly = false, bool bAvailableOnly = false) const;
  // Null when empty.
  CPerson* GetFirst() const { return m_lstPersons.empty() ? nullptr : m_lstPersons.front(); }
  bool Contains(const CPerson* pPerson) const;

  // Every person's starting integrity becomes the current one.
  void ResetInitialIntegrity();
  // Every person's saved ratings and skills tables become copies of the current ones.
  void SaveRatingTables();
  void UpdatePersonalityBits();
  // Every other person of the list follows the leader (the first person for null) and moves to
  // his nation; a leader who followed one of them follows no one any more. The leader used, or
  // null for an empty list.
  CPerson* MakeFollowersOf(CPerson* pLeader);
  // Over the living persons who may lead own troops (with bAvailableOnly only the available):
  // their own troops, all or of one unit type.
  int SumOwnTroopCounts(bool bAvailableOnly) const;
  int SumTroopCountOfType(int nUnitType, bool bAvailableOnly) const;
  // Over the living adults who may lead own troops.
  int SumRiflemanLimits() const;
  int SumCavalryLimits() const;
  // The first person of the highest virtue; null for an empty list.
  CPerson* FindMostVirtuous() const;

  // Clears the chosen mark of every person of the list.
  void ClearChosenMarks();
  // ---- Orderings (PersonListOrder.cpp) ----
  // Each SortBy re-inserts the list's persons, in their order, into the emptied list with its
  // InsertBy; an InsertBy places the person before the first one he must precede, else at the
  // back. So equal keys keep their order and null entries disappear (a null person inserted
  // takes the null entries out). The leadership compares as a signed byte.
  void SortByAgeAscending();
  void InsertByAgeAscending(CPerson* pPerson);
  void SortByAgeInYearDescending(int32_t nYear);
  void InsertByAgeInYearDescending(CPerson* pPerson, int32_t nYear);
  void SortByLoyaltyAscending();
  void InsertByLoyaltyAscending(CPerson* pPerson);
  void SortByLoyaltyDescending();
  void InsertByLoyaltyDescending(CPerson* pPerson);
  void SortByPopularityAscending();
  void InsertByPopularityAscending(CPerson* pPerson);
  void SortByPopularityDescending();
  void InsertByPopularityDescending(CPerson* pPerson);
  void SortByYearsOfServiceDescending();
  void InsertByYearsOfServiceDescending(CPerson* pPerson);
  void SortByReputationDescending();
  void InsertByReputationDescending(CPerson* pPerson);
  void SortByCombinedMeritDescending();
  void InsertByCombinedMeritDescending(CPerson* pPerson);
  void SortByIdDescending();
  void InsertByIdDescending(CPerson* pPerson);
  // The campaign's own order of its persons.
  void SortByIdAscending();
  void InsertByIdAscending(CPerson* pPerson);
  void SortByTroopCountDescending();
  void InsertByTroopCountDescending(CPerson* pPerson);
  void SortByTroopValueDescending(int nUnitType);
  void InsertByTroopValueDescending(CPerson* pPerson, int nUnitType);
  void SortByCharismaAscending();
  void InsertByCharismaAscending(CPerson* pPerson);
  void SortByCombatSkillAscending(bool bWithItems);
  void InsertByCombatSkillAscending(CPerson* pPerson, bool bWithItems);
  void SortByCombatSkillDescending(bool bWithItems);
  void InsertByCombatSkillDescending(CPerson* pPerson, bool bWithItems);
  void SortByIntelligenceAscending(bool bWithItems);
  void InsertByIntelligenceAscending(CPerson* pPerson, bool bWithItems);
  void SortByIntelligenceDescending(bool bWithItems);
  void InsertByIntelligenceDescending(CPerson* pPerson, bool bWithItems);
  void SortByLeadershipAscending(bool bWithItems);
  void InsertByLeadershipAscending(CPerson* pPerson, bool bWithItems);
  void SortByLeadershipDescending(bool bWithItems);
  void InsertByLeadershipDescending(CPerson* pPerson, bool bWithItems);
  void SortByHeavyInfantrySkillAscending(bool bWithItems);
  void InsertByHeavyInfantrySkillAscending(CPerson* pPerson, bool bWithItems);
  void SortByHeavyInfantrySkillDescending(bool bWithItems);
  void InsertByHeavyInfantrySkillDescending(CPerson* pPerson, bool bWithItems);
  void SortByLightInfantrySkillAscending(bool bWithItems);
  void InsertByLightInfantrySkillAscending(CPerson* pPerson, bool bWithItems);
  void SortByLightInfantrySkillDescending(bool bWithItems);
  void InsertByLightInfantrySkillDescending(CPerson* pPerson, bool bWithItems);
  void SortByArcherSkillAscending(bool bWithItems);
  void InsertByArcherSkillAscending(CPerson* pPerson, bool bWithItems);
  void SortByArcherSkillDescending(bool bWithItems);
  void InsertByArcherSkillDescending(CPerson* pPerson, bool bWithItems);
  void SortByRiflemanSkillAscending(bool bWithItems);
  void InsertByRiflemanSkillAscending(CPerson* pPerson, bool bWithItems);
  void SortByRiflemanSkillDescending(bool bWithItems);
  void InsertByRiflemanSkillDescending(CPerson* pPerson, bool bWithItems);
  void SortByCavalrySkillAscending(bool bWithItems);
  void InsertByCavalrySkillAscending(CPerson* pPerson, bool bWithItems);
  void SortByCavalrySkillDescending(bool bWithItems);
  void InsertByCavalrySkillDescending(CPerson* pPerson, bool bWithItems);
  void SortByPoliticalSkillAscending();
  void InsertByPoliticalSkillAscending(CPerson* pPerson);
  void SortByPoliticalSkillDescending();
  void InsertByPoliticalSkillDescending(CPerson* pPerson);
  void SortByVirtueAscending();
  void InsertByVirtueAscending(CPerson* pPerson);
  void SortByVirtueDescending();
  void InsertByVirtueDescending(CPerson* pPerson);
  void SortByMeritAscending();
  void InsertByMeritAscending(CPerson* pPerson);
  void SortByMeritDescending();
  void InsertByMeritDescending(CPerson* pPerson);
  void SortByBattleCountAscending();
  void InsertByBattleCountAscending(CPerson* pPerson);
  void SortByBattleCountDescending();
  void InsertByBattleCountDescending(CPerson* pPerson);
  void SortByFlagsCapturedAscending();
  void InsertByFlagsCapturedAscending(CPerson* pPerson);
  void SortByFlagsCapturedDescending();
  void InsertByFlagsCapturedDescending(CPerson* pPerson);
  void SortByHeadsTakenAscending();
  void InsertByHeadsTakenAscending(CPerson* pPerson);
  void SortByHeadsTakenDescending();
  void InsertByHeadsTakenDescending(CPerson* pPerson);
  void SortByBackgroundAscending();
  void InsertByBackgroundAscending(CPerson* pPerson);
  void SortByBackgroundDescending();
  void InsertByBackgroundDescending(CPerson* pPerson);
  void SortByGeneralValueAscending();
  void InsertByGeneralValueAscending(CPerson* pPerson);
  void SortByGeneralValueDescending();
  void InsertByGeneralValueDescending(CPerson* pPerson);
  void SortByMaxDivisionsAscending();
  void InsertByMaxDivisionsAscending(CPerson* pPerson);
  void SortByMaxDivisionsDescending();
  void InsertByMaxDivisionsDescending(CPerson* pPerson);
  void SortByPoliticalSkillBonusAscending();
  void InsertByPoliticalSkillBonusAscending(CPerson* pPerson);
  void SortByPoliticalSkillBonusDescending();
  void InsertByPoliticalSkillBonusDescending(CPerson* pPerson);
  void SortByLeadershipBonusAscending();
  void InsertByLeadershipBonusAscending(CPerson* pPerson);
  void SortByLeadershipBonusDescending();
  void InsertByLeadershipBonusDescending(CPerson* pPerson);
  void SortByPopularityBonusAscending();
  void InsertByPopularityBonusAscending(CPerson* pPerson);
  void SortByPopularityBonusDescending();
  void InsertByPopularityBonusDescending(CPerson* pPerson);
  void SortByRiflemanLimitDescending();
  void InsertByRiflemanLimitDescending(CPerson* pPerson);
  void SortByCavalryTroopsDescending();
  void InsertByCavalryTroopsDescending(CPerson* pPerson);
  void SortByTitleAscending();
  void InsertByTitleAscending(CPerson* pPerson);
  // Job rank; within a rank the persons with a stat above 90 come first (descending) or last.
  void SortByJobRankAscending();
  void InsertByJobRankAscending(CPerson* pPerson);
  void SortByJobRankDescending();
  void InsertByJobRankDescending(CPerson* pPerson);
  // Highest title code first; nobody is placed before a person whose title code is -1.
  void SortByTitleDescending();
  void InsertByTitleDescending(CPerson* pPerson);
  // The troop value of each person's own troop type and count (the new person's cut to whole).
  void SortByTroopValueOwnType(bool bDescending);
  void InsertByOwnTroopValue(CPerson* pPerson, bool bDescending);
  // Short display names by their UTF-16 units.
  void SortByNameAscending();
  void InsertByNameAscending(CPerson* pPerson);
  void SortByNameDescending();
  void InsertByNameDescending(CPerson* pPerson);
  // Base castle names byte by byte; persons without a base castle go after the others. With
  // bPostHoldersOnly only rulers and the governors of their castle are ordered; the others follow
  // (descending) or lead in reverse order (ascending).
  void SortByBaseCastleNameAscending(bool bPostHoldersOnly);
  void InsertByBaseCastleNameAscending(CPerson* pPerson);
  void SortByBaseCastleNameDescending(bool bPostHoldersOnly);
  void InsertByBaseCastleNameDescending(CPerson* pPerson);
  // The spouse's short display name: ascending puts the married first, descending the others
  // (in reverse order) first.
  void SortBySpouseNameAscending();
  void InsertBySpouseNameAscending(CPerson* pPerson);
  void SortBySpouseNameDescending();
  void InsertBySpouseNameDescending(CPerson* pPerson);
  // The mission kind of the latest mission record of the busy persons.
  void SortByLatestMissionAscending();
  void InsertByLatestMissionAscending(CPerson* pPerson);
  void SortByLatestMissionDescending();
  void InsertByLatestMissionDescending(CPerson* pPerson);
  // Successful missions / missions (0 without missions).
  void SortByMissionSuccessRateAscending();
  void InsertByMissionSuccessRateAscending(CPerson* pPerson);
  void SortByMissionSuccessRateDescending();
  void InsertByMissionSuccessRateDescending(CPerson* pPerson);
  // Orderings that split the list: the persons without the property keep their order at the
  // front, those with it follow in reverse order.
  void SortByAbilityWithoutFirst(uint32_t dwMask);
  void InsertWithoutAbilityFirst(CPerson* pPerson, uint32_t dwMask);
  void SortByAbilityWithFirst(uint32_t dwMask);
  void InsertWithAbilityFirst(CPerson* pPerson, uint32_t dwMask);
  void SortByMarriedLast();
  void InsertBeforeFirstMarried(CPerson* pPerson);
  void SortByMarriedFirst();
  void InsertBeforeFirstUnmarried(CPerson* pPerson);
  void SortBySexMaleFirst();
  void InsertBeforeFirstWoman(CPerson* pPerson);
  void SortBySexFemaleFirst();
  void InsertBeforeFirstMan(CPerson* pPerson);
  // Busy persons, then world-army persons, then the rest (idle first: the other way round).
  void SortByDutyBusyFirst();
  void SortByDutyIdleFirst();
  // By the count of the special-skill bits 3, 7, 8, 26, 29 and 30.
  void SortBySpecialSkillsAnyFirst();
  void SortBySpecialSkillsNoneFirst();
  void SortBySpecialSkillsTwoFirst();
  void SortBySpecialSkillsTwoLast();
  void SortBySpecialSkillsThreeOrMoreFirst();
  void SortBySpecialSkillsThreeOrMoreLast();
  // The four special agents (ids 10020..10023) to the front (reversed) or the back.
  void SortBySpecialAgents(bool bFirst);
  // The ruler and his close relatives to the front (reversed) or the back; the others opposite.
  void SortByRulerFamily(const CPerson* pRuler, bool bFront);
  void SortBySpecialItemCount(bool bDescending);
  // The whole display names, stable in both directions.
  void SortByDisplayName(bool bDescending);

  // ---- Filters (PersonListOrder.cpp): append to the output, in this list's order ----
  void AppendByJob(uint32_t dwMask, CPersonList& listOut) const;
  void AppendByStatusFlags(uint32_t dwMask, CPersonList& listOut) const;
  void AppendByTurnFlags(uint32_t dwMask, CPersonList& listOut) const;
  void CollectLoyalPersons(CPersonList& listOut, bool bAvailableOnly, bool bAnyPost,
                           int nThreshold) const;
  void CollectHistoricalPersonsOfNation(CPersonList& listOut, int32_t nNationID,
                                        bool bAdultsOnly) const;
  void CollectByTroopType(CPersonList& listOut, int nUnitType) const;
  void CollectSubordinatesOf(const CPerson* pLeader, CPersonList& listOut, int32_t nYear,
                             bool bMiddleCommandOnly) const;
  void CollectSubordinatesByRank(int32_t nLeaderID, int nMax, CPersonList& listOut) const;
  int CountCommandersWithTroops(int nMinTroops, bool bLivingOnly) const;
  // The general to lead troops of the unit type, or null.
  CPerson* SelectBestGeneralForUnitType(int nUnitType, int nMinTroops, bool bPreferOwnType) const;

  std::list<CPerson*> m_lstPersons;  // owned only where the holder says so
  // Ids of an ids-only read, in order, until LinkIds resolves them.
  std::list<int32_t> m_lstIDs;
};
