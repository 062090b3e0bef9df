// The base of every pop-up of the game: a background picture, a rectangle on the screen, its own
// sprites, buttons, image sets and text blocks (placed relative to the dialog's top-left), a
// render array sorted like a scene's, roll-over buttons, delayed tooltips, and nesting: a dialog
// holds at most one child dialog, which gets messages and frame steps before its parent, may
// block its parent while open, and is closed and deleted by its parent once it asks to be.
//
// A dialog kind defines Init and its two hooks and sets m_bCloseRequested when it is done; its
// owner reads its results in the closing handler, before deleting it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/DDSpriteMap.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/scene/TextBlockMap.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "platform/WinMessages.h"

class CDDBkgnd;
class CGameFont;

// Entries of a dialog's render array.
constexpr int DIALOG_RENDER_ARRAY_SIZE = 2000;

// The mouse must rest this long (milliseconds) over a sprite before its tooltip shows.
constexpr uint32_t DIALOG_TOOLTIP_DELAY = 500;

// The position of an automatically placed portrait caption relative to its sprite: (0, Y) with Y
// = 236 for a 256-pixel high sprite, 102 for 128 and h - 3 otherwise, less the font's line height.
CPoint2i GetPortraitCaptionOffset(int nSpriteHeight, CGameFont* pFont);
// A portrait caption of the text in the font, one above the sprite's depth. At (-1, -1) it is
// placed by GetPortraitCaptionOffset, centred in 216, 78 or the sprite's own height in pixels
// (by the same heights) and shortened to one line of that width ending with a dot; any other
// position is taken as it is, relative to the sprite, with no box.
CTextBlock* NewPortraitCaption(const CDDSprite& sprite, const char16_t* pszText, int32_t nFontID,
                               const CPoint2i& ptCaption);
// Breaks the block's text into lines of its width (0: no breaking) in its font, loaded on first
// use. A font that cannot be had leaves the text as it is; with bFallback the first loaded font
// breaks it instead, and with no font loaded at all the text becomes empty.
void WrapTextBlock(CTextBlock* pBlock, bool bFallback);

// What the dialog's opener keeps with it (what it asks, say) and gets back at its closing; it
// goes with the dialog.
class CDialogOwnerRecord {
 public:
  virtual ~CDialogOwnerRecord() = default;
};

class CDDDialog {
 public:
  // With a picture path, the background sets the rectangle's right and bottom. An owner value of
  // -1 is stored as 0.
  CDDDialog(const char* pszBackground, const CPoint2i& ptPosition, int32_t nOwnerValue,
            int32_t nType, bool bFullScreen);
  // No background: the rectangle is empty at the position.
  CDDDialog(const CPoint2i& ptPosition, int32_t nType, bool bFullScreen);
  CDDDialog(const CDDDialog&) = delete;
  CDDDialog& operator=(const CDDDialog&) = delete;
  // Deletes the background, the child dialog, the roll-over buttons, the other sprites, the
  // image sets and the text blocks.
  virtual ~CDDDialog();

