// The campaign map's look on the sample campaign, headless: the screen entered for a saved
// sample game with a composing renderer, its look operations called directly, the sprites read
// back and a composed frame compared at fixed points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgNationColorChange.h"
#include "campaign/SavedGameSlotInfo.h"
#include "dialogs/DialogParts.h"
#include "engine2d/image/CellPicture.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/math/Date.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldPort.h"
#include "nations/WrldPortList.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "persons/Territory.h"
#include "platform/Clock.h"
#include "sampledata/MapLookFiles.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleCampaign.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "shell/OptionsInfo.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "WorldMapTestSupport.h"

namespace {

// Each test brings up the campaign map through its fixture, calls a look operation directly, and
// reads the result back from sprites (column, row, position, caption), from picture pixels or from
// a composed frame. Sprites and image sets are found by number, a base id plus the id of the
// nation, castle or army, so those sums must match the ones the map uses. Campaign objects are
// changed straight in memory, so the refresh that follows is what carries a change to the screen.
// The game variant is shared global state: tests that switch it through SetVariant and use the map
// again set Brask back. The text helpers turn captions and localized blocks into plain strings for
// comparison.
class MapLookTest : public WorldMapTest {
 protected:
  // The checks run from left to right, so a missing sprite, a sprite without a caption and a
  // caption without text all give an empty string instead of a crash. Because of that, comparing
  // two missing texts succeeds; where it matters, a test also asserts that the sprite exists or
  // that the text is not empty.
  static std::u16string Caption(const CDDSprite* p) {
    return p && p->GetCaption() && p->GetCaption()->HasText() ? std::u16string(p->GetCaption()->GetText())
                                                              : std::u16string();
  }
  static std::u16string Text(const CTextBlock* p) {
    return p && p->HasText() ? std::u16string(p->GetText()) : std::u16string();
  }
  // Looks the text up at the moment of the call, so expectations follow the loaded language data
  // and no wording is fixed here. An unknown tag that yields a null block ends as an empty string
  // through Text.
  static std::u16string Local(const char* pszKey) { return Text(DLG_GetTextBlockByTag(pszKey)); }
};

// ---- Clan colours and flags ----

TEST_F(MapLookTest, ClanColourIndexAndBaseColourTakeTheirFallbacks) {
  CDDModeWrld& w = Start();
  CNation* pPlayer = w.FindNation(sampledata::kSamplePlayerNationID);
  ASSERT_NE(pPlayer, nullptr);
  // Both ends of the range are tried from either side: 17 is the last index kept as it is, 18 the
  // first that falls back to 10, and -1 lies just below the range. The fallback applies to a
  // nation with an odd colour; an id that belongs to no nation gives -1 instead, as the check
  // after the loop shows.
  const struct {
    int32_t nColour, nIndex;
  } cases[] = {{3, 3}, {0, 0}, {17, 17}, {18, 10}, {-1, 10}, {40, 10}};
  for (const auto& c : cases) {
    pPlayer->m_nColourID = c.nColour;
    EXPECT_EQ(w.GetClanColorIndex(pPlayer->m_nID), c.nIndex) << c.nColour;
  }
  EXPECT_EQ(w.GetClanColorIndex(999), -1);
  // A purple clan keeps the key colour; the others take their conversion's colour for it.
  pPlayer->m_nColourID = 5;
  EXPECT_EQ(w.GetBaseColorForClan(pPlayer->m_nID), 0xCC2996u);
  pPlayer->m_nColourID = 3;
  EXPECT_EQ(w.GetBaseColorForClan(pPlayer->m_nID), sampledata::NationColour(3));
  // The colour was written straight into the nation, so the stored map is rebuilt before it is
  // read. GetBaseColorForClan above already followed the new colour; GetClanBaseColor is checked
  // against the rebuilt map.
  w.RecomputeClanBaseColorMap();
  EXPECT_EQ(w.GetClanBaseColor(pPlayer->m_nID), sampledata::NationColour(3));
  // The special nation of Brask has no entry.
  uint32_t v = 0;
  EXPECT_FALSE(w.m_mapClanBaseColor.Find(24, v));
  // Without the conversion the colour is 0, the fault is logged and drawing goes on.
  w.m_colorConversionDB.m_aConversions.clear();
  // The array and its count are separate fields, so both are reset to make the table really empty.
  w.m_colorConversionDB.m_nCount = 0;
  // Reading the log here drops what was written so far, so the search below can only match lines
  // written by the next call.
  NewLog();
  EXPECT_EQ(w.GetBaseColorForClan(pPlayer->m_nID), 0u);
  EXPECT_NE(NewLog().find("warning: invalid table index found in CDDModeWrld::GetBaseColorForClan"),
            std::string::npos);
}

// Sprites hold their image set by pointer. When a nation's flag is loaded again, the sprites that
// showed the old set have to be moved to the new one, while sprites of other nations keep theirs.
// One sprite of each kind is made here to see both.
TEST_F(MapLookTest, ReloadingANationsFlagsKeepsItsSpritesWithTheNewPicture) {
  CDDModeWrld& w = Start();
  CDDScrollScene& s = Scene();
  const int32_t nPlayer = sampledata::kSamplePlayerNationID, nOther = sampledata::kSampleSecondNationID;
  ASSERT_NE(s.GetImageSet(2639 + nPlayer), nullptr);
  CDDSprite* pMine = s.NewFixedSprite2(s.GetImageSet(2639 + nPlayer), 777001, 10, 10, 5);
  CDDSprite* pTheirs = s.NewFixedSprite2(s.GetImageSet(2639 + nOther), 777002, 40, 10, 5);
  // Kept as a pointer, not as an id: the last check wants the very same set object, so a reload
  // under the same id would be noticed too.
  const CDDImageSet* pTheirSet = pTheirs->m_pImageSet;
  // The old colour is read before the reload, because afterwards the scene holds the new set under
  // this id. Without the later comparison against it, a reload that changed nothing could pass if
  // both flags looked alike.
  const uint32_t before = pMine->m_pImageSet->m_pImage->GetPixelColor(10, 10);
  // Flag -1 loads flag 000.
  w.FindNation(nPlayer)->m_nFlagID = -1;
  w.ReloadNationFlagImages(w.FindNation(nPlayer));
  ASSERT_NE(pMine->m_pImageSet, nullptr);
  EXPECT_EQ(pMine->m_pImageSet, s.GetImageSet(2639 + nPlayer));
  EXPECT_TRUE(pMine->IsVisible());
  CMyImage flag000;
  // The expected pixel comes from the flag file itself, loaded independently of the scene, so the
  // test does not depend on what colours the sample flag has.
  ASSERT_EQ(flag000.Load(FILE_AddVariantFolder("images\\cmn\\nationflags\\cmn_btn_NationFlag000Mini.bmp").c_str(), false),
            S_OK);
  EXPECT_EQ(pMine->m_pImageSet->m_pImage->GetPixelColor(10, 10), flag000.GetPixelColor(10, 10));
  EXPECT_NE(pMine->m_pImageSet->m_pImage->GetPixelColor(10, 10), before);
  // The reloaded sets keep their anchors.
  EXPECT_EQ(CPoint2i(pMine->m_pImageSet->m_nDrawOffsetX, pMine->m_pImageSet->m_nDrawOffsetY), CPoint2i(-17, -37));
  // A nation has two flag sets, the small one at 2639 plus its id and the large one at 2556 plus
  // its id. Both are reloaded, and each has its own anchor offset.
  const CDDImageSet* pLarge = s.GetImageSet(2556 + nPlayer);
  ASSERT_NE(pLarge, nullptr);
  EXPECT_EQ(CPoint2i(pLarge->m_nDrawOffsetX, pLarge->m_nDrawOffsetY), CPoint2i(-36, -77));
  // Another nation's sprites are untouched.
  EXPECT_EQ(pTheirs->m_pImageSet, pTheirSet);
}

TEST_F(MapLookTest, TheClanColourReplacesThePurpleOfAPictureOrLeavesItWithoutAConversion) {
  CDDModeWrld& w = Start();
  CDDScrollScene& s = Scene();
  const std::string strTemplate = FILE_AddVariantFolder("images\\wrld\\ColoredNationImages\\wrld_anim_CityDotGeneric.bmp");
  // Loads the template anew under an id of its own. ApplyClanColorToSprite rewrites the picture in
  // place, so a picture that was coloured once no longer holds the purple that the next case
  // needs.
  auto fresh = [&](int32_t nID) {
    CDDImageSet* pSet = s.NewImageSet(strTemplate.c_str(), nID, 1, 1, nullptr, true);
    EXPECT_NE(pSet, nullptr);
    return pSet;
  };
  // Reads the centre pixel, which lies on the dot, and masks off the top byte so that only red,
  // green and blue are compared.
  auto middle = [](const CDDImageSet* pSet) {
    return pSet->m_pImage->GetPixelColor(pSet->m_pImage->m_nWidth / 2, pSet->m_pImage->m_nHeight / 2) & 0xFFFFFF;
  };
  // A colour outside 0..17 is the colour of no nation (10).
  const struct {
    int32_t nColour, nExpected;
  } cases[] = {{3, 3}, {0, 0}, {17, 17}, {-1, 10}, {18, 10}};
  int32_t nID = 777100;
  for (const auto& c : cases) {
    CDDImageSet* pSet = fresh(nID++);
    ASSERT_NE(pSet, nullptr);
    // The colour before the change is compared as well, so a case cannot pass just because the
    // template already had the expected colour.
    const uint32_t before = middle(pSet);
    w.ApplyClanColorToSprite(pSet, c.nColour);
    EXPECT_EQ(middle(pSet), sampledata::NationColour(c.nExpected) & 0xFFFFFF) << c.nColour;
    EXPECT_NE(middle(pSet), before) << c.nColour;
  }
  // Without the conversion the picture stays as it was, and the fault is logged.
  w.m_colorConversionDB.m_aConversions.clear();
  w.m_colorConversionDB.m_nCount = 0;
  // A fresh picture again: the point here is that the purple stays, which could not be seen on one
  // that had already been converted.
  CDDImageSet* pSet = fresh(nID);
  ASSERT_NE(pSet, nullptr);
  const uint32_t before = middle(pSet);
  NewLog();
  w.ApplyClanColorToSprite(pSet, 3);
  EXPECT_EQ(middle(pSet), before);
  EXPECT_NE(NewLog().find("no conversion \"Purple To green_cyan\""), std::string::npos);
  w.ApplyClanColorToSprite(nullptr, 3);  // no picture: nothing to do
}

TEST_F(MapLookTest, NationsSharingAColourAreToldApartAndRedrawnInTheNewOne) {
  CDDModeWrld& w = StartIdle();
  CDDScrollScene& s = Scene();
  CNation* pPlayer = w.FindNation(sampledata::kSamplePlayerNationID);
  ASSERT_NE(pPlayer, nullptr);
  // Another nation with an army takes the player's colour.
  CNation* pOther = nullptr;
  // The test on pOther keeps the first match. An army is required because the picture of that army
  // is checked further down.
  for (CWorldArmy* p : Campaign().m_worldArmyList.m_lstArmies)
    if (p->GetNationID() != pPlayer->m_nID && !pOther) pOther = p->GetNation();
  ASSERT_NE(pOther, nullptr);
  ASSERT_NE(ArmyOf(pPlayer->m_nID), nullptr);
  const int32_t nShared = pPlayer->m_nColourID;
  pOther->m_nColourID = nShared;
  w.RefreshNationColors();
  ASSERT_NE(pPlayer->m_nColourID, pOther->m_nColourID);
  // Which of the two nations gives way is left open. The one that still has the shared colour is
  // the keeper, and the other is followed through the rest of the test.
  CNation* pChanged = pPlayer->m_nColourID == nShared ? pOther : pPlayer;
  EXPECT_EQ((pChanged == pPlayer ? pOther : pPlayer)->m_nColourID, nShared);
  const int32_t k = pChanged->m_nColourID;
  // The colour is added to base ids of image sets below, so it has to be a real index from 0 to 17
  // before it is used like that.
  ASSERT_TRUE(k >= 0 && k <= 17);
  EXPECT_EQ(w.GetClanBaseColor(pChanged->m_nID), sampledata::NationColour(k));
  // One notice, of the nation that changed.
  std::vector<const CDlgNationColorChange*> notices;
  for (CDDDialog* p : w.m_pendingDialogs.m_lstDialogs)
    if (auto* pNotice = dynamic_cast<const CDlgNationColorChange*>(p)) notices.push_back(pNotice);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]->m_pNation, pChanged);
  // Its army's pictures are those of the new colour.
  const CWorldArmy* pArmy = ArmyOf(pChanged->m_nID);
  ASSERT_NE(pArmy, nullptr);
  ASSERT_NE(Sprite(pArmy->m_nID + 80274), nullptr);
  // The picture of an army or castle is chosen by image set, one set for each colour, so a
  // recolour shows as another set id: with colour 7 the army's dot would come from
  // WRLD_SET_ARMY_DOT + 7.
  EXPECT_EQ(Sprite(pArmy->m_nID + 80274)->m_pImageSet->m_nID, WRLD_SET_ARMY_DOT + k);
  // On the composed frame its castle's dot is drawn in the new clan colour.
  const CCastle* pCastle = nullptr;
  for (const CCastle* p : pChanged->m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle() && !pCastle) pCastle = p;
  ASSERT_NE(pCastle, nullptr);
  const CDDSprite* pDot = Sprite(pCastle->m_nID + WRLD_SPRITE_CITY_DOT);
  ASSERT_NE(pDot, nullptr);
  EXPECT_EQ(pDot->m_pImageSet->m_nID, WRLD_SET_CITY_DOT + k);
  // The splash of the entry would cover the dot in the composed frame, so it is faded out first.
  // The limit of 100 steps keeps a splash that never hides from hanging the test.
  for (int i = 0; i < 100 && Sprite(WRLD_SPRITE_SPLASH)->IsVisible(); ++i) w.UpdateCampaignStartSpriteFadeOut();
  s.PrepareForRendering();
  ASSERT_EQ(m_pRenderer->RenderScene(&s), S_OK);
  EXPECT_EQ(m_pRenderer->m_pImageBuffer->GetPixelColor(pDot->m_nX + pDot->m_nWidth / 2, pDot->m_nY + pDot->m_nHeight / 2),
            sampledata::NationColour(k) & 0xFFFFFF);
  // Distinct colours stay: no change, no second notice.
  w.RefreshNationColors();
  EXPECT_EQ(pChanged->m_nColourID, k);
  // The notice from the first refresh is still waiting in the queue, so a total of one after the
  // second refresh means that none was added.
  size_t nNotices = 0;
  for (CDDDialog* p : w.m_pendingDialogs.m_lstDialogs) nNotices += dynamic_cast<CDlgNationColorChange*>(p) ? 1 : 0;
  EXPECT_EQ(nNotices, 1u);
}

TEST_F(MapLookTest, PortsShowTheirCastlesClanColourAndFollowANewOwner) {
  CDDModeWrld& w = Start();
  CCampaignData& c = Campaign();
  CNation* pPlayer = w.FindNation(sampledata::kSamplePlayerNationID);
  CNation* pOther = w.FindNation(sampledata::kSampleSecondNationID);
  CCastle* pCapital = pPlayer->GetCapital();
  ASSERT_NE(pCapital, nullptr);
  ASSERT_NE(w.GetClanColorIndex(pPlayer->m_nID), w.GetClanColorIndex(pOther->m_nID));
  // The sample map has no ports: one of the capital, one of nobody, one beyond the sprite band.
  auto port = [&](int32_t nID, int32_t nCastle, CPoint2i pt) {
    // m_nReserved1 carries the id of the castle the port belongs to, or -1 for a port of nobody.
    // For an owned port the link is needed in both directions, which is why the capital's
    // m_nPortID is set separately below.
    auto* p = new CWrldPort;
    p->m_nID = nID;
    p->m_nReserved1 = nCastle;
    p->m_ptPosition = pt;
    c.m_portList.Add(p);
  };
  const CPoint2i at = pCapital->m_ptPosition + CPoint2i(90, 30);
  port(0, pCapital->m_nID, at);
  pCapital->m_nPortID = 0;
  port(1, -1, at + CPoint2i(200, 0));
  port(WRLD_PORT_SPRITES, -1, at + CPoint2i(400, 0));
  // Has to come after the ports are added and linked, since the sprites are made from the list as
  // it stands. Port ids index a fixed band of sprites: the port numbered WRLD_PORT_SPRITES is one
  // past its end and must get none.
  w.CreatePortSprites();
  ASSERT_NE(Scene().GetImageSet(WRLD_SET_PORT), nullptr);
  // Column 0 is the port without an owner, and the eighteen clan colours follow, shifted by one:
  // colour index 3 shows column 4, and index 17 the last column, 18.
  EXPECT_EQ(Scene().GetImageSet(WRLD_SET_PORT)->m_nCols, 19);
  EXPECT_GT(Scene().GetImageSet(WRLD_SET_PORT)->m_nCellWidth, 4);  // the sample picture, not the blank
  const CDDSprite* pOwned = Sprite(WRLD_SPRITE_PORT_FIRST);
  const CDDSprite* pFree = Sprite(WRLD_SPRITE_PORT_FIRST + 1);
  ASSERT_NE(pOwned, nullptr);
  ASSERT_NE(pFree, nullptr);
  EXPECT_EQ(Sprite(WRLD_SPRITE_PORT_FIRST + WRLD_PORT_SPRITES), nullptr);
  EXPECT_TRUE(pOwned->IsVisible());
  // The port's point has to fall within the sprite's width; the exact anchor is left open.
  EXPECT_LE(pOwned->m_nX, at.m_nX);
  EXPECT_GE(pOwned->m_nX + pOwned->m_nWidth, at.m_nX);
  EXPECT_EQ(pOwned->GetColumn(), w.GetClanColorIndex(pPlayer->m_nID) + 1);
  EXPECT_EQ(pFree->GetColumn(), 0);
  // Ports 1 and 2 would stand where the city panel and the status area are if their band began
  // right below them: those keep their own pictures.
  for (int32_t nID : {WRLD_SPRITE_CITY_PANEL, WRLD_SPRITE_STATUS_AREA}) {
    ASSERT_NE(Sprite(nID), nullptr) << nID;
    EXPECT_NE(Sprite(nID)->m_pImageSet, Scene().GetImageSet(WRLD_SET_PORT)) << nID;
  }
  // The castle changes hands: its port takes the new owner's colour.
  pCapital->m_pNation = pOther;
  // Only the castle is passed. Its port is reached through m_nPortID, so without that link the
  // port would keep the old owner's colour.
  w.UpdateCastleSprites(pCapital);
  EXPECT_EQ(pOwned->GetColumn(), w.GetClanColorIndex(pOther->m_nID) + 1);
}

