// The map's sprites of armies and castles on the sample campaign, headless: the sprite groups the
// screen makes at its start, how they follow the army's state and the castle's owner, the siege
// markers, the nations' turn banners, the debug lines and the pieces of the interface bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "platform/Clock.h"
#include "sampledata/SampleCampaign.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "WorldMapTestSupport.h"

namespace {

// Army sprite bases (+ army id).
constexpr int32_t kSymbol = 192, kStatus = 10193, kBanner = 20194, kShip = 30233, kShipStatus = 40234,
                  kFleet = 50235, kBar = 60270, kOrder = 70271, kMarker = 80274;
constexpr int32_t kRingOwn = 1694490, kRingAllied = 1714492, kRingNeutral = 1734494, kRingEnemy = 1754496;
constexpr int32_t kIndicator = 1774499, kSupply = 1784584;
// Castle sprite bases (+ castle id).
constexpr int32_t kFlag = 40, kPlate = 78, kRevoltFire = 93887, kWorldMarker = 30195;

class MapSpritesTest : public WorldMapTest {
 protected:
  CDDSprite* Sprite(int32_t nID) { return Scene().GetSprite(nID); }
  bool Shown(int32_t nID) { return Sprite(nID) && Sprite(nID)->IsVisible(); }
  int32_t SetOf(int32_t nID) {
    const CDDSprite* p = Sprite(nID);
    return p && p->m_pImageSet ? p->m_pImageSet->m_nID : -1;
  }
  CWorldArmy* ArmyOf(int32_t nNation) {
    for (CWorldArmy* p : Campaign().m_worldArmyList.m_lstArmies)
      if (p->GetNationID() == nNation && p->m_nType == WORLD_ARMY_TYPE_LAND) return p;
    return nullptr;
  }
  CNation* Player() { return m_pMode->FindNation(sampledata::kSamplePlayerNationID); }
  // A castle of another nation than the player's.
  CCastle* ForeignCastle() {
    for (CCastle* p : Campaign().m_castleList.m_lstCastles)
      if (!p->IsSpecialCastle() && p->m_pNation && p->m_pNation != Player()) return p;
    return nullptr;
  }
};

TEST_F(MapSpritesTest, EachArmyKindGetsItsSpriteGroup) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  ASSERT_NE(pArmy, nullptr);
  const int32_t a = pArmy->m_nID;
  const int32_t c = w.GetClanColorIndex(pArmy->GetNationID());
  // A land army: the Brask culture's symbol with the banner and indicator as its children; the
  // ship symbol waits hidden with its own indicator.
  EXPECT_EQ(SetOf(a + kSymbol), WRLD_SET_ARMY_SYMBOL + 18 * 8 + c);
  EXPECT_EQ(Sprite(a + kBanner)->GetParent(), Sprite(a + kSymbol));
  EXPECT_EQ(SetOf(a + kBanner), 2414 + pArmy->GetNationID());
  EXPECT_EQ(Sprite(a + kStatus)->GetParent(), Sprite(a + kSymbol));
  // Both just over the symbol, in the field's layer: the panels fixed above the map cover them.
  EXPECT_EQ(Sprite(a + kBanner)->m_nZ, Sprite(a + kSymbol)->m_nZ + 1);
  EXPECT_EQ(Sprite(a + kStatus)->m_nZ, Sprite(a + kSymbol)->m_nZ + 2);
  EXPECT_LT(Sprite(a + kStatus)->m_nZ, SCROLL_FIXED_Z);
  EXPECT_EQ(SetOf(a + kShip), 2376 + c);
  EXPECT_FALSE(Shown(a + kShip));
  EXPECT_EQ(Sprite(a + kShipStatus)->GetParent(), Sprite(a + kShip));
  EXPECT_EQ(SetOf(a + kMarker), WRLD_SET_ARMY_DOT + c);
  for (int32_t nBase : {kRingOwn, kRingAllied, kRingNeutral, kRingEnemy, kIndicator, kSupply,
                        WRLD_SPRITE_MORALE_UPPER, WRLD_SPRITE_MORALE_LOWER})
    EXPECT_NE(Sprite(a + nBase), nullptr) << nBase;
  EXPECT_EQ(Sprite(a + kFleet), nullptr);
  // Made again, the group takes the place of the old one: the scene holds as many sprites.
  const int nSprites = Scene().m_mapSprites.GetCount();
  w.CreateArmySprite(pArmy);
  EXPECT_EQ(Scene().m_mapSprites.GetCount(), nSprites);
  // A national army: the crowned symbol of its culture and the national ship, in its colour; the
  // crowned symbol is a picture of its own, not the blank stand-in of a missing file.
  w.DeleteArmySprites(pArmy);
  pArmy->m_bNationalArmy = true;
  w.CreateArmySprite(pArmy);
  EXPECT_EQ(SetOf(a + kSymbol), WRLD_SET_NATIONAL_ARMY_SYMBOL + 18 * 8 + c);
  EXPECT_EQ(SetOf(a + kShip), 2395 + c);
  const CDDImageSet* pCrowned = Scene().GetImageSet(WRLD_SET_NATIONAL_ARMY_SYMBOL + 18 * 8 + c);
  ASSERT_TRUE(pCrowned && pCrowned->m_pImage);
  EXPECT_GT(pCrowned->m_pImage->m_nWidth, 4);
  EXPECT_EQ(pCrowned->m_nRows, 9);
  EXPECT_EQ(pCrowned->m_nCols, 2);
  pArmy->m_bNationalArmy = false;
  // A fleet: its ship picture with the indicator, and no land symbol.
  w.DeleteArmySprites(pArmy);
  pArmy->m_nType = WORLD_ARMY_TYPE_FLEET;
  w.CreateArmySprite(pArmy);
  EXPECT_EQ(SetOf(a + kFleet), 2478 + c);
  EXPECT_EQ(Sprite(a + kStatus)->GetParent(), Sprite(a + kFleet));
  EXPECT_EQ(Sprite(a + kSymbol), nullptr);
  EXPECT_EQ(Sprite(a + kShip), nullptr);
  // Any other kind: only the marker, the stack bar and the order marker.
  w.DeleteArmySprites(pArmy);
  pArmy->m_nType = 2;
  w.CreateArmySprite(pArmy);
  for (int32_t nBase : {kMarker, kBar, kOrder}) EXPECT_NE(Sprite(a + nBase), nullptr) << nBase;
  for (int32_t nBase : {kSymbol, kStatus, kFleet, kShip, kRingOwn, kIndicator}) EXPECT_EQ(Sprite(a + nBase), nullptr) << nBase;
  w.DeleteArmySprites(pArmy);
  pArmy->m_nType = WORLD_ARMY_TYPE_LAND;
  w.CreateArmySprite(pArmy);
}

