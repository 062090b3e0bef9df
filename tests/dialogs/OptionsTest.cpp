// The options dialog of every build, driven by mouse messages with the clock stepped: the pages'
// controls, the sliders, the return and page buttons, the slide-in and closing, and what reaches
// the options record, the sound object, the screen-mode list and the options file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgOptionsBrask.h"
#include "dialogs/DDDlgOptionsIrda.h"
#include "dialogs/DDDlgOptionsUlvo.h"
#include "dialogs/DialogTestSupport.h"
#include "foundation/io/FileStream.h"
#include "platform/SoundDevice.h"
#include "shell/DDMode.h"
#include "shell/OptionsInfo.h"
#include "shell/ScreenModes.h"
#include "shell/SoundX.h"
#include "sound/Sound.h"

namespace {

int g_window;  // stands for the main window

// Fixture for the tests of the options dialogs. Each test starts with a fresh g_pOptions, an
// initialised sound object in g_pSoundX, three screen modes and no options file. A dialog reloads
// the record from the file when it is built, holds edits back until they are confirmed, and writes
// the file when it is destroyed. A test that looks at the file must therefore prepare it before
// building the dialog and reset the dialog before reading the file.
class OptionsTest : public DialogTest {
 protected:
  // The flag is raised before the base set-up and lowered only after the base tear-down, so both
  // run with it set and a suite that follows in the same process finds it false again.
  static void SetUpTestSuite() {
    s_bWholeSet = true;  // pictures, texts, fonts and the arrival sound
    DialogTest::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    DialogTest::TearDownTestSuite();
    s_bWholeSet = false;
  }
  void SetUp() override {
    DialogTest::SetUp();
    NoOptionsFile();
    delete g_pOptions;
    g_pOptions = new COptionsInfo;
    // Automatic output is off before the sound object is created and comes back on only after that
    // object is gone, so no sound object of these tests lives with it on.
    plat::SoundDevice::SetAutomaticOutput(false);
    m_pSound = std::make_unique<CSoundX>();
    ASSERT_EQ(m_pSound->Init(&g_window, true), S_OK);
    // The global only borrows the object; m_pSound owns it, which is why TearDown clears the
    // global before it destroys the object.
    g_pSoundX = m_pSound.get();
    // The second argument is the index of the current mode, so tests start at 1024 x 768. A test
    // that changes the mode in a loop has to set the list again.
    SetScreenModes({{800, 600}, {1024, 768}, {1280, 1024}}, 1);
    g_nCurrentModeId = 0;
  }
  void TearDown() override {
    g_pSoundX = nullptr;
    m_pSound->FreeAllSounds();
    m_pSound.reset();
    plat::SoundDevice::SetAutomaticOutput(true);
    SetScreenModes({}, 0);
    delete g_pOptions;
    g_pOptions = nullptr;
    g_nCurrentModeId = 0;
    DialogTest::TearDown();
  }

  // The variant's pictures, and no options file of it yet.
  void UseVariant(EGameVariant v) {
    // The variant comes first because the options file's name is asked for again afterwards.
    // Without the second NoOptionsFile, m_strFile would still hold the path worked out for the
    // variant that was set before.
    SetVariant(v);
    WriteVariantPictures();
    NoOptionsFile();
  }
  // Neither the player's settings (his copy of the options file, which the dialog writes) nor the
  // set's own file; the player's folder is there.
  void NoOptionsFile() {
    m_strFile = plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str());
    // remove_all rather than remove, since the path may be a folder with content: the failed-write
    // test puts a folder there. A path that does not exist is no error for either call.
    std::filesystem::remove_all(m_strFile);
    std::filesystem::remove(plat::ResolvePath(FILE_GetOptionsFileName()));
    std::filesystem::create_directories(std::filesystem::path(m_strFile).parent_path());
  }
  // Frames of 20 ms until the slide has settled.
  static void Run(CDDDialog& d, int frames = 120) {
    // Stops early once the dialog asks to be closed, so a closed dialog gets no further frames.
    // The default of 120 frames covers 2400 ms, of which the 700 pixel slide of the pop-up takes
    // 700 ms; the rest is for the panels.
    for (int i = 0; i < frames && !d.IsCloseRequested(); ++i) {
      plat::StepTestClock(20);
      d.Action();
    }
  }
  static void Press(CDDDialog& d, int32_t id) { Click(d, Centre(d, id)); }
  // Meant for check boxes, where column 1 is the ticked cell. On buttons the same column means lit
  // under the mouse, so the result says nothing about a setting there.
  static bool On(const CDDDialog& d, int32_t id) { return d.GetSpriteState(id).nColumn == 1; }
  // Drags the knob from its top edge (clear of the bar) to x.
  static void Drag(CDDDialog& d, int32_t knob, int x) {
    const CDDSprite* p = d.GetSprite(knob);
    // A failed ASSERT leaves only this helper, not the calling test, so the caller goes on and its
    // own checks fail as well. The knob's id is printed to tell the calls apart.
    ASSERT_NE(p, nullptr) << knob;
    const CPoint2i start(p->m_nX + 8, p->m_nY + 2);
    Send(d, plat::WM_MOUSEMOVE, 0, At(start));
    Down(d, start);
    // Only x changes during the drag; y stays on the knob's top edge. The release is sent at the
    // same point as the last move, so the knob's final place comes from that x alone, limited by
    // the ends of the bar.
    Send(d, plat::WM_MOUSEMOVE, 0, At({x, start.m_nY}));
    Up(d, {x, start.m_nY});
  }
  // A press on the bar, x pixels right of its start.
  static void ClickBar(CDDDialog& d, int32_t bar, int dx) {
    const CDDSprite* p = d.GetSprite(bar);
    ASSERT_NE(p, nullptr) << bar;
    Click(d, {p->m_nX + dx, p->m_nY + p->m_nHeight / 2});
  }
  // The return button's press and release, then the closing slide.
  static void Confirm(CDDDlgOptions& d) {
    Press(d, OPTIONS_BUTTON_RETURN);
    Run(d);
  }

