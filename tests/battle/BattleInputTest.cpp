// The player's command of the battle: window messages injected into the battle mode on the real
// renderer (offscreen driver), with the platform clock stepped; the scene state, the order
// menus, the selection and the dispatched orders are read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "army/Army.h"
#include "battle/BattleDigest.h"
#include "battle/DDModeBattle3D.h"
#include "battle/input/BattleSpriteIds.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "campaigndlg/DlgBttlArmyPopupMsg.h"
#include "campaigndlg/DlgBttlDivisionInfo.h"
#include "campaigndlg/DlgHelp.h"
#include "dialogs/DDDlgConfirm.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "foundation/containers/StrToIntMap.h"
#include "persons/Person.h"
#include "shell/OptionsInfo.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WinMessages.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/LocalTextFiles.h"
#include "shell/CursorStyles.h"
#include "shell/GameFlags.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"
#include "support/ScopedGlobals.h"
#include "BattleWindowTest.h"

namespace {

// ---- rules that need no battle ----

TEST(BattleInputRulesTest, CursorStyleFollowsTheFirstFlagOfTheList) {
  const struct {
    uint32_t dwFlags;
    int nStyle;
  } cases[] = {
      {0x0, CURSOR_STYLE_POINTER_2},           {0x41, CURSOR_STYLE_SCROLL_TOPLEFT},
      {0x2000, -1},                            {0x01, CURSOR_STYLE_DESTINATION},
      {0x03, CURSOR_STYLE_DESTINATION_2},      {0x0C, CURSOR_STYLE_TARGET_2},
      {0x14, CURSOR_STYLE_POINTER_2},          {0x220, CURSOR_STYLE_SCROLL_TOP},
      {0xA00, CURSOR_STYLE_SCROLL_BOTTOM},     {0x1400, CURSOR_STYLE_SCROLL_TOPRIGHT},
      {0x1005, CURSOR_STYLE_SCROLL_TOPRIGHT},  {0x180, CURSOR_STYLE_SCROLL_LEFT},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CDDModeBattle3D::GetCursorStyleForFlags(c.dwFlags), c.nStyle) << std::hex << c.dwFlags;
}

TEST(BattleInputRulesTest, SmallDecodingsOfTheHandlers) {
  int a, d, b, u;
  CDDModeBattle3D::DecodeUnitBillboardId(2000 * 3 + 80 * 24 + 20 * 3 + 19, a, d, b, u);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(d, 24);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(u, 19);
  // The wheel: whole notches only, 0.15 x 15 a notch, truncated.
  EXPECT_EQ(CDDModeBattle3D::GetWheelZoomStep(60), 0);
  EXPECT_EQ(CDDModeBattle3D::GetWheelZoomStep(120), 2);
  EXPECT_EQ(CDDModeBattle3D::GetWheelZoomStep(240), 4);
  EXPECT_EQ(CDDModeBattle3D::GetWheelZoomStep(-120), -2);
  const int kButtons[][2] = {{124, 16}, {125, 1},        {126, 2},       {127, 128}, {128, 512},
                             {129, 64}, {130, 256},      {131, 0x40000000}, {132, 0x10000}, {133, -1}};
  for (const auto& c : kButtons) EXPECT_EQ(CDDModeBattle3D::GetDivOrderFlagOfButton(c[0]), c[1]) << c[0];
  // The division bar: panels and both label rows name their division.
  EXPECT_EQ(CDDModeBattle3D::GetDivisionOfBarSprite(150), 0);
  EXPECT_EQ(CDDModeBattle3D::GetDivisionOfBarSprite(253), 2);
  EXPECT_EQ(CDDModeBattle3D::GetDivisionOfBarSprite(300), 24);
  EXPECT_EQ(CDDModeBattle3D::GetDivisionOfBarSprite(175), -1);
  // A reset menu is idle but keeps the order chosen last.
  CDivOrderMenu menu;
  menu.m_nAction = DIV_ORDER_CHARGE;
  menu.m_bWaitingForTarget = menu.m_bDraggingHeading = menu.m_bHeadingChosen = true;
  menu.m_ptTarget = CPoint2i(5, 5);
  menu.Reset();
  EXPECT_EQ(menu.m_nAction, DIV_ORDER_CHARGE);
  EXPECT_FALSE(menu.m_bWaitingForTarget || menu.m_bDraggingHeading || menu.m_bHeadingChosen);
  EXPECT_EQ(menu.m_ptTarget, CPoint2i(-1000, -1000));
  EXPECT_EQ(menu.m_nType, ORDER_NEW);
}

// Small rules of the keyboard commands and the pop-up table.
TEST(BattleInputRulesTest, SpeedKeysDivisionKeysAndThePopupTable) {
  // PgUp and PgDn move the frame interval by 10 ms but never out of 20..150.
  const struct {
    uint32_t dwFrom;
    bool bFaster;
    uint32_t dwTo;
  } speeds[] = {{20, true, 20}, {25, true, 25}, {30, true, 20}, {150, false, 150}, {145, false, 145}, {140, false, 150}};
  for (const auto& c : speeds)
    EXPECT_EQ(CDDModeBattle3D::StepFrameInterval(c.dwFrom, c.bFaster), c.dwTo) << c.dwFrom << " " << c.bFaster;
  EXPECT_EQ(CDDModeBattle3D::StepFramesPerStep(9, true), 10);
  EXPECT_EQ(CDDModeBattle3D::StepFramesPerStep(10, true), 10);
  EXPECT_EQ(CDDModeBattle3D::StepFramesPerStep(1, false), 1);
  const int kKeys[][2] = {{'1', 0}, {'9', 8}, {'0', 9}, {plat::VK_OEM_MINUS, 10}, {plat::VK_OEM_PLUS, 11}, {'A', -1}};
  for (const auto& k : kKeys) EXPECT_EQ(CDDModeBattle3D::GetDivisionKeyEntry(k[0]), k[1]) << k[0];
  // Pop-up ids: text and emotion, nothing, the person pop-up, or invalid.
  const struct {
    uint32_t dwFlags;
    int32_t nId;
    int nKind;
    int32_t nText;
    const char* pszEmotion;
    uint32_t dwTime;
  } popups[] = {{GAMEFLAG_BRASK, 9, POPUP_KIND_TEXT, 7778, "", 7000},
                {0, 9, POPUP_KIND_TEXT, 5363, "", 7000},
                {GAMEFLAG_ULVO, 26, POPUP_KIND_TEXT, 5346, "Sad", 7000},
                {GAMEFLAG_ULVO, 53, POPUP_KIND_TEXT, 6539, "Normal", 3500},
                {GAMEFLAG_ULVO, 60, POPUP_KIND_TEXT, 6546, "Normal", 3500},
                {GAMEFLAG_ULVO, 61, POPUP_KIND_TEXT, 6572, "Excite", 4500},
                {GAMEFLAG_ULVO, 78, POPUP_KIND_TEXT, 7934, "Sad", 7000},
                {GAMEFLAG_ULVO, 35, POPUP_KIND_NONE, -1, "", 7000},
                {GAMEFLAG_ULVO, 0, POPUP_KIND_NONE, -1, "", 7000},
                {GAMEFLAG_ULVO, 46, POPUP_KIND_PERSON, -1, "", 2000},
                {GAMEFLAG_ULVO, 37, POPUP_KIND_INVALID, -1, "", 7000},
                {GAMEFLAG_ULVO, 79, POPUP_KIND_INVALID, -1, "", 7000},
                {GAMEFLAG_ULVO, -3, POPUP_KIND_INVALID, -1, "", 7000}};
  for (const auto& c : popups) {
    ScopedGameFlags flags(c.dwFlags);
    int32_t nText = 0;
    const char* pszEmotion = nullptr;
    EXPECT_EQ(CDDModeBattle3D::GetPopupText(c.nId, nText, pszEmotion), c.nKind) << c.nId;
    EXPECT_EQ(nText, c.nText) << c.nId;
    EXPECT_STREQ(pszEmotion, c.pszEmotion) << c.nId;
    EXPECT_EQ(CDDModeBattle3D::GetPopupDisplayTime(c.nId), c.dwTime) << c.nId;
  }
  // The person pop-up: emotions by text, and the texts shown without a live speaker.
  EXPECT_STREQ(CDDModeBattle3D::GetPersonPopupEmotion(5957), "Normal");
  EXPECT_STREQ(CDDModeBattle3D::GetPersonPopupEmotion(6219), "Excite");
  EXPECT_STREQ(CDDModeBattle3D::GetPersonPopupEmotion(5933), "Sad");
  EXPECT_EQ(CDDModeBattle3D::GetPersonPopupEmotion(6100), nullptr);
  EXPECT_EQ(CDDModeBattle3D::GetPersonPopupTextWithoutSpeaker(5957), 5989);
  EXPECT_EQ(CDDModeBattle3D::GetPersonPopupTextWithoutSpeaker(5988), 5989 + 63 % 32);
  EXPECT_EQ(CDDModeBattle3D::GetPersonPopupTextWithoutSpeaker(6020), 6020);
  EXPECT_EQ(CDDModeBattle3D::GetPersonPopupTextWithoutSpeaker(6170), -1);
}

// The formation lists' slots and pages, built into a bare battle scene.
TEST(BattleInputRulesTest, FormationListsPageFifteenItemsAndTheirPageButtons) {
  std::vector<int32_t> slots;
  CDDModeBattle3D::BuildFormationListSlots(16, 100, 9, slots);
  EXPECT_EQ(slots.size(), 16u);
  EXPECT_EQ(std::count(slots.begin(), slots.end(), 9), 0) << "one page needs no page buttons";
  CDDModeBattle3D::BuildFormationListSlots(30, 100, 9, slots);
  ASSERT_EQ(slots.size(), 32u);
  EXPECT_EQ(slots[14], 114);
  EXPECT_EQ(slots[15], 9);
  EXPECT_EQ(slots[16], 115);
  EXPECT_EQ(slots[30], 129);
  EXPECT_EQ(slots[31], 9);
  // The most a list holds: every slot an item or the marker, the items within their range.
  CDDModeBattle3D::BuildFormationListSlots(BATTLE_FORMATION_LIST_MAX_ITEMS, 100, 9, slots);
  EXPECT_EQ(std::count(slots.begin(), slots.end(), 0), 0);
  EXPECT_EQ(*std::max_element(slots.begin(), slots.end()), 100 + BATTLE_FORMATION_LIST_MAX_ITEMS - 1);
  EXPECT_EQ(slots.back(), 9);
  CDDModeBattle3D::BuildFormationListSlots(0, 100, 9, slots);
  EXPECT_TRUE(slots.empty());

  ScopedGameFlags flags(GAMEFLAG_BRASK);
  CDDModeBattle3D mode(nullptr);
  std::unique_ptr<CDDInterModeData> pRecord(mode.m_pInterModeData); mode.m_pInterModeData = nullptr;
  mode.m_pInterModeData = nullptr;
  mode.m_pScene = new C3DScrollScene(nullptr);
  for (int32_t id = 1; id <= 17; ++id) mode.m_Setup.m_LocalHumanPlayerFormationSet.m_ArmyFormations.Add(new CArmyFormation(id));
  const CPoint2i O(645, 6);
  mode.InitFormationLists(O);
  CScene& scene = *mode.m_pScene;
  // 17 formations: 15 items, the page buttons, 2 items, the page buttons.
  std::vector<int32_t> expected;
  for (int k = 0; k < 15; ++k) expected.push_back(20341 + k);
  expected.insert(expected.end(), {20543, 20356, 20357, 20543});
  EXPECT_EQ(mode.m_aArmyFormListItemIDs, expected);
  EXPECT_TRUE(scene.GetSpriteState(20357).bExists);
  EXPECT_FALSE(scene.GetSpriteState(20358).bExists);
  EXPECT_FALSE(scene.GetSpriteState(0).bExists);
  const CSpriteState frame = scene.GetSpriteState(20340);
  ASSERT_TRUE(frame.bExists);
  EXPECT_FALSE(frame.bVisible);
  EXPECT_EQ(CPoint2i(frame.nX, frame.nY), CPoint2i(O.m_nX - scene.GetSprite(20340)->m_nWidth + 12, O.m_nY));
  // Page 0, then page 1, then past the last page back to page 0.
  mode.ShowArmyFormationList();
  EXPECT_TRUE(scene.GetSpriteState(20340).bVisible);
  EXPECT_TRUE(scene.GetSpriteState(20341).bVisible);
  EXPECT_FALSE(scene.GetSpriteState(20356).bVisible);
  EXPECT_TRUE(scene.GetSpriteState(20543).bVisible && scene.GetSpriteState(20542).bVisible);
  mode.ShowArmyFormationListPage(1);
  EXPECT_FALSE(scene.GetSpriteState(20341).bVisible);
  EXPECT_TRUE(scene.GetSpriteState(20357).bVisible);
  mode.ShowArmyFormationListPage(2);
  EXPECT_EQ(mode.m_nArmyFormListPage, 0);
  EXPECT_TRUE(scene.GetSpriteState(20341).bVisible);
  mode.HideArmyFormationList();
  EXPECT_FALSE(scene.GetSpriteState(20340).bVisible || scene.GetSpriteState(20341).bVisible);
  // The division list without formations has no slots; showing it shows only its frame.
  EXPECT_TRUE(mode.m_aDivFormListItemIDs.empty());
  mode.ShowDivisionFormationList();
  EXPECT_TRUE(scene.GetSpriteState(20544).bVisible);
  EXPECT_FALSE(scene.GetSpriteState(20747).bVisible);
}

// Both panel designs over the variants, built into a bare battle scene.
TEST(BattleInputRulesTest, OrderPanelsByVariant) {
  struct SCase {
    uint32_t dwFlags;
    const char* pszName;
    // Expected position of the forward, move-left, menu and division-stop buttons (-1: none).
    CPoint2i ptForward, ptLeft, ptMenu, ptDivStop;
    bool bRetreat, bAbility, bStances;
  };
  const CPoint2i O(645, 6);
  const CPoint2i none(-1, -1);
  const SCase cases[] = {
      {0, "Irda", O + CPoint2i(44, 28), O + CPoint2i(2, 60), none, none, true, false, false},
      {GAMEFLAG_ULVO, "Ulvo", O + CPoint2i(121, 0), O + CPoint2i(0, 11), O + CPoint2i(121, 66),
       O + CPoint2i(241, 33), false, false, true},
      {GAMEFLAG_BRASK, "Brask", O + CPoint2i(124, 0), O + CPoint2i(-5, 23), O + CPoint2i(-5, 0),
       O + CPoint2i(252, 23), true, true, true},
      {GAMEFLAG_PEMRA, "Pemra", O + CPoint2i(121, 0), O + CPoint2i(0, 11), O + CPoint2i(121, 66),
       O + CPoint2i(241, 33), false, false, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    ScopedGameFlags flags(c.dwFlags);
    CDDModeBattle3D mode(nullptr);
    // The hand-over record is the shell's to delete.
    std::unique_ptr<CDDInterModeData> pRecord(mode.m_pInterModeData); mode.m_pInterModeData = nullptr;
    mode.m_pInterModeData = nullptr;
    mode.m_pScene = new C3DScrollScene(nullptr);
    EXPECT_EQ(mode.InitArmyOrderPanel(O), true);
    EXPECT_TRUE(mode.InitDivOrderPanel(O));
    CScene& scene = *mode.m_pScene;
    const auto at = [&](int32_t id) {
      const CSpriteState s = scene.GetSpriteState(id);
      return s.bExists ? CPoint2i(s.nX, s.nY) : CPoint2i(-1, -1);
    };
    EXPECT_EQ(at(5), c.ptForward);
    EXPECT_EQ(at(7), c.ptLeft);
    EXPECT_EQ(at(16), c.ptMenu);
    EXPECT_EQ(at(131), c.ptDivStop);
    ASSERT_NE(mode.m_pArmyOrderBtnForward, nullptr);
    EXPECT_EQ(mode.m_pArmyOrderBtnForward->m_nID, 5);
    EXPECT_EQ(mode.m_pArmyOrderBtnRetreat != nullptr, c.bRetreat);
    EXPECT_EQ(mode.m_pArmyOrderBtnFormationAbility != nullptr, c.bAbility);
    for (int32_t id : {133, 134, 135, 136}) EXPECT_EQ(scene.GetSpriteState(id).bExists, c.bStances) << id;
    // Irda: hidden picture buttons with tooltips; elsewhere visible text buttons with labels.
    if (c.dwFlags == 0) {
      EXPECT_FALSE(scene.GetSpriteState(5).bVisible);
      EXPECT_NE(mode.m_pArmyOrderBtnForward->GetTooltipSprite(), nullptr);
      EXPECT_TRUE(scene.GetSpriteState(127).bExists) << "stand guard";
    } else {
      EXPECT_TRUE(scene.GetSpriteState(5).bVisible);
      EXPECT_NE(mode.m_pArmyOrderBtnForward->m_pNormalCaption, nullptr);
      EXPECT_FALSE(scene.GetSpriteState(127).bExists);
      // Orders and stances are two groups: a press releases only its own group's highlight.
      EXPECT_EQ(scene.m_mapButtonGroups.m_mapValues.at(124), 1u);
      EXPECT_EQ(scene.m_mapButtonGroups.m_mapValues.at(135), 0u);
    }
  }
}

// ---- special abilities ----

TEST(BattleInputRulesTest, AbilityReachRingSizeAndPictures) {
  // Reach from the general's leadership: Brask and Pemra reach 0.65 as far; three times for the
  // wide abilities, 0.7 for healing.
  const struct {
    int nLeadership, nFlag;
    bool bShort;
    int nRadius;
  } reach[] = {{50, 0x1, true, 195},     {50, 0x100, true, 585},   {50, 0x40, false, 300},
               {50, 0x80, false, 900},   {50, 0x10000, false, 210}, {50, 0x8000, false, 300},
               {0, 0x2, true, 32},       {99, 0x10000, true, 247}};
  for (const auto& c : reach)
    EXPECT_EQ(CDDModeBattle3D::GetAbilityRadius(c.nLeadership, c.nFlag, c.bShort), c.nRadius)
        << c.nLeadership << " " << c.nFlag;
  // 10 billboards at radius 0, one more every 50, all 36 from 1300 on.
  const int rings[][2] = {{0, 10}, {49, 10}, {1000, 30}, {1299, 35}, {1300, 36}, {2000, 36}};
  for (const auto& r : rings) EXPECT_EQ(CDDModeBattle3D::GetAbilityRingCount(r[0]), r[1]) << r[0];
  const int atlases[][2] = {{0x1, 6410}, {0x2, 6409}, {0x10, 6408}, {0x80, 6408}, {0x200, 6410},
                            {0x8000, 6410}, {0x10000, 6411}, {0x400, 6408}};
  for (const auto& a : atlases) EXPECT_EQ(CDDModeBattle3D::GetAbilityAtlas(a[0]), a[1]) << a[0];
}

// The text menu's icons and entries, built into a bare battle scene for each variant.
TEST(BattleInputRulesTest, SpecialIconsAndPicturesByVariant) {
  for (uint32_t dwFlags : {0u, GAMEFLAG_ULVO, GAMEFLAG_BRASK}) {
    SCOPED_TRACE(dwFlags);
    ScopedGameFlags flags(dwFlags);
    CDDModeBattle3D mode(nullptr);
    std::unique_ptr<CDDInterModeData> pRecord(mode.m_pInterModeData); mode.m_pInterModeData = nullptr;
    mode.m_pInterModeData = nullptr;
    auto* pScene = new C3DScrollScene(nullptr);
    mode.m_pScene = pScene;
    mode.InitSpecialIcons();
    mode.LoadSpecialOrderAtlases();
    CScene& scene = *mode.m_pScene;
    if (dwFlags == 0) {
      for (int32_t id = 22346; id <= 22380; ++id) EXPECT_FALSE(scene.GetSpriteState(id).bExists) << id;
      for (int32_t a = 6408; a <= 6411; ++a) EXPECT_EQ(pScene->GetBillboardAtlas(a), nullptr) << a;
      continue;
    }
    for (int32_t id = 22346; id <= 22356; ++id) {
      const CSpriteState st = scene.GetSpriteState(id);
      ASSERT_TRUE(st.bExists) << id;
      EXPECT_FALSE(st.bVisible) << id;
      EXPECT_EQ(CPoint2i(st.nX, st.nY), CPoint2i(-10000, -10000)) << id;
      EXPECT_TRUE(st.dwFlags & RF_FIXED) << id;
      const CTextBlock* c = scene.GetSprite(id)->GetCaption();
      if (id == 22356) {
        EXPECT_EQ(c, nullptr);
      } else {
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->m_nID, 40 + id - 22346);
        EXPECT_EQ(CPoint2i(c->m_nX, c->m_nY), CPoint2i(20, 8));
      }
    }
    for (int32_t id : {22357, 22375, 22379}) EXPECT_FALSE(scene.GetSpriteState(id).bExists) << id;
    for (int32_t id = 22358; id <= 22378; ++id) {
      if (id == 22375) continue;
      auto* b = dynamic_cast<CDDRolloverCmdBtn*>(scene.GetSprite(id));
      ASSERT_NE(b, nullptr) << id;
      EXPECT_FALSE(b->IsVisible());
      EXPECT_EQ(b->m_pImageSet, scene.GetImageSet(855));
      const bool bCaption = id <= 22367 || id == 22374 || id >= 22376;
      EXPECT_EQ(b->m_pNormalCaption != nullptr, bCaption) << id;
    }
    EXPECT_EQ(dynamic_cast<CDDCmdBtn*>(scene.GetSprite(22358))->m_pNormalCaption->m_nID, 51);
    EXPECT_EQ(dynamic_cast<CDDCmdBtn*>(scene.GetSprite(22378))->m_pNormalCaption->m_nID, 65);
    EXPECT_NE(scene.GetImageSet(854), nullptr);
    for (int32_t a = 6408; a <= 6411; ++a) {
      const CBillboardAtlas* pAtlas = pScene->GetBillboardAtlas(a);
      ASSERT_NE(pAtlas, nullptr) << a;
      EXPECT_EQ(pAtlas->m_ptOriginOffset, CPoint2i(0, -10));
    }
    EXPECT_EQ(pScene->GetBillboardAtlas(6409)->m_nTextureKeyBase, 9613500);
    // A second call keeps the icons and only hides them again.
    CDDSprite* pIcon = scene.GetSprite(22346);
    pIcon->SetVisible(true);
    mode.InitSpecialIcons();
    EXPECT_EQ(scene.GetSprite(22346), pIcon);
    EXPECT_FALSE(pIcon->IsVisible());
  }
}

// ---- the battle ----

class BattleInputTest : public BattleWindowTest {
 protected:
  BattleInputTest() : BattleWindowTest(99) {}