TEST_F(MapSpritesTest, TheStatusIndicatorsCellFollowsStrengthAndMorale) {
  const struct {
    float fRatio;
    int32_t nRow;
  } rows[] = {{1.5f, 0}, {1.0f, 0}, {0.99f, 1}, {0.9f, 1}, {0.89f, 2}, {0.5f, 5}, {0.3f, 7},
              {0.2f, 8}, {0.19f, 9}, {0.0f, 9}, {-1.0f, 9}};
  for (const auto& r : rows) EXPECT_EQ(CDDModeWrld::GetStrengthRow(r.fRatio), r.nRow) << r.fRatio;
  const int32_t columns[][2] = {{0, 0}, {19, 0}, {20, 1}, {59, 2}, {79, 3}, {80, 4}, {100, 4}};
  for (const auto& m : columns) EXPECT_EQ(CDDModeWrld::GetMoraleColumn(m[0]), m[1]) << m[0];
  // On the map: the army's indicator reads its morale, and drawing leaves the army's stored
  // strength as the campaign set it.
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  ASSERT_NE(pArmy, nullptr);
  pArmy->m_nStrength = 12345;
  pArmy->m_nMorale = 65;
  w.UpdateArmySprite(pArmy, -1);
  const CDDSprite* pStatus = Sprite(pArmy->m_nID + kStatus);
  ASSERT_NE(pStatus, nullptr);
  EXPECT_EQ(pStatus->GetColumn(), 3);
  const int32_t nSaved = pArmy->m_nStrength;
  const float fExpected = static_cast<float>(pArmy->GetStrength(true, true)) / 3000.0f;
  pArmy->m_nStrength = nSaved;
  EXPECT_EQ(pStatus->GetRow(), CDDModeWrld::GetStrengthRow(fExpected));
  EXPECT_EQ(nSaved, 12345);
}

