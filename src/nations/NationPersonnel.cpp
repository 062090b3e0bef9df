// The nation's housekeeping of persons: governors for castles without one, generals spread over
// the castles by what each can hold, the civil rewards of January, and the choice of a ruler.
#include <algorithm>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
const CPoint2i kNowhere(-1000, -1000);
// Serves both as the price taken from the fund and as the popularity amount in ReceiveCivilReward,
// so a change here shifts both.
constexpr int kRewardCost = 100;
// AI_GiveCivilRewards makes two passes, so one call gives at most 32 rewards.
constexpr int kRewardsPerPass = 16;

int PersonnelDraw(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }

int CurrentYear(const CNation& nation) { return nation.GetCampaignDate().m_nYear; }

// A portrait for a generic character chosen to rule (not in Pemra).
void GivePortrait(CPerson* p) {
  if (GAME_GetVariant() != EGameVariant::Pemra && p->IsGenericCharacter(false)) p->FindPortraitFiles(nullptr, true);
}

void ReceiveCivilReward(CPerson* p) {
  p->AdjustPopularity(kRewardCost, 5);
  // Whole-number division: ambition 80 passes 16, and ambition below 5 passes 0.
  p->AdjustSatisfaction(p->m_nAmbition / 5, 2);
}
}  // namespace

