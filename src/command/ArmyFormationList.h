// The army formations of a formation set as the formation files hold them. The army's picks,
// plan links and stepping over these formations belong to the army.
#pragma once

#include "command/FormationList.h"

class CArmyFormation;

class CArmyFormationList : public CFormationList {
 public:
  bool Write(CFileStream& fs) const;
  // Version 2 (anything else: logged, false); appends the records, each read into a new
  // formation of id 0. A damaged record refuses the whole list.
  bool Read(CFileStream& fs);

  CArmyFormation* FindArmyFormation(int32_t nID) const;
};
