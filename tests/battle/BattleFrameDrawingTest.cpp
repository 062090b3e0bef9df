// The drawn battle frame of the four-army battle, read back from the real renderer: the ways the
// renderer saves work draw the same frame as drawing everything one by one, and what they leave
// out is drawn again later in the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BattleWindowTest.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDSprite.h"
#include "sampledata/BattleSetupFile.h"
#include "units/Unit.h"

namespace {

int CountDifferentPixels(const CMyImage& a, const CMyImage& b) {
  int n = 0;
  for (int y = 0; y < a.m_nHeight; ++y)
    for (int x = 0; x < a.m_nWidth; ++x)
      if (std::memcmp(a.m_pPixels + static_cast<size_t>(y) * a.m_nPitch + 3 * x,
                      b.m_pPixels + static_cast<size_t>(y) * b.m_nPitch + 3 * x, 3) != 0)
        ++n;
  return n;
}

class BattleFrameDrawingTest : public BattleWindowTest {
 protected:
  BattleFrameDrawingTest() : BattleWindowTest(1) {}

  // The four-army battle past its loading screen, a step in, so that its units and their
  // mini-map dots stand where the battle put them.
  CDDModeBattle3D* StartFourArmies() {
    CDDModeBattle3D* pMode = StartMode(sampledata::kSampleFourArmySetupFile);
    if (!pMode) return nullptr;
    for (int f = 0; f < 20 && pMode->m_pCurrentDialog; ++f) {
      plat::SetTestClock(1000 + 100 * (f + 1));
      pMode->Action();
    }
    EXPECT_EQ(pMode->m_pCurrentDialog, nullptr) << "the loading screen is still up";
    pMode->ProcessFrame();
    return pMode;
  }

  void Draw(CDDModeBattle3D& mode, CMyImage* pFrame) {
    mode.PrepareScene();
    mode.DrawScene();
    ASSERT_TRUE(m_pRenderer->ReadFrame(pFrame));
  }
};

TEST_F(BattleFrameDrawingTest, MiniMapDotsDrawnAgainLaterAreLeftOutAndTheFrameStaysTheSame) {
  CDDModeBattle3D* pMode = StartFourArmies();
  ASSERT_NE(pMode, nullptr);
  CMyImage skipping, each, noDots;
  m_pRenderer->m_bSkipRedrawnSprites = true;
  Draw(*pMode, &skipping);
  // Units standing close share their dot's place: many dots are drawn again.
  EXPECT_GT(m_pRenderer->m_nOverlaySpritesSkipped, 100);
  m_pRenderer->m_bSkipRedrawnSprites = false;
  Draw(*pMode, &each);
  EXPECT_EQ(m_pRenderer->m_nOverlaySpritesSkipped, 0);
  EXPECT_EQ(CountDifferentPixels(skipping, each), 0);

  // The dots are in the frame, so a dot lost would show.
  std::vector<CDDSprite*> dots;
  for (CUnit* u : pMode->m_pBattlefield->m_Units.m_lstUnits)
    if (u->m_pMiniMapDot && !(u->m_pMiniMapDot->m_dwFlags & RF_HIDDEN)) dots.push_back(u->m_pMiniMapDot);
  ASSERT_GT(dots.size(), 1000u);
  for (CDDSprite* p : dots) p->SetVisible(false);
  Draw(*pMode, &noDots);
  for (CDDSprite* p : dots) p->SetVisible(true);
  EXPECT_GT(CountDifferentPixels(each, noDots), 300);
}

}  // namespace
