// The 3D battle mode (mode 4): the screen on which one battle is fought in real time. It builds
// the battle from the set-up record handed over by the previous mode through the battle's shared
// set-up, runs it one simulation frame at a time through the battle's shared frame function,
// hands the player's dispatched orders to the armies on their frames, decides when the battle is
// over, and shows the loading screen, the end-of-battle dialogs and the battle's sounds.
//
// The class spans several sources by concern: DDModeBattle3D.cpp (construction, release,
// initialisation), DDModeBattle3DFrame.cpp (frame step and frame processing),
// DDModeBattle3DOrders.cpp (dispatched orders), DDModeBattle3DEnd.cpp (end of battle),
// DDModeBattle3DDialogs.cpp (dialog closing and the dialog queue), DDModeBattle3DSound.cpp
// (battle sounds and music), DDModeBattle3DScene.cpp (the scene's background and interface),
// DDModeBattle3DImageSets.cpp (image sets, billboard atlases and team colours),
// DDModeBattle3DSprites.cpp (the battle's sprites and billboards and their per-frame update),
// DDModeBattle3DMarkers.cpp (destination and wind markers), DDModeBattle3DPortraits.cpp (the
// icons on the general portraits), DDModeBattle3DSpecialIcons.cpp (the division's text menu and
// the special orders' pictures); and in input/: DDModeBattle3DAbilities.cpp (the ability menu and
// its ring), DDModeBattle3DInput.cpp (the window messages,
// the cursor and the left button), DDModeBattle3DView.cpp (camera and view),
// DDModeBattle3DSelection.cpp (order menus, the selection and the panels' visibility),
// DDModeBattle3DPlayerOrders.cpp (the player's orders queued) and DDModeBattle3DPanels.cpp (the
// army and division order panels).
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleOrderSource.h"
#include "battle/BattleOutcome.h"
#include "battle/BattleProcessFrame.h"
#include "battle/BattleSetup.h"
#include "battle/ReplayBttlData.h"
#include "battle/net/BattleSyncCheck.h"
#include "multiplayer/session/BattleNetQueue.h"
#include "battle/input/ArmyOrderMenu.h"
#include "battle/input/DivOrderMenu.h"
#include "battle/input/FriendArmyOrderMenu.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlefield/TerrainRectDB.h"
#include "command/FormationSet.h"
#include "command/OrderInfoList.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/io/ColorConversionDB.h"
#include "multiplayer/MultiBttlFrameData.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "shell/DDMode.h"
#include "units/PopupMsgDataSet.h"

class C3DScrollScene;
class CArmy;
class CBattalion;
class CBattlefield;
class CBillboard;
class CBillboardAtlasInfo;
class CMaterial;
class CMesh;
class CMeshInst;
class CMyImage;
class CMultiPlayerInfo;
class COrderInfo;
class CBattleMessage;
class CPerson;
class CTerrain;
class CTerrainObjRecord;
class CWaterWave;
class CProjectile;
class CUnit;
class CWeatherObj;
class CDDCmdBtn;
class CDDDialog;
class CDlgBttlArmyPopupMsg;
class CDDImageSet;
class CDDSprite;
class CDivision;
class COrder;
class CPeerOrderSource;

// Mode ids the battle signals.
constexpr int BATTLE_NEXT_MODE_AFTER_BATTLE = 7;
constexpr int BATTLE_NEXT_MODE_DEPLOYMENT = 5;
constexpr int BATTLE_NEXT_MODE_MAIN_MENU = 13;
// Dialog ids of the end-of-battle dialogs and the confirmations the battle answers.
constexpr int32_t BATTLE_DLG_END = 39;
constexpr int32_t BATTLE_DLG_END_VICTORY_B = 73;
constexpr int32_t BATTLE_DLG_END_DEFEAT_B = 74;
constexpr int32_t BATTLE_DLG_DIV_RETREAT = 78;
constexpr int32_t BATTLE_DLG_ARMY_RETREAT = 79;
constexpr int32_t BATTLE_DLG_TALK_BUBBLE = 38;
// Dialog types the closing tells apart.
constexpr int32_t BATTLE_DLG_TYPE_CONFIRM = 2;
// A formation list holds at most this many items (sprite ids stop short of its page buttons).
constexpr int BATTLE_FORMATION_LIST_MAX_ITEMS = 200;
// What a pop-up id shows.
constexpr int POPUP_KIND_INVALID = -1;
constexpr int POPUP_KIND_NONE = 0;
constexpr int POPUP_KIND_TEXT = 1;
constexpr int POPUP_KIND_PERSON = 2;
constexpr int32_t BATTLE_DLG_TYPE_PICTURE = 3;
constexpr int32_t BATTLE_DLG_TYPE_OPTIONS = 13;
constexpr int32_t BATTLE_DLG_TYPE_LOADING = 24;
// Battle type of a network battle in the set-up record.
constexpr int32_t BATTLE_TYPE_MULTIPLAYER = 2;
// The battle's pages of the help viewer, and the options' flag that the first battle showed them.
constexpr int32_t BATTLE_HELP_CONTEXT = 4;
constexpr int32_t BATTLE_HELP_SHOWN_INDEX = 5;
// Size of each effect billboard id pool, and of the projectile pool.
constexpr int BATTLE_EFFECT_POOL = 10000;
constexpr int BATTLE_PROJECTILE_POOL = BATTLEFIELD_PROJECTILE_POOL;
// First ids of the effect billboard pools.
constexpr int32_t BATTLE_DUST_IDS = 110597;
constexpr int32_t BATTLE_SPLASH_IDS = 120598;
constexpr int32_t BATTLE_GUN_SMOKE_IDS = 130598;
constexpr int32_t BATTLE_SMOKE_IDS = 140599;
constexpr int32_t BATTLE_PROJECTILE_IDS = BATTLEFIELD_PROJECTILE_IDS;
constexpr int32_t BATTLE_FIRE_IDS = 153110;
constexpr int32_t BATTLE_WAVE1_IDS = 163111;
constexpr int32_t BATTLE_WAVE2_IDS = 173112;
constexpr int32_t BATTLE_WAVE3_IDS = 183113;
// Sprite id of the End button.
constexpr int32_t BATTLE_SPRITE_END_BUTTON = 4;
// Image sets of the general portraits (plus the portrait index).
constexpr int32_t BATTLE_PORTRAIT_SETS = 318;
// A reserve division's arrival frame when it never comes.
constexpr int32_t BATTLE_NEVER_ARRIVES = -2;
// The digest is written into a named debug dump every this many frames.
constexpr int BATTLE_DUMP_EVERY = 100;

// Where the end-of-battle dialog puts its options (set by the battle mode's layout in Brask, Pemra
// and Ozul).
extern CPoint2i g_ptEndBattleDlgOptions;

class CDDModeBattle3D : public CDDMode, private CBattleSetupHooks, private CBattleFrameHooks {
 public:
  // Takes the set-up record of the hand-over payload (a CBattleInfo; the payload is deleted).
  explicit CDDModeBattle3D(CDDInterModeDataObj* pData);
  ~CDDModeBattle3D() override;

  // ---- virtual operations ----
  HRESULT Init() override;
  HRESULT SpecificAction() override;
  void DrawScene() override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  void HandleEscMenuClosing(CDDDialog* pMenu) override;
  void Release() override;

  // ---- initialisation (DDModeBattle3D.cpp) ----
  bool InitBattlefield();
  bool InitTime();
  // Queues the loading screen; with no dialog open it becomes the current dialog at once.
  void ShowLoadingNotice();
  // Seed of the random streams for a battle that is neither a replay nor a network battle:
  // the calendar time, unless a test fixed one (below 0: none).
  static void SetSeedForTests(int64_t nSeed);

  // ---- frame (DDModeBattle3DFrame.cpp) ----
  void ProcessFrame();
  void UpdateTimerVars();
  bool IsDivisionGeneralUnderAttack(const CDivision* pDivision) const;
  bool IsDivisionGeneralLost(const CDivision* pDivision) const;

