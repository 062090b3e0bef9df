// One side of a 3D battle: the battle commander of up to 12 divisions. The battle builds one army
// from each set-up record whose nation is set, links the armies to one another, prepares them and
// then runs every army's frame step once per simulation frame. An army keeps its position and
// engagement level, a grid of sectors over the battlefield with friendly and hostile strength per
// cell, refreshes the intelligence of one division per frame, thinks on one frame in sixteen and
// notices when it has no command left. Everything it does to the field is an order to one of its
// divisions.
//
// The class spans several sources by concern: Army.cpp (construction, reset, frame step, lists),
// ArmySectors.cpp (sector grid, strength tables, fronts, position, engagement, intelligence),
// ArmyOrders.cpp (division orders and army movement), ArmyMorale.cpp (preparation, morale and
// results).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "army/ArmyAITypes.h"
#include "command/ArmyFormationList.h"
#include "command/BattleConditionFormation.h"
#include "command/DivList.h"
#include "command/MoraleDrum.h"
#include "command/Order.h"
#include "command/OrderHandOff.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "menus/records/Player.h"
#include "persons/Reward.h"
#include "units/records/BattleEndConditions.h"
#include "units/PopupMsgDataSet.h"
#include "units/UnitTypeData.h"

class CArmyFormation;
class CArmyInfo;
class CBattleResultsArmy;
class CBattlefield;
class CDivision;
class CFlag;
class CFormationSet;
class CPerson;
class CTerrain;
class CUnit;
class CUnitList;

constexpr int ARMY_MAX_ARMIES = 4;
constexpr int ARMY_MAX_DIVISIONS = 12;
constexpr int ARMY_SECTOR_ROWS = 6;
constexpr int ARMY_SECTOR_COLUMNS = 12;
constexpr int ARMY_ZONE_COUNT = 11;
// A point the army's own calls treat as not given.
constexpr int32_t ARMY_NO_POINT = -1000;

class CArmy {
 public:
  // A bare army (no battlefield, no divisions): what the units read of an army, for tools and
  // tests that need one without a battle. Runs no reset and draws nothing.
  CArmy();
  // The battle's army: runs Init, then builds the divisions of the set-up record's general slots
  // (the first 12 non-empty ones) in the army formation's slots. The set-up record's formation id
  // is corrected when the formation list lacks it.
  CArmy(int nArmyID, CBattlefield* pBattlefield, CFormationSet* pFormationSet, CArmyInfo& info,
        void* pDivisionData, bool bSideA);
  ~CArmy();
  CArmy(const CArmy&) = delete;
  CArmy& operator=(const CArmy&) = delete;

  // Every member to its initial value (draws the temperament and the AI level from stream 0)
  // and loads the unit-type table.
  void Init();
  // Reads the 81 records of "%sData\bttl\civ_unittype_data.udb" in table order. False when the
  // file does not open, and when a record is of another version or cut short: then the whole
  // table is refused (logged) and every record keeps its defaults, so that no later record is
  // read from the wrong bytes and units fall back to their built-in values.
  bool LoadUnitTypeTable();
  // Start place and facing of a reinforcement of general slot 12..24, 600 beyond an edge; other
  // slots and diagonal facings leave the position at (-1000, -1000) and the facing alone.
  void PlaceExtraDivision(int nSlot, CPoint2i& ptOut, COrientation& facingOut) const;

  // The frame step; always true.
  bool Action();
  void SetAILevel(int nLevel);
  void ChooseDecisionMode();

  CDivision* FindDivision(int nNumber, bool bSkip) const;
  int GetEnemyLiveDivisionCount() const;
  double GetVisibility() const { return m_dVisibility; }
  double GetEngagedShare() const { return m_bEngaged ? m_fEngagedShare : 0.5; }
  bool IsLocalHumanArmy() const;
  void GetEnemyArmyIDs(CIntList& out) const;
  void GetAlliedArmyIDs(CIntList& out) const;
  // Armies 1 and 3: the side that holds the castle in a castle battle.
  bool IsOnSecondSide() const { return m_nArmyID == 1 || m_nArmyID == 3; }
  // Relation towards an army id 0..3 (1 ally, 3 enemy); 0 for any other id.
  int GetRelation(int nArmyID) const {
    return nArmyID >= 0 && nArmyID < ARMY_MAX_ARMIES ? m_Player.m_nRelations[nArmyID] : 0;
  }

