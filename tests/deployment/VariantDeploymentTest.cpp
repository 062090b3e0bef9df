// The Ulvo and Irda deployment screens, headless with the game-flags word of their build: the
// general list's layout, the Ulvo initial-behaviour button and hover line, Enter in a network
// battle, the Irda headquarters rule, the slot behaviours handed to the battle, the formation
// descriptions, a lord without world army and the mode factory's choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/ModeFactory.h"
#include "command/ArmyFormationList.h"
#include "campaign/CampaignData.h"
#include "campaign/TroopLimits.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "deployment/DDModeTctcIrda.h"
#include "deployment/DDModeTctcUlvo.h"
#include "deployment/DeployTestSupport.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgSaveTaticForm.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/FileStream.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"

namespace {

// Holds at most one screen at a time, in m_pMode. The variant lives in global game flags, so a
// test sets it before constructing a screen, and the fixture puts Brask back afterwards. A
// reference returned by the helpers below must not be used once another StartVariant or DropMode
// has run.
class VariantDeployTest : public DeployTest {
 protected:
  void TearDown() override {
    // The screen is dropped while its own variant is still set. The flags return to Brask after
    // that, so the next test does not inherit Ulvo or Irda, and the base class cleans up last.
    if (m_pMode) DropMode();
    SetVariant(EGameVariant::Brask);
    DeployTest::TearDown();
  }
  // T and v have to agree: T picks the class and v picks the flags, and nothing here ties the two
  // together. Ulvo and Irda below supply matching pairs.
  template <class T>
  T& StartVariant(EGameVariant v, CTctcInfo* pInfo) {
    // A second start in one test replaces the first screen, and the old one goes before the flags
    // change under it.
    if (m_pMode) DropMode();
    UseVariant(v);
    auto* p = new T(pInfo);
    // m_pMode takes ownership before Init runs, so the screen is released even when Init reports
    // an error. That error is recorded without ending the test.
    m_pMode.reset(p);
    EXPECT_EQ(p->Init(), 0) << VariantName(v);
    p->CloseDialog();  // the help of the first visit
    return *p;
  }
  CDDModeTctcUlvo& Ulvo(CTctcInfo* pInfo = SampleInfo()) { return StartVariant<CDDModeTctcUlvo>(EGameVariant::Ulvo, pInfo); }
  CDDModeTctcIrda& Irda(CTctcInfo* pInfo = SampleInfo()) { return StartVariant<CDDModeTctcIrda>(EGameVariant::Irda, pInfo); }

  static std::u16string Text(const CDDMode& m, int32_t nID) {
    const CTextBlock* p = m.m_pScene->GetTextBlock(nID);
    return p && p->GetText() ? std::u16string(p->GetText()) : u"";
  }
  static std::u16string TextOfKey(const char* pszKey) {
    const CTextBlock* p = DLG_GetTextBlockByTag(pszKey);
    return p && p->GetText() ? std::u16string(p->GetText()) : u"<none>";
  }
  // An absent marker and a marker without an image set both give -1, so a comparison with a real
  // set number fails instead of reading through null.
  static int32_t IconSet(const CDDMode& m, int nSlot) {
    const CDDSprite* p = m.m_pScene->GetSprite(TCTC_SPRITE_DIV_MARKER + nSlot);
    return p && p->m_pImageSet ? p->m_pImageSet->m_nID : -1;
  }
};

}  // namespace

TEST_F(VariantDeployTest, UlvoPortraitsOfBothPagesStandOnOneRowAndThePageButtonsAreSolidForThirteen) {
  CDDModeTctcUlvo& m = Ulvo();
  ASSERT_EQ(m.m_nGeneralCount, 1 + sampledata::kSampleTctcGenerals);
  for (int e = 0; e < m.m_nGeneralCount; ++e) {
    ASSERT_NE(m.m_aGeneralEntries[e].pPortrait, nullptr) << e;
    EXPECT_EQ(m.m_aGeneralEntries[e].pPortrait->m_nY, 35) << e;
    // A page holds 11 portraits: entries 0 to 10 show at first, while 11 and 12 exist but stay
    // hidden until the page is turned.
    EXPECT_EQ(m.m_aGeneralEntries[e].pPortrait->IsVisible(), e < 11) << e;
  }
  // Entry 12 is the second page's place 1: the same x as entry 1.
  EXPECT_EQ(m.m_aGeneralEntries[12].pPortrait->m_nX, m.m_aGeneralEntries[1].pPortrait->m_nX);
  // Entry 1 stands one column step of 85 to the right of 57, at x 142.
  EXPECT_EQ(m.m_aGeneralEntries[1].pPortrait->m_nX, 57 + 85);
  EXPECT_FALSE(m.m_pNextPageButton->m_dwFlags & RF_TRANSLUCENT);
  EXPECT_NE(m.m_pScene->GetSprite(TCTC_ULVO_SPRITE_COVER + 3), nullptr);
  EXPECT_EQ(m.m_pScene->GetSprite(TCTC_SPRITE_REPLAY), nullptr) << "no recording button";
  EXPECT_EQ(m.m_pScene->GetSprite(TCTC_SPRITE_ATTACK_TIME), nullptr) << "no attack time";
}

