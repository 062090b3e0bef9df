// The castle's own turn: recruitment, the mission word, the hostile-army flag, reinforcement of
// the armies from the castle's troops, the damage counters and travellers joining their armies;
// the unrest model with revolts; the armies around the castle; and the queries of the computer
// players and advisers built on them.
#include <algorithm>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
constexpr uint32_t kComputerControlFlags = 0x180000;
// This is the lower of the two computer-control bits, so a castle carrying it also passes the test
// for computer control.
constexpr uint32_t kHalfUnrestFlag = 0x80000;
constexpr int kPopularityCause = 8;
// Move cost of one step of the castle's surroundings: the army scans use multiples of it.
constexpr int kRangeStep = 900;
// Move cost within which an army stands at the castle.
constexpr int kAtCastleCost = 45;

// An army counts as moving while its path list still holds something.
bool IsMoving(const CWorldArmy& army) { return !army.m_listPath.IsEmpty(); }

// The army list's strength with morale and commander.
int StrengthOf(const CWorldArmyList& list) { return list.GetTotalStrength(true, true); }

CPoint2i LocationOf(const CWorldArmy& army) {
  CPoint2i pt;
  army.GetLocation(pt, true);
  return pt;
}

bool IsCommanderOfAnyArmy(const CCampaignData* pCampaign, const CPerson* p) {
  return pCampaign && pCampaign->m_worldArmyList.FindByCommanderID(p->m_nID) != nullptr;
}
}  // namespace

// Turns the relationship level 0..6 into one bit and tests it against the mask: levels 4 and 5
// become 0x10 and 0x20, so a mask of 0x30 accepts both. Without pOther the castle's own nation is
// compared. The out value is written on failure too, as 0.
bool CCastle::TestRelation(const CNation* pNation, int nMask, int* pOutBits, const CNation* pOther) const {
  int nBits = 0;
  if (m_pNation && pNation) {
    const int nLevel = pNation->GetRelationship(pOther ? pOther : m_pNation);
    if (nLevel >= 0 && nLevel <= 6 && (nMask & (1 << nLevel))) nBits = 1 << nLevel;
  }
  if (pOutBits) *pOutBits = nBits;
  return nBits != 0;
}

// Looks at the nation alone and ignores the control flags, unlike IsAIControlled.
bool CCastle::IsPlayedByPlayer() const {
  return m_pNation && m_pCampaignData && m_pNation->m_nID == m_pCampaignData->m_nPlayerNationID;
}

// Changes nothing: it returns the stored population.
int CCastle::UpdatePopulation() { return m_resource.m_nPopulation; }

int CCastle::ScanNearbyArmies(int nRange) {
  // Emptied before the early return, so armies of an earlier scan do not linger when there is no
  // nation or campaign.
  m_listNearbyArmiesA.Clear(false);
  m_listNearbyArmiesB.Clear(false);
  if (!m_pCampaignData || !m_pNation) return 0;
  for (CWorldArmy* pArmy : m_pCampaignData->m_worldArmyList.m_lstArmies) {
    if (!pArmy) continue;
    const int nFlag = m_pNation->GetRelationshipFlag(pArmy->GetNation());
    if (!(nFlag & 0x21)) continue;
    // A range of 2 reaches to a move cost of 1800.
    if (GetTravelCostTo(LocationOf(*pArmy)) > nRange * kRangeStep) continue;
    if (nFlag & 0x20) {
      // An army with the 0x20 flag counts only if its target also lies at the castle; those in
      // list A count wherever they are heading.
      if (GetTravelCostTo(pArmy->m_ptTarget) <= kAtCastleCost) m_listNearbyArmiesB.Add(pArmy);
    } else {
      m_listNearbyArmiesA.Add(pArmy);
    }
  }
  return m_listNearbyArmiesA.GetCount() + m_listNearbyArmiesB.GetCount();
}

