// The castle's persons: queries for a purpose, moves between the reserve and the armies, costs
// and upkeep, the officials when the castle changes hands, new persons and recruited generals,
// the generals picked for an army, and what other nations may know of the castle.
#include <algorithm>
#include <cstring>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// Removal cause of the persons of a castle that changes hands.
constexpr int kCauseCastleLost = 10;
// Satisfaction cause of the castle's fall.
constexpr int kCauseCastleFall = 8;
// Jobs above general, and those with general.
constexpr uint32_t kPostMask = PERSON_JOB_GOVERNMENT_OR_RULER_MASK;
// RecruitGenerals counts the holders of these jobs against the number of generals that the troops
// call for.
constexpr uint32_t kPostOrGeneralMask = kPostMask | PERSON_JOB_GENERAL;

// Somebody with busy turns left counts as away, although he is still in the castle's list. The
// pointer is not tested here, so callers rule out null first.
bool IsAtHomeAdult(const CPerson* p) { return p->IsLivingAdult() && p->m_nBusyTurns == 0; }

// The ID is matched only against the army's own list. A commander ID whose person is not in that
// list gives null, and callers then treat the army as having no commander.
CPerson* CommanderOf(const CWorldArmy& army) {
  for (CPerson* p : army.m_listPersons.m_lstPersons)
    if (p && p->m_nID == army.m_nCommanderID) return p;
  return nullptr;
}

// Inserts the person in front of the first person of lower job rank.
void InsertByJobRank(CPersonList& list, CPerson* pPerson) {
  const int nRank = pPerson->GetJobRank(0);
  auto& lst = list.m_lstPersons;
  // The comparison is strict, so a newcomer goes behind those of equal rank: 60 put into 80, 60,
  // 40 lands just before the 40. With nobody of lower rank he goes to the end.
  auto it = std::find_if(lst.begin(), lst.end(), [nRank](const CPerson* p) { return p && p->GetJobRank(0) < nRank; });
  lst.insert(it, pPerson);
}

// The person becomes the army's commander, appended last, superior of everyone else.
void MakeCommander(CWorldArmy& army, CPerson* pPerson) {
  army.m_nCommanderID = pPerson->m_nID;
  // Someone already in the army keeps his place in the list and only takes over the command.
  if (!army.m_listPersons.Contains(pPerson)) army.AppendPerson(pPerson);
  // A former commander still in the list is put under the new one as well. The new commander's own
  // superior is left as it was.
  for (CPerson* p : army.m_listPersons.m_lstPersons)
    if (p && p != pPerson) p->m_nSuperiorID = pPerson->m_nID;
}

// No character could be made: nobody half-made stays in the campaign or a castle.
void DiscardUnmadePerson(CCastle& castle, CPerson* p) {
  // The person's base may already be set to another castle, or to none, when creation fails, so
  // both castles are cleared before he leaves the campaign's list.
  for (CCastle* c : {&castle, p->m_pBaseCastle})
    if (c) {
      c->m_personList.RemovePerson(p);
      c->m_listReserveGenerals.RemovePerson(p);
    }
  castle.m_pCampaignData->m_personList.RemovePerson(p, true);
}

// One of the two values is enough, and it must exceed the limit: with a limit of 80, 80 and 80 is
// not strong, but 81 and 10 is.
bool IsStrong(const CPerson* p, int nLimit) {
  return p->GetLeadership(true, false) > nLimit || p->m_nIntelligence > nLimit;
}
}  // namespace

// Appends to the list without clearing it and keeps the castle's order. Each flag is a separate
// filter and a person must pass them all, so bDropWithoutPost wins over bKeepWithoutPost when both
// are set.
void CCastle::CollectPersons(CPersonList& list, bool bAvailableOnly, bool bKeepWithoutPost, int nMinimumLevel,
                             bool bKeepPlainGeneric, bool bAdultsOnly, bool bKeepNotableGeneric,
                             bool bDropWithoutPost) const {
  for (CPerson* p : m_personList.m_lstPersons) {
    if (!p) continue;
    if (bAvailableOnly && !IsAtHomeAdult(p)) continue;
    // The minimum itself is excluded: with 3, the first level kept is 4.
    if (p->GetLevel() <= nMinimumLevel) continue;
    const bool bHasPost = !p->HasNoPost();
    if (bDropWithoutPost && !bHasPost) continue;
    // Without bKeepWithoutPost, a person whose sole job is PERSON_JOB_NINJA is dropped too, even
    // if he counts as having a post.
    if (!bKeepWithoutPost && (!bHasPost || p->m_dwJobFlag == PERSON_JOB_NINJA)) continue;
    const bool bGeneric = p->IsGenericCharacter(false);
    // Generic characters fall into two groups, split by whether some stat is above 90, and each
    // group has its own flag. With both flags false no generic character is kept.
    if (!bKeepPlainGeneric && bGeneric && !p->HasAnyStatAbove(90)) continue;
    if (!bKeepNotableGeneric && bGeneric && p->HasAnyStatAbove(90)) continue;
    if (bAdultsOnly && !p->IsAdult()) continue;
    list.AddTail(p);
  }
}

