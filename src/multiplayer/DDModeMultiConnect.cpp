/*
 * Runs the screen where a player enters a host address, port and name, searches for games, and
 * joins one or goes on to create one. Typed characters and clicks arrive through
 * SpecificHandleMessage. StartSearch launches the enumeration, HandleNetworkMessage passes replies
 * to the host list, and once the wait is over SpecificAction calls FinishSearch, which copies the
 * list's pointers into the row array. A row must pass RefusalOf to become selected, and
 * SignalModeChange then hands its game on. Selection and scroll position are kept as ids offset by
 * MCONN_FIRST_ROW, with -1 for none.
 */
#include "multiplayer/DDModeMultiConnect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "multiplayer/MultiInput.h"
#include "multiplayer/records/MultiSetupInfo.h"
#include "multiplayer/records/MultiplayerGameInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/Clock.h"
#include "platform/DirectPlay8Address.h"
#include "platform/Messages.h"
#include "shell/FileDefs.h"
#include "shell/GameNetwork.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"

namespace {

// Copies at most nMax units and then terminates, so pOut needs room for nMax + 1. A 14-character
// name with nMax 10 fills units 0 to 9 and puts the terminator in unit 10; a null pIn gives an
// empty text.
void ConnectCopy(char16_t* pOut, const char16_t* pIn, int nMax) {
  int i = 0;
  for (; pIn && i < nMax && pIn[i]; ++i) pOut[i] = pIn[i];
  pOut[i] = 0;
}

// The reason is logged even when there is no scene to show a dialog over.
void ConnectPopup(CDDMode& mode, const char* pszTag, const char* pszBackground, CPoint2i ptText) {
  LogMessage(LOG_WARNING, "CDDModeMultiConnect: %s\n", pszTag);
  if (!mode.m_pScene) return;
  mode.NewDialog(new CDDDlgClickableImage(CPoint2i(212, 170), pszTag, FILE_AddVariantFolder(pszBackground).c_str(), ptText,
                                          false));
}

}  // namespace

// Takes pData over and deletes it whatever its type. A payload of another type, or none, leaves
// the fields at their defaults, and Init then looks up the stored player name.
CDDModeMultiConnect::CDDModeMultiConnect(CDDInterModeDataObj* pData) {
  if (auto* pInfo = dynamic_cast<CMultiConnectGameInfo*>(pData)) {
    m_ConnectInfo.CopyFrom(*pInfo);
    ConnectCopy(m_szPlayerName, pInfo->m_szPlayerName, 10);
    ConnectCopy(m_szHostIP, pInfo->m_szHostIP, 20);
    ConnectCopy(m_szPort, pInfo->m_szPort, 9);
  }
  delete pData;
  SetModeId(MODE_MCONN);
}

// The row array is emptied first because its pointers are borrowed from the host list.
CDDModeMultiConnect::~CDDModeMultiConnect() {
  ClearSessions();
  ClearHostList();
  Release();
}

// m_pScene and m_pStaticScene point at the same object, so it is deleted once and both are
// cleared.
void CDDModeMultiConnect::Release() {
  delete m_pScene;
  m_pScene = nullptr;
  m_pStaticScene = nullptr;
}

// Forgets the rows without deleting them: the entries belong to the host list. Selection and
// scroll position go too, since they are meaningless without the array.
void CDDModeMultiConnect::ClearSessions() {
  std::fill(std::begin(m_apHosts), std::end(m_apHosts), nullptr);
  m_nHostCount = 0;
  m_nSelectedID = -1;
  m_nFirstVisibleID = -1;
}

