// The command level between a division and its units. A division creates up to four battalions
// (numbers 0..3) from their set-up records; a battalion creates its units, owns them and deletes
// them, keeps its own copy of the order it was given and watches six sectors around itself
// (0 front, 1 own area, 2 rear, 3 far front, 4 left, 5 right, each in three depth bands).
// Here are its fields, its construction and destruction, and the read-mostly queries the
// division, the units and the battle mode ask of it.
#pragma once

#include <cstdint>
#include <memory>

#include "command/BattAction.h"
#include "command/Order.h"
#include "command/OrderList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "persons/Reward.h"
#include "units/UnitList.h"

class CArmy;
class CBattFormation;
class CBattFormationList;
class CBattleResults;
class CBattalionInfo;
class CBattlefield;
class CDivision;
class CFormationSet;
class CPerson;
class CProjectile;
class CSoundX;
class CUnit;

constexpr int BATTALION_SECTORS = 6;
constexpr int BATTALION_SECTOR_LISTS = 36;
constexpr int BATTALION_SECTOR_RECTS = 18;
// The battlefield's kind list whose defence points the open-ground test counts.
constexpr int BATTALION_OPEN_GROUND_KIND_LIST = 10;

class CBattalion {
 public:
  // Builds the battalion and its units from the set-up record.
  CBattalion(int nBattID, CBattlefield* pBattlefield, CFormationSet* pFormationSet,
             const CBattalionInfo& info);
  CBattalion(const CBattalion&) = delete;
  CBattalion& operator=(const CBattalion&) = delete;
  // Empties the sector lists (their units belong to others), deletes the orders and the units.
  virtual ~CBattalion();

  // Stores the formation list and the formation of that id, the battlefield, position and
  // facing, the army id, and counts the units listed so far as living, active and present.
  bool Init(CBattFormationList* pFormationList, int32_t nFormationID, CBattlefield* pBattlefield,
            const CPoint2i& ptPosition, const COrientation& facing);
  // Every state field to its start value.
  void Reset();

  // The first unit; null when there is none, or when it is dying and bAllowDying is clear, off
  // the field and bMustBeOnField set, or lost and bAllowLost clear.
  CUnit* GetLeadUnit(bool bAllowDying, bool bMustBeOnField, bool bAllowLost) const;
  // Spacing factor of the formation slots: 0.9 in division 0, else 1.25, times 1.25 for types 0
  // and 1, 2.4 for type 2, 5 for type 4, 3 for type 7.
  float GetSlotScale() const;

  // Position and rectangles.
  CPoint2i GetPosition() const { return m_ptPosition; }
  COrientation GetOrientation() const { return m_Orientation; }
  // Position of unit number 0, (-1000, -1000) without one.
  CPoint2i GetLeadUnitPosition() const;
  // Mean position (truncating) of the counted units of the list (recall cooldown 0, on the
  // field, and not lost unless bIncludeLost); (-1000, -1000) when none counts.
  static CPoint2i GetUnitsCentre(const CUnitList& list, bool bIncludeLost);
  CPoint2i GetUnitsCentre(bool bIncludeLost) const {
    return GetUnitsCentre(m_UnitList, bIncludeLost);
  }
  // Mean position of the units neither recalled nor lost (the old position without any), moved
  // to the nearest free point.
  CPoint2i ComputeCentre() const;
  // Bounding rectangle of the counted units that are not lost; (INT_MAX, INT_MAX, 0, 0) when
  // none counts.
  CRect2i GetBattalionOccupiedRect() const;
  // The square around the concentration point (half side 15 per active unit, 20 for type 2)
  // cut to the occupied rectangle; the zero rectangle for a destroyed battalion or one without
  // active units.
  CRect2i GetBattalionConcentrationRect() const;
  // The position moved by the factor towards the centre of the area.
  CPoint2i GetPointTowards(const CRect2i& area, double dFactor) const;
  // The union of the sector's three band rectangles.
  CRect2i GetSectorArea(int nSector) const;
  // The facing the sector rectangles are laid out from: small turns are not followed.
  COrientation GetSectorHeading() const;

