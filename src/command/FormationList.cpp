/*
 * Finds, steps through, picks from and writes an ordered list of formation pointers. List order
 * matters: stepping to the next or previous id follows it and wraps round at the ends, and of two
 * formations with the same id the first is found. An empty list yields null or -1 from the
 * lookups.
 */
#include "command/FormationList.h"

#include <algorithm>
#include <iterator>

#include "command/Formation.h"
#include "foundation/containers/OwnedObjectList.h"
#include "foundation/math/RandStream.h"

void CFormationList::Clear(bool bDeleteFormations) {
  ClearOwnedObjectList(m_lstFormations, bDeleteFormations);
}

CFormation* CFormationList::FindByID(int32_t nID) const {
  for (CFormation* p : m_lstFormations)
    if (p && p->m_nFormationID == nID) return p;
  return nullptr;
}

CFormation* CFormationList::GetRandom() const {
  if (m_lstFormations.empty()) return nullptr;
  int k = RandomInt(0, GetCount() - 1, 0, __FILE__, __LINE__);
  auto it = m_lstFormations.begin();
  std::advance(it, k);
  return *it;
}

CFormation* CFormationList::GetRandomForOrderType(uint32_t dwType) const {
  if (m_lstFormations.empty()) return nullptr;
  // This list only borrows the pointers so that GetRandom can be reused on the matches. When
  // nothing matches, no random number is drawn.
  CFormationList matching;
  for (CFormation* p : m_lstFormations)
    if (p && p->HasOrderType(dwType)) matching.m_lstFormations.push_back(p);
  CFormation* pick = matching.m_lstFormations.empty() ? GetFirst() : matching.GetRandom();
  // Passing false keeps the formations alive, since they still belong to this list.
  matching.Clear(false);
  return pick;
}

int32_t CFormationList::GetNextID(int32_t nID) const {
  if (m_lstFormations.empty()) return -1;
  auto it = std::find_if(m_lstFormations.begin(), m_lstFormations.end(),
                         [&](const CFormation* p) { return p->m_nFormationID == nID; });
  // With ids 4, 7, 9 the id after 7 is 9, and both 9 and the unlisted 5 lead to 4. The end test
  // must come first, as std::next may not be applied to end().
  if (it == m_lstFormations.end() || std::next(it) == m_lstFormations.end())
    return m_lstFormations.front()->m_nFormationID;
  return (*std::next(it))->m_nFormationID;
}

int32_t CFormationList::GetPrevID(int32_t nID) const {
  if (m_lstFormations.empty()) return -1;
  auto it = std::find_if(m_lstFormations.begin(), m_lstFormations.end(),
                         [&](const CFormation* p) { return p->m_nFormationID == nID; });
  // With ids 4, 7, 9 the id before 7 is 4, and both 4 and the unlisted 5 lead to 9.
  if (it == m_lstFormations.end() || it == m_lstFormations.begin())
    return m_lstFormations.back()->m_nFormationID;
  return (*std::prev(it))->m_nFormationID;
}

int32_t CFormationList::GetDefaultID() const {
  if (FindByID(8)) return 8;
  return m_lstFormations.empty() ? -1 : m_lstFormations.front()->m_nFormationID;
}

bool CFormationList::WriteFormations(CFileStream& fs) const {
  fs.WriteInt(FORMATION_LIST_RECORD_VERSION);
  fs.WriteInt(GetCount());
  // Write is virtual, so a derived formation's override is the one called.
  for (CFormation* p : m_lstFormations) p->Write(fs);
  return true;
}
