// The main menu in its three layouts, driven headless with a stepped clock: the slide of the
// buttons, the mouse and key bindings, the hidden number prompt, the dialogs it opens and what it
// hands to the next screen, the version label and the repair of the formation database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "command/ArmyFormation.h"
#include "command/DivFormation.h"
#include "command/FormationSet.h"
#include "dialogs/DDDlgFileSelection.h"
#include "dialogs/DDDlgLoadGame.h"
#include "dialogs/DDDlgOptions.h"
#include "dialogs/DDDlgUserInput.h"
#include "dialogs/DialogParts.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/FileStream.h"
#include "menus/DDModeMenu.h"
#include "menus/records/DebriefInfo.h"
#include "menus/records/WorldInfo.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/LocalTextFiles.h"
#include "sampledata/MenuFiles.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/ModeIds.h"
#include "shell/NameLookup.h"
#include "shell/OptionsInfo.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"
#include "support/TestRenderer.h"

namespace {

namespace fs = std::filesystem;

// A menu as the test owns it: the hand-over record, which the shell's mode change would take
// over, goes with the menu.
template <class T>
struct Owned : T {
  // Built without a window or owner: the base menu gets a null pointer, and the tests send it
  // messages and frames directly.
  Owned() : T(nullptr) {}
  // Runs before T's own destructor, so the base finds m_pInterModeData already null. What hangs
  // from the payload is freed first, since it can no longer be reached once the record is gone. A
  // payload of another type, or none, makes the casts yield null and is skipped.
  ~Owned() override {
    if (this->m_pInterModeData) {
      if (auto* p = dynamic_cast<CMissionInfo*>(this->m_pInterModeData->m_pData))
        delete[] p->m_pLoadRequest;
      // The records refer to the campaign the next screen would take over.
      if (auto* p = dynamic_cast<CDebriefInfo*>(this->m_pInterModeData->m_pData))
        delete p->m_pCampaignData;
      // The payload is one type at a time, so at most one of these casts is expected to match.
      if (auto* p = dynamic_cast<CTctcInfo*>(this->m_pInterModeData->m_pData))
        delete p->m_pCampaignData;
      delete this->m_pInterModeData; this->m_pInterModeData = nullptr;
    }
  }
};

// Milliseconds the test clock moves per frame. The 200 frames that FramesUntil allows come to 6800
// ms, well beyond the last column button's start at 1000 ms (place 5 times 200 ms).
constexpr int32_t kFrameMs = 34;

// Fixture for the menus. SetUp lays out the files and the program's globals, and the static
// helpers drive a menu the way the shell would: messages through HandleMessage, time through the
// test clock, one Action per frame. The menus are locals of the tests, so they are destroyed
// before TearDown takes the fonts, texts and options away.
class MenuTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    setenv("DRAVOLEN_MESSAGE_BOXES", "log", 1);
    // What the menus and their dialogs read of the tool's set.
    for (const char* sub : {"Brask/images/menu", "Brask/images/options", "Brask/images/cmn",
                            "Brask/images/wrld", "Brask/data/cmn", "Brask/data/wrld"}) {
      // The same code serves both calls. A folder that could not be created shows up as a failure
      // of the copy into it, which is the result that gets checked.
      std::error_code ec;
      fs::create_directories(fs::path(m_dir.Path()) / sub, ec);
      // Without overwrite_existing a file already present in the test's folder would be reported
      // as an error.
      fs::copy(fs::path(SharedSampleSetDir()) / sub, fs::path(m_dir.Path()) / sub,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
      ASSERT_FALSE(ec) << sub << ": " << ec.message();
    }
    // The order matters here: the manager becomes the global one, the definitions are filled in
    // and handed to it, and the text file is read after that. Font names are likewise registered
    // before the fonts are loaded.
    m_pTexts = std::make_unique<CLocalTextManager>(sampledata::kLocalTextBlocks);
    g_pLocalTextManager = m_pTexts.get();
    GAME_ReadTextDefs(&m_defs);
    m_pTexts->SetTextDefsMap(&m_defs);
    GAME_RegisterFontNames();
    m_pTexts->Read(FILE_GetFileName(10009).c_str(), 0);
    GAME_LoadFonts();
    g_pRenderer = &m_renderer;
    // Allocated with new because TearDown deletes whatever g_pOptions points at by then, which
    // need not be this object.
    g_pOptions = new COptionsInfo;  // the options dialog replaces the program's record
    // Any fixed start will do: the tests compare distances covered since this moment, never the
    // time itself.
    plat::SetTestClock(1000);
  }
  // Undoes SetUp and calls the base last. The text manager's global is cleared here because
  // m_pTexts is destroyed with the fixture, after this method has returned.
  void TearDown() override {
    plat::ReleaseTestClock();
    g_FontManager.RemoveAllFonts(true);
    g_FontManager.RemoveAllFontFiles();
    g_pLocalTextManager = nullptr;
    delete g_pOptions;
    g_pOptions = nullptr;
    ShellTest::TearDown();
  }
  // The running variant's pictures of the menus and dialogs (the set has the Brask build's only).
  void WriteVariantPictures() {
    // A failed ASSERT in a helper returns from that helper alone; the calling test goes on with
    // the failure recorded.
    std::string error;
    ASSERT_TRUE(sampledata::WriteMenuPictures(m_dir.Path(), &error)) << error;
    ASSERT_TRUE(sampledata::WriteDialogPictures(m_dir.Path(), &error)) << error;
  }
  // Any variant other than Irda and Ulvo gets the Brask menu, so Pemra runs that class with its
  // own variant set.
  static std::unique_ptr<CDDModeMenu> Make(EGameVariant v) {
    if (v == EGameVariant::Irda) return std::make_unique<Owned<CDDModeMenuIrda>>();
    if (v == EGameVariant::Ulvo) return std::make_unique<Owned<CDDModeMenuUlvo>>();
    return std::make_unique<Owned<CDDModeMenuBrask>>();
  }
  // Brings a menu to the state just after Init, with its buttons still off their resting places.
  // The variant is set first because the pictures written are those of the running variant; Brask
  // needs none, as SetUp copied its set. A failing Init is recorded, but the menu is still
  // returned.
  std::unique_ptr<CDDModeMenu> Start(EGameVariant v) {
    SetVariant(v);
    if (v != EGameVariant::Brask) WriteVariantPictures();
    // The folder of the options file, as an installed game has it.
    const std::string options = plat::ResolvePath(FILE_GetOptionsFileName());
    std::error_code ec;
    fs::create_directories(fs::path(options).parent_path(), ec);
    std::unique_ptr<CDDModeMenu> menu = Make(v);
    EXPECT_EQ(menu->Init(), 0) << VariantName(v);
    return menu;
  }
  // The clock moves before Action, so the first frame after Init already sees 34 ms gone by.
  static void Frame(CDDMode& m) {
    plat::StepTestClock(kFrameMs);
    m.Action();
  }
  // Frames until the condition holds (at most 200); false when it never did.
  static bool FramesUntil(CDDMode& m, const std::function<bool()>& done) {
    // The condition is tested before each frame, so a condition that already holds costs no time,
    // and once more after the last frame.
    for (int i = 0; i < 200; ++i) {
      if (done()) return true;
      Frame(m);
    }
    return done();
  }
  // The column layouts answer for themselves. Irda has a popup that carries its buttons in from x
  // = -800, so it rests once the popup has reached x = 0; a missing popup counts as not resting.
  static bool Resting(CDDModeMenu& m) {
    if (auto* c = dynamic_cast<CDDModeMenuColumn*>(&m)) return c->AllButtonsResting();
    const CDDSprite* p = m.m_pScene->GetSprite(MENU_POPUP);
    return p && p->m_nX >= 0;
  }
  // Needed before most input: while a column's buttons are still sliding in, its keys and clicks
  // are ignored.
  static void SettleIn(CDDModeMenu& m) {
    ASSERT_TRUE(FramesUntil(m, [&] { return Resting(m); }));
  }
  // The hand-over record is read only once a change has been signalled; -1 stands for "still in
  // the menu".
  static int NextMode(const CDDMode& m) {
    return m.m_bModeChangeSignalled ? m.m_pInterModeData->m_nNextMode : -1;
  }
  // Packs a point as mouse messages carry it, x in the low word and y in the high word.
  static LPARAM At(CPoint2i pt) {
    return plat::MAKELPARAM(static_cast<WORD>(pt.m_nX), static_cast<WORD>(pt.m_nY));
  }
  // The centre of the button where it stands at this moment, so it also hits a button on the move.
  // A missing sprite gives (-1, -1).
  static CPoint2i ButtonPoint(const CDDModeMenu& m, int i) {
    const CDDSprite* p = m.m_pScene->GetSprite(i);
    return p ? CPoint2i(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2) : CPoint2i(-1, -1);
  }
  // Calls the handler directly, with no message queue and a null window, so the effect is there
  // when it returns. Messages for an open dialog go through its menu too.
  static void Send(CDDMode& m, UINT msg, WPARAM wp, LPARAM lp) {
    m.HandleMessage(nullptr, msg, wp, lp);
  }
  // The full sequence of a real click; the move comes first so that the highlight is on the button
  // before it is pressed.
  static void Click(CDDMode& m, CPoint2i pt) {
    Send(m, plat::WM_MOUSEMOVE, 0, At(pt));
    Send(m, plat::WM_LBUTTONDOWN, 0, At(pt));
    Send(m, plat::WM_LBUTTONUP, 0, At(pt));
  }
  static void ClickButton(CDDModeMenu& m, int i) { Click(m, ButtonPoint(m, i)); }
  // Closes the open dialog as its own close request would.
  static void CloseDialog(CDDMode& m) {
    // Calls Action and not Frame, so the clock stands still and the menu can be examined at the
    // exact moment of closing. What the dialog is to report, such as m_bOK, must be set before
    // this call.
    ASSERT_NE(m.m_pCurrentDialog, nullptr);
    m.m_pCurrentDialog->m_bCloseRequested = true;
    m.Action();
    EXPECT_EQ(m.m_pCurrentDialog, nullptr);
  }

