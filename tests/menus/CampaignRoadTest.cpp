// The road into a new campaign, driven headless with a stepped clock and injected window
// messages: the campaign selection's sliding panels and their pending actions, the nation choice
// on the campaign map with the difficulty, and what the campaign map receives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "app/ModeFactory.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/Castle.h"
#include "command/FormationSet.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgEscMenu.h"
#include "campaign/SavedGameSlotInfo.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/FileStream.h"
#include "menus/DDModeCLoad.h"
#include "menus/DDModeCMenu.h"
#include "menus/DDModeEvent.h"
#include "menus/records/DebriefInfo.h"
#include "menus/DDModeMission.h"
#include "menus/records/WorldInfo.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/WinMessages.h"
#include "sampledata/CampaignRoadFiles.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/LocalTextFiles.h"
#include "sampledata/MenuFiles.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/NameLookup.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"
#include "support/TestRenderer.h"

namespace {

namespace fs = std::filesystem;

// A screen as the test owns it: the hand-over record and the campaign it carries go with it.
template <class T>
struct RoadOwned : T {
  explicit RoadOwned(CDDInterModeDataObj* pData) : T(pData) {}
  // Runs before the destructor of T, so whatever is freed here must also be cleared here, or the
  // screen's own destructor would meet a dead pointer. A screen made without a record that never
  // got one has nothing to free and returns at once.
  ~RoadOwned() override {
    // A mission screen deletes the campaign it still holds itself; what it handed on is the
    // record's.
    if (!this->m_pInterModeData) return;
    if (auto* p = dynamic_cast<CMissionInfo*>(this->m_pInterModeData->m_pData)) delete p->m_pCampaignData;
    // For a debriefing or an event the pointer is only cleared and the campaign is not deleted. A
    // test whose screen has handed the campaign on therefore deletes it by hand, as the story and
    // briefing tests do at their end.
    if (auto* p = dynamic_cast<CDebriefInfo*>(this->m_pInterModeData->m_pData)) p->m_pCampaignData = nullptr;
    if (auto* p = dynamic_cast<CEventInfo*>(this->m_pInterModeData->m_pData)) p->m_pCampaignData = nullptr;
    if (auto* p = dynamic_cast<CWorldInfo*>(this->m_pInterModeData->m_pData)) {
      // A new campaign reaches the map through a pointer to a pointer, so the campaign is one step
      // further away than in the other records. The outer pointer may be null, in which case there
      // is nothing to delete at this level.
      if (p->m_ppNewCampaign) delete *p->m_ppNewCampaign;
      delete p->m_pCampaignData;
    }
    delete this->m_pInterModeData; this->m_pInterModeData = nullptr;
  }
};

// Stepped milliseconds for one frame. Thirty frames make 1020 ms, and the 200 that FramesUntil
// allows make 6.8 seconds.
constexpr int32_t kRoadFrameMs = 34;

// Sets up the globals that the screens work with (texts, fonts, renderer, options, clock) and
// holds the helpers that build a screen, step it and send it mouse messages. The sample files are
// copied into the test's own directory, so a test may rewrite or remove them without disturbing
// the shared set.
class CampaignRoadTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Sends message boxes to the log, as nobody is there to close one in a headless run.
    setenv("DRAVOLEN_MESSAGE_BOXES", "log", 1);
    for (const char* sub : {"Brask/images/menu", "Brask/images/mission", "Brask/images/cmn", "Brask/images/wrld",
                            "Brask/images/options", "Brask/data/cmn", "Brask/data/wrld"}) {
      // With an error code the file calls do not throw, so a folder that cannot be copied is
      // reported by name below. That failure is fatal: gtest then skips the test body but still
      // runs TearDown.
      std::error_code ec;
      fs::create_directories(fs::path(m_dir.Path()) / sub, ec);
      fs::copy(fs::path(SharedSampleSetDir()) / sub, fs::path(m_dir.Path()) / sub,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
      ASSERT_FALSE(ec) << sub << ": " << ec.message();
    }
    m_pTexts = std::make_unique<CLocalTextManager>(sampledata::kLocalTextBlocks);
    g_pLocalTextManager = m_pTexts.get();
    // The table of names is filled and given to the manager before the text file is read. The
    // manager receives its address, so the table is a member of the fixture and not a local of
    // this method.
    GAME_ReadTextDefs(&m_defs);
    m_pTexts->SetTextDefsMap(&m_defs);
    GAME_RegisterFontNames();
    m_pTexts->Read(FILE_GetFileName(10009).c_str(), 0);
    GAME_LoadFonts();
    g_pRenderer = &m_renderer;
    g_pOptions = new COptionsInfo;
    GAME_RegisterEscMenu();
    // From here on time moves only when a test steps the clock, which is what lets the tests
    // expect exact pixel positions after a given number of milliseconds.
    plat::SetTestClock(1000);
  }
  // Takes down what SetUp put into the globals. The text manager itself belongs to m_pTexts and
  // dies with the fixture after this method, so the global pointer has to be cleared here; the
  // options are owned by their global and are deleted through it.
  void TearDown() override {
    MODE_SetEscMenuMaker(nullptr, nullptr);
    plat::ReleaseTestClock();
    g_FontManager.RemoveAllFonts(true);
    g_FontManager.RemoveAllFontFiles();
    g_pLocalTextManager = nullptr;
    delete g_pOptions;
    g_pOptions = nullptr;
    ShellTest::TearDown();
  }

  // Builds a selection screen that has been through Init, where 0 means success. The record goes
  // to the RoadOwned wrapper, which frees it, so a caller must not delete it. The check is an
  // EXPECT because gtest's ASSERT can only be used in functions that return void.
  static std::unique_ptr<CDDModeCMenuIrda> Selection(int32_t nGameKind) {
    auto* pInfo = new CCampaignInfo;
    pInfo->m_nGameKind = nGameKind;
    auto menu = std::make_unique<RoadOwned<CDDModeCMenuIrda>>(pInfo);
    EXPECT_EQ(menu->Init(), 0);
    return menu;
  }
  // The nation choice as the selection hands it over: campaign j of the start list.
  static std::unique_ptr<CDDModeMissionIrda> NationChoice(int32_t nCampaignId) {
    auto* pInfo = new CMissionInfo;
    pInfo->m_nGameKind = 1;
    pInfo->m_nCampaignId = nCampaignId;
    // The campaign is read here, as the selection does before it hands over, so the screen starts
    // with a campaign already in its record. The test without a campaign builds its own record and
    // leaves this step out.
    pInfo->m_pCampaignData = CCampaignDataList::ReadOne(CMENU_GetStartMasterListPath().c_str(), nCampaignId);
    EXPECT_NE(pInfo->m_pCampaignData, nullptr);
    auto mission = std::make_unique<RoadOwned<CDDModeMissionIrda>>(pInfo);
    EXPECT_EQ(mission->Init(), 0);
    return mission;
  }
  // The clock has to move before Action, or the screen would see a frame in which no time has
  // passed and nothing would slide or fade.
  static void Frame(CDDMode& m) {
    plat::StepTestClock(kRoadFrameMs);
    m.Action();
  }
  // Tests the condition before each frame, so one that already holds costs no time. After 200
  // frames it tests a last time and gives up, which turns a screen that never gets there into a
  // failed test and not an endless loop.
  static bool FramesUntil(CDDMode& m, const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
      if (done()) return true;
      Frame(m);
    }
    return done();
  }
  // Looks only at the height of the panels, the one thing that changes while they slide. All panel
  // sprites must exist, since they are used without a check for null.
  static bool PanelsResting(const CDDModeCMenuIrda& m) {
    for (int i = 0; i < CMENU_PANEL_COUNT; ++i)
      if (m.m_pScene->GetSprite(CMENU_FIRST_PANEL + i)->m_nY != CMENU_PANEL_REST_Y) return false;
    return true;
  }
  // Gives -1 while no change of mode has been signalled, and reads the record only after the
  // signal. Tests can thus compare with one number for both "still here" and "leaving for that
  // screen".
  static int NextMode(const CDDMode& m) {
    return m.m_bModeChangeSignalled ? m.m_pInterModeData->m_nNextMode : -1;
  }
  // Packs a point as a mouse message carries it: x in the low 16 bits, y in the high 16 bits.
  static LPARAM At(CPoint2i pt) {
    return plat::MAKELPARAM(static_cast<WORD>(pt.m_nX), static_cast<WORD>(pt.m_nY));
  }
  // Uses the sprite's position at the time of the call. A sliding panel has to come to rest first,
  // or the point would be off by the time it is clicked, and may even lie above the screen.
  static CPoint2i Centre(const CDDSprite* p) { return {p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2}; }
  // Calls the handler directly, with no message queue between, so the effect of a message can be
  // checked on the next line without a frame.
  static void Send(CDDMode& m, UINT msg, WPARAM wp, LPARAM lp) { m.HandleMessage(nullptr, msg, wp, lp); }
  // The move comes first, as it would from a real mouse, so that the target is already hovered
  // when the press arrives. Press and release fall on the same point with no frame between them;
  // tests that need them apart send the messages singly.
  static void Click(CDDMode& m, CPoint2i pt) {
    Send(m, plat::WM_MOUSEMOVE, 0, At(pt));
    Send(m, plat::WM_LBUTTONDOWN, 0, At(pt));
    Send(m, plat::WM_LBUTTONUP, 0, At(pt));
  }
  // Gives the new campaign in the record for the campaign map, or null when the record is of
  // another kind or carries none. Ownership stays with the record, so the caller only looks. The
  // screen must have a record, as it is used unchecked.
  static CCampaignData* HandedCampaign(const CDDMode& m) {
    auto* p = dynamic_cast<CWorldInfo*>(m.m_pInterModeData->m_pData);
    return p && p->m_ppNewCampaign ? *p->m_ppNewCampaign : nullptr;
  }

  CTestRenderer m_renderer;
  // These two members are built before SetUp runs, so they see the renderer and options as they
  // were before the test put in its own.
  ScopedValue<CRenderer*> m_rendererInUse{g_pRenderer};
  ScopedValue<COptionsInfo*> m_optionsInUse{g_pOptions};
  std::unique_ptr<CLocalTextManager> m_pTexts;
  CStrToIntMap m_defs;
};

