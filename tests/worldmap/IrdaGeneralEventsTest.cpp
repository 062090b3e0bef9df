// The general events of Irda on the sample campaign: the general who goes over to the enemy,
// the new religion's questions and the sect war, the religious name and the hungry peasants,
// with the answers to the questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "campaign/Castle.h"
#include "campaigndlg/DlgConfirmSpecialItem.h"
#include "campaigndlg/DlgNewNation.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "shell/NameLookup.h"
#include "support/Variants.h"
#include "worldmap/DDModeWrldPanelIds.h"
#include "WorldMapTestSupport.h"

namespace {

constexpr int32_t kIrdaPlayer = 12;
constexpr int32_t kIrdaLeague = 2;
constexpr uint32_t kIrdaConverted = 0x1;
constexpr uint32_t kIrdaReligiousName = 0x80;
constexpr uint32_t kIrdaSectWar = 0x40000;
constexpr uint32_t kIrdaAskedConversion = 0x1;
constexpr uint32_t kIrdaAskedName = 0x4;

class IrdaGeneralEventsTest : public SampleCampaignMapTest {
 protected:
  void SetUp() override {
    SampleCampaignMapTest::SetUp();
    SetVariantFlag(EGameVariant::Irda);
    C().m_nPlayerNationID = kIrdaPlayer;
    ASSERT_NE(Ruler(), nullptr);
    ASSERT_NE(Nation(kIrdaLeague), nullptr);
  }
  uint32_t& General() { return C().m_dwEventFlags[WRLD_EVENT_WORD_GENERAL]; }
  uint32_t& Asked() { return C().m_dwEventFlags[CDDModeWrld::WRLD_EVENT_WORD_QUESTIONS]; }
  CNation* Player() { return Nation(kIrdaPlayer); }
  CPerson* Ruler() { return Player()->GetRuler(false); }
  // The question of the key the check raised, wherever it waits (null when none).
  CDDDlgConfirm* Asking(const char* pszKey) {
    const int32_t nID = CDDModeWrld::EventTextIndex(pszKey);
    auto match = [&](CDDDialog* p) -> CDDDlgConfirm* {
      auto* q = dynamic_cast<CDDDlgConfirm*>(p);
      return q && nID > 0 && q->m_nID == nID ? q : nullptr;
    };
    if (CDDDlgConfirm* q = match(W().m_pCurrentDialog)) return q;
    for (CDDDialog* p : W().m_pendingDialogs.m_lstDialogs)
      if (CDDDlgConfirm* q = match(p)) return q;
    return nullptr;
  }
  // An answer picture on screen or waiting carries the key's text.
  bool Shows(const char* pszKey) {
    if (Carries(W().m_pCurrentDialog, pszKey)) return true;
    for (const CDDDialog* p : W().m_pendingDialogs.m_lstDialogs)
      if (Carries(p, pszKey)) return true;
    return false;
  }
  void Peace(CNation* a, CNation* b) {
    a->m_setAtWar.Erase(b->m_nID);
    b->m_setAtWar.Erase(a->m_nID);
  }
};

TEST_F(IrdaGeneralEventsTest, AGeneralWhoLostFaithGoesToTheStrongestEnemysCapital) {
  CPerson* pGeneral = nullptr;
  for (CPerson* p : C().m_personList.m_lstPersons) {
    if (!p || p->m_nNationID != kIrdaPlayer) continue;
    p->m_nLoyalty = 90;
    if (!pGeneral && p != Ruler() && p->m_dwJobFlag == PERSON_JOB_GENERAL && p->IsAvailable()) pGeneral = p;
  }
  ASSERT_NE(pGeneral, nullptr);
  pGeneral->m_bHistorical = true;
  pGeneral->m_nLoyalty = 30;
  CNation* pEnemy = Nation(10);
  for (CNation* p : C().m_nationList.m_lstNations)
    if (p && p != Player()) Peace(Player(), p);
  // At peace with everybody: he has nowhere to go.
  W().m_turn.CheckDisloyalGeneralIrda();
  EXPECT_EQ(pGeneral->m_nNationID, kIrdaPlayer);
  EXPECT_EQ(W().m_pCurrentDialog, nullptr);
  Player()->m_setAtWar.Insert(pEnemy->m_nID);
  pEnemy->m_setAtWar.Insert(kIrdaPlayer);
  // One point more loyal, he stays.
  pGeneral->m_nLoyalty = 31;
  W().m_turn.CheckDisloyalGeneralIrda();
  EXPECT_EQ(pGeneral->m_nNationID, kIrdaPlayer);
  pGeneral->m_nLoyalty = 30;
  W().m_turn.CheckDisloyalGeneralIrda();
  EXPECT_EQ(pGeneral->m_nNationID, pEnemy->m_nID);
  EXPECT_EQ(pGeneral->m_nOriginCastleID != -1, true);
  EXPECT_EQ(pGeneral->m_dwJobFlag, PERSON_JOB_GENERAL);
  EXPECT_TRUE(Shows("LOCALTEXT_Irda_EVENTS_GENERAL_INFO_GENERAL_LEAVING"));
}

TEST_F(IrdaGeneralEventsTest, AnArmyAttackedByWarriorMonksIsToldWithItsCommanderAndTheSoldiersLost) {
  CPerson* pCommander = Ruler();
  const std::unique_ptr<CDDDlgClickableImage> d(CDDModeWrld::NewMonkAmbushNews(pCommander, 137));
  EXPECT_TRUE(Carries(d.get(), "LOCALTEXT_Irda_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK"));
  EXPECT_FALSE(d->m_rect.IsEmpty());  // its picture is in the set
  EXPECT_EQ(d->m_pPerson, pCommander);
  // The number follows its label on the label's line, in the label's font.
  const CTextBlockState label = d->GetTextBlockState(1001), number = d->GetTextBlockState(1002);
  ASSERT_TRUE(label.bExists);
  EXPECT_EQ(number.strText, u"137");
  EXPECT_EQ(number.nY, label.nY);
  EXPECT_GT(number.nX, label.nX);
  EXPECT_EQ(number.nFontID, label.nFontID);
}

TEST_F(IrdaGeneralEventsTest, TheConversionIsAskedOnceOfAFollowedFaithAndYesBringsTheLeaguesWar) {
  const char* kKey = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_BECOME_CHRISTIAN";
  Peace(Player(), Nation(kIrdaLeague));
  Ruler()->m_nReligion = 0;
  CCastle* pCapital = Player()->GetCapital();
  ASSERT_NE(pCapital, nullptr);
  for (CCastle* p : Player()->m_castleList.m_lstCastles) p->m_adPhilosophyWeights[2] = 0.0;
  pCapital->m_adPhilosophyWeights[2] = 0.08;
  W().m_turn.CheckReligionEventsIrda(5, false);
  EXPECT_EQ(Asking(kKey), nullptr);
  pCapital->m_adPhilosophyWeights[2] = 0.09;
  W().m_turn.CheckReligionEventsIrda(10, false);  // the roll must be below 10
  EXPECT_EQ(Asking(kKey), nullptr);
  W().m_turn.CheckReligionEventsIrda(9, false);
  CDDDlgConfirm* pAsk = Asking(kKey);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(pAsk->m_anOwnerData[WRLD_DLG_CATEGORY], WRLD_EVENT_GENERAL);
  EXPECT_EQ(Asked() & kIrdaAskedConversion, kIrdaAskedConversion);
  const int nFriendship = Nation(kIrdaLeague)->GetFriendship(Player());
  Answer(pAsk, true);
  EXPECT_EQ(Ruler()->m_nReligion, 2);
  EXPECT_EQ(General() & kIrdaConverted, kIrdaConverted);
  EXPECT_TRUE(Nation(kIrdaLeague)->IsAtWarWith(Player()));
  EXPECT_TRUE(Player()->IsAtWarWith(Nation(kIrdaLeague)));
  EXPECT_LT(Nation(kIrdaLeague)->GetFriendship(Player()), nFriendship);
  EXPECT_TRUE(Shows("LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_YES_WAR"));
  DropDialogs();
  // Asked once only, even of a ruler of the old faith again.
  Ruler()->m_nReligion = 0;
  W().m_turn.CheckReligionEventsIrda(1, false);
  EXPECT_EQ(Asking(kKey), nullptr);
  // A new ruler may be asked again: his predecessor's marks go with him.
  Ruler()->ClearEventFlags();
  EXPECT_EQ(Asked() & kIrdaAskedConversion, 0u);
  EXPECT_EQ(General() & kIrdaConverted, 0u);
  W().m_turn.CheckReligionEventsIrda(1, false);
  pAsk = Asking(kKey);
  ASSERT_NE(pAsk, nullptr);
  Answer(pAsk, false);
  EXPECT_EQ(Ruler()->m_nReligion, 0);
  EXPECT_TRUE(Shows("LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_BECOME_CHRISTIAN_NO"));
}

TEST_F(IrdaGeneralEventsTest, TheLeagueMakesWarOnceOnAConvertedRulerAtPeaceWithIt) {
  Peace(Player(), Nation(kIrdaLeague));
  Ruler()->m_nReligion = 2;
  W().m_turn.CheckReligionEventsIrda(50, true);  // not converted by the question: no war
  EXPECT_FALSE(Nation(kIrdaLeague)->IsAtWarWith(Player()));
  General() |= kIrdaConverted;
  W().m_turn.CheckReligionEventsIrda(50, true);
  EXPECT_TRUE(Nation(kIrdaLeague)->IsAtWarWith(Player()));
  EXPECT_TRUE(Player()->IsAtWarWith(Nation(kIrdaLeague)));
  EXPECT_EQ(General() & kIrdaSectWar, kIrdaSectWar);
  EXPECT_TRUE(Shows("LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SECT_WAR"));
  DropDialogs();
  Peace(Player(), Nation(kIrdaLeague));
  W().m_turn.CheckReligionEventsIrda(50, true);
  EXPECT_FALSE(Nation(kIrdaLeague)->IsAtWarWith(Player()));
}

TEST_F(IrdaGeneralEventsTest, TheMissionariesAskBelowTheirChanceAndYesGrowsTheFaithInOneCastle) {
  const char* kKey = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_PROMOTE_CHRISTIAN";
  for (CCastle* p : Player()->m_castleList.m_lstCastles) {
    p->m_adPhilosophyWeights[0] = 0.7;
    p->m_adPhilosophyWeights[1] = 0.22;
    p->m_adPhilosophyWeights[2] = 0.08;
  }
  // A following of 0.08 gives a chance of 3 (0.08 x 0.41 x 100, whole part).
  W().m_turn.CheckReligionEventsIrda(3, false);
  EXPECT_EQ(Asking(kKey), nullptr);
  W().m_turn.CheckReligionEventsIrda(2, false);
  CDDDlgConfirm* pAsk = Asking(kKey);
  ASSERT_NE(pAsk, nullptr);
  // The mission goes to the first castle by its rulers' religion, lowest first.
  for (CCastle* p : Player()->m_castleList.m_lstCastles) p->m_nPhilosophy = 2;
  CCastle* pMission = Player()->m_castleList.m_lstCastles.back();
  pMission->m_nPhilosophy = 1;
  Answer(pAsk, true);
  int nGrown = 0;
  for (const CCastle* p : Player()->m_castleList.m_lstCastles)
    if (p->m_adPhilosophyWeights[2] > 5.0) {
      ++nGrown;
      EXPECT_EQ(p, pMission);
      EXPECT_DOUBLE_EQ(p->m_adPhilosophyWeights[0], 0.7 - 2.5);
    }
  EXPECT_EQ(nGrown, 1);
  EXPECT_TRUE(Shows("LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_PROMOTE_CHRISTIAN_YES"));
  // Below the answer: the label and the castle's display name beside it.
  ASSERT_NE(W().m_pCurrentDialog, nullptr);
  const CTextBlock* pName = W().m_pCurrentDialog->GetTextBlock(2);
  ASSERT_NE(pName, nullptr);
  EXPECT_EQ(std::u16string(pName->GetText()),
            std::u16string(g_pLocalTextManager->GetTextBlock(GAME_GetCityDisplayName(pMission->GetName()))->GetText()));
  EXPECT_EQ(GetTextBlockState(pName).nY, GetTextBlockState(W().m_pCurrentDialog->GetTextBlock(1)).nY);
  DropDialogs();
  // Where the second faith leads, or the ruler took a religious name, they never come.
  for (CCastle* p : Player()->m_castleList.m_lstCastles) {
    p->m_adPhilosophyWeights[0] = 0.2;
    p->m_adPhilosophyWeights[1] = 0.72;
    p->m_adPhilosophyWeights[2] = 0.08;
  }
  W().m_turn.CheckReligionEventsIrda(0, false);
  EXPECT_EQ(Asking(kKey), nullptr);
}

TEST_F(IrdaGeneralEventsTest, AnOlderRulerIsOfferedAReligiousNameFromTheClansYear) {
  const char* kKey = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_CHANGE_BUDDIST_NAME";
  Ruler()->m_nBirthYear = 1500;
  C().m_date.m_nYear = 1550;
  W().m_turn.CheckReligiousNameIrda(0);
  EXPECT_EQ(Asking(kKey), nullptr);
  C().m_date.m_nYear = 1551;
  W().m_turn.CheckReligiousNameIrda(5);  // the roll must be below 5
  EXPECT_EQ(Asking(kKey), nullptr);
  W().m_turn.CheckReligiousNameIrda(4);
  CDDDlgConfirm* pAsk = Asking(kKey);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(Asked() & kIrdaAskedName, kIrdaAskedName);
  Ruler()->m_nVirtue = 50;
  const int nLeague = Nation(kIrdaLeague)->GetFriendship(Player());
  const int nOwn = Player()->GetFriendship(Nation(kIrdaLeague));
  Answer(pAsk, true);
  EXPECT_EQ(General() & kIrdaReligiousName, kIrdaReligiousName);
  EXPECT_EQ(Ruler()->m_nVirtue, 70);
  EXPECT_NE(Ruler()->m_szOtherName[0], '\0');
  EXPECT_GT(Nation(kIrdaLeague)->GetFriendship(Player()), nLeague);
  EXPECT_GT(Player()->GetFriendship(Nation(kIrdaLeague)), nOwn);
  EXPECT_TRUE(Shows("LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_CHANGE_BUDDIST_NAME_YES"));
}

TEST_F(IrdaGeneralEventsTest, TheReligiousNameIsAskedAfterTheTreasureMerchantInOneCheck) {
  // A check whose roll brings both: the merchant to a nation holding no item, the name question
  // to a ruler of 50 in 1551. The news of the new weapon is old.
  General() |= 0x100 | 0x200;
  Ruler()->m_nBirthYear = 1501;
  C().m_date.m_nYear = 1551;
  CCastle* pCapital = Player()->GetCapital();
  ASSERT_NE(pCapital, nullptr);
  pCapital->m_resource.m_nGold = 0;  // no hungry peasants
  // One free item in the capital, the others stored abroad: the merchant needs a roll above
  // 100 / 37, the name question one below 5.
  const CCastle* pAbroad = Nation(9)->GetCapital();
  ASSERT_NE(pAbroad, nullptr);
  for (CSpecialItem* p : C().m_specialItemList.m_lstItems) {
    p->m_nOwnerID = -1;
    p->m_nNationID = -1;
    p->m_bClaimed = false;
    p->m_nCastleID = p == C().m_specialItemList.m_lstItems.front() ? pCapital->m_nID : pAbroad->m_nID;
  }
  uint32_t nSeed = 1;
  for (;; ++nSeed) {
    ASSERT_LT(nSeed, 5000u);
    SeedRandomStream(0, nSeed);
    const int nRoll = RandomInt(1, 100, 0, __FILE__, __LINE__);
    if (nRoll >= 3 && nRoll < 5) break;
  }
  SeedRandomStream(0, nSeed);
  W().m_turn.CheckForGeneralEventsIrda();
  // Each dialog raised later takes the screen and the one before waits in front: the screen and
  // then the waiting list hold the dialogs from the last raised to the first.
  std::vector<const CDDDialog*> shown{W().m_pCurrentDialog};
  for (const CDDDialog* p : W().m_pendingDialogs.m_lstDialogs) shown.push_back(p);
  const CDDDialog* pName = Asking("LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_CHANGE_BUDDIST_NAME");
  const int32_t nMerchant = CDDModeWrld::EventTextIndex("LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_SPECIAL_ITEM_MERCHANT");
  auto at = [&](auto match) { return std::find_if(shown.begin(), shown.end(), match) - shown.begin(); };
  const auto nNameAt = at([&](const CDDDialog* p) { return p && p == pName; });
  const auto nMerchantAt = at([&](const CDDDialog* p) { return p && p->m_nID == nMerchant; });
  ASSERT_LT(nNameAt, static_cast<long>(shown.size()));
  ASSERT_LT(nMerchantAt, static_cast<long>(shown.size()));
  EXPECT_LT(nNameAt, nMerchantAt);
}

TEST_F(IrdaGeneralEventsTest, HungryPeasantsAskARichCapitalAndTheAnswerChangesNothing) {
  const char* kKey = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_HUNGRY_PEASANTS";
  CCastle* pCapital = Player()->GetCapital();
  pCapital->m_resource.m_nGold = 999;
  W().m_turn.CheckHungryPeasantsIrda(1);
  EXPECT_EQ(Asking(kKey), nullptr);
  pCapital->m_resource.m_nGold = 1000;
  W().m_turn.CheckHungryPeasantsIrda(Player()->m_castleList.GetCount() + 1);
  EXPECT_EQ(Asking(kKey), nullptr);
  W().m_turn.CheckHungryPeasantsIrda(1);
  CDDDlgConfirm* pAsk = Asking(kKey);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_FALSE(pAsk->m_bOwnerFlag);
  const int nTreasury = Player()->m_nTreasury;
  Answer(pAsk, true);
  EXPECT_EQ(pCapital->m_resource.m_nGold, 1000);
  EXPECT_EQ(Player()->m_nTreasury, nTreasury);
}

TEST_F(IrdaGeneralEventsTest, TheHostageFoundsHisHousesNationOnceTheQuelmLordIsGone) {
  CNation* pQuelm = Nation(10);
  ASSERT_NE(pQuelm, nullptr);
  CCastle* pQuelmCastle = pQuelm->GetCapital();
  ASSERT_NE(pQuelmCastle, nullptr);
  // The hostage lives at the Quelm court; castle 14 is one of his house's.
  CPerson* pHostage = C().CreatePerson(242);
  pHostage->m_nNationID = 10;
  pHostage->m_nBirthYear = C().m_date.m_nYear - 30;
  pHostage->m_dwJobFlag = PERSON_JOB_GENERAL;
  std::snprintf(pHostage->m_szFamilyName, sizeof pHostage->m_szFamilyName, "%s", "Ostrel");
  std::snprintf(pHostage->m_szAltFamilyName, sizeof pHostage->m_szAltFamilyName, "%s", "Vandrel");
  pQuelmCastle->AddPerson(pHostage);
  CCastle* pHome = C().m_castleList.FindByID(14);
  ASSERT_NE(pHome, nullptr);
  W().ChangeCityClan(pHome, 10, false, false, nullptr);
  DropDialogs();
  ASSERT_EQ(pHome->GetNationID(), 10);
  CPerson* pLord = C().m_personList.FindById(266);
  ASSERT_NE(pLord, nullptr);
  // While the Quelm lord lives nothing happens.
  EXPECT_FALSE(W().m_turn.CheckHostagesNewNation());
  pLord->m_bAlive = false;
  ASSERT_TRUE(W().m_turn.CheckHostagesNewNation());
  pLord->m_bAlive = true;  // the player's own ruler in the sample: back for the rest
  CNation* pNew = Nation(61);
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pHostage->m_nNationID, 61);
  EXPECT_EQ(pNew->GetRuler(false), pHostage);
  EXPECT_EQ(pHome->GetNationID(), 61);
  EXPECT_STREQ(pNew->m_strName.GetString(), "Vandrel");
  EXPECT_GE(pNew->GetFriendship(Nation(9)), 100 - 1);
  EXPECT_EQ(W().m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_NEW_NATION, CDDModeWrld::WRLD_ALERT_NEW_NATION);
  bool bNotice = false;
  for (CDDDialog* p : W().m_pendingDialogs.m_lstDialogs) bNotice = bNotice || dynamic_cast<CDlgNewNation*>(p);
  EXPECT_TRUE(bNotice);
  // He serves his own nation now: it happens once.
  pLord->m_bAlive = false;
  EXPECT_FALSE(W().m_turn.CheckHostagesNewNation());
  pLord->m_bAlive = true;
}

