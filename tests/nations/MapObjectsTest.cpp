/*
 * Checks the objects placed on the world map together with the event queue, chiefly for bounds,
 * file versions and ownership. The terrain grid is taken from its unallocated state through Init,
 * clamped writes and FreeGrid. Animated objects go through a file and back, including an older
 * record layout. The panel and queue tests settle who deletes what: pointers put in a panel stay
 * with their owner, while a queue frees its entries only on request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/io/FileStream.h"
#include "nations/EventQueue.h"
#include "nations/WrldAnimatedObj.h"
#include "nations/WrldInfoPanel.h"
#include "nations/WrldTerrainMapInfo.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

TEST(WrldTerrainMapInfo, GridClampsWritesAndAnswersZeroOutside) {
  CWrldTerrainMapInfo grid;
  EXPECT_EQ(grid.GetTerrain(CPoint2i(0, 0)), 0);
  // Cells are 8 by 8 pixels, so 1024 / 8 gives 128 columns and 768 / 8 gives 96 rows; the right
  // bound is inclusive, hence 127.
  grid.Init(1024, 768, 8, 8);
  EXPECT_EQ(grid.m_nCX, 128);
  EXPECT_EQ(grid.m_nCY, 96);
  EXPECT_EQ(grid.m_rectBounds.m_nRight, 127);
  // Writing and reading treat outside points differently: the write at x 200 is clamped to column
  // 127, while a read at x 200 answers 0 and not the 3 just stored.
  grid.SetTerrain(CPoint2i(200, 50), 3);
  EXPECT_EQ(grid.GetTerrain(CPoint2i(127, 50)), 3);
  EXPECT_EQ(grid.GetTerrain(CPoint2i(200, 50)), 0);
  grid.SetTerrain(CPoint2i(127, 95), 9);
  EXPECT_EQ(grid.GetTerrain(CPoint2i(127, 95)), 9);
  grid.SetTerrain(CPoint2i(-5, -5), 4);
  EXPECT_EQ(grid.GetTerrain(CPoint2i(0, 0)), 4);
  for (const CPoint2i& pt : {CPoint2i(-1, 0), CPoint2i(0, -1), CPoint2i(128, 0), CPoint2i(0, 96)})
    EXPECT_EQ(grid.GetTerrain(pt), 0);
  // Division rounds down: 17 / 8 is 2 and 63 / 8 is 7, the last pixel of that row.
  EXPECT_EQ(grid.PixelToCell(CPoint2i(17, 63)), CPoint2i(2, 7));
  grid.Clear();
  EXPECT_EQ(grid.GetTerrain(CPoint2i(127, 95)), 0);
  grid.FreeGrid();
  grid.SetTerrain(CPoint2i(0, 0), 1);  // no grid: nothing to write
  EXPECT_EQ(grid.GetTerrain(CPoint2i(0, 0)), 0);
}

class WrldAnimatedObjTest : public WorkDirTest {};

TEST_F(WrldAnimatedObjTest, ListRoundTripsAndRefusesOtherVersions) {
  CWrldAnimatedObjList list;
  for (int i = 0; i < 2; ++i) {
    auto* p = new CWrldAnimatedObj;
    p->m_fX = 10.5f + i;
    p->m_fY = 20.25f;
    p->m_strImageName = i ? "cloud2" : "cloud1";
    p->m_fAlpha = 0.5f;
    p->m_bFlag = i == 1;
    list.AddTail(p);
  }
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs); });
  CWrldAnimatedObjList read;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }));
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_STREQ(read.m_lstObjects.back()->m_strImageName.GetString(), "cloud2");
  EXPECT_TRUE(read.m_lstObjects.back()->m_bFlag);
  EXPECT_EQ(read.m_lstObjects.back()->m_pSprite, nullptr);
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { read.Write(fs); }), bytes);

  CWrldAnimatedObjList refused;
  // Replaces just the leading list version with 2 and keeps the rest valid, so the version alone
  // causes the refusal.
  EXPECT_FALSE(ReadFromBytes(m_dir, Ints({2}) + bytes.substr(4),
                             [&](CFileStream& fs) { return refused.Read(fs); }));
  EXPECT_EQ(refused.GetCount(), 0);

  // Version 1: an obsolete value in place of the name, which stays empty.
  ByteBuilder v1;
  // Layout: version, x, y, the obsolete value, a flag byte, then alpha. Reading y as 4 and alpha
  // as 0.25 proves the old value is skipped at its full width.
  v1.I32(1).F32(3.0f).F32(4.0f).I32(99).U8(1).F32(0.25f);
  CWrldAnimatedObj old;
  ASSERT_TRUE(ReadFromBytes(m_dir, v1.Str(), [&](CFileStream& fs) { return old.Read(fs); }));
  EXPECT_EQ(old.m_fY, 4.0f);
  EXPECT_EQ(old.m_fAlpha, 0.25f);
  EXPECT_EQ(old.m_strImageName.GetLength(), 0);

  CWrldAnimatedObj* first = read.m_lstObjects.front();
  read.Remove(first, true);
  EXPECT_EQ(read.GetCount(), 1);
}

TEST(WrldInfoPanel, StartsWithItsFlagSetAndLeavesTheTextBlocksAlone) {
  auto block = std::make_unique<CTextBlock>();  // the scene's block
  {
    // The inner scope destroys the panel while the block is still owned outside, so a panel that
    // deleted its list would be caught by the reset that follows.
    CWrldInfoPanel panel;
    EXPECT_TRUE(panel.m_bFlag);
    EXPECT_TRUE(panel.m_ptAnchor.IsUnset());
    EXPECT_EQ(panel.m_anWords[12], 0u);
    panel.m_listTextBlocks.AddTail(block.get());
  }
  // Deleting it here a second time would be a double free under the sanitizer build.
  block.reset();
}

TEST(EventQueue, ClearFreesOnlyWhenAskedAndThePayloadCopiesItsCampaign) {
  CEventQueue queue;
  auto* a = new CEventQueueEntry;
  auto* b = new CEventQueueEntry;
  a->m_nDefinitionID = 1;
  b->m_wstrFirstText.Assign(u"carried");
  queue.AddTail(a);
  queue.AddTail(b);
  // Empties the queue without freeing a and b, which is why both can be queued again below.
  queue.Clear(false);
  EXPECT_EQ(queue.GetCount(), 0);
  EXPECT_EQ(queue.PopFront(), nullptr);
  queue.AddTail(a);
  queue.AddTail(b);
  CEventQueueEntry* front = queue.PopFront();
  EXPECT_EQ(front, a);
  // PopFront passes ownership to the caller; the final Clear no longer reaches this entry.
  delete front;
  EXPECT_EQ(queue.GetCount(), 1);
  queue.Clear(true);  // frees b; the sanitizer build reports a leak otherwise

  CEventInfo info;
  EXPECT_EQ(info.m_pCampaignData, nullptr);
  EXPECT_EQ(info.m_nEventIndex, -1);
  int32_t marker = 0;
  // The payload merely carries this address, and it must not be dereferenced, as it points to an
  // int.
  info.m_pCampaignData = reinterpret_cast<CCampaignData*>(&marker);
  info.m_nEventIndex = 3;
  CEventInfo copy(info);
  EXPECT_EQ(copy.m_pCampaignData, info.m_pCampaignData);
  EXPECT_EQ(copy.m_nEventIndex, 3);
}

}  // namespace
