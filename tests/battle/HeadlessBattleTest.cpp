#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "army/Army.h"
#include "army/ArmyInfo.h"
#include "battle/BattleProcessFrame.h"
#include "battle/LocalOrderSource.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/BattlefieldInfo.h"
#include "battlefield/Flag.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/CommandTypes.h"
#include "battlesim/HeadlessBattle.h"
#include "campaign/TroopLimits.h"
#include "battlesim/SeedTable.h"
#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "menus/DDModeMenu.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "command/OrderInfoList.h"
#include "persons/Person.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/BattlefieldFiles.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "units/FiringTable.h"
#include "units/Projectile.h"
#include "units/Unit.h"

namespace {

// A small battle is fought to its end within this many frames.
constexpr int kMaxFrames = 10000;

class HeadlessBattleTest : public WorkDirTest {
 protected:
  void SetUp() override { CopySampleSet(m_dir.Path(), {"Brask"}); }
  std::string Run(int frames) {
    battlesim::CHeadlessBattle battle;
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    std::string error;
    EXPECT_TRUE(battle.Load(options, &error)) << error;
    if (!error.empty()) return error;
    EXPECT_EQ(battle.GetArmyCount(), 2);
    std::string text = battle.GetDigest();
    for (int f = 1; f <= frames; ++f) {
      battle.RunFrame();
      if (f % 100 == 0) text += battle.GetDigest();
    }
    return text + battle.GetResults();
  }
  // A battle of the sample set from its set-up record, loaded with the number of armies given.
  void LoadSampleBattle(battlesim::CHeadlessBattle& battle, const char* pszSetupFile,
                        int nArmies) {
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    options.strSetupFile = pszSetupFile;
    std::string error;
    ASSERT_TRUE(battle.Load(options, &error)) << error;
    ASSERT_EQ(battle.GetArmyCount(), nArmies);
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
};

// Hooks of a frame as a screen gives them: an order source of their own, and every order a
// division takes noted (frame, army, division, type) where the screen would play its sound.
struct SOrderNotingHooks : CBattleFrameHooks {
  SOrderNotingHooks() : source(queue, nullptr) {}
  CBattleOrderSource* GetOrderSource() override { return &source; }
  void OnDivisionOrderTaken(const CDivision& d, int32_t nType) override {
    taken.push_back({g_nBattleFrameCounter, d.m_nArmyID, d.m_nDivID, nType});
  }
  COrderInfoList queue;
  CLocalOrderSource source;
  std::vector<std::array<int, 4>> taken;
};

int OrdersTakenByAllDivisions(const CBattlefield& bf) {
  int n = 0;
  for (const CArmy* a : bf.m_Armies.m_lstArmies)
    for (const CDivision* d : a->m_listDivisions.m_lstDivisions) n += d->m_nOrdersTaken;
  return n;
}

TEST_F(HeadlessBattleTest, TheFramesHooksHearOfTheDivisionsOrdersWhileTheirFrameRunsOnly) {
  battlesim::CHeadlessBattle battle;
  LoadSampleBattle(battle, sampledata::kSampleBattleSetupFile, 2);
  CBattlefield& bf = *battle.m_pBattlefield;
  CArmy* pArmy = bf.m_Armies.FindById(0);
  ASSERT_TRUE(pArmy);
  CDivision* pDiv = nullptr;
  for (CDivision* d : pArmy->m_listDivisions.m_lstDivisions)
    if (!pDiv && d->m_nArrivalFrame == -1 && !d->m_bWithdrawn) pDiv = d;
  ASSERT_TRUE(pDiv);

  SOrderNotingHooks hooks;
  auto pRecord = std::make_unique<COrderInfo>();
  pRecord->m_nArmyIndex = 0;
  pRecord->m_nDivisionNumber = pDiv->m_nDivID;
  pRecord->m_nFrame = hooks.source.GetStartFrame();
  pRecord->m_pOrder = std::make_unique<COrder>(__LINE__, __FILE__, ORDER_MOVE,
                                               pDiv->GetPosition() + CPoint2i(0, 400), -1,
                                               pDiv->GetOrientation(), ORDER_NEW, -1);
  const int nDue = pRecord->m_nFrame;
  hooks.source.Dispatch(std::move(pRecord));
  for (int f = 0; f < 4; ++f) BATTLE_ProcessFrame(bf, &hooks);
  EXPECT_EQ(hooks.queue.GetCount(), 0) << "the frame carried the source's order out";
  const std::array<int, 4> expected{nDue, 0, pDiv->m_nDivID, ORDER_MOVE};
  EXPECT_NE(std::find(hooks.taken.begin(), hooks.taken.end(), expected), hooks.taken.end());
  EXPECT_EQ(bf.m_pOrderHooks, nullptr) << "the hooks are the frame's only";

  // The tool's own frames: the divisions go on taking orders, and these hooks hear none of them.
  const size_t nHeard = hooks.taken.size();
  const int nTakenBefore = OrdersTakenByAllDivisions(bf);
  for (int f = 0; f < 300; ++f) battle.RunFrame();
  EXPECT_GT(OrdersTakenByAllDivisions(bf), nTakenBefore);
  EXPECT_EQ(hooks.taken.size(), nHeard);
}

TEST_F(HeadlessBattleTest, SampleBattleRunsTheSameTwice) {
  const std::string a = Run(300);
  const std::string b = Run(300);
  EXPECT_EQ(a, b);
  // The armies stand where the set-up record puts them, in the formations it names.
  EXPECT_NE(a.find("frame=0 army[0].start=4000,6500\n"), std::string::npos);
  EXPECT_NE(a.find("frame=0 army[1].formation=2\n"), std::string::npos);
  EXPECT_NE(a.find("frame=300 battle.frameCounter=300\n"), std::string::npos);
  // Eight divisions a side stand in their slots: the lord's and the riflemen's of four
  // battalions of 20 units (three riflemen for nation 1, four for nation 2), the cavalry's of 39
  // (4 x 80 + 4 x 39 and 5 x 80 + 3 x 39); the line's division 3, riflemen, 400 right of the
  // centre (army 0 faces north).
  EXPECT_NE(a.find("frame=0 battle.units=993\n"), std::string::npos);
  EXPECT_NE(a.find("frame=0 army[0].division[3].battalion[0]=id=0 type=6 pos=4400,6300 "),
            std::string::npos);
  // The armies' own AI gives the orders: army 0's front has one (which one follows the random
  // streams, which the persons' ratings tables draw from too); its lord's division, given its first
  // order where it stood, is given no attack.
  EXPECT_NE(a.find("frame=300 army[0].division[3].order="), std::string::npos);
  EXPECT_EQ(a.find("frame=300 army[0].division[3].order=-1 "), std::string::npos);
  EXPECT_NE(a.find("frame=300 army[0].division[0].order="), std::string::npos);
  EXPECT_EQ(a.find("frame=300 army[0].division[0].order=2 "), std::string::npos);
  EXPECT_NE(a.find("frame=300 army[1].active=1\n"), std::string::npos);
  EXPECT_NE(a.find("frame=300 result.army[1].liveDivisions="), std::string::npos);
}

TEST_F(HeadlessBattleTest, FourArmyBattleBuildsEveryArmyAgainstTheOtherSide) {
  battlesim::CHeadlessBattle battle;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleFourArmySetupFile, 4));
  for (int f = 1; f <= 100; ++f) battle.RunFrame();
  const std::string text = battle.GetDigest();
  // Nations 1 and 3 field three riflemen's divisions and four of cavalry, nation 2 four and
  // three, nation 4 five and two: 476 + 517 + 476 + 558 units.
  EXPECT_NE(text.find("frame=100 battle.units=2027\n"), std::string::npos);
  for (const CArmy* army : battle.m_pBattlefield->m_Armies.m_lstArmies) {
    EXPECT_EQ(army->m_listDivisions.GetCount(false, 0.0), sampledata::kSampleBattleDivisions);
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(army->GetRelation(other), other % 2 == army->m_nArmyID % 2 ? 1 : 3);
  }
}

