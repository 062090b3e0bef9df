/*
 * Checks the battalion and division slot formations from a single slot's offset and heading up to
 * whole lists written to bytes and read back. The expected offsets come from local tables turned
 * by exact integer rotation, so they do not depend on the trigonometry under test. The list tests
 * then cover refused versions, rebuilt links and selection by kind. Formations are created with
 * new and handed to a list as raw pointers, so a test ends by calling Clear(true) on the list that
 * owns them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "command/BattFormation.h"
#include "command/BattFormationList.h"
#include "command/CommandTestSupport.h"
#include "command/DivFormation.h"
#include "command/DivFormationList.h"
#include "shell/GameFlags.h"
#include "support/ByteBuilder.h"

namespace {

// A slot offset turned by a quarter heading: the exact integer rotation x' = x cos a - y sin a,
// y' = x sin a + y cos a.
CPoint2i Quarter(CPoint2i p, int quarter) {
  // Forward is negative y, so a facing of 90 takes the leader's (0, -30) to (30, 0). Quarter 0
  // falls to the default and leaves the point as it is.
  switch (quarter) {
    case 1:
      return {-p.m_nY, p.m_nX};
    case 2:
      return {-p.m_nX, -p.m_nY};
    case 3:
      return {p.m_nY, -p.m_nX};
    default:
      return p;
  }
}

// The default battalion layout of the rules: the leader 30 ahead of the line, the others in one
// line 30 behind, alternating right and left in steps of 30.
const CPoint2i kBattSlots[BATT_FORMATION_SLOTS] = {
    {0, -30},  {0, 30},    {30, 30},   {-30, 30},  {60, 30},   {-60, 30}, {90, 30},
    {-90, 30}, {120, 30},  {-120, 30}, {150, 30},  {-150, 30}, {180, 30}, {-180, 30},
    {210, 30}, {-210, 30}, {240, 30},  {-240, 30}, {270, 30},  {-270, 30}};
// The line is lopsided, reaching 200 to the left but only 100 to the right, so a result with the
// wrong sign cannot match by symmetry.
const CPoint2i kDivSlots[DIV_FORMATION_SLOTS] = {{0, 0}, {-100, 0}, {100, 0}, {-200, 0}};
}  // namespace

class SlotFormationTest : public CommandTest {};

TEST_F(SlotFormationTest, NewBattalionFormation) {
  CBattFormation f(4);
  EXPECT_STREQ(f.GetName(), "Formation 4");
  EXPECT_EQ(f.m_nFormationID, 4);
  // The default slots span 540 across (-270 to 270) and 60 deep (-30 to 30); both expected extents
  // are 10 more than that span.
  EXPECT_EQ(f.m_nWidth, 550);
  EXPECT_EQ(f.m_nDepth, 70);
  EXPECT_EQ(f.m_aSlotOffsets[7], CPoint2i(-90, 30));
  EXPECT_FLOAT_EQ(f.m_fThresholdRatio, 0.9f);
  EXPECT_EQ(f.m_nLinkedFromID, -1);
}

TEST_F(SlotFormationTest, BattalionSlotsForEveryQuarterFacing) {
  CBattFormation f(1);
  for (int quarter = 0; quarter < 4; ++quarter) {
    for (int slot = 0; slot < BATT_FORMATION_SLOTS; ++slot) {
      const CPoint2i expected = Quarter(kBattSlots[slot], quarter);
      EXPECT_EQ(f.GetSlotOffset(slot, Heading(90.0f * quarter), 1.0f), expected)
          << "slot " << slot << " facing " << 90 * quarter;
      // A new formation's slots add no turn of their own, so the slot heading equals the facing.
      // Multiples of 90 are exact in a float, which allows EXPECT_EQ here.
      EXPECT_EQ(f.GetSlotHeading(slot, Heading(90.0f * quarter)).GetHeading(), 90.0f * quarter);
    }
  }
}

TEST_F(SlotFormationTest, BattalionSlotsScaledAndAtOddHeadings) {
  CBattFormation f(1);
  const struct {
    int slot;
    float heading, scale;
    CPoint2i expected;
  } cases[] = {
      {2, 0.0f, 1.0f, {30, 30}},      {2, 0.0f, 0.5f, {15, 15}},    {3, 0.0f, 0.5f, {-15, 15}},
      {2, 45.0f, 1.0f, {0, 42}},      {0, 45.0f, 1.0f, {21, -21}},  {18, 45.0f, 1.0f, {170, 212}},
      {19, 22.5f, 1.0f, {-261, -76}}, {5, 90.0f, 0.33f, {-9, -19}}, {1, 180.0f, 2.0f, {0, -60}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(f.GetSlotOffset(c.slot, Heading(c.heading), c.scale), c.expected)
        << "slot " << c.slot << " heading " << c.heading << " scale " << c.scale;
  // Valid slots run from 0 to 19; an index just outside either end yields a zero offset.
  EXPECT_EQ(f.GetSlotOffset(20, Heading(0), 1.0f), CPoint2i(0, 0));
  EXPECT_EQ(f.GetSlotOffset(-1, Heading(0), 1.0f), CPoint2i(0, 0));
  f.m_aSlotHeadings[3].SetHeading(300.0f);
  // The slot's own heading is added to the facing and wrapped at 360: 300 + 90 = 390 becomes 30.
  EXPECT_EQ(f.GetSlotHeading(3, Heading(90.0f)).GetHeading(), 30.0f);
}

TEST_F(SlotFormationTest, NewDivisionFormation) {
  CDivFormation f(2);
  EXPECT_STREQ(f.GetName(), "Formation 2");
  EXPECT_EQ(f.m_aSlotOffsets[3], CPoint2i(-200, 0));
  for (int k = 0; k < DIV_FORMATION_SLOTS; ++k) EXPECT_EQ(f.m_anBattFormationIDs[k], 1);
}

TEST_F(SlotFormationTest, DivisionSlotsForEveryQuarterFacingAndScaleOnlyForFormation5) {
  for (int id : {1, 5}) {
    CDivFormation f(id);
    for (int quarter = 0; quarter < 4; ++quarter) {
      for (int slot = 0; slot < DIV_FORMATION_SLOTS; ++slot) {
        const CPoint2i turned = Quarter(kDivSlots[slot], quarter);
        // The scale of 2 passed below doubles the offsets of formation 5 alone; formation 1
        // ignores it.
        const CPoint2i expected = id == 5 ? CPoint2i(turned.m_nX * 2, turned.m_nY * 2) : turned;
        EXPECT_EQ(f.GetSlotOffset(slot, Heading(90.0f * quarter), 2.0f), expected)
            << "formation " << id << " slot " << slot << " facing " << 90 * quarter;
      }
    }
  }
  CDivFormation f(1);
  EXPECT_EQ(f.GetSlotOffset(3, Heading(45.0f), 1.0f), CPoint2i(-141, -141));
  EXPECT_EQ(f.GetSlotOffset(4, Heading(0.0f), 1.0f), CPoint2i(0, 0));
  f.m_aSlotHeadings[1].SetHeading(180.0f);
  EXPECT_EQ(f.GetSlotHeading(1, Heading(270.0f)).GetHeading(), 90.0f);
}

TEST_F(SlotFormationTest, RecordsRoundTripAndRefuseOtherVersions) {
  CBattFormationList batt;
  auto* b = new CBattFormation(6);
  // The changed values differ from the defaults, so the read-back shows they were stored and not
  // just rebuilt by the constructor. Slot 19 is the last one, which also covers the end of the
  // array.
  b->m_aSlotOffsets[19] = CPoint2i(-5, 77);
  b->m_aSlotHeadings[4].SetHeading(45.0f);
  b->m_nWidth = 123;
  batt.m_lstFormations.push_back(b);
  batt.m_lstFormations.push_back(new CBattFormation(7));
  const std::string battBytes = BytesOf(batt);
  // Version, count, then per formation its formation part, version 5, 20 slots, width, depth.
  EXPECT_EQ(battBytes.substr(0, 8), ByteBuilder().I32(2).I32(2).Str());
  EXPECT_EQ(battBytes.size(), 8 + 2 * (BytesOf(*b).size()));
  CBattFormationList battBack;
  ASSERT_TRUE(ReadFromBytes(m_dir, battBytes, [&](CFileStream& fs) { return battBack.Read(fs); }));
  EXPECT_EQ(BytesOf(battBack), battBytes);
  EXPECT_EQ(battBack.FindBattFormation(6)->m_aSlotOffsets[19], CPoint2i(-5, 77));
  batt.Clear(true);
  battBack.Clear(true);

  uint32_t remaining = 0;
  std::string v1 = battBytes;
  // The version is stored low byte first, so changing the first byte turns version 2 into 1.
  v1[0] = 1;
  EXPECT_FALSE(ReadFromBytes(
      m_dir, v1, [&](CFileStream& fs) { return battBack.Read(fs); }, &remaining));
  EXPECT_EQ(remaining, v1.size() - 4) << "refused before the count";

  CDivFormationList div;
  auto* d = new CDivFormation(3);
  d->m_anBattFormationIDs[2] = 17;
  d->m_aSlotOffsets[1] = CPoint2i(-300, 40);
  div.m_lstFormations.push_back(d);
  const std::string divBytes = BytesOf(div);
  CDivFormationList divBack;
  ASSERT_TRUE(ReadFromBytes(m_dir, divBytes, [&](CFileStream& fs) { return divBack.Read(fs); }));
  EXPECT_EQ(BytesOf(divBack), divBytes);
  EXPECT_EQ(divBack.FindDivFormation(3)->m_anBattFormationIDs[2], 17);
  div.Clear(true);
  divBack.Clear(true);

  // Called ahead of the refused reads because their error texts are looked up in the log further
  // down.
  LogAll();
  std::string divV1 = divBytes;
  divV1[0] = 1;
  EXPECT_FALSE(ReadFromBytes(m_dir, divV1, [&](CFileStream& fs) { return divBack.Read(fs); }));
  // The division formation's own version follows its formation part.
  std::string slotV2 = divBytes;
  // Counted from the end: four slots of 20 bytes each, then the 4 bytes of the version before
  // them. This holds only while the list contains a single formation, whose record closes the
  // data.
  const size_t slotVersionAt = divBytes.size() - 4 * 20 - 4;
  slotV2[slotVersionAt] = 2;
  EXPECT_FALSE(ReadFromBytes(m_dir, slotV2, [&](CFileStream& fs) { return divBack.Read(fs); }));
  // A formation refused halfway through its record must not stay in the list.
  EXPECT_EQ(divBack.GetCount(), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("Error in CDivFormationlist::Read - unknown version (1)\n"),
            std::string::npos);
  EXPECT_NE(log.find("Unknown div formation format used\n"), std::string::npos);
}

TEST_F(SlotFormationTest, DivisionLinksAndKinds) {
  CDivFormationList list;
  for (int id : {1, 2, 3}) list.m_lstFormations.push_back(new CDivFormation(id));
  auto it = list.m_lstFormations.begin();
  CFormation* f1 = *it++;
  CFormation* f2 = *it++;
  CFormation* f3 = *it;
  f2->m_nLinkedFromID = 1;
  f3->m_nLinkedFromID = 1;
  // A stale link that no formation backs up; RebuildLinks has to remove it.
  f2->m_lstLinkedIDs.AddTail(42);
  // The second pass shows that rebuilding starts from empty lists; if it only appended, formation
  // 1 would end up with 2, 3, 2, 3.
  for (int pass = 0; pass < 2; ++pass) {
    list.RebuildLinks();
    EXPECT_EQ(f1->m_lstLinkedIDs.m_lstValues, (std::list<int32_t>{2, 3})) << pass;
    EXPECT_TRUE(f2->m_lstLinkedIDs.IsEmpty());
    EXPECT_TRUE(f3->m_lstLinkedIDs.IsEmpty());
  }

  // A formation qualifies only if it has every requested bit. For 0x3, masks 0x3 and 0x7 pass
  // while 0x1 lacks a bit. Passing true as the last argument also leaves out f3, whose m_bCustom
  // is set.
  f1->m_dwKindMask = 0x3;
  f2->m_dwKindMask = 0x1;
  f3->m_dwKindMask = 0x7;
  f3->m_bCustom = 1;
  CDivFormationList out;
  list.CopyAvailableTo(0x3, out, false);
  EXPECT_EQ(out.m_lstFormations, (std::list<CFormation*>{f1, f3}));
  // The copied list shares its formations with the source list, so it is emptied without deleting
  // them; only the final Clear(true) on the source frees them.
  out.Clear(false);
  list.CopyAvailableTo(0x3, out, true);
  EXPECT_EQ(out.m_lstFormations, (std::list<CFormation*>{f1}));
  out.Clear(false);
  list.Clear(true);
}
