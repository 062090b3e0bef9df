// A small campaign made in a test: nations, castles and persons the campaign owns (and deletes),
// linked the way the campaign's load leaves them (each person in his castle's list and the
// campaign's).
#pragma once

#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"

class SmallCampaign {
 public:
  // The tests' ages and marriages count from 1548, whatever the variant's start year.
  SmallCampaign() : m_campaign(0) { m_campaign.m_date = CDate(1548, 0, 1, 0, 0); }
  SmallCampaign(const SmallCampaign&) = delete;
  SmallCampaign& operator=(const SmallCampaign&) = delete;
  // Adopted persons the campaign's lists do not hold are deleted here; the campaign deletes the
  // rest.
  ~SmallCampaign() {
    for (CPerson* p : m_adopted)
      if (!m_campaign.m_personList.Contains(p) && !m_campaign.m_extraPersonList.Contains(p))
        delete p;
  }

  CNation* AddNation(int32_t nID) {
    auto* p = new CNation(nID);
    p->m_pCampaignData = &m_campaign;
    m_campaign.m_nationList.Add(p);
    return p;
  }
  CCastle* AddCastle(int32_t nID, CNation* pNation) {
    auto* p = new CCastle(nID);
    p->m_pNation = pNation;
    m_campaign.m_castleList.Add(p);
    if (pNation) pNation->m_castleList.Add(p);
    return p;
  }
  // A person of the castle's nation (or of no nation) based in the castle, job as given.
  CPerson* AddPerson(int32_t nID, CCastle* pCastle, uint32_t dwJob = PERSON_JOB_GENERAL) {
    auto* p = new CPerson;
    p->m_nID = nID;
    p->m_pCampaignData = &m_campaign;
    p->m_dwJobFlag = dwJob;
    p->m_nBirthYear = m_campaign.m_date.m_nYear - 30;
    p->m_nNationID = pCastle ? pCastle->GetNationID() : -1;
    if (pCastle) {
      p->m_nBaseCastleID = pCastle->m_nID;
      p->m_pBaseCastle = pCastle;
      pCastle->m_personList.AddTail(p);
    }
    m_campaign.m_personList.AddTail(p);
    return p;
  }
  // A world army of the campaign based in the castle and in its army list, commanded by a new
  // general of the castle who leads the troops given.
  CWorldArmy* AddArmy(CCastle* pCastle, int32_t nGeneralID, int nTroops, int nTroopType = 0) {
    auto* a = new CWorldArmy;
    a->m_nID = 9000 + m_campaign.m_worldArmyList.GetCount();
    a->m_pBaseCastle = pCastle;
    CPerson* p = AddPerson(nGeneralID, pCastle);
    p->m_nTroopCount = nTroops;
    p->m_nTroopType = nTroopType;
    a->m_listPersons.AddTail(p);
    a->m_nCommanderID = nGeneralID;
    m_campaign.m_worldArmyList.Add(a);
    pCastle->m_listArmies.Add(a);
    return a;
  }
  // Takes a person the campaign made (or a test made with new) into the fixture's keeping.
  void Adopt(CPerson* p) { m_adopted.push_back(p); }

  CCampaignData m_campaign;

 private:
  std::vector<CPerson*> m_adopted;
};
