// The operations of a world army that the campaign turn, the campaign screen and the nation AI
// call: placement and position on the map grids, persons and commander, strength, morale, the
// turn's movement and camps.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "foundation/math/RandStream.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldPort.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// Measures a square, not a circle: n = 1 accepts the cell itself and its eight neighbours. Without
// a map nothing is near.
bool CellsWithin(const CPathMapInformation* pMap, const CPoint2i& a, const CPoint2i& b, int n) {
  if (!pMap) return false;
  const CPoint2i ca = pMap->PointToCell(a);
  const CPoint2i cb = pMap->PointToCell(b);
  return std::abs(ca.m_nX - cb.m_nX) <= n && std::abs(ca.m_nY - cb.m_nY) <= n;
}

// In these three variants reach is a plain cell distance; elsewhere it comes from the army's
// reachable cells.
bool IsLetteredMapVariant() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Brask || v == EGameVariant::Pemra || v == EGameVariant::Ozul;
}

}  // namespace

// ---- Placement and position ----

void CWorldArmy::Init(CCastle* pCastle, int32_t nType) {
  m_nPlacementCode = 5;
  m_pBaseCastle = pCastle;
  m_bPlacementSet = true;
  m_bPlacementClear = false;
  m_nType = nType;
  // The army's own campaign comes first, then the castle's. The choice serves this call only and
  // is not stored in the army.
  CCampaignData* pCampaign = m_pCampaignData ? m_pCampaignData
                             : pCastle       ? pCastle->m_pCampaignData
                                             : nullptr;
  // Type, castle and placement fields are already set here; location, path map and orders stay as
  // they were.
  if (!pCastle || !pCampaign) return;
  if (nType == WORLD_ARMY_TYPE_LAND) {
    m_pPathMap = &pCampaign->m_landPathMap;
    m_ptLocation = pCastle->m_ptPosition;
    m_dwMissionFlags = 2;
  } else if (nType == WORLD_ARMY_TYPE_FLEET) {
    m_pPathMap = &pCampaign->m_seaPathMap;
    const CWrldPort* pPort = pCampaign->m_portList.FindByID(pCastle->m_nPortID);
    // Without a port the fleet keeps the location it had, and is entered in the cell for that.
    if (pPort) m_ptLocation = pPort->m_ptPosition;
    m_dwMissionFlags = 0x20000;
  } else {
    // Any other type gets no path map and is not entered in a cell.
    return;
  }
  m_dwOrderFlags = 16;
  // Target and goal on its own position mean that a new army has no march ahead.
  m_ptTarget = m_ptGoal = m_ptLocation;
  // Must come last: the cell index is worked out from the path map and location set above.
  pCampaign->AddArmyToCell(this, GetCellIndex());
}

void CWorldArmy::GetLocation(CPoint2i& out, bool bPixels) const {
  // Without a campaign there is no grid to convert with, so the pixel position is returned even
  // when a cell was asked for.
  if (bPixels || !m_pCampaignData) {
    out = m_ptLocation;
    return;
  }
  // Fleets are placed on the land grid too, so cells of both army types can be compared.
  out = m_pCampaignData->m_landPathMap.PointToCell(m_ptLocation);
}

int CWorldArmy::GetCellIndex() const {
  if (!m_pPathMap || !m_pPathMap->HasGrid()) return -1;
  const CPoint2i cell = m_pPathMap->PointToCell(m_ptLocation);
  // Callers get -1 for a position off the grid as well as for a missing grid.
  return m_pPathMap->IsCellInGrid(cell) ? m_pPathMap->CellToIndex(cell) : -1;
}

bool CWorldArmy::IsAtCoast() const {
  if (m_nType == WORLD_ARMY_TYPE_FLEET) return true;
  if (!m_pCampaignData) return false;
  const CPoint2i cell = m_pCampaignData->m_landPathMap.PointToCell(m_ptLocation);
  return m_pCampaignData->m_influenceMap.IsCoastCell(cell);
}

bool CWorldArmy::IsNearCastle(const CCastle* pCastle, int n) const {
  return pCastle && CellsWithin(m_pPathMap, m_ptLocation, pCastle->m_ptPosition, n);
}

