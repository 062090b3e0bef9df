// The nation's figures at the start of a campaign turn: its picture of the world's armies and
// strengths (the intelligence record and the war posture), its population history, the averages
// of its senior officials, and the drift of its friendships.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
constexpr int kPopulationHistory = 12;
constexpr int kOfficialJobRank = 32;
constexpr int kBorderRange = 500;

// The other nations the figures and the drift look at: ids 0 and above, Brask's special nation
// left out.
bool IsCountedOther(const CNation* pThis, const CNation* pOther) {
  return pOther && pOther != pThis && !pOther->IsSpecialNation();
}

int StatisticsDraw(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }
}  // namespace

bool CNation::IsArmyNearBorder(const CWorldArmy* pArmy, int nRange) const {
  if (!pArmy) return false;
  CPoint2i pt;
  pArmy->GetLocation(pt, true);
  for (int i = 0; i < 2; ++i)
    for (const CCastle* pCastle : m_aAICastleLists[i].m_lstCastles) {
      if (!pCastle) continue;
      const double dx = pCastle->m_ptPosition.m_nX - pt.m_nX;
      const double dy = pCastle->m_ptPosition.m_nY - pt.m_nY;
      if (std::floor(std::sqrt(dx * dx + dy * dy) + 0.5) < nRange) return true;
    }
  return false;
}

int CNation::CountMarriageTiesWith(const CNation* pOther) const {
  if (!pOther || !m_pCampaignData) return 0;
  CPersonList persons;
  if (GAME_IsIrda())
    GetRulersFamily(persons);
  else
    CollectPersons(persons, 0, 1, -1, 1, false, 0);
  int n = 0;
  for (const CPerson* p : persons.m_lstPersons) {
    if (!p || p->m_nSpouseID < 0) continue;
    const CPerson* pSpouse = m_pCampaignData->m_personList.FindById(p->m_nSpouseID);
    if (pSpouse && pSpouse->m_nNationID == pOther->m_nID) ++n;
  }
  return n;
}

void CNation::UpdateIntelligence(CCampaignData* pCampaign) {
  CNationalIntelligence& intel = m_intelligence;
  // The record's figures are refreshed; the war target is a decision of the nation's foreign
  // policy and the joint attacks, which run on some turns only: it stays while its nation does.
  const int32_t nTarget = intel.m_nTargetNationID;
  intel.Reset();
  if (!pCampaign) return;
  if (nTarget != -1 && pCampaign->m_nationList.GetNationByID(nTarget)) intel.m_nTargetNationID = nTarget;
  for (CWorldArmy* pArmy : pCampaign->m_worldArmyList.m_lstArmies) {
    if (!pArmy) continue;
    intel.m_listAllArmies.Add(pArmy);
    const CNation* pNation = pArmy->GetNation();
    if (!pNation || pNation == this) continue;
    if (IsAtWarWith(pNation))
      intel.m_listEnemyArmies.Add(pArmy);
    else if (HasMilitaryTreatyWith(pNation))
      intel.m_listAlliedArmies.Add(pArmy);
  }
  m_castleList.RescanNearbyArmies();
  intel.m_aanFigures[0][5] = m_castleList.GetTotalDefenceStrength();
  intel.m_aanFigures[2][5] = m_castleList.GetTotalInfluence();
  intel.m_aanFigures[3][5] = m_castleList.GetTotalSupplyValue();
  // The armies near the borders, whatever their nation, counted once per other nation.
  int64_t nNearBorder = 0;
  for (const CWorldArmy* pArmy : intel.m_listAllArmies.m_lstArmies)
    if (IsArmyNearBorder(pArmy, kBorderRange)) nNearBorder += const_cast<CWorldArmy*>(pArmy)->GetStrength(true, true);
  for (CNation* pOther : pCampaign->m_nationList.m_lstNations) {
    if (!IsCountedOther(this, pOther)) continue;
    const int32_t d = pOther->m_castleList.GetTotalDefenceStrength();
    // Strictly greater and smaller: the first nation keeps a tie.
    if (d > intel.m_nStrongestFigure) {
      intel.m_nStrongestFigure = d;
      intel.m_nStrongestNationID = pOther->m_nID;
    }
    if (d < intel.m_nWeakestFigure) {
      intel.m_nWeakestFigure = d;
      intel.m_nWeakestNationID = pOther->m_nID;
    }
    const int nLevel = GetRelationship(pOther);
    auto add = [&intel, nLevel](int nRow, int64_t nValue) {
      int32_t& n = intel.m_aanFigures[nRow][nLevel];
      n = static_cast<int32_t>(std::clamp<int64_t>(n + nValue, INT32_MIN, INT32_MAX));
    };
    add(0, d);
    add(2, pOther->m_castleList.GetTotalInfluence());
    add(3, pOther->m_castleList.GetTotalSupplyValue());
    add(1, nNearBorder);
  }
  intel.BlendStrengthRows(1.5, 1.0, 0.5);
  if (const CPerson* pRuler = GetRuler(false))
    intel.SetWarPosture(5, pRuler->GetAggressionFactor());
  else
    intel.SetWarPosture(1, 1.0);
}

