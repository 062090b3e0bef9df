// The load-game dialog: the five save slots of the first profile as panels, the newest marked, a
// delete button that asks first, and a double click that loads a slot. Loading only prepares
// the hand-over record naming the slot's campaign list and closes the dialog; the opener then
// changes to the campaign map or the mission screen, which read the file.
//
// The Brask (also Pemra and Ozul) and Ulvo classes share one layout: a backdrop sliding down, a
// column of panels sliding in from the right and a button bar; the base builds it from the
// class's layout values. The Irda class slides one pop-up that carries everything.
#pragma once

#include <cstdint>

#include "campaign/SavedGameSlotInfo.h"
#include "engine2d/scene/DDDialog.h"

class CMissionInfo;
class CWorld2Info;
class CWorldInfo;

constexpr int32_t DIALOG_TYPE_LOAD_GAME = 59;

// What a load is for (m_nPurpose).
constexpr int32_t LOADGAME_PURPOSE_CAMPAIGN = 1;
constexpr int32_t LOADGAME_PURPOSE_MISSION = 3;

// Sprite ids: s = slot 0..4.
constexpr int32_t LOADGAME_BACKDROP = 0;
constexpr int32_t LOADGAME_RETURN = 1;
constexpr int32_t LOADGAME_DELETE = 2;
constexpr int32_t LOADGAME_PANEL = 3;    // + s
constexpr int32_t LOADGAME_EMPTY = 9;    // + s
constexpr int32_t LOADGAME_LATEST = 15;  // + s
constexpr int32_t LOADGAME_SLOT_NAME = 21;
constexpr int32_t LOADGAME_SAVE_DATE = 27;
constexpr int32_t LOADGAME_SAVE_TIME = 33;
constexpr int32_t LOADGAME_NATION_LABEL = 39;
constexpr int32_t LOADGAME_NATION_NAME = 45;
constexpr int32_t LOADGAME_RULER_LABEL = 51;
constexpr int32_t LOADGAME_RULER_NAME = 57;
constexpr int32_t LOADGAME_DATE_LABEL = 63;
constexpr int32_t LOADGAME_CAMPAIGN_DATE = 69;
constexpr int32_t LOADGAME_PORTRAIT = 76;
constexpr int32_t LOADGAME_FLAG_BKGND = 82;
constexpr int32_t LOADGAME_FLAG = 88;
constexpr int32_t LOADGAME_MISSION = 96;

// Picture image sets of the descriptors. Each kind has its own range far above the dialog's
// fixed sets, so a ruler's portrait never shows in place of a flag or a button.
constexpr int32_t LOADGAME_PORTRAIT_SETS = 0x00100000;  // + ruler id
constexpr int32_t LOADGAME_FLAG_SETS = 0x10000000;      // + nation id
constexpr int32_t LOADGAME_SET_RANGE = 0x0F000000;      // ids per range

class CDDDlgLoadGame : public CDDDialog {
 public:
  // Deletes the results the opener did not take.
  ~CDDDlgLoadGame() override;

