// An ordered list of territories: the campaign's owning list (full records) or a castle's
// referring list of its building blocks (stored as ids, linked after a load).
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "foundation/containers/IntList.h"

class CFileStream;
class CRecordDigest;
class CNation;
class CPoint2i;
class CTerritory;

using CTerritoryIDMap = std::map<int32_t, CTerritory*>;

class CTerritoryList {
 public:
  CTerritoryList() = default;
  CTerritoryList(const CTerritoryList&) = delete;
  CTerritoryList& operator=(const CTerritoryList&) = delete;
  // Frees the nodes only.
  ~CTerritoryList() = default;

  // Empties the list and the ids waiting for a link; with bDelete the territories are deleted.
  void Clear(bool bDelete);
  CTerritory* FindById(int32_t nID) const;
  bool Contains(int32_t nID) const { return FindById(nID) != nullptr; }
  // The highest id, -1 for an empty list.
  int32_t GetMaxID() const;
  // Appends unless null or already held.
  void AddUnique(CTerritory* pTerritory);
  // Appends every element of the other list (duplicates too).
  void AppendAll(const CTerritoryList& other);
  int GetCount() const { return static_cast<int>(m_lstTerritories.size()); }

  // Version 1, the count, then the ids (those linked, then those still waiting) or the records.
  bool Write(CFileStream& fs, bool bIdsOnly);
  // Appends the stored ids (they wait for LinkIds) or records, only when all of them were read.
  // False for another version, a negative count or one beyond the bytes left, or a record that
  // cannot be read; the item is logged and nothing is appended (the records made are deleted).
  bool Read(CFileStream& fs, bool bIdsOnly);
  // Each record of the list as lines of the digest, under its id (or the ids of a list stored
  // as ids).
  void Describe(CRecordDigest& io, bool bIdsOnly);
  // Appends the territory of each waiting id in order; an id the map lacks is logged and
  // dropped.
  void LinkIds(const CTerritoryIDMap& map);

  // One draw of RandomInt(0, count) on stream 0 (also for an empty list); null when empty,
  // else the element at max(draw, 1) counted from 1.
  CTerritory* GetRandomTerritory() const;
  // AddUnique of every territory of the nation into the output.
  void CollectByNation(int32_t nNationID, CTerritoryList& out) const;
  // SetOwnerNation on every territory of the list with the id.
  void SetOwnerNationById(int32_t nTerritoryID, int32_t nNationID);

  // The searches below take territories whose kind flags share a bit with the kind mask and,
  // with a nation given, whose castle's owner stands towards the nation in one of the relation
  // mask's levels (a territory without castle passes).
  // AddUnique of every such territory.
  void CopyAvailableTo(CTerritoryList& out, uint32_t dwKindMask, const CNation* pNation, int nMask) const;
  // As CopyAvailableTo, for territories at most the range (rounded map distance) from the point.
  void CollectInRange(const CPoint2i& pt, CTerritoryList& out, int nRange, uint32_t dwKindMask,
                      const CNation* pNation, int nMask) const;
  // The nearest such territory less than the maximum distance away; the earlier of equals; null
  // when none.
  CTerritory* FindNearestTerritory(const CPoint2i& pt, uint32_t dwKindMask, int nMaxDistance, const CNation* pNation,
                                   int nMask) const;
  // AddUnique of every neighbour of the list's territories whose nation is a friend of the
  // nation's enemies. On Brask's second map a computer nation takes exactly the neighbours of the
  // player's nation instead.
  void CollectHostileNeighbours(const CNation* pNation, CTerritoryList& out) const;

  std::list<CTerritory*> m_lstTerritories;
  CIntList m_listLinkIDs;  // ids read and not yet linked

 private:
  // The one walk of the record behind its version word: the count, then the ids or the records.
  template <class Io>
  void Transfer(Io& io, bool bIdsOnly);
};
