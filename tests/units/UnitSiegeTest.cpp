// The siege behaviours on the sample castle field: ladders carried to the north wall, set up and
// climbed, blows on the watchtower and the defenders' flags.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainRectDB.h"
#include "foundation/math/RandStream.h"
#include "foundation/path/PathMapInformation.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/TerrainFixtures.h"
#include "support/Variants.h"
#include "units/FiringTable.h"
#include "units/Projectile.h"
#include "units/Unit.h"

namespace {

class UnitSiegeTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    SeedRandomStream(0, 1234);
    m_bf = LoadSampleCastleField();
    ASSERT_NE(m_bf, nullptr);
    m_pLadder = Find(TERRAIN_LADDER);
    // The watchtower inside the castle.
    for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
      if ((t->m_dwType & TERRAIN_TOWER) && t->m_ptPosition == CPoint2i(3300, 660)) m_pTower = t;
    ASSERT_NE(m_pLadder, nullptr);
    ASSERT_NE(m_pTower, nullptr);
    for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
      if ((t->m_dwType & TERRAIN_WALL_WALK) && t->m_ptPosition == CPoint2i(4000, 200)) m_pWall = t;
    ASSERT_NE(m_pWall, nullptr) << "the north wall";
  }
  void TearDown() override {
    for (auto& u : m_units) m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u.get());
  }
  CTerrain* Find(uint32_t dwKind) {
    for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
      if (t->m_dwType & dwKind) return t;
    return nullptr;
  }
  CUnit* Put(CPoint2i p, int nBehaviour, float fHeading = 0.0f) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_pBattlefield = m_bf.get();
    u->m_nUnitType = 4;
    u->m_nUnitNum = u->m_nUnitID = static_cast<int>(m_units.size());
    u->m_dBaseSpeed = 5.0;
    u->m_dMorale = 2000;
    u->m_hHeading.SetHeading(fHeading);
    u->SetPosition(CVector2d(p), true, true);
    u->m_Action.SetType(nBehaviour);
    return u;
  }
  // The ladder standing against the north wall at the point, leaning by the angle.
  void StandLadder(CPoint2i foot, float fLean) {
    m_pLadder->SetPosition(foot);
    m_pLadder->SetOrientation(m_pWall->m_Orientation);
    if (!m_pLadder->m_apStates[1])
      m_pLadder->m_apStates[1] = new CTerrainState(1, foot, nullptr);
    m_pLadder->m_apStates[1]->m_fAngleX = fLean;
    m_pLadder->m_nDamageState = 1;
    m_pLadder->m_nState = 1;
  }
  double TopHeight(CPoint2i foot, double dLean) {
    return m_bf->GetAltitudeAt(foot, true, false, nullptr, 1) +
           std::cos(dLean * 3.14159265358979323846 / 180.0) * 164.0;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  std::unique_ptr<CBattlefield> m_bf;
  std::vector<std::unique_ptr<CUnit>> m_units;
  CTerrain* m_pLadder = nullptr;
  CTerrain* m_pTower = nullptr;
  CTerrain* m_pWall = nullptr;
};

TEST_F(UnitSiegeTest, LadderIsCarriedToTheWallsFreeSpotSetUpAndLetGo) {
  const CPoint2i spot(4400, 120);
  m_pWall->m_aPointLists[2].AddTail(CPoint2i(3000, 120));
  m_pWall->m_aPointLists[2].AddTail(spot);
  CUnit* u = Put(CPoint2i(4400, 10), 18);
  u->m_Action.SetTargetPoint(CPoint2i(4450, 60), __LINE__, __FILE__);
  m_pLadder->AttachToCarrier(u, 0);
  u->m_pUsedObject = m_pLadder;

  // Far from the free approach point nearest the goal: walk there.
  u->BHVR_PlaceLadder();
  EXPECT_TRUE(u->m_Action.m_bMoving);
  EXPECT_EQ(u->m_Action.m_ptWaypoint, spot);
  EXPECT_EQ(u->m_dwStateFlags & 0x1, 0u);

  // Within 100: the ladder goes to the spot with the wall's facing, and the spot is taken.
  u->SetPosition(CVector2d(CPoint2i(4400, 50)), true, true);
  u->BHVR_PlaceLadder();
  EXPECT_EQ(u->m_dwStateFlags & 0x1, 0x1u);
  EXPECT_EQ(m_pLadder->m_ptPosition, spot);
  EXPECT_EQ(m_pLadder->m_Orientation.GetHeading(), m_pWall->m_Orientation.GetHeading());
  EXPECT_TRUE(m_pWall->m_aPointLists[5].Contains(spot));
  EXPECT_EQ(m_pWall->m_aPointLists[5].GetCount(), 1);
  // A second call does not take the spot twice.
  u->BHVR_PlaceLadder();
  EXPECT_EQ(m_pWall->m_aPointLists[5].GetCount(), 1);

  // Once the ladder stands the unit lets go of it.
  m_pLadder->m_nState = 1;
  u->BHVR_PlaceLadder();
  EXPECT_EQ(u->m_dwStateFlags & 0x1, 0u);
  EXPECT_EQ(u->m_pUsedObject, nullptr);
  EXPECT_EQ(m_pLadder->m_pCarrier, nullptr);
}

