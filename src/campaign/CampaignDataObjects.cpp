// The campaign's objects: creating and removing persons, nations, jobs and world armies, the map
// of armies by cell, the freed nation colours, and the month step with its births and deaths.
#include <algorithm>
#include <utility>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignInterface.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Government.h"
#include "nations/HistoryList.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "shell/GameFlags.h"

namespace {

// Freed colours stay unused for this many months.
constexpr int32_t FREED_COLOUR_MONTHS = 3;
// Policy flag taken from a computer-led nation when the target of its joint attack is eliminated.
constexpr uint32_t NATION_ATTACK_BIT = 0x80000;
// The fifth event word's bit that keeps the player's ruler from dying of old age.
constexpr uint32_t EVENT_RULER_SPARED = 0x100;
// The one person whose death follows its own rule.
constexpr int32_t PERSON_FRAIL_ID = 126;

}  // namespace

// ---- Creation ----

CPerson* CCampaignData::CreatePerson(int32_t nID) {
  // The counter holds the last id given, not the next free one, so a fresh campaign's first person
  // gets 10001. When a listed person lies above the counter, the new id follows that person
  // instead: counter 10000 and highest person 10050 give 10051.
  if (nID == -1) nID = m_nNextPersonID + 1;
  const int32_t nHighest = m_personList.GetHighestPersonID(-1);
  if (nHighest > m_nNextPersonID) nID = nHighest + 1;
  m_nNextPersonID = std::max(m_nNextPersonID, nID);
  auto* p = new CPerson();
  p->m_nID = nID;
  p->m_pCampaignData = this;
  m_personList.AddTail(p);
  return p;
}

CNation* CCampaignData::CreateNation(int32_t nID) {
  // Takes the id above both the counter and the highest listed one: counter 7 and highest 9 give
  // 10. The counter isn't lowered when a nation is removed, so the id of an eliminated nation
  // isn't handed out again by this path.
  if (nID == -1) nID = std::max(m_nNextNationID, m_nationList.GetMaxID(-1)) + 1;
  m_nNextNationID = std::max(m_nNextNationID, nID);
  auto* p = new CNation(nID);
  p->m_pCampaignData = this;
  p->m_intelligence.Init();
  m_nationList.Add(p);
  return p;
}

CTerritory* CCampaignData::CreateTerritory(int32_t nID) {
  if (nID == -1) nID = std::max(m_nNextTerritoryID, m_territoryList.GetMaxID()) + 1;
  // A given id raises the counter too, so later automatic ids lie above it.
  m_nNextTerritoryID = std::max(m_nNextTerritoryID, nID);
  auto* p = new CTerritory();
  p->m_nID = nID;
  p->m_pCampaignData = this;
  m_territoryList.AddUnique(p);
  return p;
}

CJob* CCampaignData::CreateJob(const CPerson* pPerson, uint32_t dwMissionType, int32_t nTargetID,
                               int32_t nID) {
  // Jobs have no counter: the id is one above the highest job still listed, so it can repeat that
  // of a job already gone. A null person gives a job with person id -1.
  if (nID == -1) nID = m_jobList.GetMaxID() + 1;
  auto* p = new CJob(pPerson ? pPerson->m_nID : -1, dwMissionType, nTargetID);
  p->m_nID = nID;
  p->m_pCampaignData = this;
  m_jobList.AddTail(p);
  return p;
}

CWorldArmy* CCampaignData::CreateWorldArmy(int32_t nID) {
  if (nID == -1) nID = GetFreeWorldArmyID();
  // Still -1 here means that the search found no free id, so nothing is created and the caller
  // must cope with null.
  if (nID == -1) {
    LogMessage(LOG_ERROR, "CCampaignData::CreateWorldArmy - no free world army id in campaign %d\n",
               m_nCampaignID);
    return nullptr;
  }
  auto* p = new CWorldArmy();
  p->m_nID = nID;
  p->m_pCampaignData = this;
  // The army points at the campaign's own land path map, so it must not be used after the campaign
  // is gone. It isn't entered in the armies by cell here; AddArmyToCell does that once it has a
  // location.
  p->m_pPathMap = &m_landPathMap;
  m_worldArmyList.Add(p);
  return p;
}

// ---- Removal ----

