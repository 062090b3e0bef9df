// The general events of Irda of the wider war and of the court, on the sample campaign: the
// Dorrim succession and civil war, the Quelm march and the battle that ends it, the courtier's
// suicide, the store offers, the murdered converts and free trade.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgConfirmRaiseMaxInventory.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "support/Variants.h"
#include "worldmap/DDModeWrldPanelIds.h"
#include "WorldMapTestSupport.h"

namespace {

// The nation the player leads unless a test sets m_nPlayerNationID itself. Several tests do so
// after SetUp, to put the player outside the clans concerned or at the head of one of them.
constexpr int32_t kCourtPlayer = 12;

// Each test builds the state an event needs on the sample campaign, calls the event's check on
// W().m_turn directly and reads the result from flags, relations, persons and dialogs. Where a
// check takes its roll as an argument, the tests try the values on both sides of the limit, so
// nothing hangs on chance. Dialogs must be dropped between steps, or a question left open would be
// counted as the next step's.
class IrdaWarAndCourtEventsTest : public SampleCampaignMapTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the lines below write into the campaign it prepares.
    SampleCampaignMapTest::SetUp();
    SetVariantFlag(EGameVariant::Irda);
    C().m_nPlayerNationID = kCourtPlayer;
  }
  // Returns a reference into the campaign's flag words, so a test reads the current value at each
  // call and not a copy taken earlier.
  uint32_t& General() { return C().m_dwEventFlags[WRLD_EVENT_WORD_GENERAL]; }
  uint32_t& Asked() { return C().m_dwEventFlags[CDDModeWrld::WRLD_EVENT_WORD_QUESTIONS]; }
  // Stays nation 12 even after a test has changed m_nPlayerNationID.
  CNation* Player() { return Nation(kCourtPlayer); }
  // Every dialog on screen or waiting.
  std::vector<CDDDialog*> Dialogs() {
    // The dialog on screen comes first and the waiting ones follow in their order, so front() is
    // the visible one whenever there is one. The pointers are borrowed; collect them anew after
    // dialogs have been dropped or answered.
    std::vector<CDDDialog*> out;
    if (W().m_pCurrentDialog) out.push_back(W().m_pCurrentDialog);
    for (CDDDialog* p : W().m_pendingDialogs.m_lstDialogs) out.push_back(p);
    return out;
  }
  CDDDlgConfirm* Asking(const char* pszKey) {
    // Questions are told apart by the index of their text. An index of 0 or less matches no
    // dialog, so a key without a text gives nullptr and not some dialog whose id happens to be 0.
    const int32_t nID = CDDModeWrld::EventTextIndex(pszKey);
    for (CDDDialog* p : Dialogs())
      if (auto* q = dynamic_cast<CDDDlgConfirm*>(p); q && nID > 0 && q->m_nID == nID) return q;
    return nullptr;
  }
  // A castle of the sample passes to the nation, with no pop-up left behind.
  void Give(int32_t nCastleID, int32_t nNationID) {
    CCastle* p = C().m_castleList.FindByID(nCastleID);
    // A fatal assertion leaves only this helper; the calling test runs on with the castle not
    // passed over.
    ASSERT_NE(p, nullptr);
    W().ChangeCityClan(p, nNationID, false, false, nullptr);
    // Cleared here so that a later look at Dialogs() finds only what the event under test has
    // opened. It also means that castles must be given before a question is raised, not while one
    // is open.
    DropDialogs();
  }
  static void Ally(CNation* a, CNation* b) {
    // Each nation keeps its own set of treaties, so a treaty that holds for both has to be entered
    // twice.
    a->m_setMilitaryTreaties.Insert(b->m_nID);
    b->m_setMilitaryTreaties.Insert(a->m_nID);
  }
  // A nation of the id holding the castles.
  CNation* Found(int32_t nNationID, std::vector<int32_t> castles) {
    // The nation has to exist before castles can pass to it by its id. On nullptr no castle
    // changes hands, and the caller has to check the result.
    CNation* p = C().CreateNation(nNationID);
    if (!p) return nullptr;
    for (int32_t nID : castles) Give(nID, nNationID);
    return p;
  }
  // Nobody is at war or allied with anybody.
  void ClearRelations() {
    // Goes over every nation in the campaign's list, so call it before Ally: afterwards it would
    // wipe the treaties just made.
    for (CNation* p : C().m_nationList.m_lstNations) {
      p->m_setAtWar.RemoveAll();
      p->m_setMilitaryTreaties.RemoveAll();
    }
  }
};