void CNation::UpdateTurnStatistics() {
  if (GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap) {
    UpdateIntelligence(m_pCampaignData);
    return;
  }
  UpdateIntelligence(m_pCampaignData);
  CIntList& population = m_history.m_listB;
  population.AddTail(m_castleList.GetTotalPopulation(-1));
  while (population.GetCount() > kPopulationHistory) population.m_lstValues.pop_front();

  // The senior officials' averages.
  CPersonList persons;
  CollectPersons(persons, 0, 1, -1, 1, false, 0);
  const int32_t nYear = GetCampaignDate().m_nYear;
  double dPopularityPerYear = 0.0;
  int64_t anSums[4] = {};
  int nCount = 0;
  for (const CPerson* p : persons.m_lstPersons) {
    if (!p || p->GetJobRank(p->m_dwJobFlag) < kOfficialJobRank) continue;
    ++nCount;
    const int nYears = p->GetYearsOfService(nYear);
    // A person in his first year of service counts his popularity for one year.
    dPopularityPerYear += static_cast<double>(p->GetPopularity(false)) / std::max(1, nYears);
    anSums[0] += p->GetPoliticalSkill(false, false);
    anSums[1] += p->GetCombatSkill(false);
    anSums[2] += p->GetLeadership(false, false);
    anSums[3] += p->GetIntelligence(false);
  }
  m_dForeignPolicyValue = nCount > 0 ? dPopularityPerYear / nCount : -1.0;
  for (int i = 0; i < 4; ++i) m_anForeignPolicyValues[i] = nCount > 0 ? static_cast<int32_t>(anSums[i] / nCount) : -1;

  if (GetCampaignDate().m_nMonth == 0) m_bVisitingEmperor = false;

  if (StatisticsDraw(1, 12) < 1 || !m_pCampaignData) return;
  const EGameVariant eVariant = GAME_GetVariant();
  const CPerson* pRuler = GetRuler(false);
  const std::vector<CNation*> others(m_pCampaignData->m_nationList.m_lstNations.begin(),
                                     m_pCampaignData->m_nationList.m_lstNations.end());
  for (CNation* pOther : others) {
    if (!IsCountedOther(this, pOther)) continue;
    const int t = CountMarriageTiesWith(pOther);
    if (!m_setAtWar.Contains(pOther->m_nID)) {
      if (GetRelationship(pOther) == 1) AdjustFriendship(pOther, -5, 0x80);
      // The friendship is one value for the pair: one change moves both nations' view.
      if (t > 0) AdjustFriendship(pOther, 10 * t, 0x400000);
    } else if (t > 0) {
      AdjustFriendship(pOther, -20 * t, 0x400000);
    }
    if (StatisticsDraw(1, 100) < 50) AdjustFriendship(pOther, GetFriendship(pOther) > 50 ? -1 : 1, 0x100);
    const CPerson* pOtherRuler = pOther->GetRuler(false);
    if (pRuler && pOtherRuler && pOtherRuler->GetPopularity(false) < pRuler->GetPopularity(false))
      AdjustFriendship(pOther, 1, 0x200);
    if (m_setMilitaryTreaties.Contains(pOther->m_nID)) {
      if (eVariant == EGameVariant::Pemra || eVariant == EGameVariant::Ozul)
        AdjustFriendship(pOther, 1, 0x400);
      else if (eVariant == EGameVariant::Brask)
        AdjustFriendship(pOther, 3, 0x400);
      else if (StatisticsDraw(-25, 100) < GetFriendship(pOther))
        AdjustFriendship(pOther, 3, 0x400);
    }
    if (m_setPoliticalTreaties.Contains(pOther->m_nID) && StatisticsDraw(-35, 100) < GetFriendship(pOther))
      AdjustFriendship(pOther, 2, 0x800);
    if (m_setTradeTreaties.Contains(pOther->m_nID) && StatisticsDraw(-45, 100) < GetFriendship(pOther))
      AdjustFriendship(pOther, 1, 0x1000);
  }
}
