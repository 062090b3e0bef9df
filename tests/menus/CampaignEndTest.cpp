// The campaign end of the lettered variants: the report after the film (counters, portraits and
// their pages, the score table and its toggle), the successor choice or the exit question behind
// Return, and each way out: the main menu, the tournament and the campaign map with a successor.
// The Irda screen: the splash by the way the campaign ended, the one-page report on the clan's own
// background after the first click, and the ways out behind Continue.
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ModeFactory.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgSuccessorSel.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "menus/DDModeCmpgnEnd.h"
#include "menus/DDModeCmpgnEndIrda.h"
#include "menus/records/CmpgnEndInfo.h"
#include "menus/records/TournamentInfo.h"
#include "menus/records/WorldInfo.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WinMessages.h"
#include "sampledata/LocalTextFiles.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/ModeIds.h"
#include "shell/NameLookup.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"
#include "support/TestRenderer.h"

namespace {

namespace fs = std::filesystem;

// ClanCampaign repeats this id as its default argument 12, and several Irda tests name nation 12
// directly, so a change here has to be made there as well.
constexpr int32_t kPlayerNation = 12;

// Turns each char into one UTF-16 unit, which is right for ASCII only. The tests pass it digits,
// blanks and slashes.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Gives the text the current text manager holds for a tag. A missing tag yields an empty string
// instead of a failure, so a caller that compares with it must also check that the text is not
// empty.
std::u16string KeyText(const char* pszKey) {
  const CTextBlock* p = DLG_GetTextBlockByTag(pszKey);
  return p ? std::u16string(p->GetText()) : std::u16string();
}
// Id of the person the tests rely on as the living ruler of nation 12 in the sample campaign;
// TheSonOfARulerFallenInBattleSucceedsHim asserts that link before it uses it.
constexpr int32_t kRulerID = 266;

// The screen as a test owns it: a continued campaign it handed over goes with it.
struct TestCampaignEnd : CDDModeCmpgnEndUlvo {
  explicit TestCampaignEnd(CDDInterModeDataObj* p) : CDDModeCmpgnEndUlvo(p) {}
  // The campaign is deleted before the record, because it is reached through the record's data.
  // Without a record there is nothing to free here, and the pointer is cleared so that the base
  // destructor, which runs next, finds no stale address.
  ~TestCampaignEnd() override {
    if (!m_pInterModeData) return;
    // The cast yields null for other data, such as the tournament's, and then only the record
    // itself is freed.
    if (auto* w = dynamic_cast<CWorldInfo*>(m_pInterModeData->m_pData))
      if (w->m_ppContinuedCampaign) delete *w->m_ppContinuedCampaign;
    delete m_pInterModeData; m_pInterModeData = nullptr;
  }
};

// Builds the surroundings the end screen needs: a copied sample set, the text manager, fonts, a
// test renderer and a fixed clock. Globals point into this object between SetUp and TearDown, so a
// screen has to be gone before TearDown; the tests keep theirs in local variables for that. The
// static helpers drive a screen through its message handler and read its scene by sprite or text
// block id.
class CampaignEndTest : public ShellTest {
 protected:
  // The order matters: the sample files are copied before anything reads them, and the definitions
  // map is filled and attached before the text file is read.
  void SetUp() override {
    ShellTest::SetUp();
    setenv("DRAVOLEN_MESSAGE_BOXES", "log", 1);
    CopySampleSet(m_dir.Path(), {"Brask", "images"});
    m_pTexts = std::make_unique<CLocalTextManager>(sampledata::kLocalTextBlocks);
    // The global borrows the manager that m_pTexts owns; TearDown clears it again.
    g_pLocalTextManager = m_pTexts.get();
    GAME_ReadTextDefs(&m_defs);
    m_pTexts->SetTextDefsMap(&m_defs);
    GAME_RegisterFontNames();
    m_pTexts->Read(FILE_GetFileName(10009).c_str(), 0);
    GAME_LoadFonts();
    g_pRenderer = &m_renderer;
    // Holds the platform clock at a set value until TearDown releases it, so that the tests do not
    // depend on real time.
    plat::SetTestClock(1000);
  }
  // Takes back what SetUp put into globals. The text manager's global is cleared here because
  // m_pTexts is destroyed only afterwards, with the fixture object, and the global would otherwise
  // point at a dead manager.
  void TearDown() override {
    plat::ReleaseTestClock();
    g_FontManager.RemoveAllFonts(true);
    g_FontManager.RemoveAllFontFiles();
    g_pLocalTextManager = nullptr;
    ShellTest::TearDown();
  }