TEST_F(IrdaWarAndCourtEventsTest, TheQuelmLordMarchesOnceAndTheBattleEndsItBelowItsChance) {
  C().m_nPlayerNationID = 2;
  CNation* pQuelm = Nation(10);
  CNation* pTeleth = Nation(11);
  CNation* pVelmar = Nation(12);
  CNation* pGoalOwner = Nation(4);
  CPerson* pLord = C().m_personList.FindById(266);
  ASSERT_TRUE(pQuelm && pTeleth && pVelmar && pGoalOwner && pLord);
  // The Quelm lord rules the Quelm clan, which holds five castles and the three-clan treaties.
  pLord->m_nNationID = 10;
  CAMPAIGN_SetRuler(*pQuelm, pLord);
  ASSERT_EQ(pQuelm->GetRulerID(false), 266);
  for (int32_t nID : {13, 14, 15}) Give(nID, 10);
  // A new lord of a castle on the road, which was no nation's capital.
  int32_t nRoadCastle = -1;
  for (int32_t nID : {17, 16, 12, 6}) {
    const CCastle* p = C().m_castleList.FindByID(nID);
    const int32_t nOwner = p ? p->GetNationID() : -1;
    if (p && !p->IsSpecialCastle() && nOwner != 2 && nOwner != 10 && p->m_pNation && !p->IsCapital()) {
      nRoadCastle = nID;
      break;
    }
  }
  ASSERT_GE(nRoadCastle, 0);
  CNation* pRoadLord = Found(30, {nRoadCastle});
  ASSERT_EQ(pQuelm->m_castleList.GetCount(), 5);
  ClearRelations();
  Ally(pQuelm, pVelmar);
  Ally(pVelmar, pTeleth);
  pTeleth->m_setMilitaryTreaties.Insert(10);
  pQuelm->m_setAtWar.RemoveAll();
  pGoalOwner->m_setAtWar.RemoveAll();
  pVelmar->m_setAtWar.RemoveAll();
  C().m_date.m_nYear = 1556;
  // Before 1557 the Varek clan must hold more than two castles; it holds two.
  EXPECT_FALSE(W().m_turn.CheckQuelmMarch());
  // The Teleth treaty must run both ways round the three.
  C().m_date.m_nYear = 1557;
  pTeleth->m_setMilitaryTreaties.Erase(10);
  EXPECT_FALSE(W().m_turn.CheckQuelmMarch());
  pTeleth->m_setMilitaryTreaties.Insert(10);
  const int nFriendship = pQuelm->GetFriendship(pGoalOwner);
  // A lord on the road, neither the goal's owner nor an ally nor the player, shares
  // one friendship with the Quelm clan: the march lowers it by 70 once.
  ASSERT_NE(pRoadLord, nullptr);
  pQuelm->m_mapFriendship.SetAt(static_cast<uint32_t>(pRoadLord->m_nID), 100);
  pRoadLord->m_mapFriendship.SetAt(10, 100);
  ASSERT_TRUE(W().m_turn.CheckQuelmMarch());
  EXPECT_TRUE(pQuelm->IsAtWarWith(pRoadLord));
  EXPECT_EQ(pQuelm->GetFriendship(pRoadLord), 30);
  EXPECT_EQ(pRoadLord->GetFriendship(pQuelm), 30);
  EXPECT_TRUE(General() & CDDModeWrld::WRLD_GENERAL_QUELM_MARCH);
  // War on the goal's owner, both ways; the ally on the road stays at peace.
  EXPECT_TRUE(pQuelm->IsAtWarWith(pGoalOwner));
  EXPECT_TRUE(pGoalOwner->IsAtWarWith(pQuelm));
  EXPECT_FALSE(pQuelm->IsAtWarWith(pVelmar));
  EXPECT_EQ(pQuelm->GetFriendship(pGoalOwner), std::max(0, nFriendship - 70));
  CWorldArmy* pMarch = C().m_worldArmyList.FindByID(CCampaignTurn::MarchArmyID(C()));
  ASSERT_NE(pMarch, nullptr);
  EXPECT_EQ(pMarch->GetNationID(), 10);
  EXPECT_EQ(pMarch->m_nCommanderID, 266);
  EXPECT_EQ(pMarch->m_nTargetCastleID, 5);
  EXPECT_FALSE(W().m_turn.CheckQuelmMarch());

  // The battle: its chance starts at 0 and must be above the roll.
  EXPECT_FALSE(W().m_turn.CheckQuelmMarchBattle(1));
  CCampaignTurn::BattleNewsChance(C()) = 50;
  EXPECT_FALSE(W().m_turn.CheckQuelmMarchBattle(50));
  ASSERT_TRUE(W().m_turn.CheckQuelmMarchBattle(49));
  EXPECT_EQ(C().m_personList.FindById(266), nullptr);
  for (const CWorldArmy* p : C().m_worldArmyList.m_lstArmies) EXPECT_NE(p->GetNationID(), 10);
  EXPECT_FALSE(W().m_turn.CheckQuelmMarchBattle(1));
}

TEST_F(IrdaWarAndCourtEventsTest, TheMarchAimsAtTheVarekCastleWhenTheVarekClanPlays) {
  C().m_nPlayerNationID = 9;
  CNation* pQuelm = Nation(10);
  CPerson* pLord = C().m_personList.FindById(266);
  pLord->m_nNationID = 10;
  CAMPAIGN_SetRuler(*pQuelm, pLord);
  // Castle 13 is left out of the list because it is the goal of the march in this case, where the
  // other test sees castle 5.
  for (int32_t nID : {3, 4, 14}) Give(nID, 10);
  // The relations are cleared after the castles have passed, so the three treaties below are the
  // only ones the check finds.
  ClearRelations();
  Ally(pQuelm, Nation(12));
  Ally(Nation(12), Nation(11));
  Ally(Nation(11), pQuelm);
  C().m_date.m_nYear = 1557;
  ASSERT_TRUE(W().m_turn.CheckQuelmMarch());
  CWorldArmy* pMarch = C().m_worldArmyList.FindByID(CCampaignTurn::MarchArmyID(C()));
  ASSERT_NE(pMarch, nullptr);
  EXPECT_EQ(pMarch->m_nTargetCastleID, 13);
  // The player is never made an enemy by the road, nor the ally.
  EXPECT_FALSE(Nation(12)->IsAtWarWith(pQuelm));
  // The player leads the Varek clan: no battle ends the march.
  CCampaignTurn::BattleNewsChance(C()) = 100;
  EXPECT_FALSE(W().m_turn.CheckQuelmMarchBattle(1));
}

