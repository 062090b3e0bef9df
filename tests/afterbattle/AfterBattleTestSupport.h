// Shared set-up of the after-battle tests: the whole sample set with its texts, fonts and
// sounds (the campaign dialog suite's), a renderer that composes the screen's frames into an
// image, a sample battle fought headless to its end, and its result record handed to the screen
// with a campaign record whose two nations the battle's lords serve.
#pragma once

#include <memory>
#include <string>

#include "afterbattle/DDModeAfbtBrask.h"
#include "afterbattle/records/AfbtInfo.h"
#include "battlefield/BattleFrame.h"
#include "battlesim/AfterBattleRecord.h"
#include "battlesim/HeadlessBattle.h"
#include "campaign/CampaignData.h"
#include "campaigndlg/CampaignDlgTestSupport.h"
#include "engine2d/scene/DDStaticScene.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/OptionsInfo.h"
#include "support/ScopedGlobals.h"

// A screen as the test owns it: the hand-over record the screen leaves goes with it.
template <class T>
struct OwnedScreen : T {
  using T::T;
  ~OwnedScreen() override { delete this->m_pInterModeData; this->m_pInterModeData = nullptr; }
};
using CTestAfbtScreen = OwnedScreen<CDDModeAfbtBrask>;

class AfterBattleTest : public CampaignDlgTest {
 protected:
  static constexpr int kMaxFrames = 10000;
  static constexpr int32_t kPlayerNation = 1;
  static constexpr int32_t kEnemyNation = 2;

  void SetUp() override {
    CampaignDlgTest::SetUp();
    g_pRenderer = &m_renderer;
    m_options.m_abHelpShown[5] = true;  // the first-time help is tested on its own
  }
  void TearDown() override {
    m_pScreen.reset();
    m_pBattle.reset();
    CampaignDlgTest::TearDown();
  }

  // Fights the sample battle of the set-up file to its end and returns the army id of a winner
  // (0 when nobody won).
  int FightSampleBattle(const char* pszSetupFile) {
    m_pBattle = std::make_unique<battlesim::CHeadlessBattle>();
    battlesim::SOptions options;
    options.strSetupFile = pszSetupFile;
    std::string error;
    EXPECT_TRUE(m_pBattle->Load(options, &error)) << error;
    for (int f = 0; f < kMaxFrames && !m_pBattle->IsOver(); ++f) m_pBattle->RunFrame();
    EXPECT_TRUE(m_pBattle->IsOver());
    const std::string outcome = m_pBattle->GetOutcome();
    const size_t at = outcome.find("winners=");
    return at != std::string::npos && std::isdigit(static_cast<unsigned char>(outcome[at + 8]))
               ? outcome[at + 8] - '0'
               : 0;
  }

  // The battle's result record as the player's army sees it, with a campaign of two nations:
  // the player's side serves nation 1, the enemies nation 2; the enemy's generals are historical
  // figures whose death roll always comes out.
  std::unique_ptr<CAfbtInfo> MakeRecord(int nPlayerArmy) {
    std::unique_ptr<CAfbtInfo> info = battlesim::BuildAfterBattleRecord(*m_pBattle, nPlayerArmy);
    auto* pCampaign = new CCampaignData(0);
    for (int32_t id : {kPlayerNation, kEnemyNation}) {
      auto* pNation = new CNation(id);
      pNation->m_pCampaignData = pCampaign;
      pNation->m_nFlagID = id;
      pCampaign->m_nationList.Add(pNation);
    }
    pCampaign->m_nPlayerNationID = kPlayerNation;
    for (int side = 0; side < 4; ++side) {
      for (CPerson* p : info->GetSidePersons(side).m_lstPersons) {
        p->m_nNationID = side < 2 ? kPlayerNation : kEnemyNation;
        Name(*p);
        if (side >= 2) {
          p->m_bHistorical = true;
          p->m_nSurvivalRating = -1000;
        }
      }
    }
    info->m_pCampaignData = pCampaign;
    info->m_nBattleKind = AFBT_BATTLE_CAMPAIGN;
    return info;
  }

  // A record without battle results: a campaign of two nations (the player's is 1) and the
  // lords' ids.
  static std::unique_ptr<CAfbtInfo> BareRecord(int32_t nKind, bool bWon) {
    auto info = std::make_unique<CAfbtInfo>();
    info->m_nBattleKind = nKind;
    info->m_bPlayerWon = bWon ? 1 : 0;
    info->m_nPlayerLordID = 10001;
    info->m_anEnemyLordIDs[0] = 10002;
    auto* pCampaign = new CCampaignData(0);
    for (int32_t id : {kPlayerNation, kEnemyNation}) {
      auto* pNation = new CNation(id);
      pNation->m_pCampaignData = pCampaign;
      pCampaign->m_nationList.Add(pNation);
    }
    pCampaign->m_nPlayerNationID = kPlayerNation;
    info->m_pCampaignData = pCampaign;
    return info;
  }

  // The screen on the record, built.
  CTestAfbtScreen& OpenScreen(std::unique_ptr<CAfbtInfo> info) {
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(info.release());
    m_pScreen = std::make_unique<CTestAfbtScreen>(pRecord);
    EXPECT_EQ(m_pScreen->Init(), 0);
    return *m_pScreen;
  }

  // Window messages as the mouse causes them.
  static void Click(CDDMode& mode, int x, int y) {
    const LPARAM lp = plat::MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    mode.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, lp);
    mode.HandleMessage(nullptr, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, lp);
    mode.HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, lp);
  }
  static void Drag(CDDMode& mode, int x0, int y0, int x1, int y1) {
    const LPARAM from = plat::MAKELPARAM(static_cast<WORD>(x0), static_cast<WORD>(y0));
    const LPARAM to = plat::MAKELPARAM(static_cast<WORD>(x1), static_cast<WORD>(y1));
    mode.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, from);
    mode.HandleMessage(nullptr, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, from);
    mode.HandleMessage(nullptr, plat::WM_MOUSEMOVE, plat::MK_LBUTTON, to);
    mode.HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, to);
  }
  // The centre of a sprite of the screen.
  static CPoint2i Centre(CDDMode& mode, int32_t nID) {
    CDDSprite* p = mode.m_pScene ? mode.m_pScene->GetSprite(nID) : nullptr;
    EXPECT_NE(p, nullptr) << nID;
    return p ? CPoint2i(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2) : CPoint2i();
  }
  // The composed frame's pixels in the rectangle.
  std::vector<uint32_t> Compose(CDDMode& mode, const CRect2i& rc) {
    mode.m_pScene->PrepareForRendering();
    m_renderer.RenderScene(mode.m_pScene);
    return m_renderer.Pixels(rc);
  }

  BufferRenderer m_renderer{1024, 768};
  COptionsInfo m_options;
  ScopedValue<COptionsInfo*> m_optionsInUse{g_pOptions, &m_options};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  std::unique_ptr<battlesim::CHeadlessBattle> m_pBattle;  // outlives the screen: its persons
  std::unique_ptr<CTestAfbtScreen> m_pScreen;
};