  // Campaign 0 of the start list with Brennmark as the player's nation.
  static CCampaignData* Campaign() {
    // The caller gets a raw pointer and passes it on to a screen in a CCmpgnEndInfo. The check is
    // EXPECT_NE because ASSERT_NE cannot be used in a function that returns a value, hence the
    // null test before the nation is set.
    CCampaignData* c = CCampaignDataList::ReadStartCampaign();
    EXPECT_NE(c, nullptr);
    if (c) c->m_nPlayerNationID = kPlayerNation;
    return c;
  }
  // The screen as the tournament opens it, its film over (the sample films do not play here).
  static std::unique_ptr<TestCampaignEnd> Open(CCampaignData* c, bool bVictory = false,
                                               int32_t nOrigin = CMPGNEND_ORIGIN_TOURNAMENT) {
    // The screen receives this record by raw pointer, and the tests never delete it themselves.
    auto* pInfo = new CCmpgnEndInfo;
    pInfo->m_pCampaignData = c;
    pInfo->m_bVictory = bVictory;
    pInfo->m_nOrigin = nOrigin;
    auto screen = std::make_unique<TestCampaignEnd>(pInfo);
    EXPECT_EQ(screen->Init(), 0);
    // The report may already stand after Init. The film's end is reported by hand only when it
    // does not, so that a test starts with the report in place either way.
    if (!screen->m_bReportBuilt) screen->OnVideoFinished();
    return screen;
  }
  // Packs a point as mouse messages carry it, x in the low word and y in the high word: (10, 10)
  // becomes 10 * 65536 + 10 = 655370. A coordinate of -1 turns into 65535.
  static LPARAM At(CPoint2i pt) {
    return plat::MAKELPARAM(static_cast<WORD>(pt.m_nX), static_cast<WORD>(pt.m_nY));
  }
  // Sends move, press and release to the middle of a sprite, as a user's click would arrive. A
  // missing sprite fails the test, but ASSERT_NE leaves only this helper, and the calling test
  // goes on.
  static void Click(CDDMode& m, int32_t id) {
    const CDDSprite* p = m.m_pScene->GetSprite(id);
    ASSERT_NE(p, nullptr) << id;
    const CPoint2i pt(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2);
    m.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(pt));
    m.HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, At(pt));
    // Sets the pressed state directly, so the release counts as a click on the button whatever the
    // press message did. Sprites of other types are left alone.
    if (auto* b = dynamic_cast<CDDCmdBtn*>(m.m_pScene->GetSprite(id))) b->SetPressed(true);
    m.HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, At(pt));
  }
  // False for a sprite that is hidden and also for one that does not exist. A test that needs to
  // tell these apart must look up the sprite itself.
  static bool Shown(const CDDMode& m, int32_t id) {
    const CDDSprite* p = m.m_pScene->GetSprite(id);
    return p && p->IsVisible();
  }
  // Text blocks keep their visibility in a flag instead of IsVisible. As with Shown, a missing
  // block counts as not shown.
  static bool TextShown(const CDDMode& m, int32_t id) {
    const CTextBlock* p = m.m_pScene->GetTextBlock(id);
    return p && !(p->m_dwFlags & RF_HIDDEN);
  }
  // Reads hidden blocks too, which lets a test check the score table before the toggle shows it. A
  // missing block gives an empty string.
  static std::u16string Text(const CDDMode& m, int32_t id) {
    const CTextBlock* p = m.m_pScene->GetTextBlock(id);
    return p ? std::u16string(p->GetText()) : std::u16string();
  }
  // Gives -1 while the screen has not asked to be left. The flag is tested first, so the record is
  // read only once a change has been signalled.
  static int NextMode(const CDDMode& m) {
    return m.m_bModeChangeSignalled ? m.m_pInterModeData->m_nNextMode : -1;
  }
  // Closes the open option dialog with the option chosen (0: declined).
  static void Answer(CDDMode& m, int nOption) {
    auto* d = dynamic_cast<CDDDlgMessageWithOptions*>(m.m_pCurrentDialog);
    ASSERT_NE(d, nullptr);
    // The answer is written into the dialog before CloseDialog, since the screen acts on it when
    // the dialog closes. Options count from 1, so option 1 is the first candidate in
    // m_listCandidates.
    d->m_bConfirmed = nOption != 0;
    d->m_nSelectedOption = nOption;
    m.CloseDialog();
  }
  // Adds living, notable persons with portraits to the player's capital.
  static void AddCapitalPersons(CCampaignData& c, int n) {
    // The new persons get ids from 20000 upward, so 40 of them take 20000 to 20039; these ids must
    // not be in use in the campaign.
    CNation* pNation = c.m_nationList.GetNationByID(kPlayerNation);
    CCastle* pCapital = pNation->GetCapital();
    const CPerson* pModel = c.m_personList.FindById(kRulerID);
    for (int i = 0; i < n; ++i) {
      CPerson* p = c.CreatePerson(20000 + i);
      p->m_nNationID = kPlayerNation;
      // Birth year and portrait come from the ruler, so the new persons are as old as he is and
      // name a picture that he already uses.
      p->m_nBirthYear = pModel->m_nBirthYear;
      p->m_nCombatSkill = 95;  // a notable person: plain generic characters stay off the report
      // The size limit cuts an overlong name and still ends it with a zero.
      std::snprintf(p->m_szPortrait, sizeof p->m_szPortrait, "%s", pModel->m_szPortrait);
      pCapital->TransferPerson(p);
    }
  }

  CTestRenderer m_renderer;
  // Declared after m_renderer and therefore destroyed before it, while the renderer that SetUp put
  // into g_pRenderer still exists.
  ScopedValue<CRenderer*> m_rendererInUse{g_pRenderer};
  // Owns the manager that g_pLocalTextManager points to while a test runs.
  std::unique_ptr<CLocalTextManager> m_pTexts;
  // The text manager is given this map's address, so the map has to stay in place while texts are
  // read.
  CStrToIntMap m_defs;
};

TEST_F(CampaignEndTest, TheReportShowsTheCountersTheRulerAndToggleTheScore) {
  CCampaignData* c = Campaign();
  // A value that is easy to recognise, in the third tally of the nation. It comes back in text
  // block 8, padded with three blanks to five characters.
  c->m_nationList.GetNationByID(kPlayerNation)->m_anBattleTallies[2] = 42;
  auto screen = Open(c);
  EXPECT_EQ(screen->m_nModeId, MODE_CMPGNEND);
  ASSERT_TRUE(screen->m_bReportBuilt);
  for (int32_t id : {CMPGNEND_RETURN, CMPGNEND_TOGGLE_SCORE}) EXPECT_TRUE(Shown(*screen, id)) << id;
  EXPECT_FALSE(Shown(*screen, CMPGNEND_NEXT)) << "one page";
  EXPECT_FALSE(Shown(*screen, CMPGNEND_PREVIOUS));
  EXPECT_EQ(Text(*screen, 8), u"   42") << "the third counter, five digits wide";
  EXPECT_TRUE(Shown(*screen, CMPGNEND_RULER_PORTRAIT));
  EXPECT_TRUE(Shown(*screen, CMPGNEND_FIRST_PORTRAIT)) << "the capital's persons";
  // The score table is built hidden; the toggle swaps it with the portraits.
  ASSERT_NE(screen->m_pScene->GetTextBlock(1054), nullptr);
  // The block was just found to exist, so false means hidden here, not missing.
  EXPECT_FALSE(TextShown(*screen, 1054));
  const CHistoryRecord* pStart = screen->FindReign(*c->m_personList.FindById(kRulerID));
  ASSERT_NE(pStart, nullptr);
  // Counts calendar months from the start of the reign to the campaign's date. Adding 6 before the
  // division rounds half a year up: 29 months give 35 / 12 = 2 years, 30 months give 36 / 12 = 3.
  const int nMonths = (c->m_date.m_nYear - pStart->m_dateStart.m_nYear) * 12 + c->m_date.m_nMonth -
                      pStart->m_dateStart.m_nMonth;
  const std::string years = std::to_string((nMonths + 6) / 12);
  // Read while the table is still hidden, which shows that its texts are filled in when the report
  // is built and not when the toggle is clicked.
  EXPECT_EQ(Text(*screen, 1057), std::u16string(years.begin(), years.end()))
      << "years of reign to the nearest year";
  Click(*screen, CMPGNEND_TOGGLE_SCORE);
  EXPECT_TRUE(screen->m_bScoreShown);
  EXPECT_TRUE(TextShown(*screen, 1054));
  EXPECT_FALSE(Shown(*screen, CMPGNEND_FIRST_PORTRAIT));
  EXPECT_TRUE(Shown(*screen, CMPGNEND_RULER_PORTRAIT)) << "the ruler stays";
  // The second click has to restore the portraits exactly, and the page number must not have moved
  // through either toggle.
  Click(*screen, CMPGNEND_TOGGLE_SCORE);
  EXPECT_FALSE(TextShown(*screen, 1054));
  EXPECT_TRUE(Shown(*screen, CMPGNEND_FIRST_PORTRAIT));
  EXPECT_EQ(screen->m_nCurrentPage, 1);
  // The reign record ends at the campaign's date.
  const CHistoryRecord* pReign = screen->FindReign(*c->m_personList.FindById(kRulerID));
  ASSERT_NE(pReign, nullptr);
  EXPECT_EQ(pReign->m_dateEnd.m_nYear, c->m_date.m_nYear);
}

