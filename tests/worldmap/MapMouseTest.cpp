// The mouse on the campaign map, headless on the sample campaign: presses, releases, moves, right
// clicks and keys are sent as window messages at the sprites' own pixels, then the scene and the
// campaign are read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "engine2d/scene/DDDialog.h"
#include "dialogs/DDDlgConfirm.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/strings/StringList.h"
#include "sampledata/MenuFiles.h"
#include "shell/FileDefs.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "platform/WinMessages.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"
#include "WorldMapTestSupport.h"

namespace {

class MapMouseTest : public WorldMapTest {
 protected:
  CDDModeWrld& Begin() { return StartIdle(); }
  // The last person based at the castle who may join an army, neither its ruler nor governor.
  static CPerson* JoinableGeneral(CDDModeWrld& w, CCastle& castle) {
    CPerson* pGeneral = nullptr;
    for (CPerson* p : castle.m_personList.m_lstPersons)
      if (p->IsAvailable() && !p->IsRuler() && p != castle.m_pGovernor &&
          p->m_nBaseCastleID == castle.m_nID && w.GetArmyJoinBlockers(*p, castle) == 0)
        pGeneral = p;
    return pGeneral;
  }
  // A screen point on an opaque pixel of the sprite (its field point mapped for a map sprite).
  CPoint2i PointOn(int32_t nID) {
    CDDScrollScene& s = Scene();
    CDDSprite* p = s.GetSprite(nID);
    EXPECT_NE(p, nullptr) << nID;
    if (!p) return {};
    for (int y = p->m_nHeight / 2; y < p->m_nHeight; ++y)
      for (int x = p->m_nWidth / 2; x < p->m_nWidth; ++x) {
        if (p->PtIsTransparent(x, y)) continue;
        CPoint2i pt(p->m_nX + x, p->m_nY + y);
        if (p->m_dwFlags & RF_ZOOMED) {
          const CRect2i& v = s.m_rectView;
          const CRect2i& vp = s.m_rectViewport;
          pt = CPoint2i(vp.m_nLeft + static_cast<int>((pt.m_nX - v.m_nLeft) * s.GetZoom()),
                        vp.m_nTop + static_cast<int>((pt.m_nY - v.m_nTop) * s.GetZoom()));
        }
        return pt;
      }
    return CPoint2i(p->m_nX, p->m_nY);
  }
  void Send(UINT nMessage, const CPoint2i& pt, WPARAM w = 0) {
    m_pMode->HandleMessage(nullptr, nMessage, w,
                           plat::MAKELPARAM(static_cast<uint16_t>(pt.m_nX), static_cast<uint16_t>(pt.m_nY)));
  }
  void Press(const CPoint2i& pt) { Send(plat::WM_LBUTTONDOWN, pt); }
  void Release(const CPoint2i& pt) { Send(plat::WM_LBUTTONUP, pt); }
  void Click(const CPoint2i& pt) { Press(pt); Release(pt); }
  void Move(const CPoint2i& pt) { Send(plat::WM_MOUSEMOVE, pt); }
  void Char(char c) { m_pMode->HandleMessage(nullptr, plat::WM_CHAR, static_cast<WPARAM>(c), 0); }
  std::u16string Caption(int32_t nSpriteID) {
    const CDDSprite* p = Scene().GetSprite(nSpriteID);
    return p && p->GetCaption() ? std::u16string(p->GetCaption()->GetText()) : u"<none>";
  }
  static std::u16string W(const std::string& s) { return std::u16string(s.begin(), s.end()); }
  int32_t Column(int32_t nID) { CDDSprite* p = Scene().GetSprite(nID); return p ? p->GetColumn() : -99; }
};

TEST_F(MapMouseTest, SpriteBandsGiveTheirIds) {
  const struct {
    int32_t nSprite, nArmy, nCastle, nPerson;
  } cases[] = {
      {192, 0, -1, -1},          {10192, 10000, -1, -1},   {20194 + 7, 7, -1, -1},
      {70271 + 10000, 10000, -1, -1}, {2 + 37, -1, 37, -1},   {40, -1, -1, -1},
      {94001 + 12, -1, 12, -1},  {94077 + 37, -1, 37, -1}, {116, -1, 0, -1},
      {304326 + 50000, -1, -1, 50000}, {554331 + 9, -1, -1, 9}, {104320, -1, -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CDDModeWrld::ArmyIDOfSprite(c.nSprite), c.nArmy) << c.nSprite;
    EXPECT_EQ(CDDModeWrld::CastleIDOfSprite(c.nSprite), c.nCastle) << c.nSprite;
    EXPECT_EQ(CDDModeWrld::PersonIDOfSprite(c.nSprite), c.nPerson) << c.nSprite;
  }
}

TEST_F(MapMouseTest, TheStartShowsTheCapitalsInformationAndTheCastleBrowsing) {
  CDDModeWrld& w = Begin();
  const CCastle* pCapital = w.m_pSelectedCastle;
  ASSERT_NE(pCapital, nullptr);
  EXPECT_TRUE(pCapital->IsCapital());
  EXPECT_EQ(Caption(104152), std::u16string(pCapital->m_pNation->GetRuler(false)->GetDisplayName()));
  EXPECT_EQ(Caption(104155), W(std::to_string(pCapital->m_listArmies.GetCount())));
  // Its policy button shows selected.
  const int32_t nPolicy = (pCapital->m_dwFlags & 1) ? 94123 : (pCapital->m_dwFlags & 2) ? 94124 : 94125;
  for (int32_t nID : {94123, 94124, 94125})
    EXPECT_EQ(Scene().GetSprite(nID)->GetColumn(), nID == nPolicy ? 2 : 0) << nID;
  // The player's nation holds more than one castle: the browsing buttons are shown.
  int nOwn = 0;
  for (const CCastle* p : Campaign().m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle() && p->GetNationID() == Campaign().m_nPlayerNationID) ++nOwn;
  ASSERT_GT(nOwn, 1);
  EXPECT_TRUE(Scene().GetSprite(94132)->IsVisible());
  EXPECT_TRUE(Scene().GetSprite(94133)->IsVisible());
}

TEST_F(MapMouseTest, ALongGovernorNameIsCutToTheInformationPanel) {
  CDDModeWrld& w = Begin();
  CCastle* pTown = Campaign().m_castleList.FindByID(13);
  ASSERT_TRUE(pTown && pTown->m_pGovernor && !pTown->IsCapital());
  const std::u16string full = pTown->m_pGovernor->GetDisplayName();
  CTextBlock* pCaption = Scene().GetSprite(104152)->GetCaption();
  ASSERT_NE(pCaption, nullptr);
  // The governor's name is made wider than the panel by drawing it in the widest font there is.
  int32_t nWideFont = -1, nWidest = 0;
  for (int32_t nFont = 0; nFont < 64; ++nFont) {
    const int nWidth = GAME_GetStringSize(full.c_str(), FindOrLoadFont(g_FontManager, nFont), 0).m_nCX;
    if (nWidth > nWidest) std::tie(nWideFont, nWidest) = std::make_tuple(nFont, nWidth);
  }
  ASSERT_GT(nWidest, 160) << "no sample font draws the name wider than the panel";
  const int32_t nKeptFont = pCaption->m_nFontID;
  pCaption->m_nFontID = nWideFont;
  const uint32_t dwFlags = g_dwGameFlags;
  for (bool bCharWrap : {false, true}) {
    if (bCharWrap) g_dwGameFlags |= GAMEFLAG_CHAR_WRAP;
    w.SelectCastle(13);
    const std::u16string shown = pCaption->GetText();
    EXPECT_FALSE(shown.empty()) << bCharWrap;
    EXPECT_LE(GAME_GetTextSize(pCaption, -1, false).m_nCX, 145) << bCharWrap;
    // Where texts break at any character the short name stands in, cut the same way.
    if (!bCharWrap) {
      ASSERT_EQ(shown.back(), u'.');
      const std::u16string kept = shown.substr(0, shown.find_last_not_of(u'.') + 1);
      EXPECT_FALSE(kept.empty());
      EXPECT_LT(kept.size(), full.size());
      EXPECT_EQ(full.compare(0, kept.size(), kept), 0) << "the shown name starts the whole one";
    }
    g_dwGameFlags = dwFlags;
  }
  // In the panel's own font the name fits and is shown whole.
  pCaption->m_nFontID = nKeptFont;
  w.SelectCastle(13);
  EXPECT_EQ(Caption(104152), full);
}

TEST_F(MapMouseTest, PressOnACastleSelectsItAndFillsItsInformation) {
  CDDModeWrld& w = Begin();
  CCastle* pCapital = Campaign().m_castleList.FindByID(12);
  CCastle* pTown = Campaign().m_castleList.FindByID(13);
  ASSERT_TRUE(pCapital && pTown && pCapital->IsCapital() && !pTown->IsCapital());
  Scene().CentreOn(pTown->m_ptPosition);
  Press(PointOn(13 + 2));
  EXPECT_EQ(w.m_nSelectedCastleID, 13);
  EXPECT_EQ(w.m_pSelectedCastle, pTown);
  EXPECT_TRUE(Scene().GetSprite(1604426)->IsVisible());
  EXPECT_EQ(Caption(104152), std::u16string(pTown->m_pGovernor->GetDisplayName()));
  EXPECT_TRUE(Scene().GetSprite(94127)->IsVisible());  // own castle: the city panel may rise
  // The capital shows its ruler, even though it has a governor of its own.
  ASSERT_NE(pCapital->m_pGovernor, pCapital->m_pNation->GetRuler(false));
  w.SelectCastle(12);
  EXPECT_EQ(Caption(104152), std::u16string(pCapital->m_pNation->GetRuler(false)->GetDisplayName()));
  // Without a governor a castle that is no capital shows "??"; generals and armies are counted.
  pTown->m_pGovernor = nullptr;
  int nGenerals = 0;
  for (const CPerson* p : pTown->m_personList.m_lstPersons)
    if (p->m_dwJobFlag & PERSON_JOB_GENERAL) ++nGenerals;
  w.SelectCastle(13);
  EXPECT_EQ(Caption(104152), u"??");
  EXPECT_EQ(Caption(104154), W(std::to_string(nGenerals)));
  EXPECT_EQ(Caption(104155), W(std::to_string(pTown->m_listArmies.GetCount())));
  // A press on the empty map drops the selection from the status area.
  Press(CPoint2i(500, 50));
  EXPECT_EQ(w.m_nSelectedCastleID, -1);
  EXPECT_FALSE(Scene().GetSprite(1604426)->IsVisible());
  // A foreign castle hides the panel buttons.
  w.SelectCastle(8);
  EXPECT_FALSE(Scene().GetSprite(94127)->IsVisible());
  EXPECT_FALSE(Scene().GetSprite(94129)->IsVisible());
}

// Dropping the selection takes the castle's panel buttons away for good: the city panel's next
// frames do not bring them back, and every panel counts as down until a castle is selected again.
// The castle's information fields go with its name: the status area shows no castle's figures
// under no castle's name.
TEST_F(MapMouseTest, APressOnTheEmptyMapKeepsTheCastlesPanelButtonsAway) {
  CDDModeWrld& w = Begin();
  const int32_t fields[] = {104138, 104139, 104141, 104142, 104145, 104146, 104147, 104148, 104149, 104150,
                            104151, 104152, 104154, 104155, 104158, 104159, 104160, 104161, 104162, 104163};
  auto expectFields = [&](bool bShown, const char* pszWhen) {
    for (int32_t nID : fields) {
      ASSERT_NE(Scene().GetSprite(nID), nullptr) << nID;
      EXPECT_EQ(Scene().GetSprite(nID)->IsVisible(), bShown) << nID << " " << pszWhen;
    }
    EXPECT_EQ(Scene().GetSprite(WRLD_SPRITE_INFO_TITLE)->IsVisible(), bShown) << pszWhen;
  };
  w.SelectCastle(12);
  w.StepMapLook();
  ASSERT_TRUE(Scene().GetSprite(WRLD_SPRITE_BTN_RAISE_CITY)->IsVisible());
  EXPECT_FALSE(w.AreAllPanelsDown());
  expectFields(true, "selected");
  Press(CPoint2i(500, 50));
  ASSERT_EQ(w.m_nSelectedCastleID, -1);
  for (int i = 0; i < 3; ++i) w.StepMapLook();
  EXPECT_FALSE(Scene().GetSprite(WRLD_SPRITE_BTN_RAISE_CITY)->IsVisible());
  EXPECT_FALSE(Scene().GetSprite(WRLD_SPRITE_BTN_AUTO_ARMY)->IsVisible());
  EXPECT_TRUE(w.AreAllPanelsDown());
  expectFields(false, "dropped");
  w.SelectCastle(12);
  w.StepMapLook();
  EXPECT_TRUE(Scene().GetSprite(WRLD_SPRITE_BTN_RAISE_CITY)->IsVisible());
  EXPECT_FALSE(w.AreAllPanelsDown());
  expectFields(true, "selected again");
}

// A player clicks a castle's picture, not its painted pixels: an open part inside the outline
// (the capital's gate) selects the castle, pressed once or again with its selection ring under
// it; a point beside the outline is the empty map.
TEST_F(MapMouseTest, APressInAnOpenPartOfACastlesPictureSelectsIt) {
  CDDModeWrld& w = Begin();
  CCastle* pCapital = Campaign().m_castleList.FindByID(12);
  ASSERT_TRUE(pCapital && pCapital->IsCapital());
  Scene().CentreOn(pCapital->m_ptPosition);
  const CDDSprite* p = Sprite(12 + 2);
  ASSERT_TRUE(p && (p->m_dwFlags & RF_ZOOMED));  // a map sprite: placed in map points
  // Screen points of the picture's pixels: one transparent with paint left and right of it on its
  // row, and one transparent with no paint to its right.
  CPoint2i ptHole(-1, -1), ptBeside(-1, -1);
  for (int y = 0; y < p->m_nHeight; ++y) {
    int nFirst = -1, nLast = -1;
    for (int x = 0; x < p->m_nWidth; ++x)
      if (!p->PtIsTransparent(x, y)) {
        if (nFirst < 0) nFirst = x;
        nLast = x;
      }
    for (int x = nFirst + 1; x < nLast && ptHole.m_nX < 0; ++x)
      if (p->PtIsTransparent(x, y)) ptHole = CPoint2i(p->m_nX + x, p->m_nY + y);
    if (nLast >= 0 && nLast + 2 < p->m_nWidth && ptBeside.m_nX < 0) ptBeside = CPoint2i(p->m_nX + nLast + 2, p->m_nY + y);
  }
  ASSERT_GE(ptHole.m_nX, 0) << "the sample capital's picture has no open part inside";
  ASSERT_GE(ptBeside.m_nX, 0);
  auto toScreen = [&](const CPoint2i& ptField) {
    const CRect2i& v = Scene().m_rectView;
    const CRect2i& vp = Scene().m_rectViewport;
    return CPoint2i(vp.m_nLeft + static_cast<int>((ptField.m_nX - v.m_nLeft) * Scene().GetZoom()),
                    vp.m_nTop + static_cast<int>((ptField.m_nY - v.m_nTop) * Scene().GetZoom()));
  };
  ASSERT_EQ(w.GetSpriteAtPointBelowOverlay(toScreen(ptBeside)), nullptr);
  Press(toScreen(ptBeside));
  ASSERT_EQ(w.m_nSelectedCastleID, -1);
  for (int nPress = 0; nPress < 2; ++nPress) {
    Press(toScreen(ptHole));
    EXPECT_EQ(w.m_nSelectedCastleID, 12) << nPress;
    EXPECT_EQ(w.m_pSelectedCastle, pCapital) << nPress;
    EXPECT_TRUE(Sprite(1604426)->IsVisible()) << nPress;
  }
  Press(toScreen(ptBeside));
  EXPECT_EQ(w.m_nSelectedCastleID, -1);
}

// The mark over a castle of the player where something waits: a request before a report on the
// nation, a report before a notice kept at the castle; other nations' castles show none.
TEST_F(MapMouseTest, CastleMarksShowWhatWaitsAndAPressOnAWaitingNoticeHandsItOn) {
  CDDModeWrld& w = Begin();
  CCastle* pTown = Campaign().m_castleList.FindByID(13);
  CCastle* pForeign = Campaign().m_castleList.FindByID(8);
  ASSERT_TRUE(pTown && pForeign);
  ASSERT_EQ(pTown->GetNationID(), Campaign().m_nPlayerNationID);
  ASSERT_NE(pForeign->GetNationID(), Campaign().m_nPlayerNationID);
  // Every castle has its two marks, hidden while nothing waits.
  for (const CCastle* p : Campaign().m_castleList.m_lstCastles) {
    if (p->IsSpecialCastle()) continue;
    for (int32_t nBase : {WRLD_SPRITE_CASTLE_MARKER, WRLD_SPRITE_CASTLE_MARKER_MINI}) {
      const CDDSprite* pMark = Scene().GetSprite(p->m_nID + nBase);
      ASSERT_NE(pMark, nullptr) << p->m_nID << " " << nBase;
      EXPECT_FALSE(pMark->IsVisible()) << p->m_nID << " " << nBase;
    }
  }
  CPerson* pFirst = pTown->m_personList.m_lstPersons.front();
  CPerson* pLast = pTown->m_personList.m_lstPersons.back();
  ASSERT_NE(pFirst, pLast);
  CDDSprite* pMark = Scene().GetSprite(13 + WRLD_SPRITE_CASTLE_MARKER);
  CDDSprite* pMini = Scene().GetSprite(13 + WRLD_SPRITE_CASTLE_MARKER_MINI);
  auto* pNotice = new CDDDialog(CPoint2i(213, 171), 3, false);
  pNotice->m_anOwnerData[WRLD_DLG_CATEGORY] = 13;
  const struct {
    uint32_t dwFirst, dwLast;
    bool bNotice, bSwitch;
    int32_t nRow;  // -1 hidden
  } cases[] = {
      {0, 0, false, true, -1},
      {PERSON_REPORT_SITUATION, 0, false, true, 0},
      {PERSON_REPORT_SITUATION, PERSON_REPORT_REQUEST, true, true, 1},
      {0, 0, true, true, 2},
      {0, 0, true, false, 2},
      {0x4, 0, false, true, -1},  // no bit of a report
  };
  for (const auto& c : cases) {
    pFirst->m_dwTurnFlags = c.dwFirst;
    pLast->m_dwTurnFlags = c.dwLast;
    w.m_parkedDialogs.m_lstDialogs.remove(pNotice);
    if (c.bNotice) w.m_parkedDialogs.AddTail(pNotice);
    w.m_bMapLayerSwitch = c.bSwitch;
    w.UpdateCastleMarkers(nullptr);
    EXPECT_EQ(pMark->IsVisible(), c.nRow >= 0) << c.dwFirst << " " << c.dwLast << " " << c.bNotice;
    EXPECT_EQ(pMini->IsVisible(), c.nRow >= 0 && c.bSwitch) << c.dwFirst << " " << c.dwLast;
    if (c.nRow >= 0) {
      EXPECT_EQ(pMark->GetRow(), c.nRow) << c.dwFirst << " " << c.dwLast << " " << c.bNotice;
      EXPECT_EQ(pMini->GetRow(), c.nRow);
    }
    EXPECT_EQ(pMark->m_nZ, pMark->m_nY + 18683);
  }
  w.m_parkedDialogs.m_lstDialogs.remove(pNotice);
  w.m_bMapLayerSwitch = true;
  // A foreign castle shows nothing, whatever its persons carry.
  for (CPerson* p : pForeign->m_personList.m_lstPersons) p->m_dwTurnFlags = PERSON_REPORT_REQUEST;
  w.UpdateCastleMarkers(pForeign);
  EXPECT_FALSE(Scene().GetSprite(8 + WRLD_SPRITE_CASTLE_MARKER)->IsVisible());
  EXPECT_FALSE(Scene().GetSprite(8 + WRLD_SPRITE_CASTLE_MARKER_MINI)->IsVisible());
  // A shown mark is animated by the map's tick.
  pFirst->m_dwTurnFlags = pLast->m_dwTurnFlags = 0;
  w.m_parkedDialogs.AddTail(pNotice);
  w.UpdateCastleMarkers(pTown);
  const int32_t nColumn = pMark->GetColumn();
  w.MapTick();
  EXPECT_EQ(pMark->GetColumn(), (nColumn + 1) % 24);
  // A press on the mark of a waiting notice hands the castle's notices on and the mark goes.
  Scene().CentreOn(pTown->m_ptPosition);
  Press(PointOn(13 + WRLD_SPRITE_CASTLE_MARKER));
  EXPECT_EQ(w.m_parkedDialogs.GetCount(), 0);
  EXPECT_TRUE(std::find(w.m_pendingDialogs.m_lstDialogs.begin(), w.m_pendingDialogs.m_lstDialogs.end(),
                        pNotice) != w.m_pendingDialogs.m_lstDialogs.end());
  EXPECT_FALSE(pMark->IsVisible());
  EXPECT_FALSE(pMini->IsVisible());
}

// The buttons around the map are there to be pressed: each is a fixed sprite with its tooltip
// where the pointer can reach it, and a click on it does its work.
TEST_F(MapMouseTest, TheButtonsAroundTheMapExistAndAct) {
  CDDModeWrld& w = Begin();
  const CDDSprite* pMiniMap = Scene().GetSprite(WRLD_SPRITE_MINIMAP);
  ASSERT_NE(pMiniMap, nullptr);
  for (int32_t nID : {60265, 60266, 60267, 60268, 60269, WRLD_SPRITE_BTN_AGENTS, WRLD_SPRITE_NEXT_TURN,
                      WRLD_SPRITE_BTN_PALACE, WRLD_SPRITE_BTN_HOME, WRLD_SPRITE_BTN_ADVISOR}) {
    const CDDSprite* p = Scene().GetSprite(nID);
    ASSERT_NE(p, nullptr) << nID;
    EXPECT_TRUE(p->IsVisible()) << nID;
    EXPECT_TRUE(p->m_dwFlags & RF_FIXED) << nID;
    EXPECT_GT(p->m_nWidth, 0) << nID;
    EXPECT_TRUE(p->m_nX >= 0 && p->m_nY >= 0 && p->m_nX + p->m_nWidth <= 1024 && p->m_nY + p->m_nHeight <= 768) << nID;
  }
  // The zoom column starts 10 below the mini-map's top at x 11, one button under the other.
  EXPECT_EQ(Scene().GetSprite(60265)->GetPosition(), CPoint2i(11, pMiniMap->m_nY + 10));
  EXPECT_EQ(Scene().GetSprite(60266)->m_nY, pMiniMap->m_nY + 10 + Scene().GetSprite(60265)->m_nHeight);
  EXPECT_EQ(Scene().GetSprite(WRLD_SPRITE_BTN_ADVISOR)->GetPosition(), CPoint2i(942, 12));
  const CDDSprite* pConfirm = Scene().GetSprite(WRLD_SPRITE_MOVE_CONFIRM);
  ASSERT_NE(pConfirm, nullptr);
  EXPECT_FALSE(pConfirm->IsVisible());
  // Zoom in and to the minimum.
  const double dZoom = Scene().GetZoom();
  Click(PointOn(60266));
  EXPECT_NEAR(Scene().GetZoom(), std::min(dZoom + 0.05, Scene().m_dMaxZoom), 1e-9);
  Click(PointOn(60269));
  EXPECT_NEAR(Scene().GetZoom(), Scene().m_dMinZoom, 1e-9);
  // The advisor speaks as a pop-up.
  Click(PointOn(WRLD_SPRITE_BTN_ADVISOR));
  EXPECT_TRUE(w.m_pCurrentDialog != nullptr || !w.m_pendingDialogs.m_lstDialogs.empty());
  w.CloseDialog();
  while (CDDDialog* p = w.m_pendingDialogs.PopFront()) delete p;
  // End of turn: the computer's turns begin.
  Click(PointOn(WRLD_SPRITE_NEXT_TURN));
  EXPECT_TRUE(w.m_turn.m_bComputerTurn);
}

TEST_F(MapMouseTest, MoveModeConfirmsThePreviewedRouteWithoutSelectingTheCastle) {
  CDDModeWrld& w = Begin();
  CWorldArmy* pArmy = Campaign().m_worldArmyList.FindByID(9999);
  ASSERT_TRUE(pArmy && !pArmy->m_bComputerControlled);
  Scene().CentreOn(pArmy->m_ptLocation);
  w.SelectCastle(14);
  Press(PointOn(9999 + 192));
  EXPECT_EQ(w.m_pSelectedArmy, pArmy);
  EXPECT_EQ(w.m_nClickedArmyID, 9999);
  ASSERT_TRUE(w.m_bMoveMode);
  // The mouse over the castle: the route there is previewed.
  const CPoint2i ptCastle = PointOn(12 + 2);
  Move(ptCastle);
  ASSERT_FALSE(pArmy->m_listScratchPoints.IsEmpty());
  const CPoint2i ptEnd = pArmy->m_listScratchPoints.m_lstPoints.back();
  // Out of movement points: the press plans the path, but the army stays.
  pArmy->m_dMovePointsLeft = 0.0;
  Press(ptCastle);
  EXPECT_FALSE(w.m_bMoveMode);
  EXPECT_TRUE(pArmy->m_listScratchPoints.IsEmpty());
  ASSERT_FALSE(pArmy->m_listPath.IsEmpty());
  EXPECT_EQ(pArmy->m_listPath.m_lstPoints.back(), ptEnd);
  EXPECT_EQ(pArmy->m_ptTarget, ptEnd);
  EXPECT_EQ(w.m_turn.m_pMovingArmy, nullptr);
  EXPECT_EQ(w.m_pSelectedCastle->m_nID, 14);  // the castle under the press is not selected
  // With movement points the confirmed army sets off.
  w.SelectArmy(9999);
  ASSERT_TRUE(w.m_bMoveMode);
  Move(ptCastle);
  pArmy->m_dMovePointsLeft = 10.0;
  Press(ptCastle);
  EXPECT_EQ(w.m_turn.m_pMovingArmy, pArmy);
}

TEST_F(MapMouseTest, MiniMapPressCentresOnlyWhileTheMapIsIdle) {
  CDDModeWrld& w = Begin();
  const CRect2i rc = Scene().m_rectMiniMap;
  const CPoint2i pt(rc.m_nLeft + 5, rc.m_nTop + 5);
  const CPoint2i before = Scene().GetView().GetCentre();
  w.m_bCityPanelOpen = true;
  Press(pt);
  EXPECT_EQ(Scene().GetView().GetCentre(), before);
  w.m_bCityPanelOpen = false;
  Press(pt);
  EXPECT_NE(Scene().GetView().GetCentre(), before);
  EXPECT_EQ(w.m_nPressedButtonID, -1);
}

// Ozul's mini-map is 521 wide and runs under the overlay toggles and the end-turn column: a press
// on one of them is the button's, and the mini-map beside them still moves the view. Brask keeps
// the buttons beside its narrower mini-map; they press the same way.
TEST_F(MapMouseTest, ButtonsOverTheMiniMapPressAndTheMiniMapBesideThemMovesTheView) {
  for (EGameVariant v : {EGameVariant::Ozul, EGameVariant::Brask}) {
    SCOPED_TRACE(VariantName(v));
    UseVariant(v);
    std::string error;  // the suite's copy of the set holds the saved slots of Brask only
    if (v != EGameVariant::Brask) {
      ASSERT_TRUE(sampledata::WriteSampleSavedSlots(Folder(), &error)) << error;
    }
    CDDModeWrld& w = Begin();
    const CRect2i rc = Scene().m_rectMiniMap;
    const CDDSprite* pEndTurn = Sprite(WRLD_SPRITE_NEXT_TURN);
    ASSERT_NE(pEndTurn, nullptr);
    if (v == EGameVariant::Ozul) {
      ASSERT_EQ(rc.GetTopLeft(), CPoint2i(47, 583));
      ASSERT_EQ(CPoint2i(rc.m_nRight - rc.m_nLeft, rc.m_nBottom - rc.m_nTop), CPoint2i(521, 150));
      ASSERT_TRUE(rc.Contains(PointOn(WRLD_SPRITE_NEXT_TURN)));
    }
    // Toggles act on the press (a second press turns them back); the command buttons arm.
    for (int32_t nID : {WRLD_SPRITE_BTN_INFLUENCE, WRLD_SPRITE_BTN_TREATY, WRLD_SPRITE_BTN_CITY_SUPPLY,
                        WRLD_SPRITE_BTN_CITY_GOVERNMENT, WRLD_SPRITE_BTN_CITY_ARMY, WRLD_SPRITE_BTN_AGENTS,
                        WRLD_SPRITE_NEXT_TURN, WRLD_SPRITE_BTN_PALACE, WRLD_SPRITE_BTN_HOME}) {
      SCOPED_TRACE(nID);
      const CPoint2i before = Scene().GetView().GetCentre();
      const int32_t nColumn = Column(nID);
      Press(PointOn(nID));
      EXPECT_TRUE(w.m_nPressedButtonID == nID || Column(nID) != nColumn);
      EXPECT_EQ(Scene().GetView().GetCentre(), before);
      if (w.m_nPressedButtonID == nID) {
        Release(CPoint2i(1000, 300));  // let go off the button: nothing runs
      } else {
        Press(PointOn(nID));
        EXPECT_EQ(Column(nID), nColumn);
      }
    }
    // The mini-map just left of the end-turn button (or of the mini-map's right edge), under no
    // button.
    const CPoint2i ptBeside(std::min(pEndTurn->m_nX, rc.m_nRight) - 3, pEndTurn->m_nY + pEndTurn->m_nHeight / 2);
    ASSERT_TRUE(rc.Contains(ptBeside));
    ASSERT_EQ(w.GetSpriteAtPointBelowOverlay(ptBeside), Sprite(WRLD_SPRITE_MINIMAP));
    const CPoint2i before = Scene().GetView().GetCentre();
    Press(ptBeside);
    EXPECT_NE(Scene().GetView().GetCentre(), before);
    EXPECT_EQ(w.m_nPressedButtonID, -1);
    // End of turn by the mouse.
    Click(PointOn(WRLD_SPRITE_NEXT_TURN));
    EXPECT_TRUE(w.m_turn.m_bComputerTurn);
  }
}

TEST_F(MapMouseTest, OverlayAndCastleStatusToggles) {
  CDDModeWrld& w = Begin();
  const CDDSprite* pOverlay = Scene().GetSprite(90313);
  Press(PointOn(60264));
  EXPECT_TRUE(w.m_bShowTreaties);
  EXPECT_TRUE(pOverlay->IsVisible());
  // Influence while the treaties show: one press switches over.
  Press(PointOn(60257));
  EXPECT_TRUE(w.m_bShowInfluence);
  EXPECT_FALSE(w.m_bShowTreaties);
  EXPECT_EQ(Column(60257), 2);
  EXPECT_EQ(Column(60264), 0);
  EXPECT_TRUE(pOverlay->IsVisible());
  Press(PointOn(60257));
  EXPECT_FALSE(w.m_bShowInfluence);
  EXPECT_FALSE(pOverlay->IsVisible());
  EXPECT_EQ(Column(60257), 0);

  Press(PointOn(60259));
  EXPECT_EQ(w.m_nCityStatusKind, 1);
  Press(PointOn(60258));
  EXPECT_EQ(w.m_nCityStatusKind, 0);
  EXPECT_EQ(Column(60258), 2);
  EXPECT_EQ(Column(60259), 0);
  EXPECT_FALSE(w.m_bShowCityGovernment);
  Press(PointOn(60258));
  EXPECT_EQ(w.m_nCityStatusKind, 3);
  EXPECT_FALSE(Scene().GetSprite(94001 + 12)->IsVisible());
  // While a panel is open the toggles do nothing.
  w.m_bCityPanelOpen = true;
  Press(PointOn(60257));
  EXPECT_FALSE(w.m_bShowInfluence);
}

TEST_F(MapMouseTest, RolloverStaysUntilTheMouseMeetsAnotherSprite) {
  CDDModeWrld& w = Begin();
  Move(PointOn(60257));
  EXPECT_EQ(Column(60257), 1);
  EXPECT_EQ(w.m_nHoverSpriteID, 60257);
  Move(CPoint2i(500, 50));  // the empty map
  EXPECT_EQ(w.m_nHoverSpriteID, -1);
  EXPECT_EQ(Column(60257), 1);
  Move(PointOn(60264));
  EXPECT_EQ(Column(60257), 0);
  EXPECT_EQ(Column(60264), 1);
}

TEST_F(MapMouseTest, KeyTFlipsTheNamePlatesOutsideTheComputersTurn) {
  CDDModeWrld& w = Begin();
  // Every castle has its plate from the names picture: row n - 1 for castle n, right of and below
  // the castle.
  for (const CCastle* pCastle : Campaign().m_castleList.m_lstCastles) {
    if (pCastle->IsSpecialCastle()) continue;
    const CDDSprite* p = Scene().GetSprite(pCastle->m_nID + WRLD_SPRITE_CASTLE_NAME_PLATE);
    ASSERT_NE(p, nullptr) << pCastle->m_nID;
    EXPECT_EQ(p->GetRow(), pCastle->m_nID - 1);
    const CDDSprite* pCastleSprite = Scene().GetSprite(pCastle->m_nID + 2);
    EXPECT_EQ(p->GetPosition(), CPoint2i(pCastle->m_ptPosition.m_nX - pCastleSprite->m_nWidth / 2 + 85,
                                         pCastle->m_ptPosition.m_nY + 50));
  }
  const CDDSprite* pPlate = Scene().GetSprite(13 + WRLD_SPRITE_CASTLE_NAME_PLATE);
  ASSERT_NE(pPlate, nullptr);
  const bool bShown = pPlate->IsVisible();
  w.m_bCityPanelOpen = true;  // a panel does not stop it
  Char('t');
  EXPECT_NE(pPlate->IsVisible(), bShown);
  w.m_turn.m_bComputerTurn = true;
  Char('T');
  EXPECT_NE(pPlate->IsVisible(), bShown);
  w.m_turn.m_bComputerTurn = false;
  Char('T');
  EXPECT_EQ(pPlate->IsVisible(), bShown);
}

TEST_F(MapMouseTest, KeyPOpensThePalaceOnlyOnAnIdleMapInThePlayersTurn) {
  CDDModeWrld& w = Begin();
  const struct {
    const char* what;
    bool bPanel, bComputer, bOpens;
  } cases[] = {{"idle", false, false, true},
               {"a panel up", true, false, false},
               {"the computer's turn", false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.m_bCityPanelOpen = c.bPanel;
    w.m_turn.m_bComputerTurn = c.bComputer;
    m_pMode->HandleMessage(nullptr, plat::WM_KEYDOWN, 'P', 0);
    EXPECT_EQ(w.GetOpenPalace() != nullptr, c.bOpens);
    w.CloseDialog();
  }
  w.m_bCityPanelOpen = false;
  w.m_turn.m_bComputerTurn = false;
}

TEST_F(MapMouseTest, FacilitiesAreBuiltOnlyWhenTheSuppliesPay) {
  CDDModeWrld& w = Begin();
  CCastle* pCastle = Campaign().m_castleList.FindByID(13);
  const int nBuilt = pCastle->CountBuiltFacilities(-1, 0);
  pCastle->m_resource.m_nSupplies = 999;
  EXPECT_EQ(w.BuildFacility(pCastle, 8, 0, false), nullptr);
  EXPECT_EQ(pCastle->m_resource.m_nSupplies, 999);
  pCastle->m_resource.m_nSupplies = 1000;
  ASSERT_NE(w.BuildFacility(pCastle, 8, 0, false), nullptr);
  EXPECT_EQ(pCastle->m_resource.m_nSupplies, 0);
  EXPECT_EQ(pCastle->CountBuiltFacilities(-1, 0), nBuilt + 1);
  // The block holds it now; a free facility needs no supplies.
  EXPECT_EQ(w.BuildFacility(pCastle, 3, 0, true), nullptr);
  EXPECT_NE(w.BuildFacility(pCastle, 3, 1, true), nullptr);
  EXPECT_EQ(pCastle->m_resource.m_nSupplies, 0);
}

TEST_F(MapMouseTest, RemovingABlocksMarkersLeavesTheOtherBlocks) {
  CDDModeWrld& w = Begin();
  CCastle* pCastle = Campaign().m_castleList.FindByID(13);
  ASSERT_NE(pCastle, nullptr);
  const int nBlocks = pCastle->m_listFacilities.GetCount();
  const CTerritory* pFirst = w.BuildFacility(pCastle, 3, 0, true);
  const CTerritory* pSecond = w.BuildFacility(pCastle, 3, 1, true);
  ASSERT_TRUE(pFirst && pSecond);
  const int32_t nMark = 1794616 + pFirst->m_nID, nOther = 1794616 + pSecond->m_nID;
  CDDSprite* pMark = Scene().GetSprite(nMark);
  ASSERT_NE(pMark, nullptr);
  ASSERT_NE(Scene().GetSprite(nOther), nullptr);
  // The block's burning mark goes with it (the facility's symbol brings it; made here if not).
  for (const CTerritory* p : {pFirst, pSecond}) {
    if (!Scene().GetSprite(1800033 + p->m_nID)) {
      ASSERT_NE(Scene().NewFieldSprite2(pMark->m_pImageSet, 1800033 + p->m_nID, 0, 0, 1), nullptr);
    }
  }
  ASSERT_NE(Scene().GetSprite(1800033 + pFirst->m_nID), nullptr);
  w.m_nHoverSpriteID = nMark;
  // Another castle, a block without a facility and an unknown castle change nothing.
  w.RemoveBuildingMarkers(12, 0);
  w.RemoveBuildingMarkers(13, 5);
  w.RemoveBuildingMarkers(999, 0);
  EXPECT_NE(Scene().GetSprite(nMark), nullptr);
  w.RemoveBuildingMarkers(13, 0);
  EXPECT_EQ(Scene().GetSprite(nMark), nullptr);
  EXPECT_EQ(Scene().GetSprite(1800033 + pFirst->m_nID), nullptr);
  EXPECT_NE(w.m_nHoverSpriteID, nMark);
  EXPECT_NE(Scene().GetSprite(nOther), nullptr);
  EXPECT_NE(Scene().GetSprite(1800033 + pSecond->m_nID), nullptr);
  // The facility itself stays until the castle destroys it.
  EXPECT_EQ(pCastle->m_listFacilities.GetCount(), nBlocks + 2);
}

TEST_F(MapMouseTest, CityPanelBlocksAndIcons) {
  CDDModeWrld& w = Begin();
  w.SelectCastle(13);
  CCastle* pCastle = w.m_pSelectedCastle;
  pCastle->m_resource.m_nSupplies = 5000;
  Char('c');
  ASSERT_TRUE(w.m_bCityPanelOpen);
  for (int i = 0; i < 4; ++i) w.StepMapLook();
  const int32_t nBlock = 1794605 + 2;
  ASSERT_NE(Scene().GetSprite(nBlock), nullptr);
  EXPECT_EQ(Column(nBlock), 0);
  Move(PointOn(nBlock));
  EXPECT_EQ(Column(nBlock), 1);
  Press(PointOn(nBlock));
  EXPECT_EQ(Column(nBlock), 2);
  EXPECT_FLOAT_EQ(Scene().GetSprite(1794591)->m_fAlpha, 1.0f);  // farm usable
  EXPECT_LT(Scene().GetSprite(1794602)->m_fAlpha, 1.0f);        // destroy not
  Press(PointOn(1794591));
  EXPECT_EQ(Column(nBlock), 3);
  EXPECT_NE(pCastle->FindBlockOfType(8), nullptr);
  EXPECT_EQ(pCastle->m_resource.m_nSupplies, 5000 - CCastle::GetFacilityPrice(8));
  // A built block enables only destroy, which clears it.
  Press(PointOn(nBlock));
  EXPECT_EQ(Column(nBlock), 5);
  EXPECT_LT(Scene().GetSprite(1794591)->m_fAlpha, 1.0f);
  EXPECT_FLOAT_EQ(Scene().GetSprite(1794602)->m_fAlpha, 1.0f);
  Press(PointOn(1794602));
  EXPECT_EQ(Column(nBlock), 0);
  EXPECT_EQ(pCastle->FindBlockOfType(8), nullptr);
  // A chosen block is let go by a press elsewhere in the panel.
  Press(PointOn(nBlock));
  Press(PointOn(93819));
  EXPECT_EQ(Column(nBlock), 0);
  EXPECT_EQ(w.m_pSelectedBlockSprite, nullptr);
  // Without the supplies the block stays empty and the player is told.
  pCastle->m_resource.m_nSupplies = 0;
  Press(PointOn(nBlock));
  Press(PointOn(1794591));
  EXPECT_EQ(Column(nBlock), 0);
  EXPECT_TRUE(w.m_pCurrentDialog != nullptr || w.m_pendingDialogs.GetFirst() != nullptr);
}

TEST_F(MapMouseTest, TheBlocksStandWhereTheCastlePlacesThemInsideThePanel) {
  CDDModeWrld& w = Begin();
  w.SelectCastle(13);
  const CCastle* pCastle = w.m_pSelectedCastle;
  const int nBlocks = pCastle->GetSizeClass();
  ASSERT_GT(nBlocks, 5);  // two rows
  Char('c');
  for (int i = 0; i < 40 && w.m_bPanelTransition; ++i) w.StepMapLook();
  const CDDSprite* pPanel = Scene().GetSprite(WRLD_SPRITE_CITY_PANEL);
  ASSERT_NE(pPanel, nullptr);
  // The castle's own block lies among them, and none covers it.
  const CDDSprite* pCastleBlock = Scene().GetSprite(WRLD_SPRITE_CASTLE_BLOCK);
  ASSERT_NE(pCastleBlock, nullptr);
  std::vector<CRect2i> placed{CRect2i(pCastleBlock->m_nX, pCastleBlock->m_nY, pCastleBlock->m_nX + pCastleBlock->m_nWidth,
                                      pCastleBlock->m_nY + pCastleBlock->m_nHeight)};
  for (int i = 0; i < nBlocks; ++i) {
    SCOPED_TRACE(i);
    CPoint2i pt;
    ASSERT_TRUE(pCastle->GetBuildingBlockPosition(pt, i));
    const CDDSprite* p = Scene().GetSprite(1794605 + i);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsVisible());
    EXPECT_EQ(p->m_nX - pPanel->m_nX, pt.m_nX);
    EXPECT_EQ(p->m_nY - pPanel->m_nY, pt.m_nY);
    const CRect2i r(p->m_nX, p->m_nY, p->m_nX + p->m_nWidth, p->m_nY + p->m_nHeight);
    EXPECT_GE(r.m_nLeft, pPanel->m_nX);
    EXPECT_LE(r.m_nRight, pPanel->m_nX + pPanel->m_nWidth);
    EXPECT_LE(r.m_nBottom, pPanel->m_nY + pPanel->m_nHeight);
    for (const CRect2i& q : placed)
      EXPECT_FALSE(r.m_nLeft < q.m_nRight && q.m_nLeft < r.m_nRight && r.m_nTop < q.m_nBottom && q.m_nTop < r.m_nBottom);
    placed.push_back(r);
  }
  // A block past the castle's size has no place.
  CPoint2i untouched(-7, -7);
  EXPECT_FALSE(pCastle->GetBuildingBlockPosition(untouched, nBlocks));
  EXPECT_FALSE(pCastle->GetBuildingBlockPosition(untouched, -1));
  EXPECT_EQ(untouched.m_nX, -7);
  const CDDSprite* pPast = Scene().GetSprite(1794605 + nBlocks);
  EXPECT_TRUE(pPast == nullptr || !pPast->IsVisible());
}

TEST_F(MapMouseTest, InitialFacilitiesFollowTheSizeClass) {
  CDDModeWrld& w = Begin();
  CCastle* pSmall = Campaign().m_castleList.FindByID(22);
  ASSERT_EQ(pSmall->GetSizeClass(), 3);
  for (int nRound = 0; nRound < 5; ++nRound) {
    for (int i = 0; i < 3; ++i) pSmall->DestroyBlock(i);
    w.PlaceInitialFacilities(false);
    EXPECT_LE(pSmall->CountBuiltFacilities(-1, 100), 1);
  }
  for (int i = 0; i < 3; ++i) pSmall->DestroyBlock(i);
  w.PlaceInitialFacilities(true);
  EXPECT_GE(pSmall->CountBuiltFacilities(-1, 100), 1);
  EXPECT_LE(pSmall->CountBuiltFacilities(-1, 100), 3);
}

TEST_F(MapMouseTest, PolicyButtonsSetTheCastlePolicy) {
  CDDModeWrld& w = Begin();
  w.SelectCastle(13);
  CCastle* pCastle = w.m_pSelectedCastle;
  pCastle->m_dwFlags |= 0x80000;
  w.OnPolicyButton(94123);
  EXPECT_EQ(pCastle->m_dwFlags & 0x180007u, 0x100001u);
  EXPECT_FALSE(Scene().GetSprite(94129)->IsVisible());
  w.OnPolicyButton(94124);
  EXPECT_EQ(pCastle->m_dwFlags & 0x180007u, 0x100002u);
  EXPECT_EQ(Column(94124), 2);
  EXPECT_EQ(Column(94123), 0);
  w.OnPolicyButton(94125);
  EXPECT_EQ(pCastle->m_dwFlags & 0x180007u, 0u);
  EXPECT_TRUE(Scene().GetSprite(94129)->IsVisible());
}

TEST_F(MapMouseTest, SliderStepNeverDividesByZero) {
  const struct {
    int nDx, nMax, nWidth, nStep;
  } cases[] = {{10, 0, 100, 0}, {10, 200, 100, 20}, {10, 80, 0, 0}, {-5, 80, 160, -2}, {3, 80, 160, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(CDDModeWrld::SliderStep(c.nDx, c.nMax, c.nWidth), c.nStep) << c.nDx << " " << c.nMax << " " << c.nWidth;
}

TEST_F(MapMouseTest, GeneralsTakeAndReturnTheGarrison) {
  CDDModeWrld& w = Begin();
  w.SelectCastle(12);
  CCastle* pCastle = w.m_pSelectedCastle;
  CPerson* pGeneral = JoinableGeneral(w, *pCastle);
  ASSERT_NE(pGeneral, nullptr);
  pGeneral->SetTroopCount(1);
  int32_t* pPool = pCastle->GetUnitTypePool(pGeneral->m_nTroopType);
  *pPool = 30;
  ASSERT_TRUE(w.ToggleArmyGeneral(pGeneral));
  EXPECT_EQ(pGeneral->m_nTroopCount, 31);
  EXPECT_EQ(*pPool, 0);
  // Leaving the army he keeps one soldier; re-joining takes the garrison again.
  ASSERT_TRUE(w.ToggleArmyGeneral(pGeneral));
  EXPECT_EQ(pGeneral->m_nTroopCount, 1);
  EXPECT_EQ(*pPool, 30);
  ASSERT_TRUE(w.ToggleArmyGeneral(pGeneral));
  EXPECT_EQ(pGeneral->m_nTroopCount, 31);
  // An empty garrison leaves his soldiers as they are.
  ASSERT_TRUE(w.ToggleArmyGeneral(pGeneral));
  *pPool = 0;
  ASSERT_TRUE(w.ToggleArmyGeneral(pGeneral));
  EXPECT_EQ(pGeneral->m_nTroopCount, 1);

  // The troops knob refuses a whole step past the limit; the supplies knob is clamped.
  w.m_pEditedGeneral = pGeneral;
  w.m_nEditedTroopType = pGeneral->m_nTroopType;
  w.m_nEditedTroopCount = 1;
  *pPool = 10;
  w.OnTroopSliderDrag(4, 160);  // a step of 2 at the most of 80
  EXPECT_EQ(w.m_nEditedTroopCount, 3);
  EXPECT_EQ(*pPool, 8);
  w.OnTroopSliderDrag(40, 160);  // 20 more is beyond 11
  EXPECT_EQ(w.m_nEditedTroopCount, 3);
  w.OnTroopSliderDrag(-10, 160);  // below one
  EXPECT_EQ(w.m_nEditedTroopCount, 3);
  w.m_nArmySupplies = 0;
  w.OnSupplySliderDrag(-20, 100);
  EXPECT_EQ(w.m_nArmySupplies, 0);
  w.OnSupplySliderDrag(1000, 100);
  EXPECT_EQ(w.m_nArmySupplies, pCastle->GetResourceAmount(5));
}

TEST_F(MapMouseTest, AKnobFollowsTheMouseUntilTheRelease) {
  CDDModeWrld& w = Begin();
  w.SelectCastle(12);
  // A supplies track and its knob of a known width, in place of the army panel's own.
  Scene().DeleteSprite(1004352, true);
  ASSERT_EQ(Scene().GetSprite(1004355), nullptr);
  Scene().NewImageSet(FILE_AddVariantFolder("images\\wrld\\wrld_icon_develop_facilities.BMP").c_str(), 777, 1, 6, nullptr, true);
  CDDSprite* pTrack = Scene().NewFixedSprite2(Scene().GetImageSet(777), 1004352, 600, 100, 30000);
  Scene().NewFixedChildSprite1(pTrack, 777, 1004355, 0, 0, 1);
  ASSERT_NE(Scene().GetSprite(1004355), nullptr);
  const int nSupplies = w.m_pSelectedCastle->GetResourceAmount(5);
  ASSERT_GT(nSupplies, 100);
  w.m_nArmySupplies = 0;
  const CPoint2i pt = PointOn(1004355);
  Move(pt);
  Press(pt);
  EXPECT_EQ(w.m_nDraggedKnobID, 1004355);
  Move(pt + CPoint2i(1, 0));  // one pixel of a 40 pixels wide track
  EXPECT_EQ(w.m_nArmySupplies, nSupplies / 40);
  Move(pt + CPoint2i(200, 0));
  EXPECT_EQ(w.m_nArmySupplies, nSupplies);
  Release(pt + CPoint2i(200, 0));
  EXPECT_EQ(w.m_nDraggedKnobID, -1);
  Move(pt);
  EXPECT_EQ(w.m_nArmySupplies, nSupplies);
}

TEST_F(MapMouseTest, TheTwentyFifthGeneralIsRefused) {
  CDDModeWrld& w = Begin();
  w.SelectCastle(12);
  CPerson* pPerson = nullptr;
  for (CPerson* p : w.m_pSelectedCastle->m_personList.m_lstPersons)
    if (p->IsAvailable() && !Campaign().m_worldArmyList.FindByPersonID(p->m_nID)) pPerson = p;
  ASSERT_NE(pPerson, nullptr);
  for (int i = 0; i < 24; ++i) w.m_listArmyGeneralIDs.AddTail(40000 + i);
  EXPECT_FALSE(w.ToggleArmyGeneral(pPerson));
  EXPECT_EQ(w.m_listArmyGeneralIDs.GetCount(), 24);
  EXPECT_NE(w.m_pendingDialogs.GetFirst() ? w.m_pendingDialogs.GetFirst() : w.m_pCurrentDialog, nullptr);
}

TEST_F(MapMouseTest, TheMarshalsTitleDismissesTheLatestChosenFirst) {
  CDDModeWrld& w = Begin();
  w.SelectCastle(12);
  std::vector<CPerson*> persons;
  for (CPerson* p : w.m_pSelectedCastle->m_personList.m_lstPersons) persons.push_back(p);
  ASSERT_GE(persons.size(), 2u);
  CPerson* pMarshal = persons[1];
  // The title allowing the fewest generals.
  int nBest = 0, nLimit = 1000;
  for (int t = 0; t < 12; ++t) {
    pMarshal->m_nTitle = t;
    if (pMarshal->GetMaxDivisionsByTitle() < nLimit) nLimit = pMarshal->GetMaxDivisionsByTitle(), nBest = t;
  }
  pMarshal->m_nTitle = nBest;
  // The first two are real persons, the marshal second; the others stand for more generals.
  w.m_listArmyGeneralIDs.AddTail(persons[0]->m_nID);
  w.m_listArmyGeneralIDs.AddTail(pMarshal->m_nID);
  for (int i = 2; i < nLimit + 2; ++i) w.m_listArmyGeneralIDs.AddTail(40000 + i);
  w.AssignMarshal(pMarshal);
  EXPECT_EQ(w.m_nMarshalID, pMarshal->m_nID);
  ASSERT_EQ(w.m_listArmyGeneralIDs.GetCount(), nLimit);
  EXPECT_TRUE(w.m_listArmyGeneralIDs.Contains(pMarshal->m_nID));
  EXPECT_EQ(w.m_listArmyGeneralIDs.GetFirst(), persons[0]->m_nID);
  EXPECT_FALSE(w.m_listArmyGeneralIDs.Contains(40000 + nLimit + 1));
  EXPECT_FALSE(w.m_listArmyGeneralIDs.Contains(40000 + nLimit));
  EXPECT_TRUE(w.m_listArmyGeneralIDs.Contains(40000 + nLimit - 1));
}

TEST_F(MapMouseTest, RightClickOpensOnlyTheOwnNationsPersons) {
  CDDModeWrld& w = Begin();
  CPerson* pOwn = Campaign().m_castleList.FindByID(13)->m_pGovernor;
  CPerson* pForeign = Campaign().m_castleList.FindByID(8)->m_pGovernor;
  ASSERT_TRUE(pOwn && pForeign);
  auto marker = [&](CPerson* p, int x) {
    Scene().NewImageSet(FILE_AddVariantFolder("images\\wrld\\wrld_icon_develop_facilities.BMP").c_str(), 777, 1, 6, nullptr, true);
    CDDSprite* s = Scene().NewFixedSprite2(Scene().GetImageSet(777), 504330 + p->m_nID, x, 20, 30000);
    s->SetVisible(true);
    return s;
  };
  marker(pForeign, 600);
  Send(plat::WM_RBUTTONDOWN, PointOn(504330 + pForeign->m_nID));
  EXPECT_EQ(w.m_pCurrentDialog, nullptr);
  EXPECT_EQ(w.m_pendingDialogs.GetFirst(), nullptr);
  marker(pOwn, 200);
  Send(plat::WM_RBUTTONDOWN, PointOn(504330 + pOwn->m_nID));
  EXPECT_TRUE(w.m_pCurrentDialog != nullptr || w.m_pendingDialogs.GetFirst() != nullptr);
  // In move mode with the army information up the right click ends the move mode.
  w.CloseDialog();
  while (CDDDialog* p = w.m_pendingDialogs.PopFront()) delete p;
  w.SelectArmy(9999);
  ASSERT_TRUE(w.m_bMoveMode && w.m_bArmyInfoPanelUp);
  Send(plat::WM_RBUTTONDOWN, CPoint2i(500, 50));
  EXPECT_FALSE(w.m_bMoveMode);
}

// ---- The army management panel ----

class ArmyPanelTest : public MapMouseTest {
 protected:
  // The player's castle 12 under manual control, selected, with the panel raised by key A.
  // The panel raised on the capital; with nExtraGenerals that many more generals live there first,
  // so that its list runs past one page.
  CDDModeWrld& Raised(int nExtraGenerals = 0) {
    CDDModeWrld& w = Begin();
    for (int i = 0; i < nExtraGenerals; ++i) {
      CPerson* p = Campaign().CreatePerson(-1);
      p->m_nBirthYear = Campaign().m_date.m_nYear - 30;
      p->m_dwJobFlag = PERSON_JOB_GENERAL;
      Campaign().m_castleList.FindByID(12)->AddPerson(p);
    }
    w.SelectCastle(12);
    w.OnPolicyButton(94125);
    EXPECT_TRUE(Scene().GetSprite(94129)->IsVisible());
    Char('A');
    Settle(w);
    return w;
  }
  // The player's new army of the general, standing at the castle, with its sprites, selected.
  CWorldArmy* SelectedPlayersArmyAt(CDDModeWrld& w, CCastle& castle, CPerson& general) {
    CWorldArmy* pArmy = Campaign().CreateWorldArmy(-1);
    pArmy->m_ptLocation = castle.m_ptPosition;
    pArmy->Init(&castle, WORLD_ARMY_TYPE_LAND);
    castle.AddGeneralToArmy(pArmy, &general, true);
    castle.m_listArmies.Add(pArmy);
    pArmy->m_bComputerControlled = false;
    w.CreateArmySprite(pArmy);
    w.SelectArmy(pArmy->m_nID);
    return pArmy;
  }
  static void Settle(CDDModeWrld& w) {
    w.StepMapLook();
    for (int i = 0; i < 20 && w.m_bArmyPanelSliding; ++i) w.StepMapLook();
  }
  // Persons of the castle free to lead a new army, neither ruler nor governor.
  std::vector<CPerson*> FreeGenerals(CDDModeWrld& w) {
    std::vector<CPerson*> out;
    for (CPerson* p : w.m_castlePersons)
      if (p->IsAvailable() && p->IsLivingAdult() && !p->IsRuler() && p != w.m_pSelectedCastle->m_pGovernor &&
          p->m_nBaseCastleID == 12 && !Campaign().m_worldArmyList.FindByPersonID(p->m_nID) &&
          p->m_nWorldArmyID < 0 && p->m_nBusyTurns == 0 && w.GetArmyJoinBlockers(*p, *w.m_pSelectedCastle) == 0)
        out.push_back(p);
    return out;
  }
  // A point of the sprite where it is the one a press meets.
  CPoint2i PointOnUncovered(CDDModeWrld& w, int32_t nID) {
    const CDDSprite* p = Scene().GetSprite(nID);
    EXPECT_NE(p, nullptr) << nID;
    if (p)
      for (int y = 0; y < p->m_nHeight; y += 3)
        for (int x = 0; x < p->m_nWidth; x += 3)
          if (w.GetSpriteAtPointBelowOverlay(CPoint2i(p->m_nX + x, p->m_nY + y)) == p)
            return CPoint2i(p->m_nX + x, p->m_nY + y);
    ADD_FAILURE() << nID << " is covered everywhere";
    return {};
  }
  // A dialog was opened (then closed and dropped).
  bool Refused(CDDModeWrld& w) {
    const bool b = w.m_pCurrentDialog != nullptr || w.m_pendingDialogs.GetFirst() != nullptr;
    w.CloseDialog();
    while (CDDDialog* p = w.m_pendingDialogs.PopFront()) delete p;
    return b;
  }
};

TEST_F(ArmyPanelTest, KeyARaisesThePanelWithTheCastlesPersonsAndLowersItAgain) {
  CDDModeWrld& w = Raised();
  const CDDSprite* pPanel = Scene().GetSprite(93822);
  ASSERT_NE(pPanel, nullptr);
  EXPECT_TRUE(w.m_bArmyPanelOpen);
  EXPECT_FALSE(w.m_bArmyPanelSliding);
  EXPECT_EQ(pPanel->m_nY, 747 - pPanel->m_nHeight);
  EXPECT_TRUE(Scene().GetSprite(94130)->IsVisible());
  EXPECT_FALSE(Scene().GetSprite(94129)->IsVisible());
  // A row per person of the castle the map lists, highest job rank first; twelve shown, arrows
  // beyond twelve.
  CPersonList persons;
  CDDModeWrld::CollectCastlePersons(w.m_pSelectedCastle, persons);
  ASSERT_EQ(w.m_castlePersons.size(), static_cast<size_t>(persons.GetCount()));
  persons.Clear(false);
  ASSERT_FALSE(w.m_castlePersons.empty());
  for (size_t i = 0; i < w.m_castlePersons.size(); ++i) {
    const CPerson* p = w.m_castlePersons[i];
    const CDDSprite* pRow = Scene().GetSprite(104320 + p->m_nID);
    ASSERT_NE(pRow, nullptr) << p->m_nID;
    EXPECT_EQ(pRow->IsVisible(), i < 12) << i;
    if (i > 0) {
      const CPerson* q = w.m_castlePersons[i - 1];
      EXPECT_GE(q->GetJobRank(q->m_dwJobFlag), p->GetJobRank(p->m_dwJobFlag)) << i;
    }
  }
  EXPECT_EQ(Scene().GetSprite(154321)->IsVisible(), w.m_castlePersons.size() > 12);
  const std::vector<int32_t> ids = [&] {
    std::vector<int32_t> v;
    for (const CPerson* p : w.m_castlePersons) v.push_back(p->m_nID);
    return v;
  }();
  // A right click on a row opens its person's information.
  Send(plat::WM_RBUTTONDOWN, PointOn(104320 + ids.front()));
  EXPECT_TRUE(Refused(w));
  // A second A lowers it; once down its rows are gone and the raise button is back.
  Char('A');
  EXPECT_FALSE(w.m_bArmyPanelOpen);
  Settle(w);
  EXPECT_GE(pPanel->m_nY, 747);
  for (int32_t id : ids) EXPECT_EQ(Scene().GetSprite(104320 + id), nullptr) << id;
  EXPECT_TRUE(Scene().GetSprite(94129)->IsVisible());
  // The release of the raise button raises it again.
  Click(PointOn(94129));
  Settle(w);
  EXPECT_TRUE(w.m_bArmyPanelOpen);
  EXPECT_EQ(pPanel->m_nY, 747 - pPanel->m_nHeight);
}

TEST_F(ArmyPanelTest, TheCastlesListLeavesOutAgentsChildrenAndPersonsWithoutAPost) {
  Begin();
  CCastle* pCapital = Campaign().m_castleList.FindByID(12);
  ASSERT_NE(pCapital, nullptr);
  // A new general of level 0 is listed like the others.
  CPerson* pNovice = Campaign().CreatePerson(-1);
  pNovice->m_nBirthYear = Campaign().m_date.m_nYear - 30;
  pNovice->m_dwJobFlag = PERSON_JOB_GENERAL;
  pNovice->m_nLevel = 0;
  pCapital->AddPerson(pNovice);
  CPersonList persons;
  CDDModeWrld::CollectCastlePersons(pCapital, persons);
  int nAgents = 0, nFree = 0, nChildren = 0;
  for (const CPerson* p : pCapital->m_personList.m_lstPersons) {
    const bool bAgent = p->m_dwJobFlag == PERSON_JOB_NINJA, bFree = p->HasNoPost(), bChild = !p->IsAdult();
    nAgents += bAgent;
    nFree += bFree;
    nChildren += bChild;
    EXPECT_EQ(persons.Contains(p), !bAgent && !bFree && !bChild) << p->m_nID;
  }
  // The sample capital has each kind that stays out.
  EXPECT_GT(nAgents, 0);
  EXPECT_GT(nFree, 0);
  EXPECT_GT(nChildren, 0);
  EXPECT_TRUE(persons.Contains(pNovice));
  persons.Clear(false);
  CDDModeWrld::CollectCastlePersons(nullptr, persons);
  EXPECT_EQ(persons.GetCount(), 0);
}

TEST_F(ArmyPanelTest, TheRulerOrTheGovernorAmongTheChosenKeepsTheMarshalsPlace) {
  CDDModeWrld& w = Raised();
  CCastle* pCastle = w.m_pSelectedCastle;
  std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_FALSE(free.empty());
  CPerson* pGovernor = pCastle->m_pGovernor;
  ASSERT_NE(pGovernor, nullptr);
  ASSERT_FALSE(pGovernor->IsRuler());
  CPerson* pRuler = nullptr;
  for (CPerson* p : pCastle->m_personList.m_lstPersons)
    if (p->IsRuler()) pRuler = p;
  ASSERT_NE(pRuler, nullptr);
  auto choose = [&](std::vector<int32_t> ids) {
    w.m_listArmyGeneralIDs.RemoveAll();
    for (int32_t n : ids) w.m_listArmyGeneralIDs.AddTail(n);
  };
  choose({});
  EXPECT_FALSE(w.HasRulerOrGovernorAmongChosen());
  choose({free[0]->m_nID, -5});
  EXPECT_FALSE(w.HasRulerOrGovernorAmongChosen());
  choose({free[0]->m_nID, pRuler->m_nID});
  EXPECT_TRUE(w.HasRulerOrGovernorAmongChosen());
  // The castle's governor counts even when his job word lost the post; asking gives it back.
  pGovernor->m_dwJobFlag = PERSON_JOB_GENERAL;
  choose({free[0]->m_nID, pGovernor->m_nID});
  EXPECT_TRUE(w.HasRulerOrGovernorAmongChosen());
  EXPECT_EQ(pGovernor->m_dwJobFlag, PERSON_JOB_GOVERNOR);
  // The marshal button then refuses to name another marshal.
  w.EnterCreateArmyMode();
  choose({free[0]->m_nID, pGovernor->m_nID});
  w.m_pEditedGeneral = free[0];
  w.OnMarshalButton();
  EXPECT_NE(w.m_nMarshalID, free[0]->m_nID);
  EXPECT_TRUE(Refused(w));
}

TEST_F(ArmyPanelTest, TheCityPanelRisesOnlyOnceTheArmyPanelIsDown) {
  CDDModeWrld& w = Raised();
  const CDDSprite* pArmyPanel = Scene().GetSprite(93822);
  const CDDSprite* pCityPanel = Scene().GetSprite(WRLD_SPRITE_CITY_PANEL);
  ASSERT_TRUE(pArmyPanel && pCityPanel);
  ASSERT_TRUE(Scene().GetSprite(WRLD_SPRITE_BTN_RAISE_CITY)->IsVisible());
  // The raise button of the city panel, while the army panel is up: the army panel goes down first.
  Click(PointOn(WRLD_SPRITE_BTN_RAISE_CITY));
  EXPECT_FALSE(w.m_bArmyPanelOpen);
  EXPECT_FALSE(w.m_bCityPanelOpen);
  EXPECT_TRUE(Scene().GetSprite(WRLD_SPRITE_MINIMAP_COVER)->IsVisible());
  // The two never stand up together; once the army panel is down the city panel rises.
  for (int i = 0; i < 40 && !(w.m_bCityPanelOpen && !w.m_bPanelTransition && pCityPanel->m_nY < 747); ++i) {
    w.StepMapLook();
    EXPECT_FALSE(pArmyPanel->m_nY < 747 && pCityPanel->m_nY < 747) << i;
  }
  EXPECT_TRUE(w.m_bCityPanelOpen);
  EXPECT_GE(pArmyPanel->m_nY, 747);
  EXPECT_LT(pCityPanel->m_nY, 747);
  EXPECT_NE(Scene().GetSprite(104186), nullptr);  // its cells were built for the castle
  // Its lower button takes it down again and uncovers the mini-map.
  for (int i = 0; i < 5; ++i) w.StepMapLook();
  w.CloseCityManagementPanel();
  EXPECT_FALSE(w.m_bCityPanelOpen);
  EXPECT_FALSE(Scene().GetSprite(WRLD_SPRITE_MINIMAP_COVER)->IsVisible());
}

TEST_F(ArmyPanelTest, KeyAOverTheCityPanelLowersItAndThenRaisesTheArmyPanel) {
  CDDModeWrld& w = Begin();
  w.SelectCastle(12);
  w.OnPolicyButton(94125);
  const CDDSprite* pArmyPanel = Scene().GetSprite(93822);
  const CDDSprite* pCityPanel = Scene().GetSprite(WRLD_SPRITE_CITY_PANEL);
  ASSERT_TRUE(pArmyPanel && pCityPanel);
  Char('c');
  for (int i = 0; i < 40 && (w.m_bPanelTransition || pCityPanel->m_nY >= 747); ++i) w.StepMapLook();
  ASSERT_TRUE(w.m_bCityPanelOpen);
  ASSERT_FALSE(w.m_bPanelTransition);
  // The city panel goes down first; the army panel rises once it is down, and stays up.
  Char('a');
  for (int i = 0; i < 80 && !(w.m_bArmyPanelOpen && !w.m_bArmyPanelSliding && pArmyPanel->m_nY < 747); ++i) {
    w.StepMapLook();
    EXPECT_FALSE(pArmyPanel->m_nY < 747 && pCityPanel->m_nY < 747) << i;
  }
  EXPECT_TRUE(w.m_bArmyPanelOpen);
  EXPECT_FALSE(w.m_bCityPanelOpen);
  EXPECT_FALSE(w.m_bPanelTransition);
  EXPECT_LT(pArmyPanel->m_nY, 747);
  EXPECT_FALSE(w.m_castlePersons.empty());
}

TEST_F(ArmyPanelTest, LoweringThePanelToTheCastleInfoLetsGoOfAJoinedArmyAndUncoversTheMiniMap) {
  CDDModeWrld& w = Raised();
  ASSERT_TRUE(Scene().GetSprite(WRLD_SPRITE_MINIMAP_COVER)->IsVisible());
  w.m_bJoinArmyMode = true;
  CTextBlock* pGovernor = Scene().GetSprite(104152)->GetCaption();
  ASSERT_NE(pGovernor, nullptr);
  const std::u16string shown = pGovernor->GetText();
  pGovernor->SetText(u"stale");
  int nOwn = 0;
  for (const CCastle* p : Campaign().m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle() && p->GetNationID() == w.m_pSelectedCastle->GetNationID()) ++nOwn;
  ASSERT_GT(nOwn, 1);
  const CDDSprite* pNextCastle = Scene().GetSprite(WRLD_SPRITE_NEXT_CASTLE);
  ASSERT_NE(pNextCastle, nullptr);
  w.ShowCastleShiftButtons(false);  // as a city panel opened before the army panel hides them
  Click(PointOn(WRLD_SPRITE_BTN_LOWER_ARMY));
  EXPECT_FALSE(w.m_bArmyPanelOpen);
  EXPECT_FALSE(w.m_bJoinArmyMode);
  EXPECT_TRUE(pNextCastle->IsVisible()) << "the castles of the nation may be browsed again";
  EXPECT_TRUE(Scene().GetSprite(WRLD_SPRITE_PREV_CASTLE)->IsVisible());
  EXPECT_FALSE(Scene().GetSprite(WRLD_SPRITE_MINIMAP_COVER)->IsVisible());
  EXPECT_EQ(std::u16string(pGovernor->GetText()), shown);
  // Down again, the castle information stands where it stood before the panel rose.
  const CDDSprite* pArmyPanel = Scene().GetSprite(93822);
  for (int i = 0; i < 80 && (w.m_bArmyPanelSliding || pArmyPanel->m_nY < 747); ++i) w.StepMapLook();
  EXPECT_EQ(pArmyPanel->m_nY, 747);
  EXPECT_EQ(Scene().GetSprite(WRLD_SPRITE_STATUS_AREA)->m_nY, 561);  // Brask
}

// The castle information comes back, the joined army is let go and the mini-map uncovered even
// while the panel is still rising and may not go down yet.
TEST_F(ArmyPanelTest, LoweringWhileThePanelRisesStillRestoresTheCastleInformation) {
  CDDModeWrld& w = Begin();
  w.SelectCastle(12);
  w.OnPolicyButton(94125);
  Click(PointOn(94129));
  w.StepMapLook();
  ASSERT_TRUE(w.m_bArmyPanelOpen && w.m_bArmyPanelSliding);
  ASSERT_TRUE(Scene().GetSprite(WRLD_SPRITE_MINIMAP_COVER)->IsVisible());
  w.m_bJoinArmyMode = true;
  CTextBlock* pGovernor = Scene().GetSprite(104152)->GetCaption();
  ASSERT_NE(pGovernor, nullptr);
  const std::u16string shown = pGovernor->GetText();
  pGovernor->SetText(u"stale");
  w.m_pSelectedCastle->m_bRevolt = true;
  w.CloseArmyPanelToCastleInfo();
  EXPECT_TRUE(w.m_bArmyPanelOpen) << "a rising panel is not turned back";
  EXPECT_FALSE(w.m_bJoinArmyMode);
  EXPECT_FALSE(Scene().GetSprite(WRLD_SPRITE_MINIMAP_COVER)->IsVisible());
  EXPECT_EQ(std::u16string(pGovernor->GetText()), shown);
  EXPECT_FALSE(w.m_bCityButtonsShown) << "a castle in unrest keeps no city buttons";
}

// Back from the army panel, the castle keeps its city buttons only when it is calm and under the
// player's manual control; without them, and with no panel up, every panel counts as down.
TEST_F(ArmyPanelTest, LoweringThePanelKeepsTheCityButtonsOnlyForACalmCastleUnderManualControl) {
  CDDModeWrld& w = Raised();
  CCastle& castle = *w.m_pSelectedCastle;
  const struct {
    const char* pszCase;
    bool bRevolt;
    uint32_t dwPolicy;
    bool bKept;
  } cases[] = {{"in unrest", true, 0, false}, {"aggressive", false, 0x1, false}, {"calm, manual", false, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    if (!w.m_bArmyPanelOpen) {
      w.OpenArmyPanel();
      Settle(w);
    }
    ASSERT_TRUE(w.IsArmyListActive());
    castle.m_bRevolt = c.bRevolt;
    castle.m_dwFlags = (castle.m_dwFlags & ~0x7u) | c.dwPolicy;
    Char('A');
    Settle(w);
    ASSERT_FALSE(w.m_bArmyPanelOpen);
    EXPECT_EQ(w.m_bCityButtonsShown, c.bKept);
    EXPECT_EQ(Scene().GetSprite(94129)->IsVisible(), c.bKept);
    EXPECT_EQ(w.AreAllPanelsDown(), !c.bKept);
  }
}

TEST_F(ArmyPanelTest, PersonsWhoMayNotJoinANewArmyShowHalfTransparent) {
  CDDModeWrld& w = Begin();
  CCastle* pCastle = Campaign().m_castleList.FindByID(12);
  ASSERT_NE(pCastle, nullptr);
  CPerson* pAway = JoinableGeneral(w, *pCastle);
  ASSERT_NE(pAway, nullptr);
  pAway->m_nBusyTurns = 3;  // an adult away on a task
  w.SelectCastle(12);
  w.OnPolicyButton(94125);
  Char('A');
  Settle(w);
  ASSERT_TRUE(w.m_bArmyPanelOpen);
  const CDDSprite* pRow = Scene().GetSprite(104320 + pAway->m_nID);
  ASSERT_NE(pRow, nullptr);
  EXPECT_NE(pRow->m_dwFlags & RF_TRANSLUCENT, 0u);
  EXPECT_FLOAT_EQ(pRow->m_fAlpha, 0.5f);
  const std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_FALSE(free.empty());
  const CDDSprite* pFree = Scene().GetSprite(104320 + free[0]->m_nID);
  ASSERT_NE(pFree, nullptr);
  EXPECT_FLOAT_EQ(pFree->m_fAlpha, 1.0f);

  // The status column: the away person's busy marker, the free general's idle mark, each drawn
  // from its loaded picture; the page switch carries the marker and the counter to the page's heading.
  const auto shown = [&](int32_t nID) {
    const CDDSprite* p = Scene().GetSprite(nID);
    return p && p->IsVisible() && p->m_pImageSet && p->m_pImageSet->m_nCellWidth > 0;
  };
  EXPECT_TRUE(shown(604332 + pAway->m_nID));
  EXPECT_FALSE(shown(654333 + pAway->m_nID));
  EXPECT_TRUE(shown(654333 + free[0]->m_nID));
  EXPECT_FALSE(shown(604332 + free[0]->m_nID));
  const auto inWindow = std::find(w.m_castlePersons.begin(), w.m_castlePersons.end(), pAway) - w.m_castlePersons.begin() < 12;
  Send(plat::WM_LBUTTONDOWN, PointOn(104316));
  ASSERT_EQ(w.m_nPersonListPage, 3);
  EXPECT_EQ(Scene().GetSprite(604332 + pAway->m_nID)->m_nX, Scene().GetSprite(104296)->m_nX);
  const CTextBlock* pValue = Scene().GetTextBlock(1300224 + pAway->m_nID);
  ASSERT_NE(pValue, nullptr);
  EXPECT_EQ(pValue->GetText(), std::u16string(u"3"));
  EXPECT_EQ((pValue->m_dwFlags & RF_HIDDEN) == 0, inWindow);
  const CTextBlock* pPage1 = Scene().GetTextBlock(500206 + pAway->m_nID);
  ASSERT_NE(pPage1, nullptr);
  EXPECT_NE(pPage1->m_dwFlags & RF_HIDDEN, 0u);
}

TEST_F(ArmyPanelTest, TheListsArrowsShowOnlyForMoreThanTwelvePersons) {
  CDDModeWrld& w = Raised(6);
  ASSERT_GT(w.m_castlePersons.size(), 12u);
  EXPECT_TRUE(Scene().GetSprite(154321)->IsVisible());
  EXPECT_TRUE(Scene().GetSprite(154322)->IsVisible());
  // A castle of the player's with twelve persons or fewer lists them without arrows.
  CCastle* pSmall = nullptr;
  for (CCastle* c : Campaign().m_castleList.m_lstCastles)
    if (!c->IsSpecialCastle() && c->GetNationID() == Campaign().m_nPlayerNationID && c->m_nID != 12 &&
        c->m_personList.GetCount() > 0 && c->m_personList.GetCount() <= 12)
      pSmall = c;
  ASSERT_NE(pSmall, nullptr);
  w.ClearArmyPanel();
  w.m_pSelectedCastle = pSmall;
  w.BuildCastlePersonsList(pSmall);
  ASSERT_FALSE(w.m_castlePersons.empty());
  ASSERT_LE(w.m_castlePersons.size(), 12u);
  EXPECT_FALSE(Scene().GetSprite(154321)->IsVisible());
  EXPECT_FALSE(Scene().GetSprite(154322)->IsVisible());
}

TEST_F(ArmyPanelTest, ChosenGeneralsUnderTheirMarshalBecomeANewArmyOfTheCastle) {
  CDDModeWrld& w = Raised();
  CCastle* pCastle = w.m_pSelectedCastle;
  const std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_GE(free.size(), 2u);
  CPerson* pFirst = free[0];
  CPerson* pSecond = free[1];
  EXPECT_FALSE(Scene().GetSprite(904346)->IsVisible());
  Click(PointOn(1554368));
  ASSERT_TRUE(w.m_bCreateArmyMode);
  EXPECT_TRUE(Scene().GetSprite(904346)->IsVisible());
  Click(PointOn(104320 + pFirst->m_nID));
  Click(PointOn(104320 + pSecond->m_nID));
  ASSERT_EQ(w.m_listArmyGeneralIDs.GetCount(), 2);
  EXPECT_EQ(Column(104320 + pFirst->m_nID), 2);
  // A second press takes him out again, a third puts him back.
  Click(PointOn(104320 + pFirst->m_nID));
  EXPECT_FALSE(w.m_listArmyGeneralIDs.Contains(pFirst->m_nID));
  EXPECT_EQ(Column(104320 + pFirst->m_nID), 0);
  Click(PointOn(104320 + pFirst->m_nID));
  // OK without a marshal explains and forms nothing.
  const int nArmies = pCastle->m_listArmies.GetCount();
  Click(PointOn(904346));
  EXPECT_TRUE(Refused(w));
  EXPECT_EQ(pCastle->m_listArmies.GetCount(), nArmies);
  EXPECT_TRUE(w.m_bArmyPanelOpen);
  // The general chosen last becomes marshal, marked on his row; taken out, he loses the mark.
  EXPECT_EQ(Scene().GetSprite(1604374), nullptr);
  Click(PointOn(904348));
  ASSERT_EQ(w.m_nMarshalID, pFirst->m_nID);
  const auto marker = [&] { return Scene().GetSprite(1604374); };
  ASSERT_NE(marker(), nullptr);
  EXPECT_TRUE(marker()->IsVisible());
  EXPECT_EQ(marker()->GetParent(), Scene().GetSprite(254325 + pFirst->m_nID));
  Click(PointOn(104320 + pFirst->m_nID));
  EXPECT_EQ(marker(), nullptr);
  EXPECT_FALSE(w.m_bMarshalAssigned);
  Click(PointOn(104320 + pFirst->m_nID));
  Click(PointOn(904348));
  ASSERT_EQ(w.m_nMarshalID, pFirst->m_nID);
  ASSERT_NE(marker(), nullptr);
  // OK forms the army with the supplies chosen.
  const int nSupplies = pCastle->GetResourceAmount(5);
  ASSERT_GT(nSupplies, 0);
  w.m_nArmySupplies = nSupplies + 50;  // never more than the castle holds
  Click(PointOn(904346));
  ASSERT_EQ(pCastle->m_listArmies.GetCount(), nArmies + 1);
  const CWorldArmy* pArmy = Campaign().m_worldArmyList.FindByID(w.m_nEditedArmyID);
  ASSERT_NE(pArmy, nullptr);
  EXPECT_TRUE(pCastle->m_listArmies.ContainsID(pArmy->m_nID));
  EXPECT_EQ(pArmy->m_listPersons.GetCount(), 2);
  EXPECT_EQ(pArmy->GetCommander(), pFirst);
  EXPECT_EQ(pSecond->m_nWorldArmyID, pArmy->m_nID);
  EXPECT_EQ(pArmy->m_nSupplies, nSupplies);
  EXPECT_EQ(pCastle->GetResourceAmount(5), 0);
  EXPECT_EQ(pArmy->GetNationID(), Campaign().m_nPlayerNationID);
  EXPECT_FALSE(w.m_bArmyPanelOpen);
  EXPECT_TRUE(w.m_listArmyGeneralIDs.IsEmpty());
}

TEST_F(ArmyPanelTest, TheChosenGeneralsShowAsRowsOnPagesAndTheMarshalsRowCarriesTheMark) {
  CDDModeWrld& w = Raised();
  const std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_GE(free.size(), 2u);
  const auto visible = [&](int32_t nID) { const CDDSprite* p = Scene().GetSprite(nID); return p && p->IsVisible(); };
  const auto text = [&](int32_t nID) {
    const CTextBlock* p = Scene().GetTextBlock(nID);
    return p && !(p->m_dwFlags & RF_HIDDEN) ? std::u16string(p->GetText()) : u"<hidden>";
  };
  // The create-army caption gives way to the supplies caption and amount in create-army mode.
  EXPECT_EQ(Caption(1805471), u"Create army");
  EXPECT_TRUE(visible(1805471));
  EXPECT_FALSE(visible(1805472));
  Click(PointOn(1554368));
  EXPECT_FALSE(visible(1805471));
  EXPECT_TRUE(visible(1805472));
  EXPECT_EQ(Caption(1805472), u"Army supplies");
  const CDDSprite* pTrack = Scene().GetSprite(1004352);
  Click(CPoint2i(pTrack->m_nX + pTrack->m_nWidth / 2, pTrack->m_nY + pTrack->m_nHeight / 2));
  ASSERT_GT(w.m_nArmySupplies, 0);
  EXPECT_EQ(text(2000244), W(std::to_string(w.m_nArmySupplies)));

  // Each chosen general gets a row, the newest selected; the grid shows the one selected.
  Click(PointOn(104320 + free[0]->m_nID));
  Click(PointOn(104320 + free[1]->m_nID));
  const int32_t nRow0 = 254325 + free[0]->m_nID, nRow1 = 254325 + free[1]->m_nID;
  EXPECT_TRUE(visible(nRow0));
  EXPECT_TRUE(visible(nRow1));
  EXPECT_EQ(Column(nRow1), 2);
  EXPECT_EQ(Column(nRow0), 0);
  EXPECT_EQ(Caption(1805451), u"Name");
  EXPECT_EQ(Caption(1805452), std::u16string(free[1]->GetDisplayName()));
  EXPECT_EQ(Caption(1805464), W(std::to_string(free[1]->GetLeadership(true, false))));
  EXPECT_EQ(text(2000243), W(std::to_string(free[1]->m_nTroopCount)));
  // A press on the other row selects it; the marshal button makes him marshal, marked on his row.
  Click(PointOn(nRow0));
  EXPECT_EQ(Column(nRow0), 2);
  EXPECT_EQ(Column(nRow1), 0);
  EXPECT_EQ(w.m_pEditedGeneral, free[0]);
  EXPECT_EQ(Caption(1805452), std::u16string(free[0]->GetDisplayName()));
  Click(PointOn(904348));
  ASSERT_EQ(w.m_nMarshalID, free[0]->m_nID);
  ASSERT_NE(Scene().GetSprite(1604374), nullptr);
  EXPECT_EQ(Scene().GetSprite(1604374)->GetParent(), Scene().GetSprite(nRow0));
  // A press on the selected row sends him home with one soldier and takes his mark.
  int32_t* pPool = w.m_pSelectedCastle->GetUnitTypePool(free[0]->m_nTroopType);
  const int nTogether = *pPool + free[0]->m_nTroopCount;
  Click(PointOn(nRow0));
  EXPECT_FALSE(w.m_listArmyGeneralIDs.Contains(free[0]->m_nID));
  EXPECT_FALSE(visible(nRow0));
  EXPECT_EQ(free[0]->m_nTroopCount, 1);
  EXPECT_EQ(*pPool + 1, nTogether);
  EXPECT_EQ(Scene().GetSprite(1604374), nullptr);
  EXPECT_EQ(Column(104320 + free[0]->m_nID), 0);

  // Sixteen generals fill a page of fourteen and two rows of the next; the buttons turn the pages.
  std::vector<int32_t> ids;
  for (const CPerson* p : Campaign().m_personList.m_lstPersons)
    if (ids.size() < 16 && p && p != free[1]) ids.push_back(p->m_nID);
  ASSERT_EQ(ids.size(), 16u);
  for (int32_t nID : ids) w.m_listArmyGeneralIDs.AddTail(nID);
  w.m_nArmyListPage = 0;
  w.RebuildArmyGeneralRows(true);
  const auto pageOf = [](size_t nPosition) { return static_cast<int>(nPosition / 14); };
  const auto check = [&](int nPage) {
    SCOPED_TRACE(nPage);
    EXPECT_EQ(w.m_nArmyListPage, nPage);
    // The list starts with free[1], so ids[i] stands at position i + 1.
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(visible(254325 + ids[i]), pageOf(i + 1) == nPage) << i;
    EXPECT_EQ(visible(1805468), nPage > 0);
    EXPECT_EQ(visible(1805467), nPage == 0);
  };
  check(0);
  Click(PointOn(1805467));
  check(1);
  w.TurnArmyListPage(1);  // past the last page it stays on the last
  check(1);
  Click(PointOn(1805468));
  check(0);
  w.TurnArmyListPage(-1);
  check(0);
  // Cancel hides every general row, the page buttons and the supplies caption.
  w.m_listArmyGeneralIDs.RemoveAll();
  w.m_listArmyGeneralIDs.AddTail(free[1]->m_nID);
  Click(PointOn(904347));
  EXPECT_FALSE(visible(nRow1));
  for (int32_t nID : ids) EXPECT_FALSE(visible(254325 + nID)) << nID;
  EXPECT_FALSE(visible(1805467));
  EXPECT_FALSE(visible(1805472));
  EXPECT_TRUE(visible(1805471));
  EXPECT_EQ(text(2000244), u"<hidden>");
}

TEST_F(ArmyPanelTest, AFourthArmyIsTheLastACastleMayForm) {
  CDDModeWrld& w = Raised();
  CCastle* pCastle = w.m_pSelectedCastle;
  std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_GE(free.size(), 2u);
  // Stand-in armies bring the castle to three.
  while (pCastle->m_listArmies.CountByType(WORLD_ARMY_TYPE_LAND) < 3) {
    CWorldArmy* p = Campaign().CreateWorldArmy(-1);
    p->Init(pCastle, WORLD_ARMY_TYPE_LAND);
    pCastle->m_listArmies.Add(p);
  }
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    if (!w.m_bArmyPanelOpen) {
      Settle(w);
      Char('A');
      Settle(w);
    }
    w.EnterCreateArmyMode();
    ASSERT_TRUE(w.OnArmyPanelPress(Scene().GetSprite(104320 + free[n]->m_nID)));
    w.OnMarshalButton();
    ASSERT_EQ(w.m_nMarshalID, free[n]->m_nID);
    const CWorldArmy* pArmy = w.ConfirmArmyPanel();
    EXPECT_EQ(pArmy != nullptr, n == 0);
    EXPECT_EQ(Refused(w), n == 1);
    EXPECT_EQ(pCastle->m_listArmies.CountByType(WORLD_ARMY_TYPE_LAND), 4);
  }
}

TEST_F(ArmyPanelTest, OkAndCancelAreLabelledAndCancelDimsWithTheSuppliesSliderOnlyInTheFlaggedVariants) {
  CDDModeWrld& w = Raised();
  const auto faint = [&](int32_t nID) {
    const CDDSprite* p = Scene().GetSprite(nID);
    EXPECT_NE(p, nullptr) << nID;
    return p && (p->m_dwFlags & RF_TRANSLUCENT) != 0 && p->m_fAlpha == 0.5f;
  };
  const auto opaque = [&](int32_t nID) {
    const CDDSprite* p = Scene().GetSprite(nID);
    return p && (p->m_dwFlags & RF_TRANSLUCENT) == 0 && p->m_fAlpha == 1.0f;
  };
  Click(PointOn(1554368));
  ASSERT_TRUE(w.m_bCreateArmyMode);
  EXPECT_TRUE(Scene().GetSprite(WRLD_SPRITE_SUPPLIES_TRACK)->IsVisible());
  EXPECT_EQ(Caption(904346), u"OK");
  EXPECT_EQ(Caption(904347), u"Cancel");
  EXPECT_TRUE(opaque(904347));
  const struct {
    EGameVariant v;
    bool bDimmed;
  } cases[] = {{EGameVariant::Brask, true}, {EGameVariant::Ulvo, true}, {EGameVariant::Irda, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.v));
    SetVariantFlag(c.v);
    w.ShowSuppliesSlider(true, true);
    EXPECT_EQ(faint(904347), c.bDimmed);
    EXPECT_EQ(opaque(904347), !c.bDimmed);
    w.ShowSuppliesSlider(true, false);
    EXPECT_TRUE(opaque(904347));
  }
  // Hiding the slider undims it.
  w.ShowSuppliesSlider(true, true);
  w.ShowSuppliesSlider(false, false);
  EXPECT_TRUE(opaque(904347));
  EXPECT_FALSE(Scene().GetSprite(WRLD_SPRITE_SUPPLIES_TRACK)->IsVisible());
}

TEST_F(ArmyPanelTest, CancelGivesTheSoldiersBackAndChoosesNobody) {
  CDDModeWrld& w = Raised();
  const std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_FALSE(free.empty());
  CPerson* pGeneral = free[0];
  pGeneral->SetTroopCount(1);
  int32_t* pPool = w.m_pSelectedCastle->GetUnitTypePool(pGeneral->m_nTroopType);
  ASSERT_NE(pPool, nullptr);
  *pPool = 20;
  Click(PointOn(1554368));
  Click(PointOn(104320 + pGeneral->m_nID));
  ASSERT_GT(pGeneral->m_nTroopCount, 1);
  Click(PointOn(904347));
  EXPECT_EQ(pGeneral->m_nTroopCount, 1);
  EXPECT_EQ(*pPool, 20);
  EXPECT_TRUE(w.m_listArmyGeneralIDs.IsEmpty());
  EXPECT_FALSE(w.m_bCreateArmyMode);
  EXPECT_EQ(Column(104320 + pGeneral->m_nID), 0);
  EXPECT_FALSE(Scene().GetSprite(904346)->IsVisible());
  EXPECT_TRUE(w.m_bArmyPanelOpen);
}

// Leaving the raised panel by a button: a general chosen for an army never formed, and any castle
// person in no army holding more than one soldier, keep one and the garrison has the rest.
TEST_F(ArmyPanelTest, LeavingThePanelGivesBackTheSoldiersOfGeneralsChosenForNoArmy) {
  CDDModeWrld& w = Raised();
  const std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_GE(free.size(), 2u);
  CPerson* pGeneral = free[0];
  CPerson* pHolder = free[1];
  pHolder->m_nTroopType = pGeneral->m_nTroopType;
  pGeneral->SetTroopCount(1);
  pHolder->SetTroopCount(7);
  int32_t* pPool = w.m_pSelectedCastle->GetUnitTypePool(pGeneral->m_nTroopType);
  ASSERT_NE(pPool, nullptr);
  *pPool = 20;
  Click(PointOn(1554368));
  Click(PointOn(104320 + pGeneral->m_nID));
  ASSERT_GT(pGeneral->m_nTroopCount, 1);
  // A general of an army keeps his soldiers.
  CPerson* pServing = nullptr;
  for (CPerson* p : w.m_pSelectedCastle->m_personList.m_lstPersons)
    if (p->FindWorldArmy() && p->m_nTroopCount > 1) pServing = p;
  const int nServing = pServing ? pServing->m_nTroopCount : 0;
  // The unit-type box's troops track covers the middle of the button: pressed where it shows.
  Click(PointOnUncovered(w, WRLD_SPRITE_BTN_LOWER_ARMY));
  EXPECT_FALSE(w.m_bArmyPanelOpen);
  EXPECT_EQ(pGeneral->m_nTroopCount, 1);
  EXPECT_EQ(pHolder->m_nTroopCount, 1);
  EXPECT_EQ(*pPool, 26);
  if (pServing) {
    EXPECT_EQ(pServing->m_nTroopCount, nServing);
  }
}

TEST_F(ArmyPanelTest, RaisingTheCityPanelOverTheArmyPanelGivesBackTheChosenGeneralsSoldiers) {
  CDDModeWrld& w = Raised();
  const std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_FALSE(free.empty());
  CPerson* pGeneral = free[0];
  pGeneral->SetTroopCount(1);
  int32_t* pPool = w.m_pSelectedCastle->GetUnitTypePool(pGeneral->m_nTroopType);
  ASSERT_NE(pPool, nullptr);
  *pPool = 20;
  Click(PointOn(1554368));
  Click(PointOn(104320 + pGeneral->m_nID));
  ASSERT_GT(pGeneral->m_nTroopCount, 1);
  Click(PointOn(WRLD_SPRITE_BTN_RAISE_CITY));
  EXPECT_TRUE(w.m_bCityPanelOpenPending);
  EXPECT_EQ(pGeneral->m_nTroopCount, 1);
  EXPECT_EQ(*pPool, 20);
}

TEST_F(ArmyPanelTest, TheLowerCityButtonOffersTheArmyButtonExactlyUnderManualControl) {
  CDDModeWrld& w = Begin();
  w.SelectCastle(12);
  for (const bool bManual : {true, false}) {
    SCOPED_TRACE(bManual);
    w.OnPolicyButton(bManual ? 94125 : 94123);
    Char('c');
    for (int i = 0; i < 40 && (w.m_bPanelTransition || !Scene().GetSprite(WRLD_SPRITE_BTN_LOWER_CITY)->IsVisible()); ++i)
      w.StepMapLook();
    ASSERT_TRUE(w.m_bCityPanelOpen);
    ASSERT_TRUE(Scene().GetSprite(WRLD_SPRITE_BTN_LOWER_CITY)->IsVisible());
    // Left showing the other way by what ran before.
    Scene().GetSprite(94129)->SetVisible(!bManual);
    Click(PointOn(WRLD_SPRITE_BTN_LOWER_CITY));
    EXPECT_FALSE(w.m_bCityPanelOpen);
    EXPECT_EQ(Scene().GetSprite(94129)->IsVisible(), bManual);
    for (int i = 0; i < 40 && w.m_bPanelTransition; ++i) w.StepMapLook();
  }
}

TEST_F(ArmyPanelTest, TheUnitTypeBoxShowsTheChosenGeneralAndItsButtonsChangeHisType) {
  CDDModeWrld& w = Raised();
  CCastle* pCastle = w.m_pSelectedCastle;
  const std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_GE(free.size(), 2u);
  CPerson* pGeneral = free[0];
  // The box starts hidden; riflemen have their button in Brask.
  ASSERT_NE(Scene().GetSprite(904338), nullptr);
  EXPECT_FALSE(Scene().GetSprite(904338)->IsVisible());
  for (int t = 0; t <= 4; ++t) EXPECT_NE(Scene().GetSprite(904339 + t), nullptr) << t;
  pGeneral->SetTroopType(0);
  pGeneral->SetTroopCount(1);
  *pCastle->GetUnitTypePool(0) = 30;
  *pCastle->GetUnitTypePool(2) = 500;
  Click(PointOn(1554368));
  Click(PointOn(104320 + pGeneral->m_nID));
  ASSERT_EQ(w.m_pEditedGeneral, pGeneral);
  EXPECT_TRUE(Scene().GetSprite(904338)->IsVisible());
  ASSERT_NE(Scene().GetSprite(354327 + pGeneral->m_nID), nullptr);
  EXPECT_TRUE(Scene().GetSprite(354327 + pGeneral->m_nID)->IsVisible());
  EXPECT_EQ(Caption(1805452), std::u16string(pGeneral->GetDisplayName()));
  EXPECT_EQ(Column(904339), 2);
  EXPECT_EQ(Column(904341), 0);
  EXPECT_EQ(Caption(1805454), W(std::to_string(pGeneral->GetSkillStrength(2))));
  EXPECT_EQ(Caption(904338), W("31 / " + std::to_string(GetMaxTroopsOfUnitType(0))));
  // Cavalry: all his soldiers but one go home, he takes the cavalry garrison up to its maximum.
  const int nMaxCavalry = GetMaxTroopsOfUnitType(2);
  ASSERT_LT(nMaxCavalry, 501);
  Click(PointOn(904341));
  EXPECT_EQ(pGeneral->m_nTroopType, 2);
  EXPECT_EQ(pGeneral->m_nTroopCount, nMaxCavalry);
  EXPECT_EQ(*pCastle->GetUnitTypePool(0), 30);
  EXPECT_EQ(*pCastle->GetUnitTypePool(2), 500 - nMaxCavalry + 1);
  EXPECT_EQ(Column(904341), 2);
  EXPECT_EQ(Column(904339), 0);
  EXPECT_EQ(Caption(904338), W(std::to_string(nMaxCavalry) + " / " + std::to_string(nMaxCavalry)));
  // A second general shows in the box; taking him out brings the first back; none hides it.
  Click(PointOn(104320 + free[1]->m_nID));
  EXPECT_EQ(Caption(1805452), std::u16string(free[1]->GetDisplayName()));
  EXPECT_FALSE(Scene().GetSprite(354327 + pGeneral->m_nID)->IsVisible());
  Click(PointOn(104320 + free[1]->m_nID));
  EXPECT_EQ(Caption(1805452), std::u16string(pGeneral->GetDisplayName()));
  EXPECT_EQ(Column(904341), 2);
  Click(PointOn(104320 + pGeneral->m_nID));
  EXPECT_FALSE(Scene().GetSprite(904338)->IsVisible());
  EXPECT_EQ(pGeneral->m_nTroopCount, 1);
  EXPECT_EQ(*pCastle->GetUnitTypePool(2), 500);
}

TEST_F(ArmyPanelTest, TheKnobsMoveTheSoldiersWithinTheGarrisonAndTheSuppliesWithinTheCastle) {
  CDDModeWrld& w = Raised();
  CCastle* pCastle = w.m_pSelectedCastle;
  const std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_FALSE(free.empty());
  CPerson* pGeneral = free[0];
  pGeneral->SetTroopType(1);
  pGeneral->SetTroopCount(1);
  int32_t* pPool = pCastle->GetUnitTypePool(1);
  const int nMax = GetMaxTroopsOfUnitType(1);
  *pPool = nMax / 2;
  EXPECT_FALSE(Scene().GetSprite(1004352)->IsVisible());
  Click(PointOn(1554368));
  EXPECT_TRUE(Scene().GetSprite(1004352)->IsVisible());
  Click(PointOn(104320 + pGeneral->m_nID));
  ASSERT_EQ(pGeneral->m_nTroopCount, nMax / 2 + 1);
  const CDDSprite* pTrack = Scene().GetSprite(1004351);
  const CDDSprite* pKnob = Scene().GetSprite(1004354);
  ASSERT_TRUE(pTrack && pKnob && pKnob->GetParent() == pTrack);
  const int nWidth = pTrack->m_nWidth;
  ASSERT_GT(nWidth, 8);
  const auto knobAt = [&](int nValue, int nTotal) { return pTrack->m_nX + nWidth * nValue / nTotal - 5; };
  EXPECT_EQ(pKnob->m_nX, knobAt(nMax / 2 + 1, nMax));
  // A press on the track takes the value under the point: a quarter of the way gives a quarter.
  const int y = pTrack->m_nY + pTrack->m_nHeight / 2;
  Click(CPoint2i(pTrack->m_nX + nWidth / 4, y));
  const int nQuarter = CDDModeWrld::SliderStep(nWidth / 4, nMax, nWidth);
  EXPECT_EQ(pGeneral->m_nTroopCount, nQuarter);
  EXPECT_EQ(*pPool + pGeneral->m_nTroopCount, nMax / 2 + 1);
  EXPECT_EQ(pKnob->m_nX, knobAt(nQuarter, nMax));
  // Past the garrison the press stops at all of it; at the left end one soldier stays.
  Click(CPoint2i(pTrack->m_nX + nWidth - 2, y));
  EXPECT_EQ(pGeneral->m_nTroopCount, nMax / 2 + 1);
  EXPECT_EQ(*pPool, 0);
  Click(CPoint2i(pTrack->m_nX + 1, y));
  EXPECT_EQ(pGeneral->m_nTroopCount, 1);
  EXPECT_EQ(*pPool, nMax / 2);
  // The knob follows the mouse until the release; a step past the garrison is refused whole.
  const CPoint2i ptKnob = PointOn(1004354);
  Press(ptKnob);
  ASSERT_EQ(w.m_nDraggedKnobID, 1004354);
  Move(ptKnob + CPoint2i(nWidth / 4, 0));
  EXPECT_EQ(pGeneral->m_nTroopCount, 1 + nQuarter);
  Move(ptKnob + CPoint2i(nWidth, 0));
  EXPECT_EQ(pGeneral->m_nTroopCount, 1 + nQuarter);
  Release(ptKnob + CPoint2i(nWidth, 0));
  EXPECT_EQ(w.m_nDraggedKnobID, -1);
  EXPECT_EQ(*pPool + pGeneral->m_nTroopCount, nMax / 2 + 1);
  EXPECT_EQ(Caption(904338), W(std::to_string(1 + nQuarter) + " / " + std::to_string(nMax)));

  // Supplies: the middle of the track gives half, a drag past the end all the castle holds.
  const int nSupplies = pCastle->GetResourceAmount(5);
  ASSERT_GT(nSupplies, 100);
  const CDDSprite* pSupplies = Scene().GetSprite(1004352);
  const int ys = pSupplies->m_nY + pSupplies->m_nHeight / 2;
  Click(CPoint2i(pSupplies->m_nX + pSupplies->m_nWidth / 2, ys));
  EXPECT_EQ(w.m_nArmySupplies, CDDModeWrld::SliderStep(pSupplies->m_nWidth / 2, nSupplies, pSupplies->m_nWidth));
  EXPECT_EQ(Caption(1004352), W(std::to_string(w.m_nArmySupplies) + " / " + std::to_string(nSupplies)));
  const CPoint2i ptSupplyKnob = PointOn(1004355);
  Press(ptSupplyKnob);
  Move(ptSupplyKnob + CPoint2i(400, 0));
  EXPECT_EQ(w.m_nArmySupplies, nSupplies);
  EXPECT_EQ(Scene().GetSprite(1004355)->m_nX, pSupplies->m_nX + pSupplies->m_nWidth - 5);
  Move(ptSupplyKnob + CPoint2i(-400, 0));
  EXPECT_EQ(w.m_nArmySupplies, 0);
  Release(ptSupplyKnob);
  EXPECT_EQ(pCastle->GetResourceAmount(5), nSupplies);
}

TEST_F(ArmyPanelTest, APersonWhoMayNotJoinIsRefusedWithEachReason) {
  CDDModeWrld& w = Raised();
  CCastle* pCastle = w.m_pSelectedCastle;
  const std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_FALSE(free.empty());
  CPerson* p = free[0];
  EXPECT_EQ(w.GetArmyJoinBlockers(*p, *pCastle), 0u);
  const int nYear = p->GetCurrentYear();
  const struct {
    const char* what;
    void (*make)(CPerson&, int);
    uint32_t dwBits;
  } cases[] = {
      {"agent", [](CPerson& q, int) { q.m_dwJobFlag = PERSON_JOB_NINJA; }, CDDModeWrld::kJoinGuest},
      {"child", [](CPerson& q, int y) { q.m_nBirthYear = y - 5; },
       CDDModeWrld::kJoinNotOldEnough | CDDModeWrld::kJoinNotActive},
      {"on a task", [](CPerson& q, int) { q.m_nBusyTurns = 3; }, CDDModeWrld::kJoinNotActive},
      {"of another castle", [](CPerson& q, int) { q.m_nBaseCastleID = 1; }, CDDModeWrld::kJoinNotInCity},
  };
  Click(PointOn(1554368));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto saved = std::make_tuple(p->m_dwJobFlag, p->m_nBirthYear, p->m_nBusyTurns, p->m_nBaseCastleID);
    c.make(*p, nYear);
    EXPECT_EQ(w.GetArmyJoinBlockers(*p, *pCastle), c.dwBits);
    const int nTroops = p->m_nTroopCount;
    Click(PointOn(104320 + p->m_nID));
    EXPECT_TRUE(Refused(w));
    EXPECT_FALSE(w.m_listArmyGeneralIDs.Contains(p->m_nID));
    EXPECT_EQ(p->m_nTroopCount, nTroops);
    std::tie(p->m_dwJobFlag, p->m_nBirthYear, p->m_nBusyTurns, p->m_nBaseCastleID) = saved;
  }
  // The refusal names each reason under its heading, in the order of the bits.
  CStringList keys;
  CDDModeWrld::GetArmyJoinRefusalKeys(CDDModeWrld::kJoinNotInCity | CDDModeWrld::kJoinGuest, keys);
  const std::vector<std::string> expected = {
      "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY",
      "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY_IS_GUEST",
      "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY_NOT_IN_CITY"};
  EXPECT_EQ(std::vector<std::string>(keys.m_lstStrings.begin(), keys.m_lstStrings.end()), expected);
}

TEST_F(ArmyPanelTest, AnArmyOfTheCastleIsEditedFromItsEntry) {
  CDDModeWrld& w = Raised();
  CCastle* pCastle = w.m_pSelectedCastle;
  const std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_GE(free.size(), 3u);
  // An army of two under the first, formed on the panel.
  Click(PointOn(1554368));
  Click(PointOn(104320 + free[1]->m_nID));
  Click(PointOn(104320 + free[0]->m_nID));
  Click(PointOn(904348));
  ASSERT_EQ(w.m_nMarshalID, free[0]->m_nID);
  Click(PointOn(904346));
  CWorldArmy* pArmy = Campaign().m_worldArmyList.FindByID(w.m_nEditedArmyID);
  ASSERT_NE(pArmy, nullptr);
  const int32_t nArmyID = pArmy->m_nID;
  pArmy->m_nSupplies = 40;
  const int nCastleSupplies = pCastle->GetResourceAmount(5);
  const int nTroops1 = free[1]->m_nTroopCount;
  Settle(w);
  Char('A');
  Settle(w);
  ASSERT_TRUE(w.m_bArmyPanelOpen);

  // Its entry loads it: its members chosen under their commander, its supplies on the slider.
  ASSERT_NE(Scene().GetSprite(94134 + nArmyID), nullptr);
  EXPECT_TRUE(Scene().GetSprite(94134 + nArmyID)->IsVisible());
  Click(PointOn(94134 + nArmyID));
  ASSERT_TRUE(w.m_bJoinArmyMode);
  EXPECT_EQ(Column(94134 + nArmyID), 2);
  EXPECT_EQ(w.m_listArmyGeneralIDs.GetCount(), 2);
  EXPECT_EQ(w.m_nMarshalID, free[0]->m_nID);
  ASSERT_NE(Scene().GetSprite(1604374), nullptr);
  EXPECT_EQ(Scene().GetSprite(1604374)->GetParent(), Scene().GetSprite(254325 + free[0]->m_nID));
  EXPECT_EQ(w.m_nArmySupplies, 40);
  EXPECT_EQ(Caption(1004352), W("40 / " + std::to_string(nCastleSupplies + 40)));
  // A member keeps his unit type and soldiers.
  EXPECT_EQ(w.m_pEditedGeneral, free[0]);
  const int nType = free[0]->m_nTroopType;
  Click(PointOn(904339 + (nType == 0 ? 1 : 0)));
  EXPECT_EQ(free[0]->m_nTroopType, nType);
  EXPECT_LT(Scene().GetSprite(1004354)->m_fAlpha, 1.0f);

  // The second leaves it, a third joins; OK sends him to the army standing at the castle.
  Click(PointOn(104320 + free[1]->m_nID));
  EXPECT_EQ(free[1]->m_nTroopCount, nTroops1);
  Click(PointOn(104320 + free[2]->m_nID));
  ASSERT_TRUE(w.m_listArmyGeneralIDs.Contains(free[2]->m_nID));
  const CPoint2i ptKnob = PointOn(1004355);
  Press(ptKnob);
  Move(ptKnob + CPoint2i(-100, 0));
  Release(ptKnob + CPoint2i(-100, 0));
  EXPECT_EQ(w.m_nArmySupplies, 0);
  Click(PointOn(904346));
  ASSERT_EQ(Campaign().m_worldArmyList.FindByID(nArmyID), pArmy);
  EXPECT_TRUE(pArmy->m_listPersons.Contains(free[0]));
  EXPECT_TRUE(pArmy->m_listPersons.Contains(free[2]));
  EXPECT_FALSE(pArmy->m_listPersons.Contains(free[1]));
  EXPECT_NE(free[1]->m_nWorldArmyID, nArmyID);
  EXPECT_EQ(pArmy->GetCommander(), free[0]);
  EXPECT_EQ(pArmy->m_nSupplies, 0);
  EXPECT_EQ(pCastle->GetResourceAmount(5), nCastleSupplies + 40);
  EXPECT_FALSE(w.m_bJoinArmyMode);
  EXPECT_FALSE(w.m_bArmyPanelOpen);

  // Emptied, it is disbanded.
  Settle(w);
  Char('A');
  Settle(w);
  Click(PointOn(94134 + nArmyID));
  ASSERT_EQ(w.m_listArmyGeneralIDs.GetCount(), 2);
  Click(PointOn(104320 + free[0]->m_nID));
  Click(PointOn(104320 + free[2]->m_nID));
  Click(PointOn(904346));
  EXPECT_EQ(Campaign().m_worldArmyList.FindByID(nArmyID), nullptr);
  EXPECT_LT(free[0]->m_nWorldArmyID, 0);
  EXPECT_LT(free[2]->m_nWorldArmyID, 0);
  EXPECT_EQ(Scene().GetSprite(94134 + nArmyID), nullptr);
}

TEST_F(ArmyPanelTest, AnArmyAwayFromItsCastleIsJoinedAndLeftByJourneys) {
  CDDModeWrld& w = Raised();
  CCastle* pCastle = w.m_pSelectedCastle;
  const std::vector<CPerson*> free = FreeGenerals(w);
  ASSERT_GE(free.size(), 3u);
  Click(PointOn(1554368));
  Click(PointOn(104320 + free[2]->m_nID));
  Click(PointOn(104320 + free[0]->m_nID));
  Click(PointOn(904348));
  Click(PointOn(904346));
  CWorldArmy* pArmy = Campaign().m_worldArmyList.FindByID(w.m_nEditedArmyID);
  ASSERT_NE(pArmy, nullptr);
  ASSERT_TRUE(pArmy->m_listPersons.Contains(free[2]));
  const int32_t nArmyID = pArmy->m_nID;
  // The army stands at the castle farthest from its own.
  int nFarthest = 0;
  for (const CCastle* c : Campaign().m_castleList.m_lstCastles)
    if (!c->IsSpecialCastle() && pCastle->GetTravelTurnsBetween(pCastle->m_ptPosition, c->m_ptPosition) > nFarthest) {
      nFarthest = pCastle->GetTravelTurnsBetween(pCastle->m_ptPosition, c->m_ptPosition);
      pArmy->m_ptLocation = c->m_ptPosition;
    }
  ASSERT_GE(nFarthest, 2);
  ASSERT_FALSE(pArmy->IsNearCastle(pCastle, 1));
  const int nBack = pCastle->GetTravelTurnsBetween(pArmy->m_ptLocation, pCastle->m_ptPosition);
  ASSERT_GE(nBack, 2);

  // Edited from afar: the newcomer sets out to it, the member who leaves walks home from it.
  Settle(w);
  Char('A');
  Settle(w);
  Click(PointOn(94134 + nArmyID));
  ASSERT_TRUE(w.m_bJoinArmyMode);
  Click(PointOn(104320 + free[2]->m_nID));
  Click(PointOn(104320 + free[1]->m_nID));
  ASSERT_TRUE(w.m_listArmyGeneralIDs.Contains(free[1]->m_nID));
  const uint32_t dwJob = free[2]->m_dwJobFlag;
  Click(PointOn(904346));
  ASSERT_EQ(Campaign().m_worldArmyList.FindByID(nArmyID), pArmy);
  EXPECT_FALSE(pArmy->m_listPersons.Contains(free[1]));
  EXPECT_EQ(free[1]->m_nWorldArmyID, nArmyID);
  EXPECT_EQ(free[1]->m_nBusyTurns, nFarthest);
  EXPECT_FALSE(pArmy->m_listPersons.Contains(free[2]));
  EXPECT_NE(free[2]->m_nWorldArmyID, nArmyID);
  EXPECT_EQ(free[2]->m_nBusyTurns, pCastle->GetTravelTurnsTo(pCastle, pArmy->m_ptLocation));
  EXPECT_EQ(free[2]->m_dwJobFlag, dwJob);
  EXPECT_EQ(pArmy->GetCommander(), free[0]);

  // Called back with one turn of his journey left, he needs the way back less that turn.
  free[1]->m_nBusyTurns = 1;
  Settle(w);
  Char('A');
  Settle(w);
  Click(PointOn(94134 + nArmyID));
  ASSERT_TRUE(w.m_listArmyGeneralIDs.Contains(free[1]->m_nID));
  Click(PointOn(104320 + free[1]->m_nID));
  Click(PointOn(904346));
  EXPECT_EQ(free[1]->m_nWorldArmyID, -1);
  EXPECT_EQ(free[1]->m_nBusyTurns, nBack - 1);
  EXPECT_EQ(pArmy->m_listPersons.GetCount(), 1);
}

TEST_F(ArmyPanelTest, TheArmyMenusEditButtonOpensTheArmyAtItsCastleInUlvoAndIrda) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    SCOPED_TRACE(static_cast<int>(v));
    SetVariantFlag(v);
    CDDModeWrld& w = Begin();
    CCastle* pCastle = Campaign().m_castleList.FindByID(12);
    ASSERT_NE(pCastle, nullptr);
    CPerson* pGeneral = JoinableGeneral(w, *pCastle);
    ASSERT_NE(pGeneral, nullptr);
    CWorldArmy* pArmy = SelectedPlayersArmyAt(w, *pCastle, *pGeneral);
    CDDSprite* pEdit = Scene().GetSprite(60246);
    if (v == EGameVariant::Brask) {
      EXPECT_EQ(pEdit, nullptr);
      continue;
    }
    ASSERT_NE(pEdit, nullptr);
    ASSERT_TRUE(pEdit->IsVisible());
    // The sample set holds no Irda pictures, so the button is pressed and released by its handlers.
    ASSERT_TRUE(w.OnArmyMenuPress(pEdit));
    EXPECT_EQ(w.m_nPressedButtonID, 60246);
    w.OnArmyMenuRelease(60246);
    ASSERT_TRUE(w.m_bArmyPanelOpen);
    // Irda's OK and cancel pictures carry no label.
    EXPECT_EQ(Caption(904346), u"<none>");
    EXPECT_EQ(Caption(904347), u"<none>");
    EXPECT_EQ(w.m_pSelectedCastle, pCastle);
    EXPECT_TRUE(w.m_bJoinArmyMode);
    EXPECT_EQ(w.m_nEditedArmyID, pArmy->m_nID);
    EXPECT_TRUE(w.m_listArmyGeneralIDs.Contains(pGeneral->m_nID));
    EXPECT_EQ(w.m_nMarshalID, pGeneral->m_nID);
    EXPECT_EQ(Column(94134 + pArmy->m_nID), 2);
  }
}

