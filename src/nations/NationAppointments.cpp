// Putting persons into the nation's key posts and out of its service: appointments that a holder
// may refuse, dismissal and banishment, the governors who would follow an official, and the
// ruler's family.
#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"

namespace {

// Handed to SendPersonToCastle in place of a map position.
const CPoint2i kAppointNoPoint(-1000, -1000);
// Order lost in every castle of the nation by an appointment: refused, and made.
constexpr int kOrderHighOfficer = 5;
// A refusal costs a minister's or prime minister's nation more order than a success; for the high
// officer both cost the same.
constexpr int kOrderMinisterRefused = 10;
constexpr int kOrderMinister = 3;
constexpr int kOrderPrimeMinisterRefused = 15;
constexpr int kOrderPrimeMinister = 5;
// Appointment results.
constexpr int kAppointed = 1;
// Each refusal has its own code, so a caller can tell from the result which kind of post was
// turned down.
constexpr int kRefusedHighOfficer = 64;
constexpr int kRefusedMinister = 8;
constexpr int kRefusedPrimeMinister = 4;
// Removal causes: dismissed from a post; left the campaign.
constexpr int32_t kRemovalDismissed = 8;
constexpr int32_t kRemovalLeft = 0;
// Satisfaction causes.
constexpr int kSatisfactionDismissal = 4;
constexpr int kSatisfactionExecution = 10;
constexpr int kSatisfactionRelease = 11;
constexpr int kSatisfactionFatherBanished = 0x4000;
constexpr int kSatisfactionMotherBanished = 0x8000;

// Order stops at 0. Special castles lose order too, since the list is walked without a test for
// them.
void LowerOrder(CNation& nation, int n) {
  for (CCastle* c : nation.m_castleList.m_lstCastles)
    if (c) c->m_nPublicOrder = std::max(0, c->m_nPublicOrder - n);
}

// A living adult still in the campaign, neither free nor the ruler.
bool IsDismissable(const CPerson* p) {
  // The null test must stay first, as the other tests read the person. AnswerDismissal
  // dereferences the person, so both removal methods rely on this check before calling it.
  return p && p->IsLivingAdult() && p->m_nBusyTurns >= 0 && p->m_dwJobFlag != PERSON_JOB_FREE && !p->IsRuler();
}

// Every person of the nation's castles once, in castle order.
std::vector<CPerson*> CastlePersons(const CNation& nation) {
  // The set only detects repeats; the order comes from the vector. The result is a separate copy,
  // so callers may change posts and castles while they walk it.
  std::vector<CPerson*> out;
  std::set<const CPerson*> seen;
  for (const CCastle* c : nation.m_castleList.m_lstCastles)
    if (c)
      for (CPerson* p : c->m_personList.m_lstPersons)
        if (p && seen.insert(p).second) out.push_back(p);
  return out;
}

// The castles' persons answer the loss of a person of the given popularity.
void AnswerDismissal(const CNation& nation, const CPerson& dismissed) {
  // The change is a multiple of 5 and opposite in sign to the popularity: losing someone of
  // popularity 2000 costs 10 satisfaction, while losing someone of -2000 raises it by 10.
  const int nChange = 5 * RoundToInt(-dismissed.m_nPopularity / 1000.0);
  for (CPerson* p : CastlePersons(nation)) p->AdjustSatisfaction(nChange, kSatisfactionDismissal);
}

// Brings the person to the capital and gives him the job of the post.
void TakeUpPost(CNation& nation, CPerson& person, uint32_t dwJob) {
  // Does nothing about the move when the person is already based in the capital, or when either
  // castle is missing, yet the job change below still happens.
  CCastle* pCapital = nation.GetCapital();
  CCastle* pBase = person.GetBaseCastle();
  if (pCapital && pBase && pBase != pCapital) {
    // The job is kept across the move and put back, so that RemoveFromAllPosts sees the job the
    // person held before he travelled. The new job comes last, after the old posts are cleared.
    const uint32_t dwKept = person.m_dwJobFlag;
    pBase->SendPersonToCastle(&person, pCapital, kAppointNoPoint, true, false);
    person.m_dwJobFlag = dwKept;
  }
  person.RemoveFromAllPosts(true);
  person.SetJobFlag(dwJob);
}

// The temperament of a person is his integrity, kept within 1..99.
void AdjustTemperament(CPerson* p, int nDelta) {
  // A person at 98 who gains 3 ends at 99. A missing person is ignored, so callers need not test
  // for a ruler.
  if (p) p->m_nIntegrity = std::clamp(p->m_nIntegrity + nDelta, 1, 99);
}

// An unknown ID or a nation without a campaign yields null, which the setters below receive as it
// is.
CPerson* CampaignPerson(const CNation& nation, int32_t nID) {
  return nation.m_pCampaignData ? nation.m_pCampaignData->m_personList.FindById(nID) : nullptr;
}

}  // namespace

