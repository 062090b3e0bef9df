// What a player sees of the armies: the battle drawn by the real renderer into its frame buffer
// and read back. The soldiers stand as figures in their army's colour where the army is: the
// pixels of that colour inside the view around the army are counted with the army's figures
// shown and with them hidden, at the opening view and after the view is centred on a division
// as a portrait click does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameMain.h"
#include "army/Army.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDSpriteMap.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "BattleWindowTest.h"
#include "platform/Clock.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/Paint.h"
#include "units/Unit.h"

namespace {

// Hue in degrees (0-360) and saturation and value (0-1) of an RGB colour.
struct Hsv {
  double h = 0, s = 0, v = 0;
};
Hsv ToHsv(int r, int g, int b) {
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hsv o;
  o.v = mx / 255.0;
  o.s = mx > 0 ? (mx - mn) / static_cast<double>(mx) : 0.0;
  if (mx == mn) return o;
  const double d = mx - mn;
  if (mx == r)
    o.h = 60.0 * std::fmod((g - b) / d + 6.0, 6.0);
  else if (mx == g)
    o.h = 60.0 * ((b - r) / d + 2.0);
  else
    o.h = 60.0 * ((r - g) / d + 4.0);
  return o;
}

// Pixels of the frame inside the rectangle whose hue is that of the colour (lit or shaded, so
// brightness does not matter) and that are clearly coloured.
int CountColourPixels(const CMyImage& frame, const CRect2i& rc, uint32_t colour) {
  const Hsv want = ToHsv(ColorRed(colour), ColorGreen(colour), ColorBlue(colour));
  int n = 0;
  for (int y = std::max(rc.m_nTop, 0); y < std::min(rc.m_nBottom, frame.m_nHeight); ++y) {
    const uint8_t* row = frame.m_pPixels + static_cast<size_t>(y) * frame.m_nPitch;
    for (int x = std::max(rc.m_nLeft, 0); x < std::min(rc.m_nRight, frame.m_nWidth); ++x) {
      const uint8_t* px = row + 3 * x;
      const Hsv c = ToHsv(px[2], px[1], px[0]);
      double dh = std::fabs(c.h - want.h);
      dh = std::min(dh, 360.0 - dh);
      if (dh <= 18.0 && c.s >= 0.45 && c.v >= 0.12) ++n;
    }
  }
  return n;
}

class BattleFiguresTest : public BattleWindowTest {
 protected:
  BattleFiguresTest() : BattleWindowTest(3) {}

  // Runs the mode's frame steps until its loading screen has gone.
  static void RunPastLoading(CDDModeBattle3D& mode) {
    for (int f = 0; f < 20; ++f) {
      plat::SetTestClock(1000 + 100 * (f + 1));
      mode.Action();
    }
    ASSERT_EQ(mode.m_pCurrentDialog, nullptr) << "the loading screen is still up";
  }

  // The army's colour pixels in the view's field area (between the mini-map and button rows
  // above and the portrait row below), drawn with the army's figures shown and then hidden.
  struct Count {
    int shown = 0, hidden = 0;
  };
  Count CountArmy(CDDModeBattle3D& mode, int nArmyID, uint32_t colour) {
    const CRect2i area(240, 100, 1024, 620);
    CMyImage frame;
    Count count;
    mode.DrawScene();
    EXPECT_TRUE(m_pRenderer->ReadFrame(&frame));
    count.shown = CountColourPixels(frame, area, colour);
    C3DScrollScene* pScene = mode.GetScene3D();
    std::vector<CBillboard*> hidden;
    for (CUnit* u : mode.m_pBattlefield->m_Units.m_lstUnits)
      if (u->m_nArmyID == nArmyID)
        if (CBillboard* b = pScene->GetBillboard(CDDModeBattle3D::GetUnitIndex(*u)); b && b->m_bVisible) {
          b->m_bVisible = false;
          hidden.push_back(b);
        }
    mode.DrawScene();
    EXPECT_TRUE(m_pRenderer->ReadFrame(&frame));
    count.hidden = CountColourPixels(frame, area, colour);
    for (CBillboard* b : hidden) b->m_bVisible = true;
    return count;
  }
};

TEST_F(BattleFiguresTest, ArmyStandsInItsColourAtTheOpeningViewAndOnADivision) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  RunPastLoading(*pMode);
  CArmy* pLocal = pMode->GetLocalArmy();
  ASSERT_NE(pLocal, nullptr);
  const int c = pMode->m_BattleInfo.m_aArmyInfo[pLocal->m_nArmyID].m_nNationColor;
  const uint32_t colour = sampledata::NationColour(c < 0 ? 0 : c);

  // The opening view looks at the local army: many pixels of its colour, nearly all of them
  // its figures'.
  const Count opening = CountArmy(*pMode, pLocal->m_nArmyID, colour);
  EXPECT_GE(opening.shown, 3000) << "the opening view shows few soldiers";
  EXPECT_LE(opening.hidden * 10, opening.shown) << "the colour does not come from the figures";

  // A division's portrait centres the view on it: its figures fill the middle of the view.
  C3DScrollScene* pScene = pMode->GetScene3D();
  const CDivision* d = pLocal->m_listDivisions.m_lstDivisions.back();
  const CRect2i rc = pScene->GetFieldRect();
  pScene->CentreOnFieldPoint(CPoint2i(d->GetPosition().m_nX + rc.m_nLeft, d->GetPosition().m_nY + rc.m_nTop));
  pMode->ProcessFrame();
  const Count centred = CountArmy(*pMode, pLocal->m_nArmyID, colour);
  EXPECT_GE(centred.shown, 3000) << "a division in the middle of the view shows few soldiers";
  EXPECT_LE(centred.hidden * 10, centred.shown);
}

// The dialog at the end of the battle reads its message and its two choices from the sample's
// text file: none of its texts is the placeholder ("#" and a number) that a missing text shows.
TEST_F(BattleFiguresTest, EndDialogShowsItsTexts) {
  GAME_ReadLocalTexts();
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  RunPastLoading(*pMode);
  for (CArmy* pArmy : pMode->m_pBattlefield->m_Armies.m_lstArmies)
    if (pArmy->m_nArmyID != pMode->m_nLocalArmyID) pArmy->m_bNoActiveDivisions = true;
  pMode->CheckEndOfBattle();
  plat::StepTestClock(15000);
  pMode->CheckEndOfBattle();
  CDDDialog* pDialog = pMode->m_pCurrentDialog;
  ASSERT_NE(pDialog, nullptr) << "no end dialog";
  // The message, and the captions of the choices' buttons.
  std::vector<const CTextBlock*> blocks;
  for (const auto& [id, pBlock] : pDialog->m_mapTextBlocks.m_mapBlocks) blocks.push_back(pBlock);
  for (const auto& [id, pSprite] : pDialog->m_mapSprites.m_mapSprites)
    if (const auto* pButton = dynamic_cast<const CDDCmdBtn*>(pSprite)) blocks.push_back(pButton->m_pNormalCaption);
  int nTexts = 0;
  for (const CTextBlock* pBlock : blocks) {
    const std::u16string text = pBlock && pBlock->GetText() ? pBlock->GetText() : u"";
    if (text.empty()) continue;
    ++nTexts;
    EXPECT_NE(text[0], u'#') << std::string(text.begin(), text.end());
  }
  EXPECT_EQ(nTexts, 3) << "the message and the two choices";
  DropMode();
  delete g_pLocalTextManager;
  g_pLocalTextManager = nullptr;
}

}  // namespace
