// The castle's small queries: governor at hand, command flags, who plays the castle, nearness,
// legacy entries, troops by division type, religion shares and the fixed tables.
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/Castle.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

class CastleQueriesTest : public ::testing::Test {
 protected:
  CastleQueriesTest() {
    m_nation = m_small.AddNation(1);
    m_castle = m_small.AddCastle(2, m_nation);
    m_castle->m_pCampaignData = &m_small.m_campaign;
    // Five pixels into map cell (10, 10), with cells of 42 by 28 pixels, so the point lies near a
    // cell's corner and not at its centre.
    m_castle->m_ptPosition = CPoint2i(10 * 42 + 5, 10 * 28 + 5);
  }
  ScopedGameFlags m_flags;
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CCastle* m_castle = nullptr;
};

TEST_F(CastleQueriesTest, GovernorAtHandAndCommandFlags) {
  EXPECT_EQ(m_castle->GetGovernor(false), nullptr);
  EXPECT_EQ(m_castle->GetGovernorID(false), -1);
  CPerson* g = m_small.AddPerson(7, m_castle, PERSON_JOB_GOVERNOR);
  m_castle->m_pGovernor = g;
  // The argument asks for a governor who is at hand. Without a governor the id is -1; with a
  // travelling one, only the call with false still finds him.
  EXPECT_EQ(m_castle->GetGovernorID(true), 7);
  g->m_nBusyTurns = 2;  // travelling
  EXPECT_EQ(m_castle->GetGovernor(true), nullptr);
  EXPECT_EQ(m_castle->GetGovernor(false), g);

  m_castle->m_dwFlags = 0x80000 | 5 | 0x400;
  EXPECT_FALSE(m_castle->IsCommandModeClear());
  EXPECT_EQ(m_castle->HasDelegationFlag(), 1);
  // The command part is the mask 0x180007, and it is replaced as a whole: 0x80005 becomes
  // 0x100002, with no old bit left over. Delegation is reported for the former value and not for
  // the latter.
  m_castle->SetCommandFlags(0x100002);
  EXPECT_EQ(m_castle->m_dwFlags & 0x180007u, 0x100002u);
  EXPECT_EQ(m_castle->m_dwFlags & 0x400u, 0x400u);  // other bits stay
  EXPECT_EQ(m_castle->HasDelegationFlag(), 0);
  m_castle->SetCommandFlags(0);
  // Only the command bits count for this answer; 0x400 is not one of them.
  EXPECT_TRUE(m_castle->IsCommandModeClear());
}

TEST_F(CastleQueriesTest, WhoPlaysTheCastle) {
  // The player's nation is the castle's owner, so the computer stays out until the flag 0x100000
  // hands the castle over. Under another player nation it is computer-controlled without that
  // flag.
  m_small.m_campaign.m_nPlayerNationID = 1;
  EXPECT_FALSE(m_castle->IsAIControlled());
  m_castle->m_dwFlags = 0x100000;  // handed to the computer
  EXPECT_TRUE(m_castle->IsAIControlled());
  m_castle->m_dwFlags = 0;
  m_small.m_campaign.m_nPlayerNationID = 4;
  EXPECT_TRUE(m_castle->IsAIControlled());
  CCastle* pFree = m_small.AddCastle(9, nullptr);
  pFree->m_pCampaignData = &m_small.m_campaign;
  EXPECT_FALSE(pFree->IsAIControlled());  // no owner: nothing to ask
  EXPECT_FALSE(pFree->IsCapital());
}

TEST_F(CastleQueriesTest, NearnessByMapCells) {
  const CPoint2i p = m_castle->m_ptPosition;
  // One cell off on both axes still counts as near: the point falls into cell (11, 9), beside (10,
  // 10). Two cells along either axis is too far.
  EXPECT_TRUE(m_castle->IsNearPoint(CPoint2i(p.m_nX + 42, p.m_nY - 28)));
  EXPECT_FALSE(m_castle->IsNearPoint(CPoint2i(p.m_nX + 2 * 42, p.m_nY)));
  EXPECT_FALSE(m_castle->IsNearPoint(CPoint2i(p.m_nX, p.m_nY + 2 * 28)));
}

