// Rebellions: once a cycle, after the scripted events, the best general of one castle may rise
// against his ruler. He takes the castle to a nation at war with his own, or founds a new nation
// with it; the player hears of it through the rebellion notice.
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// The Quelm clan's castle that stays loyal before 1560 in the variants with the clan story.
constexpr int32_t kLoyalCastleID = 14;
constexpr int32_t kLoyalUntilYear = 1560;
// A rebel who is not the castle's governor rises in one case of five.
constexpr int kNonGovernorChance = 20;
// A candidate goes on in one case of four.
constexpr int kCandidateChance = 75;
constexpr int kRebellionThreshold = 49;
// A rebel with full support founds a nation of his own in this many cases of 100.
constexpr int kNewNationChanceBrask = 20;
constexpr int kNewNationChance = 100;
// A defector's loyalty to his new ruler.
constexpr int kDefectorLoyalty = 75;

int Roll() { return RandomInt(1, 100, 0, __FILE__, __LINE__); }

// The Dorrim ruler's family: its generals rebel only after one of the family has.
bool IsDorrimFamily(const CPerson* p) { return p && p->m_nFatherID == CampaignIds::kDorrimLord; }

}  // namespace

void CCampaignTurn::CheckForRebellions() {
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  const EGameVariant v = GAME_GetVariant();
  const bool bClanStory = v == EGameVariant::Irda || v == EGameVariant::Brask;
  // The list may change when a rebellion happens; the loop ends there.
  for (CCastle* pCastle : c.m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    CPerson* pRebel = pCastle->GetBestGeneral();
    if (pRebel && !pRebel->ConfirmGovernorJob() && Roll() > kNonGovernorChance) pRebel = nullptr;
    if (pRebel && pRebel->IsRuler()) continue;
    if (bClanStory && pCastle->m_nID == kLoyalCastleID &&
        pCastle->GetNationID() == CampaignIds::kQuelm && c.m_date.m_nYear < kLoyalUntilYear)
      continue;
    if (!pRebel) continue;
    if (Roll() <= kCandidateChance) continue;
    if (v == EGameVariant::Irda && pCastle->GetNationID() == CampaignIds::kDorrim) {
      const CNation* pDorrim = FindNation(CampaignIds::kDorrim);
      const CPerson* pRuler = pDorrim ? pDorrim->GetRuler(false) : nullptr;
      if (IsDorrimFamily(pRuler) && !IsDorrimFamily(pRebel) &&
          !(c.m_dwEventFlags[CCampaignEvents::kEventWordClan2] & CCampaignEvents::kClan2DorrimRebellion))
        continue;
    }
    int nSupport = 0;
    if (!pRebel->ConsiderRebellion(&nSupport, kRebellionThreshold, false, false)) continue;
    CarryOutRebellion(pCastle, pRebel, nSupport);
    return;
  }
}

void CCampaignTurn::CarryOutRebellion(CCastle* pCastle, CPerson* pRebel, int nSupport) {
  CCampaignData& c = *m_pCampaign;
  const EGameVariant v = GAME_GetVariant();
  const int32_t nPlayer = c.m_nPlayerNationID;
  const int32_t nOrigID = pRebel->m_nNationID;
  CCampaignTurnHooks::SRebellion shown;
  shown.pRebel = pRebel;
  shown.pCastle = pCastle;
  if (const CNation* pFormer = FindNation(nOrigID)) {
    shown.nFormerFlag = pFormer->m_nFlagID;
    shown.nFormerColour = pFormer->m_nColourID;
    shown.strFormerName = pFormer->m_strName.GetString();
  }
  const std::string strCity = pCastle->m_strName.GetString();
  // Whether the castle belonged to the Dorrim family before it went.
  const bool bDorrimCastle = pCastle->GetNationID() == CampaignIds::kDorrim;
  const int nNewNationChance = v == EGameVariant::Brask ? kNewNationChanceBrask : kNewNationChance;
  CNation* pJoined = nullptr;
  if (nSupport < 100 || Roll() > nNewNationChance) pJoined = pRebel->PickDefectionNation();
  const char* pszMessage = nullptr;
  const char* pszBackground = "images\\wrld\\dlgEventWithOptions_bkgndRiseNation.bmp";
  CNation* pNow = nullptr;
  if (pJoined) {
    CCastle* pBase = pRebel->GetBaseCastle();
    if (pBase) pBase->ChangeOwner(pJoined, 0.0, false);
    if (pRebel->m_nLoyalty < kDefectorLoyalty) pRebel->m_nLoyalty = kDefectorLoyalty;
    if (pJoined->m_nID == nPlayer) {
      pszMessage = "WRLD_REBELLIONDLG_MSG_JOIN_US";
      pszBackground = "images\\wrld\\dlgEventWithOptions_bkgndRiseNationJoinUs.bmp";
    } else {
      pszMessage = nOrigID == nPlayer ? "WRLD_REBELLIONDLG_MSG_DEFECT_TO_ENEMY" : "WRLD_REBELLIONDLG_MSG_JOIN";
    }
    pNow = pJoined;
  } else {
    // Founded through the map, so the nation's colours, banner and notice come as for any other.
    pNow = CreateNewNationWithRuler(pRebel, SRebellionRecord{});
    pszMessage = nOrigID == nPlayer ? "WRLD_REBELLIONDLG_MSG_DEFECT_TO_NEW_NATION" : "WRLD_REBELLIONDLG_MSG";
  }
  LogMessage(LOG_ERROR, "CCampaignTurn::CheckForRebellions - %s of castle %d rises (support %d): %s\n",
             strCity.c_str(), pCastle->m_nID, nSupport, pszMessage);
  QueueNotice("rebellion", strCity + " " + pszMessage);
  if (v == EGameVariant::Irda && bDorrimCastle) {
    const CNation* pDorrim = FindNation(CampaignIds::kDorrim);
    if (IsDorrimFamily(pDorrim ? pDorrim->GetRuler(false) : nullptr) && IsDorrimFamily(pRebel))
      c.m_dwEventFlags[CCampaignEvents::kEventWordClan2] |= CCampaignEvents::kClan2DorrimRebellion;
  }
  shown.strCity = strCity;
  shown.pNow = pNow;
  shown.bJoined = pJoined != nullptr;
  shown.pszMessage = pszMessage;
  shown.pszBackground = pszBackground;
  shown.bTellPlayer = !m_bAutoPlay && !m_bAllNationsByComputer;
  m_pHooks->OnRebellion(shown);
}

CNation* CCampaignTurn::CreateNewNationWithRuler(CPerson* pRuler, const SRebellionRecord& record) {
  if (!pRuler || !m_pCampaign) return nullptr;
  LogMessage(LOG_ERROR, "Entering CCampaignTurn::Create a new nation with ruler:(name:%s,id:%d,job:%d)\n",
             pRuler->GetFamilyName(), pRuler->m_nID, static_cast<int>(pRuler->m_dwJobFlag));
  CNation* pFormer = FindNation(pRuler->m_nNationID);
  CNation* pNew = m_pCampaign->CreateANewNation(pRuler, record);
  if (!pNew) return nullptr;
  QueueNotice("new nation", NationLabel(pNew));
  RefreshNationColors();
  // A nation that broke away from a neutral one is not announced.
  const bool bFromNeutral = pFormer && pFormer->m_nColourID == NATION_COLOUR_WHITE;
  m_pHooks->OnNewNation(*pNew, pFormer, !m_bAutoPlay && !m_bAllNationsByComputer && !bFromNeutral);
  return pNew;
}
