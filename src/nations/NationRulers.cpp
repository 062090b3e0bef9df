// The persons in a nation's service: the ruler and his reigns, the key posts, the court posts
// and the person who runs the nation's affairs.
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// The superior a key-post holder answers to.
int32_t SuperiorID(const CNation& n, ENationKeyPost ePost) {
  // The prime minister answers to the ruler, the other posts to the prime minister, and -1 stands
  // for a vacant superior. The id is copied at appointment, so filling the superior's post later
  // does not update it here.
  const CPerson* p = ePost == NATION_POST_PRIME_MINISTER ? n.GetRuler(false)
                                                         : n.GetKeyPost(NATION_POST_PRIME_MINISTER);
  return p ? p->m_nID : -1;
}

bool SetKeyPost(CNation& n, ENationKeyPost ePost, CPerson* pPerson) {
  n.m_apKeyPosts[ePost] = pPerson;
  // A null person empties the post and gives false. The former holder's job flag and superior are
  // not touched here.
  if (!pPerson) return false;
  pPerson->m_nSuperiorID = SuperiorID(n, ePost);
  pPerson->m_dwJobFlag = g_adwNationKeyPostJobFlags[ePost];
  pPerson->MarkChanged();
  // The appointment stands in either case; the result just tells whether the new holder is based
  // in the capital.
  return pPerson->m_nBaseCastleID == n.m_nCapitalID;
}

}  // namespace

// Installs a ruler in steps: move him to the capital, open a reign record if asked, take the job
// from other holders, then fill the post. A null person skips all but the last step, so the old
// ruler keeps his job flag.
void CNation::SetRuler(CPerson* pPerson, bool bStartReign) {
  if (pPerson && pPerson->m_nBaseCastleID != m_nCapitalID)
    pPerson->SetBaseCastle(m_nCapitalID, false, false, false);
  if (pPerson && bStartReign && m_pCampaignData) {
    auto* pReign = new CHistoryRecord;
    // The new id is one above the highest in the list, so it has to be read before the record is
    // added.
    pReign->m_nID = m_pCampaignData->m_historyList.GetMaxID() + 1;
    m_pCampaignData->m_historyList.AddTail(pReign);
    pReign->m_dateStart = m_pCampaignData->m_date;
    // Ratings are stored as whole hundredths: 0.427 becomes 43. Gold per head is capped at 1
    // first, so this figure does not exceed 100.
    pReign->m_anFigures[HISTORY_START_GOLD_PER_POPULATION] =
        static_cast<int32_t>(std::lround(100.0 * std::min(GetGoldPerPopulation(), 1.0)));
    pReign->m_anFigures[HISTORY_START_ECONOMY] = static_cast<int32_t>(std::lround(100.0 * GetEconomyRating()));
    pReign->m_anFigures[HISTORY_START_PUBLIC_ORDER] = static_cast<int32_t>(std::lround(100.0 * GetPublicOrderRating()));
    pReign->m_anFigures[HISTORY_START_POPULATION] = GetPopulation();
    pReign->m_nPersonID = pPerson->m_nID;
    pReign->m_nNationID = m_nID;
    pPerson->m_listHistoryIDs.AddTail(pReign);
  }
  if (pPerson) {
    // One ruler at a time: whoever else of the nation still holds the ruler's job steps down
    // to general (the ruler is found by that job, so two holders would leave the nation to
    // whichever comes first in the person list).
    if (m_pCampaignData)
      for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
        if (p && p != pPerson && p->m_nNationID == m_nID && (p->m_dwJobFlag & PERSON_JOB_RULER)) {
          // The whole job flag is replaced, not just the ruler bit, so other job bits he held are
          // lost as well.
          p->m_dwJobFlag = PERSON_JOB_GENERAL;
          p->MarkChanged();
        }
    pPerson->m_dwJobFlag = PERSON_JOB_RULER;
    pPerson->MarkChanged();
  }
  m_apKeyPosts[NATION_POST_RULER] = pPerson;
}

bool CNation::SetPrimeMinister(CPerson* p) { return SetKeyPost(*this, NATION_POST_PRIME_MINISTER, p); }
bool CNation::SetPost4000Holder(CPerson* p) { return SetKeyPost(*this, NATION_POST_HIGH_OFFICER, p); }
bool CNation::SetEconomicMinister(CPerson* p) {
  return SetKeyPost(*this, NATION_POST_ECONOMIC_MINISTER, p);
}
bool CNation::SetMilitaryMinister(CPerson* p) {
  return SetKeyPost(*this, NATION_POST_MILITARY_MINISTER, p);
}
bool CNation::SetCultureMinister(CPerson* p) {
  return SetKeyPost(*this, NATION_POST_CULTURE_MINISTER, p);
}