// Two armies against two on the open field, driven by their own AI alone, fight to a result
// within 8,000 frames (the record's seed ends near frame 5,800); at the end the generals' troop
// counts lose their fallen.
TEST_F(HeadlessBattleTest, FourArmyBattleFightsToAResultAndCreditsThePersons) {
  battlesim::CHeadlessBattle battle;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleFourArmySetupFile, 4));
  int frames = 0;
  battlesim::CBattleWatch watch;
  while (!battle.IsOver() && frames < 8000) {
    battle.RunFrame();
    ++frames;
    watch.Observe(*battle.m_pBattlefield, frames, battle.IsOver());
  }
  ASSERT_TRUE(battle.IsOver()) << frames;
  EXPECT_LT(watch.GetStalledArmy(), 0) << "stalled from frame " << watch.GetStallFrom();
  const std::string outcome = battle.GetOutcome();
  EXPECT_NE(outcome.find("over=1"), std::string::npos) << outcome;
  // The winners are one whole side: two allied armies.
  EXPECT_TRUE(outcome.find("winners=0,2\n") != std::string::npos ||
              outcome.find("winners=1,3\n") != std::string::npos)
      << outcome;
  battle.FinishBattle();
  int nCredited = 0;
  for (const CArmy* army : battle.m_pBattlefield->m_Armies.m_lstArmies) {
    ASSERT_NE(battle.m_apResults[army->m_nArmyID], nullptr) << army->m_nArmyID;
    for (const CDivision* d : army->m_listDivisions.m_lstDivisions) {
      if (!d->m_pGeneral) continue;
      const int nFull = GetMaxTroopsOfUnitType(d->m_pGeneral->m_nTroopType);
      EXPECT_LE(d->m_pGeneral->m_nTroopCount, nFull) << army->m_nArmyID << "/" << d->m_nDivID;
      nCredited += d->m_pGeneral->m_nTroopCount < nFull;
    }
  }
  EXPECT_GT(nCredited, 0) << "the fallen are taken off the generals' troops";
  const std::string results = battle.GetResults();
  for (int a = 0; a < 4; ++a)
    EXPECT_NE(results.find("result.army[" + std::to_string(a) + "].record.division[1]=merit="),
              std::string::npos)
        << a;
}

// The castle battle: the castle's pieces stand on the field, army 1 holds it (side A, decision
// mode 3) and army 0 comes against it (mode 4); two runs print the same.
TEST_F(HeadlessBattleTest, CastleBattleBuildsTheCastleAndItsTwoSides) {
  std::string digests[2];
  for (std::string& text : digests) {
    battlesim::CHeadlessBattle battle;
    ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleCastleSetupFile, 2));
    int nWalls = 0, nGates = 0, nTowers = 0;
    for (const CTerrain* t : battle.m_pBattlefield->m_Terrain.m_lstObjects) {
      nWalls += (t->m_dwType & TERRAIN_WALL_WALK) ? 1 : 0;
      nGates += t->IsGate() && (t->m_dwType & TERRAIN_FLAGS) ? 1 : 0;  // the gate, in one part
      nTowers += (t->m_dwType & TERRAIN_WALL_STEP) ? 1 : 0;
    }
    EXPECT_EQ(nWalls, 4);
    EXPECT_EQ(nGates, 1);
    EXPECT_EQ(nTowers, 4);
    EXPECT_TRUE(battle.m_pBattlefield->IsCastleBattlefield());
    const CArmy* holder = battle.m_pBattlefield->m_Armies.m_lstArmies.back();
    const CArmy* comer = battle.m_pBattlefield->m_Armies.m_lstArmies.front();
    EXPECT_TRUE(holder->m_bSideA && holder->m_bIsCastleDefender);
    EXPECT_EQ(holder->m_nDecisionMode, 3);
    EXPECT_TRUE(comer->m_bSideB && comer->m_bIsCastleAttacker);
    EXPECT_EQ(comer->m_nDecisionMode, 4);
    for (int f = 1; f <= 200; ++f) {
      battle.RunFrame();
      if (f % 100 == 0) text += battle.GetDigest();
    }
  }
  EXPECT_EQ(digests[0], digests[1]);
}

// An army told to fight with half its divisions keeps its lord's division and every second of
// the others; the other army keeps all of its own.
TEST_F(HeadlessBattleTest, AHalvedArmyKeepsItsLordsDivisionAndEverySecondOther) {
  battlesim::SOptions options;
  options.strDataDir = m_dir.Path();
  options.strSetupFile = sampledata::kSampleCastleSetupFile;
  std::vector<std::vector<int>> numbers[2];
  for (int nHalved : {-1, 0}) {
    battlesim::CHeadlessBattle battle;
    options.nHalvedArmy = nHalved;
    std::string error;
    ASSERT_TRUE(battle.Load(options, &error)) << error;
    auto& row = numbers[nHalved + 1];
    for (const CArmy* a : battle.m_pBattlefield->m_Armies.m_lstArmies) {
      row.emplace_back();
      for (const CDivision* d : a->m_listDivisions.m_lstDivisions) row.back().push_back(d->m_nDivID);
    }
  }
  ASSERT_EQ(numbers[0].size(), 2u);
  ASSERT_EQ(numbers[1].size(), 2u);
  std::vector<int> kept;
  for (size_t i = 0; i < numbers[0][0].size(); ++i)
    if (i % 2 == 0) kept.push_back(numbers[0][0][i]);
  ASSERT_GE(numbers[0][0].size(), 4u);
  EXPECT_EQ(numbers[0][0].front(), 0) << "the lord's division comes first";
  EXPECT_EQ(numbers[1][0], kept);
  EXPECT_EQ(numbers[1][1], numbers[0][1]);
}

