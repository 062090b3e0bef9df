/*
 * Copies the tournament's hand-over record field by field; campaign and battlefield are shared,
 * not duplicated.
 */
#include "menus/records/TournamentInfo.h"

void CTournamentInfo::CopyFrom(const CTournamentInfo& other) {
  m_pCampaignData = other.m_pCampaignData;
  m_pBattlefield = other.m_pBattlefield;
  m_nOrigin = other.m_nOrigin;
  m_listRecruitIDs = other.m_listRecruitIDs;
  m_listOutcomeIDs = other.m_listOutcomeIDs;
  m_bNewTournament = other.m_bNewTournament;
}
