// A sub-campaign of the second map made for tests: the clans the stage tables name, their castles
// (clan 7's capital is castle 12), the player's clan 7, a territory per stage territory, the
// capital's facilities at the levels a test asks for, and the persons and troops the story's
// answers and the battles need. The tests run in Brask with the classic map switched off.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaignturn/Wrld2Stages.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "shell/GameFlags.h"
#include "support/ShellTestSupport.h"

class Wrld2SubCampaignTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    g_bBuildClassicWorldMap = false;
    SetVariant(EGameVariant::Brask);
  }

  // Clans 1, 4, 5, 6, 7, 9, 10, 11 with castles; clan 7 is the player's and holds castles 9 and 12
  // (capital), 11, 17, 18, 22, 23 belong to clan 5.
  std::unique_ptr<CCampaignData> MakeSubCampaign(uint32_t dwStage = WRLD2_STAGE_1) {
    auto c = std::make_unique<CCampaignData>(1);
    for (int32_t id : {1, 4, 5, 6, 7, 9, 10, 11}) {
      auto* n = new CNation(id);
      n->m_pCampaignData = c.get();
      n->m_nColourID = id;
      c->m_nationList.Add(n);
    }
    CNation* p7 = c->m_nationList.GetNationByID(7);
    p7->m_bAIControlled = false;
    CNation* p5 = c->m_nationList.GetNationByID(5);
    auto AddCastle = [&](int32_t nID, CNation* pOwner) {
      auto* p = new CCastle(nID);
      p->m_pNation = pOwner;
      p->m_pCampaignData = c.get();
      c->m_castleList.Add(p);
      pOwner->m_castleList.Add(p);
      return p;
    };
    AddCastle(12, p7);
    AddCastle(9, p7);
    for (int32_t id : {11, 17, 18, 22, 23}) AddCastle(id, p5);
    p7->m_nCapitalID = 12;
    p5->m_nCapitalID = 11;
    c->m_nPlayerNationID = 7;
    Wrld2StageFlags(*c) = dwStage;
    for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 38, 39, 40, 41, 42, 43, 44, 45, 58, 59, 60}) {
      CTerritory* t = c->CreateTerritory(id);
      t->AssignBraskCastle();
      t->AssignBraskNation();
    }
    return c;
  }

  // The castle changes hands in the fixture's lists, without the consequences of a conquest.
  static void HandCastle(CCampaignData& c, int32_t nCastle, int32_t nNation) {
    CCastle* p = c.m_castleList.FindByID(nCastle);
    p->m_pNation->m_castleList.Remove(p);
    p->m_pNation = c.m_nationList.GetNationByID(nNation);
    p->m_pNation->m_castleList.Add(p);
  }

  // A built facility of the capital at the level.
  void Build(CCampaignData& c, int nType, int nLevel) {
    auto t = std::make_unique<CTerritory>();
    t->m_dwKindFlags = 2;  // a building block
    t->m_nValueA = nType;
    t->m_nValueC = nLevel;
    c.m_castleList.FindByID(12)->m_listFacilities.AddUnique(t.get());
    m_blocks.push_back(std::move(t));
  }

  // The capitals of clans 7 (castle 12) and 5 (castle 11) get a ruler and generals with troops.
  std::unique_ptr<CCampaignData> MakeArmedCampaign() {
    auto c = MakeSubCampaign(WRLD2_STAGE_1);
    // Castle 9 held by clan 5: stage 1's goal is not met on entry.
    HandCastle(*c, 9, 5);
    int32_t nID = 10700;
    for (int32_t nCastle : {12, 11}) {
      CCastle* pCastle = c->m_castleList.FindByID(nCastle);
      for (int i = 0; i < 3; ++i) {
        auto* p = new CPerson;
        p->m_nID = nID++;
        p->m_pCampaignData = c.get();
        p->m_dwJobFlag = i == 0 ? PERSON_JOB_RULER : PERSON_JOB_GENERAL;
        p->m_nBirthYear = c->m_date.m_nYear - 30;
        p->m_nNationID = pCastle->GetNationID();
        p->m_nBaseCastleID = nCastle;
        p->m_pBaseCastle = pCastle;
        p->m_nTroopType = 0;
        p->m_nTroopCount = 300;
        p->m_nTitle = 3;
        pCastle->m_personList.AddTail(p);
        if (i > 0) pCastle->m_listReserveGenerals.AddTail(p);
        c->m_personList.AddTail(p);
      }
      for (int32_t* pStock : {&pCastle->m_resource.m_nLightInfantry, &pCastle->m_resource.m_nHeavyInfantry,
                              &pCastle->m_resource.m_nCavalry, &pCastle->m_resource.m_nRiflemen,
                              &pCastle->m_resource.m_nArchers})
        *pStock = 2000;
    }
    return c;
  }

  // An army raised at the capital of the clan, in the campaign's list.
  static CWorldArmy* Raise(CCampaignData& c, int32_t nCastle) {
    CCastle* pCastle = c.m_castleList.FindByID(nCastle);
    CNation* pNation = pCastle ? pCastle->m_pNation : nullptr;
    if (!pNation) return nullptr;
    const bool bPlayer = pNation->m_nID == c.m_nPlayerNationID;
    return pCastle->ComputeArmyComposition(0, 5, 4, 24, false, 0, true, pNation->GetRulerID(false), 0, bPlayer,
                                           bPlayer, nullptr);
  }

  // A person of the campaign, based in the castle, with a post.
  static CPerson* AddPerson(CCampaignData& c, int32_t nID, CCastle* pCastle, int32_t nNation, uint32_t dwJob) {
    auto* p = new CPerson;
    p->m_nID = nID;
    p->m_pCampaignData = &c;
    p->m_nBirthYear = 1500;
    p->m_nNationID = nNation;
    p->m_dwJobFlag = dwJob;
    p->m_nLoyalty = 80;
    c.m_personList.AddTail(p);
    if (pCastle) {
      p->m_nBaseCastleID = pCastle->m_nID;
      pCastle->m_personList.AddTail(p);
    }
    return p;
  }

  static CCastle* AddCastle(CCampaignData& c, int32_t nID, int32_t nNation) {
    auto* p = new CCastle(nID);
    p->m_pCampaignData = &c;
    p->m_pNation = c.m_nationList.GetNationByID(nNation);
    c.m_castleList.Add(p);
    p->m_pNation->m_castleList.Add(p);
    return p;
  }

  // A stage-1 campaign holding everything the answers name: castles 7, 10 and 13 of clan 1, castle
  // 9 of clan 5; the retainer 10086 of clan 5, the first son 10106 and an officer 10200 in castle
  // 12, the lady 10108 in castle 7, an officer 10201 in castle 13, and clan 7's ruler 10001.
  std::unique_ptr<CCampaignData> MakeFullCampaign() {
    auto c = MakeSubCampaign(WRLD2_STAGE_1);
    CCampaignData& k = *c;
    for (int32_t id : {7, 10, 13}) AddCastle(k, id, 1);
    c->m_nationList.GetNationByID(1)->m_nCapitalID = 7;
    HandCastle(k, 9, 5);
    AddPerson(k, 10086, k.m_castleList.FindByID(11), 5, PERSON_JOB_GENERAL);
    AddPerson(k, 10106, k.m_castleList.FindByID(12), 7, PERSON_JOB_GENERAL);
    AddPerson(k, 10200, k.m_castleList.FindByID(12), 7, PERSON_JOB_GOVERNOR)->m_nCavalryLimit = 60;
    AddPerson(k, 10108, k.m_castleList.FindByID(7), 1, PERSON_JOB_GENERAL);
    AddPerson(k, 10201, k.m_castleList.FindByID(13), 1, PERSON_JOB_GOVERNOR)->m_nSpareValueF = 60;
    AddPerson(k, 10001, k.m_castleList.FindByID(12), 7, PERSON_JOB_RULER)->m_nVirtue = 50;
    return c;
  }

  std::vector<std::unique_ptr<CTerritory>> m_blocks;  // the capital's facilities (not the campaign's)
};
