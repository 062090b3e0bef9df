// What the Brask after-battle screen decides for the player: the special items taken from the
// enemy's fallen, and the captured persons he is asked about.
#include <gtest/gtest.h>

#include <set>

#include "afterbattle/AfterBattleTestSupport.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgCapturedCityPersonnelChoice.h"
#include "dialogs/DDDlgConfirm.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "persons/SpecialItem.h"

namespace {

class RewardsTest : public AfterBattleTest {
 protected:
  // A person of the campaign (which owns him) serving the nation.
  static CPerson* AddPerson(CCampaignData& c, int32_t nID, int32_t nNation, bool bAlive = true) {
    auto* p = new CPerson;
    p->m_nID = nID;
    p->m_pCampaignData = &c;
    p->m_nNationID = nNation;
    p->m_bAlive = bAlive;
    p->m_bHistorical = true;
    p->m_nSurvivalRating = -1000;  // the death roll always comes out
    c.m_personList.AddTail(p);
    return p;
  }
  static CSpecialItem* AddItem(CCampaignData& c, int32_t nID, int32_t nOwner) {
    auto* p = new CSpecialItem;
    p->m_nID = nID;
    p->m_nOwnerID = nOwner;
    c.m_specialItemList.m_lstItems.push_back(p);
    return p;
  }
  // A won campaign battle whose enemy lord (10002) serves nation 2.
  std::unique_ptr<CAfbtInfo> Victory() {
    std::unique_ptr<CAfbtInfo> info = BareRecord(AFBT_BATTLE_CAMPAIGN, true);
    info->m_playerResults.m_bFlag = true;  // a division still stands
    CCampaignData& c = *info->m_pCampaignData;
    info->m_playerPersons.AddTail(AddPerson(c, 10001, kPlayerNation));
    info->m_aEnemyPersons[0].AddTail(AddPerson(c, 10002, kEnemyNation));
    return info;
  }
};

TEST_F(RewardsTest, TheFallenEnemiesItemsBecomeRewardsFiveAtMost) {
  struct Case {
    int nValid;    // items of fallen enemies with an id
    int nInvalid;  // of fallen enemies without an id
    size_t nRewards;
  };
  for (const Case& k : {Case{5, 0, 5}, Case{6, 0, 5}, Case{9, 0, 5}, Case{3, 4, 3}, Case{0, 2, 0}}) {
    std::unique_ptr<CAfbtInfo> info = Victory();
    CCampaignData& c = *info->m_pCampaignData;
    int32_t nPerson = 20000;
    std::set<CSpecialItem*> valid;
    for (int i = 0; i < k.nValid + k.nInvalid; ++i) {
      AddPerson(c, nPerson, kEnemyNation, false);
      CSpecialItem* pItem = AddItem(c, i < k.nValid ? 100 + i : -1, nPerson++);
      if (i < k.nValid) valid.insert(pItem);
    }
    // Items of a living enemy and of the player's own fallen are no reward.
    AddPerson(c, nPerson, kEnemyNation);
    CSpecialItem* pKept = AddItem(c, 90, nPerson++);
    AddPerson(c, nPerson, kPlayerNation, false);
    CSpecialItem* pOwn = AddItem(c, 91, nPerson++);
    CTestAfbtScreen& screen = OpenScreen(std::move(info));
    EXPECT_EQ(screen.m_listCapturedItems.size(), k.nRewards) << k.nValid << "+" << k.nInvalid;
    std::set<CSpecialItem*> seen;
    for (CSpecialItem* p : screen.m_listCapturedItems) {
      EXPECT_TRUE(valid.count(p)) << "item " << p->m_nID;
      EXPECT_TRUE(seen.insert(p).second) << "item " << p->m_nID << " twice";
      EXPECT_EQ(p->m_nNationID, kPlayerNation);
    }
    EXPECT_EQ(screen.m_listItemSprites.GetCount(), static_cast<int>(k.nRewards));
    EXPECT_EQ(pKept->m_nOwnerID, nPerson - 2);
    EXPECT_NE(pOwn->m_nNationID, kPlayerNation);
    m_pScreen.reset();
  }
}

TEST_F(RewardsTest, AnItemDroppedOnAGeneralIsAskedAboutAndAFullGeneralRefuses) {
  std::unique_ptr<CAfbtInfo> info = Victory();
  CCampaignData& c = *info->m_pCampaignData;
  AddPerson(c, 20000, kEnemyNation, false);
  CSpecialItem* pItem = AddItem(c, 100, 20000);
  // The player's general of division 0 stands on the page.
  CPerson* pGeneral = AddPerson(c, 10003, kPlayerNation);
  info->m_playerPersons.AddTail(pGeneral);
  info->m_anPlayerGeneralIDs[0] = 10003;
  info->m_playerResults.m_apDivisions[0] = new CBattleResultsDiv;
  CTestAfbtScreen& screen = OpenScreen(std::move(info));
  ASSERT_EQ(screen.m_listItemSprites.GetCount(), 1);
  const CPoint2i item = Centre(screen, AFBT_FIRST_ITEM);
  const CPoint2i portrait = Centre(screen, 13);
  // A general who carries five items gets the pop-up, and the item goes back.
  for (int32_t id = 1; id <= 5; ++id) pGeneral->m_listSpecialItems.AddTail(id);
  Drag(screen, item.m_nX, item.m_nY, portrait.m_nX, portrait.m_nY);
  ASSERT_NE(screen.m_pCurrentDialog, nullptr);
  EXPECT_EQ(screen.m_pCurrentDialog->m_nType, DIALOG_TYPE_CLICKABLE_IMAGE);
  EXPECT_EQ(Centre(screen, AFBT_FIRST_ITEM), item);
  screen.CloseDialog();
  pGeneral->m_listSpecialItems.RemoveAll();
  // Refused: the item goes back.
  Drag(screen, item.m_nX, item.m_nY, portrait.m_nX, portrait.m_nY);
  auto* pAsk = dynamic_cast<CDDDlgConfirm*>(screen.m_pCurrentDialog);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(pAsk->m_nID, 5634);
  screen.CloseDialog();
  EXPECT_EQ(Centre(screen, AFBT_FIRST_ITEM), item);
  EXPECT_EQ(pItem->m_nOwnerID, -1);
  // Confirmed: the general holds it and the sprite leaves the page.
  Drag(screen, item.m_nX, item.m_nY, portrait.m_nX, portrait.m_nY);
  pAsk = dynamic_cast<CDDDlgConfirm*>(screen.m_pCurrentDialog);
  ASSERT_NE(pAsk, nullptr);
  pAsk->m_bYes = true;
  screen.CloseDialog();
  EXPECT_EQ(pItem->m_nOwnerID, 10003);
  EXPECT_TRUE(screen.m_listItemSprites.IsEmpty());
  EXPECT_FALSE(screen.m_pScene->GetSpriteState(AFBT_FIRST_ITEM).bVisible);
}

TEST_F(RewardsTest, OnlyLivingHistoricalNonRulersAreAskedAboutAndNeverTheLastOne) {
  struct Case {
    int nPlain;      // eligible captives besides the lord
    bool bRuler;     // one more captive who rules his nation
    bool bUnknown;   // one more who is no historical figure
    int nQuestions;
  };
  // The lord (eligible too) counts among the living: one question fewer than the living.
  for (const Case& k : {Case{0, false, false, 0}, Case{4, false, false, 4}, Case{1, true, true, 2},
                        Case{2, false, true, 3}}) {
    std::unique_ptr<CAfbtInfo> info = Victory();
    CCampaignData& c = *info->m_pCampaignData;
    for (int i = 0; i < k.nPlain; ++i) info->m_aEnemyPersons[0].AddTail(AddPerson(c, 20000 + i, kEnemyNation));
    if (k.bRuler) {
      CPerson* p = AddPerson(c, 20100, kEnemyNation);
      p->m_dwJobFlag = PERSON_JOB_RULER;
      info->m_aEnemyPersons[0].AddTail(p);
    }
    if (k.bUnknown) {
      CPerson* p = AddPerson(c, 20101, kEnemyNation);
      p->m_bHistorical = false;
      info->m_aEnemyPersons[0].AddTail(p);
    }
    CTestAfbtScreen& screen = OpenScreen(std::move(info));
    int n = 0;
    while (CDDDialog* p = screen.m_PendingDialogs.PopFront()) {
      auto* pAsk = dynamic_cast<CDDDlgCapturedCityPersonnelChoice*>(p);
      ASSERT_NE(pAsk, nullptr);
      EXPECT_NE(pAsk->m_pPerson->m_nID, 20101);
      EXPECT_FALSE(pAsk->m_pPerson->IsRuler());
      ++n;
      delete p;
    }
    EXPECT_EQ(n, k.nQuestions) << k.nPlain << " " << k.bRuler << " " << k.bUnknown;
    m_pScreen.reset();
  }
}

}  // namespace