TEST_F(CastleQueriesTest, LegacyEntriesTroopsAndTables) {
  CCastle::SLegacyBuilding& b = m_castle->m_aLegacyBuilding[3];
  b.date.m_nYear = 0;  // never dated
  // Entry 3 is missing and free only while nothing marks it as used. The steps below set one mark
  // after another; the busy mark or a current value of 2 is enough to end "missing".
  EXPECT_TRUE(m_castle->IsBuildingMissing(3));
  EXPECT_TRUE(m_castle->IsLegacyBuildingFree(3));
  b.bBusy = true;
  EXPECT_FALSE(m_castle->IsBuildingMissing(3));
  b.bBusy = false;
  b.nCurrent = 2;
  EXPECT_FALSE(m_castle->IsBuildingMissing(3));
  b.nKind = 4;
  EXPECT_FALSE(m_castle->IsLegacyBuildingFree(3));
  b.nKind = 0;
  b.date.m_nYear = 1550;
  EXPECT_FALSE(m_castle->IsLegacyBuildingFree(3));
  EXPECT_FALSE(m_castle->IsBuildingMissing(10));

  CCastleResource& r = m_castle->m_resource;
  // The counts 10 to 18 all differ, so a mixed-up field shows at once. Types 5 and 7 must answer 0
  // even though their counts are 15 and 17.
  r.m_nLightInfantry = 10, r.m_nHeavyInfantry = 11, r.m_nCavalry = 12, r.m_nRiflemen = 13, r.m_nArchers = 14;
  r.m_nUnitType5 = 15, r.m_nUnitType6 = 16, r.m_nUnitType7 = 17, r.m_nUnitType8 = 18;
  const int kExpected[10] = {10, 11, 12, 13, 14, 0, 16, 0, 18, 0};  // 5, 7 and 9 are no division types
  for (int t = 0; t < 10; ++t) EXPECT_EQ(m_castle->GetTroopsOfDivType(t), kExpected[t]) << t;

  const double kCulture[10] = {0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.05, 0.25, 1.15};
  // The culture indexes the table directly. Culture 0 yields nothing, 1 to 6 leave the yield as it
  // is, and 7, 8 and 9 have factors of their own.
  for (int c = 0; c < 10; ++c) {
    m_castle->m_nCulture = c;
    EXPECT_DOUBLE_EQ(m_castle->GetCultureYieldFactor(), kCulture[c]) << c;
  }
  // The upper bound of a quarter belongs to it: 25 gives level 1 and 26 gives level 2. Values
  // outside 0 to 100 fall back to level 1, so 101 does not count as the top level.
  const int kLevels[][2] = {{0, 1}, {25, 1}, {26, 2}, {50, 2}, {51, 3}, {75, 3}, {76, 4}, {100, 4}, {101, 1}, {-1, 1}};
  for (const auto& k : kLevels) EXPECT_EQ(CCastle::GetRecruitLevel(k[0]), k[1]) << k[0];

  SetVariantFlag(EGameVariant::Brask);
  for (int32_t id : {19, 21, 22, 23, 30, 32}) {
    m_castle->m_nID = id;
    EXPECT_TRUE(m_castle->SkipsCommandBattle()) << id;
  }
  m_castle->m_nID = 20;
  EXPECT_FALSE(m_castle->SkipsCommandBattle());
  // Castle 19 skipped the battle under Brask. Going back to it leaves the variant as the only
  // difference.
  m_castle->m_nID = 19;
  SetVariantFlag(EGameVariant::Ulvo);
  EXPECT_FALSE(m_castle->SkipsCommandBattle());
}

