// The battle's display objects that live as long as the battle: the End button, the effect id
// pools, the billboards of terrain objects, units, health bars, division markers, precipitation
// and the ability ring, the units' mini-map dots, the reserves' mini-map markers, the emotion
// billboards and the Ki bar; and the per-frame update of every unit's billboard.
#include <cmath>
#include <cstdio>
#include <string>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/BattleProcessFrame.h"
#include "battle/BattleSceneParts.h"
#include "battle/BillboardAtlasInfo.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "battlefield/TerrainObjRecordList.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/MeshInst.h"
#include "foundation/io/Log.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "units/PrecipObj.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {
// In InitSprites these ids name the atlases of the local army's health bars and division markers
// and of the ability ring. Each must stay in step with the code that looks up the billboards made
// from it.
constexpr int32_t kHealthBarAtlas = 6546;
constexpr int32_t kDivisionCentreAtlas = 6547;
constexpr int32_t kDivisionTargetAtlas = 6548;
constexpr int32_t kRingAtlas = 6408;
// The dot's image set is this base plus the army's nation colour, so colour 3 takes set 298. The
// dot's sprite id is the next constant plus the unit index.
constexpr int32_t kUnitDotSets = 295;
constexpr int32_t kUnitDots = 314;
// A unit's emotion billboard is this base plus its unit index. InitUnitEmotionBillboards,
// ShowUnitEmotion, HideUnitEmotion and UpdateUnitBillboard all rely on that sum.
constexpr int32_t kEmotionBillboards = 193114;

// True in each variant but Irda. InitSprites uses it to choose the End button's kind, to fill the
// fire, splash and wave pools, to colour the unit billboards and to make the ability ring and the
// end-condition timer.
bool IsFlagged() { return !GAME_IsIrda(); }

// Units drawn as meshes: the id a unit's instance is made under (unit index plus this), and what
// the placed objects' instance maker adds to it.
constexpr int32_t kUnitMeshes = 35105;
// GetUnitMeshInst has to add both offsets to find what CreateUnitMeshInst made: unit index 0 is
// looked up as 35105 + 55106 = 90211.
constexpr int32_t kUnitMeshInstOffset = 55106;

// The unit's facing on its mesh: a turn by 360 degrees less the facing about the vertical.
void TurnUnitMeshInst(CMeshInst& inst, const CUnit& unit) {
  // The factor turns degrees into radians. A heading of 90 becomes a turn of 270 degrees, about
  // 4.71 radians, because headings and the turn about the vertical run in opposite senses.
  const double a = (360.0 - unit.GetOrientation().GetHeading()) * 0.017453292519943295;
  inst.m_qOrientation.FromAngleAxis(static_cast<float>(a), CVector3f(0.0f, 1.0f, 0.0f));
}
}  // namespace

// Packs army, division, battalion and unit number into one number, on which the unit's billboard,
// dot, health bar, emotion and mesh ids are built. Unit 3 of battalion 2 in division 5 of army 1
// gives 3 + 40 + 400 + 2000 = 2443. A result of -1 means that the unit has no place in the scheme.
int32_t CDDModeBattle3D::GetUnitIndex(const CUnit& unit) {
  // The limits keep the index unique: without them unit 20 of battalion 0 would get the same index
  // as unit 0 of battalion 1.
  if (unit.m_nUnitNum < 0 || unit.m_nUnitNum >= 20 || unit.m_nBattID < 0 || unit.m_nBattID >= 4 ||
      unit.m_nDivID < 0 || unit.m_nDivID >= 25 || unit.m_nArmyID < 0 || unit.m_nArmyID >= ARMY_MAX_ARMIES)
    return -1;
  return unit.m_nUnitNum + 20 * unit.m_nBattID + 80 * unit.m_nDivID + 2000 * unit.m_nArmyID;
}

