// The start and small screens: what input leaves them and where to, the intro's checks and files,
// the logo film.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/ModeFactory.h"
#include "engine2d/image/MyImage.h"
#include "menus/DDModeStartScreens.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "sampledata/StartScreenFiles.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"
#include "support/ShellTestSupport.h"
#include "support/TestRenderer.h"

namespace {

// Counts its deletions, to see the constructors delete the payload they are given.
struct CountedPayload : CDDInterModeDataObj {
  // Keeps only a pointer to the caller's counter, so the counter has to outlive the payload.
  explicit CountedPayload(int* p) : pDeleted(p) {}
  // Overrides a virtual destructor, so a delete through a CDDInterModeDataObj pointer is counted
  // too.
  ~CountedPayload() override { ++*pDeleted; }
  int* pDeleted;
};

// A screen as the test owns it: the hand-over record, which the shell's mode change would take
// over, goes with the screen.
template <class T>
struct OwnedScreen : T {
  using T::T;
  // Runs before T's own destructor, which therefore finds a null pointer instead of a record
  // already freed. T is a template parameter, so its members are reached through this->.
  ~OwnedScreen() override { delete this->m_pInterModeData; this->m_pInterModeData = nullptr; }
};

// Gives each test its own renderer and options, reached by the screens through the globals
// g_pRenderer and g_pOptions, and a clock under the test's control.
class StartScreensTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // With this setting the text of a message box can be read back through NewLog, as the driver
    // warning test does.
    setenv("DRAVOLEN_MESSAGE_BOXES", "log", 1);
    g_pRenderer = &m_renderer;
    g_pOptions = &m_options;
    plat::SetTestClock(1000);
  }
  void TearDown() override {
    plat::ReleaseTestClock();
    ShellTest::TearDown();
  }
  // A failed ASSERT in here returns from this helper only; the calling test is marked as failed
  // but goes on.
  void WriteSampleFiles() {
    std::string error;
    ASSERT_TRUE(sampledata::WriteStartScreenFiles(m_dir.Path(), &error)) << error;
    // The folders of the options file and the profile list, as an installed game has them.
    ASSERT_TRUE(plat::CreateDirectories("Brask/data/cmn"));
    ASSERT_TRUE(plat::CreateDirectories("data/cmn"));
  }
  // The mode the screen asked for, or -1 when it did not ask.
  static int NextMode(const CDDMode& mode) {
    // The record is looked at only after a signalled change, so a screen that stays put gives -1
    // whatever its record holds.
    return mode.m_bModeChangeSignalled ? mode.m_pInterModeData->m_nNextMode : -1;
  }
  std::string ReadGameFile(const char* path) { return m_dir.ReadAll(plat::ResolvePath(path)); }

  // Members are destroyed in reverse order: the two ScopedValue members below go first and put the
  // old globals back while the renderer and the options still exist. They are also constructed
  // before SetUp runs, so what they hold is the value from before the test.
  CTestRenderer m_renderer;
  COptionsInfo m_options;
  ScopedValue<CRenderer*> m_rendererInUse{g_pRenderer};  // put back first
  ScopedValue<COptionsInfo*> m_optionsInUse{g_pOptions};
};

using ModeMaker = std::function<CDDMode*()>;

