// Integer width and height.
#pragma once

#include <cstdint>

class CFileStream;

class CSize2i {
 public:
  CSize2i() = default;
  CSize2i(int32_t cx, int32_t cy) : m_nCX(cx), m_nCY(cy) {}
  virtual ~CSize2i() = default;

  // version 1, cx, cy.
  bool Write(CFileStream& fs) const;
  // Another version, or a short file, leaves the size unchanged; reports nothing.
  void Read(CFileStream& fs);

  int32_t m_nCX = 0;
  int32_t m_nCY = 0;
};
