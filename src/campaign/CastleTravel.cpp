// Persons and armies moving between castles: the travel itself with the family that follows,
// reserve generals taken over, armies handed to another castle and travellers joining armies.
#include <algorithm>
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Government.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// Map cells between two points, rounded: the move cost where the influence map has none.
double CellDistance(const CPoint2i& a, const CPoint2i& b) {
  // Each axis is divided by its own cell size, so the result is in cells, not map units: 3 cells
  // across and 4 down give 5.
  const double dx = static_cast<double>(b.m_nX - a.m_nX) / CAMPAIGN_CELL_WIDTH;
  const double dy = static_cast<double>(b.m_nY - a.m_nY) / CAMPAIGN_CELL_HEIGHT;
  return std::round(std::sqrt(dx * dx + dy * dy));
}

// The influence map's move cost from the castle's city to the point's cell; -1 when the map
// cannot tell (no grids loaded, the castle is no city, the cell is off the grid or unreached).
int InfluenceMoveCost(const CCampaignData* pCampaign, int32_t nCastleID, const CPoint2i& pt) {
  if (!pCampaign || !pCampaign->m_influenceMap.HasGrids()) return -1;
  const CWrldInfluenceMap& map = pCampaign->m_influenceMap;
  const uint16_t nCost = map.GetMoveCost(nCastleID, map.GetPathMap()->PointToCell(pt));
  // The map's marker for an unreached cell becomes -1, so callers can test for a usable cost with
  // >= 0; a cost of 0 is valid.
  return nCost == INFLUENCE_COST_NONE ? -1 : nCost;
}

// The castle whose influence area covers the point's cell; null without a loaded map.
const CCastle* CityAt(const CCampaignData* pCampaign, const CPoint2i& pt) {
  if (!pCampaign || !pCampaign->m_influenceMap.HasGrids()) return nullptr;
  const CWrldInfluenceMap& map = pCampaign->m_influenceMap;
  return map.GetCityAt(map.GetPathMap()->PointToCell(pt));
}

// The point (-1000, -1000) stands for "no start given"; SendPersonToCastle then works out the
// start itself.
bool IsUnset(const CPoint2i& pt) { return pt.m_nX == -1000 && pt.m_nY == -1000; }

// The person's title post in the nation's government is opened again.
void DismissTitle(CNation* pNation, CPerson* p) {
  if (!pNation || p->m_nTitle < 0 || p->m_nTitle >= GOVERNMENT_POST_COUNT) return;
  int32_t& nPost = pNation->m_government.m_anPosts[p->m_nTitle];
  // Someone else may hold the post by now. Then the post is left alone and only the person's own
  // title is cleared.
  if (nPost == p->m_nID) nPost = GOVERNMENT_POST_OPEN;
  p->m_nTitle = -1;
}

// The title is given up when the person leaves his nation's castles for another owner's.
void DismissTitleOnNationChange(const CCastle& from, const CCastle& to, CPerson* p) {
  if (p->m_nTitle != -1 && from.m_pNation && to.GetNationID() != from.GetNationID())
    DismissTitle(from.m_pNation, p);
}

// The whole flag word is replaced, so job bits set before are lost unless the caller saved them.
void SetJob(CPerson* p, uint32_t dwJob) {
  p->m_dwJobFlag = dwJob;
  p->MarkChanged();
}

}  // namespace

// The map knows costs only from cities, so the city whose area covers ptA stands in for ptA.
// Without such a city or a known cost the straight distance is used. Both results are multiplied
// by 42 and so share one scale: 5 cells give 210.
int CCastle::GetTravelCostBetween(const CPoint2i& ptA, const CPoint2i& ptB) const {
  if (const CCastle* pCity = CityAt(m_pCampaignData, ptA)) {
    if (const int nCost = InfluenceMoveCost(m_pCampaignData, pCity->m_nID, ptB); nCost >= 0) return nCost * 42;
  }
  return static_cast<int>(CellDistance(ptA, ptB)) * 42;
}

int CCastle::GetTravelCostTo(const CPoint2i& pt) const {
  if (const int nCost = InfluenceMoveCost(m_pCampaignData, m_nID, pt); nCost >= 0) return nCost * 42;
  return static_cast<int>(CellDistance(m_ptPosition, pt)) * 42;
}

// The cost is taken from the destination back to the start point, because the map holds costs from
// cities. Dividing by 22.5 gives turns: a cost of 45 is 2 turns, and a cost of 10 rounds to 0.
int CCastle::GetTravelTurnsTo(const CCastle* pDestination, const CPoint2i& ptStart) const {
  if (!pDestination) return 0;
  const EGameVariant v = GAME_GetVariant();
  // These two variants have no travel time unless the classic world map is built.
  if ((v == EGameVariant::Ulvo || v == EGameVariant::Brask) && !g_bBuildClassicWorldMap) return 0;
  const int nCost = InfluenceMoveCost(m_pCampaignData, pDestination->m_nID, ptStart);
  return RoundToInt((nCost >= 0 ? nCost : CellDistance(ptStart, pDestination->m_ptPosition)) / 22.5);
}

