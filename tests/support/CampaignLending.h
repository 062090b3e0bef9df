// A campaign deletes every object its lists hold. Tests that lend it objects of their own (on
// the stack, or owned elsewhere) take them back with this guard, declared right after the
// campaign, before the campaign goes.
#pragma once

#include "campaign/CampaignData.h"

class CLentToCampaign {
 public:
  explicit CLentToCampaign(CCampaignData& campaign) : m_campaign(campaign) {}
  CLentToCampaign(const CLentToCampaign&) = delete;
  CLentToCampaign& operator=(const CLentToCampaign&) = delete;
  ~CLentToCampaign() {
    m_campaign.m_castleList.m_lstCastles.clear();
    m_campaign.m_personList.Clear(false);
    m_campaign.m_extraPersonList.Clear(false);
    m_campaign.m_nationList.m_lstNations.clear();
  }

 private:
  CCampaignData& m_campaign;
};