TEST_F(ArmyPanelTest, AnArmyBuildsADelayTerrainOnlyAwayFromCastlesAndOtherTerrains) {
  // The sample set opens no Pemra campaign: the Brask one, whose army menu gains Pemra's stone.
  CDDModeWrld& w = Begin();
  SetVariantFlag(EGameVariant::Pemra);
  w.CreateArmyMenu();
  CCastle* pCastle = Campaign().m_castleList.FindByID(12);
  ASSERT_NE(pCastle, nullptr);
  CPerson* pGeneral = JoinableGeneral(w, *pCastle);
  ASSERT_NE(pGeneral, nullptr);
  CWorldArmy* pArmy = SelectedPlayersArmyAt(w, *pCastle, *pGeneral);
  CDDSprite* pStone = Scene().GetSprite(60247);
  ASSERT_NE(pStone, nullptr);
  ASSERT_TRUE(pStone->IsVisible());
  CNation* pNation = pArmy->m_pBaseCastle->m_pNation;
  ASSERT_NE(pNation, nullptr);
  const int nTerritories = Campaign().m_territoryList.GetCount();
  // Beside its castle: refused with the reason.
  ASSERT_TRUE(w.OnArmyMenuPress(pStone));
  w.OnArmyMenuRelease(60247);
  CDDDialog* pDialog = w.m_pCurrentDialog ? w.m_pCurrentDialog : w.m_pendingDialogs.GetFirst();
  ASSERT_NE(pDialog, nullptr);
  EXPECT_EQ(dynamic_cast<CDDDlgConfirm*>(pDialog), nullptr);
  EXPECT_TRUE(Refused(w));
  EXPECT_EQ(Campaign().m_territoryList.GetCount(), nTerritories);
  // A place 45 away from every castle and every gate and village.
  CPoint2i ptFree(-1, -1);
  for (int y = 0; y < 2000 && ptFree.m_nX < 0; y += 25)
    for (int x = 0; x < 2000 && ptFree.m_nX < 0; x += 25)
      if (w.CanBuildDelayTerrainAt(CPoint2i(x, y))) ptFree = CPoint2i(x, y);
  ASSERT_GE(ptFree.m_nX, 0);
  for (const CCastle* c : Campaign().m_castleList.m_lstCastles)
    if (!c->IsSpecialCastle()) {
      EXPECT_GT(std::hypot(c->m_ptPosition.m_nX - ptFree.m_nX, c->m_ptPosition.m_nY - ptFree.m_nY), 45);
    }
  pArmy->m_ptLocation = ptFree;
  w.OnArmyMenuRelease(60247);
  auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(w.m_pCurrentDialog ? w.m_pCurrentDialog : w.m_pendingDialogs.GetFirst());
  ASSERT_NE(pConfirm, nullptr);
  // No leaves nothing; Yes lays the stones, with their own symbol, and marks the nation.
  pConfirm->m_bYes = false;
  w.HandleMapDialogResult(pConfirm);
  EXPECT_EQ(Campaign().m_territoryList.GetCount(), nTerritories);
  pConfirm->m_bYes = true;
  w.HandleMapDialogResult(pConfirm);
  Refused(w);
  ASSERT_EQ(Campaign().m_territoryList.GetCount(), nTerritories + 1);
  const CTerritory* pTerrain = nullptr;
  for (const CTerritory* t : Campaign().m_territoryList.m_lstTerritories)
    if (CDDModeWrld::IsDelayTerrain(t)) pTerrain = t;
  ASSERT_NE(pTerrain, nullptr);
  EXPECT_EQ(pTerrain->m_ptLocation, ptFree);
  EXPECT_EQ(pTerrain->m_nNationID, pNation->m_nID);
  ASSERT_NE(Scene().GetSprite(1794616 + pTerrain->m_nID), nullptr);
  EXPECT_TRUE(pNation->m_dwVariantWord2 & 0x10000u);
  EXPECT_FALSE(pStone->IsVisible());
  w.SelectArmy(pArmy->m_nID);
  EXPECT_FALSE(pStone->IsVisible());
  // No more stones within 45 of them; the gates' sprites leave them their own symbol.
  EXPECT_FALSE(w.CanBuildDelayTerrainAt(ptFree + CPoint2i(30, 0)));
  EXPECT_EQ(w.BuildDelayTerrain(pArmy), nullptr);
  w.CreateGateSprites();
  EXPECT_EQ(Scene().GetSprite(1794616 + pTerrain->m_nID)->m_fAlpha, 1.0f);
}

