// The map's notices about other nations and its questions to the player about them: war
// declarations, broken treaties, covert missions against the player, nations that ask to join him and the
// treaties computer nations offer him.
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgConfirmTreaty.h"
#include "campaigndlg/DlgAINinjaMissionResult.h"
#include "campaigndlg/DlgBreakTreaty.h"
#include "campaigndlg/DlgConfirmNationJoinPlayer.h"
#include "campaigndlg/DlgDeclarationOfWar.h"
#include "engine2d/text/LocalTextManager.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/Treaty.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"

namespace {

constexpr int32_t kWarDeclarationKind = 5;
// The title code of the first palace rank.
constexpr int32_t kFirstPalaceRank = 0;
// Yes and No buttons, with their captions.
constexpr uint32_t kOfferButtons = 1539;

// One kind of treaty a computer nation offers the player.
struct TreatyOfferKind {
  int nKind;  // the foreign-policy code
  const char* pszStdKey;
  const char* pszIrdaKey;
  uint32_t dwAlert;  // the alert the offer raises; 0 for none
};
constexpr TreatyOfferKind kTreatyOffers[] = {
    {1, "LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER", "LOCALTEXT_Irda_WRLD_MILITARY_TREATY_OFFER", 0x2},
    {2, "LOCALTEXT_STD_WRLD_POLITICAL_TREATY_OFFER", "LOCALTEXT_Irda_WRLD_POLITICAL_TREATY_OFFER", 0x4},
    {3, "LOCALTEXT_STD_WRLD_TRADE_TREATY_OFFER", "LOCALTEXT_Irda_WRLD_TRADE_TREATY_OFFER", 0},
    {4, "LOCALTEXT_STD_WRLD_PEACE_TREATY_OFFER", "LOCALTEXT_Irda_WRLD_PEACE_TREATY_OFFER", 0x8},
};

}  // namespace

void CDDModeWrld::QueueWarDeclarations(const CNation& nation) {
  if (!m_pCampaignData || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return;
  CCampaignData& c = *m_pCampaignData;
  std::vector<CTreaty*> shown;
  for (CTreaty* t : c.m_treatyList.m_lstTreaties)
    if (t && t->m_nKind == kWarDeclarationKind && t->m_nNationID1 == nation.m_nID &&
        t->m_nNationID2 == c.m_nPlayerNationID)
      shown.push_back(t);
  // The alert points at the declaring nation's capital.
  if (!shown.empty()) {
    m_dwAlertFlags |= WRLD_ALERT_WAR_DECLARED;
    PlaceAlertOnMiniMap(nation.GetCapital());
  }
  for (CTreaty* t : shown) {
    auto* pNotice = new CDlgDeclarationOfWar(*t, &c);
    pNotice->m_bBlocking = false;
    m_pendingDialogs.AddTail(pNotice);
    c.m_treatyList.m_lstTreaties.remove(t);
    delete t;
  }
}

void CDDModeWrld::ShowMissionResult(const CNation& nation) {
  if (!m_pCampaignData || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return;
  CJob* pJob = nation.m_pPendingMission;
  if (!pJob || pJob->GetTargetNationID() != m_pCampaignData->m_nPlayerNationID) return;
  ShowOrQueueDialog(new CDlgAINinjaMissionResult(pJob, m_pCampaignData, CDlgAINinjaMissionResult::GetBackground(*pJob).c_str()));
}

CDDDialog* CDDModeWrld::QueueBrokenTreaties(CNation& nation) {
  if (!m_pCampaignData || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return nullptr;
  const int32_t nPlayer = m_pCampaignData->m_nPlayerNationID;
  if (nation.m_nID == nPlayer || nation.IsAtWarWithID(nPlayer)) return nullptr;
  CIntList kinds;
  nation.TakeBrokenTreatiesWith(nPlayer, kinds);
  if (kinds.IsEmpty()) return nullptr;
  m_dwAlertFlags |= WRLD_ALERT_TREATY_BROKEN;
  PlaceAlertOnMiniMap(nation.GetCapital());
  auto* pNotice = new CDlgBreakTreaty(&nation, kinds);
  pNotice->m_bBlocking = false;
  m_pendingDialogs.AddTail(pNotice);
  return pNotice;
}

void CDDModeWrld::QueueNationJoinQuestion(CNation& nation) {
  CNation* pPlayer = m_pCampaignData ? FindNation(m_pCampaignData->m_nPlayerNationID) : nullptr;
  if (!pPlayer || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return;
  const char* pszKey = CDlgConfirmNationJoinPlayer::GetMessageKey(nation, *pPlayer);
  auto* pQuestion = new CDlgConfirmNationJoinPlayer(&nation, pszKey);
  pQuestion->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
  pQuestion->m_anOwnerData[0] = nation.m_nID;
  m_pendingDialogs.AddTail(pQuestion);
}

CDDDialog* CDDModeWrld::ShowTreatyOffer(int nKind, CNation& offering, CNation& player) {
  if (!m_pCampaignData || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer || &offering == &player) return nullptr;
  // Only nations the campaign still holds make or receive an offer.
  if (FindNation(offering.m_nID) != &offering || FindNation(player.m_nID) != &player) return nullptr;
  const TreatyOfferKind* pKind = nullptr;
  for (const TreatyOfferKind& k : kTreatyOffers)
    if (k.nKind == nKind) pKind = &k;
  if (!pKind) return nullptr;
  const bool bIrda = GAME_IsIrda();
  const char* pszKey = bIrda ? pKind->pszIrdaKey : pKind->pszStdKey;
  const char* pszBackground = "images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithoutBubble.bmp";
  uint32_t dwAlert = pKind->dwAlert;
  // A ruler of the first palace rank has his prime minister offer the alliance. Its answer
  // clears no alert, so it raises none that would stay lit.
  const CPerson* pRuler = offering.GetRuler(false);
  if (nKind == 1 && pRuler && pRuler->m_nTitle == kFirstPalaceRank) {
    pszBackground = "images\\wrld\\wrld_dlg_bkgnd_treatyOfferMilitaryWithCoordAttk.bmp";
    pszKey = "LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER_PRIME_MINISTER";
    dwAlert = 0;
  }
  CPerson* pEnvoy = offering.GetPrimeMinister(false);
  const EGameVariant eVariant = GAME_GetVariant();
  const bool bRollover = eVariant != EGameVariant::Ulvo && eVariant != EGameVariant::Irda;
  auto* pOffer = new CDDDlgConfirmTreaty(
      pEnvoy, &offering, &player, this, bIrda ? CPoint2i(200, 122) : CPoint2i(213, 171),
      std::string(FILE_AddVariantFolder(pszBackground)).c_str(), 215, 216,
      bIrda ? CPoint2i(37, 28) : CPoint2i(65, 27), CPoint2i(333, 298), CPoint2i(433, 298), pszKey, false,
      bRollover, false, kOfferButtons);
  pOffer->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
  pOffer->m_anOwnerData[0] = offering.m_nID;
  pOffer->m_anOwnerData[1] = player.m_nID;
  pOffer->m_anOwnerData[2] = pEnvoy ? pEnvoy->m_nID : -1;
  if (dwAlert) {
    m_dwAlertFlags |= dwAlert;
    PlaceAlertOnMiniMap(offering.GetCapital());
  }
  m_pendingDialogs.AddTail(pOffer);
  return pOffer;
}
