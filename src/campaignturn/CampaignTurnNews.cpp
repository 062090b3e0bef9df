// What the campaign's own changes mean for the turn: a death, a coming of age or a capture is
// noticed, a ruler's death shakes his nation, and the old Velmar lord's death asks its question
// once a campaign. Whoever installs the campaign's interface passes its calls on here and shows
// what is answered to be shown.
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaignturn/CampaignTurn.h"
#include "nations/Nation.h"
#include "persons/Person.h"

namespace {
// A person counts as notable above this rating.
constexpr int kNotableStat = 90;
// The value every person of a nation is set to when its ruler dies (the lowest the value takes).
constexpr double kRulerDeathValue = 0.25;
std::string PersonLabel(const CPerson& p) { return std::to_string(p.m_nID); }
}  // namespace

CCampaignTurn::SDeathNews CCampaignTurn::OnPersonDied(CPerson& person, int32_t nCause) {
  SDeathNews news;
  if (nCause == 0 || !m_pCampaign) return news;
  const int32_t nPlayer = m_pCampaign->m_nPlayerNationID;
  const bool bNotable = person.HasAnyStatAbove(kNotableStat);
  // The report of the player's own person waits at his castle.
  if (person.m_nNationID == nPlayer && nPlayer >= 0) {
    if (bNotable && person.IsAdult()) {
      QueueNotice("person died (own nation)", PersonLabel(person) + " cause " + std::to_string(nCause));
      news.bReport = news.bOwn = true;
    }
  } else if (bNotable && person.GetAge(PERSON_CURRENT_YEAR) > 0) {
    QueueNotice("person died", PersonLabel(person) + " cause " + std::to_string(nCause));
    news.bReport = true;
  }
  if (person.m_dwJobFlag == PERSON_JOB_RULER) {
    QueueNotice("ruler died", PersonLabel(person) + " of nation " + std::to_string(person.m_nNationID));
    // The ruler's death shakes every living person of his nation.
    if (CNation* pNation = FindNation(person.m_nNationID)) pNation->SetAllPersonsValue(kRulerDeathValue);
  }
  news.bAskAfterOldVelmarLord = AskAfterOldVelmarLordsDeath(person);
  return news;
}

// The old Velmar ruler serving the Teleth clan: his death while the Velmar clan wars on the
// Teleth asks the player once whether the army is to bring him home.
bool CCampaignTurn::AskAfterOldVelmarLordsDeath(const CPerson& dead) {
  CCampaignData& c = *m_pCampaign;
  if (dead.m_nID != CampaignIds::kVelmarRuler || dead.m_nNationID != CampaignIds::kTeleth)
    return false;
  if (c.m_bMarkerB & WRLD_MARK_RULER_DEATH_ASKED) return false;
  const CNation* pVelmar = FindNation(CampaignIds::kVelmar);
  const CNation* pTeleth = FindNation(CampaignIds::kTeleth);
  if (!pVelmar || !pTeleth || !pVelmar->IsAtWarWith(pTeleth)) return false;
  // Asked once a campaign: the mark is saved with it.
  c.m_bMarkerB |= WRLD_MARK_RULER_DEATH_ASKED;
  QueueNotice("old Velmar lord died", PersonLabel(dead));
  return true;
}

bool CCampaignTurn::OnPersonCameOfAge(const CPerson& person) {
  if (!m_pCampaign || m_bAutoPlay || m_bAllNationsByComputer) return false;
  if (person.m_nNationID != m_pCampaign->m_nPlayerNationID) return false;
  const CNation* pNation = FindNation(person.m_nNationID);
  const bool bRulersChild = pNation && person.IsChildOf(pNation->GetRulerID(false));
  if (!bRulersChild && !person.m_bHistorical) return false;
  QueueNotice("came of age", PersonLabel(person));
  return true;
}

bool CCampaignTurn::OnPersonCaptured(const CPerson& person) {
  if (!m_pCampaign || person.m_nNationID != m_pCampaign->m_nPlayerNationID) return false;
  if (!person.HasAnyStatAbove(kNotableStat) || !person.IsLivingAdult() || person.HasNoPost()) return false;
  QueueNotice("person captured", PersonLabel(person));
  return true;
}
