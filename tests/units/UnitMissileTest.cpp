// Missile fire on the sample open field: volleys, projectile hits and the bounded search for
// ground to step to.
#include <gtest/gtest.h>

#include <vector>

#include "OpenFieldUnits.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "command/CommandTypes.h"
#include "units/FiringTable.h"
#include "units/Projectile.h"

namespace {

class UnitMissileTest : public OpenFieldUnitsTest {
 protected:
  void SetUp() override {
    OpenFieldUnitsTest::SetUp();
    m_bf->m_Weather.m_Current.m_fVisibility = 1.0f;  // bright day: every unit in the way is met
    UNIT_FreeFiringTable();
    UNIT_ClearFiringTableLaunchValues();
    UNIT_AddFiringTableLaunchValue(100);
    ASSERT_TRUE(UNIT_BuildFiringTable());
  }
  void TearDown() override {
    m_bf->m_Projectiles.Clear();
    UNIT_FreeFiringTable();
    UNIT_ClearFiringTableLaunchValues();
    OpenFieldUnitsTest::TearDown();
  }
  // A unit standing on the ground (the frame step keeps the altitude; these tests do not run it).
  CUnit* OnGround(CUnit* u) {
    u->m_dAltitude = m_bf->GetAltitudeAt(u->m_ptPosition, true, false, nullptr, 1);
    return u;
  }
  // A skilled bow unit (launch value 100, missile damage 20) facing east.
  CUnit* Archer(CPoint2i pos) {
    CUnit* a = OnGround(Put(0, pos, 3, 6));
    a->m_nRange = 100;
    a->m_nMissileDamage = 20;
    a->m_dSkillFactor = 1.0;
    a->m_nReach = 20;
    a->m_hHeading = a->m_hDesiredHeading = COrientation(a->m_ptPosition, pos + CPoint2i(100, 0));
    return a;
  }
  // The volley at the target, as the frame step would start it.
  static void Aim(CUnit* a, CUnit* t) {
    (void)a->ChangeBehaviourDirect(8);
    ASSERT_TRUE(a->m_Action.SetTarget(a, t, true, true));
  }
};

TEST_F(UnitMissileTest, AVolleyWoundsAnEnemyInRangeOneShotAtATime) {
  CUnit* a = Archer(CPoint2i(4000, 3000));
  CUnit* t = OnGround(Put(1, CPoint2i(4200, 3000), 4));
  Aim(a, t);
  int nMaxInFlight = 0, nFrames = 0;
  for (; nFrames < 200 && t->m_nStrength == 200; ++nFrames) {
    a->BHVR_Volley();
    ASSERT_EQ(a->m_Action.GetType(), 8) << "a shooter with a clear shot keeps shooting";
    nMaxInFlight = std::max(nMaxInFlight, m_bf->m_Projectiles.GetCount());
    m_bf->m_Projectiles.StepAll();
  }
  EXPECT_LT(t->m_nStrength, 200) << "no hit in " << nFrames << " frames";
  // A bow shot outside Irda does three times its damage.
  EXPECT_EQ((200 - t->m_nStrength) % 60, 0);
  EXPECT_EQ(nMaxInFlight, 1);
  EXPECT_EQ(a->m_pProjectile, nullptr) << "a stopped shot is gone from its shooter";
}

TEST_F(UnitMissileTest, ARangeRaisedByABonusStillFindsItsAngle) {
  // The set-up registers the unit's own launch value; the table is built after the bonus.
  UNIT_FreeFiringTable();
  UNIT_ClearFiringTableLaunchValues();
  CUnit* a = Archer(CPoint2i(4000, 3000));
  a->m_nRange = 270;
  UNIT_AddFiringTableLaunchValue(a->m_nRange);
  a->ApplyCombatBonus(0.5);
  ASSERT_EQ(a->m_nRange, 283);
  ASSERT_TRUE(UNIT_BuildFiringTable());
  EXPECT_NE(a->GetFiringAngle(CPoint2i(4200, 3000), nullptr, false), FIRING_NO_SOLUTION);
}

TEST_F(UnitMissileTest, NoSolutionNoShot) {
  CUnit* a = Archer(CPoint2i(4000, 3000));
  EXPECT_FALSE(a->FireProjectile(CPoint2i(5500, 3000))) << "far beyond the bow's range";
  EXPECT_TRUE(m_bf->m_Projectiles.IsEmpty());
  EXPECT_TRUE(a->FireProjectile(CPoint2i(4200, 3000)));
  EXPECT_EQ(m_bf->m_Projectiles.GetCount(), 1);
  EXPECT_EQ(a->m_pProjectile, m_bf->m_Projectiles.m_lstProjectiles.front().get());
  // A second shot stops the first: the next pass drops it.
  CProjectile* pFirst = a->m_pProjectile;
  EXPECT_TRUE(a->FireProjectile(CPoint2i(4200, 3000)));
  EXPECT_FALSE(pFirst->m_bActive);
  m_bf->m_Projectiles.StepAll();
  EXPECT_EQ(m_bf->m_Projectiles.GetCount(), 1);
}

// A shooter standing higher than the ground under it (on a bridge or a wall walk) aims from its
// own height, so its shot must leave from there too: launched from the ground beneath, it falls
// short of the point by far more than the aim allows.
TEST_F(UnitMissileTest, AShotLeavesFromTheHeightTheShooterStandsAt) {
  for (const double dAbove : {0.0, 70.0}) {
    SCOPED_TRACE(dAbove);
    m_bf->m_Projectiles.Clear();
    CUnit* a = Archer(CPoint2i(4000, 3000));
    a->m_dAltitude += dAbove;
    const CPoint2i aim(4500, 3000);
    ASSERT_TRUE(a->FireProjectile(aim));
    CProjectile* p = a->m_pProjectile;
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->m_dHeight, a->m_dAltitude + 1.5, 1e-9);
    int nSteps = 0;
    while (p->Fly() && ++nSteps < 1000) {
    }
    ASSERT_LT(nSteps, 1000) << "the shot never came down";
    // The aim allows a shot to carry up to 150 beyond its point (and 7 off it at random).
    const int nFlown = GetPointDistance(p->m_ptStart, p->m_ptPosition);
    EXPECT_GE(nFlown, 500 - 50);
    EXPECT_LE(nFlown, 500 + 200);
  }
}

