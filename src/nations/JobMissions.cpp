// Carrying a covert mission out: the defenders found at the target, the roll of success, the
// handler of the mission kind with its effects on castles, armies and persons, the experience the
// agent earns and his way home (or his death).
#include <algorithm>
#include <climits>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Job.h"
#include "nations/JobList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "shell/GameFlags.h"

namespace {

// The callers count on both bounds being drawn: 1..4 indexes a table of four as d - 1. The file
// and line passed on are those of this helper, the same for each draw made through it.
int DrawJob(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }

EGameVariant Variant() { return GAME_GetVariant(); }
bool IsPemraOrOzul() { return Variant() == EGameVariant::Pemra || Variant() == EGameVariant::Ozul; }


// The special agents.
constexpr int32_t kCorruptionMaster = 10020;
// Counts in Brask only: while he lives in the target nation's capital and the agent is alive, no
// defender is killed.
constexpr int32_t kGuardianNinja = 10021;
// His bonus of 1.0 turns any roll into a great success. In Brask he dies himself whenever his
// castle assassination kills its victim.
constexpr int32_t kMasterAssassin = 10022;
// Counts in Brask only: alive in the agent's own capital, he makes the base experience of a
// mission six times as large.
constexpr int32_t kTeacherNinja = 10023;

// The thirteen mission bits.
constexpr uint32_t kKnownMissions = 0x1fff;
// 0x30, which shares no bit with JOB_MISSION_SUCCEEDED, so such a job never counts as a success.
constexpr uint32_t kFailedUnexecuted = JOB_RESULTS_FAILURE | JOB_RESULTS_CAUGHT_BEFORE_COMPLETION;
// This bit and the next are added to the result type of a castle assassination, so 0x2 becomes
// 0x100002. Code that reads the result afterwards has to mask it; a comparison with 0x2 would miss
// the kill.
constexpr uint32_t kKilledRuler = 0x100000;
constexpr uint32_t kKilledGovernor = 0x200000;

// Damage bits of gates 1..3 and towers 1..3; their repair countdowns are the castle's six
// sabotage counters in that order.
constexpr uint32_t kGateBits[3] = {0x200, 0x400, 0x800};
constexpr uint32_t kTowerBits[3] = {0x40, 0x80, 0x100};

// dw & (dw - 1) clears the lowest set bit, so it is zero for a single bit: 0x10 & 0x0f is 0, while
// 0x18 & 0x17 leaves 0x10 and is refused. ExecuteMission relies on this to know that exactly one
// kind of target applies.
bool IsOneMission(uint32_t dw) { return dw != 0 && (dw & ~kKnownMissions) == 0 && (dw & (dw - 1)) == 0; }

// A living person of the castle with the id and the agent's job.
bool HoldsLivingAgent(const CCastle* c, int32_t nID) {
  // A nation without a capital gives a null castle here, which simply holds nobody.
  if (!c) return false;
  CPersonList list;
  c->CollectPersons(list, true, true, -1, true, false, true, false);
  const CPerson* p = list.FindById(nID);
  return p && p->m_bAlive && (p->m_dwJobFlag & PERSON_JOB_NINJA);
}

// The key skill of a person for the mission kind.
int KeySkill(const CPerson* p, uint32_t dwType, bool bAttacker, int32_t nYear) {
  // 0x210 joins the two assassinations, 0x10 in a castle and 0x200 in an army.
  if (dwType & 0x210) return p->GetCombatSkill(true) + p->GetIntelligence(true);
  // Corruption favours a young agent and an old defender. With intelligence 80 and age 30 an
  // attacker scores 80 - 30 + 70 = 120, a defender 80 + 30 = 110.
  if (dwType & 0x1000)
    return bAttacker ? p->GetIntelligence(true) - p->GetAge(nYear) + 70
                     : p->GetIntelligence(true) + p->GetAge(nYear);
  return p->GetIntelligence(true);
}

// The reign of the ruler the agent serves counts one more assassination.
void CountAssassination(const CPerson* pAgent) {
  // Every link may be missing: the agent, his nation, its ruler or the reign's record. The kill
  // then goes uncounted, without a message.
  const CNation* pNation = pAgent ? pAgent->GetNation() : nullptr;
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  if (CHistoryRecord* pReign = pRuler ? pRuler->m_listHistoryIDs.FindLatest(pNation->m_nID) : nullptr)
    ++pReign->m_anFigures[HISTORY_ASSASSINATIONS];
}

}  // namespace

CPerson* CJob::FindAgent() const {
  // A found agent also proves that m_pCampaignData is set; ExecuteMission uses the campaign
  // afterwards without testing it again.
  return m_pCampaignData ? m_pCampaignData->m_personList.FindById(m_nAgentID) : nullptr;
}

CCastle* CJob::FindTargetCastle() const {
  // The type bits decide which list the target id belongs to. Without this test the id of an army
  // could match a castle that happens to bear the same number.
  return m_pCampaignData && (m_dwMissionType & NINJA_ACTION_CASTLE_MISSION)
             ? m_pCampaignData->m_castleList.FindByID(m_nTargetID)
             : nullptr;
}

CWorldArmy* CJob::FindTargetArmy() const {
  return m_pCampaignData && (m_dwMissionType & NINJA_ACTION_ARMY_MISSION)
             ? m_pCampaignData->m_worldArmyList.FindByID(m_nTargetID)
             : nullptr;
}

int32_t CJob::GetTargetNationID() const {
  if (m_nTargetID == -1) return -1;
  if (const CCastle* c = FindTargetCastle()) return c->GetNationID();
  if (const CWorldArmy* a = FindTargetArmy()) return a->GetNationID();
  return -1;
}

