// The battle's scene: the billboard tables (unit picture ids, atlas descriptions), the team
// colours of the sample unit sheets, and the scene the battle mode builds on the real renderer
// (offscreen driver) for the sample open field and castle field, read back by the ids it uses,
// with a unit's billboard following its facing, frame and health frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "app/ModeFactory.h"
#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/BillboardAtlasInfo.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Flag.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/MeshInst.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/FileStream.h"
#include "persons/Person.h"
#include "BattleWindowTest.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/UnitSheets.h"
#include "shell/DDMode.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"
#include "units/PrecipObj.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {

TEST(UnitBillboardIdTest, TableByCivilisationTypeAndColour) {
  ScopedGameFlags flags{GAMEFLAG_BRASK};
  struct Row {
    int civ, type, colour, nation;
    bool own;
    int32_t expected;
  };
  const Row rows[] = {
      {1, 3, 4, 1, false, 7165},    // c + 7161
      {1, 5, 4, 1, false, 7089},    // c + 7085
      {1, 3, -1, 1, false, 7161},   // colour -1 counts as 0
      {2, 2, 0, 1, false, 7542},    {2, 7, 0, 1, false, 7542},  // 2 and 7 share a picture
      {2, 3, 2, 1, false, 7487},    {2, 5, 2, 1, false, 7487},  // 3 and 5 share in civ 2
      {2, 8, 0, 1, false, 7675},    {5, 8, 1, 1, false, 8819},
      {9, 8, 0, 1, false, -1},      {1, 8, 0, 1, false, -1},    // type 8 only in 2 and 5
      {9, 0, 3, 1, false, 9108},    {9, 9, 0, 1, false, 9029},
      {9, 0, 3, 12, false, 9322},   {9, 2, 3, 9, false, 9329},  {9, 9, 3, 22, false, 9342},
      {6, 0, 2, 1, true, 8973},     // Brask: no own-side pictures
      {0, 0, 0, 1, false, -1},      {10, 0, 0, 1, false, -1},   {3, 10, 0, 1, false, -1},
  };
  for (const Row& r : rows)
    EXPECT_EQ(CDDModeBattle3D::GetUnitBillboardIDFor(r.civ, r.type, r.colour, r.nation, r.own), r.expected)
        << "civ " << r.civ << " type " << r.type << " colour " << r.colour;
  SetVariantFlag(EGameVariant::Ulvo);
  for (int t = 0; t <= 7; ++t) {
    const int32_t id = CDDModeBattle3D::GetUnitBillboardIDFor(6, t, 3, 1, true);
    EXPECT_GE(id, 9344) << t;
    EXPECT_LE(id, 9350) << t;
  }
  EXPECT_EQ(CDDModeBattle3D::GetUnitBillboardIDFor(6, 9, 3, 1, true), 9346);
  EXPECT_EQ(CDDModeBattle3D::GetUnitBillboardIDFor(6, 0, 3, 1, false), 9469);
}

// Two armies of one clan (the lobby's default for every player) with the colours their players
// took: in a network battle each wears its own colour; elsewhere the clan keeps its own pictures.
TEST(UnitBillboardIdTest, NetworkArmiesOfOneClanWearTheirOwnColours) {
  ScopedGameFlags flags{GAMEFLAG_BRASK};
  CDDModeBattle3D mode(nullptr);
  std::unique_ptr<CDDInterModeData> pRecord(mode.m_pInterModeData);
  mode.m_pInterModeData = nullptr;
  const int32_t colours[2] = {4, 0};
  CArmy armies[2];
  CUnit units[2];
  for (int a = 0; a < 2; ++a) {
    armies[a].m_nArmyID = a;
    armies[a].m_nNationID = 12;
    armies[a].m_eCivilization = 9;
    mode.m_BattleInfo.m_aArmyInfo[a].m_nNationColor = colours[a];
    units[a].m_pArmy = &armies[a];
    units[a].m_nArmyID = a;
    units[a].m_nUnitType = 3;
  }
  const auto colourOf = [&](int a) {
    CBillboardAtlasInfo info;
    CDDModeBattle3D::GetBillboardAtlasInfo(mode.GetUnitBillboardID(units[a]), info);
    return info.m_nColourIndex;
  };
  mode.m_BattleInfo.m_nBattleType = BATTLE_TYPE_MULTIPLAYER;
  for (int a = 0; a < 2; ++a) {
    EXPECT_EQ(mode.GetUnitBillboardID(units[a]), 8991 + colours[a]) << "army " << a;
    EXPECT_EQ(colourOf(a), colours[a]) << "army " << a;
  }
  mode.m_BattleInfo.m_nBattleType = 0;
  for (int a = 0; a < 2; ++a) EXPECT_EQ(mode.GetUnitBillboardID(units[a]), 9317) << "army " << a;
}

