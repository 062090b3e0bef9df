// Visitors at the capitals of the sample campaign and a visitor's attempt on the player's ruler,
// on a map screen that is not started (no opening picture, so visitors may come).
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "campaign/Castle.h"
#include "campaigndlg/DlgNonVendorVisitor.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "support/Variants.h"
#include "WorldMapTestSupport.h"

namespace {

// The tests call the turn's steps directly and read what these leave in the campaign and in the
// dialog queue. They switch bits of g_dwGameFlags freely, because the base fixture's TearDown puts
// that word back.
class VisitorsTest : public SampleCampaignMapTest {
 protected:
  CNation* Player() { return Nation(C().m_nPlayerNationID); }
  CCastle* PlayersCapital() { return Player()->GetCapital(); }
  // The capital of the first other nation that has a capital and a ruler.
  CCastle* ForeignCapital() {
    for (CNation* n : C().m_nationList.m_lstNations)
      if (n && n != Player() && n->GetCapital() && n->GetRuler(false) && !n->GetCapital()->IsSpecialCastle())
        return n->GetCapital();
    return nullptr;
  }
  // Counts the visitor questions still waiting in the queue, not one on the screen. Nothing here
  // takes them out between visits, so the count adds up over a whole test and a 0 speaks for all
  // visits before it.
  int Asked() const {
    int n = 0;
    for (CDDDialog* p : m_pWorld->m_pendingDialogs.m_lstDialogs)
      if (dynamic_cast<CDlgNonVendorVisitor*>(p)) ++n;
    return n;
  }
  // The visitor the step made and at once belongs to the capital's nation.
  CPerson* Visit(CCastle* pCapital, int nGuests) {
    // Taken before the call, so that a null result must leave the campaign's list as long as it
    // was and a visitor must add exactly one person.
    const int nBefore = C().m_personList.GetCount();
    CPerson* p = W().m_turn.HandleVisitorsAtCapital(pCapital, nGuests);
    EXPECT_EQ(C().m_personList.GetCount(), nBefore + (p ? 1 : 0));
    if (p) {
      EXPECT_TRUE(pCapital->m_personList.Contains(p));
      EXPECT_EQ(p->m_nNationID, pCapital->GetNationID());
    }
    return p;
  }
  void SetTreasuryFlag(bool bGold) {
    if (bGold)
      g_dwGameFlags |= GAMEFLAG_NATIONAL_TREASURY;
    else
      g_dwGameFlags &= ~GAMEFLAG_NATIONAL_TREASURY;
  }
};

TEST_F(VisitorsTest, NoVisitorComesTo200GuestsNorEverInPemraAndOzul) {
  ASSERT_NE(PlayersCapital(), nullptr);
  // Five visits in a row, since a single null could also come from a random draw.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Visit(PlayersCapital(), 200), nullptr);
  for (EGameVariant v : {EGameVariant::Pemra, EGameVariant::Ozul}) {
    SetVariantFlag(v);
    // With 0 guests the number of guests cannot be what keeps the visitor away, which leaves the
    // variant.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Visit(PlayersCapital(), 0), nullptr) << VariantName(v);
  }
  // Without guests the chance is 200 in 200.
  SetVariantFlag(EGameVariant::Brask);
  // The same capital does get a visitor here, so the nulls above came from the guests and the
  // variants, not from the capital.
  EXPECT_NE(Visit(PlayersCapital(), 0), nullptr);
}

TEST_F(VisitorsTest, TheHoldBackCounterSendsTheBraskGuestAwayAndCountsDownToZero) {
  CCampaignTurn::GuestVisitorCooldown(C()) = 2;
  // The counter runs 2, 1, 0 over two visits. The visit that brings it to 0 is still held back, so
  // no question may be queued after either.
  for (uint32_t nLeft : {1u, 0u}) {
    CPerson* p = Visit(PlayersCapital(), 0);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->m_dwStatusFlags & PERSON_STATUS_GUEST);  // every Brask visitor is a guest
    EXPECT_EQ(CCampaignTurn::GuestVisitorCooldown(C()), nLeft);
    EXPECT_EQ(Asked(), 0);
  }
  // At 0 it stays 0 however often the campaign's draw sends the guest away; the draw moves from
  // visit to visit, so some guest is asked, with the player's money as the amount.
  SetTreasuryFlag(true);
  Player()->m_nTreasury = 5000;
  // The loop stops at the first question, which is why exactly one is expected below. If all 40
  // guests were sent away, that check fails.
  for (int i = 0; i < 40 && Asked() == 0; ++i) {
    Visit(PlayersCapital(), 0);
    EXPECT_EQ(CCampaignTurn::GuestVisitorCooldown(C()), 0u);
  }
  ASSERT_EQ(Asked(), 1);
  // One question is known to wait, so the queue is not empty and back() is valid; the cast also
  // demands that the question stands last.
  auto* pAsk = dynamic_cast<CDlgNonVendorVisitor*>(W().m_pendingDialogs.m_lstDialogs.back());
  ASSERT_NE(pAsk, nullptr);
  // The question points at its visitor, so he must still belong to the campaign while it waits.
  EXPECT_TRUE(C().m_personList.Contains(pAsk->m_pVisitor));
}

