// The load-game dialogs over the saved slots the sample tool writes: which slots show as saved,
// empty or newest, loading by double click, deleting, the slides, and the picture image sets.
#include <filesystem>
#include <memory>
#include <string>

#include "DialogTestSupport.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgLoadGame.h"
#include "dialogs/DialogParts.h"
#include "campaign/SavedGameSlotInfo.h"
#include "foundation/io/FileStream.h"
#include "menus/records/World2Info.h"
#include "menus/records/WorldInfo.h"
#include "platform/FileSystem.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/SampleCampaign.h"
#include "support/ScopedGlobals.h"

namespace {

// The x at which the Brask layout's panels come to rest. SlideIn takes it as a limit: a panel at
// 215 or further left counts as in.
constexpr int32_t kPanelRestBrask = 215;

// Fixture for the load dialogs. The slot files lie in the folder shared by the whole suite, so
// each case begins by removing them, and one that needs saved slots writes them before it builds
// its dialog.
class LoadGameTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Earlier cases may have deleted or damaged slots: every case starts from the tool's slots.
    for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
      (void)plat::DeleteFile(std::string(SAVEDSLOT_GetDescriptorPath(s)).c_str());
      (void)plat::DeleteFile(std::string(SAVEDSLOT_GetCampaignPath(s)).c_str());
    }
  }
  void WriteSlots() {
    std::string error;
    ASSERT_TRUE(sampledata::WriteSampleSavedSlots(Folder(), &error)) << error;
  }
  // Frames of 34 ms until the slide-in has finished (every panel at rest).
  static void SlideIn(CDDDlgLoadGame& d, int32_t nRestX) {
    // Tests the places before stepping, so panels already at rest cost no frame. The 200 frames
    // (6800 ms) only keep a stuck slide from looping for ever, and the failure reported then does
    // not stop the test.
    for (int frame = 0; frame < 200; ++frame) {
      bool bIn = true;
      for (int s = 0; s < SAVEDSLOT_COUNT; ++s)
        if (const CDDSprite* p = d.GetSprite(LOADGAME_PANEL + s)) bIn = bIn && p->m_nX <= nRestX;
      if (bIn) return;
      plat::StepTestClock(34);
      d.Action();
    }
    ADD_FAILURE() << "the panels never came in";
  }
  // A missing sprite counts as not visible, so a false result does not tell hidden from absent.
  static bool Visible(const CDDDlgLoadGame& d, int32_t nID) {
    const CDDSprite* p = d.GetSprite(nID);
    return p && p->IsVisible();
  }
  // The move comes first so that the dialog has seen the pointer over the panel; no separate press
  // or release is sent.
  static void DoubleClick(CDDDlgLoadGame& d, CPoint2i pt) {
    Send(d, plat::WM_MOUSEMOVE, 0, At(pt));
    Send(d, plat::WM_LBUTTONDBLCLK, 0, At(pt));
  }
  static CPoint2i PanelPoint(const CDDDlgLoadGame& d, int nSlot) {
    const CDDSprite* p = d.GetSprite(LOADGAME_PANEL + nSlot);
    // The upper part of the panel: panels overlap their neighbours by 10 pixels.
    return p ? CPoint2i(p->m_nX + p->m_nWidth / 2, p->m_nY + 20) : CPoint2i(-1, -1);
  }
  // True while either of the slot's two files is left, so false means that a deletion removed
  // both.
  static bool SlotFilesExist(int nSlot) {
    return plat::FileExists(std::string(SAVEDSLOT_GetDescriptorPath(nSlot)).c_str()) ||
           plat::FileExists(std::string(SAVEDSLOT_GetCampaignPath(nSlot)).c_str());
  }
  ScopedValue<bool> m_classicMap{g_bBuildClassicWorldMap};
};

