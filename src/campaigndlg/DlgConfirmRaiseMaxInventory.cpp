/*
 * Asks for a yes or no on raising a person's maximum inventory, showing the cost and the amount
 * gained. The constructor stores the figures and lays out buttons, message, icons and person; the
 * caller supplies most positions and pictures. The message handler only records the answer in
 * m_bYes and sets m_bCloseRequested; nothing is paid or raised here. Sprite ids 0 and 1 tie the
 * two halves together: they are given to the buttons on building and looked up again on release.
 */
#include "campaigndlg/DlgConfirmRaiseMaxInventory.h"

#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"

namespace {

constexpr int32_t kRaiseValueFont = 28;
constexpr int32_t kRaiseCaptionFont = 30;
constexpr int32_t kRaiseYesFileID = 215;
constexpr int32_t kRaiseNoFileID = 216;
constexpr int32_t kRaiseIconLayer = 10;
// Image sets of the status icons, when they are shown.
constexpr int32_t kRaiseStatusIconBase = 20;

// Indexed by the inventory kind, with supplies last; GetKindIconFile uses RAISE_KIND_SUPPLIES as
// the upper limit, so a new kind needs both changed.
const char* const kRaiseKindIcons[] = {
    "images\\wrld\\wrld_icon_symbol_Hinfantry.BMP", "images\\wrld\\wrld_icon_symbol_Linfantry.BMP",
    "images\\wrld\\wrld_icon_symbol_cavalry.BMP",   "images\\wrld\\wrld_icon_symbol_archer.BMP",
    "images\\wrld\\wrld_icon_symbol_rifle.BMP",     "images\\wrld\\wrld_icon_symbol_supply.BMP",
};

}  // namespace

CDlgConfirmRaiseMaxInventory::CDlgConfirmRaiseMaxInventory(
    CPerson* pPerson, int nCost, int nAmount, CPoint2i ptPosition, CPoint2i ptPortrait,
    const char* pszBackground, const char* pszBubble, CPoint2i ptMessage, CPoint2i ptYes,
    CPoint2i ptNo, CPoint2i ptBubble, int32_t nKind, const char* pszMessageKey, void* pOpener,
    bool bStatusIcons)
    : CDDDialog(pszBackground, ptPosition, 0, DIALOG_TYPE_RAISE_MAX_INVENTORY, false),
      m_pPerson(pPerson),
      m_pOpener(pOpener),
      m_nCost(nCost),
      m_nAmount(nAmount) {
  // Cost and amount are not passed on: AddCostAndAmount reads them from the fields, which are set
  // by now.
  BuildContents(ptPortrait, pszBubble, ptMessage, ptYes, ptNo, ptBubble, nKind, pszMessageKey,
                bStatusIcons);
}

// Returns null for a kind below 0 or above supplies, so callers must test the result before using
// it as a path.
const char* CDlgConfirmRaiseMaxInventory::GetKindIconFile(int32_t nKind) {
  return nKind >= 0 && nKind <= RAISE_KIND_SUPPLIES ? kRaiseKindIcons[nKind] : nullptr;
}

void CDlgConfirmRaiseMaxInventory::BuildContents(CPoint2i ptPortrait, const char* pszBubble,
                                                 CPoint2i ptMessage, CPoint2i ptYes, CPoint2i ptNo,
                                                 CPoint2i ptBubble, int32_t nKind,
                                                 const char* pszMessageKey, bool bStatusIcons) {
  CDDImageSet* pYes = NewButtonImageSet(FILE_GetFileName(kRaiseYesFileID).c_str(), 0, 2, true);
  // Id 0 means yes and id 1 below means no; SpecificHandleMessage derives the answer from these
  // ids.
  NewCmb1(pYes, 0, ptYes.m_nX, ptYes.m_nY, 1);
  CDDImageSet* pNo = NewButtonImageSet(FILE_GetFileName(kRaiseNoFileID).c_str(), 1, 2, true);
  NewCmb1(pNo, 1, ptNo.m_nX, ptNo.m_nY, 1);
  if (pszBubble)
    NewSprite3(pszBubble, RAISE_SPRITE_BUBBLE, RAISE_SPRITE_BUBBLE, 1, 1, ptBubble.m_nX,
               ptBubble.m_nY, 1, true);
  // The point (-1, -1) asks for the default place (5, 20).
  const CPoint2i ptText = ptMessage == CPoint2i(-1, -1) ? CPoint2i(5, 20) : ptMessage;
  // The text is raised to the top layer because the bubble, on layer 1, may lie at the same place.
  if (CTextBlock* p = NewTextBlockLike(RAISE_TXT_MESSAGE,
                                       DLG_GetTextBlockByTag(pszMessageKey ? pszMessageKey : ""),
                                       ptText))
    p->m_nZ = DLG_TOP_Z;
  // Comes before the test for a person, so the figures show even without one.
  AddCostAndAmount(nKind);
  if (!m_pPerson) return;
  // Either the full status icons or a plain portrait with the short name; both use the same
  // portrait id and position.
  if (bStatusIcons) {
    GAME_AddPersonStatusIcons(this, m_pPerson, ptPortrait, RAISE_SPRITE_PORTRAIT, nullptr,
                              kRaiseStatusIconBase, kRaiseStatusIconBase);
    return;
  }
  NewSprite3WithText(m_pPerson->GetPortraitFileName(), m_pPerson->GetShortDisplayName(),
                     RAISE_SPRITE_PORTRAIT, RAISE_SPRITE_PORTRAIT, kRaiseCaptionFont, 1, 1,
                     ptPortrait.m_nX, ptPortrait.m_nY, 1, false, CPoint2i(-1, -1), true);
}