  // The battle started and its loading screen gone, the pointer in the middle of the field; with
  // a replay name the battle records itself under it.
  CDDModeBattle3D* Start(const char* pszSetup = sampledata::kSamplePlayerSetupFile,
                         const char* pszRecord = nullptr) {
    auto* pInfo = new CBattleInfo;
    {
      CFileStream fs;
      EXPECT_TRUE(fs.Open(pszSetup, "rb") && pInfo->Read(fs));
    }
    if (pszRecord) {
      pInfo->m_bRecordReplay = true;
      std::strncpy(pInfo->m_szReplayName, pszRecord, sizeof pInfo->m_szReplayName - 1);
    }
    CDDModeBattle3D* pMode = StartMode(pInfo);
    if (!pMode) return nullptr;
    for (int i = 0; i < 200 && pMode->m_pCurrentDialog; ++i) {
      plat::StepTestClock(20);
      pMode->Action();
    }
    EXPECT_EQ(pMode->m_pCurrentDialog, nullptr);
    Send(pMode, plat::WM_MOUSEMOVE, 0, 512, 300);
    return pMode;
  }
  static void Send(CDDModeBattle3D* p, UINT msg, WPARAM wParam, int x, int y) {
    p->HandleMessage(nullptr, msg, wParam,
                     plat::MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  }
  // Move there, press and release the left button.
  static void Click(CDDModeBattle3D* p, CPoint2i pt, WPARAM mk = 0) {
    Send(p, plat::WM_MOUSEMOVE, mk, pt.m_nX, pt.m_nY);
    Send(p, plat::WM_LBUTTONDOWN, mk | plat::MK_LBUTTON, pt.m_nX, pt.m_nY);
    Send(p, plat::WM_LBUTTONUP, mk, pt.m_nX, pt.m_nY);
  }
  static CPoint2i Centre(CDDModeBattle3D* p, int32_t id) {
    const CSpriteState s = p->m_pScene->GetSpriteState(id);
    CDDSprite* sprite = p->m_pScene->GetSprite(id);
    return CPoint2i(s.nX + (sprite ? sprite->m_nWidth / 2 : 0), s.nY + (sprite ? sprite->m_nHeight / 2 : 0));
  }
  // Runs the battle until the frame (20 ms steps of the platform clock).
  static void RunTo(CDDModeBattle3D* p, int nFrame) {
    for (int i = 0; i < 20 * nFrame && g_nBattleFrameCounter < nFrame && !p->m_bModeChangeSignalled; ++i) {
      plat::StepTestClock(20);
      p->Action();
    }
  }
  static std::vector<COrderInfo*> Records(CDDModeBattle3D* p) {
    return {p->m_listDispatchedOrders.m_lstRecords.begin(), p->m_listDispatchedOrders.m_lstRecords.end()};
  }
  // The first division of the portrait row.
  static int FirstPanelDivision(CDDModeBattle3D* p) { return p->m_anPanelDivNumbers[0]; }
};

TEST_F(BattleInputTest, PortraitClicksSelectAndSwapThePanels) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  ASSERT_GE(p->m_nLocalArmyID, 0);
  const int d0 = p->m_anPanelDivNumbers[0], d1 = p->m_anPanelDivNumbers[1];
  ASSERT_GE(d1, 0);
  CScene& scene = *p->m_pScene;
  // Nothing selected: the army panel shows, the division panel does not.
  EXPECT_TRUE(scene.GetSpriteState(5).bVisible);
  EXPECT_FALSE(scene.GetSpriteState(125).bVisible);
  const int y0 = scene.GetSpriteState(150 + d0).nY;
  Click(p, Centre(p, 150 + d0));
  EXPECT_EQ(p->m_listSelectedDivs.m_lstValues, std::list<int32_t>{d0});
  EXPECT_EQ(scene.GetSpriteState(150 + d0).nY, y0 - 15) << "raised";
  EXPECT_TRUE(p->GetLocalArmy()->FindDivision(d0, false)->m_bSelected);
  EXPECT_FALSE(scene.GetSpriteState(5).bVisible);
  EXPECT_TRUE(scene.GetSpriteState(125).bVisible);
  EXPECT_FALSE(scene.GetSpriteState(126).bVisible) << "attack shows only in Irda";
  EXPECT_TRUE(scene.GetSpriteState(134).bVisible) << "stances";
  EXPECT_TRUE(p->m_dwCursorFlags & 0x01);
  // Ctrl adds; a plain click on another replaces.
  Click(p, Centre(p, 150 + d1), plat::MK_CONTROL);
  EXPECT_EQ(p->m_listSelectedDivs.GetCount(), 2);
  Click(p, Centre(p, 150 + d1));
  EXPECT_EQ(p->m_listSelectedDivs.m_lstValues, std::list<int32_t>{d1});
  EXPECT_EQ(scene.GetSpriteState(150 + d0).nY, y0) << "lowered";
  // A click on the open field (a rectangle under a pixel) clears the selection; with Ctrl not.
  // The view on the division may show others beside it: it is turned to the field's north-west
  // corner first, where no army stands, and back afterwards.
  C3DScrollScene* p3D = p->GetScene3D();
  const CPoint2i viewCentre = p3D->GetCentre();
  const COrientation viewHeading = p3D->m_CameraHeading;
  p3D->SetHeading(COrientation());
  p3D->CentreOnFieldPoint(CPoint2i(p3D->GetFieldRect().m_nLeft + 1000, p3D->GetFieldRect().m_nTop + 1000));
  Click(p, CPoint2i(512, 300), plat::MK_CONTROL);
  EXPECT_EQ(p->m_listSelectedDivs.GetCount(), 1);
  Click(p, CPoint2i(512, 300));
  EXPECT_TRUE(p->m_listSelectedDivs.IsEmpty());
  EXPECT_TRUE(scene.GetSpriteState(5).bVisible);
  EXPECT_FALSE(p->m_dwCursorFlags & 0x01);
  p3D->m_ptCentre = viewCentre;
  p3D->SetHeading(viewHeading);
  // A rectangle dragged over the field (the pointer handler stretches it) catches the local
  // army's divisions.
  ASSERT_EQ(scene.GetSpriteAtPoint(CPoint2i(200, 230), false, nullptr, false, false), nullptr);
  Send(p, plat::WM_MOUSEMOVE, 0, 200, 230);
  Send(p, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, 200, 230);
  Send(p, plat::WM_MOUSEMOVE, plat::MK_LBUTTON, 1020, 600);
  const CRect2f box = p->GetScene3D()->GetMarkerRect();
  EXPECT_EQ(std::vector<float>({box.m_fLeft, box.m_fTop, box.m_fRight, box.m_fBottom}),
            std::vector<float>({200.0f, 230.0f, 1020.0f, 600.0f}));
  Send(p, plat::WM_LBUTTONUP, 0, 1020, 600);
  EXPECT_GE(p->m_listSelectedDivs.GetCount(), 1);
  for (int n : p->m_listSelectedDivs.m_lstValues) EXPECT_NE(p->GetLocalArmy()->FindDivision(n, false), nullptr);
  EXPECT_EQ(p->GetScene3D()->m_fSelLeft + p->GetScene3D()->m_fSelRight, 0.0f) << "rectangle reset";
}

TEST_F(BattleInputTest, ButtonFieldClickAndDragGiveOneRecordThatReachesTheDivision) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  const int d0 = FirstPanelDivision(p);
  Click(p, Centre(p, 150 + d0));
  // The charge button waits for a target.
  Click(p, Centre(p, 125));
  EXPECT_TRUE(p->m_DivOrderMenu.m_bWaitingForTarget);
  EXPECT_EQ(p->m_DivOrderMenu.m_nAction, DIV_ORDER_CHARGE);
  EXPECT_TRUE(Records(p).empty());
  // Press on the field: the target; drag and release: the heading along the drag.
  Send(p, plat::WM_MOUSEMOVE, 0, 512, 330);
  Send(p, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, 512, 330);
  const CPoint2i target = p->m_DivOrderMenu.m_ptTarget;
  EXPECT_TRUE(p->m_DivOrderMenu.m_bDraggingHeading);
  EXPECT_FALSE(p->m_DivOrderMenu.m_bWaitingForTarget);
  EXPECT_TRUE(Records(p).empty()) << "a press on the field only records the target";
  Send(p, plat::WM_MOUSEMOVE, plat::MK_LBUTTON, 620, 330);
  const CPoint2i dragEnd = p->GetPointerFieldPoint();
  ASSERT_NE(dragEnd, target);
  const int nFrame = g_nBattleFrameCounter;
  Send(p, plat::WM_LBUTTONUP, 0, 620, 330);
  const std::vector<COrderInfo*> records = Records(p);
  ASSERT_EQ(records.size(), 1u);
  const COrderInfo& r = *records.front();
  EXPECT_EQ(r.m_nArmyIndex, p->m_nLocalArmyID);
  EXPECT_EQ(r.m_nDivisionNumber, d0);
  EXPECT_EQ(r.m_nFrame, nFrame + 2);
  ASSERT_NE(r.m_pOrder, nullptr);
  EXPECT_EQ(r.m_pOrder->m_nType, DIV_ORDER_CHARGE);
  EXPECT_EQ(r.m_pOrder->m_ptTarget, target);
  EXPECT_FALSE(r.m_pOrder->m_bFlag);
  COrientation expected;
  expected.SetFromPoints(target, dragEnd);
  EXPECT_FLOAT_EQ(r.m_pOrder->m_Orientation.GetHeading(), expected.GetHeading());
  EXPECT_FALSE(p->m_DivOrderMenu.m_bDraggingHeading) << "the menu closed";
  // On its frame the record leaves the list and the division takes the charge.
  RunTo(p, nFrame + 2);
  EXPECT_TRUE(Records(p).empty());
  EXPECT_EQ(p->GetLocalArmy()->FindDivision(d0, false)->m_Order.m_nType, DIV_ORDER_CHARGE);
}

