// What the battle shows of the local army's end condition: the count-down of a delay limit, the
// checkpoint's marker on the field and on the mini-map; and Irda's animated materials.
#include <gtest/gtest.h>

#include <string>

#include "BattleWindowTest.h"
#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/Material.h"
#include "units/records/BattleEndConditions.h"

namespace {

// Starts the sample battle in its 3D mode with a chosen end condition, then checks what the mode
// shows of it. Tests call Start first, since the scene, its sprites and the local army are reached
// through the mode it returns. They then change the army's tick count or checkpoint target, call
// the mode's update method directly and read the sprite or billboard back. No frames are run in
// between, so each change seen comes from that one call.
class EndConditionDisplayTest : public BattleWindowTest {
 protected:
  EndConditionDisplayTest() : BattleWindowTest(7) {}

  // The player's sample battle with the local army's end condition.
  CDDModeBattle3D* Start(uint32_t dwFlags, int32_t nFrameLimit) {
    auto* pInfo = new CBattleInfo;
    CFileStream fs;
    // Read runs only if Open succeeded. A failure is recorded but does not stop Start, so callers
    // still check the mode for null.
    EXPECT_TRUE(fs.Open(sampledata::kSamplePlayerSetupFile, "rb") && pInfo->Read(fs));
    // Every army gets the same condition, so the result does not depend on which one is the local
    // army.
    for (CArmyInfo& a : pInfo->m_aArmyInfo) {
      a.m_BattleEndConditions.m_dwFlags = dwFlags;
      a.m_BattleEndConditions.m_nFrameLimit = nFrameLimit;
    }
    return StartMode(pInfo);
  }

