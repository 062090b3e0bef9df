// Reports of the campaign for the player: a child born to his ruler, the death or capture of a
// person. They are never shown at once: they join the queue of dialogs, and a death report may
// wait at the dead person's castle until the player looks at it.
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/NationTexts.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/io/Log.h"
#include "foundation/strings/MyString.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "shell/TextKeys.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// Builds pop-ups out of pictures, labels and values and hands them on. Most join the tail of
// m_pendingDialogs, a death report may go to m_parkedDialogs instead, and the result of an
// assassination goes through ShowOrQueueDialog. The helpers at the top turn text keys and indexes
// into strings and place them; AddReportLayout combines them for the death and capture reports.
// Reports about a person first ask whether the campaign still holds him, and only then read his
// data.
const CPoint2i kReportPosition(213, 171);
// The news about two nations: the picture, and the three lines (first nation, what happened,
// second nation) one under the other.
constexpr int32_t kNationsNewsPicture = 3724;
// Starting from kDefaultText, the three lines stand at y 27, 52 and 77.
constexpr int32_t kNationsNewsLineGap = 25;
enum : int32_t { kNewsFirstNation = 1, kNewsText, kNewsSecondNation };
const CPoint2i kDefaultText(65, 27);
// The promotion pop-up: a line per fact under the headline, values beside their labels, the
// explanation broken into lines of its width at the bottom.
constexpr int32_t kPromotionLineGap = 25;
// Added to the label's x, so values begin at 65 + 110 = 175.
constexpr int32_t kPromotionValueColumn = 110;
constexpr int32_t kPromotionTextWidth = 400;
// Box() counts from this corner, so a new value moves the box with its labels, values and flag.
// The title, stamp and portrait have fixed places and stay.
const CPoint2i kInfoBox(271, 148);
// The width the Irda report's lines are measured at.
constexpr int kIrdaTextWidth = 400;

// Each byte becomes one UTF-16 unit of the same value, which suits the digits it is used for but
// does not decode UTF-8. The unsigned cast keeps a byte such as 0xE9 from being sign-extended to
// 0xFFE9. A null pointer gives an empty string.
std::u16string Widen(const char* psz) {
  std::u16string s;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(psz); p && *p; ++p)
    s.push_back(static_cast<char16_t>(*p));
  return s;
}

const CTextBlock* BlockOfKey(const char* pszKey) {
  return g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszKey) : nullptr;
}

// A missing manager or text block yields an empty string, so the layouts can join texts without
// checking each one. TextOfIndex does the same for a number.
std::u16string TextOfKey(const char* pszKey) {
  const CTextBlock* p = BlockOfKey(pszKey);
  return p ? std::u16string(p->GetText()) : std::u16string();
}

std::u16string TextOfIndex(int32_t nIndex) {
  const CTextBlock* p = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(nIndex) : nullptr;
  return p ? std::u16string(p->GetText()) : std::u16string();
}

// A label: a copy of the key's block at the point.
void AddLabel(CDDDialog& dialog, int32_t nID, const char* pszKey, CPoint2i pt) {
  // A key without a block adds nothing, so code that later fetches the label by id must expect
  // null.
  if (const CTextBlock* pTemplate = BlockOfKey(pszKey)) dialog.NewTextBlockLike(nID, pTemplate, pt);
}

// A value in font 0 at the point, shortened with dots to the width when one is given.
CTextBlock* AddValue(CDDDialog& dialog, int32_t nID, const std::u16string& strText, CPoint2i pt,
                     int nFitWidth) {
  CTextBlock* p = dialog.NewTextBlock(nID, 0, strText.c_str(), pt);
  // A width of 0 leaves the text at full length.
  if (p && nFitWidth > 0) GAME_FitTextToWidth(p, nFitWidth, 1, 3);
  return p;
}

// Box(55, 11), for example, is the screen point (326, 159).
CPoint2i Box(int dx, int dy) { return CPoint2i(kInfoBox.m_nX + dx, kInfoBox.m_nY + dy); }

std::u16string CityName(CPerson& p) {
  // A person without a base castle gets an empty city, and the label beside it still appears.
  const CCastle* pBase = p.GetBaseCastle();
  return pBase ? TextOfIndex(GAME_GetCityDisplayName(CMyString(pBase->GetName()))) : u"";
}