TEST_F(UnitMissileTest, ShotsNeverHurtTheShootersOwnBattalion) {
  CUnit* a = Archer(CPoint2i(4000, 3000));
  CUnit* friendUnit = Put(0, CPoint2i(4050, 3000), 5, 4);
  CUnit* enemy = Put(1, CPoint2i(4050, 3100), 6, 4);
  CProjectile shot(1, 1.5, 100.0, 10, 20, CPoint2i(100, 0), a->m_ptPosition, a, nullptr);
  for (int i = 0; i < 1000 && enemy->m_nStrength > 0; ++i) {
    friendUnit->HitByProjectile(20, &shot);
    enemy->HitByProjectile(20, &shot);
  }
  EXPECT_EQ(friendUnit->m_nStrength, 200) << "same battalion (none here): p = 0";
  EXPECT_EQ(enemy->m_nStrength, 0);
  EXPECT_TRUE(enemy->m_bLossCounted);
  const int nBefore = enemy->m_nStrength;
  enemy->HitByProjectile(20, &shot);
  EXPECT_EQ(enemy->m_nStrength, nBefore) << "nothing more once the hit points are gone";
}

// Every shot that reaches a unit is booked on the unit's battalion, hit or miss: the count rises
// while it and the shot's own damage are below 128, and the shooter's battalion is remembered in
// every case. A shot with no shooting unit books nothing.
TEST_F(UnitMissileTest, AShotReachingAUnitIsBookedOnItsBattalion) {
  CUnit* a = Archer(CPoint2i(4000, 3000));
  CUnit* t = Put(1, CPoint2i(4200, 3000), 4);
  CBattalionInfo info;
  info.m_nUnitCount = 0;
  CBattalion shooters(0, nullptr, nullptr, info);
  CBattalion struck(1, nullptr, nullptr, info);
  a->m_pBattalion = &shooters;
  t->m_pBattalion = &struck;
  const struct {
    int nDamage;
    uint8_t nBefore, nAfter;
  } cases[] = {{20, 0, 1}, {127, 5, 6}, {128, 5, 5}, {20, 127, 128}, {20, 128, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nDamage * 1000 + c.nBefore);
    t->m_nStrength = 200;
    struck.m_nMissileHits = c.nBefore;
    struck.m_pLastShooterBattalion = nullptr;
    CProjectile shot(1, 1.5, 100.0, 10, c.nDamage, CPoint2i(100, 0), a->m_ptPosition, a, nullptr);
    t->HitByProjectile(c.nDamage, &shot);
    EXPECT_EQ(struck.m_nMissileHits, c.nAfter);
    EXPECT_EQ(struck.m_pLastShooterBattalion, &shooters);
    EXPECT_EQ(shooters.m_nMissileHits, 0);
  }
  struck.m_nMissileHits = 3;
  struck.m_pLastShooterBattalion = nullptr;
  CProjectile stray(1, 1.5, 100.0, 10, 20, CPoint2i(100, 0), a->m_ptPosition, nullptr, nullptr);
  t->HitByProjectile(20, &stray);
  EXPECT_EQ(struck.m_nMissileHits, 3);
  EXPECT_EQ(struck.m_pLastShooterBattalion, nullptr);
  a->m_pBattalion = nullptr;
  t->m_pBattalion = nullptr;
}