TEST_F(LoadGameTest, TheToolsSlotsShowSavedEmptyAndTheNewestMarked) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo, EGameVariant::Ozul}) {
    SetVariant(v);
    WriteVariantPictures();
    // SetUp ran once for all three passes, so the descriptors of the pass before are removed here
    // and then written anew.
    for (int s = 0; s < SAVEDSLOT_COUNT; ++s)
      (void)plat::DeleteFile(std::string(SAVEDSLOT_GetDescriptorPath(s)).c_str());
    WriteSlots();
    std::unique_ptr<CDDDlgLoadGame> d;
    if (v == EGameVariant::Ulvo)
      d = std::make_unique<CDDDlgLoadGameUlvo>(true);
    else
      d = std::make_unique<CDDDlgLoadGameBrask>(true);
    EXPECT_TRUE(d->m_bAnySaveExists) << VariantName(v);
    for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
      // The tool fills slots 0, 1 and 3. Slots 2 and 4 must show the empty sign, and exactly one
      // slot the newest marker.
      const bool bSaved = s == 0 || s == 1 || s == 3;
      EXPECT_EQ(d->m_abSlotEmpty[s], !bSaved) << VariantName(v) << " slot " << s;
      EXPECT_EQ(Visible(*d, LOADGAME_EMPTY + s), !bSaved) << VariantName(v) << " slot " << s;
      EXPECT_EQ(Visible(*d, LOADGAME_LATEST + s), s == sampledata::kSampleNewestSlot)
          << VariantName(v) << " slot " << s;
      if (!bSaved) continue;
      // The name, maybe shortened to the panel's width.
      std::u16string name;
      for (const char* p = sampledata::SampleSlotName(s); *p; ++p)
        name += static_cast<char16_t>(*p);
      // Four characters are compared because a long name may be cut to fit; the sample names are
      // widened byte by byte for this.
      EXPECT_EQ(CaptionOf(*d, LOADGAME_SLOT_NAME + s).substr(0, 4), name.substr(0, 4))
          << VariantName(v) << " slot " << s;
    }
    // The three slots have one ruler: their portraits share one image set.
    const CDDSprite* a = d->GetSprite(LOADGAME_PORTRAIT + 0);
    const CDDSprite* b = d->GetSprite(LOADGAME_PORTRAIT + 1);
    ASSERT_TRUE(a && b);
    // The sets are compared by address: equal pointers mean one loaded set is used twice, and its
    // id is the portrait base plus the ruler's id.
    EXPECT_EQ(a->m_pImageSet, b->m_pImageSet);
    EXPECT_EQ(a->m_pImageSet,
              d->GetImageSet(LOADGAME_PORTRAIT_SETS + sampledata::kSamplePlayerRulerID));
    EXPECT_FALSE(HasLoadError(NewLog())) << VariantName(v);
  }
}

TEST_F(LoadGameTest, ADamagedDescriptorShowsAnEmptySlotThatIsNeverNewestNorLoaded) {
  WriteSlots();
  // The newest slot's descriptor loses its end; its file stays the newest.
  const std::string path = plat::ResolvePath(SAVEDSLOT_GetDescriptorPath(1).c_str());
  // Rewriting the file would give it the present time. The old time is read first and put back
  // afterwards, so slot 1 loses the marker through its damage and not through a change of age.
  const auto when = std::filesystem::last_write_time(path);
  const std::string bytes = s_pDir->ReadAll(path);
  s_pDir->WriteAll(path, bytes.substr(0, bytes.size() / 2));
  std::filesystem::last_write_time(path, when);

  CDDDlgLoadGameBrask d(true);
  EXPECT_TRUE(d.m_abSlotEmpty[1]);
  EXPECT_TRUE(Visible(d, LOADGAME_EMPTY + 1));
  EXPECT_FALSE(Visible(d, LOADGAME_SLOT_NAME + 1)) << "nothing of the damaged file is shown";
  EXPECT_FALSE(Visible(d, LOADGAME_LATEST + 1));
  EXPECT_TRUE(Visible(d, LOADGAME_LATEST + 3)) << "the newest sound slot is marked instead";
  EXPECT_NE(NewLog().find("damaged descriptor"), std::string::npos);

  // The panels must be at rest before the double click, because the click point is taken from the
  // panel's present place.
  SlideIn(d, kPanelRestBrask);
  DoubleClick(d, PanelPoint(d, 1));
  EXPECT_FALSE(d.m_bSlotChosen);
  EXPECT_FALSE(d.IsCloseRequested());
  EXPECT_EQ(d.GetWorldInfo(), nullptr);
}

