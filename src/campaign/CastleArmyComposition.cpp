// How many divisions of each unit type a castle's army gets from its composition code and the
// castle's culture.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "shell/GameFlags.h"

namespace {
// Base division weights of the cultures 1..9 for unit types 0..7 (types 5 and 7 never weigh).
constexpr int kCultureWeights[10][8] = {
    {},                        // culture 0: no divisions
    {4, 8, 2, 0, 2, 0, 0, 0},  // 1
    {3, 5, 1, 0, 1, 0, 1, 0},  // 2
    {4, 2, 3, 0, 2, 0, 0, 0},  // 3
    {6, 3, 1, 0, 2, 0, 0, 0},  // 4
    {2, 2, 1, 0, 3, 0, 1, 0},  // 5
    {4, 4, 2, 0, 2, 0, 0, 0},  // 6
    {1, 1, 5, 0, 1, 0, 0, 0},  // 7
    {6, 3, 1, 0, 2, 0, 0, 0},  // 8
    {6, 3, 2, 5, 2, 0, 0, 0}};  // 9

// The code bit a unit type needs before it may be raised (types 0, 1 and 8 need none).
uint32_t AllowBit(int nUnitType) {
  switch (nUnitType) {
    case 2: return 0x400;
    case 3: return 0x4000;
    case 4: return 0x2000;
    case 5: return 0x8000;
    case 6: return 0x1000;
    case 7: return 0x800;
    default: return 0;
  }
}
}  // namespace

// The share is F * 24 times the type's weight over the sum of all weights. With F at 1, culture 1
// and bit 0x10 set, the weights become 4, 24, 2, 0, 2 (sum 32), so type 1 gets 24 * 24 / 32 = 18
// and type 0 gets 3.
int CCastle::GetDivisionCount(int nUnitType, int32_t nCode) const {
  const double F = GetCompositionFactor(nCode);
  // Type 8 has no column in the weight table, so its count comes from the factor alone and is cut
  // down, not rounded. It must be handled before the range test below, which turns it away.
  if (nUnitType == 8) return IsUnitTypeAvailable(8) ? static_cast<int>(F * 24) : 0;
  if (nUnitType < 0 || nUnitType > 7 || !IsUnitTypeAvailable(nUnitType)) return 0;
  const uint32_t dwCode = static_cast<uint32_t>(nCode);
  const uint32_t dwAllow = AllowBit(nUnitType);
  // A refused type returns 0 here, but its weight still counts in S when other types are asked
  // for. Their shares therefore don't grow to fill the gap; ComputeDivisionCounts gives the
  // difference to type 3.
  if (dwAllow && !(dwCode & dwAllow)) return 0;
  int w[8];
  // The code bits change the weights, so they work on a copy of the constant row. The culture is
  // used as an index unchecked and must lie in 0..9.
  std::copy(std::begin(kCultureWeights[GetCulture()]), std::end(kCultureWeights[GetCulture()]), w);
  if (dwCode & 0x10) w[1] *= 3;
  if (dwCode & 0x20) w[0] *= 5;
  if (dwCode & 0x40) w[2] *= GAME_GetVariant() == EGameVariant::Irda ? 3 : 20;
  if (dwCode & 0x80) w[4] *= 3;
  if (dwCode & 0x100) w[3] *= 3;
  if (dwCode & 0x200) w[5] = 0;
  int S = 0;
  for (int x : w) S += x;
  // Culture 0 has only zero weights, and this return keeps the division below from dividing by
  // zero.
  if (S <= 0) return 0;
  // Each type is rounded on its own, so the counts of all types together need not add up to F *
  // 24.
  return RoundToInt(F * 24 * w[nUnitType] / S);
}

