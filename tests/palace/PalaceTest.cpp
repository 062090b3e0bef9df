// The palace over the campaign map of the first sample slot, headless: opened from the map's P
// key or built on the map's interface, keys and clicks sent as window messages, frames stepped,
// and the palace's members, sprites and the campaign read back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/CampaignDlgTypes.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DlgHelp.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "campaign/SavedGameSlotInfo.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/IntSet.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "palace/DDDlgPalaceText.h"
#include "platform/FileSystem.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/PalaceFiles.h"
#include "sampledata/SampleCampaign.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"
#include "shell/OptionsInfo.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/WorldMapTestSupport.h"

namespace {

class PalaceTest : public WorldMapTest {
 protected:
  void SetUp() override {
    WorldMapTest::SetUp();
    std::filesystem::remove(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str()));
  }
  void TearDown() override {
    m_pPalace.reset();
    WorldMapTest::TearDown();
  }
  CDDModeWrld& World() { return m_pMode ? *m_pMode : Start(); }
  // A palace built on the map's interface in the running variant, its help and the help of its
  // main and governor pages already seen.
  CDDDlgPalace& Palace() {
    CDDModeWrld& w = World();
    m_options.m_abHelpShown[PALACE_HELP_SHOWN_INDEX] = true;
    m_options.m_abHelpShown[7] = true;
    m_options.m_abHelpShown[9] = true;
    // The messenger, special items, marriage and foreign-nation pages open their own help on
    // first entry.
    m_options.m_abHelpShown[8] = true;
    m_options.m_abHelpShown[10] = true;
    m_options.m_abHelpShown[11] = true;
    m_options.m_abHelpShown[13] = true;
    m_pPalace = std::make_unique<CDDDlgPalace>(&w);
    return *m_pPalace;
  }
  CCampaignData& Campaign() { return *World().m_pCampaignData; }
  static void Key(CDDDialog& d, int vk) {
    Send(d, plat::WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
    Send(d, plat::WM_KEYUP, static_cast<WPARAM>(vk), 0);
  }
  static int32_t Column(const CDDDialog& d, int32_t nID) { return d.GetSpriteState(nID).nColumn; }
  // The list holds n persons of the player's nation (repeated when the campaign has fewer).
  void FillPersons(CDDDlgPalace& p, int n) {
    p.m_lstPersons.Clear(false);
    std::vector<CPerson*> all;
    for (CPerson* q : Campaign().m_personList.m_lstPersons)
      if (q) all.push_back(q);
    ASSERT_FALSE(all.empty());
    for (int i = 0; i < n; ++i) p.m_lstPersons.m_lstPersons.push_back(all[static_cast<size_t>(i) % all.size()]);
  }
  CPerson* PlayerPerson() {
    for (CPerson* q : Campaign().m_personList.m_lstPersons)
      if (q && q->m_bAlive && q->m_nNationID == sampledata::kSamplePlayerNationID &&
          q->m_nBaseCastleID != -1 && q->m_dwJobFlag == PERSON_JOB_GENERAL)
        return q;
    return nullptr;
  }

  std::unique_ptr<CDDDlgPalace> m_pPalace;
};

TEST_F(PalaceTest, FirstOpeningShowsTheHelpOverTheMessengerPageAndTheSecondNone) {
  CDDModeWrld& w = World();
  w.SpecificHandleMessage(nullptr, plat::WM_KEYDOWN, 'P', 0);
  CDDDlgPalace* pPalace = w.GetOpenPalace();
  ASSERT_NE(pPalace, nullptr);
  EXPECT_EQ(pPalace->m_nType, DIALOG_TYPE_PALACE);
  EXPECT_TRUE(pPalace->m_bBlocking);
  EXPECT_EQ(pPalace->GetActiveModeTab(), PALACE_TAB_MESSENGER);
  EXPECT_EQ(Column(*pPalace, PALACE_TAB_MESSENGER), 2);
  auto* pHelp = dynamic_cast<CDlgHelp*>(pPalace->GetChildDialog());
  ASSERT_NE(pHelp, nullptr);
  EXPECT_EQ(pHelp->m_eHelpContext, PALACE_HELP_CONTEXT);
  EXPECT_TRUE(m_options.m_abHelpShown[PALACE_HELP_SHOWN_INDEX]);
  // Closing the palace help opens the page help of the messenger page and writes the flags.
  pHelp->m_bCloseRequested = true;
  pPalace->Action();
  auto* pPageHelp = dynamic_cast<CDlgHelp*>(pPalace->GetChildDialog());
  ASSERT_NE(pPageHelp, nullptr);
  EXPECT_EQ(pPageHelp->m_eHelpContext, HELP_CONTEXT_PALACE_DIPLOMACY);
  EXPECT_EQ(pPageHelp->m_nID, HELP_CONTEXT_PALACE_DIPLOMACY);
  pPageHelp->m_bCloseRequested = true;
  pPalace->Action();  // a page help asks for nothing more
  EXPECT_EQ(pPalace->GetChildDialog(), nullptr);
  // Esc closes the palace; the map takes it down on its next frame.
  Key(*pPalace, plat::VK_ESCAPE);
  EXPECT_TRUE(pPalace->IsCloseRequested());
  w.Action();
  EXPECT_EQ(w.GetOpenPalace(), nullptr);

  // A restart: the options come from the file, and the palace opens without help.
  COptionsInfo fresh;
  ASSERT_TRUE(GAME_ReadOptionsFile(fresh));
  EXPECT_TRUE(fresh.m_abHelpShown[PALACE_HELP_SHOWN_INDEX]);
  m_options = fresh;
  w.SpecificHandleMessage(nullptr, plat::WM_KEYDOWN, 'P', 0);
  pPalace = w.GetOpenPalace();
  ASSERT_NE(pPalace, nullptr);
  EXPECT_EQ(pPalace->GetChildDialog(), nullptr);
  EXPECT_EQ(pPalace->GetActiveModeTab(), PALACE_TAB_MESSENGER);
}

TEST_F(PalaceTest, AFailingOptionsWriteKeepsTheFlagAndIsLogged) {
  // A folder in the place of the player's copy of the options file cannot be replaced by it.
  std::filesystem::create_directories(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str()));
  CDDDlgPalace palace(&World());
  EXPECT_TRUE(m_options.m_abHelpShown[PALACE_HELP_SHOWN_INDEX]);
  EXPECT_NE(dynamic_cast<CDlgHelp*>(palace.GetChildDialog()), nullptr);
  EXPECT_NE(NewLog().find("options file could not be written"), std::string::npos);
  std::filesystem::remove_all(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str()));
}