  int Init() override = 0;
  int HandleDialogClosing(CDDDialog* pChild) override = 0;
  // The slide, then the base's roll-over update.
  int SpecificAction() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  virtual void PopupSlideAnimation() = 0;
  // The image set of a descriptor's picture (loaded from the path when the dialog has none of
  // that id yet), or -1 for a number that names no picture.
  virtual int32_t GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) = 0;
  virtual void ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) = 0;

  // Shows the latest marker of the newest saved slot only (the lower slot of equal times).
  void MarkLatestSaveSlot();
  // Deletes both files of the slot and shows it empty.
  void DeleteSaveSlot(int nSlot);

  // Hand the prepared results to the opener, which owns them from then on (null when none was
  // made, or when it was taken already).
  CWorldInfo* GetWorldInfo();
  CWorld2Info* GetWorld2Info();
  CMissionInfo* GetMissionInfo();
  bool IsDeleteEnabled() const;

  int32_t m_nPurpose = LOADGAME_PURPOSE_CAMPAIGN;
  bool m_bOpening = true;
  uint32_t m_dwSlideStartTime = 0;
  int32_t m_nExitCode = -1;
  int32_t m_nSelectedSlot = -1;
  CWorldInfo* m_pWorldInfo = nullptr;
  CWorld2Info* m_pWorld2Info = nullptr;
  CMissionInfo* m_pMissionInfo = nullptr;
  bool m_bSlotChosen = false;
  bool m_bFinishSoundPlayed = false;
  bool m_abSlotEmpty[SAVEDSLOT_COUNT] = {true, true, true, true, true};
  bool m_bAnySaveExists = false;

  // The layout values of the column classes (Brask and Ulvo).
  struct SColumnLayout;
  static const SColumnLayout& BraskLayout();
  static const SColumnLayout& UlvoLayout();
  struct SColumnLayout {
    const char* pszReturnKey;
    const char* pszDeleteKey;
    const char* pszQuestionKey;
    const char* pszLatestKey;
    const char* pszEmptyKey;
    const char* pszRulerLabelKey;
    const char* pszDateLabelKey;
    int32_t nPanelRestX;
    int32_t nPanelGap;  // added to a panel's height for the next panel's y
    int32_t nQuestionBackground;
    CPoint2i ptQuestionText, ptQuestionYes, ptQuestionNo;
    bool bMissionName;  // a slot shows the name of its scripted mission
  };

 protected:
  // The save-game dialog shows the same slots under its own dialog type.
  explicit CDDDlgLoadGame(int32_t nType = DIALOG_TYPE_LOAD_GAME);

  // The column classes' parts, built from their layout.
  void InitColumn(const SColumnLayout& layout);
  void LoadColumnImageSets();
  void ColumnSlide();
  void HandleColumnMessage(UINT nMessage, LPARAM lParam, const SColumnLayout& layout);
  void ShowColumnSlotInfo(int nSlot, const CSavedGameSlotInfo& info, const SColumnLayout& layout);
  int HandleDeleteQuestionClosing(CDDDialog* pChild, const char* pszQuestionKey);

  // Reads slot s's descriptor and shows it; a slot without a sound descriptor is shown empty.
  void ReadSlot(int nSlot);
  // A child of the panel from image set 4 carrying one caption; made when missing.
  CDDSprite* SlotElement(int nSlot, int32_t nBaseID, CPoint2i ptPos, CPoint2i ptCaption,
                         int32_t nFontID, int32_t z);
  // The picture set as a child sprite of the panel (made or given the set); none for -1.
  void SlotPicture(int nSlot, int32_t nSpriteBase, int32_t nSetID, CPoint2i ptPos, int32_t z);
  int32_t LoadPictureSet(const char* pszPath, int32_t nSetID, int32_t nCols);
  // The column classes' portrait of a ruler: one set per ruler, or -1 for no ruler.
  int32_t ColumnPortraitSet(const char* pszPath, int32_t nRulerID);
  // Enables (opaque) or disables (translucent, alpha 0.5) the delete button.
  void EnableDelete(bool bEnabled);
  // Makes the record a load of the slot would hand over, per purpose and variant; false when
  // this dialog makes none for its purpose (nothing is loaded then).
  virtual bool MakeLoadRecord(int nSlot) = 0;
  // The double click on a slot: selects it; a saved slot is loaded and the dialog closes.
  void LoadSlotAt(const CPoint2i& pt);
  // What a double click at the point does (here: LoadSlotAt).
  virtual void OnSlotDoubleClick(const CPoint2i& pt) { LoadSlotAt(pt); }

  // The Irda classes' parts: one pop-up with the title of the key carrying every slot, the slide
  // of that pop-up, the press-and-release buttons, the slot's nation and the picture sets.
  void InitIrda(const char* pszTitleKey);
  void ShowIrdaSlotInfo(int nSlot, const CSavedGameSlotInfo& info);
  void IrdaSlide();
  void HandleIrdaMessage(UINT nMessage, LPARAM lParam, const char* pszQuestionKey);
  int32_t IrdaPortraitSet(const char* pszPath, int32_t nNumber);
  int32_t IrdaFlagSet(const char* pszPath, int32_t nNationID);
  // The caption of the element becomes the text of the localised label.
  void SlotLabel(CDDSprite* pElement, const char* pszKey);
  // Opens the delete question as the child dialog.
  void AskDelete(const char* pszQuestionKey, int32_t nBackgroundID, const CPoint2i& ptText,
                 const CPoint2i& ptYes, const CPoint2i& ptNo, bool bRollover);
  void PlayRegisteredSound(const char* pszRelative, int nSoundID);
  // The campaign-map record of a saved game.
  void MakeWorldRecord(int nSlot);

  int32_t m_nPanelRestX = 215;
  int32_t m_nFirstSlotY = 0;
  CPoint2i m_ptRest;
  bool m_bShowBackground = true;
};

class CDDDlgLoadGameBrask : public CDDDlgLoadGame {
 public:
  explicit CDDDlgLoadGameBrask(bool bShowBackground);
  int Init() override;
  int HandleDialogClosing(CDDDialog* pChild) override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  void PopupSlideAnimation() override { ColumnSlide(); }
  int32_t GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) override;
  void ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) override;
  void LoadImageSets() { LoadColumnImageSets(); }

 protected:
  bool MakeLoadRecord(int nSlot) override;
};

class CDDDlgLoadGameUlvo : public CDDDlgLoadGame {
 public:
  explicit CDDDlgLoadGameUlvo(bool bShowBackground);
  int Init() override;
  int HandleDialogClosing(CDDDialog* pChild) override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  void PopupSlideAnimation() override { ColumnSlide(); }
  int32_t GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) override;
  void ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) override;
  void LoadImageSets() { LoadColumnImageSets(); }

 protected:
  bool MakeLoadRecord(int nSlot) override;
};

class CDDDlgLoadGameIrda : public CDDDlgLoadGame {
 public:
  CDDDlgLoadGameIrda();
  int Init() override;
  int HandleDialogClosing(CDDDialog* pChild) override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  void PopupSlideAnimation() override;
  int32_t GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) override;
  void ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) override;
  // The nation flag's image set (made when missing), or -1 for no nation.
  int32_t GetOrLoadButtonImageSet(const char* pszPath, int32_t nNationID);

 protected:
  bool MakeLoadRecord(int nSlot) override;
};