TEST_F(IrdaWarAndCourtEventsTest, TheDorrimClanWinsItsCivilWarFromTheSecondYearOnAHighRoll) {
  CNation* pDorrim = Nation(22);
  ASSERT_NE(pDorrim, nullptr);
  // Nation 15 gets the castles that the victory is to hand over, while nation 14 is the enemy that
  // ends up as an ally.
  CNation* pLoser = Found(15, {13, 14});
  CNation* pAlly = Found(14, {15});
  ASSERT_TRUE(pLoser && pAlly);
  pAlly->m_setAtWar.Insert(22);
  pDorrim->m_setAtWar.Insert(14);
  // With both years equal the game is still in its first year, and even a roll of 99 wins nothing.
  // One year later the limit shows: 49 fails, 50 succeeds.
  C().m_dateLast.m_nYear = C().m_date.m_nYear;
  EXPECT_FALSE(W().m_turn.CheckDorrimVictory(99));
  ++C().m_date.m_nYear;
  EXPECT_FALSE(W().m_turn.CheckDorrimVictory(49));
  ASSERT_TRUE(W().m_turn.CheckDorrimVictory(50));
  for (int32_t nID : {13, 14}) EXPECT_EQ(C().m_castleList.FindByID(nID)->GetNationID(), 22);
  // Peace and treaty are checked from both sides, because each nation keeps its own sets and one
  // could be changed without the other.
  EXPECT_FALSE(pAlly->IsAtWarWith(pDorrim));
  EXPECT_FALSE(pDorrim->IsAtWarWith(pAlly));
  EXPECT_TRUE(pAlly->HasMilitaryTreatyWith(pDorrim));
  EXPECT_TRUE(pDorrim->HasMilitaryTreatyWith(pAlly));
  // Even the highest roll does not bring the victory a second time.
  EXPECT_FALSE(W().m_turn.CheckDorrimVictory(100));
}

TEST_F(IrdaWarAndCourtEventsTest, TheLateLordsSonWhoDoesNotRuleTakesTheFavouritesStandingOnce) {
  CNation* pDorrim = Nation(22);
  CPerson* pRuler = pDorrim->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  // The ruler and person 505 get the same father, 495, but the ruler is passed over because he
  // rules. Person 293 is not given that father and serves as the control: his popularity has to
  // stay at 10.
  pRuler->m_nFatherID = 495;
  CCastle* pCastle = pDorrim->GetCapital();
  CPerson* pSon = nullptr;
  for (int32_t nID : {293, 505}) {
    CPerson* p = C().CreatePerson(nID);
    p->m_nNationID = 22;
    // Thirty years old, so that both count as grown up.
    p->m_nBirthYear = C().m_date.m_nYear - 30;
    p->m_dwJobFlag = PERSON_JOB_GENERAL;
    p->m_nPopularity = 10;
    pCastle->AddPerson(p);
    if (nID == 505) {
      p->m_nFatherID = 495;
      pSon = p;
    }
  }
  // Nothing while the player leads the Dorrim clan.
  C().m_nPlayerNationID = 22;
  W().m_turn.CheckDorrimSuccession();
  // The flag must stay clear here, or the event would be used up before the player is moved to
  // another clan.
  EXPECT_FALSE(C().m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] & 0x200);
  C().m_nPlayerNationID = kCourtPlayer;
  // Far above everyone else in the clan, so there is no doubt whose standing is the measure.
  pRuler->m_nPopularity = 5000;
  W().m_turn.CheckDorrimSuccession();
  EXPECT_TRUE(C().m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] & 0x200);
  // The favourite is the most popular adult of the clan, its ruler here.
  EXPECT_EQ(pSon->m_nPopularity, 5000);
  // Loyalty is set to a fixed 25 and is not copied from the favourite.
  EXPECT_EQ(pSon->m_nLoyalty, 25);
  EXPECT_EQ(C().m_personList.FindById(293)->m_nPopularity, 10);
  // A value the event would never leave behind here: if it ran again, the son would be back at the
  // ruler's 5000.
  pSon->m_nPopularity = 11;
  W().m_turn.CheckDorrimSuccession();
  EXPECT_EQ(pSon->m_nPopularity, 11);
}

