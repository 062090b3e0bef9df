// The whole state of one campaign: its castles, persons, nations, jobs, world armies, history,
// event database, treaties, calendar, the story state of the scripted campaign and the path maps
// the campaign screen moves armies on. Every object in its lists is owned by the campaign and
// deleted when it is reset or destroyed. Persons, nations, territories, jobs and world armies
// are created only through the campaign, which keeps the id counters.
//
// The class is split by concern: the record and its versions (CampaignDataRecord.cpp), the
// repair pass (CampaignDataRepair.cpp), objects and the month step (CampaignDataObjects.cpp)
// and the small services (CampaignData.cpp).
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "campaign/CastleList.h"
#include "campaign/StateList.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/math/Date.h"
#include "foundation/path/PathMapInformation.h"
#include "foundation/strings/MyString.h"
#include "nations/EventRecord.h"
#include "nations/HistoryList.h"
#include "nations/JobList.h"
#include "nations/NationList.h"
#include "nations/WorldArmyList.h"
#include "nations/WrldAnimatedObj.h"
#include "nations/WrldInfluenceMap.h"
#include "nations/WrldPortList.h"
#include "persons/PersonList.h"
#include "persons/SpecialItemList.h"
#include "persons/TerritoryList.h"
#include "persons/TreatyList.h"

class CCampaignInterface;
class CFileStream;
class CRecordDigest;
class CFormationSet;
class CJob;
class CMissionBattleEvent;
class CMissionObjectives;
class CNation;
class CPerson;
class CTerritory;
class CWorldArmy;

// The campaign record's version written; older records from this one on are read.
constexpr int32_t CAMPAIGN_RECORD_VERSION = 150;
constexpr int32_t CAMPAIGN_OLDEST_RECORD_VERSION = 100;
// What each version of the campaign record brought (or, for a last version, dropped). Records of
// the oldest version end after the states, those of the next after the world armies.
constexpr int32_t CAMPAIGN_V100_LAST_WITHOUT_DATE = 100;
constexpr int32_t CAMPAIGN_V101_LAST_WITHOUT_EVENTS = 101;
constexpr int32_t CAMPAIGN_V102_UNREADABLE_EVENTS = 102;
constexpr int32_t CAMPAIGN_V103_LAST_UNREADABLE_EVENTS = 103;
constexpr int32_t CAMPAIGN_V105_PARTIES = 105;
constexpr int32_t CAMPAIGN_V106_HISTORY = 106;
constexpr int32_t CAMPAIGN_V107_ONLY_STRING_LIST = 107;
constexpr int32_t CAMPAIGN_V108_TEXT_GROUPS = 108;
constexpr int32_t CAMPAIGN_V109_FREED_COLOURS = 109;
constexpr int32_t CAMPAIGN_V110_DROPPED_PERSONS = 110;
constexpr int32_t CAMPAIGN_V111_NEXT_PERSON_ID = 111;
constexpr int32_t CAMPAIGN_V111_LAST_DROPPED_PERSONS = 111;
constexpr int32_t CAMPAIGN_V113_NEXT_NATION_ID = 113;
constexpr int32_t CAMPAIGN_V114_FALLEN_RULER = 114;
constexpr int32_t CAMPAIGN_V114_LAST_PARTIES = 114;
constexpr int32_t CAMPAIGN_V116_MARKER_A = 116;
constexpr int32_t CAMPAIGN_V117_SHUFFLED_ORDER = 117;
constexpr int32_t CAMPAIGN_V118_MARKER_B = 118;
constexpr int32_t CAMPAIGN_V119_COUNTERS = 119;
constexpr int32_t CAMPAIGN_V120_FLAG_BLOCK = 120;
constexpr int32_t CAMPAIGN_V122_FLAG_BLOCK_YEAR = 122;
constexpr int32_t CAMPAIGN_V126_JOBS = 126;
constexpr int32_t CAMPAIGN_V128_LAST_FLAG_BLOCK = 128;
constexpr int32_t CAMPAIGN_V129_SPECIAL_ITEMS = 129;
constexpr int32_t CAMPAIGN_V130_WATCHED_ARMY = 130;
constexpr int32_t CAMPAIGN_V131_ANIMATED_OBJECTS = 131;
constexpr int32_t CAMPAIGN_V132_SEED = 132;
constexpr int32_t CAMPAIGN_V133_STORED_VALUE = 133;
constexpr int32_t CAMPAIGN_V134_TREATIES = 134;
constexpr int32_t CAMPAIGN_V135_FIFTH_EVENT_FLAGS = 135;
constexpr int32_t CAMPAIGN_V136_MISSION_STEP = 136;
constexpr int32_t CAMPAIGN_V137_TOTALS = 137;
constexpr int32_t CAMPAIGN_V138_MISSION = 138;
constexpr int32_t CAMPAIGN_V140_DIFFICULTY = 140;
constexpr int32_t CAMPAIGN_V141_CHOSEN_PERSONS = 141;
constexpr int32_t CAMPAIGN_V142_TERRITORIES = 142;
constexpr int32_t CAMPAIGN_V143_WORDS_A = 143;
constexpr int32_t CAMPAIGN_V144_THIRD_WORD_A = 144;
constexpr int32_t CAMPAIGN_V145_FIRST_WORDS_A = 145;
constexpr int32_t CAMPAIGN_V146_SECOND_TERRITORIES = 146;
constexpr int32_t CAMPAIGN_V147_EXTRA_PERSONS = 147;
constexpr int32_t CAMPAIGN_V148_WORDS_B = 148;
constexpr int32_t CAMPAIGN_V149_LAST_DATE = 149;
constexpr int32_t CAMPAIGN_V150_LIVE_ORDER = 150;
static_assert(CAMPAIGN_OLDEST_RECORD_VERSION <= CAMPAIGN_V100_LAST_WITHOUT_DATE &&
                  CAMPAIGN_V150_LIVE_ORDER <= CAMPAIGN_RECORD_VERSION,
              "every gate of the campaign record lies within the versions read");

