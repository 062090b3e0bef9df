#include "campaigndlg/DDDlgPersonsList.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "dialogs/DialogParts.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "platform/Messages.h"
#include "shell/FileDefs.h"

namespace {

constexpr int32_t kStripNameFont = 30;
constexpr int32_t kStripButtonLayer = 3;
constexpr int32_t kStripUpperLayer = 2;
constexpr int32_t kStripPortraitLayer = 1;
const CPoint2i kStripNameOffset{3, 80};

std::string VariantPath(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

bool IsFixedID(int32_t nID) { return nID >= PERSONSLIST_OK && nID <= PERSONSLIST_UPPER_LAYER; }

}  // namespace

CDDDlgPersonsList::CDDDlgPersonsList(CPoint2i ptCorner, const CPersonList& listPersons,
                                     const char* pszBackground, const char* /*pszUpperLayer*/,
                                     const char* pszTitleTag, CPoint2i ptTitle)
    : CDDDialog(ptCorner, DIALOG_TYPE_PERSONS_LIST, false),
      m_listPersons(listPersons),
      m_rectStrip(ptCorner.m_nX + 323, ptCorner.m_nY + 46, ptCorner.m_nX + 765,
                  ptCorner.m_nY + 167) {
  m_bBlocking = false;
  InitImagesAndSprites(pszBackground, pszTitleTag, ptTitle);
}

void CDDDlgPersonsList::InitImagesAndSprites(const char* pszBackground, const char* pszTitleTag,
                                             CPoint2i ptTitle) {
  NewBackground(pszBackground);
  if (CTextBlock* pTitle = NewTextBlockLike(0, DLG_GetTextBlockByTag(pszTitleTag), ptTitle))
    pTitle->m_nZ = kStripButtonLayer;
  const std::string strUpper = VariantPath("Images\\cmn\\dlg_special_items_upper_layer_big.bmp");
  if (CDDImageSet* pSet = NewImageSet(strUpper.c_str(), PERSONSLIST_UPPER_LAYER, 1, 1, true))
    NewSprite2(pSet, PERSONSLIST_UPPER_LAYER, 0, 0, kStripUpperLayer);
  AddButtons();
  AddPortraits();
  LayOutPortraits(0);
}

void CDDDlgPersonsList::AddButtons() {
  const std::string strOk = VariantPath("Images\\cmn\\cmn_btn_ok.bmp");
  CDDImageSet* pOkSet = NewImageSet(strOk.c_str(), PERSONSLIST_OK, 1, 3, true);
  if (!pOkSet) return;
  const CPoint2i ptOk(740, 191);
  CDDRolloverCmdBtn* pOk =
      NewRolloverCmb1(pOkSet, PERSONSLIST_OK, ptOk.m_nX, ptOk.m_nY, kStripButtonLayer, false, {});
  DLG_SetButtonLabel(pOk,
                     DLG_IsStampVariant() ? "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK"
                                          : "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK",
                     0, CPoint2i(0, 3));
  if (m_listPersons.GetCount() <= PERSONSLIST_SHOWN) return;
  const struct {
    const char* pszPath;
    int32_t nID;
    int32_t dx;
  } arrows[] = {{"Images\\tctc\\tctc_btn_Next_General_Arrow.bmp", PERSONSLIST_NEXT, -120},
                {"Images\\tctc\\tctc_btn_Prev_General_Arrow.bmp", PERSONSLIST_PREV, -240}};
  for (const auto& a : arrows) {
    CDDImageSet* pSet = NewImageSet(VariantPath(a.pszPath).c_str(), a.nID, 1, 3, false);
    NewRolloverCmb1(pSet, a.nID, ptOk.m_nX + a.dx, ptOk.m_nY, kStripButtonLayer, false, {});
  }
}

void CDDDlgPersonsList::AddPortraits() {
  int32_t x = m_rectStrip.m_nLeft - m_rect.m_nLeft;
  const int32_t y = m_rectStrip.m_nTop - m_rect.m_nTop + 3;
  for (CPerson* pPerson : m_listPersons.m_lstPersons) {
    if (!pPerson) continue;
    const int32_t nID = pPerson->m_nID;
    if (IsFixedID(nID) || GetSprite(nID)) {
      // Its sprite would be one of the dialog's own, or another person's.
      LogMessage(LOG_WARNING, "CDDDlgPersonsList: person %d left out of the strip\n", nID);
      continue;
    }
    CDDImageSet* pSet = NewImageSet(pPerson->GetPortraitFileName(), nID, 1, 1, true);
    if (!pSet) {
      const std::string strDefault = VariantPath("images\\cmn\\portraits\\cmn_icon_Portrait0.bmp");
      pSet = NewImageSet(strDefault.c_str(), nID, 1, 1, true);
    }
    if (!pSet) continue;
    CDDSprite* pPortrait = NewSprite2(pSet, nID, x, y, kStripPortraitLayer);
    CTextBlock* pName = NewTextBlock(-1, kStripNameFont, pPerson->GetShortDisplayName(), kStripNameOffset);
    // The name rides on the portrait, so it slides and hides with it.
    m_mapTextBlocks.Remove(-1);
    pName->m_nID = nID;
    pName->m_nX = kStripNameOffset.m_nX;
    pName->m_nY = kStripNameOffset.m_nY;
    pName->m_nZ = kStripPortraitLayer + 1;
    pPortrait->SetCaption(pName);
    if (PortraitCount() >= PERSONSLIST_SHOWN)
      pPortrait->SetVisible(false);
    else
      x += PERSONSLIST_PLACE_WIDTH;
    m_listPortraits.Add(pPortrait);
  }
}

void CDDDlgPersonsList::LayOutPortraits(int32_t nFirst) {
  m_nFirstShown = std::clamp(nFirst, 0, std::max(PortraitCount() - PERSONSLIST_SHOWN, 0));
  int32_t k = 0;
  for (CDDSprite* pPortrait : m_listPortraits.m_lstSprites)
    pPortrait->SetPosition(m_rectStrip.m_nLeft + PERSONSLIST_PLACE_WIDTH * k++,
                           m_rectStrip.m_nTop + 3, false);
}

void CDDDlgPersonsList::UpdatePortraitVisibility() {
  for (CDDSprite* pPortrait : m_listPortraits.m_lstSprites) {
    const CRect2i rc(pPortrait->m_nX, pPortrait->m_nY, pPortrait->m_nX + pPortrait->m_nWidth,
                     pPortrait->m_nY + pPortrait->m_nHeight);
    pPortrait->SetVisible(rc.Intersects(m_rectStrip));
  }
}

void CDDDlgPersonsList::StartScroll(int32_t nStep) {
  const int32_t nMaxFirst = std::max(PortraitCount() - PERSONSLIST_SHOWN, 0);
  m_bScrollBackward = nStep < 0;
  if ((m_nFirstShown == 0 && m_bScrollBackward) || (m_nFirstShown >= nMaxFirst && nStep > 0)) {
    m_nTargetFirst = m_nFirstShown;
    return;
  }
  m_nTargetFirst = std::max(0, m_nFirstShown + nStep);
  m_nScrollRemaining = std::abs(nStep) * PERSONSLIST_PLACE_WIDTH;
  m_bScrolling = true;
}

int CDDDlgPersonsList::SpecificAction() {
  if (m_bScrolling) {
    const int32_t d = std::min(m_nScrollRemaining, PERSONSLIST_SLIDE_STEP);
    const int32_t dx = m_bScrollBackward ? d : -d;
    for (CDDSprite* pPortrait : m_listPortraits.m_lstSprites) pPortrait->SetX(pPortrait->m_nX + dx);
    UpdatePortraitVisibility();
    m_nScrollRemaining -= PERSONSLIST_SLIDE_STEP;
    if (m_nScrollRemaining <= 0) {
      m_nScrollRemaining = 0;
      m_bScrolling = false;
      m_nFirstShown = m_nTargetFirst;
      m_nTargetFirst = -1;
    }
  }
  return CDDDialog::SpecificAction();
}

int CDDDlgPersonsList::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                             LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "CDDDlgPersonsList::SpecificHandleMessage\n");
  if (pbPass) *pbPass = false;
  if (!m_bScrolling) {
    const int nKey = static_cast<int>(wParam);
    if ((nMessage == plat::WM_KEYDOWN || nMessage == plat::WM_KEYUP) &&
        (nKey == plat::VK_LEFT || nKey == plat::VK_RIGHT)) {
      // The keys only show which arrow they stand for; they never slide the strip.
      if (CDDSprite* pArrow = GetSprite(nKey == plat::VK_LEFT ? PERSONSLIST_NEXT : PERSONSLIST_PREV))
        pArrow->SetColumn(nMessage == plat::WM_KEYDOWN ? 2 : 0);
    } else if (nMessage == plat::WM_LBUTTONUP) {
      const CDDSprite* pHit = GetSpriteAtPoint(DLG_MousePoint(lParam), false, false, false);
      const int32_t nID = pHit ? pHit->m_nID : -1;
      if (nID == PERSONSLIST_OK) {
        m_bCloseRequested = true;
      } else if (nID == PERSONSLIST_NEXT || nID == PERSONSLIST_PREV) {
        UpdatePortraitVisibility();
        StartScroll(nID == PERSONSLIST_NEXT ? 1 : -1);
      }
    }
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