bool CCampaignData::DeleteWorldArmy(CWorldArmy* pArmy) {
  if (!pArmy) return false;
  // The persons must be moved out or removed first. The refusal comes before any list is touched,
  // so a refused army stays fully linked.
  if (pArmy->m_listPersons.GetCount() != 0) {
    LogMessage(LOG_ERROR,
               "CCampaignData::DeleteWorldArmy - army %d still holds %d persons; not deleted\n",
               pArmy->m_nID, pArmy->m_listPersons.GetCount());
    return false;
  }
  // The interface hears of it while the army is still whole and linked. All the unlinking follows,
  // and the delete comes last because every step before it still uses the pointer.
  if (m_pCampaignInterface) m_pCampaignInterface->OnWorldArmyRemoved(pArmy);
  if (CCastle* pCastle = pArmy->m_pBaseCastle) pCastle->m_listArmies.Remove(pArmy);
  RemoveArmyFromCell(pArmy, GetArmyCellIndex(pArmy));
  // No castle keeps it among its armies, nor among the armies near it or aiming at it.
  for (CCastle* pCastle : m_castleList.m_lstCastles)
    if (pCastle) {
      pCastle->m_listArmies.Remove(pArmy);
      pCastle->m_listNearbyArmiesA.Remove(pArmy);
      pCastle->m_listNearbyArmiesB.Remove(pArmy);
    }
  m_nationList.RemoveWorldArmy(pArmy);
  m_worldArmyList.Remove(pArmy);
  delete pArmy;
  return true;
}

void CCampaignData::RemoveNation(CNation* pNation, CNation* pConqueror) {
  if (!pNation) return;
  // 1. The conqueror's reign counts one more conquered nation.
  if (pConqueror)
    if (const CPerson* pRuler = pConqueror->GetRuler(false))
      for (auto it = m_historyList.m_lstRecords.rbegin(); it != m_historyList.m_lstRecords.rend();
           ++it) {
        // The history is walked from its end, so the first match is the ruler's latest reign over
        // the conqueror nation, and only that one is counted up.
        CHistoryRecord* pRecord = *it;
        if (pRecord && pRecord->m_nPersonID == pRuler->m_nID &&
            pRecord->m_nNationID == pConqueror->m_nID) {
          ++pRecord->m_anFigures[HISTORY_NATIONS_ELIMINATED];
          break;
        }
      }
  // 2. The turn moves on when it was the nation's.
  if (m_nCurrentNationID == pNation->m_nID) {
    // The successor is looked for while the nation is still listed; it leaves the list only in
    // step 7. The walk passes over special nations, and the bound by the nation count ends it when
    // there are no others.
    CNation* pNext = m_nationList.GetNextNation(pNation->m_nID);
    for (int i = 0; pNext && pNext->IsSpecialNation() && i < m_nationList.GetCount(); ++i)
      pNext = m_nationList.GetNextNation(pNext->m_nID);
    // When the search finds nothing or comes back to the nation itself, no nation has the turn.
    m_nCurrentNationID = pNext && pNext != pNation ? pNext->m_nID : -1;
  }
  // An eliminated nation holds no castle; one it still holds is left without owner rather than
  // pointing at a deleted nation.
  for (CCastle* pCastle : m_castleList.m_lstCastles)
    if (pCastle && pCastle->m_pNation == pNation) {
      LogMessage(LOG_ERROR, "CCampaignData::RemoveNation - nation %d still held castle %d\n",
                 pNation->m_nID, pCastle->m_nID);
      pCastle->m_pNation = nullptr;
    }
  // 3. Its persons take the nation of their castles.
  for (CPerson* p : m_personList.m_lstPersons) {
    if (!p || p->m_nNationID != pNation->m_nID) continue;
    const CCastle* pCastle = p->GetBaseCastle();
    // SetNationID runs while the old nation still exists. A person without a castle ends up with
    // nation -1.
    p->SetNationID(pCastle ? pCastle->GetNationID() : -1);
  }
  // 4. The other nations forget it; every nation, special ones too, drops its friendship entry
  // (a loaded campaign keeps none for a nation that is gone).
  for (CNation* pOther : m_nationList.m_lstNations)
    if (pOther && pOther != pNation) pOther->m_mapFriendship.RemoveKey(static_cast<uint32_t>(pNation->m_nID));
  for (CNation* pOther : m_nationList.m_lstNations) {
    // Special nations are passed over for treaties, wars and joint attacks; only their friendship
    // entry was dropped above.
    if (!pOther || pOther == pNation || pOther->IsSpecialNation()) continue;
    pOther->m_setMilitaryTreaties.Erase(pNation->m_nID);
    pOther->m_setTradeTreaties.Erase(pNation->m_nID);
    pOther->m_setPoliticalTreaties.Erase(pNation->m_nID);
    pOther->m_setAtWar.Erase(pNation->m_nID);
    if (pOther->m_JointAttackInfo.m_nTargetNationID == pNation->m_nID) {
      pOther->m_JointAttackInfo.m_nTargetNationID = -1;
      // The player's own policy flags stay as they are; only the joint target is cleared for him.
      if (pOther->m_bAIControlled) pOther->m_dwPolicyFlags &= ~NATION_ATTACK_BIT;
    }
  }
  // 5. Its colour is free again, after a while.
  if (pNation->m_nColourID != NATION_COLOUR_WHITE && pNation->m_nColourID >= 0)
    m_mapFreedNationColors.SetAt(static_cast<uint32_t>(pNation->m_nColourID),
                                 static_cast<uint32_t>(GetMonthCount()));
  // 6. Its parent nation's posts of its office holders fall open.
  if (CNation* pParent = m_nationList.GetNationByID(pNation->m_nMirrorNationID)) {
    // The posts of both governments are matched by index. A negative value other than the open
    // mark leaves the parent's post alone; a held or open one opens it, and a holder found among
    // the persons loses his title.
    for (int i = 0; i < GOVERNMENT_GIVABLE_POSTS; ++i) {
      const int32_t nHolder = pNation->m_government.m_anPosts[i];
      if (nHolder < 0 && nHolder != GOVERNMENT_POST_OPEN) continue;
      pParent->m_government.m_anPosts[i] = GOVERNMENT_POST_OPEN;
      if (CPerson* p = m_personList.FindById(nHolder)) p->m_nTitle = -1;
    }
  }
  // 7. Gone.
  m_nationList.m_lstNations.remove(pNation);
  // Castles, persons and the other nations have let go of the pointer and the id by now, so this
  // must stay the last step.
  delete pNation;
}

