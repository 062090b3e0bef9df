// What the campaign did to a castle before its battle: gates and towers that a mission destroyed
// fall before the first frame, and the player hears how the castle's missions went.

#include "army/Army.h"
#include "battle/BattleSetup.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "campaign/Castle.h"
#include "campaign/CampaignData.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

constexpr uint32_t kDamagePending = 0x2;
// The gate and tower bits are read from the castle's m_nCountdownValue; the set-up's m_dwFlags
// uses 0x400 and 0x800 for other missions.
constexpr uint32_t kGateBits[3] = {0x200, 0x400, 0x800};
constexpr uint32_t kTowerBits[3] = {0x40, 0x80, 0x100};
// A gate's other part stands this close.
constexpr int kPartnerReach = 175;
// Battle-list indices of the gate parts and of the towers.
constexpr int kGateList = 0;
constexpr int kTowerList = 10;

bool CastleDamageVariant() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Brask || v == EGameVariant::Pemra || v == EGameVariant::Ozul;
}

// Only the number of set bits counts, not which: 0x600 against kGateBits gives 2, and so does
// 0xA00.
int CountBits(uint32_t w, const uint32_t (&bits)[3]) {
  int n = 0;
  for (uint32_t b : bits) n += (w & b) ? 1 : 0;
  return n;
}

// Zeroing the hit points also makes a second call on the same piece return false, so a gate part
// felled as a partner isn't counted again when the loop reaches it.
bool Fells(CTerrain& t) {
  if (!t.IsIntact() || t.m_nHitPoints < 1) return false;
  t.m_nHitPoints = 0;
  t.SetDamageState(4);
  return true;
}

}  // namespace

bool CBattleSetup::ApplyCastleDamage(CBattlefield& battlefield, CBattleInfo& info) {
  if (!CastleDamageVariant() || info.m_nBattleType == 2 || !info.m_pCampaignData) return false;
  CCastle* pCastle = info.m_pCampaignData->m_castleList.FindByID(info.m_anResultSetup[1]);
  if (!pCastle) return false;
  const uint32_t w = pCastle->m_nCountdownValue;
  const int wantGates = CountBits(w, kGateBits);
  const int wantTowers = CountBits(w, kTowerBits);
  int gates = 0;
  for (CTerrain* t : battlefield.m_aTerrainByKind[kGateList].m_lstObjects) {
    if (gates >= wantGates) break;
    // The damage entry is picked by the gates felled so far, not by the place in the list, so an
    // entry of 0 or less holds back every later gate too.
    if (!(t->m_dwType & TERRAIN_FLAGS) || pCastle->GetStructureDamage(gates) <= 0) continue;
    if (!Fells(*t)) continue;
    ++gates;
    const uint32_t own = t->m_dwType & TERRAIN_FLAGS;
    // A part that carries all the part bits leaves other at 0, and then no partner falls with it.
    const uint32_t other = own == TERRAIN_FLAGS ? 0u : (TERRAIN_FLAGS & ~own);
    CTerrain* partner = battlefield.m_Terrain.FindNearest(
        t->m_ptPosition, kPartnerReach * kPartnerReach, own);
    if (partner && (partner->m_dwType & other)) (void)Fells(*partner);
  }
  int towers = 0;
  for (CTerrain* t : battlefield.m_aTerrainByKind[kTowerList].m_lstObjects) {
    if (towers >= wantTowers) break;
    // Tower ranks follow the three gate ranks: the first tower to fall reads entry 3, the second
    // entry 4.
    if (pCastle->GetStructureDamage(3 + towers) <= 0 || !Fells(*t)) continue;
    ++towers;
  }
  // Pieces felled before a shortfall stay down; only the pending bit is kept and the result is
  // false.
  if (gates < wantGates || towers < wantTowers || gates + towers == 0) return false;
  pCastle->m_nCountdownValue &= ~kDamagePending;
  return true;
}

void CBattleSetup::AnnounceCastleMissionResults(CBattlefield& battlefield, CBattleInfo& info,
                                               CBattleSetupHooks* pHooks) {
  if (!CastleDamageVariant() || !info.m_pCampaignData) return;
  CPerson* pPerson = info.m_pCampaignData->m_personList.FindById(info.m_nPersonID);
  if (!pPerson) return;
  const CArmy* pArmy = battlefield.m_pPlayerArmy;
  const CNation* pNation = pPerson->GetNation();
  const int M = pNation ? pNation->m_nID : -1;
  const int N = pArmy ? pArmy->m_nNationID : -1;
  const int P = info.m_pCampaignData->m_nPlayerNationID;
  const int k = M == N ? (N == P ? 0 : 1) : 2;
  const auto popup = [&](int nID) {
    if (pArmy && pHooks) pHooks->AddPopupMsg(nID, -1, pPerson, -1);
  };
  // ApplyCastleDamage runs as part of the argument, so the castle falls even when popup shows
  // nothing for want of an army or hooks. With k = 1, full success gives message 62, otherwise 65.
  if (info.m_dwFlags & kDamagePending)
    popup((ApplyCastleDamage(battlefield, info) ? 61 : 64) + k);
  if (info.m_dwFlags & 0x800) popup((info.m_bPersonFlag ? 67 : 70) + k);
  if (info.m_dwFlags & 0x400) popup((info.m_bPersonFlag ? 73 : 76) + k);
}
