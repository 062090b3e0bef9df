// Terrain objects for tests: their rectangles set straight into their damage states.
#pragma once

#include <vector>

#include "battlefield/Terrain.h"
#include "battlefield/TerrainRectDB.h"

// Replaces the rectangles of a damage state (created when absent). Layer 2 stands for the
// rectangles the objects hand out in mode 2: those of state 1.
inline void SetStateRects(CTerrain* t, int nLayer, int nState, const std::vector<CRect2i>& rects) {
  const int s = nLayer == 2 ? 1 : nState;
  if (!t->m_apStates[s]) t->m_apStates[s] = new CTerrainState(s, t->m_ptPosition, nullptr);
  t->m_apStates[s]->m_lstRects.RemoveAll();
  for (const CRect2i& r : rects) t->m_apStates[s]->m_lstRects.AddTail(r);
}
