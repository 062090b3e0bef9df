// The campaign's damage to a castle before its battle: gate pairs and towers fall by the castle's
// damage bits and entries, and the pending bit clears only when everything asked for fell. The
// castle's pieces take their style from their mesh files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "battle/BattleCastleSetup.h"
#include "battle/BattleSetup.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "sampledata/BattlefieldFiles.h"
#include "support/SampleSet.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"

namespace {

// The id the castle is created with and the one the battle info names in m_anResultSetup[1]; the
// damage is found only when the two agree, so one case below uses kCastleID + 1 to break the link.
constexpr int kCastleID = 5;

// Holds one campaign with one castle and an empty battlefield. Each test adds pieces, writes the
// castle's bits and entries, then calls ApplyCastleDamage. m_dwOldFlags is initialised before the
// constructor body runs, so it keeps the global flags from before the switch to Brask, and the
// destructor can put them back.
class CastleDamageTest : public ::testing::Test {
 protected:
  CastleDamageTest() : m_campaign(1) {
    SetVariantFlag(EGameVariant::Brask);
    m_pCastle = new CCastle(kCastleID);
    m_campaign.m_castleList.Add(m_pCastle);
    m_info.m_pCampaignData = &m_campaign;
    m_info.m_nBattleType = 0;
    m_info.m_anResultSetup[1] = kCastleID;
  }
  ~CastleDamageTest() override {
    m_campaign.m_castleList.Clear(true);
    g_dwGameFlags = m_dwOldFlags;
  }

  // A piece goes into both the battlefield's object list and one list by kind, 0 for gate parts
  // and 10 for towers here. It starts with 100 hit points, so Fallen can't be true before damage
  // is applied.
  CTerrain* Add(uint32_t dwKind, CPoint2i pt, int nList) {
    auto* t = new CTerrain();
    t->m_dwType = dwKind;
    t->m_ptPosition = pt;
    t->m_nHitPoints = 100;
    m_bf.AddTerrainObject(t);
    m_bf.m_aTerrainByKind[nList].Add(t);
    return t;
  }
  // A gate's top part and, 100 away, its base part.
  std::vector<CTerrain*> AddGate(CPoint2i pt) {
    return {Add(TERRAIN_ARMY_FLAG | TERRAIN_GATE, pt, 0),
            Add(TERRAIN_POST_FLAG | TERRAIN_GATE, CPoint2i(pt.m_nX + 100, pt.m_nY), 0)};
  }
  static bool Fallen(const CTerrain* t) { return t->m_nHitPoints == 0 && t->m_nDamageState == 4; }

  uint32_t m_dwOldFlags = g_dwGameFlags;
  CBattlefield m_bf;
  CCampaignData m_campaign;
  CCastle* m_pCastle = nullptr;
  CBattleInfo m_info;
};

TEST_F(CastleDamageTest, GatePairsAndTowersFallAndThePendingBitClears) {
  const auto g1 = AddGate(CPoint2i(1000, 1000));
  const auto g2 = AddGate(CPoint2i(3000, 1000));
  CTerrain* tower = Add(TERRAIN_TOWER, CPoint2i(2000, 2000), 10);
  CTerrain* spared = Add(TERRAIN_TOWER, CPoint2i(2500, 2000), 10);
  // 0x2 is the pending bit and 0x200 and 0x400 ask for a gate pair each. The value starts as 0x642
  // and must end as 0x640: the requests stay set after they are met.
  m_pCastle->m_nCountdownValue = 0x2 | 0x200 | 0x400 | 0x40;
  for (int i = 0; i < 6; ++i) m_pCastle->m_anCountdowns[i] = 3;
  EXPECT_TRUE(CBattleSetup::ApplyCastleDamage(m_bf, m_info));
  for (const CTerrain* t : {g1[0], g1[1], g2[0], g2[1], tower}) EXPECT_TRUE(Fallen(t));
  // Both towers sit in the same list, and the one added first is the one that falls.
  EXPECT_FALSE(Fallen(spared));
  EXPECT_EQ(m_pCastle->m_nCountdownValue, 0x200u | 0x400u | 0x40u);
}

TEST_F(CastleDamageTest, WhatCannotAllFallKeepsThePendingBit) {
  struct Case {
    const char* what;
    int gates;
    int entry;
    int castle;
    EGameVariant variant;
  } cases[] = {
      {"one gate pair for two gate bits", 1, 3, kCastleID, EGameVariant::Brask},
      {"damage entries of 0", 2, 0, kCastleID, EGameVariant::Brask},
      {"a castle the campaign does not hold", 2, 3, kCastleID + 1, EGameVariant::Brask},
      {"a variant without castle damage", 2, 3, kCastleID, EGameVariant::Ulvo},
  };
  for (const Case& c : cases) {
    SetVariantFlag(c.variant);
    // The cases share one battlefield, so the last case's pieces must go first. The same pointers
    // sit in both lists, hence true for one Clear and false for the other.
    m_bf.m_Terrain.Clear(true);
    m_bf.m_aTerrainByKind[0].Clear(false);
    std::vector<CTerrain*> parts;
    for (int g = 0; g < c.gates; ++g)
      for (CTerrain* t : AddGate(CPoint2i(1000 + 2000 * g, 1000))) parts.push_back(t);
    m_pCastle->m_nCountdownValue = 0x2 | 0x200 | 0x400;
    for (int i = 0; i < 6; ++i) m_pCastle->m_anCountdowns[i] = c.entry;
    m_info.m_anResultSetup[1] = c.castle;
    EXPECT_FALSE(CBattleSetup::ApplyCastleDamage(m_bf, m_info)) << c.what;
    EXPECT_TRUE(m_pCastle->m_nCountdownValue & 0x2) << c.what;
    // The case with a single gate pair is left out: its damage does apply to a castle that is
    // found, so only the return value and the pending bit are checked there.
    if (c.entry == 0 || c.castle != kCastleID || c.variant != EGameVariant::Brask) {
      for (const CTerrain* t : parts) EXPECT_FALSE(Fallen(t)) << c.what;
    }
  }
  // The entries run from 0 to 5; an index on either side of them gives -1.
  EXPECT_EQ(m_pCastle->GetStructureDamage(6), -1);
  EXPECT_EQ(m_pCastle->GetStructureDamage(-1), -1);
}

}  // namespace

