// The end of a turn's scripted events on the sample campaign: the checkers of each variant and
// clan, the answers' dispatch, rebellions, the special places and the court's question, and what
// the closing of the map's dialogs changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "campaign/CampaignDataList.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgConfirmRaiseMaxInventory.h"
#include "campaigndlg/DlgNewNation.h"
#include "campaigndlg/DlgRebellion.h"
#include "campaigndlg/DlgSpecialItem.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"
#include "worldmap/DDModeWrldPanelIds.h"
#include "WorldMapTestSupport.h"

namespace {

using Checker = CDDModeWrld::EEventChecker;
using YesHandler = CCampaignTurn::EEventYesHandler;

class ScriptedEventsTest : public SampleCampaignMapTest {
 protected:
  CCastle* Castle(int32_t nID) { return C().m_castleList.FindByID(nID); }
  CPerson* Person(int32_t nID) { return C().m_personList.FindById(nID); }

  // Every person based at the castle would turn against his ruler.
  void MakeDisloyal(int32_t nCastleID) {
    for (CPerson* p : C().m_personList.m_lstPersons)
      if (p && p->m_nBaseCastleID == nCastleID) {
        p->m_nLoyalty = 10;
        p->m_nIntegrity = 20;
        p->m_nIntelligence = 5;
      }
  }
  void Ally(int32_t a, int32_t b) {
    Nation(a)->m_setAtWar.Insert(b);
    Nation(b)->m_setAtWar.Insert(a);
  }
  // The castles' owners by id.
  std::map<int32_t, int32_t> Owners() {
    std::map<int32_t, int32_t> m;
    for (const CCastle* p : C().m_castleList.m_lstCastles) m[p->m_nID] = p->GetNationID();
    return m;
  }
  // Rebellion checks, each on a seed of its own, until one changes an owner (at most nTries).
  // The castles whose owner changed in that check.
  std::vector<int32_t> RebelUntilChange(int nTries) {
    for (int nSeed = 1; nSeed <= nTries; ++nSeed) {
      SeedRandomStream(0, static_cast<uint32_t>(nSeed));
      const auto before = Owners();
      W().CheckForRebellions();
      std::vector<int32_t> changed;
      for (const auto& [id, owner] : Owners())
        if (before.at(id) != owner) changed.push_back(id);
      if (!changed.empty()) return changed;
    }
    return {};
  }
  std::vector<CDlgRebellion*> RebellionNotices() {
    std::vector<CDlgRebellion*> out;
    for (CDDDialog* p : W().m_pendingDialogs.m_lstDialogs)
      if (auto* r = dynamic_cast<CDlgRebellion*>(p)) out.push_back(r);
    return out;
  }
  // The ruler's reigns begin at the campaign's date.
  void StartReignToday(const CPerson* pRuler) {
    ASSERT_NE(pRuler, nullptr);
    int n = 0;
    for (CHistoryRecord* p : C().m_historyList.m_lstRecords)
      if (p && p->m_nPersonID == pRuler->m_nID) p->m_dateStart = C().m_date, ++n;
    ASSERT_GT(n, 0);
  }
  template <class T>
  T* Pending() {
    for (CDDDialog* p : W().m_pendingDialogs.m_lstDialogs)
      if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
  }
  void ClearPending() {
    while (CDDDialog* p = W().m_pendingDialogs.PopFront()) delete p;
  }
};

TEST_F(ScriptedEventsTest, TheCheckersFollowTheVariantAndThePlayersClan) {
  const struct {
    EGameVariant v;
    int32_t nClan;
    std::vector<Checker> expected;
  } cases[] = {
      {EGameVariant::Ozul, 9, {Checker::Rebellions}},
      {EGameVariant::Pemra, 12, {Checker::GeneralPemra, Checker::Rebellions}},
      {EGameVariant::Irda, 9, {Checker::GeneralIrda, Checker::SpecialLocationsIrda, Checker::VarekClanIrda, Checker::Rebellions}},
      {EGameVariant::Irda, 12, {Checker::GeneralIrda, Checker::SpecialLocationsIrda, Checker::VelmarClanIrda, Checker::Rebellions}},
      {EGameVariant::Ulvo, 22, {Checker::GeneralIrda, Checker::SpecialLocationsIrda, Checker::DorrimClanIrda, Checker::Rebellions}},
      {EGameVariant::Ulvo, 10, {Checker::GeneralIrda, Checker::SpecialLocationsIrda, Checker::Rebellions}},
      {EGameVariant::Brask, 9, {Checker::GeneralBrask, Checker::VarekClanBrask, Checker::SpecialQuestionBrask, Checker::Rebellions}},
      {EGameVariant::Brask, 10, {Checker::GeneralBrask, Checker::QuelmClanBrask, Checker::SpecialQuestionBrask, Checker::Rebellions}},
      {EGameVariant::Brask, 11, {Checker::GeneralBrask, Checker::TelethClanBrask, Checker::SpecialQuestionBrask, Checker::Rebellions}},
      {EGameVariant::Brask, 12, {Checker::GeneralBrask, Checker::VelmarClanBrask, Checker::SpecialQuestionBrask, Checker::Rebellions}},
      // No clan events for the Dorrim clan in Brask, but the court's question still comes.
      {EGameVariant::Brask, 22, {Checker::GeneralBrask, Checker::SpecialQuestionBrask, Checker::Rebellions}},
      {EGameVariant::Brask, -1, {Checker::GeneralBrask, Checker::SpecialQuestionBrask, Checker::Rebellions}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CDDModeWrld::GetEventCheckers(c.v, c.nClan), c.expected)
        << VariantName(c.v) << " clan " << c.nClan;
}

TEST_F(ScriptedEventsTest, YesAnswersGoToTheHandlerOfTheirGroup) {
  const struct {
    EGameVariant v;
    int32_t nGroup;
    YesHandler expected;
  } cases[] = {
      {EGameVariant::Irda, 1, YesHandler::GeneralIrda},
      {EGameVariant::Irda, 2, YesHandler::VarekClanIrda},
      {EGameVariant::Irda, 4, YesHandler::VelmarClanIrda},
      {EGameVariant::Irda, 8, YesHandler::None},
      {EGameVariant::Irda, 16, YesHandler::None},
      {EGameVariant::Brask, 1, YesHandler::GeneralBrask},
      {EGameVariant::Brask, 2, YesHandler::VarekClanBrask},
      {EGameVariant::Brask, 4, YesHandler::VelmarClanBrask},
      {EGameVariant::Brask, 8, YesHandler::DorrimClanBrask},
      {EGameVariant::Brask, 16, YesHandler::VelmarClanBrask},
      {EGameVariant::Brask, 32, YesHandler::VelmarClanBrask},
      {EGameVariant::Brask, 64, YesHandler::None},
      {EGameVariant::Ulvo, 1, YesHandler::None},
      {EGameVariant::Pemra, 4, YesHandler::None},
      {EGameVariant::Ozul, 2, YesHandler::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CCampaignTurn::GetEventYesHandler(c.v, c.nGroup), c.expected)
        << VariantName(c.v) << " group " << c.nGroup;
}

TEST_F(ScriptedEventsTest, AnEventBackgroundTheVariantLacksIsThePlainDialogBackground) {
  // Ulvo's file table holds none of the event pictures of 10012..10060; its questions and
  // answers still stand on a picture with a size, so they can be seen and answered.
  struct Case {
    EGameVariant v;
    int32_t nFileID;
    bool bPlain;
  };
  for (const Case& k : {Case{EGameVariant::Ulvo, 10037, true}, Case{EGameVariant::Ulvo, 10012, true},
                        Case{EGameVariant::Irda, 10037, false}, Case{EGameVariant::Brask, 10246, true}}) {
    SetVariantFlag(k.v);
    const std::string strPath = CDDModeWrld::EventBackground(k.nFileID);
    EXPECT_EQ(strPath.find("dlg_bkgnd_default") != std::string::npos, k.bPlain)
        << VariantName(k.v) << " " << k.nFileID << ": " << strPath;
    std::unique_ptr<CDDDialog> pAsk(
        W().MakeEventQuestion("LOCALTEXT_Irda_EVENTS_VELMAR_QUESTION_BODY_DOUBLE", k.nFileID, 4));
    std::unique_ptr<CDDDialog> pAnswer(
        W().MakeEventAnswer(k.nFileID, "LOCALTEXT_Irda_EVENTS_VELMAR_ANSWER_BODY_DOUBLE_YES", false));
    for (const CDDDialog* p : {pAsk.get(), pAnswer.get()}) {
      EXPECT_GT(p->m_rect.GetRight() - p->m_rect.GetLeft(), 0) << VariantName(k.v) << " " << k.nFileID;
      EXPECT_GT(p->m_rect.GetBottom() - p->m_rect.GetTop(), 0) << VariantName(k.v) << " " << k.nFileID;
    }
  }
}

TEST_F(ScriptedEventsTest, UlvosItemGiftsStandOnAPictureAndCloseOnAClick) {
  // Ulvo's file table lacks the gifts' pictures too; a citizen's and a daughter's gift still
  // show a pop-up that has a size and closes on a click inside it.
  SetVariantFlag(EGameVariant::Ulvo);
  constexpr int32_t kPlayer = 12;
  C().m_nPlayerNationID = kPlayer;
  CNation* pPlayer = Nation(kPlayer);
  CNation* pHers = Nation(9);
  ASSERT_NE(pPlayer, nullptr);
  ASSERT_NE(pHers, nullptr);
  CPerson* pRuler = pPlayer->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  ASSERT_NE(pPlayer->GetCapital(), nullptr);
  ASSERT_NE(pHers->GetCapital(), nullptr);
  ASSERT_GE(C().m_specialItemList.m_lstItems.size(), 2u);
  for (CNation* p : {pPlayer, pHers}) p->m_setAtWar.RemoveAll();
  // One free item in each capital.
  int n = 0;
  for (CSpecialItem* p : C().m_specialItemList.m_lstItems) {
    p->m_nOwnerID = -1;
    p->m_nNationID = -1;
    p->m_bClaimed = false;
    p->m_nCastleID = (n++ % 2 ? pHers : pPlayer)->GetCapital()->m_nID;
  }
  for (CPerson* p : C().m_personList.m_lstPersons)
    if (p && p->m_nNationID == kPlayer) p->m_nLoyalty = 100;
  CPerson* pDaughter = C().CreatePerson(9001);
  pDaughter->m_nFatherID = pRuler->m_nID;
  pDaughter->m_bMale = 0;
  pDaughter->m_nBirthYear = C().m_date.m_nYear - 20;
  pDaughter->m_nNationID = 9;
  pDaughter->m_nSpouseID = pHers->GetRulerID(false);
  pHers->GetCapital()->AddPerson(pDaughter);
  pHers->AdjustFriendship(pPlayer, 20 - pHers->GetFriendship(pPlayer), 0);

  auto shown = [&]() -> CDlgSpecialItem* {
    if (auto* p = dynamic_cast<CDlgSpecialItem*>(W().m_pCurrentDialog)) return p;
    for (CDDDialog* q : W().m_pendingDialogs.m_lstDialogs)
      if (auto* p = dynamic_cast<CDlgSpecialItem*>(q)) return p;
    return nullptr;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> gifts = {
      {"citizen's",
       [&] {
         // The loyalty draw may fail once; the gift comes within a few checks.
         for (int k = 0; k < 5 && !shown(); ++k)
           W().GiveCitizensGift(*pPlayer, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SPECIAL_ITEM_CITIZEN");
       }},
      {"daughter's",
       [&] {
         W().GiveDaughtersGift(*pPlayer, 33, 0, true, "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER");
       }},
  };
  for (const auto& [pszGift, give] : gifts) {
    DropDialogs();
    give();
    CDlgSpecialItem* pGift = shown();
    ASSERT_NE(pGift, nullptr) << pszGift;
    const CRect2i& r = pGift->m_rect;
    EXPECT_GT(r.GetRight() - r.GetLeft(), 0) << pszGift;
    EXPECT_GT(r.GetBottom() - r.GetTop(), 0) << pszGift;
    EXPECT_FALSE(pGift->IsCloseRequested()) << pszGift;
    Click(*pGift, CPoint2i((r.GetLeft() + r.GetRight()) / 2, (r.GetTop() + r.GetBottom()) / 2));
    EXPECT_TRUE(pGift->IsCloseRequested()) << pszGift;
  }
}

TEST_F(ScriptedEventsTest, EveryClosingEmptiesTheChangedPersons) {
  SetVariantFlag(EGameVariant::Irda);
  CPerson* pMarked = Person(10020);
  ASSERT_NE(pMarked, nullptr);
  const struct {
    const char* pszWhat;
    std::function<CDDDialog*()> make;
  } cases[] = {
      {"an event question",
       [&] { return W().MakeEventQuestion("LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_PROMOTE_CHRISTIAN", 10021, 1); }},
      {"a picture pop-up", [] { return new CDDDlgClickableImage(10015, CPoint2i(213, 171), false); }},
      {"a dialog the map takes no answer from", [] { return new CDDDialog(CPoint2i(0, 0), 9999, false); }},
  };
  for (const auto& k : cases) {
    C().m_listChangedPersons.AddTail(pMarked);
    Close(k.make());
    EXPECT_EQ(C().m_listChangedPersons.GetCount(), 0) << k.pszWhat;
    EXPECT_NE(Person(10020), nullptr) << k.pszWhat;  // emptied, not deleted
    DropDialogs();
  }
}

TEST_F(ScriptedEventsTest, AGovernorFoundsANewNationAndItsNoticeClearsTheAlert) {
  // Nobody is at war with the player: there is no nation to defect to.
  for (CNation* p : C().m_nationList.m_lstNations) p->m_setAtWar.Erase(12);
  Nation(12)->m_setAtWar.RemoveAll();
  MakeDisloyal(13);
  const std::vector<int32_t> changed = RebelUntilChange(200);
  ASSERT_FALSE(changed.empty());
  EXPECT_NE(Castle(13)->GetNationID(), 12);
  // One rebellion in the check, with one notice.
  const std::vector<CDlgRebellion*> notices = RebellionNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]->m_strMessageKey, "LOCALTEXT_STD_WRLD_REBELLIONDLG_MSG_DEFECT_TO_NEW_NATION");
  EXPECT_EQ(notices[0]->m_nType, DIALOG_TYPE_REBELLION);
  // The new nation is announced as every new nation is, in its own colour.
  auto* pNewNation = Pending<CDlgNewNation>();
  ASSERT_NE(pNewNation, nullptr);
  const CNation* pRebels = C().m_nationList.GetNationByID(Castle(13)->GetNationID());
  ASSERT_NE(pRebels, nullptr);
  for (const CNation* p : C().m_nationList.m_lstNations) {
    if (p != pRebels && !p->IsSpecialNation()) {
      EXPECT_NE(p->m_nColourID, pRebels->m_nColourID) << p->m_nID;
    }
  }
  EXPECT_TRUE(W().m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_NEW_NATION);
  Close(notices[0]);
  EXPECT_FALSE(W().m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_NEW_NATION);
}

// The notice of a new nation goes before what already waits; a nation that broke away from a
// neutral nation (left without a colour of its own) is not announced.
TEST_F(ScriptedEventsTest, TheNewNationNoticeComesFirstUnlessItsFormerNationIsNeutral) {
  for (const auto& [bNeutral, nCastle] : {std::pair{false, 13}, std::pair{true, 9}}) {
    ClearPending();
    // Every colour was freed this month: none can be given, and every nation turns neutral.
    if (bNeutral)
      for (int32_t nColour = 0; nColour < NATION_COLOUR_COUNT; ++nColour)
        C().m_mapFreedNationColors.SetAt(static_cast<uint32_t>(nColour), static_cast<uint32_t>(C().GetMonthCount()));
    auto* pWaiting = new CDDDialog(CPoint2i(0, 0), 9999, false);
    W().m_pendingDialogs.AddTail(pWaiting);
    CPerson* pRebel = Castle(nCastle)->m_pGovernor;
    ASSERT_NE(pRebel, nullptr);
    const CNation* pFormer = Nation(pRebel->m_nNationID);
    ASSERT_NE(W().CreateNewNationWithRuler(pRebel, SRebellionRecord{}), nullptr) << bNeutral;
    EXPECT_EQ(pFormer->m_nColourID == NATION_COLOUR_WHITE, bNeutral);
    if (bNeutral) {
      EXPECT_EQ(Pending<CDlgNewNation>(), nullptr);
      EXPECT_EQ(W().m_pendingDialogs.GetFirst(), pWaiting);
    } else {
      auto* pNotice = dynamic_cast<CDlgNewNation*>(W().m_pendingDialogs.GetFirst());
      ASSERT_NE(pNotice, nullptr);
      EXPECT_EQ(pNotice->m_pFormerNation, pFormer);
      const auto& queued = W().m_pendingDialogs.m_lstDialogs;
      EXPECT_NE(std::find(queued.begin(), queued.end(), pWaiting), queued.end());
    }
  }
  ClearPending();
}

TEST_F(ScriptedEventsTest, AGovernorBringsHisCityToThePlayerAtWarWithHisRuler) {
  Ally(9, 12);
  MakeDisloyal(9);
  ASSERT_FALSE(RebelUntilChange(200).empty());
  EXPECT_EQ(Castle(9)->GetNationID(), 12);
  const std::vector<CDlgRebellion*> notices = RebellionNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]->m_strMessageKey, "LOCALTEXT_STD_WRLD_REBELLIONDLG_MSG_JOIN_US");
  EXPECT_STREQ(CDlgRebellion::GetSpokenLineFile(notices[0]->m_strMessageKey),
               "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_join_us.wav");
  EXPECT_GE(notices[0]->m_pGovernor->m_nLoyalty, 75);
  EXPECT_TRUE(W().m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_PEACEFUL_CHANGE);
  Close(notices[0]);
  EXPECT_FALSE(W().m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_PEACEFUL_CHANGE);
}

TEST_F(ScriptedEventsTest, OneRebellionATurnAndNeverTheRuler) {
  // The capital's best general is the ruler: it never rises, whatever his loyalty.
  MakeDisloyal(12);
  for (int nSeed = 1; nSeed <= 60; ++nSeed) {
    SeedRandomStream(0, static_cast<uint32_t>(nSeed));
    W().CheckForRebellions();
  }
  EXPECT_EQ(Castle(12)->GetNationID(), 12);
  EXPECT_TRUE(RebellionNotices().empty());
  // Two castles ready to rise: a check changes one of them at most.
  MakeDisloyal(13);
  MakeDisloyal(14);
  const std::vector<int32_t> changed = RebelUntilChange(200);
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(RebellionNotices().size(), 1u);
  const int nRisen = (Castle(13)->GetNationID() != 12) + (Castle(14)->GetNationID() != 12);
  EXPECT_EQ(nRisen, 1);
}

TEST_F(ScriptedEventsTest, TheQuelmCastleStaysLoyalBefore1560InTheClanStories) {
  // Castle 14 goes to the Quelm clan (10) with its persons.
  CCastle* p14 = Castle(14);
  Nation(12)->m_castleList.Remove(p14);
  p14->m_pNation = Nation(10);
  Nation(10)->m_castleList.Add(p14);
  for (CPerson* p : C().m_personList.m_lstPersons)
    if (p && p->m_nBaseCastleID == 14) p->m_nNationID = 10;
  MakeDisloyal(14);
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    SetVariantFlag(v);
    EXPECT_TRUE(RebelUntilChange(80).empty()) << VariantName(v);
  }
  SetVariantFlag(EGameVariant::Ulvo);
  EXPECT_FALSE(RebelUntilChange(200).empty());
  EXPECT_NE(p14->GetNationID(), 10);
}

