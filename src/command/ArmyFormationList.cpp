/*
 * Holds army formation pointers and answers which formation an army should use. Base links tie
 * formations into plans: GetAIPlanID walks from a formation to its plan root, while the variant
 * picks go the other way and gather the formations linked to a given one. Picks that filter
 * collect candidates in a vector and pass them through PickAmong to PickRandom, which draws the
 * index. The id -2 stands for a random usable formation, so even a lookup may use up a random
 * number. GetFixedFormationID depends only on its arguments and the running game variant, and
 * ChooseForBattle asks it before any random pick.
 */
#include "command/ArmyFormationList.h"

#include <iterator>

#include "command/ArmyFormation.h"
#include "command/BattleConditionFormation.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"

namespace {
// A version-7 formation part with an empty name and list (38 bytes), then the version-11 slot
// part: the version, 12 slots of 41 bytes and the source id.
constexpr uint32_t kMinArmyFormationBytes = 38 + 4 + ARMY_FORMATION_SLOTS * 41 + 4;

// The cast is unchecked, so the list must hold nothing but CArmyFormation objects, although its
// base class stores CFormation pointers.
CArmyFormation* AsArmyFormation(CFormation* p) { return static_cast<CArmyFormation*>(p); }
}  // namespace

// The pointers held before are dropped without deleting their formations; a caller that owns them
// must free them first.
CArmyFormationList& CArmyFormationList::operator=(const CArmyFormationList& other) {
  if (this != &other) m_lstFormations = other.m_lstFormations;
  return *this;
}

bool CArmyFormationList::Write(CFileStream& fs) const { return WriteFormations(fs); }

bool CArmyFormationList::Read(CFileStream& fs) {
  LogMessage(LOG_TRACE, "Entering CArmyFormationList::Read\n");
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != FORMATION_LIST_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "Error in CArmyFormationList::Read - unknown version (%d)\n", version);
    return false;
  }
  // The smallest record comes to 38 + 4 + 12 * 41 + 4 = 538 bytes.
  return ReadFormations<CArmyFormation>(fs, kMinArmyFormationBytes, "CArmyFormationList");
}

// Walks the list from the front, so the cost grows with the index; the range check keeps the
// iterator from running past the end.
CArmyFormation* CArmyFormationList::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
  return AsArmyFormation(*std::next(m_lstFormations.begin(), nIndex));
}

CArmyFormation* CArmyFormationList::GetFirstFormation() const {
  return m_lstFormations.empty() ? nullptr : AsArmyFormation(m_lstFormations.front());
}

CArmyFormation* CArmyFormationList::GetLastFormation() const {
  return m_lstFormations.empty() ? nullptr : AsArmyFormation(m_lstFormations.back());
}

void CArmyFormationList::Add(CArmyFormation* pFormation) { m_lstFormations.push_back(pFormation); }

// All entries for the formation go before the delete, so this list keeps no pointer to freed
// memory. Another list that shares the formation still holds its pointer, so delete only when no
// other list uses it.
void CArmyFormationList::Remove(CArmyFormation* pFormation, bool bDelete) {
  if (!pFormation) return;
  m_lstFormations.remove(pFormation);
  if (bDelete) delete pFormation;
}

// Relies on the list already being in ascending unsigned order. An id of -1 compares as 4294967295
// and goes to the end, and a formation with an id already present lands before the existing one.
void CArmyFormationList::InsertSorted(CArmyFormation* pFormation) {
  if (!pFormation) return;
  const auto id = static_cast<uint32_t>(pFormation->m_nFormationID);
  auto it = m_lstFormations.begin();
  while (it != m_lstFormations.end() && static_cast<uint32_t>((*it)->m_nFormationID) < id) ++it;
  m_lstFormations.insert(it, pFormation);
}

bool CArmyFormationList::InsertAfterID(int32_t nID, CArmyFormation* pFormation) {
  for (auto it = m_lstFormations.begin(); it != m_lstFormations.end(); ++it) {
    if ((*it)->m_nFormationID == nID) {
      m_lstFormations.insert(std::next(it), pFormation);
      return true;
    }
  }
  return false;
}

// Each call with -2 makes a new pick, so two calls may return different formations; keep the
// pointer rather than asking again.
CArmyFormation* CArmyFormationList::FindByID(int32_t nID) const {
  if (nID == -2) return PickRandom(true, true);
  return AsArmyFormation(CFormationList::FindByID(nID));
}

