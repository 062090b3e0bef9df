/*
 * Writes lists of campaigns to bytes, reads them back and checks which campaigns come out, for
 * whole lists, chosen ids, repeated ids, shifted positions and damaged input. ListBytes and Read
 * carry the data through files in the test's work folder, and IdsOf turns a list into a string
 * that shows both its members and their order. Some tests look into the bytes directly: a format
 * word, a count, then in format 201 an index of id and offset pairs ahead of the records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "foundation/io/FileStream.h"
#include "support/CampaignFixture.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

namespace {

class CampaignDataListTest : public LogFileTest {
 protected:
  // A list of fresh campaigns of the ids, written.
  std::string ListBytes(std::initializer_list<int32_t> ids, int32_t nFormat = 201) {
    CCampaignDataList list;
    for (int32_t id : ids) {
      auto* p = new CCampaignData(id);
      p->FillShuffledOrder();
      list.Add(p);
    }
    std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(list.Write(fs)); });
    if (nFormat == 200) {
      // The same records without the index.
      const size_t n = ids.size();
      // Format 200 is made from the written bytes by cutting off the two header words and n index
      // entries of 8 bytes each, then putting a new header in front. For three ids 32 bytes go and
      // 8 come back, so the records themselves are unchanged.
      bytes = Ints({200, static_cast<int32_t>(n)}) + bytes.substr(8 + 8 * n);
    }
    return bytes;
  }
  // Without an id set every campaign of the bytes is read.
  bool Read(CCampaignDataList& list, const std::string& bytes,
            const std::set<int32_t>* pIDs = nullptr) {
    return ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return list.Read(fs, pIDs); });
  }
  static std::string IdsOf(const CCampaignDataList& list) {
    std::string s;
    for (const CCampaignData* p : list.m_lstCampaigns) s += std::to_string(p->m_nCampaignID) + " ";
    return s;
  }
  // Copies the four bytes because the position need not be aligned for an int. The caller must
  // keep at + 4 within the bytes.
  static int32_t IntAt(const std::string& bytes, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
};

TEST_F(CampaignDataListTest, AnEmptyListIsTheFormatWordAndACountOfNothing) {
  const std::string bytes = ListBytes({});
  EXPECT_EQ(bytes, Ints({201, 0}));
  CCampaignDataList list;
  list.Add(new CCampaignData(4));  // what the list held goes
  EXPECT_TRUE(Read(list, bytes));
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(CampaignDataListTest, AnIdSetPicksCampaignsByTheIndexOrInFileOrderWithoutIt) {
  const std::set<int32_t> five = {5};
  // No record has id 9, and the read still succeeds with the two campaigns it finds.
  const std::set<int32_t> someIDs = {7, 3, 9};
  for (int32_t nFormat : {201, 200}) {
    SCOPED_TRACE(nFormat);
    const std::string bytes = ListBytes({3, 5, 7}, nFormat);
    CCampaignDataList list;
    EXPECT_TRUE(Read(list, bytes, &five));
    EXPECT_EQ(IdsOf(list), "5 ");
    EXPECT_TRUE(Read(list, bytes, &someIDs));
    EXPECT_EQ(IdsOf(list), "3 7 ");
    EXPECT_TRUE(Read(list, bytes));
    EXPECT_EQ(IdsOf(list), "3 5 7 ");
  }
}

TEST_F(CampaignDataListTest, TheIndexNamesEachCampaignsOwnRecordAlsoForARepeatedId) {
  const std::string bytes = ListBytes({3, 3, 8});
  // The threshold drops to 0 before the second list is written, so that the message about the
  // repeated id reaches the log.
  g_nLogThreshold = 0;
  (void)ListBytes({3, 3});
  EXPECT_NE(Log().find("campaign id 3 is in the list twice"), std::string::npos);
  // Entries (3, o1), (3, o2), (8, o3): every offset points at a record of its own id.
  const int32_t o1 = IntAt(bytes, 12), o2 = IntAt(bytes, 20), o3 = IntAt(bytes, 28);
  // The first record starts right behind the header and three index entries: 8 + 24 = 32.
  EXPECT_EQ(o1, 8 + 3 * 8);
  EXPECT_LT(o1, o2);
  EXPECT_LT(o2, o3);
  for (int32_t o : {o1, o2, o3}) EXPECT_EQ(IntAt(bytes, static_cast<size_t>(o)), CAMPAIGN_RECORD_VERSION);
  // The word after a record's version is its campaign id, so this shows that the second entry
  // leads to a record of id 3 and the third to that of id 8.
  EXPECT_EQ(IntAt(bytes, static_cast<size_t>(o2) + 4), 3);
  EXPECT_EQ(IntAt(bytes, static_cast<size_t>(o3) + 4), 8);
}

TEST_F(CampaignDataListTest, AListWrittenAfterOtherDataReadsBackFromTheSamePosition) {
  auto campaign = fixture::MakeCampaign();
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) {
    // Two words push the start of the list to byte 8, which the Seek below must match. Reading
    // with an id set goes through the index, so its offsets must also work for a list that does
    // not begin the file.
    fs.WriteInt(0x12345678);
    fs.WriteInt(0x9abcdef0);
    CCampaignDataList list;
    list.Add(campaign.release());
    EXPECT_TRUE(list.Write(fs));
  });
  const std::set<int32_t> ids = {fixture::kCampaignID};
  CCampaignDataList list;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) {
    fs.Seek(8);
    return list.Read(fs, &ids);
  }));
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.FindByID(fixture::kCampaignID)->m_personList.GetCount(), 6);
}

TEST_F(CampaignDataListTest, AWrongFormatWordLeavesTheListEmptyWithAnError) {
  g_nLogThreshold = 0;
  CCampaignDataList list;
  for (int32_t nFormat : {202, 0, -201}) {
    EXPECT_FALSE(Read(list, Ints({nFormat, 0}))) << nFormat;
    EXPECT_EQ(list.GetCount(), 0);
  }
  EXPECT_NE(Log().find("not a campaign list (format 202)"), std::string::npos);
}

TEST_F(CampaignDataListTest, ListOperationsFindRemoveAndDelete) {
  CCampaignDataList list;
  list.Add(new CCampaignData(1));
  list.Add(new CCampaignData(2));
  list.Add(new CCampaignData(2));
  // Of two campaigns with id 2, the first one added is found.
  EXPECT_EQ(list.FindByID(2), *std::next(list.m_lstCampaigns.begin()));
  EXPECT_EQ(list.FindByID(9), nullptr);
  // Only one of the two goes; removing id 9 below, which nothing holds, changes nothing.
  list.Remove(2, true);
  EXPECT_EQ(IdsOf(list), "1 2 ");
  list.Remove(9, true);
  CCampaignData* pKept = list.FindByID(1);
  // With false the campaign leaves the list but lives on, so the test deletes it through the
  // pointer taken beforehand.
  list.Remove(1, false);
  EXPECT_EQ(IdsOf(list), "2 ");
  delete pKept;
}

TEST_F(CampaignDataListTest, DamagedCopiesOfTheFixtureListAreRefusedWithinTheFile) {
  CCampaignDataList good;
  auto* pCampaign = fixture::MakeCampaign().release();
  good.Add(pCampaign);
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { good.Write(fs); });
  m_dir.WriteAll("fixture.ste", bytes);
  for (const DamagedCopy& copy : MakeDamagedCopies(bytes, 100)) {
    CCampaignDataList list;
    const bool ok = Read(list, copy.bytes);
    // Only a shortened copy must fail and leave the list empty. For the other kinds of damage
    // either result is accepted, as long as the read returns.
    if (copy.kind == DamagedCopy::Truncated) {
      EXPECT_FALSE(ok) << copy.offset;
      EXPECT_EQ(list.GetCount(), 0) << copy.offset;
    }
  }
}

}  // namespace
