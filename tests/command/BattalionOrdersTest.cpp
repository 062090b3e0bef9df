#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "army/Army.h"
#include "battlefield/Terrain.h"
#include "command/BattalionOrdersFixture.h"
#include "command/CommandTypes.h"
#include "command/Order.h"

namespace {
COrder UnitOrder(int nType, CPoint2i pt) {
  return COrder(__LINE__, __FILE__, nType, pt, -1, COrientation(), ORDER_NEW, -1);
}

class BattalionOrdersTest : public BattalionOnFieldTest {};

TEST_F(BattalionOrdersTest, ReplacingOrderBecomesTheUnitsOwnAndLocksIt) {
  CBattalion* b = MakeBattalion(1, 0, 3, CPoint2i(5000, 5000));
  CUnit* u = Units(b)[1];
  u->m_bReplanRequested = false;
  b->GiveUnitOrder(u, UnitOrder(0, CPoint2i(5400, 5000)), true, true, 10, nullptr);
  EXPECT_EQ(u->m_Order.GetTargetPoint(), CPoint2i(5400, 5000));
  EXPECT_EQ(u->m_Order.GetType(), 0);
  EXPECT_EQ(u->m_nBusyTimer, 10);
  EXPECT_FALSE(u->m_bInPlace);
  EXPECT_TRUE(u->m_bReplanRequested);
  // Not engaged: the path was planned and the first waypoint taken at once.
  EXPECT_EQ(u->m_Action.GetTargetPoint(), CPoint2i(5400, 5000));
}

TEST_F(BattalionOrdersTest, DetourLeadsThereButKeepsTheOrderAndTheLock) {
  CBattalion* b = MakeBattalion(1, 0, 3, CPoint2i(5000, 5000));
  CUnit* u = Units(b)[1];
  b->GiveUnitOrder(u, UnitOrder(0, CPoint2i(5000, 5300)), true, true, 10, nullptr);
  u->m_nBusyTimer = 3;
  u->m_bInPlace = true;
  b->GiveUnitOrder(u, UnitOrder(1, CPoint2i(5300, 5300)), true, false, 77, nullptr);
  EXPECT_EQ(u->m_Order.GetTargetPoint(), CPoint2i(5000, 5300));
  EXPECT_EQ(u->m_Order.GetType(), 0);
  EXPECT_EQ(u->m_nBusyTimer, 3);
  EXPECT_FALSE(u->m_bInPlace);
  EXPECT_EQ(u->m_Action.GetTargetPoint(), CPoint2i(5300, 5300));
}

TEST_F(BattalionOrdersTest, UnitsThatMayNotTakeOrdersKeepTheirs) {
  struct Case {
    const char* name;
    void (*prepare)(CUnit*);
    int nType;
    bool bTaken;
    bool bReplan;  // the replanning mark is set whenever the order got past the first test
  };
  const Case cases[] = {
      {"ladder carrier", [](CUnit* u) { u->m_dwStateFlags |= 0x1; }, 1, false, false},
      {"ladder carrier withdraws", [](CUnit* u) { u->m_dwStateFlags |= 0x1; }, 5, true, true},
      {"placing a ladder", [](CUnit* u) { u->m_Action.m_nType = 18; }, 1, false, false},
      {"dead", [](CUnit* u) { u->m_nRecallCooldown = -1; }, 1, false, false},
      {"lost", [](CUnit* u) { u->m_bLost = true; }, 1, false, true},
      {"lost withdraws", [](CUnit* u) { u->m_bLost = true; }, 5, true, true},
  };
  int nBatt = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++nBatt;
    CBattalion* b = MakeBattalion(nBatt % 4, 0, 2, CPoint2i(2000 + 300 * nBatt, 5000));
    CUnit* u = Units(b)[1];
    c.prepare(u);
    u->m_bReplanRequested = false;
    const CPoint2i before = u->m_Order.GetTargetPoint();
    const CPoint2i target(u->m_ptPosition.m_nX, 5200);
    b->GiveUnitOrder(u, UnitOrder(c.nType, target), true, true, 10, nullptr);
    EXPECT_EQ(u->m_Order.GetTargetPoint(), c.bTaken ? target : before);
    EXPECT_EQ(u->m_bReplanRequested, c.bReplan);
  }
}

