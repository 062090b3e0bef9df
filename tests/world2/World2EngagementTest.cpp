// A fought engagement of the second map: the tactics record handed to the deployment screen, its
// round trip through the record's reader, and the stops that change nothing.
#include <memory>

#include "battlefield/TctcInfo.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "foundation/io/FileStream.h"
#include "nations/WorldArmy.h"
#include "support/RecordBytes.h"
#include "World2Fixture.h"

namespace {

class World2EngagementTest : public World2Test {
 protected:
  // The capitals of clans 7 (castle 12) and 5 (castle 11) get a ruler and generals with troops.
  std::unique_ptr<CCampaignData> MakeArmedCampaign() {
    auto c = MakeSubCampaign(WRLD2_STAGE_1);
    // Castle 9 held by clan 5: stage 1's goal is not met on entry.
    CCastle* p9 = c->m_castleList.FindByID(9);
    c->m_nationList.GetNationByID(7)->m_castleList.Remove(p9);
    p9->m_pNation = c->m_nationList.GetNationByID(5);
    p9->m_pNation->m_castleList.Add(p9);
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
};

TEST_F(World2EngagementTest, AFoughtEngagementHandsARecordThatReadsBack) {
  auto c = MakeArmedCampaign();
  CCampaignData* pCampaign = c.get();
  auto m = Start(c.release());
  // What the missing choice of the attack would set: clan 7 attacks territory 11 of clan 5.
  m->m_nAttackerNationId = 7;
  m->m_nEventTerritoryId = 11;
  m->m_nSelectedCastleId = -1;
  NewLog();
  ASSERT_TRUE(m->HandleEngagementData()) << NewLog();
  ASSERT_TRUE(m->m_bModeChangeSignalled);
  EXPECT_EQ(m->m_pInterModeData->m_nNextMode, MODE_TCTC);
  EXPECT_EQ(m->m_pCampaignData, nullptr);  // the record carries the campaign on
  auto* p = dynamic_cast<CTctcInfo*>(m->m_pInterModeData->m_pData);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_pCampaignData, pCampaign);
  EXPECT_EQ(p->m_nBattleKind, 1);
  EXPECT_EQ(p->m_nNumArmies, 2);
  EXPECT_EQ(p->m_nNationIDs[0], 7);
  EXPECT_EQ(p->m_nNationIDs[1], 5);
  EXPECT_EQ(p->m_PlayerSet.m_aPlayers[0].m_nControlType, 0);
  EXPECT_EQ(p->m_nTrailingIDs[2], 11);
  EXPECT_NE(NewLog().find("HandleEngagementData - end (go to battle)"), std::string::npos);
  // The deployment screen's reader takes the record whole.
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { p->Write(fs); });
  auto back = std::make_unique<CTctcInfo>();
  ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { back->Read(fs); });
  EXPECT_EQ(back->m_nNumArmies, 2);
  EXPECT_EQ(back->m_nNationIDs[0], 7);
  EXPECT_EQ(back->m_nTrailingIDs[0], p->m_nTrailingIDs[0]);
  EXPECT_STREQ(back->m_strTerrainDataName.GetString(), p->m_strTerrainDataName.GetString());
  ASSERT_NE(back->m_pCampaignData, nullptr);
  EXPECT_EQ(back->m_pCampaignData->m_nPlayerNationID, 7);
  delete back->m_pCampaignData;
  delete pCampaign;
}

TEST_F(World2EngagementTest, AnEngagementWithoutItsPartsChangesNothing) {
  struct Case {
    const char* pszWhat;
    int32_t nAttacker;
    int32_t nTerritory;
  };
  const Case cases[] = {
      {"no territory", 7, 99},
      {"no attacker", -1, 11},
      {"a defender without capital", 7, 3},  // clan 1 holds no castle
  };
  for (const Case& k : cases) {
    auto c = MakeArmedCampaign();
    auto* pArmy = new CWorldArmy;
    pArmy->m_nID = 9001;
    c->m_worldArmyList.Add(pArmy);
    auto m = Start(c.release());
    m->m_nAttackerNationId = k.nAttacker;
    m->m_nEventTerritoryId = k.nTerritory;
    EXPECT_FALSE(m->HandleEngagementData()) << k.pszWhat;
    EXPECT_FALSE(m->m_bModeChangeSignalled) << k.pszWhat;
    EXPECT_EQ(m->m_pCampaignData->m_worldArmyList.GetCount(), 1) << k.pszWhat;  // nothing disbanded
  }
}

TEST_F(World2EngagementTest, YieldingGivesTheTerritoryToTheAttacker) {
  auto m = Start(MakeArmedCampaign().release());
  m->m_nAttackerNationId = 5;
  m->m_nEventTerritoryId = 2;
  CDDDlgMessageWithOptions choice(CPoint2i(0, 0), "", CIntList(), "", CPoint2i(0, 0), 0, nullptr, 1,
                                  CPoint2i(0, 0), CPoint2i(0, 0), false, false, 0, CPoint2i(0, 0), 0, 0);
  choice.m_nType = DIALOG_TYPE_MESSAGE_WITH_OPTIONS;
  choice.m_nID = WRLD2_REQUEST_FIGHT_OR_YIELD;
  choice.m_nResultOption = 3;
  EXPECT_EQ(m->HandleDialogClosing(&choice), 0);
  EXPECT_EQ(m->m_pCampaignData->m_territoryList.FindById(2)->m_nNationID, 5);
}

}  // namespace