TEST_F(VisitorsTest, APoorPlayerOrTheComputerPlayingEveryNationIsNeverAsked) {
  SetTreasuryFlag(true);
  Player()->m_nTreasury = 249;
  // Many visits, so that the draw which may send a guest away has ample chance to let one ask; 249
  // is one short of the 250 at which a question may open.
  for (int i = 0; i < 30; ++i) Visit(PlayersCapital(), 0);
  EXPECT_EQ(Asked(), 0);
  Player()->m_nTreasury = 5000;
  // With 5000 in the treasury poverty no longer explains a missing question; only the computer's
  // play does.
  W().m_turn.m_bAllNationsByComputer = true;
  for (int i = 0; i < 30; ++i) Visit(PlayersCapital(), 0);
  EXPECT_EQ(Asked(), 0);
  // Ulvo and Irda never ask.
  W().m_turn.m_bAllNationsByComputer = false;
  // The treasury stays at 5000 and the player plays again, so the variant alone must keep the
  // questions away.
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Irda}) {
    SetVariantFlag(v);
    for (int i = 0; i < 30; ++i) Visit(PlayersCapital(), 0);
    EXPECT_EQ(Asked(), 0) << VariantName(v);
  }
}

TEST_F(VisitorsTest, AComputerNationTakesABraskGuestAsAgentWhenItCanPayTheFee) {
  CCastle* pCapital = ForeignCapital();
  ASSERT_NE(pCapital, nullptr);
  CNation* pNation = pCapital->m_pNation;
  struct Case {
    bool bGold;
    int nMoney;
    bool bTaken;
  };
  // Both sides of the fee with each source of money: 250 is just enough and leaves 0, while 249 is
  // refused and stays 249.
  for (const Case& k : {Case{true, 250, true}, Case{true, 249, false}, Case{false, 250, true}, Case{false, 249, false}}) {
    SCOPED_TRACE(std::to_string(k.bGold) + " " + std::to_string(k.nMoney));
    SetTreasuryFlag(k.bGold);
    // The source not under test is set to 0, so the fee can come only from the other one: treasury
    // with the flag, the capital's supplies without it.
    pNation->m_nTreasury = k.bGold ? k.nMoney : 0;
    pCapital->m_resource.m_nSupplies = k.bGold ? 0 : k.nMoney;
    CPerson* p = Visit(pCapital, 0);
    ASSERT_NE(p, nullptr);
    if (!p->IsLivingAdult()) continue;  // a child is passed over
    EXPECT_EQ(p->m_dwJobFlag == PERSON_JOB_NINJA, k.bTaken);
    const int nLeft = k.bGold ? pNation->m_nTreasury : pCapital->m_resource.m_nSupplies;
    // A refused guest costs nothing; there is no part payment.
    EXPECT_EQ(nLeft, k.bTaken ? k.nMoney - 250 : k.nMoney);
  }
  // The guests of a computer nation are settled without the player, whether taken or not.
  EXPECT_EQ(Asked(), 0);
}