TEST_F(BattalionOrdersTest, OrderByNumberReachesThatUnit) {
  CBattalion* b = MakeBattalion(1, 0, 3, CPoint2i(5000, 5000));
  b->GiveUnitOrderByNumber(2, UnitOrder(0, CPoint2i(5000, 5250)), true, true, 10, nullptr);
  EXPECT_EQ(Units(b)[2]->m_Order.GetTargetPoint(), CPoint2i(5000, 5250));
  EXPECT_NE(Units(b)[1]->m_Order.GetTargetPoint(), CPoint2i(5000, 5250));
  // No unit of that number: no unit's order changes.
  std::vector<CPoint2i> before;
  for (CUnit* u : Units(b)) before.push_back(u->m_Order.GetTargetPoint());
  b->GiveUnitOrderByNumber(9, UnitOrder(0, CPoint2i(5100, 5100)), true, true, 10, nullptr);
  std::vector<CPoint2i> after;
  for (CUnit* u : Units(b)) after.push_back(u->m_Order.GetTargetPoint());
  EXPECT_EQ(after, before);
}

// Sector responses: the enemies stand in three band rectangles of the sector; the battalion's
// free units go for the enemies of the chosen band.
class SectorResponseTest : public BattalionOrdersTest {
 protected:
  // Band b of sector s covers x 6000 + 400 b .. +300, y 4600..5400; n[b] enemy units stand
  // in it, listed in the band's enemy list.
  void FillSector(CBattalion* b, int nSector, const int n[3]) {
    int id = 1;
    for (int band = 0; band < 3; ++band) {
      const int left = 6000 + 400 * band;
      b->m_aSectorRects[nSector * 3 + band] = CRect2i(left, 4600, left + 300, 5400);
      for (int i = 0; i < n[band]; ++i) {
        CUnit* e = Put(1, CPoint2i(left + 150, 4700 + 60 * i), id++);
        e->m_nStrength = 100;
        b->m_aSectorUnits[nSector * 3 + band].Add(e);
      }
    }
  }
  static int BandOf(CPoint2i pt) { return (pt.m_nX - 6000 + 100) / 400; }
};

TEST_F(SectorResponseTest, BandWithClearlyMoreEnemiesIsChosen) {
  struct Case {
    int n[3];
    int nBand;
  };
  const Case cases[] = {{{2, 3, 4}, 2}, {{5, 4, 5}, 1}, {{6, 4, 7}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nBand);
    CBattalion* b = MakeBattalion(1, 0, 3, CPoint2i(5000, 5000));
    FillSector(b, 4, c.n);
    b->m_bHoldPosition = true;  // the left response keeps to the order's target only otherwise
    b->EngageLeft();
    int nOrdered = 0;
    for (CUnit* u : Units(b)) {
      // A detour: the unit's action engages, its own order stays.
      if (u->m_Action.GetType() != 1) continue;
      ++nOrdered;
      // The left response aims at the target's own position.
      EXPECT_EQ(BandOf(u->m_Action.GetTargetPoint()), c.nBand);
      EXPECT_EQ((u->m_Action.GetTargetPoint().m_nX - 6000) % 400, 150);
    }
    EXPECT_EQ(nOrdered, 3);
    m_pDiv->m_BattList.Remove(b);
    delete b;
  }
}

TEST_F(SectorResponseTest, FrontScattersTheAttackPointAndLocksLonger) {
  CBattalion* b = MakeBattalion(1, 0, 4, CPoint2i(5000, 5000));
  const int n[3] = {0, 6, 0};
  FillSector(b, 0, n);
  b->EngageFront();
  int nScattered = 0;
  for (CUnit* u : Units(b)) {
    // A detour: the engage point is the unit's way, its lock stays as it was.
    EXPECT_EQ(u->m_nBusyTimer, 0);
    const CPoint2i p = u->m_Action.GetTargetPoint();
    EXPECT_EQ(BandOf(p), 1);
    EXPECT_LE(std::abs(p.m_nX - 6550), 100);
    if (p.m_nX != 6550) ++nScattered;
  }
  EXPECT_GT(nScattered, 0);
}

