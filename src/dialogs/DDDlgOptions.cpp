/*
 * Carries the settings between the options file, the global record g_pOptions, the sound object
 * and the dialog's controls. The constructor refills the global record from the file and keeps a
 * copy, which the destructor compares with the record to decide whether to write. In between,
 * PressSliders and DragKnob move a knob, ReadSlider turns its x into an edited member, and the
 * apply methods carry members and check boxes into the record. PlaceKnob goes the other way, so
 * the members must be filled before it runs. Sprites are looked up by id on use, and a missing one
 * is skipped or replaced by a default.
 */
#include "dialogs/DDDlgOptions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/DialogParts.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "platform/Clock.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "shell/ScreenModes.h"
#include "shell/SoundX.h"

namespace {

constexpr int kKnobHalf = 8;  // the knob's centre line lies 8 pixels right of its x
constexpr int kFinishSoundID = 19;

// Halves go up, below zero too: 4.5 gives 5 and -2.5 gives -2.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// Decides whether closing the dialog rewrites the file. A setting left out of this comparison
// would not be saved when it is the only one changed.
bool OPTIONS_SameSettings(const COptionsInfo& a, const COptionsInfo& b) {
  if (std::memcmp(a.m_abHelpShown, b.m_abHelpShown, sizeof a.m_abHelpShown) != 0) return false;
  const char16_t* va = a.m_strVersionText.GetString();
  const char16_t* vb = b.m_strVersionText.GetString();
  // Compares the characters, not the pointers, and takes a null text as equal to an empty one.
  if (std::u16string(va ? va : u"") != std::u16string(vb ? vb : u"")) return false;
  return a.m_bSpare1 == b.m_bSpare1 && a.m_bSpare2 == b.m_bSpare2 && a.m_nSpare1 == b.m_nSpare1 &&
         a.m_nSpare2 == b.m_nSpare2 && a.m_bSpare3 == b.m_bSpare3 && a.m_bSpare4 == b.m_bSpare4 &&
         a.m_bAnisotropicFiltering == b.m_bAnisotropicFiltering && a.m_bFog == b.m_bFog &&
         a.m_bSortBillboards == b.m_bSortBillboards &&
         a.m_bHighDetailTextures == b.m_bHighDetailTextures &&
         a.m_bTextureCompression == b.m_bTextureCompression && a.m_bMusicOn == b.m_bMusicOn &&
         a.m_bSoundEffectsOn == b.m_bSoundEffectsOn &&
         a.m_bHighQualityMusic == b.m_bHighQualityMusic &&
         a.m_bHighDetailUnits == b.m_bHighDetailUnits && a.m_nSpare3 == b.m_nSpare3 &&
         a.m_nScrollSpeed == b.m_nScrollSpeed && a.m_nGameSpeed == b.m_nGameSpeed &&
         a.m_nMusicVolume == b.m_nMusicVolume &&
         a.m_nSoundEffectsVolume == b.m_nSoundEffectsVolume &&
         a.m_lstGivenAdvice.m_lstValues == b.m_lstGivenAdvice.m_lstValues &&
         a.m_bFireEffects == b.m_bFireEffects && a.m_bDustEffects == b.m_bDustEffects &&
         a.m_bPrecipitationEffects == b.m_bPrecipitationEffects &&
         a.m_nScreenModeIndex == b.m_nScreenModeIndex &&
         a.m_bHighDetailBaseTexture == b.m_bHighDetailBaseTexture &&
         a.m_bScrollArmyToArmy == b.m_bScrollArmyToArmy && a.m_bAutoSave == b.m_bAutoSave;
}

CDDDlgOptions::CDDDlgOptions() : CDDDialog(CPoint2i(0, 0), DIALOG_TYPE_OPTIONS, false) {
  // Changes made in memory since the last write (the battle's speed keys) are dropped: the file
  // holds the settings.
  delete g_pOptions;
  // Pointers and references to the earlier record are invalid from here on, so users must go
  // through g_pOptions or Options() again.
  g_pOptions = new COptionsInfo;
  const std::string strPath = FILE_GetPlayerCopyFirst(FILE_GetOptionsFileName());
  // Points into strPath, which has to live until the log message below has used it.
  const char* path = strPath.c_str();
  CFileStream fs;
  if (fs.Open(path, "rb")) {
    // A file of a version this game does not know (a newer game's, or damaged) is neither read
    // nor replaced.
    m_bMayWrite = g_pOptions->Read(fs);
    fs.Close();
    if (!m_bMayWrite) {
      // Read may have filled part of the record before it failed, so a fresh one takes its place.
      delete g_pOptions;
      g_pOptions = new COptionsInfo;
      LogMessage(LOG_WARNING,
                 "The options file %s is kept as it is: the settings start from the defaults and "
                 "are not saved\n",
                 path);
    }
  } else {
    // m_bMayWrite keeps its initial true here, so the destructor writes a file even when no
    // setting was changed.
    m_bFileMissing = true;
  }
  // Must come after the read and after the fallback to defaults: it is the state the destructor
  // measures changes against.
  m_pRead = new COptionsInfo(*g_pOptions);
}

// Only the copy is deleted. The global record outlives the dialog and stays in use by the program.
CDDDlgOptions::~CDDDlgOptions() {
  if (g_pOptions && m_bMayWrite && (m_bFileMissing || !OPTIONS_SameSettings(*g_pOptions, *m_pRead)))
    GAME_WriteOptionsFile(*g_pOptions);  // logs a failure itself
  delete m_pRead;
}

COptionsInfo& CDDDlgOptions::Options() {
  if (!g_pOptions) g_pOptions = new COptionsInfo;
  return *g_pOptions;
}

int CDDDlgOptions::HandleDialogClosing(CDDDialog*) { return 0; }

int CDDDlgOptions::SpecificAction() {
  PopupSlideAnimation();
  return CDDDialog::SpecificAction();
}

int CDDDlgOptions::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                         LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "Entering DDDlgOptions::HandleMessage\n");
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