  // ---- dispatched orders (DDModeBattle3DOrders.cpp) ----
  // The battle's order source, chosen once as the battle starts: a replay's, the peers' in a
  // network battle, else the local player's; the replay being recorded gets a copy of each order.
  void ChooseOrderSource();
  CBattleOrderSource* GetOrderSource() override { return m_pOrderSource.get(); }
  // The orders due on the frame counter carried out, as the frame's order step does.
  void ProcessDispatchedOrders();
  // The caller keeps the order.
  void ExecuteArmyOrder(CArmy* pArmy, COrder* pOrder);
  // The formation-ability button follows the local army's ability.
  void OnArmyOrderCarriedOut(CArmy* pArmy, CBattleOrders::EAbility ability) override;

  // ---- end of battle (DDModeBattle3DEnd.cpp) ----
  void CheckEndOfBattle() override;
  bool AreAllEnemiesOffField() const;
  bool AreAllNonEnemiesOffField() const;
  bool AreAllEnemiesBeaten() const;
  bool HasArmyWithEndConditionMet() const;
  void FindStrongestArmyOnField();
  void AddPopupMsg(int nPopupId, int nFrame, void* pData, int nValue) override;
  // Opens the dialog at once when none is open, else queues it behind the others.
  void QueueDialog(CDDDialog* pDialog);
  bool SendMissionStartEvent();
  bool CheckMissionEndEvent();
  bool CheckEndConditionEvent(int nKind, int* pnCount);
  // The count-down of a local army whose end condition is a delay or a pursuit limit: the
  // sprite with its caption (made with the sprites), and every pass its caption shows the
  // frames left under the limit's label.
  void InitEndConditionTimer();
  void UpdateEndConditionTimer();
  // A local army that must reach a checkpoint sees it marked on the field (a billboard that
  // blinks through its ten frames, above the ground) and on the mini-map; an unset target hides
  // the field's marker.
  void UpdateEndConditionMarker();
  CBillboard* CreateEndConditionMarker();
  // The frame step's end pass while m_bEndBattle is set.
  void RunEndOfBattle();
  // Writes the decided outcome into the log.
  void LogOutcome() const;
  // Writes the local player's formation set (data file 3727) through a temporary file.
  bool WriteLocalFormationSet();
  // Adds the local army's formations, with this battle's win or loss, to the player's formation
  // database and writes it back. False when the database cannot be read (it is then kept as it
  // is) or written.
  bool UpdateFormationSetAfterBattle();

  // ---- dialogs (DDModeBattle3DDialogs.cpp) ----
  void UpdateDialogQueue();
  void OnEndButtonReleased();
  void OnPopupClosed(CDDDialog* pDialog);
  // Ends the battle for every player: the end flags, then the armies withdraw.
  void EndBattleForAll();

  // ---- talk-bubble pop-ups (DDModeBattle3DPopups.cpp) ----
  // Shows the first due message when no dialog is open; true when it showed one.
  bool ShowNextPopup();
  void DisplayPopup(const CPopupMsgDataSet& msg);
  void ShowPersonPopup(const CPopupMsgDataSet& msg);
  // What the pop-up id shows (POPUP_KIND_*): its text id and emotion for a text.
  static int GetPopupText(int32_t nPopupId, int32_t& nText, const char*& pszEmotion);
  static uint32_t GetPopupDisplayTime(int32_t nPopupId);
  // The emotion of a person pop-up's text, null for a text it does not show.
  static const char* GetPersonPopupEmotion(int32_t nText);
  // The text a person pop-up shows without a live speaker, -1 for none.
  static int32_t GetPersonPopupTextWithoutSpeaker(int32_t nText);
  // The division (of any army) whose general the person is, else null.
  CDivision* FindDivisionOfGeneral(const CPerson* pGeneral) const;
  // The speaker's bubble: his division's army tells the side; not found, the default portrait
  // on the right, or with bMiniWhenAbsent the plain pop-up with his small portrait.
  CDlgBttlArmyPopupMsg* NewSpeakerBubble(CPerson* pSpeaker, bool bMiniWhenAbsent);
  CDlgBttlArmyPopupMsg* NewTalkBubble(const char* pszPortrait, bool bLeft);
  CDlgBttlArmyPopupMsg* NewIrdaBubble(CPerson* pSpeaker, int32_t nText, const char* pszEmotion);
  // The bubble's text, the fields its closing reads and its display time, then the queue.
  void QueueTalkBubble(CDlgBttlArmyPopupMsg* pDialog, int32_t nText, int32_t nValue,
                       int32_t nPopupId, uint32_t dwDisplayTime);

  // ---- sound (DDModeBattle3DSound.cpp) ----
  bool InitSound(int32_t nWindFileId, int32_t nRainFileId, int32_t nSnowFileId);
  void InitSoundSourceCells();
  void StartBattleMusic();
  // The battle mood of the local army for the music.
  int GetMusicMood() const;
  // A division of the local player's army that takes an order plays the order's sound.
  void OnDivisionOrderTaken(const CDivision& division, int32_t nOrderType) override;

  // ---- scene (DDModeBattle3DScene.cpp) ----
  // The background, sky and borders of the battlefield, then the fixed interface; false when the
  // mini-map cannot be made (the steps after it do not run).
  bool InitScene();
  static void GetMiniMapFileName(const char* pszBattlefieldName, std::string& strPath);
  // The 21 colour and lighting values; texture, filters and flag of the target stay.
  static void CopyMaterialColours(CMaterial& target, const CMaterial& source);
  C3DScrollScene* GetScene3D() const;
  // The panel origin: (896, 644) in Irda, else (screen width - 379, 6).
  static CPoint2i GetPanelOrigin();
  // The size the interface is laid out for: the renderer's (the window the battle draws in), or
  // the screen mode's without a renderer.
  static CSize2i GetLayoutSize();
  // The interface's points that follow the screen's size: the field view, the pop-ups, the end
  // dialog, the top-right anchor and the scroll edges.
  void LayOut(const CSize2i& size);

  // ---- image sets and billboard atlases (DDModeBattle3DImageSets.cpp) ----
  bool InitImageSets();
  // The image set of a data-file id unless the scene has it; a file id without a descriptor
  // makes nothing (logged).
  CDDImageSet* LoadImageSet(int32_t nFileId);
  struct CImageSetInfo {
    int32_t nImageSetID = -1;
    int32_t nRows = 1;
    int32_t nCols = 1;
    int32_t nShrinkFileID = -1;
    bool bColorKey = true;
    int32_t nAlphaFileID = -1;
    int32_t nTeamColour = -1;
  };
  static CImageSetInfo GetImageSetInfo(int32_t nFileId);
  void LoadTerrainObjectIcons(const CTerrain& object);
  static void GetBillboardAtlasInfo(int32_t nFileId, CBillboardAtlasInfo& info);
  // The atlas of the data-file id unless the scene has it, team-coloured where the table says.
  void LoadBillboard(int32_t nFileId);
  // Recolours the image by the colour table's "Purple to <colour>" entry; false when the table
  // has no such entry (the image keeps its purple).
  bool ApplyTeamColour(CMyImage& image, int nColour) const;

