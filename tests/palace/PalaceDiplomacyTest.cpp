// The palace's diplomacy pages on the sample campaign: the nation flag strip and the castle and
// army lists, the messenger page's action sets, the dialogs its drops and buttons open and their
// answers, the foreign-nation page, and the treaty and covert-mission pages of Ulvo and Irda.
// Each case presses and releases the mouse on the palace, answers its nested dialogs and reads
// the sprites, the texts and the campaign afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/CampaignDlgTypes.h"
#include "campaigndlg/DDDlgConfirmTreaty.h"
#include "campaigndlg/DDDlgTreaties.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "campaigndlg/DlgHelp.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "sampledata/SampleCampaign.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/WorldMapTestSupport.h"
#include "PalaceFixture.h"

namespace {

constexpr int32_t kHadria = sampledata::kSampleSecondNationID;  // 9: castles 8 (capital) and 9
constexpr int32_t kVarnholt = 2;
constexpr int32_t kOskelund = 4;
constexpr int32_t kStripForward = 9816868;
constexpr int32_t kCastleRow = 9817381;
constexpr int32_t kArmyRow = 9817882;
constexpr int32_t kOk = 9827883;
constexpr int32_t kTargetName = 3142069;
// The first button of each action set.
int32_t FirstButton(int nSet) { return 9827886 + (nSet - 1) * 11; }

class PalaceDiplomacyTest : public PalaceSampleTest {
 protected:
  static std::u16string Text(const CDDDialog& d, int32_t nID) { return d.GetTextBlockState(nID).strText; }
  static std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }
  static bool TextShown(const CDDDialog& d, int32_t nID) {
    const CTextBlock* t = d.GetTextBlock(nID);
    return t && !(t->m_dwFlags & RF_HIDDEN);
  }
  // The action buttons shown, as (set, button) pairs.
  static std::vector<std::pair<int, int>> ShownActions(const CDDDlgPalace& p) {
    std::vector<std::pair<int, int>> out;
    for (int nSet = 1; nSet <= 9; ++nSet)
      for (int k = 0; k < 5; ++k)
        if (Visible(p, FirstButton(nSet) + k)) out.emplace_back(nSet, k);
    return out;
  }
  // The person made a covert agent of the player's nation (a guest on the agent's job).
  static void MakeAgent(CPerson* pPerson) {
    pPerson->m_dwStatusFlags |= PERSON_STATUS_GUEST;
    pPerson->m_dwJobFlag = PERSON_JOB_NINJA;
  }
  // A living adult general of the player's nation at home (not a ruler or governor).
  CPerson* OwnGeneral(int nSkip = 0) {
    for (CPerson* q : Campaign().m_personList.m_lstPersons)
      if (q && q->m_bAlive && q->m_nNationID == sampledata::kSamplePlayerNationID && q->IsAdult() &&
          q->m_dwJobFlag == PERSON_JOB_GENERAL && q->m_nBusyTurns == 0 && q->m_nBaseCastleID != -1 &&
          q->m_nWorldArmyID == -1 && nSkip-- == 0)
        return q;
    return nullptr;
  }
  // The messenger chosen by a click on his row of the person list.
  static void PickMessenger(CDDDlgPalace& p, const CPerson* pPerson) {
    // The list is scrolled to his row first.
    ScrollToPerson(p, pPerson);
    if (HasFatalFailure()) return;
    const int32_t nRow = CDDDlgPalace::PersonRowID(pPerson->m_nID, p.m_nColumnSet);
    if (pPerson->IsGuestCharacter()) {
      // An agent's row is drawn dimmed and takes no press: he is chosen as the list's selection.
      p.m_lstSelectedPersonIDs.RemoveAll();
      p.m_lstSelectedPersonIDs.AddTail(pPerson->m_nID);
      p.UpdateActionPanel(true);
      return;
    }
    Click(p, nRow);
    ASSERT_FALSE(p.m_lstSelectedPersonIDs.IsEmpty());
    ASSERT_EQ(p.m_lstSelectedPersonIDs.m_lstValues.front(), pPerson->m_nID);
  }
  // Answers the open option list with the option (1-based; 0 cancels) and hands it back.
  static void Choose(CDDDlgPalace& p, int nOption, int32_t nValue = -1) {
    auto* pList = dynamic_cast<CDDDlgMessageWithOptions*>(p.GetChildDialog());
    ASSERT_NE(pList, nullptr);
    pList->m_bConfirmed = nOption != 0;
    pList->m_nResultOption = nOption - 1;
    pList->m_nResultValue = nValue;
    Close(p);
  }
  // Stream 0 is seeded so that the next roll of 1 .. 100 lies below the bound.
  static void SeedLowRoll(int nBelow) {
    for (uint32_t dwSeed = 1; dwSeed < 1000; ++dwSeed) {
      SeedRandomStream(0, dwSeed);
      if (RandomInt(1, 100, 0, __FILE__, __LINE__) < nBelow) {
        SeedRandomStream(0, dwSeed);
        return;
      }
    }
    FAIL() << "no seed";
  }
  static void Confirm(CDDDlgPalace& p, bool bYes) {
    CDDDialog* pChild = p.GetChildDialog();
    ASSERT_NE(pChild, nullptr);
    if (auto* c = dynamic_cast<CDDDlgConfirmWithPortrait*>(pChild)) c->m_bYes = bYes;
    if (auto* c = dynamic_cast<CDDDlgConfirmTreaty*>(pChild)) c->m_bYes = bYes;
    Close(p);
  }
  // A new nation of the campaign with its own flag, not special.
  CNation* AddNation(int32_t nID, int nStrength) {
    auto* pNation = new CNation(nID);
    pNation->m_strName = "Nation" + std::to_string(nID);
    pNation->m_nFlagID = nID % 10;
    pNation->m_intelligence.m_aanFigures[4][5] = nStrength;
    Campaign().m_nationList.Add(pNation);
    return pNation;
  }
};

