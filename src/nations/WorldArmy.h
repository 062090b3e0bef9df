// One army (type 0) or fleet (type 1) on the campaign map: its base castle, persons and
// commander, morale, supplies, movement points and the order state that the AI and the player
// set. Stored in the campaign save; the persons and the base castle are stored as ids and linked
// after the whole campaign is read.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/geometry/Point2i.h"
#include "nations/RecordIO.h"
#include "persons/PersonList.h"
#include "units/records/BattleEndConditions.h"

class CCampaignData;
class CCastle;
class CCastleList;
class CTerritory;
class CNation;
class CPerson;
class CFileStream;
class CRecordDigest;
class CPathMapInformation;
class CPathFinder;
class CNationList;

constexpr int32_t WORLD_ARMY_RECORD_VERSION = 20;
constexpr int32_t WORLD_ARMY_OLDEST_RECORD_VERSION = 1;
// What each version of the world army record brought (or, for a last version, still kept).
constexpr int32_t WORLD_ARMY_V2_COMMANDER = 2;
constexpr int32_t WORLD_ARMY_V3_TYPE = 3;
constexpr int32_t WORLD_ARMY_V4_FORTIFIED_AND_PATH = 4;
constexpr int32_t WORLD_ARMY_V5_SUPPLIES_AND_MORALE = 5;
constexpr int32_t WORLD_ARMY_V6_GOAL_AND_ORDERS = 6;
constexpr int32_t WORLD_ARMY_V7_NATIONAL = 7;
constexpr int32_t WORLD_ARMY_V8_STORED_VALUE_3 = 8;
constexpr int32_t WORLD_ARMY_V8_LAST_FORMER_LIST = 8;
constexpr int32_t WORLD_ARMY_V9_LAST_FORMER_VALUE = 9;
constexpr int32_t WORLD_ARMY_V11_COMPUTER = 11;
constexpr int32_t WORLD_ARMY_V12_PERSONS = 12;
constexpr int32_t WORLD_ARMY_V13_FLAG_4 = 13;
constexpr int32_t WORLD_ARMY_V14_MOVE_RESERVE = 14;
constexpr int32_t WORLD_ARMY_V15_VALUE_5 = 15;
constexpr int32_t WORLD_ARMY_V16_END_CONDITIONS = 16;
constexpr int32_t WORLD_ARMY_V17_FLAG_7_AND_POINT_6 = 17;
constexpr int32_t WORLD_ARMY_V18_TURN_COUNTS = 18;
constexpr int32_t WORLD_ARMY_V19_LAST_POSITION = 19;
constexpr int32_t WORLD_ARMY_V20_STRENGTH = 20;
static_assert(WORLD_ARMY_OLDEST_RECORD_VERSION < WORLD_ARMY_V2_COMMANDER &&
                  WORLD_ARMY_V20_STRENGTH <= WORLD_ARMY_RECORD_VERSION,
              "every gate of the world army record lies within the versions read");
constexpr int32_t WORLD_ARMY_TYPE_LAND = 0;
constexpr int32_t WORLD_ARMY_TYPE_FLEET = 1;

// No point of a world army lies further from the map's origin than this in either coordinate:
// the largest campaign map is some 15,000 pixels wide.
constexpr int32_t WORLD_ARMY_MAX_COORDINATE = 1000000;

class CWorldArmy {
 public:
  CWorldArmy() = default;
  CWorldArmy(const CWorldArmy&) = delete;
  CWorldArmy& operator=(const CWorldArmy&) = delete;

  // Version 20.
  bool Write(CFileStream& fs);
  // Versions 1 to 20 into a constructed army; the members an older version lacks keep their
  // values (version 2 makes a land army, version 3 an army without camp, version 4 one with 500
  // supplies and morale 75). Another version, or a record cut short, answers false.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
  // The stored base castle id becomes the castle of the map (null when it holds none) and the
  // stored person ids the persons of the map; ids the maps do not hold are logged and dropped.
  void ConvertLinkIDsToRealPointers(const CCastleIDMap& castleMap, const CPersonIDMap& personMap);

  // ---- Placement and position ----
  // Places the army at its base castle (type 0, on the castle's land map) or at the castle's
  // port (type 1, on the sea map) and enters it in the campaign's map of armies by cell.
  void Init(CCastle* pCastle, int32_t nType);
  // The pixel position, or its cell on the campaign's land map.
  void GetLocation(CPoint2i& out, bool bPixels) const;
  void SetLocation(const CPoint2i& pt) { m_ptLocation = pt; }
  // The cell index of the position on the army's own map; -1 without a map or off the grid.
  int GetCellIndex() const;
  bool IsAtCoast() const;
  // The cells of the army and of the castle's point differ by at most n in column and row.
  bool IsNearCastle(const CCastle* pCastle, int n) const;
  // Lettered variants: the cells differ by at most 2 (close: 1); the others look the point up in
  // the reachable cells.
  bool IsWithinReach(const CPoint2i& pt) const;
  bool IsWithinCloseReach(const CPoint2i& pt) const;
  CNation* GetNation() const;
  int32_t GetNationID() const;