  // ---- sprites and billboards (DDModeBattle3DSprites.cpp) ----
  bool InitSprites();
  int32_t GetUnitBillboardAtlasID(const CUnit& unit) const;
  // Unit number + 20 x battalion + 80 x division + 2000 x army: 0..7999, -1 outside.
  static int32_t GetUnitIndex(const CUnit& unit);
  static int32_t GetUnitHealthBarID(const CUnit& unit) { return GetUnitIndex(unit) + 80044; }
  // The data-file id of the unit's picture (-1: none for its civilisation and type).
  int32_t GetUnitBillboardID(const CUnit& unit) const;
  // The table behind GetUnitBillboardID: civilisation, unit type, nation colour (-1 counts as
  // 0), the army's nation, and whether a civilisation-6 unit is on the player's own side.
  static int32_t GetUnitBillboardIDFor(int nCivilization, int nUnitType, int nColour,
                                       int nArmyNation, bool bOwnSide);
  // The picture of a unit in a special state (climbing, falling, on the walls, on a ladder)
  // in place of its own picture's data-file id: the local army's units their own two (9344 for
  // battalion leaders and division generals, 9345 for the rest), other armies' units the same
  // colour of the special set; any other picture stays.
  static int32_t GetSpecialStatePictureID(int32_t nOwnFileId, bool bLocalArmy, bool bLeader);
  // Shows the unit's special-state picture while it is in such a state, its own otherwise.
  void UpdateSpecialStatePicture(const CUnit& unit, CBillboard& billboard);
  void InitMiniMapReinforcementMarkers();
  // False when the division's facing gives none of the four directions' images.
  bool GetReinforcementMarkerInfo(const CDivision& division, int32_t& nImageSetID,
                                  int32_t& nSpriteID, CPoint2i& ptScreen) const;
  void InitUnitEmotionBillboards();
  bool InitKiBar();
  CDDImageSet* NewClanKiBarImageSet(int nNationID);
  // Every unit of the battlefield's unit list.
  void UpdateUnitBillboards();
  void UpdateUnitBillboard(CUnit& unit);
  // Units drawn as meshes (game-flags bit 0x10000): the instance of a unit on the mesh file
  // under the variant's terrain folder (shared by file name unless bForce), standing at the
  // field point raised by fHeightOffset and turned by nHeading degrees; null when the mesh does
  // not load.
  CMeshInst* CreateUnitMeshInst(int32_t nID, CPoint2i ptPosition, const char* pszMesh, int nFrames,
                                float fHeightOffset, const char* pszTexture, int nHeading, bool bForce);
  // The scene's mesh instance of the unit (null when it has none).
  CMeshInst* GetUnitMeshInst(const CUnit& unit) const;
  // Turns the unit's instance when its facing left its 16-direction sector, and places it.
  void UpdateUnitMeshInst(CUnit& unit, CMeshInst& inst);
  bool ShowUnitEmotion(const CUnit* pUnit, int nKind);
  bool HideUnitEmotion(const CUnit* pUnit);
  // The player's nation as the battle knows it: the campaign's, else the local army's.
  int GetPlayerNationID() const;

  // ---- order feedback markers (DDModeBattle3DMarkers.cpp) ----
  bool LoadDestMarkerTop();
  bool LoadDestMarkerBottom();
  bool LoadWindMarkerTop();
  bool LoadWindMarkerBottom();
  void ShowDestinationMarkers(bool bShow);
  CTerrain* PlaceMarkersAtPointer(int32_t nMarkerID);
  void ShowWindMarker(bool bShow);
  void MoveWindMarkerToPointer();

  // ---- portrait icons (DDModeBattle3DPortraits.cpp) ----
  void RefreshIconsOnPanelPortrait(CDDSprite* pPortrait, int nSlot, CPerson* pGeneral, bool bBig,
                                   int nArmyID, bool bFlash);
  // The special-skill charge's column of a c-column indicator for the recharge counter and its
  // full value (c - 2 when ready).
  static int GetSkillChargeColumn(int nCounter, int nFull, int nColumns);
  // Once per processed frame: the hurt and dead marks move, and every division's portrait icons
  // follow its general and its order.
  void UpdatePortraitIcons();
  // Irda: every animated material moves on to its next of ten frames.
  void AdvanceMaterialAnimations();
  // The Brask general's small flag file: his own, else his nation colour's; a general without a
  // nation (a battle without a campaign) takes his army's colour (-1: none). Empty when neither.
  static std::string FindSmallFlagFile(const CPerson& general, int32_t nArmyColour);
  // Per icon sprite id, the one value the icon keeps between calls: the charge's flash counter,
  // the hurt mark's column direction.
  std::map<int32_t, int32_t> m_mapPortraitIconValues;
  // Per panel slot: the recharge counter's full value, the counter when its recharge began.
  int32_t m_anSkillChargeFull[25] = {};
  // Panel slots whose small flag was looked for (once per battle).
  uint32_t m_dwSmallFlagsTried = 0;

  // ---- weather looks (effects/DDModeBattle3DWeather.cpp) ----
  // Once per simulated frame, after the shared frame: the weather's light and fog into the scene,
  // the pictures of finished effects back to their pools, then the dust and splashes (looks,
  // stream 1 only).
  void ProcessWeather();
  // The picture id of a finished effect back to its kind's pool.
  void ReturnEffectID(const CWeatherObj& obj);
  // Once per pass that processed frames: the ambient rain, snow or wind sound.
  void HandleWeatherSound();
  // Once per pass: the heavy-rain, heavy-snow and poor-visibility pop-ups.
  void CheckWeatherPopups();
  bool InitWindIndicator();
  bool InitWeatherIndicator();
  void UpdateWindIndicator();
  void UpdateWeatherIndicator();
  // The strength balance bar; false when it is switched off or the percentage is above 100.
  bool UpdateStrengthBar(int nPercent);
  // The per-pass looks of the battlefield after the frames of a pass: division
  // markers, terrain-object meshes, projectile and effect billboards, weather sound and indicators.
  void UpdateBattlefieldLooks();

  // ---- effect billboards (effects/DDModeBattle3DEffects.cpp) ----
  void CreateDust(const CPoint2i& pt, int32_t nAtlas, double dAlpha, double dFade, double dGrowth,
                  double dScale, double dEndAlpha);
  void CreateUnitSplash(const CPoint2i& pt, double dAlpha, double dFade, bool bDustRaising,
                        double dGrowth, double dScale);
  void CreateGunSmoke(const CPoint2i& pt, int32_t nAtlas, double dAlpha, double dFade,
                      double dGrowth, double dScale, double dEndAlpha, double dAltitude);
  void CreateDustAndUnitSplashes();
  // A wave lapping at every second point of each water object's wave path where no wave stands
  // within 100 yet, while the first wave pool has ids: a picture lying on the water and its wave
  // object (kind 3, which the battle's step leaves in place) in the battlefield's effects.
  void CreateMoatWaves();
  // One moat wave of the id (which must be free in the scene and of a wave pool) at the point of
  // a water object's wave path, at the height given, turned to the point's heading.
  void CreateWaterWave(const CWaterWave& item, double dHeight, int32_t nAtlas, int32_t nID,
                       double dScale);
  // Gun smoke at the muzzle of a unit whose bullet has just left, by the way its picture faces;
  // nothing for a unit without a picture.
  void MakeMuzzleSmoke(const CUnit& shooter);
  // A tower's bullet smokes where it left (a look).
  void MakeTowerSmoke(const CProjectile& shot);
  // The height above the top of the water under the point (the raised surface units wade
  // through); 0 without one.
  double GetHeightAboveRaisedObject(const CPoint2i& pt, double dHeight) const;
  void UpdateEffectBillboards();
  // Pictures for the projectiles in flight: a new one takes an id from the pool, a finished
  // one gives its id back.
  void UpdateProjectileBillboards();

  // ---- burning terrain looks (effects/DDModeBattle3DBurning.cpp) ----
  // A smoke effect with an id from the smoke pool (nothing when it is empty), rising at the
  // object's fire height with an object.
  void CreateSmoke(const CPoint2i& pt, int32_t nAtlas, double dAlpha, double dFade,
                   double dGrowth, double dScale, double dEndAlpha, const CTerrain* pObject);
  // The smoke of smouldering, burning and ruined objects (called with the fire switch on).
  void ShowBurningTerrain();
  // A picture for every fire the battle lit that has none yet.
  void ShowFires();
  // On half the passes (stream 1) a fire's flame leans: with the wind while it leans, back
  // toward upright while it leans back.
  void LeanFire(CBillboard& billboard, const CPoint2i& wind);

  // ---- camp-flag textures (effects/DDModeBattle3DCampFlags.cpp) ----
  // The camp flag of a mission (1 and any number outside 2..30: the yellow flag).
  static CMyString GetMissionCampFlagTexture(int nMission);
  // The camp flag of a clan by nation id: a fixed picture per clan (13 in Pemra, Brask and Ozul,
  // 8 in Ulvo; other ids the yellow flag); Pemra names other clans by their flag number and falls
  // back to the picture of the clan's colour in the set-up, then to yellow, when a picture is
  // missing; Irda has none (empty).
  CMyString GetClanCampFlagTexture(int nNationID);

  // ---- the roaming hazard's look (effects/DDModeBattle3DHazard.cpp) ----
  // Its mesh instance, when the scene holds one, where the battle's hazard stands.
  void ShowRoamingHazard();