// ---- The flag strip and the castle and army lists ----

TEST_F(PalaceDiplomacyTest, TheStripPagesBySixAndTheOwnFlagIsDimmedOnlyOnTheMessengerPage) {
  {
    // Twelve nations (the special one left out).
    CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
    ASSERT_EQ(p.m_lstNationFlags.size(), 12u);
    for (int32_t nID : {12, 9, 2, 4, 10, 11, 22, 1, 3, 6, 7, 8})
      EXPECT_NE(p.GetSprite(PALACE_BASE_NATION_FLAG + nID), nullptr) << nID;
    EXPECT_EQ(p.GetSprite(PALACE_BASE_NATION_FLAG + 24), nullptr);
    const CDDSprite* pOwn = p.GetSprite(PALACE_BASE_NATION_FLAG + sampledata::kSamplePlayerNationID);
    EXPECT_TRUE(pOwn->m_dwFlags & RF_TRANSLUCENT);
    EXPECT_FLOAT_EQ(pOwn->GetAlpha(), 0.25f);
    // Six flags or fewer: the forward arrow starts nothing.
    p.m_lstNationFlags.resize(6);
    p.StartNationStripScroll(6);
    EXPECT_FALSE(p.m_bStripScrolling);
    EXPECT_EQ(p.m_nStripTargetIndex, 0);
  }
  {
    for (int32_t nID = 40; nID < 42; ++nID) AddNation(nID, 10);
    CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
    ASSERT_EQ(p.m_lstNationFlags.size(), 14u);
    const int32_t xFirst = p.m_lstNationFlags[0]->m_nX;
    for (int32_t nPage : {6, 12}) {
      Click(p, kStripForward);
      EXPECT_TRUE(p.m_bStripScrolling) << nPage;
      EXPECT_EQ(p.m_nStripTargetIndex, nPage);
      for (int i = 0; i < 40 && p.m_bStripScrolling; ++i) p.SpecificAction();
      EXPECT_EQ(p.m_nStripFirstIndex, nPage);
      EXPECT_EQ(p.m_lstNationFlags[0]->m_nX, xFirst - nPage * p.NationStripStep());
    }
    // The last page shows the flags 12 and 13 only; a further step does nothing.
    EXPECT_FALSE(p.m_lstNationFlags[11]->IsVisible());
    EXPECT_TRUE(p.m_lstNationFlags[12]->IsVisible());
    Click(p, kStripForward);
    EXPECT_FALSE(p.m_bStripScrolling);
    EXPECT_EQ(p.m_nStripFirstIndex, 12);

    // On the foreign-nation page the own flag is drawn whole.
    p.HideCurrentPage(true, true);
    p.EnterPage(PALACE_TAB_FOREIGN);
    const CDDSprite* pOwn = p.GetSprite(PALACE_BASE_NATION_FLAG + sampledata::kSamplePlayerNationID);
    EXPECT_FALSE(pOwn->m_dwFlags & RF_TRANSLUCENT);
    EXPECT_FLOAT_EQ(pOwn->GetAlpha(), 1.0f);
  }
}

TEST_F(PalaceDiplomacyTest, CastleRowsPageBySixArmyRowsStepByOneAndEveryRowCanBeReached) {
  // Hadria gets seven castles and seven armies; Varnholt none (its castles go to Hadria).
  for (int32_t nCastle : {3, 4, 5, 6, 22}) Castle(nCastle)->m_pNation = Nation(kHadria);
  for (int k = 0; k < 4; ++k) {
    CWorldArmy* pArmy = Campaign().CreateWorldArmy();
    pArmy->m_pBaseCastle = Castle(9);
  }
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
  Click(p, PALACE_BASE_NATION_FLAG + kVarnholt);
  EXPECT_TRUE(p.m_lstCastleRows.m_lstCastles.empty());
  EXPECT_FALSE(Visible(p, 9817377));
  EXPECT_FALSE(Visible(p, 9817378));

  Click(p, PALACE_BASE_NATION_FLAG + kHadria);
  ASSERT_EQ(p.m_lstCastleRows.GetCount(), 7);
  ASSERT_EQ(p.m_lstArmyRows.size(), 7u);
  EXPECT_TRUE(Visible(p, 9817377));
  EXPECT_TRUE(Visible(p, 9817378));
  auto shownCastles = [&] {
    int n = 0;
    for (CCastle* c : p.m_lstCastleRows.m_lstCastles) n += Visible(p, kCastleRow + c->m_nID);
    return n;
  };
  auto shownArmies = [&] {
    int n = 0;
    for (CWorldArmy* a : p.m_lstArmyRows) n += Visible(p, kArmyRow + a->m_nID);
    return n;
  };
  EXPECT_EQ(shownCastles(), 6);
  EXPECT_EQ(shownArmies(), 6);
  const CCastle* pLast = p.m_lstCastleRows.m_lstCastles.back();
  EXPECT_FALSE(Visible(p, kCastleRow + pLast->m_nID));
  // A page down shows the last castle; the rows start six before the end.
  Click(p, 9817378);
  EXPECT_EQ(p.m_nCastleListTop, 1);
  EXPECT_TRUE(Visible(p, kCastleRow + pLast->m_nID));
  EXPECT_EQ(shownCastles(), 6);
  Click(p, 9817377);
  EXPECT_EQ(p.m_nCastleListTop, 0);
  // Armies step by one.
  Click(p, 9817380);
  EXPECT_EQ(p.m_nArmyListTop, 1);
  EXPECT_TRUE(Visible(p, kArmyRow + p.m_lstArmyRows.back()->m_nID));
  EXPECT_FALSE(Visible(p, kArmyRow + p.m_lstArmyRows.front()->m_nID));
  Click(p, 9817380);
  EXPECT_EQ(p.m_nArmyListTop, 1);
}

// ---- The messenger page ----