TEST_F(CampaignRoadTest, PanelsSlideDownOneAfterAnotherAndRestSideBySide) {
  std::unique_ptr<CDDModeCMenuIrda> menu = Selection(1);
  EXPECT_EQ(menu->m_nModeId, MODE_CMENU);
  const CDDSprite* apPanel[3];
  for (int i = 0; i < 3; ++i) {
    apPanel[i] = menu->m_pScene->GetSprite(CMENU_FIRST_PANEL + i);
    ASSERT_NE(apPanel[i], nullptr);
    // Panel i starts 1000 * (i + 1) pixels above its place: 1000, 2000 and 3000. As all fall at
    // the same speed, the different starts are what makes them arrive one after another.
    EXPECT_EQ(apPanel[i]->m_nY, CMENU_PANEL_REST_Y - 1000 * (i + 1)) << i;
  }
  // Brask steps the panels by the width before them and 10 pixels.
  EXPECT_EQ(apPanel[0]->m_nX, 24);
  EXPECT_EQ(apPanel[1]->m_nX, 24 + apPanel[0]->m_nWidth + 10);
  EXPECT_EQ(apPanel[2]->m_nX, 24 + 2 * (apPanel[0]->m_nWidth + 10));
  // The panels fall one pixel a millisecond. After 500 ms the first has gone from 1000 above its
  // place to 500 and the second from 2000 to 1500.
  plat::StepTestClock(500);
  menu->Action();
  EXPECT_EQ(apPanel[0]->m_nY, CMENU_PANEL_REST_Y - 500);
  EXPECT_EQ(apPanel[1]->m_nY, CMENU_PANEL_REST_Y - 1500);
  // This makes 2100 ms in all. The first two needed 1000 and 2000 and must stop at their place
  // without overshooting; the third still has 3000 - 2100 = 900 pixels to go.
  plat::StepTestClock(1600);
  menu->Action();
  EXPECT_EQ(apPanel[0]->m_nY, CMENU_PANEL_REST_Y);
  EXPECT_EQ(apPanel[1]->m_nY, CMENU_PANEL_REST_Y);
  EXPECT_EQ(apPanel[2]->m_nY, CMENU_PANEL_REST_Y - 900);
  // A panel's flag is set once it has arrived, so the third, still on its way, must not have it
  // yet.
  EXPECT_TRUE(menu->m_abArrivalPlayed[0] && menu->m_abArrivalPlayed[1]);
  EXPECT_FALSE(menu->m_abArrivalPlayed[2]);
  ASSERT_TRUE(FramesUntil(*menu, [&] { return PanelsResting(*menu); }));
  // At rest with nothing pending, the frames change nothing.
  for (int i = 0; i < 5; ++i) Frame(*menu);
  EXPECT_TRUE(PanelsResting(*menu));
  EXPECT_EQ(NextMode(*menu), -1);
}

// The layout gives the panels no text: a player tells the campaigns apart by their pictures, so
// each panel's picture carries its title, and its lit and pressed cells show the state.
TEST_F(CampaignRoadTest, EachPanelsPictureCarriesItsTitleAndShowsWhenLitOrPressed) {
  std::unique_ptr<CDDModeCMenuIrda> menu = Selection(1);
  std::vector<uint64_t> titleHashes;
  for (int i = 0; i < CMENU_PANEL_COUNT; ++i) {
    const CDDSprite* panel = menu->m_pScene->GetSprite(CMENU_FIRST_PANEL + i);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_pImageSet, nullptr);
    const CMyImage& img = *panel->m_pImageSet->m_pImage;
    const int w = panel->m_nWidth, h = panel->m_nHeight;
    // The picture holds three cells side by side: plain, lit and pressed. Pixel x of cell k is
    // therefore at k * w + x, which the comparison of the cells below relies on.
    ASSERT_EQ(img.m_nWidth, 3 * w) << i;
    // The band under the top of the frame: light letters on the dark leather.
    int letters = 0;
    uint64_t hash = 0;
    for (int y = h / 20; y < h / 4; ++y)
      for (int x = w / 10; x < w - w / 10; ++x) {
        const uint32_t c = img.GetPixelColor(x, y);
        // A pixel counts as part of a letter when red, green and blue add up to more than 510, an
        // average above 170 of 255.
        if (((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 3 * 170) ++letters;
        // Multiplying before each addition makes the result depend on the order of the pixels, so
        // two titles with the same colours in other places still differ. The product overflows,
        // which for an unsigned type simply wraps.
        hash = hash * 1099511628211ull + c;
      }
    EXPECT_GT(letters, 300) << "panel " << i << " has no title";
    titleHashes.push_back(hash);
    // The lit and the pressed cell are not the plain one.
    for (int column = 1; column < 3; ++column) {
      // Every fourth pixel in both directions is compared, about w * h / 16 of them. The bound of
      // w * h / 32 asks that more than about half differ, so a thin changed border would not pass
      // as a lit or pressed picture.
      int differing = 0;
      for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4)
          differing += img.GetPixelColor(x, y) != img.GetPixelColor(column * w + x, y);
      EXPECT_GT(differing, w * h / 32) << "panel " << i << " column " << column;
    }
  }
  EXPECT_NE(titleHashes[0], titleHashes[1]);
  EXPECT_NE(titleHashes[1], titleHashes[2]);
}

TEST_F(CampaignRoadTest, ReleaseOverPanelJChoosesCampaignJOnceThePanelsHaveLeft) {
  // Each choice ends its screen, so every panel gets a fresh one.
  for (int j = 1; j <= 3; ++j) {
    std::unique_ptr<CDDModeCMenuIrda> menu = Selection(1);
    ASSERT_TRUE(FramesUntil(*menu, [&] { return PanelsResting(*menu); }));
    // Sprite j is the panel that chooses campaign j, so one number serves for both.
    const CDDSprite* pPanel = menu->m_pScene->GetSprite(j);
    // The mouse over a panel lights it and shows its description.
    Send(*menu, plat::WM_MOUSEMOVE, 0, At(Centre(pPanel)));
    EXPECT_EQ(pPanel->GetColumn(), 1);
    const std::u16string description = menu->m_pScene->GetTextBlock(CMENU_DESCRIPTION)->GetText();
    EXPECT_NE(description.find(u"campaign"), std::u16string::npos);
    Click(*menu, Centre(pPanel));
    // The release only notes the choice and sends the panels off. The change of screen waits as
    // the pending action until they have left, so three things hold at once here: a campaign is
    // chosen, an action is pending and no mode is signalled.
    EXPECT_EQ(menu->m_nChosenCampaign, j);
    EXPECT_EQ(menu->m_nPendingAction, CMENU_ACTION_MISSION);
    EXPECT_FALSE(menu->m_bShown);
    EXPECT_EQ(NextMode(*menu), -1) << "not at the click";
    ASSERT_TRUE(FramesUntil(*menu, [&] { return NextMode(*menu) != -1; }));
    EXPECT_EQ(NextMode(*menu), MODE_MISSION);
    for (int i = 0; i < 3; ++i) {
      const CDDSprite* p = menu->m_pScene->GetSprite(CMENU_FIRST_PANEL + i);
      // With its top a full height above the resting place, a panel's lower edge is no lower than
      // the line where its top used to rest.
      EXPECT_LE(p->m_nY, CMENU_PANEL_REST_Y - p->m_nHeight) << "left above the screen";
    }
    // The screen began with the selection's own record; on leaving, the data in it has been
    // replaced by one for the nation choice. The cast gives null if the wrong kind was handed
    // over.
    auto* pInfo = dynamic_cast<CMissionInfo*>(menu->m_pInterModeData->m_pData);
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->m_nCampaignId, j);
    EXPECT_EQ(pInfo->m_nGameKind, 1);
    ASSERT_NE(pInfo->m_pCampaignData, nullptr);
    // Compares the campaign that was really read from the list, not just the number noted in the
    // record.
    EXPECT_EQ(pInfo->m_pCampaignData->m_nCampaignID, j);
  }
}