// Every figure of the score table: the ruler's description by his ratings, his total score, his
// own rows and the reign's military rows, and the reign record closed with the nation's figures.
TEST_F(CampaignEndTest, TheScoreTableShowsEveryFigureOfTheRulerAndHisReign) {
  CCampaignData* c = Campaign();
  CPerson* pRuler = c->m_personList.FindById(kRulerID);
  // The latest record the ruler has for this nation, which is the one the report closes and reads.
  CHistoryRecord* pReign = pRuler->m_listHistoryIDs.FindLatest(kPlayerNation);
  ASSERT_NE(pReign, nullptr);
  // Points into the record itself, so this pointer both sets figures before the screen opens and
  // shows what the screen wrote into them afterwards.
  int32_t* f = pReign->m_anFigures;
  f[HISTORY_ASSASSINATIONS] = 2;
  f[HISTORY_BATTLES_WON] = 5;
  f[HISTORY_BATTLES_LOST] = 3;
  f[HISTORY_NATIONS_ELIMINATED] = 1;
  f[HISTORY_CASTLES_TAKEN_BY_FORCE] = 4;
  f[HISTORY_CASTLES_GAINED] = 6;
  // The ruler's own battles differ from those of the reign, 7 and 11 against 5 and 3, so a row
  // that took the wrong source would show a wrong number.
  pRuler->m_reward.m_nBattlesWon = 7;
  pRuler->m_reward.m_nBattlesLost = 11;
  // Of middling honour (his integrity as it was), and his nation's economy rose by 70.
  const CNation* pNation = c->m_nationList.GetNationByID(kPlayerNation);
  // Today's economy figure less 70 as the start makes the gain exactly 70 when the reign closes
  // with today's figure, whatever the sample data holds.
  f[HISTORY_START_ECONOMY] = static_cast<int32_t>(std::lround(100.0 * pNation->GetEconomyRating())) - 70;
  // With equal start and present integrity the trend comes out at its middle value, 50.
  pRuler->m_nInitialIntegrity = pRuler->m_nIntegrity;
  auto screen = Open(c);
  ASSERT_TRUE(screen->m_bReportBuilt);
  // The reign ends with the nation's figures of today.
  EXPECT_EQ(f[HISTORY_END_POPULATION], pNation->GetPopulation());
  // The same rounding as for the start figure above; a different one could make the gain 69 or 71.
  EXPECT_EQ(f[HISTORY_END_ECONOMY], std::lround(100.0 * pNation->GetEconomyRating()));
  EXPECT_EQ(f[HISTORY_END_PUBLIC_ORDER], std::lround(100.0 * pNation->GetPublicOrderRating()));
  EXPECT_EQ(f[HISTORY_END_GOLD_PER_POPULATION], std::lround(100.0 * pNation->GetGoldPerPopulation()));
  EXPECT_EQ(pRuler->GetNationRecordGain(), 70);
  EXPECT_EQ(pRuler->GetIntegrityTrend(), 50);
  // Only the bravery part depends on the sample person, so it is worked out here. The other two
  // are fixed by the set-up: a trend of 50 lies in the MED band and a gain of 70 in the HI band.
  const std::string key = "LOCALTEXT_STD_CMPGNEND_RULER_DESC_" + std::string(CDDModeCmpgnEnd::RatingBand(pRuler->GetBraveryRating())) +
                          "_BRV_MED_HNR_HI_ACH";
  EXPECT_EQ(screen->GetRulerDescriptionKey(), key);
  EXPECT_EQ(Text(*screen, 1021), KeyText(key.c_str())) << "the description above the score";
  // KeyText and Text both give an empty string for something missing, so the comparison above
  // would also hold if neither text existed.
  EXPECT_FALSE(Text(*screen, 1021).empty());
  // The total score counts the reign: 3 x (6 - 2) + 2 x 4 + 5 x 1 - 3 + 5.
  const int nScore = pRuler->GetCampaignScore();
  EXPECT_EQ(Text(*screen, 1083), Wide(std::to_string(nScore)));
  for (int i : {HISTORY_ASSASSINATIONS, HISTORY_BATTLES_WON, HISTORY_BATTLES_LOST, HISTORY_NATIONS_ELIMINATED,
                HISTORY_CASTLES_TAKEN_BY_FORCE, HISTORY_CASTLES_GAINED})
    f[i] = 0;
  // The reign's share is 12 + 8 + 5 - 3 + 5 = 27, and it vanishes once the six figures are zero.
  // The score is worked out anew at each call, while the report's texts keep what they were built
  // with, so the rows below still expect the old figures.
  EXPECT_EQ(pRuler->GetCampaignScore(), nScore - 27);
  // Each row pairs a title block with its value block. Totals are sums, 7 + 11 = 18 for the ruler
  // and 5 + 3 = 8 for the reign; won and lost are each padded to three characters around the
  // slash.
  const struct {
    int32_t nTitle, nValue;
    const char* pszValue;
  } rows[] = {
      {1027, 1058, "18"},         // the ruler's battles
      {1028, 1059, "  7 /  11"},  // won and lost
      {1031, 1062, "2"},          // assassinations of the reign
      {1049, 1076, "8"},          // the reign's battles
      {1050, 1077, "  5 /   3"},
      {1051, 1078, "1"},  // nations eliminated
      {1052, 1079, "4"},  // cities taken
      {1053, 1080, "6"},  // cities converted
  };
  for (const auto& r : rows) {
    EXPECT_NE(screen->m_pScene->GetTextBlock(r.nTitle), nullptr) << r.nTitle;
    EXPECT_EQ(Text(*screen, r.nValue), Wide(r.pszValue)) << r.nValue;
  }
  EXPECT_EQ(Text(*screen, 1075), Wide(std::to_string(pNation->GetArmyTroopCount())));
  // Every block stands in the range the toggle shows and hides.
  Click(*screen, CMPGNEND_TOGGLE_SCORE);
  // A sample of ids from the description, the total score and the rows; a block outside the
  // toggled range would stay hidden here.
  for (int32_t id : {1021, 1081, 1082, 1083, 1062, 1080}) EXPECT_TRUE(TextShown(*screen, id)) << id;
  // The value stands right of its title, the columns below the total score.
  const CTextBlock* pTotal = screen->m_pScene->GetTextBlock(1082);
  const CTextBlock* pColumn = screen->m_pScene->GetTextBlock(1047);
  ASSERT_NE(pTotal, nullptr);
  ASSERT_NE(pColumn, nullptr);
  EXPECT_EQ(pTotal->m_nX, 458);
  EXPECT_GT(screen->m_pScene->GetTextBlock(1083)->m_nX, pTotal->m_nX);
  // The columns must begin more than 65 pixels below the total score's title.
  EXPECT_GT(pColumn->m_nY, pTotal->m_nY + 65);
}

// A right click on a portrait, or on one of its badges, opens the general information of its
// person; elsewhere it opens nothing.
TEST_F(CampaignEndTest, ARightClickOnAPortraitOpensItsPersonsInformation) {
  CCampaignData* c = Campaign();
  auto screen = Open(c);
  // Sends only press and release, without a move first, so the screen has to find the portrait
  // from the position in the message.
  auto rightClick = [&](CPoint2i pt) {
    screen->HandleMessage(nullptr, plat::WM_RBUTTONDOWN, 0, At(pt));
    screen->HandleMessage(nullptr, plat::WM_RBUTTONUP, 0, At(pt));
  };
  // A missing sprite gives (-1, -1), and a click there would open nothing and look like a correct
  // result. The portrait is therefore asserted to exist before it is clicked.
  auto middle = [&](int32_t id) {
    const CDDSprite* p = screen->m_pScene->GetSprite(id);
    return p ? CPoint2i(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2) : CPoint2i(-1, -1);
  };
  rightClick(middle(CMPGNEND_RETURN));
  EXPECT_EQ(screen->m_pCurrentDialog, nullptr) << "a button is no portrait";
  ASSERT_NE(screen->m_pScene->GetSprite(CMPGNEND_FIRST_PORTRAIT), nullptr);
  // The screen's own map from portrait sprite to person id supplies the expected person; at()
  // throws, and so fails the test, if the portrait was never entered.
  const int32_t nFirst = screen->m_mapPortraitPersons.at(CMPGNEND_FIRST_PORTRAIT);
  rightClick(middle(CMPGNEND_FIRST_PORTRAIT));
  auto* pInfo = dynamic_cast<CDDDlgUlvoGeneralInfo*>(screen->m_pCurrentDialog);
  ASSERT_NE(pInfo, nullptr);
  ASSERT_NE(pInfo->m_pPerson, nullptr);
  EXPECT_EQ(pInfo->m_pPerson->m_nID, nFirst);
  // The dialog is closed before the next right click, so that the dialog found afterwards can only
  // come from the click on the badge.
  screen->CloseDialog();
  EXPECT_EQ(NextMode(*screen), -1) << "closing it leaves the report as it was";
  // The ruler's badge stands over his portrait: a click on it shows the ruler.
  const CDDSprite* pBadge = screen->m_pScene->GetSprite(1011);
  ASSERT_NE(pBadge, nullptr);
  // Two pixels inside the badge's upper left corner, so the click lands on the badge and not
  // merely on the portrait around it.
  rightClick(CPoint2i(pBadge->m_nX + 2, pBadge->m_nY + 2));
  pInfo = dynamic_cast<CDDDlgUlvoGeneralInfo*>(screen->m_pCurrentDialog);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_pPerson, c->m_personList.FindById(kRulerID));
}

