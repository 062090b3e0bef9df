/*
 * Checks the dialog that offers a pool of generals within a budget: paging, sorting by the column
 * headers, choosing, and the layout in several game variants. A test fills the pool with MakePool,
 * may put persons in the chosen list, and then opens the dialog, which gets pointers to both
 * lists. From there it drives the dialog with clicks and keys and reads back sprite and text
 * states, found by adding a general's id to a base number. Order gives the offer as listed, Shown
 * gives it as seen on the screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/DDDlgMultisetupAvailableGenerals.h"

namespace {

// The persons belong to m_persons, while the tests put plain pointers to them in the two lists.
// TearDown therefore empties the lists with false, which leaves the persons for the unique
// pointers to delete.
class AvailableGeneralsTest : public CampaignDlgTest {
 protected:
  void TearDown() override {
    m_pool.Clear(false);
    m_chosen.Clear(false);
    CampaignDlgTest::TearDown();
  }
  // n generals with ids 1.., each of a value of his own (the later ones lead better).
  void MakePool(int n) {
    for (int i = 0; i < n; ++i) {
      auto p = std::make_unique<CPerson>();
      p->m_nID = i + 1;
      Name(*p);
      // Leadership has to fit an int8_t: the fifteenth general gets 20 + 4 x 14 = 76, while a 28th
      // would get 128, one too many.
      p->m_nLeadership = static_cast<int8_t>(20 + 4 * i);
      p->m_nCombatSkill = 20 + 3 * i;
      p->SetGeneralValue(-1);
      m_pool.AddTail(p.get());
      m_persons.push_back(std::move(p));
    }
  }
  // Ids start at 1 and the vector at 0, hence the shift. It holds for one MakePool call per test,
  // as a second call would append persons whose ids start at 1 again.
  int Value(int nID) { return m_persons[nID - 1]->GetGeneralValue(); }
  std::unique_ptr<CDDDlgMultisetupAvailableGenerals> Open(int nBudget) {
    NewLog();
    return std::make_unique<CDDDlgMultisetupAvailableGenerals>(&m_pool, &m_chosen, nullptr,
                                                               nBudget);
  }
  static std::vector<int> Order(const CDDDlgMultisetupAvailableGenerals& d) {
    std::vector<int> out;
    for (const CPerson* p : d.m_Offer.m_lstPersons) out.push_back(p->m_nID);
    return out;
  }
  // The generals whose rows show, top to bottom.
  static std::vector<int> Shown(const CDDDlgMultisetupAvailableGenerals& d) {
    // Pairs sort by their first part, the y position, so the result follows the screen and not the
    // list. Comparing it with the sorted offer shows whether the rows moved along.
    std::vector<std::pair<int, int>> rows;
    for (const CPerson* p : d.m_Offer.m_lstPersons) {
      const CSpriteState s = d.GetSpriteState(p->m_nID + AVAILGEN_ROW);
      if (s.bVisible) rows.push_back({s.nY, p->m_nID});
    }
    std::sort(rows.begin(), rows.end());
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r.second);
    return out;
  }
  static void ClickHeader(CDDDlgMultisetupAvailableGenerals& d, int32_t nHeader) {
    Click(d, Centre(d, nHeader));
  }

  std::vector<std::unique_ptr<CPerson>> m_persons;
  CPersonList m_pool;
  CPersonList m_chosen;
};

}  // namespace

TEST_F(AvailableGeneralsTest, RowsPageTenAtATime) {
  MakePool(15);
  auto d = Open(1000000);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_FALSE(HasMissingText(NewLog()));
  EXPECT_EQ(d->m_nType, 69);
  EXPECT_EQ(d->m_rect.m_nLeft, 213);
  // Brask: the headers side by side from (42, 86), the rifle column among them.
  EXPECT_EQ(d->GetSpriteState(AVAILGEN_HEADER_NAME).nX, 213 + 42);
  EXPECT_EQ(d->GetSpriteState(AVAILGEN_HEADER_COST).nX,
            213 + 42 + d->GetSprite(AVAILGEN_HEADER_NAME)->m_nWidth);
  EXPECT_TRUE(d->GetSpriteState(AVAILGEN_HEADER_RIFLE).bExists);
  EXPECT_EQ(d->GetSpriteState(AVAILGEN_UP).nX, 213 + 636);
  EXPECT_EQ(Shown(*d), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Positions are screen positions: the dialog's corner (213, 171) plus the offset inside the
  // dialog.
  EXPECT_EQ(d->GetSpriteState(1 + AVAILGEN_ROW).nY, 171 + 105);
  const CTextBlockState cost = d->GetTextBlockState(3 + AVAILGEN_TXT_COST);
  EXPECT_EQ(cost.strText, DLG_Decimal(Value(3)));
  EXPECT_FALSE(cost.bHidden);
  // General 12 lies beyond the first ten rows, so his text is hidden until the page moves.
  EXPECT_TRUE(d->GetTextBlockState(12 + AVAILGEN_TXT_NAME).bHidden);
  EXPECT_TRUE(d->GetSpriteState(1 + AVAILGEN_ROW_PORTRAIT).bExists);

  // Page Down from the top stops at the last first row, 5.
  Send(*d, plat::WM_KEYDOWN, plat::VK_NEXT, 0);
  // With 15 generals and 10 rows the last first row is 15 - 10 = 5, counted from 0, which puts
  // general 6 at the top.
  EXPECT_EQ(d->m_nFirstRow, 5);
  // The key holds the arrow button down, column 1, until the key is let go.
  EXPECT_EQ(d->GetSpriteState(AVAILGEN_DOWN).nColumn, 1);
  Send(*d, plat::WM_KEYUP, plat::VK_NEXT, 0);
  EXPECT_EQ(d->GetSpriteState(AVAILGEN_DOWN).nColumn, 0);
  EXPECT_EQ(Shown(*d), (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(d->GetSpriteState(6 + AVAILGEN_ROW).nY, 171 + 105);
  EXPECT_EQ(d->GetTextBlockState(6 + AVAILGEN_TXT_NAME).nY, 171 + 105 + 2);
  Click(*d, Centre(*d, AVAILGEN_DOWN));
  EXPECT_EQ(d->m_nFirstRow, 5);
  Click(*d, Centre(*d, AVAILGEN_UP));
  EXPECT_EQ(d->m_nFirstRow, 4);
  // A whole page up from row 4 would give -6, so the first row stops at 0.
  Send(*d, plat::WM_KEYDOWN, plat::VK_PRIOR, 0);
  EXPECT_EQ(d->m_nFirstRow, 0);
}

TEST_F(AvailableGeneralsTest, SortingByAColumn) {
  MakePool(4);
  auto d = Open(1000000);
  std::vector<int> byCost = {1, 2, 3, 4};
  // The expected order comes from the computed values, so the test needs no knowledge of the
  // formula behind them.
  std::stable_sort(byCost.begin(), byCost.end(), [&](int a, int b) { return Value(a) > Value(b); });
  // Cost: from the highest first, then reversed.
  ClickHeader(*d, AVAILGEN_HEADER_COST);
  EXPECT_EQ(Order(*d), byCost);
  EXPECT_EQ(Shown(*d), byCost);
  EXPECT_EQ(d->GetSpriteState(AVAILGEN_HEADER_COST).nColumn, 0) << "released";
  ClickHeader(*d, AVAILGEN_HEADER_COST);
  EXPECT_EQ(Order(*d), std::vector<int>(byCost.rbegin(), byCost.rend()));
  // Leadership: from the lowest first.
  ClickHeader(*d, AVAILGEN_HEADER_LEADERSHIP);
  EXPECT_EQ(Order(*d), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(d->m_nSortKey, 18);
  ClickHeader(*d, AVAILGEN_HEADER_LEADERSHIP);
  EXPECT_EQ(Order(*d), (std::vector<int>{4, 3, 2, 1}));
  // A release away from the header that was pressed sorts nothing.
  Down(*d, Centre(*d, AVAILGEN_HEADER_LEADERSHIP));
  Up(*d, CPoint2i(5, 5));
  EXPECT_EQ(Order(*d), (std::vector<int>{4, 3, 2, 1}));
}

// The offer is the pool without the generals already chosen, matched by their own id or by the
// source id of a copy.
TEST_F(AvailableGeneralsTest, BudgetDimsAndChosenCopiesLeaveTheOffer) {
  MakePool(4);
  // A copy of general 2 is already chosen; general 3 himself too.
  CPerson copy;
  copy.m_nID = 900;
  copy.m_nSourceID = 2;
  m_chosen.AddTail(&copy);
  m_chosen.AddTail(m_persons[2].get());
  // The budget below is the price of general 1, so the dimming check needs general 4 to cost more.
  ASSERT_GT(Value(4), Value(1));
  auto d = Open(Value(1));
  EXPECT_EQ(Order(*d), (std::vector<int>{1, 4}));
  EXPECT_FALSE(d->GetSpriteState(2 + AVAILGEN_ROW).bExists);
  // General 1 costs exactly the budget; general 4 more.
  EXPECT_FALSE(d->GetSpriteState(1 + AVAILGEN_ROW).bTranslucent);
  EXPECT_TRUE(d->GetSpriteState(4 + AVAILGEN_ROW).bTranslucent);
  Down(*d, Centre(*d, 1 + AVAILGEN_ROW));
  EXPECT_EQ(d->m_nSelectedID, 1);
  EXPECT_EQ(d->GetSpriteState(1 + AVAILGEN_ROW).nColumn, 1);
  // Pressing a dimmed row does not keep the former choice: the selection drops from 1 to -1.
  Down(*d, Centre(*d, 4 + AVAILGEN_ROW));
  EXPECT_EQ(d->m_nSelectedID, -1) << "a dimmed general cannot be chosen";
  EXPECT_EQ(d->GetSpriteState(1 + AVAILGEN_ROW).nColumn, 0);
  Down(*d, Centre(*d, 1 + AVAILGEN_ROW));
  Type(*d, "y");
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_TRUE(d->m_bYes);
  EXPECT_EQ(d->m_nSelectedID, 1);
  d.reset();
  EXPECT_EQ(m_pool.GetCount(), 4) << "the lobby's lists stay";
  // The copy is a local that ends with this body, before TearDown runs, so the list has to let go
  // of its address here.
  m_chosen.Clear(false);
}

TEST_F(AvailableGeneralsTest, VariantsLayTheTableOutAndEmptyOffersIgnoreHeaders) {
  MakePool(2);
  // The header and up-arrow positions are offsets from the dialog's corner. Of these three
  // variants only Irda has the rifle column.
  const struct {
    EGameVariant v;
    bool rifle;
    CPoint2i header, up;
  } cases[] = {{EGameVariant::Ulvo, false, {25, 50}, {56, 330}},
               {EGameVariant::Irda, true, {25, 50}, {56, 330}},
               {EGameVariant::Pemra, false, {42, 86}, {636, 105}}};
  for (const auto& c : cases) {
    UseVariant(c.v);
    for (auto& p : m_persons) p->m_szPortrait[0] = '\0';  // the default of the variant
    auto d = Open(1000000);
    const std::string log = NewLog();
    EXPECT_FALSE(HasLoadError(log)) << static_cast<int>(c.v) << log;
    EXPECT_EQ(d->m_bRifleColumn, c.rifle);
    EXPECT_EQ(d->GetSpriteState(AVAILGEN_HEADER_RIFLE).bExists, c.rifle);
    EXPECT_EQ(d->GetTextBlockState(1 + AVAILGEN_TXT_RIFLEMAN).bExists, c.rifle);
    EXPECT_EQ(d->GetSpriteState(AVAILGEN_HEADER_NAME).nX, 213 + c.header.m_nX);
    EXPECT_EQ(d->GetSpriteState(AVAILGEN_HEADER_NAME).nY, 171 + c.header.m_nY);
    EXPECT_EQ(d->GetSpriteState(AVAILGEN_UP).nX, 213 + c.up.m_nX);
  }
  // With the whole pool chosen as well, nothing is left to offer.
  m_chosen = m_pool;
  auto empty = Open(0);
  EXPECT_EQ(empty->m_Offer.GetCount(), 0);
  ClickHeader(*empty, AVAILGEN_HEADER_NAME);
  EXPECT_EQ(empty->m_abSortFlags[0], false);
  Type(*empty, "n");
  EXPECT_TRUE(empty->IsCloseRequested());
  EXPECT_FALSE(empty->m_bYes);
  EXPECT_EQ(empty->m_nSelectedID, -1);
}
