// A division formation: where each of a division's four battalions stands relative to the
// division's reference point and heading, and which battalion formation it takes.
#pragma once

#include <cstdint>

#include "command/Formation.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

constexpr int DIV_FORMATION_SLOTS = 4;
constexpr int32_t DIV_FORMATION_RECORD_VERSION = 3;

class CDivFormation : public CFormation {
 public:
  explicit CDivFormation(int32_t nFormationID);

  bool Write(CFileStream& fs) override;
  // The formation part, then version 3 and the slots; false (logged) when either is refused.
  bool Read(CFileStream& fs) override;

  // As the battalion formation's, except that only formation 5 is scaled; a slot outside 0..3
  // gives (0, 0).
  CPoint2i GetSlotOffset(int nSlot, const COrientation& heading, float fScale) const;
  COrientation GetSlotHeading(int nSlot, const COrientation& heading) const;

  CPoint2i m_aSlotOffsets[DIV_FORMATION_SLOTS];
  COrientation m_aSlotHeadings[DIV_FORMATION_SLOTS];
  int32_t m_anBattFormationIDs[DIV_FORMATION_SLOTS] = {1, 1, 1, 1};
};