HRESULT CDDModeMultiConnect::Init() {
  Release();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  if (!m_pStaticScene->NewBackground(FILE_AddVariantFolder("Images\\multi\\multiconnect_bkgnd.jpg").c_str())) {
    Release();
    return E_FAIL;
  }
  // A name handed over by the previous screen wins over the stored one.
  if (!m_szPlayerName[0]) ConnectCopy(m_szPlayerName, MULTI_ReadPlayerName().c_str(), 10);
  CDDStaticScene& s = *m_pStaticScene;
  const std::string strButton = FILE_AddVariantFolder("Images\\multi\\multiconnect_btn_HostJoin.bmp");
  // The entry boxes have pictures of their own, as low as their rows lie apart (the buttons'
  // plate stood over the next box).
  const std::string strNameBox = FILE_AddVariantFolder("Images\\multi\\multiconnect_btn_players_name_entry_box.bmp");
  const std::string strPortBox = FILE_AddVariantFolder("Images\\multi\\multiconnect_btn_port_entry_box.bmp");
  struct Row {
    int32_t nID, x, y;
    const char16_t* pszCaption;
    const std::string& strCells;
  };
  const Row kRows[] = {{MCONN_HOST_BOX, 378, 22, u"", strNameBox},
                       {MCONN_PORT_BOX, 378, 42, u"", strPortBox},
                       {MCONN_NAME_BOX, 378, 62, u"", strNameBox},
                       {MCONN_JOIN, 560, 700, u"Join", strButton},
                       {MCONN_CREATE, 680, 700, u"Create game", strButton},
                       {MCONN_SEARCH, 440, 700, u"Search", strButton},
                       {MCONN_BACK, 880, 700, u"Back", strButton}};
  // Captions and typed texts lie on their buttons.
  for (const Row& r : kRows) {
    // The row's id also yields its image set id (20 + id) and its caption's text block id (200 +
    // id), so ids must not be chosen without regard to those ranges.
    const CDDCmdBtn* pButton = s.NewCmb3(r.strCells.c_str(), 20 + r.nID, r.nID, r.x, r.y, 5, true);
    if (!pButton) continue;
    if (r.pszCaption[0])
      if (CTextBlock* p = s.NewTextBlock(200 + r.nID, 12, r.pszCaption, CPoint2i(r.x + 8, r.y + 6)))
        p->m_nZ = pButton->m_nZ + 1;
  }
  // Each plate's label left of it, its typed text on it (text blocks 7, 8, 9).
  const char16_t* const kLabels[3] = {u"Host address", u"Port", u"Your name"};
  // The field ids run 1 to 3 and give both the text block id and the height. The port, field 2,
  // has its typed text in block 8 at y 44, two pixels below the top of its plate at 42.
  for (int32_t f = MCONN_HOST_BOX; f <= MCONN_NAME_BOX; ++f) {
    if (CTextBlock* p = s.NewTextBlock(MCONN_FIRST_LABEL + f - MCONN_HOST_BOX, 12, kLabels[f - MCONN_HOST_BOX],
                                       CPoint2i(270, 4 + 20 * f)))
      p->m_nZ = 6;
    if (CTextBlock* p = s.NewTextBlock(6 + f, 12, u"", CPoint2i(390, 4 + 20 * f))) p->m_nZ = 7;
  }
  // The caret starts hidden and appears once PlaceCaret finds an active field.
  if (CTextBlock* p = s.NewTextBlock(MCONN_CARET_TEXT, 12, u"_", CPoint2i(390, 4 + 20 * MCONN_NAME_BOX))) {
    p->m_nZ = 7;
    p->m_dwFlags |= RF_HIDDEN;
  }
  s.NewTextBlock(3, 12, u"Searching...", CPoint2i(420, 360));
  s.NewTextBlock(115, 12, u"", CPoint2i(700, 200));  // details of the selected session
  // Both calls need the text blocks made above: ShowFields fills them and hides the searching
  // notice while no search runs.
  ShowFields();
  ShowRows();
  // A failed DirectPlay start does not fail Init. The scene stays up because the explaining popup
  // needs one, and the flag makes SpecificHandleMessage raise it on the next message.
  if (!g_pDPlayManager && FAILED(GAME_InitDirectPlay())) {
    GAME_FreeDirectPlay();
    LogMessage(75, "CDDModeMultiConnect: DirectPlay init failed.\n");
    m_bNoDirectPlay = true;
  }
  return 0;
}

