// The pause menus of the three layouts, driven with the stepped clock and window messages: the
// slides, the greyed buttons, the nested options, save and load dialogs, and the question before
// the main menu.
#include <memory>
#include <string>

#include "DialogTestSupport.h"
#include "campaign/CampaignData.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgEscMenu.h"
#include "dialogs/DDDlgLoadGame.h"
#include "dialogs/DDDlgOptions.h"
#include "dialogs/DDDlgSaveGame.h"
#include "menus/records/WorldInfo.h"
#include "platform/FileSystem.h"
#include "sampledata/MenuFiles.h"
#include "shell/DDMode.h"
#include "shell/ModeIds.h"

namespace {

// Fixture for the pause menus. The base's test clock moves only when a test steps it, so a
// position after a given number of frames is repeatable, and each check can say exactly how far a
// slide has come.
class EscMenuTest : public DialogTest {
 protected:
  // Frames of 34 ms, stopping early once the dialog asks to close.
  static void Frames(CDDDialog& d, int n) {
    // The close request is looked at before the step, so a closing dialog gets no further Action
    // call and n is a ceiling: 40 frames are at most 1360 ms, 60 at most 2040 ms.
    for (int i = 0; i < n && !d.IsCloseRequested(); ++i) {
      plat::StepTestClock(34);
      d.Action();
    }
  }
  static const CDDSprite* Sprite(const CDDDialog& d, int32_t nID) { return d.GetSprite(nID); }
  // Gives -2 when the sprite is missing or has no caption. A check for font 19 then fails as it
  // should, but a check for "not 19" would pass, so the sprite's existence has to be asserted
  // separately.
  static int32_t FontOf(const CDDDialog& d, int32_t nID) {
    const CDDSprite* p = d.GetSprite(nID);
    return p && p->m_pCaption ? p->m_pCaption->m_nFontID : -2;
  }
  // The menu's question before the main menu, answered by key, and the frame that closes it.
  // Opens the main-menu question and answers it with the key ('y', 'n') or with a click on its
  // button ('Y' on Yes, 'N' on No).
  static void AnswerQuestion(CDDDlgEscMenu& d, const char* pszKey, char answer) {
    // The button is hit where it stands now, so the menu must have slid in before this is called.
    Click(d, Centre(d, ESCMENU_MAIN_MENU));
    // The cast yields null both for no child and for a child of another kind, so one assertion
    // covers both. A failed ASSERT leaves only this helper; the calling test goes on.
    auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(d.m_pChildDialog);
    ASSERT_NE(pQuestion, nullptr);
    EXPECT_EQ(pQuestion->m_nID, g_pLocalTextManager->FindByTag(pszKey));
    // The case of the letter picks the route: capitals click sprite 0 (Yes) or 1 (No), small
    // letters go as a typed character. Both are sent to the menu and not to the question, so its
    // passing of messages to the child is tested too.
    if (answer == 'Y' || answer == 'N')
      Click(d, Centre(*pQuestion, answer == 'Y' ? 0 : 1));
    else
      Send(d, plat::WM_CHAR, static_cast<unsigned char>(answer), 0);
    Frames(d, 1);
  }
};

// Follows one menu through its whole life. The first constructor flag is false, which greys the
// save button; the test then checks the staggered arrival, the dead save button and the two-stage
// closing by Return.
TEST_F(EscMenuTest, BraskMenuSlidesInGreysSaveAndItsReturnClosesOnlyAfterTheSlide) {
  CDDDlgEscMenuBrask d(false, false, nullptr, MODE_TCTC);
  EXPECT_EQ(d.m_nType, DIALOG_TYPE_ESC_MENU);
  const CDDSprite* pPopup = Sprite(d, ESCMENU_POPUP);
  const CDDSprite* pSave = Sprite(d, ESCMENU_SAVE);
  const CDDSprite* pOptions = Sprite(d, ESCMENU_OPTIONS);
  const CDDSprite* pMain = Sprite(d, ESCMENU_MAIN_MENU);
  ASSERT_TRUE(pPopup && pSave && pOptions && pMain);
  EXPECT_EQ(Sprite(d, ESCMENU_LOAD), nullptr) << "this layout has no load button";
  EXPECT_EQ(pPopup->m_nY, -700);
  EXPECT_EQ(pSave->m_nX, 1024);
  EXPECT_EQ(FontOf(d, ESCMENU_SAVE), 19) << "save not allowed: greyed";
  EXPECT_TRUE(pSave->m_dwFlags & RF_TRANSLUCENT);
  EXPECT_NE(FontOf(d, ESCMENU_OPTIONS), 19);

  // The pop-up arrives after 700 ms, then the buttons come in one after another.
  plat::StepTestClock(700);
  // One 700 ms step takes the pop-up from -700 to 0 within a single Action. The buttons do not
  // move in that same call; their slide begins with the next frame.
  d.Action();
  EXPECT_EQ(pPopup->m_nY, 0);
  EXPECT_EQ(pSave->m_nX, 1024) << "the buttons wait for the pop-up's arrival";
  Frames(d, 1);
  // The first 34 ms frame carries the save button 75 pixels, from 1024 to 949, while the options
  // button is still inside its 200 ms delay.
  EXPECT_EQ(pSave->m_nX, 1024 - 75);
  EXPECT_EQ(pOptions->m_nX, 1024) << "the options button starts 200 ms later";
  Frames(d, 40);
  // Save and main menu rest at a place given by the options button's width, while the return
  // button rests at one given by its own width.
  EXPECT_EQ(pSave->m_nX, 1024 - pOptions->m_nWidth);
  EXPECT_EQ(pMain->m_nX, 1024 - pOptions->m_nWidth);
  const CDDSprite* pReturn = Sprite(d, ESCMENU_RETURN);
  ASSERT_NE(pReturn, nullptr);
  EXPECT_EQ(pReturn->m_nX, 1024 - pReturn->m_nWidth);

  // The greyed save button does nothing.
  Click(d, Centre(pSave));
  // m_bOpening turns false as soon as a slide-out begins, and m_nPendingAction holds what is to
  // follow it. Both must be unchanged for the click to have had no effect.
  EXPECT_TRUE(d.m_bOpening);
  EXPECT_EQ(d.m_nPendingAction, ESCMENU_ACTION_NONE);

  Click(d, Centre(pReturn));
  // The click only starts the way out. The close request comes later, from Action: not yet after 5
  // frames (170 ms), but within the 40 that follow.
  EXPECT_FALSE(d.m_bOpening);
  EXPECT_FALSE(d.IsCloseRequested());
  Frames(d, 5);
  EXPECT_FALSE(d.IsCloseRequested()) << "the pop-up is still sliding away";
  Frames(d, 40);
  EXPECT_TRUE(d.IsCloseRequested());
  EXPECT_LE(pPopup->m_nY, -pPopup->m_nHeight);
  EXPECT_FALSE(d.m_bReturnToMainMenu);
}

// Esc closes every layout's menu as its Return button does; with a dialog open over the menu the
// key is that dialog's.
TEST_F(EscMenuTest, EscClosesTheMenuAsItsReturnButtonDoes) {
  // Both menus are built before the loop, so the clock has already run on when the second gets its
  // first Action. The loop therefore checks end states and no positions on the way.
  CDDDlgEscMenuBrask brask(false, false, nullptr, MODE_WRLD);
  CDDDlgEscMenuIrda irda(false, false, nullptr);
  for (CDDDlgEscMenu* pMenu : {static_cast<CDDDlgEscMenu*>(&brask), static_cast<CDDDlgEscMenu*>(&irda)}) {
    CDDDlgEscMenu& d = *pMenu;
    plat::StepTestClock(700);
    d.Action();
    Frames(d, 40);
    // Establishes that the menu is open and at rest, so that the change below can only come from
    // the key.
    ASSERT_TRUE(d.m_bOpening);
    Send(d, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
    EXPECT_FALSE(d.m_bOpening);
    EXPECT_EQ(d.m_nPendingAction, ESCMENU_ACTION_RETURN);
    Frames(d, 60);
    EXPECT_TRUE(d.IsCloseRequested());
    EXPECT_FALSE(d.m_bReturnToMainMenu);
  }
  // The question before the main menu takes the key: the menu stays.
  CDDDlgEscMenuBrask asked(false, false, nullptr, MODE_WRLD);
  plat::StepTestClock(700);
  asked.Action();
  Frames(asked, 40);
  Click(asked, Centre(asked, ESCMENU_MAIN_MENU));
  // Without a child the same key would start the slide-out, as the loop above shows, so the
  // question must be proved open before Esc is sent.
  ASSERT_NE(asked.m_pChildDialog, nullptr);
  Send(asked, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
  EXPECT_TRUE(asked.m_bOpening);
  EXPECT_EQ(asked.m_nPendingAction, ESCMENU_ACTION_NONE);
}

TEST_F(EscMenuTest, OptionsOpenAsTheMenusChildAndTheirReturnBringsTheMenuBack) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo, EGameVariant::Irda}) {
    // The variant is set first because the pictures are written to the running variant's folder,
    // and both steps come before the menu is built from them.
    SetVariant(v);
    WriteVariantPictures();
    std::unique_ptr<CDDDlgEscMenu> d;
    if (v == EGameVariant::Irda)
      d = std::make_unique<CDDDlgEscMenuIrda>(false, false, nullptr);
    else if (v == EGameVariant::Ulvo)
      d = std::make_unique<CDDDlgEscMenuUlvo>(false, false, nullptr, MODE_TCTC);
    else
      d = std::make_unique<CDDDlgEscMenuBrask>(false, false, nullptr, MODE_TCTC);
    Frames(*d, 60);
    Click(*d, Centre(*d, ESCMENU_OPTIONS));
    // The options do not open on the click itself. The menu starts sliding out first, and the
    // child is looked for only after more frames.
    EXPECT_FALSE(d->m_bOpening) << VariantName(v);
    Frames(*d, 60);
    ASSERT_NE(d->m_pChildDialog, nullptr) << VariantName(v);
    EXPECT_EQ(d->m_pChildDialog->m_nType, DIALOG_TYPE_OPTIONS);
    // The options' own return button, once they are in.
    Frames(*d, 60);
    const CDDSprite* pReturn = d->m_pChildDialog->GetSprite(OPTIONS_BUTTON_RETURN);
    ASSERT_NE(pReturn, nullptr);
    Click(*d, Centre(pReturn));
    // The 80 frames (up to 2720 ms) have to cover two movements: the options leaving and the
    // menu's buttons coming back.
    Frames(*d, 80);
    EXPECT_EQ(d->m_pChildDialog, nullptr) << VariantName(v) << ": the options closed";
    EXPECT_TRUE(d->m_bOpening);
    EXPECT_FALSE(d->IsCloseRequested());
    const CDDSprite* pOptions = d->GetSprite(ESCMENU_OPTIONS);
    ASSERT_NE(pOptions, nullptr);
    EXPECT_LT(pOptions->m_nX, 1024) << VariantName(v) << ": the buttons came back";
    // NewLog returns only what was added since its last call, so each pass answers for the load
    // faults of its own variant.
    EXPECT_FALSE(HasLoadError(NewLog())) << VariantName(v);
  }
}