int CCastle::GetTravelTurnsBetween(const CPoint2i& ptFrom, const CPoint2i& ptTo) const {
  if (!m_pCampaignData) return 0;
  // The castle found for ptFrom replaces it as the starting point; INT_MAX leaves the search
  // without a cost limit.
  const CCastle* pOrigin = m_pCampaignData->m_castleList.FindCastleByMoveCost(ptFrom, INT_MAX);
  return pOrigin ? GetTravelTurnsTo(pOrigin, ptTo) : 0;
}

// Called on the castle the person leaves. The base castle changes at once, and the journey exists
// only as busy turns that must run down. Spouse and children are sent by calling this method again
// for each of them.
void CCastle::SendPersonToCastle(CPerson* p, CCastle* pDest, const CPoint2i& ptStart, bool bDropJob, bool bInstant) {
  if (!p || !pDest || !p->m_bAlive) return;
  CWorldArmy* pArmy = m_listArmies.FindByPersonID(p->m_nID);
  if (!pArmy && IsCapital()) pArmy = m_pNation->m_listWorldArmies.FindByPersonID(p->m_nID);
  // Someone already based at the destination has no way to go, unless he is with an army or the
  // caller names a start point, as ReinforceArmy does for generals sent home from the field.
  if (!pArmy && p->m_nBaseCastleID == pDest->m_nID && IsUnset(ptStart)) return;
  CPoint2i pt = ptStart;
  if (IsUnset(pt)) pt = pArmy ? pArmy->m_ptLocation : GetPosition();
  // An instant move also wipes busy turns left from before; a normal one adds the journey to them.
  if (bInstant)
    p->m_nBusyTurns = 0;
  else
    p->m_nBusyTurns += GetTravelTurnsTo(pDest, pt);
  p->m_nOriginCastleID = m_nID;
  // An agent who set out on his mission this month is away longer.
  if (p->IsGuestCharacter() && !p->m_listMissions.m_lstJobs.empty() && m_pCampaignData) {
    const CJob* pJob = p->m_listMissions.m_lstJobs.front();
    if (pJob && m_pCampaignData->m_date.GetMonthsSince(pJob->m_date) == 0) {
      // With bit 0 set the mission adds 12 turns. Otherwise the absence is raised to at least 1
      // turn, except when the top bit is set.
      if (pJob->m_dwMissionType & 1)
        p->m_nBusyTurns += 12;
      else if (!(pJob->m_dwMissionType & 0x80000000u))
        p->m_nBusyTurns = std::max(p->m_nBusyTurns, 1);
    }
  }
  DismissTitleOnNationChange(*this, *pDest, p);
  // On a change of nation a ruler, and anyone who is not a family member, becomes a general; other
  // family members keep their job.
  if (p->m_nNationID != pDest->GetNationID()) {
    if (p->m_dwJobFlag == PERSON_JOB_RULER) SetJob(p, PERSON_JOB_GENERAL);
    if (!(p->m_dwJobFlag & PERSON_JOB_FAMILY_MEMBER)) SetJob(p, PERSON_JOB_GENERAL);
  }
  // Any of these game flags switches off the spouse's part only; the children further down follow
  // regardless.
  const bool bFamilyRules = !(g_dwGameFlags & 0x2600000);
  if (bFamilyRules && m_pCampaignData) {
    CPerson* q = p->m_nSpouseID != -1 ? m_pCampaignData->m_personList.FindById(p->m_nSpouseID) : nullptr;
    // A ruler's spouse holding one of the jobs in 0x21 gives up the governor's post and any place
    // in this castle's armies to become a family member. This branch sends nobody; only the other
    // one makes a spouse travel.
    if (q && p->IsRuler() && !(q->m_dwJobFlag & PERSON_JOB_FAMILY_MEMBER) && (q->m_dwJobFlag & 0x21)) {
      if (CCastle* c = q->GetBaseCastle(); c && c->m_pGovernor == q) c->SetGovernor(nullptr, 0, PERSON_JOB_GENERAL, c);
      if (CWorldArmy* a = m_listArmies.FindByPersonID(q->m_nID)) a->RemovePersonByID(q->m_nID, true);
      SetJob(q, PERSON_JOB_FAMILY_MEMBER);
      DismissTitleOnNationChange(*this, *pDest, q);
    } else if (q && p->m_bMale && (q->m_dwJobFlag & PERSON_JOB_FAMILY_MEMBER) && q->m_nBaseCastleID != pDest->m_nID) {
      DismissTitleOnNationChange(*this, *pDest, q);
      // The move can overwrite the job, so it is saved here and put back afterwards. A governor is
      // the exception: that post is vacated instead.
      const uint32_t j = q->m_dwJobFlag;
      if (j & PERSON_JOB_GENERAL)
        pDest->TransferPersonByID(q->m_nID);
      else
        SendPersonToCastle(q, pDest, CPoint2i(-1000, -1000), false, false);
      if (j & PERSON_JOB_GOVERNOR)
        SetGovernor(nullptr, 0, PERSON_JOB_GENERAL, pDest);
      else
        SetJob(q, j);
    }
  }
  // Children living here travel with their father from the same point and keep their jobs.
  const CPersonList copy(m_personList);
  // The loop runs over a copy because sending a child can change the castle's own list.
  for (CPerson* c : copy.m_lstPersons) {
    if (!c || c == p || c->m_nFatherID != p->m_nID || c->m_nBaseCastleID == pDest->m_nID || !c->IsChild(true))
      continue;
    DismissTitleOnNationChange(*this, *pDest, c);
    const uint32_t j = c->m_dwJobFlag;
    CCastle* pFrom = c->GetBaseCastle() ? c->GetBaseCastle() : this;
    // The start point is passed on as received. If it is unset, the child's own army or castle
    // supplies it.
    pFrom->SendPersonToCastle(c, pDest, ptStart, false, false);
    SetJob(c, j);
  }
  // Nothing is left to do only when the person is already based at the destination and that is
  // this castle, as for a general returning home.
  if (p->m_nBaseCastleID != pDest->m_nID || pDest != this) {
    if (p->m_nBaseCastleID != pDest->m_nID) {
      if (bDropJob) SetJob(p, PERSON_JOB_FREE);
      p->SetBaseCastle(pDest->m_nID, false, bDropJob, false);
    }
    pDest->AddPerson(p);
  }
}