TEST_F(CampaignRoadTest, ReturnReleasedElsewhereDoesNothingAndOnItGoesToTheMainMenu) {
  std::unique_ptr<CDDModeCMenuIrda> menu = Selection(1);
  ASSERT_TRUE(FramesUntil(*menu, [&] { return PanelsResting(*menu); }));
  CDDCmdBtn* pReturn = menu->m_pReturnButton;
  ASSERT_NE(pReturn, nullptr);
  // The button acts on the release, not on the press. Let go at a point away from it, the button
  // comes up again, no action is pending and the panels stay.
  Send(*menu, plat::WM_LBUTTONDOWN, 0, At(Centre(pReturn)));
  EXPECT_TRUE(pReturn->IsPressed());
  Send(*menu, plat::WM_LBUTTONUP, 0, At(CPoint2i(1010, 700)));
  EXPECT_FALSE(pReturn->IsPressed());
  EXPECT_EQ(menu->m_nPendingAction, CMENU_ACTION_NONE);
  EXPECT_TRUE(menu->m_bShown);
  // Moving off a panel brings the "none" description back.
  Send(*menu, plat::WM_MOUSEMOVE, 0, At(Centre(menu->m_pScene->GetSprite(2))));
  Send(*menu, plat::WM_MOUSEMOVE, 0, At(Centre(pReturn)));
  EXPECT_EQ(std::u16string(menu->m_pScene->GetTextBlock(CMENU_DESCRIPTION)->GetText()),
            u"Choose the campaign you want to play.");
  Click(*menu, Centre(pReturn));
  // Return takes the same way out as a panel: the action waits until the panels have left, and
  // only then is the main menu signalled.
  EXPECT_EQ(menu->m_nPendingAction, CMENU_ACTION_MAIN_MENU);
  ASSERT_TRUE(FramesUntil(*menu, [&] { return NextMode(*menu) != -1; }));
  EXPECT_EQ(NextMode(*menu), MODE_MENU);
}