bool CWorldArmy::IsWithinReach(const CPoint2i& pt) const {
  if (IsLetteredMapVariant()) return CellsWithin(m_pPathMap, m_ptLocation, pt, 2);
  if (!m_pPathMap || !m_pPathMap->HasGrid()) return false;
  const CPoint2i cell = m_pPathMap->PointToCell(pt);
  if (!m_pPathMap->IsCellInGrid(cell)) return false;
  uint32_t value = 0;
  // A cell that is not in the map of reachable cells is out of reach, whatever its distance.
  if (!m_mapReachableCells.Find(static_cast<uint32_t>(m_pPathMap->CellToIndex(cell)), value))
    return false;
  // Only the low 14 bits hold the cost, so the rest must be masked off before comparing. A cost of
  // 5 is within reach of a fortified army (6.2) but not of another (3.8).
  const double cost = static_cast<double>(value & 0x3FFFu);
  return cost < (m_bFortified ? 6.2 : 3.8);
}

bool CWorldArmy::IsWithinCloseReach(const CPoint2i& pt) const {
  // Only these variants tell the two reaches apart, with one cell here against two in
  // IsWithinReach; elsewhere both give the same answer.
  if (IsLetteredMapVariant()) return CellsWithin(m_pPathMap, m_ptLocation, pt, 1);
  return IsWithinReach(pt);
}

CNation* CWorldArmy::GetNation() const {
  // The nation is not stored in the army but read from its base castle, so it changes as soon as
  // the castle gets another owner.
  return m_pBaseCastle ? m_pBaseCastle->m_pNation : nullptr;
}

int32_t CWorldArmy::GetNationID() const {
  const CNation* pNation = GetNation();
  return pNation ? pNation->m_nID : -1;
}

// ---- Persons and commander ----

CPerson* CWorldArmy::GetCommander() const {
  return m_nCommanderID == -1 ? nullptr : m_listPersons.FindById(m_nCommanderID);
}

// Keeps three things in step: the person's army id, the superior ids and the commander's place at
// the head of the list.
void CWorldArmy::AddPerson(CPerson* pPerson, bool bCommander, bool bByRank) {
  if (!pPerson) return;
  pPerson->m_nWorldArmyID = m_nID;
  if (bCommander) {
    m_nCommanderID = pPerson->m_nID;
    pPerson->m_nSuperiorID = -1;
    // An earlier commander stays in the army as a subordinate, one place further back.
    m_listPersons.AddHead(pPerson);
    for (CPerson* p : m_listPersons.m_lstPersons)
      if (p != pPerson) p->m_nSuperiorID = pPerson->m_nID;
    return;
  }
  if (bByRank) {
    // Before the first person of a lower job rank.
    const int rank = pPerson->GetJobRank(pPerson->m_dwJobFlag);
    auto& persons = m_listPersons.m_lstPersons;
    // Stops at the first strictly lower rank, so a newcomer stands behind those of equal rank.
    auto it = std::find_if(persons.begin(), persons.end(),
                           [&](const CPerson* p) { return p->GetJobRank(p->m_dwJobFlag) < rank; });
    persons.insert(it, pPerson);
  } else {
    m_listPersons.AddTail(pPerson);
  }
  // A commander id that matches nobody in the list counts as no commander, and the newcomer takes
  // the post.
  CPerson* pCommander = GetCommander();
  if (pCommander) {
    pPerson->m_nSuperiorID = pCommander->m_nID;
  } else {
    pPerson->m_nSuperiorID = -1;
    m_nCommanderID = pPerson->m_nID;
    pCommander = pPerson;
  }
  auto& persons = m_listPersons.m_lstPersons;
  // Insertion by rank may have put the newcomer before the commander, so the commander is moved
  // back to the front.
  if (persons.front() != pCommander) {
    persons.remove(pCommander);
    persons.push_front(pCommander);
  }
}

// Unlike AddPerson, this neither moves the commander to the front nor changes his own superior id.
void CWorldArmy::SetCommander(CPerson* pPerson) {
  if (!pPerson || !m_listPersons.Contains(pPerson)) return;
  m_nCommanderID = pPerson->m_nID;
  for (CPerson* p : m_listPersons.m_lstPersons)
    if (p != pPerson) p->m_nSuperiorID = pPerson->m_nID;
}