// With pOnly set, both castle loops handle that castle once and stop. They still run over the
// nation's own list, so nothing happens for pOnly if the nation holds no castle.
void CNation::AI_Check_GovernmentPersonnel(CCastle* pOnly) {
  LogMessage(25, "Entering CNation::AI_Check_GovernmentPersonnel:\n");
  // 1. Candidates for governor.
  CPersonList all;
  CollectPersons(all, 1, 0, 70, 0, false, 0);
  CPersonList candidates;
  // The family member test compares the whole job word, so only a person with exactly that job and
  // no further bit is left out by it.
  for (CPerson* p : all.m_lstPersons)
    if (p && !p->ConfirmGovernorJob() && !p->IsRuler() && p->m_dwJobFlag != PERSON_JOB_FAMILY_MEMBER &&
        p->GetPopularity(false) >= 0)
      candidates.AddTail(p);
  // 2. Governors.
  const std::vector<CCastle*> castles(m_castleList.m_lstCastles.begin(), m_castleList.m_lstCastles.end());
  for (CCastle* c : castles) {
    CCastle* pCastle = pOnly ? pOnly : c;
    if (pCastle && !pCastle->IsSpecialCastle() && !pCastle->m_pGovernor && !pCastle->IsCapital()) {
      // The list is sorted anew for each vacant castle, since the coin toss may ask for the other
      // order than last time.
      if (PersonnelDraw(1, 100) <= 50)
        candidates.SortByPopularityDescending();
      else
        candidates.SortByPoliticalSkillDescending();
      if (CPerson* p = candidates.GetFirst()) {
        // Taken out at once, so that the same person can't be appointed to the next vacant castle
        // as well.
        candidates.RemovePerson(p);
        pCastle->SetGovernorByID(p->m_nID);
      }
    }
    if (pOnly) break;
  }
  // 3. The ruler's job.
  if (CPerson* pRuler = GetRuler(false); pRuler && !(pRuler->m_dwJobFlag & PERSON_JOB_RULER))
    pRuler->SetJobFlag(PERSON_JOB_RULER);
  // 4. The generals spread by the castles' room.
  if (m_castleList.GetCount() > 1) {
    CPersonList generals;
    CollectPersons(generals, 1, 0, -1, 0, false, 1);
    const int g = generals.GetCount();
    // Summed in 64 bits, so that adding the two capacities can't overflow.
    auto room = [](const CCastle* c) { return int64_t{c->GetResourceCapacity(5, true)} + c->GetResourceCapacity(1, true); };
    int64_t t = 0;
    for (const CCastle* c : m_castleList.m_lstCastles) {
      if (!c) continue;
      t += room(c);
      if (c->IsCapital()) t *= 2;
    }
    std::vector<CPerson*> movers;
    std::vector<std::pair<CCastle*, int>> needy;
    for (CCastle* c : castles) {
      CCastle* pCastle = pOnly ? pOnly : c;
      if (!pCastle) continue;
      // The castle's share of the generals by room. With g 20, room 250 and t 999 it is 20 * 250 /
      // 1000 + 1 = 6. The 1 in the divisor avoids a division by zero, and the added 1.0 gives a
      // castle without room a share of one.
      const int w = static_cast<int>(g * static_cast<double>(room(pCastle)) / static_cast<double>(t + 1) + 1.0);
      CPersonList persons;
      pCastle->CollectPersons(persons, true, false, -1, false, true, false, false);
      // A castle gives people away only if it has more than three above its share: with w 6, ten
      // persons are enough and nine are not.
      if (persons.GetCount() - 3 - w > 0) {
        // Governor and ruler leave the list before the picking, so neither can become a mover.
        if (pCastle->m_pGovernor) persons.RemovePerson(pCastle->m_pGovernor);
        if (CPerson* pRuler = GetRuler(false)) persons.RemovePerson(pRuler);
        persons.SortByLeadershipDescending(false);
        // Each n-th person in leadership order moves. With g 20 and w 6, n is 21 / 7 = 3; of nine
        // persons three are popped until six are left, and the third one goes. When w exceeds g, n
        // is 0 and random persons go instead.
        const int n = (g + 1) / (w + 1);
        int nTaken = 0;
        for (int step = 0; step < 1000 && persons.GetCount() > 0 && persons.GetCount() > w; ++step) {
          if (n <= 0) {
            const int k = PersonnelDraw(1, persons.GetCount());
            CPerson* p = persons.GetNth(k);
            persons.RemovePerson(p);
            movers.push_back(p);
          } else {
            CPerson* p = persons.PopFront();
            if (++nTaken % n == 0) movers.push_back(p);
          }
        }
      } else {
        // The deficit may be zero or negative, as for nine persons against a share of 6; the loop
        // below then sends nobody there.
        needy.emplace_back(pCastle, w - persons.GetCount());
      }
      if (pOnly) break;
    }
    // 5. Movers go to the needy castles.
    size_t nNext = 0;
    // nNext runs on across the castles, so each mover is tried once. Castles early in the list are
    // filled first, and later ones may get nobody.
    for (auto& [pCastle, nDeficit] : needy) {
      while (nDeficit > 0 && nNext < movers.size()) {
        CPerson* p = movers[nNext++];
        CCastle* pHome = p ? p->GetBaseCastle() : nullptr;
        // An unfit mover is used up without lowering the deficit. He must still be an idle living
        // adult in his home castle's reserve, since the lists were built before any transfer.
        if (!p || !p->IsLivingAdult() || p->m_nBusyTurns != 0 || !pHome || !pHome->m_listReserveGenerals.Contains(p)) continue;
        pHome->SendPersonToCastle(p, pCastle, pHome->m_ptPosition, false, false);
        --nDeficit;
      }
      if (nNext >= movers.size()) break;
    }
  }
  LogMessage(25, "Leaving CNation::AI_Check_GovernmentPersonnel:\n");
}

