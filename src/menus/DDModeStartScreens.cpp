/*
 * Runs the simple screens around the game: the logo movie, the intro, and four screens that differ
 * only in a table row. Each shows something and then signals the next mode, on the end of the
 * movie or on a key, character or click. CDDModeBkgndScreen owns the scene for all but the logo.
 * Release and the destructors may both run, so a null m_pStaticScene tells the later one that the
 * clean-up is done. The intro also saves the version text and creates a missing profile list.
 */
#include "menus/DDModeStartScreens.h"

#include <string>

#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "platform/MessageBox.h"
#include "platform/SoundDevice.h"
#include "platform/WideFormat.h"
#include "shell/FileDefs.h"
#include "shell/GameProfileList.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"
#include "shell/SoundX.h"

namespace {

constexpr int kCreditsBackgroundId = 221;
constexpr int kDualBackgroundId = 223;
constexpr int kDMenuBackgroundId = 247;
constexpr int kProfileListId = 6;
constexpr int kExitSoundId = 22;
constexpr int kCreditsSoundId = 23;
constexpr int kIntroMusicId = 39;
constexpr const char* kIntroBackground = "images\\intro\\intro_bkgnd.bmp";

// The input that leaves a start screen: a key, a character or a left button press.
bool IsLeavingInput(UINT nMessage) {
  return nMessage == plat::WM_KEYDOWN || nMessage == plat::WM_CHAR ||
         nMessage == plat::WM_LBUTTONDOWN;
}

// nFlags decides whether the sound repeats: the intro passes DSBPLAY_LOOPING, the table screens
// pass 0. Without a sound system this does nothing.
void PlaySoundOnce(const char* pszPath, int nSoundId, int nFlags) {
  if (!g_pSoundX) return;
  g_pSoundX->NewSound(pszPath, nSoundId);
  g_pSoundX->Play(nSoundId, nFlags, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
}

}  // namespace

// ---- logo ----

CDDModeLogo::CDDModeLogo(CDDInterModeDataObj* pData) {
  // The constructor takes ownership of the data and uses none of it; deleting null is harmless.
  delete pData;
  SetModeId(MODE_LOGO);
}

HRESULT CDDModeLogo::Init() {
  PlayVideo(kMovieFileId, true);
  return 0;
}

void CDDModeLogo::OnVideoFinished() { SignalModeChange(MODE_MENU); }

// ---- screens with one background ----

CDDModeBkgndScreen::CDDModeBkgndScreen(CDDInterModeDataObj* pData, int nModeId) {
  delete pData;
  SetModeId(nModeId);
}

CDDModeBkgndScreen::~CDDModeBkgndScreen() { DeleteScene(); }

void CDDModeBkgndScreen::Release() { DeleteScene(); }

// Any earlier scene is dropped first. m_pScene is set to the same object so that code working
// through it sees this scene. On false the scene still exists without its background, and Release
// or the destructor deletes it.
bool CDDModeBkgndScreen::CreateScene(const char* pszBackground) {
  DeleteScene();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  return m_pStaticScene->NewBackground(pszBackground) != nullptr;
}

// The shared pointer is compared before the delete, while both are still valid, and a different
// m_pScene is left alone. The hovered sprite is forgotten because it may belong to the deleted
// scene. A second call finds null and does no harm.
void CDDModeBkgndScreen::DeleteScene() {
  if (m_pScene == m_pStaticScene) m_pScene = nullptr;
  delete m_pStaticScene;
  m_pStaticScene = nullptr;
  m_pHoveredSprite = nullptr;
}

// ---- intro ----

CDDModeIntro::CDDModeIntro(CDDInterModeDataObj* pData) : CDDModeBkgndScreen(pData, MODE_INTRO) {}

// Runs before the base destructor deletes the scene, so a scene still present means Release has
// not run. After Release the sounds are left alone, as they may by then belong to the next mode.
CDDModeIntro::~CDDModeIntro() {
  if (m_pStaticScene && g_pSoundX) g_pSoundX->FreeAllSounds();
}

HRESULT CDDModeIntro::Init() {
  if (g_pRenderer && !g_pRenderer->IsHardwareAccelerated()) {
    plat::MessageBox(nullptr,
                     "WARNING:  No OpenGL drivers found.\nThis will severely limit the speed of "
                     "the game on your system.\nPlease check with your hardware vendor for new "
                     "drivers.",
                     "WARNING: No OpenGL Drivers Found", plat::MB_OK, 101);
  }
  if (!CreateScene(FILE_AddVariantFolder(kIntroBackground).c_str())) return E_FAIL;

  CTextBlock* pVersion = nullptr;
  if (g_pLocalTextManager) {
    m_pStaticScene->NewTextBlockLike(
        0, g_pLocalTextManager->GetTextBlockByTag("LOCALTEXT_NTRO_CAPTION"), CPoint2i(265, 600));
    pVersion = m_pStaticScene->NewTextBlockLike(
        1, g_pLocalTextManager->GetTextBlockByTag("LOCALTEXT_NTRO_VERSION_TITLE"),
        CPoint2i(395, 583));
  }

  if (g_pOptions) {
    char16_t szVersion[16];
    plat::FormatWide(szVersion, 16, u"%hs", INTRO_VERSION);
    g_pOptions->m_strVersionText.Assign(szVersion);
    GAME_WriteOptionsFile(*g_pOptions);  // logs a failure itself
    if (pVersion) {
      const char16_t* pszTitle = pVersion->GetText();
      // The new text is built completely before SetText replaces the one pszTitle was taken from.
      // It reads as title, version, then the release label in brackets.
      const std::u16string strText =
          plat::FormatWideString(u"%s %s (%s)", pszTitle ? pszTitle : u"",
                                 g_pOptions->m_strVersionText.GetString(), INTRO_RELEASE_LABEL);
      pVersion->SetText(strText.c_str());
    }
  }

  // Only variants whose file table names a profile list keep one; the others would try to
  // create a file without a name.
  const std::string strProfiles = FILE_GetFileName(kProfileListId);
  CFileStream fs;
  if (strProfiles.empty()) {
  } else if (fs.Open(strProfiles.c_str(), "rb")) {
    fs.Close();
  } else {
    CGameProfileList list;
    list.Add("default");
    list.m_nNextId = 1;
    CFileStream out;
    if (!out.Open(strProfiles.c_str(), "wb") || !list.Write(out))
      LogMessage(LOG_ERROR, "CDDModeIntro::Init: could not create the profile list \"%s\"\n",
                 strProfiles.c_str());
  }

  if (g_pSoundX) {
    // Clears what earlier modes left loaded; done after the track is loaded, it would free that as
    // well.
    g_pSoundX->FreeAllSounds();
    PlaySoundOnce(FILE_AddVariantFolder("Sound\\intro\\music\\track1.wav").c_str(), kIntroMusicId,
                  plat::DSBPLAY_LOOPING);
  }
  return 0;
}

HRESULT CDDModeIntro::SpecificAction() {
  LogMessage(LOG_TRACE, "Entering CDDModeIntro::SpecificAction()\n");
  return CDDMode::SpecificAction();
}

LRESULT CDDModeIntro::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                            LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeIntro::HandleMessage\n");
  if (IsLeavingInput(nMessage)) SignalModeChange(MODE_MENU);
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

void CDDModeIntro::Release() {
  LogMessage(LOG_TRACE, "Entering CDDModeIntro::Release()\n");
  DeleteScene();
  if (g_pSoundX) g_pSoundX->FreeAllSounds();
}

// ---- the screens of the table ----

namespace {

// mode, picture, sound, sound id, stops it, log name, next mode, keys leave, quitting character
const StartScreenRow kCreditsRow = {MODE_CREDITS,
                                    kCreditsBackgroundId,
                                    "sound\\cmn\\effects\\cmnl_sfx_Credit.wav",
                                    kCreditsSoundId,
                                    true,
                                    "CDDModeCredits",
                                    MODE_MENU,
                                    true,
                                    0};
// Nothing here stops this sound when the screen goes, unlike the credits sound, so it can run on
// during the change to MODE_QUIT.
const StartScreenRow kExitRow = {MODE_EXIT,
                                 kCreditsBackgroundId,
                                 "sound\\cmn\\effects\\cmnl_sfx_ExitGame.wav",
                                 kExitSoundId,
                                 false,
                                 "CDDModeExit",
                                 MODE_QUIT,
                                 true,
                                 0};
// Key presses must not leave here: Windows sends WM_KEYDOWN before the WM_CHAR it leads to, so the
// screen would go to MODE_TCTC before 'q' could be compared. The match is exact, so 'Q' goes to
// MODE_TCTC like other characters.
const StartScreenRow kDMenuRow = {MODE_DMENU,     kDMenuBackgroundId, nullptr, 0,  false,
                                  "CDDModeDMenu", MODE_TCTC,          false,   'q'};
const StartScreenRow kDualRow = {MODE_DUAL,     kDualBackgroundId, nullptr, 0, false,
                                 "CDDModeDual", MODE_MENU,         true,    0};

}  // namespace

// The base is built before m_row, so the mode id has to come from the parameter.
CDDModeStartScreen::CDDModeStartScreen(CDDInterModeDataObj* pData, const StartScreenRow& row)
    : CDDModeBkgndScreen(pData, row.nModeId), m_row(row) {}

CDDModeStartScreen::~CDDModeStartScreen() {
  if (m_row.bStopsSound && m_pStaticScene && g_pSoundX) g_pSoundX->StopSound(m_row.nSoundId, true);
}

// The sound starts even if the picture is missing; the failure is reported only afterwards.
HRESULT CDDModeStartScreen::Init() {
  const bool bLoaded = CreateScene(FILE_GetFileName(m_row.nBackgroundId).c_str());
  if (m_row.pszSound) PlaySoundOnce(FILE_AddVariantFolder(m_row.pszSound).c_str(), m_row.nSoundId, 0);
  return bLoaded ? 0 : E_FAIL;
}

LRESULT CDDModeStartScreen::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                  LPARAM lParam) {
  LogMessage(LOG_TRACE, "%s::HandleMessage\n", m_row.pszClass);
  const bool bLeaves = nMessage == plat::WM_CHAR || nMessage == plat::WM_LBUTTONDOWN ||
                       (m_row.bKeysLeave && nMessage == plat::WM_KEYDOWN);
  if (bLeaves) {
    // A chQuit of 0 means the screen has no quitting character. The message type is checked too,
    // because wParam holds a character only for WM_CHAR.
    const bool bQuits =
        m_row.chQuit && nMessage == plat::WM_CHAR && wParam == static_cast<WPARAM>(m_row.chQuit);
    SignalModeChange(bQuits ? MODE_QUIT : m_row.nNextMode);
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

void CDDModeStartScreen::Release() {
  if (m_row.bStopsSound && g_pSoundX) g_pSoundX->StopSound(m_row.nSoundId, true);
  DeleteScene();
}

// This and the three constructors below only choose a row; the behaviour is all in
// CDDModeStartScreen.
CDDModeCredits::CDDModeCredits(CDDInterModeDataObj* pData)
    : CDDModeStartScreen(pData, kCreditsRow) {}

CDDModeExit::CDDModeExit(CDDInterModeDataObj* pData) : CDDModeStartScreen(pData, kExitRow) {}

CDDModeDMenu::CDDModeDMenu(CDDInterModeDataObj* pData) : CDDModeStartScreen(pData, kDMenuRow) {}

CDDModeDual::CDDModeDual(CDDInterModeDataObj* pData) : CDDModeStartScreen(pData, kDualRow) {}
