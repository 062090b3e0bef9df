// The tournament: the choice of the player's nation and the opponent, Rest once, Reset, the end
// of the contest, the saved contest and its return from a battle, the battle it hands to the
// deployment screen and the battlefield it draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/ModeFactory.h"
#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"
#include "menus/DDModeTournament.h"
#include "menus/records/CmpgnEndInfo.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "sampledata/LocalTextFiles.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/ModeIds.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"
#include "support/TestRenderer.h"

namespace {

namespace fs = std::filesystem;

// The mode as a test owns it: what it would hand over goes with it.
struct TestTournament : CDDModeTournament {
  // The pointer goes straight to the base mode, so a test can pass the same kind of record that a
  // previous screen would hand over.
  explicit TestTournament(CDDInterModeDataObj* p) : CDDModeTournament(p) {}
  // Frees what the next mode would normally take over. A campaign may still hang on the tournament
  // itself or already sit in the outgoing record, as a battle payload or as an end-of-contest
  // payload. The payload must be looked at before m_pInterModeData is deleted. The pointers are
  // nulled because the base destructor runs after this body and must not meet freed memory.
  ~TestTournament() override {
    delete m_TournamentInfo.m_pCampaignData;
    m_TournamentInfo.m_pCampaignData = nullptr;
    if (m_pInterModeData) {
      if (auto* t = dynamic_cast<CTctcInfo*>(m_pInterModeData->m_pData)) delete t->m_pCampaignData;
      if (auto* e = dynamic_cast<CCmpgnEndInfo*>(m_pInterModeData->m_pData)) delete e->m_pCampaignData;
      delete m_pInterModeData; m_pInterModeData = nullptr;
    }
  }
};

// Each test gets its own copy of the sample set, its own text manager and a fixed clock. The modes
// under test reach these through globals, so SetUp() has to fill the globals before a mode is
// built and TearDown() has to empty them again.
class TournamentTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    setenv("DRAVOLEN_MESSAGE_BOXES", "log", 1);
    CopySampleSet(m_dir.Path(), {"Brask"});
    // The manager is published in the global before the text definitions and fonts are loaded. It
    // is given the address of m_defs, which is why the map is a fixture member and not a local of
    // SetUp(). The map is attached before Read() loads the text file.
    m_pTexts = std::make_unique<CLocalTextManager>(sampledata::kLocalTextBlocks);
    g_pLocalTextManager = m_pTexts.get();
    GAME_ReadTextDefs(&m_defs);
    m_pTexts->SetTextDefsMap(&m_defs);
    GAME_RegisterFontNames();
    m_pTexts->Read(FILE_GetFileName(10009).c_str(), 0);
    GAME_LoadFonts();
    g_pRenderer = &m_renderer;
    // Time stands still for the test. The local seconds matter because the battlefield of an
    // ordinary tournament battle is picked from them; the battlefield test replaces the 17 with
    // its own values.
    plat::SetTestClock(1000);
    plat::SetTestLocalSeconds(17);
  }
  // The fixture's members are destroyed only after this has run, so the global text manager
  // pointer is cleared while m_pTexts still exists.
  void TearDown() override {
    plat::SetTestLocalSeconds(-1);
    plat::ReleaseTestClock();
    g_FontManager.RemoveAllFonts(true);
    g_FontManager.RemoveAllFontFiles();
    g_pLocalTextManager = nullptr;
    ShellTest::TearDown();
  }
  // A tournament entered with the record (a default one from the main menu), initialised.
  static std::unique_ptr<TestTournament> Start(CTournamentInfo* pInfo = new CTournamentInfo) {
    auto t = std::make_unique<TestTournament>(pInfo);
    // A gtest ASSERT macro needs a void function, so a failed Init() is recorded here and the mode
    // is still returned to the test.
    EXPECT_EQ(t->Init(), 0);
    return t;
  }
  // Packs a position as mouse messages carry it, x in the low word and y in the high word. The
  // casts to WORD keep 16 bits, so a coordinate of -1 travels as 65535.
  static LPARAM At(CPoint2i pt) {
    return plat::MAKELPARAM(static_cast<WORD>(pt.m_nX), static_cast<WORD>(pt.m_nY));
  }
  // The halves are integer divisions: a sprite at x 100 with width 51 gives 125. An unknown id
  // gives (-1, -1) instead of failing.
  static CPoint2i Centre(const CDDMode& m, int32_t id) {
    const CDDSprite* p = m.m_pScene->GetSprite(id);
    return p ? CPoint2i(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2) : CPoint2i(-1, -1);
  }
  // A click on the sprite: the button takes its pressed look, then the release acts.
  static void Click(CDDMode& m, int32_t id) {
    // The point is taken once, before any message, so the whole click lands on one spot even if
    // handling a message changes the scene. Visibility is not checked here, which lets a test
    // click on a hidden button and see that nothing happens.
    const CPoint2i pt = Centre(m, id);
    if (auto* b = dynamic_cast<CDDCmdBtn*>(m.m_pScene->GetSprite(id))) b->SetPressed(true);
    m.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(pt));
    m.HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, At(pt));
    // The button is looked up again instead of keeping the first pointer across HandleMessage(),
    // and the pressed look is set once more because the release acts on it. A sprite that is no
    // CDDCmdBtn gets only the mouse messages.
    if (auto* b = dynamic_cast<CDDCmdBtn*>(m.m_pScene->GetSprite(id))) b->SetPressed(true);
    m.HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, At(pt));
  }
  // A sprite that does not exist counts as not shown, so a false result does not tell a hidden
  // sprite from an absent one.
  static bool Shown(const CDDMode& m, int32_t id) {
    const CDDSprite* p = m.m_pScene->GetSprite(id);
    return p && p->IsVisible();
  }
  // No tooltip block, a block without text and an empty text all come back as an empty string, so
  // one comparison with u"" covers "no tooltip".
  static std::u16string Tooltip(const CDDMode& m) {
    const CTextBlock* p = m.m_pScene->GetTextBlock(TOURNAMENT_TOOLTIP);
    return p && p->m_pszText ? std::u16string(p->m_pszText.get()) : std::u16string();
  }
  static std::u16string TextOf(const char* key) {
    const CTextBlock* p = g_pLocalTextManager->GetTextBlockByTag(key);
    return p && p->m_pszText ? std::u16string(p->m_pszText.get()) : std::u16string();
  }
  // Ownership stays with the mode. The result is null once the campaign has been handed on or
  // given up, so tests fetch it again after each click.
  static CCampaignData* Campaign(const CDDModeTournament& t) { return t.m_TournamentInfo.m_pCampaignData; }

  CTestRenderer m_renderer;
  // Constructed before SetUp() points g_pRenderer at the test renderer, and, being declared after
  // m_renderer, destroyed before it.
  ScopedValue<CRenderer*> m_rendererInUse{g_pRenderer};
  std::unique_ptr<CLocalTextManager> m_pTexts;
  CStrToIntMap m_defs;
};

