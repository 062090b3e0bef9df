// The Brask deployment screen as a person uses it: the composed frame, generals dragged into the
// slots under the slot rules, the slot arrows and the formation keys, the attack time with its
// weather report, fog cast, the recording name, the pop-ups queued on entry and the help.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "app/ModeFactory.h"
#include "campaign/CampaignData.h"
#include "campaigndlg/DDDlgPersonsList.h"
#include "campaigndlg/DDDlgSpecialItemsList.h"
#include "campaigndlg/DlgHelp.h"
#include "command/FormationSet.h"
#include "foundation/io/FileStream.h"
#include "menus/DDModeMenu.h"
#include "engine2d/scene/TextBlock.h"
#include "dialogs/DialogParts.h"
#include "deployment/DeployTestSupport.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgUserInput.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"
#include "support/ShownTexts.h"

namespace {

// Fixture for the tests below. To the shared deployment fixture it adds ways to read back what a
// person would see: the pixels under one sprite and the text blocks of the scene, looked up by
// number.
class DeployScreenTest : public DeployTest {
 protected:
  // The help test points g_pOptions at a COptionsInfo on its own stack, which is gone once the
  // test body has returned. The pointer is therefore cleared before the base class tears the rest
  // down.
  void TearDown() override {
    g_pOptions = nullptr;
    DeployTest::TearDown();
  }
  // The pixels of the sprite's rectangle in the composed frame, with the sprite shown or not.
  static std::vector<uint32_t> Composed(BufferRenderer& screen, CDDMode& m, CDDSprite* p, bool bShown) {
    // The whole scene is drawn whichever way bShown is set, so when two calls return unlike pixels
    // the sprite itself made the difference. The old visibility is put back afterwards, which lets
    // a test call this twice in one expression without changing the screen.
    const bool bWas = p->IsVisible();
    p->SetVisible(bShown);
    m.m_pScene->PrepareForRendering();
    screen.RenderScene(m.m_pScene);
    p->SetVisible(bWas);
    return screen.Pixels(CRect2i(p->m_nX, p->m_nY, p->m_nX + p->m_nWidth, p->m_nY + p->m_nHeight));
  }
  static std::u16string TextOf(const CDDMode& m, int32_t nID) {
    const CTextBlock* p = m.m_pScene->GetTextBlock(nID);
    return p ? std::u16string(p->GetText()) : u"<none>";
  }
  // False has two meanings here: the block is hidden, or the scene has no block of that number.
  static bool TextShown(const CDDMode& m, int32_t nID) {
    const CTextBlock* p = m.m_pScene->GetTextBlock(nID);
    return p && !(p->m_dwFlags & RF_HIDDEN);
  }
};

}  // namespace

TEST_F(DeployScreenTest, TheComposedFrameShowsThePreviewItsMarkersAndThePortraits) {
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  const std::string log = NewLog();
  EXPECT_FALSE(HasLoadError(log)) << log;
  EXPECT_FALSE(HasMissingText(log)) << log;
  BufferRenderer screen(1024, 768);
  g_pRenderer = &screen;
  CDDSprite* pPreview = m.m_pScene->GetSprite(TCTC_SPRITE_PREVIEW);
  CDDSprite* pPortrait = m.m_aGeneralEntries[1].pPortrait;
  ASSERT_NE(pPreview, nullptr);
  ASSERT_NE(pPortrait, nullptr);
  EXPECT_NE(Composed(screen, m, pPreview, true), Composed(screen, m, pPreview, false));
  EXPECT_NE(Composed(screen, m, pPortrait, true), Composed(screen, m, pPortrait, false));
  // ADD_FAILURE does not end the test, so one run names all the texts that are wrong. An empty
  // list passes.
  for (const std::string& s : ShownBlockNumbers(*m.m_pScene)) ADD_FAILURE() << s;
  // A formation without a description of its own (the player's own arrangement) is described too.
  EXPECT_NE(m.GetFormationDescription(0).substr(0, 1), u"#");
  // Every division's marker and its unit dots lie on the preview; the headquarters behind the
  // line of the others (the army faces up the screen).
  const CRect2i rc(pPreview->m_nX, pPreview->m_nY, pPreview->m_nX + pPreview->m_nWidth,
                   pPreview->m_nY + pPreview->m_nHeight);
  for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s) {
    EXPECT_TRUE(rc.Contains(SlotCentre(m, s))) << s;
    // The dots lie in one array with 80 places to a slot; dot 7 is taken as the sample of its
    // division. For slot 3 that is index 3 * 80 + 7 = 247.
    const CDDSprite* pDot = m.m_apUnitDots[s * 80 + 7];
    ASSERT_NE(pDot, nullptr);
    EXPECT_TRUE(rc.Contains(pDot->GetPosition())) << s;
  }
  // Screen y grows downwards, so the greater y of slot 0 puts the headquarters below slot 1, which
  // is behind it for an army facing up.
  EXPECT_GT(SlotCentre(m, 0).m_nY, SlotCentre(m, 1).m_nY);
  EXPECT_FALSE(m.m_pScene->GetSprite(1)->IsVisible()) << "no custom formation is deleted here";
  EXPECT_TRUE(m.m_pScene->GetSprite(TCTC_SPRITE_NEXT_PAGE)->IsVisible()) << "13 generals: two pages";
  EXPECT_FALSE(m.m_aGeneralEntries[11].pPortrait->IsVisible());
}