  static std::string CaptionText(CDDSprite* p) {
    const CTextBlock* t = p ? p->GetCaption() : nullptr;
    if (!t) return "<none>";
    std::string s;
    for (const char16_t* c = t->GetText(); c && *c; ++c) s += static_cast<char>(*c);
    return s;
  }
};

TEST_F(EndConditionDisplayTest, DelayTimerCountsTheFramesLeftAndStaysHiddenOnceTheOutcomeIsSeen) {
  CDDModeBattle3D* pMode = Start(BATTLE_END_DELAY_LIMIT, 500);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  ASSERT_NE(pScene, nullptr);
  CDDSprite* pTimer = pScene->GetSprite(22511);
  ASSERT_NE(pTimer, nullptr);
  EXPECT_EQ(pTimer->GetPosition(), CPoint2i(16, 200));
  ASSERT_NE(pTimer->GetCaption(), nullptr);
  EXPECT_EQ(pTimer->GetCaption()->m_nID, 22);
  EXPECT_TRUE(pMode->m_bEndConditionTimerShown);
  CArmy* pLocal = pMode->GetLocalArmy();
  ASSERT_NE(pLocal, nullptr);

  const struct {
    int32_t nTicks;
    // The frames left, padded with spaces to nine characters: 500 - 120 = 380 is six spaces and
    // three digits.
    const char* pszEnd;
  } cases[] = {{0, "      500"}, {120, "      380"}, {500, "        0"}};
  for (const auto& c : cases) {
    pLocal->m_nAITickCount = c.nTicks;
    pMode->UpdateEndConditionTimer();
    const std::string s = CaptionText(pTimer);
    // Must come before the substr: with a shorter caption the unsigned subtraction would wrap and
    // substr would throw. Only the tail is compared, so any text before the count is free to
    // differ.
    ASSERT_GE(s.size(), std::string(c.pszEnd).size()) << s;
    EXPECT_EQ(s.substr(s.size() - std::string(c.pszEnd).size()), c.pszEnd) << c.nTicks;
  }
  // Past the limit the caption keeps its last count.
  pLocal->m_nAITickCount = 501;
  // 500 - 501 would be -1, yet the caption must still end in 0.
  pMode->UpdateEndConditionTimer();
  EXPECT_EQ(CaptionText(pTimer).substr(CaptionText(pTimer).size() - 9), "        0");

  // Made visible first, and with 490 frames still left, so only the cleared flag can account for
  // the timer being hidden.
  pTimer->SetVisible(true);
  pLocal->m_nAITickCount = 10;
  pMode->m_bEndConditionTimerShown = false;
  pMode->UpdateEndConditionTimer();
  EXPECT_FALSE(pTimer->IsVisible());
}

TEST_F(EndConditionDisplayTest, NoTimerWithoutADelayOrPursuitLimit) {
  CDDModeBattle3D* pMode = Start(BATTLE_END_CHECKPOINT_GOAL, -1);
  ASSERT_NE(pMode, nullptr);
  // Without such a limit the sprite is absent from the scene, not just hidden.
  EXPECT_EQ(pMode->GetScene3D()->GetSprite(22511), nullptr);
  EXPECT_FALSE(pMode->m_bEndConditionTimerShown);
}

TEST_F(EndConditionDisplayTest, CheckpointMarkerBlinksAboveTheTargetAndHidesWithoutOne) {
  CDDModeBattle3D* pMode = Start(BATTLE_END_CHECKPOINT_GOAL, -1);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  CArmy* pLocal = pMode->GetLocalArmy();
  ASSERT_NE(pLocal, nullptr);
  const CPoint2i target(2000, 3000);
  pLocal->SetCheckpointTarget(target);
  pMode->UpdateEndConditionMarker();
  CBillboard* b = pScene->GetBillboard(213115);
  ASSERT_NE(b, nullptr);
  const CRect2i rc = pScene->GetFieldRect();
  EXPECT_TRUE(b->m_bVisible);
  // The target is relative to the field's corner, so the rectangle's left and top are added to get
  // scene coordinates.
  EXPECT_FLOAT_EQ(b->m_vPosition.x, static_cast<float>(rc.m_nLeft + target.m_nX));
  EXPECT_FLOAT_EQ(b->m_vPosition.z, static_cast<float>(rc.m_nTop + target.m_nY));
  EXPECT_FLOAT_EQ(b->m_vPosition.y, static_cast<float>(pMode->m_pBattlefield->GetAltitudeAt(
                                                           target, true, false, nullptr, 1) +
                                                       200.0));
  CDDSprite* pMini = pScene->GetSprite(22512);
  ASSERT_NE(pMini, nullptr);
  EXPECT_TRUE(pMini->IsVisible());

  // While shown the marker steps through its ten frames, 9 wrapping to 0.
  const int32_t nFirst = b->m_nColumn;
  // Ten updates visit each column once and end on the first: from column 3, i = 7 gives 0 and i =
  // 10 gives 3 again.
  for (int i = 1; i <= 10; ++i) {
    pMode->UpdateEndConditionMarker();
    EXPECT_EQ(b->m_nColumn, (nFirst + i) % 10) << i;
  }
  const int32_t nMiniColumn = pMini->GetColumn();
  pMode->UpdateEndConditionMarker();
  EXPECT_NE(pMini->GetColumn(), nMiniColumn);

  // A default point stands for no target.
  pLocal->SetCheckpointTarget(CPoint2i());
  pMode->UpdateEndConditionMarker();
  EXPECT_FALSE(b->m_bVisible);
}

TEST_F(EndConditionDisplayTest, AnimatedMaterialsStepThroughTenFrames) {
  CDDModeBattle3D* pMode = Start(0, -1);
  ASSERT_NE(pMode, nullptr);
  CMaterial a, b;
  a.m_nAnimFrame = 9;
  b.m_nAnimFrame = 3;
  pMode->m_listAnimatedMaterials = {&a, &b};
  pMode->AdvanceMaterialAnimations();
  EXPECT_EQ(a.m_nAnimFrame, 0);
  EXPECT_EQ(b.m_nAnimFrame, 4);
  // The list holds the addresses of the locals a and b, so it is emptied before they go out of
  // scope.
  pMode->m_listAnimatedMaterials.clear();
}

}  // namespace