TEST(BillboardAtlasInfoTest, DescribesUnitEffectAndIconFiles) {
  CBillboardAtlasInfo a;
  a.Describe(7085, false, false);
  EXPECT_EQ(a.m_nAtlasID, 1);
  EXPECT_EQ(a.m_nTextureKeyBase, 1500);
  EXPECT_EQ(a.m_nLayoutFileID, 9488);
  EXPECT_EQ(a.m_nRows, 5);
  EXPECT_EQ(a.m_nCols, 85);
  EXPECT_EQ(a.m_nColourIndex, 0);
  EXPECT_EQ(a.m_nFlag, 0);
  EXPECT_EQ(a.m_nAnchorX, -102);
  EXPECT_EQ(a.m_nAnchorY, -79);
  a.Describe(7103, false, true);  // the last colour of the run, large pictures
  EXPECT_EQ(a.m_nColourIndex, 18);
  EXPECT_EQ(a.m_nAnchorX, -204);
  EXPECT_EQ(a.m_nAnchorY, -158);
  a.Describe(7103, true, true);  // Irda draws the small anchor whatever the switch says
  EXPECT_EQ(a.m_nAnchorX, -102);
  a.Describe(7084, false, false);
  EXPECT_EQ(a.m_nColourIndex, -1);
  EXPECT_EQ(a.m_nFlag, 1);
  EXPECT_EQ(a.m_nRows * a.m_nCols, 1);
  a.Describe(9029, false, false);  // the sample set's rifleman sheet
  EXPECT_EQ(a.m_nAtlasID, 9029 - 7084);
  EXPECT_EQ(a.m_nLayoutFileID, 9602);
  EXPECT_EQ(a.m_nRows, 8);
  a.Describe(9352, false, false);  // a run without colour replacement
  EXPECT_EQ(a.m_nColourIndex, -1);
  EXPECT_EQ(a.m_nLayoutFileID, 9652);
  struct Effect {
    int32_t file, atlas, key, rows, cols, mask;
  };
  const Effect effects[] = {{9661, 6415, 9622500, 1, 1, -1},    {9664, 6418, 6418 * 1500, 1, 1, 9667},
                            {9700, 6450, 9679500 + 3000, 1, 10, -1}, {9732, 6414, 9621000, 8, 3, -1},
                            {9782, 6546, 9820500, 10, 1, -1},   {10135, 6562, 48997500 + 11 * 1500, 1, 1, -1},
                            {4000, 2447, 2447 * 1500, 1, 1, -1}, {4958, 6461, 6462 * 1500, 1, 25, -1}};
  for (const Effect& e : effects) {
    a.Describe(e.file, false, false);
    EXPECT_EQ(a.m_nAtlasID, e.atlas) << e.file;
    EXPECT_EQ(a.m_nTextureKeyBase, e.key) << e.file;
    EXPECT_EQ(a.m_nRows, e.rows) << e.file;
    EXPECT_EQ(a.m_nCols, e.cols) << e.file;
    EXPECT_EQ(a.m_nMaskFileID, e.mask) << e.file;
  }
  for (int32_t none : {9705, 9711, 7000, -1}) {
    a.Describe(none, false, false);
    EXPECT_EQ(a.m_nAtlasID, -1) << none;
  }
}

class BattleSceneTest : public BattleWindowTest {
 protected:
  BattleSceneTest() : BattleWindowTest(7) {}
};

