#include "battlefield/Flag.h"

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "command/Battalion.h"
#include "units/Unit.h"

CFlag::CFlag(int32_t nTerrainTypeID, int32_t nObjectID, const CPoint2i& ptPosition, CArmy* pArmy)
    : CTerrain(nTerrainTypeID, nObjectID, COrientation(), ptPosition, ptPosition), m_pArmy(pArmy) {
  m_nArmyID = pArmy ? pArmy->m_nArmyID : -1;
  m_nLastHitFrame = -1000;
  m_nPrevHitFrame = -2000;
}

bool CFlag::WasHitRecently() const {
  return g_nBattleFrameCounter - m_nLastHitFrame <= 100 && m_nDamageState != 3 &&
         m_nDamageState != 4;
}

bool CFlag::IsUnderSustainedAttack() const {
  return WasHitRecently() && m_nLastHitFrame - m_nPrevHitFrame <= 100;
}

int CFlag::ApplyDamage(int nAmount, CUnit* pAttacker) {
  // The pop-up messages on the first attack and on the loss of both flags join when the
  // battle's messages name their persons.
  m_nPrevHitFrame = m_nLastHitFrame;
  m_nLastHitFrame = g_nBattleFrameCounter;
  if (m_nHitPoints <= 0) return m_nHitPoints;
  if (nAmount < m_nHitPoints) {
    m_nHitPoints -= nAmount;
    return m_nHitPoints;
  }
  m_nHitPoints = 0;
  SetDamageState(3);
  ReleaseAttackers();
  if (CBattalion* B = pAttacker ? pAttacker->m_pBattalion : nullptr) {
    B->AdjustMorale(300);
    ++B->m_Reward.m_nFlagsCut;
  }
  CArmy* A = m_pArmy;
  if (!A) return 0;
  bool bothDown = true;
  // An army that never had both its flags does not lose them.
  for (CTerrain* f : A->m_apFlags)
    if (!f || f->m_nHitPoints > 0) bothDown = false;
  if (bothDown && A->m_bHasFlags) {
    A->m_bHasFlags = false;
    A->AdjustMorale(-1100, true);
  }
  return 0;
}
