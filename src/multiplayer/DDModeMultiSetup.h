// The multiplayer lobby (mode 18): two player slots with nation, team, colour and readiness, the
// host's computer and closed slots, each player's army of generals bought with the game's gold, a
// chat, and the agreed start that hands the battle to the deployment screen.
//
// The session layer's threads only record what arrives (players joining and leaving, lobby
// messages queued in CBattleNetQueue); the main thread checks every lobby message against its
// bytes and its sender before it changes anything, acknowledges it, and resends its own messages
// every 5 seconds until they are acknowledged. Locks: m_csPlayers (lists, local record, colours)
// and m_csArmies (the armies); the receive queue has its own lock, never taken inside the others.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/containers/IntList.h"
#include "multiplayer/MultiArmyRecord.h"
#include "multiplayer/records/MultiPlayerInfoList.h"
#include "multiplayer/records/MultiSetupInfo.h"
#include "multiplayer/session/BattleNetQueue.h"
#include "persons/PersonList.h"
#include "platform/Sync.h"
#include "shell/DDMode.h"

class CCampaignData;
class CCastle;
class CDDSprite;
class CDDStaticScene;
class CMultiPlayerInfo;
class CTctcInfo;
class CTextBlock;

// Lobby message types (byte 0 of a message).
enum : uint8_t {
  LOBBY_MSG_COMPUTERS = 0,
  LOBBY_MSG_HUMANS = 1,
  LOBBY_MSG_CLOSED = 2,
  LOBBY_MSG_ARMY = 3,
  LOBBY_MSG_ACK = 10,
  LOBBY_MSG_START = 12,
  LOBBY_MSG_CHAT = 13,
};

constexpr int LOBBY_CHAT_UNITS = 201;                    // 200 characters and the terminator
constexpr uint32_t LOBBY_CHAT_BYTES = 1 + 2 * LOBBY_CHAT_UNITS;  // 403
constexpr uint32_t LOBBY_RESEND_MS = 5000;
// The chat box: lines wrap at this width, and once the text is higher the box starts again.
constexpr int LOBBY_CHAT_WIDTH = 289;
constexpr int LOBBY_CHAT_HEIGHT = 341;
constexpr int LOBBY_MAX_GENERALS = 12;
// The persons of an army get ids of their slot's own range, so two armies never share an id
// whatever order the players hire in: slot s owns [base + s * span, base + (s + 1) * span).
constexpr int32_t LOBBY_ARMY_ID_BASE = 100000;
constexpr int32_t LOBBY_ARMY_ID_SPAN = 50000;
// How long an agreed start waits for the other army before both leave as on a departure.
constexpr uint32_t LOBBY_START_WAIT_MS = 60000;
// Scene ids.
enum : int32_t {
  LOBBY_READY_BUTTON = 0,
  LOBBY_START_BUTTON = 1,
  LOBBY_BACK_BUTTON = 2,
  LOBBY_SLOT_ARROW_FIRST = 3,  // rollover arrows 3..26 of the slot rows
  LOBBY_SLOT_ARROW_LAST = 26,
  LOBBY_PRESET_BUTTON = 29,
  LOBBY_GENERALS_BUTTON = 30,
  LOBBY_REFILL_BUTTON = 100102,
  LOBBY_DISBAND_BUTTON = 100103,
  LOBBY_CHAT_BOX = 0,
  LOBBY_GOLD_TEXT = 4,
  LOBBY_SLOT_TEXT = 7,     // + slot
  LOBBY_NATION_TEXT = 10,  // + slot
  LOBBY_TEAM_TEXT = 13,    // + slot
  LOBBY_CHAT_ENTRY_TEXT = 16,
  LOBBY_HOLDER_FIRST = 31,        // the twelve portrait holders 31..42
  LOBBY_PORTRAIT_FIRST = 1031,    // the portrait on holder h is LOBBY_PORTRAIT_FIRST - 31 + h
  LOBBY_READY_ICON = 100045,      // + slot
  LOBBY_NOT_READY_ICON = 100048,  // + slot
  LOBBY_COLOUR_ICON = 100051,     // + 18 * slot + colour
  LOBBY_CHAT_CURSOR = 17,
  LOBBY_SLOT_BOX = 100088,        // + 2 * slot, and the row's other boxes:
  LOBBY_NATION_BOX = 100089,      // + 2 * slot
  LOBBY_TEAM_BOX = 100093,        // + 2 * slot
  LOBBY_COLOUR_BOX = 100094,      // + 2 * slot
  LOBBY_MINIMAP = 100098,
  LOBBY_BUTTON_NOT_READY_ICON = 100099,
  LOBBY_BUTTON_READY_ICON = 100100,
  LOBBY_CHAT_ENTRY_BOX = 100104,
};

