// A small command chain for the combat and morale tests: one bare army (no battlefield) that
// owns its divisions, each owning its battalions, each owning its units. Units come with the
// reset statistics (civilization 0 has no built-in values), so a test sets exactly the fields
// its hand-computed values need.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "army/Army.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "units/FiringTable.h"
#include "units/Unit.h"

// With the forces' usual factors (battalion command 0.5, skill 1, no general, no lord, full
// visibility) a morale loss x from -200 to 0 reaches a unit as
// 1.25 x (0.225 + 0.54 + 0.1) x 1.25 x 0.75 = 1.013671875 x.
inline constexpr double kSmallLoss = 1.013671875;

class BattleForces {
 public:
  explicit BattleForces(int nArmyID = 0) : m_pArmy(std::make_unique<CArmy>()) {
    m_pArmy->m_nArmyID = nArmyID;
  }
  ~BattleForces() { UNIT_ClearFiringTableLaunchValues(); }

  CArmy* Army() const { return m_pArmy.get(); }

  // A division of the army (owned by it) with an optional general set after construction, so
  // that it makes no battalions of its own.
  CDivision* AddDivision(int nDivID, int nDivType = 0, CPerson* pGeneral = nullptr) {
    CDivInfo info;
    info.m_pArmy = m_pArmy.get();
    info.m_ptPosition = CPoint2i(1000, 1000);
    auto* d = new CDivision(nDivID, nullptr, nullptr, info, nullptr);
    d->m_nDivType = nDivType;
    d->m_pGeneral = pGeneral;
    m_pArmy->m_listDivisions.AddTail(d);
    return d;
  }
  // A battalion of the division (owned by it) with n units standing on its point.
  CBattalion* AddBattalion(CDivision* pDiv, int nBattID, int nBattType, int nUnits,
                           CPerson* pCommander = nullptr) {
    CBattalionInfo info;
    info.m_pDivision = pDiv;
    info.m_nBattType = nBattType;
    info.m_nUnitCount = nUnits;
    info.m_pCommander = pCommander;
    info.m_ptPosition = CPoint2i(1000, 1000);
    info.m_Orientation = COrientation(8, 0);
    auto* b = new CBattalion(nBattID, nullptr, nullptr, info);
    pDiv->m_BattList.AddTail(b);
    pDiv->m_nBattalionCount = std::max(0, pDiv->m_nBattalionCount) + 1;
    return b;
  }
  static std::vector<CUnit*> Units(const CBattalion* b) {
    return {b->m_UnitList.m_lstUnits.begin(), b->m_UnitList.m_lstUnits.end()};
  }
  static void SetOrder(CDivision* d, int nType) { d->m_Order.m_nType = nType; }

 private:
  std::unique_ptr<CArmy> m_pArmy;
};