TEST_F(VariantDeployTest, UlvoBehaviourButtonCyclesItsCaptionAndTheSlotIconsTheBattleReads) {
  CDDModeTctcUlvo& m = Ulvo();
  // The rows depend on each other, since each key press starts from the value the previous row
  // left: 0, 1, 2, 3, back to 0, then left to 3 and 2. Both wraps are covered this way. The number
  // columns hold the icon sets for the headquarters, reserve and remaining slots, then the
  // behaviour word; -1 marks a row whose icons are not compared.
  struct {
    int vk, value;
    const char* key;
    int32_t hq, reserve, other, word;
  } steps[] = {
      {plat::VK_RIGHT, 1, "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_AGGRESSIVE", 2148, 2145, 2142, 2},
      {plat::VK_RIGHT, 2, "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_DEFENSIVE", 2149, 2146, 2143, 512},
      {plat::VK_RIGHT, 3, "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_STAND_GROUND", 2150, 2147, 2144, 128},
      {plat::VK_RIGHT, 0, "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_PREDEFINED", -1, -1, -1, -1},
      {plat::VK_LEFT, 3, "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_STAND_GROUND", 2150, 2147, 2144, 128},
      {plat::VK_LEFT, 2, "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_DEFENSIVE", 2149, 2146, 2143, 512},
  };
  for (const auto& s : steps) {
    Key(m, s.vk);
    EXPECT_EQ(m.m_eInitDivBehaviour, s.value);
    const auto* pButton = dynamic_cast<CDDCmdBtn*>(m.m_pScene->GetSprite(TCTC_ULVO_SPRITE_BEHAVIOUR));
    ASSERT_NE(pButton, nullptr);
    ASSERT_NE(pButton->m_pNormalCaption, nullptr);
    // The caption block number follows the value, so the four states use blocks 16 to 19.
    EXPECT_EQ(pButton->m_pNormalCaption->m_nID, 16 + s.value);
    EXPECT_EQ(std::u16string(pButton->m_pNormalCaption->GetText()), TextOfKey(s.key)) << s.value;
    if (s.hq == -1) continue;
    // Each of the three slot kinds has its own run of icon sets that advances with the value. For
    // value 2 these are 2147 + 2, 2144 + 2 and 2141 + 2.
    EXPECT_EQ(IconSet(m, 0), s.hq);
    EXPECT_EQ(IconSet(m, 7), s.reserve);
    EXPECT_EQ(IconSet(m, 3), s.other);
    // Turns the icons back into behaviour words. Three different icon sets must give the same
    // word, for example 2149, 2146 and 2143 all give 512. Slot 11 is checked here although its
    // icon is not compared above.
    m.ReadSlotBehaviours();
    for (int slot : {0, 3, 7, 11}) EXPECT_EQ(m.m_WorkFormation.m_aSlotInitBehaviour[slot], s.word) << slot;
  }
}

TEST_F(VariantDeployTest, UlvoHoverLineNamesTheSpriteUnderTheCursorAndClearsOffIt) {
  CDDModeTctcUlvo& m = Ulvo();
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(SpriteCentre(m, TCTC_ULVO_SPRITE_HELP)));
  EXPECT_EQ(Text(m, TCTC_ULVO_HOVER_TEXT), TextOfKey("LOCALTEXT_Ulvo_TOOLTIP_TCTC_HELP"));
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(SlotCentre(m, 0)));
  // The slot and portrait lines of the Ulvo screen come from texts whose keys carry the Irda name;
  // of the three lines checked, the help button alone has an Ulvo key.
  EXPECT_EQ(Text(m, TCTC_ULVO_HOVER_TEXT), TextOfKey("LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_MARSHAL_NORMAL_BATTLE"));
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(PortraitCentre(m, 2)));
  EXPECT_EQ(Text(m, TCTC_ULVO_HOVER_TEXT), TextOfKey("LOCALTEXT_Irda_TOOLTIP_TCTC_GENERALS"));
  // This point has no named sprite under it. The move comes last because the line has to hold a
  // text before its clearing can be seen.
  SendTo(m, plat::WM_MOUSEMOVE, 0, At(CPoint2i(1020, 5)));
  EXPECT_EQ(Text(m, TCTC_ULVO_HOVER_TEXT), u"");
}