// Called on the receiving castle, unlike SendPersonToCastle. Reserve generals are left where they
// are.
void CCastle::TransferPerson(CPerson* p) {
  if (!p || m_listReserveGenerals.Contains(p)) return;
  CCastle* pFrom = p->GetBaseCastle() ? p->GetBaseCastle() : this;
  pFrom->SendPersonToCastle(p, this, CPoint2i(-1000, -1000), false, false);
  // The posts go before the job is set, so that the job of general is what remains.
  p->RemoveFromAllPosts(true);
  SetJob(p, PERSON_JOB_GENERAL);
  // SendPersonToCastle can return early, for instance for someone already based here, so the
  // person is added here as well.
  AddPerson(p);
}

void CCastle::MoveArmyToCastle(CCastle* pDest, CWorldArmy* pArmy, CCastle* pRulerCastle) {
  if (!pDest || !pArmy) return;
  m_listArmies.Remove(pArmy);
  pDest->m_listArmies.Add(pArmy);
  pArmy->m_pBaseCastle = pDest;
  // Members are walked in a copy, since clearing their posts below may change the army's own list.
  const CPersonList members(pArmy->m_listPersons);
  for (CPerson* m : members.m_lstPersons) {
    if (!m || m->m_nBaseCastleID == pDest->m_nID) continue;
    if (m->ConfirmGovernorJob())
      SetJob(m, PERSON_JOB_GENERAL);
    else if (m->IsRuler() && pRulerCastle)
      SendPersonToCastle(m, pRulerCastle, pArmy->m_ptLocation, false, false);
    if (m->m_nBaseCastleID == m_nID) {
      // Clearing the posts may touch the job, so it is saved first and restored.
      const uint32_t j = m->m_dwJobFlag;
      m->RemoveFromAllPosts(true);
      SetJob(m, j);
    }
    m_personList.RemovePerson(m);
    m->SetBaseCastle(pDest->m_nID, false, false, true);
    pDest->AddPerson(m);
  }
}

void CCastle::JoinArrivedPersonsToArmies() {
  if (!m_pCampaignData) return;
  const CPersonList copy(m_personList);
  for (CPerson* p : copy.m_lstPersons) {
    if (!p) continue;
    const bool bBusy = p->m_nBusyTurns != 0;
    // A busy person with one of these jobs loses both the army he was heading for and his waiting
    // time. The return ends the pass, so the persons after him wait for the next call.
    if ((p->m_dwJobFlag & 0x8a) && bBusy && p->m_nWorldArmyID != -1) {
      p->m_nWorldArmyID = -1;
      p->m_nBusyTurns = 0;
      return;
    }
    CWorldArmy* a = p->m_nWorldArmyID != -1 ? m_pCampaignData->m_worldArmyList.FindByID(p->m_nWorldArmyID) : nullptr;
    // Arrival means that the busy turns have run out. A ruler who joins takes over the command.
    if (a && !bBusy && !a->m_listPersons.Contains(p)) {
      AddGeneralToArmy(a, p, false);
      if (p->IsRuler()) a->m_nCommanderID = p->m_nID;
    } else if (!a && bBusy && p->m_nWorldArmyID != -1) {
      // The army no longer exists, so the traveller is released at once; this too ends the pass.
      p->m_nWorldArmyID = -1;
      p->m_nBusyTurns = 0;
      return;
    }
  }
}
