// What the battle screen sets up around its scene and refreshes every frame: the view's start
// (the renderers' battle flag, the path nodes it gathers), the help pages before the first
// battle, the mini-map's state, and the portrait icons of the local army's generals (special-skill
// charge, Brask's small flag, mood, hurt and dead marks) on the sample battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "army/Army.h"
#include "battle/BattleSceneParts.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "campaigndlg/DlgHelp.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "foundation/io/FileStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "BattleWindowTest.h"
#include "platform/FileSystem.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "support/ScopedGlobals.h"
#include "units/Unit.h"
#include "view3d/FieldView.h"

namespace {

class BattleViewTest : public BattleWindowTest {
 protected:
  BattleViewTest() : BattleWindowTest(5) {}

  // The first division of the local army, with its portrait.
  struct Slot {
    CDivision* d = nullptr;
    CDDSprite* pPortrait = nullptr;
  };
  static Slot FirstSlot(CDDModeBattle3D& mode) {
    Slot slot;
    slot.d = mode.GetLocalArmy()->m_listDivisions.m_lstDivisions.front();
    slot.pPortrait = mode.GetScene3D()->GetSprite(150 + slot.d->m_nDivID);
    return slot;
  }
  static void Refresh(CDDModeBattle3D& mode, const Slot& slot) {
    mode.RefreshIconsOnPanelPortrait(slot.pPortrait, slot.d->m_nDivID, slot.d->m_pGeneral, true,
                                     mode.m_nLocalArmyID, false);
  }
};

TEST_F(BattleViewTest, ViewStartMarksTheBattleSceneAndGathersThePathNodes) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  EXPECT_TRUE(g_b3DBattleSceneShown);
  const CBattlePathController& paths = pMode->m_pBattlefield->m_Info.m_PathController[0];
  CPt2iList all;
  ASSERT_TRUE(paths.GetNodePositions(&all, CPoint2i(-100000, -100000)));
  EXPECT_GT(all.GetCount(), 0) << "the sample field has path nodes";
  EXPECT_EQ(pMode->m_lstReferencePoints.m_lstPoints, all.m_lstPoints);
  DropMode();
  EXPECT_FALSE(g_b3DBattleSceneShown);
}

TEST_F(BattleViewTest, FirstBattleOpensTheHelpPagesOnce) {
  COptionsInfo options;
  ScopedValue<COptionsInfo*> optionsPtr{g_pOptions, &options};
  ASSERT_FALSE(options.m_abHelpShown[BATTLE_HELP_SHOWN_INDEX]);
  const auto findHelp = [](CDDModeBattle3D& mode) -> CDlgHelp* {
    if (auto* p = dynamic_cast<CDlgHelp*>(mode.m_pCurrentDialog)) return p;
    for (CDDDialog* p : mode.m_listPendingDialogs)
      if (auto* pHelp = dynamic_cast<CDlgHelp*>(p)) return pHelp;
    return nullptr;
  };
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  CDlgHelp* pHelp = findHelp(*pMode);
  ASSERT_NE(pHelp, nullptr);
  EXPECT_EQ(pHelp->m_eHelpContext, BATTLE_HELP_CONTEXT);
  EXPECT_TRUE(options.m_abHelpShown[BATTLE_HELP_SHOWN_INDEX]);
  // The flag is in the options file.
  COptionsInfo stored;
  ASSERT_TRUE(plat::FileExists(FILE_GetPlayerOptionsFileName().c_str()));
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open(FILE_GetPlayerOptionsFileName().c_str(), "rb"));
    ASSERT_TRUE(stored.Read(fs));
  }
  EXPECT_TRUE(stored.m_abHelpShown[BATTLE_HELP_SHOWN_INDEX]);
  DropMode();
  // The next battle starts without it.
  pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  EXPECT_EQ(findHelp(*pMode), nullptr);
}

TEST_F(BattleViewTest, SceneStartsWithTheMiniMapAsItsSwitchSays) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  EXPECT_TRUE(pMode->m_bMiniMapShown) << "the flagged variants start with the mini-map";
  ASSERT_NE(pScene->GetSprite(302), nullptr);
  EXPECT_TRUE(pScene->GetSprite(302)->IsVisible());
  EXPECT_TRUE(pScene->m_bShowViewCone);
  pMode->ShowMiniMap(false);
  EXPECT_FALSE(pScene->GetSprite(302)->IsVisible());
  EXPECT_FALSE(pScene->m_bShowViewCone);
  const Slot slot = FirstSlot(*pMode);
  ASSERT_NE(slot.d, nullptr);
  EXPECT_FALSE(slot.d->m_bMiniMapShown) << "every local division keeps the switch";
  pMode->ShowMiniMap(true);
  EXPECT_TRUE(slot.d->m_bMiniMapShown);
}

