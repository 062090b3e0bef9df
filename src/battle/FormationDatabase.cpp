#include "battle/FormationDatabase.h"

#include <climits>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

// The first id above the taken one that no formation of the list has; -1 and 0, which stand for
// no formation where an id is kept, are never given.
int32_t NextFreeID(int32_t nTaken, const std::unordered_set<int32_t>& used) {
  int64_t n = nTaken;
  for (;;) {
    n = n >= INT32_MAX ? 1 : n + 1;
    if (n != 0 && n != -1 && !used.contains(static_cast<int32_t>(n))) return static_cast<int32_t>(n);
  }
}

struct SRenamed {
  CFormation* pFormation;
  int32_t nOldID;
};

// Gives each formation of the list from the position on whose id an earlier formation holds the
// next free id of the list. Lookups by id find the first formation of an id, so the first one
// keeps it and what named it still names the same formation.
std::vector<SRenamed> MakeIDsUnique(CFormationList& list, size_t nFrom) {
  std::unordered_set<int32_t> used;
  for (const CFormation* f : list.m_lstFormations) used.insert(f->m_nFormationID);
  std::unordered_set<int32_t> seen;
  std::vector<SRenamed> renamed;
  size_t i = 0;
  for (CFormation* f : list.m_lstFormations) {
    if (i++ >= nFrom && seen.contains(f->m_nFormationID)) {
      renamed.push_back({f, f->m_nFormationID});
      f->m_nFormationID = NextFreeID(f->m_nFormationID, used);
      used.insert(f->m_nFormationID);
    }
    seen.insert(f->m_nFormationID);
  }
  return renamed;
}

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
  while (!entries.empty() && !entries.front()->IsAvailable(-1)) {
    delete entries.front();
    entries.pop_front();
  }
  const size_t nFirstAppended = entries.size();
  std::vector<CArmyFormation*> appended;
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
    appended.push_back(pCopy);
  }
  // An appended formation whose id the database holds already takes the next free one. The
  // appended formations' links follow the first of the army's formations of each id, the one a
  // lookup in the army's list found.
  (void)MakeIDsUnique(database.m_ArmyFormations, nFirstAppended);
  std::unordered_map<int32_t, int32_t> newIDs;
  auto source = army.m_lstFormations.begin();
  for (const CArmyFormation* f : appended) newIDs.try_emplace((*source++)->GetFormationID(), f->GetFormationID());
  std::erase_if(newIDs, [](const auto& ids) { return ids.first == ids.second; });
  const auto follow = [&newIDs](int32_t& nID) {
    if (const auto found = newIDs.find(nID); found != newIDs.end()) nID = found->second;
  };
  for (CArmyFormation* f : appended) {
    follow(f->m_nLinkedFromID);
    for (int32_t& nID : f->m_lstLinkedIDs.m_lstValues) follow(nID);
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

bool BATTLE_ReadFormationDatabase(CFormationSet& set) {
  const std::string strPath = BATTLE_FormationDatabasePath();
  CFileStream fs;
  if (strPath.empty() || !fs.Open(strPath.c_str(), "rb") || !set.Read(fs)) return false;
  const struct {
    CFormationList& list;
    const char* pszName;
  } lists[] = {{set.m_ArmyFormations, "army"},
               {set.m_DivFormations, "division"},
               {set.m_BattFormations, "battalion"},
               {set.m_ExtraArmyFormations, "second army"}};
  for (const auto& l : lists)
    for (const SRenamed& r : MakeIDsUnique(l.list, 0))
      LogMessage(LOG_WARNING,
                 "The formation database \"%s\" holds the id %d twice in its %s formations: the later "
                 "one is now %d.\n",
                 strPath.c_str(), r.nOldID, l.pszName, r.pFormation->m_nFormationID);
  return true;
}

bool BATTLE_WriteFormationDatabase(CFormationSet& set) {
  // A folder that cannot be made fails the write, which is logged.
  (void)plat::CreateDirectories(FILE_GetPlayerFolder().c_str());
  return WriteFormationSetThroughTemp(
      set, plat::ResolvePath(FILE_GetPlayerCopy(FILE_GetFileName(FORMATION_DATABASE_FILE_ID)).c_str()));
}
