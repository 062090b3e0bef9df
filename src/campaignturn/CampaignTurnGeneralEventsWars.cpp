// The events of the wider war that the general events of Brask and of Irda share: the ruler's
// child, the Quelm lord's march on the capital and the battle that ends it, the hostage of the
// Quelm clan who founds a nation of his house, and the alliance of the Quelm, Teleth and Velmar
// clans; and Irda's own: the Dorrim succession and their civil war won.
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignTurn.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"

namespace {

constexpr int32_t kWarsMarchGoal = 5;
constexpr int32_t kWarsMarchGoalOfVarek = 13;
// The castles on the march's road, the last first.
constexpr int32_t kWarsMarchRoad[] = {17, 16, 15, 14, 12, 13, 6, 5};
constexpr uint32_t kWarsMarchArmyFlag = 0x4;
constexpr int kWarsFriendshipCause = 1024;
// The id of the nation the hostage founds and the castles of his house.
constexpr int32_t kWarsHostageNation = 61;
constexpr int32_t kWarsHostageCastles[] = {14, 15, 16};

// The clan the Dorrim clan beats in its civil war and that clan's ally, the late Dorrim lord's
// two sons, and the castle the clan's capital moves to once it has won.
constexpr int32_t kWarsDorrimLoser = 15;
constexpr int32_t kWarsDorrimAlly = 14;
constexpr int32_t kWarsDorrimLords[] = {CampaignIds::kDorrimFirstHeir,
                                        CampaignIds::kDorrimSecondHeir};
constexpr int32_t kWarsDorrimNewCapital = 29;
constexpr uint32_t kWarsClan2DorrimSuccession = 0x200;
constexpr uint32_t kWarsGeneralDorrimVictory = 0x80000;

// "Each lowers its friendship towards the other": the two share one friendship, which moves once.
void LowerWarsFriendship(CNation* a, CNation* b, int nAmount) { a->AdjustFriendship(b, -nAmount, kWarsFriendshipCause); }

}  // namespace

int32_t& CCampaignTurn::MarchArmyID(CCampaignData& c) { return c.m_aCounters[1]; }
int32_t& CCampaignTurn::BattleNewsChance(CCampaignData& c) { return c.m_aCounters[2]; }

bool CCampaignTurn::CheckRulersChild() {
  CNation* pPlayer = m_pCampaign ? FindNation(m_pCampaign->m_nPlayerNationID) : nullptr;
  CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  return pRuler && pRuler->RollChildBirth() && pRuler->CreateChild(0);
}

bool CCampaignTurn::CheckQuelmMarchBattle(int nRoll) {
  CCampaignData& c = *m_pCampaign;
  CWorldArmy* pMarch = c.m_worldArmyList.FindByID(MarchArmyID(c));
  CPerson* pLord = c.m_personList.FindById(CampaignIds::kQuelmLord);
  if (!pMarch || !pLord || !FindNation(CampaignIds::kQuelm) ||
      c.m_nPlayerNationID == CampaignIds::kVarek || BattleNewsChance(c) <= nRoll)
    return false;
  std::vector<CWorldArmy*> quelm;
  for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
    if (p && p->GetNationID() == CampaignIds::kQuelm) quelm.push_back(p);
  for (CWorldArmy* p : quelm) p->Disband(0.05, true, 9, false);
  if (pLord->m_bAlive) (void)pLord->RemoveFromCampaign(10, -1, true);
  QueueNotice("general event", "march's battle");
  return true;
}

