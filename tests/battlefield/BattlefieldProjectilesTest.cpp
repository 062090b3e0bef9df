// The projectile pass of the battle frame: the shots that leave in a frame are marked launched
// once with an id of the battle's projectile pool, and the last of them makes its volley heard
// with the kind of its shots and its shooter.
#include <gtest/gtest.h>

#include <memory>

#include "command/Battalion.h"
#include "command/BattalionInfo.h"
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
  void TearDown() override {
    m_bf->m_Projectiles.Clear();
    // The fixture owns the units.
    for (auto& b : m_battalions) b->m_UnitList.Clear(false);
    m_battalions.clear();
    OpenFieldUnitsTest::TearDown();
  }
  // A battalion of shooters of the type standing in a row from the point.
  std::vector<CUnit*> Shooters(int nCount, int nType, CPoint2i pt) {
    CBattalionInfo info;
    info.m_nUnitCount = 0;
    info.m_ptPosition = pt;
    m_battalions.push_back(std::make_unique<CBattalion>(1, m_bf.get(), nullptr, info));
    CBattalion* b = m_battalions.back().get();
    std::vector<CUnit*> out;
    for (int i = 0; i < nCount; ++i) {
      CUnit* u = Put(0, pt + CPoint2i(30 * i, 0), i, nType);
      u->m_pBattalion = b;
      b->m_UnitList.Add(u);
      out.push_back(u);
    }
    return out;
  }
  // A shot of the unit east along the field, appended as its firing appends it.
  CProjectile* Shoot(CUnit* u) {
    const int nKind = u->m_nUnitType == 9 ? kBullet : kArrow;
    return m_bf->m_Projectiles.Add(std::make_unique<CProjectile>(
        nKind, 20.0, 100.0, 10, 20, CPoint2i(100, 0), u->m_ptPosition, u, nullptr));
  }
  std::vector<std::unique_ptr<CBattalion>> m_battalions;
};

TEST_F(BattlefieldProjectilesTest, ALoneShooterSoundsWithoutADraw) {
  for (const int nType : {6, 9}) {
    SCOPED_TRACE(nType);
    CUnit* u = Shooters(1, nType, CPoint2i(1000 + 1000 * (nType - 6), 1000)).front();
    CProjectile* p = Shoot(u);
    EXPECT_FALSE(p->m_bLaunched);
    const int32_t nDraws = GetRandomDrawCount();
    const CBattleVolley v = m_bf->LaunchNewShots();
    EXPECT_EQ(GetRandomDrawCount(), nDraws) << "the volley's sound leaves the battle's stream alone";
    EXPECT_EQ(v.m_nSoundKind, nType == 9 ? 5 : 2);
    EXPECT_EQ(v.m_ptSource, u->m_ptPosition);
    EXPECT_TRUE(p->m_bLaunched);
    // Nothing new leaves on the next pass: no volley, however long the shot flies.
    EXPECT_EQ(m_bf->ProcessProjectiles().m_nSoundKind, 0);
    m_bf->m_Projectiles.Clear();
  }
}

TEST_F(BattlefieldProjectilesTest, ABattalionsVolleyDrawsItsKindForTheLastShot) {
  const std::vector<CUnit*> archers = Shooters(3, 6, CPoint2i(1000, 1000));
  const std::vector<CUnit*> gunners = Shooters(2, 9, CPoint2i(1000, 2000));
  for (CUnit* u : archers) Shoot(u);
  Shoot(gunners.back());
  const int32_t nDraws = GetRandomDrawCount();
  const CBattleVolley v = m_bf->LaunchNewShots();
  EXPECT_EQ(GetRandomDrawCount(), nDraws) << "the volley's sound leaves the battle's stream alone";
  EXPECT_GE(v.m_nSoundKind, 5) << "the last shot was a bullet";
  EXPECT_LE(v.m_nSoundKind, 8);
  EXPECT_EQ(v.m_ptSource, gunners.back()->m_ptPosition);
  for (const auto& p : m_bf->m_Projectiles.m_lstProjectiles) EXPECT_TRUE(p->m_bLaunched);
  // The next shots of the archers alone: an arrow volley, the same draw on the same seed.
  for (CUnit* u : archers) Shoot(u);
  SeedRandomStream(1, 99);
  const int nKind = m_bf->LaunchNewShots().m_nSoundKind;
  SeedRandomStream(1, 99);
  EXPECT_EQ(nKind, CBattlefield::GetVolleySoundKind(false, false,
                                                    RandomInt(1, 20, 1, __FILE__, __LINE__)));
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
  CProjectile* pFirst = Shoot(archers[0]);
  archers[0]->m_pProjectile = pFirst;
  (void)m_bf->LaunchNewShots();
  EXPECT_EQ(pFirst->m_nVisualID, 150609);
  EXPECT_EQ(m_bf->m_aFreeProjectileIDs.size(), 2499u);
  CProjectile* pWaiting = Shoot(archers[1]);
  archers[1]->m_pProjectile = pWaiting;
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
  }
  // An id comes free: the waiting shot leaves with it.
  m_bf->m_aFreeProjectileIDs = {150609 + 7};
  EXPECT_EQ(m_bf->LaunchNewShots().m_nSoundKind, 2);
  EXPECT_TRUE(pWaiting->m_bLaunched);
  EXPECT_EQ(pWaiting->m_nVisualID, 150609 + 7);
  EXPECT_TRUE(m_bf->m_aFreeProjectileIDs.empty());
  // When it comes down its id goes back to the pool.
  for (int i = 0; i < 500 && !m_bf->m_Projectiles.IsEmpty(); ++i) (void)m_bf->ProcessProjectiles();
  ASSERT_TRUE(m_bf->m_Projectiles.IsEmpty());
  EXPECT_EQ(m_bf->m_aFreeProjectileIDs, std::vector<int32_t>{150609 + 7});
}

}  // namespace