  // Sector grid, intelligence and engagement (ArmySectors.cpp).
  void InitSectors();
  // Surveys the strength of every cell (the AI main step runs it on every fourth AI tick).
  void SurveySectors();
  CRect2i GetSectorRect(int nRowFrom, int nRowTo, int nColFrom, int nColTo) const;
  float GetFriendlyShareInSectors(int nRowFrom, int nRowTo, int nColFrom, int nColTo) const;
  bool IsLeftWingRatioAbove(float fThreshold) const;
  bool IsCentreRatioAbove(float fThreshold) const;
  bool IsRightWingRatioAbove(float fThreshold) const;
  bool IsForwardBandRatioAbove(float fThreshold, int nAddend) const;
  CPoint2i GetOwnFrontCellCentre(int nRow) const;
  CPoint2i GetEnemyFrontCellCentre(int nRow) const;
  int GetOwnFrontLine(int nRowFrom, int nRowTo) const;
  int GetEnemyFrontLine(int nRowFrom, int nRowTo) const;
  int GetFrontGap() const;
  // Whether the fronts have been within a missile unit's reach of each other at some time in
  // the battle (checked against the present gap, and kept once true).
  bool HaveFrontsBeenInReach();
  // How far the own front line (and the enemy's) lies from the army's own flag, across the
  // army's facing; -1 when the facing is diagonal.
  int GetOwnFrontDistanceFromFlag() const;
  int GetEnemyFrontDistanceFromFlag() const;
  // The rectangle around the concentrations of all the army's divisions (the zero rectangle
  // without divisions).
  CRect2i GetOccupiedRect() const;
  // Divisions of the army by general slot, appended in army order. Formation slots 0..11 (7 and
  // 11, and 0, only when asked); reinforcements of slots 12..17 and 20..24.
  void GetFormationSlotDivisions(CDivList& out, bool bIncludeSlots7And11, bool bIncludeSlot0,
                                 bool bAliveAndPresent) const;
  void GetExtraSlotDivisions(CDivList& out, bool bAliveAndPresent, bool bSkipWithdrawn,
                             bool bIncludePendingArrivals) const;
  void GetHighSlotDivisions(CDivList& out, bool bAliveAndPresent, bool bSkipWithdrawn,
                            bool bIncludePendingArrivals) const;
  CPoint2i CalculatePosition();
  void CalculateEngagementLevel();
  void UpdateIntelligence(int nDivision);

  // Division orders and army movement (ArmyOrders.cpp).
  CPoint2i RotateOffsetToFacing(int nFirst, int nSecond) const;
  // The one gate of every division order. With bClearQueue the division's queue is emptied
  // first. The order is refused (false) for a withdrawn division, one not arrived yet and one
  // retreating; otherwise its target moves to free ground and the division handles it with the
  // other options.
  bool SendOrderToDivision(CDivision* pDiv, std::unique_ptr<COrder> pOrder,
                           SDivisionOrderOptions options);
  void StoreStandingOrder(const COrder* pOrder);
  void ExecuteOrderType0(const CPoint2i&, const COrientation&) {}
  void ExecuteOrderType1(const CPoint2i&, const COrientation&) {}
  void ExecuteOrderType2(const CPoint2i&, const COrientation&) {}

  // Preparation, morale and results (ArmyMorale.cpp).
  void PrepareForBattle(double dFactor);
  // Every division's combat scales (the battalions derive their units' values from them).
  void ScaleDivisions(double dScaleA, double dScaleB);
  // The commander's nation's combat bonus by battalion type and morale factor for every unit
  // (all 0 without the flag or without a nation); nothing without a commander.
  void ApplyNationBonuses(bool bApply);
  double GetEngagementLevel();
  int GetAverageDivisionValue() const;
  int GetTotalMorale() const;
  int GetAlliedUnitCount(bool bNotWithdrawn, bool bActiveOnly) const;
  int GetEnemyUnitCount(bool bNotWithdrawn, bool bActiveOnly) const;
  double GetAlliedStrengthShare() const;
  bool IsCommandIntact() const;
  void UpdateMoraleBonus();
  void AdjustMorale(int nDelta, bool bIncludePending);
  void AdjustEnemyMorale(int nDelta);
  // Once per division: the own army's morale falls by 300, every enemy's rises by 125.
  void MarkDivisionDestroyed(CDivision* pDivision);
  bool HasReinforcementsPending() const;
  bool HasOneLeaderLeft() const;
  // Units of the army's divisions with the two filters (0 for an army without divisions).
  int GetTotalStrength(bool bNotWithdrawn, bool bActiveOnly) const;

