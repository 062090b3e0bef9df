// What a division keeps up besides its orders: the averages over its units, its timers, the
// flags for active units and engagement, its strength band, a late division's arrival, its
// markers, the casualty step, the battle results, and its placement when the battle begins.
#include <cstdint>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleResults.h"
#include "battlefield/Battlefield.h"
#include "battlefield/PersonOrderTexts.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDSprite.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// Kinds of the castle structures a division may stand on (walls, towers, gates, the keep).
constexpr uint32_t kDivisionStructureKinds = 0x1c000004;

// Pop-ups of a late division's arrival: own, allied, enemy; first for divisions 12, 13, 14 and
// 18, second for 15, 16, 17 and 19.
int DivisionArrivalMessage(int nDivID, int nFirst, int nSecond) {
  switch (nDivID) {
    case 12:
    case 13:
    case 14:
    case 18:
      return nFirst;
    case 15:
    case 16:
    case 17:
    case 19:
      return nSecond;
    // A negative id tells OnArrival that this division has no pop-up, so the message is skipped.
    default:
      return -1;
  }
}
}  // namespace

// Battalions are weighted by their unit counts, so a large one moves the average more than a small
// one. With 30 units at morale 80 and 10 units at morale 40, the result is (2400 + 400) / 40 = 70.
// Destroyed battalions count neither in the sums nor in the divisor.
CDivision::SStatusAverages CDivision::ComputeStatusAverages() const {
  SStatusAverages avg;
  int64_t nHitPoints = 0, nMorale = 0, nFatigue = 0;
  double dFactor = 0.0;
  int64_t nCount = 0;
  for (const CBattalion* b : m_BattList.m_lstBattalions) {
    if (b->m_bIsDestroyed) continue;
    const int64_t w = b->m_nUnitCount;
    nHitPoints += w * b->GetAverageStrength();
    nMorale += w * b->GetAverageMorale();
    nFatigue += w * b->GetAverageFatigue();
    dFactor += static_cast<double>(w) * b->m_UnitList.GetAverageMoraleFactor();
    nCount += b->m_UnitList.GetCount(true, true, -1);
  }
  // With no units left the division is skipped and the caller gets the defaults of
  // SStatusAverages. The three integer averages drop their fraction.
  if (nCount > 0) {
    avg.nHitPoints = static_cast<int32_t>(nHitPoints / nCount);
    avg.nMorale = static_cast<int32_t>(nMorale / nCount);
    avg.nFatigue = static_cast<int32_t>(nFatigue / nCount);
    avg.dMoraleFactor = dFactor / static_cast<double>(nCount);
  }
  return avg;
}

// Averages the fighting share of battalions 0 to 2, weighted by units; a battalion numbered 3 has
// no say. Twenty units at 0.5 beside twenty at 0 give 0.25, which UpdateStatus does not yet count
// as engaged.
double CDivision::GetEngagement() const {
  double dSum = 0.0;
  int64_t nUnits = 0;
  for (int i = 0; i < 3; ++i) {
    const CBattalion* b = m_BattList.FindByNumber(i, true, true);
    if (!b) continue;
    const int n = b->m_UnitList.GetCount(true, true, -1);
    dSum += b->GetFightingShare() * n;
    nUnits += n;
  }
  return nUnits > 0 ? dSum / static_cast<double>(nUnits) : 0.0;
}