// Runs a table of variants and purposes through the same two double clicks and checks that at most
// one of the three records is prepared.
TEST_F(LoadGameTest, ADoubleClickOnASavedSlotPreparesTheRecordOfThePurposeAndCloses) {
  WriteSlots();
  struct Case {
    const char* name;
    EGameVariant variant;
    bool bClassicMap;
    int32_t nPurpose;
    char expected;  // 'w' campaign map, '2' second map, 'm' mission, '-' none
  };
  // Purpose 1 wants a campaign map and 3 a mission. For Brask the map flag decides between the two
  // map records, while Pemra gives the first kind with the flag off. Purpose 3 gives a mission
  // under Ulvo and nothing under Brask, where the dialog also stays open.
  const Case cases[] = {
      {"Brask, first map", EGameVariant::Brask, true, 1, 'w'},
      {"Brask, second map", EGameVariant::Brask, false, 1, '2'},
      {"Pemra", EGameVariant::Pemra, false, 1, 'w'},
      {"Brask for a mission", EGameVariant::Brask, true, 3, '-'},
      {"Ulvo mission", EGameVariant::Ulvo, true, 3, 'm'},
      {"Ulvo from the campaign map", EGameVariant::Ulvo, true, 1, 'w'},
  };
  for (const Case& c : cases) {
    SetVariant(c.variant);
    g_bBuildClassicWorldMap = c.bClassicMap;
    WriteVariantPictures();
    WriteSlots();
    std::unique_ptr<CDDDlgLoadGame> d;
    if (c.variant == EGameVariant::Ulvo)
      d = std::make_unique<CDDDlgLoadGameUlvo>(true);
    else
      d = std::make_unique<CDDDlgLoadGameBrask>(true);
    d->m_nPurpose = c.nPurpose;
    // Ulvo's panels are waited for up to x 200 instead of 215.
    SlideIn(*d, c.variant == EGameVariant::Ulvo ? 200 : kPanelRestBrask);

    DoubleClick(*d, PanelPoint(*d, 2));  // an empty slot: selected, nothing loaded
    EXPECT_EQ(d->m_nSelectedSlot, 2) << c.name;
    EXPECT_FALSE(d->IsCloseRequested()) << c.name;

    // The same dialog is used again, which shows that the double click on the empty slot left it
    // fully working.
    DoubleClick(*d, PanelPoint(*d, 3));
    EXPECT_EQ(d->m_bSlotChosen, c.expected != '-') << c.name;
    EXPECT_EQ(d->IsCloseRequested(), c.expected != '-') << c.name;
    // What the getters return is held by unique_ptr and freed at the end of the pass. All three
    // are asked each time, so a record of the wrong kind would be noticed.
    std::unique_ptr<CWorldInfo> world(d->GetWorldInfo());
    std::unique_ptr<CWorld2Info> world2(d->GetWorld2Info());
    std::unique_ptr<CMissionInfo> mission(d->GetMissionInfo());
    EXPECT_EQ(world != nullptr, c.expected == 'w') << c.name;
    EXPECT_EQ(world2 != nullptr, c.expected == '2') << c.name;
    EXPECT_EQ(mission != nullptr, c.expected == 'm') << c.name;
    if (world) {
      EXPECT_EQ(world->m_eEntryKind, WORLD_ENTRY_SAVED_GAME);
      ASSERT_NE(world->m_pSavedGame, nullptr);
      // The campaign id is -1, and the slot is named by the file id instead: 3839 plus the slot,
      // so 3842 for slot 3. The mission's request array below holds the same pair in the same
      // order.
      EXPECT_EQ(world->m_pSavedGame->m_nCampaignID, -1);
      EXPECT_EQ(world->m_pSavedGame->m_nFileID, 3839 + 3);
    }
    if (world2) {
      EXPECT_EQ(world2->m_eEntryKind, WORLD2_ENTRY_SAVED_GAME);
      ASSERT_NE(world2->m_pSavedGame, nullptr);
      EXPECT_EQ(world2->m_pSavedGame->m_nFileID, 3839 + 3);
    }
    if (mission) {
      EXPECT_EQ(mission->m_nGameKind, 3);
      ASSERT_NE(mission->m_pLoadRequest, nullptr);
      EXPECT_EQ(mission->m_pLoadRequest[0], -1);
      EXPECT_EQ(mission->m_pLoadRequest[1], 3839 + 3);
      // The request array is released here, separately from the mission record that the unique_ptr
      // deletes.
      delete[] mission->m_pLoadRequest;
    }
  }
}