// ---- Armies by cell ----

int32_t CCampaignData::GetArmyCellIndex(const CWorldArmy* pArmy) const {
  // Without a grid there are no cells to compute, and callers get -1.
  if (!pArmy || !m_landPathMap.HasGrid()) return -1;
  const CPoint2i cell = m_landPathMap.PointToCell(pArmy->m_ptLocation);
  return m_landPathMap.CellToIndex(cell);
}

void CCampaignData::AddArmyToCell(CWorldArmy* pArmy, int32_t nCell) {
  if (!pArmy) return;
  // -1 asks for the cell of the army's present location. Without a grid the key stays -1, so
  // armies then gather under that one key, where RemoveArmyFromCell looks for them too.
  if (nCell == -1) nCell = GetArmyCellIndex(pArmy);
  std::list<CWorldArmy*>& lst = m_mapArmiesByCell[nCell];
  // The search keeps an army from standing twice in a cell. New arrivals go to the back, so the
  // front army stays in front.
  if (std::find(lst.begin(), lst.end(), pArmy) == lst.end()) lst.push_back(pArmy);
}

void CCampaignData::RemoveArmyFromCell(CWorldArmy* pArmy, int32_t nCell) {
  if (!pArmy) return;
  if (nCell == -1) nCell = GetArmyCellIndex(pArmy);
  auto it = m_mapArmiesByCell.find(nCell);
  if (it == m_mapArmiesByCell.end()) {
    // The army moved without its cell being told: find it wherever it stands.
    for (it = m_mapArmiesByCell.begin(); it != m_mapArmiesByCell.end(); ++it)
      if (std::find(it->second.begin(), it->second.end(), pArmy) != it->second.end()) break;
    if (it == m_mapArmiesByCell.end()) return;
  }
  it->second.remove(pArmy);
  // A cell that loses its last army loses its key too, so empty cells don't pile up in the map.
  if (it->second.empty()) m_mapArmiesByCell.erase(it);
}

void CCampaignData::CycleArmiesInCell(int32_t nCell, CWorldArmy* pArmy, bool bToLast) {
  auto it = m_mapArmiesByCell.find(nCell);
  if (it == m_mapArmiesByCell.end() || it->second.empty()) return;
  std::list<CWorldArmy*>& lst = it->second;
  if (pArmy) {
    // Without this test the rotation below would never end for an army that isn't in the cell.
    // With it, A B C turned to C becomes C A B, and bToLast plays no part.
    if (std::find(lst.begin(), lst.end(), pArmy) == lst.end()) return;
    while (lst.front() != pArmy) lst.splice(lst.end(), lst, lst.begin());
  } else if (!bToLast) {
    // The front army goes to the back: A B C becomes B C A.
    lst.splice(lst.end(), lst, lst.begin());
  } else {
    // The other direction, the back army comes to the front: A B C becomes C A B.
    lst.splice(lst.begin(), lst, std::prev(lst.end()));
  }
}

