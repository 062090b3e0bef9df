/*
 * Runs the shared part of a mode before the derived mode's own code. Each frame, Action deals with
 * a finished film, then the dialog, then sound, film picture, screenshots and tooltip, and ends in
 * SpecificAction. DrawScene shows either the film's picture or the scene. Window messages pass
 * through HandleMessage to the open dialog and, unless it keeps them, on to SpecificHandleMessage.
 * A mode asks to be left through SignalModeChange, which fills the hand-over record. Network
 * messages arrive through RouteNetworkMessage on another thread, so the host list has a lock of
 * its own.
 */
#include "shell/DDMode.h"

#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "foundation/io/Log.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "shell/AviPlayer.h"
#include "shell/CursorStyles.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"
#include "shell/SoundX.h"

CDDMode* g_pCurrentMode = nullptr;
int32_t g_nCurrentModeId = 0;
bool g_bShuttingDown = false;
plat::CriticalSection g_csCurrentMode;

namespace {
// Mouse messages pack x into the low 16 bits and y into the high 16 bits: 0x00640032 gives x = 50
// and y = 100.
CPoint2i MousePoint(LPARAM lParam) {
  return CPoint2i(static_cast<int32_t>(plat::LOWORD(static_cast<WPARAM>(lParam))),
                  static_cast<int32_t>(plat::HIWORD(static_cast<WPARAM>(lParam))));
}
}  // namespace

CDDMode::CDDMode()
    : m_pInterModeData(new CDDInterModeData), m_pHostList(new std::list<CEnumeratedHost*>) {
  if (g_pRenderer) m_nSavedBitsPerPixel = g_pRenderer->GetBitsPerPixel();
}

// The film is ended by deleting its player and not through StopVideo, so OnVideoFinished is not
// called and the display depth is not switched back here. The host list is emptied before it is
// deleted, because its entries own their addresses.
CDDMode::~CDDMode() {
  // A dialog opened without a scene belongs to the mode (a scene deletes the dialog it shows).
  if (m_pCurrentDialog && m_bDialogOutsideScene) delete m_pCurrentDialog;
  m_pCurrentDialog = nullptr;
  // The hand-over record the mode still holds goes with it: the shell takes the record out of a
  // mode before deleting it when it hands the record on.
  delete m_pInterModeData;
  m_pInterModeData = nullptr;
  // A mode deleted while its film runs must not leave the cursor hidden.
  delete m_pAviPlayer;
  m_pAviPlayer = nullptr;
  // Network threads reach a mode only under the mode lock, which the deleting thread holds.
  ClearHostList();
  delete m_pHostList;
  m_pHostList = nullptr;
}

HRESULT CDDMode::HandleNetworkMessage(void*, uint32_t, void*) { return 0; }

void CDDMode::PrepareScene() {
  if (m_pScene) m_pScene->PrepareForRendering();
}

// Clearing m_bModeChangeAllowed is what makes the first target stand. The returned record still
// belongs to the mode; the caller may fill it but must not delete it. m_bModeChangeSignalled makes
// Action stop after the dialog's step and makes RouteNetworkMessage stop passing messages to the
// mode.
CDDInterModeData* CDDMode::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed) return nullptr;
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->m_nNextMode = nNextMode;
  m_bModeChangeSignalled = true;
  m_bModeChangeAllowed = false;
  return m_pInterModeData;
}

// Rollover states are worked out anew each frame from the last mouse position, so a button that
// moves under a resting mouse lights up too. Disabled buttons and those in column 2 keep the state
// they have.
HRESULT CDDMode::SpecificAction() {
  if (!m_pScene) return 0;
  for (CDDRolloverCmdBtn* p : m_pScene->m_listRollovers.m_lstButtons)
    if (!p->IsDisabled() && p->GetColumn() != 2)
      p->SetRollover(p->HitTest(m_ptMouse, false, false, false));
  return 0;
}

void CDDMode::DrawScene() {
  if (!g_pRenderer) return;
  // While a film plays the image buffer holds its picture (Action drew it): show that instead.
  if (IsVideoPlaying()) {
    g_pRenderer->m_b2DFrame = true;  // the frame shown is the 2D image buffer
    g_pRenderer->DrawImageBuffer();
    return;
  }
  g_pRenderer->RenderScene(m_pScene);
}

