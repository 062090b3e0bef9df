// Saving a campaign: into a campaign list file of its own, or into a saved-game slot with the
// slot's descriptor. The save dialogs and the automatic saves of the map and the mission screen
// all save through here, so a slot reads the same whoever wrote it.
#pragma once

#include <string>

#include "campaign/SavedGameSlotInfo.h"

class CCampaignData;
class CNation;

// The automatic save's slot and name.
constexpr int SAVEGAME_AUTO_SAVE_SLOT = 4;
inline constexpr char SAVEGAME_AUTO_SAVE_NAME[] = "AUTO-SAVE";

// How a slot's descriptor tells the campaign: each variant's save screen keeps its own form.
struct SCampaignSaveStyle {
  bool bFullRulerName;      // the ruler's name in full, else short
  bool bDateWithMonth;      // the campaign date carries the month
  const char* pszDateKeys;  // the start of the era and month keys of the campaign date
  bool bMissionNumber;      // the descriptor keeps the campaign's mission number
};
inline constexpr SCampaignSaveStyle CAMPAIGN_SAVE_STYLE_BRASK = {true, false,
                                                                 "LOCALTEXT_Brask_WRLD_GAMEMENU_", true};
inline constexpr SCampaignSaveStyle CAMPAIGN_SAVE_STYLE_ULVO = {false, false,
                                                                "LOCALTEXT_Irda_WRLD_GAMEMENU_", true};
inline constexpr SCampaignSaveStyle CAMPAIGN_SAVE_STYLE_IRDA = {false, true,
                                                                "LOCALTEXT_Irda_WRLD_GAMEMENU_", false};
// The running variant's form (Pemra and Ozul keep Brask's).
const SCampaignSaveStyle& CAMPAIGN_GetSaveStyle();

// Writes a campaign list holding just the campaign into the file at the path, whole or not at
// all: a failed save leaves the old file as it was. False (logged) when it cannot be written.
bool CAMPAIGN_WriteCampaignFile(CCampaignData& campaign, const std::string& strPath);

// Saves the campaign into slot s (0..4) as the nation's game under the name, and fills the record
// with what the descriptor holds. The slot's campaign list and descriptor change together or not
// at all. False (logged) for a slot out of range or when a file cannot be written or put in place.
bool CAMPAIGN_SaveToSlot(CCampaignData& campaign, CNation& nation, int nSlot, const char* pszName,
                         const SCampaignSaveStyle& style, CSavedGameSlotInfo* pInfo);

// The automatic save: the auto-save slot as SAVEGAME_AUTO_SAVE_NAME, in the running variant's
// form. False when the campaign has no nation of the player's or a file cannot be written (the
// slot then keeps what it held).
bool CAMPAIGN_AutoSave(CCampaignData* pCampaign);