TEST_F(PalaceTest, TheTabRingOfEachVariant) {
  struct Step {
    EGameVariant v;
    int32_t nFrom;
    bool bForward;
    int32_t nTo;  // -1: no tab active afterwards
  };
  const Step steps[] = {
      {EGameVariant::Brask, PALACE_TAB_RANKING, true, PALACE_TAB_FOREIGN},
      {EGameVariant::Brask, PALACE_TAB_FOREIGN, true, PALACE_TAB_MAIN},
      {EGameVariant::Brask, PALACE_TAB_MAIN, false, PALACE_TAB_FOREIGN},
      {EGameVariant::Brask, PALACE_TAB_MESSENGER, true, PALACE_TAB_GOVERNOR},
      {EGameVariant::Pemra, PALACE_TAB_RANKING, true, -1},  // the technology tree: no button
      {EGameVariant::Ozul, PALACE_TAB_RANKING, true, -1},
      {EGameVariant::Ozul, PALACE_TAB_FOREIGN, false, -1},
      {EGameVariant::Ulvo, PALACE_TAB_MAIN, true, -1},  // the treaty page
      {EGameVariant::Irda, PALACE_TAB_MARRIAGE, true, -1},
      {EGameVariant::Irda, PALACE_TAB_GOVERNOR, false, -1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.v));
    SCOPED_TRACE(s.nFrom);
    SetVariant(s.v);
    CDDDlgPalace& p = Palace();
    p.HideCurrentPage(true, true);
    p.EnterPage(s.nFrom);
    ASSERT_EQ(p.GetActiveModeTab(), s.nFrom);
    if (!s.bForward) Send(p, plat::WM_KEYDOWN, plat::VK_SHIFT, 0);
    Send(p, plat::WM_KEYDOWN, plat::VK_TAB, 0);
    if (!s.bForward) Send(p, plat::WM_KEYUP, plat::VK_SHIFT, 0);
    EXPECT_EQ(p.GetActiveModeTab(), s.nTo);
    EXPECT_EQ(Column(p, s.nFrom), s.nTo == s.nFrom ? 2 : 0);
  }
  // Pemra enters its technology tree; Ozul hides the page and shows none.
  SetVariant(EGameVariant::Pemra);
  CDDDlgPalace& pemra = Palace();
  pemra.HideCurrentPage(true, true);
  pemra.EnterPage(PALACE_TAB_RANKING);
  Key(pemra, plat::VK_TAB);
  EXPECT_EQ(pemra.GetDispatchPage(), PALACE_TAB_TECH);
  // A further Tab from a page without a button enters nothing.
  Key(pemra, plat::VK_TAB);
  EXPECT_EQ(pemra.GetDispatchPage(), -1);
  // Irda's covert page lies before the governors; Shift+Tab goes on from it to the messengers
  // and Tab back to the governors, each page shown and the covert one hidden again.
  SetVariant(EGameVariant::Irda);
  CDDDlgPalace& irda = Palace();
  for (bool bForward : {true, false}) {
    SCOPED_TRACE(bForward);
    irda.HideCurrentPage(true, true);
    irda.EnterPage(PALACE_TAB_GOVERNOR);
    Send(irda, plat::WM_KEYDOWN, plat::VK_SHIFT, 0);
    Send(irda, plat::WM_KEYDOWN, plat::VK_TAB, 0);
    Send(irda, plat::WM_KEYUP, plat::VK_SHIFT, 0);
    ASSERT_EQ(irda.GetDispatchPage(), PALACE_TAB_COVERT);
    ASSERT_NE(irda.GetSprite(8858731), nullptr);
    EXPECT_TRUE(irda.GetSprite(8858731)->IsVisible());
    if (!bForward) Send(irda, plat::WM_KEYDOWN, plat::VK_SHIFT, 0);
    Send(irda, plat::WM_KEYDOWN, plat::VK_TAB, 0);
    if (!bForward) Send(irda, plat::WM_KEYUP, plat::VK_SHIFT, 0);
    EXPECT_EQ(irda.GetActiveModeTab(), bForward ? PALACE_TAB_GOVERNOR : PALACE_TAB_MESSENGER);
    EXPECT_FALSE(irda.GetSprite(8858731)->IsVisible());
  }
  SetVariant(EGameVariant::Ozul);
  CDDDlgPalace& ozul = Palace();
  ozul.HideCurrentPage(true, true);
  ozul.EnterPage(PALACE_TAB_RANKING);
  Key(ozul, plat::VK_TAB);
  EXPECT_EQ(ozul.GetDispatchPage(), -1);
}

TEST_F(PalaceTest, EveryVariantOpensEveryPageItsRingReachesAndCloses) {
  // Tab from the messenger page, with the page's keys and a frame on each page; -1: no page.
  struct Ring {
    EGameVariant v;
    std::vector<int32_t> pages;
  };
  const Ring rings[] = {
      {EGameVariant::Brask, {PALACE_TAB_MESSENGER, PALACE_TAB_GOVERNOR, PALACE_TAB_ITEMS,
                             PALACE_TAB_MARRIAGE, PALACE_TAB_RANKING, PALACE_TAB_FOREIGN,
                             PALACE_TAB_MAIN, PALACE_TAB_MESSENGER}},
      {EGameVariant::Ozul, {PALACE_TAB_MESSENGER, PALACE_TAB_GOVERNOR, PALACE_TAB_ITEMS,
                            PALACE_TAB_MARRIAGE, PALACE_TAB_RANKING, -1, -1}},
      {EGameVariant::Pemra, {PALACE_TAB_MESSENGER, PALACE_TAB_GOVERNOR, PALACE_TAB_ITEMS,
                             PALACE_TAB_MARRIAGE, PALACE_TAB_RANKING, PALACE_TAB_TECH, -1}},
      // The pages without a button pass Tab on: the visit to the main page, the treaties to the
      // messengers.
      {EGameVariant::Ulvo, {PALACE_TAB_MESSENGER, PALACE_TAB_GOVERNOR, PALACE_TAB_ITEMS,
                            PALACE_TAB_MARRIAGE, PALACE_TAB_VISIT, PALACE_TAB_MAIN, PALACE_TAB_TREATY,
                            PALACE_TAB_MESSENGER}},
      {EGameVariant::Irda, {PALACE_TAB_MESSENGER, PALACE_TAB_GOVERNOR, PALACE_TAB_ITEMS,
                            PALACE_TAB_MARRIAGE, PALACE_TAB_VISIT, PALACE_TAB_MAIN, PALACE_TAB_TREATY,
                            PALACE_TAB_MESSENGER}},
  };
  for (const Ring& r : rings) {
    SCOPED_TRACE(static_cast<int>(r.v));
    SetVariant(r.v);
    CDDDlgPalace& p = Palace();
    for (size_t i = 0; i < r.pages.size(); ++i) {
      EXPECT_EQ(p.GetDispatchPage(), r.pages[i]) << "step " << i;
      for (int vk : {plat::VK_NEXT, plat::VK_PRIOR, plat::VK_DOWN, plat::VK_UP, plat::VK_RIGHT,
                     plat::VK_LEFT})
        Key(p, vk);
      Send(p, plat::WM_MOUSEMOVE, 0, At(CPoint2i(400, 200)));
      Down(p, CPoint2i(400, 200));
      Up(p, CPoint2i(400, 200));
      Frame(p, 16);
      // Ulvo's and Irda's visit tab asks at once (or says why not): the answer closes it.
      if (CDDDialog* pAsked = p.GetChildDialog()) {
        EXPECT_EQ(r.pages[i], PALACE_TAB_VISIT);
        pAsked->m_bCloseRequested = true;
        Frame(p, 16);
      }
      Key(p, plat::VK_TAB);
    }
    Key(p, plat::VK_ESCAPE);
    EXPECT_TRUE(p.IsCloseRequested());
  }
}

TEST_F(PalaceTest, TheGovernorCandidatesBoxesShowOnlyWhereTheCityListDoesNot) {
  // Ozul drops a person of its person list on the city list: the boxes, built there too, would
  // stand over the list's headers and rows. Ulvo and Irda show the boxes in the list's place.
  constexpr int32_t kUpperBox = 9166798, kCitySetTab = 7808618;
  const struct {
    EGameVariant v;
    bool bBoxes;
  } cases[] = {{EGameVariant::Ozul, false}, {EGameVariant::Ulvo, true}, {EGameVariant::Irda, true}};
  (void)World();  // the map of the build's own variant; each palace is built in the case's
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.v));
    SetVariant(c.v);
    CDDDlgPalace& p = Palace();
    (void)p.EnterPage(PALACE_TAB_GOVERNOR);
    ASSERT_EQ(p.GetDispatchPage(), PALACE_TAB_GOVERNOR);
    Frame(p, 16);
    const CDDSprite* pBox = p.GetSprite(kUpperBox);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->IsVisible(), c.bBoxes);
    const CDDSprite* pCities = p.GetSprite(kCitySetTab);
    EXPECT_EQ(pCities && pCities->IsVisible(), !c.bBoxes);
    for (const CPerson* q : p.m_lstGovernorCandidates.m_lstPersons) {
      const CDDSprite* pRow = p.GetSprite(9166805 + q->m_nID);
      EXPECT_TRUE(!pRow || !pRow->IsVisible() || c.bBoxes) << "candidate " << q->m_nID;
    }
    m_pPalace.reset();
  }
}

TEST_F(PalaceTest, EachNationFigureStandsInItsCaptionsColumn) {
  // Three columns 330 apart; Pemra puts each figure a gap after its caption's block, the others
  // 180 right of the caption's start. Caption and figure text ids of the six rows.
  const int32_t rows[6][2] = {{3091523, 3091524}, {3091513, 3091520}, {3091512, 3091519},
                              {3091514, 3091521}, {3091511, 3091518}, {3091515, 3091522}};
  (void)World();
  for (EGameVariant v : {EGameVariant::Pemra, EGameVariant::Brask}) {
    SCOPED_TRACE(static_cast<int>(v));
    SetVariant(v);
    CDDDlgPalace& p = Palace();
    for (const auto& r : rows) {
      const CTextBlock* pCaption = p.GetTextBlock(r[0]);
      const CTextBlock* pFigure = p.GetTextBlock(r[1]);
      ASSERT_TRUE(pCaption && pFigure) << r[0];
      EXPECT_GT(pFigure->m_nX, pCaption->m_nX) << r[1];
      EXPECT_LT(pFigure->m_nX, pCaption->m_nX + 330) << r[1] << " stands in the next column";
      EXPECT_LT(pFigure->m_nX, 1024) << r[1];
    }
    // The lower row stands above the lists' frame (its top at y 388).
    const CTextBlock* pLower = p.GetTextBlock(rows[1][0]);
    ASSERT_NE(pLower, nullptr);
    EXPECT_LE(pLower->m_nY + 14, 388);
    m_pPalace.reset();
  }
}

