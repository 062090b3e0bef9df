// The quick battle of the main menu: two capitals of the start campaign raise an army each and
// fight on the battlefield of the scenario number.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "battlefield/Battlefield.h"
#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/Castle.h"
#include "deployment/BattleSides.h"
#include "menus/DDModeMenu.h"
#include "menus/DDModeMission.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "platform/Clock.h"
#include "persons/Territory.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/TextKeys.h"
#include "campaignturn/Wrld2Stages.h"

namespace {

int32_t QuickBattlePlayerNation(EGameVariant v) {
  switch (v) {
    case EGameVariant::Brask: return 12;
    case EGameVariant::Pemra:
    case EGameVariant::Ozul: return 1;
    default: return 7;
  }
}

// Pemra's numbers without a battlefield of their own start the first one.
int32_t ValidatePemraScenario(int32_t n) {
  if (n < 1 || (n >= 31 && n <= 50) || (n >= 66 && n <= 69) || n == 80 || n == 84 || n == 89 ||
      n == 90)
    return 1;
  return n;
}

// The territory of the scenario number on the second campaign map, in the campaign's list: its
// castle and owner as the map starts them, the player's own where he starts with it.
CTerritory* NewQuickBattleTerritory(CCampaignData& c, int32_t nScenario) {
  CTerritory* t = c.CreateTerritory(nScenario);
  t->AssignBraskCastle();
  t->AssignBraskNation();
  const std::vector<int32_t>& owned = Wrld2StartOwnedTerritories();
  if (std::find(owned.begin(), owned.end(), nScenario) != owned.end()) t->m_nNationID = c.m_nPlayerNationID;
  return t;
}

}  // namespace

CTctcInfo* CDDModeMenu::BuildQuickBattle(std::string& strReason) {
  const EGameVariant v = GAME_GetVariant();
  std::unique_ptr<CCampaignData> pCampaign(CCampaignDataList::ReadStartCampaign());
  if (!pCampaign) {
    strReason = "the start master list holds no campaign 0";
    return nullptr;
  }
  CCampaignData& campaign = *pCampaign;
  campaign.m_nPlayerNationID = QuickBattlePlayerNation(v);
  if (v == EGameVariant::Brask) CDDModeMission::ReadCampaignFormationSet(campaign);
  // Everybody goes home first; the capitals raise the armies anew.
  campaign.m_worldArmyList.DisbandAll();
  const int32_t nMission = campaign.m_nMissionNumber;
  bool bCastle = false;
  int32_t nScenario = m_nScenarioNumber;
  const bool bSecondMap = v == EGameVariant::Brask && !g_bBuildClassicWorldMap;
  CTerritory* pTerritory = nullptr;
  if (bSecondMap) {
    if (nScenario < 1 || nScenario > 33) nScenario = 1;
    pTerritory = NewQuickBattleTerritory(campaign, nScenario);
  } else if (v == EGameVariant::Pemra) {
    nScenario = ValidatePemraScenario(nScenario);
    bCastle = nScenario >= 1 && nScenario <= 30;
  } else if (v == EGameVariant::Brask) {
    if (nScenario < 1 || nScenario > 60) nScenario = 59;
    bCastle = (nScenario >= 1 && nScenario <= 15) || (nScenario >= 33 && nScenario <= 54);
    // The library generator (the battle's sound variations) differs from one battle to the next.
    std::srand(static_cast<unsigned>(plat::GetLocalSeconds()));
  }
  m_nScenarioNumber = nScenario;
  const int32_t nFirstID = v == EGameVariant::Brask ? 12 : v == EGameVariant::Pemra ? 2 : -1;
  CNation* pFirst = campaign.m_nationList.GetNationByID(nFirstID);
  CNation* pSecond = pTerritory ? pTerritory->GetOwnerNation() : campaign.m_nationList.GetNationByID(9);
  if (!pFirst || !pSecond) {
    strReason = "the quick battle's nations are missing";
    return nullptr;
  }
  auto pInfo = std::make_unique<CTctcInfo>();
  if (pTerritory) {
    // No nation record keeps a chance of fighting off the territory's own field: a territory
    // with a castle is fought at its castle.
    if (pTerritory->m_nCastleID != -1) bCastle = true;
    pInfo->m_strTerrainDataName.AssignText(pTerritory->GetTerrainDataName(0).c_str());
  } else {
    pInfo->m_strTerrainDataName.AssignText(GAME_GetTerrainDataName(nScenario));
  }
  // The battlefield is read for its values only: the deployment screen loads its own by name.
  int nEntryDirection = -1;
  {
    CBattlefield field;
    (void)field.Init(pInfo->m_strTerrainDataName.GetString());
    pInfo->m_nBattlefieldType = field.m_Info.m_nBattlefieldNumber;
    pInfo->m_nBattlefieldParam = field.m_Info.m_nClimate;
    nEntryDirection = field.m_Info.m_nAttackDirection;
  }
  // One army a side: an empty capital is no side either.
  auto raise = [&](CNation* pNation, bool bPlayer) -> CWorldArmy* {
    CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
    if (!pCapital) return nullptr;
    pCapital->AddResource(1200, 1, false);
    pCapital->AddResource(120, 0, false);
    pCapital->AddResource(80, 2, false);
    const int32_t nRuler = pNation->GetRulerID(false);
    return bPlayer ? pCapital->ComputeArmyComposition(0, 5, 4, 24, false, 0, true, nRuler, 0, true, true, nullptr)
                   : pCapital->ComputeArmyComposition(0, bCastle ? 9349 : 9221, 4, 24, false, 0, true, nRuler, 0,
                                                      false, false, nullptr);
  };
  CNation* pPlayer = campaign.m_nationList.GetNationByID(campaign.m_nPlayerNationID);
  CBattleSides sides;
  CWorldArmy* pPlayerArmy = raise(pPlayer, true);
  CWorldArmy* pOther = nullptr;
  if (pFirst == pPlayer) {
    pOther = raise(pSecond, false);
    sides.Add(true, pPlayerArmy);
    sides.Add(false, pOther);
    sides.m_nPlayerSide = 0;
  } else {
    pOther = raise(pFirst, false);
    sides.Add(true, pOther);
    sides.Add(false, pPlayerArmy);
    sides.m_nPlayerSide = 1;
  }
  if (!pPlayerArmy || !pOther) {
    strReason = "a capital of the quick battle raised no army";
    return nullptr;
  }
  pInfo->m_nBattleKind = TCTC_KIND_QUICK;
  pInfo->m_nPersonsFileID = -1;
  pInfo->m_bCastleBattle = bCastle ? 1 : 0;
  pInfo->m_nEngagementValue = -1;
  CBattleSides::SetDirections(*pInfo, nEntryDirection);
  sides.FillRecord(*pInfo, campaign, nMission);
  if (pTerritory) {
    pInfo->m_nCastleID = pTerritory->m_nCastleID;
    pInfo->m_nTrailingIDs[2] = pTerritory->m_nID;
  }
  (void)pCampaign.release();  // the record refers to it; the deployment screen takes it over
  return pInfo.release();
}
