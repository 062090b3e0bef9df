/*
 * Checks how an army places its flags, looks up its own and enemy flags and lords, decides whether
 * the flag hold condition is met, and sends units to defend a flag. Most tests build a small scene
 * on the bare field, then change flag damage, army switches or hit frames step by step, so later
 * expectations in a test depend on the earlier lines. The placement and lookup tests read returned
 * points and pointers. The defence tests instead read the log written by ProtectFlags, the number
 * of random draws and the state of the units, because that call returns nothing they use.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ArmyAIFixture.h"
#include "battlefield/BattleFrame.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

// Army 0 is the side under test and army 1 its enemy; their facings of 0 and 180 make the flag
// offsets of one the mirror image of the other.
class ArmyAIFlagsTest : public ::testing::Test {
 protected:
  // Declared before the field so that the flag word is set while the armies are built and stays
  // set until they are destroyed.
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ArmyAIField m_f{0.0f, 180.0f};
  CArmy& A() { return m_f.Army(0); }
  CArmy& E() { return m_f.Army(1); }
};

// Counts overlapping matches too, as the search resumes one character after the start of the last
// match.
int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(ArmyAIFlagsTest, FlagsStandBesideTheLordOrTheStartPoint) {
  // Facing 0: flag 0 at 112.5 degrees (157, 65) from the lord's unit, flag 1 at 247.5 degrees
  // (-157, 65); on an empty field the spot is free as it is.
  CDivision* lord = m_f.AddDivision(0, 0, {1000, 1500}, 0, 1);
  // The unit's own position is the anchor: 1000 + 157 and 1500 + 65 give (1157, 1565) for flag 0.
  lord->m_BattList.GetFirst()->m_UnitList.m_lstUnits.front()->SetPosition(CPoint2i(1000, 1500),
                                                                          false);
  A().m_nArmyID = 0;
  // The point (-1000, -1000) is the no-point marker, so the army has to choose the place itself.
  CFlag* f0 = A().CreateArmyFlag(7, 0, CPoint2i(-1000, -1000));
  CFlag* f1 = A().CreateArmyFlag(7, 1, CPoint2i(-1000, -1000));
  ASSERT_TRUE(f0 && f1);
  EXPECT_EQ(f0->m_ptPosition, CPoint2i(1157, 1565));
  EXPECT_EQ(f1->m_ptPosition, CPoint2i(843, 1565));
  EXPECT_EQ(A().m_apFlags[0], f0);
  EXPECT_EQ(A().m_apFlags[1], f1);
  EXPECT_EQ(f0->m_nTerrainTypeID, 7);
  // Ids: index + 2 x army id; a given point is used as it is.
  E().m_ptStart = CPoint2i(400, 400);
  CFlag* g1 = E().CreateArmyFlag(7, 1, CPoint2i(-1000, -1000));
  EXPECT_EQ(g1->m_nObjectID, 3);
  // Heading 180 + 247.5 wraps to 67.5 degrees, which lies east and north of the start point: x
  // grows by 157 and y shrinks by 65.
  EXPECT_EQ(g1->m_ptPosition, CPoint2i(400 + 157, 400 - 65)) << "facing 180, no lord: start point";
  CFlag* g0 = E().CreateArmyFlag(7, 0, CPoint2i(5, 6));
  EXPECT_EQ(g0->m_ptPosition, CPoint2i(5, 6));
  EXPECT_EQ(g0->m_nObjectID, 2);
  // Only two slots.
  EXPECT_EQ(E().CreateArmyFlag(7, 2, CPoint2i(5, 6)), nullptr);
  EXPECT_EQ(E().CreateArmyFlag(7, -1, CPoint2i(5, 6)), nullptr);
}

TEST_F(ArmyAIFlagsTest, OwnFlagPointsAndTheNoPointMarker) {
  A().CreateArmyFlag(0, 0, CPoint2i(2000, 2000));
  A().CreateArmyFlag(0, 1, CPoint2i(2200, 2200));
  // The no-point marker never wins: a query at the origin gets the nearer flag.
  EXPECT_EQ(A().GetNearestFlagPos(CPoint2i(0, 0), true), CPoint2i(2000, 2000));
  EXPECT_EQ(A().GetNearestFlagPos(CPoint2i(2400, 2400), true), CPoint2i(2200, 2200));
  EXPECT_EQ(A().GetNearestFlagPos(CPoint2i(-1000, -1000), true), CPoint2i(2000, 2000));
  // Damage state 3 already counts as fallen. Passing true limits the search to standing flags,
  // while false lets fallen ones compete by distance again.
  A().m_apFlags[0]->SetDamageState(3);
  EXPECT_EQ(A().GetNearestFlagPos(CPoint2i(0, 0), true), CPoint2i(2200, 2200));
  EXPECT_EQ(A().GetNearestFlagPos(CPoint2i(0, 0), false), CPoint2i(2000, 2000));
  // With no query point distance does not decide: flag 0 lies nearer to (-1000, -1000), yet the
  // standing flag 1 is returned even though fallen flags are allowed.
  EXPECT_EQ(A().GetNearestFlagPos(CPoint2i(-1000, -1000), false), CPoint2i(2200, 2200));
  EXPECT_FALSE(A().AreAllFlagsStanding());
  EXPECT_FALSE(A().AreBothFlagsLost());
  EXPECT_TRUE(A().HasStandingFlag());
  A().m_apFlags[1]->SetDamageState(4);
  EXPECT_TRUE(A().AreBothFlagsLost());
  EXPECT_FALSE(A().HasStandingFlag());
  EXPECT_TRUE(A().GetNearestFlagPos(CPoint2i(-1000, -1000), true).IsUnset());
  EXPECT_EQ(A().GetNearestFlagPos(CPoint2i(10, 10), true), CPoint2i(-1000, -1000));
  EXPECT_EQ(A().GetOwnFlagPos(CPoint2i(10, 10)), CPoint2i(-1000, -1000));
  // Without flags the own flag point is the lord's unit, else none.
  A().m_bHasFlags = false;
  // The switch alone decides this; both flag objects are still in their slots.
  EXPECT_TRUE(A().HasNoFlags());
  EXPECT_EQ(A().GetOwnFlagPos(CPoint2i(10, 10)), CPoint2i(-1000, -1000));
  CDivision* lord = m_f.AddDivision(0, 0, {600, 700}, 0, 1);
  lord->m_BattList.GetFirst()->m_UnitList.m_lstUnits.front()->SetPosition(CPoint2i(600, 700),
                                                                          false);
  EXPECT_EQ(A().GetOwnFlagPos(CPoint2i(10, 10)), CPoint2i(600, 700));
}

TEST_F(ArmyAIFlagsTest, EnemyFlagsSkipArmiesWithoutAStandingFlag) {
  // Flag 1 is the nearer one for both queries below: from (1900, 0) it is about 316 away against
  // 1628 for flag 0, and from the field's centre about 1204 against 1273.
  E().CreateArmyFlag(0, 0, CPoint2i(300, 300));
  E().CreateArmyFlag(0, 1, CPoint2i(2000, 300));
  EXPECT_FALSE(A().NoEnemyHasFlags());
  EXPECT_EQ(A().FindNearestEnemyFlag(CPoint2i(1900, 0), true), E().m_apFlags[1]);
  EXPECT_EQ(A().GetNearestEnemyFlagPos(CPoint2i(1900, 0)), CPoint2i(2000, 300));
  // The battlefield centre (1200, 1200) when no point is given.
  EXPECT_EQ(A().GetNearestEnemyFlagPos(CPoint2i(-1000, -1000)), CPoint2i(2000, 300));
  E().m_apFlags[0]->SetDamageState(3);
  E().m_apFlags[1]->SetDamageState(3);
  EXPECT_EQ(A().FindNearestEnemyFlag(CPoint2i(1900, 0), true), nullptr);
  EXPECT_EQ(A().FindNearestEnemyFlag(CPoint2i(1900, 0), false), E().m_apFlags[1]);
  // Fallen flags of an army that still counts as having flags give no point, even for a query
  // beside the origin.
  EXPECT_EQ(A().GetNearestEnemyFlagPos(CPoint2i(0, 0)), CPoint2i(-1000, -1000));
  EXPECT_FALSE(A().NoEnemyHasFlags());
  // Having flags depends on this switch and not on their damage, which is why the check above
  // still failed with both flags down.
  E().m_bHasFlags = false;
  EXPECT_TRUE(A().NoEnemyHasFlags());
  // Allies' flags are not enemy flags; the lords likewise.
  EXPECT_EQ(E().FindNearestEnemyFlag(CPoint2i(0, 0), false), nullptr);
  EXPECT_EQ(A().GetEnemyLordUnit(true), nullptr);
  CDivision* lord = m_f.AddDivision(1, 0, {1200, 300}, 0, 1);
  CUnit* u = lord->m_BattList.GetFirst()->m_UnitList.m_lstUnits.front();
  EXPECT_EQ(A().GetEnemyLordUnit(false), u);
  EXPECT_EQ(E().GetEnemyLordUnit(true), nullptr);
  u->m_nStrength = 0;  // no longer active
  // With false only an active lord is returned; with true the unit is found even at strength 0.
  EXPECT_EQ(A().GetEnemyLordUnit(false), nullptr);
  EXPECT_EQ(A().GetEnemyLordUnit(true), u);
}

TEST_F(ArmyAIFlagsTest, FlagHoldCondition) {
  CArmy& a = A();
  a.CreateArmyFlag(0, 0, CPoint2i(300, 300));
  a.CreateArmyFlag(0, 1, CPoint2i(600, 300));
  a.m_nLiveDivisionCount = 1;
  // The limits in the table are chosen around this tick count: 0 and 5 are reached, 6 is not, and
  // -1 does not satisfy the 0x2 condition. Bit 0x40 asks for the objective instead, and without
  // either bit a reached objective counts for nothing.
  a.m_nAITickCount = 5;
  struct {
    uint32_t flags;
    int limit;
    bool forced, objective, bothLost;
    int live;
    bool expected;
  } cases[] = {
      {0x2, -1, false, false, false, 1, false}, {0x2, 0, false, false, false, 1, true},
      {0x2, 5, false, false, false, 1, true},   {0x2, 6, false, false, false, 1, false},
      {0x2, 0, false, false, false, 0, false},  {0x2, 0, false, false, true, 1, false},
      {0x2, 0, true, false, false, 1, false},   {0x42, 0, false, false, true, 1, false},
      {0x40, -1, false, true, false, 1, true},  {0x40, -1, false, false, false, 1, false},
      {0x0, 0, false, true, false, 1, false},
  };
  // Each row sets every input it varies, so no row depends on the one before.
  for (const auto& c : cases) {
    a.m_BattleEndConditions.m_dwFlags = c.flags;
    a.m_BattleEndConditions.m_nFrameLimit = c.limit;
    a.m_bEnemyForcedToRetreat = c.forced;
    a.m_bObjectiveReached = c.objective;
    a.m_nLiveDivisionCount = c.live;
    // Both slots must be filled, as they are used without a null check; state 0 puts the flags
    // back up after a row that felled them.
    for (CTerrain* f : a.m_apFlags) f->SetDamageState(c.bothLost ? 3 : 0);
    EXPECT_EQ(a.IsFlagHoldConditionMet(), c.expected)
        << std::hex << c.flags << std::dec << " limit " << c.limit << " live " << c.live;
  }
}

// The members are declared below the constructor but are initialised before its body runs, so the
// armies exist when the flags are created. The field comes last and is therefore destroyed first,
// while the scoped settings still hold.
class ArmyAIFlagsProtectTest : public LogFileTest {
 protected:
  // The flags stand about 1414 apart, so units placed close to flag 0 are well outside the 500
  // range of flag 1.
  ArmyAIFlagsProtectTest() {
    A().CreateArmyFlag(0, 0, CPoint2i(1000, 1000));
    A().CreateArmyFlag(0, 1, CPoint2i(2000, 2000));
  }
  // The slots are typed as CTerrain; the cast holds because CreateArmyFlag filled them with CFlag
  // objects, and the hit frames need that type.
  CFlag* Flag(int i) { return static_cast<CFlag*>(A().m_apFlags[i]); }
  CArmy& A() { return m_f.Army(0); }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  // The tests count log lines, so the threshold has to let the messages of ProtectFlags through.
  ScopedLogThreshold m_threshold{LOG_WARNING};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 1000};
  ArmyAIField m_f{0.0f, 180.0f};
};

TEST_F(ArmyAIFlagsProtectTest, AFreshAttackSendsUpToTenFreeUnitsOnceTheHitsFollowClosely) {
  // Twelve units within 500 of flag 0, one of them busy.
  CDivision* d = m_f.AddDivision(0, 1, {1100, 1000});
  CBattalion* b = m_f.AddBattalion(d, 0, 12, {1100, 1000});
  b->m_UnitList.m_lstUnits.back()->m_nBusyTimer = 5;
  // At frame 1000 the last hit is 10 frames old, and the one before came 290 frames earlier, too
  // far apart to count as a lasting attack.
  Flag(0)->m_nLastHitFrame = 990;
  Flag(0)->m_nPrevHitFrame = 700;
  ASSERT_TRUE(Flag(0)->WasHitRecently());
  // Draws are compared as a difference, since the counter need not start at zero.
  int draws = GetRandomDrawCount();
  A().ProtectFlags();
  std::string log = NewLog();
  EXPECT_EQ(CountOf(log, "ProtectFlags(): sending 10 units to protect flag\n"), 1);
  // The summary line ends in the same words as the ten unit lines, hence 11.
  EXPECT_EQ(CountOf(log, "to protect flag\n"), 11);
  EXPECT_EQ(CountOf(log, "ProtectFlags(): sending unit ["), 10);
  EXPECT_EQ(GetRandomDrawCount() - draws, 20) << "dy and dx per defender";
  int sent = 0;
  // A cleared m_bInPlace shows that a unit received the order.
  for (const CUnit* u : b->m_UnitList.m_lstUnits) sent += u->m_bInPlace ? 0 : 1;
  EXPECT_EQ(sent, 10) << "the battalion gave them the order";
  EXPECT_TRUE(b->m_UnitList.m_lstUnits.back()->m_bInPlace) << "the busy unit";
  EXPECT_EQ(CountOf(log, "ProtectFlags(): flag 1 is not under attack\n"), 1);
  EXPECT_EQ(CountOf(log, "ProtectFlags(): no enemy units nearby.\n"), 1);
  // The next frame sends again, the units still free (the one left of the eleven); a second hit
  // within 100 frames stops the sending.
  A().ProtectFlags();
  EXPECT_EQ(CountOf(NewLog(), "ProtectFlags(): sending unit ["), 1);
  // The gap between the hits is now 990 - 900 = 90 frames, under the limit of 100.
  Flag(0)->m_nPrevHitFrame = 900;
  draws = GetRandomDrawCount();
  A().ProtectFlags();
  log = NewLog();
  EXPECT_EQ(CountOf(log, "ProtectFlags(): flag 0 has been under attack for a while\n"), 1);
  EXPECT_EQ(CountOf(log, "sending"), 0);
  EXPECT_EQ(GetRandomDrawCount(), draws);
  // No division within 500: nobody is sent.
  Flag(0)->m_nPrevHitFrame = 700;
  d->m_ptPosition = CPoint2i(1500, 1000);
  A().ProtectFlags();
  EXPECT_EQ(CountOf(NewLog(), "ProtectFlags(): sending unit ["), 0);
}

TEST_F(ArmyAIFlagsProtectTest, EachIntruderDrawsOneDefender) {
  CDivision* d = m_f.AddDivision(0, 1, {1000, 1100});
  CBattalion* b = m_f.AddBattalion(d, 0, 10, {1000, 1100});
  // Each intruder stands 40 from flag 0. Neither flag has been hit here, so the response can only
  // come from units near it.
  CUnit* intruders[3] = {m_f.AddLooseUnit(1, {1000, 1040}), m_f.AddLooseUnit(1, {1040, 1000}),
                         m_f.AddLooseUnit(1, {960, 1000})};
  // Just as close as the intruders but given no target, so it must not be checked or intercepted.
  CUnit* passer = m_f.AddLooseUnit(1, {1000, 960});
  (void)passer;
  A().ProtectFlags();
  EXPECT_EQ(CountOf(NewLog(), "ProtectFlags(): no enemy units are heading for flag 0\n"), 1);
  // Being near is not enough: a unit counts as heading for the flag once the flag is its target
  // object.
  for (CUnit* u : intruders) u->m_pTargetObject = Flag(0);
  A().ProtectFlags();
  const std::string log = NewLog();
  EXPECT_EQ(CountOf(log, "getting list of 10 friendly units to intercept enemy at flag 0\n"), 1);
  EXPECT_EQ(CountOf(log, "ProtectFlags(): found 10 friendly units\n"), 1);
  EXPECT_EQ(CountOf(log, "ProtectFlags(): checking ["), 3);
  EXPECT_EQ(CountOf(log, "ProtectFlags(): dispatching unit ["), 3);
  std::set<std::string> targets;
  // AddLooseUnit numbers the intruders 1 to 3, so the texts run from [1:-1:-1:1] to [3:-1:-1:1].
  // Finding each exactly once shows that no two defenders were given the same intruder.
  for (CUnit* u : intruders)
    targets.insert("intercept enemy unit [" + std::to_string(u->m_nUnitNum) + ":-1:-1:1]");
  for (const std::string& t : targets) EXPECT_EQ(CountOf(log, t), 1) << t;
  EXPECT_EQ(CountOf(log, "ProtectFlags(): continuing...\n"), 1);
  int sent = 0;
  for (const CUnit* u : b->m_UnitList.m_lstUnits) sent += u->m_bInPlace ? 0 : 1;
  // The other seven of the ten listed units keep their place.
  EXPECT_EQ(sent, 3);
}

}  // namespace