TEST_F(VariantDeployTest, UlvoTakesAnyGeneralAtHeadquartersAndSignalsTheBattleOnce) {
  CDDModeTctcUlvo& m = Ulvo();
  // Entry 2 is not the lord, who is entry 0, so the drop would be refused under the Irda rule
  // tested further down.
  Drag(m, PortraitCentre(m, 2), SlotCentre(m, 0));
  EXPECT_EQ(m.m_aFormationSlots[0].nPersonID, m.m_aGeneralEntries[2].pPerson->m_nID) << "no lord test";
  Key(m, plat::VK_RIGHT);  // aggressive
  Key(m, plat::VK_RETURN);
  ASSERT_TRUE(m.m_bModeChangeSignalled);
  // The record between the modes now carries a CBattleInfo, and the general dropped on slot 0 must
  // arrive as the first general of army 0.
  auto* pInfo = dynamic_cast<CBattleInfo*>(m.m_pInterModeData->m_pData);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_aArmyInfo[0].m_nGeneralIDs[0], m.m_aGeneralEntries[2].pPerson->m_nID);
  CDDInterModeDataObj* pFirst = m.m_pInterModeData->m_pData;
  // Once a change is signalled, a further call returns null and leaves the data in place.
  // Comparing the pointer shows that the battle was not set up a second time.
  EXPECT_EQ(m.SignalModeChange(MODE_BTTL3D), nullptr);
  EXPECT_EQ(m.m_pInterModeData->m_pData, pFirst) << "no second set-up";
}

TEST_F(VariantDeployTest, UlvoEnterInANetworkBattleReadsTheSlotsAndStartsNothing) {
  CTctcInfo* pInfo = SampleInfo();
  pInfo->m_nBattleKind = TCTC_KIND_MULTIPLAYER;
  CDDModeTctcUlvo& m = Ulvo(pInfo);
  // Fills the headquarters, so an empty one cannot be the reason that nothing starts.
  m.PlaceGeneralInSlot(0, 0);
  Key(m, plat::VK_LEFT);  // stand ground
  // Overwrites every slot's word with 2 after the button has set the icons to stand ground. If
  // Enter did not read the icons again, slot 5 would still hold 2 instead of 128.
  for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s) m.m_WorkFormation.m_aSlotInitBehaviour[s] = 2;
  Key(m, plat::VK_RETURN);
  // Neither a mode change nor a wait for the other player may follow from Enter here.
  EXPECT_FALSE(m.m_bModeChangeSignalled);
  EXPECT_FALSE(m.m_bWaitingForPeer);
  EXPECT_EQ(m.m_WorkFormation.m_aSlotInitBehaviour[5], 128) << "read from the icons";
}

TEST_F(VariantDeployTest, UlvoPreviewZoneHasHeightForEveryFacing) {
  // Steps through the eight compass directions in 45 degree turns. The heading goes into the info
  // before the screen is built from it, so each direction gets a new screen.
  for (int deg : {0, 45, 90, 135, 180, 225, 270, 315}) {
    CTctcInfo* pInfo = SampleInfo();
    pInfo->m_Facings[0].SetHeading(static_cast<float>(deg));
    CDDModeTctcUlvo& m = Ulvo(pInfo);
    m.ShowSlotArrows(3);
    const CDDSprite* pPreview = m.m_pScene->GetSprite(TCTC_SPRITE_PREVIEW);
    ASSERT_NE(pPreview, nullptr);
    // Clamped points above and below the army come out at different heights.
    bool bInside = true;
    // Asks for the first and the last pixel row of the preview at the same x. Were the allowed
    // zone flat for some facing, both would be clamped to one height and the strict comparison
    // would fail.
    const CPoint2i top = m.UpdateFormationPreview(CPoint2i(SlotCentre(m, 0).m_nX, pPreview->m_nY), bInside);
    const CPoint2i bottom =
        m.UpdateFormationPreview(CPoint2i(SlotCentre(m, 0).m_nX, pPreview->m_nY + pPreview->m_nHeight - 1), bInside);
    EXPECT_LT(top.m_nY, bottom.m_nY) << deg;
  }
}

