// Water boxes of a battlefield: flat, optionally tilted, textured water surfaces, and the owning
// list the battlefield description holds.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/geometry/Rect2f.h"

class CFileStream;

class CWaterBox {
 public:
  CWaterBox();

  // Versions 1 to 3; another version reads nothing more and keeps the constructor values
  // (true). False (logged) for a cut record or a texture name longer than 255 characters.
  bool Read(CFileStream& fs);
  // Version 3.
  bool Write(CFileStream& fs) const;

  CRect2f m_rcArea;
  float m_fHeight;
  float m_fSlopeX;
  float m_fSlopeZ;
  CRect2f m_rcTexCoords;
  int32_t m_nTextureID;
  char m_szTextureName[256];
};

class CWaterBoxList {
 public:
  CWaterBoxList() = default;
  ~CWaterBoxList() { RemoveAll(true); }
  CWaterBoxList(const CWaterBoxList&) = delete;
  CWaterBoxList& operator=(const CWaterBoxList&) = delete;

  void RemoveAll(bool bDelete);
  // Empties the list, then reads version 1 (count, boxes); another version leaves it empty
  // (true). A count that cannot fit the bytes left or a damaged box is refused (logged): the list
  // is left empty and the answer is false.
  bool Read(CFileStream& fs);
  bool Write(CFileStream& fs) const;
  int GetCount() const { return static_cast<int>(m_lstBoxes.size()); }

  std::list<CWaterBox*> m_lstBoxes;
};
