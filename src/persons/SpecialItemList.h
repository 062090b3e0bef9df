// An ordered list of special items: the campaign's owning list (full records) or a referring
// list (stored as ids and linked after a load).
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "foundation/containers/IntList.h"

class CFileStream;
class CRecordDigest;
class CSpecialItem;

using CSpecialItemIDMap = std::map<int32_t, CSpecialItem*>;

class CSpecialItemList {
 public:
  CSpecialItemList() = default;
  CSpecialItemList(const CSpecialItemList&) = delete;
  CSpecialItemList& operator=(const CSpecialItemList&) = delete;
  // Frees the nodes only.
  ~CSpecialItemList() = default;

  // Empties the list and the waiting ids; with bDelete the items are deleted.
  void Clear(bool bDelete);
  CSpecialItem* FindById(int32_t nID) const;
  bool ContainsId(int32_t nID) const { return FindById(nID) != nullptr; }
  // Items given to the nation and owned by nobody.
  int CountStoredByNation(int32_t nNationID) const;
  void AddUnique(CSpecialItem* pItem);
  void AppendAll(const CSpecialItemList& other);
  int GetCount() const { return static_cast<int>(m_lstItems.size()); }

  // Version 1, the count, then the ids (linked, then waiting) or the records.
  bool Write(CFileStream& fs, bool bIdsOnly);
  // Appends the stored ids or records, only when all of them were read. False, the item logged,
  // with nothing appended, for another version, a negative count or one beyond the bytes left,
  // or a record that cannot be read.
  bool Read(CFileStream& fs, bool bIdsOnly);
  // Each record of the list as lines of the digest, under its id (or the ids of a list stored
  // as ids).
  void Describe(CRecordDigest& io, bool bIdsOnly);
  // Appends the item of each waiting id; an id the map lacks is logged and dropped.
  void LinkIds(const CSpecialItemIDMap& map);

  // Null for an empty list or one whose items all have id -1; a list of one gives its item
  // without a draw; else draws on stream 0 until an item with an id comes up.
  CSpecialItem* GetRandomItem() const;

  // By name, bytes compared unsigned: ascending or descending, equal names keep their order.
  void InsertByName(CSpecialItem* pItem);
  void SortByName();
  void InsertByNameDescending(CSpecialItem* pItem);
  void SortByNameDescending();

  std::list<CSpecialItem*> m_lstItems;
  CIntList m_listLinkIDs;  // ids read and not yet linked

 private:
  // The one walk of the record behind its version word: the count, then the ids or the records.
  template <class Io>
  void Transfer(Io& io, bool bIdsOnly);
};