// One shared bit with the mask is enough. Busy persons are included, unlike in the queries that
// use IsAtHomeAdult.
void CCastle::CollectPersonsWithJob(CPersonList& list, uint32_t dwJobMask) const {
  for (CPerson* p : m_personList.m_lstPersons)
    if (p && p->IsLivingAdult() && (p->m_dwJobFlag & dwJobMask)) list.AddTail(p);
}

// Here the base castle ID decides, not age or life: a person listed here but based elsewhere is
// left out.
void CCastle::CollectPersonsWithoutJob(CPersonList& list, uint32_t dwJobMask) const {
  for (CPerson* p : m_personList.m_lstPersons)
    if (p && p->m_nBaseCastleID == m_nID && !(p->m_dwJobFlag & dwJobMask)) list.AddTail(p);
}

void CCastle::CollectAvailablePersonsWithoutJob(CPersonList& list, uint32_t dwJobMask) const {
  for (CPerson* p : m_personList.m_lstPersons)
    if (p && p->m_nBaseCastleID == m_nID && !(p->m_dwJobFlag & dwJobMask) && p->m_nBusyTurns == 0)
      list.AddTail(p);
}

bool CCastle::IsReserveGeneral(int32_t nPersonID, bool bAvailableOnly) const {
  const CPerson* p = m_listReserveGenerals.FindById(nPersonID);
  return p && (!bAvailableOnly || IsAtHomeAdult(p));
}

void CCastle::AddPerson(CPerson* pPerson) {
  if (!pPerson) return;
  // A castle not yet tied to a campaign falls back on the person's own.
  CCampaignData* pCampaign = m_pCampaignData ? m_pCampaignData : pPerson->m_pCampaignData;
  // Both tests are needed: MoveReserveGeneralToArmy can insert a person into an army's list
  // without setting m_nWorldArmyID itself, so the ID alone could miss him.
  const bool bInArmy = pPerson->m_nWorldArmyID != -1 ||
                       (pCampaign && pCampaign->m_worldArmyList.FindByPersonID(pPerson->m_nID));
  // The job must be exactly general. A general who also holds another job bit does not enter the
  // reserve.
  if (pPerson->m_dwJobFlag == PERSON_JOB_GENERAL && !m_listReserveGenerals.Contains(pPerson) &&
      !bInArmy)
    m_listReserveGenerals.AddHead(pPerson);
  if (pCampaign && !pCampaign->m_personList.Contains(pPerson))
    pCampaign->m_personList.AddTail(pPerson);
  // The membership tests make a second call for the same person harmless. CreateRandomPerson
  // relies on this, as it lists the person before calling here.
  if (!m_personList.Contains(pPerson)) m_personList.AddTail(pPerson);
  if (pPerson->m_nNationID != GetNationID()) pPerson->SetNationID(GetNationID());
  if (pPerson->m_nBaseCastleID != m_nID) pPerson->SetBaseCastle(m_nID, false, false, false);
}

// With bRemove false the person is only moving, so his job or his rule is given back after the
// posts are cleared. The result is 0 in every case.
int CCastle::RemovePerson(CPerson* pPerson, bool bRemove, bool bArmies) {
  if (!pPerson) return 0;
  if (pPerson->m_nBaseCastleID == m_nID) {
    // Job and rule must be read before RemoveFromAllPosts, because the restoring step below
    // depends on both.
    const uint32_t dwJob = pPerson->m_dwJobFlag;
    CNation* pNation = pPerson->GetNation();
    const bool bRuler = pNation && CAMPAIGN_GetRulerID(pNation) == pPerson->m_nID;
    pPerson->RemoveFromAllPosts(bArmies);
    if (!bRemove) {
      if (bRuler)
        CAMPAIGN_SetRuler(*pNation, pPerson);
      else
        pPerson->m_dwJobFlag = dwJob;
      pPerson->MarkChanged();
    }
  }
  // The lists are cleared even when the person's base is already another castle; only the handling
  // of posts depends on the base.
  m_personList.RemovePerson(pPerson);
  // A person who no longer lives here is no reserve of this castle either.
  m_listReserveGenerals.RemovePerson(pPerson);
  return 0;
}

