// What the campaign's nation, army, job and event records share when they are read and linked:
// the maps from stored ids to the objects they name, the walk steps of owned lists, of lists
// stored as ids and of old fixed-width texts, and the linking of stored ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/containers/IntList.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/strings/MyString.h"

class CCastle;
class CCastleList;
class CFileStream;
class CHistoryRecord;
class CJob;
class CNation;
class CPerson;
class CPersonList;
class CWorldArmy;

// The link passes after a campaign is read turn stored ids into objects through these maps.
using CPersonIDMap = std::map<int32_t, CPerson*>;
using CCastleIDMap = std::map<int32_t, CCastle*>;
using CNationIDMap = std::map<int32_t, CNation*>;
using CWorldArmyIDMap = std::map<int32_t, CWorldArmy*>;
using CJobIDMap = std::map<int32_t, CJob*>;
using CHistoryIDMap = std::map<int32_t, CHistoryRecord*>;

// Maps of the non-null entries of a list by id; the first entry of an id wins.
CPersonIDMap MakePersonIDMap(const CPersonList& list);
CCastleIDMap MakeCastleIDMap(const CCastleList& list);

// Arrays of ints as records store them.
bool WriteInts(CFileStream& fs, const int32_t* p, size_t n);
// Appends the person of each waiting id to the list, in order, and empties the waiting ids. An
// id the map does not hold is dropped and logged under the owner's name.
void LinkPersonIDs(CPersonList& list, CIntList& pending, const CPersonIDMap& map,
                   const char* pszOwner);

// Logs an id that a link pass could not find.
void LogMissingLinkID(const char* pszWhat, int32_t nID);

// A text that old versions stored in a fixed block of nWidth bytes (the text is the bytes before
// its first 0 byte). Only read: no version written now keeps one.
template <class Io>
void TransferBlockText(Io& io, CMyString& str, size_t nWidth, const char* pszWhat) {
  if constexpr (!Io::kWriting) {
    std::vector<char> block(nWidth + 1, 0);  // the extra 0 ends a block without one
    io.Bytes(block.data(), nWidth, pszWhat);
    if (io.Ok()) str.AssignText(block.data());
  }
}

// The version word of every list record.
constexpr int32_t RECORD_LIST_VERSION = 1;

// Reads a list record's version word: false (logged under the owner's name) when the file ends
// first or the list is of another version.
[[nodiscard]] bool ReadListVersion(CFileStream& fs, const char* pszOwner);
// Logs the item a list record could not be read at; false.
bool LogListFailure(const char* pszOwner, const char* pszWhat);

// The walk of an owned list behind its version word: the count of its records, then each record
// through its own walk (null entries are not stored). The digest names each record behind the
// list by keyOf(record, index among the stored ones). A reader makes each record by make() and
// appends them to the list only when every one was read: a damaged list leaves the caller's list
// as it was. nMinBytes is the shortest stored record, so a count the bytes left cannot hold fails
// before anything is made.
template <class Io, class T, class Make, class Key>
void TransferOwnedRecords(Io& io, std::list<T*>& list, uint32_t nMinBytes, Make make, Key keyOf,
                          const char* pszWhat) {
  int32_t nCount = 0;
  for (const T* p : list)
    if (p) ++nCount;
  io.Count(nCount, nMinBytes, "count");
  if constexpr (!Io::kWriting) {
    std::vector<std::unique_ptr<T>> records;
    for (int32_t i = 0; i < nCount && io.Ok(); ++i) {
      std::unique_ptr<T> p(make());
      io.Record(*p, pszWhat);
      if (io.Ok()) records.push_back(std::move(p));
    }
    if (!io.Ok()) return;
    for (auto& p : records) list.push_back(p.release());
  } else if constexpr (std::is_same_v<Io, CRecordDigest>) {
    long long nIndex = 0;
    for (T* p : list)
      if (p) io.Element(*p, keyOf(*p, nIndex++));
  } else {
    for (T* p : list)
      if (p) io.Record(*p, pszWhat);
  }
}

// The ids of the list's records by which the digest names them.
struct SRecordKeyByID {
  template <class T>
  long long operator()(const T& r, long long) const {
    return r.m_nID;
  }
};
// Their places among the stored records, for records without ids.
struct SRecordKeyByIndex {
  template <class T>
  long long operator()(const T&, long long nIndex) const {
    return nIndex;
  }
};

// The walk of a list stored as ids behind its version word: the count and the ids, those of
// the linked objects (a null one as -1) and then those still waiting for the link pass. A reader
// appends them to the waiting ids only when it could read them all.
template <class Io, class T>
void TransferLinkIDs(Io& io, const std::list<T*>& objects, CIntList& pending) {
  CIntList ids;
  if constexpr (Io::kWriting) {
    for (const T* p : objects) ids.AddTail(p ? p->m_nID : -1);
    ids.Append(pending);
  }
  ids.Transfer(io, "ids");
  if constexpr (!Io::kWriting)
    if (io.Ok()) pending.Append(ids);
}

// Appends the object of each waiting id to the list, in order, and empties the waiting ids. An
// id the map does not hold gives a null entry when bKeepMissing is set; else it is logged and
// dropped.
template <class T>
void LinkIDs(CIntList& pending, const std::map<int32_t, T*>& map, std::list<T*>& out,
             const char* pszWhat, bool bKeepMissing) {
  for (int32_t id : pending.m_lstValues) {
    auto it = map.find(id);
    T* p = it == map.end() ? nullptr : it->second;
    if (p || bKeepMissing)
      out.push_back(p);
    else
      LogMissingLinkID(pszWhat, id);
  }
  pending.RemoveAll();
}
