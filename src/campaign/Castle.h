// One castle of the campaign map: a territory with its owner, governor, based persons, troops and
// goods (the resource block), building blocks, world armies, religion shares, order value,
// policy words and sabotage state. Stored as version 59; versions 45..59 read. Loaded castles
// hold the stored ids of owner, governor, reserve generals and blocks until the link pass.
#pragma once

#include <climits>
#include <cstdint>

#include "campaign/CastleResource.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/math/Date.h"
#include "foundation/strings/MyString.h"
#include "nations/RecordIO.h"
#include "nations/WorldArmyList.h"
#include "persons/PersonList.h"
#include "persons/Table.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"

class CCampaignData;
class CFileStream;
class CNation;
class CPerson;

// The record version written, and the oldest read.
constexpr int32_t CASTLE_RECORD_VERSION = 59;
constexpr int32_t CASTLE_OLDEST_RECORD_VERSION = 45;
// The army composition the computer player wants by default.
constexpr int32_t CASTLE_ARMY_COMP_STANDARD = 25635;
// Legacy building entries kept in memory (records up to version 56 carry them).
constexpr int CASTLE_LEGACY_BUILDINGS = 10;

class CCastle : public CTerritory {
 public:
  // One building entry of old records.
  struct SLegacyBuilding {
    int32_t nKind = 0;  // 0 = empty entry
    int32_t nMaximum = 0;
    int32_t nCurrent = 0;
    int32_t nPreviousCurrent = 0;
    int32_t nPreviousMaximum = 0;
    int32_t nValue = 0;
    bool bBusy = false;
    CDate date;
    int32_t anValues[2] = {};
    CPoint2i apt[2];
    int32_t nFurther = 0;
  };

  explicit CCastle(int32_t nID = 0);
  CCastle(const CCastle&) = delete;
  CCastle& operator=(const CCastle&) = delete;
  // The lists release their nodes; persons, nations, armies and territories stay.
  virtual ~CCastle();

  // Version 59; the version field becomes 59.
  bool Write(CFileStream& fs);
  // Empties the reserve generals' stored ids, reads versions 45..59 (what a version lacks keeps
  // its value) and clamps the policy weights and legacy entries. False, logged, for another
  // version (only the version is read; the clamps still run) and for a record cut short or
  // holding a part that cannot be read.
  bool Read(CFileStream& fs);
  // After the whole campaign is read: owner, governor (kept only when based here and serving
  // the owner), reserve generals (a non-general is logged, and made general when his job has
  // bit 0x20, else dropped) and blocks take their objects; the castle joins its owner's castle
  // list. An id the maps lack leaves no link and is logged.
  void ConvertLinkIDsToRealPointers(const CPersonIDMap& persons, const CNationIDMap& nations,
                                    const CTerritoryIDMap& territories);

  // The owner's id, -1 without owner.
  int32_t GetNationID() const;
  // The owner's capital is this castle.
  bool IsCapital() const;
  // The variant's special castles: 28 in Pemra; 38 in Brask (and 8 on the second campaign map);
  // 8 in Ozul.
  bool IsSpecialCastle() const;
  // The culture 1..9, 0 when out of range.
  int GetCulture() const { return (m_nCulture >= 1 && m_nCulture <= 9) ? m_nCulture : 0; }
  CPoint2i GetPosition() const { return m_ptPosition; }
  // A copy of the castle's name.
  CMyString GetName() const { return m_strName; }
  // The soldiers of the five troop pools (heavy and light infantry, cavalry, archers,
  // riflemen): the garrison without a best general. The armies' strength and the supply ratio
  // join the figure with the castle economy.
  int32_t GetDefenceStrength() const;

  // ---- The castle's persons (CastlePersons.cpp) ----
  // Whether the reserve generals hold the id (with bAvailable: a living adult not on his way).
  bool IsReserveGeneral(int32_t nPersonID, bool bAvailable) const;
  // The person lives here: a general without army joins the front of the reserve; he joins the
  // campaign's and the castle's person lists (once), serves the owner and is based here.
  void AddPerson(CPerson* pPerson);
  // The person leaves the castle's lists. When this is his base castle he first leaves his posts
  // (his places in armies with bArmies); without bRemove he keeps his job (a ruler rules again).
  int RemovePerson(CPerson* pPerson, bool bRemove, bool bArmies);

