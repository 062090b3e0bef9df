// Which world army holds or follows a person, whether he is free for a post or a marriage, and
// the small campaign actions that act on one person.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// The lists a person's armies are searched in, in order: his castle's, then (at a capital) his
// nation's; without a castle the campaign's.
template <class Match>
CWorldArmy* SearchArmies(const CPerson& person, Match match) {
  const CCampaignData* pCampaign = person.m_pCampaignData;
  if (!pCampaign) return nullptr;
  const auto search = [&](const CWorldArmyList& list) -> CWorldArmy* {
    // Null entries are skipped and the first match in list order wins.
    for (CWorldArmy* p : list.m_lstArmies)
      if (p && match(*p)) return p;
    return nullptr;
  };
  const CCastle* pCastle = person.GetBaseCastle();
  if (!pCastle) return search(pCampaign->m_worldArmyList);
  if (CWorldArmy* p = search(pCastle->m_listArmies)) return p;
  // At a castle that is not a capital, the nation's armies are not searched, so a match there goes
  // unfound.
  if (pCastle->IsCapital() && pCastle->m_pNation) return search(pCastle->m_pNation->m_listWorldArmies);
  return nullptr;
}

// The ruler, his spouse and his family other than his children.
bool IsInRulersFamily(const CPerson& person, const CNation* pNation) {
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  if (!pRuler) return false;
  if (&person == pRuler) return true;
  // This test must stand before the family list is consulted, or a child held in that list would
  // be accepted.
  if (person.IsChildOf(pRuler->m_nID)) return false;
  // Demanding an id above 0 keeps the unmarried mark -1 from matching anyone.
  if (pRuler->m_nSpouseID > 0 && person.m_nID == pRuler->m_nSpouseID) return true;
  CPersonList family;
  pNation->GetRulersFamily(family);
  return family.Contains(&person);
}

// The campaign's word of the general events (the map's events keep it first).
constexpr uint32_t kEventWordGeneral = 0;
// A ruler's own marks among the general events: his conversion (0x1), his adopted name (0x80),
// 0x400, 0x800 and the sect war his faith started (0x40000). His successor starts without them.
constexpr uint32_t kRulerGeneralEventBits = 0x1u | 0x80u | 0x400u | 0x800u | 0x40000u;
constexpr uint32_t kEventWordQuestions = 4;
constexpr uint32_t kRulerQuestionBits = 0x1u | 0x4u;

}  // namespace

CWorldArmy* CPerson::FindWorldArmy() const {
  return SearchArmies(*this, [this](const CWorldArmy& a) { return a.m_listPersons.Contains(this); });
}

// Matches by the stored commander id, whereas the search above asks whether the army's person list
// contains him.
CWorldArmy* CPerson::FindCommandedWorldArmy() const {
  return SearchArmies(*this, [this](const CWorldArmy& a) { return a.m_nCommanderID == m_nID; });
}

bool CPerson::IsWorldArmyCommander() {
  // Without a campaign he counts as a commander and loses his superior id; this write is why the
  // query is not const.
  if (!m_pCampaignData) {
    m_nSuperiorID = -1;
    return true;
  }
  return FindCommandedWorldArmy() != nullptr;
}

bool CPerson::IsAvailableForAssignment() const {
  if (!IsLivingAdult() || m_nBusyTurns != 0) return false;
  if (m_dwJobFlag == PERSON_JOB_FREE || m_dwJobFlag == PERSON_JOB_NINJA || m_dwJobFlag == PERSON_JOB_RULER)
    return false;
  // This looks through the campaign's whole army list, not just the lists of his castle and
  // nation. Without a campaign there is no army to hold him.
  return !m_pCampaignData || !m_pCampaignData->m_worldArmyList.FindByPersonID(m_nID);
}