// The watchtower by the gate, inside the castle's south wall, shoots for the holders' bows and guns
// about it, but not for those out beyond the wall: the wall cuts them off from the tower, the wall
// a unit stands on does not. Without a garrison it does not shoot, though enemies and friends
// stand about it; with one, its shots are the holders' army's and fly from it.
TEST_F(HeadlessBattleTest, AWatchtowerShootsForItsGarrisonNotForTheHoldersBeyondTheWall) {
  battlesim::CHeadlessBattle battle;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleCastleSetupFile, 2));
  CBattlefield& bf = *battle.m_pBattlefield;
  CTerrain* tower = nullptr;  // the tower farthest south: the one by the gate
  for (CTerrain* t : bf.m_Terrain.m_lstObjects)
    if ((t->m_dwType & TERRAIN_TOWER) && (!tower || t->m_ptPosition.m_nY > tower->m_ptPosition.m_nY))
      tower = t;
  ASSERT_NE(tower, nullptr);
  ASSERT_EQ(tower->m_nArmyID, 1);
  std::vector<CUnit*> guns;
  CUnit* pAttacker = nullptr;
  for (CUnit* u : bf.m_Units.m_lstUnits) {
    if (u->m_nArmyID == 1 && u->m_nUnitType == 9 && guns.size() < 3) guns.push_back(u);
    if (u->m_nArmyID == 0 && !pAttacker) pAttacker = u;
  }
  ASSERT_EQ(guns.size(), 3u);
  ASSERT_NE(pAttacker, nullptr);
  const CPoint2i at = tower->m_ptPosition;
  // The holders start about the gate, within the tower's reach: every other bow and gun of theirs
  // goes to the north of the castle, so that the three guns alone decide its garrison.
  for (CUnit* u : bf.m_Units.m_lstUnits)
    if (u->m_nArmyID == 1 && u->IsRangedType() &&
        std::find(guns.begin(), guns.end(), u) == guns.end())
      u->SetPosition(at + CPoint2i(0, -1500), true);
  pAttacker->SetPosition(at + CPoint2i(0, 400), true);
  pAttacker->m_fVisibility = 1.0f;  // seen: a tower takes no target it cannot see
  pAttacker->m_dAltitude = bf.GetAltitudeAt(pAttacker->m_ptPosition, true, true, nullptr, 1);

  // Where a gun unit stands, 0x10 on the wall walk: the south wall's inner face runs 80 south of
  // the tower's centre, its outer face 160 south.
  const struct {
    const char* pszWhere;
    CPoint2i offset;
    uint32_t dwWallTop;
    bool bGarrison;
  } cases[] = {
      {"before the wall", {50, 540}, 0, false},
      {"before the wall, off to the east", {400, 560}, 0, false},
      {"on the wall walk", {0, 120}, 0x10, true},
      {"behind the tower", {0, -200}, 0, true},
      {"beside the tower", {-300, 0}, 0, true},
  };
  for (const auto& c : cases) {
    guns[0]->m_dwStateFlags = (guns[0]->m_dwStateFlags & ~0x10u) | c.dwWallTop;
    guns[0]->SetPosition(at + c.offset, true);
    EXPECT_EQ(bf.IsInTowerGarrison(*tower, *guns[0]), c.bGarrison) << c.pszWhere;
  }
  guns[0]->m_dwStateFlags &= ~0x10u;

  auto shoots = [&](CPoint2i offset) {
    for (CUnit* u : guns) u->SetPosition(at + offset, true);
    for (int f = 1; f <= 100; ++f) {
      g_nBattleFrameCounter = f;
      tower->UpdateTower();
      int nShooters = 0;
      if (const CProjectile* p = bf.LaunchTowerShots(&nShooters)) return p;
    }
    return static_cast<const CProjectile*>(nullptr);
  };
  EXPECT_EQ(shoots(CPoint2i(0, 540)), nullptr) << "the guns before the wall are no garrison";
  EXPECT_GT(tower->m_nFriendlyUnits, 0);
  EXPECT_GT(tower->m_nHostileUnits, 0);
  const CProjectile* pShot = shoots(CPoint2i(0, -200));
  ASSERT_NE(pShot, nullptr) << "no shot from the garrisoned tower";
  EXPECT_EQ(pShot->m_pOwnerObject, tower);
  EXPECT_EQ(pShot->m_pShooter, nullptr);
  EXPECT_TRUE(pShot->m_bLaunched);
}

// The castle field's tower has its row of the firing table built, but no row that no unit throws
// with: a shot farther than the table reaches finds no solution and leaves nothing in flight, for
// the units and for the tower alike, as on a field without a tower.
TEST_F(HeadlessBattleTest, OnTheCastleFieldAShotBeyondTheTableFindsNoSolution) {
  battlesim::CHeadlessBattle battle;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleCastleSetupFile, 2));
  CBattlefield& bf = *battle.m_pBattlefield;
  battle.RunFrame();  // the units take their altitudes on the ground
  bool bFirstRowUsed = false;
  CUnit* shooters[2] = {nullptr, nullptr};  // a bow and a gun
  for (CUnit* u : bf.m_Units.m_lstUnits) {
    bFirstRowUsed |= u->m_nRange == FIRING_LAUNCH_MIN;
    if (u->IsRangedType() && !shooters[u->m_nUnitType == 9]) shooters[u->m_nUnitType == 9] = u;
  }
  ASSERT_FALSE(bFirstRowUsed) << "the sample's units throw with other values";
  ASSERT_TRUE(shooters[0] && shooters[1]);
  EXPECT_TRUE(UNIT_HasFiringTableLaunchValue(TERRAIN_SHOT_LAUNCH_VALUE));
  EXPECT_FALSE(UNIT_HasFiringTableLaunchValue(FIRING_LAUNCH_MIN));
  const size_t nInFlight = bf.m_Projectiles.m_lstProjectiles.size();
  for (CUnit* u : shooters) {
    SCOPED_TRACE(u->m_nUnitType);
    const CPoint2i near = u->m_ptPosition + CPoint2i(0, 100);
    const CPoint2i far = u->m_ptPosition + CPoint2i(0, 1200);
    EXPECT_NE(u->GetFiringAngle(near, nullptr, false), FIRING_NO_SOLUTION);
    EXPECT_EQ(u->GetFiringAngle(far, nullptr, false), FIRING_NO_SOLUTION);
    EXPECT_FALSE(u->CanShootAt(far, 10000, nullptr));
    EXPECT_FALSE(u->FireProjectile(far));
  }
  EXPECT_EQ(bf.m_Projectiles.m_lstProjectiles.size(), nInFlight);
  CTerrain* tower = nullptr;
  for (CTerrain* t : bf.m_Terrain.m_lstObjects)
    if (t->m_dwType & TERRAIN_TOWER) tower = t;
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(tower->GetAimAngle(tower->m_ptPosition + CPoint2i(0, 1500), nullptr, false),
            FIRING_NO_SOLUTION);
}

// The castle's holders plant their two flags on the field's flag points when it has them; the
// attackers' flags, and the holders' on a field without them, stand at their army.
TEST_F(HeadlessBattleTest, TheHoldersFlagsStandOnTheFieldsFlagPoints) {
  const std::string field = std::string(FILE_GetTerrainFolder()) + sampledata::kCastleFieldName + ".ted";
  const CPoint2i points[2] = {CPoint2i(3700, 1500), CPoint2i(4300, 1500)};
  for (const bool bPoints : {false, true}) {
    SCOPED_TRACE(bPoints ? "flag points" : "none");
    if (bPoints) {
      CBattlefieldInfo info;
      {
        CFileStream in;
        ASSERT_TRUE(in.Open(field.c_str(), "rb") && info.Read(in));
      }
      info.m_ptMarker[0] = points[0];
      info.m_ptMarker[1] = points[1];
      CFileStream out;
      ASSERT_TRUE(out.Open(field.c_str(), "wb") && info.Write(out));
    }
    battlesim::CHeadlessBattle battle;
    ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleCastleSetupFile, 2));
    for (const CArmy* a : battle.m_pBattlefield->m_Armies.m_lstArmies)
      for (int i = 0; i < 2; ++i) {
        ASSERT_NE(a->m_apFlags[i], nullptr);
        EXPECT_EQ(a->m_apFlags[i]->m_ptPosition == points[i], bPoints && a->IsOnSecondSide())
            << "army " << a->m_nArmyID << " flag " << i;
      }
  }
}

