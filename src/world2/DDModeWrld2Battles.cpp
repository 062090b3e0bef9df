// An engagement of the second map. Fought: the two clans' capitals raise their armies, the tactics
// record is filled and the deployment screen takes the battle (and the campaign) over; a
// defending clan that cannot raise an army surrenders instead. Simulated: the armies' strengths
// and commanders decide the losses on the map and the player sees the report.
#include <algorithm>
#include <memory>

#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgBattleReportBrask.h"
#include "deployment/BattleSides.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "shell/BattleAutoResolve.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "units/records/UnitsDefine.h"
#include "world2/DDModeWrld2.h"
#include "campaignturn/WrldMapLoader.h"

namespace {

// Composition codes of the raised armies: the player's own, and the computer's in the field or
// at a castle.
constexpr int32_t kPlayerArmyCode = 5;
constexpr int32_t kFieldArmyCode = 9221;
constexpr int32_t kCastleArmyCode = 9349;

// Both sides' armies are raised with the same arguments apart from the composition code and the
// player flag, which fills two parameters. The result can be null, and the caller treats that
// differently for each side.
CWorldArmy* RaiseArmy(CCastle& capital, CNation& nation, int32_t nCode, bool bPlayer) {
  return capital.ComputeArmyComposition(0, nCode, 4, 24, false, 0, true, nation.GetRulerID(false), 0, bPlayer,
                                        bPlayer, nullptr);
}

// A commander's share of his side's fighting power.
double CommanderFactor(const CPerson& commander, double dDefence) {
  // Leadership 80 with a defence factor of 1.0 gives 80 * 0.75 / 100 + 0.25 = 0.85. The 0.25 is
  // added after the defence factor and so is never scaled: leadership 0 gives 0.25 whatever the
  // factor.
  const int nLeadership = static_cast<int8_t>(commander.GetLeadership(true, false));
  return nLeadership * 0.75 / 100.0 * dDefence + 0.25;
}

}  // namespace

// Returns true only once the battle record is handed over and the switch to the tactics mode is
// signalled. False covers missing data, a side without an army and a surrender, so it does not
// mean that the campaign is unchanged.
bool CDDModeWrld2::HandleEngagementData() {
  if (!m_pCampaignData) return false;
  CCampaignData& c = *m_pCampaignData;
  // Everything the battle needs is looked up first: a stop leaves the campaign as it was.
  CTerritory* pTerritory = c.m_territoryList.FindById(m_nEventTerritoryId);
  CNation* pAttacker = FindNation(m_nAttackerNationId);
  CNation* pDefender = pTerritory ? pTerritory->GetOwnerNation() : nullptr;
  CNation* pPlayer = GetPlayerClan();
  CCastle* pPlayerCapital = GetPlayerCapital();
  const bool bPlayerAttacks = pAttacker && pAttacker == pPlayer;
  CNation* pOther = bPlayerAttacks ? pDefender : pAttacker;
  CCastle* pOtherCapital = pOther ? pOther->GetCapital() : nullptr;
  if (!pTerritory || !pAttacker || !pDefender || !pPlayer || !pPlayerCapital || !pOtherCapital) {
    LogMessage(LOG_ERROR,
               "CDDModeWrld2::HandleEngagementData - territory %d, attacker %d, its opponent or a capital missing\n",
               m_nEventTerritoryId, m_nAttackerNationId);
    return false;
  }
  // This is the first change to the campaign, so it stays behind the check above. Armies still
  // listed are cleared before the two new ones are raised.
  c.m_worldArmyList.DisbandAll();
  auto pInfo = std::make_unique<CTctcInfo>();
  // Mission data goes along only if the mission belongs to the territory being fought over;
  // otherwise the record keeps its default values.
  if (m_dwNinjaMissionFlags != 0 && m_nNinjaMissionTerritoryId == pTerritory->m_nID) {
    pInfo->m_dwBattleFlags |= m_dwNinjaMissionFlags;
    pInfo->m_nBattleFlagValue = m_nNinjaMissionPersonId;
    pInfo->m_bBattleSwitch = m_bNinjaMissionResult ? 1 : 0;
    pTerritory->m_nValueJ = 0;
  }
  const bool bCastle = m_nSelectedCastleId != -1;
  pInfo->m_strTerrainDataName.AssignText(CWrldMapLoader::ChooseEngagementBattlefield(
      bCastle ? m_nSelectedCastleId : -1, pTerritory->m_ptLocation, c.m_date));
  bool bCastleField = false;
  // Has to come before the armies are raised, because bCastleField decides the opponent's
  // composition code. The returned entry is kept for SetDirections below.
  const int nEntry = CBattleSides::ReadBattlefieldValues(*pInfo, &bCastleField);
  CWorldArmy* pMine = RaiseArmy(*pPlayerCapital, *pPlayer, kPlayerArmyCode, true);
  CWorldArmy* pTheirs = RaiseArmy(*pOtherCapital, *pOther, bCastleField ? kCastleArmyCode : kFieldArmyCode, false);
  if (!pMine) {
    LogMessage(LOG_ERROR, "CDDModeWrld2::HandleEngagementData - the player's capital raised no army\n");
    return false;
  }
  // Only a defender without an army gets the surrender popup. If the attacking clan raised none,
  // the player's army is disbanded below and no dialog is queued.
  if (!pTheirs) {
    if (bPlayerAttacks) {
      // The defender cannot fight: it surrenders, and the player's army goes home.
      const bool bAtCapital = bCastle && pOtherCapital->m_nID == m_nSelectedCastleId && bCastleField;
      CDDDialog* pPopup = MakeEventPopup(3724, bAtCapital ? "LOCALTEXT_Brask_WRLD2_DLG_SURRENDER_CAPITAL"
                                                          : "LOCALTEXT_Brask_WRLD2_DLG_SURRENDER_CASTLE");
      pPopup->m_nID =
          g_pLocalTextManager ? g_pLocalTextManager->FindByTag("LOCALTEXT_Brask_WRLD2_DLG_SURRENDER_CASTLE") : -1;
      m_listPendingDialogs.AddTail(pPopup);
    }
    pMine->Disband(0.0, false, 9, false);
    return false;
  }
  CBattleSides sides;
  sides.Add(true, bPlayerAttacks ? pMine : pTheirs);
  sides.Add(false, bPlayerAttacks ? pTheirs : pMine);
  sides.m_nPlayerSide = bPlayerAttacks ? 0 : 1;
  pInfo->m_nPersonsFileID = -1;
  pInfo->m_nBattleKind = 1;
  pInfo->m_nEngagementValue = -1;
  pInfo->m_bCastleBattle = bCastle ? 1 : 0;
  pInfo->m_nCastleID = bCastle ? m_nSelectedCastleId : -1;
  pInfo->m_pCampaignData = m_pCampaignData;
  pInfo->m_listRecruitIDs = m_info.m_listCarried1;
  pInfo->m_listOutcomeIDs = m_info.m_listCarried2;
  pInfo->m_nTrailingIDs[0] = sides.GetSlotArmy(0)->m_nID;
  pInfo->m_nTrailingIDs[1] = sides.GetSlotArmy(1)->m_nID;
  pInfo->m_nTrailingIDs[2] = m_nEventTerritoryId;
  CBattleSides::SetDirections(*pInfo, nEntry);
  sides.FillRecord(*pInfo, c, c.m_nMissionNumber);
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  // The unique_ptr owns the record up to here, so the earlier returns free it; release() hands it
  // to the inter-mode data. It has to be stored before the mode change is signalled.
  m_pInterModeData->SetData(pInfo.release());
  SignalModeChange(MODE_TCTC);
  LogMessage(LOG_ERROR, "%s", BATTLE_SIDES_HANDED_OVER);
  return true;
}

