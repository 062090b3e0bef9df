// The campaign turn run without any screen: a small campaign on a small clear land map and a host
// that records what the turn asks of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "campaign/CampaignInterface.h"
#include "campaignturn/CampaignEngagements.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/math/RandStream.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/WorldArmyList.h"
#include "persons/Territory.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

// Records the turn's calls in order; an army's steps are counted, not listed.
class RecordingTurnHost : public CCampaignTurnHooks, public CCampaignInterface {
 public:
  explicit RecordingTurnHost(CCampaignTurn& turn) : m_turn(turn) { m_turn.SetHooks(this); }

  // The campaign's own calls: an army that goes is no longer the turn's to move.
  void OnPersonDied(CPerson*, int32_t) override {}
  void OnPersonCameOfAge(CPerson*) override {}
  void OnBabyBorn(CPerson*) override {}
  void OnWorldArmyRemoved(CWorldArmy* pArmy) override {
    calls.push_back("army " + std::to_string(pArmy->m_nID) + " gone");
    m_turn.OnWorldArmyRemoved(pArmy);
  }
  void OnPersonCaptured(CPerson*) override {}

  void OnTurnEnded() override { ++nTurnEnded; }
  void OnTurnStateChanged() override { calls.push_back(m_turn.m_bComputerTurn ? "computer's turn" : "player's turn"); }
  void OnActiveNationChanged(int32_t, int32_t nNow) override { calls.push_back("active " + std::to_string(nNow)); }
  void OnPlayersTurnStarted() override { calls.push_back("players turn started"); }
  void OnNotice(const std::string& strKey, const std::string& strDetail) override {
    calls.push_back("notice " + strKey + " " + strDetail);
  }
  void OnNationColorsChanged(const std::vector<CNation*>& changed) override {
    calls.push_back("colours of " + std::to_string(changed.size()) + " nations");
  }
  void OnCycleFinished() override { calls.push_back("cycle finished"); }
  void OnFacilityStarted(CCastle& castle, int nType, CTerritory& block) override {
    calls.push_back("facility " + std::to_string(nType) + " at " + std::to_string(castle.m_nID) + " slot " +
                    std::to_string(block.m_nValueI));
  }
  void OnNationsPopup(const char* pszKey, const CNation* pFirst, const CNation* pSecond) override {
    calls.push_back(std::string("popup ") + pszKey + " " + std::to_string(pFirst ? pFirst->m_nID : -1) + " " +
                    std::to_string(pSecond ? pSecond->m_nID : -1));
  }
  void OnSaveRequested() override { calls.push_back("save"); }
  void OnMoraleBoosted(CWorldArmy& army, int nText) override {
    calls.push_back("morale of " + std::to_string(army.m_nID) + (nText > 0 ? " told" : " untold"));
    nLastBoostText = nText;
  }
  int nLastBoostText = -1;
  void OnDisloyalGeneralLeft(CPerson& general) override {
    calls.push_back("general left " + std::to_string(general.m_nID));
  }
  void OnEventQuestion(const SCampaignQuestion& q, int32_t) override {
    calls.push_back("question " + q.strKey + " group " + std::to_string(q.nGroup));
  }
  void OnClanEventQuestion(const SCampaignQuestion& q, int32_t nBackgroundFileID) override {
    calls.push_back("clan question " + q.strKey + " picture " + std::to_string(nBackgroundFileID) + " group " +
                    std::to_string(q.nGroup) + " event " + std::to_string(q.nEvent));
  }
  void OnClanEventNews(int32_t nPictureFileID, const char* pszKey, int32_t nGroup) override {
    calls.push_back("clan news " + std::to_string(nPictureFileID) + " " + pszKey + " group " + std::to_string(nGroup));
  }

  // The castle passes to the nation: the turn tells it as the castle goes.
  void OnCastleChanging(CCastle& castle, CNation*, CNation& newNation, bool, bool, const std::string&,
                        const SCampaignQuestion*) override {
    calls.push_back("castle " + std::to_string(castle.m_nID) + " to " + std::to_string(newNation.m_nID));
  }

  void OnArmyStepped(CWorldArmy& army, const CPoint2i&, const CPoint2i&) override { ++steps[army.m_nID]; }
  void OnArmyMoveFinished(CWorldArmy& army) override {
    calls.push_back("move of " + std::to_string(army.m_nID) + " over");
    if (onMoveFinished) onMoveFinished(army);
  }
  void OnEngagementReport(bool bWonView, double, double, CWorldArmyList& own, CWorldArmyList& other,
                          const std::map<int32_t, int>&, bool, int32_t, int32_t, int, int, int, int) override {
    calls.push_back("report " + Ids(own) + (bWonView ? " won against " : " lost against ") + Ids(other));
  }
  void OnEngagementSettled() override { calls.push_back("settled"); }
  void OnAskToCommandBattle(CWorldArmy& army, CWorldArmyList& first, CWorldArmyList& second, CCastle*,
                            int32_t) override {
    calls.push_back("ask " + std::to_string(army.m_nID) + ": " + Ids(first) + " against " + Ids(second));
  }
  bool OnBattleToFight(CWorldArmyList& attackers, CWorldArmyList& defenders, CWorldArmy*, bool, int32_t, int32_t,
                       int32_t) override {
    calls.push_back("fight " + Ids(attackers) + " against " + Ids(defenders));
    return false;
  }

  static std::string Ids(const CWorldArmyList& list) {
    std::string s;
    for (const CWorldArmy* p : list.m_lstArmies) s += (s.empty() ? "" : ",") + std::to_string(p->m_nID);
    return s;
  }

  std::vector<std::string> calls;
  std::map<int32_t, int> steps;  // army id -> steps taken
  int nTurnEnded = 0;
  std::function<void(CWorldArmy&)> onMoveFinished;

