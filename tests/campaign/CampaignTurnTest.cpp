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
#include "persons/Territory.h"
#include "shell/GameFlags.h"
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
  void OnFacilityStarted(CCastle& castle, int nType, CTerritory& block) override {
    calls.push_back("facility " + std::to_string(nType) + " at " + std::to_string(castle.m_nID) + " slot " +
                    std::to_string(block.m_nValueI));
  }
  void OnNationsPopup(const char* pszKey, const CNation* pFirst, const CNation* pSecond) override {
    calls.push_back(std::string("popup ") + pszKey + " " + std::to_string(pFirst ? pFirst->m_nID : -1) + " " +
                    std::to_string(pSecond ? pSecond->m_nID : -1));
  }
  void OnSaveRequested() override { calls.push_back("save"); }

  // The castle passes to the nation as the screen's rule leaves it; ending the nation that lost
  // its last castle is the annexation's own step.
  void ChangeCityClan(CCastle* pCastle, int32_t nNewNationID, bool, bool, CPerson*) override {
    calls.push_back("castle " + std::to_string(pCastle->m_nID) + " to " + std::to_string(nNewNationID));
    CNation* pNew = m_turn.FindNation(nNewNationID);
    if (!pNew) return;
    if (pCastle->m_pNation) pCastle->m_pNation->m_castleList.m_lstCastles.remove(pCastle);
    pCastle->m_pNation = pNew;
    pNew->m_castleList.Add(pCastle);
  }
  bool PlanArmySafeRoute(CWorldArmy* pArmy) override {
    calls.push_back("safe route " + std::to_string(pArmy->m_nID));
    return false;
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
  void RunEventChecker(CCampaignEvents::EChecker e) override {
    calls.push_back("event check " + std::to_string(static_cast<int>(e)));
  }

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
        // The nations in list order; a nation's armies move after its own steps, a fortified
        // army keeps its route and stays.
        "active 1", "active 2", "route 9000", "move 9000 to its end", "active 3", "route 9001",
        // The month changes and the player's turn begins.
        // The scripted events of the variant (Irda: its general and its special places' checks)
        // for the player's clan; the rebellion check, last, is the turn's own.
        "event check 7", "event check 8", "player's turn", "players turn started", "active 1", "player's turn"};
    // The fixture's nations get their colours in the first cycle and keep them after.
    if (!bAutoSave) expected.insert(std::find(expected.begin(), expected.end(), "event check 7"), "colours of 3 nations");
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

TEST_F(CampaignTurnTest, ACastleBuildsOnAFreeSlotItsSuppliesPayForAndTheScreenIsTold) {
  // Brask castles have building slots.
  const ScopedGameFlags brask(GAMEFLAG_BRASK);
  CCastle* pCastle = m_pCampaign->m_castleList.FindByID(2);
  pCastle->m_pCampaignData = m_pCampaign;
  const int nType = 3;
  const int nPrice = CCastle::GetFacilityPrice(nType);
  ASSERT_GT(nPrice, 0);
  ASSERT_GT(pCastle->GetSizeClass(), 1);
  struct Case {
    const char* pszWhat;
    int nSlot;
    int32_t nSupplies;
    bool bFree;
    bool bBuilt;
    int32_t nSuppliesAfter;
  };
  const Case cases[] = {
      {"paid", 0, nPrice + 5, false, true, 5},
      {"slot taken", 0, nPrice + 5, false, false, nPrice + 5},
      {"short of supplies", 1, nPrice - 1, false, false, nPrice - 1},
      {"free", 1, 0, true, true, 0},
      {"slot outside the castle", pCastle->GetSizeClass(), nPrice, false, false, nPrice},
      {"no slot", -1, nPrice, false, false, nPrice},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pszWhat);
    m_host.calls.clear();
    pCastle->m_resource.m_nSupplies = k.nSupplies;
    const size_t nBlocks = pCastle->m_listBlocks.m_lstTerritories.size();
    CTerritory* pBlock = m_turn.BuildFacility(pCastle, nType, k.nSlot, k.bFree);
    EXPECT_EQ(pBlock != nullptr, k.bBuilt);
    EXPECT_EQ(pCastle->m_resource.m_nSupplies, k.nSuppliesAfter);
    EXPECT_EQ(pCastle->m_listBlocks.m_lstTerritories.size(), nBlocks + (k.bBuilt ? 1 : 0));
    if (!pBlock) {
      EXPECT_TRUE(m_host.calls.empty());
      continue;
    }
    EXPECT_EQ(pCastle->FindBlockInSlot(k.nSlot), pBlock);
    EXPECT_EQ(pBlock->m_nValueA, nType);
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"facility 3 at 2 slot " + std::to_string(k.nSlot)});
  }

  // In the castles' step of the computer's turn the castle builds on every free slot while its
  // supplies pay.
  m_host.calls.clear();
  pCastle->m_resource.m_nSupplies = 1000000;
  const int nFree = pCastle->GetSizeClass() - static_cast<int>(pCastle->m_listBlocks.m_lstTerritories.size());
  m_turn.AI_MainCastles();
  std::vector<std::string> facilities;
  for (const std::string& c : m_host.calls)
    if (c.rfind("facility ", 0) == 0) facilities.push_back(c);
  EXPECT_EQ(static_cast<int>(facilities.size()), nFree);
  EXPECT_EQ(m_turn.m_nFacilitiesBuilt, nFree);
  EXPECT_EQ(pCastle->GetFirstFreeSlot(), -1);
  EXPECT_LT(pCastle->m_resource.m_nSupplies, 1000000);
}

TEST_F(CampaignTurnTest, AnAnnexedNationEndsItsTreatiesAndHandsOverItsCastlesCapitalLast) {
  CNation* p2 = m_pCampaign->m_nationList.GetNationByID(2);
  CNation* p3 = m_pCampaign->m_nationList.GetNationByID(3);
  p3->m_nCapitalID = 3;
  m_small.AddCastle(4, p3);
  p3->m_setAtWar.Insert(1);
  p3->m_setTradeTreaties.Insert(2);
  m_pCampaign->m_nationList.GetNationByID(1)->m_setAtWar.Insert(3);
  p2->m_setMilitaryTreaties.Insert(3);
  m_host.calls.clear();

  m_turn.ProcessNationAnnexation(p2, p3);

  // The notice first, while both nations exist; the capital changes hands last.
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"notice annexation UnknownNation (3) into UnknownNation (2)", "castle 4 to 2", "castle 3 to 2"}));
  EXPECT_EQ(m_pCampaign->m_nationList.GetNationByID(3), nullptr);
  EXPECT_EQ(m_pCampaign->m_castleList.FindByID(3)->m_pNation, p2);
  EXPECT_EQ(m_pCampaign->m_castleList.FindByID(4)->m_pNation, p2);
  EXPECT_FALSE(m_pCampaign->m_nationList.GetNationByID(1)->m_setAtWar.Contains(3));
  EXPECT_FALSE(p2->m_setMilitaryTreaties.Contains(3));
  EXPECT_EQ(m_turn.m_nAnnexationCount, 1);
  EXPECT_EQ(m_turn.m_notices.size(), 1u);
}

}  // namespace
