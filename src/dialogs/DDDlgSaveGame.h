// The save-game dialog: the five save slots of the first profile, shown as the load dialog shows
// them, into which the player saves the running campaign. A double click on an empty slot asks
// for the save's name; on a used slot it first asks to overwrite, then offers the old name. The
// dialog stays open after a save; the return button slides it away.
//
// A save goes through the campaign's slot save (the one the automatic saves use), which changes
// the slot's campaign list and descriptor together or not at all; a failed save tells the player.
// The typed name goes into the descriptor only, never into a path.
//
// The Brask (also Pemra and Ozul) and Ulvo classes share the column layout, the Irda class the
// one pop-up.
#pragma once

#include <cstdint>
#include <string>

#include "campaign/CampaignSave.h"
#include "dialogs/DDDlgLoadGame.h"

class CCampaignData;
class CNation;

constexpr int32_t DIALOG_TYPE_SAVE_GAME = 58;
// The longest slot name, without its terminator.
constexpr int SAVEGAME_NAME_LENGTH = 24;

class CDDDlgSaveGame : public CDDDlgLoadGame {
 public:
  // The delete and overwrite questions, the name prompt and the messages closing.
  int HandleDialogClosing(CDDDialog* pChild) override;

  // Copies at most SAVEGAME_NAME_LENGTH characters of the name.
  void SetSlotName(const char* pszName);
  bool IsAnySlotUsed() const;
  // The nation the player rules in the dialog's campaign, or null.
  CNation* FindPlayerNation() const;
  // Saves the campaign into the slot with the name typed, in this dialog's form, fills the record
  // with what the descriptor holds and marks the slot used. False, with both old files of the
  // slot as they were, when a file cannot be written or put in place.
  bool WriteSaveSlotDescriptor(int nSlot, CSavedGameSlotInfo* pInfo, CNation* pNation);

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
    SCampaignSaveStyle style;  // how the descriptor tells the campaign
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
