// One fighting body of a battalion. Only the part that the unit actions, unit lists and unit-type
// table work on is here: the fields they read and write, the rank tests, the target priority, the
// blow damage, the morale and skill factors and the copy of the unit-type statistics. Creation,
// behaviours, movement and combat join this class with the battalions that own the units.
#pragma once

#include <cstdint>

#include "command/AttackableObj.h"
#include "command/Order.h"
#include "foundation/geometry/Rect2i.h"
#include "units/UnitAction.h"

class CArmy;
class CUnitTypeData;

class CUnit : public CAttackableObj {
 public:
  // The reset state: alive, on the field, kind bit 0 set, position (-1000, -1000).
  CUnit();
  ~CUnit() override = default;

  // 0 when not alive; 100 army commander, 70 division general; else 60 below 50 hit points, 30.
  int GetTargetPriority() const override;
  int GetMaxAttackers() const override { return 5; }

  bool IsArmyCommander() const { return m_nUnitNum == 0 && m_nBattID == 0 && m_nDivID == 0; }
  bool IsDivisionGeneral() const { return m_nUnitNum == 0 && m_nBattID == 0 && m_nDivID != 0; }
  // 2 on a wall top (state bit 0x10), else 1.
  int GetLayer() const { return (m_dwStateFlags & 0x10) ? 2 : 1; }
  // max(14, trunc(attack x skill factor x morale factor)).
  int GetBlowDamage() const;
  // The army's morale bonus plus the unit's morale, truncated.
  int GetEffectiveMorale() const;
  // m_dMoraleFactor = min(2, ln((morale / 30 + 1) x 0.15) x 0.55 x 0.9 + 0.1).
  void UpdateMoraleFactor();
  // m_dSkillFactor = ln((level + 1) x 0.1) x 0.55.
  void UpdateSkillFactor();
  // The 13 statistics of a unit-type record into the fields of the same names.
  void CopyUnitTypeStatistics(const CUnitTypeData& data);

  bool m_bAlive = true;
  bool m_bLost = false;
  bool m_bOnField = true;
  int32_t m_nUnitType = 4;
  int32_t m_nMeleeContactTimer = 0;
  int32_t m_nRecallCooldown = 0;
  uint8_t m_nTargetedBy = 0;
  uint32_t m_dwStateFlags = 0;
  float m_fVisibility = 1.0f;
  COrder m_Order;
  CUnitAction m_Action;

  int8_t m_nReach = 0;
  double m_dFrontArmour = 0.0;
  double m_dRearArmour = 0.0;
  double m_dFlankArmour = 0.0;
  int32_t m_nAttack = 0;
  int32_t m_nMissileDamage = 0;
  int32_t m_nReloadFrames = 0;
  int32_t m_nRange = 0;
  int32_t m_nDefence = 0;
  int32_t m_nLevel = 50;
  int32_t m_nStrength = 200;
  int32_t m_nFatigue = 0;
  double m_dSpeedScale = 0.0;
  double m_dBaseSpeed = 0.0;
  int32_t m_nMaxStrength = 200;
  double m_dMorale = 0.0;
  double m_dMoraleFactor = 1.0;
  double m_dSkillFactor = 0.0;
  int32_t m_nEmoteTimer = 0;
  int32_t m_nEmote = 0;

  CArmy* m_pArmy = nullptr;
  int32_t m_nUnitID = -1;
  int32_t m_nBattID = -1;
  int32_t m_nDivID = -1;
  int32_t m_nArmyID = -1;
  int32_t m_nUnitNum = -1;
  // Written only by CUnitList::CollectWithinRadiusSorted.
  int32_t m_nSortKey = 0;

  // Moves the unit; with bUpdateCells its footprint at the new position is registered in the
  // battlefield's cells (the unit must then know its battlefield).
  void SetPosition(const CPoint2i& pt, bool bUpdateCells);
  // The footprint moved to the unit's position.
  CRect2i GetPlacedFootprint() const { return m_rcFootprint.Translated(m_ptPosition); }

  // Set burning by a fire or a falling burning object.
  void SetBurning(const void* pSource) {
    m_bBurning = true;
    m_pBurnSource = pSource;
  }
  bool m_bBurning = false;
  const void* m_pBurnSource = nullptr;

  // Friendly: the relation of this unit's army towards the other unit's army index is 1 (units
  // without an army: the same army index).
  bool IsFriendlyTo(const CUnit* pOther) const;
  // The unit carries the general's marker.
  bool m_bGeneralMarker = false;
  // Height of the unit above the map's zero level.
  double m_dAltitude = 0.0;
  // Army index 0..3: the list of the battlefield cells the unit is filed in.
  int32_t m_nArmyIndex = 0;
  // Whether the unit is present on the map (queries skip absent units).
  bool m_bPresent = true;
  // Footprint relative to the position, and the absolute rectangle the battlefield keeps.
  CRect2i m_rcFootprint{-5, -5, 5, 5};
  CRect2i m_rcUnit{0, 0, 0, 0};
};
