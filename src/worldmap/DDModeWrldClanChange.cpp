// Castles changing hands on the campaign map: by conquest or by treaty (ChangeCityClan), whole
// nations merging into others (annexation and the nations that ask to join), and what the map
// and the computer's armies do about it.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgCapitalMoved.h"
#include "campaigndlg/DlgNationEliminated.h"
#include "campaigndlg/DlgNewNation.h"
#include "dialogs/DDDlgCapturedCityPersonnelChoice.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "worldmap/DDModeWrldPanelIds.h"
#include "menus/records/CmpgnEndInfo.h"
#include "worldmap/DDModeWrld.h"

namespace {
// The neutral colour: a nation of it ends without a notice.
constexpr int32_t kNeutralColour = 10;
// Shares of the castle's goods the new owner keeps... after a conquest and a peaceful change.
constexpr double kLootConquest = 0.95;
constexpr double kLootPeaceful = 0.25;
// A plundering conqueror leaves what a peaceful change leaves, and his army takes the recruits.
constexpr double kLootPlundered = 0.25;

const char* ClanTextPrefix() { return CCampaignTurn::ClanTextPrefix(); }
std::string ClanNationLabel(const CNation* pNation) { return CCampaignTurn::NationLabel(pNation); }
}  // namespace

void CDDModeWrld::ChangeCityClan(CCastle* pCastle, int32_t nNewNationID, bool bMilitary,
                                 bool bSuppressCapitalMoved, CPerson* pConqueror) {
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::ChangeCityClan\n");
  if (!pCastle || !m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  c.DataLooksGood();
  CNation* pNew = FindNation(nNewNationID);
  CNation* pOld = pCastle->m_pNation;
  if (!pNew || pOld == pNew) {
    LogMessage(LOG_ERROR, "CDDModeWrld::ChangeCityClan - end\n");
    c.DataLooksGood();
    return;
  }
  const int32_t nOldID = pOld ? pOld->m_nID : -1;
  const bool bOldNeutral = !pOld || pOld->m_nColourID == kNeutralColour || pOld->m_nColourID < 0;
  const CCastle* pOldCapital = pOld ? pOld->GetCapital() : nullptr;
  const std::string strOld = ClanNationLabel(pOld), strNew = ClanNationLabel(pNew);
  const bool bQuiet = m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer;
  // The old nation's castles before the change, for the display afterwards.
  const std::vector<int32_t> oldCastleIDs = CastleIDsOf(pOld);

  // A fallen lord may find refuge; the question to the player waits for the old nation's end.
  CDDDialog* pRescue = TakeInFallenLord(pOld, pNew);

  // The notice of the old nation's end, prepared while it still exists.
  CDlgNationEliminated* pElimination = nullptr;
  const std::string strElimKey =
      std::string(ClanTextPrefix()) + (bMilitary ? "WRLD_NATIONELIM_MSG_MILITARY" : "WRLD_NATIONELIM_MSG_PEACEFUL");
  if (!bOldNeutral && !bQuiet)
    pElimination = new CDlgNationEliminated(false, pOld, pNew, strElimKey.c_str());
  const uint32_t dwAlertBefore = m_dwAlertFlags;
  if (!bOldNeutral) {
    PlaceAlertOnMiniMap(pCastle);
    m_dwAlertFlags |= bMilitary ? WRLD_ALERT_NATION_CONQUERED : WRLD_ALERT_PEACEFUL_CHANGE;
  }

  double dLoot = bMilitary ? kLootConquest : kLootPeaceful;
  if (bMilitary && pConqueror && (pNew->m_nAbilityFlags & NATION_ABILITY_PLUNDER)) {
    // The recruits go to the conqueror's army, full units a person; those it cannot take are lost.
    if (CWorldArmy* pArmy = c.m_worldArmyList.FindByPersonID(pConqueror->m_nID)) {
      const int nRecruits = pCastle->GetResourceAmount(CASTLE_RESOURCE_RECRUITS);
      pArmy->DistributeRecruits(0, nRecruits, 100);
      pCastle->AddResource(-nRecruits, CASTLE_RESOURCE_RECRUITS, false);
    }
    dLoot = kLootPlundered;
  }
  CCastle* pNewCapital = pCastle->ChangeOwner(pNew, 1.0 - dLoot, bMilitary);
  ++m_turn.m_nClanChangeCount;
  m_turn.QueueNotice(bMilitary ? "castle conquered" : "castle handed over",
              std::string(pCastle->m_strName.GetString()) + " from " + strOld + " to " + strNew);

  CNation* pOldNow = FindNation(nOldID);
  ShowCastleChangedHands(*pCastle, pOldNow, pNewCapital, oldCastleIDs);

  if (pOldNow) {
    // The nation lives on: no end notice, a capital-moved notice when the capital moved.
    delete pElimination;
    delete pRescue;
    if (!(dwAlertBefore & WRLD_ALERT_NATION_CONQUERED)) m_dwAlertFlags &= ~WRLD_ALERT_NATION_CONQUERED;
    if (!(dwAlertBefore & WRLD_ALERT_PEACEFUL_CHANGE)) m_dwAlertFlags &= ~WRLD_ALERT_PEACEFUL_CHANGE;
    if (!bOldNeutral && !bSuppressCapitalMoved && pNewCapital && pNewCapital != pOldCapital) {
      m_turn.QueueNotice("capital moved", strOld + " to " + std::string(pNewCapital->m_strName.GetString()));
      if (!bQuiet)
        m_pendingDialogs.AddTail(new CDlgCapitalMoved(pCastle, pNewCapital, pOldNow, pNew));
    }
  } else {
    if (pElimination) {
      // The old nation is gone: the notice must not reach back to it.
      pElimination->m_pEliminatedNation = nullptr;
    }
    // The player's nation gone, or the campaign's end already on its way: nothing more is told.
    if ((!FindNation(c.m_nPlayerNationID) && !m_turn.m_bAllNationsByComputer) || m_bCampaignOver) {
      delete pElimination;
      delete pRescue;
      LeaveWorldMode(MODE_CMPGNEND, false);
      LogMessage(LOG_ERROR, "CDDModeWrld::ChangeCityClan - end\n");
      return;
    }
    if (!bOldNeutral) m_turn.QueueNotice(strElimKey, strOld + " by " + strNew);
    if (pElimination) m_pendingDialogs.AddTail(pElimination);
    if (pRescue) {
      c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] |= WRLD_CLAN2_REFUGE_GRANTED;
      m_pendingDialogs.AddTail(pRescue);
    }
  }

  ReplanComputerArmyRoutes(-1);
  c.DataLooksGood();

  // The officials of a conquered castle.
  if (bMilitary) {
    CNation* pNewNow = FindNation(nNewNationID);
    if (pNewNow && nNewNationID != c.m_nPlayerNationID) {
      // The computer nation chooses as harshly as its ruler is aggressive.
      TreatCapturedPersonnel(pCastle, pNewNow->ChooseCapturedPersonnelFate());
    } else if (pNewNow) {
      AskCapturedCityPersonnel(pCastle);
    }
  }
  LogMessage(LOG_ERROR, "CDDModeWrld::ChangeCityClan - end\n");
  c.DataLooksGood();
}