LRESULT CDDMode::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                       LPARAM lParam) {
  if (m_pScene && (nMessage == plat::WM_LBUTTONDOWN || nMessage == plat::WM_LBUTTONUP)) {
    const CPoint2i pt = MousePoint(lParam);
    CDDSprite* pSprite = m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
    auto* pButton = dynamic_cast<CDDRolloverCmdBtn*>(pSprite);
    if (nMessage == plat::WM_LBUTTONDOWN) {
      if (pButton && !pButton->IsDisabled()) {
        pButton->SetPressed(true);
        // Buttons of one group work like radio buttons.
        const int32_t nGroup = pButton->GetGroup();
        // The map goes from button id to group number. With buttons 11, 12 and 13 in group 2,
        // pressing 12 releases 11 and 13 and leaves other groups alone. An id without a sprite, or
        // whose sprite is no command button, fails the cast and is skipped.
        for (const auto& [nId, nEntryGroup] : m_pScene->m_mapButtonGroups.m_mapValues) {
          if (static_cast<int32_t>(nEntryGroup) != nGroup ||
              static_cast<int32_t>(nId) == pButton->m_nID)
            continue;
          if (auto* pOther =
                  dynamic_cast<CDDCmdBtn*>(m_pScene->GetSprite(static_cast<int32_t>(nId))))
            pOther->SetPressed(false);
        }
      }
    } else {
      // Only the button under the mouse at release is let go; one that stays pressed keeps its
      // state until another of its group is pressed or other code releases it.
      if (pButton && !pButton->IsDisabled() && !pButton->StaysPressed()) pButton->SetPressed(false);
      // Set on the release only, and false when no sprite lies under the mouse.
      m_bClickedTarget = pSprite && !pSprite->m_bNotClickTarget;
    }
  }
  return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
}

int CDDMode::HandleDialogClosing(CDDDialog*) { return 0; }

namespace {

EscMenuCreator s_pfnCreateEscMenu = nullptr;
EscMenuResultTaker s_pfnTakeEscMenuResult = nullptr;

}  // namespace

void MODE_SetEscMenuMaker(EscMenuCreator pfnCreate, EscMenuResultTaker pfnTake) {
  s_pfnCreateEscMenu = pfnCreate;
  s_pfnTakeEscMenuResult = pfnTake;
}

// Runs from CloseDialog while the menu still exists, since its result is read from it. If several
// results are set, the main menu wins over the campaign load, and that over the mission load. The
// chosen payload is taken out of the result by nulling its pointer, so that the deletes below free
// only what was not chosen. Without a result taker, closing the menu just restores the cursor and
// the video options.
void CDDMode::HandleEscMenuClosing(CDDDialog* pMenu) {
  if (g_pRenderer) {
    g_pRenderer->PopCursor();
    ApplyVideoOptions();
  }
  if (!pMenu || !s_pfnTakeEscMenuResult) return;
  SEscMenuResult result = s_pfnTakeEscMenuResult(*pMenu);
  int nNext = 0;
  CDDInterModeDataObj* pPayload = nullptr;
  if (result.bMainMenu) {
    nNext = MODE_MENU;
  } else if (result.pWorldLoad) {
    nNext = MODE_WRLD;
    pPayload = result.pWorldLoad;
    result.pWorldLoad = nullptr;
  } else if (result.pMission) {
    nNext = MODE_MISSION;
    pPayload = result.pMission;
    result.pMission = nullptr;
  }
  delete result.pWorldLoad;  // what the chosen result leaves aside
  delete result.pMission;
  if (pPayload) {
    if (!m_pInterModeData) {
      delete pPayload;  // no record to carry it: the game goes on
      return;
    }
    m_pInterModeData->SetData(pPayload);
  }
  if (nNext != 0) SignalModeChange(nNext);
}