// Returns the file id of a unit type's picture: the civilisation picks a row, the type a column,
// and the coloured rows add the nation colour. Civilisation 1, type 7, colour 3 gives 7142 + 3 =
// 7145. Unknown civilisations, types outside 0 to 9 and empty columns give -1, which
// GetUnitBillboardID answers with the generic set.
int32_t CDDModeBattle3D::GetUnitBillboardIDFor(int nCiv, int t, int c, int nArmyNation, bool bOwnSide) {
  // A negative colour means none was set; without the clamp it would step back into the block of
  // ids before the chosen one.
  if (c < 0) c = 0;
  if (t < 0 || t > 9) return -1;
  // Columns: types 0, 1, 2 and 7, 3, 4, 5, 6, 8, 9 (-1: none; below -1: a fixed id, negated).
  const auto pick = [t](const int32_t (&row)[9]) {
    static constexpr int kColumn[10] = {0, 1, 2, 3, 4, 5, 6, 2, 7, 8};
    return row[kColumn[t]];
  };
  // The test for a missing picture comes before the sum, since -1 plus colour 3 would otherwise
  // pass as id 2.
  const auto coloured = [&](const int32_t (&row)[9]) {
    const int32_t n = pick(row);
    return n < 0 ? -1 : n + c;
  };
  const auto fixed = [&](const int32_t (&row)[9]) { return pick(row); };
  // In the coloured rows different bases lie at least 19 apart, which leaves one id for each
  // colour from 0 to 18. A larger colour would land in the next type's block.
  static const int32_t k1[9] = {7199, 7180, 7142, 7161, 7104, 7085, 7123, -1, -1};
  static const int32_t k2[9] = {7580, 7561, 7542, 7485, 7504, 7485, 7523, 7675, -1};
  static const int32_t k3[9] = {7961, 7942, 7923, 7866, 7885, 7866, 7904, -1, -1};
  static const int32_t k4[9] = {8342, 8323, 8304, 8247, 8266, 8247, 8285, -1, -1};
  static const int32_t k5[9] = {8723, 8704, 8685, 8628, 8647, 8628, 8666, 8818, -1};
  static const int32_t k6[9] = {8971, 8952, 8914, 8933, 8876, 8857, 8895, -1, -1};
  // These are single pictures without team colours, so they are read through fixed(). Adding a
  // colour here would turn one troop type into another.
  static const int32_t k6Own[9] = {9350, 9349, 9347, 9348, 9345, 9344, 9346, -1, -1};
  static const int32_t k6Other[9] = {9466, 9447, 9409, 9428, 9371, 9352, 9390, -1, -1};
  // Three pictures serve the whole civilisation: types 0, 1, 2 and 7 share one, types 3, 4 and 5
  // the second, and type 6 has the third.
  static const int32_t k7[9] = {9182, 9182, 9182, 9144, 9144, 9144, 9163, -1, -1};
  static const int32_t k8[9] = {9297, 9278, 9259, 9202, 9221, 9202, 9240, -1, -1};
  static const int32_t k9n12[9] = {9322, 9322, 9320, 9317, 9318, 9317, 9319, -1, 9324};
  static const int32_t k9n9[9] = {9331, 9331, 9329, 9326, 9327, 9326, 9328, -1, 9333};
  static const int32_t k9n22[9] = {9340, 9340, 9338, 9335, 9336, 9335, 9337, -1, 9342};
  static const int32_t k9[9] = {9105, 9105, 9067, 8991, 9010, 8991, 9048, -1, 9029};
  const EGameVariant v = GAME_GetVariant();
  switch (nCiv) {
    case 1: return coloured(k1);
    case 2: return coloured(k2);
    case 3: return coloured(k3);
    case 4: return coloured(k4);
    case 5: return coloured(k5);
    case 6:
      if (v != EGameVariant::Ulvo && v != EGameVariant::Pemra) return coloured(k6);
      // Types 8 and 9 have no column of their own in this row and take type 6's picture. A -1 here
      // would make GetUnitBillboardID fall back to the coloured generic set for a unit of the own
      // side.
      if (bOwnSide) return t <= 7 ? fixed(k6Own) : 9346;
      return coloured(k6Other);
    case 7: return coloured(k7);
    case 8: return coloured(k8);
    case 9:
      // Nations 12, 9 and 22 have uncoloured pictures of their own. Passing -1 as the nation, as
      // GetUnitBillboardID does for network battles and for its fallback, skips these three tests
      // and reaches the coloured row.
      if (nArmyNation == 12) return fixed(k9n12);
      if (nArmyNation == 9) return fixed(k9n9);
      if (nArmyNation == 22) return fixed(k9n22);
      return coloured(k9);
    default: return -1;
  }
}

// Maps a unit's usual picture to the one shown in the special state. Ids that belong to none of
// the listed sets come back unchanged, so the caller can pass any picture id.
int32_t CDDModeBattle3D::GetSpecialStatePictureID(int32_t nOwnFileId, bool bLocalArmy,
                                                  bool bLeader) {
  if (bLocalArmy) {
    // These are the own-side pictures of types 2 and 7, 1 and 0. A leader changes to the picture
    // of type 5 and the others to that of type 4.
    if (nOwnFileId == 9347 || nOwnFileId == 9349 || nOwnFileId == 9350) return bLeader ? 9344 : 9345;
    return nOwnFileId;
  }
  // The three coloured sets of the other armies' foot and horse, each to the special set.
  static constexpr struct {
    // Each shift moves its block of 19 ids onto the one that starts at 9371, type 4 of the other
    // side, and so keeps the colour. Id 9450 is colour 3 of the second set: 9450 - 76 = 9374,
    // again colour 3.
    int32_t nFirst, nLast, nShift;
  } kSets[] = {{9466, 9484, 95}, {9447, 9465, 76}, {9409, 9427, 38}};
  for (const auto& k : kSets)
    if (nOwnFileId >= k.nFirst && nOwnFileId <= k.nLast) return nOwnFileId - k.nShift;
  return nOwnFileId;
}

// Works out on each call which picture the unit should show now, and changes the billboard's atlas
// when that differs. As the usual picture is chosen again once the state ends, the same path also
// restores it.
void CDDModeBattle3D::UpdateSpecialStatePicture(const CUnit& unit, CBillboard& billboard) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const int32_t nOwn = GetUnitBillboardID(unit);
  const bool bLeader = unit.IsBattalionLeader() || unit.IsDivisionGeneral();
  const int32_t nFile = BATTLE_IsInSpecialState(unit)
                            ? GetSpecialStatePictureID(nOwn, unit.m_nArmyID == m_nLocalArmyID, bLeader)
                            : nOwn;
  CBillboardAtlasInfo info;
  GetBillboardAtlasInfo(nFile, info);
  // Leaves when the right atlas is already shown, so that the per-frame call does not reach the
  // load below each time, and when the picture has no atlas id.
  if (info.m_nAtlasID < 0 || (billboard.m_pAtlas && billboard.m_pAtlas->m_nID == info.m_nAtlasID))
    return;
  // The load has to come before the lookup, which finds the atlas by the id that
  // GetBillboardAtlasInfo gave.
  LoadBillboard(nFile);
  // A picture that does not load leaves the one shown.
  if (CBillboardAtlas* pAtlas = pScene->GetBillboardAtlas(info.m_nAtlasID)) billboard.m_pAtlas = pAtlas;
}

// Returns -1 when there is no local army, so callers must be ready for a nation that matches none.
int CDDModeBattle3D::GetPlayerNationID() const {
  // The campaign record keeps no player nation of its own: the local army's nation stands for
  // it, with or without a campaign.
  const CArmy* pLocal = GetLocalArmy();
  return pLocal ? pLocal->m_nNationID : -1;
}