// Person ids handed out by the campaign lie above this one.
constexpr int32_t CAMPAIGN_FIRST_PERSON_ID = 10000;

// The campaign map's world size and path-map cell, in world units.
constexpr int CAMPAIGN_WORLD_WIDTH = 14490;
constexpr int CAMPAIGN_WORLD_HEIGHT = 5740;
constexpr int CAMPAIGN_CELL_WIDTH = 42;
constexpr int CAMPAIGN_CELL_HEIGHT = 28;

// The colour of a nation that shares it with others.
constexpr int32_t NATION_COLOUR_WHITE = 10;
constexpr int32_t NATION_COLOUR_COUNT = 18;

// The game-flags bits of the campaign difficulty.
constexpr uint32_t GAMEFLAG_DIFFICULTY_EASY = 0x8;
constexpr uint32_t GAMEFLAG_DIFFICULTY_HARD = 0x4;

// Removal causes the campaign itself passes on.
constexpr int32_t PERSON_REMOVED = 0;
constexpr int32_t PERSON_DIED_OF_OLD_AGE = 7;
constexpr int32_t PERSON_KILLED_IN_BATTLE = 9;  // his items stay in his castle

// What a rebellion hands to CreateANewNation: the reason passed on to the persons' join chances,
// an optional name text with its text id, an optional nation id (-1: a new one) and the castles
// that join besides.
struct SRebellionRecord {
  int nReason = 0;
  std::string strName;
  int32_t nNameTextID = -1;
  int32_t nNationID = -1;
  std::vector<int32_t> castleIDs;
};

class CCampaignData {
 public:
  explicit CCampaignData(int32_t nCampaignID);
  CCampaignData(const CCampaignData&) = delete;
  CCampaignData& operator=(const CCampaignData&) = delete;
  // Deletes every object of the lists and an interface the campaign owns.
  virtual ~CCampaignData();

  // ---- Record and load (CampaignDataRecord.cpp) ----
  // Runs the repair pass, then writes the record of the current version. False when a write
  // failed.
  bool Write(CFileStream& fs);
  // Resets the campaign, reads a record of versions 100..150 and runs the post-load steps. False
  // (logged) for another version, a record cut short or holding counts beyond the bytes left,
  // and for the versions 102 and 103 whose older event store has no reader: the campaign is then
  // reset again, so a failed read never leaves it half read.
  bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  // The post-load linking and checking step.
  void CheckRulerJobIds();
  // Sets up the land and sea path maps on the campaign map's grid, when not yet done.
  void InitPathMaps();

