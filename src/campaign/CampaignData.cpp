// The campaign's construction, reset and small services: the callback interface, the
// campaign-seeded draws, the difficulty switch, world-army ids and the armies of a cell, coming
// of age, rulers, skill training and the debug dump.
#include "campaign/CampaignData.h"

#include <cstdio>

#include "campaign/CampaignInterface.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "campaign/State.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/Territory.h"
#include "shell/GameFlags.h"

int32_t CAMPAIGN_GetStartYear() { return GAME_GetVariant() == EGameVariant::Brask ? 1542 : 1548; }

CCampaignData::CCampaignData(int32_t nCampaignID) : m_nCampaignID(nCampaignID) {
  Reset(false);
  m_nCampaignID = nCampaignID;
}

CCampaignData::~CCampaignData() { Reset(true); }

void CCampaignData::ResetStoredFields() {
  m_nMissionStep = 1;
  m_nMissionNumber = m_nMissionBranch = -1;
  m_bMissionWon = 0;
  m_nDifficulty = 0;
  m_dateLast = CDate();
  m_bMarkerA = m_bMarkerB = 0;
  m_listShuffledOrder.RemoveAll();
  for (int i = 0; i < 4; ++i) m_aCounters[i] = m_aTotals[i] = m_aWordsB[i] = 0;
  for (int i = 0; i < 5; ++i) m_dwEventFlags[i] = m_aWordsA[i] = 0;
  m_dwOptionFlags = 1;
  m_ptObjectDrift = CPoint2i(0, 0);
  m_fDriftingChance = 0.0f;
  m_dateEvent = CDate(1, 0, 1, 0, 0);
  m_nWatchedArmyID = m_nBodyDoubleUntilYear = -1;
  m_nRandomSeed = m_nStoredValue = 0;
  m_listChosenPersonIDs.RemoveAll();
}

void CCampaignData::Reset(bool bDeleteOwned) {
  if (m_pCampaignInterface && m_bOwnsCampaignInterface && bDeleteOwned) delete m_pCampaignInterface;
  m_pCampaignInterface = nullptr;
  m_bOwnsCampaignInterface = false;
  m_bIntelligenceFromRecord = false;
  m_pLoadedLiveOrder.reset();

  m_date = CDate(CAMPAIGN_GetStartYear(), 0, 1, 0, 0);
  m_nPlayerNationID = m_nCurrentNationID = m_nNextNationID = m_nNextTerritoryID = -1;
  m_nFallenPlayerRulerID = -1;
  m_nNextPersonID = CAMPAIGN_FIRST_PERSON_ID;

  // Castles refer to persons and persons to castles: the lists are emptied first, the objects
  // deleted after.
  m_influenceMap.Release();  // it points at the castles and nations
  m_portList.Clear(true);
  m_castleList.Clear(bDeleteOwned);
  m_territoryList.Clear(bDeleteOwned);
  m_territoryList2.Clear(bDeleteOwned);
  m_specialItemList.Clear(bDeleteOwned);
  if (bDeleteOwned) m_stateList.Clear();
  m_stateList.m_lstStates.clear();
  m_personList.Clear(bDeleteOwned);
  m_extraPersonList.Clear(bDeleteOwned);
  m_deadPersonList.Clear(false);
  m_listChangedPersons.Clear(false);
  if (bDeleteOwned) m_nationList.DeleteAll();
  m_nationList.m_lstNations.clear();
  m_jobList.Clear(bDeleteOwned);
  m_eventRecord.Clear(bDeleteOwned);
  m_worldArmyList.Clear(bDeleteOwned);
  m_historyList.Clear(bDeleteOwned);
  m_treatyList.Clear(bDeleteOwned);
  m_animatedObjList.Clear(bDeleteOwned);

  m_strText1 = "";
  m_strText2 = "";
  for (auto& group : m_aTextGroups)
    for (CMyString& str : group) str = "";

  ClearArmiesByCell();
  m_mapFreedNationColors.RemoveAll();
}

// ---- The callback interface ----

void CCampaignData::SetCampaignInterface(CCampaignInterface* pInterface, bool bOwned) {
  // The installed interface goes with the campaign's ownership of it, whatever the new one's: a
  // screen that installed itself is never deleted here, the empty one made here always is.
  if (m_pCampaignInterface && m_bOwnsCampaignInterface && m_pCampaignInterface != pInterface)
    delete m_pCampaignInterface;
  m_pCampaignInterface = pInterface;
  m_bOwnsCampaignInterface = bOwned;
}

CCampaignInterface* CCampaignData::GetCampaignInterface() {
  if (!m_pCampaignInterface) {
    m_pCampaignInterface = new CEmptyCampaignInterface();
    m_bOwnsCampaignInterface = true;
  }
  return m_pCampaignInterface;
}