TEST_F(MapSpritesTest, RingsHeadingsAndTheShipSymbolFollowTheArmy) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  ASSERT_NE(pArmy, nullptr);
  const int32_t a = pArmy->m_nID;
  // Unselected: no ring; selected: the own army's ring, stepping every 150 ms.
  w.UpdateArmySprite(pArmy, -1);
  for (int32_t nBase : {kRingOwn, kRingAllied, kRingNeutral, kRingEnemy}) EXPECT_FALSE(Shown(a + nBase));
  pArmy->m_bSelected = true;
  plat::StepTestClock(200);
  w.UpdateArmySprite(pArmy, -1);
  EXPECT_TRUE(Shown(a + kRingOwn));
  for (int32_t nBase : {kRingAllied, kRingNeutral, kRingEnemy}) EXPECT_FALSE(Shown(a + nBase));
  const int32_t nColumn = Sprite(a + kRingOwn)->GetColumn();
  w.UpdateArmySprite(pArmy, -1);
  EXPECT_EQ(Sprite(a + kRingOwn)->GetColumn(), nColumn);
  plat::StepTestClock(150);
  w.UpdateArmySprite(pArmy, -1);
  EXPECT_EQ(Sprite(a + kRingOwn)->GetColumn(), (nColumn + 1) % Sprite(a + kRingOwn)->m_pImageSet->m_nCols);
  // An enemy army's ring is the enemy one.
  for (CWorldArmy* p : Campaign().m_worldArmyList.m_lstArmies)
    if (p->m_nType == WORLD_ARMY_TYPE_LAND && Player()->IsAtWarWith(p->GetNation())) {
      p->m_bSelected = true;
      w.UpdateArmySprite(p, -1);
      EXPECT_TRUE(Shown(p->m_nID + kRingEnemy));
      EXPECT_FALSE(Shown(p->m_nID + kRingOwn));
      p->m_bSelected = false;
      break;
    }
  // Headings turn the symbol; Brask's banner rows run their own order; fortified is row 8.
  const int32_t kBraskBanner[8] = {0, 5, 6, 7, 4, 1, 2, 3};
  for (int d = 0; d < 8; ++d) {
    w.UpdateArmySprite(pArmy, d);
    EXPECT_EQ(Sprite(a + kSymbol)->GetRow(), d);
    EXPECT_EQ(Sprite(a + kBanner)->GetRow(), kBraskBanner[d]);
  }
  pArmy->m_bFortified = true;
  w.UpdateArmySprite(pArmy, 3);
  EXPECT_EQ(Sprite(a + kSymbol)->GetRow(), 8);
  EXPECT_EQ(Sprite(a + kBanner)->GetRow(), 2);
  pArmy->m_bFortified = false;
  // On a sea cell the ship symbol stands in for the land symbol, and back.
  CCampaignData& c = Campaign();
  const CPoint2i cell = c.m_landPathMap.PointToCell(pArmy->m_ptLocation);
  const int nType = c.m_influenceMap.GetCellType(cell);
  c.m_influenceMap.SetCellType(cell, 62);
  w.UpdateArmySprite(pArmy, -1);
  EXPECT_TRUE(Shown(a + kShip));
  EXPECT_FALSE(Shown(a + kSymbol));
  const CDDSprite* pShip = Sprite(a + kShip);
  EXPECT_EQ(CPoint2i(pShip->m_nX + pShip->m_nWidth / 2, pShip->m_nY + pShip->m_nHeight / 2),
            pArmy->m_ptLocation + CPoint2i(-31, -40));
  c.m_influenceMap.SetCellType(cell, nType);
  w.UpdateArmySprite(pArmy, -1);
  EXPECT_FALSE(Shown(a + kShip));
  EXPECT_TRUE(Shown(a + kSymbol));
}