TEST_F(TournamentTest, ThePlayerPicksANationThenOpponentsRestsOnceAndResets) {
  auto t = Start();
  ASSERT_NE(Campaign(*t), nullptr);
  // A fresh contest begins with no nation chosen.
  EXPECT_FALSE(Shown(*t, TOURNAMENT_REST));
  EXPECT_FALSE(Shown(*t, TOURNAMENT_ATTACK));
  // Brask leaves nations 8 and 12 out; the panel nations have their buttons.
  EXPECT_EQ(t->m_pScene->GetSprite(12 + TOURNAMENT_NATION_BUTTON), nullptr);
  // A nation's button has the nation's id plus a fixed offset as its sprite id, and the clicks
  // below use the same sum.
  ASSERT_TRUE(Shown(*t, 9 + TOURNAMENT_NATION_BUTTON));
  // Away from the nation buttons the tooltip is the prompt for the current step, so the same point
  // is probed again after the first pick to see the prompt change.
  t->HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(CPoint2i(1000, 10)));
  EXPECT_EQ(Tooltip(*t), TextOf("LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_SELECT_PLAYER_NATION"));

  Click(*t, 9 + TOURNAMENT_NATION_BUTTON);  // the first pick: the player's nation
  EXPECT_EQ(Campaign(*t)->m_nPlayerNationID, 9);
  EXPECT_TRUE(Shown(*t, TOURNAMENT_REST));
  EXPECT_TRUE(Shown(*t, TOURNAMENT_PLAYER_BANNER));
  EXPECT_FALSE(Shown(*t, TOURNAMENT_ATTACK));
  t->HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(CPoint2i(1000, 10)));
  EXPECT_EQ(Tooltip(*t), TextOf("LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_SELECT_OPPONENT_NATION"));

  Click(*t, 2 + TOURNAMENT_NATION_BUTTON);  // later picks: the opponent
  EXPECT_EQ(Campaign(*t)->m_nPlayerNationID, 9);
  EXPECT_EQ(t->m_nOpponentNationID, 2);
  EXPECT_TRUE(Shown(*t, TOURNAMENT_ATTACK));
  EXPECT_TRUE(Shown(*t, TOURNAMENT_OPPONENT_BANNER));
  t->HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(Centre(*t, 4 + TOURNAMENT_NATION_BUTTON)));
  EXPECT_EQ(Tooltip(*t), TextOf("LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_CLICK_TO_SELECT_NEW_OPPONENT"));
  t->HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(Centre(*t, 9 + TOURNAMENT_NATION_BUTTON)));
  EXPECT_EQ(Tooltip(*t), u"");  // over the player's own button

  Click(*t, 9 + TOURNAMENT_NATION_BUTTON);  // the player's own nation hides Attack
  // The player's own nation is stored as the opponent all the same; only Attack disappears. The
  // opponent id alone therefore does not say that a battle can start.
  EXPECT_EQ(t->m_nOpponentNationID, 9);
  EXPECT_FALSE(Shown(*t, TOURNAMENT_ATTACK));

  // Rest resupplies the capitals once and hides itself.
  CCastle* pCapital = Campaign(*t)->m_nationList.GetNationByID(9)->GetCapital();
  const int32_t nBefore = pCapital->m_resource.m_nLightInfantry + pCapital->m_resource.m_nHeavyInfantry;
  const int nTroopsBefore = pCapital->GetTotalTroops(false);
  Click(*t, TOURNAMENT_REST);
  EXPECT_FALSE(Shown(*t, TOURNAMENT_REST));
  // Troops and infantry stock are added up so that a mere shift between them would not pass: 50
  // troops and 100 in stock make 150, and moving 30 across still makes 150. The sum has to change,
  // so Rest must bring in something new.
  EXPECT_NE(pCapital->GetTotalTroops(false) + pCapital->m_resource.m_nLightInfantry +
                pCapital->m_resource.m_nHeavyInfantry,
            nTroopsBefore + nBefore);
  const int nAfterRest = pCapital->GetTotalTroops(false);
  Click(*t, TOURNAMENT_REST);  // hidden: nothing more
  EXPECT_EQ(pCapital->GetTotalTroops(false), nAfterRest);

  Click(*t, TOURNAMENT_RESET);
  // -1 stands for "none chosen" for both the player and the opponent, which puts the contest back
  // at the first pick.
  EXPECT_EQ(Campaign(*t)->m_nPlayerNationID, -1);
  EXPECT_EQ(t->m_nOpponentNationID, -1);
  EXPECT_FALSE(Shown(*t, TOURNAMENT_PLAYER_BANNER));
  EXPECT_FALSE(Shown(*t, TOURNAMENT_OPPONENT_BANNER));
  EXPECT_FALSE(Shown(*t, TOURNAMENT_ATTACK));
}

