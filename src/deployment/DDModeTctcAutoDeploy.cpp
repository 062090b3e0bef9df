// The automatic deployment of an army: its formation (maybe one the formation database learned
// on this battlefield), its lord, its detachments by the lord's aggression and leadership, and
// its division slots from the lord's subordinates. Every draw is on stream 0 in a fixed order,
// so that peers deploying the same computer army from the same seed field the same army.
#include <algorithm>
#include <cmath>
#include <set>

#include "battle/FormationDatabase.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "deployment/DDModeTctc.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// Adding, dropping or reordering a call shifts the results of the draws after it. Several calls
// are conditional, so peers also need identical candidates to make the same number of draws.
int Draw(int lo, int hi) { return RandomInt(lo, hi, 0, __FILE__, __LINE__); }

constexpr int kYearAny = 65535;

// The detachment plan of a roll: plan word, strike and delay detachments.
struct SDetachPlan {
  uint32_t dwPlan;
  int nStrike;
  int nDelay;
};
// Each bound is exclusive, so a roll of 19 gives two strike detachments and a roll of 50 gives two
// strikes and one delay. Rolls of 90 and above give no detachments at all.
SDetachPlan PlanOfRoll(int r) {
  if (r < 20) return {0x400, 2, 0};
  if (r < 30) return {0x100, 2, 0};
  if (r < 40) return {0x200, 2, 0};
  if (r < 50) return {0x4, 0, 2};
  if (r < 60) return {0x40, 2, 1};
  if (r < 65) return {0x80, 2, 1};
  if (r < 70) return {0x8, 3, 1};
  if (r < 80) return {0x10, 3, 1};
  if (r < 90) return {0x20, 6, 2};
  return {0x2, 0, 0};
}

}  // namespace

// Returns the army's own formation, or one recorded on this battlefield when flag 0x2 is set and
// the chance roll succeeds. A recorded pick also replaces the army's formation id and is written
// to the chosen-formations file. The result is null if neither exists.
const CArmyFormation* CDDModeTctc::ChooseDeployFormation(int a, CArmyInfo& army) {
  const CArmyFormation* pOwn = army.m_nArmyFormationID == -1
                                   ? nullptr
                                   : m_FormationSet.m_ArmyFormations.FindByID(army.m_nArmyFormationID);
  if (!(g_dwGameFlags & 0x2)) return pOwn;
  m_DatabaseFormations.Clear();
  m_bDatabaseSharesDivisions = m_bDatabaseSharesBattalions = false;
  (void)BATTLE_ReadFormationDatabase(m_DatabaseFormations);
  const bool bNoBattalions = m_DatabaseFormations.m_BattFormations.m_lstFormations.empty();
  const bool bNoDivisions = m_DatabaseFormations.m_DivFormations.m_lstFormations.empty();
  if (bNoBattalions) {
    // The pointers are shared rather than copied, so both sets now refer to the same formations;
    // the flag set afterwards records this. The division formations below are handled alike.
    for (CFormation* f : m_FormationSet.m_BattFormations.m_lstFormations)
      m_DatabaseFormations.m_BattFormations.m_lstFormations.push_back(f);
    m_bDatabaseSharesBattalions = true;
  }
  if (bNoDivisions) {
    for (CFormation* f : m_FormationSet.m_DivFormations.m_lstFormations)
      m_DatabaseFormations.m_DivFormations.m_lstFormations.push_back(f);
    m_bDatabaseSharesDivisions = true;
  }
  // Saves the database only when one of its lists was empty and has been filled from the screen's
  // set.
  if (bNoBattalions || bNoDivisions) (void)BATTLE_WriteFormationDatabase(m_DatabaseFormations);
  CArmyFormationList& dbArmies = m_DatabaseFormations.m_ArmyFormations;
  if (static_cast<int>(dbArmies.m_lstFormations.size()) > TCTC_DATABASE_LIMIT) {
    // The most used plan goes whole.
    const CFormation* pTop = nullptr;
    // Only available formations used at least once compete, and the strict comparison keeps the
    // first of equals: with counts 3, 7, 7 the second formation decides the plan.
    for (const CFormation* f : dbArmies.m_lstFormations)
      if (f->IsAvailable(-1) && f->m_nParam1 > 0 && (!pTop || f->m_nParam1 > pTop->m_nParam1)) pTop = f;
    const int32_t nPlan = pTop ? pTop->m_nFormationID : -1;
    std::vector<CArmyFormation*> drop;
    // Matches are gathered first because removing them here would disturb the list being walked.
    for (CFormation* f : dbArmies.m_lstFormations)
      if (dbArmies.GetAIPlanIDByID(f->m_nFormationID) == nPlan) drop.push_back(static_cast<CArmyFormation*>(f));
    for (CArmyFormation* f : drop) {
      // Leaving the list does not delete the formation; m_DatabasePruned takes ownership, so
      // pointers to it stay valid while it is kept there.
      dbArmies.Remove(f, false);
      m_DatabasePruned.push_back(std::unique_ptr<CArmyFormation>(f));
    }
    g_dwGameFlags &= ~0x1u;
  }
  CArmyFormationList usable;
  dbArmies.CopyUsableTo(usable);
  CArmyFormation* pPicked = PickArmyFormationVariant(usable, army.m_Orientation);
  (void)a;
  // Clearing 0x2 makes later calls return their own formation at once, until the flag is set again
  // elsewhere.
  if (!pPicked) {
    g_dwGameFlags &= ~0x2u;
    return pOwn;
  }
  army.m_nArmyFormationID = pPicked->m_nFormationID;
  // The picked formation and the chain of formations it links to, for the battle to read.
  CFormationSet chosen;
  // Remembering visited ids ends the walk on a circular chain: 5 linking to 8 and 8 back to 5
  // copies each once. Only the first link of a formation is followed.
  std::set<int32_t> seen;
  const CArmyFormation* pLast = pPicked;
  while (pLast && seen.insert(pLast->m_nFormationID).second) {
    auto* pCopy = new CArmyFormation(pLast->m_nFormationID);
    pCopy->Assign(*pLast, false);
    chosen.m_ArmyFormations.Add(pCopy);
    if (pLast->m_lstLinkedIDs.IsEmpty()) break;
    pLast = dbArmies.FindByID(pLast->m_lstLinkedIDs.GetFirst());
  }
  for (CFormation* f : m_DatabaseFormations.m_BattFormations.m_lstFormations)
    chosen.m_BattFormations.m_lstFormations.push_back(f);
  for (CFormation* f : m_DatabaseFormations.m_DivFormations.m_lstFormations)
    chosen.m_DivFormations.m_lstFormations.push_back(f);
  {
    CFileStream fs;
    // A file that cannot be opened does not undo the choice; the picked formation is still
    // returned.
    if (FILE_Open(fs, TCTC_FILE_CHOSEN_DATABASE_FORMATIONS, "wb")) chosen.Write(fs);
  }
  // The division and battalion formations are the database's, not the temporary set's.
  chosen.m_BattFormations.Clear(false);
  chosen.m_DivFormations.Clear(false);
  return pPicked;
}

