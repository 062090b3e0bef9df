// The battle's wire: what the reader takes from a peer and what it refuses, the order check, and
// the receive queue that holds ten messages in the session's buffers and copies the rest.
#include <gtest/gtest.h>

#include <climits>

#include "battle/net/BattleMessage.h"
#include "multiplayer/session/BattleNetQueue.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "support/TempWorkDir.h"

namespace {

COrderInfo* MakeOrder(int nArmy, int nDivision, int32_t nType, bool bArmyOrder) {
  auto* p = new COrderInfo;
  p->m_nArmyIndex = nArmy;
  p->m_nDivisionNumber = nDivision;
  p->m_nFrame = 10;
  p->m_pOrder = std::make_unique<COrder>(__LINE__, __FILE__, nType, CPoint2i(100, 200), -1,
                                         COrientation(), 512, -1);
  p->m_pOrder->m_bFlag = bArmyOrder ? 1 : 0;
  return p;
}

std::vector<uint8_t> FrameMessage(int32_t nFrame, std::initializer_list<COrderInfo*> orders) {
  CMultiBttlFrameData record;
  record.m_nFrame = nFrame;
  for (COrderInfo* p : orders) record.m_Orders.InsertSorted(std::unique_ptr<COrderInfo>(p));
  return CBattleMessage::MakeFrameData(record);
}

TEST(BattleNetMessage, FixedTypesAreReadOnlyAtTheirExactLength) {
  TempWorkDir dir;
  const struct {
    uint8_t nType;
    uint32_t nLength;
  } cases[] = {{6, 1}, {7, 5}, {9, 5}, {10, 2}, {11, 2}, {13, 513}, {15, 1}, {16, 1}, {20, 6}};
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes(c.nLength + 1, 0);
    bytes[0] = c.nType;
    for (uint32_t n = 1; n <= c.nLength + 1; ++n) {
      CBattleMessage m;
      EXPECT_EQ(m.Read(bytes.data(), n), n == c.nLength) << int(c.nType) << " of " << n;
    }
  }
  // Unknown types and an empty message are refused.
  for (uint8_t t : {0, 1, 5, 12, 14, 17, 255}) {
    const uint8_t bytes[5] = {t, 0, 0, 0, 0};
    CBattleMessage m;
    for (uint32_t n = 1; n <= 5; ++n) EXPECT_FALSE(m.Read(bytes, n)) << int(t);
  }
  CBattleMessage m;
  EXPECT_FALSE(m.Read(nullptr, 0));
}