TEST_F(VariantDeployTest, IrdaPortraitsStaggerOnTwoRowsAndOnlyTheLordLeadsTheHeadquarters) {
  CDDModeTctcIrda& m = Irda();
  EXPECT_EQ(m.m_aFormationSlots[0].nPersonID, sampledata::kSampleTctcLords[0]) << "placed by Init";
  // The column step depends on the cell width of image set 95, with 8 as the width when that set
  // is not loaded.
  const int w = m.m_pScene->GetImageSet(95) ? m.m_pScene->GetImageSet(95)->m_nCellWidth : 8;
  for (int e = 1; e <= 12; ++e) {
    // Gives the place on the page, since 11 entries fill a page: entry 5 stays 5, entry 11 becomes
    // 0 and entry 12 becomes 1. Entry 12 is thus expected at x w + 8 + 57 and, its place being
    // odd, at y 30.
    const int a = e - 11 * (e / 11);
    const CDDSprite* p = m.m_aGeneralEntries[e].pPortrait;
    ASSERT_NE(p, nullptr);
    if (a == 0) continue;  // entry 11: the second page's first place
    EXPECT_EQ(p->m_nX, a * (w + 8) + 57) << e;
    EXPECT_EQ(p->m_nY, a % 2 ? 30 : 65) << e;
  }
  EXPECT_TRUE(m.m_pNextPageButton->IsVisible()) << "13 generals";
  // The lord taken out, another general dropped on the headquarters is refused.
  Drag(m, SlotCentre(m, 0), CPoint2i(1000, 700));
  // The refusal below means something only if the lord has really left the slot, hence the hard
  // stop here.
  ASSERT_EQ(m.m_aFormationSlots[0].nPersonID, -1);
  Drag(m, PortraitCentre(m, 3), SlotCentre(m, 0));
  // A refused drop has three effects to check: the message, the slot still empty, and the
  // general's entry still in state 0, so he can be dragged again.
  EXPECT_EQ(m.m_strLastMessage, "LOCALTEXT_Irda_TCTC_MARSHAL_MUST_BE_HQ");
  EXPECT_EQ(m.m_aFormationSlots[0].nPersonID, -1);
  EXPECT_EQ(m.m_aGeneralEntries[3].nState, 0);
  // The message is a dialog, and it has to be closed before the click can reach the OK button. The
  // same holds for the drag after the next click.
  m.CloseDialog();
  ClickAt(m, SpriteCentre(m, TCTC_SPRITE_OK));
  EXPECT_FALSE(m.m_bModeChangeSignalled) << "an empty headquarters starts nothing";
  m.CloseDialog();
  Drag(m, PortraitCentre(m, 0), SlotCentre(m, 0));
  EXPECT_EQ(m.m_aFormationSlots[0].nPersonID, sampledata::kSampleTctcLords[0]);
  // A general moved between detachment slots keeps the count.
  Drag(m, PortraitCentre(m, 4), SlotCentre(m, 13));
  EXPECT_EQ(m.m_nDetachmentCount, 1);
  // A move frees slot 13 and fills slot 16, so the count has to stay at 1. Counting the drop
  // without the removal would give 2.
  Drag(m, SlotCentre(m, 13), SlotCentre(m, 16));
  EXPECT_EQ(m.m_nDetachmentCount, 1);
  EXPECT_EQ(m.m_aFormationSlots[16].nPersonID, m.m_aGeneralEntries[4].pPerson->m_nID);
}

TEST_F(VariantDeployTest, IrdaHandsTheWorkingFormationsBehavioursToTheBattleWithStandGroundForNone) {
  CDDModeTctcIrda& m = Irda();
  // Slots 0, 4, 8 and 9 hold -1, meaning no behaviour chosen, and must reach the battle as 128.
  // The others pass unchanged, so slot 1 still arrives as 2 and slot 2 as 512.
  const int words[TCTC_DIVISION_SLOTS] = {-1, 2, 512, 128, -1, 2, 2, 512, -1, -1, 128, 2};
  for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s) m.m_WorkFormation.m_aSlotInitBehaviour[s] = words[s];
  // OK can start the battle without any drag because Init has already placed the lord in the
  // headquarters.
  ClickAt(m, SpriteCentre(m, TCTC_SPRITE_OK));
  ASSERT_TRUE(m.m_bModeChangeSignalled);
  auto* pInfo = dynamic_cast<CBattleInfo*>(m.m_pInterModeData->m_pData);
  ASSERT_NE(pInfo, nullptr);
  for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s)
    EXPECT_EQ(pInfo->m_aArmyInfo[0].GetDivInitBehaviour(s), words[s] == -1 ? 128 : words[s]) << s;
}

TEST_F(VariantDeployTest, IrdaDescribesDefaultFormationsAndCallsCustomOnesNone) {
  CDDModeTctcIrda& m = Irda();
  // Makes sure that 1 lies within the range of default formations before its text is checked.
  ASSERT_GT(m.m_nMaxFormationID, 1);
  EXPECT_EQ(m.GetFormationDescription(1), TextOfKey("LOCALTEXT_Irda_TCTC_ARMY_FORMATION_DESC_FORMATION_ID1"));
  // Tries both sides of the valid range: 0 and -1 below it, and two numbers above
  // m_nMaxFormationID, where the custom formations are numbered.
  for (int32_t id : {0, -1, m.m_nMaxFormationID + 1, m.m_nMaxFormationID + 501})
    EXPECT_EQ(m.GetFormationDescription(id), TextOfKey("LOCALTEXT_Irda_TCTC_ARMY_FORMATION_DESC_NONE")) << id;
}

// A battlefield may set its own formation for an army (a castle's siege takes 24 and up): the
// screen shows its description as it shows an offered one's, never the missing text's mark.
TEST_F(VariantDeployTest, EveryFormationTheScreenCanShowHasItsOwnDescription) {
  // Works on the common base class, so one check serves both screens. It gathers the formation
  // numbers that can appear, then asks for the description of each.
  auto check = [](CDDModeTctc& m, const char* pszVariant) {
    const CArmyFormationList& list = m.m_FormationSet.m_ArmyFormations;
    std::set<int32_t> shown;
    // First source: the formations that the list itself offers.
    for (const CFormation* f : list.m_lstFormations)
      if (f->IsAvailable(-1)) shown.insert(f->m_nFormationID);
    int nSetByField = 0;
    // Second source: the fixed formation of each battlefield number from 0 to 100 for each of four
    // armies.
    for (int t = 0; t <= 100; ++t)
      for (int a = 0; a < 4; ++a) {
        const int32_t id = CArmyFormationList::GetFixedFormationID(t, a);
        // The order of the tests matters: -1 means no fixed formation, a number absent from the
        // list is passed over, and insert reports true just for a number not yet gathered. The
        // counter thus leaves out formations that were already on offer.
        if (id != -1 && list.FindByID(id) && shown.insert(id).second) ++nSetByField;
      }
    // Without this the test would pass on sample data in which no battlefield adds a formation of
    // its own.
    EXPECT_GT(nSetByField, 0) << pszVariant << ": the sample holds formations a battlefield sets";
    for (int32_t id : shown) {
      const std::u16string text = m.GetFormationDescription(id);
      // The empty case is tested first so that text[0] is read from a real character. A leading
      // '#' is the mark of a missing text.
      EXPECT_FALSE(text.empty() || text[0] == u'#') << pszVariant << " " << id;
    }
  };
  UseVariant(EGameVariant::Brask);
  check(Start(SampleInfo(), false), "Brask");
  // Irda() drops the Brask screen and switches the flags, which is fine here because the first
  // check has finished with its reference.
  check(Irda(), "Irda");
}

