// The castles' and rulers' part of the computer's turn: castles raise armies for their nation
// and build on their free slots, and rulers rise to court titles.
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Government.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// A castle keeps at most three armies of its own composition and four garrison-strength ones.
constexpr int kMaxCastleArmies = 3;
constexpr int kMaxStandardArmies = 4;
constexpr int kStandardComposition = 5;
constexpr int kArmyDivisions = 24;
// The chance (of 100) that a nation's ruler seeks a higher title in a turn.
constexpr int kTitleChance = 25;
// Titles below this post are announced for the computer's rulers.
constexpr int kAnnouncedPosts = 6;
}  // namespace

void CCampaignTurn::AI_MainCastles() {
  LogMessage(LOG_DETAIL, "Entering CCampaignTurn::AI_MainCastles():\n");
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  const int32_t nPlayer = c.m_nPlayerNationID;
  const std::vector<CCastle*> castles(c.m_castleList.m_lstCastles.begin(), c.m_castleList.m_lstCastles.end());
  for (CCastle* pCastle : castles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    // Every castle's own turn, once a cycle, the player's castles' too.
    pCastle->ProcessTurn(m_bAutoPlay ? 1 : 0);
    if (!pCastle->m_pNation) continue;
    const bool bPlayers = pCastle->GetNationID() == nPlayer;
    if (bPlayers && !m_bAutoPlay && !m_bAllNationsByComputer) continue;
    std::vector<CWorldArmy*> raised;
    // Armies of the castle's own composition (the limit stops the loop), then standard ones;
    // each only when the castle's military plan calls for one (a castle at peace without a target
    // raises none). The plan itself weighs the troops the castle keeps at home (its troop goal,
    // or none on the front line) against its commander's share; asking again for a whole army on
    // top of the troop goal would need more soldiers than a castle of ordinary size can hold.
    for (int n = 0; n < kMaxCastleArmies; ++n) {
      const int32_t nCode = pCastle->m_dwAIDesiredArmyComposition;
      if (!pCastle->PlanMilitary(true, false)) break;
      CWorldArmy* pArmy = CreateWorldArmyAtCastle(pCastle, nCode, kMaxCastleArmies, kArmyDivisions);
      if (!pArmy) break;
      raised.push_back(pArmy);
    }
    for (int n = 0; n < kMaxStandardArmies; ++n) {
      if (!pCastle->PlanMilitary(true, false) || !pCastle->CanRaiseArmy(kStandardComposition, 0.0, 0)) break;
      CWorldArmy* pArmy = CreateWorldArmyAtCastle(pCastle, kStandardComposition, kMaxStandardArmies, kArmyDivisions);
      if (!pArmy) break;
      raised.push_back(pArmy);
    }
    for (CWorldArmy* pArmy : raised) {
      pArmy->m_bComputerControlled = !bPlayers || m_bAutoPlay || m_bAllNationsByComputer;
      pArmy->m_bRaisedThisCycle = true;
      LogMessage(LOG_DETAIL, "World Mode: castle %d raised army %d of %d soldiers\n", pCastle->m_nID,
                 pArmy->m_nID, pArmy->GetTroops(-1));
    }
    m_nArmiesRaised += static_cast<int>(raised.size());
    BuildComputerFacilities(*pCastle);
  }
  LogMessage(LOG_DETAIL, "Leaving CCampaignTurn::AI_MainCastles()\n");
}

int CCampaignTurn::BuildComputerFacilities(CCastle& castle) {
  int nBuilt = 0;
  // Each facility takes a free slot, so the loop ends with the slots at the latest; it ends
  // sooner at the first facility the castle's supplies do not pay for.
  for (int nSlot = castle.GetFirstFreeSlot();
       nSlot >= 0 && castle.CountBuiltFacilities(-1, 0) < castle.GetSizeClass();
       nSlot = castle.GetFirstFreeSlot()) {
    if (!BuildFacility(&castle, castle.ChooseFacilityToBuild(), nSlot, false)) break;
    ++nBuilt;
  }
  m_nFacilitiesBuilt += nBuilt;
  return nBuilt;
}

CWorldArmy* CCampaignTurn::CreateWorldArmyAtCastle(CCastle* pCastle, int32_t nCode, int nMaxArmies,
                                                   int nDivisions) {
  if (!pCastle || !m_pCampaign) return nullptr;
  CWorldArmy* pArmy = pCastle->ComputeArmyComposition(WORLD_ARMY_TYPE_LAND, nCode, nMaxArmies, nDivisions,
                                                      false, 0, false, -1, 0, false, false, nullptr);
  if (!pArmy) return nullptr;
  // The player commands the armies of his own castles; every other army follows its orders.
  pArmy->m_bComputerControlled =
      pCastle->GetNationID() != m_pCampaign->m_nPlayerNationID || pCastle->IsAIControlled();
  m_pHooks->OnArmyRaised(*pArmy);
  if (pArmy->GetTroops(-1) > 0) Routes().PlanArmySafeRoute(pArmy);
  return pArmy;
}