// Own strength divided by enemy strength, the garrison counting as own. Range 2 goes through
// ScanNearbyArmies and so refills the two member lists, counting just the 0x20 armies bound for
// the castle. Other ranges leave the lists alone, count every 0x20 army in reach and pass over
// pSkip.
double CCastle::GetThreatRatio(int nRange, const CWorldArmy* pSkip, int* pOwnOut, int* pEnemyOut) {
  int nOwn = GetGarrisonSoldiers(0);
  // The direct loop adds to this 1, so a single enemy army of 200 gives 201; range 2 replaces it.
  int nEnemy = 1;
  if (nRange == 2) {
    ScanNearbyArmies(2);
    nOwn += StrengthOf(m_listNearbyArmiesB);
    nEnemy = StrengthOf(m_listNearbyArmiesA);
  } else if (m_pCampaignData && m_pNation) {
    for (CWorldArmy* pArmy : m_pCampaignData->m_worldArmyList.m_lstArmies) {
      if (!pArmy || pArmy == pSkip) continue;
      const int nFlag = m_pNation->GetRelationshipFlag(pArmy->GetNation());
      if (!(nFlag & 0x21) || GetTravelCostTo(LocationOf(*pArmy)) > nRange * kRangeStep) continue;
      (nFlag & 0x20 ? nOwn : nEnemy) += pArmy->GetStrength(true, true);
    }
  }
  // An enemy total of 0 (a scan that found nobody) counts as 1: the ratio stays finite.
  const double dRatio = static_cast<double>(nOwn) / std::max(1, nEnemy);
  if (pOwnOut) *pOwnOut = nOwn;
  if (pEnemyOut) *pEnemyOut = nEnemy;
  // Only the range 3 result is kept in the member; other ranges leave the stored value as it was.
  if (nRange == 3) m_dThreatRatio = dRatio;
  return dRatio;
}

bool CCastle::UpdateHostileArmyFlag() {
  if (GAME_GetVariant() == EGameVariant::Brask && CountBuiltFacilities(21, 100) > 0) {
    // The bit may be left from an earlier turn, so it has to be cleared here and not merely left
    // unset.
    m_dwFlags2 &= ~CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE;
    return false;
  }
  bool bHostile = false;
  if (m_pCampaignData && m_pNation) {
    for (CWorldArmy* pArmy : m_pCampaignData->m_worldArmyList.m_lstArmies) {
      if (!pArmy || !m_pNation->IsAtWarWith(pArmy->GetNation())) continue;
      const CPoint2i pt = LocationOf(*pArmy);
      if (GetTravelCostTo(pt) > kRangeStep) continue;
      // Being near is not enough: the army must stand on the castle's exact point.
      if (pt.m_nX == m_ptPosition.m_nX && pt.m_nY == m_ptPosition.m_nY) bHostile = true;
    }
  }
  if (bHostile)
    m_dwFlags2 |= CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE;
  else
    m_dwFlags2 &= ~CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE;
  return bHostile;
}

// Appends to the list without clearing it, so the caller supplies an empty one for a fresh result.
void CCastle::ScanNationArmies(int nMask, const CPoint2i& pt, CWorldArmyList& out, int nPursuers, int nMaxCost) const {
  if (!m_pNation) return;
  for (CWorldArmy* pArmy : m_pNation->m_intelligence.m_listAllArmies.m_lstArmies) {
    if (!pArmy) continue;
    // An army without a nation skips the relation test and stays a candidate.
    if (const CNation* pArmyNation = pArmy->GetNation(); pArmyNation && !TestRelation(pArmyNation, nMask, nullptr, nullptr))
      continue;
    if (GetTravelCostBetween(pt, LocationOf(*pArmy)) > nMaxCost) continue;
    if (nPursuers > 0) {
      int nAimed = 0;
      for (const CWorldArmy* pOwn : m_pNation->m_listWorldArmies.m_lstArmies)
        if (pOwn && pOwn->m_nTargetArmyID == pArmy->m_nID) ++nAimed;
      // With a limit of 2, an army already targeted by two of the nation's own armies is left out.
      // A limit of 0 or less turns this off.
      if (nAimed >= nPursuers) continue;
    }
    out.Add(pArmy);
  }
}