TEST_F(VariantDeployTest, IrdaSkipsALordWithoutWorldArmyAndKeepsTheOthers) {
  CCampaignData campaign(1);
  CTctcInfo* pInfo = SampleInfo();
  pInfo->m_pCampaignData = &campaign;
  UseVariant(EGameVariant::Irda);
  // Built directly and without Init, so that LoadArmyFormations runs alone and its log lines can
  // be told apart.
  CDDModeTctcIrda m(pInfo);
  // Discards what has been logged so far; the next NewLog then returns what the load wrote.
  NewLog();
  m.LoadArmyFormations();
  EXPECT_EQ(m.m_OwnedPersons.GetCount(), 0);
  // With both lords skipped the count is 1 and not 0, the same 1 that is added to the sample
  // generals in the Ulvo portrait test.
  EXPECT_EQ(m.m_nGeneralCount, 1);
  const std::string log = NewLog();
  EXPECT_NE(log.find("lord 10001 has no world army"), std::string::npos) << log;
  EXPECT_NE(log.find("lord 10101 has no world army"), std::string::npos) << log;
  // The campaign is a local of this test, so the screen's pointer to it is cut before the screen
  // is destroyed. The record is deleted by hand and its pointer nulled, because this screen is not
  // held by the fixture.
  m.m_TctcInfo.m_pCampaignData = nullptr;
  delete m.m_pInterModeData;
  m.m_pInterModeData = nullptr;
}

TEST_F(VariantDeployTest, TheModeFactoryMakesTheUlvoAndIrdaScreensByTheVariantBits) {
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Irda}) {
    UseVariant(v);
    auto* pRecord = new CDDInterModeData;
    // The record travels with the mode from here on and is released through it at the end of the
    // pass.
    pRecord->SetData(SampleInfo());
    EXPECT_EQ(GAME_InitMode(MODE_TCTC, pRecord), 0) << VariantName(v);
    CDDMode* pMode = g_pCurrentMode;
    ASSERT_NE(pMode, nullptr) << VariantName(v);
    // Both classes can be used as a CDDModeTctcBrask, so a cast to the exact class is needed to
    // show which one the factory chose.
    if (v == EGameVariant::Ulvo) EXPECT_NE(dynamic_cast<CDDModeTctcUlvo*>(pMode), nullptr);
    else EXPECT_NE(dynamic_cast<CDDModeTctcIrda*>(pMode), nullptr);
    // The record goes first, while the mode can still be used to reach it, then the mode itself.
    // Clearing g_pCurrentMode keeps the next pass from finding a deleted screen.
    delete pMode->m_pInterModeData;
    pMode->m_pInterModeData = nullptr;
    delete pMode;
    g_pCurrentMode = nullptr;
  }
}

