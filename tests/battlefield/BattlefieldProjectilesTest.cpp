// The projectile pass of the battle frame: the shots that leave in a frame are marked launched
// once with an id of the battle's projectile pool, and the last of them makes its volley heard
// with the kind of its shots and its shooter.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "battlefield/Terrain.h"
#include "battlefield/TerrainRectDB.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "units/FiringTable.h"
#include "units/OpenFieldUnits.h"
#include "units/Projectile.h"

namespace {

constexpr int kArrow = 1;
constexpr int kBullet = 2;

TEST(BattlefieldVolleyTest, KindsByShotsShootersAndDraw) {
  const struct {
    bool bBullets;
    bool bSingle;
    int nDraw;
    int nKind;
  } cases[] = {
      {false, true, 0, 2},  {false, true, 20, 2}, {true, true, 0, 5},   {true, true, 20, 5},
      {false, false, 1, 1}, {false, false, 4, 1}, {false, false, 5, 2}, {false, false, 9, 2},
      {false, false, 10, 3}, {false, false, 14, 3}, {false, false, 15, 4}, {false, false, 20, 4},
      {true, false, 1, 6},  {true, false, 4, 6},  {true, false, 5, 5},  {true, false, 9, 5},
      {true, false, 10, 8}, {true, false, 14, 8}, {true, false, 15, 7}, {true, false, 20, 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CBattlefield::GetVolleySoundKind(c.bBullets, c.bSingle, c.nDraw), c.nKind)
        << (c.bBullets ? "bullets" : "arrows") << (c.bSingle ? ", one shooter" : "") << ", draw "
        << c.nDraw;
}

class BattlefieldProjectilesTest : public OpenFieldUnitsTest {
 protected:
  void SetUp() override {
    OpenFieldUnitsTest::SetUp();
    UNIT_FreeFiringTable();
    UNIT_ClearFiringTableLaunchValues();
    UNIT_AddFiringTableLaunchValue(100);
    ASSERT_TRUE(UNIT_BuildFiringTable());
  }
  void TearDown() override {
    m_bf->m_Projectiles.Clear();
    UNIT_FreeFiringTable();
    UNIT_ClearFiringTableLaunchValues();
    // The fixture owns the units.
    for (auto& b : m_battalions) b->m_UnitList.Clear(false);
    m_battalions.clear();
    OpenFieldUnitsTest::TearDown();
  }
  // A battalion of shooters of the type standing in a row from the point, with their type's
  // frames and a launch value that reaches 200 east.
  std::vector<CUnit*> Shooters(int nCount, int nType, CPoint2i pt) {
    CBattalionInfo info;
    info.m_nUnitCount = 0;
    info.m_ptPosition = pt;
    m_battalions.push_back(std::make_unique<CBattalion>(1, m_bf.get(), nullptr, info));
    CBattalion* b = m_battalions.back().get();
    std::vector<CUnit*> out;
    for (int i = 0; i < nCount; ++i) {
      CUnit* u = Put(0, pt + CPoint2i(30 * i, 0), i, nType);
      u->SetupAnimationRanges();
      u->m_nRange = 100;
      u->m_nMissileDamage = 20;
      u->m_dAltitude = m_bf->GetAltitudeAt(u->m_ptPosition, true, false, nullptr, 1);
      u->m_pBattalion = b;
      b->m_UnitList.Add(u);
      out.push_back(u);
    }
    return out;
  }
  // The unit prepares its shot 200 east, as its volley does.
  CProjectile* Shoot(CUnit* u) {
    EXPECT_TRUE(u->StartShot(u->m_ptPosition + CPoint2i(200, 0)));
    return u->m_pProjectile;
  }
  // A shot prepared by a unit that has aimed its time at its release frame: the next pass lets
  // it go.
  CProjectile* ShootAimed(CUnit* u) {
    CProjectile* p = Shoot(u);
    u->m_nAnimFrame = u->GetReleaseFrame(0);
    u->m_nAimCounter = u->GetAimTime();
    return p;
  }
  std::vector<std::unique_ptr<CBattalion>> m_battalions;
};

TEST(BattlefieldReleaseFrameTest, ReleaseFramesLieInsideTheShootingFrames) {
  const struct {
    int nFirst, nLast, nOffset, nRelease;
  } cases[] = {
      {11, 20, 9, 20},  // a bow's sample frames: the range's last
      {10, 20, 9, 19},  {30, 40, 9, 39},
      {10, 1, 3, 7},    // a gun's frames play downward
      {20, 11, 9, 11},  {1, 5, 9, 5},  {5, 1, 9, 1},  // too short: the last frame
      {7, 7, 3, 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CUnit::GetReleaseFrameIn(c.nFirst, c.nLast, c.nOffset), c.nRelease)
        << c.nFirst << ".." << c.nLast << " +" << c.nOffset;

  CUnit bow;
  bow.m_nUnitType = 6;
  bow.m_aAnimRanges[UNIT_ANIM_ATTACK_SHOOT * 2] = 10;
  bow.m_aAnimRanges[UNIT_ANIM_ATTACK_SHOOT * 2 + 1] = 20;
  bow.m_aAnimRanges[UNIT_ANIM_ATTACK_SIDE * 2] = 30;
  bow.m_aAnimRanges[UNIT_ANIM_ATTACK_SIDE * 2 + 1] = 40;
  EXPECT_EQ(bow.GetReleaseFrame(0), 19);
  EXPECT_EQ(bow.GetReleaseFrame(1), 39);
  for (const int f : {9, 21, 29, 41}) {
    bow.m_nAnimFrame = f;
    EXPECT_FALSE(bow.IsInFiringRange()) << f;
  }
  for (const int f : {10, 20, 30, 40}) {
    bow.m_nAnimFrame = f;
    EXPECT_TRUE(bow.IsInFiringRange()) << f;
  }

  // Every sheet of the two missile types releases inside its shooting frames; a gun only there.
  for (const int nType : {6, 9})
    for (int nCiv = 0; nCiv < 10; ++nCiv) {
      CUnit u;
      u.m_nUnitType = nType;
      ASSERT_TRUE(CUnit::GetAnimationRangesOf(nType, nCiv, u.m_aAnimRanges, nullptr, nullptr));
      const int a = u.m_aAnimRanges[UNIT_ANIM_ATTACK_SHOOT * 2];
      const int b = u.m_aAnimRanges[UNIT_ANIM_ATTACK_SHOOT * 2 + 1];
      u.m_nAnimFrame = u.GetReleaseFrame(0);
      EXPECT_GE(u.m_nAnimFrame, std::min(a, b)) << nType << "/" << nCiv;
      EXPECT_LE(u.m_nAnimFrame, std::max(a, b)) << nType << "/" << nCiv;
      EXPECT_EQ(u.GetReleaseFrame(1) < 0, nType == 9) << nType << "/" << nCiv;
      if (nType == 9) {
        EXPECT_EQ(u.m_nAnimFrame, 7) << "the gun's frames run 10 down to 1";
      }
    }
}

// The unit plays its shooting frames; at the release frame it holds while it aims, and the shot
// leaves once the aim time is reached. The unit keeps the shot as its own until it lands and
// prepares no other meanwhile; once it has landed a new shot plays the frames from the start,
// so a gun whose downward frames had played out comes back to its release frame.
TEST_F(BattlefieldProjectilesTest, TheShotLeavesAfterTheAimTimeAtTheReleaseFrame) {
  for (const int nType : {6, 9}) {
    SCOPED_TRACE(nType);
    CUnit* u = Shooters(1, nType, CPoint2i(1000, 1000 + 1000 * (nType - 6))).front();
    const int nRelease = u->GetReleaseFrame(0);
    for (int nShot = 0; nShot < 2; ++nShot) {
      SCOPED_TRACE(nShot);
      CProjectile* p = Shoot(u);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(m_bf->m_ShootingUnits.m_lstUnits, std::vector<CUnit*>{u});
      EXPECT_EQ(u->m_nAnimFrame, u->m_Action.m_nAnimFirst) << "a new shot starts its frames";
      int nHeld = 0;
      int nPasses = 0;
      while (!p->m_bLaunched && nPasses++ < 40) {
        EXPECT_EQ(p->m_nVisualID, -1) << "unflown";
        (void)m_bf->LaunchNewShots();
        if (u->m_nAnimFrame == nRelease) ++nHeld;
        EXPECT_EQ(Shoot(u), p) << "no second shot while one is prepared";
        u->StepAnimation(u->m_Action.m_nAnimFirst, u->m_Action.m_nAnimLast);
      }
      ASSERT_TRUE(p->m_bLaunched);
      EXPECT_EQ(nHeld, u->GetAimTime() + 1) << "aimed for its time, then let go";
      EXPECT_NE(u->m_nAnimFrame, nRelease) << "the frames play on";
      EXPECT_TRUE(m_bf->m_ShootingUnits.IsEmpty());
      EXPECT_FALSE(u->m_bShooting);
      EXPECT_EQ(u->m_nAimCounter, 0);
      EXPECT_EQ(u->m_pProjectile, p) << "the unit keeps its shot until it lands";
      // Whatever the frames do, the flying shot stays.
      for (int i = 0; i < 500 && u->m_pProjectile; ++i) {
        u->StepAnimation(u->m_Action.m_nAnimFirst, u->m_Action.m_nAnimLast);
        (void)m_bf->ProcessProjectiles();
      }
      EXPECT_EQ(u->m_pProjectile, nullptr) << "landed";
      // The gun's frames play once: they stand on their last, away from the release frame,
      // until the next shot starts them again.
      if (nType == 9) {
        EXPECT_EQ(u->m_nAnimFrame, 1);
      }
    }
  }
}
// The pool is the battle's: a shot takes the lowest free id when it leaves and gives it back when
// it comes down. With every id in flight a new shot waits where it was made, unflown and without
// an id, its shooter keeping it as its shot (so it does not aim anew), and it leaves on the first
// pass after an id came free.
TEST_F(BattlefieldProjectilesTest, AShotWaitsForAFreeIdAndKeepsItsShooter) {
  ASSERT_EQ(m_bf->m_aFreeProjectileIDs.size(), 2500u);
  EXPECT_EQ(m_bf->m_aFreeProjectileIDs.front(), 150609 + 2499);
  // Two lone archers far apart, neither in the other's line of fire.
  const std::vector<CUnit*> archers = {Shooters(1, 6, CPoint2i(1000, 1000)).front(),
                                       Shooters(1, 6, CPoint2i(1000, 3000)).front()};
  CProjectile* pFirst = ShootAimed(archers[0]);
  (void)m_bf->LaunchNewShots();
  EXPECT_EQ(pFirst->m_nVisualID, 150609);
  EXPECT_EQ(m_bf->m_aFreeProjectileIDs.size(), 2499u);
  CProjectile* pWaiting = ShootAimed(archers[1]);
  const CPoint2i ptStart = pWaiting->m_ptPosition;
  const double dHeight = pWaiting->m_dHeight;
  for (int i = 0; i < 3; ++i) {
    // Every other id in flight: the pool is empty.
    m_bf->m_aFreeProjectileIDs.clear();
    EXPECT_EQ(m_bf->ProcessProjectiles().m_nSoundKind, 0) << "nothing left, nothing sounds";
    EXPECT_FALSE(pWaiting->m_bLaunched);
    EXPECT_EQ(pWaiting->m_nVisualID, -1);
    EXPECT_EQ(pWaiting->m_ptPosition, ptStart) << "a waiting shot does not fly";
    EXPECT_EQ(pWaiting->m_dHeight, dHeight);
    EXPECT_EQ(archers[1]->m_pProjectile, pWaiting) << "the shooter keeps its aim";
    EXPECT_EQ(archers[1]->m_nAimCounter, archers[1]->GetAimTime());
    EXPECT_EQ(archers[1]->m_nAnimHold, 1) << "and holds its frame";
    EXPECT_TRUE(m_bf->m_ShootingUnits.Contains(archers[1]));
  }
  // An id comes free: the waiting shot leaves with it.
  m_bf->m_aFreeProjectileIDs = {150609 + 7};
  EXPECT_EQ(m_bf->LaunchNewShots().m_nSoundKind, 2);
  EXPECT_TRUE(pWaiting->m_bLaunched);
  EXPECT_EQ(pWaiting->m_nVisualID, 150609 + 7);
  EXPECT_TRUE(m_bf->m_aFreeProjectileIDs.empty());
  // When the shots come down their ids go back to the pool.
  for (int i = 0; i < 500 && !m_bf->m_Projectiles.IsEmpty(); ++i) (void)m_bf->ProcessProjectiles();
  ASSERT_TRUE(m_bf->m_Projectiles.IsEmpty());
  std::vector<int32_t> ids = m_bf->m_aFreeProjectileIDs;
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int32_t>{150609, 150609 + 7}));
}


// A unit that stops shooting before its shot left loses the shot at the next pass: the shot is
// deleted unflown and the unit leaves the shooting units. A deleted unit leaves them at once.
TEST_F(BattlefieldProjectilesTest, AUnitThatStopsShootingLosesItsUnflownShot) {
  const struct {
    const char* pszWhy;
    void (*pStop)(CUnit*);
  } cases[] = {
      {"frame outside the firing ranges", [](CUnit* u) { u->m_nAnimFrame = 25; }},
      {"fell", [](CUnit* u) { u->m_bAlive = false; }},
      {"left the field", [](CUnit* u) { u->m_bOnField = false; }},
  };
  int nRow = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    std::vector<CUnit*> us = Shooters(2, 6, CPoint2i(1000 + 1500 * nRow++, 1000));
    Shoot(us[0]);
    CProjectile* pKept = Shoot(us[1]);
    (void)m_bf->LaunchNewShots();
    ASSERT_EQ(m_bf->m_ShootingUnits.m_lstUnits, us) << "both still aiming";
    c.pStop(us[0]);
    (void)m_bf->LaunchNewShots();
    EXPECT_EQ(m_bf->m_ShootingUnits.m_lstUnits, std::vector<CUnit*>{us[1]});
    EXPECT_EQ(us[0]->m_pProjectile, nullptr);
    EXPECT_FALSE(us[0]->m_bShooting);
    ASSERT_EQ(m_bf->m_Projectiles.GetCount(), 1) << "the unflown shot is deleted";
    EXPECT_EQ(m_bf->m_Projectiles.m_lstProjectiles.front().get(), pKept);
    m_bf->m_Projectiles.Clear();
    (void)m_bf->LaunchNewShots();
    EXPECT_TRUE(m_bf->m_ShootingUnits.IsEmpty()) << "a unit whose shot is gone leaves too";
  }
  CUnit* u = Shooters(1, 9, CPoint2i(1000, 3000)).front();
  Shoot(u);
  ASSERT_TRUE(m_bf->m_ShootingUnits.Contains(u));
  for (auto it = m_units.begin(); it != m_units.end(); ++it)
    if (it->get() == u) {
      m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
      m_battalions.back()->m_UnitList.Clear(false);
      m_units.erase(it);
      break;
    }
  EXPECT_TRUE(m_bf->m_ShootingUnits.IsEmpty());
  EXPECT_EQ(m_bf->m_Projectiles.GetCount(), 1) << "its shot stops and the next step drops it";
  (void)m_bf->ProcessProjectiles();
  EXPECT_TRUE(m_bf->m_Projectiles.IsEmpty());
}

