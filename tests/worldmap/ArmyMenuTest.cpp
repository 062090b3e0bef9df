// The army information panel and its menu on the sample campaign: choosing an army, the order
// buttons' rules (fortify, move, disband), computer control and the generals' portrait strip.
#include <gtest/gtest.h>

#include <list>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgConfirm.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "platform/WinMessages.h"
#include "worldmap/DDModeWrld.h"
#include "WorldMapTestSupport.h"

namespace {

// Puts the sample campaign's map into its idle state, chooses an army, and compares the panel's
// sprites with the army's own fields after each order. Buttons are mostly worked by mouse messages
// sent to the mode, so the panel has to be raised before a press can hit them; a few steps call
// the mode's handlers directly. The tests change the campaign's armies in place to set up a case,
// then choose the army so that the panel takes up the change. Sprites are found by fixed ids, some
// of them a base number plus a person, army or nation id.
constexpr int32_t kMove = 60236, kDisband = 60238, kStop = 60240, kAttackRadius = 60242, kControl = 60245;

class ArmyMenuTest : public WorldMapTest {
 protected:
  CDDModeWrld& Begin() { return StartIdle(); }
  // Takes the first army of the player's nation that is not under computer control, since a
  // controlled one has its orders disabled. Null when there is none, so callers assert the result
  // before using it.
  CWorldArmy* OwnArmy() {
    for (CWorldArmy* p : Campaign().m_worldArmyList.m_lstArmies)
      if (p->GetNationID() == Campaign().m_nPlayerNationID && !p->m_bComputerControlled) return p;
    return nullptr;
  }
  CWorldArmy* ForeignArmy() {
    for (CWorldArmy* p : Campaign().m_worldArmyList.m_lstArmies)
      if (p->GetNationID() != Campaign().m_nPlayerNationID) return p;
    return nullptr;
  }
  CDDSprite* Sprite(int32_t nID) { return Scene().GetSprite(nID); }
  // A disabled button stays visible but is drawn faded, so visibility alone is not enough. Only
  // the translucent flag together with an alpha below 1 counts as disabled; a low alpha without
  // the flag does not. A missing sprite is not usable.
  bool Usable(int32_t nID) {
    const CDDSprite* p = Sprite(nID);
    return p && p->IsVisible() && !((p->m_dwFlags & RF_TRANSLUCENT) && p->m_fAlpha < 1.0f);
  }
  // A press at the button's middle, as the player gives it.
  void PressButton(int32_t nID) {
    // The position is read at the moment of the press, so the sprite must already be where the
    // player would see it. A failed assertion here leaves only this helper, and the calling test
    // runs on.
    CDDSprite* p = Sprite(nID);
    ASSERT_NE(p, nullptr) << nID;
    const CPoint2i pt(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2);
    m_pMode->HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0,
                           plat::MAKELPARAM(static_cast<uint16_t>(pt.m_nX), static_cast<uint16_t>(pt.m_nY)));
    m_pMode->HandleMessage(nullptr, plat::WM_LBUTTONUP, 0,
                           plat::MAKELPARAM(static_cast<uint16_t>(pt.m_nX), static_cast<uint16_t>(pt.m_nY)));
  }
  // The panel fully raised, so that its buttons lie on the screen.
  void RaisePanel(CDDModeWrld& w) {
    // The panel moves a little with each look step, and forty steps bring it to rest. The same
    // loop also carries it back down once the raised flag is cleared.
    for (int i = 0; i < 40; ++i) w.StepMapLook();
  }
};