TEST_F(PalaceTest, PageUpAndPageDownScrollByTwelveAndStopAtTheEnds) {
  CDDDlgPalace& p = Palace();
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_MAIN);
  FillPersons(p, 5);
  p.m_nFirstRow = 5;  // as a longer list left it
  Key(p, plat::VK_PRIOR);
  EXPECT_EQ(p.m_nFirstRow, 0);
  Key(p, plat::VK_PRIOR);
  EXPECT_EQ(p.m_nFirstRow, 0);
  Key(p, plat::VK_NEXT);
  EXPECT_EQ(p.m_nFirstRow, 0);
  FillPersons(p, 30);
  const int32_t expected[] = {12, 18, 18};
  for (int32_t nRow : expected) {
    Send(p, plat::WM_KEYDOWN, plat::VK_NEXT, 0);
    EXPECT_EQ(Column(p, PALACE_SPRITE_PERSON_DOWN), 2);
    Send(p, plat::WM_KEYUP, plat::VK_NEXT, 0);
    EXPECT_EQ(Column(p, PALACE_SPRITE_PERSON_DOWN), 0);
    EXPECT_EQ(p.m_nFirstRow, nRow);
  }
}

TEST_F(PalaceTest, TheCityListScrollsToItsLastRowsWhateverThePersonList) {
  CDDDlgPalace& p = Palace();
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_MAIN);
  FillPersons(p, 5);
  p.m_listCities.m_lstCastles.clear();
  std::vector<CCastle*> castles;
  for (CCastle* c : Campaign().m_castleList.m_lstCastles)
    if (c) castles.push_back(c);
  for (int i = 0; i < 30; ++i) p.m_listCities.m_lstCastles.push_back(castles[static_cast<size_t>(i) % castles.size()]);
  p.m_nFirstCityRow = 25;
  p.GetSprite(PALACE_SPRITE_CITY_DOWN)->SetColumn(2);
  EXPECT_TRUE(p.ClampListRows());
  // Ten rows show: the last first row is 30 - 10, so the last cities can be reached.
  EXPECT_EQ(p.m_nFirstCityRow, 20);
}

// A player reads each city's row: its name and persons; the Economy tab
// shows what it produces, the list in the order of the header clicked.
TEST_F(PalaceTest, TheCityRowsShowEachCitysFiguresAndSortByTheirHeaders) {
  constexpr int32_t kName = 3591525, kPersons = 122211, kHeavyInfantry = 124216;
  CDDDlgPalace& p = Palace();
  p.HideCurrentPage(true, true);
  (void)p.EnterPage(PALACE_TAB_GOVERNOR);
  Frame(p, 16);
  std::vector<const CCastle*> rows(p.m_listCities.m_lstCastles.begin(), p.m_listCities.m_lstCastles.end());
  ASSERT_GE(rows.size(), 2u);
  auto text = [&](int32_t nID) -> std::u16string {
    const CTextBlock* b = p.GetTextBlock(nID);
    return b && !(b->m_dwFlags & RF_HIDDEN) ? std::u16string(b->GetText()) : u"(hidden)";
  };
  auto nameOf = [](const CCastle* c) {
    return std::u16string(CDDDlgPalace::TextOfIndex(GAME_GetCityDisplayName(c->GetName()))->GetText());
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const CCastle* c = rows[i];
    EXPECT_EQ(text(kName + c->m_nID), nameOf(c));
    if (i > 0) {
      EXPECT_LT(nameOf(rows[i - 1]), nameOf(c)) << "A to Z";
    }
    EXPECT_EQ(text(kPersons + c->m_nID), palace_text::Format("%d", static_cast<int32_t>(c->m_personList.m_lstPersons.size())));
    EXPECT_EQ(text(kHeavyInfantry + c->m_nID), u"(hidden)");
  }
  // The Economy tab: names again and the production of heavy infantry; the first set hidden.
  const CPoint2i economy = Centre(p, 7808619);
  Down(p, economy);
  Up(p, economy);
  for (const CCastle* c : rows) {
    EXPECT_EQ(text(kName + c->m_nID), u"(hidden)");
    EXPECT_EQ(text(123715 + c->m_nID), nameOf(c));
    EXPECT_EQ(text(kHeavyInfantry + c->m_nID),
              palace_text::Format("%d", c->GetBaseProduction(0) + c->GetProduction(0) + c->GetFacilityBonus(0)));
  }
  // Sorted by persons, most first; equal counts keep the castles' order.
  p.BuildCityList(3);
  std::vector<const CCastle*> sorted(p.m_listCities.m_lstCastles.begin(), p.m_listCities.m_lstCastles.end());
  ASSERT_EQ(sorted.size(), rows.size());
  for (size_t i = 1; i < sorted.size(); ++i)
    EXPECT_GE(sorted[i - 1]->m_personList.m_lstPersons.size(), sorted[i]->m_personList.m_lstPersons.size());
}

// The light pixels in the middle of a button's first cell: the letters its picture carries.
int LightPixelsInTheMiddle(const CDDSprite& button) {
  const CMyImage& img = *button.m_pImageSet->m_pImage;
  int light = 0;
  for (int y = button.m_nHeight / 4; y < button.m_nHeight * 3 / 4; ++y)
    for (int x = button.m_nWidth / 5; x < button.m_nWidth * 4 / 5; ++x) {
      const uint32_t c = img.GetPixelColor(x, y);
      light += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 3 * 170;
    }
  return light;
}

// What the opening page shows: the map views' words (the first view shown pressed from the
// start), the flags of the messenger page's strip over its panel, and the return button's word.
TEST_F(PalaceTest, TheOpeningPageShowsTheViewsWordsTheFlagStripAndTheReturnButtonsWord) {
  CDDDlgPalace& p = Palace();
  const CDDSprite* pNation = p.GetSprite(PALACE_BTN_VIEW_NATION);
  ASSERT_NE(pNation, nullptr);
  EXPECT_EQ(pNation->GetColumn(), 2);
  ASSERT_NE(pNation->GetCaption(), nullptr) << "the pressed first view has no word";
  EXPECT_FALSE(std::u16string(pNation->GetCaption()->GetText()).empty());
  const CDDSprite* pPanel = p.GetSprite(9816863);
  ASSERT_TRUE(pPanel && pPanel->IsVisible());
  int shown = 0;
  for (const CDDSprite* pFlag : p.m_lstNationFlags)
    if (pFlag && pFlag->IsVisible()) {
      ++shown;
      EXPECT_GT(pFlag->m_nZ, pPanel->m_nZ) << "flag " << pFlag->m_nID << " lies under the panel";
    }
  EXPECT_GE(shown, 6);
  // The button has no caption: its picture's middle row carries light letters.
  const CDDSprite* pReturn = p.GetSprite(PALACE_SPRITE_RETURN);
  ASSERT_TRUE(pReturn && pReturn->m_pImageSet && pReturn->m_pImageSet->m_pImage);
  EXPECT_GT(LightPixelsInTheMiddle(*pReturn), 20) << "the return button carries no word";
}

// Where the map's view buttons have no captions (Ozul), their pictures carry the words.
TEST_F(PalaceTest, OzulsMapViewButtonsCarryTheirWords) {
  (void)World();
  SetVariant(EGameVariant::Ozul);
  CDDDlgPalace& p = Palace();
  for (int32_t nID : {PALACE_BTN_VIEW_NATION, PALACE_BTN_VIEW_CITY, PALACE_BTN_VIEW_ARMIES, PALACE_BTN_INFLUENCE,
                      PALACE_BTN_TREATY}) {
    const CDDSprite* pButton = p.GetSprite(nID);
    ASSERT_TRUE(pButton && pButton->m_pImageSet && pButton->m_pImageSet->m_pImage) << nID;
    EXPECT_EQ(pButton->GetCaption(), nullptr) << nID;
    EXPECT_GT(LightPixelsInTheMiddle(*pButton), 15) << "view button " << nID << " carries no word";
  }
  m_pPalace.reset();
}

