/*
 * Builds a list of three waves before each test and checks how it is walked, bounded and joined.
 * At picks a wave by its position in the list, so the expectations compare pointers and show which
 * wave object came back, not merely one with an equal position.
 */
#include <gtest/gtest.h>

#include "battlefield/WaterWaveList.h"

namespace {

// Three waves at (5, 9), (2, 9), (5, 1), owned by the list.
class WaterWaveListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (CPoint2i p : {CPoint2i(5, 9), CPoint2i(2, 9), CPoint2i(5, 1)}) {
      auto* w = new CWaterWave();
      w->m_ptPosition = p;
      m_list.m_lstWaves.push_back(w);
    }
  }
  // The index is not checked: i must lie from 0 to the number of waves less one.
  CWaterWave* At(int i) const { return *std::next(m_list.m_lstWaves.begin(), i); }

  CWaterWaveList m_list;
};

TEST_F(WaterWaveListTest, WalkingWrapsForwardButNotBackward) {
  CWaterWave stranger;
  EXPECT_EQ(m_list.GetNext(At(0)), At(1));
  EXPECT_EQ(m_list.GetNext(At(2)), At(0)) << "after the last comes the first";
  // A wave the list does not hold is no error: walking forward from it gives the first wave,
  // walking backward the last.
  EXPECT_EQ(m_list.GetNext(&stranger), At(0));
  EXPECT_EQ(m_list.GetNext(nullptr), nullptr);
  EXPECT_EQ(m_list.GetPrevious(At(2)), At(1));
  EXPECT_EQ(m_list.GetPrevious(At(0)), nullptr) << "nothing before the first";
  EXPECT_EQ(m_list.GetPrevious(&stranger), At(2));
  EXPECT_EQ(m_list.GetPrevious(nullptr), nullptr);
  CWaterWaveList empty;
  EXPECT_EQ(empty.GetNext(&stranger), nullptr);
  EXPECT_EQ(empty.GetPrevious(&stranger), nullptr);
}

TEST_F(WaterWaveListTest, BoundsTakeTheFirstOfEqualsAndMarkAnEmptyList) {
  EXPECT_EQ(m_list.GetMaxPoint(false), CPoint2i(5, 9));  // (5, 1) has the same x but comes later
  EXPECT_EQ(m_list.GetMaxPoint(true), CPoint2i(5, 9));
  EXPECT_EQ(m_list.GetMinPoint(false), CPoint2i(2, 9));
  EXPECT_EQ(m_list.GetMinPoint(true), CPoint2i(5, 1));
  CWaterWaveList empty;
  EXPECT_TRUE(empty.GetMaxPoint(false).IsUnset());
  EXPECT_EQ(empty.GetMinPoint(true), CPoint2i(2147483647, 2147483647));
}

TEST_F(WaterWaveListTest, AppendAllSharesTheWavesWithoutTakingThem) {
  CWaterWaveList joined;
  joined.AppendAll(m_list);
  joined.AppendAll(m_list);
  EXPECT_EQ(joined.GetCount(), 6);
  EXPECT_EQ(joined.m_lstWaves.back(), At(2));
  joined.AppendAll(joined);  // itself: nothing
  EXPECT_EQ(joined.GetCount(), 6);
  // With false the waves stay alive, since m_list still holds the same three objects.
  joined.Clear(false);
  EXPECT_EQ(m_list.GetCount(), 3);
}

}  // namespace