void CCastle::ProcessTurn(int /*nUnused*/) {
  RecruitGenerals(false);
  // Computer-run castles take over the nation's mission word; an unflagged castle of the player
  // keeps its own.
  if ((m_dwFlags & kComputerControlFlags) || !IsPlayedByPlayer())
    m_dwWorldArmyMissionExecutedByGovernor = m_dwWorldArmyMissionAssignedByNation;
  // Has to come before the reinforcement test, which reads the flag word updated here.
  UpdateHostileArmyFlag();
  if (m_dwFlags2 != CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE) ReinforceArmies();
  CountDownDamage();
  JoinArrivedPersonsToArmies();
  for (CTerritory* pBlock : m_listFacilities.m_lstTerritories)
    if (pBlock) pBlock->m_bFlagB = false;
}

void CCastle::UpdateUnrest() {
  const int u = m_nUnrest;
  if (!m_bRevolt) {
    const double k = (m_dwFlags & kHalfUnrestFlag) ? 0.00075 : 0.0015;
    const double dLack = 100.0 - m_nPublicOrder;
    // Growth follows the square of the missing public order: at 40 the lack is 60, and 3600 x
    // 0.0015 = 5.4 adds 5. With the half flag it is 2.7, which adds 3.
    m_nUnrest = std::min(100, m_nUnrest + RoundToInt(dLack * dLack * k));
    if (m_pNation) {
      CCastleList neighbours;
      m_pNation->m_castleList.GetCastlesInRange(m_ptPosition, neighbours, 0x20, 5400, m_pNation);
      // Unrest spills over from neighbouring castles: an average of 40 adds 8.
      m_nUnrest = std::min(100, m_nUnrest + neighbours.GetAverageUnrest(-1) / 5);
    }
  }
  if (m_nUnrest > 0) {
    m_nUnrest = RoundToInt(m_nUnrest * 0.95);
    const int g = RoundToInt(GetGarrisonSoldiers(0) * 0.25);
    CWorldArmyList friendly;
    ScanNationArmies(0x30, m_ptPosition, friendly, -1, kAtCastleCost);
    const int64_t s = friendly.GetTotalStrength(true, true);
    // Garrison and friendly armies hold people down. A garrison of 4000 gives g = 1000 and d =
    // 2250, which the next step turns into 11250 people. Each point of friendly strength adds 25
    // more.
    const int64_t d = RoundToInt(g * 2.25) + 5 * s;
    const int64_t f = RoundFloatToInt(static_cast<float>(static_cast<double>(d) * 5.0));
    const int64_t nPopulation = m_resource.m_nPopulation;
    // A castle without population has nobody to be restless.
    const int64_t x = nPopulation > 0 ? int64_t{m_nUnrest} * nPopulation / 100 - f : 0;
    // Back from people to percent. With unrest 40 and a population of 100000, 40000 are restless;
    // less the 11250 held down, 28750 remain, giving 28. A positive x implies a positive
    // population, so the division cannot be by zero.
    m_nUnrest = x > 0 ? static_cast<int>(std::clamp<int64_t>(x * 100 / nPopulation, 0, 100)) : 0;
  }
  // The chance grows with the square: unrest 60 sets 3600 against a draw from 0 to 20000, about 18
  // percent, and 100 gives about half. At 50 or below nothing is drawn.
  if (m_nUnrest > 50 && !m_bRevolt) m_bRevolt = RandomInt(0, 20000, 0, __FILE__, __LINE__) <= m_nUnrest * m_nUnrest;
  if (!m_bRevolt) return;
  RandomInt(1, std::max(1, u), 0, __FILE__, __LINE__);
  if (m_pNation) {
    // These losses recur each turn the revolt lasts, including the turn in which it ends.
    if (CPerson* pRuler = m_pNation->GetRuler(false)) pRuler->AdjustPopularity(-3, kPopularityCause);
    if (CPerson* pPrime = m_pNation->GetPrimeMinister(false)) pPrime->AdjustPopularity(-2, kPopularityCause);
  }
  if (m_pGovernor) m_pGovernor->AdjustPopularity(-1, kPopularityCause);
  // A revolt can end only below 30, and more easily the lower the unrest: at 10 the draw must
  // exceed 10 out of 50.
  if (m_nUnrest < 30 && RandomInt(1, 50, 0, __FILE__, __LINE__) > m_nUnrest) {
    // The half taken off is rounded down, so 29 becomes 15.
    m_nUnrest -= m_nUnrest / 2;
    m_bRevolt = false;
  }
}

