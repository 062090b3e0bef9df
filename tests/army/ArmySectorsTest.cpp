#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ArmyTestSupport.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "units/Unit.h"

namespace {

class ArmySectorsTest : public WorkDirTest {
 protected:
  ArmySectorsTest() { FillFormationSet(m_set); }
  ~ArmySectorsTest() override { m_set.Clear(); }
  std::unique_ptr<CArmy> Build(int nWidth, int nHeight, float fHeading) {
    m_field = MakeField(nWidth, nHeight);
    CArmyInfo info;
    FillArmyInfo(info, fHeading, {0});
    return std::make_unique<CArmy>(0, m_field.get(), &m_set, info, nullptr, false);
  }
  static CRect2i Cell(const CArmy& a, int r, int c) { return a.m_aSectorRects[r * 12 + c]; }
  static void ClearTables(CArmy& a) {
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 12; ++c) a.m_anSectorFriendly[r][c] = a.m_anSectorHostile[r][c] = 0;
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  std::unique_ptr<CBattlefield> m_field;
  CFormationSet m_set;
};

TEST_F(ArmySectorsTest, GridCellsForEachAxisFacing) {
  struct {
    int w, h;
    float facing;
    int r, c;
    CRect2i cell;
  } cases[] = {
      // 2400 x 2400 facing east: cells 400 across by 200 along.
      {2400, 2400, 90.0f, 0, 0, {0, 0, 199, 399}},
      {2400, 2400, 90.0f, 5, 11, {2200, 2000, 2399, 2399}},
      {2400, 2400, 90.0f, 2, 3, {600, 800, 799, 1199}},
      // 6000 x 6000 facing east: rows 1125, 1125, 750, 750, 1125, 1125; columns 500.
      {6000, 6000, 90.0f, 1, 0, {0, 1125, 499, 2249}},
      {6000, 6000, 90.0f, 2, 0, {0, 2250, 499, 2999}},
      {6000, 6000, 90.0f, 5, 11, {5500, 4875, 5999, 5999}},
      // Facing north on 2400 x 1200: column 0 at the bottom (the rear), rows from x = 0.
      {2400, 1200, 0.0f, 0, 0, {0, 1100, 399, 1199}},
      {2400, 1200, 0.0f, 5, 11, {2000, 0, 2399, 99}},
      // Facing south on 6000 x 4000: columns from y = 0, rows counted from the far x edge.
      {6000, 4000, 180.0f, 0, 0, {4874, 0, 5998, 332}},
      {6000, 4000, 180.0f, 1, 1, {3748, 333, 4872, 665}},
      // Facing west on 2400 x 2400: column 11 starts at 0, row 5 starts at 0.
      {2400, 2400, 270.0f, 5, 11, {0, 0, 199, 399}},
      {2400, 2400, 270.0f, 0, 0, {2200, 2000, 2399, 2399}},
  };
  for (const auto& c : cases) {
    auto army = Build(c.w, c.h, c.facing);
    EXPECT_TRUE(Cell(*army, c.r, c.c).SameSides(c.cell))
        << c.w << "x" << c.h << " " << c.facing << " cell " << c.r << "," << c.c << ": "
        << Cell(*army, c.r, c.c).ToString();
  }
}

TEST_F(ArmySectorsTest, ZonesAndBlocks) {
  auto army = Build(2400, 2400, 90.0f);
  EXPECT_TRUE(army->m_aZoneRects[8].SameSides(CRect2i(0, 0, 2399, 2399)));
  EXPECT_TRUE(army->m_aZoneRects[0].SameSides(CRect2i(0, 0, 399, 2399))) << "rear band";
  EXPECT_TRUE(army->m_aZoneRects[4].SameSides(CRect2i(2000, 0, 2399, 2399))) << "far band";
  EXPECT_TRUE(army->m_aZoneRects[7].SameSides(CRect2i(0, 0, 2399, 799))) << "left wing";
  EXPECT_TRUE(army->m_aZoneRects[9].SameSides(army->m_aZoneRects[1]));
  EXPECT_TRUE(army->m_aZoneRects[10].SameSides(CRect2i()));
  // Arguments are clamped, never refused.
  EXPECT_TRUE(army->GetSectorRect(-4, 9, -1, 20).SameSides(army->m_aZoneRects[8]));
  EXPECT_TRUE(army->GetSectorRect(3, 2, 0, 11).SameSides(CRect2i()));
  ClearTables(*army);
  EXPECT_FLOAT_EQ(army->GetFriendlyShareInSectors(3, 2, 0, 11), 0.5f);
  EXPECT_FLOAT_EQ(army->GetFriendlyShareInSectors(0, 5, 0, 11), 0.5f);
  army->m_anSectorFriendly[1][1] = 30;
  army->m_anSectorHostile[1][2] = 10;
  EXPECT_FLOAT_EQ(army->GetFriendlyShareInSectors(-3, 1, 0, 1), 1.0f);
  EXPECT_FLOAT_EQ(army->GetFriendlyShareInSectors(1, 1, 2, 40), 0.0f);
  EXPECT_FLOAT_EQ(army->GetFriendlyShareInSectors(0, 5, 0, 11), 0.75f);
  // A diagonal facing leaves every cell and zone a zero rectangle.
  auto diagonal = Build(2400, 2400, 45.0f);
  for (const CRect2i& rc : diagonal->m_aSectorRects) EXPECT_TRUE(rc.SameSides(CRect2i()));
  for (const CRect2i& rc : diagonal->m_aZoneRects) EXPECT_TRUE(rc.SameSides(CRect2i()));
}

TEST_F(ArmySectorsTest, StripTestsWeighColumnsOrReadTheStance) {
  auto army = Build(2400, 2400, 90.0f);
  ClearTables(*army);
  army->m_dwStance = 0x40;
  EXPECT_TRUE(army->IsLeftWingRatioAbove(0.0f));
  EXPECT_TRUE(army->IsLeftWingRatioAbove(-2.0f));
  EXPECT_FALSE(army->IsCentreRatioAbove(0.0f));
  EXPECT_FALSE(army->IsLeftWingRatioAbove(0.0001f)) << "a ratio of 0";
  army->m_dwStance = 0x02;
  EXPECT_TRUE(army->IsRightWingRatioAbove(0.0f));
  // Column 2 weighs 1.2 (the single-precision 0.1); no hostile strength divides by 1.
  army->m_anSectorFriendly[0][2] = 100;
  EXPECT_TRUE(army->IsLeftWingRatioAbove(119.9f));
  EXPECT_FALSE(army->IsLeftWingRatioAbove(120.0f));
  // Columns outside 2..9 do not count for a wing; hostile strength divides by G + 1.
  army->m_anSectorFriendly[1][10] = 1000;
  army->m_anSectorHostile[1][5] = 9;
  EXPECT_TRUE(army->IsLeftWingRatioAbove(11.9f));
  EXPECT_FALSE(army->IsLeftWingRatioAbove(12.0f));
  // The forward band takes columns 9..11 of all rows, plus the addend, and no stance branch.
  ClearTables(*army);
  army->m_dwStance = 0xffffffff;
  EXPECT_FALSE(army->IsForwardBandRatioAbove(0.0f, 0));
  EXPECT_TRUE(army->IsForwardBandRatioAbove(0.0f, 1));
  army->m_anSectorFriendly[3][11] = 100;  // weight 2.1: 210
  army->m_anSectorHostile[0][9] = 1;
  EXPECT_TRUE(army->IsForwardBandRatioAbove(104.9f, 0));
  EXPECT_FALSE(army->IsForwardBandRatioAbove(105.0f, 0));
}

TEST_F(ArmySectorsTest, FrontCellsAndFrontLines) {
  auto army = Build(2400, 2400, 90.0f);
  ClearTables(*army);
  // Exactly 200 is not a front; without one the own front is column 1, the enemy's column 10.
  army->m_anSectorFriendly[2][6] = 200;
  EXPECT_EQ(army->GetOwnFrontCellCentre(2), Cell(*army, 2, 1).GetCentre());
  EXPECT_EQ(army->GetEnemyFrontCellCentre(2), Cell(*army, 2, 10).GetCentre());
  army->m_anSectorFriendly[2][6] = 201;
  army->m_anSectorFriendly[2][4] = 500;
  army->m_anSectorHostile[4][8] = 300;
  EXPECT_EQ(army->GetOwnFrontCellCentre(2), Cell(*army, 2, 6).GetCentre());
  EXPECT_EQ(army->GetEnemyFrontCellCentre(4), Cell(*army, 4, 8).GetCentre());
  // Facing east the own front is the greatest x, the enemy front the smallest.
  EXPECT_EQ(army->GetOwnFrontLine(0, 5), Cell(*army, 2, 6).GetCentre().m_nX);
  EXPECT_EQ(army->GetEnemyFrontLine(0, 5), Cell(*army, 4, 8).GetCentre().m_nX);
  EXPECT_EQ(army->GetFrontGap(), (8 - 6) * 200);
  // Facing north the own front is the smallest y, the gap own minus enemy.
  auto north = Build(2400, 2400, 0.0f);
  ClearTables(*north);
  north->m_anSectorFriendly[0][3] = 900;
  north->m_anSectorHostile[5][7] = 900;
  EXPECT_EQ(north->GetOwnFrontLine(0, 5), Cell(*north, 0, 3).GetCentre().m_nY);
  EXPECT_EQ(north->GetEnemyFrontLine(0, 5), Cell(*north, 5, 7).GetCentre().m_nY);
  EXPECT_EQ(north->GetFrontGap(), (7 - 3) * 200);
}

TEST_F(ArmySectorsTest, SurveyMeasuresFriendsAndFoesPerCell) {
  auto army = Build(2400, 2400, 90.0f);
  std::vector<std::unique_ptr<CUnit>> units;
  auto add = [&](int armyIndex, CPoint2i pt, int strength) {
    units.push_back(std::make_unique<CUnit>());
    CUnit* u = units.back().get();
    u->m_nArmyIndex = armyIndex;
    u->m_nStrength = strength;
    u->m_pBattlefield = m_field.get();
    u->SetPosition(pt, true);
  };
  add(0, CPoint2i(100, 100), 150);    // cell (0, 0)
  add(0, CPoint2i(150, 120), 50);     // cell (0, 0)
  add(1, CPoint2i(1300, 2300), 120);  // cell (5, 6)
  add(0, CPoint2i(1330, 2300), 40);   // cell (5, 6)
  army->SurveySectors();
  EXPECT_EQ(army->m_anSectorFriendly[0][0], 200);
  EXPECT_EQ(army->m_anSectorHostile[0][0], 0);
  EXPECT_FLOAT_EQ(army->m_afSectorFriendlyShare[0][0], 1.0f);
  EXPECT_EQ(army->m_anSectorFriendly[5][6], 40);
  EXPECT_EQ(army->m_anSectorHostile[5][6], 120);
  EXPECT_FLOAT_EQ(army->m_afSectorFriendlyShare[5][6], 0.25f);
  EXPECT_FLOAT_EQ(army->m_afSectorFriendlyShare[3][3], 0.5f);
  EXPECT_EQ(army->m_nFriendlyTotal, 240);
  EXPECT_EQ(army->m_nHostileTotal, 120);
  EXPECT_EQ(army->m_nStrongestRow, 0);
  EXPECT_EQ(army->m_nWeakestRow, 5);
  for (auto& u : units) m_field->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u.get());
}

}  // namespace
