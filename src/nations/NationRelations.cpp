// A nation's stance towards the others: friendship, treaty and war tests, the relationship level.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"

namespace {
// Answers how one nation stands to another from its friendship map, its treaty sets and its war
// set. The simple tests feed the combined ones, and GetRelationship ranks them into one level that
// GetRelationshipFlag turns into a bit for masks. Friendship changes are written to both nations,
// whereas the treaty and war tests read the set of the nation that is asked, so the answer can
// depend on which side is asked. The file also holds the castle-wide person collection and the
// readers of stored strength figures.
constexpr int kFriendshipNoEntry = 50;
constexpr int kFriendlyFrom = 71;
}  // namespace

CDate CNation::GetCampaignDate() const { return m_pCampaignData ? m_pCampaignData->m_date : CDate(); }

int CNation::GetFriendshipByID(int32_t nID) const {
  if (nID == m_nID) return 100;
  uint32_t nValue = 0;
  if (!m_mapFriendship.Find(static_cast<uint32_t>(nID), nValue)) return kFriendshipNoEntry;
  // Stored values are unsigned, so a negative number forced into the map would read as 100.
  return static_cast<int>(std::min<uint32_t>(nValue, 100));
}

int CNation::GetFriendship(const CNation* pOther) const {
  if (pOther == this) return 100;
  return pOther ? GetFriendshipByID(pOther->m_nID) : kFriendshipNoEntry;
}

void CNation::AdjustFriendship(CNation* pOther, int nDelta, uint32_t dwCause) {
  if (!pOther || pOther == this) return;
  // A pair without entry starts where every reader already places it, so that a first small
  // change does not swing the pair towards war.
  const int nCurrent = GetFriendshipByID(pOther->m_nID);
  // The sum is formed in 64 bits so that an extreme delta cannot overflow before the clamp: 95 +
  // 20 ends at 100. The history record further down still gets the full 20.
  const int nNew = static_cast<int>(std::clamp<int64_t>(int64_t{nCurrent} + nDelta, 0, 100));
  m_mapFriendship.SetAt(static_cast<uint32_t>(pOther->m_nID), static_cast<uint32_t>(nNew));
  // The other side takes this nation's result, whatever its own entry held before, which keeps the
  // pair equal.
  pOther->m_mapFriendship.SetAt(static_cast<uint32_t>(m_nID), static_cast<uint32_t>(nNew));
  const CDate date = GetCampaignDate();
  m_history.m_listCauseEffects.AddRecord(static_cast<int32_t>(dwCause), pOther->m_nID, m_nID,
                                         nDelta, date, date);
}

void CNation::InitFriendships() {
  if (!m_pCampaignData) return;
  for (CNation* p : m_pCampaignData->m_nationList.m_lstNations) {
    if (!p || p == this || p->IsSpecialNation()) continue;
    // Existing values on both sides are overwritten, so a call in mid-game would wipe what
    // AdjustFriendship has built up.
    m_mapFriendship.SetAt(static_cast<uint32_t>(p->m_nID), kFriendshipNoEntry);
    p->m_mapFriendship.SetAt(static_cast<uint32_t>(m_nID), kFriendshipNoEntry);
  }
}

void CNation::AdjustFriendshipOfNationsTowards(const CNationList& list, int nDelta,
                                               uint32_t dwCause) {
  // The call is made on the listed nation, so the record lands in its history and not in this
  // one's. This nation itself may be in the list: AdjustFriendship ignores it.
  for (CNation* p : list.m_lstNations)
    if (p && !p->IsSpecialNation()) p->AdjustFriendship(this, nDelta, dwCause);
}

bool CNation::HasMilitaryTreatyWith(const CNation* pOther) const {
  return pOther && pOther != this && m_setMilitaryTreaties.Contains(pOther->m_nID);
}
bool CNation::HasTradeTreatyWith(const CNation* pOther) const {
  return pOther && pOther != this && m_setTradeTreaties.Contains(pOther->m_nID);
}
bool CNation::HasPoliticalTreatyWith(const CNation* pOther) const {
  return pOther && pOther != this && m_setPoliticalTreaties.Contains(pOther->m_nID);
}
bool CNation::IsMilitaryAlly(const CNation* pOther) const { return HasMilitaryTreatyWith(pOther); }