TEST_F(TournamentTest, TheFourButtonsCarryTheirLabelsOnThemselves) {
  auto t = Start();
  struct Case {
    int32_t nID;
    const char* pszKey;
  };
  const Case cases[] = {{TOURNAMENT_RETURN, "LOCALTEXT_Ulvo_BUTTON_LABEL_RETURN_TO_GAME"},
                        {TOURNAMENT_ATTACK, "LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_ATTACK"},
                        {TOURNAMENT_REST, "LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_REST"},
                        {TOURNAMENT_RESET, "LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_RESET"}};
  for (const Case& c : cases) {
    // The cast gives null for a missing sprite as well as for one that is no button, and the
    // ASSERT then ends the test before the captions are read.
    auto* b = dynamic_cast<CDDCmdBtn*>(t->m_pScene->GetSprite(c.nID));
    ASSERT_NE(b, nullptr) << c.nID;
    // One label for every look, drawn 3 pixels below the button's top; none stands apart in the
    // scene, where it would be drawn at the top left of the screen.
    ASSERT_NE(b->m_pNormalCaption, nullptr) << c.nID;
    // This compares pointers: both looks share one caption object, so a change to its text shows
    // in either look.
    EXPECT_EQ(b->m_pPressedCaption, b->m_pNormalCaption) << c.nID;
    EXPECT_EQ(std::u16string(b->m_pNormalCaption->GetText()), TextOf(c.pszKey)) << c.nID;
    EXPECT_EQ(b->GetCaptionOffset(), CPoint2i(0, 3)) << c.nID;
    EXPECT_EQ(t->m_pScene->GetTextBlock(c.nID), nullptr) << c.nID;
  }
}

