// The nation's seat of government: moving the court to another castle by decision, finding a
// new capital when the old one is taken, and switching the war target.
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// Handed to SendPersonToCastle in place of a map position.
const CPoint2i kNoPoint(-1000, -1000);

// Selects the spouse rule in FormCourt. In these three variants the spouse stays behind on a
// planned move and follows with an unchanged job after a loss; elsewhere the spouse follows both
// times as a family member.
bool SpouseStaysWithoutChange() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
}

// The persons who follow the ruler from the old capital: his children, his spouse (after the
// variant's rule), guests when asked, and the members of the central armies. The ruler is first.
std::vector<CPerson*> FormCourt(CNation& nation, CCastle* pOld, CCastle* pNew, bool bAfterLoss) {
  // Besides building the list it already changes jobs, posts and the new castle's reserve, so it
  // must run once per move. Without an old capital the court is the ruler alone, or empty if there
  // is none.
  std::vector<CPerson*> court;
  CPerson* pRuler = nation.GetRuler(false);
  if (pRuler) court.push_back(pRuler);
  if (!pOld) return court;
  auto onCourt = [&court](const CPerson* p) {
    for (const CPerson* q : court)
      if (q == p) return true;
    return false;
  };
  // A copy, because the job and post changes below could otherwise alter the list while it is
  // being walked.
  const std::vector<CPerson*> persons(pOld->m_personList.m_lstPersons.begin(), pOld->m_personList.m_lstPersons.end());
  for (CPerson* p : persons) {
    if (!p || onCourt(p)) continue;
    // The first matching branch decides: a child who also serves in a central army is handled as a
    // child. Children who are not plain family members lose their posts, become generals and enter
    // the new reserve once.
    if (pRuler && p->IsChildOf(pRuler->m_nID)) {
      court.push_back(p);
      if (p->m_dwJobFlag != PERSON_JOB_FAMILY_MEMBER) {
        p->RemoveFromAllPosts(true);
        p->SetJobFlag(PERSON_JOB_GENERAL);
        if (pNew && !pNew->m_listReserveGenerals.Contains(p)) pNew->m_listReserveGenerals.AddTail(p);
      }
    } else if (pRuler && p->m_nID == pRuler->m_nSpouseID) {
      if (bAfterLoss && SpouseStaysWithoutChange()) {
        court.push_back(p);
      } else if (!SpouseStaysWithoutChange()) {
        p->SetJobFlag(PERSON_JOB_FAMILY_MEMBER);
        court.push_back(p);
      }
    } else if (!bAfterLoss && p->IsGuestCharacter() && GAME_GetVariant() != EGameVariant::Pemra) {
      court.push_back(p);
    } else if (nation.m_listWorldArmies.FindByPersonID(p->m_nID)) {
      // The old castle's governor seat is emptied before his job changes, while his job still
      // shows that he held it.
      if (p->m_dwJobFlag == PERSON_JOB_GOVERNOR) pOld->SetGovernorByID(-1);
      p->SetJobFlag(PERSON_JOB_GENERAL);
      court.push_back(p);
    }
  }
  return court;
}

// Looks only at the armies of the person's base castle; membership in the nation's central armies
// is untouched.
void LeaveBaseCastleArmy(CPerson* p) {
  CCastle* pBase = p->GetBaseCastle();
  if (!pBase) return;
  if (CWorldArmy* pArmy = pBase->m_listArmies.FindByPersonID(p->m_nID)) pArmy->RemovePerson(p, true);
}

// Points the central armies at the new capital and drops the placement, supply forecast and path
// they had before the move.
void ResetCentralArmies(CNation& nation, CCastle* pCapital) {
  for (CWorldArmy* pArmy : nation.m_listWorldArmies.m_lstArmies) {
    if (!pArmy) continue;
    pArmy->m_bPlacementSet = false;
    pArmy->m_pBaseCastle = pCapital;
    pArmy->m_listSupplyForecast.RemoveAll();
    pArmy->m_listPath.RemoveAll();
  }
}

// Generals of the capital in no reserve and no army are logged (and, when asked, put into the
// reserve).
void CheckGenerals(const CNation& nation, CCastle* pCapital, bool bRepair) {
  for (CPerson* p : pCapital->m_personList.m_lstPersons) {
    if (!p || p->m_dwJobFlag != PERSON_JOB_GENERAL || pCapital->m_listReserveGenerals.Contains(p)) continue;
    if (pCapital->m_listArmies.FindByPersonID(p->m_nID) || nation.m_listWorldArmies.FindByPersonID(p->m_nID)) continue;
    LogMessage(99, "Person(id:%d) is a general but isn't in reserves and has no army\n", p->m_nID);
    if (bRepair) pCapital->m_listReserveGenerals.AddTail(p);
  }
}

