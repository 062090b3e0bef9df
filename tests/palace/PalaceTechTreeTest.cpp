// The palace's technology tree on the sample campaign (Pemra, whose Tab ring reaches it): the
// buttons' look from the nation's technology word, the points shown, the branch rule of presses
// and the hover look, the questions, and their answers read back from the nation afterwards.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "PalaceFixture.h"

namespace {

constexpr uint32_t kNoBranch = 0x80000000u;
constexpr int32_t kBackground = 9816872;
constexpr int32_t kPointsText = 3492191;
constexpr int32_t kEarnedPerPoint = 8100;

class PalaceTechTreeTest : public PalaceSampleTest {
 protected:
  // The tree of a nation with the word and the earned points.
  CDDDlgPalace& Tree(uint32_t dwWord, int32_t nEarned) {
    Player()->m_dwVariantBits = dwWord;
    Player()->m_nCastleMeanGold = nEarned * kEarnedPerPoint;
    return Palace(EGameVariant::Pemra, PALACE_TAB_TECH);
  }
  static CDDSprite* Button(CDDDlgPalace& p, int32_t k) { return p.GetSprite(PALACE_TECH_BUTTON + k); }
  static std::u16string PointsShown(CDDDlgPalace& p) {
    const CTextBlock* pText = p.GetTextBlock(kPointsText);
    return pText ? std::u16string(pText->GetText()) : u"?";
  }
  // A press and release on ability k's button; the question opened, or null.
  static CDDDlgConfirm* Ask(CDDDlgPalace& p, int32_t k) {
    const CPoint2i pt = Centre(Button(p, k));
    p.OnLButtonDown(0, pt);
    p.OnLButtonUp(pt);
    return dynamic_cast<CDDDlgConfirm*>(p.GetChildDialog());
  }
  // Ability k asked and answered.
  static void Answer(CDDDlgPalace& p, int32_t k, bool bYes) {
    CDDDlgConfirm* pQuestion = Ask(p, k);
    ASSERT_NE(pQuestion, nullptr) << k;
    pQuestion->m_bYes = bYes;
    Close(p);
  }
  // The open dialog shows the text of the key (a question's text is broken into lines).
  static bool ShowsKey(const CDDDialog* pDialog, const std::string& key) {
    const CTextBlock* pWanted = DLG_GetTextBlockByTag(key.c_str());
    if (!pDialog || !pWanted) return false;
    auto words = [](std::u16string s) {
      std::erase_if(s, [](char16_t c) { return c == u' ' || c == u'\n' || c == u'\r'; });
      return s;
    };
    for (const auto& [nID, pBlock] : pDialog->m_mapTextBlocks.m_mapBlocks)
      if (pBlock && words(pBlock->GetText()) == words(pWanted->GetText())) return true;
    return false;
  }
};

TEST_F(PalaceTechTreeTest, TheButtonsShowTheBoughtAbilitiesAndDimTheBranchesNotChosen) {
  struct Case {
    uint32_t dwWord;
    uint32_t dwPressed;  // abilities shown bought
    uint32_t dwDimmed;   // abilities at alpha 0.5
    int32_t nSpent;
  };
  const Case cases[] = {
      {kNoBranch, 0, 0, 0},
      // Abilities 0 and 3: branch A chosen.
      {0x9, 0x9, 0x3FFC0, 5},
      // Abilities 6 and 12: the first matching test (branch B) dims A and C, the bought 12 too.
      {0x1040, 0x1040, 0x3F03F, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dwWord);
    CDDDlgPalace& p = Tree(c.dwWord, 20);
    EXPECT_EQ(p.GetActiveModeTab(), -1);
    EXPECT_TRUE(Visible(p, kBackground));
    for (int32_t k = 0; k < PALACE_TECH_ABILITIES; ++k) {
      const CDDSprite* b = Button(p, k);
      ASSERT_NE(b, nullptr) << k;
      EXPECT_TRUE(b->IsVisible()) << k;
      EXPECT_EQ(b->GetColumn(), (c.dwPressed >> k) & 1u ? 2 : 0) << k;
      EXPECT_FLOAT_EQ(b->GetAlpha(), (c.dwDimmed >> k) & 1u ? 0.5f : 1.0f) << k;
    }
    EXPECT_EQ(Player()->GetVariantScore(), c.nSpent);
  }
}

TEST_F(PalaceTechTreeTest, ThePointsShownAreTheEarnedCappedAtTwentyLessTheSpent) {
  struct Case {
    int32_t nCounter;
    uint32_t dwWord;
    const char16_t* pszShown;
  };
  const Case cases[] = {
      {25 * kEarnedPerPoint, kNoBranch, u"20"},  // capped
      {100000, kNoBranch, u"12"},
      {20 * kEarnedPerPoint, 0x13, u"6"},  // abilities 0, 1 and 4: 14 spent
      {20 * kEarnedPerPoint, 0x2F, u"0"},  // abilities 0, 1, 2, 3 and 5: 25 spent
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nCounter);
    Player()->m_dwVariantBits = c.dwWord;
    Player()->m_nCastleMeanGold = c.nCounter;
    CDDDlgPalace& p = Palace(EGameVariant::Pemra, PALACE_TAB_TECH);
    EXPECT_EQ(PointsShown(p), c.pszShown);
  }
}

