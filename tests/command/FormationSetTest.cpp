/*
 * Checks that a CFormationSet survives being written and read, through a file and through a memory
 * buffer, and that bad input is refused. FillSet() builds a set with formations in all four lists;
 * the tests turn it into bytes, read those into another set and compare the bytes again. Reading
 * clears the target before anything else, so a refused read leaves an empty set rather than the
 * old contents. The damage tests cut, overwrite or lengthen the bytes of a good set, and one test
 * covers the defaults of the set-up records.
 */
#include <gtest/gtest.h>

#include <vector>

#include "command/ArmyFormation.h"
#include "command/BattFormation.h"
#include "command/BattalionInfo.h"
#include "command/CommandTestSupport.h"
#include "command/DivFormation.h"
#include "command/DivInfo.h"
#include "command/FormationSet.h"
#include "foundation/math/RandStream.h"
#include "support/ByteBuilder.h"

namespace {
// A small set with every kind of formation and one condition record.
void FillSet(CFormationSet& set) {
  for (int id : {1, 2}) set.m_BattFormations.m_lstFormations.push_back(new CBattFormation(id));
  auto* d = new CDivFormation(8);
  d->m_anBattFormationIDs[1] = 2;
  set.m_DivFormations.m_lstFormations.push_back(d);
  // Formation 9 names 8 as its origin, but 8 is not told of 9. Writing the set has to fill in that
  // back link.
  auto* linked = new CDivFormation(9);
  linked->m_nLinkedFromID = 8;
  set.m_DivFormations.m_lstFormations.push_back(linked);
  auto* a = new CArmyFormation(102);
  // Single entries inside the slot arrays are set, so a reader that shifts or drops an element
  // gives different bytes.
  a->m_aptSlotPos[11] = CPoint2i(-650, 120);
  a->m_aSlotOrderCode[3] = 4;
  a->m_aSlotOrderValue[3] = 300;
  a->AddCondition(new CBattleConditionFormation());
  set.m_ArmyFormations.m_lstFormations.push_back(a);
  set.m_ExtraArmyFormations.m_lstFormations.push_back(new CArmyFormation(-801));
}
}  // namespace

class FormationSetTest : public CommandTest {};

TEST_F(FormationSetTest, WholeSetRoundTrip) {
  CFormationSet set;
  FillSet(set);
  // The twelve bytes are the set's version, the battalion list's version and its count; the count
  // is 2 for formations 1 and 2.
  const std::string bytes = BytesOf(set);
  // Version 2, then the battalion, division, army and second army lists.
  EXPECT_EQ(bytes.substr(0, 12), ByteBuilder().I32(2).I32(2).I32(2).Str());
  EXPECT_EQ(set.m_DivFormations.FindByID(8)->m_lstLinkedIDs.GetFirst(), 9)
      << "links rebuilt on write";

  CFormationSet back;
  back.m_BattFormations.m_lstFormations.push_back(new CBattFormation(77));
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  // Writing the copy again compares every stored field at once; the checks after it name a few
  // values to make a failure easier to place.
  EXPECT_EQ(BytesOf(back), bytes);
  EXPECT_EQ(back.m_BattFormations.FindByID(77), nullptr) << "reading clears the set first";
  EXPECT_EQ(back.m_ArmyFormations.FindArmyFormation(102)->m_aptSlotPos[11], CPoint2i(-650, 120));
  EXPECT_EQ(back.m_ArmyFormations.FindArmyFormation(102)->m_aSlotOrderValue[3], 300);
  EXPECT_EQ(back.m_ExtraArmyFormations.GetFirst()->m_nFormationID, -801);

  // Through a memory buffer, as the multiplayer set-up exchange carries it.
  const int size = set.GetSerializedSize();
  ASSERT_EQ(size, static_cast<int>(bytes.size()));
  std::vector<char> buffer(static_cast<size_t>(size));
  set.SaveToBuffer(buffer.data(), size);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), bytes);
  CFormationSet fromPeer;
  EXPECT_TRUE(fromPeer.LoadFromBuffer(buffer.data(), size));
  EXPECT_EQ(BytesOf(fromPeer), bytes);
  EXPECT_TRUE(m_dir.List().size() <= 2) << "temporary files are deleted";
}

TEST_F(FormationSetTest, Version1HasNoSecondArmyListAndOtherVersionsAreRefused) {
  CFormationSet set;
  FillSet(set);
  // An empty list still writes a version and a count, 8 bytes. Cutting those off the end and
  // replacing the leading version gives a version 1 record.
  set.m_ExtraArmyFormations.Clear(true);
  std::string bytes = BytesOf(set);
  bytes = ByteBuilder().I32(1).Bytes(bytes.substr(4, bytes.size() - 4 - 8)).Str();
  CFormationSet back;
  // Starts at 1 so that the 0 expected below must come from the read itself.
  uint32_t remaining = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }, &remaining));
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(back.m_ExtraArmyFormations.GetCount(), 0);
  EXPECT_EQ(back.m_ArmyFormations.GetCount(), 1);

  LogAll();
  // The integer is stored low byte first, so changing byte 0 turns version 1 into 3.
  bytes[0] = 3;
  EXPECT_FALSE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(back.m_ArmyFormations.GetCount(), 0) << "cleared also when the version is refused";
  EXPECT_NE(Log().find("CFormationSet::Read() - invalid version 3"), std::string::npos);
}