  // Tests.
  bool IsSiegeType() const { return m_nBattType == 3 || m_nBattType == 6; }
  bool IsLineType() const { return m_nBattType == 0 || m_nBattType == 1 || m_nBattType == 3; }
  bool IsFrontThreatened() const;
  bool IsOwnAreaThreatened() const;
  bool IsRearThreatened() const;
  bool IsFarFrontThreatened() const;
  bool IsLeftThreatened() const;
  bool IsRightThreatened() const;
  bool HasGeneralInOwnArea() const;
  bool IsHoldingGround() const;
  bool IsFarFromTarget() const;
  bool IsFartherThan(const CPoint2i& ptFrom, int nMargin) const;
  // IsFartherThan's path test alone, also on a two-sided field (where IsFartherThan is false).
  bool IsPathFartherThan(const CPoint2i& ptFrom, int nMargin) const;
  bool IsStationaryAction() const;
  bool MayReact() const;
  bool CanEngage() const;
  bool HasArrived() const;
  // Where the units' centre stands once every unit stands in its slot of the action's formation
  // around the action's target point (on open ground, where the units form up in slots); the
  // target point itself otherwise.
  CPoint2i GetFormedCentre() const;
  bool IsAwayFromOrderTarget() const;
  // Also sets m_bAllUnitsLost.
  bool AreUnitsInPlace();
  // Few defence points of the battlefield's shooting terrain objects around the concentration
  // rectangle (at most 10 inside it for a castle defender's division 0, else at most 3 within
  // 200 of it).
  bool IsOnOpenGround() const;

  // Other queries and small operations.
  CPoint2i GetOrderTarget() const { return m_Order.GetTargetPoint(); }
  // 2 on the wall-top layer (state bit 0x10), else 1.
  int GetPathClass() const { return (m_dwStateFlags & 0x10) ? 2 : 1; }
  void UpdateEngageRange();
  double GetFightingShare() const;
  int CountUnitsOnField() const;
  void CollectFarFrontEnemies(CUnitList& out) const;
  CUnit* FindUnitUsingObject() const;
  CUnit* FindUnitLeavingLadder() const;
  void SyncStructureFlag();
  void SetSoundLevel(int nLevel);
  int GetTotalBlowDamage(bool bSkipLost) const;
  int GetTotalDefence(bool bSkipLost) const;
  int GetCombatStrength(bool bActiveOnly, bool bNotLost) const;
  int GetAverageMorale() const { return m_UnitList.GetAverageMorale(); }
  int GetAverageStrength() const { return m_UnitList.GetAverageStrength(); }
  int GetAverageFatigue() const { return m_UnitList.GetAverageFatigue(); }
  // Also stored in m_dAverageMoraleFactor.
  double GetAverageMoraleFactor();
  void UpdateMoraleFactors() { m_UnitList.UpdateMoraleFactors(); }
  // Before the battle: the command factor and the units' level, attack, defence, morale and
  // fatigue from the battalion's commander, the division's general and the army's commander
  // (nothing with game-flags bit 0x40). The first value is not used; the units start with
  // fatigue 5000 less the share of it.
  void DeriveUnitAbilities(double dSpare, double dFatigueShare);

  // Sectors and intelligence (BattalionSectors.cpp).
  // Empties the 36 sector lists and lays the 18 band rectangles out around the base rectangle
  // (the concentration rectangle when the base is a point); nothing for a destroyed battalion.
  // An invalid battalion type keeps its old rectangles.
  void UpdateIntelligence(const CRect2i& rcBase);
  // The base rectangle, at least 200 on each axis, moved one step and 1.1 x scale steps towards
  // the sector heading (GetSectorHeading, passed in: the sectors of one update share it) plus the
  // eighth-turns given: the far one alone, or both united.
  CRect2i GetSectorRect(const CRect2i& rcBase, const COrientation& sectorHeading,
                        int nRelativeDirection, double dScale, bool bShiftOnly) const;
  // The base rectangle, an axis below 150 widened to 200.
  CRect2i GetOwnAreaRect(const CRect2i& rcBase) const;

  // Situation check (BattalionSituation.cpp): on every working call the objective steps, then
  // at most one reaction to the sectors by battalion type and order type.
  void CheckSituation();

  // Tactics and objective steps (BattalionTactics.cpp).
  // Every free unit engages an enemy of the busiest band of the own area, or goes back to its
  // slot (the lone-unit step in a battalion of at most 3 active units).
  void EngageOwnArea();
  // The self-started charge (order type 4, 300 working calls, the order resumes afterwards);
  // false when refused.
  bool ChargeEnemyConcentration();
  // Order type 4 at the front enemies for 80 working calls, then the order resumes.
  void AdvanceOnFrontEnemies();
  // Order type 32 to the point for 100 working calls, then the order resumes.
  void MoveToPoint(const CPoint2i& pt);
  // The ladder carrier's order to a free approach point of the nearest castle wall; the point.
  bool FindStructureTarget(CPoint2i* pOut);
  // Order type 8 to the wall for 200 working calls; the order does not resume.
  void MoveToStructure(const CPoint2i& pt);
  // Free climbers to the raised ladders near the battalion; whether an order was given.
  bool AssignStructureTasks();
  bool SendUnitsToFlags();
  bool InterceptEnemyGenerals();
  bool SendUnitsToTowers();
  // Units standing in place join the fights the battalion's units are in.
  void JoinFight();

