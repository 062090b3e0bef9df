// The pause menu over the campaign map: Esc opens it with saving allowed, and its save button
// saves the map's own campaign.
#include <gtest/gtest.h>

#include "app/ModeFactory.h"
#include "dialogs/DDDlgEscMenu.h"
#include "dialogs/DDDlgSaveGame.h"
#include "platform/Messages.h"
#include "shell/DDMode.h"
#include "WorldMapTestSupport.h"
#include "support/Variants.h"

namespace {

// Drives the pause menu over a running campaign map without a player, through window messages and
// a stepped clock. The fixture registers the menu maker after the base set-up and clears it before
// the base tear-down, so each test opens menus through that registration. One test goes from a key
// press through a button click to the save dialog; the other opens and closes the menu once per
// variant.
class MapPauseMenuTest : public WorldMapTest {
 protected:
  void SetUp() override {
    WorldMapTest::SetUp();
    GAME_RegisterEscMenu();
  }
  void TearDown() override {
    MODE_SetEscMenuMaker(nullptr, nullptr);
    WorldMapTest::TearDown();
  }
  // Stops early once the dialog asks to close, so a closing dialog gets no further Action calls.
  // Sixty frames move the clock by at most 60 * 34 = 2040.
  static void Frames(CDDDialog& d, int n) {
    for (int i = 0; i < n && !d.IsCloseRequested(); ++i) {
      plat::StepTestClock(34);
      d.Action();
    }
  }
};

TEST_F(MapPauseMenuTest, EscOnTheMapOpensTheMenuThatSavesTheMapsCampaign) {
  CDDModeWrld& w = StartIdle();
  ASSERT_EQ(w.m_pCurrentDialog, nullptr);
  w.HandleMessage(nullptr, plat::WM_KEYDOWN, static_cast<WPARAM>(plat::VK_ESCAPE), 0);
  // The cast gives null both when no dialog opened and when it is another variant's menu, so the
  // next check covers both.
  auto* pMenu = dynamic_cast<CDDDlgEscMenuBrask*>(w.m_pCurrentDialog);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_TRUE(pMenu->m_bSaveAllowed);
  EXPECT_FALSE(pMenu->m_bLoadAllowed);
  EXPECT_EQ(pMenu->m_nOpenerMode, MODE_WRLD);
  ASSERT_NE(w.m_pCampaignData, nullptr);
  EXPECT_EQ(pMenu->m_pCampaignData, w.m_pCampaignData);

  Frames(*pMenu, 60);
  const CDDSprite* pSaveButton = pMenu->GetSprite(ESCMENU_SAVE);
  ASSERT_NE(pSaveButton, nullptr);
  // Aims at the button's middle: left edge 100 and width 40 give x = 120.
  const LPARAM at = plat::MAKELPARAM(static_cast<WORD>(pSaveButton->m_nX + pSaveButton->m_nWidth / 2),
                                     static_cast<WORD>(pSaveButton->m_nY + pSaveButton->m_nHeight / 2));
  bool bPass = false;
  for (UINT msg : {plat::WM_MOUSEMOVE, plat::WM_LBUTTONDOWN, plat::WM_LBUTTONUP})
    pMenu->HandleMessage(nullptr, msg, 0, at, &bPass);
  Frames(*pMenu, 60);
  auto* pSave = dynamic_cast<CDDDlgSaveGame*>(pMenu->m_pChildDialog);
  ASSERT_NE(pSave, nullptr);
  EXPECT_EQ(pSave->m_pCampaignData, w.m_pCampaignData);
}

// Over the map only Ulvo's menu goes without the campaign.
TEST_F(MapPauseMenuTest, TheMenuOverTheMapGetsTheCampaignByVariant) {
  CDDModeWrld& w = StartIdle();
  const uint32_t flags = g_dwGameFlags;
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Irda, EGameVariant::Brask}) {
    SetVariantFlag(v);
    w.OpenEscMenu(true, false, 1);
    auto* pMenu = dynamic_cast<CDDDlgEscMenu*>(w.m_pCurrentDialog);
    ASSERT_NE(pMenu, nullptr) << VariantName(v);
    // For Brask both casts must fail, which leaves neither special menu.
    EXPECT_EQ(dynamic_cast<CDDDlgEscMenuIrda*>(pMenu) != nullptr, v == EGameVariant::Irda);
    EXPECT_EQ(dynamic_cast<CDDDlgEscMenuUlvo*>(pMenu) != nullptr, v == EGameVariant::Ulvo);
    EXPECT_EQ(pMenu->m_pCampaignData, v == EGameVariant::Ulvo ? nullptr : w.m_pCampaignData)
        << VariantName(v);
    w.CloseDialog();
  }
  g_dwGameFlags = flags;
}

}  // namespace