TEST_F(CastleQueriesTest, ReligionSharesKeepTheirSum) {
  double* w = m_castle->m_adPhilosophyWeights;
  w[0] = 0.5, w[1] = 0.3, w[2] = 0.2;
  // The change is relative, not added: 0.5 * 1.2 = 0.6. The others share the remaining 0.4 where
  // they had 0.5, hence the factor 0.8, which turns 0.3 into 0.24 and 0.2 into 0.16.
  m_castle->AdjustPhilosophyWeight(0, 0.2);  // 0.5 -> 0.6, the others x 0.8
  EXPECT_NEAR(w[0], 0.6, 1e-12);
  EXPECT_NEAR(w[1], 0.24, 1e-12);
  EXPECT_NEAR(w[2], 0.16, 1e-12);
  // 0.24 * 11 would be 2.64; the cap at 1.0 leaves nothing for the other two.
  m_castle->AdjustPhilosophyWeight(1, 10.0);  // capped at everything
  EXPECT_DOUBLE_EQ(w[1], 1.0);
  EXPECT_NEAR(w[0] + w[2], 0.0, 1e-12);
  // The others sum to 0 here, so a plain rescale would divide by zero. The finite check below
  // catches an infinity or NaN left in a share.
  m_castle->AdjustPhilosophyWeight(1, -0.5);  // from everything: nothing to scale the others from
  EXPECT_DOUBLE_EQ(w[1], 0.5);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(w[i]));
  m_castle->AdjustPhilosophyWeight(3, 0.5);  // no such religion
  EXPECT_DOUBLE_EQ(w[1], 0.5);
}

}  // namespace

namespace {

TEST(CampaignMapPlacementTest, CastlesScaleOntoCellCentresAndFacilitiesLineUpBesideThem) {
  ScopedGameFlags flags;
  SmallCampaign small;
  CCampaignData& c = small.m_campaign;
  ASSERT_TRUE(c.m_landPathMap.Init(40 * 42, 40 * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
  SetVariantFlag(EGameVariant::Ozul);
  CNation* n = small.AddNation(1);
  CCastle* a = small.AddCastle(3, n);
  CCastle* special = small.AddCastle(8, n);  // Ozul's special castle stays
  a->m_ptPosition = CPoint2i(1000, 500);      // x 0.7: (700, 350), cell (16, 12)
  special->m_ptPosition = CPoint2i(1000, 500);
  // 700 / 42 falls into column 16 and 350 / 28 into row 12, and the castle moves to that cell's
  // centre, (693, 350). Castle 8 keeps its point without being centred.
  c.ScaleCastlePositions();
  EXPECT_EQ(a->m_ptPosition, CPoint2i(16 * 42 + 21, 12 * 28 + 14));
  EXPECT_EQ(special->m_ptPosition, CPoint2i(1000, 500));

  CTerritory* f1 = c.CreateTerritory(-1);
  CTerritory* f2 = c.CreateTerritory(-1);
  CTerritory* f3 = c.CreateTerritory(-1);
  f2->m_dwKindFlags = 8;  // left where it is in Ozul
  for (CTerritory* t : {f1, f2, f3}) a->m_listFacilities.AddUnique(t);
  // Runs after the scaling, since the icons are placed from the castle's final position: the
  // anchor is (903, 350).
  c.PlaceFacilityIcons();
  const CPoint2i anchor(a->m_ptPosition.m_nX + 210, a->m_ptPosition.m_nY);
  EXPECT_EQ(f1->m_ptLocation, anchor);
  EXPECT_EQ(f3->m_ptLocation, anchor);
  EXPECT_EQ(f1->m_ptSecondary, CPoint2i(a->m_ptPosition.m_nX + 58, a->m_ptPosition.m_nY + 198));
  // Icons step 38 pixels to the right. The skipped f2 uses up no place, so f3 stands one step from
  // f1 although it is third in the list.
  EXPECT_EQ(f3->m_ptSecondary, CPoint2i(a->m_ptPosition.m_nX + 58 + 38, a->m_ptPosition.m_nY + 198));
  EXPECT_EQ(f2->m_ptLocation, CPoint2i(0, 0));
}

}  // namespace
