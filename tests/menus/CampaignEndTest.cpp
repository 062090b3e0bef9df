// The campaign end of the lettered variants: the report after the film (counters, portraits and
// their pages, the score table and its toggle), the successor choice or the exit question behind
// Return, and each way out: the main menu, the tournament and the campaign map with a successor.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ModeFactory.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgSuccessorSel.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "menus/DDModeCmpgnEnd.h"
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

constexpr int32_t kPlayerNation = 12;
constexpr int32_t kRulerID = 266;

// The screen as a test owns it: a continued campaign it handed over goes with it.
struct TestCampaignEnd : CDDModeCmpgnEndUlvo {
  explicit TestCampaignEnd(CDDInterModeDataObj* p) : CDDModeCmpgnEndUlvo(p) {}
  ~TestCampaignEnd() override {
    if (!m_pInterModeData) return;
    if (auto* w = dynamic_cast<CWorldInfo*>(m_pInterModeData->m_pData))
      if (w->m_ppContinuedCampaign) delete *w->m_ppContinuedCampaign;
    delete m_pInterModeData;
  }
};

class CampaignEndTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    setenv("DRAVOLEN_MESSAGE_BOXES", "log", 1);
    CopySampleSet(m_dir.Path(), {"Brask", "images"});
    m_pTexts = std::make_unique<CLocalTextManager>(sampledata::kLocalTextBlocks);
    g_pLocalTextManager = m_pTexts.get();
    GAME_ReadTextDefs(&m_defs);
    m_pTexts->SetTextDefsMap(&m_defs);
    GAME_RegisterFontNames();
    m_pTexts->Read(FILE_GetFileName(10009), 0);
    GAME_LoadFonts();
    g_pRenderer = &m_renderer;
    plat::SetTestClock(1000);
  }
  void TearDown() override {
    plat::ReleaseTestClock();
    g_FontManager.RemoveAllFonts(true);
    g_FontManager.RemoveAllFontFiles();
    g_pLocalTextManager = nullptr;
    ShellTest::TearDown();
  }

  // Campaign 0 of the start list with Brennmark as the player's nation.
  static CCampaignData* Campaign() {
    CCampaignData* c = CCampaignDataList::ReadStartCampaign();
    EXPECT_NE(c, nullptr);
    if (c) c->m_nPlayerNationID = kPlayerNation;
    return c;
  }
  // The screen as the tournament opens it, its film over (the sample films do not play here).
  static std::unique_ptr<TestCampaignEnd> Open(CCampaignData* c, bool bVictory = false,
                                               int32_t nOrigin = CMPGNEND_ORIGIN_TOURNAMENT) {
    auto* pInfo = new CCmpgnEndInfo;
    pInfo->m_pCampaignData = c;
    pInfo->m_bVictory = bVictory;
    pInfo->m_nOrigin = nOrigin;
    auto screen = std::make_unique<TestCampaignEnd>(pInfo);
    EXPECT_EQ(screen->Init(), 0);
    if (!screen->m_bReportBuilt) screen->OnVideoFinished();
    return screen;
  }
  static LPARAM At(CPoint2i pt) {
    return plat::MAKELPARAM(static_cast<WORD>(pt.m_nX), static_cast<WORD>(pt.m_nY));
  }
  static void Click(CDDMode& m, int32_t id) {
    const CDDSprite* p = m.m_pScene->GetSprite(id);
    ASSERT_NE(p, nullptr) << id;
    const CPoint2i pt(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2);
    m.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(pt));
    m.HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, At(pt));
    if (auto* b = dynamic_cast<CDDCmdBtn*>(m.m_pScene->GetSprite(id))) b->SetPressed(true);
    m.HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, At(pt));
  }
  static bool Shown(const CDDMode& m, int32_t id) {
    const CDDSprite* p = m.m_pScene->GetSprite(id);
    return p && p->IsVisible();
  }
  static bool TextShown(const CDDMode& m, int32_t id) {
    const CTextBlock* p = m.m_pScene->GetTextBlock(id);
    return p && !(p->m_dwFlags & RF_HIDDEN);
  }
  static std::u16string Text(const CDDMode& m, int32_t id) {
    const CTextBlock* p = m.m_pScene->GetTextBlock(id);
    return p ? std::u16string(p->GetText()) : std::u16string();
  }
  static int NextMode(const CDDMode& m) {
    return m.m_bModeChangeSignalled ? m.m_pInterModeData->m_nNextMode : -1;
  }
  // Closes the open option dialog with the option chosen (0: declined).
  static void Answer(CDDMode& m, int nOption) {
    auto* d = dynamic_cast<CDDDlgMessageWithOptions*>(m.m_pCurrentDialog);
    ASSERT_NE(d, nullptr);
    d->m_bConfirmed = nOption != 0;
    d->m_nSelectedOption = nOption;
    m.CloseDialog();
  }
  // Adds living, notable persons with portraits to the player's capital.
  static void AddCapitalPersons(CCampaignData& c, int n) {
    CNation* pNation = c.m_nationList.GetNationByID(kPlayerNation);
    CCastle* pCapital = pNation->GetCapital();
    const CPerson* pModel = c.m_personList.FindById(kRulerID);
    for (int i = 0; i < n; ++i) {
      CPerson* p = c.CreatePerson(20000 + i);
      p->m_nNationID = kPlayerNation;
      p->m_nBirthYear = pModel->m_nBirthYear;
      p->m_nCombatSkill = 95;  // a notable person: plain generic characters stay off the report
      std::snprintf(p->m_szPortrait, sizeof p->m_szPortrait, "%s", pModel->m_szPortrait);
      CAMPAIGN_TransferPerson(*pCapital, *p);
    }
  }

  CTestRenderer m_renderer;
  ScopedValue<CRenderer*> m_rendererInUse{g_pRenderer};
  std::unique_ptr<CLocalTextManager> m_pTexts;
  CStrToIntMap m_defs;
};

