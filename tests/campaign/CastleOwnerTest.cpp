// Castles changing hands on the sample campaign, by force and by treaty: the castle lists, the
// persons (each in one castle or gone), armies, troops, supplies, stored items, reign counters, a
// fallen capital and a nation that loses its last castle; the capital moves and the succession.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/Territory.h"
#include "sampledata/SampleCampaign.h"
#include "support/ScopedGlobals.h"

namespace {

class CastleOwnerTest : public ::testing::Test {
 protected:
  CastleOwnerTest() : m_campaign(sampledata::BuildSampleCampaign()) { SeedRandomStream(0, 99); }
  CCampaignData& c() { return *m_campaign; }
  CCastle* Castle(int32_t nID) { return c().m_castleList.FindByID(nID); }
  CNation* Nation(int32_t nID) { return c().m_nationList.GetNationByID(nID); }

  // Every castle's persons are based there, listed once in the campaign, and every living
  // person of the campaign with a base castle is in that castle's list and in no other.
  void ExpectPersonsInOnePlace() {
    std::map<const CPerson*, int> seen;
    for (const CCastle* k : c().m_castleList.m_lstCastles)
      for (const CPerson* p : k->m_personList.m_lstPersons) {
        ++seen[p];
        EXPECT_EQ(p->m_nBaseCastleID, k->m_nID) << "person " << p->m_nID;
        EXPECT_TRUE(c().m_personList.Contains(p)) << "person " << p->m_nID << " left but still in castle " << k->m_nID;
        EXPECT_GE(p->m_nBusyTurns, 0) << "removed person " << p->m_nID << " in castle " << k->m_nID;
      }
    for (auto [p, n] : seen) EXPECT_EQ(n, 1) << "person " << p->m_nID;
    for (const CPerson* p : c().m_personList.m_lstPersons)
      if (p->m_bAlive && p->m_nBusyTurns >= 0 && p->m_nBaseCastleID >= 0) {
        EXPECT_EQ(seen.count(p), 1u) << "person " << p->m_nID << " in no castle";
      }
  }
  static bool Holds(const CCastleList& list, const CCastle* k) {
    for (const CCastle* p : list.m_lstCastles)
      if (p == k) return true;
    return false;
  }
  void ExpectOwnedBy(CCastle* k, CNation* pOwner, CNation* pFormer) {
    EXPECT_EQ(k->m_pNation, pOwner);
    EXPECT_TRUE(Holds(pOwner->m_castleList, k));
    if (pFormer) {
      EXPECT_FALSE(Holds(pFormer->m_castleList, k));
    }
  }