TEST_F(DeployScreenTest, GeneralsGoIntoTheSlotsTheRulesAllowAndTheBattleStartsWithTheLordAtHeadquarters) {
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  // Return stands for the start command. The lord is not in slot 0 yet, so the start must be
  // refused with a message in a pop-up and no mode change. The steps after this build on one
  // another in the same screen.
  Key(m, plat::VK_RETURN);
  EXPECT_EQ(m.m_strLastMessage, "LOCALTEXT_Irda_TCTC_MARSHAL_MUST_BE_HQ");
  EXPECT_NE(dynamic_cast<CDDDlgClickableImage*>(m.m_pCurrentDialog), nullptr);
  EXPECT_FALSE(m.m_bModeChangeSignalled);
  m.CloseDialog();

  Drag(m, PortraitCentre(m, 1), SlotCentre(m, 3));
  // nState is 0 for a general in the list and 2 plus the slot number for one who is placed, so
  // slot 3 gives 5.
  EXPECT_EQ(m.m_aGeneralEntries[1].nState, 2 + 3);
  EXPECT_EQ(m.m_aFormationSlots[3].nPersonID, m.m_aGeneralEntries[1].pPerson->m_nID);
  EXPECT_FALSE(m.m_aGeneralEntries[1].pPortrait->IsVisible());
  // Slot 3 belongs to the main formation: filling it leaves the detachment count alone, unlike
  // slots 12, 13 and 15 below.
  EXPECT_EQ(m.m_nDetachmentCount, 0);
  // Three detachments, then a fourth on any detachment slot is refused.
  for (auto [e, s] : {std::pair{2, 12}, {3, 13}, {4, 15}}) {
    Drag(m, PortraitCentre(m, e), SlotCentre(m, s));
    EXPECT_EQ(m.m_aGeneralEntries[e].nState, 2 + s) << s;
  }
  EXPECT_EQ(m.m_nDetachmentCount, 3);
  // The last message is emptied first, so that the text checked next can only come from this drop.
  // Slot 19 is still free, so the refusal comes from the count of three and not from an occupied
  // slot.
  m.m_strLastMessage.clear();
  Drag(m, PortraitCentre(m, 5), SlotCentre(m, 19));
  EXPECT_EQ(m.m_strLastMessage, "LOCALTEXT_Irda_TCTC_NO_MORE_THAN_3_DETACHMENT");
  EXPECT_EQ(m.m_aGeneralEntries[5].nState, 0);
  EXPECT_TRUE(m.m_aGeneralEntries[5].pPortrait->IsVisible());
  m.CloseDialog();
  // A general taken out of a detachment slot frees it; dropped beside every slot he goes back
  // into the list without a word.
  m.m_strLastMessage.clear();
  // The drag starts at the slot because the portrait of a placed general is hidden. The count
  // falls from 3 to 2, and the slot goes back to -1, the mark of an empty one.
  Drag(m, SlotCentre(m, 15), CPoint2i(1000, 700));
  EXPECT_EQ(m.m_nDetachmentCount, 2);
  EXPECT_EQ(m.m_aGeneralEntries[4].nState, 0);
  EXPECT_EQ(m.m_aFormationSlots[15].nPersonID, -1);
  EXPECT_TRUE(m.m_strLastMessage.empty());
  // A drop on an occupied slot is cancelled silently too.
  Drag(m, PortraitCentre(m, 6), SlotCentre(m, 3));
  EXPECT_EQ(m.m_aGeneralEntries[6].nState, 0);
  EXPECT_EQ(m.m_aFormationSlots[3].nPersonID, m.m_aGeneralEntries[1].pPerson->m_nID);

  Drag(m, PortraitCentre(m, 0), SlotCentre(m, 0));
  // The start below depends on the lord standing in slot 0, so the test ends here if the drag did
  // not put him there.
  ASSERT_EQ(m.m_aFormationSlots[0].nPersonID, sampledata::kSampleTctcLords[0]);
  Key(m, plat::VK_RETURN);
  ASSERT_TRUE(m.m_bModeChangeSignalled);
  ASSERT_NE(m.m_pInterModeData, nullptr);
  EXPECT_EQ(m.m_pInterModeData->m_nNextMode, MODE_BTTL3D);
  auto* pInfo = dynamic_cast<CBattleInfo*>(m.m_pInterModeData->m_pData);
  ASSERT_NE(pInfo, nullptr);
  const CArmyInfo& a = pInfo->m_aArmyInfo[0];
  // The general IDs handed to the battle are indexed by slot, not by list entry: entry 1 was
  // dropped on slot 3 and is found at index 3. Slot 15 was emptied again and must arrive as -1.
  EXPECT_EQ(a.m_nGeneralIDs[0], sampledata::kSampleTctcLords[0]);
  EXPECT_EQ(a.m_nGeneralIDs[3], m.m_aGeneralEntries[1].pPerson->m_nID);
  EXPECT_EQ(a.m_nGeneralIDs[12], m.m_aGeneralEntries[2].pPerson->m_nID);
  EXPECT_EQ(a.m_nGeneralIDs[13], m.m_aGeneralEntries[3].pPerson->m_nID);
  EXPECT_EQ(a.m_nGeneralIDs[15], -1);
  EXPECT_NE(pInfo->m_nWeather, 5) << "the screen drew the weather";
  EXPECT_EQ(pInfo->m_aArmyInfo[1].m_nGeneralIDs[0], sampledata::kSampleTctcLords[1]) << "deployed";
}

TEST_F(DeployScreenTest, EachSortKeyOrdersTheGeneralListByItsOwnValue) {
  CDDModeTctcBrask& m = Start(SampleInfo(), false);
  // Entry 0 is the lord, and entries 1 to 4 are rewritten below, so at least five entries must be
  // filled.
  ASSERT_GE(m.m_nGeneralCount, 5);
  // Four of the lord's generals with rifle troops, merit and own troop value in unlike orders;
  // the troop counts lie a factor 10 apart so that no skill can turn their values round.
  struct SGiven {
    char cName;
    int nRifles, nMerit, nTroops;
  };
  // With the largest value first, the rifles 40, 30, 20, 10 read ACDB (key 1), the troops 10000,
  // 1000, 100, 10 read BDCA (key 3) and the merits 40, 30, 20, 10 read CADB (key 9). The order
  // expected for key 2, BDAC, is that of key 9 reversed. No two keys share an order, so a key that
  // sorted by another's value would show.
  const SGiven given[4] = {{'A', 40, 30, 10}, {'B', 10, 10, 10000}, {'C', 30, 40, 100}, {'D', 20, 20, 1000}};
  std::map<const CPerson*, char> names;
  for (int i = 0; i < 4; ++i) {
    CPerson* p = m.m_aGeneralEntries[1 + i].pPerson;
    ASSERT_NE(p, nullptr);
    p->m_nRiflemanLimit = given[i].nRifles;
    // The reward is reset before the merit is set, so nothing the sample person brought along can
    // shift his place. The troop type is made the same for all four for the same reason.
    p->m_reward = CReward();
    p->m_reward.m_nMeritAdjustment = given[i].nMerit;
    p->m_nTroopType = 0;
    p->m_nTroopCount = given[i].nTroops;
    names[p] = given[i].cName;
  }
  const struct {
    int nKey;
    const char* pszOrder;
  } cases[] = {{1, "ACDB"}, {2, "BDAC"}, {3, "BDCA"}, {9, "CADB"}};
  for (const auto& c : cases) {
    // The sorts run one after another on the same list, so a key starts from the order the key
    // before it left behind and must not depend on the order at the start.
    m.SortGeneralList(c.nKey);
    std::string order;
    // Only the four known persons add a letter. Other generals may stand between them without
    // changing the string, and an entry without a person is passed over because the map holds no
    // null key. Entry 0 is left out: the lord must stay there under any of these keys, which is
    // checked separately.
    for (int e = 1; e < TCTC_GENERAL_ENTRIES; ++e)
      if (auto it = names.find(m.m_aGeneralEntries[e].pPerson); it != names.end()) order += it->second;
    EXPECT_EQ(order, c.pszOrder) << "key " << c.nKey;
    EXPECT_EQ(m.m_aGeneralEntries[0].pPerson->m_nID, sampledata::kSampleTctcLords[0]) << c.nKey;
    EXPECT_EQ(m.m_nGeneralCount, sampledata::kSampleTctcGenerals + 1) << c.nKey;
  }
}

