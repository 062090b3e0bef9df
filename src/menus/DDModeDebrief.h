// The debriefing screen (mode 22) of the mission campaign: the map of the mission about to be
// fought fades in under its name, the mission's conversation follows as a chain of text dialogs
// with portraits, and then the campaign is prepared for the mission, both armies are raised and
// the battle goes to the deployment screen.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/IntList.h"
#include "foundation/geometry/Point2i.h"
#include "menus/records/DebriefInfo.h"
#include "shell/DDMode.h"

class CCampaignData;
class CCastle;
class CDDDialog;
class CDDRolloverCmdBtn;
class CDDStaticScene;
class CTctcInfo;
class CWorldArmy;

constexpr int DEBRIEF_SOUND_MUSIC = 43;
constexpr int32_t DEBRIEF_SPEAKER_NONE = -1;
constexpr int32_t DEBRIEF_SPEAKER_GENERIC = -2;
// The player's nation in every mission.
constexpr int32_t DEBRIEF_PLAYER_NATION = 1;
// Where a speaker's portrait stands beside the dialog.
inline const CPoint2i DEBRIEF_PORTRAIT_RIGHT{797, -60};
inline const CPoint2i DEBRIEF_PORTRAIT_LEFT{-28, -60};

// Scene ids.
enum : int32_t {
  DEBRIEF_OK_BUTTON = 0,
  DEBRIEF_SHARP_PICTURE = 2,
  DEBRIEF_MISSION_MAP = 3,
  DEBRIEF_GREEN_ARROW = 4,
  DEBRIEF_RED_ARROW = 5,
  DEBRIEF_NAME_SYMBOL = 7,
  DEBRIEF_MISSION_NAME = 8,
  DEBRIEF_MISSION_NAME_ENGLISH = 9,
};

// One line of a mission's conversation.
struct SDebriefLine {
  int32_t nSpeakerID = DEBRIEF_SPEAKER_NONE;  // else a person id of the campaign
  std::string strKey;                         // the localised text
  CPoint2i ptPortrait;                        // (0, 0): no portrait
};

class CDDModeDebrief : public CDDMode {
 public:
  ~CDDModeDebrief() override;

  CDDInterModeData* SignalModeChange(int nNextMode) override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  void Release() override;

  // Prepares the campaign for its mission and hands the battle to the deployment screen; false
  // (with the reason) when the battle cannot be set up, and nothing is handed over then.
  virtual bool HandleEngagementData(std::string& /*strReason*/) { return true; }
  virtual std::string GetBackgroundFileName(int32_t nMission) const = 0;
  virtual const char* GetTerrainDataName(int32_t nMission) const = 0;
  virtual bool IsCastleMission(int32_t nMission) const = 0;
  virtual int32_t GetEnemyNationID(int32_t nMission) const = 0;
  virtual int32_t GetSideNationID(int32_t nMission, bool bSideA) const = 0;
  virtual void ShowConversation(int32_t nMission) = 0;
  virtual void GetConversation(int32_t nMission, std::vector<SDebriefLine>& lines) const = 0;
  virtual const char* GetDefaultConversationKey(int32_t nMission) const = 0;

  CCampaignData* GetCampaign() const { return m_DebriefInfo.m_pCampaignData; }
  // The mission about to be fought; -1 without a campaign.
  int32_t Mission() const;

  CDebriefInfo m_DebriefInfo;  // its campaign is the screen's until handed on

 protected:
  explicit CDDModeDebrief(CDDInterModeDataObj* pData);
  void DeleteScene();
  // Asks the deployment screen for the battle, or stays with the reason told to the player.
  void StartBattle();

  CDDStaticScene* m_pStaticScene = nullptr;  // owned; also m_pScene
};

class CDDModeDebriefUlvo : public CDDModeDebrief {
 public:
  explicit CDDModeDebriefUlvo(CDDInterModeDataObj* pData);
  ~CDDModeDebriefUlvo() override;

  HRESULT Init() override;
  HRESULT SpecificAction() override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  CDDInterModeData* SignalModeChange(int nNextMode) override;
  bool HandleModeEscape() override;
  bool HandleEngagementData(std::string& strReason) override;

  std::string GetBackgroundFileName(int32_t nMission) const override;
  const char* GetTerrainDataName(int32_t nMission) const override;
  bool IsCastleMission(int32_t nMission) const override;
  int32_t GetEnemyNationID(int32_t nMission) const override;
  int32_t GetSideNationID(int32_t nMission, bool bSideA) const override;
  void ShowConversation(int32_t nMission) override;
  void GetConversation(int32_t nMission, std::vector<SDebriefLine>& lines) const override;
  const char* GetDefaultConversationKey(int32_t nMission) const override;

  static std::string GetMissionNameImage(int32_t nMission);
  static std::string GetMissionNameImageEnglish(int32_t nMission);
  std::string GetBlurredBackgroundName(int32_t nMission) const;
  static std::string GetMissionMapName(int32_t nMission);
  // The campaign's date of the mission; other numbers leave it.
  void SetMissionDate(int32_t nMission);
  // Trains the campaign's persons for the mission, the more the later the mission.
  void TrainPersonsForMission(int32_t nMission);
  // The special items the mission brings (also by the mission before it) and their label.
  void CollectSpecialItems(int32_t nMission, int32_t nLastMission);
  // The fade, the name and the map with its arrows, frame by frame.
  void Animate();

  bool m_bNextDialogAllowed = false;
  uint32_t m_dwFadeDoneTime = UINT32_MAX;  // none yet
  CDDRolloverCmdBtn* m_pOKButton = nullptr;  // in the scene
  CIntList m_listSpecialItemIDs;
  char m_szSpecialItemLabel[260] = {};
  std::list<std::unique_ptr<CDDDialog>> m_Dialogs;  // the conversation still to show
  bool m_bConversationFailed = false;
  bool m_bArrowsDone = false;  // the map and its arrows have been drawn in  // a line's speaker was no person of the campaign

 private:
  // Raises a side's army from the nation's capital; null without a capital or army.
  CWorldArmy* RaiseArmy(int32_t nNationID, int32_t nMission, int32_t nCode, int32_t nPersons,
                        bool bPlayer);
};