// Gathers what GetUnitBillboardIDFor needs from the unit's army: colour, nation and whether it
// counts as the own side. The result can still be -1, for a unit without a valid army or of type 8
// in civilisation 9, whose rows hold no such picture.
int32_t CDDModeBattle3D::GetUnitBillboardID(const CUnit& unit) const {
  const CArmy* pArmy = unit.m_pArmy;
  // The army id indexes m_aArmyInfo on the next line, so it is checked against the array's limit
  // first.
  if (!pArmy || pArmy->m_nArmyID < 0 || pArmy->m_nArmyID >= ARMY_MAX_ARMIES) return -1;
  const int c = m_BattleInfo.m_aArmyInfo[pArmy->m_nArmyID].m_nNationColor;
  // Own side matters for civilisation 6 alone. In a network battle it is the local army, in a
  // campaign any army of the player's nation, and otherwise nation 1 in Ulvo.
  bool bOwnSide = false;
  if (pArmy->m_eCivilization == 6) {
    if (IsMultiplayerBattle())
      bOwnSide = pArmy->m_nArmyID == m_nLocalArmyID;
    else if (m_BattleInfo.m_pCampaignData)
      bOwnSide = pArmy->m_nNationID == GetPlayerNationID();
    else
      bOwnSide = GAME_GetVariant() == EGameVariant::Ulvo && pArmy->m_nNationID == 1;
  }
  // A clan's own pictures carry no team colour. In a network battle both players may lead the
  // same clan, and the colour each took in the lobby (the one the mini-map shows) is what tells
  // the armies apart, so there every army wears the coloured pictures.
  const int nNation = IsMultiplayerBattle() && pArmy->m_eCivilization == 9 ? -1 : pArmy->m_nNationID;
  const int32_t nId = GetUnitBillboardIDFor(pArmy->m_eCivilization, unit.m_nUnitType, c, nNation, bOwnSide);
  // A unit whose civilisation has no picture of its type, or whose picture the running variant's
  // data set lacks (Brask carries only the generic set), is drawn with the generic set's picture
  // of the same type and colour rather than not at all.
  if (pArmy->m_eCivilization != 9 && (nId < 0 || FILE_GetFileNameIfKnown(nId).empty()))
    return GetUnitBillboardIDFor(9, unit.m_nUnitType, c, -1, false);
  return nId;
}

// Goes from unit to picture file id and from there to atlas id. InitSprites needs the atlas id,
// while UpdateSpecialStatePicture starts from the file id.
int32_t CDDModeBattle3D::GetUnitBillboardAtlasID(const CUnit& unit) const {
  CBillboardAtlasInfo info;
  GetBillboardAtlasInfo(GetUnitBillboardID(unit), info);
  return info.m_nAtlasID;
}

