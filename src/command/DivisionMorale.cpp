// A division's share of the morale changes and the booking of its spent battalions.
#include "army/Army.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "engine2d/scene/DDSprite.h"

// Spreads a morale change over the battalions still in the battlefield and books a lost battalion,
// which itself costs morale through the same spreading. Losses count double for battalions of type
// 3 and triple for type 6, unless the division is of type 3 or 4; gains are passed on unweighted.
void CDivision::AdjustMorale(int nDelta) {
  const bool bWeighLosses = nDelta < 0 && m_nDivType != 3 && m_nDivType != 4;
  for (CBattalion* b : m_BattList.m_lstBattalions) {
    if (!b->m_bIsStillInTheBattlefield) continue;
    int d = nDelta;
    if (bWeighLosses && b->m_nBattType == 3) d = nDelta * 2;
    if (bWeighLosses && b->m_nBattType == 6) d = nDelta * 3;
    b->AdjustMorale(d);
  }
}

bool CDivision::OnBattalionLost(CBattalion* pBattalion) {
  // The destroyed flag lets a battalion be booked once; a repeated call, or one with null, goes
  // straight to the recount.
  if (pBattalion && !pBattalion->m_bIsDestroyed) {
    pBattalion->m_bIsDestroyed = true;
    AdjustMorale(-120);
    const int nWas = m_nBattalionCount--;
    if (nWas == 1) {
      if (m_pArmy) m_pArmy->MarkDivisionDestroyed(this);
      for (CDDSprite* s : {m_pOffFieldSprite, m_pArrivalSprite, m_pOwnerSprite})
        if (s) s->SetVisible(false);
    }
  }
  m_nBattalionsActive = 0;
  m_nBattalionsInField = 0;
  for (const CBattalion* b : m_BattList.m_lstBattalions) {
    if (b->m_bHasActiveUnits) ++m_nBattalionsActive;
    if (b->m_bIsStillInTheBattlefield) ++m_nBattalionsInField;
  }
  if (m_nBattalionsActive == 0) m_bHasActiveUnits = false;
  if (m_nBattalionsInField == 0) m_bInTheField = false;
  if (!m_bHasActiveUnits || !m_bInTheField) {
    if (m_pArmy) m_pArmy->MarkDivisionDestroyed(this);
    return false;
  }
  return true;
}
