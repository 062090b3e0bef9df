/*
 * Creates the progress cells hidden and up front, then shows progress just by making cells
 * visible. Init chooses between two looks by the game flags: a random picture centred on the
 * screen, or a fixed background with an icon that fades in. SetProgress finds the cells through
 * the same id formula and tests the same flags, so numbering and flags must stay the same while
 * the dialog is open.
 */
#include "dialogs/DDDlgLoading.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

constexpr int32_t kBackgroundID = 507;
constexpr int32_t kBackgroundSetID = 20;
constexpr int32_t kCellSetID = 1;
constexpr int32_t kCells = 100;

bool HasBackgroundPicture() {
  return (g_dwGameFlags & (GAMEFLAG_ULVO | GAMEFLAG_BRASK | GAMEFLAG_PEMRA)) != 0;
}

// Row 0 takes ids 6 to 105 and row 3 takes 306 to 405, which stays below the background sprite's
// 507.
int32_t CellID(int32_t nRow, int32_t i) { return 100 * nRow + 6 + i; }

}  // namespace

CDDDlgLoading::CDDDlgLoading(int32_t nRows, const char16_t* pszMessage, CPoint2i ptMessage)
    : CDDDialog(CPoint2i(0, 0), DIALOG_TYPE_LOADING, true) {
  Init(nRows, pszMessage, ptMessage);
}

std::string CDDDlgLoading::GetRandomBackgroundName() {
  const int n = RandomInt(1, 7, 0, __FILE__, __LINE__);
  char szName[64];
  std::snprintf(szName, sizeof szName, "images\\load\\load_Bkgnd%02d.bmp", n);
  return std::string(FILE_GetVariantFolder()) + szName;
}

void CDDDlgLoading::Init(int32_t nRows, const char16_t* pszMessage, CPoint2i ptMessage) {
  LogMessage(LOG_TRACE, "Entering CDDDlgLoading::Init\n");
  if (HasBackgroundPicture()) {
    const std::string strName = GetRandomBackgroundName();
    CDDImageSet* pSet = NewImageSet(strName.c_str(), kBackgroundSetID, 1, 1, false);
    // This size is used when there is no renderer or it has no valid size yet.
    int nScreenW = 1024, nScreenH = 768;
    if (g_pRenderer && g_pRenderer->m_nWidth > 0 && g_pRenderer->m_nHeight > 0) {
      nScreenW = g_pRenderer->m_nWidth;
      nScreenH = g_pRenderer->m_nHeight;
    }
    if (pSet) {
      // Centres the picture: 1024 wide on a 1280 screen gives x 128. If the picture fails to load
      // the offset stays (0, 0).
      m_ptBackground =
          CPoint2i((nScreenW - pSet->m_nCellWidth) / 2, (nScreenH - pSet->m_nCellHeight) / 2);
      NewSprite2(pSet, kBackgroundID, m_ptBackground.m_nX, m_ptBackground.m_nY, 1);
    }
    // The caller's point is relative to the picture, so it must be shifted before the text and
    // cells are placed from it.
    ptMessage = ptMessage + m_ptBackground;
  } else {
    NewBackground(FILE_AddVariantFolder("images\\cmn\\dlgloading_bkgnd.bmp").c_str());
    if (CDDSprite* pIcon =
            NewSprite3(FILE_AddVariantFolder("images\\cmn\\dlgloading_icon_bkgnd.bmp").c_str(),
                       kBackgroundSetID, kBackgroundID, 1, 1, 0, 0, 32766, false)) {
      // The icon starts fully transparent, and SetProgress raises its alpha through the shared
      // sprite id.
      pIcon->SetTranslucent(true, true);
      pIcon->SetAlpha(0.0f);
    }
  }
  const CTextBlock* pStyle = DLG_GetTextBlockByTag("LOCALTEXT_Irda_BTTL_LOADING");
  CTextBlock* pMessage = NewTextBlock(0, pStyle ? pStyle->m_nFontID : 0, pszMessage, ptMessage);
  pMessage->m_nZ = DLG_TOP_Z;

  const CPoint2i ptOrigin(ptMessage.m_nX - 118, ptMessage.m_nY + 40);
  if (nRows > LOADING_MAX_ROWS) {
    LogMessage(LOG_WARNING, "CDDDlgLoading::Init: %d progress rows asked, %d made\n", nRows,
               LOADING_MAX_ROWS);
    nRows = LOADING_MAX_ROWS;
  }
  for (int32_t g = 0; g < nRows; ++g) {
    CDDImageSet* pCell = NewImageSet(
        FILE_AddVariantFolder("images\\cmn\\dlgLoading_icon_redSlot.bmp").c_str(), kCellSetID, 1, 1, false);
    if (!pCell) break;
    for (int32_t i = 0; i < kCells; ++i) {
      CDDSprite* pSprite = NewSprite2(pCell, CellID(g, i), ptOrigin.m_nX + i * pCell->m_nCellWidth,
                                      ptOrigin.m_nY, DLG_TOP_Z);
      pSprite->SetVisible(false);
    }
  }
}

// Counts above 100 are capped for the cells, and zero or less shows none. SetProgress(1, 30) shows
// ids 106 to 135; a row out of range shows no cells.
void CDDDlgLoading::SetProgress(int32_t nRow, int32_t nPercent) {
  const int32_t n = std::min(nPercent, kCells);
  for (int32_t i = 0; i < n; ++i)
    if (CDDSprite* pCell = GetSprite(CellID(nRow, i));
        pCell && nRow >= 0 && nRow < LOADING_MAX_ROWS)
      pCell->SetVisible(true);
  if (!HasBackgroundPicture())
    if (CDDSprite* pIcon = GetSprite(kBackgroundID))
      pIcon->SetAlpha(static_cast<float>(nPercent) / 100.0f);
}

int CDDDlgLoading::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                         LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "Entering CDDDlgLoading::HandleMessage\n");
  if (pbPass) *pbPass = false;
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
