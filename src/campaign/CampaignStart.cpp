// The campaign's start rules and the founding of a rebel nation: how every person is adjusted
// when a campaign of a start list begins, by variant, and how a rebel's nation is carved out of
// his old nation's castles, each castle following by its governor's choice and by how much nearer
// it lies to the new capital than to the old one.
#include <algorithm>
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// The aptitude of a troop type 0..4 in a rating record (the same fields the unit skill reads).
int8_t* Aptitude(CTable& t, int nType) {
  switch (nType) {
    case 0: return &t.m_nUnitSkill0;
    case 1: return &t.m_nUnitSkill1;
    case 2: return &t.m_nUnitSkill2;
    case 3: return &t.m_nUnitSkill6;
    case 4: return &t.m_nUnitSkill3;
    default: return nullptr;
  }
}
// The aptitude and its parallel rating of each of the types, scaled and truncated.
void ScaleAptitudes(CPerson& p, std::initializer_list<int> types, double dFactor) {
  for (int t : types)
    for (CTable* table : {&p.m_tableSkills, &p.m_tableRatings})
      if (int8_t* a = Aptitude(*table, t)) *a = static_cast<int8_t>(static_cast<int>(*a * dFactor));
}

// The scripted persons of the Ulvo campaign and the castles they start in.
struct SPlacement {
  int32_t nCastleID;
  std::vector<int32_t> persons;
};
const SPlacement kUlvoPlacements[] = {
    {1, {10212, 10211, 10153, 10159, 10262, 10069, 10109, 10077, 10128}},
    {4, {10307, 10324, 10215, 10367, 10313, 10344, 10343}},
    {5, {10366, 10274, 10240}},
    {6, {10092, 10204, 10203}},
    {8, {10129, 10146, 10268, 10321, 10318, 10319}},
};

bool IsSecondMap() { return GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap; }
}  // namespace

void CCampaignData::TryImproveUnitSkills(CPerson* pPerson, int nChance, int nUnitType) {
  if (!pPerson || RandomInt(1, 100, 0, __FILE__, __LINE__) > nChance) return;
  for (int t : {0, 1, 2, 4}) {
    if (nUnitType != -1 && nUnitType != t) continue;
    for (CTable* table : {&pPerson->m_tableSkills, &pPerson->m_tableRatings})
      if (int8_t* a = Aptitude(*table, t)) *a = static_cast<int8_t>(std::min(99, *a + 1));
  }
}

