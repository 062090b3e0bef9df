/*
 * Checks how a player record is written, read back, copied and reset. One half writes a filled
 * sample through a CFileStream and compares the raw bytes; the other feeds hand-built bytes to
 * Read and looks at the fields afterwards. The version 2 layout held here is eight 32-bit words,
 * version first, then a zero-terminated UTF-16 name. The last test changes the global
 * g_nLocalPlayerID and must put it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/io/FileStream.h"
#include "menus/records/Player.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

class PlayerTest : public WorkDirTest {};

CPlayer Sample() {
  CPlayer p;
  p.m_nSlot = 2;
  p.m_nControlType = 0;
  p.m_nPlayerID = 7;
  p.m_nRelations[0] = 1;
  p.m_nRelations[1] = 3;
  p.m_nRelations[2] = 1;
  const char16_t name[] = u"Ann %d";  // a per-cent sign is kept as it is
  // Copies seven units, six characters and the terminator, which is why the written name takes 14
  // bytes.
  for (size_t i = 0; i < sizeof name / 2; ++i) p.m_szName[i] = name[i];
  return p;
}

TEST_F(PlayerTest, WritesVersionTwoAndReadsItBackByteForByte) {
  CPlayer p = Sample();
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { p.Write(fs); });
  EXPECT_EQ(p.m_nVersion, 2);
  EXPECT_EQ(bytes, Ints({2, 2, 0, 7, 1, 3, 1, 0}) +
                       std::string(reinterpret_cast<const char*>(u"Ann %d"), 14));
  CPlayer back;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_TRUE(back == p);
  EXPECT_EQ(std::u16string(back.m_szName), u"Ann %d");
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { back.Write(fs); }), bytes);
}

TEST_F(PlayerTest, ReadsEachVersionOrRefusesIt) {
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    int32_t version;
    std::u16string name;
    int32_t slot;
  };
  // Slot, control type, player ID and four relations make 28 bytes after the version word; keeping
  // 20 of them ends the data after the second relation.
  const std::string ids = Ints({1, 1, 5, 1, 1, 0, 0});
  const Case cases[] = {
      {"version 1 has no name", Ints({1}) + ids, true, 1, u"Old", 1},
      {"version 2", Ints({2}) + ids + std::string("B\0\0\0", 4), true, 2, u"B", 1},
      {"unknown version", Ints({3}) + ids, false, 0, u"Old", 9},
      {"cut in the relations", Ints({2}) + ids.substr(0, 20), false, 5, u"Old", 9},
      {"name without terminator", Ints({2}) + ids + std::string("B\0", 2), false, 5, u"Old", 9},
  };
  for (const Case& c : cases) {
    CPlayer p;
    // No case's bytes hold these values, so they show what a refused read leaves alone: slot 9 and
    // the name stay, an unknown version sets m_nVersion to 0, and data cut short leaves it at 5.
    p.m_nSlot = 9;
    p.m_nVersion = 5;
    p.m_szName[0] = u'O';
    p.m_szName[1] = u'l';
    p.m_szName[2] = u'd';
    EXPECT_EQ(ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) { return p.Read(fs); }), c.ok)
        << c.what;
    EXPECT_EQ(p.m_nVersion, c.version) << c.what;
    EXPECT_EQ(std::u16string(p.m_szName), c.name) << c.what;
    EXPECT_EQ(p.m_nSlot, c.slot) << c.what;
  }
}

TEST_F(PlayerTest, ALongStoredNameIsCutToTenCharacters) {
  const std::u16string name = u"ABCDEFGHIJKLMNOP";
  // The name takes 34 bytes, 16 characters and a terminator. Read keeps ten characters but must
  // consume all 34 bytes, so that just the 4-byte word 77 is left.
  const std::string bytes = Ints({2, 0, 0, 1, 1, 0, 0, 0}) +
                            std::string(reinterpret_cast<const char*>(name.c_str()),
                                        (name.size() + 1) * 2) +
                            Ints({77});
  CPlayer p;
  uint32_t left = 0;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return p.Read(fs); }, &left));
  EXPECT_EQ(std::u16string(p.m_szName), u"ABCDEFGHIJ");
  EXPECT_EQ(left, 4u) << "the whole stored name is passed over";
}

TEST_F(PlayerTest, CopyLocalAndHuman) {
  CPlayer p;
  EXPECT_FALSE(p.IsHuman());
  EXPECT_FALSE(p.IsLocalPlayer());
  CPlayer from = Sample();
  for (char16_t& c : from.m_szName) c = u'Z';  // no terminator at all
  p.m_nVersion = 1;
  p.CopyFrom(from);
  EXPECT_EQ(std::u16string(p.m_szName), std::u16string(10, u'Z'));
  EXPECT_EQ(p.m_nVersion, 1) << "the version word is not copied";
  EXPECT_EQ(p.m_nRelations[1], 3);
  EXPECT_TRUE(p.IsHuman());
  const int32_t old = g_nLocalPlayerID;
  EXPECT_EQ(old, 1);
  // A failed EXPECT does not end the test, so the global is restored even when the check in
  // between fails.
  g_nLocalPlayerID = 7;
  EXPECT_TRUE(p.IsLocalPlayer());
  g_nLocalPlayerID = old;
  EXPECT_FALSE(p.IsLocalPlayer());

  CPlayerSet a, b;
  b.m_aPlayers[3] = Sample();
  a.CopyFrom(b);
  EXPECT_TRUE(a.m_aPlayers[3] == b.m_aPlayers[3]);
  a.Reset();
  EXPECT_EQ(a.m_aPlayers[3].m_nPlayerID, -1);
  EXPECT_EQ(a.m_aPlayers[3].m_szName[0], 0);
}

}  // namespace
