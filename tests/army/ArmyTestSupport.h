// Shared pieces of the army tests: a battlefield of a given size without a description (its grid
// only), a small formation set, and an army built on them.
#pragma once

#include <memory>

#include "army/Army.h"
#include "army/ArmyInfo.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/FormationSet.h"

inline std::unique_ptr<CBattlefield> MakeField(int nWidth, int nHeight) {
  auto bf = std::make_unique<CBattlefield>();
  bf->InitCellGrid(nHeight, nWidth, CBattlefield::ChooseCellSide(nWidth, nHeight));
  return bf;
}

// Army formations 5 and 8 (line layouts), no division formations.
inline void FillFormationSet(CFormationSet& set) {
  for (int id : {5, 8}) set.m_ArmyFormations.Add(new CArmyFormation(id));
}

// A computer army record facing the heading, with general ids in the given slots.
inline void FillArmyInfo(CArmyInfo& info, float fHeading, std::initializer_list<int> slots,
                         int nFormationID = 5) {
  info.m_nNationID = 1;
  info.m_eCivilization = 9;
  info.m_nArmyFormationID = nFormationID;
  info.m_Orientation.SetHeading(fHeading);
  info.m_ptStartPosition = CPoint2i(1000, 2000);
  info.m_Player.m_nControlType = 1;
  info.m_Player.m_nRelations[0] = 1;
  info.m_Player.m_nRelations[1] = 3;
  for (int s : slots) {
    info.SetGeneralID(s, 100 + s);
    info.m_listGenerals.AddTail(100 + s);
  }
}