TEST_F(VariantDeployTest, ARightClickOnAPortraitOpensTheGeneralsInformationOfEachBuild) {
  // The battle kind changes the dialog in the Ulvo build alone: the general information in a
  // campaign, the personnel information in a network battle. Brask keeps the first for both kinds.
  struct {
    EGameVariant v;
    bool bMultiplayer;
    int32_t nDialogType;
  } cases[] = {{EGameVariant::Brask, false, DIALOG_TYPE_GENERAL_INFO},
               {EGameVariant::Brask, true, DIALOG_TYPE_GENERAL_INFO},
               {EGameVariant::Ulvo, false, DIALOG_TYPE_GENERAL_INFO},
               {EGameVariant::Ulvo, true, DIALOG_TYPE_PERSONNEL_INFO},
               {EGameVariant::Irda, false, DIALOG_TYPE_PERSONNEL_INFO}};
  for (const auto& c : cases) {
    CTctcInfo* pInfo = SampleInfo();
    if (c.bMultiplayer) pInfo->m_nBattleKind = TCTC_KIND_MULTIPLAYER;
    // The three calls return different classes, and the conditional needs one common type, so the
    // Ulvo and Irda screens are cast to the class they share with Brask.
    CDDModeTctcBrask& m = c.v == EGameVariant::Brask ? StartVariant<CDDModeTctcBrask>(c.v, pInfo)
                          : c.v == EGameVariant::Ulvo ? static_cast<CDDModeTctcBrask&>(Ulvo(pInfo))
                                                      : static_cast<CDDModeTctcBrask&>(Irda(pInfo));
    m.CloseDialog();
    int nEntries = 0;
    // Counts the entries that hold a person, as the dialog must page through exactly these.
    for (const CTctcGeneralEntry& e : m.m_aGeneralEntries) nEntries += e.pPerson ? 1 : 0;
    SendTo(m, plat::WM_RBUTTONDOWN, 0, At(PortraitCentre(m, 2)));
    ASSERT_NE(m.m_pCurrentDialog, nullptr) << VariantName(c.v) << c.bMultiplayer;
    EXPECT_EQ(m.m_pCurrentDialog->m_nType, c.nDialogType) << VariantName(c.v) << c.bMultiplayer;
    // The class decides which members can be checked. Of the table's rows, Brask's network battle
    // is the one for which the rank page is expected to be shut.
    if (auto* pInfoDlg = dynamic_cast<CDDDlgUlvoGeneralInfo*>(m.m_pCurrentDialog)) {
      EXPECT_EQ(pInfoDlg->m_pPerson, m.m_aGeneralEntries[2].pPerson);
      EXPECT_EQ(pInfoDlg->m_Persons.GetCount(), nEntries) << "pages through the general list";
      EXPECT_EQ(pInfoDlg->m_bMultiPlay, c.bMultiplayer);
      // The rank page is the campaign's; a network battle shows none.
      EXPECT_EQ(pInfoDlg->m_abCategoryAllowed[2], !c.bMultiplayer || c.v != EGameVariant::Brask);
    } else if (auto* pPersonnel = dynamic_cast<CDDDlgPersonnelInfo*>(m.m_pCurrentDialog)) {
      EXPECT_EQ(pPersonnel->m_pPerson, m.m_aGeneralEntries[2].pPerson);
    }
    // The first dialog has to be gone, or the null check after the next click would find it still
    // open.
    m.CloseDialog();
    // A right click beside every portrait opens nothing.
    SendTo(m, plat::WM_RBUTTONDOWN, 0, At(CPoint2i(1010, 740)));
    EXPECT_EQ(m.m_pCurrentDialog, nullptr) << VariantName(c.v);
  }
}

TEST_F(VariantDeployTest, IrdaKeepsAnEditedFormationAfterThePromptAndWritesTheCustomFileOnlyWhenTold) {
  // Refusal comes first. Each pass has a new screen and a new temporary folder, so a file from one
  // pass cannot satisfy the other.
  for (const bool bSave : {false, true}) {
    CDDModeTctcIrda& m = Irda();
    const int32_t nFrom = m.m_WorkFormation.m_nFormationID;
    const int nCustom = m.m_CustomFormations.GetCount();
    // The file number moves by 9 for each profile and by 1 for each civilization. Civilization 2
    // in profile 1, for example, gives 2 + 9 - 3 = 8.
    const int32_t nFile = m.m_TctcInfo.m_eCivilizations[m.GetPlayerArmyIndex()] + 9 * m.m_nProfileIndex - 3;
    // Made after the screen, so Init has finished its loading before the temporary folder exists.
    TempWorkDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.Path()) /
                                       plat::ResolvePath(FILE_GetFileName(nFile).c_str());
    std::filesystem::create_directories(file.parent_path());
    m.m_bFormationModified = true;
    // The prompt is never shown: its answer is set in m_bYes and the object is handed straight to
    // the handler that runs when a dialog closes.
    CDDDlgSaveTaticForm prompt(CPoint2i(213, 171));
    prompt.m_bYes = bSave;
    m.HandleDialogClosing(&prompt);
    // Kept in memory either way, made from the formation that was edited.
    ASSERT_EQ(m.m_CustomFormations.GetCount(), nCustom + 1) << bSave;
    EXPECT_NE(m.m_WorkFormation.m_nFormationID, nFrom);
    EXPECT_FALSE(m.m_bFormationModified);
    EXPECT_EQ(std::filesystem::exists(file), bSave) << file;
    if (bSave) {
      // Reads the file into a separate list, which shows that the new formation was written and
      // not just kept in memory.
      CArmyFormationList read;
      CFileStream fs;
      ASSERT_TRUE(fs.Open(file.string().c_str(), "rb"));
      ASSERT_TRUE(read.Read(fs));
      EXPECT_EQ(read.GetCount(), nCustom + 1);
      EXPECT_NE(read.FindByID(m.m_WorkFormation.m_nFormationID), nullptr);
      read.Clear(true);
    }
    DropMode();
  }
}