// The report layout shared by the death and capture reports: stamp, info box, labels and
// values, the nation's flag and the person's portrait.
void AddReportLayout(CDDDlgClickableImage& dialog, CPerson& p, CNation* pNation,
                     const char* pszTitleKey) {
  dialog.NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_icon_stamp.bmp").c_str(), 9, 9, 1, 1, 30, 25,
                    10, true);
  dialog.NewSprite3(FILE_AddVariantFolder("images\\cmn\\dying_info_box.BMP").c_str(), 10, 10, 1, 1,
                    kInfoBox.m_nX, kInfoBox.m_nY, 10, true);
  // The text ids 10 to 20 are used up here; the death report goes on with 22 and 23 in the same
  // dialog, so new lines need other numbers.
  AddLabel(dialog, 10, pszTitleKey, kDefaultText);
  AddLabel(dialog, 11, "LOCALTEXT_STD_WRLD_DEATH_DLG_NAME_LABEL", Box(55, 11));
  AddValue(dialog, 12, p.GetDisplayName(), Box(160, 11), 90);
  AddLabel(dialog, 13, "LOCALTEXT_STD_WRLD_DEATH_DLG_AGE", Box(155, 49));
  AddValue(dialog, 14, Widen(std::to_string(p.GetAge(PERSON_CURRENT_YEAR)).c_str()), Box(240, 49),
           0);
  AddLabel(dialog, 15, "LOCALTEXT_STD_WRLD_DEATH_DLG_CITY", Box(20, 68));
  AddValue(dialog, 16, CityName(p), Box(155, 68), 0);
  AddLabel(dialog, 17, "LOCALTEXT_STD_WRLD_DEATH_DLG_NATION", Box(55, 30));
  // The nation's name does not go through AddValue, so the 90-pixel limit that the person's name
  // has is applied by hand.
  if (CTextBlock* pName = CDLG_AddNationName(dialog, pNation, 18, Box(160, 30), true))
    GAME_FitTextToWidth(pName, 90, 1, 3);
  AddLabel(dialog, 19, "LOCALTEXT_STD_WRLD_DEATH_DLG_JOB", Box(20, 49));
  AddValue(dialog, 20, TextOfIndex(GAME_GetPersonStatusTextId(&p, p.m_pCampaignData)), Box(80, 49),
           0);
  // A person without a nation is given flag -1, and the flag sprite is still made from the path
  // returned for it.
  const int32_t nFlag = pNation ? pNation->m_nFlagID : -1;
  dialog.NewSprite3(CDLG_NationFlagPath(nFlag).c_str(), 13, 13, 1, 3, Box(11, 11).m_nX,
                    Box(11, 11).m_nY, 12, true);
  const std::string strMedium = DLG_PortraitOfSize(p.GetPortraitFileName(), "%sMedium.bmp");
  if (CDDSprite* pPortrait = dialog.NewSprite3WithText(strMedium.c_str(), p.GetDisplayName(), 14,
                                                       14, 0, 1, 1, 36, 65, 10, true,
                                                       CPoint2i(-1, -1), true)) {
    pPortrait->SetTranslucent(true, false);
    pPortrait->SetAlpha(0.75f);
  }
}

}  // namespace

// Returns only the end of a text key. ShowPersonDiedDialog puts the Irda or the standard prefix
// before it, so a new suffix needs a text under both. Cause 9 becomes
// LOCALTEXT_STD_WRLD_DEATH_DLG_BATTLE; 0, 1 and unlisted causes become UNKNOWN.
const char* CDDModeWrld::GetDeathCauseSuffix(int32_t nCause) {
  switch (nCause) {
    case 2: return "ASSASSIN";
    case 3: return "PROTECTING_ASSASSINEE";
    case 4: return "PERFORMING_ASSASSIN";
    case 5: return "PERFORMING_NEG";
    case 6: return "PERFORMING_STEAL";
    case 7: return "DIED_NATURAL";
    case 8: return "EX_RULER";
    case 9: return "BATTLE";
    case 10: return "CAPTURED";
    case 11: return "NATION_TAKEN_OVER";
    default: return "UNKNOWN";
  }
}

// Reports and offers are queued only for persons the campaign still holds.
bool CDDModeWrld::IsCampaignPerson(const CPerson* pPerson) const {
  // Nothing is read through the pointer here; it is only tested for null and looked up. Callers
  // therefore run this check before they use the person.
  return pPerson && m_pCampaignData && m_pCampaignData->m_personList.Contains(pPerson);
}