double CJob::GetStrengthRatio(const CIntList& attackerIDs, const CIntList& defenderIDs) const {
  // Sa / (Sa + D), where D is the guardian's intelligence plus the best defender's score. An
  // attacker worth 120 against a guardian of 60 and a defender of 20 gives 120 / 200 = 0.6.
  if (!m_pCampaignData) return 0.0;
  const int32_t nYear = m_pCampaignData->m_date.m_nYear;
  const bool bByCombat = (m_dwMissionType & 0x210) != 0;
  // The best of the persons by combat skill (assassinations) or intelligence, with the
  // experience of his other missions.
  auto best = [&](const CIntList& ids, bool bAttacker) {
    const CPerson* pBest = nullptr;
    for (int32_t id : ids.m_lstValues) {
      const CPerson* p = m_pCampaignData->m_personList.FindById(id);
      if (!p) continue;
      const int v = bByCombat ? p->GetCombatSkill(true) : p->GetIntelligence(true);
      const int b = pBest ? (bByCombat ? pBest->GetCombatSkill(true) : pBest->GetIntelligence(true)) : 0;
      // The strict comparison keeps the first of equals. The choice looks at the plain skill only;
      // mission experience and the age term of KeySkill enter the score afterwards and cannot
      // change who is chosen.
      if (!pBest || v > b) pBest = p;
    }
    if (!pBest) return 0.0;
    double s = KeySkill(pBest, m_dwMissionType, bAttacker, nYear);
    // This job is left out by its id, since it may already stand in the person's own list, and an
    // earlier result of it must not feed its own roll.
    for (const CJob* j : pBest->m_listMissions.m_lstJobs)
      if (j && j->m_nID != m_nID) s += j->m_nExperience;
    return s;
  };
  const double Sa = best(attackerIDs, true);
  const double Sd = best(defenderIDs, false);
  const CPerson* pGuardian = nullptr;
  if (m_dwMissionType & NINJA_ACTION_CASTLE_MISSION) {
    const CCastle* c = FindTargetCastle();
    // In a capital the ruler guards, elsewhere the governor. Either may be missing, which counts
    // as 0 further down.
    if (c) pGuardian = c->IsCapital() && c->m_pNation ? c->m_pNation->GetRuler(false) : c->m_pGovernor;
  } else if (m_dwMissionType & NINJA_ACTION_ARMY_MISSION) {
    if (const CWorldArmy* a = FindTargetArmy()) pGuardian = a->m_listPersons.FindById(a->m_nCommanderID);
  } else {
    return -1.0;
  }
  const double Sg = pGuardian ? pGuardian->GetIntelligence(true) : 0.0;
  double D = Sg + Sd;
  // An unguarded target still resists with 25, so that the ratio does not become 1 for every
  // attacker: 75 against nothing gives 75 / 100 = 0.75. It also avoids 0 / 0 when the attacker is
  // worth nothing.
  if (D == 0.0) D = 25.0;
  return Sa / (Sa + D);
}

double CJob::RollSuccess() {
  // The mean is the strength ratio and the spread 0.15. Both id lists must be filled before this
  // call, as ExecuteMission does.
  const double g = RandomGaussian(GetStrengthRatio(m_listAttackerIDs, m_listDefenderIDs), 0.15, 0,
                                  __FILE__, __LINE__, true, 0.0, 2.0);
  // What passes 1 is mirrored back below it: 1.3 becomes 0.7. An overshoot is therefore no better
  // than a draw as far below 1.
  if (g > 1.0) return 2.0 - g;
  return g < 0.0 ? 0.0 : g;
}

uint32_t CJob::ClassifyResult(double x) const {
  // The bonuses change only this local x. m_dSuccess keeps the bare roll, and the damage, loyalty
  // loss and experience are worked out from that. A roll of 0.5 with a bonus of 0.25 is classified
  // as 0.75, a success, but still pays for 0.5.
  if (const CPerson* pAgent = FindAgent()) {
    const uint32_t dwAbilities = pAgent->GetSpecialAbilityFlags();
    if (m_dwMissionType & 0x210) {
      // Even a roll of 0 reaches 1.0 this way, which passes the lower steps and ends as a great
      // success.
      if (pAgent->m_nID == kMasterAssassin) x += 1.0;
      if (dwAbilities & 0x800) x += 0.25;
    } else if (m_dwMissionType & 0xC0F) {
      if (dwAbilities & 0x2000) x += 0.25;
    } else if (m_dwMissionType & 0x1E0) {
      if (dwAbilities & 0x4000) x += 0.25;
    } else if (m_dwMissionType & 0x1000) {
      if (pAgent->m_nID == kCorruptionMaster) x += 1.0;
      // The ability replaces the share for charisma and is not added to it. Charisma 100 would
      // bring 0.2.
      x += (dwAbilities & 0x800) ? 0.7 : pAgent->m_nCharisma / 500.0;
    }
  }
  if (x > 1.0) return JOB_RESULTS_GREAT_SUCCESS;
  // The tests run upwards, so each needs only its upper bound: below 0.2 caught before completion,
  // from 0.2 failure, from 0.45 caught after completion, from 0.55 success, from 0.95 great
  // success. A bound itself belongs to the step above it, so 0.45 is already caught after
  // completion.
  if (x < 0.2) return JOB_RESULTS_CAUGHT_BEFORE_COMPLETION;
  if (x < 0.45) return JOB_RESULTS_FAILURE;
  if (x < 0.55) return JOB_RESULTS_CAUGHT_AFTER_COMPLETION;
  if (x < 0.95) return JOB_RESULTS_SUCCESS;
  return JOB_RESULTS_GREAT_SUCCESS;
}