  // Binary mode keeps the bytes exactly as stored, which the comparisons for an untouched file
  // depend on. A file that cannot be opened gives an empty string.
  std::string FileBytes() const {
    std::ifstream in(m_strFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteFileBytes(const std::string& bytes) const {
    std::ofstream out(m_strFile, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a failed
  // read the test continues with whatever the record then holds, so later mismatches may follow
  // from this one.
  static COptionsInfo ReadBack() {
    COptionsInfo o;
    EXPECT_TRUE(GAME_ReadOptionsFile(o));
    return o;
  }

  std::string m_strFile;
  std::unique_ptr<CSoundX> m_pSound;
};

// The Brask class serves three builds; Ulvo is the same dialog on its own layout.
std::unique_ptr<CDDDlgOptionsBrask> MakePaged(EGameVariant v, bool bSlideIn, int32_t nOpener) {
  // Only Ulvo picks another class. Brask, Pemra and Ozul get the same one and differ through the
  // variant set by UseVariant, which therefore has to be called before this with the same value.
  if (v == EGameVariant::Ulvo) return std::make_unique<CDDDlgOptionsUlvo>(bSlideIn, nOpener);
  return std::make_unique<CDDDlgOptionsBrask>(bSlideIn, nOpener);
}

// Irda is not in the list: its dialog opens one page at a time with OK and Cancel, so it has its
// own fixture and test below.
const EGameVariant kPagedVariants[] = {EGameVariant::Brask, EGameVariant::Pemra, EGameVariant::Ozul,
                                       EGameVariant::Ulvo};

// Pairs a check box's sprite id with the record's switch it edits. The pointer to member lets one
// loop compare the same switch in the live record and in a copy taken earlier.
struct CheckCase {
  int32_t id;
  bool COptionsInfo::*member;
};

TEST_F(OptionsTest, EveryCheckBoxOfThePagedDialogsReachesTheRecordThroughTheReturnButton) {
  const std::vector<CheckCase> brask = {{6, &COptionsInfo::m_bMusicOn},
                                        {7, &COptionsInfo::m_bSoundEffectsOn},
                                        {8, &COptionsInfo::m_bHighQualityMusic},
                                        {19, &COptionsInfo::m_bFog},
                                        {20, &COptionsInfo::m_bHighDetailTextures},
                                        {21, &COptionsInfo::m_bHighDetailUnits},
                                        {22, &COptionsInfo::m_bHighDetailBaseTexture},
                                        {34, &COptionsInfo::m_bScrollArmyToArmy},
                                        {35, &COptionsInfo::m_bAutoSave},
                                        {72, &COptionsInfo::m_bFireEffects},
                                        {73, &COptionsInfo::m_bDustEffects},
                                        {74, &COptionsInfo::m_bPrecipitationEffects}};
  // The three effect boxes have other ids here, 68 to 70 instead of 72 to 74, so the table above
  // cannot be used for Ulvo. Settings without a box in this build are checked separately after the
  // return button.
  const std::vector<CheckCase> ulvo = {{19, &COptionsInfo::m_bFog},
                                       {20, &COptionsInfo::m_bHighDetailTextures},
                                       {21, &COptionsInfo::m_bHighDetailUnits},
                                       {68, &COptionsInfo::m_bFireEffects},
                                       {69, &COptionsInfo::m_bDustEffects},
                                       {70, &COptionsInfo::m_bPrecipitationEffects}};
  for (EGameVariant v : kPagedVariants) {
    SCOPED_TRACE(VariantName(v));
    UseVariant(v);
    const auto& cases = v == EGameVariant::Ulvo ? ulvo : brask;
    auto d = MakePaged(v, true, 0);
    Run(*d);
    ASSERT_FALSE(d->IsCloseRequested());
    // Copied after the dialog is built, because building it reloads the record. A copy taken
    // earlier could differ from what the boxes were set from.
    const COptionsInfo before = *g_pOptions;
    for (const CheckCase& c : cases) {
      ASSERT_TRUE(d->GetSpriteState(c.id).bExists) << c.id;
      EXPECT_EQ(On(*d, c.id), before.*c.member) << c.id << " starts from the record";
      Press(*d, c.id);
      // The box flips at once while the record keeps its value. A switch that starts true, for
      // example, shows column 0 after the press and still reads true in g_pOptions until Confirm.
      EXPECT_EQ(On(*d, c.id), !(before.*c.member)) << c.id;
      EXPECT_EQ(g_pOptions->*c.member, before.*c.member) << c.id << " waits for the return button";
    }
    if (v == EGameVariant::Ulvo) {
      // These are the boxes for sound, base texture, scrolling and saving, the help reset button
      // 33, and the music slider's bar 10 and knob 13. The list guards against the shared class
      // creating Brask's controls on this layout.
      for (int32_t absent : {6, 7, 8, 22, 33, 34, 35, 10, 13})
        EXPECT_FALSE(d->GetSpriteState(absent).bExists) << absent;
    }
    Confirm(*d);
    EXPECT_TRUE(d->IsCloseRequested());
    for (const CheckCase& c : cases) EXPECT_EQ(g_pOptions->*c.member, !(before.*c.member)) << c.id;
    EXPECT_EQ(g_pOptions->m_bSortBillboards, g_pOptions->m_bHighDetailTextures)
        << "the second texture switch follows";
    if (v == EGameVariant::Ulvo) {
      EXPECT_TRUE(g_pOptions->m_bHighQualityMusic) << "no such check box: always on";
      EXPECT_TRUE(g_pOptions->m_bMusicOn);
      EXPECT_TRUE(g_pOptions->m_bSoundEffectsOn);
      EXPECT_EQ(g_pOptions->m_nMusicVolume, 10000);
      EXPECT_EQ(g_pOptions->m_bHighDetailBaseTexture, before.m_bHighDetailBaseTexture);
      EXPECT_EQ(g_pOptions->m_bAutoSave, before.m_bAutoSave);
    } else {
      EXPECT_FALSE(m_pSound->m_bMusicOn) << "the switches reach the sound object";
      EXPECT_FALSE(m_pSound->m_bEffectsOn);
    }
    // The copy is needed because the next step destroys the dialog, and that is when the file is
    // written. Reading back before the reset would look for a file that does not exist yet.
    const COptionsInfo edited = *g_pOptions;
    d.reset();
    COptionsInfo back = ReadBack();
    EXPECT_TRUE(OPTIONS_SameSettings(back, edited)) << "the file reads back as the record";
    EXPECT_TRUE(HasMissingText(NewLog()) == false);
    // The sound object lives through the whole loop, and the paged builds with sound boxes have
    // just switched it off. It is switched on again, and the record replaced, so that each variant
    // starts from the same state.
    m_pSound->SetMusicOn(true);
    m_pSound->SetSoundEffectsOn(true);
    delete g_pOptions;
    g_pOptions = new COptionsInfo;
  }
}

TEST_F(OptionsTest, SlidersByDragAndClickStopAtTheirEndsAndReachTheRecordAndTheMixer) {
  auto d = MakePaged(EGameVariant::Brask, true, 0);
  Run(*d);
  // Drags past either end stop at the end and give the extreme values.
  struct {
    int32_t knob;
    int farLeft;
    int farRight;
  } ends[] = {{13, 1, 10}, {14, 1, 10}};
  for (const auto& e : ends) {
    // A knob's id is its bar's id plus 3: 13 goes with 10, 14 with 11, 30 with 27 and 31 with 28.
    const CDDSprite* bar = d->GetSprite(e.knob - 3);
    Drag(*d, e.knob, 0);
    // The point that stands for the value lies 8 pixels right of the knob's left edge. At the left
    // end that point is on the bar's first pixel, so the knob itself starts 8 pixels before the
    // bar.
    EXPECT_EQ(d->GetSpriteState(e.knob).nX, bar->m_nX - 8);
    EXPECT_EQ(e.knob == 13 ? d->m_nMusicLevel : d->m_nSoundEffectsLevel, e.farLeft);
    Drag(*d, e.knob, 2000);
    EXPECT_EQ(d->GetSpriteState(e.knob).nX, bar->m_nX + bar->m_nWidth - 8);
    EXPECT_EQ(e.knob == 13 ? d->m_nMusicLevel : d->m_nSoundEffectsLevel, e.farRight);
  }
  // Both speed sliders run downwards from left to right: game speed from 150 to 20, scroll speed
  // from 10 to 0. The volume sliders run upwards, from 1 to 10.
  Drag(*d, 30, 0);
  EXPECT_EQ(d->m_nGameSpeed, 150);
  Drag(*d, 30, 2000);
  EXPECT_EQ(d->m_nGameSpeed, 20);
  Drag(*d, 31, 0);
  EXPECT_EQ(d->m_nScrollSpeedLevel, 10);
  Drag(*d, 31, 2000);
  EXPECT_EQ(d->m_nScrollSpeedLevel, 0);
  EXPECT_EQ(d->m_nDragKnob, -1) << "the release ends the drag";

  // A press on a bar puts the knob under the mouse at once (bars 200 wide).
  ClickBar(*d, 10, 50);
  EXPECT_EQ(d->GetSpriteState(13).nX, d->GetSprite(10)->m_nX + 50);
  // 9 / 199 x 58 is about 2.62 and is expected as 3; 9 / 199 x 158 below is about 7.15 and is
  // expected as 7, so the result goes to the nearest level.
  EXPECT_EQ(d->m_nMusicLevel, 3);  // 9 / 199 x 58
  ClickBar(*d, 11, 150);
  EXPECT_EQ(d->m_nSoundEffectsLevel, 7);  // 9 / 199 x 158
  ClickBar(*d, 27, 50);
  // The slider falls to the right, so the distance counts from the right end: 200 - 58 = 142. 130
  // / 199 x 142 is about 92.8, and with 20 added gives 112.8, rounded to 113.
  EXPECT_EQ(d->m_nGameSpeed, 113);  // 20 + 130 / 199 x 142
  ClickBar(*d, 28, 50);
  // The same 142 of 200 pixels, on a range of ten levels, gives about 7.1 and so level 7.
  EXPECT_EQ(d->m_nScrollSpeedLevel, 7);

  // Heard at once: the arrival sound, an effect, plays quieter after the effects volume falls.
  LONG before = 0, after = 0;
  // The sound can be found because the slide-in has already run to its end and played it. Its
  // buffer volume is read before and after Confirm, since the levels reach the sound object only
  // with the return button.
  CSound* pArrival = m_pSound->FindSound(19);
  ASSERT_NE(pArrival, nullptr) << "the arrival sound was loaded from the sample set";
  pArrival->GetBuffer(0)->GetVolume(&before);
  Confirm(*d);
  pArrival->GetBuffer(0)->GetVolume(&after);
  EXPECT_EQ(m_pSound->m_nMusicVolume, MusicLevelToVolume(3));
  EXPECT_EQ(m_pSound->m_nEffectsVolume, EffectsLevelToVolume(7));
  EXPECT_LT(after, before);
  EXPECT_EQ(g_pOptions->m_nMusicVolume, MusicLevelToVolume(3));
  EXPECT_EQ(g_pOptions->m_nSoundEffectsVolume, EffectsLevelToVolume(7));
  EXPECT_EQ(g_pOptions->m_nGameSpeed, 113);
  EXPECT_EQ(g_pOptions->m_nScrollSpeed, 350) << "stored as level x 50";
}

TEST_F(OptionsTest, KnobsStartAtTheRecordsValuesAndReadBackTheSame) {
  // A sound object whose volumes match no level starts both sliders at 5.
  m_pSound->SetVolumes(9999, 10000, 1234);
  {
    COptionsInfo o;
    o.m_nGameSpeed = 150;
    o.SetScrollSpeed(4);
    // The values go through the file because the dialog reloads the record when it is built;
    // setting them in g_pOptions alone would not bring them to the knobs.
    ASSERT_TRUE(GAME_WriteOptionsFile(o));
  }
  auto d = MakePaged(EGameVariant::Brask, false, 0);
  Run(*d);
  EXPECT_EQ(d->m_nMusicLevel, 5);
  EXPECT_EQ(d->m_nSoundEffectsLevel, 5);
  EXPECT_EQ(d->m_nGameSpeed, 150);
  EXPECT_EQ(d->m_nScrollSpeedLevel, 4);
  EXPECT_EQ(d->GetSpriteState(30).nX, d->GetSprite(27)->m_nX - 8) << "150 at the left end";
  // Every scroll level placed and read again is itself: the two directions agree.
  for (int level = 0; level <= 10; ++level) {
    d->m_nScrollSpeedLevel = level;
    d->PlaceKnob(31);
    const int x = d->GetSpriteState(31).nX;
    // -1 is no valid level, so the check passes only if ReadSlider really works out the value from
    // the knob's place. The music loop below uses 0 for the same purpose, as its levels start at
    // 1.
    d->m_nScrollSpeedLevel = -1;
    d->ReadSlider(31);
    EXPECT_EQ(d->m_nScrollSpeedLevel, level) << x;
  }
  // Levels between the ends come back as themselves too.
  for (int level = 1; level <= 10; ++level) {
    d->m_nMusicLevel = level;
    d->PlaceKnob(13);
    d->m_nMusicLevel = 0;
    d->ReadSlider(13);
    EXPECT_EQ(d->m_nMusicLevel, level);
  }
  CPoint2i out;
  // A bar id that does not exist is reported through the return value.
  EXPECT_FALSE(d->ClampKnobX({500, 0}, &out, 99)) << "no such bar";
}

TEST_F(OptionsTest, ResolutionArrowsWrapAndTheIndexIsSavedWithTheVideoPage) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo}) {
    SCOPED_TRACE(VariantName(v));
    UseVariant(v);
    // Set again in each round, because the arrows act on the global list and the round before
    // ended on index 2.
    SetScreenModes({{800, 600}, {1024, 768}, {1280, 1024}}, 1);
    // The ids are shifted by one between the layouts: 54 is the left arrow in Brask but the right
    // arrow in Ulvo, so a fixed id would press the wrong one.
    const int32_t prev = v == EGameVariant::Ulvo ? 53 : 54;
    const int32_t next = v == EGameVariant::Ulvo ? 54 : 55;
    const int32_t display = v == EGameVariant::Ulvo ? 55 : 56;
    auto d = MakePaged(v, true, 0);
    Run(*d);
    EXPECT_EQ(CaptionOf(*d, display), u"1024 x 768");
    Press(*d, next);
    EXPECT_EQ(g_nCurrentScreenMode, 2) << "at once";
    EXPECT_EQ(CaptionOf(*d, display), u"1280 x 1024");
    Press(*d, next);
    EXPECT_EQ(g_nCurrentScreenMode, 0) << "wraps past the last";
    Press(*d, prev);
    EXPECT_EQ(g_nCurrentScreenMode, 2) << "wraps below the first";
    EXPECT_EQ(d->GetSpriteState(prev).nColumn, 0);
    // In the Ulvo round this also shows that building the dialog without a file starts from the
    // defaults, since the Brask round left 2 in the same record.
    EXPECT_EQ(g_pOptions->m_nScreenModeIndex, 0) << "the record waits for the return button";
    Confirm(*d);
    EXPECT_EQ(g_pOptions->m_nScreenModeIndex, 2);
  }
  UseVariant(EGameVariant::Brask);
  // With one mode both arrows wrap onto the index they started from, so the step forward and the
  // step back each have to end at 0.
  SetScreenModes({{1024, 768}}, 0);
  auto d = MakePaged(EGameVariant::Brask, true, 0);
  Run(*d);
  Press(*d, 55);
  Press(*d, 54);
  EXPECT_EQ(g_nCurrentScreenMode, 0) << "a single mode stays";
}

TEST_F(OptionsTest, SlideInOpeningAndClosingAndTheReturnButtonsPressRules) {
  // The clock is stepped by hand here so that single positions of the slide can be checked: -700
  // after building, -350 after 350 ms and 0 after 700 ms.
  auto d = MakePaged(EGameVariant::Brask, true, 0);
  EXPECT_EQ(d->GetSpriteState(4).nY, -700) << "starts 700 above";
  EXPECT_TRUE(d->GetSpriteState(4).bVisible);
  plat::StepTestClock(350);
  d->Action();
  EXPECT_EQ(d->GetSpriteState(4).nY, -350) << "a pixel per ms";
  EXPECT_EQ(d->GetSpriteState(40).nX, 1024) << "the panels wait for the pop-up";
  EXPECT_EQ(d->GetSpriteState(5).nX, 1024);
  plat::StepTestClock(350);
  d->Action();
  EXPECT_EQ(d->GetSpriteState(4).nY, 0);
  EXPECT_TRUE(m_pSound->FindSound(19) != nullptr) << "the finish sound on arrival";
  // No time passes before this frame, yet the first panel moves 75 pixels: the panels advance per
  // frame, while the pop-up follows the clock. They start one after another, so panel 41 is still
  // at the screen's right edge.
  d->Action();
  EXPECT_EQ(d->GetSpriteState(40).nX, 1024 - 75) << "the video panel first";
  EXPECT_EQ(d->GetSpriteState(41).nX, 1024);
  Run(*d);
  EXPECT_EQ(d->GetSpriteState(42).nX, 1024 - 720);
  EXPECT_EQ(d->GetSpriteState(5).nX, 1024 - 140);
  EXPECT_FALSE(d->IsCloseRequested());
  const std::string log = NewLog();
  EXPECT_FALSE(HasLoadError(log)) << "every picture is in the sample set";
  EXPECT_FALSE(HasMissingText(log)) << "and every text";
  EXPECT_EQ(log.find("error creating sound"), std::string::npos) << "and the sound";

  // Pressed, moved off and released elsewhere: nothing applied, nothing closes.
  Press(*d, 19);
  // Taken after the slide has settled, so the point is good for both the abandoned press and the
  // real click later.
  const CPoint2i ret = Centre(*d, 5);
  Down(*d, ret);
  // While held, the button shows its third cell and its caption moves 2 pixels right and down,
  // from (50, 12) to (52, 14). Releasing elsewhere has to undo both.
  EXPECT_EQ(d->GetSpriteState(5).nColumn, 2);
  EXPECT_EQ(static_cast<CDDCmdBtn*>(d->GetSprite(5))->GetCaptionOffset(), CPoint2i(52, 14));
  Send(*d, plat::WM_MOUSEMOVE, 0, At({10, 10}));
  Up(*d, {10, 10});
  EXPECT_TRUE(d->m_bOpening);
  // The fog box was unticked just before, so an abandoned press that still applied the settings
  // would show here.
  EXPECT_TRUE(g_pOptions->m_bFog);
  EXPECT_EQ(d->GetSpriteState(5).nColumn, 0);
  EXPECT_EQ(static_cast<CDDCmdBtn*>(d->GetSprite(5))->GetCaptionOffset(), CPoint2i(50, 12));

  // Confirmed: the pop-up slides up, then the close request.
  Click(*d, ret);
  EXPECT_FALSE(d->m_bOpening);
  EXPECT_FALSE(g_pOptions->m_bFog);
  plat::StepTestClock(300);
  d->Action();
  EXPECT_EQ(d->GetSpriteState(4).nY, -300);
  EXPECT_FALSE(d->IsCloseRequested());
  Run(*d);
  EXPECT_TRUE(d->IsCloseRequested());

  // Opened from the pause menu: no slide, the background hidden, the panels leave to the right.
  auto p = MakePaged(EGameVariant::Brask, false, 3);
  EXPECT_FALSE(p->GetSpriteState(4).bVisible);
  Run(*p);
  ASSERT_EQ(p->GetSpriteState(40).nX, 1024 - 720);
  Press(*p, 5);
  // One frame is not enough: without the pop-up's slide, the close request still waits until the
  // panels have left the screen.
  p->Action();
  EXPECT_FALSE(p->IsCloseRequested());
  Run(*p);
  EXPECT_TRUE(p->IsCloseRequested());
  EXPECT_TRUE(p->AllPagesOffScreen());
}

TEST_F(OptionsTest, OpenedFromTheBattleLocksTheLoadingSettingsAndHidesTheArrows) {
  SetScreenModes({{800, 600}, {1280, 1024}}, 1);
  // The mode id and the screen-mode list are set before the dialog is built, because the layout is
  // taken from them: the panels end at 1280 - 720 = 560 instead of 1024 - 720 = 304.
  g_nCurrentModeId = 4;
  auto d = MakePaged(EGameVariant::Brask, true, OPTIONS_OPENER_BATTLE3D);
  Run(*d);
  EXPECT_EQ(d->ScreenWidth(), 1280);
  EXPECT_EQ(d->GetSpriteState(42).nX, 1280 - 720) << "laid out for the battle's screen";
  EXPECT_FALSE(d->GetSpriteState(54).bVisible);
  EXPECT_FALSE(d->GetSpriteState(55).bVisible);
  // High-quality music, detailed units and the detailed base texture. A press on one of them
  // leaves the box as it was and opens a notice as a child dialog instead.
  for (int32_t id : {8, 21, 22}) {
    const bool was = On(*d, id);
    Press(*d, id);
    EXPECT_EQ(On(*d, id), was) << id;
    auto* notice = dynamic_cast<CDDDlgClickableImage*>(d->GetChildDialog());
    ASSERT_NE(notice, nullptr) << id;
    // The notice is 554 x 139, centred and then raised by 100. On 1280 x 1024 that gives left 363
    // and top 342, as 885 / 2 is cut to 442.
    EXPECT_EQ(notice->m_rect.m_nLeft, (1280 - 554) / 2);
    EXPECT_EQ(notice->m_rect.m_nTop, (1024 - 139) / 2 - 100);
    // A click closes the notice; the dialog deletes it on its next frame.
    Click(*d, {notice->m_rect.m_nLeft + 5, notice->m_rect.m_nTop + 5});
    // This frame deletes the notice, so the pointer must not be used after it. It also clears the
    // way for the next box, whose press has to open a notice of its own.
    d->Action();
    EXPECT_EQ(d->GetChildDialog(), nullptr);
  }
  Press(*d, 72);
  EXPECT_FALSE(On(*d, 72)) << "fire may change in battle";
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_FALSE(HasMissingText(NewLog()));
}

TEST_F(OptionsTest, ResetHelpActsAtOnce) {
  g_pOptions->AddGivenAdvice(12);
  // Saved first, since building the dialog reloads the record and would otherwise lose the advice
  // that the button is meant to clear.
  ASSERT_TRUE(GAME_WriteOptionsFile(*g_pOptions));
  auto d = MakePaged(EGameVariant::Brask, true, 0);
  Run(*d);
  ASSERT_TRUE(g_pOptions->HasGivenAdvice(12));
  // A button: lit under the mouse, no longer once let go; its three cells look different.
  const CPoint2i pt = Centre(*d, 33);
  Send(*d, plat::WM_MOUSEMOVE, 0, At(pt));
  EXPECT_EQ(d->GetSpriteState(33).nColumn, 1);
  Down(*d, pt);
  Up(*d, pt);
  EXPECT_EQ(d->GetSpriteState(33).nColumn, 0);
  EXPECT_FALSE(g_pOptions->HasGivenAdvice(12));
  const CDDSprite* pButton = d->GetSprite(33);
  ASSERT_TRUE(pButton && pButton->m_pImageSet && pButton->m_pImageSet->m_pImage);
  const CMyImage& img = *pButton->m_pImageSet->m_pImage;
  const int w = pButton->m_nWidth, h = pButton->m_nHeight;
  // The cells lie side by side in one picture, so cell c starts at x = c x w. All pixels of a cell
  // are gathered, and cells count as different as soon as one pixel differs.
  auto cell = [&](int c) {
    std::vector<uint32_t> px;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px.push_back(img.GetPixelColor(c * w + x, y));
    return px;
  };
  EXPECT_NE(cell(0), cell(1));
  EXPECT_NE(cell(0), cell(2));
  EXPECT_NE(cell(1), cell(2));
  d.reset();
  EXPECT_FALSE(ReadBack().HasGivenAdvice(12)) << "written although the return button was not used";
}

// Irda: the tabs, one page at a time, OK and Cancel.
class OptionsIrdaTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    UseVariant(EGameVariant::Irda);
  }
  // The tabs' sprite ids are also the page numbers: 0 is sound, 1 video and 2 gameplay. That is
  // why one number serves for both the press and the check.
  static void Tab(CDDDlgOptionsIrda& d, int k) {
    Press(d, k);
    EXPECT_EQ(d.m_nCurrentPage, k);
  }
};