TEST_F(LoadGameTest, DeletingAsksFirstThenEmptiesTheSlotAndMovesTheNewestMarker) {
  WriteSlots();
  CDDDlgLoadGameBrask d(true);
  SlideIn(d, kPanelRestBrask);
  EXPECT_FALSE(d.IsDeleteEnabled());
  // Taken after the slide-in, when the button has reached its place, and used for every later
  // click on it.
  const CPoint2i ptDelete = Centre(d, LOADGAME_DELETE);

  // An empty slot keeps the button disabled.
  Click(d, PanelPoint(d, 2));
  EXPECT_EQ(d.m_nSelectedSlot, 2);
  EXPECT_FALSE(d.IsDeleteEnabled());
  Click(d, ptDelete);
  EXPECT_EQ(d.GetChildDialog(), nullptr);

  Click(d, PanelPoint(d, 1));
  EXPECT_EQ(d.m_nSelectedSlot, 1);
  EXPECT_TRUE(d.IsDeleteEnabled());
  // No is answered first: the files must outlive it for the Yes pass to have something to delete.
  // Slot 1 stays selected in between, so the second click needs no new selection.
  for (bool bYes : {false, true}) {
    Click(d, ptDelete);
    auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(d.GetChildDialog());
    ASSERT_NE(pQuestion, nullptr);
    EXPECT_EQ(pQuestion->m_nID,
              g_pLocalTextManager->FindByTag("LOCALTEXT_Brask_CMN_DELETE_SAVED_SLOT"));
    // The answer is written straight into the question, and a single Action of the parent then
    // takes it, closes the child and, on Yes, deletes the slot.
    pQuestion->m_bYes = bYes;
    pQuestion->m_bCloseRequested = true;
    d.Action();
    EXPECT_EQ(d.GetChildDialog(), nullptr);
    EXPECT_EQ(SlotFilesExist(1), !bYes) << "answer " << bYes;
  }
  EXPECT_TRUE(d.m_abSlotEmpty[1]);
  // The selection goes with the slot. With -1 selected the delete button is disabled again, so the
  // emptied slot cannot be asked about twice.
  EXPECT_EQ(d.m_nSelectedSlot, -1);
  EXPECT_FALSE(d.IsDeleteEnabled());
  EXPECT_TRUE(Visible(d, LOADGAME_EMPTY + 1));
  EXPECT_FALSE(Visible(d, LOADGAME_SLOT_NAME + 1));
  EXPECT_FALSE(Visible(d, LOADGAME_LATEST + 1));
  EXPECT_TRUE(Visible(d, LOADGAME_LATEST + 3)) << "slot 3 is the newest left";
  EXPECT_TRUE(SlotFilesExist(0));
  EXPECT_TRUE(SlotFilesExist(3));
}

