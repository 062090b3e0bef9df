// One fighting body of a battalion: its ranks, statistics, order and timers. A battalion creates
// its units from their creation records, owns them and deletes them. Here are the creation with
// the unit-type statistics, the fields the command levels read, the rank tests, the target
// priority, the blow damage and the morale and skill factors; behaviours, movement and combat
// join this class later.
#pragma once

#include <cstddef>
#include <cstdint>

#include "command/AttackableObj.h"
#include "command/Order.h"
#include "command/OrderList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/geometry/Vector2d.h"
#include "foundation/strings/MyString.h"
#include "units/FiringTable.h"
#include "units/UnitAction.h"

class CArmy;
class CBattalion;
class CDDSprite;
class CDivision;
class CProjectile;
class CSoundX;
class CTerrain;
class CTerrainList;
class CUnitTypeData;

// The animations of a unit's sprite sheet, in the order of its frame ranges.
enum EUnitAnim {
  UNIT_ANIM_WALK = 0,
  UNIT_ANIM_RUN,
  UNIT_ANIM_MOVE_A,
  UNIT_ANIM_MOVE_B,
  UNIT_ANIM_MARCH,
  UNIT_ANIM_ATTACK_FRONT,
  UNIT_ANIM_ATTACK_SIDE,
  UNIT_ANIM_ATTACK_SHOOT,
  UNIT_ANIM_STAND,
  UNIT_ANIM_DIE,
  UNIT_ANIM_FALL,
  UNIT_ANIM_CLIMB,
  UNIT_ANIM_COUNT
};
constexpr int UNIT_ANIM_RANGE_VALUES = 2 * UNIT_ANIM_COUNT;
// State bit of a unit falling from a height.
constexpr uint32_t UNIT_STATE_FALLING = 0x8;

class CUnit : public CAttackableObj {
 public:
  // The reset state: alive, on the field, kind bit 0 set, position (-1000, -1000).
  CUnit();
  // A battalion's unit number nUnitNum of the type, placed at the point with the heading: ranks
  // and links from the battalion, the statistics from its army's unit-type table or the built-in
  // values, and the cells it stands on registered in the battlefield.
  CUnit(int nUnitNum, CBattlefield* pBattlefield, const CPoint2i& ptPosition,
        const COrientation& heading, int nUnitType, CBattalion* pBattalion);
  // Deletes the unit's orders; a battalion's unit also leaves the battlefield's cells. The firing
  // table and its launch values belong to the battle, which frees them once: a unit leaves them
  // alone.
  ~CUnit() override;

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
  // A nation's combat bonus as a fraction: bows and guns (types 6 and 9) shoot farther by a tenth
  // of it, the others strike harder by it, and the level rises by half of it (at most 99).
  void ApplyCombatBonus(double dFraction);
  // The 13 statistics of a unit-type record into the fields of the same names.
  void CopyUnitTypeStatistics(const CUnitTypeData& data);
  // The creation statistics of the unit's type: from the army's table or the built-in values
  // (civilizations 6 and 9), then the creation scaling and the nation's technology bonuses.
  void LoadUnitTypeStatistics();
  // Guard points for a defence value: 15, 20, 22, 25, 30 or 35 (defence at most 14, below 20, at
  // most 24, below 30, below 40, 40 and above), times 200.
  static double GetMaxGuardForDefence(int nDefence);
  // Stores the battlefield and the heading and places the unit at the point again.
  void Place(CBattlefield* pBattlefield, const CPoint2i& ptPosition, const COrientation& heading);
  // Closer than 50 to the target point of the unit's order.
  bool IsNearOrderTarget() const;

  // Counts the changes to what the armies' sector filing reads of the battle's units: which units
  // the battlefield lists, and each one's presence (m_bPresent, m_bAlive, m_bLost, m_bOnField),
  // position, footprint and owner. Whoever writes one of those notes it here; while the count
  // stands, the armies of a frame keep the filing's index without looking at every unit again.
  // One count for every battlefield of the process: another battle's changes only cost a rebuild.
  static uint64_t GetFilingChanges() { return s_nFilingChanges; }
  static void NoteFilingChange() { ++s_nFilingChanges; }