void CDDMode::ApplyVideoOptions() {
  if (g_pRenderer) {
    if (g_pOptions) {
      g_pRenderer->m_bFog = g_pOptions->m_bFog;
      g_pRenderer->m_bSortBillboardsByDepth = g_pOptions->m_bSortBillboards;
      // The renderer's switch has the opposite sense of the option, hence the negation.
      g_pRenderer->m_bNoTextureCompression = !g_pOptions->m_bTextureCompression;
      g_pRenderer->m_bAnisotropicFiltering = g_pOptions->m_bAnisotropicFiltering;
      g_pRenderer->m_bFullSizeTextures = g_pOptions->m_bHighDetailTextures;
      g_pRenderer->m_bFireEffects = g_pOptions->m_bFireEffects;
      g_pRenderer->m_bDustEffects = g_pOptions->m_bDustEffects;
      g_pRenderer->m_bPrecipitationEffects = g_pOptions->m_bPrecipitationEffects;
    }
  }
}

HRESULT CDDMode::Action() {
  LogMessage(LOG_TRACE, "Entering CDDMode::Action()\n");
  // A finished film is stopped first, also while a blocking dialog holds the rest of the step.
  if (m_pAviPlayer && m_pAviPlayer->IsFinished()) StopVideo();
  if (m_pCurrentDialog) {
    CDDDialog* pDialog = m_pCurrentDialog;
    const int nResult = pDialog->Action();
    // Both answers are fetched before CloseDialog, which deletes the dialog.
    const bool bClose = pDialog->IsCloseRequested();
    const bool bBlocking = pDialog->m_bBlocking;
    if (bClose) CloseDialog();
    // A blocking dialog that stays open holds back the rest of the step: sound streams, film
    // picture, screenshots, tooltip and the mode's own action. One that closes in this step lets
    // the rest run at once, unless its closing signalled a mode change.
    if (m_bModeChangeSignalled || (!bClose && bBlocking)) return nResult;
  }
  if (g_pSoundX) g_pSoundX->UpdateStreams();
  // Only fills the image buffer; DrawScene puts it on the screen.
  if (m_pAviPlayer && g_pRenderer) m_pAviPlayer->DrawFrame(g_pRenderer->m_pImageBuffer);
  if (m_bRecordScreenshots && g_pRenderer) {
    char szPath[260];
    snprintf(szPath, sizeof(szPath), "screenshots\\screen_%s-frame%d.bmp", GetModeName(),
             m_nScreenshotFrame);
    // A lost screenshot is worth knowing about (a missing "screenshots" folder, a full disk).
    if (FAILED(g_pRenderer->SaveImageBuffer(szPath)))
      LogMessage(LOG_ERROR, "CDDMode::Action: could not save the screenshot \"%s\"\n", szPath);
    // Counts on after a failed save as well, so a gap in the file numbers shows which frame was
    // lost. Stopping and restarting the recording does not reset it.
    ++m_nScreenshotFrame;
  }
  if (m_pScene && m_pScene->m_nType == SCENE_TYPE_STATIC) UpdateTooltip();
  return SpecificAction();
}

// Needs a scene, which Action checks. Work is done only when the sprite under the mouse changes:
// the old tooltip is hidden first, whether or not it is still enabled, then the new one is shown
// if its sprite has one and allows it.
void CDDMode::UpdateTooltip() {
  CDDSprite* pSprite = m_pScene->GetSpriteAtPoint(m_ptMouse, false, nullptr, false, false);
  if (pSprite == m_pHoveredSprite) return;
  if (m_pHoveredSprite && m_pHoveredSprite->GetTooltipSprite())
    m_pHoveredSprite->GetTooltipSprite()->SetVisible(false);
  m_pHoveredSprite = pSprite;
  if (pSprite && pSprite->GetTooltipSprite() && pSprite->m_bTooltipEnabled) {
    m_pScene->m_pTooltipSprite = pSprite->GetTooltipSprite();
    m_pScene->m_pTooltipSprite->SetVisible(true);
  }
}

