// Terrain objects for tests: their rectangles set straight into their damage states.
#pragma once

#include <memory>
#include <vector>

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

// The sample castle field with its castle pieces built as the battle's set-up builds them from
// the placement records: type and sub-type words, states by kind, the records' rectangles added
// to every state. Null when the field does not open.
inline std::unique_ptr<CBattlefield> LoadSampleCastleField() {
  auto bf = std::make_unique<CBattlefield>();
  if (!bf->Init(sampledata::kCastleFieldName)) return nullptr;
  const CTerrainRectRecord none;
  for (const CTerrainObjRecord* rec : bf->m_Info.m_TerrainObjRecords.m_lstRecords) {
    if (rec->m_nTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE) continue;
    auto* t = new CTerrain(rec->m_nTypeID, rec->m_nID + 100, rec->m_Orientation,
                           rec->m_ptPosition, CPoint2i(-1000, -1000));
    t->m_dwType = rec->m_dwType;
    t->m_dwSubType = rec->m_dwSubType;
    t->LoadStates(&none, bf.get());
    for (const CRect2i& r : rec->m_lstRects.m_lstRects) t->AddRectToStates(r, -1);
    bf->AddTerrainObject(t);
  }
  bf->FinalizeTerrain();
  return bf;
}