  // What every army's look over the field reads of each unit each frame (whether it stands on
  // the field, where, and whose it is) lies together, beside the position of the base class, and
  // so does what a moving unit's blockage scan reads of the units near it: the walks over
  // thousands of units then wait for one or two lines of memory per unit, not four.
  bool m_bAlive = true;
  bool m_bLost = false;
  bool m_bOnField = true;
  // Whether the unit is present on the map (queries skip absent units).
  bool m_bPresent = true;
  // Army index 0..3: the list of the battlefield cells the unit is filed in.
  int32_t m_nArmyIndex = 0;
  CArmy* m_pArmy = nullptr;
  // With the army, what the battlefield's blockage scan reads of each unit it meets.
  int32_t m_nUnitType = 4;
  uint32_t m_dwStateFlags = 0;
  // Footprint relative to the position, and the absolute rectangle the battlefield keeps.
  CRect2i m_rcFootprint{-5, -5, 5, 5};
  CRect2i m_rcUnit{0, 0, 0, 0};
  int32_t m_nMeleeContactTimer = 0;
  int32_t m_nRecallCooldown = 0;
  uint8_t m_nTargetedBy = 0;
  float m_fVisibility = 1.0f;
  // The local player sees the unit while more than half of it shows.
  bool IsVisibleToPlayer() const { return m_fVisibility > 0.5f; }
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

  double m_dShockValue = 0.0001;
  int32_t m_nStepCooldown = 0;
  bool m_bReplanRequested = false;
  int32_t m_nLastTurnFrame = -1;
  bool m_bPathInvalid = true;
  // Set every frame by the battlefield: the unit fights or its battalion is engaged.
  bool m_bCloseToEnemies = false;
  bool m_bFighting = false;
  bool m_bLossCounted = false;
  CUnitList m_lstTargetingUnits;
  CUnitList m_lstNearbyUnits;
  int32_t m_nRecentDamage = 0;
  CRect2i m_rcBody{-3, -3, 3, 3};
  CRect2i m_rcMoveBody{-3, -3, 3, 3};
  int32_t m_nBusyTimer = 0;
  CVector2d m_vVelocity;
  CVector2d m_vPosition;
  CVector2d m_vPrevPosition;
  CVector2d m_vLastMove;
  int32_t m_nArrivalTolerance = 0;
  double m_dMaxGuard = 0.0;
  double m_dGuard = 0.0;
  bool m_bFirstUnit = false;
  int32_t m_nDistToDivisionTarget = -1;
  int32_t m_nDistToDivision = -1;
  // Owning: waypoint orders still to be carried out, the front first.
  COrderList m_OrderList;
  int32_t m_nStepsSincePlan = 0;
  COrientation m_hDesiredHeading;
  uint32_t m_dwCellFlags = 0;
  uint32_t m_dwMiscFlags = 0;
  // The unit stands where its battalion wants it.
  bool m_bInPlace = true;
  int32_t m_nMomentum = 0;
  int32_t m_nCounterBase = 50;
  double m_dSpeed = 1.0;
  double m_dVerticalSpeed = 0.0;
  // Not owned: the ladder the unit carries or stands on, and the object it works on.
  CTerrain* m_pUsedObject = nullptr;
  CTerrain* m_pTargetObject = nullptr;
  int32_t m_nBreakOffTimer = 0;
  CSoundX* m_pSound = nullptr;  // the game's sound object; not owned
  CBattalion* m_pBattalion = nullptr;
  CDivision* m_pDivision = nullptr;
  COrientation m_hPrevHeading;
  COrientation m_hHeading;
  int32_t m_nHoldTimer = 0;
  int32_t m_nBurnTimer = -1;
  bool m_bReachedWallTop = false;
  CUnit* m_pGuideUnit = nullptr;
  bool m_bPlanSlot = true;

  int32_t m_nUnitID = -1;
  int32_t m_nBattID = -1;
  int32_t m_nDivID = -1;
  int32_t m_nArmyID = -1;
  int32_t m_nUnitNum = -1;
  // The key of the sorted insertions (CUnitList::InsertSorted) its writers prepare.
  int32_t m_nSortKey = 0;

  // Moves the unit; with bUpdateCells its footprint at the new position is registered in the
  // battlefield's cells (the unit must then know its battlefield).
  void SetPosition(const CPoint2i& pt, bool bUpdateCells);
  // The footprint moved to the unit's position.
  CRect2i GetPlacedFootprint() const { return m_rcFootprint.Translated(m_ptPosition); }