void CDDModeMultiConnect::ShowFields() {
  if (!m_pStaticScene) return;
  const char16_t* apTexts[3] = {m_szHostIP, m_szPort, m_szPlayerName};
  for (int i = 0; i < 3; ++i)
    if (CTextBlock* p = m_pStaticScene->GetTextBlock(7 + i)) p->SetText(apTexts[i]);
  // The caret is placed after the texts are set because its position is measured from the typed
  // text's width.
  if (m_nActiveField != -1) PlaceCaret();
  if (CTextBlock* p = m_pStaticScene->GetTextBlock(3)) {
    if (m_bSearching)
      p->m_dwFlags &= ~RF_HIDDEN;
    else
      p->m_dwFlags |= RF_HIDDEN;
  }
}

// Pass -1 to end typing. The field must be stored before PlaceCaret runs, as that reads it to show
// or hide the caret, and restarting the blink clock keeps a fresh caret visible for a full
// interval.
void CDDModeMultiConnect::SetActiveField(int32_t nField) {
  m_nActiveField = nField;
  m_bCursorBlinking = nField != -1;
  m_dwLastBlinkTime = plat::GetTime();
  if (!m_pStaticScene) return;
  for (int32_t f = MCONN_HOST_BOX; f <= MCONN_NAME_BOX; ++f)
    if (auto* p = dynamic_cast<CDDCmdBtn*>(m_pStaticScene->GetSprite(f))) p->SetPressed(f == nField);
  PlaceCaret();
}

// Puts the caret right behind the active field's text: a text at x 390 that measures 35 pixels
// puts it at 425, and an absent text counts as width 0. It always unhides the caret when a field
// is active, so typing also makes a blinked-out caret reappear.
void CDDModeMultiConnect::PlaceCaret() {
  CTextBlock* pCaret = m_pStaticScene ? m_pStaticScene->GetTextBlock(MCONN_CARET_TEXT) : nullptr;
  if (!pCaret) return;
  const CTextBlock* pText = m_nActiveField != -1 ? m_pStaticScene->GetTextBlock(6 + m_nActiveField) : nullptr;
  if (!pText) {
    pCaret->m_dwFlags |= RF_HIDDEN;
    return;
  }
  const int nWidth = pText->GetText() ? GAME_GetStringSize(pText->GetText(),
                                                           FindOrLoadFont(g_FontManager, pText->m_nFontID), 0).m_nCX
                                      : 0;
  pCaret->m_nX = pText->m_nX + nWidth;
  pCaret->m_nY = pText->m_nY;
  pCaret->m_dwFlags &= ~RF_HIDDEN;
}

void CDDModeMultiConnect::ShowRows() {
  if (!m_pStaticScene) return;
  // Texts of all possible rows are removed, not just the visible ones, because their ids follow
  // the session index and the visible window may have moved since.
  for (int i = 0; i < MCONN_MAX_SESSIONS; ++i) m_pStaticScene->DeleteTextBlock(MCONN_FIRST_ROW_TEXT + i, true);
  const int nFirst = FirstVisibleIndex();
  // The id and the printed number follow the session index, the height follows the place in the
  // window. With nFirst 2, session index 4 is drawn as "5. " at y 150 + 30 * 2 = 210.
  for (int i = nFirst; i < m_nHostCount && i < nFirst + MCONN_VISIBLE_ROWS; ++i) {
    char16_t sz[80];
    std::u16string row(i == SelectedIndex() ? u"> " : u"");
    const std::string number = std::to_string(i + 1) + ". ";
    for (char c : number) row += static_cast<char16_t>(c);
    // The name is cut to 51 characters so that marker, number and name together stay within the 79
    // that sz can take.
    if (const CEnumeratedHost* pHost = m_apHosts[i]) row += pHost->m_strSessionName.substr(0, 51);
    ConnectCopy(sz, row.c_str(), 79);
    m_pStaticScene->NewTextBlock(MCONN_FIRST_ROW_TEXT + i, 12, sz, CPoint2i(40, 150 + 30 * (i - nFirst)));
  }
}