TEST_F(IrdaGeneralEventsTest, TheMerchantComesToANationOfFewItemsAndACitizenGivesAFreeOne) {
  // Every item lies free in the player's capital but one, which is stored elsewhere.
  CCastle* pCapital = Player()->GetCapital();
  ASSERT_GE(C().m_specialItemList.m_lstItems.size(), 2u);
  for (CSpecialItem* p : C().m_specialItemList.m_lstItems) {
    p->m_nOwnerID = -1;
    p->m_nNationID = -1;
    p->m_bClaimed = false;
    p->m_nCastleID = pCapital->m_nID;
  }
  const int nFree = static_cast<int>(C().m_specialItemList.m_lstItems.size());
  auto offered = [&]() {
    CDlgConfirmSpecialItem* p = dynamic_cast<CDlgConfirmSpecialItem*>(W().m_pCurrentDialog);
    for (CDDDialog* q : W().m_pendingDialogs.m_lstDialogs)
      if (!p) p = dynamic_cast<CDlgConfirmSpecialItem*>(q);
    return p;
  };
  Player()->m_setAtWar.RemoveAll();
  // Held items make him rarer: at the roll he needs more than held x 100 / 37.
  const int nNeeded = nFree * 100 / 37;
  W().m_turn.CheckItemVisitorsIrda(nNeeded);
  EXPECT_EQ(offered(), nullptr);
  W().m_turn.CheckItemVisitorsIrda(nNeeded + 1 > 100 ? 100 : nNeeded + 1);
  if (nNeeded + 1 <= 100) {
    CDlgConfirmSpecialItem* pOffer = offered();
    ASSERT_NE(pOffer, nullptr);
    EXPECT_EQ(pOffer->m_nID, CDDModeWrld::EventTextIndex("LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_SPECIAL_ITEM_MERCHANT"));
    const CSpecialItem* pItem = C().m_specialItemList.FindById(pOffer->m_anOwnerData[WRLD_DLG_VALUE1]);
    ASSERT_NE(pItem, nullptr);
    const int nPrice = pOffer->m_anOwnerData[WRLD_DLG_VALUE2];
    EXPECT_GE(nPrice, pItem->m_nValue);
    EXPECT_LE(nPrice, 6 * pItem->m_nValue);
  }
  DropDialogs();
  // A citizen gives one of them to a loyal nation on a roll of at most 5.
  for (CPerson* p : C().m_personList.m_lstPersons)
    if (p && p->m_nNationID == kIrdaPlayer) p->m_nLoyalty = 99;
  W().m_turn.CheckItemVisitorsIrda(6);
  int nGiven = 0;
  for (const CSpecialItem* p : C().m_specialItemList.m_lstItems) nGiven += p->m_nNationID == kIrdaPlayer;
  EXPECT_EQ(nGiven, 0);
  W().m_turn.CheckItemVisitorsIrda(5);
  for (const CSpecialItem* p : C().m_specialItemList.m_lstItems)
    if (p->m_nNationID == kIrdaPlayer) {
      ++nGiven;
      EXPECT_TRUE(p->m_bClaimed);
    }
  EXPECT_EQ(nGiven, 1);
  EXPECT_TRUE(Shows("LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SPECIAL_ITEM_CITIZEN"));
}

