// The sample castle field with a post on the north and east walls (second siege value 1: manned
// first), the north-west tower and the gate, and two armies on it: army 0 faces north against
// the castle, army 1 holds it. Divisions have one battalion of ten units and their start
// strength taken.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "army/Army.h"
#include "battlefield/Terrain.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/math/RandStream.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/TerrainFixtures.h"
#include "units/Unit.h"

class ArmyCastleTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    SeedRandomStream(0, 1234);
    m_bf = LoadSampleCastleField();
    ASSERT_NE(m_bf, nullptr);
    m_pNorth = AddPost({4000, 2840}, 0.0f, 1);
    m_pEast = AddPost({5160, 4000}, 90.0f, 1);
    m_pTower = AddPost({2840, 2840}, 0.0f, 0);
    m_pGate = AddPost({4000, 5160}, 180.0f, 0);
    for (int i = 0; i < 2; ++i) {
      m_armies[i] = std::make_unique<CArmy>();
      CArmy& a = *m_armies[i];
      a.m_nArmyID = i;
      a.m_pBattlefield = m_bf.get();
      a.m_Facing.SetHeading(i == 0 ? 0.0f : 180.0f);
      a.m_Player.m_anRelations[i] = 1;
      a.m_Player.m_anRelations[1 - i] = 3;
      a.m_nAITickCount = 8;
      a.InitSectors();
    }
    for (auto& a : m_armies) {
      a->m_apArmies[0] = m_armies[0].get();
      a->m_apArmies[1] = m_armies[1].get();
    }
    // Army 1 holds the castle.
    Defender().m_bSideA = true;
    Defender().m_bEngaged = true;
  }
  CArmy& Defender() { return *m_armies[1]; }
  CTerrain* AddPost(const CPoint2i& pt, float fHeading, int nSiegeValueB) {
    auto* t = new CTerrain();
    t->m_dwType = TERRAIN_POST_FLAG;
    t->m_ptPosition = pt;
    t->m_Orientation.SetHeading(fHeading);
    t->m_nSiegeValueB = nSiegeValueB;
    m_bf->AddTerrainObject(t);
    m_bf->m_aTerrainByKind[0].Add(t);
    return t;
  }
  // A division of one battalion of ten units on the point, its start strength taken.
  CDivision* AddDivision(int nArmy, int nDivID, const CPoint2i& pt) {
    CDivInfo info;
    info.m_pArmy = m_armies[nArmy].get();
    info.m_ptPosition = pt;
    auto* d = new CDivision(nDivID, nullptr, nullptr, info, nullptr);
    m_armies[nArmy]->m_listDivisions.AddTail(d);
    CBattalionInfo binfo;
    binfo.m_pDivision = d;
    binfo.m_nUnitCount = 10;
    binfo.m_ptPosition = pt;
    auto* b = new CBattalion(0, nullptr, nullptr, binfo);
    d->m_BattList.AddTail(b);
    d->m_nBattalionCount = 1;
    for (CUnit* u : b->m_UnitList.m_lstUnits) {
      u->m_nStrength = 100;
      u->m_bOnField = true;
      u->m_bAlive = true;
      u->m_bPresent = true;
    }
    d->PrepareStrength();
    return d;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  std::unique_ptr<CBattlefield> m_bf;
  std::unique_ptr<CArmy> m_armies[2];
  CTerrain* m_pNorth = nullptr;
  CTerrain* m_pEast = nullptr;
  CTerrain* m_pTower = nullptr;
  CTerrain* m_pGate = nullptr;
};