TEST_F(SectorResponseTest, HoldingBattalionDoesNotPursueFarBands) {
  // The front and rear responses keep to the order's target while the battalion holds there;
  // the flank responses only while it does not.
  struct Case {
    bool bHold;
    int nSector;
    bool bEngages;
  };
  const Case cases[] = {{true, 0, false}, {false, 0, true}, {false, 4, false}, {true, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nSector * 10 + c.bHold);
    CBattalion* b = MakeBattalion(1, 0, 2, CPoint2i(5000, 5000));
    b->m_Order.SetTargetPoint(CPoint2i(2000, 5000), __LINE__, __FILE__);
    b->m_nEngageRange = 375;
    b->m_bHoldPosition = c.bHold;
    const int n[3] = {0, 3, 0};
    FillSector(b, c.nSector, n);
    if (c.nSector == 0)
      b->EngageFront();
    else
      b->EngageLeft();
    EXPECT_EQ(Units(b)[1]->m_Action.GetType() == 1, c.bEngages);
    m_pDiv->m_BattList.Remove(b);
    delete b;
  }
}

TEST_F(BattalionOrdersTest, FormUpSendsEveryLivingUnitToItsSlot) {
  CBattalion* b = MakeBattalion(1, 0, 4, CPoint2i(5000, 5000));
  b->m_Action.m_Orientation = COrientation(4, 1);  // facing +x
  Units(b)[2]->m_bLost = true;
  b->FormUpInSlots(8, CPoint2i(5200, 5200), Formation(7));
  const float s = b->GetSlotScale();
  for (CUnit* u : Units(b)) {
    if (u->m_bLost) {
      EXPECT_NE(u->m_Order.GetType(), 8);
      continue;
    }
    const CPoint2i slot = Formation(7)->GetSlotOffset(u->m_nUnitID, COrientation(4, 1), s);
    EXPECT_EQ(u->m_Order.GetTargetPoint(), CPoint2i(5200, 5200) + slot);
    EXPECT_EQ(u->m_Order.GetType(), 8);
    EXPECT_EQ(u->m_nBusyTimer, 10);
  }
  // Turned to +x, the slots along x of the formation lie along y.
  EXPECT_EQ(Units(b)[3]->m_Order.GetTargetPoint().m_nX, 5200);
  EXPECT_NE(Units(b)[3]->m_Order.GetTargetPoint().m_nY, 5200);
}

TEST_F(BattalionOrdersTest, LeadOfASiegePairStaysBehindTheSecond) {
  CBattalion* b = MakeBattalion(1, 3, 2, CPoint2i(5000, 5000));
  b->m_ptPosition = CPoint2i(5000, 5000);
  b->m_Action.m_Orientation = COrientation();  // facing -y: behind is +y
  CUnit* lead = Units(b)[0];
  CUnit* second = Units(b)[1];
  lead->m_Order.SetTargetPoint(CPoint2i(4000, 4000), __LINE__, __FILE__);
  lead->m_Order.m_nType = 11;
  b->KeepLeadPairTogether();
  EXPECT_EQ(lead->m_Order.GetTargetPoint(), second->m_ptPosition + CPoint2i(0, 50));
  EXPECT_EQ(lead->m_Order.GetType(), 11);
  EXPECT_EQ(lead->m_nBusyTimer, 50);

  // Locked, withdrawing or a battalion of another type: nothing.
  const CPoint2i kept = lead->m_Order.GetTargetPoint();
  second->SetPosition(CVector2d(5100, 5000), true, true);
  b->KeepLeadPairTogether();
  EXPECT_EQ(lead->m_Order.GetTargetPoint(), kept);
  lead->m_nBusyTimer = 0;
  b->m_nBattType = 0;
  b->KeepLeadPairTogether();
  EXPECT_EQ(lead->m_Order.GetTargetPoint(), kept);
}

