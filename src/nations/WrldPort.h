// A port of the sea map: a port cell of the colour path map, numbered in cell order when the map
// is loaded. Fleets start and end at ports; a castle may own one.
#pragma once

#include <cstdint>

#include "foundation/geometry/Point2i.h"

class CWrldPort {
 public:
  CWrldPort() = default;

  int32_t m_nID = -1;
  int32_t m_nReserved1 = -1;  // the id of the owning castle, -1 none
  int32_t m_nReserved2 = 0;
  CPoint2i m_ptPosition{-1000, -1000};  // pixel centre of the port cell
  int32_t m_nCellType = -1;             // 47..58
};
