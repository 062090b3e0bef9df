// The whole state of one campaign. So far it holds its id, which the persons' numeric name text
// keys carry, and the castle and person lists through which the shell's person status lines and
// icons find a person's castle and family; the rest of the record joins it with the campaign
// subsystem.
#pragma once

#include <cstdint>

#include "campaign/CastleList.h"
#include "nations/NationList.h"
#include "persons/PersonList.h"

class CCampaignData {
 public:
  explicit CCampaignData(int32_t nCampaignID) : m_nCampaignID(nCampaignID) {}
  CCampaignData(const CCampaignData&) = delete;
  CCampaignData& operator=(const CCampaignData&) = delete;
  virtual ~CCampaignData() = default;

  int32_t m_nCampaignID;     // the campaign's id
  CCastleList m_castleList;  // all castles
  CPersonList m_personList;  // all living persons
  CNationList m_nationList;  // all nations
};