TEST_F(DeployScreenTest, SlotArrowsTurnAndChangeADivisionAndTheKeysStepTheFormations) {
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  const COrientation facing = m.m_TctcInfo.m_Facings[0];
  const int32_t first = m.m_WorkFormation.m_nFormationID;
  Key(m, plat::VK_DOWN);
  // The number reached by Down is kept, because the description shown in text block 5 must be that
  // of this formation. Stepping is no edit, so the modified flag must stay false.
  const int32_t next = m.m_WorkFormation.m_nFormationID;
  EXPECT_NE(next, first);
  EXPECT_FALSE(m.m_bFormationModified);
  EXPECT_EQ(TextOf(m, 5), m.GetFormationDescription(next));
  EXPECT_FALSE(TextOf(m, 5).empty());
  Key(m, plat::VK_UP);
  EXPECT_EQ(m.m_WorkFormation.m_nFormationID, first);
  SendTo(m, plat::WM_RBUTTONDOWN, 0, At(SlotCentre(m, 3)));
  ASSERT_TRUE(m.m_bSlotArrowsShown);
  ASSERT_EQ(m.m_pSlotArrows->nSlot, 3);
  const float before = m.m_WorkFormation.GetSlotOrientation(3, facing).GetHeading();
  // Sprite 129 turns the division by one step a click. Four clicks must make a half turn, which is
  // 45 degrees a step.
  for (int i = 0; i < 4; ++i) ClickAt(m, SpriteCentre(m, 129));
  const float after = m.m_WorkFormation.GetSlotOrientation(3, facing).GetHeading();
  // Adding 360 before the remainder keeps the difference positive: from heading 270 to 90 it is
  // -180 + 360 = 180. A half turn to the left and one to the right give the same result, so the
  // direction is left open.
  EXPECT_NEAR(std::fmod(after - before + 360.0f, 360.0f), 180.0f, 0.01f);
  EXPECT_TRUE(m.m_bFormationModified);
  const int32_t div = m.m_WorkFormation.m_aSlotDivFormationID[3];
  // Sprites 131 and 130 step the slot's division formation forwards and backwards, so one click on
  // each must lead back to the number kept in div.
  ClickAt(m, SpriteCentre(m, 131));
  EXPECT_EQ(m.m_WorkFormation.m_aSlotDivFormationID[3], m.m_FormationSet.m_DivFormations.GetNextID(div));
  ClickAt(m, SpriteCentre(m, 130));
  EXPECT_EQ(m.m_WorkFormation.m_aSlotDivFormationID[3], div);
  ClickAt(m, CPoint2i(900, 400));
  EXPECT_FALSE(m.m_bSlotArrowsShown) << "a click elsewhere hides them";

  // The behaviour key turns every division's icon.
  Key(m, plat::VK_RIGHT);
  EXPECT_EQ(m.m_eInitDivBehaviour, 1);
  // The icon depends on the slot as well as on the behaviour: the one key press gives slots 0, 7
  // and 4 three different image sets.
  EXPECT_EQ(m.m_pScene->GetSprite(TCTC_SPRITE_DIV_MARKER + 0)->m_pImageSet->m_nID, 2153);
  EXPECT_EQ(m.m_pScene->GetSprite(TCTC_SPRITE_DIV_MARKER + 7)->m_pImageSet->m_nID, 2150);
  EXPECT_EQ(m.m_pScene->GetSprite(TCTC_SPRITE_DIV_MARKER + 4)->m_pImageSet->m_nID, 2147);
  // The working formation is checked only after ReadSlotBehaviours has run. The 2 expected for
  // slot 5 shows that a slot's value is not simply the screen's setting, which is 1 at this point.
  m.ReadSlotBehaviours();
  EXPECT_EQ(m.m_WorkFormation.m_aSlotInitBehaviour[5], 2);
}

TEST_F(DeployScreenTest, TheAttackTimeSetsTheHourAndTheReportShowsTheSeasonsChances) {
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  EXPECT_EQ(m.m_nAttackTime, 1);
  // This is a reference to the date the screen itself works with. The hours read below follow the
  // clicks, and the month set further down changes the forecast.
  CDate& date = *m.GetForecastDate();
  EXPECT_EQ(date.m_nHour, date.GetSunriseHour() + 1);
  EXPECT_NE(m.m_TctcInfo.m_nBattlefieldParam, 5) << "drawn at the start";
  // February: snow and fog.
  EXPECT_TRUE(TextShown(m, 37));
  EXPECT_FALSE(TextShown(m, 35));
  EXPECT_EQ(TextOf(m, 37), u"30%");
  const struct {
    int time, hour;
  } steps[] = {{3, 13}, {0, 7}, {1, 9}};
  // Three clicks close the circle 1, 3, 0, 1. The value 2 is left out of it and is refused by
  // UpdateWeatherForecast below. Attack time 1 is sunrise plus one hour and is expected to be 9
  // here, so sunrise lies at 8 and attack time 0, at 7, an hour before it.
  for (const auto& s : steps) {
    const int kind = m.m_TctcInfo.m_nBattlefieldParam;
    ClickAt(m, SpriteCentre(m, TCTC_SPRITE_ATTACK_TIME));
    EXPECT_EQ(m.m_nAttackTime, s.time);
    EXPECT_EQ(date.m_nHour, s.hour);
    EXPECT_EQ(m.m_TctcInfo.m_nBattlefieldParam, kind) << "an undecided weather keeps its draw";
  }
  // May: rain and fog.
  date.SetMonth(4);
  ASSERT_TRUE(m.UpdateWeatherForecast(1, false));
  EXPECT_FALSE(TextShown(m, 37));
  EXPECT_TRUE(TextShown(m, 35));
  EXPECT_FALSE(m.UpdateWeatherForecast(2, false)) << "no such attack time";
  // Fog cast: fog 100 % and kind 1; cast again: undecided, drawn anew.
  m.ClickCastFog();
  // The setting and the weather in force are two values. With the setting at 1 fog is certain.
  // With 5 it is undecided, while m_nBattlefieldParam must already hold a drawn kind and so must
  // not be 5.
  EXPECT_EQ(m.m_eWeatherSetting, 1);
  EXPECT_EQ(TextOf(m, 33), u"100%");
  EXPECT_EQ(TextOf(m, 35), u"0%");
  m.ClickCastFog();
  EXPECT_EQ(m.m_eWeatherSetting, 5);
  EXPECT_NE(m.m_TctcInfo.m_nBattlefieldParam, 5);
  EXPECT_NE(TextOf(m, 33), u"100%");
}

