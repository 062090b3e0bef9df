// Selecting an army on the campaign map, headless on the sample campaign: what the selection's
// flags draw (route, reach and attack marks) and update (the supply forecasts), read back from the
// scene's sprites; and where the route and reach markers stand with the map projection switch.
#include <gtest/gtest.h>

#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "foundation/geometry/Hexagon2i.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/WorldArmy.h"
#include "sampledata/SampleCampaign.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "WorldMapTestSupport.h"

namespace {

class MapSelectionTest : public WorldMapTest {
 protected:
  int Shown(int32_t nFirst, int nCount) {
    int n = 0;
    for (int i = 0; i < nCount; ++i) n += Sprite(nFirst + i)->IsVisible();
    return n;
  }
  CPoint2i MarkerCentre(int32_t nID) {
    const CDDSprite* p = Sprite(nID);
    return CPoint2i(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2);
  }
  // The army on a known footing: on the centre of its cell, not fortified, 10 points to move, a
  // reach map of its own cell, its right neighbour (both within close reach) and a cell three
  // columns on, and a scratch route of two points.
  void Prepare(CWorldArmy& a) {
    const CPathMapInformation& map = *a.m_pPathMap;
    const CPoint2i cell = map.PointToCell(a.m_ptLocation);
    a.SetLocation(map.CellCentre(cell));
    a.m_bFortified = false;
    a.m_dMovePointsLeft = 10;
    a.m_mapReachableCells.RemoveAll();
    for (int dx : {0, 1, 3})
      a.m_mapReachableCells.SetAt(static_cast<uint32_t>(map.CellToIndex(cell + CPoint2i(dx, 0))), 1 + dx);
    a.m_listScratchPoints.RemoveAll();
    a.m_listWaypoints.RemoveAll();
    for (int dx : {1, 2}) a.m_listScratchPoints.AddTail(map.CellCentre(cell + CPoint2i(dx, 0)));
  }
};

TEST_F(MapSelectionTest, EachFlagDrawsItsOwnMarksAndAFortifiedArmyNone) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  ASSERT_TRUE(pArmy && pArmy->m_pPathMap);
  const struct {
    uint32_t dwShow;
    bool bFortified;
    int nReach, nAttack, nRoute;
  } cases[] = {
      {0, false, 0, 0, 0},
      {WRLD_SHOW_PATH, false, 0, 0, 2},
      {WRLD_SHOW_MOVES, false, 3, 0, 0},
      {WRLD_SHOW_ATTACK, false, 0, 2, 0},
      {WRLD_SHOW_PATH | WRLD_SHOW_MOVES | WRLD_SHOW_ATTACK, false, 3, 2, 2},
      {WRLD_SHOW_PATH | WRLD_SHOW_MOVES | WRLD_SHOW_ATTACK, true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.dwShow << (c.bFortified ? " fortified" : ""));
    w.RefreshSelection(nullptr, false);
    Prepare(*pArmy);
    pArmy->m_bFortified = c.bFortified;
    w.RefreshSelection(pArmy, false, c.dwShow);
    EXPECT_EQ(w.m_pSelectedArmy, pArmy);
    EXPECT_EQ(Shown(WRLD_SPRITE_REACH_FIRST, WRLD_REACH_MARKERS), c.nReach);
    EXPECT_EQ(Shown(WRLD_SPRITE_ATTACK_FIRST, WRLD_ATTACK_MARKERS), c.nAttack);
    EXPECT_EQ(Shown(WRLD_SPRITE_ROUTE_FIRST, WRLD_ROUTE_MARKERS), c.nRoute);
  }
  // Letting the army go takes every mark with it.
  w.RefreshSelection(nullptr, false);
  EXPECT_EQ(Shown(WRLD_SPRITE_REACH_FIRST, WRLD_REACH_MARKERS), 0);
  EXPECT_EQ(Shown(WRLD_SPRITE_ROUTE_FIRST, WRLD_ROUTE_MARKERS), 0);
  pArmy->m_bFortified = false;
}