TEST_F(IrdaWarAndCourtEventsTest, TheDorrimSuccessionWithoutAnAdultFavouriteOnlySetsItsFlag) {
  CNation* pDorrim = Nation(22);
  CPerson* pRuler = pDorrim->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  pRuler->m_nFatherID = 495;
  CCastle* pCastle = pDorrim->GetCapital();
  ASSERT_NE(pCastle, nullptr);
  // Here both get the father 495, so either could be taken for the son, and neither may change.
  for (int32_t nID : {293, 505}) {
    CPerson* p = C().CreatePerson(nID);
    p->m_nNationID = 22;
    p->m_nFatherID = 495;
    p->m_dwJobFlag = PERSON_JOB_GENERAL;
    p->m_nPopularity = 10;
    p->m_nLoyalty = 60;
    pCastle->AddPerson(p);
  }
  // Nobody in the clan's castles is grown up: there is no favourite to measure the son by.
  for (CCastle* pOwn : pDorrim->m_castleList.m_lstCastles)
    for (CPerson* p : pOwn->m_personList.m_lstPersons) p->m_nBirthYear = C().m_date.m_nYear - 5;
  // The governors are collected once and the same list is walked again at the end, so entry i of
  // the satisfaction values belongs to the same person both times.
  CPersonList governors;
  pDorrim->CollectGovernors(governors);
  std::vector<int32_t> satisfaction;
  for (CPerson* p : governors.m_lstPersons) satisfaction.push_back(p->m_nSatisfaction);
  W().m_turn.CheckDorrimSuccession();
  // The event counts as done although it changed nobody, so it will not come back once somebody
  // has grown up.
  EXPECT_TRUE(C().m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] & 0x200);
  for (int32_t nID : {293, 505}) {
    EXPECT_EQ(C().m_personList.FindById(nID)->m_nPopularity, 10);
    EXPECT_EQ(C().m_personList.FindById(nID)->m_nLoyalty, 60);
  }
  size_t i = 0;
  for (CPerson* p : governors.m_lstPersons) EXPECT_EQ(p->m_nSatisfaction, satisfaction[i++]);
}

