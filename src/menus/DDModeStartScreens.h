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

// Mode 10: the credits with their sound, back to the main menu.
class CDDModeCredits : public CDDModeBkgndScreen {
 public:
  explicit CDDModeCredits(CDDInterModeDataObj* pData);
  ~CDDModeCredits() override;
  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  void Release() override;
};

// Mode 14: the farewell screen with its sound; any input ends the program.
class CDDModeExit : public CDDModeBkgndScreen {
 public:
  explicit CDDModeExit(CDDInterModeDataObj* pData);
  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
};

// Mode 12: 'q' ends the program, any other character or a click opens the deployment screen.
class CDDModeDMenu : public CDDModeBkgndScreen {
 public:
  explicit CDDModeDMenu(CDDInterModeDataObj* pData);
  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
};

// Mode 9: the dual screen, back to the main menu.
class CDDModeDual : public CDDModeBkgndScreen {
 public:
  explicit CDDModeDual(CDDInterModeDataObj* pData);
  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
};

// The texts the intro shows and stores.
constexpr const char* INTRO_VERSION = "1.00";
constexpr const char16_t* INTRO_RELEASE_LABEL = u"Limited External Release";
