/*
 * Checks the flight of single projectiles, what stops them on a battlefield, and how a list steps
 * and counts them. The flight tests pass no shooter and no object, so they need no sample data and
 * compare heights and positions with figures worked out by hand. The other tests share a fixture
 * that loads the sample field, seeds the random stream and places a shooter at (2000, 2000). Most
 * of them call TestHit on a fresh shot without stepping it first, then read the shot's active flag
 * and the battlefield's hit counters. Hits depend on random draws, so changing the seed or the
 * order of draws can change results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "foundation/math/RandStream.h"
#include "sampledata/BattlefieldFiles.h"
#include "shell/GameFlags.h"
#include "support/BattleForces.h"
#include "support/TerrainFixtures.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"
#include "units/Projectile.h"
#include "units/ProjectileList.h"
#include "units/Unit.h"

namespace {

// A shot without a battlefield flies over ground at height 0.
TEST(ProjectileFlightTest, FliesAlongItsCurveAndLands) {
  // Angle 4, launch speed 100, from height 1.5: vertical speed 0.6976, steps of 50 to the east.
  CProjectile p(1, 1.5, 100.0, 4, 20, CPoint2i(100, 0), CPoint2i(0, 0), nullptr, nullptr);
  // 10 x cos 4 = 9.9756 and 10 x sin 4 = 0.69756. A step covers five times the horizontal speed,
  // 49.88, which GetVelocity gives as 50. The ratio 0.6976 / 9.9756 = 0.07 is small enough to
  // count as level.
  EXPECT_NEAR(p.m_dHorizontalSpeed, 9.9756, 1e-4);
  EXPECT_NEAR(p.m_dVerticalSpeed, 0.69756, 1e-5);
  EXPECT_EQ(p.GetVelocity(), CPoint2i(50, 0));
  EXPECT_EQ(p.GetFlightPhase(), 2) << "level";
  // Heights after each step: 1.5 + 5 x (n x 0.6976 - 0.5886 x n(n-1)/2): 4.99, 5.53, 3.13, -2.21.
  const double heights[] = {4.98782, 5.53264, 3.13444};
  for (int n = 0; n < 3; ++n) {
    EXPECT_TRUE(p.Step());
    EXPECT_NEAR(p.m_dHeight, heights[n], 1e-4) << n;
  }
  // The step that goes below the ground still moves the shot, so it ends at 4 x 50 = 200 and not
  // at the 150 of its last step in the air.
  EXPECT_FALSE(p.Step());
  EXPECT_NEAR(p.m_dHeight, -2.20676, 1e-4);
  EXPECT_FALSE(p.m_bActive);
  EXPECT_EQ(p.m_ptPosition, CPoint2i(200, 0));
  EXPECT_FALSE(p.Fly()) << "a stopped projectile stays where it is";
  EXPECT_EQ(p.m_ptPosition, CPoint2i(200, 0));
}

TEST(ProjectileFlightTest, AShotBelowTheGroundStopsOnItsFirstStep) {
  // Only the direction of (0, -7) matters, not its length: launch value 180 at angle 0 gives a
  // step of 5 x 18 = 90, from y 50 to -40.
  CProjectile p(2, -1.0, 180.0, 0, 280, CPoint2i(0, -7), CPoint2i(50, 50), nullptr, nullptr);
  EXPECT_FALSE(p.Step());
  EXPECT_EQ(p.m_ptPosition, CPoint2i(50, -40));
}

TEST(ProjectileFlightTest, PitchClassBoundaries) {
  // Phase 0 is climbing, 1 falling and 2 level, by vertical over horizontal speed. Angle 30 gives
  // 0.577, which climbs. The level band includes its lower end but not its upper: 0.33 still
  // climbs, -0.33 is level and -0.331 falls.
  CProjectile p(1, 0.0, 100.0, 30, 1, CPoint2i(1, 1), CPoint2i(0, 0), nullptr, nullptr);
  EXPECT_EQ(p.GetFlightPhase(), 0);
  p.m_dHorizontalSpeed = 10.0;
  p.m_dVerticalSpeed = 0.33 * 10.0;
  EXPECT_EQ(p.GetFlightPhase(), 0);
  p.m_dVerticalSpeed = -0.33 * 10.0;
  EXPECT_EQ(p.GetFlightPhase(), 2);
  p.m_dVerticalSpeed = -3.31;
  EXPECT_EQ(p.GetFlightPhase(), 1);
}

// Shots on the sample open field between units of army index 0 (the shooter's) and 1.
class ProjectileTest : public WorkDirTest {
 protected:
  void SetUp() override {
    // The link has to be there before Init loads the field by name.
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    SeedRandomStream(0, 4242);
    m_bf = std::make_unique<CBattlefield>();
    ASSERT_TRUE(m_bf->Init(sampledata::kOpenFieldName));
    m_bf->m_Weather.m_Current.m_fVisibility = 1.0f;  // bright day: 100 %
    m_pShooter = Put(0, CPoint2i(2000, 2000), 6);
  }
  // The unit number 3 keeps the unit from being a battalion's first, which friendly shots pass.
  // Only the army index is set here; tests that read hit or shot counts set the army ID
  // themselves. The pointer stays valid as m_units grows, because the vector moves only the owning
  // pointers.
  CUnit* Put(int nArmyIndex, CPoint2i pos, int nType = 4) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_pBattlefield = m_bf.get();
    u->m_nArmyIndex = nArmyIndex;
    u->m_nUnitType = nType;
    u->m_nUnitNum = 3;
    u->SetPosition(CVector2d(pos), true, true);
    u->m_dAltitude = Ground(pos);
    return u;
  }
  double Ground(CPoint2i pos) { return m_bf->GetAltitudeAt(pos, true, false, nullptr, 1); }
  // A shot from the shooter eastwards, 50 a step, a little above the ground.
  std::unique_ptr<CProjectile> Shoot() {
    return std::make_unique<CProjectile>(1, Ground(m_pShooter->m_ptPosition) + 1.5, 100.0, 10, 45,
                                         CPoint2i(100, 0), m_pShooter->m_ptPosition, m_pShooter,
                                         nullptr);
  }
  CTerrain* AddObstacle(CRect2i rc, uint32_t dwType) {
    auto* t = new CTerrain(2, 0, COrientation(), rc.GetCentre(), CPoint2i(-1000, -1000));
    t->m_dwType = dwType;
    SetStateRects(t, 1, 0, {rc});
    // 101 is above any percentage, so the obstacle is meant to stop every shot that meets it.
    t->m_anStopPercent = {101};
    m_bf->AddTerrainObject(t);
    return t;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 1};
  // Members are destroyed in reverse order, so the units go before the battlefield they point to,
  // and the two scoped globals outlast both.
  std::unique_ptr<CBattlefield> m_bf;
  std::vector<std::unique_ptr<CUnit>> m_units;
  CUnit* m_pShooter = nullptr;
};

TEST_F(ProjectileTest, AnEnemyUnitInTheWayStopsTheShot) {
  // The unit stands 40 ahead, inside the first step of about 49 (50 x cos 10), so TestHit finds it
  // before the shot has moved.
  Put(1, CPoint2i(2040, 2000));
  m_pShooter->m_nArmyID = 0;
  auto p = Shoot();
  EXPECT_EQ(p->GetBattlefield(), m_bf.get());
  EXPECT_TRUE(p->TestHit(true));
  EXPECT_EQ(m_bf->m_Projectiles.GetHitsOfArmy(0), 1) << "the strike counts for the shooter's army";
  EXPECT_EQ(m_bf->m_Projectiles.GetHitsOfArmy(1), 0);
  EXPECT_FALSE(p->m_bActive);
  EXPECT_FALSE(p->Fly());
  EXPECT_EQ(p->m_ptPosition, CPoint2i(2000, 2000)) << "it ends where it met the unit";
}

TEST_F(ProjectileTest, InTheDarkOfZeroVisibilityEveryUnitIsMissed) {
  m_bf->m_Weather.m_Current.m_fVisibility = 0.0f;
  Put(1, CPoint2i(2040, 2000));
  m_pShooter->m_nArmyID = 0;
  auto p = Shoot();
  // The draw count shows that the unit was reached and missed by chance; a shot that met nothing
  // would return false as well.
  const int before = GetRandomDrawCount();
  EXPECT_FALSE(p->TestHit(true));
  EXPECT_TRUE(p->m_bActive);
  EXPECT_EQ(m_bf->m_Projectiles.GetHitsOfArmy(0), 0) << "a miss is no hit";
  EXPECT_GT(GetRandomDrawCount(), before) << "the miss was drawn";
  EXPECT_TRUE(p->Fly());
}

TEST_F(ProjectileTest, FriendsAreHitOnlyWhileFightingInTheCrowd) {
  // Each condition is changed on its own, so every false result has a single cause: first not
  // fighting (action type 7 is fighting), then unit number 0, then the shooter type 9.
  CUnit* resting = Put(0, CPoint2i(2040, 2000));
  EXPECT_FALSE(Shoot()->TestHit(true)) << "a friend that does not fight is passed";
  resting->m_Action.m_nType = 7;
  resting->m_nUnitNum = 0;
  EXPECT_FALSE(Shoot()->TestHit(true)) << "a battalion's first unit is never hit by friends";
  resting->m_nUnitNum = 3;
  resting->m_nUnitType = 9;
  EXPECT_FALSE(Shoot()->TestHit(true)) << "nor a friendly shooter";
  resting->m_nUnitType = 4;
  // A second draw that hits 40 times in 100 gives about 80 hits in 200 shots, a little fewer after
  // the first draw's misses. The bounds are wide, so they check the rough rate and not an exact
  // count.
  int hits = 0;
  for (int i = 0; i < 200; ++i) hits += Shoot()->TestHit(true) ? 1 : 0;
  // A fighting friend: hit on a second draw of at least 60 of 100 (of those the first lets by).
  EXPECT_GT(hits, 40);
  EXPECT_LT(hits, 130);
  // Without the check a friend is hit like any unit.
  int unchecked = 0;
  for (int i = 0; i < 50; ++i) unchecked += Shoot()->TestHit(false) ? 1 : 0;
  EXPECT_GT(unchecked, 45);
}

// A shot into a burning kind (a tower, 0x100) feeds its fire outside Irda; one into any other
// kind only stops.
TEST_F(ProjectileTest, TerrainObjectsStopShotsAheadOfUnitsInEveryVariant) {
  struct Case {
    EGameVariant v;
    uint32_t dwType;
    int nBurnAfter;
  };
  for (const Case c : {Case{EGameVariant::Brask, 0x100, 10}, Case{EGameVariant::Irda, 0x100, 9},
                       Case{EGameVariant::Brask, 0x8, 9}}) {
    SetVariantFlag(c.v);
    // The obstacle begins 10 ahead and the unit stands 40 ahead. TestHit returns true for either,
    // so in the first case it is the burn timer going from 9 to 10 that shows the obstacle took
    // the shot.
    CTerrain* wall = AddObstacle(CRect2i(2010, 1990, 2020, 2010), c.dwType);
    wall->m_nBurnTimer = 9;
    Put(1, CPoint2i(2040, 2000));
    auto p = Shoot();
    EXPECT_TRUE(p->TestHit(true)) << VariantName(c.v);
    EXPECT_FALSE(p->m_bActive);
    EXPECT_EQ(wall->m_nBurnTimer, c.nBurnAfter) << VariantName(c.v) << " " << c.dwType;
  }
}

// A tower's shot (an object's, no shooter) passes the units of its owner's allies that do not
// fight and stops in an enemy.
TEST_F(ProjectileTest, ATowersShotPassesThroughAlliedUnits) {
  BattleForces owner{0}, ally{1}, enemy{2};
  // Relation 1 makes army 1 an ally of the tower's army, and relation 3 makes army 2 its enemy.
  owner.Army()->m_Player.m_nRelations[1] = 1;
  owner.Army()->m_Player.m_nRelations[2] = 3;
  for (const BattleForces* f : {&owner, &ally, &enemy}) m_bf->m_Armies.m_lstArmies.push_back(f->Army());
  CTerrain tower(2, 0, COrientation(), CPoint2i(1990, 2300), CPoint2i(-1000, -1000));
  tower.m_dwType = TERRAIN_TOWER;
  tower.m_pBattlefield = m_bf.get();
  tower.m_nArmyID = 0;
  auto shot = [&] {
    return std::make_unique<CProjectile>(1, Ground(CPoint2i(2000, 2300)) + 1.5, 100.0, 10, 45,
                                         CPoint2i(100, 0), CPoint2i(2000, 2300), nullptr, &tower);
  };
  CUnit* friendUnit = Put(1, CPoint2i(2040, 2300));
  friendUnit->m_nArmyID = 1;
  auto p = shot();
  EXPECT_FALSE(p->TestHit(true)) << "an ally of the tower's army is passed";
  EXPECT_TRUE(p->m_bActive);
  EXPECT_EQ(m_bf->m_Projectiles.GetObjectHitsOfArmy(0), 0);
  // The same unit changes sides by index and ID together, so the relation is all that differs
  // between the two shots.
  friendUnit->m_nArmyIndex = friendUnit->m_nArmyID = 2;
  EXPECT_TRUE(shot()->TestHit(true)) << "an enemy of it is hit";
  EXPECT_EQ(m_bf->m_Projectiles.GetObjectHitsOfArmy(0), 1) << "counted for the tower's army";
  EXPECT_EQ(m_bf->m_Projectiles.GetHitsOfArmy(0), 0) << "apart from its units' hits";
  // The BattleForces locals end before the fixture's battlefield, so its army list is emptied
  // first. The checks above are all EXPECT, so this line is reached even when one fails.
  m_bf->m_Armies.m_lstArmies.clear();
}

TEST_F(ProjectileTest, TheListStepsItsShotsAndDropsThoseThatStopped) {
  Put(1, CPoint2i(2040, 2000));
  CProjectileList list;
  // The list owns the shot, and the returned pointer is good only until the StepAll that drops it.
  CProjectile* hitting = list.Add(Shoot());
  hitting->m_nVisualID = 7;
  auto away = std::make_unique<CProjectile>(1, Ground(CPoint2i(2000, 2100)) + 1.5, 100.0, 10, 45,
                                            CPoint2i(0, 100), CPoint2i(2000, 2100), m_pShooter,
                                            nullptr);
  away->m_nVisualID = 8;
  list.Add(std::move(away));
  EXPECT_EQ(list.Add(nullptr), nullptr);
  {
    // A shot taken in counts for its shooter's army, none for another.
    CProjectileList counted;
    m_pShooter->m_nArmyID = 0;
    counted.Add(Shoot());
    counted.Add(Shoot());
    EXPECT_EQ(counted.GetShotsOfArmy(0), 2);
    EXPECT_EQ(counted.GetShotsOfArmy(1), 0);
    counted.Clear();
    EXPECT_EQ(counted.GetShotsOfArmy(0), 2) << "shots fired stay counted";
  }
  std::vector<int> finished;
  list.StepAll(&finished);
  EXPECT_EQ(finished, std::vector<int>{7});
  ASSERT_EQ(list.GetCount(), 1);
  // StepAll appends to the vector without clearing it, hence 7 and then 8 at the end. Over level
  // ground this shot lands on its eighth step; the limit of 200 only keeps a shot that never stops
  // from hanging the test.
  for (int i = 0; i < 200 && !list.IsEmpty(); ++i) list.StepAll(&finished);
  EXPECT_TRUE(list.IsEmpty()) << "the other shot comes down";
  EXPECT_EQ(finished, (std::vector<int>{7, 8}));
}

}  // namespace
