#include "dialogs/DDDlgSaveGame.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgUserInput.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

// The campaign list of a slot: the list format with an index, one campaign.
// A nation without a flag picture shows this one.
constexpr int32_t kSaveNoFlag = 62;
// The messages to the player when a save cannot be made.
const char* const kSaveFailedKey = "LOCALTEXT_STD_SAVEGAME_FAILED";
const char* const kNoNationKey = "LOCALTEXT_STD_SAVEGAME_NO_NATION";
const CPoint2i kSaveQuestionPlace(213, 171);
const CPoint2i kSavePromptField(50, 80);

const CDDDlgSaveGame::SSaveLayout kBraskLayout = {"LOCALTEXT_Brask_CMN_DELETE_SAVED_SLOT",
                                                  "LOCALTEXT_Brask_OPTIONS_SAVE_CONFIRM_OVERWRITE",
                                                  "LOCALTEXT_Brask_OPTIONS_SAVE_SLOT_NAME_PROMPT",
                                                  3457,
                                                  {65, 27},
                                                  {333, 298},
                                                  {433, 298},
                                                  true,
                                                  true,
                                                  true,
                                                  false,
                                                 "LOCALTEXT_Brask_WRLD_GAMEMENU_",
                                                 true};
const CDDDlgSaveGame::SSaveLayout kUlvoLayout = {"LOCALTEXT_Irda_CMN_DELETE_SAVED_SLOT",
                                                 "LOCALTEXT_Irda_OPTIONS_SAVE_CONFIRM_OVERWRITE",
                                                 "LOCALTEXT_Irda_OPTIONS_SAVE_SLOT_NAME_PROMPT",
                                                 3724,
                                                 {50, 50},
                                                 {323, 108},
                                                 {433, 108},
                                                 true,
                                                 true,
                                                 false,
                                                 false,
                                                 "LOCALTEXT_Irda_WRLD_GAMEMENU_",
                                                 true};
const CDDDlgSaveGame::SSaveLayout kIrdaLayout = {"LOCALTEXT_Irda_CMN_DELETE_SAVED_SLOT",
                                                 "LOCALTEXT_Irda_OPTIONS_SAVE_CONFIRM_OVERWRITE",
                                                 "LOCALTEXT_Irda_OPTIONS_SAVE_SLOT_NAME_PROMPT",
                                                 3724,
                                                 {50, 50},
                                                 {430, 273},
                                                 {505, 273},
                                                 false,
                                                 false,
                                                 false,
                                                 true,
                                                 "LOCALTEXT_Irda_WRLD_GAMEMENU_",
                                                 false};

int32_t SaveTextIndexOf(const char* pszKey) {
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
}

// The campaign as a list of one; the list only borrows it.
bool WriteCampaignList(CFileStream& fs, CCampaignData& campaign) {
  CCampaignDataList list;
  list.Add(&campaign);
  const bool ok = list.Write(fs) && !fs.HasError();
  list.Clear(false);
  return ok;
}

// The text of a localised key, or empty.
std::u16string TextOfKey(const std::string& strKey) {
  const CTextBlock* p =
      g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(strKey.c_str()) : nullptr;
  return p && p->GetTextLength() > 0 ? std::u16string(p->GetText()) : std::u16string();
}

// The campaign's date as a slot shows it: era and year, and in some layouts the month.
std::u16string CampaignDateText(const CDate& date, const CDDDlgSaveGame::SSaveLayout& layout) {
  const std::string strKeys = layout.pszDateKeys;
  std::u16string text = TextOfKey(strKeys + (date.m_nYear < 0 ? "BCE_PREFIX" : "AD_PREFIX"));
  if (!(g_dwGameFlags & 0x200)) text += u' ';
  // A year read from a file may be any number: its magnitude is taken wide.
  const int64_t nYear = date.m_nYear;
  for (char c : std::to_string(nYear < 0 ? -nYear : nYear)) text += static_cast<char16_t>(c);
  if (layout.bDateWithMonth) {
    text += (g_dwGameFlags & 0x200) ? u"," : u", ";
    if (date.m_nMonth >= 0 && date.m_nMonth < 12)
      text += TextOfKey(strKeys + "MONTH" + std::to_string(date.m_nMonth + 1));
  }
  return text;
}

// Writes a file under a temporary name beside its place; the name written, or empty when the
// file could not be written whole (nothing is left behind then).
template <class TWrite>
std::string WriteBeside(const std::string& strFinal, TWrite write) {
  const size_t slash = strFinal.rfind('/');
  if (slash != std::string::npos) (void)plat::CreateDirectories(strFinal.substr(0, slash).c_str());
  const std::string strTemp = strFinal + ".tmp";
  bool ok = false;
  {
    CFileStream fs;
    if (fs.Open(strTemp.c_str(), "wb")) {
      ok = write(fs) && !fs.HasError();
      fs.Close();
    }
  }
  if (ok) return strTemp;
  (void)plat::DeleteFile(strTemp.c_str());
  return {};
}

