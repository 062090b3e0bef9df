// The terrain rectangle database ("tom file"): one record per terrain type a battlefield can
// place, with its hit points, morale loss, destructible flag, reference point and up to five
// damage states (animation frames, look, up to ten blocking rectangles). A terrain object turns
// the record of its type into runtime states (CTerrainState) placed at its position.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/Rect2iList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"

class CFileStream;

constexpr int TERRAIN_STATE_COUNT = 5;
constexpr int TERRAIN_STATE_RECTS = 10;
constexpr int TERRAIN_RECT_DB_SIZE = 1000;

class CTerrainStateRecord {
 public:
  CTerrainStateRecord();
  virtual ~CTerrainStateRecord() = default;

  // Version 3; another version is refused (logged) and nothing more is read.
  [[nodiscard]] bool Read(CFileStream& fs);
  bool Write(CFileStream& fs) const;

  int32_t m_nModel;
  uint8_t m_bVisible;
  uint8_t m_bLooping;
  uint8_t m_bPresent;
  int32_t m_nFirstFrame;
  int32_t m_nLastFrame;
  int32_t m_nFrameDelay;
  int32_t m_nOpacity;
  int32_t m_nSound;
  // Relative to the record's reference point; (0, 0, 0, 0) is an empty slot.
  CRect2i m_aRects[TERRAIN_STATE_RECTS];
};

class CTerrainRectRecord {
 public:
  CTerrainRectRecord();
  virtual ~CTerrainRectRecord() = default;

  // Version 10; a wrong version or a failing state is refused (logged).
  [[nodiscard]] bool Read(CFileStream& fs);
  bool Write(CFileStream& fs) const;

  int32_t m_nStored1;
  char m_szName[256];
  CPoint2i m_ptStored;
  CPoint2i m_ptReference;
  // The third siege value of a castle post (CTerrain::m_nSiegeValueC).
  int32_t m_nStored2;
  int32_t m_nStored3;
  int32_t m_nStored4;
  int32_t m_nMoraleLoss;
  int32_t m_nHitPoints;
  // The first and second siege values of a castle post (CTerrain::m_nSiegeValueA, B).
  int32_t m_nStored5;
  int32_t m_nStored6;
  int32_t m_nIndex;
  uint8_t m_bDestructible;
  uint8_t m_bRectFlag;
  // The post byte of a gate post (CTerrain::m_bPost).
  uint8_t m_bStoredFlag;
  CTerrainStateRecord m_aStates[TERRAIN_STATE_COUNT];
};

class CTerrainRectDB {
 public:
  CTerrainRectDB();
  virtual ~CTerrainRectDB();
  CTerrainRectDB(const CTerrainRectDB&) = delete;
  CTerrainRectDB& operator=(const CTerrainRectDB&) = delete;

  // Versions 3 and 4. A count outside 0..1000 is refused (logged) before any record is read.
  // The first record that fails ends the reading (false); the records read before it stay.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Version 4, the count, then the first count records.
  bool Write(CFileStream& fs) const;
  // The record of a slot; null outside 0..999.
  CTerrainRectRecord* GetRecord(int nIndex) const;

  int32_t m_nCount = 0;
  std::unique_ptr<CTerrainRectRecord> m_apRecords[TERRAIN_RECT_DB_SIZE];
};

// One runtime damage state of a terrain object.
class CTerrainState {
 public:
  // The record's state nIndex with its rectangles moved by (position - reference point).
  CTerrainState(int nIndex, const CPoint2i& ptObject, const CTerrainRectRecord* pRecord);
  virtual ~CTerrainState() = default;

  int32_t m_nSound = 0;
  int32_t m_nDirection = -1;
  int32_t m_nOpacity = 15;
  int32_t m_bVisible = 0;
  int32_t m_nFrameDelay = 1;
  int32_t m_nStateIndex = 0;
  int32_t m_bLooping = 0;
  int32_t m_nFirstFrame = 0;
  int32_t m_nLastFrame = 0;
  int32_t m_nModel = 100;
  float m_fAngleX = 0.0f;
  float m_fAngleY = 0.0f;
  float m_fAngleZ = 0.0f;
  int32_t m_nStepX = 0;
  int32_t m_nStepY = 0;
  int32_t m_nStepZ = 0;
  CPoint2i m_ptPoint{0, 0};
  int32_t m_nValue = 0;
  CRect2iList m_lstRects;
};