// Each label of the raised panel stands on the row of its value, left of it, and clear of the
// commander's portrait on the panel's left.
TEST_F(ArmyMenuTest, TheArmyPanelsLabelsStandBesideTheirValuesClearOfThePortrait) {
  CDDModeWrld& w = Begin();
  CWorldArmy* pOwn = OwnArmy();
  ASSERT_NE(pOwn, nullptr);
  CPerson* pCommander = pOwn->GetCommander();
  ASSERT_NE(pCommander, nullptr);
  w.SelectArmy(pOwn->m_nID);
  RaisePanel(w);
  const CDDSprite* pPortrait = Sprite(404328 + pCommander->m_nID);
  ASSERT_NE(pPortrait, nullptr);
  for (int i = 0; i < 5; ++i) {
    const CDDSprite* pLabel = Sprite(104256 + i);
    // Labels and values are two runs of five ids, paired by index: 104256 goes with 104261, and
    // 104260 with 104265.
    const CDDSprite* pValue = Sprite(104261 + i);
    ASSERT_TRUE(pLabel && pValue) << i;
    EXPECT_EQ(pLabel->m_nY, pValue->m_nY) << i;
    EXPECT_LT(pLabel->m_nX, pValue->m_nX) << i;
    EXPECT_GE(pLabel->m_nX, pPortrait->m_nX + pPortrait->m_nWidth) << i;
    ASSERT_NE(pLabel->GetCaption(), nullptr) << i;
    EXPECT_TRUE(pLabel->GetCaption()->HasText()) << i;
  }
}

TEST_F(ArmyMenuTest, ChoosingAnArmyShowsItsPanelAndOnlyTheOwnArmysOrders) {
  CDDModeWrld& w = Begin();
  CWorldArmy* pOwn = OwnArmy();
  CWorldArmy* pForeign = ForeignArmy();
  ASSERT_TRUE(pOwn && pForeign);
  CDDSprite* pPanel = Sprite(CDDModeWrld::WRLD_SPRITE_ARMY_INFO_PANEL);
  ASSERT_NE(pPanel, nullptr);
  EXPECT_GE(pPanel->m_nY, 768);  // down until an army is chosen
  w.SelectArmy(pOwn->m_nID);
  EXPECT_TRUE(w.m_bArmyInfoPanelUp);
  EXPECT_TRUE(w.m_bMoveMode);
  EXPECT_EQ(w.m_nEditedArmyID, pOwn->m_nID);
  RaisePanel(w);
  // At rest the panel's bottom edge lies at y 747, so a panel 100 high would have its top at 647.
  EXPECT_EQ(pPanel->m_nY, 747 - pPanel->m_nHeight);
  // Disband, 60238, is left out because its state depends on where the army stands, not only on
  // whose it is.
  for (int32_t nID : {60236, 60239, 60240, 60241, 60242, 60243, 60244, 60245})
    EXPECT_TRUE(Sprite(nID) && Sprite(nID)->IsVisible()) << nID;
  // Column 2 of a button's picture marks it as switched on; choosing an own army starts move mode,
  // so the move button shows it at once.
  EXPECT_EQ(Sprite(kMove)->GetColumn(), 2);
  if (CPerson* pCommander = pOwn->GetCommander()) {
    ASSERT_NE(Sprite(404328 + pCommander->m_nID), nullptr);
    EXPECT_TRUE(Sprite(404328 + pCommander->m_nID)->IsVisible());
  }
  w.SelectArmy(pForeign->m_nID);
  EXPECT_FALSE(w.m_bMoveMode);
  for (int32_t nID : {60236, 60238, 60239, 60240, 60245, 1794586, 1794587})
    EXPECT_FALSE(Sprite(nID)->IsVisible()) << nID;
  // A castle press takes the panel down again.
  w.SelectCastle(13);
  // The flag drops at once, but the sprite moves only with the look steps that follow.
  EXPECT_FALSE(w.m_bArmyInfoPanelUp);
  RaisePanel(w);
  EXPECT_GE(pPanel->m_nY, 768);
}

