// The deployment screen's base (mode 5): the screen between the campaign map (or the lobby) and
// the 3D battle. It keeps the hand-over record, the player's formation lists and the working
// formation, the formation slots and the general list of the player's army, and builds the
// battle set-up when the battle starts: the player's army from what the screen shows, every
// computer army (and the player's own when he asked for it) deployed automatically. The
// variants supply the layout and their own rules; everything that builds the set-up runs on the
// mode's data, not on its sprites, so it also runs without a window.
#pragma once

#include <cstdint>
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/FormationDatabase.h"
#include "battlefield/TctcInfo.h"
#include "command/ArmyFormation.h"
#include "command/ArmyFormationList.h"
#include "command/FormationSet.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "battlefield/BattleInfo.h"
#include "multiplayer/records/MultiPlayerInfoList.h"
#include "persons/PersonList.h"
#include "platform/Sync.h"
#include "shell/DDMode.h"
#include "shell/ModeIds.h"

class CArmyInfo;
class CBattleInfo;
class CBattlefield;
class CDDCmdBtn;
class CDDDialog;
class CDDRolloverCmdBtn;
class CDDSprite;
class CDDStaticScene;
class CMultiPlayerInfo;
class CPerson;

// Formation slots: 0-11 the division slots, 12-14 left strike, 15-17 right strike, 18 left
// delay, 19 right delay detachments.
constexpr int TCTC_FORMATION_SLOTS = 20;
constexpr int TCTC_DIVISION_SLOTS = 12;
constexpr int TCTC_GENERAL_ENTRIES = 24;
constexpr int TCTC_UNIT_DOTS = TCTC_DIVISION_SLOTS * 4 * 20;
// The deployment's data files.
constexpr int32_t TCTC_FILE_AUTOSAVE = 10153;
constexpr int32_t TCTC_FILE_DEFAULT_FORMATIONS = 3726;
constexpr int32_t TCTC_FILE_CURRENT_FORMATIONS = 3727;
constexpr int32_t TCTC_FILE_FORMATION_DATABASE = FORMATION_DATABASE_FILE_ID;
constexpr int32_t TCTC_FILE_CHOSEN_DATABASE_FORMATIONS = 3729;
// The database is pruned when its army list grows past this.
constexpr int TCTC_DATABASE_LIMIT = 5000;
// The formation abilities, in the order a custom formation's ability variants are made.
constexpr int TCTC_ABILITY_FLAG_COUNT = 9;
constexpr uint32_t TCTC_ABILITY_FLAGS[TCTC_ABILITY_FLAG_COUNT] = {0x1000000, 0x40000,   0x10000,   0x20000000, 0x1000,
                                                                  0x8000,    0x2000000, 0x80000,   0x20000};
// The generals' slot pictures (81 + entry) carry hover-only children.
constexpr int32_t TCTC_HOVER_SPRITE_FIRST = 81;
constexpr int32_t TCTC_HOVER_SPRITE_LAST = 105;
// The reward star of a slot picture: + entry; its image set, five cells of one to five stars.
constexpr int32_t TCTC_SPRITE_REWARD_STAR = 204204;
constexpr int32_t TCTC_SET_REWARD_STAR = 2111;
// The start point of a position a facing has none for.
constexpr int32_t TCTC_MISSING_POINT = -1000;

struct CTctcFormationSlot {
  CDDSprite* pMarker = nullptr;
  CDDSprite* pGeneral = nullptr;
  CRect2i rcBounds{0, 0, 0, 0};
  int32_t nSlotNumber = -1;
  int32_t nPersonID = -1;
};

// The four arrows around a selected division slot: rotate, move, previous and next division
// formation (sprites 129, 128, 130, 131).
struct CTctcSlotArrows {
  CDDSprite* apArrows[4] = {nullptr, nullptr, nullptr, nullptr};
  int32_t nCentreX = 0;
  int32_t nCentreY = 0;
  int nSlot = -1;
};

// A message from a peer, kept until the main thread takes it; its buffer goes back to the
// session layer by its handle.
struct STctcParkedMessage {
  plat::DPNHANDLE hBuffer = 0;
  const uint8_t* pData = nullptr;
  uint32_t nSize = 0;
  CMultiPlayerInfo* pSender = nullptr;
  plat::DPNID dpnidSender = 0;
};
// Messages the network thread may keep waiting for the main thread.
constexpr size_t TCTC_PARKED_LIMIT = 16;

// What the exchange knows of one remote peer.
struct STctcPeerExchange {
  std::atomic<bool> bInfoAcked{false};
  std::atomic<bool> bFormationsAcked{false};
  bool bInfoReceived = false;
  bool bFormationsReceived = false;
  uint32_t dwInfoSentAt = 0;
  uint32_t dwFormationsSentAt = 0;
  int nArmy = -1;  // the army the peer commands, once its set-up came
};