TEST_F(PalaceTest, ClickingATabEntersItsPageAndTheActiveTabAgainReEntersIt) {
  CDDDlgPalace& p = Palace();
  const CPoint2i main = Centre(p, PALACE_TAB_MAIN);
  Down(p, main);
  Up(p, main);
  EXPECT_EQ(p.GetActiveModeTab(), PALACE_TAB_MAIN);
  EXPECT_EQ(Column(p, PALACE_TAB_MESSENGER), 0);
  p.m_nFirstRow = 3;
  p.m_lstSelectedPersonIDs.AddTail(1);
  Down(p, main);
  Up(p, main);
  EXPECT_EQ(p.GetActiveModeTab(), PALACE_TAB_MAIN);
  EXPECT_EQ(p.m_nFirstRow, 0);
  EXPECT_TRUE(p.m_lstSelectedPersonIDs.IsEmpty());
}

TEST_F(PalaceTest, TheReturnButtonAndEscDuringADragCloseThePalace) {
  CDDDlgPalace& p = Palace();
  const CPoint2i ret = Centre(p, PALACE_SPRITE_RETURN);
  Down(p, ret);
  EXPECT_FALSE(p.IsCloseRequested());
  Up(p, ret);
  EXPECT_TRUE(p.IsCloseRequested());

  CDDDlgPalace& q = Palace();
  q.HideCurrentPage(true, true);
  q.EnterPage(PALACE_TAB_MAIN);
  q.m_ptLButtonDown = CPoint2i(100, 500);
  Send(q, plat::WM_MOUSEMOVE, 0, At(CPoint2i(110, 500)));
  Key(q, plat::VK_ESCAPE);
  EXPECT_TRUE(q.IsCloseRequested());
}

TEST_F(PalaceTest, ADragStartsAtFourPixelsOrAtOnceFromAnAlreadySelectedRow) {
  CDDDlgPalace& p = Palace();
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_MAIN);
  CPerson* pPerson = PlayerPerson();
  ASSERT_NE(pPerson, nullptr);
  // The row portrait the drag lifts: the person rows made it; a second sprite of its id would
  // replace it in the dialog's map and leak it.
  CDDSprite* pPortrait = p.GetSprite(pPerson->m_nID + 317567);
  if (!pPortrait)
    pPortrait = p.NewSprite2(p.GetImageSet(p.LoadTinyPortrait(pPerson)), pPerson->m_nID + 317567, 40, 500, 1205);
  ASSERT_NE(pPortrait, nullptr);
  p.m_lstPersons.Clear(false);
  p.m_lstPersons.AddTail(pPerson);
  p.m_lstSelectedPersonIDs.AddTail(pPerson->m_nID);
  struct Case {
    CPoint2i move;
    int32_t nFirstSelected;
    bool bDrags;
  };
  const Case cases[] = {{{103, 500}, -1, false}, {{100, 504}, -1, true}, {{101, 500}, 0, true}};
  for (const Case& c : cases) {
    p.DropSelectedPortrait();
    p.m_ptLButtonDown = CPoint2i(100, 500);
    p.m_nFirstSelectedRow = c.nFirstSelected;
    Send(p, plat::WM_MOUSEMOVE, 0, At(c.move));
    EXPECT_EQ(p.m_pSelectedPortrait != nullptr, c.bDrags) << c.move.m_nX << "," << c.move.m_nY;
    if (c.bDrags) {
      // The portrait's bottom-right corner follows the mouse, on top of everything.
      EXPECT_EQ(pPortrait->m_nX + pPortrait->m_nWidth, c.move.m_nX);
      EXPECT_EQ(pPortrait->m_nY + pPortrait->m_nHeight, c.move.m_nY);
      EXPECT_EQ(pPortrait->m_nZ, 32766);
      EXPECT_EQ(p.m_nFirstSelectedRow, -1);
    }
  }
  // A right click during the drag opens nothing.
  Send(p, plat::WM_RBUTTONDOWN, 0, At(Centre(pPortrait)));
  EXPECT_EQ(p.GetChildDialog(), nullptr);
}

TEST_F(PalaceTest, StripsSlideTwentyFivePixelsAFrame) {
  SetVariant(EGameVariant::Brask);
  CDDDlgPalace& p = Palace();
  CDDSprite* pFlag = p.NewSprite2(p.GetImageSet(203098), 9816873 + 1, 700, 395, 1300);
  ASSERT_NE(pFlag, nullptr);
  p.m_lstNationFlags.push_back(pFlag);
  struct Slide {
    int32_t nPixels;
    std::vector<int32_t> steps;
  };
  const Slide slides[] = {{100, {25, 25, 25, 25}}, {30, {25, 5}}, {-30, {-25, -5}}};
  for (const Slide& s : slides) {
    p.StartStripSlide(s.nPixels, 6);
    for (size_t i = 0; i < s.steps.size(); ++i) {
      const int32_t x = pFlag->m_nX;
      ASSERT_TRUE(p.m_bStripScrolling);
      Frame(p, 16);
      EXPECT_EQ(pFlag->m_nX - x, s.steps[i]) << s.nPixels << " frame " << i;
    }
    EXPECT_FALSE(p.m_bStripScrolling);
    EXPECT_EQ(p.m_nStripFirstIndex, 6);
    EXPECT_EQ(p.m_nStripTargetIndex, -1);
  }
  // A flag is shown exactly while it meets the strip's rectangle.
  p.StartStripSlide(-400, 0);
  for (int i = 0; i < 16; ++i) Frame(p, 16);
  EXPECT_FALSE(pFlag->IsVisible());
}

TEST_F(PalaceTest, StarsAreRedrawnOnEveryVisibleRowAfterARewardChange) {
  CDDDlgPalace& p = Palace();
  CPerson* pPerson = PlayerPerson();
  ASSERT_NE(pPerson, nullptr);
  CDDImageSet* pSet = p.GetImageSet(p.LoadTinyPortrait(pPerson));
  std::vector<CDDSprite*> rows;
  for (int32_t nRow : {0, 7}) {
    CDDSprite* s = p.NewSprite2(pSet, PALACE_BASE_ROW_PORTRAIT + nRow, 40, 420 + nRow * 30, 1205);
    ASSERT_NE(s, nullptr);
    p.TagSprite(s->m_nID, pPerson->m_nID);
    rows.push_back(s);
  }
  CDDSprite* pHidden = p.NewSprite2(pSet, PALACE_BASE_ROW_PORTRAIT + 9, 40, 700, 1205);
  p.TagSprite(pHidden->m_nID, pPerson->m_nID);
  pHidden->SetVisible(false);
  // No changed person: nothing is decorated.
  Frame(p, 16);
  EXPECT_FALSE(p.GetSpriteState(2316297).bExists);
  pPerson->m_reward.m_nRewardLevel = 7;
  Campaign().m_listChangedPersons.AddTail(pPerson);
  Frame(p, 16);
  for (int32_t nRow : {0, 7}) {
    const CSpriteState star = p.GetSpriteState(2316297 + nRow);
    ASSERT_TRUE(star.bExists) << nRow;
    EXPECT_TRUE(star.bVisible);
    EXPECT_EQ(star.nRow, 4);  // five stars at most
  }
  EXPECT_FALSE(p.GetSpriteState(2316297 + 9).bExists);
  EXPECT_EQ(Campaign().m_listChangedPersons.GetCount(), 0);
  // Back to no reward: the stars go.
  pPerson->m_reward.m_nRewardLevel = 0;
  Campaign().m_listChangedPersons.AddTail(pPerson);
  Frame(p, 16);
  EXPECT_FALSE(p.GetSpriteState(2316297).bVisible);
}

