// The notices the map shows about other nations (broken treaties, covert missions against the
// player, declarations of war) and its questions about a joining nation and a merchant's item,
// over a small campaign; each opened from the written sample set in both layouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CampaignDlgTestSupport.h"
#include "NamedNations.h"
#include "campaigndlg/DlgAINinjaMissionResult.h"
#include "campaigndlg/DlgBreakTreaty.h"
#include "campaigndlg/DlgConfirmNationJoinPlayer.h"
#include "campaigndlg/DlgConfirmSpecialItem.h"
#include "campaigndlg/DlgDeclarationOfWar.h"
#include "nations/Job.h"
#include "persons/SpecialItem.h"
#include "persons/Treaty.h"
#include "support/SmallCampaign.h"

namespace {

// The player's nation 1 and the computer's nation 2 (castles 10 and 20, rulers 100 and 200).
class NationNoticesTest : public CampaignDlgTest {
 public:
  // The nations come before the rulers, because Ruler puts its person into the nation's first
  // castle and AddNamedNation is what creates that castle. The player's own ruler is not kept in a
  // field, as the tests here compare names with the other nation's ruler alone.
  void SetUp() override {
    CampaignDlgTest::SetUp();
    m_world = std::make_unique<SmallCampaign>();
    m_world->m_campaign.m_nPlayerNationID = 1;
    m_pPlayer = Nation(1, 1, 1);
    m_pOther = Nation(2, 2, 2);
    m_pRuler = Ruler(200, m_pOther);
    Ruler(100, m_pPlayer);
  }
  // Undoes SetUp in reverse order, so the world goes while what the base class set up still
  // stands.
  void TearDown() override {
    m_world.reset();
    CampaignDlgTest::TearDown();
  }
  CNation* Nation(int32_t nID, int32_t nFlag, int32_t nColour) {
    return AddNamedNation(*m_world, nID, nFlag, nColour);
  }
  // The nation must already own a castle: the front of its castle list is taken without a check.
  // The person is named at once because several tests compare a dialog's text with the ruler's
  // display name.
  CPerson* Ruler(int32_t nID, CNation* pNation) {
    CPerson* p = m_world->AddPerson(nID, pNation->m_castleList.m_lstCastles.front(), PERSON_JOB_RULER);
    Name(*p);
    return p;
  }
  // The block's text with its line breaks taken for blanks (the dialogs break long texts).
  static std::u16string Text(const CDDDialog& d, int32_t nID) {
    // The swap is one character for one, so a text equals its source when the dialog put the break
    // in the place of a blank; a break added beside the blank would make the comparison fail.
    std::u16string s = d.GetTextBlockState(nID).strText;
    for (char16_t& c : s)
      if (c == u'\n') c = u' ';
    return s;
  }
  static std::u16string TagText(const std::string& tag) {
    const CTextBlock* p = DLG_GetTextBlockByTag(tag.c_str());
    return p ? std::u16string(p->GetText()) : u"<none>";
  }
  // The log of a dialog's making holds no missing picture, nor a missing text unless a nation's
  // name has none.
  template <class F>
  void ExpectCleanLoad(F make, bool bNamesKnown = true) {
    // The first NewLog drops what was logged before, so the second one returns just what make
    // wrote. The dialog must therefore be built inside make; one built earlier would escape the
    // check.
    g_nLogThreshold = 25;
    NewLog();
    make();
    const std::string log = NewLog();
    EXPECT_FALSE(HasLoadError(log)) << log;
    // Missing pictures fail in both modes. A test that names a nation "Nowhere" passes false,
    // since looking up that name is expected to report a missing text.
    if (bNamesKnown) {
      EXPECT_FALSE(HasMissingText(log)) << log;
    }
  }

