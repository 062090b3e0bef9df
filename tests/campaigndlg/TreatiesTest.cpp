// The treaty question, the messenger's negotiation and its outcomes over a small campaign: the
// negotiation answered message by message as the palace's player would, the nations read after.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CampaignDlgTestSupport.h"
#include "NamedNations.h"
#include "campaigndlg/DDDlgConfirmTreaty.h"
#include "campaigndlg/DDDlgTreaties.h"
#include "campaigndlg/WorldModeInterface.h"
#include "dialogs/DDDialogList.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "engine2d/text/LocalTextManager.h"
#include "support/SmallCampaign.h"

namespace {

// The map as the treaty dialogs see it: its campaign.
class TreatyWorldMode : public CWorldModeInterface {
 public:
  CCampaignData* GetCampaignData() const override { return m_pCampaign; }
  CScene* GetMapScene() const override { return nullptr; }
  CPoint2i GetMapSize() const override { return CPoint2i(0, 0); }
  CWrldInfluenceMap* GetInfluenceMap() const override { return nullptr; }
  CPathMapInformation* GetPathTable() const override { return nullptr; }
  // This list belongs to the mode rather than to SmallCampaign, so rebuilding m_world in the
  // middle of a test leaves it as it is.
  CDDDialogList& GetPendingDialogs() override { return m_pending; }
  void OpenDialog(CDDDialog*) override {}
  CCampaignData* m_pCampaign = nullptr;
  CDDDialogList m_pending;
};

using EStep = CDDDlgTreaties::EStep;

// The player's nation A (1) and the nation addressed B (2), each with a capital and a ruler; A's
// messenger; no relation between them yet.
class TreatiesTest : public CampaignDlgTest {
 public:
  // The order matters: the world must exist before nations are added to it, and each nation before
  // its persons, because Person places them in the nation's first castle.
  void SetUp() override {
    CampaignDlgTest::SetUp();
    m_world = std::make_unique<SmallCampaign>();
    m_world->m_campaign.m_nPlayerNationID = 1;
    // The mode keeps a bare pointer into m_world, so it has to be set again whenever the world is
    // rebuilt.
    m_mode.m_pCampaign = &m_world->m_campaign;
    A = Nation(1, 1, 1);
    B = Nation(2, 2, 2);
    m_pRulerA = Person(100, A, PERSON_JOB_RULER);
    m_pRulerB = Person(200, B, PERSON_JOB_RULER);
    m_pMessenger = Person(101, A, PERSON_JOB_GENERAL);
    // This is the sum the cancel tests compare with to show that no gold was spent.
    A->m_nTreasury = 10000;
  }
  // Some tests call this and SetUp themselves to get a fresh campaign for each table row. After
  // the reset, treat A, B, the persons and the mode's campaign pointer as stale until SetUp has
  // run again.
  void TearDown() override {
    m_world.reset();
    CampaignDlgTest::TearDown();
  }
  CNation* Nation(int32_t nID, int32_t nFlag, int32_t nColour) {
    return AddNamedNation(*m_world, nID, nFlag, nColour);
  }
  CPerson* Person(int32_t nID, CNation* pNation, uint32_t dwJob) {
    // front() needs a nation that already holds a castle; a nation with an empty castle list must
    // not be passed here.
    CPerson* p = m_world->AddPerson(nID, pNation->m_castleList.m_lstCastles.front(), dwJob);
    Name(*p);
    return p;
  }
  // War is stored once on each side, and the two entries are independent. Inserting just one of
  // them gives the one-sided war that some tests build by hand.
  static void War(CNation* p, CNation* q) {
    p->m_setAtWar.Insert(q->m_nID);
    q->m_setAtWar.Insert(p->m_nID);
  }
  static void Allies(CNation* p, CNation* q) {
    p->m_setMilitaryTreaties.Insert(q->m_nID);
    q->m_setMilitaryTreaties.Insert(p->m_nID);
  }
  // Friendship both ways.
  static void Friends(CNation* p, CNation* q, int n) {
    p->m_mapFriendship.SetAt(static_cast<uint32_t>(q->m_nID), static_cast<uint32_t>(n));
    q->m_mapFriendship.SetAt(static_cast<uint32_t>(p->m_nID), static_cast<uint32_t>(n));
  }
  // A null messenger is allowed and stands for a negotiation without one. The caller owns the
  // dialog and should let it go before m_world is rebuilt, since it was opened on that world's
  // nations.
  std::unique_ptr<CDDDlgTreaties> Open(CPerson* pMessenger) {
    return std::make_unique<CDDDlgTreaties>(A, B, pMessenger, &m_mode, nullptr, true, true,
                                            CPoint2i(-1, -1));
  }
  static int32_t Index(const char* pszKey) { return g_pLocalTextManager->FindByTag(pszKey); }
  template <class T>
  static T* Child(CDDDlgTreaties& t) {
    // The result is null both when no child is open and when the child is of another type, so a
    // null check after this call also checks which kind of dialog came up.
    return dynamic_cast<T*>(t.GetChildDialog());
  }
  // The player picks option n (1-based) and confirms it with the OK button.
  static void Choose(CDDDlgTreaties& t, int32_t n) {
    auto* o = Child<CDDDlgMessageWithOptions>(t);
    ASSERT_NE(o, nullptr);
    // Option n is drawn as sprite n + 1, so option 1 is sprite 2. A missing sprite means the
    // option was not offered. The assertions here leave this helper, not the calling test.
    ASSERT_NE(o->GetSprite(n + 1), nullptr) << "option " << n;
    Click(t, Centre(*o, n + 1));
    ASSERT_EQ(o->m_nSelectedOption, n) << "option " << n << " not selected";
    Click(t, Centre(o->m_pOKButton));
    // The frames let the negotiation act on the answer and open its next message, so fetch the
    // child again afterwards instead of keeping the old pointer.
    Frame(t, 20);
  }
  static void Key(CDDDlgTreaties& t, char c) {
    // The cast through unsigned char keeps a character above 127 from being sign-extended into a
    // huge message parameter.
    Send(t, plat::WM_CHAR, static_cast<unsigned char>(c), 0);
    Frame(t, 20);
  }
  // The result pop-up is clicked away; the negotiation then closes.
  static void ClickAway(CDDDlgTreaties& t) {
    ASSERT_NE(Child<CDDDlgClickableImage>(t), nullptr);
    Click(t, CPoint2i(400, 300));
    Frame(t, 20);
    EXPECT_TRUE(t.IsCloseRequested());
  }
  static std::u16string Text(const CDDDialog& d, int32_t nID) {
    return d.GetTextBlockState(nID).strText;
  }
  static std::u16string TagText(const char* pszTag) {
    const CTextBlock* p = DLG_GetTextBlockByTag(pszTag);
    // A tag without a text block gives a visible marker, so a comparison with real text fails
    // readably instead of reading through null.
    return p ? std::u16string(p->GetText()) : u"<none>";
  }
  // Whether the text of the pop-up's blocks holds the tag's text (the blocks break lines).
  static bool Shows(const CDDDialog& d, const char* pszTag) {
    std::u16string want = TagText(pszTag);
    // Blocks 0 to 3 are searched; a message placed under a higher id, such as the question's block
    // 10, is not found here.
    for (int32_t id = 0; id < 4; ++id) {
      // This is a copy, so undoing the line breaks leaves the dialog alone: a block broken as
      // "make\npeace" is compared as "make peace".
      std::u16string s = Text(d, id);
      for (char16_t& c : s)
        if (c == u'\n') c = u' ';
      // The check for emptiness keeps an unused block from matching a tag whose text is itself
      // empty.
      if (!s.empty() && s == want) return true;
    }
    return false;
  }
  // A campaign seed whose next draw of 0..100 is the value (the nations' peace draw).
  void SeedCampaignDraw(int nValue) {
    // Seeds are tried from 1 upwards until one gives the value on its first draw. Each trial sets
    // the seed afresh, because the previous draw has changed it.
    for (int32_t s = 1; s < 100000; ++s) {
      m_world->m_campaign.m_nRandomSeed = s;
      if (m_world->m_campaign.GetRandomInt(0, 100) == nValue) {
        m_world->m_campaign.m_nRandomSeed = s;  // the draw moved the word on
        return;
      }
    }
    FAIL() << "no seed draws " << nValue;
  }

