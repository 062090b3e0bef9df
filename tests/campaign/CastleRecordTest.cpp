/*
 * Writes castles in the record versions 45 to 59, reads them back with Read, and compares sizes,
 * bytes and fields. FillCastle supplies values that differ from the defaults, so a field that gets
 * lost on the way is noticed. Current records come from Write; older layouts come from
 * CastleBytes, which puts the version word in front of what Transfer produces for that version.
 * Other tests alter the castle or the bytes first, to see how Read handles values out of range,
 * unknown versions, cut records and the additional values of version 45.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "foundation/io/RecordWriter.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "support/ByteBuilder.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"

namespace {
// A castle whose stored fields hold values other than their defaults.
void FillCastle(CCastle& c, int32_t nID) {
  // The castle has an id and a name of its own beside those it inherits from CTerritory, and a
  // record may hold both pairs. Without the qualifier the castle's own id would be set, here and
  // in the checks below.
  c.CTerritory::m_nID = 500 + nID;
  c.CTerritory::m_strName.AssignText("Block territory");
  c.m_dwWorldArmyMissionExecutedByGovernor = 0x8000;
  c.m_dwWorldArmyMissionAssignedByNation = 0x10000;
  c.m_nTargetCastleID = 7;
  c.m_dwFlags = 0x180002;
  c.m_ptPosition = {1234, 567};
  c.m_nID = nID;
  c.m_nReservedA = 11;
  c.m_nReservedB = 12;
  c.m_dReservedK = 2.5;
  c.m_byReservedL = 3;
  c.m_nUnrest = 44;
  c.m_strName.AssignText("Harbour Town");
  c.m_strTextA.AssignText("a");
  c.m_listStoredIDs.AddTail(99);
  c.m_table.m_nBattleRating = 81;
  c.m_resource.m_nPopulation = 10000 + nID;
  c.m_resource.m_nLightInfantry = 300;
  c.m_dLocalTax = 0.05;
  c.m_anReservedZ[2] = 5;
  c.m_nPublicOrder = 61;
  c.m_nReservedBlockTail = 13;
  // Element 0 is not stored in the record; the round-trip test sets it separately to show that.
  c.m_anReservedBlock[1] = 14;
  c.m_anReservedBlock[13] = 15;
  c.m_bFlagS = true;
  c.m_nCulture = 7;
  c.m_adPolicyWeight[2] = 0.75;
  c.m_dReservedH = 0.5;
  c.m_nPhilosophy = 2;
  c.m_adPhilosophyWeights[0] = 0.5;
  c.m_adPhilosophyWeights[2] = 0.25;
  c.m_bRevolt = true;
  c.m_aReservedTextSet[1][3].AssignText("last text");
  c.m_adReservedValues[13] = 9.5;
  c.m_dPersonnelCostFactor = 1.5;
  c.m_abSwitches[4] = false;
  c.m_dwFlags2 = 0x100;
  c.m_listFacilities.m_listLinkIDs.AddTail(501);
  c.m_nReservedT = 16;
  c.m_nSuspendedTurns = 2;
  c.m_anCountdowns[5] = 3;
  c.m_nCountdownValue = 0x40;
  c.m_nCountdownSourceID = 17;
  c.m_dThreatRatio = 0.4;
  // The entries differ from one another, so a shifted read is noticed. A kind above 0, a current
  // value within its maximum and a maximum of at least 1 also keep them clear of the corrections
  // that Read makes.
  for (int i = 0; i < CASTLE_LEGACY_BUILDINGS; ++i) {
    CCastle::SLegacyBuilding& e = c.m_aLegacyBuilding[i];
    e.nKind = i + 1;
    e.nCurrent = 10 * i;
    e.nMaximum = 20 * i + 1;
    e.nPreviousCurrent = e.nCurrent;
    e.nPreviousMaximum = e.nMaximum;
    e.date = CDate(1550, 2, 3, 4, 5);
    c.m_adLegacyBuildingValue[i] = i + 0.5;
  }
}

// The castle's record as a version of the given number lays it out.
std::string CastleBytes(const TempWorkDir& dir, CCastle& c, int32_t v) {
  // Read takes the version from the first word and chooses the layout by it, so the word must
  // match the version given to Transfer.
  return WrittenBytes(dir, [&](CFileStream& fs) {
    fs.WriteInt(v);
    CRecordWriter io(fs);
    c.Transfer(io, v);
  });
}
}  // namespace

class CastleRecordTest : public WorkDirTest {};

TEST_F(CastleRecordTest, Version59RoundTripsByteForByte) {
  CCastle a;
  FillCastle(a, 3);
  a.m_anReservedBlock[0] = 77;
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { a.Write(fs); });
  EXPECT_EQ(a.m_nVersion, 59);

  CCastle b;
  // Starts at 1, so the check for 0 fails if the helper never reports the bytes left over.
  uint32_t left = 1;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return b.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(b.m_nVersion, 59);
  EXPECT_EQ(b.m_nID, 3);
  EXPECT_EQ(b.CTerritory::m_nID, 503);
  EXPECT_STREQ(b.m_strName.GetString(), "Harbour Town");
  EXPECT_EQ(b.m_ptPosition, CPoint2i(1234, 567));
  EXPECT_EQ(b.m_resource.m_nPopulation, 10003);
  EXPECT_EQ(b.m_listFacilities.m_listLinkIDs.GetFirst(), 501);
  EXPECT_EQ(b.m_anReservedBlock[0], 0);  // not in the record
  EXPECT_EQ(b.m_nReservedBlockTail, 13);
  EXPECT_EQ(b.m_dThreatRatio, 0.4);
  // The legacy entries live in memory only.
  EXPECT_EQ(b.m_aLegacyBuilding[3].nKind, 0);
  // Writing the copy again also covers the stored fields that no check above names: one that was
  // lost or misplaced would change the bytes.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { b.Write(fs); }), bytes);
}

// Each older version is shorter by what it lacks, and those fields keep their defaults.
TEST_F(CastleRecordTest, OlderVersionsReadWhatTheyHold) {
  CCastle a;
  FillCastle(a, 4);
  // Measured on the same castle, because the size of the territory part depends on its texts.
  const size_t territory = WrittenBytes(m_dir, [&](CFileStream& fs) { a.CTerritory::Write(fs); }).size();
  const size_t n59 = CastleBytes(m_dir, a, 59).size();
  // Bytes of one legacy entry: full (56), without its last int (55), short form (54 and older).
  const size_t kFull = 85, kNoLast = 81, kShort = 61;
  // Version 59 added the 8 bytes of m_dThreatRatio, version 58 the 32 bytes of the countdown
  // fields.
  const size_t n57 = n59 - 8 - 32;
  // Going back from 57, records first grow: up to 56 they hold legacy entries, eleven of them in
  // 54 and seven before. Then they lose m_nSuspendedTurns (4 bytes, from 53), m_nReservedT (4,
  // from 52), the territory part (from 51), the block list (12, from 50), m_dwFlags2 (4, from 48)
  // and five switches (from 47). Version 48 and older carry 8 more bytes for the former religion
  // value, and 45 another 7 * 8 = 56, which makes the 64.
  struct Case {
    int32_t v;
    size_t size;
  } cases[] = {
      {58, n59 - 8},
      {57, n57},
      {56, n57 + 10 * kFull},
      {55, n57 + 10 * kNoLast},
      {54, n57 + 11 * kShort},
      {53, n57 + 7 * kShort},
      {52, n57 + 7 * kShort - 4},
      {51, n57 + 7 * kShort - 8},
      {50, n57 + 7 * kShort - 8 - territory},
      // The block list holds one id: 12 bytes.
      {49, n57 + 7 * kShort - 8 - territory - 12},
      {48, n57 + 7 * kShort - 8 - territory - 12 + 8},
      {47, n57 + 7 * kShort - 8 - territory - 12 + 8 - 4},
      {46, n57 + 7 * kShort - 8 - territory - 12 + 8 - 4 - 5},
      {45, n57 + 7 * kShort - 8 - territory - 12 + 64 - 4 - 5},
  };
  for (const Case& c : cases) {
    const std::string bytes = CastleBytes(m_dir, a, c.v);
    EXPECT_EQ(bytes.size(), c.size) << "version " << c.v;
    CCastle b;
    uint32_t left = 1;
    EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return b.Read(fs); }, &left))
        << c.v;
    // Nothing may be left over, even where the record holds more than the castle keeps, such as
    // the eleventh legacy entry of version 54.
    EXPECT_EQ(left, 0u) << c.v;
    EXPECT_EQ(b.m_nVersion, c.v);
    EXPECT_EQ(b.m_nID, 4);
    EXPECT_EQ(b.m_nPublicOrder, 61);
    EXPECT_EQ(b.m_dPersonnelCostFactor, 1.5) << c.v;
    EXPECT_EQ(b.m_adPhilosophyWeights[2], 0.25) << c.v;
    EXPECT_EQ(b.m_dThreatRatio, c.v >= 59 ? 0.4 : 1.0) << c.v;
    EXPECT_EQ(b.m_nCountdownSourceID, c.v >= 58 ? 17 : -1) << c.v;
    EXPECT_EQ(b.m_anCountdowns[5], c.v >= 58 ? 3 : 0) << c.v;
    EXPECT_EQ(b.m_nSuspendedTurns, c.v >= 53 ? 2 : 0) << c.v;
    EXPECT_EQ(b.m_nReservedT, c.v >= 52 ? 16 : 0) << c.v;
    EXPECT_EQ(b.CTerritory::m_nID, c.v >= 51 ? 504 : -1) << c.v;
    EXPECT_STREQ(b.CTerritory::m_strName.GetString(),
                 c.v >= 51 ? "Block territory" : "Unknown Territory");
    EXPECT_EQ(b.m_listFacilities.m_listLinkIDs.GetCount(), c.v >= 50 ? 1 : 0) << c.v;
    EXPECT_EQ(b.m_dwFlags2, c.v >= 48 ? 0x100u : 0u) << c.v;
    // This test looks reversed because the switch is on by default and FillCastle turns it off:
    // records before 47 lack it, so it stays on.
    EXPECT_EQ(b.m_abSwitches[4], c.v < 47) << c.v;
    // Legacy entries: 10 from versions 54..56 (the kind from 55), 7 before.
    const int nKept = c.v >= 57 ? 0 : c.v >= 54 ? 10 : 7;
    for (int i = 0; i < CASTLE_LEGACY_BUILDINGS; ++i) {
      const bool bRead = i < nKept;
      // Version 54 and older do not store the kind, so it stays 0 while the current value and the
      // double are still read.
      EXPECT_EQ(b.m_aLegacyBuilding[i].nKind, bRead && c.v >= 55 ? i + 1 : 0) << c.v << " " << i;
      EXPECT_EQ(b.m_aLegacyBuilding[i].nCurrent, bRead ? 10 * i : 0) << c.v << " " << i;
      EXPECT_EQ(b.m_adLegacyBuildingValue[i], bRead ? i + 0.5 : 0.0) << c.v << " " << i;
    }
  }
}

TEST_F(CastleRecordTest, ReadClampsPolicyWeightsAndLegacyEntries) {
  CCastle a;
  // Weights are held within 0 to 1, so 1.7 comes back as 1.0 and -0.2 as 0.0. Weight 1 is not
  // touched and keeps its default of 0.25.
  a.m_adPolicyWeight[0] = 1.7;
  a.m_adPolicyWeight[3] = -0.2;
  // For an entry with a kind, the current value is held within 0 to 1000000, and the maximum is
  // then raised to at least 1 and at least the current value. So 40 of 30 becomes 40 of 40, and -5
  // of 0 becomes 0 of 1.
  struct Entry {
    int32_t kind, current, maximum, expectCurrent, expectMaximum;
  } entries[] = {
      {3, 2000000, 0, 1000000, 1000000},
      {3, -5, 0, 0, 1},
      {3, 40, 30, 40, 40},
      {0, -5, 0, -5, 0},  // an empty entry is left alone
  };
  for (int i = 0; i < 4; ++i) {
    a.m_aLegacyBuilding[i].nKind = entries[i].kind;
    a.m_aLegacyBuilding[i].nCurrent = entries[i].current;
    a.m_aLegacyBuilding[i].nMaximum = entries[i].maximum;
  }
  // Both forms that store the in-use word.
  for (int32_t v : {55, 56}) {
    CCastle b;
    EXPECT_TRUE(ReadFromBytes(m_dir, CastleBytes(m_dir, a, v),
                              [&](CFileStream& fs) { return b.Read(fs); }));
    EXPECT_EQ(b.m_adPolicyWeight[0], 1.0) << v;
    EXPECT_EQ(b.m_adPolicyWeight[3], 0.0) << v;
    EXPECT_EQ(b.m_adPolicyWeight[1], 0.25) << v;
    for (int i = 0; i < 4; ++i) {
      const CCastle::SLegacyBuilding& e = b.m_aLegacyBuilding[i];
      EXPECT_EQ(e.nCurrent, entries[i].expectCurrent) << v << " " << i;
      EXPECT_EQ(e.nMaximum, entries[i].expectMaximum) << v << " " << i;
      // The source castle never sets the previous values, so they can match only because Read
      // brings them in line with the corrected ones. An entry of kind 0 is passed over.
      if (entries[i].kind) {
        EXPECT_EQ(e.nPreviousCurrent, e.nCurrent) << v << " " << i;
        EXPECT_EQ(e.nPreviousMaximum, e.nMaximum) << v << " " << i;
      }
    }
  }
}

TEST_F(CastleRecordTest, UnknownVersionFailsAfterTheVersionWord) {
  // The nearest numbers on either side of the known range 45 to 59.
  for (int32_t v : {44, 60}) {
    CCastle b;
    uint32_t left = 0;
    EXPECT_FALSE(ReadFromBytes(m_dir, Ints({v, 1, 2, 3}),
                               [&](CFileStream& fs) { return b.Read(fs); }, &left));
    // Of four words only the first was consumed, leaving 3 * 4 = 12 bytes. The version that was
    // found stays in m_nVersion even though the read fails.
    EXPECT_EQ(left, 12u);
    EXPECT_EQ(b.m_nVersion, v);
  }
}

TEST_F(CastleRecordTest, DamagedRecordsFailWithinTheirBytes) {
  CCastle a;
  FillCastle(a, 5);
  const std::string good = WrittenBytes(m_dir, [&](CFileStream& fs) { a.Write(fs); });
  for (const DamagedCopy& d : MakeDamagedCopies(good, 60)) {
    CCastle b;
    const bool ok = ReadFromBytes(m_dir, d.bytes, [&](CFileStream& fs) { return b.Read(fs); });
    // Only a cut record is bound to fail. Other damage may leave a record that still reads, so
    // there the test asks no more than that Read comes back.
    if (d.kind == DamagedCopy::Truncated) {
      EXPECT_FALSE(ok) << d.offset;
    }
  }
}

// The oldest records carry seven further policy values after the second religion value; they
// replace what was read a moment before, in their own order. Whatever a record holds for the
// religion, it names one of the three.
TEST_F(CastleRecordTest, Version45PolicyValuesAndReligion) {
  CCastle a;
  FillCastle(a, 5);
  // 0.3125 is 5/16, exact in binary. The search stops at the first match, so no field stored
  // earlier may hold the same eight bytes.
  a.m_adPhilosophyWeights[2] = 0.3125;  // a marker to find the place in the bytes
  a.m_nPhilosophy = 7;
  // Version 46 is the nearest layout: apart from the version word, 45 differs from it only by the
  // seven doubles inserted below.
  std::string bytes = CastleBytes(m_dir, a, 46);
  char marker[8];
  std::memcpy(marker, &a.m_adPhilosophyWeights[2], 8);
  const size_t at = bytes.find(std::string(marker, 8));
  ASSERT_NE(at, std::string::npos);
  // After the share: the former religion value (8 bytes), then version 45's seven values.
  const double values[7] = {1.25, 99.0, 2.5, 3.5, 4.5, 5.5, 6.5};
  // 16 bytes skip the marker itself and the former religion value behind it. The version word at
  // offset 0 is then changed to 45; otherwise Read would take the new doubles for the fields that
  // follow.
  bytes.insert(at + 16, reinterpret_cast<const char*>(values), sizeof values);
  const int32_t v45 = 45;
  bytes.replace(0, 4, reinterpret_cast<const char*>(&v45), 4);

  CCastle b;
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return b.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(b.m_nVersion, 45);
  EXPECT_EQ(b.m_dReservedC, 1.25);
  EXPECT_EQ(b.m_dReservedE, 2.5);
  EXPECT_EQ(b.m_dReservedF, 3.5);
  EXPECT_EQ(b.m_dReservedG, 4.5);
  // FillCastle had set this field to 0.5, so 5.5 shows that the inserted value replaced the one
  // read before it.
  EXPECT_EQ(b.m_dReservedH, 5.5);
  EXPECT_EQ(b.m_dReservedI, 6.5);
  // The castle was written with religion 7, which is none of the three; Read turns it into 2.
  EXPECT_EQ(b.m_nPhilosophy, 2);
  EXPECT_EQ(b.m_dPersonnelCostFactor, 1.5);

  // Newer records keep the religion they store.
  CCastle c;
  // Version 49 is the first to keep the stored number as it is, even 7. Version 48 still has the
  // older form and comes back as 2.
  ASSERT_TRUE(ReadFromBytes(m_dir, CastleBytes(m_dir, a, 49), [&](CFileStream& fs) { return c.Read(fs); }));
  EXPECT_EQ(c.m_nPhilosophy, 7);
  CCastle d;
  ASSERT_TRUE(ReadFromBytes(m_dir, CastleBytes(m_dir, a, 48), [&](CFileStream& fs) { return d.Read(fs); }));
  EXPECT_EQ(d.m_nPhilosophy, 2);
}