  // Position and shape. The exact position is m_vPosition; m_ptPosition is its rounded copy and
  // m_rcUnit the absolute rectangle under which the unit is filed in the battlefield cells.
  CPoint2i GetPosition(bool bWithOffset) const;
  CRect2i GetRect() const { return m_rcUnit; }
  COrientation GetOrientation() const { return m_hHeading; }
  // Each reports whether the stored heading is a valid one (above -1000).
  bool SetDesiredHeading(const COrientation& heading);
  bool SetHeading(const COrientation& heading);
  // Moves the exact position; with bUpdateCells and a new integer position the unit is filed
  // under its body (bUseBody) or its moving rectangle there. The first call after the reset
  // leaves the previous position unset, later ones record the old position once.
  void SetPosition(const CVector2d& pos, bool bUpdateCells, bool bUseBody);
  // Whether a movement step tests the body rectangle (else the moving rectangle).
  bool UsesBodyRect() const;

  // Movement.
  // The step of the given length along the direction turned by whole degrees, and the cell flags
  // at its end (0 while it stays in the unit's 16 x 16 block); nothing moves.
  void ComputeStep(const CVector2d& direction, int nTurnDegrees, double dLength, CVector2d* pStep,
                   uint32_t* pdwCellFlags);
  // Tries to move to the exact position; true when the unit moved. A blocked step only counts.
  bool StepTo(const CVector2d& newPos, bool bAllowObstacleWork);
  // One frame of speed towards the base speed times the throttle, after slope, water, slow
  // ground and fatigue; never below the crawl speed.
  void UpdateSpeed(double dThrottle);
  void MoveTo(uint8_t nModeA, uint8_t nModeB, int nValue, const CPoint2i& destination,
              uint8_t nFlag);
  void UpdateArrivalTolerance();

  // Geometry.
  bool IsNear(const CPoint2i& pt, int nDistance, bool bAddTolerance) const;
  bool IsActionTargetNearerThanSelf() const;
  bool HasArrived(bool bIgnoreAltitude, bool bCheckHeading) const;
  // Within one 16-step of the heading.
  bool IsFacing(const COrientation& heading) const;
  // The other unit's heading lies three or four eighth-turns clockwise from this one's.
  bool IsFacingOpposite(const CUnit* pOther) const;
  bool IsFacingLikeDivision() const;
  // The other unit stands in the rear 135 degrees.
  bool IsUnitBehind(const CUnit* pOther) const;

  // State and ranks.
  bool IsCommandUnit() const { return m_nUnitNum == 0; }
  bool IsBattalionLeader() const { return m_nUnitNum == 0 && m_nBattID != 0; }
  bool IsActive() const;
  bool IsOut() const;
  bool IsEngaged() const;
  // The battalion may not give the unit new work.
  bool IsBusy() const;
  bool IsMeleeType() const;
  bool IsRangedType() const { return m_nUnitType == 6 || m_nUnitType == 9; }
  bool IsUnitType9() const { return m_nUnitType == 9; }
  bool IsChargeResistant() const;
  bool CanBePushed(bool bAnyType) const;
  bool FollowsGuidePath() const { return !IsCommandUnit() && (m_dwStateFlags & 0x2000); }
  bool IsDivisionMoving() const;
  double GetArmyVisibility() const;
  // -1 without an army.
  int GetNationID() const;
  int GetDefence() const { return m_nDefence; }
  int GetMoraleReference() const { return 6000; }
  // Measured: the step length times the speed scale; otherwise the momentum.
  double GetSpeed(bool bMeasured) const;
  double GetStepLength() const;
  // A draw on the simulation's stream 0.
  int Random(int nLo, int nHi, int nLine) const;
  // An allied unit (not this one) strictly within the distance, straight ahead (or, wide, within
  // one eighth-turn to the left as well).
  bool HasAllyAhead(int nDistance, bool bWide) const;

