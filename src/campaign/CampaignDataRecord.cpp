// The campaign record: writing the current version, reading every version from 100 on, and the
// linking and checking step that follows every load.
#include <algorithm>
#include <climits>
#include <list>
#include <memory>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignInterface.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/strings/StringList.h"
#include "nations/HistoryList.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/RecordIO.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "persons/PoliticalPartyList.h"
#include "shell/GameFlags.h"

namespace {


bool ReadText(CFileStream& fs, CMyString& str, const char* pszWhat) {
  if (::ReadText(fs, str)) return true;
  LogMessage(LOG_ERROR, "CCampaignData::Read - %s cut short\n", pszWhat);
  return false;
}

bool ReadInt(CFileStream& fs, int32_t& n) { return fs.ReadInt(n); }

bool ReadUInts(CFileStream& fs, uint32_t* p, size_t n) {
  return fs.Read(p, n * sizeof(uint32_t));
}

bool WriteUInts(CFileStream& fs, const uint32_t* p, size_t n) {
  return fs.Write(p, n * sizeof(uint32_t));
}

// The one-byte flags of versions 120..128, consumed and dropped.
bool SkipBytes(CFileStream& fs, uint32_t n) {
  if (fs.GetRemaining() < n) return false;
  fs.SeekRelative(static_cast<int32_t>(n));
  return true;
}

}  // namespace

// ---- Writing ----