// Does nothing for a person outside the reserve. The first general to join an army without a
// commander takes command; later ones are sorted in by job rank beneath him.
void CCastle::MoveReserveGeneralToArmy(CWorldArmy* pArmy, CPerson* pPerson) {
  if (!pArmy || !pPerson || !m_listReserveGenerals.Contains(pPerson)) return;
  m_listReserveGenerals.RemovePerson(pPerson);
  if (const CPerson* pCommander = CommanderOf(*pArmy)) {
    InsertByJobRank(pArmy->m_listPersons, pPerson);
    pPerson->m_nSuperiorID = pCommander->m_nID;
  } else {
    MakeCommander(*pArmy, pPerson);
  }
}

// Unlike MoveReserveGeneralToArmy, this does not require the person to be in the reserve, and the
// caller decides who commands.
void CCastle::AddGeneralToArmy(CWorldArmy* pArmy, CPerson* pPerson, bool bCommander) {
  if (!pArmy || !pPerson) return;
  m_listReserveGenerals.RemovePerson(pPerson);
  if (bCommander) {
    MakeCommander(*pArmy, pPerson);
  } else {
    if (!pArmy->m_listPersons.Contains(pPerson)) InsertByJobRank(pArmy->m_listPersons, pPerson);
    // In an army without a commander the person's superior stays unchanged.
    if (const CPerson* pCommander = CommanderOf(*pArmy)) pPerson->m_nSuperiorID = pCommander->m_nID;
  }
  pPerson->m_nWorldArmyID = pArmy->m_nID;
}

void CCastle::RemoveAllPersons(int /*nCause*/) {
  // The loop runs over a copy because removing a person from the campaign can change m_personList
  // on the way.
  const CPersonList copy(m_personList);
  for (CPerson* p : copy.m_lstPersons)
    if (p) p->RemoveFromCampaign(kCauseCastleLost, -1, false);
}

void CCastle::RemoveOfficials(int /*nCause*/) {
  const CPersonList copy(m_personList);
  for (CPerson* p : copy.m_lstPersons) {
    if (!p) continue;
    // Holders of a post above general leave the campaign; everyone else stays and loses 25
    // satisfaction.
    if (p->m_dwJobFlag & kPostMask)
      p->RemoveFromCampaign(kCauseCastleLost, -1, false);
    else
      p->AdjustSatisfaction(-25, kCauseCastleFall);
  }
}

void CCastle::ReleaseOfficials() {
  const CPersonList copy(m_personList);
  for (CPerson* p : copy.m_lstPersons) {
    if (!p || !(p->m_dwJobFlag & kPostMask)) continue;
    p->RemoveFromAllPosts(true);
    // The job is written after the posts are cleared, so that clearing them cannot overwrite it.
    // Former officials stay in the campaign as plain generals.
    p->m_dwJobFlag = PERSON_JOB_GENERAL;
    p->MarkChanged();
  }
}

int CCastle::GetPersonnelCost() const {
  int64_t n = 0;
  // Rank is divided by 40 in whole numbers, with 1 as the least: rank 100 gives 2, rank 30 gives 0
  // and is raised to 1. With a factor of 1.5, rank 100 costs 3. Persons who are away or have
  // negative loyalty cost nothing.
  for (const CPerson* p : m_personList.m_lstPersons)
    if (p && IsAtHomeAdult(p) && p->m_nLoyalty >= 0)
      n += RoundToInt(std::max(1, p->GetJobRank(0) / 40) * m_dPersonnelCostFactor);
  return static_cast<int>(std::clamp<int64_t>(n, 0, INT32_MAX));
}

