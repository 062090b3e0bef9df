// The create-game screen (mode 17): the session name, the port, the starting gold, the battlefield
// (previews in pages of five) and the attack time with the weather chances of the January date.
// Create goes on to the lobby as host; Back returns to the connect screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/Date.h"
#include "multiplayer/MultiGameInfo.h"
#include "multiplayer/records/MultiplayerGameInfo.h"
#include "shell/DDMode.h"

class CDDStaticScene;

enum : int32_t {
  MCREATE_CREATE = 0,
  MCREATE_BACK = 1,
  MCREATE_PORT_BOX = 2,
  MCREATE_NAME_BOX = 3,
  MCREATE_GOLD_BOX = 4,
  MCREATE_MAPS_BACK = 5,
  MCREATE_MAPS_FORWARD = 6,
  MCREATE_FIRST_MAP = 9,  // + index
  MCREATE_ATTACK_TIME = 514,
};

constexpr int32_t MCREATE_MIN_GOLD = 500;
// The text caret after the text of the plate that takes the typed text.
constexpr int32_t MCREATE_CARET_TEXT = 13;
constexpr uint32_t MCREATE_CARET_BLINK_MS = 500;

class CDDModeMultiCreateGame : public CDDMode {
 public:
  explicit CDDModeMultiCreateGame(CDDInterModeDataObj* pData);
  ~CDDModeMultiCreateGame() override;

  CDDInterModeData* SignalModeChange(int nNextMode) override;
  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) override;
  HRESULT SpecificAction() override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  void Release() override;

  bool TypeChar(int32_t nField, int c);
  // The plate that takes the typed text (-1: none) shows pressed, with the caret after its text.
  void SetActiveField(int32_t nField);
  // The text block that shows a plate's text (-1 for no plate), and the one of its label.
  static int32_t TextOfField(int32_t nField);
  static int32_t LabelOfField(int32_t nField);
  // The battlefield descriptions of the terrain folder, in the order found.
  void FindBattlefields();
  // The first preview of the next or previous page (sprite ids from 9, wrapping).
  void PageMaps(bool bForward);
  void ChooseMap(int32_t nSpriteID);
  // dawn -> morning -> afternoon -> dawn; the date's hour and the weather chances follow.
  void StepAttackTime();
  void UpdateWeather();
  // Fills the game description and goes on to the lobby; false (pop-up) for gold below 500 or a
  // port text that is no port.
  bool Create();

  CMultiCreateGameInfo m_CreateInfo;
  char16_t m_szSessionName[52] = {};
  char16_t m_szPort[10] = {};
  char m_szGold[7] = "5000";
  CMultiplayerGameInfo m_GameInfo;
  std::vector<std::string> m_Maps;
  int32_t m_nFirstShownMap = -1;
  int32_t m_nLastMap = -1;
  int32_t m_nSelectedMap = -1;
  int32_t m_nAttackTime = 3;
  CDate m_Date;
  int32_t m_nActiveField = -1;
  uint32_t m_dwLastBlinkTime = 0;
  int32_t m_nSnowChance = 0, m_nRainChance = 0, m_nFogChance = 0;

 protected:
  // A plate taking the typed text has the keys: a letter typed there is no command.
  bool DialogHasTextEntryFocus() const override { return m_nActiveField != -1 || CDDMode::DialogHasTextEntryFocus(); }

 private:
  void ShowFields();
  void PlaceCaret();
  CDDStaticScene* m_pStaticScene = nullptr;
};