TEST_F(CampaignRoadTest, EscDuringTheSlideOutOpensThePauseMenuAndItsClosingKeepsTheChoice) {
  std::unique_ptr<CDDModeCMenuIrda> menu = Selection(1);
  ASSERT_TRUE(FramesUntil(*menu, [&] { return PanelsResting(*menu); }));
  Click(*menu, Centre(menu->m_pScene->GetSprite(2)));
  // One frame sets the slide-out going, so that Esc arrives while the mission choice is still
  // pending.
  Frame(*menu);
  Send(*menu, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
  // Only one action can be pending, so Esc replaces the mission choice. The panels still leave,
  // but at the end of the slide the pause menu opens and the screen does not change.
  EXPECT_EQ(menu->m_nPendingAction, CMENU_ACTION_PAUSE_MENU);
  ASSERT_TRUE(FramesUntil(*menu, [&] { return menu->m_pCurrentDialog != nullptr; }));
  EXPECT_NE(dynamic_cast<CDDDlgEscMenu*>(menu->m_pCurrentDialog), nullptr);
  EXPECT_EQ(NextMode(*menu), -1) << "the pause menu instead of the mission screen";
  // Closing works by request: the flag is set, and the screen removes the dialog in its next
  // Action. The pointer to the dialog must not be used after that.
  menu->m_pCurrentDialog->m_bCloseRequested = true;
  menu->Action();
  EXPECT_EQ(menu->m_pCurrentDialog, nullptr);
  EXPECT_TRUE(menu->m_bShown);
  EXPECT_EQ(menu->m_nPendingAction, CMENU_ACTION_NONE);
  EXPECT_EQ(menu->m_nChosenCampaign, 2);
  // The third panel's slide time is back at its full 3000 ms, which at one pixel a millisecond
  // matches its start 3000 pixels above its place. The chosen campaign is kept although nothing is
  // pending any more.
  EXPECT_EQ(menu->m_adwSlideMs[2], 3000u);
  Frame(*menu);
  EXPECT_LT(menu->m_pScene->GetSprite(3)->m_nY, CMENU_PANEL_REST_Y) << "they slide in from the top again";
  ASSERT_TRUE(FramesUntil(*menu, [&] { return PanelsResting(*menu); }));
  EXPECT_EQ(NextMode(*menu), -1);
}

TEST_F(CampaignRoadTest, OzulChoosesCampaignZeroOnEveryPanelAndShowsThePressedPanel) {
  // The variant decides the folder in which files are looked up. It is set and its folder filled
  // before a screen is built, because Init already needs the pictures.
  SetVariantFlag(EGameVariant::Ozul);
  // The Ozul build's pictures are the Brask ones under its own folder.
  for (const char* sub : {"images/menu", "images/cmn", "data/wrld"}) {
    fs::create_directories(fs::path(m_dir.Path()) / "Ozul" / sub);
    fs::copy(fs::path(m_dir.Path()) / "Brask" / sub, fs::path(m_dir.Path()) / "Ozul" / sub,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  for (int j = 1; j <= 3; ++j) {
    std::unique_ptr<CDDModeCMenuIrda> menu = Selection(1);
    ASSERT_TRUE(FramesUntil(*menu, [&] { return PanelsResting(*menu); }));
    const CDDSprite* pPanel = menu->m_pScene->GetSprite(j);
    Send(*menu, plat::WM_LBUTTONDOWN, 0, At(Centre(pPanel)));
    // The pressed cell is column 2. On release the sprite goes back to the plain column 0, even
    // though the mouse is still over the panel.
    EXPECT_EQ(pPanel->GetColumn(), 2);
    Send(*menu, plat::WM_LBUTTONUP, 0, At(Centre(pPanel)));
    EXPECT_EQ(pPanel->GetColumn(), 0);
    EXPECT_EQ(menu->m_nChosenCampaign, 0) << j;
    ASSERT_TRUE(FramesUntil(*menu, [&] { return NextMode(*menu) != -1; }));
    auto* pInfo = dynamic_cast<CMissionInfo*>(menu->m_pInterModeData->m_pData);
    ASSERT_NE(pInfo, nullptr);
    ASSERT_NE(pInfo->m_pCampaignData, nullptr);
    // The three panels all lead to campaign 0 in this variant, so the number of the panel must not
    // find its way into the campaign that is read.
    EXPECT_EQ(pInfo->m_pCampaignData->m_nCampaignID, 0);
  }
}

TEST_F(CampaignRoadTest, ACampaignTheStartListLacksKeepsTheSelectionOpen) {
  // A start list with campaign 0 only: the panels' campaigns are missing.
  {
    // Campaign 0 is read before the file is opened with "wb", which empties it. The block ends the
    // life of the stream before the screen goes to the list.
    CCampaignDataList list;
    list.Add(CCampaignDataList::ReadOne(CMENU_GetStartMasterListPath().c_str(), 0));
    CFileStream fs;
    ASSERT_TRUE(fs.Open(CMENU_GetStartMasterListPath().c_str(), "wb"));
    ASSERT_TRUE(list.Write(fs));
  }
  std::unique_ptr<CDDModeCMenuIrda> menu = Selection(1);
  ASSERT_TRUE(FramesUntil(*menu, [&] { return PanelsResting(*menu); }));
  // The result is dropped on purpose: it clears away what building the screen has logged, so that
  // the later call gives only the lines that follow the click.
  NewLog();
  Click(*menu, Centre(menu->m_pScene->GetSprite(1)));
  // Nothing is supposed to be signalled, so there is no condition to wait for. Forty frames, 1360
  // ms, are enough for the panels to leave, the campaign to be looked for and the screen to be
  // shown again.
  for (int i = 0; i < 40; ++i) Frame(*menu);
  EXPECT_EQ(NextMode(*menu), -1);
  EXPECT_TRUE(menu->m_bShown) << "the panels come back";
  EXPECT_EQ(menu->m_nPendingAction, CMENU_ACTION_NONE);
  const std::string log = NewLog();
  EXPECT_NE(log.find("the start master list holds no such campaign: the screen stays"), std::string::npos)
      << log;
  EXPECT_NE(log.find("The campaign cannot be started"), std::string::npos) << log;
  // Back to the main menu still works.
  Click(*menu, Centre(menu->m_pReturnButton));
  ASSERT_TRUE(FramesUntil(*menu, [&] { return NextMode(*menu) != -1; }));
  EXPECT_EQ(NextMode(*menu), MODE_MENU);
}

TEST_F(CampaignRoadTest, CastleFlagsStandOnTheMapAndNationTwelveOpensSelected) {
  // The corner of the map lies 15 pixels in from the left and the top, and each axis has its own
  // scale: 2100 units across become 101 pixels, 1400 units down become 64, or about 21 and 22
  // units to a pixel.
  EXPECT_EQ(CDDModeMissionIrda::MapToScreen(CPoint2i(20700, 8200)), CPoint2i(1007, 390));
  EXPECT_EQ(CDDModeMissionIrda::MapToScreen(CPoint2i(0, 0)), CPoint2i(15, 15));
  EXPECT_EQ(CDDModeMissionIrda::MapToScreen(CPoint2i(2100, 1400)), CPoint2i(116, 79));

  std::unique_ptr<CDDModeMissionIrda> mission = NationChoice(1);
  EXPECT_EQ(mission->m_nModeId, MODE_MISSION);
  const CCampaignData& c = *mission->GetCampaign();
  int nFlags = 0;
  for (const CCastle* pCastle : c.m_castleList.m_lstCastles) {
    // A flag's sprite number is the castle's number plus a fixed base, so a clicked sprite leads
    // straight back to its castle. Special castles and the castles of special nations get no
    // sprite.
    const CDDSprite* p = mission->m_pScene->GetSprite(pCastle->m_nID + MISSION_FIRST_FLAG);
    if (pCastle->IsSpecialCastle() || pCastle->m_pNation->IsSpecialNation()) {
      EXPECT_EQ(p, nullptr) << pCastle->m_nID;
      continue;
    }
    ASSERT_NE(p, nullptr) << pCastle->m_nID;
    ++nFlags;
    EXPECT_EQ(p->GetPosition(), CDDModeMissionIrda::MapToScreen(pCastle->GetPosition()));
    EXPECT_EQ(mission->NationOfFlag(p->m_nID), pCastle->m_pNation->m_nID);
    // Column 2 marks the flags of the selected nation, here nation 12 on opening; all the others
    // are plain.
    EXPECT_EQ(p->GetColumn(), pCastle->m_pNation->m_nID == 12 ? 2 : 0) << pCastle->m_nID;
  }
  // Without this bound the loop above would also pass on a map on which every castle was skipped.
  EXPECT_GT(nFlags, 10);
  EXPECT_EQ(mission->m_MissionInfo.m_nNationId, 12);
  // Flags are numbered by castle, so this is the flag of castle 12, which happens to share its
  // number with the nation.
  EXPECT_EQ(mission->m_nSelectedSprite, 12 + MISSION_FIRST_FLAG);  // the capital's flag
  EXPECT_EQ(mission->m_nDifficulty, 2);
  EXPECT_TRUE(static_cast<CDDCmdBtn*>(mission->m_pScene->GetSprite(MISSION_NORMAL))->IsPressed());
  // Nation 12 of the sample: four castles, its persons, soldiers and supplies as whole numbers.
  const CNation* pTwelve = c.m_nationList.GetNationByID(12);
  // The totals are added up from the campaign itself, so the expected figures follow the sample
  // data. Blocks 6, 8, 10 and 12 show castles, persons, soldiers and supplies in that order.
  int nSoldiers = 0, nSupplies = 0;
  for (const CCastle* p : pTwelve->m_castleList.m_lstCastles) {
    nSoldiers += p->GetTotalTroops(false);
    nSupplies += p->GetResourceAmount(5);
  }
  auto text = [&](int32_t id) { return std::u16string(mission->m_pScene->GetTextBlock(id)->GetText()); };
  EXPECT_EQ(text(6), u"4");
  EXPECT_EQ(text(10), std::u16string(u"") + [&] {
    std::string s = std::to_string(nSoldiers);
    return std::u16string(s.begin(), s.end());
  }());
  EXPECT_EQ(text(12), [&] {
    std::string s = std::to_string(nSupplies);
    return std::u16string(s.begin(), s.end());
  }());
  EXPECT_NE(text(8), u"0");
  EXPECT_EQ(text(MISSION_TEXT_NATION), u"Brennmark");
  EXPECT_FALSE(text(MISSION_TEXT_RULER).empty());
  EXPECT_TRUE(mission->m_pScene->GetSprite(MISSION_BIG_FLAG)->IsVisible());
  EXPECT_TRUE(mission->m_pScene->GetSprite(MISSION_PORTRAIT)->IsVisible());
}

TEST_F(CampaignRoadTest, ClickingACastleOfNationNineSelectsItsFlagsAndFigures) {
  std::unique_ptr<CDDModeMissionIrda> mission = NationChoice(1);
  const CDDSprite* pTwelveFlag = mission->m_pScene->GetSprite(MISSION_BIG_FLAG);
  // Kept from before the click: the big flag stays the same sprite and only its image set is
  // exchanged, so comparing the sprite would show nothing.
  const CDDImageSet* pTwelveSet = pTwelveFlag->m_pImageSet;
  const CDDSprite* pHadrin = mission->m_pScene->GetSprite(8 + MISSION_FIRST_FLAG);  // castle 8 of nation 9
  ASSERT_NE(pHadrin, nullptr);
  Send(*mission, plat::WM_MOUSEMOVE, 0, At(Centre(pHadrin)));
  EXPECT_EQ(pHadrin->GetColumn(), 1) << "hovered";
  Send(*mission, plat::WM_LBUTTONDOWN, 0, At(Centre(pHadrin)));
  Send(*mission, plat::WM_LBUTTONUP, 0, At(Centre(pHadrin)));
  Frame(*mission);
  // The sprite stands for castle 8, but what gets chosen is the nation that holds it. All flags of
  // nation 9 are marked, including the one of castle 9 that was not clicked, and those of nation
  // 12 go back to plain.
  EXPECT_EQ(mission->m_MissionInfo.m_nNationId, 9);
  EXPECT_EQ(mission->m_nSelectedSprite, pHadrin->m_nID);
  EXPECT_EQ(mission->m_pScene->GetSprite(9 + MISSION_FIRST_FLAG)->GetColumn(), 2) << "nation 9's other castle";
  EXPECT_EQ(mission->m_pScene->GetSprite(12 + MISSION_FIRST_FLAG)->GetColumn(), 0);
  EXPECT_EQ(std::u16string(mission->m_pScene->GetTextBlock(MISSION_TEXT_NATION)->GetText()), u"Hadria");
  EXPECT_EQ(std::u16string(mission->m_pScene->GetTextBlock(6)->GetText()), u"2");
  EXPECT_NE(pTwelveFlag->m_pImageSet, pTwelveSet) << "the big flag is nation 9's now";
  // The image sets of the big flag are numbered by nation on top of a fixed base, which ties the
  // picture to nation 9 and not just to some other nation.
  EXPECT_EQ(pTwelveFlag->m_pImageSet->m_nID, MISSION_BIG_FLAG_SETS + 9);
  // A click on empty map shows the chosen nation's flags again; Esc does nothing here.
  Click(*mission, CPoint2i(1000, 20));
  EXPECT_EQ(mission->m_pScene->GetSprite(9 + MISSION_FIRST_FLAG)->GetColumn(), 2);
  // This screen has no pause menu: after several frames there is neither a dialog nor a pending
  // action.
  Send(*mission, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
  for (int i = 0; i < 5; ++i) Frame(*mission);
  EXPECT_EQ(mission->m_pCurrentDialog, nullptr);
  EXPECT_EQ(mission->m_nPendingAction, MISSION_ACTION_NONE);
  EXPECT_EQ(NextMode(*mission), -1);
}

TEST_F(CampaignRoadTest, EasyThenOkHandsTheCampaignToTheMapWithItsStartValues) {
  std::unique_ptr<CDDModeMissionIrda> mission = NationChoice(2);
  // Remembered so that the end of the test can show that this very object is handed on and not a
  // copy or a second reading.
  const CCampaignData* pHeld = mission->GetCampaign();
  // Hard is chosen first so that the change to easy has a button to release: the three levels
  // exclude one another, and only the last one stays pressed.
  Click(*mission, Centre(mission->m_pScene->GetSprite(MISSION_HARD)));
  EXPECT_EQ(mission->m_nDifficulty, 3);
  Click(*mission, Centre(mission->m_pScene->GetSprite(MISSION_EASY)));
  EXPECT_EQ(mission->m_nDifficulty, 1);
  EXPECT_TRUE(static_cast<CDDCmdBtn*>(mission->m_pScene->GetSprite(MISSION_EASY))->IsPressed());
  EXPECT_FALSE(static_cast<CDDCmdBtn*>(mission->m_pScene->GetSprite(MISSION_HARD))->IsPressed());
  Click(*mission, Centre(mission->m_pScene->GetSprite(9 + MISSION_FIRST_FLAG)));
  // The start list is gone: the campaign held goes on and nothing reads the list again.
  ASSERT_TRUE(fs::remove(plat::ResolvePath(CMENU_GetStartMasterListPath().c_str())));
  // Both difficulty bits are cleared beforehand, so what is found after OK was set by OK. Easy
  // leaves 0x8 alone; the mission campaign's test shows that normal leaves neither.
  g_dwGameFlags &= ~0xCu;
  Click(*mission, Centre(mission->m_pScene->GetSprite(MISSION_OK)));
  EXPECT_EQ(NextMode(*mission), MODE_WRLD) << "at once in this build";
  auto* pInfo = dynamic_cast<CWorldInfo*>(mission->m_pInterModeData->m_pData);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_eEntryKind, WORLD_ENTRY_NEW_CAMPAIGN);
  EXPECT_EQ(pInfo->m_nCampaignID, 2);
  CCampaignData* c = HandedCampaign(*mission);
  ASSERT_EQ(c, pHeld);
  // The screen must let go of the campaign when it hands it over. If both kept it, it would be
  // deleted twice, once by the screen and once through the record.
  EXPECT_EQ(mission->GetCampaign(), nullptr) << "the map owns it now";
  EXPECT_EQ(c->m_nDifficulty, 1);
  EXPECT_EQ(g_dwGameFlags & 0xCu, 0x8u);
  EXPECT_EQ(c->m_nPlayerNationID, 9);
  // The nation the player has chosen may no longer be run by the computer.
  EXPECT_FALSE(c->m_nationList.GetNationByID(9)->m_bAIControlled);
  // The campaign's battles draw on the default formation lists.
  ASSERT_NE(c->m_pFormationSet, nullptr);
  // The expected lists are read from the default file itself, so the test follows the sample and
  // holds no counts of its own.
  CFormationSet expected;
  CFileStream fs;
  ASSERT_TRUE(FILE_Open(fs, 3726, "rb"));
  ASSERT_TRUE(expected.Read(fs));
  // Some formations must be there, or the comparisons below would be satisfied by zero on both
  // sides.
  ASSERT_GT(expected.m_DivFormations.GetCount() + expected.m_BattFormations.GetCount(), 0);
  EXPECT_EQ(c->m_pFormationSet->m_ArmyFormations.GetCount(), expected.m_ArmyFormations.GetCount());
  EXPECT_EQ(c->m_pFormationSet->m_DivFormations.GetCount(), expected.m_DivFormations.GetCount());
  EXPECT_EQ(c->m_pFormationSet->m_BattFormations.GetCount(), expected.m_BattFormations.GetCount());
  for (const CCastle* p : c->m_castleList.m_lstCastles) {
    if (p->IsSpecialCastle()) continue;
    // Public order is only held to a range, 60 to 100, while the three shares have one exact start
    // value. 0.5 is exact in binary, so comparing for equality is sound here.
    EXPECT_GE(p->m_nPublicOrder, 60) << p->m_nID;
    EXPECT_LE(p->m_nPublicOrder, 100) << p->m_nID;
    EXPECT_EQ(p->m_dTaxContentment, 0.5);
    EXPECT_EQ(p->m_dOrderSafety, 0.5);
    EXPECT_EQ(p->m_dOrderFaith, 0.5);
  }
}

TEST_F(CampaignRoadTest, WithoutACampaignOkStaysOnTheScreenAndReturnGoesBack) {
  auto* pInfo = new CMissionInfo;
  pInfo->m_nGameKind = 1;
  pInfo->m_nCampaignId = 3;
  auto mission = std::make_unique<RoadOwned<CDDModeMissionIrda>>(pInfo);
  ASSERT_EQ(mission->Init(), 0);
  // The list goes after Init and before OK. The record carries no campaign either, so OK has
  // nowhere left to get one from.
  ASSERT_TRUE(fs::remove(plat::ResolvePath(CMENU_GetStartMasterListPath().c_str())));
  // Set by hand, so that the campaign is the one thing lacking when OK is pressed.
  mission->m_MissionInfo.m_nNationId = 12;
  NewLog();
  Click(*mission, Centre(mission->m_pScene->GetSprite(MISSION_OK)));
  EXPECT_EQ(NextMode(*mission), -1);
  EXPECT_NE(NewLog().find("the screen stays"), std::string::npos);
  Click(*mission, Centre(mission->m_pScene->GetSprite(MISSION_RETURN)));
  EXPECT_EQ(NextMode(*mission), MODE_CMENU);
  // Going back takes a record of the selection's own kind, with the game kind carried over so that
  // the selection opens as before.
  auto* pBack = dynamic_cast<CCampaignInfo*>(mission->m_pInterModeData->m_pData);
  ASSERT_NE(pBack, nullptr);
  EXPECT_EQ(pBack->m_nGameKind, 1);
}

}  // namespace

namespace {

// The campaign load screen over the sample's saved slots 0, 1 and 3 (slot 1 the newest). The
// Irda build's table names the screen's pictures.
class CampaignLoadTest : public CampaignRoadTest {
 protected:
  // The slots are written once in a test, however often the screen is opened. A second call must
  // find the files as the test has changed them, with new times or deleted, and would otherwise
  // undo just what is being tested. The pictures are written each time, which does no harm.
  std::unique_ptr<CDDModeCLoad> Open() {
    SetVariantFlag(EGameVariant::Irda);
    std::string error;
    EXPECT_TRUE(sampledata::WriteDialogPictures(m_dir.Path(), &error)) << error;
    EXPECT_TRUE(sampledata::WriteCampaignLoadPictures(m_dir.Path(), &error)) << error;
    if (!m_bSlotsWritten) {
      EXPECT_TRUE(sampledata::WriteSampleSavedSlots(m_dir.Path(), &error)) << error;
    }
    m_bSlotsWritten = true;
    // This screen starts without a record. One appears when it leaves, and the wrapper frees
    // whichever is there at the end.
    auto screen = std::make_unique<RoadOwned<CDDModeCLoad>>(nullptr);
    EXPECT_EQ(screen->Init(), 0);
    return screen;
  }
  // A slot consists of two files, a descriptor that the list is drawn from and the saved campaign.
  // These two helpers give their real paths, so the tests can remove or check either one by
  // itself.
  static std::string Descriptor(int s) { return plat::ResolvePath(SAVEDSLOT_GetDescriptorPath(s).c_str()); }
  static std::string Campaign(int s) { return plat::ResolvePath(SAVEDSLOT_GetCampaignPath(s).c_str()); }
  // True only if the label exists, is not hidden and stands 150 pixels right of and 37 below the
  // corner of slot s. A label left at its old place but hidden therefore counts as being at no
  // slot.
  static bool LabelAt(const CDDModeCLoad& m, int s) {
    const CTextBlock* p = m.m_pScene->GetTextBlock(CLOAD_LATEST_LABEL);
    const CDDSprite* pSlot = m.m_pScene->GetSprite(CLOAD_SLOT + s);
    return p && !(p->m_dwFlags & RF_HIDDEN) && p->m_nX == pSlot->m_nX + 150 && p->m_nY == pSlot->m_nY + 37;
  }
  static void ClickSlot(CDDModeCLoad& m, int s) { Click(m, Centre(m.m_pScene->GetSprite(CLOAD_SLOT + s))); }
  // A button that cannot be used is drawn translucent, so this flag tells the tests whether Load
  // and Delete are available.
  static bool Translucent(const CDDModeCLoad& m, int32_t id) {
    return (m.m_pScene->GetSprite(id)->m_dwFlags & RF_TRANSLUCENT) != 0;
  }
  bool m_bSlotsWritten = false;
};

TEST_F(CampaignLoadTest, ListsTheSlotsWithTheirDescriptorsAndMarksTheNewest) {
  std::unique_ptr<CDDModeCLoad> screen = Open();
  EXPECT_EQ(screen->m_nModeId, MODE_CLOAD);
  // The first slot is at height 92, and each one after it follows below the slot before with a gap
  // of 15 pixels, whatever the height of the picture.
  int32_t y = 92;
  for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
    const CDDSprite* pSlot = screen->m_pScene->GetSprite(CLOAD_SLOT + s);
    ASSERT_NE(pSlot, nullptr);
    EXPECT_EQ(pSlot->GetPosition(), CPoint2i(178, y));
    y += pSlot->m_nHeight + 15;
    const bool bSaved = s == 0 || s == 1 || s == 3;
    EXPECT_EQ(screen->m_abSlotEmpty[s], !bSaved) << s;
    // Text blocks count from 1, so the name of slot s is block s + 1. The nation names begin at
    // block 25 for slot 0.
    const std::u16string name = screen->m_pScene->GetTextBlock(s + 1)->GetText();
    EXPECT_EQ(name, bSaved ? std::u16string(sampledata::SampleSlotName(s), sampledata::SampleSlotName(s) +
                                                                         std::strlen(sampledata::SampleSlotName(s)))
                           : u"Empty slot")
        << s;
    EXPECT_EQ(screen->m_pScene->GetSprite(CLOAD_FLAG + s) != nullptr, bSaved) << s;
  }
  EXPECT_EQ(std::u16string(screen->m_pScene->GetTextBlock(25)->GetText()), u"Brennmark");
  EXPECT_TRUE(LabelAt(*screen, sampledata::kSampleNewestSlot));
  EXPECT_TRUE(Translucent(*screen, CLOAD_LOAD_BUTTON));
  EXPECT_TRUE(Translucent(*screen, CLOAD_DELETE_BUTTON));
}

TEST_F(CampaignLoadTest, EqualFileTimesKeepTheLabelOnTheEarlierSlot) {
  (void)Open();  // writes the slots
  // Slot 1 is the newest in the sample. Its time is given to slots 0 and 3 as well, so three slots
  // tie. The label must stay on slot 0: if an equal time were enough to take it over, it would end
  // at slot 3.
  const auto when = fs::last_write_time(Descriptor(1));
  fs::last_write_time(Descriptor(0), when);
  fs::last_write_time(Descriptor(3), when);
  std::unique_ptr<CDDModeCLoad> screen = Open();
  EXPECT_TRUE(LabelAt(*screen, 0));
  // Only the descriptors are removed. With none left there is no newest slot, and the label has to
  // be hidden.
  for (int s : {0, 1, 3}) ASSERT_TRUE(fs::remove(Descriptor(s)));
  screen = Open();
  EXPECT_TRUE(screen->m_pScene->GetTextBlock(CLOAD_LATEST_LABEL)->m_dwFlags & RF_HIDDEN);
}

TEST_F(CampaignLoadTest, AnEmptySlotSelectsNothingAndLoadStaysUnavailable) {
  std::unique_ptr<CDDModeCLoad> screen = Open();
  ClickSlot(*screen, 2);
  // -1 means that no slot is selected.
  EXPECT_EQ(screen->m_nSelectedSlot, -1);
  EXPECT_EQ(screen->m_pScene->GetSprite(CLOAD_SLOT + 2)->GetColumn(), 0);
  EXPECT_TRUE(Translucent(*screen, CLOAD_LOAD_BUTTON));
  // The click still reaches the translucent button, so the screen itself has to check the
  // selection and not rely on how the button looks.
  Click(*screen, Centre(screen->m_pLoadButton));
  EXPECT_EQ(NextMode(*screen), -1);
}

TEST_F(CampaignLoadTest, LoadHandsTheChosenSlotsCampaignToTheMap) {
  std::unique_ptr<CDDModeCLoad> screen = Open();
  // Two slots are clicked in turn to show that the second choice replaces the first and puts its
  // row back to plain.
  ClickSlot(*screen, 0);
  ClickSlot(*screen, 3);
  EXPECT_EQ(screen->m_nSelectedSlot, 3);
  EXPECT_EQ(screen->m_pScene->GetSprite(CLOAD_SLOT + 3)->GetColumn(), 1);
  EXPECT_EQ(screen->m_pScene->GetSprite(CLOAD_SLOT + 0)->GetColumn(), 0);
  EXPECT_FALSE(Translucent(*screen, CLOAD_LOAD_BUTTON));
  // Its saved campaign may be gone: the map is still handed the slot's file.
  ASSERT_TRUE(fs::remove(Campaign(3)));
  Click(*screen, Centre(screen->m_pLoadButton));
  EXPECT_EQ(NextMode(*screen), MODE_WRLD);
  auto* pInfo = dynamic_cast<CWorldInfo*>(screen->m_pInterModeData->m_pData);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_eEntryKind, WORLD_ENTRY_SAVED_GAME);
  ASSERT_NE(pInfo->m_pSavedGame, nullptr);
  EXPECT_EQ(pInfo->m_pSavedGame->m_nCampaignID, -1);
  // The record names the saved file by number, the base plus slot index 3, and carries no campaign
  // read from it. That is why the removed file does not matter up to this point.
  EXPECT_EQ(pInfo->m_pSavedGame->m_nFileID, SAVEDSLOT_CAMPAIGN_FILE_ID + 3);
}

TEST_F(CampaignLoadTest, DeleteAsksFirstAndRemovesOnlyTheSlotsTwoFiles) {
  std::unique_ptr<CDDModeCLoad> screen = Open();
  // A foreign file in the folder of the slots, there to show that deleting takes single files and
  // does not clear the folder.
  const std::string neighbour = fs::path(Descriptor(1)).parent_path() / "keep.txt";
  { std::ofstream(neighbour) << "mine"; }
  ClickSlot(*screen, 1);
  // No is no deletion.
  Click(*screen, Centre(screen->m_pScene->GetSprite(CLOAD_DELETE_BUTTON)));
  auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(screen->m_pCurrentDialog);
  ASSERT_NE(pQuestion, nullptr);
  // Closed without m_bYes being set, which counts as No: the files and the selection stay as they
  // were.
  pQuestion->m_bCloseRequested = true;
  screen->Action();
  EXPECT_TRUE(fs::exists(Descriptor(1)));
  EXPECT_EQ(screen->m_nSelectedSlot, 1);

  Click(*screen, Centre(screen->m_pScene->GetSprite(CLOAD_DELETE_BUTTON)));
  // The first dialog is gone, so the pointer has to be fetched again from the screen.
  pQuestion = dynamic_cast<CDDDlgConfirm*>(screen->m_pCurrentDialog);
  ASSERT_NE(pQuestion, nullptr);
  pQuestion->m_bYes = true;
  pQuestion->m_bCloseRequested = true;
  // The deletion happens here, when the screen takes the dialog down and looks at its answer, and
  // not at the click on Delete.
  screen->Action();
  EXPECT_EQ(screen->m_pCurrentDialog, nullptr);
  EXPECT_FALSE(fs::exists(Descriptor(1)));
  EXPECT_FALSE(fs::exists(Campaign(1)));
  for (int s : {0, 3}) EXPECT_TRUE(fs::exists(Descriptor(s)) && fs::exists(Campaign(s))) << s;
  EXPECT_TRUE(fs::exists(neighbour));
  EXPECT_TRUE(screen->m_abSlotEmpty[1]);
  // A deleted slot must not stay selected, or Load would still have something to hand over.
  EXPECT_EQ(screen->m_nSelectedSlot, -1);
  EXPECT_EQ(std::u16string(screen->m_pScene->GetTextBlock(2)->GetText()), u"Empty slot");
  EXPECT_TRUE(screen->m_pScene->GetTextBlock(1 + 25)->m_dwFlags & RF_HIDDEN) << "the nation name goes";
  EXPECT_FALSE(screen->m_pScene->GetSprite(CLOAD_FLAG + 1)->IsVisible());
  EXPECT_FALSE(LabelAt(*screen, 1));
  // Load without a selection does nothing; a slot whose files are gone deletes without a fault.
  Click(*screen, Centre(screen->m_pLoadButton));
  EXPECT_EQ(NextMode(*screen), -1);
  // Called directly, past the question, for a slot just deleted and for one that was never
  // written. Neither call may touch the files of the other slots.
  screen->DeleteSaveSlot(1);
  screen->DeleteSaveSlot(7);
  EXPECT_TRUE(fs::exists(Descriptor(0)));
  // Back leaves for the main menu.
  Click(*screen, Centre(screen->m_pBackButton));
  EXPECT_EQ(NextMode(*screen), MODE_MENU);
}

}  // namespace