  // Members, in the order of the army's data model.
  uint32_t m_dwFlags = 0;
  CPlayer m_Player;
  CTerrain* m_pAssaultTarget = nullptr;
  int32_t m_nSideBreaches = 0;
  int32_t m_nAssaultBreaches = 0;
  CBattlefield* m_pBattlefield = nullptr;
  bool m_bNoActiveDivisions = false;
  bool m_bActive = true;
  int32_t m_nFormationHoldTicks = 0;
  int32_t m_nFriendlyTotal = 0;
  int32_t m_nHostileTotal = 0;
  COrientation m_Facing;
  double m_dTargetStrengthRatio = 0.5;
  double m_dEngagementLevel = -1.0;
  double m_dNationMoraleFactor = 1.0;
  double m_dVisibility = 1.0;
  bool m_bSideA = false;
  bool m_bSideB = false;
  int32_t m_nAILevel = 1;
  CReward m_Reward;
  bool m_bRetreatOrdered = false;
  int32_t m_nInitialStrength = 0;
  int32_t m_nDivisionTally = 0;
  CRect2i m_aZoneRects[ARMY_ZONE_COUNT];
  int32_t m_nWeakestRow = 0;
  int32_t m_nStrongestRow = 0;
  CArmy* m_apArmies[ARMY_MAX_ARMIES] = {nullptr, nullptr, nullptr, nullptr};
  int32_t m_nDecisionMode = DECISION_MODE_FORMATION_PLAN;
  uint32_t m_dwStanceFormationMask = 0x20000;
  int32_t m_anFrontColumns[ARMY_SECTOR_ROWS] = {-1, -1, -1, -1, -1, -1};
  int32_t m_nReadyCountdown = 0;
  int32_t m_nSoundSetting = 0;
  uint32_t m_dwStance = 1;
  uint32_t m_dwSituationBase = 0x1000000;
  CArmyFormationList* m_pArmyFormationList = nullptr;
  int32_t m_nLiveDivisionCount = 0;
  CPerson* m_pCommander = nullptr;
  int32_t m_nTemperament = 1;
  int32_t m_nEngageGapThreshold = 800;
  float m_fEngagedShare = 0.5f;
  CArmyFormation* m_pArmyFormation = nullptr;
  // The army's divisions in creation order; the army deletes them.
  CDivList m_listDivisions;
  CRect2i m_aSectorRects[ARMY_SECTOR_ROWS * ARMY_SECTOR_COLUMNS];
  CTerrain* m_apFlags[2] = {nullptr, nullptr};
  // Where the battle's set-up raised the army's flags: the place of the last one raised (no
  // point before the set-up).
  CPoint2i m_ptFlagPoint{ARMY_NO_POINT, ARMY_NO_POINT};
  bool m_bHasFlags = true;
  // The last leader standing: set once, when exactly one division leader is left in an army
  // that had more than three divisions (while m_bLastLeaderCheck allows it). In Irda only the
  // army commander's unit then survives a lost command unit.
  bool m_bLastLeaderMark = false;
  bool m_bLastLeaderMarkedOnce = false;
  bool m_bLastLeaderCheck = true;
  int32_t m_nPanicResistance = 0;  // above 1: the units' flight chance is divided by 7 x it
  bool m_bEngaged = false;
  // Set once the fronts have come within a missile unit's reach of each other; until then the
  // general attack keeps its mounted divisions level with the line on foot.
  bool m_bFrontsInReach = false;
  COrder m_StandingOrder;
  COrder m_StoredOrder;
  // A copy of the formation set's army formation list (empty for the local human army); refers
  // to formations owned elsewhere.
  CArmyFormationList m_listOwnFormations;
  int32_t m_nFirstRecordedFormationID = -1;
  // Row-major: record (civilization - 1) x 9 + column.
  CUnitTypeData m_aUnitTypeData[UNIT_TYPE_TABLE_SIZE];
  bool m_bUnitTypeDataLoaded = false;
  bool m_bNetworkBattle = false;
  int32_t m_nFormationVariantSteps = 0;
  int32_t m_nAITickCount = 0;
  int32_t m_nAdvanceDelay = 0;
  int32_t m_nNationID = -1;
  int32_t m_eCivilization = 0;
  void* m_pSoundObject = nullptr;
  int32_t m_nArmyID = -1;
  CPoint2i m_ptStart{0, 0};
  int32_t m_nAIPlanID = -1;
  int32_t m_nLastAdvanceDistance = 0;
  // 0..3000: morale every unit of the army adds to its own.
  double m_dMoraleBonus = 0.0;
  int32_t m_nPlanStage = 0;
  int32_t m_nOffFieldStrength = 0;
  CDivision* m_apInterceptTargets[3] = {nullptr, nullptr, nullptr};
  CPoint2i m_ptAdvanceKept{0, 0};
  CPoint2i m_ptPosition{ARMY_NO_POINT, ARMY_NO_POINT};
  CPoint2i m_ptAdvanceOffset{0, 0};
  // Divisions waiting for their intelligence refresh; not owning.
  CDivList m_listThinkQueue;
  int32_t m_nFormationWaitTicks = 0;
  bool m_bFormationAdvanceStopped = false;
  CBattleConditionFormation m_BattleConditionFormation;
  uint32_t m_dwSituation = 0;
  int32_t m_anSectorFriendly[ARMY_SECTOR_ROWS][ARMY_SECTOR_COLUMNS];
  int32_t m_anSectorHostile[ARMY_SECTOR_ROWS][ARMY_SECTOR_COLUMNS];
  float m_afSectorFriendlyShare[ARMY_SECTOR_ROWS][ARMY_SECTOR_COLUMNS];
  CBattleEndConditions m_BattleEndConditions;
  bool m_bEnemyForcedToRetreat = false;
  bool m_bObjectiveReached = false;
  bool m_bDefeated = false;
  int32_t m_nVictorArmyID = -1;
  CPoint2i m_ptObjective;

  // What the units' combat and morale rules read of the army (the lord unit is below). The
  // castle marks are set by the battle mode on a castle battlefield (defenders: armies 1 and 3,
  // attackers: 0 and 2).
  bool m_bIsCastleDefender = false;
  bool m_bIsCastleAttacker = false;

  // Set once the army's units kill their first enemy army commander or division general; that
  // kill earns its battalion the first-kill merit.
  bool m_bFirstKillMade = false;

  // A copy of the battle-end conditions; the objective point as the battlefield's checkpoint
  // set-up and the units' checkpoint handling read and set it.
  CBattleEndConditions GetBattleEndConditions() const { return m_BattleEndConditions; }
  CPoint2i GetCheckpointTarget() const { return m_ptObjective; }
  void SetCheckpointTarget(const CPoint2i& pt) { m_ptObjective = pt; }

