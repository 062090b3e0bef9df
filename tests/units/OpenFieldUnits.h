// Units on the sample open field for the frame-step, behaviour and steering tests: 8000 x 8000,
// 80-wide path cells, a river across y 3840..4159 that only a ford (x 3600..4399) crosses, a
// copse in cells 20..23 (x and y 1600..1919) and two hills.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "sampledata/BattlefieldFiles.h"
#include "shell/GameFlags.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "units/Unit.h"

class OpenFieldUnitsTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    SeedRandomStream(0, 4711);
    m_bf = std::make_unique<CBattlefield>();
    ASSERT_TRUE(m_bf->Init(sampledata::kOpenFieldName));
  }
  void TearDown() override {
    for (auto& u : m_units) m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u.get());
  }
  // A unit of the army index with the frame slot nUnitID, filed in the cells under its body.
  CUnit* Put(int nArmyIndex, CPoint2i pos, int nUnitID, int nType = 4) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_pBattlefield = m_bf.get();
    u->m_nArmyIndex = nArmyIndex;
    u->m_nUnitType = nType;
    u->m_nUnitID = u->m_nUnitNum = nUnitID;
    u->m_dBaseSpeed = 5.0;
    // Steady troops: a unit at the reset morale of 0 would rout at its first morale test.
    u->m_dMorale = 3000;
    u->m_hHeading = COrientation();
    u->SetPosition(CVector2d(pos), true, true);
    return u;
  }
  // A division without general or battalions, for the units' division queries.
  CDivision* MakeDivision(CPoint2i pos) {
    CDivInfo info;
    info.m_ptPosition = pos;
    m_divisions.push_back(std::make_unique<CDivision>(1, nullptr, nullptr, info, nullptr));
    return m_divisions.back().get();
  }
  // Battle frames: the counter moves, then every unit steps, as the battle's frame runs them.
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
      ++g_nBattleFrameCounter;
      for (auto& u : m_units) (void)u->Action();
    }
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  std::vector<std::unique_ptr<CDivision>> m_divisions;
  std::unique_ptr<CBattlefield> m_bf;
  std::vector<std::unique_ptr<CUnit>> m_units;
};
