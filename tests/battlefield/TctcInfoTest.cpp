/*
 * Checks how a CTctcInfo battle record is written to bytes, read back and copied. Fill gives a
 * record recognisable values, Bytes turns it into its file image, and ReadBack loads an image into
 * a new record, so the tests can compare images or patch one before reading it. Whether
 * m_pCampaignData is set decides the version written: 4 with a campaign, 5 without. A campaign
 * created by a read is deleted by the test, because the record does not free it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "foundation/io/FileStream.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

class TctcInfoTest : public WorkDirTest {
 protected:
  std::string Bytes(CTctcInfo& t) {
    return WrittenBytes(m_dir, [&](CFileStream& fs) { t.Write(fs); });
  }
  std::unique_ptr<CTctcInfo> ReadBack(const std::string& bytes) {
    auto t = std::make_unique<CTctcInfo>();
    ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { t->Read(fs); });
    return t;
  }
};

// Values mostly differ between fields and slots, so that swapped or skipped data shows up.
// m_pCampaignData is left alone, since setting it changes the version written.
void Fill(CTctcInfo& t) {
  t.m_nNumArmies = 3;
  t.m_nBattleKind = TCTC_KIND_CAMPAIGN;
  t.m_nPersonsFileID = 3733;
  t.m_nBattlefieldType = 4;
  t.m_nBattlefieldParam = 6;
  for (int i = 0; i < 4; ++i) {
    t.m_nLordIDs[i] = 100 + i;
    t.m_nStartDirections[i] = 2 * i;
    t.m_Facings[i].SetHeading(90.0f * i);
    t.m_nNationIDs[i] = 10 + i;
    t.m_eCivilizations[i] = i;
    t.m_nMorales[i] = 60 + i;
    t.m_nNationColors[i] = 5 + i;
    t.m_nNationFlagIDs[i] = 800 + i;
    CPlayer& p = t.m_PlayerSet.m_aPlayers[i];
    p.m_nSlot = i;
    p.m_nControlType = i == 0 ? 0 : 1;
    p.m_nPlayerID = 1;
    p.m_nRelations[i] = 1;
    p.m_nRelations[(i + 1) % 4] = 3;
    p.m_szName[0] = u'P';
    p.m_szName[1] = static_cast<char16_t>(u'0' + i);
  }
  t.m_strTerrainDataName.AssignText("bttl_data_TerrainData_Brask_F1");
  t.m_bCastleBattle = 1;
  t.m_nEngagementValue = 17;
  t.m_nCastleID = 33;
  t.m_nEngagementExtra = 2;
  t.m_mapArmyStrength.SetAt(4, 1200);
  t.m_mapArmyTroops.SetAt(4, 3000);
  t.m_mapArmyTroops.SetAt(9, 150);
  t.m_listSpecialItemIDs.AddTail(71);
  t.m_listSpecialItemIDs.AddTail(72);
  std::strcpy(t.m_szSpecialItemLabel, "LOCALTEXT_ITEMS");
  t.m_listRecruitIDs.AddTail(5);
  t.m_listOutcomeIDs.AddTail(6);
  t.m_nTrailingIDs[0] = 41;
  t.m_nTrailingIDs[1] = 42;
  t.m_nTrailingIDs[2] = 43;
  t.m_dwBattleFlags = 0x400;
  t.m_nBattleFlagValue = 8;
  t.m_bBattleSwitch = 1;
}

TEST_F(TctcInfoTest, ANewRecordHoldsItsDefaults) {
  CTctcInfo t;
  EXPECT_EQ(t.m_nBattleKind, 0);
  EXPECT_EQ(t.m_nPersonsFileID, -1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.m_nMorales[i], 50);
    EXPECT_EQ(t.m_nLordIDs[i], -1);
    EXPECT_EQ(t.m_nNationIDs[i], -1);
    EXPECT_EQ(t.m_nStartDirections[i], -1);
    EXPECT_EQ(t.m_Facings[i].GetHeading(), 0.0f);
    EXPECT_EQ(t.m_PlayerSet.m_aPlayers[i].m_nPlayerID, -1);
    EXPECT_FALSE(t.m_PlayerSet.m_aPlayers[i].IsHuman());
  }
  EXPECT_EQ(t.m_nBattleFlagValue, -1);
  EXPECT_EQ(t.m_pCampaignData, nullptr);
}

TEST_F(TctcInfoTest, WithACampaignVersionFourRoundTripsByteForByte) {
  CCampaignData campaign(12);
  // A loaded campaign always holds its advisors' order: so does the one written here.
  campaign.FillShuffledOrder();
  CTctcInfo t;
  Fill(t);
  t.m_pCampaignData = &campaign;
  const std::string bytes = Bytes(t);
  // Version, three ints, the 244-byte player block: the bytes without meaning are zero.
  ASSERT_GT(bytes.size(), 260u);
  EXPECT_EQ(bytes.substr(0, 16), Ints({4, 3, 4, 3733}));
  const std::string block = bytes.substr(16, 244);
  EXPECT_EQ(block.substr(0, 4), Ints({0}));
  // A slot takes 60 bytes after the block's leading int, so 4 + 60 is where slot 1 starts. The
  // last four ints are m_nRelations: Fill put 1 at index 1 and 3 at index 2.
  EXPECT_EQ(block.substr(4 + 60, 32), Ints({0, 1, 1, 1, 0, 1, 3, 0}));
  // The name follows as little-endian UTF-16. The literal is split because \01 in one piece would
  // be a single octal escape, and the length 4 is given because the text contains zero bytes.
  EXPECT_EQ(block.substr(4 + 60 + 32, 28),
            std::string("P\0" "1\0", 4) + std::string(24, '\0'));
  EXPECT_EQ(bytes.substr(260, 8), Ints({6, 1}));

  auto back = ReadBack(bytes);
  ASSERT_NE(back->m_pCampaignData, nullptr);
  EXPECT_NE(back->m_pCampaignData, &campaign) << "the read record refers to a new campaign";
  EXPECT_EQ(back->m_pCampaignData->m_nCampaignID, 12);
  // Fill put an id in both lists, so a zero count shows that they stay out of the file; equal
  // bytes alone could not.
  EXPECT_EQ(back->m_listRecruitIDs.GetCount(), 0) << "not saved";
  EXPECT_EQ(back->m_listOutcomeIDs.GetCount(), 0) << "not saved";
  EXPECT_EQ(back->m_PlayerSet.m_aPlayers[1].m_nRelations[2], 3);
  EXPECT_EQ(Bytes(*back), bytes);
  delete back->m_pCampaignData;
}

TEST_F(TctcInfoTest, WithoutACampaignVersionFiveMarksItsAbsence) {
  CTctcInfo t;
  Fill(t);
  const std::string bytes = Bytes(t);
  EXPECT_EQ(bytes.substr(0, 4), Ints({5}));
  auto back = ReadBack(bytes);
  EXPECT_EQ(back->m_pCampaignData, nullptr);
  EXPECT_EQ(back->m_listSpecialItemIDs.GetCount(), 2);
  EXPECT_STREQ(back->m_szSpecialItemLabel, "LOCALTEXT_ITEMS");
  EXPECT_EQ(back->m_bBattleSwitch, 1);
  EXPECT_EQ(Bytes(*back), bytes);
  // Garbage after the label's terminator never reaches the file.
  std::memset(t.m_szSpecialItemLabel + 20, 'x', 100);
  // The label has 15 characters, so its terminator sits at index 15 and the x bytes at 20 to 119
  // lie beyond it.
  EXPECT_EQ(Bytes(t), bytes);
}

TEST_F(TctcInfoTest, OlderVersionsLeaveWhatTheyLackAtTheDefaults) {
  CCampaignData campaign(3);
  CTctcInfo t;
  Fill(t);
  t.m_pCampaignData = &campaign;
  const std::string v4 = Bytes(t);
  // Each older version ends earlier: version 3 lacks flags, value and switch (9 bytes), version
  // 2 also the third trailing id, version 1 also the first two.
  struct Case {
    int32_t version;
    // Bytes taken off the end of the version 4 image: 9 is flags 4, value 4 and switch 1; 13 adds
    // the third trailing id; 21 adds the first two.
    size_t cut;
    int32_t trailing[3];
    uint32_t flags;
    int32_t value;
  };
  const Case cases[] = {{1, 21, {-1, -1, -1}, 0, -1},
                        {2, 13, {41, 42, -1}, 0, -1},
                        {3, 9, {41, 42, 43}, 0, -1},
                        {4, 0, {41, 42, 43}, 0x400, 8}};
  for (const Case& c : cases) {
    std::string bytes = v4.substr(0, v4.size() - c.cut);
    std::memcpy(bytes.data(), &c.version, 4);
    auto back = ReadBack(bytes);
    EXPECT_EQ(back->m_nNumArmies, 3) << c.version;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back->m_nTrailingIDs[i], c.trailing[i]) << c.version;
    EXPECT_EQ(back->m_dwBattleFlags, c.flags) << c.version;
    EXPECT_EQ(back->m_nBattleFlagValue, c.value) << c.version;
    ASSERT_NE(back->m_pCampaignData, nullptr) << c.version;
    delete back->m_pCampaignData;
  }
}

TEST_F(TctcInfoTest, ADamagedFileChangesNothing) {
  CTctcInfo t;
  Fill(t);
  const std::string good = Bytes(t);
  // Bytes takes a non-const reference, which a plain temporary could not bind to; the dereferenced
  // unique_ptr can, and lives until the call returns.
  const std::string fresh = Bytes(*std::make_unique<CTctcInfo>());
  for (const DamagedCopy& d : MakeDamagedCopies(good, 60)) {
    auto back = ReadBack(d.bytes);
    if (d.kind == DamagedCopy::Truncated) {
      EXPECT_EQ(Bytes(*back), fresh) << "cut at " << d.offset;
    }
    // Damage other than truncation may still load, with or without a campaign; deleting null does
    // nothing, so this line serves both outcomes.
    delete back->m_pCampaignData;
  }
  // An unknown version reads nothing more.
  std::string other = good;
  const int32_t six = 6;
  std::memcpy(other.data(), &six, 4);
  EXPECT_EQ(Bytes(*ReadBack(other)), fresh);
}

TEST_F(TctcInfoTest, AStoredNameWithoutTerminatorIsCutToTen) {
  CTctcInfo t;
  const std::string good = Bytes(t);
  std::string bytes = good;
  const size_t name = 16 + 4 + 32;  // slot 0's name units
  // Sets the low byte of eleven units, the high bytes being zero already. That leaves no
  // terminator among them, so the read must keep ten and end the string itself.
  for (size_t i = 0; i < 22; i += 2) bytes[name + i] = 'Q';
  auto back = ReadBack(bytes);
  EXPECT_EQ(std::u16string(back->m_PlayerSet.m_aPlayers[0].m_szName), std::u16string(10, u'Q'));
}

TEST_F(TctcInfoTest, CopyFromSharesPointersAndCopiesTheSetUp) {
  CCampaignData campaign(1);
  CTctcInfo t;
  Fill(t);
  t.m_pCampaignData = &campaign;
  CMultiPlayerInfo a, b;
  a.m_nSlot = 1;
  b.m_nSlot = 0;
  t.m_MultiSetupInfo.m_listHumanPlayers.InsertBySlot(&a);
  t.m_MultiSetupInfo.m_listHumanPlayers.InsertBySlot(&b);
  CTctcInfo copy;
  copy.CopyFrom(t);
  EXPECT_EQ(copy.m_pCampaignData, &campaign);
  EXPECT_EQ(copy.m_listOutcomeIDs.GetFirst(), 6);
  // b was inserted second but has slot 0, so it comes first; comparing addresses shows that the
  // copy refers to the same player objects.
  EXPECT_EQ(copy.m_MultiSetupInfo.m_listHumanPlayers.m_lstRecords.front(), &b);
  EXPECT_EQ(Bytes(copy), Bytes(t));
  // Both lists point at the locals a and b, which must not be deleted through them. t is declared
  // earlier and so outlives them, which is why its list is emptied too.
  copy.m_MultiSetupInfo.m_listHumanPlayers.Clear(false);
  t.m_MultiSetupInfo.m_listHumanPlayers.Clear(false);
}

}  // namespace
