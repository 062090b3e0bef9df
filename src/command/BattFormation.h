// A battalion formation: where each of up to 20 units stands relative to the battalion's
// reference point and heading, and the extent of the whole arrangement.
#pragma once

#include <cstdint>

#include "command/Formation.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

constexpr int BATT_FORMATION_SLOTS = 20;
constexpr int32_t BATT_FORMATION_RECORD_VERSION = 5;

class CBattFormation : public CFormation {
 public:
  explicit CBattFormation(int32_t nFormationID);

  bool Write(CFileStream& fs) override;
  // The formation part, then version 5 and the slots; false when either part is refused.
  bool Read(CFileStream& fs) override;

  // The slot's offset turned by the heading, then scaled (each coordinate truncated toward
  // zero). A slot outside 0..19 gives (0, 0).
  CPoint2i GetSlotOffset(int nSlot, const COrientation& heading, float fScale) const;
  // The heading plus the slot's own heading.
  COrientation GetSlotHeading(int nSlot, const COrientation& heading) const;

  // The largest minus the smallest slot coordinate on one axis, plus 10.
  int32_t ComputeExtent(bool bAlongY) const;

  int32_t m_nDepth = 0;
  int32_t m_nWidth = 0;
  CPoint2i m_aSlotOffsets[BATT_FORMATION_SLOTS];
  COrientation m_aSlotHeadings[BATT_FORMATION_SLOTS];
};