// Needs the scene and a built battlefield, since it walks the battlefield's terrain, units,
// divisions and precipitation. Without them it makes nothing and still returns true. Most objects
// made here start hidden and are found again by id, so an id formula changed here must change in
// the update methods too.
bool CDDModeBattle3D::InitSprites() {
  LogMessage(LOG_DETAIL, "Entering CDDModeBattle3D::InitSprites()\n");
  ShowProgress(75);
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return true;
  const bool bFlagged = IsFlagged();
  const std::string cancel = FILE_AddVariantFolder("images\\cmn\\cmn_btn_cancel.bmp");
  // The End button.
  if (bFlagged) {
    if (CDDRolloverCmdBtn* p = pScene->NewRolloverCmb3(cancel.c_str(), 4, BATTLE_SPRITE_END_BUTTON,
                                                       m_ptTopRightAnchor.m_nX, m_ptTopRightAnchor.m_nY, -1,
                                                       false, false, CPoint2i(2, 2))) {
      // Without the localised text the button is still made, just without a caption.
      CTextBlock* pSource = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag("LOCALTEXT_Ulvo_BUTTON_LABEL_END")
                                                : nullptr;
      if (pSource) {
        // The label is a copy, so that setting its id leaves the text manager's own block as it
        // was.
        auto* pLabel = new CTextBlock;
        pLabel->CopyFrom(*pSource);
        pLabel->m_nID = 95;
        // A command button keeps its captions itself (a sprite caption it refuses), one block
        // for both its cells.
        DLG_SetButtonCaptions(p, pLabel, pLabel, CPoint2i(0, 3));
      }
      p->SetVisible(false);
      p->m_dwFlags |= RF_FIXED;
    }
  } else if (CDDSprite* p = pScene->NewFixedSprite3(cancel.c_str(), 4, BATTLE_SPRITE_END_BUTTON, 1, 2, 900, 50, -1,
                                                     false)) {
    p->SetVisible(false);
  }
  // The effect id pools, each its range in ascending order.
  const auto fill = [](std::vector<int32_t>& pool, int32_t& nCount, int32_t nFirst, int32_t nSize) {
    // The count is the number of ids still free and starts at the full size. The pool and its
    // count must be kept together when ids are taken or given back.
    pool.resize(static_cast<size_t>(nSize));
    for (int32_t i = 0; i < nSize; ++i) pool[static_cast<size_t>(i)] = nFirst + i;
    nCount = nSize;
  };
  fill(m_aFreeDustIDs, m_nNumFreeDustIDs, BATTLE_DUST_IDS, BATTLE_EFFECT_POOL);
  // Irda gets the dust, smoke and gun smoke pools only; its fire, splash and wave pools are not
  // filled here.
  if (bFlagged) {
    fill(m_aFreeFireIDs, m_nNumFreeFireIDs, BATTLE_FIRE_IDS, BATTLE_EFFECT_POOL);
    fill(m_aFreeSplashIDs, m_nNumFreeSplashIDs, BATTLE_SPLASH_IDS, BATTLE_EFFECT_POOL);
    fill(m_aFreeWave1IDs, m_nNumFreeWave1IDs, BATTLE_WAVE1_IDS, BATTLE_EFFECT_POOL);
    fill(m_aFreeWave3IDs, m_nNumFreeWave3IDs, BATTLE_WAVE3_IDS, BATTLE_EFFECT_POOL);
    fill(m_aFreeWave2IDs, m_nNumFreeWave2IDs, BATTLE_WAVE2_IDS, BATTLE_EFFECT_POOL);
  }
  fill(m_aFreeSmokeIDs, m_nNumFreeSmokeIDs, BATTLE_SMOKE_IDS, BATTLE_EFFECT_POOL);
  fill(m_aFreeGunSmokeIDs, m_nNumFreeGunSmokeIDs, BATTLE_GUN_SMOKE_IDS, BATTLE_EFFECT_POOL);

  // One tilt is shared by the health bars, the division markers and the precipitation billboards.
  const CQuaternion q = BATTLE_GroundTilt();
  const CRect2i rcField = pScene->GetFieldRect();
  const CMaterial& material3 = m_pBattlefield->m_Info.m_aMaterials[3];
  // Where a picture of a field point stands: just above the ground.
  const auto at = [&](CPoint2i p) {
    // Field coordinates start at the field's corner, scene coordinates do not, so the field
    // rectangle's left and top are added. The field's y becomes the scene's z, and the altitude
    // plus 4 is the height.
    return CVector3f(static_cast<float>(rcField.m_nLeft + p.m_nX),
                     static_cast<float>(m_pBattlefield->GetAltitudeAt(p, true, false, nullptr, 1) + 4.0),
                     static_cast<float>(rcField.m_nTop + p.m_nY));
  };
  // Terrain objects: the picture of each object's type where the type has one. The objects keep
  // their battlefield places (the battle's files store every object in field coordinates).
  const bool bFoliageArt = BATTLE_HasFoliageArt();
  for (const CTerrain* t : m_pBattlefield->m_Terrain.m_lstObjects) {
    if (t->m_nTerrainTypeID == TERRAINOBJ_TYPE_BUILT_BY_BATTLE) continue;
    BATTLE_NewObjectPictures(*pScene, *t, bFoliageArt, at(t->m_ptPosition), material3);
  }
  ShowProgress(80);
  // Units: billboard, mini-map dot, and the local army's health bars.
  const bool bLarge = g_pOptions && g_pOptions->m_bHighDetailUnits;
  const bool bSmooth = true;
  for (CUnit* u : m_pBattlefield->m_Units.m_lstUnits) {
    const int32_t i = GetUnitIndex(*u);
    // A unit without an index gets no picture, dot or health bar, because their ids are all
    // derived from it.
    if (i < 0) continue;
    // This flag decides for the whole battle between meshes and billboards. m_bUnitMeshes records
    // the choice, and UpdateUnitBillboard looks for mesh instances only when it is set.
    if (g_dwGameFlags & 0x10000) {
      // Units drawn as meshes: one instance each, standing as the billboard would; a unit whose
      // mesh does not load gets nothing more.
      m_bUnitMeshes = true;
      CMeshInst* pInst = CreateUnitMeshInst(i + kUnitMeshes, u->GetPosition(false), "Tiger.obj", 1, 0.0f,
                                            "MeshTex_tiger.bmp", 0, false);
      if (!pInst) continue;
      CopyMaterialColours(pInst->m_Material, m_pBattlefield->m_Info.m_aMaterials[1]);
      const CPoint2i p = u->GetPosition(false);
      pInst->m_vPosition = CVector3f(
          static_cast<float>(rcField.m_nLeft + p.m_nX),
          static_cast<float>(m_pBattlefield->GetAltitudeAt(p, true, false, nullptr, 1) + 4.0),
          static_cast<float>(rcField.m_nTop + p.m_nY));
      TurnUnitMeshInst(*pInst, *u);
    } else if (CBillboard* b = pScene->NewBillboard(i, GetUnitBillboardAtlasID(*u), false)) {
      // The billboard's id is the bare unit index, which is how UpdateUnitBillboard finds it
      // again.
      if (bFlagged) CopyMaterialColours(b->m_Material, material3);
      b->m_vPosition = at(u->GetPosition(false));
      const float s = bLarge ? 0.4f : 0.8f;
      b->m_fScaleX = b->m_fScaleY = b->m_fScaleZ = s;
    }
    int c = u->m_nArmyID >= 0 && u->m_nArmyID < ARMY_MAX_ARMIES ? m_BattleInfo.m_aArmyInfo[u->m_nArmyID].m_nNationColor : 0;
    // A colour of -1 would ask for set 294, one below the first dot set.
    if (c < 0) c = 0;
    if (CDDSprite* pDot = pScene->NewFixedSprite1(kUnitDotSets + c, kUnitDots + i, -1, -1, -1)) {
      pDot->m_dwFlags |= RF_ROTATES_WITH_VIEW;
      pDot->SetVisible(false);
      // The unit is given its dot, so the per-frame update can reach it through the unit without
      // another lookup by id.
      u->SetMiniMapDot(pDot);
    }
    if (u->m_nArmyID == m_nLocalArmyID)
      if (CBillboard* b = pScene->NewBillboard(i + 80044, kHealthBarAtlas, false)) {
        // Full white emission keeps the bar bright whatever light falls on the scene.
        b->m_Material.m_Emissive.Set(1.0f, 1.0f, 1.0f, 1.0f);
        b->m_Material.m_nMagFilter = 1;
        b->m_Material.m_nMinFilter = bSmooth ? 5 : 2;
        b->m_qOrientation = q;
        b->m_bVisible = false;
      }
  }
  ShowProgress(85);
  // The local army's division markers.
  if (CArmy* pLocal = GetLocalArmy())
    for (const CDivision* d : pLocal->m_listDivisions.m_lstDivisions) {
      // Both marker ids add the division id, and the two ranges touch: centres run from 100045 to
      // 100069 and targets start at 100070. A division id of 25 or more would make a centre marker
      // collide with a target marker.
      const int32_t s = d->m_nDivID;
      if (CBillboard* b = pScene->NewBillboard(100070 + s, kDivisionTargetAtlas, false)) {
        b->m_qOrientation = q;
        b->m_bVisible = false;
      }
      if (CBillboard* b = pScene->NewBillboard(100045 + s, kDivisionCentreAtlas, false)) {
        b->m_qOrientation = q;
        b->m_fSortBias += 1.0f;
        b->m_bVisible = false;
      }
    }
  // Precipitation: one billboard per object, in the objects' order.
  const auto& precip = m_pBattlefield->m_Weather.m_aryPrecipObjs;
  // The list is filled with null first, so entry k stays paired with precipitation object k even
  // when a billboard cannot be made. Readers of the list must allow for null entries.
  m_apPrecipBillboards.assign(precip.size(), nullptr);
  for (size_t k = 0; k < precip.size(); ++k) {
    const CPrecipObj& o = *precip[k];
    // The id comes from the object's own number, not from its place in the list, so those numbers
    // must be unique.
    CBillboard* b = pScene->NewBillboard(100596 + o.m_nID, o.m_nType == 1 ? 6415 : 6416, false);
    if (!b) continue;
    b->m_qOrientation = q;
    b->m_bVisible = false;
    m_apPrecipBillboards[k] = b;
  }
  if (bFlagged) {
    // The special-ability ring, hidden until an ability is aimed.
    m_listAbilityRadiusBillboards.clear();
    // Without the ring's atlas the list stays empty. The 36 pieces take ids 80007 to 80042, just
    // below the health bars, which start at 80044.
    if (pScene->GetBillboardAtlas(kRingAtlas))
      for (int32_t i = 0; i < 36; ++i)
        if (CBillboard* b = pScene->NewBillboard(80007 + i, kRingAtlas, false)) {
          b->m_bVisible = false;
          m_listAbilityRadiusBillboards.push_back(b);
        }
    CArmy* pLocal = GetLocalArmy();
    if (pLocal && (pLocal->GetBattleEndConditions().m_dwFlags & 0x40))
      if (CDDSprite* p = pScene->NewFixedSprite1(863, 22512, -1, -1, -1)) {
        p->m_dwFlags |= RF_ROTATES_WITH_VIEW;
        p->SetVisible(false);
        p->SetZOrder(26075);
      }
    InitEndConditionTimer();
  }
  LogMessage(LOG_DETAIL, "Exiting CDDModeBattle3D::InitSprites()\n");
  return true;
}

