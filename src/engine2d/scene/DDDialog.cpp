/*
 * Runs a dialog of sprites, buttons and text blocks over a background, with at most one child
 * dialog. Ticks (Action) and window messages go to the child first, and the dialog's own part runs
 * only if the child lets it. HandleMessage stores the mouse point that later ticks use for
 * tooltips and roll-over states, while clicks use the point in their own message. BuildRenderList
 * collects the visible pieces in depth order. Pieces made here are registered in containers that
 * the destructor empties; their positions include the dialog's corner, except for pieces with a
 * parent, whose coordinates are passed on unshifted.
 */
#include "engine2d/scene/DDDialog.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/scene/ScenePieces.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/GameFont.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace {

// The inside of a dialog's tooltip bars.
constexpr uint32_t kTooltipFill = 0x646464;  // red, green and blue 100

// The point of a mouse message: low word x, high word y.
CPoint2i MousePoint(LPARAM lParam) {
  return {plat::LOWORD(static_cast<uintptr_t>(lParam)),
          plat::HIWORD(static_cast<uintptr_t>(lParam))};
}

}  // namespace

CPoint2i GetPortraitCaptionOffset(int nSpriteHeight, CGameFont* pFont) {
  const int nLineHeight = pFont ? pFont->GetLineHeight() : 0;
  // This y is the lower edge of the text, and the line height is taken off at the end to get its
  // top. With a line height of 20, a sprite 256 high gives 236 - 20 = 216 and one 100 high gives
  // 97 - 20 = 77.
  int y = nSpriteHeight - 3;
  if (nSpriteHeight == 256)
    y = 236;
  else if (nSpriteHeight == 128)
    y = 102;
  return {0, y - nLineHeight};
}

CTextBlock* NewPortraitCaption(const CDDSprite& sprite, const char16_t* pszText, int32_t nFontID,
                               const CPoint2i& ptCaption) {
  // The new block is in no map; the caller has to hand it on, as NewSprite2WithText does through
  // SetCaption.
  auto* pCaption = new CTextBlock;
  pCaption->m_nFontID = nFontID;
  pCaption->SetText(pszText ? pszText : u"");
  pCaption->m_nZ = sprite.m_nZ + 1;
  // The point (-1, -1) asks for automatic placing: position and width follow from the sprite's
  // height, and the text is centred and fitted to that width. An explicit point sets the position
  // alone.
  if (ptCaption == CPoint2i(-1, -1)) {
    CGameFont* pFont = FindOrLoadFont(g_FontManager, nFontID);
    const int h = sprite.m_nHeight;
    const CPoint2i pt = GetPortraitCaptionOffset(h, pFont);
    pCaption->m_nX = pt.m_nX;
    pCaption->m_nY = pt.m_nY;
    pCaption->m_nWidth = h == 256 ? 216 : (h == 128 ? 78 : h);
    pCaption->m_nAlignment = TEXTALIGN_CENTRE;
    GAME_FitTextToWidth(pCaption, pCaption->m_nWidth, pFont ? pFont->GetLineHeight() : 0, 1);
  } else {
    pCaption->m_nX = ptCaption.m_nX;
    pCaption->m_nY = ptCaption.m_nY;
  }
  return pCaption;
}

void WrapTextBlock(CTextBlock* pBlock, bool bFallback) {
  if (!pBlock) return;
  CGameFont* pFont = FindOrLoadFont(g_FontManager, pBlock->m_nFontID);
  if (!pFont && bFallback) {
    // With the fallback the first font in the list stands in for a missing one, and if the list is
    // empty the text is cleared. Without the fallback a missing font leaves the text unwrapped.
    if (g_FontManager.m_listFonts.empty()) {
      pBlock->SetText(u"");
      return;
    }
    pFont = g_FontManager.m_listFonts.front();
  }
  if (!pFont) return;
  const int nLength = pBlock->GetTextLength();
  // Wrapping may lengthen the text, hence the spare room. For 40 characters the buffer has 50
  // zeros and WrapText is given a limit of 49, which leaves a final zero for c_str to stop at.
  std::u16string strBuffer(static_cast<size_t>(nLength) + 10, u'\0');
  pFont->WrapText(pBlock->GetText(), strBuffer.data(), nLength + 9, pBlock->m_nWidth);
  pBlock->SetText(strBuffer.c_str());
}