TEST(CampaignEndRatingsTest, RatingsFallInThreeBands) {
  // The values sit on both sides of each limit: 32 and 33, then 67 and 68, along with the two ends
  // of the scale.
  const struct {
    int nRating;
    const char* pszBand;
  } cases[] = {{0, "LOW"}, {32, "LOW"}, {33, "MED"}, {67, "MED"}, {68, "HI"}, {100, "HI"}};
  // Compares the characters, since equal bands need not be the same pointer.
  for (const auto& k : cases) EXPECT_STREQ(CDDModeCmpgnEnd::RatingBand(k.nRating), k.pszBand) << k.nRating;
}

// Forty more persons exceed the thirty places of one page yet leave the total within sixty, hence
// exactly two pages.
TEST_F(CampaignEndTest, ThirtyPortraitsFillAPageAndNextAndPreviousTurnThem) {
  CCampaignData* c = Campaign();
  AddCapitalPersons(*c, 40);
  auto screen = Open(c);
  EXPECT_EQ(screen->m_nPageCount, 2);
  EXPECT_TRUE(Shown(*screen, CMPGNEND_NEXT));
  // Sprite ids run on from page to page, thirty to each: 30 * 2 - 21 = 39 is the first of page 2,
  // and the same formula gives 9 for page 1.
  const CDDSprite* pFirstOfPage2 = screen->m_pScene->GetSprite(30 * 2 - 21);
  ASSERT_NE(pFirstOfPage2, nullptr);
  // The sprites of page 2 exist from the start and are merely hidden, which is why this pointer
  // can still be used after the page is turned.
  EXPECT_FALSE(pFirstOfPage2->IsVisible());
  EXPECT_EQ(pFirstOfPage2->GetPosition(), CPoint2i(20, 244)) << "a new page starts at the top";
  Click(*screen, CMPGNEND_NEXT);
  EXPECT_EQ(screen->m_nCurrentPage, 2);
  EXPECT_TRUE(pFirstOfPage2->IsVisible());
  EXPECT_FALSE(Shown(*screen, CMPGNEND_FIRST_PORTRAIT));
  EXPECT_FALSE(Shown(*screen, CMPGNEND_NEXT)) << "the last page";
  EXPECT_TRUE(Shown(*screen, CMPGNEND_PREVIOUS));
  Click(*screen, CMPGNEND_PREVIOUS);
  EXPECT_EQ(screen->m_nCurrentPage, 1);
  EXPECT_TRUE(Shown(*screen, CMPGNEND_FIRST_PORTRAIT));
  EXPECT_FALSE(Shown(*screen, CMPGNEND_PREVIOUS));
  EXPECT_TRUE(Shown(*screen, CMPGNEND_NEXT));
}

// Follows a whole succession: Return opens the choice, the answer picks the first candidate, and
// the campaign passes to the map with the new ruler already in office.
TEST_F(CampaignEndTest, ASuccessorContinuesTheCampaignOnTheMap) {
  CCampaignData* c = Campaign();
  CPerson* pOld = c->m_personList.FindById(kRulerID);
  // Popularity is raised before it is measured, so that there is room for the fall checked at the
  // end.
  pOld->AdjustPopularity(50, 0);
  const int nOldPopularity = pOld->GetPopularity(false);
  auto screen = Open(c);
  Click(*screen, CMPGNEND_RETURN);
  auto* pChoice = dynamic_cast<CDDDlgSuccessorSel*>(screen->m_pCurrentDialog);
  ASSERT_NE(pChoice, nullptr) << "the nation's office holders stand in for a missing family";
  ASSERT_GE(screen->m_listCandidates.GetCount(), 1);
  EXPECT_LE(screen->m_listCandidates.GetCount(), CMPGNEND_MAX_CANDIDATES);
  EXPECT_EQ(screen->m_listCandidates.FindById(kRulerID), nullptr);
  // The first of the list, because the answer below chooses option 1.
  CPerson* pHeir = screen->m_listCandidates.m_lstPersons.front();
  Answer(*screen, 1);
  ASSERT_EQ(NextMode(*screen), MODE_WRLD);
  auto* w = dynamic_cast<CWorldInfo*>(screen->m_pInterModeData->m_pData);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_eEntryKind, WORLD_ENTRY_CONTINUED);
  ASSERT_NE(w->m_ppContinuedCampaign, nullptr);
  // The very same campaign object is handed on, not a copy.
  EXPECT_EQ(*w->m_ppContinuedCampaign, c);
  // The screen has to let go of the campaign when the record takes it, or both would free it. From
  // here on the destructor of TestCampaignEnd deletes it through the record.
  EXPECT_EQ(screen->m_pCampaignData, nullptr) << "the record's now";
  const CNation* pNation = c->m_nationList.GetNationByID(kPlayerNation);
  EXPECT_EQ(pNation->GetRuler(false), pHeir);
  EXPECT_EQ(pHeir->m_dwJobFlag, PERSON_JOB_RULER);
  EXPECT_EQ(pHeir->GetBaseCastle(), pNation->GetCapital()) << "in the capital at once";
  EXPECT_EQ(pHeir->m_nBusyTurns, 0);
  EXPECT_LT(pOld->GetPopularity(false), nOldPopularity);
}

// The fallen ruler's family has to be found although he no longer holds his post. The lone
// candidate shows that the son was taken as an heir and that the office holders were not asked.
TEST_F(CampaignEndTest, TheSonOfARulerFallenInBattleSucceedsHim) {
  CCampaignData* c = Campaign();
  CNation* pNation = c->m_nationList.GetNationByID(kPlayerNation);
  CPerson* pRuler = c->m_personList.FindById(kRulerID);
  ASSERT_EQ(pNation->GetRuler(false), pRuler);
  // An unpopular son with no post: the office holders, who stand in for a missing family,
  // would never name him.
  CPerson* pSon = c->CreatePerson(30200);
  pSon->m_nNationID = kPlayerNation;
  pSon->m_bMale = 1;
  // Thirty years old at the campaign's date, so his age does not keep him out of the choice.
  pSon->m_nBirthYear = c->m_date.m_nYear - 30;
  pSon->m_nFatherID = kRulerID;
  pNation->GetCapital()->TransferPerson(pSon);
  pRuler->m_bAlive = false;
  pRuler->m_nRemovalCause = 9;
  // Once he is dead, GetRuler no longer returns him, and this id is what still ties the campaign
  // to its last ruler.
  c->m_nFallenPlayerRulerID = kRulerID;
  ASSERT_EQ(pNation->GetRuler(false), nullptr) << "the fallen ruler has left his post";
  auto screen = Open(c);
  Click(*screen, CMPGNEND_RETURN);
  ASSERT_NE(dynamic_cast<CDDDlgSuccessorSel*>(screen->m_pCurrentDialog), nullptr);
  ASSERT_EQ(screen->m_listCandidates.GetCount(), 1);
  EXPECT_EQ(screen->m_listCandidates.m_lstPersons.front(), pSon);
  EXPECT_TRUE(screen->m_bHasHeirs);
  Answer(*screen, 1);
  ASSERT_EQ(NextMode(*screen), MODE_WRLD);
  EXPECT_EQ(pNation->GetRuler(false), pSon);
}