TEST(SkillChargeColumnTest, FillsWithTheRechargeAndIsReadyAtZero) {
  struct Case {
    int counter, full, column;
  } cases[] = {{70, 140, 7}, {140, 140, 0}, {1, 140, 13}, {0, 140, 14}, {0, 0, 14}, {5, 13, 14}};
  for (const Case& c : cases)
    EXPECT_EQ(CDDModeBattle3D::GetSkillChargeColumn(c.counter, c.full, 16), c.column)
        << c.counter << "/" << c.full;
}

TEST_F(BattleViewTest, SkillChargeFillsAndFlashesWhenReady) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  const Slot slot = FirstSlot(*pMode);
  ASSERT_NE(slot.pPortrait, nullptr);
  const int32_t nIcon = slot.d->m_nDivID + 22408;
  EXPECT_EQ(pScene->GetSprite(nIcon), nullptr) << "no abilities, no charge";
  CPerson& g = *slot.d->m_pGeneral;
  g.m_dwSpecialAbilities = 0x1;
  g.m_nAbilityCooldown = 140;  // a skill just used: its recharge begins
  Refresh(*pMode, slot);
  CDDSprite* pCharge = pScene->GetSprite(nIcon);
  ASSERT_NE(pCharge, nullptr);
  ASSERT_NE(pCharge->m_pImageSet, nullptr);
  EXPECT_EQ(pCharge->m_pImageSet->m_nCols, 16);
  EXPECT_EQ(pCharge->GetParent(), slot.pPortrait);
  EXPECT_EQ(pCharge->GetColumn(), 0);
  g.m_nAbilityCooldown = 70;
  Refresh(*pMode, slot);
  EXPECT_EQ(pCharge->GetColumn(), 7);
  // Ready: fifteen calls of flashing between the ready picture and its flash, then ready.
  g.m_nAbilityCooldown = 0;
  std::vector<int> columns;
  for (int i = 0; i < 16; ++i) {
    Refresh(*pMode, slot);
    columns.push_back(pCharge->GetColumn());
  }
  EXPECT_EQ(columns.front(), 14) << "the counter starts at 15, a multiple of 5";
  EXPECT_EQ(columns[1], 15);
  EXPECT_EQ(columns[2], 14);
  EXPECT_EQ(std::count(columns.begin(), columns.end(), 15), 6);
  EXPECT_EQ(columns.back(), 14);
  EXPECT_EQ(pMode->m_mapPortraitIconValues[nIcon], 0);
}

TEST_F(BattleViewTest, BraskGeneralCarriesHisOwnSmallFlagOrHisNationsColour) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  const Slot slot = FirstSlot(*pMode);
  ASSERT_NE(slot.pPortrait, nullptr);
  CPerson& g = *slot.d->m_pGeneral;
  // The sample battle has no campaign: the general has no nation and takes his army's colour.
  ASSERT_EQ(g.GetNation(), nullptr);
  const int32_t nColour = pMode->m_BattleInfo.m_aArmyInfo[pMode->m_nLocalArmyID].m_nNationColor;
  const std::string strFolder = std::string(FILE_GetVariantFolder()) + "Images\\bttl\\Small Flags\\";
  const std::string strColour = strFolder + "bttl_Flag_small_Color_" + CNation::GetColorName(nColour) + ".bmp";
  EXPECT_EQ(CDDModeBattle3D::FindSmallFlagFile(g, nColour), strColour);
  EXPECT_EQ(CDDModeBattle3D::FindSmallFlagFile(g, -1), "") << "no nation, no colour: no flag";
  // Colour 18 has no colour word: its flag is named with the empty one, and the set holds it.
  const std::string strColour18 = CDDModeBattle3D::FindSmallFlagFile(g, 18);
  EXPECT_EQ(strColour18, strFolder + "bttl_Flag_small_Color_.bmp");
  EXPECT_TRUE(plat::FileExists(strColour18.c_str())) << strColour18;
  EXPECT_EQ(CDDModeBattle3D::FindSmallFlagFile(g, 19), "");
  // The scene made the flag from that file, on its own image set, hidden with the portrait only.
  CDDSprite* pFlag = pScene->GetSprite(slot.d->m_nDivID + 22318);
  ASSERT_NE(pFlag, nullptr);
  ASSERT_NE(pFlag->m_pImageSet, nullptr);
  EXPECT_EQ(pFlag->m_pImageSet->m_nID, slot.d->m_nDivID + 874);
  EXPECT_GT(pFlag->m_nWidth, 4) << "the colour's flag loaded";
  EXPECT_TRUE(pFlag->m_bShowSeparately);
  // His own flag comes first, as ".bmp" and else as ".mif".
  std::snprintf(g.m_szPersonalName, sizeof g.m_szPersonalName, "%s", "Aldo");
  std::snprintf(g.m_szFamilyName, sizeof g.m_szFamilyName, "%s", "Venn");
  const std::string strOwn = strFolder + "bttl_Flag_small_Aldo_Venn";
  const auto touch = [](const std::string& path) { std::ofstream(plat::ResolvePath(path.c_str())) << "x"; };
  touch(strOwn + ".mif");
  EXPECT_EQ(CDDModeBattle3D::FindSmallFlagFile(g, nColour), strOwn + ".mif");
  touch(strOwn + ".bmp");
  EXPECT_EQ(CDDModeBattle3D::FindSmallFlagFile(g, -1), strOwn + ".bmp");
  // Later calls leave the flag as it is.
  Refresh(*pMode, slot);
  EXPECT_EQ(pScene->GetSprite(slot.d->m_nDivID + 22318), pFlag);
  EXPECT_EQ(pFlag->m_pImageSet->m_nID, slot.d->m_nDivID + 874);
}