TEST_F(StartScreensTest, KeysCharactersAndLeftPressesLeaveMouseMovesNever) {
  struct Screen {
    const char* name;
    // A maker instead of a finished screen: each input needs a fresh one, because a mode change
    // signalled by an earlier input would still be set.
    ModeMaker make;
    int nModeId;
    int nNext;
  };
  const Screen screens[] = {
      {"intro", [] { return new OwnedScreen<CDDModeIntro>(nullptr); }, MODE_INTRO, MODE_MENU},
      {"credits", [] { return new OwnedScreen<CDDModeCredits>(nullptr); }, MODE_CREDITS, MODE_MENU},
      {"exit", [] { return new OwnedScreen<CDDModeExit>(nullptr); }, MODE_EXIT, MODE_QUIT},
      {"dual", [] { return new OwnedScreen<CDDModeDual>(nullptr); }, MODE_DUAL, MODE_MENU},
  };
  struct Input {
    UINT nMessage;
    WPARAM wParam;
    bool bLeaves;
  };
  const Input inputs[] = {
      {plat::WM_KEYDOWN, 'A', true},    {plat::WM_KEYDOWN, plat::VK_SPACE, true},
      {plat::WM_CHAR, 'q', true},       {plat::WM_LBUTTONDOWN, 0, true},
      {plat::WM_MOUSEMOVE, 0, false},   {plat::WM_LBUTTONUP, 0, false},
      {plat::WM_RBUTTONDOWN, 0, false},
  };
  for (const Screen& s : screens) {
    for (const Input& in : inputs) {
      std::unique_ptr<CDDMode> mode(s.make());
      EXPECT_EQ(mode->m_nModeId, s.nModeId);
      // For the mouse messages the last argument packs the position, y in the high word and x in
      // the low word, here 16 and 16.
      mode->HandleMessage(nullptr, in.nMessage, in.wParam, 0x00100010);
      EXPECT_EQ(NextMode(*mode), in.bLeaves ? s.nNext : -1)
          << s.name << " message " << in.nMessage << " " << in.wParam;
    }
  }
}

TEST_F(StartScreensTest, SmallMenuQuitsOnLowerCaseQOnlyAndElseOpensDeployment) {
  struct Input {
    UINT nMessage;
    WPARAM wParam;
    int nNext;
  };
  // The character's case decides: 'q' quits while 'Q' opens deployment like another letter. A key
  // press of Shift alone must not leave the screen.
  const Input inputs[] = {
      {plat::WM_CHAR, 'q', MODE_QUIT},        {plat::WM_CHAR, 'Q', MODE_TCTC},
      {plat::WM_CHAR, 'x', MODE_TCTC},        {plat::WM_LBUTTONDOWN, 0, MODE_TCTC},
      {plat::WM_KEYDOWN, plat::VK_SHIFT, -1}, {plat::WM_MOUSEMOVE, 0, -1},
  };
  for (const Input& in : inputs) {
    OwnedScreen<CDDModeDMenu> mode(nullptr);
    EXPECT_EQ(mode.m_nModeId, MODE_DMENU);
    mode.HandleMessage(nullptr, in.nMessage, in.wParam, 0);
    EXPECT_EQ(NextMode(mode), in.nNext) << in.nMessage << " " << in.wParam;
    // Checked for the inputs that do not leave as well, so the screen must own a hand-over record
    // even when no mode change was signalled.
    EXPECT_EQ(mode.m_pInterModeData->m_pData, nullptr) << "no payload for the next screen";
  }
}

TEST_F(StartScreensTest, ConstructorsDeleteTheHandedOverPayload) {
  int nDeleted = 0;
  { OwnedScreen<CDDModeLogo> a(new CountedPayload(&nDeleted)); }
  { OwnedScreen<CDDModeIntro> b(new CountedPayload(&nDeleted)); }
  { OwnedScreen<CDDModeCredits> c(new CountedPayload(&nDeleted)); }
  { OwnedScreen<CDDModeExit> d(new CountedPayload(&nDeleted)); }
  { OwnedScreen<CDDModeDMenu> e(new CountedPayload(&nDeleted)); }
  { OwnedScreen<CDDModeDual> f(new CountedPayload(&nDeleted)); }
  // One deletion per screen. The count is read after the screens are gone, so it covers their
  // whole lifetime.
  EXPECT_EQ(nDeleted, 6);
}

