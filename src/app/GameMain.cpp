#include "app/GameMain.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/LoopPacer.h"
#include "app/ModeFactory.h"
#include "engine2d/render/Display.h"
#include "engine2d/render/GLRenderer.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "menus/DDModeStartScreens.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/SoundDevice.h"
#include "shell/AviPlayer.h"
#include "shell/CursorStyles.h"
#include "shell/DDMode.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"
#include "shell/InputParams.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "shell/NameLookup.h"
#include "shell/OptionsInfo.h"
#include "shell/SoundX.h"

int g_bAppActive = 0;
uint32_t g_dwLoopTime = 0;
uint32_t g_dwLastActionTime = 0;
CStrToIntMap* g_pTextDefsMap = nullptr;

namespace {

constexpr int32_t kInputParamsFileId = 10007;
constexpr int32_t kLocalTextFileId = 10009;
constexpr int kTextBlockCapacity = 8318;
constexpr WORD kCommandQuit = 40001;  // the Alt+X accelerator
constexpr HRESULT kDeviceLost = static_cast<HRESULT>(0x88760868u);
constexpr HRESULT kSurfaceLost = static_cast<HRESULT>(0x887601C2u);
constexpr uint32_t kFrameStepMs = CLoopPacer::kFrameStepMs;

// The four name maps stay with the text manager's readers for the life of the process.
CStrToIntMap s_CityNameMap;
CStrToIntMap s_NationNameMap;
CStrToIntMap s_PersonNameMap;
CStrToIntMap s_SpecialItemNameMap;

// The pairs that g_ppScreenModes points into: one (width, height) pair per mode, and the row
// pointers the renderer fills them through.
std::vector<std::array<int32_t, 2>> s_aScreenModes;
std::vector<int32_t*> s_apScreenModeRows;

void FreeScreenModes() {
  s_apScreenModeRows.clear();
  s_aScreenModes.clear();
  g_ppScreenModes = nullptr;
  g_nScreenModeCount = 0;
  g_nCurrentScreenMode = 0;
}

void DeleteRenderer() {
  if (!g_pRenderer) return;
  g_pRenderer->Release();
  delete g_pRenderer;
  g_pRenderer = nullptr;
}

// The local texts when they are read on a thread of their own, and whether their reading is still
// to start (a start that shows the logo first reads them once its first frame is drawn). Only the
// main thread touches these.
std::jthread s_textsReader;
bool s_bTextsDue = false;

void StartLocalTexts() {
  s_bTextsDue = false;
  s_textsReader = std::jthread(GAME_ReadLocalTexts);
}

// The way out: texts being read are waited for, texts not yet started are not read.
void EndLocalTexts() {
  s_bTextsDue = false;
  if (s_textsReader.joinable()) s_textsReader.join();
}

// The sound of a program about to end: its output is silenced and left for the process's end to
// close, instead of waiting for the driver to play out its last buffers.
void FreeSoundAtExit() {
  plat::SoundDevice::SetEndingWithProcess(true);
  GAME_FreeSound();
}

// The shutdown once the game has started: the shell's objects, the renderer when one is still
// there, the sound object, the network manager, the screen modes. It runs once, whichever way the
// loop ends: when the object goes out of scope unless it was run before.
class CShutdown {
 public:
  CShutdown() = default;
  CShutdown(const CShutdown&) = delete;
  CShutdown& operator=(const CShutdown&) = delete;
  ~CShutdown() { Run(); }
  void Run() {
    if (m_bDone) return;
    m_bDone = true;
    EndLocalTexts();
    GAME_Release();
    DeleteRenderer();
    FreeSoundAtExit();
    GAME_FreeDirectPlay();
    FreeScreenModes();
  }

 private:
  bool m_bDone = false;
};

// The path of a start-up that stopped before the loop: GAME_Release does not run, and the
// renderer is released first but deleted last.
int StopStartup() {
  EndLocalTexts();
  if (g_pRenderer) g_pRenderer->Release();
  FreeSoundAtExit();
  GAME_FreeDirectPlay();
  delete g_pRenderer;
  g_pRenderer = nullptr;
  FreeScreenModes();
  return 0;
}

}  // namespace

const char* GAME_GetWindowTitle() {
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra:
      return "Pemra";
    case EGameVariant::Brask:
      return "Velmar 3";
    case EGameVariant::Ozul:
      return "Ozul";
    case EGameVariant::Ulvo:
      return "Ulvo";
    case EGameVariant::Irda:
      break;
  }
  return "Velmar 2";
}

