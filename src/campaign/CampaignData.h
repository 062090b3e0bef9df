// The whole state of one campaign. So far it holds only its id, which the persons' numeric name
// text keys carry; the rest of the record joins it with the campaign subsystem.
#pragma once

#include <cstdint>

class CCampaignData {
 public:
  explicit CCampaignData(int32_t nCampaignID) : m_nCampaignID(nCampaignID) {}
  CCampaignData(const CCampaignData&) = delete;
  CCampaignData& operator=(const CCampaignData&) = delete;
  virtual ~CCampaignData() = default;

  int32_t m_nCampaignID;  // the campaign's id
};
