// The base of every mode (screen) of the game: the scene it draws, its one dialog, the record it
// leaves for the next mode, the mouse, the host list of network sessions, and the per-frame and
// per-message plumbing that runs before a mode's own code.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "foundation/containers/StrToIntMap.h"
#include "foundation/geometry/Point2i.h"
#include "platform/DirectPlay8Peer.h"
#include "platform/Sync.h"
#include "platform/WinMessages.h"
#include "shell/InterModeData.h"

class CAviPlayer;
class CCampaignData;
class CDDDialog;
class CDDInterModeDataObj;
class CDDMode;
class CDDSprite;
class CScene;

// Dialog type of the pause menu; its closing goes to HandleEscMenuClosing.
constexpr int32_t DIALOG_TYPE_ESC_MENU = 57;

// The pause menu as the shell sees it. Its classes stand above the shell, with the dialogs: the
// program hands the shell their maker once at start-up (MODE_SetEscMenuMaker).
struct SEscMenuResult {
  bool bMainMenu = false;                     // leave for the main menu
  CDDInterModeDataObj* pWorldLoad = nullptr;  // a loaded game for the campaign map (the caller's)
  CDDInterModeDataObj* pMission = nullptr;    // a loaded game for the mission screen (the caller's)
};
// The running variant's pause menu for the mode, with its save and load buttons allowed or not and
// the load target stored; null when there is none.
using EscMenuCreator = CDDDialog* (*)(CDDMode& mode, bool bSaveAllowed, bool bLoadAllowed,
                                      int nLoadTarget);
// What the closing menu asks the mode to do; the payloads go to the caller.
using EscMenuResultTaker = SEscMenuResult (*)(CDDDialog& menu);
void MODE_SetEscMenuMaker(EscMenuCreator pfnCreate, EscMenuResultTaker pfnTake);

// Network message ids the router answers itself.
using plat::DPN_MSGID_ENUM_HOSTS_QUERY;
using plat::DPN_MSGID_ENUM_HOSTS_RESPONSE;

// Mode id of the multiplayer lobby, the only mode that answers enumeration queries.
constexpr int32_t MODE_ID_LOBBY = 18;

// A session found by host enumeration. The description copy has its session-name, password and
// reserved-data pointers and the reserved-data size cleared; the reserved data (the host's game
// description record) is kept as bytes, the address is a duplicate owned by the entry.
struct CEnumeratedHost {
  plat::DPN_APPLICATION_DESC m_AppDesc;
  std::vector<uint8_t> m_GameInfoBytes;
  plat::DirectPlay8Address* m_pHostAddress = nullptr;
  std::u16string m_strSessionName;
};

class CDDMode {
 public:
  CDDMode();
  CDDMode(const CDDMode&) = delete;
  CDDMode& operator=(const CDDMode&) = delete;

