// The campaign screen (mode 6): the strategic map of castles, territories and world armies on
// which the campaign is played turn by turn. It owns the campaign it plays and is the campaign's
// interface back to the screen. This file holds the screen's campaign part: how it is entered
// (the hand-over record), the campaign it loads or is handed, saving it and the release order.
// The campaign's turn is a CCampaignTurn the screen owns and shows through the turn's hooks
// (DDModeWrldTurn.cpp); the rules the turn does not yet hold itself it calls here. DDModeWrldInit.cpp
// builds the screen (scene, map data, image sets, sprites, hexagon grid), DDModeWrldFrame.cpp the
// frame step and the army moves, DDModeWrldInput.cpp the keys.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "campaign/CampaignInterface.h"
#include "campaigndlg/WorldModeInterface.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "dialogs/DDDialogList.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/io/ColorConversionDB.h"
#include "menus/records/WorldInfo.h"
#include "nations/EventQueue.h"
#include "shell/DDMode.h"
#include "shell/GameFlags.h"

struct SRebellionRecord;
class CCampaignData;
class CCastle;
class CPersonList;
class CEventDefinition;
class CDate;
class CNation;
class CGovernment;
enum ECapturedPersonnelFate : int32_t;
class CPt2iList;
class CDDDlgWrldCommandBttle;
class CDDDlgBattleReport;
class CDDDlgClickableImage;
class CDDScrollScene;
class CDDDlgPalace;
class CDlgNationEliminated;
class CDDSprite;
class CDDImageSet;
class CWorldArmy;
class CWorldArmyList;
class CWrldAnimatedObj;
class CWrldMapLoader;
class CTerritory;
class CTreaty;
class CTextBlock;
class CStringList;

// What selecting an army shows besides the army itself.
constexpr uint32_t WRLD_SHOW_PATH = 0x1;
constexpr uint32_t WRLD_SHOW_MOVES = 0x2;
constexpr uint32_t WRLD_SHOW_ATTACK = 0x4;
constexpr uint32_t WRLD_SHARE_SUPPLIES = 0x8;

// Sprite and image-set ids the screen's parts find one another by.
constexpr int32_t WRLD_SPRITE_MINIMAP = 1;           // the mini-map picture
constexpr int32_t WRLD_SPRITE_MINIMAP_FRAME = 2;     // the interface bar around it
constexpr int32_t WRLD_SET_CASTLE_NAMES = 203290;
constexpr int32_t WRLD_SET_ARMY_STATUS = 1240;
constexpr int32_t WRLD_SET_MULTIPLE_ARMIES = 2497;
constexpr int32_t WRLD_SET_COMPUTER_ARMY = 2498;
constexpr int32_t WRLD_SET_ARMY_SYMBOL = 123;   // + 18 x (culture - 1) + clan colour
constexpr int32_t WRLD_SET_NATIONAL_ARMY_SYMBOL = 1259;  // the same for national armies
constexpr int32_t WRLD_SET_ARMY_DOT = 2934;     // + clan colour
constexpr int32_t WRLD_SET_CITY_DOT = 2998;     // + clan colour
constexpr int32_t WRLD_SET_CLOUD_FIRST = 203185;  // five clouds
constexpr int32_t WRLD_SET_GAME_STATUS = 3073;
constexpr int32_t WRLD_SPRITE_CITY_DOT = 90275;     // + castle id
// The mark over a castle where something waits for the player, and its mini-map copy (+ castle id).
// The castle's name plate (+ castle id); key T shows and hides the plates.
constexpr int32_t WRLD_SPRITE_CASTLE_NAME_PLATE = 78;
constexpr int32_t WRLD_SPRITE_CASTLE_MARKER = 93925;
constexpr int32_t WRLD_SPRITE_CASTLE_MARKER_MINI = 93963;
constexpr int32_t WRLD_SET_CASTLE_MARKER = 3060;
constexpr int32_t WRLD_SET_CASTLE_MARKER_MINI = 3061;
constexpr int32_t WRLD_SPRITE_CLOUD_FIRST = 1604375;  // the 50 cloud ids
constexpr int32_t WRLD_CLOUD_IDS = 50;
constexpr int32_t WRLD_Z_CLOUDS = 32000;
constexpr int32_t WRLD_SPRITE_NEXT_TURN = 60252;
constexpr int32_t WRLD_SPRITE_BTN_PALACE = 60253;
constexpr int32_t WRLD_SPRITE_BTN_HOME = 60254;
constexpr int32_t WRLD_SPRITE_BTN_AGENTS = 60263;
constexpr int32_t WRLD_SPRITE_BTN_ADVISOR = 1810892;
constexpr int32_t WRLD_SPRITE_MOVE_CONFIRM = 60250;
constexpr int32_t WRLD_SPRITE_GAME_STATUS = 94118;
constexpr int32_t WRLD_SPRITE_PREV_CASTLE = 94132;
constexpr int32_t WRLD_SPRITE_NEXT_CASTLE = 94133;
constexpr int32_t WRLD_SPRITE_MINIMAP_COVER = 1805474;
constexpr int32_t WRLD_SPRITE_OVERLAY = 90313;
// Text blocks of the date area.
constexpr int32_t WRLD_TEXT_DATE = 12;
constexpr int32_t WRLD_TEXT_SEASON = 13;
constexpr int32_t WRLD_TEXT_DATE_LONG = 2000246;
// The hexagon grid's lines: ids from here, in the order they are made.
constexpr int32_t WRLD_HEX_LINE_FIRST = 20002;
constexpr uint32_t WRLD_HEX_LINE_COLOUR = 0x464646;
constexpr int32_t WRLD_HEX_LINE_DEPTH = 18433;
// Help: the viewer's page set of the map, and the options record's shown flag of the map.
constexpr int32_t WRLD_HELP_CONTEXT = 0;
constexpr int32_t WRLD_HELP_SHOWN_INDEX = 1;
// The sound of the music cue that opens a new campaign.
constexpr int32_t WRLD_SOUND_NEW_CAMPAIGN = 20;
// The sound of the map music.
constexpr int32_t WRLD_SOUND_MAP_MUSIC = 46;
// The map update's fixed interval (ms).
constexpr uint32_t WRLD_MAP_TICK_MS = 20;