namespace {

// The story events of the mission campaign: a campaign with the speakers' persons, its last
// mission choosing the event.
class StoryEventTest : public CampaignRoadTest {
 protected:
  // Builds the campaign by hand: the player has nation 1 and each possible speaker belongs to it.
  // The adjust step runs after the persons exist and before Init, because Init settles who speaks;
  // a change made later would come too late. An empty function leaves the campaign as it is.
  std::unique_ptr<CDDModeEventUlvo> Open(int32_t nLastMission, const std::function<void(CCampaignData&)>& adjust) {
    SetVariantFlag(EGameVariant::Ulvo);
    std::string error;
    EXPECT_TRUE(sampledata::WriteDialogPictures(m_dir.Path(), &error)) << error;
    EXPECT_TRUE(sampledata::WriteStoryEventPictures(m_dir.Path(), &error)) << error;
    auto* c = new CCampaignData(0);
    c->m_nPlayerNationID = 1;
    c->m_nMissionNumber = nLastMission;
    for (int32_t id : {10060, 10128, 10153, 10159, 10173, 10211, 10283, 10310}) c->CreatePerson(id)->m_nNationID = 1;
    if (adjust) adjust(*c);
    auto* pInfo = new CEventInfo;
    pInfo->m_pCampaignData = c;
    auto screen = std::make_unique<RoadOwned<CDDModeEventUlvo>>(pInfo);
    EXPECT_EQ(screen->Init(), 0);
    return screen;
  }
  // Gives the campaign handed to the debriefing, or null when there is no record or it is of
  // another kind. It doubles as a check that the screen really left for the debriefing.
  static CCampaignData* Debriefed(const CDDMode& m) {
    auto* p = m.m_pInterModeData ? dynamic_cast<CDebriefInfo*>(m.m_pInterModeData->m_pData) : nullptr;
    return p ? p->m_pCampaignData : nullptr;
  }
};

TEST_F(StoryEventTest, EachEventHasItsSpeakersWhoAppearOneAfterAnother) {
  struct Case {
    int32_t nMission;
    int32_t anSpeakers[4];
  };
  // Each row gives the last mission and the persons expected in the four slots. Mission 7 has no
  // event, so all its slots hold -1.
  const Case cases[] = {{3, {10060, 10173, 10153, 10211}},  {8, {10159, 10173, 10153, 10211}},
                        {11, {10159, 10173, 10060, 10283}}, {16, {10128, 10310, 10159, 10283}},
                        {25, {10310, 10159, 10283, 10128}}, {26, {10128, 10159, 10060, 10310}},
                        {7, {-1, -1, -1, -1}}};
  for (const Case& k : cases) {
    std::unique_ptr<CDDModeEventUlvo> screen = Open(k.nMission, nullptr);
    EXPECT_EQ(screen->m_nModeId, MODE_EVENT);
    EXPECT_EQ(screen->IsEventMission(k.nMission), k.nMission != 7);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(screen->m_nSpeakerIDs[i], k.anSpeakers[i]) << k.nMission << " slot " << i;
      // A portrait exists only for a filled slot, so code that walks the slots must expect null
      // for the rest.
      EXPECT_EQ(screen->m_pScene->GetSprite(EVENT_PORTRAIT + i) != nullptr, k.anSpeakers[i] != -1);
    }
  }
  // Event 04: the fourth slot's person serves another nation, so three speak.
  std::unique_ptr<CDDModeEventUlvo> screen =
      Open(16, [](CCampaignData& c) { c.m_personList.FindById(10283)->m_nNationID = 5; });
  EXPECT_EQ(screen->m_nSpeakerIDs[3], -1);
  // Delays in milliseconds by slot. They do not rise with the slot number: the third speaker has
  // none and comes first, then the first after 1.5 seconds, then the second after 5.
  EXPECT_EQ(screen->m_dwSpeakerDelays[0], 1500u);
  EXPECT_EQ(screen->m_dwSpeakerDelays[1], 5000u);
  EXPECT_EQ(screen->m_dwSpeakerDelays[2], 0u);
  const CDDSprite* pBalloon = screen->m_pScene->GetSprite(EVENT_BALLOON + 0);
  ASSERT_NE(pBalloon, nullptr);
  ASSERT_NE(pBalloon->m_pCaption, nullptr);
  EXPECT_EQ(std::u16string(pBalloon->m_pCaption->GetText()), u"Speaker 1 of event 4 has his say.");
  // The panel fades in over thirty frames; the third speaker (no delay) comes first.
  for (int i = 0; i < 40; ++i) Frame(*screen);
  EXPECT_FALSE(screen->m_pScene->GetTextBlock(EVENT_DESCRIPTION)->m_dwFlags & RF_HIDDEN);
  EXPECT_GT(screen->m_pScene->GetSprite(EVENT_PORTRAIT + 2)->GetAlpha(), 0.0f);
  EXPECT_EQ(screen->m_pScene->GetSprite(EVENT_PORTRAIT + 0)->GetAlpha(), 0.0f);
  // Sixty more frames bring the time to 3400 ms. Now the third speaker's balloon is out and the
  // first speaker has begun to appear.
  for (int i = 0; i < 60; ++i) Frame(*screen);
  EXPECT_TRUE(screen->m_pScene->GetSprite(EVENT_BALLOON + 2)->IsVisible());
  EXPECT_GT(screen->m_pScene->GetSprite(EVENT_PORTRAIT + 0)->GetAlpha(), 0.0f) << "after 1.5 s";
}