TEST_F(OptionsIrdaTest, TabsOpenPagesWhoseOkAppliesAndCancelDrops) {
  auto d = std::make_unique<CDDDlgOptionsIrda>();
  EXPECT_EQ(d->GetSpriteState(4).nY, -700);
  plat::StepTestClock(600);
  d->Action();
  // After 600 ms the pop-up is at -700 + 600 = -100, and the first tab sits 169 pixels below its
  // top edge, at 69.
  EXPECT_EQ(d->GetSpriteState(0).nY, -100 + 169) << "the tabs ride on the pop-up";
  Tab(*d, 1);  // a tab pressed during the slide-in already opens its page
  // Cancel returns to the tab list, so the checks after the slide see every page's controls
  // hidden.
  Press(*d, 25);
  Run(*d);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d->GetSpriteState(4).nY, 0);
  for (int32_t id : {6, 7, 10, 13, 16, 17, 19, 20, 24, 25, 27, 28, 30, 31, 36, 37})
    EXPECT_FALSE(d->GetSpriteState(id).bVisible) << id << " hidden with the tab list";

  // Video: fog and textures; Cancel restores, OK applies.
  Tab(*d, 1);
  EXPECT_FALSE(d->GetSpriteState(0).bVisible);
  EXPECT_FALSE(d->GetSpriteState(5).bVisible) << "the return button hides with the tabs";
  EXPECT_TRUE(d->GetSpriteState(19).bVisible);
  EXPECT_EQ(d->GetTextBlockState(18).dwFlags & RF_HIDDEN, 0u);
  Press(*d, 19);
  Press(*d, 20);
  EXPECT_FALSE(On(*d, 19));
  Press(*d, 25);
  EXPECT_EQ(d->m_nCurrentPage, -1);
  EXPECT_TRUE(On(*d, 19)) << "Cancel sets the boxes from the record";
  EXPECT_TRUE(d->GetSpriteState(0).bVisible);
  EXPECT_NE(d->GetTextBlockState(18).dwFlags & RF_HIDDEN, 0u);
  Tab(*d, 1);
  Press(*d, 19);
  Press(*d, 20);
  Press(*d, 24);
  EXPECT_FALSE(g_pOptions->m_bFog);
  EXPECT_FALSE(g_pOptions->m_bHighDetailTextures);

  // Sound: the check boxes keep their clicks through Cancel, the levels go back.
  Tab(*d, 0);
  Press(*d, 6);
  Drag(*d, 13, 0);
  EXPECT_EQ(d->m_nMusicLevel, 1);
  Press(*d, 17);
  // Cancel takes the level from the sound object, not from the knob, which may still stand where
  // it was dragged. Opening the tab again puts the knob in its place.
  EXPECT_EQ(d->m_nMusicLevel, 10) << "back to the sound object's level";
  EXPECT_FALSE(On(*d, 6));
  EXPECT_TRUE(g_pOptions->m_bMusicOn);
  Tab(*d, 0);
  EXPECT_EQ(d->GetSpriteState(13).nX, d->GetSprite(10)->m_nX + d->GetSprite(10)->m_nWidth - 8)
      << "the tab places the knob again";
  Press(*d, 7);
  ClickBar(*d, 11, 50);
  // OK applies all of the page: the music box changed before the earlier Cancel, the effects box
  // changed now, and the level 3 that comes from a press at 50.
  Press(*d, 16);
  EXPECT_FALSE(g_pOptions->m_bMusicOn) << "a later OK applies the toggle";
  EXPECT_FALSE(g_pOptions->m_bSoundEffectsOn);
  EXPECT_FALSE(m_pSound->m_bMusicOn);
  EXPECT_EQ(g_pOptions->m_nSoundEffectsVolume, EffectsLevelToVolume(3));
  EXPECT_EQ(m_pSound->m_nEffectsVolume, EffectsLevelToVolume(3));

  // Gameplay: the two speeds.
  Tab(*d, 2);
  Drag(*d, 30, 0);
  Drag(*d, 31, 0);
  Press(*d, 37);
  EXPECT_EQ(d->m_nGameSpeed, 20);
  EXPECT_EQ(d->m_nScrollSpeedLevel, 0);
  Tab(*d, 2);
  Drag(*d, 30, 0);
  ClickBar(*d, 28, 50);
  Press(*d, 36);
  EXPECT_EQ(g_pOptions->m_nGameSpeed, 150);
  EXPECT_EQ(g_pOptions->m_nScrollSpeed, 350);
  EXPECT_TRUE(g_pOptions->m_bScrollArmyToArmy) << "no such check boxes here";
  EXPECT_FALSE(g_pOptions->m_bAutoSave);

  // The return button only closes.
  Tab(*d, 2);
  // The point is worked out from the pop-up's corner and lies where the return button stands when
  // it is shown. A hidden button must not take the click, so the dialog stays open.
  Click(*d, {d->GetSprite(4)->m_nX + 310 + 20, d->GetSprite(4)->m_nY + 619 + 10});
  EXPECT_TRUE(d->m_bOpening) << "hidden while a page is open";
  Press(*d, 37);
  Press(*d, 5);
  EXPECT_FALSE(d->m_bOpening);
  Run(*d);
  EXPECT_TRUE(d->IsCloseRequested());
  const COptionsInfo edited = *g_pOptions;
  d.reset();
  EXPECT_TRUE(OPTIONS_SameSettings(ReadBack(), edited));
}

