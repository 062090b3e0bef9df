// Satisfaction, popularity and loyalty: how they move by cause, what a change of nation does to
// them, a person's attraction to a ruler and the per-turn steps the campaign map runs.
#include <algorithm>
#include <climits>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonItemSums.h"
#include "shell/DDMode.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"

namespace {
constexpr uint32_t kEffectPopularity = 0x1000;
// Six bits, 22 to 27, that outlast a turn; UpdateSatisfactionForTurn starts its new word from them
// and drops the others.
constexpr uint32_t kCarriedEventBits = 0x0FC00000;
constexpr uint32_t kEventRivalry = 0x10000000;
constexpr uint32_t kEventResentsRuler = 0x800;
constexpr uint32_t kEventDemoted = 8;
constexpr int kCauseSympathy = 4;
constexpr int kCauseContentment = 6;
constexpr int kCauseGrievance = 8;
constexpr int kCauseSpouse = 15;
constexpr int kCauseJobRank = 1;

// The loyalty change a satisfaction loss brings at an integrity.
int LoyaltyLoss(int nAmount, int nIntegrity) {
  // nAmount is negative here and so is the result, or 0. A loss of 10 costs 5 loyalty at integrity
  // 75; a loss of 4 at integrity 35 has factor 6 - 3 = 3 and costs 12.
  if (nIntegrity >= 90) return 0;
  if (nIntegrity >= 80) return RoundToInt(nAmount * 0.35);
  if (nIntegrity >= 70) return RoundToInt(nAmount * 0.5);
  if (nIntegrity >= 60) return RoundToInt(nAmount * 0.75);
  // Below 60 every ten points of integrity less multiply the loss by one more.
  const int nFactor = nIntegrity < 10 ? 6 : 6 - nIntegrity / 10;
  return nAmount * nFactor;
}

// The loyalty change a satisfaction gain brings at an integrity (loyalty below 75).
int LoyaltyGain(int nAmount, int nIntegrity) {
  // The lower the integrity, the more a gain is worth: 10 brings 8 at integrity 75, 10 at 50 and
  // 16 at 15.
  if (nIntegrity >= 90) return 0;
  if (nIntegrity >= 80) return RoundToInt(nAmount * 0.75);
  if (nIntegrity >= 70) return RoundToInt(nAmount * 0.8);
  if (nIntegrity >= 60) return RoundToInt(nAmount * 0.85);
  if (nIntegrity >= 40) return nAmount;
  if (nIntegrity >= 30) return RoundToInt(nAmount * 1.25);
  if (nIntegrity >= 20) return RoundToInt(nAmount * 1.4);
  if (nIntegrity >= 10) return RoundToInt(nAmount * 1.6);
  return static_cast<int>(nAmount * 1.8);
}

bool IsInList(const CIntList& list, int32_t nID) { return list.Contains(nID); }
}  // namespace