// Cell 1 of the sprite's picture is the checked state, so the sprite itself holds the setting
// until an apply method reads it.
bool CDDDlgOptions::IsChecked(int32_t nID, bool bMissing) const {
  const CDDSprite* p = GetSprite(nID);
  return p ? p->GetColumn() == 1 : bMissing;
}

void CDDDlgOptions::SetChecked(int32_t nID, bool bOn) {
  if (CDDSprite* p = GetSprite(nID)) p->SetColumn(bOn ? 1 : 0);
}

void CDDDlgOptions::Toggle(int32_t nID) {
  if (CDDSprite* p = GetSprite(nID)) p->SetColumn(p->GetColumn() == 1 ? 0 : 1);
}

void CDDDlgOptions::ApplyVideoSettings() {
  COptionsInfo& o = Options();
  o.m_bFog = IsChecked(OPTIONS_CHECK_FOG, true);
  o.m_bHighDetailTextures = IsChecked(OPTIONS_CHECK_TEXTURES, true);
  o.m_bSortBillboards = o.m_bHighDetailTextures;  // the second texture switch follows
}

// Changes are judged against the volumes the sound object has now, not against the record. If its
// volume matches no level, ReadSoundLevels leaves the level at 5, and applying then sets the
// volume of level 5.
void CDDDlgOptions::ApplySoundSettings() {
  if (!GetSprite(OPTIONS_KNOB_MUSIC)) return;  // no sound page
  COptionsInfo& o = Options();
  const int M = MusicLevelToVolume(m_nMusicLevel);
  const int E = EffectsLevelToVolume(m_nSoundEffectsLevel);
  if (g_pSoundX) {
    const int e = g_pSoundX->m_nEffectsVolume, m = g_pSoundX->m_nMusicVolume;
    if (E != e) {
      g_pSoundX->SetVolumes(E, e, m);
      o.m_nSoundEffectsVolume = E;
    }
    if (M != m) {
      // Read again because the effects step above may just have set a new volume, which makes e
      // out of date.
      const int E2 = g_pSoundX->m_nEffectsVolume;
      g_pSoundX->SetVolumes(E2, E2, M);
      o.m_nMusicVolume = M;
    }
  } else {
    // With no sound object there is nothing to compare with, so both volumes go straight into the
    // record.
    o.m_nSoundEffectsVolume = E;
    o.m_nMusicVolume = M;
  }
  const bool bEffects = IsChecked(OPTIONS_CHECK_EFFECTS, true);
  if (g_pSoundX) g_pSoundX->SetSoundEffectsOn(bEffects);
  o.m_bSoundEffectsOn = bEffects;
  const bool bMusic = IsChecked(OPTIONS_CHECK_MUSIC, true);
  if (g_pSoundX) g_pSoundX->SetMusicOn(bMusic);
  o.m_bMusicOn = bMusic;
}

// The speed members start at 20 and 0 and the constructor does not load them. They must be filled
// from the record before this runs, or those starting values overwrite the player's speeds.
void CDDDlgOptions::ApplyGameplaySettings() {
  COptionsInfo& o = Options();
  o.m_nGameSpeed = m_nGameSpeed;
  if (o.GetScrollSpeed() != m_nScrollSpeedLevel) o.SetScrollSpeed(m_nScrollSpeedLevel);
  if (GetSprite(OPTIONS_CHECK_ARMY_TO_ARMY))
    o.m_bScrollArmyToArmy = IsChecked(OPTIONS_CHECK_ARMY_TO_ARMY, true);
  if (GetSprite(OPTIONS_CHECK_AUTO_SAVE)) o.m_bAutoSave = IsChecked(OPTIONS_CHECK_AUTO_SAVE, true);
}