TEST_F(ScriptedEventsTest, FullSupportFoundsANewNationOutsideBraskAndSometimesInBrask) {
  Ally(2, 12);
  const auto rise = [&](EGameVariant v, uint32_t nSeed) {
    // A fresh campaign each time: the rebel's castle and nation as they were.
    W().m_pCampaignData = nullptr;
    SetVariantFlag(EGameVariant::Brask);  // the sample slot is the Brask build's
    m_pCampaign.reset(SampleCampaign());
    W().m_pCampaignData = m_pCampaign.get();
    Ally(2, 12);
    SetVariantFlag(v);
    SeedRandomStream(0, nSeed);
    ClearPending();
    CPerson* pRebel = Castle(4)->m_pGovernor;
    W().CarryOutRebellion(Castle(4), pRebel, 100);
    return Castle(4)->GetNationID();
  };
  for (uint32_t nSeed = 1; nSeed <= 6; ++nSeed) {
    const int32_t nNow = rise(EGameVariant::Ulvo, nSeed);
    EXPECT_NE(nNow, 2);
    EXPECT_NE(nNow, 12) << "seed " << nSeed;  // a new nation, not the nation at war
  }
  std::set<bool> joined;
  for (uint32_t nSeed = 1; nSeed <= 40; ++nSeed) joined.insert(rise(EGameVariant::Brask, nSeed) == 12);
  EXPECT_EQ(joined.size(), 2u);  // both ways happen
}