int CJob::GetExperience() const {
  // The base is the roll in percent, ten times that in Brask. A spy mission rolled at 0.8 gives 80
  // * 0.075 = 6, and 60 in Brask.
  int B = RoundToInt(m_dSuccess * 100.0);
  if (Variant() == EGameVariant::Brask) B *= 10;
  const uint32_t t = m_dwMissionType, r = m_dwResultType;
  if (t & 0x21) return RoundToInt(B * 0.075);
  if (t & 0x148) return RoundToInt(B * 0.1);
  if (t & 0x2) {
    // Plain comparisons are enough here because the damage handler adds no bits to a result that
    // is a success.
    if (r == JOB_RESULTS_GREAT_SUCCESS) return RoundToInt(B * 0.25);
    if (r == JOB_RESULTS_SUCCESS) return RoundToInt(B * 0.125);
    return -1;
  }
  if (t & 0x10) {
    // Masks instead of comparisons, since a killed ruler or governor has added his bit to the
    // result. A roll of 0.9 gives 30 in a capital and 23 (22.5 before rounding) in another castle,
    // provided RoundToInt rounds halves up.
    if (r & JOB_RESULTS_GREAT_SUCCESS) {
      const CCastle* c = FindTargetCastle();
      return RoundToInt(B * (c && c->IsCapital() ? 0.33333 : 0.25));
    }
    if (r & (JOB_RESULTS_SUCCESS | JOB_RESULTS_CAUGHT_AFTER_COMPLETION)) return RoundToInt(B * 0.166666);
    return 0;
  }
  if (t & 0x1000) return RoundToInt(B * 0.5);
  if (t & 0x200) return RoundToInt(B * 0.3);
  if (t & 0x84) return -1;
  return 0;
}

void CJob::KillDefendingNinjas() {
  LogMessage(LOG_TRACE, "Entering CJob::KillDefendingNinjas()\n");
  // The chance in percent for the first kill is half the success, and each kill halves it again: a
  // roll of 0.8 gives 40, then 20, then 10. The first draw that misses ends the killing.
  int T = RoundToInt(m_dSuccess * 100.0 * 0.5);
  // Positions in the id list count from 1, and p never goes back, so each entry is tried at most
  // once.
  int p = 1;
  const int nCount = m_listDefenderIDs.GetCount();
  while (m_pCampaignData && DrawJob(0, 99) < T) {
    CPerson* pVictim = nullptr;
    while (p <= nCount && !pVictim) {
      int32_t nID = -1;
      m_listDefenderIDs.GetAt(p, nID);
      CPerson* q = m_pCampaignData->m_personList.FindById(nID);
      if (q && q->m_bAlive)
        pVictim = q;
      else
        ++p;
    }
    // The draw succeeded, but no living defender is left in the list.
    if (!pVictim) break;
    pVictim->RemoveFromCampaign(3, -1, true);
    ++m_nDefendersKilled;
    T /= 2;
    ++p;
  }
  LogMessage(LOG_TRACE, "Leaving CJob::KillDefendingNinjas()\n");
}

void CJob::CatchAgent(uint32_t dwResult, bool bSparedInBrask) {
  // Pemra and Ozul never lose an agent by being caught. In Brask it depends on the handler; of
  // those shown, only false news asks for him to be spared.
  if (IsPemraOrOzul() || (bSparedInBrask && Variant() == EGameVariant::Brask)) return;
  // Only the flag is set here. ExecuteMission removes the agent at its very end, because the steps
  // between still read him.
  if (dwResult & (JOB_RESULTS_CAUGHT_AFTER_COMPLETION | JOB_RESULTS_CAUGHT_BEFORE_COMPLETION))
    m_bAttackingNinjaKilled = true;
}

CCastle* CJob::BeginCastleHandler(const char* pszHandler, const char* pszFault, uint32_t dwFailure,
                                  bool bClearWord) {
  LogMessage(LOG_TRACE, "Entering CJob::%s()\n", pszHandler);
  // HandleCastleMissionInterfere asks for the word to be left as it is; the other handlers start
  // from 0.
  if (bClearWord) m_nHandlerWord = 0;
  CCastle* c = FindTargetCastle();
  if (!c) {
    LogMessage(LOG_ERROR, "CJob::%s(): %s\n", pszHandler, pszFault);
    // The caller chooses the failure: 0x10 for damage and rumour, 0x30 for the remaining castle
    // missions that come through here.
    m_dwResultType = dwFailure;
  }
  return c;
}

CWorldArmy* CJob::BeginArmyHandler(const char* pszHandler) {
  LogMessage(LOG_TRACE, "Entering CJob::%s()\n", pszHandler);
  m_nHandlerWord = 0;
  CWorldArmy* a = FindTargetArmy();
  if (!a) {
    LogMessage(LOG_ERROR, "CJob::%s(): bad pTargetArmy pointer\n", pszHandler);
    m_dwResultType = JOB_RESULTS_FAILURE;
    // Written here because the army handlers return at once on null; for castles the leaving line
    // is left to the handler.
    LogMessage(LOG_TRACE, "Leaving CJob::%s()\n", pszHandler);
  }
  return a;
}