TEST_F(BattleViewTest, MoodIconFollowsTheGeneralsUnitAndHisDivision) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  const Slot slot = FirstSlot(*pMode);
  ASSERT_NE(slot.pPortrait, nullptr);
  ASSERT_TRUE(slot.pPortrait->IsVisible());
  CUnit* pUnit = slot.d->GetGeneralUnit(true, false, true);
  ASSERT_NE(pUnit, nullptr);
  const int32_t nMood = slot.d->m_nDivID + 23225;
  EXPECT_EQ(pScene->GetSprite(nMood), nullptr) << "no mood, no icon";
  pUnit->m_nEmote = 2;  // heroic: the one mood picture Brask has
  Refresh(*pMode, slot);
  CDDSprite* pIcon = pScene->GetSprite(nMood);
  ASSERT_NE(pIcon, nullptr);
  ASSERT_NE(pIcon->m_pImageSet, nullptr);
  EXPECT_EQ(pIcon->m_pImageSet->m_nID, 979);
  EXPECT_TRUE(pIcon->IsVisible());
  const int nColumns = pIcon->m_pImageSet->m_nCols;
  ASSERT_GT(nColumns, 2);
  // The picture runs through its columns and starts again before the last.
  std::vector<int> seen;
  for (int i = 0; i < nColumns; ++i) {
    seen.push_back(pIcon->GetColumn());
    Refresh(*pMode, slot);
  }
  EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), nColumns - 2);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 1);
  // Panic has no picture in Brask: the icon hides; so it does with no mood at all.
  pUnit->m_nEmote = 1;
  Refresh(*pMode, slot);
  EXPECT_FALSE(pIcon->IsVisible());
  pUnit->m_nEmote = 0;
  Refresh(*pMode, slot);
  EXPECT_FALSE(pIcon->IsVisible());
}

TEST_F(BattleViewTest, FramePassSwingsTheHurtMarkAndRunsTheDeadMark) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  const Slot slot = FirstSlot(*pMode);
  ASSERT_NE(slot.pPortrait, nullptr);
  CUnit* pUnit = slot.d->GetGeneralUnit(true, false, true);
  ASSERT_NE(pUnit, nullptr);
  ASSERT_NE(pUnit->m_pBattalion, nullptr);
  // The marks' pictures load after the portraits: the first frame's refresh makes the marks.
  pMode->UpdatePortraitIcons();
  CDDSprite* pHurt = pScene->GetSprite(slot.d->m_nDivID + 251);
  CDDSprite* pDead = pScene->GetSprite(slot.d->m_nDivID + 276);
  ASSERT_NE(pHurt, nullptr);
  ASSERT_NE(pDead, nullptr);
  pMode->UpdatePortraitIcons();
  EXPECT_FALSE(pHurt->IsVisible());
  EXPECT_FALSE(pDead->IsVisible());
  // Under attack: hurt and fighting. The mark shows and swings 0 .. last .. 0.
  pUnit->m_nStrength = 150;
  pUnit->m_pBattalion->m_dEngagement = 1.0;
  const int nLast = pHurt->m_pImageSet->m_nCols - 1;
  ASSERT_GT(nLast, 1);
  std::vector<int> columns;
  for (int i = 0; i < 2 * nLast + 1; ++i) {
    pMode->UpdatePortraitIcons();
    EXPECT_TRUE(pHurt->IsVisible());
    columns.push_back(pHurt->GetColumn());
  }
  EXPECT_EQ(columns.front(), 1);
  EXPECT_EQ(columns[static_cast<size_t>(nLast - 1)], nLast);
  EXPECT_EQ(columns[static_cast<size_t>(nLast)], nLast - 1);
  EXPECT_EQ(columns.back(), 1);
  // The general falls: the dead mark runs to its next-to-last picture and stays; the hurt one goes.
  pUnit->m_pBattalion->m_dEngagement = 0.0;
  slot.d->m_pGeneral->m_bAlive = false;
  for (int i = 0; i < pDead->m_pImageSet->m_nCols + 3; ++i) pMode->UpdatePortraitIcons();
  EXPECT_TRUE(pDead->IsVisible());
  EXPECT_EQ(pDead->GetColumn(), pDead->m_pImageSet->m_nCols - 2);
  EXPECT_FALSE(pHurt->IsVisible());
  // A withdrawn division's portrait and marks hide.
  slot.d->m_bWithdrawn = true;
  pMode->UpdatePortraitIcons();
  EXPECT_FALSE(slot.pPortrait->IsVisible());
  EXPECT_FALSE(pDead->IsVisible());
}