// Moves no sprite, only sets the state: the start time, and phase 0 in place of the idle -1.
void CDDDlgOptions::BeginClosing() {
  m_nCurrentPage = -1;
  m_bOpening = false;
  m_dwStateTime = plat::GetTime();
  m_nClosePhase = 0;
}

// Example for all sliders: a bar at x 100, 181 wide, gives left 92, right 273 and span 180. A
// volume knob at 192 reads 9 / 180 * 100 = 5.
void CDDDlgOptions::ReadSlider(int32_t nKnobID) {
  const CDDSprite* pKnob = GetSprite(nKnobID);
  const CDDSprite* pBar = GetSprite(nKnobID - OPTIONS_KNOB_OFFSET);
  if (!pKnob || !pBar) return;
  const int X = pBar->m_nX, w = pBar->m_nWidth, k = pKnob->m_nX;
  const int left = X - kKnobHalf, right = X + w - kKnobHalf;
  // Keeps the divisions from dividing by zero on a bar 0 or 1 pixel wide.
  const double span = w > 1 ? w - 1 : 1;
  switch (nKnobID) {
    case OPTIONS_KNOB_MUSIC:
    case OPTIONS_KNOB_EFFECTS: {
      int level;
      if (k == right)
        level = 10;
      else if (k == left)
        level = 1;
      else
        level = Clamp(Round(9.0 / span * (k - X + kKnobHalf)), 1, 10);
      (nKnobID == OPTIONS_KNOB_MUSIC ? m_nMusicLevel : m_nSoundEffectsLevel) = level;
      break;
    }
    // The value falls from left to right: on the example bar a knob at 183 gives 20 + 130 / 180 *
    // 90 = 85.
    case OPTIONS_KNOB_GAME_SPEED:
      if (k >= right)
        m_nGameSpeed = 20;
      else if (k <= left)
        m_nGameSpeed = 150;
      else
        m_nGameSpeed = 20 + Round(130.0 / span * (right - k));
      break;
    case OPTIONS_KNOB_SCROLL_SPEED:
      // Level 10 at the left end down to 0 at the right end, evenly over the bar's width.
      if (k >= right)
        m_nScrollSpeedLevel = 0;
      else if (k <= left)
        m_nScrollSpeedLevel = 10;
      else
        m_nScrollSpeedLevel = Clamp(Round(10.0 * (right - k) / (w > 0 ? w : 1)), 0, 10);
      break;
    default:
      break;
  }
}

// Sets x only. End values land exactly on left or right, because ReadSlider recognises the ends of
// the volume bars by equality.
void CDDDlgOptions::PlaceKnob(int32_t nKnobID) {
  CDDSprite* pKnob = GetSprite(nKnobID);
  const CDDSprite* pBar = GetSprite(nKnobID - OPTIONS_KNOB_OFFSET);
  if (!pKnob || !pBar) return;
  const int X = pBar->m_nX, w = pBar->m_nWidth;
  const int left = X - kKnobHalf, right = X + w - kKnobHalf;
  const double span = w > 1 ? w - 1 : 1;
  int x;
  switch (nKnobID) {
    case OPTIONS_KNOB_MUSIC:
    case OPTIONS_KNOB_EFFECTS: {
      const int level = nKnobID == OPTIONS_KNOB_MUSIC ? m_nMusicLevel : m_nSoundEffectsLevel;
      if (level <= 1)
        x = left;
      else if (level >= 10)
        x = right;
      else
        x = left + Round(level / (9.0 / span));
      break;
    }
    case OPTIONS_KNOB_GAME_SPEED:
      if (m_nGameSpeed <= 20)
        x = right;
      else if (m_nGameSpeed >= 150)
        x = left;
      else
        x = left + Round((150 - m_nGameSpeed) / (130.0 / span));
      break;
    case OPTIONS_KNOB_SCROLL_SPEED:
      if (m_nScrollSpeedLevel <= 0)
        x = right;
      else if (m_nScrollSpeedLevel >= 10)
        x = left;
      else
        x = right - Round(m_nScrollSpeedLevel * w / 10.0);
      break;
    default:
      return;
  }
  pKnob->SetX(x);
}

// False means either that the mouse is within range or that the bar is missing; *pptOut is then
// untouched and the caller uses the mouse's own x.
bool CDDDlgOptions::ClampKnobX(const CPoint2i& ptMouse, CPoint2i* pptOut, int32_t nBarID) const {
  const CDDSprite* pBar = GetSprite(nBarID);
  if (!pBar || !pptOut) return false;
  const int left = pBar->m_nX - kKnobHalf, right = pBar->m_nX + pBar->m_nWidth - kKnobHalf;
  if (ptMouse.m_nX < left) {
    *pptOut = CPoint2i(left, ptMouse.m_nY);
    return true;
  }
  if (ptMouse.m_nX > right) {
    *pptOut = CPoint2i(right, ptMouse.m_nY);
    return true;
  }
  return false;
}