void CNation::GetGovernmentPersons(bool bWithRuler, CPersonList& listOut) const {
  // Without a capital the list is left as it came. Otherwise holders are appended in a fixed
  // order, the ruler first if wanted, and vacant posts are skipped, so readers need no null test.
  if (!GetCapital()) return;
  if (bWithRuler)
    if (CPerson* p = GetRuler(false)) listOut.AddTail(p);
  for (ENationKeyPost e : {NATION_POST_PRIME_MINISTER, NATION_POST_HIGH_OFFICER,
                           NATION_POST_ECONOMIC_MINISTER, NATION_POST_MILITARY_MINISTER,
                           NATION_POST_CULTURE_MINISTER})
    if (CPerson* p = m_apKeyPosts[e]) listOut.AddTail(p);
}

void CNation::FillGovernmentPosts() {
  // Only the posts nobody holds are handed out: a held post (the ruler's post 0 first of all)
  // would take a candidate only to refuse him.
  CIntList posts;
  m_government.GetFreePosts(posts);
  CPersonList candidates;
  CollectPersons(candidates, 1, 0, -1, 1, false, 0);
  candidates.SortByPopularityAscending();
  for (int32_t nPost : posts.m_lstValues) {
    // One candidate is taken per free post and not put back. If he fails the test below, the post
    // stays free in this call and the next post gets the next candidate.
    CPerson* p = candidates.PopFront();
    if (!p) break;
    // A candidate without a post, or one whose post ranks below the free one, moves up; a
    // holder of a higher post is not demoted into it.
    if (p->m_nTitle == -1 || (p->m_nTitle < GOVERNMENT_NO_POST && p->m_nTitle > nPost)) {
      // For a free post 7 a holder of post 12 moves up, while a holder of post 5 stays where he
      // is. The two results are required by the call and not read afterwards.
      int nResult = 0;
      int nDisplaced = 0;
      m_government.AppointPerson(nPost, p, &nResult, &nDisplaced, false);
    }
  }
}

// Picks from the persons present in the capital one who is a living adult, not busy, based there
// and in a job. Null comes back when the capital is not among the nation's castles or nobody
// qualifies.
CPerson* CNation::GetPersonInCharge(bool bRulerMayBeChosen) const {
  LogMessage(LOG_TRACE, "Entering CNation::GetPersonInCharge():\n");
  CPerson* pChoice = nullptr;
  if (const CCastle* pCapital = m_castleList.FindByID(m_nCapitalID)) {
    for (CPerson* p : pCapital->m_personList.m_lstPersons) {
      if (!p || !p->IsLivingAdult() || p->m_nBusyTurns != 0) continue;
      if (p->m_dwJobFlag == PERSON_JOB_FREE || p->m_nBaseCastleID != pCapital->m_nID) continue;
      // The ruler is recognised by a bit, the free and ninja jobs by the whole flag value, so the
      // tests are not interchangeable.
      if (!bRulerMayBeChosen && (p->m_dwJobFlag & PERSON_JOB_RULER)) continue;
      if (p->m_dwJobFlag == PERSON_JOB_NINJA) continue;
      if (!pChoice) {
        pChoice = p;
        continue;
      }
      const int nRank = p->GetJobRank(p->m_dwJobFlag);
      const int nChoiceRank = pChoice->GetJobRank(pChoice->m_dwJobFlag);
      // Against a choice of rank 20, rank 31 wins outright, ranks 20 to 30 win by greater
      // popularity and rank 19 loses. This is settled pair by pair, so the order of the list can
      // matter. Take ranks 20, 28 and 31 with popularity 500, 400 and 300: in that order the third
      // is chosen, but with the second placed first, he stays.
      if (nRank > nChoiceRank + 10 ||
          (nRank >= nChoiceRank && nRank <= nChoiceRank + 10 &&
           p->m_nPopularity > pChoice->m_nPopularity))
        pChoice = p;
    }
  }
  LogMessage(LOG_TRACE, "Leaving CNation::GetPersonInCharge()\n");
  return pChoice;
}

