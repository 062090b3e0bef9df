#include "units/Unit.h"

#include <algorithm>
#include <cmath>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/FiringTable.h"
#include "units/UnitTypeData.h"

namespace {
// The statistics a unit takes when its army has no unit-type table: civilization 9's values;
// civilization 6 differs only in the four marked places.
struct SBuiltInUnitType {
  int nType;
  int nReach;
  double dFront, dRear, dFlank;
  int nAttack, nMissileDamage, nReloadFrames, nLaunch, nDefence;
  double dMorale, dBaseSpeed, dSpeedScale;
  int nMaxStrength;
};
constexpr SBuiltInUnitType kBuiltInUnitTypes[] = {
    {0, 35, 1.0, 0.8, 1.0, 100, 0, 0, 90, 95, 1400, 7.2, 650, 500},
    {1, 35, 1.0, 0.8, 1.0, 100, 0, 0, 90, 90, 1300, 7.2, 650, 500},
    {2, 35, 1.0, 0.8, 1.0, 90, 0, 0, 90, 90, 1250, 7.2, 650, 320},
    {3, 25, 1.0, 0.6, 0.9, 80, 0, 0, 90, 80, 1300, 4, 200, 250},
    {4, 42, 1.0, 0.01, 0.05, 30, 0, 0, 90, 40, 900, 4, 200, 200},
    {5, 25, 1.0, 0.6, 0.95, 75, 0, 0, 90, 70, 1200, 4, 200, 200},
    {6, 20, 1.0, 0.05, 0.05, 25, 60, 40, 60, 1, 600, 4, 200, 200},
    {7, 35, 1.0, 0.5, 0.8, 75, 0, 0, 90, 60, 1200, 7.2, 650, 240},
    {9, 20, 1.0, 0.05, 0.05, 25, 280, 15, 180, 1, 600, 4, 200, 200},
};
// Nation technology bits read at unit creation.
constexpr uint32_t kTechFastReload = 0x80;
constexpr uint32_t kTechStrongerBlows = 0x400;
}  // namespace

CUnit::CUnit() {
  m_ptPosition = CPoint2i(-1000, -1000);
  m_ptPrevPosition = CPoint2i(-1000, -1000);
  m_dwKindFlags |= 0x1;
  UpdateSkillFactor();
}

CUnit::CUnit(int nUnitNum, CBattlefield* pBattlefield, const CPoint2i& ptPosition,
             const COrientation& heading, int nUnitType, CBattalion* pBattalion)
    : CUnit() {
  const EGameVariant variant = GAME_GetVariant();
  const int nBody = (variant == EGameVariant::Brask) ? 5 : 3;
  m_rcBody = CRect2i(-nBody, -nBody, nBody, nBody);
  m_rcMoveBody = m_rcBody;
  m_rcFootprint = m_rcBody;
  m_pBattalion = pBattalion;
  if (pBattalion) {
    m_pDivision = pBattalion->m_pDivision;
    m_pArmy = pBattalion->m_pArmy;
    m_nBattID = pBattalion->m_nBattID;
    m_nDivID = m_pDivision ? m_pDivision->m_nDivID : -1;
    m_nArmyID = m_pArmy ? m_pArmy->m_nArmyID : -1;
  }
  m_nUnitID = m_nUnitNum = nUnitNum;
  m_bFirstUnit = (nUnitNum == 0);
  Place(pBattlefield, ptPosition, heading);
  m_nUnitType = nUnitType;
  LoadUnitTypeStatistics();
  UpdateSkillFactor();
}

CUnit::~CUnit() {
  m_OrderList.Clear(true);
  // A deleted unit must not stay filed in the cells that queries walk. A battalion's units die
  // with their battalion, before the battlefield that the battle tears down last.
  if (m_pBattalion && m_pBattlefield && m_pBattlefield->HasGrid())
    m_pBattlefield->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), this);
}

void CUnit::Place(CBattlefield* pBattlefield, const CPoint2i& ptPosition,
                  const COrientation& heading) {
  m_pBattlefield = pBattlefield;
  m_hHeading = heading;
  m_hPrevHeading = heading;
  m_vPosition = CVector2d(ptPosition);
  m_vPrevPosition = m_vPosition;
  SetPosition(ptPosition, pBattlefield && pBattlefield->HasGrid());
}

bool CUnit::IsNearOrderTarget() const {
  const CPoint2i t = m_Order.GetTargetPoint();
  const int64_t dx = static_cast<int64_t>(m_ptPosition.m_nX) - t.m_nX;
  const int64_t dy = static_cast<int64_t>(m_ptPosition.m_nY) - t.m_nY;
  return dx * dx + dy * dy < 2500;
}