  // Morale drum and pop-up messages (ArmyDrum.cpp).
  // The lead unit of battalion 0 of division 0 (nothing skipped), present and alive and, unless
  // inactive units are allowed, active; null at any missing step.
  CUnit* GetLordUnit(bool bAllowInactive) const;
  // Neither army flag has fallen (damage state 3 or 4); a missing flag stands.
  bool AreAllFlagsStanding() const;
  // Queues a message with the id and data (state 0, params and value -1, points unset).
  void AddPopupMsg(int nMsgID, void* pData);
  // Queues the person message (46) with the person and the value.
  void AddPersonPopupMsg(int nValue, CPerson* pPerson);

  // Initialised with the army by Init; the battle mode sets its use limit.
  CMoraleDrum m_MoraleDrum;
  // Pop-up messages for the battle screen, oldest first; owning.
  CPopupMsgList m_listPopupMsgs;

  // Battle results (ArmyResults.cpp).
  // At the end of the battle: one division record per division in its number's slot, the army's
  // survived and routed marks, the score by the losses on both sides and the strength ratio, then
  // the record finalised; the generals' battle ratings and troop merits follow the army's merit.
  void FillBattleResults(CBattleResultsArmy& results);

  // What the divisions' own AI reads and spends (DivisionAI and ArmyDrum).
  // The army's flags mark is clear: it was set up without flags, or both have fallen.
  bool HasNoFlags() const { return !m_bHasFlags; }
  // The drum: the morale gain by CMoraleDrum::Use; a gain above 0 marks every unit of the
  // divisions free of a timed ability for 100 steps; the local human player sees the result.
  void BeatMoraleDrum();
  // The hook for the divisions' battle events: nothing handles them; false.
  bool HandleBattleEvent(int /*nEventID*/, int* /*pOut*/, CPerson* /*pPerson*/, int /*nValue*/) {
    return false;
  }
  // The battle mode sets it for one kind of battle: unit number 3 of every battalion then counts
  // as lost in the battle results.
  bool m_bBattleKindFlag = false;
  // The army AI's share of its own strength against its own and the enemy's.
  float m_fStrengthShare = 0.5f;
  // The generals' interventions the army has left: rallies, inspirations, regroups, withdrawals.
  int32_t m_nRallyUses = 1;
  int32_t m_nInspireUses = 1;
  int32_t m_nRegroupUses = 3;
  int32_t m_nWithdrawUses = 3;

  // ---- Army AI: targets, moves, flags and division groups (ArmyAI*.cpp) ----
  // Enemy and target queries (ArmyAITargets.cpp). Every query but the reserve count is a pure
  // read; the working lists refer to divisions owned by their armies.
  // Divisions of the armies of relation 3 (1 for the allied list, the army itself included when
  // its own entry is 1), armies in id order, each in its list order; appended to the list.
  void GetEnemyDivisions(CDivList* pOut, bool bDropNotArrived, bool bDropNotInField,
                         bool bDropDestroyed) const;
  void GetAlliedDivisions(CDivList* pOut, bool bDropNotArrived, bool bDropNotInField,
                          bool bDropDestroyed) const;
  CDivision* FindNearestEnemyDivision(const CPoint2i& pt, const COrientation& heading,
                                      bool bInFieldOnly, bool bSkipDestroyed, int nRadius,
                                      int nDivType, int nSector) const;
  CDivision* FindNearestEnemyLordDivision(const CPoint2i& pt, const COrientation& heading,
                                          bool bInFieldOnly, bool bSkipDestroyed, int nRadius,
                                          int nDivType, int nSector) const;
  // Rectangle queries: the lord check keeps an enemy division 0 only 300 or more from its flags.
  CDivision* FindNearestEnemyDivisionInRect(const CRect2i& rc, bool bType2Only,
                                            bool bLordCheck) const;
  CDivision* FindStrongestEnemyDivisionInRect(const CRect2i& rc, bool bType2Only,
                                              bool bLordCheck) const;
  void GetEnemyDivisionsInRect(const CRect2i& rc, CDivList* pOut, bool bType2Only,
                               bool bLordCheck) const;
  CDivision* FindNearestEnemyInRightWing(bool bType2Only, bool bNoFallback,
                                         const CRect2i& rc) const;
  CDivision* FindNearestEnemyInCentre(bool bType2Only, bool bNoFallback, const CRect2i& rc) const;
  CDivision* FindNearestEnemyInLeftWing(bool bType2Only, bool bNoFallback,
                                        const CRect2i& rc) const;
  CDivision* FindNearestEnemyInRearHalf(bool bType2Only, bool bNoFallback,
                                        const CRect2i& rc) const;
  CDivision* FindStrongestEnemyInRightWing(bool bType2Only, bool bForwardColumns) const;
  CDivision* FindStrongestEnemyInCentre(bool bType2Only, bool bForwardColumns) const;
  CDivision* FindStrongestEnemyInLeftWing(bool bType2Only, bool bForwardColumns) const;
  CDivision* FindStrongestEnemyType2Division() const;
  CDivision* FindStrongestEnemyDivisionNearFlag(bool bType2Only, bool bLordCheck) const;
  CPoint2i GetMainTargetPos(const CPoint2i& pt) const;
  bool IsLordDivisionInDanger() const;
  // 0, 1 or 2 divisions to keep back; a release roll may set the reserve-released bit 0x4 of
  // m_dwFlags, after which the answer stays 0.
  int GetReserveDivisionCount(uint32_t dwStance, int nDivisions);