TEST_F(MapLookTest, ACastlesMapIconFileFollowsTheVariantsTableOfPlaces) {
  CDDModeWrld& w = Start();
  // The flags word is global and also holds bits that have nothing to do with the variant, so the
  // whole word is saved and put back at the end.
  const uint32_t dwFlags = g_dwGameFlags;
  const char* const kCountry = "images\\wrld\\wrld_icon_city_Country.bmp";
  const char* const kGeneric = "images\\wrld\\wrld_icon_city.bmp";
  const struct {
    uint32_t dwVariant;
    int32_t nCastle;
    const char* pszFile;
  } cases[] = {
      // Pemra names castles 1 to 29; the valley of 2 shares its picture with 28 and 29.
      {GAMEFLAG_PEMRA, 1, "images\\wrld\\wrld_icon_city_Aldmoor.BMP"},
      {GAMEFLAG_PEMRA, 2, "images\\wrld\\wrld_icon_city_Veskel.BMP"},
      {GAMEFLAG_PEMRA, 3, "images\\wrld\\wrld_icon_city_Corrin.BMP"},
      {GAMEFLAG_PEMRA, 28, "images\\wrld\\wrld_icon_city_Veskel.BMP"},
      {GAMEFLAG_PEMRA, 29, "images\\wrld\\wrld_icon_city_Veskel.BMP"},
      {GAMEFLAG_PEMRA, 30, kGeneric},
      {GAMEFLAG_PEMRA, 0, kGeneric},
      {GAMEFLAG_PEMRA, -1, kCountry},
      // Brask names 1 to 37; any other castle shows the country.
      {GAMEFLAG_BRASK, 1, "images\\wrld\\wrld_icon_city_Ardun.bmp"},
      {GAMEFLAG_BRASK, 37, "images\\wrld\\wrld_icon_city_Moffat.bmp"},
      {GAMEFLAG_BRASK, 38, kCountry},
      {GAMEFLAG_BRASK, 0, kCountry},
      {GAMEFLAG_BRASK, -1, kCountry},
      // The others have no table.
      {GAMEFLAG_OZUL, 1, kGeneric},
      {GAMEFLAG_ULVO, 12, kGeneric},
      {0, 12, kGeneric},
      {0, -1, kCountry},
  };
  for (const auto& c : cases) {
    // Clears whatever variant bit was set before adding the case's own, so that exactly one
    // variant is in force, or none when dwVariant is 0. The other bits stay. The expected path
    // goes through FILE_AddVariantFolder under the same flags, so both sides change folder
    // together.
    g_dwGameFlags = (dwFlags & ~GAMEFLAG_ANY_VARIANT) | c.dwVariant;
    EXPECT_EQ(w.GetCityIconFileName(c.nCastle), FILE_AddVariantFolder(c.pszFile).c_str()) << c.dwVariant << " " << c.nCastle;
  }
  g_dwGameFlags = dwFlags;
}

TEST_F(MapLookTest, TheStatusAreaShowsTheSelectedCastlesFlag) {
  CDDModeWrld& w = Start();
  const CDDSprite* pFlag = Sprite(WRLD_SPRITE_CASTLE_FLAG);
  ASSERT_NE(pFlag, nullptr);
  const CDDSprite* pArea = Sprite(WRLD_SPRITE_STATUS_AREA);
  ASSERT_NE(pArea, nullptr);
  EXPECT_EQ(pFlag->GetParent(), pArea);
  EXPECT_EQ(pFlag->m_nX - pArea->m_nX, 240);
  EXPECT_EQ(pFlag->m_nY - pArea->m_nY, 41);
  EXPECT_TRUE(pFlag->IsVisible());
  // The flag's picture is picked by the nation's flag number, not by the nation's id as in the
  // reloaded sets above. The status area shows the player's flag here because his castle is the
  // one selected at the start.
  EXPECT_EQ(pFlag->m_pImageSet->m_nID, 203219 + w.FindNation(sampledata::kSamplePlayerNationID)->m_nFlagID);
  w.ShowCastleNationFlag(nullptr);
  EXPECT_FALSE(pFlag->IsVisible());
}

// ---- The zones of influence ----

class InfluenceTest : public MapLookTest {
 protected:
  // Dereferences the overlay's cell picture without a check, so the overlay set must exist and
  // hold one. While a test has lent the set a whole picture instead, neither this nor At may be
  // called.
  const CCellPicture& Overlay() { return *Scene().GetImageSet(WRLD_SET_INFLUENCE_OVERLAY)->m_pCellPicture; }
  // The overlay's colour at a map pixel.
  uint32_t At(int x, int y) { return Overlay().GetPixelColor(x, y); }
  // Asks which castle the cell belongs to and gives that castle's nation, so ownership of land
  // follows from the castles. A cell without a castle gives -1.
  int32_t NationAt(int cx, int cy) {
    const CCastle* p = Campaign().m_influenceMap.GetCityAt(CPoint2i(cx, cy));
    return p ? p->GetNationID() : -1;
  }
  // The cell types from 59 to 64, both included, count as water.
  bool IsWater(int cx, int cy) {
    const int t = Campaign().m_influenceMap.GetCellType(CPoint2i(cx, cy));
    return t >= 59 && t <= 64;
  }
  // A land cell whose right neighbour is land of another nation, both playing nations.
  bool FindBorder(int& cx, int& cy) {
    const CPathMapInformation& map = Campaign().m_landPathMap;
    // The search starts at 1 and stops short of the far edges, so every neighbour read below lies
    // on the map.
    for (int y = 1; y + 1 < map.GetRows(); ++y)
      for (int x = 1; x + 2 < map.GetColumns(); ++x) {
        // Looks at a pair of horizontal neighbours, the left one owned by a and the right one by
        // b.
        const int32_t a = NationAt(x, y), b = NationAt(x + 1, y);
        // Beyond the border on the right, the cells above, below and to the left must be land of
        // nation a. The found cell then has a border on its right side alone, so its left edge can
        // be expected in the plain colour. Nation 24 is left out because its land is drawn in the
        // neutral row.
        if (a != b && a >= 0 && b >= 0 && a != 24 && b != 24 && !IsWater(x, y) && !IsWater(x + 1, y) &&
            NationAt(x, y - 1) == a && NationAt(x, y + 1) == a && NationAt(x - 1, y) == a &&
            !IsWater(x, y - 1) && !IsWater(x, y + 1) && !IsWater(x - 1, y)) {
          cx = x;
          cy = y;
          return true;
        }
      }
    return false;
  }
};

TEST_F(InfluenceTest, WithBothButtonsOffNothingIsDrawn) {
  CDDModeWrld& w = Start();
  ASSERT_NE(Sprite(WRLD_SPRITE_BTN_INFLUENCE), nullptr);
  ASSERT_NE(Sprite(WRLD_SPRITE_BTN_TREATY), nullptr);
  // The map decides what to draw from the columns of the two buttons, and column 2 means pressed.
  // Neither is pressed here, so the call has to leave the overlay as it was.
  w.UpdateInfluenceMap();
  // The overlay stays the one black pixel it starts as.
  EXPECT_EQ(Overlay().GetWidth(), 1);
  EXPECT_EQ(Overlay().GetHeight(), 1);
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(Sprite(WRLD_SPRITE_OVERLAY)->m_nWidth, 1);
}

TEST_F(InfluenceTest, ClanModeColoursEachNationWithBordersWhereNationsMeet) {
  CDDModeWrld& w = Start();
  // Sets the button's pressed state by its column, which is what UpdateInfluenceMap looks at. No
  // click handler runs, so the update is called by hand.
  Sprite(WRLD_SPRITE_BTN_INFLUENCE)->SetColumn(2);
  w.UpdateInfluenceMap();
  const CPathMapInformation& map = Campaign().m_landPathMap;
  // The overlay is measured in map pixels, one for one, so a map position can be used directly to
  // read its colour.
  ASSERT_EQ(Overlay().GetWidth(), map.GetColumns() * CAMPAIGN_CELL_WIDTH);
  ASSERT_EQ(Overlay().GetHeight(), map.GetRows() * CAMPAIGN_CELL_HEIGHT);
  EXPECT_EQ(Sprite(WRLD_SPRITE_OVERLAY)->m_nWidth, Overlay().GetWidth());
  EXPECT_EQ(Sprite(WRLD_SPRITE_OVERLAY)->m_nHeight, Overlay().GetHeight());
  // Held as its cells: a tile sheet and a grid, not the whole picture.
  EXPECT_EQ(Scene().GetImageSet(WRLD_SET_INFLUENCE_OVERLAY)->m_pImage, nullptr);
  // The limit is 4 MiB, 4194304 bytes. At three bytes a pixel a whole picture takes columns * rows
  // * cell width * cell height * 3, which this form of storage is meant to stay well clear of.
  EXPECT_LT(Overlay().GetHeldBytes(), size_t{4} << 20);
  int cx = 0, cy = 0;
  ASSERT_TRUE(FindBorder(cx, cy));
  const int32_t a = NationAt(cx, cy), b = NationAt(cx + 1, cy);
  const int ra = w.GetClanColorIndex(a), rb = w.GetClanColorIndex(b);
  // The cell's top left corner in map pixels. A cell is 42 wide, so offset 21 is its middle, 41
  // its last column, and 42 already the first column of the neighbour.
  const int x0 = cx * CAMPAIGN_CELL_WIDTH, y0 = cy * CAMPAIGN_CELL_HEIGHT;
  // The cell's middle in its nation's colour, its right edge a border; the neighbour's left edge
  // a border in its own row.
  EXPECT_EQ(At(x0 + 21, y0 + 14), sampledata::NationColour(ra) & 0xFFFFFF);
  // A border is drawn on both sides of the line, each side in the border shade of its own nation:
  // offset 41 takes a's shade and offset 42 takes b's.
  EXPECT_EQ(At(x0 + 41, y0 + 14), sampledata::InfluenceBorderColour(ra) & 0xFFFFFF);
  EXPECT_EQ(At(x0 + 1, y0 + 14), sampledata::NationColour(ra) & 0xFFFFFF);  // same nation on the left
  EXPECT_EQ(At(x0 + 42, y0 + 14), sampledata::InfluenceBorderColour(rb) & 0xFFFFFF);
  // Water is drawn in row 10 without borders; a cell of the special nation in row 10 too.
  bool bWater = false, bSpecial = false;
  // Walks the map until one water cell and one land cell of nation 24 have been seen. Water has to
  // turn up; the special nation's land is checked if the sample has some, and its absence is no
  // failure.
  for (int y = 0; y < map.GetRows() && !(bWater && bSpecial); ++y)
    for (int x = 0; x < map.GetColumns(); ++x) {
      const int px = x * CAMPAIGN_CELL_WIDTH, py = y * CAMPAIGN_CELL_HEIGHT;
      if (!bWater && IsWater(x, y)) {
        bWater = true;
        // The corner pixel tells whether a border was drawn, the middle one which row was used.
        // Both have the plain colour of row 10, so the water cell has no border of its own even
        // where it touches land.
        EXPECT_EQ(At(px, py), sampledata::NationColour(10) & 0xFFFFFF);
        EXPECT_EQ(At(px + 21, py + 14), sampledata::NationColour(10) & 0xFFFFFF);
      }
      if (!bSpecial && !IsWater(x, y) && NationAt(x, y) == 24) {
        bSpecial = true;
        EXPECT_EQ(At(px + 21, py + 14), sampledata::NationColour(10) & 0xFFFFFF);
      }
    }
  EXPECT_TRUE(bWater);
}

TEST_F(InfluenceTest, RelationModeDrawsAlliesLikeThePlayerAndTradePartnersAsNeutral) {
  CDDModeWrld& w = Start();
  CNation* pPlayer = w.FindNation(sampledata::kSamplePlayerNationID);
  // Pressing the treaty button is not enough on its own: the mode number, set next, is what makes
  // the map colour by relation.
  Sprite(WRLD_SPRITE_BTN_TREATY)->SetColumn(2);
  w.m_nInfluenceMapMode = 2;
  // A playing nation not at war with the player: once an ally, once only a trade partner.
  CNation* pOther = nullptr;
  // Without a test on pOther the last nation that fits is taken. Being at war would hide the
  // effect of the treaties set below, so such nations are passed over.
  for (CNation* p : Campaign().m_nationList.m_lstNations)
    if (p != pPlayer && !p->IsSpecialNation() && !pPlayer->IsAtWarWith(p)) pOther = p;
  ASSERT_NE(pOther, nullptr);
  auto cellOf = [&](int32_t nNation) {
    // Samples the cell under the nation's capital, which surely belongs to it. The nation needs a
    // capital, because the result is used without a check; the loop over enemies below tests for
    // one first.
    const CCastle* pCapital = Campaign().m_castleList.FindCapitalOfNation(w.FindNation(nNation));
    return Campaign().m_landPathMap.PointToCell(pCapital->m_ptPosition);
  };
  auto middle = [&](const CPoint2i& cell) {
    return At(cell.m_nX * CAMPAIGN_CELL_WIDTH + 21, cell.m_nY * CAMPAIGN_CELL_HEIGHT + 14);
  };
  // A military treaty is kept on both sides, so it is entered in both nations here and taken out
  // of both later.
  pPlayer->m_setMilitaryTreaties.Insert(pOther->m_nID);
  pOther->m_setMilitaryTreaties.Insert(pPlayer->m_nID);
  w.UpdateInfluenceMap();
  // In this mode the rows stand for relations and not for clans: row 11 for the player and his
  // allies, row 0 for enemies at war with him, and row 10 for the rest, trade partners included.
  EXPECT_EQ(middle(cellOf(pPlayer->m_nID)), sampledata::NationColour(11) & 0xFFFFFF);
  EXPECT_EQ(middle(cellOf(pOther->m_nID)), sampledata::NationColour(11) & 0xFFFFFF);
  for (CNation* p : Campaign().m_nationList.m_lstNations)
    if (pPlayer->IsAtWarWith(p) && Campaign().m_castleList.FindCapitalOfNation(p)) {
      EXPECT_EQ(middle(cellOf(p->m_nID)), sampledata::NationColour(0) & 0xFFFFFF) << p->m_nID;
    }
  pPlayer->m_setMilitaryTreaties.Erase(pOther->m_nID);
  pOther->m_setMilitaryTreaties.Erase(pPlayer->m_nID);
  // The military treaty was removed just before, so the trade treaty is the one relation left. The
  // overlay keeps its old picture until it is updated again.
  pPlayer->m_setTradeTreaties.Insert(pOther->m_nID);
  w.UpdateInfluenceMap();
  EXPECT_EQ(middle(cellOf(pOther->m_nID)), sampledata::NationColour(10) & 0xFFFFFF);
}

TEST_F(InfluenceTest, TheComposedFrameShowsEachAreaInItsColourWithABorderBetween) {
  CDDModeWrld& w = Start();
  Sprite(WRLD_SPRITE_BTN_INFLUENCE)->SetColumn(2);
  w.UpdateInfluenceMap();
  int cx = 0, cy = 0;
  ASSERT_TRUE(FindBorder(cx, cy));
  const int ra = w.GetClanColorIndex(NationAt(cx, cy)), rb = w.GetClanColorIndex(NationAt(cx + 1, cy));
  // A point on the line between the two cells: the first pixel column of the right cell, 14 rows
  // down. The points taken from the frame are counted from here.
  const CPoint2i edge((cx + 1) * CAMPAIGN_CELL_WIDTH, cy * CAMPAIGN_CELL_HEIGHT + 14);
  CDDScrollScene& s = Scene();
  s.CentreOn(edge);
  Sprite(WRLD_SPRITE_SPLASH)->SetVisible(false);  // the splash of the entry has faded
  // Draws the same view with or without the overlay, so the difference between two results is the
  // overlay's doing and nothing else's.
  auto compose = [&](bool bOverlay) {
    Sprite(WRLD_SPRITE_OVERLAY)->SetVisible(bOverlay);
    s.PrepareForRendering();
    EXPECT_EQ(m_pRenderer->RenderScene(&s), S_OK);
    std::vector<uint32_t> px;
    const CPoint2i top = s.GetView().GetTopLeft();
    // The four offsets are the middle of the left cell (-21), its last column (-1), the first
    // column of the right cell (0) and that cell's middle (21). Subtracting the view's corner
    // turns map pixels into frame pixels, which works as long as the view is not zoomed.
    for (int dx : {-21, -1, 0, 21})
      px.push_back(m_pRenderer->m_pImageBuffer->GetPixelColor(edge.m_nX + dx - top.m_nX, edge.m_nY - top.m_nY));
    return px;
  };
  // The frame with the overlay is composed second, which leaves the overlay visible for the pick
  // further down.
  const std::vector<uint32_t> without = compose(false), with = compose(true);
  // The sum of the differences in red, green and blue, from 0 for equal colours to 765 for black
  // against white.
  auto distance = [](uint32_t a, uint32_t b) {
    int d = 0;
    for (int k = 0; k < 24; k += 8) d += std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF));
    return d;
  };
  // Each point moved toward the colour the overlay has there.
  const uint32_t targets[4] = {sampledata::NationColour(ra), sampledata::InfluenceBorderColour(ra),
                               sampledata::InfluenceBorderColour(rb), sampledata::NationColour(rb)};
  // The overlay is blended with the map below it, so no exact colour can be expected. The test
  // asks instead that each point changed and came closer to the overlay's own colour there.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(with[i], without[i]) << i;
    EXPECT_LT(distance(with[i], targets[i] & 0xFFFFFF), distance(without[i], targets[i] & 0xFFFFFF)) << i;
  }
  // The pick under the cursor never finds the overlay.
  const CPoint2i top = s.GetView().GetTopLeft();
  // The pick takes a screen position, hence the subtraction. The overlay covers the whole map and
  // would be hit everywhere; it has to be passed over and still be visible afterwards.
  const CDDSprite* pHit = w.GetSpriteAtPointBelowOverlay(edge - top);
  EXPECT_TRUE(pHit == nullptr || pHit->m_nID != WRLD_SPRITE_OVERLAY);
  EXPECT_TRUE(Sprite(WRLD_SPRITE_OVERLAY)->IsVisible());
}

