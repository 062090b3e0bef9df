#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/DDDlgRecruitment.h"

namespace {

// The set-up's recruitment in the Irda build (heavy infantry up to 80), culture 9.
class RecruitmentTest : public CampaignDlgTest {
 protected:
  void SetUp() override {
    CampaignDlgTest::SetUp();
    UseVariant(EGameVariant::Irda);
    Name(m_general);
    m_general.m_nID = 5;
  }
  std::unique_ptr<CDDDlgRecruitment> Open(int nType, int nUnits, int32_t* pGold,
                                          bool bRecharge = false, int nCulture = 9) {
    m_general.m_nTroopType = nType;
    m_general.m_nTroopCount = nUnits;
    NewLog();
    return std::make_unique<CDDDlgRecruitment>("Images\\multi\\dlgRecruit_bkgnd.bmp",
                                               CPoint2i(213, 455), CPoint2i(550, 195),
                                               CPoint2i(610, 195), &m_general, false, pGold,
                                               nCulture, bRecharge);
  }
  // Drags the knob to the screen x.
  static void Drag(CDDDlgRecruitment& d, int32_t x) {
    const CPoint2i knob = Centre(d, RECRUIT_KNOB);
    Send(d, plat::WM_MOUSEMOVE, 0, At(knob));
    Down(d, knob);
    Send(d, plat::WM_MOUSEMOVE, 0, At(CPoint2i(x, knob.m_nY)));
    Up(d, CPoint2i(x, knob.m_nY));
  }
  // The screen x at which the slider stands for n units (a count every 5 pixels).
  static int32_t XOf(const CDDDlgRecruitment& d, int n) {
    return d.GetSprite(RECRUIT_BAR)->m_nX + 5 * n;
  }

  CPerson m_general;
};

}  // namespace

TEST_F(RecruitmentTest, BuildsTheTypeButtonsCostsAndSlider) {
  int32_t gold = 100;
  auto d = Open(1, 20, &gold);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d->m_nType, 36);
  EXPECT_EQ(d->m_nGold, 100);
  // Left to right: heavy infantry, light infantry, archers, cavalry, the fifth type.
  const int32_t w = d->GetSprite(RECRUIT_TYPE_BUTTON)->m_nWidth;
  const char16_t* const costs[5] = {u"2", u"1", u"1", u"10", u"30"};
  for (int k = 0; k < 5; ++k) {
    const CSpriteState b = d->GetSpriteState(RECRUIT_TYPE_BUTTON + k);
    EXPECT_EQ(b.nX, 213 + 115 + k * (w + 20)) << k;
    EXPECT_EQ(b.nColumn, k == 0 ? 1 : 0) << "heavy infantry is selected";
    EXPECT_EQ(d->GetTextBlockState(RECRUIT_TXT_COST + k).strText, costs[k]) << k;
    EXPECT_FALSE(b.bTranslucent) << k;
  }
  EXPECT_EQ(d->GetTextBlockState(RECRUIT_TXT_GOLD).strText, u"      100");
  EXPECT_EQ(d->GetTextBlockState(RECRUIT_TXT_COUNT).strText, u"20");
  // The knob's right edge stands at the count's place on the bar.
  const CDDSprite* pKnob = d->GetSprite(RECRUIT_KNOB);
  EXPECT_EQ(pKnob->m_nX + pKnob->m_nWidth, XOf(*d, 19));

  // A culture that cannot raise riflemen dims their button and hides their cost; a press on it
  // changes nothing.
  auto d1 = Open(0, 10, &gold, false, 1);
  EXPECT_TRUE(d1->GetSpriteState(RECRUIT_TYPE_BUTTON + 4).bTranslucent);
  EXPECT_TRUE(d1->GetTextBlockState(RECRUIT_TXT_COST + 4).bHidden);
  Down(*d1, Centre(*d1, RECRUIT_TYPE_BUTTON + 4));
  EXPECT_EQ(d1->m_nDivType, 0);
}

TEST_F(RecruitmentTest, ChangesFollowTheGold) {
  // Culture 9, gold 100: the cases of a count or a type the player asks for.
  const struct {
    const char* name;
    int type, units, gold;
    int newType;   // -1: the slider instead
    int dragTo;    // units the pointer stands for
    int wantType, wantUnits, wantGold;
  } cases[] = {
      {"heavy infantry 20 -> 70 spends all", 1, 20, 100, -1, 70, 1, 70, 0},
      {"beyond the gold: what it pays for", 1, 20, 100, -1, 80, 1, 70, 0},
      {"fewer refunds", 1, 20, 100, -1, 10, 1, 10, 120},
      {"light infantry 40 -> cavalry 20", 0, 40, 160, 2, 0, 2, 20, 0},
      {"cavalry unpaid: the type stays", 0, 40, 159, 2, 0, 0, 40, 159},
      {"cavalry 20 -> archers 40 refunds", 2, 20, 0, 4, 0, 4, 40, 160},
  };
  for (const auto& c : cases) {
    int32_t gold = c.gold;
    auto d = Open(c.type, c.units, &gold);
    if (c.newType >= 0)
      Down(*d, Centre(*d, CDDDlgRecruitment::ButtonOfType(c.newType)));
    else
      Drag(*d, XOf(*d, c.dragTo) - 2);
    EXPECT_EQ(d->m_nDivType, c.wantType) << c.name;
    EXPECT_EQ(d->m_nUnits, c.wantUnits) << c.name;
    EXPECT_EQ(d->m_nGold, c.wantGold) << c.name;
    EXPECT_EQ(d->GetTextBlockState(RECRUIT_TXT_COUNT).strText, DLG_Decimal(c.wantUnits)) << c.name;
    EXPECT_EQ(d->GetSpriteState(CDDDlgRecruitment::ButtonOfType(c.wantType)).nColumn, 1) << c.name;
    EXPECT_EQ(gold, c.gold) << c.name << ": the pool waits for OK";
  }
}

