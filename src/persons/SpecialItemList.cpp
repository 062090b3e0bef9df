/*
 * Keeps an ordered list of item pointers and stores, links, sorts and draws from it. A flag chosen
 * by the caller decides whether the stored form is the full records or only their ids, and a list
 * must be read in the form it was written in. Ids that were read wait in m_listLinkIDs until
 * LinkIds resolves them through the map, so a referring list is complete only after that call.
 */
#include "persons/SpecialItemList.h"

#include <algorithm>
#include <cstring>

#include "foundation/io/FileStream.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/math/RandStream.h"
#include "nations/RecordIO.h"
#include "persons/SpecialItem.h"

namespace {
// The shortest special item record (of its oldest version).
constexpr uint32_t kMinItemRecordBytes = 12;

int CompareNames(const CSpecialItem* a, const CSpecialItem* b) {
  // strcmp compares the bytes as unsigned characters.
  return std::strcmp(a->m_strName.GetString(), b->m_strName.GetString());
}
}  // namespace

void CSpecialItemList::Clear(bool bDelete) {
  // Pass true only for the list that owns the items: any other list holding the same pointers
  // would be left with dangling ones.
  if (bDelete)
    for (CSpecialItem*& p : m_lstItems) {
      delete p;
      p = nullptr;
    }
  m_lstItems.clear();
  m_listLinkIDs.RemoveAll();
}

CSpecialItem* CSpecialItemList::FindById(int32_t nID) const {
  for (CSpecialItem* p : m_lstItems)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

int CSpecialItemList::CountStoredByNation(int32_t nNationID) const {
  return static_cast<int>(std::count_if(m_lstItems.begin(), m_lstItems.end(), [&](const CSpecialItem* p) {
    return p && p->m_nNationID == nNationID && !p->HasOwner();
  }));
}

// Compares pointers, not ids: two separate items with the same id both stay in the list.
void CSpecialItemList::AddUnique(CSpecialItem* pItem) {
  if (pItem && std::find(m_lstItems.begin(), m_lstItems.end(), pItem) == m_lstItems.end())
    m_lstItems.push_back(pItem);
}

// Keeps duplicates and null entries. The other list must not be this one, because each push_back
// would move the end further away from the walk.
void CSpecialItemList::AppendAll(const CSpecialItemList& other) {
  for (CSpecialItem* p : other.m_lstItems) m_lstItems.push_back(p);
}

template <class Io>
void CSpecialItemList::Transfer(Io& io, bool bIdsOnly) {
  if (bIdsOnly)
    TransferLinkIDs(io, m_lstItems, m_listLinkIDs);
  else
    TransferOwnedRecords(
        io, m_lstItems, kMinItemRecordBytes, [] { return new CSpecialItem; }, SRecordKeyByID{},
        "special item");
}

bool CSpecialItemList::Write(CFileStream& fs, bool bIdsOnly) {
  fs.WriteInt(RECORD_LIST_VERSION);
  CRecordWriter io(fs);
  Transfer(io, bIdsOnly);
  return true;
}

bool CSpecialItemList::Read(CFileStream& fs, bool bIdsOnly) {
  if (!ReadListVersion(fs, "CSpecialItemList")) return false;
  CRecordReader io(fs);
  Transfer(io, bIdsOnly);
  return io.Ok() || LogListFailure("CSpecialItemList", io.Failed());
}

void CSpecialItemList::LinkIds(const CSpecialItemIDMap& map) {
  LinkIDs(m_listLinkIDs, map, m_lstItems, "special item", false);
}

CSpecialItem* CSpecialItemList::GetRandomItem() const {
  const int nCount = GetCount();
  if (nCount == 0) return nullptr;
  if (nCount == 1) return m_lstItems.front();
  // Drawing again until an item with an id comes up ends only when there is one.
  if (std::none_of(m_lstItems.begin(), m_lstItems.end(),
                   [](const CSpecialItem* p) { return p && p->m_nID != -1; }))
    return nullptr;
  // Each rejected entry costs one more draw on the stream. With ids 5, -1 and 8, r = 1 hits the
  // item without an id and draws again.
  for (;;) {
    const int r = RandomInt(0, nCount - 1, 0, __FILE__, __LINE__);
    CSpecialItem* p = *std::next(m_lstItems.begin(), r);
    if (p && p->m_nID != -1) return p;
  }
}

void CSpecialItemList::InsertByName(CSpecialItem* pItem) {
  // The strict comparison places the item behind those of equal name. The list must already be
  // ascending, and pItem must not be null.
  auto it = std::find_if(m_lstItems.begin(), m_lstItems.end(), [&](const CSpecialItem* q) {
    return q && CompareNames(q, pItem) > 0;
  });
  m_lstItems.insert(it, pItem);
}

void CSpecialItemList::InsertByNameDescending(CSpecialItem* pItem) {
  auto it = std::find_if(m_lstItems.begin(), m_lstItems.end(), [&](const CSpecialItem* q) {
    return q && CompareNames(q, pItem) < 0;
  });
  m_lstItems.insert(it, pItem);
}

void CSpecialItemList::SortByName() {
  // The items move to a local list and are inserted one by one in their former order, which keeps
  // equal names in order. Null entries are dropped.
  std::list<CSpecialItem*> items;
  items.swap(m_lstItems);
  for (CSpecialItem* p : items)
    if (p) InsertByName(p);
}

void CSpecialItemList::SortByNameDescending() {
  std::list<CSpecialItem*> items;
  items.swap(m_lstItems);
  for (CSpecialItem* p : items)
    if (p) InsertByNameDescending(p);
}

void CSpecialItemList::Describe(CRecordDigest& io, bool bIdsOnly) { Transfer(io, bIdsOnly); }