void CDivision::UpdateStatus() {
  // The flag and m_bSelfOrdered outlast the countdown by one call: a cooldown of 2 is lowered on
  // two calls, and the third clears them.
  if (m_nRegroupCooldown > 0) {
    --m_nRegroupCooldown;
  } else {
    m_dwAbilityFlags &= ~0x4000u;
    m_bSelfOrdered = false;
  }

  // The loop goes over the addresses of the members, so a target in damage state 3 or 4 is
  // forgotten in the division itself and not just in a local copy.
  for (CTerrain** pp :
       {&m_pTargetStructure, &m_pTargetStructure2, &m_pSiegeTarget, &m_pTerrainTarget}) {
    if (*pp && ((*pp)->m_nDamageState == 3 || (*pp)->m_nDamageState == 4)) *pp = nullptr;
  }

  // A timer at 0 is idle and 1 means it ends now, so the closing work runs once per use. A timer
  // set to 3 counts 3, 2, 1 and does that work on the third call.
  for (int i = 0; i < 3; ++i) {
    int32_t& nTimer = m_aAbilityTimers[i];
    if (nTimer > 1) {
      --nTimer;
    } else if (nTimer == 1) {
      // The general's word at the end of the ability: the first two timers belong to the
      // communication stop (512), the third to the enemy division's control (256).
      if (m_pArmy && m_pGeneral)
        m_pArmy->AddPersonPopupMsg(
            BATTLE_GetSpecialOrderTextID(*m_pGeneral, i < 2 ? 512 : 256, 3, m_pBattlefield),
            m_pGeneral);
      // The target division and the emotes are cleared even when no message could be sent for want
      // of an army or a general.
      m_pTargetDivision = nullptr;
      nTimer = 0;
      for (CBattalion* b : m_BattList.m_lstBattalions)
        for (CUnit* u : b->m_UnitList.m_lstUnits) (void)u->ClearEmote();
    }
  }

  if (m_nAbilityFlagTimer > 0)
    --m_nAbilityFlagTimer;
  else
    m_dwAbilityFlags &= ~0x1000u;

  const SStatusAverages avg = ComputeStatusAverages();
  m_nHitPoints = avg.nHitPoints;
  m_nMorale = avg.nMorale;
  m_nFatigue = avg.nFatigue;
  m_dMoraleFactor = avg.dMoraleFactor;

  // Any battalion with active units makes the division active. The presence morale also needs a
  // living lead unit in battalion 0, looked up once before the loop.
  bool bCounted = false;
  if (!m_BattList.IsEmpty()) {
    const CBattalion* pFirst = m_BattList.FindByNumber(0, false, true);
    const CUnit* pLead = pFirst ? pFirst->GetLeadUnit(false, false, true) : nullptr;
    const bool bLeadAlive = pLead && pLead->m_bAlive;
    for (CBattalion* b : m_BattList.m_lstBattalions) {
      if (!b->m_bHasActiveUnits) continue;
      bCounted = true;
      if (bLeadAlive) b->ApplyPresenceMorale();
    }
  }
  int nUnits = 0, nOnWalls = 0;
  for (const CBattalion* b : m_BattList.m_lstBattalions)
    for (const CUnit* u : b->m_UnitList.m_lstUnits) {
      if (u->m_bLost) continue;
      ++nUnits;
      if (u->m_dwStateFlags & 0x10) ++nOnWalls;
    }
  // The added 1 avoids dividing by zero and keeps very small divisions out: 2 of 2 units on walls
  // give 0.67 and fail, 3 of 3 give 0.75 and pass. Leaving the walls clears 0x8 alone; 0x100 is
  // not taken back here.
  if (static_cast<double>(nOnWalls) / (nUnits + 1) > 0.7)
    m_dwStateFlags |= 0x108;
  else
    m_dwStateFlags &= ~0x8u;

  m_bHasActiveUnits = bCounted;
  m_bEngaged = GetEngagement() > 0.3;

  // A withdrawn division still has its averages and flags refreshed above, but its general's
  // cooldown stands still.
  if (m_bWithdrawn) return;
  if (m_pGeneral && m_pGeneral->IsLivingAdult() && m_pGeneral->m_nCooldownHold == 0) {
    // The cooldown falls by 10 a call and stops at zero, so 25 goes to 15, 5 and then 0.
    m_pGeneral->m_nAbilityCooldown -= 10;
    if (m_pGeneral->m_nAbilityCooldown < 0) m_pGeneral->m_nAbilityCooldown = 0;
  }
}

