// Battalions of a bare army standing on the sample open field, with a formation set whose
// battalion formations 7 and 16 put slot i at (10 x i, 0) and (0, 10 x i), for the tests of the
// battalion's unit orders, route legs, deployment and step.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "command/BattFormation.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "command/FormationSet.h"
#include "support/BattleForces.h"
#include "units/OpenFieldUnits.h"

class BattalionOnFieldTest : public OpenFieldUnitsTest {
 protected:
  void SetUp() override {
    OpenFieldUnitsTest::SetUp();
    for (int id : {7, 16}) {
      auto* f = new CBattFormation(id);
      for (int i = 0; i < BATT_FORMATION_SLOTS; ++i)
        f->m_aSlotOffsets[i] = id == 7 ? CPoint2i(10 * i, 0) : CPoint2i(0, 10 * i);
      m_set.m_BattFormations.m_lstFormations.push_back(f);
    }
    m_pDiv = m_forces.AddDivision(1);
  }
  void TearDown() override {
    OpenFieldUnitsTest::TearDown();
    m_set.Clear();
  }

  // A battalion of the division with n units on the field around the point (formation 7).
  CBattalion* MakeBattalion(int nBattID, int nType, int nUnits, CPoint2i pt,
                            int nFormationID = 7) {
    CBattalionInfo info;
    info.m_pDivision = m_pDiv;
    info.m_nBattType = nType;
    info.m_nUnitCount = nUnits;
    info.m_nFormationID = nFormationID;
    info.m_ptPosition = pt;
    info.m_Orientation = COrientation();
    // The division owns its battalions and deletes them with the army, before the battlefield.
    auto* b = new CBattalion(nBattID, m_bf.get(), &m_set, info);
    m_pDiv->m_BattList.AddTail(b);
    m_pDiv->m_nBattalionCount = std::max(0, m_pDiv->m_nBattalionCount) + 1;
    for (CUnit* u : b->m_UnitList.m_lstUnits) {
      u->m_dBaseSpeed = 5.0;
      u->m_dMorale = 3000;
    }
    return b;
  }
  static std::vector<CUnit*> Units(const CBattalion* b) { return BattleForces::Units(b); }
  CBattFormation* Formation(int id) {
    return static_cast<CBattFormation*>(m_set.m_BattFormations.FindByID(id));
  }

  CFormationSet m_set;
  BattleForces m_forces{0};
  CDivision* m_pDiv = nullptr;
};