// Covers the ways back to the menu. A victory asks nothing, a takeover shows a plain question
// instead of the successor choice, and an option number with no candidate behind it counts like a
// refusal.
TEST_F(CampaignEndTest, EveryOtherAnswerLeadsToTheMainMenu) {
  struct Case {
    const char* what;
    bool bVictory;
    int nRulerCause;  // the end ruler's removal cause
    int nOption;      // -1: no dialog is expected
    bool bSuccessorDialog;
  };
  const Case cases[] = {
      {"a victory", true, 0, -1, false},
      {"declined", false, 0, 0, true},
      {"an option without a candidate", false, 0, 9, true},
      {"a nation taken over", false, CMPGNEND_CAUSE_NATION_TAKEN_OVER, 1, false},
  };
  for (const Case& k : cases) {
    // Each case needs a fresh campaign, since the former one went with its screen at the end of
    // the round.
    CCampaignData* c = Campaign();
    c->m_personList.FindById(kRulerID)->m_nRemovalCause = k.nRulerCause;
    // Origin 0 in place of the tournament's, so that no case could lead back there.
    auto screen = Open(c, k.bVictory, 0);
    Click(*screen, CMPGNEND_RETURN);
    if (k.nOption >= 0) {
      ASSERT_NE(screen->m_pCurrentDialog, nullptr) << k.what;
      EXPECT_EQ(dynamic_cast<CDDDlgSuccessorSel*>(screen->m_pCurrentDialog) != nullptr, k.bSuccessorDialog) << k.what;
      if (!k.bSuccessorDialog) {
        // The exit question carries dialog id 0, which tells it from other dialogs with options.
        EXPECT_EQ(screen->m_pCurrentDialog->m_nID, 0) << k.what;
      }
      Answer(*screen, k.nOption);
    }
    EXPECT_EQ(NextMode(*screen), MODE_MENU) << k.what;
    // Read while the screen still lives, because the screen keeps the campaign when it leaves for
    // the menu.
    EXPECT_EQ(c->m_nationList.GetNationByID(kPlayerNation)->GetRuler(false), c->m_personList.FindById(kRulerID))
        << k.what << ": nobody took over";
  }
}

// Unlike in the battle test, m_nFallenPlayerRulerID stays unset, so the report has neither a
// living nor a fallen ruler to show. The nation's own rows must still be built.
TEST_F(CampaignEndTest, WithoutARulerTheReportLeavesHisPartsOut) {
  CCampaignData* c = Campaign();
  c->m_personList.FindById(kRulerID)->m_bAlive = false;
  auto screen = Open(c);
  EXPECT_TRUE(screen->m_bReportBuilt);
  EXPECT_EQ(screen->m_pScene->GetTextBlock(1054), nullptr) << "no name row";
  EXPECT_NE(screen->m_pScene->GetTextBlock(1075), nullptr) << "the nation's soldiers stay";
}

TEST_F(CampaignEndTest, InUlvoReturnGoesBackToTheTournamentOrTheMenu) {
  // The Ulvo build's buttons: the Brask picture stands in.
  const fs::path ulvoButtons = fs::path(m_dir.Path()) / "Ulvo/images/cmn";
  fs::create_directories(ulvoButtons);
  fs::copy_file(fs::path(m_dir.Path()) / "Brask/images/cmn/cmn_btn_Return.bmp", ulvoButtons / "cmn_btn_Return.bmp",
                fs::copy_options::overwrite_existing);
  for (int32_t nOrigin : {CMPGNEND_ORIGIN_TOURNAMENT, 0}) {
    // Read before the variant changes, because the start list in the sample set belongs to Brask.
    // The variant is put back at the end of the round for the same reason.
    CCampaignData* c = Campaign();
    SetVariant(EGameVariant::Ulvo);
    auto screen = Open(c, false, nOrigin);
    Click(*screen, CMPGNEND_RETURN);
    // Ulvo leaves at the first click on Return, even after a defeat with a living ruler, a case in
    // which Brask would open the successor choice.
    EXPECT_EQ(screen->m_pCurrentDialog, nullptr) << "no successor is asked for";
    if (nOrigin == CMPGNEND_ORIGIN_TOURNAMENT) {
      ASSERT_EQ(NextMode(*screen), MODE_TOURNAMENT);
      auto* t = dynamic_cast<CTournamentInfo*>(screen->m_pInterModeData->m_pData);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->m_nOrigin, CMPGNEND_ORIGIN_TOURNAMENT);
      EXPECT_EQ(t->m_bNewTournament, 1);
    } else {
      EXPECT_EQ(NextMode(*screen), MODE_MENU);
    }
    SetVariant(EGameVariant::Brask);
  }
}

// One screen class serves these three variants, so the cast must succeed for each. The campaign is
// read before the variant is set, as the start list is the Brask one.
TEST_F(CampaignEndTest, TheModeFactoryMakesTheScreenOfTheLetteredVariants) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo, EGameVariant::Pemra}) {
    auto* pInfo = new CCmpgnEndInfo;
    pInfo->m_pCampaignData = Campaign();
    SetVariant(v);
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(pInfo);
    (void)GAME_InitMode(MODE_CMPGNEND, pRecord);
    // GAME_InitMode leaves the new screen in g_pCurrentMode, so it is checked there.
    auto* pMode = dynamic_cast<CDDModeCmpgnEndUlvo*>(g_pCurrentMode);
    ASSERT_NE(pMode, nullptr);
    EXPECT_NE(pMode->m_pCampaignData, nullptr);
    delete pMode->m_pInterModeData; pMode->m_pInterModeData = nullptr;  // the shell's to free when the mode changes
    pMode->m_pInterModeData = nullptr;
    delete pMode;  // with the campaign
    // The global must not keep the address of the deleted screen into the next round or into
    // TearDown.
    g_pCurrentMode = nullptr;
    SetVariant(EGameVariant::Brask);
  }
}

// The screen as a test owns it: a continued campaign it handed over goes with it.
struct TestIrdaEnd : CDDModeCmpgnEndIrda {
  explicit TestIrdaEnd(CDDInterModeDataObj* p) : CDDModeCmpgnEndIrda(p) {}
  // The same clean-up as in TestCampaignEnd, repeated because this screen has another base class.
  ~TestIrdaEnd() override {
    if (!m_pInterModeData) return;
    if (auto* w = dynamic_cast<CWorldInfo*>(m_pInterModeData->m_pData))
      if (w->m_ppContinuedCampaign) delete *w->m_ppContinuedCampaign;
    delete m_pInterModeData; m_pInterModeData = nullptr;
  }
};