// The central step for satisfaction: it records the change by cause, passes it on to the
// popularity of the ruler and prime minister, and finally moves loyalty. Since it changes other
// persons too, a call made in a loop over a nation reaches its leaders once for each person.
void CPerson::AdjustSatisfaction(int nAmount, int nCause) {
  if (nAmount == 0 || IsChild(true)) return;
  // The limited amount is what gets recorded and passed on, even where satisfaction itself has
  // less room: at 95 a gain of 10 ends at 100 but counts as 10 everywhere else.
  nAmount = std::clamp(nAmount, -100, 100);
  m_memory.RecordSatisfaction(nCause, nAmount);
  LogMessage(LOG_ERROR, "CPerson::AdjustSatisfaction(id:%d, name:%s, amount:%d, cause:%d)\n", m_nID,
             m_szFullName, nAmount, nCause);
  m_nSatisfaction = std::clamp(m_nSatisfaction + nAmount, 1, 100);

  CNation* pNation = GetNation();
  CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  if (pRuler) {
    CPerson* pPrime = pNation->GetPrimeMinister(false);
    int p = nAmount;
    if (GAME_IsIrda()) {
      // The more castles a nation has, the less one person's mood weighs. With 5 castles k is 10,
      // so a loss of 30 at a satisfaction below 70 becomes -3; a popularity of 600 then multiplies
      // it by 2 to give -6. Below a popularity of 250 the integer factor is 0. The tests see the
      // satisfaction already changed above.
      const int k = pNation->m_castleList.GetCount() + 5;
      if (nAmount > 0 && m_nSatisfaction > 70)
        p = std::max(1, nAmount / k);
      else if (nAmount < 0 && m_nSatisfaction < 70)
        p = std::clamp(nAmount / k, -5, -1);
      p = p * (GetPopularity(false) / 250);
    }
    // A ruler's own mood does not feed back into his popularity, and the test further down spares
    // the prime minister in the same way.
    if (m_dwJobFlag != PERSON_JOB_RULER) {
      LogMessage(LOG_ERROR,
                 "CPerson::AdjustSatisfaction(ID:%d, Name:%s, Adj amount:%d, Job: %d, Popularity: "
                 "%d, Ambition: %d, Cause:%d, Ruler:%s, Adjust pop:%d)\n",
                 m_nID, m_szFullName, nAmount, static_cast<int>(m_dwJobFlag), m_nPopularity,
                 m_nAmbition, nCause, pRuler->m_szFullName, p);
      pRuler->AdjustPopularity(p, kCauseSympathy);
      if (m_dwJobFlag != PERSON_JOB_PRIME_MINISTER && pPrime && pPrime != this) {
        LogMessage(LOG_ERROR, "Also(PM:%s, adjust pop:%d)\n", pPrime->m_szFullName, p);
        pPrime->AdjustPopularity(p, kCauseSympathy);
      }
    }
  }

  const int i = m_nIntegrity;
  // Losses always go through the integrity table. Gains lift loyalty only as far as 75; from there
  // on they do nothing, except that integrity of 90 or more sets it straight to 100.
  if (nAmount < 0) {
    AdjustLoyalty(LoyaltyLoss(nAmount, i));
  } else if (m_nLoyalty < 75) {
    AdjustLoyalty(LoyaltyGain(nAmount, i));
    if (m_nLoyalty > 75) m_nLoyalty = 75;
  } else if (i >= 90) {
    m_nLoyalty = 100;
  }
}

int CPerson::GetPopularity(bool bWithItems) const {
  // Summed in 64 bits and cut to the int range at the end. The floor of 1 applies before the items
  // are added, so without items the result is at least 1.
  int64_t nValue =
      int64_t{m_reward.GetMeritValue(true)} / 10 + GetPopularityBonusByTitle() + m_nPopularity;
  if (nValue < 1) nValue = 1;
  if (bWithItems) nValue += SumItemEffect(GetOwnedItems(*this), kEffectPopularity);
  return static_cast<int>(std::min<int64_t>(nValue, INT32_MAX));
}

void CPerson::AddFormerNation(int32_t nNationID) {
  // An id of -1 stands for no nation and is not kept. Duplicates are, so a person who leaves the
  // same nation twice has it listed twice.
  if (nNationID != -1) m_memory.m_listFormerNations.AddTail(nNationID);
}

void CPerson::SetNationID(int32_t nNationID) {
  const int32_t nOld = m_nNationID;
  // Set before GetNation is called, so the ruler looked up below is the new one. Without campaign
  // data, or with the same id, nothing else happens.
  m_nNationID = nNationID;
  if (!m_pCampaignData || nNationID == nOld) return;
  const CNation* pNation = GetNation();
  if (const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr) {
    const int r = pRuler->m_nIntegrity;
    const int i = m_nIntegrity;
    // The first matching case wins, so the order matters. Ruler 95 and person 92 give loyalty 92
    // and satisfaction 72; ruler 80 and person 95 give 80 and 65. Ruler 20 with person 95 stops at
    // the third case with loyalty 91, before the fourth could give 61. The values are set
    // directly, so no cause history records them. Without a ruler both stay as they were.
    if (r > 90 && i > 90) {
      m_nLoyalty = i;
      m_nSatisfaction = i - 20;
    } else if (r > 75 && i > 75) {
      m_nLoyalty = r;
      m_nSatisfaction = r - 15;
    } else if (i > 90 && r < 50) {
      m_nLoyalty = 91;
      m_nSatisfaction = r;
    } else if (i > 75 && r < 25) {
      m_nLoyalty = 61;
      m_nSatisfaction = r;
    } else {
      m_nSatisfaction = 61;
      // A ruler of integrity 50 gives 40, raised to 65.
      m_nLoyalty = std::clamp(r - 10, 65, 90);
    }
  }
  m_memory.Reset();
  m_dateJoined = m_pCampaignData->m_date;
  // Base popularity is 1 at the least: halving a popularity of 1 keeps it.
  m_nPopularity = std::max(m_nPopularity / 2, 1);
  m_nReputation /= 2;
  m_reward.m_nRewardLevel = 0;
  AddFormerNation(nOld);
}