TEST_F(IrdaGeneralEventsTest, NoMerchantComesToANationOf37Items) {
  // One free item lies in the capital; the ruler carries the others. Even the highest roll
  // meets no merchant once the nation holds 37 (37 x 100 / 37 is 100).
  CCastle* pCapital = Player()->GetCapital();
  ASSERT_NE(pCapital, nullptr);
  for (const auto& [nHeld, bComes] : {std::pair{36, true}, std::pair{37, false}}) {
    DropDialogs();
    auto& items = C().m_specialItemList.m_lstItems;
    while (static_cast<int>(items.size()) < nHeld) {
      auto* p = new CSpecialItem;
      p->m_nID = 90000 + static_cast<int32_t>(items.size());
      p->m_nValue = 100;
      p->m_pCampaignData = &C();
      items.push_back(p);
    }
    while (static_cast<int>(items.size()) > nHeld) {
      delete items.back();
      items.pop_back();
    }
    for (CSpecialItem* p : items) {
      p->m_bClaimed = false;
      p->m_nNationID = -1;
      p->m_nOwnerID = Ruler()->m_nID;
      p->m_nCastleID = -1;
    }
    items.front()->m_nOwnerID = -1;
    items.front()->m_nCastleID = pCapital->m_nID;
    CSpecialItemList held;
    Player()->GetSpecialItems(held);
    ASSERT_EQ(held.GetCount(), nHeld);
    W().m_turn.CheckItemVisitorsIrda(100);
    const int32_t nOffer = CDDModeWrld::EventTextIndex("LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_SPECIAL_ITEM_MERCHANT");
    bool bOffered = W().m_pCurrentDialog && W().m_pCurrentDialog->m_nID == nOffer;
    for (const CDDDialog* p : W().m_pendingDialogs.m_lstDialogs) bOffered = bOffered || p->m_nID == nOffer;
    EXPECT_EQ(bOffered, bComes) << nHeld << " items";
  }
}