// A formation qualifies if it was recorded on the same battlefield within 11.25 degrees of the
// army's heading, counted across zero too. Without a candidate the method returns before drawing,
// which also avoids dividing by zero.
CArmyFormation* CDDModeTctc::PickArmyFormationVariant(const CArmyFormationList& list,
                                                      const COrientation& facing) {
  if (list.m_lstFormations.empty() || !m_pBattlefield) return nullptr;
  CArmyFormationList candidates;
  for (CFormation* f : list.m_lstFormations) {
    auto* p = static_cast<CArmyFormation*>(f);
    if (p->m_nRecordedBattlefield != m_pBattlefield->m_nBattlefieldNumber) continue;
    const float d = std::fabs(p->m_RecordedOrientation.GetHeading() - facing.GetHeading());
    if (d <= 11.25f || d >= 348.75f) candidates.Add(p);
  }
  if (candidates.m_lstFormations.empty()) return nullptr;
  // Two candidates give 50, three give 33, and four or more stay at 25. The comparison is strict,
  // so even a single candidate, with 100, is refused on a draw of 100.
  const int nChance = std::max(25, 100 / static_cast<int>(candidates.m_lstFormations.size()));
  if (Draw(1, 100) < nChance) return candidates.PickRandom(false, false);
  return nullptr;
}