void CNation::AI_GiveCivilRewards(CPersonList* pCandidates) {
  if (m_nCivilRewardFund < kRewardCost) return;
  CPersonList own;
  // A list handed in by the caller is worked on directly: it is filled if empty, and sorted in
  // place.
  CPersonList& list = pCandidates ? *pCandidates : own;
  if (list.GetCount() == 0) {
    for (CCastle* c : m_castleList.m_lstCastles)
      if (c && !c->IsSpecialCastle() && c->m_pGovernor && !list.Contains(c->m_pGovernor)) list.AddTail(c->m_pGovernor);
    GetGovernmentPersons(false, list);
  }
  if (list.GetCount() == 0) return;
  list.SortByLoyaltyDescending();
  // The later sort decides the order; loyalty can matter only among persons of equal popularity.
  list.SortByPopularityDescending();
  CPersonList copy;
  // The copy holds those not yet rewarded. The first pass strikes out its receivers, so the second
  // doesn't pay them again.
  copy.Assign(&list);
  std::vector<CPerson*> order(list.m_lstPersons.begin(), list.m_lstPersons.end());
  int nGiven = 0;
  // The first pass serves those with loyalty below 75. The fund must stay above the price: 250
  // pays for two rewards and stops at 50, while 200 pays for one and stops at 100.
  for (size_t i = 0; i < order.size() && nGiven < kRewardsPerPass && m_nCivilRewardFund > kRewardCost; ++i) {
    CPerson* p = order[i];
    if (!p || p->m_nLoyalty >= 75) continue;
    ReceiveCivilReward(p);
    m_nCivilRewardFund -= kRewardCost;
    copy.RemovePerson(p);
    ++nGiven;
  }
  nGiven = 0;
  // The second pass ignores loyalty and gives to the most popular of those left, with its own
  // limit of 16.
  while (nGiven < kRewardsPerPass && m_nCivilRewardFund > kRewardCost && copy.GetCount() > 0) {
    CPerson* p = copy.PopFront();
    if (!p) continue;
    ReceiveCivilReward(p);
    m_nCivilRewardFund -= kRewardCost;
    ++nGiven;
  }
}