TEST_F(InfluenceTest, TheComposedFrameShowsEveryNationsAreaInItsOwnColour) {
  CDDModeWrld& w = Start();
  Sprite(WRLD_SPRITE_BTN_INFLUENCE)->SetColumn(2);
  w.UpdateInfluenceMap();
  Sprite(WRLD_SPRITE_SPLASH)->SetVisible(false);
  const CPathMapInformation& map = Campaign().m_landPathMap;
  // Far from castles and armies, whose pictures stand above the overlay.
  auto clear = [&](const CPoint2i& pt) {
    // A castle or army rules a point out only if it is nearer than 120 both across and down, so
    // the area kept free is a square around each of them.
    for (const CCastle* p : Campaign().m_castleList.m_lstCastles)
      if (std::abs(p->m_ptPosition.m_nX - pt.m_nX) < 120 && std::abs(p->m_ptPosition.m_nY - pt.m_nY) < 120) return false;
    for (const CWorldArmy* p : Campaign().m_worldArmyList.m_lstArmies)
      if (std::abs(p->m_ptLocation.m_nX - pt.m_nX) < 120 && std::abs(p->m_ptLocation.m_nY - pt.m_nY) < 120) return false;
    return true;
  };
  // A land cell inside the nation's area, its eight neighbours of the nation too.
  auto inside = [&](int32_t nNation, CPoint2i& ptOut) {
    for (int y = 1; y + 1 < map.GetRows(); ++y)
      for (int x = 1; x + 1 < map.GetColumns(); ++x) {
        bool bAll = true;
        // bAll also stands in the loop conditions, so the scan of the nine cells stops at the
        // first one that is foreign or water. With all nine of one nation the middle cell has no
        // border, and its centre shows the plain colour.
        for (int dy = -1; dy <= 1 && bAll; ++dy)
          for (int dx = -1; dx <= 1 && bAll; ++dx)
            bAll = NationAt(x + dx, y + dy) == nNation && !IsWater(x + dx, y + dy);
        const CPoint2i pt(x * CAMPAIGN_CELL_WIDTH + 21, y * CAMPAIGN_CELL_HEIGHT + 14);
        if (bAll && clear(pt)) {
          ptOut = pt;
          return true;
        }
      }
    return false;
  };
  CDDScrollScene& s = Scene();
  // Centres the view on the point before each drawing, so points anywhere on the map can be
  // compared. The view's corner is read after the centring, since the scene may hold the view back
  // at the map's edge.
  auto compose = [&](const CPoint2i& pt, bool bOverlay) {
    s.CentreOn(pt);
    Sprite(WRLD_SPRITE_OVERLAY)->SetVisible(bOverlay);
    s.PrepareForRendering();
    EXPECT_EQ(m_pRenderer->RenderScene(&s), S_OK);
    const CPoint2i top = s.GetView().GetTopLeft();
    return m_pRenderer->m_pImageBuffer->GetPixelColor(pt.m_nX - top.m_nX, pt.m_nY - top.m_nY) & 0xFFFFFF;
  };
  auto distance = [](uint32_t a, uint32_t b) {
    int d = 0;
    for (int k = 0; k < 24; k += 8) d += std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((b >> k) & 0xFF));
    return d;
  };
  int nNations = 0;
  std::vector<int> rows;
  for (const CNation* pNation : Campaign().m_nationList.m_lstNations) {
    // Nations without a capital have no area to look for, and the special nation is drawn in the
    // neutral row, so neither has a colour of its own to check.
    if (pNation->IsSpecialNation() || !Campaign().m_castleList.FindCapitalOfNation(pNation)) continue;
    CPoint2i pt;
    ASSERT_TRUE(inside(pNation->m_nID, pt)) << pNation->m_nID;
    const int nRow = w.GetClanColorIndex(pNation->m_nID);
    const uint32_t colour = sampledata::NationColour(nRow) & 0xFFFFFF;
    // The overlay's own pixel is the nation's colour; the composed frame moves toward it.
    EXPECT_EQ(At(pt.m_nX, pt.m_nY), colour) << pNation->m_nID;
    const uint32_t without = compose(pt, false), with = compose(pt, true);
    EXPECT_LT(distance(with, colour), distance(without, colour)) << pNation->m_nID;
    rows.push_back(nRow);
    ++nNations;
  }
  EXPECT_GE(nNations, 2);
  // Each nation has a colour of its own.
  std::sort(rows.begin(), rows.end());
  // After sorting, equal colour rows stand next to each other, so finding no equal neighbours
  // proves that the nations' colours all differ.
  EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end());
}

TEST_F(InfluenceTest, TheComposedFramesAreThoseOfTheWholeOverlayPicture) {
  CDDModeWrld& w = Start();
  Sprite(WRLD_SPRITE_BTN_INFLUENCE)->SetColumn(2);
  w.UpdateInfluenceMap();
  Sprite(WRLD_SPRITE_SPLASH)->SetVisible(false);
  CDDScrollScene& s = Scene();
  CDDImageSet& set = *s.GetImageSet(WRLD_SET_INFLUENCE_OVERLAY);
  const CDDImageSet& tiles = *s.GetImageSet(WRLD_SET_INFLUENCE_TILES);
  const CPathMapInformation& map = Campaign().m_landPathMap;
  const int nCols = map.GetColumns(), nRows = map.GetRows();
  const int cw = CAMPAIGN_CELL_WIDTH, ch = CAMPAIGN_CELL_HEIGHT, tw = tiles.m_nCellWidth, th = tiles.m_nCellHeight;
  // The whole picture made as the map made it, a 24-bit pixel for every map pixel: each cell the
  // tile of its nation's colour row (water and cells of no playing nation row 10) and of its four
  // borders (left 8, top 4, right 2, bottom 1, where the neighbour is of another nation or
  // water), stretched to the cell by nearest neighbours.
  auto rowOf = [&](int cx, int cy) {
    // A cell without a castle gives nation -1 and therefore a null nation here, which ends in row
    // 10 like water and the special nation.
    const CNation* p = w.FindNation(NationAt(cx, cy));
    if (IsWater(cx, cy) || !p || p->IsSpecialNation()) return 10;
    return w.GetClanColorIndex(p->m_nID);
  };
  // Clamps the position, so a neighbour beyond the map's edge is judged by the edge cell itself.
  // For a land cell on the edge that means no water there, and the border on that side depends on
  // the nation comparison alone.
  auto water = [&](int cx, int cy) { return IsWater(std::clamp(cx, 0, nCols - 1), std::clamp(cy, 0, nRows - 1)); };
  CMyImage whole;
  // Create takes the height first, then the width and the bytes of a row, three for each pixel
  // with no padding.
  ASSERT_TRUE(whole.Create(nRows * ch, nCols * cw, nCols * cw * 3, IMGFMT_BGR24));
  for (int cy = 0; cy < nRows; ++cy)
    for (int cx = 0; cx < nCols; ++cx) {
      const int nRow = rowOf(cx, cy);
      int nFlags = 0;
      // Water cells keep flag 0 and so the tile without borders, even beside land. A land cell
      // gets a border towards water also when both cells belong to the same nation.
      if (!IsWater(cx, cy)) {
        const int32_t n = NationAt(cx, cy);
        if (NationAt(cx - 1, cy) != n || water(cx - 1, cy)) nFlags |= 8;
        if (NationAt(cx, cy - 1) != n || water(cx, cy - 1)) nFlags |= 4;
        if (NationAt(cx + 1, cy) != n || water(cx + 1, cy)) nFlags |= 2;
        if (NationAt(cx, cy + 1) != n || water(cx, cy + 1)) nFlags |= 1;
      }
      for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
          // The flags choose the tile's column and the colour row its line in the sheet. Borders
          // left and right give 8 + 2 = 10, so the pixel comes from column 10. The terms x * tw /
          // cw and y * th / ch scale the offset within the cell down to the tile, rounding down.
          const uint32_t c = tiles.m_pImage->GetPixelColor(nFlags * tw + x * tw / cw, nRow * th + y * th / ch);
          // The offset is computed in 64 bits, so a large map cannot overflow it. The format
          // stores blue first, hence the order of the three writes.
          uint8_t* d = whole.m_pPixels + int64_t{whole.m_nPitch} * (cy * ch + y) + 3 * (int64_t{cx} * cw + x);
          d[0] = static_cast<uint8_t>(ColorBlue(c));
          d[1] = static_cast<uint8_t>(ColorGreen(c));
          d[2] = static_cast<uint8_t>(ColorRed(c));
        }
    }
  // Frames of a view scrolled to a border at zoom 1, half way out and all the way out; in each
  // the overlay's pixels the whole picture's.
  int cx = 0, cy = 0;
  ASSERT_TRUE(FindBorder(cx, cy));
  auto compose = [&] {
    s.PrepareForRendering();
    EXPECT_EQ(m_pRenderer->RenderScene(&s), S_OK);
    const CMyImage& b = *m_pRenderer->m_pImageBuffer;
    // Copies the whole buffer, because the next drawing overwrites it. Two such copies can be
    // compared byte by byte, since they come from the same buffer with the same row length.
    return std::vector<uint8_t>(b.m_pPixels, b.m_pPixels + int64_t{b.m_nPitch} * b.m_nHeight);
  };
  auto asWholePicture = [&](auto draw) {
    // Lends the overlay's set the full picture for one drawing: the cells are moved out, the
    // picture goes in, and both are put back before returning. The picture is a local object of
    // this test, so the set must not keep the pointer to it.
    std::unique_ptr<CCellPicture> pCells = std::move(set.m_pCellPicture);
    set.m_pImage = &whole;
    auto frame = draw();
    set.m_pImage = nullptr;
    set.m_pCellPicture = std::move(pCells);
    return frame;
  };
  const double zooms[] = {1.0, -1.0, -3.0};
  for (const double dZoom : zooms) {
    // The zoom is set before centring, because the size of the view depends on it. The view is
    // read afterwards, since the cell changed below has to lie within it.
    s.SetZoom(dZoom);
    s.CentreOn(CPoint2i((cx + 1) * cw, cy * ch + 14));
    const CRect2i view = s.GetView();
    SCOPED_TRACE(testing::Message() << "zoom " << s.m_dZoom << " view " << view.m_nLeft << "," << view.m_nTop << " "
                                    << view.m_nRight - view.m_nLeft << "x" << view.m_nBottom - view.m_nTop);
    Sprite(WRLD_SPRITE_OVERLAY)->SetVisible(false);
    const std::vector<uint8_t> bare = compose();
    Sprite(WRLD_SPRITE_OVERLAY)->SetVisible(true);
    const std::vector<uint8_t> cells = compose();
    const std::vector<uint8_t> expected = asWholePicture(compose);
    // Guards against an empty comparison: if the overlay drew nothing at this zoom, the cells and
    // the whole picture would agree and prove nothing.
    EXPECT_NE(cells, bare);
    EXPECT_TRUE(cells == expected);
    // A cell on view showing another tile shows in the frame.
    const CPoint2i cell((view.m_nLeft + view.m_nRight) / 2 / cw, (view.m_nTop + view.m_nBottom) / 2 / ch);
    const int32_t nBlock = set.m_pCellPicture->GetCell(cell.m_nX, cell.m_nY);
    // Moves the cell on by 112 blocks and wraps at the block count, so the new index stays valid.
    // The frame has to differ from the expected one now, which shows that the comparison above
    // would notice a single wrong cell. The old block is put back before the next zoom.
    set.m_pCellPicture->SetCell(cell.m_nX, cell.m_nY, (nBlock + 7 * 16) % set.m_pCellPicture->GetBlockCount());
    EXPECT_FALSE(compose() == expected);
    set.m_pCellPicture->SetCell(cell.m_nX, cell.m_nY, nBlock);
  }
  // Every pixel read from the overlay is the whole picture's.
  for (int y = -1; y <= whole.m_nHeight; y += 7)
    for (int x = -1; x <= whole.m_nWidth; x += 13)
      if (At(x, y) != whole.GetPixelColor(x, y)) {
        // Stops at the first difference, so that one mistake does not produce a failure for each
        // point. The loops take steps of 7 and 13 and start at -1, so reads outside the picture
        // have to agree too.
        ADD_FAILURE() << "pixel " << x << "," << y;
        return;
      }
}

// ---- Markers ----

TEST_F(MapLookTest, ReachMarkersShowReachableCellsWithinThePointsLeftAndStopAtThePool) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  ASSERT_NE(pArmy, nullptr);
  ASSERT_NE(pArmy->m_pPathMap, nullptr);
  const CPathMapInformation& map = *pArmy->m_pPathMap;
  // The markers are a fixed pool of sprites made with the map. Showing cells makes them visible
  // and places them, so they have to start hidden for the count below to mean something.
  for (int i = 0; i < WRLD_REACH_MARKERS; ++i) ASSERT_FALSE(Sprite(WRLD_SPRITE_REACH_FIRST + i)->IsVisible());
  pArmy->m_bFortified = false;
  pArmy->m_dMovePointsLeft = 10;
  pArmy->m_mapReachableCells.RemoveAll();
  const CPoint2i cell = map.PointToCell(pArmy->m_ptLocation);
  const int32_t n0 = map.CellToIndex(cell), n1 = map.CellToIndex(cell + CPoint2i(1, 0)),
                n2 = map.CellToIndex(cell + CPoint2i(2, 0));
  // The map goes from cell index to cost. The costs here lie on both sides of the 10 points left:
  // 3 is within, 10 is just within, and 11 is beyond and must get no marker.
  pArmy->m_mapReachableCells.SetAt(static_cast<uint32_t>(n0), 3);
  pArmy->m_mapReachableCells.SetAt(static_cast<uint32_t>(n1), 10);  // just the points left
  pArmy->m_mapReachableCells.SetAt(static_cast<uint32_t>(n2), 11 | (5u << 14));
  w.ShowReachableCells(pArmy);
  std::vector<CPoint2i> shown;
  // Sprites are placed by their top left corner, so half their size is added to get the centre,
  // which is what has to match the cell's centre. The order is the pool's own, so the cells must
  // come out in the order expected below.
  for (int i = 0; i < WRLD_REACH_MARKERS; ++i)
    if (const CDDSprite* p = Sprite(WRLD_SPRITE_REACH_FIRST + i); p->IsVisible())
      shown.push_back(CPoint2i(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2));
  const std::vector<CPoint2i> expected = {map.CellIndexToCentre(n0), map.CellIndexToCentre(n1)};
  EXPECT_EQ(shown, expected);
  // A fortified army leaves the markers as they were.
  pArmy->m_bFortified = true;
  pArmy->m_mapReachableCells.RemoveAll();
  // The army has no reachable cells any more, yet the second marker from before is still visible
  // afterwards: the call returned without touching the pool. Clearing the markers is a step of its
  // own.
  w.ShowReachableCells(pArmy);
  EXPECT_TRUE(Sprite(WRLD_SPRITE_REACH_FIRST + 1)->IsVisible());
  w.HideReachMarkers();
  EXPECT_FALSE(Sprite(WRLD_SPRITE_REACH_FIRST)->IsVisible());
}

TEST_F(MapLookTest, AReachableCellNearAnOwnCastleIsMarkedEvenWithAForeignCastleNearer) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  ASSERT_TRUE(pArmy && pArmy->m_pPathMap && pArmy->m_pBaseCastle);
  const CPathMapInformation& map = *pArmy->m_pPathMap;
  CCastle& own = *pArmy->m_pBaseCastle;
  CCastle* pForeign = nullptr;
  for (CCastle* p : Campaign().m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle() && p->m_pNation && p->m_pNation != own.m_pNation) pForeign = p;
  ASSERT_NE(pForeign, nullptr);
  pArmy->m_bFortified = false;
  pArmy->m_dMovePointsLeft = 10;
  pArmy->m_mapReachableCells.RemoveAll();
  // The one reachable cell is the one the army's own base castle stands on, so the outcome depends
  // only on which castles are near it.
  const int32_t nCell = map.CellToIndex(map.PointToCell(own.m_ptPosition));
  pArmy->m_mapReachableCells.SetAt(static_cast<uint32_t>(nCell), 1);
  w.ShowReachableCells(pArmy);
  ASSERT_TRUE(Sprite(WRLD_SPRITE_REACH_FIRST)->IsVisible());
  ASSERT_EQ(Sprite(WRLD_SPRITE_REACH_FIRST)->GetColumn(), 0);  // the own castle's cell
  // A foreign castle right on the cell's centre does not hide the own castle within 45.
  const CPoint2i saved = pForeign->m_ptPosition;
  // Puts the foreign castle nearer to the cell than the own one, which stands at its own point
  // somewhere in that cell. A search that looked at the nearest castle alone would now choose the
  // foreign one and change the marker's column.
  pForeign->m_ptPosition = map.CellIndexToCentre(nCell);
  w.ShowReachableCells(pArmy);
  EXPECT_EQ(Sprite(WRLD_SPRITE_REACH_FIRST)->GetColumn(), 0);
  pForeign->m_ptPosition = saved;
}