// Works on a shrinking list: each general placed leaves P, so nobody gets two slots. Detachments
// are taken before the divisions, and whoever remains goes to the division slots by one of two
// methods, chosen by bFlag.
void CDDModeTctc::AutoDeploy(int a, CBattleInfo& info, bool bFlag) {
  CArmyInfo& army = info.m_aArmyInfo[a];
  const CArmyFormation* pFormation = ChooseDeployFormation(a, army);
  // 2. The lord. Without him nothing else can be chosen: his id stands in slot 0 and the army
  // goes as it is.
  CPerson* pLord = m_OwnedPersons.FindById(m_TctcInfo.m_nLordIDs[a]);
  army.SetGeneralID(0, m_TctcInfo.m_nLordIDs[a]);
  if (!pLord || !pFormation) {
    if (!pFormation) army.m_nArmyFormationID = -1;
    return;
  }
  // 3. The lord's troops: the type his slot prefers.
  if (bFlag) {
    bool bSet = false;
    // Types 3 and 4 count as one preference, with 3 tried first. If the slot prefers 4 and then 2,
    // a lord able to lead only type 2 fails both attempts in the first step and gets 2 in the
    // second.
    for (int j = 0; j < 4 && !bSet; ++j) {
      int t = pFormation->m_aSlotUnitTypes[0][j];
      if (t == 4) t = 3;
      if (pLord->CanLeadUnitType(t, 0.7, 1)) {
        pLord->SetTroopType(t);
        bSet = true;
      } else if (t == 3 && pLord->CanLeadUnitType(4, 0.7, 1)) {
        pLord->SetTroopType(4);
        bSet = true;
      }
    }
    if (!bSet) pLord->ChooseBestTroopType();
    army.SetGeneralID(0, pLord->m_nID);
  }
  // 4. The candidates.
  CPersonList P;
  m_OwnedPersons.CollectSubordinatesOf(pLord, P, kYearAny, false);
  P.SortByTroopValueOwnType(true);
  // 5. The detachment plan.
  SDetachPlan plan = PlanOfRoll(Draw(1, static_cast<int>(pLord->GetAggressionFactor() * 100)));
  bool bForced = false;
  const EGameVariant v = GAME_GetVariant();
  const bool bBraskMap2 = v == EGameVariant::Brask && !g_bBuildClassicWorldMap;
  // The plan is replaced only after the roll, so this mission uses up the same draw as any other.
  if (v == EGameVariant::Ulvo && info.m_pCampaignData && info.m_pCampaignData->m_nMissionStep == 27)
    plan = {0x20, 6, 2};
  if (bBraskMap2 && (m_TctcInfo.m_dwBattleFlags & 0x400) && m_TctcInfo.m_bBattleSwitch) {
    plan.nStrike = 6;
    plan.nDelay = 0;
    bForced = true;
  }
  // With no strikes the roll against r2 below cannot succeed, so these nations go on to the delay
  // roll unless the plan is forced.
  if (pLord->m_pCampaignData &&
      (((v == EGameVariant::Pemra || v == EGameVariant::Ozul || v == EGameVariant::Ulvo) &&
        pLord->m_nNationID == 7) ||
       (bBraskMap2 && (pLord->m_nNationID == 9 || pLord->m_nNationID == 10))))
    plan.nStrike = 0;
  // 6.
  if (bFlag)
    for (CPerson* p : P.m_lstPersons) p->ChooseBestTroopType();
  // 7. Detachments.
  int nPlaced = 0;
  const int r1 = Draw(1, 100);
  if (pLord->GetLeadership(true, false) > r1 || bForced) {
    (void)Draw(1, 100);  // drawn and not used: the order of the draws is what peers share
    const int r2 = Draw(1, 100);
    // Each planned strike adds 40 to the chance: two pass on draws below 80, three always pass.
    // Delays are tried only when this fails, so an army never gets both kinds here.
    if (plan.nStrike * 40 > r2 || bForced) {
      CPersonList byType[5];
      const int kTypes[5] = {3, 2, 0, 1, 4};
      for (int k = 0; k < 5; ++k) P.CollectByTroopType(byType[k], kTypes[k]);
      auto list = [&](int t) -> CPersonList& {
        for (int k = 0; k < 5; ++k)
          if (kTypes[k] == t) return byType[k];
        return byType[0];
      };
      CPersonList* S = nullptr;
      auto enough = [&](int t) { return list(t).GetCount() >= 4; };
      // A type needs at least four generals to supply strikes. The draw is made only when it has
      // them, and types 3 and 2 are each passed over on draws up to 70.
      if (enough(3) && Draw(1, 100) > 70) S = &list(3);
      else if (enough(2) && Draw(1, 100) > 70) S = &list(2);
      else {
        const int k = Draw(1, 5);
        const int* order;
        static const int kOrder12[3] = {0, 1, 4}, kOrder34[3] = {1, 4, 0}, kOrder5[3] = {4, 1, 0};
        order = k <= 2 ? kOrder12 : k <= 4 ? kOrder34 : kOrder5;
        // S stays null if no type in the order has four generals; the side is still drawn, but no
        // strike is placed.
        for (int n = 0; n < 3 && !S; ++n)
          if (enough(order[n])) S = &list(order[n]);
      }
      const int side = Draw(1, 100);
      P.SortByTroopValueOwnType(true);
      static const int kSlots[4][6] = {{12, 13, 14, 15, 16, 17},
                                       {15, 16, 17, 12, 13, 14},
                                       {12, 15, 13, 16, 14, 17},
                                       {15, 12, 16, 13, 17, 14}};
      // Slots 12 to 14 are the left and 15 to 17 the right. Draws above 60 fill the left first, 21
      // to 60 the right first, and the rest alternate sides.
      const int* slots = side > 60 ? kSlots[0] : side > 20 ? kSlots[1] : side > 10 ? kSlots[2] : kSlots[3];
      for (int n = 0; n < 6; ++n) {
        const int slot = slots[n];
        const bool bAllowed = slot <= 14 ? IsLeftStrikeAllowed(a) : IsRightStrikeAllowed(a);
        // The count is checked again for each slot so that six generals remain for the divisions.
        // With eight subordinates and a plan of six, two are detached; with more, the limit of
        // three stops it.
        if (P.GetCount() > 6 && bAllowed && S && S->GetCount() > 0 && plan.nStrike > 0 && nPlaced < 3) {
          CPerson* p = S->PopFront();
          P.RemovePerson(p, false);
          army.SetGeneralID(slot, p->m_nID);
          --plan.nStrike;
          ++nPlaced;
        }
      }
    } else {
      const int r3 = Draw(1, 100);
      if (plan.nDelay * 40 > r3) {
        const int r4 = Draw(0, 1);
        const int order[2] = {r4 == 1 ? 18 : 19, r4 == 1 ? 19 : 18};
        for (int slot : order) {
          const bool bAllowed = slot == 18 ? IsLeftDelayAllowed(a) : IsRightDelayAllowed(a);
          if (bAllowed && P.GetCount() > 0 && plan.nDelay > 0 && nPlaced < 3) {
            army.SetGeneralID(slot, P.PopFront()->m_nID);
            --plan.nDelay;
            ++nPlaced;
          }
        }
      }
    }
  }
  m_nAutoDetachments = nPlaced;
  // 8.
  if (bFlag) {
    AssignGeneralsToSlots(a, pLord, P, *pFormation, plan.nStrike, plan.nDelay, info);
    return;
  }
  // 9. Division slots, first by the troop types each slot prefers.
  const int n = std::min(P.GetCount(), GetMaxGenerals(a) - nPlaced);
  int nFilled = 0;
  int c = 1;
  // The code moves on once its slot is filled or proves unusable. If no general has a type the
  // slot prefers, the round limit ends the loop and FillRemainingSlots takes over. Slot 0 is
  // skipped because the lord holds it.
  for (int round = 0; round < 100 && nFilled < n && P.GetCount() > 0 && c <= n; ++round) {
    const int slot = pFormation->FindSlotByCode(static_cast<char>(c));
    if (slot <= 0 || slot >= TCTC_DIVISION_SLOTS) {
      ++c;
      continue;
    }
    for (int j = 0; j < 4; ++j) {
      const int t = pFormation->m_aSlotUnitTypes[slot][j];
      CPersonList of;
      if (t == 3 || t == 4) {
        P.CollectByTroopType(of, 3);
        if (of.GetCount() == 0) P.CollectByTroopType(of, 4);
      } else {
        P.CollectByTroopType(of, t);
      }
      if (of.GetCount() == 0) continue;
      of.SortByTroopValueOwnType(true);
      CPerson* pBest = of.GetFirst();
      army.SetGeneralID(slot, pBest->m_nID);
      P.RemovePerson(pBest, false);
      ++nFilled;
      ++c;
      break;
    }
  }
  FillRemainingSlots(army, *pFormation, P, n);
}