TEST_F(UnitSiegeTest, WithoutALadderOrAFreeSpotTheUnitSkirmishesAtOnce) {
  CUnit* empty = Put(CPoint2i(4400, 60), 18);
  empty->BHVR_PlaceLadder();
  EXPECT_EQ(empty->m_Action.GetType(), 11);

  // A ladder but no free approach point on the wall: the ladder is dropped.
  CUnit* carrier = Put(CPoint2i(4500, 60), 18);
  m_pLadder->AttachToCarrier(carrier, 0);
  carrier->m_pUsedObject = m_pLadder;
  carrier->BHVR_PlaceLadder();
  EXPECT_EQ(carrier->m_Action.GetType(), 11);
  EXPECT_EQ(carrier->m_pUsedObject, nullptr);
  EXPECT_EQ(m_pLadder->m_pCarrier, nullptr);
  EXPECT_EQ(m_pLadder->m_nDamageState, 2) << "a dropped ladder lies";
}

TEST_F(UnitSiegeTest, OneUnitClimbsAtATimeAndStepsOffOntoTheWallTop) {
  const CPoint2i foot(4400, 140);
  StandLadder(foot, 60.0f);
  CUnit* first = Put(foot, 19, 180.0f);
  CUnit* second = Put(CPoint2i(4410, 135), 19);
  for (CUnit* u : {first, second}) {
    u->m_pTargetObject = m_pLadder;
    u->m_Action.m_ptWaypoint = u->m_ptPosition;  // arrived
  }
  first->BHVR_ClimbLadder();
  EXPECT_EQ(first->m_dwStateFlags & 0x2, 0x2u) << "mounted";
  EXPECT_EQ(m_pLadder->m_pCarrier, first);
  EXPECT_EQ(first->m_pUsedObject, m_pLadder);
  EXPECT_EQ(first->m_nRecallCooldown, -1);
  EXPECT_FLOAT_EQ(first->m_hHeading.GetHeading(),
                  COrientation(m_pLadder->m_Orientation.GetOpposite()).GetHeading());

  // The ladder is taken: the next unit at the foot waits, one farther away gives up on it.
  second->BHVR_ClimbLadder();
  EXPECT_EQ(second->m_dwStateFlags & 0x2, 0u);
  EXPECT_EQ(second->m_Action.GetType(), 19);
  CUnit* third = Put(CPoint2i(4400, 100), 19);
  third->m_pTargetObject = m_pLadder;
  third->m_Action.m_ptWaypoint = third->m_ptPosition;
  third->BHVR_ClimbLadder();
  EXPECT_EQ(third->m_Action.GetType(), 11);

  // On the ladder: climbing towards the top, and no other behaviour is taken meanwhile.
  first->BHVR_ClimbLadder();
  EXPECT_TRUE(first->m_Action.m_bMoving);
  EXPECT_NE(first->m_Action.m_ptWaypoint, foot);

  // At the top height: off the ladder onto the wall top.
  first->m_dAltitude = TopHeight(foot, 60.0);
  first->BHVR_ClimbLadder();
  EXPECT_EQ(first->m_dwStateFlags & 0x2, 0u);
  EXPECT_EQ(first->m_dwStateFlags & 0x110, 0x110u);
  EXPECT_EQ(first->m_Action.GetType(), 1);
  EXPECT_TRUE(first->m_bReachedWallTop);
  EXPECT_EQ(first->m_nRecallCooldown, 0);
  EXPECT_EQ(first->m_pUsedObject, nullptr);
  EXPECT_EQ(m_pLadder->m_pCarrier, nullptr);
  EXPECT_NE(first->m_ptPosition, foot);
}

