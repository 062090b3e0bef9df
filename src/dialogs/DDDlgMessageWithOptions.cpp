/*
 * Shows a message with a list of options, one of which can be selected, and optional OK and Cancel
 * buttons. The constructors store options, disabled numbers and nations first and then call Init,
 * which builds the background and buttons and passes on to one of three layouts. The layouts share
 * AddOptions, which uses up the option lists while making the buttons. Options count from 1, and
 * option n has sprite id n + 1, because 0 and 1 belong to OK and Cancel. Mouse messages move the
 * selection, and OK or Cancel stores the result and asks to close.
 */
#include "dialogs/DDDlgMessageWithOptions.h"

#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

constexpr int32_t kMessageOK = 0;
constexpr int32_t kMessageCancel = 1;
// Image sets 0 and 1 belong to OK and Cancel, and flags use nation id + 3, so this number lies
// between them.
constexpr int32_t kSelectionSet = 2;
constexpr int32_t kFrameDepth = 1;
constexpr int32_t kJoiningShown = 3;  // the panel's room; further ids belong to other blocks
constexpr const char* kSelectionImage = "Brask\\Images\\wrld\\wrld_btn_selection_button.BMP";

// The point (-1, -1) means "not given", so a caller cannot ask for exactly that position.
CPoint2i OrDefault(CPoint2i pt, CPoint2i ptDefault) {
  return pt == CPoint2i(-1, -1) ? ptDefault : pt;
}

bool HasLabelStyles() {
  return (g_dwGameFlags & (GAMEFLAG_PEMRA | GAMEFLAG_BRASK | GAMEFLAG_OZUL)) != 0;
}

// The flag id is padded to three digits: 7 gives cmn_btn_NationFlag007.bmp, or
// cmn_btn_NationFlag007Mini.bmp for the small one. The nation must not be null.
std::string FlagPath(const CNation* pNation, bool bMini) {
  char szPath[520];
  std::snprintf(szPath, sizeof szPath,
                bMini ? "%simages\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp"
                      : "%simages\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                FILE_GetVariantFolder(), pNation->m_nFlagID);
  return szPath;
}

// The localised name's text id of the nation, or -1 when its name has none.
int32_t NationNameTextId(const CNation* pNation) {
  // An id below 1 counts as missing too, not just the explicit not-found value.
  const int32_t nID = GAME_GetNameTextId(pNation->GetName().GetString());
  return nID >= 1 && nID != NAME_TEXT_NOT_FOUND ? nID : -1;
}

}  // namespace

// ---- construction ----

CDDDlgMessageWithOptions::CDDDlgMessageWithOptions(
    CPoint2i ptPosition, const char* pszMessageKey, const CIntList& listOptionTextIDs,
    const char* pszBackground, CPoint2i ptOptionOrigin, int32_t nRowGap, const CIntList* pDisabled,
    int32_t nOptionsPerColumn, CPoint2i ptOK, CPoint2i ptCancel, bool bShowOK, bool bShowCancel,
    int32_t nColumnStep, CPoint2i ptMessage, int32_t nStyle, int32_t nLabelStyle)
    : CDDDialog(ptPosition, DIALOG_TYPE_MESSAGE_WITH_OPTIONS, false),
      m_ptPosition(ptPosition),
      m_listOptionTextIDs(listOptionTextIDs) {
  // The disabled numbers must be in place before Init, because AddOptions reads them while it
  // makes the buttons. A null list disables nothing.
  if (pDisabled) m_listDisabledOptions = *pDisabled;
  Init(pszMessageKey, pszBackground, ptOptionOrigin, nRowGap, nOptionsPerColumn, ptOK, ptCancel,
       bShowOK, bShowCancel, nColumnStep, ptMessage, nStyle, nLabelStyle);
}