HRESULT GAME_CreateRenderer(bool bUseOpenGL, int argc, char** argv, const char* pszTitle) {
  bool bFullScreen = true;
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], "-win") == 0) bFullScreen = false;
  if (bUseOpenGL)
    g_pRenderer = new CGLRenderer;
  else
    g_pRenderer = new CDisplay;
  if (g_pRenderer->CreateAppWindow(nullptr, 0, GAME_WndProc, pszTitle, bFullScreen) < 0) {
    delete g_pRenderer;
    g_pRenderer = nullptr;
    return 0;
  }
  CIntList depths;
  depths.AddTail(24);
  depths.AddTail(32);
  depths.AddTail(16);
  if (g_pRenderer->InitDisplay(&depths, 1024, 768, bFullScreen) < 0) {
    DeleteRenderer();  // Release first: the desktop's display mode comes back
    LogMessage(LOG_ERROR, "Renderer init failed. \nExiting program.\n");
    return 0;
  }
  // The window is shown by now; the loop runs frames until it is minimised or hidden.
  g_bAppActive = plat::IsWindowVisible(g_pRenderer->m_hWnd) && !plat::IsIconic(g_pRenderer->m_hWnd);
  return 0;
}

void GAME_InitScreenModesAndCursors() {
  FreeScreenModes();
  int nCount = g_pRenderer ? g_pRenderer->DumpAvailableResolutions(true) : 0;
  const bool bByHand = nCount <= 0;
  if (bByHand) nCount = 1;
  s_aScreenModes.assign(static_cast<size_t>(nCount), {0, 0});
  for (auto& pair : s_aScreenModes) s_apScreenModeRows.push_back(pair.data());
  g_ppScreenModes = s_apScreenModeRows.data();
  g_nScreenModeCount = nCount;
  g_nCurrentScreenMode = 0;
  if (bByHand) {
    g_ppScreenModes[0][0] = 1024;
    g_ppScreenModes[0][1] = 768;
  } else if (g_pRenderer->GetSupportedResolutions(g_ppScreenModes, nCount, true) < 0) {
    LogMessage(LOG_ERROR, "Failed to get all supported screen resolutions\n");
  }
  for (int i = 0; i < nCount; ++i) {
    if (g_ppScreenModes[i][0] == 1024 && g_ppScreenModes[i][1] == 768) {
      g_nCurrentScreenMode = i;
      break;
    }
  }
  if (!GAME_InitCursors())
    LogMessage(LOG_ERROR, "At least one cursor failed to init in GAME_InitCursors()\n");
  GAME_SetCursorStyle(CURSOR_STYLE_POINTER_1, true);
  if (g_pRenderer) g_pRenderer->ClearCursorStack();
}

HRESULT GAME_InitDirectSound(plat::HWND hwnd) {
  delete g_pSoundX;
  g_pSoundX = new CSoundX;
  const HRESULT hr = g_pSoundX->Init(hwnd, true);
  if (hr < 0) {
    LogMessage(LOG_ERROR, "Could not initialize direct sound!\n");
    return hr;
  }
  if (g_pOptions) {
    g_pSoundX->SetSoundEffectsOn(g_pOptions->m_bSoundEffectsOn);
    g_pSoundX->SetMusicOn(g_pOptions->m_bMusicOn);
    g_pSoundX->SetVolumes(g_pOptions->m_nSoundEffectsVolume, g_pOptions->m_nSoundEffectsVolume,
                          g_pOptions->m_nMusicVolume);
  }
  return 0;
}