  // ---- terrain-object meshes (effects/DDModeBattle3DTerrainMeshes.cpp) ----
  // The record's mesh instance (id record id + 55106; its mesh, id record id + 35107, is shared
  // by file unless bForce): placed at the record's position and height, textured and coloured
  // from the description, turned by the record's heading. Null when the mesh does not load.
  CMeshInst* CreateTerrainObjMeshInst(const CTerrainObjRecord& rec, bool bForce);
  // Every pass: each piece's instance where its object stands, on its frame, turned as the battle
  // turned the object.
  void AnimateTerrainMeshes();
  // Every pass: the pictures of the other terrain objects show their objects' frames.
  void UpdateTerrainBillboards();
  // Every pass, and when the mini-map is switched: each army flag's marker stands on the flag's
  // mini-map point, shown while the mini-map is and the flag stands.
  void UpdateFlagMiniMapMarkers();

  // A mesh instance the mode alone draws, from a record made for it (ids above the field's
  // records); null when the mesh does not load.
  CMeshInst* CreateDrawnMeshInst(const CPoint2i& ptField, uint32_t dwKind, const char* pszMesh,
                                 const std::string& texture, int nFrames, bool bForce);
  int32_t NextDrawnRecordID();
  // Ulvo and Irda: the waving meshes of the flags the battle set on the castle's big-flag and
  // small-flag points, in the texture of the holders' lord's nation colour and ruler.
  void InitCastlePointFlagMeshes();
  // The waving motto flag of every motto banner of the battle that has no mesh yet
  // (effects/DDModeBattle3DFlags.cpp).
  void InitMottoBannerMeshes();
  // The meshes of the ladders and oil pots the battle set up that have none yet: the ladder of
  // its style (the better ladder's own), the oil pot's.
  void InitSiegeObjectMeshes();

  // ---- division markers (effects/DDModeBattle3DDivisionMarkers.cpp) ----
  void UpdateDivisionMarkers(CDivision* pDivision);
  // Marker ground height at a field point.
  double GetMarkerGroundHeight(const CPoint2i& pt);

  // ---- input (input/DDModeBattle3DInput.cpp) ----
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  // The battle's own Esc steps, before the pause menu: true when one of them took the key.
  bool HandleModeEscape() override;
  void OnKeyUp(WPARAM wParam);
  void OnLeftButtonDown(WPARAM wParam);
  void OnLeftButtonUp(WPARAM wParam);
  void OnMouseWheel(WPARAM wParam);
  // Ids up to 20000: army x 2000 + division x 80 + battalion x 20 + unit.
  static void DecodeUnitBillboardId(int nId, int& nArmy, int& nDivision, int& nBattalion,
                                    int& nUnit);
  void UpdateCursorStyle();
  // The cursor style that the flag word chooses; -1 when no bit of the list is set.
  static int GetCursorStyleForFlags(uint32_t dwFlags);
  // The division number of a division-bar sprite (panel or one of its label rows), else -1.
  static int GetDivisionOfBarSprite(int32_t nId);
  // Toggles the raised mark (15 pixels up) of division i's panel sprite; true when now raised.
  bool ToggleDivisionPanelSprite(int nDivision);
  // The field point under the pointer in battle-field coordinates.
  CPoint2i GetPointerFieldPoint();
  // The heading a target gets: the one selected division's facing when it stands on the point,
  // else from it to the point; with another selection the local army's facing.
  COrientation GetTargetHeading(const CPoint2i& ptTarget) const;
  void OpenRetreatConfirmation(int32_t nDialogId);
  // The army order menu (the allied army's first) that waits for a target, else null.
  CFriendArmyOrderMenu* GetArmyMenuWaitingForTarget();
  // The facing of the menu's army.
  COrientation GetArmyMenuHeading(const CFriendArmyOrderMenu& menu) const;
  // The release after a heading drag: the heading from the target to the pointer, then the order.
  void CompleteArmyMenuDrag(CFriendArmyOrderMenu& menu);
  void SendArmyMenuOrder(CFriendArmyOrderMenu& menu);
  // The acknowledgement sound of an order (-1: none).
  static void PlayAckSound(int nSound);
  // The key state the view and the orders read (the platform's live state).
  static bool IsKeyHeld(int nVirtualKey);

  // ---- camera and view (input/DDModeBattle3DView.cpp) ----
  void ScrollViewStep();
  // The frame step's part of the cursor-flag word: the scroll edges and the pointer over a
  // sprite; the cursor style follows when the word changed.
  void UpdateCursorFlags();
  void ApplyScrollVector(int dx, int dy);
  void DragRotateView();
  // Turns the camera heading by the degrees.
  static void TurnView(C3DScrollScene& scene, float fDelta);
  void ExecuteViewButton();
  void HandleResetViewButton();
  void ResetViewToArmy();
  void StoreViewBookmark(int nSlot);
  void RecallViewBookmark(int nSlot);
  void CentreViewOnScreenPoint(CPoint2i ptScreen);
  bool IsViewPointNearArmy(CPoint2i pt, bool bIsScreenPoint);
  float GetDefaultZoomLevel() const;
  void AimDirectionMarker(int nMeshInstID, CPoint2i ptField);
  // The wheel's zoom step: notches x 0.15 x 15, truncated.
  static int GetWheelZoomStep(int nDelta);

  // ---- keyboard commands (input/DDModeBattle3DKeys.cpp) ----
  void OnKeyDown(WPARAM wParam);
  void OnChar(WPARAM wParam);
  // Bookmarks 0..3 look over the field from behind the army, its flanks and its front.
  void InitViewBookmarks();
  // The entry of the portrait row that a division key stands for (1..9, 0, minus, equals), else
  // -1.
  static int GetDivisionKeyEntry(int nVirtualKey);
  void SelectDivisionByKey(int nEntry);
  // The frame interval after PgUp (bFaster) or PgDn: 10 ms steps that stay within 20..150.
  static uint32_t StepFrameInterval(uint32_t dwInterval, bool bFaster);
  // Frames a pass runs after P (bMore) or p: 1..10.
  static int32_t StepFramesPerStep(int32_t nFrames, bool bMore);
  // An order letter: waits for its target, or is sent at once (regroup, retreat, stop).
  void StartOrderKey(int nFlag);
  // The order that waits for a target is given where the divisions (or the army) stand.
  void GiveOrderOnTheSpot();
  void ToggleInterface();
  void StartChatTyping();
  void ShowPausePicture();

  // ---- right button and pointer movement (input/DDModeBattle3DRightButton.cpp) ----
  void OnRightButtonDown(WPARAM wParam);
  // The charge at the pointer (Ctrl + right press, or a right double click).
  void OnRightDoubleClick(WPARAM wParam);
  void OnRightButtonUp(WPARAM wParam);
  void OnMouseMove();
  void OpenDivisionInfo(CUnit* pUnit);
  // The unit of a unit billboard's id, else null.
  CUnit* FindUnitOfBillboard(int32_t nBillboardId) const;
  CUnit* GetUnitUnderPointer();
  // The field point and heading of a pointer on the mini-map; false when it is not on it.
  bool GetMiniMapTarget(CPoint2i& ptTarget, COrientation& heading);

  // ---- formation list pop-ups (input/DDModeBattle3DFormationLists.cpp) ----
  // Both lists, hidden, beside the order panel at the origin (not during a replay's playback).
  void InitFormationLists(CPoint2i ptOrigin);
  void InitFormationList(CPoint2i ptOrigin, bool bArmy);
  CFormationSet& GetLocalFormationSet();
  // Slots of a list of the formations: up to 16 one page without page buttons; more, 15 items
  // and the page buttons' marker a page, and the marker in the last slot.
  static int GetFormationListSlotCount(int nFormations);
  static void BuildFormationListSlots(int nFormations, int32_t nFirstItem, int32_t nMarker,
                                      std::vector<int32_t>& slots);
  void DrawArmyFormationPreview(CDDImageSet& set, int32_t nFormationID);
  void DrawDivFormationPreview(CDDImageSet& set, int32_t nFormationID);
  // The list's frame and the items of its current page shown or hidden.
  void ShowFormationListPage(bool bArmy, bool bShow);
  bool IsFormationListShown(bool bArmy) const;
  // The page (wrapping round) of a list of more than one page; a one-page list just shows.
  void ShowFormationListPageNumber(bool bArmy, int nPage);
  void ShowArmyFormationListPage(int nPage) { ShowFormationListPageNumber(true, nPage); }
  void ShowDivisionFormationListPage(int nPage) { ShowFormationListPageNumber(false, nPage); }
  // The left release on a list: paging, or the picked formation's order.
  void ReleaseFormationList(bool bArmy);