TEST_F(PalaceDiplomacyTest, TheActionSetsFollowTheTargetAndTheMessenger) {
  CPerson* pEnvoy = OwnGeneral(0);
  CPerson* pAgent = OwnGeneral(1);
  ASSERT_TRUE(pEnvoy && pAgent);
  MakeAgent(pAgent);
  SetRelation(12, kHadria, true, false, 20);
  SetRelation(12, kVarnholt, false, true, 90);
  SetRelation(12, kOskelund, false, false, 50);
  Castle(9)->m_pGovernor = nullptr;  // Sankt Veit: no governor, not a capital
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);

  // Without a messenger the OK button stays hidden, even with a nation and an action.
  Click(p, PALACE_BASE_NATION_FLAG + kHadria);
  EXPECT_TRUE(ShownActions(p).empty());
  EXPECT_FALSE(Visible(p, kOk));

  // The envoy sees the nation actions of a hostile nation, and none for its castles.
  PickMessenger(p, pEnvoy);
  EXPECT_EQ(ShownActions(p), (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}, {1, 3}}));
  EXPECT_TRUE(Visible(p, kOk));
  EXPECT_FALSE(Text(p, kTargetName).empty());
  Click(p, kCastleRow + 9);
  EXPECT_TRUE(ShownActions(p).empty());
  EXPECT_FALSE(TextShown(p, kTargetName));

  // The agent: no nation actions; a castle without governor offers spy, damage and rumour; the
  // capital all but corruption (he has no corruption ability).
  PickMessenger(p, pAgent);
  EXPECT_EQ(ShownActions(p), (std::vector<std::pair<int, int>>{{4, 0}, {4, 1}, {4, 2}}));
  Click(p, kCastleRow + 8);
  EXPECT_EQ(ShownActions(p), (std::vector<std::pair<int, int>>{{4, 0}, {4, 1}, {4, 2}, {4, 3}}));
  Click(p, kArmyRow + Castle(8)->m_listArmies.m_lstArmies.front()->m_nID);
  EXPECT_EQ(ShownActions(p), (std::vector<std::pair<int, int>>{{7, 0}, {7, 1}, {7, 2}, {7, 3}}));
  // A military ally's castle: only the rumour; a friendly nation's army: only the delay.
  Click(p, PALACE_BASE_NATION_FLAG + kVarnholt);
  Click(p, kCastleRow + 3);
  EXPECT_EQ(ShownActions(p), (std::vector<std::pair<int, int>>{{5, 0}}));
  Click(p, kArmyRow + Castle(3)->m_listArmies.m_lstArmies.front()->m_nID);
  EXPECT_EQ(ShownActions(p), (std::vector<std::pair<int, int>>{{8, 0}}));
  // A neutral nation's castle: set 6.
  Click(p, PALACE_BASE_NATION_FLAG + kOskelund);
  Click(p, kCastleRow + 5);
  EXPECT_EQ(ShownActions(p).front().first, 6);

  // The own flag cannot be picked here.
  const int32_t nBefore = p.m_nSelectedNationFlagID;
  Click(p, PALACE_BASE_NATION_FLAG + sampledata::kSamplePlayerNationID);
  EXPECT_EQ(p.m_nSelectedNationFlagID, nBefore);
}

TEST_F(PalaceDiplomacyTest, OkWithAnActionOpensItsDialog) {
  CPerson* pEnvoy = OwnGeneral(0);
  CPerson* pAgent = OwnGeneral(1);
  ASSERT_TRUE(pEnvoy && pAgent);
  MakeAgent(pAgent);
  SetRelation(12, kHadria, true, false, 20);
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
  Click(p, PALACE_BASE_NATION_FLAG + kHadria);
  PickMessenger(p, pEnvoy);
  // The second nation button: the request to declare war, its list of third nations.
  Click(p, FirstButton(1) + 1);
  Click(p, kOk);
  auto* pList = dynamic_cast<CDDDlgMessageWithOptions*>(p.GetChildDialog());
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(pList->m_nID, 7538);
  EXPECT_EQ(pList->m_anOwnerData[0], kHadria);
  EXPECT_EQ(pList->m_anOwnerData[1], pEnvoy->m_nID);
  p.SetChildDialog(nullptr);

  // The agent spies on the capital: the confirmation shows the ruler as the target.
  Click(p, PALACE_BASE_NATION_FLAG + kVarnholt);
  Click(p, PALACE_BASE_NATION_FLAG + kHadria);
  PickMessenger(p, pAgent);
  Click(p, kCastleRow + 8);
  Click(p, FirstButton(4));
  Click(p, kOk);
  auto* pConfirm = dynamic_cast<CDDDlgConfirmWithPortrait*>(p.GetChildDialog());
  ASSERT_NE(pConfirm, nullptr);
  EXPECT_EQ(pConfirm->m_nID, 6836);
  EXPECT_EQ(pConfirm->m_anOwnerData[0], 8);
  EXPECT_EQ(pConfirm->m_anOwnerData[1], pAgent->m_nID);
  EXPECT_EQ(pConfirm->m_pTarget, Nation(kHadria)->GetRuler(false));
}

// ---- Drops, requests and their answers ----