TEST_F(VariantDeployTest, AStartAfterThePromptIsRefusedWhereTheDisplayDrawsNo3DBattle) {
  BufferRenderer flat(1024, 768);  // draws pictures only, as the DirectDraw display does
  // The second pass has no display at all, and there the start must go through. A missing renderer
  // is thus treated differently from one that cannot draw the battle.
  for (CRenderer* pRenderer : {static_cast<CRenderer*>(&flat), static_cast<CRenderer*>(nullptr)}) {
    g_pRenderer = pRenderer;
    CDDModeTctcIrda& m = Irda();
    // With the headquarters filled, the display is what decides between the two outcomes.
    m.PlaceGeneralInSlot(0, 0);
    m.m_bFormationModified = true;
    m.m_bStartAfterSavePrompt = true;
    CDDDlgSaveTaticForm prompt(CPoint2i(213, 171));
    m.HandleDialogClosing(&prompt);
    // The pending start is used up in both passes, so a later prompt cannot trigger it again.
    EXPECT_FALSE(m.m_bStartAfterSavePrompt);
    EXPECT_EQ(m.m_bModeChangeSignalled, pRenderer == nullptr);
    if (pRenderer) {
      ASSERT_NE(m.m_pCurrentDialog, nullptr);
      EXPECT_EQ(m.m_pCurrentDialog->m_nTextIndex, g_pLocalTextManager->FindByTag("LOCALTEXT_Irda_TCTC_NO_3D_SUPPORT"));
      m.CloseDialog();
      EXPECT_FALSE(m.m_bModeChangeSignalled) << "outside a network battle the player stays";
    }
    DropMode();
  }
  // flat is a local of this test, so the global pointer must not outlive it.
  g_pRenderer = nullptr;
}

TEST_F(VariantDeployTest, IrdaPortraitsCarryTheirStrengthBarStatusAndTheIconsTheirPersonsEarn) {
  const uint32_t dwFlags2 = g_dwGameFlags2;
  // Set before the screen is built, because the portraits get their icons while it starts. The
  // earlier word is kept and put back at the end.
  g_dwGameFlags2 |= GAMEFLAG2_PERSON_REWARD_STAR | GAMEFLAG2_PERSON_JOB_ICON | GAMEFLAG2_PERSON_FAMILY_ICON;
  CDDModeTctcIrda& m = Irda();
  int nShown = 0;
  for (int j = 0; j < TCTC_GENERAL_ENTRIES; ++j) {
    const CTctcGeneralEntry& e = m.m_aGeneralEntries[j];
    // Skips entries without a person and those on the hidden second page.
    if (!e.pPerson || !e.pPortrait || !e.pPortrait->IsVisible()) continue;
    ++nShown;
    const CPerson& p = *e.pPerson;
    // Child sprites are numbered by entry on top of a fixed base, so entry 2 owns 505391, 455388
    // and 104173.
    for (int32_t nID : {505389 + j, 455386 + j, 104171 + j}) {
      const CDDSprite* pChild = m.m_pScene->GetSprite(nID);
      ASSERT_NE(pChild, nullptr) << j << " " << nID;
      EXPECT_TRUE(pChild->IsChildOf(e.pPortrait));
    }
    // The bar: his own troops against his type's most; the bar's first row is the full one.
    const int32_t nMax = GetMaxTroopsOfUnitType(p.m_nTroopType);
    const CDDSprite* pBar = m.m_pScene->GetSprite(455386 + j);
    // Checks the two ends of the bar: full strength or more gives row 0, and no troops give the
    // last row. The test for nMax above 0 keeps a type without a maximum from counting as full.
    if (nMax > 0 && p.GetTroopCount(p.m_nTroopType) >= nMax) {
      EXPECT_EQ(pBar->GetRow(), 0) << j;
    } else if (p.GetTroopCount(p.m_nTroopType) == 0) {
      EXPECT_EQ(pBar->GetRow(), pBar->m_pImageSet->m_nRows - 1) << j;
    }
    EXPECT_EQ(m.m_pScene->GetSprite(54141 + j) != nullptr, p.HasOwnTroops()) << j;
    EXPECT_EQ(m.m_pScene->GetSprite(154201 + j) != nullptr, p.m_reward.m_nRewardLevel > 0) << j;
  }
  // Guards against a loop that skipped every entry and so checked nothing.
  EXPECT_GT(nShown, 0);
  g_dwGameFlags2 = dwFlags2;
}

