/*
 * Checks how a command keeps its type, target, heading and formation on its way from an action
 * into an order, through the order queue and to and from its stored record. Actions hold a pointer
 * to a formation, and turning one into an order replaces that pointer with the formation's id. The
 * queue takes ownership of orders and serves them first in, first out. The record tests compare
 * exact bytes, read older versions over preset values, and require a refused record to leave the
 * order as it was.
 */
#include <gtest/gtest.h>

#include "command/Action.h"
#include "command/BattAction.h"
#include "command/BattFormation.h"
#include "command/CommandTestSupport.h"
#include "command/CommandTypes.h"
#include "command/DivAction.h"
#include "command/DivFormation.h"
#include "command/Order.h"
#include "command/OrderList.h"
#include "support/ByteBuilder.h"

namespace {

// The last argument becomes the target army, so orders made here start with army 3. The stance
// passed in does not survive construction, and tests that need one set it afterwards.
COrder MakeOrder(int32_t type, CPoint2i target, int32_t formation, float heading) {
  return COrder(__LINE__, __FILE__, type, target, formation, Heading(heading), ORDER_ATTACK, 3);
}
}  // namespace

TEST(ActionTest, NewActionHasNoTypeNoTargetAndHeadingZero) {
  CAction a;
  EXPECT_EQ(a.GetType(), ACTION_NONE);
  // The point (-1000, -1000) stands for no target; reset orders and an empty queue give the same
  // one.
  EXPECT_EQ(a.GetTargetPoint(), CPoint2i(-1000, -1000));
  EXPECT_EQ(a.m_Orientation.GetHeading(), 0.0f);
  CBattAction b;
  EXPECT_EQ(b.m_pFormation, nullptr);
  EXPECT_EQ(b.GetType(), ACTION_NONE);
}