  // ---- Repair pass (CampaignDataRepair.cpp) ----
  // Puts right what other code may have left inconsistent and logs every repair; always true.
  bool DataLooksGood();

  // ---- Services (CampaignData.cpp) ----
  // Installs the interface (null for none); with bOwned set the campaign owns it. An installed
  // interface the campaign owns is deleted first; one it does not own is only let go.
  void SetCampaignInterface(CCampaignInterface* pInterface, bool bOwned);
  // The installed interface; without one an empty interface is created, installed and owned.
  CCampaignInterface* GetCampaignInterface();
  // The interface when one is installed, else null (no empty interface is created).
  CCampaignInterface* GetInstalledInterface() const { return m_pCampaignInterface; }
  int32_t GetRandomSeed() const { return m_nRandomSeed; }
  // Draws lo..hi on random stream 2, which the seed word carries: the stream is set from the
  // word, draws, and the word keeps the stream's new state. The campaign's draws thus follow one
  // sequence in order, whatever else draws on stream 2 between them, and a saved campaign goes
  // on with the same sequence once loaded.
  int GetRandomInt(int32_t nLo, int32_t nHi);
  // Stores the difficulty; 1 sets game-flags bit 8 and clears 4, 3 sets 4 and clears 8, any
  // other value clears both.
  void SetDifficulty(int32_t nDifficulty);
  bool IsBattleNation(int32_t nNationID) const;
  // The next free world-army id: handed out downwards from 9999; when 1 is taken, an unused id
  // drawn among 1..the number of armies; -1 when every id of that range is in use.
  int32_t GetFreeWorldArmyID() const;
  // Appends the armies standing on the cell to the list, without repeats; false for a cell that
  // holds none.
  bool GetArmiesAtCell(int32_t nCellKey, CWorldArmyList& list) const;
  void ClearArmiesByCell() { m_mapArmiesByCell.clear(); }
  // Family members who grew up become generals of their castle.
  void ProcessComingOfAge();
  // Makes the person (or, for an unknown id, the best candidate of the capital) ruler of the
  // nation; false when there is no such nation or no candidate.
  bool MakeRuler(int32_t nPersonID, int32_t nNationID);
  void CopyDateToLastDate();
  // Every object of the lists points back at this campaign.
  void LinkOwners();
  // Empties the campaign to the state of a fresh one (ids, calendar, lists, texts), deleting
  // the listed objects and an owned interface when asked.
  void Reset(bool bDeleteOwned);
  // Writes the historical persons' figures to "!PersonData Method1.txt" in the working folder.
  void DumpPersonData();

  // ---- The turn's campaign-wide steps (CampaignDataTurn.cpp) ----
  // Every non-special nation's statistics and intelligence at the start of the turn.
  void UpdateTurnStatistics();
  // Every non-special nation's intelligence from the campaign as it stands: when a screen takes
  // the campaign and at the end of the cycle (a load of an older record starts it afresh).
  void UpdateIntelligenceOfNations();
  // Set by a load whose record kept the nations' intelligence as it stood when saved: the
  // take-up then leaves it as it is (a refresh would make the loaded game another than the
  // saved one). The take-up clears it.
  bool m_bIntelligenceFromRecord = false;
  // Production and spending: in Brask first the castles' trade, then every castle's supplies and
  // gold, then the castles' turn.
  void AI_MainProductionAndSpending();
  // Brask: every non-special castle of a nation earns its trade with the other non-special
  // castles when both have a built market; with the national treasury the nation receives it,
  // else the castle. The nations' income counters of the turn start at 0.
  void CollectTradeIncome();
  // The nation's castles (-1 all, special ones included) share their supplies among their
  // armies: each army's forecast of what its castle can send it.
  void ShareCastleSupplies(int32_t nNationID);
  // The supply counters of the nation's castles (-1 all) start again; the nation's armies eat,
  // then draw from their castle, their territory and a castle nearby; every army's morale is
  // updated; in Irda and Ulvo the nation's castles' stocks decay by a hundredth.
  void ProcessArmySupplies(int32_t nNationID);
  // The nation's armies (-1 all) whose morale has fallen to 0 lose a tenth of their supplies and
  // soldiers; an army whose persons all die goes.
  void ProcessArmyDesertion(int32_t nNationID);
  // Deletes every army without a living person.
  void RemoveEmptyArmies();
  // One nation's turn: its armies' supplies, morale and desertion, empty armies removed. (The
  // castles' own turns run once a cycle for all castles, in the campaign screen's castle step.)
  void RunNationTurn(int32_t nNationID);

