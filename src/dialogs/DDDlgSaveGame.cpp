/*
 * Carries a save from the chosen slot to the written files, on top of the slot display of the load
 * dialog. A double click opens a child dialog, and the work goes on when that child closes:
 * HandleDialogClosing turns a confirmed overwrite into the name prompt, and an accepted prompt
 * into SaveSelectedSlot. m_nSelectedSlot and m_szSlotName carry the choice between these steps, so
 * both have to be set before the prompt opens. The classes per build add their layout table, their
 * way of drawing slots and their message handling.
 */
#include "dialogs/DDDlgSaveGame.h"

#include <cstring>
#include <string>

#include "campaign/CampaignData.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgUserInput.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "shell/FileDefs.h"

namespace {

// The messages to the player when a save cannot be made.
const char* const kSaveFailedKey = "LOCALTEXT_STD_SAVEGAME_FAILED";
const char* const kNoNationKey = "LOCALTEXT_STD_SAVEGAME_NO_NATION";
// The overwrite question, the name prompt and the messages share this place.
const CPoint2i kSaveQuestionPlace(213, 171);
const CPoint2i kSavePromptField(50, 80);

// A dialog keeps a reference to its table, not a copy, so the tables have to live as long as the
// dialogs do. The values match the fields of SSaveLayout by position.
const CDDDlgSaveGame::SSaveLayout kBraskLayout = {"LOCALTEXT_Brask_CMN_DELETE_SAVED_SLOT",
                                                  "LOCALTEXT_Brask_OPTIONS_SAVE_CONFIRM_OVERWRITE",
                                                  "LOCALTEXT_Brask_OPTIONS_SAVE_SLOT_NAME_PROMPT",
                                                  3457,
                                                  {65, 27},
                                                  {333, 298},
                                                  {433, 298},
                                                  true,
                                                  true,
                                                  CAMPAIGN_SAVE_STYLE_BRASK};
const CDDDlgSaveGame::SSaveLayout kUlvoLayout = {"LOCALTEXT_Irda_CMN_DELETE_SAVED_SLOT",
                                                 "LOCALTEXT_Irda_OPTIONS_SAVE_CONFIRM_OVERWRITE",
                                                 "LOCALTEXT_Irda_OPTIONS_SAVE_SLOT_NAME_PROMPT",
                                                 3724,
                                                 {50, 50},
                                                 {323, 108},
                                                 {433, 108},
                                                 true,
                                                 true,
                                                 CAMPAIGN_SAVE_STYLE_ULVO};
// Shares its texts, background and text place with the Ulvo table; the button places, the two
// flags and the save style differ.
const CDDDlgSaveGame::SSaveLayout kIrdaLayout = {"LOCALTEXT_Irda_CMN_DELETE_SAVED_SLOT",
                                                 "LOCALTEXT_Irda_OPTIONS_SAVE_CONFIRM_OVERWRITE",
                                                 "LOCALTEXT_Irda_OPTIONS_SAVE_SLOT_NAME_PROMPT",
                                                 3724,
                                                 {50, 50},
                                                 {430, 273},
                                                 {505, 273},
                                                 false,
                                                 false,
                                                 CAMPAIGN_SAVE_STYLE_IRDA};

// The index doubles as the ID of a question, by which HandleDialogClosing later tells which one
// was answered. Without a text manager it is -1, the same ID that Tell gives its messages.
int32_t SaveTextIndexOf(const char* pszKey) {
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
}

}  // namespace

// Does not call Init: the constructor of each build's class does that once its own values are set.
CDDDlgSaveGame::CDDDlgSaveGame(CCampaignData* pCampaign, const SSaveLayout& layout)
    : CDDDlgLoadGame(DIALOG_TYPE_SAVE_GAME), m_pCampaignData(pCampaign), m_layout(layout) {}

// Clearing the whole buffer first supplies the terminator that strncpy leaves out for long names:
// of 30 characters the first 24 are copied and byte 24 stays zero. Null gives an empty name. The
// argument must not point into m_szSlotName, which is cleared before the copy.
void CDDDlgSaveGame::SetSlotName(const char* pszName) {
  std::memset(m_szSlotName, 0, sizeof m_szSlotName);
  if (pszName) std::strncpy(m_szSlotName, pszName, SAVEGAME_NAME_LENGTH);
}

