/*
 * A frame record and its orders go to bytes and back here, and the list that holds such records is
 * checked for order and ownership. Write serves as the reference: the bytes it produces must equal
 * what SaveToBuffer puts in memory, and GetSerializedSize must announce that length exactly.
 * Loading is all or nothing when bytes are missing. The list owns its records and hands them in
 * and out through unique_ptr.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "command/Order.h"
#include "command/OrderInfo.h"
#include "foundation/io/FileStream.h"
#include "multiplayer/MultiBttlFrameData.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

class MultiBttlFrameDataTest : public WorkDirTest {};

std::string BytesOf(const TempWorkDir& dir, CMultiBttlFrameData& d) {
  return WrittenBytes(dir, [&](CFileStream& fs) { d.Write(fs); });
}

// The order's frame is copied from the record, so m_nFrame must be set before this is called. The
// type also shapes the target point: type 3 gives (300, 50), which tells the orders apart after
// loading.
void AddOrder(CMultiBttlFrameData& d, int32_t army, int32_t division, int32_t type) {
  auto info = std::make_unique<COrderInfo>();
  info->m_nArmyIndex = army;
  info->m_nDivisionNumber = division;
  info->m_nFrame = d.m_nFrame;
  info->m_pOrder = std::make_unique<COrder>(__LINE__, __FILE__, type, CPoint2i(100 * type, 50), -1,
                                            COrientation(8, type), 512, -1);
  d.m_Orders.InsertSorted(std::move(info));
}

std::unique_ptr<CMultiBttlFrameData> Frame(int32_t frame) {
  auto d = std::make_unique<CMultiBttlFrameData>();
  d->m_nFrame = frame;
  return d;
}

TEST_F(MultiBttlFrameDataTest, AnEmptyRecordIsFortyBytes) {
  CMultiBttlFrameData d;
  d.m_nFrame = 12;
  d.m_nRandomDrawCount = 345;
  // Ten numbers of four bytes make the 40 bytes: the version first, then the frame and the draw
  // count. With no orders the record has no variable part.
  EXPECT_EQ(BytesOf(m_dir, d), Ints({1, 12, 345, 1, 0, 0, 0, 0, 0, -1}));
  EXPECT_EQ(d.m_nVersion, 1);
  EXPECT_EQ(d.GetSerializedSize(), 40);
}

TEST_F(MultiBttlFrameDataTest, BuffersCarryEveryFieldAndTheOrders) {
  CMultiBttlFrameData d;
  d.m_nFrame = 30;
  d.m_nRandomDrawCount = 7;
  d.m_nSenderFrame = 28;
  d.m_nTargetTicksBetweenFrames = 90;
  d.m_nFrameProcessingTime = 40;
  d.m_nHostValue1 = 3;
  d.m_nHostValue2 = 4;
  AddOrder(d, 1, 2, 3);
  // Added second but with the lower army index, so it must come out in front of the order for army
  // 1.
  AddOrder(d, 0, 5, 1);
  const int size = d.GetSerializedSize();
  std::vector<char> buffer(static_cast<size_t>(size));
  d.SaveToBuffer(buffer.data(), size);
  CMultiBttlFrameData back;
  EXPECT_TRUE(back.LoadFromBuffer(buffer.data(), size));
  EXPECT_EQ(back.m_nSenderFrame, 28);
  EXPECT_EQ(back.m_nHostValue2, 4);
  ASSERT_EQ(back.m_Orders.GetCount(), 2);
  EXPECT_EQ(back.m_Orders.m_lstRecords.front()->m_nArmyIndex, 0);
  EXPECT_EQ(back.m_Orders.m_lstRecords.back()->m_pOrder->GetTargetPoint(), CPoint2i(300, 50));
  EXPECT_EQ(BytesOf(m_dir, back), std::string(buffer.data(), buffer.size()));

  // Cut, flipped or with a huge count, the bytes never change a record they cannot fill whole.
  const std::string good(buffer.data(), buffer.size());
  // BytesOf needs an lvalue, which dereferencing the temporary pointer gives; the record lives
  // until the end of this statement.
  const std::string fresh = BytesOf(m_dir, *std::make_unique<CMultiBttlFrameData>());
  for (const DamagedCopy& c : MakeDamagedCopies(good, 60)) {
    CMultiBttlFrameData r;
    const bool ok = r.LoadFromBuffer(c.bytes.data(), static_cast<int>(c.bytes.size()));
    // Only a shortened copy is sure to fail. A changed byte can still form a readable record, so
    // the result of the other kinds is left open.
    if (c.kind == DamagedCopy::Truncated) {
      EXPECT_FALSE(ok) << c.offset;
      EXPECT_EQ(r.m_nFrame, -1) << c.offset;
      EXPECT_EQ(r.m_Orders.GetCount(), 0) << c.offset;
    }
  }
  std::string other = good;
  // The first byte belongs to the version, which goes from 1 to a value the reader refuses.
  other[0] = 2;
  CMultiBttlFrameData r;
  EXPECT_FALSE(r.LoadFromBuffer(other.data(), static_cast<int>(other.size())));
  EXPECT_EQ(r.m_nVersion, 0);
  // The first four bytes hold the version, which the refusal has set to 0, so only the fields
  // behind it are compared.
  EXPECT_EQ(BytesOf(m_dir, r).substr(4), fresh.substr(4));
}

TEST_F(MultiBttlFrameDataTest, TheListKeepsOneRecordPerFrameInOrder) {
  CMultiBttlFrameDataList list;
  EXPECT_EQ(list.PopFront(), nullptr);
  for (int32_t frame : {5, 3, 7}) {
    auto p = Frame(frame);
    // Insert takes the pointer by reference and empties it only on success, which lets a caller
    // keep a refused record.
    EXPECT_TRUE(list.Insert(p));
    EXPECT_EQ(p, nullptr) << "taken by the list";
  }
  auto second5 = Frame(5);
  EXPECT_FALSE(list.Insert(second5));
  ASSERT_NE(second5, nullptr) << "a frame present already is left with the caller";
  std::vector<int32_t> frames;
  for (auto* p : list.m_lstRecords) frames.push_back(p->m_nFrame);
  EXPECT_EQ(frames, (std::vector<int32_t>{3, 5, 7}));
  EXPECT_EQ(list.FindByFrame(4), nullptr);
  ASSERT_NE(list.FindByFrame(7), nullptr);
  // Ownership comes back to the caller, so frame 3 outlives its place in the list; 5 and 7 remain.
  std::unique_ptr<CMultiBttlFrameData> first = list.PopFront();
  EXPECT_EQ(first->m_nFrame, 3);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.m_lstRecords.front()->m_nFrame, 5);
  list.EraseFrame(7);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.FindByFrame(7), nullptr);
}

}  // namespace