  CBattlefield* m_pBattlefield = nullptr;
  CSoundX* m_pSound = nullptr;  // not owned
  CDivision* m_pDivision = nullptr;
  CArmy* m_pArmy = nullptr;
  int32_t m_nArmyID = -1;
  int32_t m_nDivID = -1;
  int32_t m_nBattID = -1;
  CPoint2i m_ptPosition{-1000, -1000};
  COrientation m_Orientation;
  int32_t m_nSectorMinEnemies = 1;
  int32_t m_nTacticCountdown = 0;
  COrderList m_OrderList;  // owning
  CPt2iList m_WaypointList;
  int32_t m_nWaitCounter = 0;
  double m_dEngagement = 0.0;
  CPoint2i m_ptFarFrontEnemyCentre{-1000, -1000};
  CPoint2i m_ptFrontEnemyCentre{-1000, -1000};
  uint8_t m_nFrontEnemyCount = 0;
  bool m_bMostlyInMelee = false;
  bool m_bHasActiveUnits = true;
  bool m_bIsStillInTheBattlefield = true;
  bool m_bIsDestroyed = false;
  bool m_bStuck = false;
  double m_dCommandFactor = 0.0;
  double m_dNationFactor = 0.0;  // the army's nation morale factor, averaged in at preparation
  bool m_bManningDefences = false;
  double m_dAverageMoraleFactor = 0.0;
  int32_t m_nPresentUnitCount = 0;
  int32_t m_nActiveUnitCount = 0;
  CBattalion* m_pRejoinBattalion = nullptr;
  CReward m_Reward;
  int32_t m_nResultUnitCount = 0;
  bool m_bCanAttack = true;
  bool m_bFarFromTarget = false;
  int32_t m_nEngageRange = 0;
  bool m_bHoldPosition = false;
  CBattalion* m_pLastShooterBattalion = nullptr;
  uint8_t m_nMissileHits = 0;
  uint8_t m_nTacticKind = 0;
  int32_t m_nSoundLevel = 8000;
  uint8_t m_nInitialUnitCount = 0;
  bool m_bTacticActive = false;
  bool m_bResumeOrder = false;
  COrder m_Order;
  COrder m_PrevOrder;
  int32_t m_nBattType = 0;
  CUnitList m_ScratchUnits;
  CUnitList m_UnitList;  // owning: the destructor deletes the units
  uint8_t m_nActionCallCount = 0;
  COrderList m_PendingOrders;  // owning
  bool m_bOrderComplete = true;
  bool m_bAllUnitsLost = false;
  CBattAction m_Action;
  CBattFormationList* m_pFormationList = nullptr;
  CBattFormation* m_pFormation = nullptr;
  CPerson* m_pCommander = nullptr;  // not owned
  int32_t m_nUnitCount = 0;
  CPt2iList m_PositionTrail;
  // Enemies of sector s, band b at s x 3 + b; friends at 18 + s x 3 + b. Not owning.
  CUnitList m_aSectorUnits[BATTALION_SECTOR_LISTS];
  CRect2i m_aSectorRects[BATTALION_SECTOR_RECTS];
  uint32_t m_dwStateFlags = 0;

  // Morale and losses (BattalionMorale.cpp).
  // The change for every unit on the field, through the unit's morale rule.
  void AdjustMorale(int nDelta);
  // The division's morale step for a battalion with active units while its general lives.
  void ApplyPresenceMorale();
  // Books a unit that died or left (once per unit) and recounts the active and present units;
  // tells the division when the battalion is spent.
  void OnUnitLost(CUnit* pUnit);
  // The living units take the numbers 0.. in list order, the lost ones the numbers after them.
  void RenumberUnits();
  // The casualty step: draws for every living unit whether it falls (command units never do),
  // then every unit drawn for loses morale and tires by the rate.
  void ApplyCasualties(double dRate, double dSpread);

  // Battle results (BattalionResults.cpp).
  // Counts every unit once as dead, lost (the rally of the lord, general and commander weighs
  // against the troops that left) or remaining, books the dead and lost in the reward record and
  // fills the record's merit, commander and type.
  void FillBattleResults(CBattleResults* pResults);

  // Selection (BattalionSelection.cpp): every unit's mini-map dot shown or hidden.
  void SetSelected(bool bSelected);

