// The options dialog: the player's video, sound and gameplay settings. Building it drops the
// options record in memory and reads the options file again; the class's pages edit controls and
// a few members, the apply operations move them into the record and the running program, and
// deleting the dialog writes the record back to the file (only when the player changed something,
// and never over a file this game cannot read). The variant classes build the pages and react to
// the mouse; this base owns the settings, the sliders and the closing.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"
#include "foundation/geometry/Point2i.h"

// Control ids the shared operations address.
constexpr int32_t OPTIONS_CHECK_MUSIC = 6;
constexpr int32_t OPTIONS_CHECK_EFFECTS = 7;
constexpr int32_t OPTIONS_CHECK_HQ_MUSIC = 8;
constexpr int32_t OPTIONS_CHECK_FOG = 19;
constexpr int32_t OPTIONS_CHECK_TEXTURES = 20;
constexpr int32_t OPTIONS_CHECK_UNITS = 21;
constexpr int32_t OPTIONS_CHECK_BASE_TEXTURE = 22;
constexpr int32_t OPTIONS_CHECK_ARMY_TO_ARMY = 34;
constexpr int32_t OPTIONS_CHECK_AUTO_SAVE = 35;
constexpr int32_t OPTIONS_BAR_MUSIC = 10;
constexpr int32_t OPTIONS_BAR_EFFECTS = 11;
constexpr int32_t OPTIONS_BAR_GAME_SPEED = 27;
constexpr int32_t OPTIONS_BAR_SCROLL_SPEED = 28;
constexpr int32_t OPTIONS_KNOB_OFFSET = 3;  // knob id = bar id + 3
constexpr int32_t OPTIONS_KNOB_MUSIC = 13;
constexpr int32_t OPTIONS_KNOB_EFFECTS = 14;
constexpr int32_t OPTIONS_KNOB_GAME_SPEED = 30;
constexpr int32_t OPTIONS_KNOB_SCROLL_SPEED = 31;
constexpr int32_t OPTIONS_BUTTON_RETURN = 5;
constexpr int32_t OPTIONS_BUTTON_RESET_HELP = 33;
constexpr int32_t OPTIONS_POPUP = 4;
constexpr int32_t OPTIONS_PANEL_VIDEO = 40;
constexpr int32_t OPTIONS_PANEL_SOUND = 41;
constexpr int32_t OPTIONS_PANEL_GAMEPLAY = 42;
// The mode id of the 3D battle: opened from it, the screen is the current screen mode's size.
constexpr int32_t OPTIONS_OPENER_BATTLE3D = 4;

class COptionsInfo;

// How long the panels take to slide in or out, in milliseconds.
constexpr int OPTIONS_SLIDE_MS = 700;

class CDDDlgOptions : public CDDDialog {
 public:
  // Writes the record to the options file when the player changed it and the file read was one
  // this game understands (or there was none); a failed write is logged.
  ~CDDDlgOptions() override;

  int Init() override = 0;
  int HandleDialogClosing(CDDDialog* pChild) override;
  int SpecificAction() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  virtual int InitVideoPage() = 0;
  virtual int InitSoundPage() = 0;
  virtual int InitGameplayPage() = 0;
  virtual void PopupSlideAnimation() = 0;
  // Fog and high-detail textures (a missing check box counts as on).
  virtual void ApplyVideoSettings();
  // Volumes (only those that changed) and the effects and music switches; nothing without the
  // music knob.
  virtual void ApplySoundSettings();
  // The two speeds, and the two gameplay check boxes that exist.
  virtual void ApplyGameplaySettings();
  virtual void BeginClosing();

  // Knob position -> the edited member of its slider (13, 14, 30, 31; others do nothing).
  void ReadSlider(int32_t nKnobID);
  // The edited member -> the knob's position (13, 14, 30, 31; others do nothing).
  void PlaceKnob(int32_t nKnobID);
  // The x a dragged knob may take on the bar: true with a clamped x in *pptOut.
  bool ClampKnobX(const CPoint2i& ptMouse, CPoint2i* pptOut, int32_t nBarID) const;
  // "%d x %d" of the current screen mode into the display sprite's caption.
  void UpdateResolutionText();
  // Buttons of the hover logic back to cell 0 with their normal caption offset.
  void ResetButtonStates();

  // The sprite as a command button (one that carries its captions), or null.
  static CDDCmdBtn* AsButton(CDDSprite* p) {
    return p && (p->m_dwFlags & RF_CMDBTN) ? static_cast<CDDCmdBtn*>(p) : nullptr;
  }
  // Whether the check box exists and shows cell 1; bMissing when it does not exist.
  bool IsChecked(int32_t nID, bool bMissing) const;
  void SetChecked(int32_t nID, bool bOn);
  void Toggle(int32_t nID);
  // The record the dialog edits (the program's, made afresh by the constructor).
  static COptionsInfo& Options();
  // True when the file read at construction is one the destructor may replace.
  bool MayWriteOptionsFile() const { return m_bMayWrite; }

  uint32_t m_dwStateTime = 0;
  bool m_bOpening = true;
  int32_t m_nClosePhase = -1;
  int32_t m_nDragKnob = -1;
  int32_t m_nCurrentPage = -1;
  int32_t m_nMusicLevel = 5;
  int32_t m_nSoundEffectsLevel = 5;
  int32_t m_nGameSpeed = 20;
  int32_t m_nScrollSpeedLevel = 0;
  bool m_bFinishSoundPlayed = false;
  CPoint2i m_ptPopup;
  CPoint2i m_ptTabOrigin;

 protected:
  // A one-row image set of the variant's picture.
  CDDImageSet* LoadVariantImageSet(const char* pszRelative, int32_t nID, int32_t nCols, bool bKey);
  CDDDlgOptions();

  // Bars in order, then knobs in order: a bar hit moves its knob to the mouse and reads it; a
  // knob hit starts a drag. The ids of a class's sliders.
  void PressSliders(const CPoint2i& pt, const int32_t* pBars, int nBars);
  // The drag step of a mouse move.
  void DragKnob(const CPoint2i& pt);
  // Levels of the sound object's volumes (5 when none matches).
  void ReadSoundLevels();
  // Finish sound of the pop-up, once.
  void PlayFinishSound();
  // Ids of the hover and reset logic and the resolution display; set by the class.
  const int32_t* m_pHoverButtons = nullptr;
  int m_nHoverButtons = 0;
  int32_t m_nResolutionDisplay = 56;

 private:
  bool m_bMayWrite = true;          // the file read was of a known version, or missing
  bool m_bFileMissing = false;      // no file was there: the defaults are written
  COptionsInfo* m_pRead = nullptr;  // the record as read, to see whether the player changed it
};

// Do the two records hold the same settings (everything the options file keeps)?
bool OPTIONS_SameSettings(const COptionsInfo& a, const COptionsInfo& b);