TEST_F(BattleInputTest, KeptFormationStaleSelectionAndInPlaceOrders) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  CArmy* pArmy = p->GetLocalArmy();
  std::vector<CDivision*> divs;
  for (int k = 0; k < 3; ++k) {
    CDivision* d = pArmy->FindDivision(p->m_anPanelDivNumbers[k], false);
    ASSERT_NE(d, nullptr);
    divs.push_back(d);
  }
  divs[0]->m_ptPosition = CPoint2i(0, 0);
  divs[1]->m_ptPosition = CPoint2i(100, 0);
  divs[2]->m_ptPosition = CPoint2i(200, 0);
  for (CDivision* d : divs) p->SelectDivision(d->m_nDivID, true, false);
  p->m_listSelectedDivs.AddTail(23);  // names no division: skipped
  p->m_DivOrderMenu.m_nAction = DIV_ORDER_MOVE;
  p->m_DivOrderMenu.m_ptTarget = CPoint2i(1000, 500);
  p->SendDivisionOrders(true);
  std::vector<COrderInfo*> records = Records(p);
  ASSERT_EQ(records.size(), 3u);
  // Sorted by division number; each keeps its place in the group around the target.
  for (COrderInfo* r : records) {
    int k = 0;
    while (divs[k]->m_nDivID != r->m_nDivisionNumber) ++k;
    EXPECT_EQ(r->m_pOrder->m_ptTarget, CPoint2i(900 + 100 * k, 500)) << k;
  }
  p->m_listDispatchedOrders.Clear();
  // Without keeping the formation every division goes to the point itself.
  p->m_DivOrderMenu.m_nAction = DIV_ORDER_MOVE;
  p->m_DivOrderMenu.m_ptTarget = CPoint2i(1000, 500);
  p->SendDivisionOrders(false);
  for (COrderInfo* r : Records(p)) EXPECT_EQ(r->m_pOrder->m_ptTarget, CPoint2i(1000, 500));
  p->m_listDispatchedOrders.Clear();
  // A division that left the field is sent nothing.
  divs[1]->m_bWithdrawn = true;
  p->m_DivOrderMenu.m_nAction = DIV_ORDER_MOVE;
  p->m_DivOrderMenu.m_ptTarget = CPoint2i(1000, 500);
  p->SendDivisionOrders(true);
  records = Records(p);
  EXPECT_EQ(records.size(), 2u);
  for (COrderInfo* r : records) EXPECT_NE(r->m_nDivisionNumber, divs[1]->m_nDivID);
  p->m_listDispatchedOrders.Clear();
  divs[1]->m_bWithdrawn = false;
  // Stop: every division holds its own place and heading, sent at the press.
  p->m_listSelectedDivs.RemoveAll();
  p->SelectDivision(divs[2]->m_nDivID, true, true);
  Click(p, Centre(p, 131));
  records = Records(p);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->m_pOrder->m_nType, DIV_ORDER_STOP);
  EXPECT_EQ(records[0]->m_pOrder->m_ptTarget, divs[2]->GetPosition());
  p->m_listDispatchedOrders.Clear();
  // A stance keeps the division's order and changes only the stance.
  Click(p, Centre(p, 135));
  records = Records(p);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->m_pOrder->m_nType, ORDER_STANCE_ONLY);
  EXPECT_EQ(records[0]->m_pOrder->GetStance(), 512);
  p->m_listDispatchedOrders.Clear();
}

