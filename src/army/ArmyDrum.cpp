// The army's morale drum queries and its pop-up message queue.
#include "army/Army.h"
#include "battlefield/Terrain.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "units/Unit.h"

CUnit* CArmy::GetLordUnit(bool bAllowInactive) const {
  const CDivision* pDivision = m_listDivisions.FindByNumber(0, false, false);
  if (!pDivision) return nullptr;
  const CBattalion* pBattalion = pDivision->m_BattList.FindByNumber(0, false, true);
  if (!pBattalion) return nullptr;
  CUnit* pUnit = pBattalion->GetLeadUnit(false, false, true);
  if (!pUnit || !pUnit->m_bPresent) return nullptr;
  if (!bAllowInactive && !pUnit->IsActive()) return nullptr;
  return pUnit;
}

bool CArmy::AreAllFlagsStanding() const {
  for (const CTerrain* pFlag : m_apFlags)
    if (pFlag && !pFlag->IsIntact()) return false;
  return true;
}

void CArmy::AddPopupMsg(int nMsgID, void* pData) {
  m_listPopupMsgs.Add(new CPopupMsgDataSet(nMsgID, pData, 0, -1, -1, -1));
}

void CArmy::AddPersonPopupMsg(int nValue, CPerson* pPerson) {
  m_listPopupMsgs.Add(new CPopupMsgDataSet(POPUP_MSG_PERSON, pPerson, 0, -1, -1, nValue));
}