CDDDlgMessageWithOptions::CDDDlgMessageWithOptions(
    CPoint2i ptPosition, const char* pszMessageKey, const CTextBlockList& listOptionBlocks,
    const char* pszBackground, CPoint2i ptOptionOrigin, int32_t nRowGap, const CIntList* pDisabled,
    int32_t nOptionsPerColumn, CPoint2i ptOK, CPoint2i ptCancel, bool bShowOK, bool bShowCancel,
    int32_t nColumnStep, CPoint2i ptMessage, int32_t nStyle, int32_t nLabelStyle)
    : CDDDialog(ptPosition, DIALOG_TYPE_MESSAGE_WITH_OPTIONS, false), m_ptPosition(ptPosition) {
  // Just the pointers are kept. AddOptions copies the blocks during Init, so the caller's blocks
  // must stay alive until the constructor returns.
  for (const CTextBlock* p : listOptionBlocks.m_lstBlocks) m_listOptionBlocks.push_back(p);
  if (pDisabled) m_listDisabledOptions = *pDisabled;
  Init(pszMessageKey, pszBackground, ptOptionOrigin, nRowGap, nOptionsPerColumn, ptOK, ptCancel,
       bShowOK, bShowCancel, nColumnStep, ptMessage, nStyle, nLabelStyle);
}

// This form pairs options with nations by position, the first nation with the first option, and is
// the one that takes a layout mode, the two joint-attack nations and a page size.
CDDDlgMessageWithOptions::CDDDlgMessageWithOptions(
    const CNationList& listNations, CPoint2i ptPosition, const char* pszMessageKey,
    const CIntList& listOptionTextIDs, const char* pszBackground, CPoint2i ptOptionOrigin,
    int32_t nRowGap, const CIntList* pDisabled, int32_t nOptionsPerColumn, CPoint2i ptOK,
    CPoint2i ptCancel, bool bShowOK, bool bShowCancel, int32_t nColumnStep, CPoint2i ptMessage,
    int32_t nLayoutMode, CNation* pFirstNation, CNation* pSecondNation, int32_t nOptionsPerPage,
    int32_t nStyle, int32_t nLabelStyle)
    : CDDDialog(ptPosition, DIALOG_TYPE_MESSAGE_WITH_OPTIONS, false),
      m_ptPosition(ptPosition),
      m_listOptionTextIDs(listOptionTextIDs),
      m_listOptionNations(listNations),
      m_nLayoutMode(nLayoutMode),
      m_pFirstNation(pFirstNation),
      m_pSecondNation(pSecondNation),
      m_nOptionsPerPage(nOptionsPerPage) {
  if (pDisabled) m_listDisabledOptions = *pDisabled;
  if (m_nOptionsPerPage == 0) {
    // A page of no options would divide by zero: no paging instead.
    LogMessage(LOG_WARNING, "CDDDlgMessageWithOptions: 0 options per page taken as no paging\n");
    m_nOptionsPerPage = -1;
  }
  // The count has to be taken before Init, since AddOptions empties the list. Pages are rounded
  // up: 13 options at 6 per page give (13 + 5) / 6 = 3.
  const int32_t nCount = m_listOptionTextIDs.GetCount();
  m_nPageCount = m_nOptionsPerPage > 0 ? (nCount + m_nOptionsPerPage - 1) / m_nOptionsPerPage : 1;
  m_nCurrentPage = 1;
  Init(pszMessageKey, pszBackground, ptOptionOrigin, nRowGap, nOptionsPerColumn, ptOK, ptCancel,
       bShowOK, bShowCancel, nColumnStep, ptMessage, nStyle, nLabelStyle);
}

