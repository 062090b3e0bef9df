// The division formations of a formation set; keeps the links between its formations consistent
// before it is written and offers a filtered view by kind.
#pragma once

#include "command/FormationList.h"

class CDivFormation;

class CDivFormationList : public CFormationList {
 public:
  // Version 2 (anything else: logged, false); then the records, each into a new formation of
  // id 0. A damaged record refuses the whole list.
  virtual bool Read(CFileStream& fs);
  // Rebuilds the links first.
  virtual bool Write(CFileStream& fs);

  // Every formation's linked ids become the ids of the formations linked from it, in list order.
  void RebuildLinks();
  // Appends to `out` (which must not own them) the formations holding every bit of the mask,
  // only the available ones when asked.
  void CopyAvailableTo(uint32_t dwMask, CDivFormationList& out, bool bAvailableOnly) const;
  CDivFormation* FindDivFormation(int32_t nID) const;
};