bool CWorldArmy::ChooseCommander(int32_t nPersonID) {
  auto& persons = m_listPersons.m_lstPersons;
  CPerson* pChosen = nPersonID != -1 ? m_listPersons.FindById(nPersonID) : nullptr;
  // Also reached when the wanted id is not in this army. The sorts below reorder the list itself,
  // not a copy.
  if (!pChosen && !persons.empty()) {
    persons.sort([](const CPerson* a, const CPerson* b) {
      return a->GetJobRank(a->m_dwJobFlag) > b->GetJobRank(b->m_dwJobFlag);
    });
    // A ruler takes command only if the rank sort put him first; otherwise leadership decides.
    if (persons.front()->IsRuler()) {
      pChosen = persons.front();
    } else {
      m_listPersons.SortByLeadershipDescending(false);
      pChosen = persons.empty() ? nullptr : persons.front();
    }
  }
  if (!pChosen) {
    m_nCommanderID = -1;
    // An empty army needs no commander, so that counts as success.
    return persons.empty();
  }
  m_nCommanderID = pChosen->m_nID;
  // The loop makes the commander his own superior as well, so the call after it has to follow, not
  // precede.
  for (CPerson* p : persons) p->m_nSuperiorID = pChosen->m_nID;
  SetCommanderSuperior(-1);
  return true;
}

bool CWorldArmy::RemovePerson(CPerson* pPerson, bool bRemoveEmptyArmy) {
  // In every path the answer tells whether the army still has persons, not whether somebody was
  // removed.
  if (!pPerson || !m_listPersons.Contains(pPerson)) return !m_listPersons.m_lstPersons.empty();
  m_listPersons.RemovePerson(pPerson);
  pPerson->m_nWorldArmyID = -1;
  // A new commander is also chosen when the stored id no longer matches any member.
  if (pPerson->m_nID == m_nCommanderID || !GetCommander())
    ChooseCommander(-1);
  else
    pPerson->m_nSuperiorID = -1;
  if (!m_listPersons.m_lstPersons.empty()) return true;
  // Nothing of the army may be used after this call; the false below tells the caller so.
  if (bRemoveEmptyArmy && m_pCampaignData) m_pCampaignData->DeleteWorldArmy(this);
  return false;
}

// ---- Strength and morale ----

int CWorldArmy::GetTotalTroopValue() const {
  // Each person's value is cut to a whole number before it is added: 10.6 and 10.6 make 20.
  int total = 0;
  for (const CPerson* p : m_listPersons.m_lstPersons)
    total += static_cast<int>(p->GetTroopValue(p->m_nTroopType, -1));
  return total;
}

int CWorldArmy::GetStrength(bool bMorale, bool bCommander) {
  // The stored strength is the raw troop value; morale and leadership affect only the result.
  m_nStrength = m_listPersons.m_lstPersons.empty() ? 0 : GetTotalTroopValue();
  return ScaledStrength(m_nStrength, bMorale, bCommander);
}

int CWorldArmy::PeekStrength(bool bMorale, bool bCommander) const {
  return ScaledStrength(m_listPersons.m_lstPersons.empty() ? 0 : GetTotalTroopValue(), bMorale, bCommander);
}

int CWorldArmy::ScaledStrength(int nTroopValue, bool bMorale, bool bCommander) const {
  int s = nTroopValue;
  // Morale 50 leaves the value as it is, 0 halves it and 100 makes it one and a half times as
  // large. Leadership below works the same way, on the already truncated result.
  if (bMorale) s = static_cast<int>(s * (m_nMorale * 0.01f + 0.5f));
  if (bCommander) {
    const CPerson* pCommander = GetCommander();
    // When the commander is to be counted, an army without one has strength 0.
    s = pCommander ? static_cast<int>(s * (pCommander->GetLeadership() * 0.01f + 0.5f)) : 0;
  }
  return s;
}

int CWorldArmy::GetTroops(int nUnitType) const {
  int total = 0;
  for (const CPerson* p : m_listPersons.m_lstPersons)
    total += nUnitType == -1 ? p->m_nTroopCount : p->GetTroopCount(nUnitType);
  return total;
}

// Stores the clamped morale but returns the sum before clamping: 90 + 20 stores 100 and returns
// 110, so a caller can see the overshoot.
int CWorldArmy::AdjustMorale(int nDelta) {
  const int sum = m_nMorale + nDelta;
  m_nMorale = std::clamp(sum, 0, 100);
  return sum;
}

