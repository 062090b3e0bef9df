// The campaign load screen (mode 8): the five saved-game slots of the profile, each with its
// descriptor (slot name, when it was saved, nation and flag, ruler and portrait, campaign date),
// the newest marked. A click selects a filled slot; Load hands it to the campaign map, Delete
// empties it after a question, Back returns to the main menu.
#pragma once

#include <cstdint>

#include "campaign/SavedGameSlotInfo.h"
#include "shell/DDMode.h"

class CDDCmdBtn;
class CDDStaticScene;

// Scene ids of the load screen: s = slot 0..4.
enum : int32_t {
  CLOAD_LOAD_BUTTON = 0,
  CLOAD_BACK_BUTTON = 1,
  CLOAD_DELETE_BUTTON = 2,
  CLOAD_SLOT = 3,          // + s: the slot panels
  CLOAD_PORTRAIT = 9,      // + s: children of the panel
  CLOAD_FLAG_BKGND = 15,   // + s
  CLOAD_FLAG = 21,         // + s
  CLOAD_LATEST_LABEL = 55,  // text block
  CLOAD_FLAG_BKGND_SETS = 50010,  // + the nation colour
  CLOAD_FLAG_SETS = 50029,        // + the nation id
  CLOAD_PORTRAIT_SETS = 9,        // + the ruler id
};

class CDDModeCLoad : public CDDMode {
 public:
  explicit CDDModeCLoad(CDDInterModeDataObj* pData);
  ~CDDModeCLoad() override;

  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  void Release() override;

  void ShowSlotInfo(int nSlot, const CSavedGameSlotInfo& info);
  // Shows the latest-slot label at the slot whose descriptor was written last (the earlier slot
  // of equal times); hidden without any descriptor.
  void MarkLatestSaveSlot();
  // Deletes the slot's descriptor and saved campaign (nothing else) and shows it empty.
  void DeleteSaveSlot(int nSlot);

  int32_t m_nProfile = 1;
  bool m_abSlotEmpty[SAVEDSLOT_COUNT] = {true, true, true, true, true};
  CDDCmdBtn* m_pLoadButton = nullptr;    // the scene's
  CDDCmdBtn* m_pBackButton = nullptr;    // the scene's
  int32_t m_nSelectedSlot = -1;

 private:
  // The data-file ids of slot s of the profile.
  int32_t DescriptorFileId(int nSlot) const { return 3885 + 5 * m_nProfile + nSlot; }
  int32_t CampaignFileId(int nSlot) const { return 3834 + 5 * m_nProfile + nSlot; }
  void SetButtonsAvailable(bool bAvailable);
  bool IsAvailable(const CDDSprite* pButton) const;
  void DeleteScene();

  CDDStaticScene* m_pStaticScene = nullptr;  // owned; also m_pScene
};
