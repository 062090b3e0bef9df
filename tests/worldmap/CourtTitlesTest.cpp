// Court titles in the sample campaign as the start list holds it: Ruvelsee serves at the court
// of the Free Cities, and its ruler rises there within the first years of play.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "campaign/CampaignData.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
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
    m_pWorld->m_turn.m_bAutoPlay = m_pWorld->m_turn.m_bAllNationsByComputer = true;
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
  const int nPost = CCampaignTurn::NextCourtPost(pCourt->m_government, nTitle);
  ASSERT_GE(nPost, 0);
  EXPECT_LT(nPost, nTitle);
  EXPECT_TRUE(CCampaignTurn::RulerQualifiesForTitle(*pCourtier, *pRuler, nPost));
  // One chance in four a cycle: within 48 cycles his turn comes, and the court gives him the post.
  for (int nCycle = 0; nCycle < 48 && pRuler->m_nTitle == nTitle; ++nCycle)
    m_pWorld->m_turn.AI_MainCheckForEmperorVisit();
  EXPECT_EQ(pRuler->m_nTitle, nPost);
  EXPECT_EQ(pCourt->m_government.m_anPosts[nPost], pRuler->m_nID);
  EXPECT_GE(m_pWorld->m_turn.m_nPromotionCount, 1);
}

TEST_F(CourtTitlesTest, APromotionIsToldInAPopUpWhereThePlayerShouldHearOfIt) {
  // Ulvo: a ruler outside any court rises one title whenever his turn comes up. Only the
  // courtier nation's ruler may rise here: every other nation names a court that does not exist.
  SetVariantFlag(EGameVariant::Ulvo);
  CCampaignData& c = *m_pCampaign;
  CNation* pX = c.m_nationList.GetNationByID(sampledata::kSampleCourtierNationID);
  ASSERT_NE(pX, nullptr);
  CPerson* pRuler = pX->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  for (CNation* n : c.m_nationList.m_lstNations) n->m_nMirrorNationID = n == pX ? -1 : 9999;
  auto keyText = [](const std::string& key) {
    const CTextBlock* p = g_pLocalTextManager->GetTextBlockByTag(key.c_str());
    return p ? std::u16string(p->GetText()) : u"<missing key " + std::u16string(key.begin(), key.end()) + u">";
  };
  auto titleText = [&](int32_t nTitle) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "LOCALTEXT_Pemra_PALACE_RANK_%02d_TITLE_NAME", nTitle + 1);
    return keyText(sz);
  };
  auto line = [](const CDDDialog* d, int32_t nID) {
    const CTextBlock* p = d->GetTextBlock(nID);
    return p ? std::u16string(p->GetText()) : std::u16string(u"<none>");
  };
  struct Case {
    bool bPlayers;
    bool bAutoPlay;
    int32_t nTitle;  // before; the promotion gives the next higher title (one less)
    bool bShown;
  } cases[] = {
      {true, false, 46, true},  // the player's own ruler: every rise
      {false, false, 6, true},  // another ruler rising to post 5
      {false, false, 7, false}, // to post 6: not announced
      {true, true, 46, false},  // the computer plays every clan: nobody is told
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << (k.bPlayers ? "player" : "computer") << " from " << k.nTitle
                                    << (k.bAutoPlay ? " auto-play" : ""));
    c.m_nPlayerNationID = k.bPlayers ? pX->m_nID : sampledata::kSampleCourtNationID;
    m_pWorld->m_turn.m_bAutoPlay = m_pWorld->m_turn.m_bAllNationsByComputer = k.bAutoPlay;
    pRuler->m_nTitle = k.nTitle;
    while (CDDDialog* pOld = m_pWorld->m_pendingDialogs.PopFront()) delete pOld;
    const int nBefore = m_pWorld->m_turn.m_nPromotionCount;
    for (int n = 0; n < 100 && m_pWorld->m_turn.m_nPromotionCount == nBefore; ++n) m_pWorld->m_turn.AI_MainCheckForEmperorVisit();
    ASSERT_EQ(m_pWorld->m_turn.m_nPromotionCount, nBefore + 1);
    ASSERT_EQ(pRuler->m_nTitle, k.nTitle - 1);
    ASSERT_EQ(m_pWorld->m_pendingDialogs.GetCount(), k.bShown ? 1 : 0);
    if (!k.bShown) continue;
    const auto* d = dynamic_cast<const CDDDlgClickableImage*>(m_pWorld->m_pendingDialogs.GetFirst());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(line(d, CDDModeWrld::WRLD_PROMOTION_HEADLINE),
              keyText(k.bPlayers ? "LOCALTEXT_STD_WRLD_TITLE_PROMOTION_NATION_PLAYERS"
                                 : "LOCALTEXT_STD_WRLD_TITLE_PROMOTION_NATION_AI"));
    EXPECT_EQ(line(d, CDDModeWrld::WRLD_PROMOTION_NATION_LABEL),
              keyText("LOCALTEXT_STD_WRLD_BATTLE_RESULT_NATION_NAME_LABEL"));
    EXPECT_NE(line(d, CDDModeWrld::WRLD_PROMOTION_NATION), u"<none>");
    EXPECT_NE(line(d, CDDModeWrld::WRLD_PROMOTION_NATION), u"");
    EXPECT_EQ(line(d, CDDModeWrld::WRLD_PROMOTION_NEW_LABEL), keyText("LOCALTEXT_STD_WRLD_TITLE_NEW"));
    EXPECT_EQ(line(d, CDDModeWrld::WRLD_PROMOTION_NEW_TITLE), titleText(k.nTitle - 1));
    EXPECT_EQ(line(d, CDDModeWrld::WRLD_PROMOTION_OLD_LABEL), keyText("LOCALTEXT_STD_WRLD_TITLE_OLD"));
    EXPECT_EQ(line(d, CDDModeWrld::WRLD_PROMOTION_OLD_TITLE), titleText(k.nTitle));
    // The explanation is broken into lines: its words are those of the key's text.
    std::u16string explained = line(d, CDDModeWrld::WRLD_PROMOTION_EXPLANATION), wanted =
        keyText(k.bPlayers ? "LOCALTEXT_STD_WRLD_TITLE_PROMOTION_PLAYERS" : "LOCALTEXT_STD_WRLD_TITLE_PROMOTION_AI");
    for (std::u16string* s : {&explained, &wanted})
      for (char16_t& ch : *s)
        if (ch == u'\n') ch = u' ';
    EXPECT_EQ(explained, wanted);
  }
  while (CDDDialog* pOld = m_pWorld->m_pendingDialogs.PopFront()) delete pOld;
}

}  // namespace