// Rain spoils a gun's powder: at its intensity of 80 %, a draw of 50..100 below 80 takes a frame
// of aim back, so the gun hardly ever reaches its six; a bow beside it shoots as in the dry.
TEST_F(BattlefieldProjectilesTest, HeavyRainKeepsAGunAimingButNotABow) {
  for (const float fRain : {0.0f, 0.8f}) {
    SCOPED_TRACE(fRain);
    m_bf->m_Weather.m_Current.m_fPrecipDraw = fRain;
    m_bf->m_Projectiles.Clear();
    CUnit* bow = Shooters(1, 6, CPoint2i(fRain > 0 ? 1000 : 2500, 1000)).front();
    CUnit* gun = Shooters(1, 9, CPoint2i(fRain > 0 ? 4000 : 5500, 1000)).front();
    for (CUnit* u : {bow, gun}) {
      Shoot(u);
      u->m_nAnimFrame = u->GetReleaseFrame(0);
    }
    int nBowPasses = 0;
    int nGunPasses = 0;
    bool bGunLostAim = false;
    for (int nPass = 1; nPass <= 60; ++nPass) {
      const int nAimBefore = gun->m_nAimCounter;
      (void)m_bf->LaunchNewShots();
      if (gun->m_bShooting && gun->m_nAimCounter < nAimBefore) bGunLostAim = true;
      if (!nBowPasses && !bow->m_bShooting) nBowPasses = nPass;
      if (!nGunPasses && !gun->m_bShooting) nGunPasses = nPass;
    }
    EXPECT_EQ(nBowPasses, bow->GetAimTime() + 1);
    EXPECT_NE(bow->m_pProjectile, nullptr);
    if (fRain > 0) {
      EXPECT_TRUE(bGunLostAim);
      EXPECT_EQ(nGunPasses, 0) << "the gun still aims after 60 frames";
      EXPECT_TRUE(m_bf->m_ShootingUnits.Contains(gun));
      EXPECT_FALSE(gun->m_pProjectile->m_bLaunched);
    } else {
      EXPECT_FALSE(bGunLostAim);
      EXPECT_EQ(nGunPasses, gun->GetAimTime() + 1);
    }
  }
}