 private:
  CCampaignTurn& m_turn;
};

// Nations 1 (the player's), 2 and 3, a castle and a ruler each, on a land map of 20 x 10 clear
// cells (castles 1 to 3 on row 9). Nation 2's army (9000) is on its way from cell (2, 2) to its
// target on cell (6, 2); nation 3's (9001) is fortified on a route of its own.
class CampaignTurnTest : public ::testing::Test {
 protected:
  CampaignTurnTest() {
    CCampaignData& c = m_small.m_campaign;
    EXPECT_TRUE(c.m_landPathMap.Init(20 * 42, 10 * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) c.m_landPathMap.SetCellCode(CPoint2i(x, y), PATHMAP_CODE_CLEAR);
    for (int32_t n = 1; n <= 3; ++n) {
      CNation* pNation = m_small.AddNation(n);
      CCastle* pCastle = m_small.AddCastle(n, pNation);
      pCastle->m_ptPosition = Centre(7 * n - 6, 9);
      // A nation without a ruler would crown its army's general before it acts.
      pNation->SetRuler(m_small.AddPerson(10000 + n, pCastle, PERSON_JOB_RULER), false);
    }
    c.m_nPlayerNationID = 1;
    c.m_nCurrentNationID = 1;
    m_pMarching = Army(2, 20001, Centre(2, 2));
    m_pMarching->m_ptTarget = Centre(6, 2);
    m_pMarching->m_listPath.AddTail(Centre(3, 2));
    m_pFortified = Army(3, 20002, Centre(12, 5));
    m_pFortified->m_listPath.AddTail(Centre(14, 5));
    m_pFortified->m_bFortified = true;
    m_options.m_bAutoSave = false;
    c.SetCampaignInterface(&m_host, false);
  }
  ~CampaignTurnTest() override { m_small.m_campaign.SetCampaignInterface(nullptr, false); }

  static CPoint2i Centre(int x, int y) { return CPoint2i(x * 42 + 21, y * 28 + 14); }
  // An army of 500 of the nation's castle, led by a new general, that follows its own orders.
  CWorldArmy* Army(int32_t nNation, int32_t nGeneralID, const CPoint2i& at) {
    CCampaignData& c = m_small.m_campaign;
    CWorldArmy* a = m_small.AddArmy(c.m_castleList.FindByID(nNation), nGeneralID, 500);
    a->m_pCampaignData = &c;
    a->m_pPathMap = &c.m_landPathMap;
    a->SetLocation(at);
    c.AddArmyToCell(a, -1);
    a->m_ptTarget = at;
    a->m_dMovePointsPerTurn = 30.0;
    a->m_bComputerControlled = true;
    a->m_listPersons.m_lstPersons.front()->m_nLeadership = 50;
    return a;
  }
  void DeclareWar(int32_t a, int32_t b) {
    m_pCampaign->m_nationList.GetNationByID(a)->m_setAtWar.Insert(b);
    m_pCampaign->m_nationList.GetNationByID(b)->m_setAtWar.Insert(a);
  }
  CPoint2i CellOf(const CWorldArmy* a) const { return m_pCampaign->m_landPathMap.PointToCell(a->m_ptLocation); }

  SmallCampaign m_small;
  CCampaignData* m_pCampaign = &m_small.m_campaign;
  CCampaignTurn m_turn{m_pCampaign};
  RecordingTurnHost m_host{m_turn};
  CWorldArmy* m_pMarching = nullptr;
  CWorldArmy* m_pFortified = nullptr;
  COptionsInfo m_options;
  ScopedValue<COptionsInfo*> m_optionsInstalled{g_pOptions, &m_options};
};

TEST_F(CampaignTurnTest, ACycleRunsItsStepsInOrderAndEndsInThePlayersTurnAMonthLater) {
  for (const bool bAutoSave : {false, true}) {
    m_host.calls.clear();
    // The second cycle the army sets out again, for a target one row lower.
    m_pMarching->m_ptTarget = Centre(6, bAutoSave ? 3 : 2);
    m_pMarching->m_listPath.AddTail(Centre(5, 2));
    m_options.m_bAutoSave = bAutoSave;
    const int32_t nMonths = m_pCampaign->m_date.m_nYear * 12 + m_pCampaign->m_date.m_nMonth;
    m_turn.RunCampaignCycle();

    std::vector<std::string> expected = {
        "computer's turn", "active -1",
        // The nations in list order; a nation's armies move after its own steps, a fortified
        // army stays.
        "active 1", "active 2", "move of 9000 over", "active 3",
        // The month changes and the player's turn begins (the variant's scripted events, Irda's
        // general and special places' checks and the rebellion check, show nothing here).
        "player's turn", "players turn started", "active 1", "player's turn"};
    // The fixture's nations get their colours in the first cycle and keep them after.
    if (!bAutoSave)
      expected.insert(std::find(expected.begin(), expected.end(), "player's turn"), "colours of 3 nations");
    if (bAutoSave) expected.push_back("save");
    expected.push_back("cycle finished");
    // Notices come from the campaign's own draws (a ruler's rise); the steps around them do not.
    std::vector<std::string> steps;
    for (const std::string& c : m_host.calls)
      if (c.rfind("notice ", 0) != 0) steps.push_back(c);
    EXPECT_EQ(steps, expected) << "auto-save " << bAutoSave;
    EXPECT_GT(m_host.nTurnEnded, 0);
    EXPECT_EQ(m_pCampaign->m_date.m_nYear * 12 + m_pCampaign->m_date.m_nMonth, nMonths + 1);
    EXPECT_FALSE(m_turn.m_bComputerTurn);
    EXPECT_TRUE(m_turn.m_turnOrder.empty());
    EXPECT_EQ(m_pCampaign->m_nCurrentNationID, 1);
    // The army walked its route, re-planned to its target, step by step, and its move ended.
    EXPECT_EQ(CellOf(m_pMarching), CPoint2i(6, bAutoSave ? 3 : 2));
    EXPECT_GE(m_host.steps[9000], 4);
    EXPECT_TRUE(m_pMarching->m_bWasSelected);
    EXPECT_EQ(CellOf(m_pFortified), CPoint2i(12, 5));
    EXPECT_EQ(m_host.steps.count(9001), 0u);
    EXPECT_EQ(m_turn.m_nEngagementCount, 0);
  }
}

// The Varek scouts' warning, run by the turn alone: it needs the Quelm lord in the field and a
// tally of rival battles above the draw, comes once, and is asked of the player only while he
// plays his own nation.
// The morale boost: the first person with the skill (bit 29) and no cooldown lifts a morale
// below 37.5 by half again, to 70 at most; the player is told of it about his own army only,
// with one of five texts drawn on stream 0.
TEST_F(CampaignTurnTest, AMoraleBoostLiftsALowMoraleByHalfAgainUpToSeventy) {
  constexpr uint32_t kSkill = 0x20000000;
  CCampaignEngagements& e = m_turn.Engagements();
  CWorldArmy* a = m_pMarching;  // nation 2's: the computer's
  CPerson* first = a->m_listPersons.m_lstPersons.front();
  CPerson* second = m_small.AddPerson(20101, m_pCampaign->m_castleList.FindByID(2));
  a->m_listPersons.AddTail(second);
  const struct {
    int nMorale;
    uint32_t dwFirst, dwSecond;
    int nFirstCooldown;
    int nMoraleAfter;
    int nActing;  // 0 nobody, 1 or 2 the person who acts
  } cases[] = {
      {30, kSkill, kSkill, 0, 70, 1},   // + min(45, 40)
      {20, kSkill, 0, 0, 50, 1},        // + min(30, 50)
      {37, kSkill, 0, 0, 70, 1},        // below 37.5
      {38, kSkill, kSkill, 0, 38, 0},   // not below 37.5: nobody
      {0, kSkill, 0, 0, 0, 1},          // half again of nothing
      {30, kSkill, kSkill, 5, 70, 2},   // the first waits: the second acts
      {30, kSkill, 0, 5, 30, 0},        // the only one waits
      {30, 0x4000000, 0, 0, 30, 0},     // another skill
  };
  for (const auto& k : cases) {
    a->m_nMorale = k.nMorale;
    first->m_dwSpecialSkills = k.dwFirst;
    second->m_dwSpecialSkills = k.dwSecond;
    first->m_nAbilityCooldown = k.nFirstCooldown;
    second->m_nAbilityCooldown = 0;
    m_host.calls.clear();
    EXPECT_EQ(e.TryMoraleBoostAbility(a), k.nActing != 0) << k.nMorale;
    EXPECT_EQ(a->m_nMorale, k.nMoraleAfter) << k.nMorale;
    EXPECT_EQ(first->m_nAbilityCooldown, k.nFirstCooldown + (k.nActing == 1 ? 10 : 0)) << k.nMorale;
    EXPECT_EQ(second->m_nAbilityCooldown, k.nActing == 2 ? 10 : 0) << k.nMorale;
    EXPECT_EQ(m_host.calls, k.nActing ? std::vector<std::string>{"morale of " + std::to_string(a->m_nID) + " untold"}
                                      : std::vector<std::string>{})
        << k.nMorale;
  }
  EXPECT_FALSE(e.TryMoraleBoostAbility(nullptr));

  // The player's army: told, with a text drawn on stream 0; under auto-play nobody is told.
  CWorldArmy* own = Army(1, 20003, Centre(4, 4));
  CPerson* booster = own->m_listPersons.m_lstPersons.front();
  for (const bool bAutoPlay : {false, true}) {
    m_turn.m_bAutoPlay = bAutoPlay;
    own->m_nMorale = 30;
    booster->m_dwSpecialSkills = kSkill;
    booster->m_nAbilityCooldown = 0;
    SeedRandomStream(0, 777);
    const CRandStream before = GetRandomStream(0);
    ASSERT_TRUE(e.TryMoraleBoostAbility(own));
    if (bAutoPlay) {
      EXPECT_EQ(m_host.nLastBoostText, 0);
      // No draw: the stream goes on as from where it stood before.
      const int nAfter = RandomInt(1, 1000000, 0, __FILE__, __LINE__);
      GetRandomStream(0) = before;
      EXPECT_EQ(nAfter, RandomInt(1, 1000000, 0, __FILE__, __LINE__));
    } else {
      GetRandomStream(0) = before;
      EXPECT_EQ(m_host.nLastBoostText, RandomInt(1, 5, 0, __FILE__, __LINE__));
      EXPECT_GE(m_host.nLastBoostText, 1);
      EXPECT_LE(m_host.nLastBoostText, 5);
    }
  }
  m_turn.m_bAutoPlay = false;
}

// In Irda the end of an engagement lets a person lift one army's morale: the winners' first
// army after an engagement nobody is told of, the beaten side's first after one a report tells
// the player of. The other variants know no morale boost.
TEST_F(CampaignTurnTest, AnEngagementsEndLiftsTheWinnersOrWhenReportedTheBeatenSidesMorale) {
  constexpr uint32_t kSkill = 0x20000000;
  const struct {
    uint32_t dwVariant;
    bool bReported;
    int nLifted;  // 0 none, 1 the winner, 2 the beaten army
  } cases[] = {{0, false, 1}, {0, true, 2}, {GAMEFLAG_BRASK, false, 0}, {GAMEFLAG_BRASK, true, 0}};
  int32_t nGeneral = 21000;
  for (const auto& k : cases) {
    const ScopedGameFlags variant(k.dwVariant);
    CWorldArmy* winner = Army(2, ++nGeneral, Centre(10, 2));
    CWorldArmy* beaten = Army(3, ++nGeneral, Centre(11, 2));
    for (CWorldArmy* a : {winner, beaten}) {
      a->m_nMorale = 20;
      a->m_listPersons.m_lstPersons.front()->m_dwSpecialSkills = kSkill;
    }
    CWorldArmyList attackers, defenders;
    attackers.Add(winner);
    defenders.Add(beaten);
    m_turn.Engagements().ApplyEngagementOutcome(attackers, defenders, true, k.bReported);
    EXPECT_EQ(winner->m_nMorale, k.nLifted == 1 ? 50 : 20) << k.dwVariant << k.bReported;
    if (m_pCampaign->m_worldArmyList.Contains(beaten))
      EXPECT_EQ(beaten->m_nMorale, k.nLifted == 2 ? 50 : 20) << k.dwVariant << k.bReported;
    else
      ADD_FAILURE() << "the beaten army of 500 retreats and stays";
  }
}

// A marriage offer the player answers between allies: the two nations share one friendship,
// which the answer moves by 10 once, up for Yes and down for No.
TEST_F(CampaignTurnTest, AMarriageOfferAnswerMovesTheAlliesOneFriendshipOnce) {
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = c.m_nationList.GetNationByID(1);
  CNation* pOffering = c.m_nationList.GetNationByID(2);
  pPlayer->m_setMilitaryTreaties.Insert(2);
  pOffering->m_setMilitaryTreaties.Insert(1);
  ASSERT_EQ(pOffering->GetRelationshipFlag(pPlayer), 16);
  for (const bool bYes : {true, false}) {
    pPlayer->m_mapFriendship.SetAt(2, 50);
    pOffering->m_mapFriendship.SetAt(1, 50);
    CPerson* pGroom = m_small.AddPerson(bYes ? 30001 : 30003, c.m_castleList.FindByID(1));
    CPerson* pBride = m_small.AddPerson(bYes ? 30002 : 30004, c.m_castleList.FindByID(2));
    pGroom->m_bMale = 1;
    pBride->m_bMale = 0;
    SCampaignQuestion q;
    q.eKind = ECampaignQuestion::MarriageOffer;
    q.anValues[0] = pGroom->m_nID;
    q.anValues[1] = pBride->m_nID;
    m_turn.HandleMarriageOfferAnswer(q, bYes);
    EXPECT_EQ(pPlayer->GetFriendship(pOffering), bYes ? 60 : 40) << bYes;
    EXPECT_EQ(pOffering->GetFriendship(pPlayer), bYes ? 60 : 40) << bYes;
  }
}

TEST_F(CampaignTurnTest, TheVarekScoutsWarnOnceOfTheQuelmLordsArmy) {
  const std::string kAsked = "question LOCALTEXT_STD_EVENTS_VAREK_QUESTION_WARNIING_OF_QUELM_ARMY group 2";
  uint32_t& dwClan = m_pCampaign->m_dwEventFlags[CCampaignEvents::kEventWordClan];
  CCampaignEvents::RivalBattleTally(*m_pCampaign) = 1000;
  EXPECT_FALSE(m_turn.CheckForVarekClanEventsBrask()) << "no Quelm lord";
  Army(2, 266, Centre(8, 4));
  CCampaignEvents::RivalBattleTally(*m_pCampaign) = 0;  // no roll is below it
  EXPECT_FALSE(m_turn.CheckForVarekClanEventsBrask());
  EXPECT_EQ(dwClan, 0u);
  for (const bool bComputerPlays : {false, true}) {
    m_host.calls.clear();
    dwClan = 0;
    m_turn.m_bAllNationsByComputer = bComputerPlays;
    CCampaignEvents::RivalBattleTally(*m_pCampaign) = 101;  // every roll is below
    m_turn.RunEventChecker(CCampaignEvents::EChecker::VarekClanBrask);
    EXPECT_EQ(dwClan, CCampaignEvents::kClanVarekWarned) << bComputerPlays;
    std::vector<std::string> expected = {"notice clan event warning of the Quelm army"};
    if (!bComputerPlays) expected.push_back(kAsked);
    EXPECT_EQ(m_host.calls, expected);
    EXPECT_FALSE(m_turn.CheckForVarekClanEventsBrask()) << "once a campaign";
  }
}

// The clan events of Irda and Ulvo, run by the turn alone: the old Velmar ruler's double found
// out in the year the campaign keeps (his clan's spirit falls to the lowest), the Dorrim sea port
// question of a capital with gold to spend and the Varek warning of the Quelm lord's army. Each changes the campaign once, under the computer
// too, and is put to the player, with the event its answer is told apart by, only while he plays
// his own nation.
TEST_F(CampaignTurnTest, TheIrdaClanEventsChangeTheCampaignOnceAndAskThePlayerWithTheirEvent) {
  using E = CCampaignEvents::EChecker;
  CCampaignData& c = *m_pCampaign;
  uint32_t& dwClan = c.m_dwEventFlags[CCampaignEvents::kEventWordClan];
  uint32_t& dwClan2 = c.m_dwEventFlags[CCampaignEvents::kEventWordClan2];
  CCastle* pCapital = c.m_castleList.FindByID(1);
  pCapital->m_strName = "Edrinsfeld";
  c.m_nationList.GetNationByID(1)->m_nCapitalID = 1;
  CPerson* pOwn = c.m_personList.FindById(10001);
  CPerson* pForeign = c.m_personList.FindById(10002);
  const std::string kPortKey = "LOCALTEXT_Irda_EVENTS_DORRIM_QUESTION_REVITALIZING_SEAPORT_EDRINSFELD";
  const std::string kWarningKey = "LOCALTEXT_Irda_EVENTS_VAREK_QUESTION_SECOND_WARNIING_OF_QUELM_ARMY";
  Army(2, 266, Centre(8, 4));  // the Quelm lord in the field
  struct Case {
    const char* pszName;
    E checker;
    std::function<void()> arrange;
    std::function<void()> verify;  // the campaign's change
    std::vector<std::string> noticed, asked;
  };
  const Case cases[] = {
      {"death news", E::VelmarClanIrda,
       [&] {
         dwClan2 = 0x10;  // the double was put in the old ruler's place
         CCampaignEvents::DeathNewsYear(c) = c.m_date.m_nYear;
         pOwn->m_nSpareValueF = pForeign->m_nSpareValueF = 50;
       },
       [&] {
         EXPECT_EQ(dwClan2, 0x50u);
         EXPECT_EQ(pOwn->m_nSpareValueF, 1);
         EXPECT_EQ(pForeign->m_nSpareValueF, 50);
       },
       {"notice clan event the old ruler's death"},
       {"clan news 10039 LOCALTEXT_Irda_EVENTS_VELMAR_INFO_DEATH_NEWS group 4"}},
      {"sea port", E::DorrimClanIrda,
       [&] {
         c.m_date.m_nYear = 1562;
         pCapital->m_resource.m_nGold = 1000;
       },
       [&] {
         EXPECT_EQ(dwClan, 0x8u);
         EXPECT_EQ(dwClan2, 0u);
       },
       {"notice clan event " + kPortKey},
       {"clan question " + kPortKey + " picture 10043 group 8 event 21"}},
      {"second warning", E::VarekClanIrda,
       [&] { CCampaignEvents::RivalBattleTally(c) = 101; },  // every roll is below
       [&] {
         EXPECT_EQ(dwClan, 0x80u);
         EXPECT_EQ(dwClan2, 0u);
       },
       {"notice clan event " + kWarningKey},
       {"clan question " + kWarningKey + " picture 10030 group 2 event 13"}},
  };
  for (const Case& k : cases) {
    for (const bool bComputerPlays : {false, true}) {
      SCOPED_TRACE(std::string(k.pszName) + (bComputerPlays ? " under the computer" : ""));
      m_host.calls.clear();
      c.m_date.m_nYear = 1548;
      dwClan = dwClan2 = 0;
      k.arrange();
      m_turn.m_bAllNationsByComputer = bComputerPlays;
      m_turn.RunEventChecker(k.checker);
      k.verify();
      std::vector<std::string> expected = k.noticed;
      if (!bComputerPlays) expected.insert(expected.end(), k.asked.begin(), k.asked.end());
      EXPECT_EQ(m_host.calls, expected);
      m_host.calls.clear();
      m_turn.RunEventChecker(k.checker);
      EXPECT_TRUE(m_host.calls.empty()) << "once a campaign";
    }
  }
}

// Pemra's general events, run by the turn alone: on a low roll the player's historical general
// of loyalty 10 or less goes over to the capital of his strongest enemy, and the player hears of
// it once.
TEST_F(CampaignTurnTest, PemrasDisloyalGeneralGoesOverToTheEnemysCapital) {
  CCastle* pOwn = m_pCampaign->m_castleList.FindByID(1);
  CPerson* pGeneral = m_small.AddPerson(500, pOwn);
  pGeneral->m_bHistorical = true;
  pGeneral->m_nLoyalty = 10;
  m_pCampaign->m_nationList.GetNationByID(2)->m_nCapitalID = 2;
  DeclareWar(1, 2);
  int nChecks = 0;
  while (pGeneral->m_nNationID == 1 && nChecks < 200) {
    m_turn.RunEventChecker(CCampaignEvents::EChecker::GeneralPemra);
    ++nChecks;
  }
  ASSERT_EQ(pGeneral->m_nNationID, 2) << "after " << nChecks << " checks";
  EXPECT_EQ(pGeneral->GetBaseCastle(), m_pCampaign->m_castleList.FindByID(2));
  EXPECT_EQ(pGeneral->m_dwJobFlag, PERSON_JOB_GENERAL);
  EXPECT_EQ(std::count(m_host.calls.begin(), m_host.calls.end(), "general left 500"), 1);
  EXPECT_EQ(std::count(m_host.calls.begin(), m_host.calls.end(), "notice general event general leaving"), 1);
}

TEST_F(CampaignTurnTest, ANationEndedDuringTheCycleLosesItsTurnAndTheNoticeIsKept) {
  std::unique_ptr<CNation> pEnded;
  // Nation 3 ends while nation 2's army moves.
  m_host.onMoveFinished = [&](CWorldArmy& army) {
    if (army.m_nID != 9000) return;
    CNation* p3 = m_pCampaign->m_nationList.GetNationByID(3);
    m_pCampaign->m_nationList.m_lstNations.remove(p3);
    pEnded.reset(p3);
    m_turn.QueueNotice("nation ended", "3");
    ++m_turn.m_nAnnexationCount;
  };
  m_turn.RunCampaignCycle();
  ASSERT_TRUE(pEnded);
  for (const std::string& s : m_host.calls) EXPECT_NE(s, "active 3");
  EXPECT_NE(std::find(m_host.calls.begin(), m_host.calls.end(), "notice nation ended 3"), m_host.calls.end());
  // The end of the first cycle also tells of the new weapon's arrival (Irda's general events).
  EXPECT_EQ(m_turn.m_notices, (std::vector<std::string>{"nation ended: 3", "general event: rifle introduction"}));
  EXPECT_EQ(m_turn.m_nAnnexationCount, 1);
  EXPECT_FALSE(m_turn.m_bComputerTurn);
  // The ended nation's army stays where it was; its castle list still names the nation.
  m_small.m_campaign.m_nationList.Add(pEnded.release());
}

TEST_F(CampaignTurnTest, TheScreenStepsTheTurnOneMoveAtATimeAndACampaignLetGoOfStopsIt) {
  // A step ends after a nation without a move; the next runs up to the first army that must
  // move and leaves it to the caller.
  m_turn.ProcessEndTurn();
  EXPECT_TRUE(m_turn.m_bComputerTurn);
  EXPECT_EQ(m_turn.m_pMovingArmy, nullptr);
  EXPECT_EQ(m_host.calls.back(), "active 1");
  m_turn.ProcessEndTurn();
  EXPECT_EQ(m_turn.m_pMovingArmy, m_pMarching);
  EXPECT_EQ(m_pCampaign->m_nCurrentNationID, 2);
  // Its route was planned anew to its target before it set out.
  ASSERT_FALSE(m_pMarching->m_listPath.IsEmpty());
  EXPECT_EQ(m_pCampaign->m_landPathMap.PointToCell(m_pMarching->m_listPath.m_lstPoints.back()), CPoint2i(6, 2));

  // The campaign handed away (to a battle) takes the turn with it: nothing runs.
  CCampaignData* pHeld = m_pCampaign;
  m_pCampaign = nullptr;
  const size_t nCalls = m_host.calls.size();
  m_turn.ProcessEndTurn();
  m_turn.RunCampaignCycle();
  EXPECT_EQ(m_host.calls.size(), nCalls);

  // Back again, the rest of the computer's turns run from the nation where it stopped.
  m_pCampaign = pHeld;
  m_turn.FinishComputerTurns();
  EXPECT_FALSE(m_turn.m_bComputerTurn);
  EXPECT_EQ(std::count(m_host.calls.begin(), m_host.calls.end(), "move of 9000 over"), 1);
  EXPECT_EQ(CellOf(m_pMarching), CPoint2i(6, 2));
  EXPECT_EQ(m_host.calls.back(), "cycle finished");
}

TEST_F(CampaignTurnTest, AMarchThatMeetsAnEnemyStopsAndTheirEngagementIsFoughtAndCounted) {
  // Nation 3's army stands on the marching army's way, and the two nations are at war.
  DeclareWar(2, 3);
  const int32_t nBlocking = Army(3, 20003, Centre(5, 2))->m_nID;  // the loser may be gone after
  m_turn.RunCampaignCycle();

  EXPECT_EQ(m_turn.m_nEngagementCount, 1);
  const CCampaignEngagements::SEngagementRecord& rec = m_turn.Engagements().m_lastEngagement;
  EXPECT_TRUE(rec.bFought);
  EXPECT_FALSE(rec.bHandedOver);
  EXPECT_EQ(rec.attackerIDs, std::vector<int32_t>{9000});
  EXPECT_EQ(rec.defenderIDs, std::vector<int32_t>{nBlocking});
  EXPECT_LT(rec.nEndA + rec.nEndE, rec.nStartA + rec.nStartE);
  // The march stopped short of the enemy's cell; no player took part, so nothing was reported.
  EXPECT_GT(m_host.steps[9000], 0);
  if (m_small.m_campaign.m_worldArmyList.Contains(m_pMarching)) {
    EXPECT_LT(CellOf(m_pMarching).m_nX, 5);
    EXPECT_NE(std::find(m_host.calls.begin(), m_host.calls.end(), "move of 9000 over"), m_host.calls.end());
  }
  for (const std::string& c : m_host.calls) {
    EXPECT_EQ(c.rfind("report", 0), std::string::npos) << c;
    EXPECT_EQ(c.rfind("ask", 0), std::string::npos) << c;
  }
  EXPECT_FALSE(m_turn.m_bComputerTurn);
}

TEST_F(CampaignTurnTest, ThePlayerIsAskedToCommandHisArmysBattleUnlessTheComputerPlaysForHim) {
  struct Case {
    bool bAutoPlay;
    const char* pszTold;  // what the host was asked (null: nothing; the engagement was simulated)
    int nEngagements;
  };
  // The player's army with a standing order marches from cell (2, 5) at nation 2's army, which
  // stays on cell (2, 2).
  DeclareWar(1, 2);
  m_pMarching->m_listPath.RemoveAll();
  m_pMarching->m_ptTarget = m_pMarching->m_ptLocation;
  CWorldArmy* pPlayers = Army(1, 20010, Centre(2, 5));
  for (const Case& k : {Case{false, "ask 9002: 9002 against 9000", 0}, Case{true, nullptr, 1}}) {
    SCOPED_TRACE(k.bAutoPlay ? "auto-play" : "the player plays");
    m_host.calls.clear();
    m_turn.m_bAutoPlay = k.bAutoPlay;
    m_pCampaign->RemoveArmyFromCell(pPlayers, -1);
    pPlayers->SetLocation(Centre(2, 5));
    m_pCampaign->AddArmyToCell(pPlayers, -1);
    pPlayers->m_ptTarget = Centre(2, 2);
    pPlayers->m_listPath.RemoveAll();
    pPlayers->m_listPath.AddTail(Centre(2, 3));
    pPlayers->m_mapReachableCells.RemoveAll();
    pPlayers->m_dMovePointsLeft = 30.0;
    m_turn.RunCampaignCycle();
    if (k.pszTold)
      EXPECT_NE(std::find(m_host.calls.begin(), m_host.calls.end(), k.pszTold), m_host.calls.end());
    else
      for (const std::string& c : m_host.calls) EXPECT_NE(c.rfind("ask", 0), 0u) << c;
    EXPECT_EQ(m_turn.m_nEngagementCount, k.nEngagements);
    EXPECT_EQ(m_turn.m_pMovingArmy, nullptr);
    EXPECT_FALSE(m_turn.m_bComputerTurn);
    if (m_small.m_campaign.m_worldArmyList.Contains(pPlayers)) {
      EXPECT_GT(CellOf(pPlayers).m_nY, 2);
    }
    if (!k.bAutoPlay) {
      EXPECT_GT(m_host.steps[9002], 0);
      EXPECT_NE(std::find(m_host.calls.begin(), m_host.calls.end(), "move of 9002 over"), m_host.calls.end());
    }
  }
}

TEST_F(CampaignTurnTest, AnEngagementIsReportedToThePlayerAfterItsOutcomeOrHandedOverToBeFought) {
  DeclareWar(1, 2);
  CWorldArmy* pPlayers = Army(1, 20010, Centre(2, 3));
  for (const bool bSimulate : {false, true}) {
    SCOPED_TRACE(bSimulate ? "simulated" : "fought");
    m_host.calls.clear();
    CWorldArmyList attackers, defenders;
    attackers.Add(pPlayers);
    defenders.Add(m_pMarching);
    m_turn.Engagements().HandleEngagement(attackers, defenders, pPlayers, bSimulate, false, -1, 0, -1, 1.0);
    ASSERT_GE(m_host.calls.size(), 1u);
    if (bSimulate) {
      // From the player's side before the outcome (the loser breaks up or retreats), shown once
      // it is applied.
      ASSERT_GE(m_host.calls.size(), 2u);
      EXPECT_EQ(m_host.calls[0].rfind("report 9002", 0), 0u) << m_host.calls[0];
      EXPECT_EQ(m_host.calls.back(), "settled");
      for (size_t n = 1; n + 1 < m_host.calls.size(); ++n)
        EXPECT_NE(m_host.calls[n].find(" gone"), std::string::npos) << m_host.calls[n];
      EXPECT_EQ(m_turn.m_nEngagementCount, 1);
    } else {
      EXPECT_EQ(m_host.calls, (std::vector<std::string>{"fight 9002 against 9000"}));
      EXPECT_EQ(m_turn.m_nEngagementCount, 0);
    }
  }
}

TEST_F(CampaignTurnTest, ACastleBuildsOnAFreeSlotItsSuppliesPayForAndTheScreenIsTold) {
  // Brask castles have building slots.
  const ScopedGameFlags brask(GAMEFLAG_BRASK);
  CCastle* pCastle = m_pCampaign->m_castleList.FindByID(2);
  pCastle->m_pCampaignData = m_pCampaign;
  const int nType = 3;
  const int nPrice = CCastle::GetFacilityPrice(nType);
  ASSERT_GT(nPrice, 0);
  ASSERT_GT(pCastle->GetSizeClass(), 1);
  struct Case {
    const char* pszWhat;
    int nSlot;
    int32_t nSupplies;
    bool bFree;
    bool bBuilt;
    int32_t nSuppliesAfter;
  };
  const Case cases[] = {
      {"paid", 0, nPrice + 5, false, true, 5},
      {"slot taken", 0, nPrice + 5, false, false, nPrice + 5},
      {"short of supplies", 1, nPrice - 1, false, false, nPrice - 1},
      {"free", 1, 0, true, true, 0},
      {"slot outside the castle", pCastle->GetSizeClass(), nPrice, false, false, nPrice},
      {"no slot", -1, nPrice, false, false, nPrice},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pszWhat);
    m_host.calls.clear();
    pCastle->m_resource.m_nSupplies = k.nSupplies;
    const size_t nBlocks = pCastle->m_listFacilities.m_lstTerritories.size();
    CTerritory* pBlock = m_turn.BuildFacility(pCastle, nType, k.nSlot, k.bFree);
    EXPECT_EQ(pBlock != nullptr, k.bBuilt);
    EXPECT_EQ(pCastle->m_resource.m_nSupplies, k.nSuppliesAfter);
    EXPECT_EQ(pCastle->m_listFacilities.m_lstTerritories.size(), nBlocks + (k.bBuilt ? 1 : 0));
    if (!pBlock) {
      EXPECT_TRUE(m_host.calls.empty());
      continue;
    }
    EXPECT_EQ(pCastle->FindBlockInSlot(k.nSlot), pBlock);
    EXPECT_EQ(pBlock->m_nValueA, nType);
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"facility 3 at 2 slot " + std::to_string(k.nSlot)});
  }

  // In the castles' step of the computer's turn the castle builds on every free slot while its
  // supplies pay.
  m_host.calls.clear();
  pCastle->m_resource.m_nSupplies = 1000000;
  const int nFree = pCastle->GetSizeClass() - static_cast<int>(pCastle->m_listFacilities.m_lstTerritories.size());
  m_turn.AI_MainCastles();
  std::vector<std::string> facilities;
  for (const std::string& c : m_host.calls)
    if (c.rfind("facility ", 0) == 0) facilities.push_back(c);
  EXPECT_EQ(static_cast<int>(facilities.size()), nFree);
  EXPECT_EQ(m_turn.m_nFacilitiesBuilt, nFree);
  EXPECT_EQ(pCastle->GetFirstFreeSlot(), -1);
  EXPECT_LT(pCastle->m_resource.m_nSupplies, 1000000);
}

