/*
 * Loads, saves and keeps in order the placement records of terrain objects. A list reads its count
 * and then lets each record read itself; a record in turn reads its optional mesh description, its
 * rectangles, points and waves, taking only the fields its version has. Any failure climbs back up
 * through the return values, and each level drops what it had partly read. After loading,
 * duplicate ids are renumbered, which also sorts the list by descending id. The list holds raw
 * pointers that Clear(true) deletes, so a record belongs to one owning list at a time.
 */
#include "battlefield/TerrainObjRecordList.h"

#include <algorithm>
#include <memory>
#include <set>

#include "battlefield/RecordReading.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {
constexpr int32_t kRecordVersion = 12;
constexpr int32_t kMeshInfoVersion = 4;

// The name reaches the output only once the whole string was read, so a failure leaves the output
// as it was. The extra byte of the buffer is for the terminator.
bool ReadName(CFileStream& fs, CMyString& out) {
  char buffer[TERRAINOBJ_MAX_NAME + 1] = {};
  if (!fs.ReadString(buffer, sizeof buffer)) return false;
  out.AssignText(buffer);
  return true;
}
}  // namespace

bool CTerrainObjMeshInfo::Read(CFileStream& fs) {
  m_strTexture.AssignText("");
  m_strMesh.AssignText("");
  m_bFlag = true;
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CTerrainObjMeshInfo::Read - the record is cut short\n");
    return false;
  }
  if (version < 1 || version > 4) return true;
  CMyString texture;
  CMyString mesh;
  if (!ReadName(fs, texture) || !ReadName(fs, mesh)) {
    LogMessage(LOG_WARNING,
               "CTerrainObjMeshInfo::Read - a name is cut short or longer than %d characters\n",
               TERRAINOBJ_MAX_NAME);
    return false;
  }
  uint8_t flag = 1;
  int32_t value = m_nValue;
  int32_t frames = m_nFrameCount;
  bool ok = true;
  if (version >= 2) ok = fs.ReadValue(flag);
  if (ok && version >= 3) ok = fs.ReadInt(value);
  if (ok && version >= 4) ok = fs.ReadInt(frames);
  if (!ok) {
    LogMessage(LOG_WARNING, "CTerrainObjMeshInfo::Read - the record is cut short\n");
    return false;
  }
  // Members are set only after the last field was read, so a cut record never leaves a mix of old
  // and new values behind.
  m_strTexture = texture;
  m_strMesh = mesh;
  m_bFlag = flag != 0;
  m_nValue = value;
  m_nFrameCount = frames;
  return true;
}

bool CTerrainObjMeshInfo::Write(CFileStream& fs) const {
  // The call stands before "&& ok" so that each field is still written after an earlier failure.
  // The field order must stay that of Read.
  bool ok = fs.WriteInt(kMeshInfoVersion);
  ok = fs.WriteString(m_strTexture.GetString()) && ok;
  ok = fs.WriteString(m_strMesh.GetString()) && ok;
  ok = fs.WriteValue<uint8_t>(m_bFlag ? 1 : 0) && ok;
  ok = fs.WriteInt(m_nValue) && ok;
  ok = fs.WriteInt(m_nFrameCount) && ok;
  return ok;
}

CTerrainObjRecord::CTerrainObjRecord()
    : m_nID(0),
      m_nTypeID(0),
      m_dwType(0),
      m_dwSubType(0),
      m_ptPosition(),
      m_bSecondFacing(false),
      m_rcPending(0, 0, 0, 0),
      m_fHeightOffset(0.0f),
      m_bFlag(false),
      m_nValue(-1),
      m_pMeshInfo(nullptr) {}

CTerrainObjRecord::~CTerrainObjRecord() {
  delete m_pMeshInfo;
  for (CWaterWaveList& l : m_lstWaves) l.Clear(true);
}

