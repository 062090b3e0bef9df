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

void CDDModeWrld::OnKeyedEventQuestion(const char* pszKey, int32_t nBackgroundFileID) {
  // RaiseEventQuestion does the building, and the owner flag is cleared on the dialog it returns,
  // so this line must come before that one.
  CDDDialog* pAsk = RaiseEventQuestion(pszKey, nBackgroundFileID, 0);
  pAsk->m_bOwnerFlag = false;
}

void CDDModeWrld::ShowDisloyalGeneralNewsIrda(CPerson& general) {
  ShowEventDialog(new CDDDlgClickableImage(EventBackground(10015).c_str(), kIrdaEventAt, CPoint2i(36, 65), &general, 0,
                                           "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_GENERAL_LEAVING",
                                           CPoint2i(165, 50), true, false));
}

void CDDModeWrld::OnPlunderingArmyQuestion(CPerson& commander) {
  const std::string strBackground = EventBackground(10047);
  auto* pAsk = new CDDDlgConfirmWithPortrait(&commander, kIrdaEventAt, CPoint2i(36, 65), strBackground.c_str(),
                                             CPoint2i(165, 50), CPoint2i(333, 298), CPoint2i(433, 298),
                                             kPlunderingQuestion, 0, 1539, false, true, false);
  pAsk->m_nID = EventTextIndex(kPlunderingQuestion);
  // The commander is remembered by number, because he may leave the campaign before the answer
  // comes. HandlePlunderingArmyAnswer looks him up again.
  pAsk->m_anOwnerData[WRLD_DLG_VALUE1] = commander.m_nID;
  ShowEventDialog(pAsk);
}

void CDDModeWrld::HandlePlunderingArmyAnswer(CDDDialog* pDialog, bool bYes) {
  // The check for a number of 0 or less keeps a dialog without a number from matching a question
  // whose text is not found.
  if (!m_pCampaignData || !pDialog || pDialog->m_nID <= 0 || pDialog->m_nID != EventTextIndex(kPlunderingQuestion))
    return;
  CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  CPerson* pCommander = m_pCampaignData->m_personList.FindById(pDialog->m_anOwnerData[WRLD_DLG_VALUE1]);
  // The ruler is never put to death for his army; a commander gone since the question is spared.
  if (pPlayer && pCommander && !pCommander->IsRuler() && bYes) {
    // The answer's picture tells of his death; no second report of it.
    (void)pCommander->RemoveFromCampaign(kExecutionCause, -1, false);
  }
  ShowEventAnswer(bYes ? 10114 : 10115,
                  bYes ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PLUNDERING_ARMY_YES"
                       : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PLUNDERING_ARMY_NO",
                  false);
}

// Three questions are told apart by their text numbers. In each, a No shows its picture and
// returns before anything in the campaign is touched, so flags, religion, shares and friendship
// change only on a Yes.
void CDDModeWrld::HandleEventIrdaGeneralAnswer(CDDDialog* pDialog, bool bYes) {
  if (!m_pCampaignData || !pDialog) return;
  CCampaignData& c = *m_pCampaignData;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  // There may be no league, or the player may lead it himself. Both cases are tested before each
  // use, so that he neither fights nor befriends his own nation.
  CNation* pLeague = m_turn.ReligiousLeague();
  const int32_t nID = pDialog->m_nID;
  if (nID <= 0 || !pPlayer) return;
  if (nID == EventTextIndex(kConversionQuestion)) {
    if (!bYes) {
      ShowEventAnswer(10056, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_NO", false);
      return;
    }
    // The bit is set only on a Yes, so a refusal leaves no trace in the event word.
    c.m_dwEventFlags[WRLD_EVENT_WORD_GENERAL] |= CCampaignEvents::kGeneralConverted;
    if (pRuler) pRuler->m_nReligion = CCampaignEvents::kNewReligion;
    bool bWar = false;
    if (pLeague && pLeague != pPlayer) {
      // A war is started only if there is none yet, and bWar holds the result of that attempt. A
      // player already at war with the league therefore gets the plain answer, as no new war came
      // of his conversion.
      if (!pLeague->IsAtWarWith(pPlayer)) bWar = m_turn.StartSectWar(pPlayer);
      // The league's friendship falls by 50 whether or not a war began.
      pLeague->AdjustFriendship(pPlayer, -50, 128);
    }
    ShowEventAnswer(10051,
                    bWar ? "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_YES_WAR"
                         : "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_YES",
                    false);
  } else if (nID == EventTextIndex(kMissionQuestion)) {
    if (!bYes) {
      ShowEventAnswer(10059, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PROMOTE_CHRISTIAN_NO", false);
      return;
    }
    // The first castle by its rulers' religion, lowest first; equal ones in the nation's order.
    CCastle* pMission = nullptr;
    // The strict comparison keeps the earlier castle among equals: religions 2, 0, 0 give the
    // second castle. Special castles are passed over, and a nation with no other kind leaves
    // pMission null.
    for (CCastle* p : pPlayer->m_castleList.m_lstCastles)
      if (p && !p->IsSpecialCastle() && (!pMission || p->m_nReligion < pMission->m_nReligion)) pMission = p;
    if (pMission) {
      // The gain of 5 is taken in halves from the first two religions, so the sum of the shares is
      // unchanged. Shares of 60 and 30 with 10 for the new religion become 57.5, 27.5 and 15.
      pMission->m_adReligionShare[CCampaignEvents::kNewReligion] += 5.0;
      pMission->m_adReligionShare[0] -= 2.5;
      pMission->m_adReligionShare[1] -= 2.5;
    }
    CDDDialog* pAnswer =
        ShowEventAnswer(10054, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PROMOTE_CHRISTIAN_YES", false);
    // The castle's name is added after the pop-up has been raised, and only if a castle was found.
    // Without one the answer appears with its own text alone.
    if (pAnswer && pMission && g_pLocalTextManager) {
      if (const CTextBlock* p =
              g_pLocalTextManager->GetTextBlockByTag("LOCALTEXT_Irda_DLGCONFIRMDEVABILITY_TARGET_CASTLE"))
        pAnswer->NewTextBlockLike(1, p, CPoint2i(50, 100));
      const int32_t nName = GAME_GetCityDisplayName(pMission->GetName());
      if (const CTextBlock* p = nName > 0 ? g_pLocalTextManager->GetTextBlock(nName) : nullptr)
        pAnswer->NewTextBlockLike(2, p, CPoint2i(150, 100));
    }
  } else if (nID == EventTextIndex(kNameQuestion)) {
    if (!bYes) {
      ShowEventAnswer(10060, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHANGE_BUDDIST_NAME_NO", false);
      return;
    }
    c.m_dwEventFlags[WRLD_EVENT_WORD_GENERAL] |= CCampaignEvents::kGeneralReligiousName;
    // A nation without a ruler skips the new name and the virtue, but the flag above and the
    // friendship below still apply.
    if (pRuler) {
      pRuler->PickBuddhistName(nullptr);
      pRuler->AdjustVirtue(20);
    }
    if (pLeague && pLeague != pPlayer) {
      // Friendship is raised from both sides here, each nation holding its own view of the other,
      // while the conversion above lowers only the league's.
      pLeague->AdjustFriendship(pPlayer, 50, 1);
      pPlayer->AdjustFriendship(pLeague, 50, 1);
    }
    ShowEventAnswer(10055, "LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHANGE_BUDDIST_NAME_YES", false);
  }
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
