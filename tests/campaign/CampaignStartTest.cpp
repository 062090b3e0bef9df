// The campaign's start rules by variant and the founding of a rebel's nation: the Ulvo start
// (year, troops, scripted placements), the start that only touches the computer's persons, the
// follow chance by move costs, the rebel who founds a nation or finds no castle for one, and what
// a new campaign's first entry records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "support/CampaignFixture.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

class CampaignStartTest : public LogFileTest {
 protected:
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
};

// What the start rules may change of a person.
std::vector<int> Snapshot(const CPerson& p) {
  return {p.m_nCombatSkill, p.m_nIntelligence, p.m_nLeadership, p.m_tableSkills.m_nUnitSkill0,
          p.m_tableSkills.m_nUnitSkill1, p.m_tableSkills.m_nUnitSkill2, p.m_tableSkills.m_nUnitSkill3,
          p.m_tableRatings.m_nUnitSkill0, p.m_nTroopCount, p.m_nTroopType, static_cast<int>(p.m_dwJobFlag)};
}

}  // namespace

TEST_F(CampaignStartTest, UlvoStartsIn213WithOneTroopEachAndTheScriptedPersonsPlaced) {
  ScopedGameFlags ulvo{GAMEFLAG_ULVO};
  auto c = fixture::MakeCampaign();
  // Two persons of the castle-1 row of the placement table; its other ids name nobody.
  for (int32_t id : {10212, 10153}) {
    CPerson* p = c->CreatePerson(id);
    p->m_nNationID = fixture::kOtherNation;
    p->m_nSurvivalRating = 99;
    p->m_dwJobFlag = 4;
    p->m_nTroopCount = 40;
    p->m_nTroopType = 2;
    p->m_tableSkills.m_nUnitSkill2 = 80;
  }
  c->SetUpCampaignStart(1, 1);
  EXPECT_EQ(c->m_date.m_nYear, 213);
  for (CPerson* p : c->m_personList.m_lstPersons) {
    EXPECT_EQ(p->m_nTroopCount, 1) << p->m_nID;
    EXPECT_EQ(p->m_nTroopType, 0) << p->m_nID;
    EXPECT_LE(p->m_nSurvivalRating, 95) << p->m_nID;
    EXPECT_TRUE(p->m_dwJobFlag == 1 || p->m_dwJobFlag == PERSON_JOB_RULER) << p->m_nID;
  }
  for (int32_t id : {10212, 10153}) EXPECT_EQ(c->m_personList.FindById(id)->m_nBaseCastleID, fixture::kCapital) << id;
  EXPECT_EQ(c->m_personList.FindById(10212)->m_tableSkills.m_nUnitSkill2, 56) << "70 percent, truncated";
  EXPECT_EQ(c->m_personList.FindById(fixture::kRuler)->m_dwJobFlag, PERSON_JOB_RULER);
}

TEST_F(CampaignStartTest, WithoutTheFirstSwitchOnlyTheComputersPersonsImprove) {
  auto c = fixture::MakeCampaign();
  for (int i = 0; i < 30; ++i) c->CreatePerson(20000 + i)->m_nNationID = fixture::kOtherNation;
  std::vector<std::pair<CPerson*, std::vector<int>>> before;
  for (CPerson* p : c->m_personList.m_lstPersons) before.push_back({p, Snapshot(*p)});
  SeedRandomStream(0, 77);
  c->SetUpCampaignStart(0, 0);
  int nChanged = 0;
  for (const auto& [p, snap] : before) {
    if (p->m_nNationID == c->m_nPlayerNationID) EXPECT_EQ(Snapshot(*p), snap) << p->m_nID;
    else nChanged += Snapshot(*p) != snap;
  }
  EXPECT_GT(nChanged, 10);
  EXPECT_EQ(c->m_date.m_nYear, fixture::kYear) << "the year stays";
}

TEST_F(CampaignStartTest, CastlesFollowTheNewNationByTheirMoveCosts) {
  struct {
    int nToNew, nToOld, nChance;
  } cases[] = {{100, 100, 60}, {200, 100, 20}, {50, 100, 80}, {150, 100, 40}, {300, 100, -20}, {40, 0, 60}};
  for (const auto& k : cases)
    EXPECT_EQ(CCampaignData::GetFollowChance(k.nToNew, k.nToOld), k.nChance) << k.nToNew << "/" << k.nToOld;
}