void CWorldArmy::UpdateMorale() {
  if (m_nSupplies <= 0) {
    int loss = 20;
    if (m_pBaseCastle && m_pCampaignData) {
      // Within one turn of its castle the army is supplied on the way.
      const CWrldInfluenceMap& im = m_pCampaignData->m_influenceMap;
      const uint16_t c = im.GetMoveCost(m_pBaseCastle->m_nID,
                                        m_pCampaignData->m_landPathMap.PointToCell(m_ptLocation));
      // Adding 0.5 before the cast rounds to whole turns: a cost of 33 gives 1 and no loss, 34
      // gives 2 and costs 20 morale.
      loss = static_cast<int>(c / 22.5 + 0.5) > 1 ? 20 : 0;
    }
    m_nMorale = std::clamp(m_nMorale - loss, 0, 100);
    m_nSupplies = 0;
    return;
  }
  const CPerson* pCommander = GetCommander();
  if (!pCommander) return;
  // With supplies, morale drifts toward the band from 50 to 70 and rests inside it.
  if (m_nMorale > 70) {
    // Better leadership slows the fall: 65 costs 4 points, 99 none. The floor of 70 keeps a drop
    // from overshooting, so 72 becomes 70 and not 68.
    const int fall = (105 - pCommander->GetLeadership(false, false)) / 10;
    m_nMorale = std::max(70, m_nMorale - fall);
  } else if (m_nMorale < 50) {
    // Leadership 80 at morale 40 gives 0.96, which is raised to 1; without that minimum the cast
    // would leave many armies with no recovery.
    double x = pCommander->GetLeadership(true, true) * m_nMorale * 0.003 / 10.0;
    if (x < 1.0) x = 1.0;
    m_nMorale = std::clamp(m_nMorale + static_cast<int>(x), 0, 100);
  }
}

// ---- Turns and camps ----

int CWorldArmy::NewTurn() {
  // A delay of 1 is counted down to 0 in this call and brings no fresh points; those come with the
  // next call.
  if (m_nDelayTurns == 0) {
    // Assigned, not added: points left over from the last turn are lost.
    m_dMovePointsLeft = m_dMovePointsPerTurn;
    // A nation of flag 0x200 marches a fifth farther in Pemra.
    const CNation* pNation = GetNation();
    if (GAME_GetVariant() == EGameVariant::Pemra && pNation && (pNation->m_dwVariantBits & 0x200))
      m_dMovePointsLeft *= 1.2;
  }
  else if (m_nDelayTurns > 0)
    --m_nDelayTurns;
  // Runs during a delay as well and stops at 0.
  if (m_nFalseNewsTurns > 0) --m_nFalseNewsTurns;
  return m_nFalseNewsTurns;
}

bool CWorldArmy::Fortify() {
  // Needs a full turn's points, so an army that has already marched this turn is refused and left
  // unchanged.
  if (m_dMovePointsPerTurn > m_dMovePointsLeft) return false;
  m_dMovePointsLeft = 0.0;
  m_bFortified = true;
  // Cancels any march under way, which would otherwise still have a target.
  m_ptTarget = m_ptGoal = m_ptLocation;
  return true;
}

bool CWorldArmy::Unfortify() {
  if (!m_bFortified) return false;
  // Breaking camp costs whatever points are left, but unlike Fortify it asks for no minimum.
  m_dMovePointsLeft = 0.0;
  m_bFortified = false;
  m_ptTarget = m_ptGoal = m_ptLocation;
  return true;
}

// ---- Battle outcome and recruits ----

void CWorldArmy::AwardBattlePopularity(int a, int b, double dFactor, bool bWon) {
  // The division is done in whole numbers before the factor: a difference of 60 gives 2, times 1.5
  // is 3, while any difference below 25 gives 0.
  int d = static_cast<int>(((a - b) / 25) * dFactor);
  int e = 0;
  CPerson* pCommander = GetCommander();
  if (bWon) {
    // Even a narrow victory counts 50: from d = 3 the commander gets 50, each other person 5, and
    // e becomes 5.
    d = std::max(3 * d, 50);
    e = d / 10;
    for (CPerson* p : m_listPersons.m_lstPersons)
      p->AdjustPopularity(p == pCommander ? d : d / 10, 0);
  } else {
    // A negative balance weighs more than a positive one: -20 gives -4, but 20 gives only 1.
    e = d >= 0 ? d / 20 : d / 5;
    if (dFactor > 1.5) {
      // A large factor rewards even the losers: the commander gets at least 1, while the others
      // get nothing until the gain reaches 10.
      const int gain = std::max(d / 2, 1);
      for (CPerson* p : m_listPersons.m_lstPersons)
        p->AdjustPopularity(p == pCommander ? gain : gain / 10, 0);
    }
  }
  const CNation* pNation = GetNation();
  // Leaves out the commander, who may hold one of these offices and was already dealt with above.
  auto share = [&](CPerson* p, int amount) {
    if (p && p != pCommander) p->AdjustPopularity(amount, 0);
  };
  if (!pNation) return;
  share(pNation->GetRuler(false), e / 3);
  if (m_bNationalArmy) {
    share(pNation->GetPrimeMinister(false), e / 2);
    share(pNation->GetMilitaryMinister(false), e);
  } else if (m_pBaseCastle) {
    share(m_pBaseCastle->m_pGovernor, e);
  }
}

