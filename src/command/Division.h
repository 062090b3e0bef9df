// The command level between an army and up to four battalions. The army creates one division per
// filled general slot (number 0..24: 0 is the commander's own, 12 and above enter late); the
// division creates its battalions and the generic captains that lead battalions 1..3, owns them,
// and deletes them. Here are its fields, its construction and destruction, and the small queries
// and commands the army, the battle mode, the battalions and the units use.
#pragma once

#include <cstdint>
#include <memory>

#include "battlefield/BattList.h"
#include "command/DivAction.h"
#include "command/Order.h"
#include "command/OrderHandOff.h"
#include "command/OrderList.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "persons/PersonList.h"
#include "units/UnitList.h"

class CArmy;
class CBattalion;
class CBattleResultsDiv;
class CBattlefield;
class CCampaignData;
class CDDSprite;
class CDivFormation;
class CDivFormationList;
class CDivList;
class CDivInfo;
class CFormationSet;
class CPerson;
class CSoundX;
class CTerrain;
class CTerrainList;
class CUnit;

constexpr int DIVISION_SECTOR_LISTS = 36;
constexpr int DIVISION_SECTOR_RECTS = 18;
constexpr int DIVISION_MAX_BATTALIONS = 4;
// Ids of the three generic captains a division makes for its battalions 1..3.
constexpr int32_t DIVISION_FIRST_CAPTAIN_ID = 50000;
constexpr int DIVISION_CAPTAINS = 3;

class CDivision {
 public:
  CDivision(int nDivID, CBattlefield* pBattlefield, CFormationSet* pFormationSet,
            const CDivInfo& info, CCampaignData* pCampaign);
  CDivision(const CDivision&) = delete;
  CDivision& operator=(const CDivision&) = delete;
  // Empties the sector lists, deletes the orders, the battalions (with their units) and the
  // generic captains this division made. The general is not deleted.
  virtual ~CDivision();

  // Every field to its reset value; the lists, sector members and m_Order are left alone.
  void Init();
  // Makes the three generic captains (nothing without a general) and appends them to the list.
  // The division keeps them and deletes them once, with itself.
  void CreateCaptains(CCampaignData* pCampaign, CPersonList& captains);
  // Builds the battalions from the general's troops; battalions 1..3 are led by captains taken
  // from the list. Captains nobody took are deleted when the list is emptied at the end.
  void CreateBattalions(CFormationSet* pFormationSet, CPersonList& captains);

  CPoint2i GetPosition() const { return m_ptPosition; }
  COrientation GetOrientation() const { return m_Orientation; }

  // Queries and small commands.
  int GetOrderType() const { return m_Order.GetType(); }
  int GetFormationID() const;
  float GetFormationScale() const;
  int GetPathClass() const { return (m_dwStateFlags & 0x10) ? 2 : 1; }
  bool IsFitForAttack() const;
  bool IsBasicType() const;
  bool HasAbilityFlag1000() const { return (m_dwAbilityFlags & 0x1000) != 0; }
  int UpdateAttackStrength();
  int UpdateDefenceStrength();
  int GetCombatStrength(bool bActiveOnly, bool bNotLost) const;
  int SumBattalionUnitCounts() const;
  int GetUnitCount(bool bNotWithdrawn, bool bActiveOnly, int nLayer) const;
  // bOfListed: living units over listed units (0 without listed units); otherwise the combat
  // strength left over the strength at the start (0 before the start strength is known).
  double GetStrengthRatio(bool bOfListed) const;
  // False before the start strength is known.
  bool IsStrengthBelow(double dRatio) const;
  int CountEnemiesInOwnArea() const;
  bool AreEnemiesAroundMoreThan(int n) const;
  bool IsOwnAreaPressed() const;
  bool IsFarFrontPressed() const;
  bool IsFrontPressed() const;
  CPoint2i GetAimPoint() const;
  bool IsNearBattlefield() const;
  CUnit* GetGeneralUnit(bool bAllowDying, bool bMustBeOnField, bool bAllowLost) const;
  CUnit* FindGeneralUnit(bool bAllowDying, bool bMustBeOnField, bool bAllowLost) const;
  static int GetBattalionTypeForOrder(int nBattalion, int nOrderType);
  // The general's aggression x 5/8 + the army commander's x 3/8, at least 0.1; a missing person
  // counts with the middle value 0.5.
  float GetAggression() const;
  // Leadership x 5 + 50 (x 0.65 in Brask and Pemra); three times for the flags 0x380, 0.7 times
  // for 0x10000. 0 without a general or his unit.
  int GetCommandRadius(int nFlags) const;
  // The battalion types of the four battalions of a division type.
  static int GetBattalionType(int nDivType, int nBattalion);
  // The centre of the own area's middle third lies in the army's zone 4.
  bool IsInArmyZone() const;
  // The nearest enemy division within the radius, of the type (-1 any) and sector.
  CDivision* FindEnemyDivision(int nRadius, int nDivType, int nSector) const;
  // Hands the event, the general and the value to the army's battle-event hook; true.
  bool RaiseBattleEvent(int nEventID, int nValue);
  // Marks the division and its battalions (selected: the markers are brought up to date).
  void SetSelected(bool bSelected);