TEST_F(IrdaWarAndCourtEventsTest, TheCourtierWhoDiesIsTheRulersOwnOrTheMostVirtuousOfTheOthers) {
  CPerson* pRuler = Player()->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  // Without this setting a courtier's suicide does not happen at all; it is made here so that the
  // last check of this test can fail only for want of a victim.
  CCampaignTurn::EvilFactorEvents(C()) = 1;
  pRuler->m_nVirtue = 10;
  // The Velmar lord of the start has his courtier answer for him wherever that courtier serves.
  const int32_t nRulerID = pRuler->m_nID;
  if (nRulerID == 312) {
    CPerson* pCourtier = C().m_personList.FindById(315);
    // The new courtier is given no nation and no castle, and is still the one picked: for this
    // ruler the person's id alone decides.
    if (!pCourtier) pCourtier = C().CreatePerson(315);
    ASSERT_NE(pCourtier, nullptr);
    EXPECT_EQ(W().m_turn.PickSuicideVictim(*Player()), pCourtier);
    (void)pCourtier->RemoveFromCampaign(7, -1, false);
    ASSERT_EQ(C().m_personList.FindById(315), nullptr);
  }
  // Else the most virtuous of the popular persons who hold no key post; never the ruler, even
  // when he is the most virtuous of all.
  CPersonList popular;
  Player()->CollectMostPopular(popular, 10, 5, false, false);
  ASSERT_FALSE(popular.m_lstPersons.empty());
  // The last of the list is made the most virtuous, 90 against 30, so a pick that went by place in
  // the list would fail as soon as the list has two names. The ruler's 99 just below is higher
  // still and must not count.
  CPerson* pBest = popular.m_lstPersons.back();
  for (CPerson* p : popular.m_lstPersons) p->m_nVirtue = p == pBest ? 90 : 30;
  pRuler->m_nVirtue = 99;
  EXPECT_EQ(W().m_turn.PickSuicideVictim(*Player()), pBest);
  // Evil again, so that the ruler's virtue is not what stops the suicide check below.
  pRuler->m_nVirtue = 10;
  // Without a grown-up among them nobody dies and nothing is shown.
  for (CCastle* pOwn : Player()->m_castleList.m_lstCastles)
    for (CPerson* p : pOwn->m_personList.m_lstPersons)
      if (p != pRuler) p->m_nBirthYear = C().m_date.m_nYear - 5;
  EXPECT_EQ(W().m_turn.PickSuicideVictim(*Player()), nullptr);
  const size_t nPersons = C().m_personList.m_lstPersons.size();
  W().m_turn.CheckCourtierSuicide(100);
  EXPECT_EQ(C().m_personList.m_lstPersons.size(), nPersons);
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(IrdaWarAndCourtEventsTest, ACourtierOfAnEvilRulerTakesHisLifeOnlyWhereTheCampaignAllowsIt) {
  CPerson* pRuler = Player()->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  pRuler->m_nVirtue = 20;
  const size_t nPersons = C().m_personList.m_lstPersons.size();
  // Roll and virtue would both do; only the campaign setting is missing.
  W().m_turn.CheckCourtierSuicide(100);
  EXPECT_EQ(C().m_personList.m_lstPersons.size(), nPersons);
  CCampaignTurn::EvilFactorEvents(C()) = 1;
  // From here each call fails on one condition alone: first a roll of 79 where 80 is needed, then
  // a virtue of 21 where 20 is the highest that counts.
  W().m_turn.CheckCourtierSuicide(79);
  pRuler->m_nVirtue = 21;
  W().m_turn.CheckCourtierSuicide(100);
  EXPECT_EQ(C().m_personList.m_lstPersons.size(), nPersons);
  pRuler->m_nVirtue = 20;
  // The pick leaves nothing to chance, so asking beforehand names the very person the check then
  // removes. His id is kept because the pointer is of no use after that.
  CPerson* pVictim = W().m_turn.PickSuicideVictim(*Player());
  ASSERT_NE(pVictim, nullptr);
  EXPECT_NE(pVictim, pRuler);
  const int32_t nVictim = pVictim->m_nID;
  W().m_turn.CheckCourtierSuicide(80);
  EXPECT_EQ(C().m_personList.FindById(nVictim), nullptr);
  EXPECT_EQ(Dialogs().size(), 1u);
  ASSERT_NE(dynamic_cast<CDDDlgClickableImage*>(Dialogs().front()), nullptr);
  // The picture is shown without a person, so the dialog does not point at the one who has just
  // left the campaign.
  EXPECT_EQ(static_cast<CDDDlgClickableImage*>(Dialogs().front())->m_pPerson, nullptr);
}

TEST_F(IrdaWarAndCourtEventsTest, AnItemHolderOffersOneStoreAndWaitsOutHisCooldown) {
  CPerson* pRuler = Player()->GetRuler(false);
  CCastle* pCapital = Player()->GetCapital();
  ASSERT_TRUE(pRuler && pCapital);
  ASSERT_FALSE(C().m_specialItemList.m_lstItems.empty());
  // With every other item ownerless, only the ruler can make an offer.
  for (CSpecialItem* p : C().m_specialItemList.m_lstItems) p->m_nOwnerID = -1;
  CSpecialItem* pItem = C().m_specialItemList.m_lstItems.front();
  pItem->m_nOwnerID = pRuler->m_nID;
  // The item can enlarge two stores, but a single offer comes, and it is for kind 3.
  pItem->m_dwEffects = 0x4 | 0x400;  // archers first
  pRuler->m_nAbilityCooldown = 0;
  // A holder of skill 100 never fails his roll.
  pRuler->m_tableSkills.m_nUnitSkill3 = 100;
  // Enough gold that the price cannot hold the offer back.
  pCapital->m_resource.m_nGold = 1000000;
  W().m_turn.CheckStoreEnlargement();
  auto* pOffer = dynamic_cast<CDlgConfirmRaiseMaxInventory*>(W().m_pCurrentDialog);
  ASSERT_NE(pOffer, nullptr);
  EXPECT_EQ(pOffer->m_anOwnerData[2], 3);  // archers
  EXPECT_EQ(pOffer->m_anOwnerData[3], pRuler->m_nID);
  // The pause starts with the offer itself; the dialog is dropped unanswered below and the count
  // still stands at 6.
  EXPECT_EQ(pRuler->m_nAbilityCooldown, 6);
  DropDialogs();
  // Six checks pass before he offers again.
  for (int i = 0; i < 5; ++i) {
    W().m_turn.CountDownStoreCooldowns();
    W().m_turn.CheckStoreEnlargement();
    EXPECT_TRUE(Dialogs().empty());
  }
  W().m_turn.CountDownStoreCooldowns();
  W().m_turn.CheckStoreEnlargement();
  EXPECT_EQ(Dialogs().size(), 1u);
}

TEST_F(IrdaWarAndCourtEventsTest, StorePricesFollowTheKindTheClanAndTheHoldersSkill) {
  CPerson* pRuler = Player()->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  for (CSpecialItem* p : C().m_specialItemList.m_lstItems) p->m_nOwnerID = -1;
  // The kind picks the skill: kind 2 goes by m_nUnitSkill2, as the archers' offer, kind 3, goes by
  // m_nUnitSkill3.
  pRuler->m_tableSkills.m_nUnitSkill2 = 50;
  EXPECT_EQ(CCampaignTurn::GetStoreRaisePrice(*pRuler, 100, 2), 1100);  // the Velmar clan's cavalry
  pRuler->m_nNationID = 11;
  // The clan is read from the person's nation id. Outside nation 12 the same raise costs twice as
  // much, and the skill steps below cut this 2200: by 10 percent at 85 to 1980, by 20 at 95 to
  // 1760 and by 35 at 99 to 1430.
  EXPECT_EQ(CCampaignTurn::GetStoreRaisePrice(*pRuler, 100, 2), 2200);
  pRuler->m_tableSkills.m_nUnitSkill2 = 85;
  EXPECT_EQ(CCampaignTurn::GetStoreRaisePrice(*pRuler, 100, 2), 1980);
  pRuler->m_tableSkills.m_nUnitSkill2 = 95;
  EXPECT_EQ(CCampaignTurn::GetStoreRaisePrice(*pRuler, 100, 2), 1760);
  pRuler->m_tableSkills.m_nUnitSkill2 = 99;
  EXPECT_EQ(CCampaignTurn::GetStoreRaisePrice(*pRuler, 100, 2), 1430);
  pRuler->m_nNationID = kCourtPlayer;
}

TEST_F(IrdaWarAndCourtEventsTest, MurderedConvertsAreAskedFirstAlwaysThenRarelyAndFreeTradeOnceOfTenCastles) {
  const char* kMurder = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_CHRISTIANS_MURDERED";
  const char* kTrade = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_FREE_TRADE";
  for (CCastle* p : Player()->m_castleList.m_lstCastles) p->m_adPhilosophyWeights[2] = 0.0;
  W().m_turn.CheckConvertsMurder(1);
  EXPECT_EQ(Asking(kMurder), nullptr);
  CCastle* pCapital = Player()->GetCapital();
  pCapital->m_adPhilosophyWeights[2] = 5.0;
  W().m_turn.CheckConvertsMurder(99);
  CDDDlgConfirm* pAsk = Asking(kMurder);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_FALSE(pAsk->m_bOwnerFlag);
  CPerson* pGovernor = nullptr;
  for (CCastle* p : Player()->m_castleList.m_lstCastles)
    if (!pGovernor && p != pCapital && p->GetGovernor(false)) {
      pGovernor = p->GetGovernor(false);
      p->m_adPhilosophyWeights[2] = 5.0;
    }
  ASSERT_NE(pGovernor, nullptr);
  pGovernor->m_nSatisfaction = 50;
  Answer(pAsk, true);
  EXPECT_EQ(pGovernor->m_nSatisfaction, 45);
  DropDialogs();
  W().m_turn.CheckConvertsMurder(5);
  EXPECT_EQ(Asking(kMurder), nullptr);
  W().m_turn.CheckConvertsMurder(4);
  ASSERT_NE(Asking(kMurder), nullptr);
  DropDialogs();

  W().m_turn.CheckFreeTradeQuestion();
  EXPECT_EQ(Asking(kTrade), nullptr);
  for (CCastle* p : C().m_castleList.m_lstCastles)
    if (Player()->m_castleList.GetCount() < 10 && p->GetNationID() != kCourtPlayer && !p->IsSpecialCastle())
      Give(p->m_nID, kCourtPlayer);
  ASSERT_GE(Player()->m_castleList.GetCount(), 10);
  W().m_turn.CheckFreeTradeQuestion();
  CDDDlgConfirm* pTrade = Asking(kTrade);
  ASSERT_NE(pTrade, nullptr);
  Answer(pTrade, false);
  EXPECT_EQ(Player()->m_dwEventFlags & 0x1000, 0u);
  DropDialogs();
  W().m_turn.CheckFreeTradeQuestion();
  EXPECT_EQ(Asking(kTrade), nullptr);
}

TEST_F(IrdaWarAndCourtEventsTest, TheVelmarChainAsksTheDoubleAfterNoToTheThiefAndTheDeathNewsThreeYearsAfterYes) {
  const char* kThief = "LOCALTEXT_Irda_EVENTS_VELMAR_QUESTION_BODY_DOUBLE";
  const char* kDouble = "LOCALTEXT_Irda_EVENTS_VELMAR_QUESTION_USE_BODY_DOUBLE";
  CPerson* pOld = C().m_personList.FindById(312);
  ASSERT_TRUE(pOld && pOld->IsRuler());
  C().m_date.m_nYear = 1549;
  // The roll has to be below 10: 10 asks nothing, 9 brings the first question.
  W().m_turn.CheckVelmarClanEventsIrda(10);
  EXPECT_EQ(Asking(kThief), nullptr);
  W().m_turn.CheckVelmarClanEventsIrda(9);
  CDDDlgConfirm* pThief = Asking(kThief);
  ASSERT_NE(pThief, nullptr);
  EXPECT_EQ(pThief->m_anOwnerData[WRLD_DLG_CATEGORY], WRLD_EVENT_VELMAR);
  Answer(pThief, false);
  EXPECT_TRUE(C().m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] & 0x4);
  DropDialogs();
  // The double is asked for only once the old lord is gone.
  W().m_turn.CheckVelmarClanEventsIrda(50);
  EXPECT_EQ(Asking(kDouble), nullptr);
  // The lord is only marked dead and stays in the list, so pOld remains usable and can be set back
  // at the end.
  pOld->m_bAlive = false;
  W().m_turn.CheckVelmarClanEventsIrda(50);
  CDDDlgConfirm* pDouble = Asking(kDouble);
  ASSERT_NE(pDouble, nullptr);
  Answer(pDouble, true);
  // Three years after the answer: 1549 + 3 = 1552.
  EXPECT_EQ(CCampaignEvents::DeathNewsYear(C()), 1552);
  DropDialogs();
  for (CPerson* p : C().m_personList.m_lstPersons)
    if (p->m_nNationID == kCourtPlayer) p->m_nSpareValueF = 50;
  C().m_date.m_nYear = 1551;
  W().m_turn.CheckVelmarClanEventsIrda(50);
  EXPECT_TRUE(Dialogs().empty());
  C().m_date.m_nYear = 1552;
  W().m_turn.CheckVelmarClanEventsIrda(50);
  EXPECT_TRUE(C().m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] & 0x40);
  EXPECT_EQ(Dialogs().size(), 1u);
  EXPECT_EQ(Player()->GetRuler(false)->m_nSpareValueF, 1);
  pOld->m_bAlive = true;
}