TEST_F(LoadGameTest, TheDeleteWordIsAtFullStrengthExactlyWhileTheButtonIsEnabled) {
  WriteSlots();
  BufferRenderer screen(1024, 768);
  CDDDlgLoadGameBrask d(true);
  SlideIn(d, kPanelRestBrask);
  CDDSprite* pDelete = d.GetSprite(LOADGAME_DELETE);
  ASSERT_TRUE(pDelete && pDelete->m_pCaption);
  const CRect2i rc(pDelete->m_nX, pDelete->m_nY, pDelete->m_nX + pDelete->m_nWidth,
                   pDelete->m_nY + pDelete->m_nHeight);
  // The button as it is drawn, and as it is drawn with its word opaque.
  const auto drawn = [&] {
    screen.Compose(d);
    return screen.Pixels(rc);
  };
  // Draws the button with its caption forced opaque, then restores alpha and flags so that the
  // next plain drawing is not affected. If both pictures are equal, the word was at full strength
  // already.
  const auto fullWord = [&] {
    CTextBlock* pWord = pDelete->m_pCaption;
    const float alpha = pWord->m_fAlpha;
    const uint32_t flags = pWord->m_dwFlags;
    pWord->m_fAlpha = 1.0f;
    pWord->m_dwFlags &= ~RF_TRANSLUCENT;
    const std::vector<uint32_t> pixels = drawn();
    pWord->m_fAlpha = alpha;
    pWord->m_dwFlags = flags;
    return pixels;
  };
  // Each call composes the whole dialog anew and returns a copy of the pixels, so the order in
  // which the two arguments are evaluated does not matter.
  EXPECT_NE(drawn(), fullWord()) << "disabled: the word at half strength";
  Click(d, PanelPoint(d, 1));
  ASSERT_TRUE(d.IsDeleteEnabled());
  EXPECT_EQ(drawn(), fullWord()) << "enabled by a saved slot";
  Click(d, PanelPoint(d, 2));
  ASSERT_FALSE(d.IsDeleteEnabled());
  EXPECT_NE(drawn(), fullWord()) << "disabled again by an empty slot";
}

TEST_F(LoadGameTest, TheDeleteQuestionShowsOverTheStampWhereverTheyMeet) {
  WriteSlots();
  // Written before the dialogs are built so that the question is made with the large stamp. At its
  // sample size it might not meet the text, and the count would be 0 for the wrong reason.
  WriteStamp(64);  // reaches under the question's first word
  CDDDlgLoadGameBrask d(true);
  SlideIn(d, kPanelRestBrask);
  Click(d, PanelPoint(d, 1));
  Click(d, Centre(d, LOADGAME_DELETE));
  auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(d.GetChildDialog());
  ASSERT_NE(pQuestion, nullptr);
  // The count compares a drawing with the message and one without it, only where the stamp is
  // opaque. If the stamp lay on top, both would be alike there and the result 0.
  BufferRenderer screen(1024, 768);
  // The question's message is text block 8, the stamp sprite 6.
  EXPECT_GT(screen.TextPixelsOverSprite(*pQuestion, 8, 6), 20);
  // The folder serves the whole suite, so the stamp goes back to its sample size for the cases
  // that follow.
  WriteStamp(0);
}

TEST_F(LoadGameTest, SlidesInStepByStepAndClosesOnlyOnceSlidOut) {
  for (bool bBackdrop : {true, false}) {
    CDDDlgLoadGameBrask d(bBackdrop);
    const CDDSprite* pBackdrop = d.GetSprite(LOADGAME_BACKDROP);
    const CDDSprite* pReturn = d.GetSprite(LOADGAME_RETURN);
    const CDDSprite* pFirst = d.GetSprite(LOADGAME_PANEL);
    const CDDSprite* pLast = d.GetSprite(LOADGAME_PANEL + 4);
    ASSERT_TRUE(pBackdrop && pReturn && pFirst && pLast);
    EXPECT_EQ(pBackdrop->IsVisible(), bBackdrop);
    // The backdrop is placed and moved in both passes, even when it is not shown, and the panels
    // wait for it either way.
    EXPECT_EQ(pBackdrop->m_nY, -pBackdrop->m_nHeight);
    EXPECT_EQ(pFirst->m_nX, 1024);

    plat::StepTestClock(350);
    d.Action();
    EXPECT_EQ(pBackdrop->m_nY, -350);
    EXPECT_EQ(pFirst->m_nX, 1024) << "the panels wait for the backdrop";
    EXPECT_EQ(pReturn->m_nX, 1024);
    // The second 350 ms bring the backdrop from -350 to 0. In that same Action the first panel
    // already moves 55 pixels, to 969, and the return button stands at its final place.
    plat::StepTestClock(350);
    d.Action();
    EXPECT_EQ(pBackdrop->m_nY, 0);
    EXPECT_EQ(pFirst->m_nX, 1024 - 55);
    EXPECT_EQ(pLast->m_nX, 1024) << "the last panel starts 800 ms later";
    EXPECT_EQ(pReturn->m_nX, 1024 - pReturn->m_nWidth);
    SlideIn(d, kPanelRestBrask);
    // SlideIn only asks for a place at or left of the limit; this checks that the last panel stops
    // exactly there.
    EXPECT_EQ(pLast->m_nX, kPanelRestBrask);

    // Pressed on the return button and released beside it: nothing.
    const CPoint2i ptReturn = Centre(pReturn);
    // The release lands 200 pixels below the press, off the button, so the press must be dropped
    // without starting the slide-out.
    Down(d, ptReturn);
    Up(d, CPoint2i(ptReturn.m_nX, ptReturn.m_nY + 200));
    EXPECT_TRUE(d.m_bOpening);
    Click(d, ptReturn);
    EXPECT_FALSE(d.m_bOpening);
    int nFrames = 0;
    // At most 100 frames (3400 ms), so that a dialog which never closes fails the check below
    // instead of hanging the run.
    while (!d.IsCloseRequested() && nFrames < 100) {
      plat::StepTestClock(34);
      d.Action();
      ++nFrames;
    }
    EXPECT_TRUE(d.IsCloseRequested());
    EXPECT_FALSE(d.m_bSlotChosen);
    if (bBackdrop) {
      EXPECT_EQ(pBackdrop->m_nY, -pBackdrop->m_nHeight);
    } else {
      EXPECT_EQ(pFirst->m_nX, 1024) << "without the backdrop the panels' way out decides";
    }
  }
}