TEST_F(BattleInputTest, ArmyPanelButtonsQueueTheirOrders) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  const struct {
    int32_t nSprite;
    int32_t nType;
    CPoint2i ptTarget;
  } buttons[] = {{5, 3, {0, 10000}}, {6, 4, {0, -10000}}, {7, 5, {10000, 0}}, {8, 6, {-10000, 0}},
                 {9, 7, {-1000, -1000}}, {11, 9, {-1000, -1000}}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.nSprite);
    Click(p, Centre(p, b.nSprite));
    const std::vector<COrderInfo*> records = Records(p);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->m_nDivisionNumber, -1);
    EXPECT_EQ(records[0]->m_nFrame, g_nBattleFrameCounter + 2);
    EXPECT_EQ(records[0]->m_pOrder->m_nType, b.nType);
    EXPECT_EQ(records[0]->m_pOrder->m_ptTarget, b.ptTarget);
    EXPECT_TRUE(records[0]->m_pOrder->m_bFlag);
    EXPECT_FALSE(p->m_pScene->GetSpriteState(b.nSprite).nColumn == 2) << "released";
    p->m_listDispatchedOrders.Clear();
  }
  // Brask's formation ability, when the army's formation has a variant.
  p->m_bFormationAbilityAvailable = true;
  p->ShowArmyOrderPanel();
  Click(p, Centre(p, 13));
  ASSERT_EQ(Records(p).size(), 1u);
  EXPECT_EQ(Records(p)[0]->m_pOrder->m_nType, 11);
  p->m_listDispatchedOrders.Clear();
  // Formation opens its list and queues nothing.
  Click(p, Centre(p, 12));
  EXPECT_EQ(p->m_nArmyOrderAction, 10);
  EXPECT_TRUE(Records(p).empty());
  // A press that leaves the button before the release does nothing.
  Send(p, plat::WM_MOUSEMOVE, 0, Centre(p, 5).m_nX, Centre(p, 5).m_nY);
  Send(p, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, Centre(p, 5).m_nX, Centre(p, 5).m_nY);
  Send(p, plat::WM_MOUSEMOVE, plat::MK_LBUTTON, 512, 300);
  Send(p, plat::WM_LBUTTONUP, 0, 512, 300);
  EXPECT_TRUE(Records(p).empty());
  // Retreat asks first; the yes queues the army's retreat.
  Click(p, Centre(p, 10));
  auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(p->m_pCurrentDialog);
  ASSERT_NE(pConfirm, nullptr);
  EXPECT_EQ(pConfirm->m_nID, BATTLE_DLG_ARMY_RETREAT);
  EXPECT_TRUE(Records(p).empty());
  // The question can be answered with the mouse: it has its Yes and No buttons.
  for (int32_t nButton : {0, 1}) {
    const CDDSprite* pButton = pConfirm->GetSprite(nButton);
    ASSERT_NE(pButton, nullptr) << nButton;
    EXPECT_TRUE(pButton->m_dwFlags & RF_CMDBTN) << nButton;
  }
  pConfirm->m_bYes = true;
  p->CloseDialog();
  const std::vector<COrderInfo*> records = Records(p);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->m_pOrder->m_nType, 8);
  EXPECT_EQ(records[0]->m_nDivisionNumber, -1);
}

TEST_F(BattleInputTest, EscClosesTheOpenOrderMenuBeforeThePauseMenu) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  Click(p, Centre(p, 150 + FirstPanelDivision(p)));
  Click(p, Centre(p, 124));
  ASSERT_TRUE(p->m_DivOrderMenu.m_bWaitingForTarget);
  p->HandleMessage(nullptr, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
  EXPECT_FALSE(p->m_DivOrderMenu.m_bWaitingForTarget);
  EXPECT_FALSE(p->m_pScene->GetSpriteState(124).nColumn != 0) << "button released";
  EXPECT_EQ(p->m_pCurrentDialog, nullptr) << "no pause menu yet";
  EXPECT_EQ(p->m_listSelectedDivs.GetCount(), 1) << "the selection stays";
  // The division retreat asks too; its yes sends the selected division back.
  Click(p, Centre(p, 130));
  auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(p->m_pCurrentDialog);
  ASSERT_NE(pConfirm, nullptr);
  EXPECT_EQ(pConfirm->m_nID, BATTLE_DLG_DIV_RETREAT);
  pConfirm->m_bYes = true;
  p->CloseDialog();
  const std::vector<COrderInfo*> records = Records(p);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->m_pOrder->m_nType, DIV_ORDER_RETREAT);
  EXPECT_EQ(records[0]->m_nDivisionNumber, FirstPanelDivision(p));
}

TEST_F(BattleInputTest, TheHelpButtonOpensTheBattlesHelpPages) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->m_pScene->GetSprite(15), nullptr) << "the sample battle shows a help button";
  Click(p, Centre(p, 15));
  EXPECT_NE(dynamic_cast<CDlgHelp*>(p->m_pCurrentDialog), nullptr);
}

