// The army's morale drum queries and its pop-up message queue.
#include "army/Army.h"
#include "battlefield/Terrain.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "units/Unit.h"

// Walks from division 0 to its battalion 0 to that battalion's lead unit, and gives null at the
// first missing step. bAllowInactive waives only the IsActive test; m_bPresent is required either
// way.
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

// Empty flag entries are passed over, so an army without flags also gives true.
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

// The single result of Use carries both the gain and the refusal codes, so it is called once and
// kept.
void CArmy::BeatMoraleDrum() {
  const int r = m_MoraleDrum.Use();
  // A gain lights the skill indicator of the units of the divisions free of a timed ability.
  if (r > 0) {
    for (CDivision* d : m_listDivisions.m_lstDivisions) {
      if (d->m_bWithdrawn) continue;
      const int32_t* t = d->m_aAbilityTimers;
      if (t[0] > 0 || t[1] > 0 || t[2] > 0) continue;
      for (CBattalion* b : d->m_BattList.m_lstBattalions)
        for (CUnit* u : b->m_UnitList.m_lstUnits)
          if (!u->m_bLost) u->SetSpecialState(2, 100);
    }
  }
  // From here on only the message is left; other armies have had their beat and indicators by now.
  if (!(m_Player.IsHuman() && IsLocalHumanArmy())) return;
  int nMsg = -1;
  // The limits are exclusive: 701 gives message 6, 700 gives 7 and 300 gives 8. A negative result
  // that is neither named code shows nothing.
  if (r > 700)
    nMsg = 6;
  else if (r > 300)
    nMsg = 7;
  else if (r > 0)
    nMsg = 8;
  else if (r == 0)
    nMsg = 9;
  else if (r == MORALE_DRUM_NO_BEAT_LEFT)
    nMsg = 10;
  else if (r == MORALE_DRUM_FLAG_DOWN)
    nMsg = 11;
  if (nMsg >= 0) AddPopupMsg(nMsg, nullptr);
}
