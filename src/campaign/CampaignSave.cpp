/*
 * Writes a campaign to disk, either to a path of the caller's choice or into a numbered save slot.
 * A slot consists of two files, the campaign itself and a short descriptor with the name, date,
 * flag and ruler to show for it. The descriptor is filled from the live campaign first, then both
 * files are written in one atomic step. Autosaving takes the same path with a fixed slot and name.
 */
#include "campaign/CampaignSave.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/AtomicWrite.h"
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

// A nation without a flag picture shows this one.
constexpr int32_t kSaveNoFlag = 62;

// The campaign as a list of one; the list only borrows it.
bool WriteCampaignList(CFileStream& fs, CCampaignData& campaign) {
  // The list is emptied with false whether or not the write succeeded, so that the campaign is
  // released and not deleted with it.
  CCampaignDataList list;
  list.Add(&campaign);
  const bool ok = list.Write(fs) && !fs.HasError();
  list.Clear(false);
  return ok;
}

// The text of a localised key, or empty.
std::u16string TextOfKey(const std::string& strKey) {
  // Without a text manager or a matching text the result is empty, so a save still goes through,
  // only with blanks in its descriptor.
  const CTextBlock* p =
      g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(strKey.c_str()) : nullptr;
  return p && p->GetTextLength() > 0 ? std::u16string(p->GetText()) : std::u16string();
}

std::u16string LocalText(int32_t nIndex) {
  if (!g_pLocalTextManager || nIndex < 0) return {};
  const CTextBlock* p = g_pLocalTextManager->GetTextBlock(nIndex);
  return p && p->GetTextLength() > 0 ? std::u16string(p->GetText()) : std::u16string();
}

// The campaign's date as a slot shows it: era and year, and in some forms the month.
std::u16string CampaignDateText(const CDate& date, const SCampaignSaveStyle& style) {
  const std::string strKeys = style.pszDateKeys;
  // Year 0 counts as AD, since only negative years take the other prefix.
  std::u16string text = TextOfKey(strKeys + (date.m_nYear < 0 ? "BCE_PREFIX" : "AD_PREFIX"));
  if (!(g_dwGameFlags & 0x200)) text += u' ';
  // A year read from a file may be any number: its magnitude is taken wide.
  const int64_t nYear = date.m_nYear;
  // The sign is dropped because the prefix already tells the era: -44 gives 44. In 64 bits even
  // -2147483648 can be negated, which would overflow in 32.
  for (char c : std::to_string(nYear < 0 ? -nYear : nYear)) text += static_cast<char16_t>(c);
  if (style.bDateWithMonth) {
    text += (g_dwGameFlags & 0x200) ? u"," : u", ";
    // Months are stored from 0 but their keys count from 1, so month 0 looks up MONTH1 and month
    // 11 MONTH12. Any other value adds no month name.
    if (date.m_nMonth >= 0 && date.m_nMonth < 12)
      text += TextOfKey(strKeys + "MONTH" + std::to_string(date.m_nMonth + 1));
  }
  return text;
}

// The descriptor of the nation's game saved now under the name (the name only ever goes in
// here, never into a path).
void DescribeSave(const CCampaignData& campaign, CNation& nation, const char* pszName,
                  const SCampaignSaveStyle& style, CSavedGameSlotInfo& info) {
  // The ruler's fields and the mission number are filled only under conditions, so values from an
  // earlier use would otherwise remain.
  info.Clear();
  info.m_strSlotName.AssignText(pszName ? pszName : "");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char sz[64];
  // tm_mon counts from 0 and tm_year from 1900, hence the + 1 and the remainder: a tm_year of 124
  // is written as 24.
  std::snprintf(sz, sizeof sz, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year % 100);
  info.m_strSaveDate.AssignText(sz);
  std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  info.m_strSaveTime.AssignText(sz);
  char szFlag[160];
  std::snprintf(szFlag, sizeof szFlag, "%simages\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                FILE_GetVariantFolder(),
                static_cast<int>(nation.m_nFlagID < 0 ? kSaveNoFlag : nation.m_nFlagID));
  info.m_strNationFlagImage.AssignText(szFlag);
  info.m_wstrNationName.Assign(LocalText(GAME_GetNameTextId(nation.GetName().GetString())).c_str());
  if (CPerson* pRuler = nation.GetRuler(false)) {
    std::string strPortrait = pRuler->GetPortraitFileName() ? pRuler->GetPortraitFileName() : "";
    // The last four characters, such as an extension, give way to the suffix: Abc.bmp becomes
    // AbcMini.bmp. A name of exactly four characters ends up empty and sets no portrait.
    if (strPortrait.size() >= 4) strPortrait.resize(strPortrait.size() - 4);
    if (!strPortrait.empty())
      info.m_strRulerPortraitImage.AssignText((strPortrait + "Mini.bmp").c_str());
    const char16_t* pszRuler =
        style.bFullRulerName ? pRuler->GetDisplayName() : pRuler->GetShortDisplayName();
    info.m_wstrRulerName.Assign(pszRuler ? pszRuler : u"");
    info.m_nRulerID = pRuler->m_nID;
  }
  info.m_nNationID = nation.m_nID;
  info.m_nNationColor = nation.m_nColourID;
  if (style.bMissionNumber) info.m_nMissionNumber = campaign.m_nMissionNumber;
  info.m_wstrCampaignDate.Assign(CampaignDateText(campaign.m_date, style).c_str());
}

}  // namespace

