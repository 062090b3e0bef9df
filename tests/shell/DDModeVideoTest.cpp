// Films played by a mode, and screenshots recorded by the R key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d/scene/DDDialog.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "sampledata/MovieAvi.h"
#include "sampledata/SampleData.h"
#include "shell/AviPlayer.h"
#include "shell/DDMode.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"
#include "support/ShellTestSupport.h"
#include "support/TestRenderer.h"

namespace {

// WriteMovie stores the sample film under the path of this id, so PlayVideo finds it by the same
// number.
constexpr int32_t kMovieId = 3;

// Counts the film endings and notes the messages that reach the mode's own hook. Release is empty,
// so the destructor does the tidying.
class CFilmMode : public CDDMode {
 public:
  explicit CFilmMode(int nId) { SetModeId(nId); }
  ~CFilmMode() override {
    // Done here and not left to the base destructor, where virtual calls would no longer reach
    // this class's overrides.
    CloseDialog();
    // The pointer is cleared because a mode deletes the record it still holds when it goes; left
    // set, the record would be deleted twice.
    delete m_pInterModeData; m_pInterModeData = nullptr;  // the shell's mode change would have taken it
  }
  HRESULT Init() override { return 0; }
  void Release() override {}
  void OnVideoFinished() override { ++m_nFinished; }
  // The message is not handed on to CDDMode::SpecificHandleMessage. The R switch works in this
  // mode all the same, so it does not depend on this hook.
  LRESULT SpecificHandleMessage(plat::HWND, UINT nMessage, WPARAM, LPARAM) override {
    m_vMessages.push_back(nMessage);
    return 0;
  }
  int m_nFinished = 0;
  std::vector<UINT> m_vMessages;
};

// A dialog that notes the messages it is given and lets the mode see them too.
class CListeningDialog : public CDDDialog {
 public:
  CListeningDialog() : CDDDialog(CPoint2i(0, 0), 1, false) {}
  // Setting *pbPass to true lets the mode receive the message after the dialog.
  int SpecificHandleMessage(plat::HWND, UINT nMessage, WPARAM, LPARAM, bool* pbPass) override {
    m_vMessages.push_back(nMessage);
    if (pbPass) *pbPass = true;
    return 0;
  }
  std::vector<UINT> m_vMessages;
};

// A dialog with one text entry that has the focus while m_bTyping is set; it takes characters.
class CTextEntryDialog : public CDDDialog {
 public:
  CTextEntryDialog() : CDDDialog(CPoint2i(0, 0), 1, false) {}
  bool HasTextEntryFocus() const override { return m_bTyping; }
  int SpecificHandleMessage(plat::HWND, UINT nMessage, WPARAM wParam, LPARAM,
                            bool* pbPass) override {
    if (nMessage == plat::WM_CHAR) m_strTyped += static_cast<char>(wParam);
    // While typing, the message stops at the dialog; without the focus it goes on to the mode.
    if (pbPass) *pbPass = !m_bTyping;
    return 0;
  }
  bool m_bTyping = true;
  std::string m_strTyped;
};

// Puts a counting renderer in place of the real one and a hand-stepped clock under the film, so
// that a film's progress depends on the steps alone.
class DDModeVideoTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    g_pRenderer = &m_renderer;
    // Film time counts from the moment of PlayVideo, so the start value of 1000 does not matter:
    // the film ends once the steps add up to 3000 ms.
    plat::SetTestClock(1000);
  }
  void TearDown() override {
    plat::ReleaseTestClock();
    ShellTest::TearDown();
  }
  void WriteMovie() {
    const std::string path = sampledata::PrepareSamplePath(".", FILE_GetFileName(kMovieId).c_str());
    ASSERT_TRUE(sampledata::WriteBarMovieAvi(path.c_str()));  // 3 seconds
  }
  uint32_t PixelAt(int x, int y) const {
    const CMyImage* p = m_renderer.m_pImageBuffer;
    // Rows are m_nPitch bytes apart and a pixel takes three bytes, blue first. Pixel (10, 10)
    // starts at 10 * pitch + 30, and the result is put together as 0xRRGGBB.
    const uint8_t* px = p->m_pPixels + static_cast<size_t>(y) * p->m_nPitch + x * 3;
    return (uint32_t{px[2]} << 16) | (uint32_t{px[1]} << 8) | px[0];
  }
  CTestRenderer m_renderer;
  // Members are destroyed in reverse order, so this one, declared after m_renderer, restores
  // g_pRenderer before the renderer it points to is gone.
  ScopedValue<CRenderer*> m_rendererInUse{g_pRenderer};  // put back first
};

