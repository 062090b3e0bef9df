// The campaign turn run without any screen: a small campaign and a host that records what the
// turn asks of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "campaignturn/CampaignTurnScreenRules.h"
#include "shell/OptionsInfo.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

// Records the turn's calls in order. The army move walks the army to its route's end at once;
// what the rules would do besides is left to the hooks given.
class RecordingTurnHost : public CCampaignTurnHooks, public CCampaignTurnScreenRules {
 public:
  explicit RecordingTurnHost(CCampaignTurn& turn) : m_turn(turn) { m_turn.SetHooks(this, this); }

  void OnTurnEnded() override { ++nTurnEnded; }
  void OnTurnStateChanged() override { calls.push_back(m_turn.m_bComputerTurn ? "computer's turn" : "player's turn"); }
  void OnActiveNationChanged(int32_t, int32_t nNow) override { calls.push_back("active " + std::to_string(nNow)); }
  void OnPlayersTurnStarted() override { calls.push_back("players turn started"); }
  void OnNotice(const std::string& strKey, const std::string& strDetail) override {
    calls.push_back("notice " + strKey + " " + strDetail);
  }
  void OnNationColorsChanged(const std::vector<CNation*>& changed) override {
    calls.push_back("colours of " + std::to_string(changed.size()) + " nations");
  }
  void OnCycleFinished() override { calls.push_back("cycle finished"); }
  void OnSaveRequested() override { calls.push_back("save"); }

  void AI_MainVisitors() override { calls.push_back("visitors"); }
  void AI_MainNationsWantingToJoinOthers() override { calls.push_back("joins"); }
  CWorldArmy* CreateWorldArmyAtCastle(CCastle* pCastle, int32_t, int, int) override {
    calls.push_back("raise at " + std::to_string(pCastle->m_nID));
    return nullptr;
  }
  CTerritory* BuildFacility(CCastle* pCastle, int, int, bool) override {
    calls.push_back("build at " + std::to_string(pCastle->m_nID));
    return nullptr;
  }
  bool ReplanArmyRoute(CWorldArmy* pArmy) override {
    calls.push_back("route " + std::to_string(pArmy->m_nID));
    if (onRoute) onRoute(*pArmy);
    return true;
  }
  void MoveArmy(bool bToEnd) override {
    CWorldArmy* pArmy = m_turn.m_pMovingArmy;
    calls.push_back("move " + std::to_string(pArmy->m_nID) + (bToEnd ? " to its end" : ""));
    pArmy->m_ptLocation = pArmy->m_listPath.m_lstPoints.back();
    pArmy->m_listPath.RemoveAll();
    m_turn.m_pMovingArmy = nullptr;
  }
  void CheckForEvents() override { calls.push_back("events"); }

  std::vector<std::string> calls;
  int nTurnEnded = 0;
  std::function<void(CWorldArmy&)> onRoute;

 private:
  CCampaignTurn& m_turn;
};

// Nations 1 (the player's), 2 and 3, a castle and a ruler each; nation 2's army has a route,
// nation 3's is fortified on one.
class CampaignTurnTest : public ::testing::Test {
 protected:
  CampaignTurnTest() {
    for (int32_t n = 1; n <= 3; ++n) {
      CNation* pNation = m_small.AddNation(n);
      // A nation without a ruler would crown its army's general before it acts.
      pNation->SetRuler(m_small.AddPerson(10000 + n, m_small.AddCastle(n, pNation), PERSON_JOB_RULER), false);
    }
    CCampaignData& c = m_small.m_campaign;
    c.m_nPlayerNationID = 1;
    c.m_nCurrentNationID = 1;
    m_pMarching = m_small.AddArmy(c.m_castleList.FindByID(2), 20001, 500);
    m_pMarching->m_listPath.AddTail(CPoint2i(100, 100));
    m_pMarching->m_listPath.AddTail(CPoint2i(140, 100));
    m_pFortified = m_small.AddArmy(c.m_castleList.FindByID(3), 20002, 500);
    m_pFortified->m_listPath.AddTail(CPoint2i(300, 300));
    m_pFortified->m_bFortified = true;
    m_options.m_bAutoSave = false;
  }

  SmallCampaign m_small;
  CCampaignData* m_pCampaign = &m_small.m_campaign;
  CCampaignTurn m_turn{m_pCampaign};
  RecordingTurnHost m_host{m_turn};
  CWorldArmy* m_pMarching = nullptr;
  CWorldArmy* m_pFortified = nullptr;
  COptionsInfo m_options;
  ScopedValue<COptionsInfo*> m_optionsInstalled{g_pOptions, &m_options};
};