// The switch handles what is common to the modes, and most cases then go on to the dialog and the
// mode. Returning inside the switch ends the message there, before either of them sees it.
LRESULT CDDMode::HandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  LogMessage(LOG_TRACE, "Entering CDDMode::HandleMessage\n");
  switch (nMessage) {
    case plat::WM_KEYDOWN:
      if (wParam == static_cast<WPARAM>(plat::VK_ESCAPE)) {
        const CDDDialog* pBefore = m_pCurrentDialog;
        OnEscapeKey();
        // The key that opened the pause menu is spent: passed on, it would close the menu again.
        if (!pBefore && m_pCurrentDialog) return 0;
      }
      break;
    case plat::WM_MOUSEMOVE:
      m_ptPrevMouse = m_ptMouse;
      m_ptMouse = MousePoint(lParam);
      break;
    case plat::WM_SETCURSOR:
      if (g_pRenderer) {
        CCursor* pCursor = g_pRenderer->m_pCursor;
        if (!pCursor) return 0;
        const char* pszName = pCursor->GetName();
        // A cursor's name may be a small integer resource id carried in a pointer, so it must be
        // tested as a number before being used as a string. The cases are a system cursor id, a
        // cursor without a name that is set by its handle (such as one loaded from a file), and a
        // resource of the program.
        const uintptr_t nId = reinterpret_cast<uintptr_t>(pszName);
        if (plat::IS_INTRESOURCE(pszName) && plat::IsSystemCursorId(nId))
          plat::SetCursor(plat::LoadSystemCursor(nId));
        else if (!pCursor->HasName())
          plat::SetCursor(pCursor->GetHandle());
        else
          plat::SetCursor(plat::LoadCursor(g_pRenderer->m_hInstance, pszName));
        // Nonzero tells Windows the cursor is set; passing the message on to DefWindowProc would
        // put the window class's cursor back.
        return 1;
      }
      break;
    case plat::WM_CHAR:
      // An R typed into a text entry is text, not the recording switch.
      if ((wParam == 'r' || wParam == 'R') && !DialogHasTextEntryFocus()) {
        m_bRecordScreenshots = !m_bRecordScreenshots;
        LogMessage(LOG_ERROR, "screenshots: recording %s\n", m_bRecordScreenshots ? "started" : "stopped");
      }
      break;
    case plat::WM_LBUTTONDOWN:
      // The click that skips a film goes on to the dialog and the mode like any other.
      if (IsVideoPlaying() && m_bVideoSkipByClick) StopVideo();
      break;
    case plat::WM_PAINT:
      if (IsVideoPlaying() && g_pRenderer) g_pRenderer->ShowLoadingScreen(false);
      break;
    default:
      break;
  }
  if (m_pCurrentDialog) {
    // Messages pass on by default; a dialog that wants to keep one has to clear this.
    bool bPass = true;
    const int nResult = m_pCurrentDialog->HandleMessage(hwnd, nMessage, wParam, lParam, &bPass);
    if (!bPass) return nResult;
  }
  return SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

void CDDMode::OnEscapeKey() {
  // In the 3D battle, a mode that may not open the pause menu goes back to the main menu.
  if (m_nModeId == MODE_BTTL3D && !m_bEscMenuAllowed) {
    SignalModeChange(MODE_MENU);
    return;
  }
  if (HandleModeEscape()) return;
  if (IsVideoPlaying()) {  // Esc ends a film before anything else sees the key
    StopVideo();
    return;
  }
  // Reached only when neither the mode nor a film took the key. An open dialog prevents a second
  // menu from opening over it; the key still reaches that dialog, as HandleMessage goes on after
  // this.
  if (m_bEscBlocked || !m_bEscMenuAllowed || m_pCurrentDialog || m_bDialogOpen ||
      m_nModeId == MODE_EXIT)
    return;
  OpenEscMenu(EscAllowsSave(), false, 1);
}

int CDDMode::NewDialog(CDDDialog* pDialog) {
  LogMessage(LOG_TRACE, "Entering CDDMode::NewDialog\n");
  GAME_SetCursorStyle(CURSOR_STYLE_POINTER_1, true);
  CloseDialog();
  m_pCurrentDialog = pDialog;
  m_bDialogOpen = true;
  // Tells the destructor whether it has to delete the dialog itself. CloseDialog deletes it in
  // both cases.
  m_bDialogOutsideScene = pDialog && !m_pScene;
  if (m_pScene) {
    m_pScene->SetDialog(pDialog);
    return 0;
  }
  return 0;
}

