// The second campaign map (mode 6 in Brask when the classic map is switched off): the Brask
// sub-campaigns played stage by stage on one campaign. Each stage has its own background, its
// territories and a goal; the player's capital has upgrades paid in gold coins and a merchant.
// The mode owns its campaign while it runs and hands it on to the deployment screen, to itself
// for the next stage, to the campaign end, or deletes it on the way back to the main menu.
//
// The sub-campaign's rules are its turn's (CWrld2Turn, below every screen): the map shows what
// the turn tells it through the turn's hooks and forwards the player's choices; of its own it
// keeps only the player's capital commands (what a coin is spent on, the ninjas' missions) and
// the engagements he starts, which it hands to the deployment screen.
//
// The mode has no input of its own: the map keeps the base window handler. What a player's
// choice would set (the coin and its target, the ninja and its region, the attacker and the
// castle of an engagement) are plain members that the dialog-closing handler reads.
//
// DDModeWrld2.cpp holds the frame (entry, Init, frame step, mode change, stage advance),
// DDModeWrld2Stages.cpp the map of the stage and its flow, DDModeWrld2Capital.cpp the upgrades,
// gold coins, ninja icons and the merchant, DDModeWrld2Dialogs.cpp the reactions to closed
// dialogs, DDModeWrld2Battles.cpp a fought engagement and DDModeWrld2Hooks.cpp what the turn
// asks the map to show.
#pragma once

#include <cstdint>
#include <memory>

#include "campaignturn/Wrld2Turn.h"
#include "campaignturn/Wrld2TurnHooks.h"
#include "dialogs/DDDialogList.h"
#include "engine2d/scene/DDSprite.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Point2i.h"
#include "menus/records/World2Info.h"
#include "persons/PersonList.h"
#include "shell/DDMode.h"

class CCampaignData;
class CCastle;
class CDDDlgMessageWithOptions;
class CWorldArmyList;
class CDDRolloverCmdBtn;
class CDDStaticScene;
class CNation;
class CPerson;
class CTerritory;
class CUIntMap;

// Sprite ids the dialogs and the tests find one another by.
enum : int32_t {
  WRLD2_BUTTON_ATTACK = 1,
  WRLD2_BUTTON_REST = 2,
  WRLD2_BUTTON_RESET = 3,
  WRLD2_BUTTON_TEMPLE = 4,
  WRLD2_BUTTON_SPA = 5,
  WRLD2_SPRITE_UPGRADE_PANEL = 52,
  WRLD2_SPRITE_UPGRADE_PANEL_BACK = 53,
  WRLD2_SPRITE_UPGRADE_DESCRIPTION = 58,
  WRLD2_SPRITE_NINJA = 1078,        // + person id
  WRLD2_SPRITE_COIN = 1179,         // + n
  WRLD2_SPRITE_CLAN_PANEL = 1236,
  WRLD2_SPRITE_FARM_ICON = 1237,
  WRLD2_SPRITE_FARM_WHEEL = 1238,
  WRLD2_SPRITE_BARRACK_ICON = 1239,
  WRLD2_SPRITE_GOLD_MINE_ICON = 1240,
  WRLD2_SPRITE_BLACKSMITH_ICON = 1241,
  WRLD2_SPRITE_NINJA_HOUSE_ICON = 1242,
  WRLD2_SPRITE_CITY_HALL_ICON = 1243,
  WRLD2_BUTTON_NINJA = 1248,
  WRLD2_BUTTON_BLACKSMITH = 1249,
  WRLD2_BUTTON_FARM = 1250,
  WRLD2_BUTTON_BARRACK = 1251,
  WRLD2_BUTTON_GOLD_MINE = 1252,
  WRLD2_BUTTON_CITY_HALL = 1253,
  WRLD2_SPRITE_REGION = 1255,       // + territory id
  WRLD2_SPRITE_FLAG = 1316,         // + territory id
  WRLD2_SPRITE_START_PICTURE = 1414,
  WRLD2_SPRITE_STATUS_PANEL = 1416,
  WRLD2_SPRITE_SEASON_WINTER = 1417,  // then spring, summer and autumn
  WRLD2_SPRITE_MERCHANT = 1423,
  WRLD2_BUTTON_BUY_SOLDIERS = 1424,
  WRLD2_BUTTON_BUY_HORSES = 1425,
  WRLD2_BUTTON_BUY_RIFLES = 1426,
  WRLD2_BUTTON_MERCHANT_OK = 1434,
  WRLD2_TEXT_YEAR = 4094,
  WRLD2_TEXT_ERA = 4095,
};