// Ignores troop types: each slot still at -1 takes the general at the front of P. Occupied slots,
// the lord's included, are left alone.
void CDDModeTctc::FillRemainingSlots(CArmyInfo& army, const CArmyFormation& formation,
                                     CPersonList& P, int n) {
  for (int c = 1; c <= n && P.GetCount() > 0; ++c) {
    const int slot = formation.FindSlotByCode(static_cast<char>(c));
    if (slot < 0 || slot >= TCTC_DIVISION_SLOTS) continue;
    if (army.m_nGeneralIDs[slot] == -1) army.SetGeneralID(slot, P.PopFront()->m_nID);
  }
}

// Gives each slot a general and also sets the troop type he will lead, keeping types 2 and 3
// within the quotas for the nation and battlefield.
void CDDModeTctc::AssignGeneralsToSlots(int a, const CPerson* pLord, CPersonList& P,
                                        const CArmyFormation& formation, int nStrikeLeft,
                                        int nDelayLeft, CBattleInfo& info) {
  CArmyInfo& army = info.m_aArmyInfo[a];
  bool bOwnCastle = false;
  if (info.m_anResultSetup[1] != -1 && info.m_pCampaignData)
    if (const CCastle* pCastle = info.m_pCampaignData->m_castleList.FindByID(info.m_anResultSetup[1]))
      bOwnCastle = pCastle->GetNationID() == pLord->m_nNationID;
  // Planned detachments that were not placed still reduce the divisions: fourteen generals count
  // as twelve, and a plan of six strikes and two delays with none placed leaves four.
  const int n = std::min(std::min(P.GetCount(), 12) - nStrikeLeft - nDelayLeft, GetMaxGenerals(a));
  const int nField = m_pBattlefield ? m_pBattlefield->m_nBattlefieldNumber : -1;
  const STroopTypeQuotas quotas = GetTroopTypeQuotas(pLord->m_nNationID, nField);
  int Q2 = quotas.nCavalry, Q3 = quotas.nRiflemen;
  int N3 = 0, N2 = 0;
  for (const CPerson* p : P.m_lstPersons) {
    if (p->CanLeadUnitType(3, 0.7, 25)) ++N3;
    if (p->CanLeadUnitType(2, 0.7, 25)) ++N2;
  }
  // The general leaves P but must stay alive, since his troop type is read after the placement to
  // charge the quota.
  auto place = [&](CPerson* g, int type, int slot) {
    g->SetTroopType(type);
    army.SetGeneralID(slot, g->m_nID);
    P.RemovePerson(g, false);
  };
  for (int c = 1; c <= n && P.GetCount() > 0; ++c) {
    const int slot = formation.FindSlotByCode(static_cast<char>(c));
    if (slot <= 0 || slot >= TCTC_DIVISION_SLOTS) continue;
    CPerson* pChosen = nullptr;
    double t = 0.5;
    // The required value starts at 32 and falls to 24, 16 and 8 on the next passes, so a slot
    // takes a lesser general only after its four preferences have failed at the higher value.
    while (t > 0 && !pChosen) {
      t -= 0.1;
      for (int j = 0; j < 4 && !pChosen; ++j) {
        int v = formation.m_aSlotUnitTypes[slot][j];
        // Away from his own castle, the first preference gives way to type 3, then type 2, while
        // both quota and able generals remain.
        if (!bOwnCastle && j == 0) {
          if (N3 > 0 && Q3 > 0) v = 3;
          else if (N2 > 0 && Q2 > 0) v = 2;
        }
        if (v == 4) v = 3;
        if (v == 2 && Q2 <= 0) continue;
        if (v == 3 && Q3 <= 0) {
          // On his own castle the lord takes archers where his riflemen are spent.
          if (!bOwnCastle) continue;
          v = 4;
        }
        if (v < 0 || v > 4) v = 0;
        if (CPerson* g = P.SelectBestGeneralForUnitType(v, static_cast<int>(t * 80), false)) {
          place(g, v, slot);
          pChosen = g;
          break;
        }
        int other;
        // Zeroing the count stops the first preference from being overridden with this type again.
        // The substitute is 4 for type 3 and a drawn 0 or 1 for the others, accepted at a value of
        // only 5.
        if (v == 3) {
          N3 = 0;
          other = 4;
        } else {
          if (v == 2) N2 = 0;
          other = Draw(0, 1);
        }
        if (CPerson* g = P.SelectBestGeneralForUnitType(other, 5, false)) {
          place(g, other, slot);
          pChosen = g;
        }
      }
    }
    // P cannot be empty here: the loop checked it, and nobody has been removed for this slot
    // since.
    if (!pChosen) {
      pChosen = P.GetFirst();
      place(pChosen, 0, slot);
    }
    if (pChosen->m_nTroopType == 2) --Q2, --N2;
    if (pChosen->m_nTroopType == 3) --Q3, --N3;
  }
  FillRemainingSlots(army, formation, P, n);
}