TEST_F(PalaceTest, QueuedDialogsShowOneAfterTheOther) {
  CDDDlgPalace& p = Palace();
  auto* pFirst = new CDlgHelp(HELP_CONTEXT_PALACE_MARRIAGE, false);
  auto* pSecond = new CDlgHelp(HELP_CONTEXT_PALACE_GOVERNOR, false);
  pFirst->m_nID = HELP_CONTEXT_PALACE_MARRIAGE;
  pSecond->m_nID = HELP_CONTEXT_PALACE_GOVERNOR;
  p.m_qPendingDialogs.AddTail(pFirst);
  p.m_qPendingDialogs.AddTail(pSecond);
  Frame(p, 16);
  EXPECT_EQ(p.GetChildDialog(), pFirst);
  Frame(p, 16);
  EXPECT_EQ(p.GetChildDialog(), pFirst);  // blocking: the queue waits
  pFirst->m_bCloseRequested = true;
  Frame(p, 16);
  EXPECT_EQ(p.GetChildDialog(), pSecond);
  // Dialogs still queued when the palace goes are deleted with it.
  p.m_qPendingDialogs.AddTail(new CDlgHelp(HELP_CONTEXT_PALACE, false));
}

TEST_F(PalaceTest, TheHelpChainByActiveTab) {
  struct Case {
    int32_t nTab;
    int32_t nContext;  // -1: none opens
    int nShownIndex;
  };
  const Case cases[] = {{PALACE_TAB_RANKING, HELP_CONTEXT_PALACE_RANKING, 13},
                        {PALACE_TAB_MAIN, HELP_CONTEXT_PALACE_TRANSFER, 7},
                        {-1, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nTab);
    m_options = COptionsInfo();
    std::filesystem::remove(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str()));
    CDDDlgPalace& p = Palace();
    p.HideCurrentPage(true, true);
    if (c.nTab != -1) p.EnterPage(c.nTab);
    // The palace help closes (its request id is -1) while its child slot is already free.
    auto* pHelp = new CDlgHelp(PALACE_HELP_CONTEXT, false);
    p.SetChildDialog(pHelp);
    pHelp->m_bCloseRequested = true;
    Frame(p, 16);
    auto* pNext = dynamic_cast<CDlgHelp*>(p.GetChildDialog());
    if (c.nContext == -1) {
      EXPECT_EQ(pNext, nullptr);
    } else {
      ASSERT_NE(pNext, nullptr);
      EXPECT_EQ(pNext->m_eHelpContext, c.nContext);
      EXPECT_TRUE(m_options.m_abHelpShown[c.nShownIndex]);
    }
    // The options file is written in every case.
    EXPECT_TRUE(std::filesystem::exists(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str())));
  }
}

TEST_F(PalaceTest, NoticesAfterARebellionCloseThePalaceOthersDoNothing) {
  for (int32_t nRequest : {7335, 5722, 5371}) {
    SCOPED_TRACE(nRequest);
    CDDDlgPalace& p = Palace();
    auto* pNotice = new CDDDialog(CPoint2i(213, 171), 3, false);
    pNotice->m_nID = nRequest;
    p.SetChildDialog(pNotice);
    pNotice->m_bCloseRequested = true;
    Frame(p, 16);
    EXPECT_EQ(p.IsCloseRequested(), nRequest != 5722);
    EXPECT_EQ(p.GetChildDialog(), nullptr);
  }
}

TEST_F(PalaceTest, AConfirmationAnsweredNoEndsThePendingAction) {
  CDDDlgPalace& p = Palace();
  CPerson* pPerson = PlayerPerson();
  ASSERT_NE(pPerson, nullptr);
  CDDSprite* pLifted = p.NewSprite2(p.GetImageSet(203098), 888001, 10, 10, 40);
  CDDSprite* pMarked = p.NewSprite2(p.GetImageSet(203098), 888002, 10, 10, 41);
  p.m_pSelectedPortrait = pLifted;
  p.m_nSelectedPortraitLayer = 40;
  pLifted->SetZOrder(32766);
  p.m_lstHighlightedSprites.AddTail(888002);
  p.m_lstTransferPersons.AddTail(pPerson);
  auto* pConfirm = new CDDDialog(CPoint2i(213, 171), 2, false);  // no answer of its own: "no"
  pConfirm->m_nID = 9999;
  p.SetChildDialog(pConfirm);
  pConfirm->m_bCloseRequested = true;
  Frame(p, 16);
  EXPECT_EQ(p.m_pSelectedPortrait, nullptr);
  EXPECT_FALSE(pLifted->IsVisible());
  EXPECT_EQ(pLifted->m_nZ, 40);
  EXPECT_FALSE(pMarked->IsVisible());
  EXPECT_TRUE(p.m_lstHighlightedSprites.IsEmpty());
  EXPECT_EQ(p.m_lstTransferPersons.GetCount(), 0);
}

TEST_F(PalaceTest, PortraitLoadersUseTheDefaultsAndLoadOnce) {
  SetVariant(EGameVariant::Brask);
  CDDDlgPalace& p = Palace();
  CPerson* pPerson = PlayerPerson();
  ASSERT_NE(pPerson, nullptr);
  const int32_t nTiny = p.LoadTinyPortrait(pPerson);
  EXPECT_EQ(nTiny, pPerson->m_nID + 39);
  EXPECT_EQ(p.LoadMiniPortrait(pPerson), pPerson->m_nID + 50040);
  EXPECT_EQ(p.LoadSmallPortrait(pPerson), pPerson->m_nID + 100041);
  EXPECT_EQ(p.LoadPortrait(pPerson), pPerson->m_nID + 150042);
  CDDImageSet* pSet = p.GetImageSet(nTiny);
  ASSERT_NE(pSet, nullptr);
  EXPECT_GE(pSet->m_nCellWidth, 2);
  // A second request loads nothing: the same set.
  EXPECT_EQ(p.LoadTinyPortrait(pPerson), nTiny);
  EXPECT_EQ(p.GetImageSet(nTiny), pSet);
}

TEST_F(PalaceTest, TheRulersRowShowsTheRulerIconNotTheSpouseIcon) {
  CDDDlgPalace& p = Palace();
  CNation* pNation = Campaign().m_nationList.GetNationByID(sampledata::kSamplePlayerNationID);
  ASSERT_NE(pNation, nullptr);
  CPerson* pRuler = pNation->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  g_dwGameFlags2 |= GAMEFLAG2_PERSON_FAMILY_ICON;
  CDDSprite* pPortrait = p.NewSprite2(p.GetImageSet(p.LoadTinyPortrait(pRuler)), PALACE_BASE_ROW_PORTRAIT + 2, 40, 420, 1205);
  p.DecorateRowPortrait(pPortrait, 2, pRuler, true);
  EXPECT_TRUE(p.GetSpriteState(4654908 + 2).bVisible);
  EXPECT_FALSE(p.GetSpriteState(4955432 + 2).bVisible);
  // The condition frame stands one layer below the portrait.
  EXPECT_EQ(p.GetSpriteState(5857004 + 2).nZ, pPortrait->m_nZ - 1);
}

TEST_F(PalaceTest, TheMapTransformAndTheViewButtons) {
  SetVariant(EGameVariant::Brask);
  CDDDlgPalace& p = Palace();
  const CPoint2i size = World().GetMapSize();
  ASSERT_GT(size.m_nX, 0);
  // A map twice as wide as the rectangle maps x 100 to 172 + 50.
  const CPoint2i at = p.MapPointFromFieldPoint(CPoint2i(100, 0));
  const double sx = 680.0 / size.m_nX;
  EXPECT_EQ(at.m_nX, 172 + static_cast<int>(std::floor(100 * sx + 0.5)));
  EXPECT_EQ(at.m_nY, 21);
  // Brask: the Trade button stands 54 pixels further right than the six buttons before it.
  int32_t nWidths = 0;
  for (int32_t nID : {22, 23, 25, 28, 27, 29}) nWidths += p.GetSprite(nID)->m_nWidth;
  EXPECT_EQ(p.GetSprite(PALACE_BTN_TRADE)->m_nX, 29 + nWidths + 54);
  auto* pTrade = static_cast<CDDCmdBtn*>(p.GetSprite(PALACE_BTN_TRADE));
  ASSERT_NE(pTrade->m_pNormalCaption, nullptr);
  EXPECT_EQ(pTrade->m_pNormalCaption->m_nID, 3492400);
  // Ozul: five in a column, no Friendliness, no Trade, no captions.
  SetVariant(EGameVariant::Ozul);
  CDDDlgPalace& o = Palace();
  EXPECT_FALSE(o.GetSpriteState(PALACE_BTN_FRIENDLINESS).bExists);
  EXPECT_FALSE(o.GetSpriteState(PALACE_BTN_TRADE).bExists);
  EXPECT_EQ(o.GetSprite(PALACE_BTN_TREATY)->m_nY, 287);
  EXPECT_EQ(static_cast<CDDCmdBtn*>(o.GetSprite(PALACE_BTN_VIEW_NATION))->m_pNormalCaption, nullptr);
  // The other variants build no map view.
  SetVariant(EGameVariant::Irda);
  EXPECT_FALSE(Palace().GetSpriteState(PALACE_BTN_VIEW_NATION).bExists);
}

