/*
 * Checks a single CArmyFormation: where its twelve slots lie and face once the army turns, whether
 * they fit a rectangle, what Assign copies, and which ids count as reserved. The slot maths takes
 * the stored offset or heading, the army's facing and the base direction in m_nParam3, so the
 * tests set these before they ask. Results can also depend on the global game flags, so each test
 * sets them first, either for its whole run or row by row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "command/ArmyFormation.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "support/ScopedGlobals.h"

namespace {

// Slot offsets turn with the army facing relative to the formation's base direction.
TEST(ArmyFormationTest, SlotPositionsTurnWithEveryFacing) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  CArmyFormation f(7);
  EXPECT_STREQ(f.GetName(), "Formation 7");
  EXPECT_EQ(f.m_aptSlotPos[3], CPoint2i(-200, 0));
  EXPECT_EQ(f.m_aptSlotPos[11], CPoint2i(-600, 0));
  f.SetSlotPosition(0, CPoint2i(100, 0));
  f.SetSlotPosition(1, CPoint2i(0, 100));
  f.SetSlotPosition(2, CPoint2i(30, -40));
  struct {
    float facing;
    int baseDirection;
    CPoint2i slot0, slot1, slot2;
  } cases[] = {
      {0.0f, 0, {100, 0}, {0, 100}, {30, -40}},    {90.0f, 0, {0, 100}, {-100, 0}, {40, 30}},
      {180.0f, 0, {-100, 0}, {0, -100}, {-30, 40}}, {270.0f, 0, {0, -100}, {100, 0}, {-40, -30}},
      {180.0f, 2, {100, 0}, {0, 100}, {30, -40}},  {0.0f, 1, {0, -100}, {100, 0}, {-40, -30}},
      {45.0f, 0, {71, 71}, {-71, 71}, {49, -7}},
  };
  for (const auto& c : cases) {
    // The base direction counts quarter turns and is taken off the facing: 180 with base 2 turns
    // nothing, 0 with base 1 turns by -90 and brings (100, 0) to (0, -100).
    f.m_nParam3 = c.baseDirection;
    COrientation facing;
    facing.SetHeading(c.facing);
    EXPECT_EQ(f.GetSlotPosition(0, facing, 1.0f), c.slot0) << c.facing << " " << c.baseDirection;
    EXPECT_EQ(f.GetSlotPosition(1, facing, 1.0f), c.slot1) << c.facing << " " << c.baseDirection;
    // Turned offsets are rounded, not cut off: at 45 degrees 70.7 becomes 71, and (30, -40) goes
    // to about (49.497, -7.071) and so to (49, -7).
    EXPECT_EQ(f.GetSlotPosition(2, facing, 1.0f), c.slot2) << c.facing << " " << c.baseDirection;
  }
  f.m_nParam3 = 0;
  COrientation north;
  EXPECT_EQ(f.GetSlotPosition(2, north, 0.5f), CPoint2i(15, -20));
  // A slot outside the formation has no place and no facing of its own.
  EXPECT_EQ(f.GetSlotPosition(12, north, 1.0f), CPoint2i(0, 0));
  EXPECT_EQ(f.GetSlotPosition(-1, north, 1.0f), CPoint2i(0, 0));
}

TEST(ArmyFormationTest, IrdaWidensOnlyOrdinaryFormations) {
  struct {
    uint32_t flags;
    int id;
    CPoint2i expected;
  } cases[] = {
      {0, 5, {160, 50}},  {0, 43, {100, 50}}, {0, 40, {100, 50}},
      {GAMEFLAG_BRASK, 5, {100, 50}}, {GAMEFLAG_ULVO, 5, {100, 50}},
  };
  for (const auto& c : cases) {
    ScopedGameFlags flags(c.flags);
    CArmyFormation f(c.id);
    f.SetSlotPosition(4, CPoint2i(100, 50));
    // Without variant flags x grows from 100 to 160 and y stays 50; 40 and 43 keep their offset
    // even there.
    EXPECT_EQ(f.GetSlotPosition(4, COrientation(), 1.0f), c.expected) << c.flags << " " << c.id;
  }
}

TEST(ArmyFormationTest, SlotOrientationAddsTheArmyFacingLessTheBase) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  CArmyFormation f(1);
  COrientation slot;
  slot.SetHeading(30.0f);
  f.SetSlotOrientation(5, slot);
  f.m_nParam3 = 1;
  COrientation army;
  army.SetHeading(45.0f);
  // 30 + 45 - 90 for base direction 1 is -15, which comes back as 345.
  EXPECT_FLOAT_EQ(f.GetSlotOrientation(5, army).GetHeading(), 345.0f);
  army.SetHeading(300.0f);
  EXPECT_FLOAT_EQ(f.GetSlotOrientation(5, army).GetHeading(), 240.0f);
}

TEST(ArmyFormationTest, FitsInsideTheRectangleGrownBy3000) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  CArmyFormation f(1);
  // With the other slots on the centre, well inside the rectangle, only slot 11 decides the
  // answer.
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i) f.SetSlotPosition(i, CPoint2i(0, 0));
  // Grown by 3000 the rectangle runs from 7000 to 23000 both ways; 7000 still counts as inside and
  // 23000 does not.
  const CRect2i rc(10000, 10000, 20000, 20000);
  const CPoint2i centre(15000, 15000);
  struct {
    CPoint2i offset;
    bool fits;
  } cases[] = {
      {{-8000, 0}, true},   // exactly 3000 left of the left edge
      {{-8001, 0}, false},  // 3001 left of it
      {{7999, 0}, true},    // 2999 beyond the right edge
      {{8000, 0}, false},   // 3000 beyond it: the right side lies outside
      {{0, -8000}, true},
      {{0, 8000}, false},
  };
  for (const auto& c : cases) {
    f.SetSlotPosition(11, c.offset);
    EXPECT_EQ(f.FitsInsideRect(COrientation(), 1.0f, centre, rc), c.fits) << c.offset.m_nX;
  }
}

TEST(ArmyFormationTest, FindSlotByCodeAndAssign) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  CArmyFormation a(3);
  // Ranks 20 to 31 leave 9 to slots 4 and 8 alone, so the search shows that the lowest slot wins.
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i) a.m_aSlotRank[i] = static_cast<uint8_t>(i + 20);
  a.m_aSlotRank[4] = 9;
  a.m_aSlotRank[8] = 9;
  EXPECT_EQ(a.FindSlotByCode(9), 4);
  EXPECT_EQ(a.FindSlotByCode(100), -1);

  a.SetName("Source");
  a.m_dwOrderTypes = 0x1000;
  a.m_nLinkedFromID = 12;
  a.m_nParam3 = 2;
  a.m_aSlotOrderCode[2] = 5;
  a.m_aSlotOrderValue[2] = 400;
  a.m_lstLinkedIDs.AddTail(44);
  a.m_nSourceFormationID = 77;
  a.m_nRecordedBattlefield = 16;
  CArmyFormation slots(9);
  // With true the slot data and linked ids come over, while the id and the name stay its own.
  slots.Assign(a, true);
  EXPECT_EQ(slots.m_nFormationID, 9);
  EXPECT_STREQ(slots.GetName(), "Formation 9");
  EXPECT_EQ(slots.m_aSlotOrderValue[2], 400);
  EXPECT_EQ(slots.m_aSlotRank[8], 9);
  EXPECT_EQ(slots.m_lstLinkedIDs.GetFirst(), 44);
  CArmyFormation all(9);
  all.Assign(a, false);
  EXPECT_EQ(all.m_nFormationID, 3);
  EXPECT_STREQ(all.GetName(), "Source");
  EXPECT_EQ(all.GetBaseLink(), 12);
  EXPECT_EQ(all.GetBaseDirection(), 2);
  EXPECT_EQ(all.GetKindBits(), 0x1000u);
  // Never copied: the recorded facing and battlefield and the source id.
  EXPECT_EQ(all.m_nSourceFormationID, -1);
  EXPECT_EQ(all.m_nRecordedBattlefield, -1);
}

TEST(ArmyFormationTest, ReservedIdsByVariant) {
  struct {
    uint32_t flags;
    int id;
    bool battleType;
    bool special;
  } cases[] = {
      {GAMEFLAG_BRASK, 24, true, false},  {GAMEFLAG_BRASK, 93, true, false},
      {GAMEFLAG_BRASK, 41, false, true},  {GAMEFLAG_BRASK, 23, false, false},
      {GAMEFLAG_PEMRA, 57, true, false},  {GAMEFLAG_PEMRA, 16, false, true},
      {GAMEFLAG_OZUL, 40, false, false},  {GAMEFLAG_ULVO, 35, false, false},
      {GAMEFLAG_ULVO, 31, true, false},   {0, 43, false, true},
      {0, 44, true, false},               {0, 134, false, true},
  };
  for (const auto& c : cases) {
    ScopedGameFlags flags(c.flags);
    CArmyFormation f(c.id);
    // Ids are reserved per variant. 40 is not reserved in Ozul, although the list test expects it
    // there as the fixed formation of type 10 for army 0.
    EXPECT_EQ(f.IsBattleTypeFormation(), c.battleType) << c.flags << " " << c.id;
    EXPECT_EQ(f.IsSpecialFormation(), c.special) << c.flags << " " << c.id;
    // Given an id, the call judges that id and not the formation's own 1.
    EXPECT_EQ(CArmyFormation(1).IsBattleTypeFormation(c.id), c.battleType);
  }
}

}  // namespace