void CWorldArmy::DistributeRecruits(int nUnitType, int nCount, int nPercent) {
  std::vector<CPerson*> open;
  for (CPerson* p : m_listPersons.m_lstPersons)
    if (p->m_nTroopType == nUnitType) open.push_back(p);
  // Higher ranks are served first, which matters when the recruits run out in the middle of a
  // round.
  std::stable_sort(open.begin(), open.end(), [](const CPerson* x, const CPerson* y) {
    return x->GetJobRank(x->m_dwJobFlag) > y->GetJobRank(y->m_dwJobFlag);
  });
  const int maxTroops = GetMaxTroopsOfUnitType(nUnitType);
  // The most one person gets per round: 10 percent of a maximum of 1000 is 100. The product runs
  // in 64 bits so that it cannot overflow.
  const int step = std::max(1, static_cast<int>(int64_t{maxTroops} * nPercent / 100));
  bool given = false;
  while (nCount > 0 && !open.empty()) {
    // 250 recruits for three persons with a step of 100 give 83 each. The one left over makes the
    // next share 0, raised to 1, and goes to the highest rank.
    const int share = std::max(1, std::min(step, nCount / static_cast<int>(open.size())));
    bool progress = false;
    // The count test ends the round before more recruits are handed out than remain.
    for (auto it = open.begin(); it != open.end() && nCount >= share;) {
      CPerson* p = *it;
      const int troops = p->m_nTroopCount;
      if (troops + share < maxTroops) {
        p->SetTroopCount(troops + share);
        nCount -= share;
        given = progress = true;
        ++it;
        continue;
      }
      // Filled up to the maximum with only the troops missing; out of the rounds.
      const int missing = std::max(0, maxTroops - troops);
      if (missing > 0) {
        p->SetTroopCount(maxTroops);
        nCount -= missing;
        given = true;
      }
      progress = true;
      // With fewer persons open, the share is worked out anew in the next round, so the rest goes
      // to those with room.
      it = open.erase(it);
    }
    if (!progress) break;
  }
  if (given) m_nRecruitedTurns = 2;
}