TEST_F(BattleViewTest, ViewerBuildsTheFieldAsTheBattleDoes) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene& battle = *pMode->GetScene3D();
  view3d::FieldView view;
  std::string error;
  ASSERT_TRUE(view3d::LoadField(".", pMode->m_BattleInfo.m_strBattlefieldName.GetString(), view, &error)) << error;
  view3d::BuildScene(".", view, g_pRenderer, 80);
  C3DScrollScene& viewer = *view.scene;
  // The same terrain pieces, sky box and skirts under the same ids, with the same geometry,
  // textures and colours.
  int nCompared = 0;
  // (The four skirts stand on ids from BATTLE_EDGE_SKIRTS; the battle's markers follow them.)
  for (int32_t id = BATTLE_TERRAIN_MESHES; id < BATTLE_EDGE_SKIRTS + 4; ++id) {
    if (id > BATTLE_SKY_BOX && id < BATTLE_EDGE_SKIRTS) continue;
    CMeshInst* a = battle.GetMeshInst(id);
    CMeshInst* b = viewer.GetMeshInst(id);
    ASSERT_EQ(a != nullptr, b != nullptr) << id;
    if (!a) continue;
    ASSERT_NE(a->m_pMesh, nullptr);
    ASSERT_NE(b->m_pMesh, nullptr);
    EXPECT_EQ(a->m_pMesh->GetMaterialCount(), b->m_pMesh->GetMaterialCount()) << id;
    EXPECT_EQ(a->m_Material.m_Diffuse.r, b->m_Material.m_Diffuse.r) << id;
    EXPECT_EQ(a->m_Material.m_Ambient.g, b->m_Material.m_Ambient.g) << id;
    EXPECT_EQ(a->m_Material.m_nTextureID, b->m_Material.m_nTextureID) << id;
    if (id < BATTLE_SKY_BOX) {
      EXPECT_EQ(a->m_vPosition.x, b->m_vPosition.x) << id;
    }
    ++nCompared;
  }
  EXPECT_GT(nCompared, 3) << "terrain, sky and skirts";
  EXPECT_NE(viewer.GetMeshInst(BATTLE_SKY_BOX), nullptr);
  // The water boxes: the same surfaces under the same ids and texture keys.
  const int nBoxes = static_cast<int>(view.info.m_WaterBoxes.m_lstBoxes.size());
  ASSERT_GT(nBoxes, 0) << "the sample field has water";
  for (int32_t id = BATTLE_WATER_BOXES; id <= BATTLE_WATER_BOXES + nBoxes; ++id) {
    CMeshInst* a = battle.GetMeshInst(id);
    CMeshInst* b = viewer.GetMeshInst(id);
    ASSERT_EQ(a != nullptr, id < BATTLE_WATER_BOXES + nBoxes) << id;
    ASSERT_EQ(b != nullptr, id < BATTLE_WATER_BOXES + nBoxes) << id;
    if (!a) continue;
    EXPECT_EQ(a->m_Material.m_nTextureID, b->m_Material.m_nTextureID) << id;
    EXPECT_GE(a->m_Material.m_nTextureID, BATTLE_WATER_TEXTURES) << id;
    EXPECT_EQ(a->m_vPosition.y, b->m_vPosition.y) << id;
  }
  // The objects the battle builds from the description's records (here the camp) stand in both
  // under the record's instance id: the same mesh file, place, heading, colours and pick flags.
  int nRecords = 0;
  for (const CTerrainObjRecord* rec : view.info.m_TerrainObjRecords.m_lstRecords) {
    if (rec->m_nTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE || !rec->m_pMeshInfo) continue;
    const int32_t id = rec->m_nID + BATTLE_RECORD_INSTANCES;
    CMeshInst* a = battle.GetMeshInst(id);
    CMeshInst* b = viewer.GetMeshInst(id);
    ASSERT_NE(a, nullptr) << id;
    ASSERT_NE(b, nullptr) << id;
    ASSERT_NE(a->m_pMesh, nullptr);
    ASSERT_NE(b->m_pMesh, nullptr);
    EXPECT_EQ(a->m_pMesh->m_nMeshID, b->m_pMesh->m_nMeshID) << id;
    EXPECT_EQ(a->m_vPosition.x, b->m_vPosition.x) << id;
    EXPECT_EQ(a->m_vPosition.y, b->m_vPosition.y) << id;
    EXPECT_EQ(a->m_vPosition.z, b->m_vPosition.z) << id;
    EXPECT_EQ(a->m_qOrientation.w, b->m_qOrientation.w) << id;
    EXPECT_EQ(a->m_qOrientation.y, b->m_qOrientation.y) << id;
    EXPECT_EQ(a->m_Material.m_Diffuse.r, b->m_Material.m_Diffuse.r) << id;
    EXPECT_EQ(a->m_Material.m_Ambient.g, b->m_Material.m_Ambient.g) << id;
    EXPECT_EQ(a->m_dwPickCategories, b->m_dwPickCategories) << id;
    EXPECT_GE(b->m_Material.m_nTextureID, BATTLE_RECORD_TEXTURES) << id;
    // A solid piece is drawn with the depth-writing first group, not the blended second.
    EXPECT_EQ(battle.m_DynamicInsts0.FindByID(id), a) << id;
    EXPECT_EQ(viewer.m_StaticInsts0.FindByID(id) ? viewer.m_StaticInsts0.FindByID(id)
                                                 : viewer.m_DynamicInsts0.FindByID(id),
              b)
        << id;
    ++nRecords;
  }
  EXPECT_GT(nRecords, 0) << "the sample field has a camp record";
  // The ordinary objects (trees, houses, the ford) are their types' pictures in both, under the
  // same ids, on the same atlases, at the same places; neither draws their records' meshes.
  int nPictures = 0;
  for (const CTerrain* t : pMode->m_pBattlefield->m_Terrain.m_lstObjects) {
    if (t->m_nTerrainTypeID == TERRAINOBJ_TYPE_BUILT_BY_BATTLE) continue;
    // (An ordinary object stands under its record's id plus 100.)
    const int32_t nRecordInst = t->m_nObjectID - 100 + BATTLE_RECORD_INSTANCES;
    EXPECT_EQ(battle.GetMeshInst(nRecordInst), nullptr) << t->m_nObjectID;
    EXPECT_EQ(viewer.GetMeshInst(nRecordInst), nullptr) << t->m_nObjectID;
    const int32_t id = BATTLE_ObjectPictureID(*t);
    CBillboard* a = battle.GetBillboard(id);
    CBillboard* b = viewer.GetBillboard(id);
    ASSERT_EQ(a != nullptr, b != nullptr) << id;
    if (!a) continue;
    ASSERT_NE(a->m_pAtlas, nullptr) << id;
    ASSERT_NE(b->m_pAtlas, nullptr) << id;
    EXPECT_EQ(a->m_pAtlas->m_nID, b->m_pAtlas->m_nID) << id;
    EXPECT_EQ(a->m_pAtlas->m_nColumns, b->m_pAtlas->m_nColumns) << id;
    EXPECT_EQ(a->m_pAtlas->m_ptOriginOffset, b->m_pAtlas->m_ptOriginOffset) << id;
    EXPECT_EQ(a->m_vPosition.x, b->m_vPosition.x) << id;
    EXPECT_FLOAT_EQ(a->m_vPosition.y, b->m_vPosition.y) << id;
    EXPECT_EQ(a->m_vPosition.z, b->m_vPosition.z) << id;
    EXPECT_EQ(a->m_qOrientation.x, b->m_qOrientation.x) << id;
    EXPECT_EQ(a->m_nColumn, b->m_nColumn) << id;
    ++nPictures;
  }
  EXPECT_GT(nPictures, 0) << "the sample field has objects with pictures";
}

}  // namespace