// Returns false when the character changes nothing: an unknown field, a backspace in an empty
// text, a character the field does not accept, or a full field.
bool CDDModeMultiConnect::TypeChar(int32_t nField, int c) {
  char16_t* pText = nField == MCONN_HOST_BOX ? m_szHostIP : nField == MCONN_PORT_BOX ? m_szPort
                                                        : nField == MCONN_NAME_BOX ? m_szPlayerName
                                                                                   : nullptr;
  if (!pText) return false;
  // These limits match the lengths the constructor copies; the unit after the last character is
  // needed for the terminator.
  const size_t nMax = nField == MCONN_HOST_BOX ? 20 : nField == MCONN_PORT_BOX ? 9 : 10;
  size_t n = 0;
  while (pText[n]) ++n;
  if (c == 8) {
    if (n == 0) return false;
    pText[n - 1] = 0;
  } else if (c == 10 || c == 13) {
    // Enter ends typing, except in an empty name field, which stays active.
    if (nField == MCONN_NAME_BOX && n == 0) return false;
    SetActiveField(-1);
  } else {
    const bool bDigit = c >= '0' && c <= '9';
    const bool bAccepted = nField == MCONN_HOST_BOX ? bDigit || c == '.' : nField == MCONN_PORT_BOX ? bDigit
                                                                                                     : c >= 32 && c <= 126;
    if (!bAccepted || n >= nMax) return false;
    pText[n] = static_cast<char16_t>(c);
    pText[n + 1] = 0;
  }
  ShowFields();
  return true;
}

bool CDDModeMultiConnect::StartSearch(uint32_t dwWaitMs) {
  uint32_t dwPort = 0;
  // The port is checked before anything is cleared, so a bad one leaves the previous results on
  // screen.
  if (!MULTI_ParsePort(m_szPort, &dwPort)) {
    ConnectPopup(*this, "LOCALTEXT_MULTICONNECT_BAD_PORT", "Images\\multi\\dlg_bkgnd_default.bmp", CPoint2i(50, 50));
    return false;
  }
  // The rows must let go of their entries before a new enumeration starts, because the old ones
  // last only until then.
  ClearSessions();
  ShowRows();
  EnumerateHosts(DPLAY_APPLICATION_GUID, m_szHostIP[0] ? m_szHostIP : nullptr, dwPort);
  m_bSearching = true;
  m_dwSearchStart = plat::GetTime();
  m_dwSearchWait = dwWaitMs;
  ShowFields();
  return true;
}

// Stops the enumeration and turns whatever has been gathered into rows. Any earlier selection is
// dropped, so the player has to pick again.
void CDDModeMultiConnect::FinishSearch() {
  if (g_pDPlayManager && g_pDPlayManager->m_pDPPeer)
    g_pDPlayManager->m_pDPPeer->CancelAsyncOperation(0, plat::DPNCANCEL_ENUM);
  m_bSearching = false;
  ClearSessions();
  {
    // Replies reach the list through the network callback, so it is walked under its lock.
    plat::Lock lock(m_csHostList);
    // Replies still arriving only add entries: those listed stay as they are.
    if (m_pHostList)
      for (CEnumeratedHost* pEntry : *m_pHostList) {
        // The row array has a fixed size; hosts beyond it are not listed.
        if (m_nHostCount >= MCONN_MAX_SESSIONS) break;
        m_apHosts[m_nHostCount++] = pEntry;
      }
  }
  // With no hosts the id stays at the -1 that ClearSessions gave it.
  if (m_nHostCount > 0) m_nFirstVisibleID = MCONN_FIRST_ROW;
  ShowFields();
  ShowRows();
}