  // ---- Persons and commander ----
  CPerson* GetCommander() const;
  void AddPerson(CPerson* pPerson, bool bCommander, bool bByRank);
  // Only a person of the army becomes commander; every other person reports to him.
  void SetCommander(CPerson* pPerson);
  // A member's id makes him commander; otherwise the ruler among the highest job rank, else the
  // best leader. False only when the army has persons but no commander.
  bool ChooseCommander(int32_t nPersonID);
  // False when the army is left without persons (and, when asked, deleted by the campaign).
  bool RemovePerson(CPerson* pPerson, bool bRemoveEmptyArmy);
  // ---- Members appended by the castle (WorldArmyMembers.cpp) ----
  // The person goes to the end of the army's person list; null instead drops the list's null
  // entries.
  void AppendPerson(CPerson* pPerson);
  // ---- Members taken out by id, and a castle's sortie (WorldArmyMembers.cpp, WorldArmySortie.cpp) ----
  // The army's person of that id leaves it (RemovePerson); false when the army is then left
  // without persons. A person the army does not hold changes nothing.
  bool RemovePersonByID(int32_t nPersonID, bool bRemoveEmptyArmy);
  // Irda only: a castle at war with the army's nation, chosen by chance weighted by its defence
  // share, sallies out against the armies around it. Gives the army's troops left, the share of
  // its strength left, the battle's effectiveness ratio and whether the army won; the castle's
  // defence share falls by a quarter of the share of its strength left. False (outputs
  // untouched) in other variants, without a sortie nation 2 at war with the army's nation, for
  // a commander who is proof against sorties, and when no castle sallies out.
  bool ResolveSortie(int& nTroopsLeft, double& dRatioLeft, double& dBattleRatio, bool& bArmyWon);
  // The army breaks up: its supplies (less the fraction when bApplyLoss) go to the base castle,
  // or with bNearestCastle to the nation's castle beside it; its persons go home with their
  // troops (less the fraction), those left without troops face the death roll, and the army
  // leaves the campaign. The army is deleted: do not use it afterwards.
  void Disband(double dFraction, bool bApplyLoss, int32_t nReason, bool bNearestCastle);

  // ---- Strength and morale ----
  // The persons' total troop value, times the morale and the commander's leadership factors
  // when asked; stored in m_nStrength.
  int GetStrength(bool bMorale, bool bCommander);
  // The same figure, without storing anything: for what is only shown.
  int PeekStrength(bool bMorale, bool bCommander) const;
  // A troop value times the factors asked for.
  int ScaledStrength(int nTroopValue, bool bMorale, bool bCommander) const;
  int GetTotalTroopValue() const;
  // The persons' troops of a unit type; -1 all.
  int GetTroops(int nUnitType) const;
  int GetMorale() const { return m_nMorale; }
  // Adds and clamps to 0..100; returns the unclamped sum.
  int AdjustMorale(int nDelta);
  void UpdateMorale();

  // ---- Turns and camps ----
  // Movement points for the new turn (none while delayed); returns the false-news turns left.
  int NewTurn();
  bool Fortify();
  bool Unfortify();

  // ---- Battle outcome and recruits ----
  // Popularity for a battle: a and b the two sides' values, scaled by the factor; the persons
  // gain, then the government persons (or the ruler and governor of a castle's army) share.
  void AwardBattlePopularity(int a, int b, double dFactor, bool bWon);
  // Hands recruits of a unit type to the army's persons of that type, highest job rank first, in
  // rounds of a percentage of the type's maximum; marks the army recruited when any were given.
  void DistributeRecruits(int nUnitType, int nCount, int nPercent);
  // One army's share of a battle's outcome: the commander's kills and leadership (Ulvo) or
  // reward level (other variants), experience for the qualifying persons, and every person's
  // battles won or lost. k is the caller's and not used here.
  void ApplyBattleResult(int nMerit, double dK, int nOwnLosses, int nEnemyLosses, bool bWon,
                         bool bGrantExperience, double dE);