// The band follows the division's share of all units counted, its own and the enemy's. 30 against
// 10 is 0.75 and gives band 1, 10 against 10 gives band 2, and 10 against 30 gives band 3.
void CDivision::UpdateStrengthBand() {
  const int a = CountEnemiesInOwnArea();
  const int c = m_BattList.GetActiveUnitCount(true);
  // No unit and no enemy at all: nothing presses the division.
  const double r = c + a > 0 ? static_cast<double>(c) / (c + a) : 1.0;
  // The exact comparison holds because a count divided by itself is exactly 1.0, so band 0 means
  // that no enemy was counted.
  if (r == 1.0)
    m_nStrengthBand = 0;
  else if (r >= 0.75)
    m_nStrengthBand = 1;
  else if (r >= 0.5)
    m_nStrengthBand = 2;
  else
    m_nStrengthBand = 3;
}

// Besides refreshing morale and markers, this picks the pop-up by how the local human army stands
// to the arriving one. Division 13 gives message 28 to its own player, 35 to an ally and 33 to the
// rest.
void CDivision::OnArrival() {
  m_nMorale = ComputeStatusAverages().nMorale;
  m_nArrivalFrame = -1;
  for (CDDSprite* s : {m_pArrivalSprite, m_pOffFieldSprite})
    if (s) s->SetVisible(m_bMarkersVisible);
  if (!m_pArmy) return;

  // This stays null when no local human army is found. The arrival is then treated like an enemy's
  // and needs visibility above 35 to be announced.
  const CArmy* pLocal = nullptr;
  for (const CArmy* a : m_pArmy->m_apArmies)
    if (a && a->m_Player.IsHuman() && a->IsLocalHumanArmy()) {
      pLocal = a;
      break;
    }
  if (pLocal == m_pArmy) {
    if (m_pOwnerSprite) m_pOwnerSprite->SetVisible(m_bMarkersVisible);
    const int nMsg = DivisionArrivalMessage(m_nDivID, 28, 27);
    if (nMsg >= 0) m_pArmy->AddPopupMsg(nMsg, m_pGeneral);
  } else if (pLocal && pLocal->GetRelation(m_nArmyID) == 1) {
    const int nMsg = DivisionArrivalMessage(m_nDivID, 35, 34);
    if (nMsg >= 0) m_pArmy->AddPopupMsg(nMsg, m_pGeneral);
  } else if (m_pBattlefield && m_pBattlefield->m_Weather.GetVisibility() > 35) {
    const int nMsg = DivisionArrivalMessage(m_nDivID, 33, 32);
    if (nMsg >= 0) m_pArmy->AddPopupMsg(nMsg, nullptr);
  }
}

void CDivision::UpdateMarkers() {
  // A renderer that draws the markers itself keeps the status sprites of a spent division.
  const bool bRendererDrawsMarkers = g_pRenderer && g_pRenderer->IsOpenGL();
  if (!bRendererDrawsMarkers && m_nBattalionCount == 0 && m_pStatusSprite1 && m_pStatusSprite2) {
    m_pStatusSprite1->SetVisible(false);
    m_pStatusSprite2->SetVisible(false);
  }
  // The off-field marker goes as soon as the division's position lies within the battlefield
  // bounds.
  if (m_pOffFieldSprite && m_pOffFieldSprite->IsVisible() && m_pBattlefield &&
      m_pBattlefield->GetBoundsRect().Contains(m_ptPosition))
    m_pOffFieldSprite->SetVisible(false);
}

// Casualties are applied first, so the strength compared below already includes this step's
// losses.
void CDivision::CheckRout(double dRate, double dSpread) {
  for (CBattalion* b : m_BattList.m_lstBattalions) b->ApplyCasualties(dRate, dSpread);
  // Divisions numbered below 12 take casualties but are not withdrawn here. The strength test also
  // avoids a division by zero if PrepareStrength has set no baseline. From a baseline of 200, a
  // division withdraws at 60 or less.
  if (m_nDivID < 12 || m_nInitialStrength <= 0) return;
  const double dLeft =
      static_cast<double>(m_BattList.GetTotalCombatStrength(true, true)) / m_nInitialStrength;
  if (dLeft <= 0.3) {
    m_bWithdrawn = true;
    m_bInTheField = false;
  }
}

