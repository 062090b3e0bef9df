// The saved-slot descriptor file: what is written, both versions read back, and damaged files
// refused whole.
#include <gtest/gtest.h>

#include <string>

#include "campaign/SavedGameSlotInfo.h"
#include "foundation/io/FileStream.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

// Two sources feed these tests. Filled() gives a record to send through Write, while Record()
// builds the bytes by hand, so the reader is also checked against a layout that does not come from
// the writer. A change of the file format has to be made in Record() too.
class SavedGameSlotInfoTest : public WorkDirTest {
 protected:
  // The four numbers differ from one another, so two fields swapped in Write or Read would show.
  // The colour 17 is the highest one accepted: the damaged cases below refuse 18.
  static CSavedGameSlotInfo Filled() {
    CSavedGameSlotInfo info;
    info.m_strSlotName.AssignText("Before the siege");
    info.m_strSaveDate.AssignText("03/27/07");
    info.m_strSaveTime.AssignText("14:05:09");
    info.m_strNationFlagImage.AssignText(
        "Brask\\images\\cmn\\nationflags\\cmn_btn_NationFlag007.bmp");
    info.m_strRulerPortraitImage.AssignText("Brask\\images\\cmn\\portraits\\portrait_12Mini.bmp");
    info.m_wstrCampaignDate.Assign(u"AD 1582");
    info.m_wstrNationName.Assign(u"Norhall");
    info.m_wstrRulerName.Assign(u"Arvid");
    info.m_nNationColor = 17;
    info.m_nNationID = 4;
    info.m_nRulerID = 12;
    info.m_nMissionNumber = 7;
    return info;
  }
  // The bytes of a version-1 or -2 record with the given numbers.
  static std::string Record(int32_t nVersion, int32_t nColour, int32_t nMission) {
    // Offsets for the cuts made below: the version fills bytes 0 to 3 and "Slot" with its zero 4
    // to 8. The other narrow strings end at 42, the wide ones at 60, and a version 2 record at 76.
    ByteBuilder b;
    b.I32(nVersion).Text("Slot").Text("01/02/03").Text("04:05:06").Text("flag.bmp").Text("p.bmp");
    for (const char16_t* w : {u"AD 1", u"N", u"R"}) {
      for (const char16_t* p = w; *p; ++p) b.U16(*p);
      b.U16(0);
    }
    b.I32(nColour).I32(3).I32(9);
    // Version 1 ends after the ruler, so nMission is dropped for it. The same holds for the
    // refused versions 0 and 3.
    if (nVersion == 2) b.I32(nMission);
    return b.Str();
  }
  // Expects empty strings and -1 in the numbers. It means something only for a record that held
  // other values before the read, which is why the caller starts from Filled().
  static void ExpectCleared(const CSavedGameSlotInfo& info) {
    EXPECT_STREQ(info.m_strSlotName.GetString(), "");
    EXPECT_STREQ(info.m_strRulerPortraitImage.GetString(), "");
    EXPECT_EQ(std::u16string(info.m_wstrRulerName.GetString()), u"");
    EXPECT_EQ(info.m_nNationColor, -1);
    EXPECT_EQ(info.m_nNationID, -1);
    EXPECT_EQ(info.m_nRulerID, -1);
    EXPECT_EQ(info.m_nMissionNumber, -1);
  }
};

TEST_F(SavedGameSlotInfoTest, WrittenRecordReadsBackWithVersionTwoAndTheSpecifiedLength) {
  CSavedGameSlotInfo written = Filled();
  const std::string bytes =
      WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(written.Write(fs)); });
  // Filled() never sets the version, so the 2 is expected to come from Write.
  EXPECT_EQ(written.m_nVersion, 2);
  // The version, five narrow strings and three wide strings with their ends, four numbers.
  size_t narrow = 0, wide = 0;
  // With the values of Filled() the narrow strings take 17 + 9 + 9 + 55 + 47 = 137 bytes.
  for (const CMyString* p : {&written.m_strSlotName, &written.m_strSaveDate, &written.m_strSaveTime,
                             &written.m_strNationFlagImage, &written.m_strRulerPortraitImage})
    narrow += static_cast<size_t>(p->GetLength()) + 1;
  // A wide character takes two bytes and so does its end: "AD 1582" needs 2 * (7 + 1) = 16, and
  // the three together 44. The whole record is then 4 + 137 + 44 + 16 = 201 bytes.
  for (const CMyWideString* p :
       {&written.m_wstrCampaignDate, &written.m_wstrNationName, &written.m_wstrRulerName})
    wide += 2 * (static_cast<size_t>(p->GetLength()) + 1);
  EXPECT_EQ(bytes.size(), 4 + narrow + wide + 16);

  CSavedGameSlotInfo read;
  // Starts at 1 so that the 0 expected below must have been set by the helper.
  uint32_t left = 1;
  EXPECT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(read.m_nVersion, 2);
  EXPECT_STREQ(read.m_strSlotName.GetString(), "Before the siege");
  EXPECT_STREQ(read.m_strSaveDate.GetString(), "03/27/07");
  EXPECT_STREQ(read.m_strSaveTime.GetString(), "14:05:09");
  EXPECT_STREQ(read.m_strNationFlagImage.GetString(), written.m_strNationFlagImage.GetString());
  EXPECT_STREQ(read.m_strRulerPortraitImage.GetString(),
               written.m_strRulerPortraitImage.GetString());
  EXPECT_EQ(std::u16string(read.m_wstrCampaignDate.GetString()), u"AD 1582");
  EXPECT_EQ(std::u16string(read.m_wstrNationName.GetString()), u"Norhall");
  EXPECT_EQ(std::u16string(read.m_wstrRulerName.GetString()), u"Arvid");
  EXPECT_EQ(read.m_nNationColor, 17);
  EXPECT_EQ(read.m_nNationID, 4);
  EXPECT_EQ(read.m_nRulerID, 12);
  EXPECT_EQ(read.m_nMissionNumber, 7);

  // An all-empty record: 4 + 5 + 6 + 16 bytes.
  CSavedGameSlotInfo empty;
  // The eight strings still write their ends, five of one byte and three of two.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(empty.Write(fs)); }).size(),
            31u);
}