class CDDModeMultiSetup : public CDDMode {
 public:
  explicit CDDModeMultiSetup(CDDInterModeDataObj* pData);
  ~CDDModeMultiSetup() override;

  HRESULT HandleNetworkMessage(void* pContext, uint32_t dwMessageId, void* pMessage) override;
  CDDInterModeData* SignalModeChange(int nNextMode) override;
  HRESULT Init() override;
  HRESULT SpecificAction() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  bool AnswersEnumQuery() override;
  void Release() override;

  // ---- protocol ----
  // Every queued message, in arrival order, through ProcessPendingMessage; each buffer goes back
  // to the session layer once.
  void ProcessPendingMessages();
  // Checks one received message against its bytes and its sender and acts on it. False: dropped
  // (logged, unacknowledged, nothing changed).
  bool ProcessPendingMessage(const uint8_t* pData, uint32_t nSize, uint32_t dpnidSender);
  // Each sends its message to one player or, with dpnidTo -1, to all, and records the send for
  // the resend; without a session only the record.
  void SendComputerPlayers(int64_t dpnidTo);
  void SendHumanPlayers(int64_t dpnidTo);
  void SendClosedSlots(int64_t dpnidTo);
  // The local army; an empty one never goes out.
  void SendArmy(int64_t dpnidTo);
  void SendStartSignal(int64_t dpnidTo);
  // The chat entry line, at most 200 characters.
  void SendChatMessage(int64_t dpnidTo);
  // Resends every message not acknowledged 5 seconds after its send to the human of its slot.
  void Resend(uint32_t dwNow);
  // The bytes of a message of the type as the lobby would send it now.
  std::vector<uint8_t> BuildMessage(uint8_t nType);

  // ---- players and slots ----
  CMultiPlayerInfo* FindHuman(uint32_t dpnid);
  CMultiPlayerInfo* FindComputerPlayer(int32_t nSlot);
  bool IsSlotHuman(int32_t nSlot);
  // The lowest slot no computer, human or closed slot uses; -1 when none.
  int32_t FindFreeSlot();
  int32_t LocalSlot();
  bool IsLocalHost() const { return m_setupInfo.m_bIsHost; }
  int CountOccupied();  // computers + humans + closed slots
  // Colours 0..17; in Pemra and Brask 2, 6, 10, 12 and 16 are stepped over.
  int32_t NextFreeColour(int32_t nStart);
  int32_t PreviousFreeColour(int32_t nStart);
  static int32_t NextNation(int32_t nNation);
  static int32_t PreviousNation(int32_t nNation);
  // Whether a nation may stand in a player record: the lobby's campaign has it (without a
  // campaign: the variant's nation cycle).
  bool IsNationAllowed(int32_t nNation) const;
  // Ready toggle of the local player; refused (pop-up) while the army is empty.
  bool SetLocalReady(bool bReady);

  // ---- slot rows (DDModeMultiSetupSlots.cpp) ----
  // The slot-row arrow of the id (3..26) acts on its slot: slot state (host, a slot without a
  // human), nation, team or colour of an editable row. False when the arrow may not act there.
  bool SlotArrow(int32_t nArrowID);
  // Whether the row of the slot may be changed by the local peer: not closed, and either its own
  // slot or, for the host, a computer player's.
  bool IsRowEditable(int32_t nSlot);
  // The local nation one step forward or back: the army is disbanded, the generals for hire and
  // the capitals' troops follow the new nation.
  void StepLocalNation(bool bForward);
  // The next (or previous) nation of the variant's cycle that the lobby's campaign has.
  int32_t StepNation(int32_t nNation, bool bForward) const;
  // Sends the changed record: type 1 for the local record, type 0 for a computer player's (the
  // host alone in the session sends nothing).
  void SendRecordChange(bool bComputer);