// In the castle variants a climber who reaches the top of a ladder raised against the wall (at
// its standing lean) steps off onto the wall's top, where the wall carries it, and not onto the
// ground beside the wall whose cells are closed: it stays on the wall-top layer at the top's
// height.
TEST_F(UnitSiegeTest, AClimberStepsOffOntoTheWallsTopNotBesideIt) {
  SetVariantFlag(EGameVariant::Ulvo);
  std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Ulvo");
  m_bf = LoadSampleCastleField();
  ASSERT_NE(m_bf, nullptr);
  m_pLadder = Find(TERRAIN_LADDER);
  m_pWall = nullptr;
  for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
    if ((t->m_dwType & TERRAIN_WALL_WALK) && t->m_ptPosition == CPoint2i(4000, 200)) m_pWall = t;
  ASSERT_NE(m_pLadder, nullptr);
  ASSERT_NE(m_pWall, nullptr);
  const CPoint2i foot(4400, 130);  // the wall's outer foot
  constexpr float kStandingLean = 21.0f;
  StandLadder(foot, kStandingLean);
  CUnit* u = Put(foot, 19, 180.0f);
  u->m_pTargetObject = m_pLadder;
  u->m_Action.m_ptWaypoint = u->m_ptPosition;
  u->BHVR_ClimbLadder();
  ASSERT_EQ(u->m_dwStateFlags & 0x2, 0x2u) << "mounted";
  u->m_dAltitude = TopHeight(foot, kStandingLean);
  u->BHVR_ClimbLadder();
  ASSERT_EQ(u->m_dwStateFlags & 0x2, 0u) << "stepped off";
  const CPoint2i p = u->m_ptPosition;
  double dTop = 0.0;
  EXPECT_TRUE(m_pWall->StructureContains(p)) << p.m_nX << "," << p.m_nY;
  ASSERT_TRUE(m_bf->GetStructureTopAt(p, &dTop));
  EXPECT_FALSE(m_bf->m_Info.m_PathController[0].m_PathMap.IsPointPassable(p))
      << "on the wall, whose ground cells are closed";
  u->m_dwCellFlags = m_bf->GetBlockageFlags(u->m_rcBody.Translated(p), u);
  u->UpdateAltitude();
  EXPECT_EQ(u->GetLayer(), 2);
  EXPECT_NE(u->m_dwStateFlags & 0x100, 0u) << "behind the wall";
  EXPECT_DOUBLE_EQ(u->m_dAltitude, dTop);
}

// A climber who has stepped off onto the north wall's top goes on from there (Ulvo): sent into
// the bailey, it finds its way along the walk to the stairs and down them, and arrives on the
// ground inside the walls.
TEST_F(UnitSiegeTest, AClimberOnTheWallTopGoesOnIntoTheBailey) {
  SetVariantFlag(EGameVariant::Ulvo);
  std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Ulvo");
  m_bf = LoadSampleCastleField();
  ASSERT_NE(m_bf, nullptr);
  m_pLadder = Find(TERRAIN_LADDER);
  m_pWall = nullptr;
  for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
    if ((t->m_dwType & TERRAIN_WALL_WALK) && t->m_ptPosition == CPoint2i(4000, 200)) m_pWall = t;
  ASSERT_NE(m_pLadder, nullptr);
  ASSERT_NE(m_pWall, nullptr);
  const CPoint2i foot(4400, 130);
  constexpr float kStandingLean = 21.0f;
  StandLadder(foot, kStandingLean);
  CUnit* u = Put(foot, 19, 180.0f);
  u->m_pTargetObject = m_pLadder;
  u->m_Action.m_ptWaypoint = u->m_ptPosition;
  u->BHVR_ClimbLadder();
  u->m_dAltitude = TopHeight(foot, kStandingLean);
  u->BHVR_ClimbLadder();
  ASSERT_EQ(u->m_dwStateFlags & 0x112, 0x110u) << "stepped off onto the wall top";
  u->m_dwCellFlags = m_bf->GetBlockageFlags(u->m_rcBody.Translated(u->m_ptPosition), u);
  u->UpdateAltitude();
  ASSERT_EQ(u->GetLayer(), 2);

  const CPoint2i bailey(3600, 900);
  u->m_Order.Set(__LINE__, __FILE__, 1, bailey, -1, COrientation(), 512, -1, -1);
  ASSERT_TRUE(u->PlanOrderPath(nullptr)) << "a route from the wall top";
  (void)u->TakeNextOrder();
  int nFrame = 0;
  while (nFrame < 3000 && !(u->m_OrderList.IsEmpty() && u->IsNear(bailey, 16, false))) {
    ++nFrame;
    ++g_nBattleFrameCounter;
    (void)u->Action();
    ASSERT_EQ(u->m_dwStateFlags & 0x8, 0u) << "falls at frame " << nFrame;
  }
  EXPECT_TRUE(u->IsNear(bailey, 16, false))
      << "after " << nFrame << " at " << u->m_ptPosition.m_nX << "," << u->m_ptPosition.m_nY;
  EXPECT_EQ(u->GetLayer(), 1);
  EXPECT_DOUBLE_EQ(u->m_dAltitude, m_bf->GetAltitudeAt(u->m_ptPosition, true, false, nullptr, 1));
}