void CDDModeWrld::ShowBabyBornDialog(CPerson* pBaby) {
  if (!IsCampaignPerson(pBaby)) return;
  const CNation* pPlayer = FindNation(GetPlayerNationID());
  const int32_t nRuler = pPlayer ? pPlayer->GetRulerID(false) : -1;
  // The -1 covers both a missing player nation and a nation without a ruler. Only a child of the
  // player's ruler is announced.
  if (nRuler < 0 || !pBaby->IsChildOf(nRuler)) return;
  const std::string strBackground =
      FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_bkgndBabyBorn.bmp");
  m_pendingDialogs.AddTail(new CDDDlgClickableImage(
      strBackground.c_str(), kReportPosition, CPoint2i(250, 150), pBaby, 0,
      "LOCALTEXT_EVENT_MESS_ETYPE_ID_4_MANATORY_ACT_TEXT", kDefaultText, true, false));
}

// Fills the report in one of two layouts, the box with a portrait or Irda's plain lines, and then
// either parks it at the castle or queues it. The nation may be null, and both layouts allow for
// that.
void CDDModeWrld::ShowPersonDiedDialog(CPerson* pPerson, int32_t nCause, bool bWaitAtCastle) {
  // A person the campaign no longer holds gets no report.
  if (!IsCampaignPerson(pPerson)) return;
  CNation* pNation = pPerson->GetNation();
  const std::string strBackground = FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp");
  auto* pReport = new CDDDlgClickableImage(strBackground.c_str(), kReportPosition, false);
  const bool bIrda = GAME_IsIrda();
  const std::string strCause = std::string(bIrda ? "LOCALTEXT_Irda_WRLD_DEATH_DLG_"
                                                 : "LOCALTEXT_STD_WRLD_DEATH_DLG_") +
                               GetDeathCauseSuffix(nCause);
  if (!bIrda) {
    AddReportLayout(*pReport, *pPerson, pNation, "LOCALTEXT_STD_WRLD_DEATH_DLG_NAME");
    AddLabel(*pReport, 22, "LOCALTEXT_STD_WRLD_DEATH_DLG_CAUSE_OF_DEATH_LABEL", Box(20, 87));
    AddLabel(*pReport, 23, strCause.c_str(), Box(20, 106));
  } else {
    // The text layout: one line per fact, label and value together.
    auto line = [&](int32_t nID, int32_t y, const std::u16string& s, bool bWide = false) {
      CTextBlock* p = pReport->NewTextBlock(nID, 0, s.c_str(), CPoint2i(57, y));
      if (p && bWide) {
        // The width has to be in place before WrapTextBlock breaks the lines.
        p->m_nWidth = kIrdaTextWidth;
        WrapTextBlock(p, true);
      }
      return p;
    };
    // Label and name are two lines in one block, which is why the next fact starts 36 pixels lower
    // instead of 20.
    line(10, 40, TextOfKey("LOCALTEXT_Irda_WRLD_DEATH_DLG_NAME") + u"\n" +
                     pPerson->GetDisplayName(), true);
    line(12, 76, TextOfKey("LOCALTEXT_Irda_WRLD_DEATH_DLG_AGE") + u" " +
                     Widen(std::to_string(pPerson->GetAge(PERSON_CURRENT_YEAR)).c_str()));
    line(13, 96, TextOfKey("LOCALTEXT_Irda_WRLD_DEATH_DLG_CITY") + u" " + CityName(*pPerson));
    line(14, 116, TextOfKey("LOCALTEXT_Irda_WRLD_DEATH_DLG_NATION") + u" " +
                      (pNation ? TextOfIndex(GAME_GetNameTextId(pNation->GetName().GetString())) : u""));
    line(15, 136, TextOfKey("LOCALTEXT_Irda_WRLD_DEATH_DLG_JOB") + u" " +
                      TextOfIndex(GAME_GetPersonStatusTextId(pPerson, m_pCampaignData)), true);
    const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
    // Adds a line only for the spouse or a child of the nation's ruler. The spouse test is
    // repeated below to choose the text.
    if (pRuler && (pPerson->m_nSpouseID == pRuler->m_nID || pPerson->IsChildOf(pRuler->m_nID)))
      line(16, 148,
           TextOfKey(pPerson->m_nSpouseID == pRuler->m_nID
                         ? "LOCALTEXT_Irda_WRLD_DEATH_DLG_SPOUSERULER"
                         : "LOCALTEXT_Irda_WRLD_DEATH_DLG_CHILDRULER"),
           true);
    CTextBlock* pCause = line(17, 160, TextOfKey(strCause.c_str()));
    // Under the cause: the person's status icons, faded, and his nation's banner beside them.
    const int32_t nCauseHeight = pCause ? GAME_GetTextSize(pCause, kIrdaTextWidth, true).m_nCY : 0;
    // The icons move down with the height of the cause text: a height of 40 puts them at y = 160 +
    // 40 + 15 = 215. Without a cause block the height counts as 0.
    const CPoint2i ptIcons(57, 160 + nCauseHeight + 15);
    if (CDDSprite* pIcons = GAME_AddPersonStatusIcons(pReport, pPerson, ptIcons, 0, nullptr, 510, 617)) {
      pIcons->SetTranslucent(true, false);
      pIcons->SetAlpha(0.5f);
    }
    // The banner keeps the icons' height and stands 70 pixels to their right, at x 127, even if no
    // icons were made.
    CDLG_AddNationBanner(*pReport, pNation, 12, 12, 13, 13, CPoint2i(ptIcons.m_nX + 70, ptIcons.m_nY), 100);
  }
  if (bWaitAtCastle) {
    // Records the castle the report waits at, in the owner data slot that otherwise holds an
    // event's category.
    pReport->m_anOwnerData[WRLD_DLG_CATEGORY] = pPerson->m_nBaseCastleID;
    m_parkedDialogs.AddTail(pReport);
    // The markers are updated once the report is in the parked list, so that they can take it into
    // account.
    UpdateCastleMarkers(pPerson->GetBaseCastle());
  } else {
    m_pendingDialogs.AddTail(pReport);
  }
}

