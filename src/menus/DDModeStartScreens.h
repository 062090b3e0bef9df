// The small modes around the main menu: the logo film and the intro screen at start-up, the
// credits, the exit screen, the small menu and the dual screen. Each shows one picture (the logo
// a film) and leaves on the first key, character or click.
#pragma once

#include "shell/DDMode.h"

class CDDInterModeDataObj;
class CDDStaticScene;

// Mode 1: plays the intro film (skippable by a click), then the main menu.
class CDDModeLogo : public CDDMode {
 public:
  static constexpr int kMovieFileId = 3;  // the film's data-file id
  explicit CDDModeLogo(CDDInterModeDataObj* pData);
  HRESULT Init() override;
  HRESULT SpecificAction() override { return 0; }
  void OnVideoFinished() override;
  void Release() override {}
};

// Shared by the modes that show one background picture: they own their static scene.
class CDDModeBkgndScreen : public CDDMode {
 public:
  ~CDDModeBkgndScreen() override;
  void Release() override;

 protected:
  CDDModeBkgndScreen(CDDInterModeDataObj* pData, int nModeId);
  // Creates the scene with the background; false when the picture cannot be loaded.
  [[nodiscard]] bool CreateScene(const char* pszBackground);
  void DeleteScene();
  CDDStaticScene* m_pStaticScene = nullptr;  // owned; also m_pScene
};

// Mode 2: the start-up screen. Checks the renderer, stamps the options file with the program's
// version, creates the profile list when missing and starts the intro music.
class CDDModeIntro : public CDDModeBkgndScreen {
 public:
  explicit CDDModeIntro(CDDInterModeDataObj* pData);
  ~CDDModeIntro() override;
  HRESULT Init() override;
  HRESULT SpecificAction() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  void Release() override;
};

// One row of the table behind the screens that only show a picture, maybe play a sound, and
// leave on input.
struct StartScreenRow {
  int nModeId;
  int nBackgroundId;     // the picture's file-table id
  const char* pszSound;  // played once on entry (in the variant's folder), or null
  int nSoundId;
  bool bStopsSound;      // the sound stops again when the screen goes
  const char* pszClass;  // the screen's name in the log
  int nNextMode;         // where a key, a character or a left press leads
  bool bKeysLeave;       // false: key presses are ignored, characters and presses still leave
  char chQuit;           // a character that ends the program instead, or 0
};

// A screen run from its table row.
class CDDModeStartScreen : public CDDModeBkgndScreen {
 public:
  ~CDDModeStartScreen() override;
  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  void Release() override;
  // The file-table id of the screen's picture.
  int GetBackgroundId() const { return m_row.nBackgroundId; }

 protected:
  CDDModeStartScreen(CDDInterModeDataObj* pData, const StartScreenRow& row);

 private:
  const StartScreenRow& m_row;
};

// Mode 10: the credits with their sound, back to the main menu.
class CDDModeCredits : public CDDModeStartScreen {
 public:
  explicit CDDModeCredits(CDDInterModeDataObj* pData);
};

// Mode 14: the farewell screen with its sound; any input ends the program.
class CDDModeExit : public CDDModeStartScreen {
 public:
  explicit CDDModeExit(CDDInterModeDataObj* pData);
};

// Mode 12: 'q' ends the program, any other character or a click opens the deployment screen.
class CDDModeDMenu : public CDDModeStartScreen {
 public:
  explicit CDDModeDMenu(CDDInterModeDataObj* pData);
};

// Mode 9: the dual screen, back to the main menu.
class CDDModeDual : public CDDModeStartScreen {
 public:
  explicit CDDModeDual(CDDInterModeDataObj* pData);
};

// The texts the intro shows and stores.
constexpr const char* INTRO_VERSION = "1.00";
constexpr const char16_t* INTRO_RELEASE_LABEL = u"Limited External Release";