TEST_F(DDModeVideoTest, AFilmPlaysToItsEndInTheImageBufferWithASteppedClock) {
  WriteMovie();
  CFilmMode mode(MODE_LOGO);
  mode.PlayVideo(kMovieId, true);
  ASSERT_NE(mode.m_pAviPlayer, nullptr);
  EXPECT_EQ(m_renderer.m_nDepthChanges, 0) << "a 32-bit display keeps its depth";
  // 29 steps of 100 ms reach 2900 ms, one step short of the end, so the player must still exist
  // after each of them.
  for (int step = 0; step < 29; ++step) {
    plat::StepTestClock(100);
    mode.Action();
    mode.DrawScene();
    ASSERT_NE(mode.m_pAviPlayer, nullptr) << "step " << step;
  }
  // The picture sits in the middle: ground colour at the bottom of the 160 x 120 film.
  const uint32_t ground = PixelAt(512, (768 - 120) / 2 + 115);
  // The film covers rows 324 to 443 of 768, so the sampled row 439 is near its bottom edge. Green
  // may lie between 120 and 136.
  EXPECT_NEAR(static_cast<int>((ground >> 8) & 0xFF), 0x80, 8);
  // This point lies outside the centred picture and must stay black.
  EXPECT_EQ(PixelAt(10, 10), 0u);
  EXPECT_EQ(m_renderer.m_nImageBufferDraws, 29);
  EXPECT_EQ(m_renderer.m_nSceneRenders, 0) << "the scene is not drawn over the film";
  EXPECT_EQ(mode.m_nFinished, 0);
  // Reaching the full length is enough: the next Action drops the player and calls OnVideoFinished
  // once. From then on DrawScene renders the scene again.
  plat::StepTestClock(100);  // 3000 ms: the end
  mode.Action();
  EXPECT_EQ(mode.m_pAviPlayer, nullptr);
  EXPECT_EQ(mode.m_nFinished, 1);
  mode.DrawScene();
  EXPECT_EQ(m_renderer.m_nSceneRenders, 1);
}

TEST_F(DDModeVideoTest, EscAlwaysAndAClickOnlyWithClickSkipStopTheFilm) {
  WriteMovie();
  struct Case {
    bool bSkipByClick;
    UINT nMessage;
    WPARAM wParam;
    bool bStops;
  };
  const Case cases[] = {
      {true, plat::WM_KEYDOWN, plat::VK_ESCAPE, true},
      {false, plat::WM_KEYDOWN, plat::VK_ESCAPE, true},
      {true, plat::WM_LBUTTONDOWN, 0, true},
      {false, plat::WM_LBUTTONDOWN, 0, false},
      {true, plat::WM_MOUSEMOVE, 0, false},
      {true, plat::WM_KEYDOWN, 'A', false},
  };
  for (const Case& c : cases) {
    // Each case gets a mode of its own, so the count of finished films starts at 0. A skipped film
    // must count as finished just like one that played out.
    CFilmMode mode(MODE_LOGO);
    mode.PlayVideo(kMovieId, c.bSkipByClick);
    ASSERT_NE(mode.m_pAviPlayer, nullptr);
    mode.HandleMessage(nullptr, c.nMessage, c.wParam, 0);
    EXPECT_EQ(mode.m_pAviPlayer == nullptr, c.bStops) << c.nMessage << " " << c.wParam;
    EXPECT_EQ(mode.m_nFinished, c.bStops ? 1 : 0);
  }
}

TEST_F(DDModeVideoTest, ASkippingClickStillReachesTheDialogAndTheMode) {
  WriteMovie();
  CFilmMode mode(MODE_LOGO);
  auto* pDialog = new CListeningDialog;
  mode.NewDialog(pDialog);
  mode.PlayVideo(kMovieId, true);
  ASSERT_NE(mode.m_pAviPlayer, nullptr);
  mode.HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, plat::MAKELPARAM(5, 5));
  EXPECT_EQ(mode.m_pAviPlayer, nullptr);
  EXPECT_EQ(mode.m_nFinished, 1);
  // Exactly one message in each list: the skip neither swallows the click nor delivers it twice.
  EXPECT_EQ(pDialog->m_vMessages, std::vector<UINT>{plat::WM_LBUTTONDOWN});
  EXPECT_EQ(mode.m_vMessages, std::vector<UINT>{plat::WM_LBUTTONDOWN});
}

// A blocking dialog holds back the mode's frame step, but the check for the film's end must still
// run in Action, or the film would stay up as long as the dialog.
TEST_F(DDModeVideoTest, AFinishedFilmStopsWhileABlockingDialogIsOpen) {
  WriteMovie();
  CFilmMode mode(MODE_LOGO);
  auto* pDialog = new CListeningDialog;
  mode.NewDialog(pDialog);
  ASSERT_TRUE(pDialog->m_bBlocking);
  mode.PlayVideo(kMovieId, true);
  ASSERT_NE(mode.m_pAviPlayer, nullptr);
  plat::StepTestClock(2900);
  mode.Action();
  EXPECT_NE(mode.m_pAviPlayer, nullptr) << "not yet at its end";
  plat::StepTestClock(100);  // 3000 ms: the end
  mode.Action();
  EXPECT_EQ(mode.m_pAviPlayer, nullptr);
  EXPECT_EQ(mode.m_nFinished, 1);
  EXPECT_EQ(mode.m_pCurrentDialog, pDialog) << "the dialog stays open";
}