  std::unique_ptr<SmallCampaign> m_world;
  CNation* m_pPlayer = nullptr;
  CNation* m_pOther = nullptr;
  CPerson* m_pRuler = nullptr;
};

// The nth kind in the list goes to text block 2 + n, counted from zero, at a height of 102 + 25 x
// n within the dialog. With the list 3, 1, 7, 2 the trade treaty (kind 3) takes block 2 at 102 and
// the military one (kind 1) takes block 3 at 127, so list order and not kind decides the line.
TEST_F(NationNoticesTest, BrokenTreatiesTakeOneLineEach) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    UseVariant(v);
    const std::string prefix = v == EGameVariant::Irda ? "LOCALTEXT_Irda_" : "LOCALTEXT_STD_";
    CIntList kinds;
    for (int32_t k : {3, 1, 7, 2}) kinds.AddTail(k);
    std::unique_ptr<CDlgBreakTreaty> d;
    ExpectCleanLoad([&] { d = std::make_unique<CDlgBreakTreaty>(m_pOther, kinds); });
    EXPECT_EQ(d->m_nType, DIALOG_TYPE_CLICKABLE_IMAGE);
    EXPECT_EQ(Text(*d, 0), TagText(prefix + "WRLD_BREAK_TREATY"));
    EXPECT_EQ(Text(*d, 2), TagText(prefix + "WRLD_BREAK_TREATY_TRADE"));
    EXPECT_EQ(d->GetTextBlockState(2).nY, 171 + 102);
    EXPECT_EQ(Text(*d, 3), TagText(prefix + "WRLD_BREAK_TREATY_MILITARY"));
    EXPECT_EQ(d->GetTextBlockState(3).nY, 171 + 127);
    EXPECT_FALSE(d->GetTextBlockState(4).bExists);  // an unknown kind keeps its line empty
    // The last kind stands at 102 + 3 x 25 = 177: the unknown 7 before it uses up its place at
    // 152, and the later line does not move up.
    EXPECT_EQ(d->GetTextBlockState(5).nY, 171 + 177);
    EXPECT_EQ(d->GetSprite(0)->GetPosition(), CPoint2i(213 + 75, 171 + 52));
    EXPECT_NE(d->GetSprite(1), nullptr);
    // The nation's own name, not its ruler's.
    EXPECT_NE(Text(*d, 1), u"");
    EXPECT_NE(Text(*d, 1), std::u16string(m_pRuler->GetDisplayName()));
    // A press of the right button is enough to close the notice; no release is sent.
    Send(*d, plat::WM_RBUTTONDOWN, 0, At(CPoint2i(300, 300)));
    EXPECT_TRUE(d->IsCloseRequested());
  }
}

