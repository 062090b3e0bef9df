/*
 * Checks the help viewer CDlgHelp by feeding it frames, mouse messages and keys, then reading back
 * its sprites, captions, close request and sound. The fixture locates a context's page files on
 * disk and compares a composed frame with a page's picture point by point. Input is heeded once
 * the page is in place, so a test runs Frame before it clicks or presses Esc. Some tests copy or
 * rename page files in the shared sample folder and undo this in their last line. They use EXPECT
 * rather than ASSERT, so that a failed check still reaches that line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/CampaignDlgTypes.h"
#include "campaigndlg/DlgHelp.h"

namespace {

namespace fs = std::filesystem;

class HelpTest : public CampaignDlgTest {
 protected:
  // The real path of the context's page n in the suite's folder.
  static std::string PagePath(int nContext, int n) {
    // The path is built relative and with backslashes, as the game writes its paths; ResolvePath
    // turns it into one that std::filesystem can use.
    char rel[128];
    std::snprintf(rel, sizeof rel, "%simages\\help\\%s%d.jpg", FILE_GetVariantFolder(),
                  CDlgHelp::GetPagePrefix(nContext), n);
    return plat::ResolvePath(rel);
  }
  // Points of the page's picture (away from the buttons and the hot-key line) that the composed
  // frame shows as the picture has them.
  static int MatchingPoints(BufferRenderer& screen, const CDDDialog& d, int32_t nPage) {
    const CDDSprite* p = d.GetSprite(nPage);
    const CDDImageSet* pSet = d.GetImageSet(nPage);
    // A missing page or picture gives -1, which cannot pass the checks that ask for more than nine
    // tenths of the points.
    if (!p || !pSet || !pSet->m_pImage) return -1;
    int n = 0;
    // The steps give 18 rows (40 to 669) and 25 columns (10 to 994). The sprite's position is
    // added on the screen side only, so the comparison follows the page wherever it stands.
    for (int y = 40; y < 700; y += 37)
      for (int x = 10; x < 1000; x += 41)
        n += screen.m_pImageBuffer->GetPixelColor(p->m_nX + x, p->m_nY + y) ==
             pSet->m_pImage->GetPixelColor(x, y);
    return n;
  }
  // 450 points, so a shown page must match in more than 405 and the other page in fewer than 225.
  // Change it together with the loop bounds or steps above.
  static constexpr int kPoints = 18 * 25;  // the grid of MatchingPoints
};

}  // namespace

TEST_F(HelpTest, OnePageHasNoButtonsAndAClickClosesOnceInPlace) {
  CDlgHelp d(HELP_CONTEXT_AFTER_BATTLE, false);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d.m_nType, 56);
  EXPECT_FALSE(d.m_bBlocking);
  EXPECT_EQ(d.m_nNumPages, 1);
  EXPECT_TRUE(d.GetSpriteState(0).bVisible);
  EXPECT_EQ(d.GetSpriteState(0).nX, 0);
  EXPECT_FALSE(d.GetSpriteState(HELP_NEXT_BUTTON).bExists);
  EXPECT_FALSE(d.GetSpriteState(HELP_PREV_BUTTON).bExists);
  EXPECT_EQ(d.GetImageSet(HELP_BUTTON_SET), nullptr);
  EXPECT_EQ(CaptionOf(d, 0), u"F1: help") << "the hot-key line rides on the first page";
  EXPECT_FALSE(d.GetTextBlockState(HELP_HOTKEY_TEXT).bExists) << "it is the page's, not the dialog's";

  // The constructor does not count as arrival here: a frame has to run before the click below can
  // close the help.
  Frame(d, 34);
  EXPECT_TRUE(d.m_bIsInPlace);
  EXPECT_EQ(m_pSound->FindSound(HELP_ARRIVAL_SOUND), nullptr) << "no slide, no arrival sound";
  Click(d, {500, 400});
  EXPECT_TRUE(d.IsCloseRequested());
}

TEST_F(HelpTest, TwoPagesTurnWithTheirButtonsInTheComposedFrame) {
  BufferRenderer screen(1024, 768);
  g_pRenderer = &screen;
  CDlgHelp d(HELP_CONTEXT_WORLD_MAP, false);
  EXPECT_FALSE(HasLoadError(NewLog()));
  ASSERT_EQ(d.m_nNumPages, 2);
  Frame(d, 34);
  // The order is first page, second page, next button, previous button.
  auto state = [&] {
    return std::vector<bool>{d.GetSpriteState(0).bVisible, d.GetSpriteState(1).bVisible,
                             d.GetSpriteState(HELP_NEXT_BUTTON).bVisible,
                             d.GetSpriteState(HELP_PREV_BUTTON).bVisible};
  };
  EXPECT_EQ(state(), (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(d.GetSpriteState(HELP_NEXT_BUTTON).nX, 800);
  EXPECT_EQ(d.GetSpriteState(HELP_NEXT_BUTTON).nY, 728);
  screen.Compose(d);
  EXPECT_GT(MatchingPoints(screen, d, 0), kPoints * 9 / 10);
  EXPECT_LT(MatchingPoints(screen, d, 1), kPoints / 2) << "the two pages differ";

  // The mouse over a button gives it its pressed look, away from it the normal one.
  const CPoint2i next = Centre(d, HELP_NEXT_BUTTON);
  // Hovering alone switches both the picture column and the caption; no button is pressed in this
  // step.
  Send(d, plat::WM_MOUSEMOVE, 0, At(next));
  EXPECT_EQ(d.GetSpriteState(HELP_NEXT_BUTTON).nColumn, 1);
  EXPECT_EQ(CaptionOf(d, HELP_NEXT_BUTTON), u"Next page");
  EXPECT_EQ(d.GetSprite(HELP_NEXT_BUTTON)->m_pCaption->m_nID, 1) << "the pressed caption";
  Send(d, plat::WM_MOUSEMOVE, 0, At({300, 300}));
  EXPECT_EQ(d.GetSpriteState(HELP_NEXT_BUTTON).nColumn, 0);
  EXPECT_EQ(d.GetSprite(HELP_NEXT_BUTTON)->m_pCaption->m_nID, 0);

  Click(d, next);
  EXPECT_FALSE(d.IsCloseRequested()) << "a button click turns the page";
  EXPECT_EQ(d.m_nCurrentPage, 1);
  EXPECT_EQ(state(), (std::vector<bool>{false, true, false, true}));
  Frame(d, 34);
  screen.Compose(d);
  EXPECT_GT(MatchingPoints(screen, d, 1), kPoints * 9 / 10);
  EXPECT_LT(MatchingPoints(screen, d, 0), kPoints / 2);

  Click(d, next);  // the hidden button is not there: the click lands on the page and closes
  EXPECT_TRUE(d.IsCloseRequested());
  // The close request is cleared by hand so that the same dialog can go on to turn back a page.
  d.m_bCloseRequested = false;
  Click(d, Centre(d, HELP_PREV_BUTTON));
  EXPECT_FALSE(d.IsCloseRequested());
  EXPECT_EQ(d.m_nCurrentPage, 0);
  EXPECT_EQ(state(), (std::vector<bool>{true, false, true, false}));
}

// The page starts at -1000 and moves one pixel per unit of frame time: 400 gives -600, 599 more
// give -1, and the last 1 gives 0. The frame that reaches 0 plays the sound, and the one after it
// sets m_bIsInPlace.
TEST_F(HelpTest, SlidingInIgnoresClicksAndPlaysTheArrivalSoundOnce) {
  CDlgHelp d(HELP_CONTEXT_DEPLOYMENT, true);
  EXPECT_EQ(d.GetSpriteState(0).nX, -1000);
  Frame(d, 400);
  EXPECT_EQ(d.GetSpriteState(0).nX, -600);
  EXPECT_EQ(d.GetSpriteState(HELP_NEXT_BUTTON).nX, -600 + 800) << "the buttons ride along";
  EXPECT_EQ(d.GetSpriteState(HELP_PREV_BUTTON).nX, -600 - 11);
  Click(d, {500, 400});
  EXPECT_FALSE(d.IsCloseRequested()) << "a click before the page has arrived";
  Send(d, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
  EXPECT_FALSE(d.IsCloseRequested()) << "Esc before the page has arrived";
  EXPECT_EQ(m_pSound->FindSound(HELP_ARRIVAL_SOUND), nullptr);

  Frame(d, 599);
  EXPECT_EQ(d.GetSpriteState(0).nX, -1);
  EXPECT_EQ(m_pSound->FindSound(HELP_ARRIVAL_SOUND), nullptr);
  Frame(d, 1);
  EXPECT_EQ(d.GetSpriteState(0).nX, 0);
  EXPECT_NE(m_pSound->FindSound(HELP_ARRIVAL_SOUND), nullptr) << "the page has arrived";
  EXPECT_FALSE(d.m_bIsInPlace) << "the next frame finds it in place";
  // Stopping the sound makes the later FindSound meaningful: if it is found again, it was started
  // a second time.
  m_pSound->StopSound(HELP_ARRIVAL_SOUND, true);
  for (int i = 0; i < 5; ++i) Frame(d, 34);
  EXPECT_TRUE(d.m_bIsInPlace);
  EXPECT_EQ(m_pSound->FindSound(HELP_ARRIVAL_SOUND), nullptr) << "played once only";
  EXPECT_FALSE(HasLoadError(NewLog())) << "the sound and the pages are in the sample set";
  Send(d, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
  EXPECT_TRUE(d.IsCloseRequested()) << "Esc leaves the help in place";
}

// The origin is half the spare room around a 1024 by 768 page: (1280 - 1024) / 2 = 128 across and
// (1024 - 768) / 2 = 128 down. The buttons' positions are offsets from that origin.
TEST_F(HelpTest, TheBattleContextCentresItsPagesOnALargerScreen) {
  SetScreenModes({{1024, 768}, {1280, 1024}}, 1);
  g_nCurrentModeId = MODE_BTTL3D;
  CDlgHelp d(HELP_CONTEXT_BATTLE, true);
  EXPECT_EQ(d.m_ptPageOrigin, CPoint2i(128, 128));
  EXPECT_EQ(d.GetSpriteState(1).nY, 128) << "every page stands at the origin's height";
  Frame(d, 1000);
  Frame(d, 34);
  EXPECT_TRUE(d.m_bIsInPlace);
  EXPECT_EQ(d.GetSpriteState(0).nX, 128);
  EXPECT_EQ(d.GetSpriteState(0).nY, 128);
  EXPECT_EQ(d.GetSpriteState(HELP_NEXT_BUTTON).nX, 128 + 800);
  EXPECT_EQ(d.GetSpriteState(HELP_NEXT_BUTTON).nY, 128 + 728);
  Click(d, Centre(d, HELP_NEXT_BUTTON));
  // The turned page gets its horizontal place in a frame, so one has to run before its position is
  // read.
  Frame(d, 34);
  EXPECT_EQ(d.GetSpriteState(1).nX, 128) << "the next page snaps to the origin";
  EXPECT_EQ(d.GetSpriteState(1).nY, 128);

  // Other contexts, and the battle context outside the battle, rest at (0, 0).
  CDlgHelp other(HELP_CONTEXT_WORLD_MAP, false);
  EXPECT_EQ(other.m_ptPageOrigin, CPoint2i(0, 0));
  // The screen is still the larger one, so this shows that the context alone does not centre the
  // pages; the current mode must be the battle as well.
  g_nCurrentModeId = 0;
  CDlgHelp menu(HELP_CONTEXT_BATTLE, false);
  EXPECT_EQ(menu.m_ptPageOrigin, CPoint2i(0, 0));
}

TEST_F(HelpTest, EachContextCountsOnlyItsOwnFiles) {
  for (int c = 0; c < HELP_CONTEXT_COUNT; ++c)
    EXPECT_EQ(CDlgHelp::CountPages(c), sampledata::HelpPagesOfContext(c)) << c;
  // A third page of the palace's transfer page is no page of the palace itself, although both
  // prefixes begin alike.
  const std::string extra = PagePath(HELP_CONTEXT_PALACE_TRANSFER, 3);
  // The copy takes number 3, the next free one, since the count is expected to rise to 3.
  fs::copy_file(PagePath(HELP_CONTEXT_PALACE_TRANSFER, 1), extra);
  EXPECT_EQ(CDlgHelp::CountPages(HELP_CONTEXT_PALACE_TRANSFER), 3);
  EXPECT_EQ(CDlgHelp::CountPages(HELP_CONTEXT_PALACE), 2);
  fs::remove(extra);
}

TEST_F(HelpTest, WithoutPagesTheViewerClosesOnItsFirstFrame) {
  const std::string page = PagePath(HELP_CONTEXT_CITY, 1), kept = page + ".kept";
  // With the added ending the file no longer counts as a page, which leaves the city context
  // without one. The other two cases are numbers with no pages at all.
  fs::rename(page, kept);
  struct {
    int context;
    const char* logged;
  } cases[] = {{HELP_CONTEXT_CITY, "context 2"}, {14, "context 14"}, {-1, "context -1"}};
  for (const auto& c : cases) {
    NewLog();
    CDlgHelp d(c.context, true);
    EXPECT_EQ(d.m_nNumPages, 0) << c.context;
    EXPECT_FALSE(d.GetSpriteState(0).bExists);
    EXPECT_FALSE(d.IsCloseRequested());
    Frame(d, 34);
    EXPECT_TRUE(d.IsCloseRequested()) << c.context;
    // The second frame is there to show that the message is not logged again; equal first and last
    // positions in the log mean a single line.
    Frame(d, 34);
    const std::string log = NewLog();
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_EQ(log.find("CDlgHelp: no help pages"), log.rfind("CDlgHelp: no help pages"))
        << "one line";
  }
  fs::rename(kept, page);
}

TEST_F(HelpTest, PagesBeyondTheHundredthAreNeitherCountedNorLoaded) {
  // Together with the sample's own page this makes 102 files, two over the limit. Pages take the
  // sprite ids 0 to 99, so id 100 must stay empty.
  for (int n = 2; n <= 102; ++n) fs::copy_file(PagePath(HELP_CONTEXT_CITY, 1), PagePath(HELP_CONTEXT_CITY, n));
  CDlgHelp d(HELP_CONTEXT_CITY, false);
  EXPECT_EQ(d.m_nNumPages, HELP_MAX_PAGES);
  EXPECT_TRUE(d.GetSpriteState(99).bExists);
  EXPECT_FALSE(d.GetSpriteState(100).bExists);
  EXPECT_TRUE(d.GetSpriteState(HELP_NEXT_BUTTON).bExists) << "no page took a button's id";
  EXPECT_EQ(d.GetImageSet(HELP_BUTTON_SET)->m_nCols, 2) << "nor the buttons' picture";
  // Removal starts at 2 because page 1 belongs to the sample set and other tests need it.
  for (int n = 2; n <= 102; ++n) fs::remove(PagePath(HELP_CONTEXT_CITY, n));
}