TEST_F(BattalionOrdersTest, LoneUnitsSeekTheLeadButNotTooClose) {
  CBattalion* b = MakeBattalion(1, 4, 5, CPoint2i(5000, 5000));
  Units(b)[0]->SetPosition(CVector2d(3000, 5000), true, true);
  Units(b)[3]->SetPosition(CVector2d(3050, 5050), true, true);  // within 120 of the lead
  b->MoveLoneUnit(nullptr);
  const CPoint2i lead = Units(b)[0]->m_ptPosition;
  for (CUnit* u : Units(b)) {
    SCOPED_TRACE(u->m_nUnitID);
    if (u->m_nUnitID == 0 || u->m_nUnitID == 3) {
      EXPECT_EQ(u->m_nBusyTimer, 0);
      continue;
    }
    EXPECT_EQ(u->m_nBusyTimer, 80);
    const CPoint2i p = u->m_Action.GetTargetPoint();
    EXPECT_GE(std::abs(p.m_nX - lead.m_nX), 100);
    EXPECT_LE(std::abs(p.m_nX - lead.m_nX), 200);
    EXPECT_GE(std::abs(p.m_nY - lead.m_nY), 100);
    EXPECT_LE(std::abs(p.m_nY - lead.m_nY), 200);
  }
  // The one-unit form leaves the lead unit alone.
  b->MoveLoneUnit(Units(b)[0]);
  EXPECT_EQ(Units(b)[0]->m_nBusyTimer, 0);
}

TEST_F(BattalionOrdersTest, UnitsAlreadyAtAFlagLimitTheNewAttackers) {
  CArmy enemy;
  enemy.m_nArmyID = 1;
  m_forces.Army()->m_apArmies[1] = &enemy;
  m_forces.Army()->m_Player.m_nRelations[1] = 3;
  auto flag = std::make_unique<CTerrain>();
  flag->m_ptPosition = CPoint2i(5000, 5400);
  enemy.m_apFlags[0] = flag.get();

  CBattalion* b = MakeBattalion(1, 4, 6, CPoint2i(5000, 5000));
  b->m_ptPosition = CPoint2i(5000, 5000);
  // Units 1..5 wait 20, 30, 40, 50, 60 from the flag; unit 0 stays far away.
  for (int i = 1; i <= 5; ++i)
    Units(b)[i]->SetPosition(CVector2d(5000, 5400 - 10 * (i + 1)), true, true);
  EXPECT_TRUE(b->AttackEnemyArmyFlags());
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(Units(b)[i]->m_Action.GetTargetPoint() == flag->m_ptPosition, i <= 3) << i;

  // Two units of the battalion already attack it: one more goes.
  CBattalion* b2 = MakeBattalion(2, 4, 6, CPoint2i(5000, 5000));
  b2->m_ptPosition = CPoint2i(5000, 5000);
  for (int i = 1; i <= 5; ++i)
    Units(b2)[i]->SetPosition(CVector2d(5000, 5400 - 10 * (i + 1)), true, true);
  for (int i = 4; i <= 5; ++i)
    ASSERT_TRUE(Units(b2)[i]->m_Action.SetTarget(Units(b2)[i], flag.get(), false, false));
  EXPECT_TRUE(b2->AttackEnemyArmyFlags());
  int nSent = 0;
  for (int i = 1; i <= 3; ++i) nSent += Units(b2)[i]->m_Action.GetTargetPoint() == flag->m_ptPosition;
  EXPECT_EQ(nSent, 1);

  // A fallen flag draws nobody.
  flag->m_nDamageState = 3;
  EXPECT_FALSE(b2->AttackEnemyArmyFlags());
  flag->ReleaseAttackers();
  m_forces.Army()->m_apArmies[1] = nullptr;
}

}  // namespace
