// Court titles in the sample campaign as the start list holds it: Ruvelsee serves at the court
// of the Free Cities, and its ruler rises there within the first years of play.
#include <gtest/gtest.h>

#include <memory>

#include "campaign/CampaignData.h"
#include "nations/Government.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "sampledata/SampleCampaign.h"
#include "shell/GameFlags.h"
#include "WorldMapTestSupport.h"

namespace {

class CourtTitlesTest : public WorldMapTest {
 protected:
  void SetUp() override {
    WorldMapTest::SetUp();
    SetVariantFlag(EGameVariant::Brask);
    m_pCampaign.reset(StartListCampaign());
    ASSERT_NE(m_pCampaign, nullptr);
    m_pWorld = std::make_unique<CDDModeWrld>(new CWorldInfo);
    m_pWorld->m_pCampaignData = m_pCampaign.get();
    m_pWorld->m_bAutoPlay = m_pWorld->m_bAllNationsByComputer = true;
  }
  void TearDown() override {
    if (m_pWorld) {
      m_pWorld->m_pCampaignData = nullptr;
      delete m_pWorld->m_pInterModeData;
      m_pWorld->m_pInterModeData = nullptr;
      m_pWorld.reset();
    }
    m_pCampaign.reset();
    WorldMapTest::TearDown();
  }
  std::unique_ptr<CCampaignData> m_pCampaign;
  std::unique_ptr<CDDModeWrld> m_pWorld;
};

TEST_F(CourtTitlesTest, TheCourtiersRulerRisesAtTheCourtWithinFourYears) {
  CCampaignData& c = *m_pCampaign;
  CNation* pCourt = c.m_nationList.GetNationByID(sampledata::kSampleCourtNationID);
  CNation* pCourtier = c.m_nationList.GetNationByID(sampledata::kSampleCourtierNationID);
  ASSERT_NE(pCourt, nullptr);
  ASSERT_NE(pCourtier, nullptr);
  CPerson* pRuler = pCourtier->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  EXPECT_EQ(pCourtier->m_nMirrorNationID, pCourt->m_nID);
  // The record gives the court's next post above the ruler's title, and the Brask terms for it
  // (the nation's standing and 50 times the post's requirement in popularity) are met.
  const int32_t nTitle = pRuler->m_nTitle;
  const int nPost = CDDModeWrld::NextCourtPost(pCourt->m_government, nTitle);
  ASSERT_GE(nPost, 0);
  EXPECT_LT(nPost, nTitle);
  EXPECT_TRUE(CDDModeWrld::RulerQualifiesForTitle(*pCourtier, *pRuler, nPost));
  // One chance in four a cycle: within 48 cycles his turn comes, and the court gives him the post.
  for (int nCycle = 0; nCycle < 48 && pRuler->m_nTitle == nTitle; ++nCycle)
    m_pWorld->AI_MainCheckForEmperorVisit();
  EXPECT_EQ(pRuler->m_nTitle, nPost);
  EXPECT_EQ(pCourt->m_government.m_anPosts[nPost], pRuler->m_nID);
  EXPECT_GE(m_pWorld->m_nPromotionCount, 1);
}

}  // namespace
