// The campaign record: writing the current version, reading every version from 100 on, and the
// linking and checking step that follows every load.
#include <algorithm>
#include <climits>
#include <iterator>
#include <list>
#include <memory>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignInterface.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/strings/StringList.h"
#include "nations/HistoryList.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/RecordIO.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PoliticalPartyList.h"
#include "persons/Territory.h"
#include "shell/GameFlags.h"

namespace {
// The bytes of the flag block of the versions that kept one, before and after the body-double
// year (versions before that year keep no tail), by version from the first.
struct SFlagBlock {
  uint32_t nLead;
  uint32_t nTail;
};
constexpr SFlagBlock kFlagBlocks[] = {{78, 0},  {86, 0},  {88, 7},  {88, 8}, {88, 11},
                                      {88, 14}, {88, 14}, {92, 14}, {92, 14}};
static_assert(std::size(kFlagBlocks) ==
              CAMPAIGN_V128_LAST_FLAG_BLOCK - CAMPAIGN_V120_FLAG_BLOCK + 1);
}  // namespace

// ---- Writing ----

bool CCampaignData::Write(CFileStream& fs) {
  // A save writes the campaign as it is and changes nothing of it: a game saved and played on
  // goes on as the same game never saved, and as the same game loaded (the record keeps what the
  // load would otherwise rebuild in another order).
  bool ok = fs.WriteInt(CAMPAIGN_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io, CAMPAIGN_RECORD_VERSION);
  return ok && !fs.HasError();
}

namespace {
bool WriteIdOrder(CFileStream& fs, int32_t nOwnerID, const std::vector<int32_t>& ids) {
  bool ok = fs.WriteInt(nOwnerID) && fs.WriteInt(static_cast<int32_t>(ids.size()));
  for (int32_t id : ids) ok = fs.WriteInt(id) && ok;
  return ok;
}

// An owner's id and the ids it lists, in order. The count is believed only as far as the ids
// read: a damaged count ends the read at the end of the bytes, never in an allocation.
bool ReadIdOrder(CFileStream& fs, std::pair<int32_t, std::vector<int32_t>>& out) {
  int32_t nCount = 0;
  if (!fs.ReadInt(out.first) || !fs.ReadInt(nCount) || nCount < 0) return false;
  for (int32_t i = 0; i < nCount; ++i) {
    int32_t id = 0;
    if (!fs.ReadInt(id)) return false;
    out.second.push_back(id);
  }
  return true;
}

// The list in the stored order: the members the ids name first, in the ids' order, then the
// others as they stand.
template <class T>
void PutInStoredOrder(std::list<T*>& list, const std::vector<int32_t>& ids) {
  std::list<T*> ordered;
  for (int32_t id : ids) {
    auto it = std::find_if(list.begin(), list.end(), [id](const T* p) { return p && p->m_nID == id; });
    if (it == list.end()) continue;
    ordered.splice(ordered.end(), list, it);
  }
  ordered.splice(ordered.end(), list);
  list.swap(ordered);
}
}  // namespace

namespace {
// Each owner's id and the ids of its members in their order, behind the owners' count.
template <class Owner, class Members>
bool WriteGroupOrders(CFileStream& fs, const std::list<Owner*>& owners, Members membersOf) {
  bool ok = fs.WriteInt(static_cast<int32_t>(owners.size()));
  for (const Owner* pOwner : owners) {
    std::vector<int32_t> ids;
    if (pOwner)
      for (const auto* p : membersOf(*pOwner))
        if (p) ids.push_back(p->m_nID);
    ok = WriteIdOrder(fs, pOwner ? pOwner->m_nID : -1, ids) && ok;
  }
  return ok;
}
}  // namespace

bool CCampaignData::WriteLiveOrder(CFileStream& fs) const {
  const bool ok = WriteGroupOrders(fs, m_nationList.m_lstNations,
                                   [](const CNation& n) -> const auto& { return n.m_castleList.m_lstCastles; });
  return WriteGroupOrders(fs, m_castleList.m_lstCastles,
                          [](const CCastle& c) -> const auto& { return c.m_personList.m_lstPersons; }) && ok;
}

bool CCampaignData::ReadLiveOrder(CFileStream& fs) {
  auto order = std::make_unique<SLiveOrder>();
  for (auto* pGroups : {&order->nationCastles, &order->castlePersons}) {
    int32_t nOwners = 0;
    if (!fs.ReadInt(nOwners) || nOwners < 0) return false;
    for (int32_t i = 0; i < nOwners; ++i) {
      std::pair<int32_t, std::vector<int32_t>> group;
      if (!ReadIdOrder(fs, group)) return false;
      pGroups->push_back(std::move(group));
    }
  }
  m_pLoadedLiveOrder = std::move(order);
  return true;
}