bool CCampaignTurn::CheckQuelmMarch() {
  CCampaignData& c = *m_pCampaign;
  uint32_t& dwGeneral = c.m_dwEventFlags[CCampaignEvents::kEventWordGeneral];
  CNation* pQuelm = FindNation(CampaignIds::kQuelm);
  CCastle* pGoal = c.m_castleList.FindByID(kWarsMarchGoal);
  CNation* pOwner = pGoal ? pGoal->m_pNation : nullptr;
  CPerson* pLord = c.m_personList.FindById(CampaignIds::kQuelmLord);
  if ((dwGeneral & CCampaignEvents::kGeneralQuelmMarch) || !pQuelm || !pOwner || !pLord ||
      !pLord->m_bAlive || pQuelm->GetRulerID(false) != CampaignIds::kQuelmLord ||
      pQuelm->m_castleList.GetCount() <= 4)
    return false;
  CNation* t = FindNation(CampaignIds::kTeleth);
  CNation* v = FindNation(CampaignIds::kVelmar);
  if (!t || !v || !pQuelm->HasMilitaryTreatyWith(v) || !v->HasMilitaryTreatyWith(t) ||
      !t->HasMilitaryTreatyWith(pQuelm))
    return false;
  const CNation* pVarek = FindNation(CampaignIds::kVarek);
  if (c.m_date.m_nYear < 1557 && !(pVarek && pVarek->m_castleList.GetCount() > 2)) return false;
  dwGeneral |= CCampaignEvents::kGeneralQuelmMarch;
  if (pOwner != pQuelm) {
    if (!pQuelm->m_setAtWar.Contains(pOwner->m_nID)) pQuelm->DeclareWar(pOwner, 25, 0, nullptr, nullptr);
    if (!pOwner->m_setAtWar.Contains(CampaignIds::kQuelm))
      pOwner->DeclareWar(pQuelm, 24, 0, nullptr, nullptr);
    LowerWarsFriendship(pQuelm, pOwner, 70);
  }
  // The lords of the castles on the road become enemies without a declaration.
  std::vector<CNation*> road;
  for (int32_t nID : kWarsMarchRoad) {
    const CCastle* p = c.m_castleList.FindByID(nID);
    CNation* pHolder = p && !p->IsSpecialCastle() && p->GetNationID() != CampaignIds::kQuelm
                           ? p->m_pNation
                           : nullptr;
    if (pHolder && std::find(road.begin(), road.end(), pHolder) == road.end()) road.push_back(pHolder);
  }
  for (CNation* p : road) {
    if (p->IsSpecialNation() || p->m_nID == c.m_nPlayerNationID || pQuelm->m_setMilitaryTreaties.Contains(p->m_nID))
      continue;
    pQuelm->m_setAtWar.Insert(p->m_nID);
    if (!p->m_setMilitaryTreaties.Contains(CampaignIds::kQuelm))
      p->m_setAtWar.Insert(CampaignIds::kQuelm);
    LowerWarsFriendship(pQuelm, p, 70);
  }
  CWorldArmy* pArmy = pLord->FindWorldArmy();
  if (!pArmy) {
    pArmy = CreateWorldArmyAtCastle(pQuelm->GetCapital(), ARMY_COMP_STANDARD, 3, 24);
    if (pArmy) {
      pArmy->m_nCommanderID = CampaignIds::kQuelmLord;
      pArmy->m_dwOrderFlags |= kWarsMarchArmyFlag;
    }
  }
  if (pArmy) {
    CCastle* pTarget = c.m_nPlayerNationID == CampaignIds::kVarek
                           ? c.m_castleList.FindByID(kWarsMarchGoalOfVarek)
                           : pGoal;
    if (pTarget) pArmy->SetDestination(pTarget->m_ptPosition, pTarget);
    MarchArmyID(c) = pArmy->m_nID;
  }
  if (pOwner != pQuelm) pQuelm->SwitchWarTarget(pOwner);
  QueueNotice("general event", "Quelm march");
  return true;
}

bool CCampaignTurn::CheckHostagesNewNation() {
  CCampaignData& c = *m_pCampaign;
  CNation* pQuelm = FindNation(CampaignIds::kQuelm);
  CPerson* pHostage = c.m_personList.FindById(CampaignIds::kHostage);
  const CPerson* pLord = c.m_personList.FindById(CampaignIds::kQuelmLord);
  if (!pQuelm || !pHostage || !pHostage->m_bAlive || !pHostage->IsAdult() ||
      pHostage->m_nNationID != CampaignIds::kQuelm || !pHostage->IsAvailable() ||
      (pLord && pLord->m_bAlive))
    return false;
  SRebellionRecord record;
  for (int32_t nID : kWarsHostageCastles)
    if (const CCastle* p = c.m_castleList.FindByID(nID);
        p && p->GetNationID() == CampaignIds::kQuelm)
      record.castleIDs.push_back(nID);
  // Without a castle of his house he needs a following that would rise with him.
  if (record.castleIDs.empty() && !pHostage->ConsiderRebellion(nullptr, 100, false, false)) return false;
  record.strName = pHostage->m_szAltFamilyName[0] ? pHostage->m_szAltFamilyName : pHostage->GetFamilyName();
  record.nNationID = kWarsHostageNation;
  CNation* pNew = CreateNewNationWithRuler(pHostage, record);
  if (!pNew) return false;
  // He takes the names of his house, and so do his children who serve him.
  pHostage->AdoptAlternativeFamilyName(true);
  pHostage->AdoptAlternativePersonalName();
  pHostage->AdoptAlternativeShortName(true);
  if (CNation* pVarek = FindNation(CampaignIds::kVarek)) {
    pNew->AdjustFriendship(pVarek, 100, kWarsFriendshipCause);
    pVarek->AdjustFriendship(pNew, 100, kWarsFriendshipCause);
  }
  return true;
}