CDDDialog::CDDDialog(const char* pszBackground, const CPoint2i& ptPosition, int32_t nOwnerValue,
                     int32_t nType, bool bFullScreen)
    : m_nType(nType),
      m_rect(ptPosition.m_nX, ptPosition.m_nY, ptPosition.m_nX, ptPosition.m_nY),
      m_nOwnerValue(nOwnerValue == -1 ? 0 : nOwnerValue),
      m_bFullScreen(bFullScreen) {
  // Until a background is loaded the rectangle has no size, only its corner at the position given.
  // An owner value of -1 has been stored as 0.
  if (pszBackground && pszBackground[0]) NewBackground(pszBackground);
}

CDDDialog::CDDDialog(const CPoint2i& ptPosition, int32_t nType, bool bFullScreen)
    : m_nType(nType),
      m_rect(ptPosition.m_nX, ptPosition.m_nY, ptPosition.m_nX, ptPosition.m_nY),
      m_bFullScreen(bFullScreen) {}

CDDDialog::~CDDDialog() {
  delete m_pBackground;
  m_pBackground = nullptr;
  // The member is cleared before the delete, so code run by the child's destructor does not find a
  // half-destroyed child here.
  CDDDialog* pChild = m_pChildDialog;
  m_pChildDialog = nullptr;
  delete pChild;
  // The pending tooltip is borrowed from a sprite, so it is dropped and not deleted here, before
  // the sprites go.
  m_pPendingTooltip = nullptr;
  DeleteOwnedSprites(m_listRollovers, m_mapSprites, m_listImageSets);
  m_mapTextBlocks.Clear(true);
}

int CDDDialog::HandleDialogClosing(CDDDialog* /*pChild*/) { return 0; }

int CDDDialog::SpecificAction() {
  // Roll-over is worked out on each tick from the last mouse point, so a button that appears under
  // a resting mouse lights up too. Column 2 is skipped because SetRollover would end the pressed
  // state.
  for (CDDRolloverCmdBtn* p : m_listRollovers.m_lstButtons)
    if (!p->IsDisabled() && p->m_nColumn != 2)
      p->SetRollover(p->HitTest(m_ptMouse, false, false, false));
  return 0;
}

int CDDDialog::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                                     bool* pbPass) {
  // False ends the message here: a parent dialog's HandleMessage then returns this result instead
  // of running its own handler.
  if (pbPass) *pbPass = false;
  const CPoint2i pt = MousePoint(lParam);
  if (nMessage == plat::WM_LBUTTONDOWN) {
    // A button goes down only from column 1, which SpecificAction sets on a tick. A press that
    // arrives before a tick has seen the mouse over the button therefore does not change it.
    for (CDDRolloverCmdBtn* p : m_listRollovers.m_lstButtons)
      if (p->HitTest(pt, false, false, false) && !p->IsDisabled() && p->m_nColumn == 1)
        p->SetPressed(true);
    m_bClicked = false;
  } else if (nMessage == plat::WM_LBUTTONUP) {
    for (CDDRolloverCmdBtn* p : m_listRollovers.m_lstButtons)
      if (p->HitTest(pt, false, false, false) && !p->IsDisabled() && !p->StaysPressed())
        p->SetPressed(false);
    // The click flag depends on where the mouse button is released, not on where it was pressed,
    // and the next press clears it.
    const CDDSprite* pSprite = GetSpriteAtPoint(pt, false, true, true);
    if (pSprite && !pSprite->m_bNotClickTarget) m_bClicked = true;
  }
  return static_cast<int>(plat::DefWindowProc(hwnd, nMessage, wParam, lParam));
}

int CDDDialog::Action() {
  if (CDDDialog* pChild = m_pChildDialog) {
    // The close request is looked at only after the child's tick has returned, so the child is not
    // deleted while its own Action is still running.
    const int nResult = pChild->Action();
    if (pChild->m_bCloseRequested) {
      // The pointer is cleared first so that HandleDialogClosing can open a new child through
      // SetChildDialog without the old one being deleted there. The closing child stays valid
      // during that call and is deleted after it.
      m_pChildDialog = nullptr;
      HandleDialogClosing(pChild);
      delete pChild;
    } else if (pChild->m_bBlocking) {
      // A blocking child stops the tooltip and roll-over work of this dialog. With a non-blocking
      // child, or one that has just closed, that work still runs in the same tick.
      return nResult;
    }
  }
  UpdateTooltip();
  return SpecificAction();
}