  // Orders to divisions (ArmyOrderDivision.cpp); every one passes SendOrderToDivision.
  // An order of the type to the point. Facing rule: an 8-direction index relative to the army
  // facing, -2 toward the target, -3 away from the army's flag. Sets the division's army marks
  // (order flags, hold time) whether or not the division takes the order; nothing when the
  // division is under a timed state or already carries out the same order.
  void OrderDivision(CDivision* pDivision, int nType, const CPoint2i& ptTarget,
                     uint32_t dwOrderFlags, int nFacingRule, bool bFormationForType, int nHoldTime,
                     int nScatter, int nTargetArmy, int nTargetDivision);
  // Only on every fourth AI tick and against an enemy with active units.
  void OrderDivisionToAttack(CDivision* pDivision, CDivision* pEnemy, int nType);

  // Moving, engaging and target assignment (ArmyAIMoves.cpp); the movers act on every fourth
  // AI tick only.
  void AdvanceDivisionToPoint(CDivision* pDivision, int nSideMode, const CPoint2i& ptTarget,
                              int nNearDistance, int nFacingIndex4, int nType,
                              bool bFormationForType);
  void MoveDivisionEngagingEnemy(CDivision* pDivision, int nSectorMode, const CPoint2i& ptTarget,
                                 int nNearDistance, int nAttackDistance, int nSearchDistance,
                                 int nHeading, int nType, bool bFormationForType);
  void AdvanceDivisionAttacking(CDivision* pDivision, int nSideMode, const CPoint2i& ptTarget,
                                int nSearchDistance, int nAttackDistance, int nNearDistance,
                                int nFacingIndex8, int nType, bool bFormationForType);
  // Hands the candidates out to the nearest enemies of the three strips in the order of the
  // army's stance; the rest go to the rest list. The lists are appended to, then sorted front
  // first along the army facing.
  void AssignDivisionsToTargets(CDivList* pCandidates, CDivList* pLeft, CDivList* pCentre,
                                CDivList* pRight, CDivList* pRest, const CRect2i& rcArea);

  // Division group assignment (ArmyAIGroups.cpp): rewrites the order flags of the army's
  // divisions for the stance: late arrivals, the lord's division, weak ones, a reserve, and the
  // left-wing, centre and right-wing groups.
  void AssignDivisionGroups(uint32_t dwStance);

  // Formation moves (ArmyAIFormations.cpp).
  // Makes the formation current and orders the divisions of slots 0-11 to their slots around
  // the start point and the advance anchor; nothing for null.
  void ChangeFormation(CArmyFormation* pFormation, bool bAllDivisions, bool bResetAnchor);
  void ChangeFormationByID(int nFormationID, bool bAllDivisions);
  // Places the divisions in the formation at the point and facing (relative to the army's)
  // without changing the current formation; false (logged, nothing ordered) for an id the
  // army's formation list does not hold.
  bool MoveToFormation(int nFormationID, const CPoint2i& ptCentre, COrientation facing,
                       bool bAllDivisions);
  // The gate plans ask before their next step: true when enough divisions stand in place, when
  // the readiness countdown ran out, or after more than nMaxWait not-ready answers in a row.
  bool IsFormationReady(int nMaxWait);
  void StepFormationVariant(bool bAllDivisions);
  // The AI step of decision mode 0: the next formation by the battle conditions while the
  // battle has not begun, else the hand-over to the stance decision or the side modes.
  void ExecuteFormationChanges();

  // Army flags and flag protection (ArmyAIFlags.cpp).
  // Creates flag 0 or 1 (id index + 2 x army id) at the point, or beside the lord's unit when
  // the point is (-1000, -1000); the caller hands it to the battlefield's terrain list. Null for
  // another index.
  CFlag* CreateArmyFlag(int32_t nMeshRef, int nIndex, const CPoint2i& pt);
  CUnit* GetEnemyLordUnit(bool bAllowInactive) const;
  CFlag* FindNearestEnemyFlag(const CPoint2i& pt, bool bSkipLost) const;
  CPoint2i GetNearestFlagPos(const CPoint2i& pt, bool bSkipLost) const;
  // (-1000, -1000) when no enemy army has a standing flag.
  CPoint2i GetNearestEnemyFlagPos(const CPoint2i& pt) const;
  CPoint2i GetOwnFlagPos(const CPoint2i& pt) const;
  bool AreBothFlagsLost() const;
  bool HasStandingFlag() const { return !AreBothFlagsLost(); }
  bool NoEnemyHasFlags() const;
  bool IsFlagHoldConditionMet() const;
  // Appends up to n free units of the own division nearest the point within the radius.
  void GetFlagDefenders(int n, const CPoint2i& pt, CUnitList* pOut, int nRadius) const;
  void ProtectFlags();