TEST_F(TournamentTest, AttackHandsTheCapitalsBattleToTheDeploymentScreen) {
  auto t = Start();
  Click(*t, 9 + TOURNAMENT_NATION_BUTTON);
  Click(*t, 4 + TOURNAMENT_NATION_BUTTON);
  Click(*t, TOURNAMENT_ATTACK);
  // Attack signals the change within the click itself, with no frame step in between, unlike
  // Return.
  ASSERT_TRUE(t->m_bModeChangeSignalled);
  EXPECT_EQ(t->m_pInterModeData->m_nNextMode, MODE_TCTC);
  auto* p = dynamic_cast<CTctcInfo*>(t->m_pInterModeData->m_pData);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_nBattleKind, TCTC_KIND_TOURNAMENT);
  EXPECT_EQ(p->m_nNumArmies, 2);
  ASSERT_NE(p->m_pCampaignData, nullptr);
  EXPECT_EQ(Campaign(*t), nullptr);  // the record carries the campaign on
  // The player's side: the attacker unless his capital must be defended.
  const bool bDefends = p->m_pCampaignData->IsNationWeak(9);
  EXPECT_EQ(p->m_nNationIDs[bDefends ? 1 : 0], 9);
  EXPECT_EQ(p->m_nNationIDs[bDefends ? 0 : 1], 4);
  EXPECT_EQ(p->m_PlayerSet.m_aPlayers[bDefends ? 1 : 0].m_nControlType, 0);
  EXPECT_NE(NewLog().find("HandleEngagementData - end (go to battle)"), std::string::npos);
}

TEST_F(TournamentTest, AnOpponentWithoutCapitalLeavesTheScreenAndTheSavedRecord) {
  const std::string tci = FILE_GetFileName(10153);
  fs::create_directories(fs::path(plat::ResolvePath(tci.c_str())).parent_path());
  {
    std::ofstream out(plat::ResolvePath(tci.c_str()), std::ios::binary);
    // The text is only a marker: if Attack wrote its record before finding out that the battle
    // cannot take place, the marker would be gone.
    out << "an earlier battle";
  }
  auto t = Start();
  Click(*t, TOURNAMENT_RESET);
  Click(*t, 9 + TOURNAMENT_NATION_BUTTON);
  Click(*t, 4 + TOURNAMENT_NATION_BUTTON);
  // The capital is taken away after the pick, so the nation still has its button and is accepted
  // as opponent, and it is Attack that meets the missing capital.
  Campaign(*t)->m_nationList.GetNationByID(4)->m_nCapitalID = -1;
  Click(*t, TOURNAMENT_ATTACK);
  EXPECT_FALSE(t->m_bModeChangeSignalled);
  EXPECT_NE(Campaign(*t), nullptr);
  std::ifstream in(plat::ResolvePath(tci.c_str()), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "an earlier battle");
  EXPECT_NE(NewLog().find("the tournament stays"), std::string::npos);
}