bool CCastle::IsRevoltLikely() const {
  // The setting block the campaign screen points every castle at; without it nothing is known.
  if (!m_pReservedPointer || !m_pNation) return false;
  // The block must hold at least four 32-bit integers; the fourth, times 45, is the move cost
  // within which friendly armies count.
  const int nRange = 45 * static_cast<const int32_t*>(m_pReservedPointer)[3];
  CWorldArmyList friendly;
  ScanNationArmies(0x30, m_ptPosition, friendly, -1, nRange);
  const int s = std::min(1000, friendly.GetTotalStrength(true, true));
  // Each 20 points of friendly strength offset one point of unrest. Unrest 70 with strength 100
  // leaves 15 and is likely; with strength 200 it leaves 10 and is not.
  return m_nUnrest - 50 - s / 20 > 10;
}

uint32_t CCastle::GetProblemFlags(const CPerson* pPerson, uint32_t dwFlags) const {
  if (!pPerson) return dwFlags;
  // Each tested bit is set or cleared afresh, so old problems vanish once solved, while bits not
  // tested here pass through unchanged.
  auto apply = [&dwFlags](uint32_t dwBit, bool bSet) { dwFlags = bSet ? (dwFlags | dwBit) : (dwFlags & ~dwBit); };
  // A zero divisor never sets a bit.
  auto below1 = [](double a, double b) { return b != 0.0 && a / b < 1.0; };
  apply(0x10, GetSupplyRatio() < 1.0);
  apply(0x20, below1(m_resource.GetTroops(false, false, 0, -1), GetTroopGoal(0)));
  const double dIncome = GetExpectedIncome(false, 1.0);
  const bool bPoor = m_resource.m_nGold < 500;
  // Low income is reported only while the gold is under 500.
  apply(0x80, bPoor && below1(dIncome, SumFacilityValues()));
  apply(0x100, bPoor && below1(dIncome, GetPersonnelCost()));
  const bool bDisorder = m_nPublicOrder < 50;
  apply(0x200, bDisorder && m_dTaxContentment < 0.95);
  apply(0x400, bDisorder && m_dOrderSafety < 0.5);
  apply(0x800, bDisorder && m_dOrderFaith < 0.5);
  return dwFlags;
}

int CCastle::GetWeightedTroopsForReinforcement() const {
  return m_resource.GetTroops(true, false, GetCulture(), -1);
}

void CCastle::ReinforceArmies() {
  const bool bAI = m_pNation && m_pNation->IsAIControlled();
  const int nGoal = GetTroopGoal(0);
  // Only a castle whose weighted strength exceeds its goal gives troops away.
  if (nGoal >= GetWeightedTroopsForReinforcement()) return;
  auto percentFor = [](const CWorldArmy& army) { return army.m_bStoredFlag4 ? 50 : 25; };
  if (IsCapital()) {
    // A copy is walked, so changes to the nation's list during reinforcement cannot disturb the
    // loop.
    const std::vector<CWorldArmy*> armies(m_pNation->m_listWorldArmies.m_lstArmies.begin(),
                                          m_pNation->m_listWorldArmies.m_lstArmies.end());
    for (CWorldArmy* pArmy : armies) {
      if (!pArmy) continue;
      // Measured again before each army, since the previous one drew on the stock. A goal of 1000
      // needs more than 1100 here. The return leaves the whole method, so the castle's own list
      // below is not reached either.
      if (pArmy->m_nSupplies < 1 || IsMoving(*pArmy) || nGoal * 1.1 >= GetWeightedTroopsForReinforcement()) return;
      ReinforceArmy(pArmy, percentFor(*pArmy), bAI, nullptr);
    }
  }
  const std::vector<CWorldArmy*> armies(m_listArmies.m_lstArmies.begin(), m_listArmies.m_lstArmies.end());
  for (CWorldArmy* pArmy : armies) {
    if (!pArmy) continue;
    // For the castle's own armies any remaining strength will do, so they may draw it below the
    // goal.
    if (pArmy->m_nSupplies <= 0 || IsMoving(*pArmy) || GetWeightedTroopsForReinforcement() <= 0) return;
    ReinforceArmy(pArmy, percentFor(*pArmy), bAI, nullptr);
  }
}