  // ---- the division's text menu and its pictures (DDModeBattle3DSpecialIcons.cpp) ----
  // The variants that have it (all but Irda).
  static bool IsSpecialIconVariant();
  void InitSpecialIcons();
  void InitSpecialAbilityIconCaptions();
  void InitSpecialOrderIcons();
  void InitSpecialOrderIconCaptions();
  void LoadSpecialOrderAtlases();
  // The sub-menu frame pointing right or left, made when the scene lacks it.
  CDDImageSet* GetSubMenuImageSet(bool bPointsRight);

  // ---- special abilities (input/DDModeBattle3DAbilities.cpp) ----
  // The atlas of an ability's ring, its reach from the general's leadership (bShortReach: Brask
  // and Pemra) and a division's reach (0 without a general or his unit).
  static int32_t GetAbilityAtlas(int nFlag);
  static int GetAbilityRadius(int nLeadership, int nFlag, bool bShortReach);
  static int GetDivisionAbilityRadius(const CDivision& division, int nFlag);
  // Billboards the ring uses at the radius: 10 at 0, one more every 50, at most 36.
  static int GetAbilityRingCount(int nRadius);
  CDivision* FindFirstSelectedDivision(const CIntList* pSelection) const;
  void OpenAbilityMenu(bool bShow, CDDSprite* pButton, const CIntList* pSelection);
  // The first entry's screen position, or (-10000, -10000).
  CPoint2i GetAbilityMenuPosition(const CDDSprite* pButton, const CIntList* pSelection);
  void CollectAbilityMenuEntries(const CDivision& division, std::vector<CDDSprite*>& entries);
  void CollectSecondMenuEntries(std::vector<CDDSprite*>& entries);
  void SetAbilityMenuImageSet(bool bPointsRight);
  void HideAbilityMenuEntries();
  void HideSpecialOrderIcons(bool bSkip, CPoint2i ptUnused, const CIntList* pSelection);
  // The icons and entries back to their normal cell.
  void ResetSpecialIconStates();
  void ShowAbilityRadius(bool bShow, int nFlag, CPoint2i ptCentre, int nRadius);
  void HideAbilityRadius();
  void PlaceRingBillboard(CBillboard& billboard, const CPoint2i& pt, int nAbove);
  bool IsSpecialAbilitiesRadiusVisible() const;
  // Every frame while the ring shows: it grows toward its radius, turns and follows the general.
  void UpdateSpecialAbilitiesBillboards();
  // The pointer resting on a sprite (null: on none).
  void HoverSpecialIcons(CDDSprite* pSprite);
  // The sprites that open a sub-menu: the panel's abilities button, the icons of the abilities
  // and of the stances.
  static bool IsAbilitySubMenuOpener(int32_t nId);
  // The division order an icon of the row gives (-1: none).
  static int GetSpecialIconOrderFlag(int32_t nId);
  // The left press on a sprite (null: on none).
  void PressSpecialIcons(CDDSprite* pSprite);
  // The left release on an icon or entry; true when an ability was given (the selection ends).
  bool ReleaseSpecialIcon(CDDSprite& icon);

  // ---- order menus, selection and panels (input/DDModeBattle3DSelection.cpp) ----
  void CloseOrderMenuA();
  void CloseOrderMenuB();
  void CloseFriendArmyOrderMenu();
  static int GetDivOrderFlagOfButton(int32_t nSpriteId);
  // The sound that acknowledges a division order flag, -1 for none.
  static int GetDivOrderSound(int nFlag);
  void SelectDivision(int nDivision, bool bSelect, bool bExclusive);
  void DeselectAllDivisions();
  void ShowArmyOrderPanel();
  void HideArmyOrderPanel();
  void ShowDivOrderPanel();
  void HideDivOrderPanel();
  // The division panel with a selection, the army panel without (only while the interface
  // shows).
  void RefreshOrderPanels();
  void ShowPanelsForSelection();
  void RefreshStanceButtons();
  bool IsInterfaceShown() const;
  void ShowMiniMap(bool bShow);
  void ShowStrengthBar();
  void HideStrengthBar();
  void ShowPortraitFlags(bool bShow);
  void SetAllUnitsVisibility(bool bVisible);
  // A division that can no longer fight: it left the field or has no active units.
  static bool IsDivisionRouted(const CDivision& division);
  void ShowArmyFormationList() { ShowFormationListPage(true, true); }
  void HideArmyFormationList() { ShowFormationListPage(true, false); }
  void ShowDivisionFormationList() { ShowFormationListPage(false, true); }
  void HideDivisionFormationList() { ShowFormationListPage(false, false); }

  // ---- the player's orders (input/DDModeBattle3DPlayerOrders.cpp) ----
  void SendDivisionOrders(bool bKeepFormation);
  void SendArmyOrder();
  void SendFriendArmyOrder();
  void QueueArmyMenuOrder(int nArmyID, const CFriendArmyOrderMenu& menu, int32_t nAction);
  // Stance (2, 128 or 512) for every selected division, keeping its order.
  void SendStanceOrders(int32_t nStance);
  // An army order of the type for the army (target unset when none is given).
  void QueueArmyOrder(int nArmyID, int32_t nType, CPoint2i ptTarget);
  // Wraps the order (taken over) for the army and division and hands it to the order source,
  // which carries it out on its start frame.
  void QueueOrderRecord(int nArmyID, int nDivision, std::unique_ptr<COrder> pOrder);

  // ---- order panels (input/DDModeBattle3DPanels.cpp) ----
  bool InitArmyOrderPanel(CPoint2i ptOrigin);
  bool InitArmyOrderPanelIrda(CPoint2i ptOrigin);
  // The text-button design: Ulvo's layout with Ulvo's texts, Brask's own, and Ulvo's layout with
  // Brask's texts in Pemra and Ozul.
  bool InitArmyOrderPanelText(CPoint2i ptOrigin, bool bBrask);
  bool InitDivOrderPanel(CPoint2i ptOrigin);
  bool InitDivOrderPanelIrda(CPoint2i ptOrigin);
  bool InitDivOrderPanelText(CPoint2i ptOrigin, bool bBrask);
  // Brask: whether the local army's formation has a variant (one draw of stream 0 when it has).
  void UpdateFormationAbilityAvailable();
  // The army order buttons in the order the release handler tries them (null: none).
  CDDCmdBtn* GetArmyOrderButton(int nIndex) const;

  CArmy* GetLocalArmy() const;
  // Whose enemies the end of the battle counts: the local army, or in a battle that only the
  // computer fights the first army of the battle.
  CArmy* GetViewpointArmy() const;
  CArmy* FindArmy(int nArmyID) const;
  bool IsMultiplayerBattle() const { return m_BattleInfo.m_nBattleType == BATTLE_TYPE_MULTIPLAYER; }
  bool IsReplayPlayback() const { return m_BattleInfo.m_bPlayReplay; }
  // A chat line being typed is a text entry: its letters are no commands.
  bool DialogHasTextEntryFocus() const override {
    return (IsMultiplayerBattle() && m_bChatTyping) || CDDMode::DialogHasTextEntryFocus();
  }