struct CTctcGeneralEntry {
  CDDSprite* pPortrait = nullptr;
  CDDSprite* pDragSprite = nullptr;
  CPerson* pPerson = nullptr;
  int32_t nVariantValue = 0;
  CPoint2i ptHome{-1000, -1000};
  // 0 in the list, 1 being dragged, 2 + k placed in formation slot k.
  int32_t nState = 0;
};

class CDDModeTctc : public CDDMode {
 public:
  // Takes the payload (a CTctcInfo, or none: the last deployment record is read back) and
  // deletes it. Without a record it can read, or when the battlefield of the record cannot be
  // loaded, the screen is refused: see ReturnIfRefused.
  explicit CDDModeTctc(CDDInterModeDataObj* pData);
  ~CDDModeTctc() override;

  // For the variants' Init, first: a refused screen builds nothing and goes back to
  // m_nReturnMode (true); it takes no input meanwhile.
  bool ReturnIfRefused();

  CDDInterModeData* SignalModeChange(int nNextMode) override;
  void Release() override;
  HRESULT SpecificAction() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;

  // ---- the multiplayer exchange ----
  HRESULT HandleNetworkMessage(void* pContext, uint32_t dwMessageId, void* pMessage) override;
  // Takes every parked message: checks it, uses it, returns its buffer.
  void ProcessParkedMessages();
  void SendBattleInfo(CBattleInfo* pInfo, int nSlot);
  void SendFormationSet(int nSlot);
  // m_strChatSent to the player of the peer slot, or to all for -1; sent once.
  void SendChatLine(int nSlot);
  // A character typed into the chat line of a network battle: Enter sends the line.
  void TypeChat(char16_t ch);
  // A chat line joins the log, which is wrapped to its box; a log that would no longer fit holds
  // the newest line alone.
  void AppendChatLog(const char16_t* pszName, const std::u16string& line);
  // The line being typed, from a later character on when it is wider than its box, with the caret
  // after it.
  void ShowChatLine();
  // Every 500 ms the chat caret shows or hides.
  void BlinkChatCaret(uint32_t dwNow);
  // The start command of a multiplayer battle: the own set-up built, sent, and the wait begins.
  void StartMultiplayerBattle();
  // The frame step's part of the exchange; true when the battle was started.
  bool ExchangeStep();
  void MultiplaySwitchToBattleMode(CBattleInfo& info);
  // The player record of a peer slot, human players first; the host's record. Callers hold the
  // player-list lock; the record's use count is raised while the lists are searched.
  CMultiPlayerInfo* FindPeerBySlot(int nSlot);
  CMultiPlayerInfo* FindHostPeer();
  // A picture pop-up at (213, 171) that knows its text's index, so that its closing can be told
  // apart.
  CDDDialog* OpenNoticeBox(const char* pszTag, const CPoint2i& ptText);
  // Ends the network session: the player lists are emptied, the session layer restarted and the
  // players' records, which no one else holds by then, deleted. A failed restart opens its box
  // and gives false.
  bool LeaveNetworkSession();
  // The player lists emptied under their lock; the human records kept until the session closes.
  void SetPlayersAside();
  // Brings back the cursor the exchange's busy cursor replaced.
  void RestoreCursor();
  // A picture pop-up of a network battle closed: the game-aborted and no-3D boxes end the
  // session and lead to the main menu, as does the box of a failed restart; others change nothing.
  void ClosingNetworkBox(int32_t nTextIndex);

  // ---- what the variants lay out ----
  virtual void GetDivSlotScreenPos(int nPlace, CPoint2i& pt, int& nRow) = 0;
  virtual CPoint2i GetFormationSlotPos(int nSlot) = 0;
  // Clamps a dragged point into the preview zone of the army and gives its offset from the
  // army's start point on the battlefield.
  virtual CPoint2i UpdateFormationPreview(const CPoint2i& pt, bool& bInside) = 0;
  virtual void UpdateDivSlotSprites(CDDSprite* pPortrait, int nEntry, CPerson* pPerson) = 0;
  virtual std::u16string GetFormationDescription(int32_t nFormationID) = 0;
  // Shows the army formation of the id (-1: the working one) and its preview.
  virtual void UpdateFormationSlots(int32_t nFormationID);
  // Deletes the working custom formation (confirmed by the player): the usable formation before it
  // becomes the working one, or, when it was the only usable one, the first of the default lists
  // read again. The player's custom formation file is rewritten when it exists.
  void DeleteWorkFormation();
  virtual void UpdateButtonRollover(const CPoint2i& pt);