// Scores from 0 to 100 how strongly the ruler draws this person, with the castle's governor adding
// his part when there is one. Personal ties decide first, and only strangers are weighed by
// charisma and popularity.
int CPerson::GetAttractionToRuler(const CNation* pNation, const CCastle* pCastle) const {
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  if (!pRuler) return 0;
  const CPerson* pGovernor = pCastle ? pCastle->m_pGovernor : nullptr;
  const CIntList& disliked = m_memory.m_listDislikedIDs;
  // Tested before the ties below, so disliking the governor outweighs even favouring the ruler.
  // Integrity 70 leaves 30.
  if (IsInList(disliked, pRuler->m_nID) || (pGovernor && IsInList(disliked, pGovernor->m_nID)))
    return std::max(0, 100 - m_nIntegrity);
  if (IsInList(pRuler->m_memory.m_listFavouredIDs, m_nID) ||
      IsInList(m_memory.m_listFavouredIDs, pRuler->m_nID) || pRuler->m_nID == m_nBondedPersonID ||
      pRuler->m_nID == m_nSpouseID || pRuler->m_nSpouseID == m_nID)
    return 100;
  if (IsCloseRelativeOf(*pRuler)) return 90;
  const int nCharisma = pRuler->m_nCharisma + (pGovernor ? pGovernor->m_nCharisma : 0);
  // Ruler and governor with charisma 80 and 60 give 140 / 5 = 28; a ruler 600 more popular than
  // this person adds 10, for 38.
  const int v = nCharisma / 5 + (pRuler->GetPopularity(false) - GetPopularity(false)) / 60;
  return std::clamp(v, 0, 100);
}

bool CPerson::Favours(const CPerson& other) const {
  // The order settles conflicts: a favoured id wins over a disliked one, and a dislike wins over
  // kinship, ability and integrity.
  if (IsInList(m_memory.m_listFavouredIDs, other.m_nID)) return true;
  if (IsInList(m_memory.m_listDislikedIDs, other.m_nID)) return false;
  if (IsCloseRelativeOf(other) || other.m_nID == m_nBondedPersonID) return true;
  if (m_nAmbition > 75) {
    if (other.m_nLeadership > 65 || other.m_nPoliticalSkill > 65) return true;
    const CCastle* pCastle = GetBaseCastle();
    if (other.m_nSpecialUnitSkill > 65 && pCastle && pCastle->m_nSpecialUnitID > 0) return true;
  }
  return other.m_nIntegrity > 70;
}

// More than a question: when the castle names this person governor but his job flag does not, it
// changes the flag and runs the appointment. Callers should expect job changes from it, for others
// in the castle too.
bool CPerson::ConfirmGovernorJob() {
  CCastle* pCastle = m_pCampaignData ? GetBaseCastle() : nullptr;
  if (!pCastle || pCastle->m_pGovernor != this) return false;
  if (m_dwJobFlag & PERSON_JOB_GOVERNOR) return true;
  m_dwJobFlag = PERSON_JOB_GOVERNOR;
  MarkChanged();
  // Every holder of the governor's job in the castle is made governor in turn; then this person
  // is appointed through the castle's rules, so the others give the post up.
  const CPersonList copy(pCastle->m_personList);
  for (CPerson* pOther : copy.m_lstPersons)
    if (pOther && pOther->m_bAlive && !pOther->IsChild(true) && (pOther->m_dwJobFlag & PERSON_JOB_GOVERNOR))
      pCastle->SetGovernorByID(pOther->m_nID);
  pCastle->SetGovernor(this, PERSON_JOB_GOVERNOR, PERSON_JOB_GOVERNOR, pCastle);
  return true;
}