// ---- Persons ----

void CCampaignData::MovePersonsToCastle(int32_t nCastleID, CIntList& listPersonIDs, CIntList* pOut) {
  CCastle* pDest = m_castleList.FindByID(nCastleID);
  while (!listPersonIDs.IsEmpty()) {
    // Each id is popped before it is checked, so the list ends up empty even when the castle or a
    // person is unknown.
    const int32_t id = listPersonIDs.PopFront();
    CPerson* p = m_personList.FindById(id);
    // A person already based there is skipped as well, so he isn't reported in pOut and his job
    // flags don't change.
    if (!p || !pDest || p->m_nBaseCastleID == nCastleID) continue;
    if (CCastle* pFrom = p->GetBaseCastle())
      pFrom->SendPersonToCastle(p, pDest, CPoint2i(-1000, -1000), false, false);
    else
      pDest->AddPerson(p);
    // Only a castle that is no capital makes the arrival a general.
    if (!pDest->IsCapital()) p->SetJobFlag(PERSON_JOB_GENERAL);
    if (pOut) pOut->AddTail(id);
  }
}

void CCampaignData::ImprovePersonAttributes(CPerson* pPerson, int32_t /*nIgnored*/,
                                            int32_t nChance) {
  // A roll of 1..100 above the chance ends it, so 0 never succeeds and 100 does each time. Merit,
  // level check and ratings all hang on this one roll.
  if (!pPerson || RandomInt(1, 100, 0, __FILE__, __LINE__) > nChance) return;
  pPerson->m_reward.m_nMeritAdjustment += 300;
  // The experience may carry him to his next level.
  pPerson->CheckLevelUp();
  int32_t* aRatings[3] = {&pPerson->m_nCombatSkill, nullptr, &pPerson->m_nIntelligence};
  // Leadership is kept in a narrower type than the other two, so it is raised in an int copy that
  // is written back at the end. The copy is taken after CheckLevelUp, so that a change made there
  // isn't overwritten.
  int32_t nLeadership = pPerson->m_nLeadership;
  aRatings[1] = &nLeadership;
  // Two rounds raise two different ratings by 1 each, picked among those below 99. With combat 98,
  // leadership 99 and intelligence 60 only the first and last can be picked, giving 99, 99 and 61.
  for (int nRaised = 0; nRaised < 2; ++nRaised) {
    int aBelow[3];
    int n = 0;
    for (int i = 0; i < 3; ++i)
      if (aRatings[i] && *aRatings[i] < 99) aBelow[n++] = i;
    if (n == 0) break;
    const int pick = aBelow[RandomInt(0, n - 1, 0, __FILE__, __LINE__)];
    *aRatings[pick] = std::min(99, *aRatings[pick] + 1);
    aRatings[pick] = nullptr;  // each rating rises at most once
  }
  pPerson->m_nLeadership = static_cast<int8_t>(nLeadership);
}

// ---- The month step ----

void CCampaignData::AdvanceMonth() {
  // The repair pass runs before the step, so that it starts from consistent data, and again after
  // it, since births and deaths change persons and castles. The date moves first because the steps
  // after it go by the new month and year.
  DataLooksGood();
  m_date.NextMonth();
  ProcessBirths();
  ProcessComingOfAge();
  ProcessDeathsOfOldAge();
  DataLooksGood();
}

void CCampaignData::AdvanceMonths(int nMonths) {
  for (int i = 0; i < nMonths; ++i) AdvanceMonth();
}