// The menu's quick battle on a castle battlefield: the other nation's army chooses the hour.
TEST_F(DeployScreenTest, TheHourTheEnemyChoseStandsOnTheDimmedAttackTimeButton) {
  // Declared outside the block because it outlives the menu: the menu is destroyed at the closing
  // brace, before the deployment screen starts with the set-up it built.
  CTctcInfo* pInfo = nullptr;
  {
    CDDModeMenuBrask menu(nullptr);
    menu.m_nScenarioNumber = 12;
    std::string reason;
    pInfo = menu.BuildQuickBattle(reason);
    ASSERT_NE(pInfo, nullptr) << reason;
  }
  CDDModeTctcBrask& m = Start(pInfo, true);
  // The castle field's own preview, not the default open field's.
  EXPECT_EQ(m.GetBattlefieldPreviewImage(),
            std::string("Brask\\images\\tctc\\tctc_") + m.m_TctcInfo.m_strTerrainDataName.GetString() + ".jpg");
  // The rest only makes sense if the attack time was the enemy's choice, so the test stops here
  // otherwise.
  ASSERT_TRUE(m.m_bEnemyChoseAttackTime);
  auto* pTime = dynamic_cast<CDDCmdBtn*>(m.m_pScene->GetSprite(TCTC_SPRITE_ATTACK_TIME));
  ASSERT_NE(pTime, nullptr);
  EXPECT_TRUE(pTime->IsVisible());
  EXPECT_TRUE(pTime->IsDisabled());
  // Which hour the enemy picks is not fixed, so the expected label is derived from the attack time
  // found: 0 is dawn, 1 morning and anything else, such as 3, afternoon.
  const char* pszKey = m.m_nAttackTime == 0   ? "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_DAWN"
                       : m.m_nAttackTime == 1 ? "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_MORNING"
                                              : "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_AFTER_NOON";
  ASSERT_NE(pTime->GetCaption(), nullptr);
  EXPECT_EQ(std::u16string(pTime->GetCaption()->GetText()), std::u16string(DLG_GetTextBlockByTag(pszKey)->GetText()));
  // The choice is remembered before the click. On an enabled button the same click would have
  // moved the attack time on, for example from 1 to 3.
  const int nChosen = m.m_nAttackTime;
  ClickAt(m, SpriteCentre(m, TCTC_SPRITE_ATTACK_TIME));
  EXPECT_EQ(m.m_nAttackTime, nChosen) << "the enemy's choice stands";
}

TEST_F(DeployScreenTest, FogHandedOverIsReportedWhateverTheHour) {
  CTctcInfo* pInfo = SampleInfo();
  // Fog is set before the screen starts. Unlike the undecided 5, which is replaced by a draw at
  // the start, a decided kind must be kept and reported as 100% with the other chances at 0%.
  pInfo->m_nBattlefieldParam = 1;
  CDDModeTctcBrask& m = Start(pInfo, true);
  EXPECT_EQ(m.m_TctcInfo.m_nBattlefieldParam, 1);
  EXPECT_EQ(TextOf(m, 33), u"100%");
  EXPECT_EQ(TextOf(m, 37), u"0%");
}

TEST_F(DeployScreenTest, TheRecordingNameIsAPlainFileNameOrNothing) {
  // Two dots in a row are refused anywhere in the name, even inside "a..b", as are both kinds of
  // slash, the colon, control characters such as a tab, and an empty name. A space is allowed.
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"battle1", true},  {"", false},     {"..", false},      {"a..b", false},
               {"../x", false},    {"a/b", false},  {"a\\b", false},    {"c:x", false},
               {"tab\tx", false},  {"Siege 1548", true}};
  for (const Case& c : cases) EXPECT_EQ(CDDModeTctcBrask::IsPlainFileName(c.name), c.ok) << c.name;
  // The length limit from both sides: 259 characters are the most that is accepted, and 260 are
  // refused.
  EXPECT_TRUE(CDDModeTctcBrask::IsPlainFileName(std::string(259, 'a').c_str()));
  EXPECT_FALSE(CDDModeTctcBrask::IsPlainFileName(std::string(260, 'a').c_str()));

  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  // The order of the two names matters. The refused one leaves the recording name empty, so the
  // second click opens the input dialog again; after an accepted name the same button would clear
  // it instead.
  for (const char* typed : {"..\\..\\autoexec", "battle1"}) {
    ClickAt(m, SpriteCentre(m, TCTC_SPRITE_REPLAY));
    auto* pDlg = dynamic_cast<CDDDlgUserInput*>(m.m_pCurrentDialog);
    ASSERT_NE(pDlg, nullptr) << typed;
    // The test fills the edit buffer and sets the OK flag itself instead of typing. The name is
    // judged when the dialog closes, so both must be set before CloseDialog.
    std::snprintf(m.m_szReplayEdit, sizeof m.m_szReplayEdit, "%s", typed);
    pDlg->m_bOK = true;
    m.CloseDialog();
  }
  EXPECT_STREQ(m.m_szReplayName, "battle1");
  ASSERT_EQ(m.m_PendingDialogs.size(), 1u) << "the refusal of the first name waits";
  // A queued pop-up is opened by the next SpecificAction and not by the closing of the dialog
  // before it.
  m.SpecificAction();
  EXPECT_NE(dynamic_cast<CDDDlgClickableImage*>(m.m_pCurrentDialog), nullptr);
  m.CloseDialog();
  // With a name, the button clears it without asking.
  ClickAt(m, SpriteCentre(m, TCTC_SPRITE_REPLAY));
  EXPECT_EQ(m.m_pCurrentDialog, nullptr);
  EXPECT_STREQ(m.m_szReplayName, "");
}

