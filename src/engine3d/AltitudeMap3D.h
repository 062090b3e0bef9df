// The height of the 3D battlefield at any field point: a height image spanning the whole field,
// centred on the field origin, interpolated over the two triangles of each pixel cell.
#pragma once

#include <cstdint>

#include "engine2d/image/AltitudeMap.h"
#include "engine2d/image/MyImage.h"

class CAltitudeMap3D : public CAltitudeMap {
 public:
  CAltitudeMap3D() = default;
  CAltitudeMap3D(const CAltitudeMap3D&) = delete;
  CAltitudeMap3D& operator=(const CAltitudeMap3D&) = delete;
  ~CAltitudeMap3D() override;

  // Releases the image and clears the loaded flag; the field extents stay.
  void Clear() override;
  // Loads the height image. False (and the map unloaded) when the image cannot be loaded.
  bool LoadData(const char* pszPath) override;
  double GetAltitude(CPoint2i pt, bool bInterpolate) override;
  // Field units per pixel: field width / (image width - 1); 0 for an image narrower than two
  // pixels.
  double GetScale() override;
  // Clear, the base record, then version 1 (image, width, depth, two skipped ints) or 2 (image,
  // width, depth). False (logged, the map left cleared) for a damaged record; another version
  // reads nothing more and answers true.
  bool Read(CFileStream* pStream) override;
  // The base record, version 2, the image, width, depth.
  bool Write(CFileStream* pStream) override;

  int32_t m_nFieldWidth = 0;
  int32_t m_nFieldDepth = 0;
  CMyImage m_Image;
};