uint8_t CCampaignData::SetUpCampaignStart(uint8_t bA, uint8_t bB) {
  const bool bSecondMap = IsSecondMap();
  if (!bA) {
    for (CPerson* p : m_personList.m_lstPersons) {
      if (!p || p->m_nNationID == m_nPlayerNationID) continue;
      if (!bSecondMap) ImprovePersonAttributes(p, 0, 35);
      TryImproveUnitSkills(p, 60);
    }
    CNation* pPlayer = m_nationList.GetNationByID(m_nPlayerNationID);
    CCastle* pPlayerCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
    if (bB && pPlayerCapital) {
      // A few able persons of every capital of the nations at war with the player come over;
      // the others of those capitals are taken out.
      CIntList kept;
      for (CNation* pNation : m_nationList.m_lstNations) {
        if (!pNation || pNation == pPlayer || pNation->m_nID == 9 || !IsBattleNation(pNation->m_nID)) continue;
        CCastle* pCapital = pNation->GetCapital();
        if (!pCapital) continue;
        const std::vector<CPerson*> persons(pCapital->m_personList.m_lstPersons.begin(),
                                            pCapital->m_personList.m_lstPersons.end());
        for (CPerson* p : persons) {
          if (!p) continue;
          if (p->IsLivingAdult() && RandomInt(1, 100, 0, __FILE__, __LINE__) <= 15) {
            kept.AddTail(p->m_nID);
            m_listChosenPersonIDs.AddTail(p->m_nID);
          } else {
            p->SetAlive(false, -1);
          }
        }
      }
      MovePersonsToCastle(pPlayerCapital->m_nID, kept);
    }
    return 1;
  }
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Pemra || v == EGameVariant::Ozul) {
    for (CPerson* p : m_personList.m_lstPersons) {
      if (!p) continue;
      ScaleAptitudes(*p, {2, 0, 1, 4}, 0.75);
      if (bSecondMap) continue;
      for (int32_t* r : {&p->m_nCombatSkill, &p->m_nIntelligence})
        if (*r >= 16) *r = std::clamp(static_cast<int32_t>(*r * 0.88), 1, 99);
      if (p->m_nLeadership >= 16) p->m_nLeadership = static_cast<int8_t>(p->m_nLeadership * 0.88);
    }
  } else if (v == EGameVariant::Brask) {
    for (CPerson* p : m_personList.m_lstPersons) {
      if (!p || p->IsGuestCharacter() || p->m_dwJobFlag == 8) continue;
      // The largest aptitude picks the troop type; ties in the order 3, 2, 1, 0, 4.
      int nBest = 0, nBestValue = -1;
      for (int t : {3, 2, 1, 0, 4}) {
        const int a = *Aptitude(p->m_tableSkills, t);
        if (a > nBestValue) nBest = t, nBestValue = a;
      }
      ScaleAptitudes(*p, {nBest}, 0.9);
      std::vector<int> others;
      for (int t = 0; t <= 4; ++t)
        if (t != nBest) others.push_back(t);
      for (int t : others) ScaleAptitudes(*p, {t}, 0.7);
      if (!bSecondMap) {
        p->m_nCombatSkill = static_cast<int32_t>(p->m_nCombatSkill * 0.8);
        p->m_nLeadership = static_cast<int8_t>(p->m_nLeadership * 0.8);
        p->m_nIntelligence = static_cast<int32_t>(p->m_nIntelligence * 0.8);
      }
      p->SetTroopCount(1);
      p->SetTroopType(nBest);
    }
  } else if (v == EGameVariant::Ulvo) {
    m_date.SetYear(213);
    for (CPerson* p : m_personList.m_lstPersons) {
      if (!p) continue;
      ScaleAptitudes(*p, {2, 0, 1, 4}, 0.7);
      p->SetTroopCount(1);
      p->SetTroopType(0);
      if (p->m_nSurvivalRating >= 96) p->m_nSurvivalRating = 95;
      if (p->m_dwJobFlag != 1 && p->m_dwJobFlag != PERSON_JOB_RULER) p->m_dwJobFlag = 1;
    }
    for (const SPlacement& place : kUlvoPlacements) {
      // An id of the table that names nobody is skipped.
      CIntList ids;
      for (int32_t id : place.persons)
        if (m_personList.FindById(id)) ids.AddTail(id);
      MovePersonsToCastle(place.nCastleID, ids);
    }
  }
  // The start may have moved persons between castles; the campaign's list keeps its own order.
  m_personList.SortByIdAscending();
  return 1;
}

int CCampaignData::GetFollowChance(int nCostToNew, int nCostToOld) {
  if (nCostToOld <= 0) return 60;
  const double r = static_cast<double>(nCostToNew) / nCostToOld;
  return 60 - static_cast<int>(std::lround((r - 1.0) * 40.0));
}

namespace {
// The castle goes over peacefully with its persons and stored items: no troops are lost.
void HandCastleOver(CCastle& castle, CNation& to) { castle.ChangeOwner(&to, 0.0, false); }
// The reason a new nation gives for its war on the nation it left.
constexpr int kRebellionWarReason = 36;
// Who decides for a castle: its governor, else its best general; null for neither.
CPerson* CastleSpeaker(const CCastle& castle) {
  return castle.m_pGovernor ? castle.m_pGovernor : castle.GetBestGeneral();
}
}  // namespace