void CCampaignData::ApplyLiveOrder() {
  if (!m_pLoadedLiveOrder) return;
  m_bIntelligenceFromRecord = true;
  for (const auto& [nNationID, ids] : m_pLoadedLiveOrder->nationCastles)
    if (CNation* pNation = m_nationList.GetNationByID(nNationID)) PutInStoredOrder(pNation->m_castleList.m_lstCastles, ids);
  for (const auto& [nCastleID, ids] : m_pLoadedLiveOrder->castlePersons)
    if (CCastle* pCastle = m_castleList.FindByID(nCastleID)) PutInStoredOrder(pCastle->m_personList.m_lstPersons, ids);
  m_pLoadedLiveOrder.reset();
}

// ---- Reading ----

bool CCampaignData::Read(CFileStream& fs) {
  Reset(true);
  ResetStoredFields();
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) {
    LogMessage(LOG_ERROR, "CCampaignData::Read - record cut short\n");
    return false;
  }
  if (nVersion < CAMPAIGN_OLDEST_RECORD_VERSION || nVersion > CAMPAIGN_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CCampaignData::Read - unknown campaign record version %d\n", nVersion);
    Reset(true);
    return false;
  }
  if (nVersion >= CAMPAIGN_V102_UNREADABLE_EVENTS && nVersion <= CAMPAIGN_V103_LAST_UNREADABLE_EVENTS) {
    LogMessage(LOG_ERROR,
               "CCampaignData::Read - campaign record version %d keeps an event store that "
               "cannot be read\n",
               nVersion);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io, nVersion);
  if (!io.Ok()) {
    LogMessage(LOG_ERROR, "CCampaignData::Read - campaign record of version %d cut short or "
               "damaged: cannot read the %s\n", nVersion, io.Failed());
    Reset(true);
    ResetStoredFields();
    return false;
  }

  const int32_t nHighest = m_personList.GetHighestPersonID(-1);
  if (nHighest > m_nNextPersonID) m_nNextPersonID = nHighest;
  if (!m_nationList.IsEmpty()) {
    const int32_t nHighestNation = m_nationList.GetMaxID(-1);
    if (nHighestNation > m_nNextNationID) m_nNextNationID = nHighestNation;
  }
  LinkOwners();
  CheckRulerJobIds();
  ApplyLiveOrder();
  return true;
}