  // Combat values and target choice (UnitCombat.cpp, UnitTargets.cpp). Percent chances are
  // whole numbers that the behaviours draw against.
  // Blend of the division general's rating (leadership for troop type -1, else his skill with the
  // troop type) and the army lord's leadership with the lord's weight, 0..1.
  double GetCommandFactor(double dLordWeight, int nTroopType) const;
  int GetHitChance(const CUnit* pTarget) const;
  // The chance 0..90 that a charge at the target hits; *pnDamage gets the charge damage.
  int EvaluateCharge(const CUnit* pTarget, int* pnDamage) const;
  int GetBlockChance() const;
  int GetBlockValue() const;
  int GetStepAsideChance(const CUnit* pAttacker, int nDistance) const;
  // A draw 1..100 at or below it makes the unit ignore the attacker.
  int GetCounterValue(const CUnit* pAttacker) const;
  bool IsWithinOrderReach(const CPoint2i& pt, int nExtra) const;
  int GetStandChance(const CUnit* pEnemy) const;
  int GetEngageRadius() const;
  int GetSearchRadius() const;
  // The nearest suitable unit of the list in the area (see the source); counts it as targeted.
  CUnit* ChooseTargetInRect(const CRect2i& area, CUnitList* pCandidates, bool bSkipSightTest,
                            int nLayer);
  int GetBreakOffChance() const;
  // The special items of a division general's unit's general (0 for every other unit): the
  // damage his blows add, the morale his hits take (0 or negative), and the hit points his
  // troops of the type gain (type 0: regained at each planning step; any other type: added to
  // the maximum when the abilities are set).
  int GetGeneralAttackBonus() const;
  int GetGeneralMoraleBlow() const;
  int GetGeneralTroopBonus(int nTroopType) const;

  // Morale, strength, fatigue, timers and loss (UnitMorale.cpp). Every morale change of the
  // game reaches the units through AdjustMorale, which weighs it by the command and the skill.
  void AdjustMorale(double dDelta);
  // Adds trunc(amount), at most to the maximum; whether amount > 0 and the unit was below it.
  bool Heal(double dAmount);
  void ApplyAbilityBonus(double dBonus);
  void ResetMaxGuard() { m_dMaxGuard = GetMaxGuardForDefence(m_nDefence); }
  // The guard maximum for the division's order; the guard is cut to it.
  void UpdateMaxGuard();
  // Once a frame: counts the timers down and restores the guard.
  void TickTimers();
  // From the planning step: the fatigue of a long battle.
  void UpdateBattleFatigue();
  // Fatigue never below 0, never back below 800 once reached, never above 10000; the result is
  // the new value before the 800 floor (10000 when capped).
  int AddFatigue(int nDelta);
  // Books a unit whose hit points are gone, once: the morale losses of its ranks and the
  // battalion's booking.
  void OnLost();
  // A command unit left without hit points: its battalion's commander may keep it alive with 1.
  void CheckGeneralDeath();
  // Takes the unit out of the battle (withdrawal over the field's edge); false for types above 9.
  bool RemoveFromField();
  void AddBurnTime(int nFrames) { m_nBurnTimer += nFrames; }
  bool SetEmote(int nEmote, int nFrames) {
    m_nEmote = nEmote;
    m_nEmoteTimer = nFrames;
    return true;
  }
  int ClearEmote() {
    m_nEmote = 0;
    m_nEmoteTimer = 0;
    return 1;
  }
  // The emote of the division's running abilities (4 for the first, 6 for the second).
  void UpdateEmote();

  // Charge and melee (UnitMelee.cpp): behaviours 1 engage, 2 charge, 7 melee, one blow and the
  // struck unit's answer.
  void BHVR_Engage();
  void BHVR_Charge();
  void BHVR_Melee();
  bool StrikeTarget();
  // Behaviour 3's look for an enemy near its point while engaged: true when the unit engages it
  // or turns to fight where it stands (the behaviour then ends for this decision).
  bool AttackMoveMeetsEnemy();
  // One blow; true when it did damage.
  bool Strike(CAttackableObj* pTarget);
  bool ReactToAttacker(CUnit* pAttacker);
  // A short step backwards, or nDirection degrees (-1: backwards); true when the unit moved.
  bool StepAside(int nDistance, int nDirection);
  bool PushBack(const CUnit* pSource, const CPoint2i& pt, double dDistance);
  // The nearest suitable enemy unit around the point, or null.
  CUnit* FindEnemyNear(const CPoint2i& pt, int nHalfSize, bool bLineTest, bool bIgnoreSector,
                       const COrientation& sector, int nSectorSteps, int nSectorDistance);
  CUnit* FindEnemyNearForEngage(const CPoint2i& pt, int nHalfSize, bool bLineTest) {
    return FindEnemyNear(pt, nHalfSize, bLineTest, true, COrientation(), 0, 0);
  }