// Uses the same box layout in every variant and adds no cause. Unlike a death report it cannot
// wait at a castle.
void CDDModeWrld::ShowPersonCapturedDialog(CPerson* pPerson) {
  if (!IsCampaignPerson(pPerson)) return;
  const std::string strBackground = FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp");
  auto* pReport = new CDDDlgClickableImage(strBackground.c_str(), kReportPosition, false);
  AddReportLayout(*pReport, *pPerson, pPerson->GetNation(), "LOCALTEXT_STD_WRLD_CAPTURED_DLG_NAME");
  m_pendingDialogs.AddTail(pReport);
}

// The bits are tested in order and the first match wins. A result of 0x41 is success by charm and
// 1 success by force; 0x0C names the guards although the bit for the double is set too, and 0
// names the ruler.
const char* CDDModeWrld::GetAssassinationResultKey(int nResult) {
  if (nResult & 1)
    return (nResult & 0x40) ? "LOCALTEXT_VISITORDLG_ASSASSIN_SUCCESS_BY_CHARM"
                            : "LOCALTEXT_VISITORDLG_ASSASSIN_SUCCESS_BY_FORCE";
  if (nResult & 4) return "LOCALTEXT_VISITORDLG_ASSASSIN_BLOCKED_BY_GUARDS";
  if (nResult & 8) return "LOCALTEXT_VISITORDLG_ASSASSIN_BLOCKED_BY_DOUBLE";
  return "LOCALTEXT_VISITORDLG_ASSASSIN_BLOCKED_BY_RULER";
}

// Carries out the attempt on the player's ruler, removes the victims and shows the outcome. It
// returns the attempt's result bits, or 0 without any dialog when there is no campaign, no ruler,
// an unknown visitor, or a visitor who is the ruler himself.
int CDDModeWrld::HandleAssassinationAttempt(CPerson* pVisitor) {
  if (!m_pCampaignData || !pVisitor || !m_pCampaignData->m_personList.Contains(pVisitor)) return 0;
  const CNation* pPlayer = FindNation(GetPlayerNationID());
  CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  if (!pRuler || pRuler == pVisitor) return 0;
  // Maps a person's id to the cause of his removal, which is handed to RemoveFromCampaign below.
  // Holding ids instead of pointers keeps the loop from touching a person who is already gone.
  CUIntMap victims;
  const int nResult = pVisitor->TryToAssassinateThisPerson(pRuler, victims);
  LogMessage(99, "Handling assassination attempt: finished attempt to assassinate ruler\n");
  auto* pDialog = new CDDDlgClickableImage(
      FILE_AddVariantFolder("images\\wrld\\dlgEventWithoptions_bkgndAssassianBodyguard.bmp").c_str(),
      CPoint2i(212, 170), false);
  LogMessage(99, "Handling assassination attempt: killing people who became dead or dimmed\n");
  // The map is ordered by person id; each person leaves once, found afresh by id.
  for (const auto& [nID, nCause] : victims.m_mapValues)
    if (CPerson* p = m_pCampaignData->m_personList.FindById(static_cast<int32_t>(nID)))
      p->RemoveFromCampaign(static_cast<int32_t>(nCause), -1, true);
  LogMessage(99, "Handling assassination attempt: creating result dialog\n");
  // Chosen from the result bits alone, so it does not matter that the persons involved may have
  // been removed by now.
  const char* pszKey = GetAssassinationResultKey(nResult);
  AddLabel(*pDialog, 0, pszKey, kDefaultText);
  // The dialog takes its text's index as id, or -1 without a text manager.
  pDialog->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
  ShowOrQueueDialog(pDialog);
  return nResult;
}