TEST_F(CampaignEndTest, TheReportShowsTheCountersTheRulerAndToggleTheScore) {
  CCampaignData* c = Campaign();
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
  EXPECT_FALSE(TextShown(*screen, 1054));
  const CHistoryRecord* pStart = screen->FindReign(*c->m_personList.FindById(kRulerID));
  ASSERT_NE(pStart, nullptr);
  const int nMonths = (c->m_date.m_nYear - pStart->m_dateStart.m_nYear) * 12 + c->m_date.m_nMonth -
                      pStart->m_dateStart.m_nMonth;
  const std::string years = std::to_string((nMonths + 6) / 12);
  EXPECT_EQ(Text(*screen, 1057), std::u16string(years.begin(), years.end()))
      << "years of reign to the nearest year";
  Click(*screen, CMPGNEND_TOGGLE_SCORE);
  EXPECT_TRUE(screen->m_bScoreShown);
  EXPECT_TRUE(TextShown(*screen, 1054));
  EXPECT_FALSE(Shown(*screen, CMPGNEND_FIRST_PORTRAIT));
  EXPECT_TRUE(Shown(*screen, CMPGNEND_RULER_PORTRAIT)) << "the ruler stays";
  Click(*screen, CMPGNEND_TOGGLE_SCORE);
  EXPECT_FALSE(TextShown(*screen, 1054));
  EXPECT_TRUE(Shown(*screen, CMPGNEND_FIRST_PORTRAIT));
  EXPECT_EQ(screen->m_nCurrentPage, 1);
  // The reign record ends at the campaign's date.
  const CHistoryRecord* pReign = screen->FindReign(*c->m_personList.FindById(kRulerID));
  ASSERT_NE(pReign, nullptr);
  EXPECT_EQ(pReign->m_dateEnd.m_nYear, c->m_date.m_nYear);
}