TEST_F(CampaignTurnTest, AnAnnexedNationEndsItsTreatiesAndHandsOverItsCastlesCapitalLast) {
  CNation* p2 = m_pCampaign->m_nationList.GetNationByID(2);
  CNation* p3 = m_pCampaign->m_nationList.GetNationByID(3);
  p3->m_nCapitalID = 3;
  m_small.AddCastle(4, p3);
  p3->m_setAtWar.Insert(1);
  p3->m_setTradeTreaties.Insert(2);
  m_pCampaign->m_nationList.GetNationByID(1)->m_setAtWar.Insert(3);
  p2->m_setMilitaryTreaties.Insert(3);
  m_host.calls.clear();

  m_turn.ProcessNationAnnexation(p2, p3);

  // The notice first, while both nations exist; the capital changes hands last, each castle with
  // its own notice.
  const std::string strHandedOver = "notice castle handed over Unknown Castle from UnknownNation (3) to UnknownNation (2)";
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"notice annexation UnknownNation (3) into UnknownNation (2)",
                                                    "castle 4 to 2", strHandedOver, "castle 3 to 2", strHandedOver}));
  EXPECT_EQ(m_pCampaign->m_nationList.GetNationByID(3), nullptr);
  EXPECT_EQ(m_pCampaign->m_castleList.FindByID(3)->m_pNation, p2);
  EXPECT_EQ(m_pCampaign->m_castleList.FindByID(4)->m_pNation, p2);
  EXPECT_FALSE(m_pCampaign->m_nationList.GetNationByID(1)->m_setAtWar.Contains(3));
  EXPECT_FALSE(p2->m_setMilitaryTreaties.Contains(3));
  EXPECT_EQ(m_turn.m_nAnnexationCount, 1);
  EXPECT_EQ(m_turn.m_nClanChangeCount, 2);
  EXPECT_EQ(m_turn.m_notices.size(), 3u);
}

}  // namespace

