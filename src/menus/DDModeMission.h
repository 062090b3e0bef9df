// The mission screen (mode 20) between the campaign selection and the campaign proper. The base
// keeps the received mission record with its campaign, the pending action with Esc, and builds the
// payload of the next screen: the campaign map, a story event, the debriefing, the selection or
// the main menu. The nation choice (every variant but Ulvo) shows the campaign map with a flag per
// castle, the chosen nation's figures and the difficulty; the Ulvo briefing pages through the
// description of the mission just fought.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/geometry/Point2i.h"
#include "foundation/strings/MyWideString.h"
#include "shell/DDMode.h"
#include "shell/InterModeData.h"

class CCampaignData;
class CDDCmdBtn;
class CDDStaticScene;
class CTextBlock;

// Pending actions, carried out once the screen has left.
enum : int32_t {
  MISSION_ACTION_NONE = -1,
  MISSION_ACTION_SELECTION = 0,
  MISSION_ACTION_WORLD_MAP = 1,
  MISSION_ACTION_PAUSE_MENU = 2,
  MISSION_ACTION_STORY = 3,
};

// The scene object of the sliding background (a copy of the background picture).
constexpr int32_t MISSION_SLIDING_BACKGROUND = 4;

class CDDModeMission : public CDDMode {
 public:
  ~CDDModeMission() override;

  CDDInterModeData* SignalModeChange(int nNextMode) override;
  HRESULT Init() override = 0;
  HRESULT SpecificAction() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  void HandleEscMenuClosing(CDDDialog* pMenu) override;
  void Release() override;

  // The campaign's formation set, read from the default formation lists (an empty set, logged,
  // when they cannot be read).
  static void ReadCampaignFormationSet(CCampaignData& c);

  // The id of the campaign the campaign map starts: the chosen one (1 when none) in the
  // classic-map variants, 0 in Irda and Ulvo.
  virtual int32_t GetStartCampaignId() const;
  virtual void AnimateBackground() = 0;
  virtual std::string GetBackgroundFileName() const = 0;
  virtual void OnOK() = 0;
  virtual void OnReturn() = 0;
  // The difficulty the screen chose (1 easy, 2 normal, 3 hard), or -1 when it chooses none.
  virtual int32_t GetChosenDifficulty() const { return -1; }

  CMissionInfo& GetMissionInfo() { return m_MissionInfo; }
  CCampaignData* GetCampaign() const { return m_MissionInfo.m_pCampaignData; }
  CCampaignData* GetCampaignForPauseMenu() const override { return GetCampaign(); }

  uint32_t m_dwAnimStart = 0;
  bool m_bShown = false;
  CMissionInfo m_MissionInfo;
  int32_t m_nPendingAction = MISSION_ACTION_NONE;
  bool m_bArrivalSoundPlayed = false;
  int32_t m_nSelectedSprite = -1;
  int32_t m_nPrevSelectedSprite = -1;
  int32_t m_nHoveredSprite = -1;
  int32_t m_nPrevHoveredSprite = -1;

 protected:
  explicit CDDModeMission(CDDInterModeDataObj* pData);
  // Creates the scene with the background; false when it cannot be loaded.
  [[nodiscard]] bool CreateScene(const std::string& strBackground);
  void DeleteScene();
  // Stores the action, restarts the clock and starts leaving.
  void StartLeaving(int32_t nAction);
  // The mode change of the pending action (none does nothing).
  void DispatchPending(int nStoryMode);
  // The payload of the next mode; false (reason logged and shown) when the campaign map would
  // get no campaign: the screen then stays.
  [[nodiscard]] bool BuildNextModeData(int nNextMode);
  // The campaign of the id out of the start master list (the caller's), or null.
  static CCampaignData* ReadStartCampaign(int32_t nCampaignId);

  CDDStaticScene* m_pStaticScene = nullptr;  // owned; also m_pScene

 private:
  [[nodiscard]] bool BuildWorldMapData();
  void RefuseModeChange(const char* pszReason);
};