// ---- Draws, difficulty, battle hand-over ----

int CCampaignData::GetRandomInt(int32_t nLo, int32_t nHi) {
  // Stream 2 is also the battle set-up's: it takes the campaign's state for the draw and the
  // state goes back into the word. A stream's state is never 0 and stays below 2^31, so the word
  // holds it exactly and seeding from it is the identity.
  SeedRandomStream(2, static_cast<uint32_t>(m_nRandomSeed));
  const int nResult = RandomInt(nLo, nHi, 2, __FILE__, __LINE__);
  m_nRandomSeed = static_cast<int32_t>(GetRandomStream(2).GetState());
  return nResult;
}

void CCampaignData::SetDifficulty(int32_t nDifficulty) {
  m_nDifficulty = nDifficulty;
  g_dwGameFlags &= ~(GAMEFLAG_DIFFICULTY_EASY | GAMEFLAG_DIFFICULTY_HARD);
  if (nDifficulty == 1) g_dwGameFlags |= GAMEFLAG_DIFFICULTY_EASY;
  if (nDifficulty == 3) g_dwGameFlags |= GAMEFLAG_DIFFICULTY_HARD;
}

bool CCampaignData::IsBattleNation(int32_t nNationID) const {
  if (!m_bBattlePending || nNationID != m_nBattleNationA) return false;
  return nNationID != m_nPlayerNationID ? m_bBattleFlag != 0 : m_bBattleFlag == 0;
}

// ---- World-army ids and cells ----

int32_t CCampaignData::GetFreeWorldArmyID() const {
  const int32_t nLowest = m_worldArmyList.GetLowestID();
  if (nLowest - 1 >= 1) return nLowest - 1;
  // Ids reach 1 only through armies made with ids of their own; look for a gap among
  // 1..count, and give up when there is none rather than hand out an id in use.
  const int nCount = m_worldArmyList.GetCount();
  bool bAnyFree = false;
  for (int32_t id = 1; id <= nCount && !bAnyFree; ++id) bAnyFree = !m_worldArmyList.ContainsID(id);
  if (!bAnyFree) return -1;
  for (;;) {
    const int32_t id = RandomInt(1, nCount, 0, __FILE__, __LINE__);
    if (!m_worldArmyList.ContainsID(id)) return id;
  }
}

bool CCampaignData::GetArmiesAtCell(int32_t nCellKey, CWorldArmyList& list) const {
  auto it = m_mapArmiesByCell.find(nCellKey);
  if (it == m_mapArmiesByCell.end()) return false;
  for (CWorldArmy* p : it->second) list.Add(p);
  if (list.HasDuplicateIDs()) list.RemoveDuplicates();
  return true;
}

// ---- Coming of age and rulers ----

void CCampaignData::ProcessComingOfAge() {
  const std::list<CPerson*> persons = m_personList.m_lstPersons;
  for (CPerson* p : persons) {
    if (!p || !p->IsAdult() || p->m_dwJobFlag != PERSON_JOB_FAMILY_MEMBER) continue;
    if (p->m_nSpouseID == CAMPAIGN_GetRulerID(p->GetNation())) continue;
    const int nAge = p->GetAge(PERSON_CURRENT_YEAR);
    if (nAge != 15)
      LogMessage(LOG_ERROR, "Person id%d has come of age at age %d. Job:%u. Notes:%s\n", p->m_nID,
                 nAge, p->m_dwJobFlag, p->m_szNotes);
    if (p->m_nID == 623) {
      // This one grows up into an agent of his nation's capital.
      p->SetJobFlag(PERSON_JOB_NINJA);
      CNation* pNation = p->GetNation();
      CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
      if (CCastle* pFrom = p->GetBaseCastle(); pFrom && pCapital)
        pFrom->SendPersonToCastle(p, pCapital, CPoint2i(-1000, -1000), true, false);
      p->SetJobFlag(PERSON_JOB_NINJA);
      p->m_dwStatusFlags = 0;
    } else {
      if (p->m_nTroopType == -1) p->SetTroopType(0);
      if (CCastle* pCastle = p->GetBaseCastle()) pCastle->TransferPerson(p);
    }
    if (m_pCampaignInterface) m_pCampaignInterface->OnPersonCameOfAge(p);
  }
}