// What every battle's scene holds after Init, by the ids the battle uses.
void ExpectCommonScene(CDDModeBattle3D& mode) {
  C3DScrollScene* pScene = mode.GetScene3D();
  ASSERT_NE(pScene, nullptr);
  EXPECT_NE(pScene->GetMeshInst(15102), nullptr) << "terrain";
  EXPECT_NE(pScene->GetMeshInst(35104), nullptr) << "sky box";
  EXPECT_TRUE(pScene->m_bHasMiniMap);
  // The opening view is reset to the player's army: the closest zoom, the lowest pitch.
  EXPECT_EQ(pScene->GetZoom(), 95);
  EXPECT_FLOAT_EQ(pScene->GetTilt(), 12.0f);
  EXPECT_NE(pScene->GetMeshInst(45113), nullptr) << "destination marker";
  EXPECT_NE(pScene->GetMeshInst(45114), nullptr);
  EXPECT_EQ(pScene->GetMeshInst(45115), nullptr) << "no wind marker in Brask";
  // Effect id pools, each its range ascending.
  ASSERT_EQ(mode.m_nNumFreeDustIDs, 10000);
  EXPECT_EQ(mode.m_aFreeDustIDs.front(), 110597);
  EXPECT_EQ(mode.m_aFreeDustIDs.back(), 110597 + 9999);
  // The projectile pool is the battle's: no shot has left yet.
  ASSERT_EQ(mode.m_pBattlefield->m_aFreeProjectileIDs.size(), 2500u);
  EXPECT_EQ(mode.m_pBattlefield->m_aFreeProjectileIDs.back(), 150609) << "the lowest goes first";
  EXPECT_EQ(mode.m_aFreeFireIDs.front(), 153110);
  EXPECT_EQ(mode.m_aFreeSplashIDs.front(), 120598);
  EXPECT_EQ(mode.m_aFreeWave2IDs.front(), 173112);
  EXPECT_EQ(mode.m_aFreeGunSmokeIDs.front(), 130598);
  // Every unit: its billboard on its picture's atlas, its dot in its army's colour, its emotion
  // billboard switched off; a health bar for the local army's units only.
  CBattlefield& bf = *mode.m_pBattlefield;
  int nUnits = 0;
  std::set<int32_t> atlases;
  for (CUnit* u : bf.m_Units.m_lstUnits) {
    const int32_t i = CDDModeBattle3D::GetUnitIndex(*u);
    ASSERT_GE(i, 0);
    ASSERT_LT(i, 8000);
    CBillboard* b = pScene->GetBillboard(i);
    ASSERT_NE(b, nullptr) << "unit " << i << " picture " << mode.GetUnitBillboardID(*u);
    ASSERT_NE(b->m_pAtlas, nullptr);
    EXPECT_EQ(b->m_pAtlas->m_nID, mode.GetUnitBillboardAtlasID(*u));
    atlases.insert(b->m_pAtlas->m_nID);
    CDDSprite* pDot = pScene->GetSprite(314 + i);
    ASSERT_NE(pDot, nullptr);
    EXPECT_EQ(u->m_pMiniMapDot, pDot);
    ASSERT_NE(pDot->m_pImageSet, nullptr);
    EXPECT_EQ(pDot->m_pImageSet->m_nID, 295 + mode.m_BattleInfo.m_aArmyInfo[u->m_nArmyID].m_nNationColor);
    CBillboard* pEmotion = pScene->GetBillboard(193114 + i);
    ASSERT_NE(pEmotion, nullptr);
    EXPECT_FALSE(pEmotion->m_bVisible);
    EXPECT_EQ(pScene->GetBillboard(i + 80044) != nullptr, u->m_nArmyID == mode.m_nLocalArmyID) << i;
    ++nUnits;
  }
  EXPECT_GT(nUnits, 100);
  // The two armies' pictures are different atlases (different civilisations or colours).
  EXPECT_GE(atlases.size(), 2u);
  // One billboard per precipitation object.
  const auto& precip = bf.m_Weather.m_aryPrecipObjs;
  ASSERT_EQ(mode.m_apPrecipBillboards.size(), precip.size());
  for (size_t k = 0; k < precip.size(); ++k)
    EXPECT_EQ(mode.m_apPrecipBillboards[k], pScene->GetBillboard(100596 + precip[k]->m_nID));
}