TEST_F(UnitSiegeTest, AClimberFallsWhenTheLadderStopsStanding) {
  const CPoint2i foot(4400, 140);
  StandLadder(foot, 60.0f);
  CUnit* u = Put(foot, 19, 180.0f);
  u->m_pTargetObject = m_pLadder;
  u->m_Action.m_ptWaypoint = foot;
  u->BHVR_ClimbLadder();
  ASSERT_EQ(u->m_dwStateFlags & 0x2, 0x2u);
  m_pLadder->m_nDamageState = 2;
  u->BHVR_ClimbLadder();
  EXPECT_EQ(u->m_nStrength, 0);

  // Someone not on it just gives up.
  CUnit* waiting = Put(CPoint2i(4400, 60), 19);
  waiting->m_pTargetObject = m_pLadder;
  waiting->BHVR_ClimbLadder();
  EXPECT_EQ(waiting->m_pTargetObject, nullptr);
  EXPECT_EQ(waiting->m_Action.GetType(), 11);
  EXPECT_GT(waiting->m_nStrength, 0);

  // A climber keeps its behaviour whatever it is asked, but forgets the ladder as its target, so
  // its next decision finds no standing ladder under it either.
  m_pLadder->m_nDamageState = 1;
  CUnit* asked = Put(foot, 19, 180.0f);
  asked->m_pTargetObject = m_pLadder;
  asked->m_Action.m_ptWaypoint = foot;
  m_pLadder->m_pCarrier = nullptr;
  asked->BHVR_ClimbLadder();
  ASSERT_EQ(asked->m_dwStateFlags & 0x2, 0x2u);
  asked->SetBehaviour(1);
  EXPECT_EQ(asked->m_Action.GetType(), 19);
  EXPECT_EQ(asked->m_dwStateFlags & 0x2, 0x2u);
  EXPECT_EQ(asked->m_pTargetObject, nullptr);
  asked->BHVR_ClimbLadder();
  EXPECT_EQ(asked->m_nStrength, 0);
}

// A blow on the watchtower counts 50 from its front (bearing on the tower's facing), 3 elsewhere.
TEST_F(UnitSiegeTest, TowerBlowsCountByTheSideTheyComeFrom) {
  struct Case {
    CPoint2i pos;
    int nLoss;
  };
  for (const Case& c : {Case{CPoint2i(3300, 750), 50}, Case{CPoint2i(3300, 570), 3}}) {
    m_pTower->m_bDestructible = true;
    m_pTower->m_nHitPoints = 1000;
    m_pTower->m_nDamageState = 0;
    CUnit* u = Put(c.pos, 20, 180.0f);
    u->BHVR_AttackTower();
    EXPECT_EQ(u->m_pTargetObject, m_pTower);
    EXPECT_TRUE(u->m_Action.m_bAttacking);
    EXPECT_EQ(m_pTower->m_nHitPoints, 1000 - c.nLoss) << c.pos.m_nY;
    m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
    u->m_bOnField = false;
  }
  // Far from any tower there is nothing to do.
  CUnit* idle = Put(CPoint2i(1000, 1000), 20);
  idle->m_Order.m_nType = 0;
  idle->BHVR_AttackTower();
  EXPECT_EQ(idle->m_pTargetObject, nullptr);
}