// Whoever holds the campaign without a screen passes its calls to the turn; the notices and the
// consequences are the turn's.
TEST_F(CampaignTurnTest, TheCampaignsDeathsAndCapturesAreNoticedAndKeepTheirConsequencesWithoutAScreen) {
  CCampaignData& c = *m_pCampaign;
  auto noticed = [&](const std::string& s) {
    return std::find(m_turn.m_notices.begin(), m_turn.m_notices.end(), s) != m_turn.m_notices.end();
  };
  CPerson* pOwn = m_small.AddPerson(501, c.m_castleList.FindByID(1));
  CPerson* pForeign = m_small.AddPerson(502, c.m_castleList.FindByID(2));
  CPerson* pFellow = m_small.AddPerson(503, c.m_castleList.FindByID(2));
  CPerson* pOther = m_small.AddPerson(504, c.m_castleList.FindByID(3));
  for (CPerson* p : {pOwn, pForeign}) p->m_nLeadership = 95;
  for (CPerson* p : {pFellow, pOther}) p->m_nSpareValueF = 50;

  // A removal is no news; a notable person's death is, the player's own waiting at his castle.
  EXPECT_FALSE(m_turn.OnPersonDied(*pForeign, 0).bReport);
  EXPECT_TRUE(m_turn.m_notices.empty());
  const CCampaignTurn::SDeathNews own = m_turn.OnPersonDied(*pOwn, 7);
  EXPECT_TRUE(own.bReport && own.bOwn);
  EXPECT_TRUE(noticed("person died (own nation): 501 cause 7"));
  const CCampaignTurn::SDeathNews foreign = m_turn.OnPersonDied(*pForeign, 7);
  EXPECT_TRUE(foreign.bReport && !foreign.bOwn);
  EXPECT_FALSE(m_turn.OnPersonDied(*pFellow, 7).bReport);
  // A ruler's death shakes every person of his nation, no one of another.
  (void)m_turn.OnPersonDied(*c.m_personList.FindById(10002), 7);
  EXPECT_TRUE(noticed("ruler died: 10002 of nation 2"));
  EXPECT_EQ(pFellow->m_nSpareValueF, 1);
  EXPECT_EQ(pOther->m_nSpareValueF, 50);

  // A notable person of the player's with a post is news when captured; one without a post or of
  // another nation is not.
  CPerson* pGeneral = m_small.AddPerson(505, c.m_castleList.FindByID(1));
  CPerson* pFree = m_small.AddPerson(506, c.m_castleList.FindByID(1), PERSON_JOB_FREE);
  for (CPerson* p : {pGeneral, pFree}) p->m_nLeadership = 95;
  EXPECT_TRUE(m_turn.OnPersonCaptured(*pGeneral));
  EXPECT_TRUE(noticed("person captured: 505"));
  EXPECT_FALSE(m_turn.OnPersonCaptured(*pFree));
  EXPECT_FALSE(m_turn.OnPersonCaptured(*pForeign));
  // Under the computer no one's coming of age is news.
  m_turn.m_bAutoPlay = true;
  EXPECT_FALSE(m_turn.OnPersonCameOfAge(*pOwn));

  // The old Velmar lord's death in Teleth service, while Velmar wars on Teleth, asks once a
  // campaign, and the mark is kept in the campaign.
  CNation* pTeleth = m_small.AddNation(11);
  CNation* pVelmar = m_small.AddNation(12);
  CPerson* pLord = m_small.AddPerson(312, m_small.AddCastle(11, pTeleth));
  pVelmar->m_setAtWar.Insert(11);
  EXPECT_TRUE(m_turn.OnPersonDied(*pLord, 7).bAskAfterOldVelmarLord);
  EXPECT_TRUE(c.m_bMarkerB & WRLD_MARK_RULER_DEATH_ASKED);
  EXPECT_TRUE(noticed("old Velmar lord died: 312"));
  EXPECT_FALSE(m_turn.OnPersonDied(*pLord, 7).bAskAfterOldVelmarLord);
}