TEST_F(DeployScreenTest, QueuedPopUpsOpenOneAfterAnotherAndThoseLeftGoWithTheScreen) {
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  for (int i = 0; i < 3; ++i)
    m.m_PendingDialogs.push_back(new CDDDlgClickableImage(CPoint2i(213, 171), "LOCALTEXT_Irda_TCTC_NO_3D_SUPPORT",
                                                         FILE_GetFileName(3724).c_str(), CPoint2i(65, 27), false));
  // The address is kept because opening takes the dialog out of the queue; it must turn up as the
  // current dialog, which proves that the front one is opened first.
  CDDDialog* pFirst = m.m_PendingDialogs.front();
  m.SpecificAction();
  EXPECT_EQ(m.m_pCurrentDialog, pFirst);
  // The second call finds a dialog open and must leave the queue alone. The count runs 3, then 2,
  // still 2 here, and 1 once the first is closed and the next is opened.
  m.SpecificAction();
  EXPECT_EQ(m.m_PendingDialogs.size(), 2u) << "one at a time";
  m.CloseDialog();
  m.SpecificAction();
  EXPECT_EQ(m.m_PendingDialogs.size(), 1u);
  // The last one is deleted with the screen (the sanitizer build checks that nothing leaks).
}

TEST_F(DeployScreenTest, TheHelpOpensOnTheFirstVisitOnlyAndTheOptionsFileIsWrittenThen) {
  COptionsInfo options;
  g_pOptions = &options;
  const std::string path = plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str());
  // A file from an earlier run would hide whether this start wrote one, so it is removed first. It
  // is removed again before the second start, which must not write it.
  std::remove(path.c_str());
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  EXPECT_NE(dynamic_cast<CDlgHelp*>(m.m_pCurrentDialog), nullptr);
  EXPECT_TRUE(options.m_abHelpShown[TCTC_HELP_SET]);
  EXPECT_TRUE(plat::FileExists(path.c_str()));
  std::remove(path.c_str());
  // The same options object serves both starts. The flag set by the first one is what keeps the
  // help closed here.
  CDDModeTctcBrask& again = Start(SampleInfo(), true);
  EXPECT_EQ(again.m_pCurrentDialog, nullptr);
  EXPECT_FALSE(plat::FileExists(path.c_str()));
  // F1 opens it whenever asked, once per press.
  Key(again, plat::VK_F1);
  EXPECT_NE(dynamic_cast<CDlgHelp*>(again.m_pCurrentDialog), nullptr);
}

TEST_F(DeployScreenTest, TheAbilityDrawShowsAVariantForOneIntervalThenTheFormationAgain) {
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  const int32_t start = m.m_WorkFormation.m_nFormationID;
  auto* pVariant = new CArmyFormation(9600);
  pVariant->Assign(m.m_WorkFormation, false);
  // The number is given again after Assign, so the copy is 9600 whatever Assign takes over from
  // the working formation. The link to start makes it a variant of the formation on show.
  pVariant->m_nFormationID = 9600;
  pVariant->m_nLinkedFromID = start;
  pVariant->m_nParam4 = 1;  // an ability variant
  m.m_FormationSet.m_ArmyFormations.Add(pVariant);
  // Showing the formation again lets the screen find the variant added just before; the ability
  // button must be visible for the click that follows.
  m.UpdateFormationSlots(start);
  ASSERT_TRUE(m.m_pFormationAbilityButton->IsVisible());
  ClickAt(m, SpriteCentre(m, TCTC_SPRITE_ABILITY));
  ASSERT_TRUE(m.m_bInputBlocked);
  Key(m, plat::VK_DOWN);
  EXPECT_EQ(m.m_WorkFormation.m_nFormationID, start) << "no command while the draw runs";
  // Stepping the clock changes nothing by itself; the draw moves on in SpecificAction. The variant
  // appears after 400 ms, still stands 399 ms later, and gives way when the one millisecond more
  // completes its own 400. Input stays blocked until then.
  plat::StepTestClock(400);
  m.SpecificAction();
  EXPECT_EQ(m.m_WorkFormation.m_nFormationID, 9600);
  EXPECT_TRUE(m.m_bInputBlocked);
  plat::StepTestClock(399);
  m.SpecificAction();
  EXPECT_EQ(m.m_WorkFormation.m_nFormationID, 9600) << "one interval";
  plat::StepTestClock(1);
  m.SpecificAction();
  EXPECT_EQ(m.m_WorkFormation.m_nFormationID, start);
  EXPECT_FALSE(m.m_bInputBlocked);
  // The preview: a variant shown is replaced by its formation once the pointer moves; over an
  // ability button (the other layouts have them) that ability's variant shows.
  auto* pAbility = new CArmyFormation(9601);
  pAbility->Assign(m.m_WorkFormation, false);
  pAbility->m_nFormationID = 9601;
  pAbility->m_nLinkedFromID = start;
  pAbility->m_dwOrderTypes = 0x40000000;  // the ability of no button
  m.m_FormationSet.m_ArmyFormations.Add(pAbility);
  // The variant is shown directly, without a button under the pointer. The mouse move must then
  // lead back to the formation it is linked from.
  m.UpdateFormationSlots(9601);
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(CPoint2i(5, 5)));
  EXPECT_EQ(m.m_WorkFormation.m_nFormationID, start);
  // This layout has no ability buttons, so the test adds a sprite with number 8, one that the
  // screen treats as such a button. Its column tells the look: 1 under the pointer, 0 otherwise.
  CDDSprite* pButton = m.GetStaticScene()->NewRolloverCmb2(4, 8, 300, 600, -1, false, CPoint2i(0, 0));
  ASSERT_NE(pButton, nullptr);
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(SpriteCentre(m, 8)));
  // The formation is looked up by the number now shown, so the test does not care which variant
  // the screen picks as long as it carries the ability's bits and is not the start formation.
  const CArmyFormation* pShown = m.m_FormationSet.m_ArmyFormations.FindByID(m.m_WorkFormation.m_nFormationID);
  ASSERT_NE(pShown, nullptr);
  EXPECT_NE(pShown->m_nFormationID, start);
  EXPECT_TRUE(pShown->HasKindBits(0x40000)) << "the variant of the button's ability";
  EXPECT_EQ(pButton->GetColumn(), 1);
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(CPoint2i(5, 5)));
  EXPECT_EQ(m.m_WorkFormation.m_nFormationID, start);
  EXPECT_EQ(pButton->GetColumn(), 0);
  // An edited formation is not replaced by a preview.
  m.UpdateFormationSlots(9601);
  m.m_bFormationModified = true;
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(CPoint2i(5, 5)));
  EXPECT_EQ(m.m_WorkFormation.m_nFormationID, 9601);
}