TEST_F(MapLookTest, OnlyAPlayingNationAtWarMakesAReachableCellThreatened) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  ASSERT_TRUE(pArmy && pArmy->m_pPathMap);
  CWorldArmy* pEnemy = nullptr;
  // An army of the same type as the player's is wanted, and the last one that fits is used.
  for (CWorldArmy* p : Campaign().m_worldArmyList.m_lstArmies)
    if (p && p->GetNation() && p->GetNationID() != sampledata::kSamplePlayerNationID &&
        p->m_nType == pArmy->m_nType)
      pEnemy = p;
  ASSERT_NE(pEnemy, nullptr);
  CNation& enemy = *pEnemy->GetNation();
  const CPathMapInformation& map = *pArmy->m_pPathMap;
  // The cell under the enemy army, far from the player's castles.
  const int32_t nCell = map.CellToIndex(map.PointToCell(pEnemy->m_ptLocation));
  // Places the enemy exactly on the cell's centre, so that its distance from the marked cell is
  // zero and any limit on distance is met.
  pEnemy->SetLocation(map.CellIndexToCentre(nCell));
  pArmy->m_bFortified = false;
  pArmy->m_dMovePointsLeft = 10;
  pArmy->m_mapReachableCells.RemoveAll();
  pArmy->m_mapReachableCells.SetAt(static_cast<uint32_t>(nCell), 1);
  // The war is entered on the enemy's side, and that is enough for the cell to count as
  // threatened.
  enemy.m_setAtWar.Insert(sampledata::kSamplePlayerNationID);
  w.ShowReachableCells(pArmy);
  ASSERT_TRUE(Sprite(WRLD_SPRITE_REACH_FIRST)->IsVisible());
  // Column 0 is the threatened marker and column 9 the ordinary one, as the second drawing below
  // shows.
  EXPECT_EQ(Sprite(WRLD_SPRITE_REACH_FIRST)->GetColumn(), 0);
  // The same army under the special nation of the variant is no threat here.
  const int32_t nSaved = enemy.m_nID;
  // The id is overwritten in the nation itself, so the army, its place and the war stay exactly as
  // they were and only the kind of nation differs. The true id has to go back, since other objects
  // find the nation by it.
  enemy.m_nID = 24;
  ASSERT_TRUE(enemy.IsSpecialNation());
  w.ShowReachableCells(pArmy);
  EXPECT_EQ(Sprite(WRLD_SPRITE_REACH_FIRST)->GetColumn(), 9);
  enemy.m_nID = nSaved;
}

TEST_F(MapLookTest, EveryMarkerPoolStopsAtItsEndAndLeavesTheNextPoolAlone) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  ASSERT_TRUE(pArmy && pArmy->m_pPathMap);
  const CPathMapInformation& map = *pArmy->m_pPathMap;
  // Must be larger than each of the marker pools used here, or the test would never reach their
  // ends. If a pool grows past it, this number has to grow too.
  const int nItems = 1500;
  ASSERT_GE(map.GetColumns() * map.GetRows(), nItems);
  // Counts the visible sprites in a run of ids. It is used both for the pool that should be full
  // and for the one behind it, which should have stayed empty.
  auto shown = [&](int32_t nFirst, int nCount) {
    int n = 0;
    for (int i = 0; i < nCount; ++i) n += Sprite(nFirst + i)->IsVisible();
    return n;
  };
  // More reachable cells than reach or attack markers, all cheap enough for both.
  pArmy->m_bFortified = false;
  pArmy->m_dMovePointsLeft = 10;
  pArmy->m_mapReachableCells.RemoveAll();
  for (int i = 0; i < nItems; ++i) pArmy->m_mapReachableCells.SetAt(static_cast<uint32_t>(i), 1);
  w.ShowReachableCells(pArmy);
  // With 1500 cells at cost 1 and 10 points left, each would deserve a marker. The drawing has to
  // stop at the pool's size; going on would run into ids that belong to other sprites.
  EXPECT_EQ(shown(WRLD_SPRITE_REACH_FIRST, WRLD_REACH_MARKERS), WRLD_REACH_MARKERS);
  EXPECT_EQ(shown(WRLD_SPRITE_ATTACK_FIRST, WRLD_ATTACK_MARKERS), 0);
  // In Irda every reachable cell cheaper than 3.8 is within close reach.
  SetVariant(EGameVariant::Irda);
  // The variant is switched for this one call, because the rule for close reach is read inside it.
  // The cost of 1 lies under the limit of 3.8, so all 1500 cells qualify.
  w.ShowAttackRange(pArmy);
  SetVariant(EGameVariant::Brask);
  EXPECT_EQ(shown(WRLD_SPRITE_ATTACK_FIRST, WRLD_ATTACK_MARKERS), WRLD_ATTACK_MARKERS);
  EXPECT_EQ(shown(WRLD_SPRITE_ROUTE_FIRST, WRLD_ROUTE_MARKERS), 0);
  // A route longer than the route and supply pools, back and forth between two cells.
  const CPoint2i a = map.CellCentre(map.PointToCell(pArmy->m_ptLocation));
  const CPoint2i b = a + CPoint2i(CAMPAIGN_CELL_WIDTH, 0);
  pArmy->m_listWaypoints.RemoveAll();
  pArmy->m_listScratchPoints.RemoveAll();
  pArmy->m_listPath.RemoveAll();
  // With an empty forecast the supply markers below still have to be drawn, one for each route
  // point up to the end of their pool.
  pArmy->m_listSupplyForecast.m_lstValues.clear();
  for (int i = 0; i <= nItems; ++i) {
    // Even steps stand on a and odd ones on b, so two neighbouring cells make a route of 1501
    // points without leaving the map. The scratch points feed the route markers and the path feeds
    // the supply markers.
    pArmy->m_listScratchPoints.AddTail(i % 2 ? b : a);
    pArmy->m_listPath.AddTail(i % 2 ? b : a);
  }
  w.m_pSelectedArmy = pArmy;
  w.ShowArmyRoute();
  EXPECT_EQ(w.m_nRouteElementCount, WRLD_ROUTE_MARKERS);
  EXPECT_EQ(shown(WRLD_SPRITE_ROUTE_FIRST, WRLD_ROUTE_MARKERS), WRLD_ROUTE_MARKERS);
  EXPECT_EQ(shown(WRLD_SPRITE_SUPPLY_FIRST, WRLD_SUPPLY_MARKERS), 0);
  CDDSprite* pButton = Scene().GetSprite(WRLD_SPRITE_BTN_SUPPLY_LINE);
  if (!pButton)
    pButton = Scene().NewFixedSprite2(Scene().GetImageSet(WRLD_SET_BTN_TREATY), WRLD_SPRITE_BTN_SUPPLY_LINE, 0, 0, 1);
  pButton->SetColumn(2);
  EXPECT_EQ(w.ShowRouteSupplyMarkers(100), WRLD_SUPPLY_MARKERS);
  EXPECT_EQ(w.m_nRouteSupplyMarkerCount, WRLD_SUPPLY_MARKERS);
  EXPECT_EQ(shown(WRLD_SPRITE_SUPPLY_FIRST, WRLD_SUPPLY_MARKERS), WRLD_SUPPLY_MARKERS);
}

TEST_F(MapLookTest, RouteMarkersAndLinesShowWhatTheArmyReachesThisTurn) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  ASSERT_NE(pArmy, nullptr);
  const CPathMapInformation& map = *pArmy->m_pPathMap;
  // The army is moved to the centre of its cell, so that the route points built from here by whole
  // cell widths are centres too.
  const CPoint2i from = map.CellCentre(map.PointToCell(pArmy->m_ptLocation));
  pArmy->SetLocation(from);
  pArmy->m_listScratchPoints.RemoveAll();
  pArmy->m_listWaypoints.RemoveAll();
  std::vector<double> sums;
  double sum = 0;
  CPoint2i prev = from;
  for (int i = 1; i <= 3; ++i) {
    const CPoint2i pt = from + CPoint2i(i * CAMPAIGN_CELL_WIDTH, 0);
    pArmy->m_listScratchPoints.AddTail(pt);
    // Adds up the cost from cell to cell in the order of the route. The sums are kept so that the
    // army can be given exactly the cost of a chosen point.
    sum += map.GetMoveCost(map.PointToCell(prev), map.PointToCell(pt));
    sums.push_back(sum);
    prev = pt;
  }
  pArmy->m_listWaypoints.AddTail(from + CPoint2i(0, CAMPAIGN_CELL_HEIGHT));
  // The marker for the second point must still count as reached, so the comparison has to include
  // equality. The sum was built step by step in route order, so a like sum in the map gives the
  // same floating-point value.
  pArmy->m_dMovePointsLeft = sums[1];  // exactly the cost of the second point
  w.m_pSelectedArmy = pArmy;
  w.ShowArmyRoute();
  // Without the path button only the scratch route is drawn.
  EXPECT_EQ(w.m_nRouteElementCount, 3);
  // Column 4 marks points the army reaches this turn and column 9 those beyond. With the points
  // for two steps, the first two markers show 4 and the third 9. The fourth stays hidden, so the
  // waypoint added above was not drawn.
  EXPECT_EQ(Sprite(WRLD_SPRITE_ROUTE_FIRST)->GetColumn(), 4);
  EXPECT_EQ(Sprite(WRLD_SPRITE_ROUTE_FIRST + 1)->GetColumn(), 4);
  EXPECT_EQ(Sprite(WRLD_SPRITE_ROUTE_FIRST + 2)->GetColumn(), 9);
  EXPECT_FALSE(Sprite(WRLD_SPRITE_ROUTE_FIRST + 3)->IsVisible());
  // A mark is the tile at 0.4 of its size, centred on its cell: the marks of neighbouring cells
  // stand apart instead of joining into one band.
  const CDDImageSet* pTiles = Scene().GetImageSet(WRLD_SET_INFLUENCE_TILES);
  ASSERT_NE(pTiles, nullptr);
  for (int k = 0; k < 3; ++k) {
    const CDDSprite* p = Sprite(WRLD_SPRITE_ROUTE_FIRST + k);
    EXPECT_EQ(p->m_nWidth, std::lround(pTiles->m_nCellWidth * 0.4)) << k;
    EXPECT_EQ(p->m_nHeight, std::lround(pTiles->m_nCellHeight * 0.4)) << k;
    // Markers are numbered along the route from 0, and marker k stands k + 1 cells to the right of
    // the army, because the army's own cell gets none.
    EXPECT_EQ(p->m_nX + p->m_nWidth / 2, from.m_nX + (k + 1) * CAMPAIGN_CELL_WIDTH) << k;
    EXPECT_EQ(p->m_nY + p->m_nHeight / 2, from.m_nY) << k;
    if (k > 0) {
      EXPECT_LT(Sprite(WRLD_SPRITE_ROUTE_FIRST + k - 1)->GetBounds().m_nRight, p->m_nX) << k;
    }
  }
  // Irda and Ulvo draw lines: dark green within reach, black beyond; they go with the next drawing.
  SetVariant(EGameVariant::Irda);
  w.ShowArmyRoute();
  std::vector<uint32_t> colours;
  // Route lines are recognised by their ids, a range of ten being ample for three segments. The
  // cast relies on objects with these ids in the line list being lines.
  for (CRenderObj* p : Scene().m_listLines.m_lstObjects)
    if (p->m_nID >= WRLD_ROUTE_LINE_FIRST && p->m_nID < WRLD_ROUTE_LINE_FIRST + 10)
      colours.push_back(static_cast<CRenderLine*>(p)->m_dwColor);
  EXPECT_EQ(colours, (std::vector<uint32_t>{0x00FF00, 0x00FF00, 0x000000}));
  w.RemoveRouteLines();
  // Removing the lines also resets the count of route elements, so the next drawing starts from
  // zero.
  EXPECT_EQ(w.m_nRouteElementCount, 0);
  for (CRenderObj* p : Scene().m_listLines.m_lstObjects)
    EXPECT_FALSE(p->m_nID >= WRLD_ROUTE_LINE_FIRST && p->m_nID < WRLD_ROUTE_LINE_FIRST + 10);
  SetVariant(EGameVariant::Brask);
}

TEST_F(MapLookTest, SupplyMarkersFollowTheForecast) {
  const struct {
    // The forecast is weighed against the full amount of 100. From 100 up it shows column 11,
    // above a half column 2, above a quarter column 1, above nothing column 0, and 0 or a debt
    // column 9. The pairs 51 and 50, 26 and 25, 1 and 0 sit on both sides of the limits.
    int32_t f, nColumn;
  } cases[] = {{100, 11}, {150, 11}, {51, 2}, {50, 1}, {26, 1}, {25, 0}, {1, 0}, {0, 9}, {-5, 9}};
  for (const auto& c : cases) EXPECT_EQ(CDDModeWrld::GetSupplyMarkerColumn(c.f, 100), c.nColumn) << c.f;
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  w.m_pSelectedArmy = pArmy;
  pArmy->m_listPath.RemoveAll();
  // The first of the four points is the army's own place, which gets no marker, so three markers
  // are to be expected.
  for (int i = 0; i < 4; ++i) pArmy->m_listPath.AddTail(pArmy->m_ptLocation + CPoint2i(i * CAMPAIGN_CELL_WIDTH, 0));
  // There are fewer forecasts than markers on purpose. The values 100 and 40 give columns 11 and
  // 1, and the third marker finds no value, counts as 0 and shows column 9.
  pArmy->m_listSupplyForecast.m_lstValues = {100, 40};
  // Without the supply-line button nothing is shown.
  Sprite(WRLD_SPRITE_SUPPLY_FIRST)->SetVisible(true);
  // The marker was made visible just before, so this shows that the call also clears old markers
  // when it has nothing to draw.
  EXPECT_EQ(w.ShowRouteSupplyMarkers(100), 0);
  EXPECT_FALSE(Sprite(WRLD_SPRITE_SUPPLY_FIRST)->IsVisible());
  // The army menu makes the supply-line button; a second sprite of its id would replace it and leak.
  CDDSprite* pButton = Scene().GetSprite(WRLD_SPRITE_BTN_SUPPLY_LINE);
  if (!pButton)
    pButton = Scene().NewFixedSprite2(Scene().GetImageSet(WRLD_SET_BTN_TREATY), WRLD_SPRITE_BTN_SUPPLY_LINE, 0, 0, 1);
  pButton->SetColumn(0);
  EXPECT_EQ(w.ShowRouteSupplyMarkers(100), 0);  // off: column 0
  pButton->SetColumn(2);
  EXPECT_EQ(w.ShowRouteSupplyMarkers(100), 3);
  EXPECT_EQ(w.m_nRouteSupplyMarkerCount, 3);
  // Second to last route point; the forecast runs out into 0.
  EXPECT_EQ(Sprite(WRLD_SPRITE_SUPPLY_FIRST)->GetColumn(), 11);
  EXPECT_EQ(Sprite(WRLD_SPRITE_SUPPLY_FIRST + 1)->GetColumn(), 1);
  EXPECT_EQ(Sprite(WRLD_SPRITE_SUPPLY_FIRST + 2)->GetColumn(), 9);
  EXPECT_FALSE(Sprite(WRLD_SPRITE_SUPPLY_FIRST + 3)->IsVisible());
  // Sharing the castles' supplies draws the markers again, with the army's own supply use.
  w.HideRouteSupplyMarkers();
  ASSERT_FALSE(Sprite(WRLD_SPRITE_SUPPLY_FIRST)->IsVisible());
  // The markers were hidden a moment ago, so seeing them again proves that sharing the supplies
  // redraws them itself.
  w.ShareCastleSupplies(-1);
  EXPECT_EQ(w.m_nRouteSupplyMarkerCount, 3);
  EXPECT_TRUE(Sprite(WRLD_SPRITE_SUPPLY_FIRST)->IsVisible());
}

TEST_F(MapLookTest, GrantedTechnologiesTakeEffectOnce) {
  CDDModeWrld& w = Start();
  CNation& n = *w.FindNation(sampledata::kSamplePlayerNationID);
  CCastle* pCapital = n.GetCapital();
  CPerson* pRuler = n.GetRuler(false);
  ASSERT_TRUE(pCapital && pRuler);
  // A value that the effect is known to replace: after the first pass it has become 1, which is
  // how the test sees that the effect was applied.
  pRuler->m_dwSpecialAbilities = 0x30;
  // These bits say which technologies the nation has been granted. Which of them are already in
  // force is recorded separately in m_dwVariantWord2, and that record is what keeps a second pass
  // from granting the same thing again.
  n.m_dwVariantBits |= 0x2 | 0x8 | 0x8000 | 0x10000;
  const int nCavalry = pCapital->m_resource.m_nCavalry;
  // Two passes over the same nation. The first adds 2000 cavalry and rewrites the ruler's
  // abilities; the second must change neither, so the cavalry stays at the same total.
  for (int i = 0; i < 2; ++i) {
    w.m_turn.ApplyNationTechnologyEffects();
    EXPECT_EQ(pCapital->m_resource.m_nCavalry, nCavalry + 2000) << i;  // once only
    EXPECT_EQ(pRuler->m_dwSpecialAbilities, i == 0 ? 1u : 0x30u) << i;
    // In force: all but 0x10000, which the player sets in force himself.
    EXPECT_EQ(n.m_dwVariantWord2 & (0x2 | 0x8 | 0x8000 | 0x10000), 0x2u | 0x8u | 0x8000u) << i;
    // Put back after the first pass, so that a second application would show as 1 again instead of
    // 0x30.
    pRuler->m_dwSpecialAbilities = 0x30;
  }
}

// ---- Splash, notification, clouds ----

