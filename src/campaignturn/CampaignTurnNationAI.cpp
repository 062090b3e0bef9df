// The nations' computer players in the campaign's turn: their foreign policy, their
// reaction to foreign armies in their territory, the end of their joint attacks, their
// rulers' court titles, and nations joining others.
#include <algorithm>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/Treaty.h"
#include "persons/TreatyList.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// Below this friendship a nation declares war on the intruder; from it on it grows angrier.
constexpr int kWarFriendship = 20;
constexpr int kIntrusionAnger = -10;
constexpr int kCauseIntrusionWar = 26;
constexpr uint32_t kCauseIntrusion = 64;
// A joint attack lasts this many months.
constexpr int32_t kJointAttackMonths = 12;

// A ruler with children, or one younger than this, looks after his family in January: he may
// marry (three times in ten), else his children gain standing. A ruler with a younger spouse
// looks after it for as many years longer as she is younger: the limit follows the couple's
// younger partner.
constexpr int kRulerFamilyAgeLimit = 45;
constexpr int kRulerMarriageChance = 30;
// The second game-flags word's switch under which a ruler without spouse is given one.
constexpr uint32_t kGameFlags2RulersMarry = 0x8;

const char* NationTextPrefix() { return GAME_IsIrda() ? "LOCALTEXT_Irda_" : "LOCALTEXT_STD_"; }
}  // namespace

void CCampaignTurn::AI_MainNations(CNation& nation) {
  if (!m_pCampaign || nation.IsSpecialNation()) return;
  const int32_t nPlayer = m_pCampaign->m_nPlayerNationID;
  // While the computer plays every clan it plays the player's too, and the nation says so.
  nation.m_bAIControlled = nation.m_nID != nPlayer || m_bAllNationsByComputer;
  if (nation.m_bAIControlled) {
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) < 25) {
      int nReason = 0;
      const int nResult = nation.AI_SetForeignPolicy(m_bAllNationsByComputer, &nReason);
      // The matters put to the player are asked by the screen's dialogs.
      if (nResult != CNation::FOREIGN_POLICY_NOTHING)
        LogMessage(LOG_DETAIL, "World Mode: nation %d puts matter %d (reason %d) to the player\n",
                   nation.m_nID, nResult, nReason);
      CNation* pPlayer = nation.m_nID != nPlayer ? FindNation(nPlayer) : nullptr;
      if (pPlayer && nResult == CNation::FOREIGN_POLICY_DECLARES_WAR)
        nation.DeclareWar(pPlayer, nReason, 0, nullptr, nullptr);
      else if (pPlayer && nResult == CNation::FOREIGN_POLICY_OFFERS_MARRIAGE)
        AskMarriageOffer(nation, *pPlayer);
      else if (pPlayer && nResult != CNation::FOREIGN_POLICY_NOTHING)
        AskTreatyOffer(nResult, nation, *pPlayer);
      if (m_pCampaign->m_date.m_nMonth == 0) AI_YearlyRulerFamilyUpdate(nation);
      TellBrokenTreaties(nation);
    }
  }
  nation.AI_Main(m_bAllNationsByComputer);
  m_pHooks->OnMissionResult(nation);
  TellWarDeclarations(nation);
  if (const CJob* pJob = nation.m_pPendingMission)
    if (pJob->GetTargetNationID() == nPlayer)
      LogMessage(LOG_DETAIL, "World Mode: mission %d of nation %d reported to the player\n", pJob->m_nID,
                 nation.m_nID);
  AI_YearlyRewards(nation);
  // A joint attack ends after twelve months.
  CJointAttackInfo& joint = nation.m_JointAttackInfo;
  if (joint.IsActive() && joint.m_nTargetNationID != -1 && joint.m_nTargetNationID != nation.m_nID) {
    const int32_t nLeft = kJointAttackMonths - m_pCampaign->m_date.GetMonthsSince(joint.m_date);
    joint.m_nRemainingDuration = nLeft;
    if (nLeft <= 0) {
      const CNation* pTarget = FindNation(joint.m_nTargetNationID);
      // The key is the same in every variant.
      const char* pszKey = pTarget ? "LOCALTEXT_Irda_JOINT_MILITARY_ATTACK_DISCONTINUE"
                                   : "LOCALTEXT_Irda_JOINT_MILITARY_ATTACK_DISCONTINUE_TARGET_NATION_ELIMINATED";
      QueueNotice(pszKey, std::string(nation.m_strName.GetString()));
      // The player hears of it when he led the attack another nation leaves.
      if (joint.m_nLeaderNationID == nPlayer && nation.m_nID != nPlayer) m_pHooks->OnNationsPopup(pszKey, &nation, pTarget);
      nation.EndJointAttack(FindNation(joint.m_nLeaderNationID), 0);
    }
  }
}