TEST(ActionTest, TypeWordValidity) {
  // Values up to 20 pass, from -1 on, as do certain single high bits. Bits do not combine:
  // 0x20000000 and 0x40000000 are each valid, but their sum 0x60000000 is not.
  const struct {
    int32_t type;
    bool valid;
  } cases[] = {{-1, true},       {0, true},          {3, true},          {20, true},
               {21, false},      {32, true},         {0x4000, true},     {0x10000, true},
               {0x20000, false}, {0x20000000, true}, {0x40000000, true}, {3 << 8, false},
               {-2, false},      {0x60000000, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(CAction::IsValidType(c.type), c.valid) << c.type;
    CAction a;
    a.SetType(c.type);
    EXPECT_EQ(a.GetType(), c.type) << "stored whether valid or not";
  }
}

TEST(ActionTest, CopyAndBattalionSetFromCarryTheFormation) {
  CAction src;
  src.Set(__LINE__, __FILE__, ORDER_MOVE, CPoint2i(10, 20), Heading(90.0f));
  CBattFormation formation(6);
  CBattAction b;
  EXPECT_TRUE(b.SetFrom(__LINE__, __FILE__, src, &formation));
  EXPECT_EQ(b.GetType(), ORDER_MOVE);
  EXPECT_EQ(b.GetTargetPoint(), CPoint2i(10, 20));
  EXPECT_EQ(b.m_Orientation.GetHeading(), 90.0f);
  // The action keeps the address it was given, not a copy, so the formation has to outlive the
  // action.
  EXPECT_EQ(b.m_pFormation, &formation);
}

TEST(ActionTest, MakeOrderTakesTheFormationIdAndANewStance) {
  CDivFormation formation(7);
  CDivAction d;
  d.Set(__LINE__, __FILE__, ORDER_CHARGE, CPoint2i(5, -6), Heading(45.0f));
  d.m_pFormation = &formation;
  COrder order = MakeOrder(ORDER_MOVE, CPoint2i(1, 1), 3, 0.0f);
  // A target division is set first to show that MakeOrder clears an old one to -1 and does not
  // merely leave a fresh order's value.
  order.m_nTargetDivision = 4;
  d.MakeOrder(__LINE__, __FILE__, order);
  EXPECT_EQ(order.m_nFormationID, 7);
  EXPECT_EQ(order.GetStance(), ORDER_NEW);
  EXPECT_EQ(order.m_nTargetArmy, -1);
  EXPECT_EQ(order.m_nTargetDivision, -1);
  EXPECT_EQ(order.GetType(), ORDER_CHARGE);
  EXPECT_EQ(order.GetTargetPoint(), CPoint2i(5, -6));
  EXPECT_EQ(order.m_Orientation.GetHeading(), 45.0f);

  CBattFormation batt(12);
  CBattAction b;
  b.m_pFormation = &batt;
  b.MakeOrder(__LINE__, __FILE__, order);
  EXPECT_EQ(order.m_nFormationID, 12);
  // The same order is used again, so the 12 from the step before must be overwritten with -1 and
  // not left standing.
  b.m_pFormation = nullptr;
  b.MakeOrder(__LINE__, __FILE__, order);
  EXPECT_EQ(order.m_nFormationID, -1) << "an action without a formation gives no formation id";
}

TEST(OrderTest, ConstructionResetAndCopies) {
  COrder order = MakeOrder(ORDER_CHARGE, CPoint2i(100, 200), 9, 180.0f);
  EXPECT_EQ(order.GetStance(), ORDER_NEW) << "the stance argument has no lasting effect";
  EXPECT_EQ(order.m_nTargetDivision, -1);
  EXPECT_EQ(order.m_nTargetArmy, 3);
  EXPECT_EQ(order.m_nFormationID, 9);

  // The flag is what tells the two ways of copying apart: SetFrom, used by the copying
  // constructor, leaves it at 0, while CopyFrom takes it over.
  order.m_bFlag = 1;
  COrder copy(__LINE__, __FILE__, order);
  EXPECT_EQ(copy.m_bFlag, 0) << "SetFrom does not copy the flag byte";
  EXPECT_EQ(copy.GetType(), ORDER_CHARGE);
  EXPECT_EQ(copy.GetTargetPoint(), CPoint2i(100, 200));
  COrder full;
  full.CopyFrom(order);
  EXPECT_EQ(full.m_bFlag, 1);
  EXPECT_EQ(full.GetStance(), ORDER_NEW);

  EXPECT_FALSE(copy.SetFrom(__LINE__, __FILE__, nullptr));
  EXPECT_EQ(copy.GetType(), ORDER_CHARGE) << "a null source changes nothing";

  copy.Reset();
  EXPECT_EQ(copy.GetType(), -1);
  EXPECT_EQ(copy.GetTargetPoint(), CPoint2i(-1000, -1000));
  EXPECT_EQ(copy.m_nFormationID, -1);
  // A reset order has the defence stance, not the new one that a constructed order gets.
  EXPECT_EQ(copy.GetStance(), ORDER_DEFENSE);
  EXPECT_EQ(copy.m_nTargetArmy, -1);
  EXPECT_EQ(copy.m_bFlag, 0);
}

TEST(OrderListTest, QueueOwnsItsOrders) {
  COrderList list;
  EXPECT_EQ(list.GetFrontTargetPoint(), CPoint2i(-1000, -1000));
  EXPECT_EQ(list.GetFrontOrientation().GetHeading(), 0.0f);
  // Removing from an empty queue must do nothing, so callers need not check first.
  list.RemoveFront();
  EXPECT_TRUE(list.IsEmpty());

  list.AddTail(std::make_unique<COrder>(MakeOrder(ORDER_MOVE, CPoint2i(1, 2), -1, 90.0f)));
  list.AddTail(std::make_unique<COrder>(MakeOrder(ORDER_ATTACK, CPoint2i(3, 4), -1, 180.0f)));
  EXPECT_EQ(list.GetFrontTargetPoint(), CPoint2i(1, 2));
  EXPECT_EQ(list.GetFrontOrientation().GetHeading(), 90.0f);
  list.RemoveFront();
  EXPECT_EQ(list.GetFrontTargetPoint(), CPoint2i(3, 4));

  COrderList other;
  other.AddTail(std::make_unique<COrder>(MakeOrder(ORDER_RETREAT, CPoint2i(5, 6), -1, 0.0f)));
  // One order is left here after the removal and one comes from the other queue, which makes two.
  // The taken order goes to the back, and the source ends up empty because ownership moves.
  list.TakeAll(other);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.m_lstOrders.back()->GetType(), ORDER_RETREAT);
  EXPECT_TRUE(other.IsEmpty());
}

