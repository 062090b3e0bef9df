// The scripted campaign's fixed answers as operations of the campaign: a mission's name key, the
// mission that follows a battle, the person who leads a side, and the troops the capitals receive
// when a mission ends.
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/tables/MissionTables.h"
#include "nations/Nation.h"

std::string CCampaignData::GetMissionNameKey(int32_t nMission) { return MISSION_GetNameKey(nMission); }

int32_t CCampaignData::GetNextMission(int32_t nMission, bool bWon, int32_t nBranch, int32_t nFallback) {
  return MISSION_GetNextMission(nMission, bWon, nBranch, nFallback);
}

int32_t CCampaignData::GetMissionLordID(int32_t nMission, int32_t /*nNationID*/) {
  return MISSION_GetLordID(nMission);
}

void CCampaignData::ApplyMissionEndGrants(int32_t nStep, bool /*bWon*/) {
  std::vector<int32_t> nationIDs;
  for (const CNation* n : m_nationList.m_lstNations)
    if (n && n->GetCapital()) nationIDs.push_back(n->m_nID);
  for (const SMissionGrant& g : MISSION_GetEndGrants(nStep, m_nMissionNumber, nationIDs)) {
    const CNation* n = m_nationList.GetNationByID(g.nNationID);
    CCastle* pCapital = n ? n->GetCapital() : nullptr;
    if (!pCapital) continue;
    if (g.eOp == SMissionGrant::EOp::ClearTroops) {
      pCapital->m_resource.ScaleTroops(0.0);
      continue;
    }
    for (int k = 0; k < MISSION_GRANT_KINDS; ++k) pCapital->AddResource(g.anAmounts[k], k, false);
  }
}