TEST_F(VisitorsTest, TheTurnsVisitorStepCountsGuestsAndVisitsEveryCapitalOnce) {
  int nCapitals = 0;
  for (const CCastle* k : C().m_castleList.m_lstCastles)
    if (k && !k->IsSpecialCastle() && k->IsCapital()) ++nCapitals;
  ASSERT_GT(nCapitals, 1);
  const int nBefore = C().m_personList.GetCount();
  W().m_turn.AI_MainVisitors();
  // Few guests in the sample: nearly every capital gets one.
  const int nNew = C().m_personList.GetCount() - nBefore;
  // A visit depends on a draw, so the test sets bounds rather than a number. More new persons than
  // capitals would mean that some capital was visited twice.
  EXPECT_GT(nNew, 0);
  EXPECT_LE(nNew, nCapitals);
}

TEST_F(VisitorsTest, ThePersonsStepTakesTheDeadOutOfTheCampaignAndTheirCastles) {
  CCastle* pCapital = ForeignCapital();
  ASSERT_NE(pCapital, nullptr);
  CPerson* pDead = nullptr;
  // The ruler is passed over so that his nation keeps its head and an ordinary person's death is
  // tested. The last match is taken.
  for (CPerson* p : pCapital->m_personList.m_lstPersons)
    if (p && p->m_bAlive && !p->IsRuler()) pDead = p;
  ASSERT_NE(pDead, nullptr);
  // Copied now because the step may delete the person; afterwards he is looked up by id and pDead
  // is not used again.
  const int32_t nDeadID = pDead->m_nID;
  pDead->m_bAlive = false;
  const int nBefore = C().m_personList.GetCount();
  W().m_turn.AI_MainPeople();
  EXPECT_EQ(C().m_personList.FindById(nDeadID), nullptr);
  EXPECT_EQ(C().m_personList.GetCount(), nBefore - 1);
  // Each castle keeps its own list of pointers to persons, so leaving the campaign's list is not
  // enough: no castle may still hold a dead one.
  for (const CCastle* k : C().m_castleList.m_lstCastles)
    for (const CPerson* p : k->m_personList.m_lstPersons) EXPECT_TRUE(p->m_bAlive) << p->m_nID;
}

TEST_F(VisitorsTest, TheAssassinationResultKeyFollowsTheAttemptsBits) {
  // Bit 0x01 marks the ruler's death and is set in the two successes alone. Among the failures
  // 0x24 carries 0x04 for the guards, 0x28 carries 0x08 for the double, and 0x20 with neither
  // falls to the ruler himself.
  const std::pair<int, const char*> cases[] = {
      {0x61, "LOCALTEXT_VISITORDLG_ASSASSIN_SUCCESS_BY_CHARM"},
      {0x81, "LOCALTEXT_VISITORDLG_ASSASSIN_SUCCESS_BY_FORCE"},
      {0x24, "LOCALTEXT_VISITORDLG_ASSASSIN_BLOCKED_BY_GUARDS"},
      {0x28, "LOCALTEXT_VISITORDLG_ASSASSIN_BLOCKED_BY_DOUBLE"},
      {0x20, "LOCALTEXT_VISITORDLG_ASSASSIN_BLOCKED_BY_RULER"},
  };
  for (const auto& [nBits, pszKey] : cases)
    EXPECT_STREQ(CDDModeWrld::GetAssassinationResultKey(nBits), pszKey) << nBits;
}