TEST_F(ArmyMenuTest, ThePanelsFlagShowsTheChosenArmysNationInItsColour) {
  CDDModeWrld& w = Begin();
  CWorldArmy* pOwn = OwnArmy();
  CWorldArmy* pForeign = ForeignArmy();
  ASSERT_TRUE(pOwn && pForeign);
  // With equal colour indexes the background check below could not tell a stale flag from a
  // renewed one.
  ASSERT_NE(w.GetClanColorIndex(pOwn->GetNationID()), w.GetClanColorIndex(pForeign->GetNationID()));
  const CDDSprite* pPanel = Sprite(CDDModeWrld::WRLD_SPRITE_ARMY_INFO_PANEL);
  ASSERT_NE(pPanel, nullptr);
  // The own army comes round again at the end, so the change is checked in both directions.
  for (CWorldArmy* pArmy : {pOwn, pForeign, pOwn}) {
    const int32_t nNation = pArmy->GetNationID();
    SCOPED_TRACE(nNation);
    w.SelectArmy(pArmy->m_nID);
    const CDDSprite* pColour = Sprite(104266);
    const CDDSprite* pClan = Sprite(104267);
    ASSERT_TRUE(pColour && pClan);
    // The colour's background under the nation's flag, both riding on the panel.
    EXPECT_EQ(pColour->m_pImageSet, Scene().GetImageSet(2786 + w.GetClanColorIndex(nNation)));
    EXPECT_EQ(pClan->m_pImageSet, Scene().GetImageSet(2805 + nNation));
    // Two null pointers would satisfy the comparison above, so the picture must also be shown to
    // exist.
    EXPECT_NE(pClan->m_pImageSet, nullptr);
    EXPECT_EQ(pColour->GetParent(), pPanel);
    EXPECT_EQ(pClan->GetParent(), pPanel);
    EXPECT_GT(pClan->m_nZ, pColour->m_nZ);
    EXPECT_TRUE(pColour->IsVisible());
    EXPECT_TRUE(pClan->IsVisible());
    EXPECT_EQ(w.m_nArmyPanelNationID, nNation);
  }
  // Raised, the flag stands on the panel where it lies on the screen.
  RaisePanel(w);
  EXPECT_GE(Sprite(104267)->m_nY, pPanel->m_nY);
  EXPECT_LE(Sprite(104267)->m_nY + Sprite(104267)->m_nHeight, pPanel->m_nY + pPanel->m_nHeight);
}

TEST_F(ArmyMenuTest, FortifyingNeedsAFullTurnsMovementAndLeavingItIsAlwaysAllowed) {
  CDDModeWrld& w = Begin();
  CWorldArmy* pArmy = OwnArmy();
  ASSERT_NE(pArmy, nullptr);
  pArmy->m_bFortified = false;
  pArmy->m_dMovePointsPerTurn = 15.0;
  pArmy->m_dMovePointsLeft = 10.0;  // it has moved
  w.SelectArmy(pArmy->m_nID);
  RaisePanel(w);
  PressButton(kStop);
  EXPECT_FALSE(pArmy->m_bFortified);
  EXPECT_DOUBLE_EQ(pArmy->m_dMovePointsLeft, 10.0);
  EXPECT_NE(w.m_pendingDialogs.GetFirst(), nullptr);  // the player is told why
  while (CDDDialog* p = w.m_pendingDialogs.PopFront()) delete p;
  // At the start of a turn it fortifies and spends the whole turn's movement.
  pArmy->m_dMovePointsLeft = 15.0;
  PressButton(kStop);
  EXPECT_TRUE(pArmy->m_bFortified);
  EXPECT_DOUBLE_EQ(pArmy->m_dMovePointsLeft, 0.0);
  EXPECT_EQ(Sprite(kStop)->GetColumn(), 2);
  EXPECT_FALSE(w.m_bMoveMode);
  // Move does nothing for a fortified army.
  PressButton(kMove);
  EXPECT_FALSE(w.m_bMoveMode);
  EXPECT_NE(Sprite(kMove)->GetColumn(), 2);
  // Leaving the fortified state is allowed with no movement left.
  PressButton(kStop);
  EXPECT_FALSE(pArmy->m_bFortified);
  // The refusal's dialog was taken off the queue earlier, so a null here means that this press
  // raised no new one.
  EXPECT_EQ(w.m_pendingDialogs.GetFirst(), nullptr);
  EXPECT_EQ(Sprite(kStop)->GetColumn(), 0);
  // Move flips move mode on and off.
  PressButton(kMove);
  EXPECT_TRUE(w.m_bMoveMode);
  PressButton(kMove);
  EXPECT_FALSE(w.m_bMoveMode);
}