TEST_F(UnitSiegeTest, TakingAFlagCostsHitPointsUnderItsDefendersAndGivesUpFromBeyond) {
  CTerrain* flag = Find(TERRAIN_ARMY_FLAG);
  ASSERT_NE(flag, nullptr);
  flag->m_bDestructible = true;
  flag->m_nHitPoints = 1000;
  flag->m_nHostileUnits = 7;
  const CPoint2i at = flag->m_ptPosition;
  // The point attackers gather at, just north of the flag.
  flag->m_aPointLists[0].AddTail(CPoint2i(at.m_nX, at.m_nY - 30));

  // In front of the flag: turned the other way round, blows count 3 and cost min(7, 5).
  CUnit* u = Put(CPoint2i(at.m_nX, at.m_nY + 50), 16, 180.0f);
  const int nBefore = u->m_nStrength;
  u->BHVR_TakeFlag();
  EXPECT_EQ(flag->m_nHitPoints, 997);
  EXPECT_EQ(u->m_nStrength, nBefore - 5);

  // More than 100 beyond the gathering point: 30 in 100 give up, the others strike at 50 facing
  // the flag's own way.
  bool bGaveUp = false, bStruck = false;
  for (int nSeed = 1; nSeed < 60 && !(bGaveUp && bStruck); ++nSeed) {
    SeedRandomStream(0, nSeed);
    flag->m_nHitPoints = 1000;
    CUnit* v = Put(CPoint2i(at.m_nX, at.m_nY + 80), 16, 0.0f);
    v->BHVR_TakeFlag();
    if (v->m_pTargetObject == nullptr) {
      bGaveUp = true;
      EXPECT_EQ(flag->m_nHitPoints, 1000);
    } else {
      bStruck = true;
      EXPECT_EQ(flag->m_nHitPoints, 950);
    }
    m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), v);
  }
  EXPECT_TRUE(bGaveUp);
  EXPECT_TRUE(bStruck);
}

TEST_F(UnitSiegeTest, TheEnemyArmyFlagIsStruckFromWithin50) {
  CArmy own, enemy;
  own.m_nArmyID = 0;
  enemy.m_nArmyID = 1;
  own.m_apArmies[0] = &own;
  own.m_apArmies[1] = &enemy;
  own.m_Player.m_nRelations[1] = 3;
  CTerrain* flag = Find(TERRAIN_ARMY_FLAG);
  enemy.m_apFlags[0] = flag;
  flag->m_bDestructible = true;
  flag->m_nHitPoints = 500;

  CUnit* u = Put(CPoint2i(flag->m_ptPosition.m_nX, flag->m_ptPosition.m_nY + 40), 14, 0.0f);
  u->m_pArmy = &own;
  u->m_nAttack = 100;
  u->m_Action.SetTargetPoint(flag->m_ptPosition, __LINE__, __FILE__);
  u->BHVR_AttackArmyFlag();
  EXPECT_TRUE(u->m_Action.m_bAttacking);
  EXPECT_EQ(flag->m_nHitPoints, 500 - std::max(u->GetBlowDamage() / 20, 2));

  // From farther away the unit runs to the flag.
  CUnit* far = Put(CPoint2i(flag->m_ptPosition.m_nX, flag->m_ptPosition.m_nY + 300), 14);
  far->m_pArmy = &own;
  far->BHVR_AttackArmyFlag();
  EXPECT_TRUE(far->m_Action.m_bMoving);
  EXPECT_EQ(far->m_Action.m_ptWaypoint, flag->m_ptPosition);
  enemy.m_apFlags[0] = nullptr;
  own.m_apArmies[0] = own.m_apArmies[1] = nullptr;
}