TEST_F(PalaceDiplomacyTest, ADropOpensOnlyWhatTheMessengerMayDoAndAlwaysEndsTheDrag) {
  CPerson* pEnvoy = OwnGeneral(0);
  CPerson* pAgent = OwnGeneral(1);
  ASSERT_TRUE(pEnvoy && pAgent);
  MakeAgent(pAgent);
  SetRelation(12, kHadria, true, false, 20);
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
  Click(p, PALACE_BASE_NATION_FLAG + kHadria);
  struct Case {
    CPerson* pPerson;
    int32_t nTarget;
    int32_t nRequest;  // -1: nothing opens
  };
  const Case cases[] = {
      {pAgent, PALACE_BASE_NATION_FLAG + kHadria, -1},
      {pEnvoy, kCastleRow + 8, -1},
      {pEnvoy, PALACE_BASE_NATION_FLAG + kHadria, 6826},
      {pAgent, kCastleRow + 9, 6727},
      {pEnvoy, PALACE_BASE_NATION_FLAG + sampledata::kSamplePlayerNationID, 7648},
  };
  for (const Case& c : cases) {
    CDDSprite* pPortrait = p.GetSprite(PALACE_BASE_ROW_PORTRAIT + c.pPerson->m_nID);
    if (!pPortrait) pPortrait = p.GetSprite(317567 + c.pPerson->m_nID);
    // A person without a row gets a portrait of the test's own, tagged with him, under an id no
    // palace sprite uses (a second sprite of a palace id would replace the first and leak it).
    if (!pPortrait) pPortrait = p.NewSprite2(p.GetImageSet(PALACE_SET_TAB_CELLS), 19900000 + c.pPerson->m_nID, 0, 0, 5);
    ASSERT_NE(pPortrait, nullptr);
    p.TagSprite(pPortrait->m_nID, c.pPerson->m_nID);
    p.m_pSelectedPortrait = pPortrait;
    const CDDSprite* pTarget = p.GetSprite(c.nTarget);
    ASSERT_NE(pTarget, nullptr);
    p.OnPersonDropped(Centre(pTarget));
    EXPECT_EQ(p.m_pSelectedPortrait, nullptr);
    EXPECT_EQ(p.GetChildDialog() ? p.GetChildDialog()->m_nID : -1, c.nRequest) << c.nTarget;
    p.SetChildDialog(nullptr);
  }
}

TEST_F(PalaceDiplomacyTest, AJointAttackRequestOffersTheStrongestAndNothingForItsOwnTarget) {
  for (int32_t nID = 40; nID < 64; ++nID) AddNation(nID, 100000 + nID);  // 29 candidates in all
  CPerson* pEnvoy = OwnGeneral(0);
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
  p.RequestJointAttack(Nation(kHadria), pEnvoy);
  auto* pList = dynamic_cast<CDDDlgMessageWithOptions*>(p.GetChildDialog());
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(pList->m_nID, 7350);
  ASSERT_EQ(pList->m_listOptionNations.GetCount(), 26);
  EXPECT_EQ(pList->m_listOptionNations.m_lstNations.front()->m_nID, 63);  // strongest first
  for (const CNation* n : pList->m_listOptionNations.m_lstNations) {
    EXPECT_NE(n->m_nID, kHadria);
    EXPECT_NE(n->m_nID, 12);
  }
  p.SetChildDialog(nullptr);
  // A joint attack already aimed at Hadria: nothing opens.
  Player()->m_JointAttackInfo.m_nLeaderNationID = 12;
  Player()->m_JointAttackInfo.m_nTargetNationID = kHadria;
  p.RequestJointAttack(Nation(kHadria), pEnvoy);
  EXPECT_EQ(p.GetChildDialog(), nullptr);
}

TEST_F(PalaceDiplomacyTest, RequestAnswersSpeakSendTheMessengerAndKeepHisJob) {
  CPerson* pEnvoy = OwnGeneral(0);
  ASSERT_NE(pEnvoy, nullptr);
  pEnvoy->m_nIntelligence = 99;
  SetRelation(kHadria, 12, false, false, 100);
  CNation* pHadria = Nation(kHadria);
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
  struct Case {
    int32_t nList;
    int32_t nConfirm;
    bool bBlockSigning;
    int32_t nText;
  };
  // A granted joint attack whose signing fails (Hadria already aims at Oskelund) speaks 7414.
  const Case cases[] = {{7350, 6847, true, 7414}, {7354, 6848, false, 7540}, {7538, 6846, false, 7542}};
  for (const Case& c : cases) {
    pEnvoy->m_nBusyTurns = 0;
    pHadria->m_JointAttackInfo.Reset();
    if (c.bBlockSigning) pHadria->m_JointAttackInfo.m_nTargetNationID = kOskelund;
    if (c.nList == 7350) p.RequestJointAttack(pHadria, pEnvoy);
    if (c.nList == 7538) p.RequestDeclarationOfWar(pHadria, pEnvoy);
    if (c.nList == 7354) p.RequestAlliance(pHadria, pEnvoy);
    Choose(p, 1, kOskelund);
    auto* pConfirm = dynamic_cast<CDDDlgConfirmTreaty*>(p.GetChildDialog());
    ASSERT_NE(pConfirm, nullptr);
    EXPECT_EQ(pConfirm->m_nID, c.nConfirm);
    EXPECT_EQ(pConfirm->m_anOwnerData[2], kOskelund);
    SeedLowRoll(50);
    Confirm(p, true);
    auto* pSpeech = dynamic_cast<CDDDlgClickableImage*>(p.GetChildDialog());
    ASSERT_NE(pSpeech, nullptr) << c.nList;
    const int32_t nText = c.nList == 7354 && !pHadria->HasMilitaryTreatyWith(Nation(kOskelund)) ? 7539 : c.nText;
    EXPECT_TRUE(Shows(*pSpeech, nText)) << nText;
    EXPECT_EQ(pSpeech->m_pPerson, pEnvoy);
    // The messenger sets out for Hadria's capital and comes back: busy, still a general.
    EXPECT_GT(pEnvoy->m_nBusyTurns, 0) << c.nList;
    EXPECT_EQ(pEnvoy->m_dwJobFlag, PERSON_JOB_GENERAL);
    EXPECT_TRUE(p.m_lstSelectedPersonIDs.IsEmpty());
    p.SetChildDialog(nullptr);
  }
  EXPECT_TRUE(pHadria->IsAtWarWith(Nation(kOskelund)));
}

