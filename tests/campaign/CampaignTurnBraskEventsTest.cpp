// The general events of Brask and the court's question run by the turn alone: a small campaign
// and a host that records what the turn shows and asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "nations/HistoryList.h"
#include "support/SmallCampaign.h"

namespace {

using EChecker = CCampaignEvents::EChecker;

// Records the Brask hooks and the notices in order.
class BraskRecordingHost : public CCampaignTurnHooks {
 public:
  void OnNotice(const std::string& strKey, const std::string& strDetail) override {
    calls.push_back("notice " + strKey + ": " + strDetail);
  }
  // Both texts start with "rifle ", so one prefix finds either, while the notice of the same event
  // starts with "notice " and is not counted with them.
  void OnRifleNewsBrask(bool bFirstUsed) override { calls.push_back(bFirstUsed ? "rifle used" : "rifle arrived"); }
  void OnShogunateJointAttack(const SCampaignQuestion&, CNation& target, bool bOnPlayer) override {
    calls.push_back("shogunate against " + std::to_string(target.m_nID) + (bOnPlayer ? " (player)" : " asks"));
  }
  void OnSpecialQuestionBrask(const SCampaignQuestion&, CNation& player) override {
    calls.push_back("court asks " + std::to_string(player.m_nID));
  }
  void OnSpecialArrivalBrask(CPerson& person, int nArrival) override {
    calls.push_back("arrival " + std::to_string(person.m_nID) + " option " + std::to_string(nArrival));
  }

  bool Called(const std::string& s) const {
    for (const std::string& c : calls)
      if (c == s) return true;
    return false;
  }
  // With position 0, rfind can match only at the start, so this tests a prefix without searching
  // the rest of the string.
  bool CalledAny(const std::string& strPrefix) const {
    for (const std::string& c : calls)
      if (c.rfind(strPrefix, 0) == 0) return true;
    return false;
  }

  std::vector<std::string> calls;
};

// The player's nation 1 with its capital 1 and a second castle 2, its ruler 500 in the capital.
class CampaignTurnBraskEventsTest : public ::testing::Test {
 protected:
  // No variant is set here: the tests name the Brask checker they run or call the check itself.
  // Both castles are the player's, so a person can move from castle 2 to the capital within one
  // nation.
  CampaignTurnBraskEventsTest() {
    CCampaignData& c = m_small.m_campaign;
    CNation* pPlayer = m_small.AddNation(1);
    m_small.AddCastle(1, pPlayer);
    m_small.AddCastle(2, pPlayer);
    pPlayer->m_nCapitalID = 1;
    pPlayer->SetRuler(m_small.AddPerson(500, c.m_castleList.FindByID(1), PERSON_JOB_RULER), false);
    c.m_nPlayerNationID = 1;
    c.m_nCurrentNationID = 1;
    // A month without the treasure merchant.
    c.m_date.m_nMonth = 2;
    m_turn.SetHooks(&m_host);
  }

  CCampaignData& C() { return m_small.m_campaign; }
  CNation* Nation(int32_t nID) { return C().m_nationList.GetNationByID(nID); }
  // A reference into the campaign's own word, so a test can clear it by assignment and later reads
  // see what the turn set.
  uint32_t& General() { return C().m_dwEventFlags[CCampaignEvents::kEventWordGeneral]; }

  SmallCampaign m_small;
  CCampaignData* m_pCampaign = &m_small.m_campaign;
  CCampaignTurn m_turn{m_pCampaign};
  BraskRecordingHost m_host;
};

TEST_F(CampaignTurnBraskEventsTest, TheTurnTellsTheNewWeaponsNewsOnceAndOnlyToAPlayerWhoPlays) {
  // The years act on their own: starting from a clear word, 1543 sets only the arrival's mark,
  // 1548 neither, and 1549 only the first use's, with the missed arrival not made up for.
  const struct {
    int nYear;
    bool bAutoPlay;
    uint32_t dwAfter;
    const char* pszShown;  // null: nothing shown
  } cases[] = {
      {1543, false, CCampaignEvents::kGeneralRifleIntroduced, "rifle arrived"},
      {1549, false, CCampaignEvents::kGeneralRifleFirstUsed, "rifle used"},
      {1549, true, CCampaignEvents::kGeneralRifleFirstUsed, nullptr},  // the computer plays him
      {1548, false, 0, nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.nYear) + (k.bAutoPlay ? " auto-play" : ""));
    m_host.calls.clear();
    // Clears the marks of the case before, which would otherwise keep the news from being told
    // again.
    General() = 0;
    C().m_date.m_nYear = k.nYear;
    m_turn.m_bAutoPlay = k.bAutoPlay;
    m_turn.RunEventChecker(EChecker::GeneralBrask);
    EXPECT_EQ(General() & (CCampaignEvents::kGeneralRifleIntroduced | CCampaignEvents::kGeneralRifleFirstUsed),
              k.dwAfter);
    EXPECT_EQ(m_host.CalledAny("rifle "), k.pszShown != nullptr);
    if (k.pszShown) {
      EXPECT_TRUE(m_host.Called(k.pszShown));
    }
    // The notice follows the mark and not the picture: under auto-play in 1549 it is expected
    // although nothing is shown.
    EXPECT_EQ(m_host.CalledAny("notice general event: rifle"), k.dwAfter != 0);
    // Once only.
    m_host.calls.clear();
    // The word is not cleared this time, so the mark set by the first run is what keeps the second
    // quiet.
    m_turn.RunEventChecker(EChecker::GeneralBrask);
    EXPECT_FALSE(m_host.CalledAny("rifle "));
  }
}

