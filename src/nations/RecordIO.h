// What the campaign's nation, army, job and event records share when they are read and linked:
// the maps from stored ids to the objects they name, the fixed-width and terminated texts, and
// the person lists that are stored as ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "foundation/containers/IntList.h"

class CCastle;
class CCastleList;
class CFileStream;
class CHistoryRecord;
class CJob;
class CMyString;
class CMyWideString;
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

// A stored text of a fixed width: the text is the bytes before the first 0 byte. False when the
// file ends inside the field.
[[nodiscard]] bool ReadBlockText(CFileStream& fs, size_t nWidth, CMyString& str);
// A text and its 0 byte (or unit); false when the file ends before the terminator.
[[nodiscard]] bool ReadText(CFileStream& fs, CMyString& str);
[[nodiscard]] bool ReadWideText(CFileStream& fs, CMyWideString& str);
bool WriteText(CFileStream& fs, const CMyString& str);
bool WriteWideText(CFileStream& fs, const CMyWideString& str);
// Arrays of ints and one-byte flags as records store them; a read answers false when the file
// ends first.
[[nodiscard]] bool ReadInts(CFileStream& fs, int32_t* p, size_t n);
bool WriteInts(CFileStream& fs, const int32_t* p, size_t n);
[[nodiscard]] bool ReadByteFlag(CFileStream& fs, bool& b);
bool WriteByteFlag(CFileStream& fs, bool b);
// The header of a list record: version 1 and a count that the bytes left can hold at
// nMinEntryBytes an entry (0 or less reads as 0). False otherwise, with the reason logged under
// the owner's name.
[[nodiscard]] bool ReadListHeader(CFileStream& fs, uint32_t nMinEntryBytes, int32_t& nCount,
                                  const char* pszOwner);

// A person list stored as ids (version 1, count, ids): the ids of the linked persons, then the
// ids still waiting for the link pass.
bool WritePersonIDs(CFileStream& fs, const CPersonList& list, const CIntList& pending);
// Reads such a record into the waiting ids (they replace what waited before).
[[nodiscard]] bool ReadPersonIDs(CFileStream& fs, CIntList& pending);
// Appends the person of each waiting id to the list, in order, and empties the waiting ids. An
// id the map does not hold is dropped and logged under the owner's name.
void LinkPersonIDs(CPersonList& list, CIntList& pending, const CPersonIDMap& map,
                   const char* pszOwner);

bool WriteLinkIDCount(CFileStream& fs, int32_t nCount);  // version 1 and the count
bool WriteLinkID(CFileStream& fs, int32_t nID);
void LogOwnedRecordFailure(const char* pszOwner, int32_t nIndex, int32_t nCount);

// Reads nCount ids and appends them to the waiting ids; false (nothing appended) when the file
// ends first.
[[nodiscard]] bool ReadLinkIDs(CFileStream& fs, int32_t nCount, CIntList& pending);
// Logs an id that a link pass could not find.
void LogMissingLinkID(const char* pszWhat, int32_t nID);

// Writes the ids of the objects (a null one as -1), then the ids still waiting for the link pass.
template <class T>
void WriteLinkIDs(CFileStream& fs, const std::list<T*>& objects, const CIntList& pending) {
  WriteLinkIDCount(fs, static_cast<int32_t>(objects.size()) + pending.GetCount());
  for (const T* p : objects) WriteLinkID(fs, p ? p->m_nID : -1);
  for (int32_t id : pending.m_lstValues) WriteLinkID(fs, id);
}

// Reads nCount records, each made by make() and read by its Read. Only when all of them were
// read are they appended to the list; a record that fails is logged under the owner's name, the
// records made so far are deleted and the answer is false.
template <class T, class F>
[[nodiscard]] bool ReadOwnedRecords(CFileStream& fs, int32_t nCount, std::list<T*>& out, F make,
                                    const char* pszOwner) {
  std::vector<std::unique_ptr<T>> records;
  for (int32_t i = 0; i < nCount; ++i) {
    std::unique_ptr<T> p(make());
    if (!p->Read(fs)) {
      LogOwnedRecordFailure(pszOwner, i, nCount);
      return false;
    }
    records.push_back(std::move(p));
  }
  for (auto& p : records) out.push_back(p.release());
  return true;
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
