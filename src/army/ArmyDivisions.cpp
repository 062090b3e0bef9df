// The army's divisions: creation, lookup, the intelligence refresh of one division per frame and
// the end check.
#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/DivFormation.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "command/FormationSet.h"
#include "foundation/math/RandStream.h"
#include "units/Unit.h"

CDivision* CArmy::CreateDivision(int nSlot, const CPoint2i& ptPosition,
                                 const COrientation& facing, int32_t nDivFormationID,
                                 CPerson* pGeneral, CFormationSet* pSet, void* pDivisionData) {
  CDivInfo info;
  if (pSet) {
    CFormation* f = pSet->m_DivFormations.FindByID(nDivFormationID);
    if (!f) f = pSet->m_DivFormations.GetFirst();
    info.m_pFormation = static_cast<CDivFormation*>(f);
  }
  info.m_pGeneral = pGeneral;
  info.m_Orientation = facing;
  info.m_ptPosition = ptPosition;
  info.m_pArmy = this;
  // The battle passes no campaign: the division's captains then exist for this battle only.
  auto* pDivision = new CDivision(nSlot, m_pBattlefield, pSet, info,
                                  static_cast<CCampaignData*>(pDivisionData));
  m_listDivisions.AddTail(pDivision);
  return pDivision;
}

CDivision* CArmy::FindDivision(int nNumber, bool bSkip) const {
  return m_listDivisions.FindByNumber(nNumber, bSkip, bSkip);
}

void CArmy::DoDivThinking() {
  if (m_listThinkQueue.IsEmpty()) {
    // Refilled on the frame after the queue runs empty. Each division that still fights draws
    // its thinking delay (stream 0), which the divisions do not keep yet; the draw happens all
    // the same so that the stream stays in step.
    for (CDivision* d : m_listDivisions.m_lstDivisions) {
      if (d->m_bWithdrawn) continue;
      (void)RandomInt(1, 1000, 0, __FILE__, __LINE__);
      m_listThinkQueue.AddTail(d);
    }
    return;
  }
  CDivision* d = m_listThinkQueue.GetFirst(false);
  m_listThinkQueue.Remove(d);
  if (!d->m_bWithdrawn && d->m_bInTheField && d->m_nArrivalFrame == -1)
    UpdateIntelligence(d->m_nDivID);
}

void CArmy::CheckForEnd() {
  if (m_listDivisions.GetPresentCount() == 0) m_bNoActiveDivisions = true;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_nArrivalFrame != -1) continue;
    const CUnit* general = d->FindGeneralUnit(false, false, true);
    if (general && general->m_bOnField) return;
  }
  m_bActive = false;
}