TEST_F(IrdaGeneralEventsTest, ADaughterMarriedIntoAnUnfriendlyNationSendsOneOfItsFreeItems) {
  CNation* pHers = Nation(9);
  ASSERT_NE(pHers, nullptr);
  CCastle* pHerCastle = pHers->GetCapital();
  ASSERT_NE(pHerCastle, nullptr);
  Player()->m_setAtWar.RemoveAll();
  pHers->m_setAtWar.RemoveAll();
  for (CSpecialItem* p : C().m_specialItemList.m_lstItems) {
    p->m_nOwnerID = -1;
    p->m_nNationID = -1;
    p->m_bClaimed = false;
    p->m_nCastleID = pHerCastle->m_nID;
  }
  CPerson* pDaughter = C().CreatePerson(9001);
  pDaughter->m_nFatherID = Ruler()->m_nID;
  pDaughter->m_bMale = 0;
  pDaughter->m_nBirthYear = C().m_date.m_nYear - 20;
  pDaughter->m_nNationID = 9;
  pDaughter->m_nSpouseID = pHers->GetRulerID(false);
  pHerCastle->AddPerson(pDaughter);
  // Friendship 20: 0.85 x 20 + 15 = 32, which the roll must pass.
  pHers->AdjustFriendship(Player(), 20 - pHers->GetFriendship(Player()), 0);
  ASSERT_EQ(pHers->GetFriendship(Player()), 20);
  auto given = [&]() {
    int n = 0;
    for (const CSpecialItem* p : C().m_specialItemList.m_lstItems) n += p->m_nNationID == kIrdaPlayer;
    return n;
  };
  W().m_turn.CheckItemVisitorsIrda(32);
  EXPECT_EQ(given(), 0);
  // Unmarried, or at war with the player, she sends nothing.
  pDaughter->m_nSpouseID = -1;
  W().m_turn.CheckItemVisitorsIrda(33);
  EXPECT_EQ(given(), 0);
  pDaughter->m_nSpouseID = pHers->GetRulerID(false);
  pHers->m_setAtWar.Insert(kIrdaPlayer);
  W().m_turn.CheckItemVisitorsIrda(33);
  EXPECT_EQ(given(), 0);
  pHers->m_setAtWar.RemoveAll();
  W().m_turn.CheckItemVisitorsIrda(33);
  EXPECT_EQ(given(), 1);
  EXPECT_TRUE(Shows("LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER"));
}