// Each step runs only if the ones before found nobody, from the sons to a newly made man. Null
// comes back without a campaign, without a castle, or when even the last step fails. The
// candidates are taken by value, so sons added here don't reach the caller's list.
CPerson* CNation::ChooseSuccessor(int32_t nOldRulerID, CPersonList candidates) {
  if (!m_pCampaignData) return nullptr;
  CCampaignData& c = *m_pCampaignData;
  const int nYear = CurrentYear(*this);
  // A nation without castles has no seat for a ruler: nothing is done, and the log says so.
  if (m_castleList.GetCount() == 0) {
    LogMessage(99, "CNation::ChooseSuccessor - nation %d holds no castle; no ruler chosen\n", m_nID);
    return nullptr;
  }
  // 1. The old ruler's sons.
  if (candidates.GetCount() == 0)
    for (CPerson* p : c.m_personList.m_lstPersons)
      if (p && p->m_bAlive && p->m_bMale && nOldRulerID >= 0 && p->IsChildOf(nOldRulerID)) candidates.AddTail(p);
  // 2.-3. The most popular against the heir.
  CPerson* pPopular = nullptr;
  CPerson* pHeir = nullptr;
  int nHeirAge = -1;
  for (CPerson* p : candidates.m_lstPersons) {
    if (!p || !p->m_bAlive || p->IsChild(false) || !p->m_bMale) continue;
    if (!pPopular || p->GetPopularity(false) > pPopular->GetPopularity(false)) pPopular = p;
    if (p->GetAge(nYear) > nHeirAge || (nOldRulerID >= 0 && p->m_nFatherID == nOldRulerID)) {
      pHeir = p;
      nHeirAge = p->GetAge(nYear);
    }
  }
  CPerson* pChosen = nullptr;
  if (pPopular && pHeir) {
    const int a = pPopular->GetPopularity(false), h = pHeir->GetPopularity(false);
    // The popular man needs a lead of at least a fifth: 60 beats an heir with 50, 59 does not. An
    // heir at zero or below keeps his place, which also avoids dividing by zero.
    pChosen = (pPopular != pHeir && a > h && h > 0 && static_cast<float>(a - h) / static_cast<float>(h) >= 0.2f) ? pPopular : pHeir;
  } else {
    pChosen = pHeir ? pHeir : pPopular;
  }
  // 4. The second map's scripted heirs of nation 7.
  if (!pChosen && GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap && m_nID == 7) {
    for (int32_t nID : {10107, 10109})
      if (CPerson* p = c.m_personList.FindById(nID); p && p->IsLivingAdult()) candidates.AddTail(p);
    candidates.SortByPopularityDescending();
    pChosen = candidates.GetFirst();
  }
  // 5. A man of the nation.
  if (!pChosen) {
    CPersonList persons, men;
    CollectPersons(persons, 1, 0, -1, 1, !GAME_IsIrda(), 0);
    for (CPerson* p : persons.m_lstPersons)
      if (p && p->m_bMale) men.AddTail(p);
    if (men.GetCount() > 0) {
      // The draw widens with the nation. Up to 15 castles, the three special orders come up 3
      // times in 15; with 30 castles, 3 times in 30.
      const int r = PersonnelDraw(1, std::max(m_castleList.GetCount(), 15));
      switch (r) {
        case 1:
          men.SortByYearsOfServiceDescending();
          pChosen = men.GetFirst();
          break;
        case 3:
          men.SortByJobRankDescending();
          pChosen = men.GetFirst();
          break;
        case 4:
          men.SortByLeadershipDescending(false);
          pChosen = men.GetFirst();
          break;
        // Only persons of at least general's rank count, without the old ruler and those whose
        // sole job is ninja. If nobody qualifies, pChosen stays null and a new man is made below.
        default:
          // The persons keep no diplomatic merit counter: a draw of 2 takes the most popular
          // general too.
          for (CPerson* p : men.m_lstPersons)
            if (p->GetJobRank(p->m_dwJobFlag) >= p->GetJobRank(PERSON_JOB_GENERAL) && p->m_dwJobFlag != PERSON_JOB_NINJA &&
                p->m_nID != nOldRulerID && (!pChosen || p->GetPopularity(false) > pChosen->GetPopularity(false)))
              pChosen = p;
          break;
      }
      if (pChosen) GivePortrait(pChosen);
    }
  }
  // 6. A new man of the capital.
  CCastle* pCapital = GetCapital();
  // A lost capital is replaced even if a successor is already found, because both the new man and
  // the move need one. The largest plain castle is preferred, then the first in the list.
  if (!pCapital) {
    CCastleList own;
    m_castleList.CopyNonSpecialTo(own);
    pCapital = own.GetLargestCastle(-1);
    if (!pCapital) pCapital = m_castleList.GetAt(1);
    if (pCapital) m_nCapitalID = pCapital->m_nID;
  }
  if (!pChosen && pCapital) {
    // CreatePerson may return a woman; she is passed over and another person is made, with 100
    // tries as the bound.
    for (int nTries = 0; nTries < 100 && !pChosen; ++nTries) {
      CPerson* p = pCapital->CreatePerson(-1, PERSON_JOB_GENERAL, 0.0);
      if (!p) break;
      if (p->m_bMale) pChosen = p;
    }
    if (pChosen) GivePortrait(pChosen);
  }
  if (!pChosen) return nullptr;
  // 7. The new ruler moves to the capital and takes the old ruler's title.
  pChosen->RemoveFromAllPosts(true);
  if (const CPerson* pOld = c.m_personList.FindById(nOldRulerID)) pChosen->m_nTitle = pOld->m_nTitle;
  if (pCapital && pChosen->GetBaseCastle() != pCapital) {
    // The job word is kept across the move and set again afterwards, so SetRuler finds him with
    // the job he had before the transfer.
    const uint32_t dwJob = pChosen->m_dwJobFlag;
    if (CCastle* pHome = pChosen->GetBaseCastle())
      pHome->SendPersonToCastle(pChosen, pCapital, kNowhere, true, false);
    else
      pCapital->AddPerson(pChosen);
    pChosen->SetJobFlag(dwJob);
  }
  SetRuler(pChosen, true);
  return pChosen;
}

ECapturedPersonnelFate CNation::ChooseCapturedPersonnelFate() const {
  const CPerson* pRuler = GetRuler(false);
  if (!pRuler) return CAPTURED_DISMISS_OFFICIALS;
  const float f = pRuler->GetAggressionFactor();
  // The thresholds are tested from the top: 0.8 and above removes all, 0.7 up to 0.8 removes the
  // officials, and the rest dismisses them, as does a nation without a ruler.
  if (f >= 0.8f) return CAPTURED_REMOVE_ALL;
  if (f >= 0.7f) return CAPTURED_REMOVE_OFFICIALS;
  return CAPTURED_DISMISS_OFFICIALS;
}