  // ---- Objects and the month step (CampaignDataObjects.cpp) ----
  CPerson* CreatePerson(int32_t nID = -1);
  CNation* CreateNation(int32_t nID = -1);
  CTerritory* CreateTerritory(int32_t nID = -1);
  CJob* CreateJob(const CPerson* pPerson, uint32_t dwMissionType, int32_t nTargetID,
                  int32_t nID = -1);
  // Null when no free world-army id is left.
  CWorldArmy* CreateWorldArmy(int32_t nID = -1);
  // Removes and deletes the army; refused (false, logged) while the army still holds persons.
  bool DeleteWorldArmy(CWorldArmy* pArmy);
  // The nation is eliminated (by the conqueror, or null) and deleted.
  void RemoveNation(CNation* pNation, CNation* pConqueror);

  // The cell index of the army's location on the land path map, -1 without a grid.
  int32_t GetArmyCellIndex(const CWorldArmy* pArmy) const;
  void AddArmyToCell(CWorldArmy* pArmy, int32_t nCell = -1);
  void RemoveArmyFromCell(CWorldArmy* pArmy, int32_t nCell = -1);
  void CycleArmiesInCell(int32_t nCell, CWorldArmy* pArmy, bool bToLast);

  // Consumes the id list; each person is sent to the castle. The ids moved are appended to the
  // out-list when one is given.
  void MovePersonsToCastle(int32_t nCastleID, CIntList& listPersonIDs, CIntList* pOut = nullptr);
  void ImprovePersonAttributes(CPerson* pPerson, int32_t nIgnored, int32_t nChance);
  // With the chance in 100 the troop-type aptitude of the unit type and its parallel rating rise
  // by 1, at most to 99; type -1 raises those of types 0, 1, 2 and 4, any other type nothing
  // (CampaignStart.cpp).
  void TryImproveUnitSkills(CPerson* pPerson, int nChance, int nUnitType = -1);

  // ---- Campaign start and new nations (CampaignStart.cpp) ----
  // Adjusts every person to the variant's start rules when a campaign of a start list begins.
  uint8_t SetUpCampaignStart(uint8_t bA, uint8_t bB);
  // The model's part of a new campaign's first entry: the player's nation leaves the computer's
  // hands, the colours and flags follow the nations' strengths, the castles and their facilities
  // move from the start layout onto the map, every person's integrity is his starting one and the
  // current date becomes the date play started.
  void BeginNewCampaign();
  // The nations' colours and then their flags, ranked by strength.
  void RefreshNationStrengths();
  // Every non-special nation's ruler's latest reign over it takes the nation's figures as the
  // campaign starts: population, gold per population, public order and economy (x 100).
  void RecordInitialNationStatistics();
  // The nation a rebel founds from castles of his nation; null (and nothing changed) when no
  // castle can be found for it.
  CNation* CreateANewNation(CPerson* pRebel, const SRebellionRecord& record);
  // The chance in 100 that a castle follows the new nation: 60 - R, R = (r - 1) x 40 rounded,
  // r the castle's move cost to the new capital over its cost to the old one.
  static int GetFollowChance(int nCostToNew, int nCostToOld);