  std::unique_ptr<SmallCampaign> m_world;
  TreatyWorldMode m_mode;
  CNation* A = nullptr;
  CNation* B = nullptr;
  CPerson *m_pRulerA = nullptr, *m_pRulerB = nullptr, *m_pMessenger = nullptr;
};

TEST_F(TreatiesTest, OffersTheStepsThatSuitTheRelation) {
  struct Case {
    const char* name;
    // A plain function pointer accepts only lambdas without captures, which is why the fixture and
    // the extra nations are handed in as parameters.
    void (*relate)(TreatiesTest&, std::vector<CNation*>&);
    std::vector<EStep> steps;
  };
  using T = TreatiesTest;
  const Case cases[] = {
      {"at war both ways", [](T& t, auto&) { War(t.A, t.B); }, {EStep::STEP_MAKE_PEACE}},
      {"at peace without treaty", [](T&, auto&) {}, {EStep::STEP_DECLARE_WAR, EStep::STEP_SIGN_MILITARY}},
      {"allies, ruler without title 1", [](T& t, auto& extra) {
         Allies(t.A, t.B);
         War(t.A, extra[0]);
       },
       {EStep::STEP_DECLARE_WAR, EStep::STEP_BREAK_MILITARY}},
      {"allies, title 1, no enemy", [](T& t, auto&) {
         Allies(t.A, t.B);
         t.m_pRulerA->m_nTitle = 1;
       },
       {EStep::STEP_DECLARE_WAR, EStep::STEP_BREAK_MILITARY}},
      {"allies, title 1 and an enemy", [](T& t, auto& extra) {
         // The joint attack needs both conditions at once: the two rows above each lack one, the
         // title or the enemy, and get two steps, while this row gets three.
         Allies(t.A, t.B);
         t.m_pRulerA->m_nTitle = 1;
         War(t.A, extra[0]);
       },
       {EStep::STEP_DECLARE_WAR, EStep::STEP_BREAK_MILITARY, EStep::STEP_JOINT_ATTACK}},
      {"war declared by A only", [](T& t, auto&) { t.A->m_setAtWar.Insert(2); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest sets the fixture up once for the whole test, so each row rebuilds it by hand;
    // otherwise the wars and treaties of earlier rows would add up.
    TearDown();
    SetUp();
    // Nation 3 exists in every row, also where it is no enemy, so the rows differ in relations and
    // title but not in the nations present.
    std::vector<CNation*> extra = {Nation(3, 3, 3)};
    c.relate(*this, extra);
    auto t = Open(m_pMessenger);
    // The order counts as well, since a step's place in this list is the option number the player
    // picks.
    EXPECT_EQ(t->GetOfferedSteps(), c.steps);
    auto* o = Child<CDDDlgMessageWithOptions>(*t);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->m_nID, Index("LOCALTEXT_STD_TREATY_MAIN_MESSAGE"));
    // Step i is option i + 1 and so sprite i + 2. With two steps, sprites 2 and 3 must exist and 4
    // and 5 must not. Four places are checked, one more than the longest list in the table.
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(o->GetSprite(static_cast<int32_t>(i) + 2) != nullptr, i < c.steps.size()) << i;
    // Even the row without steps stays open: the player still has to leave the empty choice
    // himself.
    EXPECT_FALSE(t->IsCloseRequested());
  }
}

TEST_F(TreatiesTest, ShowsTheFriendlinessUnderTheMessage) {
  Friends(A, B, 37);
  auto t = Open(m_pMessenger);
  auto* o = Child<CDDDlgMessageWithOptions>(*t);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(Text(*o, 229), u"37 / 100");
  // The label, block 228, starts at the message's left edge and below it; the value, block 229,
  // follows on the same line to its right.
  EXPECT_EQ(o->GetTextBlockState(228).nX, o->GetTextBlockState(0).nX);
  EXPECT_GT(o->GetTextBlockState(228).nY, o->GetTextBlockState(0).nY);
  EXPECT_EQ(o->GetTextBlockState(229).nY, o->GetTextBlockState(228).nY);
  EXPECT_GT(o->GetTextBlockState(229).nX, o->GetTextBlockState(228).nX);
}

TEST_F(TreatiesTest, EveryWayBackLeavesTheNationsAsTheyWere) {
  // The same nation on both sides closes at once.
  {
    CDDDlgTreaties same(A, A, m_pMessenger, &m_mode, nullptr, true, true, CPoint2i(-1, -1));
    EXPECT_TRUE(same.IsCloseRequested());
    EXPECT_EQ(same.GetChildDialog(), nullptr);
    // Closing before any question was asked does not count as a cancellation, so m_bCancelled
    // stays false too.
    EXPECT_FALSE(same.m_bCancelled || same.m_bSucceeded || same.m_bMessengerExecuted || same.m_bMessengerKept);
  }
  // This suits just the ways back that begin without war or alliance. The last two blocks below
  // set up such relations themselves and so check the flags directly.
  auto unchanged = [&](const CDDDlgTreaties& t) {
    EXPECT_TRUE(t.IsCloseRequested());
    EXPECT_TRUE(t.m_bCancelled);
    EXPECT_FALSE(t.m_bSucceeded || t.m_bMessengerExecuted || t.m_bMessengerKept);
    EXPECT_FALSE(A->IsAtWarWith(B) || B->IsAtWarWith(A) || A->IsMilitaryAlly(B));
    EXPECT_EQ(A->m_nTreasury, 10000);
  };
  {
    SCOPED_TRACE("cancel button");
    auto t = Open(m_pMessenger);
    auto* o = Child<CDDDlgMessageWithOptions>(*t);
    Click(*t, Centre(o->m_pCancelButton));
    Frame(*t, 20);
    unchanged(*t);
  }
  {
    SCOPED_TRACE("no to the war");
    auto t = Open(m_pMessenger);
    // At peace the first option is the declaration of war.
    Choose(*t, 1);
    auto* q = Child<CDDDlgConfirmTreaty>(*t);
    ASSERT_NE(q, nullptr);
    Key(*t, 'n');
    unchanged(*t);
  }
  {
    SCOPED_TRACE("an empty choice confirmed");
    // A war entered on A's side alone offers no step, so OK is pressed with nothing selected, and
    // that must end as a cancellation.
    A->m_setAtWar.Insert(2);
    auto t = Open(m_pMessenger);
    auto* o = Child<CDDDlgMessageWithOptions>(*t);
    Click(*t, Centre(o->m_pOKButton));
    Frame(*t, 20);
    EXPECT_TRUE(t->m_bCancelled);
    EXPECT_TRUE(t->IsCloseRequested());
    // The entry is taken out again because the next block needs the two nations at peace to be
    // offered the joint attack.
    A->m_setAtWar.Erase(2);
  }
  {
    SCOPED_TRACE("cancel the target choice");
    // Alliance, title 1 and an enemy of A together bring up the joint attack as the third option.
    Allies(A, B);
    m_pRulerA->m_nTitle = 1;
    War(A, Nation(3, 3, 3));
    auto t = Open(m_pMessenger);
    Choose(*t, 3);
    auto* o = Child<CDDDlgMessageWithOptions>(*t);
    ASSERT_NE(o, nullptr);
    // The second choice is the same class of dialog as the first, so its id is what shows that the
    // negotiation has moved on to the targets.
    EXPECT_EQ(o->m_nID, Index("LOCALTEXT_STD_TREATY_OPTION_JOINT_MILITARY_ATTACK"));
    Click(*t, Centre(o->m_pCancelButton));
    Frame(*t, 20);
    EXPECT_TRUE(t->m_bCancelled);
    EXPECT_FALSE(t->m_bSucceeded);
    // Comparing A's target with B's shows that neither side alone was given one, without naming
    // the value that stands for no target.
    EXPECT_EQ(A->m_JointAttackInfo.m_nTargetNationID, B->m_JointAttackInfo.m_nTargetNationID);
    EXPECT_FALSE(A->m_JointAttackInfo.IsActive());
  }
}

TEST_F(TreatiesTest, DeclaringWarDecidesTheMessengersFateOnlyWhenThereIsOne) {
  // The cast gives both list entries the same type; a bare nullptr beside a CPerson* would keep
  // the list's type from being deduced.
  for (CPerson* pMessenger : {m_pMessenger, static_cast<CPerson*>(nullptr)}) {
    SCOPED_TRACE(pMessenger ? "with messenger" : "without messenger");
    // The first pass leaves both nations at war. Without erasing both entries, option 1 of the
    // second pass would be the peace offer.
    B->m_setAtWar.Erase(1);
    A->m_setAtWar.Erase(2);
    auto t = Open(pMessenger);
    Choose(*t, 1);
    auto* q = Child<CDDDlgConfirmTreaty>(*t);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->m_nID, Index("LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_DECLARE_WAR"));
    EXPECT_EQ(q->GetTextBlock(10), nullptr);  // no warning between strangers
    Key(*t, 'y');
    EXPECT_TRUE(A->IsAtWarWith(B));
    EXPECT_TRUE(B->IsAtWarWith(A));
    EXPECT_TRUE(t->m_bSucceeded);
    // The flags are added as 0 or 1: with a messenger exactly one must be set, whichever fate he
    // meets, and without one neither.
    EXPECT_EQ(t->m_bMessengerExecuted + t->m_bMessengerKept, pMessenger ? 1 : 0);
    auto* p = Child<CDDDlgClickableImage>(*t);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Shows(*p, "LOCALTEXT_STD_TREATY_DECLARE_WAR_RESULT"));
    EXPECT_EQ(p->GetSprite(0) != nullptr, pMessenger != nullptr);  // the speaker's portrait
    // The war is already in force while the result is on show; the click merely closes the
    // negotiation.
    EXPECT_FALSE(t->IsCloseRequested());
    ClickAway(*t);
  }
}

