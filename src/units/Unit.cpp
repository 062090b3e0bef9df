#include "units/Unit.h"

#include <algorithm>
#include <cmath>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "units/UnitTypeData.h"

CUnit::CUnit() {
  m_ptPosition = CPoint2i(-1000, -1000);
  m_ptPrevPosition = CPoint2i(-1000, -1000);
  m_dwKindFlags |= 0x1;
  UpdateSkillFactor();
}

int CUnit::GetTargetPriority() const {
  if (!m_bAlive) return 0;
  if (IsArmyCommander()) return 100;
  if (IsDivisionGeneral()) return 70;
  return m_nStrength < 50 ? 60 : 30;
}

int CUnit::GetBlowDamage() const {
  const int damage = static_cast<int>(m_nAttack * m_dSkillFactor * m_dMoraleFactor);
  return std::max(14, damage);
}

int CUnit::GetEffectiveMorale() const {
  const double bonus = m_pArmy ? m_pArmy->m_dMoraleBonus : 0.0;
  return static_cast<int>(bonus + m_dMorale);
}

void CUnit::UpdateMoraleFactor() {
  m_dMoraleFactor = std::min(2.0, std::log((m_dMorale / 30.0 + 1.0) * 0.15) * 0.55 * 0.9 + 0.1);
}

void CUnit::UpdateSkillFactor() { m_dSkillFactor = std::log((m_nLevel + 1) * 0.1) * 0.55; }

void CUnit::CopyUnitTypeStatistics(const CUnitTypeData& data) {
  m_dFrontArmour = data.m_dFrontArmour;
  m_dRearArmour = data.m_dRearArmour;
  m_dFlankArmour = data.m_dFlankArmour;
  m_nReach = data.m_nReach;
  m_nAttack = data.m_nAttack;
  m_nMissileDamage = data.m_nMissileDamage;
  m_nDefence = data.m_nDefence;
  m_dMorale = data.m_dMorale;
  m_dBaseSpeed = data.m_dBaseSpeed;
  m_dSpeedScale = data.m_dSpeedScale;
  m_nMaxStrength = data.m_nMaxStrength;
  m_nRange = data.m_nRange;
  m_nReloadFrames = data.m_nReloadFrames;
}

void CUnit::SetPosition(const CPoint2i& pt, bool bUpdateCells) {
  m_ptPosition = pt;
  if (bUpdateCells && m_pBattlefield) m_pBattlefield->UpdateUnitRect(GetPlacedFootprint(), this);
}

bool CUnit::IsFriendlyTo(const CUnit* pOther) const {
  if (!pOther) return false;
  if (m_pArmy) return m_pArmy->GetRelation(pOther->m_nArmyIndex) == 1;
  return m_nArmyIndex == pOther->m_nArmyIndex;
}
