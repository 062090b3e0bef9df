// A computer nation's diplomatic turn: its war target, wars on neighbours and on the leading
// nation, help for its allies, peace, alliances and expansion. At most three actions (peace,
// treaties, and the wars of the peace and alliance loops) per call. A matter that concerns the
// player's nation, while the computer does not play every nation, is handed back to the campaign
// screen with its reason instead of being carried out.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

int DrawFP(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }

constexpr int kActions = 3;

// Friendship causes.
constexpr uint32_t kCauseScriptedPeace = 0x400;
constexpr uint32_t kCauseDominantAlly = 0x4000;
constexpr uint32_t kCauseScriptedPeaceOffer = 0x800000;

const char kLeaveFirst[] =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d; this->GetID() = %d, "
    "pNationMilitary1st->GetID = %d:\n";
const char kLeaveTarget[] =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d; this->GetID() = %d, "
    "pTargetNation->GetID = %d:\n";
const char kLeaveEnemy[] =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d; this->GetID() = %d, "
    "pTargetEnemyNation->GetID = %d:\n";
const char kLeaveWeakest[] =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d; this->GetID() = %d, "
    "pWeakestEnemy->GetID = %d:\n";
const char kLeaveHelp1[] =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d (1); this->GetID() = %d, "
    "pTargetEnemyNation->GetID = %d:\n";
const char kLeaveHelp2[] =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d (2); this->GetID() = %d, "
    "pTargetEnemyNation->GetID = %d:\n";
const char kLeaveEnd[] =
    "Leaving CNation::AI_SetForeignPolicy(), returning %d (3); this->GetID() = %d, "
    "pPlayerNation->GetID = %d:\n";

int IdOf(const CNation* p) { return p ? p->m_nID : -1; }

// The nations of the list whose relationship flag towards the nation shares a bit with the mask.
void KeepTowards(CNationList& list, const CNation* pSelf, int nMask) {
  // The flag is asked of the other nation towards pSelf, not the other way round. The mask 6 used
  // below keeps a nation with bit 2, bit 4 or both.
  list.m_lstNations.remove_if(
      [&](const CNation* p) { return !p || !(p->GetRelationshipFlag(pSelf) & nMask); });
}

// Null entries go too, which the peace and alliance loops rely on, since they use their entries
// unchecked.
void RemoveListed(CNationList& list, const CIntList& ids) {
  list.m_lstNations.remove_if([&](const CNation* p) { return !p || ids.Contains(p->m_nID); });
}

// The owner of the capital nearest to the point among the list's nations, or null.
CNation* NearestByCapital(const CNationList& list, const CCastle* pFrom) {
  if (!pFrom) return nullptr;
  const CCastle* pCapital = list.FindNearestCapital(pFrom->GetPosition(), -1);
  return pCapital ? pCapital->m_pNation : nullptr;
}

// A computer nation takes part in a marriage of diplomacy when it keeps to such marriages; nation
// 4 only while the proposing ruler's title is below the given one.
bool WillMarryFor(const CNation& partner, const CPerson* pRuler, int nTitleBelow) {
  // With the limit 6 that both callers pass, nation 4 agrees for a title of 5 and refuses for 6,
  // and refuses without a ruler.
  if (!partner.m_bForeignPolicySwitch) return false;
  return partner.m_nID != 4 || (pRuler && pRuler->m_nTitle < nTitleBelow);
}

// The last woman and the last man of a marriage pair list; false unless the list holds two
// persons or more with a man and a woman among them.
bool TakeCouple(const CPersonList& pair, CPerson*& pMan, CPerson*& pWoman) {
  pMan = pWoman = nullptr;
  for (CPerson* p : pair.m_lstPersons) {
    if (!p) continue;
    (p->m_bMale ? pMan : pWoman) = p;
  }
  return pair.GetCount() >= 2 && pMan && pWoman;
}

}  // namespace

// Gives 0 for a null person or an unknown number, so the tests below for a value over 25 or over
// 50 fail without a ruler.
int CNation::GetPersonalityValue(const CPerson* p, int nValue) {
  if (!p) return 0;
  switch (nValue) {
    case 1: return p->m_nAmbition;
    case 2: return p->m_nBoldness;
    case 3: return p->m_nCharisma;
    case 4: return p->m_nIntegrity;
    case 5: return p->m_nIntelligence;
    case 6: return p->m_nTraitA;
    default: return 0;
  }
}