TEST_F(CampaignStartTest, ARebelFoundsANationFromHisOwnCastleAtWarWithTheOld) {
  auto c = fixture::MakeCampaign();
  CPerson* pRebel = c->m_personList.FindById(fixture::kReserve);
  ASSERT_NE(pRebel, nullptr);
  ASSERT_EQ(pRebel->m_nBaseCastleID, fixture::kBorderCastle);
  const int nNations = c->m_nationList.GetCount();
  SRebellionRecord record;
  record.strName = "Free Marches";
  CNation* pNew = c->CreateANewNation(pRebel, record);
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(c->m_nationList.GetCount(), nNations + 1);
  CCastle* pCastle = c->m_castleList.FindByID(fixture::kBorderCastle);
  EXPECT_EQ(pCastle->GetNationID(), pNew->m_nID);
  EXPECT_EQ(pNew->m_nCapitalID, fixture::kBorderCastle);
  EXPECT_EQ(pRebel->m_nNationID, pNew->m_nID);
  EXPECT_EQ(pRebel->m_dwJobFlag, PERSON_JOB_RULER);
  EXPECT_STREQ(pNew->m_strName.GetString(), "Free Marches");
  CNation* pOld = c->m_nationList.GetNationByID(fixture::kPlayerNation);
  EXPECT_TRUE(pNew->m_setAtWar.Contains(fixture::kPlayerNation));
  EXPECT_TRUE(pOld->m_setAtWar.Contains(pNew->m_nID));
  // The war is declared: the two nations' ties are cut.
  EXPECT_EQ(pOld->GetFriendship(pNew), 0);
  EXPECT_EQ(c->m_castleList.FindByID(fixture::kCapital)->GetNationID(), fixture::kPlayerNation) << "the capital stays";
  // The castle left the old nation's list, and everyone based there serves the new nation.
  EXPECT_EQ(pOld->m_castleList.FindByID(fixture::kBorderCastle), nullptr);
  EXPECT_EQ(pNew->m_castleList.FindByID(fixture::kBorderCastle), pCastle);
  for (const CPerson* p : pCastle->m_personList.m_lstPersons) {
    if (!p) continue;
    EXPECT_EQ(p->m_nNationID, pNew->m_nID) << p->m_nID;
  }
}

TEST_F(CampaignStartTest, ARebelWithNoCastleToFoundANationOnChangesNothing) {
  auto c = fixture::MakeCampaign();
  CNation* pOld = c->m_nationList.GetNationByID(fixture::kPlayerNation);
  // The nation keeps only its capital, where the rebel lives.
  CCastle* pBorder = c->m_castleList.FindByID(fixture::kBorderCastle);
  pOld->m_castleList.Remove(pBorder);
  CPerson* pRebel = c->m_personList.FindById(fixture::kRuler);
  const int nNations = c->m_nationList.GetCount();
  EXPECT_EQ(c->CreateANewNation(pRebel, SRebellionRecord{}), nullptr);
  EXPECT_EQ(c->m_nationList.GetCount(), nNations);
  EXPECT_EQ(pRebel->m_nNationID, fixture::kPlayerNation);
  EXPECT_EQ(c->CreateANewNation(nullptr, SRebellionRecord{}), nullptr);
}