TEST_F(TreatiesTest, WarOnARecentAllyWarnsOfTheTreaty) {
  Allies(A, B);
  // Dating the treaty with the campaign's current day makes it as recent as it can be.
  A->m_mapMilitaryTreatyDates[2] = m_world->m_campaign.m_date;
  auto t = Open(m_pMessenger);
  Choose(*t, 1);
  auto* q = Child<CDDDlgConfirmTreaty>(*t);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->m_nID, Index("LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_DECLARE_WAR"));
  EXPECT_EQ(q->GetTextBlockState(CONFIRM_MESSAGE_ID).nY, 171 + 18);
  // With the warning, the question's own text moves to block 10, which starts at the message
  // block's left edge and stands below it. Between strangers block 10 does not exist.
  EXPECT_EQ(Text(*q, 10), TagText("LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_DECLARE_WAR"));
  EXPECT_EQ(q->GetTextBlockState(10).nX, q->GetTextBlockState(CONFIRM_MESSAGE_ID).nX);
  EXPECT_GT(q->GetTextBlockState(10).nY, q->GetTextBlockState(CONFIRM_MESSAGE_ID).nY);
}

TEST_F(TreatiesTest, BreakingTheTreatyReportsNoChangeForTheTurn) {
  Allies(A, B);
  auto t = Open(m_pMessenger);
  // For allies the first option is war and the second breaks the treaty.
  Choose(*t, 2);
  ASSERT_NE(Child<CDDDlgConfirmTreaty>(*t), nullptr);
  // The capital letter must answer yes just as the small one does in the other tests.
  Key(*t, 'Y');
  EXPECT_FALSE(A->IsMilitaryAlly(B));
  EXPECT_FALSE(B->IsMilitaryAlly(A));
  // Neither side may list the other among its broken treaties, although the alliance has just
  // ended on both sides.
  EXPECT_FALSE(A->m_setBrokenMilitaryTreaties.Contains(2));
  EXPECT_FALSE(B->m_setBrokenMilitaryTreaties.Contains(1));
  EXPECT_TRUE(t->m_bSucceeded);
  EXPECT_EQ(t->m_bMessengerExecuted + t->m_bMessengerKept, 1);
  ClickAway(*t);
}