bool CNation::IsAtWarWith(const CNation* pOther) const {
  return pOther && pOther != this && m_setAtWar.Contains(pOther->m_nID);
}
bool CNation::IsAtWarWithID(int32_t nID) const { return nID != m_nID && m_setAtWar.Contains(nID); }

bool CNation::IsFriendlyWithID(int32_t nID) const {
  if (nID == m_nID) return false;
  // A military or political treaty makes the pair friendly before friendship or war is looked at.
  // A trade treaty alone does not; then it takes 71 or more and no war.
  if (m_setMilitaryTreaties.Contains(nID) || m_setPoliticalTreaties.Contains(nID)) return true;
  return GetFriendshipByID(nID) >= kFriendlyFrom && !IsAtWarWithID(nID);
}
bool CNation::IsFriendlyWith(const CNation* pOther) const {
  return pOther && IsFriendlyWithID(pOther->m_nID);
}

bool CNation::IsFriendOfEnemy(const CNation* pOther) const {
  if (!pOther || IsFriendlyWithID(pOther->m_nID)) return false;
  // Goes through this nation's enemies but asks for the other's view of them. One friendly tie is
  // enough.
  for (int32_t nEnemy : m_setAtWar.m_setValues)
    if (pOther->IsFriendlyWithID(nEnemy)) return true;
  return false;
}

bool CNation::IsNeutralTowards(const CNation* pOther) const {
  // True in the same cases in which GetRelationship returns 2, so a change to the levels has to be
  // made in both places.
  return pOther && pOther != this && !IsFriendlyWith(pOther) && !IsFriendOfEnemy(pOther) &&
         !IsAtWarWith(pOther) && !HasMilitaryTreatyWith(pOther);
}

int CNation::GetRelationship(const CNation* pOther) const {
  if (!pOther) return 6;
  if (pOther == this) return 5;
  // The order ranks overlapping answers. War outweighs a treaty still in the set, and the military
  // treaty must come before the friendly test, which would accept it as well and return 3.
  if (IsAtWarWith(pOther)) return 0;
  if (HasMilitaryTreatyWith(pOther)) return 4;
  if (IsFriendlyWith(pOther)) return 3;
  if (IsFriendOfEnemy(pOther)) return 1;
  return 2;
}

int CNation::GetRelationshipFlagOfLevel(int nLevel) {
  // Levels 0 to 6 become 1 to 64. A level out of range shares 64 with level 6, the one for a null
  // nation.
  return nLevel >= 0 && nLevel <= 6 ? 1 << nLevel : 64;
}

int CNation::GetRelationshipFlag(const CNation* pOther) const {
  return GetRelationshipFlagOfLevel(GetRelationship(pOther));
}

bool CNation::HasRecentMilitaryTreaty(const CNation* pOther, int nYears) const {
  if (!pOther) return false;
  auto it = m_mapMilitaryTreatyDates.find(pOther->m_nID);
  if (it == m_mapMilitaryTreatyDates.end()) return false;
  // The limit is inclusive: for two years, 24 months still count as recent and 25 do not. The date
  // map is read here, not the set of current treaties.
  return int64_t{GetCampaignDate().GetMonthsSince(it->second)} <= int64_t{nYears} * 12;
}

void CNation::CollectPersons(CPersonList& listOut, int bAvailableOnly, int bKeepWithoutPost,
                             int nMinimumLevel, int bKeepPlainGeneric, bool bCapitalOnly,
                             int bAdultsOnly) const {
  // The castle's own person filter, with the notable generic characters kept.
  for (CCastle* pCastle : m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    if (bCapitalOnly && pCastle->m_nID != m_nCapitalID) continue;
    // Persons are added to what the list already holds, castle by castle.
    pCastle->CollectPersons(listOut, bAvailableOnly != 0, bKeepWithoutPost != 0, nMinimumLevel,
                            bKeepPlainGeneric != 0, bAdultsOnly != 0, true, false);
  }
}

// These readers return figures stored in m_intelligence and compute nothing, so they are as fresh
// as its last update.
int32_t CNation::GetMilitaryStrength() const { return m_intelligence.m_aanFigures[0][5]; }
int32_t CNation::GetAlliesMilitaryStrength() const { return m_intelligence.m_aanFigures[0][4]; }
int32_t CNation::GetStrength() const { return m_intelligence.m_aanFigures[4][5]; }