// Init lays out the ordinary dialog first; the portrait and the captioned picture are then added
// to it. Either can be left out by passing a null person or a null caption key.
CDDDlgMessageWithOptions::CDDDlgMessageWithOptions(
    CPerson* pPerson, const char* pszPictureCaptionKey, const char* pszPicture, CPoint2i ptPicture,
    CPoint2i ptPosition, const char* pszMessageKey, const CIntList& listOptionTextIDs,
    const char* pszBackground, CPoint2i ptOptionOrigin, int32_t nRowGap, const CIntList* pDisabled,
    int32_t nOptionsPerColumn, CPoint2i ptOK, CPoint2i ptCancel, bool bShowOK, bool bShowCancel,
    int32_t nColumnStep, CPoint2i ptMessage, CPoint2i ptPortrait, int32_t nStyle,
    int32_t nLabelStyle)
    : CDDDialog(ptPosition, DIALOG_TYPE_MESSAGE_WITH_OPTIONS, false),
      m_ptPosition(ptPosition),
      m_listOptionTextIDs(listOptionTextIDs) {
  if (pDisabled) m_listDisabledOptions = *pDisabled;
  Init(pszMessageKey, pszBackground, ptOptionOrigin, nRowGap, nOptionsPerColumn, ptOK, ptCancel,
       bShowOK, bShowCancel, nColumnStep, ptMessage, nStyle, nLabelStyle);
  if (pPerson) {
    const CPoint2i pt = OrDefault(ptPortrait, CPoint2i(30, 40));
    const std::string strPath = DLG_PortraitOfSize(pPerson->GetPortraitFileName(), "%sMedium.bmp");
    NewSprite3WithText(strPath.c_str(), pPerson->GetDisplayName(), 507, 613, 30, 1, 1, pt.m_nX,
                       pt.m_nY, -1, false, CPoint2i(-1, -1), true);
  }
  // The caption key decides about both parts: without it the picture is not made even if a path
  // was given. If the picture fails to load, the caption is still made but is not wrapped.
  if (pszPictureCaptionKey) {
    CDDSprite* pPicture =
        NewSprite3(pszPicture, 508, 508, 1, 1, ptPicture.m_nX, ptPicture.m_nY, 100, true);
    CTextBlock* pText = NewTextBlockLike(226, DLG_GetTextBlockByTag(pszPictureCaptionKey),
                                         ptPicture + CPoint2i(36, 10));
    if (pPicture) {
      // The caption begins 36 to the right of the picture's edge, so a width of 45 less than the
      // picture leaves 9 free on the right. The width must be set before wrapping.
      pText->m_nWidth = pPicture->m_nWidth - 45;
      pText->m_nHeight = pPicture->m_nHeight;
      WrapTextBlock(pText, true);
    }
    pText->m_nZ = DLG_TOP_Z;
  }
}

// Drops pointers that may be left when AddOptions returned early; the blocks themselves are not
// deleted here.
CDDDlgMessageWithOptions::~CDDDlgMessageWithOptions() { m_listOptionBlocks.clear(); }

// ---- layout ----

int CDDDlgMessageWithOptions::Init(const char* pszMessageKey, const char* pszBackground,
                                   CPoint2i ptOptionOrigin, int32_t nRowGap,
                                   int32_t nOptionsPerColumn, CPoint2i ptOK, CPoint2i ptCancel,
                                   bool bShowOK, bool bShowCancel, int32_t nColumnStep,
                                   CPoint2i ptMessage, int32_t nStyle, int32_t nLabelStyle) {
  LogMessage(LOG_TRACE, "Entering CDDDlgMessageWithOptions::Init\n");
  NewBackground(pszBackground);
  AddButtons(ptOK, ptCancel, bShowOK, bShowCancel, nLabelStyle);
  // Modes other than standard and joint attack share TreatyLayout, which chooses its title by the
  // mode.
  if (m_nLayoutMode == MSGOPT_LAYOUT_STANDARD)
    StandardLayout(pszMessageKey, ptOptionOrigin, nRowGap, nOptionsPerColumn, nColumnStep,
                   ptMessage, nStyle);
  else if (m_nLayoutMode == MSGOPT_LAYOUT_JOINT_ATTACK)
    JointAttackLayout(pszMessageKey, ptOptionOrigin, nRowGap, nOptionsPerColumn, nColumnStep,
                      ptMessage, nStyle);
  else
    TreatyLayout(pszMessageKey, ptOptionOrigin, nRowGap, nOptionsPerColumn, nColumnStep, ptMessage,
                 nStyle);
  return 0;
}