void CDDModeWrld2::GetSimulationFactors(const CPerson& attacker, const CPerson& defender, double dDefenceFactor,
                                        double& fA, double& fD) const {
  fA = CommanderFactor(attacker, 1.0);
  fD = CommanderFactor(defender, dDefenceFactor);
  // The difficulty weighs only on the battles the player starts.
  const int32_t nPlayer = GetPlayerClanId();
  // A negative clan id never counts as the player, even if the attacker's nation id is the same.
  if (nPlayer >= 0 && attacker.m_nNationID == nPlayer) {
    // Hard raises the defender's factor, easy the player's own; with both flags set hard wins. The
    // floor helps weak commanders: 0.25 * 1.2 = 0.30 is lifted to 0.35, while 0.85 * 1.2 = 1.02
    // stays.
    if (g_dwGameFlags & GAMEFLAG_DIFFICULTY_HARD)
      fD = std::max(fD * 1.2, 0.35);
    else if (g_dwGameFlags & GAMEFLAG_DIFFICULTY_EASY)
      fA = std::max(fA * 1.2, 0.35);
  }
}

// Losses are worked out from total strengths and commander factors, then applied in a fixed order:
// result and morale, a count of the troops, the casualties, a second count. The report is queued
// only if the player's clan took part.
void CDDModeWrld2::SimulateBattleResult(CWorldArmyList& attackers, CWorldArmyList& defenders, int32_t nCastleID,
                                        double dDefenceFactor) {
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - simulating..\n");
  const int32_t nPlayer = m_pCampaignData ? m_pCampaignData->m_nPlayerNationID : -1;
  const int nA = attackers.GetTotalStrength(true, false);
  const int nD = defenders.GetTotalStrength(true, false);
  const CPerson* pCmdA = attackers.GetTopCommander();
  const CPerson* pCmdD = defenders.GetTopCommander();
  if (!pCmdA || !pCmdD) {
    // Without a commander on each side there is no battle to decide.
    LogMessage(LOG_ERROR, "CDDModeWrld2::SimulateBattleResult - a side without commander: nothing simulated\n");
    return;
  }
  double fA = 0.0, fD = 0.0;
  GetSimulationFactors(*pCmdA, *pCmdD, dDefenceFactor, fA, fD);
  int nRA = 0, nRD = 0;
  double qA = 1.0, qD = 1.0;
  bool bAttackersWon = false;
  // The resolver gets a strength of at least 1 for each side, while nA and nD keep the true
  // values. The clamps below use these, so a side of strength 0 that comes back with 1 is set to 0
  // again and has no loss.
  GAME_ResolveBattleLosses(std::max(nA, 1), std::max(nD, 1), fA, fD, false, nRA, nRD, qA, qD, bAttackersWon);
  nRA = std::clamp(nRA, 0, nA);
  nRD = std::clamp(nRD, 0, nD);
  const int nLA = nA - nRA, nLD = nD - nRD;
  // A side that had no strength lost nothing.
  const double pA = nA > 0 ? static_cast<double>(nLA) / nA : 0.0;
  // Losses become a share of the starting strength: 200 down to 150 is 50 / 200 = 0.25.
  // ApplyBattleLosses takes this share, DistributeBattleResult the absolute numbers.
  const double pD = nD > 0 ? static_cast<double>(nLD) / nD : 0.0;
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - analysis..\n");
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - ... attacker begin with %d STR\n", nA);
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - ... defender begin with %d STR\n", nD);
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - ... attacker damage %f \n", pA);
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - ... defender damage %f \n", pD);
  const bool bPlayerAttacks = attackers.HasNation(nPlayer);
  const double x = bPlayerAttacks ? 0.5 : 1.0;
  // Each side is given its own loss first and the enemy's second, so the arguments swap between
  // the two calls. x is the same for both sides and depends only on whether the player attacks.
  attackers.DistributeBattleResult(x, nLA, nLD, bAttackersWon, true, qA);
  defenders.DistributeBattleResult(x, nLD, nLA, !bAttackersWon, true, qD);
  attackers.AdjustMorale(qA, bAttackersWon);
  defenders.AdjustMorale(qD, !bAttackersWon);
  // Troop counts by army id, taken just before the casualties so that the dead can be found by
  // subtraction. Negative counts are stored as 0 because the map holds unsigned values.
  CUIntMap before;
  for (const CWorldArmyList* pSide : {&attackers, &defenders})
    for (CWorldArmy* p : pSide->m_lstArmies)
      if (p) before.SetAt(static_cast<uint32_t>(p->m_nID), static_cast<uint32_t>(std::max(p->GetTroops(-1), 0)));
  // The armies keep their dead persons' places: the report still shows every army.
  attackers.ApplyBattleLosses(pA, false);
  defenders.ApplyBattleLosses(pD, false);
  LogMessage(99, "CDDModeWrld2::SimulateBattleResult - damage applied..\n");
  CUIntMap killed;
  for (const CWorldArmyList* pSide : {&attackers, &defenders})
    for (CWorldArmy* p : pSide->m_lstArmies) {
      if (!p) continue;
      uint32_t nBefore = 0;
      (void)before.Find(static_cast<uint32_t>(p->m_nID), nBefore);
      // An army with 500 troops before and 380 after lost 120. If the count has grown, the
      // negative difference is stored as 0.
      const int nLost = static_cast<int>(nBefore) - std::max(p->GetTroops(-1), 0);
      killed.SetAt(static_cast<uint32_t>(p->m_nID), static_cast<uint32_t>(std::max(nLost, 0)));
    }
  const bool bPlayerDefends = !bPlayerAttacks && defenders.HasNation(nPlayer);
  // Battles without the player's clan end here with their losses applied; only the report is left
  // out.
  if (!bPlayerAttacks && !bPlayerDefends) return;
  // Sorted before the report is made, because the first army of the player's list is passed to it
  // as a separate argument.
  attackers.SortByStrength();
  defenders.SortByStrength();
  CWorldArmyList& own = bPlayerAttacks ? attackers : defenders;
  CWorldArmyList& other = bPlayerAttacks ? defenders : attackers;
  const bool bWon = bPlayerAttacks == bAttackersWon;
  const bool bAtCastle = nCastleID != -1;
  // A scale of zero or less is replaced by 1, as it is the divisor: a strength of 300 at a scale
  // of 0.5 is shown as 600.
  const float fScale = GetTroopCountScale() > 0.0f ? GetTroopCountScale() : 1.0f;
  auto scaled = [fScale](int n) { return RoundFloatToInt(static_cast<float>(n) / fScale); };
  // Shown once the closing dialog has gone: a report never opens over another dialog.
  m_listPendingDialogs.AddTail(new CDDDlgBattleReportBrask(
      bWon, CPoint2i(213, 171), bPlayerAttacks ? qA : qD, bPlayerAttacks ? qD : qA,
      own.m_lstArmies.empty() ? nullptr : own.m_lstArmies.front(), own, other, killed, bAtCastle ? 1 : 0, nCastleID,
      pCmdD ? pCmdD->m_nID : -1, scaled(bPlayerAttacks ? nA : nD), scaled(bPlayerAttacks ? nD : nA),
      scaled(bPlayerAttacks ? nRA : nRD), scaled(bPlayerAttacks ? nRD : nRA),
      CDDDlgBattleReport::BackgroundFor(bWon, bAtCastle)));
}