TEST_F(DeployScreenTest, ButtonsShowTheirRolloverLookUnderThePointer) {
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  CDDSprite* pOK = m.m_pScene->GetSprite(TCTC_SPRITE_OK);
  CDDSprite* pAuto = m.m_pScene->GetSprite(TCTC_SPRITE_AUTODEPLOY);
  ASSERT_TRUE(pOK && pAuto);
  // Column 1 is the look under the pointer and column 0 the normal one. The second move must also
  // set the first button back, so both are checked after each move.
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(SpriteCentre(m, TCTC_SPRITE_OK)));
  EXPECT_EQ(pOK->GetColumn(), 1);
  EXPECT_EQ(pAuto->GetColumn(), 0);
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(SpriteCentre(m, TCTC_SPRITE_AUTODEPLOY)));
  EXPECT_EQ(pOK->GetColumn(), 0);
  EXPECT_EQ(pAuto->GetColumn(), 1);
}

TEST_F(DeployScreenTest, EachPortraitCarriesItsBarsAndTheDecorationsItsPersonEarns) {
  const uint32_t dwFlags2 = g_dwGameFlags2;
  // The flags are switched on before the screen starts, because the decorations checked below are
  // made by the screen without a further call from the test.
  g_dwGameFlags2 |= GAMEFLAG2_PERSON_REWARD_STAR | GAMEFLAG2_PERSON_JOB_ICON | GAMEFLAG2_PERSON_FAMILY_ICON;
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  int nSkills = 0;
  for (int e = 0; e < 11; ++e) {
    const CTctcGeneralEntry& entry = m.m_aGeneralEntries[e];
    // Entries without a person or a visible portrait are passed over.
    if (!entry.pPerson || !entry.pPortrait || !entry.pPortrait->IsVisible()) continue;
    const CPerson& p = *entry.pPerson;
    // A decoration's sprite number is the person's ID plus an offset of its own: person 12 has the
    // bar of offset 455386 at 455398. Decorations can thus be found from the person alone.
    auto decoration = [&](int32_t nOffset) { return m.m_pScene->GetSprite(p.m_nID + nOffset); };
    for (int32_t nBar : {455386, 555392, 655398}) {
      const CDDSprite* pBar = decoration(nBar);
      ASSERT_NE(pBar, nullptr) << e << " " << nBar;
      EXPECT_TRUE(pBar->IsChildOf(entry.pPortrait));
      EXPECT_TRUE(pBar->IsVisible());
    }
    EXPECT_EQ(decoration(455386)->GetColumn(), 3);
    EXPECT_NE(decoration(104171), nullptr) << "the job icon";
    // Both directions are checked at once: the sprite must exist when the person has earned it and
    // must be missing when he has not.
    EXPECT_EQ(decoration(154201) != nullptr, p.m_reward.m_nRewardLevel > 0) << e;
    EXPECT_EQ(decoration(54141) != nullptr, p.HasOwnTroops()) << e;
    nSkills += decoration(54141) != nullptr;
  }
  // Without a single general with troops of his own, the comparison above would hold for empty
  // reasons; this makes sure the positive case occurred.
  EXPECT_GT(nSkills, 0);
  g_dwGameFlags2 = dwFlags2;
}

TEST_F(DeployScreenTest, AStoredCustomFormationGetsOneVariantPerAbility) {
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  const int32_t start = m.m_WorkFormation.m_nFormationID;
  auto* pVariant = new CArmyFormation(9600);
  pVariant->Assign(m.m_WorkFormation, false);
  pVariant->m_nFormationID = 9600;
  pVariant->m_nLinkedFromID = start;
  pVariant->m_dwOrderTypes = TCTC_ABILITY_FLAGS[1];
  pVariant->m_aSlotDivFormationID[5] = 4321;  // tells the copies made from it apart
  m.m_FormationSet.m_ArmyFormations.Add(pVariant);
  // The number is worked out after the variant is added and before the custom formation is stored,
  // since both change the highest ID. Were 9600 the highest, the custom formation would get 9600 +
  // 501 = 10101.
  const int32_t custom = m.m_FormationSet.m_ArmyFormations.GetMaxID() + 501;
  m.m_bFormationModified = true;
  m.StoreCustomFormation();
  std::vector<int32_t> ids;
  for (const CFormation* f : m.m_FormationSet.m_ArmyFormations.m_lstFormations) ids.push_back(f->m_nFormationID);
  const auto at = std::find(ids.begin(), ids.end(), custom);
  ASSERT_NE(at, ids.end());
  // Makes sure that enough formations follow the custom one before they are read by position
  // below: at[0] is the custom formation itself, and its variants start at at[1].
  ASSERT_GE(ids.end() - at, 10);
  for (int i = 0; i < TCTC_ABILITY_FLAG_COUNT; ++i) {
    EXPECT_EQ(at[1 + i], custom + 1 + i) << "in order after the custom formation";
    const CArmyFormation* v = m.m_FormationSet.m_ArmyFormations.FindByID(custom + 1 + i);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_nSourceFormationID, custom);
    EXPECT_EQ(v->m_nLinkedFromID, custom);
    // Only ability 1 had a variant beforehand, marked with 4321 in slot 5. The mark must come back
    // in the copy for i == 1 and in no other.
    EXPECT_EQ(v->m_aSlotDivFormationID[5] == 4321, i == 1) << "made from the variant of its ability, " << i;
  }
  EXPECT_EQ(m.m_WorkFormation.m_nFormationID, custom);
}