TEST_F(ArmyMenuTest, DisbandIsAllowedOneCellFromTheNearestOwnCastleAndNotTwo) {
  CDDModeWrld& w = Begin();
  CWorldArmy* pArmy = OwnArmy();
  ASSERT_NE(pArmy, nullptr);
  const CPathMapInformation& map = Campaign().m_landPathMap;
  ASSERT_TRUE(map.HasGrid());
  const CCastle* pCastle = nullptr;
  // The loop does not stop at a match, so the last own castle that is not special is the one used.
  for (const CCastle* p : Campaign().m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle() && p->GetNationID() == pArmy->GetNationID()) pCastle = p;
  ASSERT_NE(pCastle, nullptr);
  const CPoint2i c = map.PointToCell(pCastle->m_ptPosition);
  // Distance counts in cells with diagonals as one step. With the castle in cell (10, 20), the
  // offset -1, 1 gives (9, 21) and is allowed, while 0, -2 gives (10, 18) and is refused.
  const struct {
    int dx, dy;
    bool bAllowed;
  } cases[] = {{0, 0, true}, {1, 1, true}, {-1, 1, true}, {1, 0, true}, {2, 0, false}, {2, 2, false}, {0, -2, false}};
  for (const auto& k : cases) {
    pArmy->m_ptLocation = map.CellCentre(CPoint2i(c.m_nX + k.dx, c.m_nY + k.dy));
    EXPECT_EQ(w.CanDisbandArmyHere(pArmy), k.bAllowed) << k.dx << "," << k.dy;
    // Choosing the army again makes the button follow the new location; the rule itself was asked
    // directly just before.
    w.SelectArmy(pArmy->m_nID);
    EXPECT_EQ(Usable(kDisband), k.bAllowed) << k.dx << "," << k.dy;
  }
}

TEST_F(ArmyMenuTest, AComputerControlledArmyKeepsItsOrdersDisabledUntilControlReturns) {
  CDDModeWrld& w = Begin();
  CWorldArmy* pArmy = OwnArmy();
  ASSERT_NE(pArmy, nullptr);
  pArmy->m_bFortified = false;
  // Unfortified and with full movement, the army could fortify, so computer control is the only
  // thing that can stop the press on the stop button below.
  pArmy->m_dMovePointsLeft = pArmy->m_dMovePointsPerTurn;
  w.SelectArmy(pArmy->m_nID);
  RaisePanel(w);
  PressButton(kControl);
  EXPECT_TRUE(pArmy->m_bComputerControlled);
  EXPECT_EQ(Sprite(kControl)->GetColumn(), 2);
  for (int32_t nID = 60236; nID <= 60240; ++nID) EXPECT_FALSE(Usable(nID)) << nID;
  PressButton(kStop);
  EXPECT_FALSE(pArmy->m_bFortified);
  // Chosen again, it stays so.
  w.SelectArmy(pArmy->m_nID);
  EXPECT_FALSE(Usable(kMove));
  EXPECT_FALSE(w.m_bMoveMode);
  PressButton(kControl);
  EXPECT_FALSE(pArmy->m_bComputerControlled);
  EXPECT_TRUE(Usable(kMove));
  EXPECT_TRUE(Usable(kStop));
  // The attack radius button draws and hides its marks.
  PressButton(kAttackRadius);
  EXPECT_EQ(Sprite(kAttackRadius)->GetColumn(), 2);
  PressButton(kAttackRadius);
  EXPECT_EQ(Sprite(kAttackRadius)->GetColumn(), 0);
  // Hidden marks may stay in the scene, so a mark passes if it is either absent or invisible.
  for (int k = 0; k < 500; ++k) {
    if (CDDSprite* p = Sprite(91315 + k)) {
      EXPECT_FALSE(p->IsVisible()) << k;
    }
  }
}

