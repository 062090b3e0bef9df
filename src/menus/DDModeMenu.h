// The main menu (mode 13) and its three layouts. The base keeps what every layout shares: the
// shown/pending state of the slide, the mouse and key bindings, the hand-over record of the
// next mode, the version label and the repair pass over the player's formation database. An
// action never happens at the click: it waits until the buttons have left the screen.
//
// Ulvo and Brask (also Pemra and Ozul) slide a column of picture buttons up from the bottom edge
// and animate a title; Irda slides one pop-up with six command buttons in from the left.
#pragma once

#include <cstdint>
#include <string>

#include "shell/DDMode.h"
#include "shell/InterModeData.h"

class CDDDialog;
class CDDSprite;
class CDDStaticScene;
class CTctcInfo;

// Pending actions, carried out when the slide has finished.
enum : int32_t {
  MENU_ACTION_NONE = -1,
  MENU_ACTION_NEW_CAMPAIGN = 0,
  MENU_ACTION_LOAD = 1,
  MENU_ACTION_OPTIONS = 2,
  MENU_ACTION_PAUSE_MENU = 3,
  MENU_ACTION_CREDITS = 4,
  MENU_ACTION_EXIT = 6,
  MENU_ACTION_MULTIPLAYER = 7,
  MENU_ACTION_REPLAYS = 8,  // the tournament in Ulvo
  MENU_ACTION_TOURNAMENT = 9,
};

constexpr int MENU_BUTTON_COUNT = 6;
constexpr int32_t MENU_NO_BUTTON = 6;
constexpr int32_t MENU_POPUP = 7;  // Irda's pop-up picture
constexpr int32_t MENU_SCREEN_BOTTOM = 768;
constexpr int MENU_SOUND_MUSIC = 40;
constexpr int MENU_NUMBER_LENGTH = 8;
// The options record's version text the menu stamps.
constexpr const char16_t* MENU_VERSION = u"v 1.0";
constexpr const char16_t* MENU_VERSION_IRDA = u"v 1.21";

class CDDModeMenu : public CDDMode {
 public:
  ~CDDModeMenu() override;

  CDDInterModeData* SignalModeChange(int nNextMode) override;
  HRESULT Init() override = 0;
  HRESULT SpecificAction() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override = 0;
  void HandleEscMenuClosing(CDDDialog* pMenu) override;
  void Release() override;

  // Reads the player's formation database and gives every division slot that names a division
  // formation the database lacks the formation, behaviour, facing and place of slot 0; then
  // writes the database back. A database that cannot be read is left as it is.
  virtual void RepairFormationDatabase();
  // The per-frame slide, and the pending action once it has finished.
  virtual void AnimateMenu() = 0;
  virtual void AnimateTitle() {}

  // Version text blocks 14 and 16, the legal notice 15; stamps and rewrites the options file.
  void ShowVersionLabel();
  // The battle of the scenario number between two capitals' armies of the start campaign; null
  // with the reason when a campaign, nation, capital or army is missing (nothing is left over).
  CTctcInfo* BuildQuickBattle(std::string& strReason);

  CDDStaticScene* GetStaticScene() const { return m_pStaticScene; }

  uint32_t m_dwAnimStart = 0;
  bool m_bShown = true;
  int32_t m_nPendingAction = MENU_ACTION_NONE;
  bool m_bPopupSoundPlayed = false;
  int32_t m_nHoveredButton = MENU_NO_BUTTON;
  bool m_bCtrlHeld = false;
  bool m_bShiftHeld = false;
  char m_szNumberEntry[MENU_NUMBER_LENGTH + 1] = {};
  int32_t m_nScenarioNumber = -1;
  CMenuInfo m_MenuInfo;

 protected:
  explicit CDDModeMenu(CDDInterModeDataObj* pData);

