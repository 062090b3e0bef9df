// The tournament (mode 23): the player picks a nation of the start campaign, then opponent after
// opponent, and each battle pits the two capitals' armies against each other. Rest resupplies the
// capitals once a visit; a nation whose capital is spent is out. The campaign lives on across the
// battles and comes back from the after-battle screen; the contest's state is kept in a save
// list between visits.
#pragma once

#include <cstdint>
#include <string>

#include "menus/records/TournamentInfo.h"
#include "shell/DDMode.h"

class CDDRolloverCmdBtn;
class CDDSprite;
class CDDStaticScene;
class CNation;

// Scene ids.
enum : int32_t {
  TOURNAMENT_RETURN = 0,
  TOURNAMENT_ATTACK = 1,
  TOURNAMENT_REST = 2,
  TOURNAMENT_RESET = 3,
  TOURNAMENT_NATION_BUTTON = 4,  // + nation id
  TOURNAMENT_NATION_COVER = 505,  // + nation id
  TOURNAMENT_PLAYER_BANNER = 1006,
  TOURNAMENT_OPPONENT_BANNER = 1007,
  TOURNAMENT_TOOLTIP = 4012,
};

class CDDModeTournament : public CDDMode {
 public:
  explicit CDDModeTournament(CDDInterModeDataObj* pData);
  ~CDDModeTournament() override;

  CDDInterModeData* SignalModeChange(int nNextMode) override;
  HRESULT Init() override;
  HRESULT SpecificAction() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  void Release() override;
  virtual void DoPendingAction();

  // The battlefield of a battle against the opponent (re-seeds stream 0 from the clock's
  // seconds; a field is drawn 1..18).
  static std::string PickTerrainDataName(bool bCastle, int32_t nOpponent);
  void ShowNationBanner(int32_t nNationID);
  void BuildNationPanels();
  void RefreshNationPanels();
  void ShowAllNationButtons();
  void ResetTournament();
  // The battle against the chosen opponent; null (nothing handed over) when a side has no army.
  bool HandleEngagementData();
  void MakeCampaignEndInfo();
  // Whether the nation takes part (not special, and not one the variant leaves out).
  static bool IsPanelNation(const CNation* pNation);
  // Where the state is written, and the list read when the first is missing.
  static std::string GetSavePath();
  static std::string GetSuppliedSavePath();
  // The number of defeated nations that wins the contest: 12 in Brask, 7 otherwise.
  static int32_t GetWinningCount();

  CTournamentInfo m_TournamentInfo;
  CDDRolloverCmdBtn* m_pReturnButton = nullptr;
  CDDRolloverCmdBtn* m_pAttackButton = nullptr;
  CDDRolloverCmdBtn* m_pRestButton = nullptr;
  CDDRolloverCmdBtn* m_pResetButton = nullptr;
  int32_t m_nOpponentNationID = -1;
  int32_t m_nDefeatedCount = 0;
  CDDSprite* m_pPlayerBanner = nullptr;
  CDDSprite* m_pOpponentBanner = nullptr;
  int32_t m_nPendingAction = -1;
  uint8_t m_bPlayerWon = 0;

 private:
  // Reads campaign 0 of the saved contest, else of the start list (then fresh: resupplied).
  void LoadCampaign();
  void ReadStartCampaign();
  void WriteSave();
  void DisbandArmies();
  void SetTextShown(int32_t nID, bool bShow);
  void SetPanelValues(const CNation& nation);
  int32_t PlayerNationID() const;

  CDDStaticScene* m_pStaticScene = nullptr;  // owned; also m_pScene
};