TEST_F(IrdaWarAndCourtEventsTest, TheDorrimHeirFoundsHisClanBeforeTheVelmarPlayerChoosesAnAlly) {
  CNation* pDorrim = Nation(22);
  CNation* pTeleth = Nation(11);
  ClearRelations();
  Ally(Player(), pTeleth);
  C().m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] |= 0x400;
  // The treaty is made again after this castle has passed, so the event meets exactly one
  // relation, between the player and the Teleth clan.
  Give(14, 22);
  ClearRelations();
  Ally(Player(), pTeleth);
  CPerson* pHeir = nullptr;
  for (int32_t nID : {293, 505}) {
    CPerson* p = C().CreatePerson(nID);
    p->m_nNationID = 22;
    p->m_nBirthYear = C().m_date.m_nYear - 30;
    p->m_dwJobFlag = PERSON_JOB_GENERAL;
    // The other heir holds a castle away from the capital.
    (nID == 293 ? pDorrim->GetCapital() : C().m_castleList.FindByID(14))->AddPerson(p);
    if (nID == 293) CAMPAIGN_SetRuler(*pDorrim, p);
    // The last pass wins, so pHeir is person 505, who holds castle 14, while 293 has become the
    // ruler.
    pHeir = p;
  }
  // The other heir would rise at once.
  pHeir->m_nLoyalty = 1;
  pHeir->m_nIntelligence = 1;
  pHeir->m_nIntegrity = 1;
  const size_t nNations = C().m_nationList.m_lstNations.size();
  W().m_turn.CheckVelmarClanEventsIrda(50);
  // One call does both: the heir founds his nation, and the question to the player is already
  // waiting when it returns.
  ASSERT_EQ(C().m_nationList.m_lstNations.size(), nNations + 1);
  EXPECT_NE(pHeir->m_nNationID, 22);
  CDDDlgConfirm* pAsk = nullptr;
  // The question is found by its category and not by its text, as the test does not fix which
  // wording is used.
  for (CDDDialog* p : Dialogs())
    if (auto* q = dynamic_cast<CDDDlgConfirm*>(p); q && q->m_anOwnerData[WRLD_DLG_CATEGORY] == WRLD_EVENT_VELMAR) pAsk = q;
  ASSERT_NE(pAsk, nullptr);
  // No: the Velmar clan keeps to the Teleth clan.
  Answer(pAsk, false);
  EXPECT_TRUE(Player()->HasMilitaryTreatyWith(pTeleth));
  EXPECT_FALSE(Player()->HasMilitaryTreatyWith(pDorrim));
  DropDialogs();
  // With the heir gone from the clan and the question answered, a second call founds no further
  // nation.
  W().m_turn.CheckVelmarClanEventsIrda(50);
  EXPECT_EQ(C().m_nationList.m_lstNations.size(), nNations + 1);
}

