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
#include <functional>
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
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "BattleWindowTest.h"
#include "platform/Clock.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/Paint.h"
#include "shell/FontTables.h"
#include "shell/ScreenModes.h"
#include "support/ShownTexts.h"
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

// Every dialog of the battle reads its words from the sample's text file: none of its texts is
// the placeholder ("#" and a number) that a missing text shows. The dialogs as the battle opens
// them: the end of the battle won and lost (its message and two choices), the retreat question,
// a division's information, the replay that cannot be played; and the words of every talk bubble
// the battle can raise.
TEST_F(BattleFiguresTest, EveryBattleDialogShowsItsWords) {
  GAME_ReadLocalTexts();
  // A dialog lays its message out in its font: without the fonts the message stays empty.
  GAME_LoadFonts();
  struct Case {
    const char* what;
    size_t nLeast;  // texts the dialog shows at least
    bool bFreshBattle;  // the dialog needs a battle of its own
    std::function<void(CDDModeBattle3D&)> open;
  };
  auto endOfBattle = [](bool bWon) {
    return [bWon](CDDModeBattle3D& mode) {
      for (CArmy* pArmy : mode.m_pBattlefield->m_Armies.m_lstArmies)
        if ((pArmy->m_nArmyID != mode.m_nLocalArmyID) == bWon) pArmy->m_bNoActiveDivisions = true;
      mode.CheckEndOfBattle();
      plat::StepTestClock(15000);
      mode.CheckEndOfBattle();
    };
  };
  const Case cases[] = {
      {"the retreat question", 3, true, [](CDDModeBattle3D& mode) { mode.OpenRetreatConfirmation(BATTLE_DLG_ARMY_RETREAT); }},
      {"a division's information", 2, false,
       [](CDDModeBattle3D& mode) {
         CArmy* pLocal = mode.GetLocalArmy();
         ASSERT_TRUE(pLocal && !pLocal->m_listDivisions.m_lstDivisions.empty());
         CDivision* d = pLocal->m_listDivisions.m_lstDivisions.front();
         mode.OpenDivisionInfo(d->GetGeneralUnit(false, true, false));
       }},
      {"the end of a won battle", 3, false, endOfBattle(true)},
      {"the replay that cannot be played", 1, false, [](CDDModeBattle3D& mode) { mode.ShowReplayFailure(); }},
      {"the end of a lost battle", 3, true, endOfBattle(false)},
  };
  CDDModeBattle3D* pMode = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.bFreshBattle) {
      DropMode();
      pMode = StartMode(sampledata::kSamplePlayerSetupFile);
      ASSERT_NE(pMode, nullptr);
      RunPastLoading(*pMode);
    }
    if (pMode->m_pCurrentDialog) pMode->CloseDialog();
    c.open(*pMode);
    ASSERT_NE(pMode->m_pCurrentDialog, nullptr) << "no dialog";
    const std::vector<std::u16string> texts = DialogTexts(*pMode->m_pCurrentDialog);
    EXPECT_GE(texts.size(), c.nLeast);
    for (const std::u16string& text : texts) EXPECT_NE(text[0], u'#') << Narrow(text);
  }
  DropMode();
  // Every talk bubble's words.
  int nBubbles = 0;
  for (int32_t nPopup = 0; nPopup <= 80; ++nPopup) {
    int32_t nText = -1;
    const char* pszEmotion = nullptr;
    if (CDDModeBattle3D::GetPopupText(nPopup, nText, pszEmotion) != POPUP_KIND_TEXT) continue;
    ++nBubbles;
    const CTextBlock* pBlock = g_pLocalTextManager->GetTextBlock(nText);
    const std::u16string text = pBlock && pBlock->GetText() ? pBlock->GetText() : u"";
    EXPECT_FALSE(text.empty() || text[0] == u'#') << "talk bubble " << nPopup << ": " << Narrow(text);
  }
  EXPECT_GT(nBubbles, 40);
  g_FontManager.RemoveAllFonts(true);
  g_FontManager.RemoveAllFontFiles();
  delete g_pLocalTextManager;
  g_pLocalTextManager = nullptr;
}

// A screen mode larger than the window the battle got (one that keeps the height of 768 does
// not switch the display): the interface is laid out for the window, so every sprite shown, the
// portraits and the order panel among them, ends inside it.
TEST_F(BattleFiguresTest, TheInterfaceStaysInsideAWindowSmallerThanTheScreenMode) {
  int32_t aMode[2] = {1280, 768};
  int32_t* apModes[1] = {aMode};
  int32_t** ppOldModes = g_ppScreenModes;
  const int nOldCount = g_nScreenModeCount, nOldCurrent = g_nCurrentScreenMode;
  g_ppScreenModes = apModes;
  g_nScreenModeCount = 1;
  g_nCurrentScreenMode = 0;
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  if (pMode) RunPastLoading(*pMode);
  g_ppScreenModes = ppOldModes;
  g_nScreenModeCount = nOldCount;
  g_nCurrentScreenMode = nOldCurrent;
  ASSERT_NE(pMode, nullptr);
  const int W = m_pRenderer->m_nWidth, H = m_pRenderer->m_nHeight;
  ASSERT_EQ(W, 1024);
  int nShown = 0, nPortraits = 0;
  for (const auto& [nID, pSprite] : pMode->m_pScene->m_mapSprites.m_mapSprites) {
    if (!pSprite || pSprite->GetParent() || !pSprite->IsVisible()) continue;
    ++nShown;
    if (nID >= 150 && nID < 175) ++nPortraits;
    EXPECT_LE(pSprite->m_nX + pSprite->m_nWidth, W) << "sprite " << nID;
    EXPECT_LE(pSprite->m_nY + pSprite->m_nHeight, H) << "sprite " << nID;
  }
  EXPECT_GT(nPortraits, 0);
  EXPECT_GT(nShown, 10);
}

}  // namespace
