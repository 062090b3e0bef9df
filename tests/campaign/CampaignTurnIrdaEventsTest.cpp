// Irda's general events run by the turn without any screen: what they change in the campaign, and
// what they ask a host to show, recorded by a test double.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign/CampaignInterface.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "shell/OptionsInfo.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

// Records the notices and the news the turn asks to be shown.
class RecordingIrdaHost : public CCampaignTurnHooks, public CCampaignInterface {
 public:
  RecordingIrdaHost(CCampaignTurn& turn, CCampaignData& campaign) : m_campaign(campaign) { turn.SetHooks(this); }

  void OnPersonDied(CPerson* pPerson, int32_t nCause) override {
    calls.push_back("died " + std::to_string(pPerson->m_nID) + " cause " + std::to_string(nCause));
  }
  void OnPersonCameOfAge(CPerson*) override {}
  void OnBabyBorn(CPerson*) override {}
  void OnWorldArmyRemoved(CWorldArmy*) override {}
  void OnPersonCaptured(CPerson*) override {}

  void OnNotice(const std::string& strKey, const std::string& strDetail) override {
    calls.push_back("notice " + strKey + " " + strDetail);
  }
  void OnEventNewsPicture(const char* pszPicture, const char* pszKey) override {
    calls.push_back(std::string("news ") + pszPicture + " " + pszKey);
  }
  // The courtier is still one of the campaign's persons while his news is made.
  void OnCourtierSuicide(CPerson& courtier) override {
    const bool bHeld = m_campaign.m_personList.FindById(courtier.m_nID) == &courtier;
    calls.push_back("suicide news of " + std::to_string(courtier.m_nID) + (bHeld ? " still held" : " gone"));
  }
  void OnCourtierGone() override { calls.push_back("suicide news shown"); }

  std::vector<std::string> calls;

 private:
  CCampaignData& m_campaign;
};

// The player's nation 1 with its castle 1, ruled by the Varek lord (192) of little virtue, whose
// courtier (529) serves at his castle; nation 2 beside it. Irda, in 1548.
class CampaignTurnIrdaEventsTest : public ::testing::Test {
 protected:
  CampaignTurnIrdaEventsTest() {
    SetVariantFlag(EGameVariant::Irda);
    for (int32_t n = 1; n <= 2; ++n) {
      CNation* pNation = m_small.AddNation(n);
      CCastle* pCastle = m_small.AddCastle(n, pNation);
      pNation->SetRuler(m_small.AddPerson(n == 1 ? 192 : 10000 + n, pCastle, PERSON_JOB_RULER), false);
    }
    m_pRuler = m_pCampaign->m_personList.FindById(192);
    m_pRuler->m_nVirtue = 10;
    m_small.AddPerson(529, m_pCampaign->m_castleList.FindByID(1));
    m_pCampaign->m_nPlayerNationID = 1;
    m_pCampaign->m_nCurrentNationID = 1;
    m_options.m_bAutoSave = false;
    m_pCampaign->SetCampaignInterface(&m_host, false);
  }
  ~CampaignTurnIrdaEventsTest() override {
    m_pCampaign->SetCampaignInterface(nullptr, false);
    SetVariantFlag(EGameVariant::Irda);
  }
  int Count(const std::string& s) const {
    return static_cast<int>(std::count(m_host.calls.begin(), m_host.calls.end(), s));
  }

  SmallCampaign m_small;
  CCampaignData* m_pCampaign = &m_small.m_campaign;
  CCampaignTurn m_turn{m_pCampaign};
  RecordingIrdaHost m_host{m_turn, m_small.m_campaign};
  CPerson* m_pRuler = nullptr;
  COptionsInfo m_options;
  ScopedValue<COptionsInfo*> m_optionsInstalled{g_pOptions, &m_options};
};