// A missile unit close to enemies whose behaviour did not shoot this frame still plays its
// frames while its shot is prepared: frozen inside the firing range short of the release frame,
// it would hold its shot for ever.
TEST_F(BattlefieldProjectilesTest, AnEngagedShooterThatIsNotAttackingPlaysOnToItsRelease) {
  for (const int nType : {6, 9}) {
    SCOPED_TRACE(nType);
    CUnit* u = Shooters(1, nType, CPoint2i(1000 + 3000 * (nType - 6), 1000)).front();
    CProjectile* p = Shoot(u);
    u->m_bCloseToEnemies = true;
    ASSERT_TRUE(u->IsEngaged());
    for (int i = 0; i < 40 && !p->m_bLaunched; ++i) {
      (void)m_bf->LaunchNewShots();
      u->m_Action.m_bAttacking = false;
      u->m_Action.m_bMoving = false;
      u->MoveAndAnimate();
    }
    EXPECT_TRUE(p->m_bLaunched);
  }
}

// A tower of army 0 standing at the point, 160 wide, with its firing points, filed as the
// battlefield's shooting object; its garrison and targets are the units around it.
class TowerShotsTest : public BattlefieldProjectilesTest {
 protected:
  // The battle's firing table with the towers' row, as the battle builds it when its field has
  // towers.
  void SetUp() override {
    BattlefieldProjectilesTest::SetUp();
    UNIT_FreeFiringTable();
    for (const int v : {100, TERRAIN_SHOT_LAUNCH_VALUE})
      UNIT_AddFiringTableLaunchValue(v);
    ASSERT_TRUE(UNIT_BuildFiringTable());
  }
  void TearDown() override {
    m_bf->m_aTerrainByKind[kTowers].Clear(false);
    m_tower.reset();
    BattlefieldProjectilesTest::TearDown();
  }
  CTerrain* MakeTower(CPoint2i pt, const std::vector<CPoint2i>& firingPoints) {
    m_tower = std::make_unique<CTerrain>(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, 500, COrientation(), pt,
                                         CPoint2i(-1000, -1000));
    m_tower->m_pBattlefield = m_bf.get();
    m_tower->m_dwType = TERRAIN_TOWER;
    m_tower->m_nArmyID = 0;
    const CTerrainRectRecord none;
    m_tower->LoadStates(&none, m_bf.get());
    m_tower->AddBlockedRect(CRect2i(pt.m_nX - 80, pt.m_nY - 80, pt.m_nX + 80, pt.m_nY + 80), -1);
    for (const CPoint2i& p : firingPoints) m_tower->m_aPointLists[4].AddTail(p);
    m_bf->m_aTerrainByKind[kTowers].Add(m_tower.get());
    return m_tower.get();
  }
  // The tower's step, then the shots that leave, on each of the frames; the tower's shots of
  // each frame on which it shot.
  std::map<int, std::vector<const CProjectile*>> RunFrames(int nFrames) {
    std::map<int, std::vector<const CProjectile*>> shots;
    for (int f = 1; f <= nFrames; ++f) {
      g_nBattleFrameCounter = f;
      m_tower->Action();
      const size_t before = m_bf->m_Projectiles.m_lstProjectiles.size();
      (void)m_bf->LaunchNewShots();
      auto it = m_bf->m_Projectiles.m_lstProjectiles.begin();
      std::advance(it, before);
      for (; it != m_bf->m_Projectiles.m_lstProjectiles.end(); ++it) shots[f].push_back(it->get());
    }
    return shots;
  }
  static constexpr int kTowers = 10;
  std::unique_ptr<CTerrain> m_tower;
};