TEST_F(SavedGameSlotInfoTest, VersionOneHasNoMissionNumber) {
  CSavedGameSlotInfo read;
  // The mission argument 0 never reaches the bytes, so the -1 below stands for a number the file
  // does not hold.
  EXPECT_TRUE(
      ReadFromBytes(m_dir, Record(1, 5, 0), [&](CFileStream& fs) { return read.Read(fs); }));
  EXPECT_EQ(read.m_nVersion, 1);
  EXPECT_EQ(read.m_nMissionNumber, -1);
  EXPECT_STREQ(read.m_strSlotName.GetString(), "Slot");
  EXPECT_EQ(std::u16string(read.m_wstrRulerName.GetString()), u"R");
  EXPECT_EQ(read.m_nNationColor, 5);
  EXPECT_EQ(read.m_nNationID, 3);
  EXPECT_EQ(read.m_nRulerID, 9);
}

TEST_F(SavedGameSlotInfoTest, DamagedRecordsAreRefusedAndLeaveNothingOfThemselves) {
  const std::string good = Record(2, 5, 7);
  // The zero is added by hand because Bytes() gets only the 1100 letters. In the table
  // good.substr(9) follows it, the rest of a good record after "Slot" and its end, so the name's
  // length is the only damage.
  const std::string longName = ByteBuilder().I32(2).Bytes(std::string(1100, 'x')).Str() + '\0';
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each entry is damaged in one way. The cut at 10 leaves one character of the save date, the cut
  // at 48 three characters of "AD 1", and the last cut half of the mission number.
  const Case cases[] = {
      {"version 3", Record(3, 5, 7)},
      {"version 0", Record(0, 5, 7)},
      {"empty file", ""},
      {"cut inside a narrow string", good.substr(0, 10)},
      {"cut inside a wide string", good.substr(0, 48)},
      {"cut inside the numbers", good.substr(0, good.size() - 2)},
      {"a name longer than any descriptor holds", longName + good.substr(9)},
      {"colour beyond the 18 colours", Record(2, 18, 7)},
      {"colour below -1", Record(2, -2, 7)},
      {"mission below -1", Record(2, 5, -5)},
      {"bytes after the record", good + "junk"},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so that values left over from before a refused read would be noticed as
    // well as values taken from the damaged file.
    CSavedGameSlotInfo read = Filled();
    EXPECT_FALSE(ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) { return read.Read(fs); }))
        << c.name;
    ExpectCleared(read);
  }
  // The counter-check: if the base record itself were refused, the cases above would pass without
  // proving anything.
  CSavedGameSlotInfo read;
  EXPECT_TRUE(ReadFromBytes(m_dir, good, [&](CFileStream& fs) { return read.Read(fs); }))
      << "the undamaged record reads";
}

TEST_F(SavedGameSlotInfoTest, AWriteTheFileDoesNotTakeIsReportedAsAFailure) {
  m_dir.WriteAll("old.slt", "old");
  CFileStream fs;
  ASSERT_TRUE(fs.Open("old.slt", "rb"));  // a stream that takes no bytes
  CSavedGameSlotInfo info = Filled();
  EXPECT_FALSE(info.Write(fs));
  // Closed before the file is read again through its path.
  fs.Close();
  EXPECT_EQ(m_dir.ReadAll("old.slt"), "old");
}

}  // namespace