int32_t CArmyFormationList::GetMaxID() const {
  int32_t best = 0;
  for (CFormation* p : m_lstFormations)
    if (p->m_nFormationID > best) best = p->m_nFormationID;
  return best;
}

int32_t CArmyFormationList::GetAIPlanID(const CArmyFormation* pFormation) const {
  if (!pFormation) return -1;
  // Each step reaches another formation; more steps than formations means a cycle. A formation
  // file (a peer's too) may hold either fault: the walk ends at the last formation reached.
  for (int steps = 0;; ++steps) {
    const int32_t id = pFormation->m_nFormationID;
    const int32_t link = pFormation->GetBaseLink();
    if (link == -1) return id;
    // With two formations linked to each other, A to B to A, the walk stands on A with steps 0, on
    // B with 1 and on A again with 2, which reaches the count of 2 and ends there.
    if (steps >= GetCount()) {
      LogMessage(LOG_WARNING,
                 "CArmyFormationList::GetAIPlanID - the base links of formation %d run in a "
                 "circle\n",
                 id);
      return id;
    }
    const CArmyFormation* pNext =
        link == -2 ? PickRandom(true, true) : AsArmyFormation(CFormationList::FindByID(link));
    if (!pNext) {
      LogMessage(LOG_WARNING,
                 "CArmyFormationList::GetAIPlanID - formation %d links to formation %d, which "
                 "the list does not hold\n",
                 id, link);
      return id;
    }
    pFormation = pNext;
  }
}

// An id that finds no formation is returned unchanged, so the result need not name a listed
// formation.
int32_t CArmyFormationList::GetAIPlanIDByID(int32_t nID) const {
  CArmyFormation* p = FindByID(nID);
  return p ? GetAIPlanID(p) : nID;
}

// A null formation has plan id -1 and so comes back as null.
CArmyFormation* CArmyFormationList::GetBaseFormation(CArmyFormation* pFormation) const {
  const int32_t plan = GetAIPlanID(pFormation);
  if (plan == -1) return pFormation;
  return AsArmyFormation(CFormationList::FindByID(plan));
}

void CArmyFormationList::NormalizeBaseLinks() {
  for (CFormation* p : m_lstFormations)
    if (p->m_bCustom == 0) p->m_nLinkedFromID = -1;
}

// The formation is tested directly rather than through IsBattleTypeFormationID, which would search
// the list again by id.
bool CArmyFormationList::IsReserved(const CArmyFormation* p) {
  return p->IsBattleTypeFormation(-1) || IsSpecialFormationID(p->m_nFormationID);
}

bool CArmyFormationList::IsUsable(const CArmyFormation* p) { return p->IsAvailable(-1); }

// Queues the formations on offer in list order and returns the one after nID. When nID is the last
// entry or not in the queue, the last entry is returned; null comes back only when nothing is on
// offer.
CArmyFormation* CArmyFormationList::GetNextUsable(int32_t nID, int nBattleType,
                                                  int nArmyIndex) const {
  const int32_t fixed = nBattleType == -1 ? -1 : GetFixedFormationID(nBattleType, nArmyIndex);
  std::vector<CArmyFormation*> q;
  for (CFormation* f : m_lstFormations) {
    CArmyFormation* p = AsArmyFormation(f);
    if (!IsUsable(p)) continue;
    // Reserved formations are left out once a battle type is given, except the one fixed for that
    // battle. For Pemra, type 75 and army index 1 the fixed id is 56, itself a special id, which
    // would be lost without this exception. With type -1 reserved ones stay in.
    if (nBattleType != -1 && p->m_nFormationID != fixed && IsReserved(p)) continue;
    q.push_back(p);
  }
  if (q.empty()) return nullptr;
  for (size_t i = 0; i + 1 < q.size(); ++i)
    if (q[i]->m_nFormationID == nID) return q[i + 1];
  return q.back();
}

// Builds the same queue as GetNextUsable but from the back, so the following entry is the previous
// formation in list order. An id that is first or missing gives the first formation on offer.
CArmyFormation* CArmyFormationList::GetPrevUsable(int32_t nID, int nBattleType,
                                                  int nArmyIndex) const {
  const int32_t fixed = nBattleType == -1 ? -1 : GetFixedFormationID(nBattleType, nArmyIndex);
  std::vector<CArmyFormation*> q;
  for (auto it = m_lstFormations.rbegin(); it != m_lstFormations.rend(); ++it) {
    CArmyFormation* p = AsArmyFormation(*it);
    if (!IsUsable(p)) continue;
    if (nBattleType != -1 && p->m_nFormationID != fixed && IsReserved(p)) continue;
    q.push_back(p);
  }
  if (q.empty()) return nullptr;
  for (size_t i = 0; i + 1 < q.size(); ++i)
    if (q[i]->m_nFormationID == nID) return q[i + 1];
  return q.back();
}