class CDDModeWrld : public CDDMode,
                    public CCampaignInterface,
                    public CWorldModeInterface,
                    public CCampaignTurnHooks {
 public:
  // Takes the hand-over payload: a CWorldInfo is copied into m_worldinfo; the payload is deleted
  // either way (the screen owns what it was given).
  explicit CDDModeWrld(CDDInterModeDataObj* pData);
  ~CDDModeWrld() override;

  // ---- CDDMode ----
  // Builds the screen in its order: the scrolling scene under the interface bar, the map
  // background (E_FAIL when it cannot be loaded), the mini-map, the campaign and its map data
  // (InitData), the image sets and sprites, then play resumes: the player's turn starts, or the
  // computer's turns of a loaded game run to their end first. Finally the hexagon grid.
  HRESULT Init() override;
  // Deletes the scene, the campaign and the queued dialogs; a second call finds nothing to do.
  void Release() override;
  // One frame step: the computer nations without ruler appoint one; without an open dialog the
  // map update runs and the next queued dialog is shown; the frame counter turns (0..7).
  HRESULT SpecificAction() override;
  // The keys of the map (end of turn, zoom, help, castle browsing, modifier keys) and the wheel;
  // every message then goes to the window's default handling.
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  // The pause menu saves the map's campaign, and Esc opens it with saving allowed.
  CCampaignData* GetCampaignForPauseMenu() const override { return m_pCampaignData; }
  bool EscAllowsSave() const override { return true; }

  // ---- CWorldModeInterface (for the dialogs on the map) ----
  CCampaignData* GetCampaignData() const override { return m_pCampaignData; }
  CScene* GetMapScene() const override { return m_pScene; }
  CPoint2i GetMapSize() const override { return CPoint2i(m_nMapWidth, m_nMapHeight); }
  CWrldInfluenceMap* GetInfluenceMap() const override;
  CPathMapInformation* GetPathTable() const override;
  CDDDialogList& GetPendingDialogs() override { return m_pendingDialogs; }
  void OpenDialog(CDDDialog* pDialog) override { ShowOrQueueDialog(pDialog); }
  // Mode 15 ends the campaign once, as the map's own end checks do; other modes are not left
  // from the dialogs.
  void LeaveWorldMode(int32_t nMode, bool bEndCode) override;

  // ---- CCampaignInterface ----
  // The notices of deaths, comings of age and captures (DDModeWrldCallbacks.cpp); an open
  // palace lets go of a person who died first.
  void OnPersonDied(CPerson* pPerson, int32_t nCause) override;
  void OnPersonCameOfAge(CPerson* pPerson) override;
  void OnBabyBorn(CPerson* pBaby) override;
  // The army is no longer selected nor moving, and its sprites go.
  void OnWorldArmyRemoved(CWorldArmy* pArmy) override;
  void OnPersonCaptured(CPerson* pPerson) override;
  // The question the turn asks after the old Velmar lord's death: is the army to bring him home?
  void AskAfterOldVelmarLordsDeath();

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
  // whole (the campaign's own save). False (logged) without a campaign or when the file cannot be
  // written.
  bool SaveCampaignToFile(int32_t nFileId);
  bool SaveCampaignToPath(const char* pszPath);
  // Hands the campaign over to the caller; the screen keeps none.
  CCampaignData* DetachCampaign();

  // ---- Initialisation (DDModeWrldInit.cpp) ----
  // The campaign by entry kind, the colour table, and for kinds 1 and 3 the map data.
  void InitData();
  // The loading text at the screen's top left while the map data is built: the key's text
  // (the Irda key of the same stage in Irda), drawn and shown at once; null takes it away.
  void ShowLoadingText(const char* pszStdKey);
  // After the set-up of a loaded or returning game: the player's turn starts when the player's
  // nation is the active one, otherwise the computer's turns run to their end first.
  void ResumePlay();
  // The map territories of a new campaign. Brask: one per magenta pixel of the path-map picture;
  // Pemra: one at each of its fixed points; each in the middle of its cell, owned by the castle
  // nearest by move cost, with its path from it. Ozul: the map territories already there go to
  // the nearest castle of their nation and get their path. Irda and Ulvo: none.
  void BuildTerritories();
  // The ten fixed territories (flag 4) that a new campaign gets before its map territories in
  // every variant but Brask.
  void AddFixedTerritories();
  // The campaign's scripted events from the event database file (a missing file: none).
  void InitEventSystem();
  // The map music: one of the variant's pieces drawn on stream 0, looped; every other sound is
  // freed first (the cue of a new campaign starts again).
  void InitSound();
  // The music cue that opens a new campaign, played once.
  void PlayNewCampaignCue();
  // The castle (of the nation, any nation for -1) with the least move cost to the point's cell.
  CCastle* FindNearestCastleByMoveCost(const CPoint2i& pt, int32_t nNationID) const;
  void InitImageSets();
  void InitSprites();
  // The diamond grid over the Brask and Pemra maps, when the path map's hexagon is 60 / 60.
  void CreateHexGridOverlay();
  // The castle picture's column by the population (0..4).
  static int32_t GetCastleSizeClass(int32_t nPopulation);
  // The army's map sprites: its symbol, stack bar and standing-order marker.
  void CreateArmySprite(CWorldArmy* pArmy);
  // Places and shows the army's sprites; a heading 0..7 turns its symbol (-1 keeps it).
  void UpdateArmySprite(CWorldArmy* pArmy, int nHeading);
  // The status indicator's cell: the row by a strength ratio (0 at 1.0 and above, then one row a
  // tenth down to 9 below 0.2), the column by morale (a column per 20).
  static int32_t GetStrengthRow(float fRatio);
  static int32_t GetMoraleColumn(int32_t nMorale);

  // ---- Castle icons, banners and the interface bar (DDModeWrldCastleIcons.cpp) ----
  // The castle's owner flag, revolt fire, capital badge, garrison status and owner markers.
  void CreateCastleIcons(const CCastle& castle);
  // The castle's icons follow its owner, capital, garrison, public order and revolt.
  void UpdateCastleClanDisplay(const CCastle& castle);
  // One step of the revolt fire, shown while the castle revolts.
  void AnimateCastleSprite(const CCastle* pCastle);
  // The two siege markers exist exactly while the castle's hostile-army flag is set.
  void UpdateSiegeMarkers(const CCastle& castle);
  // The nearest castle within a move cost of 450 of the point has its siege markers redrawn when
  // they differ from its flag; true when they did. The point (0, 0) is none.
  bool RefreshSiegeMarkerAt(const CPoint2i& pt);
  // The same at the army's position and at its last position.
  bool RefreshCastleIconsAroundArmy(const CWorldArmy* pArmy);
  // Every nation's turn banner beside the game status icon, hidden.
  void CreateNationBanners();
  // The lines telling which debug switch is on, each shown only while its switch is.
  void CreateDebugLines();
  // The mini-map cover, Brask's treasury captions and the rival clans' castle rings.
  void CreateInterfaceBarPieces();
  // The map icon file of a castle.
  std::string GetCityIconFileName(int32_t nCastleID) const;

  // ---- Armies and routes (DDModeWrldRoutes.cpp) ----
  // The previous selection's displays are cleared; the army (or none) becomes the selected one,
  // brought to the front of its cell; with bCentre the view centres on it. dwShow (WRLD_SHOW_*)
  // says what is drawn for the new army: its route, its reach and attack marks (none of them for
  // a fortified army), and whether its castle shares out its supplies.
  void RefreshSelection(CWorldArmy* pArmy, bool bCentre, uint32_t dwShow = 0);
  // The army menu's view toggles that are on, as WRLD_SHOW_* bits.
  uint32_t GetSelectionToggles() const;
  // Every castle shares its supplies among its armies: each army's supply forecast along its
  // route is brought up to date.
  void UpdateAllArmySupplyAmounts();
  // The map data loader, made without loading for a campaign that has its map data.
  CWrldMapLoader& GetMapLoader();

  // ---- The turn (DDModeWrldTurn.cpp) ----
  // The campaign's turn: its order, its moving army and its counts. The screen shows it
  // through the hooks below and steps it from the frame (MapTick).
  CCampaignTurn m_turn{m_pCampaignData};
  // The hooks: the selection, the mini-map cover, the menus' texts, the nations' banners, the
  // view and the castles' markers, the building blocks' sprites, the old-age warning's pop-up and
  // the automatic save.
  void OnTurnEnded() override;
  void OnTurnStateChanged() override;
  void OnActiveNationChanged(int32_t nBefore, int32_t nNow) override;
  void OnPlayersTurnStarted() override;
  void OnTerritoryRemoved(const CTerritory& territory) override;
  void OnRulerOldAgeWarning() override;
  void OnCycleFinished() override;
  void OnSaveRequested() override;
  void RemoveTerritoryMarkers(const CTerritory& territory);
  // Saves the campaign into the auto-save slot; a failure is logged and play goes on.
  bool AutoSave();
  // The clan base colour of every nation that is not special (GetBaseColorForClan).
  void RecomputeClanBaseColorMap();
  // The return from a battle (entry kind 2): the outcome's armies of both sides take their
  // morale change; persons of the outcome without a world army are logged and left out. An
  // outcome that contradicts the armies it names is refused whole, with the reason in the log.
  void ApplyBattleOutcome();
  // Why the outcome cannot hold for its two sides (armies now, its own side first), or empty.
  static std::string OutcomeContradiction(const CWorldBattleOutcome& outcome, const CWorldArmyList& own,
                                          const CWorldArmyList& enemy);

  // ---- The frame step (DDModeWrldFrame.cpp) ----
  // The map's 20 ms ticks (MapTick when one is due), then the clouds of every frame.
  void UpdateMap();
  // One tick: the army sprites, the end-of-campaign test, the moving army's steps or the next
  // piece of the computer's turn.
  void MapTick();
  // Every computer nation left without a ruler appoints a successor.
  void AppointMissingRulers();
  // The view follows the army: the follow switch is on and the player's nation sees it.
  bool IsFollowedArmy(const CWorldArmy* pArmy) const;
  // The scroll that brings a followed army back toward the view's centre; (0, 0) when none.
  CPoint2i GetFollowScroll(const CWorldArmy& army) const;
  // A dialog that a step wants shown: the open dialog is never closed unanswered, so while one
  // is open (and not closing) the new one waits at the front of the queue.
  void ShowOrQueueDialog(CDDDialog* pDialog);
  // The clouds' id pool: the 50 ids from WRLD_SPRITE_CLOUD_FIRST on.
  void InitAnimatedObjects();
  // The pool, and for a new campaign the drift, the alpha and the first 31 clouds.
  void StartClouds(bool bNewCampaign);
  // n clouds entering at the edge the drift comes from; none below alpha 0.05 or without n free
  // ids.
  void CreateAnimatedObjects(int nCount);
  // Each tick: the clouds drift (now and then a little turned), those that left the map go, and
  // below 35 new ones come.
  void UpdateAnimatedObjects();
  void UpdateCloudAlpha();
  // A cloud sprite of a random picture at the point; false when no id is free.
  bool AddCloud(float fX, float fY);
  // The campaign ends when the player's nation holds no castle, its fallen ruler ends the
  // campaign, or no other nation is left.
  bool NationOwnsCastle(int32_t nNationID) const;
  bool IsAnyOtherNationOnMap(int32_t nNationID) const;
  // The point as the map places an army or a route, reach or supply marker: with the projection
  // switch of the game flags the centre of the land map's hexagon cell holding it (the point
  // itself outside every cell), otherwise the point unchanged.
  CPoint2i ProjectMapPoint(const CPoint2i& pt) const { return m_turn.Moves().ProjectMapPoint(pt); }
  // Every nation marked changed brings the map's clan colours up to date, and loses the mark.
  void ProcessChangedNations();

  // ---- Keys (DDModeWrldInput.cpp) ----
  // No panel is open, sliding or moving.
  bool IsMapIdle() const;
  // The army panel's persons list takes keys and arrow presses: the panel is open and neither it
  // nor any other panel is moving.
  bool IsArmyListActive() const;
  void Zoom(double dDelta);
  void SetZoom(double dZoom);
  // The castle of the player's nation before (-1) or after (+1) the selected one is selected and
  // the view centred on it.
  void BrowseCastle(int nStep);
  CDDScrollScene* GetScrollScene() const;
  // ---- The armies' map sprites (the army's id plus a fixed base each) ----
  // Deletes every sprite of the army (with its children) that the scrolling map scene holds.
  void DeleteArmySprites(const CWorldArmy* pArmy);
  // The army's icon: land armies and fleets have their own; null for another kind, a null army
  // or a scene that is not the scrolling map.
  CDDSprite* GetArmyIconSprite(const CWorldArmy* pArmy) const;
  // The mini-map's size: 218 x 156, 521 x 150 in the Ozul variant.
  static CPoint2i GetMiniMapSize();

  // ---- The palace (DDModeWrldPalace.cpp) ----
  // The palace of the player's nation becomes the screen's dialog.
  void OpenPalace();
  // The palace while it is the screen's dialog, else null.
  CDDDlgPalace* GetOpenPalace() const;
  uint32_t GetNationMapColour(int32_t nNationID) const override;

  // The campaign's active nation, -1 without a campaign.
  int32_t GetActiveNationID() const;
  int32_t GetPlayerNationID() const;
  // The nation of the campaign's list with the id, or null.
  CNation* FindNation(int32_t nNationID) const;
  // The campaign's active nation becomes this one; the turn tells the banner through its hook.
  void SetActiveNation(int32_t nNationID);
  // The turn banner of the nation before is hidden, the new one's shown.
  void ShowActiveNationBanner(int32_t nBefore, int32_t nNationID);

  // City management panel and army pages
  // ---- Portraits and person rows (DDModeWrldPortraits.cpp) ----
  // The person's portrait image set of one size, loaded on first use; a picture that cannot be
  // loaded gives the default portrait of that size. The id of the set (-1 without a scene or
  // person).
  int32_t LoadPortraitImageSet(CPerson* pPerson);
  int32_t LoadMiniPortraitImageSet(CPerson* pPerson);
  int32_t LoadTinyPortraitImageSet(CPerson* pPerson);
  int32_t LoadSmallPortraitImageSet(CPerson* pPerson);
  // The status sprites and status value block every person row has (kinds 1..5).
  void InitPersonRowCommon(int nKind, CPerson* pPerson);
  // The rows of the skills, battle record, title and family pages at the row's y, built hidden.
  void InitPersonRowSkills(CPerson* pPerson, int32_t y);
  void InitPersonRowRecord(CPerson* pPerson, int32_t y);
  void InitPersonRowTitle(CPerson* pPerson, int32_t y);
  void InitPersonRowFamily(CPerson* pPerson, int32_t y);
  // The row base sprite and the value blocks of every page to the row's y.
  void PlacePersonRow(CPerson* pPerson, int32_t y);
  void DeletePersonRowTexts(int nKind, CPerson* pPerson);
  // The army selection's unit-type button of an index 0..4, -1 for another index.
  static int32_t GetUnitTypeButtonID(int nIndex);

  // ---- City management panel (DDModeWrldCityPanel.cpp) ----
  // The eleven "/" cells between army, reserve and maximum.
  void AddCityPanelSeparators();
  // One troop row (0 light infantry, 1 heavy infantry, 2 archers, 3 cavalry, 4 riflemen).
  void AddCityPanelTroopRow(CCastle* pCastle, int nRow);
  void AddCityPanelSupplyRow(CCastle* pCastle);
  // Deletes every label and value cell of the panel.
  void DeleteCityManagementPanel();
  // Raises the city management panel for the selected castle; while the army panel is up, that
  // goes down first and the city panel rises once it is down. Nothing while a panel moves.
  void OpenCityManagementPanel();
  // Lowers the city management panel, back to the castle information. Nothing while a panel moves.
  void CloseCityManagementPanel();
  // A label of the city panel: a sprite of the image set whose own picture is fully transparent,
  // so that only the key's text shows at the caption point; with a tooltip key, its tooltip.
  CDDSprite* AddCityPanelLabel(int32_t nSpriteID, int32_t nSetID, int32_t x, int32_t y, bool bVisible,
                               int32_t nCaptionID, const char* pszKey, CPoint2i ptCaption,
                               const char* pszTooltipKey);
  // The labels of the troop rows, their column headings, the supplies, the policy and the
  // facilities (the three shared facility places only where the castle may have one).
  void AddCityPanelLabels(CCastle* pCastle);
  // Empties the panel and fills it for the castle: labels, troops, supplies and facilities, when
  // the player may see the castle's information.
  void BuildCityManagementPanel(CCastle* pCastle);
  // The facility cells "+built (in progress)": five rows for every castle, and each of three
  // shared rows for the first of its facilities the castle may have (Brask only).
  void AddCityPanelFacilityValues(CCastle* pCastle);
  // Rewrites the castle's facility cells that exist.
  void UpdateCityPanelFacilityValues(CCastle* pCastle);
  void UpdateSelectedCastleFacilityValues();
  // The building block's symbol on the map (the type's picture and tooltip) and its hidden fire
  // effect, both made anew.
  CDDSprite* CreateFacilitySymbol(int nFacilityType, CTerritory* pBlock);
  // Every active block of the castles shows its symbol: column 1 built, 2 destroyed.
  void UpdateFacilitySymbols();
  // The page m_nStripPage of the persons of m_listStripPersonIDs, 14 a page, and the page
  // buttons; every page the buttons reach holds persons.
  void UpdatePersonStrip(bool bVisible);
  static int GetPersonStripPageCount(int nPersons);
  // The person's strip portrait (with his army badge) at x on the strip, made when missing.
  CDDSprite* MakeStripPortrait(CPerson* pPerson, int32_t x);
  // A label-style cell under the parent sprite: a sprite showing only its caption, the text (null
  // without the parent).
  CDDSprite* SetLabelCell(int32_t nParentID, int32_t nSpriteID, int32_t nCaptionID, int32_t x, int32_t y,
                          const char16_t* pszText);
  // The city panel's value cell: a label-style sprite with a caption (null without the panel).
  CDDSprite* SetCityPanelCell(int32_t nSpriteID, int32_t nCaptionID, int32_t x, int32_t y,
                              const char16_t* pszText);

  // ---- Army management table (DDModeWrldArmyPages.cpp) ----
  // A tab's cells of every person of m_castlePersons: hidden outside the window of twelve rows
  // from m_nPersonListScroll, shown (with the name refreshed) or hidden inside it.
  void ShowPersonRowTexts(int nTab, bool bShow);
  // The person's status in the current tab's status column: busy with his counter, in an army,
  // or idle.
  void UpdatePersonStatusColumn(CPerson* pPerson, bool bVisible);
  // The labelled grid of the unit-type box: the general's name, his skill with each unit type,
  // his leadership and his soldiers; made once with the box.
  void BuildArmySelectionGrid();
  // The grid's values for the general (empty for none).
  void FillArmySelectionGrid(CPerson* pGeneral);

  // ---- Event questions, answers and advisor talk (DDModeWrldEvents.cpp) ----
  // A scripted event's yes/no question becomes the current dialog; a question still unanswered
  // on the screen waits in the queue of dialogs to be asked after it.
  CDDDialog* RaiseEventQuestion(const char* pszKey, int32_t nBackgroundFileID, int32_t nCategory);
  // The same question, built but not shown.
  CDDDialog* MakeEventQuestion(const char* pszKey, int32_t nBackgroundFileID, int32_t nCategory);
  // The answer picture of an event becomes the current dialog.
  CDDDialog* ShowEventAnswer(int32_t nPictureFileID, const char* pszAnswerKey, bool bGeneralLayout);
  // The same answer picture, built but not shown.
  CDDDialog* MakeEventAnswer(int32_t nPictureFileID, const char* pszAnswerKey, bool bGeneralLayout);
  // A person of the castle who wants to talk shows his advice or complaint; false when none.
  bool ShowCastlePersonDialog(int32_t nCastleID);
  bool ShowComplaintDialog(CPerson* pPerson, CPoint2i ptPosition, uint32_t dwRequestBit,
                           int32_t nCastleID);
  void ShowAdvisorTalkDialog(CPerson* pPerson, CPoint2i ptPosition, uint32_t dwSituation,
                             int32_t nCastleID, uint32_t dwTalkKind);
  // The text index of a key (0 when it is missing, as the text manager gives it).
  static int32_t EventTextIndex(const char* pszKey);
  // The background picture of an event dialog's data-file id; the variant's plain dialog
  // background when its file table lacks the id, so that the dialog still has a size and can be
  // answered (the table logs the unknown id).
  static std::string EventBackground(int32_t nFileID);
  // The campaign's event text parameters from the event being shown (m_pCurrentEvent): names of
  // castles, persons, nations and army commanders, numbers; a value of -1 (a real of 0.0), or an
  // object not found, leaves its parameter as it was. Nothing without an event.
  void FillEventTextParams();
  // The dialog becomes the current one; an open dialog is not closed but waits at the front of
  // the queue.
  void ShowEventDialog(CDDDialog* pDialog);
  // A question of the turn passes the player's answer on to the turn.
  int HandleDialogClosing(CDDDialog* pDialog) override;
  // The refuge question's key, which names the refugee lord.
  std::string GetRefugeQuestionKey() const { return m_turn.GetRefugeQuestionKey(); }
  // The dialog asks the turn's question: it keeps the question until it closes.
  void AskQuestion(CDDDialog* pDialog, const SCampaignQuestion& question);
  // The question a dialog asks (null for another dialog).
  static const SCampaignQuestion* QuestionOf(const CDDDialog* pDialog);
  // The closing dialog asked a question of the turn: the player's answer goes to the turn and
  // what it changed is shown. False for another dialog.
  bool ForwardAnswer(CDDDialog* pDialog);
  // What an answer of the player has him shown.
  void OnAnswerShown(const SCampaignQuestion& question, const SAnswerShown& shown) override;
  // A trader's or the peasants' answer picture (DDModeWrldGeneralEventsBrask.cpp).
  CDDDialog* MakeTraderAnswer(const SAnswerShown& shown);
  // The dialog the last question of the turn was shown in (not owned; null before any).
  CDDDialog* m_pLastQuestionDialog = nullptr;

  // ---- Campaign pop-ups (DDModeWrldPopups.cpp) ----
  // A child of the player's ruler was born: the birth report is queued.
  void ShowBabyBornDialog(CPerson* pBaby);
  // The report of a death (parked at the person's castle with bWaitAtCastle) or a capture.
  void ShowPersonDiedDialog(CPerson* pPerson, int32_t nCause, bool bWaitAtCastle);
  void ShowPersonCapturedDialog(CPerson* pPerson);
  bool IsCampaignPerson(const CPerson* pPerson) const;
  static const char* GetDeathCauseSuffix(int32_t nCause);
  // The visitor the player let in tries to kill his ruler: whoever dies leaves the campaign and
  // the result is shown (its key by the attempt's result bits). Without a ruler or a visitor of
  // the campaign nothing happens; returns the result bits, 0 then.
  int HandleAssassinationAttempt(CPerson* pVisitor);
  static const char* GetAssassinationResultKey(int nResult);

  CIntList m_listStripPersonIDs;  // the person strip's persons
  int32_t m_nStripPage = 0;       // the strip's page shown, from 0
  int32_t m_nPersonListPage = 1;    // the army management table's tab, 1..5
  int32_t m_nPersonListScroll = 0;
  std::vector<CPerson*> m_castlePersons;  // the table's persons in row order; not owned
  std::unique_ptr<CEventQueueEntry> m_pCurrentEvent;  // the queued event being shown
  // Reports waiting until their castle is looked at; the list deletes what it still holds.
  struct CParkedDialogs : CDDDialogList {
    CParkedDialogs() = default;
    ~CParkedDialogs() override;
  };
  CParkedDialogs m_parkedDialogs;
  // End of the city management panel and army pages

  CWorldInfo m_worldinfo;
  int32_t m_nInfluenceMapMode = 1;
  uint32_t m_dwNotifications = 0;
  bool m_bTurnEnded = true;
  CCampaignData* m_pCampaignData = nullptr;  // owned
  int32_t m_nMapWidth = 0;
  int32_t m_nMapHeight = 0;
  int32_t m_nRolloverSpriteID = 0;
  CWorldArmy* m_pSelectedArmy = nullptr;
  int32_t m_nSelectedCastleID = -1;
  CCastle* m_pSelectedCastle = nullptr;
  // The castle selected when the player ended his turn: selected again when his next turn starts.
  int32_t m_nCastleBeforeTurnEnd = -1;
  bool m_bTurnEndedByPlayer = false;
  int32_t m_nSelectedArmyID = -1;
  CPoint2i m_ptTurnViewCentre{0, 0};
  bool m_bCampaignStartFade = false;
  bool m_bGodMode = false;   // nothing sets it: this build has no god-mode switch
  bool m_bCampaignOver = false;
  // The campaign went to the campaign-end screen with its hand-over record; the screen keeps
  // the pointer for the rest of its frame but no longer owns the campaign.
  bool m_bCampaignHandedOver = false;
  CDDDialogList m_pendingDialogs;  // owned dialogs waiting to be shown
  CColorConversionDB m_colorConversionDB;
  CWrldMapLoader* m_pMapLoader = nullptr;  // owned: the map data and the grid path finder
  int32_t m_nFrameCounter = 0;
  uint32_t m_dwLastMapTick = 0;
  uint32_t m_dwLastFastTick = 0;
  uint32_t m_dwMapTickInterval = WRLD_MAP_TICK_MS;
  std::list<int32_t> m_freeCloudSpriteIDs;
  std::map<const CWrldAnimatedObj*, int32_t> m_mapCloudSprites;  // cloud -> its sprite id
  // Interface state the keys read; the panels that set them come with the map's panels.
  bool m_bArmyPanelOpen = false;
  bool m_bCityPanelOpen = false;
  bool m_bArmyPanelSliding = false;
  bool m_bPanelTransition = false;
  bool m_bCtrlDown = false;
  bool m_bShiftDown = false;
  bool m_bMapLayerSwitch = true;
  int32_t m_nHexLineCount = 0;  // lines of the hexagon grid made
  CUIntMap m_mapClanBaseColor;   // nation id -> the colour replacing the purple key for it
  bool m_bCoverShownForCycle = false;  // the cycle showed the hidden mini-map cover; it hides it again

  // Computer turns and engagements
  // (DDModeWrldEngagement.cpp, DDModeWrldClanChange.cpp and
  // DDModeWrldCallbacks.cpp)
  // Bits of m_dwAlertFlags.
  static constexpr uint32_t WRLD_ALERT_ARMY_CONTACT = 0x1;
  static constexpr uint32_t WRLD_ALERT_TREATY_NEW = 0x10;
  static constexpr uint32_t WRLD_ALERT_TREATY_BROKEN = 0x20;
  static constexpr uint32_t WRLD_ALERT_WAR_DECLARED = 0x80;
  static constexpr uint32_t WRLD_ALERT_PEACEFUL_CHANGE = 0x400;
  static constexpr uint32_t WRLD_ALERT_NATION_CONQUERED = 0x800;
  static constexpr uint32_t WRLD_ALERT_MARRIAGE_OFFER = 0x100;
  // The alert a treaty offer raises (none for a trade treaty or a prime minister's offer).
  static uint32_t TreatyOfferAlert(const SCampaignQuestion& q);
  // The turn's moving army and its engagements as the map shows them: the view follows the
  // army, its sprite walks with it, the selection lets go of it when its move ends; a simulated
  // engagement's report or news is made before its outcome and queued after it; the question
  // whether the player commands the battle, and the hand-over to the deployment screen.
  bool IsArmyFollowed(const CWorldArmy& army) override;
  bool ScrollToFollowedArmy(const CWorldArmy& army) override;
  bool ShowArmyStep(const CWorldArmy& army, const CPoint2i& ptFrom) override;
  void OnArmyStepped(CWorldArmy& army, const CPoint2i& ptFrom, const CPoint2i& ptTo) override;
  void OnArmyChanged(CWorldArmy& army) override;
  void OnArmyMoveFinished(CWorldArmy& army) override;
  CWorldBattleOutcome* GetBattleOutcome() override;
  void OnEngagementReport(bool bWonView, double dEffOwn, double dEffOther, CWorldArmyList& own,
                          CWorldArmyList& other, const std::map<int32_t, int>& killed, bool bAtCastle,
                          int32_t nCastleID, int32_t nReportValue, int nStartOwn, int nStartOther,
                          int nEndOwn, int nEndOther) override;
  void OnMonkAmbushNews(CPerson* pCommander, int nLost) override;
  void OnEngagementSettled() override;
  void OnMoraleBoosted(CWorldArmy& army, int nText) override;
  void OnAskToCommandBattle(CWorldArmy& army, CWorldArmyList& first, CWorldArmyList& second, CCastle* pCastle,
                            int32_t nDefendingGeneralID) override;
  bool OnBattleToFight(CWorldArmyList& attackers, CWorldArmyList& defenders, CWorldArmy* pMoving, bool bAtCastle,
                       int32_t nCastleID, int32_t nReportValue, int32_t nPlayerArmyID) override;
  // What the engagement told of last shows once its outcome is applied (owned until then).
  CDDDlgBattleReport* m_pPendingEngagementReport = nullptr;
  CDDDlgClickableImage* m_pPendingAmbushNews = nullptr;
  CDDDlgClickableImage* m_pPendingMoraleBoost = nullptr;
  // The pop-up that tells the player of the lift of his army's morale: text nText (1..5) of the
  // variant's morale-boost key beside its picture; the army's id in its second owner word.
  static CDDDlgClickableImage* NewMoraleBoostNews(const CWorldArmy& army, int nText);
  // Whether the closed pop-up told of a morale boost; the army it names then starts its effect.
  bool StartMoraleBoostEffect(const CDDDialog& popup);
  // The morale-boost pop-up waiting for the engagement's report goes behind it.
  void ShowPendingMoraleBoost();
  // The record for the deployment screen: the first and last army of each side, the terrain,
  // the sides and facings; the mode signals the deployment screen and lets go of the campaign.
  bool HandOverEngagement(CWorldArmyList& attackers, CWorldArmyList& defenders, CWorldArmy* pMoving,
                          bool bAtCastle, int32_t nCastleID, int32_t nReportValue,
                          int32_t nPlayerArmyID);
  // The pop-up about the player's army that warrior monks fell on: the commander's portrait,
  // the text and the soldiers lost after their label.
  static CDDDlgClickableImage* NewMonkAmbushNews(CPerson* pCommander, int nLost);
  // The question whether the player commands the battle, queued; the engaging army's id in its
  // first owner word.
  CDDDlgWrldCommandBttle* AskToCommandBattle(CWorldArmy* pArmy, CWorldArmyList& first,
                                             CWorldArmyList& second, CCastle* pCastle,
                                             int32_t nDefendingGeneralID);
  // The battle the player commanded, back on the map: the engaging army's side attacked; the
  // outcome is applied as a simulated one's is, the castle settled, and the report queued.
  // own / enemy: the armies of the player's side and of the other side in the battle.
  void FinishCommandedEngagement(CWorldArmyList& own, CWorldArmyList& enemy);
  // The report from the player's side (own); killed: army id -> soldiers lost. The armies the
  // outcome has since disbanded are left out when it is queued.
  CDDDlgBattleReport* NewEngagementReport(bool bWonView, double dEffOwn, double dEffOther,
                                          CWorldArmyList& own, CWorldArmyList& other,
                                          const std::map<int32_t, int>& killed, bool bAtCastle,
                                          int32_t nCastleID, int32_t nReportValue, int nStartOwn,
                                          int nStartOther, int nEndOwn, int nEndOther);
  void QueueEngagementReport(CDDDlgBattleReport* pReport);
  // The turn's army raising, for the screen's own callers.
  CWorldArmy* CreateWorldArmyAtCastle(CCastle* pCastle, int32_t nCode, int nMaxArmies, int nDivisions) {
    return m_turn.CreateWorldArmyAtCastle(pCastle, nCode, nMaxArmies, nDivisions);
  }
  // The raised army's sprites.
  void OnArmyRaised(CWorldArmy& army) override;
  // The turn's change of a castle's hands, for the screen's own callers.
  void ChangeCityClan(CCastle* pCastle, int32_t nNewNationID, bool bMilitary, bool bSuppressCapitalMoved,
                      CPerson* pConqueror) {
    m_turn.ChangeCityClan(pCastle, nNewNationID, bMilitary, bSuppressCapitalMoved, pConqueror);
  }
  // What a change of hands shows (DDModeWrldClanChange.cpp): as the castle passes, the alert on
  // the mini-map and the old nation's end notice (and a fallen lord's refuge question) made
  // ready; then the castle's flag and icons and its armies' sprites, those of every army of both
  // nations, the new capital's, the flags of the old nation's castles (held before the change)
  // and every castle's picture; then the notices kept or let go as the old nation lives on (the
  // capital-moved notice) or ends (the campaign's end when the player's nation went with it).
  void OnCastleChanging(CCastle& castle, CNation* pOld, CNation& newNation, bool bMilitary, bool bOldNeutral,
                        const std::string& strEndKey, const SCampaignQuestion* pRefuge) override;
  void OnCastleChangedHands(CCastle& castle, CNation* pOld, CCastle* pNewCapital,
                            const std::vector<int32_t>& oldCastleIDs) override;
  void OnNationLostCastle(CCastle& castle, CNation& old, CNation& newNation, CCastle* pMovedCapital) override;
  void OnNationEndedWithCastle(bool bCampaignEnds) override;
  bool IsCampaignEnding() const override { return m_bCampaignOver; }
  // What OnCastleChanging made ready, one a change under way (a change's contacts can bring
  // about another before it is told).
  struct SCastleChangeShown {
    CDlgNationEliminated* pElimination = nullptr;
    CDDDialog* pRescue = nullptr;
    uint32_t dwAlertBefore = 0;
  };
  std::vector<SCastleChangeShown> m_castleChangesShown;
  // The turn's annexation, for the player's Yes to a nation asking to join.
  void ProcessNationAnnexation(CNation* pAnnexing, CNation* pAnnexed) {
    m_turn.ProcessNationAnnexation(pAnnexing, pAnnexed);
  }
  // The alert on the mini-map (not in Irda) and the question in the queue.
  void OnNationAsksToJoin(const SCampaignQuestion& q, CNation& joining, bool bSurrender) override;
  // The player hands out his nation's civil rewards himself: one per full 100 of its fund, to
  // his government and governors (the reward dialog, queued).
  void OnCivilRewardsDue(CNation& nation) override;
  // The nations' notices and questions of a nation's turn go to the screen's own queue.
  void OnMarriageOffer(const SCampaignQuestion& q, CNation& offering, CNation& player) override;
  void OnTreatyOffer(const SCampaignQuestion& q, int nMatter, CNation& offering, CNation& player) override;
  void OnBrokenTreaties(CNation& nation, const CIntList& kinds) override { QueueBrokenTreaties(nation, kinds); }
  void OnWarDeclarations(const CNation& nation, const std::vector<CTreaty>& declarations) override {
    QueueWarDeclarations(nation, declarations);
  }
  void OnMissionResult(const CNation& nation) override { ShowMissionResult(nation); }
  void OnNationsPopup(const char* pszKey, const CNation* pFirst, const CNation* pSecond) override {
    QueueNationsPopup(pszKey, pFirst, pSecond);
  }
  // A picture pop-up for the player about two nations, queued behind whatever is open: the first
  // nation's name, the text of the key under it and the second nation's name (a nation whose
  // name has no text shows its ruler's name; a missing nation shows nothing). Nothing while the
  // computer plays every clan.
  void QueueNationsPopup(const char* pszKey, const CNation* pFirst, const CNation* pSecond);
  // Text blocks of the title promotion pop-up.
  enum : int32_t {
    WRLD_PROMOTION_HEADLINE = 1,
    WRLD_PROMOTION_NATION_LABEL,
    WRLD_PROMOTION_NATION,
    WRLD_PROMOTION_NEW_LABEL,
    WRLD_PROMOTION_NEW_TITLE,
    WRLD_PROMOTION_OLD_LABEL,
    WRLD_PROMOTION_OLD_TITLE,
    WRLD_PROMOTION_EXPLANATION
  };
  // The pop-up telling the player that the nation's ruler rose from the old title to the new one,
  // queued behind whatever is open, worded for the player's own nation or for another.
  void QueueTitlePromotion(const CNation& nation, int32_t nOldTitle, int32_t nNewTitle, bool bPlayers);
  void OnTitlePromotion(const CNation& nation, int32_t nOldTitle, int32_t nNewTitle, bool bPlayers) override {
    QueueTitlePromotion(nation, nOldTitle, nNewTitle, bPlayers);
  }

  uint32_t m_dwAlertFlags = 0;
  // The map's look
  // ---- Zones of influence and clan colours (DDModeWrldLook.cpp) ----
  // Loads the look's image sets and makes its sprites: the overlay, the marker pools, the city
  // status area with its panels, the splash. Called once by InitSprites.
  void InitMapLook();
  // The icons of persons, territories and armies that the look's sprites use.
  void LoadLookIconImageSets();
  // A sprite for every port of the campaign, in the clan colour of its castle's nation.
  void CreatePortSprites();
  // The port of the castle, if it has one, shows the castle's nation's colour.
  void UpdatePortSprite(const CCastle& castle);
  // Pemra's technology-point gauge and number of the game menu; made once.
  void CreateTechPointSprites();
  // One frame of the look: the splash fades, the notification icon blinks, the city panel
  // slides, the map scrolls at the screen's edges, castles, armies and building blocks animate.
  void StepMapLook();
  // Repaints the overlay picture cell by cell from the influence map: clan colours, or with
  // m_nInfluenceMapMode 2 the relation to the player's nation; nothing while both overlay
  // buttons are off.
  void UpdateInfluenceMap();
  // The nation's colour index 0..17; a colour outside it gives 10 (the colour of no nation), an
  // unknown nation -1.
  int32_t GetClanColorIndex(int32_t nNationID) const;
  // The colour that replaces the purple key in the clan's pictures; 0 (logged) without a
  // conversion for the clan's colour.
  uint32_t GetBaseColorForClan(int32_t nNationID) const;
  uint32_t GetClanBaseColor(int32_t nNationID) const;
  // The nation's flag image sets loaded again with its current flag number; every sprite that
  // showed one of them shows the new picture.
  void ReloadNationFlagImages(const CNation* pNation);
  // The purple of the image set's picture turned into the clan colour (a colour outside 0..17
  // is that of no nation); without a conversion for it the picture stays and the fault is logged.
  void ApplyClanColorToSprite(CDDImageSet* pSet, int32_t nColour) const;
  // The campaign gives two nations one colour no more (the turn's RefreshNationColors); every
  // nation whose colour changed gets its flags, castles and armies drawn anew and the player is
  // told.
  void RefreshNationColors() { m_turn.RefreshNationColors(); }
  void OnNationColorsChanged(const std::vector<CNation*>& changed) override;
  // The mini flag of the castle's nation in the city status area; hidden for no castle.
  void ShowCastleNationFlag(const CCastle* pCastle);
  // The mouse pick under the overlay: the overlay is hidden during the search.
  CDDSprite* GetSpriteAtPointBelowOverlay(const CPoint2i& pt);
  // What a press on the map at the point takes: the sprite found there, or a castle's picture
  // when the point falls in an open part inside the picture's outline (a gate, a courtyard, the
  // gap between two towers) and nothing drawn above the castle covers it.
  CDDSprite* GetMapSpriteForPress(const CPoint2i& pt, CDDSprite* pHit);
  // ---- Splash, notification icon, clouds ----
  std::string GetCampaignStartImageName() const;
  void ShowCampaignStartSplash();
  void UpdateCampaignStartSpriteFadeOut();
  void UpdateNotificationIcon();
  static std::string GetCloudImageFileName(int32_t nImageSetID);
  static int32_t GetCloudImageSetID(const char* pszFileName);

  // ---- City status area and panels (DDModeWrldLookPanels.cpp) ----
  void InitCityStatusArea(const CCastle* pCastle);
  // The status area's place while no panel is up, and the status area placed above a panel's top.
  static int32_t StatusAreaHomeY();
  void PlaceStatusAreaOnPanel(int32_t nPanelTop);
  void InitCityManagementPanel();
  void InitCityInfoPanel();
  void UpdateCityPanelSlide();
  void ShowCastleShiftButtons(bool bShow);
  void UpdateBuildingButtons(const CCastle* pCastle);
  bool AreAllPanelsDown() const;
  bool IsCityPanelUpAndIdle() const;
  bool IsArmyPanelUpAndIdle() const;
  // ---- Date and menu texts ----
  void UpdateGameMenuTexts();
  void UpdateArmyMenuTexts(const CWorldArmy* pArmy);
  // The army information panel's flag in its nation's colour: the colour background and the
  // nation's flag on it, made on the panel when missing; both stand for m_nArmyPanelNationID.
  void SetArmyPanelNation(const CWorldArmy* pArmy);
  int32_t m_nArmyPanelNationID = -1;
  // The castle's persons as the map lists them: at home or away, adults with a post, the
  // generic ones too.
  static void CollectCastlePersons(const CCastle* pCastle, CPersonList& list);
  // True at the first chosen general who is a ruler or his castle's governor (asking makes a
  // castle's governor hold the governor's job).
  bool HasRulerOrGovernorAmongChosen();

  // ---- Route and reach markers, status displays (DDModeWrldLookMarkers.cpp) ----
  void HideReachMarkers();
  void HideAttackRangeMarkers();
  void HideRouteMarkers();
  void HideRouteSupplyMarkers();
  void RemoveRouteLines();
  void ShowReachableCells(const CWorldArmy* pArmy);
  void ShowAttackRange(const CWorldArmy* pArmy);
  void ShowArmyRoute();
  // The supply forecast along the selected army's route with the supply use given; the number
  // of markers shown.
  int ShowRouteSupplyMarkers(int32_t nSupplyUse);
  // The castles of the nation (every castle for -1; special castles always) share their supplies
  // with their armies; the selected army's supply markers are drawn again.
  void ShareCastleSupplies(int32_t nNationID);
  // A turn's income of the nation: its castles' trade and the tax its capital collects.
  static int GetTurnIncome(const CNation& nation);
  // The marker column of a forecast value against the supply use.
  static int32_t GetSupplyMarkerColumn(int32_t nForecast, int32_t nSupplyUse);
  void OnCityStatusButton(const CDDSprite* pButton);
  void UpdateCityStatusIcons(int32_t nKind);
  void UpdateCityStatusIcon(const CCastle* pCastle, int32_t nKind);
  void AnimateArmyStatusIcons(CWorldArmy* pArmy);
  void AnimateArmyIconPair(CWorldArmy* pArmy);
  void ScrollAtScreenEdge();


  // The plate with the castle's name from the names picture, below and right of the castle.
  void CreateCastleNamePlate(const CCastle& castle);
  // ---- Buttons around the map (DDModeWrldButtons.cpp) ----
  // Zooms, the agents toggle, end of turn, palace, capital, advisor and the hidden move
  // confirmation; called once by InitSprites after the look's own buttons.
  void CreateInterfaceButtons();
  // F2 and the advisor button: the player's best capital person tells what troubles the nation.
  void ShowAdvisor();

  // ---- Castle marks (DDModeWrldCastleMarkers.cpp) ----
  void CreateCastleMarkerImageSets();
  // The mark and its mini-map copy of one castle, hidden.
  void CreateCastleMarkers(const CCastle& castle);
  // For one castle, or every castle for null: a castle of the player's nation shows its mark in
  // row 1 when a person there has a request, row 0 when one has a report on the nation, row 2
  // when a notice waits at the castle; otherwise, and for other nations' castles, both hide. The
  // mini-map copy follows the mark while the talk-icon switch (Ctrl+E) is on.
  void UpdateCastleMarkers(const CCastle* pOnly);
  // The row of the castle's mark, -1 when nothing waits there.
  int32_t GetCastleMarkerRow(const CCastle& castle) const;
  // One animation step of the shown marks of the castle.
  void AnimateCastleMarkers(const CCastle& castle);

  // ---- Castles, armies and territories (DDModeWrldLookSprites.cpp) ----
  // The castle's picture by its population; for null every castle, with the fire icons of the
  // sabotaged ones.
  void UpdateCastleSprites(const CCastle* pOnly);
  void AnimateCastleFireIcon(const CCastle* pCastle);
  // The ring around the selected castle: own or allied, enemy, or neutral.
  void UpdateSelectionRing();
  // Ctrl+F: every castle label that is shown hides, every hidden one shows.
  void ToggleCastleLabels();
  // The five state icons over the army, hidden, with their tooltips.
  void CreateArmyStateIcons(const CWorldArmy* pArmy);
  // One frame of a state icon at most every 100 ms: shown and advanced while bShow; the counter
  // (if any) drops by one when the animation has shown its last column.
  bool StepArmyStateIcon(CWorldArmy* pArmy, int32_t nBase, bool bShow, int32_t* pCounter);
  void AnimateDelayIcon(CWorldArmy* pArmy);
  void AnimateBurnSupplyIcon(CWorldArmy* pArmy);
  void AnimateFalseNewsIcon(CWorldArmy* pArmy);
  void AnimateResupplyIcon(CWorldArmy* pArmy);
  void AnimateRecruitIcon(CWorldArmy* pArmy);
  enum class TerritoryFamilyKind { Gate, Village, Relic };
  // The family's sprites made anew, one per territory with the family's flag; gates are
  // invisible but carry their tooltip.
  void CreateTerritorySprites(TerritoryFamilyKind eKind);
  void CreateGateSprites();
  void CreateVillageSprites();
  void CreateRelicSprites();
  // The territory's structure (the stone icon) at its place, made when missing.
  CDDSprite* CreateStructureSprite(const CTerritory* pTerritory);
  // One frame of a building block: a nearly worn-down block loses the rest of its value a step
  // a frame and stops burning at 0; its fire follows the burning flag; a block worn to nothing
  // shows its ruin with the ruin's tooltip.
  void AnimateStructure(CTerritory* pTerritory);
  // The icons on a person's portrait, as children shown with it: gold stars, job, place in the
  // ruler's family (the player's army only), the condition frame (with bCondition) and the own
  // troops' kind (hidden until hovered). The second game-flags word switches the first three.
  void AddPortraitStatusIcons(CDDSprite* pPortrait, const CPerson* pPerson, bool bCondition);
  // The army's base castle is the selected castle, and the player owns it or spies on it.
  bool CanSeeArmyDetails(const CWorldArmy* pArmy) const;
  // The army menu's buttons: enabled opaque (the first pressed on request), disabled faded.
  void EnableArmyMenuButtons(bool bEnable, bool bFirstPressed);
  // Pemra: the fortify button shows for the player's army led by its ruler once the nation
  // has the step that allows it.
  void UpdateFortifyButton();
  // A draw against the castle's unrest chance: a small population and a threat raise it.
  bool TestCastleUnrest(CCastle* pCastle);

  int32_t m_nRouteElementCount = 0;
  int32_t m_nRouteSupplyMarkerCount = 0;
  uint32_t m_dwNotificationTime = 0;
  // The panels' up and moving states are m_bCityPanelOpen, m_bArmyPanelOpen, m_bPanelTransition.
  bool m_bRaiseArmyPanel = false;
  bool m_bCityPanelOpenPending = false;  // the city panel rises once the army panel is down
  // The city status buttons of the selected castle are shown: set with a castle's selection,
  // cleared when the selection is dropped or the castle is one the player does not command.
  bool m_bCityButtonsShown = true;
  bool m_bClearCityPanelWhenDown = false;
  uint32_t m_dwArmyPanelTime = 0;
  int32_t m_nCityStatusKind = 3;
  bool m_bShowCitySupply = false;
  bool m_bShowCityGovernment = false;
  bool m_bShowCityArmy = false;
  uint32_t m_dwLastScrollTime = 0;
  uint32_t m_dwScrollInterval = 20;
  CPoint2i m_ptViewCentre{0, 0};
  std::list<CWorldArmy*> m_listArmyStatusAnims;
  std::list<CWorldArmy*> m_listArmyIconAnims;
  std::map<int32_t, uint32_t> m_mapIconFrameTime;  // sprite id -> time of its last frame
  // End of the map's look

  // Scripted events and dialog results
  // (DDModeWrldEventChecks.cpp, DDModeWrldRebellion.cpp, DDModeWrldHiddenRewards.cpp,
  // DDModeWrldDialogResults.cpp)
  // The checkers that the end of a turn runs, in their order (the turn chooses them).
  using EEventChecker = CCampaignEvents::EChecker;
  static std::vector<EEventChecker> GetEventCheckers(EGameVariant eVariant, int32_t nPlayerNationID) {
    return CCampaignEvents::GetCheckers(eVariant, nPlayerNationID);
  }
  // The turn's rebellions, for the screen's own callers.
  void CheckForRebellions() { m_turn.CheckForRebellions(); }
  void CarryOutRebellion(CCastle* pCastle, CPerson* pRebel, int nSupport) {
    m_turn.CarryOutRebellion(pCastle, pRebel, nSupport);
  }
  // The rebellion on the map: the alert, the castles' colours and the notice in the queue.
  void OnRebellion(const SRebellion& rebellion) override;
  // The alert icon over the castle's place on the mini-map.
  void PlaceAlertOnMiniMap(const CCastle* pCastle);
  // The same for a point of the map (in map pixels).
  void PlaceAlertAtMapPoint(CPoint2i ptMap);
  // The turn's question of a special place of Irda's map.
  void OnSpecialPlaceQuestion(const SCampaignQuestion& q, int32_t nPlaceBit, const CWorldArmy& army) override;
  // The court's question of Brask and the chosen person's arrival, which the turn raises.
  void OnSpecialQuestionBrask(const SCampaignQuestion& q, CNation& player) override;
  void OnSpecialArrivalBrask(CPerson& person, int nArrival) override;
  // The castle lord's request to buy a larger maximum of one resource kind (0..5), put by the
  // turn: the question, or (null) the notice that the castle cannot pay.
  CDDDialog* AskRaiseMaxInventory(CCastle* pCastle, CPerson* pLord, int32_t nKind, int nAmount,
                                  int nCost);
  // The closings this file set handles: the map's own confirmations, the command-the-battle
  // prompt, the notices that clear their alert and the palace's return. False for a dialog it
  // does not know.
  bool HandleMapDialogResult(CDDDialog* pDialog);
  // The player took a castle and is asked what becomes of its officials (kill, keep as governor,
  // do nothing).
  void OnAskCapturedCityPersonnel(const SCampaignQuestion& q, CCastle& castle) override;
  // The turn's choice of a computer conqueror, for the screen's own callers.
  void TreatCapturedPersonnel(CCastle* pCastle, ECapturedPersonnelFate eFate) {
    m_turn.TreatCapturedPersonnel(pCastle, eFate);
  }
  // A nation founded around the person (with the record's name, id and castles besides his
  // own): the map shows it and, with a player to tell, the new-nation notice is queued. Null
  // when no nation could be founded.
  CNation* CreateNewNationWithRuler(CPerson* pRuler, const SRebellionRecord& record) override {
    return m_turn.CreateNewNationWithRuler(pRuler, record);
  }
  // The new nation's banner, colours and alert, and its notice first among those waiting.
  void OnNewNation(CNation& nation, CNation* pFormer, bool bTellPlayer) override;
  // The campaign's flag word of the special places asked.
  static constexpr int WRLD_EVENT_WORD_SPECIAL_PLACES = CCampaignEvents::kEventWordSpecialPlaces;
  // Alert bits of a new nation and of a castle changing hands peacefully.
  static constexpr uint32_t WRLD_ALERT_NEW_NATION = 0x200;
  // Bits of the player nation's event word (the nation's stored flag word).
  static constexpr uint32_t WRLD_NATION_SPECIAL_ARRIVED = CCampaignEvents::kNationSpecialArrived;
  // The nation changed in a way the map must show: the next map tick recolours the clans.
  static constexpr uint32_t WRLD_NATION_CHANGED = 0x1;
  // The request id of the special questions.
  static constexpr int32_t WRLD_REQUEST_SPECIAL_QUESTION = 68;
  // The clan-event word's bit that lets the Dorrim generals rebel.
  static constexpr uint32_t WRLD_CLAN2_DORRIM_REBELLION = CCampaignEvents::kClan2DorrimRebellion;
  // ---- The general events of Brask, which the turn runs (DDModeWrldGeneralEventsBrask.cpp) ----
  // The news and questions it raises, shown or queued as the screen's own.
  void OnRifleNewsBrask(bool bFirstUsed) override;
  void OnShogunateJointAttack(const SCampaignQuestion& q, CNation& target, bool bOnPlayer) override;
  void OnThreeClanAllianceNews() override;
  void OnGeneralNewsOfFile(int32_t nFileID, const char* pszKey) override { ShowGeneralNewsOfFile(nFileID, pszKey); }
  void OnMerchantItemOffer(const SCampaignQuestion& q, CSpecialItem& item, int nPrice) override;
  void OnTraderOffer(const SCampaignQuestion& q, int nKind, int nAmount, int nTotal, int nDiscount) override;
  void OnHungryPeasantsQuestion(const SCampaignQuestion& q) override;
  // ---- End of the general events of Brask ----
  // ---- The general events of Irda and Ulvo as the map shows them: the turn's news, questions
  // and offers, and the answers (DDModeWrldGeneralEventsIrda.cpp, DDModeWrldGeneralEventsCourt.cpp) ----
  // A general news picture of the file id with the key's text, shown now (OnGeneralNewsOfFile's).
  void ShowGeneralNewsOfFile(int32_t nFileID, const char* pszKey);
  void OnEventAnswerNews(int32_t nFileID, const char* pszKey) override;
  void OnEventNewsPicture(const char* pszPicture, const char* pszKey) override;
  void OnKeyedEventQuestion(const SCampaignQuestion& q, int32_t nBackgroundFileID) override;
  void OnPlunderingArmyQuestion(const SCampaignQuestion& q, CPerson& commander) override;
  // The courtier's news is made with his portrait and shown once he has gone; in between it
  // waits here (owned; null outside the turn's check).
  void OnCourtierSuicide(CPerson& courtier) override;
  void OnCourtierGone() override;
  CDDDlgClickableImage* m_pCourtierNews = nullptr;
  void OnStoreEnlargementOffer(const SCampaignQuestion& q, CCastle& castle, CPerson& holder, int32_t nKind,
                               int nAmount, int nCost) override;
  // The turn's disloyal general and gifts, for the screen's own events.
  CPerson* SendDisloyalGeneralAway(int nLoyaltyBound) { return m_turn.SendDisloyalGeneralAway(nLoyaltyBound); }
  void GiveCitizensGift(CNation& player, const char* pszKey) { m_turn.GiveCitizensGift(player, pszKey); }
  void GiveDaughtersGift(CNation& player, int nRoll, int nHeld, bool bMayReceive, const char* pszKey) {
    m_turn.GiveDaughtersGift(player, nRoll, nHeld, bMayReceive, pszKey);
  }
  // A gift's pop-up with the key's text: the daughter's, or (null) the citizens'.
  void OnSpecialItemGift(CSpecialItem& item, CPerson* pDaughter, const char* pszKey) override;
  // ---- The general events of Pemra: the turn's, and the news of the general who left
  // (DDModeWrldGeneralEventsPemra.cpp) ----
  void CheckForGeneralEventsPemra() { m_turn.CheckForGeneralEventsPemra(); }
  // The news of the general who left: Pemra's with his parting words, the other variants' with
  // his portrait (ShowDisloyalGeneralNewsIrda, DDModeWrldGeneralEventsIrda.cpp).
  void OnDisloyalGeneralLeft(CPerson& general) override;
  void ShowDisloyalGeneralNewsIrda(CPerson& general);
  // The campaign's flag word of the questions asked once.
  static constexpr int WRLD_EVENT_WORD_QUESTIONS = CCampaignEvents::kEventWordQuestions;
  // ---- The clan events of Irda and Ulvo (DDModeWrldClanEventsIrda.cpp) ----
  // The turn's clan question, carrying its event, and its clan news, shown as the screen's own.
  void OnClanEventQuestion(const SCampaignQuestion& q, int32_t nBackgroundFileID) override;
  void OnClanEventNews(int32_t nPictureFileID, const char* pszKey, int32_t nGroup) override;
  // The map ticks the campaign has run (the record's free campaign value), +1 per frame step.
  static int32_t& MapTickCount(CCampaignData& c);
  // The visitor hooks: the opening picture keeps visitors away while it shows; the player's
  // question waits among the pending dialogs.
  bool IsOpeningPictureShown() const override;
  void OnVisitorAsks(const SCampaignQuestion& q, CPerson& visitor, int32_t nAmount) override;
  // A visitor question about to open: false (to be discarded) when the player's money is below
  // the fee; else its amount line shows the money as it is now. Other dialogs pass.
  bool PrepareVisitorQuestion(CDDDialog* pDialog);
  // ---- The Brask clan answers (DDModeWrldClanEventsBrask.cpp) ----
  // The turn's alliance of the Quelm, Teleth and Velmar clans, for the screen's own events and
  // answers.
  bool FormThreeClanAlliance() { return m_turn.FormThreeClanAlliance(); }
  // The turn's clan questions of Brask, for the screen's own callers.
  bool CheckForThreeKingdomQuestionBrask(const char* pszKey, int32_t nCategory) {
    return m_turn.CheckForThreeKingdomQuestionBrask(pszKey, nCategory);
  }
  bool CheckForVarekClanEventsBrask() { return m_turn.CheckForVarekClanEventsBrask(); }
  // The turn's event question, shown as the screen's own.
  void OnEventQuestion(const SCampaignQuestion& q, int32_t nBackgroundFileID) override;
  static int32_t& RivalBattleTally(CCampaignData& c) { return CCampaignEvents::RivalBattleTally(c); }
  static constexpr uint32_t WRLD_GENERAL_QUELM_MARCH = CCampaignEvents::kGeneralQuelmMarch;
  // The clan-event word's bit of the three-clan alliance.
  static constexpr uint32_t WRLD_CLAN2_THREE_CLAN_ALLIANCE = 0x8;
  static constexpr uint32_t WRLD_GENERAL_THREE_CLAN_ALLIANCE = CCampaignEvents::kGeneralThreeClanAlliance;
  static constexpr uint32_t WRLD_GENERAL_RIFLE_INTRODUCED = CCampaignEvents::kGeneralRifleIntroduced;
  static constexpr uint32_t WRLD_GENERAL_RIFLE_FIRST_USED = CCampaignEvents::kGeneralRifleFirstUsed;
  // End of scripted events and dialog results
  // Mouse on the map
  // ---- Presses, moves, keys and right clicks (DDModeWrldMouse.cpp) ----
  // The map acts on the press only for its toggles, the mini-map, the building blocks, the
  // choice of a castle or an army and the confirmation of a planned move; its other buttons are
  // only armed here and act on the release.
  LRESULT OnLButtonDown(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  // The armed button under the mouse acts (a button released elsewhere only lets go).
  LRESULT OnLButtonUp(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  // Route preview in move mode, the toggles' roll-over, block hovering and the tooltip.
  LRESULT OnMouseMove(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  // T flips the castle name plates, A and C the army and city panels.
  LRESULT OnChar(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  // Ends move mode while the army information is up; a person of the player's nation under the
  // mouse shows his information dialog.
  LRESULT OnRButtonDown(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  // The id a sprite of a band stands for, -1 when it lies in none: armies (0..10000), castles
  // (0..37), persons (0..50000).
  static int32_t ArmyIDOfSprite(int32_t nSpriteID);
  static int32_t CastleIDOfSprite(int32_t nSpriteID);
  static int32_t PersonIDOfSprite(int32_t nSpriteID);
  // A press on the map itself (no sprite, or one that scrolls with the map).
  void OnMapPress(CDDSprite* pSprite);
  // Influence zones (false) or treaties (true) on or off; at most one of them shows.
  void ToggleOverlay(bool bTreaties);
  // The agent markers of the castles the player's nation spies on, with the agents button.
  void ShowAgentMarkers(bool bShow);
  // The roll-over of the mini-map toggles follows the sprite under the mouse.
  void UpdateHoverSprite(CDDSprite* pSprite);
  // The selected army is the player's to command.
  bool IsPlayerCommandedArmy(const CWorldArmy* pArmy) const;
  // Move mode: the route to the path cell under the mouse becomes the army's preview.
  void PreviewArmyRoute();
  // Move mode: the preview becomes the planned route and the army sets off when it can move.
  void ConfirmArmyMove();
  // Empties the selected army's preview and draws its route again.
  void ClearRoutePreview();
  // ---- Castle selection and development (DDModeWrldMouseCastle.cpp) ----
  // The castle becomes the selected one: the status area, its information texts, its buttons
  // and policy follow it; a person of the player's castle with something to say speaks up
  // unless bLetPersonSpeak is clear. Nothing for an id the campaign does not hold.
  void SelectCastle(int32_t nCastleID, bool bLetPersonSpeak = true);
  // The castle selection is dropped from the status area (the castle stays m_pSelectedCastle).
  void DropCastleSelection();
  // A policy button 94123..94125: aggressive, defensive or manual control.
  void OnPolicyButton(int32_t nButtonID);
  // The castle information texts of the status area.
  void RefreshCastleInfoPanel(const CCastle* pCastle);
  // The castle information as the player may see it: in full, or only nation and name.
  void ShowCastleInfoToPlayer(const CCastle* pCastle);
  // The castle panel's title names the castle and shows.
  void ShowCastleInfoTitle(const CCastle& castle);
  // The castle information fields of the status area (their labels and figures) show or hide
  // together: without a selected castle the area names nobody and shows no castle's figures.
  void ShowCastleInfoFields(bool bShow);
  // The castle's policy button (aggressive, defensive or manual control) shows selected.
  void ShowCastlePolicy(const CCastle& castle);
  // The ruler's (in a capital) or governor's name, fitted to the information panel, or "??".
  static void SetCastleInfoGovernorText(CTextBlock& text, const CCastle* pCastle);
  // The building blocks of the selected castle in the city panel, empty or built.
  void UpdateBuildingBlocks();
  // A press while the city panel is up: a facility icon builds or clears the chosen block, a
  // block becomes the chosen one. True when the press was used.
  bool OnBuildingPress(const CPoint2i& pt);
  // The blocks' roll-over and the marker of the facility standing on the block under the mouse.
  void OnBuildingHover(CDDSprite* pSprite);
  // The facility type a facility icon builds; -1 for destroy and for other ids.
  static int GetFacilityOfIcon(int32_t nIconID);
  // The turn's facility building, for the player's orders and the campaign's first facilities.
  CTerritory* BuildFacility(CCastle* pCastle, int nFacilityType, int nBlock, bool bFree) {
    return m_turn.BuildFacility(pCastle, nFacilityType, nBlock, bFree);
  }
  // The new facility's mark on the map and the selected castle's figures.
  void OnFacilityStarted(CCastle& castle, int nFacilityType, CTerritory& block) override;
  // The two map marks of the castle's facility in the block go; nothing for a castle or block
  // without one.
  void RemoveBuildingMarkers(int32_t nCastleID, int nBlock);
  // Every castle that is not special gets random finished facilities (all its blocks with bAll).
  void PlaceInitialFacilities(bool bAll);
  // ---- Army creation (DDModeWrldMouseArmy.cpp) ----
  // The troops a knob drag of dx pixels adds on a track of the width for the maximum; 0 when the
  // maximum or the width is 0.
  static int SliderStep(int nDx, int nMax, int nTrackWidth);
  // The general's soldiers become the wanted count as far as the castle's garrison of his type
  // allows; soldiers he gives up return to it. The change made.
  int AssignTroopsToGeneral(CPerson* pGeneral, int nWanted);
  // A general returns all his soldiers but one to the selected castle's garrison.
  void ReturnTroopsToGarrison(CPerson* pGeneral);
  // Every person of the castle in no world army gets the wanted soldiers (so with 1 a general
  // chosen for an army never formed keeps one and the garrison has the rest back).
  void GiveTroopsToFreeGenerals(CCastle* pCastle, int nWanted);
  // Why the person may not join an army formed in the castle: the bits below, 0 when he may.
  static constexpr uint32_t kJoinGuest = 0x2;
  static constexpr uint32_t kJoinNotActive = 0x4;     // not a living adult, or on a task
  static constexpr uint32_t kJoinNotOldEnough = 0x8;  // a child
  static constexpr uint32_t kJoinNotInCity = 0x10;    // in an army, or of another castle
  uint32_t GetArmyJoinBlockers(const CPerson& person, const CCastle& castle) const;
  // The refusal's text keys: its heading, then a line for each reason.
  static void GetArmyJoinRefusalKeys(uint32_t dwBlockers, CStringList& keys);
  // The person's press in create-army mode: he joins the army being formed, or leaves it when he
  // was in it. False (with the refusal shown) when he may not join.
  bool ToggleArmyGeneral(CPerson* pPerson);
  // The marshal is named; generals beyond his title's limit are dismissed, latest first.
  void AssignMarshal(CPerson* pMarshal);
  // The marshal's mark on his row of the persons list; without a marshal or his row, none.
  void PlaceMarshalMarker(const CPerson* pMarshal);
  // ---- The unit-type box and the sliders (DDModeWrldArmyTypeBox.cpp) ----
  // The box (hidden) with its unit-type buttons and the troops track; made once with the panel.
  void CreateUnitTypeBox();
  // The supplies track and knob (hidden until create-army mode).
  void CreateArmyCreationControls();
  // The supplies slider shows (only while the panel is up) or hides; with bDimCancel the cancel
  // button shows faint in the variants whose army panel has it.
  void ShowSuppliesSlider(bool bShow, bool bDimCancel);
  // The castle's supplies, with those of the army being edited.
  int GetAvailableArmySupplies() const;
  // The button of the unit type shows selected, the others not.
  void SelectUnitTypeButton(int nType);
  // The box shows the general (portrait, name, skills, soldiers); none hides it.
  void ShowGeneralInTypeBox(CPerson* pGeneral);
  // "soldiers / maximum" of the edited general and the troops knob at his count.
  void UpdateTroopCountDisplay();
  // "supplies / available" and the supplies knob at the supplies chosen.
  void UpdateArmySuppliesDisplay();
  void SetTroopKnobEnabled(bool bEnabled);
  // The edited general belongs to the army being edited or is on the way: his type and soldiers stay.
  bool IsEditedGeneralFixed() const;
  // A unit-type button: the edited general sends his soldiers but one home and takes the new
  // type's garrison. False for another sprite.
  bool OnUnitTypeButtonPress(int32_t nButtonID);
  // The edited count becomes the value when it lies within 1..the limit the garrison allows; the
  // general's soldiers and the garrison follow.
  void SetEditedTroopCount(int nNew);
  // A troops knob drag: the count changes by the step while it stays within 1..the limit.
  void OnTroopSliderDrag(int nDx, int nTrackWidth);
  // The supplies knob: clamped to 0..the supplies available.
  void OnSupplySliderDrag(int nDx, int nTrackWidth);
  // The mouse's last move applied to the knob being dragged.
  void OnSliderDrag(int32_t nKnobID);
  // A press on a track sets the value under the point (the knob follows).
  void OnSliderTrackPress(int32_t nTrackID, const CPoint2i& pt);
  // The refusal message of the army panel.
  void ShowArmyPanelMessage(const char* pszKey);
  // ---- The army management panel (DDModeWrldArmyPanel.cpp) ----
  // The panel, its page tabs, list background, arrows and buttons; made once, down at the bottom.
  void CreateArmyPanel();
  // Starts raising the panel for the selected castle (a city panel that is up goes down first).
  void OpenArmyPanel();
  // Lowers the panel back to the castle information.
  void CloseArmyPanelToCastleInfo();
  // One raise or lower step of the panel; every frame.
  void SlideArmyPanel();
  // The castle's persons as rows, highest job rank first; persons who may not join a new army
  // are half transparent.
  void BuildCastlePersonsList(CCastle* pCastle);
  // The rows and choices go; the panel is empty.
  void ClearArmyPanel();
  // The persons chosen show their rows selected, the others not.
  void MarkChosenGeneralRows();
  // The chosen generals' rows on the strip, page m_nArmyListPage, with its page buttons (shown
  // with bShow while the panel is up); the rows of persons no longer chosen hide. The edited
  // general's row shows selected and the marshal's carries the marker.
  void RebuildArmyGeneralRows(bool bShow);
  // That general row shows selected and the others not; the box shows its general.
  void SelectGeneralRow(int32_t nRowID);
  // A press on a general row: a selected one's general leaves the army, another becomes the
  // general edited. False for another sprite.
  bool OnGeneralRowPress(int32_t nRowID);
  // The page of general rows moves by the step, never below the first.
  void TurnArmyListPage(int nStep);
  // Create-army mode: marshal, OK and cancel appear; persons chosen before become generals.
  void EnterCreateArmyMode();
  // Marshal, OK and cancel shown (only while the panel is up) or hidden; hiding ends the mode.
  void ShowArmyFormingButtons(bool bShow);
  // A press on the panel's mode button or a person's row (OK, cancel and marshal act on release).
  bool OnArmyPanelPress(CDDSprite* pSprite);
  // OK: the chosen generals under the marshal become a new army of the castle with the supplies
  // chosen; null (with the reason shown) without a marshal or with 4 armies in the castle.
  CWorldArmy* ConfirmArmyPanel();
  // Cancel: the chosen generals give their soldiers back and nobody stays chosen.
  void CancelArmyPanel();
  // Marshal: the general chosen last becomes marshal unless the ruler or governor is among them.
  void OnMarshalButton();
  // The army table's column headings (hidden until their page shows), with captions and tips,
  // and the tabs' captions; made once with the panel.
  void BuildArmyManagementHeaders();
  // The row's page-1 columns (job, age, skills, loyalty, home city, ruler's family, sex) at the
  // row's y under their headings, hidden until the page shows them.
  void FillPersonRowPage1(const CCastle* pCastle, CPerson* pPerson, int32_t y);
  // ---- Delay terrain (DDModeWrldDelayTerrain.cpp) ----
  static bool IsDelayTerrain(const CTerritory* pTerritory);
  // No castle and no gate, village or delay terrain lies within 45 of the point.
  bool CanBuildDelayTerrainAt(const CPoint2i& pt) const;
  // The stone button: the refusal near castles and terrains, else the question.
  void AskToBuildDelayTerrain();
  // Yes: the terrain at the army's place, its map symbol, and its nation marked; null where none
  // may stand.
  CTerritory* BuildDelayTerrain(CWorldArmy* pArmy);
  void CreateDelayTerrainSprite(const CTerritory* pTerrain);
  // ---- Editing an existing army of the castle (DDModeWrldArmyEdit.cpp) ----
  // The army id of an army entry sprite; -1 for another sprite.
  static int32_t ArmyIDOfEntry(int32_t nSpriteID);
  // The castle's armies as entries on the panel, made when missing, shown or hidden.
  void ShowCastleArmyEntries(const CCastle* pCastle, bool bShow);
  void DeleteArmyEntries();
  // The controls of an army being edited (marshal, OK, cancel, supplies) show or hide; hiding
  // ends the editing.
  void ShowJoinArmyControls(bool bShow);
  // A press on an army entry: pressed, its army is loaded for editing; released, the editing ends.
  void SelectArmyToJoin(CDDSprite* pEntry);
  // The army's members become the chosen generals under its commander as marshal.
  void LoadArmyForEditing(CWorldArmy* pArmy);
  // The army menu's edit button: the panel rises on the army m_nEditedArmyID at its base castle.
  void OpenArmyForEditing();
  // Chosen generals who are in no army give their soldiers back to the garrison.
  void ReturnUnusedGeneralsTroops();
  // OK while editing: the newly chosen join the army (beside the castle at once, else on a
  // journey), those no longer chosen go home, the supplies are set again; an army left empty
  // is disbanded (null then).
  CWorldArmy* ConfirmArmyEdit();
  bool m_bClearArmyPanelOnClose = false;

  static constexpr int kMaxArmyGenerals = 24;
  bool m_bShowInfluence = false;
  bool m_bShowTreaties = false;
  bool m_bMoveMode = false;
  bool m_bArmyInfoPanelUp = false;
  bool m_bCreateArmyMode = false;
  int32_t m_nClickedArmyID = -1;
  int32_t m_nHoverSpriteID = -1;
  int32_t m_nDraggedKnobID = -1;
  int32_t m_nPressedButtonID = -1;    // the button armed by the last press
  CDDSprite* m_pSelectedBlockSprite = nullptr;
  CIntList m_listArmyGeneralIDs;      // the generals chosen, in the order chosen
  int32_t m_nMarshalID = -1;
  bool m_bMarshalAssigned = false;
  CPerson* m_pEditedGeneral = nullptr;
  int32_t m_nEditedTroopType = 0;
  int32_t m_nEditedTroopCount = 1;
  int32_t m_nArmySupplies = 0;
  int32_t m_nEditedArmySupplies = 0;  // the supplies of the army being edited
  bool m_bJoinArmyMode = false;       // the panel edits the existing army m_nEditedArmyID
  CIntList m_listArmyEntryIDs;        // the army entry sprites made on the panel
  int32_t m_nArmyListPage = 0;        // the page of general rows shown, from 0
  // End of the mouse on the map
  // Army information panel and menu
  // ---- The panel at the bottom, its order and view buttons (DDModeWrldArmyMenu.cpp) ----
  // The panel with its value fields and the menu on it; made once, hidden below the screen.
  void CreateArmyInfoPanel();
  void CreateArmyMenu();
  // The panel rises while an army is chosen and no other panel is up, and goes down otherwise.
  void SlideArmyInfoPanel();
  // The army becomes the chosen one: its panel, name plate, portraits and buttons; the player's
  // own army enters move mode. Nothing for an id the campaign does not hold.
  void SelectArmy(int32_t nArmyID);
  // Only the commander's name plate shows (made when missing); null without a commander.
  CDDSprite* ShowArmyNamePlate(CWorldArmy* pArmy);
  // The strip of the army's generals (then, half-transparent, those of its base castle who
  // belong to it without marching); null hides every portrait.
  void ShowArmyGeneralPortraits(CWorldArmy* pArmy, bool bShow);
  // The twelve slots from m_nFirstPortraitSlot show (with bShow), the others are hidden.
  void ShowPortraitStripPage(bool bShow);
  // The army may be disbanded where it stands: the player's, within one cell of the nearest
  // castle of its nation.
  bool CanDisbandArmyHere(const CWorldArmy* pArmy) const;
  // Movement radius, attack radius and path of the army, as asked; the radii are hidden first.
  void RefreshArmyViews(CWorldArmy* pArmy, bool bPath, bool bMoveRadius, bool bAttackRadius);
  // Stop or fortify: an army that has moved this turn may not fortify (the player is told);
  // either change uses up the turn's movement. True when the state changed.
  bool ToggleArmyFortified();
  // A press on a button of the army menu; false when the sprite is none of them.
  bool OnArmyMenuPress(CDDSprite* pSprite);
  // The release over an armed button of the army panels: the list arrows, the portrait pages,
  // return home and the disband question. False for another id.
  bool OnArmyMenuRelease(int32_t nArmed);
  // The cycle buttons of a stack: the selected army's cell turns by one (bNext: its front army
  // goes to the back; else its last comes to the front) and the army then in front is chosen.
  void CycleArmiesOfCell(bool bNext);
  // The army turns back along the way it came; a fortified army leaves its works.
  void ReturnArmyHome(CWorldArmy* pArmy);
  // The army leaves the map into its castle (the nearest one with bNearestCastle); another
  // army on its cell takes the panel.
  void DisbandArmyAndRefresh(CWorldArmy* pArmy, bool bNearestCastle);
  struct SPortraitSlot {
    CDDSprite* pSprite = nullptr;
    CPerson* pPerson = nullptr;
    int nPage = 0;
    int32_t x = -1000, y = -1000;
  };
  SPortraitSlot m_aPortraitSlots[kMaxArmyGenerals];
  int m_nFirstPortraitSlot = 0;
  CDDSprite* m_apArmyOrderButtons[5] = {};
  CDDSprite* m_apArmyViewButtons[5] = {};
  int32_t m_nEditedArmyID = -1;
  uint32_t m_nSelectTime = 0;
  static constexpr int32_t WRLD_SPRITE_ARMY_INFO_PANEL = 93821;
  // End of the army information panel and menu
  // Persons list of the army panel
  // ---- Its rows, pages and the person dialog (DDModeWrldPersonsList.cpp) ----
  // m_castlePersons is the list in display order, m_nPersonListScroll its first visible row and
  // m_nPersonListPage its page (1..5).
  // A person who may lead troops: a troop type, not job 2, adult (Irda: not job 128 nor ruler).
  static bool IsEligibleGeneral(const CPerson& person);
  static int CountEligibleGenerals(const CCastle* pCastle);
  // The first row becomes the wanted one within 0..eligible count - 12; the twelve rows from it
  // are laid out under the list background.
  void SetPersonListScroll(int nWanted);
  // The tab, the headers, the columns and the rows of page m_nPersonListPage.
  void LayoutPersonListPage();
  // A press on a tab (acts now) or a column header (armed for the release); false for others.
  bool OnPersonListPress(CDDSprite* pSprite);
  // The persons the information dialog of the person lets the player browse: the panel's list
  // while a panel is open, else his army's persons, else his castle's (a child or a traveller
  // alone).
  void CollectPersonBrowseList(CPerson* pPerson, CPersonList& browse);
  // The person's information dialog becomes the screen's dialog.
  void OpenPersonInfoDialog(CPerson* pPerson);
  int m_nEligibleGeneralCount = 0;
  // Releasing a pressed column heading under the point sorts the list by its column and flips
  // the column's direction; other points and an empty list change nothing.
  void SortPersonListByHeader(const CPoint2i& pt);
  // Sorts m_castlePersons by a heading's sort key in the key's current direction and lays the page
  // out again.
  void SortPersonList(int nKey);
  // The page of columns after or before the shown one, wrapping at the variant's last page.
  void NextPersonListPage();
  void PreviousPersonListPage();
  static int GetLastPersonListPage();
  // The list moves by nRows rows (negative: up) and is laid out again, its arrow shown pressed.
  void ScrollPersonListBy(int nRows);
  static constexpr int kPersonSortKeys = 54;
  int m_nPersonListSortKey = 2;
  // One direction per sort key; a key shared by several pages has one direction for all of them.
  bool m_abSortFlags[kPersonSortKeys] = {};
  // End of the persons list of the army panel
  // Marriage offers of computer nations
  // ---- (DDModeWrldMarriageOffer.cpp) ----
  // The offering nation's marriage pair towards the player's nation (its woman, his man) is put
  // to the player: the question is shown (or waits) and the marriage alert is raised. Null when
  // no couple is found, or while the computer plays every nation.
  CDDDialog* ShowMarriageOffer(CNation& offering, CNation& player);
  // End of the marriage offers
  // The campaign event queue
  // ---- (DDModeWrldEventQueue.cpp) ----
  // The next queued event becomes m_pCurrentEvent: entries whose subject is gone, or that
  // concern another nation, are passed over; its trigger actions run and its texts are built
  // (m_strEventMessage, m_listEventOptionTexts). With an empty queue nothing is current.
  void TriggerNextEvent();
  // One action of the current event on its subject (0..10; others do nothing). The amount is
  // the entry's first number, the castle its first castle, and a person the action makes is
  // kept as its second person.
  void ExecuteEventAction(int nAction);
  CEventQueue m_eventQueue;
  CEventDefinition* m_pCurrentEventDefinition = nullptr;  // owned by the campaign's event record
  std::u16string m_strEventMessage;
  std::vector<std::u16string> m_listEventOptionTexts;
  // End of the campaign event queue

 private:
  // A map territory at the point's cell, owned by the castle nearest by move cost.
  void CreateMapTerritory(const CPoint2i& pt);
  // The territory's path from the castle (none when it cannot be found).
  void FindTerritoryPath(CTerritory& territory, const CCastle& castle);
  void DeletePendingDialogs();
  // The campaign (or null) becomes the screen's; its interface is this screen.
  void AdoptCampaign(CCampaignData* pCampaign);

  // Notices about nations and their questions to the player (DDModeWrldNationNotices.cpp); none
  // while the computer plays every nation.
  // The nation's declarations of war on the player wait in the queue, one notice each, under
  // the war alert on the nation's capital.
  void QueueWarDeclarations(const CNation& nation, const std::vector<CTreaty>& declarations);
  // The result of the nation's covert mission against the player, shown now or next.
  void ShowMissionResult(const CNation& nation);
  // The nation asks to join the player: the question waits in the queue, its request id the
  // text index of its message and its first owner value the nation's id.
  void QueueNationJoinQuestion(const SCampaignQuestion& q, CNation& nation);

 public:
  // The treaty a computer nation offers the player (foreign-policy code 1 military, 2 political,
  // 3 trade, 4 peace) waits in the queue as a treaty question brought by its prime minister;
  // its request id is the text index of the offer, its owner values the offering nation, the
  // player's nation and the envoy (-1 for none). Null for another code, or while the computer
  // plays every nation.
  CDDDialog* ShowTreatyOffer(int nKind, CNation& offering, CNation& player);
  // The treaties the nation broke with the player (their kinds, never empty): one notice listing
  // them waits in the queue, with the broken-treaty alert on its capital. Returns the notice, or
  // null while the computer plays every nation.
  CDDDialog* QueueBrokenTreaties(CNation& nation, const CIntList& kinds);
};