TEST_F(StoryEventTest, AnAnswerIsStoredAndTheSpeakersFadeOutIntoTheDebriefing) {
  for (int32_t nAnswer : {1, 2}) {
    std::unique_ptr<CDDModeEventUlvo> screen = Open(3, nullptr);
    // Fetched before the answer, because the screen gives the campaign away and returns null once
    // it has left.
    CCampaignData* c = screen->GetCampaign();
    // A click before the panel is shown still counts; the fade-out waits for the panel.
    Click(*screen, Centre(screen->m_pScene->GetSprite(nAnswer == 1 ? EVENT_LEFT_ANSWER : EVENT_RIGHT_ANSWER)));
    // The answer goes into the campaign at the click, 1 for left and 2 for right, while the change
    // of screen waits for the fade-out.
    EXPECT_EQ(c->m_nMissionBranch, nAnswer);
    EXPECT_TRUE(screen->m_bClosing);
    EXPECT_EQ(NextMode(*screen), -1);
    ASSERT_TRUE(FramesUntil(*screen, [&] { return NextMode(*screen) != -1; }));
    EXPECT_EQ(NextMode(*screen), MODE_DEBRIEF);
    EXPECT_EQ(Debriefed(*screen), c);
    EXPECT_EQ(screen->GetCampaign(), nullptr) << "the debriefing's now";
    // The wrapper only clears the pointer in a debriefing record, so the campaign is deleted here.
    // Without this it would leak in each round.
    delete c;
  }
}