TEST_F(BattleSceneTest, OpenFieldSceneHoldsWhatTheBattleDraws) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  ASSERT_EQ(pMode->m_nLocalArmyID, 0);
  ExpectCommonScene(*pMode);
  C3DScrollScene* pScene = pMode->GetScene3D();
  // The local army's portrait row, the division markers, the team-coloured sets.
  CArmy* pLocal = pMode->GetLocalArmy();
  ASSERT_NE(pLocal, nullptr);
  int nEntry = 0;
  for (int s = 0; s < 25; ++s) {
    CDivision* d = pLocal->FindDivision(s, false);
    if (!d) continue;
    CDDSprite* pPortrait = pScene->GetSprite(150 + d->m_nDivID);
    ASSERT_NE(pPortrait, nullptr) << s;
    EXPECT_EQ(d->m_pOwnerSprite, pPortrait);
    EXPECT_EQ(pPortrait->GetPosition().m_nX, 10 + 84 * nEntry);
    EXPECT_EQ(pPortrait->IsVisible(), d->m_nDivID <= 11);
    if (nEntry < 12) {
      EXPECT_EQ(pMode->m_anPanelDivNumbers[nEntry], d->m_nDivID);
    }
    ++nEntry;
    EXPECT_NE(pScene->GetBillboard(100070 + d->m_nDivID), nullptr);
    EXPECT_NE(pScene->GetBillboard(100045 + d->m_nDivID), nullptr);
    EXPECT_NE(pScene->GetSprite(d->m_nDivID + 21694), nullptr) << "morale and strength bar";
  }
  EXPECT_GT(nEntry, 0);
  for (int e = nEntry; e < 12; ++e) EXPECT_EQ(pMode->m_anPanelDivNumbers[e], -1);
  {
    // A division at its full strength shows the strength bar's first row, which the picture
    // draws full and its last row empty.
    CDDSprite* pBar = pScene->GetSprite(pLocal->m_listDivisions.m_lstDivisions.front()->m_nDivID + 21694);
    ASSERT_NE(pBar, nullptr);
    ASSERT_NE(pBar->m_pImageSet, nullptr);
    EXPECT_EQ(pBar->GetRow(), 0);
    CMyImage bar;
    ASSERT_TRUE(SUCCEEDED(bar.Load(FILE_AddVariantFolder("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp").c_str(), false)));
    const int nRows = pBar->m_pImageSet->m_nRows, hCell = bar.m_nHeight / nRows;
    auto lit = [&](int r) {
      int n = 0;
      for (int y = r * hCell; y < (r + 1) * hCell; ++y)
        for (int x = 0; x < bar.m_nWidth; ++x) {
          const uint32_t c = bar.GetPixelColor(x, y);
          n += std::max({c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}) > 100;
        }
      return n;
    };
    EXPECT_GT(lit(0), bar.m_nWidth) << "the first row is a full bar";
    EXPECT_EQ(lit(nRows - 1), 0) << "the last row is an empty one";
  }
  for (int c : {0, 1}) {
    EXPECT_NE(pScene->GetImageSet(295 + c), nullptr) << "unit dots of colour " << c;
    EXPECT_NE(pScene->GetImageSet(276 + c), nullptr) << "flag dots of colour " << c;
  }
  EXPECT_NE(pScene->GetBillboardAtlas(6546), nullptr) << "health bars";
  EXPECT_NE(pScene->GetBillboardAtlas(6416), nullptr) << "rain";
  // A second load of a marker finds the part and keeps the member.
  CMeshInst* pTop = pMode->m_pDestMarkerTop;
  EXPECT_FALSE(pMode->LoadDestMarkerTop());
  EXPECT_EQ(pMode->m_pDestMarkerTop, pTop);
  EXPECT_FALSE(pMode->LoadWindMarkerTop());
  // Showing the destination marker twice restarts its count; hiding it clears the cursor bit.
  pMode->m_nDestMarkerTimer = 7;
  pMode->ShowDestinationMarkers(true);
  EXPECT_TRUE(pMode->m_bDestMarkerShown);
  EXPECT_EQ(pMode->m_nDestMarkerTimer, 0);
  EXPECT_TRUE(pTop->m_bVisible);
  pMode->m_dwCursorFlags = 0x3;
  pMode->ShowDestinationMarkers(false);
  EXPECT_FALSE(pTop->m_bVisible);
  EXPECT_EQ(pMode->m_dwCursorFlags, 0x2u);
}

TEST_F(BattleSceneTest, CastleFieldSceneHoldsWhatTheBattleDraws) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleCastleSetupFile);
  ASSERT_NE(pMode, nullptr);
  ExpectCommonScene(*pMode);
}