  CTestRenderer m_renderer;
  // These are constructed before SetUp runs, so they are given the globals as they were before the
  // fixture replaced them. The two title steps are here because they are static: they outlive a
  // menu, and a test that sets them would otherwise influence the next.
  ScopedValue<CRenderer*> m_rendererInUse{g_pRenderer};
  ScopedValue<COptionsInfo*> m_optionsInUse{g_pOptions};
  ScopedValue<int32_t> m_ulvoStep{CDDModeMenuUlvo::s_nTitleStep};
  ScopedValue<int32_t> m_braskStep{CDDModeMenuBrask::s_nTitleStep};
  std::unique_ptr<CLocalTextManager> m_pTexts;
  CStrToIntMap m_defs;
};

// For the tests that hold in all three layouts. Pemra shares the Brask menu and has its own case
// in the column test.
const EGameVariant kMenuVariants[] = {EGameVariant::Brask, EGameVariant::Ulvo, EGameVariant::Irda};

// Two pictures a player sees over the menu: the opaque title animation beside the banner shows
// the menu's own sky (it stood there as a brown bar), and the pause menu's panel carries a title
// (it was an empty leather panel).
TEST_F(MenuTest, TheTitleAnimationShowsTheSkyAndThePauseMenusPanelItsTitle) {
  CMyImage sky, title, popup;
  ASSERT_TRUE(SUCCEEDED(sky.Load(plat::ResolvePath("Brask\\images\\menu\\Menu_Bkgnd.bmp").c_str(), false)));
  ASSERT_TRUE(SUCCEEDED(title.Load(plat::ResolvePath("Brask\\Images\\menu\\Menu_game_title_bkgnd.JPG").c_str(), false)));
  ASSERT_TRUE(SUCCEEDED(popup.Load(plat::ResolvePath("Brask\\images\\options\\options_PopUp.bmp").c_str(), false)));
  // Far from the light of the last frame, the first frame's pixels are the sky's at (x, 60 + y),
  // within the JPEG's rounding.
  int far = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // The title picture's row y lies over the sky's row 60 + y, while the columns are the same
      // in both.
      const uint32_t a = title.GetPixelColor(60 + x, y), b = sky.GetPixelColor(60 + x, 60 + y);
      int d = 0;
      // The largest difference in any of the three low bytes; the top byte is left out. For
      // example 0xA0B0C0 against 0xA0B8C0 gives 8.
      for (int shift : {0, 8, 16}) d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
      far = std::max(far, d);
    }
  // The worst pixel of the 40 by 40 square decides, so one spot that differs strongly in one
  // channel is enough to fail.
  EXPECT_LT(far, 40) << "the title animation does not show the sky behind it";
  int light = 0;
  for (int y = 35; y < 117; ++y)
    for (int x = 20; x < 205; ++x) {
      const uint32_t c = popup.GetPixelColor(x, y);
      // The sum is formed before the comparison, so each pixel adds 0 or 1: 1 when its three
      // channels together exceed 510, an average above 170.
      light += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 3 * 170;
    }
  // The area is 185 by 82, or 15170 pixels, so about two percent of it has to be bright.
  EXPECT_GT(light, 300) << "the pause menu's panel has no title";
}