const SCampaignSaveStyle& CAMPAIGN_GetSaveStyle() {
  switch (GAME_GetVariant()) {
    case EGameVariant::Irda:
      return CAMPAIGN_SAVE_STYLE_IRDA;
    case EGameVariant::Ulvo:
      return CAMPAIGN_SAVE_STYLE_ULVO;
    default:
      return CAMPAIGN_SAVE_STYLE_BRASK;
  }
}

bool CAMPAIGN_WriteCampaignFile(CCampaignData& campaign, const std::string& strPath) {
  if (WriteFileAtomically(strPath, [&](CFileStream& fs) { return WriteCampaignList(fs, campaign); }))
    return true;
  LogMessage(LOG_ERROR, "The campaign cannot be saved to \"%s\"; the old file is kept\n",
             strPath.c_str());
  return false;
}

bool CAMPAIGN_SaveToSlot(CCampaignData& campaign, CNation& nation, int nSlot, const char* pszName,
                         const SCampaignSaveStyle& style, CSavedGameSlotInfo* pInfo) {
  // Slots count from 0 here, while the log message below counts them from 1. After this check
  // *pInfo is filled even if the write then fails.
  if (nSlot < 0 || nSlot >= SAVEDSLOT_COUNT || !pInfo) return false;
  // The PopCursor below takes this wait cursor back, so no return may be put between the two.
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  DescribeSave(campaign, nation, pszName, style, *pInfo);
  const std::string strCampaign = plat::ResolvePath(SAVEDSLOT_GetCampaignPath(nSlot).c_str());
  const std::string strDescriptor = plat::ResolvePath(SAVEDSLOT_GetDescriptorPath(nSlot).c_str());
  bool ok = false;
  if (!strCampaign.empty() && !strDescriptor.empty()) {
    for (const std::string& strFile : {strCampaign, strDescriptor}) {
      const size_t slash = strFile.rfind('/');
      // A folder that cannot be made fails the write below.
      if (slash != std::string::npos) (void)plat::CreateDirectories(strFile.substr(0, slash).c_str());
    }
    // Both files are handed over in one call because two separate writes could leave a new
    // campaign beside an old descriptor if the second failed.
    ok = WriteFileAtomically(std::vector<SAtomicFile>{
        {strCampaign, [&](CFileStream& fs) { return WriteCampaignList(fs, campaign); }},
        {strDescriptor, [pInfo](CFileStream& fs) { return pInfo->Write(fs); }}});
  }
  if (!ok)
    LogMessage(LOG_WARNING, "The game cannot be saved in slot %d (%s); the slot is kept.\n",
               nSlot + 1, strDescriptor.c_str());
  if (g_pRenderer) g_pRenderer->PopCursor();
  return ok;
}

bool CAMPAIGN_AutoSave(CCampaignData* pCampaign) {
  if (!pCampaign) return false;
  CNation* pNation = pCampaign->m_nationList.GetNationByID(pCampaign->m_nPlayerNationID);
  if (!pNation) return false;
  // The descriptor is needed only for the write and is dropped afterwards.
  CSavedGameSlotInfo info;
  return CAMPAIGN_SaveToSlot(*pCampaign, *pNation, SAVEGAME_AUTO_SAVE_SLOT, SAVEGAME_AUTO_SAVE_NAME,
                             CAMPAIGN_GetSaveStyle(), &info);
}
