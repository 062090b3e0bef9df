// The scripted plans' field: army 0 faces east on the 2400 x 2400 field of the army AI tests
// (rows 0-1 y 0..799 its left wing, rows 2-3 the centre, rows 4-5 its right wing; columns 200
// wide west to east) against army 1. Army 0 has the scripted formations -801 to -826, whose slot
// s stands at (0, 100 + 200 s) from the start point and is not turned for an east-facing army.
// It thinks on an AI tick that is a multiple of 4 and its sector tables are empty.
#pragma once

#include <memory>
#include <vector>

#include "army/ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "command/ArmyFormationList.h"
#include "command/CommandTypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "support/ScopedGlobals.h"

class ScriptedPlanField {
 public:
  ScriptedPlanField() {
    for (int id = -826; id <= -801; ++id) {
      auto f = std::make_unique<CArmyFormation>(id);
      f->m_nParam3 = 1;  // laid out for an army facing east
      for (int s = 0; s < ARMY_FORMATION_SLOTS; ++s) f->SetSlotPosition(s, {0, 100 + 200 * s});
      m_list.Add(f.get());
      m_formations.push_back(std::move(f));
    }
    CArmy& a = A();
    a.m_pArmyFormationList = &m_list;
    a.m_pArmyFormation = m_list.FindByID(-801);
    a.m_nAITickCount = 8;
    a.m_ptStart = CPoint2i(0, 0);
    for (int r = 0; r < ARMY_SECTOR_ROWS; ++r)
      for (int c = 0; c < ARMY_SECTOR_COLUMNS; ++c)
        a.m_anSectorFriendly[r][c] = a.m_anSectorHostile[r][c] = 0;
  }

  CArmy& A() { return m_f.Army(0); }
  CArmy& E() { return m_f.Army(1); }
  ArmyAIField& F() { return m_f; }
  // An own division with one unit at (x, y).
  CDivision* Own(int nDivID, int x, int y, int nDivType = 0) {
    return m_f.AddDivision(0, nDivID, {x, y}, nDivType, 1);
  }
  CDivision* Enemy(int nDivID, int x, int y) { return m_f.AddDivision(1, nDivID, {x, y}, 0, 1); }
  // The army's list no longer holds the formation (it stays alive for the field).
  void DropFormation(int nID) { m_list.Remove(m_list.FindByID(nID), false); }
  int FormationID() { return A().m_pArmyFormation ? A().m_pArmyFormation->m_nFormationID : 0; }

 private:
  ScopedGameFlags m_flagsWords{GAMEFLAG_BRASK};
  ArmyAIField m_f;
  CArmyFormationList m_list;
  std::vector<std::unique_ptr<CArmyFormation>> m_formations;
};

// What one division was last ordered: no order (type -1), or the type and target point.
struct SScriptedOrder {
  int nDiv;
  int nType;
  int x = 0;
  int y = 0;
};