void CDDDlgOptions::PressSliders(const CPoint2i& pt, const int32_t* pBars, int nBars) {
  for (int i = 0; i < nBars; ++i) {
    const CDDSprite* pBar = GetSprite(pBars[i]);
    CDDSprite* pKnob = GetSprite(pBars[i] + OPTIONS_KNOB_OFFSET);
    if (pBar && pKnob && pBar->IsVisible() && pBar->HitTest(pt, true, false, false)) {
      pKnob->SetX(pt.m_nX);
      ReadSlider(pKnob->m_nID);
      break;
    }
  }
  // Runs after the bars so that it tests the knob where the first loop has just put it: one press
  // on a bar can both move the knob and start dragging it.
  for (int i = 0; i < nBars; ++i) {
    const CDDSprite* pKnob = GetSprite(pBars[i] + OPTIONS_KNOB_OFFSET);
    if (pKnob && pKnob->IsVisible() && pKnob->HitTest(pt, true, false, false)) {
      m_nDragKnob = pKnob->m_nID;
      break;
    }
  }
}

// A negative m_nDragKnob means no drag. Nothing in this base sets it back to -1, so the derived
// class has to end the drag.
void CDDDlgOptions::DragKnob(const CPoint2i& pt) {
  if (m_nDragKnob < 0) return;
  CDDSprite* pKnob = GetSprite(m_nDragKnob);
  if (!pKnob) return;
  CPoint2i ptClamped;
  pKnob->SetX(ClampKnobX(pt, &ptClamped, m_nDragKnob - OPTIONS_KNOB_OFFSET) ? ptClamped.m_nX
                                                                            : pt.m_nX);
  ReadSlider(m_nDragKnob);
}

void CDDDlgOptions::ReadSoundLevels() {
  m_nMusicLevel = 5;
  m_nSoundEffectsLevel = 5;
  if (!g_pSoundX) return;
  // Finds the level by trying all ten conversions. There is no early exit, so if two levels share
  // a volume the higher one wins.
  for (int level = 1; level <= 10; ++level) {
    if (MusicLevelToVolume(level) == g_pSoundX->m_nMusicVolume) m_nMusicLevel = level;
    if (EffectsLevelToVolume(level) == g_pSoundX->m_nEffectsVolume) m_nSoundEffectsLevel = level;
  }
}

void CDDDlgOptions::PlayFinishSound() {
  if (m_bFinishSoundPlayed) return;
  // Set before the sound object is checked, so a call without one also uses up the single play.
  m_bFinishSoundPlayed = true;
  if (!g_pSoundX) return;
  g_pSoundX->NewSound(
      FILE_AddVariantFolder("sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav").c_str(),
      kFinishSoundID);
  CPoint2i ptNone;
  ptNone.SetUnset();
  g_pSoundX->Play(kFinishSoundID, 0, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, ptNone);
}

void CDDDlgOptions::UpdateResolutionText() {
  CDDSprite* p = GetSprite(m_nResolutionDisplay);
  if (!p || !p->GetCaption()) return;
  const CSize2i size = GAME_GetCurrentScreenModeSize();
  char text[48];
  std::snprintf(text, sizeof text, "%d x %d", size.m_nCX, size.m_nCY);
  std::u16string wide;
  // Widening char by char is enough because the text holds only ASCII, such as "1024 x 768".
  for (const char* c = text; *c; ++c) wide += static_cast<char16_t>(*c);
  p->GetCaption()->SetText(wide.c_str());
}

void CDDDlgOptions::ResetButtonStates() {
  // The id array is referenced, not copied, so the class that sets it must keep it alive as long
  // as the dialog. With the default count of 0 the null pointer is not touched.
  for (int i = 0; i < m_nHoverButtons; ++i) {
    CDDSprite* p = GetSprite(m_pHoverButtons[i]);
    if (!p) continue;
    p->SetColumn(0);
    if (CDDCmdBtn* pButton = AsButton(p); pButton && pButton->m_pNormalCaption)
      pButton->SetCaptionOffset(CPoint2i(50, 12));
  }
}

CDDImageSet* CDDDlgOptions::LoadVariantImageSet(const char* pszRelative, int32_t nID, int32_t nCols,
                                                bool bKey) {
  // The path is a temporary string that lives only until this statement ends.
  return NewImageSet(FILE_AddVariantFolder(pszRelative).c_str(), nID, 1, nCols, bKey);
}