TEST_F(BattleInputTest, MiddleButtonWheelAndKeyMessages) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  C3DScrollScene* s = p->GetScene3D();
  Send(p, plat::WM_MBUTTONUP, 0, 100, 100);
  EXPECT_EQ(p->m_ptMiddleDragOrigin, CPoint2i(-1000, -1000));
  Send(p, plat::WM_MBUTTONDOWN, plat::MK_MBUTTON, 900, 700);
  EXPECT_EQ(p->m_ptMiddleDragOrigin, CPoint2i(900, 700));
  // A drag across half the screen turns by 90 degrees and tilts within the limits.
  const float h0 = s->GetCameraHeading().GetHeading();
  Send(p, plat::WM_MOUSEMOVE, plat::MK_MBUTTON, 900 - 512, 0);
  EXPECT_NEAR(std::fmod(s->GetCameraHeading().GetHeading() - h0 + 720.0f, 360.0f), 90.0f, 0.01f);
  EXPECT_FLOAT_EQ(s->GetTilt(), 25.0f);
  EXPECT_EQ(p->m_ptMiddleDragOrigin, CPoint2i(388, 0));
  Send(p, plat::WM_MOUSEMOVE, plat::MK_MBUTTON, 388, 767);
  EXPECT_FLOAT_EQ(s->GetTilt(), 12.0f);
  Send(p, plat::WM_MBUTTONUP, 0, 0, 0);
  EXPECT_EQ(p->m_ptMiddleDragOrigin, CPoint2i(-1000, -1000));
  // The wheel zooms by whole notches and never leaves 80..95.
  s->SetZoom(85, false);
  p->HandleMessage(nullptr, plat::WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, 0);
  EXPECT_EQ(s->GetZoom(), 83);
  p->HandleMessage(nullptr, plat::WM_MOUSEWHEEL, static_cast<WPARAM>(60) << 16, 0);
  EXPECT_EQ(s->GetZoom(), 83);
  for (int i = 0; i < 10; ++i) p->HandleMessage(nullptr, plat::WM_MOUSEWHEEL, static_cast<WPARAM>(240) << 16, 0);
  EXPECT_EQ(s->GetZoom(), 95);
  // Ctrl released while Shift is held clears only Ctrl.
  p->m_bCtrlHeld = p->m_bShiftHeld = true;
  p->HandleMessage(nullptr, plat::WM_KEYUP, plat::VK_CONTROL, 0);
  EXPECT_FALSE(p->m_bCtrlHeld);
  EXPECT_TRUE(p->m_bShiftHeld);
  // Double clicks are not acted on while they are off.
  const CPoint2i c = s->GetCentre();
  Send(p, plat::WM_LBUTTONDBLCLK, 0, 100, 600);
  EXPECT_FALSE(p->m_bLeftDoubleClicked);
  EXPECT_EQ(s->GetCentre(), c);
}

TEST_F(BattleInputTest, KeysEdgesViewButtonsMiniMapAndBookmarksMoveTheView) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  C3DScrollScene* s = p->GetScene3D();
  p->m_dwScrollInterval = 0;
  // An arrow key scrolls one step a frame.
  CPoint2i c = s->GetCentre();
  ASSERT_TRUE(plat::inject::Key("Up", true));
  p->ScrollViewStep();
  EXPECT_NE(s->GetCentre(), c);
  // Ctrl with the arrow turns instead of scrolling (3 degrees).
  ASSERT_TRUE(plat::inject::Key("Left Ctrl", true));
  ASSERT_TRUE(plat::inject::Key("Up", false));
  ASSERT_TRUE(plat::inject::Key("Left", true));
  c = s->GetCentre();
  float h = s->GetCameraHeading().GetHeading();
  p->ScrollViewStep();
  EXPECT_NEAR(std::fmod(h - s->GetCameraHeading().GetHeading() + 720.0f, 360.0f), 3.0f, 0.01f);
  EXPECT_EQ(s->GetCentre(), c);
  ASSERT_TRUE(plat::inject::Key("Left", false));
  ASSERT_TRUE(plat::inject::Key("Left Ctrl", false));
  // Left and Right together scroll nowhere.
  ASSERT_TRUE(plat::inject::Key("Left", true));
  ASSERT_TRUE(plat::inject::Key("Right", true));
  p->ScrollViewStep();
  EXPECT_EQ(s->GetCentre(), c);
  ASSERT_TRUE(plat::inject::Key("Left", false));
  ASSERT_TRUE(plat::inject::Key("Right", false));
  // The pointer at the top-left corner scrolls; the flag word shows the corner.
  Send(p, plat::WM_MOUSEMOVE, 0, 0, 0);
  p->ScrollViewStep();
  EXPECT_NE(s->GetCentre(), c);
  p->UpdateCursorFlags();
  EXPECT_TRUE(p->m_dwCursorFlags & 0x40);
  EXPECT_EQ(p->m_dwAppliedCursorFlags, p->m_dwCursorFlags);
  Send(p, plat::WM_MOUSEMOVE, 0, 512, 300);
  // The zoom buttons stay within the limits; 140 and 142 set the level.
  const struct {
    int32_t nButton;
    int nFrom, nTo;
  } zooms[] = {{139, 93, 95}, {141, 82, 80}, {140, 90, 81}, {142, 90, 80}, {138, 85, 95}};
  for (const auto& z : zooms) {
    s->SetZoom(z.nFrom, false);
    p->m_nPressedViewButton = z.nButton;
    p->ExecuteViewButton();
    EXPECT_EQ(s->GetZoom(), z.nTo) << z.nButton;
    EXPECT_EQ(p->m_nPressedViewButton, -1);
  }
  // The compass buttons set their heading.
  const float headings[] = {0.0f, 180.0f, 270.0f, 90.0f};
  for (int i = 0; i < 4; ++i) {
    p->m_nPressedViewButton = 143 + i;
    p->ExecuteViewButton();
    EXPECT_FLOAT_EQ(s->GetCameraHeading().GetHeading(), headings[i]);
  }
  // A bookmark stores focus, zoom and heading; slots outside 0..7 are ignored.
  s->SetZoom(88, false);
  p->StoreViewBookmark(3);
  const CPoint2i stored = s->GetCentre();
  s->SetZoom(80, false);
  s->ScrollBy(CPoint2i(300, 300), false);
  p->RecallViewBookmark(8);
  p->RecallViewBookmark(-1);
  EXPECT_EQ(s->GetZoom(), 80);
  p->RecallViewBookmark(3);
  EXPECT_EQ(s->GetZoom(), 88);
  EXPECT_EQ(s->GetCentre(), stored);
  EXPECT_FLOAT_EQ(s->GetCameraHeading().GetHeading(), 90.0f);
  // A press on the mini-map centres the view there.
  const CPoint2i before = s->GetCentre();
  Click(p, CPoint2i(60, 140));
  EXPECT_NE(s->GetCentre(), before);
  // Near the army: facing a diagonal the neighbourhood is exactly the occupied rectangle.
  CArmy* pArmy = p->GetLocalArmy();
  pArmy->m_Facing.SetHeading(45.0f);
  const CRect2i R = pArmy->GetOccupiedRect();
  EXPECT_TRUE(p->IsViewPointNearArmy(CPoint2i(R.m_nLeft, R.m_nTop), false));
  EXPECT_FALSE(p->IsViewPointNearArmy(CPoint2i(R.m_nLeft - 1, R.m_nTop), false));
  pArmy->m_Facing.SetHeading(0.0f);
  EXPECT_TRUE(p->IsViewPointNearArmy(CPoint2i(R.m_nLeft - 1, R.m_nTop), false));
}

// The same input at the same frames gives the same battle, and the headless tool playing the
// replay the battle recorded computes it too: the orders the mouse and the keys gave reach the
// battle as the tool's orders do. Without the input the battle differs.
TEST_F(BattleInputTest, ScriptedInputGivesEqualDigests) {
  using Digests = std::map<int, std::string>;
  const auto run = [&](bool bInput, const char* pszRecord) {
    Digests out;
    CDDModeBattle3D* p = Start(sampledata::kSamplePlayerSetupFile, pszRecord);
    if (!p) return out;
    const auto digest = [&] {
      CBattleDigest d(g_nBattleFrameCounter);
      d.AddBattle(*p->m_pBattlefield);
      return d.GetText();
    };
    RunTo(p, 20);
    if (bInput) {
      Click(p, Centre(p, 150 + FirstPanelDivision(p)));
      Click(p, Centre(p, 125));
      Click(p, CPoint2i(512, 200));
      EXPECT_EQ(p->m_listDispatchedOrders.GetCount(), 1);
    }
    for (int f = 100; f <= 300; f += 100) {
      if (bInput && f == 200) {
        // The division, still chosen, regroups where it stands (the G key).
        RunTo(p, 150);
        p->HandleMessage(nullptr, plat::WM_CHAR, static_cast<WPARAM>('g'), 0);
      }
      RunTo(p, f);
      EXPECT_EQ(g_nBattleFrameCounter, f);
      out[f] = digest();
    }
    // Leaving the battle writes its replay.
    if (pszRecord) p->SignalModeChange(MODE_MENU);
    DropMode();
    return out;
  };
  const Digests a = run(true, "Input");
  const Digests b = run(true, nullptr);
  const Digests c = run(false, nullptr);
  ASSERT_EQ(a.size(), 3u);
  ExpectSameDigests(a, b);
  EXPECT_NE(a.at(300), c.at(300)) << "the order changed the battle";
  const std::string strReplay =
      std::filesystem::relative(CDDModeBattle3D::GetReplayPath("Input"), m_dir.Path()).string();
  {
    CReplayBttlData replay;
    CFileStream fs;
    ASSERT_TRUE(fs.Open(strReplay.c_str(), "rb") && replay.Read(fs));
    EXPECT_EQ(replay.m_RecordedOrders.GetCount(), 2) << "the charge and the regroup";
  }
  Digests tool = ToolReplayDigests(strReplay, 300);
  tool.erase(0);  // the mode's first frames pass under its loading screen
  ExpectSameDigests(a, tool);
}

// ---- keyboard commands ----

