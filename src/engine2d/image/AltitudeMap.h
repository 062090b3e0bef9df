// How high the ground is at a battlefield point. This base holds no terrain: flat at height 0,
// 10 field units per altitude sample. The 3D engine's map derives from it and overrides the
// loading, the heights, the scale and the record.
#pragma once

#include "foundation/geometry/Point2i.h"

class CFileStream;

class CAltitudeMap {
 public:
  CAltitudeMap() = default;
  virtual void Clear();
  // Marks the map loaded; the base has nothing to read from the path.
  [[nodiscard]] virtual bool LoadData(const char* pszPath);
  virtual double GetAltitude(CPoint2i pt, bool bInterpolate);
  virtual bool QueryPointA(CPoint2i pt);
  virtual bool QueryPointB(CPoint2i pt);
  // Field units per altitude sample.
  virtual double GetScale();
  // version 1, loaded flag (one byte). False for another version or a cut record; the flag then
  // keeps its value.
  [[nodiscard]] virtual bool Read(CFileStream* pStream);
  // True when both fields were written.
  virtual bool Write(CFileStream* pStream);
  virtual ~CAltitudeMap();

  bool m_bLoaded = false;
};