void CDDDialog::UpdateTooltip() {
  const CDDSprite* pSprite = GetSpriteAtPoint(m_ptMouse, false, false, false);
  // A sprite with a different tooltip hides the old one at once and restarts the delay. Moving
  // about on one sprite, or on to another that shares its tooltip, keeps the clock running.
  if (pSprite && pSprite->m_pTooltip != m_pPendingTooltip) {
    if (m_pPendingTooltip) m_pPendingTooltip->SetVisible(false);
    if (pSprite->m_bTooltipEnabled) {
      m_pPendingTooltip = pSprite->m_pTooltip;
      m_dwTooltipStart = plat::GetTime();
    } else {
      m_pPendingTooltip = nullptr;
    }
  } else if (pSprite && m_pPendingTooltip && !pSprite->m_bTooltipEnabled) {
    // This covers a tooltip switched off while the mouse rests on its sprite. Once it is switched
    // on again it differs from the null stored here, so the delay starts afresh.
    m_pPendingTooltip->SetVisible(false);
    m_pPendingTooltip = nullptr;
  } else if (!pSprite) {
    if (m_pPendingTooltip) m_pPendingTooltip->SetVisible(false);
    m_pPendingTooltip = nullptr;
  }
  if (m_pPendingTooltip && plat::GetTime() - m_dwTooltipStart >= DIALOG_TOOLTIP_DELAY)
    m_pPendingTooltip->SetVisible(true);
}

