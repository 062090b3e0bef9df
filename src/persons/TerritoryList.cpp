/*
 * Keeps an ordered list of territory pointers and answers searches over it by id, nation, kind,
 * relation and distance. Saving, loading and the digest share one templated walk, so the stored
 * order cannot differ between them. A list stored as ids comes back in two steps: Read fills the
 * waiting ids, and LinkIds later turns them into pointers once the territories exist. The searches
 * walk from front to back, skip null entries and add to an output list that the caller supplies
 * and that gains no duplicates.
 */
#include "persons/TerritoryList.h"

#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/RecordIO.h"
#include "persons/Territory.h"
#include "shell/GameFlags.h"

namespace {

// The shortest territory record (of its oldest version).
constexpr uint32_t kMinTerritoryRecordBytes = 12;

// The kind and relation filter of the searches.
bool TerritoryMatches(const CTerritory& t, uint32_t dwKindMask, const CNation* pNation, int nMask) {
  // A mask of 0 shares no bit with any territory, so it matches nothing rather than everything.
  if (!(t.m_dwKindFlags & dwKindMask)) return false;
  if (!pNation) return true;
  const CCastle* pCastle = t.GetCastle();
  return !pCastle || pCastle->TestRelation(pNation, nMask, nullptr, nullptr);
}

}  // namespace

void CTerritoryList::Clear(bool bDelete) {
  // The destructor does not delete territories, so an owning list has to be cleared with bDelete
  // set; a referring list must pass false, or it would delete territories that the owner still
  // holds.
  if (bDelete)
    for (CTerritory*& p : m_lstTerritories) {
      delete p;
      p = nullptr;
    }
  m_lstTerritories.clear();
  m_listLinkIDs.RemoveAll();
}