TEST_F(ScriptedEventsTest, TheCourtsQuestionComesInTheEighthMonthAndItsChoiceArrivesFromTheEleventh) {
  CNation* pPlayer = Nation(12);
  CPerson* pRuler = pPlayer->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  StartReignToday(pRuler);
  // The persons the answers bring wait in castle 13 of the player.
  for (int32_t nID : {10020, 10021, 10022, 10023}) {
    CPerson* p = Person(nID);
    ASSERT_NE(p, nullptr);
    Castle(12)->m_personList.RemovePerson(p);
    p->m_nBaseCastleID = 13;
    p->m_dwJobFlag = PERSON_JOB_GENERAL;
    p->m_nBusyTurns = 3;
    Castle(13)->m_personList.AddTail(p);
  }
  // Month 7: nothing; month 8: the question.
  C().AdvanceMonths(7);
  W().m_turn.CheckForSpecialQuestionBrask();
  EXPECT_EQ(Pending<CDDDlgMessageWithOptions>(), nullptr);
  C().AdvanceMonths(1);
  W().m_turn.CheckForSpecialQuestionBrask();
  auto* pQuestion = Pending<CDDDlgMessageWithOptions>();
  ASSERT_NE(pQuestion, nullptr);
  EXPECT_EQ(pQuestion->m_nID, CDDModeWrld::WRLD_REQUEST_SPECIAL_QUESTION);
  // The second option.
  pQuestion->m_bConfirmed = true;
  pQuestion->m_nResultOption = 1;
  Close(pQuestion);
  EXPECT_EQ(pPlayer->m_dwEventFlags & 0x3C, 0x8u);
  // Nobody comes before the eleventh month.
  C().AdvanceMonths(2);
  W().m_turn.CheckForSpecialQuestionBrask();
  EXPECT_EQ(Person(10022)->m_nBaseCastleID, 13);
  C().AdvanceMonths(1);
  W().m_turn.CheckForSpecialQuestionBrask();
  CPerson* pArrived = Person(10022);
  EXPECT_EQ(pArrived->m_nBaseCastleID, pPlayer->GetCapital()->m_nID);
  EXPECT_EQ(pArrived->m_dwJobFlag, PERSON_JOB_NINJA);
  EXPECT_EQ(pArrived->m_nBusyTurns, 0);
  EXPECT_EQ(pPlayer->m_dwEventFlags & 0x3E, CDDModeWrld::WRLD_NATION_SPECIAL_ARRIVED);
  EXPECT_EQ(Person(10020)->m_nBaseCastleID, 13);
  // His pop-up tells the arrival, shows him and carries his spoken line.
  ASSERT_FALSE(W().m_pendingDialogs.m_lstDialogs.empty());
  auto* pNews = dynamic_cast<CDDDlgClickableImage*>(W().m_pendingDialogs.m_lstDialogs.back());
  ASSERT_NE(pNews, nullptr);
  EXPECT_EQ(pNews->m_pPerson, pArrived);
  EXPECT_TRUE(Carries(pNews, "LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_ARRIVAL_2"));
  EXPECT_TRUE(Carries(pNews, "LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_ARRIVAL_2_TALK"));
}

