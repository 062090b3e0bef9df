// What person rules read of the campaign record a person belongs to. The record lies above the
// persons (it owns them, their castles and their nations), so it answers these questions through
// functions that the campaign folder defines; the persons never include its headers.
#pragma once

#include <cstdint>

class CCampaignData;

// The campaign's id, -1 without a campaign.
int32_t GAME_GetCampaignID(const CCampaignData* pCampaign);