TEST_F(StartScreensTest, IntroStampsTheVersionAndCreatesTheProfileListOnlyWhenMissing) {
  WriteSampleFiles();
  // Differs from the text expected below, so the check can pass only if Init replaced it.
  m_options.m_strVersionText.Assign(u"0.5 beta");
  {
    OwnedScreen<CDDModeIntro> intro(nullptr);
    ASSERT_EQ(intro.Init(), 0);
  }
  // A second options object filled from the disk shows that the new text reached the file and not
  // just m_options.
  COptionsInfo read;
  ASSERT_TRUE(GAME_ReadOptionsFile(read));
  EXPECT_EQ(std::u16string(read.m_strVersionText.GetString()), u"1.00");
  EXPECT_TRUE(ReadGameFile("data\\cmn\\game_profile_list.gpl").empty())
      << "the Brask table names no profile list";

  // The Irda table names the profile list: it is created when missing.
  SetVariant(EGameVariant::Irda);
  // Init fails without its background, and the sample files were written before the variant
  // changed, so the picture is also needed in this variant's folder.
  const std::string bkgnd =
      sampledata::PrepareSamplePath(".", FILE_AddVariantFolder("images\\intro\\intro_bkgnd.bmp").c_str());
  ASSERT_TRUE(sampledata::WritePanel(bkgnd.c_str(), sampledata::Panel()));
  {
    OwnedScreen<CDDModeIntro> intro(nullptr);
    ASSERT_EQ(intro.Init(), 0);
  }
  const std::string list = ReadGameFile(FILE_GetFileName(6).c_str());
  // Version 1, one profile, next id 1, then profile 1 named "default".
  ASSERT_GE(list.size(), 16u);
  // The explicit length keeps the zero bytes; without it the string would end after the first
  // \x01. The 12 bytes are three little-endian words, each 1.
  EXPECT_EQ(list.substr(0, 12), std::string("\x01\0\0\0\x01\0\0\0\x01\0\0\0", 12));
  EXPECT_EQ(list.substr(12, 4), std::string("\x01\0\0\0", 4));
  EXPECT_NE(list.find("default"), std::string::npos);

  // An existing list, whatever it holds, is left as it is.
  const std::string kept = "an existing list";
  // This text is no valid list, so finding it unchanged shows that Init goes by the file's
  // presence and not by its contents.
  m_dir.WriteAll(plat::ResolvePath(FILE_GetFileName(6).c_str()), kept);
  {
    OwnedScreen<CDDModeIntro> intro(nullptr);
    ASSERT_EQ(intro.Init(), 0);
  }
  EXPECT_EQ(ReadGameFile(FILE_GetFileName(6).c_str()), kept);
}

TEST_F(StartScreensTest, TheNoDriverWarningOnlyWithoutHardwareAcceleration) {
  WriteSampleFiles();
  for (bool bAccelerated : {true, false}) {
    m_renderer.m_bAccelerated = bAccelerated;
    // Drops what was logged so far, so that the text fetched after Init belongs to this round
    // alone.
    NewLog();
    ASSERT_EQ(g_pRenderer->IsHardwareAccelerated(), bAccelerated);
    OwnedScreen<CDDModeIntro> intro(nullptr);
    EXPECT_EQ(intro.Init(), 0) << "the warning does not stop the intro";
    const std::string log = NewLog();
    const bool bWarned = log.find("WARNING: No OpenGL Drivers Found") != std::string::npos;
    EXPECT_EQ(bWarned, !bAccelerated) << log;
  }
}

TEST_F(StartScreensTest, AMissingBackgroundFailsInit) {
  // Nothing written: every background is missing.
  EXPECT_EQ(OwnedScreen<CDDModeIntro>(nullptr).Init(), E_FAIL);
  EXPECT_EQ(OwnedScreen<CDDModeCredits>(nullptr).Init(), E_FAIL);
  EXPECT_EQ(OwnedScreen<CDDModeExit>(nullptr).Init(), E_FAIL);
  EXPECT_EQ(OwnedScreen<CDDModeDMenu>(nullptr).Init(), E_FAIL);
  EXPECT_EQ(OwnedScreen<CDDModeDual>(nullptr).Init(), E_FAIL);
  WriteSampleFiles();
  OwnedScreen<CDDModeCredits> credits(nullptr);
  EXPECT_EQ(credits.Init(), 0);
  EXPECT_NE(credits.m_pScene, nullptr);
  // Release drops the scene and clears the pointer while the screen object itself lives on.
  credits.Release();
  EXPECT_EQ(credits.m_pScene, nullptr);
  EXPECT_EQ(OwnedScreen<CDDModeExit>(nullptr).Init(), 0);
}

