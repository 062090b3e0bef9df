// What a nation's computer player knows of the world at the last update (strength figures by
// relationship, the strongest and weakest other nation, the war target, the problem flags and
// three army lists), and the nation's running history of the current reign with its log of
// friendship changes. Both are stored with the nation.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"
#include "foundation/math/Date.h"
#include "nations/CauseEffectList.h"
#include "nations/HistoryList.h"
#include "nations/RecordIO.h"
#include "nations/WorldArmyList.h"
#include "persons/TreatyList.h"

class CFileStream;
class CRecordDigest;

constexpr int INTELLIGENCE_FIGURE_ROWS = 5;
// Columns: the relationship levels 0..6 (5 is the nation itself).
constexpr int INTELLIGENCE_FIGURE_COLUMNS = 7;
constexpr int32_t INTELLIGENCE_RECORD_VERSION = 2;
constexpr int32_t INTELLIGENCE_OLDEST_RECORD_VERSION = 1;
// Version 2 stores the army lists as ids, where the oldest records carried copies of the armies.
constexpr int32_t INTELLIGENCE_V2_ARMY_IDS = 2;
static_assert(INTELLIGENCE_OLDEST_RECORD_VERSION < INTELLIGENCE_V2_ARMY_IDS);
constexpr int32_t INTELLIGENCE_NO_FIGURE = 9999999;

class CNationalIntelligence {
 public:
  CNationalIntelligence();
  CNationalIntelligence(const CNationalIntelligence&) = delete;
  CNationalIntelligence& operator=(const CNationalIntelligence&) = delete;
  // Frees the list nodes, not the armies.
  virtual ~CNationalIntelligence() = default;

  // Back to the values of a new record; values O and P and the run-time values stay, the army
  // lists are emptied without deleting armies.
  void Reset();
  void Init() { Reset(); }
  // The army lists take their armies (enemy, allied, then all armies).
  void ConvertLinkIDsToRealPointers(const CWorldArmyIDMap& map);
  // Version 2 (army lists as ids).
  bool Write(CFileStream& fs);
  // Versions 1 (the army lists as full records, read and dropped) and 2. Another version, or a
  // record cut short, answers false.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The digest of the record's items.
  void Describe(CRecordDigest& io);

  // Row 5 of the first six columns: the weighted mean of rows 1, 3 and 4, truncated.
  void BlendStrengthRows(double w1, double w2, double w3);
  // The problem word becomes the war posture alone (1 overwhelming .. 16 desperate), from the
  // own defence against the enemies' (and with the friends against the enemies' friends), the
  // factor x and the detail a (at most 1: the band's fixed value).
  void SetWarPosture(int a, double x);

  int32_t m_anRunTime[4] = {};  // cleared at construction only
  CDate m_dateUpdate;
  int32_t m_nValueA = 0;
  int32_t m_nRunTimeValue = 0;
  int32_t m_nValueB = 0;
  int32_t m_nValueC = 0;
  int32_t m_nValueD = 0;
  int32_t m_nValueE = 0;
  int32_t m_nStrongestFigure = 0;  // of another non-special nation
  int32_t m_nWeakestFigure = INTELLIGENCE_NO_FIGURE;
  int32_t m_nStrongestNationID = 0;
  int32_t m_nWeakestNationID = INTELLIGENCE_NO_FIGURE;
  int32_t m_nValueF = 0;
  int32_t m_nTargetNationID = -1;  // war and joint-attack target
  int32_t m_nValueG = -1;
  int32_t m_nValueH = 0;
  int32_t m_nValueI = -1;
  int32_t m_nValueJ = 0;
  int32_t m_nValueK = 0;
  int32_t m_nValueL = 0;
  int32_t m_nValueM = 0;
  int32_t m_nValueN = 0;
  int32_t m_nValueO = 0;          // kept by Reset
  int32_t m_nValueP = 0;          // kept by Reset
  uint32_t m_dwProblemFlags = 0;  // low five bits: the war posture
  // Row 1 castle defence, 2 armies near the borders, 3 and 4 castle-list figures, 5 a blend.
  int32_t m_aanFigures[INTELLIGENCE_FIGURE_ROWS][INTELLIGENCE_FIGURE_COLUMNS] = {};
  CWorldArmyList m_listAllArmies;
  CWorldArmyList m_listEnemyArmies;
  CWorldArmyList m_listAlliedArmies;
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
  int32_t m_nVersion = -1;
};

constexpr int32_t NATION_HISTORY_RECORD_VERSION = 7;
constexpr int32_t NATION_HISTORY_OLDEST_RECORD_VERSION = 1;
// What each version of the nation's history record brought.
constexpr int32_t NATION_HISTORY_V2_OFFERS = 2;
constexpr int32_t NATION_HISTORY_V3_PEACE = 3;
constexpr int32_t NATION_HISTORY_V4_BROKEN_TREATIES = 4;
constexpr int32_t NATION_HISTORY_V5_COUNTERS = 5;
constexpr int32_t NATION_HISTORY_V6_CAUSE_EFFECTS = 6;
constexpr int32_t NATION_HISTORY_V7_WAR_DECLARATIONS = 7;
static_assert(NATION_HISTORY_OLDEST_RECORD_VERSION < NATION_HISTORY_V2_OFFERS &&
              NATION_HISTORY_V7_WAR_DECLARATIONS <= NATION_HISTORY_RECORD_VERSION);

class CNationHistoryRecord {
 public:
  CNationHistoryRecord() = default;
  CNationHistoryRecord(const CNationHistoryRecord&) = delete;
  CNationHistoryRecord& operator=(const CNationHistoryRecord&) = delete;
  ~CNationHistoryRecord() { m_listTreaties.Clear(true); }

  // The reign record, then version 7 and the lists.
  bool Write(CFileStream& fs);
  // Versions 1 to 7; what an older version lacks stays empty. Another version, or a record cut
  // short, answers false.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The deltas of the friendship changes towards the nation whose cause shares a bit with the
  // mask.
  int32_t SumFriendshipChanges(uint32_t dwCauseMask, int32_t nNationID) const;
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  CHistoryRecord m_reign;
  CTreatyList m_listTreaties;  // not stored; owned
  CIntList m_listA;            // nation ids of the foreign-policy steps
  CIntList m_listOffers;       // nations approached with an offer in this reign
  CIntList m_listWarDeclarations;
  CIntList m_listPeace;
  CIntList m_listBrokenMilitaryTreaties;
  CIntList m_listB;
  CCauseEffectList m_listCauseEffects;
  int32_t m_anCounters[4] = {};
  int32_t m_nVersion = -1;
};