TEST_F(TreatiesTest, ARulerWithTitle1SignsTheMilitaryTreatyAndTheMessengerStays) {
  m_pRulerA->m_nTitle = 1;
  auto t = Open(m_pMessenger);
  Choose(*t, 2);
  auto* q = Child<CDDDlgConfirmTreaty>(*t);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->m_nID, Index("LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_SIGN_MILITARY"));
  Key(*t, 'y');
  EXPECT_TRUE(A->IsMilitaryAlly(B));
  EXPECT_TRUE(B->IsMilitaryAlly(A));
  EXPECT_TRUE(t->m_bSucceeded);
  // Here the messenger's fate is fixed, so each flag is checked by itself; after a war or a broken
  // treaty just their sum is certain.
  EXPECT_TRUE(t->m_bMessengerKept);
  EXPECT_FALSE(t->m_bMessengerExecuted);
  EXPECT_TRUE(Shows(*Child<CDDDialog>(*t), "LOCALTEXT_STD_TREATY_NEGOTIATE_SIGN_MILIT_SUCC"));
  ClickAway(*t);
}

// The peace in both families of builds: Pemra, Brask and Ozul take the price at once; Ulvo and
// Irda ask the player first.
TEST_F(TreatiesTest, PeaceCostsItsPriceAndNeverMoreThanTheTreasury) {
  struct Case {
    const char* name;
    EGameVariant variant;
    int friendship;   // B's friendship towards A decides B's answer
    int32_t treasury;
    const char* result;  // the pop-up's message; null: the gold question comes first
    bool peace;
  };
  // The rows cross the two ways of paying with the outcomes paid, too poor and refused. The 2999
  // rows need every possible price to lie above that sum.
  const Case cases[] = {
      {"Brask, paid", EGameVariant::Brask, 100, 10000, "LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_SUCC", true},
      {"Brask, treasury too small", EGameVariant::Brask, 100, 2999, "LOCALTEXT_STD_TREATY_NOT_ENOUGH_GOLD", false},
      {"Brask, refused", EGameVariant::Brask, 0, 10000, "LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_FAIL", false},
      {"Irda, asked and paid", EGameVariant::Irda, 100, -1, nullptr, true},
      {"Irda, asked, treasury too small", EGameVariant::Irda, 100, 2999, nullptr, false},
      {"Irda, refused by the roll", EGameVariant::Irda, 0, 10000, "LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_FAIL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    UseVariant(c.variant);
    War(A, B);
    Friends(A, B, c.friendship);
    m_pMessenger->m_nPoliticalSkill = 99;
    m_pRulerA->m_nPoliticalSkill = 1;
    // The seed fixes just the next draw, so it is set last, right before the dialog opens; another
    // draw in between would use up the 100 and let a lower value decide.
    SeedCampaignDraw(100);  // only a certain chance passes the nations' own draw
    auto t = Open(m_pMessenger);
    // The price can be read only from an open negotiation, so the treasury is set afterwards. In
    // the row with -1 it equals the price, and paying brings it to exactly 0, the boundary at
    // which peace must still be granted.
    const int nPrice = t->GetPeacePrice();
    EXPECT_GE(nPrice, CDDDlgTreaties::kLeastPeacePrice);
    A->m_nTreasury = c.treasury < 0 ? nPrice : c.treasury;  // -1: exactly the price
    const int32_t nBefore = A->m_nTreasury;
    // Nations at war both ways are offered peace alone, hence option 1.
    Choose(*t, 1);
    auto* q = Child<CDDDlgConfirmTreaty>(*t);
    ASSERT_NE(q, nullptr) << (t->GetChildDialog() ? t->GetChildDialog()->m_nType : -1) << " closed "
                          << t->IsCloseRequested() << " cancelled " << t->m_bCancelled;
    EXPECT_EQ(q->m_nID, Index("LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_SIGN_PEACE_OFFERING"));
    Key(*t, 'y');
    // A null result marks the rows where the offer got past B's answer and the player must still
    // agree to the sum.
    if (!c.result) {
      auto* g = Child<CDDDlgConfirm>(*t);
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(g->m_nID, Index("LOCALTEXT_STD_TREATY_NEGOTIATE_REQUEST_GOLD"));
      EXPECT_EQ(Text(*g, 10), DLG_Decimal(nPrice));
      EXPECT_TRUE(A->IsAtWarWith(B));  // nothing changes before the answer
      Key(*t, 'y');
    }
    auto* p = Child<CDDDialog>(*t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nType, DIALOG_TYPE_CLICKABLE_IMAGE);
    // Rows that went through the gold question carry no message of their own, so the expected one
    // follows from whether peace was made.
    const char* pszShown = c.result ? c.result
                           : c.peace ? "LOCALTEXT_STD_TREATY_NEGOTIATE_PEACE_OFFER_SUCC"
                                     : "LOCALTEXT_STD_TREATY_NOT_ENOUGH_GOLD";
    EXPECT_TRUE(Shows(*p, pszShown)) << pszShown;
    EXPECT_EQ(t->m_bSucceeded, c.peace);
    EXPECT_EQ(A->IsAtWarWith(B), !c.peace);
    EXPECT_EQ(B->IsAtWarWith(A), !c.peace);
    // Gold leaves the treasury together with the peace: a refusal at 10000 leaves 10000, and a
    // treasury of 2999 stays 2999.
    EXPECT_EQ(A->m_nTreasury, c.peace ? nBefore - nPrice : nBefore);
    EXPECT_GE(A->m_nTreasury, 0);
    ClickAway(*t);
  }
}

TEST_F(TreatiesTest, JointAttackAsksTheAllyAboutAChosenTarget) {
  UseVariant(EGameVariant::Brask);
  Allies(A, B);
  m_pRulerA->m_nTitle = 1;
  CNation* T = Nation(3, 3, 3);
  War(A, T);
  // B dislikes the plan: no quarrel with the target, friends with it, cold towards A.
  Friends(B, T, 100);
  Friends(A, B, 0);
  {
    auto t = Open(m_pMessenger);
    // The first choice takes the joint attack, the second takes the target; T is A's sole enemy
    // and therefore option 1.
    Choose(*t, 3);
    Choose(*t, 1);
    EXPECT_EQ(B->GetFriendship(A), 0);  // kept within 0..100 after losing 10
    auto* p = Child<CDDDialog>(*t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(*p, 0), TagText("LOCALTEXT_STD_TREATY_JOINT_MILITARY_ATTACK_FAIL"));
    // Block 1, under the refusal, shows the friendship lost, as the full 10 even when the value
    // was already 0.
    EXPECT_EQ(Text(*p, 1), u"10");
    EXPECT_GT(p->GetTextBlockState(1).nY, p->GetTextBlockState(0).nY);
    EXPECT_FALSE(t->m_bSucceeded);
    EXPECT_FALSE(t->m_bMessengerExecuted || t->m_bMessengerKept);
    ClickAway(*t);
  }
  // From 60 the same refusal must leave 60 - 10 = 50, this time without a messenger, which shows
  // that the loss does not depend on him.
  Friends(A, B, 60);
  {
    auto t = Open(nullptr);
    Choose(*t, 3);
    Choose(*t, 1);
    EXPECT_EQ(B->GetFriendship(A), 50);
  }
  // At war with the target and fond of A, B agrees; every build signs at once.
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    UseVariant(v);
    War(B, T);
    Friends(A, B, 100);
    // The first pass signs a joint attack; both records are cleared so that the second pass proves
    // its own signing and does not find the old target.
    A->m_JointAttackInfo.Reset();
    B->m_JointAttackInfo.Reset();
    auto t = Open(m_pMessenger);
    Choose(*t, 3);
    Choose(*t, 1);
    EXPECT_TRUE(t->m_bSucceeded);
    EXPECT_EQ(A->m_JointAttackInfo.m_nTargetNationID, 3);
    EXPECT_TRUE(Shows(*Child<CDDDialog>(*t), "LOCALTEXT_STD_TREATY_JOINT_MILITARY_ATTACK_SUCC"));
    ClickAway(*t);
  }
}

