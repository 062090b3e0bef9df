// The campaign event queue on the map: entries are taken one at a time, gone subjects and other
// nations' events are passed over, and the actions change the subject as they say.
#include <gtest/gtest.h>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/EventQueue.h"
#include "nations/EventRecord.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/NameLookup.h"
#include "WorldMapTestSupport.h"

namespace {

class EventQueueTest : public SampleCampaignMapTest {
 protected:
  // A definition of the campaign's event record with the trigger actions.
  CEventDefinition* Define(int32_t nID, std::initializer_list<int32_t> actions) {
    auto* d = new CEventDefinition;
    d->m_nID = nID;
    int i = 0;
    for (int32_t a : actions)
      if (i < 3) d->m_anTriggerActions[i++] = a;
    C().m_eventRecord.m_listDefinitions.AddTail(d);
    return d;
  }
  void Queue(int32_t nDefinition, int32_t nKind, int32_t nSubject, int32_t nAmount = 0, int32_t nCastle = -1) {
    auto* e = new CEventQueueEntry;
    e->m_nDefinitionID = nDefinition;
    e->m_nSubjectKind = nKind;
    e->m_nSubjectID = nSubject;
    e->m_anInts[0] = nAmount;
    e->m_anCastleIDs[0] = nCastle;
    W().m_eventQueue.AddTail(e);
  }
  CPerson* PersonOf(int32_t nNation) {
    for (CPerson* p : C().m_personList.m_lstPersons)
      if (p && p->m_nNationID == nNation && p->IsLivingAdult() && !p->IsRuler()) return p;
    return nullptr;
  }
};

TEST_F(EventQueueTest, EntriesOfGoneSubjectsAndOtherNationsArePassedOver) {
  CPerson* pOwn = PersonOf(C().m_nPlayerNationID);
  CPerson* pForeign = PersonOf(9);
  ASSERT_TRUE(pOwn && pForeign);
  Define(500, {3, -1});
  pOwn->m_nAmbition = 95;
  pForeign->m_nAmbition = 50;
  Queue(500, EVENT_SUBJECT_PERSON, 999999, 10);        // nobody
  Queue(500, EVENT_SUBJECT_PERSON, pForeign->m_nID, 10);  // another nation's: its actions run, it is not shown
  Queue(500, EVENT_SUBJECT_PERSON, pOwn->m_nID, 10);
  Queue(500, 7, pOwn->m_nID, 10);                        // no such kind
  W().TriggerNextEvent();
  ASSERT_NE(W().m_pCurrentEvent, nullptr);
  EXPECT_EQ(W().m_pCurrentEvent->m_nSubjectID, pOwn->m_nID);
  EXPECT_EQ(pOwn->m_nAmbition, 99);  // kept within 1..99
  EXPECT_EQ(pForeign->m_nAmbition, 60);
  EXPECT_EQ(W().m_eventQueue.GetCount(), 1);
  // The last entry is passed over, and an empty queue leaves nothing current.
  W().TriggerNextEvent();
  EXPECT_EQ(W().m_pCurrentEvent, nullptr);
  EXPECT_EQ(W().m_eventQueue.GetCount(), 0);
  W().TriggerNextEvent();
  EXPECT_EQ(W().m_pCurrentEvent, nullptr);
}

TEST_F(EventQueueTest, ActionsChangeTheSubjectAndMissingOnesDoNothing) {
  CPerson* pOwn = PersonOf(C().m_nPlayerNationID);
  ASSERT_NE(pOwn, nullptr);
  CCastle* pCastle = C().m_castleList.FindByID(13);
  ASSERT_TRUE(pCastle && pCastle->m_pNation);
  Define(501, {2, 5, 6});
  const int32_t nA = pOwn->m_nTraitA, nB = pOwn->m_nIntegrity, nGold = pCastle->m_pNation->m_nTreasury;
  Queue(501, EVENT_SUBJECT_PERSON, pOwn->m_nID, -7, 13);
  W().TriggerNextEvent();
  EXPECT_EQ(pOwn->m_nTraitA, nA - 7);
  EXPECT_EQ(pOwn->m_nIntegrity, nB - 7);
  EXPECT_EQ(pCastle->m_pNation->m_nTreasury, nGold - 7);
  // Unknown action ids do nothing.
  const int32_t nAmbition = pOwn->m_nAmbition;
  W().ExecuteEventAction(11);
  W().ExecuteEventAction(-5);
  EXPECT_EQ(pOwn->m_nAmbition, nAmbition);
  // A new family member lives in a castle of the subject's nation, aged 15 to 30.
  const int nPersons = C().m_personList.GetCount();
  W().ExecuteEventAction(7);
  ASSERT_EQ(C().m_personList.GetCount(), nPersons + 1);
  CPerson* pNew = C().m_personList.FindById(W().m_pCurrentEvent->m_anPersonIDs[1]);
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pNew->m_nNationID, pOwn->m_nNationID);
  const CCastle* pHome = C().m_castleList.FindByID(pNew->m_nBaseCastleID);
  ASSERT_NE(pHome, nullptr);
  EXPECT_EQ(pHome->GetNationID(), pOwn->m_nNationID);
  EXPECT_GE(pNew->GetAge(PERSON_CURRENT_YEAR), 15);
  EXPECT_LE(pNew->GetAge(PERSON_CURRENT_YEAR), 30);
  EXPECT_TRUE(pNew->m_dwJobFlag != 128 || pNew->m_nSpouseID == pOwn->m_nID);
}