// Makes the requested buttons and keeps them in m_pOKButton and m_pCancelButton, which the mouse
// handler tests for null because either may be absent.
void CDDDlgMessageWithOptions::AddButtons(CPoint2i ptOK, CPoint2i ptCancel, bool bShowOK,
                                          bool bShowCancel, int32_t nLabelStyle) {
  const bool bIrda = GAME_IsIrda();
  const bool bUlvo = (g_dwGameFlags & GAMEFLAG_ULVO) != 0;
  auto makeButton = [&](int32_t nFileID, int32_t nID, CPoint2i pt) -> CDDCmdBtn* {
    if (bIrda) return NewCmb3(FILE_GetFileName(nFileID).c_str(), nID, nID, pt.m_nX, pt.m_nY, -1, true);
    return NewRolloverCmb3(FILE_GetFileName(nFileID).c_str(), nID, nID, pt.m_nX, pt.m_nY, -1, true, false,
                           CPoint2i(2, 2));
  };
  // Chooses the wording: under the Ulvo flag it is OK and Cancel whatever the style. Otherwise the
  // style bits decide, and 0x1800 is tested before 0x600, so OK and Cancel win over Yes and No if
  // both are set. With no match, or under Irda, the button gets no label.
  auto label = [&](CDDCmdBtn* pButton, int32_t nID, EButtonLabel okLabel, EButtonLabel yesLabel) {
    if (bIrda || !pButton) return;
    const char* pszTag = nullptr;
    if (bUlvo)
      pszTag = DLG_GetButtonLabelTag(okLabel);
    else if (HasLabelStyles() && (nLabelStyle & 0x1800))
      pszTag = DLG_GetButtonLabelTag(okLabel, true);
    else if (HasLabelStyles() && (nLabelStyle & 0x600))
      pszTag = DLG_GetButtonLabelTag(yesLabel, true);
    if (pszTag) DLG_SetButtonLabel(pButton, pszTag, nID, CPoint2i(0, 3));
  };
  if (bShowOK) {
    m_pOKButton = makeButton(215, kMessageOK, OrDefault(ptOK, CPoint2i(275, 510)));
    label(m_pOKButton, kMessageOK, EButtonLabel::Ok, EButtonLabel::Yes);
  }
  if (bShowCancel) {
    // By default Cancel stands to the right of OK: an OK button 90 wide gives x 275 + 90 + 15 =
    // 380. Without an OK button Cancel takes its place at 275.
    CPoint2i ptDefault(275, 510);
    if (m_pOKButton) ptDefault.m_nX = 275 + m_pOKButton->m_nWidth + 15;
    m_pCancelButton = makeButton(216, kMessageCancel, OrDefault(ptCancel, ptDefault));
    label(m_pCancelButton, kMessageCancel, EButtonLabel::Cancel, EButtonLabel::No);
  }
}

CDDSprite* CDDDlgMessageWithOptions::AddNationFlag(const CNation* pNation, int32_t nSpriteID,
                                                   CPoint2i pt, int32_t z, bool bMini) {
  // A sprite id is filled once: if it is already in use, that sprite is returned and no second
  // flag is made. With a null nation the result is whatever holds the id, possibly null.
  if (!pNation || GetSprite(nSpriteID)) return GetSprite(nSpriteID);
  return NewSprite3(FlagPath(pNation, bMini).c_str(), pNation->m_nID + 3, nSpriteID, 1, 3, pt.m_nX,
                    pt.m_nY, z, !bMini);
}

