// A computer nation's covert missions against its war target: its agents go after that nation's
// armies near the own threatened castles or its strongest army, its castles that the nation's own
// armies close in on, or its least loyal governors.
#include <algorithm>
#include <deque>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "nations/JobList.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// __FILE__ and __LINE__ are taken here, so each draw in this unit reports the same place. The
// callers use both ends of the range: DrawNinja(1, size) - 1 serves as an index.
int DrawNinja(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }

bool IsPlainNinjaCastle(const CCastle* c) { return c && !c->IsSpecialCastle(); }

// The castle's agents that may do castle work: its persons with the agent's job and the
// mission ability asked for.
void CollectNinjas(const CCastle* c, CPersonList& out, uint32_t dwAbility) {
  for (CPerson* p : c->m_personList.m_lstPersons)
    if (p && (p->m_dwJobFlag & PERSON_JOB_NINJA) && (p->GetSpecialAbilityFlags() & dwAbility)) out.AddTail(p);
}

// Own strength at the castle against the hostile armies closing in (large without any).
double ThreatRatio(const CCastle* c) {
  const double own = c->GetGarrisonSoldiers(0) + c->m_listNearbyArmiesB.GetTotalStrength(true, true);
  const double hostile = c->m_listNearbyArmiesA.GetTotalStrength(true, true);
  // Without hostile strength there is nothing to divide by, so the huge result keeps the castle
  // above the caller's limit. Otherwise 300 own against 600 hostile gives 0.5.
  return hostile > 0 ? own / hostile : (own > 0 ? own : 1.0) * 1e9;
}

}  // namespace

void CNation::CollectGovernors(CPersonList& listOut) const {
  for (const CCastle* c : m_castleList.m_lstCastles)
    if (IsPlainNinjaCastle(c) && c->m_pGovernor) listOut.AddTail(c->m_pGovernor);
}