TEST_F(VariantDeployTest, IrdasDeploymentBoxReachesAsFarBehindTheStartPointAsBeforeIt) {
  CDDModeTctcIrda& m = Irda();
  ASSERT_TRUE(m.m_pSlotArrows && m.m_pBattlefield);
  m.m_pSlotArrows->nSlot = 3;
  const int a = m.GetPlayerArmyIndex();
  const COrientation& F = m.m_TctcInfo.m_Facings[a];
  const CPoint2i S = m.GetArmyStartPoint(m.m_TctcInfo.m_nStartDirections[a], F, a != 1);
  const CDDSprite* pPreview = m.m_pScene->GetSprite(TCTC_SPRITE_PREVIEW);
  ASSERT_NE(pPreview, nullptr);
  // Pixels of the preview per battlefield unit. A preview 200 wide for a field 20000 wide gives
  // 0.01, so 1500 units would cover 15 pixels.
  const float k = static_cast<float>(pPreview->m_nWidth) / static_cast<float>(m.m_pBattlefield->m_nWidth);
  const int d = F.GetDirectionIndex(8, false);
  // Up and down the preview: 1500 units each way (3000 for an army facing sideways).
  const int nDepth = d == 2 || d == 6 ? 3000 : 1500;
  // Turns an offset v, in battlefield units up or down from the start point, into a screen
  // position on the preview.
  auto screen = [&](int v) {
    return pPreview->GetPosition() + CPoint2i(static_cast<int32_t>(k * S.m_nX), static_cast<int32_t>(k * (S.m_nY + v)));
  };
  for (const int sign : {-1, 1}) {
    bool bInside = true;
    // For a depth of 1500 this asks 2500 units away, and the call below asks 4500 away. Both lie
    // outside, so equal answers show that the point is held at the edge and does not drift with
    // the cursor.
    const CPoint2i q = m.UpdateFormationPreview(screen(sign * (nDepth + 1000)), bInside);
    EXPECT_FALSE(bInside) << sign;
    EXPECT_EQ(q, m.UpdateFormationPreview(screen(sign * (nDepth + 3000)), bInside)) << "held at the box's edge, " << sign;
    (void)m.UpdateFormationPreview(screen(sign * nDepth / 4), bInside);
    // A quarter of the depth, 375 or 750 units, lies well within the box, so the flag has to come
    // back as true.
    EXPECT_TRUE(bInside) << sign;
  }
}

TEST_F(VariantDeployTest, IrdaDeletesACustomFormationOnlyAfterItsConfirmationAndRewritesTheFile) {
  CDDModeTctcIrda& m = Irda();
  // Remembered because deleting the custom formation has to lead back to this one.
  const int32_t nDefault = m.m_WorkFormation.m_nFormationID;
  const int32_t nFile = m.m_TctcInfo.m_eCivilizations[m.GetPlayerArmyIndex()] + 9 * m.m_nProfileIndex - 3;
  TempWorkDir dir;
  const std::filesystem::path file = std::filesystem::path(dir.Path()) / plat::ResolvePath(FILE_GetFileName(nFile).c_str());
  std::filesystem::create_directories(file.parent_path());
  // A default formation cannot be deleted: its button does not press and nothing is asked.
  ASSERT_NE(m.m_pDeleteFormationButton, nullptr);
  ClickAt(m, SpriteCentre(m, 1));
  EXPECT_EQ(m.m_pCurrentDialog, nullptr);
  // A saved custom formation: the button asks first.
  m.m_bFormationModified = true;
  CDDDlgSaveTaticForm prompt(CPoint2i(213, 171));
  prompt.m_bYes = true;
  // Saves through the prompt, as in the test above, so that there is a custom formation in memory
  // and in the file to delete.
  m.HandleDialogClosing(&prompt);
  const int32_t nCustom = m.m_WorkFormation.m_nFormationID;
  ASSERT_NE(m.m_CustomFormations.FindByID(nCustom), nullptr);
  ASSERT_TRUE(std::filesystem::exists(file));
  ClickAt(m, SpriteCentre(m, 1));
  auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(m.m_pCurrentDialog);
  ASSERT_NE(pConfirm, nullptr);
  EXPECT_EQ(std::u16string(DLG_GetTextBlock(pConfirm->m_nTextIndex)->GetText()),
            TextOfKey("LOCALTEXT_Irda_TCTC_DEL_CUST_ARMY_FORMATION"));
  // Refused: nothing changes.
  CDDDlgConfirm no(CPoint2i(213, 171), "", "", "", CPoint2i(50, 50), CPoint2i(333, 298), CPoint2i(433, 298), 0, -1, -1,
                   -1, -1, 1539, false);
  // An answer object made by the test stands for the closing dialog, and with m_bYes not set it
  // counts as a refusal.
  m.HandleDialogClosing(&no);
  EXPECT_NE(m.m_FormationSet.m_ArmyFormations.FindByID(nCustom), nullptr);
  // Confirmed: the formation leaves both lists, the one before it is worked on, the file has none.
  CDDDlgConfirm yes(CPoint2i(213, 171), "", "", "", CPoint2i(50, 50), CPoint2i(333, 298), CPoint2i(433, 298), 0, -1,
                    -1, -1, -1, 1539, false);
  yes.m_bYes = true;
  m.HandleDialogClosing(&yes);
  EXPECT_EQ(m.m_CustomFormations.FindByID(nCustom), nullptr);
  EXPECT_EQ(m.m_FormationSet.m_ArmyFormations.FindByID(nCustom), nullptr);
  EXPECT_EQ(m.m_WorkFormation.m_nFormationID, nDefault);
  // The formation now worked on must itself still be in the list, or the screen would refer to one
  // that has been removed.
  EXPECT_NE(m.m_FormationSet.m_ArmyFormations.FindByID(m.m_WorkFormation.m_nFormationID), nullptr);
  CArmyFormationList read;
  CFileStream fs;
  ASSERT_TRUE(fs.Open(file.string().c_str(), "rb"));
  ASSERT_TRUE(read.Read(fs));
  // The file is rewritten and not removed: it still opens and reads, but holds no formation.
  EXPECT_EQ(read.GetCount(), 0);
  read.Clear(true);
}