// Makes a button, an optional flag and two captions for each option, taking options from the front
// of the lists until both are empty. Text blocks go before text ids. It also sets the initial
// selection and the option count, so it is meant to run once per dialog.
void CDDDlgMessageWithOptions::AddOptions(CPoint2i ptOrigin, int32_t nRowGap,
                                          int32_t nOptionsPerColumn, int32_t nColumnStep,
                                          int32_t nDepth, bool bJointAttack) {
  CDDImageSet* pSet = NewImageSet(kSelectionImage, kSelectionSet, 1, 2, true);
  if (!pSet) return;
  auto itNation = m_listOptionNations.m_lstNations.begin();
  int32_t x = ptOrigin.m_nX;
  int32_t nRow = 0;
  for (int32_t n = 1; !m_listOptionBlocks.empty() || !m_listOptionTextIDs.IsEmpty(); ++n) {
    // The lists are emptied along with the warning, so the surplus options are dropped for good
    // and not kept for later.
    if (n > MSGOPT_MAX_OPTIONS) {
      LogMessage(LOG_WARNING, "CDDDlgMessageWithOptions: options beyond %d are left out\n",
                 MSGOPT_MAX_OPTIONS);
      m_listOptionBlocks.clear();
      m_listOptionTextIDs.RemoveAll();
      break;
    }
    const int32_t i = n - 1;
    // A full column starts the next one at the top. In the joint attack layout a new page goes
    // back to the first x, so pages lie on top of each other: with 5 per column and 10 per page,
    // option 11 lands where option 1 is. The page test sits inside the column test, so the page
    // size should be a multiple of the column size.
    if (i > 0 && nOptionsPerColumn > 0 && i % nOptionsPerColumn == 0) {
      nRow = 0;
      if (bJointAttack && m_nOptionsPerPage != 0 && i % m_nOptionsPerPage == 0)
        x = ptOrigin.m_nX;
      else
        x += nColumnStep;
    }
    const int32_t y = ptOrigin.m_nY + nRow * (pSet->m_nCellHeight + nRowGap);
    CDDCmdBtn* pButton = NewCmb1(pSet, n + 1, x, y, nDepth);
    // Paging affects the joint attack layout alone. Options after the first page are still
    // created, but they and their flags start hidden; a page size of -1 shows everything.
    const bool bVisible = !bJointAttack || m_nOptionsPerPage == -1 || i < m_nOptionsPerPage;

    const CNation* pNation = nullptr;
    // The nation list may be shorter than the option list; the remaining options then get no flag
    // and add no value.
    if (itNation != m_listOptionNations.m_lstNations.end()) pNation = *itNation++;
    if (pNation) {
      // Values are appended in option order and just for options with a nation, so a null nation
      // in the middle of the list would shift the values after it.
      m_listOptionValues.AddTail(pNation->m_nID);
      const CPoint2i ptFlag(x + pSet->m_nCellWidth + 5, y);
      // The joint attack layout uses small flags. The others use large ones, and a depth of -1,
      // which the standard layout passes, becomes 10 for the flag.
      CDDSprite* pFlag = bJointAttack
                             ? AddNationFlag(pNation, pNation->m_nID + 103, ptFlag, nDepth, true)
                             : AddNationFlag(pNation, pNation->m_nID + 103, ptFlag,
                                             nDepth == -1 ? 10 : nDepth, false);
      if (pFlag) pFlag->SetVisible(bVisible);
    }

    const CTextBlock* pSource = nullptr;
    if (!m_listOptionBlocks.empty()) {
      pSource = m_listOptionBlocks.front();
      m_listOptionBlocks.pop_front();
    } else {
      pSource = DLG_GetTextBlock(m_listOptionTextIDs.PopFront());
    }
    // Normal captions take text ids from 2 and pressed ones from 103, so the ranges would meet
    // with more than 101 options.
    CTextBlock* pNormal = DLG_CopyTextBlock(pSource, n + 1);
    CTextBlock* pPressed = DLG_CopyTextBlock(pSource, n + 102);
    if (bJointAttack) {
      GAME_FitTextToWidth(pNormal, 65, -1, 1);
      GAME_FitTextToWidth(pPressed, 65, -1, 1);
    }
    // The caption is moved right to leave room for the flag: 50 beside a small flag, 76 beside a
    // large one, and 35 when there is none.
    const CPoint2i ptCaption =
        !pNation ? CPoint2i(35, 1) : (bJointAttack ? CPoint2i(50, 0) : CPoint2i(76, 5));
    DLG_SetButtonCaptions(pButton, pPressed, pNormal, ptCaption);

    if (m_listDisabledOptions.Contains(n)) {
      pButton->SetTranslucent(true, true);
      pButton->SetAlpha(0.5f);
    }
    // The first option that is not disabled becomes the initial selection. If every option is
    // disabled none is selected, and OK then reports -1 as the option.
    if (m_nSelectedOption == -1 && !m_listDisabledOptions.Contains(n)) {
      pButton->SetPressed(true);
      m_nSelectedOption = n;
    } else {
      pButton->SetPressed(false);
    }
    pButton->SetVisible(bVisible);
    ++m_nOptionCount;
    ++nRow;
  }
}

void CDDDlgMessageWithOptions::StandardLayout(const char* pszMessageKey, CPoint2i ptOrigin,
                                              int32_t nRowGap, int32_t nOptionsPerColumn,
                                              int32_t nColumnStep, CPoint2i ptMessage,
                                              int32_t nStyle) {
  if (nStyle & 0x2) DLG_AddStampIcon(this, 504, 610);
  // The options keep the depth value -1 here because this layout has no frame; the other two
  // layouts pass a depth one above their frame.
  AddOptions(OrDefault(ptOrigin, CPoint2i(20, 275)), nRowGap, nOptionsPerColumn, nColumnStep, -1,
             false);
  if (pszMessageKey)
    NewTextBlockLike(0, DLG_GetTextBlockByTag(pszMessageKey),
                     OrDefault(ptMessage, CPoint2i(50, 50)));
}