// Gives the image set, sprite id and screen place of a division's arrival marker. The two ids are
// set even when it returns false for want of a scene; the place is not.
bool CDDModeBattle3D::GetReinforcementMarkerInfo(const CDivision& division, int32_t& nImageSetID,
                                                 int32_t& nSpriteID, CPoint2i& ptScreen) const {
  C3DScrollScene* pScene = GetScene3D();
  // A diagonal facing takes the nearest of the four directions' images (the nearer in the
  // clockwise direction at an exact tie).
  const int nIndex = division.GetOrientation().GetDirectionIndex(4, true);
  static constexpr int32_t kSets[4] = {316, 315, 317, 314};  // up, right, down, left
  // The mask keeps the index within the four entries.
  nImageSetID = kSets[nIndex & 3];
  nSpriteID = 20315 + division.m_nDivID;
  if (!pScene) return false;
  const CRect2i rc = pScene->GetFieldRect();
  const CPoint2i p = division.GetPosition();
  // The field rectangle's corner is added first because the mini-map conversion works from scene
  // coordinates; the result is then placed on the screen.
  ptScreen = pScene->MiniMapToScreen(pScene->FieldToMiniMap(CPoint2i(p.m_nX + rc.m_nLeft, p.m_nY + rc.m_nTop)));
  return true;
}

// Makes a hidden marker for each local division with an id above 11 that has a real arrival frame,
// and leaves it in the division's m_pArrivalSprite. Divisions that are skipped, or whose marker
// fails, keep that field as it was.
void CDDModeBattle3D::InitMiniMapReinforcementMarkers() {
  C3DScrollScene* pScene = GetScene3D();
  CArmy* pLocal = GetLocalArmy();
  if (!pScene || !pLocal) return;
  for (CDivision* d : pLocal->m_listDivisions.m_lstDivisions) {
    const int32_t w = d->m_nArrivalFrame;
    // Three values stand for no arrival to wait for: BATTLE_NEVER_ARRIVES, -1 and the largest
    // 32-bit integer.
    if (d->m_nDivID <= 11 || w == BATTLE_NEVER_ARRIVES || w == -1 || w == 2147483647) continue;
    int32_t nSet = 0, nSprite = 0;
    CPoint2i pt;
    if (!GetReinforcementMarkerInfo(*d, nSet, nSprite, pt)) continue;
    CDDSprite* p = pScene->NewFixedSprite1(nSet, nSprite, -1, -1, -1);
    if (!p) continue;
    p->m_dwFlags |= RF_ROTATES_WITH_VIEW;
    p->SetPosition(pt, true);
    // The order grows with the screen's y, so markers are ranked from top to bottom: y 100 gives
    // 25675 and y 140 gives 25715.
    p->SetZOrder(pt.m_nY + 25575);
    p->SetVisible(false);
    d->m_pArrivalSprite = p;
  }
}