// The armies set up, think and are ordered forward: they close on each other.
TEST_F(HeadlessBattleTest, ArmiesMarchTowardsEachOtherWithoutPassingThroughEnemies) {
  battlesim::CHeadlessBattle battle;
  battlesim::SOptions options;
  options.strDataDir = m_dir.Path();
  std::string error;
  ASSERT_TRUE(battle.Load(options, &error)) << error;
  auto meanY = [&](int nArmy) {
    int64_t sum = 0, n = 0;
    for (const CUnit* u : battle.m_pBattlefield->m_Units.m_lstUnits)
      if (u->m_nArmyID == nArmy) sum += u->m_ptPosition.m_nY, ++n;
    return n ? sum / n : 0;
  };
  const int64_t gap0 = meanY(0) - meanY(1);
  const std::string before = battle.GetDigest();
  // When each army sets off depends on the battle's draws; by frame 1000 both have marched.
  for (int f = 1; f <= 1000; ++f) battle.RunFrame();
  const int64_t gap = meanY(0) - meanY(1);
  EXPECT_GT(gap0, 4000);  // army 0 in the south, army 1 in the north
  EXPECT_LT(gap, gap0 * 2 / 3);
  EXPECT_NE(before, battle.GetDigest());
  // Each army's units are filed as that army's in the cells, so enemies block one another.
  std::vector<const CUnit*> sides[2];
  for (const CUnit* u : battle.m_pBattlefield->m_Units.m_lstUnits) {
    ASSERT_EQ(u->m_nArmyIndex, u->m_nArmyID);
    sides[u->m_nArmyID & 1].push_back(u);
  }
  int nOverlaps = 0;
  for (const CUnit* a : sides[0])
    for (const CUnit* b : sides[1])
      if (a->GetRect().Intersects(b->GetRect())) ++nOverlaps;
  EXPECT_EQ(nOverlaps, 0);
}

TEST_F(HeadlessBattleTest, MissingFilesAreReportedNotRun) {
  battlesim::CHeadlessBattle battle;
  battlesim::SOptions options;
  options.strDataDir = m_dir.Path();
  options.strSetupFile = "no such record.bsr";
  std::string error;
  EXPECT_FALSE(battle.Load(options, &error));
  EXPECT_NE(error.find("no such record.bsr"), std::string::npos);
  options.strSetupFile = battlesim::SOptions().strSetupFile;
  options.strBattlefield = "bttl_data_TerrainData_None";
  error.clear();
  battlesim::CHeadlessBattle other;
  EXPECT_FALSE(other.Load(options, &error));
  EXPECT_NE(error.find("bttl_data_TerrainData_None"), std::string::npos);
}

// A cut description once left an empty field that the battle ran on.
TEST_F(HeadlessBattleTest, CutBattlefieldIsReportedNotRun) {
  const std::string ted = "Brask/terrain/" + std::string(sampledata::kOpenFieldName) + ".ted";
  const std::string good = m_dir.ReadAll(ted);
  m_dir.WriteAll(ted, good.substr(0, good.size() / 2));
  battlesim::CHeadlessBattle battle;
  battlesim::SOptions options;
  options.strDataDir = m_dir.Path();
  std::string error;
  EXPECT_FALSE(battle.Load(options, &error));
  EXPECT_NE(error.find(sampledata::kOpenFieldName), std::string::npos) << error;
}

// Armies as far out as a set-up record may put them: the battle around them runs without a
// wrapped sum (the sanitizer build stops at one).
TEST_F(HeadlessBattleTest, ArmiesAtTheFarthestStartPositionsRun) {
  for (int sign : {1, -1}) {
    CBattleInfo info;
    sampledata::BuildSampleBattleSetup(info);
    const int far = sign * ARMY_MAX_START_COORDINATE;
    info.m_aArmyInfo[0].m_ptStartPosition = CPoint2i(far, far);
    {
      CFileStream fs;
      ASSERT_TRUE(fs.Open("far.bsr", "wb"));
      ASSERT_TRUE(info.Write(fs));
    }
    battlesim::CHeadlessBattle battle;
    LoadSampleBattle(battle, "far.bsr", 2);
    for (int f = 0; f < 100; ++f) battle.RunFrame();
    EXPECT_NE(battle.GetDigest().find("army[0].start=" + std::to_string(far) + "," +
                                      std::to_string(far) + "\n"),
              std::string::npos);
  }
}

TEST_F(HeadlessBattleTest, TheEndFillsTheResultsAndCreditsThePersonsOnce) {
  battlesim::CHeadlessBattle battle;
  battlesim::SOptions options;
  options.strDataDir = m_dir.Path();
  std::string error;
  ASSERT_TRUE(battle.Load(options, &error)) << error;
  CArmy* pArmy = battle.m_pBattlefield->m_Armies.m_lstArmies.front();
  ASSERT_NE(pArmy, nullptr);
  CDivision* pDivision = pArmy->FindDivision(1, false);
  ASSERT_NE(pDivision, nullptr);
  CPerson* pGeneral = pDivision->m_pGeneral;
  ASSERT_NE(pGeneral, nullptr);
  const int nTroops = pGeneral->m_nTroopCount;
  // Four units of the division's second battalion have fallen (its captain's unit lives).
  const CBattalion* pBattalion = pDivision->m_BattList.FindByNumber(1, false, true);
  ASSERT_NE(pBattalion, nullptr);
  int nKilled = 0;
  for (CUnit* u : pBattalion->m_UnitList.m_lstUnits)
    if (!u->m_bFirstUnit && nKilled < 4) u->m_bAlive = false, ++nKilled;
  ASSERT_EQ(nKilled, 4);

  battle.FinishBattle();
  EXPECT_EQ(pGeneral->m_nTroopCount, nTroops - 4);
  battle.FinishBattle();
  EXPECT_EQ(pGeneral->m_nTroopCount, nTroops - 4) << "the persons are credited once per battle";
  const std::string results = battle.GetResults();
  EXPECT_NE(results.find("result.army[" + std::to_string(pArmy->m_nArmyID) +
                         "].record.division[1]=merit="),
            std::string::npos);
  EXPECT_NE(results.find(" dead=4 "), std::string::npos);
}

// Two small computer armies set up close to each other on the open field fight until one side
// has nothing left: the battle ends with an outcome and its results filled.
TEST_F(HeadlessBattleTest, ComputerArmiesFightToAResult) {
  battlesim::CHeadlessBattle battle;
  battlesim::SOptions options;
  options.strDataDir = m_dir.Path();
  std::string error;
  ASSERT_TRUE(battle.Load(options, &error)) << error;
  // The lord's division alone on each side, 1200 apart in the south of the field.
  for (int a = 0; a < 2; ++a) {
    CArmyInfo& info = battle.m_Info.m_aArmyInfo[a];
    for (int s = 1; s < ARMY_GENERAL_SLOTS; ++s) info.m_nGeneralIDs[s] = -1;
  }
  battle.m_Info.m_aArmyInfo[0].m_ptStartPosition = CPoint2i(4000, 6900);
  battle.m_Info.m_aArmyInfo[1].m_ptStartPosition = CPoint2i(4000, 5700);
  ASSERT_TRUE(battle.Build(17, &error)) << error;
  int frames = 0;
  battlesim::CBattleWatch watch;
  while (!battle.IsOver() && frames < kMaxFrames) {
    battle.RunFrame();
    ++frames;
    watch.Observe(*battle.m_pBattlefield, frames, battle.IsOver());
  }
  EXPECT_TRUE(battle.IsOver()) << frames;
  EXPECT_LT(watch.GetStalledArmy(), 0) << "stalled from frame " << watch.GetStallFrom();
  const std::string outcome = battle.GetOutcome();
  EXPECT_NE(outcome.find("over=1"), std::string::npos) << outcome;
  EXPECT_EQ(outcome.find("winners=none"), std::string::npos) << outcome;
  // The loser has no division left to fight or no general left on the field.
  int nBeaten = 0;
  for (const CArmy* a : battle.m_pBattlefield->m_Armies.m_lstArmies)
    nBeaten += !a->m_bActive || a->m_bNoActiveDivisions || a->m_bDefeated;
  EXPECT_EQ(nBeaten, 1);
  battle.FinishBattle();
  for (int a = 0; a < 2; ++a) EXPECT_NE(battle.m_apResults[a], nullptr) << a;
  EXPECT_NE(battle.GetResults().find("result.army[0].record.totals="), std::string::npos);
}

}  // namespace