TEST_F(BattleInputTest, KeyCommandsSpeedBookmarksDivisionsAndOrderLetters) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  COptionsInfo options;
  ScopedValue<COptionsInfo*> optionsPtr{g_pOptions, &options};
  C3DScrollScene* s = p->GetScene3D();
  const auto key = [&](int vk) { p->HandleMessage(nullptr, plat::WM_KEYDOWN, static_cast<WPARAM>(vk), 0); };
  const auto chr = [&](char c) { p->HandleMessage(nullptr, plat::WM_CHAR, static_cast<WPARAM>(c), 0); };
  // Battle speed: PgUp faster (stored in the options), PgDn slower, both within 20..150.
  p->m_dwFrameInterval = 100;
  key(plat::VK_PRIOR);
  EXPECT_EQ(p->m_dwFrameInterval, 90u);
  EXPECT_EQ(options.m_nGameSpeed, 90);
  p->m_dwFrameInterval = 25;
  key(plat::VK_PRIOR);
  EXPECT_EQ(p->m_dwFrameInterval, 25u);
  p->m_dwFrameInterval = 145;
  key(plat::VK_NEXT);
  EXPECT_EQ(p->m_dwFrameInterval, 145u);
  p->m_dwFrameInterval = 20;
  // Ctrl+4 stores bookmark 3 and Shift+4 recalls it; Ctrl+9 resets bookmarks 0..3.
  ASSERT_TRUE(plat::inject::Key("Left Ctrl", true));
  (void)plat::GetAsyncKeyState(plat::VK_CONTROL);
  key('4');
  EXPECT_EQ(p->m_aViewBookmarks[3].ptFocus, s->GetCentre());
  key('9');
  ASSERT_TRUE(plat::inject::Key("Left Ctrl", false));
  CArmy* pLocal = p->GetLocalArmy();
  const CRect2i rc = s->GetFieldRect();
  CPoint2i v;
  COrientation behind = pLocal->m_Facing;
  behind += 180.0f;
  v.SetFromPolar(behind, 1.1 * ((rc.m_nRight - rc.m_nLeft) / 2), true);
  EXPECT_EQ(p->m_aViewBookmarks[0].ptFocus, rc.GetCentre() + v);
  EXPECT_FLOAT_EQ(p->m_aViewBookmarks[0].heading.GetHeading(), pLocal->m_Facing.GetHeading());
  EXPECT_FLOAT_EQ(p->m_aViewBookmarks[3].heading.GetHeading(), behind.GetHeading());
  EXPECT_EQ(p->m_aViewBookmarks[1].nZoom, 80);
  ASSERT_TRUE(plat::inject::Key("Left Shift", true));
  (void)plat::GetAsyncKeyState(plat::VK_SHIFT);
  key('1');
  ASSERT_TRUE(plat::inject::Key("Left Shift", false));
  (void)plat::GetAsyncKeyState(plat::VK_SHIFT);
  EXPECT_EQ(s->GetCentre(), p->m_aViewBookmarks[0].ptFocus) << "Shift+1 recalls bookmark 0";
  EXPECT_TRUE(p->m_listSelectedDivs.IsEmpty()) << "a bookmark key selects nothing";
  // Order letters need a selection; J (the army's halt and reform) does not.
  chr('a');
  EXPECT_FALSE(p->m_DivOrderMenu.m_bWaitingForTarget);
  chr('j');
  std::vector<COrderInfo*> records = Records(p);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->m_pOrder->m_nType, 7);
  EXPECT_EQ(records[1]->m_pOrder->m_nType, 11);
  EXPECT_EQ(records[1]->m_nDivisionNumber, -1);
  p->m_listDispatchedOrders.Clear();
  // Division keys: 1 selects the first portrait's division alone and centres on it; with Ctrl
  // the second is added without moving the view.
  const int d0 = p->m_anPanelDivNumbers[0];
  s->CentreOnFieldPoint(rc.GetTopLeft());
  const CPoint2i corner = s->GetCentre();
  key('1');
  EXPECT_EQ(p->m_listSelectedDivs.m_lstValues, std::list<int32_t>{d0});
  const CPoint2i centre = s->GetCentre();
  EXPECT_NE(centre, corner);
  s->CentreOnFieldPoint(pLocal->FindDivision(d0, false)->GetPosition() + rc.GetTopLeft());
  EXPECT_EQ(s->GetCentre(), centre) << "centred on the division";
  p->m_bCtrlHeld = true;
  key('2');
  p->m_bCtrlHeld = false;
  EXPECT_EQ(p->m_listSelectedDivs.GetCount(), 2);
  EXPECT_EQ(s->GetCentre(), centre);
  key('1');
  EXPECT_EQ(p->m_listSelectedDivs.m_lstValues, std::list<int32_t>{d0});
  // C waits for the charge's target; Y gives it where the one division stands, facing its way.
  chr('c');
  EXPECT_TRUE(p->m_DivOrderMenu.m_bWaitingForTarget);
  EXPECT_EQ(p->m_DivOrderMenu.m_nAction, DIV_ORDER_CHARGE);
  chr('y');
  records = Records(p);
  ASSERT_EQ(records.size(), 1u);
  CDivision* div0 = pLocal->FindDivision(d0, false);
  EXPECT_EQ(records[0]->m_pOrder->m_nType, DIV_ORDER_CHARGE);
  EXPECT_EQ(records[0]->m_pOrder->m_ptTarget, div0->GetPosition());
  EXPECT_FLOAT_EQ(records[0]->m_pOrder->m_Orientation.GetHeading(), div0->GetOrientation().GetHeading());
  p->m_listDispatchedOrders.Clear();
  // G regroups at once, E sends the defensive stance, S stops in place.
  for (const auto& c : {std::pair<char, int32_t>{'g', DIV_ORDER_REGROUP}, {'E', ORDER_STANCE_ONLY}, {'s', DIV_ORDER_STOP}}) {
    chr(c.first);
    records = Records(p);
    ASSERT_EQ(records.size(), 1u) << c.first;
    EXPECT_EQ(records[0]->m_pOrder->m_nType, c.second) << c.first;
    p->m_listDispatchedOrders.Clear();
  }
  // P runs up to ten frames a pass and shows the factor; p goes back.
  for (int i = 0; i < 10; ++i) chr('P');
  EXPECT_EQ(p->m_nFramesPerStep, 10);
  CTextBlockState ff = p->m_pScene->GetTextBlockState(5);
  EXPECT_EQ(ff.strText, u"FFx10");
  EXPECT_FALSE(ff.bHidden);
  for (int i = 0; i < 12; ++i) chr('p');
  EXPECT_EQ(p->m_nFramesPerStep, 1);
  EXPECT_TRUE(p->m_pScene->GetTextBlockState(5).bHidden);
  // Backslash hides the interface and brings it back; comma turns the view by 2 degrees.
  chr('\\');
  EXPECT_FALSE(p->m_bInterfaceShown);
  EXPECT_FALSE(p->m_pScene->GetSpriteState(125).bVisible);
  chr('|');
  EXPECT_TRUE(p->m_bInterfaceShown);
  EXPECT_TRUE(p->m_pScene->GetSpriteState(125).bVisible) << "the division panel, a division being selected";
  const float h = s->GetCameraHeading().GetHeading();
  chr(',');
  EXPECT_NEAR(std::fmod(h - s->GetCameraHeading().GetHeading() + 720.0f, 360.0f), 2.0f, 0.01f);
  // Zoom keys: + by 5, Ctrl+- to the lowest, Shift++ to the default level.
  s->SetZoom(85, false);
  key(plat::VK_ADD);
  EXPECT_EQ(s->GetZoom(), 90);
  p->m_bCtrlHeld = true;
  key(plat::VK_SUBTRACT);
  p->m_bCtrlHeld = false;
  EXPECT_EQ(s->GetZoom(), 80);
  // Pause shows the picture that ends on any key (not in a network battle).
  key(plat::VK_PAUSE);
  ASSERT_NE(p->m_pCurrentDialog, nullptr);
  EXPECT_EQ(p->m_pCurrentDialog->m_nType, BATTLE_DLG_TYPE_PICTURE);
  EXPECT_TRUE(p->m_pCurrentDialog->m_bBlocking) << "it pauses the battle";
  key('X');
  plat::StepTestClock(20);
  p->Action();
  EXPECT_EQ(p->m_pCurrentDialog, nullptr);
}

// The battle fast-forwarded between two frames is the same battle.
TEST_F(BattleInputTest, FastForwardChangesOnlyHowManyFramesAPassRuns) {
  const auto run = [&](bool bFast) {
    CDDModeBattle3D* p = Start();
    if (!p) return std::string();
    RunTo(p, 60);
    if (bFast) {
      for (int i = 0; i < 3; ++i) p->HandleMessage(nullptr, plat::WM_CHAR, 'P', 0);
      EXPECT_EQ(p->m_nFramesPerStep, 4);
      const int nFrom = g_nBattleFrameCounter;
      plat::StepTestClock(20);
      p->Action();
      EXPECT_EQ(g_nBattleFrameCounter, nFrom + 4) << "four frames in one pass";
      RunTo(p, 240);
      for (int i = 0; i < 3; ++i) p->HandleMessage(nullptr, plat::WM_CHAR, 'p', 0);
    }
    RunTo(p, 400);
    EXPECT_EQ(g_nBattleFrameCounter, 400);
    CBattleDigest d(g_nBattleFrameCounter);
    d.AddBattle(*p->m_pBattlefield);
    std::string text = d.GetText();
    DropMode();
    return text;
  };
  const std::string normal = run(false);
  const std::string fast = run(true);
  ASSERT_FALSE(normal.empty());
  EXPECT_EQ(normal, fast);
}

// ---- right button and pointer ----

