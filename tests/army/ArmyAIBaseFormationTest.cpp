#include <gtest/gtest.h>

#include <cstring>

#include "ArmyAIFixture.h"
#include "command/ArmyFormation.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "persons/Person.h"
#include "support/ScopedGlobals.h"

namespace {

constexpr uint32_t kRecording = 0x1;

// Army 0 faces east from (600, 1200): rows 0-1 (y below 800) are its left wing, rows 4-5 (y from
// 1600) its right wing.
class ArmyAIBaseFormationTest : public ::testing::Test {
 protected:
  ArmyAIBaseFormationTest() {
    A().m_ptStart = CPoint2i(600, 1200);
    A().m_nFirstRecordedFormationID = 500;
  }
  CArmy& A() { return m_f.Army(0); }
  CDivision* Own(int nNumber, const CPoint2i& pt, float fFacing) {
    CDivision* d = m_f.AddDivision(0, nNumber, pt, 0, 1);
    d->m_Orientation.SetHeading(fFacing);
    return d;
  }
  // Where the recorded slot puts a division of the army as it stands now.
  CPoint2i Placed(const CArmyFormation* f, int nSlot) {
    return A().m_ptStart + f->GetSlotPosition(nSlot, A().m_Facing, 1.0f);
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK | kRecording};
  ArmyAIField m_f;
};

TEST_F(ArmyAIBaseFormationTest, NothingWithoutTheRecordingSwitch) {
  ScopedGameFlags off(GAMEFLAG_BRASK);
  Own(1, {900, 1000}, 90.0f);
  EXPECT_TRUE(A().BuildBaseFormation());
  EXPECT_EQ(A().m_listOwnFormations.GetCount(), 0);
}

TEST_F(ArmyAIBaseFormationTest, RecordsTheLiveLayoutAndLinksTheNextRecording) {
  CPerson general;
  general.m_nTroopType = 4;
  CDivision* d1 = Own(1, {900, 1000}, 90.0f);
  d1->m_pGeneral = &general;
  Own(2, {900, 2000}, 180.0f);                 // right wing, turned 90 away: not part of the layout
  CDivision* d3 = Own(3, {700, 300}, 180.0f);  // left wing turned 90 toward the right: kept
  ASSERT_TRUE(A().BuildBaseFormation());
  ASSERT_EQ(A().m_listOwnFormations.GetCount(), 1);
  CArmyFormation* f = A().m_listOwnFormations.GetLastFormation();
  EXPECT_EQ(f->m_nFormationID, 501);
  EXPECT_EQ(f->GetStage(), 0);
  EXPECT_EQ(f->GetBaseLink(), -1);
  EXPECT_STREQ(f->GetName(), "dBase Formation 501");
  EXPECT_FLOAT_EQ(f->m_fThresholdRatio, 0.8f);
  EXPECT_EQ(f->m_aSlotUnitTypes[0][3], 4) << "the first division's general's troops";
  EXPECT_EQ(f->m_aSlotUnitTypes[3][0], -1) << "no fourth division";
  // A kept division comes back to where it stands, with its facing relative to the army's.
  EXPECT_EQ(Placed(f, 1), d1->GetPosition());
  EXPECT_EQ(Placed(f, 3), d3->GetPosition());
  EXPECT_FLOAT_EQ(f->m_aSlotOrientation[3].GetHeading(), 90.0f);
  // The turned-away division's slot, like every empty one, is drawn in the band about the
  // layout, with an attack order in division formation 16.
  for (int s : {0, 2, 4, 11}) {
    EXPECT_EQ(f->m_aSlotInitBehaviour[s], 2) << s;
    EXPECT_EQ(f->m_aSlotDivFormationID[s], 16) << s;
    const CPoint2i p = Placed(f, s);
    EXPECT_TRUE(A().m_pBattlefield->GetBoundsRect().Contains(p)) << s;
  }
  EXPECT_EQ(f->m_aSlotDivFormationID[1], d1->GetFormationID());

  // The next recording follows from the first under the battle conditions of the moment; the
  // division turned away takes the place of the nearest division to its old slot.
  ASSERT_TRUE(A().BuildBaseFormation());
  ASSERT_EQ(A().m_listOwnFormations.GetCount(), 2);
  CArmyFormation* g = A().m_listOwnFormations.GetLastFormation();
  EXPECT_EQ(g->m_nFormationID, 502);
  EXPECT_EQ(g->GetStage(), 1);
  EXPECT_EQ(g->GetBaseLink(), 501);
  EXPECT_EQ(f->GetFirstLinkedID(), 502);
  ASSERT_EQ(f->m_lstConditions.GetCount(), 1);
  const CBattleConditionFormation* entry = f->m_lstConditions.m_lstRecords.front();
  EXPECT_EQ(entry->m_nTargetFormationID, 502);
  EXPECT_EQ(entry->m_nValue1, 501);
  EXPECT_EQ(g->m_aSlotDivFormationID[2], -1) << "a division's own formation, not the fill";
  EXPECT_NE(g->m_aSlotInitBehaviour[2], 2);
  EXPECT_EQ(A().m_listOwnFormations.FindByID(502), g);
}

TEST_F(ArmyAIBaseFormationTest, IrdaArmiesWithoutSidesRecordNarrower) {
  ScopedGameFlags irda(kRecording);
  CDivision* d1 = Own(1, {1100, 900}, 90.0f);
  ASSERT_TRUE(A().BuildBaseFormation());
  const CArmyFormation* f = A().m_listOwnFormations.GetLastFormation();
  // Irda widens ordinary formations by 1.6: the recorded offset across the facing is narrower
  // by as much, and the division comes back to its place within rounding.
  const CPoint2i p = Placed(f, 1);
  EXPECT_NEAR(p.m_nX, d1->GetPosition().m_nX, 1);
  EXPECT_NEAR(p.m_nY, d1->GetPosition().m_nY, 1);
  EXPECT_EQ(f->m_aptSlotPos[1].m_nX, -187) << "-300 / 1.6, rounded";
}

}  // namespace
