// The player's answers applied by the turn alone, with no screen: a small campaign and a host that
// keeps what the turn asks and what its answers have shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignQuestion.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

// Each test hands the turn a question and an answer, then checks the campaign's own data and what
// this host was told to show. The host only stores what it gets and answers nothing from inside a
// hook, so the test decides when AnswerQuestion runs. Both lists grow until cleared, so a test
// that counts the answers shown clears shown before each one.
class AnswerRecordingHost : public CCampaignTurnHooks {
 public:
  void OnQuestionAsked(const SCampaignQuestion& q) override { asked.push_back(q); }
  void OnAnswerShown(const SCampaignQuestion&, const SAnswerShown& s) override {
    shown.push_back(s);
  }
  std::vector<SCampaignQuestion> asked;
  std::vector<SAnswerShown> shown;
};

class CampaignTurnAnswersTest : public ::testing::Test {
 protected:
  CampaignTurnAnswersTest() {
    CCampaignData& c = m_small.m_campaign;
    CNation* pPlayer = m_small.AddNation(1);
    m_small.AddNation(2);
    CCastle* pCapital = m_small.AddCastle(1, pPlayer);
    m_small.AddCastle(2, Nation(2));
    pPlayer->m_nCapitalID = 1;
    pPlayer->SetRuler(m_small.AddPerson(500, pCapital, PERSON_JOB_RULER), false);
    Nation(2)->m_nCapitalID = 2;
    Nation(2)->SetRuler(m_small.AddPerson(501, c.m_castleList.FindByID(2), PERSON_JOB_RULER),
                        false);
    c.m_nPlayerNationID = 1;
    c.m_nCurrentNationID = 1;
    pCapital->m_resource.m_nRiflemenCapacity = 100000;
    m_turn.SetHooks(&m_host);
  }

  CCampaignData& C() { return m_small.m_campaign; }
  CNation* Nation(int32_t nID) { return C().m_nationList.GetNationByID(nID); }
  // The second value is the chosen option and -1 stands for none, so Yes() equals Option(-1).
  static SCampaignAnswer Yes() { return {true, -1}; }
  static SCampaignAnswer No() { return {false, -1}; }
  static SCampaignAnswer Option(int32_t n) { return {true, n}; }

  // Declared first, so the flags are in place before the campaign and the turn are built, and are
  // destroyed after them.
  ScopedGameFlags m_flags{GAMEFLAG_NATIONAL_TREASURY};
  SmallCampaign m_small;
  // Must stand between m_small and m_turn, because members are initialised in this order and each
  // uses the one before.
  CCampaignData* m_pCampaign = &m_small.m_campaign;
  CCampaignTurn m_turn{m_pCampaign};
  AnswerRecordingHost m_host;
};

TEST_F(CampaignTurnAnswersTest, TheRifleTradersYesPaysAndBringsTheRiflesOnlyWhenTheMoneyIsThere) {
  SetVariantFlag(EGameVariant::Brask);
  g_dwGameFlags |= GAMEFLAG_NATIONAL_TREASURY;
  CNation* pPlayer = Nation(1);
  CCastle* pCapital = pPlayer->GetCapital();
  const SCampaignQuestion q =
      MakeCampaignQuestion(ECampaignQuestion::Event, CCampaignEvents::kRifleQuestion, {40, 400, 4},
                           CCampaignEvents::kGroupGeneral);
  int32_t& nCounter = CCampaignTurn::RifleMerchantCounter(C());
  // The price is 400: 500 leaves 100 and brings 40 riflemen, while 399 is one short, so treasury
  // and riflemen stay and the host gets plain text instead of the trader.
  const struct {
    int nTreasury;
    int nTreasuryAfter;
    int nRiflesGained;
    SAnswerShown::ELook eLook;
  } cases[] = {{500, 100, 40, SAnswerShown::ELook::Trader},
               {399, 399, 0, SAnswerShown::ELook::PlainText}};
  for (const auto& k : cases) {
    m_host.shown.clear();
    pPlayer->m_nTreasury = k.nTreasury;
    nCounter = 12;
    // Read anew in each case, since the riflemen bought in the first are still there in the
    // second.
    const int nRifles = pCapital->m_resource.m_nRiflemen;
    m_turn.AnswerQuestion(q, Yes());
    EXPECT_EQ(pPlayer->m_nTreasury, k.nTreasuryAfter) << k.nTreasury;
    EXPECT_EQ(pCapital->m_resource.m_nRiflemen, nRifles + k.nRiflesGained) << k.nTreasury;
    // Either way the trader comes less often.
    EXPECT_EQ(nCounter, 6);
    ASSERT_EQ(m_host.shown.size(), 1u);
    EXPECT_EQ(m_host.shown[0].eLook, k.eLook);
  }
  // The bought quantity and the price are the answer's rows.
  pPlayer->m_nTreasury = 500;
  // The last case left 399, under the price, so the treasury had to be refilled to make this a
  // purchase again.
  m_host.shown.clear();
  m_turn.AnswerQuestion(q, Yes());
  ASSERT_EQ(m_host.shown.size(), 1u);
  EXPECT_EQ(m_host.shown[0].nRows, 2);
  EXPECT_EQ(m_host.shown[0].anRows[0], 40);
  EXPECT_EQ(m_host.shown[0].anRows[1], 400);
}