bool CDDDlgSaveGame::IsAnySlotUsed() const {
  for (bool bEmpty : m_abSlotEmpty)
    if (!bEmpty) return true;
  return false;
}

// Null without a campaign; SaveSelectedSlot then stops before anything is written.
CNation* CDDDlgSaveGame::FindPlayerNation() const {
  if (!m_pCampaignData) return nullptr;
  return m_pCampaignData->m_nationList.GetNationByID(m_pCampaignData->m_nPlayerNationID);
}

// The panels are tried in slot order and the first one hit ends the search, so a click selects at
// most one slot. A click beside the panels leaves the selection as it was.
void CDDDlgSaveGame::OnSlotDoubleClick(const CPoint2i& pt) {
  for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
    CDDSprite* pPanel = GetSprite(LOADGAME_PANEL + s);
    if (!pPanel || !pPanel->HitTest(pt, false, false, false)) continue;
    pPanel->SetColumn(1);
    m_nSelectedSlot = s;
    if (!m_abSlotEmpty[s]) {
      const std::string strBackground = FILE_GetFileName(m_layout.nBackground);
      const std::string strYes = FILE_GetFileName(215);
      const std::string strNo = FILE_GetFileName(216);
      auto* pQuestion = new CDDDlgConfirm(
          kSaveQuestionPlace, strBackground.c_str(), strYes.c_str(), strNo.c_str(), m_layout.ptText,
          m_layout.ptYes, m_layout.ptNo, m_layout.pszOverwriteKey, false,
          CONFIRM_BUTTON1 | CONFIRM_BUTTON2 | CONFIRM_LABEL_YES | CONFIRM_LABEL_NO,
          m_layout.bRollover);
      // Set to the key's index so that HandleDialogClosing can tell this question from the delete
      // question, which has the same dialog type.
      pQuestion->m_nID = SaveTextIndexOf(m_layout.pszOverwriteKey);
      SetChildDialog(pQuestion);
    } else {
      // Clears a name left over from an earlier prompt, which would otherwise be offered for this
      // empty slot.
      SetSlotName("");
      AskName();
    }
    return;
  }
}

// The prompt edits m_szSlotName in place, so no result has to be copied back, but the buffer must
// outlive the prompt. The size passed counts the terminator: 24 characters and one zero make 25.
void CDDDlgSaveGame::AskName() {
  const std::string strBackground = FILE_GetFileName(m_layout.nBackground);
  const char* pszBar = "images\\cmn\\dlgUserInput_EntryBar.bmp";
  const std::string strBar = m_layout.bVariantEntryBar ? FILE_AddVariantFolder(pszBar) : pszBar;
  auto* pPrompt =
      new CDDDlgUserInput(kSaveQuestionPlace, m_layout.ptYes, m_layout.ptNo, m_layout.ptText,
                          kSavePromptField, m_szSlotName, SAVEGAME_NAME_LENGTH + 1,
                          m_layout.pszPromptKey, strBackground.c_str(), strBar.c_str());
  pPrompt->m_nID = SaveTextIndexOf(m_layout.pszPromptKey);
  SetChildDialog(pPrompt);
}

void CDDDlgSaveGame::Tell(const char* pszKey, int nSlot) {
  const std::string strBackground = FILE_GetFileName(m_layout.nBackground);
  const std::string strOK = FILE_GetFileName(215);
  // The flags ask for the first button alone; the second picture and place just fill the
  // parameters.
  auto* pMessage =
      new CDDDlgConfirm(kSaveQuestionPlace, strBackground.c_str(), strOK.c_str(), strOK.c_str(),
                        m_layout.ptText, m_layout.ptYes, m_layout.ptNo, pszKey, false,
                        CONFIRM_BUTTON1 | CONFIRM_LABEL_OK, m_layout.bRollover);
  pMessage->m_nID = -1;  // its closing asks for nothing
  if (CTextBlock* pText = pMessage->GetTextBlock(CONFIRM_MESSAGE_ID)) {
    std::u16string text = pText->GetText();
    // Replaces the first "%d" only; slot index 2 is shown as 3. A text without it is shown as it
    // stands.
    const size_t at = text.find(u"%d");
    if (at != std::u16string::npos) text.replace(at, 2, DLG_Decimal(nSlot + 1));
    pText->SetText(text.c_str());
  }
  SetChildDialog(pMessage);
}