bool CCampaignData::MakeRuler(int32_t nPersonID, int32_t nNationID) {
  CNation* pNation = m_nationList.GetNationByID(nNationID);
  if (!pNation) return false;
  CPerson* pNew = m_personList.FindById(nPersonID);
  CCastle* pCapital = pNation->GetCapital();
  if (!pNew) {
    if (!pCapital) return false;
    CPersonList candidates;
    for (CPerson* p : pCapital->m_personList.m_lstPersons)
      if (p && p->IsLivingAdult()) candidates.AddTail(p);
    candidates.SortByLeadershipDescending(false);
    // The weakest leader first: the ruler's post goes to the first without the ruler's bit.
    candidates.m_lstPersons.reverse();
    for (CPerson* p : candidates.m_lstPersons)
      if (!(p->m_dwJobFlag & PERSON_JOB_RULER)) {
        pNew = p;
        break;
      }
    if (!pNew) return false;
  }
  CPerson* pOld = pNation->GetRuler(false);
  if (pOld && pOld != pNew) {
    pOld->RemoveFromAllPosts(true);
    pOld->SetJobFlag(PERSON_JOB_GENERAL);
    if (CCastle* pCastle = pOld->GetBaseCastle()) pCastle->TransferPerson(pOld);
  }
  pNew->RemoveFromAllPosts(true);
  if (pOld && pOld != pNew) pNew->m_nTitle = pOld->m_nTitle;
  if (pCapital && pNew->m_nBaseCastleID != pCapital->m_nID) {
    const uint32_t dwJob = pNew->m_dwJobFlag;
    if (CCastle* pFrom = pNew->GetBaseCastle())
      pFrom->SendPersonToCastle(pNew, pCapital, CPoint2i(-1000, -1000), true, false);
    else
      pCapital->AddPerson(pNew);
    pNew->SetJobFlag(dwJob);
  }
  CAMPAIGN_SetRuler(*pNation, pNew);
  return true;
}

void CCampaignData::CopyDateToLastDate() {
  m_dateLast.m_nYear = m_date.m_nYear;
  m_dateLast.m_nMonth = m_date.m_nMonth;
  m_dateLast.m_nDay = m_date.m_nDay;
  m_dateLast.m_nHour = m_date.m_nHour;
  m_dateLast.m_nSubHour = m_date.m_nSubHour;
}

void CCampaignData::LinkOwners() {
  for (CPerson* p : m_personList.m_lstPersons)
    if (p) p->m_pCampaignData = this;
  for (CPerson* p : m_extraPersonList.m_lstPersons)
    if (p) p->m_pCampaignData = this;
  for (CNation* p : m_nationList.m_lstNations)
    if (p) p->m_pCampaignData = this;
  for (CWorldArmy* p : m_worldArmyList.m_lstArmies)
    if (p) p->m_pCampaignData = this;
  for (CCastle* p : m_castleList.m_lstCastles)
    if (p) p->m_pCampaignData = this;
  for (CJob* p : m_jobList.m_lstJobs)
    if (p) p->m_pCampaignData = this;
  for (CTerritory* p : m_territoryList.m_lstTerritories)
    if (p) p->m_pCampaignData = this;
  for (CSpecialItem* p : m_specialItemList.m_lstItems)
    if (p) p->m_pCampaignData = this;
  for (CState* p : m_stateList.m_lstStates)
    if (p) p->m_pCampaignData = this;
  for (CTerritory* p : m_territoryList2.m_lstTerritories)
    if (p) p->m_pCampaignData = this;
}

void CCampaignData::DumpPersonData() {
  // A debugging aid: written into the working folder only, never elsewhere.
  std::FILE* f = std::fopen("!PersonData Method1.txt", "wt");
  if (!f) return;
  for (CPerson* p : m_personList.m_lstPersons) {
    if (!p || !p->m_bHistorical) continue;
    const char16_t* pszName = p->GetDisplayName();
    for (; pszName && *pszName; ++pszName)
      std::fputc(*pszName < 0x80 ? static_cast<char>(*pszName) : '?', f);
    std::fprintf(f, ",%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", p->m_nID, p->GetLeadership(),
                 p->m_nCombatSkill, p->m_nPoliticalSkill, p->m_nIntelligence, p->GetUnitSkill(0),
                 p->GetUnitSkill(1), p->GetUnitSkill(2), p->GetUnitSkill(4), p->GetUnitSkill(3));
  }
  std::fputs(".....................\n", f);
  std::fflush(f);
  std::fclose(f);
}

std::map<int32_t, CNation*> CCampaignData::BuildNationIdMap() const {
  std::map<int32_t, CNation*> map;
  for (CNation* p : m_nationList.m_lstNations)
    if (p) map.emplace(p->m_nID, p);
  return map;
}

std::map<int32_t, CWorldArmy*> CCampaignData::BuildWorldArmyIdMap() const {
  std::map<int32_t, CWorldArmy*> map;
  for (CWorldArmy* p : m_worldArmyList.m_lstArmies)
    if (p) map.emplace(p->m_nID, p);
  return map;
}