void CJob::EndHandler(const char* pszHandler, uint32_t dwResult, bool bSparedInBrask) {
  // The fate follows the result passed in, which is the one rolled, even where the handler has
  // meanwhile rewritten m_dwResultType.
  CatchAgent(dwResult, bSparedInBrask);
  LogMessage(LOG_TRACE, "Leaving CJob::%s()\n", pszHandler);
}

void CJob::HandleCastleMissionSpy(uint32_t dwResult) {
  LogMessage(LOG_TRACE, "Entering CJob::HandleCastleMissionSpy()\n");
  m_nHandlerWord = 0;
  // A spy caught after completion counts as a plain success, and he lives: the next line reads the
  // rewritten field and looks only for the bit of being caught before completion.
  if (dwResult == JOB_RESULTS_CAUGHT_AFTER_COMPLETION) m_dwResultType = JOB_RESULTS_SUCCESS;
  CatchAgent(m_dwResultType & JOB_RESULTS_CAUGHT_BEFORE_COMPLETION, false);
  LogMessage(LOG_TRACE, "Leaving CJob::HandleCastleMissionSpy()\n");
}

bool CJob::DestroyPart(CCastle* pCastle, bool bGate, bool bCountdown) {
  const uint32_t* pBits = bGate ? kGateBits : kTowerBits;
  for (int i = 0; i < 3; ++i) {
    // Parts fall in the fixed order 1, 2, 3, and a destroyed one is passed over. With gate 1 gone,
    // the next call takes gate 2.
    if (pCastle->m_dwDamageState & pBits[i]) continue;
    // Bits are gathered, not replaced, since one mission may destroy a tower and a gate in two
    // calls.
    m_dwDamageDone |= pBits[i];
    pCastle->m_dwDamageState |= m_dwDamageDone;
    if (bCountdown) {
      // Gates use counters 0..2 and towers 3..5, so tower 2 sets counter 4. This order has to
      // match the bit tables above.
      pCastle->m_anCountdowns[(bGate ? 0 : 3) + i] = 3;
      pCastle->m_nCountdownValue |= 2;
      pCastle->m_nCountdownSourceID = m_nAgentID;
    }
    return true;
  }
  return false;
}

void CJob::HandleCastleMissionDamage(uint32_t dwResult) {
  CCastle* c = BeginCastleHandler("HandleCastleMissionDamage", "bad pTargetCastle pointer", JOB_RESULTS_FAILURE);
  if (c && (dwResult & JOB_MISSION_SUCCEEDED)) {
    const bool bGreat = dwResult == JOB_RESULTS_GREAT_SUCCESS;
    bool bDone = true;
    switch (Variant()) {
      case EGameVariant::Pemra:
        bDone = DestroyPart(c, true, true);
        break;
      case EGameVariant::Brask: {
        // A great success draws plan 0 three times in five and plan 1 twice. Otherwise plans 0 and
        // 1 come twice in five each, and plan 2 once.
        const int d = DrawJob(1, 5);
        // 0: a gate, else a tower; 1: a tower (if any) and then a gate; 2: a gate.
        const int nPlan = bGreat ? (d <= 3 ? 0 : 1) : (d <= 2 ? 0 : d <= 4 ? 1 : 2);
        if (nPlan == 0) {
          // The second call runs only when the first found nothing to destroy, so this plan never
          // takes more than one part.
          bDone = DestroyPart(c, true, true) || DestroyPart(c, false, true);
        } else if (nPlan == 1) {
          // The tower's result is kept first so that the gate is tried in any case. Joining the
          // two calls directly with || would stop after the first part.
          const bool bTower = DestroyPart(c, false, true);
          bDone = DestroyPart(c, true, true) || bTower;
        } else {
          bDone = DestroyPart(c, true, true);
        }
        break;
      }
      case EGameVariant::Ozul:
        // Only here do parts fall without a repair countdown; a lesser success in Ozul starts one.
        // The draw decides whether gates or towers are tried first, three to two for the gates,
        // and the other kind is taken when none is left.
        if (bGreat) {
          const int d = DrawJob(1, 5);
          bDone = d <= 3 ? (DestroyPart(c, true, false) || DestroyPart(c, false, false))
                         : (DestroyPart(c, false, false) || DestroyPart(c, true, false));
        } else {
          bDone = DestroyPart(c, true, true);
        }
        break;
      default: {
        // The remaining variants lose stock instead of walls. A great success picks between two
        // kinds of resource with even odds, a lesser one among four.
        const int d = DrawJob(1, 4);
        int nKind = 0;
        double dShare = 0.75;
        if (bGreat) {
          m_dwDamageDone = d <= 2 ? 0x40000 : 0x20000;
          nKind = d <= 2 ? 4 : 2;
          dShare = d <= 2 ? 0.5 : 0.75;
        } else {
          // The two tables run side by side: entry d - 1 gives the damage bit to record and the
          // resource kind that bit stands for.
          static const uint32_t kBits[4] = {0x2000, 0x4000, 0x8000, 0x10000};
          static const int kKinds[4] = {5, 0, 1, 3};
          m_dwDamageDone = kBits[d - 1];
          nKind = kKinds[d - 1];
        }
        // A stock the loss would make negative is emptied.
        const int nHeld = c->GetResourceAmount(nKind);
        // A roll of 0.6 with a share of 0.75 costs 45. A castle holding 30 ends at 0, so the
        // change passed on is -30 and not -45.
        const int nLeft = std::max(0, nHeld - RoundToInt(m_dSuccess * 100.0 * dShare));
        c->AddResource(nLeft - nHeld, nKind, false);
        break;
      }
    }
    if (!bDone) return;  // nothing left to destroy
  }
  EndHandler("HandleCastleMissionDamage", dwResult, false);
}