// Asks the question three times on one menu: No by key, No by click, Yes by click. This also shows
// that a refused question can be opened again.
TEST_F(EscMenuTest, NoToTheMainMenuLeavesTheMenuOpenYesLeavesAfterTheButtonsSlidAway) {
  struct SCase {
    EGameVariant v;
    const char* pszKey;
  };
  // The Ulvo menu asks with the Irda text; only the Brask menu has a key of its own here.
  for (const SCase& c :
       {SCase{EGameVariant::Brask, "LOCALTEXT_Brask_ESCMENU_CONFIRM_RETURN_TO_MAIN_MENU"},
        SCase{EGameVariant::Ulvo, "LOCALTEXT_Irda_ESCMENU_CONFIRM_RETURN_TO_MAIN_MENU"},
        SCase{EGameVariant::Irda, "LOCALTEXT_Irda_ESCMENU_CONFIRM_RETURN_TO_MAIN_MENU"}}) {
    SetVariant(c.v);
    WriteVariantPictures();
    std::unique_ptr<CDDDlgEscMenu> d;
    if (c.v == EGameVariant::Irda)
      d = std::make_unique<CDDDlgEscMenuIrda>(true, true, nullptr);
    else if (c.v == EGameVariant::Ulvo)
      d = std::make_unique<CDDDlgEscMenuUlvo>(true, true, nullptr, MODE_TCTC);
    else
      d = std::make_unique<CDDDlgEscMenuBrask>(true, true, nullptr, MODE_TCTC);
    Frames(*d, 60);
    const int32_t x = d->GetSprite(ESCMENU_MAIN_MENU)->m_nX;
    AnswerQuestion(*d, c.pszKey, 'n');
    EXPECT_EQ(d->m_pChildDialog, nullptr);
    // Gives a slide started by mistake 30 frames to show itself; checking right after the answer
    // would prove little.
    Frames(*d, 30);
    EXPECT_TRUE(d->m_bOpening) << VariantName(c.v);
    EXPECT_FALSE(d->IsCloseRequested());
    EXPECT_EQ(d->GetSprite(ESCMENU_MAIN_MENU)->m_nX, x) << "the buttons stay in place";
    AnswerQuestion(*d, c.pszKey, 'N');
    EXPECT_EQ(d->m_pChildDialog, nullptr) << VariantName(c.v) << ": a click on No answers";
    Frames(*d, 30);
    EXPECT_FALSE(d->IsCloseRequested());
    // Yes clicked: the roll-over buttons of the builds whose pictures have two cells answer too.
    AnswerQuestion(*d, c.pszKey, 'Y');
    EXPECT_EQ(d->m_pChildDialog, nullptr) << VariantName(c.v) << ": a click on Yes answers";
    EXPECT_FALSE(d->IsCloseRequested()) << "the buttons slide away first";
    Frames(*d, 60);
    EXPECT_TRUE(d->IsCloseRequested()) << VariantName(c.v);
    EXPECT_TRUE(d->m_bReturnToMainMenu);
  }
}

