// The base of every mode (screen) of the game: the scene it draws, its one dialog, the record it
// leaves for the next mode, the mouse, the host list of network sessions, and the per-frame and
// per-message plumbing that runs before a mode's own code.
#pragma once
#include <cstdint>
#include "foundation/geometry/Point2i.h"
#include "foundation/containers/StrToIntMap.h"
#include "platform/Sync.h"
#include "platform/WinMessages.h"
#include "shell/InterModeData.h"

class CAviPlayer;
class CDDDialog;
class CDDSprite;
class CScene;

// Dialog type of the pause menu; its closing goes to HandleEscMenuClosing.
constexpr int32_t DIALOG_TYPE_ESC_MENU = 57;

// Network message ids the router answers itself.
constexpr uint32_t DPN_MSGID_ENUM_HOSTS_QUERY = 0xFFFF000A;
constexpr uint32_t DPN_MSGID_ENUM_HOSTS_RESPONSE = 0xFFFF000B;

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
  // The hand-over record is not deleted here: the shell passes it on or deletes it. The scene,
  // the dialog and the host list are freed by the derived mode's Release.
  virtual ~CDDMode();
  virtual void Release() = 0;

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
  // Opens the pause menu. No pause menu kind is built into the game yet, so this opens nothing
  // and returns 0.
  int OpenEscMenu(bool bFirst, bool bSecond, int nValue);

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

  // ---- data ----
  CAviPlayer* m_pAviPlayer = nullptr;
  CScene* m_pScene = nullptr;
  CDDDialog* m_pCurrentDialog = nullptr;  // owned
  CDDInterModeData* m_pInterModeData = nullptr;
  bool m_bEscBlocked = false;
  CStrToIntMap m_PortraitIndexMap;
  int32_t m_nSavedBitsPerPixel = 0;
  plat::CriticalSection m_csHostList;  // guards the host list of the multiplayer screens
  bool m_bEscMenuAllowed = true;
  CPoint2i m_ptMouse;
  CPoint2i m_ptPrevMouse;
  CDDSprite* m_pHoveredSprite = nullptr;
  bool m_bDialogOpen = false;
  bool m_bModeChangeAllowed = true;
  bool m_bClickedTarget = false;
  int32_t m_nScreenshotFrame = 0;
  bool m_bRecordScreenshots = false;
  int32_t m_nModeId = 0;
  bool m_bModeChangeSignalled = false;
  bool m_bDepthSwitched = false;
  bool m_bVideoSkipByClick = false;
  bool m_bClosingDialog = false;

 private:
  void UpdateTooltip();
  void OnEscapeKey();
  bool IsVideoPlaying() const { return m_pAviPlayer != nullptr; }
  // Whether the open dialog, or a dialog it holds, has a text entry with the keyboard focus.
  bool DialogHasTextEntryFocus() const;
};

// The one current mode (null between two modes and after a change to a mode without a class).
extern CDDMode* g_pCurrentMode;
// Id of the most recently constructed mode.
extern int32_t g_nCurrentModeId;
// Set when the shell starts shutting down; the network router then drops every message.
extern bool g_bShuttingDown;
// Taken by the network callback while it works in the current mode, and by the mode change while
// it deletes and replaces it, so a callback never runs in a mode being deleted.
extern plat::CriticalSection g_csCurrentMode;