// A rebel who holds a post at the old capital founds his nation on the castles of the governors
// who would follow him there. On a 10 x 4 cell land map: the old capital 1 at cell (0, 0), towns
// 2 (0, 3), 3 (9, 0) and 4 (9, 3). The governors of 2 and 4 are less than 4/5 as popular as the
// rebel and would not stay loyal: his followers. The governor of 3 is the least loyal of all but
// as popular as he is. No governor leans over on his own (the ruler outshines them all), so
// without the followers the nation would be founded on town 3, the least loyal governor's.
// Town 4 lies nearer the new capital than the old one (cost 0 against 100): it follows for sure,
// its governor taking it over.
TEST_F(CampaignStartTest, ARebelAtTheCapitalFoundsHisNationOnTheCastlesOfHisFollowers) {
  SmallCampaign sc;
  CCampaignData& c = sc.m_campaign;
  ASSERT_TRUE(c.m_landPathMap.Init(10 * 42, 4 * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
  CNation* pOld = sc.AddNation(1);
  pOld->m_nCapitalID = 1;
  c.m_nPlayerNationID = 5;
  const struct {
    int32_t nID, nColumn, nRow;
  } kCastles[] = {{1, 0, 0}, {2, 0, 3}, {3, 9, 0}, {4, 9, 3}};
  for (const auto& k : kCastles) {
    CCastle* pCastle = sc.AddCastle(k.nID, pOld);
    pCastle->m_pCampaignData = &c;
    pCastle->m_ptPosition = CPoint2i(k.nColumn * 42 + 21, k.nRow * 28 + 14);
  }
  CCastle* pCapital = c.m_castleList.FindByID(1);
  CPerson* pRuler = sc.AddPerson(101, pCapital, PERSON_JOB_RULER);
  pRuler->m_nPopularity = 1000000;
  pOld->m_apKeyPosts[NATION_POST_RULER] = pRuler;
  CPerson* pRebel = sc.AddPerson(102, pCapital, PERSON_JOB_PRIME_MINISTER);
  pRebel->m_nPopularity = 1000;
  pRebel->m_nLoyalty = 10;
  pOld->m_apKeyPosts[NATION_POST_PRIME_MINISTER] = pRebel;
  const struct {
    int32_t nCastle, nLoyalty, nPopularity;
  } kGovernors[] = {{2, 40, 100}, {3, 5, 900}, {4, 45, 100}};
  for (const auto& k : kGovernors) {
    CCastle* pTown = c.m_castleList.FindByID(k.nCastle);
    CPerson* p = sc.AddPerson(200 + k.nCastle, pTown, PERSON_JOB_GOVERNOR);
    p->m_nLoyalty = k.nLoyalty;
    p->m_nPopularity = k.nPopularity;
    p->m_nIntegrity = 10;
    pTown->m_pGovernor = p;
  }
  c.m_influenceMap.Init(&c.m_landPathMap, c.m_nationList, c.m_castleList);
  const auto cell = [&](int32_t nCastle) { return c.m_landPathMap.PointToCell(c.m_castleList.FindByID(nCastle)->m_ptPosition); };
  c.m_influenceMap.SetMoveCost(4, cell(2), 0);
  c.m_influenceMap.SetMoveCost(4, cell(1), 100);

  CNation* pNew = c.CreateANewNation(pRebel, SRebellionRecord{});
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pNew->m_nCapitalID, 2);
  EXPECT_EQ(pRebel->m_nNationID, pNew->m_nID);
  EXPECT_EQ(pRebel->m_nBaseCastleID, 2);
  for (const auto& k : kGovernors) {
    SCOPED_TRACE(k.nCastle);
    const int32_t nExpected = k.nCastle == 3 ? pOld->m_nID : pNew->m_nID;
    CCastle* pTown = c.m_castleList.FindByID(k.nCastle);
    EXPECT_EQ(pTown->GetNationID(), nExpected);
    EXPECT_EQ(c.m_personList.FindById(200 + k.nCastle)->m_nNationID, nExpected);
  }
  // The governor of the town that followed still holds it, now for the new nation.
  CCastle* pFollower = c.m_castleList.FindByID(4);
  EXPECT_EQ(pFollower->m_pGovernor, c.m_personList.FindById(204));
  EXPECT_EQ(pNew->m_castleList.FindByID(4), pFollower);
  EXPECT_EQ(pOld->m_castleList.FindByID(4), nullptr);
  EXPECT_EQ(pCapital->GetNationID(), pOld->m_nID) << "the old capital stays";
}

// The new nation takes the id the record gives, also in its two further id fields; it knows the
// campaign's armies and its own strength, has met every other nation, and has filled its posts
// before it declares war.
TEST_F(CampaignStartTest, ANewNationStartsWithItsIntelligenceRelationsAndGivenId) {
  ScopedLogThreshold trace(LOG_TRACE);
  auto c = fixture::MakeCampaign();
  CPerson* pRebel = c->m_personList.FindById(fixture::kReserve);
  SRebellionRecord record;
  record.nNationID = 7;
  CNation* pNew = c->CreateANewNation(pRebel, record);
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pNew->m_nID, 7);
  EXPECT_EQ(pNew->m_anReservedValues[0], 7);
  EXPECT_EQ(pNew->m_anReservedValues[1], 7);
  EXPECT_EQ(pNew->m_intelligence.m_listAllArmies.GetCount(), c->m_worldArmyList.GetCount());
  EXPECT_GT(c->m_worldArmyList.GetCount(), 0);
  EXPECT_EQ(pNew->m_intelligence.m_aanFigures[0][5], pNew->m_castleList.GetTotalDefenceStrength());
  // Relations with the nation it did not leave have their entries on both sides.
  CNation* pOther = c->m_nationList.GetNationByID(fixture::kOtherNation);
  uint32_t nValue = 0;
  EXPECT_TRUE(pNew->m_mapFriendship.Find(fixture::kOtherNation, nValue));
  EXPECT_TRUE(pOther->m_mapFriendship.Find(7, nValue));
  EXPECT_TRUE(pNew->m_setAtWar.Contains(fixture::kPlayerNation));
  // The posts are filled before the war is declared.
  const std::string log = Log();
  const size_t nPosts = log.find("Entering CNation::AI_Check_GovernmentPersonnel");
  ASSERT_NE(nPosts, std::string::npos);
  EXPECT_LT(log.find("Entering CCampaignData::CreateANewNation"), nPosts);
  EXPECT_LT(nPosts, log.rfind("Leaving CCampaignData::CreateANewNation"));
}