// The castle shares its supplies only when asked; letting a selected army go brings every
// army's forecast up to date.
TEST_F(MapSelectionTest, SharingSuppliesUpdatesTheForecastsOnlyWhenAsked) {
  CDDModeWrld& w = Start();
  CCampaignData& c = Campaign();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  ASSERT_TRUE(pArmy && pArmy->m_pBaseCastle);
  ASSERT_TRUE(pArmy->m_pBaseCastle->m_listArmies.Contains(pArmy));
  CWorldArmy* pOther = nullptr;
  for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
    if (p != pArmy && p->m_pBaseCastle && p->m_pBaseCastle->m_listArmies.Contains(p)) pOther = p;
  ASSERT_NE(pOther, nullptr);
  // A route of three cells for the forecast to run along.
  const CPathMapInformation& map = *pArmy->m_pPathMap;
  const CPoint2i cell = map.PointToCell(pArmy->m_ptLocation);
  pArmy->m_listPath.RemoveAll();
  for (int dx : {0, 1, 2}) pArmy->m_listPath.AddTail(map.CellCentre(cell + CPoint2i(dx, 0)));
  auto forget = [&] {
    for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies) p->m_listSupplyForecast.RemoveAll();
  };
  w.RefreshSelection(nullptr, false);
  forget();
  w.RefreshSelection(pArmy, false, WRLD_SHOW_PATH | WRLD_SHOW_MOVES | WRLD_SHOW_ATTACK);
  EXPECT_TRUE(pArmy->m_listSupplyForecast.m_lstValues.empty());
  w.RefreshSelection(nullptr, false);
  forget();
  w.RefreshSelection(pArmy, false, WRLD_SHARE_SUPPLIES);
  EXPECT_FALSE(pArmy->m_listSupplyForecast.m_lstValues.empty());
  EXPECT_FALSE(pOther->m_listSupplyForecast.m_lstValues.empty());
  // The forecast starts from the army's share of its castle's stock: a fuller castle gives more.
  const int nBefore = pArmy->m_listSupplyForecast.m_lstValues.front();
  pArmy->m_pBaseCastle->m_resource.m_nSupplies += 100000;
  w.RefreshSelection(pArmy, false, WRLD_SHARE_SUPPLIES);
  EXPECT_GT(pArmy->m_listSupplyForecast.m_lstValues.front(), nBefore);
  forget();
  w.RefreshSelection(nullptr, false);
  EXPECT_FALSE(pOther->m_listSupplyForecast.m_lstValues.empty());
}

// Choosing an army on the map shows what the army menu's view toggles ask for, for the player's
// own armies only.
TEST_F(MapSelectionTest, ChoosingAnArmyFollowsTheMenusViewToggles) {
  CDDModeWrld& w = Start();
  CWorldArmy* pOwn = ArmyOf(sampledata::kSamplePlayerNationID);
  CWorldArmy* pForeign = nullptr;
  for (CWorldArmy* p : Campaign().m_worldArmyList.m_lstArmies)
    if (p->GetNationID() != sampledata::kSamplePlayerNationID && p->m_pPathMap) pForeign = p;
  ASSERT_TRUE(pOwn && pForeign && pOwn->m_pPathMap);
  w.SelectArmy(pOwn->m_nID);  // the menu's buttons are made with the first choice
  for (int32_t nID : {60241, 60242, 60243, 60244}) ASSERT_NE(Sprite(nID), nullptr) << nID;
  const struct {
    int32_t nToggle;
    int nReach, nAttack, nRoute;
  } cases[] = {{60241, 3, 0, 0}, {60242, 0, 2, 0}, {60244, 0, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nToggle);
    for (int32_t nID : {60241, 60242, 60243, 60244}) Sprite(nID)->SetColumn(nID == c.nToggle ? 2 : 0);
    for (CWorldArmy* p : {pForeign, pOwn}) {
      w.RefreshSelection(nullptr, false);
      Prepare(*p);
      w.SelectArmy(p->m_nID);
      const bool bOwn = p == pOwn;
      EXPECT_EQ(Shown(WRLD_SPRITE_REACH_FIRST, WRLD_REACH_MARKERS), bOwn ? c.nReach : 0);
      EXPECT_EQ(Shown(WRLD_SPRITE_ATTACK_FIRST, WRLD_ATTACK_MARKERS), bOwn ? c.nAttack : 0);
      EXPECT_EQ(Shown(WRLD_SPRITE_ROUTE_FIRST, WRLD_ROUTE_MARKERS), bOwn ? c.nRoute : 0);
    }
  }
}