// Ids, position, both facings, subtype, pending rectangle and waves keep their values here. A
// caller that needs the waves gone clears them itself, as the failure path of Read does.
void CTerrainObjRecord::Reset() {
  delete m_pMeshInfo;
  m_pMeshInfo = nullptr;
  m_fHeightOffset = 0.0f;
  m_dwType = 0;
  m_bFlag = false;
  m_nValue = -1;
  m_lstRects.RemoveAll();
  m_lstRects2.RemoveAll();
  m_lstPoints.RemoveAll();
  m_lstPoints2.RemoveAll();
}

bool CTerrainObjRecord::Read(CFileStream& fs) {
  Reset();
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CTerrainObjRecord::Read - the record is cut short\n");
    return false;
  }
  if (version < 1 || version > kRecordVersion) return true;
  // Versions only add fields at the end, so the tests below build on each other: a version 5
  // record runs the blocks for 2 to 5 and stops before the pending rectangle. Once ok is false
  // nothing more is read. A new field needs a higher kRecordVersion, a block after the last one
  // and the same place in Write.
  bool ok = fs.ReadInt(m_nID) && fs.ReadInt(m_nTypeID) && m_ptPosition.Read(fs) &&
            ReadOrientationRecord(fs, m_Orientation);
  if (ok && version >= 2) {
    uint8_t hasMesh = 0;
    ok = fs.ReadValue(m_fHeightOffset) && fs.ReadValue(hasMesh);
    if (ok && hasMesh) {
      // The unique_ptr frees a description that fails to read; the record takes ownership only of
      // a complete one. Reset has already deleted the former one.
      auto info = std::make_unique<CTerrainObjMeshInfo>();
      ok = info->Read(fs);
      if (ok) m_pMeshInfo = info.release();
    }
  }
  if (ok && version >= 3) ok = fs.ReadValue(m_dwType);
  if (ok && version >= 4) {
    uint8_t flag = 0;
    ok = fs.ReadValue(flag) && fs.ReadInt(m_nValue);
    m_bFlag = flag != 0;
  }
  if (ok && version >= 5) {
    uint8_t second = 0;
    ok = ReadOrientationRecord(fs, m_SecondFacing) && fs.ReadValue(second);
    m_bSecondFacing = second != 0;
  }
  if (ok && version >= 6) {
    // An image of the rectangle: 4 bytes without meaning, then bottom, top, right, left.
    int32_t v[5] = {};
    ok = fs.GetRemaining() >= sizeof v && fs.Read(v, sizeof v);
    // The stored words 0, 40, 10, 30, 5 give left 5, top 10, right 30, bottom 40.
    if (ok) m_rcPending = CRect2i(v[4], v[2], v[3], v[1]);
  }
  if (ok && version >= 7) ok = m_lstRects.Read(fs);
  if (ok && version >= 8) ok = m_lstPoints.Read(fs);
  if (ok && version >= 9)
    for (CWaterWaveList& l : m_lstWaves) ok = ok && l.Read(fs);
  if (ok && version >= 10) ok = m_lstRects2.Read(fs);
  if (ok && version >= 11) ok = fs.ReadValue(m_dwSubType);
  if (ok && version >= 12) ok = m_lstPoints2.Read(fs);
  if (!ok) {
    LogMessage(LOG_WARNING,
               "CTerrainObjRecord::Read - the record of version %d is cut short or damaged\n",
               version);
    // Reset does not touch the waves, so lists filled before the failure are emptied separately.
    Reset();
    for (CWaterWaveList& l : m_lstWaves) l.Clear(true);
    return false;
  }
  return true;
}