TEST_F(DeployScreenTest, TheModeFactoryMakesTheBraskScreenForTheBraskPemraAndOzulBuilds) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Pemra, EGameVariant::Ozul}) {
    // The build variant is a global that the factory reads, so it is set before the mode is made
    // and put back to Brask after the loop for the tests that follow.
    SetVariant(v);
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(SampleInfo());
    EXPECT_EQ(GAME_InitMode(MODE_TCTC, pRecord), 0) << VariantName(v);
    auto* pMode = dynamic_cast<CDDModeTctcBrask*>(g_pCurrentMode);
    ASSERT_NE(pMode, nullptr) << VariantName(v);
    EXPECT_EQ(pMode->m_nModeId, MODE_TCTC);
    EXPECT_EQ(pMode->m_TctcInfo.m_nLordIDs[1], sampledata::kSampleTctcLords[1]) << "the payload was taken";
    // This mode was made by the factory and not by Start, so the test clears it away itself. The
    // record goes first and its pointer is nulled, so the mode is deleted without a pointer to
    // freed memory.
    delete pMode->m_pInterModeData;
    pMode->m_pInterModeData = nullptr;
    delete pMode;
    g_pCurrentMode = nullptr;
  }
  SetVariant(EGameVariant::Brask);
}

TEST_F(DeployScreenTest, AnEditedFormationIsKeptAsACustomOneAndTheBattleGetsIt) {
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  const int32_t start = m.m_WorkFormation.m_nFormationID;
  // Worked out before the edit is stored, as the new formation itself raises the highest ID.
  const int32_t custom = m.m_FormationSet.m_ArmyFormations.GetMaxID() + 501;
  SendTo(m, plat::WM_RBUTTONDOWN, 0, At(SlotCentre(m, 3)));
  // One turn of one division is enough to count as an edit. Starting the battle then stores the
  // formation without asking, and the new number must reach the working formation and the army's
  // set-up alike.
  ClickAt(m, SpriteCentre(m, 129));
  ASSERT_TRUE(m.m_bFormationModified);
  Drag(m, PortraitCentre(m, 0), SlotCentre(m, 0));
  Key(m, plat::VK_RETURN);
  ASSERT_TRUE(m.m_bModeChangeSignalled);
  EXPECT_EQ(m.m_WorkFormation.m_nFormationID, custom);
  const CArmyFormation* pCustom = m.m_FormationSet.m_ArmyFormations.FindByID(custom);
  ASSERT_NE(pCustom, nullptr);
  EXPECT_EQ(pCustom->m_nSourceFormationID, start);
  EXPECT_FALSE(m.m_bUseDefaultFormationList);
  auto* pInfo = dynamic_cast<CBattleInfo*>(m.m_pInterModeData->m_pData);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_aArmyInfo[0].m_nArmyFormationID, custom);
  EXPECT_FALSE(pInfo->m_aArmyInfo[0].m_bShouldUseDefaultArmyFormList);
  // The battle reads the player's lists, the custom formation among them.
  CFormationSet current;
  CFileStream fs;
  ASSERT_TRUE(FILE_Open(fs, TCTC_FILE_CURRENT_FORMATIONS, "rb") && current.Read(fs));
  EXPECT_NE(current.m_ArmyFormations.FindByID(custom), nullptr);
}

TEST_F(DeployScreenTest, WonItemsGoToTheLordsNationAndTheyAndTheRecruitsAreShownInTurn) {
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  m.CloseDialog();
  CCampaignData campaign(0);
  auto* pNation = new CNation(4);
  pNation->m_pCampaignData = &campaign;
  // The capital's number comes back as the castle of the won items, which is how the test sees
  // that they were delivered there.
  pNation->m_nCapitalID = 77;
  campaign.m_nationList.Add(pNation);
  for (int32_t id : {300, 301}) {
    auto* pItem = new CSpecialItem;
    pItem->m_nID = id;
    // An owner is set beforehand, so the -1 expected later proves that the hand-over cleared it.
    pItem->m_nOwnerID = 5;
    pItem->m_pCampaignData = &campaign;
    campaign.m_specialItemList.m_lstItems.push_back(pItem);
  }
  auto* pRecruit = new CPerson;
  pRecruit->m_nID = 40000;
  pRecruit->m_pCampaignData = &campaign;
  campaign.m_personList.AddTail(pRecruit);
  ASSERT_NE(m.m_aGeneralEntries[0].pPerson, nullptr);
  // The lord's own nation is kept and put back at the end; in between he belongs to nation 4, the
  // one this campaign knows.
  const int32_t nLordNation = m.m_aGeneralEntries[0].pPerson->m_nNationID;
  m.m_aGeneralEntries[0].pPerson->m_nNationID = 4;
  m.m_TctcInfo.m_pCampaignData = &campaign;
  for (int32_t id : {300, 999, 301}) m.m_TctcInfo.m_listSpecialItemIDs.AddTail(id);  // 999: not in the campaign
  for (int32_t id : {40000, 41000}) m.m_TctcInfo.m_listRecruitIDs.AddTail(id);
  std::snprintf(m.m_TctcInfo.m_szSpecialItemLabel, sizeof m.m_TctcInfo.m_szSpecialItemLabel, "%s",
                "LOCALTEXT_Ulvo_DIALOG_SPECIALITEMS_LIST_LABEL_DEFAULT");
  m.QueueWonSpecialItems(CPoint2i(213, 171), CPoint2i(65, 35), "Images\\wrld\\dlgEngageArmy_bkgnd.bmp");
  m.ShowRecruitList();
  for (const CSpecialItem* p : campaign.m_specialItemList.m_lstItems) {
    EXPECT_EQ(p->m_nNationID, 4) << p->m_nID;
    EXPECT_EQ(p->m_nOwnerID, -1) << p->m_nID;
    EXPECT_EQ(p->m_nCastleID, 77) << "in the capital";
  }
  // One dialog for all the items and one for the recruits, opened in the order they were queued.
  // Of the three item IDs, 999 finds nothing in the campaign, so the list holds two.
  ASSERT_EQ(m.m_PendingDialogs.size(), 2u);
  m.SpecificAction();
  auto* pItems = dynamic_cast<CDDDlgSpecialItemsList*>(m.m_pCurrentDialog);
  ASSERT_NE(pItems, nullptr);
  EXPECT_EQ(pItems->m_listItems.size(), 2u);
  m.CloseDialog();
  m.SpecificAction();
  auto* pRecruits = dynamic_cast<CDDDlgPersonsList*>(m.m_pCurrentDialog);
  ASSERT_NE(pRecruits, nullptr);
  m.CloseDialog();

  // A lord without a nation gets nothing and sees nothing.
  m.m_aGeneralEntries[0].pPerson->m_nNationID = -1;
  // Nation 9 is a marker: if the call gave the items to anybody, it would no longer be there.
  for (CSpecialItem* p : campaign.m_specialItemList.m_lstItems) p->m_nNationID = 9;
  m.QueueWonSpecialItems(CPoint2i(213, 171), CPoint2i(65, 35), "Images\\wrld\\dlgEngageArmy_bkgnd.bmp");
  EXPECT_TRUE(m.m_PendingDialogs.empty());
  for (const CSpecialItem* p : campaign.m_specialItemList.m_lstItems) EXPECT_EQ(p->m_nNationID, 9);
  m.m_aGeneralEntries[0].pPerson->m_nNationID = nLordNation;
  // The campaign is a local object and ends with the test body, so the screen's pointer to it is
  // taken away first.
  m.m_TctcInfo.m_pCampaignData = nullptr;
}

