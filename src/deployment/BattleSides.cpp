/*
 * Collects up to two armies a side and spreads them over the four slots of the tactics record.
 * Slots alternate between the sides, even for A and odd for B, and the relations are derived from
 * that. The armies and m_nPlayerSide must be set before FillRecord, which also writes the
 * mission's end conditions into the armies themselves.
 */
#include "deployment/BattleSides.h"

#include <algorithm>
#include <vector>

#include "battlefield/Battlefield.h"
#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/MissionObjectives.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"

// Each count is both the next free index and the limit, so a third army for a side is dropped and
// the count stays at 2.
void CBattleSides::Add(bool bSideA, CWorldArmy* pArmy) {
  if (!pArmy) return;
  if (bSideA && m_nCountA < 2) m_apA[m_nCountA++] = pArmy;
  if (!bSideA && m_nCountB < 2) m_apB[m_nCountB++] = pArmy;
}

// Slots can have gaps: with one army on side A and two on B, slot 2 is null while slot 3 is
// filled.
CWorldArmy* CBattleSides::GetSlotArmy(int nSlot) const {
  switch (nSlot) {
    case 0: return m_apA[0];
    case 1: return m_apB[0];
    case 2: return m_apA[1];
    case 3: return m_apB[1];
    default: return nullptr;
  }
}

int CBattleSides::ReadBattlefieldValues(CTctcInfo& info, bool* pbCastleField) {
  CBattlefield field;
  (void)field.Init(info.m_strTerrainDataName.GetString());
  info.m_nBattlefieldType = field.m_Info.m_nBattlefieldNumber;
  info.m_nBattlefieldParam = field.m_Info.m_nClimate;
  if (pbCastleField) *pbCastleField = field.IsCastleBattlefield();
  return field.m_Info.m_nAttackDirection;
}

int CBattleSides::SetDirections(CTctcInfo& info, int nEntryDirection) {
  // Only -1 draws, so a known direction leaves the random stream where it was.
  if (nEntryDirection == -1)
    nEntryDirection = RandomInt(1, 100, 0, __FILE__, __LINE__) >= 50 ? 0 : 4;
  float fSlot1 = 0.0f, fOthers = 0.0f;
  int nOthers = -1;
  // The other slots face 180 degrees away from slot 1 and start at the entry direction plus 4,
  // modulo 8: entry 6 gives slot 1 a facing of 90, the others 270 and start 2.
  switch (nEntryDirection) {
    case 0: fSlot1 = 180.0f, fOthers = 0.0f, nOthers = 4; break;
    case 2: fSlot1 = 270.0f, fOthers = 90.0f, nOthers = 6; break;
    case 4: fSlot1 = 0.0f, fOthers = 180.0f, nOthers = 0; break;
    case 6: fSlot1 = 90.0f, fOthers = 270.0f, nOthers = 2; break;
    default: break;
  }
  for (int i = 0; i < 4; ++i) {
    info.m_Facings[i].SetHeading(i == 1 ? fSlot1 : fOthers);
    info.m_nStartDirections[i] = i == 1 ? nEntryDirection : nOthers;
  }
  return nEntryDirection;
}

void CBattleSides::FillRecord(CTctcInfo& info, CCampaignData& campaign, int32_t nMission) const {
  info.m_nNumArmies = m_nCountA + m_nCountB;
  info.m_pCampaignData = &campaign;
  info.m_nTrailingIDs[0] = m_apA[0] ? m_apA[0]->m_nID : -1;
  info.m_nTrailingIDs[1] = m_apB[0] ? m_apB[0]->m_nID : -1;
  std::vector<int32_t> used;
  for (int i = 0; i < 4; ++i) {
    CWorldArmy* pArmy = GetSlotArmy(i);
    // An empty slot is skipped whole, so its entries in the record keep what they held before the
    // call.
    if (!pArmy) continue;
    CMissionObjectives objectives;
    campaign.GetMissionObjectives(nMission, i, objectives);
    pArmy->m_battleEndConditions.m_dwFlags = static_cast<uint32_t>(objectives.m_dwFlags);
    pArmy->m_battleEndConditions.m_nFrameLimit = objectives.m_nTimeLimit;
    pArmy->m_battleEndConditions.m_lstIDs = objectives.m_listArmyIndexes;
    info.m_mapArmyStrength.SetAt(static_cast<uint32_t>(pArmy->m_nID),
                                 static_cast<uint32_t>(pArmy->GetStrength(true, true)));
    info.m_mapArmyTroops.SetAt(static_cast<uint32_t>(pArmy->m_nID),
                               static_cast<uint32_t>(pArmy->GetTroops(-1)));
    const CNation* pNation = pArmy->GetNation();
    info.m_nNationIDs[i] = pArmy->GetNationID();
    info.m_eCivilizations[i] = pArmy->m_pBaseCastle ? pArmy->m_pBaseCastle->GetCulture() : -1;
    info.m_nNationColors[i] = pNation ? pNation->m_nColourID : 0;
    info.m_nNationFlagIDs[i] = pNation ? pNation->m_nFlagID : 0;
    info.m_nMorales[i] = pArmy->GetMorale();
    info.m_nLordIDs[i] = pArmy->m_nCommanderID;
    CPlayer& player = info.m_PlayerSet.m_aPlayers[i];
    player.m_nSlot = i;
    // The player's side doubles as a slot number because slots 0 and 1 hold the first armies.
    // CDDModeTctc::DeployAllArmies deploys armies of control type 1 by itself.
    player.m_nControlType = i == m_nPlayerSide ? 0 : 1;
    player.m_nPlayerID = g_nLocalPlayerID;
    const bool bEven = i % 2 == 0;
    // 1 marks the same side (the army itself included), 3 the opposing one and 0 an absent second
    // army: with two armies against one, slot 0 gets 1, 3, 1, 0.
    player.m_nRelations[0] = bEven ? 1 : 3;
    player.m_nRelations[1] = bEven ? 3 : 1;
    player.m_nRelations[2] = m_nCountA > 1 ? (bEven ? 1 : 3) : 0;
    player.m_nRelations[3] = m_nCountB > 1 ? (bEven ? 3 : 1) : 0;
    used.push_back(info.m_nNationColors[i]);
  }
  // An ally wearing the player's colour takes a colour nobody wears.
  const int p = m_nPlayerSide;
  // This needs its own pass: the draw must avoid the colours of every filled slot, including those
  // after the ally's. An opponent in the player's colour keeps it, as only relation 1 gets this
  // far.
  for (int i = 0; i < 4; ++i) {
    if (i == p || !GetSlotArmy(i)) continue;
    if (info.m_PlayerSet.m_aPlayers[p].m_nRelations[i] != 1) continue;
    if (info.m_nNationColors[i] != info.m_nNationColors[p]) continue;
    if (used.size() >= 18) break;  // every colour taken: the draw would never end
    int32_t c;
    do c = RandomInt(0, 17, 0, __FILE__, __LINE__);
    while (std::find(used.begin(), used.end(), c) != used.end());
    info.m_nNationColors[i] = c;
    used.push_back(c);
  }
}