TEST_F(ArmyMenuTest, ThePortraitStripHoldsTwoPagesOfTwelveAndNoMore) {
  CDDModeWrld& w = Begin();
  CWorldArmy* pArmy = OwnArmy();
  ASSERT_NE(pArmy, nullptr);
  // A reference to the army's own list, so that the strip sees the added persons. The copy beside
  // it restores the list at the end.
  auto& listed = pArmy->m_listPersons.m_lstPersons;
  const auto kept = listed;
  for (CPerson* p : Campaign().m_personList.m_lstPersons) {
    // Thirty is more than the 24 places of the strip, so the limit is really reached.
    if (listed.size() >= 30) break;
    if (p && !pArmy->m_listPersons.Contains(p)) listed.push_back(p);
  }
  ASSERT_EQ(listed.size(), 30u);
  w.ShowArmyGeneralPortraits(pArmy, true);
  int nFilled = 0, nVisible = 0;
  for (const auto& slot : w.m_aPortraitSlots) {
    if (!slot.pSprite) continue;
    ++nFilled;
    if (slot.pSprite->IsVisible()) ++nVisible;
  }
  EXPECT_EQ(nFilled, 24);
  EXPECT_EQ(nVisible, 12);
  // Slot 12 opens the second page at the same x as slot 0: the pages lie over each other and
  // differ only in which one is visible.
  EXPECT_EQ(w.m_aPortraitSlots[12].x, w.m_aPortraitSlots[0].x);
  EXPECT_EQ(w.m_aPortraitSlots[12].nPage, 1);
  EXPECT_GT(w.m_aPortraitSlots[1].x, w.m_aPortraitSlots[0].x);
  // The 25th general has no portrait in the strip.
  auto it = listed.begin();
  std::advance(it, 24);
  EXPECT_EQ(Sprite(304326 + (*it)->m_nID), nullptr);
  // The first slot has to be set before the call, which shows the page starting there: from 12,
  // slots 12 to 23.
  w.m_nFirstPortraitSlot = 12;
  w.ShowPortraitStripPage(true);
  EXPECT_FALSE(w.m_aPortraitSlots[0].pSprite->IsVisible());
  EXPECT_TRUE(w.m_aPortraitSlots[23].pSprite->IsVisible());
  listed = kept;
}

TEST_F(ArmyMenuTest, DisbandAsksFirstAndYesSendsTheArmyHome) {
  CDDModeWrld& w = Begin();
  CWorldArmy* pArmy = OwnArmy();
  ASSERT_NE(pArmy, nullptr);
  const CPathMapInformation& map = Campaign().m_landPathMap;
  const CCastle* pCastle = nullptr;
  for (const CCastle* p : Campaign().m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle() && p->GetNationID() == pArmy->GetNationID()) pCastle = p;
  ASSERT_NE(pCastle, nullptr);
  // Armies are filed by cell, so the army is taken out before its location changes and filed again
  // afterwards; otherwise it would stay listed under the old cell.
  Campaign().RemoveArmyFromCell(pArmy, -1);
  pArmy->m_ptLocation = map.CellCentre(map.PointToCell(pCastle->m_ptPosition));
  Campaign().AddArmyToCell(pArmy, -1);
  const int32_t nID = pArmy->m_nID;
  const int nArmies = Campaign().m_worldArmyList.GetCount();
  w.SelectArmy(nID);
  RaisePanel(w);
  ASSERT_TRUE(Usable(kDisband));
  PressButton(kDisband);
  auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(w.m_pCurrentDialog);
  ASSERT_NE(pQuestion, nullptr);
  EXPECT_NE(Campaign().m_worldArmyList.FindByID(nID), nullptr);  // nothing happens before the answer
  // No keeps the army; Yes disbands it.
  pQuestion->m_bYes = false;
  // The handler is called directly and the dialog stays alive, so one question can give both
  // answers in turn.
  w.HandleMapDialogResult(pQuestion);
  EXPECT_NE(Campaign().m_worldArmyList.FindByID(nID), nullptr);
  pQuestion->m_bYes = true;
  w.HandleMapDialogResult(pQuestion);
  EXPECT_EQ(Campaign().m_worldArmyList.FindByID(nID), nullptr);
  EXPECT_EQ(Campaign().m_worldArmyList.GetCount(), nArmies - 1);
  // The selection must be dropped with the army, or it would point to one no longer in the
  // campaign.
  EXPECT_EQ(w.m_pSelectedArmy, nullptr);
}