// Works in three stages: the commander's reward by variant, experience for the persons, then the
// battle count for everyone. The unnamed argument is not used.
void CWorldArmy::ApplyBattleResult(int nMerit, double, int nOwnLosses, int nEnemyLosses, bool bWon,
                                   bool bGrantExperience, double dE) {
  CPerson* pCommander = GetCommander();
  if (GAME_GetVariant() == EGameVariant::Ulvo) {
    if (pCommander) {
      pCommander->m_reward.m_nUnitsKilled += static_cast<int>(nEnemyLosses * dE * 0.1);
      // A temporary record of this battle alone supplies the merit; the commander's own record
      // gets only the reduced kills above.
      CReward fresh;
      fresh.m_nUnitsKilled = nEnemyLosses;
      fresh.m_nUnitsLost = nOwnLosses;
      const int m = fresh.GetMeritValue(true);
      // Only full thousands count: a merit of 2500 gives 3 * 2 = 6 points of leadership. The clamp
      // also keeps the result within int8_t.
      pCommander->m_nLeadership =
          static_cast<int8_t>(std::clamp(pCommander->m_nLeadership + 3 * (m / 1000), 1, 99));
    }
  } else if (nMerit > 0 && pCommander) {
    // The fourth personality value (ambition first) decides whether the merit counts in full.
    if (pCommander->m_nIntegrity < 30)
      pCommander->AdjustRewardLevel(nMerit);
    else if (pCommander->m_reward.m_nRewardLevel < 5)
      pCommander->AdjustRewardLevel(1);
    // The persons are ordered by a random key, and nothing more is done with the order; the draw
    // is kept, as it moves stream 0 that the rest of the campaign draws from.
    const int key = RandomInt(1, 3, 0, __FILE__, __LINE__);
    std::vector<CPerson*> order(m_listPersons.m_lstPersons.begin(),
                                m_listPersons.m_lstPersons.end());
    std::stable_sort(order.begin(), order.end(), [key](const CPerson* a, const CPerson* b) {
      auto value = [key](const CPerson* p) {
        return key == 1   ? p->GetPopularity(false)
               : key == 2 ? p->GetLeadership()
                          : p->m_nIntelligence;
      };
      return value(a) > value(b);
    });
  }
  // Taken before the loop, so the percentages are measured against one total even if persons
  // improve along the way.
  const int total = GetTotalTroopValue();
  if (bGrantExperience && pCommander && total > 0) {
    const int32_t playerNation = m_pCampaignData ? m_pCampaignData->m_nPlayerNationID : -1;
    for (CPerson* p : m_listPersons.m_lstPersons) {
      const int type = p->m_nTroopType;
      // The skill limit holds only for persons outside the player's nation.
      if (p->m_nNationID != playerNation && p->GetUnitSkill(type) > 90) continue;
      if (!p->HasAnyStatAbove(90)) continue;
      // Whole percent only: a third of the value counts as 33. With 300 enemy losses and dE 1 that
      // makes 99 kills, weighted to 49 below.
      const int pct = static_cast<int>(p->GetTroopValue(type, -1) * 100.0 / total);
      const double x = static_cast<double>(pct) * nEnemyLosses;
      CReward fresh;
      fresh.m_nUnitsKilled += static_cast<int>(x * dE / 100.0);
      // A record of kills alone weighs them by 1.5 / 3.
      const int weighted = static_cast<int>(fresh.m_nUnitsKilled * 1.5 / 3.0);
      static const int kKind[5] = {0, 1, 2, 6, 3};
      // A troop type outside 0 to 4 is counted under 0 rather than read past the table.
      p->m_reward.AddUnitTypeCount(type >= 0 && type <= 4 ? kKind[type] : 0, weighted);
      p->UpdateRatingsFromMerit();
      p->CheckLevelUp();
      // At most ten level points are spent per battle; the rest stay available. A point drawn for
      // a value already at 99 is used up all the same.
      for (int spent = 0; spent < 10 && p->GetAvailableLevelPoints() > 0; ++spent) {
        const int stat = RandomInt(1, 3, 0, __FILE__, __LINE__);
        if (stat == 1)
          p->m_nLeadership = static_cast<int8_t>(std::min(99, p->m_nLeadership + 1));
        else if (stat == 2)
          p->m_nCombatSkill = std::min(99, p->m_nCombatSkill + 1);
        else
          p->m_nIntelligence = std::min(99, p->m_nIntelligence + 1);
        (void)p->SetAvailableLevelPoints(p->GetAvailableLevelPoints() - 1);
      }
    }
  }
  // Runs in every variant and without regard to merit or experience.
  for (CPerson* p : m_listPersons.m_lstPersons)
    ++(bWon ? p->m_reward.m_nBattlesWon : p->m_reward.m_nBattlesLost);
}

// ---- Disbanding ----