// FOREIGN_POLICY_NOTHING means the turn came to its end, though wars, treaties or marriages may
// have been carried out. Other results stop it at a matter for the player: earlier actions stand
// and later phases do not run.
int CNation::AI_SetForeignPolicy(bool bAllNationsByComputer, int* pReason) {
  LogMessage(LOG_TRACE, "Entering CNation::AI_SetForeignPolicy:\n");
  CCampaignData* pCampaign = m_pCampaignData;
  if (!pCampaign) {
    LogMessage(LOG_TRACE, kLeaveEnd, 0, m_nID, -1);
    return FOREIGN_POLICY_NOTHING;
  }
  CNationList& all = pCampaign->m_nationList;
  CNation* pPlayer = all.GetNationByID(pCampaign->m_nPlayerNationID);
  CPerson* pRuler = GetRuler(false);
  const EGameVariant eVariant = GAME_GetVariant();
  // This flag has two lives: up to phase 2 it means a variant with scripted history, and after the
  // reset in phase 3 it means a war against a dominant leading nation.
  bool bH = eVariant == EGameVariant::Brask || eVariant == EGameVariant::Irda;
  const CIntList& recentPeace = m_history.m_listPeace;
  CIntList firstTwo;
  firstTwo.Append(m_history.m_listA);
  firstTwo.Append(m_history.m_listOffers);

  // The matter is the player's to decide.
  auto asksPlayer = [&](const CNation* p) { return p && p == pPlayer && !bAllNationsByComputer; };
  // The reason is not written for a marriage offer, so the caller's variable keeps its old value
  // then; a null pReason is allowed.
  auto report = [&](int nResult, int nReason, const char* pszLeave, const CNation* pPartner) {
    if (pReason && nResult != FOREIGN_POLICY_OFFERS_MARRIAGE) *pReason = nReason;
    LogMessage(LOG_TRACE, pszLeave, nResult, m_nID, IdOf(pPartner));
    return nResult;
  };

  // These lists show the relationships as of the last rebuild(), so it runs again after wars that
  // later phases must see. The peace and treaty phases do not call it.
  CNationList friendsOfEnemy, allies;
  int64_t nAlliesStrength = 0;
  auto rebuild = [&]() {
    all.GetNationsByRelationship(friendsOfEnemy, this, 2);
    all.GetNationsByRelationship(allies, this, 16);
    nAlliesStrength = allies.GetTotalMilitaryStrength();
  };
  rebuild();
  const int64_t nDefence = m_castleList.GetTotalDefenceStrength();
  // One budget for phases 7 to 9: each peace, treaty or marriage proposal takes one whatever comes
  // of it, and a skipped nation costs nothing. DeclareWar calls leave it alone.
  int nActions = kActions;
  // Boldness lowers the chance a proposal needs: 0 or no ruler asks for more than 1.2, 50 for more
  // than 0.7, 100 for more than 0.2.
  const double dThreshold = 1.2 - GetPersonalityValue(pRuler, 2) / 100.0;

  // 1. The scripted history of the variants that have one: three rulers' old grudges are
  // forgotten, and nation 2 comes to terms with nation 4 once nation 9 has grown.
  if (bH && pRuler) {
    // Each pair is a ruler's ID and the person he forgives. This has to run before phase 2, which
    // takes the first disliked person as a lead to the war target.
    static constexpr int32_t kForgiven[][2] = {{495, 312}, {284, 387}, {312, 495}};
    for (const auto& pair : kForgiven)
      if (pRuler->m_nID == pair[0]) pRuler->m_memory.m_listDislikedIDs.m_lstValues.remove(pair[1]);
  }
  if (bH) {
    CNation* p9 = all.GetNationByID(9);
    CNation* p2 = all.GetNationByID(2);
    // Works in nation 4's own turn, from nation 9's fourth castle on. Peace and treaty are
    // alternatives, so after a peace the treaty has to wait for a later turn.
    if (m_nID == 4 && p9 && p9->m_castleList.GetCount() > 3 && p2) {
      if (p2->IsAtWarWith(this)) {
        p2->MakePeace(this, 1, pRuler, 0.9, 0.0);
        p2->AdjustFriendship(this, 90, kCauseScriptedPeace);
      } else if (!p2->HasMilitaryTreatyWith(this)) {
        p2->SignMilitaryTreaty(this, 15, 0.9, pRuler, 0.0, true);
      }
    }
  }

  // 2. The war target.
  CNationList enemies;
  all.GetNationsByRelationship(enemies, this, 1);
  const int nWars = enemies.GetCount();
  // A target once chosen stays while any war goes on; it is cleared when there is none and chosen
  // anew only from -1.
  if (nWars == 0) {
    m_intelligence.m_nTargetNationID = -1;
  } else if (m_intelligence.m_nTargetNationID == -1) {
    // The nation of the ruler this ruler dislikes most, while that person still rules.
    CNation* pCandidate = nullptr;
    if (pRuler && !pRuler->m_memory.m_listDislikedIDs.IsEmpty()) {
      const CPerson* pFoe =
          pCampaign->m_personList.FindById(pRuler->m_memory.m_listDislikedIDs.GetFirst());
      if (pFoe && (pFoe->m_dwJobFlag & PERSON_JOB_RULER) && pFoe->m_nNationID != m_nID)
        pCandidate = all.GetNationByID(pFoe->m_nNationID);
    }
    if (bH) {
      CCastleList& castles = pCampaign->m_castleList;
      auto owner = [&](int32_t nCastle) {
        const CCastle* c = castles.FindByID(nCastle);
        return c ? c->GetNationID() : -1;
      };
      CNation* p12 = all.GetNationByID(12);
      CNation* p16 = all.GetNationByID(16);
      // These cases override the disliked ruler's nation. The numbers mix two kinds of ID:
      // owner(29) == 22 means nation 22 holds castle 29, owner(22) == 12 that nation 12 holds
      // castle 22.
      if (m_nID == 22 && p12 && IsAtWarWith(p12) && owner(29) == 22 && owner(30) == 12 &&
          owner(22) == 12)
        pCandidate = p12;
      else if (m_nID == 11 && p16 && p16->IsAtWarWith(this) && p12 && p12->IsFriendlyWithID(m_nID))
        pCandidate = p16;
    }
    if (!pCandidate) {
      CNationList sorted;
      sorted.Assign(enemies);
      sorted.SortByStrength();
      pCandidate = sorted.IsEmpty() ? nullptr : sorted.m_lstNations.front();
    }
    m_intelligence.m_nTargetNationID = IdOf(pCandidate);
  }

  // 3. Rankings and the war threshold.
  CNationList nearby;
  CollectNearbyNations(nearby, 95);
  CNationList candidates;
  candidates.Assign(nearby);
  KeepTowards(candidates, this, 6);
  CNationList ranked;
  ranked.Assign(all);
  ranked.RemoveSpecialNations();
  ranked.SortByMilitaryStrength();
  auto rankedAt = [&](int n) -> CNation* {
    auto it = ranked.m_lstNations.begin();
    for (int i = 0; i < n && it != ranked.m_lstNations.end(); ++i) ++it;
    return it == ranked.m_lstNations.end() ? nullptr : *it;
  };
  CNation* pFirst = rankedAt(0);
  const CNation* pSecond = rankedAt(1);
  const CNation* pThird = rankedAt(2);
  const int nAllCastles = pCampaign->m_castleList.GetCount();
  const int c = m_castleList.GetCount();
  const double r = nAllCastles > 0 ? static_cast<double>(c) / nAllCastles : 0.0;
  // T is the bar for the draw in warLoop: the higher, the more wars. A leader with 60 of 100
  // castles gets min(120, 90) = 90, a second with 35 gets 70, a third with 15 gets 35. A leader
  // with 40 keeps plain 40.
  int T = std::min(c, 50);
  if (pFirst == this && r > 0.5)
    T = std::min(c + 60, 90);
  else if (pSecond == this && r > 0.3)
    T = std::min(c + 40, 70);
  else if (pThird == this && r > 0.1)
    T = std::min(c + 20, 50);
  bH = false;

  // The war loop of phases 4.1 and 5: from the back, the first nation that passes the skips
  // and the draw gets the war.
  auto warLoop = [&](std::list<CNation*> order, int nReason, int* pResult) {
    // Returns true only with a matter for the player, stored in *pResult; a declared war and a
    // fruitless search both give false. The list is a copy, so DeclareWar cannot disturb the walk.
    const int nLimit = static_cast<int>(GetRulerAggression() * 100.0);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      CNation* p = *it;
      if (!p || p == this) continue;
      const int f = GetFriendship(p);
      if (f > nLimit || recentPeace.Contains(p->m_nID) || IsAtWarWith(p) || p->IsAtWarWith(this))
        continue;
      // Squaring the friendship makes the chance fall fast. With T at 20, friendship 4 draws from
      // -10 to 16 and always passes, while friendship 20 draws up to 400 and must stay below 20.
      if (DrawFP(-10, f * f) >= T) continue;
      if (asksPlayer(p)) {
        *pResult = report(FOREIGN_POLICY_DECLARES_WAR, nReason, kLeaveTarget, p);
        return true;
      }
      DeclareWar(p, nReason, 0, nullptr, nullptr);
      rebuild();
      return false;
    }
    return false;
  };

  bool bSkipFriendsOfEnemies = false;
  int nResult = 0;
  // 4. The leading nation.
  if (pFirst && pRuler) {
    if (pFirst == this) {
      CNationList list;
      CollectNeighbours(list, 1);
      if (list.IsEmpty()) {
        CollectNeighbours(list, 4);
        if (list.IsEmpty()) CollectNeighbours(list, 127);
        list.m_lstNations.remove(this);
      }
      if (warLoop(list.m_lstNations, 37, &nResult)) return nResult;
    } else {
      const double rL =
          nAllCastles > 0 ? static_cast<double>(pFirst->m_castleList.GetCount()) / nAllCastles : 0.0;
      if (IsAtWarWith(pFirst)) {
        // A smaller nation at war with a leader holding over 40 % of the castles seeks relief: bH
        // opens phase 7 on easier terms, and phase 5 with its new war is skipped.
        if (c < pFirst->m_castleList.GetCount() && rL > 0.4) {
          bH = true;
          bSkipFriendsOfEnemies = true;
        }
      } else if (HasMilitaryTreatyWith(pFirst)) {
        // The leader's share of the joint strength; the 1.0 prevents a division by zero. 750
        // against 249 gives 750 / 1000 = 0.75 and costs 20 friendship. At least 10 goes on each
        // call.
        const double s = static_cast<double>(pFirst->GetStrength()) /
                         (static_cast<double>(pFirst->GetStrength()) + GetStrength() + 1.0);
        const int nLoss = s > 0.9 ? 40 : s > 0.8 ? 25 : s > 0.7 ? 20 : s > 0.6 ? 15 : 10;
        AdjustFriendship(pFirst, -nLoss, kCauseDominantAlly);
      } else if (rL > 0.4) {
        // With 20 castles U is 40, and friendship 10 leads to war on a draw of 11 to 40. The draw
        // cannot exceed U, so friendship of U or more prevents it.
        const int U = std::min(2 * c, 90);
        const int f = GetFriendship(pFirst);
        if (f < U || recentPeace.Contains(pFirst->m_nID)) {
          if (DrawFP(0, U) > f) {
            if (asksPlayer(pFirst)) return report(FOREIGN_POLICY_DECLARES_WAR, 33, kLeaveFirst, pFirst);
            DeclareWar(pFirst, 33, 0, nullptr, nullptr);
            rebuild();
          }
        }
      }
    }
  }

  // 5. Friends of enemies.
  if (!bSkipFriendsOfEnemies && pRuler && !candidates.IsEmpty() &&
      friendsOfEnemy.GetTotalMilitaryStrength() < nAlliesStrength / 2 + nDefence / 2) {
    // With allies' strength 4000 and own defence 2000, the friends of enemies must stay below
    // 3000. The candidates date from phase 3, but warLoop itself tests for wars begun since.
    CNationList sorted;
    sorted.Assign(candidates);
    sorted.SortByFriendship(this);
    if (warLoop(sorted.m_lstNations, 37, &nResult)) return nResult;
  }

  CCastle* pCapital = GetCapital();
  // 6. Ally support.
  const int nOwnDefence = m_intelligence.m_aanFigures[0][5];
  const int nEnemyDefence = m_intelligence.m_aanFigures[0][0];
  // nWars is the count from phase 2, so wars begun in phases 4 and 5 do not close this phase.
  if (pRuler && pCapital && nWars <= 1 && GetPersonalityValue(pRuler, 4) > 25 && nOwnDefence > 500 &&
      pCampaign->GetMonthCount() % 4 == 0 && !allies.IsEmpty()) {
    CNation* pAlly = NearestByCapital(allies, pCapital);
    // The draw starts at 60, so an ally with friendship 60 or less gets no help; at 80, draws of
    // 60 to 79 bring it.
    if (pAlly && pCampaign->GetRandomInt(60, 100) < GetFriendship(pAlly)) {
      CNationList atWarWithAlly;
      pAlly->CollectNeighbours(atWarWithAlly, 127);
      atWarWithAlly.m_lstNations.remove_if([&](const CNation* p) { return !p->IsAtWarWith(pAlly); });
      CNationList hostile;
      hostile.Assign(atWarWithAlly);
      hostile.m_lstNations.remove_if([&](const CNation* p) { return (p->GetRelationshipFlag(this) & 48) != 0; });
      if (CNation* E = NearestByCapital(hostile, pCapital)) {
        if (!IsAtWarWith(E) && !IsMilitaryAlly(E)) {
          if (asksPlayer(E)) return report(FOREIGN_POLICY_DECLARES_WAR, 29, kLeaveEnemy, E);
          DeclareWar(E, 29, 0, nullptr, nullptr);
        }
      }
      // Second choice, from all the ally's enemies, if the ally is liked better. When the first
      // step has just begun a war with the same nation, IsAtWarWith stops a second declaration.
      if (CNation* E = NearestByCapital(atWarWithAlly, pCapital)) {
        if (!IsAtWarWith(E) && GetFriendship(pAlly) > GetFriendship(E)) {
          if (asksPlayer(E)) return report(FOREIGN_POLICY_DECLARES_WAR, 30, kLeaveEnemy, E);
          DeclareWar(E, 30, 0, nullptr, nullptr);
        }
      }
      rebuild();
    }
  }

  // 7. Peace.
  CNationList atWar;
  all.GetNationsByRelationship(atWar, this, 1);
  // The +1 prevents a division by zero, and integer division makes the bar a ratio of 7: with own
  // defence 999, an enemy figure of 6999 gives 6 and fails, 7000 gives 7 and passes.
  const bool bDesperate = (m_intelligence.m_dwProblemFlags & 0x10) && nEnemyDefence / (nOwnDefence + 1) > 6;
  if (pRuler && !atWar.IsEmpty() && (bH || bDesperate)) {
    RemoveListed(atWar, firstTwo);
    atWar.SortByStrength();
    while (nActions > 0 && !atWar.IsEmpty()) {
      CNation* E = atWar.m_lstNations.back();
      atWar.m_lstNations.pop_back();
      // With bH the leading nation itself is passed over, so peace is sought with the other
      // enemies. The war must also stand in E's own set.
      if ((bH && E == pFirst) || E == this || !E->m_setAtWar.Contains(m_nID)) continue;
      const int b = bH ? 15 : 0;
      // Normally the draw is 6 to 25, so friendship 6 or less gets no offer and 26 or more always
      // passes. With bH it is -9 to 25, and friendship 6 passes on -9 to 5.
      if (DrawFP(6 - b, 25) >= GetFriendship(E)) continue;
      double dFactor = 0.0;
      if (bH) {
        dFactor = 0.25;
        if (pFirst && !pFirst->HasMilitaryTreatyWith(E)) E->AdjustFriendship(this, 25, kCauseScriptedPeaceOffer);
      }
      const double p = GetChanceOfSigningTreatySuccessfully(E, 4, pRuler, dFactor, pRuler);
      if (p > dThreshold) {
        const int nReason = bH ? 6 : 7;
        if (asksPlayer(E)) return report(FOREIGN_POLICY_OFFERS_PEACE, nReason, kLeaveWeakest, E);
        E->MakePeace(this, nReason, nullptr, -1.0, 0.0);
        --nActions;
      } else if (m_bForeignPolicySwitch) {
        if (asksPlayer(E)) return report(FOREIGN_POLICY_OFFERS_MARRIAGE, 0, kLeaveWeakest, E);
        if (!WillMarryFor(*E, pRuler, 6)) continue;
        CPersonList pair;
        FindMarriagePair(E, pair);
        CPerson *pMan, *pWoman;
        // Here this nation proposes and must supply the bride; in phase 8 the partner proposes and
        // she may come from either side.
        if (!TakeCouple(pair, pMan, pWoman) || pWoman->m_nNationID != m_nID) continue;
        ProposeMarriage(E, -1.0, nullptr, pMan, pWoman, 0.0);
        --nActions;
      }
    }
  }

  // 8. Alliances with nearby nations.
  CNationList near78;
  CollectNearbyNations(near78, 78);
  RemoveListed(near78, m_history.m_listA);
  CNationList willing;
  willing.Assign(near78);
  willing.m_lstNations.remove_if([&](const CNation* E) { return !E->WantsMilitaryTreatyWith(this); });
  if (pRuler) {
    const bool bHighTitle = pRuler->m_nTitle == 1;
    for (CNation* E : willing.m_lstNations) {
      if (nActions <= 0) break;
      if (m_setMilitaryTreaties.Contains(E->m_nID)) continue;
      // A player who lately said no is offered nothing more.
      if (asksPlayer(E) && WasRefusedBy(E)) continue;
      // Both sides are weighed: E's chance must exceed 0.1, a low fixed bar, then this nation's
      // chance must beat the ruler's own threshold.
      if (E->GetChanceOfSigningTreatySuccessfully(this, 1, pRuler, 0.0, pRuler) <= 0.1) continue;
      if (GetChanceOfSigningTreatySuccessfully(E, 1, pRuler, 0.0, pRuler) > dThreshold) {
        if (asksPlayer(E)) return report(FOREIGN_POLICY_OFFERS_TREATY, 2, kLeaveTarget, E);
        E->SignMilitaryTreaty(this, 2, -1.0, pRuler, 0.0, bHighTitle);
        --nActions;
      } else if (m_bForeignPolicySwitch) {
        if (asksPlayer(E)) return report(FOREIGN_POLICY_OFFERS_MARRIAGE, 0, kLeaveTarget, E);
        if (!WillMarryFor(*E, pRuler, 6)) continue;
        // The partner asks for the hand this time.
        CPersonList pair;
        FindMarriagePair(E, pair);
        CPerson *pMan, *pWoman;
        if (!TakeCouple(pair, pMan, pWoman)) continue;
        E->ProposeMarriage(this, -1.0, nullptr, pMan, pWoman, 0.0);
        --nActions;
      }
    }

    // 9. Treaties the policy word asks for.
    if ((m_dwPolicyFlags & 2) && nActions > 0) {
      // Bit 4 wins over bit 8 when both are set. WantsMilitaryTreatyWith, the filter of phase 8,
      // is not applied here.
      CNationList cand;
      if (m_dwPolicyFlags & 4)
        near78.GetMuchWeakerNationsWithin(cand, this, 78, 2500);
      else if (m_dwPolicyFlags & 8)
        near78.GetMuchStrongerNationsWithin(cand, this, 78, 2500);
      else
        cand.Assign(near78);
      if (m_dwPolicyFlags & 0x10)
        cand.SortByCombinedStrength();
      else if (m_dwPolicyFlags & 0x20)
        cand.SortByStrength();
      else
        cand.SortByFriendship(this);
      for (CNation* E : cand.m_lstNations) {
        if (nActions <= 0) break;
        if (m_setMilitaryTreaties.Contains(E->m_nID) || (asksPlayer(E) && WasRefusedBy(E))) continue;
        if (E->GetChanceOfSigningTreatySuccessfully(this, 1, pRuler, 0.0, pRuler) <= 0.1) continue;
        // The player is asked before the threshold test, unlike in phase 8, so he gets the offer
        // even at a chance that rules out a computer nation.
        if (asksPlayer(E)) return report(FOREIGN_POLICY_OFFERS_TREATY, 2, kLeaveTarget, E);
        if (GetChanceOfSigningTreatySuccessfully(E, 1, pRuler, 0.0, pRuler) > dThreshold) {
          E->SignMilitaryTreaty(this, 2, -1.0, pRuler, 0.0, bHighTitle);
          --nActions;
        }
      }
    }
  }

  // 10. Expansion.
  const bool bLeading = pFirst == this || pSecond == this || pThird == this;
  CNationList nowAtWar;
  all.GetNationsByRelationship(nowAtWar, this, 1);
  // Counted again, since earlier phases may have begun or ended wars. With two or more, one of the
  // three strongest still goes on if its defence is high enough: 11000 against 999 gives 11 and
  // passes.
  const int nWarsNow = nowAtWar.GetCount();
  if (pRuler && (nWarsNow <= 1 || (bLeading && nDefence / (nEnemyDefence + 1) > 10)) &&
      GetPersonalityValue(pRuler, 1) > 25) {
    // 10.1 Help for the nearest ally.
    CNation* pAlly = allies.IsEmpty() ? nullptr : NearestByCapital(allies, pCapital);
    if (pAlly && pCapital) {
      bool bHelped = false;
      // When this test fails, bHelped stays false and the second search is skipped too; that one
      // is reached only if the first ends without a war.
      if (GetFriendship(pAlly) > 90 && DrawFP(1, 100) < 25) {
        CNationList hostile;
        pAlly->CollectNeighbours(hostile, 127);
        hostile.m_lstNations.remove_if([&](const CNation* p) {
          return !p->IsAtWarWith(pAlly) || (p->GetRelationshipFlag(this) & 48) != 0;
        });
        CNation* E = NearestByCapital(hostile, pCapital);
        if (E && GetFriendship(E) < 60 && !IsAtWarWith(E) && !IsMilitaryAlly(E)) {
          if (asksPlayer(E)) return report(FOREIGN_POLICY_DECLARES_WAR, 31, kLeaveEnemy, E);
          DeclareWar(E, 31, 0, nullptr, nullptr);
          LogMessage(LOG_TRACE, kLeaveHelp1, 0, m_nID, E->m_nID);
          return FOREIGN_POLICY_NOTHING;
        }
        bHelped = true;
      }
      if (bHelped) {
        CNationList hostile;
        pAlly->CollectNeighbours(hostile, 127);
        hostile.m_lstNations.remove_if([&](const CNation* p) { return !p->IsAtWarWith(pAlly); });
        CNation* E = NearestByCapital(hostile, pCapital);
        // As in phase 6, even a friend may be chosen if the ally is liked better. Either war ends
        // the turn, so no expansion follows.
        if (E && !IsAtWarWith(E) && GetFriendship(pAlly) > GetFriendship(E)) {
          if (asksPlayer(E)) return report(FOREIGN_POLICY_DECLARES_WAR, 30, kLeaveEnemy, E);
          DeclareWar(E, 30, 0, nullptr, nullptr);
          LogMessage(LOG_TRACE, kLeaveHelp2, 0, m_nID, E->m_nID);
          return FOREIGN_POLICY_NOTHING;
        }
      }
    }
    // 10.2 Plain expansion.
    const int nChance = ((m_dwPolicyFlags & 0x100) ? 50 : 25) + ((m_dwPolicyFlags & 0x10) ? 25 : 0);
    // nChance is 25, or 50 with bit 0x100, and 25 more with bit 0x10. The draw stands first and is
    // used up even during a war; swapping the tests would shift later draws.
    if (DrawFP(1, 100) < nChance && nWarsNow == 0) {
      CNationList near95;
      CollectNearbyNations(near95, 95);
      CNationList cand;
      cand.Assign(near95);
      KeepTowards(cand, this, 6);
      // From the back, passing over the friends and the recent peace partners. A nation whose
      // neighbours are all friends or fresh partners in peace picks none: it does not turn on
      // the last of them just because it is the last.
      auto scan = [&](CNationList& list) -> CNation* {
        for (auto it = list.m_lstNations.rbegin(); it != list.m_lstNations.rend(); ++it)
          if (*it && GetFriendship(*it) <= 75 && !recentPeace.Contains((*it)->m_nID)) return *it;
        return nullptr;
      };
      CNation* pTarget = nullptr;
      int nReasonHere = 32;
      // If cand has nations but scan rejects them all, near95 is not tried; it is the fallback for
      // an empty cand alone, with its own reason 38.
      if (!cand.IsEmpty()) {
        if (GetPersonalityValue(pRuler, 5) > 50)
          cand.SortByStrength();
        else
          cand.SortByFriendship(this);
        pTarget = scan(cand);
      } else if (!near95.IsEmpty()) {
        if (GetPersonalityValue(pRuler, 4) > 50)
          near95.SortByFriendship(this);
        else
          near95.SortByStrength();
        pTarget = scan(near95);
        nReasonHere = 38;
      }
      if (pTarget && DrawFP(1, 100) < GetRulerAggression() * 100.0 && !IsAtWarWith(pTarget) &&
          !pTarget->IsAtWarWith(this)) {
        if (asksPlayer(pTarget))
          return report(FOREIGN_POLICY_DECLARES_WAR, nReasonHere, kLeaveTarget, pTarget);
        // No rebuild() is needed, as nothing after this reads the lists.
        DeclareWar(pTarget, nReasonHere, 0, nullptr, nullptr);
      }
    }
  }

  LogMessage(LOG_TRACE, kLeaveEnd, 0, m_nID, IdOf(pPlayer));
  return FOREIGN_POLICY_NOTHING;
}