CTerritory* CCampaignTurn::BuildFacility(CCastle* pCastle, int nFacilityType, int nBlock, bool bFree) {
  if (!pCastle || !m_pCampaign || nBlock < 0 || nBlock >= pCastle->GetSizeClass()) return nullptr;
  if (pCastle->FindBlockInSlot(nBlock)) return nullptr;
  CCastle::SBlockOrder order;
  order.nFacilityType = nFacilityType;
  order.date = m_pCampaign->m_date;
  order.nPrice = bFree ? 0 : CCastle::GetFacilityPrice(nFacilityType);
  order.nSlot = nBlock;
  // The castle charges the price only when its supplies pay for it; they never go below 0.
  CTerritory* pBlock = pCastle->StartBlock(order);
  if (pBlock) m_pHooks->OnFacilityStarted(*pCastle, nFacilityType, *pBlock);
  return pBlock;
}

int CCampaignTurn::NextCourtPost(const CGovernment& court, int32_t nTitle) {
  // The court's largest post number that it can give is its lowest rank: a ruler without a post
  // starts there; a ruler who holds one rises to the next post above it that the court can give,
  // never down.
  CIntList posts;
  court.GetAvailablePosts(posts);
  int nLowestRank = -1;
  for (int32_t nPost : posts.m_lstValues) nLowestRank = std::max(nLowestRank, static_cast<int>(nPost));
  const bool bHoldsPost = nTitle >= 0 && nTitle < GOVERNMENT_GIVABLE_POSTS;
  if (!bHoldsPost || nLowestRank < nTitle) return nLowestRank;
  int nNext = -1;
  for (int32_t nPost : posts.m_lstValues)
    if (nPost < nTitle) nNext = std::max(nNext, static_cast<int>(nPost));
  return nNext;
}

bool CCampaignTurn::RulerQualifiesForTitle(const CNation& nation, const CPerson& ruler, int nPost) {
  const int nRequirement = CPerson::GetTitleRequirement(nPost);
  const int64_t nPopularity = ruler.GetPopularity(false);
  switch (GAME_GetVariant()) {
    case EGameVariant::Brask:
      return nation.m_nEmperorFavour >= nRequirement && nPopularity >= 50LL * nRequirement;
    case EGameVariant::Ozul:
      return nPopularity >= 50LL * nRequirement;
    case EGameVariant::Ulvo:
    case EGameVariant::Irda:
      return true;
    case EGameVariant::Pemra:
      break;
  }
  return false;
}

void CCampaignTurn::AI_MainCheckForEmperorVisit() {
  LogMessage(LOG_DETAIL, "Entering CCampaignTurn::AI_MainCheckForEmperorVisit():\n");
  if (!m_pCampaign || GAME_GetVariant() == EGameVariant::Pemra) return;
  CCampaignData& c = *m_pCampaign;
  const std::vector<CNation*> nations(c.m_nationList.m_lstNations.begin(), c.m_nationList.m_lstNations.end());
  for (CNation* pNation : nations) {
    if (!pNation || pNation->IsSpecialNation()) continue;
    if (c.GetRandomInt(1, 100) >= kTitleChance) continue;
    CPerson* pRuler = pNation->GetRuler(false);
    if (!pRuler) continue;
    CNation* pCourt = pNation->m_nMirrorNationID >= 0 ? FindNation(pNation->m_nMirrorNationID) : nullptr;
    if (pNation->m_nMirrorNationID >= 0 && !pCourt) continue;
    int nPost;
    if (pCourt) {
      nPost = NextCourtPost(pCourt->m_government, pRuler->m_nTitle);
      if (nPost < 0) continue;
    } else {
      // Without a court the ruler rises by one title; Brask knows no title outside its court.
      if (GAME_GetVariant() == EGameVariant::Brask || pRuler->m_nTitle <= 0) continue;
      nPost = pRuler->m_nTitle > 47 ? 47 : pRuler->m_nTitle - 1;
    }
    if (!RulerQualifiesForTitle(*pNation, *pRuler, nPost)) continue;
    const int32_t nOld = pRuler->m_nTitle;
    if (pCourt) {
      // A post the court does not give him (a closed post, one its own man holds) is no promotion.
      int nResult = 0, nDisplaced = -1;
      if (!pCourt->m_government.AppointPerson(nPost, pRuler, &nResult, &nDisplaced, false) ||
          (nResult != GOVERNMENT_APPOINTED && nResult != GOVERNMENT_APPOINTED_DISPLACING) || pRuler->m_nTitle != nPost)
        continue;
    } else {
      pRuler->m_nTitle = nPost;
    }
    ++m_nPromotionCount;
    const bool bPlayer = pNation->m_nID == c.m_nPlayerNationID;
    // The player hears of his own ruler's every rise, of the others' only to the highest posts;
    // while the computer plays every clan nobody waits for a pop-up.
    if (!m_bAutoPlay && !m_bAllNationsByComputer && (bPlayer || nPost < kAnnouncedPosts)) {
      QueueNotice(bPlayer ? "LOCALTEXT_STD_WRLD_TITLE_PROMOTION_NATION_PLAYERS" : "LOCALTEXT_STD_WRLD_TITLE_PROMOTION_NATION_AI",
                  std::string(pNation->m_strName.GetString()) + " " + std::to_string(nOld) + " -> " +
                      std::to_string(pRuler->m_nTitle));
      m_pHooks->OnTitlePromotion(*pNation, nOld, pRuler->m_nTitle, bPlayer);
    }
  }
  LogMessage(LOG_DETAIL, "Leaving CCampaignTurn::AI_MainCheckForEmperorVisit()\n");
}
