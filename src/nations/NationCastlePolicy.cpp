// A nation's castle policy: which castles attack and which defend, the enemy castles to march
// on, the army composition its castles raise and the orders they give their armies; then the
// deployment of its field armies.
#include <algorithm>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// Castle role bits.
constexpr uint32_t kRoleAttack = 1;
constexpr uint32_t kRoleDefend = 2;
constexpr uint32_t kRoleAlone = 4;
// Mask of the three role bits, cleared before a new role is set so that a castle doesn't keep its
// old role beside the new one.
constexpr uint32_t kRoles = kRoleAttack | kRoleDefend | kRoleAlone;
// The castle's target flag and the flag of a castle the computer governs with its own person.
constexpr uint32_t kHasTarget = 0x10000;
constexpr uint32_t kOwnGovernor = 0x80000;
// Castle orders.
constexpr uint32_t kOrderDefend = 2;
constexpr uint32_t kOrderAttack = 4;
constexpr uint32_t kOrderAllOut = 0x400;
constexpr uint32_t kOrderHoldBack = 0x4000;
// Army roles.
constexpr uint32_t kArmyGuard = 1;
constexpr uint32_t kArmyField = 2;
constexpr uint32_t kArmyFree = 4;
constexpr uint32_t kArmyFixedRole = 0x10000;

// Keeps null entries and special castles out of the role, order and deployment walks, so those
// castles get no role or order here.
bool IsPlainPolicyCastle(const CCastle* c) { return c && !c->IsSpecialCastle(); }

// A castle of the player's nation that the computer governs for him.
bool IsGovernedByComputer(const CCastle* c) { return (c->m_dwFlags & 0x180000) != 0; }

// The composition word of a person's leanings with the code in its low four bits.
int32_t CompositionOf(const CPerson* p, int32_t nCode) {
  // The low four bits come from the code and the rest from the person. With a mask of 0x1F3 and a
  // code of 5 the result is 0x1F5; with no person it is just 5.
  const uint32_t dwBits = p ? static_cast<uint32_t>(p->GetPolicyPreferenceMask()) : 0u;
  return static_cast<int32_t>((dwBits & ~0xFu) | (static_cast<uint32_t>(nCode) & 0xFu));
}

}  // namespace