// Fills anCounts by unit type; the slots 5, 7 and 8 stay 0. GetDivisionCount works from a full
// army of 24, while nDivisions only sets the total that is filled up at the end.
void CCastle::ComputeDivisionCounts(int32_t nCode, int nDivisions, bool bIncludeWeak, int anCounts[9]) const {
  std::fill(anCounts, anCounts + 9, 0);
  const double F = GetCompositionFactor(nCode);
  const EGameVariant v = GAME_GetVariant();
  // Summer armies of the weak in Irda and Ozul are riflemen only.
  if ((v == EGameVariant::Irda || v == EGameVariant::Ozul) && bIncludeWeak && m_pCampaignData &&
      m_pCampaignData->m_date.GetSeason() == 2) {
    // This path gives out nDivisions unscaled: the composition factor doesn't reduce it as it does
    // T below.
    anCounts[3] = nDivisions;
    return;
  }
  for (int t : {1, 0, 2, 4, 6, 3}) anCounts[t] = GetDivisionCount(t, nCode);
  // The riflemen take the whole rounding remainder, also where the culture has none.
  const int T = static_cast<int>(nDivisions * F);
  // With nDivisions 24 and F 0.5, T is 12; if the types add up to 10, type 3 gets 2 more. A sum
  // already above T is left as it is, and RaiseArmy later trims only what exceeds nDivisions.
  int nSum = anCounts[0] + anCounts[1] + anCounts[2] + anCounts[3] + anCounts[4] + anCounts[6];
  for (; nSum < T; ++nSum) ++anCounts[3];
}

// ---- Raising an army ----

int CCastle::GetUnitTypeBatchSize(int nUnitType) {
  // RaiseArmy and RaiseShipArmy draw on a type only while its stock is greater than this batch
  // plus what must stay at home.
  if (nUnitType == 2) return 5;
  if (nUnitType >= 5 && nUnitType <= 8) return 1;
  return 10;
}

namespace {

// Either sign is enough: the army id on the person, or an army in the campaign list that holds
// him. Without campaign data only the id counts.
bool ServesInArmy(const CCastle& castle, const CPerson* p) {
  if (p->m_nWorldArmyID != -1) return true;
  return castle.m_pCampaignData && castle.m_pCampaignData->m_worldArmyList.FindByPersonID(p->m_nID);
}

bool IsAvailableGeneral(const CPerson* p) { return p && p->IsLivingAdult() && p->m_nBusyTurns == 0; }

}  // namespace

// Appends to out without clearing it, so callers pass an empty list. A request for one person
// first tries the office holders with strict leadership limits; if none fits, it goes on to the
// wider search, as larger requests do at once.
void CCastle::CollectCommanderCandidates(CPersonList& out, int nCount, bool bNationArmy,
                                         bool bIncludeWeak) const {
  const bool bOwnedCapital = m_pNation && IsCapital();
  if (nCount == 1) {
    CPerson* pFound = nullptr;
    if (bNationArmy && bOwnedCapital) {
      CPerson* pMinister = m_pNation->GetMilitaryMinister(false);
      CPerson* pRuler = m_pNation->GetRuler(false);
      // The minister goes before the ruler. The ruler is considered only when the minister fails a
      // test, and then needs leadership above 80 and a nation of fewer than 25 castles.
      if (pMinister && pMinister->GetLeadership(true, false) > 75 && !ServesInArmy(*this, pMinister))
        pFound = pMinister;
      else if (pRuler && pRuler->GetLeadership(true, false) > 80 &&
               m_pNation->m_castleList.GetCount() < 25 && !ServesInArmy(*this, pRuler))
        pFound = pRuler;
    } else {
      CPerson* pInCharge = bOwnedCapital ? m_pNation->GetRuler(false) : m_pGovernor;
      // bIncludeWeak lifts only the leadership limit; being free and not serving in an army are
      // still required.
      if (pInCharge && (pInCharge->GetLeadership(true, false) > 75 || bIncludeWeak) &&
          !ServesInArmy(*this, pInCharge) && IsAvailableGeneral(pInCharge))
        pFound = pInCharge;
    }
    if (pFound) {
      out.AddTail(pFound);
      return;
    }
  }
  CPersonList listL;
  if (m_pGovernor) listL.AddTail(m_pGovernor);
  if (bNationArmy && bOwnedCapital) m_pNation->GetGovernmentPersons(true, listL);
  out.AppendList(&listL);
  // The loop walks listL and removes from out, so the removals don't disturb the iteration.
  // Leadership of 60 is enough here, against more than 75 above. Whatever still exceeds nCount is
  // then cut from the front.
  for (CPerson* p : listL.m_lstPersons) {
    if (!p) continue;
    if (ServesInArmy(*this, p) || (p->GetLeadership(true, false) < 60 && !bIncludeWeak) ||
        !IsAvailableGeneral(p))
      out.RemovePerson(p);
  }
  while (out.GetCount() > nCount) out.m_lstPersons.pop_front();
}