TEST_F(IrdaWarAndCourtEventsTest, AYesOfTheDorrimGroupDoesNothingAndTheVarekMarriageWaitsForItsRoll) {
  C().m_nPlayerNationID = 22;
  C().m_date.m_nYear = 1562;
  Player()->GetCapital()->m_resource.m_nGold = 1000;
  W().m_turn.CheckForDorrimClanEventsIrda();
  CDDDlgConfirm* pPort = Asking("LOCALTEXT_Irda_EVENTS_DORRIM_QUESTION_REVITALIZING_SEAPORT_EDRINSFELD");
  ASSERT_NE(pPort, nullptr);
  EXPECT_EQ(pPort->m_anOwnerData[WRLD_DLG_CATEGORY], WRLD_EVENT_DORRIM);
  const int nGold = Player()->GetCapital()->m_resource.m_nGold;
  Answer(pPort, true);
  // Only the question itself goes away; no dialog follows a yes.
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_EQ(Player()->GetCapital()->m_resource.m_nGold, nGold);

  // The Varek leader's marriage: a roll of 29 is not enough.
  C().m_nPlayerNationID = 9;
  C().m_date.m_nYear = 1553;
  // The bride's clan is built from nothing: a nation with castle 3 and a ruler of its own, in
  // whose castle the bride lives.
  CNation* pBrideClan = C().CreateNation(8);
  ASSERT_NE(pBrideClan, nullptr);
  Give(3, 8);
  CPerson* pFather = C().CreatePerson(109);
  pFather->m_nBirthYear = 1500;
  pFather->m_nNationID = 8;
  C().m_castleList.FindByID(3)->AddPerson(pFather);
  CAMPAIGN_SetRuler(*pBrideClan, pFather);
  CPerson* pRuler = C().CreatePerson(126);
  pRuler->m_nBirthYear = 1510;
  pRuler->m_nNationID = 9;
  Nation(9)->GetCapital()->AddPerson(pRuler);
  CAMPAIGN_SetRuler(*Nation(9), pRuler);
  CPerson* pGroom = C().CreatePerson(192);
  // In 1553 the groom is 28 and the bride 18.
  pGroom->m_nBirthYear = 1525;
  pGroom->m_nNationID = 9;
  Nation(9)->GetCapital()->AddPerson(pGroom);
  CPerson* pBride = C().CreatePerson(524);
  pBride->m_nBirthYear = 1535;
  pBride->m_bMale = 0;
  pBride->m_nNationID = 8;
  C().m_castleList.FindByID(3)->AddPerson(pBride);
  // No relation is left, so the treaty found at the end can only come from the yes.
  ClearRelations();
  // An ordinary check of the two reports an obstacle, and the event marries them all the same.
  ASSERT_TRUE(pGroom->GetMarriageObstacles(pBride) & 0x1);
  W().m_turn.CheckVarekClanEventsIrda(29);
  EXPECT_TRUE(Dialogs().empty());
  W().m_turn.CheckVarekClanEventsIrda(30);
  CDDDlgConfirm* pAsk = nullptr;
  for (CDDDialog* p : Dialogs())
    if (auto* q = dynamic_cast<CDDDlgConfirm*>(p); q && q->m_anOwnerData[WRLD_DLG_CATEGORY] == WRLD_EVENT_VAREK) pAsk = q;
  ASSERT_NE(pAsk, nullptr);
  Answer(pAsk, true);
  EXPECT_EQ(pGroom->m_nSpouseID, 524);
  EXPECT_TRUE(Nation(9)->HasMilitaryTreatyWith(pBrideClan));
  EXPECT_TRUE(C().m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] & 0x20);
}

