// The siege objects the battle's set-up adds on the sample castle field: the ladders the
// attackers' lead units carry, the holders' boiling-oil pots (and their pouring once a ladder
// beside one has tipped it) and the camps, and the meshes the battle mode gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/BattleSetup.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "campaign/CampaignData.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/MeshInst.h"
#include "foundation/io/FileStream.h"
#include "nations/Nation.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"
#include "units/WeatherObj.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"
#include "BattleWindowTest.h"

namespace {

// The attackers (army 0) and holders (army 1) of the sample castle battle.
constexpr int kAttacker = 0;
constexpr int kHolder = 1;
constexpr uint32_t kBetterLadders = 0x100;
constexpr uint32_t kOilPots = 0x800;

std::vector<CTerrain*> ObjectsOfKind(const CBattlefield& bf, uint32_t dwKind) {
  std::vector<CTerrain*> out;
  for (CTerrain* t : bf.m_Terrain.m_lstObjects)
    if ((t->m_dwType & dwKind) && t->m_nPlacementID < 0) out.push_back(t);
  return out;
}

// The sample castle battle built by the shared set-up in Brask; the siege objects are then made
// again under the variant a test names, with a campaign whose nations of both armies have the
// technology bits the test gives.
class SiegeObjectsTest : public WorkDirTest {
 protected:
  SiegeObjectsTest() : m_campaign(1) {}
  void SetUp() override {
    CopySampleSet(m_dir.Path(), {"Brask"});
    CFileStream fs;
    ASSERT_TRUE(fs.Open(sampledata::kSampleCastleSetupFile, "rb") && m_Info.Read(fs));
    std::string error;
    ASSERT_TRUE(m_Setup.Build(m_Info, 5, -1, nullptr, &error)) << error;
    for (const CArmy* a : Field().m_Armies.m_lstArmies) {
      m_campaign.m_nationList.Add(new CNation(a->m_nNationID));
    }
    m_Info.m_pCampaignData = &m_campaign;
  }
  ~SiegeObjectsTest() override { m_Info.m_pCampaignData = nullptr; }
  CBattlefield& Field() { return *m_Setup.m_pBattlefield; }
  CArmy& Army(int nID) { return *Field().m_Armies.FindById(nID); }
  void GiveTechnology(int nArmy, uint32_t dwBits) {
    m_campaign.m_nationList.GetNationByID(Army(nArmy).m_nNationID)->m_dwVariantBits |= dwBits;
  }
  // The first castle piece of the kind, built from the field's records.
  CTerrain* Piece(uint32_t dwKind) {
    for (CTerrain* t : Field().m_Terrain.m_lstObjects)
      if (t->m_nPlacementID >= 0 && (t->m_dwType & dwKind)) return t;
    return nullptr;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  CCampaignData m_campaign;
  CBattleInfo m_Info;
  CBattleSetup m_Setup;
};

// Ulvo's and Pemra's attackers carry a ladder with the lead unit of every line battalion (the
// unit and the ladder know each other); the holders and the other variants carry none, and a
// nation with the ladder technology carries the better ladder.
TEST_F(SiegeObjectsTest, TheAttackersLeadUnitsCarryLadders) {
  EXPECT_TRUE(ObjectsOfKind(Field(), TERRAIN_LADDER).empty()) << "none in Brask";
  for (EGameVariant v : {EGameVariant::Irda, EGameVariant::Ozul}) {
    SetVariantFlag(v);
    CBattleSetup::CreateLadders(Field(), m_Info);
    EXPECT_TRUE(ObjectsOfKind(Field(), TERRAIN_LADDER).empty()) << VariantName(v);
  }
  SetVariantFlag(EGameVariant::Pemra);
  GiveTechnology(kAttacker, kBetterLadders);
  std::vector<CUnit*> bearers;
  for (CDivision* d : Army(kAttacker).m_listDivisions.m_lstDivisions)
    for (CBattalion* b : d->m_BattList.m_lstBattalions)
      if (b->IsLineType())
        if (CUnit* u = b->GetLeadUnit(false, true, false)) bearers.push_back(u);
  ASSERT_FALSE(bearers.empty());
  CBattleSetup::CreateLadders(Field(), m_Info);
  const std::vector<CTerrain*> ladders = ObjectsOfKind(Field(), TERRAIN_LADDER);
  ASSERT_EQ(ladders.size(), bearers.size());
  for (size_t i = 0; i < ladders.size(); ++i) {
    SCOPED_TRACE(i);
    const CTerrain* l = ladders[i];
    EXPECT_EQ(l->m_pCarrier, bearers[i]);
    EXPECT_EQ(bearers[i]->m_pUsedObject, l);
    EXPECT_EQ(l->m_nArmyID, kAttacker);
    EXPECT_EQ(l->m_ptPosition, bearers[i]->m_ptPosition);
    EXPECT_EQ(l->m_dwSubType, BATTLE_BETTER_LADDER);
    EXPECT_EQ(l->m_nBaseHeight, 20);
    EXPECT_EQ(l->m_fRotX, 270.0f) << "carried lying flat";
    EXPECT_EQ(l->m_nDamageState, 0);
    EXPECT_TRUE(Field().m_aTerrainByKind[1].Contains(l)) << "in the field's ladder list";
  }
  // A carried ladder goes where its bearer goes (it takes his place once he stands).
  CUnit* pBearer = bearers.front();
  pBearer->SetPosition(pBearer->m_ptPosition + CPoint2i(60, 0), true);
  pBearer->m_ptPrevPosition = pBearer->m_ptPosition;
  for (int i = 0; i < 2; ++i) ladders.front()->Action();
  EXPECT_EQ(ladders.front()->m_ptPosition, pBearer->m_ptPosition);
  // Without the technology: the plain ladder.
  m_campaign.m_nationList.GetNationByID(Army(kAttacker).m_nNationID)->m_dwVariantBits = 0;
  const size_t nBefore = ladders.size();
  SetVariantFlag(EGameVariant::Ulvo);
  CBattleSetup::CreateLadders(Field(), m_Info);
  const std::vector<CTerrain*> again = ObjectsOfKind(Field(), TERRAIN_LADDER);
  ASSERT_EQ(again.size(), 2 * nBefore);
  EXPECT_EQ(again.back()->m_dwSubType, 0u);
}

// Pemra's holders with the oil technology set a pot on every small-flag point that no wall
// step or span stands on: on a wall walk 5 above its top, facing as it does and 50 out over its
// edge; on open ground at the point. No pots without the technology or in a network battle.
TEST_F(SiegeObjectsTest, TheHoldersSetOilPotsOnTheSmallFlagPoints) {
  const CTerrain* pWall = Piece(TERRAIN_WALL_WALK);
  const CTerrain* pStep = Piece(TERRAIN_WALL_STEP);
  ASSERT_TRUE(pWall && pStep);
  const CPoint2i ground(400, 400);
  CPt2iList& points = Field().m_Info.m_aPointLists[5];
  points.RemoveAll();
  for (const CPoint2i& p : {pWall->m_ptPosition, pStep->m_ptPosition, ground}) points.AddTail(p);

  SetVariantFlag(EGameVariant::Pemra);
  CBattleSetup::CreateOilPots(Field(), m_Info);
  EXPECT_TRUE(ObjectsOfKind(Field(), TERRAIN_OIL).empty()) << "the nation lacks the technology";
  GiveTechnology(kHolder, kOilPots);
  GiveTechnology(kAttacker, kOilPots);
  m_Info.m_nBattleType = 2;
  CBattleSetup::CreateOilPots(Field(), m_Info);
  EXPECT_TRUE(ObjectsOfKind(Field(), TERRAIN_OIL).empty()) << "none in a network battle";
  m_Info.m_nBattleType = 0;
  SetVariantFlag(EGameVariant::Ulvo);
  CBattleSetup::CreateOilPots(Field(), m_Info);
  EXPECT_TRUE(ObjectsOfKind(Field(), TERRAIN_OIL).empty()) << "only Pemra";

  SetVariantFlag(EGameVariant::Pemra);
  CBattleSetup::CreateOilPots(Field(), m_Info);
  const std::vector<CTerrain*> pots = ObjectsOfKind(Field(), TERRAIN_OIL);
  ASSERT_EQ(pots.size(), 2u) << "the holders' pots; none on the wall step";
  const CTerrain& onWall = *pots[0];
  const int k = pWall->m_Orientation.GetDirectionIndex(4, true);
  const CPoint2i out[4] = {{0, -50}, {50, 0}, {0, 50}, {-50, 0}};
  EXPECT_EQ(onWall.m_ptPosition, pWall->m_ptPosition + out[k]);
  EXPECT_EQ(onWall.m_nBaseHeight,
            static_cast<int32_t>(pWall->GetHeightAt(pWall->m_ptPosition) + 5.0));
  EXPECT_EQ(onWall.m_Orientation.GetDirectionIndex(4, true), k);
  EXPECT_EQ(onWall.m_nArmyID, kHolder);
  const CTerrain& onGround = *pots[1];
  EXPECT_EQ(onGround.m_ptPosition, ground);
  EXPECT_EQ(onGround.m_nBaseHeight,
            static_cast<int32_t>(Field().GetAltitudeAt(ground, true, false, nullptr, 1)));
}

// A raised ladder beside a pot, with a holder at its foot, tips the pot, and the pot pours 25
// fires of burning oil, no more; an untipped pot pours nothing.
TEST_F(SiegeObjectsTest, ATippedPotPoursBurningOil) {
  SetVariantFlag(EGameVariant::Pemra);
  GiveTechnology(kHolder, kOilPots);
  const CTerrain* pWall = Piece(TERRAIN_WALL_WALK);
  ASSERT_NE(pWall, nullptr);
  Field().m_Info.m_aPointLists[5].RemoveAll();
  Field().m_Info.m_aPointLists[5].AddTail(pWall->m_ptPosition);
  CBattleSetup::CreateOilPots(Field(), m_Info);
  CBattleSetup::CreateLadders(Field(), m_Info);
  const std::vector<CTerrain*> pots = ObjectsOfKind(Field(), TERRAIN_OIL);
  const std::vector<CTerrain*> ladders = ObjectsOfKind(Field(), TERRAIN_LADDER);
  ASSERT_EQ(pots.size(), 1u);
  ASSERT_FALSE(ladders.empty());
  CTerrain& pot = *pots.front();
  auto pouring = [&] {
    int n = 0;
    for (const auto& o : Field().m_Weather.m_lstFadeObjs) n += o->m_nType == WEATHEROBJ_FALLING;
    return n;
  };
  for (int i = 0; i < 5; ++i) Field().PourBoilingOil();
  EXPECT_EQ(pouring(), 0) << "an untipped pot";

  // The ladder stands against the wall below the pot; a holder stands on the wall top beside
  // it (state bit 0x10: on the upper layer).
  CTerrain& ladder = *ladders.front();
  ladder.DropFromCarrier();
  ladder.SetPosition(pot.m_ptPosition + CPoint2i(0, -100));
  ladder.SetDamageState(1);
  ladder.m_nState = 1;
  CUnit* pHolder = nullptr;
  for (CUnit* u : Field().m_Units.m_lstUnits)
    if (u->m_pArmy && u->m_pArmy->m_nArmyID == kHolder && u->m_bAlive) pHolder = u;
  ASSERT_NE(pHolder, nullptr);
  pHolder->SetPosition(ladder.m_ptPosition + CPoint2i(30, 0), true);
  pHolder->m_dwStateFlags |= 0x10;
  for (int i = 0; i < 2000 && pot.m_nDamageState != 3; ++i) ladder.Action();
  ASSERT_EQ(pot.m_nDamageState, 3) << "the pot tipped over";

  for (int i = 0; i < 40; ++i) Field().PourBoilingOil();
  EXPECT_EQ(pot.m_nEffectCount, 25);
  EXPECT_EQ(pouring(), 25);
}

// Every variant but Ulvo: a camp behind each army that does not hold the castle, at its first
// division (80 behind an army facing north or south).
TEST_F(SiegeObjectsTest, ACampStandsBehindEveryArmyButTheHolders) {
  const std::vector<CTerrain*> camps = ObjectsOfKind(Field(), TERRAIN_CAMP);
  ASSERT_EQ(camps.size(), 1u) << "the set-up made the attackers' camp";
  const CArmy& a = Army(kAttacker);
  const int k = a.m_Facing.GetDirectionIndex(8, true);
  const CPoint2i offset = k == 0 ? CPoint2i(0, 80) : k == 4 ? CPoint2i(0, -80) : CPoint2i(0, 0);
  EXPECT_EQ(camps.front()->m_ptPosition, a.FindDivision(0, false)->m_ptPosition + offset);
  EXPECT_EQ(camps.front()->m_nArmyID, kAttacker);
  SetVariantFlag(EGameVariant::Ulvo);
  CBattleSetup::CreateCamps(Field());
  EXPECT_EQ(ObjectsOfKind(Field(), TERRAIN_CAMP).size(), 1u) << "Ulvo makes none";
}

// The battle mode draws each set-up ladder, oil pot and camp with its own mesh.
class SiegeObjectMeshesTest : public BattleWindowTest {
 protected:
  SiegeObjectMeshesTest() : BattleWindowTest(5) {}
};

TEST_F(SiegeObjectMeshesTest, LaddersPotsAndCampsHaveTheirMeshes) {
  CopySampleSet(m_dir.Path(), {"Pemra"});
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleCastleSetupFile);
  ASSERT_NE(pMode, nullptr);
  CBattlefield& bf = *pMode->m_pBattlefield;
  const std::vector<CTerrain*> camps = ObjectsOfKind(bf, TERRAIN_CAMP);
  ASSERT_EQ(camps.size(), 1u);
  EXPECT_EQ(pMode->m_mapTerrainMeshInsts.count(camps.front()), 1u);
  EXPECT_EQ(pMode->m_mapMeshTextureIDs.count("MeshTex_camp.bmp"), 1u);

