// The general events of Brask as the map shows them: the news of the new weapon, the shogunate's
// call to a joint attack on the strongest nation, the treasure merchant, the travelling rifle and
// horse traders and the hungry peasants, and the traders' answer pictures. The turn runs the
// checks and applies the answers.
#include <cstdint>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgConfirmSpecialItem.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// Position handed to the dialogs built here, so news, questions and answers open at one place;
// only the treasure merchant's CDlgConfirmSpecialItem is made without it.
const CPoint2i kBraskEventAt(213, 171);
// The nKind that OnTraderOffer takes for rifles; any other value gets the horse trader.
constexpr int kTraderRifles = 4;

// These keys serve twice: they name the text to show, and EventTextIndex turns them into the
// dialog's m_nID, by which a question is identified.
const char* const kShogunQuestion = "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_SHOGUN_JOIN_ATTACK";
const char* const kRifleQuestion = "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_RIFLE";
// Shown only; a dialog with this text still carries the index of kRifleQuestion.
const char* const kRifleReducedQuestion =
    "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_RIFLE_REDUCED_PRICE";
const char* const kHorseQuestion = "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_CAVALRY";
const char* const kPeasantsQuestion = "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_HUNGRY_PEASANTS";
const char* const kMerchantItemQuestion =
    "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_SPECIAL_ITEM";
const char* const kMerchantItemQuestionIrda =
    "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_SPECIAL_ITEM_MERCHANT";
// The news of the battle that ended the great lord's march also tells of the shogunate's call.
const char* const kBattleNews = "LOCALTEXT_STD_EVENTS_GENERAL_INFO_BATTLE_NEWS";

// These paths spell out the Brask folder, while other pictures below get theirs from
// FILE_AddVariantFolder.
const char* const kMissionaryPortrait = "Brask\\images\\cmn\\portraits\\japan\\Missionary_PortraitMedium.bmp";
const char* const kMerchantPortrait = "Brask\\images\\cmn\\portraits\\japan\\Merchant_PortraitMedium.bmp";
const char* const kPeasantPortrait = "Brask\\images\\cmn\\portraits\\japan\\Peasant_PortraitMedium.bmp";
const char* const kTraderSide = "Brask\\images\\wrld\\dlgEventWithOptions_DialogRight.bmp";
const char* const kPlainBackground = "Brask\\images\\wrld\\dlg_bkgnd_default.bmp";

// The trader's rows: quantity, total and discount (label text, label block id, value block id).
const struct {
  // Row k shows anValues[k], so the order of the rows is fixed by the callers' arrays and not by
  // the block ids, which begin with the total. The discount has to stay last because the horse
  // trader's two rows are simply the first two.
  int32_t nLabelText;
  int32_t nLabelID;
  int32_t nValueID;
} kTraderRows[] = {{8207, 2000253, 2000254}, {8206, 2000251, 2000252}, {8208, 2000255, 2000256}};

// Digits and a minus sign are ASCII, so widening each char on its own gives correct UTF-16.
std::u16string Decimal(int n) {
  const std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

// The value rows under a trader's text; nRows of them (two or three).
void AddTraderRows(CDDDialog* pDialog, int nRows, const int anValues[3]) {
  // The bound of 3 protects both kTraderRows and anValues, which is a bare pointer despite its
  // [3]. A count of zero or less adds nothing.
  for (int k = 0; k < nRows && k < 3; ++k) {
    // Rows lie 20 apart: y is 180, 200 and 220.
    const int32_t y = 180 + 20 * k;
    const CTextBlock* pLabel =
        g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(kTraderRows[k].nLabelText) : nullptr;
    // A missing label text costs only the label; the number beside it is still added.
    if (pLabel) pDialog->NewTextBlockLike(kTraderRows[k].nLabelID, pLabel, CPoint2i(400, y));
    pDialog->NewTextBlock(kTraderRows[k].nValueID, 28, Decimal(anValues[k]).c_str(),
                          CPoint2i(500, y));
  }
}

// A visitor's answer: his portrait and spoken line on the answer's background, and the answer's
// text above.
CDDDialog* TraderAnswer(const char* pszPortrait, const char* pszBackground, const char* pszTalk,
                        const char* pszKey) {
  // The points (36, 65) and (245, 70) are also passed by the question in OnTraderOffer, and the
  // text goes to the same (40, 30), so the answer keeps the question's layout.
  auto* pAnswer = new CDDDlgClickableImage(kTraderSide, pszBackground, pszPortrait, pszTalk,
                                           kBraskEventAt, CPoint2i(245, 70), CPoint2i(281, 80),
                                           CPoint2i(36, 65), 0);
  // Without a text manager or a text for the key the dialog simply stays without this block; the
  // other lookups here fail in the same quiet way.
  if (const CTextBlock* p = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszKey) : nullptr)
    pAnswer->NewTextBlockLike(1, p, CPoint2i(40, 30));
  return pAnswer;
}