  // Damage, death, flight and discipline (UnitDamage.cpp).
  int ApplyDamage(double dDamage, CUnit* pAttacker, bool bNoBlock, bool bNoSide);
  // The death step, run while the unit has no hit points; always true.
  bool Die();
  // A withdrawal order away from the army's heading.
  void Flee();
  void DisciplineStep();
  void MoraleTest();
  bool CallForHelp(CUnit* pEnemy);

  double m_dSlope = 0.0;
  bool m_bInWater = false;
  bool m_bMoveBehaviour = false;
  uint32_t m_dwPrevCellFlags = 0;
  int32_t m_nBlockedSteps = 0;
  int8_t m_nStuckCount = 0;
  int32_t m_nLastMoveFrame = 0;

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

  // Frame step, behaviours and order intake, steering (UnitStep.cpp, UnitBehaviours.cpp,
  // UnitSteering.cpp).
  // The frame step: timers, the planning slot (battle frame mod 20 = m_nUnitID), the behaviour,
  // movement and momentum. The result means nothing to the caller.
  int Action();
  void PlanStep();
  void MoveAndAnimate();
  // m_vVelocity towards the point ((-1000, -1000): the action's target point) around blocked
  // cells; false when no free direction was found.
  bool SteerTowards(double dSpeed, const CPoint2i& pt, bool bForce);
  void TurnTowardsDesired(bool bStep);
  void TurnBySteps(bool bClockwise, int nSteps);
  void RunBehaviour();
  // The behaviour change with its side effects (missile units' 1, 3, 7 and 13 become 11); 0 for
  // a dead unit, else the stored type word's result.
  int SetBehaviour(int nBehaviour);
  // The same change without the missile mapping: what behaviour routines use to switch directly.
  int ChangeBehaviourDirect(int nBehaviour);
  int TakeNextOrder();
  bool PlanOrderPath(CUnit* pIgnored);
  bool PlanPath(const CPoint2i& ptStart, const COrder& order, COrderList& orderList, bool bNoLimit,
                bool bSkipLineTest);
  void BHVR_Hold();
  void BHVR_AttackMove();
  void BHVR_Run();
  void BHVR_Withdraw();
  void BHVR_FallBack();
  void BHVR_Move();
  void BHVR_SeekAndEngage();
  void FindGuideUnit();
  CVector2d SteerFollowAhead() const;
  CVector2d SteerAlign() const;
  CVector2d SteerNearest() const;
  CVector2d ComputeSteering() const;
  // Failed path plans in a row; cleared by a successful plan.
  int32_t m_nPathFailures = 0;
  bool m_bPathLineBlocked = false;
  // Target cell of a siege action.
  CPoint2i m_ptTargetCell{0, 0};

  // Animation frames (UnitAnimation.cpp).
  // The twelve frame ranges, the frames per direction and the sheet size of the unit's type and
  // its army's civilization; a type outside 0..9 keeps its ranges.
  void SetupAnimationRanges();
  // The same values for a type and civilization without a unit (the sheets that show them are
  // drawn to these ranges); false, nothing written, for a type outside 0..9.
  static bool GetAnimationRangesOf(int nType, int nCivilization, int8_t* pRanges,
                                   int32_t* pFrameStep, bool* pLarge);
  // One frame step inside the range (first above last plays downwards and holds at the last).
  // A frame outside the range starts at its first frame; a pending hold runs out first; a falling
  // unit plays its fall frames instead. In Irda one draw of stream 0 per step may hold a frame.
  void StepAnimation(int nFirst, int nLast);
  // first <= frame <= last.
  bool IsFrameInRange(int8_t nFirst, int8_t nLast) const;

  int32_t m_nAnimFrame = 0;
  int32_t m_nAnimHold = 0;
  // Twelve pairs (first, last), indexed by the UNIT_ANIM_ numbers.
  int8_t m_aAnimRanges[UNIT_ANIM_RANGE_VALUES] = {};
  int32_t m_nAnimFrameStep = 8;  // frames per direction of the sheet: 8 or 16
  bool m_bLargeSprite = false;   // the 16-frames-per-direction sheet

  // Mini-map dot and sprites (UnitMiniMap.cpp).
  void SetMiniMapDot(CDDSprite* pDot) { m_pMiniMapDot = pDot; }
  // Places the dot at the unit's mini-map point and shows it by the unit's visibility (as its
  // alpha); hides it while the unit is dead or off the battlefield bounds.
  void UpdateMiniMapDot();
  // Shows or hides the dot and records it; the result carries no meaning.
  bool SetSelected(bool bShow);
  // The body sprite to (-1000, -1000) and the dot hidden; the shown mark stays.
  void HideSprites();
  // Stands in for the altitude update where the renderer is not the OpenGL one.
  void SkipAltitudeUpdate() {}