// The destination receives the same pointers, appended to what it holds, so it must not delete
// them while this list still uses them.
void CArmyFormationList::CopyUsableTo(CArmyFormationList& dest) const {
  for (CFormation* f : m_lstFormations) {
    CArmyFormation* p = AsArmyFormation(f);
    if (IsUsable(p) && !p->IsBattleTypeFormation(-1) && !p->IsSpecialFormation(-1)) dest.Add(p);
  }
}

void CArmyFormationList::CopyAllUsableTo(CArmyFormationList& dest) const {
  for (CFormation* f : m_lstFormations)
    if (IsUsable(AsArmyFormation(f))) dest.Add(AsArmyFormation(f));
}

// A mask of 0 matches every formation. The fallback looks at the whole destination, so pass an
// empty list if the last formation is to stand in when nothing matches.
void CArmyFormationList::CopyMatchingMaskTo(uint32_t dwMask, CArmyFormationList& dest) const {
  for (CFormation* f : m_lstFormations)
    if ((AsArmyFormation(f)->GetSituationBits() & dwMask) == dwMask) dest.Add(AsArmyFormation(f));
  if (dest.m_lstFormations.empty() && !m_lstFormations.empty()) dest.Add(GetLastFormation());
}

CArmyFormation* CArmyFormationList::PickRandom(bool bOnlyUsable, bool bSkipReserved) const {
  if (m_lstFormations.empty()) return nullptr;
  // A lone formation is returned whatever the two filters say, and so is the first one when the
  // filters leave nobody. Callers can therefore get an unusable or reserved formation; null means
  // the list is empty.
  if (m_lstFormations.size() == 1) return GetFirstFormation();
  std::vector<CArmyFormation*> candidates;
  for (CFormation* f : m_lstFormations) {
    CArmyFormation* p = AsArmyFormation(f);
    if (bSkipReserved && IsReserved(p)) continue;
    if (bOnlyUsable && !IsUsable(p)) continue;
    candidates.push_back(p);
  }
  if (candidates.empty()) return GetFirstFormation();
  // One number is drawn even for a single candidate, whereas the early returns above draw none.
  const int k = RandomInt(0, static_cast<int>(candidates.size()) - 1, 0, __FILE__, __LINE__);
  return candidates[static_cast<size_t>(k)];
}

CArmyFormation* CArmyFormationList::PickAmong(const std::vector<CArmyFormation*>& candidates,
                                              CArmyFormation* pFallback) {
  if (candidates.empty()) return pFallback;
  // The temporary list only borrows the pointers; its destructor leaves the formations alone.
  // Reserved candidates are skipped here, but a sole candidate, or the first of several that are
  // all reserved, is still returned.
  CArmyFormationList temp;
  for (CArmyFormation* p : candidates) temp.Add(p);
  return temp.PickRandom(false, true);
}

// One shared kind bit is enough, unlike CopyMatchingMaskTo, which wants the whole mask. Without a
// match the mask is ignored and any usable formation may be picked.
CArmyFormation* CArmyFormationList::PickRandomByMask(uint32_t dwMask) const {
  std::vector<CArmyFormation*> c;
  for (CFormation* f : m_lstFormations) {
    CArmyFormation* p = AsArmyFormation(f);
    if (IsUsable(p) && p->HasKindBits(dwMask) && !IsReserved(p)) c.push_back(p);
  }
  if (c.empty()) return PickRandom(true, true);
  return PickAmong(c, nullptr);
}

// Looks one link deep: only formations whose base link is this very id count, not variants of
// variants. Without a candidate the formation itself is returned.
CArmyFormation* CArmyFormationList::PickRandomVariant(CArmyFormation* pFormation) const {
  if (!pFormation) return nullptr;
  std::vector<CArmyFormation*> c;
  for (CFormation* f : m_lstFormations) {
    CArmyFormation* p = AsArmyFormation(f);
    if (p->GetBaseLink() == pFormation->m_nFormationID && p->GetVariantField() > 0) c.push_back(p);
  }
  return PickAmong(c, pFormation);
}