// After every variant's start the campaign's persons stand in ascending id order, whatever the
// placements moved; the start without the first switch keeps the order it found.
TEST_F(CampaignStartTest, EveryVariantsStartLeavesThePersonsInTheirOwnOrder) {
  for (uint32_t dwVariant : {GAMEFLAG_BRASK, GAMEFLAG_ULVO, GAMEFLAG_PEMRA, 0u}) {
    SCOPED_TRACE(dwVariant);
    ScopedGameFlags flags{dwVariant};
    auto c = fixture::MakeCampaign();
    // Persons added out of order, two of them scripted Ulvo persons placed at castle 1.
    for (int32_t id : {10212, 30000, 10153, 20500})
      c->CreatePerson(id)->m_nNationID = fixture::kOtherNation;
    c->m_personList.SortByIdDescending();
    c->SetUpCampaignStart(1, 1);
    std::vector<int32_t> ids;
    for (const CPerson* p : c->m_personList.m_lstPersons) ids.push_back(p->m_nID);
    ASSERT_GE(ids.size(), 8u);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  }
}

// A new campaign's first entry: the player's nation is his, the persons' integrity counts from
// here, the start date is kept, and every ruler's reign over his nation starts from the nation's
// figures of this moment (not those of the earlier reign, nor of another nation).
TEST_F(CampaignStartTest, ANewCampaignKeepsItsStartDateIntegrityAndTheNationsFigures) {
  SmallCampaign sc;
  CCampaignData& c = sc.m_campaign;
  c.m_date = CDate(1542, 4, 1, 0, 0);
  CNation* pPlayer = sc.AddNation(12);
  CNation* pOther = sc.AddNation(9);
  CNation* pRulerless = sc.AddNation(4);
  CNation* pSpecial = sc.AddNation(24);
  c.m_nPlayerNationID = 12;
  for (CNation* n : {pPlayer, pOther, pRulerless, pSpecial}) n->m_bAIControlled = true;
  CCastle* a = sc.AddCastle(1, pPlayer);
  CCastle* b = sc.AddCastle(2, pPlayer);
  sc.AddCastle(3, pOther);
  a->m_resource.m_nPopulation = 1000;
  a->m_resource.m_nGold = 500;
  a->m_nPublicOrder = 40;
  b->m_resource.m_nPopulation = 3000;
  b->m_resource.m_nGold = 1500;
  b->m_nPublicOrder = 80;
  CPerson* pRuler = sc.AddPerson(266, a, PERSON_JOB_RULER);
  pPlayer->m_apKeyPosts[NATION_POST_RULER] = pRuler;
  pRuler->m_nIntegrity = 61;
  pRuler->m_nInitialIntegrity = 20;
  // His reigns: an early one over this nation, one over another nation, the latest over this one.
  std::vector<CHistoryRecord*> reigns;
  for (int32_t nNation : {12, 9, 12}) {
    auto* r = new CHistoryRecord;
    r->m_nID = static_cast<int32_t>(reigns.size()) + 1;
    r->m_nNationID = nNation;
    c.m_historyList.AddTail(r);
    pRuler->m_listHistoryIDs.AddTail(r);
    reigns.push_back(r);
  }

  c.BeginNewCampaign();
  EXPECT_FALSE(pPlayer->m_bAIControlled);
  EXPECT_TRUE(pOther->m_bAIControlled);
  EXPECT_EQ(pRuler->m_nInitialIntegrity, 61);
  EXPECT_EQ(c.m_dateLast.m_nYear, 1542);
  EXPECT_EQ(c.m_dateLast.m_nMonth, 4);
  EXPECT_NE(pPlayer->m_nColourID, pOther->m_nColourID);
  EXPECT_NE(pPlayer->m_nFlagID, pOther->m_nFlagID);

  c.RecordInitialNationStatistics();
  const int32_t* f = reigns[2]->m_anFigures;
  EXPECT_EQ(f[3], 4000);
  EXPECT_EQ(f[5], 50);  // 2000 gold over 4000 people
  EXPECT_EQ(f[7], 70);  // order 70 weighted by population, on the 0.01..100 scale
  EXPECT_EQ(f[9], static_cast<int32_t>(std::lround(100.0 * pPlayer->GetEconomyRating())));
  EXPECT_EQ(reigns[2]->m_nPersonID, 266);
  EXPECT_EQ(reigns[2]->m_nNationID, 12);
  for (CHistoryRecord* r : {reigns[0], reigns[1]}) {
    EXPECT_EQ(r->m_anFigures[3], 0) << r->m_nID;
    EXPECT_EQ(r->m_nPersonID, -1) << r->m_nID;
  }
}