TEST_F(MapLookTest, TheSplashFadesOutInThirtyFiveFrames) {
  CDDModeWrld& w = Start();
  CDDSprite* pSplash = Sprite(WRLD_SPRITE_SPLASH);
  ASSERT_NE(pSplash, nullptr);
  EXPECT_EQ(w.GetCampaignStartImageName(), "Events_campaign_start_1.BMP");
  EXPECT_TRUE(pSplash->IsVisible());
  EXPECT_FLOAT_EQ(pSplash->GetAlpha(), 1.0f);
  int nFrames = 0;
  // The second condition ends the loop even if the splash never hides; the count of 35 below would
  // then fail instead of the test hanging.
  while (pSplash->IsVisible() && nFrames < 100) {
    w.UpdateCampaignStartSpriteFadeOut();
    ++nFrames;
  }
  EXPECT_EQ(nFrames, 35);
  // Compared exactly, not approximately, because the step that follows treats an alpha of exactly
  // 0 as the end of the fade.
  EXPECT_EQ(pSplash->GetAlpha(), 0.0f);
  // Alpha exactly 0: hidden at the next step, no further alpha logged.
  pSplash->SetVisible(true);
  NewLog();
  w.UpdateCampaignStartSpriteFadeOut();
  EXPECT_FALSE(pSplash->IsVisible());
  EXPECT_EQ(NewLog().find("fNewSpriteAlphaData"), std::string::npos);
  // The picture by the size of the player's realm, for a new campaign.
  w.m_worldinfo.m_eEntryKind = WORLD_ENTRY_NEW_CAMPAIGN;
  // The file name follows from the way the map was entered and from the size of the realm. The
  // same realm gave start_1 for the saved game; with five castles or more, reached below, a new
  // campaign gives start_2, and a return from battle has no picture at all.
  EXPECT_EQ(w.GetCampaignStartImageName(), "Events_campaign_load_1.BMP");
  int n = 0;
  for (CCastle* p : Campaign().m_castleList.m_lstCastles) {
    if (p->GetNationID() == sampledata::kSamplePlayerNationID) ++n;
  }
  // Hands over foreign castles until the player has five. The count runs along in the loop, so no
  // more are taken than needed.
  for (CCastle* p : Campaign().m_castleList.m_lstCastles)
    if (n < 5 && p->GetNationID() != sampledata::kSamplePlayerNationID) {
      p->m_pNation = w.FindNation(sampledata::kSamplePlayerNationID);
      ++n;
    }
  ASSERT_GE(n, 5);
  EXPECT_EQ(w.GetCampaignStartImageName(), "Events_campaign_start_2.BMP");
  w.m_worldinfo.m_eEntryKind = WORLD_ENTRY_BATTLE_RETURN;
  EXPECT_EQ(w.GetCampaignStartImageName(), "");
}

TEST_F(MapLookTest, NotificationsBlinkOneAfterTheOtherLowerBitFirst) {
  CDDModeWrld& w = Start();
  CDDSprite* pIcon = Sprite(WRLD_SPRITE_NOTIFICATION);
  ASSERT_NE(pIcon, nullptr);
  w.UpdateNotificationIcon();
  EXPECT_FALSE(pIcon->IsVisible());
  // Two notifications wait at once. The lower bit, 0x4, has to be shown first, in row 0, and 0x10
  // after it, in row 1.
  w.m_dwNotifications = 0x10 | 0x4;
  w.UpdateNotificationIcon();
  EXPECT_TRUE(pIcon->IsVisible());
  EXPECT_EQ(pIcon->GetRow(), 0);  // 0x4
  const int32_t nCol = pIcon->GetColumn();
  // One millisecond short of the 50000 that a notification stays up. The icon still moves to its
  // next column, wrapping after the eighth, but both bits have to be there still.
  plat::StepTestClock(49999);
  w.UpdateNotificationIcon();
  EXPECT_EQ(pIcon->GetColumn(), (nCol + 1) % 8);
  EXPECT_EQ(w.m_dwNotifications, 0x14u);
  plat::StepTestClock(1);
  // The time is up: this update clears the bit that was shown, and the next one picks the bit that
  // is left. That is why the row is checked only after another update.
  w.UpdateNotificationIcon();
  EXPECT_EQ(w.m_dwNotifications, 0x10u);
  w.UpdateNotificationIcon();
  EXPECT_EQ(pIcon->GetRow(), 1);  // 0x10
  w.m_dwNotifications = 0;
  w.UpdateNotificationIcon();
  EXPECT_FALSE(pIcon->IsVisible());
}

TEST_F(MapLookTest, CloudPicturesAndTheirIdsMapBothWays) {
  // Turns each of the five ids into its file name and back, so the two functions have to be kept
  // in step when a picture is added.
  for (int32_t k = 0; k < 5; ++k) {
    const std::string f = CDDModeWrld::GetCloudImageFileName(WRLD_SET_CLOUD_FIRST + k);
    EXPECT_EQ(CDDModeWrld::GetCloudImageSetID(f.c_str()), WRLD_SET_CLOUD_FIRST + k);
  }
  // An id that is no cloud set gets the first cloud's file, so the caller always has a picture to
  // load.
  EXPECT_EQ(CDDModeWrld::GetCloudImageFileName(99), CDDModeWrld::GetCloudImageFileName(WRLD_SET_CLOUD_FIRST));
  std::string lower = CDDModeWrld::GetCloudImageFileName(WRLD_SET_CLOUD_FIRST + 2);
  // Writes the last three letters in lower case. The comparison of names heeds case, so the third
  // cloud's name is no longer recognised and the answer falls back to the first set instead of the
  // third.
  lower.replace(lower.size() - 3, 3, "bmp");
  EXPECT_EQ(CDDModeWrld::GetCloudImageSetID(lower.c_str()), WRLD_SET_CLOUD_FIRST);
}

// ---- City status area and panels ----

TEST_F(MapLookTest, TheCityPanelSlidesUpAndDownCarryingTheStatusArea) {
  CDDModeWrld& w = Start();
  CDDSprite* pPanel = Sprite(WRLD_SPRITE_CITY_PANEL);
  CDDSprite* pArea = Sprite(WRLD_SPRITE_STATUS_AREA);
  ASSERT_NE(pPanel, nullptr);
  ASSERT_NE(pArea, nullptr);
  // The panel's resting place when it is lowered; its top is then at the bottom of the screen.
  EXPECT_EQ(pPanel->GetPosition(), CPoint2i(412, 769));
  EXPECT_EQ(pArea->m_nY, 561);  // Brask
  for (int32_t nID : {WRLD_SPRITE_BTN_RAISE_CITY, WRLD_SPRITE_BTN_LOWER_CITY, WRLD_SPRITE_BTN_RAISE_ARMY,
                      WRLD_SPRITE_BTN_LOWER_ARMY, WRLD_SPRITE_BTN_AUTO_ARMY})
    EXPECT_FALSE(Sprite(nID)->IsVisible()) << nID;
  // Fully down with the player's castle selected: the raise and create-army buttons show.
  w.UpdateCityPanelSlide();
  // The buttons were hidden right after the start and appear with the first step, so their
  // visibility is decided in the frame step and not when they are made.
  EXPECT_TRUE(Sprite(WRLD_SPRITE_BTN_RAISE_CITY)->IsVisible());
  EXPECT_TRUE(Sprite(WRLD_SPRITE_BTN_AUTO_ARMY)->IsVisible());
  // The raised position: the panel's height above its lowered place, so that its lower edge stands
  // where its top was before.
  const int32_t R = WRLD_CITY_PANEL_DOWN - pPanel->m_nHeight;
  w.m_bCityPanelOpen = true;
  int nFrames = 0;
  while (pPanel->m_nY > R && nFrames < 50) {
    // Setting the flag only states the wish; each step moves the panel a little. On the way the
    // status area has to sit exactly on the panel's upper edge, and the transition flag stays on.
    w.UpdateCityPanelSlide();
    EXPECT_TRUE(w.m_bPanelTransition);
    EXPECT_EQ(pArea->m_nY, pPanel->m_nY - pArea->m_nHeight);
    ++nFrames;
  }
  EXPECT_EQ(pPanel->m_nY, R);
  // The step that reaches the top still counts as moving. One more step at rest is needed to clear
  // the transition flag and to swap the raise button for the lower button.
  w.UpdateCityPanelSlide();
  EXPECT_FALSE(w.m_bPanelTransition);
  EXPECT_TRUE(Sprite(WRLD_SPRITE_BTN_LOWER_CITY)->IsVisible());
  EXPECT_FALSE(Sprite(WRLD_SPRITE_BTN_RAISE_CITY)->IsVisible());
  w.m_bCityPanelOpen = false;
  for (int i = 0; i < 50 && pPanel->m_nY < WRLD_CITY_PANEL_DOWN; ++i) w.UpdateCityPanelSlide();
  EXPECT_EQ(pPanel->m_nY, WRLD_CITY_PANEL_DOWN);
  // Down again, the status area is back at its own place, not at the lowered panel's top.
  EXPECT_EQ(pArea->m_nY, 561);
  // Down, the panel's contents go when asked, once.
  w.BuildCityManagementPanel(w.m_pSelectedCastle);
  ASSERT_NE(Sprite(104224), nullptr);
  w.UpdateCityPanelSlide();
  // Sprite 104224 belongs to the panel's contents. Being lowered does not remove them on its own;
  // it takes the request flag, set next, and the step that honours it resets it again.
  EXPECT_NE(Sprite(104224), nullptr);
  w.m_bClearCityPanelWhenDown = true;
  w.UpdateCityPanelSlide();
  EXPECT_EQ(Sprite(104224), nullptr);
  EXPECT_FALSE(w.m_bClearCityPanelWhenDown);
  // A castle of another nation never offers the panel.
  for (int32_t nID : {WRLD_SPRITE_BTN_RAISE_CITY, WRLD_SPRITE_BTN_AUTO_ARMY}) Sprite(nID)->SetVisible(false);
  // The last ordinary castle of another nation is selected directly. The two buttons were hidden
  // just before, so a step that offered them would make them visible again and be noticed.
  for (CCastle* p : Campaign().m_castleList.m_lstCastles)
    if (!p->IsSpecialCastle() && p->GetNationID() != sampledata::kSamplePlayerNationID) w.m_pSelectedCastle = p;
  w.UpdateCityPanelSlide();
  EXPECT_FALSE(Sprite(WRLD_SPRITE_BTN_RAISE_CITY)->IsVisible());
  EXPECT_FALSE(Sprite(WRLD_SPRITE_BTN_AUTO_ARMY)->IsVisible());
}

TEST_F(MapLookTest, PanelTooltipsAndBuildingButtonsFollowTheVariant) {
  CDDModeWrld& w = Start();
  // A tooltip is a sprite of its own whose caption holds the text, so it is read through the
  // sprite it belongs to. Without one the result is empty.
  auto tooltip = [&](int32_t nID) {
    const CDDSprite* p = Sprite(nID);
    return p && p->GetTooltipSprite() ? Caption(p->GetTooltipSprite()) : std::u16string();
  };
  EXPECT_EQ(tooltip(WRLD_SPRITE_BTN_RAISE_CITY), Local("LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CITY_MANAGEMENT_FLIP_UP"));
  EXPECT_EQ(tooltip(94123), Local("LOCALTEXT_STD_TOOLTIP_WRLD_CITY_STATUS_SELECTION_AGGRESSIVE"));
  EXPECT_EQ(tooltip(1794591), Local("LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_FARM"));
  // The eight alternative buttons: at most one per slot in Brask, none elsewhere.
  const int32_t slots[3][3] = {{1794588, 1794595, 1794600}, {1794590, 1794589, 0}, {1794601, 1794593, 1794599}};
  // Each row of the table is one place in the panel with up to three buttons competing for it; the
  // 0 only fills up the second row and is skipped. All castles are tried, as the choice depends on
  // the castle.
  for (CCastle* pCastle : Campaign().m_castleList.m_lstCastles) {
    w.UpdateBuildingButtons(pCastle);
    for (const auto& slot : slots) {
      int n = 0;
      for (int32_t nID : slot) n += nID && Sprite(nID)->IsVisible();
      EXPECT_LE(n, 1) << pCastle->m_nID;
    }
  }
  SetVariant(EGameVariant::Pemra);
  w.UpdateBuildingButtons(w.m_pSelectedCastle);
  for (const auto& slot : slots)
    for (int32_t nID : slot)
      if (nID) {
        EXPECT_FALSE(Sprite(nID)->IsVisible());
      }
  // Irda builds its panel buttons with the second tooltip keys.
  SetVariant(EGameVariant::Irda);
  // Tooltip texts are chosen when the buttons are made, so switching the variant does not change
  // those that exist. The old sprites are removed first, and the panel is then built again under
  // Irda.
  Scene().DeleteSprite(WRLD_SPRITE_BTN_RAISE_CITY, true);
  Scene().DeleteSprite(WRLD_SPRITE_CITY_PANEL, true);
  w.InitCityManagementPanel();
  EXPECT_EQ(tooltip(WRLD_SPRITE_BTN_RAISE_CITY), Local("LOCALTEXT_Irda_TOOLTIP_WRLD_RAISE_CITY_MANAGEMENT_PANEL"));
  EXPECT_EQ(tooltip(94123), Local("LOCALTEXT_Irda_TOOLTIP_WRLD_CASTLE_POLICY_AGGRESSIVE"));
  SetVariant(EGameVariant::Brask);
}

TEST_F(MapLookTest, TheCityInfoPanelHoldsItsLabelsAndEmptyValueFields) {
  Start();
  const CDDSprite* pArea = Sprite(WRLD_SPRITE_STATUS_AREA);
  const CDDSprite* pTitle = Sprite(WRLD_SPRITE_INFO_TITLE);
  ASSERT_NE(pTitle, nullptr);
  EXPECT_EQ(pTitle->GetParent(), pArea);
  EXPECT_EQ(pTitle->GetCaption()->m_nWidth, pArea->m_nWidth);
  const CDDSprite* pNation = Sprite(104138);
  ASSERT_NE(pNation, nullptr);
  EXPECT_EQ(Caption(pNation), Local("LOCALTEXT_CITY_INFO_NATION_LABEL"));
  EXPECT_EQ(pNation->m_nY - pArea->m_nY, 67);  // Brask's first row
  EXPECT_EQ(Sprite(104149)->m_nX - pArea->m_nX, 312);
  // Rows are 19 pixels apart and the first one stands at 67, so the fifth lies at 67 + 4 * 19 =
  // 143 below the top of the status area.
  EXPECT_EQ(Sprite(104149)->m_nY - pArea->m_nY, 67 + 4 * 19);
  const CDDSprite* pValue = Sprite(104162);
  ASSERT_NE(pValue, nullptr);
  EXPECT_EQ(pValue->m_nX - pArea->m_nX, 452);
  EXPECT_EQ(pValue->GetCaption()->m_nWidth, 145);
  EXPECT_EQ(pValue->GetCaption()->m_nAlignment, 1);
  EXPECT_EQ(pValue->GetCaption()->m_nFontID, 28);
  // The panel's text blocks belong to their sprites, not to the scene's map.
  EXPECT_EQ(Scene().GetTextBlock(27), nullptr);
}

// The turns change the castle the panel showed: when the player's next turn starts, the panel
// shows the castle selected before the turn ended again, under its name, with the figures the
// campaign now holds for it; a castle he lost gives way to his capital.
TEST_F(MapLookTest, ThePlayersNextTurnShowsTheCastlePanelAsTheTurnsLeftIt) {
  CDDModeWrld& w = Start();
  CCampaignData& c = Campaign();
  CNation* pPlayer = c.m_nationList.GetNationByID(c.m_nPlayerNationID);
  ASSERT_NE(pPlayer, nullptr);
  CCastle* pCapital = pPlayer->GetCapital();
  ASSERT_NE(pCapital, nullptr);
  CCastle* pOther = nullptr;
  // The second castle must not be the capital: later the panel falls back to the capital, and that
  // could not be told apart otherwise.
  for (CCastle* p : c.m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle() && p != pCapital && p->GetNationID() == pPlayer->m_nID) pOther = p;
  ASSERT_NE(pOther, nullptr);
  // Decimal digits and the minus sign are plain ASCII, so widening them one by one gives the right
  // UTF-16 text.
  auto number = [](int n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
  };
  // Works out the expected texts from the castle as it is now, after the turns, so a panel that
  // still held the figures from before would fail. It asserts inside, which is why it returns
  // nothing.
  auto expectPanelOf = [&](const CCastle& castle) {
    EXPECT_EQ(w.m_pSelectedCastle, &castle);
    EXPECT_TRUE(Sprite(WRLD_SPRITE_INFO_TITLE)->IsVisible());
    const CTextBlock* pName = DLG_GetTextBlock(GAME_GetCityDisplayName(castle.GetName()));
    ASSERT_NE(pName, nullptr);
    EXPECT_EQ(Caption(Sprite(WRLD_SPRITE_INFO_TITLE)), std::u16string(pName->GetText()));
    int nGenerals = 0;
    for (const CPerson* p : castle.m_personList.m_lstPersons)
      if (p && (p->m_dwJobFlag & PERSON_JOB_GENERAL)) ++nGenerals;
    EXPECT_EQ(Caption(Sprite(104154)), number(nGenerals));
    EXPECT_EQ(Caption(Sprite(104155)), number(castle.m_listArmies.GetCount()));
    char sz[32];
    // The numbers are padded to five places, and the panel's text has to match with its blanks:
    // 250 of 9000 reads as two blanks, 250, the slash between single blanks, then two of padding
    // expressed by the field before 9000.
    std::snprintf(sz, sizeof sz, "%5d / %5d", castle.GetResourceAmount(5), castle.GetResourceCapacity(5, true));
    EXPECT_EQ(Caption(Sprite(104158)), std::u16string(sz, sz + std::strlen(sz)));
  };
  // The whole cycle, every nation's step calling the end-of-turn hook, as the map runs it.
  w.SelectCastle(pOther->m_nID, false);
  // One more general is placed in the castle after it was selected. The panel was filled before
  // that, so its count of generals is right afterwards only if the panel was filled again.
  CPerson* pGeneral = c.CreatePerson(-1);
  ASSERT_NE(pGeneral, nullptr);
  pGeneral->m_dwJobFlag = PERSON_JOB_GENERAL;
  pOther->m_personList.AddTail(pGeneral);
  w.m_turn.RunCampaignCycle();
  expectPanelOf(*pOther);
  // Taken out again, so that the castle has its former people when the second half of the test
  // begins.
  pOther->m_personList.RemovePerson(pGeneral);
  // The castle is another nation's when the player's turn comes: the capital takes its place.
  const CNation* pForeign = nullptr;
  for (const CNation* p : c.m_nationList.m_lstNations)
    if (p && p != pPlayer && !p->IsSpecialNation()) pForeign = p;
  ASSERT_NE(pForeign, nullptr);
  w.SelectCastle(pOther->m_nID, false);
  // The two hooks are called by hand here, around a change of owner. The first one remembers the
  // selected castle and the second one decides whether it may be shown again, so the change has to
  // happen between them.
  w.OnTurnEnded();
  // Changes the castle's owner and nothing else. The castle still stands in the player's own list,
  // so the choice of the panel has to go by the castle's nation.
  pOther->m_pNation = const_cast<CNation*>(pForeign);
  w.OnPlayersTurnStarted();
  expectPanelOf(*pCapital);
  pOther->m_pNation = pPlayer;
}