// The Irda screen: the shared set-up, the campaign of a chosen clan, the Continue button.
class CampaignEndIrdaTest : public CampaignEndTest {
 protected:
  // Campaign 0 of the start list (the sample set's is the Brask one) with the clan as the
  // player's nation.
  static CCampaignData* ClanCampaign(int32_t nNation = 12) {
    // An Irda screen opened in an earlier round leaves the variant at Irda, so it is set back
    // before the start list is read. Opening the next screen switches to Irda again.
    SetVariant(EGameVariant::Brask);
    CCampaignData* c = CCampaignDataList::ReadStartCampaign();
    EXPECT_NE(c, nullptr);
    if (c) c->m_nPlayerNationID = nNation;
    return c;
  }
  // Null when the nation is missing or has no living ruler. The tests use the second case to show
  // that a ruler has fallen or that nobody took over.
  static CPerson* Ruler(CCampaignData& c) {
    const CNation* p = c.m_nationList.GetNationByID(c.m_nPlayerNationID);
    return p ? p->GetRuler(false) : nullptr;
  }
  // A nation of the campaign with a ruler that is neither of the two clans with backgrounds.
  static int32_t OtherClan() {
    // Searches a campaign of its own, which is freed on return, and hands back just the id. With
    // no such nation the result is -1.
    std::unique_ptr<CCampaignData> c(ClanCampaign());
    for (const CNation* p : c->m_nationList.m_lstNations)
      if (p && p->m_nID != 12 && p->m_nID != 9 && p->GetRuler(false) && p->GetCapital()) return p->m_nID;
    return -1;
  }
  // The ruler died of the cause and is kept for the report.
  static void RulerFell(CCampaignData& c, int32_t nCause) {
    // The ruler is fetched before he is marked dead, since Ruler finds only a living one. The
    // nation must have a ruler at this point; there is no null check.
    CPerson* p = Ruler(c);
    p->m_bAlive = false;
    p->m_nRemovalCause = nCause;
    c.m_nFallenPlayerRulerID = p->m_nID;
  }
  // The screen of the Irda game as the campaign's end opens it, on its splash.
  std::unique_ptr<TestIrdaEnd> Open(CCampaignData* c, bool bVictory = false) {
    SetVariant(EGameVariant::Irda);
    auto* pInfo = new CCmpgnEndInfo;
    pInfo->m_pCampaignData = c;
    pInfo->m_bVictory = bVictory;
    auto screen = std::make_unique<TestIrdaEnd>(pInfo);
    EXPECT_EQ(screen->Init(), 0);
    return screen;
  }
  // Clicks a bare point, for the splash has no button to aim at. Unlike Click, it sets no pressed
  // state by hand, so the screen must handle the press itself.
  static void ClickAt(CDDMode& m, CPoint2i pt) {
    m.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(pt));
    m.HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, At(pt));
    m.HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, At(pt));
  }
  // The first click opens the report; Continue is then pressed and released.
  static void Continue(CDDMode& m) {
    // Continue exists only once the report is built, so its absence means the splash is still up
    // and needs the opening click. With the report open, that click is left out.
    if (!m.m_pScene->GetSprite(CMPGNEND_IRDA_CONTINUE)) ClickAt(m, CPoint2i(10, 10));
    const CDDSprite* p = m.m_pScene->GetSprite(CMPGNEND_IRDA_CONTINUE);
    ASSERT_NE(p, nullptr);
    ClickAt(m, CPoint2i(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2));
  }
  // A checksum of each row of a background, to tell pictures apart.
  static std::vector<uint32_t> Look(const CDDBkgnd* b) {
    std::vector<uint32_t> out;
    // A missing picture gives an empty list. Two missing pictures would compare as equal, so the
    // tests first assert that the expected look is not empty.
    if (!b || !b->m_pImageSet || !b->m_pImageSet->m_pImage) return out;
    const CMyImage& img = *b->m_pImageSet->m_pImage;
    for (int y = 0; y < b->GetHeight(); ++y) {
      uint32_t sum = 0;
      // Multiplying by 31 makes the order of the pixels count: values 1, 2 give 33 while 2, 1 give
      // 63. Overflow simply wraps, as the sum is unsigned.
      for (int x = 0; x < b->GetWidth(); ++x) sum = sum * 31 + img.GetPixelColor(x, y);
      out.push_back(sum);
    }
    return out;
  }
  // Null if the scene is not a static one; Look accepts that and returns an empty list.
  static const CDDBkgnd* Background(const CDDMode& m) {
    const auto* p = dynamic_cast<const CDDStaticScene*>(m.m_pScene);
    return p ? p->GetBackground() : nullptr;
  }
  // The scene lives only for this call, which is enough because Look returns plain numbers and no
  // pointer into the picture.
  static std::vector<uint32_t> LookOf(const char* pszPath) {
    CDDStaticScene scene;
    return Look(scene.NewBackground(pszPath));
  }
  // A person of the ruler's clan, in its capital.
  static CPerson* Relative(CCampaignData& c, int32_t nID, bool bMale, int nAge, int nPopularity) {
    // Father and spouse are left to the caller, so without more the person is merely one of the
    // clan. The popularity given is a change to the value a new person starts with.
    CPerson* p = c.CreatePerson(nID);
    p->m_nNationID = c.m_nPlayerNationID;
    p->m_bMale = bMale ? 1 : 0;
    p->m_nBirthYear = c.m_date.m_nYear - nAge;
    p->AdjustPopularity(nPopularity, 0);
    c.m_nationList.GetNationByID(c.m_nPlayerNationID)->GetCapital()->TransferPerson(p);
    return p;
  }
};

TEST_F(CampaignEndIrdaTest, TheSplashNamesHowTheCampaignEnded) {
  struct Case {
    const char* what;
    bool bVictory;
    int32_t nCause;  // -1: the ruler stepped down and is not kept
    const char* pszSplash;
  };
  // The first case sets a victory against a fallen ruler to show that the victory decides. Causes
  // 9 and 10 share a splash, and causes without a picture of their own fall back to the collapsed
  // empire.
  const Case cases[] = {
      {"a victory, though the ruler fell", true, 9, "cmpgnend_splash_bkgnd_victory.bmp"},
      {"a ruler who stepped down", false, -1, "cmpgnend_splash_bkgnd_empirecollapsed.bmp"},
      {"a natural death", false, 7, "cmpgnend_splash_bkgnd_deadbynatural.bmp"},
      {"death in battle", false, 9, "cmpgnend_splash_bkgnd_deadbybattle.bmp"},
      {"death of wounds", false, 10, "cmpgnend_splash_bkgnd_deadbybattle.bmp"},
      {"cause 8", false, 8, "cmpgnend_splash_bkgnd_empirecollapsed.bmp"},
      {"a clan taken over", false, 11, "cmpgnend_splash_bkgnd_empirecollapsed.bmp"},
  };
  // The four splashes look different, so the screen's shows which one it loaded.
  const char* const kSplashes[] = {"victory", "empirecollapsed", "deadbynatural", "deadbybattle"};
  // Compares each of the six pairs once. If two pictures were alike, the checks below could not
  // tell which of them was loaded.
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = i + 1; j < 4; ++j)
      ASSERT_NE(LookOf((std::string("images\\cmpgnend\\cmpgnend_splash_bkgnd_") + kSplashes[i] + ".bmp").c_str()),
                LookOf((std::string("images\\cmpgnend\\cmpgnend_splash_bkgnd_") + kSplashes[j] + ".bmp").c_str()));
  for (const Case& k : cases) {
    CCampaignData* c = ClanCampaign();
    if (k.nCause >= 0) RulerFell(*c, k.nCause);
    auto screen = Open(c, k.bVictory);
    const std::string path = std::string("images\\cmpgnend\\") + k.pszSplash;
    const std::vector<uint32_t> expected = LookOf(path.c_str());
    // Guards the comparison that follows: an empty look would match a screen that had no
    // background at all.
    ASSERT_FALSE(expected.empty()) << path << " is in the sample data";
    EXPECT_EQ(Look(Background(*screen)), expected) << k.what;
    EXPECT_FALSE(screen->m_bReportBuilt) << k.what << ": the report waits for a click";
    EXPECT_EQ(screen->m_pScene->GetSprite(CMPGNEND_IRDA_CONTINUE), nullptr) << k.what;
  }
}