// The castle's holders man its posts: once they are engaged, their divisions are sent to stand
// behind the posts on the gate, the towers and the walls, and their units get there; the
// attackers go for the castle's pieces; the battle comes to an end.
TEST_F(HeadlessBattleTest, CastleHoldersManThePostsOfTheGateTowersAndWalls) {
  battlesim::CHeadlessBattle battle;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleCastleSetupFile, 2));
  // Which posts the holders take first depends on the battle's draws: in the battle of this seed
  // they are given posts of every kind within the frames below. The holders start back in the
  // castle, north of the keep, so that they come to the posts only by the orders looked for.
  battle.m_Info.m_aArmyInfo[1].m_ptStartPosition = CPoint2i(4000, 660);
  std::string error;
  ASSERT_TRUE(battle.Build(4, &error)) << error;
  CArmy* holder = battle.m_pBattlefield->m_Armies.m_lstArmies.back();
  const CArmy* comer = battle.m_pBattlefield->m_Armies.m_lstArmies.front();
  ASSERT_TRUE(holder->m_bSideA);
  // The posts come from the field's records, with the values of their rectangle records (the
  // gate, a part of both halves, is filed with them but is no post flag of its own).
  std::vector<CTerrain*> posts;
  for (CTerrain* t : battle.m_pBattlefield->m_aTerrainByKind[0].m_lstObjects)
    if ((t->m_dwType & TERRAIN_POST_FLAG) && !t->IsGate()) posts.push_back(t);
  ASSERT_EQ(posts.size(), 10u);
  CTerrain* gate = nullptr;
  for (CTerrain* t : posts) {
    EXPECT_EQ(t->m_nArmyID, holder->m_nArmyID);
    EXPECT_GE(t->m_nSiegeValueB, 1);
    if (t->m_bPost) gate = t;
  }
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->m_ptPosition, CPoint2i(4000, 2520));
  EXPECT_GT(gate->m_nSiegeValueA, 50);
  // Where the defenders of a post stand: 100 behind it, inside the castle.
  auto spot = [](const CTerrain* t) {
    CPoint2i back;
    back.SetFromPolar(t->GetOrientation(), 100, true);
    return t->m_ptPosition - back;
  };
  auto isManned = [&](const CTerrain* t) {
    for (const CUnit* u : battle.m_pBattlefield->m_Units.m_lstUnits)
      if (u->m_nArmyID == holder->m_nArmyID && u->m_bAlive &&
          GetPointDistance(u->GetPosition(false), spot(t)) < 120)
        return true;
    return false;
  };
  // The kind of piece each post stands on: the castle piece under it.
  auto pieceUnder = [&](const CTerrain* post) -> uint32_t {
    for (const CTerrain* t : battle.m_pBattlefield->m_Terrain.m_lstObjects)
      if (!(t->m_dwType & TERRAIN_FLAGS) && (t->m_dwType & (TERRAIN_CASTLE_STRUCTURES | TERRAIN_GATE)) &&
          t->GetBlockedBounds(true, 1).ContainsInclusive(post->m_ptPosition))
        return t->m_dwType & (TERRAIN_CASTLE_STRUCTURES | TERRAIN_GATE);
    return 0;
  };
  // The battle has reached the castle: the holders' executors run from their first thought.
  holder->m_bEngaged = true;
  uint32_t orderedTo = 0;
  bool bAssault = false;
  int nMostManned = 0;
  for (int f = 1; f <= 1200; ++f) {
    battle.RunFrame();
    for (const CDivision* d : holder->m_listDivisions.m_lstDivisions)
      if (d->GetOrderType() == ORDER_STAND_GROUND)
        for (const CTerrain* t : posts)
          if (d->m_Order.GetTargetPoint() == spot(t)) orderedTo |= pieceUnder(t);
    for (const CDivision* d : comer->m_listDivisions.m_lstDivisions)
      bAssault = bAssault || d->m_pSiegeTarget || d->m_pTerrainTarget;
    if (f % 50 == 0) {
      int n = 0;
      for (const CTerrain* t : posts) n += isManned(t) ? 1 : 0;
      nMostManned = std::max(nMostManned, n);
    }
  }
  // Posts on a gate, on a tower and on walls were given to divisions.
  EXPECT_TRUE(orderedTo & TERRAIN_GATE);
  EXPECT_TRUE(orderedTo & TERRAIN_WALL_STEP);
  EXPECT_TRUE(orderedTo & TERRAIN_WALL_WALK);
  // Holders come to stand behind several posts at once. (Whether the ones given the gate's post
  // get there before they are sent elsewhere depends on the battle: with the gate shut they are
  // soon sent out against the attackers.)
  EXPECT_GE(nMostManned, 3);
  EXPECT_TRUE(bAssault);
  battlesim::CBattleWatch watch;
  for (int f = 1201; f <= kMaxFrames && !battle.IsOver(); ++f) {
    battle.RunFrame();
    watch.Observe(*battle.m_pBattlefield, f, battle.IsOver());
  }
  EXPECT_TRUE(battle.IsOver());
  EXPECT_LT(watch.GetStalledArmy(), 0) << "stalled from frame " << watch.GetStallFrom();
}

// The watch of full battles: an army that takes no order and whose units stand still for the
// stall length while the battle goes on has stalled; one that moves, takes orders or cannot fight
// has not. The first melee contact ends the count of shots before it.
TEST_F(HeadlessBattleTest, TheWatchFindsAStalledArmyAndTheFirstContact) {
  battlesim::CHeadlessBattle battle;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleBattleSetupFile, 2));
  CBattlefield& field = *battle.m_pBattlefield;
  battlesim::CBattleWatch watch(50);
  // Nothing runs: no order, no step.
  for (int f = 1; f <= 50; ++f) watch.Observe(field, f, false);
  EXPECT_LT(watch.GetStalledArmy(), 0);
  EXPECT_EQ(watch.GetContactFrame(), -1);
  watch.Observe(field, 51, false);
  EXPECT_EQ(watch.GetStalledArmy(), 0);
  EXPECT_EQ(watch.GetStallFrom(), 1);
  // A battle that is over never stalls.
  battlesim::CBattleWatch over(50);
  for (int f = 1; f <= 100; ++f) over.Observe(field, f, true);
  EXPECT_LT(over.GetStalledArmy(), 0);
  // A unit that moves keeps its army from stalling; a blow is the first contact.
  battlesim::CBattleWatch moving(50);
  CUnit* u = field.m_Units.m_lstUnits.front();
  for (int f = 1; f <= 100; ++f) {
    u->m_vPosition.m_dX += 1.0;
    moving.Observe(field, f, false);
  }
  EXPECT_NE(moving.GetStalledArmy(), u->m_nArmyID);
  u->m_nMeleeContactTimer = 16;
  moving.Observe(field, 101, false);
  EXPECT_EQ(moving.GetContactFrame(), 101);
  // An army that stands and shoots is fighting: a shot every 40 frames keeps it from stalling,
  // while the other army moves; without the shots it stalls.
  CUnit* shooter = field.m_Units.m_lstUnits.back();
  ASSERT_NE(shooter->m_nArmyID, u->m_nArmyID);
  for (const bool bShoots : {true, false}) {
    battlesim::CBattleWatch shooting(50);
    for (int f = 1; f <= 120; ++f) {
      u->m_vPosition.m_dX += 1.0;
      if (bShoots && f % 40 == 0)
        (void)field.m_Projectiles.Add(std::make_unique<CProjectile>(
            1, 100.0, 100.0, 40, 45, CPoint2i(1, 0), shooter->m_ptPosition, shooter, nullptr));
      shooting.Observe(field, f, false);
    }
    EXPECT_EQ(shooting.GetStalledArmy(), bShoots ? -1 : shooter->m_nArmyID);
  }
}

