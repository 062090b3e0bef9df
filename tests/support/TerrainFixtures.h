// Terrain objects for tests: their rectangles set straight into their damage states.
#pragma once

#include <memory>
#include <vector>

#include "battle/BattleCastleSetup.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "battlefield/TerrainRectDB.h"
#include "sampledata/BattlefieldFiles.h"

// Replaces the rectangles of a damage state (created when absent). Layer 2 stands for the
// rectangles the objects hand out in mode 2: those of state 1.
inline void SetStateRects(CTerrain* t, int nLayer, int nState, const std::vector<CRect2i>& rects) {
  const int s = nLayer == 2 ? 1 : nState;
  if (!t->m_apStates[s]) t->m_apStates[s] = new CTerrainState(s, t->m_ptPosition, nullptr);
  t->m_apStates[s]->m_lstRects.RemoveAll();
  for (const CRect2i& r : rects) t->m_apStates[s]->m_lstRects.AddTail(r);
}

// The sample castle field with its castle pieces built by the battle's set-up from the placement
// records (with the sample rectangle database when the working folder holds it). Null when the
// field does not open.
inline std::unique_ptr<CBattlefield> LoadSampleCastleField() {
  auto bf = std::make_unique<CBattlefield>();
  if (!bf->Init(sampledata::kCastleFieldName)) return nullptr;
  auto db = std::make_unique<CTerrainRectDB>();
  BATTLE_InitCastleObjects(*bf, BATTLE_ReadTerrainRectDB(*db) ? db.get() : nullptr);
  return bf;
}