// Request ids of the dialogs the closing handler tells apart.
enum : int32_t {
  WRLD2_REQUEST_ENGAGEMENT = 5321,
  WRLD2_REQUEST_STAGE_END = 6303,
  WRLD2_REQUEST_NEXT_TURN = 6357,
  WRLD2_REQUEST_NINJA_MISSION = 6364,
  WRLD2_REQUEST_FIGHT_OR_YIELD = 6369,
  WRLD2_REQUEST_SPEND_COIN = 6378,
  WRLD2_REQUEST_TRANSFER_CASTLE = 6398,
  WRLD2_REQUEST_SPECIAL_NINJA_A = 6604,
  WRLD2_REQUEST_SPECIAL_NINJA_B = 6605,
};

class CDDModeWrld2 : public CDDMode, public CWrld2TurnHooks {
 public:
  // Copies the payload (a CWorld2Info) and takes the campaign of its entry kind; the payload is
  // deleted. Without one the mode has no campaign (logged).
  explicit CDDModeWrld2(CDDInterModeDataObj* pData);
  ~CDDModeWrld2() override;

  // ---- CDDMode ----
  CDDInterModeData* SignalModeChange(int nNextMode) override;
  // Builds the map of the stage; without a campaign it leaves for the main menu instead.
  HRESULT Init() override;
  HRESULT SpecificAction() override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  void Release() override;

  // ---- The frame ----
  int32_t GetPlayerClanId() const { return m_turn.GetPlayerClanId(); }
  CNation* GetPlayerClan() const { return m_turn.GetPlayerClan(); }
  CCastle* GetPlayerCapital() const { return m_turn.GetPlayerCapital(); }
  CNation* FindNation(int32_t nID) const { return m_turn.FindNation(nID); }
  CCastle* FindCastle(int32_t nID) const { return m_turn.FindCastle(nID); }
  // Gold per entry from the gold source and the gold mine, 0..5.
  void UpdateGoldIncome();
  const char* GetStageStartTextKey() const;
  // Moves the stage word on and hands the campaign to the next map in the payload.
  void PrepareNextStage();
  void CheckExitRequest();

  // ---- The map (DDModeWrld2Stages.cpp) ----
  void InitScene();
  void CreateRegionSprites();
  void SetRegionFlag(int32_t nTerritoryID);
  // The flag picture set of a clan; -1 for a clan without one.
  static int32_t GetClanFlagImageSet(int32_t nClanID);
  static int32_t GetTerritoryInfoImageId(int32_t nTerritoryID);
  // The picture set of a clan on the territory panel (clan 7's for a clan without one), and the
  // key in the file names of a clan's pictures.
  static int32_t GetClanPictureImageSet(int32_t nClanID);
  static const char* GetClanKey(int32_t nClanID);
  void LoadTerritoryInfoImages();
  void LoadMiniMapImages();
  // The mini map over its 34 province sprites; the map itself shows neither.
  void InitProvinceSprites();
  // A stage's background, and its regions moved to their places (stage 1 also its flags).
  void LayoutStage1();
  void LayoutStage2();
  void LayoutStage3();
  void LayoutStage4();
  // The territory panel: built invisible, filled for a territory, then faded in (and out once
  // m_bShowTerritoryInfo is cleared) a step each frame.
  void InitTerritoryInfoPanel();
  void ShowTerritoryInfo(const CTerritory* pTerritory);
  void FadeTerritoryInfoPanel();

  // ---- The stage flow (DDModeWrld2Stages.cpp) ----
  void ApplyEntryPayload();
  bool LoadCampaignFromFile(int32_t nFileID);
  void PlaceNinjaIcons();
  void ShowStartPicture();
  void PrepareCampaignEnd();
  // An event pop-up (background, text key) and an event question; both at (213, 171).
  CDDDialog* MakeEventPopup(int32_t nBackgroundFileID, const char* pszTextKey);
  CDDDialog* MakeEventQuestion(int32_t nBackgroundFileID, const char* pszQuestionKey);