// Pemra without the feature flag has no button 2, and the column must close up over the gap. The
// expected places are therefore counted over the buttons that exist, not taken from their numbers.
TEST_F(MenuTest, ColumnsSlideUpOneButtonAfterAnotherAndRestWhereTheLayoutSays) {
  struct Case {
    EGameVariant v;
    uint32_t dwFeatures2;
    bool bButton2;
  };
  const Case cases[] = {{EGameVariant::Brask, 0x200, true},
                        {EGameVariant::Pemra, 0, false},
                        {EGameVariant::Ulvo, 0, true}};
  for (const Case& c : cases) {
    // Set before Start, because Init decides from it whether button 2 is built.
    g_dwGameFlags2 = c.dwFeatures2;
    std::unique_ptr<CDDModeMenu> menu = Start(c.v);
    auto* col = dynamic_cast<CDDModeMenuColumn*>(menu.get());
    ASSERT_NE(col, nullptr);
    const bool bUlvo = c.v == EGameVariant::Ulvo;
    EXPECT_EQ(menu->m_MenuInfo.m_nGameKind, bUlvo ? 3 : 1);
    EXPECT_EQ(menu->m_nModeId, MODE_MENU);
    EXPECT_EQ(menu->m_pScene->GetSprite(2) != nullptr, c.bButton2) << VariantName(c.v);
    const int32_t h = menu->m_pScene->GetSprite(0)->m_nHeight;
    // Place in the column, counting existing buttons only. In Pemra button 3 gets place 2: it
    // rests at 390 + 2 * h and starts after 400 ms.
    int nPlace = 0;
    for (int i = 0; i < MENU_BUTTON_COUNT; ++i) {
      const CDDSprite* p = menu->m_pScene->GetSprite(i);
      if (!p) continue;
      EXPECT_EQ(p->m_nY, MENU_SCREEN_BOTTOM);
      EXPECT_EQ(p->m_nX, bUlvo ? 284 : 328);
      // Ulvo's buttons overlap by 3 pixels, the others stand edge to edge. With a height of 50,
      // Ulvo's button 2 would rest at 369 + 2 * 47 = 463. Ulvo can use i itself since none of its
      // buttons is missing.
      EXPECT_EQ(col->GetRestY(i), bUlvo ? 369 + i * (h - 3) : 390 + nPlace * h) << i;
      EXPECT_EQ(col->GetSlideInDelay(i), 200u * static_cast<uint32_t>(nPlace)) << i;
      ++nPlace;
    }
    // Keys and clicks count for nothing while the buttons are on their way.
    Frame(*menu);
    // One frame of 34 ms has lifted the first button by 55 pixels, while the second is still
    // waiting for its 200 ms.
    EXPECT_EQ(menu->m_pScene->GetSprite(0)->m_nY, MENU_SCREEN_BOTTOM - 55);
    EXPECT_EQ(menu->m_pScene->GetSprite(1)->m_nY, MENU_SCREEN_BOTTOM) << "starts at 200 ms";
    Send(*menu, plat::WM_KEYDOWN, 'M', 0);
    Send(*menu, plat::WM_LBUTTONDOWN, 0, At(ButtonPoint(*menu, 0)));
    EXPECT_EQ(menu->m_nPendingAction, MENU_ACTION_NONE) << VariantName(c.v);
    EXPECT_TRUE(menu->m_bShown);

    SettleIn(*menu);
    for (int i = 0; i < MENU_BUTTON_COUNT; ++i)
      if (const CDDSprite* p = menu->m_pScene->GetSprite(i)) {
        EXPECT_EQ(p->m_nY, col->GetRestY(i)) << VariantName(c.v) << " button " << i;
      }
    // The key and the press sent during the slide must not have been kept for later either.
    EXPECT_EQ(NextMode(*menu), -1);
  }
}

