// The stages of the second map's turn: the advance by the stage word and the answers given, the
// goals and the defeat, the stage's end with its territories and alliance questions, a new
// sub-campaign's territories, the territory links and the turn of a return to the map.
#include <memory>
#include <vector>

#include "Wrld2TurnFixture.h"

namespace {

std::vector<int32_t> NeighbourIds(const CTerritory& t) {
  std::vector<int32_t> v;
  for (const CTerritory* n : t.m_listNeighbours.m_lstTerritories) v.push_back(n->m_nID);
  return v;
}

TEST_F(Wrld2TurnTest, TheStageAdvancesByItsFlagAndTheEventBits) {
  struct Case {
    uint32_t dwStage;
    uint32_t dwEvents;
    uint32_t dwNext;
  };
  const Case cases[] = {
      {WRLD2_STAGE_1, 0, WRLD2_STAGE_2},
      {WRLD2_STAGE_2, 0x8000, WRLD2_STAGE_3A},
      {WRLD2_STAGE_2, 0x40000, WRLD2_STAGE_3A},
      {WRLD2_STAGE_2, 0x20, WRLD2_STAGE_3A},
      {WRLD2_STAGE_2, 0x10, WRLD2_STAGE_3B},
      {WRLD2_STAGE_3A | WRLD2_STAGE_3B, 0, WRLD2_STAGE_4},
      {WRLD2_STAGE_4, 0, WRLD2_STAGE_1},
      {0, 0, WRLD2_STAGE_1},
  };
  for (const Case& k : cases) {
    Hold(MakeSubCampaign(k.dwStage));
    W1() = k.dwEvents;
    m_turn.AdvanceStage();
    EXPECT_EQ(Wrld2StageFlags(C()), k.dwNext) << k.dwStage << " " << k.dwEvents;
  }
}

TEST_F(Wrld2TurnTest, TheGoalsAndTheDefeatOfTheStages) {
  Hold(MakeSubCampaign(WRLD2_STAGE_2));
  EXPECT_FALSE(m_turn.IsStageGoalMet());
  W1() = 0x8000;  // the turn south ends stage 2 as well
  EXPECT_TRUE(m_turn.IsStageGoalMet());
  W1() = 0;
  C().m_castleList.FindByID(23)->m_pNation = C().m_nationList.GetNationByID(7);
  EXPECT_TRUE(m_turn.IsStageGoalMet());
  // Stage 2's home castle is 11, held by clan 5: lost.
  EXPECT_TRUE(m_turn.IsHomeCastleLost());
  Wrld2StageFlags(C()) = WRLD2_STAGE_1;
  EXPECT_FALSE(m_turn.IsHomeCastleLost());
  // Without clan 7 nothing is lost and no goal met.
  C().m_castleList.FindByID(12)->m_pNation = nullptr;
  CNation* p7 = C().m_nationList.GetNationByID(7);
  C().m_nationList.m_lstNations.remove(p7);
  NewLog();
  EXPECT_FALSE(m_turn.IsHomeCastleLost());
  EXPECT_NE(NewLog().find("IsHomeCastleLost - nation 7 or castle 12 missing"), std::string::npos);
  EXPECT_FALSE(m_turn.IsStageGoalMet());
  delete p7;
}

TEST_F(Wrld2TurnTest, TheStageEndHandsTheTerritoriesOverAndAsksTheAllianceOnce) {
  Hold(MakeSubCampaign(WRLD2_STAGE_1));
  m_turn.GiveStageTerritories();
  for (int32_t t : {1, 2, 3, 4, 38, 39, 40, 41}) EXPECT_EQ(C().m_territoryList.FindById(t)->m_nNationID, 7) << t;
  EXPECT_NE(C().m_territoryList.FindById(8)->m_nNationID, 7);
  EXPECT_TRUE(m_turn.m_bStageEnded);
  // Every territory's flag is shown anew.
  EXPECT_EQ(m_hooks.territories.size(), static_cast<size_t>(C().m_territoryList.GetCount()));
  // The end's message at once, the alliance question after it.
  ASSERT_EQ(m_hooks.news.size(), 1u);
  EXPECT_EQ(m_hooks.news[0].strKey, "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_END_1");
  EXPECT_TRUE(m_hooks.news[0].bNow);
  ASSERT_EQ(m_hooks.questions.size(), 1u);
  EXPECT_EQ(m_hooks.questions[0].strKey, "LOCALTEXT_Brask_EVENTS_QUES_SIGN_THREE_KINGDOMS_ALLIANCE");
  EXPECT_EQ(W2() & 0x1, 0x1u);
  m_turn.EndStage();
  EXPECT_EQ(m_hooks.questions.size(), 1u);  // asked once only
  EXPECT_EQ(m_hooks.news.size(), 2u);
  // Stage 2 asks to break the alliance only when it was signed.
  for (bool bSigned : {false, true}) {
    Hold(MakeSubCampaign(WRLD2_STAGE_2));
    m_hooks = RecordedWrld2Hooks();
    W1() = bSigned ? 0x1 : 0;
    m_turn.EndStage();
    ASSERT_EQ(m_hooks.news.size(), 1u);
    EXPECT_EQ(m_hooks.news[0].strKey, "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_END_2");
    EXPECT_EQ(m_hooks.questions.size(), bSigned ? 1u : 0u);
    EXPECT_EQ(W2() & 0x2, bSigned ? 0x2u : 0u);
  }
}

TEST_F(Wrld2TurnTest, ANewSubCampaignsCastleTerritoriesJoinTheirCastles) {
  auto c = MakeSubCampaign();
  // The start makes the territories itself.
  for (CTerritory* t : c->m_territoryList.m_lstTerritories) delete t;
  c->m_territoryList.m_lstTerritories.clear();
  Hold(std::move(c));
  m_turn.StartSubCampaign();
  EXPECT_EQ(C().m_territoryList.GetCount(), 60);
  int nJoined = 0;
  for (const CTerritory* t : C().m_territoryList.m_lstTerritories) {
    const CCastle* pCastle = C().m_castleList.FindByID(t->m_nCastleID);
    int nHolders = 0;
    for (const CCastle* p : C().m_castleList.m_lstCastles)
      for (const CTerritory* b : p->m_listFacilities.m_lstTerritories) nHolders += b == t;
    // Exactly its own castle lists it; a territory of a castle the campaign lacks, or of none, is
    // listed by no castle.
    EXPECT_EQ(nHolders, pCastle ? 1 : 0) << t->m_nID;
    if (pCastle) ++nJoined;
  }
  // The sub-campaign's castles 12, 11, 9, 23, 17, 18 and 22 hold territories 1, 2, 3, 7, 9, 11, 15.
  EXPECT_EQ(nJoined, 7);
}

TEST_F(Wrld2TurnTest, TheTerritoryLinksAreTheSameAfterASecondRun) {
  auto c = MakeSubCampaign();
  CTerritory* pUnknown = c->CreateTerritory(30);
  pUnknown->m_listNeighbours.AddUnique(c->m_territoryList.FindById(1));
  Hold(std::move(c));
  m_turn.BuildTerritoryLinks();
  const CTerritoryList& all = C().m_territoryList;
  const std::vector<int32_t> links44 = NeighbourIds(*all.FindById(44));
  EXPECT_EQ(links44, (std::vector<int32_t>{9, 12, 13, 60, 11}));  // 16 is not in the campaign
  m_turn.BuildTerritoryLinks();
  EXPECT_EQ(NeighbourIds(*all.FindById(44)), links44);
  EXPECT_EQ(NeighbourIds(*all.FindById(1)), (std::vector<int32_t>{38, 43, 8}));
  EXPECT_TRUE(NeighbourIds(*all.FindById(30)).empty());
}

TEST_F(Wrld2TurnTest, AReturnToTheMapIsATurnOfAMonth) {
  Hold(MakeFullCampaign());
  C().m_date = CDate(1542, 3, 1, 0, 0);
  Person(10200).m_nBusyTurns = 2;
  Person(10201).m_nBusyTurns = 1;
  W1() |= 0x2000;  // no roll for the body double
  m_turn.NextTurn();
  EXPECT_EQ(Wrld2TurnCounter(C()), 1);
  EXPECT_EQ(C().m_date.m_nMonth, 4);
  EXPECT_EQ(Person(10200).m_nBusyTurns, 1);
  EXPECT_EQ(Person(10201).m_nBusyTurns, 0);
  m_turn.NextTurn();
  EXPECT_EQ(Wrld2TurnCounter(C()), 2);
  EXPECT_EQ(Person(10201).m_nBusyTurns, 0);  // never below 0
  // The turn checks the story: the body double's question, asked once.
  int nBodyDouble = 0;
  for (const auto& q : m_hooks.questions) nBodyDouble += q.strKey == "LOCALTEXT_Brask_EVENTS_QUES_USE_BODY_DOUBLE";
  EXPECT_EQ(nBodyDouble, 1);
}

}  // namespace