// With the projection switch every marker pool places its markers on the centre of the hexagon
// cell that holds their point; without it on the point itself.
TEST_F(MapSelectionTest, TheProjectionSwitchPutsEveryMarkerOnItsHexagonCentre) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  ASSERT_TRUE(pArmy && pArmy->m_pPathMap);
  const CPathMapInformation& map = *pArmy->m_pPathMap;
  const CHexagon2i& hex = Campaign().m_landPathMap.m_Hexagon;
  CDDSprite* pButton = Sprite(WRLD_SPRITE_BTN_SUPPLY_LINE);
  if (!pButton)
    pButton = Scene().NewFixedSprite2(Scene().GetImageSet(WRLD_SET_BTN_TREATY), WRLD_SPRITE_BTN_SUPPLY_LINE, 0, 0, 1);
  pButton->SetColumn(2);
  Prepare(*pArmy);
  // One route point off the square cell's centre, where the hexagon's centre lies elsewhere.
  const CPoint2i cell = map.PointToCell(pArmy->m_ptLocation);
  CPoint2i ptOff = map.CellCentre(cell + CPoint2i(1, 0));
  for (int d = 0; d < 40 && (hex.FindCellCentre(ptOff).IsUnset() || hex.FindCellCentre(ptOff) == ptOff); ++d)
    ptOff = ptOff + CPoint2i(1, 0);
  ASSERT_FALSE(hex.FindCellCentre(ptOff).IsUnset());
  ASSERT_NE(hex.FindCellCentre(ptOff), ptOff);
  pArmy->m_listScratchPoints.RemoveAll();
  pArmy->m_listScratchPoints.AddTail(ptOff);
  pArmy->m_listPath.RemoveAll();
  pArmy->m_listPath.AddTail(pArmy->m_ptLocation);
  pArmy->m_listPath.AddTail(ptOff);
  pArmy->m_listSupplyForecast.m_lstValues = {50};
  const CPoint2i ptReach = map.CellIndexToCentre(static_cast<int>(pArmy->m_mapReachableCells.m_mapValues.begin()->first));
  const uint32_t dwFlags = g_dwGameFlags;
  auto projected = [&](const CPoint2i& pt) {
    const CPoint2i h = hex.FindCellCentre(pt);
    return h.IsUnset() ? pt : h;
  };
  for (const bool bProjection : {false, true}) {
    SCOPED_TRACE(bProjection);
    g_dwGameFlags = bProjection ? dwFlags | WRLD_GAMEFLAG_MAP_PROJECTION : dwFlags & ~WRLD_GAMEFLAG_MAP_PROJECTION;
    w.m_pSelectedArmy = pArmy;
    w.ShowReachableCells(pArmy);
    w.ShowAttackRange(pArmy);
    w.ShowArmyRoute();
    const CPoint2i ptRoute = MarkerCentre(WRLD_SPRITE_ROUTE_FIRST);
    ASSERT_EQ(w.ShowRouteSupplyMarkers(100), 1);
    const struct {
      int32_t nID;
      CPoint2i pt;
    } markers[] = {{WRLD_SPRITE_REACH_FIRST, ptReach},
                   {WRLD_SPRITE_ATTACK_FIRST, ptReach},
                   {WRLD_SPRITE_SUPPLY_FIRST, ptOff}};
    for (const auto& m : markers)
      EXPECT_EQ(MarkerCentre(m.nID), bProjection ? projected(m.pt) : m.pt) << m.nID;
    EXPECT_EQ(ptRoute, bProjection ? projected(ptOff) : ptOff);
  }
  g_dwGameFlags = dwFlags;
  w.m_pSelectedArmy = nullptr;
}

}  // namespace