// Runs one table of jobs through both variants, then an army mission. Blocks 0 and 1 belong to the
// target castle, 2 to the result, 3 to the killed agent and 4 to the killed defenders; a block
// with nothing to tell must not exist at all.
TEST_F(NationNoticesTest, ACovertMissionTellsWhatTheAgentDid) {
  CCastle* pCastle = m_pPlayer->m_castleList.m_lstCastles.front();
  struct Case {
    const char* name;
    uint32_t mission, result, damage;
    int32_t target;
    bool agentKilled;
    int32_t defenders;
    const char* resultKey;  // suffix after the prefix; null: no result line
    int32_t defendersY;     // 0: no defenders line
  };
  // The defenders' line depends on the line above it: with the agent killed it stands at 270,
  // without that line it moves up by 40 to 230. Target 99 is a castle the world does not hold, so
  // its row expects neither castle texts nor a result, though the result bit is set.
  const Case cases[] = {
      {"governor killed", 0x10, 0x2, 0, 10, true, 3, "CASTLE_ASSASSINATION_SUCCESS_GOVERNOR", 270},
      {"general killed", 0x10, 0x4, 0, 10, false, 1, "CASTLE_ASSASSINATION_SUCCESS_GENERAL", 230},
      {"governor, castle gone", 0x10, 0x2, 0, 99, false, 0, nullptr, 0},
      {"supplies burnt", 0x2, 0x8, 0x2000, 10, false, 0, "CASTLE_DAMAGE_SUCCESS_INVENTORY_SUPPLIES", 0},
      {"damage unknown", 0x2, 0x8, 0x1, 10, false, 0, nullptr, 0},
      {"castle failure", 0x1, 0x10, 0, 10, true, 0, "CASTLE_FAILURE", 0},
  };
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    UseVariant(v);
    const std::string prefix = v == EGameVariant::Irda ? "LOCALTEXT_Irda_NINJA_MISSION_RESULT_AI_"
                                                        : "LOCALTEXT_STD_MESSENGER_MISSION_RESULT_AI_";
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      CJob job(0, c.mission, c.target);
      job.m_dwResultType = c.result;
      job.m_dwDamageDone = c.damage;
      job.m_bAttackingNinjaKilled = c.agentKilled;
      job.m_nDefendersKilled = c.defenders;
      std::unique_ptr<CDlgAINinjaMissionResult> d;
      // Names count as known here, so a missing text fails too. The rows without a result line
      // thus also check that the dialog leaves the line out without asking for a text that does
      // not exist.
      ExpectCleanLoad([&] {
        d = std::make_unique<CDlgAINinjaMissionResult>(&job, &m_world->m_campaign,
                                                       CDlgAINinjaMissionResult::GetBackground(job).c_str());
      });
      // The castle is looked up by the job's target number. The row with 99 finds none, and both
      // blocks are then absent.
      EXPECT_EQ(d->GetTextBlockState(0).bExists, c.target == pCastle->m_nID);
      EXPECT_EQ(d->GetTextBlockState(1).bExists, c.target == pCastle->m_nID);
      if (c.resultKey)
        EXPECT_EQ(Text(*d, 2), TagText(prefix + c.resultKey));
      else
        EXPECT_FALSE(d->GetTextBlockState(2).bExists);
      EXPECT_EQ(d->GetTextBlockState(3).bExists, c.agentKilled);
      EXPECT_EQ(d->GetTextBlockState(4).bExists, c.defendersY != 0);
      if (c.defendersY) {
        EXPECT_EQ(d->GetTextBlockState(4).nY, 171 + c.defendersY);
        // One dead defender has a wording of its own: the general's row, with 1, takes the
        // singular key and the governor's, with 3, the plural. The variants also differ in the
        // noun within the key, not just in the prefix.
        EXPECT_EQ(Text(*d, 4), TagText(prefix + (c.defenders == 1
                                                      ? (v == EGameVariant::Irda ? "ONE_DEFENDING_NINJA_DIED"
                                                                                 : "ONE_DEFENDING_MESSENGER_DIED")
                                                      : (v == EGameVariant::Irda ? "MULTIPLE_DEFENDING_NINJA_DIED"
                                                                                 : "MULTIPLE_DEFENDING_MESSENGERS_DIED"))));
      }
    }
  }
  // An army mission names the commander; without the campaign only the background shows.
  UseVariant(EGameVariant::Brask);
  // The loop above ended in Irda, hence the switch back. The commander is reached as the last
  // person in the campaign's list, so he must be named right after AddArmy, before another person
  // is added.
  CWorldArmy* pArmy = m_world->AddArmy(pCastle, 150, 100);
  Name(*m_world->m_campaign.m_personList.m_lstPersons.back());
  CJob job(0, 0x100, pArmy->m_nID);
  // The same result value 0x4 stood for a killed general under mission 0x10; under 0x100 it
  // selects the burnt supplies. The result has to be read together with the mission type.
  job.m_dwResultType = 0x4;
  CDlgAINinjaMissionResult army(&job, &m_world->m_campaign, CDlgAINinjaMissionResult::GetBackground(job).c_str());
  EXPECT_EQ(Text(army, 1), u"Lieutenant");
  EXPECT_EQ(Text(army, 2), TagText("LOCALTEXT_STD_MESSENGER_MISSION_RESULT_AI_ARMY_BURN_SUPPLIES_SUCCESS"));
  CDlgAINinjaMissionResult bare(&job, nullptr, CDlgAINinjaMissionResult::GetBackground(job).c_str());
  EXPECT_EQ(bare.m_mapTextBlocks.GetCount(), 0);
  EXPECT_NE(bare.m_pBackground, nullptr);
}

