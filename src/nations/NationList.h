// The one list type for nations. The campaign's list of all nations is the world map's turn
// order; every other list is a temporary one built for a decision or a page. A list never owns
// its nations: the campaign deletes the nations of its own list.
#pragma once

#include <cstdint>
#include <list>

class CFileStream;
class CIntList;
class CNation;
class CWorldArmy;

class CNationList {
 public:
  CNationList() = default;
  CNationList(const CNationList& other) = default;
  virtual ~CNationList() = default;

  void Add(CNation* pNation) { m_lstNations.push_back(pNation); }
  // Appends the nation unless the list holds it already.
  void AddUnique(CNation* pNation);
  // This list becomes a copy of the other.
  CNationList& Assign(const CNationList& other);
  void AddList(const CNationList& other);
  // The first nation with the id, or null.
  CNation* GetNationByID(int32_t nID) const;
  // The first nation whose name equals the text exactly (case-sensitive), or null.
  CNation* FindByName(const char* pszName) const;
  // The nation after the one with the id (after the last, the first); null when no nation has
  // the id. The world map's turn order.
  CNation* GetNextNation(int32_t nID) const;
  // The largest id (of the nations with the filtered id; -1 for all) that is not 61, starting
  // from 0; a result of 60 is reported as 62, so that new nations never get 61 or 62.
  int32_t GetMaxID(int32_t nFilterID) const;
  // Takes the army out of every nation's own and intelligence army lists.
  void RemoveWorldArmy(const CWorldArmy* pArmy);
  void RemoveSpecialNations();
  void RemoveNationsByID(const CIntList& ids);
  int GetCount() const { return static_cast<int>(m_lstNations.size()); }
  bool IsEmpty() const { return m_lstNations.empty(); }
  // Takes the nations out of the list and deletes them (the campaign's own list).
  void DeleteAll();

  // Appends the nations of the list record, each built and read. A list of another version, a
  // count beyond the bytes left or a damaged nation answers false, appends nothing and deletes
  // the nations the read made.
  virtual bool Read(CFileStream& fs);
  // Version 1, count, the full nation records; true.
  virtual bool Write(CFileStream& fs);

  std::list<CNation*> m_lstNations;  // not owned; null entries allowed
};
