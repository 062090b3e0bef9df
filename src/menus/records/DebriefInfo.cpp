/*
 * Copies a debriefing's hand-over values between records; both then point at the same campaign.
 */
#include "menus/records/DebriefInfo.h"

void CDebriefInfo::CopyFrom(const CDebriefInfo& other) {
  m_pCampaignData = other.m_pCampaignData;
  m_nCarriedValue = other.m_nCarriedValue;
  m_nDebriefID = other.m_nDebriefID;
  m_listRecruitIDs = other.m_listRecruitIDs;
  m_listOutcomeIDs = other.m_listOutcomeIDs;
}