// Works in a fixed order: the roles step copies the primary target onto the attacking castles, and
// the orders step needs both the attackers and the composition code. Targets and composition are
// worked out for every nation, but roles are dealt only to a computer nation, and a player's
// nation gets orders only for the castles the computer governs.
void CNation::AI_SetCastlePolicy(bool bAllNationsByComputer) {
  LogMessage(LOG_TRACE, "Entering CNation::AI_SetCastlePolicy():\n");
  CCampaignData* pCampaign = m_pCampaignData;
  const CNationList* pAll = pCampaign ? &pCampaign->m_nationList : nullptr;
  const CPerson* pRuler = GetRuler(false);
  const EGameVariant eVariant = GAME_GetVariant();
  CCastle* pCapital = GetCapital();

  // 1. Targets.
  CNationList enemies;
  if (pAll) pAll->GetNationsByRelationshipLevel(enemies, this, 0);
  // The reset sits inside this test, so a nation without a capital keeps its earlier targets,
  // while one with a capital and no enemies ends with -1 in both.
  if (pCapital) {
    m_anCastlePolicyValues[0] = m_anCastlePolicyValues[1] = -1;
    m_anAIValues[0] = m_anAIValues[1] = -1;
    if (!enemies.IsEmpty()) {
      // The stored target nation is kept as long as it is still an enemy. Otherwise the variant's
      // fixed choice comes first, then the strongest or the weakest enemy depending on the 0x1000
      // policy bit. The ID is stored again, so the next run starts from the same nation.
      CNation* F = enemies.GetNationByID(m_intelligence.m_nTargetNationID);
      if (!F && eVariant == EGameVariant::Brask && m_nID == 22) F = enemies.GetNationByID(15);
      if (!F) F = (m_dwPolicyFlags & 0x1000) ? enemies.GetStrongestOtherNation(-1) : enemies.GetWeakestOtherNation(-1);
      if (F) m_intelligence.m_nTargetNationID = F->m_nID;
      CNation* G = enemies.GetNationByID(m_intelligence.m_nValueG);
      const CCastle* pPrimary = F ? F->GetCapital() : enemies.FindNearestCapital(pCapital->GetPosition(), -1);
      if (pPrimary) m_anCastlePolicyValues[0] = pPrimary->m_nID;
      // The first target leaves the local list before the nearest capital is searched for again,
      // otherwise that search could return the same capital.
      if (F) enemies.m_lstNations.remove(F);
      const CCastle* pSecondary = G ? G->GetCapital() : enemies.FindNearestCapital(pCapital->GetPosition(), -1);
      if (pSecondary) m_anCastlePolicyValues[1] = pSecondary->m_nID;
      if (G) enemies.m_lstNations.remove(G);
    }
  }
  const bool bComputer = m_bAIControlled || bAllNationsByComputer;
  const bool bAtPeace = m_setAtWar.GetCount() == 0;
  std::vector<CCastle*> attackers, defenders;
  if (bComputer) {
    // 2. Roles.
    double a = 2.0, d = 1.0;
    const double dAggression = GetRulerAggression();
    if (m_nJointAttackCountdown <= 0 && !(m_dwPolicyFlags & 0x80000)) {
      const int r = pCampaign ? pCampaign->GetRandomInt(1, 1000) : 1000;
      // The roll runs from 1 to 1000, so an aggression of 1.5 gives a limit of 150 and a chance of
      // 149 in 1000. Without a campaign the roll is 1000, the value least likely to start the
      // countdown.
      if (r < static_cast<int>(dAggression * 100.0))
        m_nJointAttackCountdown = RandomInt(4, 12, 0, __FILE__, __LINE__);
    }
    // While the 0x80000 bit is set or the countdown runs, the split is 8 to 1 for attack and the
    // variant rules below are passed over.
    if ((m_dwPolicyFlags & 0x80000) || m_nJointAttackCountdown > 0) {
      a = 8.0;
    } else {
      // Here the ruler's aggression scales the attacking share: 0.5 gives 1 to 1, and 1.0 gives
      // the usual 2 to 1.
      if (eVariant == EGameVariant::Pemra || eVariant == EGameVariant::Ozul ||
          eVariant == EGameVariant::Brask)
        a = 2.0 * dAggression;
      if (eVariant == EGameVariant::Brask || eVariant == EGameVariant::Irda) {
        const int nYear = GetCampaignDate().m_nYear;
        const int32_t nRulerID = pRuler ? pRuler->m_nID : -1;
        const CNation* p9 = pAll ? pAll->GetNationByID(CampaignIds::kVarek) : nullptr;
        const bool bEventBit = pCampaign && (pCampaign->m_dwEventFlags[0] & 0x10);
        // Any one of these cases turns the split to 1 to 9, so that ten castles give one attacker
        // and nine defenders.
        if ((nRulerID == CampaignIds::kQuelmLord && nYear < 1559 && p9 &&
             p9->m_castleList.GetCount() <= 3 && !bEventBit) ||
            (nRulerID == 367 && nYear < 1551) || (m_nID == 2 && m_nJointAttackCountdown <= 0) ||
            m_nID == 4 || (m_nID == 3 && nYear < 1570)) {
          a = 1.0;
          d = 9.0;
        }
      }
    }
    const int N = m_castleList.GetCount();
    // Both shares are cut down to whole numbers and may not add up to N: five castles at 2 to 1
    // give 3 attackers and 1 defender. N also counts the special castles, which the pool leaves
    // out.
    int nAttackers = static_cast<int>(N * a / (a + d));
    int nDefenders = static_cast<int>(N * d / (a + d));
    // A single castle at 2 to 1 gives 0 and 0, so one place is granted by hand, to attack if the
    // policy bits or the countdown call for it and to defence otherwise.
    if (nAttackers == 0 && nDefenders == 0) {
      if ((m_dwPolicyFlags & 0x80100) || m_nJointAttackCountdown > 0)
        nAttackers = 1;
      else
        nDefenders = 1;
    }
    std::vector<CCastle*> pool;
    for (CCastle* c : m_castleList.m_lstCastles)
      if (IsPlainPolicyCastle(c)) pool.push_back(c);
    // For such a ruler supply comes before strength. In list order, well supplied castles fill the
    // attacking places and the others the defending ones; a castle that finds no place stays in
    // the pool for the pass by strength.
    if (GetPersonalityValue(pRuler, 5) > 50) {
      for (auto it = pool.begin(); it != pool.end();) {
        if (static_cast<int>(attackers.size()) < nAttackers && (*it)->IsWellSupplied(dAggression)) {
          attackers.push_back(*it);
        } else if (static_cast<int>(defenders.size()) < nDefenders) {
          defenders.push_back(*it);
        } else {
          ++it;
          continue;
        }
        // The iterator moves on through the result of erase; it is stepped by hand only when the
        // castle stays in the pool.
        it = pool.erase(it);
      }
    }
    if (m_dwPolicyFlags & 0x200) {
      auto total = [](const std::vector<CCastle*>& v) {
        int64_t n = 0;
        for (const CCastle* c : v) n += c->GetDefenceStrength();
        return n;
      };
      const int64_t nAttack = total(attackers);
      // Attackers weaker than half of the combined strength all go over to defence: 300 against
      // 500 fails, as 300 is below 400. They have already left the pool, so the refill below can
      // draw only on castles not yet assigned.
      if (nAttack < (nAttack + total(defenders)) / 2) {
        defenders.insert(defenders.end(), attackers.begin(), attackers.end());
        attackers.clear();
      }
    }
    // The rest are picked from the unassigned castles: the strongest attack, the others defend
    // in list order.
    std::stable_sort(pool.begin(), pool.end(), [](const CCastle* x, const CCastle* y) {
      // Strongest first; the stable sort leaves castles of equal strength in list order, so the
      // choice between them is repeatable.
      return x->GetDefenceStrength() > y->GetDefenceStrength();
    });
    while (static_cast<int>(attackers.size()) < nAttackers && !pool.empty()) {
      attackers.push_back(pool.front());
      pool.erase(pool.begin());
    }
    std::vector<CCastle*> rest;
    for (CCastle* c : m_castleList.m_lstCastles)
      if (std::find(pool.begin(), pool.end(), c) != pool.end()) rest.push_back(c);
    for (CCastle* c : rest)
      if (static_cast<int>(defenders.size()) < nDefenders) defenders.push_back(c);
    const int32_t nPrimary = m_anCastlePolicyValues[0];
    for (CCastle* c : m_castleList.m_lstCastles) {
      if (!IsPlainPolicyCastle(c)) continue;
      // The attackers list alone decides. Every other plain castle becomes a defender and loses
      // its target, including those left over when the shares were cut down.
      if (std::find(attackers.begin(), attackers.end(), c) != attackers.end()) {
        c->m_dwFlags = (c->m_dwFlags & ~kRoles) | kRoleAttack;
        c->m_dwPolicyFlags |= kHasTarget;
        c->m_nTargetCastleID = nPrimary;
      } else {
        c->m_dwFlags = (c->m_dwFlags & ~kRoles) | kRoleDefend;
        c->m_dwPolicyFlags &= ~kHasTarget;
        c->m_nTargetCastleID = -1;
      }
    }
  }

  // 3. The army composition.
  CWorldArmyList ownArmies;
  if (pCampaign)
    for (CWorldArmy* p : pCampaign->m_worldArmyList.m_lstArmies)
      if (p && p->m_nType == WORLD_ARMY_TYPE_LAND && p->GetNation() == this) ownArmies.Add(p);
  // Average strength of the nation's land armies in units of 5000: two armies with 8000 in all
  // give 0.8. The count is tested first to avoid dividing by zero.
  const double s = ownArmies.GetCount() > 0
                       ? static_cast<double>(ownArmies.GetTotalStrength(true, true)) / ownArmies.GetCount() / 5000.0
                       : 0.0;
  int32_t nCode = 1;
  // The bits are tested in order of precedence, so 0x400 wins over the other two. With none of
  // them set, the code is 1 and the policy mode stays as it was.
  if (m_dwPolicyFlags & 0x400) {
    m_nCastlePolicyMode = 5;
    nCode = 3;
  } else if (m_dwPolicyFlags & 0x800) {
    m_nCastlePolicyMode = 4;
    nCode = 5;
  } else if (m_dwPolicyFlags & 0x1000) {
    m_nCastlePolicyMode = 2;
    // The bounds are strict: 0.8 gives 1, exactly 0.5 gives 7, and 0, which is what a nation
    // without land armies has, gives 1.
    nCode = s > 0.85 ? 5 : s > 0.7 ? 1 : s > 0.5 ? 3 : s > 0 ? 7 : 1;
  }
  const CPerson* pInCharge = GetPersonInCharge(true);
  // This overrides the code chosen above but leaves the policy mode alone.
  if (GetPersonalityValue(pInCharge, 5) > 50 && m_listWorldArmies.GetCount() < 2) nCode = 5;
  m_nDesiredArmyComposition = nCode;

  if (bComputer) {
    // 4. Orders of the computer's castles.
    const int nActiveAttackers = bAtPeace ? 0 : static_cast<int>(attackers.size());
    int k = 0;
    for (CCastle* c : attackers) {
      ++k;
      c->m_dwWorldArmyMissionAssignedByNation = 0;
      const CPerson* pPrefs = pInCharge && (c->m_dwFlags & kOwnGovernor) ? pInCharge : pRuler;
      c->m_dwAIDesiredArmyComposition = CompositionOf(pPrefs, nCode);
      if (m_dwPolicyFlags & 0x80000)
        c->m_dwWorldArmyMissionAssignedByNation |= kOrderAllOut;
      else if (k <= nActiveAttackers)
        c->m_dwWorldArmyMissionAssignedByNation |= kOrderAttack;
      else
        c->m_dwWorldArmyMissionAssignedByNation |= (m_dwPolicyFlags & 0x2000) ? kOrderHoldBack : kOrderDefend;
    }
    for (CCastle* c : m_castleList.m_lstCastles) {
      if (!IsPlainPolicyCastle(c) || std::find(attackers.begin(), attackers.end(), c) != attackers.end()) continue;
      c->m_dwWorldArmyMissionAssignedByNation = kOrderDefend;
      // Clears bits 1 to 3 and sets bit 0, so the codes 1, 3, 5 and 7 all become 1. Unlike the
      // attackers, defenders take no person's leanings into the word.
      c->m_dwAIDesiredArmyComposition = static_cast<int32_t>((static_cast<uint32_t>(nCode) & ~0xEu) | 1u);
    }
  } else {
    // 5. The player's castles that the computer governs for him.
    for (CCastle* c : m_castleList.m_lstCastles) {
      // Castles the player runs himself are skipped, so their orders and composition stay
      // untouched.
      if (!IsPlainPolicyCastle(c) || !IsGovernedByComputer(c)) continue;
      if (c->m_dwFlags & kOwnGovernor) {
        c->m_dwFlags &= ~kRoles;
        const CPerson* P = c->GetPersonInCharge(false);
        if (P) {
          // The castle keeps its own low four bits; only the upper bits are replaced by the
          // governor's leanings.
          c->m_dwAIDesiredArmyComposition = CompositionOf(P, c->m_dwAIDesiredArmyComposition);
          // Both values must be above 75 for an attack order; 75 exactly still means defend.
          const uint32_t dwOrders = P->m_nAmbition > 75 && P->GetLeadership() > 75 ? kOrderAttack : kOrderDefend;
          c->m_dwWorldArmyMissionAssignedByNation = dwOrders;
          if (c->m_resource.m_nPopulation > 30000)
            c->m_dwFlags |= P->m_nLoyalty > 75 ? kRoleAttack : P->m_nLoyalty < 40 ? kRoleAlone : dwOrders;
          else
            c->m_dwFlags |= kRoleDefend;
        } else {
          c->m_dwFlags |= kRoleAlone;
          c->m_dwWorldArmyMissionAssignedByNation = kOrderDefend;
          c->m_dwAIDesiredArmyComposition = nCode;
        }
      } else if (c->m_dwFlags & kRoleAttack) {
        c->m_dwAIDesiredArmyComposition = 5;
        c->m_dwWorldArmyMissionAssignedByNation = kOrderAttack;
      } else if (c->m_dwFlags & (kRoleDefend | kRoleAlone)) {
        c->m_dwAIDesiredArmyComposition = 7;
        c->m_dwWorldArmyMissionAssignedByNation = kOrderDefend;
      } else {
        c->m_dwAIDesiredArmyComposition = 3;
        c->m_dwWorldArmyMissionAssignedByNation = kOrderHoldBack;
      }
    }
  }
  LogMessage(LOG_TRACE, "Leaving CNation::AI_SetCastlePolicy()\n");
}