// The map entered from a saved game shows the capital's panel under its name.
TEST_F(MapLookTest, TheCastlePanelOfAnEnteredMapNamesItsCastle) {
  CDDModeWrld& w = Start();
  ASSERT_NE(w.m_pSelectedCastle, nullptr);
  EXPECT_TRUE(Sprite(WRLD_SPRITE_INFO_TITLE)->IsVisible());
  const CTextBlock* pName = DLG_GetTextBlock(GAME_GetCityDisplayName(w.m_pSelectedCastle->GetName()));
  ASSERT_NE(pName, nullptr);
  EXPECT_EQ(Caption(Sprite(WRLD_SPRITE_INFO_TITLE)), std::u16string(pName->GetText()));
}

// ---- Menu texts ----

TEST_F(MapLookTest, TheGameMenuShowsSeasonEraYearAndTurnInEveryVariant) {
  CDDModeWrld& w = Start();
  const struct {
    EGameVariant v;
    const char* pszPrefix;
    const char* pszTurn;
  } variants[] = {
      {EGameVariant::Brask, "LOCALTEXT_STD_WRLD_GAMEMENU_BCE_PREFIX", "LOCALTEXT_STD_WRLD_GAMEMENU_COMPUTER_TURN"},
      {EGameVariant::Pemra, "LOCALTEXT_STD_WRLD_GAMEMENU_BCE_PREFIX", "LOCALTEXT_STD_WRLD_GAMEMENU_COMPUTER_TURN"},
      {EGameVariant::Irda, "LOCALTEXT_Irda_WRLD_GAMEMENU_BCE_PREFIX",
       "LOCALTEXT_Irda_WRLD_GAMEMENU_WRLD_GAMEMENU_COMPUTER_TURN"},
      {EGameVariant::Ulvo, "LOCALTEXT_Irda_WRLD_GAMEMENU_BCE_PREFIX",
       "LOCALTEXT_Irda_WRLD_GAMEMENU_WRLD_GAMEMENU_COMPUTER_TURN"},
  };
  // A year before the era: the number is shown without its sign, as 200, and the prefix beside it
  // tells the era.
  Campaign().m_date = CDate(-200, 4, 1, 0, 0);
  w.m_turn.m_bComputerTurn = true;
  for (const auto& c : variants) {
    SCOPED_TRACE(VariantName(c.v));
    SetVariant(c.v);
    w.UpdateGameMenuTexts();
    EXPECT_EQ(Text(Scene().GetTextBlock(WRLD_TEXT_DATE)), u"200");
    EXPECT_FALSE(Local(c.pszPrefix).empty());
    // Despite its name this text block holds the era's prefix. The line before makes sure that the
    // prefix exists, as two empty texts would be equal as well.
    EXPECT_EQ(Text(Scene().GetTextBlock(WRLD_TEXT_SEASON)), Local(c.pszPrefix));
    EXPECT_EQ(Text(Scene().GetTextBlock(WRLD_TEXT_DATE_LONG)), Local(c.pszTurn));
  }
  SetVariant(EGameVariant::Brask);
  // Seasons by month: one icon at a time.
  const struct {
    int nMonth;
    int32_t nIcon;
  } seasons[] = {{0, WRLD_SPRITE_SEASON_WINTER}, {2, WRLD_SPRITE_SEASON_WINTER}, {3, WRLD_SPRITE_SEASON_SPRING},
                 {6, WRLD_SPRITE_SEASON_SUMMER}, {9, WRLD_SPRITE_SEASON_FALL},   {11, WRLD_SPRITE_SEASON_FALL}};
  for (const auto& s : seasons) {
    // Months are counted from 0, and the cases sit at the limits of the seasons: 0 and 2 are
    // winter, 3 begins spring, 6 summer, and 9 to 11 are fall.
    Campaign().m_date = CDate(1542, s.nMonth, 1, 0, 0);
    w.m_turn.m_bComputerTurn = false;
    w.UpdateGameMenuTexts();
    for (int32_t nID : {WRLD_SPRITE_SEASON_WINTER, WRLD_SPRITE_SEASON_SPRING, WRLD_SPRITE_SEASON_SUMMER,
                        WRLD_SPRITE_SEASON_FALL})
      EXPECT_EQ(Sprite(nID)->IsVisible(), nID == s.nIcon) << s.nMonth;
    EXPECT_EQ(Text(Scene().GetTextBlock(WRLD_TEXT_SEASON)), Local("LOCALTEXT_STD_WRLD_GAMEMENU_AD_PREFIX"));
    EXPECT_EQ(Text(Scene().GetTextBlock(WRLD_TEXT_DATE_LONG)), Local("LOCALTEXT_STD_WRLD_GAMEMENU_PLAYERS_TURN"));
  }
  // Brask's treasury: a debt shows 0.
  w.FindNation(sampledata::kSamplePlayerNationID)->m_nTreasury = -500;
  w.UpdateGameMenuTexts();
  EXPECT_EQ(Text(Scene().GetTextBlock(WRLD_TEXT_TREASURY)), u"0");
  w.FindNation(sampledata::kSamplePlayerNationID)->m_nTreasury = 4321;
  w.UpdateGameMenuTexts();
  EXPECT_EQ(Text(Scene().GetTextBlock(WRLD_TEXT_TREASURY)), u"4321");
  // Under it the income of a turn: the castles' trade and the capital's tax, which rises with the
  // nation's levy.
  CNation& n = *w.FindNation(sampledata::kSamplePlayerNationID);
  // The income is computed by the same function that the menu uses, and like the treasury it is
  // shown as at least 0. The test therefore checks the display here and the effect of the levy
  // after it.
  const int nIncome = CDDModeWrld::GetTurnIncome(n);
  const std::string strIncome = std::to_string(std::max(0, nIncome));
  EXPECT_EQ(Text(Scene().GetTextBlock(WRLD_TEXT_INCOME)), std::u16string(strIncome.begin(), strIncome.end()));
  n.m_dLevyRate += 0.5;
  EXPECT_GT(CDDModeWrld::GetTurnIncome(n), nIncome);
}

TEST_F(MapLookTest, PemrasGaugeShowsTheProgressTowardTheNextPointAndThePointsLeftToSpend) {
  CDDModeWrld& w = Start();
  // The sample campaign is entered in Brask; the game menu gains its Pemra sprites as Pemra's
  // entry makes them.
  EXPECT_EQ(Sprite(WRLD_SPRITE_TECH_GAUGE), nullptr);
  SetVariant(EGameVariant::Pemra);
  w.CreateTechPointSprites();
  ASSERT_NE(Sprite(WRLD_SPRITE_TECH_GAUGE), nullptr);
  ASSERT_NE(Sprite(WRLD_SPRITE_TECH_NUMBER), nullptr);
  CNation& n = *w.FindNation(sampledata::kSamplePlayerNationID);
  // The fine level is the mean gold / 90, a whole point 90 fine steps (mean gold 8100).
  const struct {
    // Worked through for a mean gold of 12150: divided by 90 that is 135 fine steps, which make
    // one point with 45 left over, and the gauge shows row 46. For 32310 it is 359 steps, so three
    // points with 89 left over and row 90. Nothing earned at all is row 0.
    int32_t nMeanGold;
    uint32_t dwSpent;
    int32_t nRow, nColumn;
  } cases[] = {
      {0, 0, 0, 0},                     // nothing earned: empty gauge, no points
      {8100, 0, 1, 1},                  // one whole point
      {90 * 135, 0, 46, 1},             // halfway to the second point
      {8100 * 3 + 90 * 89, 0, 90, 3},   // one step short of the fourth: the last row
      {8100 * 3, 0x3FFFF, 1, 0},        // more spent than earned shows no points
  };
  for (const auto& c : cases) {
    n.m_nCastleMeanGold = c.nMeanGold;
    n.m_dwVariantBits = c.dwSpent;
    if (c.dwSpent) {
      // Makes sure that the case is what it claims to be: 8100 * 3 earns three points, so the bits
      // set must cost more than three. The difference is negative then and has to show as 0.
      ASSERT_GT(n.GetVariantScore(), 3);
    }
    w.UpdateGameMenuTexts();
    EXPECT_EQ(Sprite(WRLD_SPRITE_TECH_GAUGE)->GetRow(), c.nRow) << c.nMeanGold;
    EXPECT_EQ(Sprite(WRLD_SPRITE_TECH_NUMBER)->GetColumn(), c.nColumn) << c.nMeanGold;
  }
  SetVariant(EGameVariant::Brask);
}

TEST_F(MapLookTest, TheArmyMenuHidesAForeignArmysFigures) {
  CDDModeWrld& w = Start();
  const std::u16string months = Local("LOCALTEXT_Irda_WRLD_ARMYMENU_MONTHTAG");
  ASSERT_FALSE(months.empty());
  CWorldArmy* pOwn = ArmyOf(sampledata::kSamplePlayerNationID);
  CWorldArmy* pForeign = ArmyOf(sampledata::kSampleSecondNationID);
  ASSERT_NE(pOwn, nullptr);
  ASSERT_NE(pForeign, nullptr);
  auto row = [&](int i) { return Caption(Sprite(WRLD_SPRITE_ARMY_MENU_ROW + i)); };
  pOwn->m_nMorale = 73;
  // Known values, so that the exact text of the lines can be expected below.
  pOwn->m_nSupplies = 12;
  w.UpdateArmyMenuTexts(pOwn);
  EXPECT_FALSE(row(0).empty());
  std::string troops = std::to_string(pOwn->GetTroops(-1));
  EXPECT_EQ(row(1), std::u16string(troops.begin(), troops.end()));
  EXPECT_EQ(row(2), u"73 / 100");
  EXPECT_EQ(row(3), u"12 " + months);
  if (pOwn->m_pBaseCastle) {
    EXPECT_NE(row(4), u"???");
    EXPECT_FALSE(row(4).empty());
  }
  w.UpdateArmyMenuTexts(pForeign);
  // The first line stays readable for a foreign army too. Its figures become question marks, while
  // the fixed parts, the limit of 100 and the word for months, remain.
  EXPECT_FALSE(row(0).empty());
  EXPECT_EQ(row(1), u"?");
  EXPECT_EQ(row(2), u"? /100");
  EXPECT_EQ(row(3), u"? " + months);
  if (pForeign->m_pBaseCastle) {
    EXPECT_EQ(row(4), u"???");
  }
}

// ---- Status displays ----

TEST_F(MapLookTest, CityStatusButtonsSwitchTheIconsOfEveryVisibleCastle) {
  CDDModeWrld& w = Start();
  CDDSprite* pSupply = Sprite(WRLD_SPRITE_BTN_CITY_SUPPLY);
  ASSERT_NE(pSupply, nullptr);
  CCastle* pOwn = w.m_pSelectedCastle;
  ASSERT_NE(pOwn, nullptr);
  CCastle* pHidden = nullptr;
  const CNation* pPlayer = w.FindNation(sampledata::kSamplePlayerNationID);
  // A castle whose details the player may not see. The button has to leave its icon hidden
  // although it switches on those of the others.
  for (CCastle* p : Campaign().m_castleList.m_lstCastles)
    if (!p->IsSpecialCastle() && !p->IsInfoVisibleToNation(pPlayer)) pHidden = p;
  ASSERT_NE(pHidden, nullptr);
  pOwn->m_resource.m_nSupplies = 4999;
  w.m_bShowCitySupply = !w.m_bShowCitySupply;  // as the click handler does first
  w.OnCityStatusButton(pSupply);
  // The kind shown is also the row of the icon: 0 for supplies, 1 for government, 2 for army
  // strength. The value 3 stands for no display.
  EXPECT_EQ(w.m_nCityStatusKind, 0);
  EXPECT_EQ(pSupply->GetColumn(), 2);
  CDDSprite* pIcon = Sprite(WRLD_SPRITE_CITY_STATUS + pOwn->m_nID);
  EXPECT_TRUE(pIcon->IsVisible());
  EXPECT_EQ(pIcon->GetRow(), 0);
  // In steps of 1000, 4999 supplies hold four whole steps, and the icon stands one above that, in
  // column 5.
  EXPECT_EQ(pIcon->GetColumn(), 5);
  // The depth grows with the position down the map, so icons further down are drawn over those
  // above them.
  EXPECT_EQ(pIcon->m_nZ, pIcon->m_nY + 18483);
  EXPECT_FALSE(Sprite(WRLD_SPRITE_CITY_STATUS + pHidden->m_nID)->IsVisible());
  // Irda counts supplies in 500s.
  SetVariant(EGameVariant::Irda);
  // Only the size of a step differs here. In steps of 500 the same 4999 hold nine, yet the icon
  // shows 6 and not 10.
  w.UpdateCityStatusIcon(pOwn, 0);
  EXPECT_EQ(pIcon->GetColumn(), 6);
  SetVariant(EGameVariant::Brask);
  // Army strength: 2500 troops show 6, 2499 show 5.
  const struct {
    // The steps are 500 troops: 2500 are five whole steps and show 6, 2499 are four and show 5,
    // and an empty castle shows 1, not 0.
    int32_t nTroops, nLevel;
  } armies[] = {{2500, 6}, {2499, 5}, {0, 1}};
  for (const auto& a : armies) {
    pOwn->m_resource.m_nLightInfantry = a.nTroops;
    // The strength is the sum over the kinds of troops, so the others are set to 0 to make the
    // light infantry the total. The assertion below confirms it before the icon is judged.
    pOwn->m_resource.m_nHeavyInfantry = pOwn->m_resource.m_nCavalry = pOwn->m_resource.m_nArchers =
        pOwn->m_resource.m_nRiflemen = 0;
    ASSERT_EQ(pOwn->GetResourceAmount(-2), a.nTroops);
    w.UpdateCityStatusIcon(pOwn, 2);
    EXPECT_EQ(pIcon->GetColumn(), a.nLevel) << a.nTroops;
    EXPECT_EQ(pIcon->GetRow(), 2);
  }
  // Government: the player's own castle shows 0 unless the computer governs it, which bits 1, 2
  // and 4 of its flags then tell apart; bit 0x80000 shows 1 before anything else.
  const struct {
    uint32_t dwFlags;
    // Bit 0x100000 is the one for government by the computer; without it bit 1 changes nothing and
    // the level stays 0. With it the lowest of the bits 1, 2 and 4 decides: 0x100006 has 2 and 4
    // and shows 4, 0x100007 has all three and shows 3, and none of them shows 6.
    int32_t nLevel;
  } governments[] = {{0, 0},        {1, 0},         {0x80000, 1},         {0x80000 | 0x100000, 1},
                     {0x100000, 6}, {0x100001, 3},  {0x100002, 4},        {0x100004, 5},
                     {0x100006, 4}, {0x100007, 3}};
  const uint32_t dwSaved = pOwn->m_dwFlags;
  for (const auto& g : governments) {
    // The mask 0x180007 covers exactly the bits that the cases use, so each case starts without
    // those of the one before, and the castle's other flags stay as they were.
    pOwn->m_dwFlags = (dwSaved & ~0x180007u) | g.dwFlags;
    w.UpdateCityStatusIcon(pOwn, 1);
    EXPECT_EQ(pIcon->GetColumn(), g.nLevel) << std::hex << g.dwFlags;
    EXPECT_EQ(pIcon->GetRow(), 1);
  }
  pOwn->m_dwFlags = dwSaved;
  // The second press turns every icon off and the button back to column 0.
  w.m_bShowCitySupply = !w.m_bShowCitySupply;
  // The caller flips the flag before it reports the button, so the handler sees the new state,
  // which is off now.
  w.OnCityStatusButton(pSupply);
  EXPECT_EQ(w.m_nCityStatusKind, 3);
  EXPECT_EQ(pSupply->GetColumn(), 0);
  EXPECT_FALSE(pIcon->IsVisible());
}