TEST_F(UnitSiegeTest, AClimberKilledFallsBackwardsOffTheLadderWhichStaysUp) {
  const CPoint2i foot(4400, 140);
  StandLadder(foot, 60.0f);
  CUnit* u = Put(foot, 19, 180.0f);
  u->m_pTargetObject = m_pLadder;
  u->m_Action.m_ptWaypoint = foot;
  u->BHVR_ClimbLadder();
  ASSERT_EQ(m_pLadder->m_pCarrier, u);
  u->m_nStrength = 0;
  EXPECT_TRUE(u->Die());
  EXPECT_EQ(u->m_dwStateFlags & 0xa, 0x8u) << "off the ladder and falling";
  // The ladder faces the wall's way (0): the fall goes the other way, down the screen.
  EXPECT_NEAR(u->m_vVelocity.m_dX, 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(u->m_vVelocity.m_dY, u->m_dBaseSpeed * 0.5);
  EXPECT_EQ(u->m_pUsedObject, nullptr);
  EXPECT_EQ(m_pLadder->m_pCarrier, nullptr);
  EXPECT_EQ(m_pLadder->m_nDamageState, 1);
}

TEST_F(UnitSiegeTest, ACarrierKilledDropsItsLadder) {
  CUnit* u = Put(CPoint2i(4400, 10), 18);
  m_pLadder->AttachToCarrier(u, 0);
  u->m_pUsedObject = m_pLadder;
  u->m_nStrength = 0;
  EXPECT_TRUE(u->Die());
  EXPECT_EQ(m_pLadder->m_pCarrier, nullptr);
  EXPECT_EQ(m_pLadder->m_nDamageState, 2);
  EXPECT_EQ(u->m_pUsedObject, nullptr);
}

// Frame by frame: the carrier walks the ladder to the wall's free spot, the ladder rises there
// and the carrier lets go of it once it stands.
TEST_F(UnitSiegeTest, ACarriedLadderIsRaisedAtTheWallOverTheFrames) {
  ScopedValue<int32_t> frame{g_nBattleFrameCounter, 0};
  const CPoint2i spot(4400, 120);
  m_pWall->m_aPointLists[2].AddTail(spot);
  CUnit* u = Put(CPoint2i(4400, 0), 18, 180.0f);
  u->m_dMorale = 3000;
  u->m_bPathInvalid = false;
  u->m_Action.SetTargetPoint(spot, __LINE__, __FILE__);
  u->m_Order.SetTargetPoint(spot, __LINE__, __FILE__);
  m_pLadder->AttachToCarrier(u, 0);
  u->m_pUsedObject = m_pLadder;
  bool bSet = false;
  for (int i = 0; i < 600 && !(bSet && m_pLadder->m_nState == 1 && !u->m_pUsedObject); ++i) {
    ++g_nBattleFrameCounter;
    m_pLadder->Action();
    (void)u->Action();
    bSet = bSet || (u->m_dwStateFlags & 0x1);
  }
  EXPECT_TRUE(bSet) << "the carrier reached the spot";
  EXPECT_EQ(m_pLadder->m_ptPosition, spot);
  EXPECT_EQ(m_pLadder->m_nDamageState, 1);
  EXPECT_EQ(m_pLadder->m_nState, 1) << "the ladder stands";
  EXPECT_EQ(u->m_pUsedObject, nullptr);
  EXPECT_EQ(m_pLadder->m_pCarrier, nullptr);
  EXPECT_EQ(u->m_dwStateFlags & 0x1, 0u);
}

// The castle's ground does not shield its walls: a bow shot from the approach, aimed at the foot
// of the south wall's walk, flies on to the wall instead of ending in the slope before it.
TEST_F(UnitSiegeTest, AShotFromTheApproachReachesTheWallOverTheCastlesGround) {
  UNIT_FreeFiringTable();
  for (const int v : {110, 150, 200}) UNIT_AddFiringTableLaunchValue(v);
  ASSERT_TRUE(UNIT_BuildFiringTable());
  constexpr int kWallY = 2520;  // the south wall walk's line; its outer face is 40 south of it
  struct Case {
    int nLaunch, nOut;  // launch value, distance in front of the wall's line
  };
  for (const Case c : {Case{110, 500}, Case{150, 700}, Case{200, 900}, Case{200, 980}}) {
    SCOPED_TRACE(testing::Message() << "launch " << c.nLaunch << ", " << c.nOut << " out");
    CUnit* a = Put(CPoint2i(3500, kWallY + c.nOut), 3, 180.0f);
    a->m_nUnitType = 6;
    a->m_nRange = c.nLaunch;
    a->m_dAltitude = m_bf->GetAltitudeAt(a->m_ptPosition, true, false, nullptr, 1);
    ASSERT_TRUE(a->FireProjectile(CPoint2i(3500, kWallY))) << "a solution";
    CProjectile* p = a->m_pProjectile;
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 1000 && p->Fly(); ++i) {
    }
    EXPECT_LE(p->m_ptPosition.m_nY, kWallY + 100) << "the shot ended at " << p->m_ptPosition.m_nY;
    m_bf->m_Projectiles.Clear();
  }
  UNIT_FreeFiringTable();
}

}  // namespace