// A shooter that cannot start its shot (falling) steps to passable ground nearby; in the middle
// of the river there is none within reach, and the search must end all the same.
TEST_F(UnitMissileTest, AShooterThatCannotShootStepsAsideOnlyToPassableGround) {
  struct Case {
    CPoint2i at;
    bool bMoves;
  } cases[] = {{CPoint2i(4000, 3000), true}, {CPoint2i(2000, 4000), false}};
  for (const Case& c : cases) {
    CUnit* a = Archer(c.at);
    CUnit* t = OnGround(Put(1, c.at + CPoint2i(200, 0), 4));
    Aim(a, t);
    a->m_dwStateFlags |= UNIT_STATE_FALLING;
    a->BHVR_Volley();
    if (c.bMoves) {
      EXPECT_EQ(a->m_Action.GetType(), 12);
      const CPoint2i p = a->m_Action.GetTargetPoint();
      EXPECT_LE(std::abs(p.m_nX - c.at.m_nX), 20);
      EXPECT_LE(std::abs(p.m_nY - c.at.m_nY), 20);
    } else {
      EXPECT_EQ(a->m_Action.GetType(), 8) << "nothing passable: the unit stays as it is";
    }
    EXPECT_TRUE(m_bf->m_Projectiles.IsEmpty());
  }
}

}  // namespace