void CCampaignData::ProcessBirths() {
  // Months count from 0, so births are handled once a year, in the first month.
  if (m_date.m_nMonth != 0) return;
  std::list<CPerson*> listToRemove;
  // The walk goes over a copy, so that a change to the person list during a birth notice can't
  // break the iteration.
  const std::list<CPerson*> persons = m_personList.m_lstPersons;
  for (CPerson* p : persons) {
    // Children are in the person list before they are born; those whose age is 0 this year are due
    // now.
    if (!p || p->GetAge(PERSON_CURRENT_YEAR) != 0) continue;
    CPerson* pFather = m_personList.FindById(p->m_nFatherID);
    // The mother is looked up only when the father isn't among the living persons, so at most one
    // of the two is set.
    CPerson* pMother = pFather ? nullptr : m_personList.FindById(p->m_nMotherID);
    const int32_t nRulerID = CAMPAIGN_GetRulerID(p->GetNation());
    const bool bRulersChild = nRulerID != -1 && p->IsChildOf(nRulerID);
    // The ruling line takes in the ruler's children and the children of the ruler's children, and
    // also matches when the parent found is the ruler.
    const bool bRulingLine = bRulersChild || (pFather && pFather->IsChildOf(nRulerID)) ||
                             (pMother && pMother->IsChildOf(nRulerID)) ||
                             (nRulerID != -1 && ((pFather && pFather->m_nID == nRulerID) ||
                                                 (pMother && pMother->m_nID == nRulerID)));
    bool bAnnounce = false;
    if (bRulingLine) {
      // The ruler's line is born only when the ruler may have a child this year: a ruler's
      // own child waits a year otherwise.
      ++p->m_nBirthYear;
      const CPerson* pRuler = m_personList.FindById(nRulerID);
      const bool bMayHaveChild = pRuler && pRuler->m_bAlive && pRuler->IsAdult() &&
                                 pRuler->m_nSpouseID != -1;
      // The raised birth year is kept only on this path, so the ruler's own child is due again
      // next year and meets the same test. With birth year 200 it becomes 201. Others of the line
      // get their year back and are announced now, whatever the ruler's state.
      if (!bMayHaveChild && bRulersChild) continue;
      --p->m_nBirthYear;
      bAnnounce = true;
    } else if (pFather || pMother) {
      // A child of a listed parent outside the ruling line isn't announced but taken out of the
      // campaign.
      listToRemove.push_back(p);
    } else {
      bAnnounce = true;
    }
    if (bAnnounce && m_pCampaignInterface) m_pCampaignInterface->OnBabyBorn(p);
  }
  // Removal waits for the end of the walk, because the copied list may still refer to these
  // persons.
  for (CPerson* p : listToRemove) p->RemoveFromCampaign(PERSON_REMOVED, -1, true);
}

uint32_t CCampaignData::GetOldAgeDeathChance(int nAge, int nLifeExpectancy) {
  // The chance is the fourth power of e / d, where d is the span from life expectancy to 95 and e
  // the years lived beyond it. At expectancy 65 and age 80, d is 30 and e is 15: q is 2500 and the
  // result 625, or 6.25 percent a month. The lower bound of 1 keeps the division valid for an
  // expectancy of 95 or more.
  const int64_t d = std::max<int64_t>(1, 95 - int64_t{nLifeExpectancy});
  const int64_t e = int64_t{nAge} - nLifeExpectancy;
  if (e <= 0) return 0;
  // Past the certain age the chance stays certain (and the squares stay small).
  if (e >= d) return 10000;
  // Both divisions round down, so the first years past the expectancy may still give 0. At
  // expectancy 65, age 67 gives q 44 and chance 0, and age 68 gives q 100 and chance 1.
  const uint64_t q = static_cast<uint64_t>(e * e * 10000 / (d * d));
  return static_cast<uint32_t>(q * q / 10000);
}