void CWorldArmy::Disband(double dFraction, bool bApplyLoss, int32_t nReason, bool bNearestCastle) {
  // Outside 0..1 the share would hand out more supplies and troops than the army has.
  dFraction = std::isnan(dFraction) ? 0.0 : std::clamp(dFraction, 0.0, 1.0);
  CCampaignData* pCampaign = m_pCampaignData;
  CCastle* pBase = m_pBaseCastle;
  CCastle* pTarget = pBase;
  CNation* pNation = GetNation();
  // Squared distances are enough to find the closest castle, and the strict comparison keeps the
  // first of equals.
  if (bNearestCastle && pNation) {
    CCastle* pNearest = nullptr;
    int64_t nBest = INT64_MAX;
    for (CCastle* c : pNation->m_castleList.m_lstCastles) {
      if (!c) continue;
      const int64_t dx = int64_t{c->m_ptPosition.m_nX} - m_ptLocation.m_nX;
      const int64_t dy = int64_t{c->m_ptPosition.m_nY} - m_ptLocation.m_nY;
      if (dx * dx + dy * dy < nBest) nBest = dx * dx + dy * dy, pNearest = c;
    }
    // The nearest castle is used only from its own or a neighbouring cell; otherwise everything
    // goes to the base castle.
    if (pNearest && IsNearCastle(pNearest, 1)) pTarget = pNearest;
  }
  // A fraction of 0.25 with losses applied leaves 0.75, so 200 supplies bring 150 to the castle.
  const double dKept = bApplyLoss ? 1.0 - dFraction : 1.0;
  if (pTarget && pCampaign && pCampaign->m_landPathMap.HasGrid())
    pTarget->AddResource(static_cast<int>(dKept * m_nSupplies), 5, true);
  m_nSupplies = 0;
  CPersonList returned;
  CPersonList lost;
  // Works on a copy, as the calls below may change the army's list. The loop holds on to a member
  // of the temporary, which keeps the copy alive until the end.
  for (CPerson* p : CPersonList(m_listPersons).m_lstPersons) {
    if (!p) continue;
    if (bApplyLoss) {
      p->m_nTroopCount = static_cast<int32_t>(dKept * p->m_nTroopCount);
      // A person left without troops either survives the roll with a single one or joins the lost,
      // who are removed from the campaign further down.
      if (p->m_nTroopCount <= 0) {
        if (!p->RollDeath(2)) {
          p->m_nTroopCount = 1;
          p->m_bAlive = true;
        } else {
          lost.AddTail(p);
          continue;
        }
      }
    }
    if (!p->m_bAlive) {
      lost.AddTail(p);
      continue;
    }
    CCastle* pHome = pTarget;
    const bool bGovernor = pBase && pBase->m_pGovernor == p;
    // A governor or ruler returns to the base castle even when the supplies and the others go to a
    // nearer one.
    if (bGovernor || p->IsRuler()) pHome = pBase;
    if (pBase && pHome) pBase->SendPersonToCastle(p, pHome, m_ptLocation, false, false);
    const bool bInCharge = bGovernor || (pBase && pBase->IsPersonInCharge(p->m_nID) != 0);
    // Persons with an office keep it; only the others enter the target castle's reserve and come
    // under its governor or, without one, its best general.
    if (pTarget && !bInCharge && !(pNation && pNation->IsGovernmentPerson(p->m_nID))) {
      if (!pTarget->m_personList.Contains(p)) pTarget->m_personList.AddTail(p);
      if (!pTarget->m_listReserveGenerals.Contains(p)) pTarget->m_listReserveGenerals.AddTail(p);
      const CPerson* pSuperior = pTarget->m_pGovernor ? pTarget->m_pGovernor : pTarget->GetBestGeneral();
      if (pSuperior && pSuperior != p) p->m_nSuperiorID = pSuperior->m_nID;
    }
    returned.AddTail(p);
    // One troop stays with the person and the rest join the castle's pool: 300 become 299 in the
    // pool and 1 kept.
    if (p->m_nTroopCount >= 2 && pTarget) {
      if (int32_t* pPool = pTarget->GetUnitTypePool(p->m_nTroopType)) *pPool += p->m_nTroopCount - 1;
      p->m_nTroopCount = 1;
    }
  }
  // Persons at the base castle may still carry this army's id without being in its list; the id
  // would soon refer to a deleted army.
  if (pBase)
    for (CPerson* p : pBase->m_personList.m_lstPersons)
      if (p && p->m_nWorldArmyID == m_nID && !m_listPersons.Contains(p)) p->m_nWorldArmyID = -1;
  // Everybody leaves the army first; the army goes last, and nothing of it is read after that.
  for (CPerson* p : CPersonList(m_listPersons).m_lstPersons) {
    m_listPersons.RemovePerson(p);
    p->m_nWorldArmyID = -1;
  }
  m_nCommanderID = -1;
  // Waits until the dead have left the army, so that their removal does not meet a half-emptied
  // list.
  for (CPerson* p : lost.m_lstPersons) p->RemoveFromCampaign(nReason, -1, true);
  if (pCampaign) pCampaign->DeleteWorldArmy(this);
}

void CWorldArmyList::DisbandAll() {
  // Disbanding deletes the army and may touch other lists, so no iterator is kept: each round
  // starts again from the front.
  while (!m_lstArmies.empty()) {
    CWorldArmy* pArmy = m_lstArmies.front();
    // Taken out before it is disbanded, so the list never holds a deleted army and shrinks in
    // every round, null entries included.
    m_lstArmies.pop_front();
    if (pArmy) pArmy->Disband(0.0, false, 0, false);
  }
}
