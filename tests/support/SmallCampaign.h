// A small campaign made in a test: nations, castles and persons it owns, linked the way the
// campaign's load leaves them (each person in his castle's list and the campaign's).
#pragma once

#include <memory>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "persons/Person.h"

class SmallCampaign {
 public:
  SmallCampaign() : m_campaign(0) {}

  CNation* AddNation(int32_t nID) {
    m_nations.push_back(std::make_unique<CNation>(nID));
    CNation* p = m_nations.back().get();
    p->m_pCampaignData = &m_campaign;
    m_campaign.m_nationList.Add(p);
    return p;
  }
  CCastle* AddCastle(int32_t nID, CNation* pNation) {
    m_castles.push_back(std::make_unique<CCastle>(nID));
    CCastle* p = m_castles.back().get();
    p->m_pNation = pNation;
    m_campaign.m_castleList.Add(p);
    if (pNation) pNation->m_castleList.Add(p);
    return p;
  }
  // A person of the castle's nation (or of no nation) based in the castle, job as given.
  CPerson* AddPerson(int32_t nID, CCastle* pCastle, uint32_t dwJob = PERSON_JOB_GENERAL) {
    m_persons.push_back(std::make_unique<CPerson>());
    CPerson* p = m_persons.back().get();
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
  // Takes a person the campaign made (or a test made with new) into the fixture's keeping.
  void Adopt(CPerson* p) { m_persons.emplace_back(p); }

  CCampaignData m_campaign;

 private:
  std::vector<std::unique_ptr<CNation>> m_nations;
  std::vector<std::unique_ptr<CCastle>> m_castles;
  std::vector<std::unique_ptr<CPerson>> m_persons;
};