TEST_F(PalaceDiplomacyTest, ARefusedRequestIsSpokenByTheRulerWhoHatesUs) {
  CPerson* pEnvoy = OwnGeneral(0);
  SetRelation(kHadria, 12, false, false, 5);
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
  int32_t nReason = -1;
  EXPECT_EQ(CDDDlgPalace::RequestAcceptChance(Nation(kHadria), Player(), pEnvoy, Nation(kOskelund), 0, &nReason), 0);
  EXPECT_EQ(nReason, 2);
  p.RequestDeclarationOfWar(Nation(kHadria), pEnvoy);
  Choose(p, 1, kOskelund);
  Confirm(p, true);
  auto* pSpeech = dynamic_cast<CDDDlgClickableImage*>(p.GetChildDialog());
  ASSERT_NE(pSpeech, nullptr);
  EXPECT_TRUE(Shows(*pSpeech, 7541));
  EXPECT_EQ(pSpeech->m_pPerson, Nation(kHadria)->GetRuler(false));
  EXPECT_FALSE(Nation(kHadria)->IsAtWarWith(Nation(kOskelund)));
  EXPECT_GT(pEnvoy->m_nBusyTurns, 0);
}

TEST_F(PalaceDiplomacyTest, ClosingTheTreatiesDialogMovesTheMessengerUnlessHeStays) {
  CPerson* pEnvoy = OwnGeneral(0);
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
  for (bool bStays : {true, false}) {
    pEnvoy->m_nBusyTurns = 0;
    p.OpenTreatiesDialog(Nation(kHadria), pEnvoy);
    auto* pTreaties = dynamic_cast<CDDDlgTreaties*>(p.GetChildDialog());
    ASSERT_NE(pTreaties, nullptr);
    EXPECT_EQ(pTreaties->m_anOwnerData[2], 8);
    pTreaties->m_bMessengerKept = bStays;
    p.m_lstSelectedPersonIDs.AddTail(pEnvoy->m_nID);
    Close(p);
    EXPECT_EQ(pEnvoy->m_nBusyTurns > 0, !bStays);
    // Staying leaves the lists alone; otherwise they are rebuilt without a selection.
    EXPECT_EQ(p.m_lstSelectedPersonIDs.IsEmpty(), !bStays);
    p.m_lstSelectedPersonIDs.RemoveAll();
    p.SetChildDialog(nullptr);
  }
  // Irda: a messenger who is no agent is neither removed nor moved.
  m_pPalace.reset();
  CDDDlgPalace& q = Palace(EGameVariant::Irda, PALACE_TAB_MAIN);
  pEnvoy->m_nBusyTurns = 0;
  q.OpenTreatiesDialog(Nation(kHadria), pEnvoy);
  auto* pTreaties = dynamic_cast<CDDDlgTreaties*>(q.GetChildDialog());
  ASSERT_NE(pTreaties, nullptr);
  pTreaties->m_bMessengerExecuted = true;
  Close(q);
  EXPECT_TRUE(pEnvoy->m_bAlive);
  EXPECT_EQ(pEnvoy->m_nBusyTurns, 0);
  q.SetChildDialog(nullptr);
}

TEST_F(PalaceDiplomacyTest, CovertAnswersRunTheMissionOnceAndRespectTheirChecks) {
  CPerson* pAgent = OwnGeneral(1);
  ASSERT_NE(pAgent, nullptr);
  MakeAgent(pAgent);
  SetRelation(12, kHadria, true, false, 20);
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
  // Cancelling the castle list only ends the drag.
  p.OpenCastleActions(Castle(9), pAgent);
  Choose(p, 0);
  EXPECT_EQ(p.GetChildDialog(), nullptr);
  // A capital whose nation has no ruler: nothing.
  CPerson* pRuler = Nation(kHadria)->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  const uint32_t dwRulerJob = pRuler->m_dwJobFlag;
  pRuler->m_dwJobFlag = PERSON_JOB_GENERAL;
  p.OpenCastleActions(Castle(8), pAgent);
  Choose(p, 1);
  EXPECT_EQ(p.GetChildDialog(), nullptr);
  pRuler->m_dwJobFlag = dwRulerJob;

  // Spying on Sankt Veit: the confirmation, then the job that ran.
  const int nJobs = pAgent->GetMissionCount();
  const int32_t nAgentID = pAgent->m_nID;
  const int nCampaignJobs = Campaign().m_jobList.GetCount();
  p.OpenCastleActions(Castle(9), pAgent);
  Choose(p, 1);
  auto* pConfirm = dynamic_cast<CDDDlgConfirmWithPortrait*>(p.GetChildDialog());
  ASSERT_NE(pConfirm, nullptr);
  EXPECT_EQ(pConfirm->m_nID, 6836);
  Confirm(p, true);
  ASSERT_EQ(Campaign().m_jobList.GetCount(), nCampaignJobs + 1);
  const CJob* pJob = Campaign().m_jobList.m_lstJobs.back();
  EXPECT_EQ(pJob->m_nAgentID, nAgentID);
  EXPECT_EQ(pJob->m_dwMissionType, 1u);
  EXPECT_EQ(pJob->m_nTargetID, 9);
  ASSERT_NE(p.GetChildDialog(), nullptr);  // the result pop-up
  p.SetChildDialog(nullptr);
  // An agent the mission killed may have left the campaign with his record.
  pAgent = Campaign().m_personList.FindById(nAgentID);
  if (pAgent) {
    EXPECT_EQ(pAgent->GetMissionCount(), nJobs + 1);
    EXPECT_EQ(pAgent->GetLatestMissionRecord(), pJob);
  }
  // A second spy mission on a castle already spied out: notice 5628 and no job.
  if (Castle(9)->IsSpiedOnByNation(Player()) && pAgent && pAgent->m_bAlive) {
    pAgent->m_nBusyTurns = 0;
    p.OpenCastleActions(Castle(9), pAgent);
    Choose(p, 1);
    Confirm(p, true);
    ASSERT_NE(p.GetChildDialog(), nullptr);
    EXPECT_EQ(p.GetChildDialog()->m_nID, 5628);
    EXPECT_EQ(pAgent->GetMissionCount(), nJobs + 1);
  }
}