void GAME_ReadLocalTexts() {
  delete g_pLocalTextManager;
  g_pLocalTextManager = new CLocalTextManager(kTextBlockCapacity);
  delete g_pTextDefsMap;
  g_pTextDefsMap = new CStrToIntMap;
  GAME_ReadTextDefs(g_pTextDefsMap);
  g_pLocalTextManager->SetTextDefsMap(g_pTextDefsMap);
  s_CityNameMap.RemoveAll();
  GAME_BuildCityNameMap(&s_CityNameMap);
  g_pLocalTextManager->SetCityNameMap(&s_CityNameMap);
  s_NationNameMap.RemoveAll();
  GAME_BuildNationNameMap(&s_NationNameMap);
  g_pLocalTextManager->SetNationNameMap(&s_NationNameMap);
  s_PersonNameMap.RemoveAll();
  GAME_BuildPersonNameMap(&s_PersonNameMap);
  g_pLocalTextManager->SetPersonNameMap(&s_PersonNameMap);
  s_SpecialItemNameMap.RemoveAll();
  GAME_BuildSpecialItemNameMap(&s_SpecialItemNameMap);
  g_pLocalTextManager->SetSpecialItemNameMap(&s_SpecialItemNameMap);
  GAME_RegisterFontNames();
  g_pLocalTextManager->Read(FILE_GetFileName(kLocalTextFileId).c_str(), 0);
}

void GAME_WaitForLocalTexts() {
  if (s_bTextsDue) {
    s_bTextsDue = false;
    GAME_ReadLocalTexts();
  }
  if (s_textsReader.joinable()) s_textsReader.join();
}

HRESULT GAME_Init(CDDInterModeData* pInterModeData, int nFirstMode) {
  LogMessage(LOG_TRACE, "::GAME_Init\n");
  InitSinCosTables();
  GAME_RegisterEscMenu();
  g_pCurrentMode = nullptr;
  delete g_pOptions;
  g_pOptions = new COptionsInfo;
  GAME_ReadOptionsFile(*g_pOptions);  // a missing file keeps the defaults
  if (!g_pSoundX) {
    if (GAME_InitDirectSound(g_pRenderer ? g_pRenderer->m_hWnd : nullptr) < 0) {
      // Freed here once and forgotten, so the shutdown that follows frees nothing twice; the
      // renderer's Release gives the desktop its display mode back.
      delete g_pSoundX;
      g_pSoundX = nullptr;
      DeleteRenderer();
      LogMessage(LOG_ERROR, "DirectSound init failed. \nExiting program.\n");
      delete pInterModeData;
      return 0;
    }
  }
  return GAME_InitMode(nFirstMode, pInterModeData);
}

HRESULT GAME_Action() {
  LogMessage(LOG_TRACE, "Entering GAME_Action\n");
  CDDMode* pMode = g_pCurrentMode;
  if (!pMode) return E_FAIL;
  if (g_dwLoopTime - g_dwLastActionTime <= kFrameStepMs && pMode->m_nModeId != MODE_BTTL3D &&
      !GAME_IsIrda())
    return 0;
  g_dwLastActionTime = g_dwLoopTime;
  if (pMode->m_bModeChangeSignalled) {
    CDDInterModeData* pRecord = pMode->m_pInterModeData;
    if (!pRecord) return 0;  // the quit is already on its way
    if (pRecord->m_nNextMode != 0) return GAME_ChangeModes(pRecord->m_nNextMode);
    plat::PostQuitMessage(0);
    delete pRecord;
    pMode->m_pInterModeData = nullptr;
    return 0;
  }
  const HRESULT hr = pMode->Action();
  return hr < 0 ? hr : 0;
}

HRESULT GAME_DrawScene() {
  LogMessage(LOG_TRACE, "::GAME_DrawScene\n");
  CDDMode* pMode = g_pCurrentMode;
  if (!pMode) return 0;
  pMode->PrepareScene();
  pMode->DrawScene();
  if (!g_pRenderer) return 0;
  const HRESULT hr = g_pRenderer->Present();
  if (hr >= 0) return 0;
  if (hr == kDeviceLost) {
    // Only the DirectDraw renderer has a device that can be lost and reset.
    auto* pDisplay = dynamic_cast<CDisplay*>(g_pRenderer);
    return pDisplay ? pDisplay->ResetLostDevice() : hr;
  }
  LogMessage(LOG_WARNING, "Error flipping surfaces: %s\n", g_pRenderer->GetErrorString(hr));
  if (hr == kSurfaceLost) return g_pRenderer->RestoreSurfaces();
  return hr;
}