TEST_F(CampaignTurnBraskEventsTest, TheShogunateCallsTheOthersAgainstTheNewStrongestAndAsksThePlayer) {
  CNation* pShogun = m_small.AddNation(4);
  m_small.AddNation(5);
  CNation* pStrong = m_small.AddNation(9);
  for (int32_t n = 0; n < 12; ++n) m_small.AddCastle(100 + n, pStrong);
  pStrong->m_intelligence.m_aanFigures[0][5] = 1000000;
  // Auto-play must come first: it leaves the once-only mark clear, while the player's pass sets it
  // and would silence a later one.
  for (bool bAutoPlay : {true, false}) {
    SCOPED_TRACE(bAutoPlay ? "auto-play" : "player");
    m_host.calls.clear();
    m_turn.m_bAutoPlay = bAutoPlay;
    // Nation 5 was the strongest the turn saw last.
    m_turn.m_nStrongestNationID = 5;
    m_turn.CheckShogunateJointAttack();
    // The new strongest is remembered under auto-play too, so both passes have to start again from
    // nation 5.
    EXPECT_EQ(m_turn.m_nStrongestNationID, 9);
    // Under the computer nobody is called and nothing asked.
    EXPECT_EQ((General() & CCampaignEvents::kGeneralShogunJointAttack) != 0, !bAutoPlay);
    EXPECT_EQ(pShogun->m_JointAttackInfo.m_nTargetNationID, bAutoPlay ? -1 : 9);
    EXPECT_EQ(m_host.Called("shogunate against 9 asks"), !bAutoPlay);
  }
  // Once a campaign.
  m_host.calls.clear();
  m_turn.m_nStrongestNationID = 5;
  // The strongest changes from 5 to 9 once more, so only the mark can be the reason for the
  // silence.
  m_turn.CheckShogunateJointAttack();
  EXPECT_FALSE(m_host.CalledAny("shogunate"));
}

TEST_F(CampaignTurnBraskEventsTest, TheCourtAsksInTheEighthMonthAndTheChosenPersonComesToTheCapitalFromTheEleventh) {
  CNation* pPlayer = Nation(1);
  auto* pReign = new CHistoryRecord;
  pReign->m_nPersonID = 500;
  pReign->m_nNationID = 1;
  // The reign starts at the campaign's present date, and the months of this test count from there:
  // starting in month 2, the eighth falls in month 10, not month 8.
  pReign->m_dateStart = C().m_date;
  C().m_historyList.AddTail(pReign);
  // The second option's person waits in the other castle, busy as a general.
  CPerson* pChosen = m_small.AddPerson(10022, C().m_castleList.FindByID(2));
  pChosen->m_nBusyTurns = 3;
  C().AdvanceMonths(8);
  m_turn.RunEventChecker(EChecker::SpecialQuestionBrask);
  EXPECT_TRUE(m_host.Called("court asks 1"));
  EXPECT_TRUE(m_host.Called("notice special question: Brask"));
  // The player chose the second option.
  pPlayer->m_dwEventFlags |= CCampaignEvents::kNationSpecialFirstChoice << 1;
  // The choice was written as a flag without an answer being run; shifting the first choice's bit
  // by 1 gives the second option. Until the eleventh month the check neither asks again nor moves
  // him.
  for (int nMonth : {9, 10}) {
    m_host.calls.clear();
    C().AdvanceMonths(1);
    m_turn.RunEventChecker(EChecker::SpecialQuestionBrask);
    EXPECT_TRUE(m_host.calls.empty()) << nMonth;
    EXPECT_EQ(pChosen->m_nBaseCastleID, 2) << nMonth;
  }
  C().AdvanceMonths(1);
  m_turn.RunEventChecker(EChecker::SpecialQuestionBrask);
  EXPECT_EQ(pChosen->m_nBaseCastleID, 1);
  EXPECT_EQ(pChosen->m_dwJobFlag, PERSON_JOB_NINJA);
  EXPECT_EQ(pChosen->m_nBusyTurns, 0);
  // 0x3E covers bits 1 to 5; equality means that the arrival's mark is the only one of them left.
  EXPECT_EQ(pPlayer->m_dwEventFlags & 0x3E, CCampaignEvents::kNationSpecialArrived);
  EXPECT_TRUE(m_host.Called("arrival 10022 option 2"));
  EXPECT_TRUE(m_host.Called("notice special arrival: 10022"));
  // He came: the court asks nothing more.
  m_host.calls.clear();
  m_turn.RunEventChecker(EChecker::SpecialQuestionBrask);
  EXPECT_TRUE(m_host.calls.empty());
}

}  // namespace