TEST_F(VisitorsTest, AVisitorLetInKillsTheRulerOrIsTakenOutAndTheResultShows) {
  CPerson* pRuler = Player()->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  const int32_t nRulerID = pRuler->m_nID;
  struct Case {
    const char* name;
    int nVisitorSkill, nRulerSkill;
    bool bRulerDies;
  };
  // The order matters: both cases use the same ruler, so the one he survives must come first.
  for (const Case& k : {Case{"the ruler is far stronger", -1000, 200, false},
                        Case{"the visitor is far stronger", 1000, 0, true}}) {
    SCOPED_TRACE(k.name);
    CPerson* pVisitor = Visit(ForeignCapital(), 0);
    ASSERT_NE(pVisitor, nullptr);
    const int32_t nVisitorID = pVisitor->m_nID;
    // Skills this far apart, -1000 against 200 and 1000 against 0, are meant to settle the outcome
    // whatever the draw.
    pVisitor->m_nCombatSkill = k.nVisitorSkill;
    pRuler->m_nCombatSkill = k.nRulerSkill;
    const int nResult = W().HandleAssassinationAttempt(pVisitor);
    EXPECT_EQ((nResult & 1) != 0, k.bRulerDies);
    // Who dies leaves the campaign: the player's ruler waits for his successor.
    if (k.bRulerDies) {
      EXPECT_EQ(C().m_nFallenPlayerRulerID, nRulerID);
    } else {
      // Looked up by the id saved before the attempt, since pVisitor may no longer point at a
      // living object.
      EXPECT_EQ(C().m_personList.FindById(nVisitorID), nullptr);
      EXPECT_EQ(Player()->GetRuler(false), pRuler);
    }
    auto* pShown = dynamic_cast<CDDDlgClickableImage*>(W().m_pCurrentDialog);
    ASSERT_NE(pShown, nullptr);
    const char* pszKey = CDDModeWrld::GetAssassinationResultKey(nResult);
    EXPECT_EQ(pShown->m_nID, g_pLocalTextManager->FindByTag(pszKey));
    // Two failed look-ups could also be equal, so the id must be that of a text that exists.
    EXPECT_GE(pShown->m_nID, 0) << pszKey;
    ASSERT_NE(pShown->GetTextBlock(0), nullptr);
    // Clears the screen, so that the next case sees its own result and the last check can expect
    // no dialog.
    W().CloseDialog();
  }
  // Nothing happens without a visitor of the campaign.
  EXPECT_EQ(W().HandleAssassinationAttempt(nullptr), 0);
  EXPECT_EQ(W().m_pCurrentDialog, nullptr);
}

TEST_F(VisitorsTest, AVisitorQuestionOpensOnlyWhileThePlayerStillHasTheFeeAndShowsHisMoneyThen) {
  SetTreasuryFlag(true);
  CPerson* pVisitor = Player()->GetRuler(false);
  // Any person of the campaign serves as the visitor; this search matters only if the player's
  // nation has no ruler.
  for (CPerson* p : C().m_personList.m_lstPersons)
    if (!pVisitor && p) pVisitor = p;
  ASSERT_NE(pVisitor, nullptr);
  struct Case {
    EGameVariant v;
    int32_t nTreasury;
    bool bShown;
  } const kCases[] = {{EGameVariant::Brask, 249, false}, {EGameVariant::Brask, 250, true},
                      {EGameVariant::Irda, 100, false},  {EGameVariant::Pemra, 0, true},
                      {EGameVariant::Ozul, 0, true}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(static_cast<int>(k.v));
    SetVariantFlag(k.v);
    // Set again after the change of variant, so that the treasury is what counts in each case.
    SetTreasuryFlag(true);
    Player()->m_nTreasury = k.nTreasury;
    // Queued when the player had plenty.
    auto* pAsk = new CDlgNonVendorVisitor(pVisitor, 5000, true, 0);
    const bool bShown = W().PrepareVisitorQuestion(pAsk);
    EXPECT_EQ(bShown, k.bShown);
    if (bShown && k.v == EGameVariant::Brask) {
      ASSERT_NE(pAsk->GetTextBlock(VISITOR_TXT_AMOUNT), nullptr);
      // The amount is worked out anew when the question opens: 250, what the player has now, not
      // the 5000 it was queued with.
      EXPECT_EQ(std::u16string(pAsk->GetTextBlock(VISITOR_TXT_AMOUNT)->GetText()), u"250");
    }
    // PrepareVisitorQuestion does not take the dialog over, whatever it answers; the caller still
    // owns it.
    delete pAsk;
  }
  // Without the national treasury the capital's supplies count, from which the fee is paid; its
  // gold does not.
  SetVariantFlag(EGameVariant::Brask);
  SetTreasuryFlag(false);
  Player()->m_nTreasury = 0;
  // 300 of gold with no supplies opens nothing, while 300 of supplies with no gold does. The
  // treasury is 0 in both, so it cannot help.
  for (const auto& [nGold, nSupplies, bShown] : {std::tuple{300, 0, false}, std::tuple{0, 300, true}}) {
    SCOPED_TRACE(nGold);
    PlayersCapital()->m_resource.m_nGold = nGold;
    PlayersCapital()->m_resource.m_nSupplies = nSupplies;
    auto* pAsk = new CDlgNonVendorVisitor(pVisitor, 5000, true, 0);
    EXPECT_EQ(W().PrepareVisitorQuestion(pAsk), bShown);
    if (bShown) {
      ASSERT_NE(pAsk->GetTextBlock(VISITOR_TXT_AMOUNT), nullptr);
      EXPECT_EQ(std::u16string(pAsk->GetTextBlock(VISITOR_TXT_AMOUNT)->GetText()), u"300");
      // The fee comes out of the same supplies that let the question open, so the check and the
      // payment agree on the source.
      EXPECT_TRUE(W().m_turn.PayFromPlayerMoney(VISITOR_FEE));
      EXPECT_EQ(PlayersCapital()->m_resource.m_nSupplies, 300 - VISITOR_FEE);
    }
    delete pAsk;
  }
  // Other dialogs pass untouched.
  auto* pOther = new CDDDlgClickableImage(CPoint2i(0, 0), "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY",
                                          "", CPoint2i(50, 50), false);
  PlayersCapital()->m_resource.m_nGold = 0;
  EXPECT_TRUE(W().PrepareVisitorQuestion(pOther));
  delete pOther;
}

}  // namespace