TEST_F(NationNoticesTest, AWarDeclarationShowsTheNationAndItsReason) {
  struct Case {
    EGameVariant variant;
    int32_t reason;
    const char* suffix;
  };
  const Case cases[] = {{EGameVariant::Brask, 26, "TRESPASSING"},
                        {EGameVariant::Brask, 39, "I_DONT_LIKE_YOU"},
                        {EGameVariant::Irda, 21, "I_DONT_LIKE_YOU"},
                        {EGameVariant::Irda, 38, "YOU_ARE_A_WEAK_ALLY"}};
  // Nation 2 has no world army, and its one garrison stands in castle 38: a special castle of
  // the Brask map, an ordinary one in Irda.
  CCastle* pSpecial = m_world->AddCastle(38, m_pOther);
  // This one garrison is what the army figure in block 8 turns on: Irda counts it and shows 1,
  // Brask leaves it out and shows 0. The castle itself counts in both, so block 6 shows 2 for
  // castles 20 and 38.
  m_world->AddArmy(pSpecial, 250, 100);
  // A negative flag number must still lead to a picture, which the check of sprite 9 below relies
  // on.
  m_pOther->m_nFlagID = -3;
  m_pOther->m_strName = "Nowhere";  // no name text
  m_pOther->m_intelligence.m_aanFigures[0][5] = 4321;
  CTreaty war;
  war.m_nKind = 5;
  // The first nation of the treaty is the one the notice presents: m_pNation must come out as
  // nation 2. The reason travels in m_nTreatyValueA, which the loop sets for each case.
  war.m_nNationID1 = 2;
  war.m_nNationID2 = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    UseVariant(c.variant);
    const bool bIrda = c.variant == EGameVariant::Irda;
    war.m_nTreatyValueA = c.reason;
    std::unique_ptr<CDlgDeclarationOfWar> d;
    // The false allows for the name "Nowhere", whose failed lookup is what makes block 2 fall back
    // to the ruler's name.
    ExpectCleanLoad([&] { d = std::make_unique<CDlgDeclarationOfWar>(war, &m_world->m_campaign); }, false);
    EXPECT_EQ(d->m_pNation, m_pOther);
    EXPECT_EQ(Text(*d, 13), TagText(std::string(bIrda ? "LOCALTEXT_Irda_DOW_REASON_" : "LOCALTEXT_STD_DECLARE_WAR_REASON_") +
                                    c.suffix));
    EXPECT_EQ(Text(*d, 6), u"2");  // both castles
    EXPECT_EQ(Text(*d, 8), bIrda ? u"1" : u"0");
    EXPECT_EQ(Text(*d, 10), u"4321");
    EXPECT_EQ(d->GetTextBlockState(6).nX, 213 + (bIrda ? 212 : 381));
    EXPECT_EQ(d->GetTextBlock(4) != nullptr, !bIrda);
    EXPECT_EQ(d->GetSprite(11) != nullptr, !bIrda);  // the stamp
    // Without a name text: the ruler's name, in Irda too.
    EXPECT_EQ(Text(*d, 2), std::u16string(m_pRuler->GetDisplayName()));
    ASSERT_NE(d->GetSprite(9), nullptr);  // flag 62
    EXPECT_EQ(d->GetSprite(9)->GetPosition(), bIrda ? CPoint2i(213 + 57, 171 + 80) : CPoint2i(213 + 286, 171 + 210));
    EXPECT_NE(d->GetSprite(0), nullptr);  // the ruler's portrait
  }
  // The lowest 32-bit number has no positive counterpart, so code that simply flips the sign would
  // overflow. It must share the key of reason 32. It is written as a difference because 2147483648
  // does not fit an int.
  EXPECT_EQ(CDlgDeclarationOfWar::GetReasonKey(-2147483647 - 1), CDlgDeclarationOfWar::GetReasonKey(32));
}

TEST_F(NationNoticesTest, TheComposedWarNoticeDrawsTheReasonInItsBubble) {
  UseVariant(EGameVariant::Brask);
  CTreaty war;
  war.m_nNationID1 = 2;
  war.m_nTreatyValueA = 23;
  CDlgDeclarationOfWar d(war, &m_world->m_campaign);
  BufferRenderer screen(1024, 768);
  // The count needs a renderer that keeps its pixels. A result above zero shows that block 13, the
  // reason, is really drawn over sprite 10 and not merely stored in the dialog.
  g_pRenderer = &screen;
  EXPECT_GT(screen.TextPixelsOverSprite(d, 13, 10), 0);
}

