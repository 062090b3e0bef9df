// The pause menu a screen opens over itself (Esc): a pop-up with a return button and a column of
// menu buttons (save, load, options, main menu). It runs the save, load and options dialogs as
// its nested dialogs, asks before leaving for the main menu, and closes with a result the mode
// acts on: the main menu, a loaded game for the campaign map or the mission screen, or nothing.
//
// The Brask class (also Pemra and Ozul) and the Ulvo class slide their buttons in from the
// right under a pop-up that slides down; the Irda class slides one pop-up carrying everything.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"

class CCampaignData;
class CDDInterModeDataObj;

// Sprite ids.
constexpr int32_t ESCMENU_POPUP = 0;
constexpr int32_t ESCMENU_RETURN = 1;
constexpr int32_t ESCMENU_SAVE = 2;
constexpr int32_t ESCMENU_LOAD = 3;
constexpr int32_t ESCMENU_OPTIONS = 4;
constexpr int32_t ESCMENU_MAIN_MENU = 5;

// What to do once the menu has slid its buttons away (m_nPendingAction).
enum EEscMenuAction {
  ESCMENU_ACTION_NONE = -1,
  ESCMENU_ACTION_SAVE = 0,
  ESCMENU_ACTION_LOAD = 1,
  ESCMENU_ACTION_OPTIONS = 2,
  ESCMENU_ACTION_CLOSE = 3,
  ESCMENU_ACTION_MAIN_MENU = 4,
  ESCMENU_ACTION_RETURN = 5,
};

// The load target that continues a loaded game in the mission screen; anything else is the
// campaign map.
constexpr int32_t ESCMENU_LOAD_TARGET_MISSION = 3;

class CDDDlgEscMenu : public CDDDialog {
 public:
  // Deletes the results the mode did not take.
  ~CDDDlgEscMenu() override;

  int Init() override = 0;
  int HandleDialogClosing(CDDDialog* pChild) override;
  int SpecificAction() override;
  virtual void PopupSlideAnimation() = 0;

  // Hand the loaded game's record to the mode, which owns it from then on (null when none).
  CDDInterModeDataObj* TakeWorldLoadData();
  CDDInterModeDataObj* TakeMissionData();

  bool m_bReturnToMainMenu = false;
  bool m_bFinishSoundPlayed = false;
  int32_t m_nLoadTarget = 1;
  uint32_t m_dwStateTime = 0;
  uint32_t m_dwInitTime = 0;
  bool m_bOpening = true;
  int32_t m_nPendingAction = ESCMENU_ACTION_NONE;
  CCampaignData* m_pCampaignData = nullptr;  // what the save dialog saves; not owned
  CDDInterModeDataObj* m_pWorldLoadData = nullptr;
  CDDInterModeDataObj* m_pMissionData = nullptr;
  bool m_bSaveAllowed = false;
  bool m_bLoadAllowed = false;
  CPoint2i m_ptPopup;
  CPoint2i m_ptButtons;
  bool m_bButtonsArrived = false;

 protected:
  CDDDlgEscMenu(bool bSaveAllowed, bool bLoadAllowed, CCampaignData* pCampaign);

  // Carries out the pending action: a nested dialog, or the close request.
  void CarryOutPendingAction();
  virtual CDDDialog* NewSaveDialog() = 0;
  virtual CDDDialog* NewLoadDialog() = 0;
  virtual CDDDialog* NewOptionsDialog() = 0;
  // The question before the main menu, as the child; its key marks its answer.
  void AskMainMenu(const char* pszKey, int32_t nBackground, const CPoint2i& ptAt,
                   const CPoint2i& ptText, const CPoint2i& ptYes, const CPoint2i& ptNo,
                   bool bRollover);
  // The pop-up above its rest, to slide in again (a nested dialog closed).
  void Reopen();
  // The command button of the id with its two captions from the keys (the same key for both
  // when the pressed one is null), greyed in font 19 when not allowed.
  void AddMenuButton(CDDImageSet* pSet, int32_t nID, int32_t x, int32_t y, int32_t z,
                     const char* pszNormalKey, const char* pszPressedKey, const CPoint2i& ptCaption,
                     bool bAllowed, bool bTranslucent);
  bool IsAllowed(int32_t nID) const;
  void PlayFinishSound();

  const char* m_pszQuestionKey = nullptr;
};

// Brask, Pemra and Ozul; the Ulvo class is this layout with two buttons.
class CDDDlgEscMenuBrask : public CDDDlgEscMenu {
 public:
  CDDDlgEscMenuBrask(bool bSaveAllowed, bool bLoadAllowed, CCampaignData* pCampaign,
                     int32_t nOpenerMode);
  // Restores the cursor the menu pushed.
  ~CDDDlgEscMenuBrask() override;
  int Init() override;
  int HandleDialogClosing(CDDDialog* pChild) override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  void PopupSlideAnimation() override;
  // Every menu button there is stands at or beyond the screen's right edge.
  bool AllButtonsOffScreen() const;

  bool m_bSlideOnClose = true;
  bool m_bSlideOnOpen = true;
  int32_t m_nOpenerMode = 0;
  int32_t m_nButtonTargetX = 0;

  // The column's buttons, keys and question.
  struct SColumnMenu;

 protected:
  CDDDlgEscMenuBrask(bool bSaveAllowed, bool bLoadAllowed, CCampaignData* pCampaign,
                     int32_t nOpenerMode, const SColumnMenu& layout);
  CDDDialog* NewSaveDialog() override;
  CDDDialog* NewLoadDialog() override;
  CDDDialog* NewOptionsDialog() override;
  int32_t ScreenWidth() const;

  const SColumnMenu& m_layout;
};

class CDDDlgEscMenuUlvo : public CDDDlgEscMenuBrask {
 public:
  CDDDlgEscMenuUlvo(bool bSaveAllowed, bool bLoadAllowed, CCampaignData* pCampaign,
                    int32_t nOpenerMode);

 protected:
  CDDDialog* NewSaveDialog() override;
  CDDDialog* NewLoadDialog() override;
  CDDDialog* NewOptionsDialog() override;
};

class CDDDlgEscMenuIrda : public CDDDlgEscMenu {
 public:
  CDDDlgEscMenuIrda(bool bSaveAllowed, bool bLoadAllowed, CCampaignData* pCampaign);
  int Init() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  void PopupSlideAnimation() override;

 protected:
  CDDDialog* NewSaveDialog() override;
  CDDDialog* NewLoadDialog() override;
  CDDDialog* NewOptionsDialog() override;
};