// Passes the typed name and the build's save style on to the campaign save. The slot is marked
// used only after that succeeds, so a failed save into an empty slot leaves it empty for the next
// double click, which then asks for a name and not to overwrite.
bool CDDDlgSaveGame::WriteSaveSlotDescriptor(int nSlot, CSavedGameSlotInfo* pInfo,
                                             CNation* pNation) {
  if (nSlot < 0 || nSlot >= SAVEDSLOT_COUNT || !pInfo || !pNation || !m_pCampaignData) return false;
  if (!CAMPAIGN_SaveToSlot(*m_pCampaignData, *pNation, nSlot, m_szSlotName, m_layout.style, pInfo))
    return false;
  m_abSlotEmpty[nSlot] = false;
  return true;
}

// Nothing on the panel changes until the save has succeeded: without a nation, or after a failed
// write, the player gets a message and the slot keeps its old look.
void CDDDlgSaveGame::SaveSelectedSlot() {
  const int nSlot = m_nSelectedSlot;
  if (nSlot < 0 || nSlot >= SAVEDSLOT_COUNT || !m_pCampaignData) return;
  CNation* pNation = FindPlayerNation();
  if (!pNation) {
    Tell(kNoNationKey, nSlot);
    return;
  }
  CSavedGameSlotInfo info;
  if (!WriteSaveSlotDescriptor(nSlot, &info, pNation)) {
    m_nFailedSlot = nSlot;
    Tell(kSaveFailedKey, nSlot);
    return;
  }
  // A success wipes the mark of an earlier failure.
  m_nFailedSlot = -1;
  ShowSlotInfo(nSlot, info);
  if (IsAnySlotUsed())
    if (CDDSprite* p = GetSprite(LOADGAME_LATEST + nSlot)) p->SetVisible(true);
  // Has to follow the write, since the save just made can change which slot is the latest.
  MarkLatestSaveSlot();
  if (CDDSprite* pPanel = GetSprite(LOADGAME_PANEL + nSlot))
    for (CDDSprite* pChild : pPanel->m_listChildren.m_lstSprites) {
      // The sprite for an empty slot must not be switched on for a used one, and the latest marker
      // keeps the state it was given above.
      if (pChild == GetSprite(LOADGAME_EMPTY + nSlot) ||
          pChild == GetSprite(LOADGAME_LATEST + nSlot))
        continue;
      pChild->SetVisibilityChangeable(true);
      pChild->SetVisible(true);
    }
  // The slot now holds a save, so there is something to delete.
  EnableDelete(true);
}

// A confirm dialog that was not answered with yes ends here without effect. A yes is sorted by the
// dialog's ID: the overwrite question leads to the name prompt, and anything else goes to the
// delete handler.
int CDDDlgSaveGame::HandleDialogClosing(CDDDialog* pChild) {
  if (!pChild) return 0;
  if (pChild->m_nType == DIALOG_TYPE_CONFIRM) {
    auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(pChild);
    if (!pConfirm || !pConfirm->m_bYes) return 0;
    // The second test matters when there is no text manager: the key's index is then -1, and a
    // message from Tell, whose ID is also -1, would pass for the overwrite question.
    if (pConfirm->m_nID == SaveTextIndexOf(m_layout.pszOverwriteKey) && pConfirm->m_nID >= 0) {
      // The old name is offered.
      SetSlotName("");
      // If the slot cannot be read, the name stays empty and the prompt opens with nothing in it.
      CSavedGameSlotInfo info;
      bool bFound = false;
      if (m_nSelectedSlot >= 0 && SAVEDSLOT_ReadSlot(m_nSelectedSlot, &info, &bFound))
        SetSlotName(info.m_strSlotName.GetString());
      AskName();
      MarkLatestSaveSlot();
      return 0;
    }
    return HandleDeleteQuestionClosing(pChild, m_layout.pszQuestionKey);
  }
  // The name already stands in m_szSlotName, because the prompt wrote it there, so the save can
  // start at once. A prompt closed without OK saves nothing.
  if (auto* pPrompt = dynamic_cast<CDDDlgUserInput*>(pChild); pPrompt && pPrompt->m_bOK)
    SaveSelectedSlot();
  return 0;
}