// Not enough money: the plain background with the key's text.
CDDDialog* ShortOfMoney(const char* pszKey) {
  // The key goes straight to the constructor, so no text block is added here.
  return new CDDDlgClickableImage(kBraskEventAt, pszKey, kPlainBackground, CPoint2i(50, 50), false);
}

// A picture with a text block of the localisation table by number.
CDDDialog* NewsPicture(const std::string& strPicture, int32_t nTextIndex, CPoint2i ptText) {
  // For texts known by number; news whose text has a tag is put together in its own method. The
  // dialog is returned unshown, with its category already set.
  auto* pNews = new CDDDlgClickableImage(strPicture.c_str(), kBraskEventAt, false);
  if (const CTextBlock* p =
          g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(nTextIndex) : nullptr)
    pNews->NewTextBlockLike(0, p, ptText);
  pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  return pNews;
}

}  // namespace

void CDDModeWrld::OnRifleNewsBrask(bool bFirstUsed) {
  // The flag picks picture, text number and text position together: 6328 at (50, 50) for the first
  // use, 8290 at (20, 20) for the introduction.
  if (bFirstUsed)
    ShowEventDialog(NewsPicture(
        FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_bkgnRifleFirstUsed.BMP").c_str(), 6328,
        CPoint2i(50, 50)));
  else
    ShowEventDialog(NewsPicture(
        FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_bkgnRifleIntroduction.BMP").c_str(), 8290,
        CPoint2i(20, 20)));
}

void CDDModeWrld::OnShogunateJointAttack(const SCampaignQuestion& q, CNation& target, bool bOnPlayer) {
  // When the call is aimed at the player there is nothing to decide: he gets the news alone, q
  // never reaches AskQuestion and target is not read.
  if (bOnPlayer) {
    auto* pNews = new CDDDlgClickableImage(3724, kBraskEventAt, false);
    if (const CTextBlock* p = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(kBattleNews) : nullptr)
      pNews->NewTextBlockLike(0, p, CPoint2i(50, 50));
    ShowEventDialog(pNews);
    return;
  }
  // The question's own background is not in the file table; the plain event background serves.
  const std::string strBackground = FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp");
  // The file names are kept in locals so that the c_str() pointers stay valid throughout the
  // constructor call.
  const std::string strYes = FILE_GetFileName(215);
  const std::string strNo = FILE_GetFileName(216);
  auto* pQuestion = new CDDDlgConfirm(kBraskEventAt, strBackground.c_str(), strYes.c_str(),
                                      strNo.c_str(), CPoint2i(40, 30), CPoint2i(333, 298),
                                      CPoint2i(433, 298), kShogunQuestion, false, 3, true);
  if (const CTextBlock* p = g_pLocalTextManager
                                ? g_pLocalTextManager->GetTextBlockByTag("LOCALTEXT_STD_EVENT_DLG_TARGET_NATION")
                                : nullptr)
    pQuestion->NewTextBlockLike(1, p, CPoint2i(20, 50));
  // The nation's name is found through its text number; zero or less means it has none, and the
  // question then appears without the name.
  const int32_t nName = GAME_GetNameTextId(target.GetName().GetString());
  if (nName > 0 && g_pLocalTextManager)
    if (const CTextBlock* p = g_pLocalTextManager->GetTextBlock(nName))
      pQuestion->NewTextBlockLike(2, p, CPoint2i(50, 50));
  pQuestion->m_nID = EventTextIndex(kShogunQuestion);
  pQuestion->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  // The target is stored by id, so the answer can be matched to the nation without a pointer in
  // the dialog.
  pQuestion->m_anOwnerData[WRLD_DLG_VALUE1] = target.m_nID;
  pQuestion->m_bOwnerFlag = true;
  // Id, owner data and flag are filled in before AskQuestion gets the dialog, and only then is it
  // shown or queued. The other questions below keep this order.
  AskQuestion(pQuestion, q);
  ShowEventDialog(pQuestion);
}

void CDDModeWrld::OnThreeClanAllianceNews() {
  // Built by hand because NewsPicture looks texts up by number and this one has a tag; the
  // category is therefore set here too.
  auto* pNews = new CDDDlgClickableImage(
      FILE_AddVariantFolder("images\\wrld\\quelm_alliance_result_y.bmp").c_str(), kBraskEventAt, false);
  if (const CTextBlock* p = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(
                                                      "LOCALTEXT_STD_EVENTS_GENERAL_INFO_VELMAR_ALLY_TELETH_QUELM")
                                                : nullptr)
    pNews->NewTextBlockLike(0, p, CPoint2i(50, 50));
  pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  ShowEventDialog(pNews);
}