void CNation::AI_DeployArmies(CCampaignData* /*pCampaign*/) {
  LogMessage(LOG_TRACE, "Entering CNation::AI_DeployArmies():\n");
  // Field armies decide their moves before the castles direct theirs.
  MoveArmies();
  // Each castle hands the nation's orders on to its armies and directs them.
  const std::vector<CCastle*> castles(m_castleList.m_lstCastles.begin(), m_castleList.m_lstCastles.end());
  for (CCastle* c : castles)
    if (IsPlainPolicyCastle(c)) c->DirectArmies(0);
  LogMessage(LOG_TRACE, "Leaving CNation::AI_DeployArmies()\n");
}

// Roles are settled for the whole nation before the first army decides, so no army decides while
// others still await their role. Roles go to armies whether or not the computer controls them;
// only the deciding is limited to computer-controlled ones.
void CNation::MoveArmies() {
  AssignArmyRoles();
  // Deciding changes no army list, yet a copy keeps the walk safe.
  const std::vector<CWorldArmy*> armies(m_listWorldArmies.m_lstArmies.begin(), m_listWorldArmies.m_lstArmies.end());
  for (CWorldArmy* a : armies)
    if (a && a->m_bComputerControlled) a->DecideMove();
}

void CNation::AssignArmyRoles() {
  if (m_listWorldArmies.GetCount() == 0) return;
  const CPerson* P = GetPersonInCharge(true);
  const bool bAtPeace = m_setAtWar.GetCount() == 0;
  // With nobody in charge, or a value of 35 or less, no places are shared out: every army without
  // a fixed role gets the same one, field at peace or under the 0x2000 bit, free otherwise. The
  // assignment replaces the whole flags word.
  if (!P || GetPersonalityValue(P, 5) <= 35) {
    const uint32_t dwRole = bAtPeace || (m_dwPolicyFlags & 0x2000) ? kArmyField : kArmyFree;
    for (CWorldArmy* a : m_listWorldArmies.m_lstArmies)
      if (a && !(a->m_dwMissionFlags & kArmyFixedRole)) a->m_dwMissionFlags = dwRole;
    return;
  }
  const bool b10 = (m_dwPolicyFlags & 0x10) != 0, b100 = (m_dwPolicyFlags & 0x100) != 0;
  // Guard and field places still to fill. With neither bit set there are 2 of each; one guard and
  // three field armies already serving leave g at 1 and f at -1. A negative count is harmless, as
  // the loops below run only above 0.
  int g = (b10 || b100) ? 1 : 2;
  int f = (b10 && b100) ? 0 : 2;
  for (const CWorldArmy* a : m_listWorldArmies.m_lstArmies) {
    if (!a) continue;
    if (a->m_dwMissionFlags & kArmyGuard) --g;
    if (a->m_dwMissionFlags & kArmyField) --f;
  }
  CWorldArmyList candidates;
  m_listWorldArmies.CollectByFlags(candidates, 0xC00F, -1);
  const CCastle* pCapital = GetCapital();
  // Must come before takeNearest is used, since that reads the capital's position in the travel
  // costs. Without a capital the armies keep the roles they have.
  if (!pCapital) return;
  // Picks the candidate with the lowest travel cost from the capital, the earlier one on a tie,
  // and removes it so that it can't be given a second role. It returns null on an empty list,
  // which is why both loops check the count before using the result.
  auto takeNearest = [&]() -> CWorldArmy* {
    CWorldArmy* pBest = nullptr;
    int nBest = 0;
    for (CWorldArmy* a : candidates.m_lstArmies) {
      CPoint2i pt;
      a->GetLocation(pt, true);
      const int nCost = pCapital->GetTravelCostTo(pt);
      if (!pBest || nCost < nBest) {
        pBest = a;
        nBest = nCost;
      }
    }
    if (pBest) candidates.Remove(pBest);
    return pBest;
  };
  // Guards are taken first and so are the armies nearest the capital; field armies come from what
  // is left, and the remainder goes free.
  for (; g > 0 && candidates.GetCount() > 0; --g) takeNearest()->m_dwMissionFlags = kArmyGuard;
  for (; f > 0 && candidates.GetCount() > 0; --f) takeNearest()->m_dwMissionFlags = kArmyField;
  for (CWorldArmy* a : candidates.m_lstArmies) a->m_dwMissionFlags = kArmyFree;
}