TEST_F(TournamentTest, TheContestIsWonAtTheVariantsCountAndLostFirst) {
  EXPECT_EQ(CDDModeTournament::GetWinningCount(), 12);
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Pemra}) {
    SetVariant(v);
    EXPECT_EQ(CDDModeTournament::GetWinningCount(), 7);
  }
  // Back to Brask before any campaign is read, since SetUp() copied only that sample set.
  SetVariant(EGameVariant::Brask);
  struct Case {
    int nEmptyNations;     // panel nations without capital: defeated
    bool bPlayerDefeated;  // the player's capital is spent
    int nNext;
    bool bVictory;
  };
  // The winning count here is 12, so 11 defeated nations leave the contest running, shown as -1.
  // The third case meets both conditions at once and must end in defeat, which fixes the order of
  // the two checks.
  const Case cases[] = {{12, false, MODE_CMPGNEND, true},
                        {11, false, -1, false},
                        {12, true, MODE_CMPGNEND, false},
                        {0, true, MODE_CMPGNEND, false}};
  for (const Case& k : cases) {
    // Every case reads a fresh campaign, because the mode of the previous case took its campaign
    // along and freed it.
    CCampaignData* c = CCampaignDataList::ReadStartCampaign();
    ASSERT_NE(c, nullptr);
    // The sample's panel nations stand strong; nations without capital are out.
    for (int i = 0; i < k.nEmptyNations; ++i) c->CreateNation(40 + i);
    c->m_nPlayerNationID = 9;
    if (k.bPlayerDefeated) {
      // Nobody of the capital leads troops any more (the armies come home first).
      c->m_worldArmyList.DisbandAll();
      for (CPerson* p : c->m_nationList.GetNationByID(9)->GetCapital()->m_personList.m_lstPersons)
        p->m_nTroopCount = 0;
    }
    auto* pInfo = new CTournamentInfo;
    pInfo->m_pCampaignData = c;  // back from a battle
    auto t = std::make_unique<TestTournament>(pInfo);
    EXPECT_EQ(t->Init(), 0);
    // The outgoing record is read only after a signalled change.
    const int next = t->m_bModeChangeSignalled ? t->m_pInterModeData->m_nNextMode : -1;
    EXPECT_EQ(next, k.nNext) << k.nEmptyNations << k.bPlayerDefeated;
    if (next == MODE_CMPGNEND) {
      auto* e = dynamic_cast<CCmpgnEndInfo*>(t->m_pInterModeData->m_pData);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->m_bVictory, k.bVictory);
      EXPECT_EQ(e->m_nOrigin, 4);
      // The same object is passed on, not a copy, so exactly one holder may free it.
      EXPECT_EQ(e->m_pCampaignData, c);
    }
  }
}

TEST_F(TournamentTest, TheContestIsSavedOnReturnFromABattleAndResumedFromTheMenu) {
  CCampaignData* c = CCampaignDataList::ReadStartCampaign();
  ASSERT_NE(c, nullptr);
  c->m_nPlayerNationID = 9;
  // Init() is not called on this mode. The derived destructor drops the campaign before the base
  // destructor runs, so the saved contest can only come from the constructor.
  auto* pBack = new CTournamentInfo;  // as the after-battle screen hands it back
  pBack->m_pCampaignData = c;
  pBack->m_nOrigin = 4;
  { TestTournament back(pBack); }
  ASSERT_TRUE(fs::exists(plat::ResolvePath(CDDModeTournament::GetSavePath().c_str())));
  {
    auto t = Start();  // from the main menu: the saved contest
    EXPECT_EQ(Campaign(*t)->m_nPlayerNationID, 9);
  }
  {
    auto* pNew = new CTournamentInfo;
    // The flag wins over the saved contest on disk. Entering a new contest also leaves that file
    // as it was: the rename below needs it, and nation 9 is read from it again.
    pNew->m_bNewTournament = 1;  // a new contest starts from the start list
    auto t = Start(pNew);
    EXPECT_EQ(Campaign(*t)->m_nPlayerNationID, -1);
  }
  // A contest supplied with the data is read when the game wrote none.
  fs::create_directories(fs::path(plat::ResolvePath(CDDModeTournament::GetSuppliedSavePath().c_str())).parent_path());
  // Moved, not copied, so nothing remains at the game's own path and nation 9 can come only from
  // the supplied file.
  fs::rename(plat::ResolvePath(CDDModeTournament::GetSavePath().c_str()),
             plat::ResolvePath(CDDModeTournament::GetSuppliedSavePath().c_str()));
  auto t = Start();
  EXPECT_EQ(Campaign(*t)->m_nPlayerNationID, 9);
  // Return: the campaign goes and the main menu follows at the next frame.
  Click(*t, TOURNAMENT_RETURN);
  // Return works in two steps: the click already gives up the campaign, while the mode change
  // waits for SpecificAction(). Code running between the two must cope with a null campaign.
  EXPECT_EQ(Campaign(*t), nullptr);
  EXPECT_FALSE(t->m_bModeChangeSignalled);
  t->SpecificAction();
  ASSERT_TRUE(t->m_bModeChangeSignalled);
  EXPECT_EQ(t->m_pInterModeData->m_nNextMode, MODE_MENU);
}

