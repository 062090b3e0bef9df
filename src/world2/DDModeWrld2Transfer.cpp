// A castle of the second map changes hands: peacefully or by conquest. The engagement's territory
// takes the new owner's flag, armies without living persons go, and the player learns of an
// eliminated clan or a moved capital; without castles left the player's sub-campaign ends.
#include <memory>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgCapitalMoved.h"
#include "campaigndlg/DlgNationEliminated.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Territory.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "world2/DDModeWrld2.h"

namespace {

// Neutral holders and nations without a colour are never announced.
bool IsAnnounced(const CNation& n) { return n.m_nColourID != NATION_COLOUR_WHITE && n.m_nColourID != -1; }

}  // namespace

int CDDModeWrld2::GetConqueredCastlePolicy(const CNation& /*nation*/) {
  // Every clan dismisses the office holders it finds, as computer nations do on the campaign map.
  return WRLD2_CONQUERED_DISMISS_OFFICIALS;
}

void CDDModeWrld2::RemoveEmptyWorldArmies() {
  if (!m_pCampaignData) return;
  std::vector<CWorldArmy*> empty;
  for (CWorldArmy* p : m_pCampaignData->m_worldArmyList.m_lstArmies)
    if (p && p->m_listPersons.GetCount(true) == 0) empty.push_back(p);
  for (CWorldArmy* p : empty) m_pCampaignData->DeleteWorldArmy(p);
}

void CDDModeWrld2::ChangeCityClan(CCastle* pCastle, int32_t nNewNationID, bool bMilitary, bool bNoCapitalMessage,
                                  CPerson* /*pPerson*/) {
  LogMessage(LOG_ERROR, "CDDModeWrld::ChangeCityClan - start\n");
  if (!pCastle || !m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  c.DataLooksGood();
  if (pCastle->GetNationID() != nNewNationID) {
    CNation* pNew = c.m_nationList.GetNationByID(nNewNationID);
    if (pNew) {
      CNation* pOld = pCastle->m_pNation;
      const int32_t nOldID = pCastle->GetNationID();
      std::unique_ptr<CDDDialog> pEliminated;
      if (pOld && IsAnnounced(*pOld))
        pEliminated = std::make_unique<CDlgNationEliminated>(
            !bMilitary, pOld, pNew,
            bMilitary ? "LOCALTEXT_Irda_WRLD_NATIONELIM_MSG_MILITARY" : "LOCALTEXT_Irda_WRLD_NATIONELIM_MSG_PEACEFUL");
      const bool bOldAnnounced = pOld && IsAnnounced(*pOld);
      const bool bOldNeutral = pOld && pOld->m_nColourID == NATION_COLOUR_WHITE;
      CCastle* pNewCapital = pCastle->ChangeOwner(pNew, bMilitary ? 0.9 : 0.25, bMilitary);
      if (GAME_GetVariant() == EGameVariant::Brask) {
        if (CTerritory* t = c.m_territoryList.FindById(m_nEventTerritoryId)) t->m_nNationID = nNewNationID;
        SetRegionFlag(m_nEventTerritoryId);
      }
      RemoveEmptyWorldArmies();
      CNation* pOldStill = c.m_nationList.GetNationByID(nOldID);
      if (pOldStill && c.m_nFallenPlayerRulerID == -1) {
        if (pNewCapital && pOld && !bOldNeutral && !bNoCapitalMessage)
          m_listPendingDialogs.AddTail(new CDlgCapitalMoved(pCastle, pNewCapital, pOldStill, pNew));
      } else if (!OwnsAnyCastle(c.m_nPlayerNationID) || c.m_nFallenPlayerRulerID != -1) {
        // The player's clan is gone: the sub-campaign ends here.
        c.DataLooksGood();
        SignalModeChange(MODE_CMPGNEND);
        return;
      } else if (pEliminated && bOldAnnounced) {
        m_listPendingDialogs.AddTail(pEliminated.release());
      }
    }
    c.DataLooksGood();
    // A computer clan's conquest: the castle's office holders are dealt with by its policy.
    if (bMilitary && pNew && nNewNationID != c.m_nPlayerNationID) {
      switch (GetConqueredCastlePolicy(*pNew)) {
        case WRLD2_CONQUERED_REMOVE_OFFICIALS: pCastle->RemoveOfficials(0); break;
        case WRLD2_CONQUERED_DISMISS_OFFICIALS: pCastle->ReleaseOfficials(); break;
        default: break;
      }
    }
  }
  LogMessage(LOG_ERROR, "CDDModeWrld::ChangeCityClan - end\n");
  c.DataLooksGood();
}