void CDDDlgMessageWithOptions::TreatyLayout(const char* pszMessageKey, CPoint2i ptOrigin,
                                            int32_t nRowGap, int32_t nOptionsPerColumn,
                                            int32_t nColumnStep, CPoint2i ptMessage,
                                            int32_t nStyle) {
  if (nStyle & 0x2) DLG_AddStampIcon(this, 504, 610);
  NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_panel_messageWithOptions_Frame.BMP").c_str(), 505, 611,
             1, 1, 37, 62, kFrameDepth, true);
  // The frame is at depth 1 and the options at 2, so the frame does not cover the buttons.
  AddOptions(OrDefault(ptOrigin, CPoint2i(20, 275)), nRowGap, nOptionsPerColumn, nColumnStep,
             kFrameDepth + 1, false);
  NewTextBlockLike(0, DLG_GetTextBlockByTag(pszMessageKey), OrDefault(ptMessage, CPoint2i(50, 50)));
  const char* pszTitle = nullptr;
  if (m_nLayoutMode == MSGOPT_LAYOUT_DECLARE_WAR_TARGET)
    pszTitle = "LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR_CHOOSE_TARGET";
  else if (m_nLayoutMode == MSGOPT_LAYOUT_ALLIANCE_TARGET)
    pszTitle = "LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY_CHOOSE_TARGET";
  CTextBlock* pTitle = NewTextBlockLike(1, DLG_GetTextBlockByTag(pszTitle), CPoint2i(55, 72));
  pTitle->m_nZ = kFrameDepth + 1;
}

void CDDDlgMessageWithOptions::JointAttackLayout(const char* pszMessageKey, CPoint2i ptOrigin,
                                                 int32_t nRowGap, int32_t nOptionsPerColumn,
                                                 int32_t nColumnStep, CPoint2i ptMessage,
                                                 int32_t nStyle) {
  if (nStyle & 0x2) DLG_AddStampIcon(this, 504, 610);
  NewSprite3(
      FILE_AddVariantFolder("images\\cmn\\cmn_panel_messageWithOptions_JointAttack_Frame.BMP").c_str(), 505,
      611, 1, 1, 296, 55, kFrameDepth, true);
  NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_panel_JointAttack_Info.BMP").c_str(), 506, 612, 1, 1,
             37, 55, kFrameDepth, true);
  AddOptions(OrDefault(ptOrigin, CPoint2i(275, 65)), nRowGap, nOptionsPerColumn, nColumnStep,
             kFrameDepth + 1, true);
  // AddOptions walks the nation list without emptying it, unlike the option lists, so this test
  // still sees the nations that were passed in. Without nations the message is left out.
  if (!m_listOptionNations.IsEmpty()) {
    CTextBlock* pMessage = NewTextBlockLike(0, DLG_GetTextBlockByTag(pszMessageKey),
                                            OrDefault(ptMessage, CPoint2i(300, 50)));
    pMessage->m_nZ = DLG_TOP_Z;
  }
  AddJointAttackInfo();
}

CTextBlock* CDDDlgMessageWithOptions::AddRulerName(const CNation* pNation, int32_t nID,
                                                   CPoint2i pt) {
  // A missing nation or ruler gives an empty text, so callers still get a block they can use.
  CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  CTextBlock* pBlock = NewTextBlock(nID, 0, pRuler ? pRuler->GetDisplayName() : u"", pt);
  pBlock->m_nZ = DLG_TOP_Z;
  return pBlock;
}

CTextBlock* CDDDlgMessageWithOptions::AddNationName(const CNation* pNation, int32_t nID,
                                                    CPoint2i pt) {
  // A nation without a localised name is shown by its ruler's name instead. The nation must not be
  // null, because the lookup reads its name at once.
  const int32_t nTextID = NationNameTextId(pNation);
  if (nTextID == -1) return AddRulerName(pNation, nID, pt);
  CTextBlock* pBlock = NewTextBlockLike(nID, DLG_GetTextBlock(nTextID), pt);
  pBlock->m_nZ = DLG_TOP_Z;
  return pBlock;
}

