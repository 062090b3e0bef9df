/*
 * Checks that a replay's set-up, recorded orders and campaign survive being written and read back,
 * largely by comparing whole byte strings. One helper fills a replay with known values and another
 * writes a replay to a file and returns its bytes, so a test can write, read into a fresh object
 * and write again. Further tests cover older, unknown and cut input, a replay with no campaign, a
 * campaign record kept before the campaign changes, and the linking of generals to persons. The
 * last test does the round trip on the stored sample replay. The replay does not free its
 * campaign, so after a read the test has to take ownership of the one it was given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "support/CampaignLending.h"
#include "battle/ReplayBttlData.h"
#include "campaign/CampaignData.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "foundation/io/FileStream.h"
#include "persons/Person.h"
#include "sampledata/BattlefieldFiles.h"
#include "sampledata/ReplayFile.h"
#include "support/SampleSet.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

class ReplayBttlDataTest : public WorkDirTest {
 protected:
  std::string BytesOf(CReplayBttlData& r) {
    return WrittenBytes(m_dir, [&](CFileStream& fs) { r.Write(fs); });
  }
};

// The campaign is only borrowed and must outlive the replay's use of it; it may be null. The two
// seeds differ (55 and 1234), so mixing them up would show. Army i gets generals 100+i and 200+i,
// so the last general of army 3 is 203.
void Fill(CReplayBttlData& r, CCampaignData* pCampaign) {
  r.m_strBattlefieldName.AssignText("bttl_data_TerrainData_Brask_F1");
  r.m_nBattleType = 1;
  r.m_nRandomSeed = 55;
  for (int i = 0; i < 4; ++i) {
    r.m_aArmyInfo[i].m_nNationID = i;
    r.m_aArmyInfo[i].m_listGenerals.AddTail(100 + i);
    r.m_aArmyInfo[i].m_listGenerals.AddTail(200 + i);
  }
  r.m_pCampaignData = pCampaign;
  r.m_nReplaySeed = 1234;
  r.m_nLocalArmy = 0;
  r.m_nSecondHumanArmy = 1;
  // The later frame goes in first, so the order for frame 12 is at the front only if the insertion
  // sorts by frame.
  for (int frame : {40, 12}) {
    auto info = std::make_unique<COrderInfo>();
    info->m_nFrame = frame;
    info->m_nArmyIndex = 0;
    info->m_nDivisionNumber = 2;
    info->m_pOrder = std::make_unique<COrder>(__LINE__, __FILE__, 3, CPoint2i(frame, 7), -1,
                                              COrientation(), 512, -1);
    r.m_RecordedOrders.InsertSorted(std::move(info));
  }
}

TEST_F(ReplayBttlDataTest, RoundTripsByteForByteWithANewCampaign) {
  CCampaignData campaign(8);
  // A loaded campaign always holds its advisors' order: so does the one written here.
  campaign.FillShuffledOrder();
  CReplayBttlData r;
  Fill(r, &campaign);
  const std::string bytes = BytesOf(r);
  // The file opens with three 32-bit values: format version 2, replay seed 1234 and local army 0.
  // The second human army, 1, is the last four bytes.
  EXPECT_EQ(bytes.substr(0, 12), Ints({2, 1234, 0}));
  EXPECT_EQ(bytes.substr(bytes.size() - 4), Ints({1}));

  CReplayBttlData back;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  // Takes ownership of the campaign the read created. The replay keeps its plain pointer to it, so
  // this must stay alive until the replay has been written again below.
  std::unique_ptr<CCampaignData> read(back.m_pCampaignData);
  ASSERT_NE(read.get(), nullptr);
  EXPECT_NE(read.get(), &campaign);
  EXPECT_EQ(read->m_nCampaignID, 8);
  EXPECT_EQ(back.m_nReplaySeed, 1234);
  EXPECT_EQ(back.m_nSecondHumanArmy, 1);
  ASSERT_EQ(back.m_RecordedOrders.GetCount(), 2);
  EXPECT_EQ(back.m_RecordedOrders.m_lstRecords.front()->m_nFrame, 12);
  EXPECT_EQ(back.m_aArmyInfo[3].m_listGenerals.GetLast(), 203);
  EXPECT_EQ(BytesOf(back), bytes);
}

TEST_F(ReplayBttlDataTest, VersionOneOtherVersionsAndCutFiles) {
  CCampaignData campaign(8);
  CReplayBttlData r;
  Fill(r, &campaign);
  const std::string v2 = BytesOf(r);
  // Version 1 lacks the closing second human army, so dropping the last four bytes and changing
  // the low byte of the version from 2 to 1 gives a valid old file.
  std::string v1 = v2.substr(0, v2.size() - 4);
  v1[0] = 1;
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    int32_t version;
    int32_t secondHuman;
  };
  // An unknown version leaves the version at 0, while a cut file leaves the 9 set before the read.
  // Cutting six bytes removes the closing four-byte value and the last two bytes before it.
  // Without a stored second human army the field reads -1.
  const Case cases[] = {
      {"version 1", v1, true, 1, -1},
      {"unknown version", Ints({3}) + v2.substr(4), false, 0, -1},
      {"cut in the campaign", v2.substr(0, v2.size() - 6), false, 9, -1},
      {"cut in the orders", v2.substr(0, 30), false, 9, -1},
  };
  for (const Case& c : cases) {
    CReplayBttlData back;
    // Marker values that no input holds, so a failed read that touched the set-up would show.
    back.m_nReplayVersion = 9;
    back.m_strBattlefieldName.AssignText("before");
    back.m_aArmyInfo[1].m_nNationID = 77;
    EXPECT_EQ(ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) { return back.Read(fs); }), c.ok)
        << c.what;
    // Owns the campaign after a good read; a failed read must leave the pointer null.
    std::unique_ptr<CCampaignData> read(back.m_pCampaignData);
    EXPECT_EQ(read != nullptr, c.ok) << c.what;
    EXPECT_EQ(back.m_nReplayVersion, c.version) << c.what;
    EXPECT_EQ(back.m_nSecondHumanArmy, c.secondHuman) << c.what;
    // A replay read whole replaces the set-up; one that is not changes nothing of it.
    EXPECT_STREQ(back.m_strBattlefieldName.GetString(),
                 c.ok ? "bttl_data_TerrainData_Brask_F1" : "before")
        << c.what;
    EXPECT_EQ(back.m_aArmyInfo[1].m_nNationID, c.ok ? 1 : 77) << c.what;
    EXPECT_EQ(back.m_RecordedOrders.GetCount(), c.ok ? 2 : 0) << c.what;
  }
}

TEST_F(ReplayBttlDataTest, AReplayWithoutCampaignCarriesTheDefaultRecordAndReadsBackWithout) {
  CReplayBttlData r;
  Fill(r, nullptr);
  bool ok = false;
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { ok = r.Write(fs); });
  EXPECT_TRUE(ok);
  CReplayBttlData back;
  back.m_pCampaignData = nullptr;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(back.m_pCampaignData, nullptr);
  EXPECT_EQ(back.m_RecordedOrders.GetCount(), 2);
  EXPECT_EQ(BytesOf(back), bytes);
}

// The record kept when the recording starts stands in for the campaign the battle goes on to
// change, as long as the set-up holds that campaign; another campaign is written as it stands.
TEST_F(ReplayBttlDataTest, TheKeptCampaignRecordIsWrittenWhileTheSetUpHoldsThatCampaign) {
  CCampaignData campaign(8);
  CPerson* pGeneral = campaign.CreatePerson(100);
  pGeneral->m_nCulture = 2;
  CReplayBttlData r;
  Fill(r, &campaign);
  const std::string before = BytesOf(r);
  ASSERT_TRUE(r.KeepCampaignRecord());
  pGeneral->m_nCulture = 5;
  pGeneral->SetAlive(false, 0);
  // This replay has kept no record, so it writes the campaign as it stands now. That its bytes
  // differ from the earlier ones proves the changes reach the file; otherwise the next check would
  // pass even if nothing had been kept.
  CReplayBttlData live;
  Fill(live, &campaign);
  ASSERT_NE(BytesOf(live), before);
  EXPECT_EQ(BytesOf(r), before);

  CCampaignData other(9);
  r.m_pCampaignData = &other;
  live.m_pCampaignData = &other;
  EXPECT_EQ(BytesOf(r), BytesOf(live));
  // Without a campaign nothing is kept: the default record is written.
  r.m_pCampaignData = nullptr;
  EXPECT_TRUE(r.KeepCampaignRecord());
  live.m_pCampaignData = nullptr;
  EXPECT_EQ(BytesOf(r), BytesOf(live));
}

TEST_F(ReplayBttlDataTest, GeneralsAreLinkedThroughTheListOfTheBattleKind) {
  for (int32_t kind : {1, 2}) {
    CCampaignData campaign(8);
    CLentToCampaign lent(campaign);
    // Both persons have ID 100, so only the address of the linked person tells which list was
    // searched: the extra list for battle type 2, the ordinary one for type 1.
    CPerson inList, inExtra;
    inList.m_nID = 100;
    inExtra.m_nID = 100;
    campaign.m_personList.AddTail(&inList);
    campaign.m_extraPersonList.AddTail(&inExtra);
    CReplayBttlData r;
    Fill(r, &campaign);
    r.m_nBattleType = kind;
    r.RelinkPersons();
    ASSERT_EQ(r.m_aArmyInfo[0].m_apGenerals.size(), 2u) << kind;
    EXPECT_EQ(r.m_aArmyInfo[0].m_apGenerals[0], kind == 2 ? &inExtra : &inList) << kind;
    // General 200 is in neither list; his entry stays as null, so the linked persons keep the same
    // positions as the general IDs.
    EXPECT_EQ(r.m_aArmyInfo[0].m_apGenerals[1], nullptr) << kind;
    r.m_pCampaignData = nullptr;
  }
}

TEST_F(ReplayBttlDataTest, TheSampleReplayIsReadAndWrittenAgainUnchanged) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  const std::string stored = m_dir.ReadAll(sampledata::kSampleReplayFile);
  ASSERT_FALSE(stored.empty());
  CReplayBttlData replay;
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open(sampledata::kSampleReplayFile, "rb"));
    ASSERT_TRUE(replay.Read(fs));
  }
  std::unique_ptr<CCampaignData> campaign(replay.m_pCampaignData);
  ASSERT_NE(campaign.get(), nullptr);
  EXPECT_EQ(campaign->m_nCampaignID, sampledata::kSampleReplayCampaignID);
  EXPECT_STREQ(replay.m_strBattlefieldName.GetString(), sampledata::kOpenFieldName);
  EXPECT_EQ(replay.m_RecordedOrders.GetCount(), sampledata::kSampleReplayOrders);
  EXPECT_EQ(replay.m_nReplaySeed, replay.m_nRandomSeed);
  EXPECT_GT(replay.m_aFormationSets[0].m_ArmyFormations.m_lstFormations.size(), 0u);
  EXPECT_EQ(BytesOf(replay), stored);
}

}  // namespace