  bool m_bMarkersVisible = true;
  // Whether the player's mini-map is shown; kept per division of the local army for its markers.
  bool m_bMiniMapShown = true;
  bool m_bSelected = false;
  CDDSprite* m_pOwnerSprite = nullptr;
  CDDSprite* m_pArrivalSprite = nullptr;
  CDDSprite* m_pOffFieldSprite = nullptr;
  CPt2iList m_Route;
  int32_t m_nAttackStrength = 0;
  int32_t m_nDefenceStrength = 0;
  int32_t m_nFormationCooldown = 0;
  int32_t m_nDistanceToTarget = 0;
  int32_t m_nStepFlags = 0;
  bool m_bWaitForBattalions = false;
  bool m_bHoldingStance = false;
  double m_dMoraleFactor = 0.0;
  int32_t m_nBattalionsInField = 0;
  int32_t m_nBattalionsActive = 0;
  int32_t m_nMorale = 1000;
  int32_t m_nFatigue = 0;
  int32_t m_nHitPoints = 200;
  int32_t m_nAbilityFlagTimer = 0;
  int32_t m_nRegroupCooldown = 0;
  int32_t m_aAbilityTimers[3] = {0, 0, 0};
  int32_t m_nResultUnitCount = 0;
  uint32_t m_dwAbilityFlags = 0;
  uint32_t m_dwStateFlags = 0;
  bool m_bNewAction = true;
  bool m_bHasActiveUnits = true;
  int32_t m_nInitialStrength = 0;
  int32_t m_nStartMorale = 0;  // the army's average division value when the battle was prepared
  int32_t m_nFallBackRearm = 0;
  int32_t m_nSoundLevel = 0;
  int32_t m_nInitialUnitCount = 0;
  bool m_bRepeatOrder = false;
  COrder m_Order;
  int32_t m_nDivType = 0;
  bool m_bSelfOrdered = false;
  bool m_bCommandFlag = true;
  CBattList m_BattList;  // the division deletes the battalions in it
  bool m_bIdle = true;
  uint8_t m_nStepCount = 4;
  uint8_t m_nStrengthBand = 0;
  COrderList m_OrderQueue;  // owning
  CDivAction m_Action;
  CDivFormationList* m_pFormationList = nullptr;
  bool m_bIsLordDivision = false;
  int32_t m_nBattalionCount = 0;
  CPerson* m_pGeneral = nullptr;  // not owned
  bool m_bRegrouping = false;
  // Enemies of sector s, third t at s x 3 + t; friends and allies at 18 + s x 3 + t.
  CUnitList m_aSectorUnits[DIVISION_SECTOR_LISTS];
  CRect2i m_aSectorRects[DIVISION_SECTOR_RECTS];
  int32_t m_nFallBackCounter = 0;
  CDivFormation* m_pFormation = nullptr;
  bool m_bAbilityUsed = false;
  bool m_bWithdrawn = false;
  bool m_bInTheField = true;
  bool m_bEngaged = false;
  CTerrain* m_pTargetStructure2 = nullptr;
  CTerrain* m_pTargetStructure = nullptr;
  CDivision* m_pTargetDivision = nullptr;
  int32_t m_nArrivalFrame = -1;
  CDDSprite* m_pStatusSprite1 = nullptr;
  CDDSprite* m_pStatusSprite2 = nullptr;
  CArmy* m_pArmy = nullptr;
  bool m_bRouteBlocked = false;
  CBattlefield* m_pBattlefield = nullptr;
  CSoundX* m_pSound = nullptr;
  CPoint2i m_ptPosition{-1000, -1000};
  COrientation m_Orientation;
  int32_t m_nArmyID = -1;
  int32_t m_nDivID = -1;
  int32_t m_nAutoFormationCooldown = 0;
  bool m_bReinforced = false;
  COrderList m_StepList;  // owning
  CIntList m_MessageQueue;
  // Sort keys the army writes just before inserting the division into a working list.
  int32_t m_nSortDistance = 2147483647;
  int32_t m_nRandomKey = 0;
  // Owning: the generic captains this division made (led battalions or not); deleted once, by
  // the division's destructor, after the battalions that refer to them.
  CPersonList m_OwnCaptains;