TEST_F(TournamentTest, TheBattlefieldFollowsTheOpponentOrTheSecondsOfTheClock) {
  // With true as first argument the second one decides the name, through a table that differs by
  // variant.
  EXPECT_EQ(CDDModeTournament::PickTerrainDataName(true, 1), "bttl_data_TerrainData_Brask_C5");
  EXPECT_EQ(CDDModeTournament::PickTerrainDataName(true, 11), "bttl_data_TerrainData_Brask_C2");
  EXPECT_EQ(CDDModeTournament::PickTerrainDataName(true, 12), "bttl_data_TerrainData_Brask_C1");
  SetVariant(EGameVariant::Ulvo);
  EXPECT_EQ(CDDModeTournament::PickTerrainDataName(true, 5), "bttl_data_TerrainData_Ulvo_Castle8");
  EXPECT_EQ(CDDModeTournament::PickTerrainDataName(true, 0), "bttl_data_TerrainData_Ulvo_Castle7");
  SetVariant(EGameVariant::Brask);
  // Indexed by a draw from 1 to 18, so entry 0 is never used. Field6 (3 and 6) and Field2 (8 and
  // 15) stand twice and each come up in 2 of 18 draws.
  const char* const kFields[19] = {nullptr, "Field4", "Field9", "Field6", "Field5", "Field14", "Field6",
                                   "Field15", "Field2", "Field7", "River6", "Field10", "Field11", "Field8",
                                   "Field18", "Field2", "Field12", "Field13", "Field17"};
  for (int s : {0, 17, 59}) {
    plat::SetTestLocalSeconds(s);
    // The expected index repeats the draw: stream 0 seeded with the second, then one number from 1
    // to 18. The test has already used up that number, so the mode must seed again from the clock
    // to arrive at the same one.
    SeedRandomStream(0, static_cast<uint32_t>(s));
    const int r = RandomInt(1, 18, 0, __FILE__, __LINE__);
    const std::string name = CDDModeTournament::PickTerrainDataName(false, 4);
    // The field names carry the Ulvo prefix although the variant is Brask at this point.
    EXPECT_EQ(name, std::string("bttl_data_TerrainData_Ulvo_") + kFields[r]) << s;
    // Another nation and a second call change nothing: with false the second argument has no
    // effect, and each call starts the draw afresh.
    EXPECT_EQ(CDDModeTournament::PickTerrainDataName(false, 9), name);  // the same second
  }
}

}  // namespace

namespace {

TEST_F(TournamentTest, TheModeFactoryMakesTheTournamentWhereTheVariantHasOne) {
  struct Case {
    EGameVariant v;
    bool bMade;
  };
  const Case cases[] = {{EGameVariant::Brask, true},
                        {EGameVariant::Ozul, false},
                        {EGameVariant::Irda, false}};
  for (const Case& k : cases) {
    SetVariant(k.v);
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(new CTournamentInfo);
    (void)GAME_InitMode(MODE_TOURNAMENT, pRecord);
    // The cast gives null both when no mode was made and when the mode is of another type, so one
    // check covers either way of having no tournament.
    auto* pMode = dynamic_cast<CDDModeTournament*>(g_pCurrentMode);
    EXPECT_EQ(pMode != nullptr, k.bMade) << VariantName(k.v);
    if (pMode) {
      EXPECT_EQ(pMode->m_nModeId, MODE_TOURNAMENT);
      EXPECT_NE(pMode->m_TournamentInfo.m_pCampaignData, nullptr);
      // The factory makes a plain CDDModeTournament, not the test's subclass, so the campaign and
      // the record are freed by hand before the mode.
      delete pMode->m_TournamentInfo.m_pCampaignData;
      pMode->m_TournamentInfo.m_pCampaignData = nullptr;
      delete pMode->m_pInterModeData;
      pMode->m_pInterModeData = nullptr;
      delete pMode;
    }
    // Cleared for every case, so the next round cannot take the deleted mode for a newly made one.
    g_pCurrentMode = nullptr;
  }
  SetVariant(EGameVariant::Brask);
}

}  // namespace