bool CNation::SetPost4000HolderByID(int32_t nID) { return SetPost4000Holder(CampaignPerson(*this, nID)); }
bool CNation::SetEconomicMinisterByID(int32_t nID) { return SetEconomicMinister(CampaignPerson(*this, nID)); }
bool CNation::SetMilitaryMinisterByID(int32_t nID) { return SetMilitaryMinister(CampaignPerson(*this, nID)); }
bool CNation::SetCultureMinisterByID(int32_t nID) { return SetCultureMinister(CampaignPerson(*this, nID)); }

// The refusal test is asked with the job the person holds as the job he gives up.
int CNation::AppointPost4000(CPerson* pPerson, int32_t /*nOrdererID*/) {
  // No person means result 0, with no order lost.
  if (!pPerson) return 0;
  if (pPerson->RefusesJobChange(PERSON_JOB_HIGH_OFFICER, pPerson->m_dwJobFlag, GetCapital(), false, 100)) {
    LowerOrder(*this, kOrderHighOfficer);
    return kRefusedHighOfficer;
  }
  // TakeUpPost comes before the post is filled because it runs RemoveFromAllPosts; the other way
  // round, that call would come after the new post was entered.
  TakeUpPost(*this, *pPerson, PERSON_JOB_HIGH_OFFICER);
  SetPost4000HolderByID(pPerson->m_nID);
  LowerOrder(*this, kOrderHighOfficer);
  return kAppointed;
}

// Serves three ministries, chosen by dwJob. Without a person the call still counts as appointed
// and costs the usual 3 order, but no post is changed here.
int CNation::AppointMinister(CPerson* pPerson, int32_t /*nOrdererID*/, uint32_t dwJob) {
  if (!pPerson) {
    LowerOrder(*this, kOrderMinister);
    return kAppointed;
  }
  if (pPerson->RefusesJobChange(dwJob, pPerson->m_dwJobFlag, GetCapital(), false, 100)) {
    LowerOrder(*this, kOrderMinisterRefused);
    return kRefusedMinister;
  }
  TakeUpPost(*this, *pPerson, dwJob);
  // The job has already been set by TakeUpPost; this only picks the post that matches it. A job
  // other than these three fills no post.
  if (dwJob == PERSON_JOB_MILITARY_MINISTER)
    SetMilitaryMinisterByID(pPerson->m_nID);
  else if (dwJob == PERSON_JOB_ECONOMIC_MINISTER)
    SetEconomicMinisterByID(pPerson->m_nID);
  else if (dwJob == PERSON_JOB_CULTURE_MINISTER)
    SetCultureMinisterByID(pPerson->m_nID);
  LowerOrder(*this, kOrderMinister);
  return kAppointed;
}