namespace {

// Towers and gate parts take their castle style from their mesh file; the castle sign is marked.
class CastleStyleTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    SetVariantFlag(EGameVariant::Brask);
  }
  ~CastleStyleTest() override { g_dwGameFlags = m_dwOldFlags; }
  uint32_t m_dwOldFlags = g_dwGameFlags;
};

TEST_F(CastleStyleTest, StylesComeFromTheMeshFiles) {
  // sub is the style expected after the build, and addedKind the bits the build must add to the
  // record's kind.
  const struct {
    uint32_t kind;
    const char* mesh;
    uint32_t sub;
    uint32_t addedKind;
  } cases[] = {
      {TERRAIN_TOWER, "MeshObjTwer_braskCastleTowerType3.obj", 0x200000, 0},
      {TERRAIN_TOWER, "MeshObjTwer_other.obj", 0x80000, 0},
      {TERRAIN_TOWER, "MeshObjTwer_styled.obj", 0x400000, 0},
      {TERRAIN_ARMY_FLAG | TERRAIN_GATE, "MeshObjGate_braskCastleGateNijou_Top.obj", 0x400000, 0},
      {TERRAIN_POST_FLAG | TERRAIN_GATE, "MeshObjGate_braskCastleGate2_Base_Right.obj", 0x100000, 0},
      {TERRAIN_BARRIER, "MeshObj_CastleSign.obj", 0x7, 0x400},
  };
  CBattlefield bf;
  ASSERT_TRUE(bf.Init(sampledata::kCastleFieldName));
  // Numbering starts above the highest id the field already uses, so a lookup by id can't find one
  // of its own pieces.
  int nFirst = 0;
  for (const CTerrainObjRecord* r : bf.m_Info.m_TerrainObjRecords.m_lstRecords)
    nFirst = std::max(nFirst, r->m_nID + 1);
  int id = nFirst;
  for (const auto& c : cases) {
    auto* r = new CTerrainObjRecord();
    r->m_nID = id++;
    r->m_nTypeID = TERRAINOBJ_TYPE_BUILT_BY_BATTLE;
    r->m_dwType = c.kind;
    // A record starts with the placeholder 0x7, which a tower or gate must replace, while the
    // styled tower starts with 0x400000 and must keep it. The std::string makes this compare text
    // rather than pointers.
    r->m_dwSubType = std::string(c.mesh) == "MeshObjTwer_styled.obj" ? 0x400000u : 0x7u;
    r->m_ptPosition = CPoint2i(500 + 100 * r->m_nID, 500);
    r->m_pMeshInfo = new CTerrainObjMeshInfo;
    r->m_pMeshInfo->m_strMesh = c.mesh;
    bf.m_Info.m_TerrainObjRecords.Append(r);
  }
  BATTLE_InitCastleObjects(bf, nullptr);
  id = nFirst;
  for (const auto& c : cases) {
    // A built piece's object id is its record's id plus 100, so record 12 would be found as 112.
    // The ids restart at nFirst and follow the table's order again.
    CTerrain* t = bf.m_Terrain.FindByObjectID(id++ + 100);
    ASSERT_NE(t, nullptr) << c.mesh;
    EXPECT_EQ(t->m_dwSubType, c.sub) << c.mesh;
    // An exact match, so a tower or gate that gained the sign's 0x400 would fail too.
    EXPECT_EQ(t->m_dwType, c.kind | c.addedKind) << c.mesh;
  }
}

}  // namespace