// The closing handlers may call back into this function or NewDialog; m_bClosingDialog makes such
// an inner call return after its cursor pop, so the dialog is not deleted twice. The textures are
// released and the scene is detached while the dialog still exists, and the delete comes last
// because the handlers read from it.
void CDDMode::CloseDialog() {
  if (g_pRenderer) g_pRenderer->PopCursor();
  if (!m_pCurrentDialog || m_bClosingDialog) return;
  m_bClosingDialog = true;
  CDDDialog* pDialog = m_pCurrentDialog;
  if (g_pRenderer) g_pRenderer->ReleaseImageSetTextures(pDialog);
  if (m_pScene && m_pScene->GetDialog() == pDialog) m_pScene->ClearDialog();
  if (pDialog->m_nType == DIALOG_TYPE_ESC_MENU) {
    LogMessage(LOG_ERROR, "pause menu: closed\n");
    HandleEscMenuClosing(pDialog);
  } else
    HandleDialogClosing(pDialog);
  // A closing handler may have opened another dialog through NewDialog. The pointer then differs,
  // and the new dialog and its flags are left in place.
  if (m_pCurrentDialog == pDialog) {
    m_pCurrentDialog = nullptr;
    m_bDialogOpen = false;
    m_bDialogOutsideScene = false;
  }
  delete pDialog;
  m_bClosingDialog = false;
}

int CDDMode::OpenEscMenu(bool bSaveAllowed, bool bLoadAllowed, int nLoadTarget) {
  if (!m_pScene || !s_pfnCreateEscMenu) return 0;
  CDDDialog* pMenu = s_pfnCreateEscMenu(*this, bSaveAllowed, bLoadAllowed, nLoadTarget);
  if (!pMenu) return 0;
  NewDialog(pMenu);
  OnEscMenuOpened();
  return 0;
}

void CDDMode::SetModeId(int nModeId) {
  if (m_pInterModeData) m_pInterModeData->m_nCurrentMode = nModeId;
  m_nModeId = nModeId;
  g_nCurrentModeId = nModeId;
}

const char* CDDMode::GetModeName() const { return GAME_GetModeName(m_nModeId); }

int CDDMode::GetPortraitIndex(const char* pszName) {
  int32_t nIndex = 0;
  if (m_PortraitIndexMap.Lookup(pszName, nIndex)) return nIndex;
  // The map's size before the insertion is the next free number, which holds as long as no entry
  // is removed. Asking for A, B and A again gives 0, 1 and 0.
  nIndex = static_cast<int32_t>(m_PortraitIndexMap.m_mapValues.size());
  m_PortraitIndexMap.SetAt(pszName, nIndex);
  return nIndex;
}

// Enumeration messages are dealt with before the shutdown test, so a reply is still listed while a
// mode change is pending. A reply then also goes on to the mode's own handler. For a query the
// return value is the answer: 0 lets the host respond, an error keeps it silent.
HRESULT CDDMode::RouteNetworkMessage(void* pContext, uint32_t dwMessageId, void* pMessage) {
  if (dwMessageId == DPN_MSGID_ENUM_HOSTS_QUERY)
    return (m_nModeId == MODE_ID_LOBBY && AnswersEnumQuery()) ? 0 : E_FAIL;
  if (dwMessageId == DPN_MSGID_ENUM_HOSTS_RESPONSE && pMessage)
    AddEnumeratedHost(static_cast<const plat::DPNMSG_ENUM_HOSTS_RESPONSE*>(pMessage));
  if (g_bShuttingDown || m_bModeChangeSignalled) return 0;
  return HandleNetworkMessage(pContext, dwMessageId, pMessage);
}

void CDDMode::ClearHostList() {
  plat::Lock lock(m_csHostList);
  if (!m_pHostList) return;
  for (CEnumeratedHost* pEntry : *m_pHostList) {
    if (pEntry->m_pHostAddress) pEntry->m_pHostAddress->Release();
    delete pEntry;
  }
  m_pHostList->clear();
}

void CDDMode::EnumerateHosts(const plat::Guid& guidApp, const char16_t* pwszHostAddress,
                             uint32_t dwPort) {
  if (!g_pDPlayManager) return;
  // Old entries go before the search starts, so that its replies are not mixed with an earlier
  // search's. The list lock is already free again when the search begins, and replies can take it.
  ClearHostList();
  g_pDPlayManager->EnumHostsAt(guidApp, pwszHostAddress, dwPort);
}