TEST_F(CampaignTurnAnswersTest, ATreatyOfferIsAskedOnlyOfAPlayerWhoAnswersAndItsYesSigns) {
  SetVariantFlag(EGameVariant::Brask);
  // The computer plays every nation: nobody is asked, unless someone answers for the player.
  m_turn.SetAllNationsByComputer(true);
  m_turn.AskTreatyOffer(3, *Nation(2), *Nation(1));
  EXPECT_TRUE(m_host.asked.empty());
  // This flag alone brings the question out: the computer still plays every nation.
  m_turn.m_bPlayerAnswers = true;
  m_turn.AskTreatyOffer(3, *Nation(2), *Nation(1));
  ASSERT_EQ(m_host.asked.size(), 1u);
  // A copy, so that the question stays valid even if an answer adds to the host's list.
  const SCampaignQuestion q = m_host.asked[0];
  EXPECT_EQ(q.eKind, ECampaignQuestion::TreatyOffer);
  EXPECT_EQ(q.strKey, "LOCALTEXT_STD_WRLD_TRADE_TREATY_OFFER");
  EXPECT_EQ(q.anValues[0], 2);
  EXPECT_EQ(q.anValues[1], 1);
  EXPECT_EQ(q.anValues[3], 3);
  // No goes first: after a Yes the treaty would already be there and a refusal could not be told
  // from it.
  m_turn.AnswerQuestion(q, No());
  EXPECT_FALSE(Nation(2)->m_setTradeTreaties.Contains(1));
  m_turn.AnswerQuestion(q, Yes());
  EXPECT_TRUE(Nation(2)->m_setTradeTreaties.Contains(1));
}

TEST_F(CampaignTurnAnswersTest, ASpecialPlacesRightOptionPaysItsGoldAndNoneChosenDoesNothing) {
  SetVariantFlag(EGameVariant::Irda);
  CWorldArmy* pArmy = m_small.AddArmy(C().m_castleList.FindByID(1), 600, 100);
  const int k = 8;  // the place of the extra gold
  const CCampaignEvents::SSpecialPlace& place = CCampaignEvents::GetSpecialPlace(k);
  // Places count from 1 and their bits from 0, so place 8 has bit 7, the value 128.
  const int32_t nBit = 1 << (k - 1);
  CNation* pPlayer = Nation(1);
  const SCampaignQuestion q = MakeCampaignQuestion(ECampaignQuestion::SpecialPlace,
                                                   place.pszQuestion, {pArmy->m_nID, nBit});
  // Taken from the table's right option, so it differs from it whatever the table holds.
  const int32_t nWrong = place.nRightOption == 1 ? 2 : 1;
  const struct {
    int32_t nOption;
    int nGold;
    size_t nShown;
    const char* pszResult;
  } cases[] = {
      {-1, 0, 0, nullptr},
      {nWrong, 0, 1, "LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_EXTRA_GOLD_QUESTION_RESULT_WRONG"},
      {place.nRightOption, 10000, 1,
       "LOCALTEXT_Irda_WRLD_SPECIAL_CHEAT_EXTRA_GOLD_QUESTION_RESULT_CORRECT"},
  };
  for (const auto& c : cases) {
    m_host.shown.clear();
    // Reset in each case, so the expected sums are 100, 100 and 10100 and not a running total.
    pPlayer->m_nTreasury = 100;
    m_turn.AnswerQuestion(q, Option(c.nOption));
    EXPECT_EQ(pPlayer->m_nTreasury, 100 + c.nGold) << c.nOption;
    ASSERT_EQ(m_host.shown.size(), c.nShown) << c.nOption;
    if (c.pszResult) {
      EXPECT_EQ(m_host.shown[0].strKey, c.pszResult);
    }
  }
}

}  // namespace
