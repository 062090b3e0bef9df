// The general events of Irda and Ulvo as the map shows them: the turn's news pictures, its
// questions and offers, and the answers to the questions (the plundering army, the new religion
// and the religious name), with the gifts' pop-ups.
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgSpecialItem.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

const CPoint2i kIrdaEventAt(213, 171);
// The gift pop-up's own text: a block id of its own beside the item's description.
constexpr int32_t kGiftTextID = 4;
// The questions the answers tell apart, the new religion and the once-only bits its answers set.
const char* const kPlunderingQuestion = CCampaignEvents::kPlunderingQuestion;
const char* const kConversionQuestion = CCampaignEvents::kConversionQuestion;
const char* const kMissionQuestion = CCampaignEvents::kMissionQuestion;
const char* const kNameQuestion = CCampaignEvents::kNameQuestion;
// A death with no report of its own.
constexpr int32_t kExecutionCause = 1;

}  // namespace

// The picture is given by path and gets the variant's folder here, whereas ShowGeneralNewsOfFile
// takes a file number. If the key has no text, the picture is shown alone.
void CDDModeWrld::OnEventNewsPicture(const char* pszPicture, const char* pszKey) {
  auto* pNews = new CDDDlgClickableImage(FILE_AddVariantFolder(pszPicture).c_str(), kIrdaEventAt, false);
  if (const CTextBlock* p = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszKey) : nullptr)
    pNews->NewTextBlockLike(0, p, CPoint2i(50, 50));
  pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  pNews->m_bOwnerFlag = true;
  ShowEventDialog(pNews);
}

void CDDModeWrld::ShowGeneralNewsOfFile(int32_t nFileID, const char* pszKey) {
  // ShowEventAnswer has already shown the pop-up when it returns, so the category is added
  // afterwards, and only if there is a dialog to mark.
  if (CDDDialog* pNews = ShowEventAnswer(nFileID, pszKey, false))
    pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
}

// This differs from ShowGeneralNewsOfFile only in leaving the pop-up's category as ShowEventAnswer
// set it.
void CDDModeWrld::OnEventAnswerNews(int32_t nFileID, const char* pszKey) {
  (void)ShowEventAnswer(nFileID, pszKey, false);
}

void CDDModeWrld::OnKeyedEventQuestion(const SCampaignQuestion& q, int32_t nBackgroundFileID) {
  CDDDialog* pAsk = RaiseEventQuestion(q.strKey.c_str(), nBackgroundFileID, 0);
  pAsk->m_bOwnerFlag = false;
  AskQuestion(pAsk, q);
}

void CDDModeWrld::ShowDisloyalGeneralNewsIrda(CPerson& general) {
  ShowEventDialog(new CDDDlgClickableImage(EventBackground(10015).c_str(), kIrdaEventAt, CPoint2i(36, 65), &general, 0,
                                           "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_GENERAL_LEAVING",
                                           CPoint2i(165, 50), true, false));
}

void CDDModeWrld::OnPlunderingArmyQuestion(const SCampaignQuestion& q, CPerson& commander) {
  const std::string strBackground = EventBackground(10047);
  auto* pAsk = new CDDDlgConfirmWithPortrait(&commander, kIrdaEventAt, CPoint2i(36, 65), strBackground.c_str(),
                                             CPoint2i(165, 50), CPoint2i(333, 298), CPoint2i(433, 298),
                                             kPlunderingQuestion, 0, 1539, false, true, false);
  pAsk->m_nID = EventTextIndex(kPlunderingQuestion);
  pAsk->m_anOwnerData[WRLD_DLG_VALUE1] = commander.m_nID;
  AskQuestion(pAsk, q);
  ShowEventDialog(pAsk);
}

// With a daughter, the dialog's constructor takes both her and the text key. Without one, the
// constructor knows only the item, so the gift's text is added as a separate block under
// kGiftTextID, a number chosen to stay apart from the item's description.
void CDDModeWrld::OnSpecialItemGift(CSpecialItem& item, CPerson* pDaughter, const char* pszKey) {
  CDlgSpecialItem* pGift = nullptr;
  if (pDaughter) {
    pGift = new CDlgSpecialItem(EventBackground(10024).c_str(), &item, pDaughter, 0, pszKey);
  } else {
    pGift = new CDlgSpecialItem(EventBackground(10023).c_str(), &item);
    if (const CTextBlock* p = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszKey) : nullptr)
      pGift->NewTextBlockLike(kGiftTextID, p, CPoint2i(165, 50));
  }
  // The category is set for both forms of the gift, and before the dialog is shown.
  pGift->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  ShowEventDialog(pGift);
}