  // ---- Move decisions of the computer (WorldArmyDecisions.cpp) ----
  // A decision only sets the order members (points, target ids, order flags and turns, the move
  // reserve, the camp) and the castles' lists of armies aiming at them (m_listNearbyArmiesB) and
  // of hostile armies closing in (m_listNearbyArmiesA); the campaign screen carries it out.
  void DecideMove();
  // True when an order was given.
  bool ConsiderEngagement(const CCastleList& castles, int nMaxCost, bool bAlwaysCompare, bool bCastlesOnly);
  bool DecideAttackMove();
  bool DecideDefensiveMove();
  bool DecidePatrolMove();
  bool DecideGeneralMove();
  // True when an order was given or the army fortified.
  bool ConsiderDefendingCastle(CCastle* pCastle, int nRange, double k);
  bool ConsiderDefendingAllies(const CCastleList& castles, int nRange, double k);
  bool ConsiderRetreat();
  bool RetreatToSafeTerritory(int nRange);
  bool RetreatToSafeCastle(int nRange);
  bool GoToUnrest(int nMaxCost);
  bool MoveToNearbyTerritory();
  // The passable cell nearest to the army within two cells of the castle becomes its goal (its
  // own cell when it stands there already: it holds its ground before the walls). False when no
  // cell is passable.
  bool TakePositionAtCastle(CCastle* pCastle);
  // Order setters.
  bool GoToCastle(CCastle* pCastle);
  bool ReturnHome();
  bool MoveToTerritory(const CTerritory* pTerritory);
  void SetDestination(const CPoint2i& pt, CCastle* pCastle);
  // Both points to the point; with a castle, it becomes the target castle.
  void MarchTo(const CPoint2i& pt, const CCastle* pCastle);
  // Home to the base castle (order bit 2, a wait of 0..4 turns); a fortified army only breaks
  // camp (false).
  bool ReturnToBase();
  // Strength with morale and commander over the full-strength troop value (WorldArmySupplies.cpp);
  // 0 without troops.
  double GetStrengthRatio();
  // Supplies used in a turn (at least 1): the persons' soldiers by their unit cost, scaled by the
  // base castle's culture; on the move none beside an own castle or territory, a quarter in camp.
  int GetSupplyUse(bool bStationary) const;
  // Turns the supplies last standing still, at most 6.
  double GetSupplyDays() const;

  // ---- Map grids and relations (WorldArmyGrid.cpp) ----
  // The cells of the army and of the territory's point differ by at most n in column and row.
  bool IsNearTerritory(const CTerritory* pTerritory, int n) const;
  // The castle of the own nation or a military ally nearest to the army, when within n cells.
  CCastle* GetNearbyOwnCastle(int n) const;
  // The own territory (kind flag 8) nearest to the army, when within n cells; null otherwise.
  CTerritory* GetNearbyOwnTerritory(int n) const;
  // Refills the cells reachable this turn; the cells of own and allied armies are not entered.
  void ComputeReachableCells(CPathFinder& finder);
  // The point's cell is passable and (unless bIgnoreArmies) no own or allied army stands there.
  bool CanMoveTo(const CPoint2i& pt, bool bIgnoreArmies) const;
  // The army can go on from its cell towards the point: the point lies in its own cell, or its
  // cell is passable and, on the hexagon maps, free of own and allied armies.
  bool CanContinuePath(const CPoint2i& pt, bool bHexagonMap) const;
  // Armies at war with the army's nation, of the listed nations, can reach the point this turn.
  bool IsThreatenedAt(const CPoint2i& pt, const CNationList& nations) const;
  // out = the bit of the other nation's relationship level towards the army's nation when the
  // mask holds it, else 0; false also without a nation.
  bool GetRelationFlags(const CNation* pOther, int nMask, int& nOut) const;
  // The commander's superior: the id given, else the nation's person in charge (national army)
  // or the base castle's best general; -1 when there is none.
  void SetCommanderSuperior(int32_t nID);
  // An own land army within one turn of travel carries a different marker.
  bool HasDifferentMarkedNeighbour() const;
  // A territory of the kinds at the army's position, belonging to the nation's capital; null
  // when the nation has no capital.
  CTerritory* CreateTerritoryHere(uint32_t dwKindFlags);