// The options file: what may be replaced, and when.
TEST_F(OptionsTest, AFileThisGameCannotReadIsLeftAsItIs) {
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"newer version", std::string("\x0f\x00\x00\x00", 4) + std::string(64, '\x01')},
      {"unknown version", std::string("\xff\xff\xff\x7f", 4) + "settings"},
      {"version 0", std::string(4, '\0')},
  };
  for (const auto& c : cases) {
    WriteFileBytes(c.bytes);
    auto d = MakePaged(EGameVariant::Brask, true, 0);
    EXPECT_FALSE(d->MayWriteOptionsFile()) << c.what;
    // Also checks that a new round does not keep the fog setting switched off by the round before:
    // an unreadable file makes the dialog start from the defaults.
    EXPECT_TRUE(g_pOptions->m_bFog) << "the defaults are edited";
    Run(*d);
    Press(*d, 19);
    Confirm(*d);
    EXPECT_FALSE(g_pOptions->m_bFog) << "the running game still takes the change";
    d.reset();
    EXPECT_EQ(FileBytes(), c.bytes) << c.what;
    EXPECT_NE(NewLog().find("is kept as it is"), std::string::npos) << c.what;
  }
}

TEST_F(OptionsTest, OnlyChangesAreWrittenAMissingFileIsCreatedAndAFailedWriteIsLogged) {
  {
    auto d = MakePaged(EGameVariant::Brask, true, 0);
    Run(*d);
    Confirm(*d);
  }
  COptionsInfo defaults;
  defaults.m_nScreenModeIndex = 1;  // the current mode is saved with the video page
  EXPECT_TRUE(OPTIONS_SameSettings(ReadBack(), defaults)) << "a missing file is created";

  // An older file read and confirmed without a change stays as it was written.
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open(FILE_GetPlayerOptionsFileName().c_str(), "wb"));
    COptionsInfo o;
    // Matches the mode index that confirming stores, so the dialog finds no difference between the
    // record and the file and has no reason to write.
    o.m_nScreenModeIndex = 1;
    ASSERT_TRUE(o.Write(fs));
    fs.Close();
  }
  std::string bytes = FileBytes();
  bytes += "trailing";  // a reader ignores what follows the record; a rewrite would drop it
  WriteFileBytes(bytes);
  {
    auto d = MakePaged(EGameVariant::Brask, true, 0);
    Run(*d);
    Confirm(*d);
  }
  EXPECT_EQ(FileBytes(), bytes);

  // A write that fails is logged, not reported as done.
  auto d = MakePaged(EGameVariant::Brask, true, 0);
  Run(*d);
  // A real change is needed here, since an unchanged record would not be written and so nothing
  // could fail. The folder is put in place only after Confirm, because the write happens when the
  // dialog is destroyed.
  Press(*d, 35);
  Confirm(*d);
  std::filesystem::remove(m_strFile);
  std::filesystem::create_directories(m_strFile);  // a folder where the file should go
  // Empties the log, so the message found below can only come from destroying the dialog.
  NewLog();
  d.reset();
  EXPECT_NE(NewLog().find("Could not write the options file"), std::string::npos);
  std::filesystem::remove_all(m_strFile);
}

TEST_F(OptionsTest, BuildingTheDialogDropsUnsavedChangesOfTheRecord) {
  COptionsInfo o;
  o.m_nGameSpeed = 60;
  ASSERT_TRUE(GAME_WriteOptionsFile(o));
  g_pOptions->m_nGameSpeed = 130;  // the battle's speed keys, never saved
  auto d = MakePaged(EGameVariant::Brask, true, 0);
  // The file's 60 replaces the 130 in memory, and the slider takes its value from the reloaded
  // record. Code that wants to keep a changed speed has to save it before it opens the dialog.
  EXPECT_EQ(g_pOptions->m_nGameSpeed, 60);
  EXPECT_EQ(d->m_nGameSpeed, 60);
}

}  // namespace