TEST_F(MapSpritesTest, CastleIconsShowOwnerCapitalAndGarrisonAndFollowANewOwner) {
  CDDModeWrld& w = Start();
  CNation* pPlayer = Player();
  CCastle* pCapital = pPlayer->GetCapital();
  CCastle* pForeign = ForeignCastle();
  ASSERT_NE(pCapital, nullptr);
  ASSERT_NE(pForeign, nullptr);
  const int32_t k = pCapital->m_nID, f = pForeign->m_nID;
  // The owner's flag on the name plate; the capital's badge; the garrison shown to its owner only.
  EXPECT_EQ(Sprite(k + kFlag)->GetParent(), Sprite(k + kPlate));
  EXPECT_EQ(SetOf(k + kFlag), 41 + pPlayer->m_nID);
  EXPECT_TRUE(Shown(k + WRLD_SPRITE_CASTLE_BADGE));
  EXPECT_TRUE(Shown(k + WRLD_SPRITE_CASTLE_ARMY));
  EXPECT_FALSE(Shown(f + WRLD_SPRITE_CASTLE_ARMY));
  EXPECT_EQ(SetOf(k + 116), 2556 + pPlayer->m_nID);
  EXPECT_EQ(SetOf(k + 154), 2537 + w.GetClanColorIndex(pPlayer->m_nID));
  // The revolt fire burns while the castle revolts.
  EXPECT_FALSE(Shown(k + kRevoltFire));
  pCapital->m_bRevolt = true;
  w.AnimateCastleSprite(pCapital);
  EXPECT_TRUE(Shown(k + kRevoltFire));
  pCapital->m_bRevolt = false;
  w.AnimateCastleSprite(pCapital);
  EXPECT_FALSE(Shown(k + kRevoltFire));
  // A new owner: the foreign castle passes to the player; its flag and markers follow, and the
  // markers keep the visibility Ctrl+F gave them.
  Sprite(f + 116)->SetVisible(false);
  EXPECT_EQ(SetOf(f + WRLD_SPRITE_CITY_DOT), WRLD_SET_CITY_DOT + w.GetClanColorIndex(pForeign->GetNationID()));
  pForeign->m_pNation = pPlayer;
  w.UpdateCastleSprites(pForeign);
  EXPECT_EQ(SetOf(f + kFlag), 41 + pPlayer->m_nID);
  EXPECT_EQ(SetOf(f + 116), 2556 + pPlayer->m_nID);
  EXPECT_FALSE(Shown(f + 116));
  EXPECT_EQ(SetOf(f + 154), 2537 + w.GetClanColorIndex(pPlayer->m_nID));
  EXPECT_EQ(SetOf(f + WRLD_SPRITE_CITY_DOT), WRLD_SET_CITY_DOT + w.GetClanColorIndex(pPlayer->m_nID));
  EXPECT_TRUE(Shown(f + WRLD_SPRITE_CASTLE_ARMY));
  EXPECT_FALSE(Shown(f + WRLD_SPRITE_CASTLE_BADGE));
}

TEST_F(MapSpritesTest, TheWorldFlagsSwitchMakesOneOwnerMarker) {
  CDDModeWrld& w = Start();
  CCastle* pCapital = Player()->GetCapital();
  ASSERT_NE(pCapital, nullptr);
  const int32_t k = pCapital->m_nID;
  const uint32_t dwFlags2 = g_dwGameFlags2;
  // The switch is read when the flags are loaded.
  g_dwGameFlags2 |= 0x400;
  w.ReloadNationFlagImages(Player());
  w.UpdateCastleSprites(pCapital);
  EXPECT_EQ(SetOf(k + kWorldMarker), 2869 + Player()->m_nID);
  EXPECT_EQ(Sprite(k + 116), nullptr);
  EXPECT_EQ(Sprite(k + 154), nullptr);
  g_dwGameFlags2 = dwFlags2 & ~0x400u;
  w.UpdateCastleSprites(pCapital);
  EXPECT_EQ(Sprite(k + kWorldMarker), nullptr);
  EXPECT_NE(Sprite(k + 116), nullptr);
  EXPECT_NE(Sprite(k + 154), nullptr);
  g_dwGameFlags2 = dwFlags2;
}