CNation* CCampaignData::CreateANewNation(CPerson* pRebel, const SRebellionRecord& record) {
  LogMessage(LOG_TRACE, "Entering CCampaignData::CreateANewNation:\n");
  CNation* pOld = pRebel ? m_nationList.GetNationByID(pRebel->m_nNationID) : nullptr;
  if (!pRebel || !pOld) {
    LogMessage(LOG_TRACE, "Leaving CCampaignData::CreateANewNation\n");
    return nullptr;
  }
  CCastle* pOldCapital = pOld->GetCapital();
  const std::vector<CCastle*> own(pOld->m_castleList.m_lstCastles.begin(), pOld->m_castleList.m_lstCastles.end());
  auto eligible = [&](const CCastle* c) { return c && !c->IsSpecialCastle() && c != pOldCapital; };
  // The first pass: which castles lean towards the rebel.
  CCastleList joining;
  for (CCastle* c : own) {
    if (!eligible(c)) continue;
    CPerson* pSpeaker = CastleSpeaker(*c);
    if (c->m_nID == pRebel->m_nBaseCastleID || !pSpeaker ||
        pSpeaker->GetChancesToJoinRebel(pRebel, record.nReason, 0) >= RandomInt(1, 100, 0, __FILE__, __LINE__))
      joining.Add(c);
  }
  // Nobody leans over: the castle of the least loyal governor.
  CCastle* pFallback = nullptr;
  {
    CPersonList governors;
    for (CCastle* c : own)
      if (c && !c->IsSpecialCastle() && c != pOldCapital && c->m_pGovernor) governors.AddTail(c->m_pGovernor);
    governors.SortByLoyaltyDescending();
    if (!governors.m_lstPersons.empty())
      pFallback = m_castleList.FindByID(governors.m_lstPersons.back()->m_nBaseCastleID);
  }
  if (joining.GetCount() == 0 && pFallback) joining.Add(pFallback);
  CCastleList loyal;
  for (CCastle* c : own)
    if (c && std::find(joining.m_lstCastles.begin(), joining.m_lstCastles.end(), c) == joining.m_lstCastles.end())
      loyal.Add(c);
  const int32_t nRebelStrength = joining.GetTotalDefenceStrength();
  const int32_t nLoyalStrength = loyal.GetTotalDefenceStrength();
  // The second pass decides.
  CCastleList result;
  for (CCastle* c : joining.m_lstCastles) {
    CPerson* pSpeaker = CastleSpeaker(*c);
    if ((c->m_nID == pRebel->m_nBaseCastleID && c != pOldCapital) || !pSpeaker ||
        pSpeaker->DecideToJoinRebel(pRebel, nRebelStrength, nLoyalStrength, record.nReason))
      result.AddIfAbsent(c);
  }
  // A rebel of the old capital takes the governors along who would follow him there.
  if (pOldCapital && pRebel->m_nBaseCastleID == pOldCapital->m_nID) {
    CPersonList followers;
    pOld->CollectFollowingGovernors(pRebel, followers);
    for (CPerson* p : followers.m_lstPersons)
      if (CCastle* c = p ? m_castleList.FindByID(p->m_nBaseCastleID) : nullptr; eligible(c) && c->m_pNation == pOld)
        result.AddIfAbsent(c);
  }
  if (result.GetCount() == 0) {
    CCastle* pBase = m_castleList.FindByID(pRebel->m_nBaseCastleID);
    if (pFallback) result.Add(pFallback);
    else if (eligible(pBase)) result.Add(pBase);
  }
  for (int32_t id : record.castleIDs) {
    CCastle* c = m_castleList.FindByID(id);
    if (eligible(c) && c->m_pNation == pOld) result.AddIfAbsent(c);
  }
  CCastle* pCapital = result.GetCount() > 0 ? result.m_lstCastles.front() : nullptr;
  if (!pCapital) {
    // Nowhere to found a nation: nothing changes.
    LogMessage(LOG_TRACE, "Leaving CCampaignData::CreateANewNation\n");
    return nullptr;
  }
  CNation* pNew = CreateNation(record.nNationID);
  if (!pNew) {
    LogMessage(LOG_TRACE, "Leaving CCampaignData::CreateANewNation\n");
    return nullptr;
  }
  const std::string name = !record.strName.empty() ? record.strName
                           : GAME_GetVariant() == EGameVariant::Pemra ? std::string(pRebel->GetPersonalName())
                                                                      : std::string(pRebel->GetFamilyName());
  for (CMyString* s : {&pNew->m_strName, &pNew->m_strPeopleName, &pNew->m_strAdjective, &pNew->m_strFurtherText})
    s->AssignText(name.c_str());
  if (record.nNationID >= 0) pNew->m_anReservedValues[0] = pNew->m_anReservedValues[1] = record.nNationID;
  pNew->m_nCapitalID = pCapital->m_nID;
  pRebel->RemoveFromAllPosts(true);
  if (CCastle* pFrom = m_castleList.FindByID(pRebel->m_nBaseCastleID))
    pFrom->SendPersonToCastle(pRebel, pCapital, CPoint2i(-1000, -1000), true, true);
  else
    pCapital->AddPerson(pRebel);
  HandCastleOver(*pCapital, *pNew);
  pRebel->m_nNationID = pNew->m_nID;
  CAMPAIGN_SetRuler(*pNew, pRebel);
  // Each further castle follows by how much nearer the new capital lies than the old one.
  // Move costs from the influence map (none loaded: both equal, the even chance).
  auto costTo = [&](const CCastle* pFrom, const CCastle* pTo) -> int {
    if (!pTo || !m_influenceMap.HasGrids()) return 1;
    const uint16_t n = m_influenceMap.GetMoveCost(pFrom->m_nID, m_influenceMap.GetPathMap()->PointToCell(pTo->GetPosition()));
    return n == INFLUENCE_COST_NONE ? 1 : n;
  };
  for (CCastle* c : result.m_lstCastles) {
    if (c == pCapital || c->IsSpecialCastle()) continue;
    if (c->m_nID == pRebel->m_nBaseCastleID) {
      HandCastleOver(*c, *pNew);
      continue;
    }
    const int nChance = GetFollowChance(costTo(c, pCapital), costTo(c, pOldCapital ? pOldCapital : pCapital));
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) <= nChance) {
      // The castle's governor takes it over to the rebel: one is appointed first where none sits.
      c->AppointGovernorIfNone();
      if (c->m_pGovernor)
        c->m_pGovernor->JoinNewNation(pNew);
      else
        HandCastleOver(*c, *pNew);
    }
  }
  // The new nation looks around, fills its posts and meets the other nations before it acts.
  pNew->UpdateIntelligence(this);
  pNew->AI_Check_GovernmentPersonnel(nullptr);
  pNew->InitFriendships();
  pNew->m_dwPolicyFlags |= 0x2;
  // At war with the nation it left.
  pNew->DeclareWar(pOld, kRebellionWarReason, 0, nullptr, nullptr);
  LogMessage(LOG_TRACE, "Leaving CCampaignData::CreateANewNation\n");
  return pNew;
}