namespace {

// The army of the kind asked for, with a nation that is still one of the campaign's.
CNation* LivingNationOfArmy(const CCampaignData& c, const CWorldArmy* a, bool bFleet) {
  if (!a || (a->m_nType == WORLD_ARMY_TYPE_FLEET) != bFleet) return nullptr;
  CNation* p = a->GetNation();
  // The army's nation is only compared as a pointer, not read, until it is found in the campaign's
  // list. A nation no longer listed gives null.
  for (CNation* n : c.m_nationList.m_lstNations)
    if (n == p) return p;
  return nullptr;
}

void AddOnce(CWorldArmyList& list, CWorldArmy* a) {
  if (!list.Contains(a)) list.Add(a);
}

}  // namespace

// Adds to the caller's list without clearing it, so the result is true if the list already held an
// army. An enemy is a nation whose own war set holds this nation's ID. A range of -1 switches the
// distance test off and leaves only close reach.
bool CNation::CollectEnemyArmiesAt(const CPoint2i& pt, bool bFleet, CWorldArmyList& listOut,
                                   int nRange) const {
  if (!m_pCampaignData) return !listOut.m_lstArmies.empty();
  for (CWorldArmy* a : m_pCampaignData->m_worldArmyList.m_lstArmies) {
    const CNation* n = LivingNationOfArmy(*m_pCampaignData, a, bFleet);
    if (!n || n == this || !n->m_setAtWar.Contains(m_nID)) continue;
    if (a->IsWithinCloseReach(pt) || (nRange != -1 && IsWithinDistance(a->m_ptLocation, pt, nRange)))
      AddOnce(listOut, a);
  }
  return !listOut.m_lstArmies.empty();
}

