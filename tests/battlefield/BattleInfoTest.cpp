/*
 * Checks how a battle set-up is saved, loaded and copied. One helper fills a set-up with distinct
 * values and another turns it into bytes, so that two set-ups can be compared by their written
 * form. The tests cover the round trip through a file and a memory buffer, older record versions,
 * damaged input and a direct copy, which also carries members that the bytes leave out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/BattleInfo.h"
#include "foundation/io/FileStream.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

class BattleInfoTest : public WorkDirTest {};

// Also sets the replay name and the record flag, which are not written, so that the tests can tell
// a byte round trip from a direct copy.
void Fill(CBattleInfo& b) {
  b.m_strBattlefieldName.AssignText("bttl_data_TerrainData_Brask_C1");
  b.m_nBattlefieldNumber = 1;
  b.m_nWeather = 5;
  b.m_nTacticsSetting = 3;
  b.m_nBattleType = 2;
  b.m_nAfterBattleValue = 11;
  b.m_anResultSetup[0] = 1;
  b.m_anResultSetup[1] = 2;
  b.m_anResultSetup[2] = 3;
  b.m_anResultSetup[3] = 4;
  // Values depend on the army index, so armies read back in the wrong order would show: army 3 has
  // general 203 and army 2 has heading 180.
  for (int i = 0; i < 4; ++i) {
    CArmyInfo& a = b.m_aArmyInfo[i];
    a.m_nNationID = 10 + i;
    a.m_nLordID = 100 + i;
    a.m_Orientation.SetHeading(90.0f * i);
    a.m_ptStartPosition = CPoint2i(1000 * i, 500);
    a.m_listGenerals.AddTail(200 + i);
    a.m_Player.m_nControlType = i == 0 ? 0 : 1;
    a.m_Player.m_nRelations[i] = 1;
    a.m_Player.m_szName[0] = u'A';
    a.SetGeneralID(0, 200 + i);
    a.SetDivInitBehaviour(3, 512);
    a.m_BattleEndConditions.m_dwFlags = 0x40;
    a.m_BattleEndConditions.m_lstPoints.AddTail(CPoint2i(7, 7));
  }
  b.m_nRandomSeed = 987;
  b.m_nAuxValue = 4;
  b.m_aIDMaps[0].SetAt(5, 6);
  b.m_aIDMaps[1].SetAt(7, 8);
  b.m_nExtraValue = 12;
  b.m_anBraskValues[0] = 21;
  b.m_anBraskValues[1] = 22;
  b.m_anBraskValues[2] = 23;
  b.m_Date = CDate(1561, 3, 4, 10, 0);
  b.m_dwFlags = 0x81;
  b.m_nPersonID = 300;
  b.m_bPersonFlag = true;
  std::strcpy(b.m_szReplayName, "replay1");
  b.m_bRecordReplay = true;
}

std::string Bytes(const TempWorkDir& dir, CBattleInfo& b) {
  return WrittenBytes(dir, [&](CFileStream& fs) { b.Write(fs); });
}

TEST_F(BattleInfoTest, RoundTripCarriesEveryPersistedMember) {
  auto b = std::make_unique<CBattleInfo>();
  Fill(*b);
  const std::string bytes = Bytes(m_dir, *b);
  auto back = std::make_unique<CBattleInfo>();
  // Starts at 1 so that the zero checked below must come from the reader, showing that the whole
  // record was consumed.
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return back->Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back->m_nVersion, 10);
  EXPECT_EQ(Bytes(m_dir, *back), bytes);
  EXPECT_STREQ(back->m_strBattlefieldName.GetString(), "bttl_data_TerrainData_Brask_C1");
  EXPECT_EQ(back->m_anResultSetup[1], 2);
  EXPECT_EQ(back->m_aArmyInfo[2].m_Orientation.GetHeading(), 180.0f);
  EXPECT_EQ(back->m_aArmyInfo[3].m_listGenerals.GetFirst(), 203);
  EXPECT_TRUE(back->m_aArmyInfo[0].m_Player.IsHuman());
  EXPECT_EQ(back->m_aArmyInfo[1].GetDivInitBehaviour(3), 512);
  EXPECT_EQ(back->m_aArmyInfo[1].m_BattleEndConditions.m_lstPoints.GetCount(), 1);
  EXPECT_EQ(back->m_Date.m_nYear, 1561);
  EXPECT_TRUE(back->m_bPersonFlag);
  // Not in the bytes: the replay name and flags, the pointers, the multiplayer set-up.
  EXPECT_STREQ(back->m_szReplayName, "");
  EXPECT_FALSE(back->m_bRecordReplay);
  // The byte copies agree with the file form and leave no temporary file behind.
  const int size = b->GetSerializedSize();
  // Callers size their buffer by this value, so it must match the written length exactly.
  EXPECT_EQ(size, static_cast<int>(bytes.size()));
  std::vector<char> buffer(static_cast<size_t>(size));
  b->SaveToBuffer(buffer.data(), size);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), bytes);
  auto peer = std::make_unique<CBattleInfo>();
  ASSERT_TRUE(peer->LoadFromBuffer(buffer.data(), size));
  EXPECT_EQ(Bytes(m_dir, *peer), bytes);
  // No file name starting with BI may remain in the work directory.
  for (const std::string& f : m_dir.List()) EXPECT_NE(f.rfind("BI", 0), 0u) << f;
}

TEST_F(BattleInfoTest, OlderVersionsKeepWhatTheyDoNotCarry) {
  auto src = std::make_unique<CBattleInfo>();
  Fill(*src);
  // Items 2 to 6 of the record, composed with the members' own writers.
  const std::string head = WrittenBytes(m_dir, [&](CFileStream& fs) {
    src->m_strBattlefieldName.Write(fs);
    // In order: battlefield number, weather, tactics setting, battle type and after-battle value,
    // then the result set-ups by index 0, 2, 1, 3, so the middle two are swapped against the
    // array.
    for (int32_t v : {1, 5, 3, 2, 11, 1, 3, 2, 4}) fs.WriteInt(v);
    for (CArmyInfo& a : src->m_aArmyInfo) a.Write(fs);
    fs.WriteInt(987);
    fs.WriteInt(4);
  });
  const std::string maps = WrittenBytes(m_dir, [&](CFileStream& fs) {
    for (CUIntMap& m : src->m_aIDMaps) m.Write(fs);
  });
  auto b = std::make_unique<CBattleInfo>();
  // Version 4 has no maps in its record, so this entry shows that reading empties them and does
  // not keep old content.
  b->m_aIDMaps[0].SetAt(1, 1);
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, Ints({4}) + head, [&](CFileStream& fs) { return b->Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(b->m_nVersion, 4);
  EXPECT_EQ(b->m_nRandomSeed, 987);
  EXPECT_TRUE(b->m_aIDMaps[0].m_mapValues.empty());
  EXPECT_EQ(b->m_nExtraValue, -1);
  EXPECT_EQ(b->m_anBraskValues[0], -1);
  EXPECT_EQ(b->m_Date.m_nYear, CDate().m_nYear);
  // Version 7 adds the maps, the extra value and two of the three Brask values. The third falls
  // back to -1 even though the object is being reused.
  ASSERT_TRUE(ReadFromBytes(
      m_dir, Ints({7}) + head + maps + Ints({12, 21, 22}),
      [&](CFileStream& fs) { return b->Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(b->m_anBraskValues[1], 22);
  EXPECT_EQ(b->m_anBraskValues[2], -1);
  EXPECT_EQ(b->m_aIDMaps[1].m_mapValues.at(7), 8u);
  // These lie just outside the accepted range. Such a refusal sets the version to 0 and empties
  // the maps, but the seed from the previous read stays.
  for (int version : {3, 11}) {
    EXPECT_FALSE(
        ReadFromBytes(m_dir, Ints({version}) + head, [&](CFileStream& fs) { return b->Read(fs); }));
    EXPECT_EQ(b->m_nVersion, 0);
    EXPECT_TRUE(b->m_aIDMaps[1].m_mapValues.empty());
    EXPECT_EQ(b->m_nRandomSeed, 987);
  }
}

TEST_F(BattleInfoTest, DamagedPeerBytesChangeNothing) {
  auto src = std::make_unique<CBattleInfo>();
  Fill(*src);
  const std::string bytes = Bytes(m_dir, *src);
  auto b = std::make_unique<CBattleInfo>();
  for (const DamagedCopy& d : MakeDamagedCopies(bytes)) {
    const bool ok = b->LoadFromBuffer(d.bytes.data(), static_cast<int>(d.bytes.size()));
    // Only a truncated copy is sure to fail. Other damage may just change a value and still load,
    // so those copies are checked only when they are refused.
    if (d.kind == DamagedCopy::Truncated) {
      EXPECT_FALSE(ok) << d.offset;
    }
    if (!ok) {
      EXPECT_EQ(b->m_nVersion, 0) << d.offset;
      EXPECT_STREQ(b->m_strBattlefieldName.GetString(), "") << d.offset;
      EXPECT_EQ(b->m_aArmyInfo[0].m_nNationID, -1) << d.offset;
    } else {
      // A load that succeeded leaves its values behind; a fresh object lets the next copy start
      // from the defaults.
      b = std::make_unique<CBattleInfo>();
    }
  }
  // An over-long battlefield name is refused too.
  const std::string longName(400, 'x');
  // The offset skips the 4-byte version and the old name with its end byte, 30 + 1 = 31. The rest
  // of the record is intact, so only the name can cause the refusal.
  EXPECT_FALSE(ReadFromBytes(m_dir,
                             Ints({10}) + longName + std::string(1, '\0') + bytes.substr(4 + 31),
                             [&](CFileStream& fs) { return b->Read(fs); }));
}

TEST_F(BattleInfoTest, SetEqualToCopiesUnderTheReentrantLock) {
  auto src = std::make_unique<CBattleInfo>();
  Fill(*src);
  CMultiPlayerInfo players[2];
  for (CMultiPlayerInfo& p : players) src->m_MultiSetup.m_listHumanPlayers.InsertBySlot(&p);
  src->m_bLoopReplays = true;
  // Any non-null address will do, as the test only compares the pointer.
  src->m_pBattlefield = reinterpret_cast<CBattlefield*>(src.get());
  auto dst = std::make_unique<CBattleInfo>();
  // The copy takes the destination's lock again from the thread that already holds it.
  plat::Lock held(dst->m_MultiSetup.m_Lock);
  // The lock object is declared after the destination, so it is released before the set-up that
  // contains the lock is destroyed.
  dst->SetEqualTo(*src);
  EXPECT_EQ(dst->m_MultiSetup.m_listHumanPlayers.GetCount(), 2);
  EXPECT_STREQ(dst->m_szReplayName, "replay1");
  EXPECT_TRUE(dst->m_bRecordReplay);
  EXPECT_TRUE(dst->m_bLoopReplays);
  EXPECT_EQ(dst->m_pBattlefield, src->m_pBattlefield);
  EXPECT_EQ(dst->m_nVersion, 0);
  // Equal bytes cover the persisted members; the checks above cover those that are copied but not
  // written.
  EXPECT_EQ(Bytes(m_dir, *dst), Bytes(m_dir, *src));
  // Both set-ups only refer to the players.
  dst->m_MultiSetup.m_listHumanPlayers.Clear(false);
  // The players are local objects, so both lists have to let go of them without deleting.
  src->m_MultiSetup.m_listHumanPlayers.Clear(false);
}

}  // namespace
