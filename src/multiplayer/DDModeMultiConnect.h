// The door to multiplayer (mode 16): the player types a name, optionally a host address and port,
// searches for sessions and joins one (on to the lobby) or goes on to create a game. The search
// runs while the screen keeps drawing and answering messages; a session whose game description
// cannot be read, is of another version or names a battlefield this installation lacks is listed
// but cannot be joined.
#pragma once

#include <cstdint>

#include "multiplayer/MultiGameInfo.h"
#include "shell/DDMode.h"

class CDDStaticScene;

enum : int32_t {
  MCONN_BACK = 0,
  MCONN_HOST_BOX = 1,
  MCONN_PORT_BOX = 2,
  MCONN_NAME_BOX = 3,
  MCONN_JOIN = 4,
  MCONN_CREATE = 5,
  MCONN_SEARCH = 6,
  MCONN_FIRST_ROW = 9,  // + index, at most 100 rows
};
// Text blocks: the labels of the three plates (+ 0 host, 1 port, 2 name) and the text caret.
constexpr int32_t MCONN_FIRST_LABEL = 4;
constexpr int32_t MCONN_CARET_TEXT = 123;
// The selected session's battlefield: its minimap's sprite and image set.
constexpr int32_t MCONN_MINIMAP = 110;
constexpr int32_t MCONN_MINIMAP_SET = 108;
// The session rows' texts (+ index): apart from the plates' texts, which a list shown anew must
// not delete.
constexpr int32_t MCONN_FIRST_ROW_TEXT = 300;
constexpr uint32_t MCONN_CARET_BLINK_MS = 500;

constexpr int MCONN_MAX_SESSIONS = 100;
constexpr int MCONN_VISIBLE_ROWS = 6;
constexpr uint32_t MCONN_SEARCH_MS = 10000;

class CDDModeMultiConnect : public CDDMode {
 public:
  explicit CDDModeMultiConnect(CDDInterModeDataObj* pData);
  ~CDDModeMultiConnect() override;

  HRESULT HandleNetworkMessage(void* pContext, uint32_t dwMessageId, void* pMessage) override;
  CDDInterModeData* SignalModeChange(int nNextMode) override;
  HRESULT Init() override;
  HRESULT SpecificAction() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  void Release() override;

  // A character typed into the field (MCONN_HOST_BOX, _PORT_BOX, _NAME_BOX): true when taken.
  bool TypeChar(int32_t nField, int c);
  // Starts a search of the typed address and port; false (pop-up) for a port text that is no port.
  bool StartSearch(uint32_t dwWaitMs);
  // Ends the search: the found sessions become the list (at most 100).
  void FinishSearch();
  // Why a listed session cannot be joined: null when it can.
  const char* RefusalOf(int nIndex) const;
  // Selects a row (index into the list); false with a pop-up when the session cannot be joined.
  bool SelectRow(int nIndex);
  // Shows the minimap of the battlefield of that name in the selected session's details.
  void ShowMinimap(const char* pszBattlefield);
  void ScrollRows(int nDelta);

  CMultiConnectGameInfo m_ConnectInfo;
  char16_t m_szHostIP[21] = {};
  char16_t m_szPort[10] = {};
  char16_t m_szPlayerName[11] = {};
  int32_t m_nActiveField = -1;
  int32_t m_nHostCount = 0;  // sessions listed, at most 100
  // Row ids (MCONN_FIRST_ROW + index) of the topmost visible row (-1 without a list) and of the
  // selected row (-1 for none).
  int32_t m_nFirstVisibleID = -1;
  int32_t m_nSelectedID = -1;
  // The host-list entries behind the rows, by index. The mode's host list owns them; only the next
  // search empties it, and that search empties these rows first.
  CEnumeratedHost* m_apHosts[MCONN_MAX_SESSIONS] = {};
  bool m_bSearching = false;
  uint32_t m_dwSearchStart = 0;
  uint32_t m_dwSearchWait = MCONN_SEARCH_MS;
  bool m_bNoDirectPlay = false;
  bool m_bCursorBlinking = false;  // a plate takes the typed text and the caret blinks
  uint32_t m_dwLastBlinkTime = 0;

 protected:
  // A plate taking the typed text has the keys: a letter typed there is no command.
  bool DialogHasTextEntryFocus() const override { return m_nActiveField != -1 || CDDMode::DialogHasTextEntryFocus(); }

 private:
  void ClearSessions();
  void ShowFields();
  void ShowRows();
  // The plate that takes the typed text (-1: none) shows pressed, with the caret after its text.
  void SetActiveField(int32_t nField);
  void PlaceCaret();
  // The index of the topmost visible row (0 without a list) and of the selected row (-1: none).
  int FirstVisibleIndex() const {
    return m_nFirstVisibleID == -1 ? 0 : m_nFirstVisibleID - MCONN_FIRST_ROW;
  }
  int SelectedIndex() const { return m_nSelectedID == -1 ? -1 : m_nSelectedID - MCONN_FIRST_ROW; }

  CDDStaticScene* m_pStaticScene = nullptr;
};