// Own armies need only be near enough. Another nation's army also needs a military treaty with
// this nation, and its nation must be at war with each enemy that counts; with an empty enemies
// list the treaty is enough. The result covers armies already in the list.
bool CNation::CollectFriendlyArmiesAt(const CPoint2i& pt, bool bFleet, const CNationList& enemies,
                                      CWorldArmyList& listOut, int nRange1, int nRange2) const {
  if (!m_pCampaignData) return !listOut.m_lstArmies.empty();
  const bool bBrask = GAME_GetVariant() == EGameVariant::Brask;
  for (CWorldArmy* a : m_pCampaignData->m_worldArmyList.m_lstArmies) {
    const CNation* n = LivingNationOfArmy(*m_pCampaignData, a, bFleet);
    if (!n) continue;
    if (n != this) {
      if (!n->m_setMilitaryTreaties.Contains(m_nID)) continue;
      bool bJoins = true;
      for (const CNation* e : enemies.m_lstNations) {
        // Entries with a negative ID, and nation 24 in the Brask variant, are left out of the test
        // and so can't keep an ally from joining.
        if (!e || e->m_nID < 0 || (bBrask && e->m_nID == 24)) continue;
        if (e == n || !n->IsAtWarWith(e)) bJoins = false;
      }
      if (!bJoins) continue;
    }
    // Any one of the three tests is enough, so the wider of the two ranges decides; -1 switches a
    // range off.
    if ((nRange1 != -1 && IsWithinDistance(a->m_ptLocation, pt, nRange1)) || a->IsWithinCloseReach(pt) ||
        (nRange2 != -1 && IsWithinDistance(a->m_ptLocation, pt, nRange2)))
      AddOnce(listOut, a);
  }
  return !listOut.m_lstArmies.empty();
}