// Null doesn't mean that nothing was done. The job is returned only when the target is the
// player's nation; missions against other nations run to the end and still give null.
CJob* CNation::AI_HandleNinjaMissions(int32_t nCastleID) {
  LogMessage(LOG_TRACE, "Entering CNation::AI_HandleNinjaMissions:\n");
  CCampaignData* pCampaign = m_pCampaignData;
  CNation* T = pCampaign && m_intelligence.m_nTargetNationID != -1
                   ? pCampaign->m_nationList.GetNationByID(m_intelligence.m_nTargetNationID)
                   : nullptr;
  CCastle* pBase = nullptr;
  // Castle -1 stands for the capital. Other IDs are looked up in the campaign's whole castle list,
  // without a check that this nation holds the castle.
  if (pCampaign) pBase = nCastleID == -1 ? GetCapital() : pCampaign->m_castleList.FindByID(nCastleID);
  if (!T || !pBase) return nullptr;
  const EGameVariant eVariant = GAME_GetVariant();
  const bool bPemraOrOzul = eVariant == EGameVariant::Pemra || eVariant == EGameVariant::Ozul;
  const bool bLettered = bPemraOrOzul || eVariant == EGameVariant::Brask;

  // 2. The agents.
  std::deque<CPerson*> agents;
  CPersonList pool;
  if (bPemraOrOzul) {
    pBase->PickGenerals(&pool, true, -1, false, false, 0, nullptr);
    // Counts the idle generals above 80, himself included. One above 90 may go only if there are
    // at least three: with skills 95, 85 and 70 the count is 2 and the 95 stays at home.
    const auto nStrongFree = std::count_if(pool.m_lstPersons.begin(), pool.m_lstPersons.end(), [](const CPerson* p) {
      return p->m_nBusyTurns == 0 && p->GetCombatSkill(true) > 80;
    });
    for (CPerson* p : pool.m_lstPersons)
      if (p->m_nBusyTurns == 0 && p->GetIntelligence(true) >= 60 &&
          (p->GetCombatSkill(true) <= 90 || nStrongFree >= 3))
        agents.push_back(p);
  } else {
    CollectNinjas(pBase, pool, 0x2000);
    for (CPerson* p : pool.m_lstPersons)
      if (p->m_nBusyTurns == 0) agents.push_back(p);
  }
  // 3. Missions wanted.
  const auto nLiving = std::count_if(agents.begin(), agents.end(), [](const CPerson* p) { return p->m_bAlive; });
  // The product is cut to a whole number: four living agents give 1 mission at 0.4 and 2 at 0.6,
  // while two agents at 0.4 give none.
  int m = static_cast<int>(nLiving * ((m_dwPolicyFlags & 0x80100) ? 0.6 : 0.4));
  // Aggression 0.5 gives a limit of 1.0. At 1.0 the limit is 0, and even a castle with a ratio of
  // 0 fails the strict test.
  const double dLimit = 2.0 - 2.0 * GetRulerAggression();
  const CNation* pPlayer = pCampaign->m_nationList.GetNationByID(pCampaign->m_nPlayerNationID);

  // 4. The tries.
  const int nTries = 10 * m;
  // Failed tries count too. This bound ends the loop when agents keep returning to the queue
  // because no target exists.
  for (int nTry = 0; nTry < nTries && !agents.empty() && m > 0; ++nTry) {
    CPerson* pAgent = agents.front();
    // The agent leaves the queue for good unless a branch puts him back. That happens where no
    // target was found; the other exits drop him for the rest of this call.
    agents.pop_front();
    const int r1 = DrawNinja(1, 100);
    uint32_t dwKind = 0;
    int32_t nTarget = -1;
    // The draw picks the sort of target: 1 to 32 an army, 33 to 65 a castle under pressure, 66 to
    // 100 a governor.
    if (r1 <= 32) {
      const int r2 = DrawNinja(1, 100);
      CWorldArmyList armies;
      CWorldArmy* pArmy = nullptr;
      if (r2 <= 50) {
        for (const CCastle* c : m_castleList.m_lstCastles)
          if (IsPlainNinjaCastle(c) && ThreatRatio(c) < dLimit)
            for (CWorldArmy* a : c->m_listNearbyArmiesA.m_lstArmies)
              if (a && a->GetNation() == T) armies.Add(a);
        if (armies.GetCount() > 0) pArmy = armies.GetByIndex(DrawNinja(1, armies.GetCount()));
      } else {
        for (const CCastle* c : T->m_castleList.m_lstCastles)
          if (IsPlainNinjaCastle(c))
            for (CWorldArmy* a : c->m_listArmies.m_lstArmies)
              if (a) armies.Add(a);
        armies.SortByStrength();
        pArmy = armies.GetByIndex(1);
      }
      if (!pArmy) {
        agents.push_back(pAgent);
        continue;
      }
      const int r3 = DrawNinja(1, 100);
      if (bLettered) {
        dwKind = r3 <= 45 ? 0x20 : r3 <= 70 ? 0x40 : 0x100;
      } else {
        // A draw of 60 gives 0x200, but 0x100 if the player's ruler leads the army himself, so
        // kind 0x200 is not chosen against him.
        const CPerson* pCommander = pArmy->GetCommander();
        const bool bRulerOfPlayer = pCommander && pCommander->IsRuler() && pArmy->GetNation() == pPlayer;
        dwKind = r3 <= 25 ? 0x20 : r3 <= 50 ? 0x40 : r3 <= 75 ? (bRulerOfPlayer ? 0x100 : 0x200) : 0x100;
      }
      // Here the target is an army ID; the other two branches store a castle ID. The kind tells
      // them apart: 0x20, 0x40, 0x100 and 0x200 go with armies, 0x2, 0x8 and 0x10 with castles.
      nTarget = pArmy->m_nID;
    } else if (r1 <= 65) {
      std::vector<CCastle*> castles;
      for (CCastle* c : T->m_castleList.m_lstCastles)
        if (IsPlainNinjaCastle(c) &&
            std::any_of(c->m_listNearbyArmiesA.m_lstArmies.begin(), c->m_listNearbyArmiesA.m_lstArmies.end(),
                        [&](const CWorldArmy* a) { return a && a->GetNation() == this; }))
          castles.push_back(c);
      if (castles.empty()) {
        agents.push_back(pAgent);
        continue;
      }
      CCastle* pCastle = castles[static_cast<size_t>(DrawNinja(1, static_cast<int>(castles.size())) - 1)];
      const int d = DrawNinja(1, 100);
      if (bLettered)
        dwKind = d <= 50 ? 0x2 : 0x8;
      else
        dwKind = d <= 33 ? 0x2 : d <= 66 ? (pCastle->IsCapital() ? 0x10 : 0x8) : 0x8;
      nTarget = pCastle->m_nID;
    } else {
      const int r4 = DrawNinja(1, 100);
      // Draws 1 to 69 end the try and use up the agent. Of the rest, 70 to 89 seek the least loyal
      // governor and 90 to 100 a random governed castle.
      if (r4 < 70) continue;
      if (r4 < 90) {
        CPersonList governors;
        T->CollectGovernors(governors);
        if (governors.GetCount() == 0) {
          agents.push_back(pAgent);
          continue;
        }
        governors.SortByLoyaltyAscending();
        // The mission goes to the governor's base castle, read from the person and not from the
        // castle list he was collected from.
        const CCastle* pHome = governors.GetFirst()->GetBaseCastle();
        if (!pHome) continue;
        dwKind = 0x8;
        nTarget = pHome->m_nID;
      } else {
        if (bLettered) continue;
        std::vector<CCastle*> castles;
        for (CCastle* c : T->m_castleList.m_lstCastles)
          if (IsPlainNinjaCastle(c) && !c->IsCapital() && c->m_pGovernor) castles.push_back(c);
        if (castles.empty()) {
          agents.push_back(pAgent);
          continue;
        }
        dwKind = 0x10;
        nTarget = castles[static_cast<size_t>(DrawNinja(1, static_cast<int>(castles.size())) - 1)]->m_nID;
      }
    }
    // 5. The mission starts and is carried out at once. The job record carries no price, so the
    // treasury pays nothing for it.
    if ((dwKind & 0x37B) && !CapitalCanPay(dwKind)) continue;
    // The mask 0x37B above covers each kind chosen in this loop, so no mission gets here without
    // passing CapitalCanPay. A refusal costs the agent his turn but leaves m as it was.
    CJob* pJob = pCampaign->CreateJob(pAgent, dwKind, nTarget, -1);
    pAgent->m_listMissions.AddTail(pJob);
    pJob->ExecuteMission(dwKind, nTarget);
    --m;
    // One mission per call is the limit against the player's nation; against others the loop goes
    // on until m reaches 0 or the tries or agents run out.
    if (T == pPlayer) {
      LogMessage(LOG_TRACE, "Leaving CNation::AI_HandleNinjaMissions\n");
      return pJob;
    }
  }
  LogMessage(LOG_TRACE, "Leaving CNation::AI_HandleNinjaMissions\n");
  return nullptr;
}