CWorldArmy* CCastle::ComputeArmyComposition(int32_t nArmyType, int32_t nCode, int nMaxArmies,
                                            int nDivisions, bool bNationArmy, int nKeep,
                                            bool bIncludeWeak, int32_t nPersonID, int /*nUnused*/,
                                            bool bAllReserve, bool bOwnTroopTypes,
                                            const CIntList* pPreferred) {
  int d[9];
  ComputeDivisionCounts(nCode, nDivisions, bIncludeWeak, d);
  // The counts are passed in the order 1, 0, 2, 4, 6, 3, not by type number. They are all plain
  // ints, so a swapped pair would compile without complaint.
  return RaiseArmy(nArmyType, nMaxArmies, nDivisions, GetCompositionFactor(nCode), d[1], d[0], d[2],
                   d[4], d[6], d[3], bNationArmy, nKeep, bIncludeWeak, nPersonID, bAllReserve,
                   bOwnTroopTypes, pPreferred);
}

// The division counts are parameters by value that are trimmed and rescaled here. Null comes back
// when the limit is reached, when no army can be created, or when nobody joins although F is not
// 0.
CWorldArmy* CCastle::RaiseArmy(int32_t nArmyType, int nMaxArmies, int nDivisions, double F, int d1,
                               int d0, int d2, int d4, int d6, int d3, bool bNationArmy, int nKeep,
                               bool bIncludeWeak, int32_t nPersonID, bool bAllReserve,
                               bool bOwnTroopTypes, const CIntList* pPreferred) {
  if (!m_pCampaignData) return nullptr;
  // 1. The limit of land armies.
  if (!bNationArmy || m_pNation) {
    // A national army counts against the nation's armies, any other against this castle's own
    // list.
    const CWorldArmyList& counted =
        bNationArmy && m_pNation ? m_pNation->m_listWorldArmies : m_listArmies;
    if (counted.CountByType(WORLD_ARMY_TYPE_LAND) >= nMaxArmies) return nullptr;
  }
  // 2.
  CWorldArmy* pArmy = m_pCampaignData->CreateWorldArmy(-1);
  if (!pArmy) return nullptr;
  // It stands at the castle from the start: an army nobody joins leaves from a map cell too.
  pArmy->m_ptLocation = m_ptPosition;
  // 3. Never more divisions than asked for.
  int* const apTrim[6] = {&d6, &d4, &d0, &d1, &d2, &d3};
  // The lambda captures by reference, so it sees each later change to the counts, also the
  // rescaling to the number of generals.
  auto sum = [&] { return d1 + d0 + d2 + d4 + d6 + d3; };
  // Each pass takes one division from the first type in apTrim that has any, so type 3 shrinks
  // last. With d6 = 1, d4 = 2 and two divisions too many, d6 drops to 0 and then d4 to 1.
  while (sum() > nDivisions) {
    for (int* p : apTrim)
      if (*p > 0) {
        --*p;
        break;
      }
  }
  int B = sum();
  // 4. The troops each type keeps at home.
  const int E = m_resource.GetTroops(false, true, 0, -1);
  int h[9] = {};
  for (int t : {1, 0, 2, 4, 3, 6}) {
    const int32_t* pStock = GetUnitTypePool(t);
    // nKeep is split by each type's part of the total E: a stock of 300 out of 1000 with nKeep 200
    // keeps 60. The test of E prevents a division by zero.
    h[t] = E > 0 && pStock ? static_cast<int>(static_cast<double>(*pStock) / E * nKeep) : 0;
  }
  // 5. The generals.
  if (F > 0 && nArmyType == WORLD_ARMY_TYPE_LAND) {
    CPersonList C;
    CollectCommanderCandidates(C, 1, bNationArmy, bIncludeWeak);
    CPerson* pRuler = m_pNation ? m_pNation->GetRuler(false) : nullptr;
    // When the ruler is the candidate for a national army, the castle keeps less: half for type 0,
    // nothing for types 1, 2 and 6, the normal part for types 3 and 4. The target goes back to the
    // full nDivisions.
    if (bNationArmy && pRuler && C.Contains(pRuler)) {
      h[0] /= 2;
      h[1] = h[2] = h[6] = 0;
      B = nDivisions;
    }
    int nReserve = 0;
    for (const CPerson* p : m_listReserveGenerals.m_lstPersons)
      if (IsAvailableGeneral(p)) ++nReserve;
    const int nRoom = B - C.GetCount();
    int I = nReserve < nRoom ? nReserve : nRoom;
    if (I < 0) I = 0;
    if (bAllReserve) I = nReserve;
    CPersonList P;
    PickGenerals(&P, true, I, false, !bIncludeWeak, 0, pPreferred);
    // The loop runs over a copy because RemovePerson changes P. Binding the range to a member of
    // the temporary keeps that copy alive for the whole loop.
    for (CPerson* p : CPersonList(P).m_lstPersons)
      if (p && ((p->m_dwJobFlag & PERSON_JOB_NINJA) || p->m_nTitle == 0)) P.RemovePerson(p);
    // The candidate joins after the filter, so the title and ninja tests don't apply to him.
    P.AppendList(&C);
    // The named person comes along when he can serve.
    CPerson* pNamed = nPersonID != -1 ? m_personList.FindById(nPersonID) : nullptr;
    if (pNamed && !(pNamed->m_dwJobFlag & PERSON_JOB_NINJA) &&
        pNamed->GetJobRank(pNamed->m_dwJobFlag) >= 1 && IsAvailableGeneral(pNamed)) {
      if (!P.Contains(pNamed)) {
        // A full list loses its front entry to make room, so the named person doesn't push P
        // beyond its size.
        if (P.GetCount() > 0 && P.GetCount() >= I) P.m_lstPersons.pop_front();
        P.AddTail(pNamed);
      }
      if (!pNamed->IsRuler()) {
        if (pRuler && P.Contains(pRuler)) P.RemovePerson(pRuler);
        if (P.GetCount() < I) PickGenerals(&P, true, I, false, true, PERSON_JOB_RULER, pPreferred);
      }
    }
    const int nP = P.GetCount();
    if (nP < B && B > 0) {
      // With fewer generals than divisions the counts shrink in proportion: 10 generals for B = 20
      // turn 9 divisions into 4. The integer division loses parts, and type 2 takes them so that
      // the sum again reaches nP.
      for (int* p : {&d3, &d2, &d1, &d0, &d4, &d6}) *p = nP * *p / B;
      while (sum() < nP) ++d2;
    }
    if (bOwnTroopTypes) {
      // AssignTroops is called in list order, so the generals of highest merit get their troops
      // first. The division counts and the home reserves in h play no part in this branch.
      P.SortByMeritDescending();
      for (CPerson* g : CPersonList(P).m_lstPersons) {
        if (!g) continue;
        AssignTroops(g, 1.0, g->m_nTroopType, false);
        AddGeneralToArmy(pArmy, g, false);
      }
    } else {
      // Indexed by unit type. Demand that a type's stock can't meet passes to the next in the
      // chain 3, 2, 1, 0, 4, if that one has stock: with dd[3] = 4 and dd[2] = 2, type 2 ends up
      // with 6. Type 6 neither gives nor takes.
      int dd[9] = {d0, d1, d2, d3, d4, 0, d6, 0, 0};
      double J = 1.0;
      auto stockAbove = [&](int t) {
        const int32_t* pStock = GetUnitTypePool(t);
        return pStock && *pStock > CCastle::GetUnitTypeBatchSize(t) + h[t];
      };
      while (P.GetCount() > 0 && B >= 1 && J > 0.05) {
        int t = -1;
        if (dd[3] > 0 && stockAbove(3)) {
          t = 3;
        } else if ((dd[2] > 0 || dd[3] > 0) && stockAbove(2)) {
          t = 2;
          dd[2] += dd[3], dd[3] = 0;
        } else if ((dd[1] > 0 || dd[2] > 0) && stockAbove(1)) {
          t = 1;
          dd[1] += dd[2], dd[2] = 0;
        } else if ((dd[0] > 0 || dd[1] > 0) && stockAbove(0)) {
          t = 0;
          dd[0] += dd[1], dd[1] = 0;
        } else if ((dd[4] > 0 || dd[0] > 0) && stockAbove(4)) {
          t = 4;
          dd[4] += dd[0], dd[0] = 0;
        } else if (dd[6] > 0 && stockAbove(6)) {
          t = 6;
        }
        // No type can supply a division now. Lowering B is what ends the loop, since nothing else
        // changes on this path.
        if (t == -1) {
          --B;
          continue;
        }
        CPerson* g = P.SelectBestGeneralForUnitType(t, 0, false);
        if (!g) break;
        // Tries the full size first and then a quarter less each time: 1, 0.75, 0.5625 and so on.
        // If every size above 0.05 is refused, J stays at or below that limit and also ends the
        // outer loop.
        for (J = 1.0; J > 0.05; J *= 0.75) {
          if (AssignTroops(g, F * J, t, false)) {
            --dd[t];
            P.RemovePerson(g);
            AddGeneralToArmy(pArmy, g, false);
            --B;
            J = 1.0;
            break;
          }
        }
      }
    }
  }
  // 6. An army nobody joined is not kept (unless the factor is 0).
  if (pArmy->m_listPersons.GetCount() == 0 && F != 0) {
    m_pCampaignData->DeleteWorldArmy(pArmy);
    return nullptr;
  }
  // 7.
  pArmy->Init(this, nArmyType);
  pArmy->m_bNationalArmy = bNationArmy;
  // Only non-national armies enter the castle's list, the same list their limit is counted on at
  // the start.
  if (!bNationArmy) m_listArmies.Add(pArmy);
  pArmy->ChooseCommander(nPersonID);
  pArmy->m_dwMissionFlags = m_dwWorldArmyMissionExecutedByGovernor & ~0x10000u;
  // 8. A Brask castle with a finished barracks sends its armies out in high spirits.
  if (GAME_GetVariant() == EGameVariant::Brask && GetBlockProgress(16) >= 100) pArmy->m_nMorale = 100;
  return pArmy;
}