namespace {

// An enemy of the battalion's near list within the reach + 15 stops the volley: the shooter runs
// to free ground about 33.6 away from it, with its target dropped.
TEST_F(UnitMissileTest, AnEnemyWithinReachPlus15MakesTheShooterBackOff) {
  CUnit* a = Archer(CPoint2i(4000, 3000));
  CUnit* t = OnGround(Put(1, CPoint2i(4200, 3000), 4));
  CUnit* close = OnGround(Put(1, CPoint2i(4034, 3000), 4));  // 34 < 20 + 15
  CBattalionInfo binfo;
  CDivision* d = MakeDivision(CPoint2i(4000, 3000));
  binfo.m_pDivision = d;
  binfo.m_nUnitCount = 0;
  binfo.m_ptPosition = CPoint2i(4000, 3000);
  CBattalion batt(1, nullptr, nullptr, binfo);
  a->m_pBattalion = &batt;
  batt.m_ScratchUnits.m_lstUnits.push_back(close);
  Aim(a, t);
  a->BHVR_Volley();
  EXPECT_EQ(a->m_Action.GetType(), 4);
  EXPECT_EQ(a->m_Action.m_pTarget, nullptr);
  EXPECT_TRUE(a->m_bReplanRequested);
  const CPoint2i p = a->m_Action.GetTargetPoint();
  EXPECT_LT(p.m_nX, 4000) << "away from the enemy";
  EXPECT_NEAR(p.m_nX, 4000 - 34, 15);
  EXPECT_TRUE(m_bf->m_Projectiles.IsEmpty()) << "no shot in the frame it backs off";
  // Farther than the reach + 15 the enemy does not count.
  batt.m_ScratchUnits.m_lstUnits.clear();
  close->SetPosition(CVector2d(4036.0, 3000.0), true, true);
  batt.m_ScratchUnits.m_lstUnits.push_back(close);
  a->m_bReplanRequested = false;
  (void)a->ChangeBehaviourDirect(8);
  Aim(a, t);
  a->BHVR_Volley();
  EXPECT_EQ(a->m_Action.GetType(), 8);
  batt.m_ScratchUnits.Clear(false);
  a->m_pBattalion = nullptr;
}

}  // namespace

// A skirmishing archer at its place shoots at the nearest enemy its battalion lists (far-front
// bands and the enemies near the battalion). The archers of one battalion choose one after
// another; each must choose from the lists as they are then, also when a list changed its units
// but not its length.
TEST_F(UnitMissileTest, SkirmishersChooseFromTheBattalionsListsAsTheyAreNow) {
  CBattalionInfo info;
  info.m_nUnitCount = 0;
  CBattalion batt(1, nullptr, nullptr, info);
  CUnit* near = OnGround(Put(1, CPoint2i(4200, 3000), 4));
  CUnit* far = OnGround(Put(1, CPoint2i(4300, 3000), 5));
  const auto skirmish = [&](CPoint2i at, int nUnitID) -> CUnit* {
    CUnit* a = Archer(at);
    a->m_nUnitID = a->m_nUnitNum = nUnitID;
    a->m_pBattalion = &batt;
    a->m_Action.SetTargetPoint(at, __LINE__, __FILE__);
    a->BHVR_Skirmish();
    return a->m_Action.GetType() == 8 ? a->m_Action.GetTargetUnit() : nullptr;
  };
  const struct {
    std::vector<CUnit*> farFront, scratch;
    CUnit* expected;
  } cases[] = {
      {{}, {far}, far},
      {{}, {near}, near},  // same length, other unit
      {{far}, {far}, far},
      {{far, near}, {far}, near},
      {{}, {}, nullptr},
  };
  int nID = 10;
  for (const auto& c : cases) {
    batt.m_aSectorUnits[10].Clear(false);
    batt.m_ScratchUnits.Clear(false);
    for (CUnit* u : c.farFront) batt.m_aSectorUnits[10].Add(u);
    for (CUnit* u : c.scratch) batt.m_ScratchUnits.Add(u);
    EXPECT_EQ(skirmish(CPoint2i(4000, 3000 + nID), nID), c.expected) << "case " << nID - 10;
    ++nID;
  }
  batt.m_aSectorUnits[10].Clear(false);
  batt.m_ScratchUnits.Clear(false);
}

