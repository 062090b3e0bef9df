// Placements of the terrain objects of a battlefield, as its description lists them: where each
// stands, which way it faces, its terrain type, the mesh and texture that show it and the lists
// the battle needs (rectangles, points, water waves).
#pragma once

#include <cstdint>
#include <list>

#include "battlefield/WaterWaveList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/containers/Rect2iList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/strings/MyString.h"

class CFileStream;

// Type id of the objects that the battle mode builds itself (castle structures and camps).
constexpr int32_t TERRAINOBJ_TYPE_BUILT_BY_BATTLE = 1001;

// Longest texture or mesh name a mesh description may hold.
constexpr int TERRAINOBJ_MAX_NAME = 259;

class CTerrainObjMeshInfo {
 public:
  CTerrainObjMeshInfo() = default;

  // Empties both names and sets the flag, then reads versions 1 to 4; another version reads
  // nothing more (true). False (logged) for a cut record or an over-long name.
  bool Read(CFileStream& fs);
  // Version 4.
  bool Write(CFileStream& fs) const;

  CMyString m_strTexture;
  CMyString m_strMesh;
  int32_t m_nFrameCount = 1;
  bool m_bFlag = true;
  int32_t m_nValue = -1;
};

class CTerrainObjRecord {
 public:
  CTerrainObjRecord();
  ~CTerrainObjRecord();
  CTerrainObjRecord(const CTerrainObjRecord&) = delete;
  CTerrainObjRecord& operator=(const CTerrainObjRecord&) = delete;

  void Reset();
  // Reset, then a record of versions 1 to 12; another version reads nothing more (true). False
  // (logged) for a cut or damaged record.
  bool Read(CFileStream& fs);
  // Version 12.
  bool Write(CFileStream& fs) const;
  // Moves the pending rectangle into the rectangle list (once) and clears it.
  void MoveRectToList();

  int32_t m_nID;
  int32_t m_nTypeID;
  uint32_t m_dwType;
  uint32_t m_dwSubType;
  CPoint2i m_ptPosition;
  COrientation m_Orientation;
  bool m_bSecondFacing;
  COrientation m_SecondFacing;
  CRect2i m_rcPending;
  CRect2iList m_lstRects;
  CRect2iList m_lstRects2;
  float m_fHeightOffset;
  bool m_bFlag;
  int32_t m_nValue;
  CTerrainObjMeshInfo* m_pMeshInfo;
  CWaterWaveList m_lstWaves[3];
  CPt2iList m_lstPoints;
  CPt2iList m_lstPoints2;
};

class CTerrainObjRecordList {
 public:
  CTerrainObjRecordList() = default;
  ~CTerrainObjRecordList() { Clear(true); }
  CTerrainObjRecordList(const CTerrainObjRecordList&) = delete;
  CTerrainObjRecordList& operator=(const CTerrainObjRecordList&) = delete;

  // Deletes the records held, reads version 1 (count, records), then renumbers duplicate ids.
  // Another version reads nothing more (true). A count that cannot fit the bytes left or a
  // damaged record is refused (logged): the list is left empty and the answer is false.
  bool Read(CFileStream& fs);
  // Version 1, count, the records in list order.
  bool Write(CFileStream& fs) const;
  void Clear(bool bDeleteRecords);
  void Append(CTerrainObjRecord* pRecord) { m_lstRecords.push_back(pRecord); }
  CTerrainObjRecord* FindByID(int32_t nID) const;
  void InsertByID(CTerrainObjRecord* pRecord, bool bDescending);
  void SortByID(bool bDescending);
  int32_t GetFirstUnusedID();
  void RenumberDuplicateIDs();
  int GetCount() const { return static_cast<int>(m_lstRecords.size()); }

  std::list<CTerrainObjRecord*> m_lstRecords;
};