template <class Io>
void CCampaignData::Transfer(Io& io, int32_t v) {
  io.Value(m_nCampaignID, "campaign id");
  io.Record(m_castleList, "castles");
  io.Record(m_personList, false, "persons");
  io.Record(m_nationList, "nations");
  io.Record(m_stateList, "states");
  if (v >= CAMPAIGN_V126_JOBS) io.Record(m_jobList, false, "jobs");
  if (v == CAMPAIGN_V100_LAST_WITHOUT_DATE) return;

  io.Value(m_nPlayerNationID, "player nation id");
  io.Value(m_nCurrentNationID, "current nation id");
  io.Record(m_date, "date");
  io.Record(m_worldArmyList, false, "world armies");
  if (v == CAMPAIGN_V101_LAST_WITHOUT_EVENTS) return;
  // The records of old versions that are no longer kept are read and dropped; no version that
  // is written holds them.
  if constexpr (!Io::kWriting)
    if (v >= CAMPAIGN_V105_PARTIES && v <= CAMPAIGN_V114_LAST_PARTIES) {
      CPoliticalPartyList parties;
      io.Record(parties, "political parties");
    }
  if (v >= CAMPAIGN_V106_HISTORY) io.Record(m_historyList, false, "history");
  io.Record(m_eventRecord, "event record");
  io.String(m_strText1, "text 1");
  io.String(m_strText2, "text 2");
  if constexpr (!Io::kWriting)
    if (v == CAMPAIGN_V107_ONLY_STRING_LIST) {
      CStringList strings;
      io.Record(strings, "string list");
    }
  if (v >= CAMPAIGN_V108_TEXT_GROUPS)
    for (auto& group : m_aTextGroups)
      for (CMyString& str : group) io.String(str, "campaign text");
  if (v >= CAMPAIGN_V109_FREED_COLOURS) io.Record(m_mapFreedNationColors, "freed nation colours");
  if constexpr (!Io::kWriting)
    if (v >= CAMPAIGN_V110_DROPPED_PERSONS && v <= CAMPAIGN_V111_LAST_DROPPED_PERSONS) {
      CPersonList persons;
      io.Record(persons, false, "dropped persons");
      persons.Clear(true);
    }
  if (v >= CAMPAIGN_V111_NEXT_PERSON_ID) {
    io.Value(m_nNextPersonID, "next person id");
    if constexpr (!Io::kWriting)
      if (v >= CAMPAIGN_V135_FIFTH_EVENT_FLAGS && m_nNextPersonID < CAMPAIGN_FIRST_PERSON_ID)
        m_nNextPersonID = CAMPAIGN_FIRST_PERSON_ID;
  }
  if (v >= CAMPAIGN_V113_NEXT_NATION_ID) io.Value(m_nNextNationID, "next nation id");
  if (v >= CAMPAIGN_V114_FALLEN_RULER) io.Value(m_nFallenPlayerRulerID, "fallen player ruler id");
  if (v >= CAMPAIGN_V116_MARKER_A) io.Value(m_bMarkerA, "marker A");
  if (v >= CAMPAIGN_V117_SHUFFLED_ORDER) io.Record(m_listShuffledOrder, "shuffled order");
  if (v >= CAMPAIGN_V118_MARKER_B) io.Value(m_bMarkerB, "marker B");
  if (v >= CAMPAIGN_V119_COUNTERS) io.Values(m_aCounters, 4, "counters");

  if (v >= CAMPAIGN_V120_FLAG_BLOCK && v <= CAMPAIGN_V128_LAST_FLAG_BLOCK) {
    // The flag block of these versions: its bytes are dropped, the body-double year kept.
    const SFlagBlock& block = kFlagBlocks[v - CAMPAIGN_V120_FLAG_BLOCK];
    io.Skip(block.nLead, "flag block");
    if (v >= CAMPAIGN_V122_FLAG_BLOCK_YEAR) {
      io.Value(m_nBodyDoubleUntilYear, "body double year");
      io.Skip(block.nTail, "flag block");
    }
    if (v == CAMPAIGN_V128_LAST_FLAG_BLOCK) io.Record(m_dateEvent, "event date");
    return;
  }
  if (v < CAMPAIGN_V129_SPECIAL_ITEMS) return;

  io.Value(m_nBodyDoubleUntilYear, "body double year");
  io.Record(m_specialItemList, false, "special items");
  io.Record(m_dateEvent, "event date");
  if (v >= CAMPAIGN_V130_WATCHED_ARMY) io.Value(m_nWatchedArmyID, "watched army id");
  io.Values(m_dwEventFlags, 4, "event flags");
  if (v >= CAMPAIGN_V131_ANIMATED_OBJECTS) {
    io.Record(m_ptObjectDrift, "object drift");
    io.Value(m_fDriftingChance, "drifting chance");
    io.Record(m_animatedObjList, "animated objects");
  }
  if (v >= CAMPAIGN_V132_SEED) io.Value(m_nRandomSeed, "seed");
  if (v >= CAMPAIGN_V133_STORED_VALUE) io.Value(m_nStoredValue, "stored value");
  if (v >= CAMPAIGN_V134_TREATIES) io.Record(m_treatyList, "treaties");
  if (v >= CAMPAIGN_V135_FIFTH_EVENT_FLAGS) io.Value(m_dwEventFlags[4], "fifth event flags");
  if (v >= CAMPAIGN_V136_MISSION_STEP) io.Value(m_nMissionStep, "mission step");
  if (v >= CAMPAIGN_V137_TOTALS) io.Values(m_aTotals, 4, "totals");
  if (v >= CAMPAIGN_V138_MISSION) {
    io.Value(m_nMissionNumber, "mission number");
    io.Value(m_bMissionWon, "mission won");
    io.Value(m_nMissionBranch, "mission branch");
  }
  if (v >= CAMPAIGN_V140_DIFFICULTY) io.Value(m_nDifficulty, "difficulty");
  if (v >= CAMPAIGN_V141_CHOSEN_PERSONS) io.Record(m_listChosenPersonIDs, "chosen person ids");
  if (v >= CAMPAIGN_V142_TERRITORIES) {
    io.Value(m_nNextTerritoryID, "next territory id");
    io.Record(m_territoryList, false, "territories");
    io.Value(m_dwOptionFlags, "option flags");
  }
  // The words' first two came after the other three.
  if (v >= CAMPAIGN_V143_WORDS_A)
    io.Values(m_aWordsA + 2, v >= CAMPAIGN_V144_THIRD_WORD_A ? 3 : 2, "words A");
  if (v >= CAMPAIGN_V145_FIRST_WORDS_A) io.Values(m_aWordsA, 2, "words A");
  if (v >= CAMPAIGN_V146_SECOND_TERRITORIES) {
    io.Record(m_territoryList2, false, "second territories");
    if constexpr (!Io::kWriting) {
      if (m_nDifficulty == 2) g_dwGameFlags &= ~GAMEFLAG_DIFFICULTY_HARD;
      if (m_nDifficulty == 3) g_dwGameFlags |= GAMEFLAG_DIFFICULTY_HARD;
    }
  }
  if (v >= CAMPAIGN_V147_EXTRA_PERSONS) io.Record(m_extraPersonList, false, "extra persons");
  if (v >= CAMPAIGN_V148_WORDS_B) io.Values(m_aWordsB, 4, "words B");
  if (v >= CAMPAIGN_V149_LAST_DATE) io.Record(m_dateLast, "last date");
  if (v >= CAMPAIGN_V150_LIVE_ORDER) {
    // The order of the live lists is no member of the record: a step of its own writes it from
    // the lists and reads it aside, for the link pass to apply.
    io.Step(
        "live order", [this](CFileStream& fs) { return WriteLiveOrder(fs); },
        [this](CFileStream& fs) { return ReadLiveOrder(fs); });
  }
}