TEST_F(TreatiesTest, AJointAttackChoosesAmongTheFirstTenTargets) {
  Allies(A, B);
  m_pRulerA->m_nTitle = 1;
  // Ids 3 to 14 give twelve enemies, two more than can be offered. The remainders keep flag and
  // colour numbers in range, so some nations share them.
  for (int32_t id = 3; id < 15; ++id) War(A, Nation(id, id % 10, id % 18));
  auto t = Open(m_pMessenger);
  Choose(*t, 3);
  auto* o = Child<CDDDlgMessageWithOptions>(*t);
  ASSERT_NE(o, nullptr);
  // With option n at sprite n + 1, the tenth target is sprite 11 and must exist; an eleventh would
  // be sprite 12 and must not.
  EXPECT_NE(o->GetSprite(10 + 1), nullptr);
  EXPECT_EQ(o->GetSprite(11 + 1), nullptr);
}

// The treaty question of the palace and the map: two nations side by side.
TEST_F(TreatiesTest, TheQuestionShowsTheStrongestAlliesInOrder) {
  // Nations 3 to 7 take these in turn: 3 has 10, 4 has 50, 5 has 30, 6 has 40 and 7 has 20.
  // Neither id order nor insertion order matches the ranking.
  const int strengths[5] = {10, 50, 30, 40, 20};
  for (int i = 0; i < 5; ++i) {
    CNation* p = Nation(3 + i, 3 + i, 3 + i);
    Allies(A, p);
    p->m_intelligence.m_aanFigures[4][5] = strengths[i];
  }
  A->m_intelligence.m_aanFigures[0][5] = 1235;
  A->m_intelligence.m_aanFigures[3][5] = 777;
  B->m_nFlagID = -1;
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    UseVariant(v);
    for (bool bAB : {false, true}) {
      g_nLogThreshold = 25;
      // This call discards what was logged before, so the next one returns just the lines written
      // while the dialog was built.
      NewLog();
      CDDDlgConfirmTreaty q(nullptr, A, B, &m_mode, CPoint2i(213, 171), FILE_GetFileName(3457).c_str(), 215, 216,
                            CPoint2i(65, 35), CPoint2i(333, 298), CPoint2i(433, 298),
                            "LOCALTEXT_STD_TREATY_NEGOTIATE_CONFIRM_SIGN_MILITARY", false, true, bAB, 1539);
      const std::string log = NewLog();
      EXPECT_FALSE(HasLoadError(log)) << log;
      EXPECT_FALSE(HasMissingText(log)) << log;
      EXPECT_EQ(q.m_nType, DIALOG_TYPE_CONFIRM);
      // bAB changes both the heading's block and its text. With it set, both variants share one
      // text; without it, Irda has its own.
      EXPECT_EQ(Text(q, bAB ? 55524 : 55522),
                TagText(bAB ? "LOCALTEXT_STD_TREATYCONFIRM_NATION_A"
                            : v == EGameVariant::Irda ? "LOCALTEXT_Irda_CONFIRMTREATY_OFFERING_NATION"
                                                      : "LOCALTEXT_STD_TREATYCONFIRM_OFFERING_NATION"));
      // Strength 50, 40, 30 left to right (nations 4, 6, 5); 10 and 20 left out.
      const CDDSprite* s[3] = {q.GetSprite(4 + 509), q.GetSprite(6 + 509), q.GetSprite(5 + 509)};
      ASSERT_TRUE(s[0] && s[1] && s[2]);
      const int32_t W = q.GetSprite(1 + 509)->m_nWidth;
      // The dialog stands at (213, 171), so the first ally's flag lies at (257, 346). The others
      // follow to the right, each one flag width plus a gap of 12 further on.
      EXPECT_EQ(s[0]->GetPosition(), CPoint2i(213 + 44, 171 + 175));
      EXPECT_EQ(s[1]->m_nX, s[0]->m_nX + W + 12);
      EXPECT_EQ(s[2]->m_nX, s[1]->m_nX + W + 12);
      EXPECT_EQ(q.GetSprite(3 + 509), nullptr);
      EXPECT_EQ(q.GetSprite(7 + 509), nullptr);
      EXPECT_NE(q.GetSprite(4 + 8), nullptr);  // the ally's colour behind its flag
      // Nation ids are added to a base number to form block and sprite ids, so A's figures are
      // found at 1 plus the base and B's at 2 plus the base.
      EXPECT_EQ(Text(q, 1 + 2014), u"1235");
      EXPECT_EQ(Text(q, 1 + 2515), u"777");
      // A has no enemies; B neither allies nor enemies.
      EXPECT_TRUE(q.GetTextBlockState(1 + 55021).bExists);
      EXPECT_FALSE(q.GetTextBlockState(1 + 54520).bExists);
      EXPECT_TRUE(q.GetTextBlockState(2 + 54520).bExists);
      EXPECT_TRUE(q.GetTextBlockState(2 + 55021).bExists);
      // B without a flag shows flag 62 on the receiving side.
      EXPECT_NE(q.GetSprite(2 + 1511), nullptr);
      EXPECT_EQ(q.GetSprite(2 + 1511)->m_pImageSet, q.GetImageSet(2 + 27));
      // No envoy: no portrait, offer or bubble.
      EXPECT_EQ(q.GetSprite(52020), nullptr);
      EXPECT_FALSE(q.GetTextBlockState(101 + 4519).bExists);
      Send(q, plat::WM_CHAR, 'y', 0);
      EXPECT_TRUE(q.m_bYes);
      EXPECT_TRUE(q.IsCloseRequested());
    }
  }
  UseVariant(EGameVariant::Brask);
  // An offer from B, brought by its envoy; B's name has no text: its ruler's name stands there.
  B->m_strName = "Nowhere";
  // The nations are passed the other way round here, B first as the one offering, and no message
  // tag is given because the envoy's own text takes its place.
  CDDDlgConfirmTreaty envoy(m_pMessenger, B, A, &m_mode, CPoint2i(213, 171), FILE_GetFileName(3457).c_str(), 215,
                            216, CPoint2i(65, 35), CPoint2i(333, 298), CPoint2i(433, 298), nullptr, false,
                            false, false, 1539);
  EXPECT_NE(envoy.GetSprite(52020), nullptr);
  EXPECT_EQ(Text(envoy, 101 + 4519), TagText("LOCALTEXT_STD_TREATYCONFIRM_ACCEPT_OFFER"));
  EXPECT_NE(envoy.GetSprite(101 + 528), nullptr);
  EXPECT_EQ(Text(envoy, 2 + 10), std::u16string(m_pRulerB->GetDisplayName()));
  EXPECT_EQ(envoy.GetTextBlockState(2 + 10).nX, 213 + 39 + 165);  // B offers: the left side
}

