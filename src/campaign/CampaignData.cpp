#include "campaign/CampaignData.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

bool CCampaignData::Write(CFileStream& fs) {
  bool ok = fs.WriteInt(CAMPAIGN_RECORD_VERSION);
  ok = fs.WriteInt(m_nCampaignID) && ok;
  return ok;
}

bool CCampaignData::Read(CFileStream& fs) {
  int32_t version = 0;
  int32_t id = 0;
  if (!fs.ReadInt(version) || version != CAMPAIGN_RECORD_VERSION || !fs.ReadInt(id)) {
    LogMessage(LOG_WARNING, "CCampaignData::Read - not a campaign record of version %d\n",
               CAMPAIGN_RECORD_VERSION);
    return false;
  }
  m_nCampaignID = id;
  return true;
}