// Loads the six emotion atlases and then gives every unit with an index one hidden billboard. The
// atlases come first because each billboard is made on atlas 6564; ShowUnitEmotion later changes
// the atlas, not the billboard.
void CDDModeBattle3D::InitUnitEmotionBillboards() {
  C3DScrollScene* pScene = GetScene3D();
  if (GAME_IsIrda() || !pScene || !m_pBattlefield) return;
  static const struct {
    const char* pszFile;
    int32_t nKey;
  } kEmotions[6] = {{"images\\bttl\\interface\\UnitEmotions\\UnitEmotion_Panic.bmp", 32682},
                    {"images\\bttl\\interface\\UnitEmotions\\UnitEmotion_Heroic.bmp", 32683},
                    {"images\\bttl\\interface\\UnitEmotions\\UnitEmotion_Hatred.bmp", 32684},
                    {"images\\bttl\\interface\\UnitEmotions\\UnitEmotion_Confused.bmp", 32685},
                    {"images\\bttl\\interface\\UnitEmotions\\UnitEmotion_Heal.bmp", 32686},
                    {"images\\bttl\\interface\\UnitEmotions\\UnitEmotion_Paralyze.bmp", 0}};
  // The place in the table fixes the atlas id, from 6564 for the first entry to 6569 for the last.
  // ShowUnitEmotion has these ids written out, so reordering the table would show the wrong
  // emotions.
  for (int k = 0; k < 6; ++k) {
    const std::string path = std::string(FILE_GetVariantFolder()) + kEmotions[k].pszFile;
    const int32_t nKey = kEmotions[k].nKey * 1500;
    if (g_pRenderer) (void)g_pRenderer->LoadTexture(path.c_str(), nKey, 0, nullptr, true);
    // The atlas names the same key under which the texture was just loaded. Its grid of eight
    // columns and one row must agree with the eight-step cycle in UpdateUnitBillboard.
    if (CBillboardAtlas* a = pScene->NewBillboardAtlas(6564 + k, nKey, 1)) {
      (void)a->BuildGrid(8, 1, path.c_str());
      a->m_nTextureCount = 1;
      a->m_ptOriginOffset = CPoint2i(-11, 10);
    }
  }
  for (CUnit* u : m_pBattlefield->m_Units.m_lstUnits) {
    const int32_t i = GetUnitIndex(*u);
    if (i < 0) continue;
    if (CBillboard* b = pScene->NewBillboard(kEmotionBillboards + i, 6564, false)) b->m_bVisible = false;
  }
}

// The file name carries a two-digit nation number, so nation 7 needs the added zero (07) and
// nation 12 does not. The player's nation goes into set 868 and any other into 869, which lets
// both stay loaded at once.
CDDImageSet* CDDModeBattle3D::NewClanKiBarImageSet(int nNationID) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return nullptr;
  char sz[512];
  std::snprintf(sz, sizeof sz,
                nNationID < 10 ? "%simages\\bttl\\interface\\bttl_KiBarClan_0%d.bmp"
                               : "%simages\\bttl\\interface\\bttl_KiBarClan_%d.bmp",
                FILE_GetVariantFolder(), nNationID);
  return pScene->NewImageSet(sz, nNationID == GetPlayerNationID() ? 868 : 869, 1, 1, nullptr, false);
}

// Builds the bar from its frame, the two nations' pictures and three rows of 200 thin sprites. It
// returns false, with nothing made, unless its game flag is set and the scene and battlefield
// exist. Pictures that are missing are left out one by one.
bool CDDModeBattle3D::InitKiBar() {
  C3DScrollScene* pScene = GetScene3D();
  if (!(g_dwGameFlags2 & 0x80) || !pScene || !m_pBattlefield) return false;
  if (CDDImageSet* pFrame = pScene->GetImageSet(864)) (void)pScene->NewSprite2(pFrame, 22514, 180, 40, 5);
  // The loop does not stop at the first hostile army, so with several of them the last one's
  // nation is shown.
  int nOther = -1;
  if (CArmy* pLocal = GetLocalArmy())
    for (CArmy* a : m_pBattlefield->m_Armies.m_lstArmies)
      if (a != pLocal && a->GetRelation(pLocal->m_nArmyID) == 3) nOther = a->m_nNationID;
  if (nOther == -1) LogMessage(LOG_WARNING, "CDDModeBattle3D::InitKiBar - no hostile nation\n");
  const int nPlayer = GetPlayerNationID();
  if (CDDImageSet* p = NewClanKiBarImageSet(nPlayer)) (void)pScene->NewSprite2(p, 23118, 200, 5, -1);
  if (CDDImageSet* p = NewClanKiBarImageSet(nOther)) (void)pScene->NewSprite2(p, 23119, 560, 5, -1);
  // At each of the 200 places, 2 pixels apart from x 197 to 595, three hidden sprites lie on top
  // of each other, one per image set. Their ids run 22515 to 22714, 22716 to 22915 and 22917 to
  // 23116, so 200 is the most that fits without a clash.
  for (int i = 0; i < 200; ++i)
    for (const auto& [nSet, nBase] : {std::pair{865, 22515}, std::pair{866, 22716}, std::pair{867, 22917}})
      if (CDDImageSet* pSet = pScene->GetImageSet(nSet))
        if (CDDSprite* p = pScene->NewSprite2(pSet, nBase + i, 197 + 2 * i, 45, 5)) p->SetVisible(false);
  return true;
}

// Puts the emotion's atlas on the unit's billboard and shows it. The place and the animation
// column are left to UpdateUnitBillboard. Kind 5 and any unlisted kind take atlas 6568.
bool CDDModeBattle3D::ShowUnitEmotion(const CUnit* pUnit, int nKind) {
  C3DScrollScene* pScene = GetScene3D();
  if (GAME_IsIrda() || !pUnit || !pScene) return false;
  int32_t nAtlas = 6568;
  switch (nKind) {
    case 1: nAtlas = 6564; break;
    case 2: nAtlas = 6565; break;
    case 3: nAtlas = 6566; break;
    case 4: nAtlas = 6567; break;
    case 6: nAtlas = 6569; break;
    default: break;
  }
  CBillboardAtlas* pAtlas = pScene->GetBillboardAtlas(nAtlas);
  CBillboard* b = pScene->GetBillboard(kEmotionBillboards + GetUnitIndex(*pUnit));
  // Both are checked before either change, so a missing atlas leaves the billboard as it was.
  if (!pAtlas || !b) return false;
  b->m_pAtlas = pAtlas;
  b->m_bVisible = true;
  return true;
}