  // The point of building site 0..8 on the campaign map (the castle's position plus the site's
  // offset in path-map cells) and in the castle-development panel. A castle or site the
  // variant's table lacks gives a fixed point: (100, 100), or (0, 0) for a castle outside the
  // Pemra table and for Pemra's special castle.
  CPoint2i GetSitePosition(int nSite) const;
  CPoint2i GetSitePanelPosition(int nSite) const;

  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  int32_t m_nReservedA = 0;
  int32_t m_nVersion = -1;  // the version last read; 59 after a write
  int32_t m_nReservedB = 1;
  double m_adReservedValues[14] = {};
  int32_t m_anDamageTurns[6] = {};  // turns left of six kinds of sabotage damage
  CMyString m_aReservedTextSet[2][4];
  SLegacyBuilding m_aLegacyBuilding[CASTLE_LEGACY_BUILDINGS];  // not stored any more
  double m_adReligionShare[3] = {};
  int32_t m_nReligion = 0;  // 0..2, the rulers' religion
  double m_dReservedC = 0.0;
  int32_t m_nReservedD = 0;
  double m_dReservedE = 0.0;
  double m_dReservedF = 0.0;
  double m_dReservedG = 0.0;
  double m_dReservedH = 0.85;
  double m_dReservedI = 0.15;
  double m_adPolicyWeight[4] = {0.25, 0.25, 0.25, 0.25};  // each within 0..1 after a read
  int32_t m_nReservedJ = -1;
  int32_t m_nSpecialUnitID = -1;  // not stored
  int32_t m_nCulture = 0;         // 1..9
  double m_dReservedK = 1.0;
  double m_dLastThreatRatio = 1.0;
  uint8_t m_byReservedL = 80;
  uint8_t m_byReservedM = 75;
  uint8_t m_byReservedN = 0;  // not stored
  int32_t m_nUnrest = 0;      // 0..100
  bool m_bRevolt = false;
  CTable m_table;
  CPoint2i m_ptPosition{200, 200};
  CNation* m_pNation = nullptr;  // owner; not owned
  uint32_t m_dwFlags = 0;
  uint32_t m_dwPolicyFlags = 0;  // 0x10000: a front-line castle
  uint32_t m_dwWorldArmyMissionExecutedByGovernor = 2;
  uint32_t m_dwWorldArmyMissionAssignedByNation = 0;
  int32_t m_nReservedQ = 0;
  uint32_t m_dwDamageState = 0;       // not stored
  CPersonList m_listReserveGenerals;  // generals not in an army; not owning
  CPersonList m_personList;           // every person based here; not owning, not stored
  int32_t m_nID;
  CMyString m_strName{"Unknown Castle"};
  CMyString m_strTextA;
  CMyString m_strTextB;
  bool m_bFlagR = true;
  bool m_bFlagS = false;  // blocks the move-cost search
  CPerson* m_pGovernor = nullptr;  // not owned
  int32_t m_nReservedT = 0;
  int32_t m_nSuspendedTurns = 0;  // turns the castle list's turn passes the castle over
  int32_t m_nReservedV = 0;
  int32_t m_nAIDesiredArmyComposition = CASTLE_ARMY_COMP_STANDARD;
  int32_t m_nTargetCastleID = 0;  // -1 for an inner castle
  CIntList m_listStoredIDs;
  CIntList m_listRuntimeIDs;           // not stored
  int32_t m_anRuntimeCounters[3] = {};  // not stored
  CCastleResource m_resource;
  double m_adLegacyBuildingValue[CASTLE_LEGACY_BUILDINGS] = {};
  double m_dPersonnelCostFactor = 1.0;
  double m_dTaxRate = 0.3;
  int32_t m_nReservedY = 0;
  int32_t m_anReservedZ[3] = {};
  int32_t m_nPublicOrder = 0;
  double m_dOrderEconomy = 0.0;
  double m_dOrderSafety = 0.0;
  double m_dOrderFaith = 0.0;
  int32_t m_nPublicOrderChange = 0;
  int32_t m_nGoldIncome = 0;
  int32_t m_anReservedBlock[14] = {};  // the first is never stored
  int32_t m_nReservedBlockTail = 0;
  void* m_pReservedPointer = nullptr;  // not stored
  CWorldArmyList m_listArmies;         // based here; not owning
  CWorldArmyList m_listNearbyArmiesA;  // armies at war with the owner within reach
  CWorldArmyList m_listNearbyArmiesB;  // the owner's armies at the castle
  int32_t m_anRuntimeLimits[4] = {INT_MAX, INT_MAX, -1, INT_MAX};  // not stored
  uint32_t m_dwDamageMissionBits = 0;
  int32_t m_nDamageSourceID = -1;
  bool m_abSwitches[5] = {true, true, true, true, true};
  CCampaignData* m_pCampaignData = nullptr;  // not owned, not stored
  uint32_t m_dwStatusFlags = 0;              // 0x100: a hostile army within reach
  CTerritoryList m_listBlocks;               // building blocks; not owning

 private:
  // The owner's and governor's ids between the read and the link pass.
  int32_t m_nStoredNationID = -1;
  int32_t m_nStoredGovernorID = -1;
  void CleanUpAfterRead();
};