std::u16string SaveLocalText(int32_t nIndex) {
  if (!g_pLocalTextManager || nIndex < 0) return {};
  const CTextBlock* p = g_pLocalTextManager->GetTextBlock(nIndex);
  return p && p->GetTextLength() > 0 ? std::u16string(p->GetText()) : std::u16string();
}

}  // namespace

CDDDlgSaveGame::CDDDlgSaveGame(CCampaignData* pCampaign, const SSaveLayout& layout)
    : CDDDlgLoadGame(DIALOG_TYPE_SAVE_GAME), m_pCampaignData(pCampaign), m_layout(layout) {}

void CDDDlgSaveGame::SetSlotName(const char* pszName) {
  std::memset(m_szSlotName, 0, sizeof m_szSlotName);
  if (pszName) std::strncpy(m_szSlotName, pszName, SAVEGAME_NAME_LENGTH);
}

bool CDDDlgSaveGame::IsAnySlotUsed() const {
  for (bool bEmpty : m_abSlotEmpty)
    if (!bEmpty) return true;
  return false;
}

CNation* CDDDlgSaveGame::FindPlayerNation() const {
  if (!m_pCampaignData) return nullptr;
  return m_pCampaignData->m_nationList.GetNationByID(m_pCampaignData->m_nPlayerNationID);
}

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
      pQuestion->m_nID = SaveTextIndexOf(m_layout.pszOverwriteKey);
      SetChildDialog(pQuestion);
    } else {
      SetSlotName("");
      AskName();
    }
    return;
  }
}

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
  auto* pMessage =
      new CDDDlgConfirm(kSaveQuestionPlace, strBackground.c_str(), strOK.c_str(), strOK.c_str(),
                        m_layout.ptText, m_layout.ptYes, m_layout.ptNo, pszKey, false,
                        CONFIRM_BUTTON1 | CONFIRM_LABEL_OK, m_layout.bRollover);
  pMessage->m_nID = -1;  // its closing asks for nothing
  if (CTextBlock* pText = pMessage->GetTextBlock(CONFIRM_MESSAGE_ID)) {
    std::u16string text = pText->GetText();
    const size_t at = text.find(u"%d");
    if (at != std::u16string::npos) text.replace(at, 2, DLG_Decimal(nSlot + 1));
    pText->SetText(text.c_str());
  }
  SetChildDialog(pMessage);
}

bool CDDDlgSaveGame::WriteSaveSlotDescriptor(int nSlot, CSavedGameSlotInfo* pInfo,
                                             CNation* pNation) {
  if (nSlot < 0 || nSlot >= SAVEDSLOT_COUNT || !pInfo || !pNation || !m_pCampaignData) return false;
  CPerson* pRuler = pNation->GetRuler(false);
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);

  // The record (the typed name only ever goes in here).
  pInfo->Clear();
  pInfo->m_strSlotName.AssignText(m_szSlotName);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char sz[64];
  std::snprintf(sz, sizeof sz, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year % 100);
  pInfo->m_strSaveDate.AssignText(sz);
  std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  pInfo->m_strSaveTime.AssignText(sz);
  char szFlag[160];
  std::snprintf(szFlag, sizeof szFlag, "%simages\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                FILE_GetVariantFolder(),
                static_cast<int>(pNation->m_nFlagID < 0 ? kSaveNoFlag : pNation->m_nFlagID));
  pInfo->m_strNationFlagImage.AssignText(szFlag);
  pInfo->m_wstrNationName.Assign(
      SaveLocalText(GAME_GetNameTextId(pNation->GetName().GetString())).c_str());
  if (pRuler) {
    std::string strPortrait = pRuler->GetPortraitFileName() ? pRuler->GetPortraitFileName() : "";
    if (strPortrait.size() >= 4) strPortrait.resize(strPortrait.size() - 4);
    if (!strPortrait.empty())
      pInfo->m_strRulerPortraitImage.AssignText((strPortrait + "Mini.bmp").c_str());
    const char16_t* pszName =
        m_layout.bFullRulerName ? pRuler->GetDisplayName() : pRuler->GetShortDisplayName();
    pInfo->m_wstrRulerName.Assign(pszName ? pszName : u"");
    pInfo->m_nRulerID = pRuler->m_nID;
  }
  pInfo->m_nNationID = pNation->m_nID;
  pInfo->m_nNationColor = pNation->m_nColourID;
  if (m_layout.bMissionNumber) pInfo->m_nMissionNumber = m_pCampaignData->m_nMissionNumber;
  pInfo->m_wstrCampaignDate.Assign(CampaignDateText(m_pCampaignData->m_date, m_layout).c_str());

  // Both files beside their places first; the slot changes only once both are whole.
  const std::string strCampaign = plat::ResolvePath(SAVEDSLOT_GetCampaignPath(nSlot).c_str());
  const std::string strDescriptor = plat::ResolvePath(SAVEDSLOT_GetDescriptorPath(nSlot).c_str());
  bool ok = false;
  if (!strCampaign.empty() && !strDescriptor.empty()) {
    const std::string strCampaignTemp = WriteBeside(
        strCampaign, [this](CFileStream& fs) { return WriteCampaignList(fs, *m_pCampaignData); });
    const std::string strDescriptorTemp =
        strCampaignTemp.empty()
            ? std::string()
            : WriteBeside(strDescriptor, [pInfo](CFileStream& fs) { return pInfo->Write(fs); });
    std::error_code ec;
    if (!strDescriptorTemp.empty()) {
      std::filesystem::rename(strCampaignTemp, strCampaign, ec);
      if (!ec) std::filesystem::rename(strDescriptorTemp, strDescriptor, ec);
      ok = !ec;
    }
    std::filesystem::remove(strCampaignTemp, ec);
    if (!strDescriptorTemp.empty()) std::filesystem::remove(strDescriptorTemp, ec);
  }
  if (ok)
    m_abSlotEmpty[nSlot] = false;
  else
    LogMessage(LOG_WARNING, "The game cannot be saved in slot %d (%s); the slot is kept.\n",
               nSlot + 1, strDescriptor.c_str());
  if (g_pRenderer) g_pRenderer->PopCursor();
  return ok;
}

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
  m_nFailedSlot = -1;
  ShowSlotInfo(nSlot, info);
  if (IsAnySlotUsed())
    if (CDDSprite* p = GetSprite(LOADGAME_LATEST + nSlot)) p->SetVisible(true);
  MarkLatestSaveSlot();
  if (CDDSprite* pPanel = GetSprite(LOADGAME_PANEL + nSlot))
    for (CDDSprite* pChild : pPanel->m_listChildren.m_lstSprites) {
      if (pChild == GetSprite(LOADGAME_EMPTY + nSlot) ||
          pChild == GetSprite(LOADGAME_LATEST + nSlot))
        continue;
      pChild->SetVisibilityChangeable(true);
      pChild->SetVisible(true);
    }
  EnableDelete(true);
}