void CDDModeWrld::ShowCastleChangedHands(CCastle& castle, CNation* pOld, CCastle* pNewCapital,
                                         const std::vector<int32_t>& oldCastleIDs) {
  if (!m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  const bool bScene = GetScrollScene() != nullptr;
  auto showCastle = [&](CCastle& k) {
    if (!bScene) return;
    UpdateCastleIcons(k);
    for (CWorldArmy* pArmy : k.m_listArmies.m_lstArmies)
      if (pArmy) UpdateArmySprite(pArmy, -1);
  };
  showCastle(castle);
  if (bScene)
    for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies)
      if (pArmy && (pArmy->GetNationID() == castle.GetNationID() || (pOld && pArmy->GetNationID() == pOld->m_nID)))
        UpdateArmySprite(pArmy, -1);
  if (pOld && pNewCapital) {
    // The old nation's armies look to their new capital: fresh sprites, contacts where they
    // stand, and their supplies shared out from the capital's stores.
    showCastle(*pNewCapital);
    const std::vector<CWorldArmy*> armies(pOld->m_listWorldArmies.m_lstArmies.begin(),
                                          pOld->m_listWorldArmies.m_lstArmies.end());
    for (CWorldArmy* pArmy : armies)
      if (pArmy && c.m_worldArmyList.Contains(pArmy)) m_turn.Engagements().CheckArmyContact(pArmy);
    pNewCapital->ShareSuppliesAmongArmies();
    for (CCastle* k : c.m_castleList.m_lstCastles)
      if (k && k != pNewCapital) k->ShareSuppliesAmongArmies();
  }
  // The old nation's castles, the ones it lost before and the ones it keeps.
  for (int32_t nID : oldCastleIDs)
    if (CCastle* k = c.m_castleList.FindByID(nID); k && k != &castle) showCastle(*k);
  UpdateCastleSprites(nullptr);
}

std::vector<int32_t> CDDModeWrld::CastleIDsOf(const CNation* pNation) {
  std::vector<int32_t> ids;
  if (pNation)
    for (const CCastle* k : pNation->m_castleList.m_lstCastles)
      if (k) ids.push_back(k->m_nID);
  return ids;
}

