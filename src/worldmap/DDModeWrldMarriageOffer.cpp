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

namespace {

constexpr uint32_t kAlertMarriage = 0x100;

}  // namespace

CDDDialog* CDDModeWrld::ShowMarriageOffer(CNation& offering, CNation& player) {
  if (!m_pCampaignData || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer || &offering == &player) return nullptr;
  if (FindNation(offering.m_nID) != &offering || FindNation(player.m_nID) != &player) return nullptr;
  CPersonList pair;
  offering.FindMarriagePair(&player, pair);
  if (pair.GetCount(false, false) < 2) return nullptr;
  CPerson* pBride = nullptr;
  CPerson* pGroom = nullptr;
  for (CPerson* p : pair.m_lstPersons)
    if (p) (p->m_bMale ? pGroom : pBride) = p;
  if (!pBride || !pGroom) return nullptr;
  const char* pszKey = GAME_IsIrda() ? "LOCALTEXT_Irda_WRLD_MARRIAGE_OFFER" : "LOCALTEXT_STD_WRLD_MARRIAGE_OFFER";
  const std::string strBackground = FILE_AddVariantFolder("images\\wrld\\dlg_marriage_interface.BMP");
  auto* pOffer = new CDlgMarriageOffer(pGroom, pBride, 0, pszKey, strBackground.c_str(), this);
  pOffer->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
  pOffer->m_anOwnerData[0] = pGroom->m_nID;
  pOffer->m_anOwnerData[1] = pBride->m_nID;
  pOffer->m_anOwnerData[2] = 0;
  m_dwAlertFlags |= kAlertMarriage;
  PlaceAlertOnMiniMap(offering.GetCapital());
  ShowOrQueueDialog(pOffer);
  return pOffer;
}