// Returns null when the game can be joined, otherwise the text tag that says why not. The
// description has to be parsed before its version and battlefield can be judged, and the first
// failing test decides the message.
const char* CDDModeMultiConnect::RefusalOf(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_nHostCount || !m_apHosts[nIndex]) return "LOCALTEXT_MULTISETUP_JOIN_ERR";
  const std::vector<uint8_t>& bytes = m_apHosts[nIndex]->m_GameInfoBytes;
  CMultiplayerGameInfo info;
  if (bytes.empty() || !info.LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size())))
    return "LOCALTEXT_MULTIPLAY_BAD_GAME_DESCRIPTION";
  const CMyWideString& local = g_pOptions ? g_pOptions->m_strVersionText : CMyWideString();
  if (std::u16string(info.m_strVersion.GetString()) != std::u16string(local.GetString()))
    return "LOCALTEXT_MULTIPLAY_NOT_SAME_VERSION";
  if (!MULTI_IsUsableBattlefieldName(info.m_strBattlefield.GetString())) return "LOCALTEXT_MULTIPLAY_NO_SUCH_BATTLEFIELD";
  return nullptr;
}

// A refused row also cancels the earlier selection, so Join stays without effect until a row is
// accepted.
bool CDDModeMultiConnect::SelectRow(int nIndex) {
  if (const char* pszWhy = RefusalOf(nIndex)) {
    ConnectPopup(*this, pszWhy, "Images\\multi\\dlg_bkgnd_default.bmp", CPoint2i(50, 50));
    m_nSelectedID = -1;
    ShowRows();
    return false;
  }
  m_nSelectedID = MCONN_FIRST_ROW + nIndex;
  if (m_pStaticScene) {
    // RefusalOf has just parsed these same bytes successfully, which is why the result is ignored
    // here.
    CMultiplayerGameInfo info;
    const std::vector<uint8_t>& bytes = m_apHosts[nIndex]->m_GameInfoBytes;
    (void)info.LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size()));
    char sz[120];
    std::snprintf(sz, sizeof sz, "%ld gold", static_cast<long>(info.m_nGold));
    if (CTextBlock* p = m_pStaticScene->GetTextBlock(115)) p->SetTextFromNarrow(sz);
    ShowMinimap(info.m_strBattlefield.GetString());
  }
  ShowRows();
  return true;
}

void CDDModeMultiConnect::ShowMinimap(const char* pszBattlefield) {
  // The battlefield shows as its minimap under the gold: its name is a file's, no player's word.
  CDDStaticScene& s = *m_pStaticScene;
  CMyString strMinimap;
  FILE_GetMinimapFileName(pszBattlefield, strMinimap);
  // The scene's textures are kept by image set id: the old picture's must go with it.
  if (g_pRenderer && s.GetImageSet(MCONN_MINIMAP_SET)) g_pRenderer->ReleaseImageSetTextures(nullptr);
  // The old set must be gone before the new one is created under the same id.
  s.DeleteImageSet(MCONN_MINIMAP_SET, true);
  CDDImageSet* pSet = s.NewImageSet(strMinimap.GetString(), MCONN_MINIMAP_SET, 1, 1, nullptr, false);
  // A sprite left from an earlier selection still refers to the deleted set, so it is pointed at
  // the new one even when that is null, and is then hidden.
  if (CDDSprite* p = s.GetSprite(MCONN_MINIMAP)) {
    p->m_pImageSet = pSet;
    p->SetVisible(pSet != nullptr);
  } else if (pSet) {
    s.NewSprite2(pSet, MCONN_MINIMAP, 700, 230, 3);
  }
}