  // ---- armies ----
  // The first id of the slot's person range.
  static int32_t ArmyIdBase(int32_t nSlot) { return LOBBY_ARMY_ID_BASE + nSlot * LOBBY_ARMY_ID_SPAN; }
  // Replaces the local army by the nation's generals (the ruler first and leader), copied from
  // the campaign with ids of the local slot's range, paid from the gold; at most 12.
  void CreatePresetArmy();
  // Returns every general's cost and empties the army.
  void DisbandArmy();
  // The campaign castle an army general is based in, or null.
  CCastle* BaseCastleOf(const CPerson& general) const;
  // The next person id of the local slot's range; -1 when the range is used up.
  int32_t NextPersonID();
  // A new general for an army: a copy of the person (full record) with the id, which remembers
  // the person as its source; null when the copy cannot be made.
  CPerson* CreateArmyGeneral(CPerson& source, int32_t nNewID);
  int32_t LeaderIDOfSlot(int32_t nSlot);
  // The historical adults of the local nation become the generals for hire.
  void FillAvailableGenerals();
  // Sets every capital's reserves (of nations and castles that are not special) to the fixed
  // amounts armies draw on in the lobby.
  void RefillCapitalTroops();
  // Random characters for the local army until it holds 12, each paid from the gold (stops once
  // the gold is below 0, which is then 0).
  void FillWithRandomGenerals(CPerson* pLeader);
  // Rolls one of the three army compositions and gives each general of the list, in order, the
  // first unit type of his quota whose reserve in the nation's capital holds a full troop; he is
  // based in that capital. A general who finds none keeps his troops.
  void AssignCapitalTroops(CPersonList& army, int32_t nNation);
  // A computer player's army for the game's gold: the ruler (or a historical person) leads, then
  // historical persons while the nation has more, then random characters; at most 13. Ids from
  // the slot's range; highest id first.
  void BuildComputerArmy(int32_t nSlot, CPersonList& army, int32_t nNation);
  // A random general of the nation based in the castle, with the id; null when none could be made.
  CPerson* MakeRandomGeneral(int32_t nID, CCastle* pCastle, int32_t nNation);
  // Takes one general out of the local army (deleted) and refunds what was paid for him; a new
  // leader is chosen when he led.
  void RemoveGeneral(CPerson* pGeneral);
  // Copies the available general of the id into the local army and pays for him; null when he is
  // not for hire, the army is full or he is hired already.
  CPerson* HireGeneral(int32_t nSourceID);
  // Tops up every general's troops from the capital's reserves, as far as they go.
  void RefillArmy();
  // Makes the general the army's leader: every other general serves under him.
  void SetLeader(CPerson* pLeader);
  // The general a portrait sprite shows (the army in holder order), or null.
  CPerson* GeneralOfPortrait(int32_t nSpriteID);
  // Drops the dragged general: on another portrait they change places when one of them leads
  // (the other then leads); on the generals button he leaves the army; else nothing changes.
  // True when the army changed.
  bool DropGeneral(CPerson* pDragged, int32_t nTargetSpriteID);
  // The holders and, in army order, a portrait of each general on them (the leader first).
  void CreateArmyPanel();
  // The general's information (paging through the army).
  void ShowGeneralInfo(CPerson* pGeneral);
  // The portraits made anew, each on the holder of its general's place in the army.
  void RefreshAllPortraits();
  // The general's portrait on the holder (-1: the first), made when the holder shows none yet, and
  // centred on it; null for no general. A holder's portrait shows whoever stood there when it was
  // made: RefreshAllPortraits deletes them all before it places the army anew.
  CDDSprite* PlacePortrait(CPerson* pGeneral, int32_t nHolderID);
  // The game description's gold and its battlefield's minimap, shown anew.
  void ShowGameDescription();
  std::string m_strShownMinimap;  // the picture file of the minimap shown
  // The portrait's badges (strength and morale, health, fatigue and, with troops, the unit type),
  // made once and shown only while the mouse is over the portrait.
  void UpdatePortraitBadges(CDDSprite* pPortrait, const CPerson& general);
  // The badges of the portrait under the mouse (a sprite id, -1 for none) show; the last one's hide.
  void ShowPortraitRollover(int32_t nSpriteID);
  // Reads the saved army record; only with its switch on does it become the army, the gold, the
  // nation, team and colour (the bonus gold credited with a pop-up).
  void ApplyArmyRecord();

  // ---- start ----
  // True when the two teams are not valid (a pop-up says why).
  bool CheckTeams();
  void PressStart();
  // The start is agreed: the own army goes to all and the lobby waits for the other's.
  void AgreeStart();
  void StartWait(uint32_t dwNow);
  // Leaves the session (after a departure during the start, a start wait run out, or Back).
  void LeaveSession(int nNextMode);
  // Writes the persons of both armies (file 3733) and the army record (3730).
  bool WriteBattlePersons();
  void FillTctcInfo(CTctcInfo& info);

  // Campaign 2 of the start master list, whose nations and generals the lobby uses.
  void ReadCampaign();

  // ---- chat ----
  void AddChatLine(const char16_t* pszName, const char16_t* pszText);
  // The typed line goes to all and into the own chat box; the entry line empties.
  void PostChatEntry();
  // Whether the entry line may take the character: its chat line, wrapped to the box, still
  // ends within the box's width.
  bool ChatLineTakes(char16_t ch);