TEST_F(ScriptedEventsTest, TheCourtAsksNothingWhenTheEighthMonthIsPassedOver) {
  StartReignToday(Nation(12)->GetRuler(false));
  C().AdvanceMonths(9);
  W().m_turn.CheckForSpecialQuestionBrask();
  C().AdvanceMonths(3);
  W().m_turn.CheckForSpecialQuestionBrask();
  EXPECT_TRUE(W().m_pendingDialogs.m_lstDialogs.empty());
  EXPECT_EQ(Nation(12)->m_dwEventFlags & 0x3E, 0u);
}

TEST_F(ScriptedEventsTest, TheSpecialPlaceAsksOnTheFourthCountedCheckAndRewardsTheRightAnswer) {
  SetVariantFlag(EGameVariant::Brask);  // within one path cell: the map's grid decides
  CWorldArmy* pArmy = nullptr;
  for (CWorldArmy* p : C().m_worldArmyList.m_lstArmies)
    if (p && p->GetNationID() == 12) pArmy = p;
  ASSERT_NE(pArmy, nullptr);
  ASSERT_TRUE(C().m_landPathMap.HasGrid());
  pArmy->m_pPathMap = &C().m_landPathMap;
  // Place 8 (the gold).
  pArmy->SetLocation(CPoint2i(2277, 1515));
  const int nGold = Nation(12)->m_nTreasury;
  for (int i = 0; i < 3; ++i) W().m_turn.CheckForSpecialLocationsIrda();
  EXPECT_EQ(Pending<CDDDlgMessageWithOptions>(), nullptr);
  W().m_turn.CheckForSpecialLocationsIrda();
  auto* pQuestion = Pending<CDDDlgMessageWithOptions>();
  ASSERT_NE(pQuestion, nullptr);
  EXPECT_EQ(pQuestion->m_anOwnerData[WRLD_DLG_VALUE2], 0x80);
  EXPECT_EQ(C().m_dwEventFlags[CDDModeWrld::WRLD_EVENT_WORD_SPECIAL_PLACES], 0x80u);
  // The wrong answer brings nothing.
  SetVariantFlag(EGameVariant::Irda);
  pQuestion->m_bConfirmed = true;
  pQuestion->m_nResultOption = 0;
  Close(pQuestion);
  EXPECT_EQ(Nation(12)->m_nTreasury, nGold);
  // Asked once only: the army stays, nothing more is asked.
  ClearPending();
  SetVariantFlag(EGameVariant::Brask);
  for (int i = 0; i < 6; ++i) W().m_turn.CheckForSpecialLocationsIrda();
  EXPECT_EQ(Pending<CDDDlgMessageWithOptions>(), nullptr);
  // The right answer of place 8 is its second option.
  SetVariantFlag(EGameVariant::Irda);
  W().m_turn.HandleSpecialQuestionAnswerIrda(0x80, 2, pArmy->m_nID);
  EXPECT_EQ(Nation(12)->m_nTreasury, nGold + 10000);
  // No option, or an army that has gone: nothing.
  W().m_turn.HandleSpecialQuestionAnswerIrda(0x80, -1, pArmy->m_nID);
  W().m_turn.HandleSpecialQuestionAnswerIrda(0x80, 2, 99999);
  EXPECT_EQ(Nation(12)->m_nTreasury, nGold + 10000);
}