TEST_F(PalaceTest, NegativeFlagNumbersUseFlag62) {
  CNation nation;
  nation.m_nFlagID = -3;
  EXPECT_EQ(CDDDlgPalace::FlagNumber(&nation), 62);
  nation.m_nFlagID = 4;
  EXPECT_EQ(CDDDlgPalace::FlagNumber(&nation), 4);
}

TEST_F(PalaceTest, FriendshipColoursRunBetweenTheirEndsThroughGrey) {
  EXPECT_EQ(CDDDlgPalace::FriendshipColour(50), 0xD8D8D8u);  // 216, 216, 216
  EXPECT_EQ(CDDDlgPalace::FriendshipColour(0), 0x0000D8u);
  EXPECT_EQ(CDDDlgPalace::FriendshipColour(100), 0x00D800u);
}

TEST_F(PalaceTest, TheTreatyOverlayColoursTerritoriesWithBordersOnOneSide) {
  SetVariant(EGameVariant::Brask);
  CDDDlgPalace& p = Palace();
  CDDImageSet* pSet = p.GetImageSet(PALACE_SET_TREATY_MASK);
  ASSERT_NE(pSet, nullptr);
  CMyImage& image = *pSet->m_pImage;
  ASSERT_EQ(image.m_nWidth, sampledata::kPalaceMaskWidth);
  CWrldInfluenceMap& map = Campaign().m_influenceMap;
  ASSERT_GT(map.GetColumns(), 0);
  // Friendliness towards the player's nation: every territory of the player is full green, the
  // others by their friendship.
  p.PaintTreatyMask(sampledata::kSamplePlayerNationID, true);
  const double sx = static_cast<double>(map.GetColumns()) / image.m_nWidth;
  const double sy = static_cast<double>(map.GetRows()) / image.m_nHeight;
  CNation* pPlayer = Campaign().m_nationList.GetNationByID(sampledata::kSamplePlayerNationID);
  int nChecked = 0, nBorders = 0;
  for (int y = 1; y + 1 < image.m_nHeight; y += 7)
    for (int x = 1; x + 1 < image.m_nWidth; x += 7) {
      auto owner = [&](int px, int py) {
        const CCastle* c = map.GetCityAt(CPoint2i(static_cast<int>(px * sx), static_cast<int>(py * sy)));
        return c ? c->GetNationID() : -1;
      };
      const int32_t n = owner(x, y);
      const int nType = map.GetCellType(CPoint2i(static_cast<int>(x * sx), static_cast<int>(y * sy)));
      const bool bBorder = (nType >= ';' && nType <= '@') || owner(x + 1, y) > n ||
                           owner(x, y + 1) > n || owner(x - 1, y) > n || owner(x, y - 1) > n;
      uint32_t expected = 0;
      if (!bBorder) {
        const CNation* pOwner = Campaign().m_nationList.GetNationByID(n);
        expected = pOwner && !pOwner->IsSpecialNation()
                       ? CDDDlgPalace::FriendshipColour(pOwner->GetFriendship(pPlayer))
                       : 0xFFFFFF;
      }
      EXPECT_EQ(image.GetPixelColor(x, y) & 0xFFFFFF, expected) << x << "," << y;
      ++nChecked;
      nBorders += bBorder;
    }
  EXPECT_GT(nChecked, 100);
  EXPECT_GT(nBorders, 0);
}

TEST_F(PalaceTest, ATradeSegmentSharedByTwoRoutesKeepsTheHigherLevel) {
  CMyImage image;
  ASSERT_TRUE(image.Create(309, 680, 680 * 4, IMGFMT_BGRA32));
  // A map of 10 x 10 cells: each cell is 68 x 30.9 mask pixels. Route 1 runs from cell 0 along
  // the first row to cell 3 at level 1; route 2 shares its segment 1-2 at level 4 and goes down.
  const std::vector<CDDDlgPalace::TradeRoute> routes = {{{0, 1, 2, 3}, 1}, {{1, 2, 12}, 4}};
  CDDDlgPalace::PaintTradeRoutes(image, 10, 10, routes);
  const int y = static_cast<int>(0.5 * 30.9);
  auto colour = [&](int x, int py) { return image.GetPixel(x, py) & 0xFFFFFFu; };
  EXPECT_EQ(colour(34 + 10, y), 0x007800u);   // segment 0-1: level 1
  EXPECT_EQ(colour(102 + 10, y), 0x00FF00u);  // segment 1-2: level 4, not overdrawn by level 1
  EXPECT_EQ(colour(170 + 10, y), 0x007800u);  // segment 2-3: level 1
  EXPECT_EQ(colour(300, 200), 0u);              // nothing elsewhere
  // No route (a pair without a highway path) draws nothing.
  CMyImage empty;
  ASSERT_TRUE(empty.Create(309, 680, 680 * 4, IMGFMT_BGRA32));
  CDDDlgPalace::PaintTradeRoutes(empty, 10, 10, {});
  for (int x = 0; x < 680; x += 17) EXPECT_EQ(empty.GetPixel(x, y), 0u);
  // The sample campaign has no finished market: the trade overlay stays empty.
  SetVariant(EGameVariant::Brask);
  CDDDlgPalace& p = Palace();
  p.PaintTradeMask();
  CMyImage& mask = *p.GetImageSet(PALACE_SET_TRADE_MASK)->m_pImage;
  int nLit = 0;
  for (int py = 0; py < mask.m_nHeight; ++py)
    for (int x = 0; x < mask.m_nWidth; ++x) nLit += (mask.GetPixelColor(x, py) & 0xFFFFFF) != 0;
  EXPECT_EQ(nLit, 0);
}

TEST_F(PalaceTest, SelectionRulesByVariantAndPage) {
  struct Case {
    EGameVariant v;
    int32_t nTab;
    bool bSelectsForeignNation;  // a press on a foreign castle selects that castle's nation
  };
  const Case cases[] = {
      {EGameVariant::Brask, PALACE_TAB_MAIN, false},
      {EGameVariant::Brask, PALACE_TAB_FOREIGN, true},
      {EGameVariant::Ozul, PALACE_TAB_MAIN, false},
      {EGameVariant::Ozul, PALACE_TAB_FOREIGN, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.v));
    SCOPED_TRACE(c.nTab);
    SetVariant(c.v);
    CDDDlgPalace& p = Palace();
    p.HideCurrentPage(true, true);
    p.EnterPage(c.nTab);
    p.RefreshPage(true, true);
    const CCastle* pForeign = nullptr;
    for (const CCastle* q : Campaign().m_castleList.m_lstCastles)
      if (q && !q->IsSpecialCastle() && q->GetNationID() != sampledata::kSamplePlayerNationID &&
          p.GetSpriteState(q->m_nID + PALACE_BASE_CASTLE_FLAG).bVisible)
        pForeign = q;
    ASSERT_NE(pForeign, nullptr);
    p.m_lstSelectedArmyIDs.AddTail(12345);
    bool bHandled = true;
    const CDDSprite* pFlag = p.GetSprite(pForeign->m_nID + PALACE_BASE_CASTLE_FLAG);
    p.OnSelectLButtonDown(0, Centre(pFlag), &bHandled, true);
    EXPECT_FALSE(bHandled);
    if (c.bSelectsForeignNation) {
      EXPECT_EQ(p.m_nSelectedNationID, pForeign->GetNationID());
      EXPECT_EQ(p.m_nSelectedCastleID, pForeign->m_nID);
      EXPECT_EQ(p.m_eMapViewMode, 0);
    } else {
      EXPECT_EQ(p.m_nSelectedNationID, sampledata::kSamplePlayerNationID);
      EXPECT_EQ(p.m_nSelectedCastleID, p.m_pCapitalCastle ? p.m_pCapitalCastle->m_nID : -1);
    }
    // The empty map keeps the nation and castle but drops the armies and the focus.
    const int32_t nNation = p.m_nSelectedNationID;
    p.OnSelectLButtonDown(0, CPoint2i(173, 22), &bHandled, true);
    if (!p.GetSpriteAtPoint(CPoint2i(173, 22), true, false, false)) {
      EXPECT_EQ(p.m_nSelectedNationID, nNation);
      EXPECT_TRUE(p.m_lstSelectedArmyIDs.IsEmpty());
      EXPECT_EQ(p.m_nFocusCastleID, -1);
    }
  }
  // Pemra: a castle press outside the foreign-nation page changes nothing.
  SetVariant(EGameVariant::Pemra);
  CDDDlgPalace& pemra = Palace();
  const int32_t nBefore = pemra.m_nSelectedNationID;
  bool bHandled = false;
  pemra.OnSelectLButtonDown(0, CPoint2i(500, 150), &bHandled, true);
  EXPECT_EQ(pemra.m_nSelectedNationID, nBefore);
}

