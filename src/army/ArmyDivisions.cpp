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

// The division is appended to the list, so list order is creation order, and every walk over
// m_listDivisions in this class follows it. Without a formation set, info.m_pFormation keeps the
// value that CDivInfo's constructor gave it.
CDivision* CArmy::CreateDivision(int nSlot, const CPoint2i& ptPosition,
                                 const COrientation& facing, int32_t nDivFormationID,
                                 CPerson* pGeneral, CFormationSet* pSet, void* pDivisionData) {
  CDivInfo info;
  if (pSet) {
    CFormation* f = pSet->m_DivFormations.FindByID(nDivFormationID);
    // An id that the set does not hold falls back to the set's first formation instead of failing.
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

// Spreads the intelligence work over frames: a call either refills the queue or serves one entry.
// With three divisions still fighting, a full round takes four calls, one to refill and three to
// serve.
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
  // The state is tested again because it may have changed since the refill. A division that fails
  // the test has still used up its turn.
  if (!d->m_bWithdrawn && d->m_bInTheField && d->m_nArrivalFrame == -1)
    UpdateIntelligence(d->m_nDivID);
}

// The army stays active while at least one division with arrival frame -1 has its general's unit
// on the field. m_bNoActiveDivisions is set independently of that and is not cleared here, so it
// can be true while m_bActive still is.
void CArmy::CheckForEnd() {
  if (m_listDivisions.GetPresentCount() == 0) m_bNoActiveDivisions = true;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_nArrivalFrame != -1) continue;
    const CUnit* general = d->FindGeneralUnit(false, false, true);
    if (general && general->m_bOnField) return;
  }
  m_bActive = false;
}

// Matches are appended to out, which is not emptied first. With both include flags false the slots
// left are 1 to 6 and 8 to 10.
void CArmy::GetFormationSlotDivisions(CDivList& out, bool bIncludeSlots7And11, bool bIncludeSlot0,
                                      bool bAliveAndPresent) const {
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    const int n = d->m_nDivID;
    if (n < 0 || n > 11) continue;
    if (!bIncludeSlots7And11 && (n == 7 || n == 11)) continue;
    if (!bIncludeSlot0 && n == 0) continue;
    if (bAliveAndPresent && (d->m_bWithdrawn || !d->m_bHasActiveUnits)) continue;
    out.AddTail(d);
  }
}

// Both ends of the slot range are inclusive, and out is appended to. An arrival frame of -1 passes
// both arrival tests below.
void CArmy::GetSlotDivisions(CDivList& out, int nFirst, int nLast, bool bAliveAndPresent,
                             bool bSkipWithdrawn, bool bIncludePendingArrivals) const {
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_nDivID < nFirst || d->m_nDivID > nLast) continue;
    if (bAliveAndPresent && (d->m_bWithdrawn || !d->m_bHasActiveUnits)) continue;
    if (bSkipWithdrawn && d->m_nArrivalFrame <= -2) continue;
    if (!bIncludePendingArrivals && d->m_nArrivalFrame > 0) continue;
    out.AddTail(d);
  }
}

void CArmy::GetExtraSlotDivisions(CDivList& out, bool bAliveAndPresent, bool bSkipWithdrawn,
                                  bool bIncludePendingArrivals) const {
  GetSlotDivisions(out, 12, 17, bAliveAndPresent, bSkipWithdrawn, bIncludePendingArrivals);
}

void CArmy::GetHighSlotDivisions(CDivList& out, bool bAliveAndPresent, bool bSkipWithdrawn,
                                 bool bIncludePendingArrivals) const {
  GetSlotDivisions(out, 20, 24, bAliveAndPresent, bSkipWithdrawn, bIncludePendingArrivals);
}

// Only division numbers above 11 count, so a late division in slot 5 is not a reinforcement.
// Number 12 with arrival frame 500 gives true; frames -1, -2 and 0x7fffffff do not.
bool CArmy::HasReinforcementsPending() const {
  for (const CDivision* d : m_listDivisions.m_lstDivisions)
    if (d->m_nDivID > 11 && d->m_nArrivalFrame != -1 && d->m_nArrivalFrame != -2 &&
        d->m_nArrivalFrame != 0x7fffffff)
      return true;
  return false;
}

// True for exactly one leader: none gives false, and the walk stops as soon as a second is found.
bool CArmy::HasOneLeaderLeft() const {
  int n = 0;
  for (const CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_nArrivalFrame != -1) continue;
    const CUnit* general = d->FindGeneralUnit(false, false, true);
    // The increment stands last in the condition so that only a general who passes the other tests
    // is counted.
    if (general && general->m_nRecallCooldown <= 0 && !general->m_bLost && ++n > 1) return false;
  }
  return n == 1;
}