  // ---- virtual operations in slot order ----
  virtual HRESULT HandleNetworkMessage(void* pContext, uint32_t dwMessageId, void* pMessage);
  virtual void PrepareScene();
  // Only the first signal of a mode counts: later ones return null and change nothing.
  virtual CDDInterModeData* SignalModeChange(int nNextMode);
  virtual HRESULT Init() = 0;
  virtual HRESULT SpecificAction();
  virtual void DrawScene();
  virtual LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                        LPARAM lParam);
  virtual int HandleDialogClosing(CDDDialog* pDialog);
  virtual void OnVideoFinished() {}
  virtual void HandleEscMenuClosing(CDDDialog* pMenu);
  virtual void OnEscMenuOpened() {}
  // A mode's own use of the Esc key before the shell's (films, the pause menu): true when the
  // mode took it.
  virtual bool HandleModeEscape() { return false; }
  // The campaign the pause menu's save dialog saves: the campaign map's, the after-battle
  // screen's and the mission screen's; null where there is nothing to save.
  virtual CCampaignData* GetCampaignForPauseMenu() const { return nullptr; }
  // Whether the pause menu that Esc opens lets the player save (only the campaign map does).
  virtual bool EscAllowsSave() const { return false; }
  // Whether the lobby answers a host-enumeration query now (only asked in the lobby mode).
  virtual bool AnswersEnumQuery() { return false; }
  // The hand-over record is not deleted here: the shell passes it on or deletes it. The scene,
  // the dialog and the host list are freed by the derived mode's Release.
  virtual ~CDDMode();
  virtual void Release() = 0;

  // Copies the options record's video switches into the renderer's settings.
  static void ApplyVideoOptions();

  // ---- per frame and per message ----
  HRESULT Action();
  LRESULT HandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

  // ---- movies ----
  // Plays the film of the data-file id over the whole screen; with bSkipByClick a left click
  // stops it (Esc always does). A film that cannot be played stops at once: OnVideoFinished is
  // then called before PlayVideo returns.
  void PlayVideo(int32_t nFileId, bool bSkipByClick);
  // Ends the film (nothing without one), restores the display depth and palette and calls
  // OnVideoFinished.
  void StopVideo();

  // ---- dialogs ----
  // Pushes the pointer cursor, closes the dialog still open and makes this one current (owned).
  int NewDialog(CDDDialog* pDialog);
  // Pops one cursor; closes and deletes the open dialog (not re-entrant).
  void CloseDialog();
  // Opens the running variant's pause menu as the current dialog, with its save and load buttons
  // allowed or not and the load target stored, then calls OnEscMenuOpened. Without a scene, or
  // before the program made the menu known, nothing opens. Returns 0.
  int OpenEscMenu(bool bSaveAllowed, bool bLoadAllowed, int nLoadTarget);

  // ---- identity ----
  // Records the id in the hand-over record, the mode and g_nCurrentModeId.
  void SetModeId(int nModeId);
  const char* GetModeName() const;
  // Names get 0, 1, 2, ... in the order of their first use.
  int GetPortraitIndex(const char* pszName);

  // ---- network ----
  // Called on a network thread: answers enumeration queries only in the lobby, and drops every
  // message while the shell shuts down or once a mode change is pending.
  HRESULT RouteNetworkMessage(void* pContext, uint32_t dwMessageId, void* pMessage);
  // Empties the host list (under m_csHostList).
  void ClearHostList();
  // With a session manager: clears the list and starts a search for sessions of the application
  // at the host address (null: the local network) and port.
  void EnumerateHosts(const plat::Guid& guidApp, const char16_t* pwszHostAddress, uint32_t dwPort);
  // Records an enumeration reply at the front of the list unless its session (instance GUID) is
  // listed already. A reply whose address cannot be copied is dropped.
  void AddEnumeratedHost(const plat::DPNMSG_ENUM_HOSTS_RESPONSE* pReply);

  // ---- data ----
  CAviPlayer* m_pAviPlayer = nullptr;
  CScene* m_pScene = nullptr;
  CDDDialog* m_pCurrentDialog = nullptr;  // owned, through the scene when it has one
  // Owned until the shell takes it out to hand it to the next mode; the destructor deletes what
  // is still held.
  CDDInterModeData* m_pInterModeData = nullptr;
  bool m_bEscBlocked = false;
  CStrToIntMap m_PortraitIndexMap;
  int32_t m_nSavedBitsPerPixel = 0;
  plat::CriticalSection m_csHostList;  // guards m_pHostList
  // Sessions found by enumeration, newest first (owned; the base destructor frees what is left).
  std::list<CEnumeratedHost*>* m_pHostList = nullptr;
  bool m_bEscMenuAllowed = true;
  CPoint2i m_ptMouse;
  CPoint2i m_ptPrevMouse;
  CDDSprite* m_pHoveredSprite = nullptr;
  bool m_bDialogOpen = false;
  bool m_bDialogOutsideScene = false;  // the open dialog was opened without a scene to hold it
  bool m_bModeChangeAllowed = true;
  bool m_bClickedTarget = false;
  int32_t m_nScreenshotFrame = 0;
  bool m_bRecordScreenshots = false;
  int32_t m_nModeId = 0;
  bool m_bModeChangeSignalled = false;
  bool m_bDepthSwitched = false;
  bool m_bVideoSkipByClick = false;
  bool m_bClosingDialog = false;

 protected:
  // Whether the open dialog, or a dialog it holds, has a text entry with the keyboard focus; a
  // mode with a text line of its own adds it.
  virtual bool DialogHasTextEntryFocus() const;

 private:
  void UpdateTooltip();
  void OnEscapeKey();
  bool IsVideoPlaying() const { return m_pAviPlayer != nullptr; }
};

// The one current mode (null between two modes and after a change to a mode without a class).
extern CDDMode* g_pCurrentMode;
// Id of the most recently constructed mode.
extern int32_t g_nCurrentModeId;
// Set when the shell starts shutting down; the network router then drops every message.
extern bool g_bShuttingDown;
// Taken by the network callback while it works in the current mode, and by the mode change while
// it deletes and replaces it, so a callback never runs in a mode being deleted. The new mode's
// Init runs outside it: a mode's network handler may run while its Init does.
extern plat::CriticalSection g_csCurrentMode;