TEST_F(PalaceTest, OverlayButtonsExcludeEachOtherButTrade) {
  SetVariant(EGameVariant::Brask);
  CDDDlgPalace& p = Palace();
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_MAIN);
  auto press = [&](int32_t nID) {
    bool bHandled = false;
    p.OnSelectLButtonDown(0, Centre(p.GetSprite(nID)), &bHandled, true);
  };
  press(PALACE_BTN_TREATY);
  EXPECT_EQ(Column(p, PALACE_BTN_TREATY), 2);
  EXPECT_TRUE(p.GetSpriteState(PALACE_SPRITE_TREATY_MASK).bVisible);
  press(PALACE_BTN_INFLUENCE);
  EXPECT_EQ(Column(p, PALACE_BTN_TREATY), 0);
  EXPECT_EQ(Column(p, PALACE_BTN_INFLUENCE), 2);
  EXPECT_TRUE(p.GetSpriteState(PALACE_SPRITE_INFLUENCE_MASK).bVisible);
  EXPECT_FALSE(p.GetSpriteState(PALACE_SPRITE_TREATY_MASK).bVisible);
  press(PALACE_BTN_FRIENDLINESS);
  EXPECT_EQ(Column(p, PALACE_BTN_INFLUENCE), 0);
  press(PALACE_BTN_TREATY);
  EXPECT_EQ(Column(p, PALACE_BTN_FRIENDLINESS), 0);
  EXPECT_EQ(p.m_nSelectedNationID, sampledata::kSamplePlayerNationID);
  // The view buttons never reach the governor mode.
  for (int32_t nID : {PALACE_BTN_VIEW_CITY, PALACE_BTN_VIEW_ARMIES, PALACE_BTN_VIEW_NATION}) {
    press(nID);
    EXPECT_NE(p.m_eMapViewMode, 2);
  }
  for (const CCastle* c : Campaign().m_castleList.m_lstCastles) {
    if (!c) continue;
    EXPECT_FALSE(p.GetSpriteState(c->m_nID + PALACE_BASE_CITY_FLAG).bVisible);
  }
}

TEST_F(PalaceTest, ARemovedArmyAndADeadPersonLeaveNothingBehind) {
  SetVariant(EGameVariant::Brask);
  CDDModeWrld& w = World();
  m_options.m_abHelpShown[PALACE_HELP_SHOWN_INDEX] = true;
  w.SpecificHandleMessage(nullptr, plat::WM_KEYDOWN, 'P', 0);
  CDDDlgPalace* p = w.GetOpenPalace();
  ASSERT_NE(p, nullptr);
  p->HideCurrentPage(true, true);
  p->EnterPage(PALACE_TAB_MAIN);
  CCampaignData& c = Campaign();
  // An army selected on the map goes.
  CWorldArmy* pArmy = nullptr;
  for (CWorldArmy* a : c.m_worldArmyList.m_lstArmies)
    if (a && (a->m_nType == 0 || a->m_nType == 1)) pArmy = a;
  ASSERT_NE(pArmy, nullptr);
  const int32_t nArmyID = pArmy->m_nID;
  p->m_lstSelectedArmyIDs.AddTail(nArmyID);
  p->m_nSelectedArmyRowID = nArmyID;
  pArmy->m_listPersons.Clear(false);
  ASSERT_TRUE(c.DeleteWorldArmy(pArmy));  // the map hears of it first, then the army goes
  EXPECT_EQ(c.m_worldArmyList.FindByID(nArmyID), nullptr);
  EXPECT_FALSE(p->m_lstSelectedArmyIDs.Contains(nArmyID));
  EXPECT_EQ(p->m_nSelectedArmyRowID, -1);
  EXPECT_FALSE(p->GetSpriteState(nArmyID + PALACE_BASE_ARMY).bExists);
  EXPECT_EQ(p->GetActiveModeTab(), PALACE_TAB_MAIN);
  p->SetMapViewArmies();
  Frame(*p, 16);

  // A person of the list, selected and lifted, dies.
  CPerson* pPerson = PlayerPerson();
  ASSERT_NE(pPerson, nullptr);
  p->BuildPersonList(0);
  bool bListed = false;
  for (CPerson* q : p->m_lstPersons.m_lstPersons) bListed = bListed || q == pPerson;
  ASSERT_TRUE(bListed);
  p->FillPersonListRows(true);
  const int32_t nRowID = CDDDlgPalace::PersonRowID(pPerson->m_nID, p->m_nColumnSet);
  ASSERT_TRUE(p->GetSpriteState(nRowID).bExists);
  p->m_lstSelectedPersonIDs.AddTail(pPerson->m_nID);
  p->m_lstSelectedRows.AddTail(0);
  p->m_nSelectedPersonID = pPerson->m_nID;
  p->m_lstTransferPersons.AddTail(pPerson);
  p->m_pSelectedPortrait = p->GetSprite(nRowID);
  const int32_t nID = pPerson->m_nID;
  pPerson->RemoveFromCampaign(1, -1, true);  // he is deleted
  EXPECT_EQ(p->m_nSelectedPersonID, -1);
  EXPECT_FALSE(p->m_lstSelectedPersonIDs.Contains(nID));
  EXPECT_TRUE(p->m_lstSelectedRows.IsEmpty());
  EXPECT_EQ(p->m_pSelectedPortrait, nullptr);
  EXPECT_EQ(p->m_lstTransferPersons.GetCount(), 0);
  EXPECT_FALSE(p->GetSpriteState(nRowID).bExists);
  for (CPerson* q : p->m_lstPersons.m_lstPersons) EXPECT_NE(q ? q->m_nID : -1, nID);
  // Frames and a refresh afterwards touch nothing of him.
  c.m_listChangedPersons.Clear(false);
  Frame(*p, 16);
  p->RefreshActivePage();
}

TEST_F(PalaceTest, ADialogOpenedWhileItsNestedDialogIsDeletedIsShown) {
  CDDDlgPalace& p = Palace();
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_ITEMS);
  auto* pHelp = new CDlgHelp(PALACE_HELP_CONTEXT, false);
  p.SetChildDialog(pHelp);
  pHelp->m_bCloseRequested = true;
  Frame(p, 16);  // the result handler opens the page help as the closing one goes
  auto* pNext = dynamic_cast<CDlgHelp*>(p.GetChildDialog());
  ASSERT_NE(pNext, nullptr);
  EXPECT_NE(pNext, pHelp);
  EXPECT_EQ(pNext->m_eHelpContext, HELP_CONTEXT_PALACE_SPECIAL_ITEM);
  Frame(p, 16);
  EXPECT_EQ(p.GetChildDialog(), pNext);
}

