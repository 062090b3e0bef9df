// The campaign selection (mode 11): the base keeps the game kind the main menu sent, the slide
// state of the three campaign panels, the panel, Return and Esc handling, and the payload of the
// next screen. Like the main menu it never acts at the click: the click stores a pending action
// and the panels slide out; the action happens once they have finished moving.
//
// The panel layout (every variant but Ulvo) slides three panels down from above the screen; the
// Ulvo layout shows one picture, a difficulty choice and an OK button that starts the intro film.
#pragma once

#include <cstdint>
#include <string>

#include "shell/DDMode.h"
#include "shell/InterModeData.h"

class CCampaignData;
class CDDCmdBtn;
class CDDStaticScene;

// Pending actions, carried out once the panels have finished moving.
enum : int32_t {
  CMENU_ACTION_NONE = -1,
  CMENU_ACTION_MAIN_MENU = 0,
  CMENU_ACTION_MISSION = 1,
  CMENU_ACTION_PAUSE_MENU = 2,
};

constexpr int CMENU_PANEL_COUNT = 3;
constexpr int32_t CMENU_RETURN_BUTTON = 0;
constexpr int32_t CMENU_FIRST_PANEL = 1;    // panels 1, 2, 3
constexpr int32_t CMENU_FIRST_OK = 5;       // the panels' OK buttons 5, 6, 7 (Ulvo: its one OK)
constexpr int32_t CMENU_DESCRIPTION = 8;    // text block of the description pop-up
constexpr int32_t CMENU_DESCRIPTION_POPUP = 9;
constexpr int32_t CMENU_PANEL_REST_Y = 10;
constexpr int CMENU_SOUND_ARRIVAL = 19;
constexpr uint32_t CMENU_SLIDE_OUT_MS = 700;
// The start master list of the running variant.
std::string CMENU_GetStartMasterListPath();
// Logs that the screen stays for the reason and tells the player in an error box.
void CMENU_ReportNoCampaign(const char* pszWhere, const char* pszReason);

class CDDModeCMenu : public CDDMode {
 public:
  ~CDDModeCMenu() override;

  CDDInterModeData* SignalModeChange(int nNextMode) override;
  HRESULT Init() override = 0;
  HRESULT SpecificAction() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  void HandleEscMenuClosing(CDDDialog* pMenu) override;
  void Release() override;
  // The per-frame slide and the pending action once it has finished.
  virtual void AnimatePanels() = 0;

  // Clears shown, makes every panel take 700 ms and restarts the clock.
  void StartSlideOut();
  // Puts the payload of the next mode into the hand-over record. False when the mission screen
  // would get no campaign: nothing is handed over then (the reason is logged).
  [[nodiscard]] bool BuildNextModeData(int nNextMode);

  CDDCmdBtn* m_pReturnButton = nullptr;  // the scene's
  uint32_t m_dwAnimStart = 0;
  uint32_t m_adwSlideMs[CMENU_PANEL_COUNT] = {1000, 2000, 3000};
  bool m_bShown = true;
  int32_t m_nPendingAction = CMENU_ACTION_NONE;
  bool m_abArrivalPlayed[CMENU_PANEL_COUNT] = {};
  CCampaignInfo m_CampaignInfo;
  int32_t m_nChosenNation = -1;
  int32_t m_nChosenCampaign = -1;

 protected:
  explicit CDDModeCMenu(CDDInterModeDataObj* pData);
  // Creates the scene with the menu background; false when it cannot be loaded.
  [[nodiscard]] bool CreateScene();
  void DeleteScene();
  // Carries the pending action out (none leaves the screen as it is).
  void DispatchPending();
  // The hand-over could not be built: the selection stays, says why and slides back in.
  void RefuseModeChange(const char* pszReason);
  // Shown again with the long slide-in durations and nothing pending.
  void SlideIn();
  // The wait cursor, the loading screen and the mode change itself.
  CDDInterModeData* ChangeMode(int nNextMode);
  void LoadArrivalSound();

  CDDStaticScene* m_pStaticScene = nullptr;  // owned; also m_pScene

 private:
  // The campaign of the id out of the start master list (the caller's), or null.
  static CCampaignData* ReadStartCampaign(int32_t nCampaignId);
};

// Three panels that slide down, a Return button; per variant an OK button on each panel (Irda,
// Pemra) or a description pop-up for the panel under the mouse (Pemra, Brask, Ozul).
class CDDModeCMenuIrda : public CDDModeCMenu {
 public:
  explicit CDDModeCMenuIrda(CDDInterModeDataObj* pData) : CDDModeCMenu(pData) {}
  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  void AnimatePanels() override;

  // Whether panel i (0..2) has finished moving for the current direction.
  bool PanelFinished(int i) const;
  // Where panel i rests across.
  int32_t GetPanelX(int i) const { return m_anPanelX[i]; }

 private:
  void ShowDescription(int32_t nPanel);
  int32_t m_anPanelX[CMENU_PANEL_COUNT] = {};
};

// Scene ids of the Ulvo selection.
enum : int32_t {
  CMENU_ULVO_FRAME = 11,
  CMENU_ULVO_MOVIE_BACKDROP = 12,
  CMENU_ULVO_HARD = 13,
  CMENU_ULVO_NORMAL = 14,
};

// One framed picture, Normal and Hard, OK (which plays the campaign's intro film before the
// briefing) and Return.
class CDDModeCMenuUlvo : public CDDModeCMenu {
 public:
  explicit CDDModeCMenuUlvo(CDDInterModeDataObj* pData) : CDDModeCMenu(pData) {}
  CDDInterModeData* SignalModeChange(int nNextMode) override;
  HRESULT Init() override;
  HRESULT SpecificAction() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  void OnVideoFinished() override;
  void AnimatePanels() override;

  bool m_bStartingMovie = false;
  bool m_bMovieStarted = false;
  CDDCmdBtn* m_pOkButton = nullptr;  // the scene's
  int32_t m_nDifficulty = 2;
};