int CPerson::GetAvailabilityFlags(int32_t nYear) const {
  // Someone of 15 or more with busy turns left is reported as if in an army. A count of -1 does
  // not qualify, though it still sets 0x4 below.
  const bool bBusyAdult = m_nBusyTurns > 0 && GetAge(nYear) >= 15;
  const bool bInArmy =
      (m_pCampaignData && m_pCampaignData->m_worldArmyList.FindByPersonID(m_nID)) || bBusyAdult;
  int n = 0;
  if (!IsLivingAdult() || m_nBusyTurns != 0) n |= 0x4;
  if (m_dwJobFlag == PERSON_JOB_NINJA) n |= 0x2;
  if (IsChild(true)) n |= 0x8;
  if (bInArmy) n |= 0x10;
  // 0x1 means that nothing stands in the way and is never mixed with other bits. A living man of
  // 30, no ninja, with 3 busy turns gets at least 0x4 | 0x10 = 0x14.
  return n ? n : 0x1;
}

// Collects every obstacle as a bit instead of stopping at the first; without a partner, only this
// person's own are tested.
int CPerson::GetMarriageObstacles(const CPerson* pOther) const {
  const int32_t nYear = GetCurrentYear();
  int n = 0;
  // Both partners write into the same mask, so the result does not tell whose obstacle it is. Ages
  // 15 and 50 themselves are still allowed.
  const auto own = [&](const CPerson& p) {
    const int nAge = p.GetAge(nYear);
    if (p.m_nSpouseID != -1) n |= 0x10;
    if (nAge < 15) n |= 0x20;
    if (nAge > 50) n |= 0x80;
    if (!p.IsLivingAdult() || p.m_nBusyTurns != 0) n |= 0x100;
  };
  own(*this);
  if (pOther) {
    own(*pOther);
    const CNation* pMine = GetNation();
    const CNation* pTheirs = pOther->GetNation();
    const bool bInF1 = IsInRulersFamily(*this, pMine);
    const bool bOtherInF2 = IsInRulersFamily(*pOther, pTheirs);
    // Belonging to two ruling families is no obstacle in itself; one partner must also belong to
    // the family of the other's ruler.
    if (bInF1 && bOtherInF2 && (IsInRulersFamily(*pOther, pMine) || IsInRulersFamily(*this, pTheirs)))
      n |= 0x2;
    if ((m_bMale != 0) == (pOther->m_bMale != 0)) n |= 0x4;
    if (pOther == this) n |= 0x8;
    // A gap of 25 years passes; ages 20 and 48 differ by 28 and set 0x40.
    if (std::abs(GetAge(nYear) - pOther->GetAge(nYear)) > 25) n |= 0x40;
  }
  return n ? n : 0x1;
}

bool CPerson::IsMarriageable() const {
  if (!m_bAlive || !IsAdult() || m_dwJobFlag == PERSON_JOB_FREE) return false;
  // Only the Irda variant bars mere family members.
  return GAME_GetVariant() != EGameVariant::Irda || m_dwJobFlag != PERSON_JOB_FAMILY_MEMBER;
}

int CPerson::GetNationHighestOpenPost() const {
  const CNation* pNation = GetNation();
  return pNation ? pNation->m_government.GetHighestAvailablePost() : -1;
}

void CPerson::JoinNewNation(CNation* pNation) {
  if (!pNation) return;
  CCastle* pCastle = GetBaseCastle();
  // A governor takes his castle with him: the castle changes owner, and his own nation id is not
  // set here. Anyone else moves alone.
  if (pCastle && pCastle->m_pGovernor == this) {
    pCastle->ChangeOwner(pNation, 0.0, false);
    return;
  }
  m_nNationID = pNation->m_nID;
  // Without a capital he gets the new nation's id but his base castle stays as it was.
  if (CCastle* pCapital = pNation->GetCapital()) pCapital->AddPerson(this);
}