TEST_F(DDModeVideoTest, AFilmThatCannotPlayFinishesAtOnce) {
  CFilmMode mode(MODE_LOGO);
  mode.PlayVideo(kMovieId, true);  // no file written
  EXPECT_EQ(mode.m_pAviPlayer, nullptr);
  EXPECT_EQ(mode.m_nFinished, 1);
  // Without a player StopVideo must not report an ending, or what the mode does after the film
  // would run twice.
  mode.StopVideo();  // nothing left to stop
  EXPECT_EQ(mode.m_nFinished, 1);
}

TEST_F(DDModeVideoTest, An8BitDisplayIsSwitchedForTheFilmAndBack) {
  WriteMovie();
  m_renderer.m_nBits = 8;
  CFilmMode mode(MODE_LOGO);
  mode.PlayVideo(kMovieId, true);
  // 24 is the first depth tried, and it is accepted here, so 32 and 16 are not needed.
  EXPECT_EQ(m_renderer.m_nBits, 24);
  EXPECT_TRUE(mode.m_bDepthSwitched);
  mode.StopVideo();
  EXPECT_EQ(m_renderer.m_nBits, 8);

  m_renderer.m_bDepthChangeWorks = false;
  // The switch to 24 bits and back was counted too, so the count starts afresh before the refusing
  // display is tried.
  m_renderer.m_nDepthChanges = 0;
  mode.PlayVideo(kMovieId, true);
  EXPECT_EQ(m_renderer.m_nDepthChanges, 3) << "24, 32 and 16 are tried";
  // With all three depths refused the flag stays false, and StopVideo relies on it to leave the
  // display alone.
  EXPECT_FALSE(mode.m_bDepthSwitched);
  mode.StopVideo();
  EXPECT_EQ(m_renderer.m_nDepthChanges, 3) << "nothing to restore";
}

TEST_F(DDModeVideoTest, RTogglesRecordingAndEachFrameStepWritesANumberedScreenshot) {
  ASSERT_TRUE(plat::CreateDirectories("screenshots"));
  CFilmMode mode(MODE_WRLD);
  mode.HandleMessage(nullptr, plat::WM_CHAR, 'R', 0);
  // Two steps while recording write frames 0 and 1. The step after the second R writes nothing, so
  // frame 2 must be missing.
  mode.Action();
  mode.Action();
  mode.HandleMessage(nullptr, plat::WM_CHAR, 'r', 0);
  mode.Action();
  EXPECT_FALSE(m_dir.ReadAll("screenshots/screen_wrld-frame0.bmp").empty());
  EXPECT_FALSE(m_dir.ReadAll("screenshots/screen_wrld-frame1.bmp").empty());
  EXPECT_TRUE(m_dir.ReadAll("screenshots/screen_wrld-frame2.bmp").empty());

  // MODE_LOGO gives no name for the file, so "UnknownMode" stands in its place.
  CFilmMode logo(MODE_LOGO);
  logo.HandleMessage(nullptr, plat::WM_CHAR, 'r', 0);
  logo.Action();
  EXPECT_FALSE(m_dir.ReadAll("screenshots/screen_UnknownMode-frame0.bmp").empty());
}

TEST_F(DDModeVideoTest, AnRTypedIntoAFocusedTextEntryIsTextNotTheRecordingSwitch) {
  CFilmMode mode(MODE_WRLD);
  auto* pDialog = new CTextEntryDialog;
  mode.NewDialog(pDialog);
  mode.HandleMessage(nullptr, plat::WM_CHAR, 'r', 0);
  EXPECT_FALSE(mode.m_bRecordScreenshots);
  // The character must arrive as text as well; merely leaving the switch alone would not be
  // enough.
  EXPECT_EQ(pDialog->m_strTyped, "r");
  // Without the focus in a text entry, R still switches while the dialog is open.
  pDialog->m_bTyping = false;
  mode.HandleMessage(nullptr, plat::WM_CHAR, 'R', 0);
  EXPECT_TRUE(mode.m_bRecordScreenshots);
}

TEST_F(DDModeVideoTest, AScreenshotThatCannotBeWrittenIsLogged) {
  CFilmMode mode(MODE_WRLD);  // no "screenshots" folder: the program does not make one
  mode.HandleMessage(nullptr, plat::WM_CHAR, 'r', 0);
  // Empties the log, so that the check below sees only what the frame step wrote.
  NewLog();
  mode.Action();
  EXPECT_NE(NewLog().find("screenshots\\screen_wrld-frame0.bmp"), std::string::npos);
  // The frame number moves on although the write failed.
  EXPECT_EQ(mode.m_nScreenshotFrame, 1);
}

}  // namespace