TEST_F(VisitorsTest, AnUnmarriedRulerIsGivenASpouseOnlyUnderTheSwitch) {
  CCastle* pCapital = ForeignCapital();
  ASSERT_NE(pCapital, nullptr);
  CPerson* pRuler = pCapital->m_pNation->GetRuler(false);
  // Makes the ruler unmarried whatever the sample holds; -1 stands for no spouse.
  pRuler->m_nSpouseID = -1;
  // The fixture restores g_dwGameFlags but not this second word, so the test must put it back
  // itself.
  const uint32_t dwFlags2 = g_dwGameFlags2;
  g_dwGameFlags2 &= ~0x8u;
  EXPECT_EQ(W().m_turn.CreateRulersSpouse(*pRuler), nullptr);
  g_dwGameFlags2 |= 0x8u;
  const int nBefore = C().m_personList.GetCount();
  CPerson* pSpouse = W().m_turn.CreateRulersSpouse(*pRuler);
  // Restored before the ASSERT below, which leaves the test at once when it fails and would carry
  // the switch into later tests.
  g_dwGameFlags2 = dwFlags2;
  ASSERT_NE(pSpouse, nullptr);
  EXPECT_EQ(C().m_personList.GetCount(), nBefore + 1);
  // The marriage is kept on both sides, each holding the other's id.
  EXPECT_EQ(pRuler->m_nSpouseID, pSpouse->m_nID);
  EXPECT_EQ(pSpouse->m_nSpouseID, pRuler->m_nID);
  EXPECT_NE(pSpouse->m_bMale, pRuler->m_bMale);
  EXPECT_EQ(pSpouse->m_nNationID, pRuler->m_nNationID);
  EXPECT_EQ(pSpouse->m_nBaseCastleID, pCapital->m_nID);
  EXPECT_TRUE(pCapital->m_personList.Contains(pSpouse));
  EXPECT_EQ(pSpouse->m_dwJobFlag, PERSON_JOB_FAMILY_MEMBER);
  const int nAge = pSpouse->GetAge(INT32_MAX);
  EXPECT_TRUE(nAge >= 15 && nAge <= 30) << nAge;
  // Married now, he is given no other.
  g_dwGameFlags2 |= 0x8u;
  // The switch is on again for this call, so the null comes from the marriage and not from the
  // switch.
  EXPECT_EQ(W().m_turn.CreateRulersSpouse(*pRuler), nullptr);
  g_dwGameFlags2 = dwFlags2;
}
