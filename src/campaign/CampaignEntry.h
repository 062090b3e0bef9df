// Taking up a campaign to play it, and reading it from a campaign list file: the map screen and
// the headless campaign both enter a campaign through here (and save it through CampaignSave), so
// a campaign is the same to play whoever holds it.
#pragma once

#include <cstdint>

class CCampaignData;
class CCampaignInterface;

// Reads the campaign of the id (-1: the file's only, or first, campaign) from the campaign list
// file and hands it over (the caller owns it). False when the file cannot be opened; a file that
// cannot be read, is cut short or holds no such campaign is logged and leaves *ppCampaign null,
// but answers true (the file was opened). Nothing is read past the file's end.
bool CAMPAIGN_ReadCampaignFile(const char* pszPath, int32_t nID, CCampaignData** ppCampaign);

// The campaign is taken up by whoever plays it: the nations' picture of the world is refreshed,
// and the campaign calls back the given interface (not owned; an interface the campaign owned is
// deleted). Taking it up again with the interface installed refreshes the picture only.
void CAMPAIGN_TakeUp(CCampaignData& campaign, CCampaignInterface* pInterface);
// The holder lets go of the campaign: it calls the interface back no more (another one installed
// is kept).
void CAMPAIGN_LetGo(CCampaignData& campaign, const CCampaignInterface* pInterface);