// With 10 bows and 12 guns about it (and swordsmen, which do not shoot), a tower fires on the
// frames its period of 8 to 12 divides: ten arrows, then ten bullets, each at the next of its
// targets in turn, from its firing points or its own place, with an id of the pool.
TEST_F(TowerShotsTest, AGarrisonFiresArrowsThenBulletsAtItsTargetsInTurn) {
  const CPoint2i at(6000, 2000);
  const std::vector<CPoint2i> points = {at + CPoint2i(-60, 60), at + CPoint2i(60, 60)};
  CTerrain* tower = MakeTower(at, points);
  for (int i = 0; i < 10; ++i) Put(0, at + CPoint2i(-300 + 30 * i, -150), i, 6);
  for (int i = 0; i < 12; ++i) Put(0, at + CPoint2i(-300 + 30 * i, -200), 10 + i, 9);
  Put(0, at + CPoint2i(0, -250), 30, 4);
  const std::vector<CUnit*> targets = {Put(1, at + CPoint2i(-200, 400), 40),
                                       Put(1, at + CPoint2i(200, 400), 41)};
  // The targets stand on the ground, below the tower's top within the slopes the table covers.
  for (CUnit* u : targets)
    u->m_dAltitude = m_bf->GetAltitudeAt(u->m_ptPosition, true, false, nullptr, 1);
  const auto shots = RunFrames(60);
  ASSERT_GE(shots.size(), 2u);
  for (const auto& [f, list] : shots) {
    SCOPED_TRACE(f);
    bool bPeriod = false;
    for (int p = 8; p <= 12; ++p) bPeriod |= f % p == 0;
    EXPECT_TRUE(bPeriod) << "on a frame its period divides";
    ASSERT_EQ(list.size(), 20u);
    for (size_t i = 0; i < list.size(); ++i) {
      const CProjectile* p = list[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(p->m_nKind, i < 10 ? 1 : 2);
      EXPECT_EQ(p->m_nDamage, i < 10 ? 60 : 280);
      EXPECT_EQ(p->m_pOwnerObject, tower);
      EXPECT_EQ(p->m_pShooter, nullptr);
      EXPECT_TRUE(p->m_bLaunched);
      EXPECT_GE(p->m_nVisualID, 150609);
      EXPECT_DOUBLE_EQ(p->m_dHeight, tower->GetHeightAt(at) + 1.5);
      // The earlier shots leave from a firing point; only the last may leave from the tower.
      const bool bFromPoint = p->m_ptStart == points[0] || p->m_ptStart == points[1];
      EXPECT_TRUE(bFromPoint || (i == 19 && p->m_ptStart == at)) << p->m_ptStart.m_nX;
      // Aimed at the targets in turn: west, east, west, ...
      EXPECT_EQ(p->m_ptStep.m_nX < 0, i % 2 == 0) << p->m_ptStep.m_nX;
      EXPECT_GT(p->m_ptStep.m_nY, 0);
    }
  }
  // The bullets were last: the volley of a tower of many shooters sounds at the tower.
  targets[0]->m_bAlive = false;
  CBattleVolley volley;
  for (int f = 61; f <= 200 && volley.m_nSoundKind == 0; ++f) {
    g_nBattleFrameCounter = f;
    tower->Action();
    volley = m_bf->LaunchNewShots();
  }
  EXPECT_GE(volley.m_nSoundKind, 5);
  EXPECT_EQ(volley.m_ptSource, at);
  EXPECT_EQ(m_bf->m_Projectiles.m_lstProjectiles.back()->m_ptStep.m_nX > 0, true)
      << "a fallen target is passed over";
}

// A tower does not shoot when it is destroyed, has no enemy about it, no garrison, no firing
// point, or finds every projectile id in use.
TEST_F(TowerShotsTest, NoShotsWithoutTargetGarrisonFiringPointOrId) {
  const CPoint2i at(6000, 2000);
  const struct {
    const char* pszCase;
    int nDamageState;
    CPoint2i enemy;
    bool bGarrison;
    bool bPoints;
    bool bIDs;
  } cases[] = {
      {"destroyed", 3, at + CPoint2i(0, 400), true, true, true},
      {"no enemy about", 0, at + CPoint2i(0, 1200), true, true, true},
      {"no garrison", 0, at + CPoint2i(0, 400), false, true, true},
      {"no firing point", 0, at + CPoint2i(0, 400), true, false, true},
      {"no free id", 0, at + CPoint2i(0, 400), true, true, false},
  };
  int nUnit = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    m_bf->m_aTerrainByKind[kTowers].Clear(false);
    CTerrain* tower = MakeTower(at, c.bPoints ? std::vector<CPoint2i>{at} : std::vector<CPoint2i>{});
    tower->m_nDamageState = c.nDamageState;
    std::vector<CUnit*> placed;
    if (c.bGarrison) placed.push_back(Put(0, at + CPoint2i(0, -150), nUnit++, 6));
    placed.push_back(Put(1, c.enemy, nUnit++));
    if (!c.bIDs) m_bf->m_aFreeProjectileIDs.clear();
    EXPECT_TRUE(RunFrames(60).empty());
    m_bf->FillProjectileIDs();
    for (CUnit* u : placed) m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
  }
}

}  // namespace