int CDDDlgSaveGame::HandleDialogClosing(CDDDialog* pChild) {
  if (!pChild) return 0;
  if (pChild->m_nType == DIALOG_TYPE_CONFIRM) {
    auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(pChild);
    if (!pConfirm || !pConfirm->m_bYes) return 0;
    if (pConfirm->m_nID == SaveTextIndexOf(m_layout.pszOverwriteKey) && pConfirm->m_nID >= 0) {
      // The old name is offered.
      SetSlotName("");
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
  if (auto* pPrompt = dynamic_cast<CDDDlgUserInput*>(pChild); pPrompt && pPrompt->m_bOK)
    SaveSelectedSlot();
  return 0;
}

bool CDDDlgSaveGame::AutoSave(CCampaignData* pCampaign) {
  if (!pCampaign) return false;
  // The variant's own dialog: the slot then reads as the player's own saves of that variant
  // (the ruler's name, the date keys and the mission number each keeps).
  std::unique_ptr<CDDDlgSaveGame> pDialog;
  if (GAME_GetVariant() == EGameVariant::Irda)
    pDialog = std::make_unique<CDDDlgSaveGameIrda>(pCampaign);
  else if (GAME_GetVariant() == EGameVariant::Ulvo)
    pDialog = std::make_unique<CDDDlgSaveGameUlvo>(pCampaign, true);
  else
    pDialog = std::make_unique<CDDDlgSaveGameBrask>(pCampaign, true);
  CNation* pNation = pDialog->FindPlayerNation();
  if (!pNation) return false;
  pDialog->SetSlotName(SAVEGAME_AUTO_SAVE_NAME);
  CSavedGameSlotInfo info;
  return pDialog->WriteSaveSlotDescriptor(SAVEGAME_AUTO_SAVE_SLOT, &info, pNation);
}

// ---- Brask (also Pemra and Ozul) ----

CDDDlgSaveGameBrask::CDDDlgSaveGameBrask(CCampaignData* pCampaign, bool bShowBackground)
    : CDDDlgSaveGame(pCampaign, kBraskLayout) {
  m_bShowBackground = bShowBackground;
  m_nPanelRestX = BraskLayout().nPanelRestX;
  CDDDlgSaveGameBrask::Init();
}

int CDDDlgSaveGameBrask::Init() {
  InitColumn(BraskLayout());
  return 0;
}

int CDDDlgSaveGameBrask::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                               LPARAM lParam, bool* pbPass) {
  HandleColumnMessage(nMessage, lParam, BraskLayout());
  return CDDDlgLoadGame::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

int32_t CDDDlgSaveGameBrask::GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) {
  return ColumnPortraitSet(pszPath, nNumber);
}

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
  m_nPanelRestX = 68;
  CDDDlgSaveGameIrda::Init();
}

int CDDDlgSaveGameIrda::Init() {
  InitIrda("LOCALTEXT_Irda_SAVEGAME_SAVEGAMETITLE");
  return 0;
}

int CDDDlgSaveGameIrda::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                              LPARAM lParam, bool* pbPass) {
  HandleIrdaMessage(nMessage, lParam, kIrdaLayout.pszQuestionKey);
  return CDDDlgLoadGame::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

int32_t CDDDlgSaveGameIrda::GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) {
  return IrdaPortraitSet(pszPath, nNumber);
}

void CDDDlgSaveGameIrda::ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) {
  ShowIrdaSlotInfo(nSlot, info);
}
