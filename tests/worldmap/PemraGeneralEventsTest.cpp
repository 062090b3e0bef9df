// The general events of Pemra on the sample campaign: the general of loyalty 10 or less who goes
// over to the enemy, and the daughter's gift, which comes however many items the nation holds.
#include <gtest/gtest.h>

#include "campaign/Castle.h"
#include "campaigndlg/DlgSpecialItem.h"
#include "dialogs/DDDlgClickableImage.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "support/Variants.h"
#include "WorldMapTestSupport.h"

namespace {

// Repeats the variant's general-event check on a campaign whose persons, wars and items have been
// arranged so that one event can happen. Each test writes its preconditions straight into the
// campaign data, then hands a predicate to the fixture's loop, which runs the check until that
// predicate sees the outcome or the tries run out. The outcome is read from the nation id of a
// person or an item, and from the dialog the map mode has open at that moment.
class PemraGeneralEventsTest : public SampleCampaignMapTest {
 protected:
  // The variant is switched only after the base set-up has run. A failed assertion here keeps the
  // test body from running, so the tests use the player's nation and its ruler without checking
  // them again.
  void SetUp() override {
    SampleCampaignMapTest::SetUp();
    SetVariantFlag(EGameVariant::Pemra);
    ASSERT_NE(Player(), nullptr);
    ASSERT_NE(Player()->GetRuler(false), nullptr);
  }
  CNation* Player() { return Nation(C().m_nPlayerNationID); }
  // Checks until the predicate holds, at most n of them (the roll is the check's own).
  template <class F>
  int ChecksUntil(F done, int n) {
    for (int k = 1; k <= n; ++k) {
      W().CheckForGeneralEventsPemra();
      if (done()) return k;
      // Dialogs are dropped only after the predicate has looked, so it can still see what this
      // check opened. When it holds, the dialog stays open and the count, starting at 1, is
      // returned; 0 is left to mean that it never held.
      DropDialogs();
    }
    return 0;
  }
};

TEST_F(PemraGeneralEventsTest, AGeneralOfLoyaltyTenGoesOverOnALowRollAndElevenStays) {
  ASSERT_EQ(CDDModeWrld::GetEventCheckers(EGameVariant::Pemra, C().m_nPlayerNationID).front(),
            CDDModeWrld::EEventChecker::GeneralPemra);
  CPerson* pGeneral = nullptr;
  // The loop runs on after the pick, so everyone else in the nation ends at loyalty 90 and only
  // the chosen general can fall to the bound.
  for (CPerson* p : C().m_personList.m_lstPersons) {
    if (!p || p->m_nNationID != C().m_nPlayerNationID) continue;
    p->m_nLoyalty = 90;
    if (!pGeneral && p->m_dwJobFlag == PERSON_JOB_GENERAL && p->IsAvailable()) pGeneral = p;
  }
  ASSERT_NE(pGeneral, nullptr);
  pGeneral->m_bHistorical = true;
  CNation* pEnemy = nullptr;
  for (CNation* p : C().m_nationList.m_lstNations)
    if (p && p != Player() && p->GetCapital() && !pEnemy) pEnemy = p;
  ASSERT_NE(pEnemy, nullptr);
  Player()->m_setAtWar.Insert(pEnemy->m_nID);
  pEnemy->m_setAtWar.Insert(Player()->m_nID);
  const int32_t nOwn = Player()->m_nID;
  // Irda's bound of 30 is not Pemra's.
  pGeneral->m_nLoyalty = 11;
  EXPECT_EQ(ChecksUntil([&] { return pGeneral->m_nNationID != nOwn; }, 60), 0);
  pGeneral->m_nLoyalty = 10;
  bool bShown = false;
  const int nChecks = ChecksUntil(
      [&] {
        // Overwritten at every check, so the final value belongs to the check in which he changed
        // nation: dialog and defection must come together.
        auto* p = dynamic_cast<CDDDlgClickableImage*>(W().m_pCurrentDialog);
        bShown = p && p->m_anOwnerData[WRLD_DLG_CATEGORY] == WRLD_EVENT_GENERAL;
        return pGeneral->m_nNationID != nOwn;
      },
      60);
  ASSERT_GT(nChecks, 0);
  EXPECT_TRUE(bShown);
  EXPECT_EQ(pGeneral->m_dwJobFlag, PERSON_JOB_GENERAL);
  EXPECT_NE(pGeneral->m_nNationID, nOwn);
}

TEST_F(PemraGeneralEventsTest, ADaughtersGiftComesThoughTheNationHoldsManyUnclaimedItems) {
  CNation* pHers = nullptr;
  for (CNation* p : C().m_nationList.m_lstNations)
    if (p && p != Player() && p->GetCapital() && p->GetRuler(false) && !pHers) pHers = p;
  ASSERT_NE(pHers, nullptr);
  CCastle* pHerCastle = pHers->GetCapital();
  for (CNation* p : {Player(), pHers}) p->m_setAtWar.RemoveAll();
  // The sample's items lie free in her nation's capital; six more, given to the player's nation,
  // lie unclaimed (Irda's gifts stop at five).
  for (CSpecialItem* p : C().m_specialItemList.m_lstItems) {
    p->m_nOwnerID = -1;
    p->m_bClaimed = false;
    p->m_nNationID = -1;
    p->m_nCastleID = pHerCastle->m_nID;
  }
  ASSERT_FALSE(C().m_specialItemList.m_lstItems.empty());
  for (int32_t id = 9101; id < 9107; ++id) {
    auto* p = new CSpecialItem;
    p->m_nID = id;
    p->m_nOwnerID = -1;
    p->m_nNationID = Player()->m_nID;
    C().m_specialItemList.m_lstItems.push_back(p);
  }
  CPerson* pDaughter = C().CreatePerson(9001);
  pDaughter->m_nFatherID = Player()->GetRulerID(false);
  pDaughter->m_bMale = 0;
  pDaughter->m_nBirthYear = C().m_date.m_nYear - 20;
  pDaughter->m_nNationID = pHers->m_nID;
  pDaughter->m_nSpouseID = pHers->GetRulerID(false);
  pHerCastle->AddPerson(pDaughter);
  // The amount passed is the gap to 20; a friendship of 55, for instance, gives -35.
  pHers->AdjustFriendship(Player(), 20 - pHers->GetFriendship(Player()), 0);
  auto given = [&] {
    int n = 0;
    for (const CSpecialItem* p : C().m_specialItemList.m_lstItems) n += p->m_nNationID == Player()->m_nID;
    return n;
  };
  ASSERT_EQ(given(), 6);
  bool bShown = false;
  ASSERT_GT(ChecksUntil(
                [&] {
                  // Unlike a plain assignment, this stays true once the dialog has been seen in
                  // any check.
                  bShown = bShown || dynamic_cast<CDlgSpecialItem*>(W().m_pCurrentDialog) != nullptr;
                  return given() > 6;
                },
                20),
            0);
  EXPECT_TRUE(bShown);
}

}  // namespace
