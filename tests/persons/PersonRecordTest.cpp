/*
 * These tests check how a person record is written, read back, repaired and refused. PersonBytes
 * builds records by hand in the layout of a chosen version, with marker values that tell which
 * item a member was read from, while Written and ReadPerson pass bytes through the real writer and
 * reader. Current records must survive a round trip byte for byte, and older ones must be read to
 * their exact end, with members they lack keeping start values. Unknown versions, overlong texts
 * and cut records must fail. The last two tests cover the skill setters and start values without
 * any file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "persons/Person.h"
#include "support/ByteBuilder.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

namespace {
// What a hand-built record may hold other than its plain markers.
struct OldRecord {
  // The defaults follow the row markers, such as 1139 for row 139. The starting integrity is a
  // plain 53, because a value outside 0..100 would be replaced by the reader.
  int32_t version = PERSON_RECORD_VERSION;
  std::string familyName = "T7";
  std::string bannerText = "T17";
  int32_t initialIntegrity = 53;
  int32_t riflemanLimit = 1139;
  int32_t spareTroopCounter = 1140;
  uint32_t firstFlagSlot = 1;
  // The embedded memory and head record in the versions the writer writes (else the oldest).
  bool currentEmbedded = false;
};

// A table of version 7 holding small distinct values.
std::string TableBytes() {
  // The version comes first, then bytes and int32 items mixed as the table stores them. The last
  // byte, 20, is the one later looked for in m_nUnitSkill6.
  ByteBuilder b;
  b.I32(7).U8(1).U8(2).U8(3).U8(4).U8(5).I32(6).U8(7).U8(8).I32(9);
  for (uint8_t n = 9; n <= 20; ++n) b.U8(n);
  return b;
}
// A list is its version, its count and then its values; this one has version 1 and no values.
std::string EmptyList() { return Ints({1, 0}); }
// The version of the date, 2, comes before the year; the remaining four parts are the same in
// every date.
std::string DateBytes(int32_t year) { return Ints({2, year, 3, 4, 5, 6}); }

// A person record of the given version built item by item: each int32 item holds 1000 plus its
// row in the version-67 item table, each text "T" and its row; version 68, which earlier builds
// wrote, ends with one more int32 (1142).
std::string PersonBytes(const OldRecord& r) {
  // The order of the statements is the record layout. An item put in the wrong place, or under the
  // wrong version, shifts everything after it, which the tests notice as wrong markers or a wrong
  // number of bytes left.
  const int32_t v = r.version;
  ByteBuilder b;
  auto i = [&](int row) { b.I32(1000 + row); };
  auto text = [&](int row) { b.Text(("T" + std::to_string(row)).c_str()); };
  b.I32(v);
  for (int row = 2; row <= 6; ++row) i(row);
  b.Text(r.familyName.c_str());
  for (int row = 8; row <= 14; ++row) text(row);
  b.Text("R15").Text("R16").Text(r.bannerText.c_str()).Text("R18");
  for (int row = 19; row <= 24; ++row) i(row);
  // Negative, unlike the markers around it, so that the bytes can be found again and exchanged
  // when the writer's output is compared.
  b.I32(-25);  // reserved
  i(26);
  b.U8(27);  // leadership
  i(28);
  b.I32(1);  // male
  b.U8(1);   // alive
  // A single byte found only up to version 41. A reader that misses it is one byte out from here
  // on.
  if (v <= 41) b.U8(0xee);
  for (int row = 31; row <= 39; ++row) i(row);
  b.F32(0.75f);
  for (int row = 41; row <= 44; ++row) i(row);
  // A list of two values that ends with version 45.
  if (v <= 45) b.Bytes(Ints({1, 2, -1, -2}));
  b.Bytes(Ints({1, 1, 1045}));  // m_listSpareIDs
  b.Bytes(TableBytes());
  // Each of the nine flags takes four bytes here, though the reader uses only the lowest; the
  // first can be chosen by a test.
  b.U32(r.firstFlagSlot);
  for (int k = 1; k < 9; ++k) b.U32(0);
  b.U8(1);
  for (int k = 0; k < 3; ++k) b.Bytes(TableBytes());
  b.Bytes(Ints({9, 52}));  // reward: first leader kill 52, the rest 0
  for (int k = 0; k < 27; ++k) b.I32(0);
  b.I32(r.initialIntegrity);
  b.U8(1);  // historical
  i(55);
  i(56);
  b.U8(0);
  text(58);
  for (int row = 59; row <= 62; ++row) i(row);
  text(63);
  for (int row = 64; row <= 67; ++row) i(row);
  // Row 68 changed places: from version 50 it comes before rows 69 and 70, in older records after
  // them.
  if (v >= 50) i(68);
  i(69);
  i(70);
  if (v < 50) i(68);
  text(71);
  for (int row = 72; row <= 78; ++row) i(row);
  for (int k = 0; k < 13; ++k) b.I32(7900 + k);
  for (int row = 80; row <= 89; ++row) {
    i(row);
    if (row == 87 && v <= 28) b.I32(-87);
  }
  for (int k = 0; k < 5; ++k) b.I32(9000 + k);
  if (v <= 46) b.I32(-90);
  i(91);
  i(92);
  // The same item is eight bytes wide from version 39 and four before, so the rows after it show
  // whether the right width was taken.
  if (v >= 39)
    b.F64(0.0);
  else
    b.I32(0);
  for (int k = 0; k < 4; ++k) b.I32(9400 + k);
  text(95);
  text(96);
  for (int row = 97; row <= 99; ++row) i(row);
  if (v >= 28) text(100);
  // Present in versions 30 to 34 only, ahead of row 101; the single byte below belongs to version
  // 31 alone.
  if (v >= 30 && v <= 34) b.I32(-100);
  if (v >= 30) i(101);
  if (v == 31) b.U8(0xee);
  if (v >= 32) i(102);
  if (v >= 33) i(103);
  if (v >= 34) b.Bytes(Ints({1, 2, 1041, 1042}));  // history ids
  if (v >= 36) {
    i(105);
    i(106);
  }
  if (v >= 37) {
    // The memory carries its own version: 12 as written now, or 1, which ends after its sixteen
    // lists. Both are empty but for the marker 1070.
    b.Bytes(Ints({r.currentEmbedded ? 12 : 1, 1070}));  // a memory without entries
    for (int k = 0; k < 16; ++k) b.Bytes(EmptyList());
    if (r.currentEmbedded) {
      b.Bytes(Ints({0, 0}) + EmptyList());
      for (int k = 0; k < 15; ++k) b.Bytes(EmptyList() + Ints({0}));
      for (int k = 0; k < 9 + 3; ++k) b.Bytes(EmptyList());
      b.I32(0);
    }
    i(108);
    i(109);
  }
  if (v >= 38) b.Bytes(DateBytes(1538));
  if (v >= 40) b.Bytes(DateBytes(1540));
  if (v >= 41) b.Bytes(Ints({1, 1, 1112}));
  // One 16-bit character and its 16-bit terminator, which gives a display name of length 1.
  if (v >= 43) b.U16(u'W').U16(0);
  if (v >= 44) i(114);
  if (v >= 45) i(115);
  if (v >= 48) text(116);
  if (v >= 49) b.U8(1);
  if (v >= 50) {
    for (int row = 118; row <= 121; ++row) i(row);
    text(122);
  }
  if (v >= 51) b.Bytes(Ints({1, 1, 1123}));
  if (v >= 52) i(124);
  if (v >= 53) b.U8(1);
  if (v >= 54) i(126);
  if (v >= 55) {
    text(127);
    text(128);
  }
  if (v >= 56) text(129);
  if (v >= 57) {
    // One head taken, a history record of version 2 (or 7).
    b.Bytes(Ints({1, 1, r.currentEmbedded ? 7 : 2, 0, 33, 6}));
    b.Bytes(DateBytes(1545)).Bytes(DateBytes(1546));
    for (int k = 0; k < 22; ++k) b.I32(k);
    if (r.currentEmbedded) {
      // The items that version 7 of the history record has beyond version 2, here all zero up to
      // the date.
      for (int k = 0; k < 111; ++k) b.I32(0);
      b.Bytes(DateBytes(1547)).Bytes(Ints({-1, -1, 46})).Text("").Text("").Text("");
      b.U16(0).U16(0).Bytes(Ints({-1, -1}));
    }
  }
  for (int row = 131; row <= 142; ++row) {
    // The first record version that holds each of the rows 131 to 142: row 135 uses index 4 and so
    // appears from version 62. Row 142 needs 68 and is therefore left out of a version 67 record.
    const int since[] = {59, 59, 60, 61, 62, 63, 64, 65, 66, 66, 67, 68};
    if (v < since[row - 131]) continue;
    if (row == 136)
      b.U8(1);
    else if (row == 139)
      b.I32(r.riflemanLimit);
    else if (row == 140)
      b.I32(r.spareTroopCounter);
    else
      i(row);
  }
  return b;
}

// The log file base gives these tests a folder to work in and the log text added since the last
// look.
class PersonRecordTest : public LogFileTest {
 protected:
  // Reads one record from the bytes; `left` gets what stayed unread.
  bool ReadPerson(CPerson& p, const std::string& bytes, uint32_t* left = nullptr) {
    return ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return p.Read(fs); }, left);
  }
  // The person is not const because writing uses its record version as working state and sets it
  // back afterwards.
  std::string Written(CPerson& p) {
    return WrittenBytes(m_dir, [&](CFileStream& fs) { p.Write(fs); });
  }
};
}  // namespace

TEST_F(PersonRecordTest, FreshAndFilledPersonsRoundTripByteForByte) {
  // A new person may hold random values; seeding keeps them the same from run to run.
  SeedRandomStream(0, 42);
  CPerson fresh;
  const std::string freshBytes = Written(fresh);
  // 0x43 is 67, the current version, lowest byte first. The length is given because the text holds
  // zero bytes, which would otherwise end it.
  EXPECT_EQ(freshBytes.substr(0, 4), std::string("\x43\0\0\0", 4));
  EXPECT_EQ(fresh.m_nRecordVersion, 0);  // set back after the merit record
  CPerson back;
  uint32_t left = 99;
  ASSERT_TRUE(ReadPerson(back, freshBytes, &left));
  EXPECT_EQ(left, 0u);
  // The starting integrity -1 is outside 0..100: the reader repairs it to the integrity.
  EXPECT_EQ(back.m_nInitialIntegrity, back.m_nIntegrity);
  // The repair changed this member, so the start value is put back before the bytes are compared.
  back.m_nInitialIntegrity = -1;
  EXPECT_EQ(Written(back), freshBytes);
  EXPECT_EQ(back.m_tableSkills.m_nUnitSkill6, fresh.m_tableSkills.m_nUnitSkill6);

  // A filled person: texts with "%", every list and embedded record holding something.
  CPerson p;
  // Names may contain a percent sign. Were the writer or reader to use the text as a format, the
  // "%d" would not come back unchanged.
  std::snprintf(p.m_szFullName, sizeof p.m_szFullName, "%s", "Aldo %d of Brask");
  std::snprintf(p.m_szNotes, sizeof p.m_szNotes, "%s", std::string(1024, 'n').c_str());
  std::snprintf(p.m_szBannerTexture, sizeof p.m_szBannerTexture, "%s", "banner_x");
  p.m_strShortName.AssignText("Aldo");
  p.m_strAltShortName.AssignText("Al");
  p.m_wstrDisplayName.Assign(u"Aldo \u00e9");
  p.m_nID = 17;
  // Leadership is stored in one byte, so a negative value shows that its sign survives.
  p.m_nLeadership = -3;
  p.m_bMale = 0;
  p.m_bAlive = false;
  p.m_fBoldnessFactor = 0.37f;
  p.m_abSpareFlags[4] = true;
  p.m_nLinkedPersonID = 9;
  p.m_listSpareIDs.AddTail(3);
  p.m_listSpecialItems.AddTail(5);
  p.m_listMissions.m_listLinkIDs.AddTail(6);
  p.m_listHistoryIDs.m_listLinkIDs.AddTail(12);
  // Made with new because the list holds pointers; it goes into the list once it is filled.
  auto* head = new CHistoryRecord();
  head->m_nID = 4;
  head->m_wstrShortName.Assign(u"Foe");
  head->m_strNationName.AssignText("Nation");
  p.m_listHeadsTaken.AddTail(head);
  p.m_memory.m_listFormerNations.AddTail(2);
  p.m_memory.m_dwMarkFlags = 1;
  p.m_reward.m_nUnitsKilled = 40;
  p.m_dateJoined = CDate(1549, 2, 3, 0, 0);
  p.m_tableRatings.Randomize(false);
  // A value inside 0..100 escapes the reader's repair, which would spoil the byte comparison.
  p.m_nInitialIntegrity = 60;

  const std::string bytes = Written(p);
  CPerson q;
  ASSERT_TRUE(ReadPerson(q, bytes, &left));
  EXPECT_EQ(left, 0u);
  // Equal bytes cover every stored item, but not an item that is both written and read into the
  // wrong place; the single checks below look at members directly.
  EXPECT_EQ(Written(q), bytes);
  EXPECT_STREQ(q.m_szFullName, "Aldo %d of Brask");
  EXPECT_EQ(std::strlen(q.m_szNotes), 1024u);
  EXPECT_EQ(q.m_nLeadership, -3);
  EXPECT_EQ(q.m_bAlive, false);
  EXPECT_EQ(q.m_bMale, 0);
  EXPECT_EQ(q.m_listHeadsTaken.GetCount(), 1);
  EXPECT_EQ(q.m_listHistoryIDs.m_listLinkIDs.m_lstValues, (std::list<int32_t>{12}));
  EXPECT_EQ(std::u16string(q.m_wstrDisplayName.GetString()), u"Aldo \u00e9");
  // Members that are not stored keep their start values.
  EXPECT_EQ(q.m_nRuntimeValue, -1);
  EXPECT_EQ(q.m_anSpareArchetype[5], -1);
}

TEST_F(PersonRecordTest, TheHandBuiltCurrentRecordIsWhatTheWriterWrites) {
  CPerson p;
  uint32_t left = 99;
  OldRecord current;
  // Without this the embedded records would have their oldest versions, while the writer puts out
  // the current ones.
  current.currentEmbedded = true;
  const std::string bytes = PersonBytes(current);
  ASSERT_TRUE(ReadPerson(p, bytes, &left));
  EXPECT_EQ(left, 0u);
  // The reserved items are written with their fixed values.
  std::string expected = bytes;
  for (const char* reserved : {"R15", "R16", "R18"}) {
    const size_t at = expected.find(std::string(reserved) + '\0');
    // Only the three letters go. The terminator stays, since the writer still stores an empty text
    // in each of these places.
    expected.erase(at, 3);
  }
  // The search includes row 24, which stands just before the reserved item, so the match cannot
  // fall elsewhere. Adding 4 then steps over that row to the -25.
  const size_t at = expected.find(Ints({1024, -25}));
  ASSERT_NE(at, std::string::npos);
  expected.replace(at + 4, 4, Ints({0}));
  EXPECT_EQ(Written(p), expected);
  EXPECT_EQ(p.m_nLinkedPersonID, 1141);
  EXPECT_EQ(p.m_reward.m_nFirstLeaderKill, 52);
}

TEST_F(PersonRecordTest, EveryOlderVersionIsReadInStep) {
  for (int32_t v = PERSON_OLDEST_RECORD_VERSION; v <= PERSON_EARLIER_BUILD_RECORD_VERSION; ++v) {
    SCOPED_TRACE(v);
    OldRecord r;
    r.version = v;
    CPerson p;
    // Set beforehand to show that reading clears it: versions below 28 store no short name, and
    // "old" must not remain.
    p.m_strShortName.AssignText("old");
    uint32_t left = 99;
    ASSERT_TRUE(ReadPerson(p, PersonBytes(r) + "tail", &left));
    // Exactly the four bytes of "tail" must be left. One more or one less means the reader lost
    // step with that version's layout.
    EXPECT_EQ(left, 4u);
    EXPECT_EQ(p.m_nID, 1002);
    EXPECT_EQ(p.m_nNameList, 1099);
    EXPECT_EQ(p.m_nTraitA, 1068);  // after the intelligence before version 50
    EXPECT_EQ(p.m_nIntelligence, 1070);
    EXPECT_EQ(p.m_anArchetypeCode[0], 9400);  // the reserved value before it is 4 or 8 bytes
    EXPECT_EQ(p.m_fBoldnessFactor, 0.75f);
    // The last byte of the last of the three tables in a row, so it is right only if all of them
    // were read at full length.
    EXPECT_EQ(p.m_tableSkillsSaved.m_nUnitSkill6, 20);
    // From here on each check pairs the first version that stores the item with the start value
    // kept by older records.
    EXPECT_STREQ(p.m_strShortName.GetString(), v >= 28 ? "T100" : "");
    EXPECT_EQ(p.m_nOriginCastleID, v >= 30 ? 1101 : -1);
    EXPECT_EQ(p.m_nBusyTurns, v >= 32 ? 1102 : 0);
    EXPECT_EQ(p.m_listHistoryIDs.m_listLinkIDs.m_lstValues.size(), v >= 34 ? 2u : 0u);
    EXPECT_EQ(p.m_nBondedPersonID, v >= 36 ? 1105 : -1);
    EXPECT_EQ(p.m_memory.m_nSpareValue, v >= 37 ? 1070 : 0);
    EXPECT_EQ(p.m_dateJoined.m_nYear, v >= 38 ? 1538 : CDate().m_nYear);
    EXPECT_EQ(p.m_dateMarried.m_nYear, v >= 40 ? 1540 : CDate().m_nYear);
    EXPECT_EQ(p.m_listSpecialItems.GetFirst(), v >= 41 ? 1112 : -1);
    EXPECT_EQ(p.m_wstrDisplayName.GetLength(), v >= 43 ? 1 : 0);
    EXPECT_EQ(p.m_nWorldArmyID, v >= 44 ? 1114 : -1);
    EXPECT_EQ(p.m_nRemovalCause, v >= 45 ? 1115 : 0);
    EXPECT_EQ(p.m_nVirtue, v >= 50 ? 1120 : 50);
    EXPECT_EQ(p.m_listMissions.m_listLinkIDs.GetFirst(), v >= 51 ? 1123 : -1);
    EXPECT_EQ(p.m_nTitle, v >= 54 ? 1126 : 47);
    EXPECT_STREQ(p.m_szAltPersonalName, v >= 55 ? "T128" : "");
    EXPECT_STREQ(p.m_strAltShortName.GetString(), v >= 56 ? "T129" : "");
    EXPECT_EQ(p.m_listHeadsTaken.GetCount(), v >= 57 ? 1 : 0);
    // Older records hold the banner text too, but it is read past and dropped before version 58.
    EXPECT_STREQ(p.m_szBannerTexture, v >= 58 ? "T17" : "");
    EXPECT_EQ(p.m_nTextID, v >= 59 ? 1131 : -1);
    EXPECT_EQ(p.m_nLevel, v >= 62 ? 1135 : 1);
    EXPECT_EQ(p.m_nSpareValueC, v >= 65 ? 1138 : 0);
    EXPECT_EQ(p.m_nRiflemanLimit, v >= 66 ? 1139 : 0);
    EXPECT_EQ(p.m_nLinkedPersonID, v >= 67 ? 1141 : -1);
    // The earlier builds' extra word is read and dropped: the turn flags are the stored ones.
    EXPECT_EQ(p.m_dwTurnFlags, 1098u);
  }
}

TEST_F(PersonRecordTest, RepairsFollowTheirItems) {
  // Each row gives a version, the stored starting integrity and the value expected after reading.
  // 1069 is the marker of the integrity itself, which replaces a value outside 0..100. The repair
  // begins with version 57: 150 is replaced there but kept in 56.
  const struct {
    int32_t version, stored, expected;
  } integrity[] = {{67, 101, 1069}, {67, -1, 1069}, {67, 0, 0},    {67, 100, 100},
                   {57, 150, 1069}, {56, 150, 150}, {27, -40, -40}};
  for (const auto& c : integrity) {
    OldRecord r;
    r.version = c.version;
    r.initialIntegrity = c.stored;
    CPerson p;
    ASSERT_TRUE(ReadPerson(p, PersonBytes(r)));
    // The integrity comes later in the record than the starting integrity, so the repair can only
    // be made once both have been read.
    EXPECT_EQ(p.m_nInitialIntegrity, c.expected) << c.version << " " << c.stored;
  }
  // Both counters are lifted to 0 when stored negative; other values stay as they are.
  const struct { int32_t stored, expected; } clamps[] = {{-5, 0}, {0, 0}, {7, 7}};
  for (const auto& c : clamps) {
    OldRecord r;
    r.riflemanLimit = c.stored;
    r.spareTroopCounter = c.stored;
    CPerson p;
    ASSERT_TRUE(ReadPerson(p, PersonBytes(r)));
    EXPECT_EQ(p.m_nRiflemanLimit, c.expected);
    EXPECT_EQ(p.m_nSpareTroopCounter, c.expected);
  }
  // A flag slot gives its low byte alone.
  for (uint32_t slot : {0x00000100u, 0xffffff01u}) {
    OldRecord r;
    r.firstFlagSlot = slot;
    CPerson p;
    ASSERT_TRUE(ReadPerson(p, PersonBytes(r)));
    // 0x00000100 has a low byte of 0 and gives false, although the whole word is not zero;
    // 0xffffff01 gives true.
    EXPECT_EQ(p.m_abSpareFlags[0], (slot & 0xff) != 0) << slot;
  }
}

TEST_F(PersonRecordTest, UnknownVersionsReadNothingMore) {
  for (int32_t version : {26, PERSON_EARLIER_BUILD_RECORD_VERSION + 1, 0}) {
    CPerson p;
    // Both short names are filled first because they are cleared even when the version is refused,
    // whereas the ID of 5 must survive.
    p.m_strShortName.AssignText("Aldo");
    p.m_strAltShortName.AssignText("Al");
    p.m_nID = 5;
    uint32_t left = 0;
    EXPECT_FALSE(ReadPerson(p, Ints({version, 1, 2, 3}), &left));
    // Of the sixteen bytes only the four of the version were taken, leaving the three other
    // numbers.
    EXPECT_EQ(left, 12u) << version;
    EXPECT_EQ(p.m_nRecordVersion, version);
    EXPECT_EQ(p.m_strShortName.GetLength(), 0);
    EXPECT_EQ(p.m_strAltShortName.GetLength(), 0);
    EXPECT_EQ(p.m_nID, 5);
  }
}

TEST_F(PersonRecordTest, OverlongTextsFailTheRecordWithAReason) {
  // Lowered so that the reasons for failed reads reach the log, where the checks below look for
  // them.
  g_nLogThreshold = 0;
  const struct {
    const char* what;
    OldRecord record;
  } cases[] = {
      {"m_szFamilyName",
       [] {
         OldRecord r;
         // One character more than the 256 that still fit.
         r.familyName = std::string(257, 'f');
         return r;
       }()},
      {"m_szBannerTexture",
       [] {
         OldRecord r;
         r.bannerText = std::string(300, 'b');
         return r;
       }()},
  };
  for (const auto& c : cases) {
    CPerson p;
    EXPECT_FALSE(ReadPerson(p, PersonBytes(c.record)));
    EXPECT_NE(NewLog().find(c.what), std::string::npos) << c.what;
    // The search stops at the field's size, so a result below it shows that the name is still
    // terminated after the failed read.
    EXPECT_LT(strnlen(p.m_szFamilyName, sizeof p.m_szFamilyName), sizeof p.m_szFamilyName);
  }
  // 256 characters fit; an old record's overlong dropped banner text is bounded too.
  OldRecord fits;
  fits.familyName = std::string(256, 'f');
  CPerson p;
  EXPECT_TRUE(ReadPerson(p, PersonBytes(fits)));
  EXPECT_EQ(std::strlen(p.m_szFamilyName), 256u);
  OldRecord old;
  old.version = 57;
  // Version 57 does not keep the banner text, but its length is limited all the same, so the
  // record fails.
  old.bannerText = std::string(2000, 'b');
  CPerson q;
  EXPECT_FALSE(ReadPerson(q, PersonBytes(old)));

  // A display name of 770 units fits, 771 does not.
  for (size_t units : {770u, 771u}) {
    CPerson source;
    source.m_wstrDisplayName.Assign(std::u16string(units, u'w').c_str());
    CPerson back;
    // The writer puts out 771 units without complaint; it is the reader that holds the limit and
    // refuses them.
    EXPECT_EQ(ReadPerson(back, Written(source)), units == 770u) << units;
  }
}

TEST_F(PersonRecordTest, DamagedRecordsFailCleanly) {
  CPerson source;
  // Filled lists give the damage something to hit: counts and nested records as well as plain
  // items.
  source.m_listHeadsTaken.AddTail(new CHistoryRecord());
  source.m_listHeadsTaken.AddTail(new CHistoryRecord());
  source.m_memory.m_listFormerNations.AddTail(3);
  source.m_listSpareIDs.AddTail(8);
  const std::string good = Written(source);
  g_nLogThreshold = 0;
  for (const DamagedCopy& d : MakeDamagedCopies(good, 120)) {
    CPerson p;  // the heads-taken records a read created go with the person
    const bool ok = ReadPerson(p, d.bytes);
    const std::string log = NewLog();
    // Only a cut record is certain to fail. Other damage may leave a record that still reads, so
    // for those copies it is enough that the read returns.
    if (d.kind == DamagedCopy::Truncated) {
      EXPECT_FALSE(ok) << "cut at " << d.offset;
      EXPECT_NE(log.find("CPerson::Read - "), std::string::npos) << "cut at " << d.offset;
    }
  }
  // A list count far beyond the bytes left fails before anything is allocated, naming the list.
  std::string huge = good;
  // Version 1, count 1 and the ID 8 added above identify the spare list; four bytes further on is
  // its count.
  const size_t at = huge.find(Ints({1, 1, 8}));
  ASSERT_NE(at, std::string::npos);
  // The largest int32, so a reader that trusted the count would ask for far more than the record
  // holds.
  huge.replace(at + 4, 4, Ints({0x7fffffff}));
  CPerson p;
  EXPECT_FALSE(ReadPerson(p, huge));
  EXPECT_NE(NewLog().find("at m_listSpareIDs"), std::string::npos);
}

TEST(PersonTest, SkillSettersKeepTheirRange) {
  const struct {
    // Values are held to 1..99, and the setter returns what it stored: 100 gives 99, and both 0
    // and -7 give 1.
    int given, stored;
  } cases[] = {{100, 99}, {99, 99}, {50, 50}, {1, 1}, {0, 1}, {-7, 1}, {1000000, 99}};
  for (const auto& c : cases) {
    CPerson p;
    EXPECT_EQ(p.SetCombatSkill(c.given), c.stored) << c.given;
    EXPECT_EQ(p.m_nCombatSkill, c.stored);
    EXPECT_EQ(p.SetIntelligence(c.given), c.stored) << c.given;
    EXPECT_EQ(p.m_nIntelligence, c.stored);
  }
}

TEST(PersonTest, StartValuesThatNoRuleSets) {
  CPerson p;
  EXPECT_EQ(p.m_nBondedPersonID, -1);
  EXPECT_EQ(p.m_nSkillC, 45);
  EXPECT_EQ(p.m_nSpareValueK, 0);
  // The memory points back to the person it is part of, so a new person has to set this to its own
  // address.
  EXPECT_EQ(p.m_memory.m_pPerson, &p);
  EXPECT_TRUE(p.IsAvailable());
  // A single busy turn is enough to make the person unavailable.
  p.m_nBusyTurns = 1;
  EXPECT_FALSE(p.IsAvailable());
}