bool CTerrainObjRecord::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(kRecordVersion);
  ok = fs.WriteInt(m_nID) && ok;
  ok = fs.WriteInt(m_nTypeID) && ok;
  ok = m_ptPosition.Write(fs) && ok;
  m_Orientation.Write(fs);
  ok = fs.WriteValue(m_fHeightOffset) && ok;
  ok = fs.WriteValue<uint8_t>(m_pMeshInfo ? 1 : 0) && ok;
  if (m_pMeshInfo) ok = m_pMeshInfo->Write(fs) && ok;
  ok = fs.WriteValue(m_dwType) && ok;
  ok = fs.WriteValue<uint8_t>(m_bFlag ? 1 : 0) && ok;
  ok = fs.WriteInt(m_nValue) && ok;
  m_SecondFacing.Write(fs);
  ok = fs.WriteValue<uint8_t>(m_bSecondFacing ? 1 : 0) && ok;
  const int32_t pending[5] = {0, m_rcPending.m_nBottom, m_rcPending.m_nTop, m_rcPending.m_nRight,
                              m_rcPending.m_nLeft};
  ok = fs.Write(pending, sizeof pending) && ok;
  ok = m_lstRects.Write(fs) && ok;
  ok = m_lstPoints.Write(fs) && ok;
  for (const CWaterWaveList& l : m_lstWaves) ok = l.Write(fs) && ok;
  ok = m_lstRects2.Write(fs) && ok;
  ok = fs.WriteValue(m_dwSubType) && ok;
  ok = m_lstPoints2.Write(fs) && ok;
  // The results of the two orientation writes are not gathered in ok; the stream's error state
  // covers them.
  return ok && !fs.HasError();
}

// Four zeros mean that nothing is pending. A rectangle the list already holds is not added again,
// but the pending one is cleared all the same.
void CTerrainObjRecord::MoveRectToList() {
  const CRect2i none(0, 0, 0, 0);
  const CRect2i& r = m_rcPending;
  if (r.m_nLeft == none.m_nLeft && r.m_nTop == none.m_nTop && r.m_nRight == none.m_nRight &&
      r.m_nBottom == none.m_nBottom)
    return;
  // r refers to the pending rectangle itself, so it must be added before the next line zeroes it.
  if (!m_lstRects.Contains(r)) m_lstRects.AddTail(r);
  m_rcPending = none;
}

bool CTerrainObjRecordList::Read(CFileStream& fs) {
  Clear(true);
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CTerrainObjRecordList::Read - the record is cut short\n");
    return false;
  }
  if (version == 1) {
    int32_t count = 0;
    // Every record takes at least its version word.
    if (!ReadCount(fs, count, 4)) {
      LogMessage(LOG_WARNING,
                 "CTerrainObjRecordList::Read - the record count does not fit the file\n");
      return false;
    }
    for (int32_t i = 0; i < count; ++i) {
      // Until the push below, the unique_ptr owns the record: one that fails is freed here, and
      // Clear(true) deletes those already in the list.
      auto rec = std::make_unique<CTerrainObjRecord>();
      if (!rec->Read(fs)) {
        LogMessage(LOG_WARNING, "CTerrainObjRecordList::Read - record %d of %d is damaged\n", i,
                   count);
        Clear(true);
        return false;
      }
      m_lstRecords.push_back(rec.release());
    }
  }
  // Makes ids unique for FindByID, which stops at the first match. The order of the file is not
  // kept.
  RenumberDuplicateIDs();
  return true;
}

bool CTerrainObjRecordList::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(1);
  ok = fs.WriteInt(static_cast<int32_t>(m_lstRecords.size())) && ok;
  for (const CTerrainObjRecord* p : m_lstRecords) ok = p->Write(fs) && ok;
  return ok;
}

// With false only the pointers are dropped, so the records must have another owner by then.
void CTerrainObjRecordList::Clear(bool bDeleteRecords) {
  if (bDeleteRecords)
    for (CTerrainObjRecord* p : m_lstRecords) delete p;
  m_lstRecords.clear();
}

CTerrainObjRecord* CTerrainObjRecordList::FindByID(int32_t nID) const {
  for (CTerrainObjRecord* p : m_lstRecords)
    if (p->m_nID == nID) return p;
  return nullptr;
}

// The list must already be sorted in the same direction. The record goes before the first one that
// has to follow it, hence behind its equals: a 5 put into descending 9, 5, 5, 2 lands before the
// 2. A null record is ignored.
void CTerrainObjRecordList::InsertByID(CTerrainObjRecord* pRecord, bool bDescending) {
  if (!pRecord) return;
  auto it = std::find_if(m_lstRecords.begin(), m_lstRecords.end(), [&](const CTerrainObjRecord* p) {
    return bDescending ? p->m_nID < pRecord->m_nID : p->m_nID > pRecord->m_nID;
  });
  m_lstRecords.insert(it, pRecord);
}