  // ---- Battle outcome and mission events (CampaignBattleOutcome.cpp) ----
  // Empties both out-lists, then runs the story's moves of the step (the scripted campaign's
  // mission steps; in Brask on the second map the castle won); the ids of the persons moved that
  // the script marks for the first or second list are recorded there. The outcome byte is the
  // callers' and changes nothing here.
  void ApplyBattleOutcome(int32_t nStep, uint8_t bOutcome, CIntList& listFirst, CIntList& listSecond);
  // The objectives of the army in the mission; a mission outside 1..30 or an army index outside
  // 0..3 leaves the record as it was.
  void GetMissionObjectives(int32_t nMission, int32_t nArmyIndex, CMissionObjectives& objectives);
  // ---- Castles placed on the map of a new campaign (CampaignMapPlacement.cpp) ----
  // Every castle but the special one moves to the centre of the land-map cell holding its point
  // scaled by 0.7.
  void ScaleCastlePositions();
  // Every castle's facilities (but, in Ozul, those of kind bit 8) stand to its right: map point
  // the centre of the castle's cell plus (210, 0), labels in a row from the castle's point plus
  // (58, 198), 38 apart.
  void PlaceFacilityIcons();
  // ---- The capitals' contest (CampaignCapitals.cpp) ----
  // True when the nation's capital is missing, holds fewer than 200 soldiers, none of its
  // commanders has troops, or the battle hand-over names the nation (IsBattleNation); a
  // threatened capital's stocks of kinds 0..3 are then set to 0.
  bool CheckCapitalThreat(int32_t nNationID);
  // Outside Irda, for every nation with a capital: with bFresh its stocks of kinds 0..3 are set
  // to 0 and it gets 200, 1000, 120 and 200; otherwise an unthreatened capital gets 40, 160, 20
  // and 20 more, held at 1000, 2000, 1000 and 1000, and when the battle hand-over names a
  // threatened nation the player's capital gets 80, 200, 60 and 60.
  void SetCapitalResources(bool bFresh);
  // The capital has at most 7 available generals to pick (counted with the commander) or fewer
  // than 900 soldiers; true also without nation or capital.
  bool IsNationWeak(int32_t nNationID);
  // ---- The scripted campaign's missions (CampaignMissions.cpp) ----
  // "LOCALTEXT_Ulvo_MISSION07_NAME" for mission 7; empty outside 1..30.
  static std::string GetMissionNameKey(int32_t nMission);
  // The mission after the battle of a mission (-1 outside Ulvo; see MISSION_GetNextMission).
  static int32_t GetNextMission(int32_t nMission, bool bWon, int32_t nBranch, int32_t nFallback);
  // The scripted leader of a side in the mission, or -1 (the nation's ruler leads).
  static int32_t GetMissionLordID(int32_t nMission, int32_t nNationID);
  // Ulvo: the troops the capitals receive when a mission step ends (nation 1 and the step's
  // opponent; with no mission of its own the campaign also restocks every capital). Nations
  // without a capital are passed over; the outcome changes nothing.
  void ApplyMissionEndGrants(int32_t nStep, bool bWon);
  // The mission's answer to the event: 0..23 by the mission's table, else 24 with an event
  // source and -1 without one; -1 for a mission outside 1..30 or an army index outside 0..3.
  int HandleMissionBattleEvent(CMissionBattleEvent event);
  // A new list of the persons who join the player's side in the mission step (the caller's), or
  // null.
  static CIntList* GetMissionAllies(int32_t nStep, int32_t nOutcome);

  void AdvanceMonth();
  void AdvanceMonths(int nMonths);
  void ProcessBirths();
  void ProcessDeathsOfOldAge();
  // The chance in 10000 that a person of the age and life expectancy dies of old age this month.
  static uint32_t GetOldAgeDeathChance(int nAge, int nLifeExpectancy);

  void AssignNationColors();
  void CollectFreeNationColors(std::set<int32_t>& setColours) const;
  void ExpireFreedNationColors();
  // Months of the campaign calendar since the fixed reference date.
  int32_t GetMonthCount() const;

  void FillShuffledOrder();

  // Ids of the lists by id (the first of an id wins).
  std::map<int32_t, CNation*> BuildNationIdMap() const;
  std::map<int32_t, CWorldArmy*> BuildWorldArmyIdMap() const;