void CCampaignData::ProcessDeathsOfOldAge() {
  // Each who dies with his id: a death may take another of them along (a wife who was only
  // family leaves with her husband, and is deleted).
  std::vector<std::pair<CPerson*, int32_t>> listDead;
  // The player's ruler is fixed before anyone is removed, and all rolls are made first, so one
  // death can't change who is tested in the same month.
  const CNation* pPlayerNation = m_nationList.GetNationByID(m_nPlayerNationID);
  const int32_t nPlayerRulerID = CAMPAIGN_GetRulerID(pPlayerNation);
  const bool bPemra = GAME_GetVariant() == EGameVariant::Pemra;
  for (CPerson* p : m_personList.m_lstPersons) {
    if (!p) continue;
    const int nAge = p->GetAge(PERSON_CURRENT_YEAR);
    if (p->m_nID == PERSON_FRAIL_ID) {
      // From age 41 on a roll below 50 means a 49 percent chance each month. This rule stands
      // before the two exemptions below, so neither of them covers this person.
      if (nAge > 40 && RandomInt(1, 100, 0, __FILE__, __LINE__) < 50)
        listDead.emplace_back(p, p->m_nID);
      continue;
    }
    if (p->m_nID == nPlayerRulerID && (m_dwEventFlags[4] & EVENT_RULER_SPARED)) continue;
    // In Pemra no one but the person handled above dies of old age.
    if (bPemra) continue;
    const uint32_t nChance = GetOldAgeDeathChance(nAge, CAMPAIGN_GetLifeExpectancy(*p));
    if (nChance == 0) continue;
    // A roll of 1..10000 at or below the chance makes it exact: 625 hits 625 times in 10000.
    if (static_cast<uint32_t>(RandomInt(1, 10000, 0, __FILE__, __LINE__)) <= nChance)
      listDead.emplace_back(p, p->m_nID);
  }
  // A reference and not a copy, so that each search sees who is still left after the removals
  // before it. The pointer is looked up before its id is read, because it may belong to a deleted
  // person; the id then rules out another person at the same address.
  const std::list<CPerson*>& persons = m_personList.m_lstPersons;
  for (const auto& [p, nID] : listDead)
    if (std::find(persons.begin(), persons.end(), p) != persons.end() && p->m_nID == nID)
      p->RemoveFromCampaign(PERSON_DIED_OF_OLD_AGE, -1, true);
}

// ---- Colours ----

int32_t CCampaignData::GetMonthCount() const { return m_date.GetMonthsSince(CDate()); }

void CCampaignData::CollectFreeNationColors(std::set<int32_t>& setColours) const {
  const int32_t nNow = GetMonthCount();
  for (int32_t c = 0; c < NATION_COLOUR_COUNT; ++c) {
    if (c == NATION_COLOUR_WHITE) continue;
    uint32_t nFreed = 0;
    // A colour freed in month 40 is held back up to month 43 and offered again from month 44. The
    // difference is taken in 64 bits so that it can't overflow.
    if (m_mapFreedNationColors.Find(static_cast<uint32_t>(c), nFreed) &&
        int64_t{nNow} - static_cast<int32_t>(nFreed) <= FREED_COLOUR_MONTHS)
      continue;
    // Only the freed marks are checked, so the set also holds colours that nations are wearing
    // now.
    setColours.insert(c);
  }
}

void CCampaignData::ExpireFreedNationColors() {
  const int32_t nNow = GetMonthCount();
  // The keys are gathered first, since removing one inside the loop would invalidate the
  // iteration.
  std::list<uint32_t> expired;
  for (const auto& [colour, month] : m_mapFreedNationColors.m_mapValues)
    if (int64_t{nNow} - static_cast<int32_t>(month) > FREED_COLOUR_MONTHS) expired.push_back(colour);
  for (uint32_t colour : expired) m_mapFreedNationColors.RemoveKey(colour);
}

namespace {
// Maps each nation's id to its strength. Special nations are left out and so take no part in the
// ranking for colours and flags.
CNationList::RankingMap StrengthRanking(const CNationList& nations) {
  CNationList::RankingMap ranking;
  for (const CNation* p : nations.m_lstNations)
    if (p && !p->IsSpecialNation()) ranking[p->m_nID] = p->GetStrength();
  return ranking;
}
}  // namespace

void CCampaignData::AssignNationColors() {
  // Drops marks older than three months, which no longer hold a colour back.
  ExpireFreedNationColors();
  std::set<int32_t> setFree;
  CollectFreeNationColors(setFree);
  m_nationList.AssignNationColors(StrengthRanking(m_nationList), true, setFree);
}

void CCampaignData::RefreshNationStrengths() {
  AssignNationColors();
  m_nationList.AssignNationFlags(StrengthRanking(m_nationList));
}

// ---- The advisors' order ----

void CCampaignData::FillShuffledOrder() {
  constexpr int kCount = 14;
  std::vector<int32_t> open;
  for (int32_t i = 0; i < kCount; ++i) open.push_back(i);
  // A list that already has 14 entries keeps its order. An empty one is filled with every number
  // of 0..13 exactly once, in random order.
  while (m_listShuffledOrder.GetCount() < kCount && !open.empty()) {
    const int pick = RandomInt(0, static_cast<int>(open.size()) - 1, 0, __FILE__, __LINE__);
    m_listShuffledOrder.AddTail(open[static_cast<size_t>(pick)]);
    // The drawn number leaves the open ones and the rest move up, so it can't come again: after
    // drawing position 1 of 0, 1, 2 the same position holds 2.
    open.erase(open.begin() + pick);
  }
}
