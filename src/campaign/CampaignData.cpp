#include "campaign/CampaignData.h"

#include "persons/PersonCampaign.h"

int32_t GAME_GetCampaignID(const CCampaignData* pCampaign) {
  return pCampaign ? pCampaign->m_nCampaignID : -1;
}