TEST_F(MapLookTest, TheMapScrollsAtTheScreenEdgesUnlessAPanelIsUp) {
  CDDModeWrld& w = Start();
  CDDScrollScene& s = Scene();
  s.CentreOn(CPoint2i(3000, 2000));
  // The centre is read back instead of assuming (3000, 2000), because the scene may settle on a
  // slightly different one. The expected moves are counted from what it really took.
  const CPoint2i centre = s.GetView().GetCentre();
  const struct {
    CPoint2i mouse, delta;
  } cases[] = {{{0, 0}, {-30, -30}}, {{1023, 767}, {30, 30}}, {{500, 1}, {0, -30}}, {{500, 400}, {0, 0}}};
  for (const auto& c : cases) {
    s.CentreOn(centre);
    w.m_ptMouse = c.mouse;
    // Scrolling takes one step for each 20 ms that have passed, so the clock is moved on before
    // each try. The mouse counts as being at an edge also one pixel away from it, as the third
    // case with y = 1 shows.
    plat::StepTestClock(20);
    w.ScrollAtScreenEdge();
    EXPECT_EQ(s.GetView().GetCentre(), centre + c.delta) << c.mouse.m_nX << "," << c.mouse.m_nY;
  }
  // Within the interval, or with a panel up, nothing moves.
  s.CentreOn(centre);
  w.m_ptMouse = CPoint2i(0, 0);
  // One millisecond short of the interval since the last step.
  plat::StepTestClock(19);
  w.ScrollAtScreenEdge();
  EXPECT_EQ(s.GetView().GetCentre(), centre);
  // Together with the 19 before, enough time has passed for a step, so the open panel is the one
  // thing left that can hold the map still.
  plat::StepTestClock(20);
  w.m_bCityPanelOpen = true;
  w.ScrollAtScreenEdge();
  EXPECT_EQ(s.GetView().GetCentre(), centre);
}

TEST_F(MapLookTest, TheMoraleAnimationLoopsUntilTheTurnEnds) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  CDDScrollScene& s = Scene();
  // The army's own two layers (26 columns).
  CDDSprite* pUpper = s.GetSprite(WRLD_SPRITE_MORALE_UPPER + pArmy->m_nID);
  CDDSprite* pLower = s.GetSprite(WRLD_SPRITE_MORALE_LOWER + pArmy->m_nID);
  ASSERT_NE(pUpper, nullptr);
  ASSERT_NE(pLower, nullptr);
  ASSERT_EQ(pUpper->m_pImageSet->m_nCols, 26);
  w.m_listArmyStatusAnims.push_back(pArmy);
  w.m_bTurnEnded = false;
  for (int i = 0; i < 20; ++i) {
    plat::StepTestClock(150);
    // The function takes one frame a call if enough time has passed, which the clock step before
    // it provides. Twenty calls from column 0 reach column 20, and the army stays in the list
    // because the turn goes on.
    w.AnimateArmyStatusIcons(pArmy);
  }
  EXPECT_EQ(pUpper->GetColumn(), 20 % 26);
  EXPECT_EQ(w.m_listArmyStatusAnims.size(), 1u);
  w.m_bTurnEnded = true;
  // From column 20 six frames are left until the 26 are through, so ten calls are plenty. The list
  // is tested in the condition, so the army is not animated further once it has left.
  for (int i = 0; i < 10 && !w.m_listArmyStatusAnims.empty(); ++i) {
    plat::StepTestClock(150);
    w.AnimateArmyStatusIcons(pArmy);
  }
  EXPECT_TRUE(w.m_listArmyStatusAnims.empty());
  EXPECT_FALSE(pLower->IsVisible());
  // Without its sprites an army leaves the list at the first step.
  w.m_listArmyIconAnims.push_back(pArmy);
  w.AnimateArmyIconPair(pArmy);
  // An army in the list with no sprites to animate would otherwise stay in it for good, so the
  // step has to take it out.
  EXPECT_TRUE(w.m_listArmyIconAnims.empty());
}

}  // namespace

namespace {

// ---- Castles, armies and territories ----

TEST_F(MapLookTest, CastlePicturesFollowPopulationAndSabotageShowsFire) {
  CDDModeWrld& w = Start();
  CCastle* pCastle = w.m_pSelectedCastle;
  CDDSprite* pSprite = Sprite(pCastle->m_nID + 2);
  ASSERT_NE(pSprite, nullptr);
  // The limits are tried from below and above: 24999 is the smallest castle and 25000 the next,
  // 149999 is still class 3 and 150000 class 4.
  const int32_t cases[][2] = {{24999, 0}, {25000, 1}, {80000, 3}, {149999, 3}, {150000, 4}};
  for (const auto& c : cases) {
    pCastle->m_resource.m_nPopulation = c[0];
    w.UpdateCastleSprites(pCastle);
    EXPECT_EQ(pSprite->GetColumn(), c[1]) << c[0];
  }
  // Fire only in the refresh of every castle.
  pCastle->m_anCountdowns[4] = 2;
  // A refresh of one castle leaves the fire alone. A null castle means all of them, and that call
  // both lights the fire and, once the countdown is 0, removes its sprite.
  w.UpdateCastleSprites(pCastle);
  EXPECT_EQ(Sprite(pCastle->m_nID + WRLD_SPRITE_CASTLE_FIRE), nullptr);
  w.UpdateCastleSprites(nullptr);
  const CDDSprite* pFire = Sprite(pCastle->m_nID + WRLD_SPRITE_CASTLE_FIRE);
  ASSERT_NE(pFire, nullptr);
  EXPECT_EQ(pFire->GetPosition(), pSprite->GetPosition() - CPoint2i(40, 10));
  ASSERT_NE(pFire->GetTooltipSprite(), nullptr);
  EXPECT_EQ(Caption(pFire->GetTooltipSprite()), Local("LOCALTEXT_STD_TOOLTIP_WRLD_CASTLE_SABOTAGE_ICON"));
  pCastle->m_anCountdowns[4] = 0;
  w.UpdateCastleSprites(nullptr);
  EXPECT_EQ(Sprite(pCastle->m_nID + WRLD_SPRITE_CASTLE_FIRE), nullptr);
}

TEST_F(MapLookTest, TheSelectionRingTellsOwnEnemyAndNeutralCastles) {
  CDDModeWrld& w = Start();
  const CNation* pPlayer = w.FindNation(sampledata::kSamplePlayerNationID);
  const CCastle *pEnemy = nullptr, *pNeutral = nullptr;
  for (const CCastle* p : Campaign().m_castleList.m_lstCastles) {
    const CNation* pOwner = w.FindNation(p->GetNationID());
    if (p->IsSpecialCastle() || !pOwner || pOwner == pPlayer) continue;
    // War is tested before the treaty, and a castle of an ally falls in neither group. The last
    // castle of each kind is used.
    if (pPlayer->IsAtWarWith(pOwner)) pEnemy = p;
    else if (!pPlayer->HasMilitaryTreatyWith(pOwner)) pNeutral = p;
  }
  ASSERT_NE(pEnemy, nullptr);
  ASSERT_NE(pNeutral, nullptr);
  const struct {
    const CCastle* pCastle;
    int32_t nRing;
  } cases[] = {{w.m_pSelectedCastle, WRLD_SPRITE_RING_OWN}, {pEnemy, WRLD_SPRITE_RING_ENEMY},
               {pNeutral, WRLD_SPRITE_RING_NEUTRAL}};
  for (const auto& c : cases) {
    // The ring goes by the selected id, not by the pointer to the selected castle, so the id alone
    // is set here. With -1, as below, no ring shows.
    w.m_nSelectedCastleID = c.pCastle->m_nID;
    w.UpdateSelectionRing();
    for (int32_t nID : {WRLD_SPRITE_RING_OWN, WRLD_SPRITE_RING_ENEMY, WRLD_SPRITE_RING_NEUTRAL})
      EXPECT_EQ(Sprite(nID)->IsVisible(), nID == c.nRing) << c.pCastle->m_nID;
    const CDDSprite* pCastle = Sprite(c.pCastle->m_nID + 2);
    const CDDSprite* pRing = Sprite(c.nRing);
    EXPECT_EQ(pRing->m_nX + pRing->m_nWidth / 2, pCastle->m_nX + pCastle->m_nWidth / 2);
    // One step behind the castle, so that the ring surrounds it without covering it.
    EXPECT_EQ(pRing->m_nZ, pCastle->m_nZ - 1);
  }
  w.m_nSelectedCastleID = -1;
  w.UpdateSelectionRing();
  for (int32_t nID : {WRLD_SPRITE_RING_OWN, WRLD_SPRITE_RING_ENEMY, WRLD_SPRITE_RING_NEUTRAL})
    EXPECT_FALSE(Sprite(nID)->IsVisible());
}

TEST_F(MapLookTest, CtrlFTwiceRestoresEveryCastleLabel) {
  CDDModeWrld& w = Start();
  CDDScrollScene& s = Scene();
  // Every castle of a nation carries its two labels, the owner markers.
  std::vector<CDDSprite*> labels;
  for (const CCastle* p : Campaign().m_castleList.m_lstCastles)
    if (!p->IsSpecialCastle() && p->GetNationID() >= 0)
      for (int32_t nBase : {116, 154}) {
        // A castle has two label sprites, at 116 and 154 plus its id. The order in this list lets
        // the test take the first two, both of one castle.
        labels.push_back(s.GetSprite(p->m_nID + nBase));
        ASSERT_NE(labels.back(), nullptr) << p->m_nID << " " << nBase;
      }
  // One label starts hidden. The toggle turns each label to its opposite instead of setting all
  // alike, so this one appears while the others vanish, and the second toggle brings back the
  // mixed state.
  labels[1]->SetVisible(false);
  w.ToggleCastleLabels();
  EXPECT_FALSE(labels[0]->IsVisible());
  EXPECT_TRUE(labels[1]->IsVisible());
  w.ToggleCastleLabels();
  EXPECT_TRUE(labels[0]->IsVisible());
  EXPECT_FALSE(labels[1]->IsVisible());
}

TEST_F(MapLookTest, ArmyStateIconsShowTheirCountersAndCountDown) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  const int32_t a = pArmy->m_nID;
  ASSERT_NE(Sprite(a + WRLD_SPRITE_ARMY_DELAY), nullptr);
  EXPECT_EQ(Caption(Sprite(a + WRLD_SPRITE_ARMY_RECRUIT)->GetTooltipSprite()),
            Local("LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_RECRUIT_ICON"));
  // A delayed army shows the delay icon and hides the false news.
  pArmy->m_nDelayTurns = 1;
  // Both counters are set, but a delayed army shows the delay alone. The false news would be
  // visible if its own counter decided.
  pArmy->m_nFalseNewsTurns = 3;
  plat::StepTestClock(100);
  w.AnimateDelayIcon(pArmy);
  w.AnimateFalseNewsIcon(pArmy);
  EXPECT_TRUE(Sprite(a + WRLD_SPRITE_ARMY_DELAY)->IsVisible());
  EXPECT_FALSE(Sprite(a + WRLD_SPRITE_ARMY_FALSENEWS)->IsVisible());
  // Burnt supplies for two turns: gone after two whole cycles of its eight frames.
  pArmy->m_nBurnedSuppliesTurns = 2;
  CDDSprite* pBurn = Sprite(a + WRLD_SPRITE_ARMY_BURN);
  int nFrames = 0;
  // The burning counts down when its animation reaches the last of the eight columns, so the turns
  // here are used up by frames and not by the campaign's turns.
  while (pArmy->m_nBurnedSuppliesTurns > 0 && nFrames < 100) {
    plat::StepTestClock(100);
    w.AnimateBurnSupplyIcon(pArmy);
    ++nFrames;
  }
  EXPECT_EQ(nFrames, 15);  // from column 0: the last column on frames 7 and 15
  EXPECT_TRUE(pBurn->IsVisible());
  // When the count reaches 0 the icon is still on view; the next step hides it.
  plat::StepTestClock(100);
  w.AnimateBurnSupplyIcon(pArmy);
  EXPECT_FALSE(pBurn->IsVisible());
  // Faster than 100 ms nothing moves.
  w.AnimateDelayIcon(pArmy);
  // The step just taken used up the time since the previous one, so the 50 ms that follow are less
  // than a frame and the column must not move.
  const int32_t nCol = Sprite(a + WRLD_SPRITE_ARMY_DELAY)->GetColumn();
  plat::StepTestClock(50);
  w.AnimateDelayIcon(pArmy);
  EXPECT_EQ(Sprite(a + WRLD_SPRITE_ARMY_DELAY)->GetColumn(), nCol);
  // Irda's delay is an eighteen-frame animation of its own, and Irda has no other state icon.
  for (const CWorldArmy* p : Campaign().m_worldArmyList.m_lstArmies)
    for (int32_t nBase : {WRLD_SPRITE_ARMY_DELAY, WRLD_SPRITE_ARMY_BURN}) Scene().DeleteSprite(p->m_nID + nBase, true);
  // The sprites of all armies are removed before the set they point to. The set has to go as well,
  // or the icons made next would take the old picture that is held under this id.
  Scene().DeleteImageSet(203198, true);
  // The variant matters only while the icons are made, so it is set back straight after; the
  // checks then look at what was built.
  SetVariant(EGameVariant::Irda);
  w.CreateArmyStateIcons(pArmy);
  SetVariant(EGameVariant::Brask);
  const CDDSprite* pDelay = Sprite(a + WRLD_SPRITE_ARMY_DELAY);
  ASSERT_NE(pDelay, nullptr);
  ASSERT_NE(pDelay->m_pImageSet, nullptr);
  EXPECT_EQ(pDelay->m_pImageSet->m_nCols, 18);
  EXPECT_GT(pDelay->m_pImageSet->m_nCellWidth, 4);
  EXPECT_EQ(Sprite(a + WRLD_SPRITE_ARMY_BURN), nullptr);
}

TEST_F(MapLookTest, TerritoriesShowVillagesAndInvisibleGatesWithTooltips) {
  CDDModeWrld& w = Start();
  CTerritory* pGate = Campaign().CreateTerritory(-1);
  CTerritory* pVillage = Campaign().CreateTerritory(-1);
  ASSERT_NE(pGate, nullptr);
  // The kind bits decide who makes the sprite: 4 is a gate and belongs to CreateGateSprites, 8 is
  // a village and belongs to CreateVillageSprites.
  pGate->m_dwKindFlags = 4;
  pGate->m_ptLocation = CPoint2i(1000, 1000);
  pVillage->m_dwKindFlags = 8;
  pVillage->m_ptLocation = CPoint2i(1210, 1010);
  w.CreateGateSprites();
  w.CreateVillageSprites();
  const CPathMapInformation& map = Campaign().m_landPathMap;
  const CDDSprite* pG = Sprite(pGate->m_nID + WRLD_SPRITE_TERRITORY);
  const CDDSprite* pV = Sprite(pVillage->m_nID + WRLD_SPRITE_TERRITORY);
  ASSERT_NE(pG, nullptr);
  ASSERT_NE(pV, nullptr);
  // Making the sprite also moves the gate itself to the centre of its cell, so the stored location
  // changes and not just the picture's place.
  EXPECT_EQ(pGate->m_ptLocation, map.CellCentre(map.PointToCell(CPoint2i(1000, 1000))));
  EXPECT_EQ(CPoint2i(pG->m_nX + pG->m_nWidth / 2, pG->m_nY + pG->m_nHeight / 2), pGate->m_ptLocation);
  EXPECT_TRUE(pG->m_dwFlags & RF_TRANSLUCENT);
  // The gate is fully transparent but stays a visible sprite with a tooltip, so it can be found
  // with the mouse without being seen.
  EXPECT_EQ(pG->GetAlpha(), 0.0f);
  EXPECT_EQ(Caption(pG->GetTooltipSprite()), Local("LOCALTEXT_STD_TOOLTIP_WRLD_TERRITORY_GATE"));
  EXPECT_FALSE(pV->m_dwFlags & RF_TRANSLUCENT);
  EXPECT_EQ(Caption(pV->GetTooltipSprite()), Local("LOCALTEXT_STD_TOOLTIP_WRLD_TERRITORY_VILLAGE"));
  EXPECT_EQ(pV->m_nZ, 16384);
  // Made anew: one sprite per territory.
  w.CreateVillageSprites();
  EXPECT_NE(Sprite(pVillage->m_nID + WRLD_SPRITE_TERRITORY), nullptr);
}

TEST_F(MapLookTest, TheLooksPicturesAreLoadedFromTheSampleSet) {
  Start();
  // The blank stand-in of a picture that cannot be read is 4 x 4.
  std::vector<int32_t> sets = {3063, 3067, 3068, 3069, 203367, 3071, 3072, WRLD_SET_STONE};
  for (int32_t nID = 203141; nID <= 203146; ++nID) sets.push_back(nID);
  for (int32_t nID = 203154; nID <= 203161; ++nID) sets.push_back(nID);
  for (int32_t nID = 203163; nID <= 203166; ++nID) sets.push_back(nID);
  // The existence of a set proves little, as a picture that failed to load still leaves one. A
  // width over 4 is what tells the real picture from the blank.
  for (int32_t nID : sets) {
    const CDDImageSet* p = Scene().GetImageSet(nID);
    ASSERT_NE(p, nullptr) << nID;
    ASSERT_NE(p->m_pImage, nullptr) << nID;
    EXPECT_GT(p->m_pImage->m_nWidth, 4) << nID;
  }
}

TEST_F(MapLookTest, StonesTakeTheirOwnPictureAfterTheSplash) {
  CDDModeWrld& w = Start();
  // The entry's splash is up: its picture must not stand in for the stones.
  ASSERT_NE(Sprite(WRLD_SPRITE_SPLASH), nullptr);
  CTerritory* pStones = Campaign().CreateTerritory(-1);
  ASSERT_NE(pStones, nullptr);
  pStones->m_dwKindFlags = WRLD_TERRITORY_GATE;
  // Stones are stored as a gate with this value beside it; the kind flags alone would make them an
  // ordinary gate. The value is what selects the other picture and tooltip.
  pStones->m_nValueA = WRLD_DELAY_TERRAIN_KIND;
  pStones->m_ptLocation = CPoint2i(1300, 900);
  w.CreateDelayTerrainSprite(pStones);
  CDDSprite* p = Sprite(pStones->m_nID + WRLD_SPRITE_TERRITORY);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->m_pImageSet, nullptr);
  EXPECT_EQ(p->m_pImageSet->m_nID, WRLD_SET_STONE);
  EXPECT_EQ(p->m_nWidth, 24);
  EXPECT_EQ(CPoint2i(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2), pStones->m_ptLocation);
  EXPECT_EQ(p->m_nZ, 16384);
  EXPECT_EQ(Caption(p->GetTooltipSprite()), Local("LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_BUILD_DELAY_TERRAIN"));
  // Made only when missing: the gate family's refresh keeps the same sprite.
  w.CreateGateSprites();
  EXPECT_EQ(Sprite(pStones->m_nID + WRLD_SPRITE_TERRITORY), p);
  // Asked again for the same territory, the function gives back the sprite that exists, so callers
  // may call it without checking first.
  EXPECT_EQ(w.CreateStructureSprite(pStones), p);
}

