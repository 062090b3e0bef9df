// A computer nation's marriage offer to the player: a woman of the offering nation and a man of
// the player's nation are put to the player as a couple; the answer is applied when the question
// closes.
#include "campaign/CampaignData.h"
#include "campaigndlg/DlgMarriageOffer.h"
#include "engine2d/text/LocalTextManager.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"

CDDDialog* CDDModeWrld::ShowMarriageOffer(CNation& offering, CNation& player) {
  m_pLastQuestionDialog = nullptr;
  m_turn.AskMarriageOffer(offering, player);
  return m_pLastQuestionDialog;
}

void CDDModeWrld::OnMarriageOffer(const SCampaignQuestion& q, CNation& offering, CNation& /*player*/) {
  if (!m_pCampaignData) return;
  CPerson* pGroom = m_pCampaignData->m_personList.FindById(q.anValues[0]);
  CPerson* pBride = m_pCampaignData->m_personList.FindById(q.anValues[1]);
  if (!pGroom || !pBride) return;
  const std::string strBackground = FILE_AddVariantFolder("images\\wrld\\dlg_marriage_interface.BMP");
  auto* pOffer = new CDlgMarriageOffer(pGroom, pBride, 0, q.strKey.c_str(), strBackground.c_str(), this);
  pOffer->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(q.strKey.c_str()) : -1;
  pOffer->m_anOwnerData[0] = pGroom->m_nID;
  pOffer->m_anOwnerData[1] = pBride->m_nID;
  pOffer->m_anOwnerData[2] = 0;
  m_dwAlertFlags |= WRLD_ALERT_MARRIAGE_OFFER;
  PlaceAlertOnMiniMap(offering.GetCapital());
  AskQuestion(pOffer, q);
  ShowOrQueueDialog(pOffer);
}