void CDDModeWrld::OnMerchantItemOffer(const SCampaignQuestion& q, CSpecialItem& item, int nPrice) {
  // Brask's merchant waits behind the dialogs already waiting; the other variants' comes at once,
  // in their own words.
  const bool bBrask = GAME_GetVariant() == EGameVariant::Brask;
  auto* pOffer = new CDlgConfirmSpecialItem(&item, nPrice);
  // The id depends on the variant: Brask uses its own key, every other variant the Irda one. Code
  // that recognises the answer by m_nID must make the same choice.
  pOffer->m_nID = EventTextIndex(bBrask ? kMerchantItemQuestion : kMerchantItemQuestionIrda);
  pOffer->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  pOffer->m_anOwnerData[WRLD_DLG_VALUE1] = item.m_nID;
  pOffer->m_anOwnerData[WRLD_DLG_VALUE2] = nPrice;
  pOffer->m_bOwnerFlag = true;
  AskQuestion(pOffer, q);
  if (bBrask)
    m_pendingDialogs.AddTail(pOffer);
  else
    ShowEventDialog(pOffer);
}

void CDDModeWrld::OnTraderOffer(const SCampaignQuestion& q, int nKind, int nAmount, int nTotal, int nDiscount) {
  const bool bRifles = nKind == kTraderRifles;
  // For example, kind 4 with a discount of 10 asks the reduced price question, and kind 4 with 0
  // the plain one. For horses the discount is ignored, whatever its value.
  const char* pszQuestion = !bRifles ? kHorseQuestion : nDiscount > 0 ? kRifleReducedQuestion : kRifleQuestion;
  // The spoken line follows the same three-way choice as the question; a change to one condition
  // belongs in both.
  const char* pszTalk =
      !bRifles ? "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_CAVALRY_TALK"
      : nDiscount > 0 ? "LOCALTEXT_Brask_EVENTS_GENERAL_QUESTION_MERCHANT_RIFLE_REDUCED_PRICE_TALK"
                      : "LOCALTEXT_Brask_EVENTS_GENERAL_QUESTION_MERCHANT_RIFLE_TALK";
  auto* pAsk = new CDDDlgConfirmWithPortrait(
      bRifles ? kMissionaryPortrait : kMerchantPortrait,
      bRifles ? "Brask\\images\\wrld\\dlgEventWithOptions_bkgndTradeRifles.BMP"
              : "Brask\\images\\wrld\\dlgEventWithOptions_bkgndTradeHorses.BMP",
      kTraderSide, pszQuestion, pszTalk, kBraskEventAt, CPoint2i(40, 30), CPoint2i(36, 65),
      CPoint2i(245, 70), CPoint2i(333, 298), CPoint2i(433, 298), 0, 1539, true);
  // Same order as kTraderRows: quantity, total, discount.
  const int anValues[3] = {nAmount, nTotal, nDiscount};
  // Rifles show all three rows, even with a discount of 0; horses stop after the total.
  AddTraderRows(pAsk, bRifles ? 3 : 2, anValues);
  // Both rifle questions are answered as one.
  pAsk->m_nID = EventTextIndex(bRifles ? kRifleQuestion : kHorseQuestion);
  pAsk->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  // Quantity and total travel with the dialog to the answer; the discount is only displayed.
  pAsk->m_anOwnerData[WRLD_DLG_VALUE1] = nAmount;
  pAsk->m_anOwnerData[WRLD_DLG_VALUE2] = nTotal;
  pAsk->m_bOwnerFlag = true;
  AskQuestion(pAsk, q);
  m_pendingDialogs.AddTail(pAsk);
}

void CDDModeWrld::OnHungryPeasantsQuestion(const SCampaignQuestion& q) {
  // Laid out like the traders' questions, but without value rows.
  auto* pAsk = new CDDDlgConfirmWithPortrait(
      kPeasantPortrait, "Brask\\images\\wrld\\dlgEventWithOptions_bkgndGivePoorPeasantsGold.BMP",
      kTraderSide, kPeasantsQuestion, "LOCALTEXT_Brask_EVENTS_GENERAL_QUESTION_HUNGRY_PEASANTS_TALK",
      kBraskEventAt, CPoint2i(40, 30), CPoint2i(36, 65), CPoint2i(245, 70), CPoint2i(333, 298),
      CPoint2i(433, 298), 0, 1539, true);
  pAsk->m_nID = EventTextIndex(kPeasantsQuestion);
  // No value slots are filled: the question carries no amount, and its id and category are all it
  // stores.
  pAsk->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  pAsk->m_bOwnerFlag = true;
  AskQuestion(pAsk, q);
  m_pendingDialogs.AddTail(pAsk);
}

CDDDialog* CDDModeWrld::MakeTraderAnswer(const SAnswerShown& shown) {
  // An empty portrait is the sign for too little money: only strKey is used then, and talk,
  // background and rows are ignored.
  if (shown.strPortrait.empty()) return ShortOfMoney(shown.strKey.c_str());
  CDDDialog* pAnswer = TraderAnswer(shown.strPortrait.c_str(), shown.strBackground.c_str(),
                                    shown.strTalkKey.c_str(), shown.strKey.c_str());
  // anRows must follow the order of kTraderRows; rows past the third are dropped.
  if (shown.nRows > 0) AddTraderRows(pAnswer, shown.nRows, shown.anRows);
  // The dialog is neither shown nor queued here, which is left to the caller.
  return pAnswer;
}