// Hides the billboard without touching the unit's m_nEmote. While that is not zero, the next
// UpdateUnitBillboard of a living, fully visible unit shows it again, so the emote must be cleared
// as well for it to stay hidden.
bool CDDModeBattle3D::HideUnitEmotion(const CUnit* pUnit) {
  C3DScrollScene* pScene = GetScene3D();
  if (GAME_IsIrda() || !pUnit || !pScene) return false;
  CBillboard* b = pScene->GetBillboard(kEmotionBillboards + GetUnitIndex(*pUnit));
  if (!b) return false;
  b->m_bVisible = false;
  return true;
}

CMeshInst* CDDModeBattle3D::CreateUnitMeshInst(int32_t nID, CPoint2i ptPosition, const char* pszMesh, int nFrames,
                                               float fHeightOffset, const char* pszTexture, int nHeading,
                                               bool bForce) {
  // The unit's instance is made as a placed object's is, from a placement of its own.
  CTerrainObjRecord rec;
  rec.m_nID = nID;
  rec.m_ptPosition = ptPosition;
  rec.m_fHeightOffset = fHeightOffset;
  rec.m_Orientation.SetHeading(static_cast<float>(nHeading));
  rec.m_pMeshInfo = new CTerrainObjMeshInfo;
  rec.m_pMeshInfo->m_strMesh = pszMesh;
  rec.m_pMeshInfo->m_strTexture = pszTexture;
  rec.m_pMeshInfo->m_nFrameCount = nFrames;
  return CreateTerrainObjMeshInst(rec, bForce);
}

// Returns null for a unit without an index, without a scene, or when no instance was made for it.
CMeshInst* CDDModeBattle3D::GetUnitMeshInst(const CUnit& unit) const {
  C3DScrollScene* pScene = GetScene3D();
  const int32_t i = GetUnitIndex(unit);
  return pScene && i >= 0 ? pScene->GetMeshInst(i + kUnitMeshes + kUnitMeshInstOffset) : nullptr;
}

void CDDModeBattle3D::UpdateUnitMeshInst(CUnit& unit, CMeshInst& inst) {
  // The mesh is turned only when the heading enters another of 16 sectors of 22.5 degrees. The
  // first facing therefore has to be set when the instance is made, as InitSprites does.
  if (unit.m_hHeading.GetDirectionIndex(16, true) != unit.m_hPrevHeading.GetDirectionIndex(16, true))
    TurnUnitMeshInst(inst, unit);
  C3DScrollScene* pScene = GetScene3D();
  const CRect2i rcField = pScene ? pScene->GetFieldRect() : CRect2i();
  const CPoint2i p = unit.GetPosition(false);
  inst.m_vPosition = CVector3f(static_cast<float>(rcField.m_nLeft + p.m_nX), static_cast<float>(unit.m_dAltitude + 14.0),
                               static_cast<float>(rcField.m_nTop + p.m_nY));
}

void CDDModeBattle3D::UpdateUnitBillboards() {
  if (!m_pBattlefield || !GetScene3D()) return;
  for (CUnit* u : m_pBattlefield->m_Units.m_lstUnits) UpdateUnitBillboard(*u);
}