  // ---- Formation-scripted plans (src/plans/ScriptedPlan*.cpp) ----
  // The plan bodies: one pass that gives the army's divisions their orders for this AI tick by
  // the stance (attack group, the three strip groups, formation slots). Most plans share the
  // first; two plans have bodies of their own.
  void ScriptedFormationPlan();
  void ScriptedFormationPlan819();
  void ScriptedFormationPlan824();
  // The entry of each scripted plan: by the front gap, the strip ratios, the stance and the
  // temperament it switches formation, advances or pulls back the army, or runs its body.
  void ExecuteFormationPlan801();
  void ExecuteFormationPlan802();
  void ExecuteFormationPlan803();
  void ExecuteFormationPlan804();
  void ExecuteFormationPlan805();
  void ExecuteFormationPlan806();
  void ExecuteFormationPlan807();
  void ExecuteFormationPlan808();
  void ExecuteFormationPlan809();
  void ExecuteFormationPlan810();
  void ExecuteFormationPlan811();
  void ExecuteFormationPlan812();
  void ExecuteFormationPlan813();
  void ExecuteFormationPlan814();
  void ExecuteFormationPlan815();
  void ExecuteFormationPlan816();
  void ExecuteFormationPlan817();
  void ExecuteFormationPlan818();
  void ExecuteFormationPlan819();
  void ExecuteFormationPlan820();
  void ExecuteFormationPlan821();
  void ExecuteFormationPlan822();
  void ExecuteFormationPlan823();
  void ExecuteFormationPlan824();
  void ExecuteFormationPlan825();
  void ExecuteFormationPlan826();
  // Distance along the facing axis from the army's first standing flag (the lord's unit without
  // flags) to the enemy front line and to the army's own front line.
  int GetFlagToEnemyFrontDepth() const;
  int GetFlagToOwnFrontDepth() const;

  // ---- Army AI: own plan bodies, terrain orders and the two-sided executors ----
  // More division orders (ArmyOrderDivision.cpp). Interception: attacks an enemy inside the
  // inner rectangle, within 150, or within 300 of the flag nearest it; otherwise, farther than
  // the distance + 100, stands the distance short of it on the line from that flag. False for a
  // missing or destroyed division and for an enemy outside the outer rectangle.
  bool OrderDivisionToIntercept(CDivision* pDivision, CDivision* pEnemy, int nDistance, int nType,
                                const CRect2i& rcInner, const CRect2i& rcOuter, int nFacingRule);
  // Moves to the distance short of the other division (plus the offset), or stays within it.
  bool OrderDivisionToApproach(CDivision* pDivision, CDivision* pOther, int nDistance, int nType,
                               int nFacingRule, const CPoint2i& ptOffset);
  // The division's current order again in another division formation.
  void SetDivisionFormation(CDivision* pDivision, int nFormationID);
  // The slot's place in the army formation as the army stands now.
  CPoint2i GetSlotPoint(int nSlot) const;

  // Own bodies of two generic plans (ArmyPlanOwn.cpp): each orders the divisions of general
  // slots 1-6 and 8-10 in one pass.
  void GenericPlan988();
  void GenericPlan997();

  // Terrain orders and the executors of the side that holds the line (ArmyAITerrain.cpp).
  bool OrderDivisionToTerrainObject(CDivision* pDivision, CTerrain* pObject, int nType);
  bool OrderDivisionBeforeTerrainObject(CDivision* pDivision, CTerrain* pObject, int nType);
  bool OrderDivisionsAgainstTerrain(CDivision* pDivision, CTerrain* pObject, int nType,
                                    bool bBreach);
  // A castle piece to break through near the point (the square of the size), for the division;
  // draws from stream 0 only when it has a choice to make.
  CTerrain* FindTerrainTarget(const CPoint2i& ptCentre, int nSize, CDivision* pDivision);
  void ExecuteStanceGeneral();
  void ExecuteStanceUlvoPemra();

  // The executors of the side that assaults the line (ArmyAIAssault.cpp).
  void ExecuteStanceGeneralMode4();
  void ExecuteStanceUlvoPemraMode4();

  // ---- Army AI: main step, stance decision, battle line (ArmyAIMain.cpp, ArmyAIStance.cpp,
  // ArmyAIBattleLine.cpp) and the army-wide moves they drive (ArmyAdvance.cpp) ----
  // One AI tick: the first sets the army up; later ones watch the end conditions, refresh the
  // picture of the battle, decide, keep the battle line and beat the drum.
  void RunAIMain();
  // (Units in the field of the divisions in the field) / (all units + 1) below the ratio.
  bool IsInFieldShareBelow(double dRatio) const;
  // Defeat and victory by the battle-end conditions (the main step's fourth stage).
  void CheckBattleEndConditions();
  void UpdateFrontColumns();
  void RallyAroundRuler();
  void ExecuteStandingOrder();
  bool ShouldRetreat();
  void UpdateTargetStrengthRatio();
  // Pop-up 52 is shown once per program run, over every battle.
  static bool s_bBattleCountPopupShown;