TEST_F(PalaceTechTreeTest, OnlyTheChosenBranchPressesAndAsksItsQuestion) {
  CDDDlgPalace& p = Tree(0x1, 20);
  // Branch B after ability 0: no press, no question.
  EXPECT_EQ(Ask(p, 6), nullptr);
  EXPECT_EQ(Button(p, 6)->GetColumn(), 0);
  // A bought ability asks nothing either.
  EXPECT_EQ(Ask(p, 0), nullptr);
  // Branch A: pressed, and its question (the nation has chosen its branch).
  CDDDlgConfirm* pQuestion = Ask(p, 1);
  ASSERT_NE(pQuestion, nullptr);
  EXPECT_EQ(Button(p, 1)->GetColumn(), 2);
  EXPECT_EQ(pQuestion->m_nID, 7102);
  EXPECT_EQ(pQuestion->m_anOwnerData[0], PALACE_TECH_BUTTON + 1);
  EXPECT_TRUE(ShowsKey(pQuestion, "LOCALTEXT_Pemra_PALACE_TECH_TREE_ABILITY_CONSCRIPTION_DLG_CONFIRM_MSG"));
  // A release on a button that was not pressed down on asks nothing.
  Close(p);
  p.OnLButtonUp(Centre(Button(p, 2)));
  EXPECT_EQ(p.GetChildDialog(), nullptr);

  // Before any branch is chosen every branch asks, with the key that chooses the path.
  CDDDlgPalace& q = Tree(kNoBranch, 20);
  CDDDlgConfirm* pFirst = Ask(q, 14);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->m_nID, 7127);
  EXPECT_TRUE(ShowsKey(pFirst, "LOCALTEXT_Pemra_PALACE_TECH_TREE_ABILITY_LONGIVITY_CONFIRM_PHILOSOPHY_MSG"));
}

TEST_F(PalaceTechTreeTest, TheMouseLightsUpOnlyButtonsOfTheChosenBranch) {
  CDDDlgPalace& p = Tree(0x1, 20);
  p.OnMouseMove(Centre(Button(p, 6)));
  EXPECT_EQ(Button(p, 6)->GetColumn(), 0);  // dimmed
  p.OnMouseMove(Centre(Button(p, 1)));
  EXPECT_EQ(Button(p, 1)->GetColumn(), 1);
  EXPECT_EQ(Button(p, 6)->GetColumn(), 0);
  EXPECT_EQ(Button(p, 0)->GetColumn(), 2);
  p.OnMouseMove(Centre(Button(p, 0)));
  EXPECT_EQ(Button(p, 0)->GetColumn(), 2);
  EXPECT_EQ(Button(p, 1)->GetColumn(), 0);
}

TEST_F(PalaceTechTreeTest, YesBuysWhenThePointsSufficeAndNoGivesTheButtonBack) {
  // Ability 0 (2) bought of 7 earned: ability 1 (5) uses them up exactly.
  CDDDlgPalace& p = Tree(0x1, 7);
  Answer(p, 1, true);
  EXPECT_EQ(Player()->m_dwVariantBits, 0x3u);
  EXPECT_EQ(Button(p, 1)->GetColumn(), 2);
  EXPECT_EQ(PointsShown(p), u"0");
  ASSERT_NE(p.GetChildDialog(), nullptr);
  EXPECT_EQ(p.GetChildDialog()->m_nID, 7132);
  EXPECT_TRUE(ShowsKey(p.GetChildDialog(), "LOCALTEXT_Pemra_PALACE_TECH_TREE_ABILITY_CONSCRIPTION_DLG_RESULT_MSG"));
  Close(p);
  // One point short: refused, the bit is not kept and only the refusal shows.
  Answer(p, 3, true);
  EXPECT_EQ(Player()->m_dwVariantBits, 0x3u);
  EXPECT_EQ(Button(p, 3)->GetColumn(), 0);
  EXPECT_TRUE(ShowsKey(p.GetChildDialog(), "LOCALTEXT_Pemra_PALACE_TECH_TREE_NOT_ENOUGH_POINTS"));
  Close(p);
  EXPECT_EQ(p.GetChildDialog(), nullptr);
  // No: nothing bought, the button released.
  Player()->m_nCastleMeanGold = 20 * kEarnedPerPoint;
  Answer(p, 2, false);
  EXPECT_EQ(Player()->m_dwVariantBits, 0x3u);
  EXPECT_EQ(Button(p, 2)->GetColumn(), 0);
  EXPECT_EQ(p.GetChildDialog(), nullptr);
}

