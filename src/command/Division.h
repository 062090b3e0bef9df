// The command level between an army and up to four battalions. The army creates one division per
// filled general slot (number 0..24: 0 is the commander's own, 12 and above enter late); the
// division creates its battalions and the generic captains that lead battalions 1..3, owns them,
// and deletes them. Here are its fields, its construction and destruction, and the small queries
// and commands the army, the battle mode, the battalions and the units use.
#pragma once

#include <cstdint>

#include "battlefield/BattList.h"
#include "command/DivAction.h"
#include "command/Order.h"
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
class CBattlefield;
class CCampaignData;
class CDDSprite;
class CDivFormation;
class CDivFormationList;
class CDivInfo;
class CFormationSet;
class CPerson;
class CSoundX;
class CTerrain;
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

  bool m_bMarkersVisible = true;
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

 private:
  // e enemies and f friends press an area: at least 3 enemies and at most 35 friends (70 from
  // 15 enemies on).
  static bool IsAreaPressed(int nEnemies, int nFriends);
  int CountSectorUnits(int nSector, bool bFriends) const;
};