TEST_F(RewardsTest, TheOwnFallensItemsAreLeftInTheCastleCoveringTheLordsArmyOrLost) {
  // Each case: the lord's world army stands in castle 8's area or has no army at all.
  for (const bool bArmy : {true, false}) {
    std::unique_ptr<CAfbtInfo> info = Victory();
    CCampaignData& c = *info->m_pCampaignData;
    ASSERT_TRUE(c.m_landPathMap.Init(10 * 42, 4 * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
    auto* pCastle = new CCastle(8);
    pCastle->m_pNation = c.m_nationList.GetNationByID(kPlayerNation);
    c.m_castleList.Add(pCastle);
    pCastle->m_pNation->m_castleList.Add(pCastle);
    c.m_influenceMap.Init(&c.m_landPathMap, c.m_nationList, c.m_castleList);
    ASSERT_EQ(c.m_influenceMap.GetCityCount(), 1);
    for (int n = 0; n < c.m_influenceMap.GetCellCount(); ++n) c.m_influenceMap.SetMoveCostAt(0, n, 1);
    c.m_influenceMap.ComputeNearestCityMap();
    if (bArmy) {
      auto* pArmy = new CWorldArmy;
      pArmy->m_nID = 9100;
      pArmy->m_pCampaignData = &c;
      pArmy->m_pPathMap = &c.m_landPathMap;
      pArmy->m_listPersons.AddTail(c.m_personList.FindById(10001));
      pArmy->SetLocation(CPoint2i(5 * 42 + 21, 2 * 28 + 14));
      c.m_worldArmyList.Add(pArmy);
    }
    std::vector<CSpecialItem*> own;
    for (int i = 0; i < 12; ++i) {
      AddPerson(c, 21000 + i, kPlayerNation, false);
      CSpecialItem* pItem = AddItem(c, 200 + i, 21000 + i);
      pItem->m_nNationID = kPlayerNation;
      own.push_back(pItem);
    }
    OpenScreen(std::move(info));
    int nLeft = 0, nLost = 0;
    for (const CSpecialItem* p : own) {
      if (p->m_nOwnerID != -1 || p->m_nNationID != -1) continue;
      ++(p->m_nCastleID == 8 ? nLeft : nLost);
    }
    if (bArmy) {
      EXPECT_EQ(nLeft + nLost, 12) << "every item either stays in castle 8 or is lost";
      EXPECT_GT(nLeft, 0);
      EXPECT_GT(nLost, 0);
    } else {
      EXPECT_EQ(nLeft + nLost, 0) << "without an army nothing moves";
      for (const CSpecialItem* p : own) EXPECT_EQ(p->m_nOwnerID, p->m_nID - 200 + 21000);
    }
    m_pScreen.reset();
  }
}
