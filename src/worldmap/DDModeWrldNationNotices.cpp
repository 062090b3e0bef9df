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

// Yes and No buttons, with their captions.
constexpr uint32_t kOfferButtons = 1539;

}  // namespace

// Tells the player of each treaty in declarations, one dialog apiece, under a single alert for the
// whole batch. The guard comes before any change, so without campaign data, in auto play, with all
// nations run by the computer or for an empty list neither the alert nor the mini map is touched,
// and no alert is raised without a notice queued behind it.
void CDDModeWrld::QueueWarDeclarations(const CNation& nation, const std::vector<CTreaty>& declarations) {
  if (!m_pCampaignData || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer || declarations.empty()) return;
  // The alert points at the declaring nation's capital.
  m_dwAlertFlags |= WRLD_ALERT_WAR_DECLARED;
  PlaceAlertOnMiniMap(nation.GetCapital());
  for (const CTreaty& t : declarations) {
    auto* pNotice = new CDlgDeclarationOfWar(t, m_pCampaignData);
    pNotice->m_bBlocking = false;
    m_pendingDialogs.AddTail(pNotice);
  }
}

// Reports a mission only when its target is the player's own nation; the nation passed in is the
// one that holds the job. Unlike the treaty notices this raises no alert and leaves the choice
// between showing now and queueing to ShowOrQueueDialog.
void CDDModeWrld::ShowMissionResult(const CNation& nation) {
  if (!m_pCampaignData || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return;
  CJob* pJob = nation.m_pPendingMission;
  if (!pJob || pJob->GetTargetNationID() != m_pCampaignData->m_nPlayerNationID) return;
  ShowOrQueueDialog(new CDlgAINinjaMissionResult(pJob, m_pCampaignData, CDlgAINinjaMissionResult::GetBackground(*pJob).c_str()));
}

// All broken kinds share one dialog, where war declarations get one each. The returned pointer is
// the same object that now sits in m_pendingDialogs, and it is null when nothing was queued, so
// callers must check it.
CDDDialog* CDDModeWrld::QueueBrokenTreaties(CNation& nation, const CIntList& kinds) {
  if (!m_pCampaignData || m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer || kinds.IsEmpty()) return nullptr;
  m_dwAlertFlags |= WRLD_ALERT_TREATY_BROKEN;
  PlaceAlertOnMiniMap(nation.GetCapital());
  auto* pNotice = new CDlgBreakTreaty(&nation, kinds);
  pNotice->m_bBlocking = false;
  m_pendingDialogs.AddTail(pNotice);
  return pNotice;
}

void CDDModeWrld::QueueNationJoinQuestion(const SCampaignQuestion& q, CNation& nation) {
  auto* pQuestion = new CDlgConfirmNationJoinPlayer(&nation, q.strKey.c_str());
  // The dialog's id is the text's index found by its tag, or -1 when there is no text manager; the
  // joining nation travels in owner data 0.
  pQuestion->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(q.strKey.c_str()) : -1;
  pQuestion->m_anOwnerData[0] = nation.m_nID;
  AskQuestion(pQuestion, q);
  m_pendingDialogs.AddTail(pQuestion);
}

uint32_t CDDModeWrld::TreatyOfferAlert(const SCampaignQuestion& q) {
  // A prime minister's offer clears no alert, so it raises none that would stay lit.
  if (q.strKey == "LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER_PRIME_MINISTER") return 0;
  // Each known value maps to its double, so 4 gives 0x8. Any other value gives 0, which
  // OnTreatyOffer takes as "no alert".
  switch (q.anValues[3]) {
    case 1: return 0x2;
    case 2: return 0x4;
    case 4: return 0x8;
    default: return 0;
  }
}

CDDDialog* CDDModeWrld::ShowTreatyOffer(int nKind, CNation& offering, CNation& player) {
  // The dialog comes back through this member and not as a result of AskTreatyOffer. Without the
  // reset, a call that puts no question would return the dialog of an earlier one.
  m_pLastQuestionDialog = nullptr;
  m_turn.AskTreatyOffer(nKind, offering, player);
  return m_pLastQuestionDialog;
}

void CDDModeWrld::OnTreatyOffer(const SCampaignQuestion& q, int /*nMatter*/, CNation& offering, CNation& player) {
  const bool bIrda = GAME_IsIrda();
  const bool bPrimeMinister = q.strKey == "LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER_PRIME_MINISTER";
  const char* pszBackground = bPrimeMinister ? "images\\wrld\\wrld_dlg_bkgnd_treatyOfferMilitaryWithCoordAttk.bmp"
                                             : "images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithoutBubble.bmp";
  CPerson* pEnvoy = m_pCampaignData ? m_pCampaignData->m_personList.FindById(q.anValues[2]) : nullptr;
  const EGameVariant eVariant = GAME_GetVariant();
  const bool bRollover = eVariant != EGameVariant::Ulvo && eVariant != EGameVariant::Irda;
  auto* pOffer = new CDDDlgConfirmTreaty(
      pEnvoy, &offering, &player, this, bIrda ? CPoint2i(200, 122) : CPoint2i(213, 171),
      std::string(FILE_AddVariantFolder(pszBackground)).c_str(), 215, 216,
      bIrda ? CPoint2i(37, 28) : CPoint2i(65, 27), CPoint2i(333, 298), CPoint2i(433, 298), q.strKey.c_str(), false,
      bRollover, false, kOfferButtons);
  pOffer->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(q.strKey.c_str()) : -1;
  // The first three values go with the dialog; the third is also the envoy's person id looked up
  // above. The fourth is not stored here, it only selects the alert.
  pOffer->m_anOwnerData[0] = q.anValues[0];
  pOffer->m_anOwnerData[1] = q.anValues[1];
  pOffer->m_anOwnerData[2] = q.anValues[2];
  // The mini map is marked only together with a flag, so an offer without an alert is queued
  // silently.
  if (const uint32_t dwAlert = TreatyOfferAlert(q)) {
    m_dwAlertFlags |= dwAlert;
    PlaceAlertOnMiniMap(offering.GetCapital());
  }
  AskQuestion(pOffer, q);
  m_pendingDialogs.AddTail(pOffer);
}