  // ---- Troop value and supplies (WorldArmySupplies.cpp) ----
  // The persons' troop value at full strength (maximum troops of their unit type), x 1.5 when
  // asked, x the commander's leadership factor when asked.
  int GetTroopValue(bool b15, bool bCommander) const;
  // One turn's use on the move leaves the supplies, kept within the variant's cap.
  void ConsumeSupplies();
  // Takes from the castle's stock what the route forecast asks, up to six turns of use.
  void ResupplyFromCastle(CCastle* pCastle);
  // Up to 100 from an own territory nearby (or anywhere), below the fraction of a turn's use.
  void ResupplyFromTerritory(double dFraction, bool bAnywhere);
  // Up to a turn's use from the given castle or the nearest own castle, below the fraction.
  void ResupplyFromCastleStock(double dFraction, CCastle* pCastle);
  // Supplies and every person's troops lose the fraction; false when no person changed.
  bool ApplyBattleLosses(double dFraction, bool bRemoveDead);
  // The supplies the planned route costs: threatened legs and legs into other nations' cities
  // cost more.
  double GetRouteSupplyCost() const;
  // The route's cost and one turn's use standing still; 0 without persons.
  int GetSupplyNeed() const;
  // The supplies left at each point of the route, starting from a share of the castle's stock
  // (a fraction, or with a negative fraction the army's share among the castle's armies).
  void ComputeSupplyForecast(CCastle* pCastle, double dFraction);

  CCampaignData* m_pCampaignData = nullptr;   // the owner; not stored
  CPathMapInformation* m_pPathMap = nullptr;  // the grid it moves on; not stored
  int32_t m_nType = WORLD_ARMY_TYPE_LAND;
  int32_t m_nPlacementCode = 0;
  bool m_bWasSelected = false;  // dealt with in the current turn
  bool m_bSelected = false;     // the player's selected army
  bool m_bPlacementClear = false;
  bool m_bNationalArmy = false;  // serves the nation rather than its castle
  // Checks in a row that the army has stood at one of the map's special places; the record's
  // oldest spare int carries it, so saved games of every version keep their layout.
  int32_t m_nSpecialLocationTurns = 0;
  int32_t m_nCommanderID = -1;  // a person of m_listPersons, -1 none
  bool m_bPlacementSet = false;
  bool m_bFortified = false;
  CPt2iList m_listScratchPoints;  // not stored
  CPt2iList m_listWaypoints;
  CPt2iList m_listPath;           // the planned route, first point where it starts
  CIntList m_listSupplyForecast;  // not stored
  CUIntMap m_mapReachableCells;   // cell index -> move cost in the low 14 bits
  int32_t m_nRouteState = 1;
  double m_dMovePointsLeft = 0.0;
  double m_dMovePointsPerTurn = 15.0;
  double m_dMoveReserve = 0.0;
  CPoint2i m_ptTarget;
  CPoint2i m_ptGoal;
  int32_t m_nStoredValue2 = 0;
  uint32_t m_dwMissionFlags = 2;
  CBattleEndConditions m_battleEndConditions;
  uint32_t m_dwOrderFlags = 16;
  int32_t m_nTargetArmyID = -1;
  int32_t m_nTargetCastleID = -1;
  CCastle* m_pBaseCastle = nullptr;  // its nation is the army's nation
  double m_dStoredValue3 = 0.75;
  bool m_bComputerControlled = true;
  bool m_bStoredFlag4 = false;
  int32_t m_nStoredValue5 = 0;
  CPoint2i m_ptStoredPoint6;
  CPoint2i m_ptLastPosition{0, 0};
  bool m_bStoredFlag7 = false;
  CPersonList m_listPersons;  // not owned
  int32_t m_nID = -1;
  int32_t m_nMorale = 50;   // 0..100
  int32_t m_nSupplies = 0;  // never below 0
  int32_t m_nStrength = 0;  // as the last strength computation found it
  CPoint2i m_ptLocation;
  int32_t m_nDelayTurns = 0;
  int32_t m_nFalseNewsTurns = 0;
  int32_t m_nBurnedSuppliesTurns = 0;
  int32_t m_nResuppliedTurns = 0;
  int32_t m_nRecruitedTurns = 0;
  int32_t m_nOrderTurns = 0;
  bool m_bMarker = false;  // not stored
  // 1 once the player pressed Move for the army: it then spends its whole allowance instead of
  // keeping a third of it. Not stored.
  int32_t m_nMoveOrder = 0;
  // The army stands between two points of its path, and the cell it stood on when it started
  // the segment (-1, -1 none). Not stored.
  bool m_bInSegment = false;
  // Raised by its castle in the running cycle: its castle does not send it home before the next
  // cycle, whatever the castle's orders became in its nation's turn. Not stored: the cycle ends
  // before the game can be saved.
  bool m_bRaisedThisCycle = false;
  CPoint2i m_ptLastCell{-1, -1};

  // Between reading and the link pass: the stored base castle and person ids.
  int32_t m_nBaseCastleLinkID = -1;
  CIntList m_listPersonLinkIDs;
};