TEST_F(CampaignEndTest, ThirtyPortraitsFillAPageAndNextAndPreviousTurnThem) {
  CCampaignData* c = Campaign();
  AddCapitalPersons(*c, 40);
  auto screen = Open(c);
  EXPECT_EQ(screen->m_nPageCount, 2);
  EXPECT_TRUE(Shown(*screen, CMPGNEND_NEXT));
  const CDDSprite* pFirstOfPage2 = screen->m_pScene->GetSprite(30 * 2 - 21);
  ASSERT_NE(pFirstOfPage2, nullptr);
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

TEST_F(CampaignEndTest, ASuccessorContinuesTheCampaignOnTheMap) {
  CCampaignData* c = Campaign();
  CPerson* pOld = c->m_personList.FindById(kRulerID);
  pOld->AdjustPopularity(50, 0);
  const int nOldPopularity = pOld->GetPopularity(false);
  auto screen = Open(c);
  Click(*screen, CMPGNEND_RETURN);
  auto* pChoice = dynamic_cast<CDDDlgSuccessorSel*>(screen->m_pCurrentDialog);
  ASSERT_NE(pChoice, nullptr) << "the nation's office holders stand in for a missing family";
  ASSERT_GE(screen->m_listCandidates.GetCount(), 1);
  EXPECT_LE(screen->m_listCandidates.GetCount(), CMPGNEND_MAX_CANDIDATES);
  EXPECT_EQ(screen->m_listCandidates.FindById(kRulerID), nullptr);
  CPerson* pHeir = screen->m_listCandidates.m_lstPersons.front();
  Answer(*screen, 1);
  ASSERT_EQ(NextMode(*screen), MODE_WRLD);
  auto* w = dynamic_cast<CWorldInfo*>(screen->m_pInterModeData->m_pData);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_eEntryKind, WORLD_ENTRY_CONTINUED);
  ASSERT_NE(w->m_ppContinuedCampaign, nullptr);
  EXPECT_EQ(*w->m_ppContinuedCampaign, c);
  EXPECT_EQ(screen->m_pCampaignData, nullptr) << "the record's now";
  const CNation* pNation = c->m_nationList.GetNationByID(kPlayerNation);
  EXPECT_EQ(pNation->GetRuler(false), pHeir);
  EXPECT_EQ(pHeir->m_dwJobFlag, PERSON_JOB_RULER);
  EXPECT_EQ(pHeir->GetBaseCastle(), pNation->GetCapital()) << "in the capital at once";
  EXPECT_EQ(pHeir->m_nBusyTurns, 0);
  EXPECT_LT(pOld->GetPopularity(false), nOldPopularity);
}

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
    CCampaignData* c = Campaign();
    c->m_personList.FindById(kRulerID)->m_nRemovalCause = k.nRulerCause;
    auto screen = Open(c, k.bVictory, 0);
    Click(*screen, CMPGNEND_RETURN);
    if (k.nOption >= 0) {
      ASSERT_NE(screen->m_pCurrentDialog, nullptr) << k.what;
      EXPECT_EQ(dynamic_cast<CDDDlgSuccessorSel*>(screen->m_pCurrentDialog) != nullptr, k.bSuccessorDialog) << k.what;
      if (!k.bSuccessorDialog) {
        EXPECT_EQ(screen->m_pCurrentDialog->m_nID, 0) << k.what;
      }
      Answer(*screen, k.nOption);
    }
    EXPECT_EQ(NextMode(*screen), MODE_MENU) << k.what;
    EXPECT_EQ(c->m_nationList.GetNationByID(kPlayerNation)->GetRuler(false), c->m_personList.FindById(kRulerID))
        << k.what << ": nobody took over";
  }
}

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
    CCampaignData* c = Campaign();
    SetVariant(EGameVariant::Ulvo);
    auto screen = Open(c, false, nOrigin);
    Click(*screen, CMPGNEND_RETURN);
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

TEST_F(CampaignEndTest, TheModeFactoryMakesTheScreenOfTheLetteredVariants) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo, EGameVariant::Pemra}) {
    auto* pInfo = new CCmpgnEndInfo;
    pInfo->m_pCampaignData = Campaign();
    SetVariant(v);
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(pInfo);
    (void)GAME_InitMode(MODE_CMPGNEND, pRecord);
    auto* pMode = dynamic_cast<CDDModeCmpgnEndUlvo*>(g_pCurrentMode);
    ASSERT_NE(pMode, nullptr);
    EXPECT_NE(pMode->m_pCampaignData, nullptr);
    delete pMode->m_pInterModeData;  // the shell's to free when the mode changes
    pMode->m_pInterModeData = nullptr;
    delete pMode;  // with the campaign
    g_pCurrentMode = nullptr;
    SetVariant(EGameVariant::Brask);
  }
}

}  // namespace