// The column of a button's picture shows its state: 0 normal, 1 under the mouse, 2 pressed. In
// these two layouts a press also shifts the label by 2 pixels each way, and the release takes it
// back.
TEST_F(MenuTest, TheMouseHighlightsTheButtonUnderItAndAPressMovesItsLabel) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo}) {
    std::unique_ptr<CDDModeMenu> menu = Start(v);
    SettleIn(*menu);
    const CPoint2i pressed = v == EGameVariant::Ulvo ? CPoint2i(52, 14) : CPoint2i(17, 7);
    const CPoint2i normal = v == EGameVariant::Ulvo ? CPoint2i(50, 12) : CPoint2i(15, 5);
    Send(*menu, plat::WM_MOUSEMOVE, 0, At(ButtonPoint(*menu, 1)));
    for (int i = 0; i < MENU_BUTTON_COUNT; ++i)
      EXPECT_EQ(menu->m_pScene->GetSprite(i)->GetColumn(), i == 1 ? 1 : 0) << i;
    // The highlight moves: the button that was left must drop to 0 in the same message that lights
    // the new one.
    Send(*menu, plat::WM_MOUSEMOVE, 0, At(ButtonPoint(*menu, 3)));
    EXPECT_EQ(menu->m_pScene->GetSprite(1)->GetColumn(), 0);
    EXPECT_EQ(menu->m_pScene->GetSprite(3)->GetColumn(), 1);

    // A press on empty space takes nothing; the release there puts every button back.
    Send(*menu, plat::WM_LBUTTONDOWN, 0, At(CPoint2i(900, 100)));
    // Button 3 is still highlighted here, so this shows that the press goes by its own position
    // and not by the last highlight.
    EXPECT_EQ(menu->m_nPendingAction, MENU_ACTION_NONE);
    Send(*menu, plat::WM_LBUTTONUP, 0, At(CPoint2i(900, 100)));
    EXPECT_EQ(menu->m_pScene->GetSprite(3)->GetColumn(), 0);

    // No mouse move comes before this press; the button has to be found from the press alone.
    Send(*menu, plat::WM_LBUTTONDOWN, 0, At(ButtonPoint(*menu, 4)));
    const CDDSprite* pCredits = menu->m_pScene->GetSprite(4);
    EXPECT_EQ(pCredits->GetColumn(), 2);
    ASSERT_NE(pCredits->m_pCaption, nullptr);
    EXPECT_EQ(CPoint2i(pCredits->m_pCaption->m_nX, pCredits->m_pCaption->m_nY), pressed);
    EXPECT_EQ(std::u16string(pCredits->m_pCaption->GetText()), u"Credits");
    Send(*menu, plat::WM_LBUTTONUP, 0, At(ButtonPoint(*menu, 4)));
    // Released over the button, it falls back to highlighted and not to normal, since the mouse is
    // still there.
    EXPECT_EQ(pCredits->GetColumn(), 1);
    EXPECT_EQ(CPoint2i(pCredits->m_pCaption->m_nX, pCredits->m_pCaption->m_nY), normal);
  }
}

TEST_F(MenuTest, IrdaHighlightsItsCommandButtonsAndTheyFollowThePopup) {
  std::unique_ptr<CDDModeMenu> menu = Start(EGameVariant::Irda);
  const CDDSprite* pPopup = menu->m_pScene->GetSprite(MENU_POPUP);
  ASSERT_NE(pPopup, nullptr);
  EXPECT_EQ(pPopup->m_nX, -800);
  // One step of 400 ms in place of frames gives a round number: the popup covers one pixel per
  // millisecond, from -800 to -400.
  plat::StepTestClock(400);
  menu->Action();
  EXPECT_EQ(pPopup->m_nX, -400);
  EXPECT_EQ(menu->m_pScene->GetSprite(0)->m_nX, -400 + 112);
  SettleIn(*menu);
  // Frames of 34 ms do not divide the remaining 400 pixels evenly (12 frames make 408), so the
  // popup has to be stopped at 0 exactly.
  EXPECT_EQ(pPopup->m_nX, 0);
  for (int i = 0; i < MENU_BUTTON_COUNT; ++i)
    EXPECT_EQ(menu->m_pScene->GetSprite(i)->m_nY, 112 + 70 * i);
  Send(*menu, plat::WM_MOUSEMOVE, 0, At(ButtonPoint(*menu, 2)));
  EXPECT_EQ(menu->m_nHoveredButton, 2);
  auto* pReplays = static_cast<CDDCmdBtn*>(menu->m_pScene->GetSprite(2));
  EXPECT_EQ(pReplays->GetColumn(), 1);
  // Irda does not move the label; it switches the button to its other caption object, hence the
  // comparison of pointers.
  EXPECT_EQ(pReplays->m_pCaption, pReplays->m_pPressedCaption);
  Send(*menu, plat::WM_MOUSEMOVE, 0, At(CPoint2i(900, 700)));
  EXPECT_EQ(menu->m_nHoveredButton, MENU_NO_BUTTON);
  EXPECT_EQ(pReplays->GetColumn(), 0);
}