TEST_F(ArmyPanelTest, EveryHeadingAndTabOfTheTableHasItsCaptionAndTip) {
  Raised();
  auto text = [](const CTextBlock* p) { return p && p->HasText() ? std::u16string(p->GetText()) : std::u16string(); };
  std::vector<int32_t> ids;
  for (const auto& [nFirst, nLast] : {std::pair{104268, 104278}, {104280, 104288}, {104290, 104296}, {104298, 104304},
                                      {104306, 104311}, {104314, 104318}})
    for (int32_t nID = nFirst; nID <= nLast; ++nID) ids.push_back(nID);
  for (int32_t nID : ids) {
    const CDDSprite* p = Scene().GetSprite(nID);
    ASSERT_NE(p, nullptr) << nID;
    EXPECT_FALSE(text(p->GetCaption()).empty()) << nID;
    ASSERT_NE(p->GetTooltipSprite(), nullptr) << nID;
    EXPECT_FALSE(text(p->GetTooltipSprite()->GetCaption()).empty()) << nID;
  }
}

TEST_F(ArmyPanelTest, TheTableHasHeadersAndItsFirstPageTheGeneralColumns) {
  CDDModeWrld& w = Raised(6);
  // Page 1's headings show side by side with their captions; the other pages' wait hidden.
  for (int32_t nID = 104268; nID <= 104278; ++nID) {
    const CDDSprite* p = Scene().GetSprite(nID);
    ASSERT_NE(p, nullptr) << nID;
    EXPECT_TRUE(p->IsVisible()) << nID;
    EXPECT_NE(p->GetCaption(), nullptr) << nID;
    if (nID > 104268) {
      EXPECT_EQ(p->m_nX, Scene().GetSprite(nID - 1)->m_nX + Scene().GetSprite(nID - 1)->m_nWidth);
    }
  }
  for (int32_t nID : {104280, 104290, 104298, 104311}) {
    ASSERT_NE(Scene().GetSprite(nID), nullptr) << nID;
    EXPECT_FALSE(Scene().GetSprite(nID)->IsVisible()) << nID;
  }
  // The columns of each row stand under their headings, shown for the rows of the window.
  const CPerson* pRuler = nullptr;
  for (const CPerson* p : w.m_castlePersons)
    if (p->IsRuler()) pRuler = p;
  ASSERT_NE(pRuler, nullptr) << "the capital holds the ruler";
  for (size_t i = 0; i < w.m_castlePersons.size(); ++i) {
    const CPerson* p = w.m_castlePersons[i];
    const int32_t n = p->m_nID;
    SCOPED_TRACE(n);
    const CTextBlock* pAge = Scene().GetTextBlock(n + 100198);
    const CTextBlock* pLoyalty = Scene().GetTextBlock(n + 300202);
    const CTextBlock* pFamily = Scene().GetTextBlock(n + 400204);
    const CTextBlock* pSex = Scene().GetTextBlock(n + 450205);
    ASSERT_TRUE(pAge && pLoyalty && pFamily && pSex && Scene().GetTextBlock(n + 50197) && Scene().GetTextBlock(n + 350203));
    EXPECT_EQ(std::u16string(pAge->GetText()), W(std::to_string(p->GetAge(p->GetCurrentYear()))));
    EXPECT_EQ(std::u16string(pLoyalty->GetText()), p->IsRuler() ? u"--" : W(std::to_string(p->m_nLoyalty)));
    const bool bFamily = p == pRuler || pRuler->IsCloseRelativeOf(*p);
    EXPECT_EQ(std::u16string(pFamily->GetText()), bFamily ? u"X" : u"");
    EXPECT_EQ(pAge->m_nX, Scene().GetSprite(104270)->m_nX);
    EXPECT_EQ(pSex->m_nX, Scene().GetSprite(104277)->m_nX);
    EXPECT_EQ((pAge->m_dwFlags & RF_HIDDEN) == 0, i < 12);
    // The row's tiny portrait hangs under it, hidden on page 1.
    const CDDSprite* pTiny = Scene().GetSprite(154323 + n);
    ASSERT_NE(pTiny, nullptr);
    EXPECT_EQ(pTiny->GetParent(), Scene().GetSprite(104320 + n));
    EXPECT_FALSE(pTiny->IsVisible());
  }
  EXPECT_EQ(std::u16string(Scene().GetTextBlock(pRuler->m_nID + 400204)->GetText()), u"X");
  // Page 2 hides page 1's headings and columns and shows its own headings.
  Click(PointOn(104315));
  EXPECT_EQ(w.m_nPersonListPage, 2);
  EXPECT_FALSE(Scene().GetSprite(104270)->IsVisible());
  EXPECT_TRUE(Scene().GetSprite(104281)->IsVisible());
  EXPECT_NE(Scene().GetTextBlock(w.m_castlePersons.front()->m_nID + 100198)->m_dwFlags & RF_HIDDEN, 0u);

  // Each other page shows its own columns under its headings for the rows of the window only.
  ASSERT_GT(w.m_castlePersons.size(), 12u);
  const CPerson* pFirst = w.m_castlePersons.front();
  const CPerson* pThirteenth = w.m_castlePersons[12];
  const struct {
    int32_t nTab, nHeading, nBlock;
    std::u16string str;
  } pages[] = {
      {104315, 104281, 600209, W(std::to_string(pFirst->GetLeadership(true, false)))},
      {104315, 104285, 800213, W(std::to_string(pFirst->GetUnitSkill(4, true)))},
      {104316, 104292, 1100220, W(std::to_string(pFirst->m_reward.m_nBattlesLost))},
      {104316, 104295, 1250223, pFirst == pRuler || pRuler->IsCloseRelativeOf(*pFirst) ? u"X" : u""},
      {104317, 104300, 1450228, W(std::to_string(pFirst->GetMaxDivisionsByTitle()))},
      {104318, 104309, 1850237, W(std::to_string(pFirst->CountSpecialItems()))},
  };
  for (const auto& c : pages) {
    SCOPED_TRACE(c.nBlock);
    Click(PointOn(c.nTab));
    EXPECT_EQ(w.m_nPersonListPage, c.nTab - 104313);
    const CTextBlock* pValue = Scene().GetTextBlock(pFirst->m_nID + c.nBlock);
    ASSERT_NE(pValue, nullptr);
    EXPECT_EQ(std::u16string(pValue->GetText()), c.str);
    EXPECT_EQ(pValue->m_nX, Scene().GetSprite(c.nHeading)->m_nX);
    EXPECT_EQ(pValue->m_dwFlags & RF_HIDDEN, 0u);
    ASSERT_NE(Scene().GetTextBlock(pThirteenth->m_nID + c.nBlock), nullptr);
    EXPECT_NE(Scene().GetTextBlock(pThirteenth->m_nID + c.nBlock)->m_dwFlags & RF_HIDDEN, 0u);
    // Page 1's columns stay hidden on every other page.
    EXPECT_NE(Scene().GetTextBlock(pFirst->m_nID + 100198)->m_dwFlags & RF_HIDDEN, 0u);
  }
  // On the family page a right click on the ruler's spouse portrait shows the spouse.
  const CPerson* pSpouse = Campaign().m_personList.FindById(pRuler->m_nSpouseID);
  ASSERT_NE(pSpouse, nullptr) << "the sample ruler is married";
  ASSERT_EQ(w.m_nPersonListPage, 5);
  const auto rulerRow = std::find(w.m_castlePersons.begin(), w.m_castlePersons.end(), pRuler);
  ASSERT_LT(rulerRow - w.m_castlePersons.begin(), 12);
  const CDDSprite* pSpousePortrait = Scene().GetSprite(204324 + pRuler->m_nID);
  ASSERT_NE(pSpousePortrait, nullptr);
  EXPECT_TRUE(pSpousePortrait->IsVisible());
  Send(plat::WM_RBUTTONDOWN, PointOn(204324 + pRuler->m_nID));
  const auto* pInfo = dynamic_cast<const CDDDlgUlvoGeneralInfo*>(w.m_pCurrentDialog);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_pPerson, pSpouse);
  EXPECT_TRUE(Refused(w));
  // The rows' text blocks of every page go with the panel.
  const int32_t nFirstID = pFirst->m_nID;
  Char('A');
  Settle(w);
  for (int32_t nBlock : {100198, 600209, 1100220, 1450228, 1850237})
    EXPECT_EQ(Scene().GetTextBlock(nFirstID + nBlock), nullptr) << nBlock;
}

}  // namespace