TEST_F(PalaceTest, UlvoAndIrdaRightClicksOpenThePersonnelInfoAndALeavingPersonIsTakenOff) {
  World();  // the sample campaign is loaded as the other variants' tests load it
  for (EGameVariant v : {EGameVariant::Irda, EGameVariant::Ulvo}) {
    SCOPED_TRACE(static_cast<int>(v));
    SetVariant(v);
    CDDDlgPalace& p = Palace();
    p.HideCurrentPage(true, true);
    p.EnterPage(PALACE_TAB_MAIN);
    CPerson* pPerson = PlayerPerson();
    ASSERT_NE(pPerson, nullptr);
    const int32_t nID = pPerson->m_nID;
    const int32_t nSet = p.LoadPortrait(pPerson);
    ASSERT_EQ(nSet, nID + PALACE_PORTRAIT_FULL);
    constexpr int32_t kPortrait = 9990001;
    auto rightClick = [&] {
      ASSERT_NE(p.NewSprite2(p.GetImageSet(nSet), kPortrait, 500, 400, 32000), nullptr);
      Send(p, plat::WM_RBUTTONDOWN, 0, (405 << 16) | 505);
    };
    // A person's own sprites, some with a child, that a leaving person loses.
    CDDImageSet* pSet = p.GetImageSet(nSet);
    p.NewSprite2(pSet, nID + 1715729, 0, 0, 10);
    CDDSprite* pListed = p.NewSprite2(pSet, nID + 1615725, 0, 0, 10);
    CDDSprite* pChild = p.NewSprite2(pListed, pSet, 9990002, 0, 0, 11);
    ASSERT_NE(pChild, nullptr);
    pListed->SetVisible(true);
    pChild->SetVisible(true);

    // Closed with no flag set: nothing goes, the clicked portrait is forgotten.
    rightClick();
    auto* pInfo = dynamic_cast<CDDDlgPersonnelInfo*>(p.GetChildDialog());
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->m_nType, DIALOG_TYPE_PERSONNEL_INFO);
    EXPECT_EQ(pInfo->m_nPersonID, nID);
    EXPECT_EQ(pInfo->m_rect.GetLeft(), 213);
    EXPECT_EQ(pInfo->m_rect.GetTop(), 171);
    EXPECT_EQ(p.m_pRightClickedSprite, p.GetSprite(kPortrait));
    pInfo->m_bCloseRequested = true;
    Frame(p, 16);
    EXPECT_EQ(p.GetChildDialog(), nullptr);
    EXPECT_EQ(p.m_pRightClickedSprite, nullptr);
    EXPECT_TRUE(p.GetSpriteState(kPortrait).bExists);
    EXPECT_TRUE(p.GetSpriteState(nID + 1715729).bExists);
    EXPECT_TRUE(pListed->IsVisible());

    // Executed: his portraits go, his other sprites hide with their children.
    p.DeleteSprite(kPortrait);
    rightClick();
    pInfo = dynamic_cast<CDDDlgPersonnelInfo*>(p.GetChildDialog());
    ASSERT_NE(pInfo, nullptr);
    pInfo->m_bExecuted = true;
    pInfo->m_bCloseRequested = true;
    Frame(p, 16);
    EXPECT_EQ(p.m_pRightClickedSprite, nullptr);
    EXPECT_FALSE(p.GetSpriteState(kPortrait).bExists);
    EXPECT_FALSE(p.GetSpriteState(nID + 1715729).bExists);
    EXPECT_FALSE(pListed->IsVisible());
    EXPECT_FALSE(pChild->IsVisible());
    m_pPalace.reset();
  }
}

TEST_F(PalaceTest, ARightClickDuringADragOpensNothing) {
  World();
  SetVariant(EGameVariant::Irda);
  CDDDlgPalace& p = Palace();
  CPerson* pPerson = PlayerPerson();
  ASSERT_NE(pPerson, nullptr);
  const int32_t nSet = p.LoadPortrait(pPerson);
  CDDSprite* pPortrait = p.NewSprite2(p.GetImageSet(nSet), 9990001, 500, 400, 32000);
  ASSERT_NE(pPortrait, nullptr);
  p.m_pSelectedPortrait = pPortrait;
  Send(p, plat::WM_RBUTTONDOWN, 0, (405 << 16) | 505);
  EXPECT_EQ(p.GetChildDialog(), nullptr);
  EXPECT_EQ(p.m_pRightClickedSprite, nullptr);
}

TEST_F(PalaceTest, TheAdvisorButtonGivesTheAdvisorsAdviceOnTheActivePage) {
  SetVariant(EGameVariant::Brask);
  // One tip of the main page and one of the marriage page, on text blocks the sample has.
  int32_t nMainTip = -1, nMarriageTip = -1;
  ASSERT_TRUE(s_defs.Lookup("LOCALTEXT_STD_TALK_A_NATION_SITUATION_CAPITAL_IN_DANGER", nMainTip));
  ASSERT_TRUE(s_defs.Lookup("LOCALTEXT_STD_TALK_A_GENERIC", nMarriageTip));
  ASSERT_NE(nMainTip, nMarriageTip);
  s_defs.m_mapValues["LOCALTEXT_STD_TALK_A_TRANSFER_TRAVELLING_TIME"] = nMainTip;
  s_defs.m_mapValues["LOCALTEXT_STD_TALK_A_MARRIAGE_INCRASE_FRIENDSHIP"] = nMarriageTip;
  struct Forget {
    ~Forget() {
      s_defs.m_mapValues.erase("LOCALTEXT_STD_TALK_A_TRANSFER_TRAVELLING_TIME");
      s_defs.m_mapValues.erase("LOCALTEXT_STD_TALK_A_MARRIAGE_INCRASE_FRIENDSHIP");
    }
  } forget;

  CDDDlgPalace& p = Palace();
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_MAIN);
  ASSERT_NE(p.m_pPlayerNation, nullptr);
  CPerson* pAdvisor = p.m_pPlayerNation->GetBestCapitalPerson(false, false);
  ASSERT_NE(pAdvisor, nullptr);
  m_options.ClearGivenAdvice();

  CDDSprite* pButton = p.GetSprite(PALACE_SPRITE_ADVISOR);
  ASSERT_NE(pButton, nullptr);
  const int32_t x = pButton->m_nX + pButton->m_nWidth / 2;
  const int32_t y = std::max(0, pButton->m_nY) + 2;
  // Released on the button that is not pressed: no advice.
  pButton->SetColumn(0);
  Send(p, plat::WM_LBUTTONUP, 0, (y << 16) | x);
  EXPECT_EQ(p.GetChildDialog(), nullptr);
  EXPECT_TRUE(m_options.m_lstGivenAdvice.IsEmpty());

  pButton->SetColumn(2);
  Send(p, plat::WM_LBUTTONUP, 0, (y << 16) | x);
  auto* pAdvice = dynamic_cast<CDDDlgClickableImage*>(p.GetChildDialog());
  ASSERT_NE(pAdvice, nullptr);
  EXPECT_EQ(pAdvice->m_nID, 38);
  EXPECT_EQ(pAdvice->m_anOwnerData[0], -1);
  EXPECT_EQ(pAdvice->m_pPerson, pAdvisor);
  EXPECT_EQ(pAdvice->m_rect.GetLeft(), 213);
  EXPECT_EQ(pAdvice->m_rect.GetTop(), 171);
  // The main page's tip was given, not the marriage page's.
  EXPECT_TRUE(m_options.HasGivenAdvice(nMainTip));
  EXPECT_FALSE(m_options.HasGivenAdvice(nMarriageTip));
  // Closing it changes nothing.
  pAdvice->m_bCloseRequested = true;
  Frame(p, 16);
  EXPECT_EQ(p.GetChildDialog(), nullptr);
  EXPECT_EQ(p.GetActiveModeTab(), PALACE_TAB_MAIN);

  // On the marriage page the advisor speaks of marriages.
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_MARRIAGE);
  pButton->SetColumn(2);
  Send(p, plat::WM_LBUTTONUP, 0, (y << 16) | x);
  ASSERT_NE(dynamic_cast<CDDDlgClickableImage*>(p.GetChildDialog()), nullptr);
  EXPECT_TRUE(m_options.HasGivenAdvice(nMarriageTip));
}

TEST_F(PalaceTest, NoPlayerNationGivesNoAdvice) {
  SetVariant(EGameVariant::Brask);
  CDDDlgPalace& p = Palace();
  p.m_pPlayerNation = nullptr;
  p.ShowAdvisorAdvice();
  EXPECT_EQ(p.GetChildDialog(), nullptr);
}

TEST_F(PalaceTest, ThePalaceFindsItsPicturesAndThePlayersPersonsPortraitsInTheSampleSet) {
  World();
  NewLog();
  CDDDlgPalace& p = Palace();
  // The rows show each person in his own tiny and mini portraits, not the default ones.
  int nPersons = 0;
  for (CPerson* q : Campaign().m_personList.m_lstPersons)
    if (q && q->m_nNationID == sampledata::kSamplePlayerNationID) {
      p.LoadTinyPortrait(q);
      p.LoadMiniPortrait(q);
      ++nPersons;
    }
  EXPECT_GT(nPersons, 0);
  const std::string log = NewLog();
  EXPECT_FALSE(HasLoadError(log)) << log;
}

}  // namespace
