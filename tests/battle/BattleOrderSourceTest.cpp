#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/DDModeBattle3D.h"
#include "battle/LocalOrderSource.h"
#include "battle/ReplayOrderSource.h"
#include "battle/net/PeerOrderSource.h"
#include "battlefield/BattleFrame.h"
#include "command/CommandTypes.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "command/OrderInfoList.h"
#include "shell/InterModeData.h"
#include "support/ScopedGlobals.h"

namespace {

std::unique_ptr<COrderInfo> Record(int nFrame, int nArmy, int32_t nType) {
  auto p = std::make_unique<COrderInfo>();
  p->m_nFrame = nFrame;
  p->m_nArmyIndex = nArmy;
  p->m_nDivisionNumber = 0;
  p->m_pOrder = std::make_unique<COrder>(__LINE__, __FILE__, nType, CPoint2i(100 * nArmy, nFrame),
                                         -1, COrientation(), ORDER_NEW, -1);
  return p;
}

// (frame, army, order type) of every record, front first.
std::vector<std::vector<int>> Keys(const COrderInfoList& list) {
  std::vector<std::vector<int>> out;
  for (const COrderInfo* p : list.m_lstRecords)
    out.push_back({p->m_nFrame, p->m_nArmyIndex, p->m_pOrder ? p->m_pOrder->m_nType : -1});
  return out;
}

class BattleOrderSourceTest : public testing::Test {
 protected:
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 30};
  COrderInfoList m_queue;
  COrderInfoList m_recording;
};

TEST_F(BattleOrderSourceTest, LocalOrdersAreQueuedSortedAndCopiedIntoTheRecording) {
  CLocalOrderSource recorded(m_queue, &m_recording);
  EXPECT_EQ(recorded.GetStartFrame(), 32);
  recorded.Dispatch(Record(40, 1, ORDER_MOVE));
  recorded.Dispatch(Record(35, 0, ORDER_CHARGE));
  recorded.Dispatch(nullptr);
  const std::vector<std::vector<int>> sorted{{35, 0, ORDER_CHARGE}, {40, 1, ORDER_MOVE}};
  EXPECT_EQ(Keys(m_queue), sorted);
  // The recording keeps the order they were given in, each a copy of its own.
  const std::vector<std::vector<int>> given{{40, 1, ORDER_MOVE}, {35, 0, ORDER_CHARGE}};
  EXPECT_EQ(Keys(m_recording), given);
  EXPECT_NE(m_recording.m_lstRecords.back()->m_pOrder, m_queue.m_lstRecords.front()->m_pOrder);

  COrderInfoList other;
  CLocalOrderSource unrecorded(other, nullptr);
  unrecorded.Dispatch(Record(33, 0, ORDER_MOVE));
  EXPECT_EQ(other.GetCount(), 1);
  EXPECT_EQ(m_recording.GetCount(), 2);
}

TEST_F(BattleOrderSourceTest, AReplaySourceQueuesEveryRecordedOrderAtOnce) {
  m_recording.m_lstRecords.push_back(Record(90, 0, ORDER_MOVE).release());
  m_recording.m_lstRecords.push_back(Record(12, 1, ORDER_CHARGE).release());
  CReplayOrderSource replay(m_queue, m_recording);
  const std::vector<std::vector<int>> sorted{{12, 1, ORDER_CHARGE}, {90, 0, ORDER_MOVE}};
  EXPECT_EQ(Keys(m_queue), sorted);
  EXPECT_EQ(m_recording.GetCount(), 0) << "taken, not copied";
  // What is given during playback is carried out but never recorded over the replay.
  replay.Dispatch(Record(50, 0, ORDER_MOVE));
  EXPECT_EQ(m_queue.GetCount(), 3);
  EXPECT_EQ(m_recording.GetCount(), 0);
}

// The peer source of a battle mode that was never started: its lockstep state set by hand.
TEST_F(BattleOrderSourceTest,
       PeerOrdersGoWithTheLockstepWhilePeersRemainAndAloneAfterTheAgreedTurns) {
  CDDModeBattle3D mode(nullptr);
  std::unique_ptr<CDDInterModeData> pRecord(mode.m_pInterModeData);
  mode.m_pInterModeData = nullptr;
  mode.m_nMPFrameLead = 5;
  g_nBattleFrameCounter = 30;  // the mode starts its battle's count at 0
  CPeerOrderSource peers(mode, m_queue, &m_recording);

  mode.m_listOpponentSlots.AddTail(1);
  EXPECT_EQ(peers.GetStartFrame(), 37) << "one turn later";
  peers.Dispatch(Record(37, 0, ORDER_MOVE));
  ASSERT_TRUE(mode.m_pPendingFrameData);
  EXPECT_EQ(mode.m_pPendingFrameData->m_Orders.GetCount(), 1);
  EXPECT_EQ(m_queue.GetCount(), 0) << "carried out only when the merged turn comes back";
  EXPECT_EQ(m_recording.GetCount(), 0);

  // The merged turn: every player's records, queued and recorded once.
  COrderInfoList merged;
  merged.InsertSorted(Record(40, 0, ORDER_MOVE));
  merged.InsertSorted(Record(40, 1, ORDER_CHARGE));
  peers.Receive(merged);
  EXPECT_EQ(Keys(m_queue), Keys(merged));
  EXPECT_EQ(Keys(m_recording), Keys(merged));
  EXPECT_EQ(merged.GetCount(), 2) << "the merged record is the lockstep's to keep";

  // Alone after the others left: at once, but not inside the turns agreed with them.
  mode.m_listOpponentSlots.m_lstValues.clear();
  mode.m_nAgreedTurnsEnd = 45;
  EXPECT_EQ(peers.GetStartFrame(), 32);
  peers.Dispatch(Record(32, 0, ORDER_MOVE));
  peers.Dispatch(Record(50, 0, ORDER_CHARGE));
  const std::vector<std::vector<int>> queued{
      {40, 0, ORDER_MOVE}, {40, 1, ORDER_CHARGE}, {45, 0, ORDER_MOVE}, {50, 0, ORDER_CHARGE}};
  EXPECT_EQ(Keys(m_queue), queued);
  EXPECT_EQ(m_recording.GetCount(), 4);
  EXPECT_EQ(mode.m_pPendingFrameData->m_Orders.GetCount(), 1);
}

}  // namespace
