/*
 * Founds the nation through the campaign alone, giving null when the campaign or ruler is missing.
 */
#include "campaigndlg/WorldModeInterface.h"

#include "campaign/CampaignData.h"

CNation* CWorldModeInterface::CreateNewNationWithRuler(CPerson* pRuler, const SRebellionRecord& record) {
  CCampaignData* pCampaign = GetCampaignData();
  return pCampaign && pRuler ? pCampaign->CreateANewNation(pRuler, record) : nullptr;
}