CArmyFormation* CArmyFormationList::PickRandomVariantByMask(CArmyFormation* pFormation,
                                                            uint32_t dwMask) const {
  if (!pFormation) return nullptr;
  std::vector<CArmyFormation*> c;
  for (CFormation* f : m_lstFormations) {
    CArmyFormation* p = AsArmyFormation(f);
    if (p->GetBaseLink() == pFormation->m_nFormationID && p->HasKindBits(dwMask)) c.push_back(p);
  }
  return PickAmong(c, pFormation);
}

CArmyFormation* CArmyFormationList::PickRandomVariantByStage(CArmyFormation* pFormation,
                                                             uint32_t dwMask, char cStage) const {
  if (!pFormation) return nullptr;
  std::vector<CArmyFormation*> c;
  for (CFormation* f : m_lstFormations) {
    CArmyFormation* p = AsArmyFormation(f);
    if (p->GetBaseLink() == pFormation->m_nFormationID && p->HasKindBits(dwMask) &&
        static_cast<char>(p->GetStage()) == cStage)
      c.push_back(p);
  }
  return PickAmong(c, pFormation);
}

// An unknown id gives null, and -2 first picks a random formation whose variants are then
// searched.
CArmyFormation* CArmyFormationList::PickRandomVariantOfID(int32_t nID, uint32_t dwMask) const {
  return PickRandomVariantByMask(FindByID(nID), dwMask);
}

// Conditions take precedence: the linked ids are read only when the formation has no condition
// entries at all, and then only the first id. If no entry matches, or no target is found, the
// formation itself is returned.
CArmyFormation* CArmyFormationList::PickByBattleConditions(
    CArmyFormation* pFormation, const CBattleConditionFormation& state) const {
  if (!pFormation) return nullptr;
  std::vector<CArmyFormation*> c;
  if (pFormation->m_lstConditions.GetCount() > 0) {
    for (CBattleConditionFormation* entry : pFormation->m_lstConditions.m_lstRecords) {
      if (!entry || !state.Matches(*entry)) continue;
      CArmyFormation* p = entry->m_nTargetFormationID == -2
                              ? PickRandom(true, true)
                              : AsArmyFormation(CFormationList::FindByID(entry->m_nTargetFormationID));
      // A formation that is the target of several matching entries is added once for each, which
      // raises its chance in the draw.
      if (p) c.push_back(p);
    }
  } else if (!pFormation->m_lstLinkedIDs.IsEmpty()) {
    CArmyFormation* p = FindByID(pFormation->m_lstLinkedIDs.GetFirst());
    if (p) return p;
  }
  return PickAmong(c, pFormation);
}

CArmyFormation* CArmyFormationList::FindFormationForStance(CArmyFormation* pFormation,
                                                           uint32_t dwBits) const {
  if (!pFormation) return nullptr;
  // A usable formation counts as its own plan; an unusable one is replaced by the root its base
  // links lead to.
  const int32_t plan = IsUsable(pFormation) ? pFormation->m_nFormationID : GetAIPlanID(pFormation);
  const int s = pFormation->GetStage();
  if (s > 4) return nullptr;
  const uint32_t k = pFormation->GetKindBits() & 0x63fff000u;
  const bool heavy = (dwBits & 0x63800000u) != 0;
  // Decides whether a candidate's stage g suits the current stage s. With a heavy bit, stages 0 to
  // 2 want stage 1, and 3 or 4 accept 0 or 1. Otherwise the stage moves on only if the formation
  // already has exactly the requested bits: at stage 2 with kind bits 0x1000, a request for 0x1000
  // wants stage 3, while 0x2000 wants another stage 2.
  auto fits = [&](int g) {
    if (heavy) return s <= 2 ? g == 1 : (g == 0 || g == 1);
    switch (s) {
      case 0:
      case 1:
        return g == 2;
      case 2:
        return g == (k == dwBits ? 3 : 2);
      case 3:
        return k == dwBits ? g >= 4 : g == 3;
      default:
        return g == 4;
    }
  };
  for (CFormation* f : m_lstFormations) {
    CArmyFormation* g = AsArmyFormation(f);
    if (!g->HasKindBits(dwBits) || !fits(g->GetStage())) continue;
    // Tested last because it walks the base links, and a link of -2 on the way makes a random
    // pick.
    if (GetAIPlanID(g) == plan) return g;
  }
  return nullptr;
}