void CCampaignData::BeginNewCampaign() {
  if (m_nPlayerNationID != -1) {
    if (CNation* pPlayer = m_nationList.GetNationByID(m_nPlayerNationID)) pPlayer->m_bAIControlled = false;
    RefreshNationStrengths();
  }
  // The start list holds its castles in the larger start layout.
  ScaleCastlePositions();
  PlaceFacilityIcons();
  m_personList.ResetInitialIntegrity();
  CopyDateToLastDate();
}

void CCampaignData::RecordInitialNationStatistics() {
  for (CNation* pNation : m_nationList.m_lstNations) {
    if (!pNation || pNation->IsSpecialNation()) continue;
    CPerson* pRuler = pNation->GetRuler(false);
    if (!pRuler) continue;
    CHistoryRecord* pReign = nullptr;
    for (CHistoryRecord* p : pRuler->m_listHistoryIDs.m_lstRecords)
      if (p && p->m_nNationID == pNation->m_nID) pReign = p;
    if (!pReign) continue;
    pReign->m_anFigures[HISTORY_START_POPULATION] = pNation->GetPopulation();
    pReign->m_anFigures[HISTORY_START_GOLD_PER_POPULATION] = static_cast<int32_t>(std::lround(100.0 * pNation->GetGoldPerPopulation()));
    pReign->m_anFigures[HISTORY_START_PUBLIC_ORDER] = static_cast<int32_t>(std::lround(100.0 * pNation->GetPublicOrderRating()));
    pReign->m_anFigures[HISTORY_START_ECONOMY] = static_cast<int32_t>(std::lround(100.0 * pNation->GetEconomyRating()));
    pReign->m_nPersonID = pRuler->m_nID;
    pReign->m_nNationID = pNation->m_nID;
  }
}