TEST_F(RecruitmentTest, SliderEndsAndNarrowShares) {
  int32_t gold = 1000;
  auto d = Open(0, 40, &gold);
  const CDDSprite* pBar = d->GetSprite(RECRUIT_BAR);
  EXPECT_EQ(d->GetUnitsAtSliderX(pBar->m_nX - 30), 1);
  EXPECT_EQ(d->GetUnitsAtSliderX(pBar->m_nX + pBar->m_nWidth + 30), 80);
  Drag(*d, pBar->m_nX - 30);
  EXPECT_EQ(d->m_nUnits, 1);
  const CDDSprite* pKnob = d->GetSprite(RECRUIT_KNOB);
  EXPECT_EQ(pKnob->m_nX + pKnob->m_nWidth, pBar->m_nX);
  Drag(*d, pBar->m_nX + pBar->m_nWidth + 30);
  EXPECT_EQ(d->m_nUnits, 80);
  EXPECT_EQ(pKnob->m_nX + pKnob->m_nWidth, pBar->m_nX + pBar->m_nWidth);
  // Cavalry stop at their maximum of 40.
  Down(*d, Centre(*d, CDDDlgRecruitment::ButtonOfType(2)));
  ASSERT_EQ(d->m_nUnits, 40);
  Drag(*d, pBar->m_nX + pBar->m_nWidth + 30);
  EXPECT_EQ(d->m_nUnits, 40);
  // A type whose share rounds to no unit keeps one.
  Drag(*d, pBar->m_nX - 30);
  ASSERT_EQ(d->m_nUnits, 1);
  d->SelectDivisionType(5);
  EXPECT_EQ(d->m_nDivType, 5);
  EXPECT_EQ(d->m_nUnits, 1);

  // A bar narrower than the counts still gives counts in range.
  CDDSprite* pNarrow = d->GetSprite(RECRUIT_BAR);
  for (int32_t w : {40, 1, 0}) {
    pNarrow->m_nWidth = w;
    for (int32_t dx : {-5, 0, 1, w / 2, w, w + 5}) {
      const int32_t n = d->GetUnitsAtSliderX(pNarrow->m_nX + dx);
      EXPECT_GE(n, 1) << w << " " << dx;
      EXPECT_LE(n, 80) << w << " " << dx;
    }
    d->PlaceSliderKnob(40);
  }
}

TEST_F(RecruitmentTest, OkWritesTheGeneralAndThePoolCancelLeavesThem) {
  int32_t gold = 100;
  auto d = Open(1, 20, &gold);
  Drag(*d, XOf(*d, 30) - 2);
  ASSERT_EQ(d->m_nUnits, 30);
  Click(*d, Centre(*d, RECRUIT_CANCEL));
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_FALSE(d->m_bAccepted);
  EXPECT_EQ(gold, 100);
  EXPECT_EQ(m_general.m_nTroopCount, 20);

  auto ok = Open(1, 20, &gold);
  Down(*ok, Centre(*ok, CDDDlgRecruitment::ButtonOfType(0)));  // 20 light infantry, 20 back
  Click(*ok, Centre(*ok, RECRUIT_OK));
  EXPECT_TRUE(ok->IsCloseRequested());
  EXPECT_TRUE(ok->m_bAccepted);
  EXPECT_EQ(m_general.m_nTroopType, 0);
  EXPECT_EQ(m_general.m_nTroopCount, 20);
  EXPECT_EQ(gold, 120);

  // With the recharge flag, Cancel charges the present troops to the pool again.
  auto recharge = Open(0, 40, &gold, true);
  Click(*recharge, Centre(*recharge, RECRUIT_CANCEL));
  EXPECT_EQ(gold, 80);
  // Without a pool only what the present troops pay for can be chosen.
  auto none = Open(1, 20, nullptr);
  Drag(*none, XOf(*none, 60) - 2);
  EXPECT_EQ(none->m_nUnits, 20);
  Drag(*none, XOf(*none, 10) - 2);
  EXPECT_EQ(none->m_nUnits, 10);
  EXPECT_EQ(none->m_nGold, 20);
}