  // ---- display ----
  void RebuildSlotDisplay();
  void ShowGold();
  // The icon beside the ready toggle.
  void ShowReadyButton(bool bReady);
  // The entry line as typed, from a later character on when the whole is wider than the box,
  // and the cursor at its end.
  void ShowChatEntry();
  // The localised name block of a nation of the lobby's campaign, or null.
  const CTextBlock* NationNameTemplate(int32_t nNation) const;
  void ShowPopup(const char* pszTag, CPoint2i ptText);
  // No holder is free for another general.
  void ShowFullArmyPopup();
  // The gold earned in the last battle, credited now.
  void ShowBonusGoldPopup(int32_t nBonusGold);

  // ---- data ----
  int32_t m_nGold = 0;
  CMultiSetupInfo m_setupInfo;
  bool m_bHostFailed = false;
  bool m_bJoinFailed = false;
  bool m_bReinitFailed = false;
  CPersonList m_listArmy;         // owned
  CPersonList m_aSlotArmies[2];   // owned
  int32_t m_nLeaderID = -1;
  bool m_bStartAgreed = false;
  plat::CriticalSection m_csArmies;
  plat::CriticalSection m_csPlayers;
  CBattleNetQueue m_Queue;
  CIntList m_listUsedColours;
  CMultiPlayerInfoList m_listComputerPlayers;  // owned
  CMultiPlayerInfoList m_listHumanPlayers;     // owned (reference-counted with the session)
  CIntList m_listClosedSlots;
  CMultiPlayerInfo* m_pLocalPlayer = nullptr;
  bool m_bPlayersChanged = false;
  bool m_bCursorRestored = false;
  bool m_bNewPlayerJoined = false;
  bool m_bPlayerLeft = false;
  bool m_bStarting = false;
  uint32_t m_dwStartTime = 0;
  // Per message type (0, 1, 2, 3, 12, 13 as indices 0..5) and slot.
  bool m_abAckReceived[6][2] = {};
  uint32_t m_adwSentTime[6][2];
  char16_t m_szChatEntry[LOBBY_CHAT_UNITS] = {};
  std::u16string m_strChat;  // the chat box's text
  std::map<int32_t, int32_t> m_mapGeneralCost;  // person id -> gold paid
  CCampaignData* m_pCampaign = nullptr;  // owned until handed to the battle
  CMultiArmyRecord* m_pArmyRecord = nullptr;
  bool m_bArmyRecordApplied = false;
  int32_t m_nNextArmyNumber = 0;  // next person number of the local slot's range
  CPersonList m_listAvailableGenerals;  // refers to the campaign's persons
  bool m_bNationStepForward = false;    // a nation change waits for its confirmation
  bool m_bNationStepBack = false;
  int m_nDroppedMessages = 0;     // refused lobby messages (each logged)
  uint32_t m_dwLastBlinkTime = 0;
  int32_t m_nRolloverSpriteID = -1;  // the sprite under the mouse

 protected:
  // The chat line takes every typed key while the player sits in a slot: a letter typed there is
  // no command.
  bool DialogHasTextEntryFocus() const override {
    return (m_pLocalPlayer && !m_bStarting) || CDDMode::DialogHasTextEntryFocus();
  }

 private:
  bool ProcessHumans(const uint8_t* pBody, uint32_t nBody, CMultiPlayerInfo& sender);
  bool ProcessComputers(const uint8_t* pBody, uint32_t nBody, CMultiPlayerInfo& sender);
  bool ProcessClosed(const uint8_t* pBody, uint32_t nBody, CMultiPlayerInfo& sender);
  bool ProcessArmy(const uint8_t* pBody, uint32_t nBody, CMultiPlayerInfo& sender);
  bool ProcessStart(CMultiPlayerInfo& sender);
  bool ProcessChat(const uint8_t* pData, CMultiPlayerInfo& sender);
  // A received player record that may stand in the lobby.
  bool IsValidRecord(const CMultiPlayerInfo& r) const;
  void MarkSent(int nTypeIndex, int32_t nSlot, uint32_t dwNow);
  // The one body of every send: a message of the type to one player or all, recorded for the
  // resend.
  void SendType(uint8_t nType, int64_t dpnidTo);
  HRESULT OnCreatePlayer(uint32_t dpnid, void** ppvContext);
  HRESULT OnDestroyPlayer(void* pvContext);
  // Lets go of a hold on a player record; the holder that lets go last deletes it, whether that is
  // the session leaving the player or a lobby message of the player still being handled. The
  // caller holds m_csPlayers.
  static void ReleasePlayer(CMultiPlayerInfo* pRecord);
  void CreateScene();
  void BuildButtons();
  void BuildSlotRows();
  void HandleClick(CPoint2i pt);
  void HandleButtons(CPoint2i pt);

  CDDStaticScene* m_pStaticScene = nullptr;
  // The portrait being dragged, a sprite of the scene: let go whenever the portraits are made
  // anew or the scene goes.
  CDDSprite* m_pDraggedPortrait = nullptr;
  CPoint2i m_ptDragStart{-1, -1};
};