TEST_F(ScriptedEventsTest, TwoPlacesInReachCountTwiceAndTheCountSurvivesASave) {
  SetVariantFlag(EGameVariant::Irda);  // the army's reach map decides
  ASSERT_TRUE(C().m_landPathMap.HasGrid());
  const CPoint2i gods(3606, 2106);  // place 3, item 1
  const CPoint2i gold(2277, 1515);  // place 8
  auto armyOf12 = [&]() -> CWorldArmy* {
    for (CWorldArmy* p : C().m_worldArmyList.m_lstArmies)
      if (p && p->GetNationID() == 12) return p;
    return nullptr;
  };
  auto reachBoth = [&](CWorldArmy* pArmy) {
    pArmy->m_pPathMap = &C().m_landPathMap;
    pArmy->m_mapReachableCells.RemoveAll();
    for (const CPoint2i& pt : {gods, gold})
      pArmy->m_mapReachableCells.SetAt(
          static_cast<uint32_t>(C().m_landPathMap.CellToIndex(C().m_landPathMap.PointToCell(pt))), 1);
  };
  CWorldArmy* pArmy = armyOf12();
  ASSERT_NE(pArmy, nullptr);
  reachBoth(pArmy);
  const int32_t nArmyID = pArmy->m_nID;
  W().m_turn.CheckForSpecialLocationsIrda();
  EXPECT_EQ(pArmy->m_nSpecialLocationTurns, 2);
  EXPECT_EQ(Pending<CDDDlgMessageWithOptions>(), nullptr);

  // Saved and loaded, the army still counts its two checks.
  TempWorkDir dir;
  ASSERT_TRUE(W().SaveCampaignToPath("places.ste"));
  m_pCampaign.reset(CCampaignDataList::ReadOne("places.ste", C().m_nCampaignID));
  ASSERT_NE(m_pCampaign, nullptr);
  W().m_pCampaignData = m_pCampaign.get();
  pArmy = armyOf12();
  ASSERT_NE(pArmy, nullptr);
  EXPECT_EQ(pArmy->m_nID, nArmyID);
  EXPECT_EQ(pArmy->m_nSpecialLocationTurns, 2);
  reachBoth(pArmy);

  // The next check counts place 3 and then asks at place 8; the one after asks at place 3.
  W().m_turn.CheckForSpecialLocationsIrda();
  ASSERT_EQ(W().m_pendingDialogs.m_lstDialogs.size(), 1u);
  EXPECT_EQ(W().m_pendingDialogs.m_lstDialogs.front()->m_anOwnerData[WRLD_DLG_VALUE2], 0x80);
  W().m_turn.CheckForSpecialLocationsIrda();
  ASSERT_EQ(W().m_pendingDialogs.m_lstDialogs.size(), 2u);
  EXPECT_EQ(W().m_pendingDialogs.m_lstDialogs.back()->m_anOwnerData[WRLD_DLG_VALUE2], 0x4);
  EXPECT_EQ(C().m_dwEventFlags[CDDModeWrld::WRLD_EVENT_WORD_SPECIAL_PLACES], 0x84u);
  // Both answered: each answer rewards its own place once.
  const int nGold = Nation(12)->m_nTreasury;
  auto* pFirst = dynamic_cast<CDDDlgMessageWithOptions*>(W().m_pendingDialogs.m_lstDialogs.front());
  auto* pSecond = dynamic_cast<CDDDlgMessageWithOptions*>(W().m_pendingDialogs.m_lstDialogs.back());
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(pSecond, nullptr);
  for (auto* pQuestion : {pFirst, pSecond}) {
    pQuestion->m_bConfirmed = true;
    pQuestion->m_nResultOption = pQuestion == pFirst ? 1 : 0;  // the right options: 2 and 1
    Close(pQuestion);
  }
  EXPECT_EQ(Nation(12)->m_nTreasury, nGold + 10000);
  const CSpecialItem* pItem = C().m_specialItemList.FindById(1);
  ASSERT_NE(pItem, nullptr);
  EXPECT_EQ(pItem->m_nNationID, 12);
  // Away from every place the count starts again.
  pArmy->m_mapReachableCells.RemoveAll();
  W().m_turn.CheckForSpecialLocationsIrda();
  EXPECT_EQ(pArmy->m_nSpecialLocationTurns, 0);
}

