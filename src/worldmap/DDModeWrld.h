// The campaign screen (mode 6): the strategic map of castles, territories and world armies on
// which the campaign is played turn by turn. It owns the campaign it plays and is the campaign's
// interface back to the screen. This file holds the screen's campaign part: how it is entered
// (the hand-over record), the campaign it loads or is handed, saving it, the release order, and
// one campaign cycle as the end of a turn runs it. The drawing, input and dialogs come with the
// screen's other parts.
#pragma once

#include <cstdint>

#include "campaign/CampaignInterface.h"
#include "menus/records/WorldInfo.h"
#include "shell/DDMode.h"

class CCampaignData;
class CCastle;
class CDDSprite;
class CNation;
class CWorldArmy;

class CDDModeWrld : public CDDMode, public CCampaignInterface {
 public:
  // Takes the hand-over payload: a CWorldInfo is copied into m_worldinfo; the payload is deleted
  // either way (the screen owns what it was given).
  explicit CDDModeWrld(CDDInterModeDataObj* pData);
  ~CDDModeWrld() override;

  // ---- CDDMode ----
  // The campaign data by the entry kind (InitCampaignData); the map and its scene come with the
  // screen's map-data loading. E_FAIL without a campaign.
  HRESULT Init() override;
  // Deletes the scene and the campaign; a second call finds nothing to do.
  void Release() override;

  // ---- CCampaignInterface ----
  void OnPersonDied(CPerson*, int32_t) override {}
  void OnPersonCameOfAge(CPerson*) override {}
  void OnBabyBorn(CPerson*) override {}
  // The army is no longer selected nor moving, and its sprites go.
  void OnWorldArmyRemoved(CWorldArmy* pArmy) override;
  void OnPersonCaptured(CPerson*) override {}

  // ---- The campaign ----
  // Takes the campaign of the entry: read from the slot's campaign file (kind 3), or the
  // campaign handed over (kinds 1, 2, 4). The campaign's interface becomes this screen. False
  // when there is none.
  bool InitCampaignData();
  // Replaces the campaign by the one the campaign list file of the data-file id holds (the id of
  // m_worldinfo; -1 takes the file's only campaign). The old campaign is deleted first. False
  // when the file cannot be opened; a file that cannot be read, is cut short or holds no such
  // campaign also leaves the screen without a campaign and is logged, but answers true (the file
  // was opened). Nothing is read past the file's end.
  bool LoadCampaignFromFile(int32_t nFileId);
  // The same from a file named by its path.
  bool LoadCampaignFromPath(const char* pszPath);
  // Writes a campaign list holding just the campaign into the file of the data-file id: first
  // beside it under a temporary name, then renamed over it, so a failed save leaves the old file
  // whole. False (logged) without a campaign or when the file cannot be written.
  bool SaveCampaignToFile(int32_t nFileId);
  bool SaveCampaignToPath(const char* pszPath);
  // Hands the campaign over to the caller; the screen keeps none.
  CCampaignData* DetachCampaign();

  // One campaign cycle, in the order of the end of a turn: the cycle-wide steps, every nation
  // of the nation list in turn as the active nation, the month change (the campaign's month
  // step), then the player's turn starts. The drawing, the army moves and the dialogs of the
  // turn are left out; the steps of the nations' and castles' own turns join as they are built.
  void RunCampaignCycle();
  // ---- The armies' map sprites (the army's id plus a fixed base each) ----
  // Deletes every sprite of the army (with its children) that the scrolling map scene holds.
  void DeleteArmySprites(const CWorldArmy* pArmy);
  // The army's icon: land armies and fleets have their own; null for another kind, a null army
  // or a scene that is not the scrolling map.
  CDDSprite* GetArmyIconSprite(const CWorldArmy* pArmy) const;
  // The mini-map's size: 218 x 156, 521 x 150 in the Ozul variant.
  static CPoint2i GetMiniMapSize();

  // The campaign's active nation, -1 without a campaign.
  int32_t GetActiveNationID() const;

  CWorldInfo m_worldinfo;
  int32_t m_nInfluenceMapMode = 1;
  uint32_t m_dwNotifications = 0;
  bool m_bTurnEnded = true;
  CCampaignData* m_pCampaignData = nullptr;  // owned
  int32_t m_nMapWidth = 0;
  int32_t m_nMapHeight = 0;
  int32_t m_nRolloverSpriteID = 0;
  CWorldArmy* m_pSelectedArmy = nullptr;
  CWorldArmy* m_pMovingArmy = nullptr;
  int32_t m_nSelectedCastleID = -1;
  CCastle* m_pSelectedCastle = nullptr;
  bool m_bComputerTurn = false;
  // Every nation, the player's included, is played by the computer (the headless campaign).
  bool m_bAllNationsByComputer = false;

 private:
  // Every ruler of a nation that is not a special one who may have a child gets one.
  void RulersHaveChildren();
  void SetActiveNation(int32_t nNationID);
  // The nation's computer player in the turn (DDModeWrldNationAI.cpp): its AI flag, now and then
  // its foreign policy, then its main step.
  void RunNationAI(CNation& nation);
  // The campaign (or null) becomes the screen's; its interface is this screen.
  void AdoptCampaign(CCampaignData* pCampaign);
};