  // Morale and losses (DivisionMorale.cpp).
  // The change for every battalion still in the field; a loss weighs double for a type-3 and
  // triple for a type-6 battalion unless the division itself is of type 3 or 4.
  void AdjustMorale(int nDelta);
  // A battalion was destroyed or has no active or present units left; tells the army once when
  // the division is spent. True while the division still has active units in the field.
  bool OnBattalionLost(CBattalion* pBattalion);

  // Orders: intake and the division step (DivisionOrders.cpp), route planning
  // (DivisionRoute.cpp), order start (DivisionStart.cpp) and step execution (DivisionStep.cpp).
  // The order may be null: then the division goes on with its next route step or queued order.
  // False when the order is refused or nothing was handed down.
  bool HandleOrder(std::unique_ptr<COrder> pOrder, SDivisionOrderOptions options);
  // The division step, every frame; the working part on frames whose counter mod 12 is the
  // number / 2. False only for a withdrawn division on its working frame.
  bool Action();
  // The mean position of the division's counted units moved to free ground (the stored position
  // while the action has no target point or no unit counts).
  CPoint2i& UpdatePosition(CPoint2i& out) const;
  // Starts the next step once every live battalion is finished, busy or near its target.
  void CheckBattalionsDone();
  static int GetStanceForOrderType(int nType);
  // The battlefield's nearest free point (search 10000); the point itself without a path map.
  CPoint2i GetFreePointNear(const CPoint2i& pt) const;
  // The gate roof at the point (widened by 16; *pbRoof set) or else the first castle structure
  // there; null when the point lies on neither (always so outside the variants with walls to
  // storm). An order to such a point aims at the structure.
  CTerrain* FindStructureAt(const CPoint2i& pt, bool* pbRoof) const;
  // Turns the order into route steps (m_StepList owns them); the order itself is the last step
  // unless a leg replaced it or the route ran past the step limit.
  void PlanRoute(std::unique_ptr<COrder> pOrder);
  // Where a new route begins: the point of the current step while the division's own area
  // still holds it (its battalions form up around it), else the division's position.
  CPoint2i GetRouteStart() const;
  // The next step from a point and heading toward a leg: null when the leg itself can be
  // finished in one step, else a new order.
  std::unique_ptr<COrder> MakeRouteStep(CPoint2i ptFrom, COrientation hdgFrom, const COrder& leg,
                                        CPt2iList& path);
  bool IsOnOpenGround() const;
  bool ShouldApproachStructure() const;
  // The type words a division order gives battalions 0..3 and whether the slots come from the
  // formation it is linked from (a move uses it when the current order has a bit of 0x1c0f).
  struct SBattalionOrders {
    int32_t anTypes[DIVISION_MAX_BATTALIONS];
    bool bUseLinkedFrom;
  };
  static SBattalionOrders GetBattalionOrders(int nActionType, int nOrderType);
  // Chooses the formation, finds a structure target and sets every battalion's current order.
  void StartOrder(const COrder& order);
  CDivFormation* ChooseFormationVariant(bool bUseLinkedFrom, int nFormationID, bool bKeep) const;
  // Fills `out` with the three castle structures nearest the point as A, B, C, A (nothing when
  // there is none) and returns the point for the slot.
  CPoint2i GetStructureAttackObjects(int nSlot, CTerrain* pStructure, CPoint2i ptTarget,
                                     CTerrainList& out) const;
  bool ExecuteStep(bool bLast);
  // Hands one order to one live battalion (false, the order dropped, when it is missing).
  bool GiveBattalionOrder(int nBattID, std::unique_ptr<COrder> pOrder,
                          SBattalionOrderOptions options);
  bool PlaceBattalionInSlot(CBattalion* pBatt, int nType, bool bCanAttack, bool bLast);
  CPoint2i GetBattalionSlotOffset(const CBattalion* pBatt, COrientation heading,
                                  const CDivFormation* pFormation) const;
  CPoint2i GetSideOffsetPoint(CPoint2i pt, int nSide, int nUnits, COrientation heading,
                              bool bFlip) const;
  bool AttackStructureWithAll();
  bool ExecuteBrokenGroundStep(bool bLast);

