// The general events of a ruler's court in Irda and Ulvo as the map shows them: the news of the
// courtier who took his life, the store holder's offer, and the answers to the questions of the
// converts murdered by villagers and of the merchants' free trade.
#include <utility>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

const CPoint2i kCourtEventAt(213, 171);
constexpr int kCourtNewReligion = CCampaignEvents::kNewReligion;
constexpr double kCourtConvertsShare = CCampaignEvents::kConvertsShare;
// The nation's stored event word: bit of the free trade it allowed.
constexpr uint32_t kCourtNationFreeTrade = 0x1000;
const char* const kCourtMurderQuestion = CCampaignEvents::kConvertsMurderQuestion;
const char* const kCourtFreeTradeQuestion = CCampaignEvents::kFreeTradeQuestion;

}  // namespace

void CDDModeWrld::OnCourtierSuicide(CPerson& courtier) {
  delete m_pCourtierNews;
  m_pCourtierNews = new CDDDlgClickableImage(EventBackground(10014).c_str(), kCourtEventAt, CPoint2i(36, 65), &courtier,
                                             0, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_EVIL_FACTOR_SUICIDE",
                                             CPoint2i(165, 50), true, false);
}

void CDDModeWrld::OnCourtierGone() {
  CDDDlgClickableImage* pNews = std::exchange(m_pCourtierNews, nullptr);
  if (!pNews) return;
  // The record is gone with him; the pop-up keeps only his picture and name.
  pNews->m_pPerson = nullptr;
  pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  ShowEventDialog(pNews);
}