  // ---- Members, in their declared order ----
  std::map<int32_t, std::list<CWorldArmy*>> m_mapArmiesByCell;  // not stored
  CUIntMap m_mapFreedNationColors;  // colour -> month count when it was freed
  CCastleList m_castleList;
  CPersonList m_personList;  // all living persons, full records
  CNationList m_nationList;
  CStateList m_stateList;  // owned
  CTerritoryList m_territoryList;  // ids from m_nNextTerritoryID
  CJobList m_jobList;
  CMyString m_aTextGroups[10][4];
  int32_t m_nPlayerNationID = -1;
  int32_t m_nCurrentNationID = -1;
  int32_t m_nMissionStep = 1;
  int32_t m_nMissionNumber = -1;
  int32_t m_nMissionBranch = -1;
  uint8_t m_bMissionWon = 0;
  int32_t m_nDifficulty = 0;
  CWorldArmyList m_worldArmyList;
  CHistoryList m_historyList;
  CDate m_date;
  CDate m_dateLast;
  int32_t m_nNextPersonID = CAMPAIGN_FIRST_PERSON_ID;
  int32_t m_nNextNationID = -1;
  int32_t m_nNextTerritoryID = -1;
  CMyString m_strText1;
  CMyString m_strText2;
  CMyString m_strText3;  // not stored
  CEventRecord m_eventRecord;
  CSpecialItemList m_specialItemList;
  CPathMapInformation m_landPathMap;  // not stored
  CPathMapInformation m_seaPathMap;   // not stored
  CWrldInfluenceMap m_influenceMap;   // not stored; filled by the map-data loader
  CWrldPortList m_portList;           // not stored; owned
  int32_t m_nFallenPlayerRulerID = -1;
  CPersonList m_deadPersonList;  // not stored
  uint8_t m_bMarkerA = 0;
  CIntList m_listShuffledOrder;  // a random order of 0..13
  uint8_t m_bMarkerB = 0;
  int32_t m_aCounters[4] = {};
  // Bit 0x100 of the fifth word keeps the player's ruler from dying of old age.
  uint32_t m_dwEventFlags[5] = {};
  uint32_t m_dwOptionFlags = 1;
  CPoint2i m_ptObjectDrift{0, 0};
  float m_fDriftingChance = 0.0f;
  CWrldAnimatedObjList m_animatedObjList;
  CDate m_dateEvent{1, 0, 1, 0, 0};
  int32_t m_nWatchedArmyID = -1;
  int32_t m_nBodyDoubleUntilYear = -1;
  int32_t m_nRandomSeed = 0;  // the state of the campaign's own draws (GetRandomInt)
  CTreatyList m_treatyList;
  int32_t m_nStoredValue = 0;
  int32_t m_aTotals[4] = {};
  CIntList m_listChosenPersonIDs;
  uint32_t m_aWordsA[5] = {};
  int32_t m_aWordsB[4] = {};
  CTerritoryList m_territoryList2;
  CPersonList m_extraPersonList;  // full records; the persons of a network battle
  CPersonList m_listChangedPersons;  // persons changed this turn; not owning, not stored
  CCampaignInterface* m_pCampaignInterface = nullptr;  // not stored
  bool m_bOwnsCampaignInterface = false;               // not stored
  CIntList m_listStrategyTopics;  // strategy topics 1..14 queued for advisers; not stored
  int32_t m_nCampaignID;

  // The battle hand-over values of the battle and campaign screens; not stored.
  uint8_t m_bBattlePending = 0;
  int32_t m_nBattleNationA = 0;
  int32_t m_nBattleNationB = 0;
  uint8_t m_bBattleFlag = 0;
  // A commanded battle broke into the computer's turn: the map that comes back goes on with
  // that turn instead of starting the player's. Not stored.
  bool m_bTurnBrokenByBattle = false;
  // The formation set the campaign's battles draw on; not stored. The screen that starts the
  // campaign makes and reads it (the record does not know the class: the shared pointer carries
  // its own deleter).
  std::shared_ptr<CFormationSet> m_pFormationSet;

 private:
  // What a record of version 150 on keeps of the campaign beside its lists, which the load
  // rebuilds in an order of its own: the order of every nation's castles and of every castle's
  // persons. With it the load gives the campaign back as it was saved, and the stored
  // intelligence of the nations stands instead of starting afresh.
  struct SLiveOrder {
    std::vector<std::pair<int32_t, std::vector<int32_t>>> nationCastles;
    std::vector<std::pair<int32_t, std::vector<int32_t>>> castlePersons;
  };
  bool WriteLiveOrder(CFileStream& fs) const;
  bool ReadLiveOrder(CFileStream& fs);
  void ApplyLiveOrder();
  std::unique_ptr<SLiveOrder> m_pLoadedLiveOrder;

  // The record's items after the version word, for one version, in either direction.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
  // Every stored field that Reset leaves alone goes back to its value in a new campaign.
  void ResetStoredFields();
};

// The start year of the campaign calendar in the running variant.
int32_t CAMPAIGN_GetStartYear();