void CCampaignTurn::TellWarDeclarations(const CNation& nation) {
  if (!m_pCampaign) return;
  std::list<CTreaty*>& records = m_pCampaign->m_treatyList.m_lstTreaties;
  std::vector<CTreaty> told;
  for (auto it = records.begin(); it != records.end();) {
    CTreaty* t = *it;
    if (t && t->m_nKind == TREATY_KIND_DECLARATION_OF_WAR && t->m_nNationID1 == nation.m_nID &&
        t->m_nNationID2 == m_pCampaign->m_nPlayerNationID) {
      told.push_back(*t);
      delete t;
      it = records.erase(it);
    } else {
      ++it;
    }
  }
  if (!told.empty()) m_pHooks->OnWarDeclarations(nation, told);
}

void CCampaignTurn::TellBrokenTreaties(CNation& nation) {
  if (!m_pCampaign) return;
  const int32_t nPlayer = m_pCampaign->m_nPlayerNationID;
  if (nation.m_nID == nPlayer || nation.IsAtWarWithID(nPlayer)) return;
  CIntList kinds;
  nation.TakeBrokenTreatiesWith(nPlayer, kinds);
  if (!kinds.IsEmpty()) m_pHooks->OnBrokenTreaties(nation, kinds);
}

void CCampaignTurn::AI_YearlyRulerFamilyUpdate(CNation& nation) {
  CPerson* pRuler = nation.GetRuler(false);
  if (!pRuler || !m_pCampaign) return;
  CPersonList children;
  (void)pRuler->GetLivingChildren(children);
  const bool bYoung = pRuler->GetAge(PERSON_CURRENT_YEAR) < RulerFamilyAgeLimit(*pRuler);
  if (children.GetCount() == 0 && !bYoung) return;
  if (pRuler->IsAdult() && RandomInt(1, 100, 0, __FILE__, __LINE__) <= kRulerMarriageChance) {
    (void)CreateRulersSpouse(*pRuler);
    return;
  }
  // The ruler's standing rubs off on his children, up to nine tenths of his own.
  const int32_t nRuler = pRuler->m_nPopularity;
  const int32_t nCeiling = RoundToInt(nRuler * 0.9);
  for (CPerson* pChild : children.m_lstPersons) {
    if (!pChild) continue;
    const int nPercent = RandomInt(2, 4, 0, __FILE__, __LINE__);
    pChild->m_nPopularity = std::min(pChild->m_nPopularity + RoundToInt(nRuler * nPercent / 100.0), nCeiling);
  }
}

int CCampaignTurn::RulerFamilyAgeLimit(const CPerson& ruler) const {
  const CPerson* pSpouse =
      m_pCampaign && ruler.m_nSpouseID != -1 ? m_pCampaign->m_personList.FindById(ruler.m_nSpouseID) : nullptr;
  if (!pSpouse || !pSpouse->m_bAlive) return kRulerFamilyAgeLimit;
  const int nYounger = ruler.GetAge(PERSON_CURRENT_YEAR) - pSpouse->GetAge(PERSON_CURRENT_YEAR);
  return kRulerFamilyAgeLimit + std::max(0, nYounger);
}

CPerson* CCampaignTurn::CreateRulersSpouse(CPerson& ruler) {
  if (!(g_dwGameFlags2 & kGameFlags2RulersMarry) || !m_pCampaign) return nullptr;
  CCampaignData& c = *m_pCampaign;
  if (ruler.m_nSpouseID != -1 && c.m_personList.FindById(ruler.m_nSpouseID)) return nullptr;
  CCastle* pCastle = ruler.GetBaseCastle();
  if (!pCastle) return nullptr;
  const int nAge = RoundToInt(RandomGaussian(22.0, 1.0, 0, __FILE__, __LINE__, true, 15.0, 30.0));
  // Sex 0 makes a man, 1 a woman. As with a child: a person whose name cannot be drawn leaves
  // the campaign's lists at once.
  const int32_t nNextID = c.m_nNextPersonID;
  CPerson* pSpouse = c.CreatePerson();
  if (!pSpouse->CreateRandomCharacter(pSpouse->m_nID, FILE_AddVariantFolder("data\\cmn").c_str(), pCastle, &c, -1, true,
                                      nullptr, ruler.m_bMale ? 1 : 0, nAge, nullptr)) {
    pSpouse->SetBaseCastle(-1, false, false, true);
    c.m_listChangedPersons.RemovePerson(pSpouse);
    c.m_personList.RemovePerson(pSpouse);
    c.m_nNextPersonID = nNextID;
    delete pSpouse;
    return nullptr;
  }
  pSpouse->SetNationID(ruler.m_nNationID);
  pSpouse->SetBaseCastle(pCastle->m_nID, false, false, true);
  pCastle->m_listReserveGenerals.RemovePerson(pSpouse);
  pSpouse->m_dwJobFlag = PERSON_JOB_FAMILY_MEMBER;
  if (!pCastle->m_personList.Contains(pSpouse)) pCastle->m_personList.AddTail(pSpouse);
  ruler.m_nSpouseID = pSpouse->m_nID;
  pSpouse->m_nSpouseID = ruler.m_nID;
  pSpouse->MarkChanged();
  ruler.MarkChanged();
  return pSpouse;
}