// F = 0.5 asks for 12 crews. Without a special unit e is 0, no general is assigned, and
// RaiseShipArmy discards the empty army and returns null.
CWorldArmy* CCastle::RaiseFleet(int32_t nArmyType, int32_t nCode, int nMaxFleets, int nUnused, int nShipsKept) {
  const double F = GetCompositionFactor(nCode);
  // Only a castle with its own ships (a special unit) mans them.
  const int e = m_nSpecialUnitID != -1 ? static_cast<int>(F * 24) : 0;
  return RaiseShipArmy(nArmyType, nMaxFleets, nUnused, F, e, false, nShipsKept);
}

// bKeepEmpty does three things: it lets an army without people survive, marks it as national, and
// leaves it off the castle's list. The stock of type 8 must cover all e divisions before anything
// is created.
CWorldArmy* CCastle::RaiseShipArmy(int32_t nArmyType, int nMaxFleets, int /*nUnused*/, double x, int e,
                                   bool bKeepEmpty, int nShipsKept) {
  if (!m_pCampaignData) return nullptr;
  if (m_listArmies.CountByType(WORLD_ARMY_TYPE_FLEET) >= nMaxFleets || m_resource.m_nUnitType8 < e) return nullptr;
  CWorldArmy* pArmy = m_pCampaignData->CreateWorldArmy(-1);
  if (!pArmy) return nullptr;
  pArmy->m_ptLocation = m_ptPosition;
  if (x > 0 && nArmyType == WORLD_ARMY_TYPE_FLEET) {
    CPersonList P;
    PickGenerals(&P, true, e, true, false, 0, nullptr);
    int r = e;
    double h = 1.0;
    while (r > 0 && h > 0.05 && P.GetCount() > 0) {
      // The stock must exceed the batch of 1 plus the ships kept: with nShipsKept 4, at least 6
      // are needed. Counting r down ends the loop when the stock is too low.
      if (CCastle::GetUnitTypeBatchSize(8) + nShipsKept >= m_resource.m_nUnitType8) {
        --r;
        continue;
      }
      CPerson* g = P.SelectBestGeneralForUnitType(8, 0, false);
      if (!g) break;
      for (h = 1.0; h > 0.05; h *= 0.75) {
        if (AssignTroops(g, x * h, 8, false)) {
          P.RemovePerson(g);
          --r;
          MoveReserveGeneralToArmy(pArmy, g);
          // A person serving in an army carries its id (the repair pass and the moves rely on it).
          if (pArmy->m_listPersons.Contains(g)) g->m_nWorldArmyID = pArmy->m_nID;
          h = 1.0;
          break;
        }
      }
    }
  }
  if (pArmy->m_listPersons.GetCount() == 0 && !bKeepEmpty) {
    m_pCampaignData->DeleteWorldArmy(pArmy);
    return nullptr;
  }
  pArmy->Init(this, nArmyType);
  pArmy->m_bNationalArmy = bKeepEmpty;
  if (!bKeepEmpty) m_listArmies.Add(pArmy);
  pArmy->ChooseCommander(-1);
  pArmy->m_dwMissionFlags = 0x20000;
  return pArmy;
}

