// The options dialog of the Brask, Pemra and Ozul builds: a pop-up with three page panels
// (video, sound, gameplay) that slide in from the right one after another, every page editable
// at once, and one return button that applies everything and closes. The Ulvo build's dialog is
// the same dialog on its own layout (CDDDlgOptionsUlvo).
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/DDDlgOptions.h"

class COptionsInfo;

// Where a Brask-style dialog places its controls and which keys label them.
struct COptionsBraskLayout {
  struct CheckBox {
    int32_t nID;
    CPoint2i pt;       // on the panel
    int32_t nPlate;    // label plate sprite, at pt + (31, 4)
    int32_t nCaption;  // the plate's caption text block id
    const char* pszKey;
    bool COptionsInfo::*pMember;
  };
  struct Slider {
    int32_t nBar;
    CPoint2i ptBar, ptKnob;
    int32_t nPlate;
    CPoint2i ptPlate;
    int32_t nCaption;
    const char* pszKey;
  };
  const char* pszLogInit;
  const char* pszLogMessage;
  const char* pszReturnKey;
  const char* apszHeadingKeys[3];
  const char* pszUntoggleableKey;
  int32_t nReturnY;
  bool bSoundPage;                    // check boxes 6, 7, 8 and the volume sliders
  bool bHelpControls;                 // the reset-help button and check boxes 34, 35
  std::vector<CheckBox> videoChecks;  // in creation order
  std::vector<int32_t> untoggleable;  // refused while opened from the 3D battle
  int32_t nPrevArrow, nNextArrow, nDisplay;
  CPoint2i ptLeftArrow, ptDisplay, ptRightArrow;  // the left arrow picture, the right one
  int32_t nLeftArrowID;                           // the id that carries the left arrow picture
  std::vector<Slider> gameplaySliders;
  std::vector<int32_t> hoverButtons;
  std::vector<int32_t> toggles;
};

class CDDDlgOptionsBrask : public CDDDlgOptions {
 public:
  // bSlideIn: the pop-up drops in from above (opened by the main menu); nOpenerMode: the
  // opener's mode id (4 for the 3D battle).
  CDDDlgOptionsBrask(bool bSlideIn, int32_t nOpenerMode);

  int Init() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  int InitVideoPage() override;
  int InitSoundPage() override;
  int InitGameplayPage() override;
  void PopupSlideAnimation() override;
  void ApplyVideoSettings() override;
  void ApplySoundSettings() override;

  // Every page panel that exists stands at or beyond the screen's right edge.
  bool AllPagesOffScreen() const;
  // The screen width the dialog is laid out for.
  int32_t ScreenWidth() const;

  uint32_t m_dwInitTime = 0;
  bool m_bSlideIn = false;
  int32_t m_nOpenerMode = 0;
  int32_t m_nPageTargetX = 0;

 protected:
  CDDDlgOptionsBrask(bool bSlideIn, int32_t nOpenerMode, const COptionsBraskLayout& layout);
  static const COptionsBraskLayout& BraskLayout();

  const COptionsBraskLayout& m_layout;

 private:
  CDDSprite* AddCheckBox(CDDSprite* pPanel, int32_t nID, CPoint2i pt, int32_t z);
  CDDSprite* AddPlate(CDDSprite* pPanel, int32_t nID, CPoint2i pt, int32_t z, int32_t nCaption,
                      const char* pszKey);
  void AddSlider(CDDSprite* pPanel, const COptionsBraskLayout::Slider& s, int32_t z);
  void ShowUntoggleableNotice();
  bool IsOneOf(int32_t nID, const std::vector<int32_t>& ids) const;
  bool m_bReturnPressed = false;
};
