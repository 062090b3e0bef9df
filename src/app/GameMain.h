// The program's spine: start-up, the message loop with its frame pacing, the frame and drawing
// steps, the main window procedure and the shutdown.
#pragma once
#include <cstdint>

#include "platform/WinMessages.h"
#include "shell/GameNetwork.h"
#include "shell/ScreenModes.h"

class CDDInterModeData;
class CScene;
class CStrToIntMap;

// True while the main window is neither minimised nor hidden.
extern int g_bAppActive;
// The clock at the end of every idle pass of the loop, and its value at the last frame step.
extern uint32_t g_dwLoopTime;
extern uint32_t g_dwLastActionTime;
// The text-definitions map attached to the text manager.
extern CStrToIntMap* g_pTextDefsMap;

// The program: start-up, the loop, shutdown. Returns the exit code; the process is to end after
// it (the sound output is left for the process's end to close). A test program may name the
// first mode and hand it its record (taken over) instead of the command line's choice.
int GAME_Main(int argc, char** argv, CDDInterModeData* pFirstModeData = nullptr,
              int nFirstMode = 0);
// Test hook: when set, GAME_Main calls it right after the build's game flags are set and before
// anything reads them, so that a test program runs the whole game as another variant.
void GAME_SetGameFlagsHookForTests(void (*pfnHook)());

// How the message loop ended: the quit message (its exit code), or a failed frame step or
// drawing (its result).
struct SLoopEnd {
  enum EKind { kQuit, kActionFailed, kDrawFailed } nKind;
  HRESULT hr;
  int nExitCode;
};
// The message loop of the running game, until the quit message or a failure; the caller logs the
// failure and shuts down.
SLoopEnd GAME_RunMessageLoop(plat::HWND hwndMain, plat::HACCEL hAccel);

// Creates g_pRenderer with its main window and display (null on failure). Always 0.
HRESULT GAME_CreateRenderer(bool bUseOpenGL, int argc, char** argv, const char* pszTitle);
// Builds g_ppScreenModes from the renderer, and sets up the cursors.
void GAME_InitScreenModesAndCursors();
// The localised texts with the name tables they look names up in, and the font names: a new
// text manager over the running variant's text file.
void GAME_ReadLocalTexts();
// Returns once the local texts are there: a start that shows the logo first reads them on a
// thread once its first frame is drawn; this waits for that thread, or reads them here when it
// has not started. Whatever reads them after the first mode's start calls this first (the mode
// changes, the pause menu). Main thread only.
void GAME_WaitForLocalTexts();
// Start-up after the window exists and the local texts are read; the first mode's Init result.
HRESULT GAME_Init(CDDInterModeData* pInterModeData, int nFirstMode);
HRESULT GAME_InitDirectSound(plat::HWND hwnd);
// One frame step (paced to steps more than 34 ms apart outside the 3D battle and Irda);
// negative ends the program.
HRESULT GAME_Action();
// Draws and presents one frame; negative ends the program.
HRESULT GAME_DrawScene();
LRESULT GAME_WndProc(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
// Frees the current mode, the renderer, the fonts, the text manager, the options and the
// text-definitions map.
void GAME_Release();
void GAME_FreeSound();
// The current mode's scene, or null without a mode.
CScene* GAME_GetCurrentScene();
// The window title of the running variant.
const char* GAME_GetWindowTitle();