  // Builds the dialog's pictures, sprites and texts; called once by the kind's constructor or by
  // its creator. The base builds nothing.
  virtual int Init() { return 0; }
  // Receives the child that asked to close, before it is deleted. The base does nothing.
  virtual int HandleDialogClosing(CDDDialog* pChild);
  // Per-frame hook, called last in Action. The base updates the roll-over buttons.
  virtual int SpecificAction();
  // Message hook. It sets *pbPass: false when the message is consumed, true when the owner
  // handles it too. The base presses and releases roll-over buttons and records clicks.
  virtual int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                                    bool* pbPass);

  // True while one of the dialog's text entries has the keyboard focus: typed characters are
  // then text, not the owner's shortcuts. Dialogs without text entries never have it.
  virtual bool HasTextEntryFocus() const { return false; }

  // One frame: the child first (closing it when it asks, stopping here while it blocks), then
  // the tooltip under the mouse, then SpecificAction.
  int Action();
  // The child sees the message first; this dialog's hook only when the child passes it on.
  int HandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam, bool* pbPass);
  // Makes the dialog the child (a child this dialog still holds is deleted). Answers 0.
  int SetChildDialog(CDDDialog* pChild);
  CDDDialog* GetChildDialog() const { return m_pChildDialog; }

  // The sprite drawn on top among the visible sprites the point hits, or null.
  CDDSprite* GetSpriteAtPoint(const CPoint2i& pt, bool bIgnoreTransparency, bool bChildren,
                              bool bViaParent);
  // The visible sprites, the pending tooltip and the visible text blocks, sorted by depth.
  void BuildRenderList();
  int GetRenderCount() const { return m_nRenderCount; }
  CRenderObj* GetRenderObj(int nIndex) const {
    return nIndex >= 0 && nIndex < m_nRenderCount ? m_apRenderArray[nIndex] : nullptr;
  }

  // Replaces the background; null (and none) when the picture cannot be loaded. The rectangle's
  // right and bottom follow the picture's size.
  CDDBkgnd* NewBackground(const char* pszPath);
  // The set of the id when the dialog has one; else the picture cut into rows x columns (a
  // blank 4 x 4 picture when it cannot be loaded).
  CDDImageSet* NewImageSet(const char* pszPath, int32_t nID, int32_t nRows, int32_t nCols,
                           bool bColorKey);
  // One row; columns -1 means 3 in the Pemra, Brask and Ozul variants, else 2.
  CDDImageSet* NewButtonImageSet(const char* pszPath, int32_t nID, int32_t nCols, bool bColorKey);

  // Sprites and buttons. Top-level ones are placed at the dialog's top-left plus (x, y); child
  // forms at offsets from the parent. A z of -1 means the y given.
  CDDSprite* NewSprite2(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y, int32_t z);
  // Null for a null parent or image set; shown exactly when the parent is.
  CDDSprite* NewSprite2(CDDSprite* pParent, CDDImageSet* pImageSet, int32_t nID, int32_t x,
                        int32_t y, int32_t z);
  CDDSprite* NewSprite3(const char* pszPath, int32_t nImageSetID, int32_t nID, int32_t nRows,
                        int32_t nCols, int32_t x, int32_t y, int32_t z, bool bColorKey);
  CDDSprite* NewChildSprite3(CDDSprite* pParent, const char* pszPath, int32_t nImageSetID,
                             int32_t nID, int32_t nRows, int32_t nCols, int32_t x, int32_t y,
                             int32_t z, bool bColorKey);
  CDDCmdBtn* NewCmb1(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y, int32_t z);
  CDDCmdBtn* NewCmb3(const char* pszPath, int32_t nImageSetID, int32_t nID, int32_t x, int32_t y,
                     int32_t z, bool bColorKey);
  CDDRolloverCmdBtn* NewRolloverCmb1(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y,
                                     int32_t z, bool bStaysPressed, const CPoint2i& ptPressedShift);
  // 3 columns in the Pemra, Brask and Ozul variants, 2 in the others.
  CDDRolloverCmdBtn* NewRolloverCmb3(const char* pszPath, int32_t nImageSetID, int32_t nID,
                                     int32_t x, int32_t y, int32_t z, bool bColorKey,
                                     bool bStaysPressed, const CPoint2i& ptPressedShift);
  CDDRolloverCmdBtn* NewSlaveRolloverCmb(CDDSprite* pParent, CDDImageSet* pImageSet, int32_t nID,
                                         int32_t x, int32_t y, int32_t z, bool bStaysPressed,
                                         const CPoint2i& ptPressedShift);

  // A sprite with a portrait caption (see NewPortraitCaption) when bCaption is set.
  CDDSprite* NewSprite2WithText(CDDImageSet* pImageSet, int32_t nID, const char16_t* pszText,
                                int32_t nFontID, int32_t x, int32_t y, int32_t z,
                                const CPoint2i& ptCaption, bool bCaption);
  CDDSprite* NewSprite3WithText(const char* pszPath, const char16_t* pszText, int32_t nImageSetID,
                                int32_t nID, int32_t nFontID, int32_t nRows, int32_t nCols,
                                int32_t x, int32_t y, int32_t z, bool bColorKey,
                                const CPoint2i& ptCaption, bool bCaption);
  // Text blocks at the dialog's top-left plus the position, broken into lines of their width.
  CTextBlock* NewTextBlock(int32_t nID, int32_t nFontID, const char16_t* pszText,
                           const CPoint2i& ptPosition);
  // A copy of the template; when its font cannot be had the first loaded font breaks the text.
  CTextBlock* NewTextBlockLike(int32_t nID, const CTextBlock* pTemplate,
                               const CPoint2i& ptPosition);

  // Gives the sprite a hidden grey tooltip bar of 970 x 22 at the screen position (x, y), depth
  // 32767, with a copy of the template as caption at (5, 5).
  void SetSpriteTooltip(CDDSprite* pSprite, const CTextBlock* pTemplate, int32_t x, int32_t y);

  CDDSprite* GetSprite(int32_t nID) const { return m_mapSprites.Find(nID); }
  CDDImageSet* GetImageSet(int32_t nID) const { return m_listImageSets.FindByID(nID); }
  CTextBlock* GetTextBlock(int32_t nID) const { return m_mapTextBlocks.Find(nID); }
  // Does the dialog show the text of the key (LOCALTEXT key of the running variant, or plain)?
  bool HasTextKey(const char* pszKeyName, int nFlag);
  // The number of the name: 0, 1, 2, ... in order of first use.
  int GetNameIndex(const char* pszName);

  CSpriteState GetSpriteState(int32_t nID) const { return ::GetSpriteState(GetSprite(nID)); }
  CTextBlockState GetTextBlockState(int32_t nID) const {
    return ::GetTextBlockState(GetTextBlock(nID));
  }
  bool IsCloseRequested() const { return m_bCloseRequested; }
  bool WasClicked() const { return m_bClicked; }
  CDDSprite* GetPendingTooltip() const { return m_pPendingTooltip; }

  int32_t m_nTextIndex = -1;    // the localised text block the dialog shows
  CStrToIntMap m_mapNameIndex;  // names -> numbers in order of first use
  int32_t m_nType = 0;          // dialog type number; owners dispatch closings on it
  int32_t m_nRenderCount = 0;
  int32_t m_anOwnerData[4] = {};  // for the owner's use
  const char* m_pszImageFolder = "images\\dialogs\\";
  CDDImageSetList m_listImageSets;    // owned
  CDDSpriteMap m_mapSprites;          // owned
  CTextBlockMap m_mapTextBlocks;      // owned
  CDDBkgnd* m_pBackground = nullptr;  // owned
  CRect2i m_rect;                     // the dialog on the screen
  int32_t m_nOwnerValue = 0;
  bool m_bFullScreen = false;           // the renderer then draws this dialog alone
  bool m_bCloseRequested = false;       // asks the owner to close and delete the dialog
  bool m_bBlocking = true;              // while open, the owner's frame step does not run
  CDDDialog* m_pChildDialog = nullptr;  // owned
  std::array<CRenderObj*, DIALOG_RENDER_ARRAY_SIZE> m_apRenderArray{};
  int32_t m_nOwnerID = -1;
  // The opener's identifier of the question the dialog asks; -1 after construction.
  int32_t m_nID = -1;
  bool m_bOwnerFlag = false;
  int32_t m_anOwnerData2[2] = {};
  std::unique_ptr<CDialogOwnerRecord> m_pOwnerRecord;
  CPoint2i m_ptMouse;                      // the last WM_MOUSEMOVE position
  uint32_t m_dwTooltipStart = 0;           // when the pending tooltip was chosen (platform clock)
  CDDSprite* m_pPendingTooltip = nullptr;  // its sprite owns it
  CDDRolloverCmdBtnList m_listRollovers;   // also in m_mapSprites
  bool m_bClicked = false;  // the last release was over a click target; cleared on each press

 protected:
  template <class T>
  T* Register(T* pSprite);
  void AddToRenderArray(CRenderObj* pObj);
  void UpdateTooltip();
  // The variants whose button pictures have a third (pressed) cell.
  static bool HasThreeButtonCells();
};
