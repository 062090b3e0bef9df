// Mission checkpoints and special items on the sample castle field: marked objects named by the
// mesh names of their placement records.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "persons/Person.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/TerrainFixtures.h"
#include "support/Variants.h"
#include "units/Unit.h"

namespace {

class UnitCheckpointsTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    m_bf = LoadSampleCastleField();
    ASSERT_NE(m_bf, nullptr);
    m_army.m_Player.m_nControlType = 0;
    m_army.m_BattleEndConditions.m_dwFlags = BATTLE_END_CHECKPOINT_GOAL;
    m_army.SetCheckpointTarget(CPoint2i(BATTLEFIELD_UNSET, BATTLEFIELD_UNSET));
    m_general.m_nID = 77;
    CDivInfo info;
    info.m_ptPosition = CPoint2i(1000, 7000);
    m_pDivision = std::make_unique<CDivision>(1, nullptr, nullptr, info, nullptr);
    m_pDivision->m_pGeneral = &m_general;
  }
  void TearDown() override {
    for (auto& u : m_units) m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u.get());
  }
  // A marked object whose placement record carries the mesh name.
  CTerrain* Mark(int nRecordID, const char* pszMesh, CPoint2i pos) {
    auto* rec = new CTerrainObjRecord();
    rec->m_nID = nRecordID;
    rec->m_pMeshInfo = new CTerrainObjMeshInfo();
    rec->m_pMeshInfo->m_strMesh = pszMesh;
    m_bf->m_Info.m_TerrainObjRecords.Append(rec);
    auto* t = new CTerrain(0, nRecordID + 100, COrientation(), pos, pos);
    t->m_dwType = TERRAIN_SPECIAL_ITEM;
    m_bf->AddTerrainObject(t);
    m_bf->m_aTerrainByKind[9].Add(t);
    return t;
  }
  // A unit of the division ranked by its numbers (0, 0, 0: the army commander; 0, 0, 1: a
  // division general), standing at the point after a step from 10 to the west.
  CUnit* Put(CPoint2i pos, int nUnitNum, int nBattID, int nDivID) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_pBattlefield = m_bf.get();
    u->m_pArmy = &m_army;
    u->m_pDivision = m_pDivision.get();
    u->m_nUnitNum = nUnitNum;
    u->m_nBattID = nBattID;
    u->m_nDivID = nDivID;
    u->SetPosition(CVector2d(pos), true, true);
    u->m_ptPrevPosition = CPoint2i(pos.m_nX - 10, pos.m_nY);
    return u;
  }
  void StepTo(CUnit* u, CPoint2i pos) {
    u->m_ptPrevPosition = u->m_ptPosition;
    u->SetPosition(CVector2d(pos), true, true);
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  std::unique_ptr<CBattlefield> m_bf;
  CArmy m_army;
  CPerson m_general;
  std::unique_ptr<CDivision> m_pDivision;
  std::vector<std::unique_ptr<CUnit>> m_units;
};

TEST_F(UnitCheckpointsTest, CheckpointsOneThenTwoCompleteTheGoal) {
  CTerrain* one = Mark(501, "bttl_MeshObjChkpnt01.obj", CPoint2i(1500, 6500));
  CTerrain* twoA = Mark(502, "bttl_MeshObjChkpnt02.obj", CPoint2i(2500, 6500));
  Mark(503, "bttl_MeshObjChkpnt02.obj", CPoint2i(2000, 7200));
  CUnit* lord = Put(CPoint2i(1500, 6650), 0, 0, 0);
  ASSERT_TRUE(lord->IsArmyCommander());

  EXPECT_TRUE(lord->CheckMarkedObjects());
  EXPECT_EQ(lord->m_dwStateFlags & 0xc00, 0x400u);
  ASSERT_EQ(m_army.m_BattleEndConditions.m_lstRecordedIDs.GetCount(), 1);
  EXPECT_EQ(m_army.m_BattleEndConditions.m_lstRecordedIDs.m_lstValues.front(), 77);
  // The marker moves to the first checkpoint 02 in list order.
  EXPECT_EQ(m_army.GetCheckpointTarget(), twoA->m_ptPosition);
  EXPECT_FALSE(m_army.m_bObjectiveReached);

  StepTo(lord, CPoint2i(2450, 6550));
  EXPECT_TRUE(lord->CheckMarkedObjects());
  EXPECT_EQ(lord->m_dwStateFlags & 0xc00, 0x800u);
  EXPECT_TRUE(m_army.m_bObjectiveReached);
  EXPECT_TRUE(m_army.GetCheckpointTarget().IsUnset());
  (void)one;
}