TEST_F(CampaignTurnTest, ACycleRunsItsStepsInOrderAndEndsInThePlayersTurnAMonthLater) {
  for (const bool bAutoSave : {false, true}) {
    m_host.calls.clear();
    m_pMarching->m_listPath.AddTail(CPoint2i(140, 100 + (bAutoSave ? 40 : 0)));
    m_options.m_bAutoSave = bAutoSave;
    const int32_t nMonths = m_pCampaign->m_date.m_nYear * 12 + m_pCampaign->m_date.m_nMonth;
    m_turn.RunCampaignCycle();

    std::vector<std::string> expected = {
        "computer's turn", "active -1",
        // The cycle-wide steps.
        "visitors", "joins",
        // The nations in list order; a nation's armies move after its own steps, a fortified
        // army keeps its route and stays.
        "active 1", "active 2", "route 9000", "move 9000 to its end", "active 3", "route 9001",
        // The month changes and the player's turn begins.
        "events", "player's turn", "players turn started", "active 1", "player's turn"};
    // The fixture's nations get their colours in the first cycle and keep them after.
    if (!bAutoSave) expected.insert(std::find(expected.begin(), expected.end(), "events"), "colours of 3 nations");
    if (bAutoSave) expected.push_back("save");
    expected.push_back("cycle finished");
    // Notices come from the campaign's own draws (a ruler's rise); the steps around them do not.
    std::vector<std::string> steps;
    for (const std::string& c : m_host.calls)
      if (c.rfind("notice ", 0) != 0) steps.push_back(c);
    EXPECT_EQ(steps, expected) << "auto-save " << bAutoSave;
    EXPECT_GT(m_host.nTurnEnded, 0);
    EXPECT_EQ(m_pCampaign->m_date.m_nYear * 12 + m_pCampaign->m_date.m_nMonth, nMonths + 1);
    EXPECT_FALSE(m_turn.m_bComputerTurn);
    EXPECT_TRUE(m_turn.m_turnOrder.empty());
    EXPECT_EQ(m_pCampaign->m_nCurrentNationID, 1);
    EXPECT_TRUE(m_pMarching->m_listPath.IsEmpty());
    EXPECT_EQ(m_pFortified->m_listPath.GetCount(), 1);
  }
}

TEST_F(CampaignTurnTest, ANationEndedDuringTheCycleLosesItsTurnAndTheNoticeIsKept) {
  std::unique_ptr<CNation> pEnded;
  // Nation 3 ends while nation 2's army sets out.
  m_host.onRoute = [&](CWorldArmy& army) {
    if (army.m_nID != 9000) return;
    CNation* p3 = m_pCampaign->m_nationList.GetNationByID(3);
    m_pCampaign->m_nationList.m_lstNations.remove(p3);
    pEnded.reset(p3);
    m_turn.QueueNotice("nation ended", "3");
    ++m_turn.m_nAnnexationCount;
  };
  m_turn.RunCampaignCycle();
  ASSERT_TRUE(pEnded);
  for (const std::string& s : m_host.calls) EXPECT_NE(s, "active 3");
  EXPECT_NE(std::find(m_host.calls.begin(), m_host.calls.end(), "notice nation ended 3"), m_host.calls.end());
  EXPECT_EQ(m_turn.m_notices, std::vector<std::string>{"nation ended: 3"});
  EXPECT_EQ(m_turn.m_nAnnexationCount, 1);
  EXPECT_FALSE(m_turn.m_bComputerTurn);
  // The ended nation's army stays where it was; its castle list still names the nation.
  m_small.m_campaign.m_nationList.Add(pEnded.release());
}

TEST_F(CampaignTurnTest, TheScreenStepsTheTurnOneMoveAtATimeAndACampaignLetGoOfStopsIt) {
  // A step ends after a nation without a move; the next runs up to the first army that must
  // move and leaves it to the caller.
  m_turn.ProcessEndTurn();
  EXPECT_TRUE(m_turn.m_bComputerTurn);
  EXPECT_EQ(m_turn.m_pMovingArmy, nullptr);
  EXPECT_EQ(m_host.calls.back(), "active 1");
  m_turn.ProcessEndTurn();
  EXPECT_EQ(m_turn.m_pMovingArmy, m_pMarching);
  EXPECT_EQ(m_pCampaign->m_nCurrentNationID, 2);
  EXPECT_EQ(m_host.calls.back(), "route 9000");

  // The campaign handed away (to a battle) takes the turn with it: nothing runs.
  CCampaignData* pHeld = m_pCampaign;
  m_pCampaign = nullptr;
  const size_t nCalls = m_host.calls.size();
  m_turn.ProcessEndTurn();
  m_turn.RunCampaignCycle();
  EXPECT_EQ(m_host.calls.size(), nCalls);

  // Back again, the rest of the computer's turns run from the nation where it stopped.
  m_pCampaign = pHeld;
  m_turn.FinishComputerTurns();
  EXPECT_FALSE(m_turn.m_bComputerTurn);
  EXPECT_EQ(std::count(m_host.calls.begin(), m_host.calls.end(), "route 9000"), 1);
  EXPECT_EQ(std::count(m_host.calls.begin(), m_host.calls.end(), "move 9000 to its end"), 1);
  EXPECT_EQ(m_host.calls.back(), "cycle finished");
}

}  // namespace
