// An ordered list of persons. The campaign's list owns every person of the campaign; the other
// lists (a castle's persons, a world army's, the lists dialogs and rules build for the moment)
// refer to persons owned there. The list does not know which it is: the holder says so when a
// person could be deleted and when the list is read or written (full records or ids only).
#pragma once

#include <cstdint>
#include <list>
#include <map>

class CFileStream;
class CPerson;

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
  // Version 1, the count, then the ids or the full records.
  virtual bool Write(CFileStream& fs, bool bIdsOnly);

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
  // Highest leadership first; persons of equal leadership keep their order and null entries are
  // dropped. The leadership is compared as a signed byte; the items' bonus joins with the items.
  void SortByLeadershipDescending(bool bWithItems);

  std::list<CPerson*> m_lstPersons;  // owned only where the holder says so
  // Ids of an ids-only read, in order, until LinkIds resolves them.
  std::list<int32_t> m_lstIDs;
};