// A nation without a campaign counts as not the player's, so its posts are checked by the
// computer.
bool IsPlayersNation(const CNation& nation) {
  return nation.m_pCampaignData && nation.m_pCampaignData->m_nPlayerNationID == nation.m_nID;
}
}  // namespace

bool CNation::MoveCapital(CCastle* pNewCapital) {
  // Refuses a missing castle or one belonging to another nation before anything is changed.
  if (!pNewCapital || pNewCapital->m_pNation != this) return false;
  // The old capital must be looked up before m_nCapitalID is overwritten on the next line. It is
  // null when the old ID is no longer among the nation's castles.
  CCastle* pOld = m_castleList.FindByID(m_nCapitalID);
  m_nCapitalID = pNewCapital->m_nID;
  const std::vector<CPerson*> court = FormCourt(*this, pOld, pNewCapital, false);
  for (CPerson* p : court) {
    LeaveBaseCastleArmy(p);
    // The old capital sends the whole court, even a member based elsewhere; a person's own base
    // castle is used only when there is no old capital. If neither exists he is not sent, but his
    // troop type is still checked.
    if (CCastle* pFrom = pOld ? pOld : p->GetBaseCastle()) pFrom->SendPersonToCastle(p, pNewCapital, kNoPoint, false, false);
    // Falls back to troop type 0 when the new castle cannot supply the person's present type.
    if (!pNewCapital->IsUnitTypeAvailable(p->m_nTroopType)) p->SetTroopType(0);
  }
  ResetCentralArmies(*this, pNewCapital);
  CheckGenerals(*this, pNewCapital, false);
  if (!IsPlayersNation(*this)) AI_Check_GovernmentPersonnel(nullptr);
  if (pOld && pOld != pNewCapital) pNewCapital->m_resource.m_nGold = pOld->m_resource.m_nGold;
  return true;
}