  // Unit orders and sector responses (BattalionOrders.cpp). Every order a unit gets from its
  // battalion passes through GiveUnitOrder, which only reads the order: the unit keeps a copy.
  // A unit carrying or placing a ladder, or dead, takes no order but withdrawal (5); a lost unit
  // takes only withdrawal. With bReplace the order becomes the unit's own (locked for nLockFrames
  // frames); without it the unit makes a detour to the order's point and keeps its order.
  void GiveUnitOrder(CUnit* pUnit, const COrder& order, bool bConfirm, bool bReplace,
                     int nLockFrames, CUnit* pIgnoredUnit);
  // The same for the unit with the number (nothing without one).
  void GiveUnitOrderByNumber(int nUnitNumber, const COrder& order, bool bConfirm, bool bReplace,
                             int nLockFrames, CUnit* pIgnoredUnit);
  // The free units go for the enemies of the busiest band of sector 0, 2, 4 or 5.
  void EngageFront();
  void EngageRear();
  void EngageLeft();
  void EngageRight();
  // Every unit not lost to its slot of the formation around the point, facing as the slot does.
  void FormUpInSlots(int nOrderType, const CPoint2i& ptBase, CBattFormation* pFormation);
  // Siege types: the lead unit stays 50 behind the second unit.
  void KeepLeadPairTogether();
  // A unit strayed from the lead unit seeks and engages near it; null: every such unit.
  void MoveLoneUnit(CUnit* pUnit);
  // Up to three nearby free units attack each standing enemy army flag within 800; true when
  // any order was given.
  bool AttackEnemyArmyFlags();
  // The units near the enemy lord's unit close in on it; true when the lord stood within reach.
  bool AttackEnemyLord();

  // Order intake, route legs and deployment (BattalionRoute.cpp). Orders flow pending -> route
  // legs -> the action -> unit orders -> completion -> next leg -> the hold action -> the
  // division told once.
  // The single entry point: queues the order (null continues the work); with bNewOrder the legs
  // in progress give way to it. False when the battalion has no active unit left (the order is
  // dropped).
  bool HandleOrder(std::unique_ptr<COrder> pOrder, bool bNewOrder);
  // Replaces the legs by those to the order's target (the order itself is the last leg unless
  // the route runs past the leg limit); false without an order.
  bool PlanRoute(std::unique_ptr<COrder> pOrder);
  // The next leg from the start, or null when the final order itself is the last one. Points of
  // the route that a leg reaches are taken off its front.
  std::unique_ptr<COrder> PlanNextLeg(const CPoint2i& ptStart, const COrientation& heading,
                                      const COrder& final, CPt2iList& route);
  // Every unit's order for the current action off open ground: defence points of nearby castle
  // objects when the battalion may man them, else the slots of battalion formation 16.
  void DeployUnits(int nBehaviour, const CPoint2i& ptTarget, CBattFormation* pFormation);
  // The end of every working step: with enough units in place, the next leg starts.
  void CheckOrderDone();
  // The route points the battalion's units follow.
  void GetRoute(CPt2iList& out);
  // The unit behaviour of an action type for this battalion's type.
  int GetUnitBehaviourForAction(int nActionType) const;

  // The battalion step (BattalionStep.cpp). Every frame the position follows the units; on its
  // own frame (counter mod 8 = battalion number) the battalion refreshes its state, reacts,
  // every fifth working call recomputes its engagement, and checks its order. False when the
  // battalion may not act (its division is not in the battle, it is destroyed or gone, or it
  // has no active unit); true otherwise.
  bool Action();
  void UpdateState();
  void UpdateEngagement();

  // Missile hits taken (BattalionMissileHits.cpp).
  // A projectile struck one of the battalion's units: the hit is counted while the count and the
  // projectile's damage are both below 128; its shooter's battalion is remembered in every case.
  void OnMissileHit(CProjectile* pProjectile);

 private:
  // Enemies and friends counted in the three bands of a sector.
  int CountSectorEnemies(int nSector) const;
  int CountSectorFriends(int nSector) const;
  bool IsSectorThreatened(int nSector) const;
  // The sector response: band choice, hold test, then one engage order per free unit.
  void EngageSector(int nSector, bool bHoldTestWhenHolding, bool bScatter, int nLockFrames);
  // Makes the front leg the action and gives the units their orders for it.
  void StartFrontOrder();

  // Situation check and tactics.
  void ReactAsFieldBattalion();
  void ReactAsSiegeBattalion();
  void EngageRearWhenThreatened();
  // Back to a point short of the rear sector's middle band, or the fight in the own area where
  // the field's edge leaves no room.
  void BackOff();
  // Of the sector's three bands, the one whose enemies outnumber the others by 1.3 (from the
  // middle one): the band both the sector responses and the own-area fight go for.
  int ChooseBusiestBand(int nSector) const;
  // Back to the unit's formation slot when it stands farther than its speed from it.
  void ReturnUnitToSlot(CUnit* pUnit);
  // Drops the pending orders, takes the order as new and runs it for the working calls.
  void StartTactic(const COrder& order, int nCountdown, bool bResume);
  // The battalion's facing, or the division's while its formation id is -999 or 8.
  COrientation GetTacticFacing() const;
  bool MayAssaultStructure() const;
  // Up to three free units at the approach points of each standing object of the kind list.
  bool SendUnitsToObjects(int nKindList, int nUnitOrderType);
};