// Fills the information panel. If the first nation already belongs to a joint attack, its leader,
// members and remaining duration are shown; otherwise the first nation itself is shown as leader.
void CDDDlgMessageWithOptions::AddJointAttackInfo() {
  static const struct {
    int32_t nID;
    const char* pszTag;
    CPoint2i pt;
  } kLabels[] = {
      {205, "LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_LEADING_NATION_LABEL", {50, 65}},
      {206, "LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_NATION_LABEL", {85, 85}},
      {207, "LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_RULER_LABEL", {85, 102}},
      {208, "LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_JOINING_NATIONS_LABEL", {50, 120}},
      {210, "LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_TARGET_SEL_MSG", {260, 20}},
      {211, "LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_NATION_REQUESTED_LABEL", {50, 232}},
      {212, "LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_NATION_LABEL", {85, 253}},
      {213, "LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_RULER_LABEL", {85, 270}},
      {214, "LOCALTEXT_STD_PALACE_DIPLOMACYMODE_JOINT_ATK_DLG_CURR_JOINT_ATK_DURATION", {50, 292}},
  };
  for (const auto& label : kLabels)
    NewTextBlockLike(label.nID, DLG_GetTextBlockByTag(label.pszTag), label.pt)->m_nZ = DLG_TOP_Z;
  // The labels above are shown in any case; the values below need both nations.
  if (!m_pFirstNation || !m_pSecondNation) return;

  // Without campaign data no leader can be looked up, and the panel falls back to showing the
  // first nation as leader.
  const CNationList* pNations =
      m_pFirstNation->m_pCampaignData ? &m_pFirstNation->m_pCampaignData->m_nationList : nullptr;
  const CNation* pLeader =
      pNations ? pNations->GetNationByID(m_pFirstNation->m_JointAttackInfo.m_nLeaderNationID)
               : nullptr;
  if (pLeader) {
    AddNationFlag(pLeader, 604, CPoint2i(47, 82), 10, false);
    AddNationName(pLeader, 217, CPoint2i(130, 85));
    AddRulerName(pLeader, 218, CPoint2i(130, 102));
    // r is the row and k the text id. With at most three rows k runs from 219 to 221, just short
    // of 222, which holds the second nation's name; the flag sprites, k + 386, run from 605 to
    // 607, short of 609.
    int32_t r = 0, k = 219;
    for (int32_t nMember : pLeader->m_JointAttackInfo.m_listMemberNationIDs.m_lstValues) {
      if (r >= kJoiningShown) break;
      const CNation* pMember = pNations->GetNationByID(nMember);
      // A member id that is not in the nation list uses up neither a row nor a text id.
      if (!pMember) continue;
      if (!GetImageSet(pMember->m_nID + 3)) {
        CDDSprite* pFlag = NewSprite3(FlagPath(pMember, false).c_str(), pMember->m_nID + 3, k + 386,
                                      1, 3, 47, 135, 32717, true);
        // The flag's height is known only once the sprite exists, so it is moved to its row
        // afterwards: a height of 20 puts the third row at 135 + 40 = 175.
        if (pFlag) pFlag->SetY(pFlag->m_nY + r * pFlag->m_nHeight);
        AddNationName(pMember, k, CPoint2i(110, 140 + 25 * r));
      }
      ++k;
      ++r;
    }
    std::u16string strDuration;
    // The digits are plain ASCII, so widening them one by one gives correct UTF-16 text.
    for (char c : std::to_string(pLeader->m_JointAttackInfo.m_nRemainingDuration))
      strDuration += static_cast<char16_t>(c);
    NewTextBlock(224, 28, strDuration.c_str(), CPoint2i(175, 292))->m_nZ = DLG_TOP_Z;
  } else {
    // These values use the same sprite and text ids as the leader branch: 604 for the flag, 217
    // and 218 for the names and 224 for the duration.
    AddNationFlag(m_pFirstNation, 604, CPoint2i(47, 82), 10, false);
    const int32_t nTextID = NationNameTextId(m_pFirstNation);
    NewTextBlockLike(217, nTextID == -1 ? nullptr : DLG_GetTextBlock(nTextID), CPoint2i(130, 85))
        ->m_nZ = DLG_TOP_Z;
    AddRulerName(m_pFirstNation, 218, CPoint2i(130, 102));
    // With no joint attack to read from, the duration shown is the fixed text 12.
    NewTextBlock(224, 28, u"12", CPoint2i(175, 292))->m_nZ = DLG_TOP_Z;
  }
  // The second nation is shown in the same way whether or not a leader was found.
  AddNationFlag(m_pSecondNation, 609, CPoint2i(47, 250), 10, false);
  AddNationName(m_pSecondNation, 222, CPoint2i(130, 253));
  AddRulerName(m_pSecondNation, 223, CPoint2i(130, 270));
}