TEST_F(TreatiesTest, EveryNestedDialogOpensFromTheSampleSet) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    SCOPED_TRACE(v == EGameVariant::Irda ? "Irda" : "Brask");
    UseVariant(v);
    g_nLogThreshold = 25;
    NewLog();
    {
      // War: the choice, the question, the pop-up with the messenger's speech.
      A->m_setAtWar.Erase(2);
      B->m_setAtWar.Erase(1);
      auto t = Open(m_pMessenger);
      Choose(*t, 1);
      Key(*t, 'y');
      ClickAway(*t);
    }
    {
      // Peace, asked for in Irda: the gold question too.
      Friends(A, B, 100);
      auto t = Open(m_pMessenger);
      Choose(*t, 1);
      Key(*t, 'y');
      // Irda puts the gold question in between, which needs a second yes before the result
      // appears.
      if (v == EGameVariant::Irda) Key(*t, 'y');
      ClickAway(*t);
    }
    {
      // The joint attack's target choice and B's answer.
      Allies(A, B);
      m_pRulerA->m_nTitle = 1;
      // Both passes share one world, so the variant's number is worked into the id to give each
      // pass a new enemy instead of a second nation with the same id.
      War(A, Nation(static_cast<int32_t>(v) + 5, 5, 5));
      auto t = Open(m_pMessenger);
      Choose(*t, 3);
      Choose(*t, 1);
      ClickAway(*t);
      // The alliance is undone so that the next pass again starts from nations without a treaty.
      B->m_setMilitaryTreaties.Erase(1);
      A->m_setMilitaryTreaties.Erase(2);
    }
    const std::string log = NewLog();
    EXPECT_FALSE(HasLoadError(log)) << log;
    EXPECT_FALSE(HasMissingText(log)) << log;
  }
}


}  // namespace
