/*
 * Checks the base CFormation record and the battalion formation list. FillFormation() gives a
 * formation recognizable values, and the tests compare its bytes with a layout written out by
 * hand, read shortened records of older versions, and copy it to another formation. Names are
 * tested for length and for percent signs, since they also arrive from files and peers. The list
 * tests cover neighbours, defaults and random choice, including the number of random draws used.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "command/BattFormation.h"
#include "command/BattFormationList.h"
#include "command/CommandTestSupport.h"
#include "command/CommandTypes.h"
#include "command/DivFormation.h"
#include "command/Formation.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "support/ByteBuilder.h"

namespace {
// The formation part written by a formation of id 3 named "Wedge" with every field set.
void FillFormation(CFormation& f) {
  // The values differ from the defaults and mostly from each other, so two swapped fields or a
  // skipped one change the bytes.
  f.m_nFormationID = 3;
  f.SetName("Wedge");
  f.m_bCustom = 1;
  f.m_fThresholdRatio = 0.75f;
  f.m_dwOrderTypes = ORDER_CHARGE | ORDER_ATTACK;
  f.m_nParam1 = 11;
  f.m_nParam2 = 12;
  f.m_nLinkedFromID = 2;
  f.m_lstLinkedIDs.AddTail(5);
  f.m_dwKindMask = 0x1000;
  f.m_aTuningA.afValues[1] = 1.5f;
  f.m_aTuningA.anValues[3] = 9;
  f.m_aTuningB.anValues[0] = 4;
  f.m_aTuningB.aPairs[2] = {6, 0.25f};
  f.m_bFlag2 = 1;
  f.m_nParam3 = 13;
  f.m_nParam4 = 14;
  auto* c = new CBattleConditionFormation();
  c->m_nTargetFormationID = 8;
  f.AddCondition(c);
}

// The condition list writes its own part of the expected record, so the layout test fixes where
// the conditions stand, not how they are stored.
std::string ConditionListBytes(CFormation& f, TempWorkDir& dir) {
  return WrittenBytes(dir, [&](CFileStream& fs) { f.m_lstConditions.Write(fs); });
}
}  // namespace

class FormationTest : public CommandTest {};

TEST_F(FormationTest, RecordLayoutOfVersion15) {
  CFormation f(0);
  FillFormation(f);
  // After the version come id, name, custom flag, ratio, order types, two parameters, the origin
  // id and twelve bytes of linked ids. Then follow the kind mask and the first tuning block with
  // three floats and four integers. Behind the conditions the second block ends in three pairs of
  // integer and float, the last being 6 and 0.25. Changing this order makes existing files
  // unreadable.
  const std::string expected = ByteBuilder()
                                   .I32(15)
                                   .I32(3)
                                   .Text("Wedge")
                                   .U8(1)
                                   .F32(0.75f)
                                   .U32(3)
                                   .I32(11)
                                   .I32(12)
                                   .I32(2)
                                   .I32(1)
                                   .I32(1)
                                   .I32(5)
                                   .U32(0x1000)
                                   .F32(0)
                                   .F32(1.5f)
                                   .F32(0)
                                   .I32(-1)
                                   .I32(-1)
                                   .I32(-1)
                                   .I32(9)
                                   .Bytes(ConditionListBytes(f, m_dir))
                                   .I32(0)
                                   .I32(4)
                                   .I32(-1)
                                   .I32(-1)
                                   .I32(-1)
                                   .F32(0)
                                   .I32(-1)
                                   .F32(0)
                                   .I32(6)
                                   .F32(0.25f)
                                   .U8(1)
                                   .I32(13)
                                   .I32(14);
  EXPECT_EQ(BytesOf(f), expected);

  CFormation back(0);
  ASSERT_TRUE(ReadFromBytes(m_dir, expected, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(BytesOf(back), expected);
  EXPECT_STREQ(back.GetName(), "Wedge");
  ASSERT_EQ(back.m_lstConditions.GetCount(), 1);
  EXPECT_EQ(back.m_lstConditions.m_lstRecords.front()->m_nTargetFormationID, 8);
}

// Older records are made by cutting a current one, leaving out its version and putting the old
// number in front.
TEST_F(FormationTest, OlderVersionsStopEarlyAndVersion9SkipsAnInt) {
  CFormation full(0);
  FillFormation(full);
  const std::string bytes = BytesOf(full);
  // The sum is 47: the name takes 6 bytes with its closing zero, the custom flag 1, the linked ids
  // 12, and the other seven fields 4 each.
  const size_t afterLinked = 4 + 4 + 6 + 1 + 4 + 4 + 4 + 4 + 4 + 12;  // through field 10
  // Version 7 ends before the kind mask and version 8 after it. Version 9 has one more integer, -5
  // here, which is read and dropped. Version 14 lacks only the last four bytes, m_nParam4.
  const struct {
    int version;
    std::string body;
    uint32_t kind;
    int32_t param3;
  } cases[] = {
      {7, bytes.substr(4, afterLinked - 4), 0, 0},
      {8, bytes.substr(4, afterLinked), 0x1000, 0},
      {9, bytes.substr(4, afterLinked) + ByteBuilder().I32(-5).Str(), 0x1000, 0},
      {14, bytes.substr(4, bytes.size() - 8), 0x1000, 13},
  };
  for (const auto& c : cases) {
    CFormation f(0);
    uint32_t remaining = 1;
    std::string record = ByteBuilder().I32(c.version).Bytes(c.body);
    ASSERT_TRUE(ReadFromBytes(
        m_dir, record, [&](CFileStream& fs) { return f.Read(fs); }, &remaining))
        << c.version;
    // Nothing may be left over: formations stand one after another in a file, so a reader that
    // stops early would spoil the next one.
    EXPECT_EQ(remaining, 0u) << "version " << c.version << " reads exactly its fields";
    EXPECT_EQ(f.m_dwKindMask, c.kind) << c.version;
    EXPECT_EQ(f.m_nParam3, c.param3) << c.version;
    EXPECT_EQ(f.m_nLinkedFromID, 2) << c.version;
    // Of the versions tried only 14 carries conditions; the earlier records end before them.
    EXPECT_EQ(f.m_lstConditions.GetCount(), c.version >= 12 ? 1 : 0) << c.version;
  }
}

// 16 is one above the current version. The record's id 1 must not reach the formation, which keeps
// its 4.
TEST_F(FormationTest, UnknownVersionIsRefusedAndLogged) {
  LogAll();
  CFormation f(4);
  EXPECT_FALSE(ReadFromBytes(m_dir, ByteBuilder().I32(16).I32(1).Text("x"),
                             [&](CFileStream& fs) { return f.Read(fs); }));
  EXPECT_NE(Log().find("CFormation::Read - invalid format (16).\n"), std::string::npos);
  EXPECT_EQ(f.m_nFormationID, 4);
}

TEST_F(FormationTest, NamesKeepPercentSignsAndStayWithin128Bytes) {
  CFormation f(1);
  // Would come back changed if the name were ever used as a printf format on the way.
  f.SetName("100% %d %s");
  CFormation back(0);
  ASSERT_TRUE(ReadFromBytes(m_dir, BytesOf(f), [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_STREQ(back.GetName(), "100% %d %s");

  const std::string longName(300, 'N');
  // SetName cuts a name that is too long to 127 characters and a closing zero, whereas reading one
  // refuses the record.
  f.SetName(longName.c_str());
  EXPECT_EQ(std::strlen(f.GetName()), 127u);
  EXPECT_EQ(BytesOf(f).substr(8, 128), std::string(127, 'N') + '\0');

  // A record (from a file or a peer) whose name would not fit is refused without a change.
  for (size_t length : {127u, 128u, 5000u}) {
    std::string bytes = BytesOf(f);
    // Offset 8 skips the version and the id. The closing zero is kept, so 127 letters just fit and
    // 128 are one too many.
    bytes.replace(8, 127, std::string(length, 'Q'));
    CFormation g(9);
    const bool ok = ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return g.Read(fs); });
    EXPECT_EQ(ok, length <= 127) << length;
    // After a refusal g still has the name a new formation starts with.
    EXPECT_EQ(std::strlen(g.GetName()), ok ? 127u : std::strlen("Unnamed Formation")) << length;
  }
}

TEST_F(FormationTest, AvailabilityByVariant) {
  // Ids 13 and 23 need the Brask flag and 24 is out even then. Id 2 is missing under Pemra, Ozul
  // and Ulvo but present with no flag at all. Zero and negative ids are refused under Brask.
  const struct {
    uint32_t flags;
    int32_t id;
    bool available;
  } cases[] = {
      {GAMEFLAG_BRASK, 13, true},
      {GAMEFLAG_BRASK, 23, true},
      {GAMEFLAG_BRASK, 24, false},
      {GAMEFLAG_BRASK, 2, true},
      {GAMEFLAG_PEMRA, 13, false},
      {GAMEFLAG_PEMRA, 2, false},
      {GAMEFLAG_OZUL, 2, false},
      {GAMEFLAG_ULVO, 2, false},
      {GAMEFLAG_ULVO, 12, true},
      {GAMEFLAG_OZUL, 5, true},
      {0, 2, true},
      {0, 12, true},
      {0, 13, false},
      {GAMEFLAG_BRASK, 0, false},
      {GAMEFLAG_BRASK, -801, false},
  };
  for (const auto& c : cases) {
    g_dwGameFlags = c.flags;
    CFormation f(c.id);
    EXPECT_EQ(f.IsAvailable(), c.available) << c.flags << " " << c.id;
    // Asked by id, the answer depends on the argument alone; formation 99 merely lends the method.
    EXPECT_EQ(CFormation(99).IsAvailable(c.id), c.available) << "by id";
    f.m_bCustom = 1;
    EXPECT_FALSE(f.IsAvailable()) << "a custom formation never is";
  }
}

// Neighbours go by place in the list 3, 8, 5, not by the size of the id, and wrap at both ends. An
// unknown id gives the first entry for next and the last for previous.
TEST_F(FormationTest, ListLookups) {
  CBattFormationList list;
  for (int id : {3, 8, 5}) list.m_lstFormations.push_back(new CBattFormation(id));
  EXPECT_EQ(list.FindByID(5), list.m_lstFormations.back());
  EXPECT_EQ(list.FindByID(4), nullptr);
  EXPECT_EQ(list.GetNextID(3), 8);
  EXPECT_EQ(list.GetNextID(5), 3) << "after the last: the first";
  EXPECT_EQ(list.GetNextID(42), 3);
  EXPECT_EQ(list.GetPrevID(3), 5) << "before the first: the last";
  EXPECT_EQ(list.GetPrevID(5), 8);
  EXPECT_EQ(list.GetPrevID(42), 5);
  EXPECT_EQ(list.GetDefaultID(), 8);
  list.m_lstFormations.front()->m_dwOrderTypes = ORDER_MOVE;

  // One draw when some formation matches, none when none does.
  SeedRandomStream(0, 77);
  int32_t before = GetRandomDrawCount();
  // One shared bit is enough: the first formation has only ORDER_MOVE, while the request also
  // allows ORDER_CHARGE.
  EXPECT_EQ(list.GetRandomForOrderType(ORDER_MOVE | ORDER_CHARGE), list.m_lstFormations.front());
  EXPECT_EQ(GetRandomDrawCount(), before + 1);
  before = GetRandomDrawCount();
  // With no match the first formation is returned instead of null, without a draw. An extra draw
  // would shift all later numbers of the stream.
  EXPECT_EQ(list.GetRandomForOrderType(ORDER_RETREAT), list.m_lstFormations.front());
  EXPECT_EQ(GetRandomDrawCount(), before);
  list.Clear(true);

  // An empty list answers -1 or null, so callers must expect both.
  EXPECT_EQ(list.GetDefaultID(), -1);
  EXPECT_EQ(list.GetRandom(), nullptr);
  EXPECT_EQ(list.GetRandomForOrderType(ORDER_MOVE), nullptr);
  list.m_lstFormations.push_back(new CBattFormation(4));
  EXPECT_EQ(list.GetDefaultID(), 4);
  list.Clear(true);
}

// CopyFrom takes over the id, parameters, links and conditions, but dst keeps its own name.
TEST_F(FormationTest, CopyFromIsDeepAndKeepsNameAndConditionNumber) {
  CFormation src(0);
  FillFormation(src);
  CFormation dst(1);
  dst.SetName("Mine");
  dst.AddCondition(new CBattleConditionFormation());
  dst.AddCondition(new CBattleConditionFormation());
  dst.CopyFrom(src);
  EXPECT_STREQ(dst.GetName(), "Mine");
  // Two added conditions brought the number to 1. It stays there although only one copied
  // condition remains.
  EXPECT_EQ(dst.m_nLastConditionNumber, 1);
  EXPECT_EQ(dst.m_nFormationID, 3);
  EXPECT_EQ(dst.m_nParam4, 14);
  ASSERT_EQ(dst.m_lstConditions.GetCount(), 1);
  // Different pointers with equal contents: each formation has its own condition record, so
  // changing or freeing one leaves the other alone.
  EXPECT_NE(dst.m_lstConditions.m_lstRecords.front(), src.m_lstConditions.m_lstRecords.front());
  EXPECT_EQ(dst.m_lstConditions.m_lstRecords.front()->m_nTargetFormationID, 8);
  EXPECT_EQ(dst.GetFirstLinkedID(), 5);
  // Without any links the answer is 0, not -1.
  EXPECT_EQ(CFormation(2).GetFirstLinkedID(), 0);
}