TEST_F(StoryEventTest, WithEverySpeakerDeadAnAnswerLeavesAtOnce) {
  std::unique_ptr<CDDModeEventUlvo> screen = Open(8, [](CCampaignData& c) {
    // A dead person does not speak, so no slot is filled and there is no portrait that would have
    // to fade out.
    for (CPerson* p : c.m_personList.m_lstPersons) p->m_bAlive = false;
  });
  EXPECT_FALSE(screen->HasSpeaker());
  CCampaignData* c = screen->GetCampaign();
  Click(*screen, Centre(screen->m_pScene->GetSprite(EVENT_RIGHT_ANSWER)));
  // No frame is stepped after the click: with nobody to fade out, the screen leaves while it
  // handles the release.
  EXPECT_EQ(NextMode(*screen), MODE_DEBRIEF);
  ASSERT_EQ(Debriefed(*screen), c);
  EXPECT_EQ(c->m_nMissionBranch, 2);
  delete c;
}

}  // namespace

namespace {

// The mission campaign's selection and briefing, with the Brask start list standing in.
class MissionCampaignTest : public CampaignRoadTest {
 protected:
  // Sets the variant first, because the paths of the slots and the start list depend on it. It
  // then writes the pictures, puts the start list into the variant's folder and makes the folder
  // of slot 4, into which a briefing saves by itself.
  void UseUlvo() {
    SetVariantFlag(EGameVariant::Ulvo);
    std::string error;
    ASSERT_TRUE(sampledata::WriteMenuPictures(m_dir.Path(), &error)) << error;
    ASSERT_TRUE(sampledata::WriteDialogPictures(m_dir.Path(), &error)) << error;
    ASSERT_TRUE(sampledata::WriteMissionCampaignPictures(m_dir.Path(), &error)) << error;
    fs::create_directories(fs::path(m_dir.Path()) / "Ulvo/data/wrld");
    fs::copy_file(fs::path(m_dir.Path()) / "Brask/data/wrld/wrld_data_CampaignStartMasterList.ste",
                  fs::path(m_dir.Path()) / "Ulvo/data/wrld/wrld_data_CampaignStartMasterList.ste",
                  fs::copy_options::overwrite_existing);
    fs::create_directories(fs::path(plat::ResolvePath(SAVEDSLOT_GetDescriptorPath(4).c_str())).parent_path());
  }
  // The last mission and the step are put into the campaign before Init, which works from them at
  // once: the text, the place of the army layer and the automatic save are all settled when this
  // returns. A last mission of -1 is the start of the campaign.
  std::unique_ptr<CDDModeMissionUlvo> Briefing(int32_t nLastMission, int32_t nMissionStep) {
    auto* pInfo = new CMissionInfo;
    pInfo->m_nGameKind = 3;
    pInfo->m_nNationId = 1;
    pInfo->m_pCampaignData = CCampaignDataList::ReadOne(CMENU_GetStartMasterListPath().c_str(), 0);
    EXPECT_NE(pInfo->m_pCampaignData, nullptr);
    pInfo->m_pCampaignData->m_nMissionNumber = nLastMission;
    pInfo->m_pCampaignData->m_nMissionStep = nMissionStep;
    auto briefing = std::make_unique<RoadOwned<CDDModeMissionUlvo>>(pInfo);
    EXPECT_EQ(briefing->Init(), 0);
    return briefing;
  }
  // The description exists before it can be seen, so both the pointer and the hidden flag are
  // checked. Pages turn only once this is true.
  static bool DescriptionShown(const CDDModeMissionUlvo& m) {
    return m.m_pDescription && !(m.m_pDescription->m_dwFlags & RF_HIDDEN);
  }
};

TEST_F(MissionCampaignTest, HardThenNormalAndOkPlayTheFilmIntoTheBriefingAtNormal) {
  UseUlvo();
  auto* pInfo = new CCampaignInfo;
  pInfo->m_nGameKind = 3;
  auto menu = std::make_unique<RoadOwned<CDDModeCMenuUlvo>>(pInfo);
  ASSERT_EQ(menu->Init(), 0);
  // Set beforehand so that the last check means something: starting at normal has to clear this
  // bit, not merely leave it unset.
  g_dwGameFlags |= 0x4;
  for (int i = 0; i < 70; ++i) Frame(*menu);  // everything has faded in
  EXPECT_EQ(menu->m_pOkButton->GetAlpha(), 1.0f);
  Click(*menu, Centre(menu->m_pScene->GetSprite(CMENU_ULVO_HARD)));
  EXPECT_EQ(menu->m_nDifficulty, 3);
  Click(*menu, Centre(menu->m_pScene->GetSprite(CMENU_ULVO_NORMAL)));
  EXPECT_EQ(menu->m_nDifficulty, 2);
  EXPECT_TRUE(static_cast<CDDCmdBtn*>(menu->m_pScene->GetSprite(CMENU_ULVO_NORMAL))->IsPressed());
  EXPECT_FALSE(static_cast<CDDCmdBtn*>(menu->m_pScene->GetSprite(CMENU_ULVO_HARD))->IsPressed());
  // The release counts over OK even when the press began elsewhere.
  Send(*menu, plat::WM_LBUTTONDOWN, 0, At(CPoint2i(500, 400)));
  Send(*menu, plat::WM_LBUTTONUP, 0, At(Centre(menu->m_pOkButton)));
  EXPECT_TRUE(menu->m_bStartingMovie);
  // There is no nation to choose here; OK fixes it at nation 1, which is then found in both the
  // record and the campaign.
  EXPECT_EQ(menu->m_nChosenNation, 1);
  EXPECT_EQ(menu->m_nPendingAction, CMENU_ACTION_NONE) << "OK is no panel choice";
  // The backdrop fades in; the film (none in this set: as if skipped) leads on.
  ASSERT_TRUE(FramesUntil(*menu, [&] { return NextMode(*menu) != -1; }));
  EXPECT_TRUE(menu->m_bMovieStarted);
  EXPECT_FALSE(menu->m_pOkButton->IsVisible());
  EXPECT_EQ(NextMode(*menu), MODE_MISSION);
  auto* pMission = dynamic_cast<CMissionInfo*>(menu->m_pInterModeData->m_pData);
  ASSERT_NE(pMission, nullptr);
  EXPECT_EQ(pMission->m_nGameKind, 3);
  EXPECT_EQ(pMission->m_nNationId, 1);
  ASSERT_NE(pMission->m_pCampaignData, nullptr);
  // The campaign comes from the start list, and the selection writes the player's nation and the
  // difficulty into it before handing it over.
  EXPECT_EQ(pMission->m_pCampaignData->m_nPlayerNationID, 1);
  EXPECT_EQ(pMission->m_pCampaignData->m_nDifficulty, 2);
  EXPECT_EQ(g_dwGameFlags & 0xCu, 0u);
}

TEST_F(MissionCampaignTest, TheStartBriefingSavesPagesThroughItsTextAndLeadsToTheDebriefing) {
  UseUlvo();
  // Slot 4 must be empty at the start, or an older save could be taken for the automatic one.
  ASSERT_FALSE(fs::exists(plat::ResolvePath(SAVEDSLOT_GetDescriptorPath(4).c_str())));
  // No mission has been played yet, which selects the start text and hides the save button.
  std::unique_ptr<CDDModeMissionUlvo> briefing = Briefing(-1, 1);
  EXPECT_EQ(briefing->GetDescriptionKey(), "LOCALTEXT_Ulvo_MISSION_START_DESCRIPTION");
  const CDDSprite* pArmy = briefing->m_pScene->GetSprite(BRIEFING_ARMY_LAYER);
  ASSERT_NE(pArmy, nullptr);
  EXPECT_EQ(pArmy->GetPosition(), CPoint2i(438, 23));
  EXPECT_FALSE(briefing->m_pScene->GetSprite(BRIEFING_SAVE)->IsVisible());
  // The automatic save went into slot index 4.
  CSavedGameSlotInfo info;
  bool bFound = false;
  ASSERT_TRUE(SAVEDSLOT_ReadSlot(4, &info, &bFound));
  EXPECT_STREQ(info.m_strSlotName.GetString(), "AUTO-SAVE");
  EXPECT_TRUE(fs::exists(plat::ResolvePath(SAVEDSLOT_GetCampaignPath(4).c_str())));

  // The list holds only the pages still to come. The page on show has already been taken out,
  // hence the 1 added for the total.
  const int nPages = briefing->m_listPages.GetCount() + 1;
  ASSERT_GT(nPages, 1) << "the start text fills several pages";
  EXPECT_FALSE(DescriptionShown(*briefing));
  Click(*briefing, CPoint2i(400, 300));
  EXPECT_EQ(briefing->m_listPages.GetCount(), nPages - 1) << "no page turns before the panel is in";
  ASSERT_TRUE(FramesUntil(*briefing, [&] { return DescriptionShown(*briefing); }));
  // Toggle map twice: the border map fades in and out; no page turns.
  const CDDSprite* pBorder = briefing->m_pScene->GetSprite(BRIEFING_BORDER_MAP);
  ASSERT_NE(pBorder, nullptr);
  // A click on this button is not also a click on the text: the page count checked below is the
  // same after both.
  Click(*briefing, Centre(briefing->m_pScene->GetSprite(BRIEFING_TOGGLE_MAP)));
  // Thirty frames, 1020 ms, let a fade run to its end, so the alpha can be compared with exactly 1
  // and 0.
  for (int i = 0; i < 30; ++i) Frame(*briefing);
  EXPECT_EQ(pBorder->GetAlpha(), 1.0f);
  Click(*briefing, Centre(briefing->m_pScene->GetSprite(BRIEFING_TOGGLE_MAP)));
  for (int i = 0; i < 30; ++i) Frame(*briefing);
  EXPECT_EQ(pBorder->GetAlpha(), 0.0f);
  EXPECT_EQ(briefing->m_listPages.GetCount(), nPages - 1);
  // Each click takes one page from the list. With n pages in all, n - 1 clicks empty it and show
  // the last page, still with nothing pending.
  for (int i = 1; i < nPages; ++i) Click(*briefing, CPoint2i(400, 300));
  EXPECT_EQ(briefing->m_listPages.GetCount(), 0);
  EXPECT_EQ(briefing->m_nPendingAction, MISSION_ACTION_NONE);
  // Fetched while the briefing still holds the campaign, to compare it with the one handed on and
  // to delete it at the end.
  CCampaignData* c = briefing->GetCampaign();
  Click(*briefing, CPoint2i(400, 300));  // after the last page
  // The click only sets the action and starts the panel fading out; the next frame carries it out
  // and signals the debriefing.
  EXPECT_EQ(briefing->m_nPendingAction, MISSION_ACTION_STORY);
  EXPECT_FALSE(briefing->m_bDialogFadingIn);
  Frame(*briefing);
  EXPECT_EQ(NextMode(*briefing), MODE_DEBRIEF);
  auto* pDebrief = dynamic_cast<CDebriefInfo*>(briefing->m_pInterModeData->m_pData);
  ASSERT_NE(pDebrief, nullptr);
  EXPECT_EQ(pDebrief->m_pCampaignData, c);
  delete c;
}

TEST_F(MissionCampaignTest, AfterMissionSevenTheLayerMovesAndAStoryMissionLeadsToItsEvent) {
  UseUlvo();
  // Mission 7 has been played and 8 is next. Mission 8 is one with a story event, so this briefing
  // leads to the event screen where the start led to the debriefing.
  std::unique_ptr<CDDModeMissionUlvo> briefing = Briefing(7, 8);
  EXPECT_EQ(briefing->m_pScene->GetSprite(BRIEFING_ARMY_LAYER)->GetPosition(), CPoint2i(577, 97));
  EXPECT_TRUE(briefing->m_pScene->GetSprite(BRIEFING_SAVE)->IsVisible());
  EXPECT_EQ(briefing->m_listPages.GetCount(), 0) << "one page";
  ASSERT_TRUE(FramesUntil(*briefing, [&] { return DescriptionShown(*briefing); }));
  CCampaignData* c = briefing->GetCampaign();
  // With no further page waiting, the first click already ends the briefing.
  Click(*briefing, CPoint2i(400, 300));
  Frame(*briefing);
  EXPECT_EQ(NextMode(*briefing), MODE_EVENT);
  auto* pEvent = dynamic_cast<CEventInfo*>(briefing->m_pInterModeData->m_pData);
  ASSERT_NE(pEvent, nullptr);
  EXPECT_EQ(pEvent->m_pCampaignData, c);
  // The wrapper does not delete the campaign of an event record, so the test does.
  delete c;
}

TEST_F(MissionCampaignTest, ASlotThatCannotBeReadKeepsTheCampaign) {
  UseUlvo();
  // Building the briefing also saves the campaign into slot 4, which the second half of the test
  // reads back.
  std::unique_ptr<CDDModeMissionUlvo> briefing = Briefing(7, 8);
  CCampaignData* c = briefing->GetCampaign();
  NewLog();
  EXPECT_FALSE(briefing->LoadCampaignFromSlot(SAVEDSLOT_CAMPAIGN_FILE_ID + 2));  // an empty slot
  // The same pointer must still be there: the old campaign may only be given up once the new one
  // has been read in full.
  EXPECT_EQ(briefing->GetCampaign(), c);
  EXPECT_NE(NewLog().find("the campaign is kept"), std::string::npos);
  // The auto-saved slot reads back.
  EXPECT_TRUE(briefing->LoadCampaignFromSlot(SAVEDSLOT_CAMPAIGN_FILE_ID + 4));
  ASSERT_NE(briefing->GetCampaign(), nullptr);
  EXPECT_EQ(briefing->GetCampaign()->m_nMissionNumber, 7);
}

}  // namespace

