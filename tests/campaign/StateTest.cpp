/*
 * Saves states to bytes and loads them back, whole, cut short or with another version number. A
 * list starts with its version and a count; each state is a castle part followed by a block with
 * its own version. The unread byte count shows where a refused read stopped.
 */
#include <gtest/gtest.h>

#include "campaign/State.h"
#include "campaign/StateList.h"
#include "support/RecordBytes.h"

class StateTest : public WorkDirTest {};

TEST_F(StateTest, StateListRoundTrips) {
  CStateList list;
  auto* s = new CState;
  s->m_nID = 8;
  s->m_nStateValue1 = 1;
  s->m_nStateValue2 = 2;
  s->m_nStateValue8 = 8;
  s->m_strStateTextA.AssignText("north");
  list.m_lstStates.push_back(s);
  list.m_lstStates.push_back(new CState);
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs); });
  EXPECT_EQ(s->m_nStateVersion, 1);

  CStateList read;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }));
  ASSERT_EQ(read.GetCount(), 2);
  const CState* r = read.m_lstStates.front();
  EXPECT_EQ(r->m_nID, 8);
  EXPECT_EQ(r->m_nStateValue2, 2);
  EXPECT_EQ(r->m_nStateValue8, 8);
  EXPECT_STREQ(r->m_strStateTextA.GetString(), "north");
  // Writing the loaded list again also covers the second state and the fields not compared above.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { read.Write(fs); }), bytes);

  CStateList empty;
  EXPECT_TRUE(ReadFromBytes(m_dir, Ints({1, 0}), [&](CFileStream& fs) { return empty.Read(fs); }));
  uint32_t left = 0;
  // Version 2 is refused before the count is read, so 4 of the 8 bytes remain.
  EXPECT_FALSE(ReadFromBytes(m_dir, Ints({2, 0}), [&](CFileStream& fs) { return empty.Read(fs); }, &left));
  EXPECT_EQ(left, 4u);
  // Cut anywhere, the list is refused and keeps nothing.
  for (size_t len = 8; len < bytes.size(); len += 37) {
    // Cuts start just past version and count; later ones fall inside the second state, when the
    // first was already complete.
    CStateList cut;
    EXPECT_FALSE(ReadFromBytes(m_dir, bytes.substr(0, len), [&](CFileStream& fs) { return cut.Read(fs); }));
    EXPECT_EQ(cut.GetCount(), 0);
  }
}

TEST_F(StateTest, BlockOfAnotherVersionFailsAfterItsVersion) {
  CState fresh;
  // The qualified call writes the castle part alone, so the integers appended below stand where
  // the state's block begins.
  std::string castle = WrittenBytes(m_dir, [&](CFileStream& fs) { fresh.CCastle::Write(fs); });
  for (int32_t v : {0, 2}) {
    CState s;
    uint32_t left = 0;
    EXPECT_FALSE(ReadFromBytes(m_dir, castle + Ints({v, 5, 6}),
                               [&](CFileStream& fs) { return s.Read(fs); }, &left));
    // The version is consumed and kept; 5 and 6 stay unread.
    EXPECT_EQ(left, 8u);
    EXPECT_EQ(s.m_nStateVersion, v);
    EXPECT_EQ(s.m_nStateValue2, 0);
  }
  // A fresh state writes block version 1 and its defaults.
  const std::string full = WrittenBytes(m_dir, [&](CFileStream& fs) { fresh.Write(fs); });
  EXPECT_EQ(full.substr(castle.size()), Ints({1, 0, 0, 0, 0, 0, 0, 0, 0}) + std::string(2, '\0'));
}
