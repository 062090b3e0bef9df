// The sky box of a battlefield: the six face images of the box around the field, the colour of
// faces without an image, and the box's size relative to the field.
#pragma once

#include <cstdint>

#include "foundation/strings/MyString.h"

class CFileStream;

// Longest face image name a record may hold.
constexpr int SKYBOX_MAX_NAME = 259;

class CSkyBoxInfo {
 public:
  CSkyBoxInfo() { Reset(); }

  void Reset();
  // Version 1 (six names, colour) or 2 (also size and height factors); another version reads
  // nothing more (true). False (logged, the record reset) for a cut record or an over-long name.
  bool Read(CFileStream& fs);
  // Version 2.
  bool Write(CFileStream& fs);

  CMyString m_astrFaceImage[6];
  uint32_t m_dwColor;
  int32_t m_nSizeFactor;
  double m_dHeightFactor;
};
