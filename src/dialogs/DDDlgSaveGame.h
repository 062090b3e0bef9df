// The save-game dialog: the five save slots of the first profile, shown as the load dialog shows
// them, into which the player saves the running campaign. A double click on an empty slot asks
// for the save's name; on a used slot it first asks to overwrite, then offers the old name. The
// dialog stays open after a save; the return button slides it away.
//
// A save writes the slot's campaign list and its descriptor under temporary names beside them and
// puts both in place only once both are whole, so a failed save leaves the slot as it was and
// tells the player. The typed name goes into the descriptor only, never into a path.
//
// The Brask (also Pemra and Ozul) and Ulvo classes share the column layout, the Irda class the
// one pop-up; the automatic save builds a dialog without showing it.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/DDDlgLoadGame.h"

class CCampaignData;
class CNation;

constexpr int32_t DIALOG_TYPE_SAVE_GAME = 58;
// The longest slot name, without its terminator.
constexpr int SAVEGAME_NAME_LENGTH = 24;
// The automatic save's slot and name.
constexpr int SAVEGAME_AUTO_SAVE_SLOT = 4;
inline constexpr char SAVEGAME_AUTO_SAVE_NAME[] = "AUTO-SAVE";

class CDDDlgSaveGame : public CDDDlgLoadGame {
 public:
  // The delete and overwrite questions, the name prompt and the messages closing.
  int HandleDialogClosing(CDDDialog* pChild) override;

  // Copies at most SAVEGAME_NAME_LENGTH characters of the name.
  void SetSlotName(const char* pszName);
  bool IsAnySlotUsed() const;
  // The nation the player rules in the dialog's campaign, or null.
  CNation* FindPlayerNation() const;
  // Saves the campaign into the slot with the name typed, fills the record with what the
  // descriptor holds and marks the slot used. False, with both old files of the slot as they
  // were, when a file cannot be written or put in place.
  bool WriteSaveSlotDescriptor(int nSlot, CSavedGameSlotInfo* pInfo, CNation* pNation);

  // The automatic save of the campaign: slot 4 as "AUTO-SAVE", without a question and without
  // showing a dialog. False when the campaign has no nation of the player's or a file cannot be
  // written (the slot then keeps what it held).
  static bool AutoSave(CCampaignData* pCampaign);

  char m_szSlotName[SAVEGAME_NAME_LENGTH + 1] = {};
  CCampaignData* m_pCampaignData = nullptr;  // not owned
  // The slot of the last save that failed, or -1: what the message to the player names.
  int32_t m_nFailedSlot = -1;

  // What a class asks and where: the questions' and the prompt's keys, background and places.
  struct SSaveLayout {
    const char* pszQuestionKey;
    const char* pszOverwriteKey;
    const char* pszPromptKey;
    int32_t nBackground;
    CPoint2i ptText, ptYes, ptNo;
    bool bRollover;
    bool bVariantEntryBar;  // the entry bar's picture stands in the variant's folder
    bool bFullRulerName;    // the descriptor names the ruler in full, else short
    bool bDateWithMonth;    // the campaign date carries the month
    const char* pszDateKeys;  // the start of the era and month keys of the campaign date
    bool bMissionNumber;      // the descriptor keeps the campaign's mission number
  };

 protected:
  CDDDlgSaveGame(CCampaignData* pCampaign, const SSaveLayout& layout);

  // A double click selects the slot; a used slot asks to overwrite, an empty one for the name.
  void OnSlotDoubleClick(const CPoint2i& pt) override;
  // The save dialog hands nothing over.
  bool MakeLoadRecord(int) override { return false; }
  // Asks for the slot's name (the buffer as it stands is offered).
  void AskName();
  // Tells the player, in a message with one button, the text of the key; "%d" in it becomes the
  // slot's number as the player counts (1 to 5).
  void Tell(const char* pszKey, int nSlot);
  // Saves into the selected slot with the typed name and shows the slot as saved.
  void SaveSelectedSlot();

  const SSaveLayout& m_layout;
};

class CDDDlgSaveGameBrask : public CDDDlgSaveGame {
 public:
  CDDDlgSaveGameBrask(CCampaignData* pCampaign, bool bShowBackground);
  int Init() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  void PopupSlideAnimation() override { ColumnSlide(); }
  int32_t GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) override;
  void ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) override;
};

class CDDDlgSaveGameUlvo : public CDDDlgSaveGame {
 public:
  CDDDlgSaveGameUlvo(CCampaignData* pCampaign, bool bShowBackground);
  int Init() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  void PopupSlideAnimation() override { ColumnSlide(); }
  int32_t GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) override;
  void ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) override;
};

class CDDDlgSaveGameIrda : public CDDDlgSaveGame {
 public:
  explicit CDDDlgSaveGameIrda(CCampaignData* pCampaign);
  int Init() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  void PopupSlideAnimation() override { IrdaSlide(); }
  int32_t GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) override;
  void ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) override;
};