TEST_F(LoadGameTest, IrdaPictureSetsKeepApartFromFlagBackgroundsAndEachOther) {
  SetVariant(EGameVariant::Irda);
  WriteVariantPictures();
  CDDDlgLoadGameIrda d;
  // Ids 5 to 22 are the eighteen flag backgrounds, all loaded by the constructor.
  for (int32_t c = 0; c < 18; ++c) EXPECT_NE(d.GetImageSet(5 + c), nullptr) << c;
  CSavedGameSlotInfo info;
  info.m_strNationFlagImage.AssignText(
      FILE_AddVariantFolder("images\\cmn\\nationflags\\cmn_btn_NationFlag002.bmp").c_str());
  info.m_strRulerPortraitImage.AssignText(
      FILE_AddVariantFolder("images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp").c_str());
  // Small numbers that the ids of the other sets also use.
  info.m_nNationColor = 3;
  // Nation 0 and ruler 1 are also valid ids of fixed sets. Used unchanged as set ids, they would
  // show one of those pictures instead of the flag or the portrait.
  info.m_nNationID = 0;
  info.m_nRulerID = 1;
  d.ShowSlotInfo(0, info);
  const CDDSprite* pBkgnd = d.GetSprite(LOADGAME_FLAG_BKGND);
  const CDDSprite* pFlag = d.GetSprite(LOADGAME_FLAG);
  const CDDSprite* pPortrait = d.GetSprite(LOADGAME_PORTRAIT);
  ASSERT_TRUE(pBkgnd && pFlag && pPortrait);
  // Colour 3 selects background set 5 + 3 = 8.
  EXPECT_EQ(pBkgnd->m_pImageSet, d.GetImageSet(5 + 3));
  EXPECT_NE(pFlag->m_pImageSet, pBkgnd->m_pImageSet);
  EXPECT_NE(pPortrait->m_pImageSet, pFlag->m_pImageSet);
  // Ids 0 to 22 take in the backgrounds and the sets below them; neither the flag nor the portrait
  // may have landed on one of these.
  for (int32_t id = 0; id <= 22; ++id) {
    EXPECT_NE(pFlag->m_pImageSet, d.GetImageSet(id)) << id;
    EXPECT_NE(pPortrait->m_pImageSet, d.GetImageSet(id)) << id;
  }
  EXPECT_EQ(CaptionOf(d, LOADGAME_NATION_LABEL), u"Nation:");
  // No nation and no ruler: no picture at all rather than a set of a colliding id.
  EXPECT_EQ(d.GetOrLoadButtonImageSet("x.bmp", -1), -1);
  EXPECT_EQ(d.GetSlotPictureImageSet("x.bmp", -1), -1);
}

