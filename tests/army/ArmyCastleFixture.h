// The sample castle field with four of its posts in use: on the north and east walls (second
// siege value 1: manned first), the north-west tower and the gate; and two armies on it: army 0 faces north against
// the castle, army 1 holds it. Divisions have one battalion of ten units and their start
// strength taken.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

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
    m_pNorth = UsePost({4000, 200}, 1);
    m_pEast = UsePost({5160, 1360}, 1);
    m_pTower = UsePost({2929, 289}, 0);
    m_pGate = UsePost({4000, 2520}, 0);
    ASSERT_TRUE(m_pNorth && m_pEast && m_pTower && m_pGate);
    // Only these four of the castle's posts are in use.
    for (int list : {0, 2}) {
      CTerrainList& l = m_bf->m_aTerrainByKind[list];
      for (CTerrain* t : std::vector<CTerrain*>(l.m_lstObjects.begin(), l.m_lstObjects.end()))
        if ((t->m_dwType & TERRAIN_POST_FLAG) && t != m_pNorth && t != m_pEast && t != m_pTower &&
            t != m_pGate)
          l.Remove(t, false);
    }
    for (int i = 0; i < 2; ++i) {
      m_armies[i] = std::make_unique<CArmy>();
      CArmy& a = *m_armies[i];
      a.m_nArmyID = i;
      a.m_pBattlefield = m_bf.get();
      a.m_Facing.SetHeading(i == 0 ? 0.0f : 180.0f);
      a.m_Player.m_nRelations[i] = 1;
      a.m_Player.m_nRelations[1 - i] = 3;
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
  void TearDown() override {
    // The armies do not own the flags they raise.
    for (auto& a : m_armies)
      if (a)
        for (CTerrain*& f : a->m_apFlags) {
          delete f;
          f = nullptr;
        }
  }
  CArmy& Defender() { return *m_armies[1]; }
  // The castle's post at the point, given the second siege value (1: manned first, 0: after) and
  // none of the others: no post here is too strong to storm or worth holding once fallen.
  CTerrain* UsePost(const CPoint2i& pt, int nSiegeValueB) {
    for (CTerrain* t : m_bf->m_aTerrainByKind[0].m_lstObjects)
      if ((t->m_dwType & TERRAIN_POST_FLAG) && t->m_ptPosition == pt) {
        t->m_nSiegeValueA = 0;
        t->m_nSiegeValueB = nSiegeValueB;
        t->m_nSiegeValueC = 0;
        t->m_bPost = false;
        return t;
      }
    return nullptr;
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