void CCampaignTurn::AI_YearlyRewards(CNation& nation) {
  if (!m_pCampaign) return;
  const bool bPlayers = nation.m_nID == m_pCampaign->m_nPlayerNationID && !m_bAutoPlay;
  if (m_pCampaign->m_date.m_nMonth != 0) {
    // A draw against the ruler's political skill that decides nothing; it is taken so that
    // stream 1 runs as the rest of the campaign expects.
    if (!bPlayers) RandomInt(1, 100, 1, __FILE__, __LINE__);
    return;
  }
  if (!bPlayers) {
    nation.AI_GiveCivilRewards(nullptr);
    return;
  }
  m_pHooks->OnCivilRewardsDue(nation);
}

void CCampaignTurn::AI_CheckForArmiesInNationsTerritory(CNation& nation) {
  LogMessage(LOG_DETAIL, "Entering CCampaignTurn::AI_CheckForArmiesInNationsTerritory:\n");
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  const int32_t nPlayer = c.m_nPlayerNationID;
  std::set<int32_t> handled;
  for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies) {
    if (!pArmy || pArmy->GetNationID() != nation.m_nID) continue;
    CPoint2i cell;
    pArmy->GetLocation(cell, false);
    const CCastle* pCity = c.m_influenceMap.GetCityCount() > 0 ? c.m_influenceMap.GetCityAt(cell) : nullptr;
    CNation* pT = pCity ? pCity->m_pNation : nullptr;
    if (!pT || pT == &nation || pT->IsSpecialNation() || !handled.insert(pT->m_nID).second) continue;
    const bool bAtWar = pT->IsAtWarWith(&nation) && nation.IsAtWarWith(pT);
    if (bAtWar) continue;
    const int nFriendship = pT->GetFriendship(&nation);
    if (nFriendship < kWarFriendship) {
      pT->DeclareWar(&nation, kCauseIntrusionWar, 0, nullptr, nullptr);
      if (nation.m_nID == nPlayer || pT->m_nID == nPlayer) {
        TellWarDeclarations(*pT);
        QueueNotice(std::string(NationTextPrefix()) + "WRLD_NATION_DECLARE_WAR_ON_YOU_AND_OTHER_NATIONS_UPSET",
                    std::string(pT->m_strName.GetString()));
      }
    } else if (!pT->IsMilitaryAlly(&nation)) {
      pT->AdjustFriendship(&nation, kIntrusionAnger, kCauseIntrusion);
      if (nation.m_nID == nPlayer) {
        const std::string strKey = std::string(NationTextPrefix()) + "WRLD_IN_NATIONS_TERRITORY";
        QueueNotice(strKey, std::string(pT->m_strName.GetString()));
        m_pHooks->OnNationsPopup(strKey.c_str(), nullptr, pT);
      }
    }
  }
  LogMessage(LOG_DETAIL, "Leaving CCampaignTurn::AI_CheckForArmiesInNationsTerritory\n");
}

const char* CCampaignTurn::ClanTextPrefix() { return GAME_IsIrda() ? "LOCALTEXT_Irda_" : "LOCALTEXT_STD_"; }

std::string CCampaignTurn::NationLabel(const CNation* pNation) {
  return pNation ? std::string(pNation->m_strName.GetString()) + " (" + std::to_string(pNation->m_nID) + ")"
                 : std::string("?");
}