// Brings one unit's picture, dot, health bar and emotion up to date. Units off the field, units
// drawn as meshes and dead units each leave early, so whatever is added at the end runs for living
// units with a billboard. Each early exit must hide the bar and the emotion itself, or they would
// stay behind.
void CDDModeBattle3D::UpdateUnitBillboard(CUnit& unit) {
  C3DScrollScene* pScene = GetScene3D();
  const int32_t i = GetUnitIndex(unit);
  if (!pScene || !m_pBattlefield || i < 0) return;
  CBillboard* b = pScene->GetBillboard(i);
  CMeshInst* pMesh = m_bUnitMeshes ? GetUnitMeshInst(unit) : nullptr;
  if (!b && !pMesh) return;
  const bool bIrda = GAME_IsIrda();
  // Bars were made for the local army alone, so other units are not looked up.
  CBillboard* pBar = unit.m_nArmyID == m_nLocalArmyID ? pScene->GetBillboard(i + 80044) : nullptr;
  CBillboard* pEmotion = bIrda ? nullptr : pScene->GetBillboard(kEmotionBillboards + i);
  const CRect2i rc = unit.GetRect();
  const int W = m_pBattlefield->m_nWidth, H = m_pBattlefield->m_nHeight;
  // A unit may stand slightly outside before it vanishes: on a field 1000 wide a right edge of
  // 1009 is still drawn and 1010 is not.
  if (rc.m_nLeft < -10 || rc.m_nTop < -10 || rc.m_nRight >= W + 10 || rc.m_nBottom >= H + 10) {
    if (b) b->m_bVisible = false;
    if (pMesh) pMesh->m_bVisible = false;
    unit.HideSprites();
    if (pBar) pBar->m_bVisible = false;
    if (pEmotion) pEmotion->m_bVisible = false;
    return;
  }
  if (!b) {
    // A unit drawn as a mesh has no billboard: its instance follows it, and the picture's
    // colour, emotion, special images and health bar, all on the billboard, do not apply.
    pMesh->m_bVisible = true;
    UpdateUnitMeshInst(unit, *pMesh);
    if (m_bMiniMapShown) unit.UpdateMiniMapDot();
    if (pBar) pBar->m_bVisible = false;
    if (pEmotion) pEmotion->m_bVisible = false;
    return;
  }
  const CRect2i rcField = pScene->GetFieldRect();
  const CPoint2i p = unit.GetPosition(false);
  // Set again on each call, because an earlier one may have hidden the unit while it was off the
  // field.
  b->m_bVisible = true;
  b->m_vPosition = CVector3f(static_cast<float>(rcField.m_nLeft + p.m_nX), static_cast<float>(unit.m_dAltitude + 4.0),
                             static_cast<float>(rcField.m_nTop + p.m_nY));
  b->m_nColumn = unit.m_nAnimFrame;
  // The drawn direction: the unit's facing seen from the camera, bent a little towards the
  // screen's sides by the distance.
  const CPoint2i ptBill(static_cast<int32_t>(b->m_vPosition.x), static_cast<int32_t>(b->m_vPosition.z));
  const CPoint2i ptEye(static_cast<int32_t>(pScene->m_Camera.m_vEye.x), static_cast<int32_t>(pScene->m_Camera.m_vEye.z));
  // Distance is measured on the ground plane: dy is the difference in scene z, and height plays no
  // part.
  const double dx = ptBill.m_nX - ptEye.m_nX, dy = ptBill.m_nY - ptEye.m_nY;
  const double D = std::round(std::sqrt(dx * dx + dy * dy));
  const COrientation cam = pScene->GetCameraHeading();
  COrientation view(ptEye, ptBill);
  // Taking off the camera's heading leaves the bearing of the unit as seen from the middle of the
  // view, with sector 0 straight ahead.
  view += -cam.GetHeading();
  // A correction in degrees that grows with the distance. At distance 400, sector 1 gives -5 and
  // sector 15 gives +5, while sector 4 gives about -13.3. Straight ahead it stays 0.
  double C = 0.0;
  switch (view.GetDirectionIndex(16, true)) {
    case 1: C = -D / 80; break;
    case 2: C = -D / 50; break;
    case 3: C = -D / 40; break;
    case 4: C = -D / 30; break;
    case 6: C = -D / 50; break;
    case 10: C = -D / 50; break;
    case 12: C = D / 30; break;
    case 13: C = D / 40; break;
    case 14: C = D / 50; break;
    case 15: C = D / 80; break;
    default: break;
  }
  COrientation rel;
  rel.SetHeading(static_cast<float>(unit.GetOrientation().GetHeading() - cam.GetHeading() + C));
  const int32_t nRows = b->m_pAtlas ? b->m_pAtlas->m_nRows : 1;
  // The atlas's row count tells how many directions are drawn: more than eight rows means 16
  // directions, otherwise 8.
  if (nRows > 8) {
    const int k = rel.GetDirectionIndex(16, false);
    // Nine rows hold directions 0 to 8 and the rest are their mirror images: direction 13 shows
    // row 16 - 13 = 3, mirrored. An atlas with all 16 rows is used directly.
    const bool bMirror = nRows == 9 && k >= 9;
    b->m_nRow = bMirror ? 16 - k : k;
    b->m_bMirrored = bMirror;
  } else {
    const int k = rel.GetDirectionIndex(8, false);
    // The same for eight directions: five rows hold 0 to 4, and direction 6 shows row 8 - 6 = 2,
    // mirrored.
    const bool bMirror = nRows == 5 && k >= 5;
    b->m_nRow = bMirror ? 8 - k : k;
    b->m_bMirrored = bMirror;
  }
  // The height follows the unit's own step; the dot follows here.
  if (m_bMiniMapShown) unit.UpdateMiniMapDot();
  b->m_Material.m_bFlag = true;
  b->m_Material.m_Color.a = unit.m_fVisibility;
  if (!unit.m_bAlive) {
    CColor4f& k = b->m_Material.m_Color;
    // A dead unit darkens by a tenth per call until red is no more than 0.6; from 1.0 that takes
    // five calls and ends near 0.59. Red alone is tested, and all three channels shrink together,
    // so the hue is kept.
    if (k.r > 0.6f) {
      k.r *= 0.9f;
      k.g *= 0.9f;
      k.b *= 0.9f;
    }
    if (k.a > 0.2f) k.a *= 0.97f;
    b->m_nLayer = -1;
    if (pEmotion) pEmotion->m_bVisible = false;
    if (pBar) pBar->m_bVisible = false;
    return;
  }
  if (pEmotion) {
    if (!pEmotion->m_bVisible && unit.m_nEmote != 0) (void)ShowUnitEmotion(&unit, unit.m_nEmote);
    // A unit that is partly faded shows no emotion even though its emote is set.
    pEmotion->m_bVisible = unit.m_nEmote != 0 && unit.m_fVisibility >= 1.0f;
    if (pEmotion->m_bVisible) {
      pEmotion->m_nColumn = (pEmotion->m_nColumn + 1) % 8;
      // The emotion floats 16 above the unit's own picture, which stands at the altitude plus 4.
      pEmotion->m_vPosition = CVector3f(b->m_vPosition.x, static_cast<float>(unit.m_dAltitude + 20.0), b->m_vPosition.z);
    }
  }
  if (BATTLE_HasSpecialStatePictures(unit)) UpdateSpecialStatePicture(unit, *b);
  if (pBar) {
    pBar->m_bVisible = unit.m_bMiniMapDotShown;
    if (pBar->m_bVisible) {
      pBar->m_vPosition = b->m_vPosition;
      // The bar starts from the unit's own place, and this state lifts it by a further 5.
      if (unit.m_dwStateFlags & 0x10) pBar->m_vPosition.y += 5.0f;
      const int32_t n = pBar->m_pAtlas ? pBar->m_pAtlas->m_nRows : 1;
      // A maximum of zero or less counts as 1, which keeps the division below from dividing by
      // zero.
      const int32_t nMax = unit.m_nMaxStrength > 0 ? unit.m_nMaxStrength : 1;
      const int32_t hp = unit.m_nStrength > 0 ? unit.m_nStrength : 0;
      // Row 0 is a full bar and the last row an empty one. With 11 rows, strength 50 of 100 gives
      // 10 - 500 / 100 = row 5. The division rounds down, so 99 of 100 already shows row 1, and
      // strength above the maximum counts as full.
      pBar->m_nRow = (n - 1) - ((n - 1) * std::min(hp, nMax)) / nMax;
    }
  }
}
