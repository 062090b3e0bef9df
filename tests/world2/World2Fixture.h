// A sub-campaign made for the second map's tests: the clans the stage tables name, their castles
// (clan 7's capital is castle 12), the player's clan 7, a territory per stage territory, and the
// capital's facilities at the levels a test asks for. The map runs with the classic map switched
// off for the test's scope.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "support/ShellTestSupport.h"
#include "world2/DDModeWrld2.h"

// The mode as a test holds it: what it would hand over is deleted with it.
struct TestWrld2 : CDDModeWrld2 {
  explicit TestWrld2(CDDInterModeDataObj* p) : CDDModeWrld2(p) {}
  ~TestWrld2() override {
    delete m_pCampaignData;
    m_pCampaignData = nullptr;
    delete m_pInterModeData; m_pInterModeData = nullptr;  // its payload deletes what it owns; a handed campaign stays with the test
    m_pInterModeData = nullptr;
  }
};

class World2Test : public ShellTest {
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
    c.m_castleList.FindByID(12)->m_listBlocks.AddUnique(t.get());
    m_blocks.push_back(std::move(t));
  }

  static CWorld2Info* Entry(int32_t nKind, CCampaignData* pCampaign, int32_t nGoldSource = 0) {
    auto* p = new CWorld2Info;
    p->m_eEntryKind = nKind;
    p->m_pCampaignData = pCampaign;
    p->m_nGoldSource = nGoldSource;
    return p;
  }

  // A map entered on a return (kind 3) with the campaign, initialised.
  static std::unique_ptr<TestWrld2> Start(CCampaignData* pCampaign, int32_t nKind = WORLD2_ENTRY_NEXT_STAGE,
                                          int32_t nGoldSource = 0) {
    auto m = std::make_unique<TestWrld2>(Entry(nKind, pCampaign, nGoldSource));
    EXPECT_EQ(m->Init(), 0);
    return m;
  }

  std::vector<std::unique_ptr<CTerritory>> m_blocks;  // the capital's facilities (not the campaign's)
};