void CDDMode::AddEnumeratedHost(const plat::DPNMSG_ENUM_HOSTS_RESPONSE* pReply) {
  if (!pReply || !pReply->pApplicationDescription || !pReply->pAddressSender) return;
  const plat::DPN_APPLICATION_DESC& desc = *pReply->pApplicationDescription;
  plat::Lock lock(m_csHostList);
  if (!m_pHostList) return;
  // A host may answer one search several times; the instance GUID is the same in each reply, so
  // just the first is kept.
  for (const CEnumeratedHost* pEntry : *m_pHostList)
    if (pEntry->m_AppDesc.guidInstance == desc.guidInstance) return;
  plat::DirectPlay8Address* pAddress = nullptr;
  if (FAILED(pReply->pAddressSender->Duplicate(&pAddress)) || !pAddress) return;
  auto* pEntry = new CEnumeratedHost;
  pEntry->m_AppDesc = desc;
  // The struct copy brought along pointers into the network message, which is valid only during
  // the callback. They are cleared here, and the name and reserved data are copied into the
  // entry's own storage below.
  pEntry->m_AppDesc.pwszSessionName = nullptr;
  pEntry->m_AppDesc.pwszPassword = nullptr;
  pEntry->m_AppDesc.pvReservedData = nullptr;
  pEntry->m_AppDesc.dwReservedDataSize = 0;
  pEntry->m_AppDesc.pvApplicationReservedData = nullptr;
  pEntry->m_AppDesc.dwApplicationReservedDataSize = 0;
  if (desc.pvApplicationReservedData) {
    const auto* b = static_cast<const uint8_t*>(desc.pvApplicationReservedData);
    pEntry->m_GameInfoBytes.assign(b, b + desc.dwApplicationReservedDataSize);
  }
  pEntry->m_pHostAddress = pAddress;
  if (desc.pwszSessionName) pEntry->m_strSessionName = desc.pwszSessionName;
  m_pHostList->push_front(pEntry);
}

bool CDDMode::DialogHasTextEntryFocus() const {
  // Follows the chain of child dialogs, since the text entry may sit in a dialog opened from the
  // current one.
  for (const CDDDialog* pDialog = m_pCurrentDialog; pDialog; pDialog = pDialog->GetChildDialog())
    if (pDialog->HasTextEntryFocus()) return true;
  return false;
}

void CDDMode::PlayVideo(int32_t nFileId, bool bSkipByClick) {
  LogMessage(LOG_TRACE, "Entering CDDMode::PlayVideo(%d)\n", nFileId);
  // A film still running is replaced without a call to OnVideoFinished, which goes out only for
  // the new one.
  delete m_pAviPlayer;
  m_pAviPlayer = new CAviPlayer;
  m_bVideoSkipByClick = bSkipByClick;
  m_bDepthSwitched = false;
  if (g_pRenderer) {
    m_nSavedBitsPerPixel = g_pRenderer->GetBitsPerPixel();
    if (m_nSavedBitsPerPixel == 8) {
      // A palettised buffer cannot take a film picture, so an 8-bit display is switched to the
      // first depth that works, tried in this order. If none does, the film still runs but its
      // frames are only cleared.
      for (int nBits : {24, 32, 16}) {
        if (SUCCEEDED(g_pRenderer->ChangeColourDepthDisplayMode(nBits, true))) {
          m_bDepthSwitched = true;
          break;
        }
      }
    }
    g_pRenderer->ShowLoadingScreen(false);
  }
  if (!m_pAviPlayer->Play(nFileId)) StopVideo();
}

void CDDMode::StopVideo() {
  if (!m_pAviPlayer) return;
  LogMessage(LOG_TRACE, "Entering CDDMode::StopVideo()\n");
  m_pAviPlayer->Stop();
  delete m_pAviPlayer;
  m_pAviPlayer = nullptr;
  if (g_pRenderer) {
    // Depth goes back before the palette, since whether a palette is needed depends on the
    // restored mode.
    if (m_bDepthSwitched) g_pRenderer->ChangeColourDepthDisplayMode(m_nSavedBitsPerPixel, true);
    if (g_pRenderer->IsPalettised() && g_pRenderer->m_pOriginalPalette)
      g_pRenderer->SetPalette(g_pRenderer->m_pOriginalPalette, false);
  }
  m_bDepthSwitched = false;
  // Comes last, with the player gone and the flags reset, so the handler may start the next film
  // with PlayVideo.
  OnVideoFinished();
}
