/*
 * Loads, saves and filters division formations, taking each one's linked-from id as the source
 * from which the linked-id lists are derived anew at every write.
 */
#include "command/DivFormationList.h"

#include "command/DivFormation.h"

namespace {
// A version-7 formation part with an empty name and list (38 bytes), the version and four slots
// of 20 bytes.
constexpr uint32_t kMinDivFormationBytes = 38 + 4 + DIV_FORMATION_SLOTS * 20;
}  // namespace

bool CDivFormationList::Read(CFileStream& fs) {
  LogMessage(LOG_TRACE, "Entering CDivFormationlist::Read\n");
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != FORMATION_LIST_RECORD_VERSION) {
    LogMessage(LOG_WARNING, "Error in CDivFormationlist::Read - unknown version (%d)\n", version);
    return false;
  }
  // The minimum record size passed on is 38 + 4 + 4 x 20 = 122 bytes.
  return ReadFormations<CDivFormation>(fs, kMinDivFormationBytes, "CDivFormationlist");
}

bool CDivFormationList::Write(CFileStream& fs) {
  RebuildLinks();
  return WriteFormations(fs);
}

void CDivFormationList::RebuildLinks() {
  // Emptied in a pass of its own, since clearing inside the next loop would wipe ids already
  // added.
  for (CFormation* p : m_lstFormations) p->m_lstLinkedIDs.RemoveAll();
  for (CFormation* from : m_lstFormations) {
    // A negative id means no link.
    if (from->m_nLinkedFromID < 0) continue;
    for (CFormation* to : m_lstFormations)
      if (to->m_nFormationID == from->m_nLinkedFromID &&
          !to->m_lstLinkedIDs.Contains(from->m_nFormationID))
        to->m_lstLinkedIDs.AddTail(from->m_nFormationID);
  }
}

void CDivFormationList::CopyAvailableTo(uint32_t dwMask, CDivFormationList& out,
                                      bool bAvailableOnly) const {
  for (CFormation* p : m_lstFormations) {
    // With mask 6, kind bits 7 pass and 2 fail; mask 0 passes everything.
    if ((p->m_dwKindMask & dwMask) != dwMask) continue;
    if (bAvailableOnly && !p->IsAvailable()) continue;
    out.m_lstFormations.push_back(p);
  }
}

// The cast is unchecked, so the list must hold only division formations.
CDivFormation* CDivFormationList::FindDivFormation(int32_t nID) const {
  return static_cast<CDivFormation*>(FindByID(nID));
}