void CCampaignTurn::ProcessNationAnnexation(CNation* pA, CNation* pB) {
  LogMessage(LOG_ERROR, "CCampaignTurn::ProcessNationAnnexation - start\n");
  if (!pA || !pB || pA == pB || !m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  const int32_t nA = pA->m_nID, nB = pB->m_nID;
  // B's treaties and wars end with everybody.
  for (CNation* pS : c.m_nationList.m_lstNations) {
    if (!pS || pS == pA || pS->IsSpecialNation()) continue;
    if (pS->m_JointAttackInfo.m_nTargetNationID == nB) pS->EndJointAttack(pS, 0);
    for (CIntSet* pSet : {&pS->m_setAtWar, &pS->m_setMilitaryTreaties, &pS->m_setTradeTreaties,
                          &pS->m_setPoliticalTreaties})
      pSet->Erase(nB);
    for (CIntSet* pSet : {&pB->m_setAtWar, &pB->m_setMilitaryTreaties, &pB->m_setTradeTreaties,
                          &pB->m_setPoliticalTreaties})
      pSet->Erase(pS->m_nID);
  }
  for (CIntSet* pSet : {&pA->m_setAtWar, &pB->m_setAtWar}) pSet->Erase(pSet == &pA->m_setAtWar ? nB : nA);
  QueueNotice("annexation", NationLabel(pB) + " into " + NationLabel(pA));
  ++m_nAnnexationCount;
  // Castle by castle, the capital last; the last change ends the nation.
  for (int nGuard = 0; nGuard < 1000; ++nGuard) {
    CNation* pLeft = FindNation(nB);
    if (!pLeft) break;
    LogMessage(LOG_ERROR, "CCampaignTurn::ProcessNationAnnexation - loop. CastleCount = %d\n",
               pLeft->m_castleList.GetCount());
    CCastle* pNext = nullptr;
    if (pLeft->m_castleList.GetCount() > 1) {
      for (CCastle* k : pLeft->m_castleList.m_lstCastles)
        if (k && !k->IsSpecialCastle() && !k->IsCapital()) {
          pNext = k;
          break;
        }
    }
    if (!pNext) pNext = pLeft->GetCapital();
    if (!pNext && !pLeft->m_castleList.m_lstCastles.empty()) pNext = pLeft->m_castleList.m_lstCastles.front();
    if (!pNext) {
      // A nation without castles ends at once.
      c.RemoveNation(pLeft, FindNation(nA));
      break;
    }
    ChangeCityClan(pNext, nA, false, true, nullptr);
    if (pNext->m_pNation == pLeft) break;  // the castle would not change hands
  }
  LogMessage(LOG_ERROR, "CCampaignTurn::ProcessNationAnnexation - end\n");
}

void CCampaignTurn::AI_MainNationsWantingToJoinOthers() {
  LogMessage(LOG_ERROR, "Entering CCampaignTurn::AI_MainNationsWantingToJoinOthers():\n");
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  // A nation joins once; a host may take in several nations, but a nation that joins hosts none.
  std::set<int32_t> joining, hosts;
  std::map<int32_t, int32_t> pairs;  // joining nation -> host
  for (CNation* pN : c.m_nationList.m_lstNations) {
    if (!pN || pN->IsSpecialNation() || joining.count(pN->m_nID) || hosts.count(pN->m_nID) || pN == pPlayer)
      continue;
    if (pPlayer && (!m_bAllNationsByComputer || m_bPlayerAnswers) && pN->WantsToJoinNation(pPlayer, 0)) {
      joining.insert(pN->m_nID);
      const bool bAtWar = pN->IsAtWarWith(pPlayer) && pPlayer->IsAtWarWith(pN);
      const std::string strKey = std::string(ClanTextPrefix()) + (bAtWar ? "WRLD_NATION_JOIN_PLAYERS_SURRENDER"
                                                                         : "WRLD_NATION_JOIN_PLAYERS_PEACEFULLY");
      QueueNotice(strKey, NationLabel(pN));
      m_pHooks->OnNationAsksToJoin(MakeCampaignQuestion(ECampaignQuestion::NationJoins, strKey, {pN->m_nID}), *pN,
                                   bAtWar);
      continue;
    }
    for (CNation* pM : c.m_nationList.m_lstNations) {
      if (!pM || pM == pN || pM == pPlayer || pM->IsSpecialNation() || joining.count(pM->m_nID)) continue;
      if (!pN->WantsToJoinNation(pM, 0)) continue;
      joining.insert(pN->m_nID);
      hosts.insert(pM->m_nID);
      pairs[pN->m_nID] = pM->m_nID;
      break;
    }
  }
  for (const auto& [nJoining, nHost] : pairs) {
    CNation* pJoining = FindNation(nJoining);
    CNation* pHost = FindNation(nHost);
    if (!pJoining || !pHost) continue;
    const std::string strDetail = NationLabel(pJoining) + " joins " + NationLabel(pHost);
    const std::string strKey = std::string(ClanTextPrefix()) + "WRLD_NATION_AI_NATIONS_JOINING";
    // The pop-up is made while the joining nation still exists: the annexation ends it.
    m_pHooks->OnNationsPopup(strKey.c_str(), pJoining, pHost);
    ProcessNationAnnexation(pHost, pJoining);
    QueueNotice(strKey, strDetail);
  }
  LogMessage(LOG_ERROR, "Leaving CCampaignTurn::AI_MainNationsWantingToJoinOthers()\n");
}