  // Stores the action and starts the slide-out.
  void StartAction(int32_t nAction);
  // Shown again with nothing pending: the buttons slide back in.
  void SlideIn();
  // Creates the scene with the menu background; false when it cannot be loaded.
  [[nodiscard]] bool CreateScene();
  void DeleteScene();
  // The dispatch row every layout shares (0, 3, 4, 6, 7); true when the action was one of them.
  bool DispatchCommon(int32_t nAction);
  void OpenReplayPicker();
  // The closing of the file picker: a chosen replay starts the battle; true when it did.
  bool HandleReplayPickerClosing(CDDDialog* pDialog);
  // The closing of the load dialog after the slide-in was restarted: hands the loaded game on.
  void HandleLoadClosing(CDDDialog* pDialog, bool bStopMusic);
  void PlayMusic();
  // A hand-over that could not be built: the menu stays, says why and slides back in.
  void RefuseModeChange(const std::string& strReason);

  CDDStaticScene* m_pStaticScene = nullptr;  // owned; also m_pScene
};

// The picture-button column of Ulvo and Brask.
class CDDModeMenuColumn : public CDDModeMenu {
 public:
  ~CDDModeMenuColumn() override;
  HRESULT SpecificAction() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  void AnimateMenu() override;
  void AnimateTitle() override;

  // Where button i rests (y); MENU_SCREEN_BOTTOM for a button the layout does not have.
  int32_t GetRestY(int i) const { return m_anRestY[i]; }
  // When button i starts sliding in, in milliseconds after the clock started.
  uint32_t GetSlideInDelay(int i) const { return m_adwDelay[i]; }
  bool AllButtonsResting() const;
  bool AllButtonsHidden() const;

  int32_t m_nTitleFrameCount = 0;
  int32_t* m_pTitleFrames = nullptr;  // owned
  int32_t m_nHoldCounter = 0;

  struct SLayout {
    int32_t nGameKind;
    int32_t nButtonX;
    CPoint2i ptLabel;
    CPoint2i ptLabelPressed;
    const char* apszLabelKeys[MENU_BUTTON_COUNT];
    const char* pszPromptKey;
    // The words that ask for the number; a text file without them leaves the prompt key's.
    const char* pszNumberPromptKey;
    const char* pszEntryBar;  // behind the variant folder unless bEntryBarFixed
    bool bEntryBarFixed;
    int32_t nPromptNextMode;
  };

 protected:
  CDDModeMenuColumn(CDDInterModeDataObj* pData, const SLayout& layout);
  // The variant's step counter of the title animation (program-wide).
  virtual int32_t& TitleStep() = 0;
  virtual void ApplyTitleColumn(int32_t nColumn) = 0;
  // Background, buttons, labels and their resting places; false without the background.
  [[nodiscard]] bool BuildColumn(bool bWithButton2);
  void FillTitleTable(const int32_t* pValues, int32_t nCount);
  void FinishInit();
  void Dispatch(int32_t nAction);
  void OpenNumberPrompt();
  // The text key the number prompt shows and is known by.
  const char* NumberPromptKey() const;
  // The button of the sprite (0..5), or -1.
  int ButtonOf(const CDDSprite* pSprite) const;
  void ShowButton(int i, int32_t nColumn, bool bPressed);

  const SLayout& m_layout;
  int32_t m_anRestY[MENU_BUTTON_COUNT] = {};
  uint32_t m_adwDelay[MENU_BUTTON_COUNT] = {};
};

class CDDModeMenuBrask : public CDDModeMenuColumn {
 public:
  explicit CDDModeMenuBrask(CDDInterModeDataObj* pData);
  HRESULT Init() override;
  CDDInterModeData* SignalModeChange(int nNextMode) override;

  static int32_t s_nTitleStep;  // -1 until first used: then the last entry

 protected:
  int32_t& TitleStep() override;
  void ApplyTitleColumn(int32_t nColumn) override;
};

class CDDModeMenuUlvo : public CDDModeMenuColumn {
 public:
  explicit CDDModeMenuUlvo(CDDInterModeDataObj* pData);
  HRESULT Init() override;
  CDDInterModeData* SignalModeChange(int nNextMode) override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;

  static int32_t s_nTitleStep;

 protected:
  int32_t& TitleStep() override { return s_nTitleStep; }
  void ApplyTitleColumn(int32_t nColumn) override;
};

class CDDModeMenuIrda : public CDDModeMenu {
 public:
  explicit CDDModeMenuIrda(CDDInterModeDataObj* pData);
  HRESULT Init() override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  void AnimateMenu() override;

 private:
  void Dispatch(int32_t nAction);
  void ResetPopup();
};