bool CCampaignTurn::FormThreeClanAlliance() {
  CNation* q = FindNation(CampaignIds::kQuelm);
  CNation* v = FindNation(CampaignIds::kVelmar);
  CNation* t = FindNation(CampaignIds::kTeleth);
  if (!q || !v || !t) return false;
  const struct {
    CNation* x;
    CNation* y;
  } pairs[] = {{q, t}, {q, v}, {t, v}, {t, q}, {v, t}, {v, q}};
  // The second three pairs are the first three the other way round.
  constexpr size_t kFirstReversed = 3;
  for (size_t i = 0; i < std::size(pairs); ++i) {
    const auto& p = pairs[i];
    if (p.x->IsAtWarWith(p.y)) (void)p.x->MakePeace(p.y, 1, nullptr, 1.0, 0.0);
    if (!p.x->IsMilitaryAlly(p.y)) (void)p.x->SignMilitaryTreaty(p.y, 15, 1.0, nullptr, 0.0, false);
    // Two nations share one friendship: each pair's rises by 70 once, on its first turn (the
    // turn the other way round would add another 70 to the same value).
    if (i < kFirstReversed) p.x->AdjustFriendship(p.y, 70, 1024);
  }
  return true;
}

void CCampaignTurn::CheckDorrimSuccession() {
  CCampaignData& c = *m_pCampaign;
  uint32_t& dwClan2 = c.m_dwEventFlags[CCampaignEvents::kEventWordClan2];
  CNation* pDorrim = FindNation(CampaignIds::kDorrim);
  const CPerson* pRuler = pDorrim ? pDorrim->GetRuler(false) : nullptr;
  if ((dwClan2 & kWarsClan2DorrimSuccession) || !pRuler ||
      pRuler->m_nFatherID != CampaignIds::kDorrimLord ||
      c.m_nPlayerNationID == CampaignIds::kDorrim)
    return;
  for (int32_t nID : kWarsDorrimLords) {
    const CPerson* p = c.m_personList.FindById(nID);
    if (!p || p->m_nNationID != CampaignIds::kDorrim) return;
  }
  dwClan2 |= kWarsClan2DorrimSuccession;
  CPersonList popular;
  pDorrim->CollectMostPopular(popular, 1, 1, true, true);
  const CPerson* pFavourite = popular.m_lstPersons.empty() ? nullptr : popular.m_lstPersons.front();
  if (!pFavourite) return;
  // The late lord's son who does not rule takes the favourite's standing, and wavers.
  for (int32_t nID : kWarsDorrimLords) {
    CPerson* p = c.m_personList.FindById(nID);
    if (p && p->m_nNationID == CampaignIds::kDorrim && p->IsChildOf(CampaignIds::kDorrimLord) &&
        !p->IsRuler()) {
      p->m_nPopularity = pFavourite->m_nPopularity;
      p->m_nLoyalty = 25;
      break;
    }
  }
  CPersonList governors;
  pDorrim->CollectGovernors(governors);
  for (CPerson* p : governors.m_lstPersons)
    if (p) p->AdjustSatisfaction(-((100 - p->m_nIntegrity) / 2), 8);
  QueueNotice("general event", "Dorrim succession");
}

bool CCampaignTurn::CheckDorrimVictory(int nRoll) {
  CCampaignData& c = *m_pCampaign;
  uint32_t& dwGeneral = c.m_dwEventFlags[CCampaignEvents::kEventWordGeneral];
  CNation* pDorrim = FindNation(CampaignIds::kDorrim);
  CNation* pLoser = FindNation(kWarsDorrimLoser);
  if ((dwGeneral & kWarsGeneralDorrimVictory) || !pDorrim || !pLoser ||
      c.m_nPlayerNationID == CampaignIds::kDorrim || c.m_date.m_nYear - c.m_dateLast.m_nYear < 1 ||
      nRoll < 50)
    return false;
  dwGeneral |= kWarsGeneralDorrimVictory;
  // The loser's castles pass to the Dorrim clan, its capital last.
  CCastle* pLoserCapital = pLoser->GetCapital();
  const std::vector<CCastle*> castles(pLoser->m_castleList.m_lstCastles.begin(),
                                      pLoser->m_castleList.m_lstCastles.end());
  for (CCastle* p : castles)
    if (p && !p->IsSpecialCastle() && p != pLoserCapital)
      ChangeCityClan(p, CampaignIds::kDorrim, false, false, nullptr);
  if (pLoserCapital) ChangeCityClan(pLoserCapital, CampaignIds::kDorrim, false, false, nullptr);
  if (CCastle* p = c.m_castleList.FindByID(kWarsDorrimNewCapital);
      p && p->GetNationID() == CampaignIds::kDorrim)
    (void)pDorrim->MoveCapital(p);
  CNation* pAlly = FindNation(kWarsDorrimAlly);
  if (pAlly && pAlly != pDorrim && !pAlly->HasMilitaryTreatyWith(pDorrim)) {
    for (auto [a, b] : {std::pair{pAlly, pDorrim}, std::pair{pDorrim, pAlly}}) {
      if (a->IsAtWarWith(b)) (void)a->MakePeace(b, 1, nullptr, 1.0, 0.0);
      if (!a->IsMilitaryAlly(b)) (void)a->SignMilitaryTreaty(b, 15, 1.0, nullptr, 0.0, false);
    }
    // One number for the pair: one change moves it for both.
    pAlly->AdjustFriendship(pDorrim, 70, kWarsFriendshipCause);
  }
  QueueNotice("general event", "Dorrim victory");
  return true;
}