void CPerson::WanderToNearbyCastle() {
  const CCastle* pBase = GetBaseCastle();
  if (!pBase || !m_pCampaignData) return;
  CCastleList near;
  m_pCampaignData->m_castleList.GetCastlesInRange(pBase->GetPosition(), near, 127, 800, GetNation());
  const int nCount = near.GetCount();
  // The 26 extra outcomes mean staying put. With 4 castles near, 4 of the 30 outcomes move him;
  // with none, he always stays.
  const int r = RandomInt(1, nCount + 26, 0, __FILE__, __LINE__);
  if (r > nCount) return;
  auto it = near.m_lstCastles.begin();
  // The roll starts at 1, so the first castle needs no step.
  std::advance(it, r - 1);
  if (*it) SetBaseCastle((*it)->m_nID, false, false, false);
}

void CPerson::SpendOnBaseCastle(int nAmount) {
  if (!(m_dwSpecialSkills & 0x80) || !m_pCampaignData) return;
  CCastle* pBase = GetBaseCastle();
  if (!pBase) return;
  // The counter rises even if no capital is found to pay.
  m_nSpareCounter += 10;
  if (const CNation* pNation = GetNation())
    if (CCastle* pCapital = pNation->GetCapital()) {
      int32_t& nStock = (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY) ? pCapital->m_resource.m_nGold
                                                                     : pCapital->m_resource.m_nSupplies;
      // The stock may go below zero, since the clamp merely keeps it within 32 bits.
      nStock = static_cast<int32_t>(std::clamp<int64_t>(int64_t{nStock} - nAmount, INT32_MIN, INT32_MAX));
    }
  int32_t& nCapacity = pBase->m_resource.m_nSuppliesCapacity;
  // The growth is a tenth of the present capacity whatever nAmount was: 500 becomes 550.
  nCapacity = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{nCapacity} + RoundToInt(0.1 * nCapacity), INT32_MIN, INT32_MAX));
}

// RemoveFromCampaign calls this before a successor is appointed. The words belong to the campaign,
// so the bits are cleared for everyone and not just for this person.
void CPerson::ClearEventFlags() {
  if (!m_pCampaignData) return;
  // The clan words are the player's clan's story and stay as they are.
  m_pCampaignData->m_dwEventFlags[kEventWordGeneral] &= ~kRulerGeneralEventBits;
  // So may the questions of the conversion and of the religious name.
  m_pCampaignData->m_dwEventFlags[kEventWordQuestions] &= ~kRulerQuestionBits;
}

int CPerson::GetResourceNeedValue(int nKind) const {
  if (nKind < 0 || nKind > 5) return 0;
  const CCastle* pBase = GetBaseCastle();
  if (!pBase) return 0;
  const CCastleResource& r = pBase->m_resource;
  // The order of this table gives nKind its meaning, and the range check above protects the index.
  const int32_t anGoals[6] = {r.m_nHeavyInfantryGoal, r.m_nLightInfantryGoal, r.m_nCavalryGoal,
                              r.m_nArchersGoal,       r.m_nRiflemenGoal,       r.m_nSuppliesGoal};
  const int64_t g = anGoals[nKind];
  const int64_t c = pBase->GetResourceCapacity(nKind, true);
  // For supplies the gap is measured from the stored capacity field, but c is still what gets
  // subtracted below.
  const int64_t nGap = (nKind == 5 ? int64_t{r.m_nSuppliesCapacity} : c) - g;
  int64_t n;
  if (nGap >= 1) {
    // The factor shrinks as the gap widens: 11 at a gap of 1, 3 at 5, and 1 once the gap is well
    // above 20. Goal 100 with capacity 105 gives 3 * 10 - 105 = -75.
    const int64_t k = RoundToInt(static_cast<float>(10.0 / static_cast<double>(nGap)) + 1.0f);
    n = k * static_cast<int64_t>(std::trunc(g * 0.1)) - c;
  } else {
    // With no gap left, a fifth of the goal is added: goal 100 with capacity 80 gives -80 + 20 =
    // -60. This branch also keeps a gap of zero out of the division above.
    n = -c - static_cast<int64_t>(std::trunc(g * -0.2));
  }
  return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}