TEST_F(UnitCheckpointsTest, OutOfOrderStillOrOrdinaryUnitsReachNothing) {
  Mark(501, "bttl_MeshObjChkpnt01.obj", CPoint2i(1500, 6500));
  Mark(502, "bttl_MeshObjChkpnt02.obj", CPoint2i(2500, 6500));
  // Checkpoint 02 first: nothing.
  CUnit* general = Put(CPoint2i(2500, 6600), 0, 0, 1);
  ASSERT_TRUE(general->IsDivisionGeneral());
  EXPECT_FALSE(general->CheckMarkedObjects());
  EXPECT_EQ(general->m_dwStateFlags & 0xc00, 0u);
  EXPECT_TRUE(m_army.GetCheckpointTarget().IsUnset());
  // A commander's unit that did not move is not tested, even at checkpoint 01.
  CUnit* still = Put(CPoint2i(1500, 6550), 0, 0, 0);
  still->m_ptPrevPosition = still->m_ptPosition;
  EXPECT_FALSE(still->CheckMarkedObjects());
  EXPECT_EQ(still->m_dwStateFlags & 0x400, 0u);
  // A battalion leader counts for nothing.
  CUnit* leader = Put(CPoint2i(1500, 6560), 0, 1, 1);
  EXPECT_FALSE(leader->CheckMarkedObjects());
  EXPECT_EQ(leader->m_dwStateFlags & 0x400, 0u);
  // Without the checkpoint goal the marks are not looked at.
  m_army.m_BattleEndConditions.m_dwFlags = 0;
  CUnit* lord = Put(CPoint2i(1500, 6570), 0, 0, 0);
  EXPECT_FALSE(lord->CheckMarkedObjects());
  EXPECT_EQ(lord->m_dwStateFlags & 0x400, 0u);
}

TEST_F(UnitCheckpointsTest, MarkerAfterAnyOtherNumberIsUnset) {
  Mark(502, "bttl_MeshObjChkpnt02.obj", CPoint2i(2500, 6500));
  CUnit* lord = Put(CPoint2i(100, 7500), 0, 0, 0);
  EXPECT_TRUE(lord->UpdateCheckpointMarker("bttl_MeshObjChkpnt01.obj"));
  EXPECT_EQ(m_army.GetCheckpointTarget(), CPoint2i(2500, 6500));
  EXPECT_TRUE(lord->UpdateCheckpointMarker("bttl_MeshObjChkpnt03.obj"));
  EXPECT_TRUE(m_army.GetCheckpointTarget().IsUnset());
  EXPECT_FALSE(lord->UpdateCheckpointMarker(""));
}

TEST_F(UnitCheckpointsTest, OnlyCommandersClearASpecialItemSpot) {
  CTerrain* item = Mark(510, "bttl_MeshObjSpItem01.obj", CPoint2i(1500, 6500));
  CUnit* soldier = Put(CPoint2i(1500, 6550), 3, 1, 1);
  EXPECT_FALSE(soldier->CheckMarkedObjects());
  EXPECT_TRUE(item->m_dwType & TERRAIN_SPECIAL_ITEM);
  EXPECT_TRUE(m_bf->m_aTerrainByKind[9].Contains(item));
  // A general takes it: the spot stays as a plain object and leaves the marked list. The
  // campaign holds no item list here, so no item is handed over.
  CUnit* general = Put(CPoint2i(1500, 6560), 0, 0, 1);
  EXPECT_FALSE(general->CheckMarkedObjects());
  EXPECT_FALSE(item->m_dwType & TERRAIN_SPECIAL_ITEM);
  EXPECT_FALSE(m_bf->m_aTerrainByKind[9].Contains(item));
  EXPECT_TRUE(m_bf->m_Terrain.Contains(item));
}

// Outside the Ulvo, Brask and Pemra variants nothing is reached, taken or moved.
TEST_F(UnitCheckpointsTest, OtherVariantsIgnoreTheMarks) {
  CTerrain* one = Mark(501, "bttl_MeshObjChkpnt01.obj", CPoint2i(1500, 6500));
  CTerrain* item = Mark(510, "bttl_MeshObjSpItem01.obj", CPoint2i(3000, 6500));
  for (EGameVariant v : {EGameVariant::Ozul, EGameVariant::Irda}) {
    ScopedGameFlags variant{0};
    SetVariantFlag(v);
    CUnit* lord = Put(CPoint2i(1500, 6550), 0, 0, 0);
    EXPECT_FALSE(lord->CheckMarkedObjects()) << VariantName(v);
    EXPECT_EQ(lord->m_dwStateFlags & 0x400, 0u);
    EXPECT_FALSE(lord->TakeSpecialItem(item, "bttl_MeshObjSpItem01.obj"));
    EXPECT_TRUE(item->m_dwType & TERRAIN_SPECIAL_ITEM);
    EXPECT_FALSE(lord->UpdateCheckpointMarker("bttl_MeshObjChkpnt01.obj"));
    EXPECT_TRUE(m_army.GetCheckpointTarget().IsUnset());
  }
  (void)one;
}

}  // namespace