TEST_F(BattleInputTest, RightDragChargeMiniMapAndReleaseOnPortraits) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  C3DScrollScene* s = p->GetScene3D();
  CScene& scene = *p->m_pScene;
  const auto right = [&](UINT msg, WPARAM mk, CPoint2i pt) { Send(p, msg, mk, pt.m_nX, pt.m_nY); };
  const CPoint2i field(512, 330);
  ASSERT_EQ(scene.GetSpriteAtPoint(field, false, nullptr, false, false), nullptr);
  // Without a selection a right press centres the view on the point.
  Send(p, plat::WM_MOUSEMOVE, 0, field.m_nX, field.m_nY);
  const CPoint2i c0 = s->GetCentre();
  right(plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, field);
  EXPECT_NE(s->GetCentre(), c0);
  EXPECT_FALSE(p->m_DivOrderMenu.m_bDraggingHeading);
  right(plat::WM_RBUTTONUP, 0, field);
  EXPECT_TRUE(Records(p).empty());
  // With a selection the press fixes the target and shows the marker, the drag turns the
  // heading, and the release sends one order.
  const int d0 = FirstPanelDivision(p);
  p->SelectDivision(d0, true, true);
  right(plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, field);
  const CPoint2i target = p->m_DivOrderMenu.m_ptTarget;
  EXPECT_EQ(target, p->GetPointerFieldPoint());
  EXPECT_TRUE(p->m_DivOrderMenu.m_bDraggingHeading);
  EXPECT_TRUE(p->m_bDestMarkerShown);
  EXPECT_TRUE(Records(p).empty()) << "the press only marks the target";
  Send(p, plat::WM_MOUSEMOVE, plat::MK_RBUTTON, 650, 330);
  const CPoint2i dragEnd = p->GetPointerFieldPoint();
  COrientation expected;
  expected.SetFromPoints(target, dragEnd);
  EXPECT_FLOAT_EQ(p->m_DivOrderMenu.m_Heading.GetHeading(), expected.GetHeading()) << "turned while dragging";
  Send(p, plat::WM_RBUTTONUP, 0, 650, 330);
  std::vector<COrderInfo*> records = Records(p);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->m_nDivisionNumber, d0);
  EXPECT_EQ(records[0]->m_pOrder->m_nType, DIV_ORDER_STOP) << "goes there in its own stance";
  EXPECT_EQ(records[0]->m_pOrder->m_ptTarget, target);
  EXPECT_FLOAT_EQ(records[0]->m_pOrder->m_Orientation.GetHeading(), expected.GetHeading());
  EXPECT_FALSE(p->m_bDestMarkerShown);
  EXPECT_TRUE(p->m_dwCursorFlags & 0x01) << "a selection can take orders";
  p->m_listDispatchedOrders.Clear();
  // Ctrl + right press charges at the point at once.
  right(plat::WM_RBUTTONDOWN, plat::MK_RBUTTON | plat::MK_CONTROL, field);
  records = Records(p);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->m_pOrder->m_nType, DIV_ORDER_CHARGE);
  EXPECT_EQ(records[0]->m_pOrder->m_ptTarget, p->GetPointerFieldPoint());
  right(plat::WM_RBUTTONUP, plat::MK_CONTROL, field);
  EXPECT_EQ(Records(p).size(), 1u) << "the release adds nothing";
  p->m_listDispatchedOrders.Clear();
  // While the wind marker shows, a right press only takes it away.
  p->m_bWindMarkerShown = p->m_bWindMarkerPlaced = true;
  right(plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, field);
  EXPECT_FALSE(p->m_bWindMarkerShown || p->m_bWindMarkerPlaced);
  EXPECT_FALSE(p->m_DivOrderMenu.m_bDraggingHeading);
  right(plat::WM_RBUTTONUP, 0, field);
  EXPECT_TRUE(Records(p).empty());
  // A right click on the mini-map sends the selection there.
  const CRect2i mini = s->m_rcMiniMap;
  const CPoint2i onMap = mini.GetCentre();
  Send(p, plat::WM_MOUSEMOVE, 0, onMap.m_nX, onMap.m_nY);
  CPoint2i T;
  COrientation H;
  ASSERT_TRUE(p->GetMiniMapTarget(T, H));
  right(plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, onMap);
  records = Records(p);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->m_pOrder->m_ptTarget, T);
  right(plat::WM_RBUTTONUP, 0, onMap);
  p->m_listDispatchedOrders.Clear();
  // A right release over a portrait toggles its division; with Shift it opens the division's
  // information.
  const int d1 = p->m_anPanelDivNumbers[1];
  const CPoint2i portrait = Centre(p, 150 + d1);
  ASSERT_EQ(s->GetBillboardAtPoint(portrait), nullptr);
  Send(p, plat::WM_MOUSEMOVE, 0, portrait.m_nX, portrait.m_nY);
  right(plat::WM_RBUTTONUP, plat::MK_CONTROL, portrait);
  EXPECT_EQ(p->m_listSelectedDivs.GetCount(), 2) << "Ctrl keeps the others";
  right(plat::WM_RBUTTONUP, plat::MK_CONTROL, portrait);
  EXPECT_EQ(p->m_listSelectedDivs.m_lstValues, std::list<int32_t>{d0});
  EXPECT_EQ(p->m_pCurrentDialog, nullptr);
  right(plat::WM_RBUTTONUP, plat::MK_SHIFT, portrait);
  EXPECT_NE(dynamic_cast<CDlgBttlDivisionInfo*>(p->m_pCurrentDialog), nullptr);
  EXPECT_EQ(p->m_listSelectedDivs.m_lstValues, std::list<int32_t>{d0}) << "Shift only shows";
}

// ---- talk bubbles ----

TEST_F(BattleInputTest, TalkBubblesShowOneAtATimeAndCloseAfterTheirTime) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  p->m_listPopupMsgs.Clear();
  for (CArmy* a : p->m_pBattlefield->m_Armies.m_lstArmies) a->m_listPopupMsgs.Clear();
  // An enemy general speaks from the left; a message without a speaker from the right.
  CPerson* pEnemyGeneral = nullptr;
  for (CArmy* a : p->m_pBattlefield->m_Armies.m_lstArmies)
    if (p->GetLocalArmy()->GetRelation(a->m_nArmyID) == 3)
      for (CDivision* d : a->m_listDivisions.m_lstDivisions)
        if (d->m_pGeneral && d->m_pGeneral->m_bAlive && !pEnemyGeneral) pEnemyGeneral = d->m_pGeneral;
  ASSERT_NE(pEnemyGeneral, nullptr);
  const int nNow = g_nBattleFrameCounter;
  p->AddPopupMsg(37, -1, nullptr, -1);               // invalid: logged and dropped
  p->AddPopupMsg(35, -1, nullptr, -1);               // shows nothing
  p->AddPopupMsg(53, nNow + 30, nullptr, 7);         // due later
  p->AddPopupMsg(12, -1, pEnemyGeneral, 4);
  EXPECT_TRUE(p->ShowNextPopup());
  EXPECT_TRUE(p->ShowNextPopup());
  EXPECT_EQ(p->m_pCurrentDialog, nullptr);
  EXPECT_TRUE(p->ShowNextPopup());
  auto* pBubble = dynamic_cast<CDlgBttlArmyPopupMsg*>(p->m_pCurrentDialog);
  ASSERT_NE(pBubble, nullptr);
  EXPECT_EQ(pBubble->m_nID, BATTLE_DLG_TALK_BUBBLE);
  EXPECT_EQ(pBubble->m_nTextIndex, 5366);
  EXPECT_EQ(pBubble->m_nOwnerValue, 4);
  EXPECT_FALSE(pBubble->m_bBlocking) << "the battle runs on";
  EXPECT_EQ(pBubble->m_rect.m_nLeft, p->m_ptPopupLeftA.m_nX);
  EXPECT_NE(pBubble->GetTextBlock(1), nullptr);
  EXPECT_FALSE(p->ShowNextPopup()) << "one at a time";
  EXPECT_EQ(p->m_listPopupMsgs.GetCount(), 1);
  // The battle runs while it shows; it closes after 7 seconds.
  const int nFrame = g_nBattleFrameCounter;
  for (int i = 0; i < 340; ++i) {
    plat::StepTestClock(20);
    p->Action();
  }
  EXPECT_GT(g_nBattleFrameCounter, nFrame);
  EXPECT_EQ(p->m_pCurrentDialog, pBubble) << "still within its time";
  for (int i = 0; i < 20 && p->m_pCurrentDialog == pBubble; ++i) {
    plat::StepTestClock(20);
    p->Action();
  }
  // The due message follows at once, from the right, for 3.5 seconds.
  auto* pNext = dynamic_cast<CDlgBttlArmyPopupMsg*>(p->m_pCurrentDialog);
  ASSERT_NE(pNext, nullptr);
  EXPECT_EQ(pNext->m_nTextIndex, 6539);
  EXPECT_EQ(pNext->m_rect.m_nLeft, p->m_ptPopupRightA.m_nX);
  EXPECT_EQ(pNext->m_anOwnerData[0], 3500);
  EXPECT_TRUE(p->m_listPopupMsgs.IsEmpty());
  {
    // Its bubble stands left of the portrait, from its point up to the portrait's left edge,
    // and holds the line of text that starts 100 into it.
    const CSpriteState bubble = pNext->GetSpriteState(ARMYPOPUP_PICTURE);
    const CDDSprite* pPicture = pNext->GetSprite(ARMYPOPUP_PICTURE);
    ASSERT_TRUE(bubble.bExists && pPicture);
    EXPECT_EQ(bubble.nX, p->m_ptPopupRightB.m_nX);
    EXPECT_EQ(bubble.nX + pPicture->m_nWidth, pNext->m_rect.m_nLeft) << "it reaches the portrait";
    EXPECT_LE(p->m_ptPopupRightC.m_nX + 580, pNext->m_rect.m_nLeft) << "the text fits in it";
  }
  // A click on the field goes past the bubble to the battle.
  Click(p, Centre(p, 150 + FirstPanelDivision(p)));
  EXPECT_EQ(p->m_listSelectedDivs.GetCount(), 1);
  EXPECT_EQ(p->m_pCurrentDialog, pNext);
}