  // Stance decision (ArmyAIStance.cpp). ComputeStance and DecideStanceEarly change nothing but
  // random stream 0.
  void DecideStance();
  uint32_t ComputeStance();
  uint32_t DecideStanceEarly();
  void ReconsiderStance();
  void DetectSideEdgeDrift();
  float GetCommanderAggression() const;
  float GetForwardBandRatio() const;
  CPoint2i GetAdvanceTargetPoint(const CPoint2i& ptFrom) const;

  // Battle situation and battle line (ArmyAIBattleLine.cpp).
  void UpdateBattleConditions();
  void Engage();
  void ManageLordDivision();
  void BringInExtraDivisions();
  void ExecuteStoredOrder();
  void AssaultMainTarget();
  // Marks of the commander's division: in danger with no guard sent yet, and a guard sent to the
  // flag.
  bool m_bLordInDanger = false;
  bool m_bLordGuardSent = false;

  // Army-wide moves (ArmyAdvance.cpp).
  // Moves the eligible divisions of slots 0..11 by the offset (or the distance along the facing),
  // keeping their orders, or re-forms the army formation around the moved anchor.
  void Advance(bool bFormationMove, bool bSkipFixedSlots, int nDistance, CPoint2i ptOffset);
  // Halts the army in its formation: the free divisions of slots 1..10 (but 7) are re-ordered
  // to stay where they stand with their slots' facings, formations and order types.
  void StopAdvance();
  // Every arrived division that still fights goes 10000 to the rear.
  void OrderRetreat();
  // An enemy army keeps flags, or the enemy lord's unit stands in the far band.
  bool HasMainTarget() const;
  // The nearest division free for a task (not the lord's, not weak, engaged or in reserve).
  CDivision* FindNearestFreeDivision(const CPoint2i& pt, int nRadius) const;

  // ---- Army AI: plan dispatch, the common plan step, stance executors, the recorded base
  // formation and the generic plan entries ----
  // Plan dispatch (ArmyAIPlanDispatch.cpp). The decision step of decision mode 2: the hand-over
  // to the stance logic, the walk to the next stage of the plan formation, a formation change by
  // the battle conditions, the plan entry of the AI-plan id, or the variant's plan selector.
  void ExecuteFormationPlan();
  // The end of every plan step: the flank divisions 7 and 11 by stance group and temperament.
  void FinishPlanStep();

  // Stance executors (ArmyAIStanceExec.cpp).
  void ExecuteStance();
  // Attack by groups while more than one enemy division is left, else the hunt of the last one.
  void ResolveStanceByEnemyCount();
  void ExecuteStance2();
  void ExecuteStance4096();
  // -1: every eligible division; otherwise the division of that number.
  void SendDivisionsToFormationSlots(int nDivision);
  // The manoeuvre of the division's slot in the current formation; nothing for a division
  // without a slot (numbers 12 and above).
  void SendDivisionToFormationSlot(CDivision* pDivision);

  // With the formation-recording switch on, the army's live layout becomes a new formation in
  // m_listOwnFormations, linked after the last one recorded (ArmyAIBaseFormation.cpp). True.
  bool BuildBaseFormation();

  // Generic plan entries (ArmyPlanEntries.cpp). An entry decides on its tick which tactic bodies
  // run and in which order, whether the army advances and whether it switches formation.
  enum class EGenericPlanStep : int32_t {
    TacticA1,  // right wing attacks
    TacticA2,  // left wing attacks
    TacticA3,  // centre attacks
    TacticB1,  // left wing holds
    TacticB2,  // centre holds
    TacticB3,  // right wing holds
    Advance,   // the army advances in formation by the value
    SwitchFormation,  // to the army formation whose id is the value
    OwnPlan997,
    OwnPlan988,
  };
  struct SGenericPlanStep {
    EGenericPlanStep eStep;
    int32_t nValue = 0;
    bool operator==(const SGenericPlanStep&) const = default;
  };
  // What the entry of the generic plan id does on this tick, in order. Deciding already asks the
  // readiness gate and makes the entry's own changes (plan 103's stage, -984 ending the
  // divisions' re-forming); an id that is not generic gives no step.
  void DecideGenericPlan(int32_t nPlanID, std::vector<SGenericPlanStep>& steps);
  void RunGenericPlanSteps(const std::vector<SGenericPlanStep>& steps);
  void ExecuteFormationPlan102();
  void ExecuteFormationPlan103();
  void ExecuteFormationPlan999();
  void ExecuteFormationPlan998();
  void ExecuteFormationPlan997();
  void ExecuteFormationPlan996();
  void ExecuteFormationPlan995();
  void ExecuteFormationPlan994();
  void ExecuteFormationPlan993();
  void ExecuteFormationPlan992();
  void ExecuteFormationPlan991();
  void ExecuteFormationPlan989();
  void ExecuteFormationPlan988();
  void ExecuteFormationPlan987();
  void ExecuteFormationPlan986();
  void ExecuteFormationPlan985();
  void ExecuteFormationPlan984();
  // Generic attacking tactic bodies (ArmyPlanAttack.cpp): the right wing (divisions 3, 6, 10),
  // the left wing (2, 5, 9) and the centre (1, 4, 8) carry out the rows of the current
  // formation's plan; plan 103 advances through staged formations of the body's kind bits.
  void GenericTacticA1();
  void GenericTacticA2();
  void GenericTacticA3();
  // Holding tactic bodies of the generic plans (ArmyPlanHoldWings.cpp, ArmyPlanHoldCentre.cpp):
  // the left wing (divisions 2, 5, 9), the centre (1, 4, 8) and the right wing (3, 6, 10) play
  // the rows of the current formation's AI-plan id. They change nothing but the wings' entries of
  // m_apInterceptTargets; their orders go out through the movers on every fourth AI tick.
  void GenericTacticB1();
  void GenericTacticB2();
  void GenericTacticB3();