TEST_F(MapSpritesTest, SiegeMarkersFollowTheUnderSiegeBit) {
  CDDModeWrld& w = Start();
  CCastle* pCastle = ForeignCastle();
  ASSERT_NE(pCastle, nullptr);
  const int32_t k = pCastle->m_nID;
  const CPoint2i pt = pCastle->m_ptPosition;
  ASSERT_EQ(Sprite(k + WRLD_SPRITE_SIEGE_UPPER), nullptr);
  EXPECT_FALSE(w.RefreshSiegeMarkerAt(pt));
  EXPECT_FALSE(w.RefreshSiegeMarkerAt(CPoint2i(0, 0)));
  pCastle->m_dwFlags2 |= 8;
  EXPECT_TRUE(w.RefreshSiegeMarkerAt(pt));
  const CDDSprite* pUpper = Sprite(k + WRLD_SPRITE_SIEGE_UPPER);
  const CDDSprite* pLower = Sprite(k + WRLD_SPRITE_SIEGE_LOWER);
  ASSERT_NE(pUpper, nullptr);
  ASSERT_NE(pLower, nullptr);
  const CDDSprite* pCastleSprite = Sprite(k + 2);
  EXPECT_EQ(pUpper->m_nX + pUpper->m_nWidth / 2, pt.m_nX);
  EXPECT_EQ(pLower->m_nY, pUpper->m_nY + pUpper->m_nHeight);
  EXPECT_EQ(pUpper->m_nZ, pCastleSprite->m_nZ - 1);
  EXPECT_EQ(pLower->m_nZ, pCastleSprite->m_nZ + 1);
  // Drawn already: nothing to refresh.
  EXPECT_FALSE(w.RefreshSiegeMarkerAt(pt));
  // An army leaving the castle's point refreshes it at its last position.
  pCastle->m_dwFlags2 &= ~8u;
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  ASSERT_NE(pArmy, nullptr);
  const CPoint2i ptArmy = pArmy->m_ptLocation, ptLast = pArmy->m_ptLastPosition;
  pArmy->m_ptLastPosition = pt;
  EXPECT_TRUE(w.RefreshCastleIconsAroundArmy(pArmy));
  EXPECT_EQ(Sprite(k + WRLD_SPRITE_SIEGE_UPPER), nullptr);
  EXPECT_EQ(Sprite(k + WRLD_SPRITE_SIEGE_LOWER), nullptr);
  EXPECT_FALSE(w.RefreshCastleIconsAroundArmy(nullptr));
  pArmy->m_ptLocation = ptArmy;
  pArmy->m_ptLastPosition = ptLast;
}

TEST_F(MapSpritesTest, TheActiveNationsBannerShowsAlone) {
  CDDModeWrld& w = Start();
  std::vector<int32_t> nations;
  for (const CNation* p : Campaign().m_nationList.m_lstNations)
    if (!p->IsSpecialNation()) nations.push_back(p->m_nID);
  ASSERT_GE(nations.size(), 2u);
  auto shownBanners = [&] {
    std::vector<int32_t> shown;
    for (int32_t n : nations)
      if (Shown(93823 + n)) shown.push_back(n);
    return shown;
  };
  for (int32_t n : nations) {
    ASSERT_NE(Sprite(93823 + n), nullptr) << n;
    EXPECT_EQ(Sprite(93823 + n)->GetParent(), Sprite(WRLD_SPRITE_GAME_STATUS));
  }
  w.SetActiveNation(nations[0]);
  EXPECT_EQ(shownBanners(), std::vector<int32_t>{nations[0]});
  w.SetActiveNation(nations[1]);
  EXPECT_EQ(shownBanners(), std::vector<int32_t>{nations[1]});
  EXPECT_EQ(Campaign().m_nCurrentNationID, nations[1]);
  w.SetActiveNation(-1);
  EXPECT_TRUE(shownBanners().empty());
  EXPECT_EQ(Campaign().m_nCurrentNationID, -1);
  // A banner that is missing is made at its place.
  Scene().DeleteSprite(93823 + nations[0], true);
  w.SetActiveNation(nations[0]);
  ASSERT_TRUE(Shown(93823 + nations[0]));
  EXPECT_EQ(Sprite(93823 + nations[0])->GetParent(), Sprite(WRLD_SPRITE_GAME_STATUS));
}

TEST_F(MapSpritesTest, TheDebugLinesShowWhileTheirSwitchIsOn) {
  CDDModeWrld& w = Start();
  auto shown = [&](int32_t nID) {
    const CTextBlock* p = Scene().GetTextBlock(nID);
    return p && !(p->m_dwFlags & RF_HIDDEN);
  };
  const uint32_t nThreshold = g_nLogThreshold;
  g_nLogThreshold = LOG_QUIET;
  w.CreateDebugLines();
  for (int32_t nID : {17, 18, 19}) {
    ASSERT_NE(Scene().GetTextBlock(nID), nullptr) << nID;
    EXPECT_FALSE(shown(nID)) << nID;
  }
  g_nLogThreshold = LOG_DETAIL;
  w.m_bGodMode = true;
  w.CreateDebugLines();
  g_nLogThreshold = nThreshold;
  for (int32_t nID : {17, 18, 19}) EXPECT_TRUE(shown(nID)) << nID;
  EXPECT_EQ(std::u16string(Scene().GetTextBlock(19)->GetText()), u"GOD-MODE ON");
  EXPECT_EQ(Scene().GetTextBlock(19)->m_nY, 40);
}