void CDivision::FillBattleResults(CBattleResultsDiv& results) {
  m_nResultUnitCount = 0;
  for (CBattalion* b : m_BattList.m_lstBattalions) {
    auto* pRecord = new CBattleResults;
    b->FillBattleResults(pRecord);
    m_nResultUnitCount += b->m_nResultUnitCount;
    // The results take ownership of the record under the battalion's number, and a record already
    // there is deleted first. A number outside the array has no slot, so its record is freed at
    // once, though its units stay in the division's count.
    const int n = b->m_nBattID;
    if (n < 0 || n >= BATTLE_RESULTS_BATTALIONS) {
      delete pRecord;
      continue;
    }
    delete results.m_apBattalions[n];
    results.m_apBattalions[n] = pRecord;
  }
  results.Aggregate();
  results.m_nTroopType = m_nDivType;
}

// Sets the baseline that CheckRout measures losses against. The morale factors are refreshed
// before the total is taken.
void CDivision::PrepareStrength() {
  m_nInitialStrength = 0;
  m_BattList.UpdateMoraleFactors();
  m_nInitialStrength = m_BattList.GetTotalCombatStrength(true, true);
}

void CDivision::SetSoundLevel(int nLevel) {
  m_nSoundLevel = nLevel;
  for (CBattalion* b : m_BattList.m_lstBattalions) {
    // The battalion gets the division's sound before its level is set, so the level is applied
    // with that sound in place.
    b->m_pSound = m_pSound;
    b->SetSoundLevel(nLevel);
  }
}

void CDivision::DeriveBattalionAbilities(double dSpare, double dFatigueShare) {
  if (m_pGeneral) m_pGeneral->m_nAbilityCooldown = 0;
  for (CBattalion* b : m_BattList.m_lstBattalions) b->DeriveUnitAbilities(dSpare, dFatigueShare);
}

// Moves the division to a free point, decides there whether it stands on a structure, and then
// makes its units agree. The order matters: the structure test and the unit moves both use the
// corrected position.
void CDivision::SettleOnBattlefield() {
  if (!m_pBattlefield) return;
  m_ptPosition = m_pBattlefield->FindNearestFreePoint(m_ptPosition, nullptr, 10000, true);
  const EGameVariant variant = GAME_GetVariant();
  // In other game variants a division starts on the ground even if a structure lies at its
  // position.
  const bool bStructure =
      (variant == EGameVariant::Ulvo || variant == EGameVariant::Pemra) &&
      m_pBattlefield->FindTerrainObjectAtPoint(m_ptPosition, false, kDivisionStructureKinds);
  if (bStructure)
    m_dwStateFlags |= 0x10;
  else
    m_dwStateFlags &= ~0x10u;

  for (CBattalion* b : m_BattList.m_lstBattalions) {
    b->SyncStructureFlag();
    for (CUnit* u : b->m_UnitList.m_lstUnits) {
      const CPoint2i pt = u->m_ptPosition;
      CTerrainList structures;
      const bool bOnStructure = m_pBattlefield->GetStructureAtPoint(pt, &structures) ||
                                m_pBattlefield->GetGateRoofAt(pt, false, 2, bStructure ? 0 : 16);
      // A unit on the wrong level is put at the division's own position; one already on the right
      // level keeps its place. The unit flag is set to match in both cases, and UpdateStatus later
      // counts it to see how many stand on walls.
      if (bStructure) {
        if (!bOnStructure) u->SetPosition(m_ptPosition, true);
        u->m_dwStateFlags |= 0x10;
      } else {
        if (bOnStructure) u->SetPosition(m_ptPosition, true);
        u->m_dwStateFlags &= ~0x10u;
      }
    }
  }
}