TEST_F(EscMenuTest, TheIrdaMenuGreysItsButtonsAndALoadHandsTheCampaignMapItsRecord) {
  SetVariant(EGameVariant::Irda);
  WriteVariantPictures();
  std::string error;
  ASSERT_TRUE(sampledata::WriteSampleSavedSlots(Folder(), &error)) << error;
  {
    // The Irda layout greys by font alone: unlike the Brask save button, its load button carries
    // no translucent flag.
    CDDDlgEscMenuIrda greyed(false, false, nullptr);
    EXPECT_EQ(FontOf(greyed, ESCMENU_SAVE), 19);
    EXPECT_EQ(FontOf(greyed, ESCMENU_LOAD), 19);
    EXPECT_FALSE(greyed.GetSprite(ESCMENU_LOAD)->m_dwFlags & RF_TRANSLUCENT);
    Frames(greyed, 40);
    Click(greyed, Centre(greyed, ESCMENU_LOAD));
    EXPECT_TRUE(greyed.m_bOpening);
    // A dialog opens only after the buttons have slid out, so the absence of a child means
    // something only once these frames have passed.
    Frames(greyed, 40);
    EXPECT_EQ(greyed.m_pChildDialog, nullptr);
  }
  CDDDlgEscMenuIrda d(true, true, nullptr);
  Frames(d, 40);
  Click(d, Centre(d, ESCMENU_LOAD));
  Frames(d, 40);
  auto* pLoad = dynamic_cast<CDDDlgLoadGame*>(d.m_pChildDialog);
  ASSERT_NE(pLoad, nullptr);
  Frames(d, 60);
  const CDDSprite* pPanel = pLoad->GetSprite(LOADGAME_PANEL + 1);
  ASSERT_NE(pPanel, nullptr);
  // Aims 20 pixels below the panel's top because neighbouring panels overlap by 10 and the edge
  // could belong to another slot.
  const CPoint2i at(pPanel->m_nX + pPanel->m_nWidth / 2, pPanel->m_nY + 20);
  Send(d, plat::WM_MOUSEMOVE, 0, At(at));
  Send(d, plat::WM_LBUTTONDBLCLK, 0, At(at));
  Frames(d, 1);
  EXPECT_TRUE(d.IsCloseRequested()) << "a load closes the menu at once";
  // The taken record belongs to the caller, so the unique_ptr frees it. Slot 1 was chosen, hence
  // the file id one above the base, and the mission record stays null.
  std::unique_ptr<CDDInterModeDataObj> pWorld(d.TakeWorldLoadData());
  auto* pInfo = dynamic_cast<CWorldInfo*>(pWorld.get());
  ASSERT_NE(pInfo, nullptr);
  ASSERT_NE(pInfo->m_pSavedGame, nullptr);
  EXPECT_EQ(pInfo->m_pSavedGame->m_nFileID, SAVEDSLOT_CAMPAIGN_FILE_ID + 1);
  EXPECT_EQ(d.TakeMissionData(), nullptr);
}

TEST_F(EscMenuTest, TheBraskSaveButtonOpensTheSaveDialogOverTheMenu) {
  // Declared before the menu so that it outlives it: the save dialog holds the address of this
  // very object, as checked below.
  CCampaignData campaign(9);
  CDDDlgEscMenuBrask d(true, false, &campaign, MODE_WRLD);
  Frames(d, 60);
  Click(d, Centre(d, ESCMENU_SAVE));
  Frames(d, 60);
  auto* pSave = dynamic_cast<CDDDlgSaveGameBrask*>(d.m_pChildDialog);
  ASSERT_NE(pSave, nullptr);
  EXPECT_EQ(pSave->m_pCampaignData, &campaign);
  const CDDSprite* pBackdrop = pSave->GetSprite(LOADGAME_BACKDROP);
  ASSERT_NE(pBackdrop, nullptr);
  EXPECT_FALSE(pBackdrop->IsVisible()) << "the menu's pop-up stands behind it";
}

}  // namespace
