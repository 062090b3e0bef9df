/*
 * Pins the byte layout of the player, player list and game description records and the rules for
 * reading them. An older version fills only the fields it has, an unknown one sets the version
 * field to 0, and bytes that end too early leave the object as it was. Expected bytes are spelled
 * out number by number, so a change in what Write puts out shows at once. The last test turns to
 * ownership: the same player pointers may sit in several lists, and a set-up must not delete the
 * ones it holds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/io/FileStream.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/records/MultiPlayerInfoList.h"
#include "multiplayer/records/MultiSetupInfo.h"
#include "multiplayer/records/MultiplayerGameInfo.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

class MultiRecordsTest : public WorkDirTest {};

template <class T>
std::string BytesOf(const TempWorkDir& dir, T& record) {
  return WrittenBytes(dir, [&](CFileStream& fs) { record.Write(fs); });
}

TEST_F(MultiRecordsTest, PlayerRecordRoundTripAndOlderVersion) {
  CMultiPlayerInfo fresh;
  const std::string bytes = BytesOf(m_dir, fresh);
  // Five numbers, one flag byte and four numbers make 20 + 1 + 16 = 37 bytes, the size the list
  // test counts on. The nation, 12 by default, comes last.
  EXPECT_EQ(bytes, Ints({2, -1, 9, 0, -1}) + std::string(1, '\0') + Ints({-1, -1, 1, 12}));
  CMultiPlayerInfo back;
  // Differs from the default 12, so the 12 expected below can only come from the bytes.
  back.m_nNationID = 3;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(back.m_nNationID, 12);
  EXPECT_EQ(BytesOf(m_dir, back), bytes);

  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    int32_t version, slot, nation;
  };
  // A version 1 record ends before the nation and so has 33 bytes. The slot is the first number
  // after the flag byte, here 1.
  const std::string v1 = Ints({1, 4, 2, 1, 6}) + std::string(1, '\1') + Ints({1, 0, 2});
  // The expected version tells three outcomes apart: 1 was read, 0 marks a refused version, and 7
  // is the value set beforehand, untouched because the record was cut at 30 of 33 bytes.
  const Case cases[] = {
      {"version 1 keeps the nation", v1, true, 1, 1, 12},
      {"unknown version", Ints({3}) + v1.substr(4), false, 0, -1, 12},
      {"cut", v1.substr(0, 30), false, 7, -1, 12},
  };
  for (const Case& c : cases) {
    CMultiPlayerInfo p;
    p.m_nVersion = 7;
    EXPECT_EQ(ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) { return p.Read(fs); }), c.ok)
        << c.what;
    EXPECT_EQ(p.m_nVersion, c.version) << c.what;
    EXPECT_EQ(p.m_nSlot, c.slot) << c.what;
    EXPECT_EQ(p.m_nNationID, c.nation) << c.what;
  }

  CMultiPlayerInfo to;
  to.m_nArmyIndex = 1;
  to.m_nRefCount = 4;
  CMultiPlayerInfo from;
  from.m_nSlot = 1;
  from.m_nArmyIndex = 0;
  from.m_bReady = true;
  // The copy takes the slot and the ready flag but leaves the army index and the reference count
  // of the target, which are 1 and 4 here.
  to.CopyFrom(from);
  EXPECT_EQ(to.m_nSlot, 1);
  EXPECT_TRUE(to.m_bReady);
  EXPECT_EQ(to.m_nArmyIndex, 1);
  EXPECT_EQ(to.m_nRefCount, 4);
}

TEST_F(MultiRecordsTest, PlayerListInsertsBySlotAndRoundTripsThroughBuffers) {
  CMultiPlayerInfoList list;
  EXPECT_EQ(BytesOf(m_dir, list), Ints({1, 0}));
  auto* a = new CMultiPlayerInfo();
  auto* b = new CMultiPlayerInfo();
  auto* c = new CMultiPlayerInfo();
  a->m_nSlot = 1;
  b->m_nSlot = 0;
  c->m_nSlot = 1;
  list.InsertBySlot(a);
  list.InsertBySlot(b);
  // Shares slot 1 with a record already in the list and must land behind it: equal slots keep the
  // order in which they were inserted.
  list.InsertBySlot(c);
  EXPECT_EQ(std::vector<CMultiPlayerInfo*>(list.m_lstRecords.begin(), list.m_lstRecords.end()),
            (std::vector<CMultiPlayerInfo*>{b, a, c}));

  const int size = list.GetSerializedSize();
  // Version and count take 8 bytes and each player 37, so three players give 119.
  EXPECT_EQ(size, 8 + 3 * 37);
  std::vector<char> buffer(static_cast<size_t>(size));
  list.SaveToBuffer(buffer.data(), size);
  CMultiPlayerInfoList back;
  EXPECT_TRUE(back.LoadFromBuffer(buffer.data(), size));
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(back.m_lstRecords.front()->m_nSlot, 0);
  EXPECT_EQ(BytesOf(m_dir, back), BytesOf(m_dir, list));
  EXPECT_TRUE(m_dir.List().size() <= 2u) << "the temporary files are deleted";

  CMultiPlayerInfoList shared;
  shared.AppendAll(list);
  EXPECT_EQ(shared.m_lstRecords.back(), c);
  // Both lists hold the same three pointers. Emptying this one with false leaves the records to
  // the other list, so that they are not deleted twice.
  shared.Clear(false);
}

TEST_F(MultiRecordsTest, PlayerListRefusesWhatItCannotReadWhole) {
  CMultiPlayerInfo p;
  const std::string player = BytesOf(m_dir, p);
  struct Case {
    const char* what;
    std::string bytes;
    int32_t version;
  };
  // The first case announces over two billion records but brings one; the second lacks a single
  // byte of its last record. Cutting four bytes off the player removes its version, which the
  // third case replaces with 9. Only an unknown version of the list itself changes the list's
  // version field.
  const Case cases[] = {
      {"count beyond the bytes", Ints({1, 0x7fffffff}) + player, 5},
      {"second record cut", Ints({1, 2}) + player + player.substr(0, 36), 5},
      {"record of an unknown version", Ints({1, 1, 9}) + player.substr(4), 5},
      {"unknown list version", Ints({2, 1}) + player, 0},
  };
  for (const Case& c : cases) {
    CMultiPlayerInfoList list;
    list.m_nVersion = 5;
    // This record must survive every refusal, so the list may replace its content only after all
    // new records have been read.
    list.InsertBySlot(new CMultiPlayerInfo());
    EXPECT_FALSE(ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) { return list.Read(fs); }))
        << c.what;
    EXPECT_EQ(list.GetCount(), 1) << c.what;
    EXPECT_EQ(list.m_nVersion, c.version) << c.what;
  }
}

TEST_F(MultiRecordsTest, DamagedPeerBytesChangeNothingTheyCannotFillWhole) {
  CMultiPlayerInfoList players;
  for (int slot : {1, 0}) {
    auto* p = new CMultiPlayerInfo();
    p->m_nSlot = slot;
    players.InsertBySlot(p);
  }
  CMultiplayerGameInfo game;
  game.m_strBattlefield.AssignText("bttl_data_TerrainData_Brask_F1");
  for (const DamagedCopy& c : MakeDamagedCopies(BytesOf(m_dir, players), 80)) {
    CMultiPlayerInfoList list;
    // A damaged copy may still load, for instance when a changed byte gives another valid number.
    // Only a refused one must leave the list empty.
    if (!list.LoadFromBuffer(c.bytes.data(), static_cast<int>(c.bytes.size()))) {
      EXPECT_EQ(list.GetCount(), 0) << c.kind << " at " << c.offset;
    }
  }
  const std::string fresh = BytesOf(m_dir, *std::make_unique<CMultiplayerGameInfo>());
  for (const DamagedCopy& c : MakeDamagedCopies(BytesOf(m_dir, game), 80)) {
    CMultiplayerGameInfo g;
    if (!g.LoadFromBuffer(c.bytes.data(), static_cast<int>(c.bytes.size()))) {
      EXPECT_EQ(BytesOf(m_dir, g), fresh) << c.kind << " at " << c.offset;
    }
  }
}

TEST_F(MultiRecordsTest, GameDescriptionRoundTripsAndReadsVersionOne) {
  CMultiplayerGameInfo fresh;
  const std::string bytes = BytesOf(m_dir, fresh);
  // The eight bytes are the text 0.0 in UTF-16 with its terminator. The literal is split because a
  // 0 directly after \0 would be read as part of the octal escape, and the length is given because
  // the text contains zeros.
  EXPECT_EQ(bytes, Ints({2}) + std::string(1, '\0') + Ints({5000, 0, 0}) +
                       std::string("0\0.\0" "0\0\0\0", 8) + Ints({3, -1, 1542, 0, 1, 8, 0}));
  CMultiplayerGameInfo back;
  back.m_nGold = 1;
  back.m_strVersion.Assign(u"x");
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(back.m_strVersion.m_strText, u"0.0");
  EXPECT_EQ(back.m_nGold, 5000);
  EXPECT_EQ(back.m_Date.m_nHour, 8);
  EXPECT_EQ(BytesOf(m_dir, back), bytes);

  CMultiplayerGameInfo g;
  g.m_strBattlefield.AssignText("bttl_data_TerrainData_Brask_F1");
  g.m_nGold = 900;
  g.m_nAttackTime = 0;
  g.SetDate(CDate(1560, 4, 2, 6, 0));
  const int size = g.GetSerializedSize();
  std::vector<char> buffer(static_cast<size_t>(size));
  g.SaveToBuffer(buffer.data(), size);
  // The last seven numbers, 28 bytes, hold the attack time and the date among them. Without these
  // and with a first byte of 1, the record is a version 1 record.
  std::string v1(buffer.data(), buffer.size() - 28);
  v1[0] = 1;
  CMultiplayerGameInfo old;
  // Unlike the 0 saved above, so a value wrongly taken from the bytes would show.
  old.m_nAttackTime = 1;
  EXPECT_TRUE(old.LoadFromBuffer(v1.data(), static_cast<int>(v1.size())));
  EXPECT_STREQ(old.m_strBattlefield.GetString(), "bttl_data_TerrainData_Brask_F1");
  EXPECT_EQ(old.m_nGold, 900);
  EXPECT_EQ(old.m_nAttackTime, 1) << "version 1 keeps the attack time";
  EXPECT_EQ(old.m_Date.m_nYear, 1542) << "and the date";

  // Cut anywhere, or of an unknown version, the record stays as it was.
  const std::string good(buffer.data(), buffer.size());
  // Starts with no bytes at all and stays below the full size, so each length must be refused.
  for (size_t len = 0; len < good.size(); len += 3) {
    CMultiplayerGameInfo r;
    EXPECT_FALSE(r.LoadFromBuffer(good.data(), static_cast<int>(len))) << len;
    EXPECT_EQ(BytesOf(m_dir, r), bytes) << len;
  }
  std::string other = good;
  other[0] = 3;
  CMultiplayerGameInfo r;
  EXPECT_FALSE(r.LoadFromBuffer(other.data(), static_cast<int>(other.size())));
  EXPECT_EQ(r.m_nVersion, 0);
}

TEST_F(MultiRecordsTest, SetUpSharesPlayersAndNeverDeletesThem) {
  // The players live on the stack, so a set-up that deleted one would be freeing memory that never
  // came from new.
  CMultiPlayerInfo one, zero, cpu;
  one.m_nSlot = 1;
  zero.m_nSlot = 0;
  cpu.m_nSlot = 1;
  auto from = std::make_unique<CMultiSetupInfo>();
  from->m_GameInfo.m_nGold = 700;
  WideStrNCopy(from->m_szSessionName, u"Game", 51);
  from->m_bIsHost = true;
  from->m_listHumanPlayers.m_lstRecords = {&one, &zero};
  from->m_listComputerPlayers.m_lstRecords = {&cpu};
  from->m_listClosedSlots.AddTail(3);

  auto to = std::make_unique<CMultiSetupInfo>();
  // The copy must replace this 9 with the 3 of the source, not add to it.
  to->m_listClosedSlots.AddTail(9);
  to->CopyFrom(*from);
  EXPECT_EQ(to->m_GameInfo.m_nGold, 700);
  EXPECT_EQ(std::u16string(to->m_szSessionName), u"Game");
  EXPECT_TRUE(to->m_bIsHost);
  // The source holds slot 1 before slot 0; the copy comes out sorted by slot.
  EXPECT_EQ(std::vector<CMultiPlayerInfo*>(to->m_listHumanPlayers.m_lstRecords.begin(),
                                           to->m_listHumanPlayers.m_lstRecords.end()),
            (std::vector<CMultiPlayerInfo*>{&zero, &one}));
  EXPECT_EQ(to->m_listComputerPlayers.m_lstRecords.front(), &cpu);
  EXPECT_EQ(to->m_listClosedSlots.m_lstValues, std::list<int32_t>{3});
  // Two set-ups hold this player now, yet the count is 1, so it cannot be read as the number of
  // holders.
  EXPECT_EQ(one.m_nRefCount, 1);
  EXPECT_EQ(zero.m_nRefCount, 1);

  to->Reset();
  EXPECT_EQ(to->m_GameInfo.m_nGold, 700) << "the game description stays";
  EXPECT_EQ(to->m_listHumanPlayers.GetCount(), 0);
  EXPECT_FALSE(to->m_bIsHost);
  // Fills the set-up again so that it is destroyed while it holds shared players. Reset above only
  // emptied it; reset on the pointer below runs the destructor.
  to->CopyFrom(*from);
  to.reset();
  from.reset();
  // The sanitizer build would report a record freed by a set-up.
  EXPECT_EQ(one.m_nSlot, 1);
  EXPECT_EQ(cpu.m_nRefCount, 1);
}

}  // namespace