  // ---- lifecycle, battle model and frame step ----
  std::list<CMaterial*> m_listAnimatedMaterials;  // not owned
  std::list<CMaterial*> m_listMaterialsB;         // not owned
  int32_t m_nFramesPerStep = 1;
  uint32_t m_dwLastFrameTick = 0;
  int32_t m_nLocalArmyID = -1;
  int32_t m_nFriendArmyID = -1;
  int32_t m_nOtherHumanArmyID = -1;
  bool m_bFriendArmyExists = false;
  // The local player's and the computer's formation sets are the battle set-up's
  // (m_Setup.m_LocalHumanPlayerFormationSet, m_Setup.m_ComputerFormationSet).
  CFormationSet m_aOpponentFormationSets[2];
  CFormationSet* m_pLocalFormationSetOverride = nullptr;
  CFormationSet* m_pComputerFormationSetOverride = nullptr;
  CFormationSet* m_apOpponentFormationSetOverride[2] = {nullptr, nullptr};
  // The battle: its battlefield (m_pBattlefield points into it), formation set and generals.
  CBattleSetup m_Setup;
  CBattlefield* m_pBattlefield = nullptr;
  CBattleInfo m_BattleInfo;
  // The order records waiting for their frame, and where they come from (see ChooseOrderSource;
  // m_pPeerOrderSource is the same source in a network battle, null otherwise).
  COrderInfoList m_listDispatchedOrders;
  std::unique_ptr<CBattleOrderSource> m_pOrderSource;
  CPeerOrderSource* m_pPeerOrderSource = nullptr;
  float m_fCurrentFrameRate = 0.0f;
  float m_fAverageFrameRate = 0.0f;
  float m_fMinFrameRate = 100.0f;
  int32_t m_nPortraitPanelArmy = -1;
  bool m_bShowFrameRate = false;
  CTerrainRectDB m_TerrainRectDB;
  uint32_t m_dwFriendArmyNoticeTick = 0;

  // Screen layout.
  CRect2i m_rcFieldView;
  CPoint2i m_ptPopupLeftA;
  CPoint2i m_ptPopupRightA;
  CPoint2i m_ptPopupLeftB;
  CPoint2i m_ptPopupRightB;
  CPoint2i m_ptPopupLeftC;
  CPoint2i m_ptPopupRightC;
  CPoint2i m_ptEndBattleDlg;
  CPoint2i m_ptEndBattleDlgPosA;
  CPoint2i m_ptEndBattleDlgPosB;
  CPoint2i m_ptEndBattleDlgPosC;
  CPoint2i m_ptTopRightAnchor;