void CJob::HandleCastleMissionRumour(uint32_t dwResult) {
  CCastle* c = BeginCastleHandler("HandleCastleMissionRumour", "bad pTargetCastle pointer", JOB_RESULTS_FAILURE);
  if (!c) {
    LogMessage(LOG_TRACE, "Leaving CJob::HandleCastleMissionRumour()\n");
    return;
  }
  if (dwResult & JOB_MISSION_SUCCEEDED) {
    // The bare roll is used, so a roll of 0.8 raised to a great success by an ability costs 32
    // points of loyalty; a plain success rolled at 0.6 costs 15.
    const double f = dwResult == JOB_RESULTS_GREAT_SUCCESS ? 0.4 : 0.25;
    CPersonList list;
    c->CollectPersons(list, true, true, -1, true, false, true, false);
    const int nLoss = RoundToInt(m_dSuccess * 100.0 * f);
    for (CPerson* p : list.m_lstPersons)
      if (p && p->m_nCommandRating > 200) p->AdjustLoyalty(-nLoss);
  }
  EndHandler("HandleCastleMissionRumour", dwResult, false);
}

void CJob::HandleCastleMissionInterfere(uint32_t dwResult) {
  CCastle* c = BeginCastleHandler("HandleCastleMissionInterfere", "pTargetCastle bad pointer", kFailedUnexecuted,
                                  false);
  if (!c) {
    LogMessage(LOG_TRACE, "Leaving CJob::HandleCastleMissionInterfere()\n");
    return;
  }
  if (dwResult == JOB_RESULTS_GREAT_SUCCESS) {
    // One to three turns with equal odds. The lesser success below leans to the short end: 1 turn
    // in three cases of six, 2 in two, 3 in one.
    c->m_nSuspendedTurns = DrawJob(1, 3);
  } else if (dwResult & JOB_MISSION_SUCCEEDED) {
    const int d = DrawJob(1, 6);
    c->m_nSuspendedTurns = d <= 3 ? 1 : d <= 5 ? 2 : 3;
  }
  EndHandler("HandleCastleMissionInterfere", dwResult, false);
}

void CJob::HandleCastleMissionAssassination(uint32_t dwResult) {
  CCastle* c = BeginCastleHandler("HandleCastleMissionAssassination", "pTargetCastle bad pointer", kFailedUnexecuted);
  if (!c) {
    LogMessage(LOG_TRACE, "Leaving CJob::HandleCastleMissionAssassination()\n");
    return;
  }
  bool bVictimDied = false;
  if (dwResult & JOB_MISSION_SUCCEEDED) {
    LogMessage(LOG_ERROR, "CJob::HandleCastleMissionAssassination(): JOB_MISSION_SUCCEEDED\n");
    LogMessage(LOG_ERROR, "CJob::HandleCastleMissionAssassination(): pTargetCastle->GetID() = %d\n", c->m_nID);
    CPersonList list;
    c->CollectPersons(list, true, true, -1, true, false, true, false);
    // These are the historical governors and rulers in the castle who are not ninjas. The random
    // choice among them is made only when the castle offers neither a capital's ruler nor a
    // governor.
    std::vector<CPerson*> candidates;
    for (CPerson* p : list.m_lstPersons)
      if (p && (p->ConfirmGovernorJob() || p->IsRuler()) && !(p->m_dwJobFlag & PERSON_JOB_NINJA) &&
          p->m_bHistorical)
        candidates.push_back(p);
    if (candidates.empty()) m_dwResultType = JOB_RESULTS_FAILURE;
    CPerson* pVictim = nullptr;
    // Only a great success kills. A plain success, or being caught after completion, is rewritten
    // as a failure, so the agent earns no experience for it.
    if (dwResult == JOB_RESULTS_GREAT_SUCCESS) {
      LogMessage(LOG_ERROR, "CJob::HandleCastleMissionAssassination(): JOB_RESULTS_GREAT_SUCCESS\n");
      CNation* pTargetNation = c->m_pNation;
      const CPerson* pAgent = FindAgent();
      CNation* pAgentNation = pAgent ? pAgent->GetNation() : nullptr;
      uint32_t dwVictimBit = 0;
      if (c->IsCapital() && pTargetNation) {
        pVictim = pTargetNation->GetRuler(false);
        dwVictimBit = kKilledRuler;
      } else if (c->m_pGovernor) {
        pVictim = c->m_pGovernor;
        dwVictimBit = kKilledGovernor;
      } else if (!candidates.empty()) {
        pVictim = candidates[static_cast<size_t>(DrawJob(1, static_cast<int>(candidates.size())) - 1)];
      }
      // The bit is zero for a victim drawn from the candidates, so such a kill neither marks the
      // result nor harms the friendship between the nations.
      if (pVictim && dwVictimBit) {
        m_dwResultType |= dwVictimBit;
        if (pTargetNation && pAgentNation) pTargetNation->AdjustFriendship(pAgentNation, -100, 0x200000);
      }
    } else {
      m_dwResultType = JOB_RESULTS_FAILURE;
    }
    if (!pVictim) {
      m_dwResultType = JOB_RESULTS_FAILURE;
    } else {
      pVictim->RemoveFromCampaign(2, -1, true);
      bVictimDied = true;
      CountAssassination(FindAgent());
    }
  }
  // Uses the rolled result: an agent caught after completion is still marked killed where the
  // variant allows it, though the field now says failure.
  CatchAgent(dwResult, false);
  if (Variant() == EGameVariant::Brask && m_nAgentID == kMasterAssassin && bVictimDied)
    m_bAttackingNinjaKilled = true;
  LogMessage(LOG_TRACE, "Leaving CJob::HandleCastleMissionAssassination()\n");
}