void CCastle::ReinforceArmy(CWorldArmy* pArmy, int nPercent, bool bFill, CPersonList* pPersons) {
  if (pArmy) {
    if (pArmy->m_nSupplies < 1) return;
    if (bFill) {
      const CPerson* pCommander = pArmy->m_listPersons.FindById(pArmy->m_nCommanderID);
      // The commander's title sets how many generals the army may have, 24 without a commander. A
      // negative difference simply adds nobody.
      int n = (pCommander ? pCommander->GetMaxDivisionsByTitle() : 24) - pArmy->m_listPersons.GetCount();
      for (; n > 0; --n) {
        CPerson* pNew = CreatePerson(-1, PERSON_JOB_GENERAL, 0.0);
        if (!pNew) break;
        AddGeneralToArmy(pArmy, pNew, false);
      }
      if (pArmy->m_listPersons.GetCount() > 24) {
        CPersonList order;
        // The sorted copy is walked because RemovePerson changes the army's own list.
        order.Assign(&pArmy->m_listPersons);
        order.SortByLeadershipAscending(false);
        for (CPerson* p : order.m_lstPersons) {
          if (pArmy->m_listPersons.GetCount() <= 24) break;
          if (!p || IsCommanderOfAnyArmy(m_pCampaignData, p)) continue;
          pArmy->RemovePerson(p, false);
          if (CCastle* pHome = p->GetBaseCastle()) pHome->SendPersonToCastle(p, pHome, LocationOf(*pArmy), true, false);
        }
      }
    }
    if (!pPersons) pPersons = &pArmy->m_listPersons;
  }
  if (!pPersons) return;
  // Troops are handed out from this copy and written back at the end. Types 5 and 7 have no entry
  // loaded, so their stock stays 0 and their generals receive nothing.
  int32_t anStock[9] = {};
  for (int t : {0, 1, 2, 3, 4, 6, 8})
    if (const int32_t* pPool = GetUnitTypePool(t)) anStock[t] = *pPool;
  for (int t = 0; t <= 8; ++t) {
    std::vector<CPerson*> group;
    for (CPerson* p : pPersons->m_lstPersons)
      if (p && p->m_nTroopType == t) group.push_back(p);
    const int c = GetMaxTroopsOfUnitType(t);
    // The most one general may gain in this call: 25 percent of a maximum of 1000 is 250, and
    // never less than 1.
    int e = std::max(1, c * nPercent / 100);
    int& stock = anStock[t];
    while (!group.empty() && stock >= 1 && e >= 1) {
      // An equal share of the stock, capped by what is left of e. A stock of 600 for four generals
      // gives 150 each. With 2 soldiers for three generals the share is raised to 1, and the last
      // goes without.
      const int l = std::max(1, std::min(e, stock / static_cast<int>(group.size())));
      std::vector<CPerson*> open;
      for (CPerson* p : group) {
        bool bFull = false;
        if (stock >= l) {
          if (p->m_nTroopCount + l < c) {
            p->SetTroopCount(p->m_nTroopCount + l);
            stock -= l;
          } else {
            // Only the missing part is taken, so a full general leaves the rest of his share for
            // the next round. One above the maximum is cut back to it and his surplus returns to
            // the stock.
            stock -= c - p->m_nTroopCount;
            p->SetTroopCount(c);
            bFull = true;
          }
        }
        if (!bFull) open.push_back(p);
      }
      group.swap(open);
      // The share is at least 1, so e shrinks every round and the loop ends.
      e -= l;
    }
  }
  // Until this point the castle's pools still show the old numbers; the strength checks in
  // ReinforceArmies rely on them being updated before the next army.
  for (int t : {0, 1, 2, 3, 4, 6, 8})
    if (int32_t* pPool = GetUnitTypePool(t)) *pPool = anStock[t];
}