// Parked dialogs belong to this list: those still waiting when it is destroyed are deleted here. A
// dialog taken out to be shown must leave the list first, or it would be deleted twice.
CDDModeWrld::CParkedDialogs::~CParkedDialogs() {
  for (CDDDialog* p : m_lstDialogs) delete p;
  m_lstDialogs.clear();
}

void CDDModeWrld::QueueNationsPopup(const char* pszKey, const CNation* pFirst, const CNation* pSecond) {
  // Returns before anything is allocated, so turns played without the player leave no news in the
  // queue.
  if (m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return;
  auto* pNews = new CDDDlgClickableImage(kNationsNewsPicture, kReportPosition, false);
  CPoint2i pt = kDefaultText;
  CDLG_AddNationName(*pNews, pFirst, kNewsFirstNation, pt, true);
  pt.m_nY += kNationsNewsLineGap;
  if (const CTextBlock* pText = DLG_GetTextBlockByTag(pszKey)) pNews->NewTextBlockLike(kNewsText, pText, pt);
  // The line advances even when the key has no text, so the second nation keeps its place at y 77.
  pt.m_nY += kNationsNewsLineGap;
  CDLG_AddNationName(*pNews, pSecond, kNewsSecondNation, pt, true);
  m_pendingDialogs.AddTail(pNews);
}

// Lays out five lines, 25 pixels apart: headline at y 27, nation at 52, new title at 77, old title
// at 102 and explanation at 127. bPlayers only chooses between the two wordings. The turn flags
// are not looked at, so each call queues a pop-up.
void CDDModeWrld::QueueTitlePromotion(const CNation& nation, int32_t nOldTitle, int32_t nNewTitle, bool bPlayers) {
  auto* pNews = new CDDDlgClickableImage(kNationsNewsPicture, kReportPosition, false);
  CPoint2i pt = kDefaultText;
  AddLabel(*pNews, WRLD_PROMOTION_HEADLINE,
           bPlayers ? "LOCALTEXT_STD_WRLD_TITLE_PROMOTION_NATION_PLAYERS" : "LOCALTEXT_STD_WRLD_TITLE_PROMOTION_NATION_AI", pt);
  // The offset has no height, so a value stays on its label's line.
  const CPoint2i ptValue(kPromotionValueColumn, 0);
  pt.m_nY += kPromotionLineGap;
  AddLabel(*pNews, WRLD_PROMOTION_NATION_LABEL, "LOCALTEXT_STD_WRLD_BATTLE_RESULT_NATION_NAME_LABEL", pt);
  CDLG_AddNationName(*pNews, &nation, WRLD_PROMOTION_NATION, pt + ptValue, true);
  // A title's name is its block's text; a title without one shows nothing.
  auto title = [](int32_t nTitle) {
    const CTextBlock* p = GAME_GetPalaceRankTitle(nTitle);
    return p ? std::u16string(p->GetText()) : std::u16string();
  };
  pt.m_nY += kPromotionLineGap;
  AddLabel(*pNews, WRLD_PROMOTION_NEW_LABEL, "LOCALTEXT_STD_WRLD_TITLE_NEW", pt);
  AddValue(*pNews, WRLD_PROMOTION_NEW_TITLE, title(nNewTitle), pt + ptValue, 0);
  pt.m_nY += kPromotionLineGap;
  AddLabel(*pNews, WRLD_PROMOTION_OLD_LABEL, "LOCALTEXT_STD_WRLD_TITLE_OLD", pt);
  AddValue(*pNews, WRLD_PROMOTION_OLD_TITLE, title(nOldTitle), pt + ptValue, 0);
  pt.m_nY += kPromotionLineGap;
  AddLabel(*pNews, WRLD_PROMOTION_EXPLANATION,
           bPlayers ? "LOCALTEXT_STD_WRLD_TITLE_PROMOTION_PLAYERS" : "LOCALTEXT_STD_WRLD_TITLE_PROMOTION_AI", pt);
  // AddLabel returns nothing, so the block is fetched by its id; it is null when the explanation's
  // key has no text.
  if (CTextBlock* pText = pNews->GetTextBlock(WRLD_PROMOTION_EXPLANATION)) {
    pText->m_nWidth = kPromotionTextWidth;
    WrapTextBlock(pText, true);
  }
  // Queued last, when all lines are in place.
  m_pendingDialogs.AddTail(pNews);
}