// Works only in a capital with a ruler. It takes no composition code and no army limit:
// DistributeTroops hands out the troops, and whoever then has enough of them marches.
CWorldArmy* CCastle::RaiseRulerArmy(int nMinimumTroops) {
  if (!m_pCampaignData || !IsCapital()) return nullptr;
  CPerson* pRuler = m_pNation->GetRuler(false);
  if (!pRuler) return nullptr;
  CWorldArmy* pArmy = m_pCampaignData->CreateWorldArmy(-1);
  if (!pArmy) return nullptr;
  pArmy->m_ptLocation = m_ptPosition;
  const CPersonList everyone(m_personList);
  DistributeTroops(&everyone);
  int nReserve = 0;
  for (const CPerson* p : m_listReserveGenerals.m_lstPersons)
    if (IsAvailableGeneral(p)) ++nReserve;
  const bool bSecondMap = GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap;
  const int nTroops = bSecondMap ? m_resource.GetTroops(false, true, 0, 0) : m_resource.GetTroops(false, true, 0, -1);
  CPersonList P;
  // Asks for the available reserves plus one more person per 80 troops: 12 reserves and 4000
  // troops make 62.
  PickGenerals(&P, true, nReserve + nTroops / 80, false, true, 0, nullptr);
  P.AddTail(pRuler);
  DistributeTroops(&P);
  // The minimum holds for the ruler too, so he can stay behind while others march. The Contains
  // test keeps a person listed twice in P, such as a ruler already picked, from joining twice.
  for (CPerson* p : CPersonList(P).m_lstPersons)
    if (p && p->m_nTroopCount >= nMinimumTroops && !pArmy->m_listPersons.Contains(p)) AddGeneralToArmy(pArmy, p, false);
  if (pArmy->m_listPersons.GetCount() == 0) {
    m_pCampaignData->DeleteWorldArmy(pArmy);
    return nullptr;
  }
  pArmy->Init(this, WORLD_ARMY_TYPE_LAND);
  pArmy->m_bNationalArmy = false;
  m_listArmies.Add(pArmy);
  pArmy->ChooseCommander(pRuler->m_nID);
  pArmy->m_dwMissionFlags = m_dwWorldArmyMissionExecutedByGovernor & ~0x10000u;
  return pArmy;
}