void CDlgConfirmRaiseMaxInventory::AddFigure(int32_t nLabelID, const char* pszLabelKey,
                                             int32_t nValueID, int nValue, CPoint2i pt) {
  CTextBlock* pLabel = NewTextBlockLike(nLabelID, DLG_GetTextBlockByTag(pszLabelKey), pt);
  // The value starts exactly where the label ends: a label at x = 123 and 150 wide puts it at 273.
  // Any gap has to come from the label's text.
  const int nWidth = pLabel ? GAME_GetTextWidth(pLabel, -1) : 0;
  NewTextBlock(nValueID, kRaiseValueFont, DLG_Decimal(nValue).c_str(), CPoint2i(pt.m_nX + nWidth, pt.m_nY));
}

void CDlgConfirmRaiseMaxInventory::AddCostAndAmount(int32_t nKind) {
  // Adds an icon at height 217 and returns its width, or 0 if the sprite or its set is missing, so
  // the figure beside it moves left. The set is found under nID because sprite and set share that
  // number.
  auto icon = [this](const char* pszFile, int32_t nID, int32_t x) {
    CDDSprite* p = NewSprite3(FILE_AddVariantFolder(pszFile).c_str(), nID, nID, 1, 1, x, 217, kRaiseIconLayer, true);
    const CDDImageSet* pSet = GetImageSet(nID);
    return p && pSet ? pSet->m_nCellWidth : 0;
  };
  // The cost always carries the supplies icon, whatever kind is being raised. With an icon 32 wide
  // its label starts at 88 + 32 + 3 = 123.
  const int nCostIcon = icon(kRaiseKindIcons[RAISE_KIND_SUPPLIES], RAISE_SPRITE_COST_ICON, 88);
  AddFigure(RAISE_TXT_COST_LABEL, "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_RAISE_COST_LABEL",
            RAISE_TXT_COST, m_nCost, CPoint2i(88 + nCostIcon + 3, 230));
  // A kind outside the six has no icon; its figure still shows.
  const char* pszKindIcon = GetKindIconFile(nKind);
  const int nKindIcon = pszKindIcon ? icon(pszKindIcon, RAISE_SPRITE_KIND_ICON, 311) : 0;
  AddFigure(RAISE_TXT_AMOUNT_LABEL, "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_AMOUNT_INCREASE_LABEL",
            RAISE_TXT_AMOUNT, m_nAmount, CPoint2i(311 + nKindIcon + 3, 230));
}

int CDlgConfirmRaiseMaxInventory::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage,
                                                        WPARAM wParam, LPARAM lParam,
                                                        bool* pbPass) {
  const CPoint2i pt = DLG_MousePoint(lParam);
  if (nMessage == plat::WM_CHAR) {
    // Only the low byte of the character is compared; other keys leave the answer and the dialog
    // as they are.
    const int ch = static_cast<int>(wParam & 0xFF);
    if (ch == 'Y' || ch == 'y' || ch == 'N' || ch == 'n') {
      m_bYes = ch == 'Y' || ch == 'y';
      m_bCloseRequested = true;
    }
  } else if (nMessage == plat::WM_LBUTTONDOWN) {
    CDDSprite* pSprite = GetSpriteAtPoint(pt, false, false, false);
    // The flag is tested before the cast, since the sprite under the mouse may be a picture and
    // not a button.
    if (pSprite && (pSprite->m_dwFlags & RF_CMDBTN))
      static_cast<CDDCmdBtn*>(pSprite)->SetPressed(true);
  } else if (nMessage == plat::WM_LBUTTONUP) {
    for (int32_t nID : {0, 1}) {
      CDDSprite* pSprite = GetSprite(nID);
      if (!pSprite || !(pSprite->m_dwFlags & RF_CMDBTN)) continue;
      auto* pButton = static_cast<CDDCmdBtn*>(pSprite);
      if (!pButton->IsPressed()) continue;
      // The button is released whether or not it was hit, so it does not stay down after a
      // cancelled press.
      const bool bHit = pButton->HitTest(pt, false, false, false);
      pButton->SetPressed(false);
      if (!bHit) continue;
      m_bYes = nID == 0;
      m_bCloseRequested = true;
      break;
    }
  }
  // The base class gets each message too, including those that have just answered the question.
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