TEST_F(MapLookTest, AWornBuildingBlockBurnsDownToItsRuin) {
  CDDModeWrld& w = Start();
  CTerritory* pBlock = Campaign().CreateTerritory(-1);
  ASSERT_NE(pBlock, nullptr);
  pBlock->m_dwKindFlags = WRLD_TERRITORY_BUILDING_BLOCK;
  pBlock->m_ptLocation = CPoint2i(1500, 1100);
  pBlock->m_nAmount = 12;
  pBlock->m_bFlagB = true;  // an army is wearing it down
  CDDSprite* pSymbol = w.CreateFacilitySymbol(1, pBlock);
  // The fire is made together with the symbol but hidden; it is lit by the animation step while
  // the territory is being worn down.
  CDDSprite* pFire = Sprite(pBlock->m_nID + WRLD_SPRITE_TERRITORY_FIRE);
  ASSERT_NE(pSymbol, nullptr);
  ASSERT_NE(pFire, nullptr);
  ASSERT_FALSE(pFire->IsVisible());
  // At 10 or more the value stays; the fire burns and advances.
  const int32_t nColumn = pFire->GetColumn();
  // Called directly, so just this block moves on by one frame. The amount of 12 lies in the range
  // where wearing it down is not yet shown as a countdown.
  w.AnimateStructure(pBlock);
  EXPECT_EQ(pBlock->m_nAmount, 12);
  EXPECT_TRUE(pFire->IsVisible());
  EXPECT_EQ(pFire->GetColumn(), (nColumn + 1) % pFire->m_pImageSet->m_nCols);
  EXPECT_EQ(pFire->m_nZ, pFire->m_nY + 18783);
  // Below 10 the frame step takes a step a frame; at 0 the ruin shows with its tip while the fire
  // burns one frame more, then goes out.
  pBlock->m_nAmount = 2;
  // From 2 the amount goes to 1 and then to 0, one for each frame. The symbol changes to column 2,
  // the ruin, in the very step that reaches 0.
  w.StepMapLook();
  EXPECT_EQ(pBlock->m_nAmount, 1);
  EXPECT_NE(pSymbol->GetColumn(), 2);
  w.StepMapLook();
  EXPECT_EQ(pBlock->m_nAmount, 0);
  EXPECT_EQ(pSymbol->GetColumn(), 2);
  EXPECT_EQ(Caption(pSymbol->GetTooltipSprite()), Text(DLG_GetTextBlock(WRLD_TEXT_STRUCTURE_DESTROYED)));
  EXPECT_FALSE(Caption(pSymbol->GetTooltipSprite()).empty());
  EXPECT_TRUE(pBlock->m_bFlagB);
  EXPECT_TRUE(pFire->IsVisible());
  // At 0 already, so the amount must not fall below. This step ends the wearing down by clearing
  // the flag and puts out the fire.
  w.StepMapLook();
  EXPECT_EQ(pBlock->m_nAmount, 0);
  EXPECT_FALSE(pBlock->m_bFlagB);
  EXPECT_FALSE(pFire->IsVisible());
}

TEST_F(MapLookTest, PortraitIconsFollowTheSecondGameFlagsWordAndTheRulersFamily) {
  CDDModeWrld& w = Start();
  // Saved because the word is global and is overwritten by each case below.
  const uint32_t dwFlags2 = g_dwGameFlags2;
  CNation* pPlayer = w.FindNation(sampledata::kSamplePlayerNationID);
  CPerson* pRuler = pPlayer->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  // Three more persons of the player's nation become the ruler's spouse, child and father; a
  // fourth stays outside the family.
  std::vector<CPerson*> others;
  // The relation is tested from both sides, since family links are stored with one person or the
  // other. Persons already related to the ruler would show a family icon that the links set below
  // do not explain.
  for (CPerson* p : Campaign().m_personList.m_lstPersons)
    if (p != pRuler && p->m_bAlive && p->m_nNationID == pPlayer->m_nID && !p->IsCloseRelativeOf(*pRuler) &&
        !pRuler->IsCloseRelativeOf(*p) && others.size() < 4)
      others.push_back(p);
  ASSERT_EQ(others.size(), 4u);
  CPerson *pSpouse = others[0], *pChild = others[1], *pFather = others[2], *pStranger = others[3];
  // The links are laid as the game stores them: a marriage in both persons, a child by its
  // father's id, and the ruler's own father in the ruler. Each leads to another icon.
  pRuler->m_nSpouseID = pSpouse->m_nID;
  pSpouse->m_nSpouseID = pRuler->m_nID;
  pChild->m_nFatherID = pRuler->m_nID;
  pRuler->m_nFatherID = pFather->m_nID;
  w.m_pSelectedArmy = ArmyOf(pPlayer->m_nID);
  ASSERT_NE(w.m_pSelectedArmy, nullptr);
  // A plain sprite takes the place of a portrait. Its position of (100, 100) and depth of 500 are
  // the base for the icon positions checked below.
  CDDSprite* pPortrait = Scene().NewFixedSprite2(Scene().GetImageSet(WRLD_SET_PORTRAIT_RULER), 3900000, 100, 100, 500);
  ASSERT_NE(pPortrait, nullptr);
  const int32_t kIcons[] = {WRLD_SPRITE_PORTRAIT_STARS, WRLD_SPRITE_PORTRAIT_JOB, WRLD_SPRITE_PORTRAIT_RULER,
                            WRLD_SPRITE_PORTRAIT_SPOUSE, WRLD_SPRITE_PORTRAIT_CHILD, WRLD_SPRITE_PORTRAIT_KIN};
  // The icons shown on the portrait, by base.
  auto shown = [&](const CPerson* pPerson) {
    // Gathers the bases in the fixed order of the table above, so the result can be compared with
    // a list. An icon that was never made and one that is hidden count the same.
    std::vector<int32_t> v;
    for (int32_t nBase : kIcons) {
      const CDDSprite* p = Sprite(pPerson->m_nID + nBase);
      if (p && p->IsVisible()) v.push_back(nBase);
    }
    return v;
  };
  const struct {
    // The cases switch on one group of icons at a time, to show that no flag brings another's
    // icons with it. The last case gives the ruler's portrait in a foreign army, where the family
    // icon must stay away.
    uint32_t dwFlags2;
    CPerson* pPerson;
    bool bForeignArmy;
    std::vector<int32_t> icons;
  } cases[] = {
      {0, pRuler, false, {}},
      {GAMEFLAG2_PERSON_REWARD_STAR, pRuler, false, {WRLD_SPRITE_PORTRAIT_STARS}},
      {GAMEFLAG2_PERSON_JOB_ICON, pStranger, false, {WRLD_SPRITE_PORTRAIT_JOB}},
      {GAMEFLAG2_PERSON_FAMILY_ICON, pRuler, false, {WRLD_SPRITE_PORTRAIT_RULER}},
      {GAMEFLAG2_PERSON_FAMILY_ICON, pSpouse, false, {WRLD_SPRITE_PORTRAIT_SPOUSE}},
      {GAMEFLAG2_PERSON_FAMILY_ICON, pChild, false, {WRLD_SPRITE_PORTRAIT_CHILD}},
      {GAMEFLAG2_PERSON_FAMILY_ICON, pFather, false, {WRLD_SPRITE_PORTRAIT_KIN}},
      {GAMEFLAG2_PERSON_FAMILY_ICON, pStranger, false, {}},
      {GAMEFLAG2_PERSON_FAMILY_ICON, pRuler, true, {}},
  };
  CWorldArmy* pOwnArmy = w.m_pSelectedArmy;
  CWorldArmy* pForeignArmy = nullptr;
  for (CWorldArmy* p : Campaign().m_worldArmyList.m_lstArmies)
    if (p->GetNationID() != pPlayer->m_nID) pForeignArmy = p;
  ASSERT_NE(pForeignArmy, nullptr);
  for (const auto& c : cases) {
    g_dwGameFlags2 = c.dwFlags2;
    // Each person gets a reward level, so stars missing from a case are missing because of the
    // flag and not for want of a reward.
    c.pPerson->m_reward.m_nRewardLevel = 3;
    w.m_pSelectedArmy = c.bForeignArmy ? pForeignArmy : pOwnArmy;
    w.AddPortraitStatusIcons(pPortrait, c.pPerson, false);
    // Icons from earlier cases still exist for the ruler, who appears in several of them. The call
    // therefore has to hide what the new flags no longer allow, not merely add what they do.
    EXPECT_EQ(shown(c.pPerson), c.icons) << c.dwFlags2 << " " << c.pPerson->m_nID;
  }
  // The stars' row and the job's column; every icon rides on the portrait at its offset.
  g_dwGameFlags2 = GAMEFLAG2_PERSON_REWARD_STAR | GAMEFLAG2_PERSON_JOB_ICON;
  pStranger->m_reward.m_nRewardLevel = 9;
  w.AddPortraitStatusIcons(pPortrait, pStranger, false);
  const CDDSprite* pStars = Sprite(pStranger->m_nID + WRLD_SPRITE_PORTRAIT_STARS);
  const CDDSprite* pJob = Sprite(pStranger->m_nID + WRLD_SPRITE_PORTRAIT_JOB);
  ASSERT_NE(pStars, nullptr);
  ASSERT_NE(pJob, nullptr);
  // A level of 9 ends in row 4.
  EXPECT_EQ(pStars->GetRow(), 4);
  EXPECT_EQ(pStars->GetParent(), pPortrait);
  // Counted from the portrait at (100, 100), the stars are offset by (10, 73) and the job icon,
  // further down, by (46, 3).
  EXPECT_EQ(CPoint2i(pStars->m_nX, pStars->m_nY), CPoint2i(110, 173));
  EXPECT_EQ(pJob->GetColumn(), GAME_GetJobIconIndex(pStranger->m_dwJobFlag));
  EXPECT_EQ(CPoint2i(pJob->m_nX, pJob->m_nY), CPoint2i(146, 103));
  // A level back at 0 takes the stars away; a hidden portrait hides its icons.
  pStranger->m_reward.m_nRewardLevel = 0;
  pPortrait->SetVisible(false);
  w.AddPortraitStatusIcons(pPortrait, pStranger, false);
  EXPECT_FALSE(pStars->IsVisible());
  EXPECT_FALSE(pJob->IsVisible());
  // The condition frame lies under the portrait; the own troops' kind waits for the hover.
  pPortrait->SetVisible(true);
  pStranger->m_nTroopType = 2;
  pStranger->m_nCommandRating = 500;
  pStranger->m_dwStatusFlags &= ~PERSON_STATUS_GUEST;
  // With the last argument true the condition frame and the kind of troops are added as well. The
  // guest flag was cleared before, so he counts as one of the nation's own.
  w.AddPortraitStatusIcons(pPortrait, pStranger, true);
  const CDDSprite* pFrame = Sprite(pStranger->m_nID + WRLD_SPRITE_PORTRAIT_CONDITION);
  const CDDSprite* pTroops = Sprite(pStranger->m_nID + WRLD_SPRITE_PORTRAIT_TROOPS);
  ASSERT_NE(pFrame, nullptr);
  ASSERT_NE(pTroops, nullptr);
  EXPECT_TRUE(pFrame->IsVisible());
  EXPECT_EQ(pFrame->m_nZ, pPortrait->m_nZ - 2);
  EXPECT_FALSE(pTroops->IsVisible());
  EXPECT_TRUE(pTroops->m_bShowSeparately);
  EXPECT_EQ(CPoint2i(pTroops->m_nX, pTroops->m_nY), CPoint2i(101, 205));  // Brask's place
  // The expected cell is taken from the troop type and the person's skill in it, and its two
  // numbers are the column and the row of the icon.
  const CPoint2i cell = GAME_GetAbilityIconCell(2, pStranger->GetUnitSkill(2, false));
  EXPECT_EQ(CPoint2i(pTroops->GetColumn(), pTroops->GetRow()), cell);
  g_dwGameFlags2 = dwFlags2;
}

TEST_F(MapLookTest, AComputerCycleMovesTheSpritesWithTheirArmiesAndCastles) {
  CDDModeWrld& w = Start();
  // The player's nation is played by the computer as well, so the whole cycle can run through
  // without waiting for anyone.
  w.m_turn.m_bAllNationsByComputer = true;
  w.m_turn.RunCampaignCycle();
  // The cycle changes the campaign's data; the sprites are brought in line by this step, so it has
  // to come before they are compared.
  w.StepMapLook();
  for (const CWorldArmy* pArmy : Campaign().m_worldArmyList.m_lstArmies) {
    // The army's symbol has the army's id plus 192. Armies raised during the cycle must have
    // theirs too, which is why a missing one is an error.
    const CDDSprite* p = Sprite(pArmy->m_nID + 192);
    ASSERT_NE(p, nullptr) << pArmy->m_nID;
    if (!p->IsVisible()) continue;  // under another army of its cell
    // The Brask symbol is centred 5 px above the army's point.
    EXPECT_EQ(CPoint2i(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2), pArmy->m_ptLocation - CPoint2i(0, 5))
        << pArmy->m_nID;
  }
  for (const CCastle* pCastle : Campaign().m_castleList.m_lstCastles) {
    if (pCastle->IsSpecialCastle()) continue;
    // The size class is computed by the map's own function from the population after the cycle, so
    // the check is that the sprite was refreshed, not which class it is.
    EXPECT_EQ(Sprite(pCastle->m_nID + 2)->GetColumn(), CDDModeWrld::GetCastleSizeClass(pCastle->m_resource.m_nPopulation));
  }
  // The selected castle's ring follows its owner.
  w.m_nSelectedCastleID = w.m_pSelectedCastle ? w.m_pSelectedCastle->m_nID : -1;
  w.StepMapLook();
  // The cycle may have cost the player this castle, so the ring is checked only if he still owns
  // it.
  if (w.m_pSelectedCastle && w.m_pSelectedCastle->GetNationID() == sampledata::kSamplePlayerNationID) {
    EXPECT_TRUE(Sprite(WRLD_SPRITE_RING_OWN)->IsVisible());
  }
}

}  // namespace

namespace {

TEST_F(MapLookTest, ArmyMenuButtonsFadeWhenDisabledAndTheFortifyButtonNeedsARuler) {
  CDDModeWrld& w = Start();
  CDDScrollScene& s = Scene();
  std::vector<CDDSprite*> buttons;
  // The five buttons are made here if the menu has not made them yet. One that exists is used as
  // it is, since a second sprite under its id would take its place.
  for (int32_t nID = 60236; nID <= 60240; ++nID)
    buttons.push_back(s.GetSprite(nID) ? s.GetSprite(nID) : s.NewFixedSprite2(s.GetImageSet(WRLD_SET_BTN_TREATY), nID, 0, 0, 1));
  // Set to another column first, so that the reset to 0 can be seen on at least one button.
  buttons[0]->SetColumn(1);
  w.EnableArmyMenuButtons(false, false);
  for (const CDDSprite* p : buttons) {
    // A disabled button is put back to column 0 and drawn translucent at a quarter of its
    // strength. Enabling has to take the translucency away again from each of them.
    EXPECT_EQ(p->GetColumn(), 0);
    EXPECT_TRUE(p->m_dwFlags & RF_TRANSLUCENT);
    EXPECT_FLOAT_EQ(p->GetAlpha(), 0.25f);
  }
  w.EnableArmyMenuButtons(true, true);
  EXPECT_EQ(buttons[0]->GetColumn(), 2);
  for (const CDDSprite* p : buttons) EXPECT_FALSE(p->m_dwFlags & RF_TRANSLUCENT);
  // Fortify: the nation's step and a ruler in command.
  CDDSprite* pFortify = s.NewFixedSprite2(s.GetImageSet(WRLD_SET_BTN_TREATY), WRLD_SPRITE_BTN_FORTIFY, 0, 0, 1);
  CWorldArmy* pArmy = ArmyOf(sampledata::kSamplePlayerNationID);
  w.m_pSelectedArmy = pArmy;
  CNation* pNation = pArmy->GetNation();
  const CPerson* pCommander = pArmy->GetCommander();
  // Who leads the sample's army is not fixed here, so the expected visibility follows from the
  // commander: the button shows if he is a ruler and stays hidden if not.
  const bool bRuler = pCommander && pCommander->IsRuler();
  pNation->m_dwVariantBits |= 0x10000;
  // The step is granted but not yet in force, which is the state in which the button is offered.
  // Once the same bit is set in m_dwVariantWord2, below, there is nothing left to do and the
  // button goes, whoever commands.
  pNation->m_dwVariantWord2 &= ~0x10000u;
  w.UpdateFortifyButton();
  EXPECT_EQ(pFortify->IsVisible(), bRuler);
  pNation->m_dwVariantWord2 |= 0x10000;
  w.UpdateFortifyButton();
  EXPECT_FALSE(pFortify->IsVisible());
}

// ---- The sample set ----

TEST_F(MapLookTest, TheMapFindsEveryPictureItLoadsAtItsStartInTheSampleSet) {
  // The army marks, the ships, the status bars and the mini-map's cover among them: a picture
  // the set lacks leaves an empty image set and a line in the log.
  NewLog();
  Start();
  // Holds what was logged during the start alone, because the log was read once before it. If a
  // load failed, the whole text is printed with the failure, so the missing picture can be named.
  const std::string log = NewLog();
  EXPECT_FALSE(HasLoadError(log)) << log;
}

}  // namespace