// Returns the new capital, or null when no castle can take the court; in that case m_nCapitalID
// keeps its old value and nobody is moved. The list of staying castles is filled either way if the
// caller passed one.
CCastle* CNation::RelocateCapitalAfterLoss(CCastleList* pStaying, CNation* pConqueror) {
  CCastle* pOld = m_castleList.FindByID(m_nCapitalID);
  const CPerson* pLeader = pConqueror ? pConqueror->GetRuler(false) : nullptr;
  auto draw = [] { return RandomInt(1, 100, 0, __FILE__, __LINE__); };
  // 1. The castles inclined to go over.
  CCastleList inclined;
  for (CCastle* c : m_castleList.m_lstCastles) {
    if (!c || c->IsSpecialCastle()) continue;
    // The fallen capital is inclined without a draw, as is a castle with neither governor nor
    // general. Otherwise the governor's chance is drawn against, or the best general's when there
    // is no governor: a chance of 30 is met by a draw of 30 or less.
    if (c == pOld) {
      inclined.Add(c);
    } else if (c->m_pGovernor) {
      if (draw() <= c->m_pGovernor->GetChancesToJoinRebel(pLeader, 50, 0.5)) inclined.Add(c);
    } else if (const CPerson* pBest = c->GetBestGeneral()) {
      if (draw() <= pBest->GetChancesToJoinRebel(pLeader, 50, 0.0)) inclined.Add(c);
    } else {
      inclined.Add(c);
    }
  }
  // 2. The two sides' strength.
  const int64_t s1 = pConqueror ? pConqueror->m_castleList.GetTotalDefenceStrength() : 0;
  // Inclined castles count for the conqueror and the rest for the nation. With 300 for the
  // conqueror and 500 for the nation, 200 of it inclined, the sides stand at 500 to 300. The sums
  // are 64-bit and clamped for the decision call.
  const int64_t s3 = inclined.GetTotalDefenceStrength();
  const int64_t s2 = int64_t{m_castleList.GetTotalDefenceStrength()} - s3;
  const int32_t nConquerorSide = static_cast<int32_t>(std::clamp<int64_t>(s1 + s3, INT32_MIN, INT32_MAX));
  const int32_t nLoyalSide = static_cast<int32_t>(std::clamp<int64_t>(s2, INT32_MIN, INT32_MAX));
  // 3. The castles that go over.
  CCastleList defecting;
  for (CCastle* c : inclined.m_lstCastles) {
    const CPerson* pDecider = (c == pOld && c->m_pGovernor) ? nullptr : c->m_pGovernor;
    // A fallen capital that still has a governor is passed over, so it does not join the defecting
    // castles. An inclined castle with nobody to decide goes over without a question.
    if (c == pOld && c->m_pGovernor) continue;
    if (!pDecider) pDecider = c->GetBestGeneral();
    if (!pDecider || pDecider->DecideToJoinRebel(pLeader, nConquerorSide, nLoyalSide, 50)) defecting.Add(c);
  }
  // 4. The castles that stay; the fallen capital itself cannot be the new seat.
  CCastleList staying;
  staying.Assign(m_castleList);
  if (pOld) staying.Add(pOld);
  staying.RemoveCastlesOf(defecting);
  // Copied out before the two removals below, so the caller's list can still contain the old
  // capital and castles that are changing hands, though neither may become the new seat.
  if (pStaying) pStaying->Assign(staying);
  staying.Remove(pOld);
  // A castle that is itself changing hands cannot take the court in.
  for (CCastle* c : m_castleList.m_lstCastles)
    if (c && c->m_bChangingOwner) staying.Remove(c);
  CCastle* pNew = staying.GetLargestCastle(-1);
  if (!pNew) return nullptr;
  // Set only now that a castle has been found, and before the court is formed and moved.
  m_nCapitalID = pNew->m_nID;
  // 5.-7. The court moves at once.
  const std::vector<CPerson*> court = FormCourt(*this, pOld, pNew, true);
  for (CPerson* p : court) {
    LeaveBaseCastleArmy(p);
    // The person is taken out of the old lists and entered in the new one directly, without
    // SendPersonToCastle, so he does not remain listed in two castles.
    if (pOld) {
      pOld->m_listReserveGenerals.RemovePerson(p);
      pOld->m_personList.RemovePerson(p);
    }
    // Covers a court member based in a third castle. The new capital is excepted so that someone
    // already there is not taken out of it.
    if (CCastle* pFrom = p->GetBaseCastle(); pFrom && pFrom != pOld && pFrom != pNew) {
      pFrom->m_listReserveGenerals.RemovePerson(p);
      pFrom->m_personList.RemovePerson(p);
    }
    p->SetBaseCastle(pNew->m_nID, true, false, true);
    if (!pNew->m_personList.Contains(p)) pNew->m_personList.AddTail(p);
    if (!pNew->IsUnitTypeAvailable(p->m_nTroopType)) p->SetTroopType(0);
  }
  ResetCentralArmies(*this, pNew);
  // 8. The new capital's governor steps down into the reserve.
  if (CPerson* pGovernor = pNew->m_pGovernor) {
    // The seat is emptied first, and only then does the former governor become a general and go
    // through TransferPerson.
    pNew->SetGovernorByID(-1);
    pGovernor->SetJobFlag(PERSON_JOB_GENERAL);
    pNew->TransferPerson(pGovernor);
  }
  // Runs after the governor has stepped down and the court has arrived, and here it also repairs:
  // a general with no army and no reserve place is added to the reserve.
  CheckGenerals(*this, pNew, true);
  if (!IsPlayersNation(*this)) AI_Check_GovernmentPersonnel(nullptr);
  return pNew;
}

void CNation::SwitchWarTarget(CNation* pTarget) {
  // Nothing changes when the joint attack is already aimed at this nation.
  if (!pTarget || m_JointAttackInfo.m_nTargetNationID == pTarget->m_nID) return;
  // A joint attack on another target is ended with its leader, if that nation is found, before the
  // new target is recorded.
  if (m_pCampaignData)
    if (CNation* pLeader = m_pCampaignData->m_nationList.GetNationByID(m_JointAttackInfo.m_nLeaderNationID))
      EndJointAttack(pLeader, 0);
  m_intelligence.m_nTargetNationID = pTarget->m_nID;
}

CWorldArmy* CNation::RaiseCentralArmy(int32_t nCode, int nKeep) {
  CCastle* pCapital = GetCapital();
  // At most three central armies: with three already in the list, or with no capital, the answer
  // is null.
  if (!pCapital || m_listWorldArmies.GetCount() >= 3) return nullptr;
  CWorldArmy* pArmy =
      pCapital->ComputeArmyComposition(WORLD_ARMY_TYPE_LAND, nCode, 3, 24, true, nKeep, false, -1, 0, false, false, nullptr);
  // The castle may produce no army; only a real one joins the nation's list, and the caller gets
  // null otherwise.
  if (pArmy) m_listWorldArmies.Add(pArmy);
  return pArmy;
}
