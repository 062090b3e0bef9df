/*
 * Numbers profiles by their place in the list, starting at 1, and writes the whole list to a
 * stream.
 */
#include "shell/GameProfileList.h"

#include "foundation/io/FileStream.h"

bool CGameProfileList::Add(const char* pszName) {
  if (GetCount() >= kMaxProfiles) return false;
  CGameProfile profile;
  profile.m_nId = GetCount() + 1;
  profile.m_strName.AssignText(pszName);
  m_lstProfiles.push_back(profile);
  return true;
}

bool CGameProfileList::Write(CFileStream& fs) {
  bool ok = fs.WriteInt(1);
  // The write stands before && so that it still runs after an earlier one failed.
  ok = fs.WriteInt(GetCount()) && ok;
  ok = fs.WriteInt(m_nNextId) && ok;
  for (CGameProfile& profile : m_lstProfiles) {
    ok = fs.WriteInt(profile.m_nId) && ok;
    ok = profile.m_strName.Write(fs) && ok;
  }
  return ok;
}

int32_t GAME_GetCurrentProfileId() { return 1; }
