#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/DlgHeadsCut.h"
#include "shell/TextKeys.h"

namespace {

class HeadsCutTest : public CampaignDlgTest {
 protected:
  void TearDown() override {
    m_heads.Clear(true);
    CampaignDlgTest::TearDown();
  }
  // n heads: ids 10, 20, ...; names "Head 1".. in reverse order of the years; titles 46 - i.
  void AddHeads(int n, const char* pszDescription = "") {
    for (int i = 1; i <= n; ++i) {
      auto* p = new CHistoryRecord;
      p->m_nID = 10 * i;
      p->m_wstrShortName = CMyWideString((u"Head " + DLG_Decimal(100 + n - i)).c_str());
      p->m_dateRecord.m_nYear = 1500 + i;
      p->m_nRankingValue = 46 - i;
      p->m_nFlagNumber = i % 3;
      p->m_strNationName = std::string(1, static_cast<char>('A' + (i * 7) % 5)).c_str();
      p->m_strPortrait =
          FILE_AddVariantFolder("images\\cmn\\portraits\\cmn_icon_Portrait0.bmp");
      p->m_strThirdText = pszDescription;
      m_heads.AddTail(p);
    }
  }
  // The record ids of the table's order.
  static std::vector<int> Order(const CDlgHeadsCut& d) {
    std::vector<int> out;
    for (const CHistoryRecord* p : d.m_listHeadsCut.m_lstRecords) out.push_back(p->m_nID);
    return out;
  }
  static void Press(CDlgHeadsCut& d, int32_t nID) { Click(d, Centre(d, nID)); }
  // The record ids of the rows shown, top to bottom.
  static std::vector<int> Shown(const CDlgHeadsCut& d) {
    std::vector<std::pair<int, int>> rows;
    for (const CHistoryRecord* p : d.m_listHeadsCut.m_lstRecords) {
      if (p->m_nID < 0 || p->m_nID > HEADSCUT_MAX_RECORD_ID) continue;
      const CSpriteState s = d.GetSpriteState(p->m_nID + HEADSCUT_ROW_BACKGROUND);
      if (s.bVisible) rows.push_back({s.nY, p->m_nID});
    }
    std::sort(rows.begin(), rows.end());
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r.second);
    return out;
  }

  CHistoryList m_heads;
};

}  // namespace