TEST_F(ArmyMenuTest, ReturnHomeTurnsTheArmyBackAndThePortraitArrowsPage) {
  CDDModeWrld& w = Begin();
  CWorldArmy* pArmy = OwnArmy();
  ASSERT_NE(pArmy, nullptr);
  pArmy->m_bFortified = false;
  pArmy->m_dMovePointsLeft = pArmy->m_dMovePointsPerTurn;
  pArmy->m_listWaypoints.RemoveAll();
  pArmy->m_listWaypoints.m_lstPoints = {CPoint2i(100, 100), CPoint2i(120, 100), CPoint2i(140, 110)};
  w.SelectArmy(pArmy->m_nID);
  RaisePanel(w);
  // Return home walks the waypoints backwards: the path starts at the last one, (140, 110), and
  // the target is the first, (100, 100).
  PressButton(60239);
  ASSERT_EQ(pArmy->m_listPath.m_lstPoints.size(), 3u);
  EXPECT_EQ(pArmy->m_listPath.m_lstPoints.front(), CPoint2i(140, 110));
  EXPECT_EQ(pArmy->m_ptTarget, CPoint2i(100, 100));
  EXPECT_EQ(w.m_turn.m_pMovingArmy, pArmy);
  EXPECT_FALSE(w.m_bMoveMode);
  // Two pages of portraits: next shows the second, previous the first again.
  auto& listed = pArmy->m_listPersons.m_lstPersons;
  const auto kept = listed;
  for (CPerson* p : Campaign().m_personList.m_lstPersons) {
    // Twenty persons fill one page of twelve and leave eight for the second, so a further press on
    // next has nowhere to go.
    if (listed.size() >= 20) break;
    if (p && !pArmy->m_listPersons.Contains(p)) listed.push_back(p);
  }
  w.ShowArmyGeneralPortraits(pArmy, true);
  // The arrows act on their release (the sample panel puts them over the mini-map's corner).
  w.OnArmyMenuRelease(1794586);
  EXPECT_EQ(w.m_nFirstPortraitSlot, 12);
  EXPECT_TRUE(w.m_aPortraitSlots[12].pSprite->IsVisible());
  EXPECT_FALSE(w.m_aPortraitSlots[0].pSprite->IsVisible());
  w.OnArmyMenuRelease(1794586);  // no third page
  EXPECT_EQ(w.m_nFirstPortraitSlot, 12);
  w.OnArmyMenuRelease(1794587);
  EXPECT_EQ(w.m_nFirstPortraitSlot, 0);
  EXPECT_TRUE(w.m_aPortraitSlots[0].pSprite->IsVisible());
  listed = kept;
}

TEST_F(ArmyMenuTest, TheCycleButtonsTurnTheArmiesOfACell) {
  CDDModeWrld& w = Begin();
  CCampaignData& c = Campaign();
  ASSERT_GE(c.m_worldArmyList.m_lstArmies.size(), 3u);
  auto it = c.m_worldArmyList.m_lstArmies.begin();
  CWorldArmy* pA = *it++;
  CWorldArmy* pB = *it++;
  CWorldArmy* pC = *it++;
  // B and C join A's cell, behind it.
  for (CWorldArmy* p : {pB, pC}) {
    c.RemoveArmyFromCell(p, -1);
    p->SetLocation(pA->m_ptLocation);
    c.AddArmyToCell(p, -1);
  }
  const int32_t nCell = c.GetArmyCellIndex(pA);
  // The exact list also requires that no other army stood in A's cell; the steps below depend on
  // this starting order.
  ASSERT_EQ(c.m_mapArmiesByCell[nCell], (std::list<CWorldArmy*>{pA, pB, pC}));
  w.SelectArmy(pA->m_nID);
  RaisePanel(w);
  ASSERT_TRUE(Usable(80272));
  ASSERT_TRUE(Usable(80273));
  struct Step {
    int32_t nButton;
    CWorldArmy* pShown;
    std::list<CWorldArmy*> cell;
  };
  // 80273 sends the front army to the back, so A, B, C becomes B, C, A; 80272 brings the back army
  // to the front. Each step starts from the order the last one left, and the final step wraps from
  // A round to C.
  const Step steps[] = {{80273, pB, {pB, pC, pA}},
                        {80273, pC, {pC, pA, pB}},
                        {80272, pB, {pB, pC, pA}},
                        {80272, pA, {pA, pB, pC}},
                        {80272, pC, {pC, pA, pB}}};
  for (const Step& s : steps) {
    PressButton(s.nButton);
    EXPECT_EQ(w.m_pSelectedArmy, s.pShown) << s.nButton;
    EXPECT_EQ(c.m_mapArmiesByCell[nCell], s.cell) << s.nButton;
    EXPECT_TRUE(s.pShown->m_bSelected);
    // Only the army in front is drawn.
    EXPECT_TRUE(Sprite(s.pShown->m_nID + 192)->IsVisible());
  }
  // C is in front after the last step, so the marks of the two armies shown earlier must be gone.
  EXPECT_FALSE(pA->m_bSelected);
  EXPECT_FALSE(pB->m_bSelected);
}

}  // namespace