  // Perimeters and sector rectangles (DivisionPerimeters.cpp).
  // Empties the 36 sector lists and rebuilds the 18 rectangles from the base (an empty base: the
  // concentration rectangle) by the division type's table; an unknown type keeps the old ones.
  void SetPerimeters(CRect2i base);
  // The union of the battalions' concentration rectangles, cut to at most 500 on each side
  // around its centre; (-1000, -1000, -1000, -1000) without a battalion.
  CRect2i GetConcentrationRect() const;
  // The facing when the division stands within 50 of its order's target, else the heading to it.
  COrientation GetFacingToTarget() const;
  // The base (zero: the concentration rectangle, at least 600 or 250 wide and high) moved by its
  // size in the direction relative to the facing to the target: the farther copy moved 1.1 x
  // scale times as far, alone or together with the nearer one.
  CRect2i GetSectorRect(const COrientation& dir, double dScale, bool bShiftOnly,
                        CRect2i base) const;
  // The base (zero: the concentration rectangle) grown to 200 on a side shorter than 150.
  CRect2i GetOwnAreaRect(CRect2i base) const;
  CRect2i GetOwnAreaUnion() const;
  CRect2i GetFarFrontUnion() const;
  // The centre of the far-front third with the most enemies, else of the whole far front.
  CPoint2i GetDensestFarFrontPoint() const;
  // The army's sorting pass: the unit joins the enemy or friendly list of every sector third
  // whose rectangle holds the point.
  void FileUnitInSectors(CUnit* pUnit, const CPoint2i& pt, bool bFriendly);

  // Status upkeep, arrival, markers, casualties and results (DivisionStatus.cpp).
  // The averages over the battalions not destroyed, each weighted by its living units and
  // divided by their active present units (0 without any).
  struct SStatusAverages {
    int32_t nHitPoints = 0;
    int32_t nMorale = 0;
    int32_t nFatigue = 0;
    double dMoraleFactor = 0.0;
  };
  SStatusAverages ComputeStatusAverages() const;
  // Once per working step: cooldowns and timers, dropped structures, the averages, the presence
  // morale, the wall-top flags, the active and engaged flags and the general's ability cooldown.
  void UpdateStatus();
  // The share of own active units among them and the enemies in the own area: band 0 (alone),
  // 1 (75 % or more), 2 (50 % or more) or 3.
  void UpdateStrengthBand();
  // A late division enters: its morale, its markers and the arrival pop-up.
  void OnArrival();
  // Every frame: the status sprites of a spent division and the off-field marker.
  void UpdateMarkers();
  // The unit-weighted fighting share of battalions 0..2; 0 without units.
  double GetEngagement() const;
  // The casualty step on every battalion; a late division (12 and up) worn to 30 % of its
  // prepared strength leaves the battle.
  void CheckRout(double dRate, double dSpread);
  // One record per battalion under its number, then the division's sums and type.
  void FillBattleResults(CBattleResultsDiv& results);
  // The combat strength of the active units not lost, as the start strength.
  void PrepareStrength();
  void SetSoundLevel(int nLevel);
  // The army's combat scales, set once before the battle: the general's ability cooldown starts
  // at 0 and every battalion derives its units' fighting values from its commanders.
  void DeriveBattalionAbilities(double dSpare, double dFatigueShare);
  // On free ground, on the wall-top layer when it stands on a castle structure (Ulvo, Pemra),
  // with units moved onto or off the structures to match.
  void SettleOnBattlefield();