namespace {

// A holding archer on its way to a point east of it looks at the enemies near its battalion: one
// in its sector and in range becomes its volley target, one within twice its reach makes it back
// off; on the march, far from its battalion's target, or with nobody ahead it walks on.
TEST_F(UnitMissileTest, AHoldingArcherShootsOnlyWhenItsDivisionHaltsNearItsTarget) {
  struct Case {
    const char* name;
    CPoint2i enemy;
    int nDivisionOrder;
    bool bFarFromTarget;
    int nBehaviour;  // afterwards
    bool bTarget;
  } cases[] = {
      {"enemy ahead in range", CPoint2i(4200, 3050), ORDER_ATTACK, false, 8, true},
      {"enemy within twice the reach", CPoint2i(4035, 3000), ORDER_ATTACK, false, 4, false},
      {"division on the march", CPoint2i(4200, 3050), ORDER_MOVE, false, 0, false},
      {"battalion far from its target", CPoint2i(4200, 3050), ORDER_ATTACK, true, 0, false},
      {"enemy behind", CPoint2i(3800, 3000), ORDER_ATTACK, false, 0, false},
      {"enemy beyond the bow's range", CPoint2i(5500, 3000), ORDER_ATTACK, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CUnit* a = Archer(CPoint2i(4000, 3000));
    CUnit* t = OnGround(Put(1, c.enemy, 4));
    CDivision* d = MakeDivision(CPoint2i(4000, 3000));
    d->m_Order.m_nType = c.nDivisionOrder;
    CBattalionInfo binfo;
    binfo.m_pDivision = d;
    binfo.m_nUnitCount = 0;
    binfo.m_ptPosition = CPoint2i(4000, 3000);
    CBattalion batt(1, nullptr, nullptr, binfo);
    batt.m_bFarFromTarget = c.bFarFromTarget;
    batt.m_ScratchUnits.m_lstUnits.push_back(t);
    a->m_pBattalion = &batt;
    a->m_pDivision = d;
    (void)a->ChangeBehaviourDirect(0);
    a->m_Action.SetTargetPoint(CPoint2i(4300, 3000), __LINE__, __FILE__);
    a->BHVR_Hold();
    EXPECT_EQ(a->m_Action.GetType(), c.nBehaviour);
    EXPECT_EQ(a->m_Action.m_pTarget == t, c.bTarget);
    if (c.nBehaviour == 4) {
      EXPECT_LT(a->m_Action.GetTargetPoint().m_nX, 4000) << "away from it";
    }
    if (c.nBehaviour == 0) {
      EXPECT_EQ(a->m_Action.m_ptWaypoint, CPoint2i(4300, 3000)) << "it walks on to its point";
    }
    (void)a->m_Action.SetTarget(a, nullptr, false, false);
    batt.m_ScratchUnits.Clear(false);
    a->m_pBattalion = nullptr;
    a->m_pDivision = nullptr;
  }
}

}  // namespace

namespace {

// While its division marches, a shooter near its division still shoots at an enemy in range; at
// one beyond the bow's range it holds fire and drops the target instead of stepping aside.
TEST_F(UnitMissileTest, OnTheMarchAShooterNearItsDivisionShootsOnlyWhatItCanReach) {
  struct Case {
    const char* name;
    CPoint2i enemy;
    bool bShot;
  } cases[] = {{"in range", CPoint2i(4200, 3000), true},
               {"beyond range", CPoint2i(5500, 3000), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CUnit* a = Archer(CPoint2i(4000, 3000));
    CUnit* t = OnGround(Put(1, c.enemy, 4));
    CDivision* d = MakeDivision(CPoint2i(4050, 3000));
    d->m_Order.m_nType = ORDER_MOVE;
    a->m_pDivision = d;
    Aim(a, t);
    a->BHVR_Volley();
    EXPECT_EQ(a->m_Action.GetType(), 8) << "it does not step aside";
    EXPECT_EQ(a->m_Action.m_pTarget == t, c.bShot);
    EXPECT_EQ(a->m_pProjectile != nullptr, c.bShot);
    m_bf->m_Projectiles.Clear();
    a->m_pDivision = nullptr;
  }
}

}  // namespace