int CNation::AppointPrimeMinister(CPerson* pPerson, int32_t /*nOrdererID*/) {
  if (!pPerson) return 0;
  // The refusal is settled before anything changes, so a person who refuses keeps his castle, job
  // and posts; only the castles' order drops, by 15 instead of 5.
  if (pPerson->RefusesJobChange(PERSON_JOB_PRIME_MINISTER, pPerson->m_dwJobFlag, GetCapital(), false, 100)) {
    LowerOrder(*this, kOrderPrimeMinisterRefused);
    return kRefusedPrimeMinister;
  }
  TakeUpPost(*this, *pPerson, PERSON_JOB_PRIME_MINISTER);
  SetPrimeMinister(pPerson);
  LowerOrder(*this, kOrderPrimeMinister);
  return kAppointed;
}

// Returns -1 for a person who cannot be dismissed, 2 when he rebels, 0 when he is removed from the
// campaign at once, and 1 when he merely loses his posts.
int CNation::DismissPerson(CPerson* pPerson, int /*nIgnored*/) {
  if (!IsDismissable(pPerson)) return -1;
  // The others answer before the rebellion test, so their satisfaction changes even if he rebels.
  AnswerDismissal(*this, *pPerson);
  if (pPerson->ConsiderRebellion(nullptr, 100, true, true)) return 2;
  // Read again after the rebellion test. Anyone still holding a job other than ninja is removed
  // outright and counted in the ruler's latest record for this nation, if there is one; the rest
  // of the method deals with those who remain.
  if (pPerson->m_dwJobFlag != PERSON_JOB_FREE && pPerson->m_dwJobFlag != PERSON_JOB_NINJA) {
    if (const CPerson* pRuler = GetRuler(false))
      if (CHistoryRecord* pReign = pRuler->m_listHistoryIDs.FindLatest(m_nID))
        ++pReign->m_anFigures[HISTORY_PERSONS_REMOVED];
    pPerson->RemoveFromCampaign(kRemovalDismissed, -1, true);
    return 0;
  }
  pPerson->RemoveFromAllPosts(true);
  // A person with no status flags leaves the campaign, while one with a flag set stays in it
  // without a job.
  if (pPerson->m_dwStatusFlags == 0) {
    pPerson->RemoveFromCampaign(kRemovalLeft, -1, true);
  } else {
    pPerson->SetJobFlag(PERSON_JOB_FREE);
  }
  return 1;
}

// Returns -1 when banishment is not possible, 1 when he rebels instead, and 0 when it is done.
// Unlike DismissPerson, it does not remove a person from the campaign merely for holding a job.
int CNation::BanishPerson(CPerson* pPerson, CPerson* pBanisher) {
  if (!IsDismissable(pPerson)) return -1;
  AnswerDismissal(*this, *pPerson);
  const CPerson* pRuler = GetRuler(false);
  // Banishing the ruler's spouse turns the spouse's own children among the castles' persons: each
  // loses 85 satisfaction, on top of the general answer above. The spouse's sex selects the cause
  // for father or mother.
  if (pRuler && pRuler->m_nSpouseID == pPerson->m_nID) {
    const int nCause = pPerson->m_bMale ? kSatisfactionFatherBanished : kSatisfactionMotherBanished;
    for (CPerson* p : CastlePersons(*this))
      if (p != pPerson && (p->m_nFatherID == pPerson->m_nID || p->m_nMotherID == pPerson->m_nID))
        p->AdjustSatisfaction(-85, nCause);
  }
  // A ninja is not asked whether he rebels; the job tests come first and cut the call short.
  if (pPerson->m_dwJobFlag != PERSON_JOB_FREE && pPerson->m_dwJobFlag != PERSON_JOB_NINJA &&
      pPerson->ConsiderRebellion(nullptr, 100, true, true))
    return 1;
  pPerson->RemoveFromAllPosts(true);
  if (pPerson->m_dwStatusFlags == 0) {
    pPerson->RemoveFromCampaign(kRemovalLeft, -1, true);
    return 0;
  }
  pPerson->SetJobFlag(PERSON_JOB_FREE);
  // The grudge is noted only for someone who stays in the campaign; the branch above has already
  // returned for those who leave.
  if (pBanisher) pPerson->m_memory.AddDislikedPerson(pBanisher->m_nID);
  return 0;
}

