// Two armies facing each other on an empty battlefield (2400 x 2400 unless given), for the army
// AI tests: army 0 faces east (on the square field its rows run north to south: rows 0-1 y
// 0..799, rows 2-3 y 800..1599, rows 4-5 y 1600..2399; its columns run west to east, 200 wide),
// army 1 faces west. Divisions are made with or without a battalion of units; the armies own them.
#pragma once

#include <memory>
#include <vector>

#include "ArmyTestSupport.h"
#include "battlefield/Flag.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "units/FiringTable.h"
#include "units/Unit.h"

class ArmyAIField {
 public:
  explicit ArmyAIField(float fFacing0 = 90.0f, float fFacing1 = 270.0f, int nWidth = 2400,
                       int nHeight = 2400)
      : m_field(MakeField(nWidth, nHeight)) {
    const float facings[2] = {fFacing0, fFacing1};
    for (int i = 0; i < 2; ++i) {
      m_armies[i] = std::make_unique<CArmy>();
      CArmy& a = *m_armies[i];
      a.m_nArmyID = i;
      a.m_pBattlefield = m_field.get();
      a.m_Facing.SetHeading(facings[i]);
      a.m_Player.m_nRelations[i] = 1;
      a.m_Player.m_nRelations[1 - i] = 3;
      a.InitSectors();
    }
    for (auto& a : m_armies) {
      a->m_apArmies[0] = m_armies[0].get();
      a->m_apArmies[1] = m_armies[1].get();
    }
  }
  ~ArmyAIField() {
    for (auto& a : m_armies)
      for (CTerrain*& f : a->m_apFlags) {
        delete f;
        f = nullptr;
      }
    for (auto& u : m_looseUnits)
      m_field->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u.get());
    UNIT_ClearFiringTableLaunchValues();
  }
  ArmyAIField(const ArmyAIField&) = delete;
  ArmyAIField& operator=(const ArmyAIField&) = delete;

  CArmy& Army(int i) { return *m_armies[i]; }
  CBattlefield& Field() { return *m_field; }

  // A division of the army at the point; with nUnits > 0 it gets battalion 0 of that many units
  // standing on the point (their combat strength grows with their number).
  CDivision* AddDivision(int nArmy, int nDivID, const CPoint2i& pt, int nDivType = 0,
                         int nUnits = 0) {
    CDivInfo info;
    info.m_pArmy = m_armies[nArmy].get();
    info.m_ptPosition = pt;
    auto* d = new CDivision(nDivID, nullptr, nullptr, info, nullptr);
    d->m_nDivType = nDivType;
    m_armies[nArmy]->m_listDivisions.AddTail(d);
    if (nUnits > 0) AddBattalion(d, 0, nUnits, pt);
    return d;
  }
  CBattalion* AddBattalion(CDivision* d, int nBattID, int nUnits, const CPoint2i& pt) {
    CBattalionInfo info;
    info.m_pDivision = d;
    info.m_nBattType = 0;
    info.m_nUnitCount = nUnits;
    info.m_ptPosition = pt;
    info.m_Orientation = COrientation(8, 0);
    auto* b = new CBattalion(nBattID, nullptr, nullptr, info);
    d->m_BattList.AddTail(b);
    d->m_nBattalionCount = std::max(0, d->m_nBattalionCount) + 1;
    for (CUnit* u : b->m_UnitList.m_lstUnits) {
      u->m_nStrength = 100;
      u->m_bOnField = true;
      u->m_bAlive = true;
      u->m_bPresent = true;
      u->SetPosition(pt, false);
    }
    return b;
  }
  // A visible unit of the army filed in the battlefield's cells at the point (in no division).
  CUnit* AddLooseUnit(int nArmy, const CPoint2i& pt) {
    m_looseUnits.push_back(std::make_unique<CUnit>());
    CUnit* u = m_looseUnits.back().get();
    u->m_nArmyIndex = nArmy;
    u->m_nArmyID = nArmy;
    u->m_nUnitNum = static_cast<int>(m_looseUnits.size());
    u->m_nStrength = 100;
    u->m_bOnField = true;
    u->m_fVisibility = 1.0f;
    u->m_pBattlefield = m_field.get();
    u->SetPosition(pt, true);
    // The bare field has no path controller (every line would count as blocked): the unit
    // forgets its field after filing, so searches for it test no lines.
    u->m_pBattlefield = nullptr;
    return u;
  }

 private:
  std::unique_ptr<CBattlefield> m_field;
  std::unique_ptr<CArmy> m_armies[2];
  std::vector<std::unique_ptr<CUnit>> m_looseUnits;
};