TEST_F(ScriptedEventsTest, TheLargerInventoryOfferPaysFromTheTreasuryWithoutTheCapacity) {
  SetVariantFlag(EGameVariant::Irda);
  CCastle* pCastle = Castle(13);
  CPerson* pLord = pCastle->m_pGovernor;
  pCastle->m_resource.m_nGold = 5000;
  CNation* pPlayer = Nation(12);
  pPlayer->m_nTreasury = 3000;
  const int nArchers = pCastle->m_resource.m_nArchers;
  const int nCapacity = pCastle->GetResourceCapacity(3, true);
  const int nAmount = nCapacity + 500;  // more than the castle holds
  auto answer = [&](bool bYes, int nCost) {
    ClearPending();
    W().CloseDialog();
    CDDDialog* p = W().AskRaiseMaxInventory(pCastle, pLord, 3, nAmount, nCost);
    auto* pOffer = dynamic_cast<CDlgConfirmRaiseMaxInventory*>(p);
    EXPECT_NE(pOffer, nullptr);
    if (!pOffer) return;
    pOffer->m_bYes = bYes;
    // The offer is the current dialog; its closing acts on the answer.
    W().m_pCurrentDialog = nullptr;
    W().HandleDialogClosing(pOffer);
    delete pOffer;
  };
  answer(false, 1000);
  EXPECT_EQ(pPlayer->m_nTreasury, 3000);
  answer(true, 4000);  // the treasury cannot pay
  EXPECT_EQ(pPlayer->m_nTreasury, 3000);
  EXPECT_EQ(pCastle->m_resource.m_nArchers, nArchers);
  answer(true, 1000);
  EXPECT_EQ(pPlayer->m_nTreasury, 2000);
  EXPECT_EQ(pCastle->m_resource.m_nArchers, nArchers + nAmount);
  // A castle that cannot pay asks nothing: the notice comes instead.
  W().CloseDialog();
  pCastle->m_resource.m_nGold = 10;
  EXPECT_EQ(W().AskRaiseMaxInventory(pCastle, pLord, 3, 10, 11), nullptr);
  ASSERT_NE(W().m_pCurrentDialog, nullptr);
  EXPECT_EQ(W().m_pCurrentDialog->m_nType, DIALOG_TYPE_CLICKABLE_IMAGE);
  EXPECT_EQ(W().AskRaiseMaxInventory(pCastle, pLord, 6, 10, 1), nullptr);
}