int CCastle::GetUpkeep() const {
  // The first operand is widened, so the whole sum is made in 64 bits and is cut to the int range
  // only at the end.
  int64_t n = int64_t{GetFacilityValue(1)} + GetFacilityValue(4) + GetFacilityValue(6) + GetFacilityValue(3) +
              GetFacilityValue(5) + GetPersonnelCost();
  if (m_nSpecialUnitID != -1) n += GetFacilityValue(7);
  return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

void CCastle::RepairFacilityCounters() {
  // Types 1 and 4 keep their built counters; 3, 5 and 6 the older counters of the block.
  struct SCounter {
    int nType;
    int32_t nCount;
  };
  const CCastleResource& r = m_resource;
  const SCounter kCounters[] = {{1, r.m_anBuiltFacilities[1]},
                                {3, r.m_nLegacyFacilityCount},
                                {5, r.m_nExtraCount},
                                {6, r.m_anBuiltFacilities[20]},
                                {4, r.m_anBuiltFacilities[2]}};
  // Any count of one or more sets the same value of 100; the size of the count does not matter. A
  // type without a block is passed over.
  for (const SCounter& c : kCounters)
    if (c.nCount >= 1)
      if (CTerritory* t = FindBlockOfType(c.nType)) t->m_nValueH = 100;
}

void CCastle::CollectStoredSpecialItems(CSpecialItemList& list) const {
  if (!m_pCampaignData) return;
  for (CSpecialItem* p : m_pCampaignData->m_specialItemList.m_lstItems)
    if (p && p->m_nCastleID == m_nID && !p->HasOwner()) list.AddUnique(p);
}

void CCastle::PassMissionToArmies() {
  // An army with bit 0x10000 keeps its own mission. The bit is also stripped from the copied
  // flags, so an army that takes the castle's mission stays open to the next one.
  for (CWorldArmy* a : m_listArmies.m_lstArmies)
    if (a && !(a->m_dwMissionFlags & 0x10000)) a->m_dwMissionFlags = m_dwWorldArmyMissionAssignedByNation & ~0x10000u;
}

void CCastle::ProcessPopulationRoll() {
  if (m_resource.m_nPopulation <= 0) return;
  // The influence per inhabitant, at most 1, is the chance in percent: 300 influence over 1000
  // people gives 30, which beats rolls up to 29.
  const double c = std::min(1.0, static_cast<double>(GetInfluence()) / m_resource.m_nPopulation);
  if (!(c * 100 > RandomInt(1, 100, 0, __FILE__, __LINE__))) return;
  for (CPerson* p : m_personList.m_lstPersons) {
    // The chance grows with job rank: at rank 200, rolls from 1 to 199 out of 5000 pass.
    if (!p || RandomInt(1, 5000, 0, __FILE__, __LINE__) >= p->GetJobRank(0)) continue;
    // One point is gained, but intelligence is the ceiling: skill 50 with intelligence 70 becomes
    // 51, while 70 with 70 stays.
    p->m_nPoliticalSkill = std::clamp(std::min(p->m_nIntelligence, p->GetPoliticalSkill(false, false) + 1), 1, 99);
  }
}

// Returns null without a campaign or when no character could be made. RecruitGenerals and
// PickGenerals stop creating at the first null, which keeps their loops from running on.
CPerson* CCastle::CreatePerson(int32_t nID, uint32_t dwJob, double dShare) {
  if (!m_pCampaignData) return nullptr;
  CPerson* p = m_pCampaignData->CreatePerson(nID);
  p->m_dateJoined = m_pCampaignData->m_date;
  if (!p->CreateRandomCharacter(p->m_nID, FILE_AddVariantFolder("data\\cmn").c_str(), this, m_pCampaignData, -1, false,
                                nullptr, -1, -1, nullptr)) {
    DiscardUnmadePerson(*this, p);
    return nullptr;
  }
  p->m_dateJoined = m_pCampaignData->m_date;
  p->m_pCampaignData = m_pCampaignData;
  p->m_dwJobFlag = dwJob;
  p->MarkChanged();
  // Character creation based him here as a general; only generals stay in the reserve.
  if (dwJob != PERSON_JOB_GENERAL) m_listReserveGenerals.RemovePerson(p);
  // The chain of superiors runs from ruler to prime minister to governor to everyone else in the
  // castle. An empty link gives -1.
  if (dwJob == PERSON_JOB_RULER)
    p->m_nSuperiorID = -1;
  else if (dwJob == PERSON_JOB_PRIME_MINISTER)
    p->m_nSuperiorID = m_pNation ? m_pNation->GetRulerID(false) : -1;
  else if (dwJob == PERSON_JOB_GOVERNOR)
    p->m_nSuperiorID = m_pNation ? m_pNation->GetKeyPostHolderID(NATION_POST_PRIME_MINISTER, false) : -1;
  else
    p->m_nSuperiorID = m_pGovernor ? m_pGovernor->m_nID : -1;
  const EGameVariant v = GAME_GetVariant();
  const bool bNamedByPlace = (v == EGameVariant::Ulvo || v == EGameVariant::Irda);
  // Name lists 1, 5, 6 and 9 keep the full name they were given. For others, "Jon" in the castle
  // "Arden" becomes "Jon of Arden".
  if (bNamedByPlace && p->m_nNameList != 1 && p->m_nNameList != 5 && p->m_nNameList != 6 && p->m_nNameList != 9) {
    // Cut to the field (256 characters and the end mark) however long the two names are.
    const std::string strName = std::string(p->m_szCommonName) + " of " + m_strName.GetString();
    const size_t n = std::min(strName.size(), sizeof p->m_szFullName - 1);
    std::memcpy(p->m_szFullName, strName.data(), n);
    p->m_szFullName[n] = '\0';
  }
  // Must follow the setting of the job, since AddPerson reads it to decide about the reserve.
  AddPerson(p);
  if (dShare > 0.0) AssignTroops(p, dShare, -1, true);
  return p;
}

CPerson* CCastle::CreateRandomPerson(int nAgentChance, const char* pszDataFolder, const char* pszText) {
  if (!m_pCampaignData) return nullptr;
  CPerson* p = m_pCampaignData->CreatePerson(-1);
  if (!p->CreateRandomCharacter(p->m_nID, pszDataFolder, this, m_pCampaignData, -1, false, pszText, -1, -1,
                                nullptr)) {
    DiscardUnmadePerson(*this, p);
    return nullptr;
  }
  p->m_nBirthCastleID = m_nID;
  p->SetNationID(GetNationID());
  if (!m_personList.Contains(p)) m_personList.AddTail(p);
  // Rolls from 26 to 100 set the flag, so about three persons in four have it.
  p->m_bRareFlag = RandomInt(1, 100, 0, __FILE__, __LINE__) > 25;
  p->RemoveFromAllPosts(true);
  // Outside the capital the second test is skipped and no random number is drawn. With a chance of
  // 30, rolls up to 30 make an agent.
  const bool bAgent = IsCapital() && nAgentChance >= RandomInt(1, 100, 0, __FILE__, __LINE__);
  p->SetJobFlag(bAgent ? PERSON_JOB_NINJA : PERSON_JOB_FREE);
  if (bAgent) {
    p->m_dwStatusFlags = 0x2000;
    p->m_nCombatSkill = std::clamp(RandomInt(65, 90, 0, __FILE__, __LINE__), 1, 99);
    p->m_nIntelligence = std::clamp(RandomInt(35, 75, 0, __FILE__, __LINE__), 1, 99);
    p->PickGuestPortrait(nullptr);
  } else if (GAME_GetVariant() == EGameVariant::Brask) {
    p->m_dwStatusFlags = 0x2000;
    p->SetCombatSkill(RandomInt(65, 90, 0, __FILE__, __LINE__));
    p->SetIntelligence(RandomInt(60, 80, 0, __FILE__, __LINE__));
    p->PickGuestPortrait(nullptr);
  }
  // Status flags survive only if they contain a bit of 0x2a08. The 0x2000 set above is one of
  // them, so it is kept.
  if (p->m_dwStatusFlags != 0 && !(p->m_dwStatusFlags & 0x2a08)) p->m_dwStatusFlags = 0;
  AddPerson(p);
  return p;
}

void CCastle::RecruitGenerals(bool bAvailableOnly) {
  int n = 0;
  if (GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap) {
    // One general per 80 light infantry, at most 12: 400 men call for 5. Generals already present
    // are not deducted in this branch.
    n = std::min(12, m_resource.m_nLightInfantry / 80);
  } else {
    const int t = GetResourceAmount(-2, true, true, true, true);
    CPersonList posts;
    CollectPersonsWithJob(posts, kPostOrGeneralMask);
    int nHolders = 0;
    for (const CPerson* p : posts.m_lstPersons)
      if (p->m_nLoyalty > -1 && (!bAvailableOnly || p->m_nBusyTurns == 0)) ++nHolders;
    // 2000 troops call for 25 generals, and 20 holders leave 5 to create. A negative result
    // creates nobody.
    n = std::min(48, t / 80) - nHolders;
  }
  for (; n > 0; --n)
    if (!CreatePerson(-1, PERSON_JOB_GENERAL, 0.0)) break;
}

void CCastle::PickGenerals(CPersonList* pOut, bool bAvailableOnly, int nWanted, bool bKeepStrongHome,
                           bool bSkipWeak, uint32_t dwExcludedJobs, const CIntList* pPreferred) {
  if (!pOut) return;
  // Picking works on a copy, so those picked stay in the reserve until they are moved to an army.
  CPersonList work(m_listReserveGenerals);
  CPersonList preferred;
  if (pPreferred)
    for (int32_t nID : pPreferred->m_lstValues)
      if (CPerson* p = work.FindById(nID)) {
        preferred.AddTail(p);
        work.RemovePerson(p);
      }
  // Preferred generals are taken out before sorting and put back in front afterwards, so they come
  // first and do not count towards the home quotas.
  work.SortByLeadershipDescending(false);
  int s = 0, m = 0;
  for (const CPerson* p : work.m_lstPersons) {
    if (IsStrong(p, 80))
      ++s;
    else if (IsStrong(p, 60))
      ++m;
  }
  const bool bFewAtHome = (m_dwFlags & 1) != 0;
  // The quotas are cut to whole numbers. With 5 strong and 4 middling generals, 3 and 2 are to
  // stay home, or none at all when flag 1 is set.
  int ks = static_cast<int>(s * (bFewAtHome ? 0.1 : 0.7));
  int km = static_cast<int>(m * (bFewAtHome ? 0.2 : 0.6));
  int K = ks + km;
  work.PrependCopyOf(&preferred);
  bool bStrongTaken = false;
  for (CPerson* g : work.m_lstPersons) {
    if (!g) continue;
    if (bSkipWeak && !g->m_bMale && g->GetCombatSkill(true) < 40) continue;
    if (g->m_dwJobFlag & dwExcludedJobs) continue;
    if (bAvailableOnly && !IsAtHomeAdult(g)) continue;
    // Nobody is held back until a general with leadership of at least 80 has been picked, so the
    // army gets a capable leader first.
    if (bKeepStrongHome && bStrongTaken && K > 0) {
      if (ks > 0 && IsStrong(g, 80)) {
        --ks, --K;
        continue;
      }
      // A strong general also passes the limit of 60, so once the strong quota is used up he can
      // be kept home on the middling one.
      if (km > 0 && IsStrong(g, 60)) {
        --km, --K;
        continue;
      }
    }
    if (nWanted != -1 && pOut->GetCount() >= nWanted) continue;
    if (pOut->Contains(g)) continue;
    pOut->AddTail(g);
    if (g->GetLeadership(true, false) >= 80) bStrongTaken = true;
  }
  // Whatever is still lacking is filled with new generals, not with those held back. A wanted
  // number of -1 means no limit and creates nobody.
  while (nWanted != -1 && pOut->GetCount() < nWanted) {
    CPerson* p = CreatePerson(-1, PERSON_JOB_GENERAL, 0.0);
    if (!p) break;
    pOut->AddTail(p);
  }
}

bool CCastle::IsSpiedOnByNation(const CNation* pNation) const {
  if (!pNation || !m_pCampaignData) return false;
  auto spied = [this](const CCastle* c) {
    for (const CPerson* p : c->m_personList.m_lstPersons) {
      if (!p || p->m_nLoyalty < 0 || !p->IsGuestCharacter()) continue;
      // A mission counts only if it aimed at this castle, has one of the result bits 0xe and is
      // less than 13 months old.
      for (const CJob* j : p->m_listMissions.m_lstJobs)
        if (j && (j->m_dwMissionType & 1) && j->m_nTargetID == m_nID && (j->m_dwResultType & 0xe) &&
            m_pCampaignData->m_date.GetMonthsSince(j->m_date) < 13)
          return true;
    }
    return false;
  };
  // Under the guest rules a spy based in any ordinary castle of the nation will do; otherwise only
  // those in its capital are considered.
  if (g_dwGameFlags & GAMEFLAG_GUEST_RULES) {
    for (const CCastle* c : pNation->m_castleList.m_lstCastles)
      if (c && !c->IsSpecialCastle() && spied(c)) return true;
    return false;
  }
  const CCastle* pCapital = pNation->GetCapital();
  return pCapital && spied(pCapital);
}

// The owner sees everything, then nations in the owner's set of military treaties; spies are
// searched for only when neither applies.
bool CCastle::IsInfoVisibleToNation(const CNation* pNation) const {
  if (!pNation) return false;
  if (GetNationID() == pNation->m_nID) return true;
  if (m_pNation && m_pNation->m_setMilitaryTreaties.Contains(pNation->m_nID)) return true;
  return IsSpiedOnByNation(pNation);
}