  // ---- Irda plans by the AI-plan id of the current formation (src/plans/IrdaPlan*.cpp) ----
  // One plan step each: targets, groups and points are built anew on every call; every effect is
  // an order to a division. Plan 7 keeps divisions 1-6 and 8-10 on their slots; plans 10 and 3
  // send an assault group at one enemy division and place the others; the plan of the other ids
  // sends an assault group at the enemy and the zone groups to fixed slots.
  void ExecuteIrdaPlanType7();
  void ExecuteIrdaPlanType10();
  void ExecuteIrdaPlanType3();
  void ExecuteIrdaPlanOther();
  // The steps of the plan of the other ids with its two settings: whether the assault group is
  // sorted front first along the facing (else by x) before its box is taken, and the distance
  // from the box centre to the nearest enemy flag below which the group charges.
  void RunIrdaPlanOtherSteps(bool bSortAlongFacing, int nNearThreshold);
  // ---- Variant plans by formation type (ArmyPlanVariant.cpp) ----
  // What a computer army does on its plan tick when its formation carries no plan of its own,
  // by the variant: Ulvo and Pemra run a plan of the formation type or the common advance
  // decision, Brask and Ozul a table-driven advance decision, Irda the Irda plans of types 3, 7
  // and 10 or the common advance decision. The type is the formation's AI-plan id.
  void SelectPlanByFormationTypeUlvoPemra();
  void DecideAdvanceByFormationType();
  void SelectPlanByFormationTypeIrda();
  // The Ulvo/Pemra plans: orders to single divisions by number (type 10 also serves 21 and 22).
  void ExecuteUlvoPemraPlanType1();
  void ExecuteUlvoPemraPlanType4();
  void ExecuteUlvoPemraPlanType5();
  void ExecuteUlvoPemraPlanType10();
  void ExecuteUlvoPemraPlanType11();
  void ExecuteUlvoPemraPlanType12();
  void ExecuteUlvoPemraPlanType32();

  // ---- A plan run on demand, counted (ArmyPlanRun.cpp; the headless battle's plan mode) ----
  // One plan step as the dispatcher takes it at a formation of the last stage: the entry of the
  // AI-plan id, then the common end of every plan step.
  void RunPlanStepOfPlan(int32_t nPlanID);
  // Passes of the formation-scripted plans' shared body on this army (the Irda plan of the ids
  // without a plan of their own runs the same pass).
  int32_t m_nScriptedBodyPasses = 0;
  // Orders the army's divisions have taken in so far.
  int64_t GetOrdersTaken() const;

 private:
  // Builds one division (general slot, place, facing, division formation id, general) and
  // appends it; the division classes of the battle join here.
  CDivision* CreateDivision(int nSlot, const CPoint2i& ptPosition, const COrientation& facing,
                            int32_t nDivFormationID, CPerson* pGeneral, CFormationSet* pSet,
                            void* pDivisionData);
  void ResetSectorTables();
  // Frame-step stages.
  void DoDivThinking();
  void CheckForEnd();
  // An order to the formation slot: the slot's behaviour and division formation.
  void OrderDivisionToSlot(CDivision* pDivision, const CArmyFormation* pFormation, int nSlot,
                           const CPoint2i& ptTarget, const COrientation& slotFacing);
  // The formation phase ends: the advance in formation stops and the stance decides.
  void HandOverToStanceDecision();
  // Runs ProtectFlags when one of the two flags is under attack.
  void ProtectFlagsIfAttacked();
  // Rows fit F' / (G' + 1) over the columns; see the strip tests.
  float WeightedStripRatio(int nRowFrom, int nRowTo, int nColFrom, int nColTo, int nAddend) const;
  void GetSlotDivisions(CDivList& out, int nFirst, int nLast, bool bAliveAndPresent,
                        bool bSkipWithdrawn, bool bIncludePendingArrivals) const;
  int UnitCountOfRelation(int nRelation, bool bNotWithdrawn, bool bActiveOnly) const;

  // ---- Plan dispatch helpers (ArmyAIPlanDispatch.cpp) ----
  // A plan formation of a later stage: wait for it to be ready, walk to the next stage, or run
  // the plan entry of a final-stage formation and the common end.
  void RunPlanFormationStage();
  // The entry of the AI-plan id; nothing for an id without one.
  void RunPlanEntry(int32_t nPlanID);
  // FinishPlanStep, then the formation phase ends when the army waited too long.
  void FinishPlanStepAndWait();
  // The slot's place in the current formation about the advanced anchor.
  CPoint2i GetPlanSlotPoint(int nSlot) const;
  // The formations BuildBaseFormation recorded; m_listOwnFormations refers to them.
  std::vector<std::unique_ptr<CArmyFormation>> m_RecordedFormations;
};