TEST_F(StartScreensTest, TheLogoFilmLeadsToTheMainMenuAtItsEndOrOnEsc) {
  {
    OwnedScreen<CDDModeLogo> logo(nullptr);  // no film on disk: straight on
    EXPECT_EQ(logo.Init(), 0);
    EXPECT_EQ(NextMode(logo), MODE_MENU);
  }
  WriteSampleFiles();
  {
    OwnedScreen<CDDModeLogo> logo(nullptr);
    EXPECT_EQ(logo.Init(), 0);
    EXPECT_EQ(NextMode(logo), -1);
    logo.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, 0);
    // Moving the clock does nothing by itself; Action has to run to notice the time. After this
    // step 1000 of the film's 3000 ms have passed, so the screen stays. The next step brings the
    // total to exactly 3000, which already counts as the end.
    plat::StepTestClock(1000);
    logo.Action();
    EXPECT_EQ(NextMode(logo), -1);
    plat::StepTestClock(2000);  // the 3-second film has ended
    logo.Action();
    EXPECT_EQ(NextMode(logo), MODE_MENU);
  }
  for (UINT nMessage : {plat::WM_KEYDOWN, plat::WM_LBUTTONDOWN}) {
    OwnedScreen<CDDModeLogo> logo(nullptr);
    EXPECT_EQ(logo.Init(), 0);
    // Only the key press needs a key code; the left press passes 0.
    logo.HandleMessage(nullptr, nMessage, nMessage == plat::WM_KEYDOWN ? plat::VK_ESCAPE : 0, 0);
    EXPECT_EQ(NextMode(logo), MODE_MENU) << nMessage;
  }
}

TEST_F(StartScreensTest, TheFactoryCreatesTheScreensAndHandsThemThePayload) {
  WriteSampleFiles();
  int nDeleted = 0;
  auto* pRecord = new CDDInterModeData;
  // The payload travels inside the record here, as in a real mode change, instead of going
  // straight to a constructor.
  pRecord->SetData(new CountedPayload(&nDeleted));
  EXPECT_EQ(GAME_InitMode(MODE_CREDITS, pRecord), 0);
  ASSERT_NE(dynamic_cast<CDDModeCredits*>(g_pCurrentMode), nullptr);
  // The screen is still alive at this point, so the payload was deleted while the mode was being
  // set up and not by the screen's destructor.
  EXPECT_EQ(nDeleted, 1);
  // The factory makes a plain screen without the OwnedScreen clean-up, so the test does it by
  // hand: release the mode, free its record, delete it, then clear the global so that no later
  // code finds a dangling pointer.
  g_pCurrentMode->Release();
  delete g_pCurrentMode->m_pInterModeData; g_pCurrentMode->m_pInterModeData = nullptr;
  delete g_pCurrentMode;
  g_pCurrentMode = nullptr;
}

}  // namespace

TEST_F(StartScreensTest, TheSampleCreditsCarryLinesOfText) {
  std::string error;
  ASSERT_TRUE(sampledata::WriteStartScreenPictures(m_dir.Path(), &error)) << error;
  CMyImage credits;
  ASSERT_TRUE(SUCCEEDED(credits.Load(plat::ResolvePath(FILE_GetFileName(221).c_str()).c_str(), false)));
  // Between the title and the banners the panel is dark leather; letters are light. Rows with
  // light pixels come in runs, one run per line of text.
  int lines = 0;
  bool inLine = false;
  // Looks at rows 200 to 589 and columns 262 to 761. The inner loop stops at the first light
  // pixel, since one is enough to mark the row.
  for (int y = 200; y < 590; ++y) {
    bool light = false;
    for (int x = 262; x < 762 && !light; ++x) {
      const uint32_t c = credits.GetPixelColor(x, y);
      // A pixel is light when its three channels add up to more than 450, an average above 150. A
      // grey of 200 gives 600 and counts; pure red gives 255 and does not.
      light = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 3 * 150;
    }
    // Counts only the step from a dark row to a light one: dark, light, light, dark, light makes
    // two lines. A run already light at row 200 counts too, because inLine starts false.
    if (light && !inLine) ++lines;
    inLine = light;
  }
  EXPECT_GE(lines, 4);
}