LRESULT GAME_WndProc(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  switch (nMessage) {
    case plat::WM_DESTROY:
      plat::PostQuitMessage(0);
      return 0;
    case plat::WM_SIZE:
      g_bAppActive = !(wParam == plat::SIZE_MINIMIZED || wParam == plat::SIZE_MAXHIDE);
      break;
    case plat::WM_COMMAND:
      if (plat::LOWORD(wParam) == kCommandQuit) {
        plat::PostMessage(hwnd, plat::WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case plat::WM_SYSCOMMAND:
      // Compared whole: our platform layer never sets the low four bits, and a command that
      // carries them is left to the mode.
      if (wParam == plat::SC_MAXIMIZE || wParam == plat::SC_SIZE || wParam == plat::SC_MOVE ||
          wParam == plat::SC_MONITORPOWER)
        return 1;
      break;
    default:
      break;
  }
  if (g_pCurrentMode) return g_pCurrentMode->HandleMessage(hwnd, nMessage, wParam, lParam);
  return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
}

void GAME_Release() {
  LogMessage(LOG_TRACE, "::GAME_Release\n");
  g_bShuttingDown = true;
  {
    plat::Lock lock(g_csCurrentMode);
    if (CDDMode* pMode = g_pCurrentMode) {
      delete pMode->m_pInterModeData;
      pMode->m_pInterModeData = nullptr;
      LogMessage(LOG_TRACE, "::GAME_ReleaseCurrentMode() - current mode=%d\n", pMode->m_nModeId);
      g_pCurrentMode = nullptr;
      delete pMode;
    }
  }
  DeleteRenderer();
  g_FontManager.RemoveAllFonts(true);
  g_FontManager.RemoveAllFontFiles();
  delete g_pLocalTextManager;
  g_pLocalTextManager = nullptr;
  delete g_pOptions;
  g_pOptions = nullptr;
  delete g_pTextDefsMap;
  g_pTextDefsMap = nullptr;
}

void GAME_FreeSound() {
  LogMessage(LOG_TRACE, "Entering GAME_FreeSound()\n");
  delete g_pSoundX;
  g_pSoundX = nullptr;
}

CScene* GAME_GetCurrentScene() { return g_pCurrentMode ? g_pCurrentMode->m_pScene : nullptr; }

namespace {
void (*s_pfnGameFlagsHook)() = nullptr;
}  // namespace

void GAME_SetGameFlagsHookForTests(void (*pfnHook)()) { s_pfnGameFlagsHook = pfnHook; }

int GAME_Main(int argc, char** argv, CDDInterModeData* pFirstModeData, int nFirstMode) {
  GAME_SetBuildGameFlags();
  if (s_pfnGameFlagsHook) s_pfnGameFlagsHook();
  // The game opens with the logo film: the film libraries (about a hundred shared libraries)
  // load and the film opens (its first picture and its sound track decoded) beside the making of
  // the window rather than after it. A test program that names its first mode shows no logo. A
  // film not taken by the first mode is let go of once that mode has started, or on the way out.
  struct SForgetFilmAhead {
    ~SForgetFilmAhead() { CAviPlayer::ForgetOpenedAhead(); }
  } forgetFilmAhead;
  if (!pFirstModeData) CAviPlayer::OpenAhead(FILE_GetFileName(CDDModeLogo::kMovieFileId));
  CInputParams inputParams;
  CDDInterModeData* pInterModeData = nullptr;
  const int nGivenFirstMode = nFirstMode;
  (void)OpenLogFile("result.txt");  // without a log the game runs on; nowhere to report it
  (void)inputParams.Read(kInputParamsFileId);  // a missing file leaves the defaults
  GAME_LoadFonts();

  std::string strCmdLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) strCmdLine += ' ';
    strCmdLine += argv[i];
  }
  // The command line is read before the window is made, so that the first mode is known, and a
  // line that is not valid still ends the start once the window is there.
  const bool bCommandLine = GAME_ParseCommandLine(strCmdLine.c_str(), &pInterModeData, &nFirstMode);
  if (pFirstModeData) {
    delete pInterModeData;
    pInterModeData = pFirstModeData;
    nFirstMode = nGivenFirstMode;
  }
  // The local texts: the logo reads none, so a start that shows it first reads them on a thread
  // once its first frame is drawn, and whatever needs them first waits for them (the next mode's
  // start, the pause menu). Any other first mode reads them at its start, so they are read beside
  // the making of the window. Every way out of the start-up waits for them.
  if (bCommandLine && nFirstMode == MODE_LOGO)
    s_bTextsDue = true;
  else
    StartLocalTexts();
  auto stop = [&pInterModeData] {
    delete pInterModeData;
    return StopStartup();
  };

  GAME_CreateRenderer(GAME_IsIrda() ? true : g_bBuildOpenGL, argc, argv, GAME_GetWindowTitle());
  if (!g_pRenderer) return stop();
  if (!GAME_IsIrda()) GAME_InitScreenModesAndCursors();
  const plat::HWND hwndMain = g_pRenderer->m_hWnd;
  const plat::HACCEL hAccel = g_pRenderer->m_hAccel;
  if (!bCommandLine) return stop();
  if (nFirstMode != MODE_LOGO) GAME_WaitForLocalTexts();
  if (GAME_Init(pInterModeData, nFirstMode) < 0) return StopStartup();
  CAviPlayer::ForgetOpenedAhead();
  if (!GAME_IsIrda() && g_pOptions) {
    g_nCurrentScreenMode = g_pOptions->m_nScreenModeIndex;
    if (g_nCurrentScreenMode < 0 || g_nCurrentScreenMode >= g_nScreenModeCount)
      g_nCurrentScreenMode = 0;
  }

  CShutdown shutdown;
  const SLoopEnd end = GAME_RunMessageLoop(hwndMain, hAccel);
  switch (end.nKind) {
    case SLoopEnd::kActionFailed:
      LogMessage(LOG_ERROR, "frame action failed: %s\n  The program will now exit.\n",
                 g_pRenderer ? g_pRenderer->GetErrorString(end.hr) : "");
      return 0;
    case SLoopEnd::kDrawFailed:
      shutdown.Run();  // this failure is logged after the shutdown
      LogMessage(LOG_ERROR, "Displaying the next frame failed. The program will now exit.\n");
      return 0;
    case SLoopEnd::kQuit:
      break;
  }
  return end.nExitCode;
}