TEST_F(HeadsCutTest, RowsShowTheRecordsAndEightAtATime) {
  AddHeads(10);
  CDlgHeadsCut d(m_heads);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d.m_nType, 66);
  EXPECT_FALSE(d.m_bBlocking);
  EXPECT_EQ(d.m_rect.m_nLeft, 213);
  // The headers side by side from (15, 20); the rows' columns start under them.
  const CSpriteState name = d.GetSpriteState(1), year = d.GetSpriteState(2);
  EXPECT_EQ(name.nX, 213 + 15);
  EXPECT_EQ(year.nX, name.nX + d.GetSprite(1)->m_nWidth);
  EXPECT_EQ(d.GetTextBlockState(0).strText, u"Name");
  const CTextBlockState rowYear = d.GetTextBlockState(30 + HEADSCUT_ROW_YEAR);
  EXPECT_EQ(rowYear.strText, u"1503");
  EXPECT_EQ(rowYear.nX, year.nX);
  EXPECT_EQ(d.GetTextBlockState(10 + HEADSCUT_ROW_NAME).strText, u"Head 109");
  // The title cut to its column with one dot.
  const std::u16string title = d.GetTextBlockState(10 + HEADSCUT_ROW_TITLE).strText;
  EXPECT_EQ(title.substr(0, 7), std::u16string(GAME_GetPalaceRankTitle(45)->GetText()).substr(0, 7));
  EXPECT_EQ(title.back(), u'.');
  EXPECT_LE(GAME_GetTextSize(d.GetTextBlock(10 + HEADSCUT_ROW_TITLE), 0, false).m_nCX,
            d.GetSprite(3)->m_nWidth);
  EXPECT_EQ(d.GetSprite(20 + HEADSCUT_ROW_FLAG)->m_pImageSet, d.GetImageSet(HEADSCUT_FLAG_SET + 2));
  EXPECT_EQ(Shown(d), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80}));
  EXPECT_TRUE(d.GetTextBlockState(90 + HEADSCUT_ROW_NAME).bHidden);
  EXPECT_FALSE(d.GetSpriteState(HEADSCUT_MORE).bVisible);

  // Down twice reaches the end (ten rows: the first shown row stops at 2), up goes back.
  for (int i = 0; i < 3; ++i) Press(d, HEADSCUT_DOWN);
  EXPECT_EQ(d.m_nFirstVisibleRow, 2);
  EXPECT_EQ(Shown(d), (std::vector<int>{30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(d.GetSpriteState(30 + HEADSCUT_ROW_BACKGROUND).nY,
            171 + 20 + d.GetSprite(1)->m_nHeight);
  EXPECT_EQ(d.GetTextBlockState(30 + HEADSCUT_ROW_YEAR).nY,
            d.GetSpriteState(30 + HEADSCUT_ROW_BACKGROUND).nY)
      << "the row's texts move with it";
  for (int i = 0; i < 4; ++i) Press(d, HEADSCUT_UP);
  EXPECT_EQ(d.m_nFirstVisibleRow, 0);
  EXPECT_EQ(d.GetSpriteState(HEADSCUT_UP).nColumn, 0) << "released after the click";

  // A release over an arrow scrolls wherever the press began.
  Down(d, Centre(d, 10 + HEADSCUT_ROW_BACKGROUND));
  Up(d, Centre(d, HEADSCUT_DOWN));
  EXPECT_EQ(d.m_nFirstVisibleRow, 1);

  Press(d, HEADSCUT_RETURN);
  EXPECT_TRUE(d.IsCloseRequested());
}

TEST_F(HeadsCutTest, FewRowsAndAnEmptyListNeverScroll) {
  for (int n : {0, 8}) {
    AddHeads(n);
    CDlgHeadsCut d(m_heads);
    Press(d, HEADSCUT_DOWN);
    EXPECT_EQ(d.m_nFirstVisibleRow, 0) << n;
    Press(d, 1);
    EXPECT_EQ(d.m_bSortNameAscending, n > 0) << "no sort of an empty list";
    EXPECT_EQ(Shown(d).size(), static_cast<size_t>(n));
    m_heads.Clear(true);
  }
  AddHeads(20);
  CDlgHeadsCut d(m_heads);
  for (int i = 0; i < 15; ++i) Press(d, HEADSCUT_DOWN);
  EXPECT_EQ(d.m_nFirstVisibleRow, 12);
  EXPECT_EQ(Shown(d).front(), 130);
  EXPECT_EQ(Shown(d).size(), 8u);
}

TEST_F(HeadsCutTest, HeadersSortAscendingThenDescendingEachOnItsOwn) {
  AddHeads(5);
  CDlgHeadsCut d(m_heads);
  Press(d, 1);  // names: "Head 104" (id 10) .. "Head 100" (id 50)
  EXPECT_TRUE(d.m_bSortNameAscending);
  EXPECT_EQ(Order(d), (std::vector<int>{50, 40, 30, 20, 10}));
  EXPECT_EQ(Shown(d), Order(d)) << "the rows follow the order";
  Press(d, 2);  // years ascending: ids in order
  EXPECT_EQ(Order(d), (std::vector<int>{10, 20, 30, 40, 50}));
  Press(d, 1);
  EXPECT_FALSE(d.m_bSortNameAscending) << "the year did not change the name's next direction";
  EXPECT_EQ(Order(d), (std::vector<int>{10, 20, 30, 40, 50}));
  Press(d, 3);  // titles 45, 44, ... ascending
  EXPECT_EQ(Order(d), (std::vector<int>{50, 40, 30, 20, 10}));
  Press(d, 4);  // nation texts: ids 10 C, 20 E, 30 B, 40 D, 50 A
  EXPECT_EQ(Order(d), (std::vector<int>{50, 30, 10, 40, 20}));
  EXPECT_EQ(Shown(d), Order(d));
  // A release over a header whose press began elsewhere does not sort.
  Down(d, Centre(d, 10 + HEADSCUT_ROW_BACKGROUND));
  Up(d, Centre(d, 4));
  EXPECT_EQ(Order(d), (std::vector<int>{50, 30, 10, 40, 20}));
  EXPECT_TRUE(d.m_bSortNationAscending);

}

TEST_F(HeadsCutTest, SelectingShowsPortraitAndDescriptionAndTheWholeText) {
  AddHeads(3);
  m_heads.m_lstRecords.back()->m_strThirdText = "LOCALTEXT_Irda_HELP_HOTKEY";  // a short one
  CDlgHeadsCut d(m_heads);
  Click(d, Centre(d, 20 + HEADSCUT_ROW_FLAG));
  EXPECT_EQ(d.m_nSelectedRecordID, 20);
  EXPECT_EQ(d.GetSpriteState(20 + HEADSCUT_ROW_BACKGROUND).nColumn, 1);
  EXPECT_EQ(d.GetSpriteState(10 + HEADSCUT_ROW_BACKGROUND).nColumn, 0);
  const CSpriteState portrait = d.GetSpriteState(20 + HEADSCUT_LARGE_PORTRAIT);
  EXPECT_TRUE(portrait.bVisible);
  EXPECT_EQ(portrait.nX, 213 + 25);
  EXPECT_EQ(CaptionOf(d, 20 + HEADSCUT_LARGE_PORTRAIT), u"Head 101");
  // Without a key of its own the fictional person's text, cut to its box with the more button.
  const CTextBlockState text = d.GetTextBlockState(20 + HEADSCUT_DESCRIPTION);
  EXPECT_FALSE(text.bHidden);
  EXPECT_EQ(text.strText.substr(0, 9), u"A person ");
  EXPECT_EQ(text.strText.substr(text.strText.size() - 3), u"...");
  EXPECT_LE(GAME_GetTextSize(d.GetTextBlock(20 + HEADSCUT_DESCRIPTION), 371, true).m_nCY, 60);
  EXPECT_TRUE(d.GetSpriteState(HEADSCUT_MORE).bVisible);

  Press(d, HEADSCUT_MORE);
  auto* pWhole = d.GetChildDialog();
  ASSERT_NE(pWhole, nullptr);
  EXPECT_EQ(pWhole->GetTextBlockState(0).strText.substr(0, 9), u"A person ");
  EXPECT_GT(pWhole->GetTextBlockState(0).strText.size(), text.strText.size());
  EXPECT_EQ(pWhole->GetTextBlockState(0).strText.find(u"..."), std::u16string::npos) << "whole";
  Click(d, {400, 400});
  EXPECT_TRUE(pWhole->IsCloseRequested());
  d.Action();
  EXPECT_EQ(d.GetChildDialog(), nullptr);

  // Another row: the first one's portrait and text go; a short text leaves the more button.
  Click(d, Centre(d, 30 + HEADSCUT_ROW_PORTRAIT));
  EXPECT_EQ(d.m_nSelectedRecordID, 30);
  EXPECT_FALSE(d.GetSpriteState(20 + HEADSCUT_LARGE_PORTRAIT).bVisible);
  EXPECT_TRUE(d.GetTextBlockState(20 + HEADSCUT_DESCRIPTION).bHidden);
  EXPECT_EQ(d.GetTextBlockState(30 + HEADSCUT_DESCRIPTION).strText, u"F1: help");
  EXPECT_TRUE(d.GetSpriteState(HEADSCUT_MORE).bVisible) << "once shown it stays";
  EXPECT_FALSE(HasLoadError(NewLog()));
}

TEST_F(HeadsCutTest, RecordIdsOutsideTheRowRangeAreLeftOut) {
  AddHeads(2);
  for (int id : {-1, 50001, 99999, 20}) {  // 20 repeats a shown record's id
    auto* p = new CHistoryRecord;
    p->m_nID = id;
    m_heads.AddTail(p);
  }
  m_heads.m_lstRecords.push_back(nullptr);  // a head the load could not link
  NewLog();
  CDlgHeadsCut d(m_heads);
  EXPECT_EQ(Shown(d), (std::vector<int>{10, 20}));
  // Record 50001's row background would have been the Return button's id.
  EXPECT_EQ(d.GetSprite(50001 + HEADSCUT_ROW_BACKGROUND)->m_pImageSet, d.GetImageSet(4));
  EXPECT_EQ(d.GetSpriteState(HEADSCUT_RETURN).nX, 213 + 496);
  EXPECT_FALSE(d.GetTextBlockState(50001 + HEADSCUT_ROW_NAME).bExists);
  const std::string log = NewLog();
  EXPECT_NE(log.find("head record 50001 left out"), std::string::npos);
  EXPECT_NE(log.find("head record 20 left out"), std::string::npos);
  EXPECT_EQ(d.m_listHeadsCut.GetCount(), 2);
  Press(d, 1);
  EXPECT_EQ(Order(d), (std::vector<int>{20, 10}));
  EXPECT_EQ(CDlgHeadsCut::RecordOfRowSprite(HEADSCUT_RETURN), -1);
  EXPECT_EQ(CDlgHeadsCut::RecordOfRowSprite(HEADSCUT_UP), -1);
  EXPECT_EQ(CDlgHeadsCut::RecordOfRowSprite(7 + HEADSCUT_LARGE_PORTRAIT), -1);
  EXPECT_EQ(CDlgHeadsCut::RecordOfRowSprite(50000 + HEADSCUT_ROW_FLAG), 50000);
}