double CNation::GetAverageLoyalty(bool bAdultsOnly, bool bWithRuler, bool bWithNinjas) const {
  CPersonList list;
  CollectPersons(list, 0, 0, -1, 1, false, 0);
  int64_t nSum = 0;
  int n = 0;
  for (const CPerson* p : list.m_lstPersons) {
    // The collection above is made without the adult filter, so the three switches are applied
    // here before a person enters either the sum or the count.
    if (bAdultsOnly && !p->IsAdult()) continue;
    if (!bWithRuler && (p->m_dwJobFlag & PERSON_JOB_RULER)) continue;
    if (!bWithNinjas && p->m_dwJobFlag == PERSON_JOB_NINJA) continue;
    nSum += p->m_nLoyalty;
    ++n;
  }
  // Nobody left gives 0.0, which a caller cannot tell from a true average of zero. Loyalties of 80
  // and 45 give 62.5.
  return n ? static_cast<double>(nSum) / n : 0.0;
}

CPerson* CNation::GetBestCapitalPerson(bool bMayKeepRuler, bool bRulerCandidate) const {
  const CCastle* pCapital = GetCapital();
  if (!pCapital) return nullptr;
  CPersonList list;
  for (CPerson* p : pCapital->m_personList.m_lstPersons)
    if (p && p->m_nNationID == m_nID && p->IsLivingAdult()) list.AddTail(p);
  list.SortByIntelligenceDescending(true);
  CPerson* pRuler = GetRuler(false);
  // The roll is made when both switches are set and there is a ruler; otherwise the random stream
  // is not advanced. With boldness 40, rolls under 40 return him at once. After a higher roll he
  // can still win on intelligence if he is in the list.
  if (bMayKeepRuler && bRulerCandidate && pRuler &&
      RandomInt(1, 100, 0, __FILE__, __LINE__) < pRuler->m_nBoldness)
    return pRuler;
  if (!bRulerCandidate && pRuler) list.RemovePerson(pRuler);
  return list.GetFirst();
}

// Ranks each castle's persons separately, then merges the leading nPerCastle of each into listOut,
// which is kept in descending order and at most nTotal long. A list that already holds persons
// must be sorted that way, since the last entry is taken as the weakest.
void CNation::CollectMostPopular(CPersonList& listOut, int nTotal, int nPerCastle,
                                 bool bWithOfficials, bool bWithRulers) const {
  // Besides saving work, this keeps back() below from being called on an empty list.
  if (nTotal <= 0) return;
  auto popularity = [](const CPerson* p) { return p->GetPopularity(false); };
  for (const CCastle* pCastle : m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    CPersonList best;
    for (CPerson* p : pCastle->m_personList.m_lstPersons) {
      if (!p || !p->IsLivingAdult()) continue;
      if (!bWithOfficials && (p->m_dwJobFlag & PERSON_JOB_GOVERNMENT_MASK)) continue;
      if (!bWithRulers && (p->m_dwJobFlag & PERSON_JOB_RULER)) continue;
      best.InsertByPopularityDescending(p);
    }
    int n = 0;
    for (CPerson* p : best.m_lstPersons) {
      if (n++ >= nPerCastle) break;
      if (listOut.GetCount() >= nTotal) {
        // A new person replaces the least popular one when he is more popular.
        if (popularity(listOut.m_lstPersons.back()) >= popularity(p)) continue;
        // With two places held by 90 and 60, a person of 75 pushes out the 60, while another 60
        // does not, since ties favour the one already listed.
        listOut.m_lstPersons.pop_back();
      }
      listOut.InsertByPopularityDescending(p);
    }
  }
}

void CNation::GiveGoldToPeasants(bool bGive) {
  if (!bGive) {
    // A refusal costs no gold; the ruler's popularity is adjusted by a factor of -0.05 instead.
    if (CPerson* pRuler = GetRuler(false)) pRuler->AdjustPopularityByFactor(-0.05, 3);
    return;
  }
  if (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY) {
    m_nTreasury -= 1000;
  } else {
    CCastle* pCapital = GetCapital();
    // Without the national treasury the capital pays, so with no capital the method ends before
    // anyone's satisfaction changes.
    if (!pCapital) return;
    pCapital->m_resource.m_nGold -= 1000;
  }
  CPersonList list;
  // The last argument limits the collection to adults, from the nation's ordinary castles and not
  // just from the capital.
  CollectPersons(list, 0, 0, -1, 1, false, 1);
  for (CPerson* p : list.m_lstPersons) p->AdjustSatisfaction(5, 13);
}