void CPerson::UpdatePopularityForTurn() {
  AdjustPopularity(1, 8);
  CCastle* pCastle = m_pCampaignData ? GetBaseCastle() : nullptr;
  if (!pCastle) return;
  const bool bRuler = IsRuler();
  if (!bRuler && !ConfirmGovernorJob()) return;
  // A well-supplied castle reflects on the man who runs it, and on his ruler.
  const int g = pCastle->GetResourceAmount(5, true, false, false, true) / 250 + 1;
  AdjustPopularity(g, 2);
  if (bRuler || !pCastle->m_pNation) return;
  // The ruler gains the same amount again for each governor who runs this step, on top of what his
  // own castle brings him.
  if (CPerson* pRuler = pCastle->m_pNation->GetKeyPostHolder(NATION_POST_RULER, true); pRuler && pRuler != this)
    pRuler->AdjustPopularity(g, 2);
}

// Builds the turn's event bits while moving satisfaction, under one of two rule sets chosen by
// game variant. The first goes by loyalty and ambition, the second by job changes, length of
// service and the ruler's standing.
uint32_t CPerson::UpdateSatisfactionForTurn() {
  uint32_t s = m_memory.m_dwEventBits & kCarriedEventBits;
  const EGameVariant variant = GAME_GetVariant();
  if (variant == EGameVariant::Brask || variant == EGameVariant::Pemra ||
      variant == EGameVariant::Ozul) {
    if (m_nLoyalty < 49) {
      // A draw of 1 or 2 restores some satisfaction: ambition 40 gives 60 / 33 + 1 = 2.
      if (RandomInt(1, 12, 0, __FILE__, __LINE__) < 3)
        AdjustSatisfaction((100 - m_nAmbition) / 33 + 1, kCauseContentment);
      // Tested again because the gain above may have lifted loyalty out of this range.
      if (m_nLoyalty < 49) s |= kEventRivalry;
    } else if (m_nAmbition > 25 && m_nIntegrity < 75 && m_nLoyalty > 59) {
      // An ambitious person resents a superior he outshines by more than 200. The loss is ambition
      // / 33, so 80 costs 2, while 26 to 32 give 0, which AdjustSatisfaction ignores.
      const CPerson* pSuperior = GetSuperior();
      if (pSuperior &&
          int64_t{GetPopularity(false)} + m_nPoliticalSkill + m_nAmbition >
              int64_t{pSuperior->GetPopularity(false)} + pSuperior->m_nPoliticalSkill + 200)
        AdjustSatisfaction(-m_nAmbition / 33, kCauseGrievance);
    } else {
      AdjustSatisfaction(1, kCauseContentment);
      const CPerson* pSpouse = m_pCampaignData && m_nSpouseID != -1
                                   ? m_pCampaignData->m_personList.FindById(m_nSpouseID)
                                   : nullptr;
      if (pSpouse && pSpouse->m_bAlive && pSpouse->m_nNationID == m_nNationID)
        AdjustSatisfaction(5, kCauseSpouse);
    }
    m_memory.m_dwEventBits = s;
    return s;
  }

  const int32_t nYear = m_pCampaignData ? m_pCampaignData->m_date.m_nYear : 1548;
  // The year of joining counts as 1, so the rules below start in the following calendar year. The
  // early return leaves the stored event bits untouched.
  const int64_t nService = int64_t{nYear} - m_dateJoined.m_nYear + 1;
  if (m_memory.m_listJobHistory.IsEmpty() || IsChild(true) || nService <= 1) return 0;
  const int c = GetJobRank(0);
  // When no other job is remembered, GetBestRecentJob gives 0; both ranks then come from the same
  // call and diff is 0.
  const int d = GetJobRank(m_memory.GetBestRecentJob(3));
  const int diff = c - d;
  // Ambition sharpens the effect of a job change: at 90 the divisor is 1 and a drop of 400 costs
  // 4; at 50 it is 5 and the same drop comes to 0.
  const int f = std::max(1, (101 - m_nAmbition) / 10);
  if (diff < -100) {
    s |= kEventDemoted;
    if (m_memory.GetTurnsSinceBestJob(12) >= 1) AdjustSatisfaction(diff / f / 100, kCauseJobRank);
    if (d >= 500) {
      // The fall of a popular high-ranking person unsettles those in the nation's castles with a
      // lower base popularity. A popularity of 1000 gives -2; at 250 or less the effect is left
      // out.
      const double x = GetPopularity(false) * -20.0 / 10000.0;
      const CNation* pNation = GetNation();
      if (x < -0.5 && pNation)
        for (const CCastle* pCastle : pNation->m_castleList.m_lstCastles)
          for (CPerson* pOther : pCastle->m_personList.m_lstPersons)
            if (pOther && pOther->m_nPopularity < m_nPopularity)
              pOther->AdjustSatisfaction(RoundToInt(x), kCauseSympathy);
    }
  } else if (diff > 100 && m_memory.GetTurnsSinceBestJob(12) >= 1) {
    AdjustSatisfaction(diff / f / 100, kCauseJobRank);
  }
  if (m_nAmbition > 25 && m_nIntegrity < 75) {
    const CPerson* pSuperior = GetSuperior();
    if (pSuperior &&
        int64_t{GetPopularity(false)} + m_nPoliticalSkill + m_nAmbition >
            int64_t{pSuperior->GetPopularity(false)} + pSuperior->m_nPoliticalSkill + 200) {
      s |= kEventRivalry;
      AdjustSatisfaction(-m_nAmbition / 33, kCauseGrievance);
    }
  }
  const CNation* pNation = GetNation();
  if (const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr) {
    const int e = pRuler->GetPopularity(false) - GetPopularity(false);
    // A ruler ahead by 1000 gives a limit of 200, about a 2 percent chance. When he is not ahead,
    // the draw can never fall below the limit.
    if (RandomInt(1, 10000, 0, __FILE__, __LINE__) < e / 5) AdjustSatisfaction(1, kCauseGrievance);
    // The order of these tests matters: ambition above 0 guards the division, and
    // ConfirmGovernorJob, which can change jobs, and the random draw run only once all the tests
    // before them hold.
    if (e < -500 && m_nAmbition > 0 && GetPopularity(false) >= 5000 / m_nAmbition &&
        pRuler != this && m_nIntegrity < 80 && m_nAmbition > 60 && nService > 2 &&
        GetAge(INT32_MAX) > 20 && !ConfirmGovernorJob() &&
        RandomInt(1, 100, 0, __FILE__, __LINE__) < 25) {
      AdjustSatisfaction(-m_nAmbition / 33, kCauseGrievance);
      if (m_nAmbition / 33 > 0) s |= kEventResentsRuler;
    }
  }
  m_memory.m_dwEventBits = s;
  return s;
}

