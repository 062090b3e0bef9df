// The campaign map's battle report on a fixture of two nations with three armies each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/DDDlgBattleReportBrask.h"
#include "campaigndlg/DDDlgBattleReportIrda.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/WorldArmyList.h"
#include "support/SmallCampaign.h"

namespace {

// Builds battle reports over a small campaign and checks what the finished dialogs hold. The
// fixture sets up two nations with three armies each and a map of losses keyed by army id; the
// tests then choose a game variant, construct a report and look up its texts and sprites by id.
// Such an id is an army's or person's id plus a BATTLE_REPORT_ offset, or a label base plus a
// small column number. The variant has to be chosen before a report is constructed, because the
// layout and text keys under test depend on it. Both report classes are covered, each under more
// than one variant.
class BattleReportTest : public CampaignDlgTest {
 protected:
  void SetUp() override {
    CampaignDlgTest::SetUp();
    CNation* n1 = m_small.AddNation(1);
    CNation* n2 = m_small.AddNation(2);
    n1->m_nColourID = 1;
    n2->m_nColourID = 2;
    n1->m_nFlagID = 1;
    n2->m_nFlagID = -1;  // shows flag 62
    CCastle* c1 = m_small.AddCastle(1, n1);
    CCastle* c2 = m_small.AddCastle(2, n2);
    m_small.m_campaign.m_nPlayerNationID = 1;
    m_small.m_campaign.LinkOwners();
    for (int i = 0; i < 3; ++i) {
      // The two sides differ in soldiers, 380 against 400, so a figure taken from the wrong side
      // shows up in the checks.
      m_own.Add(m_small.AddArmy(c1, 100 + i, 380));
      m_enemy.Add(m_small.AddArmy(c2, 200 + i, 400));
    }
    for (CWorldArmy* a : m_own.m_lstArmies) a->m_pCampaignData = &m_small.m_campaign;
    for (CWorldArmy* a : m_enemy.m_lstArmies) a->m_pCampaignData = &m_small.m_campaign;
    // The first own army lost 120 soldiers; the others are not in the map (0 lost).
    m_killed.SetAt(static_cast<uint32_t>(m_own.m_lstArmies.front()->m_nID), 120);
  }

  // Covers only the Irda class; the Brask class is constructed in the tests themselves. The first
  // own army is handed over both by itself and as part of its list. The last numbers are the side
  // totals: 1140 and 1200 at the start, 900 and 700 at the end, own side first. The background
  // comes out as 10106 for a victory and 10108 for a defeat.
  std::unique_ptr<CDDDlgBattleReportIrda> Report(bool bVictory) {
    return std::make_unique<CDDDlgBattleReportIrda>(
        bVictory, CPoint2i(213, 171), 0.8, 0.6, m_own.m_lstArmies.front(), m_own, m_enemy, m_killed, 1,
        -1, 100, 1140, 1200, 900, 700, CDDDlgBattleReport::BackgroundFor(bVictory, false));
  }
  static std::u16string Text(const CDDDialog& d, int32_t nID) {
    const CTextBlock* p = d.GetTextBlock(nID);
    return p && p->m_pszText ? std::u16string(p->m_pszText.get()) : std::u16string(u"<none>");
  }

