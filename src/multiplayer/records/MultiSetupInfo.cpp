/*
 * Empties and copies the set-up that is carried from screen to screen. The player lists only
 * borrow their records, so each path here clears them without deletion, and a copy ends up
 * pointing at the same records as its source.
 */
#include "multiplayer/records/MultiSetupInfo.h"

#include <cstring>

#include "foundation/strings/MyWideString.h"
#include "multiplayer/records/MultiPlayerInfo.h"

CMultiSetupInfo::CMultiSetupInfo() { Reset(); }

CMultiSetupInfo::~CMultiSetupInfo() {
  plat::Lock lock(m_Lock);
  // Must happen before the members are destroyed, because the list's own destructor deletes
  // whatever it still holds.
  m_listComputerPlayers.Clear(false);
  m_listHumanPlayers.Clear(false);
  m_listClosedSlots.RemoveAll();
}

void CMultiSetupInfo::Reset() {
  std::memset(m_szSessionName, 0, sizeof m_szSessionName);
  std::memset(m_szPlayerName, 0, sizeof m_szPlayerName);
  std::memset(m_szPort, 0, sizeof m_szPort);
  m_bIsHost = false;
  m_bInSession = false;
  m_pHostAddress = nullptr;
  plat::Lock lock(m_Lock);
  m_listComputerPlayers.Clear(false);
  m_listHumanPlayers.Clear(false);
  m_listClosedSlots.RemoveAll();
}

namespace {
void CopyPlayers(CMultiPlayerInfoList& to, const CMultiPlayerInfoList& from) {
  to.Clear(false);
  for (CMultiPlayerInfo* p : from.m_lstRecords) {
    // Raised only for the insertion; the copied list keeps no lasting count on the record.
    ++p->m_nRefCount;
    to.InsertBySlot(p);
    --p->m_nRefCount;
  }
}
}  // namespace

void CMultiSetupInfo::CopyFrom(const CMultiSetupInfo& o) {
  // Copying onto itself would clear each list before its records were read.
  if (&o == this) return;
  m_GameInfo.CopyFrom(o.m_GameInfo);
  WideStrNCopy(m_szSessionName, o.m_szSessionName, 51);
  WideStrNCopy(m_szPlayerName, o.m_szPlayerName, 10);
  WideStrNCopy(m_szPort, o.m_szPort, 9);
  m_bIsHost = o.m_bIsHost;
  m_bInSession = o.m_bInSession;
  m_pHostAddress = o.m_pHostAddress;
  plat::Lock lock(m_Lock);
  CopyPlayers(m_listComputerPlayers, o.m_listComputerPlayers);
  CopyPlayers(m_listHumanPlayers, o.m_listHumanPlayers);
  m_listClosedSlots.RemoveAll();
  m_listClosedSlots.Append(o.m_listClosedSlots);
}