// The watch counts the castle's posts that have a defender 100 behind them until the first
// contact: the ten post flags and the gate, which is filed with them. The sample castle's holders
// start at the gate and the two wall posts beside it (and their flank may reach a tower's); a
// post whose defenders fall counts no more (the gate's post and the gate itself, at one spot);
// a field without posts has none.
// An attacker standing in the gateway counts as inside an intact gate while the gate part stands
// shut; swung open or swinging, the gate blocks nothing, and the roof over the gateway never does.
TEST_F(HeadlessBattleTest, TheWatchCountsAttackersInTheShutGateOnly) {
  battlesim::CHeadlessBattle battle;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleCastleSetupFile, 2));
  CBattlefield& field = *battle.m_pBattlefield;
  CTerrain* gate = nullptr;
  bool bRoof = false;
  for (CTerrain* t : field.m_Terrain.m_lstObjects) {
    if (t->IsGate() && (t->m_dwType & TERRAIN_FLAGS)) gate = t;
    bRoof = bRoof || t->IsGateRoof();
  }
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(bRoof) << "the gateway has its roof";
  CUnit* attacker = nullptr;
  for (CUnit* u : field.m_Units.m_lstUnits)
    if (!attacker && u->m_bAlive && u->m_bOnField && u->m_pArmy && !u->m_pArmy->m_bIsCastleDefender)
      attacker = u;
  ASSERT_NE(attacker, nullptr);
  attacker->m_ptPosition = CPoint2i(3900, 2520);  // in the gateway, beside the gate's post
  battlesim::CBattleWatch watch;
  ASSERT_EQ(gate->m_nState, 0);
  watch.Observe(field, 0, false);
  EXPECT_EQ(watch.GetSiege(field).nInIntactGate, 1);
  gate->m_nState = gate->m_nDamageState = 1;  // swung open
  watch.Observe(field, 1, false);
  EXPECT_EQ(watch.GetSiege(field).nInIntactGate, 1);
  gate->m_nState = gate->m_nDamageState = 0;
  watch.Observe(field, 2, false);
  EXPECT_EQ(watch.GetSiege(field).nInIntactGate, 2);
  // Begun to swing open (its leaves not yet out of the way): the gate stops nobody any more.
  gate->m_nDamageState = 1;
  watch.Observe(field, 3, false);
  EXPECT_EQ(watch.GetSiege(field).nInIntactGate, 2);
}

TEST_F(HeadlessBattleTest, TheWatchCountsTheCastlePostsMannedBeforeContact) {
  {
    battlesim::CHeadlessBattle battle;
    ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleCastleSetupFile, 2));
    CBattlefield& field = *battle.m_pBattlefield;
    battlesim::CBattleWatch watch;
    watch.Observe(field, 0, false);
    EXPECT_EQ(watch.GetPosts(), 11);
    const int nManned = watch.GetPostsManned();
    EXPECT_GE(nManned, 4);
    // The gate post's defenders fall: the gate's post and the gate are manned no more.
    for (CUnit* u : field.m_Units.m_lstUnits)
      if (u->m_nArmyID == 1 && GetPointDistance(u->GetPosition(false), CPoint2i(4000, 2420)) < 120)
        u->m_bAlive = false;
    watch.Observe(field, 1, false);
    EXPECT_EQ(watch.GetPostsManned(), nManned - 2);
    // After the first contact the count stands, whatever happens at the posts.
    CUnit* u = field.m_Units.m_lstUnits.front();
    u->m_nMeleeContactTimer = 16;
    watch.Observe(field, 2, false);
    for (CUnit* v : field.m_Units.m_lstUnits) v->m_bAlive = v->m_nArmyID != 1;
    watch.Observe(field, 3, false);
    EXPECT_EQ(watch.GetContactFrame(), 2);
    EXPECT_EQ(watch.GetPostsManned(), nManned - 2);
  }
  battlesim::CHeadlessBattle open;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(open, sampledata::kSampleBattleSetupFile, 2));
  battlesim::CBattleWatch watch;
  watch.Observe(*open.m_pBattlefield, 0, false);
  EXPECT_EQ(watch.GetPosts(), 0);
  EXPECT_EQ(watch.GetPostsManned(), 0);
}

// The sample castle's holders keep their posts while the attackers come on: every holder division
// starts more than 2000 from the attackers' flags, the distance at which a division leaves its
// place to assault an enemy flag, so none is sent out of the gate, and the posts the holders
// start at are still manned 400 frames later (the attackers have not yet reached the wall).
TEST_F(HeadlessBattleTest, CastleHoldersKeepThePostsWhileTheAttackersComeOn) {
  battlesim::CHeadlessBattle battle;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleCastleSetupFile, 2));
  CBattlefield& field = *battle.m_pBattlefield;
  CArmy* holder = field.m_Armies.FindById(1);
  ASSERT_NE(holder, nullptr);
  for (const CDivision* d : holder->m_listDivisions.m_lstDivisions)
    EXPECT_GT(GetPointDistance(d->GetPosition(), holder->GetNearestEnemyFlagPos(d->GetPosition())),
              2000)
        << "division " << d->m_nDivID;
  battlesim::CBattleWatch watch;
  watch.Observe(field, 0, false);
  const int nMannedAtStart = watch.GetPostsManned();
  for (int f = 1; f <= 400; ++f) {
    battle.RunFrame();
    watch.Observe(field, f, battle.IsOver());
  }
  ASSERT_LT(watch.GetContactFrame(), 0);
  EXPECT_GE(watch.GetPostsManned(), 3);
  EXPECT_GE(watch.GetPostsManned(), nMannedAtStart - 1);
  for (const CDivision* d : holder->m_listDivisions.m_lstDivisions) {
    SCOPED_TRACE(d->m_nDivID);
    EXPECT_NE(d->GetOrderType(), ORDER_ATTACK);
    EXPECT_NE(d->GetOrderType(), ORDER_CHARGE);
  }
}

// In the castle battle the attackers storming the posts march on to them, far from their target
// while no enemy stands in their way, where the holders keep to their posts: no holder battalion
// is ever far from its target, and every attacker battalion that is belongs to a division
// storming a post that still stands.
TEST_F(HeadlessBattleTest, CastleAttackersStormingThePostsMarchOnWhileTheHoldersStay) {
  battlesim::CHeadlessBattle battle;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleCastleSetupFile, 2));
  CBattlefield& field = *battle.m_pBattlefield;
  int nFarAttackers = 0;
  for (int f = 1; f <= 600 && !battle.IsOver(); ++f) {
    battle.RunFrame();
    for (const CBattalion* b : field.m_Battalions.m_lstBattalions) {
      if (!b->m_bFarFromTarget || !b->m_pArmy) continue;
      SCOPED_TRACE(testing::Message() << "frame " << f << " division " << b->m_pDivision->m_nDivID
                                      << " battalion " << b->m_nBattID);
      ASSERT_FALSE(b->m_pArmy->m_bIsCastleDefender);
      const CTerrain* pPost = b->m_pDivision->m_pSiegeTarget;
      ASSERT_NE(pPost, nullptr);
      EXPECT_TRUE(pPost->IsIntact());
      ++nFarAttackers;
    }
  }
  EXPECT_GT(nFarAttackers, 0);
}