  // ---- The capital (DDModeWrld2Capital.cpp) ----
  void InitInterface();
  // The status panel with its four season pictures and the year and era texts.
  void LoadStatusIcons();
  void InitStatusPanel();
  // The season of the campaign's month shows alone; the year and its era prefix are written.
  void UpdateDate();
  void UpdateCapitalIcons();
  void InitUpgradePanel();
  // The clan panel's picture, labels and value blocks (Brask, with the player's capital); the
  // values are written by UpdateClanInfo.
  void InitClanInfoPanel();
  void UpdateClanInfo();
  // A nation's name, ruler and totals in the captions of the clan-detail sprites, where they
  // exist (this map makes none of them).
  void ShowClanDetails(const CNation* pNation);
  // The description of the upgrade the sprite stands for, or none (hidden).
  void ShowUpgradeDescription(const CDDSprite* pSprite);
  void UpgradeFarm();
  void UpgradeBarrack();
  void UpgradeBlacksmith();
  void UpgradeGoldMine(bool bAddLevel);
  void UpgradeCityHall();
  void UpgradeNinja(bool bSpecial);
  void AddNinjaIcon(CPerson* pPerson, CPoint2i pt);
  void SetNinjaBusyTurns(int nTurns);
  void CreateGoldCoins(CPoint2i ptBase);
  void LayoutGoldCoins();
  // The n-th coin's place in rows of 10, 9, 8 ... coins of width w.
  static CPoint2i GoldCoinPosition(CPoint2i ptBase, int n, int nCoinWidth);
  void AnimateFarmWheel();
  void InitMerchantPopup();
  void ShowMerchantPopup(bool bShow);
  void BuySoldiers(bool bOnePiece);
  void BuyHorses(bool bOnePiece);
  void BuyRifles(bool bOnePiece);
  void UpdateMerchantLabels(const CDDSprite* pButton);

  // ---- Battles (DDModeWrld2Battles.cpp) ----
  // The engagement over m_nEventTerritoryId between m_nAttackerNationId and the territory's
  // owner (a castle battle when m_nSelectedCastleId is set): both capitals raise their armies,
  // the tactics record becomes the hand-over and the deployment screen is signalled. False
  // (logged, nothing changed) without the territory, either clan or a capital; false too when a
  // side raises no army (an attacked clan then surrenders).
  bool HandleEngagementData();

  // Whether the territory's battlefield leaves every slot of both sides open (its head's
  // defaults when the territory, its file or a readable head is missing).
  static bool BattlefieldAllowsNinjas(const CTerritory* pTerritory);

  // ---- What the turn shows (DDModeWrld2Hooks.cpp) ----
  void OnStoryNews(int32_t nBackgroundFileID, const char* pszKey, const char* pszRequestKey, bool bNow) override;
  void OnStoryQuestion(int32_t nBackgroundFileID, const char* pszKey) override;
  void OnGoldCoinsTaken(int nCoins) override;
  void OnTerritoryOwnerChanged(int32_t nTerritoryID) override;
  void OnCastleChanging(CCastle& castle, CNation& old, CNation& newNation, bool bMilitary,
                        const char* pszEndKey) override;
  void OnCastleChanged(bool bTellElimination) override;
  void OnCapitalMoved(CCastle& castle, CCastle& newCapital, CNation& old, CNation& newNation) override;
  void OnSubCampaignLost() override;
  void OnBattleReport(bool bWon, double dEffOwn, double dEffOther, CWorldArmyList& own, CWorldArmyList& other,
                      const CUIntMap& killed, int32_t nCastleID, int32_t nDefendingCommanderID, int nStartOwn,
                      int nStartOther, int nEndOwn, int nEndOther) override;