TEST(BattleNetMessage, ValuesAndChatComeBackAsSent) {
  TempWorkDir dir;
  CBattleMessage m;
  auto bytes = CBattleMessage::MakeFrameNumber(BATTLE_MSG_END_FRAME, -123456);
  ASSERT_TRUE(m.Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
  EXPECT_EQ(m.m_nValue, -123456);
  bytes = CBattleMessage::MakeDesync(70001, 1);
  ASSERT_EQ(bytes.size(), 6u);
  ASSERT_TRUE(m.Read(bytes.data(), 6));
  EXPECT_EQ(m.m_nType, BATTLE_MSG_DESYNC);
  EXPECT_EQ(m.m_nValue, 70001);
  EXPECT_EQ(m.m_nField, 1);
  bytes = CBattleMessage::MakeByte(BATTLE_MSG_ACK, BATTLE_MSG_CHAT);
  ASSERT_TRUE(m.Read(bytes.data(), 2));
  EXPECT_EQ(m.m_nType, BATTLE_MSG_ACK);
  EXPECT_EQ(m.m_nValue, BATTLE_MSG_CHAT);
  bytes = CBattleMessage::MakeChat(u"Anna: hold the bridge");
  ASSERT_EQ(bytes.size(), 513u);
  ASSERT_TRUE(m.Read(bytes.data(), 513));
  EXPECT_EQ(std::u16string(m.m_szChat), u"Anna: hold the bridge");
  // A text that fills all 256 units without a terminator is cut to 255 and terminated.
  std::vector<uint8_t> full(513, 'x');
  full[0] = BATTLE_MSG_CHAT;
  ASSERT_TRUE(m.Read(full.data(), 513));
  EXPECT_EQ(std::u16string(m.m_szChat).size(), 255u);
  // A sent text longer than 255 units is cut too.
  const std::u16string longText(400, u'y');
  bytes = CBattleMessage::MakeChat(longText.c_str());
  ASSERT_TRUE(m.Read(bytes.data(), 513));
  EXPECT_EQ(std::u16string(m.m_szChat), longText.substr(0, 255));
}

TEST(BattleNetMessage, FrameDataIsReadWholeOrNotAtAll) {
  TempWorkDir dir;
  const std::vector<uint8_t> empty = FrameMessage(25, {});
  EXPECT_EQ(empty.size(), BATTLE_FRAME_DATA_MIN_BYTES);
  const std::vector<uint8_t> bytes = FrameMessage(30, {MakeOrder(0, 2, 1, false), MakeOrder(0, -1, 7, true)});
  CBattleMessage m;
  ASSERT_TRUE(m.Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
  ASSERT_TRUE(m.m_pFrameData);
  EXPECT_EQ(m.m_pFrameData->m_nFrame, 30);
  EXPECT_EQ(m.m_pFrameData->m_Orders.GetCount(), 2);
  EXPECT_FALSE(m.m_bOrdersRefused);
  // Shorter than a record without orders is refused; a record cut short behind its head keeps its
  // frame and none of its orders (the lockstep waits for that frame); another version is refused.
  for (uint32_t n = 1; n < bytes.size(); ++n) {
    CBattleMessage cut;
    const bool bHead = n >= BATTLE_FRAME_DATA_MIN_BYTES;
    EXPECT_EQ(cut.Read(bytes.data(), n), bHead) << n;
    ASSERT_EQ(cut.m_pFrameData != nullptr, bHead) << n;
    if (!bHead) continue;
    EXPECT_TRUE(cut.m_bOrdersRefused) << n;
    EXPECT_EQ(cut.m_pFrameData->m_nFrame, 30) << n;
    EXPECT_EQ(cut.m_pFrameData->m_Orders.GetCount(), 0) << n;
  }
  std::vector<uint8_t> other = bytes;
  other[1] = 2;
  EXPECT_FALSE(m.Read(other.data(), static_cast<uint32_t>(other.size())));
  EXPECT_FALSE(m.m_pFrameData);
  // A huge order count behind a short record reads no order.
  std::vector<uint8_t> huge = empty;
  huge[17] = 0xFF;
  huge[18] = 0xFF;
  huge[19] = 0xFF;
  huge[20] = 0x7F;
  ASSERT_TRUE(m.Read(huge.data(), static_cast<uint32_t>(huge.size())));
  EXPECT_TRUE(m.m_bOrdersRefused);
  EXPECT_EQ(m.m_pFrameData->m_Orders.GetCount(), 0);
  // So does an order to a point far off any battlefield, whole as the record is.
  COrderInfo* pFar = MakeOrder(0, 2, 1, false);
  pFar->m_pOrder->m_ptTarget = CPoint2i(INT32_MAX, INT32_MAX);
  const std::vector<uint8_t> far = FrameMessage(35, {MakeOrder(0, 1, 1, false), pFar});
  ASSERT_TRUE(m.Read(far.data(), static_cast<uint32_t>(far.size())));
  EXPECT_TRUE(m.m_bOrdersRefused);
  EXPECT_EQ(m.m_pFrameData->m_nFrame, 35);
  EXPECT_EQ(m.m_pFrameData->m_Orders.GetCount(), 0);
}

TEST(BattleNetMessage, OrdersMustNameWhatTheSenderCommands) {
  // Two armies of 25 divisions.
  const auto exists = [](int a, int d) { return a < 2 && d >= -1 && d < 25; };
  const struct {
    int nArmy, nDivision;
    int32_t nType;
    bool bArmyOrder;
    int nOnlyArmy;
    bool bAccepted;
  } cases[] = {
      {0, 3, 1, false, -1, true},         {1, 24, 0x40000000, false, -1, true},
      {0, -1, 7, true, 0, true},          {0, -1, 17, true, -1, true},
      {1, 3, 1, false, 0, false},         // another player's army
      {2, 0, 1, false, -1, false},        // an army the battle lacks
      {4, 0, 1, false, -1, false},        {-1, 0, 1, false, -1, false},
      {0, 25, 1, false, -1, false},       // no such division
      {0, -1, 1, false, -1, false},       // a division order without a division
      {0, 2, 7, true, -1, false},         // an army order for a division
      {0, 3, 3, false, -1, false},        // not a division order type
      {0, -1, 12, true, -1, false},       {0, -1, 20, true, -1, false},
  };
  for (const auto& c : cases) {
    // Behind a good order of army 0: one bad order refuses the list.
    COrderInfoList list;
    list.InsertSorted(std::unique_ptr<COrderInfo>(MakeOrder(0, 1, 1, false)));
    list.InsertSorted(
        std::unique_ptr<COrderInfo>(MakeOrder(c.nArmy, c.nDivision, c.nType, c.bArmyOrder)));
    EXPECT_EQ(CBattleMessage::CheckOrders(list, c.nOnlyArmy, exists), c.bAccepted)
        << c.nArmy << "/" << c.nDivision << " type " << c.nType;
    // Left out, the bad order takes nothing else with it.
    EXPECT_EQ(CBattleMessage::RemoveRefusedOrders(list, c.nOnlyArmy, exists), c.bAccepted ? 0 : 1);
    EXPECT_EQ(list.GetCount(), c.bAccepted ? 2 : 1);
    EXPECT_TRUE(CBattleMessage::CheckOrders(list, c.nOnlyArmy, exists));
    list.Clear();
  }
}

TEST(BattleNetQueue, TenHeldTheRestCopiedInOrderFloodDropped) {
  CBattleNetQueue queue;
  std::vector<std::vector<uint8_t>> buffers;
  for (int i = 0; i < 10 + CBattleNetQueue::kCopiedLimit + 5; ++i) buffers.push_back({BATTLE_MSG_CHAT, uint8_t(i)});
  int nPending = 0;
  for (size_t i = 0; i < buffers.size(); ++i) {
    plat::DPNMSG_RECEIVE msg;
    msg.pReceiveData = buffers[i].data();
    msg.dwReceiveDataSize = 2;
    msg.hBufferHandle = static_cast<plat::DPNHANDLE>(i + 1);
    msg.dpnidSender = 7;
    if (queue.Push(msg) == plat::DPNSUCCESS_PENDING) ++nPending;
    buffers[i][1] = 0xEE;  // a copied message no longer depends on the session's buffer
  }
  EXPECT_EQ(nPending, CBattleNetQueue::kHeld);
  EXPECT_EQ(queue.GetDroppedCount(), 5);
  std::vector<SBattleNetEntry> entries = queue.TakeAll();
  ASSERT_EQ(entries.size(), size_t(10 + CBattleNetQueue::kCopiedLimit));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].hBuffer != 0, i < 10);
    if (i >= 10) {
      EXPECT_EQ(entries[i].pData[1], uint8_t(i)) << i;
    }
    EXPECT_EQ(entries[i].dpnidSender, 7u);
  }
  // After the main thread took them, the next ten are held again.
  plat::DPNMSG_RECEIVE msg;
  msg.pReceiveData = buffers[0].data();
  msg.dwReceiveDataSize = 2;
  msg.hBufferHandle = 99;
  EXPECT_EQ(queue.Push(msg), plat::DPNSUCCESS_PENDING);
  EXPECT_EQ(queue.GetCount(), 1);
  queue.TakeAll();
}

}  // namespace