  // ---- battle network messages (the network battle joins with the battle wire) ----
  bool m_bEndBattle = false;
  uint32_t m_adwFrameRequestTime[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  CIntList m_listOpponentSlots;
  int32_t m_nNetworkQueueCount = 0;
  bool m_bEndBattleRequested = false;
  bool m_abEndFrameAcked[2] = {false, false};
  uint32_t m_adwEndFrameSentTime[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  std::atomic<bool> m_bHostMigrated{false};  // set on a network thread
  uint32_t m_dwChatLineTime = 0;
  bool m_abChatAcked[2] = {false, false};
  uint32_t m_adwChatSentTime[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  char16_t m_szChatInput[256] = {};
  char16_t m_szChatMessage[256] = {};
  bool m_bChatTyping = false;
  uint32_t m_dwChatCaretTime = 0;
  int32_t m_nChatFontId = 0;
  CIntList m_listFreeChatTextIds;
  bool m_abArmyWithdrawnAcked[2] = {false, false};
  uint32_t m_adwArmyWithdrawnSentTime[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  int32_t m_nEndBattleFrame = -1;

  // ---- network frame synchronisation ----
  uint32_t m_dwFrameInterval = 20;
  uint32_t m_dwLastFrameProcessingTime = 100;
  int32_t m_nMPFrameLead = 5;
  uint32_t m_dwMPTargetTicksBetweenFrames = 0;
  int32_t m_nHostFrameLead = 5;
  int32_t m_nMPFrameInTurn = 0;
  int32_t m_nLocalPlayerSlot = -1;
  uint32_t m_dwMPMinTickAllowedToProcessNextFrame = 0;
  int32_t m_nMPMissedFrames = -1;

  // ---- end of battle ----
  uint32_t m_dwEndDialogTime = 0;
  bool m_bEndDialogShown = false;
  CArmy* m_pStrongestArmy = nullptr;
  bool m_bMissionEventPending = false;
  bool m_bMissionEventDone = false;
  int32_t m_nPendingEndPopups = 0;
  bool m_bEndConditionEventChecked = false;
  bool m_bEndConditionTimerShown = false;
  bool m_bDuskPopupShown = false;
  bool m_bNightPopupShown = false;

  // ---- dialog closing ----
  bool m_bNetworkReinitFailed = false;
  // Dialogs waiting for the open one to close, oldest first (owned), and when the open one
  // opened (platform clock).
  std::list<CDDDialog*> m_listPendingDialogs;
  uint32_t m_dwDialogOpenTime = 0;
  // The battle's talk-bubble messages, oldest first.
  CPopupMsgList m_listPopupMsgs;

  // ---- weather ----
  int32_t m_nWeatherPopupID = -1;

  // ---- effect and projectile billboard id pools (filled when the sprites are built) ----
  std::vector<int32_t> m_aFreeDustIDs;
  std::vector<int32_t> m_aFreeSmokeIDs;
  std::vector<int32_t> m_aFreeFireIDs;
  std::vector<int32_t> m_aFreeSplashIDs;
  std::vector<int32_t> m_aFreeWave1IDs;
  std::vector<int32_t> m_aFreeWave2IDs;
  std::vector<int32_t> m_aFreeWave3IDs;
  int32_t m_nNumFreeDustIDs = 0;
  int32_t m_nNumFreeSmokeIDs = 0;
  int32_t m_nNumFreeFireIDs = 0;
  int32_t m_nNumFreeSplashIDs = 0;
  int32_t m_nNumFreeWave1IDs = 0;
  int32_t m_nNumFreeWave2IDs = 0;
  int32_t m_nNumFreeWave3IDs = 0;
  std::vector<int32_t> m_aFreeGunSmokeIDs;
  int32_t m_nNumFreeGunSmokeIDs = 0;

  // ---- sound ----
  bool m_bBattleMusicStarted = false;

  // ---- effect looks ----
  // The largest wind length seen in this battle.
  int32_t m_nMaxWindLength = 0;
  // The pictures of the projectiles in flight by their id from the battle's projectile pool: the
  // projectile drawn under it and its kind (an id can come back for another shot).
  std::map<int32_t, std::pair<const void*, int32_t>> m_mapProjectileBillboards;
  // ---- burning terrain looks ----
  // The lean of each fire picture by billboard id: degrees about x and about z.
  std::map<int32_t, std::pair<float, float>> m_mapFireLean;

  // ---- input ----
  bool m_bCtrlHeld = false;
  bool m_bShiftHeld = false;
  uint32_t m_dwCursorFlags = 0;
  uint32_t m_dwAppliedCursorFlags = 0;
  bool m_bRightDoubleClicked = false;
  bool m_bLeftDoubleClicked = false;
  bool m_bDoubleClicksEnabled = false;
  CPoint2i m_ptMiniMapPress{-1000, -1000};
  // The division panel sprites raised for a selected division, by division number.
  bool m_abPanelRaised[25] = {};
  // The division-bar page shown with an allied army (0 or 1).
  int32_t m_nDivBarPage = 0;
  // Set when the help button was pressed; every release clears it.
  bool m_bHelpButtonPressed = false;
  // Set when an item of the division-formation list was taken on a release.
  bool m_bListPopupClicked = false;
  // The order panels follow the selection on every left release.
  bool m_bPanelFollowsSelection = true;
  // The three order menus and the army order types chosen beside them.
  CDivOrderMenu m_DivOrderMenu;
  CArmyOrderMenu m_ArmyOrderMenu;
  CFriendArmyOrderMenu m_FriendArmyOrderMenu;
  int32_t m_nArmyOrderAction = -1;
  int32_t m_nFriendArmyOrderAction = -1;
  // Eight view bookmarks: focus point, zoom level and heading.
  struct CViewBookmark {
    CPoint2i ptFocus{0, 0};
    int32_t nZoom = 81;
    COrientation heading;
  };
  CViewBookmark m_aViewBookmarks[8];
  // Every node cell of the battlefield's first path controller, gathered as the view is set up
  // (kept with the bookmarks, for the battlefield's lifetime).
  CPt2iList m_lstReferencePoints;

  // ---- formation list pop-ups ----
  // Formation id of item k of each list, and the sprite of each slot in page order (an item or
  // the page buttons' marker).
  std::vector<int32_t> m_aArmyFormIDsIndexedBySqNums;
  std::vector<int32_t> m_aDivFormIDsIndexedBySqNums;
  std::vector<int32_t> m_aArmyFormListItemIDs;
  std::vector<int32_t> m_aDivFormListItemIDs;
  int32_t m_nArmyFormListPage = 0;
  int32_t m_nDivFormListPage = 0;

  // ---- special abilities ----
  bool m_bSpecialOrderIconsShown = false;
  bool m_bAbilityMenuOpen = false;
  int32_t m_nAbilityRadius = 0;
  int32_t m_nAbilityRadiusTarget = 0;
  int32_t m_nAbilityRadiusCount = 0;
  // The ability whose ring the menu last showed.
  int32_t m_nShownAbilityFlag = 0;
  // The ring's centre in scene coordinates, and how far it has turned (degrees).
  CPoint2i m_ptAbilityRadiusCentre{0, 0};
  double m_dAbilityRingAngle = 0.0;

  // ---- right button and chat ----
  // A right press on the field marked a target; the right release sends the order.
  bool m_bRightPressOrder = false;
  // The local player's name that starts a chat line (given by a network battle).
  char16_t m_szLocalPlayerName[11] = {};

  // ---- view ----
  int32_t m_nPressedViewButton = -1;
  CPoint2i m_ptMiddleDragOrigin{-1000, -1000};
  uint32_t m_dwLastScrollTick = 0;
  uint32_t m_dwScrollInterval = 0;
  bool m_bKeepViewNearArmy = false;
  float m_fMaxZoomLevel = 95.0f;
  float m_fMinZoomLevel = 80.0f;
  float m_fMaxPitch = 25.0f;
  float m_fMinPitch = 12.0f;
  int32_t m_nScrollEdgeLeft = 1;
  int32_t m_nScrollEdgeRight = 0;
  int32_t m_nScrollEdgeTop = 1;
  int32_t m_nScrollEdgeBottom = 0;

  // ---- order menus ----
  bool m_bMiniMapShown = true;
  bool m_bAllUnitsVisible = true;
  CIntList m_listSelectedDivs;
  bool m_bShowPortraitFlags = false;
  bool m_bInterfaceShown = true;
  bool m_bDivButtonsAttackEnabled = false;
  // The picking option the pointer handlers pass to the scene's screen-to-field conversion.
  bool m_bPickPrecise = false;

  // ---- order feedback markers ----
  CMeshInst* m_pDestMarkerTop = nullptr;     // the scene's
  CMeshInst* m_pDestMarkerBottom = nullptr;  // the scene's
  int32_t m_nDestMarkerTimer = 0;
  bool m_bDestMarkerShown = false;
  CMeshInst* m_pWindMarkerTop = nullptr;     // the scene's
  CMeshInst* m_pWindMarkerBottom = nullptr;  // the scene's
  bool m_bWindMarkerShown = false;
  bool m_bWindMarkerPlaced = false;
  // Where the pointer is, for the markers that follow it.
  CPoint2i m_ptPointer{0, 0};

  // ---- army order panel ----
  // The army order buttons (the scene's); null until the panel is built or when the variant has
  // none (retreat outside Brask, the formation ability only in Brask).
  CDDCmdBtn* m_pArmyOrderBtnForward = nullptr;
  CDDCmdBtn* m_pArmyOrderBtnBackward = nullptr;
  CDDCmdBtn* m_pArmyOrderBtnLeft = nullptr;
  CDDCmdBtn* m_pArmyOrderBtnRight = nullptr;
  CDDCmdBtn* m_pArmyOrderBtnStop = nullptr;
  CDDCmdBtn* m_pArmyOrderBtnRetreat = nullptr;
  CDDCmdBtn* m_pArmyOrderBtnMorale = nullptr;
  CDDCmdBtn* m_pArmyOrderBtnFormation = nullptr;
  CDDCmdBtn* m_pArmyOrderBtnFormationAbility = nullptr;
  bool m_bFormationAbilityAvailable = false;

  // ---- scene ----
  int32_t m_anPanelDivNumbers[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  bool m_bUnitMeshes = false;
  int32_t m_nRolledOverItem = -1;
  // The terrain meshes the scene took from the battlefield's description (the scene's).
  std::list<CMesh*> m_listSceneTerrainMeshes;
  // The colour table of the team colours, read once by the image sets.
  std::unique_ptr<CColorConversionDB> m_pColourTable;
  // The precipitation objects' billboards, entry k for object k (the scene's).
  std::vector<CBillboard*> m_apPrecipBillboards;
  // The special-ability ring (the scene's).
  std::vector<CBillboard*> m_listAbilityRadiusBillboards;
  // Texture keys of the meshes' texture files.
  std::map<std::string, int32_t> m_mapMeshTextureIDs;
  // The mesh instance id of each of the battle's own pieces that the mode draws.
  std::map<const CTerrain*, int32_t> m_mapTerrainMeshInsts;
  // The banner instance over each battalion.
  std::map<const CBattalion*, int32_t> m_mapBannerInsts;
  // The mini-map marker sprite id of each army flag.
  std::map<const CTerrain*, int32_t> m_mapFlagMarkers;
  int32_t m_nNextDrawnRecordID = -1;

  // ---- network battle, lockstep and replays (net/DDModeBattle3DNet.cpp: the battle's messages
  // and receive queue; net/DDModeBattle3DSync.cpp: the lockstep; DDModeBattle3DReplay.cpp:
  // replays and the hand-over to the after-battle screen) ----
  // On a network thread: departures and host changes are only flagged, acknowledgements of a
  // known sender set their flags, ready messages are answered; everything else is queued.
  HRESULT HandleNetworkMessage(void* pContext, uint32_t dwMessageId, void* pMessage) override;
  // Main thread: every queued message read and checked, then acted on; buffers handed back.
  void ProcessNetworkQueue();
  void ProcessNetworkMessage(const SBattleNetEntry& entry, CBattleMessage& message);
  void MP_SendReady(plat::DPNID id, int nSlot);
  void MP_SendFrameInfo(CMultiBttlFrameData* pRecord, bool bReply, plat::DPNID id, int nSlot);
  void MP_SendFrameRequest(int nFrame, plat::DPNID id, int nSlot);
  void MP_SendChatText(plat::DPNID id, int nSlot);
  void MP_SendArmyWithdrawn(plat::DPNID id, int nSlot);
  void MP_SendEndFrame(plat::DPNID id, int nSlot, int nFrame);
  void OnEscMenuOpened() override;
  // Sends (11, flag) while opponents are left.
  void SendMenuOpen(bool bOpen);
  void AddChatLine(const char16_t* pszText);
  void RemoveOldestChatLine();
  void UpdateChat();
  void HandleChatChar(char16_t ch);
  bool IsPlayerSlotInSession(int nSlot);
  // Under the set-up's lock: the player record of the slot (held in use by the caller), or null.
  CMultiPlayerInfo* GetPlayerInfoBySlot(int nSlot);
  // The multiplayer records of the set-up: the local player's slot, the opponents, the host.
  void InitMultiplayerPlayers();
  // The ready handshake: at most nTotalMs in all, the set-up's lock not held while waiting. False
  // when an opponent did not answer in time.
  bool WaitForReadyPeers(uint32_t nTotalMs);
  // Start of a frame step: the player is told of players who left; the turns agreed with such a
  // player still run here, and his army turns to computer control at the first turn he cannot
  // have played.
  void ApplyDepartedPlayers();
  // The departed player's turns this peer holds the records of (and those of his still queued):
  // they run on their frames as he ran them; this player's orders he never had follow them.
  // Returns the first turn without a record, where the departed battle stopped at the latest.
  int32_t PlayOutAgreedTurns(CMultiPlayerInfo* pDeparted, bool bDepartedHost);
  // Hands the armies of departed players to the computer once their agreed turns have run.
  void HandOverDepartedArmies();
  // Notes this peer's draw count (and digest) for the frame about to run, takes the samples of
  // the frame records received, and ends the network battle at the first difference.
  void CheckPeersInStep();
  // The two battles differ (found here, or the other peer reported it): both players are told
  // the frame and what differed by the pop-up that ends the battle, and the lockstep stops.
  void EndDesyncedBattle(const SBattleSyncDifference& difference, bool bFoundHere);
  // The pop-up that ends a network battle (its closing leads to the main menu): the lost
  // connection's text, or the given one in the place and font of the tag's text.
  void QueueNetworkEndPopup(const char* pszTag = "LOCALTEXT_BTTL_NETWORK_FAILED", const char16_t* pszText = nullptr);
  // The line of network news on the battle screen (a text of the localised-text file with "%d"
  // standing for nValue); a null tag hides it.
  void SetNetworkNotice(const char* pszTag, int nValue = 0, const char16_t* pszDetail = nullptr);
  // Notes a long pause of this process (stopped, starved of time) at the start of a frame step.
  void NoteOwnStall();
  // Shows "waiting for the other player" while the lockstep has waited a while for a turn.
  void UpdateWaitingNotice(bool bWaiting);
  // Ends the battle for the armies whose owners the player ended it for (type 16 resent).
  void WithdrawArmies();
  // Deletes the order records of a peer's frame record that may not be carried out (nOnlyArmy -1
  // for the host's merged record); how many.
  int RemoveRefusedPeerOrders(COrderInfoList& orders, int nOnlyArmy) const;
  void MultiplayerChecks(bool& bProcessFrame);
  void MP_ClientSendingFrameData(int nHostSlot, plat::DPNID hostId, int nFrame);
  void MP_HostMergingFrameData(int nFrame);
  CMultiBttlFrameData* MP_ClientGetMergedFrame(int nHostSlot, bool bProcess, int nFrameInTurn);
  void MP_ApplyFrameData(const CMultiBttlFrameData& record);
  void MP_RequestMissingFrames(int nHostSlot, plat::DPNID hostId);
  void MP_ResetFrameLists(int nHostSlot, plat::DPNID hostId);
  // After a processed frame of a network battle: the pacing values.
  void UpdateMultiplayerPacing(uint32_t dwFrameStart);
  bool IsHost() const;
  CDDInterModeData* SignalModeChange(int nNextMode) override;
  // Reads the replay the set-up names into m_ReplayData; false (logged) when it cannot be played.
  bool LoadReplay();
  // Writes m_ReplayData under the set-up's replay name; false when the name or the file fails.
  bool WriteReplay();
  // The plain file name of a replay (no folder, no "..", at most 259 characters).
  static bool IsPlainReplayName(const char* pszName);
  static std::string GetReplayPath(const char* pszName);
  // The picture pop-up of a replay that cannot be played; the battle then goes to the main menu.
  void ShowReplayFailure();

  CReplayBttlData m_ReplayData;
  // The battle could not start (a replay that cannot be played, peers that never got ready): the
  // pop-up shows, then the main menu.
  bool m_bStartFailed = false;
  // When this peer, its battle built, first told the others it is ready (the platform clock).
  uint32_t m_dwReadySentTime = 0;
  CBattleNetQueue m_NetworkQueue;
  CMultiPlayerInfo* m_pHostPlayer = nullptr;       // the set-up's, under its lock
  CMultiPlayerInfo* m_pLocalPlayerInfo = nullptr;  // the set-up's
  std::unique_ptr<CMultiBttlFrameData> m_pPendingFrameData;
  CMultiBttlFrameDataList m_listSentFrames;
  CMultiBttlFrameDataList m_aReceivedFrames[2];
  CMultiBttlFrameDataList m_listMergedFrames;
  plat::Event m_ahReadyEvent[2];
  plat::Event m_ahReadyAckEvent[2];
  // Set on a network thread when the slot's player left (and whether he was the host, who built
  // the merged records); the frame step applies it.
  std::atomic<bool> m_abDeparted[2] = {false, false};
  bool m_abDepartedHost[2] = {false, false};
  // The records of the players who left: the session let go of them, and the battle, which moved
  // them to its computer players, is the last to hold them. It lets go of them at its release.
  std::vector<CMultiPlayerInfo*> m_vecDepartedRecords;
  // A departed player's army and the frame on which it turns to the computer (-1: none due).
  int32_t m_anHandOverArmy[2] = {-1, -1};
  int32_t m_anHandOverFrame[2] = {-1, -1};
  // The records of the turns agreed with departed players (the list that holds them) and the
  // frame they run to: this player's orders given since, which they never had, take effect from
  // it on.
  const CMultiBttlFrameDataList* m_pAgreedTurns = nullptr;
  int32_t m_nAgreedTurnsEnd = -1;
  // While a departed player's queued messages are read: his record, and whether he was the host.
  CMultiPlayerInfo* m_pDrainedSender = nullptr;
  bool m_bDrainedSenderHost = false;
  // The peers' comparison of their battles; the frame of this peer's newest sample.
  CBattleSyncCheck m_SyncCheck;
  int32_t m_nSyncRecordedFrame = -1;
  // The network battle ended as a broken connection (the pop-up, then the main menu): the two
  // battles differ (m_Desync: the frame of the first difference and what differed), or this peer
  // was stalled so long that the other dropped it (m_bDroppedAfterStall).
  bool m_bNetworkBroken = false;
  SBattleSyncDifference m_Desync;
  bool m_bDroppedAfterStall = false;
  // The time of the last frame step, and until when a departure of the other player is this
  // peer's own doing: it did not run for longer than the session lets a peer stay silent.
  uint32_t m_dwLastStepTick = 0;
  uint32_t m_dwOwnStallUntil = 0;
  // Set on a network thread: the frame (-1: none) and field of a desync the other player reported.
  std::atomic<int32_t> m_nPeerDesyncFrame{-1};
  std::atomic<int32_t> m_nPeerDesyncField{0};
  // Since when the lockstep waits for the turn's record (0: not waiting); the notice is up.
  uint32_t m_dwWaitingSince = 0;
  bool m_bWaitingNoticeShown = false;
  // The frame whose missing merged record was logged last: a wait is logged once, not every pass.
  int32_t m_nMissingFrameLogged = -1;
  // The network news shown (empty: none) and until when (0: until replaced).
  std::u16string m_strNetworkNotice;
  uint32_t m_dwNetworkNoticeUntil = 0;
  std::list<int32_t> m_listChatLines;  // text-block ids, oldest first
  bool m_bOpponentMenuOpen = false;
  // Another player ended the battle for the local army: it leaves the field at the end pass.
  bool m_bLocalArmyWithdrawn = false;
  // The armies (bit per army id) of the other players this one ended the battle for: they leave
  // the field at the end pass here as on their own peers, so both hand over the same figures.
  uint32_t m_dwArmiesWithdrawnForOthers = 0;
  // Who won, decided once by the end checks (or at the end pass for a battle ended undecided).
  CBattleOutcome m_Outcome;

 private:
  // Steps of the initialisation that later parts of the battle screen fill in; each keeps its
  // place in the order so that what it adds runs where the battle expects it.
  // The mesh instances of the battle's own pieces (effects/DDModeBattle3DTerrainMeshes.cpp),
  // then the moat waves.
  void InitCastleMeshes();
  // The army flags', castle flags', ladders' and oil pots' meshes, and banners over the
  // battalions of commanded divisions (effects/DDModeBattle3DFlags.cpp).
  void InitFlagMeshes();
  // The mesh of every camp the battle set up.
  void InitCamps();
  // A mini-map marker for every army flag: a sprite from 27300 + the flag's number, of the
  // flag-dot set in its army's colour.
  void InitFlagMiniMapMarkers();
  void InitView();
  // The help pages before the player's first battle (once per options file).
  void OpenFirstBattleHelp();
  // The loading screen's progress bar at the percentage, then a frame drawn.
  void ShowProgress(int nPercent);
  void DrawNow();
  // What the battle's set-up hands the mode (its hooks).
  void OnSoundsChosen(int32_t nWindFileId, int32_t nRainFileId, int32_t nSnowFileId) override;
  // The battle's digest into the dump file every BATTLE_DUMP_EVERY frames; with bLastFrame, the frame the
  // battle ends on, unless it is written already.
  void DumpDigest(bool bLastFrame = false);
  int32_t m_nLastDumpedFrame = -1;
  std::string m_strLastDump;
};
