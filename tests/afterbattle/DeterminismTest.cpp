// The sample battles fought headless to their results twice give the same outcome record and
// change the persons' counters alike: the screen adds no draw of its own that differs by run.
#include <gtest/gtest.h>

#include <string>

#include "afterbattle/AfterBattleTestSupport.h"
#include "dialogs/DDDlgCapturedCityPersonnelChoice.h"
#include "menus/records/WorldInfo.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/ModeIds.h"

namespace {

class AfterBattleDeterminismTest : public AfterBattleTest {
 protected:
  // The outcome handed to the campaign map and every person's counters after the screen.
  std::string Run(const char* pszSetupFile, bool* pbHasAlly) {
    m_pScreen.reset();
    (void)FightSampleBattle(pszSetupFile);
    std::unique_ptr<CAfbtInfo> info = MakeRecord(0);
    CTestAfbtScreen& screen = OpenScreen(std::move(info));
    *pbHasAlly = screen.m_bHasAlly;
    // Every captive is hired.
    for (int guard = 0; guard < 40; ++guard) {
      screen.Action();
      CDDDialog* p = screen.m_pCurrentDialog;
      if (!p) break;
      if (auto* pAsk = dynamic_cast<CDDDlgCapturedCityPersonnelChoice*>(p)) {
        pAsk->m_bConfirmed = true;
        pAsk->m_nResultOption = 1;
      }
      screen.CloseDialog();
    }
    std::string text;
    for (int side = 0; side < 4; ++side)
      for (CPerson* p : screen.m_pAfbtInfo->GetSidePersons(side).m_lstPersons)
        text += "side " + std::to_string(side) + " person " + std::to_string(p->m_nID) +
                " alive=" + std::to_string(p->m_bAlive) + " won=" +
                std::to_string(p->m_reward.m_nBattlesWon) + " lost=" +
                std::to_string(p->m_reward.m_nBattlesLost) + " merit=" +
                std::to_string(p->m_reward.GetMeritValue(true)) + " level=" +
                std::to_string(p->GetLevel()) + " troops=" + std::to_string(p->m_nTroopCount) +
                "\n";
    CCampaignData* pCampaign = screen.m_pAfbtInfo->m_pCampaignData;
    (void)screen.SignalModeChange(MODE_WRLD);
    auto* pWorld = dynamic_cast<CWorldInfo*>(screen.m_pInterModeData->m_pData);
    EXPECT_NE(pWorld, nullptr);
    if (!pWorld) return text;
    const CWorldBattleOutcome& o = *pWorld->m_pBattleOutcome;
    text += "won=" + std::to_string(o.m_bWon) + " lord=" + std::to_string(o.m_nLordID);
    for (const CIntList* l : {&o.m_listOwnSideLords, &o.m_listEnemySideLords, &o.m_listResultIDsA,
                              &o.m_listResultIDsB}) {
      text += " |";
      for (int32_t id : l->m_lstValues) text += " " + std::to_string(id);
    }
    delete pCampaign;
    pWorld->m_pCampaignData = nullptr;
    return text;
  }
};

// Each sample battle is a test of its own: under the sanitizers one test fighting both twice took
// as long as a whole shard of the other tests.
struct SSampleBattle {
  const char* pszName;
  const char* pszSetup;
};

class AfterBattleDeterminismSetupTest : public AfterBattleDeterminismTest,
                                        public testing::WithParamInterface<SSampleBattle> {};

TEST_P(AfterBattleDeterminismSetupTest, SampleBattlesGiveTheSameOutcomeAndCountersTwice) {
  const char* pszSetup = GetParam().pszSetup;
  bool bAlly = false;
  const std::string first = Run(pszSetup, &bAlly);
  const std::string second = Run(pszSetup, &bAlly);
  EXPECT_EQ(first, second) << pszSetup;
  EXPECT_NE(first.find("side 2 person"), std::string::npos) << pszSetup;
  // The four-army battle has an ally beside the player: his page and his lord come along.
  const bool bFour = std::string(pszSetup) == sampledata::kSampleFourArmySetupFile;
  EXPECT_EQ(bAlly, bFour) << pszSetup;
  EXPECT_EQ(first.find("side 1 person") != std::string::npos, bFour) << pszSetup;
}

INSTANTIATE_TEST_SUITE_P(
    SampleBattles, AfterBattleDeterminismSetupTest,
    testing::Values(SSampleBattle{"OpenField", sampledata::kSampleBattleSetupFile},
                    SSampleBattle{"FourArmies", sampledata::kSampleFourArmySetupFile}),
    [](const testing::TestParamInfo<SSampleBattle>& info) { return std::string(info.param.pszName); });

}  // namespace
