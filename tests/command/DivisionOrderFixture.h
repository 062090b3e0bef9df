// A division of a bare army (no battlefield unless a test gives one) with battalions of a chosen
// size, and a division formation list the division picks its formations from: formation 5
// (scaled, slots (0, 0), (-100, 0), (100, 0), (-200, 0)), formation 6 linked from 5 and
// formation 26, each naming battalion formation 10 + its id for every slot.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battlefield/BattleFrame.h"
#include "command/Battalion.h"
#include "command/CommandTestSupport.h"
#include "command/CommandTypes.h"
#include "command/DivFormation.h"
#include "command/Division.h"
#include "command/FormationSet.h"
#include "support/BattleForces.h"
#include "support/ScopedGlobals.h"

class DivisionOrderTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    for (int id : {5, 6, 26}) {
      auto* f = new CDivFormation(id);
      for (int& b : f->m_anBattFormationIDs) b = 10 + id;
      m_set.m_DivFormations.m_lstFormations.push_back(f);
    }
    Formation(6)->m_nLinkedFromID = 5;
    m_set.m_DivFormations.RebuildLinks();
  }
  void TearDown() override {
    m_set.Clear();
    CommandTest::TearDown();
  }

  CDivFormation* Formation(int id) const { return m_set.m_DivFormations.FindDivFormation(id); }

  // Division nDivID with battalions 0..n-1 of nUnits units each, formation 5 and facing 0.
  CDivision* MakeDivision(int nDivID, int nBattalions, int nUnits, int nDivType = 0) {
    CDivision* d = m_forces.AddDivision(nDivID, nDivType);
    d->m_pFormationList = &m_set.m_DivFormations;
    d->m_pFormation = Formation(5);
    for (int i = 0; i < nBattalions; ++i) m_forces.AddBattalion(d, i, 0, nUnits);
    return d;
  }
  static std::vector<CBattalion*> Battalions(const CDivision* d) {
    return {d->m_BattList.m_lstBattalions.begin(), d->m_BattList.m_lstBattalions.end()};
  }
  static std::unique_ptr<COrder> NewOrder(int nType, CPoint2i target, int nFormation = 5,
                                          int nHeading = 0) {
    return std::make_unique<COrder>(__LINE__, __FILE__, nType, target, nFormation,
                                    COrientation(360, nHeading), ORDER_NEW, -1);
  }

  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  CFormationSet m_set;
  BattleForces m_forces;
};