void CJob::HandleCastleMissionCorruption(uint32_t dwResult) {
  CCastle* c = BeginCastleHandler("HandleCastleMissionCorruption", "pTargetCastle bad pointer", kFailedUnexecuted);
  if (!c) {
    LogMessage(LOG_TRACE, "Leaving CJob::HandleCastleMissionCorruption()\n");
    return;
  }
  if (dwResult & JOB_MISSION_SUCCEEDED) {
    LogMessage(LOG_ERROR, "CJob::HandleCastleMissionCorruption(): JOB_MISSION_SUCCEEDED\n");
    CNation* pNation = c->m_pNation;
    CPerson* pTarget = nullptr;
    // The kind of castle, not the roll, sets the final result: any success in a capital becomes a
    // great one, aimed at the ruler, and any elsewhere a plain one, aimed at the governor.
    if (c->IsCapital() && pNation) {
      pTarget = pNation->GetRuler(false);
      m_dwResultType = JOB_RESULTS_GREAT_SUCCESS;
    } else {
      pTarget = c->m_pGovernor;
      m_dwResultType = JOB_RESULTS_SUCCESS;
    }
    if (!pTarget) {
      m_dwResultType = JOB_RESULTS_FAILURE;
      LogMessage(LOG_TRACE, "Leaving CJob::HandleCastleMissionCorruption()\n");
      return;
    }
    if (m_dwResultType == JOB_RESULTS_GREAT_SUCCESS) {
      pTarget->AdjustPopularityByFactor(-0.99, 3);
      // pNation cannot be null here, as the great success is set only in the branch that tested
      // it.
      for (CCastle* d : pNation->m_castleList.m_lstCastles) {
        // The ruler's fall shakes the governors of his other castles. Those with an integrity of
        // 95 or more stay untouched.
        if (!d || d->IsCapital() || d->IsSpecialCastle() || !d->m_pGovernor) continue;
        CPerson* g = d->m_pGovernor;
        if (g->m_nIntegrity < 95) {
          g->AdjustSatisfaction(-DrawJob(55, 99), 8);
          g->AdjustLoyalty(-75);
        }
      }
    } else if (pTarget->ConfirmGovernorJob()) {
      pTarget->AdjustSatisfaction(-99, 8);
      pTarget->AdjustLoyalty(-95);
    }
    // Draws 11 to 100 kill him, so nine agents in ten die even though the mission succeeded, and
    // earn no experience.
    if (DrawJob(1, 100) > 10) m_bAttackingNinjaKilled = true;
  }
  LogMessage(LOG_TRACE, "Leaving CJob::HandleCastleMissionCorruption()\n");
}

void CJob::HandleArmyMissionDelay(uint32_t dwResult) {
  CWorldArmy* a = BeginArmyHandler("HandleArmyMissionDelay");
  if (!a) return;
  if (dwResult & JOB_MISSION_SUCCEEDED) {
    a->m_dMovePointsLeft = 0.0;
    a->m_nDelayTurns = 3;
  }
  EndHandler("HandleArmyMissionDelay", dwResult, false);
}

void CJob::HandleArmyMissionBurnSupplies(uint32_t dwResult) {
  CWorldArmy* a = BeginArmyHandler("HandleArmyMissionBurnSupplies");
  if (!a) return;
  if (dwResult & JOB_MISSION_SUCCEEDED) {
    a->m_nSupplies = 0;
    a->AdjustMorale(-50);
    a->m_nBurnedSuppliesTurns = 2;
  }
  EndHandler("HandleArmyMissionBurnSupplies", dwResult, false);
}

void CJob::HandleArmyMissionFalseNews(uint32_t dwResult) {
  CWorldArmy* a = BeginArmyHandler("HandleArmyMissionFalseNews");
  if (!a) return;
  if (dwResult & JOB_MISSION_SUCCEEDED) {
    a->m_nFalseNewsTurns = 3;
    a->AdjustMorale(-10);
  }
  EndHandler("HandleArmyMissionFalseNews", dwResult, true);
}

void CJob::HandleArmyMissionAssassination(uint32_t dwResult) {
  CWorldArmy* a = BeginArmyHandler("HandleArmyMissionAssassination");
  if (!a) return;
  auto fail = [&](const char* pszWhat) {
    LogMessage(LOG_ERROR, "CJob::HandleArmyMissionAssassination(): bad %s pointer\n", pszWhat);
    m_dwResultType = JOB_RESULTS_FAILURE;
    LogMessage(LOG_TRACE, "Leaving CJob::HandleArmyMissionAssassination()\n");
  };
  // As in a castle, only a great success kills. The lesser results are turned into their failed
  // counterparts, 0x4 into 0x10 and 0x8 into 0x20, so no experience follows from them.
  if (dwResult == JOB_RESULTS_GREAT_SUCCESS) {
    CPerson* pCommander = a->m_listPersons.FindById(a->m_nCommanderID);
    if (!pCommander) return fail("pTargetPerson");
    CCastle* pHome = pCommander->GetBaseCastle();
    if (!pHome) return fail("pTargetPersonsHomeCastle");
    // The troops he led go back to his castle's stock, but for the man himself.
    static const int kKindOfType[7] = {1, 0, 2, 3, -1, -1, 4};
    const int nType = pCommander->m_nTroopType;
    // Troop types 4 and 5 have no stock of their own (-1) and go back to none. For the other
    // types, a commander with 500 troops returns 499.
    if (nType >= 0 && nType < 7 && kKindOfType[nType] >= 0)
      pHome->AddResource(pCommander->m_nTroopCount - 1, kKindOfType[nType], false);
    // Done before the removal, so that the troops just put in stock are not also still with him.
    pCommander->SetTroopCount(1);
    pCommander->RemoveFromCampaign(2, -1, true);
    CountAssassination(FindAgent());
  } else if (dwResult == JOB_RESULTS_SUCCESS) {
    m_dwResultType = JOB_RESULTS_FAILURE;
  } else if (dwResult == JOB_RESULTS_CAUGHT_AFTER_COMPLETION) {
    m_dwResultType = JOB_RESULTS_CAUGHT_BEFORE_COMPLETION;
  }
  CatchAgent(dwResult, false);
  LogMessage(LOG_TRACE, "Leaving CJob::HandleArmyMissionAssassination()\n");
}