  ScopedGameFlags m_flags{GAMEFLAGS_BUILD_SET};
  std::unique_ptr<CCampaignData> m_campaign;
};

TEST_F(CastleOwnerTest, SampleStartsConsistent) { ExpectPersonsInOnePlace(); }

TEST_F(CastleOwnerTest, EverySampleCastleKindByForceAndByTreaty) {
  struct Case {
    int32_t nCastle, nNewOwner;
  } cases[] = {{13, 9},    // plain castle with a reserve general
               {8, 12},    // a computer nation's capital with an army
               {12, 9},    // the player's capital: agents, a guest, an army, the ruler's family
               {4, 4},     // a castle keeping a special item
               {22, 2}};   // the last castle of its nation
  for (bool bForce : {false, true})
    for (const Case& k : cases) {
      m_campaign = sampledata::BuildSampleCampaign();
      CCastle* pCastle = Castle(k.nCastle);
      CNation* pOld = pCastle->m_pNation;
      const int32_t nOldID = pOld->m_nID;
      CNation* pNew = Nation(k.nNewOwner);
      const bool bLast = pOld->m_castleList.GetCount() == 1;
      std::set<CPerson*> before(pCastle->m_personList.m_lstPersons.begin(), pCastle->m_personList.m_lstPersons.end());
      pCastle->ChangeOwner(pNew, bForce ? 0.5 : 0.0, bForce);
      SCOPED_TRACE(testing::Message() << "castle " << k.nCastle << (bForce ? " by force" : " by treaty"));
      ExpectOwnedBy(pCastle, pNew, bLast ? nullptr : pOld);
      EXPECT_EQ(Nation(nOldID) == nullptr, bLast);
      ExpectPersonsInOnePlace();
      if (!bForce) {
        // A treaty keeps everybody: those who stay serve the new owner and
        // agents are free; a fallen capital's court has gone to the new capital.
        for (CPerson* p : before) {
          EXPECT_EQ(p->m_nRemovalCause, 0) << p->m_nID;
          if (pCastle->m_personList.Contains(p)) {
            EXPECT_EQ(p->m_nNationID, k.nNewOwner) << p->m_nID;
            EXPECT_NE(p->m_dwJobFlag, PERSON_JOB_NINJA) << p->m_nID;
          } else {
            EXPECT_EQ(p->m_nBaseCastleID, pOld->m_nCapitalID) << p->m_nID;
          }
        }
      }
      for (const CPerson* p : pCastle->m_personList.m_lstPersons) EXPECT_EQ(p->m_nNationID, k.nNewOwner) << p->m_nID;
      for (const CWorldArmy* a : c().m_worldArmyList.m_lstArmies)
        if (a->m_pBaseCastle == pCastle) {
          EXPECT_EQ(a->GetNationID(), k.nNewOwner);
        }
    }
}

// An official of the castle keeps serving where the castle goes; released from his posts there,
// he also leaves the post his former nation gave him: no nation names a man of another.
TEST_F(CastleOwnerTest, ReleasedOfficialsLeaveTheirFormerNationsPosts) {
  CCastle* pCastle = Castle(13);
  CNation* pOld = pCastle->m_pNation;
  CPerson* pMinister = nullptr;
  for (CPerson* p : pCastle->m_personList.m_lstPersons)
    if (p != pCastle->m_pGovernor && p->m_dwJobFlag == PERSON_JOB_GENERAL) pMinister = p;
  ASSERT_NE(pMinister, nullptr);
  (void)pOld->SetPrimeMinister(pMinister);  // away from the capital, yet named
  ASSERT_EQ(pOld->m_apKeyPosts[NATION_POST_PRIME_MINISTER], pMinister);
  pCastle->ChangeOwner(Nation(9), 0.0, false);
  ASSERT_EQ(pMinister->m_nNationID, 9);
  pCastle->ReleaseOfficials();
  EXPECT_EQ(pOld->m_apKeyPosts[NATION_POST_PRIME_MINISTER], nullptr);
  EXPECT_EQ(pMinister->m_dwJobFlag, PERSON_JOB_GENERAL);
  ExpectPersonsInOnePlace();
}

TEST_F(CastleOwnerTest, ForceLosesTroopsGoldAndSuppliesAndCountsInTheReign) {
  CCastle* pCastle = Castle(13);
  pCastle->m_resource.m_nSupplies = 1000;
  pCastle->m_resource.m_nGold = 3000;
  pCastle->m_resource.m_nArchers = 100;
  CNation* pNew = Nation(9);
  CHistoryRecord* pReign = pNew->GetRuler(false)->m_listHistoryIDs.FindLatest(9);
  ASSERT_NE(pReign, nullptr);
  const int nForce = pReign->m_anFigures[HISTORY_CASTLES_TAKEN_BY_FORCE];
  EXPECT_EQ(pCastle->ChangeOwner(pNew, 0.5, true), nullptr);  // no capital
  EXPECT_EQ(pCastle->m_resource.m_nSupplies, 750);
  EXPECT_EQ(pCastle->m_resource.m_nGold, 1500);
  EXPECT_EQ(pCastle->m_resource.m_nArchers, 50);
  EXPECT_EQ(pReign->m_anFigures[HISTORY_CASTLES_TAKEN_BY_FORCE], nForce + 1);
  // The old owner now hates the conqueror and aims at it.
  EXPECT_EQ(Nation(12)->m_intelligence.m_nTargetNationID, 9);
  // A treaty counts as a castle gained otherwise and loses nothing.
  CCastle* pOther = Castle(14);
  const int nSupplies = pOther->m_resource.m_nSupplies;
  const int nGained = pReign->m_anFigures[HISTORY_CASTLES_GAINED];
  pOther->ChangeOwner(pNew, 0.0, false);
  EXPECT_EQ(pOther->m_resource.m_nSupplies, nSupplies);
  EXPECT_EQ(pReign->m_anFigures[HISTORY_CASTLES_GAINED], nGained + 1);
  // A fraction beyond 1 loses everything and no more.
  CCastle* pThird = Castle(15);
  pThird->m_resource.m_nSupplies = 1001;
  pThird->ChangeOwner(pNew, 3.0, true);
  EXPECT_EQ(pThird->m_resource.m_nSupplies, 501);
  EXPECT_EQ(pThird->m_resource.m_nArchers, 0);
}

TEST_F(CastleOwnerTest, StoredItemsStayUnownedInTheCastle) {
  CCastle* pCastle = Castle(4);
  const CSpecialItem* pItem = nullptr;
  for (const CSpecialItem* p : c().m_specialItemList.m_lstItems)
    if (p->m_nCastleID == 4) pItem = p;
  ASSERT_NE(pItem, nullptr);
  pCastle->ChangeOwner(Nation(4), 0.0, true);
  EXPECT_EQ(pItem->m_nCastleID, 4);
  EXPECT_EQ(pItem->m_nOwnerID, -1);
}

TEST_F(CastleOwnerTest, FallenComputerCapitalMovesTheCourt) {
  CCastle* pCapital = Castle(8);  // nation 9: capital 8 and castle 9
  CNation* pOld = Nation(9);
  CPerson* pRuler = pOld->GetRuler(false);
  CCastle* pResult = pCapital->ChangeOwner(Nation(12), 0.25, true);
  if (pResult) {
    EXPECT_EQ(pResult, Castle(9));
    EXPECT_EQ(pOld->m_nCapitalID, 9);
    EXPECT_EQ(pRuler->m_nBaseCastleID, 9);
    EXPECT_TRUE(Castle(9)->m_personList.Contains(pRuler));
    EXPECT_EQ(pOld->GetRuler(false), pRuler);
  }
  ExpectPersonsInOnePlace();
  // Nation 9 keeps a capital and a ruler, or no castle at all.
  if (Nation(9) && Nation(9)->m_castleList.GetCount() > 0) {
    c().RunNationTurn(9);
    EXPECT_NE(Nation(9)->GetRuler(false), nullptr);
  }
}

TEST_F(CastleOwnerTest, PlayersLastCapitalCostsTheRulerNotTheCastle) {
  c().m_nPlayerNationID = 22;  // a nation of one castle
  CCastle* pCastle = Castle(22);
  CNation* pPlayer = Nation(22);
  CPerson* pRuler = pPlayer->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  EXPECT_EQ(pCastle->ChangeOwner(Nation(2), 0.5, true), nullptr);
  EXPECT_EQ(pCastle->m_pNation, pPlayer);
  EXPECT_EQ(pRuler->m_nRemovalCause, 11);
  EXPECT_EQ(pPlayer->GetRuler(false), nullptr);
}

TEST_F(CastleOwnerTest, MoveCapitalAndSuccession) {
  CNation* pNation = Nation(2);  // capital 3 and castle 4
  EXPECT_FALSE(pNation->MoveCapital(nullptr));
  EXPECT_FALSE(pNation->MoveCapital(Castle(8)));
  EXPECT_EQ(pNation->m_nCapitalID, 3);
  CPerson* pRuler = pNation->GetRuler(false);
  ASSERT_TRUE(pNation->MoveCapital(Castle(4)));
  EXPECT_EQ(pNation->m_nCapitalID, 4);
  EXPECT_EQ(pRuler->m_nBaseCastleID, 4);
  for (const CWorldArmy* a : pNation->m_listWorldArmies.m_lstArmies) {
    EXPECT_EQ(a->m_pBaseCastle, Castle(4));
    EXPECT_TRUE(a->m_listPath.IsEmpty());
  }
  ExpectPersonsInOnePlace();
  // The ruler dies: the nation appoints a successor at once, so it keeps a ruler.
  const int32_t nOldRulerID = pRuler->m_nID;
  pRuler->RemoveFromCampaign(1, -1, true);  // he is gone (deleted) afterwards
  CPerson* pNew = pNation->GetRuler(false);
  ASSERT_NE(pNew, nullptr);
  EXPECT_NE(pNew->m_nID, nOldRulerID);
  EXPECT_EQ(pNew->m_nBaseCastleID, 4);
  ExpectPersonsInOnePlace();
}

// A capital falling hands the old nation's territories over, and with them their castles: a
// change of owner inside a change of owner. Every castle goes over once, and whoever leaves the
// campaign on the way is gone from every castle, government and army that held him.
TEST_F(CastleOwnerTest, CastlesFollowingAFallenCapitalLeaveNoRemovedPersonBehind) {
  for (bool bForce : {true, false})
    for (int32_t nFallen : {8, 3, 4})  // nation 9's capital; nation 2's capital, and its other castle
      for (int nSeed = 1; nSeed <= 12; ++nSeed) {
        SCOPED_TRACE(testing::Message() << "castle " << nFallen << " seed " << nSeed << (bForce ? " by force" : " by treaty"));
        m_campaign = sampledata::BuildSampleCampaign();
        SeedRandomStream(0, nSeed);
        CNation* pOld = Castle(nFallen)->m_pNation;
        if (!Castle(nFallen)->IsCapital()) {
          ASSERT_TRUE(pOld->MoveCapital(Castle(nFallen)));
        }
        // Every castle of the old nation has a territory, so each follows the capital.
        std::vector<int32_t> formerCastles;
        for (const CCastle* k : pOld->m_castleList.m_lstCastles) {
          formerCastles.push_back(k->m_nID);
          CTerritory* pTerritory = c().CreateTerritory();
          pTerritory->m_nCastleID = k->m_nID;
          pTerritory->m_nNationID = pOld->m_nID;
        }
        CNation* pNew = Nation(12);
        Castle(nFallen)->ChangeOwner(pNew, bForce ? 0.05 : 0.75, bForce);
        for (int32_t nID : formerCastles) ExpectOwnedBy(Castle(nID), pNew, nullptr);

        std::set<const CPerson*> live(c().m_personList.m_lstPersons.begin(), c().m_personList.m_lstPersons.end());
        live.insert(c().m_deadPersonList.m_lstPersons.begin(), c().m_deadPersonList.m_lstPersons.end());
        auto expectLive = [&](const CPerson* p, const char* pszWhere, int32_t nID) {
          if (p) {
            EXPECT_TRUE(live.count(p)) << "a removed person in " << pszWhere << " " << nID;
          }
        };
        for (const CCastle* k : c().m_castleList.m_lstCastles) {
          for (const CPerson* p : k->m_personList.m_lstPersons) expectLive(p, "the persons of castle", k->m_nID);
          for (const CPerson* p : k->m_listReserveGenerals.m_lstPersons) expectLive(p, "the reserve of castle", k->m_nID);
          expectLive(k->m_pGovernor, "the governor's seat of castle", k->m_nID);
        }
        for (const CNation* n : c().m_nationList.m_lstNations)
          for (int e = 0; e < NATION_KEY_POST_COUNT; ++e) expectLive(n->m_apKeyPosts[e], "a key post of nation", n->m_nID);
        for (const CWorldArmy* a : c().m_worldArmyList.m_lstArmies)
          for (const CPerson* p : a->m_listPersons.m_lstPersons) expectLive(p, "army", a->m_nID);
        ExpectPersonsInOnePlace();
        // The advisers' check reads every government and every castle's best general.
        for (const CNation* n : c().m_nationList.m_lstNations) n->DiagnoseProblems(nullptr, 0);
      }
}

TEST_F(CastleOwnerTest, SuccessionWithoutCastlesDoesNothing) {
  CNation* pNation = Nation(22);
  Castle(22)->ChangeOwner(Nation(2), 0.0, false);
  EXPECT_EQ(Nation(22), nullptr);  // the nation ended with its last castle
  CNation empty(77);
  empty.m_pCampaignData = &c();
  EXPECT_EQ(empty.ChooseSuccessor(-1, CPersonList()), nullptr);
  (void)pNation;
}

}  // namespace