bool CCampaignData::Write(CFileStream& fs) {
  // A save writes the campaign as it is and changes nothing of it: a game saved and played on
  // goes on as the same game never saved, and as the same game loaded (the record keeps what the
  // load would otherwise rebuild in another order).
  bool ok = fs.WriteInt(CAMPAIGN_RECORD_VERSION);
  return WriteFields(fs) && ok;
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

bool CCampaignData::WriteFields(CFileStream& fs) {
  bool ok = fs.WriteInt(m_nCampaignID);
  ok = m_castleList.Write(fs) && ok;
  ok = m_personList.Write(fs, false) && ok;
  ok = m_nationList.Write(fs) && ok;
  ok = m_stateList.Write(fs) && ok;
  ok = m_jobList.Write(fs, false) && ok;
  ok = fs.WriteInt(m_nPlayerNationID) && ok;
  ok = fs.WriteInt(m_nCurrentNationID) && ok;
  ok = m_date.Write(fs) && ok;
  ok = m_worldArmyList.Write(fs, false) && ok;
  ok = m_historyList.Write(fs, false) && ok;
  ok = m_eventRecord.Write(fs) && ok;
  ok = m_strText1.Write(fs) && ok;
  ok = m_strText2.Write(fs) && ok;
  for (auto& group : m_aTextGroups)
    for (CMyString& str : group) ok = str.Write(fs) && ok;
  ok = m_mapFreedNationColors.Write(fs) && ok;
  ok = fs.WriteInt(m_nNextPersonID) && ok;
  ok = fs.WriteInt(m_nNextNationID) && ok;
  ok = fs.WriteInt(m_nFallenPlayerRulerID) && ok;
  ok = fs.WriteValue(m_bMarkerA) && ok;
  ok = m_listShuffledOrder.Write(fs) && ok;
  ok = fs.WriteValue(m_bMarkerB) && ok;
  ok = WriteInts(fs, m_aCounters, 4) && ok;
  ok = fs.WriteInt(m_nBodyDoubleUntilYear) && ok;
  ok = m_specialItemList.Write(fs, false) && ok;
  ok = m_dateEvent.Write(fs) && ok;
  ok = fs.WriteInt(m_nWatchedArmyID) && ok;
  ok = WriteUInts(fs, m_dwEventFlags, 4) && ok;
  ok = m_ptObjectDrift.Write(fs) && ok;
  ok = fs.WriteValue(m_fDriftingChance) && ok;
  ok = m_animatedObjList.Write(fs) && ok;
  ok = fs.WriteInt(m_nRandomSeed) && ok;
  ok = fs.WriteInt(m_nStoredValue) && ok;
  ok = m_treatyList.Write(fs) && ok;
  ok = fs.WriteValue(m_dwEventFlags[4]) && ok;
  ok = fs.WriteInt(m_nMissionStep) && ok;
  ok = WriteInts(fs, m_aTotals, 4) && ok;
  ok = fs.WriteInt(m_nMissionNumber) && ok;
  ok = fs.WriteValue(m_bMissionWon) && ok;
  ok = fs.WriteInt(m_nMissionBranch) && ok;
  ok = fs.WriteInt(m_nDifficulty) && ok;
  ok = m_listChosenPersonIDs.Write(fs) && ok;
  ok = fs.WriteInt(m_nNextTerritoryID) && ok;
  ok = m_territoryList.Write(fs, false) && ok;
  ok = fs.WriteValue(m_dwOptionFlags) && ok;
  ok = WriteUInts(fs, m_aWordsA + 2, 3) && ok;
  ok = WriteUInts(fs, m_aWordsA, 2) && ok;
  ok = m_territoryList2.Write(fs, false) && ok;
  ok = m_extraPersonList.Write(fs, false) && ok;
  ok = WriteInts(fs, m_aWordsB, 4) && ok;
  ok = m_dateLast.Write(fs) && ok;
  ok = WriteLiveOrder(fs) && ok;
  return ok;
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
  if (nVersion == 102 || nVersion == 103) {
    LogMessage(LOG_ERROR,
               "CCampaignData::Read - campaign record version %d keeps an event store that "
               "cannot be read\n",
               nVersion);
    return false;
  }
  if (!ReadFields(fs, nVersion)) {
    LogMessage(LOG_ERROR, "CCampaignData::Read - campaign record of version %d cut short or "
               "damaged\n", nVersion);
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

bool CCampaignData::ReadFields(CFileStream& fs, int32_t v) {
  if (!ReadInt(fs, m_nCampaignID)) return false;
  if (!m_castleList.Read(fs)) return false;
  if (!m_personList.Read(fs, false)) return false;
  if (!m_nationList.Read(fs)) return false;
  if (!m_stateList.Read(fs)) return false;
  if (v >= 126 && !m_jobList.Read(fs, false)) return false;
  if (v == 100) return true;

  if (!ReadInt(fs, m_nPlayerNationID) || !ReadInt(fs, m_nCurrentNationID)) return false;
  if (!m_date.Read(fs)) return false;
  if (!m_worldArmyList.Read(fs, false)) return false;
  if (v == 101) return true;
  if (v >= 105 && v <= 114) {
    CPoliticalPartyList parties;  // no longer kept: read and dropped
    if (!parties.Read(fs)) return false;
  }
  if (v >= 106 && !m_historyList.Read(fs, false)) return false;
  if (!m_eventRecord.Read(fs)) return false;
  if (!ReadText(fs, m_strText1, "text 1") || !ReadText(fs, m_strText2, "text 2")) return false;
  if (v == 107) {
    CStringList strings;  // no longer kept
    if (!strings.Read(fs)) return false;
  }
  if (v >= 108)
    for (auto& group : m_aTextGroups)
      for (CMyString& str : group)
        if (!ReadText(fs, str, "campaign text")) return false;
  if (v >= 109 && !m_mapFreedNationColors.Read(fs)) return false;
  if (v == 110 || v == 111) {
    CPersonList persons;  // no longer kept: read and dropped
    const bool ok = persons.Read(fs, false);
    persons.Clear(true);
    if (!ok) return false;
  }
  if (v >= 111) {
    if (!ReadInt(fs, m_nNextPersonID)) return false;
    if (v >= 135 && m_nNextPersonID < CAMPAIGN_FIRST_PERSON_ID)
      m_nNextPersonID = CAMPAIGN_FIRST_PERSON_ID;
  }
  if (v >= 113 && !ReadInt(fs, m_nNextNationID)) return false;
  if (v >= 114 && !ReadInt(fs, m_nFallenPlayerRulerID)) return false;
  if (v >= 116 && !fs.ReadValue(m_bMarkerA)) return false;
  if (v >= 117 && !m_listShuffledOrder.Read(fs)) return false;
  if (v >= 118 && !fs.ReadValue(m_bMarkerB)) return false;
  if (v >= 119 && !ReadInts(fs, m_aCounters, 4)) return false;

  if (v >= 120 && v <= 128) {
    // The flag block of these versions: its bytes are dropped, the body-double year kept.
    uint32_t nLead = v == 120 ? 78 : v == 121 ? 86 : v >= 127 ? 92 : 88;
    uint32_t nTail = 0;
    switch (v) {
      case 122: nTail = 7; break;
      case 123: nTail = 8; break;
      case 124: nTail = 11; break;
      case 125: case 126: case 127: case 128: nTail = 14; break;
      default: break;
    }
    if (!SkipBytes(fs, nLead)) return false;
    if (v >= 122 && !(ReadInt(fs, m_nBodyDoubleUntilYear) && SkipBytes(fs, nTail))) return false;
    if (v == 128 && !m_dateEvent.Read(fs)) return false;
    return true;
  }
  if (v < 129) return true;

  if (!ReadInt(fs, m_nBodyDoubleUntilYear)) return false;
  if (!m_specialItemList.Read(fs, false)) return false;
  if (!m_dateEvent.Read(fs)) return false;
  if (v >= 130 && !ReadInt(fs, m_nWatchedArmyID)) return false;
  if (!ReadUInts(fs, m_dwEventFlags, 4)) return false;
  if (v >= 131) {
    if (!m_ptObjectDrift.Read(fs) || !fs.ReadValue(m_fDriftingChance)) return false;
    if (!m_animatedObjList.Read(fs)) return false;
  }
  if (v >= 132 && !ReadInt(fs, m_nRandomSeed)) return false;
  if (v >= 133 && !ReadInt(fs, m_nStoredValue)) return false;
  if (v >= 134 && !m_treatyList.Read(fs)) return false;
  if (v >= 135 && !fs.ReadValue(m_dwEventFlags[4])) return false;
  if (v >= 136 && !ReadInt(fs, m_nMissionStep)) return false;
  if (v >= 137 && !ReadInts(fs, m_aTotals, 4)) return false;
  if (v >= 138) {
    if (!ReadInt(fs, m_nMissionNumber) || !fs.ReadValue(m_bMissionWon) ||
        !ReadInt(fs, m_nMissionBranch))
      return false;
  }
  if (v >= 140 && !ReadInt(fs, m_nDifficulty)) return false;
  if (v >= 141 && !m_listChosenPersonIDs.Read(fs)) return false;
  if (v >= 142) {
    if (!ReadInt(fs, m_nNextTerritoryID)) return false;
    if (!m_territoryList.Read(fs, false)) return false;
    if (!fs.ReadValue(m_dwOptionFlags)) return false;
  }
  if (v >= 143 && !ReadUInts(fs, m_aWordsA + 2, v >= 144 ? 3 : 2)) return false;
  if (v >= 145 && !ReadUInts(fs, m_aWordsA, 2)) return false;
  if (v >= 146) {
    if (!m_territoryList2.Read(fs, false)) return false;
    if (m_nDifficulty == 2) g_dwGameFlags &= ~GAMEFLAG_DIFFICULTY_HARD;
    if (m_nDifficulty == 3) g_dwGameFlags |= GAMEFLAG_DIFFICULTY_HARD;
  }
  if (v >= 147 && !m_extraPersonList.Read(fs, false)) return false;
  if (v >= 148 && !ReadInts(fs, m_aWordsB, 4)) return false;
  if (v >= 149 && !m_dateLast.Read(fs)) return false;
  if (v >= 150 && !ReadLiveOrder(fs)) return false;
  return true;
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