// A step that would leave the list is refused whole, not shortened. With one host more than the
// rows can show, the first index may be 0 or 1, so a delta of 2 from 0 does nothing.
void CDDModeMultiConnect::ScrollRows(int nDelta) {
  if (m_nHostCount <= MCONN_VISIBLE_ROWS) return;
  const int nFirst = FirstVisibleIndex() + nDelta;
  if (nFirst < 0 || nFirst + MCONN_VISIBLE_ROWS > m_nHostCount) return;
  m_nFirstVisibleID = MCONN_FIRST_ROW + nFirst;
  ShowRows();
}

HRESULT CDDModeMultiConnect::SpecificAction() {
  // The search ends by elapsed time alone, however many replies have come in.
  if (m_bSearching && plat::GetTime() - m_dwSearchStart >= m_dwSearchWait) FinishSearch();
  // The caret blinks while a plate takes text.
  if (m_bCursorBlinking && m_pStaticScene && plat::GetTime() - m_dwLastBlinkTime >= MCONN_CARET_BLINK_MS)
    if (CTextBlock* p = m_pStaticScene->GetTextBlock(MCONN_CARET_TEXT)) {
      // Each interval flips the hidden bit. Ending typing clears m_bCursorBlinking and hides the
      // caret, so it cannot blink back into view.
      p->m_dwFlags ^= RF_HIDDEN;
      m_dwLastBlinkTime = plat::GetTime();
    }
  return CDDMode::SpecificAction();
}

// Replies only go to the host list; the rows on screen do not change until FinishSearch runs.
HRESULT CDDModeMultiConnect::HandleNetworkMessage(void* /*pContext*/, uint32_t dwMessageId, void* pMessage) {
  if (dwMessageId == plat::DPN_MSGID_ENUM_HOSTS_RESPONSE)
    AddEnumeratedHost(static_cast<const plat::DPNMSG_ENUM_HOSTS_RESPONSE*>(pMessage));
  return 0;
}