SLoopEnd GAME_RunMessageLoop(plat::HWND hwndMain, plat::HACCEL hAccel) {
  plat::MSG msg;
  CLoopPacer pacer;
  bool bDrawn = false;
  for (;;) {
    if (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_NOREMOVE)) {
      if (!plat::GetMessage(&msg, nullptr, 0, 0)) break;
      if (!plat::TranslateAccelerator(hwndMain, hAccel, &msg)) {
        plat::TranslateMessage(&msg);
        plat::DispatchMessage(&msg);
      }
      // Keys and clicks on the movie window reach the mode too.
      if (msg.hwnd && msg.hwnd != hwndMain &&
          (msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_LBUTTONDOWN) &&
          g_pCurrentMode)
        g_pCurrentMode->HandleMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      continue;
    }
    if (g_bAppActive) {
      // The 3D battle and Irda step on every pass (GAME_Action does not pace them): their passes
      // run at the display's rate. Elsewhere a frame is drawn after each step, and between steps
      // at the display's rate (films and pointer feedback). Passes in between wait for a message
      // or the next step or frame.
      const bool bUnpaced =
          g_pCurrentMode && (g_pCurrentMode->m_nModeId == MODE_BTTL3D || GAME_IsIrda());
      if (pacer.StepDue(bUnpaced, g_dwLoopTime)) {
        // Texts left for after the first frame start with the step that follows it (a quit
        // posted while drawing it ends the loop first, and the texts are never read).
        if (bDrawn && s_bTextsDue) StartLocalTexts();
        const uint32_t dwActionBefore = g_dwLastActionTime;
        HRESULT hr = GAME_Action();
        if (hr < 0) return {SLoopEnd::kActionFailed, hr, 0};
        const bool bStepped = g_dwLastActionTime != dwActionBefore;
        if (pacer.DrawDue(bUnpaced, bStepped, g_dwLoopTime)) {
          hr = GAME_DrawScene();
          if (hr < 0) return {SLoopEnd::kDrawFailed, hr, 0};
          pacer.Drawn(g_dwLoopTime);
          bDrawn = true;
        } else {
          // Either way the loop goes on.
          (void)plat::WaitMessageFor(pacer.WaitMs(bUnpaced, g_dwLoopTime, g_dwLastActionTime));
        }
      } else {
        (void)plat::WaitMessageFor(pacer.WaitMs(bUnpaced, g_dwLoopTime, g_dwLastActionTime));
      }
    } else {
      plat::WaitMessage();
    }
    g_dwLoopTime = plat::GetTime();
  }
  return {SLoopEnd::kQuit, S_OK, static_cast<int>(msg.wParam)};
}