CTerritory* CTerritoryList::FindById(int32_t nID) const {
  for (CTerritory* p : m_lstTerritories)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

int32_t CTerritoryList::GetMaxID() const {
  int32_t nMax = -1;
  // The flag lets the first territory set the maximum whatever its id: a list holding only id -5
  // yields -5, not the starting -1.
  bool bAny = false;
  for (const CTerritory* p : m_lstTerritories)
    if (p && (!bAny || p->m_nID > nMax)) {
      nMax = p->m_nID;
      bAny = true;
    }
  return nMax;
}

void CTerritoryList::AddUnique(CTerritory* pTerritory) {
  if (!pTerritory) return;
  if (std::find(m_lstTerritories.begin(), m_lstTerritories.end(), pTerritory) !=
      m_lstTerritories.end())
    return;
  m_lstTerritories.push_back(pTerritory);
}

void CTerritoryList::AppendAll(const CTerritoryList& other) {
  for (CTerritory* p : other.m_lstTerritories) m_lstTerritories.push_back(p);
}

template <class Io>
void CTerritoryList::Transfer(Io& io, bool bIdsOnly) {
  // Full records are created here and belong to the list, while ids only wait in m_listLinkIDs and
  // leave the pointer list as it was.
  if (bIdsOnly)
    TransferLinkIDs(io, m_lstTerritories, m_listLinkIDs);
  else
    TransferOwnedRecords(
        io, m_lstTerritories, kMinTerritoryRecordBytes, [] { return new CTerritory; },
        SRecordKeyByID{}, "territory");
}

bool CTerritoryList::Write(CFileStream& fs, bool bIdsOnly) {
  fs.WriteInt(RECORD_LIST_VERSION);
  CRecordWriter io(fs);
  Transfer(io, bIdsOnly);
  return true;
}

bool CTerritoryList::Read(CFileStream& fs, bool bIdsOnly) {
  if (!ReadListVersion(fs, "CTerritoryList")) return false;
  CRecordReader io(fs);
  Transfer(io, bIdsOnly);
  return io.Ok() || LogListFailure("CTerritoryList", io.Failed());
}

void CTerritoryList::LinkIds(const CTerritoryIDMap& map) {
  LinkIDs(m_listLinkIDs, map, m_lstTerritories, "territory", false);
}

CTerritory* CTerritoryList::GetRandomTerritory() const {
  const int nCount = GetCount();
  // Drawn before the empty check so that an empty list uses up a draw too; moving the return above
  // it would shift the later numbers of the stream.
  const int r = RandomInt(0, nCount, 0, __FILE__, __LINE__);
  if (nCount == 0) return nullptr;
  // The draw reaches the count, and r of 0 stands for the first element.
  const int nPosition = std::clamp(r, 1, nCount);
  auto it = m_lstTerritories.begin();
  // With three territories, draws of 0 and 1 both advance by 0 to the first, 2 gives the second
  // and 3 the third.
  std::advance(it, nPosition - 1);
  return *it;
}

void CTerritoryList::CollectByNation(int32_t nNationID, CTerritoryList& out) const {
  for (CTerritory* p : m_lstTerritories)
    if (p && p->m_nNationID == nNationID) out.AddUnique(p);
}

void CTerritoryList::SetOwnerNationById(int32_t nTerritoryID, int32_t nNationID) {
  // The walk goes on after a match, so entries sharing the id all change owner, whereas FindById
  // stops at the first.
  for (CTerritory* p : m_lstTerritories)
    if (p && p->m_nID == nTerritoryID) p->SetOwnerNation(nNationID);
}

void CTerritoryList::CopyAvailableTo(CTerritoryList& out, uint32_t dwKindMask, const CNation* pNation,
                                   int nMask) const {
  for (CTerritory* p : m_lstTerritories)
    if (p && TerritoryMatches(*p, dwKindMask, pNation, nMask)) out.AddUnique(p);
}

void CTerritoryList::CollectInRange(const CPoint2i& pt, CTerritoryList& out, int nRange, uint32_t dwKindMask,
                                    const CNation* pNation, int nMask) const {
  for (CTerritory* p : m_lstTerritories)
    if (p && GetPointDistance(p->m_ptLocation, pt) <= nRange && TerritoryMatches(*p, dwKindMask, pNation, nMask))
      out.AddUnique(p);
}

CTerritory* CTerritoryList::FindNearestTerritory(const CPoint2i& pt, uint32_t dwKindMask, int nMaxDistance,
                                                 const CNation* pNation, int nMask) const {
  CTerritory* pBest = nullptr;
  // Starting from the limit makes one strict comparison serve both rules. With a limit of 500 and
  // matching territories at 500, 300 and 300, the first is refused, the second taken and the third
  // does not replace it. CollectInRange, by contrast, accepts a distance equal to its range.
  int nBest = nMaxDistance;
  for (CTerritory* p : m_lstTerritories) {
    if (!p) continue;
    const int nDistance = GetPointDistance(p->m_ptLocation, pt);
    if (nDistance < nBest && TerritoryMatches(*p, dwKindMask, pNation, nMask)) {
      pBest = p;
      nBest = nDistance;
    }
  }
  return pBest;
}

void CTerritoryList::CollectHostileNeighbours(const CNation* pNation, CTerritoryList& out) const {
  if (!pNation) return;
  // Without campaign data the player's id becomes -1, which on the second map leaves a nation with
  // another id no neighbours to collect.
  const int32_t nPlayer = pNation->m_pCampaignData ? pNation->m_pCampaignData->m_nPlayerNationID : -1;
  const bool bSecondMap = GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap;
  for (const CTerritory* t : m_lstTerritories) {
    if (!t) continue;
    for (CTerritory* n : t->m_listNeighbours.m_lstTerritories) {
      if (!n) continue;
      if (bSecondMap && pNation->m_nID != nPlayer) {
        // The test against -1 keeps unowned neighbours, whose nation id is also -1, from passing
        // as the player's when no player is known.
        if (nPlayer != -1 && n->m_nNationID == nPlayer) out.AddUnique(n);
        continue;
      }
      // The owner is looked up only for a real nation id; an unowned neighbour gets null and is
      // passed over.
      const CNation* pOwner = n->m_nNationID != -1 ? n->GetOwnerNation() : nullptr;
      if (pOwner && pNation->IsFriendOfEnemy(pOwner)) out.AddUnique(n);
    }
  }
}


void CTerritoryList::Describe(CRecordDigest& io, bool bIdsOnly) { Transfer(io, bIdsOnly); }
