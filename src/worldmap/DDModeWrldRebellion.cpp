// Rebellions: once a turn, after the scripted events, the best general of one castle may rise
// against his ruler. He takes the castle to a nation at war with his own, or founds a new nation
// with it; the player hears of it through the rebellion notice.
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgRebellion.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// The Quelm clan's castle that stays loyal before 1560 in the variants with the clan story.
constexpr int32_t kLoyalCastleID = 14;
constexpr int32_t kRebelQuelmClan = 10;
constexpr int32_t kLoyalUntilYear = 1560;
// The Dorrim ruler's family: its generals rebel only after one of the family has.
constexpr int32_t kRebelDorrimClan = 22;
constexpr int32_t kDorrimParent = 495;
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

bool IsDorrimFamily(const CPerson* p) { return p && p->m_nFatherID == kDorrimParent; }

SRebellionNation NationShown(const CNation* pNation) {
  SRebellionNation n;
  if (!pNation) return n;
  n.nFlag = pNation->m_nFlagID;
  n.nColour = pNation->m_nColourID;
  n.strName = pNation->m_strName.GetString();
  return n;
}

}  // namespace

void CDDModeWrld::CheckForRebellions() {
  if (!m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  const EGameVariant v = GAME_GetVariant();
  const bool bClanStory = v == EGameVariant::Irda || v == EGameVariant::Brask;
  // The list may change when a rebellion happens; the loop ends there.
  for (CCastle* pCastle : c.m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    CPerson* pRebel = pCastle->GetBestGeneral();
    if (pRebel && !pRebel->ConfirmGovernorJob() && Roll() > kNonGovernorChance) pRebel = nullptr;
    if (pRebel && pRebel->IsRuler()) continue;
    if (bClanStory && pCastle->m_nID == kLoyalCastleID && pCastle->GetNationID() == kRebelQuelmClan &&
        c.m_date.m_nYear < kLoyalUntilYear)
      continue;
    if (!pRebel) continue;
    if (Roll() <= kCandidateChance) continue;
    if (v == EGameVariant::Irda && pCastle->GetNationID() == kRebelDorrimClan) {
      const CNation* pDorrim = FindNation(kRebelDorrimClan);
      const CPerson* pRuler = pDorrim ? pDorrim->GetRuler(false) : nullptr;
      if (IsDorrimFamily(pRuler) && !IsDorrimFamily(pRebel) &&
          !(c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] & WRLD_CLAN2_DORRIM_REBELLION))
        continue;
    }
    int nSupport = 0;
    if (!pRebel->ConsiderRebellion(&nSupport, kRebellionThreshold, false, false)) continue;
    CarryOutRebellion(pCastle, pRebel, nSupport);
    return;
  }
}

void CDDModeWrld::CarryOutRebellion(CCastle* pCastle, CPerson* pRebel, int nSupport) {
  CCampaignData& c = *m_pCampaignData;
  const EGameVariant v = GAME_GetVariant();
  const int32_t nPlayer = c.m_nPlayerNationID;
  const int32_t nOrigID = pRebel->m_nNationID;
  const SRebellionNation former = NationShown(FindNation(nOrigID));
  const std::string strCity = pCastle->m_strName.GetString();
  // Whether the castle belonged to the Dorrim family before it went.
  const bool bDorrimCastle = pCastle->GetNationID() == kRebelDorrimClan;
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
    m_dwAlertFlags |= WRLD_ALERT_PEACEFUL_CHANGE;
    pNow = pJoined;
  } else {
    // Founded through the map, so the nation's colours, banner and notice come as for any other.
    pNow = CreateNewNationWithRuler(pRebel, SRebellionRecord{});
    pszMessage = nOrigID == nPlayer ? "WRLD_REBELLIONDLG_MSG_DEFECT_TO_NEW_NATION" : "WRLD_REBELLIONDLG_MSG";
  }
  LogMessage(LOG_ERROR, "CDDModeWrld::CheckForRebellions - %s of castle %d rises (support %d): %s\n",
             strCity.c_str(), pCastle->m_nID, nSupport, pszMessage);
  m_turn.QueueNotice("rebellion", strCity + " " + pszMessage);
  // The map shows the castle's new colours and where the alert comes from.
  if (GetScrollScene()) {
    if (pNow) ReloadNationFlagImages(pNow);
    UpdateCastleSprites(nullptr);
    UpdateInfluenceMap();
    PlaceAlertOnMiniMap(pCastle);
  }
  if (v == EGameVariant::Irda && bDorrimCastle) {
    const CNation* pDorrim = FindNation(kRebelDorrimClan);
    if (IsDorrimFamily(pDorrim ? pDorrim->GetRuler(false) : nullptr) && IsDorrimFamily(pRebel))
      c.m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] |= WRLD_CLAN2_DORRIM_REBELLION;
  }
  if (m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return;
  const std::string strKey = GAME_GetLocalTextKey(pszMessage, false);
  m_pendingDialogs.AddTail(new CDlgRebellion(pRebel, former, strCity, NationShown(pNow),
                                             pJoined != nullptr,
                                             FILE_AddVariantFolder(pszBackground).c_str(), strKey));
}

void CDDModeWrld::PlaceAlertOnMiniMap(const CCastle* pCastle) {
  if (pCastle) PlaceAlertAtMapPoint(pCastle->GetPosition());
}

void CDDModeWrld::PlaceAlertAtMapPoint(CPoint2i pt) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pAlert = pScene ? pScene->GetSprite(WRLD_SPRITE_NOTIFICATION) : nullptr;
  const CDDSprite* pMiniMap = pScene ? pScene->GetSprite(WRLD_SPRITE_MINIMAP) : nullptr;
  if (!pAlert || !pMiniMap || m_nMapWidth <= 0 || m_nMapHeight <= 0) return;
  const CPoint2i size = GetMiniMapSize();
  pAlert->SetPosition(pMiniMap->m_nX + static_cast<int32_t>(int64_t{pt.m_nX} * size.m_nX / m_nMapWidth),
                      pMiniMap->m_nY + static_cast<int32_t>(int64_t{pt.m_nY} * size.m_nY / m_nMapHeight),
                      true);
}
