#include "command/BattFormationList.h"

#include "command/BattFormation.h"

namespace {
// The smallest record: a version-7 formation part with an empty name and list (38 bytes), then
// the version, 20 slots of 16 bytes and the width and depth.
constexpr uint32_t kMinBattFormationBytes = 38 + 4 + BATT_FORMATION_SLOTS * 16 + 8;
}  // namespace

bool CBattFormationList::Write(CFileStream& fs) { return WriteFormations(fs); }

bool CBattFormationList::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != FORMATION_LIST_RECORD_VERSION) return false;
  return ReadFormations<CBattFormation>(fs, kMinBattFormationBytes, "CBattFormationList");
}

CBattFormation* CBattFormationList::FindBattFormation(int32_t nID) const {
  return static_cast<CBattFormation*>(FindByID(nID));
}