// ---- messages ----

CDDCmdBtn* CDDDlgMessageWithOptions::OptionButton(int32_t nOption) const {
  // Returns null unless the sprite is a command button and the number is in range. The range
  // matters because option 0 would map to the Cancel button and -1, which means no option, to OK.
  // The flag test is what makes the cast valid.
  CDDSprite* p = GetSprite(nOption + 1);
  return p && (p->m_dwFlags & RF_CMDBTN) && nOption >= 1 && nOption <= MSGOPT_MAX_OPTIONS
             ? static_cast<CDDCmdBtn*>(p)
             : nullptr;
}

// A press marks a control, and the release over the same control carries out its action. The base
// class then gets the message in either case.
int CDDDlgMessageWithOptions::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                    LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "CDDDlgMessageWithOptions ::HandleMessage\n");
  if (pbPass) *pbPass = false;
  const CPoint2i pt = DLG_MousePoint(lParam);
  auto onPixel = [&](CDDSprite* p) { return p && p->HitTest(pt, false, false, false); };
  if (nMessage == plat::WM_LBUTTONDOWN) {
    for (CDDCmdBtn* p : {m_pOKButton, m_pCancelButton})
      if (p) p->SetPressed(onPixel(p));
    // Forgets the option of an earlier press, so a release without a new press on an option cannot
    // change the selection.
    m_nPressedOption = -1;
    for (int32_t n = 1; n <= MSGOPT_MAX_OPTIONS; ++n) {
      CDDCmdBtn* pOption = OptionButton(n);
      if (!pOption) continue;
      // The selected option stays pressed while another one is held down, so two can look pressed
      // until the release decides between them.
      if (onPixel(pOption) && !pOption->IsDisabled()) {
        pOption->SetPressed(true);
        m_nPressedOption = n;
      } else if (n != m_nSelectedOption) {
        pOption->SetPressed(false);
      }
    }
  } else if (nMessage == plat::WM_LBUTTONUP) {
    if (CDDCmdBtn* pOption = m_nPressedOption == -1 ? nullptr : OptionButton(m_nPressedOption)) {
      // Released over the option, the selection moves and the old button pops up. Released
      // elsewhere, the option pops up again and the old selection stands; an option that was
      // already selected stays pressed either way.
      if (pOption->IsPressed() && pOption->HitTest(pt, true, false, false)) {
        if (m_nPressedOption != m_nSelectedOption) {
          if (CDDCmdBtn* pOld = OptionButton(m_nSelectedOption)) pOld->SetPressed(false);
          pOption->SetPressed(true);
          m_nSelectedOption = m_nPressedOption;
        }
      } else if (m_nPressedOption != m_nSelectedOption) {
        pOption->SetPressed(false);
      }
    }
    if (m_pOKButton && m_pOKButton->IsPressed() && onPixel(m_pOKButton)) {
      m_bCloseRequested = true;
      m_bConfirmed = true;
      m_nResultOption = m_nSelectedOption;
      // An option with no stored value, such as one without a nation, reports -1.
      int32_t nValue = -1;
      m_nResultValue = m_listOptionValues.GetAt(m_nSelectedOption, nValue) ? nValue : -1;
    }
    if (m_pCancelButton && m_pCancelButton->IsPressed() && onPixel(m_pCancelButton)) {
      m_bCloseRequested = true;
      m_bConfirmed = false;
      // Cancel clears both results to -1, so the option that was selected is not reported.
      m_nResultOption = -1;
      m_nResultValue = -1;
    }
    // The buttons are released after the tests above, because those rely on the pressed state set
    // by the press.
    for (CDDCmdBtn* p : {m_pOKButton, m_pCancelButton})
      if (p) p->SetPressed(false);
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