  CDDSprite* m_pSprite = nullptr;      // body sprite; not owned (the battle scene's)
  CDDSprite* m_pMiniMapDot = nullptr;  // not owned; may be null
  bool m_bMiniMapDotShown = false;

  // Altitude (UnitAltitude.cpp): the height of the ground or of the walkable object under the
  // unit, with its wall-top, roof, water and falling bits and the slope the speed reads.
  void UpdateAltitude();
  void UpdateAltitudeAndMiniMapDot();
  double m_dPrevAltitude = -5000.0;
  uint8_t m_nSlopeHoldFrames = 0;

  // Terrain-object and sight queries (UnitObstacles.cpp): the nearest object of the kinds whose
  // rectangles meet the unit's cells grown by the margin (also appended to pCollect), whether the
  // unit stands inside an object on its layer, and the sight lines for targeting and seeing.
  CTerrain* FindNearestTerrainObject(int nTypeMask, int nMargin, CTerrainList* pCollect);
  bool IsInsideObject(const CTerrain* pObject) const;
  bool CanTarget(const CUnit* pOther, int nMode) const;
  bool HasLineOfSightTo(const CUnit* pOther) const;

  // Obstacles and object points (UnitObstacles.cpp): what the unit does about the flags around a
  // blocked or obstacle step (always true), the point at an object's face it walks to (32 ahead
  // without an object), a free point away from the units around it, the marked object within 200,
  // the gate roof under it, and whether it strayed from its division or battalion (never in a
  // castle battle, never inside the own-area rectangle).
  bool HandleObstacles();
  CPoint2i GetApproachPoint(const CTerrain* pObject);
  CPoint2i FindEscapePoint(int nHalfSize, const CPoint2i& target, int nRadius);
  CTerrain* FindSpecialObjectNear() const;
  CTerrain* GetGateRoofHere() const;
  bool IsAwayFromDivision(int nDistance) const;
  bool IsAwayFromBattalion(int nDistance) const;
  // Drops the ladder or the object being worked on, and the siege target.
  void LeaveSiegeState();
  // The engage approach (UnitMelee.cpp): runs to a free point beside the target unit.
  void ApproachBeside(CUnit* pTarget);

  // Checkpoints and special items (UnitCheckpoints.cpp): the planning step's test of the marked
  // object near a unit that moved, reaching checkpoints 01 then 02, taking a special item and
  // moving the army's checkpoint marker. Names are the mesh names of the objects' placement
  // records; only the army commander's and the division generals' units count.
  bool CheckMarkedObjects();
  bool ReachCheckpoint(CTerrain* pObject, CMyString strName);
  bool TakeSpecialItem(CTerrain* pObject, CMyString strName);
  bool UpdateCheckpointMarker(CMyString strName);

  // Merit, hazards and commanders (UnitMerit.cpp): the kill booked in the merit records of the
  // killer's battalion and of the fallen unit's (with the pop-up for the local player when a
  // general or the commander falls to him), the burning or blasting hazard, and the fighting
  // values derived from the commanders before the battle (factors and level from the battalion;
  // dGuardFactor, the general's combat skill / 50, for a command unit of a division with a
  // general, else 0).
  void BookKillMerit(CUnit* pKiller, bool bWithPopups);
  // The death step's fall from the edge of a wall top or roof (castle variants, not melee types).
  void FallFromWallEdge();
  void Burn(const CUnit* pSource, const CPoint2i& ptCentre);
  void ApplyCommanderAbilities(double dAttackFactor, double dDefenceFactor, int nLevel,
                               double dFatigueShare, double dGuardFactor);

  // Siege behaviours (UnitSiege.cpp): 14 strike the enemy army flag nearest the action's point,
  // 16 take a flag nearby, 18 carry a ladder to a wall and set it up, 19 climb a standing ladder
  // onto the wall top, 20 strike a tower nearby.
  void BHVR_AttackArmyFlag();
  void BHVR_TakeFlag();
  void BHVR_PlaceLadder();
  void BHVR_ClimbLadder();
  void BHVR_AttackTower();