// ---- Linking and checking after a load ----

void CCampaignData::InitPathMaps() {
  const EGameVariant eVariant = GAME_GetVariant();
  const double dMargin = eVariant == EGameVariant::Pemra || eVariant == EGameVariant::Brask ||
                                 eVariant == EGameVariant::Ozul
                             ? 60.0
                             : 0.0;
  if (!m_landPathMap.HasGrid())
    m_landPathMap.Init(CAMPAIGN_WORLD_WIDTH, CAMPAIGN_WORLD_HEIGHT, CAMPAIGN_CELL_WIDTH,
                       CAMPAIGN_CELL_HEIGHT, 2, 1, 36, nullptr, dMargin, dMargin);
  if (!m_seaPathMap.HasGrid())
    m_seaPathMap.Init(CAMPAIGN_WORLD_WIDTH, CAMPAIGN_WORLD_HEIGHT, CAMPAIGN_CELL_WIDTH,
                      CAMPAIGN_CELL_HEIGHT, 2, 1, 36, nullptr, 0.0, 0.0);
}

void CCampaignData::CheckRulerJobIds() {
  // 1. The id maps.
  const CPersonIDMap persons = MakePersonIDMap(m_personList);
  const CCastleIDMap castles = MakeCastleIDMap(m_castleList);
  const CWorldArmyIDMap armies = BuildWorldArmyIdMap();
  const CNationIDMap nations = BuildNationIdMap();
  CTerritoryIDMap territories;
  for (CTerritory* p : m_territoryList.m_lstTerritories)
    if (p) territories.emplace(p->m_nID, p);

  // The ruler's job flag, checked before the nations take their key posts (which set the
  // holders' flags without a word).
  for (CNation* pNation : m_nationList.m_lstNations) {
    if (!pNation) continue;
    auto it = persons.find(pNation->m_anKeyPostLinkIDs[NATION_POST_RULER]);
    CPerson* pRuler = it == persons.end() ? nullptr : it->second;
    if (!pRuler || pRuler->m_dwJobFlag == PERSON_JOB_RULER) continue;
    LogMessage(LOG_ERROR,
               "Person(id%d, campaignid:%d) %s is the ruler but his job id was set to something "
               "else (%u)\n",
               pRuler->m_nID, m_nCampaignID, pRuler->GetPersonalName(), pRuler->m_dwJobFlag);
    pRuler->m_dwJobFlag = PERSON_JOB_RULER;
  }

  // 2. Stored ids become pointers.
  for (CWorldArmy* pArmy : m_worldArmyList.m_lstArmies)
    if (pArmy) pArmy->ConvertLinkIDsToRealPointers(castles, persons);
  for (CNation* pNation : m_nationList.m_lstNations)
    if (pNation) pNation->ConvertLinkIDsToRealPointers(armies, persons);
  for (CNation* pNation : m_nationList.m_lstNations)
    if (pNation) pNation->m_government.ConvertLinkIDsToRealPointers(nations);
  // A person's reigns and missions are stored as ids: without them a loaded ruler's score,
  // record gain and reign counters would find no reign.
  CHistoryIDMap history;
  for (CHistoryRecord* p : m_historyList.m_lstRecords)
    if (p) history.emplace(p->m_nID, p);
  CJobIDMap jobs;
  for (CJob* p : m_jobList.m_lstJobs)
    if (p) jobs.emplace(p->m_nID, p);
  for (CPerson* p : m_personList.m_lstPersons)
    if (p) p->ConvertLinkIDsToRealPointers(jobs, history, castles);
  for (CCastle* pCastle : m_castleList.m_lstCastles)
    if (pCastle) pCastle->ConvertLinkIDsToRealPointers(persons, nations, territories);

  // 3. The path maps.
  InitPathMaps();

  // 4. An army that lost its persons collects those of its commander.
  for (CWorldArmy* pArmy : m_worldArmyList.m_lstArmies) {
    if (!pArmy || pArmy->m_listPersons.GetCount() != 0 || pArmy->m_nCommanderID <= 0) continue;
    for (CPerson* p : m_personList.m_lstPersons) {
      if (!p || (p->m_nID != pArmy->m_nCommanderID && p->m_nSuperiorID != pArmy->m_nCommanderID))
        continue;
      // Highest job rank first; equal ranks keep their order.
      auto& lst = pArmy->m_listPersons.m_lstPersons;
      auto pos = lst.begin();
      while (pos != lst.end() && (*pos)->GetJobRank(0) >= p->GetJobRank(0)) ++pos;
      lst.insert(pos, p);
    }
  }

  // 5. Every person into his base castle.
  for (CPerson* p : m_personList.m_lstPersons) {
    if (!p) continue;
    if (CCastle* pCastle = p->GetBaseCastle())
      if (!pCastle->m_personList.Contains(p)) pCastle->m_personList.AddTail(p);
  }

  // 7. Nations: the computer's flag, the ruler's job flag and reign, the intelligence, joint
  // attacks and the ids of the nations' partners.
  for (CNation* pNation : m_nationList.m_lstNations) {
    if (!pNation) continue;
    pNation->m_bAIControlled = pNation->m_nID != m_nPlayerNationID;
    // The record's figures wait for the next refresh; the war target it holds was chosen by the
    // nation and stays while its nation does, as through every turn's refresh.
    // A record that keeps the campaign's own order keeps its intelligence as it stood too.
    const int32_t nTarget = pNation->m_intelligence.m_nTargetNationID;
    if (!m_pLoadedLiveOrder) pNation->m_intelligence.Init();
    pNation->m_intelligence.m_nTargetNationID = nations.count(nTarget) ? nTarget : -1;
    if (pNation->m_JointAttackInfo.m_nTargetNationID != -1 &&
        !nations.count(pNation->m_JointAttackInfo.m_nTargetNationID))
      pNation->m_JointAttackInfo.Reset();
    for (CIntSet* pSet : {&pNation->m_setMilitaryTreaties, &pNation->m_setTradeTreaties,
                          &pNation->m_setPoliticalTreaties, &pNation->m_setAtWar}) {
      std::list<int32_t> gone;
      for (int32_t id : pSet->m_setValues)
        if (!nations.count(id)) gone.push_back(id);
      for (int32_t id : gone) pSet->Erase(id);
    }
    std::list<uint32_t> goneFriends;
    for (const auto& [key, value] : pNation->m_mapFriendship.m_mapValues)
      if (!nations.count(static_cast<int32_t>(key))) goneFriends.push_back(key);
    for (uint32_t key : goneFriends) pNation->m_mapFriendship.RemoveKey(key);
  }

  // 8. World armies into their castles' lists, onto their path maps and cells.
  for (CWorldArmy* pArmy : m_worldArmyList.m_lstArmies) {
    if (!pArmy) continue;
    if (CCastle* pCastle = pArmy->m_pBaseCastle)
      if (!pCastle->m_listArmies.Contains(pArmy)) pCastle->m_listArmies.Add(pArmy);
    pArmy->m_pPathMap = pArmy->m_nType == WORLD_ARMY_TYPE_FLEET ? &m_seaPathMap : &m_landPathMap;
    AddArmyToCell(pArmy);
  }

  // 9. A general who is in no army of the campaign belongs to his castle's reserve.
  for (CPerson* p : m_personList.m_lstPersons) {
    if (!p || !(p->m_dwJobFlag & PERSON_JOB_GENERAL)) continue;
    CCastle* pCastle = p->GetBaseCastle();
    if (pCastle && !m_worldArmyList.FindByPersonID(p->m_nID) &&
        !pCastle->m_listReserveGenerals.Contains(p))
      pCastle->m_listReserveGenerals.AddTail(p);
  }

  // 10. The advisors' order.
  if (m_listShuffledOrder.IsEmpty()) FillShuffledOrder();
}

void CCampaignData::Describe(CRecordDigest& io) { Transfer(io, CAMPAIGN_RECORD_VERSION); }