TEST_F(EventQueueTest, TheTraitAndIntegrityActionsKeepTheRatingWithin1To99) {
  CPerson* pOwn = PersonOf(C().m_nPlayerNationID);
  ASSERT_NE(pOwn, nullptr);
  struct SCase {
    int32_t nStart, nAmount, nExpected;
  };
  const SCase kCases[] = {{95, 10, 99}, {5, -10, 1}, {50, -7, 43}, {99, 1000, 99}, {1, -1000, 1}};
  int32_t nEvent = 510;
  for (const SCase& c : kCases) {
    pOwn->m_nTraitA = pOwn->m_nIntegrity = c.nStart;
    Define(nEvent, {2, 5});
    Queue(nEvent, EVENT_SUBJECT_PERSON, pOwn->m_nID, c.nAmount);
    W().TriggerNextEvent();
    EXPECT_EQ(pOwn->m_nTraitA, c.nExpected) << c.nStart << " + " << c.nAmount;
    EXPECT_EQ(pOwn->m_nIntegrity, c.nExpected) << c.nStart << " + " << c.nAmount;
    ++nEvent;
  }
}

TEST_F(EventQueueTest, AGovernorRebelsByAnEventOnlyWhileHisIntegrityStaysWithin90) {
  // A disloyal governor of a castle that is not the capital.
  CPerson* pGovernor = nullptr;
  for (CPerson* p : C().m_personList.m_lstPersons) {
    const CCastle* pBase = p ? p->GetBaseCastle() : nullptr;
    if (p && p->m_nNationID == C().m_nPlayerNationID && p->IsLivingAdult() && !p->IsRuler() && pBase &&
        !pBase->IsCapital() && (p->m_dwJobFlag & PERSON_JOB_GOVERNMENT_MASK)) {
      pGovernor = p;
      break;
    }
  }
  ASSERT_NE(pGovernor, nullptr);
  pGovernor->m_nLoyalty = 10;
  pGovernor->m_nIntegrity = 85;
  const int32_t nNation = pGovernor->m_nNationID;
  const int nNations = C().m_nationList.GetCount();
  // Action 5 first raises the rating a rebel must keep at most 90: action 1 then does nothing.
  Define(502, {5, 1, -1});
  Queue(502, EVENT_SUBJECT_PERSON, pGovernor->m_nID, 6);
  W().TriggerNextEvent();
  EXPECT_EQ(pGovernor->m_nIntegrity, 91);
  EXPECT_EQ(pGovernor->m_nNationID, nNation);
  EXPECT_EQ(C().m_nationList.GetCount(), nNations);
  // Lowered again, he founds a nation of his own, which the map tells.
  Define(503, {5, 1, -1});
  Queue(503, EVENT_SUBJECT_PERSON, pGovernor->m_nID, -1);
  W().TriggerNextEvent();
  EXPECT_EQ(C().m_nationList.GetCount(), nNations + 1);
  EXPECT_NE(pGovernor->m_nNationID, nNation);
  EXPECT_TRUE(pGovernor->IsRuler());
  EXPECT_NE(W().m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_NEW_NATION, 0u);
}

TEST_F(EventQueueTest, TheSubjectCastlesNameIsTheTextsFirstCastle) {
  CCastle* pCastle = C().m_castleList.FindByID(13);
  ASSERT_NE(pCastle, nullptr);
  const CTextBlock* pName = DLG_GetTextBlock(GAME_GetCityDisplayName(pCastle->GetName()));
  ASSERT_TRUE(pName && pName->HasText());
  std::u16string strName(pName->GetText());
  if (!strName.empty() && strName.back() == u'\n') strName.pop_back();
  ASSERT_FALSE(strName.empty());
  C().m_eventRecord.m_textParams.Clear();
  Define(504, {0, -1});
  Queue(504, EVENT_SUBJECT_CASTLE, 13);
  W().TriggerNextEvent();
  // The texts name it by their [C1] tag.
  char16_t out[256];
  C().m_eventRecord.m_textParams.Substitute(u"at [C1]", out, 256);
  EXPECT_EQ(std::u16string(out), u"at " + strName);
}

}  // namespace