void CDDModeWrld::ReplanComputerArmyRoutes(int32_t nNationID) {
  if (!m_pCampaignData) return;
  const int32_t nPlayer = m_pCampaignData->m_nPlayerNationID;
  for (CWorldArmy* pArmy : m_pCampaignData->m_worldArmyList.m_lstArmies) {
    if (!pArmy || pArmy->m_listPath.IsEmpty()) continue;
    const int32_t nArmyNation = pArmy->GetNationID();
    if (nNationID != -1 && nArmyNation != nNationID) continue;
    if (nArmyNation == nPlayer && !pArmy->m_bComputerControlled) continue;
    m_turn.Routes().ReplanArmyRoute(pArmy);
  }
}

void CDDModeWrld::OnNationAsksToJoin(CNation& joining, bool /*bSurrender*/) {
  // Irda's question comes without the alert.
  if (!GAME_IsIrda()) {
    PlaceAlertOnMiniMap(joining.GetCapital());
    m_dwAlertFlags |= WRLD_ALERT_PEACEFUL_CHANGE;
  }
  QueueNationJoinQuestion(joining);
}

void CDDModeWrld::TreatCapturedPersonnel(CCastle* pCastle, ECapturedPersonnelFate eFate) {
  if (!pCastle) return;
  switch (eFate) {
    case CAPTURED_REMOVE_ALL:
      pCastle->RemoveAllPersons(0);
      break;
    case CAPTURED_REMOVE_OFFICIALS:
      pCastle->RemoveOfficials(0);  // the others lose 25 satisfaction
      break;
    case CAPTURED_DISMISS_OFFICIALS:
      pCastle->LowerPersonnelSatisfaction();  // the officials lose 10, the others 5
      pCastle->ReleaseOfficials();
      break;
  }
}

void CDDModeWrld::AskCapturedCityPersonnel(CCastle* pCastle) {
  if (!pCastle || !m_pCampaignData) return;
  const EGameVariant eVariant = GAME_GetVariant();
  const bool bAsks = eVariant == EGameVariant::Irda || eVariant == EGameVariant::Ulvo;
  // Without a player to ask (or where the build asks nothing) the officials lose their posts.
  if (!bAsks || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) {
    pCastle->ReleaseOfficials();
    CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
    if (CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr) pRuler->AdjustVirtue(1);
    return;
  }
  const std::string strPrefix = std::string(ClanTextPrefix()) + "WRLD_CAPTURED_CITY_PERSONNEL_";
  CIntList options;
  for (const char* pszOption : {"OPTION_KILL", "OPTION_KEEP_GOV", "OPTION_DO_NOTHING"})
    options.AddTail(g_pLocalTextManager ? g_pLocalTextManager->FindByTag((strPrefix + pszOption).c_str()) : -1);
  const std::string strQuestion = strPrefix + "QUESTION";
  auto* pQuestion = new CDDDlgCapturedCityPersonnelChoice(strQuestion.c_str(), pCastle->GetGovernor(false),
                                                          options, false, CPoint2i(510, 295),
                                                          CPoint2i(488, 290), false, 2);
  pQuestion->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(strQuestion.c_str()) : -1;
  pQuestion->m_anOwnerData[0] = pCastle->m_nID;
  m_pendingDialogs.AddTail(pQuestion);
}

void CDDModeWrld::OnNewNation(CNation& nation, CNation* pFormer, bool bTellPlayer) {
  m_dwAlertFlags |= WRLD_ALERT_NEW_NATION;
  if (GetScrollScene()) {
    ReloadNationFlagImages(&nation);
    UpdateCastleSprites(nullptr);
    UpdateInfluenceMap();
    if (const CCastle* pCapital = nation.GetCapital()) PlaceAlertOnMiniMap(pCapital);
  }
  // The notice comes before what else waits.
  if (bTellPlayer) m_pendingDialogs.m_lstDialogs.push_front(new CDlgNewNation(&nation, pFormer));
}

void CDDModeWrld::LeaveWorldMode(int32_t nMode, bool bEndCode) {
  if (nMode != MODE_CMPGNEND || m_bCampaignOver || !m_bModeChangeAllowed) return;
  m_bCampaignOver = true;
  if (m_pCampaignData && !m_bCampaignHandedOver) {
    // The campaign-end screen takes the campaign over with its record: won when the player did
    // not give up, still holds a castle and no fallen ruler waits for his successor.
    CCampaignData& c = *m_pCampaignData;
    auto* pInfo = new CCmpgnEndInfo;
    pInfo->m_bRulerRetired = bEndCode;
    pInfo->m_bVictory = !bEndCode && NationHasCastle(c.m_nPlayerNationID) && c.m_nFallenPlayerRulerID == -1;
    pInfo->m_pCampaignData = &c;
    if (c.GetInstalledInterface() == this) c.SetCampaignInterface(nullptr, false);
    m_bCampaignHandedOver = true;
    if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
    m_pInterModeData->SetData(pInfo);
  }
  SignalModeChange(MODE_CMPGNEND);
}