  // ---- Members ----
  CDDRolloverCmdBtn* m_pAttackButton = nullptr;
  CDDRolloverCmdBtn* m_pResetButton = nullptr;
  CDDRolloverCmdBtn* m_pRestButton = nullptr;
  CDDRolloverCmdBtn* m_pTempleButton = nullptr;
  CDDRolloverCmdBtn* m_pSpaButton = nullptr;
  CDDRolloverCmdBtn* m_pNinjaUpgradeButton = nullptr;
  CDDRolloverCmdBtn* m_pRifleUpgradeButton = nullptr;
  CDDRolloverCmdBtn* m_pCavalryUpgradeButton = nullptr;
  CDDRolloverCmdBtn* m_pGoldUpgradeButton = nullptr;
  CDDRolloverCmdBtn* m_pSpearmenUpgradeButton = nullptr;
  CDDRolloverCmdBtn* m_pMerchantUpgradeButton = nullptr;
  CDDSprite* m_pCoinTarget = nullptr;      // the button a gold coin is spent on
  CDDSprite* m_pSelectedRegion = nullptr;  // the region sprite a ninja is sent to
  CDDSprite* m_pTerritoryInfoPanel = nullptr;
  CDDSprite* m_pUpgradePanel = nullptr;
  CDDSprite* m_pUpgradePanelBack = nullptr;
  CDDSprite* m_pMerchantPopup = nullptr;
  int32_t m_nAttackerNationId = -1;
  CDDSpriteList m_listGoldCoins;
  CDDSpriteList m_listNinjas;
  CDDSpriteList m_listUpgradeButtons;
  CDDSpriteList m_listCastleRegions;
  CDDSpriteList m_listFieldRegions;
  CDDSpriteList m_listRegionFlags;
  CDDSpriteList m_listRegions;
  int32_t m_nGoldIncome = 0;
  int32_t m_nSpentCoinId = -1;
  int32_t m_nSelectedNinjaId = -1;
  CPoint2i m_ptCoinDragStart{0, 0};
  CPoint2i m_ptNinjaDragStart{0, 0};
  int32_t m_nGoldSource = 0;
  CPoint2i m_ptNextNinjaIcon{200, 712};
  uint32_t m_dwNinjaMissionFlags = 0;
  CPersonList m_listCreatedPersons;  // not owning
  CDDDialogList m_listPendingDialogs;  // owned, waiting to become the current dialog
  CDDStaticScene* m_pStaticScene = nullptr;
  CIntList m_listStageSideTerritories;
  CIntList m_listStageTerritories;
  bool m_bNinjaMissionResult = false;
  int32_t m_nNinjaMissionTerritoryId = -1;
  int32_t m_nNinjaMissionPersonId = -1;
  CCampaignData* m_pCampaignData = nullptr;  // owned while the mode runs
  bool m_bShowTerritoryInfo = false;
  bool m_bFadeStartPicture = false;  // nothing sets it
  bool m_bFinalVictory = false;
  double m_dGoldMineFactor = 1.0;
  int32_t m_nFrameCounter = 0;
  bool m_bMerchantOpen = false;
  int32_t m_nExitRequest = -1;  // nothing sets it
  CWorld2Info m_info;
  uint32_t m_dwStartPictureTime = 0;
  // The sub-campaign's rules, on the campaign the map holds.
  CWrld2Turn m_turn{m_pCampaignData};

 private:
  void LayoutStage(uint32_t dwStage);
  // A child of the panel from the menu-item picture, z 1, whose caption is the key's text (a
  // label) or an empty text of the font (a value); null without the parent.
  CDDSprite* NewCaptionedChild(CDDSprite* pParent, int32_t nSprite, CPoint2i pt, int32_t nText, const char* pszKey,
                               int32_t nFont);
  // The production upgrades share one shape: a level more (and the production it gives), then
  // icon and caption.
  void UpgradeProduction(int nFacility, int32_t nIconID, CDDRolloverCmdBtn* pButton, const char* pszBuildKey,
                         const char* pszRaiseKey);
  void SetButtonCaption(CDDRolloverCmdBtn* pButton, int32_t nTextID, const char* pszKey,
                        CPoint2i ptOffset = CPoint2i(2, 2));
  void HandleConfirmClosing(CDDDialog& dialog);
  void SpendCoin();
  void HandlePictureClosing(const CDDDialog& dialog);
  void HandleNinjaMission(const CDDDlgMessageWithOptions& dialog);
  void HandleFightOrYield(const CDDDlgMessageWithOptions& dialog);
  void HandleCommandBattleClosing(CDDDialog& dialog);
  void HandleBattleReportClosing(const CDDDialog& dialog);
  void ReturnSpriteTo(CDDSpriteList& list, int32_t nID, CPoint2i pt);
  void DeletePendingDialogs();
  // The news of a clan's elimination, prepared while the clan was whole, until the castle passed.
  std::unique_ptr<CDDDialog> m_pEliminationNews;
};
