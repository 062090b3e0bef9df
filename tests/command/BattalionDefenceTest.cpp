// A defending battalion on the sample castle field sends its units to the defence points of the
// castle objects around its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "command/BattFormation.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "command/Division.h"
#include "command/FormationSet.h"
#include "support/BattleForces.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/TerrainFixtures.h"
#include "units/Unit.h"

namespace {

class BattalionDefenceTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    m_bf = LoadSampleCastleField();
    ASSERT_NE(m_bf, nullptr);
    m_forces = std::make_unique<BattleForces>(1);
    m_forces->Army()->m_bIsCastleDefender = true;
    m_pDiv = m_forces->AddDivision(1);
    m_pDiv->m_Order.m_nType = 128;  // stand ground
  }
  void TearDown() override { m_forces.reset(); }

  // The first army flag: an object whose defence point defenders man.
  CTerrain* FindFlag() {
    for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
      if (t->m_dwType & TERRAIN_ARMY_FLAG) return t;
    return nullptr;
  }
  CBattalion* MakeBattalion(int nUnits, CPoint2i pt) {
    CBattalionInfo info;
    info.m_pDivision = m_pDiv;
    info.m_nBattType = 0;
    info.m_nUnitCount = nUnits;
    info.m_ptPosition = pt;
    auto* b = new CBattalion(1, m_bf.get(), nullptr, info);
    m_pDiv->m_BattList.AddTail(b);
    return b;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  std::unique_ptr<CBattlefield> m_bf;
  std::unique_ptr<BattleForces> m_forces;
  CDivision* m_pDiv = nullptr;
};

TEST_F(BattalionDefenceTest, DefendersManTheDefencePointsAroundTheirTarget) {
  CTerrain* flag = FindFlag();
  ASSERT_NE(flag, nullptr);
  const CPoint2i post = flag->GetDefensePoint();
  const CPoint2i target = post + CPoint2i(0, 60);
  CBattalion* b = MakeBattalion(6, target);
  b->m_nEngageRange = 312;
  b->m_Action.m_Orientation = COrientation(4, 2);
  b->DeployUnits(11, target, nullptr);
  ASSERT_TRUE(b->m_bManningDefences);
  // The walls and flags around the target (a square of the engage range), the nearest first.
  CTerrainList around;
  m_bf->GetTerrainObjectsInRect(CRect2i(target.m_nX - 156, target.m_nY - 156, target.m_nX + 156,
                                        target.m_nY + 156),
                                &around, TERRAIN_FLAGS | TERRAIN_WALL);
  const CTerrain* nearest = around.FindNearest(target, INT_MAX, 0);
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(b->m_UnitList.FindByNumber(0, false, true)->m_Order.GetTargetPoint(), target);
  // Every other unit took the flag's defence point (the only one there), scattered by at most 5
  // along it, and faces the way the flag faces.
  int nServed = 0;
  for (CUnit* u : b->m_UnitList.m_lstUnits) {
    if (u->m_nUnitID == 0 || u->m_Order.GetType() != 11) continue;
    ++nServed;
    const CPoint2i p = u->m_Order.GetTargetPoint();
    EXPECT_LE(std::abs(p.m_nX - post.m_nX), 5) << p.m_nX << "," << p.m_nY;
    EXPECT_LE(std::abs(p.m_nY - post.m_nY), 5) << p.m_nX << "," << p.m_nY;
    EXPECT_EQ(u->m_Order.m_Orientation.GetHeading(), nearest->GetOrientation().GetHeading());
  }
  EXPECT_GT(nServed, 0);

  // Engaged battalions, or an order that is not a holding one, form up instead.
  b->m_dEngagement = 0.5;
  b->DeployUnits(11, target, nullptr);
  EXPECT_FALSE(b->m_bManningDefences);
  b->m_dEngagement = 0.0;
  m_pDiv->m_Order.m_nType = 16;
  b->DeployUnits(11, target, nullptr);
  EXPECT_FALSE(b->m_bManningDefences);
}

}  // namespace