TEST_F(PalaceDiplomacyTest, SpyingTwiceOnOneCastleGivesTheNoticeAndNoJob) {
  CPerson* pAgent = OwnGeneral(1);
  MakeAgent(pAgent);
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
  // A successful spy mission of last month stands in the agent's record.
  CJob* pOld = Campaign().CreateJob(pAgent, 1, 9, -1);
  pOld->m_dwResultType = JOB_RESULTS_SUCCESS;
  pOld->m_date = Campaign().m_date;
  pAgent->m_listMissions.AddTail(pOld);
  ASSERT_TRUE(Castle(9)->IsSpiedOnByNation(Player()));
  const int nJobs = pAgent->GetMissionCount();
  p.ConfirmCastleMission(pAgent, Castle(9),
                         "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_SPY_MAIN_MSG",
                         "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_SPY_MESSENGER_SPEECH",
                         nullptr);
  ASSERT_NE(p.GetChildDialog(), nullptr);
  EXPECT_EQ(p.GetChildDialog()->m_nID, 6836);
  Confirm(p, true);
  ASSERT_NE(p.GetChildDialog(), nullptr);
  EXPECT_EQ(p.GetChildDialog()->m_nID, 5628);
  EXPECT_EQ(pAgent->GetMissionCount(), nJobs);
}

// ---- The foreign-nation page ----

TEST_F(PalaceDiplomacyTest, TheForeignPageStartsOnTheOwnNationAndOpensItsHelpOnce) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
  m_options.m_abHelpShown[13] = false;
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_FOREIGN);
  auto* pHelp = dynamic_cast<CDlgHelp*>(p.GetChildDialog());
  ASSERT_NE(pHelp, nullptr);
  EXPECT_EQ(pHelp->m_eHelpContext, HELP_CONTEXT_PALACE_FOREIGN_INFO);
  EXPECT_TRUE(m_options.m_abHelpShown[13]);
  p.SetChildDialog(nullptr);
  EXPECT_EQ(p.m_nSelectedNationID, sampledata::kSamplePlayerNationID);
  EXPECT_EQ(p.m_nSelectedNationFlagID, -1);

  // A flag shows that nation's castles and persons.
  Click(p, PALACE_BASE_NATION_FLAG + kHadria);
  EXPECT_EQ(p.m_nSelectedNationID, kHadria);
  EXPECT_EQ(p.m_nSelectedCastleID, 8);
  EXPECT_TRUE(Visible(p, kCastleRow + 8));
  EXPECT_TRUE(Visible(p, kCastleRow + 9));
  ASSERT_FALSE(p.m_lstPersons.m_lstPersons.empty());
  for (const CPerson* q : p.m_lstPersons.m_lstPersons) EXPECT_EQ(q->m_nNationID, kHadria);
  // Pressing the selected flag again changes nothing.
  Click(p, PALACE_BASE_NATION_FLAG + kHadria);
  EXPECT_EQ(p.m_nSelectedNationFlagID, PALACE_BASE_NATION_FLAG + kHadria);
  EXPECT_TRUE(Visible(p, kCastleRow + 8));

  // Entering again: the own nation first, no help.
  p.HideCurrentPage(true, true);
  EXPECT_FALSE(Visible(p, kCastleRow + 8));
  p.EnterPage(PALACE_TAB_FOREIGN);
  EXPECT_EQ(p.GetChildDialog(), nullptr);
  EXPECT_EQ(p.m_nSelectedNationID, sampledata::kSamplePlayerNationID);
}

// ---- The treaty and covert pages of Ulvo and Irda ----

TEST_F(PalaceDiplomacyTest, ARightClickOpensTheGeneralInformationWithItsBrowseListAndTheSpyFlag) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_FOREIGN);
  constexpr int32_t kPortrait = 9990001;
  // A right click on a portrait of the person, as on his row or the map.
  auto rightClickOn = [&](CPerson* q) -> CDDDlgUlvoGeneralInfo* {
    const int32_t nSet = p.LoadPortrait(q);
    p.DeleteSprite(kPortrait);
    if (!p.NewSprite2(p.GetImageSet(nSet), kPortrait, 500, 400, 32000)) return nullptr;
    p.OnRButtonDown(CPoint2i(505, 405));
    return dynamic_cast<CDDDlgUlvoGeneralInfo*>(p.GetChildDialog());
  };
  CPerson* pStranger = nullptr;
  for (CPerson* q : Campaign().m_personList.m_lstPersons)
    if (q && q->m_bAlive && q->m_nNationID == kHadria && q->GetBaseCastle()) pStranger = q;
  ASSERT_NE(pStranger, nullptr);

  // A foreign person with his nation's flag picked: the nation's persons to browse, and nothing
  // allowed while his castle is not spied on.
  p.m_nSelectedNationFlagID = PALACE_BASE_NATION_FLAG + kHadria;
  CDDDlgUlvoGeneralInfo* pInfo = rightClickOn(pStranger);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_rect.GetLeft(), 162);
  EXPECT_EQ(pInfo->m_rect.GetTop(), 88);
  CPersonList nation;
  Nation(kHadria)->CollectPersons(nation, false, true, 0, true, false, true);
  EXPECT_EQ(pInfo->m_Persons.GetCount(), nation.GetCount());
  EXPECT_GT(pInfo->m_Persons.GetCount(), 1);
  EXPECT_FALSE(pInfo->m_abCategoryAllowed[0]);
  EXPECT_FALSE(pInfo->m_bAllowFire);
  Close(p);

  // Without a picked flag the browse list is his castle's persons.
  p.m_nSelectedNationFlagID = -1;
  pInfo = rightClickOn(pStranger);
  ASSERT_NE(pInfo, nullptr);
  CPersonList castle;
  pStranger->GetBaseCastle()->CollectPersons(castle, false, true, 0, true, false, true, false);
  EXPECT_EQ(pInfo->m_Persons.GetCount(), castle.GetCount());
  Close(p);

  // An own person: every permission.
  CPerson* pOwn = OwnGeneral();
  ASSERT_NE(pOwn, nullptr);
  pInfo = rightClickOn(pOwn);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_TRUE(pInfo->m_abCategoryAllowed[0]);
  EXPECT_TRUE(pInfo->m_bAllowFire);
  EXPECT_TRUE(pInfo->m_bAllowExecute);
  Close(p);
  nation.Clear(false);
  castle.Clear(false);
}