// A general's lasting order (the communication stop, the enemy division's control) ends with his
// words in his bubble: the sample's texts for the end of each order, for our general at the
// right, for the enemy's at the left, and the same words when the general has fallen.
TEST_F(BattleInputTest, LastingOrdersEndWithTheGeneralsWordsInHisBubble) {
  // The set's texts, as the game reads them at its start.
  CLocalTextManager texts(sampledata::kLocalTextBlocks);
  CStrToIntMap defs;
  GAME_ReadTextDefs(&defs);
  texts.SetTextDefsMap(&defs);
  texts.Read(FILE_GetFileName(10009).c_str(), 0);
  ScopedValue<CLocalTextManager*> useTexts{g_pLocalTextManager, &texts};
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  p->m_listPopupMsgs.Clear();
  for (CArmy* a : p->m_pBattlefield->m_Armies.m_lstArmies) a->m_listPopupMsgs.Clear();
  CDivision* pOurs = p->GetLocalArmy()->FindDivision(FirstPanelDivision(p), false);
  CDivision* pTheirs = nullptr;
  for (CArmy* a : p->m_pBattlefield->m_Armies.m_lstArmies)
    if (p->GetLocalArmy()->GetRelation(a->m_nArmyID) == 3)
      for (CDivision* d : a->m_listDivisions.m_lstDivisions)
        if (d->m_pGeneral && d->m_pGeneral->m_bAlive && !pTheirs) pTheirs = d;
  ASSERT_TRUE(pOurs && pOurs->m_pGeneral && pOurs->m_pGeneral->m_bAlive && pTheirs);
  auto words = [](const char* pszKey) {
    for (const sampledata::PinnedTextKey& k : sampledata::kPinnedTextKeys)
      if (std::string(k.key) == pszKey) return std::string(k.text);
    ADD_FAILURE() << "the sample has no words for " << pszKey;
    return std::string();
  };
  auto shownWords = [](const CDlgBttlArmyPopupMsg& bubble) {
    const CTextBlock* pText = bubble.GetTextBlock(1);
    std::string out;
    for (const char16_t* c = pText ? pText->GetText() : u""; *c; ++c) out += static_cast<char>(*c);
    return out;
  };
  // Each order's end, in turn: the bubble shows, then closes after its two seconds.
  const struct {
    CDivision* pDivision;
    int nTimer;
    bool bFallen;
    const char* pszKey;
    bool bLeft;
  } ends[] = {
      {pOurs, 0, false, "LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_STOP_ENEMY_COMMUNICATION_END_0", false},
      {pTheirs, 2, false, "LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_CONTROL_ENEMY_DIV_END_1", true},
      {pOurs, 2, false, "LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_CONTROL_ENEMY_DIV_END_0", false},
      {pTheirs, 1, true, "LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_STOP_ENEMY_COMMUNICATION_END_1", false},
  };
  for (const auto& e : ends) {
    SCOPED_TRACE(e.pszKey);
    e.pDivision->m_aAbilityTimers[e.nTimer] = 1;  // runs out at this update
    e.pDivision->UpdateStatus();
    if (e.bFallen) e.pDivision->m_pGeneral->m_bAlive = false;
    ASSERT_TRUE(p->ShowNextPopup());
    auto* pBubble = dynamic_cast<CDlgBttlArmyPopupMsg*>(p->m_pCurrentDialog);
    ASSERT_NE(pBubble, nullptr) << "no bubble for the order's end";
    EXPECT_EQ(pBubble->m_nID, BATTLE_DLG_TALK_BUBBLE);
    EXPECT_EQ(shownWords(*pBubble), words(e.pszKey));
    EXPECT_EQ(pBubble->m_anOwnerData[0], 2000);
    EXPECT_EQ(pBubble->m_rect.m_nLeft, e.bLeft ? p->m_ptPopupLeftA.m_nX : p->m_ptPopupRightA.m_nX);
    for (int i = 0; i < 150 && p->m_pCurrentDialog == pBubble; ++i) {
      plat::StepTestClock(20);
      p->Action();
    }
    EXPECT_EQ(p->m_pCurrentDialog, nullptr) << "the bubble closes after its time";
    p->m_listPopupMsgs.Clear();
    for (CArmy* a : p->m_pBattlefield->m_Armies.m_lstArmies) a->m_listPopupMsgs.Clear();
  }
  DropMode();  // while the texts it reads still stand
}

// ---- formation lists ----

TEST_F(BattleInputTest, ThePickedArmyFormationIsQueuedAsAnOrder) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  ASSERT_FALSE(p->m_aArmyFormIDsIndexedBySqNums.empty()) << "the sample player has army formations";
  Click(p, Centre(p, 12));
  ASSERT_TRUE(p->IsFormationListShown(true)) << "the formation button opens the list";
  EXPECT_TRUE(p->m_pScene->GetSpriteState(20341).bVisible);
  const int32_t nPicked = p->m_aArmyFormIDsIndexedBySqNums[0];
  Click(p, Centre(p, 20341));
  EXPECT_FALSE(p->IsFormationListShown(true));
  const std::vector<COrderInfo*> records = Records(p);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->m_nDivisionNumber, -1);
  EXPECT_EQ(records[0]->m_pOrder->m_nType, 10);
  EXPECT_EQ(records[0]->m_pOrder->m_nFormationID, nPicked);
  // A press outside the list closes it without an order.
  Click(p, Centre(p, 12));
  ASSERT_TRUE(p->IsFormationListShown(true));
  Click(p, CPoint2i(512, 330));
  EXPECT_FALSE(p->IsFormationListShown(true));
  EXPECT_EQ(Records(p).size(), 1u);
}

// ---- special abilities ----

TEST_F(BattleInputTest, AbilityMenuOfTheSelectedGeneralAndItsGrowingTurningRing) {
  CDDModeBattle3D* p = Start();
  ASSERT_NE(p, nullptr);
  CScene& scene = *p->m_pScene;
  const int d0 = FirstPanelDivision(p);
  CDivision* d = p->GetLocalArmy()->FindDivision(d0, false);
  ASSERT_TRUE(d && d->m_pGeneral);
  CPerson* g = d->m_pGeneral;
  g->m_dwSpecialAbilities = 0x1 | 0x8000;
  g->m_nAbilityCooldown = 0;
  Click(p, Centre(p, 150 + d0));
  ASSERT_TRUE(scene.GetSpriteState(133).bVisible) << "the general has abilities";
  // The button opens one entry per ability, 21 pixels apart, left of the button (Brask: 154 - 12).
  const CSpriteState button = scene.GetSpriteState(133);
  Click(p, Centre(p, 133));
  EXPECT_FALSE(p->m_DivOrderMenu.m_bWaitingForTarget) << "the button gives no order";
  const CSpriteState e1 = scene.GetSpriteState(22358), e16 = scene.GetSpriteState(22373);
  ASSERT_TRUE(e1.bVisible && e16.bVisible);
  EXPECT_EQ(CPoint2i(e1.nX, e1.nY), CPoint2i(button.nX - 142, button.nY));
  EXPECT_EQ(CPoint2i(e16.nX, e16.nY), CPoint2i(button.nX - 142, button.nY + 21));
  for (int32_t id = 22359; id <= 22378; ++id) {
    if (id != 22373) {
      EXPECT_FALSE(scene.GetSpriteState(id).bVisible) << id;
    }
  }
  EXPECT_EQ(scene.GetSprite(22358)->m_pImageSet, scene.GetImageSet(854)) << "the frame points left";
  EXPECT_TRUE(p->m_bAbilityMenuOpen && p->m_bSpecialOrderIconsShown);
  // The menu stands at the button only for one selected division.
  CIntList two;
  two.AddTail(d0);
  two.AddTail(p->m_anPanelDivNumbers[1]);
  EXPECT_EQ(p->GetAbilityMenuPosition(scene.GetSprite(133), &two), CPoint2i(-10000, -10000));

  // Resting on the healing entry shows its ring round the general, growing 100 a frame to its
  // reach and turning 2 degrees a frame.
  Send(p, plat::WM_MOUSEMOVE, 0, e16.nX + 5, e16.nY + 5);
  ASSERT_TRUE(p->IsSpecialAbilitiesRadiusVisible());
  EXPECT_EQ(p->m_nShownAbilityFlag, 0x8000);
  const int nReach = CDDModeBattle3D::GetDivisionAbilityRadius(*d, 0x8000);
  EXPECT_EQ(nReach, static_cast<int>((g->GetLeadership(true, false) * 5 + 50) * 0.65));
  EXPECT_EQ(p->m_nAbilityRadiusTarget, nReach);
  EXPECT_EQ(p->m_listAbilityRadiusBillboards[0]->m_pAtlas, p->GetScene3D()->GetBillboardAtlas(6410));
  const CRect2i rc = p->GetScene3D()->GetFieldRect();
  ASSERT_NE(CPoint2i(rc.m_nLeft, rc.m_nTop), CPoint2i(0, 0)) << "the field's corner tells scene from field";
  {
    // Its first frame, before the frame step moves it: at radius 0 on the general, in the scene.
    const CPoint2i u = d->GetGeneralUnit(false, false, false)->GetPosition(false);
    const CBillboard* b = p->m_listAbilityRadiusBillboards[0];
    ASSERT_TRUE(b->m_bVisible);
    EXPECT_EQ(CPoint2i(static_cast<int>(b->m_vPosition.x), static_cast<int>(b->m_vPosition.z)),
              CPoint2i(u.m_nX + rc.m_nLeft, u.m_nY + rc.m_nTop));
  }
  const int nFrame = g_nBattleFrameCounter;
  const double dAngle = p->m_dAbilityRingAngle;
  RunTo(p, nFrame + 3);
  EXPECT_EQ(p->m_nAbilityRadius, std::min(nReach, 300));
  EXPECT_DOUBLE_EQ(p->m_dAbilityRingAngle, dAngle + 6.0);
  RunTo(p, nFrame + 30);
  ASSERT_EQ(p->m_nAbilityRadius, nReach);
  const CPoint2i u = d->GetGeneralUnit(false, false, false)->GetPosition(false);
  EXPECT_EQ(p->m_ptAbilityRadiusCentre, CPoint2i(u.m_nX + rc.m_nLeft, u.m_nY + rc.m_nTop)) << "round the general";
  int nShown = 0;
  for (const CBillboard* b : p->m_listAbilityRadiusBillboards) {
    if (!b->m_bVisible) continue;
    ++nShown;
    const double dx = b->m_vPosition.x - p->m_ptAbilityRadiusCentre.m_nX;
    const double dz = b->m_vPosition.z - p->m_ptAbilityRadiusCentre.m_nY;
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), nReach, 2.0);
  }
  EXPECT_EQ(nShown, CDDModeBattle3D::GetAbilityRingCount(nReach));
  // Esc takes the menu away first, then the ring.
  p->HandleMessage(nullptr, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
  EXPECT_FALSE(scene.GetSpriteState(22373).bVisible);
  EXPECT_FALSE(p->m_bSpecialOrderIconsShown);
  EXPECT_TRUE(p->IsSpecialAbilitiesRadiusVisible());
  p->HandleMessage(nullptr, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
  EXPECT_FALSE(p->IsSpecialAbilitiesRadiusVisible());
  EXPECT_EQ(p->m_pCurrentDialog, nullptr) << "no pause menu yet";

  // A general still recovering gets no menu; an ability given from the menu ends the selection
  // and sends no order.
  g->m_nAbilityCooldown = 5;
  Click(p, Centre(p, 133));
  EXPECT_FALSE(scene.GetSpriteState(22358).bVisible);
  g->m_nAbilityCooldown = 0;
  Click(p, Centre(p, 133));
  ASSERT_TRUE(scene.GetSpriteState(22373).bVisible);
  Click(p, Centre(p, 22373));
  EXPECT_TRUE(p->m_listSelectedDivs.IsEmpty());
  EXPECT_FALSE(scene.GetSpriteState(22373).bVisible);
  EXPECT_FALSE(p->IsSpecialAbilitiesRadiusVisible());
  EXPECT_TRUE(Records(p).empty());
}

}  // namespace
