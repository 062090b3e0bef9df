#include "command/ArmyFormationList.h"

#include "command/ArmyFormation.h"

namespace {
// A version-7 formation part with an empty name and list (38 bytes), then the version-11 slot
// part: the version, 12 slots of 41 bytes and the source id.
constexpr uint32_t kMinArmyFormationBytes = 38 + 4 + ARMY_FORMATION_SLOTS * 41 + 4;
}  // namespace

bool CArmyFormationList::Write(CFileStream& fs) const { return WriteFormations(fs); }

bool CArmyFormationList::Read(CFileStream& fs) {
  LogMessage(LOG_TRACE, "Entering CArmyFormationList::Read\n");
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != FORMATION_LIST_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "Error in CArmyFormationList::Read - unknown version (%d)\n", version);
    return false;
  }
  return ReadFormations<CArmyFormation>(fs, kMinArmyFormationBytes, "CArmyFormationList");
}

CArmyFormation* CArmyFormationList::FindArmyFormation(int32_t nID) const {
  return static_cast<CArmyFormation*>(FindByID(nID));
}
