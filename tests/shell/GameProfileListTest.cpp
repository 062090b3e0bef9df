/*
 * Checks that a CGameProfileList numbers its entries from 1, refuses an eleventh and writes itself
 * as a fixed byte sequence. The write tests fill a list with Add, pass it to Write on an open
 * stream, close the stream and compare the bytes of the file. The last test uses no list and looks
 * up file 6 under two variants.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/io/FileStream.h"
#include "shell/FileDefs.h"
#include "shell/GameProfileList.h"
#include "support/RecordBytes.h"
#include "support/ShellTestSupport.h"

namespace {

class GameProfileListTest : public ShellTest {};

TEST_F(GameProfileListTest, NewListWithTheDefaultProfile) {
  CGameProfileList list;
  EXPECT_EQ(list.m_nNextId, -1);
  ASSERT_TRUE(list.Add("default"));
  CFileStream fs;
  ASSERT_TRUE(fs.Open("p.gpl", "wb"));
  EXPECT_TRUE(list.Write(fs));
  fs.Close();
  // After the leading 1 come the count, m_nNextId (still -1, as Add leaves it alone), the
  // profile's id and its name with the terminating zero.
  EXPECT_EQ(m_dir.ReadAll("p.gpl"), Ints({1, 1, -1, 1}) + std::string("default\0", 8));
  EXPECT_EQ(GAME_GetCurrentProfileId(), 1);
}

TEST_F(GameProfileListTest, AtMostTenProfilesNumberedInOrder) {
  CGameProfileList list;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(list.Add(("p" + std::to_string(i)).c_str()));
  EXPECT_FALSE(list.Add("eleventh"));
  EXPECT_EQ(list.GetCount(), 10);
  int expected = 1;
  for (const CGameProfile& p : list.m_lstProfiles) EXPECT_EQ(p.m_nId, expected++);
  EXPECT_STREQ(list.m_lstProfiles.back().m_strName.GetString(), "p9");
  list.m_nNextId = 1;
  CFileStream fs;
  ASSERT_TRUE(fs.Open("p.gpl", "wb"));
  EXPECT_TRUE(list.Write(fs));
  fs.Close();
  std::string bytes = m_dir.ReadAll("p.gpl");
  EXPECT_EQ(bytes.substr(0, 12), Ints({1, 10, 1}));
  // Twelve header bytes, then a 4-byte id and three name bytes ("p0" and its zero) per profile:
  // 82.
  EXPECT_EQ(bytes.size(), 12u + 10 * (4 + 3));
  EXPECT_EQ(GAME_GetCurrentProfileId(), 1) << "whatever the list holds";
}

TEST_F(GameProfileListTest, AFailedWriteIsReported) {
  CGameProfileList list;
  list.Add("default");
  CFileStream closed;
  EXPECT_FALSE(list.Write(closed));
}

// Only the Irda table names the list; elsewhere there is no file to read or write.
TEST_F(GameProfileListTest, TheListFileExistsOnlyInIrda) {
  SetVariant(EGameVariant::Irda);
  EXPECT_STREQ(FILE_GetFileName(6).c_str(), "data\\cmn\\game_profile_list.gpl");
  SetVariant(EGameVariant::Brask);
  g_nLogThreshold = 101;
  EXPECT_STREQ(FILE_GetFileName(6).c_str(), "");
  CFileStream fs;
  EXPECT_FALSE(FILE_Open(fs, 6, "wb"));
}

}  // namespace