TEST_F(PalaceTechTreeTest, TheFirstPurchaseChoosesTheBranchAndFadesTheOthers) {
  CDDDlgPalace& p = Tree(kNoBranch, 20);
  Answer(p, 7, true);
  EXPECT_EQ(Player()->m_dwVariantBits, 1u << 7);
  for (int32_t k = 0; k < PALACE_TECH_ABILITIES; ++k)
    EXPECT_FLOAT_EQ(Button(p, k)->GetAlpha(), k / 6 == 1 ? 1.0f : 0.25f) << k;
  Close(p);
  // A later purchase dims nothing more.
  Answer(p, 8, true);
  EXPECT_EQ(Player()->m_dwVariantBits, (1u << 7) | (1u << 8));
  for (int32_t k = 6; k < 12; ++k) EXPECT_FLOAT_EQ(Button(p, k)->GetAlpha(), 1.0f) << k;
}

TEST_F(PalaceTechTreeTest, TheWeatherPredictionIsSpokenByItsPersonWhenHeExists) {
  const std::string key = "LOCALTEXT_Pemra_PALACE_TECH_TREE_ABILITY_WEATHER_PREDICTION_DLG_RESULT_MSG";
  ASSERT_EQ(Person(10256), nullptr);
  CDDDlgPalace& p = Tree(0x1000, 20);
  Answer(p, 13, true);
  auto* pPlain = dynamic_cast<CDDDlgClickableImage*>(p.GetChildDialog());
  ASSERT_NE(pPlain, nullptr);
  EXPECT_EQ(pPlain->m_nID, 7124);
  EXPECT_EQ(pPlain->m_pPerson, nullptr);
  EXPECT_TRUE(ShowsKey(pPlain, key));
  Close(p);

  // The speaker: a person of the campaign under that id.
  CPerson* pSpeaker = Player()->GetBestCapitalPerson(false, false);
  ASSERT_NE(pSpeaker, nullptr);
  const int32_t nOldID = pSpeaker->m_nID;
  pSpeaker->m_nID = 10256;
  Player()->m_dwVariantBits = 0x1000;
  CDDDlgPalace& q = Palace(EGameVariant::Pemra, PALACE_TAB_TECH);
  Answer(q, 13, true);
  auto* pSpoken = dynamic_cast<CDDDlgClickableImage*>(q.GetChildDialog());
  ASSERT_NE(pSpoken, nullptr);
  EXPECT_EQ(pSpoken->m_nID, 7124);
  EXPECT_EQ(pSpoken->m_pPerson, pSpeaker);
  ASSERT_NE(pSpoken->GetTextBlock(0), nullptr);
  EXPECT_EQ(pSpoken->GetTextBlock(0)->m_nFontID, 27);
  Close(q);
  pSpeaker->m_nID = nOldID;
}

TEST_F(PalaceTechTreeTest, ThePageHidesWithATabAndShowsAgainOnARefresh) {
  CDDDlgPalace& p = Tree(0x1, 20);
  p.RefreshActivePage();
  EXPECT_TRUE(Visible(p, kBackground));
  EXPECT_TRUE(Visible(p, PALACE_TECH_BUTTON));
  EXPECT_EQ(Button(p, 0)->GetColumn(), 2);
  // Shift+Tab's ring does not leave a page without a tab: the tree hides, no page shows.
  p.SelectTab(false);
  EXPECT_FALSE(Visible(p, kBackground));
  EXPECT_FALSE(Visible(p, PALACE_TECH_BUTTON));
  EXPECT_EQ(p.GetDispatchPage(), -1);
  // From the court titles Tab enters the tree again; a tab click leaves it.
  p.EnterPage(PALACE_TAB_RANKING);
  p.SelectTab(true);
  EXPECT_EQ(p.GetDispatchPage(), PALACE_TAB_TECH);
  EXPECT_TRUE(Visible(p, kBackground));
  Click(p, PALACE_TAB_MAIN);
  EXPECT_EQ(p.GetActiveModeTab(), PALACE_TAB_MAIN);
  EXPECT_FALSE(Visible(p, kBackground));
  EXPECT_FALSE(Visible(p, PALACE_TECH_BUTTON + 17));
}

}  // namespace

TEST_F(PalaceTechTreeTest, EveryAbilityButtonShowsItsPictureInsideThePageFrame) {
  CDDDlgPalace& p = Tree(kNoBranch, 0);
  const CDDSprite* pPage = p.GetSprite(kBackground);
  ASSERT_NE(pPage, nullptr);
  // The page's gold frame runs this far inside its picture's edge.
  constexpr int32_t kFrameBand = 6;
  for (int32_t k = 0; k < 18; ++k) {
    SCOPED_TRACE(k);
    const CDDSprite* b = Button(p, k);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(b->m_nWidth, 20);
    EXPECT_GT(b->m_nHeight, 20);
    EXPECT_GE(b->m_nX, pPage->m_nX + kFrameBand);
    EXPECT_GE(b->m_nY, pPage->m_nY + kFrameBand);
    EXPECT_LE(b->m_nX + b->m_nWidth, pPage->m_nX + pPage->m_nWidth - kFrameBand);
    EXPECT_LE(b->m_nY + b->m_nHeight, pPage->m_nY + pPage->m_nHeight - kFrameBand);
  }
}