  // Missile aiming (UnitAiming.cpp): the firing table's launch angle to a point (no solution
  // closer than 1; on a wall top or when flat, 4 x the slope angle, at most 45), the frames a shot
  // flies to a point, where the unit will be if it keeps its last step, and whether a missile unit
  // reaches a target within the distance.
  FiringAngle GetFiringAngle(const CPoint2i& target, const CUnit* pTargetUnit, bool bFlat) const;
  int GetFlightFrames(const CPoint2i& target) const;
  CPoint2i PredictPosition(int nFrames) const;
  // Whether the point is no farther than the distance (rounded), the first test of CanShootAt.
  bool IsWithinMissileRange(const CPoint2i& target, int nMaxDistance) const;
  bool CanShootAt(const CPoint2i& target, int nMaxDistance, const CUnit* pTargetUnit) const;

  // Missile fire (UnitMissile.cpp): behaviours 8 volley and 11 skirmish, the missile target
  // choosers, the start of a shot, the firing and the hit of a projectile on this unit.
  void BHVR_Volley();
  void BHVR_Skirmish();
  // The last valid candidate predicted nearer than the one before (missile types only).
  CUnit* ChooseMissileTarget(CUnitList* pCandidates);
  CUnit* ChooseMissileTargetInSector(CUnitList* pCandidates, const COrientation& direction);
  // Plays the shooting frames toward the point; a unit without a shot prepares one and starts
  // the frames again, so a gun whose downward range had played out comes back to its release.
  bool StartShot(const CPoint2i& point);
  // Prepares a shot at the point: it waits unflown in the projectile list, and the unit joins
  // the battlefield's shooting units with its aim counter at 0, until the projectile pass lets
  // the shot go at the release frame. False, nothing prepared, without a firing solution.
  bool FireProjectile(const CPoint2i& point);
  void HitByProjectile(int nDamage, CProjectile* pProjectile);
  // Run (behaviour 4) to free ground 33.6 away from the enemy's point; target cleared, re-plan.
  void BackOffFrom(const CPoint2i& ptEnemy);
  // At most 500 draws within -20..20 for a passable point to move to (behaviour 12); false when
  // none was found (the unit stays as it is).
  bool MoveToRandomPassablePoint();
  // Not owned (the battlefield's projectile list owns it): the unit's shot, prepared or in
  // flight, cleared by the projectile when it is deleted. A unit keeps it until it lands and
  // prepares no other meanwhile.
  CProjectile* m_pProjectile = nullptr;
  // The firing ranges: 0 the shooting frames, 1 the second attack frames.
  static constexpr int kFiringRanges = 2;
  // The frame of the firing range on which the shot leaves, -1 for none: a bow's 9 frames into
  // either range, a gun's 3 frames into its shooting frames (not its second range), counted the
  // way the range plays.
  int GetReleaseFrame(int nRange) const;
  // nOffset frames into the range from its first frame in the direction it plays; a range
  // shorter than that releases on its last frame, so every shot finds its frame.
  static int GetReleaseFrameIn(int nFirst, int nLast, int nOffset);
  // Whether the frame lies inside one of the firing ranges, whichever way it plays.
  bool IsInFiringRange() const;
  // Frames the unit aims at its release frame before the shot leaves.
  int GetAimTime() const { return m_nUnitType == 9 ? 6 : 3; }
  // Frames aimed so far at the release frame (rain takes them back from a gun).
  int32_t m_nAimCounter = 0;
  // Whether the unit stands on its battlefield's shooting units (kept by the projectile pass).
  bool m_bShooting = false;
  // Special state: a skill indicator the battle panel shows while it lasts (the ruler's rally,
  // the morale drum). Its kind, and the steps left; the kind clears when they run out.
  void SetSpecialState(int nKind, int nDuration) {
    m_nSpecialState = nKind;
    m_nSpecialStateTime = nDuration;
  }
  int32_t m_nSpecialState = 0;
  int32_t m_nSpecialStateTime = 0;

  // Frame speed. A unit's fields are spread over many cache lines, and a frame visits thousands
  // of units: the step of the units asks for the next unit's lines while the current one works.
  // Only a hint to the processor: nothing is read or changed.
  void PrefetchForStep() const {
    const char* p = reinterpret_cast<const char*>(this);
    for (size_t i = 0; i < sizeof(CUnit); i += 64) __builtin_prefetch(p + i);
  }

 private:
  static inline uint64_t s_nFilingChanges = 0;
};