// ---- Brask (also Pemra and Ozul) ----

CDDDlgSaveGameBrask::CDDDlgSaveGameBrask(CCampaignData* pCampaign, bool bShowBackground)
    : CDDDlgSaveGame(pCampaign, kBraskLayout) {
  // Both values are set before Init builds the column. The call names its class because a virtual
  // call in a constructor reaches no further derived class anyway.
  m_bShowBackground = bShowBackground;
  m_nPanelRestX = BraskLayout().nPanelRestX;
  CDDDlgSaveGameBrask::Init();
}

int CDDDlgSaveGameBrask::Init() {
  InitColumn(BraskLayout());
  return 0;
}

// The column code sees the message first, with this build's layout; the load dialog's handler then
// gets the same message and supplies the result.
int CDDDlgSaveGameBrask::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                               LPARAM lParam, bool* pbPass) {
  HandleColumnMessage(nMessage, lParam, BraskLayout());
  return CDDDlgLoadGame::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

int32_t CDDDlgSaveGameBrask::GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) {
  return ColumnPortraitSet(pszPath, nNumber);
}

// SaveSelectedSlot reaches this through the virtual call, so a slot just saved is redrawn in this
// build's layout.
void CDDDlgSaveGameBrask::ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) {
  ShowColumnSlotInfo(nSlot, info, BraskLayout());
}

// ---- Ulvo ----

CDDDlgSaveGameUlvo::CDDDlgSaveGameUlvo(CCampaignData* pCampaign, bool bShowBackground)
    : CDDDlgSaveGame(pCampaign, kUlvoLayout) {
  m_bShowBackground = bShowBackground;
  m_nPanelRestX = UlvoLayout().nPanelRestX;
  CDDDlgSaveGameUlvo::Init();
}

int CDDDlgSaveGameUlvo::Init() {
  InitColumn(UlvoLayout());
  return 0;
}

int CDDDlgSaveGameUlvo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                              LPARAM lParam, bool* pbPass) {
  HandleColumnMessage(nMessage, lParam, UlvoLayout());
  return CDDDlgLoadGame::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

int32_t CDDDlgSaveGameUlvo::GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) {
  return ColumnPortraitSet(pszPath, nNumber);
}

void CDDDlgSaveGameUlvo::ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) {
  ShowColumnSlotInfo(nSlot, info, UlvoLayout());
}

// ---- Irda ----

CDDDlgSaveGameIrda::CDDDlgSaveGameIrda(CCampaignData* pCampaign)
    : CDDDlgSaveGame(pCampaign, kIrdaLayout) {
  // The column classes take this value from their layout; here it is given directly, and again
  // before Init.
  m_nPanelRestX = 68;
  CDDDlgSaveGameIrda::Init();
}

int CDDDlgSaveGameIrda::Init() {
  InitIrda("LOCALTEXT_Irda_SAVEGAME_SAVEGAMETITLE");
  return 0;
}

int CDDDlgSaveGameIrda::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                              LPARAM lParam, bool* pbPass) {
  // The key comes from the same table that HandleDialogClosing reads through m_layout, so both
  // work with the same delete question.
  HandleIrdaMessage(nMessage, lParam, kIrdaLayout.pszQuestionKey);
  return CDDDlgLoadGame::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

int32_t CDDDlgSaveGameIrda::GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) {
  return IrdaPortraitSet(pszPath, nNumber);
}

void CDDDlgSaveGameIrda::ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) {
  ShowIrdaSlotInfo(nSlot, info);
}