TEST_F(PalaceDiplomacyTest, TheTreatyCardShowsTheThreeStrongestAlliesAndNoRifles) {
  for (int32_t nID : {40, 41, 42, 43}) {
    CNation* pAlly = AddNation(nID, 100 * nID);
    pAlly->m_setMilitaryTreaties.Insert(kHadria);
    Nation(kHadria)->m_setMilitaryTreaties.Insert(nID);
  }
  CDDDlgPalace& p = Palace(EGameVariant::Irda, PALACE_TAB_MAIN);
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_TREATY);
  ASSERT_EQ(p.GetDispatchPage(), PALACE_TAB_TREATY);
  // No nation chosen: no make-treaty button.
  p.m_nMaskNationID = -1;
  p.ShowTreatyPanel(true, true);
  EXPECT_FALSE(Visible(p, 0));
  // A press on Hadria's row: its card, the button.
  Click(p, 304056 + kHadria);
  EXPECT_EQ(p.m_nMaskNationID, kHadria);
  EXPECT_TRUE(Visible(p, 0));
  EXPECT_TRUE(TextShown(p, 2621 + kHadria));
  EXPECT_FALSE(TextShown(p, 2621 + kVarnholt));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Visible(p, 9010259 + 3 * kHadria + k)) << k;
  std::vector<CNation*> allies;
  p.StrongestRelations(Nation(kHadria), true, allies);
  ASSERT_EQ(allies.size(), 3u);
  EXPECT_EQ(allies[0]->m_nID, 43);
  EXPECT_EQ(allies[2]->m_nID, 41);
  const std::u16string strAllies = Text(p, 2621 + kHadria);
  EXPECT_EQ(std::count(strAllies.begin(), strAllies.end(), u'\n'), 2);
  EXPECT_FALSE(TextShown(p, 9635 + kHadria));  // the riflemen
  EXPECT_TRUE(TextShown(p, 8633 + kHadria));
  EXPECT_EQ(Text(p, 2120 + kHadria), U16(std::to_string(Nation(kHadria)->GetFriendship(Player())) + " / 100"));
  // The make-treaty button sends nobody to negotiate with Hadria.
  Click(p, 0);
  auto* pTreaties = dynamic_cast<CDDDlgTreaties*>(p.GetChildDialog());
  ASSERT_NE(pTreaties, nullptr);
  EXPECT_EQ(pTreaties->m_pReceivingNation, Nation(kHadria));
}

TEST_F(PalaceDiplomacyTest, TheCovertPageListsAgentsWithTheirMissionsAndTwelveRows) {
  // Thirteen persons of the player's nation; the first a child on a mission, the second an
  // agent running a corruption mission.
  CDDDlgPalace& p = Palace(EGameVariant::Irda, PALACE_TAB_MAIN);
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_COVERT);
  std::vector<CPerson*> persons;
  for (CPerson* q : Campaign().m_personList.m_lstPersons)
    if (q && q->m_bAlive && persons.size() < 13) persons.push_back(q);
  ASSERT_EQ(persons.size(), 13u);
  p.m_lstPersons.Clear(false);
  for (CPerson* q : persons) p.m_lstPersons.AddTail(q);
  const int32_t nYear = Campaign().m_date.m_nYear;
  CPerson* pChild = persons[0];
  pChild->m_nBirthYear = nYear - 12;
  pChild->m_nBusyTurns = 3;
  CPerson* pCorrupter = persons[1];
  pCorrupter->m_nBirthYear = nYear - 30;
  pCorrupter->m_nBusyTurns = 2;
  CJob* pJob = Campaign().CreateJob(pCorrupter, 4096, 9, -1);
  pCorrupter->m_listMissions.AddTail(pJob);
  persons[2]->m_nBusyTurns = 0;
  persons[2]->m_nBirthYear = nYear - 30;
  p.FillCovertAgentRows(true);

  EXPECT_EQ(Text(p, 1085), u"13");
  EXPECT_FALSE(Visible(p, 254055 + persons[12]->m_nID));  // the 13th row
  EXPECT_TRUE(Visible(p, 254055 + persons[11]->m_nID));
  // The child on a mission shows where he is, not the turns left.
  EXPECT_FALSE(Visible(p, 8858745 + pChild->m_nID));
  EXPECT_TRUE(Visible(p, 8958747 + pChild->m_nID) || Visible(p, 8908746 + pChild->m_nID));
  // The corruption mission has no text; an agent at home is available.
  EXPECT_TRUE(Visible(p, 8858745 + pCorrupter->m_nID));
  EXPECT_EQ(Text(p, 2437455 + pCorrupter->m_nID), u"2");
  EXPECT_TRUE(Text(p, 2387454 + pCorrupter->m_nID).empty());
  EXPECT_FALSE(Text(p, 2387454 + persons[2]->m_nID).empty());
  EXPECT_LT(p.GetSprite(254055 + pCorrupter->m_nID)->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(p.GetSprite(254055 + persons[2]->m_nID)->GetAlpha(), 1.0f);
  // Scrolled by one row, the 13th shows.
  p.m_nFirstRow = 1;
  p.FillCovertAgentRows(true);
  EXPECT_TRUE(Visible(p, 254055 + persons[12]->m_nID));
  EXPECT_FALSE(Visible(p, 254055 + persons[0]->m_nID));
}

