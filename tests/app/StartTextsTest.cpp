// The whole program on the sample set, started as a player starts it (the logo first): the local
// texts are read only once the film's first frame is drawn, the mode after the logo finds them
// read whenever it comes (before that frame too), and a program that quits at that frame ends
// without reading them.
#include <gtest/gtest.h>

#include "app/GameMain.h"
#include "app/ModeFactory.h"
#include "engine2d/text/LocalTextManager.h"
#include "menus/DDModeStartScreens.h"
#include "platform/Messages.h"
#include "shell/DDMode.h"
#include "shell/GameFlags.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"

namespace {

// What one start asks of the logo, and what the run saw.
struct SStartTextsRun {
  int nChangeAtStep = 0;  // the logo's step that asks for the menu (0: its Init, -1: never)
  bool bQuitAtFirstFrame = false;
  int nFrames = 0;
  bool bTextsAtFirstFrame = true;
  bool bTextsWhenLogoEnded = true;
  int nBlocksInNextMode = -1;  // the text blocks the mode after the logo found (-1: none came)
};
SStartTextsRun g_startTexts;

class CStartTextsLogo : public CDDModeLogo {
 public:
  using CDDModeLogo::CDDModeLogo;
  ~CStartTextsLogo() override { g_startTexts.bTextsWhenLogoEnded = g_pLocalTextManager != nullptr; }
  HRESULT Init() override {
    const HRESULT hr = CDDModeLogo::Init();
    if (g_startTexts.nChangeAtStep == 0) SignalModeChange(MODE_MENU);
    return hr;
  }
  HRESULT SpecificAction() override {
    if (++m_nSteps == g_startTexts.nChangeAtStep) SignalModeChange(MODE_MENU);
    return 0;
  }
  void DrawScene() override {
    CDDModeLogo::DrawScene();
    if (g_startTexts.nFrames++ > 0) return;
    g_startTexts.bTextsAtFirstFrame = g_pLocalTextManager != nullptr;
    if (g_startTexts.bQuitAtFirstFrame) plat::PostQuitMessage(0);
  }

 private:
  int m_nSteps = 0;
};

// The mode after the logo: notes the texts it finds and ends the program.
class CStartTextsNext : public CDDMode {
 public:
  explicit CStartTextsNext(CDDInterModeData* pRecord) {
    delete pRecord;
    SetModeId(MODE_MENU);
  }
  HRESULT Init() override {
    g_startTexts.nBlocksInNextMode = g_pLocalTextManager ? g_pLocalTextManager->GetNumTextBlocks() : 0;
    SignalModeChange(0);
    return 0;
  }
  void Release() override {}
};

CDDMode* CreateStartTextsMode(int nId, const char*, CDDInterModeData* pRecord) {
  if (nId == MODE_MENU) return new CStartTextsNext(pRecord);
  if (nId != MODE_LOGO) return nullptr;
  CDDInterModeDataObj* pData = pRecord ? pRecord->DetachData() : nullptr;
  delete pRecord;
  return new CStartTextsLogo(pData);
}

class StartTextsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CopySampleSet(m_dir.Path());
    g_startTexts = SStartTextsRun{};
    GAME_SetModeCreatorForTests(CreateStartTextsMode);
  }
  void TearDown() override {
    GAME_SetModeCreatorForTests(nullptr);
    g_bShuttingDown = false;
    ShellTest::TearDown();
  }
  static int RunGame() {
    // What the way out of a run before left: the flag, and the quit its window's end posted.
    g_bShuttingDown = false;
    plat::MSG msg;
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
    char arg0[] = "dravolen", arg1[] = "-win";
    char* argv[] = {arg0, arg1, nullptr};
    return GAME_Main(2, argv);
  }
};

TEST_F(StartTextsTest, TheLogosFirstFrameComesBeforeTheTextsAndTheNextModeFindsThem) {
  // The menu asked for at the logo's start (as a film that cannot be shown asks), and at its
  // third step, after frames have been drawn.
  for (int nChangeAtStep : {0, 3}) {
    SCOPED_TRACE(nChangeAtStep);
    g_startTexts = SStartTextsRun{};
    g_startTexts.nChangeAtStep = nChangeAtStep;
    ASSERT_EQ(RunGame(), 0);
    if (nChangeAtStep > 0) {
      ASSERT_GE(g_startTexts.nFrames, 1);
      EXPECT_FALSE(g_startTexts.bTextsAtFirstFrame);
    }
    EXPECT_GT(g_startTexts.nBlocksInNextMode, 100);
    EXPECT_EQ(g_pLocalTextManager, nullptr);  // freed on the way out
  }
}

TEST_F(StartTextsTest, AQuitAtTheFirstFrameEndsWithoutReadingTheTexts) {
  g_startTexts.nChangeAtStep = -1;
  g_startTexts.bQuitAtFirstFrame = true;
  ASSERT_EQ(RunGame(), 0);
  EXPECT_EQ(g_startTexts.nFrames, 1);
  EXPECT_FALSE(g_startTexts.bTextsAtFirstFrame);
  EXPECT_FALSE(g_startTexts.bTextsWhenLogoEnded);
  EXPECT_EQ(g_startTexts.nBlocksInNextMode, -1);
}

}  // namespace
