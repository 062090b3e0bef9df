// The battalion formations of a formation set.
#pragma once

#include "command/FormationList.h"

class CBattFormation;

class CBattFormationList : public CFormationList {
 public:
  virtual bool Write(CFileStream& fs);
  // Version 2 only (anything else: false before the count); then the records, each into a new
  // formation of id 0. A damaged record refuses the whole list.
  virtual bool Read(CFileStream& fs);

  CBattFormation* FindBattFormation(int32_t nID) const;
};