namespace {

// The Irda build: OK buttons on the panels choose a nation; its nation choice has no sliding
// picture, and its OK and Return still lead on.
TEST_F(CampaignRoadTest, IrdaPanelsChooseANationOfCampaignZeroAndItsNationChoiceLeadsOn) {
  SetVariantFlag(EGameVariant::Irda);
  std::string error;
  ASSERT_TRUE(sampledata::WriteMenuPictures(m_dir.Path(), &error)) << error;
  ASSERT_TRUE(sampledata::WriteDialogPictures(m_dir.Path(), &error)) << error;
  for (const char* panel : {"Velmar", "Varek", "Dorrim"}) {
    const std::string rel = std::string("images\\menu\\Menu_ChampaginPopup") + panel + ".BMP";
    ASSERT_TRUE(sampledata::WritePicture(m_dir.Path(), {FILE_AddVariantFolder(rel.c_str()), 320, 650, 1, 1, false},
                                         &error))
        << error;
  }
  ASSERT_TRUE(sampledata::WritePicture(
      m_dir.Path(), {FILE_AddVariantFolder("images\\mission\\mission_BkgndAllies.bmp"), 1024, 768, 1, 1, false},
      &error))
      << error;
  // Asked for after the variant is set, since the path lies in that variant's folder. The folder
  // need not exist yet, so it is made before the list is copied in.
  const std::string list = plat::ResolvePath(CMENU_GetStartMasterListPath().c_str());
  fs::create_directories(fs::path(list).parent_path());
  fs::copy_file(fs::path(m_dir.Path()) / "Brask/data/wrld/wrld_data_CampaignStartMasterList.ste", list,
                fs::copy_options::overwrite_existing);

  std::unique_ptr<CDDModeCMenuIrda> menu = Selection(1);
  ASSERT_TRUE(FramesUntil(*menu, [&] { return PanelsResting(*menu); }));
  // A release over the panel itself chooses nothing here; its OK button does.
  Click(*menu, CPoint2i(menu->GetPanelX(1) + 100, 100));
  EXPECT_EQ(menu->m_nPendingAction, CMENU_ACTION_NONE);
  Click(*menu, Centre(menu->m_pScene->GetSprite(CMENU_FIRST_OK + 1)));
  // The panels stand for nations in this variant: the OK button with index 1 chooses nation 9, and
  // the campaign is number 0 whatever the panel.
  EXPECT_EQ(menu->m_nChosenNation, 9);
  ASSERT_TRUE(FramesUntil(*menu, [&] { return NextMode(*menu) != -1; }));
  EXPECT_EQ(NextMode(*menu), MODE_MISSION);
  auto* pInfo = dynamic_cast<CMissionInfo*>(menu->m_pInterModeData->m_pData);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_nNationId, 9);
  ASSERT_NE(pInfo->m_pCampaignData, nullptr) << "Irda starts campaign 0";
  EXPECT_EQ(pInfo->m_pCampaignData->m_nCampaignID, 0);

  // The nation choice takes the record over; OK leaves once the screen is let go.
  auto* pHanded = new CMissionInfo(*pInfo);
  pInfo->m_pCampaignData = nullptr;
  auto mission = std::make_unique<RoadOwned<CDDModeMissionIrda>>(pHanded);
  ASSERT_EQ(mission->Init(), 0);
  // Null is the expected result: code for the nation choice has to cope without this sprite.
  EXPECT_EQ(mission->m_pScene->GetSprite(MISSION_SLIDING_BACKGROUND), nullptr);
  Click(*mission, Centre(mission->m_pScene->GetSprite(MISSION_OK)));
  // Here OK leaves the action pending and the next frame carries it out, whereas the earlier
  // nation choice signalled the map within the click.
  EXPECT_EQ(mission->m_nPendingAction, MISSION_ACTION_WORLD_MAP);
  Frame(*mission);
  EXPECT_EQ(NextMode(*mission), MODE_WRLD);
  auto* pWorld = dynamic_cast<CWorldInfo*>(mission->m_pInterModeData->m_pData);
  ASSERT_NE(pWorld, nullptr);
  EXPECT_EQ(pWorld->m_nCampaignID, 0);
}

}  // namespace