// Chooses a commander without raising an army; null means nobody qualifies. bRestrict leaves out
// the direct addition of the ruler and drops persons without a title.
CPerson* CCastle::ChooseArmyCommander(bool bRestrict) {
  CPersonList C;
  CollectCommanderCandidates(C, 1, false, false);
  int nReserve = 0;
  for (const CPerson* p : m_listReserveGenerals.m_lstPersons)
    if (IsAvailableGeneral(p)) ++nReserve;
  // The candidate and the picked reserves together stay within 24 persons, and the lower bound of
  // 0 covers an empty reserve.
  const int r = std::max(0, std::min(nReserve, 24 - C.GetCount()));
  CPersonList P;
  PickGenerals(&P, true, r, false, true, 0, nullptr);
  if (!bRestrict && IsCapital())
    if (CPerson* pRuler = m_pNation->GetRuler(false); pRuler && !P.Contains(pRuler)) P.AddTail(pRuler);
  for (CPerson* p : CPersonList(P).m_lstPersons) {
    const bool bInArmy = m_pCampaignData && m_pCampaignData->m_worldArmyList.FindByPersonID(p->m_nID);
    if ((p->m_dwJobFlag & PERSON_JOB_NINJA) || (bRestrict && p->m_nTitle == 0) || bInArmy) P.RemovePerson(p);
  }
  // The candidate is added after the filter, having passed the tests of CollectCommanderCandidates
  // instead.
  P.AppendList(&C);
  if (P.GetCount() == 0) return nullptr;
  P.SortByJobRankDescending();
  // Job rank decides only when it brings a ruler to the front; otherwise leadership reorders the
  // list. Whoever is then in front with a rank below 500 must also yield to the order by
  // leadership.
  if (!P.m_lstPersons.front()->IsRuler()) P.SortByLeadershipDescending(false);
  if (P.m_lstPersons.front()->GetJobRank(0) < 500) P.SortByLeadershipDescending(false);
  return P.m_lstPersons.front();
}