// A choice is first stored and the buttons sent off; the mode change follows when they are gone.
// Each pair of layout and input gets a fresh menu, since a signalled change cannot be taken back.
TEST_F(MenuTest, CreditsExitAndMLeaveOnlyOnceTheButtonsHaveSlidOut) {
  struct Input {
    const char* name;
    int nButton;  // -1: the key M
    int nNext;
  };
  const Input inputs[] = {{"credits", 4, MODE_CREDITS},
                          {"exit", 5, MODE_EXIT},
                          {"key M", -1, MODE_MCONN},
                          {"new campaign", 0, MODE_CMENU}};
  for (EGameVariant v : kMenuVariants) {
    for (const Input& in : inputs) {
      std::unique_ptr<CDDModeMenu> menu = Start(v);
      SettleIn(*menu);
      if (in.nButton < 0)
        Send(*menu, plat::WM_KEYDOWN, 'M', 0);
      else
        ClickButton(*menu, in.nButton);
      // The choice takes effect at once as far as the slide goes, and one frame later the change
      // must still be outstanding.
      EXPECT_FALSE(menu->m_bShown);
      Frame(*menu);
      EXPECT_EQ(NextMode(*menu), -1) << VariantName(v) << " " << in.name << ": not at the click";
      ASSERT_TRUE(FramesUntil(*menu, [&] { return NextMode(*menu) != -1; }))
          << VariantName(v) << " " << in.name;
      EXPECT_EQ(NextMode(*menu), in.nNext) << VariantName(v) << " " << in.name;
      if (auto* col = dynamic_cast<CDDModeMenuColumn*>(menu.get())) {
        // Checked on the very frame of the signal, so a change that came while a button was still
        // in view would be caught.
        EXPECT_TRUE(col->AllButtonsHidden());
      }
      if (in.nNext == MODE_CMENU) {
        auto* pInfo = dynamic_cast<CCampaignInfo*>(menu->m_pInterModeData->m_pData);
        ASSERT_NE(pInfo, nullptr);
        EXPECT_EQ(pInfo->m_nGameKind, v == EGameVariant::Ulvo ? 3 : 1);
      }
    }
  }
}