TEST_F(IrdaWarAndCourtEventsTest, APersonOfTheChosenCastleTalksOfTheNationFirstAndThenOfHisRequest) {
  CCastle* pCapital = Player()->GetCapital();
  ASSERT_NE(pCapital, nullptr);
  CPersonList persons;
  // The order of this list matters: the first person in it is expected to be the first to be
  // heard.
  pCapital->CollectPersons(persons, false, false, -1, false, true, true, false);
  ASSERT_FALSE(persons.m_lstPersons.empty());
  CPerson* pFirst = persons.m_lstPersons.front();
  CPerson* pAsker = nullptr;
  for (CPerson* p : persons.m_lstPersons)
    if (!pAsker && !p->IsRuler() && p->m_dwJobFlag != PERSON_JOB_NINJA) pAsker = p;
  ASSERT_NE(pAsker, nullptr);
  // Nobody has anything to say: nothing shows.
  EXPECT_FALSE(W().ShowCastlePersonDialog(pCapital->m_nID));
  // Every person wants to talk of the nation: the first whose nation has problems speaks, and
  // those before him have had their say.
  for (CPerson* p : persons.m_lstPersons) p->m_dwTurnFlags = PERSON_REPORT_SITUATION;
  // Worked out before the call, so the test holds whether or not the sample nation has problems.
  // The first person's flags are cleared either way.
  const bool bProblems = Player()->DiagnoseProblems(pFirst, 0) != 0;
  EXPECT_EQ(W().ShowCastlePersonDialog(pCapital->m_nID), bProblems);
  EXPECT_EQ(pFirst->m_dwTurnFlags, 0u);
  if (bProblems) {
    ASSERT_NE(W().m_pCurrentDialog, nullptr);
    EXPECT_EQ(W().m_pCurrentDialog->m_nID, WRLD_TALK_MESSAGE_ID);
    EXPECT_EQ(W().m_pCurrentDialog->m_anOwnerData[WRLD_DLG_CATEGORY], pCapital->m_nID);
  }
  DropDialogs();
  for (CPerson* p : persons.m_lstPersons) p->m_dwTurnFlags = 0;
  // A request he has not told yet comes as a complaint, once.
  pAsker->m_dwTurnFlags = PERSON_REPORT_REQUEST;
  pAsker->m_memory.m_dwEventBits = 0x1;
  // Asked before the call, so that the expected result cannot be touched by the telling itself.
  const bool bTold = pAsker->HasUntoldEvents();
  EXPECT_EQ(W().ShowCastlePersonDialog(pCapital->m_nID), bTold);
  EXPECT_EQ(pAsker->m_dwTurnFlags, 0u);
  EXPECT_EQ(W().m_pCurrentDialog != nullptr, bTold);
  DropDialogs();
  // His flags were cleared by the call above, so the same castle now has nothing more to say.
  EXPECT_FALSE(W().ShowCastlePersonDialog(pCapital->m_nID));
  // Another nation's castle never speaks.
  CCastle* pForeign = Nation(9)->GetCapital();
  // Everybody based there gets both reasons to talk, so the silence is due to the castle's owner
  // alone.
  for (CPerson* p : C().m_personList.m_lstPersons)
    if (p->GetBaseCastle() == pForeign) p->m_dwTurnFlags = PERSON_REPORT_SITUATION | PERSON_REPORT_REQUEST;
  EXPECT_FALSE(W().ShowCastlePersonDialog(pForeign->m_nID));
}

}  // namespace

namespace {

// The map tells the player of a lift of his army's morale behind the engagement's report: the
// effect starts on the map at once, and the pop-up names the army.
TEST_F(IrdaWarAndCourtEventsTest, AMoraleBoostShowsOnTheMapAndItsNewsWaitsForTheEngagementsEnd) {
  ASSERT_FALSE(C().m_worldArmyList.m_lstArmies.empty());
  CWorldArmy* pArmy = C().m_worldArmyList.m_lstArmies.front();
  DropDialogs();
  W().m_listArmyStatusAnims.clear();
  const size_t nBefore = W().m_pendingDialogs.m_lstDialogs.size();
  // Untold: only the effect.
  W().OnMoraleBoosted(*pArmy, 0);
  W().OnEngagementSettled();
  EXPECT_EQ(W().m_listArmyStatusAnims, std::list<CWorldArmy*>{pArmy});
  EXPECT_EQ(W().m_pendingDialogs.m_lstDialogs.size(), nBefore);
  // Told: the news waits until the engagement is settled, then queues; the effect starts once.
  W().OnMoraleBoosted(*pArmy, 3);
  EXPECT_EQ(W().m_pendingDialogs.m_lstDialogs.size(), nBefore);
  W().OnEngagementSettled();
  ASSERT_EQ(W().m_pendingDialogs.m_lstDialogs.size(), nBefore + 1);
  const CDDDialog* pNews = W().m_pendingDialogs.m_lstDialogs.back();
  EXPECT_NE(dynamic_cast<const CDDDlgClickableImage*>(pNews), nullptr);
  EXPECT_EQ(pNews->m_anOwnerData[1], pArmy->m_nID);
  EXPECT_EQ(W().m_listArmyStatusAnims.size(), 1u);
  // Another pop-up does not start the effect.
  CDDDlgClickableImage other("images\\wrld\\dlg_bkgnd_default.bmp", CPoint2i(213, 171), false);
  other.m_anOwnerData[1] = pArmy->m_nID;
  EXPECT_FALSE(W().StartMoraleBoostEffect(other));
}

}  // namespace