void CTerrainObjRecordList::SortByID(bool bDescending) {
  // A stable sort: records with equal ids keep their order, as inserting them one by one does.
  m_lstRecords.sort([bDescending](const CTerrainObjRecord* a, const CTerrainObjRecord* b) {
    return bDescending ? a->m_nID > b->m_nID : a->m_nID < b->m_nID;
  });
}

// Sorts the list by descending id as a side effect. Ids 7, 4, 3 give 5, since 4 is taken and 5 is
// not. Free ids below the smallest are not offered: 5 and 6 give 7.
int32_t CTerrainObjRecordList::GetFirstUnusedID() {
  if (m_lstRecords.empty()) return 0;
  SortByID(true);
  std::set<int64_t> ids;
  for (const CTerrainObjRecord* p : m_lstRecords) ids.insert(p->m_nID);
  // From the smallest id upward, the first id whose successor is free; 64-bit so that the
  // largest id cannot overflow.
  for (int64_t v : ids)
    if (!ids.count(v + 1)) return static_cast<int32_t>(v + 1);
  return 0;
}

// Example: ids 5, 5, 3, 3 keep one 5 and one 3. The second 5 becomes 4, the second 3 becomes 6,
// and the list ends as 5, 4, 3, 6.
void CTerrainObjRecordList::RenumberDuplicateIDs() {
  // One sort for all duplicates: each takes, in walking order, the id that GetFirstUnusedID would
  // give it after the ones before it were renumbered, and the list ends in the order that sorting
  // again before each of them would leave.
  SortByID(true);
  std::list<CTerrainObjRecord*> duplicates;
  std::set<int64_t> used;
  auto keeperOfLast = m_lstRecords.end();  // the first record of the last duplicate's id
  for (auto it = m_lstRecords.begin(); it != m_lstRecords.end();) {
    // Taken before the splice, which moves the current node into the other list.
    auto next = std::next(it);
    // Duplicates leave the list at once, so the predecessor is always the kept record: with 7, 7,
    // 7 the third is compared with the first.
    if (it != m_lstRecords.begin() && (*std::prev(it))->m_nID == (*it)->m_nID) {
      keeperOfLast = std::prev(it);
      duplicates.splice(duplicates.end(), m_lstRecords, it);
    } else {
      used.insert((*it)->m_nID);
    }
    it = next;
  }
  // The steps below need this exit: without duplicates keeperOfLast is still the end, and for an
  // empty list so would gap be.
  if (duplicates.empty()) return;
  // `gap` is the smallest id in use whose successor is free; it only moves up, except once the
  // ids reach the largest int, where the next id wraps to the smallest.
  auto gap = used.begin();
  // Moves gap to the end of its run of consecutive ids: with 3, 4, 5, 9 in use it goes from 3 to
  // 5, so the next id given is 6.
  auto climb = [&] {
    for (auto n = std::next(gap); n != used.end() && *n == *gap + 1; ++n) gap = n;
  };
  climb();
  for (CTerrainObjRecord* p : duplicates) {
    p->m_nID = static_cast<int32_t>(*gap + 1);
    gap = used.insert(p->m_nID).first;
    climb();
  }
  // The last one was renumbered after the final sort: it stays right behind the first record of
  // its old id. The others take their places by their new ids.
  CTerrainObjRecord* pLast = duplicates.back();
  duplicates.pop_back();
  auto byIdDescending = [](const CTerrainObjRecord* a, const CTerrainObjRecord* b) {
    return a->m_nID > b->m_nID;
  };
  duplicates.sort(byIdDescending);
  // Both lists are in descending order, as merge requires. Splicing and merging keep list
  // iterators valid, so keeperOfLast still points at its record.
  m_lstRecords.merge(duplicates, byIdDescending);
  m_lstRecords.insert(std::next(keeperOfLast), pLast);
}
