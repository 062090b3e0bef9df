/*
 * Checks the list that keeps order records sorted by frame, army and division: sorted insertion,
 * byte layout, reading back and refusal of damaged input, and also the copying of a single record.
 * MakeInfo builds a record whose order type doubles as a tag, and Types collects those tags so
 * that a test can compare a whole sequence at once. The reading tests turn a list into bytes,
 * alter them where needed, and feed them to Read through a CFileStream.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "command/CommandTestSupport.h"
#include "command/CommandTypes.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "command/OrderInfoList.h"
#include "support/ByteBuilder.h"

namespace {
// Give records distinct types where a test must tell them apart by Types. Frame and army also
// become the order's point.
std::unique_ptr<COrderInfo> MakeInfo(int32_t frame, int32_t army, int32_t division, int32_t type) {
  auto info = std::make_unique<COrderInfo>();
  info->m_nFrame = frame;
  info->m_nArmyIndex = army;
  info->m_nDivisionNumber = division;
  info->m_pOrder = std::make_unique<COrder>(__LINE__, __FILE__, type, CPoint2i(frame, army), -1,
                                            COrientation(), ORDER_NEW, -1);
  return info;
}

// Needs an order in every record, because the type is read straight through m_pOrder.
std::vector<int32_t> Types(const COrderInfoList& list) {
  std::vector<int32_t> types;
  for (const COrderInfo* p : list.m_lstRecords) types.push_back(p->m_pOrder->GetType());
  return types;
}
}  // namespace

class OrderInfoListTest : public CommandTest {};

TEST_F(OrderInfoListTest, InsertSortedByFrameArmyDivisionKeepingArrivalOrder) {
  COrderInfoList list;
  list.InsertSorted(MakeInfo(5, 1, 2, 1));
  list.InsertSorted(MakeInfo(5, 0, 9, 2));
  list.InsertSorted(MakeInfo(4, 3, 3, 4));
  list.InsertSorted(MakeInfo(5, 1, 2, 8));
  list.InsertSorted(MakeInfo(5, 1, 1, 16));
  // Frame 4 leads; within frame 5, army 0 precedes army 1, then division 1 precedes division 2.
  // Types 1 and 8 tie on all three keys and stay as inserted.
  EXPECT_EQ(Types(list), (std::vector<int32_t>{4, 2, 16, 1, 8}));
  EXPECT_TRUE(list.Contains(list.m_lstRecords.front()));
  COrderInfo stranger;
  EXPECT_FALSE(list.Contains(&stranger));
}

TEST_F(OrderInfoListTest, ReadSortsRecordsOfOneFrameList) {
  // Written in the order 12, 10, 12 (same army and division), read back as 10, 12, 12.
  COrderInfoList unsorted;
  // Appending to m_lstRecords directly bypasses InsertSorted, so the written bytes really are out
  // of order and the sorting has to come from Read.
  for (auto p : {std::pair{12, 1}, std::pair{10, 2}, std::pair{12, 4}})
    unsorted.m_lstRecords.push_back(MakeInfo(p.first, 0, 1, p.second));
  const std::string bytes = BytesOf(unsorted);
  COrderInfoList list;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return list.Read(fs); }));
  EXPECT_EQ(Types(list), (std::vector<int32_t>{2, 1, 4}));
  EXPECT_EQ(list.m_lstRecords.front()->m_nFrame, 10);
}

TEST_F(OrderInfoListTest, WireBytesAndRoundTrip) {
  COrderInfoList list;
  list.InsertSorted(MakeInfo(7, 2, 3, ORDER_REGROUP));
  // List version 1, count 1, record version 1, then army 2, division 3 and frame 7: the frame is
  // the first sort key but the last number before the order.
  const std::string expected = ByteBuilder().I32(1).I32(1).I32(1).I32(2).I32(3).I32(7).Bytes(
      BytesOf(*list.m_lstRecords.front()->m_pOrder));
  EXPECT_EQ(BytesOf(list), expected);
  COrderInfoList back;
  ASSERT_TRUE(ReadFromBytes(m_dir, expected, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(BytesOf(back), expected);
}

TEST_F(OrderInfoListTest, RecordWithoutOrderIsNotWritten) {
  COrderInfoList list;
  list.InsertSorted(MakeInfo(1, 0, 0, ORDER_MOVE));
  // A record without an order can be inserted in memory; only the writing skips it, so one of the
  // two comes back.
  list.InsertSorted(std::make_unique<COrderInfo>());
  COrderInfoList back;
  ASSERT_TRUE(ReadFromBytes(m_dir, BytesOf(list), [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(back.GetCount(), 1);
}

TEST_F(OrderInfoListTest, DamagedListsAreRefusedWhole) {
  COrderInfoList list;
  for (int i = 0; i < 3; ++i) list.InsertSorted(MakeInfo(i, 0, i, ORDER_MOVE));
  const std::string good = BytesOf(list);
  ExpectEveryTruncationRefused(m_dir, good, [](CFileStream& fs) {
    COrderInfoList l;
    const bool ok = l.Read(fs);
    EXPECT_EQ(l.GetCount(), 0) << "nothing of a refused list is kept";
    return ok;
  });

  // Each case spoils one field: the list version is at byte 0, the count at 4, the first record's
  // version at 8, and its order's version at 24, after army, division and frame.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"version 2", ByteBuilder().I32(2).Bytes(good.substr(4))},
      {"count beyond the bytes", ByteBuilder().I32(1).I32(0x7fffffff).Bytes(good.substr(8))},
      {"negative count", ByteBuilder().I32(1).I32(-1).Bytes(good.substr(8))},
      {"record of version 2", good.substr(0, 8) + ByteBuilder().I32(2).Str() + good.substr(12)},
      {"order of version 9", good.substr(0, 24) + ByteBuilder().I32(9).Str() + good.substr(28)},
  };
  for (const auto& c : cases) {
    COrderInfoList l;
    EXPECT_FALSE(ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) { return l.Read(fs); }))
        << c.what;
    EXPECT_EQ(l.GetCount(), 0) << c.what;
  }
}

TEST_F(OrderInfoListTest, AssignCopiesNumbersAndOrder) {
  std::unique_ptr<COrderInfo> src = MakeInfo(3, 1, 2, ORDER_CHARGE);
  src->m_pOrder->m_bFlag = 1;
  COrderInfo assigned;
  assigned.Assign(*src);
  const std::unique_ptr<COrderInfo> pCloned = src->Clone();
  for (const COrderInfo* pDst : {&assigned, pCloned.get()}) {
    ASSERT_NE(pDst->m_pOrder, nullptr);
    // The pointers must differ, since each record owns its order.
    EXPECT_NE(pDst->m_pOrder, src->m_pOrder) << "a copy of its own";
    EXPECT_EQ(pDst->m_nFrame, 3);
    EXPECT_EQ(pDst->m_nArmyIndex, 1);
    EXPECT_EQ(pDst->m_nDivisionNumber, 2);
    EXPECT_EQ(pDst->m_pOrder->GetType(), ORDER_CHARGE);
    EXPECT_EQ(pDst->m_pOrder->m_bFlag, 1);
  }
}