class OrderRecordTest : public CommandTest {};

TEST_F(OrderRecordTest, WritesTheVersion3Bytes) {
  COrder order = MakeOrder(ORDER_CHARGE, CPoint2i(-7, 1234), 15, 22.5f);
  order.m_bFlag = 1;
  order.SetStance(ORDER_STAND_GROUND);
  order.m_nTargetDivision = 11;
  // The order's version comes first, then the heading's own version and angle, the type, the flag
  // as a single byte, formation, target x and y, stance, army and division: 41 bytes in all.
  const std::string expected = ByteBuilder()
                                   .I32(3)
                                   .I32(2)
                                   .F32(22.5f)
                                   .I32(ORDER_CHARGE)
                                   .U8(1)
                                   .I32(15)
                                   .I32(-7)
                                   .I32(1234)
                                   .I32(ORDER_STAND_GROUND)
                                   .I32(3)
                                   .I32(11);
  EXPECT_EQ(BytesOf(order), expected);

  COrder back;
  EXPECT_TRUE(ReadFromBytes(m_dir, expected, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(BytesOf(back), expected);
}

TEST_F(OrderRecordTest, OlderVersionsKeepTheFieldsTheyLack) {
  auto base = [](int version) {
    // The heading is stored in its old form, version 1 with index 4, which reads as 4 x 22.5 = 90
    // degrees.
    return ByteBuilder().I32(version).I32(1).I32(4).I32(ORDER_MOVE).U8(0).I32(2).I32(50).I32(60);
  };
  const struct {
    int version;
    std::string tail;
    int32_t stance, army, division;
  } cases[] = {
      {1, "", 77, 88, 99},
      {2, ByteBuilder().I32(ORDER_ATTACK), ORDER_ATTACK, 88, 99},
      {3, ByteBuilder().I32(ORDER_ATTACK).I32(1).I32(2), ORDER_ATTACK, 1, 2},
  };
  for (const auto& c : cases) {
    COrder order;
    // The presets 77, 88 and 99 occur nowhere in the records, so finding one after the read proves
    // that the field was left alone.
    order.SetStance(77);
    order.m_nTargetArmy = 88;
    order.m_nTargetDivision = 99;
    const std::string bytes = base(c.version).Bytes(c.tail);
    EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return order.Read(fs); }));
    EXPECT_EQ(order.GetStance(), c.stance) << c.version;
    EXPECT_EQ(order.m_nTargetArmy, c.army) << c.version;
    EXPECT_EQ(order.m_nTargetDivision, c.division) << c.version;
    EXPECT_EQ(order.m_Orientation.GetHeading(), 90.0f) << "version-1 heading record: index x 22.5";
    EXPECT_EQ(order.GetTargetPoint(), CPoint2i(50, 60));
  }
}

TEST_F(OrderRecordTest, UnknownAndDamagedRecordsAreRefusedUnchanged) {
  COrder order = MakeOrder(ORDER_MOVE, CPoint2i(9, 9), 4, 0.0f);
  const std::string good = BytesOf(order);
  uint32_t remaining = 0;
  // Just the leading version word is replaced; the rest is a valid version 3 body, so the refusal
  // can come from the version alone.
  const std::string v4 = ByteBuilder().I32(4).Bytes(good.substr(4));
  COrder target;
  EXPECT_FALSE(ReadFromBytes(
      m_dir, v4, [&](CFileStream& fs) { return target.Read(fs); }, &remaining));
  EXPECT_EQ(remaining, v4.size() - 4) << "only the version word is consumed";
  EXPECT_EQ(target.GetType(), -1);

  ExpectEveryTruncationRefused(m_dir, good, [](CFileStream& fs) {
    COrder o;
    o.SetStance(5);
    const bool ok = o.Read(fs);
    EXPECT_EQ(o.GetStance(), 5) << "a refused record changes nothing";
    return ok;
  });
  // A heading record of an unknown version is no heading.
  std::string badHeading = good;
  // Byte 4 is the first byte of the heading's own version word, right after the order's four-byte
  // version.
  badHeading[4] = 7;
  EXPECT_FALSE(ReadFromBytes(m_dir, badHeading, [&](CFileStream& fs) { return target.Read(fs); }));
}