// Until the slide-out has ended, a later click in Irda replaces the pending action, so the exit
// wins over the credits.
TEST_F(MenuTest, IrdaTakesTheLastClickWhileSlidingOutAndEscOpensNothing) {
  std::unique_ptr<CDDModeMenu> menu = Start(EGameVariant::Irda);
  SettleIn(*menu);
  Send(*menu, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
  Frame(*menu);
  EXPECT_EQ(menu->m_pCurrentDialog, nullptr);
  EXPECT_EQ(NextMode(*menu), -1);
  EXPECT_TRUE(menu->m_bShown);

  ClickButton(*menu, 4);
  Frame(*menu);
  Frame(*menu);
  // Two frames, 68 ms, after the first click; ButtonPoint follows the button to where it is by
  // now.
  ClickButton(*menu, 5);  // the buttons are still leaving
  EXPECT_EQ(menu->m_nPendingAction, MENU_ACTION_EXIT);
  ASSERT_TRUE(FramesUntil(*menu, [&] { return NextMode(*menu) != -1; }));
  EXPECT_EQ(NextMode(*menu), MODE_EXIT);
}

// The prompt opens on Ctrl+L and its number goes to a battle in Brask and to a debriefing in Ulvo.
// An empty entry that is confirmed counts as 1, while a cancelled one leaves the number at -1 and
// the menu in place.
TEST_F(MenuTest, TheHiddenNumberPromptStartsAQuickBattleOrANumberedDebriefing) {
  struct Case {
    EGameVariant v;
    const char* typed;
    bool bOk;
    int nNext;
    int32_t nScenario;
  };
  const Case cases[] = {
      {EGameVariant::Brask, "12", true, MODE_TCTC, 12},
      {EGameVariant::Brask, "", true, MODE_TCTC, 1},
      {EGameVariant::Brask, "12", false, -1, -1},
      {EGameVariant::Ulvo, "7", true, MODE_DEBRIEF, 7},
      {EGameVariant::Ulvo, "99999999", true, MODE_DEBRIEF, 99999999},
  };
  // Ulvo's debriefing starts from its own start list: the Brask one stands in.
  fs::create_directories(fs::path(m_dir.Path()) / "Ulvo/data/wrld");
  // Done once ahead of the loop: copy_file without options reports an existing target as an error.
  fs::copy_file(fs::path(m_dir.Path()) / "Brask/data/wrld/wrld_data_CampaignStartMasterList.ste",
                fs::path(m_dir.Path()) / "Ulvo/data/wrld/wrld_data_CampaignStartMasterList.ste");
  for (const Case& c : cases) {
    std::unique_ptr<CDDModeMenu> menu = Start(c.v);
    SettleIn(*menu);
    Send(*menu, plat::WM_KEYDOWN, 'L', 0);  // without Ctrl: nothing
    EXPECT_EQ(menu->m_pCurrentDialog, nullptr);
    // Control arrives as a key message of its own and is not released before the L, so the menu
    // has to remember that it is down.
    Send(*menu, plat::WM_KEYDOWN, plat::VK_CONTROL, 0);
    Send(*menu, plat::WM_KEYDOWN, 'L', 0);
    auto* pPrompt = dynamic_cast<CDDDlgUserInput*>(menu->m_pCurrentDialog);
    ASSERT_NE(pPrompt, nullptr) << VariantName(c.v);
    // It asks for a number, not for the name of a saved game.
    const CTextBlock* pWords = pPrompt->GetTextBlock(0);
    ASSERT_NE(pWords, nullptr);
    EXPECT_EQ(std::u16string(pWords->GetText()),
              c.v == EGameVariant::Brask ? u"Number of the battle:" : u"Number of the scenario:");
    for (const char* p = c.typed; *p; ++p) Send(*menu, plat::WM_CHAR, static_cast<WPARAM>(*p), 0);
    // The typed characters end up in the menu's own buffer. The longest case, 99999999, has eight
    // digits and still fits an int32_t.
    EXPECT_STREQ(menu->m_szNumberEntry, c.typed);
    // Set before closing, because the Action that removes the prompt also evaluates its answer.
    pPrompt->m_bOK = c.bOk;
    CloseDialog(*menu);
    EXPECT_EQ(NextMode(*menu), c.nNext) << c.typed;
    EXPECT_EQ(menu->m_nScenarioNumber, c.nScenario) << c.typed;
    if (c.nNext == MODE_DEBRIEF) {
      auto* p = dynamic_cast<CDebriefInfo*>(menu->m_pInterModeData->m_pData);
      ASSERT_NE(p, nullptr);
      ASSERT_NE(p->m_pCampaignData, nullptr);
      // The number typed becomes the mission step of a newly made campaign, which Owned deletes
      // with the menu.
      EXPECT_EQ(p->m_pCampaignData->m_nMissionStep, c.nScenario);
      EXPECT_EQ(p->m_pCampaignData->m_nMissionNumber, -1) << "no mission came before it";
    }
    if (c.nNext == MODE_TCTC) {
      EXPECT_NE(dynamic_cast<CTctcInfo*>(menu->m_pInterModeData->m_pData), nullptr);
    }
  }
}

// A dialog chosen by button waits for the slide-out just as a mode change does. Closing it must
// clear the pending action; otherwise the next slide would open the dialog again.
TEST_F(MenuTest, OptionsOpenOnceTheButtonsHaveLeftAndTheirClosingBringsThemBack) {
  for (EGameVariant v : kMenuVariants) {
    std::unique_ptr<CDDModeMenu> menu = Start(v);
    SettleIn(*menu);
    ClickButton(*menu, 3);
    EXPECT_EQ(menu->m_pCurrentDialog, nullptr) << "not at the click";
    ASSERT_TRUE(FramesUntil(*menu, [&] { return menu->m_pCurrentDialog != nullptr; }));
    EXPECT_NE(dynamic_cast<CDDDlgOptions*>(menu->m_pCurrentDialog), nullptr) << VariantName(v);
    EXPECT_EQ(menu->m_pCurrentDialog->m_nType, DIALOG_TYPE_OPTIONS);
    CloseDialog(*menu);
    EXPECT_TRUE(menu->m_bShown);
    EXPECT_EQ(menu->m_nPendingAction, MENU_ACTION_NONE);
    if (v == EGameVariant::Irda) {
      // CloseDialog does not move the clock, so the popup is seen exactly at its start, ready for
      // the full ride in.
      EXPECT_EQ(menu->m_pScene->GetSprite(MENU_POPUP)->m_nX, -800);
    }
    SettleIn(*menu);
    EXPECT_EQ(NextMode(*menu), -1);
    EXPECT_EQ(menu->m_pCurrentDialog, nullptr) << "the options open once";
  }
}

// Loading hands over different records: Brask passes the saved game itself to the campaign map,
// Ulvo an array with the number of the file to the mission screen.
TEST_F(MenuTest, ALoadedSlotGoesToTheCampaignMapOrTheMissionScreen) {
  struct Case {
    EGameVariant v;
    int nNext;
  };
  for (const Case& c :
       {Case{EGameVariant::Brask, MODE_WRLD}, Case{EGameVariant::Ulvo, MODE_MISSION}}) {
    g_bBuildClassicWorldMap = true;
    std::unique_ptr<CDDModeMenu> menu = Start(c.v);
    // Start has written the menu and dialog pictures for this layout, but no saved slots. They
    // have to be there before the load dialog opens.
    if (c.v != EGameVariant::Brask) {
      std::string error;
      ASSERT_TRUE(sampledata::WriteSampleSavedSlots(m_dir.Path(), &error)) << error;
    }
    SettleIn(*menu);
    ClickButton(*menu, 1);
    ASSERT_TRUE(FramesUntil(*menu, [&] { return menu->m_pCurrentDialog != nullptr; }));
    auto* pLoad = dynamic_cast<CDDDlgLoadGame*>(menu->m_pCurrentDialog);
    ASSERT_NE(pLoad, nullptr);
    EXPECT_EQ(pLoad->m_nPurpose, menu->m_MenuInfo.m_nGameKind);
    EXPECT_TRUE(pLoad->GetSprite(LOADGAME_BACKDROP)->IsVisible());
    // The dialog slides in as well. The double-click has to wait until the panels have come far
    // enough for slot 1 to be hit.
    ASSERT_TRUE(FramesUntil(*menu, [&] {
      const CDDSprite* p = pLoad->GetSprite(LOADGAME_PANEL + 4);
      return p->m_nX < 1024 && pLoad->GetSprite(LOADGAME_PANEL + 1)->m_nX <= 215;
    }));
    const CDDSprite* pSlot = pLoad->GetSprite(LOADGAME_PANEL + 1);
    const CPoint2i pt(pSlot->m_nX + 40, pSlot->m_nY + 20);
    Send(*menu, plat::WM_MOUSEMOVE, 0, At(pt));
    // The double-click alone chooses the slot, and the single Action after it both closes the
    // dialog and signals the next screen.
    Send(*menu, plat::WM_LBUTTONDBLCLK, 0, At(pt));
    menu->Action();
    EXPECT_EQ(menu->m_pCurrentDialog, nullptr);
    EXPECT_EQ(NextMode(*menu), c.nNext) << VariantName(c.v);
    CDDInterModeDataObj* pData = menu->m_pInterModeData->m_pData;
    if (c.nNext == MODE_WRLD) {
      auto* pWorld = dynamic_cast<CWorldInfo*>(pData);
      ASSERT_NE(pWorld, nullptr);
      ASSERT_NE(pWorld->m_pSavedGame, nullptr);
      // The file number is 3839 plus the slot, so slot 1 gives 3840 here and in the load request
      // below.
      EXPECT_EQ(pWorld->m_pSavedGame->m_nFileID, 3839 + 1);
    } else {
      auto* pMission = dynamic_cast<CMissionInfo*>(pData);
      ASSERT_NE(pMission, nullptr);
      ASSERT_NE(pMission->m_pLoadRequest, nullptr);
      EXPECT_EQ(pMission->m_pLoadRequest[1], 3839 + 1);
    }
  }
}

TEST_F(MenuTest, CtrlROpensTheReplayPickerAndCancellingItSlidesTheMenuIn) {
  {
    // SetUp does not copy this folder, as no other test lists replays.
    const char* const sub = "Brask/data/bttl/replays";
    std::error_code ec;
    fs::create_directories(fs::path(m_dir.Path()) / sub, ec);
    fs::copy(fs::path(SharedSampleSetDir()) / sub, fs::path(m_dir.Path()) / sub, fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
  }
  std::unique_ptr<CDDModeMenu> menu = Start(EGameVariant::Brask);
  SettleIn(*menu);
  Send(*menu, plat::WM_KEYDOWN, plat::VK_CONTROL, 0);
  Send(*menu, plat::WM_KEYDOWN, 'R', 0);
  // Unlike the Replays button, the shortcut opens the picker at once, with the menu still in view.
  ASSERT_NE(menu->m_pCurrentDialog, nullptr);
  EXPECT_EQ(menu->m_pCurrentDialog->m_nType, DIALOG_TYPE_FILE_SELECTION);
  // The sample's replay is listed by its name alone, which the battle completes with ".rpd".
  auto* pPicker = dynamic_cast<CDDDlgFileSelection*>(menu->m_pCurrentDialog);
  ASSERT_NE(pPicker, nullptr);
  EXPECT_EQ(pPicker->m_listEntries.m_lstStrings, std::list<std::string>{"SampleReplay"});
  // The shortcut leaves the menu shown, so without this line the check after closing would pass
  // even if closing did nothing.
  menu->m_bShown = false;  // as after the Replays button's slide-out
  CloseDialog(*menu);
  EXPECT_TRUE(menu->m_bShown);
  EXPECT_EQ(NextMode(*menu), -1);
}

TEST_F(MenuTest, EveryEntryStampsTheVersionAndRewritesTheOptionsFile) {
  for (EGameVariant v : kMenuVariants) {
    (void)plat::DeleteFile(FILE_GetPlayerOptionsFileName().c_str());
    // A text that differs from both expected ones, so that the stamping can be told from a value
    // that was simply left alone.
    g_pOptions->m_strVersionText.Assign(u"1.00");
    std::unique_ptr<CDDModeMenu> menu = Start(v);
    const std::u16string expected = v == EGameVariant::Irda ? u"v 1.21" : u"v 1.0";
    // Read into a separate record: the text compared has to come from the file and not from
    // g_pOptions in memory.
    COptionsInfo read;
    ASSERT_TRUE(plat::FileExists(FILE_GetPlayerOptionsFileName().c_str())) << VariantName(v);
    ASSERT_TRUE(GAME_ReadOptionsFile(read)) << VariantName(v);
    EXPECT_EQ(std::u16string(read.m_strVersionText.GetString()), expected);
    const CTextBlock* pVersion = menu->m_pScene->GetTextBlock(16);
    ASSERT_NE(pVersion, nullptr);
    EXPECT_EQ(std::u16string(pVersion->GetText()), expected);
    const CTextBlock* pNotice = menu->m_pScene->GetTextBlock(15);
    ASSERT_NE(pNotice, nullptr);
    EXPECT_GT(pNotice->m_nY, 690);
  }
}

TEST_F(MenuTest, AMissingBackgroundFailsInit) {
  for (EGameVariant v : kMenuVariants) {
    // Must precede the deletion, whose path is built with the running variant's folder.
    SetVariant(v);
    (void)plat::DeleteFile(
        plat::ResolvePath(FILE_AddVariantFolder("images\\menu\\Menu_Bkgnd.bmp").c_str()).c_str());
    // Uses Make and not Start, which would write the pictures again and expect Init to succeed.
    EXPECT_EQ(Make(v)->Init(), E_FAIL) << VariantName(v);
  }
}

// A slot of an army formation that names an unknown division formation takes over slot 0's
// formation, behaviour and position. The result goes to the player's copy, and the shipped file
// keeps its bytes.
TEST_F(MenuTest, TheRepairGivesUnknownDivisionSlotsSlotZerosFormationAndKeepsAnUnreadableFile) {
  // The database the data set ships; the repaired one is the player's own copy.
  const std::string path = plat::ResolvePath(FILE_GetFileName(3728).c_str());
  const std::string copy = plat::ResolvePath(FILE_GetPlayerCopy(FILE_GetFileName(3728)).c_str());
  // With no copy present, the menu has to begin from the shipped database.
  std::filesystem::remove(copy);
  {
    CFormationSet set;
    set.m_DivFormations.m_lstFormations.push_back(new CDivFormation(1));
    set.m_DivFormations.m_lstFormations.push_back(new CDivFormation(2));
    auto* pArmy = new CArmyFormation(1);
    // The known slots are given both valid numbers, 1 and 2, so that a repair touching more than
    // the bad slot would show.
    for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i) pArmy->m_aSlotDivFormationID[i] = i == 4 ? 2 : 1;
    pArmy->m_aSlotDivFormationID[0] = 2;
    // Slot 0 carries values the other slots do not have, which makes them recognisable when they
    // turn up in slot 7.
    pArmy->m_aSlotInitBehaviour[0] = 77;
    pArmy->m_aptSlotPos[0] = CPoint2i(-30, 40);
    pArmy->m_aSlotDivFormationID[7] = 99;  // no such division formation
    set.m_ArmyFormations.m_lstFormations.push_back(pArmy);
    CFileStream fs;
    ASSERT_TRUE(fs.Open(path.c_str(), "wb"));
    ASSERT_TRUE(set.Write(fs));
    set.Clear();
  }
  // Taken after the block above has ended and its stream is gone, so these are the complete bytes
  // on disk.
  const std::string shipped = m_dir.ReadAll(path);
  { std::unique_ptr<CDDModeMenu> menu = Start(EGameVariant::Brask); }
  EXPECT_EQ(m_dir.ReadAll(path), shipped) << "the shipped database is never written";
  {
    CFormationSet set;
    CFileStream fs;
    ASSERT_TRUE(fs.Open(copy.c_str(), "rb"));
    ASSERT_TRUE(set.Read(fs));
    auto* pArmy = static_cast<CArmyFormation*>(set.m_ArmyFormations.GetFirst());
    ASSERT_NE(pArmy, nullptr);
    // 99 has become 2, slot 0's formation, together with its behaviour and position.
    EXPECT_EQ(pArmy->m_aSlotDivFormationID[7], 2);
    EXPECT_EQ(pArmy->m_aSlotInitBehaviour[7], 77);
    EXPECT_EQ(pArmy->m_aptSlotPos[7], CPoint2i(-30, 40));
    EXPECT_EQ(pArmy->m_aSlotDivFormationID[4], 2) << "known slots keep theirs";
    EXPECT_EQ(pArmy->m_aSlotDivFormationID[5], 1);
    // Slot 5 names a known formation, so it must not have received slot 0's position.
    EXPECT_NE(pArmy->m_aptSlotPos[5], CPoint2i(-30, 40));
  }
  // A file that cannot be read stays as it was: nothing empty is written over it.
  const std::string garbage = "not a formation database";
  // Put over the repaired copy, so the second start meets a player's file that exists but cannot
  // be read.
  m_dir.WriteAll(copy, garbage);
  { std::unique_ptr<CDDModeMenu> menu = Start(EGameVariant::Brask); }
  EXPECT_EQ(m_dir.ReadAll(copy), garbage);
  EXPECT_NE(Log().find("left as it is"), std::string::npos);
}

// Calls SpecificAction directly, so the steps depend on the number of calls and not on the clock.
// The step is static and carries over from menu to menu, hence it is set before each Start.
TEST_F(MenuTest, TheTitlesRunTheirTablesAtHalfTheFrameRateAndHoldTheLastPicture) {
  CDDModeMenuBrask::s_nTitleStep = -1;
  std::unique_ptr<CDDModeMenu> menu = Start(EGameVariant::Brask);
  const CDDSprite* pTitle = menu->m_pScene->GetSprite(11);
  ASSERT_NE(pTitle, nullptr);
  // Brask starts on its last entry (column 26: beyond the 26 columns, so 0) and holds it.
  for (int i = 0; i < 79; ++i) menu->SpecificAction();
  // Step 75 is the last entry. It is still held after 79 calls, and the 80th goes back to 0.
  EXPECT_EQ(CDDModeMenuBrask::s_nTitleStep, 75);
  menu->SpecificAction();
  EXPECT_EQ(CDDModeMenuBrask::s_nTitleStep, 0);
  for (int i = 0; i < 6; ++i) menu->SpecificAction();
  // Six calls make three steps, one for every second call.
  EXPECT_EQ(CDDModeMenuBrask::s_nTitleStep, 3);
  EXPECT_EQ(pTitle->GetColumn(), 2);

  CDDModeMenuUlvo::s_nTitleStep = 0;
  std::unique_ptr<CDDModeMenu> ulvo = Start(EGameVariant::Ulvo);
  // 35 calls: two for each of the 17 steps and one more.
  for (int i = 0; i < 2 * 17 + 1; ++i) ulvo->SpecificAction();
  EXPECT_EQ(CDDModeMenuUlvo::s_nTitleStep, 17);
  // Entry 17 goes back to picture 2.
  EXPECT_EQ(ulvo->m_pScene->GetSprite(13)->GetColumn(), 2);
}

}  // namespace