// The record the main menu hands the deployment screen for its quick battle of the number given,
// written into the folder given.
static void WriteQuickBattleRecord(const std::string& strFile, int nScenario) {
  struct QuickBattleMenu : CDDModeMenuBrask {
    QuickBattleMenu() : CDDModeMenuBrask(nullptr) {}
    ~QuickBattleMenu() override { delete m_pInterModeData; m_pInterModeData = nullptr; }
  };
  // The menu's campaign and the record log their fields; nothing of that is looked at here.
  ScopedValue<uint32_t> threshold{g_nLogThreshold, LOG_QUIET};
  QuickBattleMenu menu;
  menu.m_nScenarioNumber = nScenario;
  std::string reason;
  std::unique_ptr<CTctcInfo> pRecord(menu.BuildQuickBattle(reason));
  ASSERT_NE(pRecord, nullptr) << reason;
  std::unique_ptr<CCampaignData> pCampaign(pRecord->m_pCampaignData);
  EXPECT_EQ(pRecord->m_bCastleBattle, 1);
  CFileStream fs;
  ASSERT_TRUE(fs.Open(strFile.c_str(), "wb"));
  pRecord->Write(fs);
}

// Quick battle 12's record written into the folder, and the options that load it from there.
static battlesim::SOptions QuickCastleBattleOptions(const std::string& strDir) {
  WriteQuickBattleRecord(strDir + "/quick12.tci", 12);
  battlesim::SOptions options;
  options.strDataDir = strDir;
  options.strTctcFile = "quick12.tci";
  return options;
}

// The main menu's quick battle 12 is a castle battle on the sample castle. The deployment places
// a castle battle's holders 0.26 of the field's depth from its north edge: inside the castle's
// walls, behind its gate, while the attackers start outside them.
TEST_F(HeadlessBattleTest, TheQuickCastleBattlesHoldersStartInsideTheCastle) {
  const battlesim::SOptions options = QuickCastleBattleOptions(m_dir.Path());
  battlesim::CHeadlessBattle battle;
  std::string error;
  ASSERT_TRUE(battle.Load(options, &error)) << error;
  const int k = sampledata::kCastleNorthOfCentre;
  const CRect2i inside(2880, 2880 - k, 5120, 5120 - k);
  const CPoint2i gate(4000, 5160 - k);
  int nHolders = 0;
  for (const CArmy* army : battle.m_pBattlefield->m_Armies.m_lstArmies)
    for (const CDivision* d : army->m_listDivisions.m_lstDivisions) {
      SCOPED_TRACE(testing::Message() << "army " << army->m_nArmyID << " division " << d->m_nDivID);
      EXPECT_EQ(inside.Contains(d->GetPosition()), army->m_bIsCastleDefender);
      if (army->m_bIsCastleDefender) {
        ++nHolders;
        EXPECT_LT(d->GetPosition().m_nY, gate.m_nY);
      } else {
        EXPECT_GT(d->GetPosition().m_nY, gate.m_nY);
      }
    }
  EXPECT_GT(nHolders, 0);
  // The holders' front division stands behind the gate, near enough to man its post.
  battlesim::CBattleWatch watch;
  watch.Observe(*battle.m_pBattlefield, 0, false);
  EXPECT_GE(watch.GetPostsManned(), 1);
}

// The quick battle's player is led by his ruler, who brings the abilities a general can use in
// battle: the ability menu has entries for him. The computer's generals have none.
TEST_F(HeadlessBattleTest, TheQuickBattlesPlayerHasAGeneralWithBattleAbilities) {
  const battlesim::SOptions options = QuickCastleBattleOptions(m_dir.Path());
  battlesim::CHeadlessBattle battle;
  std::string error;
  ASSERT_TRUE(battle.Load(options, &error)) << error;
  constexpr uint32_t kBattleAbilities = 0x183ff;
  int nWithAbilities = 0;
  for (const CArmy* army : battle.m_pBattlefield->m_Armies.m_lstArmies)
    for (const CDivision* d : army->m_listDivisions.m_lstDivisions) {
      const uint32_t dw = d->m_pGeneral ? d->m_pGeneral->GetSpecialAbilityFlags() & kBattleAbilities : 0;
      if (!army->m_Player.IsHuman()) {
        EXPECT_EQ(dw, 0u) << "army " << army->m_nArmyID << " division " << d->m_nDivID;
      } else if (dw != 0) {
        ++nWithAbilities;
        EXPECT_EQ(d->m_pGeneral->m_nAbilityCooldown, 0) << "ready to use them";
      }
    }
  EXPECT_EQ(nWithAbilities, 1);
}

// With both armies on the computer's AI, quick battle 12 is fought to an end on the sample castle.
// Its gate stands shut: in this variant the attackers carry no ladders, and they come into the
// castle only through the gate once it is broken or swung open. While it stands shut nobody of
// theirs stands inside its rectangle, nor anywhere inside the walls on the ground. Breaking the
// gate takes its own time: such a battle is given twice the frames of one in the open.
TEST_F(HeadlessBattleTest, TheQuickCastleBattleEndsWithBothArmiesOnTheComputer) {
  constexpr int kMaxSiegeFrames = 2 * kMaxFrames;
  const battlesim::SOptions record = QuickCastleBattleOptions(m_dir.Path());
  const int k = sampledata::kCastleNorthOfCentre;
  const CRect2i inside(2880, 2880 - k, 5120, 5120 - k);
  for (int seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    battlesim::SOptions options = record;
    options.nSeed = seed;
    options.bAllComputer = true;
    battlesim::CHeadlessBattle battle;
    std::string error;
    ASSERT_TRUE(battle.Load(options, &error)) << error;
    for (const CArmy* army : battle.m_pBattlefield->m_Armies.m_lstArmies)
      EXPECT_FALSE(army->m_Player.IsHuman());
    const CTerrain* gate = nullptr;
    for (const CTerrain* t : battle.m_pBattlefield->m_Terrain.m_lstObjects)
      if (t->IsGate() && (t->m_dwType & TERRAIN_FLAGS)) gate = t;
    ASSERT_NE(gate, nullptr);
    CRect2iList shut;
    gate->GetBlockedRects(&shut, 0, 1);
    ASSERT_EQ(shut.m_lstRects.size(), 1u);
    const CRect2i gateway = shut.m_lstRects.front();
    bool bEverShut = true;
    int f = 0;
    while (!battle.IsOver() && f < kMaxSiegeFrames) {
      battle.RunFrame();
      ++f;
      bEverShut = bEverShut && gate->m_nState == 0;
      if (!bEverShut) continue;
      for (const CUnit* u : battle.m_pBattlefield->m_Units.m_lstUnits) {
        if (!u->m_bAlive || !u->m_bOnField || !u->m_pArmy || u->m_pArmy->m_bIsCastleDefender)
          continue;
        const CPoint2i p = u->m_ptPosition;
        ASSERT_FALSE(gateway.Contains(p)) << f << " at " << p.m_nX << "," << p.m_nY;
        ASSERT_FALSE(u->GetLayer() == 1 && inside.Contains(p))
            << f << " at " << p.m_nX << "," << p.m_nY;
      }
    }
    EXPECT_TRUE(battle.IsOver()) << "still fighting after " << f << " frames";
  }
}