// Clans 12 and 9 have a background each, and another clan gets the general one. For each of the
// three, the test walks from the splash through the first click to the finished report.
TEST_F(CampaignEndIrdaTest, TheFirstClickShowsTheReportOnTheClansBackground) {
  const std::vector<uint32_t> clans[] = {LookOf("images\\cmpgnend\\cmpgnend_report_bkgnd_clan12.bmp"),
                                         LookOf("images\\cmpgnend\\cmpgnend_report_bkgnd_clan09.bmp"),
                                         LookOf("images\\cmpgnend\\cmpgnend_report_bkgnd_clan.bmp")};
  for (const auto& look : clans) ASSERT_FALSE(look.empty()) << "the clan backgrounds are in the sample data";
  ASSERT_NE(clans[0], clans[1]);
  ASSERT_NE(clans[1], clans[2]);
  ASSERT_NE(clans[0], clans[2]);
  struct Case {
    int32_t nNation;
    // Refers to an element of the clans array and copies nothing, so the array has to outlive the
    // cases.
    const std::vector<uint32_t>& background;
  };
  const Case cases[] = {{12, clans[0]}, {9, clans[1]}, {OtherClan(), clans[2]}};
  for (const Case& k : cases) {
    CCampaignData* c = ClanCampaign(k.nNation);
    CPerson* pRuler = Ruler(*c);
    ASSERT_NE(pRuler, nullptr) << k.nNation;
    // 7 won and 2 lost show up again as the total, 9, and as the padded pair "  7 /   2".
    pRuler->m_reward.m_nBattlesWon = 7;
    pRuler->m_reward.m_nBattlesLost = 2;
    auto screen = Open(c);
    ClickAt(*screen, CPoint2i(10, 10));
    ASSERT_TRUE(screen->m_bReportBuilt) << k.nNation << ": the first click builds the report";
    EXPECT_EQ(Look(Background(*screen)), k.background) << k.nNation;
    // The ruler's tables: his name, his battles; the army's column; his portrait; Continue.
    // The sample persons have no names in the Irda texts: "Unknown" reads "--".
    EXPECT_EQ(Text(*screen, 1107), u"--") << k.nNation;
    EXPECT_EQ(Text(*screen, 1111), u"9") << k.nNation;
    EXPECT_EQ(Text(*screen, 1112), u"  7 /   2") << k.nNation;
    EXPECT_NE(screen->m_pScene->GetTextBlock(1128), nullptr) << k.nNation << ": the clan's soldiers";
    EXPECT_NE(screen->m_pScene->GetTextBlock(2135), nullptr) << k.nNation << ": the heading";
    // The description in the Irda keys, the assassinations and the reign's military rows, and no
    // total score.
    EXPECT_EQ(screen->GetRulerDescriptionKey("LOCALTEXT_Irda_CMPGNEND_RULER_DESC_").rfind("LOCALTEXT_Irda_", 0), 0u);
    EXPECT_FALSE(Text(*screen, 1074).empty()) << k.nNation;
    // From 1102 on, the ids come in pairs 27 apart, such as 1102 and 1129, just as 1049 and 1076
    // do in the Brask table.
    for (int32_t id : {1084, 1115, 1102, 1129, 1103, 1130, 1104, 1131, 1105, 1132, 1106, 1133})
      EXPECT_NE(screen->m_pScene->GetTextBlock(id), nullptr) << k.nNation << ": " << id;
    EXPECT_EQ(Text(*screen, 1130), u"  0 /   0") << k.nNation << ": a reign without battles";
    EXPECT_EQ(screen->m_pScene->GetTextBlock(1083), nullptr) << k.nNation;
    const CDDSprite* pPortrait = screen->m_pScene->GetSprite(CMPGNEND_IRDA_RULER_PORTRAIT);
    ASSERT_NE(pPortrait, nullptr) << k.nNation;
    EXPECT_EQ(pPortrait->GetPosition(), CPoint2i(488, 51));
    const CDDSprite* pContinue = screen->m_pScene->GetSprite(CMPGNEND_IRDA_CONTINUE);
    ASSERT_NE(pContinue, nullptr) << k.nNation;
    EXPECT_EQ(pContinue->GetPosition(), CPoint2i(900, 700));
    // The film's end finds the report built and builds no second one.
    CTextBlock* pName = screen->m_pScene->GetTextBlock(1107);
    // A second build would put a new name block in place of the old one, so finding the same
    // pointer afterwards shows that the call did nothing.
    screen->OnVideoFinished();
    EXPECT_EQ(screen->m_pScene->GetTextBlock(1107), pName) << k.nNation;
    EXPECT_EQ(NextMode(*screen), -1) << k.nNation << ": the screen stays until Continue";
  }
}

TEST_F(CampaignEndIrdaTest, TheSuccessorsAreTheRulersMenAndOneContinuesOnTheMap) {
  CCampaignData* c = ClanCampaign();
  CPerson* pRuler = Ruler(*c);
  pRuler->m_bMale = 1;
  // Six sons, a wife, a daughter and a young son.
  std::vector<CPerson*> sons;
  // Son i is 20 + i years old and gains 10 * i popularity, so the eldest is the most popular and
  // sons[0], with no gain, ranks last.
  for (int i = 0; i < 6; ++i) {
    CPerson* p = Relative(*c, 30000 + i, true, 20 + i, 10 * i);
    p->m_nFatherID = pRuler->m_nID;
    sons.push_back(p);
  }
  CPerson* pWife = Relative(*c, 30010, false, 40, 90);
  // The marriage is entered on both persons, so it can be found from either side.
  pWife->SetSpouseID(pRuler->m_nID);
  pRuler->SetSpouseID(pWife->m_nID);
  CPerson* pDaughter = Relative(*c, 30011, false, 20, 90);
  pDaughter->m_nFatherID = pRuler->m_nID;
  // At ten years he is too young for the choice; his high popularity shows that age alone shuts
  // him out.
  CPerson* pBoy = Relative(*c, 30012, true, 10, 90);
  pBoy->m_nFatherID = pRuler->m_nID;
  // Puts the ruler far above his sons in popularity, so the one cut from the list must be a son.
  pRuler->AdjustPopularity(95, 0);
  auto screen = Open(c);
  Continue(*screen);
  ASSERT_NE(dynamic_cast<CDDDlgSuccessorSel*>(screen->m_pCurrentDialog), nullptr);
  // Seven men of age: the least popular son goes, the ruler himself stays.
  EXPECT_EQ(screen->m_listCandidates.GetCount(), CMPGNEND_IRDA_MAX_CANDIDATES);
  EXPECT_NE(screen->m_listCandidates.FindById(pRuler->m_nID), nullptr);
  EXPECT_EQ(screen->m_listCandidates.FindById(sons[0]->m_nID), nullptr) << "the least popular";
  for (const CPerson* p : {pWife, pDaughter, pBoy})
    EXPECT_EQ(screen->m_listCandidates.FindById(p->m_nID), nullptr) << p->m_nID;
  // The names wait hidden for the choice.
  const CTextBlock* pFirstName = screen->m_pScene->GetTextBlock(CMPGNEND_IRDA_FIRST_NAME_TEXT);
  ASSERT_NE(pFirstName, nullptr);
  EXPECT_TRUE(pFirstName->m_dwFlags & RF_HIDDEN);
  EXPECT_EQ(std::u16string(pFirstName->GetText()),
            std::u16string(screen->m_listCandidates.m_lstPersons.front()->GetShortDisplayName()));
  // A son from the middle of the ranking, so that the test proves the option picks a person by
  // position and does not just take the first.
  CPerson* pHeir = sons[3];
  // Options count from 1, so the third in the list is option 3. If the heir were not listed, the
  // number would end up one past the last candidate, and the check for the map would fail.
  int nOption = 1;
  for (CPerson* p : screen->m_listCandidates.m_lstPersons) {
    if (p == pHeir) break;
    ++nOption;
  }
  Answer(*screen, nOption);
  ASSERT_EQ(NextMode(*screen), MODE_WRLD);
  auto* w = dynamic_cast<CWorldInfo*>(screen->m_pInterModeData->m_pData);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->m_ppContinuedCampaign, nullptr);
  EXPECT_EQ(*w->m_ppContinuedCampaign, c);
  EXPECT_EQ(c->m_nationList.GetNationByID(12)->GetRuler(false), pHeir);
  EXPECT_EQ(pHeir->m_dwJobFlag, PERSON_JOB_RULER);
}