void CPerson::ApplyLinkedPersonRoll() {
  if (m_nLinkedPersonID == -1 || !m_pCampaignData) return;
  CPerson* pLinked = m_pCampaignData->m_personList.FindById(m_nLinkedPersonID);
  if (!pLinked || !pLinked->IsLivingAdult()) return;
  // Intelligence 80 succeeds in 80 of 500 draws, or 16 percent. The popularity change falls on
  // this person, the mark on the linked one.
  if (RandomInt(1, 500, 0, __FILE__, __LINE__) <= pLinked->GetIntelligence(true)) {
    AdjustPopularityByFactor(-0.5, 3);
    pLinked->m_memory.m_dwMarkFlags |= 1;
  }
}

bool CPerson::HasUntoldEvents() {
  if (m_dwJobFlag == PERSON_JOB_RULER || m_dwJobFlag == PERSON_JOB_NINJA ||
      IsGenericCharacter(true))
    return false;
  // A carried bit stays quiet while one of the six newest talks holds it, and counts as untold
  // again after that.
  return m_memory.GetUntoldEventBits(6) != 0;
}

void CPerson::GrantCivilReward(int nAmount) {
  AdjustPopularity(nAmount, 5);
  // The gain depends on ambition, not on the size of the reward: ambition 70 brings 14, and below
  // 5 it is 0 and ignored.
  AdjustSatisfaction(m_nAmbition / 5, 2);
}

void CPerson::MarkChanged() {
  // Changes are collected only in this mode, and each person is listed once however often he
  // changes.
  if (!m_pCampaignData || g_nCurrentModeId != MODE_WRLD) return;
  if (!m_pCampaignData->m_listChangedPersons.Contains(this))
    m_pCampaignData->m_listChangedPersons.AddTail(this);
}