// Sprite and text ids of the nation choice.
enum : int32_t {
  MISSION_OK = 1,
  MISSION_RETURN = 2,
  MISSION_FIRST_FLAG = 5,        // castle id + 5
  MISSION_LAST_FLAG = 505,
  MISSION_PORTRAIT = 506,
  MISSION_PORTRAIT_SETS = 507,   // + the portrait index
  MISSION_BIG_FLAG = 518,
  MISSION_HARD = 519,
  MISSION_NORMAL = 520,
  MISSION_EASY = 521,
  MISSION_BIG_FLAG_SETS = 50508,  // + the nation id
  MISSION_RADIO_SET = 51011,
  MISSION_TEXT_RULER = 13,
  MISSION_TEXT_RULER_DESCRIPTION = 14,
  MISSION_TEXT_NATION = 4,        // values 4, 6, 8, 10, 12 beside labels 3, 5, 7, 9, 11
};

// The nation choice: the campaign map with a flag per castle, the selected nation's flag, ruler
// and figures, Easy, Normal and Hard, OK and Return.
class CDDModeMissionIrda : public CDDModeMission {
 public:
  explicit CDDModeMissionIrda(CDDInterModeDataObj* pData);
  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  void AnimateBackground() override;
  std::string GetBackgroundFileName() const override;
  void OnOK() override;
  void OnReturn() override;
  int32_t GetChosenDifficulty() const override { return m_nDifficulty; }

  // The map point on the screen: the campaign map fills (15, 15) .. (1007, 390).
  static CPoint2i MapToScreen(const CPoint2i& ptMap);
  void SelectNation(int32_t nNationId);
  // The nation of the castle a flag sprite stands for; -1 without one.
  int32_t NationOfFlag(int32_t nSpriteId) const;

  int32_t m_nDifficulty = 2;

 private:
  void LoadNationImages();
  void PlaceCastleFlags();
  void NewClanStatsLabels();
  void NewDifficultyButtons();
  // Every flag of the nation shows the column, every other flag column 0.
  void MarkNationFlags(int32_t nNationId, int32_t nColumn);
  void PressDifficulty(int32_t nSprite);
  void SetValueText(int32_t nId, const char16_t* pszText);
};

// Scene ids of the Ulvo briefing.
enum : int32_t {
  BRIEFING_OK = 1,
  BRIEFING_DIALOG_PANEL = 523,
  BRIEFING_MISSION_PICTURE = 524,
  BRIEFING_BORDER_MAP = 533,
  BRIEFING_ARMY_LAYER = 534,
  BRIEFING_TOGGLE_MAP = 535,
  BRIEFING_PAGE_MARKER = 536,
  BRIEFING_SAVE = 537,
  BRIEFING_LOAD = 538,
  BRIEFING_DESCRIPTION = 0,  // text block
  BRIEFING_SOUND_MUSIC = 42,
};

// The briefing between the missions of the mission campaign: it saves the campaign, pages
// through the description of the mission just fought in a dialog panel over the map with the
// mission's army movements, fades a border map in and out, and saves or loads on request. After
// the last page the campaign goes on to a story event or the debriefing.
class CDDModeMissionUlvo : public CDDModeMission {
 public:
  explicit CDDModeMissionUlvo(CDDInterModeDataObj* pData);
  CDDInterModeData* SignalModeChange(int nNextMode) override;
  HRESULT Init() override;
  HRESULT SpecificAction() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  void AnimateBackground() override;
  std::string GetBackgroundFileName() const override;
  void OnOK() override;
  void OnReturn() override {}

  std::string GetDescriptionKey() const;
  static CPoint2i GetMissionMapPoint(int32_t nMission);
  static CPoint2i GetMissionLabelPoint(int32_t nMission);
  static const char* GetMissionPictureName(int32_t nMission);
  static CPoint2i GetArmyLayerPoint(int32_t nMission);
  // A story event follows these missions; the debriefing follows the others.
  static bool IsStoryMission(int32_t nMission);
  void AnimateDialog();
  // The campaign into save slot 4 as "AUTO-SAVE"; false (logged) when nothing was saved.
  bool AutoSave();
  bool ShowNextPage();
  // The campaign of the save slot's list replaces the held one; false (the held campaign kept,
  // the reason logged and shown) when the file cannot be read or holds no such campaign.
  bool LoadCampaignFromSlot(int32_t nFileId);
  // The mission just fought (-1 before the first).
  int32_t LastMission() const;

  bool m_bDialogFadingIn = true;
  bool m_bMapShown = false;
  CDDCmdBtn* m_pOkButton = nullptr;    // the scene's
  CTextBlock* m_pDescription = nullptr;  // the scene's
  CMyWideStringList m_listPages;  // the pages not shown yet
};