TEST_F(DeployScreenTest, TheSlotPictureUnderTheMouseIsDrawnSolidOnTopAndTheOthersSeeThrough) {
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  // Two slots far apart on the preview: the front's right end and its left end.
  m.PlaceGeneralInSlot(1, 3);
  m.PlaceGeneralInSlot(2, 6);
  CDDSprite* pOver = m.m_aGeneralEntries[1].pDragSprite;
  CDDSprite* pOther = m.m_aGeneralEntries[2].pDragSprite;
  ASSERT_TRUE(pOver && pOther);
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(Centre(pOver)));
  EXPECT_EQ(GetSpriteState(pOver).fAlpha, 1.0f);
  // The picture under the mouse is lifted to a z of 32667, while the others lie one above their
  // own slot's marker. The checks after the second move show that a picture left by the mouse
  // falls back to that place.
  EXPECT_EQ(pOver->m_nZ, 32667);
  EXPECT_TRUE(GetSpriteState(pOther).bTranslucent);
  EXPECT_FLOAT_EQ(GetSpriteState(pOther).fAlpha, 0.4f);
  EXPECT_EQ(pOther->m_nZ, m.m_aFormationSlots[6].pMarker->m_nZ + 1);
  // On the other one the two change places.
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(Centre(pOther)));
  EXPECT_EQ(GetSpriteState(pOther).fAlpha, 1.0f);
  EXPECT_EQ(pOther->m_nZ, 32667);
  EXPECT_FLOAT_EQ(GetSpriteState(pOver).fAlpha, 0.4f);
  EXPECT_EQ(pOver->m_nZ, m.m_aFormationSlots[3].pMarker->m_nZ + 1);
  // A general picked from the list is drawn see-through under the mouse as he is dragged.
  const CPoint2i ptPortrait = PortraitCentre(m, 4);
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(ptPortrait));
  // The button is pressed and not released, so the general is still being dragged when his picture
  // is looked at.
  SendTo(m, plat::WM_LBUTTONDOWN, 0, At(ptPortrait));
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(ptPortrait + CPoint2i(40, 200)));
  const CSpriteState dragged = GetSpriteState(m.m_aGeneralEntries[4].pDragSprite);
  EXPECT_TRUE(dragged.bVisible);
  EXPECT_TRUE(dragged.bTranslucent);
  EXPECT_FLOAT_EQ(dragged.fAlpha, 0.4f);
}

TEST_F(DeployScreenTest, AGeneralsRewardStarShowsOnHisSlotPictureWhileTheMouseIsOnIt) {
  CDDModeTctcBrask& m = Start(SampleInfo(), true);
  struct {
    int nEntry;
    // The star's row is expected to be the level less one, with row 4 as the last: level 2 gives
    // row 1, level 9 stays at row 4, and level 0 gets no star at all.
    int nLevel;
    int nRow;  // -1: no star
  } cases[] = {{1, 2, 1}, {2, 9, 4}, {3, 0, -1}};
  for (const auto& c : cases) {
    CTctcGeneralEntry& e = m.m_aGeneralEntries[c.nEntry];
    ASSERT_TRUE(e.pPerson && e.pDragSprite);
    e.pPerson->m_reward.m_nRewardLevel = c.nLevel;
    // The level was changed after the screen had started, so the star is made here by a direct
    // call. It is created hidden, as a child of the slot picture, under a number that follows from
    // the list entry.
    m.ShowRewardLevelIcon(e.pDragSprite, c.nEntry, e.pPerson);
    const CDDSprite* pStar = m.m_pScene->GetSprite(TCTC_SPRITE_REWARD_STAR + c.nEntry);
    if (c.nRow < 0) {
      EXPECT_EQ(pStar, nullptr) << c.nEntry;
      continue;
    }
    ASSERT_NE(pStar, nullptr) << c.nEntry;
    EXPECT_EQ(pStar->GetParent(), e.pDragSprite);
    EXPECT_EQ(pStar->GetRow(), c.nRow);
    EXPECT_FALSE(pStar->IsVisible());
  }
  m.PlaceGeneralInSlot(1, 3);
  m.PlaceGeneralInSlot(2, 6);
  CDDSprite* pStar1 = m.m_pScene->GetSprite(TCTC_SPRITE_REWARD_STAR + 1);
  CDDSprite* pStar2 = m.m_pScene->GetSprite(TCTC_SPRITE_REWARD_STAR + 2);
  EXPECT_FALSE(pStar1->IsVisible()) << "placing shows the picture, not the star";
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(Centre(m.m_aGeneralEntries[1].pDragSprite)));
  EXPECT_TRUE(pStar1->IsVisible());
  EXPECT_FALSE(pStar2->IsVisible());
  // The picture of entry 2 is see-through at this moment, as the mouse is on the other one. Its
  // star must keep an alpha of its own and not take over the parent's.
  EXPECT_FLOAT_EQ(GetSpriteState(pStar2).fAlpha, 1.0f) << "a see-through picture keeps its star solid";
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(Centre(m.m_aGeneralEntries[2].pDragSprite)));
  EXPECT_FALSE(pStar1->IsVisible());
  EXPECT_TRUE(pStar2->IsVisible());
  // Off every sprite the star goes.
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(CPoint2i(-50, -50)));
  EXPECT_FALSE(pStar2->IsVisible());
}