// Of two daughters who may send a gift, the one who sends it is drawn, not the first listed.
TEST_F(IrdaGeneralEventsTest, TheDaughterWhoSendsTheGiftIsDrawnAmongThoseWhoMay) {
  CNation* pNations[2] = {Nation(9), Nation(kIrdaLeague)};
  std::map<int32_t, int> fromNation;  // castle of the given item -> its nation's index
  std::vector<CSpecialItem*> items(C().m_specialItemList.m_lstItems.begin(), C().m_specialItemList.m_lstItems.end());
  ASSERT_GE(items.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    CNation* pHers = pNations[i];
    ASSERT_NE(pHers, nullptr);
    ASSERT_NE(pHers->GetCapital(), nullptr);
    fromNation[pHers->GetCapital()->m_nID] = i;
    Peace(pHers, Player());
    pHers->AdjustFriendship(Player(), 20 - pHers->GetFriendship(Player()), 0);
    CPerson* pDaughter = C().CreatePerson(9001 + i);
    pDaughter->m_nFatherID = Ruler()->m_nID;
    pDaughter->m_bMale = 0;
    pDaughter->m_nBirthYear = C().m_date.m_nYear - 20;
    pDaughter->m_nNationID = pHers->m_nID;
    pDaughter->m_nSpouseID = pHers->GetRulerID(false);
    pHers->GetCapital()->AddPerson(pDaughter);
  }
  int nFrom[2] = {0, 0};
  for (uint32_t nSeed = 1; nSeed <= 16; ++nSeed) {
    // Every item lies free in one of the two capitals, alternately.
    for (size_t k = 0; k < items.size(); ++k) {
      items[k]->m_nOwnerID = -1;
      items[k]->m_nNationID = -1;
      items[k]->m_bClaimed = false;
      items[k]->m_nCastleID = pNations[k % 2]->GetCapital()->m_nID;
    }
    std::vector<int32_t> castles;
    for (const CSpecialItem* p : items) castles.push_back(p->m_nCastleID);
    SeedRandomStream(0, nSeed);
    W().m_turn.CheckItemVisitorsIrda(33);
    for (size_t k = 0; k < items.size(); ++k)
      if (items[k]->m_nNationID == kIrdaPlayer) ++nFrom[fromNation[castles[k]]];
    W().CloseDialog();
    while (CDDDialog* p = W().m_pendingDialogs.PopFront()) delete p;
  }
  EXPECT_EQ(nFrom[0] + nFrom[1], 16);
  EXPECT_GT(nFrom[0], 0);
  EXPECT_GT(nFrom[1], 0);
}

}  // namespace