void CNation::CollectFollowingGovernors(const CPerson* pOfficial, CPersonList& listOut) const {
  const CCastle* pCapital = GetCapital();
  // Only an official with a government job whose base is the capital has followers; otherwise the
  // list is left as it was.
  if (!pOfficial || !pCapital || !(pOfficial->m_dwJobFlag & PERSON_JOB_GOVERNMENT_MASK) ||
      pOfficial->m_nBaseCastleID != pCapital->m_nID)
    return;
  CPersonList governors;
  CollectGovernors(governors);
  for (CPerson* p : governors.m_lstPersons) {
    if (!p || p == pOfficial || p == pCapital->m_pGovernor) continue;
    // The official must be more than a quarter more popular than the governor: a governor at 1000
    // can follow an official at 1251 but not one at 1250. The loyalty question is asked only once
    // that holds.
    if (p->m_nPopularity * 1.25 < pOfficial->m_nPopularity && !p->WouldStayLoyal(59, true)) listOut.AddTail(p);
  }
}

// Appends the ruler's living close relatives. Each flag widens the result: without bOtherNations,
// bChildren or bSpouse, relatives of those kinds are left out. The two unnamed parameters have no
// effect.
void CNation::GetRulersFamily(bool bWithRuler, int, CPersonList& listOut, bool bOtherNations, bool bChildren,
                              bool bSpouse, int) const {
  if (!GetCapital()) return;
  CPerson* pRuler = GetRuler(false);
  if (!pRuler || !m_pCampaignData) return;
  if (bWithRuler) listOut.AddTail(pRuler);
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons) {
    if (!p || p == pRuler || !p->m_bAlive || !p->IsCloseRelativeOf(*pRuler)) continue;
    if (!bOtherNations && p->m_nNationID != m_nID) continue;
    if (!bChildren && p->IsChild(false)) continue;
    // A relative who rules is left out whatever the flags say.
    if (p->IsRuler()) continue;
    if (!bSpouse && p->m_nID == pRuler->m_nSpouseID) continue;
    listOut.InsertByAgeInYearDescending(p, INT_MAX);
  }
}

// The consequences fall on the player's nation, taken from the campaign, and not on the nation the
// method is called on. Without that nation nothing happens, not even the execution.
void CNation::DecideCapturedPersonFate(CPerson* pPerson, bool bExecute) {
  if (!pPerson || !m_pCampaignData) return;
  CNation* pPlayer = m_pCampaignData->m_nationList.GetNationByID(m_pCampaignData->m_nPlayerNationID);
  if (!pPlayer) return;
  // Read before the person is removed, because the satisfaction loop at the end still compares
  // against it.
  const int t = pPerson->m_nIntegrity;
  CPerson* pRuler = pPlayer->GetRuler(false);
  if (bExecute) {
    pPerson->RemoveFromCampaign(kRemovalDismissed, -1, true);
    AdjustTemperament(pRuler, 1);
  } else {
    // A release brings supplies, in lots of 100, to the army named by the prisoner's army ID, if
    // that army is found.
    if (CWorldArmy* pArmy = m_pCampaignData->m_worldArmyList.FindByID(pPerson->m_nWorldArmyID))
      pArmy->m_nSupplies += RandomInt(1, 3, 0, __FILE__, __LINE__) * 100;
    AdjustTemperament(pRuler, -3);
  }
  CPersonList persons;
  pPlayer->CollectPersons(persons, 0, 0, -1, 1, false, 0);
  for (CPerson* p : persons.m_lstPersons) {
    if (!p || p == pPerson) continue;
    // With a prisoner of integrity 60, an execution displeases those below 60 and a release those
    // at 60 or above, so either choice costs 5 satisfaction with one side.
    if (bExecute && p->m_nIntegrity < t) p->AdjustSatisfaction(-5, kSatisfactionExecution);
    if (!bExecute && p->m_nIntegrity >= t) p->AdjustSatisfaction(-5, kSatisfactionRelease);
  }
}