// The general check, the turn's own: the new weapon arrives once a campaign, its first battle
// from 1549 on; each is noticed and, unless the computer plays the player's nation, its news
// picture is asked for.
TEST_F(CampaignTurnIrdaEventsTest, TheNewWeaponsArrivalAndFirstBattleAreToldOnceWithTheirPictures) {
  const std::string kArrival = "news images\\wrld\\dlgEventWithOptions_bkgnRifleIntroduction.BMP "
                               "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RIFLE_INTRODUCTION";
  const std::string kFirstBattle = "news images\\wrld\\dlgEventWithOptions_bkgnRifleFirstUsed.BMP "
                                   "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_RIFLE_FIRST_USED";
  uint32_t& dwGeneral = m_pCampaign->m_dwEventFlags[CCampaignEvents::kEventWordGeneral];
  for (const bool bComputerPlays : {false, true}) {
    SCOPED_TRACE(bComputerPlays ? "the computer plays" : "the player plays");
    m_host.calls.clear();
    dwGeneral = 0;
    m_pCampaign->m_date.m_nYear = 1548;
    m_turn.m_bAllNationsByComputer = bComputerPlays;
    m_turn.RunEventChecker(CCampaignEvents::EChecker::GeneralIrda);
    EXPECT_EQ(dwGeneral & (CCampaignEvents::kGeneralRifleIntroduced | CCampaignEvents::kGeneralRifleFirstUsed),
              CCampaignEvents::kGeneralRifleIntroduced);
    EXPECT_EQ(Count("notice general event rifle introduction"), 1);
    EXPECT_EQ(Count(kArrival), bComputerPlays ? 0 : 1);
    EXPECT_EQ(Count(kFirstBattle), 0);
    m_pCampaign->m_date.m_nYear = 1549;
    m_turn.RunEventChecker(CCampaignEvents::EChecker::GeneralIrda);
    m_turn.RunEventChecker(CCampaignEvents::EChecker::GeneralIrda);
    EXPECT_TRUE(dwGeneral & CCampaignEvents::kGeneralRifleFirstUsed);
    EXPECT_EQ(Count("notice general event rifle introduction"), 1);
    EXPECT_EQ(Count("notice general event rifle first used"), 1);
    EXPECT_EQ(Count(kArrival), bComputerPlays ? 0 : 1);
    EXPECT_EQ(Count(kFirstBattle), bComputerPlays ? 0 : 1);
  }
}

// Under the Varek lord of little virtue, on a roll of 80 or more, his courtier takes his life:
// his news is made while he is still there and shown once he has left the campaign; with the
// computer playing nothing is shown, and he is gone all the same.
TEST_F(CampaignTurnIrdaEventsTest, TheCourtierWhoTakesHisLifeIsShownAsHeWasAndThenLeavesTheCampaign) {
  m_turn.CheckCourtierSuicide(90);
  EXPECT_NE(m_pCampaign->m_personList.FindById(529), nullptr) << "no courtier dies while the word is clear";
  CCampaignTurn::EvilFactorEvents(*m_pCampaign) = 1;
  m_turn.CheckCourtierSuicide(79);
  EXPECT_NE(m_pCampaign->m_personList.FindById(529), nullptr) << "the roll is too low";
  EXPECT_TRUE(m_host.calls.empty());

  m_turn.CheckCourtierSuicide(80);
  EXPECT_EQ(m_pCampaign->m_personList.FindById(529), nullptr);
  const std::vector<std::string> expected = {"notice general event courtier's suicide",
                                             "suicide news of 529 still held", "died 529 cause 7",
                                             "suicide news shown"};
  EXPECT_EQ(m_host.calls, expected);

  m_host.calls.clear();
  m_small.AddPerson(529, m_pCampaign->m_castleList.FindByID(1));
  m_turn.m_bAutoPlay = true;
  m_turn.CheckCourtierSuicide(80);
  EXPECT_EQ(m_pCampaign->m_personList.FindById(529), nullptr);
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"notice general event courtier's suicide", "died 529 cause 7"}));
}

}  // namespace
