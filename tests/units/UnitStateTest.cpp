/*
 * Checks the CUnit queries that other code relies on to judge a unit: rank, fitness to act,
 * whether it is busy, pushable or engaged, and how it lies to others by heading and distance. Most
 * tests write the unit's public fields directly, ask the query and compare the answer with a table
 * row, so no behaviour has to run first. Queries about neighbours or position use units that the
 * fixture places on its battlefield grid. The fixture's one army object carries the relations and
 * other army values, and some tests change it before asking.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "command/CommandTypes.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"
#include "units/Unit.h"

namespace {
// Units on an empty 8000 x 8000 grid (80-wide cells), of army 0 (allied with army 1, at war
// with armies 2 and 3).
class UnitStateTest : public ::testing::Test {
 protected:
  // The grid must exist before Put places a unit on it. The relation values are indexed by army
  // number: 1 for army 0 itself and for its ally, 3 for the two at war with it.
  void SetUp() override {
    m_bf.InitCellGrid(8000, 8000, 80);
    const int relations[4] = {1, 1, 3, 3};
    for (int i = 0; i < 4; ++i) m_army.m_Player.m_nRelations[i] = relations[i];
  }
  // Runs while the units are still alive, since the members are destroyed only after TearDown. The
  // rectangle at -1000 lies outside the field, which starts at 0.
  void TearDown() override {
    for (auto& u : m_units) m_bf.UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u.get());
  }
  // The returned pointer stays valid when m_units grows, because the vector moves only the owning
  // pointers and not the units. Each unit points to the same m_army whatever its army index, so a
  // unit of army 2 is told apart by its index alone. Battlefield, index and army are set before
  // SetPosition, so the unit is complete when it is placed.
  CUnit* Put(int nArmyIndex, CPoint2i pos) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_pBattlefield = &m_bf;
    u->m_nArmyIndex = nArmyIndex;
    u->m_pArmy = &m_army;
    u->SetPosition(CVector2d(pos), true, true);
    return u;
  }

  // Declared first, so the game flags are set before the battlefield, army and units are built and
  // are restored only after those are gone.
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  CBattlefield m_bf;
  CArmy m_army;
  std::vector<std::unique_ptr<CUnit>> m_units;
};
}  // namespace

// Unit number 0 makes a command unit, and the other two numbers pick the rank. A battalion number
// other than 0 gives a battalion leader whatever the division, as 0/2/0 and 0/2/3 show. With
// battalion 0, division 0 gives the army commander and division 3 a general. A unit number above 0
// holds no rank.
TEST_F(UnitStateTest, RanksFollowUnitBattalionAndDivisionNumbers) {
  struct Case {
    int nUnit, nBatt, nDiv;
    bool bCommand, bCommander, bGeneral, bLeader;
  } cases[] = {{0, 0, 0, true, true, false, false},
               {0, 0, 3, true, false, true, false},
               {0, 2, 0, true, false, false, true},
               {0, 2, 3, true, false, false, true},
               {1, 0, 0, false, false, false, false},
               {4, 2, 3, false, false, false, false}};
  for (const Case& c : cases) {
    CUnit u;
    u.m_nUnitNum = c.nUnit;
    u.m_nBattID = c.nBatt;
    u.m_nDivID = c.nDiv;
    EXPECT_EQ(u.IsCommandUnit(), c.bCommand) << c.nUnit << "/" << c.nBatt << "/" << c.nDiv;
    EXPECT_EQ(u.IsArmyCommander(), c.bCommander) << c.nUnit << "/" << c.nBatt << "/" << c.nDiv;
    EXPECT_EQ(u.IsDivisionGeneral(), c.bGeneral) << c.nUnit << "/" << c.nBatt << "/" << c.nDiv;
    EXPECT_EQ(u.IsBattalionLeader(), c.bLeader) << c.nUnit << "/" << c.nBatt << "/" << c.nDiv;
  }
  // Following a guide's path is for the men, not for command units.
  CUnit man;
  man.m_nUnitNum = 3;
  man.m_dwStateFlags = 0x2000;
  EXPECT_TRUE(man.FollowsGuidePath());
  // The state bit stays set from above, so the unit number alone turns the answer.
  man.m_nUnitNum = 0;
  EXPECT_FALSE(man.FollowsGuidePath());
}

// Active and out are not opposites: a lost unit with strength 100 is neither. Being active takes
// strength, no loss and clear low state bits. Being out takes strength of 0 or less, except for a
// unit that is both lost and off the field.
TEST_F(UnitStateTest, ActiveAndOutByStrengthLossAndStateBits) {
  struct Case {
    int nStrength;
    bool bLost, bOnField;
    uint32_t dwState;
    bool bActive, bOut;
  } cases[] = {
      {100, false, true, 0, true, false},
      {100, false, true, 0x2000, true, false},  // outside the low six bits
      {100, false, true, 0x20, false, false},
      {100, false, true, 0x1, false, false},
      {100, true, true, 0, false, false},
      {0, false, true, 0, false, true},
      {-5, true, true, 0, false, true},   // still on the field
      {0, true, false, 0, false, false},  // left the field and counted as lost
      {0, false, false, 0, false, true},
  };
  for (const Case& c : cases) {
    CUnit u;
    u.m_nStrength = c.nStrength;
    u.m_bLost = c.bLost;
    u.m_bOnField = c.bOnField;
    u.m_dwStateFlags = c.dwState;
    EXPECT_EQ(u.IsActive(), c.bActive) << c.nStrength << " " << c.bLost << " " << c.dwState;
    EXPECT_EQ(u.IsOut(), c.bOut) << c.nStrength << " " << c.bLost << " " << c.bOnField;
  }
}

// Every row starts from a fresh unit, and the idle row shows that such a unit is not busy, so the
// fields a row sets are what make it busy. Behaviour 1 and order 1 count only while the unit is
// not in place; the row for behaviour 1 in place relies on a new unit starting in place.
TEST_F(UnitStateTest, BusyByTimersBehaviourOrderAndState) {
  struct Case {
    const char* pszName;
    void (*setup)(CUnit&);
    bool bBusy;
  } cases[] = {
      {"idle", [](CUnit&) {}, false},
      {"busy timer", [](CUnit& u) { u.m_nBusyTimer = 1; }, true},
      {"off the field", [](CUnit& u) { u.m_bOnField = false; }, true},
      {"dead", [](CUnit& u) { u.m_bAlive = false; }, true},
      {"no hit points", [](CUnit& u) { u.m_nStrength = 0; }, true},
      {"move behaviour", [](CUnit& u) { u.m_bMoveBehaviour = true; }, true},
      {"lost", [](CUnit& u) { u.m_bLost = true; }, true},
      {"recall cooldown", [](CUnit& u) { u.m_nRecallCooldown = -1; }, true},
      {"behaviour 12", [](CUnit& u) { u.m_Action.SetType(12); }, true},
      {"behaviour 1 in place", [](CUnit& u) { u.m_Action.SetType(1); }, false},
      {"behaviour 1 not in place",
       [](CUnit& u) {
         u.m_Action.SetType(1);
         u.m_bInPlace = false;
       },
       true},
      {"behaviour 20", [](CUnit& u) { u.m_Action.SetType(20); }, true},
      {"behaviour 3", [](CUnit& u) { u.m_Action.SetType(3); }, false},
      {"order 19", [](CUnit& u) { u.m_Order.m_nType = 19; }, true},
      {"order 7", [](CUnit& u) { u.m_Order.m_nType = 7; }, false},
      {"order 1 not in place",
       [](CUnit& u) {
         // The behaviour is left untouched here, so the order alone is enough to make the unit
         // busy.
         u.m_Order.m_nType = 1;
         u.m_bInPlace = false;
       },
       true},
      {"on a ladder", [](CUnit& u) { u.m_dwStateFlags = 0x2; }, true},
      {"falling", [](CUnit& u) { u.m_dwStateFlags = 0x8; }, true},
      {"on a wall top", [](CUnit& u) { u.m_dwStateFlags = 0x10; }, false},
  };
  for (const Case& c : cases) {
    CUnit u;
    c.setup(u);
    EXPECT_EQ(u.IsBusy(), c.bBusy) << c.pszName;
  }
}

// Type 4 can be pushed by either form of the question, type 0 only when any type is allowed. Being
// on a ladder, falling or behaviour 14 rules a push out even then. A lost unit is not pushed
// either, unless it is charging slowly, which is behaviour 2.
TEST_F(UnitStateTest, PushingDependsOnStateTypeBehaviourAndSpeed) {
  struct Case {
    const char* pszName;
    int nType, nBehaviour;
    bool bLost;
    int nStrength;
    uint32_t dwState;
    double dStep;
    bool bAnyType, bPushed;
  } cases[] = {
      {"standing horseman", 4, 0, false, 100, 0, 0, false, true},
      {"foot soldier, own type only", 0, 0, false, 100, 0, 0, false, false},
      {"foot soldier, any type", 0, 0, false, 100, 0, 0, true, true},
      {"on a ladder", 4, 0, false, 100, 0x2, 0, true, false},
      {"falling", 4, 0, false, 100, 0x8, 0, true, false},
      {"lost", 4, 0, true, 100, 0, 0, true, false},
      {"charging slowly, even when lost", 4, 2, true, 100, 0, 1.0, true, true},
      {"charging fast", 4, 2, false, 100, 0, 3.0, true, false},
      {"behaviour 14", 4, 14, false, 100, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    CUnit u;
    u.m_nUnitType = c.nType;
    u.m_Action.SetType(c.nBehaviour);
    u.m_bLost = c.bLost;
    u.m_nStrength = c.nStrength;
    u.m_dwStateFlags = c.dwState;
    // A step of 1.0 gives a speed of 200, at which a charging unit can still be pushed; a step of
    // 3.0 gives 600, at which it cannot. The limit lies somewhere between the two.
    u.m_vVelocity = CVector2d(0.0, c.dStep);
    u.m_dSpeedScale = 200.0;  // measured speed = step length x 200
    EXPECT_EQ(u.CanBePushed(c.bAnyType), c.bPushed) << c.pszName;
  }
  // The velocity (3, 4) has length 5, and the scale of 2 makes the measured speed 10. Asked with
  // false, GetSpeed returns the stored momentum of 17 and ignores the velocity.
  CUnit u;
  u.m_vVelocity = CVector2d(3.0, 4.0);
  u.m_dSpeedScale = 2.0;
  u.m_nMomentum = 17;
  EXPECT_DOUBLE_EQ(u.GetStepLength(), 5.0);
  EXPECT_DOUBLE_EQ(u.GetSpeed(true), 10.0);
  EXPECT_DOUBLE_EQ(u.GetSpeed(false), 17.0);
}

// The groups do not cover every type: type 3 is neither melee, ranged nor resistant. Type 9 is
// ranged and also has a query of its own. For type 5, resistance depends on the army:
// civilizations 1 and 2 have it, 3 does not.
TEST_F(UnitStateTest, TypeGroupsAndChargeResistanceByCivilization) {
  struct Case {
    int nType, nCivilization;
    bool bMelee, bRanged, bResistant;
  } cases[] = {{0, 1, true, false, false}, {7, 1, true, false, false}, {3, 1, false, false, false},
               {4, 3, false, false, true}, {5, 1, false, false, true}, {5, 2, false, false, true},
               {5, 3, false, false, false}, {6, 1, false, true, false}, {9, 1, false, true, false}};
  for (const Case& c : cases) {
    CUnit u;
    u.m_nUnitType = c.nType;
    m_army.m_eCivilization = c.nCivilization;
    u.m_pArmy = &m_army;
    EXPECT_EQ(u.IsMeleeType(), c.bMelee) << c.nType;
    EXPECT_EQ(u.IsRangedType(), c.bRanged) << c.nType;
    EXPECT_EQ(u.IsUnitType9(), c.nType == 9) << c.nType;
    EXPECT_EQ(u.IsChargeResistant(), c.bResistant) << c.nType << " civ " << c.nCivilization;
  }
  // Without an army there is no civilization to look up, so even type 5 is not resistant, and the
  // null pointer must be tolerated.
  CUnit orphan;
  orphan.m_nUnitType = 5;
  EXPECT_FALSE(orphan.IsChargeResistant());
}

TEST_F(UnitStateTest, EngagementDivisionMovementAndArmyValues) {
  CBattalionInfo info;
  info.m_nUnitCount = 0;
  CBattalion batt(1, nullptr, nullptr, info);
  CUnit u;
  EXPECT_FALSE(u.IsEngaged());
  u.m_dwCellFlags = 0x2;  // a friend alongside is no fight
  EXPECT_FALSE(u.IsEngaged());
  for (uint32_t bit : {0x4u, 0x8u, 0x10u, 0x20u, 0x80u, 0x100u, 0x200u, 0x400u}) {
    u.m_dwCellFlags = bit;
    EXPECT_TRUE(u.IsEngaged()) << bit;
  }
  // This is the bit left out of the list above: like 0x2, it does not count as a fight.
  u.m_dwCellFlags = 0x40;
  EXPECT_FALSE(u.IsEngaged());
  u.m_dwCellFlags = 0;
  u.m_bCloseToEnemies = true;
  EXPECT_TRUE(u.IsEngaged());
  u.m_bCloseToEnemies = false;
  u.m_pBattalion = &batt;
  // Read as a signed byte, 200 would become 200 - 256 = -56 and fail a test for more than zero.
  batt.m_nFrontEnemyCount = 200;  // a full front sector counts as enemies, not as negative
  EXPECT_TRUE(u.IsEngaged());
  u.m_pBattalion = nullptr;

  CDivision div(1, nullptr, nullptr, CDivInfo(), nullptr);
  u.m_pDivision = &div;
  for (int nType : {ORDER_MOVE, ORDER_REGROUP, ORDER_CHARGE, ORDER_STAND_GROUND}) {
    div.m_Order.m_nType = nType;
    EXPECT_EQ(u.IsDivisionMoving(), nType == ORDER_MOVE || nType == ORDER_REGROUP) << nType;
  }
  // The division is declared after the unit and so is destroyed first; clearing the pointer keeps
  // the unit from outliving what it points to.
  u.m_pDivision = nullptr;

  // With no army set, the getters fall back to full visibility and nation -1.
  EXPECT_DOUBLE_EQ(u.GetArmyVisibility(), 1.0);
  EXPECT_EQ(u.GetNationID(), -1);
  m_army.m_dVisibility = 0.4;
  m_army.m_nNationID = 12;
  // The bonus is added before the fraction is dropped: 100.5 + 10.9 = 111.4 gives 111, while
  // cutting each part first would give 110.
  m_army.m_dMoraleBonus = 10.9;
  u.m_pArmy = &m_army;
  u.m_dMorale = 100.5;
  EXPECT_DOUBLE_EQ(u.GetArmyVisibility(), 0.4);
  EXPECT_EQ(u.GetNationID(), 12);
  EXPECT_EQ(u.GetEffectiveMorale(), 111);
  EXPECT_EQ(u.GetMoraleReference(), 6000);
}

// Differences wrap at 360, so 350 and 5 are only 15 apart and count as the same facing. A
// difference of 22.5 either way still matches, 45 does not. For the opposite facing, other minus
// own counts: 45 - 270 wraps to 135, which passes like 180, whereas 225 does not.
TEST_F(UnitStateTest, HeadingQueries) {
  struct Case {
    float fOwn, fOther;
    bool bFacing, bOpposite;
  } cases[] = {{0, 0, true, false},      {0, 22.5f, true, false},  {0, 45, false, false},
               {0, 337.5f, true, false}, {0, 135, false, true},    {0, 180, false, true},
               {0, 225, false, false},   {0, 90, false, false},    {270, 90, false, true},
               {270, 45, false, true},   {350, 5, true, false}};
  for (const Case& c : cases) {
    CUnit a, b;
    COrientation own;
    own.SetHeading(c.fOwn);
    EXPECT_TRUE(a.SetHeading(own));
    b.m_hHeading.SetHeading(c.fOther);
    EXPECT_EQ(a.IsFacing(b.m_hHeading), c.bFacing) << c.fOwn << " " << c.fOther;
    EXPECT_EQ(a.IsFacingOpposite(&b), c.bOpposite) << c.fOwn << " " << c.fOther;
  }

  CDivision div(1, nullptr, nullptr, CDivInfo(), nullptr);
  div.m_Orientation.SetHeading(90.0f);
  // The limit is the same on both sides of the division's 90 degrees: 157 and 23 are 67 away and
  // pass, 158 and 22 are 68 away and fail.
  struct DivCase {
    float fOwn;
    bool bLike;
  } divCases[] = {{90, true}, {130, true}, {50, true}, {157, true}, {158, false}, {180, false},
                  {270, false}, {23, true}, {22, false}};
  for (const DivCase& c : divCases) {
    CUnit u;
    u.m_pDivision = &div;
    u.m_hHeading.SetHeading(c.fOwn);
    EXPECT_EQ(u.IsFacingLikeDivision(), c.bLike) << c.fOwn;
  }
}

TEST_F(UnitStateTest, BehindNearAndActionTargetQueries) {
  CUnit* u = Put(0, CPoint2i(4000, 4000));
  u->m_hHeading.SetHeading(0.0f);  // facing up (-y)
  struct Case {
    CPoint2i offset;
    bool bBehind;
  } cases[] = {{{0, -30}, false}, {{30, -30}, false}, {{30, 0}, false}, {{30, 30}, true},
               {{0, 30}, true},   {{-30, 30}, true},  {{-30, 0}, false}, {{-30, -30}, false}};
  // The other unit is never placed on the grid; its position field is all the query needs. Only
  // the three rear directions count as behind, and a unit level with this one does not.
  for (const Case& c : cases) {
    CUnit other;
    other.m_ptPosition = CPoint2i(4000 + c.offset.m_nX, 4000 + c.offset.m_nY);
    EXPECT_EQ(u->IsUnitBehind(&other), c.bBehind) << c.offset.m_nX << "," << c.offset.m_nY;
  }

  // The distance must be strictly less than the limit: 29 passes for 30, and 30 fails. With the
  // last argument true the tolerance of 5 widens the limit to 35, so 34 passes and 35 fails.
  u->m_nArrivalTolerance = 5;
  EXPECT_TRUE(u->IsNear(CPoint2i(4029, 4000), 30, false));
  EXPECT_FALSE(u->IsNear(CPoint2i(4030, 4000), 30, false));
  EXPECT_TRUE(u->IsNear(CPoint2i(4034, 4000), 30, true));
  EXPECT_FALSE(u->IsNear(CPoint2i(4035, 4000), 30, true));

  // Both distances are measured to the order's target. The unit is 100 away from it and the
  // action's target only 50, so the action's target is nearer.
  u->m_Order.m_ptTarget = CPoint2i(4100, 4000);
  u->m_Action.m_ptTarget = CPoint2i(4050, 4000);
  EXPECT_TRUE(u->IsActionTargetNearerThanSelf());
  u->m_Action.m_ptTarget = CPoint2i(4100, 4100);  // exactly as far: not nearer
  EXPECT_FALSE(u->IsActionTargetNearerThanSelf());
  EXPECT_FALSE(u->IsNearOrderTarget());
  u->m_Order.m_ptTarget = CPoint2i(4049, 4000);
  EXPECT_TRUE(u->IsNearOrderTarget());

  // The field's offset is added only on request: 4000 - 100 = 3900 and 4000 + 250 = 4250.
  m_bf.m_ptOffset = CPoint2i(-100, 250);
  EXPECT_EQ(u->GetPosition(true), CPoint2i(3900, 4250));
  EXPECT_EQ(u->GetPosition(false), CPoint2i(4000, 4000));
}

// The diagonal allies are about 28 away, well within 50, so direction and not distance decides
// those rows. The wide search adds the neighbouring sector on one side only. An ally exactly 50
// away is already too far.
TEST_F(UnitStateTest, AllyAheadSearchesAlliesInTheFrontSector) {
  CUnit* u = Put(0, CPoint2i(4000, 4000));
  u->m_hHeading.SetHeading(0.0f);
  EXPECT_FALSE(u->HasAllyAhead(50, true));  // never itself

  struct Case {
    const char* pszName;
    int nArmyIndex;
    CPoint2i offset;
    bool bNarrow, bWide;
  } cases[] = {
      {"ally straight ahead", 1, {0, -30}, true, true},
      {"own army ahead", 0, {0, -30}, true, true},
      {"ally ahead to the left (difference 1)", 1, {-20, -20}, false, true},
      {"ally ahead to the right (difference 7)", 1, {20, -20}, false, false},
      {"ally beside", 1, {-30, 0}, false, false},
      {"ally behind", 1, {0, 30}, false, false},
      {"enemy straight ahead", 2, {0, -30}, false, false},
      {"ally ahead at the distance", 1, {0, -50}, false, false},
  };
  for (const Case& c : cases) {
    CUnit* other = Put(c.nArmyIndex, CPoint2i(4000 + c.offset.m_nX, 4000 + c.offset.m_nY));
    EXPECT_EQ(u->HasAllyAhead(50, false), c.bNarrow) << c.pszName;
    EXPECT_EQ(u->HasAllyAhead(50, true), c.bWide) << c.pszName;
    // Takes the unit out before the next row; otherwise an ally from an earlier row could still
    // answer for it. The object itself stays owned by m_units.
    m_bf.UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), other);
    other->m_bPresent = false;
  }
}

// Seeding stream 0 alike before each loop replays the same numbers, so equal lists show that the
// unit draws from that stream, one number per call. The two loops pass different line numbers,
// which must not affect the values. Both bounds, 3 and 9, are allowed results.
TEST_F(UnitStateTest, RandomDrawsFromTheSimulationStream) {
  CUnit u;
  SeedRandomStream(0, 4242);
  std::vector<int> fromUnit;
  for (int i = 0; i < 6; ++i) fromUnit.push_back(u.Random(3, 9, __LINE__));
  SeedRandomStream(0, 4242);
  std::vector<int> fromStream;
  for (int i = 0; i < 6; ++i) fromStream.push_back(RandomInt(3, 9, 0, __FILE__, __LINE__));
  EXPECT_EQ(fromUnit, fromStream);
  for (int v : fromUnit) {
    EXPECT_GE(v, 3);
    EXPECT_LE(v, 9);
  }
}
