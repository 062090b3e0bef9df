// Shared set-up of the after-battle tests: the whole sample set with its texts, fonts and
// sounds (the campaign dialog suite's), a renderer that composes the screen's frames into an
// image, a sample battle fought headless to its end, and its result record handed to the screen
// with a campaign record whose two nations the battle's lords serve.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afterbattle/DDModeAfbtBrask.h"
#include "afterbattle/records/AfbtInfo.h"
#include "battlefield/BattleFrame.h"
#include "battlesim/AfterBattleRecord.h"
#include "battlesim/HeadlessBattle.h"
#include "campaign/CampaignData.h"
#include "campaigndlg/CampaignDlgTestSupport.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/GameFlags.h"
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
 public:
  static void TearDownTestSuite() {
    SharedBattles().clear();
    CampaignDlgTest::TearDownTestSuite();
  }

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
    m_pFought = nullptr;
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
    m_pFought = m_pBattle.get();
    return Winner(*m_pBattle);
  }

  // The same battle for a test that only reads its outcome: fought once for every test of the
  // suite under the same game flags (under the sanitizers a fight costs seconds), and handed to
  // each test as a fight of its own would leave it: the random streams and the frame counter
  // where its end left them. Its persons stay as the battle left them: the records made from it
  // (BattleRecord) list copies of them, which the screens credit.
  int FightSharedSampleBattle(const char* pszSetupFile) {
    SSharedBattle* pShared = nullptr;
    for (SSharedBattle& b : SharedBattles())
      if (b.strSetupFile == pszSetupFile && b.dwGameFlags == g_dwGameFlags) pShared = &b;
    if (!pShared) {
      SSharedBattle& b = SharedBattles().emplace_back();
      b.strSetupFile = pszSetupFile;
      b.dwGameFlags = g_dwGameFlags;
      b.nWinner = FightSampleBattle(pszSetupFile);
      b.pBattle = std::move(m_pBattle);
      b.nEndFrame = g_nBattleFrameCounter;
      for (int i = 0; i < RANDOM_STREAM_COUNT; ++i) b.adwStreams[i] = GetRandomStream(i).GetState();
      b.nDraws = GetRandomDrawCount();
      pShared = &b;
    }
    g_nBattleFrameCounter = pShared->nEndFrame;
    for (int i = 0; i < RANDOM_STREAM_COUNT; ++i) GetRandomStream(i).m_dwState = pShared->adwStreams[i];
    RestoreRandomStream0(pShared->adwStreams[0], pShared->nDraws);
    m_pFought = pShared->pBattle.get();
    EXPECT_TRUE(m_pFought->IsOver());
    return pShared->nWinner;
  }

  // The result record of the battle fought last as the player's army sees it. The persons of a
  // shared battle are copied into the record, which owns the copies: what a screen does to them
  // stays with the test, and the next test's record starts from the battle's own.
  std::unique_ptr<CAfbtInfo> BattleRecord(int nPlayerArmy) {
    std::unique_ptr<CAfbtInfo> info = battlesim::BuildAfterBattleRecord(*m_pFought, nPlayerArmy);
    if (m_pFought != m_pBattle.get()) OwnPersonCopies(*info);
    return info;
  }

  // The battle's result record as the player's army sees it, with a campaign of two nations:
  // the player's side serves nation 1, the enemies nation 2; the enemy's generals are historical
  // figures whose death roll always comes out.
  std::unique_ptr<CAfbtInfo> MakeRecord(int nPlayerArmy) {
    std::unique_ptr<CAfbtInfo> info = BattleRecord(nPlayerArmy);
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

  // The side filled up to nCount generals with copies of its first one (ids of their own, plain
  // division results), the record owning them: a large army's after-battle page.
  static void FillSide(CAfbtInfo& info, int nSide, int nCount) {
    CBattleResultsArmy& results = info.GetSideResults(nSide);
    int32_t* pIDs = info.GetSideGeneralIDs(nSide);
    CPerson* pModel = nullptr;
    int nShown = 0;
    for (int k = 0; k < AFBT_DIVISIONS; ++k)
      if (CPerson* p = results.m_apDivisions[k] ? info.GetSideGeneral(nSide, k) : nullptr) {
        pModel = pModel ? pModel : p;
        ++nShown;
      }
    ASSERT_NE(pModel, nullptr) << "side " << nSide << " has no general to copy";
    for (int k = 0; k < AFBT_DIVISIONS && nShown < nCount; ++k) {
      if (results.m_apDivisions[k]) continue;
      const std::vector<uint8_t> bytes = StoredBytes(pModel);
      CPersonList read;
      ASSERT_TRUE(read.LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size())));
      CPerson* pCopy = read.m_lstPersons.front();
      read.m_lstPersons.pop_front();
      pCopy->m_nID = 70000 + 100 * nSide + k;
      info.m_apBattlePersons.emplace_back(pCopy);
      info.GetSidePersons(nSide).AddTail(pCopy);
      pIDs[k] = pCopy->m_nID;
      results.m_apDivisions[k] = new CBattleResultsDiv;
      results.m_apDivisions[k]->m_pCommander = pCopy;
      ++results.m_nDivisionCount;
      ++nShown;
    }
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
  battlesim::CHeadlessBattle* m_pFought = nullptr;         // m_pBattle or a shared battle
  std::unique_ptr<CTestAfbtScreen> m_pScreen;

 private:
  struct SSharedBattle {
    std::string strSetupFile;
    uint32_t dwGameFlags = 0;
    std::unique_ptr<battlesim::CHeadlessBattle> pBattle;
    int nWinner = 0;
    int32_t nEndFrame = 0;
    uint32_t adwStreams[RANDOM_STREAM_COUNT] = {};
    int32_t nDraws = 0;
  };
  static std::vector<SSharedBattle>& SharedBattles() {
    static std::vector<SSharedBattle> battles;
    return battles;
  }

  static int Winner(const battlesim::CHeadlessBattle& battle) {
    const std::string outcome = battle.GetOutcome();
    const size_t at = outcome.find("winners=");
    return at != std::string::npos && std::isdigit(static_cast<unsigned char>(outcome[at + 8]))
               ? outcome[at + 8] - '0'
               : 0;
  }

  // The person's record as a one-person list stores it.
  static std::vector<uint8_t> StoredBytes(CPerson* p) {
    CPersonList one;
    one.m_lstPersons.push_back(p);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(one.GetSerializedSize(), 0)));
    one.SaveToBuffer(bytes.data(), static_cast<int>(bytes.size()));
    one.m_lstPersons.clear();
    return bytes;
  }

  // Every person the record refers to (its side lists and its results' commanders) replaced by a
  // copy that the record owns. Reading the copies leaves the random streams as they were.
  static void OwnPersonCopies(CAfbtInfo& info) {
    const uint32_t dwState = GetRandomStream(0).GetState();
    const int32_t nDraws = GetRandomDrawCount();
    std::map<CPerson*, CPerson*> copies;
    auto copy = [&](CPerson*& p) {
      if (!p) return;
      auto [it, added] = copies.emplace(p, nullptr);
      if (added) {
        const std::vector<uint8_t> bytes = StoredBytes(p);
        CPersonList read;
        EXPECT_TRUE(read.LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size())));
        EXPECT_EQ(read.m_lstPersons.size(), 1u);
        if (!read.m_lstPersons.empty()) {
          it->second = read.m_lstPersons.front();
          read.m_lstPersons.pop_front();
          info.m_apBattlePersons.emplace_back(it->second);
          // Reading takes an unset starting integrity for the current one: the copy keeps the
          // person's own, so that it holds every stored value he does.
          it->second->m_nInitialIntegrity = p->m_nInitialIntegrity;
          EXPECT_EQ(StoredBytes(it->second), bytes) << "person " << p->m_nID;
        }
        read.Clear(true);
      }
      if (it->second) p = it->second;
    };
    auto copySide = [&](CPersonList& persons, CBattleResultsArmy& army) {
      for (CPerson*& p : persons.m_lstPersons) copy(p);
      copy(army.m_pCommander);
      for (CBattleResultsDiv* pDiv : army.m_apDivisions) {
        if (!pDiv) continue;
        copy(pDiv->m_pCommander);
        for (CBattleResults* pBatt : pDiv->m_apBattalions)
          if (pBatt) copy(pBatt->m_pCommander);
      }
    };
    copySide(info.m_playerPersons, info.m_playerResults);
    for (int k = 0; k < AFBT_SIDE_ARMIES; ++k) {
      copySide(info.m_aAllyPersons[k], info.m_aAllyResults[k]);
      copySide(info.m_aEnemyPersons[k], info.m_aEnemyResults[k]);
    }
    RestoreRandomStream0(dwState, nDraws);
  }
};