double CUnit::GetMaxGuardForDefence(int nDefence) {
  int nBase = 35;
  if (nDefence <= 14)
    nBase = 15;
  else if (nDefence < 20)
    nBase = 20;
  else if (nDefence <= 24)
    nBase = 22;
  else if (nDefence < 30)
    nBase = 25;
  else if (nDefence < 40)
    nBase = 30;
  return nBase * 200.0;
}

void CUnit::LoadUnitTypeStatistics() {
  const int nCivilization = m_pArmy ? m_pArmy->m_eCivilization : 0;
  const bool bKnownCivilization = nCivilization == 6 || nCivilization == 9;
  const bool bTableLoaded = m_pArmy && m_pArmy->m_bUnitTypeDataLoaded;
  if (bTableLoaded) {
    const CUnitTypeData* pRecord =
        CUnitTypeData::FindForUnit(m_pArmy->m_aUnitTypeData, true, nCivilization, m_nUnitType);
    if (pRecord) CopyUnitTypeStatistics(*pRecord);
  } else {
    // Other civilizations have no built-in values: the unit keeps its reset values.
    if (!bKnownCivilization) return;
    const SBuiltInUnitType* pRow = nullptr;
    for (const SBuiltInUnitType& row : kBuiltInUnitTypes)
      if (row.nType == m_nUnitType) pRow = &row;
    if (pRow) {
      const bool bCiv6 = nCivilization == 6;
      m_nReach = static_cast<int8_t>(pRow->nReach);
      m_dFrontArmour = pRow->dFront;
      m_dRearArmour = (bCiv6 && m_nUnitType == 5) ? 0.75 : pRow->dRear;
      m_dFlankArmour = (bCiv6 && m_nUnitType == 4) ? 0.02 : pRow->dFlank;
      m_nAttack = pRow->nAttack;
      if (bCiv6 && m_nUnitType == 4) m_nAttack = 75;
      if (bCiv6 && m_nUnitType == 7) m_nAttack = 65;
      m_nMissileDamage = pRow->nMissileDamage;
      m_nReloadFrames = pRow->nReloadFrames;
      m_nRange = pRow->nLaunch;
      m_nDefence = pRow->nDefence;
      m_dMorale = pRow->dMorale;
      m_dBaseSpeed = pRow->dBaseSpeed;
      m_dSpeedScale = pRow->dSpeedScale;
      m_nMaxStrength = pRow->nMaxStrength;
    } else {
      m_nReach = 0;
      m_dFrontArmour = m_dRearArmour = m_dFlankArmour = 0.0;
      m_nAttack = m_nMissileDamage = m_nReloadFrames = m_nDefence = 0;
      m_nRange = 90;
      m_dMorale = m_dBaseSpeed = m_dSpeedScale = 0.0;
      m_nMaxStrength = 0;
    }
  }

  m_nRange = static_cast<int32_t>(m_nRange * 1.5);
  UNIT_AddFiringTableLaunchValue(m_nRange);
  if (m_nUnitType == 4) m_dFlankArmour *= 1.2;
  m_dSpeed = 1.0;
  m_dVerticalSpeed = 0.0;
  m_nLevel = 50;
  m_nCounterBase = 50;
  m_nFatigue = 0;
  m_nStrength = m_nMaxStrength;
  m_nReach = static_cast<int8_t>(static_cast<int>(m_nReach * 1.9));
  m_nAttack = static_cast<int32_t>(m_nAttack * 1.4);
  m_nDefence = static_cast<int32_t>(m_nDefence * 2.0);
  m_dMorale *= 2.5;
  m_dMaxGuard = GetMaxGuardForDefence(m_nDefence);

  const CPerson* pGeneral = m_pDivision ? m_pDivision->m_pGeneral : nullptr;
  const CNation* pNation = pGeneral ? pGeneral->GetNation() : nullptr;
  if (pNation) {
    if (pNation->m_dwVariantBits & kTechFastReload)
      m_nReloadFrames = static_cast<int32_t>(m_nReloadFrames * 0.7);
    if (pNation->m_dwVariantBits & kTechStrongerBlows) {
      m_nAttack = static_cast<int32_t>(m_nAttack * 1.1);
      m_nMissileDamage = static_cast<int32_t>(m_nMissileDamage * 1.1);
    }
  }
  m_dGuard = m_dMaxGuard;
  m_dMoraleFactor = 1.0;
  m_dBaseSpeed *= 0.85;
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