TEST_F(LoadGameTest, IrdaSlidesItsPopupAndItsButtonsActOnlyWhenReleasedOnThemAfterAPress) {
  SetVariant(EGameVariant::Irda);
  WriteVariantPictures();
  CDDDlgLoadGameIrda d;
  const CDDSprite* pPopup = d.GetSprite(LOADGAME_BACKDROP);
  const CDDSprite* pReturn = d.GetSprite(LOADGAME_RETURN);
  ASSERT_TRUE(pPopup && pReturn);
  EXPECT_EQ(pPopup->m_nY, -700);
  plat::StepTestClock(300);
  d.Action();
  EXPECT_EQ(pPopup->m_nY, -400);
  // The return button lies 619 below the pop-up's top, so with the pop-up at -400 it is at 219. It
  // has no slide of its own.
  EXPECT_EQ(pReturn->m_nY, -400 + 619) << "everything rides on the pop-up";
  plat::StepTestClock(400);
  d.Action();
  EXPECT_EQ(pPopup->m_nY, 0);
  EXPECT_EQ(d.GetChildDialog(), nullptr);

  // The slots of this table are all empty: a click selects, the delete button stays disabled.
  Click(d, PanelPoint(d, 0));
  // An empty slot can be selected; what it does not do is enable the delete button.
  EXPECT_EQ(d.m_nSelectedSlot, 0);
  EXPECT_FALSE(d.IsDeleteEnabled());
  Click(d, Centre(d, LOADGAME_DELETE));
  EXPECT_EQ(d.GetChildDialog(), nullptr);

  // A release on the return button without a press there does nothing.
  Up(d, Centre(pReturn));
  EXPECT_TRUE(d.m_bOpening);
  Down(d, Centre(pReturn));
  // Column 1 is the pressed picture. The release on the button puts column 0 back and starts the
  // slide-out.
  EXPECT_EQ(pReturn->GetColumn(), 1);
  Up(d, Centre(pReturn));
  EXPECT_FALSE(d.m_bOpening);
  EXPECT_EQ(pReturn->GetColumn(), 0);
  // Forty frames give up to 1360 ms, against the 700 ms the pop-up took to come in.
  for (int frame = 0; frame < 40 && !d.IsCloseRequested(); ++frame) {
    plat::StepTestClock(34);
    d.Action();
  }
  EXPECT_TRUE(d.IsCloseRequested());
  EXPECT_EQ(pPopup->m_nY, -pPopup->m_nHeight);
}

TEST_F(LoadGameTest, UlvoSlotsNameTheirScriptedMission) {
  SetVariant(EGameVariant::Ulvo);
  WriteVariantPictures();
  WriteSlots();  // the sample's campaign has no mission: slot 0's descriptor is given mission 2
  {
    CSavedGameSlotInfo info;
    // The descriptor is read whole, one field is changed and all of it is written back, so the
    // slot stays a sound saved one.
    bool bFound = false;
    ASSERT_TRUE(SAVEDSLOT_ReadSlot(0, &info, &bFound));
    info.m_nMissionNumber = 2;
    // The inner block ends the stream's life before the dialog below reads the descriptor.
    CFileStream fs;
    ASSERT_TRUE(fs.Open(SAVEDSLOT_GetDescriptorPath(0).c_str(), "wb"));
    ASSERT_TRUE(info.Write(fs));
  }
  CDDDlgLoadGameUlvo d(true);
  const CTextBlock* pKey = DLG_GetTextBlockByTag("LOCALTEXT_Ulvo_MISSION02_NAME");
  ASSERT_NE(pKey, nullptr);
  EXPECT_TRUE(Visible(d, LOADGAME_MISSION + 0));
  EXPECT_EQ(CaptionOf(d, LOADGAME_MISSION + 0), std::u16string(pKey->GetText()));
  // Slot 3 is saved too but has no mission, so its label is hidden.
  EXPECT_FALSE(Visible(d, LOADGAME_MISSION + 3));
  // The Brask layout shows no mission.
  SetVariant(EGameVariant::Brask);
  CDDDlgLoadGameBrask brask(true);
  // In the Brask layout the sprite does not exist at all, which the null check tells apart from a
  // hidden one.
  EXPECT_EQ(brask.GetSprite(LOADGAME_MISSION + 0), nullptr);
}

}  // namespace