// The army's queries about where its forces stand: the occupied rectangle holds every division's
// concentration, and the two front distances from the own flag differ by the front gap.
TEST_F(HeadlessBattleTest, ArmyFrontDistancesFromTheFlagAndOccupiedRect) {
  battlesim::CHeadlessBattle battle;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleBattleSetupFile, 2));
  for (int f = 1; f <= 100; ++f) battle.RunFrame();
  for (CArmy* army : battle.m_pBattlefield->m_Armies.m_lstArmies) {
    SCOPED_TRACE(army->m_nArmyID);
    const CRect2i occupied = army->GetOccupiedRect();
    bool bLeft = false, bRight = false;
    for (const CDivision* d : army->m_listDivisions.m_lstDivisions) {
      const CRect2i c = d->GetConcentrationRect();
      EXPECT_TRUE(occupied.ContainsInclusive(c.GetTopLeft()) &&
                  occupied.ContainsInclusive(c.GetBottomRight()));
      bLeft = bLeft || c.GetLeft() == occupied.GetLeft();
      bRight = bRight || c.GetRight() == occupied.GetRight();
    }
    EXPECT_TRUE(bLeft && bRight) << "no larger than the divisions need";
    const int own = army->GetOwnFrontDistanceFromFlag();
    const int enemy = army->GetEnemyFrontDistanceFromFlag();
    // Both armies face straight at each other, the flags behind their own fronts.
    EXPECT_GT(own, 0);
    EXPECT_EQ(enemy - own, army->GetFrontGap());
  }
}

// The watch names a unit that stays outside the field for more than 100 frames, from the frame it
// stepped out; a unit that leaves the field (withdrawing) or comes back in time is not named.
TEST_F(HeadlessBattleTest, TheWatchFindsAUnitStayingOutsideTheField) {
  battlesim::CHeadlessBattle battle;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleBattleSetupFile, 2));
  CBattlefield& field = *battle.m_pBattlefield;
  auto it = field.m_Units.m_lstUnits.begin();
  CUnit* out = *it++;
  CUnit* back = *it++;
  CUnit* leaving = *it;
  const CPoint2i outside(-50, field.m_nHeight / 2);
  const CPoint2i beyond(field.m_nWidth + 10, 100);
  out->m_ptPosition = outside;
  back->m_ptPosition = outside;
  leaving->m_ptPosition = beyond;
  leaving->m_Action.SetType(5);
  battlesim::CBattleWatch watch;
  for (int f = 1; f <= 101; ++f) {
    if (f == 60) back->m_ptPosition = CPoint2i(100, 100);
    if (f == 61) back->m_ptPosition = outside;
    watch.Observe(field, f, false);
  }
  EXPECT_LT(watch.GetOutsideArmy(), 0);
  watch.Observe(field, 102, false);
  EXPECT_EQ(watch.GetOutsideArmy(), out->m_nArmyID);
  EXPECT_EQ(watch.GetOutsideFrom(), 1);
}

// After sunset the headless battle sends divisions off the field as the battle mode does: the
// defenders' (army 0) drift away to their rear, the attackers' (army 1) stay; before sunset no
// division leaves.
TEST_F(HeadlessBattleTest, AtNightTheDefendersDivisionsLeaveTheField) {
  auto retreating = [](const CArmy& army) {
    int n = 0;
    for (const CDivision* d : army.m_listDivisions.m_lstDivisions)
      n += d->GetOrderType() == ORDER_RETREAT ? 1 : 0;
    return n;
  };
  for (const bool bNight : {false, true}) {
    SCOPED_TRACE(bNight ? "night" : "day");
    g_nBattleFrameCounter = 0;
    battlesim::CHeadlessBattle battle;
    ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleBattleSetupFile, 2));
    CBattlefield& field = *battle.m_pBattlefield;
    const int nSunset = field.m_DateB.GetSunsetHour();
    field.m_DateA.m_nHour = bNight ? nSunset + 1 : nSunset - 3;
    for (int f = 1; f <= 300; ++f) battle.RunFrame();
    const CArmy* a0 = field.m_Armies.FindById(0);
    const CArmy* a1 = field.m_Armies.FindById(1);
    ASSERT_TRUE(a0 && a1);
    if (bNight)
      EXPECT_GT(retreating(*a0), 0);
    else
      EXPECT_EQ(retreating(*a0), 0);
    EXPECT_EQ(retreating(*a1), 0);
  }
}

// The watch sees the attackers reach the castle: a unit of the attacking army inside the box
// around the castle's walls and gates, or on the wall-top layer anywhere; the holders inside never
// count, and an open field has no castle to reach.
TEST_F(HeadlessBattleTest, TheWatchSeesTheAttackersReachTheWalls) {
  for (const bool bWallTop : {false, true}) {
    SCOPED_TRACE(bWallTop ? "wall top" : "inside");
    battlesim::CHeadlessBattle battle;
    ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(battle, sampledata::kSampleCastleSetupFile, 2));
    CBattlefield& field = *battle.m_pBattlefield;
    CUnit* attacker = nullptr;
    CUnit* holder = nullptr;
    for (CUnit* u : field.m_Units.m_lstUnits) {
      CUnit*& slot = u->m_pArmy->m_bIsCastleDefender ? holder : attacker;
      if (!slot) slot = u;
    }
    ASSERT_TRUE(attacker && holder);
    battlesim::CBattleWatch watch;
    watch.Observe(field, 1, false);
    EXPECT_EQ(watch.GetWallsFrame(), -1);
    if (bWallTop)
      attacker->m_dwStateFlags |= 0x10;
    else
      attacker->m_ptPosition = holder->m_ptPosition;
    watch.Observe(field, 2, false);
    watch.Observe(field, 3, false);
    EXPECT_EQ(watch.GetWallsFrame(), 2);
  }
  battlesim::CHeadlessBattle open;
  ASSERT_NO_FATAL_FAILURE(LoadSampleBattle(open, sampledata::kSampleBattleSetupFile, 2));
  battlesim::CBattleWatch watch;
  open.m_pBattlefield->m_Units.m_lstUnits.front()->m_dwStateFlags |= 0x10;
  watch.Observe(*open.m_pBattlefield, 1, false);
  EXPECT_EQ(watch.GetWallsFrame(), -1);
}

// A dated battle is a campaign's battle on that day: its clock starts at the hour given (not at 1
// o'clock at night), and by day snow lowers the visibility that the missiles' hits follow, where
// the night's cap would leave every weather alike. Every army sees as far as the weather lets it.
TEST_F(HeadlessBattleTest, ADatedBattleIsFoughtByDayAndItsWeatherLowersTheVisibility) {
  auto visibility = [&](int nWeather, int nHour) {
    battlesim::CHeadlessBattle battle;
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    options.nWeather = nWeather;
    options.anDate[0] = 2006;
    options.anDate[1] = 7;
    options.anDate[2] = 8;
    options.anDate[3] = nHour;
    std::string error;
    EXPECT_TRUE(battle.Load(options, &error)) << error;
    EXPECT_NE(battle.m_Info.m_pCampaignData, nullptr);
    EXPECT_EQ(battle.m_pBattlefield->m_DateA.m_nHour, nHour);
    EXPECT_EQ(battle.m_pBattlefield->m_DateA.m_nMonth, 6);  // July: the calendar counts from 0
    battle.RunFrame();
    const int v = battle.m_pBattlefield->m_Weather.GetVisibility();
    for (const CArmy* army : battle.m_pBattlefield->m_Armies.m_lstArmies) {
      if (!army) continue;
      EXPECT_EQ(army->GetVisibility(), v / 100.0) << "army " << army->m_nArmyID;
    }
    return v;
  };
  const int nClearDay = visibility(0, 10), nSnowDay = visibility(2, 10);
  EXPECT_LT(nSnowDay, nClearDay);
  EXPECT_LT(nSnowDay, 80);
  EXPECT_GT(nClearDay, visibility(0, 1));
}