LRESULT CDDModeMultiConnect::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // Without DirectPlay the screen takes no input of its own: the popup is raised whenever no
  // dialog is open, and the message goes to the default window procedure.
  if (m_bNoDirectPlay) {
    if (!m_pCurrentDialog)
      ConnectPopup(*this, "LOCALTEXT_MULTICONNECT_NO_DP", "Images\\wrld\\dlg_bkgnd_default.bmp", CPoint2i(20, 50));
    return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  }
  // The character is narrowed to a signed byte, so codes from 128 up turn negative (0xE9 becomes
  // -23) and every field refuses them.
  if (nMessage == plat::WM_CHAR && m_nActiveField != -1) {
    (void)TypeChar(m_nActiveField, static_cast<signed char>(wParam & 0xFF));
  } else if (nMessage == plat::WM_LBUTTONUP && m_pStaticScene) {
    const CPoint2i pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
    // A hidden or absent sprite never counts as hit.
    auto hit = [&](int32_t nID) {
      const CDDSprite* p = m_pStaticScene->GetSprite(nID);
      return p && !(p->m_dwFlags & RF_HIDDEN) && p->HitTest(pt, true, false, false);
    };
    // Every click settles the active field first: on a plate it starts typing there, anywhere
    // else, buttons included, it ends typing.
    int32_t nActive = -1;
    for (int32_t f = MCONN_HOST_BOX; f <= MCONN_NAME_BOX; ++f)
      if (hit(f)) nActive = f;
    SetActiveField(nActive);
    // Clicking away can leave the name field empty, unlike Enter, so Join and Create test the name
    // here.
    const bool bNamed = m_szPlayerName[0] != 0;
    if (hit(MCONN_JOIN) && m_nSelectedID != -1) {
      if (bNamed)
        SignalModeChange(MODE_MSETUP);
      else
        ConnectPopup(*this, "LOCALTEXT_MULTICONNECT_ENTER_PLAYER_NAME", "Images\\wrld\\dlg_bkgnd_default.bmp",
                     CPoint2i(65, 27));
    } else if (hit(MCONN_CREATE)) {
      if (bNamed)
        SignalModeChange(MODE_MCREATEGAME);
      else
        ConnectPopup(*this, "LOCALTEXT_MULTICONNECT_ENTER_PLAYER_NAME", "Images\\wrld\\dlg_bkgnd_default.bmp",
                     CPoint2i(65, 27));
    } else if (hit(MCONN_SEARCH) && !m_bSearching) {
      (void)StartSearch(MCONN_SEARCH_MS);
    } else if (hit(MCONN_BACK)) {
      SignalModeChange(MODE_MENU);
    } else {
      // Rows are plain text without sprites, so the click is matched against the positions
      // ShowRows uses. With nFirst 2, a click at y 215 falls into 210 to 239 and picks index 4.
      // SelectRow rebuilds the row texts, so pRow is fetched anew for each row.
      const int nFirst = FirstVisibleIndex();
      for (int i = nFirst; i < m_nHostCount && i < nFirst + MCONN_VISIBLE_ROWS; ++i) {
        const CTextBlock* pRow = m_pStaticScene->GetTextBlock(MCONN_FIRST_ROW_TEXT + i);
        const int y = 150 + 30 * (i - nFirst);
        if (pRow && pt.m_nY >= y && pt.m_nY < y + 30 && pt.m_nX >= 40 && pt.m_nX < 400) (void)SelectRow(i);
      }
    }
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

int CDDModeMultiConnect::HandleDialogClosing(CDDDialog* pDialog) {
  // With no DirectPlay manager the screen is of no use, so closing a dialog leads back to the
  // menu.
  if (!g_pDPlayManager) SignalModeChange(MODE_MENU);
  return CDDMode::HandleDialogClosing(pDialog);
}

// Builds the payload for the next mode and passes it on in the base class's record. Returns null
// without storing the player name when a change is barred or already signalled, or when the lobby
// is asked for without a valid selection.
CDDInterModeData* CDDModeMultiConnect::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed || m_bModeChangeSignalled) return nullptr;
  CDDInterModeDataObj* pPayload = nullptr;
  if (nNextMode == MODE_MSETUP) {
    const int nSelected = SelectedIndex();
    if (nSelected < 0 || nSelected >= m_nHostCount || !m_apHosts[nSelected]) return nullptr;
    const CEnumeratedHost& host = *m_apHosts[nSelected];
    // The lobby gets its own parsed description and name, so it needs nothing from this screen's
    // host list.
    auto* pSetup = new CMultiSetupInfo;
    const std::vector<uint8_t>& bytes = host.m_GameInfoBytes;
    (void)pSetup->m_GameInfo.LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size()));
    ConnectCopy(pSetup->m_szPlayerName, m_szPlayerName, 10);
    // The lobby joins through a copy of this address: it lives as long as the program's session
    // does, the host list's own only until the next search.
    if (host.m_pHostAddress) (void)host.m_pHostAddress->Duplicate(&pSetup->m_pHostAddress);
    pSetup->m_bIsHost = false;
    pPayload = pSetup;
  } else if (nNextMode == MODE_MCREATEGAME) {
    // Creating a game needs only the name and port; the typed host address is not passed on.
    auto* pCreate = new CMultiCreateGameInfo;
    ConnectCopy(pCreate->m_szPlayerName, m_szPlayerName, 10);
    ConnectCopy(pCreate->m_szPort, m_szPort, 9);
    pPayload = pCreate;
  }
  (void)MULTI_WritePlayerName(m_szPlayerName);
  CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
  // The record takes the payload over. If the base class gave no record, the payload is deleted
  // here, and for modes without one this deletes null, which does nothing.
  if (pRecord && pPayload)
    pRecord->SetData(pPayload);
  else
    delete pPayload;
  return pRecord;
}