// Unit-skill training raises the aptitude of one unit type in both tables, or of every trained
// type for -1; a type without an aptitude of its own, and a lost draw, change nothing.
TEST_F(CampaignStartTest, UnitSkillTrainingRaisesTheTypeAsked) {
  struct Case {
    int nType, nChance;
    int anRaised[4];  // unit skills 0..3
  };
  const Case cases[] = {
      {-1, 100, {1, 1, 1, 1}}, {0, 100, {1, 0, 0, 0}}, {2, 100, {0, 0, 1, 0}},
      {4, 100, {0, 0, 0, 1}},  {3, 100, {0, 0, 0, 0}}, {-1, 0, {0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    CCampaignData c(0);
    CPerson* p = c.CreatePerson(10400);
    for (CTable* t : {&p->m_tableSkills, &p->m_tableRatings})
      t->m_nUnitSkill0 = t->m_nUnitSkill1 = t->m_nUnitSkill2 = t->m_nUnitSkill3 = t->m_nUnitSkill6 = 98;
    c.TryImproveUnitSkills(p, k.nChance, k.nType);
    for (const CTable* t : {&p->m_tableSkills, &p->m_tableRatings}) {
      const int8_t an[4] = {t->m_nUnitSkill0, t->m_nUnitSkill1, t->m_nUnitSkill2, t->m_nUnitSkill3};
      for (int i = 0; i < 4; ++i) EXPECT_EQ(an[i], 98 + k.anRaised[i]) << "type " << k.nType << ", skill " << i;
      EXPECT_EQ(t->m_nUnitSkill6, 98) << k.nType;
    }
    c.TryImproveUnitSkills(p, 100, k.nType);
    c.TryImproveUnitSkills(p, 100, k.nType);
    EXPECT_LE(std::max({p->m_tableSkills.m_nUnitSkill0, p->m_tableSkills.m_nUnitSkill3}), 99) << "at most 99";
  }
}
