// Marked objects of mission battlefields: a unit that moved looks for the marked object within 200
// of it; a commander's unit takes a special item there, or reaches checkpoint 01 and then 02, and
// the army's checkpoint marker moves on to the next checkpoint.
#include <cstring>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "command/Division.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// The variants whose mission battles carry marked objects.
constexpr uint32_t kMarkedVariants = 0x700000;
constexpr uint32_t kReachedCheckpoint1 = 0x400;
constexpr uint32_t kReachedCheckpoint2 = 0x800;

// The mesh name of the object's placement record (the object's id is the record's id + 100);
// empty without a record or a mesh description.
CMyString MarkedObjectName(const CBattlefield& bf, const CTerrain& t) {
  const CTerrainObjRecord* rec = bf.m_Info.m_TerrainObjRecords.FindByID(t.m_nObjectID - 100);
  if (!rec || !rec->m_pMeshInfo) return CMyString();
  return rec->m_pMeshInfo->m_strMesh;
}

// The six marker characters of a name: the first six of its last twelve.
CMyString MarkerOf(const CMyString& name) { return name.Right(12).Left(6); }

// The checkpoint number: the two characters before the four of the file extension.
CMyString NumberOf(const CMyString& name) { return name.Right(6).Left(2); }

bool TextIs(const CMyString& s, const char* psz) { return std::strcmp(s.GetString(), psz) == 0; }
}  // namespace

bool CUnit::CheckMarkedObjects() {
  if (!m_pBattlefield || !m_pArmy) return false;
  // A battlefield carries mission markers when it has marked objects in play.
  if (m_pBattlefield->m_aTerrainByKind[9].IsEmpty()) return false;
  if (m_ptPosition == m_ptPrevPosition) return false;
  CTerrain* pObject = FindSpecialObjectNear();
  if (!pObject) return false;
  const CMyString name = MarkedObjectName(*m_pBattlefield, *pObject);
  const CMyString marker = MarkerOf(name);
  bool bHandled = false;
  bool bResult = false;
  if (TextIs(marker, "SpItem")) {
    if (m_pArmy->m_Player.IsHuman()) {
      bHandled = true;
      bResult = TakeSpecialItem(pObject, name);
    }
  } else if (TextIs(marker, "Chkpnt")) {
    if (m_pArmy->GetBattleEndConditions().m_dwFlags & BATTLE_END_CHECKPOINT_GOAL) {
      bHandled = true;
      bResult = ReachCheckpoint(pObject, name);
    }
  }
  if (bHandled && bResult &&
      (m_pArmy->GetBattleEndConditions().m_dwFlags & BATTLE_END_CHECKPOINT_GOAL))
    (void)UpdateCheckpointMarker(name);
  return bResult;
}

bool CUnit::ReachCheckpoint(CTerrain* /*pObject*/, CMyString strName) {
  if (!(g_dwGameFlags & kMarkedVariants) || strName.GetLength() == 0) return false;
  if (!TextIs(MarkerOf(strName), "Chkpnt")) return false;
  if (!IsArmyCommander() && !IsDivisionGeneral()) return false;
  const CMyString number = NumberOf(strName);
  if (TextIs(number, "01")) {
    m_dwStateFlags |= kReachedCheckpoint1;
    if (m_pArmy && m_pDivision && m_pDivision->m_pGeneral) {
      CBattleEndConditions conditions = m_pArmy->GetBattleEndConditions();
      conditions.m_lstRecordedIDs.AddTail(m_pDivision->m_pGeneral->m_nID);
      m_pArmy->m_BattleEndConditions = conditions;
    }
    // The campaign's mission script hears of the checkpoint once its battle events exist.
    return true;
  }
  if (TextIs(number, "02") && (m_dwStateFlags & kReachedCheckpoint1)) {
    m_dwStateFlags &= ~kReachedCheckpoint1;
    m_dwStateFlags |= kReachedCheckpoint2;
    if (m_pArmy) m_pArmy->m_bObjectiveReached = true;
    if (m_pDivision) m_pDivision->AdjustMorale(10000);
    return true;
  }
  return false;
}

bool CUnit::TakeSpecialItem(CTerrain* pObject, CMyString strName) {
  if (!(g_dwGameFlags & kMarkedVariants) || !pObject || strName.GetLength() == 0) return false;
  if (!IsArmyCommander() && !IsDivisionGeneral()) return false;
  const int nItemID = pObject->GetSpecialItemID();
  (void)nItemID;
  // The item goes to nation 1 from the campaign's special-item list, which the campaign record
  // does not hold yet: no item is found, and the spot is cleared all the same.
  const bool bTaken = false;
  pObject->m_dwType &= ~TERRAIN_SPECIAL_ITEM;
  if (m_pBattlefield) m_pBattlefield->m_aTerrainByKind[9].Remove(pObject, false);
  return bTaken;
}

bool CUnit::UpdateCheckpointMarker(CMyString strName) {
  if (!(g_dwGameFlags & kMarkedVariants) || strName.GetLength() == 0) return false;
  if (!m_pArmy) return true;
  if (TextIs(NumberOf(strName), "01")) {
    if (!m_pBattlefield) return true;
    for (const CTerrain* t : m_pBattlefield->m_aTerrainByKind[9].m_lstObjects) {
      if (!t) continue;
      if (TextIs(MarkedObjectName(*m_pBattlefield, *t).Right(12).Left(8), "Chkpnt02")) {
        m_pArmy->SetCheckpointTarget(t->m_ptPosition);
        break;
      }
    }
    return true;
  }
  m_pArmy->SetCheckpointTarget(CPoint2i(BATTLEFIELD_UNSET, BATTLEFIELD_UNSET));
  return true;
}
