/*
 * Loads one campaign out of a list file and passes it between holders. Reading detaches the wanted
 * campaign from a temporary list; taking up refreshes what the nations know and installs a
 * borrowed interface; letting go uninstalls that interface if it is still the one in place.
 */
#include "campaign/CampaignEntry.h"

#include <set>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

bool CAMPAIGN_ReadCampaignFile(const char* pszPath, int32_t nID, CCampaignData** ppCampaign) {
  *ppCampaign = nullptr;
  CFileStream fs;
  if (!pszPath || !fs.Open(pszPath, "rb")) return false;
  CCampaignDataList list;
  bool bRead = false;
  int32_t nTake = nID;
  if (nID == -1) {
    bRead = list.Read(fs);
    // The file holds one campaign; with none there is nothing to take.
    if (!list.m_lstCampaigns.empty()) nTake = list.m_lstCampaigns.front()->m_nCampaignID;
  } else {
    const std::set<int32_t> ids{nID};
    bRead = list.Read(fs, &ids);
  }
  CCampaignData* pCampaign = list.m_lstCampaigns.empty() ? nullptr : list.FindByID(nTake);
  if (bRead && pCampaign) {
    // Must come before Clear(true), which would otherwise delete the campaign along with the list;
    // false leaves the object alive for the caller.
    list.Remove(nTake, false);
    *ppCampaign = pCampaign;
  } else {
    LogMessage(LOG_ERROR, "World Mode: no campaign %d could be read from the campaign file \"%s\"\n", nID,
               pszPath);
  }
  list.Clear(true);
  fs.Close();
  return true;
}

void CAMPAIGN_TakeUp(CCampaignData& campaign, CCampaignInterface* pInterface) {
  if (!campaign.m_bIntelligenceFromRecord) campaign.UpdateIntelligenceOfNations();
  // The mark spares a single refresh; the next call updates the picture again.
  campaign.m_bIntelligenceFromRecord = false;
  if (campaign.GetInstalledInterface() == pInterface) return;
  if (campaign.m_bOwnsCampaignInterface) campaign.SetCampaignInterface(nullptr, true);
  campaign.SetCampaignInterface(pInterface, false);
}

void CAMPAIGN_LetGo(CCampaignData& campaign, const CCampaignInterface* pInterface) {
  if (campaign.GetInstalledInterface() == pInterface) campaign.SetCampaignInterface(nullptr, false);
}