TEST_F(ScriptedEventsTest, TreatyOffersSignAndClearTheirOwnAlertOnly) {
  CNation* pOffering = Nation(9);
  CNation* pPlayer = Nation(12);
  pOffering->m_setAtWar.Erase(12);
  pPlayer->m_setAtWar.Erase(9);
  const struct {
    const char* pszKey;
    int nKind;
    bool bYes;
    uint32_t dwCleared;
  } cases[] = {
      {"LOCALTEXT_STD_WRLD_TRADE_TREATY_OFFER", 3, true, 0},
      {"LOCALTEXT_STD_WRLD_TRADE_TREATY_OFFER", 3, false, 0},
      {"LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER_PRIME_MINISTER", 1, true, 0},
      {"LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER", 1, false, 0x2},
      {"LOCALTEXT_STD_WRLD_POLITICAL_TREATY_OFFER", 2, true, 0x4},
      {"LOCALTEXT_STD_WRLD_PEACE_TREATY_OFFER", 4, false, 0x8},
  };
  for (const auto& c : cases) {
    W().m_dwAlertFlags = 0xFFF;
    auto* pOffer = new CDDDlgConfirm(CPoint2i(213, 171), "", "", "", CPoint2i(50, 50),
                                     CPoint2i(333, 298), CPoint2i(433, 298), c.pszKey, false, 3, false);
    pOffer->m_nID = g_pLocalTextManager->FindByTag(c.pszKey);
    pOffer->m_anOwnerData[0] = pOffering->m_nID;
    pOffer->m_anOwnerData[1] = pPlayer->m_nID;
    pOffer->m_anOwnerData[2] = -1;
    pOffer->m_bYes = c.bYes;
    W().AskQuestion(pOffer, MakeCampaignQuestion(ECampaignQuestion::TreatyOffer, c.pszKey,
                                                 {pOffering->m_nID, pPlayer->m_nID, -1, c.nKind}));
    W().HandleDialogClosing(pOffer);
    delete pOffer;
    EXPECT_EQ(W().m_dwAlertFlags, 0xFFFu & ~c.dwCleared) << c.pszKey << (c.bYes ? " yes" : " no");
  }
  // The prime minister's military offer was signed; the trade treaty too.
  EXPECT_TRUE(pOffering->HasMilitaryTreatyWith(pPlayer));
  EXPECT_TRUE(pOffering->m_setTradeTreaties.Contains(pPlayer->m_nID));
}

}  // namespace