TEST_F(CampaignEndIrdaTest, TheSonOfARulerFallenInBattleSucceedsHim) {
  CCampaignData* c = ClanCampaign();
  CPerson* pRuler = Ruler(*c);
  CPerson* pSon = Relative(*c, 30200, true, 30, 10);
  pSon->m_nFatherID = pRuler->m_nID;
  // The succession removes the dead ruler from the campaign, after which pRuler may no longer be
  // used; his id is kept for the last check.
  const int32_t nFallenID = pRuler->m_nID;
  RulerFell(*c, 9);
  ASSERT_EQ(Ruler(*c), nullptr) << "the fallen ruler has left his post";
  auto screen = Open(c);
  Continue(*screen);
  ASSERT_NE(dynamic_cast<CDDDlgSuccessorSel*>(screen->m_pCurrentDialog), nullptr);
  // A living ruler stands among his own candidates in this variant, so a count of one shows that
  // the dead one was left out and the son kept.
  ASSERT_EQ(screen->m_listCandidates.GetCount(), 1) << "the dead ruler is no candidate";
  Answer(*screen, 1);
  ASSERT_EQ(NextMode(*screen), MODE_WRLD);
  EXPECT_EQ(Ruler(*c), pSon);
  EXPECT_EQ(c->m_personList.FindById(nFallenID), nullptr) << "the kept dead ruler is gone";
}

TEST_F(CampaignEndIrdaTest, EveryOtherWayLeadsToTheMainMenu) {
  struct Case {
    const char* what;
    bool bVictory;
    int32_t nCause;   // the fallen ruler's cause; -1: the ruler lives
    bool bSon;        // the ruler has a grown son
    int nOption;      // -1: no dialog is expected
    const char* pszExitKey;  // the exit question's text, or null for the successor choice
  };
  // The key decides which dialog is expected: null stands for the successor choice, a tag for the
  // exit question with that text. The takeover case has a grown son, yet he is not offered.
  const Case cases[] = {
      {"a victory", true, -1, true, -1, nullptr},
      {"the choice declined", false, -1, true, 0, nullptr},
      {"an option without a candidate", false, -1, true, 9, nullptr},
      {"a clan taken over", false, 11, true, 1, "LOCALTEXT_Irda_CMPGNEND_DLGCONFIRMEXIT_NATION_TAKEN_OVER"},
      {"a fallen ruler without sons", false, 9, false, 1, "LOCALTEXT_Irda_CMPGNEND_DLGCONFIRMEXIT_MAIN_NOCHILDREN"},
  };
  for (const Case& k : cases) {
    CCampaignData* c = ClanCampaign();
    CPerson* pRuler = Ruler(*c);
    // Uses the pointer fetched above, because after RulerFell the ruler can no longer be found
    // through his nation.
    if (k.bSon) Relative(*c, 30100, true, 25, 10)->m_nFatherID = pRuler->m_nID;
    if (k.nCause >= 0) RulerFell(*c, k.nCause);
    // Null in the cases where he fell. The comparison at the end therefore covers both outcomes: a
    // living ruler keeps his post, and a fallen one's post stays empty.
    const CPerson* pRulerBefore = Ruler(*c);
    auto screen = Open(c, k.bVictory);
    Continue(*screen);
    if (k.nOption >= 0) {
      ASSERT_NE(screen->m_pCurrentDialog, nullptr) << k.what;
      EXPECT_EQ(dynamic_cast<CDDDlgSuccessorSel*>(screen->m_pCurrentDialog) != nullptr, k.pszExitKey == nullptr)
          << k.what;
      if (k.pszExitKey) {
        EXPECT_EQ(screen->m_pCurrentDialog->m_nID, 0) << k.what;
        const CTextBlock* pMessage = screen->m_pCurrentDialog->GetTextBlock(0);
        ASSERT_NE(pMessage, nullptr) << k.what;
        EXPECT_EQ(std::u16string(pMessage->GetText()),
                  std::u16string(g_pLocalTextManager->GetTextBlockByTag(k.pszExitKey)->GetText()))
            << k.what;
        EXPECT_EQ(pMessage->m_nX, 263) << k.what;
      }
      // In the exit question option 1 agrees to leave, whereas in the successor choice the menu is
      // reached by declining or by a number without a candidate.
      Answer(*screen, k.nOption);
    }
    EXPECT_EQ(NextMode(*screen), MODE_MENU) << k.what;
    EXPECT_EQ(Ruler(*c), pRulerBefore) << k.what << ": nobody took over";
  }
}

TEST_F(CampaignEndIrdaTest, TheModeFactoryMakesTheIrdaScreen) {
  auto* pInfo = new CCmpgnEndInfo;
  // ClanCampaign switches the variant to Brask, so Irda has to be set after it and before the
  // factory runs.
  pInfo->m_pCampaignData = ClanCampaign();
  SetVariant(EGameVariant::Irda);
  auto* pRecord = new CDDInterModeData;
  pRecord->SetData(pInfo);
  (void)GAME_InitMode(MODE_CMPGNEND, pRecord);
  auto* pMode = dynamic_cast<CDDModeCmpgnEndIrda*>(g_pCurrentMode);
  ASSERT_NE(pMode, nullptr) << "not the invalid-mode message";
  EXPECT_NE(pMode->m_pCampaignData, nullptr);
  // This screen comes from the factory and not from TestIrdaEnd, so the record must be freed by
  // hand. It is cleared before the screen is deleted, and the campaign goes with the screen.
  delete pMode->m_pInterModeData;
  pMode->m_pInterModeData = nullptr;
  delete pMode;
  g_pCurrentMode = nullptr;
}

}  // namespace