void CJob::ExecuteMission(uint32_t /*dwMissionType*/, int32_t /*nTargetID*/) {
  LogMessage(LOG_TRACE, "Entering CJob::ExecuteMission():\n");
  CCampaignData* c = m_pCampaignData;
  CPerson* pAgent = FindAgent();
  if (!pAgent || !IsOneMission(m_dwMissionType)) {
    LogMessage(LOG_ERROR, "CJob::ExecuteMission(): no agent %d or no mission of type 0x%x\n", m_nAgentID,
               m_dwMissionType);
    m_dwResultType = kFailedUnexecuted;
    LogMessage(LOG_TRACE, "Leaving CJob::ExecuteMission()\n");
    return;
  }
  // Has to come before the roll, which finds the attacker's strength through this list.
  m_listAttackerIDs.AddTail(m_nAgentID);
  // The target and its nation's capital.
  CCastle* pCastle = FindTargetCastle();
  CWorldArmy* pArmy = FindTargetArmy();
  // c is known to be set, because FindAgent found the agent through it.
  CTerritory* pTerritory = (m_dwMissionType & NINJA_ACTION_TERRITORY_MISSION) ? c->m_territoryList.FindById(m_nTargetID) : nullptr;
  if ((m_dwMissionType & NINJA_ACTION_CASTLE_MISSION) && !pCastle) {
    LogMessage(LOG_ERROR, "CJob::ExecuteMission(): bad pTargetCastle pointer\n");
  } else if ((m_dwMissionType & NINJA_ACTION_ARMY_MISSION) && !pArmy) {
    LogMessage(LOG_ERROR, "CJob::ExecuteMission(): bad pTargetArmy pointer\n");
  } else if ((m_dwMissionType & NINJA_ACTION_TERRITORY_MISSION) && !pTerritory) {
    LogMessage(LOG_ERROR, "CJob::ExecuteMission(): bad pTargetTerritory pointer\n");
  } else {
    // The three target masks together cover all thirteen bits without overlap, and one bit is set.
    // After the checks above exactly one of the three pointers is therefore valid, and the last
    // case can use pTerritory untested.
    const CNation* pTargetNation = pCastle ? pCastle->m_pNation
                                   : pArmy ? pArmy->GetNation()
                                           : c->m_nationList.GetNationByID(pTerritory->m_nNationID);
    CCastle* C = pTargetNation ? pTargetNation->GetCapital() : nullptr;
    // 3., 4. The defenders.
    CPersonList candidates;
    const EGameVariant eVariant = Variant();
    // These two variants look for defenders where the mission takes place: in the army itself, in
    // the castle, or in the capital for a territory. The others look only in the capital of the
    // target's nation, and without one there are no defenders.
    if (IsPemraOrOzul()) {
      if (pArmy) {
        for (CPerson* p : pArmy->m_listPersons.m_lstPersons) candidates.AddTail(p);
      }
      else if (CCastle* pWhere = pCastle ? pCastle : C)
        pWhere->CollectPersons(candidates, true, true, -1, true, false, true, false);
    } else if (C) {
      if (eVariant == EGameVariant::Brask)
        C->CollectPersons(candidates, true, true, -1, false, true, true, false);
      else
        C->CollectPersons(candidates, true, true, -1, true, false, true, false);
    }
    for (const CPerson* p : candidates.m_lstPersons) {
      // Only guest characters defend. In Pemra one stat above 90 is enough; elsewhere the person
      // must be a ninja other than the four special agents 10020 to 10023.
      if (!p || !p->IsGuestCharacter()) continue;
      const bool bDefends = eVariant == EGameVariant::Pemra
                                ? p->HasAnyStatAbove(90)
                                : (p->m_dwJobFlag & PERSON_JOB_NINJA) && (p->m_nID < kCorruptionMaster || p->m_nID > kTeacherNinja);
      if (bDefends) m_listDefenderIDs.AddTail(p->m_nID);
    }
    // 5., 6. The roll and the handler.
    m_dSuccess = RollSuccess();
    m_dwResultType = ClassifyResult(m_dSuccess);
    // The handlers get the rolled result as a copy, since they may rewrite m_dwResultType on the
    // way. From here on the field holds the final outcome.
    const uint32_t r = m_dwResultType;
    switch (m_dwMissionType) {
      case 0x1: HandleCastleMissionSpy(r); break;
      case 0x2: HandleCastleMissionDamage(r); break;
      case 0x8: HandleCastleMissionRumour(r); break;
      case 0x10: HandleCastleMissionAssassination(r); break;
      case 0x20: HandleArmyMissionDelay(r); break;
      case 0x40: HandleArmyMissionFalseNews(r); break;
      case 0x100: HandleArmyMissionBurnSupplies(r); break;
      case 0x200: HandleArmyMissionAssassination(r); break;
      case 0x800: HandleCastleMissionInterfere(r); break;
      case 0x1000: HandleCastleMissionCorruption(r); break;
      // Types 0x4, 0x80 and 0x400 have no handler: they change nothing at the target and cannot
      // mark the agent as killed, but the rolled result stands.
      default: break;
    }
    LogMessage(LOG_ERROR, "CJob::ExecuteMission(): finished the handle fcn\n");
    // 7. The date.
    m_date = CDate(c->m_date.m_nYear, c->m_date.m_nMonth, 1, 0, 0);
    // 8. Defenders die.
    if (eVariant == EGameVariant::Brask) {
      if (!(pAgent->m_bAlive && HoldsLivingAgent(C, kGuardianNinja))) KillDefendingNinjas();
    } else if (!IsPemraOrOzul()) {
      KillDefendingNinjas();
    }
    // 9. The texts.
    BuildListOfDialogues();
    // 10. Where it happened.
    CPoint2i pt;
    // Fetched while the agent is still in the campaign; the experience and the way home both use
    // it.
    const CNation* pAgentNation = pAgent->GetNation();
    if (pCastle) {
      pt = pCastle->GetPosition();
      LogMessage(LOG_ERROR, "m_dwMissionType & NINJA_ACTION_CASTLE_MISSION == true; ptNinjaTargetsLocation = (%d, %d)\n", pt.m_nX, pt.m_nY);
    } else if (pArmy) {
      pArmy->GetLocation(pt, true);
      LogMessage(LOG_ERROR, "m_dwMissionType & NINJA_ACTION_ARMY_MISSION == true; ptNinjaTargetsLocation = (%d, %d)\n", pt.m_nX, pt.m_nY);
    } else {
      // A territory mission has no place of its own here, so the way home starts at the agent's
      // own capital, if there is one.
      if (const CCastle* pOwn = pAgentNation ? pAgentNation->GetCapital() : nullptr) pt = pOwn->GetPosition();
      LogMessage(LOG_ERROR, "m_dwMissionType & NINJA_ACTION_ARMY_MISSION == false && m_dwMissionType & NINJA_ACTION_CASTLE_MISSION == false.. bad!\n");
    }
    LogMessage(LOG_ERROR, "m_dwResultType = %d", static_cast<int>(m_dwResultType));
    LogMessage(LOG_ERROR, "m_bAttackingNinjaKilled = %d", m_bAttackingNinjaKilled ? 1 : 0);
    // 11. Experience.
    if ((m_dwResultType & JOB_MISSION_SUCCEEDED) && !m_bAttackingNinjaKilled) {
      // Not reached when the agent was killed, so m_nExperience then keeps its earlier value.
      const int E = GetExperience();
      m_nExperience = E;
      if (pAgent->m_bAlive) {
        const CCastle* pOwnCapital = pAgentNation ? pAgentNation->GetCapital() : nullptr;
        // With E = 20 the teacher makes it 120. The facilities add E each on top, not 6 * E, so a
        // count of 2 gives 160.
        if (eVariant == EGameVariant::Brask && HoldsLivingAgent(pOwnCapital, kTeacherNinja)) m_nExperience = 6 * E;
        if (pAgentNation) m_nExperience += E * pAgentNation->m_castleList.CountBuiltFacilities(10, 100);
      }
      auto grow = [](int32_t& v, int n) {
        // The sum is formed in 64 bits and then limited, so a total close to the end of the 32-bit
        // range stops there instead of overflowing.
        v = static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + n, INT32_MIN, INT32_MAX));
      };
      grow(pAgent->m_nMissionExperience, m_nExperience);
      grow(pAgent->m_nSpareValueI, m_nExperience);
      // Every full hundred buys one point in both skills, up to 99, and the rest is kept: 250
      // gives two points and leaves 50. Exactly 100 does not pay yet.
      while (pAgent->m_nSpareValueI > 100) {
        pAgent->m_nSpareValueI -= 100;
        pAgent->m_nCombatSkill = std::clamp(pAgent->m_nCombatSkill + 1, 1, 99);
        pAgent->m_nIntelligence = std::clamp(pAgent->m_nIntelligence + 1, 1, 99);
      }
    }
    // 12. The agent's fate.
    if (m_bAttackingNinjaKilled) {
      LogMessage(LOG_ERROR, "ninja killed\n");
      // Comes last, after the texts and the place have been worked out from the living agent.
      pAgent->RemoveFromCampaign(10, -1, true);
    } else {
      LogMessage(LOG_ERROR, "ninja not killed; transfer him back to capital\n");
      // With this flag set he returns to his base castle instead of the nation's capital.
      CCastle* pHome = (g_dwGameFlags & 0x1000000) ? pAgent->GetBaseCastle()
                                                   : (pAgentNation ? pAgentNation->GetCapital() : nullptr);
      CCastle* pFrom = pAgent->GetBaseCastle();
      if (pHome && pFrom) {
        // The job flag is saved and put back around the transfer, so that the agent keeps his job
        // whatever the transfer does to it.
        const uint32_t dwJob = pAgent->m_dwJobFlag;
        pFrom->SendPersonToCastle(pAgent, pHome, pt, true, false);
        pAgent->m_dwJobFlag = dwJob;
      }
      pAgent->MarkChanged();
    }
  }
  LogMessage(LOG_TRACE, "Leaving CJob::ExecuteMission()\n");
}