  const uint32_t dwBrask = g_dwGameFlags;
  SetVariantFlag(EGameVariant::Pemra);
  CCampaignData campaign(1);
  CBattleInfo info;
  info.m_pCampaignData = &campaign;
  for (const CArmy* a : bf.m_Armies.m_lstArmies) {
    auto* n = new CNation(a->m_nNationID);
    n->m_dwVariantBits = kOilPots;
    campaign.m_nationList.Add(n);
  }
  bf.m_Info.m_aPointLists[5].AddTail(CPoint2i(400, 400));
  CBattleSetup::CreateLadders(bf, info);
  CBattleSetup::CreateOilPots(bf, info);
  pMode->InitSiegeObjectMeshes();
  std::vector<CTerrain*> drawn = ObjectsOfKind(bf, TERRAIN_LADDER);
  ASSERT_FALSE(drawn.empty());
  const std::vector<CTerrain*> pots = ObjectsOfKind(bf, TERRAIN_OIL);
  ASSERT_EQ(pots.size(), 1u);
  drawn.push_back(pots.front());
  for (const CTerrain* t : drawn) {
    SCOPED_TRACE(t->m_nObjectID);
    auto it = pMode->m_mapTerrainMeshInsts.find(t);
    ASSERT_NE(it, pMode->m_mapTerrainMeshInsts.end());
    const CMeshInst* pInst = pMode->GetScene3D()->GetMeshInst(it->second);
    ASSERT_TRUE(pInst && pInst->m_pMesh);
  }
  EXPECT_EQ(pMode->m_mapMeshTextureIDs.count("MeshTex_Lddr1.bmp"), 1u);
  EXPECT_EQ(pMode->m_mapMeshTextureIDs.count("MeshTex_Lddr2.bmp"), 0u);
  EXPECT_EQ(pMode->m_mapMeshTextureIDs.count("MeshTex_oil.JPG"), 1u);
  // Each pass a carried ladder's mesh stands where its bearer took it, the pot's at its own
  // height.
  CTerrain* pLadder = drawn.front();
  CUnit* pBearer = pLadder->m_pCarrier;
  pBearer->SetPosition(pBearer->m_ptPosition + CPoint2i(40, 0), true);
  pBearer->m_ptPrevPosition = pBearer->m_ptPosition;
  for (int i = 0; i < 2; ++i) pLadder->Action();
  pMode->AnimateTerrainMeshes();
  const CRect2i rc = pMode->GetScene3D()->GetFieldRect();
  const CMeshInst* pLadderInst =
      pMode->GetScene3D()->GetMeshInst(pMode->m_mapTerrainMeshInsts[pLadder]);
  EXPECT_EQ(pLadderInst->m_vPosition.x, static_cast<float>(rc.m_nLeft + pLadder->m_ptPosition.m_nX));
  const CMeshInst* pPotInst =
      pMode->GetScene3D()->GetMeshInst(pMode->m_mapTerrainMeshInsts[pots.front()]);
  EXPECT_EQ(pPotInst->m_vPosition.y, static_cast<float>(pots.front()->m_nBaseHeight));
  g_dwGameFlags = dwBrask;
  DropMode();
}

}  // namespace