TEST_F(FormationSetTest, DamagedCopiesAreRefusedWithoutACrash) {
  // One formation of each kind keeps the sweep over every cut short.
  CFormationSet set;
  set.m_BattFormations.m_lstFormations.push_back(new CBattFormation(1));
  set.m_DivFormations.m_lstFormations.push_back(new CDivFormation(8));
  auto* a = new CArmyFormation(102);
  a->AddCondition(new CBattleConditionFormation());
  set.m_ArmyFormations.m_lstFormations.push_back(a);
  const std::string bytes = BytesOf(set);
  // Each cut copy is read into a fresh set, so formations left by one attempt cannot hide in the
  // next.
  ExpectEveryTruncationRefused(m_dir, bytes, [](CFileStream& fs) {
    CFormationSet s;
    const bool ok = s.Read(fs);
    EXPECT_EQ(s.m_BattFormations.GetCount() + s.m_DivFormations.GetCount() +
                  s.m_ArmyFormations.GetCount() + s.m_ExtraArmyFormations.GetCount(),
              0)
        << "a refused set is left empty";
    return ok;
  });
  // Bytes overwritten with large values anywhere must never make a reader leave the file or
  // allocate beyond it; the result may be a refusal or another set.
  SeedRandomStream(2, 4242);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = bytes;
    // The position is at most size - 4, so the four bytes written below stay inside the string.
    // The stream is seeded, so a failing round can be repeated.
    const int at = RandomInt(0, static_cast<int>(bytes.size()) - 4, 2, __FILE__, __LINE__);
    // The rounds take turns with the largest positive value, -1 and 65536, which is what a count
    // or length field then holds when it is hit.
    const int32_t value = round % 3 == 0 ? 0x7fffffff : (round % 3 == 1 ? -1 : 0x10000);
    std::memcpy(&damaged[static_cast<size_t>(at)], &value, 4);
    CFormationSet s;
    ReadFromBytes(m_dir, damaged, [&](CFileStream& fs) { return s.Read(fs); });
  }
}

TEST(SetupRecordTest, NewBattalionAndDivisionInfo) {
  CBattalionInfo b;
  EXPECT_EQ(b.m_nFormationID, -1);
  EXPECT_EQ(b.m_nUnitCount, -1);
  EXPECT_EQ(b.m_nBattType, 0);
  EXPECT_EQ(b.m_pDivision, nullptr);
  EXPECT_EQ(b.m_pCommander, nullptr);
  EXPECT_TRUE(b.m_ptPosition.IsUnset());
  EXPECT_EQ(b.m_Orientation.GetHeading(), 0.0f);
  b.m_nFormationID = 3;
  b.m_nUnitCount = 12;
  b.m_ptPosition = CPoint2i(5, 5);
  // Reset puts the formation id and unit count back to -1, but a caller that reuses the record
  // must set the position itself.
  b.Reset();
  EXPECT_EQ(b.m_nFormationID, -1);
  EXPECT_EQ(b.m_nUnitCount, -1);
  EXPECT_EQ(b.m_ptPosition, CPoint2i(5, 5)) << "Reset leaves the position alone";

  CDivInfo d;
  EXPECT_EQ(d.m_ptPosition, CPoint2i(-1000, -1000));
  EXPECT_EQ(d.m_pFormation, nullptr);
  EXPECT_EQ(d.m_pGeneral, nullptr);
  EXPECT_EQ(d.m_pArmy, nullptr);
  EXPECT_EQ(d.m_Orientation.GetHeading(), 0.0f);
}

TEST_F(FormationSetTest, APeersSetWithAnOverlongNameIsRefused) {
  CFormationSet set;
  set.m_DivFormations.m_lstFormations.push_back(new CDivFormation(8));
  std::string bytes = BytesOf(set);
  // The division formation's name starts after the set's version, the empty battalion list, the
  // division list's version and count, the formation's version and id.
  const size_t nameAt = 4 + 8 + 8 + 8;
  // Pins the computed offset of 28 before the bytes are changed. The explicit length 12 includes
  // the closing zero, which a plain literal would lose.
  ASSERT_EQ(bytes.substr(nameAt, 12), std::string("Formation 8\0", 12));
  // Only the 11 letters are replaced; the closing zero and everything after it stay intact, so the
  // length of the name is the only reason to refuse.
  bytes.replace(nameAt, 11, std::string(200, 'P'));
  CFormationSet fromPeer;
  EXPECT_FALSE(fromPeer.LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size())));
  EXPECT_EQ(fromPeer.m_DivFormations.GetCount(), 0);
}