  // Stands before the lists so that it is destroyed after them: they hold pointers to armies that
  // came from it.
  SmallCampaign m_small;
  CWorldArmyList m_own, m_enemy;
  CUIntMap m_killed;
};

// The ids run on from 10105: a defeat adds 2 and a false second argument adds 1, so a defeat with
// false gives 10105 + 2 + 1 = 10108.
TEST_F(BattleReportTest, BackgroundsByOutcomeAndPlace) {
  EXPECT_EQ(CDDDlgBattleReport::BackgroundFor(true, true), 10105);
  EXPECT_EQ(CDDDlgBattleReport::BackgroundFor(true, false), 10106);
  EXPECT_EQ(CDDDlgBattleReport::BackgroundFor(false, true), 10107);
  EXPECT_EQ(CDDDlgBattleReport::BackgroundFor(false, false), 10108);
}

TEST_F(BattleReportTest, FlaggedLayoutShowsTheFirstArmyOfEachSideWithTotalsAndLosses) {
  UseVariant(EGameVariant::Brask);
  auto d = Report(false);
  EXPECT_EQ(d->m_nType, DIALOG_TYPE_BATTLE_REPORT);
  const int32_t a = m_own.m_lstArmies.front()->m_nID;
  const int32_t e = m_enemy.m_lstArmies.front()->m_nID;
  // 380 kept and 120 lost: 500 at the start.
  EXPECT_EQ(Text(*d, a + BATTLE_REPORT_TOTAL), u"500");
  EXPECT_EQ(Text(*d, a + BATTLE_REPORT_KILLED), u"120");
  // The enemy army has no entry in the loss map, and a missing key has to show as 0, not as an
  // empty text.
  EXPECT_EQ(Text(*d, e + BATTLE_REPORT_KILLED), u"0");
  // Column 2 is the own side and column 3 the enemy's. The totals come from the constructor's
  // arguments and are not summed from the lists: the three enemy armies hold 3 x 400 = 1200
  // soldiers, yet their end label reads 700.
  EXPECT_EQ(Text(*d, BATTLE_REPORT_START_LABELS + 2), u"1140");
  EXPECT_EQ(Text(*d, BATTLE_REPORT_END_LABELS + 3), u"700");
  // Only the first army of a side is shown; no efficiency rows.
  EXPECT_EQ(d->GetTextBlock(m_own.GetByIndex(2)->m_nID + BATTLE_REPORT_TOTAL), nullptr);
  EXPECT_EQ(d->GetTextBlock(BATTLE_REPORT_EFFICIENCY_LABELS + 2), nullptr);
  EXPECT_NE(d->GetSprite(a + BATTLE_REPORT_FLAG), nullptr);
  EXPECT_NE(d->GetSprite(100 + BATTLE_REPORT_PORTRAIT), nullptr);  // the marshal's portrait
  EXPECT_NE(d->GetSprite(BATTLE_REPORT_PANEL), nullptr);
}

TEST_F(BattleReportTest, IrdaLayoutShowsTwoArmiesASideAndTheEfficiencies) {
  UseVariant(EGameVariant::Irda);
  auto d = Report(true);
  // The efficiencies are written with two decimals, so 0.8 becomes "0.80"; the own side again has
  // column 2.
  EXPECT_EQ(Text(*d, BATTLE_REPORT_EFFICIENCY_LABELS + 2), u"0.80");
  EXPECT_EQ(Text(*d, BATTLE_REPORT_EFFICIENCY_LABELS + 3), u"0.60");
  EXPECT_NE(d->GetTextBlock(m_own.GetByIndex(2)->m_nID + BATTLE_REPORT_TOTAL), nullptr);
  EXPECT_NE(d->GetTextBlock(m_enemy.GetByIndex(2)->m_nID + BATTLE_REPORT_TOTAL), nullptr);
  // GetByIndex counts from 1, so this is the third and last own army, the first one beyond the two
  // that fit.
  EXPECT_EQ(d->GetTextBlock(m_own.GetByIndex(3)->m_nID + BATTLE_REPORT_TOTAL), nullptr);
}

// An army listed on both sides, or twice on one, is shown once: its block in the first place it
// is listed, its flag, portrait and texts made once (the sanitizer build's leak check watches the
// sprites a second block would put over the first).
TEST_F(BattleReportTest, AnArmyListedTwiceIsShownOnce) {
  CWorldArmy* pTwice = m_own.m_lstArmies.front();
  CWorldArmy* pEnemy = m_enemy.m_lstArmies.front();
  CWorldArmyList once, twice, enemy, enemyAndTwice;
  once.Add(pTwice);
  twice.Add(pTwice);
  twice.Add(pTwice);
  enemy.Add(pEnemy);
  // The repeated army goes ahead of the real enemy, so a second block for it would claim the first
  // place of the enemy's side.
  enemyAndTwice.Add(pTwice);
  enemyAndTwice.Add(pEnemy);
  const int32_t a = pTwice->m_nID;
  // Where the block of the army stands: its flag and its losses.
  const auto Place = [a](const CDDDialog& d) {
    const CDDSprite* pFlag = d.GetSprite(a + BATTLE_REPORT_FLAG);
    const CTextBlock* pKilled = d.GetTextBlock(a + BATTLE_REPORT_KILLED);
    // An empty result means that the flag or the losses are missing. Two empty results would
    // compare equal, which is why the reference reports are asserted to be non-empty before any
    // places are compared.
    return pFlag && pKilled ? std::vector<int>{pFlag->m_nX, pFlag->m_nY, pKilled->m_nX, pKilled->m_nY}
                            : std::vector<int>{};
  };
  for (const EGameVariant v : {EGameVariant::Irda, EGameVariant::Brask}) {
    SCOPED_TRACE(static_cast<int>(v));
    UseVariant(v);
    // The reports with each army listed once give the reference places; those with the repeated
    // army must put its block at the same coordinates.
    const CDDDlgBattleReportIrda irdaOnce(true, CPoint2i(213, 171), 0.8, 0.6, pTwice, once, enemy,
                                          m_killed, 1, -1, 100, 1140, 1200, 900, 700, 10106);
    const CDDDlgBattleReportIrda irda(true, CPoint2i(213, 171), 0.8, 0.6, pTwice, twice,
                                      enemyAndTwice, m_killed, 1, -1, 100, 1140, 1200, 900, 700, 10106);
    const CDDDlgBattleReportBrask braskOnce(true, CPoint2i(213, 171), 0.8, 0.6, pTwice, once, enemy,
                                            m_killed, 0, -1, -1, 1140, 1200, 900, 700, 10106);
    const CDDDlgBattleReportBrask brask(true, CPoint2i(213, 171), 0.8, 0.6, pTwice, twice,
                                        enemyAndTwice, m_killed, 0, -1, -1, 1140, 1200, 900, 700, 10106);
    ASSERT_FALSE(Place(irdaOnce).empty());
    ASSERT_FALSE(Place(braskOnce).empty());
    EXPECT_EQ(Place(irda), Place(irdaOnce));
    EXPECT_EQ(Place(brask), Place(braskOnce));
    // The losses are not added up for the second listing either, which would give 240.
    EXPECT_EQ(Text(irda, a + BATTLE_REPORT_KILLED), u"120");
  }
}

// The outcome decides which list counts as the winner: in a defeat the enemy's armies, in a
// victory the own ones. A null army wins in neither case that is asked here.
TEST_F(BattleReportTest, WinningArmiesByTheReportsSide) {
  UseVariant(EGameVariant::Brask);
  auto lost = Report(false);
  EXPECT_FALSE(lost->IsWinningArmy(nullptr));
  EXPECT_FALSE(lost->IsWinningArmy(m_own.GetByIndex(1)));
  EXPECT_TRUE(lost->IsWinningArmy(m_enemy.GetByIndex(3)));
  auto won = Report(true);
  EXPECT_TRUE(won->IsWinningArmy(m_own.GetByIndex(2)));
  EXPECT_FALSE(won->IsWinningArmy(m_enemy.GetByIndex(1)));
  // The report keeps its own lists: the opener's may change.
  m_own.Clear(false);
  EXPECT_EQ(won->m_listArmies.GetCount(), 3);
}

TEST_F(BattleReportTest, SecondMapReportShowsTwoArmiesASideWithItsVariantsKeys) {
  struct Case {
    EGameVariant v;
    const char16_t* pszRightHeader;
    const char16_t* pszKilled;
  };
  // Brask takes the keys with the Irda prefix and Ulvo those with STD, although both open the same
  // class.
  for (const Case& k : {Case{EGameVariant::Brask, u"LOCALTEXT_Irda_WRLD_BATTLE_RESULT_EFFICIENCY",
                             u"LOCALTEXT_Irda_WRLD_BATTLE_RESULT_KILLED"},
                        Case{EGameVariant::Ulvo, u"LOCALTEXT_STD_WRLD_BATTLE_RESULT_EFFICIENCY",
                             u"LOCALTEXT_STD_WRLD_BATTLE_RESULT_KILLED"}}) {
    SCOPED_TRACE(static_cast<int>(k.v));
    UseVariant(k.v);
    // This report gets null in place of the single army; the armies shown then come from the lists
    // alone.
    CDDDlgBattleReportBrask d(false, CPoint2i(213, 171), 0.5, 0.7, nullptr, m_own, m_enemy, m_killed, 0, -1, -1,
                              1140, 1200, 900, 700, 10108);
    const int32_t a = m_own.m_lstArmies.front()->m_nID;
    EXPECT_EQ(Text(d, a + BATTLE_REPORT_TOTAL), u"500");
    EXPECT_EQ(Text(d, a + BATTLE_REPORT_KILLED), u"120");
    EXPECT_NE(d.GetTextBlock(m_enemy.GetByIndex(2)->m_nID + BATTLE_REPORT_TOTAL), nullptr);
    EXPECT_EQ(d.GetTextBlock(m_enemy.GetByIndex(3)->m_nID + BATTLE_REPORT_TOTAL), nullptr);
    ASSERT_NE(d.GetTextBlock(BATTLE_REPORT_EFFICIENCY_LABELS + 1), nullptr);
    // The tag is compared, not the displayed text, because the tag tells which variant's key was
    // used even where two keys hold the same wording.
    EXPECT_EQ(std::u16string(d.GetTextBlock(BATTLE_REPORT_EFFICIENCY_LABELS + 1)->GetTag()), k.pszRightHeader);
    EXPECT_EQ(std::u16string(d.GetTextBlock(a + BATTLE_REPORT_KILLED_LABEL)->GetTag()), k.pszKilled);
  }
}

TEST_F(BattleReportTest, SecondMapReportFlagsHoldTwoCellsAndTheTotalsStandBesideThem) {
  // Brask's buttons have three cells; the second map's report cuts its flags in two all the same.
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo}) {
    SCOPED_TRACE(static_cast<int>(v));
    UseVariant(v);
    CDDDlgBattleReportBrask d(true, CPoint2i(213, 171), 0.5, 0.7, nullptr, m_own, m_enemy, m_killed, 0, -1, -1,
                              1140, 1200, 900, 700, 10106);
    // One army from each side, and from a different place in its list, so the rule is not checked
    // on a first block only.
    for (const CWorldArmy* a : {m_own.GetByIndex(1), m_enemy.GetByIndex(2)}) {
      const int32_t n = a->m_nID;
      const CDDImageSet* pSet = d.GetImageSet(n + BATTLE_REPORT_FLAG_SET);
      ASSERT_NE(pSet, nullptr);
      EXPECT_EQ(pSet->m_nRows, 1);
      EXPECT_EQ(pSet->m_nCols, 2);
      const CDDSprite* pFlag = d.GetSprite(n + BATTLE_REPORT_FLAG);
      ASSERT_NE(pFlag, nullptr);
      // The sprite shows one cell, not the whole strip. Were the strip 90 pixels wide, two cells
      // would give 45 and put the totals 45 + 15 = 60 pixels from the flag's left edge; a cut in
      // three would give 30 and 45.
      EXPECT_EQ(pFlag->m_nWidth, pSet->m_nCellWidth);
      // The totals start 15 pixels right of the flag, 5 above its top.
      const CTextBlockState label = d.GetTextBlockState(n + BATTLE_REPORT_TOTAL_LABEL);
      EXPECT_EQ(label.nX, pFlag->m_nX + pSet->m_nCellWidth + 15);
      EXPECT_EQ(label.nY, pFlag->m_nY - 5);
    }
  }
}

}  // namespace
