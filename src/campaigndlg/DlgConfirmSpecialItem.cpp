/*
 * Lays out a merchant's offer from top to bottom and turns a key or a mouse click into a yes or no
 * answer. The constructor stores the item and the price and then calls Init, which builds the
 * texts, the pictures and the two buttons from them. SpecificHandleMessage sets m_bYes together
 * with m_bCloseRequested, so the answer is in place when the dialog is asked to close.
 */
#include "campaigndlg/DlgConfirmSpecialItem.h"

#include <string>

#include "campaigndlg/SpecialItemPictures.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "persons/SpecialItem.h"
#include "shell/FileDefs.h"

namespace {

constexpr int32_t kMerchantYes = 2;
constexpr int32_t kMerchantNo = 1;

}  // namespace

CDlgConfirmSpecialItem::CDlgConfirmSpecialItem(CSpecialItem* pSpecialItem, int32_t nCost)
    : CDDDialog(std::string(FILE_GetFileName(10022)).c_str(), CPoint2i(213, 171), 0,
                DIALOG_TYPE_CONFIRM_SPECIAL_ITEM, false),
      m_pSpecialItem(pSpecialItem),
      m_nCost(nCost) {
  // Init reads m_pSpecialItem and m_nCost, so it runs here, after the member initialisers.
  CDlgConfirmSpecialItem::Init();
}

int CDlgConfirmSpecialItem::Init() {
  const int32_t z = m_nOwnerValue + 1;
  CTextBlock* pQuestion = NewTextBlockLike(
      3, DLG_GetTextBlockByTag("LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_SPECIAL_ITEM"), CPoint2i(50, 40));
  // Gives the point 10 below a block, in dialog coordinates. Blocks hold screen positions, so the
  // dialog's corner is taken off first: a block placed at (50, 40) with a height of 30 gives (50,
  // 80).
  auto below = [this](const CTextBlock* pBlock, int32_t nHeight) {
    return CPoint2i(pBlock->m_nX - m_rect.m_nLeft, pBlock->m_nY - m_rect.m_nTop + nHeight + 10);
  };
  CPoint2i pt = below(pQuestion, GAME_GetTextSize(pQuestion, -1, true).m_nCY);
  if (m_pSpecialItem) {
    const std::string strPicture = GAME_GetSpecialItemPicture(*m_pSpecialItem, "");
    // Only a picture that was created moves the price down; without an item or a picture the price
    // follows the question directly.
    if (CDDSprite* pPicture = NewSprite3(strPicture.c_str(), 0, 0, 1, 1, pt.m_nX, pt.m_nY, z, true))
      pt.m_nY += pPicture->m_nHeight + 10;
  }
  CTextBlock* pLabel = NewTextBlockLike(2, DLG_GetTextBlockByTag("LOCALTEXT_STD_WRLD_EVENTS_COST_LABEL"), pt);
  NewTextBlock(1, 28, DLG_Decimal(m_nCost).c_str(),
               CPoint2i(pt.m_nX + GAME_GetTextWidth(pLabel, -1) + 50, pt.m_nY));
  CDDSprite* pIcon = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgpalace_icon_specialitem_bonus_effect.bmp").c_str(), 3,
                                3, 1, 1, 180, 108, 1, true);
  if (m_pSpecialItem) {
    const CPoint2i ptEffect(180 + (pIcon ? pIcon->m_nWidth : 0) + 5, 108);
    if (CTextBlock* p = NewTextBlockLike(
            4, DLG_GetTextBlockByTag(m_pSpecialItem->m_strDescriptionKey.m_strText.c_str()), ptEffect))
      GAME_FitTextToWidth(p, 325, 200, 3);
  }
  CDDCmdBtn* pYes = NewRolloverCmb3(FILE_AddVariantFolder("images\\wrld\\wrld_btn_ok_small.BMP").c_str(), kMerchantYes,
                                    kMerchantYes, 333, 298, z, true, false, CPoint2i(2, 2));
  CDDCmdBtn* pNo = NewRolloverCmb3(FILE_AddVariantFolder("images\\wrld\\wrld_btn_cancel_small.BMP").c_str(), kMerchantNo,
                                   kMerchantNo, 433, 298, z, true, false, CPoint2i(2, 2));
  DLG_SetButtonLabel(pYes, "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_YES", 5, CPoint2i(0, 0));
  DLG_SetButtonLabel(pNo, "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_NO", 6, CPoint2i(0, 0));
  return 0;
}

int CDlgConfirmSpecialItem::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                  LPARAM lParam, bool* pbPass) {
  // The early return keeps the message from the base class as well, not just from the answers
  // below.
  if (m_bIgnoreInput) {
    if (pbPass) *pbPass = false;
    return 0;
  }
  const CPoint2i pt = DLG_MousePoint(lParam);
  auto button = [this](int32_t nID) { return static_cast<CDDCmdBtn*>(GetSprite(nID)); };
  if (nMessage == plat::WM_CHAR) {
    if (wParam == 'Y' || wParam == 'y') {
      m_bYes = true;
      m_bCloseRequested = true;
    } else if (wParam == 'N' || wParam == 'n') {
      m_bYes = false;
      m_bCloseRequested = true;
    }
  } else if (nMessage == plat::WM_LBUTTONDOWN) {
    if (CDDSprite* pHit = GetSpriteAtPoint(pt, false, false, false))
      if (pHit == GetSprite(kMerchantYes) || pHit == GetSprite(kMerchantNo)) static_cast<CDDCmdBtn*>(pHit)->SetPressed(true);
  } else if (nMessage == plat::WM_LBUTTONUP) {
    // The pressed button is reset wherever the release falls, but it answers only when the release
    // is on it. A press on yes released over no gives no answer, because the break ends the search
    // at the pressed button.
    for (int32_t nID : {kMerchantYes, kMerchantNo}) {
      CDDCmdBtn* p = button(nID);
      if (!p || !p->IsPressed()) continue;
      p->SetPressed(false);
      if (p->HitTest(pt, true, false, false)) {
        m_bYes = nID == kMerchantYes;
        m_bCloseRequested = true;
      }
      break;
    }
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
