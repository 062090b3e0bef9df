/*
 * Carries the formations of fought battles into a lasting set and finds, opens and writes the file
 * that holds it. BATTLE_UpdateFormationDatabase changes the set in memory alone; the result
 * reaches the disk when BATTLE_WriteFormationDatabase is called. That one writes to the player's
 * copy, which is also the first place the path lookup tries, so a written database is found ahead
 * of the shipped one. Both writers end in the same helper.
 */
#include "battle/FormationDatabase.h"

#include <string>
#include <vector>

#include "command/ArmyFormation.h"
#include "command/ArmyFormationList.h"
#include "command/FormationSet.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/io/AtomicWrite.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"

namespace {

// Slots are placed with a default orientation at scale 1, and only an exact (0, 0) counts: a slot
// at (0, 1) does not.
bool HasSlotAtCentre(const CArmyFormation& f) {
  const COrientation north;
  for (int slot = 0; slot < ARMY_FORMATION_SLOTS; ++slot) {
    const CPoint2i pt = f.GetSlotPosition(slot, north, 1.0f);
    if (pt.m_nX == 0 && pt.m_nY == 0) return true;
  }
  return false;
}

}  // namespace

void BATTLE_UpdateFormationDatabase(CFormationSet& database, const CArmyFormationList& army,
                                    bool bWon) {
  std::list<CFormation*>& entries = database.m_ArmyFormations.m_lstFormations;
  // An unavailable entry shares the fate of the last available one before it. With A available and
  // marked, b unavailable, C available and unmarked, d unavailable, A and b go while C and d stay.
  // Unavailable entries ahead of any available one pass this loop and are dropped further down.
  bool bCarry = false;
  for (auto it = entries.begin(); it != entries.end();) {
    auto* f = static_cast<CArmyFormation*>(*it);
    bool bMarked;
    if (f->IsAvailable(-1)) {
      bMarked = HasSlotAtCentre(*f);
      bCarry = bMarked;
    } else {
      bMarked = bCarry;
    }
    if (bMarked) {
      // The list holds plain owning pointers, so the object is deleted before its node; erase
      // gives the next entry, hence no step forward here.
      delete f;
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
  while (static_cast<int>(entries.size()) > FORMATION_DATABASE_LIMIT) {
    delete entries.front();
    entries.pop_front();
  }
  // Trimming may have cut off an available entry and left its unavailable followers at the head. A
  // list with no available entry is emptied.
  while (!entries.empty() && !entries.front()->IsAvailable(-1)) {
    delete entries.front();
    entries.pop_front();
  }
  // New copies go to the back, which keeps the oldest at the front, where the trimming takes them.
  for (const CFormation* p : army.m_lstFormations) {
    const auto& src = static_cast<const CArmyFormation&>(*p);
    auto* pCopy = new CArmyFormation(src.GetFormationID());
    pCopy->CopyFrom(src);
    pCopy->Assign(src, false);
    if (bWon)
      ++pCopy->m_nParam1;
    else
      ++pCopy->m_nParam2;
    entries.push_back(pCopy);
  }
}

namespace {

// Writes the set whole or not at all.
bool WriteFormationSetThroughTemp(CFormationSet& set, const std::string& strFinal) {
  // An empty path counts as a failed write and is logged like one.
  if (!strFinal.empty() &&
      WriteFileAtomically(strFinal, [&set](CFileStream& fs) { return set.Write(fs); }))
    return true;
  LogMessage(LOG_WARNING, "The formation set \"%s\" cannot be written; the old one is kept.\n",
             strFinal.c_str());
  return false;
}

}  // namespace

bool BATTLE_WriteFormationSetFile(CFormationSet& set, int32_t nFileId) {
  return WriteFormationSetThroughTemp(set, plat::ResolvePath(FILE_GetFileName(nFileId).c_str()));
}

std::string BATTLE_FormationDatabasePath() {
  const std::string strShipped = FILE_GetFileName(FORMATION_DATABASE_FILE_ID);
  for (const std::string& strPath : {FILE_GetPlayerCopy(strShipped), strShipped})
    if (!strPath.empty() && plat::FileExists(plat::ResolvePath(strPath.c_str()).c_str())) return strPath;
  return {};
}

bool BATTLE_OpenFormationDatabase(CFileStream& fs) {
  const std::string strPath = BATTLE_FormationDatabasePath();
  return !strPath.empty() && fs.Open(strPath.c_str(), "rb");
}

bool BATTLE_WriteFormationDatabase(CFormationSet& set) {
  // A folder that cannot be made fails the write, which is logged.
  (void)plat::CreateDirectories(FILE_GetPlayerFolder().c_str());
  return WriteFormationSetThroughTemp(
      set, plat::ResolvePath(FILE_GetPlayerCopy(FILE_GetFileName(FORMATION_DATABASE_FILE_ID)).c_str()));
}