// Every army flag has a marker on the mini-map: its own sprite of the flag-dot set in its army's
// colour, centred on the flag's mini-map point at every pass, shown while the mini-map is on and
// the flag stands.
TEST_F(BattleSceneTest, FlagsStandOnTheMiniMap) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  CBattlefield& bf = *pMode->m_pBattlefield;
  std::vector<CFlag*> flags;
  for (CTerrain* t : bf.m_Terrain.m_lstObjects)
    if (auto* f = dynamic_cast<CFlag*>(t)) flags.push_back(f);
  ASSERT_GE(flags.size(), 2u);
  const CRect2i rcField = pScene->GetFieldRect();
  auto marker = [&](const CFlag* f) { return pScene->GetSprite(27300 + f->m_nObjectID); };
  auto expectOnItsPoint = [&](const CFlag* f) {
    const CDDSprite* p = marker(f);
    const CPoint2i pt = pScene->MiniMapToScreen(pScene->FieldToMiniMap(CPoint2i(
        f->m_ptPosition.m_nX + rcField.m_nLeft, f->m_ptPosition.m_nY + rcField.m_nTop)));
    EXPECT_EQ(p->GetPosition(), pt - CPoint2i(p->m_nWidth >> 1, p->m_nHeight >> 1))
        << "flag " << f->m_nObjectID;
  };
  for (const CFlag* f : flags) {
    const CDDSprite* p = marker(f);
    ASSERT_NE(p, nullptr) << "flag " << f->m_nObjectID;
    ASSERT_NE(p->m_pImageSet, nullptr);
    EXPECT_EQ(p->m_pImageSet->m_nID,
              276 + pMode->m_BattleInfo.m_aArmyInfo[f->m_pArmy->m_nArmyID].m_nNationColor)
        << "the flag-dot set of its army's colour, no other picture under the id";
    EXPECT_NE(p->m_dwFlags & RF_ROTATES_WITH_VIEW, 0u);
    EXPECT_TRUE(p->IsVisible());
    expectOnItsPoint(f);
  }
  pMode->ShowMiniMap(false);
  for (const CFlag* f : flags) EXPECT_FALSE(marker(f)->IsVisible()) << "mini-map off";
  pMode->ShowMiniMap(true);
  for (const CFlag* f : flags) EXPECT_TRUE(marker(f)->IsVisible()) << "mini-map on";
  // The first flag falls and the second is carried elsewhere: the next pass follows both.
  flags[0]->SetDamageState(3);
  const CPoint2i ptStand = flags[1]->m_ptPosition;
  flags[1]->m_ptPosition = ptStand + CPoint2i(800, 400);
  pMode->UpdateFlagMiniMapMarkers();
  EXPECT_FALSE(marker(flags[0])->IsVisible()) << "a fallen flag has no marker";
  EXPECT_TRUE(marker(flags[1])->IsVisible());
  expectOnItsPoint(flags[1]);
  flags[1]->m_ptPosition = ptStand;
}

TEST_F(BattleSceneTest, UnitBillboardFollowsFacingFrameAndHealth) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  CBattlefield& bf = *pMode->m_pBattlefield;
  // Frame by frame the billboards show the units' frames, places and alpha.
  for (int f = 0; f < 30; ++f) {
    pMode->ProcessFrame();
    for (CUnit* u : bf.m_Units.m_lstUnits) {
      CBillboard* b = pScene->GetBillboard(CDDModeBattle3D::GetUnitIndex(*u));
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->m_nColumn, u->m_nAnimFrame);
      EXPECT_FLOAT_EQ(b->m_vPosition.x, static_cast<float>(pScene->GetFieldRect().m_nLeft + u->GetPosition(false).m_nX));
      EXPECT_FLOAT_EQ(b->m_Material.m_Color.a, u->m_fVisibility);
    }
  }
  // A fixture unit of the local army: its row follows its facing against the camera.
  CUnit* pUnit = nullptr;
  for (CUnit* u : bf.m_Units.m_lstUnits)
    if (u->m_nArmyID == pMode->m_nLocalArmyID && u->m_bAlive) pUnit = u;
  ASSERT_NE(pUnit, nullptr);
  CBillboard* b = pScene->GetBillboard(CDDModeBattle3D::GetUnitIndex(*pUnit));
  ASSERT_NE(b, nullptr);
  COrientation north;
  north.SetHeading(0.0f);
  pScene->SetHeading(north);
  // Seen from straight behind (camera due south of the unit), no bend applies.
  const CRect2i rc = pScene->GetFieldRect();
  const CPoint2i p = pUnit->GetPosition(false);
  pScene->m_Camera.m_vEye = CVector3f(static_cast<float>(rc.m_nLeft + p.m_nX), 500.0f,
                                      static_cast<float>(rc.m_nTop + p.m_nY + 400));
  const int nRows = b->m_pAtlas->m_nRows;
  struct Case {
    float heading;
    int row;
    bool mirrored;
  };
  // 8-row sheets turn in 45-degree steps; 9-row sheets hold half a turn in 22.5-degree steps and
  // mirror the rest.
  const std::vector<Case> cases =
      nRows == 8 ? std::vector<Case>{{0, 0, false}, {45, 1, false}, {180, 4, false}, {315, 7, false}, {350, 0, false}}
                 : std::vector<Case>{{0, 0, false}, {180, 8, false}, {202.5f, 7, true}, {337.5f, 1, true}};
  for (const Case& c : cases) {
    pUnit->m_hHeading.SetHeading(c.heading);
    pMode->UpdateUnitBillboard(*pUnit);
    EXPECT_EQ(b->m_nRow, c.row) << c.heading << " on " << nRows << " rows";
    EXPECT_EQ(b->m_bMirrored, c.mirrored) << c.heading;
  }
  // The health bar: shown with the unit's mark, row 0 when whole, the last row when spent.
  CBillboard* pBar = pScene->GetBillboard(CDDModeBattle3D::GetUnitHealthBarID(*pUnit));
  ASSERT_NE(pBar, nullptr);
  pUnit->SetSelected(true);
  pUnit->m_nStrength = pUnit->m_nMaxStrength;
  pMode->UpdateUnitBillboard(*pUnit);
  EXPECT_TRUE(pBar->m_bVisible);
  EXPECT_EQ(pBar->m_nRow, 0);
  pUnit->m_nStrength = 0;
  pMode->UpdateUnitBillboard(*pUnit);
  EXPECT_EQ(pBar->m_nRow, pBar->m_pAtlas->m_nRows - 1);
  pUnit->SetSelected(false);
  pMode->UpdateUnitBillboard(*pUnit);
  EXPECT_FALSE(pBar->m_bVisible);
  // Off the field (beyond the 10-unit margin) the billboard goes.
  pUnit->m_rcUnit = CRect2i(bf.m_nWidth + 20, 10, bf.m_nWidth + 26, 16);
  pMode->UpdateUnitBillboard(*pUnit);
  EXPECT_FALSE(b->m_bVisible);
}