  // ---- the screen's parts the variants share ----
  void CreateSlotArrows();
  void ShowSlotArrows(int nSlot);
  void HideSlotArrows();
  void PlaceGeneralInSlot(int nEntry, int nSlot);
  // The auto-assign button: the generals of the list into the free slots in slot order, up to
  // the army's general limit.
  void AutoAssignGenerals();
  // Puts a dragged general back into the list.
  void CancelDrag(int nEntry);
  int FindSlotAt(const CPoint2i& pt) const;
  void RefreshGeneralPage(bool bShow);
  void HighlightSlotUnderCursor(const CPoint2i& pt);
  // The small gold star of a general's reward level on his slot picture (sprite 204204 + entry), a
  // child shown only while the mouse is on the picture; nothing for a person without a reward.
  void ShowRewardLevelIcon(CDDSprite* pParent, int nEntry, const CPerson* pPerson);
  // Shows or hides the hover-only children of the sprite, or of every general's slot picture
  // when none is given.
  void ShowHoverChildren(bool bShow, CDDSprite* pSprite);
  // A general's slot picture drawn see-through so that the preview shows beneath it; its
  // decorations stay solid.
  static void SetSpriteHighlight(CDDSprite* pSprite);
  // The mouse over the screen, no slot being moved: the slot picture under it is drawn solid on
  // top of the others, and the hover-only children of the sprite under it show.
  void HoverAt(const CPoint2i& pt);
  // The preview picture of the battlefield, or the default one when it has none.
  std::string GetBattlefieldPreviewImage() const;
  CDDStaticScene* GetStaticScene() const;
  // A scene point of the battlefield point on the preview (sprite 28).
  CPoint2i MapToPreview(const CPoint2i& pt, float fScale, const CPoint2i& ptOrigin) const;

  // ---- the battle set-up (no window needed) ----
  // Builds the whole set-up the battle gets: header, every army's record, the persons; the
  // replay name and the campaign date. The campaign record passes to the set-up.
  void BuildBattleInfo(CBattleInfo& info);
  void FillBattleInfoHeader(CBattleInfo& info);
  void DeployAllArmies(CBattleInfo& info);
  void CollectArmyPersons(CBattleInfo& info);
  // The automatic army record of army a (the variants add their own first).
  virtual void DeployArmy(int nArmy, CBattleInfo& info);
  // The record of the player's army from the screen.
  virtual void FillBattleInfoFormations(CBattleInfo& info);

  // ---- start points and limits ----
  CPoint2i GetArmyStartPoint(int nPosition, const COrientation& facing, bool bNotArmy1) const;
  int GetMaxGenerals(int nArmy) const;
  bool IsLeftStrikeAllowed(int nArmy) const;
  bool IsLeftDelayAllowed(int nArmy) const;
  bool IsRightStrikeAllowed(int nArmy) const;
  bool IsRightDelayAllowed(int nArmy) const;
  static bool FacesHeadingZero(const COrientation& facing);
  static uint32_t GetCivilizationMask(int nCivilization);
  // The formation id chosen for an army of the civilization; -1 when its mask has none.
  int32_t ChooseArmyFormation(int nBattleType, const CPerson* pLord, int nCivilization, int nArmy);

  // ---- automatic deployment ----
  void AutoDeploy(int nArmy, CBattleInfo& info, bool bFlag);
  CArmyFormation* PickArmyFormationVariant(const CArmyFormationList& list,
                                           const COrientation& facing);
  void AssignGeneralsToSlots(int nArmy, const CPerson* pLord, CPersonList& candidates,
                             const CArmyFormation& formation, int nStrikeLeft, int nDelayLeft,
                             CBattleInfo& info);

  // ---- the general list and the slots ----
  // Counts the entries with a person placed in a slot.
  int CountPlacedGenerals() const;
  int GetPlayerArmyIndex() const { return m_nPlayerArmyIndex; }

  CTctcInfo m_TctcInfo;
  // No record, or no battlefield for it: the screen goes back to m_nReturnMode, the screen that
  // opened it when it came without a record, else the main menu (a screen that gave it a record
  // cannot be shown again without its own).
  bool m_bRefused = false;
  int32_t m_nReturnMode = MODE_MENU;
  int m_nPlayerArmyIndex = 0;
  int m_nDetachmentCount = 0;
  CBattlefield* m_pBattlefield = nullptr;
  CPersonList m_OwnedPersons;
  CPersonList m_HandedOverPersons;

  CArmyFormation m_WorkFormation{0};
  CArmyFormation m_SavedFormation{0};
  CFormationSet m_FormationSet;
  CFormationSet m_DatabaseFormations;
  CArmyFormationList m_CustomFormations;
  CIntList m_BlockedFormationIDs;
  bool m_bUseDefaultFormationList = true;
  bool m_bFormationModified = false;