TEST_F(PalaceDiplomacyTest, EachRunningMissionKindNamesItsMissionOnTheAgentsRow) {
  // Of a pair of kinds the first is named; corruption and no kind have no text.
  struct Case {
    uint32_t dwKind;
    const char* pszKey;  // null: no text
  };
  const Case cases[] = {
      {0x1, "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_SPY"},
      {0x2, "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_DAMAGE"},
      {0x3, "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_SPY"},
      {0x8, "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_RUMOUR"},
      {0x18, "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_ASSASSINATION"},
      {0x20, "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_DELAY"},
      {0x40, "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_FALSE_NEWS"},
      {0x100, "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_BURN_SUPPLIES"},
      {0x300, "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_ASSASSINATION"},
      {4096, nullptr},
      {0, nullptr},
  };
  CDDDlgPalace& p = Palace(EGameVariant::Irda, PALACE_TAB_MAIN);
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_COVERT);
  CPerson* pAgent = OwnGeneral(1);
  ASSERT_NE(pAgent, nullptr);
  pAgent->m_nBirthYear = Campaign().m_date.m_nYear - 30;
  pAgent->m_nBusyTurns = 2;
  p.m_lstPersons.Clear(false);
  p.m_lstPersons.AddTail(pAgent);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dwKind);
    // The mission running is his only record (the first of records of one date counts).
    pAgent->m_listMissions.m_lstJobs.clear();
    pAgent->m_listMissions.AddTail(Campaign().CreateJob(pAgent, c.dwKind, 9, -1));
    const CTextBlock* pText = CDDDlgPalace::GetCurrentMissionText(c.dwKind);
    const CTextBlock* pWanted = c.pszKey ? DLG_GetTextBlockByTag(c.pszKey) : nullptr;
    ASSERT_EQ(pText, pWanted);
    p.FillCovertAgentRows(true);
    const std::u16string strShown = Text(p, 2387454 + pAgent->m_nID);
    if (!pWanted) {
      EXPECT_TRUE(strShown.empty());
      continue;
    }
    // The text is fitted to its column: what shows, less the dots of a cut, begins the
    // mission's text.
    const std::u16string strWanted = pWanted->GetText();
    std::u16string strKept = strShown;
    while (!strKept.empty() && strKept.back() == u'.') strKept.pop_back();
    ASSERT_GE(strKept.size(), 2u) << "shown: " << std::string(strShown.begin(), strShown.end());
    EXPECT_EQ(strWanted.rfind(strKept, 0), 0u);
  }
  // The row names the agent beside his tiny portrait; the mini portrait is only the drag's.
  EXPECT_FALSE(Text(p, 2137449 + pAgent->m_nID).empty());
  EXPECT_TRUE(Visible(p, 969587 + pAgent->m_nID));
  EXPECT_FALSE(Visible(p, 568574 + pAgent->m_nID));
}

}  // namespace

namespace {

TEST_F(PalaceDiplomacyTest, AnAgentPickedOnTheCovertPageIsDroppedOnACastleAndSentToNegotiate) {
  CPerson* pAgent = OwnGeneral(1);
  ASSERT_NE(pAgent, nullptr);
  MakeAgent(pAgent);
  SetRelation(12, kHadria, false, false, 50);
  CDDDlgPalace& p = Palace(EGameVariant::Irda, PALACE_TAB_MAIN);
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_COVERT);
  ASSERT_EQ(p.GetDispatchPage(), PALACE_TAB_COVERT);
  const int32_t nIndex = IndexIn(p.m_lstPersons, pAgent);
  ASSERT_LT(nIndex, p.m_lstPersons.GetCount());
  p.m_nFirstRow = nIndex;
  p.FillCovertAgentRows(true);
  const CDDSprite* pRow = p.GetSprite(254055 + pAgent->m_nID);
  ASSERT_TRUE(pRow && pRow->IsVisible());
  p.OnLButtonDown(0, Centre(pRow));
  EXPECT_EQ(p.m_nCovertAgentID, pAgent->m_nID);
  ASSERT_NE(p.m_pSelectedPortrait, nullptr);
  // Dragged onto Sankt Veit on the map: the covert actions against a neutral city.
  const CPoint2i ptCastle = p.MapPointFromFieldPoint(Castle(9)->GetPosition());
  p.OnMouseMove(ptCastle);
  p.OnLButtonUp(ptCastle);
  EXPECT_EQ(p.m_pSelectedPortrait, nullptr);
  ASSERT_NE(p.GetChildDialog(), nullptr);
  EXPECT_EQ(p.GetChildDialog()->m_nID, 6729);
  EXPECT_EQ(p.GetChildDialog()->m_anOwnerData[0], 9);
  Choose(p, 0);
  EXPECT_EQ(p.GetChildDialog(), nullptr);

  // The treaty page sends him to Hadria; Hadria executes him.
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_TREATY);
  Click(p, 304056 + kHadria);
  Click(p, 0);
  auto* pTreaties = dynamic_cast<CDDDlgTreaties*>(p.GetChildDialog());
  ASSERT_NE(pTreaties, nullptr);
  EXPECT_EQ(pTreaties->m_pMessenger, pAgent);
  pTreaties->m_bMessengerExecuted = true;
  const int nFriendship = Player()->GetFriendship(Nation(kHadria));
  const int32_t nAgentID = pAgent->m_nID;
  Close(p);
  const CPerson* pGone = Person(nAgentID);  // he leaves the campaign
  EXPECT_TRUE(!pGone || !pGone->m_bAlive);
  EXPECT_EQ(Player()->GetFriendship(Nation(kHadria)), std::max(0, nFriendship - 100));
  ASSERT_NE(p.GetChildDialog(), nullptr);
  EXPECT_EQ(p.GetChildDialog()->m_nID, 5325);
}

}  // namespace