// Units drawn as meshes (game-flags bit 0x10000): one instance per unit and no unit billboard;
// the instances follow their units and turn with them; a unit whose mesh is missing gets
// nothing, not even its dot.
TEST_F(BattleSceneTest, UnitsDrawnAsMeshesFollowTheirUnits) {
  constexpr int32_t kInst = 35105 + 55106;
  for (const bool bMeshMissing : {false, true}) {
    SCOPED_TRACE(bMeshMissing ? "mesh missing" : "mesh present");
    DropMode();
    if (bMeshMissing) {
      ASSERT_TRUE(std::filesystem::remove("Brask/terrain/Tiger.obj"));
    }
    g_dwGameFlags = GAMEFLAG_BRASK | 0x10000;
    CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
    ASSERT_NE(pMode, nullptr);
    C3DScrollScene* pScene = pMode->GetScene3D();
    CBattlefield& bf = *pMode->m_pBattlefield;
    EXPECT_TRUE(pMode->m_bUnitMeshes);
    for (CUnit* u : bf.m_Units.m_lstUnits) {
      const int32_t i = CDDModeBattle3D::GetUnitIndex(*u);
      EXPECT_EQ(pScene->GetBillboard(i), nullptr) << i;
      EXPECT_EQ(pScene->GetMeshInst(i + kInst) != nullptr, !bMeshMissing) << i;
      EXPECT_EQ(pMode->GetUnitMeshInst(*u), pScene->GetMeshInst(i + kInst));
      EXPECT_EQ(pScene->GetSprite(314 + i) != nullptr, !bMeshMissing) << "dot of " << i;
    }
    for (int f = 0; f < 10; ++f) pMode->ProcessFrame();  // no billboard is looked for
    if (bMeshMissing) break;
    const CRect2i rc = pScene->GetFieldRect();
    for (CUnit* u : bf.m_Units.m_lstUnits) {
      CMeshInst* pInst = pMode->GetUnitMeshInst(*u);
      ASSERT_NE(pInst, nullptr);
      const CPoint2i p = u->GetPosition(false);
      EXPECT_FLOAT_EQ(pInst->m_vPosition.x, static_cast<float>(rc.m_nLeft + p.m_nX));
      EXPECT_FLOAT_EQ(pInst->m_vPosition.y, static_cast<float>(u->m_dAltitude + 14.0));
      EXPECT_FLOAT_EQ(pInst->m_vPosition.z, static_cast<float>(rc.m_nTop + p.m_nY));
    }
    // A turn within one 16-direction sector keeps the instance's orientation; a turn into
    // another sector takes the facing: 90 degrees faces the instance's x axis the other way.
    CUnit* pUnit = bf.m_Units.m_lstUnits.front();
    CMeshInst* pInst = pMode->GetUnitMeshInst(*pUnit);
    pUnit->m_hPrevHeading.SetHeading(0.0f);
    pUnit->m_hHeading.SetHeading(0.0f);
    pMode->UpdateUnitBillboard(*pUnit);
    const CQuaternion kept = pInst->m_qOrientation;
    pUnit->m_hHeading.SetHeading(5.0f);
    pMode->UpdateUnitBillboard(*pUnit);
    EXPECT_FLOAT_EQ(pInst->m_qOrientation.w, kept.w);
    EXPECT_FLOAT_EQ(pInst->m_qOrientation.y, kept.y);
    pUnit->m_hHeading.SetHeading(90.0f);
    pMode->UpdateUnitBillboard(*pUnit);
    CQuaternion expected;
    expected.FromAngleAxis(270.0f * 0.017453292519943295f, CVector3f(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(pInst->m_qOrientation.w, expected.w, 1e-5);
    EXPECT_NEAR(pInst->m_qOrientation.y, expected.y, 1e-5);
    // Off the field the instance goes.
    pUnit->m_rcUnit = CRect2i(bf.m_nWidth + 20, 10, bf.m_nWidth + 26, 16);
    pMode->UpdateUnitBillboard(*pUnit);
    EXPECT_FALSE(pInst->m_bVisible);
  }
}

TEST_F(BattleSceneTest, MissingPiecesMakeNothingAndSayNo) {
  // Without the marker's mesh file the marker has no instance and its load says no.
  ASSERT_TRUE(std::filesystem::remove("Brask/data/bttl/destination_marker_top.obj"));
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  EXPECT_EQ(pScene->GetMeshInst(45113), nullptr);
  EXPECT_EQ(pMode->m_pDestMarkerTop, nullptr);
  EXPECT_FALSE(pMode->LoadDestMarkerTop());
  // Showing a marker that does not exist changes nothing.
  pMode->ShowDestinationMarkers(true);
  EXPECT_FALSE(pMode->m_bDestMarkerShown);
  // A file id without an image-set descriptor makes no set (no set of id -1 either).
  EXPECT_EQ(pMode->LoadImageSet(4242), nullptr);
  EXPECT_EQ(pScene->GetImageSet(-1), nullptr);
  // The detachment buttons' descriptors, and a second load finding the set.
  CDDImageSet* pUp = pMode->LoadImageSet(9787);
  ASSERT_NE(pUp, nullptr);
  EXPECT_EQ(pUp->m_nID, 316);
  EXPECT_EQ(pMode->LoadImageSet(9787), pUp);
  // A reserve's marker takes the nearest of the four directions' pictures, a diagonal one too.
  CDivision* d = pMode->GetLocalArmy()->m_listDivisions.m_lstDivisions.front();
  struct Case {
    float heading;
    int32_t set;
  } cases[] = {{0, 316}, {90, 315}, {180, 317}, {270, 314}, {30, 316}, {60, 315}, {200, 317}};
  for (const Case& c : cases) {
    d->m_Orientation.SetHeading(c.heading);
    int32_t nSet = 0, nSprite = 0;
    CPoint2i pt;
    ASSERT_TRUE(pMode->GetReinforcementMarkerInfo(*d, nSet, nSprite, pt));
    EXPECT_EQ(nSet, c.set) << c.heading;
    EXPECT_EQ(nSprite, 20315 + d->m_nDivID);
  }
  // Reward stars on a big portrait: row min(n, 5) - 1.
  CDDSprite* pPortrait = pScene->GetSprite(150 + d->m_nDivID);
  ASSERT_NE(pPortrait, nullptr);
  d->m_pGeneral->m_reward.SetRewardsGranted(7);
  pMode->RefreshIconsOnPanelPortrait(pPortrait, d->m_nDivID, d->m_pGeneral, true, pMode->m_nLocalArmyID, false);
  CDDSprite* pStars = pScene->GetSprite(d->m_nDivID + 22129);
  ASSERT_NE(pStars, nullptr);
  EXPECT_EQ(pStars->GetRow(), 4);
  d->m_pGeneral->m_reward.SetRewardsGranted(2);
  pMode->RefreshIconsOnPanelPortrait(pPortrait, d->m_nDivID, d->m_pGeneral, true, pMode->m_nLocalArmyID, false);
  EXPECT_EQ(pStars->GetRow(), 1);
  // Without stars an existing icon is left as it is.
  d->m_pGeneral->m_reward.SetRewardsGranted(0);
  pMode->RefreshIconsOnPanelPortrait(pPortrait, d->m_nDivID, d->m_pGeneral, true, pMode->m_nLocalArmyID, false);
  EXPECT_EQ(pStars->GetRow(), 1);
}

TEST_F(BattleSceneTest, PortraitIconsFollowTheGeneral) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  CDivision* d = pMode->GetLocalArmy()->m_listDivisions.m_lstDivisions.front();
  const int s = d->m_nDivID;
  CDDSprite* pPortrait = pScene->GetSprite(150 + s);
  ASSERT_NE(pPortrait, nullptr);
  // Every big portrait carries its order caption; a general of no ruling family has no family
  // icon, a ruler the ruler's.
  CDDSprite* pCaption = pScene->GetSprite(s + 22382);
  ASSERT_NE(pCaption, nullptr);
  ASSERT_NE(pCaption->GetCaption(), nullptr);
  EXPECT_NE(std::u16string(pCaption->GetCaption()->GetText()).substr(0, 1), u"#") << "the order's words, not a block's number";
  EXPECT_EQ(pScene->GetSprite(s + 22183), nullptr);
  d->m_pGeneral->m_dwJobFlag = PERSON_JOB_RULER;
  pMode->RefreshIconsOnPanelPortrait(pPortrait, s, d->m_pGeneral, true, pMode->m_nLocalArmyID, false);
  CDDSprite* pRuler = pScene->GetSprite(s + 22183);
  ASSERT_NE(pRuler, nullptr);
  ASSERT_NE(pRuler->m_pImageSet, nullptr);
  EXPECT_EQ(pRuler->m_pImageSet->m_nID, 842);
  EXPECT_EQ(pRuler->GetParent(), pPortrait);
  // A general of another army than the one named finds no division: nothing is made.
  pMode->RefreshIconsOnPanelPortrait(pPortrait, s, d->m_pGeneral, true, 1, false);
  EXPECT_EQ(pScene->GetSprite(s + 21082), nullptr);
}

// The sample unit sheets as the battle recolours them: for every colour the table names, no
// shade of the purple is left and the colour's shades are there.
TEST_F(BattleSceneTest, RecolouredUnitSheetsHoldTeamShadesAndNoPurple) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleBattleSetupFile);
  ASSERT_NE(pMode, nullptr);
  ASSERT_NE(pMode->m_pColourTable, nullptr);
  const uint32_t purples[3] = {sampledata::kUnitPurple, sampledata::kUnitPurpleDark, sampledata::kUnitPurpleLight};
  const std::string sheet = FILE_GetFileName(9067);
  int nColours = 0;
  for (int c = 0; c < 19; ++c) {
    char szName[64];
    std::snprintf(szName, sizeof szName, "Purple to %s", GAME_GetColourFileName(c));
    const int n = pMode->m_pColourTable->FindByName(szName);
    CMyImage img;
    ASSERT_TRUE(SUCCEEDED(img.Load(sheet.c_str(), false)));
    EXPECT_EQ(pMode->ApplyTeamColour(img, c), n >= 0) << c;
    if (n < 0) continue;  // a colour without an entry keeps its purple
    ++nColours;
    const CColorConversion& e = pMode->m_pColourTable->m_aConversions[static_cast<size_t>(n)];
    std::set<uint32_t> seen;
    for (int y = 0; y < img.m_nHeight; ++y)
      for (int x = 0; x < img.m_nWidth; ++x)
        if ((img.GetPixel(x, y) >> 24) >= 128) seen.insert(img.GetPixelColor(x, y) & 0xFFFFFF);
    for (uint32_t p : purples) {
      bool bTarget = false;
      for (int32_t i = 0; i < e.m_nCount; ++i) bTarget |= static_cast<uint32_t>(e.m_aTo[static_cast<size_t>(i)]) == p;
      if (!bTarget) {
        EXPECT_EQ(seen.count(p), 0u) << "purple left in colour " << c;
      }
    }
    for (int32_t i = 0; i < e.m_nCount; ++i)
      EXPECT_EQ(seen.count(static_cast<uint32_t>(e.m_aTo[static_cast<size_t>(i)])), 1u) << "colour " << c << " shade " << i;
  }
  EXPECT_GE(nColours, 18);
}

}  // namespace