TEST_F(NationNoticesTest, AJoiningNationShowsItsBannerAndName) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    UseVariant(v);
    m_pOther->m_strName = "Nowhere";
    // Needed for the second pass, since the first one leaves nation 2 in the player's set of
    // enemies. The other nation's set holds the player all the while, yet the peaceful text is
    // expected: the player's own set decides.
    m_pPlayer->m_setAtWar.Erase(2);
    m_pOther->m_setAtWar.Insert(1);
    EXPECT_EQ(std::string(CDlgConfirmNationJoinPlayer::GetMessageKey(*m_pOther, *m_pPlayer)),
              v == EGameVariant::Irda ? "LOCALTEXT_Irda_WRLD_NATION_JOIN_PLAYERS_PEACEFULLY"
                                      : "LOCALTEXT_STD_WRLD_NATION_JOIN_PLAYERS_PEACEFULLY");
    // The notice of two computer nations joining reads its text from the same set.
    EXPECT_EQ(TagText(v == EGameVariant::Irda ? "LOCALTEXT_Irda_WRLD_NATION_AI_NATIONS_JOINING"
                                              : "LOCALTEXT_STD_WRLD_NATION_AI_NATIONS_JOINING"),
              v == EGameVariant::Irda ? u"A clan has joined another." : u"A nation has joined another.");
    m_pPlayer->m_setAtWar.Insert(2);
    const char* pszKey = CDlgConfirmNationJoinPlayer::GetMessageKey(*m_pOther, *m_pPlayer);
    // Just a part of the key is compared, because the two variants differ in the prefix.
    EXPECT_NE(std::string(pszKey).find("SURRENDER"), std::string::npos);
    std::unique_ptr<CDlgConfirmNationJoinPlayer> d;
    ExpectCleanLoad([&] { d = std::make_unique<CDlgConfirmNationJoinPlayer>(m_pOther, pszKey); }, false);
    EXPECT_EQ(d->m_nType, DIALOG_TYPE_CONFIRM);
    const CDDSprite* pFlag = d->GetSprite(9);
    ASSERT_NE(pFlag, nullptr);
    // The layout hangs together: the flag lines up with the left edge of the message and stands
    // below its top, and the name begins 7 pixels after the flag's right edge.
    EXPECT_EQ(pFlag->m_nX, d->GetTextBlockState(CONFIRM_MESSAGE_ID).nX);
    EXPECT_GT(pFlag->m_nY, d->GetTextBlockState(CONFIRM_MESSAGE_ID).nY);
    EXPECT_EQ(Text(*d, 10), std::u16string(m_pRuler->GetDisplayName()));
    EXPECT_EQ(d->GetTextBlockState(10).nX, pFlag->m_nX + pFlag->m_nWidth + 7);
    Send(*d, plat::WM_CHAR, 'Y', 0);
    EXPECT_TRUE(d->m_bYes);
    EXPECT_TRUE(d->IsCloseRequested());
  }
}

TEST_F(NationNoticesTest, TheMerchantsOfferAnswersByButtonAndKey) {
  UseVariant(EGameVariant::Brask);
  CSpecialItem item;
  item.m_strDescriptionKey = "LOCALTEXT_STD_TREATY_OPTION_JOINT_MILITARY_ATTACK";  // any known text
  // Makes a fresh dialog for each way of answering, since an answer closes the one it was given
  // to.
  auto open = [&] {
    std::unique_ptr<CDlgConfirmSpecialItem> d;
    ExpectCleanLoad([&] { d = std::make_unique<CDlgConfirmSpecialItem>(&item, 1250); });
    return d;
  };
  auto d = open();
  EXPECT_EQ(d->m_nType, DIALOG_TYPE_CONFIRM_SPECIAL_ITEM);
  EXPECT_EQ(Text(*d, 1), u"1250");
  EXPECT_GT(d->GetTextBlockState(1).nX, d->GetTextBlockState(2).nX);
  EXPECT_GT(d->GetSprite(0)->m_nY, d->GetTextBlockState(3).nY);
  // Pressed on yes, released outside: the offer stays.
  Down(*d, Centre(*d, 2));
  Up(*d, CPoint2i(5, 5));
  EXPECT_FALSE(d->IsCloseRequested());
  // The abandoned press must leave nothing behind: a full press and release on the same button
  // still gives the answer.
  Down(*d, Centre(*d, 2));
  Up(*d, Centre(*d, 2));
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_TRUE(d->m_bYes);
  auto no = open();
  Click(*no, Centre(*no, 1));
  EXPECT_TRUE(no->IsCloseRequested());
  // A false m_bYes alone could also mean that no answer was given yet, so the close request is
  // checked along with it.
  EXPECT_FALSE(no->m_bYes);
  auto keys = open();
  // Keys sent while input is ignored are dropped, not stored: after the flag is cleared the dialog
  // needs a new 'y' to close. The lower-case letter also answers, as the capital does in the
  // joining notice.
  keys->m_bIgnoreInput = true;
  Send(*keys, plat::WM_CHAR, 'y', 0);
  Send(*keys, plat::WM_CHAR, 'N', 0);
  EXPECT_FALSE(keys->IsCloseRequested());
  keys->m_bIgnoreInput = false;
  Send(*keys, plat::WM_CHAR, 'y', 0);
  EXPECT_TRUE(keys->IsCloseRequested());
  EXPECT_TRUE(keys->m_bYes);
}

}  // namespace