  CTctcFormationSlot m_aFormationSlots[TCTC_FORMATION_SLOTS];
  CTctcGeneralEntry m_aGeneralEntries[TCTC_GENERAL_ENTRIES];
  int m_nFirstShownGeneral = -1;
  int m_nDraggedGeneral = -1;
  // The portrait or slot picture whose hover-only children are shown, -1 when none.
  int32_t m_nTooltipSpriteID = -1;
  char m_szReplayName[260] = {};
  bool m_bAutoDeployOwnArmy = false;
  bool m_bInputBlocked = false;
  bool m_bStartAfterSavePrompt = false;
  int m_nGeneralCount = 0;
  int m_nProfileIndex = 1;
  int m_nAttackTime = 1;
  int m_nMaxFormationID = 0;
  std::unique_ptr<CTctcSlotArrows> m_pSlotArrows;
  bool m_bSlotArrowsShown = false;
  bool m_bMovingSlot = false;
  CDDSprite* m_apUnitDots[TCTC_UNIT_DOTS] = {};
  CDDRolloverCmdBtn* m_pOKButton = nullptr;
  CDDRolloverCmdBtn* m_pCancelButton = nullptr;
  CDDRolloverCmdBtn* m_pNextFormationButton = nullptr;
  CDDRolloverCmdBtn* m_pPrevFormationButton = nullptr;
  CDDRolloverCmdBtn* m_pReplayButton = nullptr;
  CDDCmdBtn* m_pDeleteFormationButton = nullptr;
  CDDRolloverCmdBtn* m_pNextPageButton = nullptr;
  CDDRolloverCmdBtn* m_pPrevPageButton = nullptr;
  CDDRolloverCmdBtn* m_pFormationAbilityButton = nullptr;
  // The screen read m_OwnedPersons itself (a persons file, a multiplayer battle): they go
  // with it. A campaign's persons stay with the campaign.
  bool m_bOwnsPersons = false;
  // The database's division or battalion list holds the player's set's formations.
  bool m_bDatabaseSharesDivisions = false;
  bool m_bDatabaseSharesBattalions = false;

 protected:
  // The battlefield the screen made itself (none when the record brought one).
  std::unique_ptr<CBattlefield> m_pOwnBattlefield;

 private:
  // The side set-up of the battlefield that applies to the army's facing (null without one).
  const struct CBattlefieldSideSetup* GetSideSetup(int nArmy) const;
  // Step 1 of the automatic deployment: the formation it uses, from the database when the
  // game flags switch it on. Null when none can be found.
  const CArmyFormation* ChooseDeployFormation(int nArmy, CArmyInfo& army);
  // The second pass of the division slots: slots of the codes 1..n still empty get the first
  // candidates left.
  void FillRemainingSlots(CArmyInfo& army, const CArmyFormation& formation, CPersonList& P, int n);
  void ProcessParkedMessage(const STctcParkedMessage& m);
  // Picks a general from the list or from a slot, or works the slot arrows.
  void OnLeftButtonDown(const CPoint2i& pt);
  bool m_bReleased = false;

 public:
  // Detachments the last automatic deployment placed.
  int m_nAutoDetachments = 0;
  STctcPeerExchange m_aPeerExchange[2];
  CBattleInfo m_aReceivedInfo[2];
  CFormationSet m_aReceivedFormations[2];
  plat::CriticalSection m_csReceive;
  std::deque<STctcParkedMessage> m_Parked;
  std::atomic<bool> m_bPeerLeft{false};
  bool m_bWaitingForPeer = false;
  bool m_bAbortShown = false;
  CDDDialog* m_pAbortBox = nullptr;  // the game-aborted box while it is open
  CDDDialog* m_pWaitDialog = nullptr;  // the waiting box while the exchange runs
  // Restarting the session layer failed: its box is open and leads to the main menu.
  bool m_bAbortDialogShown = false;
  // The busy cursor of the exchange is shown (pushed on the renderer's stack).
  bool m_bBusyCursor = false;
  // The records of players who left with the game: deleted once the session is closed.
  CMultiPlayerInfoList m_DepartedPlayers;
  CIntList m_PeerSlots;
  CMultiPlayerInfo* m_pLocalPlayer = nullptr;
  std::u16string m_strChatLog;
  std::u16string m_strChatLine;
  std::u16string m_strChatSent;
  uint32_t m_dwCaretTime = 0;  // the chat caret's last blink
  // The database formations the pruning took out of the list; freed with the screen.
  std::vector<std::unique_ptr<CArmyFormation>> m_DatabasePruned;
};