  // The division's own AI and its commands (DivisionAI.cpp).
  // The AI step of every working step: rout or rally, withdrawal to regroup, the general's
  // interventions, closeness to the army's goal, pursuit, the generals' duel, support of engaged
  // battalions and, unless the current order is its own, the reactions to pressed sectors.
  void Think();
  // Sends the division against the enemy division (forced past a running ability with bForce).
  void AttackDivision(CDivision* pTarget, bool bForce);
  // Renews the attack on the target division when its aim point has moved 300 or more from the
  // order's target while still on the field; false when nothing was sent.
  bool KeepPursuingTarget();
  // Off the battlefield behind the army's facing.
  void RetreatFromBattle();
  // A regroup at the point, or (point unset) at one FindRegroupPoint picks at the distance.
  void OrderRegroup(int nDistance, CPoint2i point);
  // A point behind the division, by the army's facing, with fewer enemies than around it; false
  // (out unchanged) when none is.
  bool FindRegroupPoint(CPoint2i& out, int nDistance) const;
  // An attack on the point, or (unset) on the densest third of the far front.
  void AttackPoint(CPoint2i point);
  // A move into the rear sector of the scale, kept 450 off the army's own edge.
  void FallBack(bool bRepeat, double dScale);
  // To the formation with the id, or (id below 0) the current one's linked-from or first linked
  // formation, and the battalions re-formed; the cooldowns hold repeated changes back.
  void ChangeFormation(bool bLinkedFrom, bool bAuto, int nFormationID);
  // Sends a battalion that hardly fights to the centre of one that does.
  void SupportWeakBattalions();
  // The general's unit goes for an enemy general within 300.
  void GeneralDuel();
  // The draw of an idle general's special ability (nothing follows from it).
  void CheckSpecialAbilities();

  // ---- Marks the army's orders leave on a division (written by the army AI) ----
  // The order-flags word of the last army order (group and hold bits, see army/ArmyAITypes.h);
  // every army order replaces the whole word.
  uint32_t m_dwOrderFlags = 0;
  // The division carries out an order of the army's own choosing and keeps it for m_nHoldTime
  // division steps.
  bool m_bOrderedByArmy = false;
  int32_t m_nHoldTime = 0;
  // The division's orders have run out: it is free for a new army order.
  bool m_bOrdersDone = true;
  // The army sent the division to its slot of the army formation.
  bool m_bInFormation = false;
  // Scratch key of the army's sorted working lists.
  int32_t m_nArmySortKey = 0;
  // The terrain objects of the army's last siege order and last order to a terrain object;
  // dropped once the object is destroyed.
  CTerrain* m_pSiegeTarget = nullptr;
  CTerrain* m_pTerrainTarget = nullptr;

  // ---- Counts that stop early ----
  // GetUnitCount(...) > n, counting battalion by battalion only until the answer is known.
  bool HasMoreUnitsThan(int n, bool bNotWithdrawn, bool bActiveOnly, int nLayer) const;

  // ---- Counted for the headless battle's plan mode ----
  // Orders the division took into its queue (those its intake refused at once not counted).
  int32_t m_nOrdersTaken = 0;

 private:
  // AI helpers (DivisionAI.cpp).
  void ReactToSectors();
  void QueueDivisionPopup(int nMsgID);
  // The general's leadership as a signed byte; 0 without a general.
  int GetGeneralLeadershipByte() const;
  // The combat strength left over the prepared strength; 1 before the battle is prepared.
  double GetCombatStrengthLeft() const;
  // The links of the AI to the army's order gate, the battalions' order intake, the enemy
  // lists, the army's goal and the units' distance test.
  bool SendSelfOrder(std::unique_ptr<COrder> pOrder, bool bForced);
  bool GiveSelfBattalionOrder(int nBattID, std::unique_ptr<COrder> pOrder);
  void CollectEnemyDivisions(CDivList& out) const;
  CPoint2i GetArmyGoalPoint() const;
  bool IsUnitAwayFromDivision(const CUnit* pUnit, int nDistance) const;
  CPoint2i GetSelfSlotOffset(const CBattalion* pBatt, const COrientation& heading,
                             const CDivFormation* pFormation) const;

 private:
  // e enemies and f friends press an area: at least 3 enemies and at most 35 friends (70 from
  // 15 enemies on).
  static bool IsAreaPressed(int nEnemies, int nFriends);
  int CountSectorUnits(int nSector, bool bFriends) const;
};