namespace {
// For army index 1 the first branches fill ids 24 to 42 without gaps: type 12 gives 24, types 1 to
// 11 give 25 to 35, 13 to 15 give 36 to 38, 33 gives 39, and 24 to 26 give 40 to 42. Types 34 to
// 54 give 73 to 93. Callers filter the types first; for Ozul, those without a branch, such as 75,
// end at 13.
int32_t FixedArmyFormationBrask(int t, int nArmyIndex, bool bOzul) {
  if (nArmyIndex != 1) {
    if (t == 1) return 46;
    if (t == 5) return 47;
    if (!bOzul && t == 10) return 185;
    if (!bOzul && t == 45) return 184;
    return 40;
  }
  if (t >= 1 && t <= 11) return 24 + t;
  if (t == 12) return 24;
  if (t >= 13 && t <= 15) return 23 + t;
  if (t == 24) return 40;
  if (t == 25) return 41;
  if (t == 26) return 42;
  if (t == 33) return 39;
  if (t >= 34 && t <= 54) return t + 39;
  return bOzul ? 13 : -1;
}
}  // namespace

int32_t CArmyFormationList::GetFixedFormationID(int t, int nArmyIndex) {
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra:
    case EGameVariant::Ozul: {
      if (!((t >= 1 && t <= 28) || t == 75 || t == 91)) return -1;
      if (GAME_GetVariant() == EGameVariant::Ozul) return FixedArmyFormationBrask(t, nArmyIndex, true);
      if (nArmyIndex != 1) return 1;
      switch (t) {
        case 1: return 13;
        case 2: return 2;
        case 3: return 17;
        case 4: return 57;
        case 5: return 3;
        case 6: return 14;
        case 7: return 15;
        case 9: return 26;
        case 75: return 56;
        case 91: return 54;
        // Types 10 to 28 map to ids 35 to 53; the only other type that gets here is 8, which gives
        // 31.
        default: return (t >= 10 && t <= 28) ? t + 25 : 31;
      }
    }
    case EGameVariant::Brask:
      if (!((t >= 1 && t <= 15) || t == 24 || t == 25 || t == 26 || (t >= 33 && t <= 54)))
        return -1;
      return FixedArmyFormationBrask(t, nArmyIndex, false);
    case EGameVariant::Ulvo: {
      if (!((t >= 1 && t <= 8) || t == 20 || t == 21 || t == 28)) return -1;
      if (nArmyIndex == 1) {
        static const int32_t kFirst[] = {13, 2, 17, 3, 14, 15, 31, 26};
        // The range test above has already refused types below 1, so the index stays within 0 to
        // 7.
        if (t <= 8) return kFirst[t - 1];
        return t == 20 ? 16 : t == 21 ? 27 : 32;
      }
      return t == 5 ? 34 : t == 20 ? 16 : t == 21 ? 28 : t == 28 ? 33 : 1;
    }
    case EGameVariant::Irda: {
      static const int32_t kTypes[][2] = {{1, 38},  {2, 40},  {10, 45}, {17, 47},
                                          {18, 48}, {22, 46}, {23, 39}, {25, 41},
                                          {33, 44}, {36, 49}, {42, 42}, {43, 43}};
      // The table also decides which types are known: an army index other than 1 gets 7 only for a
      // listed type, and an unlisted type gives -1 for either army.
      for (const auto& row : kTypes)
        if (row[0] == t) return nArmyIndex == 1 ? row[1] : 7;
      return -1;
    }
  }
  return -1;
}

CArmyFormation* CArmyFormationList::ChooseForBattle(int nBattleType, uint32_t dwMask,
                                                    int nArmyIndex) const {
  const int32_t id = GetFixedFormationID(nBattleType, nArmyIndex);
  // A fixed id missing from the list gives null; there is no fallback to a random pick.
  if (id != -1) return FindByID(id);
  return dwMask == 0 ? PickRandom(true, true) : PickRandomByMask(dwMask);
}

// Passing -2 tests a randomly picked formation, so the answer can differ from call to call.
bool CArmyFormationList::IsBattleTypeFormationID(int32_t nID) const {
  CArmyFormation* p = FindByID(nID);
  return p && p->IsBattleTypeFormation(-1);
}

bool CArmyFormationList::IsSpecialFormationID(int32_t nID) {
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra:
    case EGameVariant::Ozul:
      return nID == 6 || nID == 9 || nID == 16 || nID == 27 || nID == 28 ||
             (nID >= 32 && nID <= 34) || (nID >= 54 && nID <= 56);
    case EGameVariant::Ulvo:
      return nID == 6 || nID == 9 || nID == 16 || nID == 27 || nID == 28 ||
             (nID >= 32 && nID <= 34);
    case EGameVariant::Brask:
      return nID >= 40 && nID <= 42;
    case EGameVariant::Irda:
      return nID == 43 || nID == 133 || nID == 134;
  }
  return false;
}