TEST_F(MapSpritesTest, TheInterfaceBarHasItsCoverGoldLabelsAndTheRivalClansRings) {
  Start();
  const CDDSprite* pCover = Sprite(WRLD_SPRITE_MINIMAP_COVER);
  ASSERT_NE(pCover, nullptr);
  EXPECT_EQ(CPoint2i(pCover->m_nX, pCover->m_nY), CPoint2i(0, 577));
  EXPECT_EQ(pCover->m_nZ, 32717);
  // Brask: the two captions stand left of their values, on one line with them.
  for (const auto& [nLabel, nValue] : {std::pair{20, WRLD_TEXT_TREASURY}, {22, WRLD_TEXT_INCOME}}) {
    const CTextBlock* pLabel = Scene().GetTextBlock(nLabel);
    const CTextBlock* pValue = Scene().GetTextBlock(nValue);
    ASSERT_NE(pLabel, nullptr) << nLabel;
    ASSERT_NE(pValue, nullptr) << nValue;
    EXPECT_LT(pLabel->m_nX, pValue->m_nX);
    EXPECT_EQ(pLabel->m_nY, pValue->m_nY);
  }
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_NE(Sprite(1604434 + i), nullptr) << i;
    EXPECT_FALSE(Shown(1604434 + i));
    EXPECT_EQ(SetOf(1604434 + i), 3067 + i);
  }
}

}  // namespace

namespace {

TEST_F(MapSpritesTest, AnArmyRaisedAtACastleGetsItsSpritesOrdersAndSafeRoute) {
  CDDModeWrld& w = Start();
  CCampaignData& c = Campaign();
  struct Case {
    CCastle* pCastle;
    bool bFollowsOrders;
  };
  const Case cases[] = {{Player()->GetCapital(), false}, {ForeignCastle(), true}};
  for (const Case& t : cases) {
    ASSERT_NE(t.pCastle, nullptr);
    SCOPED_TRACE(t.pCastle->m_nID);
    CWorldArmy* pArmy = w.CreateWorldArmyAtCastle(t.pCastle, 5, 10, 24);
    ASSERT_NE(pArmy, nullptr);
    ASSERT_GT(pArmy->GetTroops(-1), 0);
    EXPECT_TRUE(c.m_worldArmyList.Contains(pArmy));
    EXPECT_EQ(pArmy->m_bComputerControlled, t.bFollowsOrders);
    EXPECT_EQ(SetOf(pArmy->m_nID + 80274), WRLD_SET_ARMY_DOT + w.GetClanColorIndex(t.pCastle->GetNationID()));
    EXPECT_NE(Sprite(pArmy->m_nID + 192), nullptr);
    // Its route is the safe route from where it stands.
    const std::vector<CPoint2i> planned(pArmy->m_listPath.m_lstPoints.begin(), pArmy->m_listPath.m_lstPoints.end());
    pArmy->m_listPath.RemoveAll();
    ASSERT_TRUE(w.m_turn.Routes().PlanArmySafeRoute(pArmy));
    EXPECT_EQ(planned, std::vector<CPoint2i>(pArmy->m_listPath.m_lstPoints.begin(), pArmy->m_listPath.m_lstPoints.end()));
    EXPECT_FALSE(planned.empty());
  }
  // A castle at its army limit raises none, and no sprites are made.
  const size_t nArmies = c.m_worldArmyList.m_lstArmies.size();
  const size_t nSprites = Scene().m_mapSprites.m_mapSprites.size();
  EXPECT_EQ(w.CreateWorldArmyAtCastle(Player()->GetCapital(), 5, 0, 24), nullptr);
  EXPECT_EQ(c.m_worldArmyList.m_lstArmies.size(), nArmies);
  EXPECT_EQ(Scene().m_mapSprites.m_mapSprites.size(), nSprites);
  EXPECT_EQ(w.CreateWorldArmyAtCastle(nullptr, 5, 3, 24), nullptr);
}

}  // namespace