int CDDDialog::HandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                             bool* pbPass) {
  LogMessage(LOG_TRACE, "Entering CDDDiaglog::HandleMessage\n");
  // The point is stored before the child sees the message, so it is still current when a blocking
  // child closes and this dialog resumes its tooltip and roll-over work.
  if (nMessage == plat::WM_MOUSEMOVE) m_ptMouse = MousePoint(lParam);
  if (m_pChildDialog) {
    const int nResult = m_pChildDialog->HandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
    // A caller that passes a null pbPass gives the child no way to pass the message on, so an open
    // child then keeps every message.
    if (!pbPass || !*pbPass) return nResult;
  }
  return SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

int CDDDialog::SetChildDialog(CDDDialog* pChild) {
  // The dialog takes over the child, which Action or the destructor later deletes. Passing the
  // open child again keeps it, and passing null drops the open one.
  if (m_pChildDialog && m_pChildDialog != pChild) {
    // One child at a time: the one still open is dropped rather than lost.
    LogMessage(LOG_WARNING, "CDDDialog::SetChildDialog: a child dialog of type %d was still open\n",
               m_pChildDialog->m_nType);
    delete m_pChildDialog;
  }
  m_pChildDialog = pChild;
  return 0;
}

CDDSprite* CDDDialog::GetSpriteAtPoint(const CPoint2i& pt, bool bIgnoreTransparency, bool bChildren,
                                       bool bViaParent) {
  LogMessage(LOG_TRACE, "CDDDialog::GetSpriteAtPoint(%d, %d, %s)\n", pt.m_nX, pt.m_nY,
             bIgnoreTransparency ? "true" : "false");
  CDDSprite* pBest = nullptr;
  for (auto& [id, p] : m_mapSprites.m_mapSprites) {
    if ((p->m_dwFlags & RF_HIDDEN) || !p->HitTest(pt, bIgnoreTransparency, bChildren, bViaParent))
      continue;
    // The comparison takes pointers to pointers, so both sides need a variable of the base type.
    // It is the one that sorts the render list, so the sprite chosen is the one that comes latest
    // there; on a tie the first found stays.
    const CRenderObj* a = p;
    const CRenderObj* b = pBest;
    if (!pBest || CompareRenderObjDepth(&a, &b) > 0) pBest = p;
  }
  return pBest;
}

void CDDDialog::AddToRenderArray(CRenderObj* pObj) {
  // Once the array is full, further objects are left out of the list instead of being written past
  // its end.
  if (m_nRenderCount < DIALOG_RENDER_ARRAY_SIZE) m_apRenderArray[m_nRenderCount++] = pObj;
}

void CDDDialog::BuildRenderList() {
  // Only the slots filled last time are cleared, so this must come before the count is reset. It
  // leaves no old pointers behind the new end when fewer objects are visible.
  std::fill(m_apRenderArray.begin(), m_apRenderArray.begin() + m_nRenderCount, nullptr);
  m_nRenderCount = 0;
  for (auto& [id, p] : m_mapSprites.m_mapSprites)
    if (!(p->m_dwFlags & RF_HIDDEN)) AddToRenderArray(p);
  // SetSpriteTooltip attaches a tooltip to its sprite without registering it in the sprite map, so
  // it needs an entry of its own. It stays hidden until UpdateTooltip has seen the delay pass.
  if (m_pPendingTooltip && !(m_pPendingTooltip->m_dwFlags & RF_HIDDEN))
    AddToRenderArray(m_pPendingTooltip);
  for (auto& [id, p] : m_mapTextBlocks.m_mapBlocks)
    if (!(p->m_dwFlags & RF_HIDDEN)) AddToRenderArray(p);
  // Objects that the comparison calls equal may end up in any order, since std::sort is not
  // stable.
  std::sort(
      m_apRenderArray.begin(), m_apRenderArray.begin() + m_nRenderCount,
      [](const CRenderObj* a, const CRenderObj* b) { return CompareRenderObjDepth(&a, &b) < 0; });
}

CDDBkgnd* CDDDialog::NewBackground(const char* pszPath) {
  LogMessage(LOG_TRACE, "CDDDialog::NewBackground(%s)\n", pszPath ? pszPath : "");
  delete m_pBackground;
  m_pBackground = LoadBackground(pszPath);
  // On failure the old background is already gone, while the rectangle keeps the size it had.
  if (!m_pBackground) return nullptr;
  m_rect.m_nRight = m_rect.m_nLeft + m_pBackground->GetWidth();
  m_rect.m_nBottom = m_rect.m_nTop + m_pBackground->GetHeight();
  return m_pBackground;
}

CDDImageSet* CDDDialog::NewImageSet(const char* pszPath, int32_t nID, int32_t nRows, int32_t nCols,
                                    bool bColorKey) {
  LogMessage(LOG_TRACE, "Dialog::NewImageSet1\n");
  static const ImageSetLogLines kLog = {
      "Error in CDDDialog::NewImageSet - %d rows and %d columns cut no cells of %s\n", 99,
      "Error in CDDDialog::NewImageSet - loading image %s failed\n"};
  return MakeImageSet(m_listImageSets, kLog, pszPath, nID, nRows, nCols, nullptr, bColorKey,
                      nullptr);
}

bool CDDDialog::HasThreeButtonCells() {
  return (g_dwGameFlags & (GAMEFLAG_PEMRA | GAMEFLAG_BRASK | GAMEFLAG_OZUL)) != 0;
}

CDDImageSet* CDDDialog::NewButtonImageSet(const char* pszPath, int32_t nID, int32_t nCols,
                                          bool bColorKey) {
  // A count of -1 means 3 columns when at least one of the three game flags is set and 2
  // otherwise; other counts are used as given.
  if (nCols == -1) nCols = HasThreeButtonCells() ? 3 : 2;
  return NewImageSet(pszPath, nID, 1, nCols, bColorKey);
}

template <class T>
T* CDDDialog::Register(T* pSprite) {
  m_mapSprites.Add(pSprite);
  // The choice is made at compile time from the static type, so a roll-over button passed in as a
  // plain CDDSprite pointer would miss the roll-over list and get no mouse handling from it.
  if constexpr (std::is_base_of_v<CDDRolloverCmdBtn, T>) m_listRollovers.Add(pSprite);
  return pSprite;
}

CDDSprite* CDDDialog::NewSprite2(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y,
                                 int32_t z) {
  LogMessage(LOG_TRACE, "CDDDialog::NewSprite2\n");
  // For a dialog at (100, 50), x 20 and y 30 place the sprite at (120, 80). A z of -1 becomes 30,
  // the y inside the dialog and not the shifted one.
  return Register(
      new CDDSprite(nID, m_rect.m_nLeft + x, m_rect.m_nTop + y, z == -1 ? y : z, pImageSet));
}

CDDSprite* CDDDialog::NewSprite2(CDDSprite* pParent, CDDImageSet* pImageSet, int32_t nID, int32_t x,
                                 int32_t y, int32_t z) {
  LogMessage(LOG_TRACE, "CDDDialog::NewSprite2\n");
  if (!pParent || !pImageSet) return nullptr;
  CDDSprite* p = Register(new CDDSprite(nID, x, y, z == -1 ? y : z, pImageSet, pParent));
  // The child starts hidden if its parent is hidden at this moment.
  p->SetVisible(!(pParent->m_dwFlags & RF_HIDDEN));
  return p;
}

CDDSprite* CDDDialog::NewSprite3(const char* pszPath, int32_t nImageSetID, int32_t nID,
                                 int32_t nRows, int32_t nCols, int32_t x, int32_t y, int32_t z,
                                 bool bColorKey) {
  CDDImageSet* pSet = NewImageSet(pszPath, nImageSetID, nRows, nCols, bColorKey);
  return pSet ? NewSprite2(pSet, nID, x, y, z) : nullptr;
}

CDDSprite* CDDDialog::NewChildSprite3(CDDSprite* pParent, const char* pszPath, int32_t nImageSetID,
                                      int32_t nID, int32_t nRows, int32_t nCols, int32_t x,
                                      int32_t y, int32_t z, bool bColorKey) {
  CDDImageSet* pSet = NewImageSet(pszPath, nImageSetID, nRows, nCols, bColorKey);
  // A failed image set needs no test here, because this NewSprite2 answers null for a null set or
  // parent.
  return NewSprite2(pParent, pSet, nID, x, y, z);
}

CDDCmdBtn* CDDDialog::NewCmb1(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y,
                              int32_t z) {
  LogMessage(LOG_TRACE, "CDDDialog::NewCmb1\n");
  return Register(
      new CDDCmdBtn(nID, m_rect.m_nLeft + x, m_rect.m_nTop + y, z == -1 ? y : z, pImageSet));
}

CDDCmdBtn* CDDDialog::NewCmb3(const char* pszPath, int32_t nImageSetID, int32_t nID, int32_t x,
                              int32_t y, int32_t z, bool bColorKey) {
  LogMessage(LOG_TRACE, "CDDDialog::NewCmb3\n");
  // The cell count is fixed at two, whereas NewRolloverCmb3 lets the game flags decide.
  CDDImageSet* pSet = NewImageSet(pszPath, nImageSetID, 1, 2, bColorKey);
  return pSet ? NewCmb1(pSet, nID, x, y, z) : nullptr;
}

CDDRolloverCmdBtn* CDDDialog::NewRolloverCmb1(CDDImageSet* pImageSet, int32_t nID, int32_t x,
                                              int32_t y, int32_t z, bool bStaysPressed,
                                              const CPoint2i& ptPressedShift) {
  return Register(new CDDRolloverCmdBtn(nID, m_rect.m_nLeft + x, m_rect.m_nTop + y, z == -1 ? y : z,
                                        pImageSet, bStaysPressed, ptPressedShift));
}

CDDRolloverCmdBtn* CDDDialog::NewRolloverCmb3(const char* pszPath, int32_t nImageSetID, int32_t nID,
                                              int32_t x, int32_t y, int32_t z, bool bColorKey,
                                              bool bStaysPressed, const CPoint2i& ptPressedShift) {
  CDDImageSet* pSet =
      NewImageSet(pszPath, nImageSetID, 1, HasThreeButtonCells() ? 3 : 2, bColorKey);
  return pSet ? NewRolloverCmb1(pSet, nID, x, y, z, bStaysPressed, ptPressedShift) : nullptr;
}

CDDRolloverCmdBtn* CDDDialog::NewSlaveRolloverCmb(CDDSprite* pParent, CDDImageSet* pImageSet,
                                                  int32_t nID, int32_t x, int32_t y, int32_t z,
                                                  bool bStaysPressed,
                                                  const CPoint2i& ptPressedShift) {
  LogMessage(LOG_TRACE, "CDDScene::NewSlaveRolloverCmb\n");
  if (!pParent) return nullptr;
  // Only y, never the dialog's corner, goes into the default z, and x and y are passed on
  // unshifted because the button has a parent.
  CDDRolloverCmdBtn* p = Register(new CDDRolloverCmdBtn(nID, x, y, z == -1 ? y : z, pImageSet,
                                                        pParent, bStaysPressed, ptPressedShift));
  p->SetVisible(!(pParent->m_dwFlags & RF_HIDDEN));
  return p;
}

CDDSprite* CDDDialog::NewSprite2WithText(CDDImageSet* pImageSet, int32_t nID,
                                         const char16_t* pszText, int32_t nFontID, int32_t x,
                                         int32_t y, int32_t z, const CPoint2i& ptCaption,
                                         bool bCaption) {
  CDDSprite* pSprite = NewSprite2(pImageSet, nID, x, y, z);
  // The sprite has to exist first, as the caption takes its depth and automatic position from it.
  if (bCaption) pSprite->SetCaption(NewPortraitCaption(*pSprite, pszText, nFontID, ptCaption));
  return pSprite;
}

CDDSprite* CDDDialog::NewSprite3WithText(const char* pszPath, const char16_t* pszText,
                                         int32_t nImageSetID, int32_t nID, int32_t nFontID,
                                         int32_t nRows, int32_t nCols, int32_t x, int32_t y,
                                         int32_t z, bool bColorKey, const CPoint2i& ptCaption,
                                         bool bCaption) {
  CDDImageSet* pSet = NewImageSet(pszPath, nImageSetID, nRows, nCols, bColorKey);
  return pSet ? NewSprite2WithText(pSet, nID, pszText, nFontID, x, y, z, ptCaption, bCaption)
              : nullptr;
}

CTextBlock* CDDDialog::NewTextBlock(int32_t nID, int32_t nFontID, const char16_t* pszText,
                                    const CPoint2i& ptPosition) {
  auto* pBlock = new CTextBlock;
  pBlock->m_nID = nID;
  pBlock->m_nFontID = nFontID;
  pBlock->SetText(pszText ? pszText : u"");
  pBlock->m_nX = m_rect.m_nLeft + ptPosition.m_nX;
  pBlock->m_nY = m_rect.m_nTop + ptPosition.m_nY;
  // No width is passed in, so the text is wrapped to the one a new block starts with.
  WrapTextBlock(pBlock, false);
  m_mapTextBlocks.Add(pBlock);
  return pBlock;
}

CTextBlock* CDDDialog::NewTextBlockLike(int32_t nID, const CTextBlock* pTemplate,
                                        const CPoint2i& ptPosition) {
  auto* pBlock = new CTextBlock;
  if (pTemplate) pBlock->CopyFrom(*pTemplate);
  // The id and position are set after the copy, so that the template's values cannot replace them.
  pBlock->m_nID = nID;
  pBlock->m_nX = m_rect.m_nLeft + ptPosition.m_nX;
  pBlock->m_nY = m_rect.m_nTop + ptPosition.m_nY;
  WrapTextBlock(pBlock, true);
  m_mapTextBlocks.Add(pBlock);
  return pBlock;
}

void CDDDialog::SetSpriteTooltip(CDDSprite* pSprite, const CTextBlock* pTemplate, int32_t x,
                                 int32_t y) {
  if (!pSprite) return;
  // The tooltip about to be replaced is forgotten first, so that UpdateTooltip and BuildRenderList
  // do not go on using it. If the mouse is still on the sprite, the next update picks up the new
  // one and starts its delay.
  if (m_pPendingTooltip && m_pPendingTooltip == pSprite->m_pTooltip) m_pPendingTooltip = nullptr;
  pSprite->SetTooltipSprite(MakeTooltipBar(pTemplate, x, y, kTooltipFill));
}

bool CDDDialog::HasTextKey(const char* pszKeyName, int nFlag) {
  // Without a text manager no key matches. Otherwise the key's index must equal the text index
  // this dialog holds.
  if (!g_pLocalTextManager) return false;
  return m_nTextIndex ==
         g_pLocalTextManager->FindByTag(GAME_GetLocalTextKey(pszKeyName, nFlag != 0));
}

int CDDDialog::GetNameIndex(const char* pszName) {
  int32_t nIndex = 0;
  if (m_mapNameIndex.Lookup(pszName, nIndex)) return nIndex;
  // The count before the insert is the next number: with two names stored, a new one gets 2, and
  // asking for it again gives 2. Numbers stay unique only as long as no name is removed from the
  // map.
  nIndex = static_cast<int32_t>(m_mapNameIndex.m_mapValues.size());
  m_mapNameIndex.SetAt(pszName, nIndex);
  return nIndex;
}
