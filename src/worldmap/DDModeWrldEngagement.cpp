// The campaign's engagements as the map shows them: the moving army's steps and sprite, the
// reports and news of simulated engagements, the question whether the player commands the
// battle, the hand-over to the deployment screen and the commanded battle back on the map. The
// engagements' rules are the campaign turn's.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgBattleReportIrda.h"
#include "campaigndlg/DDDlgWrldCommandBttleIrda.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "menus/records/WorldInfo.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "units/records/UnitsDefine.h"
#include "worldmap/DDModeWrld.h"
#include "campaignturn/WrldMapLoader.h"

namespace {
// The pop-up about the player's army that warrior monks fell on: its picture, the commander's
// portrait and the text beside it, and the soldiers lost after the label the layout places.
constexpr int32_t kMonkAmbushPicture = 10113;
const CPoint2i kMonkAmbushAt(213, 171);
const CPoint2i kMonkAmbushPortrait(36, 65);
const CPoint2i kMonkAmbushText(165, 50);
constexpr const char* kMonkAmbushKey = "LOCALTEXT_Irda_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK";
// The label's number is looked up in the finished dialog; the next number is given to the block
// that NewMonkAmbushNews adds for the losses.
constexpr int32_t kMonkLostLabel = 1001;
constexpr int32_t kMonkLostNumber = 1002;
constexpr int kMonkLostGap = 8;

}  // namespace

// Builds the report from the viewer's side, own before other, and neither shows nor queues it. The
// caller owns the result until it goes to QueueEngagementReport.
CDDDlgBattleReport* CDDModeWrld::NewEngagementReport(bool bWonView, double dEffOwn, double dEffOther,
                                                     CWorldArmyList& own, CWorldArmyList& other,
                                                     const std::map<int32_t, int>& killed, bool bAtCastle,
                                                     int32_t nCastleID, int32_t nReportValue, int nStartOwn,
                                                     int nStartOther, int nEndOwn, int nEndOther) {
  // The dialog's map holds unsigned values, so a negative loss is raised to 0 before the cast;
  // otherwise -1 would turn into a number above four billion.
  CUIntMap killedMap;
  for (const auto& [nArmy, nLost] : killed)
    killedMap.SetAt(static_cast<uint32_t>(nArmy), static_cast<uint32_t>(std::max(nLost, 0)));
  // The start and end figures are divided by the troop scale: at a scale of 2, 500 soldiers are
  // shown as 250. A scale of zero or less counts as 1, which avoids a division by zero. The losses
  // per army are handed over unscaled.
  const float fScale = GetTroopCountScale() > 0.0f ? GetTroopCountScale() : 1.0f;
  auto scaled = [fScale](int n) { return RoundFloatToInt(static_cast<float>(n) / fScale); };
  return new CDDDlgBattleReportIrda(bWonView, CPoint2i(213, 171), dEffOwn, dEffOther,
                                    own.m_lstArmies.empty() ? nullptr : own.m_lstArmies.front(), own,
                                    other, killedMap, bAtCastle ? 1 : 0, nCastleID, nReportValue,
                                    scaled(nStartOwn), scaled(nStartOther), scaled(nEndOwn),
                                    scaled(nEndOther), CDDDlgBattleReport::BackgroundFor(bWonView, bAtCastle));
}

// Takes ownership of the report: it either joins the waiting dialogs or, without a campaign, is
// deleted. Null is allowed, and callers use this to pass on a pending report that may not exist.
// Call it after the outcome has been applied, since the lists are cleaned against the campaign as
// it is now.
void CDDModeWrld::QueueEngagementReport(CDDDlgBattleReport* pReport) {
  if (!pReport || !m_pCampaignData) {
    delete pReport;
    return;
  }
  const CWorldArmyList& armies = m_pCampaignData->m_worldArmyList;
  // Armies the outcome disbanded are no longer the report's.
  for (CWorldArmyList* pSide : {&pReport->m_listArmies, &pReport->m_listEnemyArmies}) {
    // The loop walks a copy because Remove changes the list itself, which would upset an iteration
    // over it.
    const std::vector<CWorldArmy*> shown(pSide->m_lstArmies.begin(), pSide->m_lstArmies.end());
    for (CWorldArmy* pArmy : shown)
      if (!armies.Contains(pArmy)) pSide->Remove(pArmy);
  }
  // The lead army is a separate pointer to one of the listed armies and has to be dropped on its
  // own, or the dialog would keep one that is gone.
  if (!armies.Contains(pReport->m_pLeadArmy)) pReport->m_pLeadArmy = nullptr;
  m_pendingDialogs.AddTail(pReport);
}

// Brings a battle the player commanded back into the campaign. It works out who attacked, fills
// the engagement record, builds the report from the armies as they returned, and only then applies
// the outcome and settles the castle. Without an outcome, a campaign or an army on each side it
// changes nothing.
void CDDModeWrld::FinishCommandedEngagement(CWorldArmyList& own, CWorldArmyList& enemy) {
  const CWorldBattleOutcome* pOutcome = m_worldinfo.m_pBattleOutcome;
  if (!pOutcome || !m_pCampaignData || own.GetCount() == 0 || enemy.GetCount() == 0) return;
  CCampaignData& c = *m_pCampaignData;
  const bool bOwnWon = pOutcome->m_bWon != 0;
  const bool bAtCastle = pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_A] != 0;
  CCastle* pCastle =
      bAtCastle ? c.m_castleList.FindByID(pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_CASTLE]) : nullptr;
  CWorldArmy* pEngaging = c.m_worldArmyList.FindByID(pOutcome->m_nEngagementC);
  // The engaging army's side attacked. Without it: at a castle the side that does not hold it, in
  // the field the player's.
  bool bOwnAttacked = true;
  // With the engaging army found, its nation decides. Without it, a castle held by the enemy means
  // that the own side attacked, and a castle held by the own side means that it defended.
  if (pEngaging)
    bOwnAttacked = own.HasNation(pEngaging->GetNationID());
  else if (pCastle)
    bOwnAttacked = !own.HasNation(pCastle->GetNationID());
  // Taking the front army relies on the check above that neither list is empty.
  if (!pEngaging) pEngaging = (bOwnAttacked ? own : enemy).m_lstArmies.front();
  // The outcome speaks for the own side, the rules for the attackers. Equal flags mean that the
  // attackers won: own attacked and won, or own defended and lost. If own defended and won, the
  // flags differ and the attackers lost.
  const bool bAttackersWon = bOwnAttacked == bOwnWon;
  CWorldArmyList& attackers = bOwnAttacked ? own : enemy;
  CWorldArmyList& defenders = bOwnAttacked ? enemy : own;
  // Read now, because applying the outcome may disband the army or pass the castle to another
  // nation.
  const int32_t nAttackerID = pEngaging->GetNationID();
  const int32_t nOwnerID = pCastle ? pCastle->GetNationID() : -1;

  // Strength and soldiers at the hand-over, as the battle record kept them, against now.
  auto startOf = [&](const CWorldArmyList& side) {
    // The sum runs in 64 bits and is cut to the largest int at the end, so large armies cannot
    // overflow it. An army missing from the record's map adds nothing.
    int64_t n = 0;
    for (const CWorldArmy* p : side.m_lstArmies) {
      uint32_t v = 0;
      if (p && pOutcome->m_mapIDsA.Find(static_cast<uint32_t>(p->m_nID), v)) n += v;
    }
    return static_cast<int>(std::min<int64_t>(n, std::numeric_limits<int>::max()));
  };
  CCampaignEngagements& engagements = m_turn.Engagements();
  // The record still holds what HandOverEngagement left in it, among others the army IDs by slot.
  // It is emptied first, because the loop below appends IDs and would otherwise add to the old
  // ones.
  engagements.m_lastEngagement = CCampaignEngagements::SEngagementRecord{};
  CCampaignEngagements::SEngagementRecord& rec = engagements.m_lastEngagement;
  rec.bFought = true;
  rec.bAtCastle = bAtCastle;
  rec.nCastleID = pCastle ? pCastle->m_nID : -1;
  rec.bAttackersWon = bAttackersWon;
  rec.nStartA = startOf(attackers);
  rec.nStartE = startOf(defenders);
  // The end strength is taken while the lists are still as the battle returned them.
  // ApplyEngagementOutcome must come later, or its changes would be counted as part of the fight.
  rec.nEndA = std::max(attackers.GetTotalStrength(true, true), 0);
  rec.nEndE = std::max(defenders.GetTotalStrength(true, true), 0);
  rec.dEffA = CCampaignEngagements::Efficiency(attackers.GetTopCommander(), 1.0);
  rec.dEffE = CCampaignEngagements::Efficiency(defenders.GetTopCommander(), 1.0);
  rec.nReportKind = CCampaignEngagements::ReportKindOf(bAtCastle, bAttackersWon);
  rec.nReportValue = pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_B];
  for (CWorldArmyList* pSide : {&attackers, &defenders})
    for (const CWorldArmy* p : pSide->m_lstArmies) {
      uint32_t nBefore = 0;
      if (!p) continue;
      (pSide == &attackers ? rec.attackerIDs : rec.defenderIDs).push_back(p->m_nID);
      // Losses are the troops before less the troops now: 120 before and 85 now give 35. Growth
      // counts as 0, and the earlier number is capped before the cast so that it cannot turn
      // negative. An army that is not in the map gets no entry at all.
      if (pOutcome->m_mapIDsB.Find(static_cast<uint32_t>(p->m_nID), nBefore))
        rec.killed[p->m_nID] = std::max(static_cast<int>(std::min<uint32_t>(nBefore, INT32_MAX)) - p->GetTroops(-1), 0);
    }
  ++m_turn.m_nEngagementCount;

  // The report shows the armies before the outcome changes them.
  CDDDlgBattleReport* pReport = NewEngagementReport(
      bOwnWon, bOwnAttacked ? rec.dEffA : rec.dEffE, bOwnAttacked ? rec.dEffE : rec.dEffA, own, enemy,
      rec.killed, bAtCastle, rec.nCastleID, rec.nReportValue, bOwnAttacked ? rec.nStartA : rec.nStartE,
      bOwnAttacked ? rec.nStartE : rec.nStartA, bOwnAttacked ? rec.nEndA : rec.nEndE,
      bOwnAttacked ? rec.nEndE : rec.nEndA);
  // The order from here on is fixed. The outcome comes first, then the castle it decides, and the
  // report is queued last so that QueueEngagementReport can strike out the armies just disbanded.
  // The closing true marks a commanded battle; the simulated siege settled from the prompt passes
  // false.
  engagements.ApplyEngagementOutcome(attackers, defenders, bAttackersWon, true);
  if (pCastle) engagements.SettleCastleEngagement(pCastle, pEngaging, nAttackerID, nOwnerID, bAttackersWon, true);
  QueueEngagementReport(pReport);
  // A boost noted while the outcome was applied is queued after the report, so the player reads of
  // the battle first.
  ShowPendingMoraleBoost();
  if (GetScrollScene()) UpdateInfluenceMap();
}

// Packs both sides into the data of the deployment screen and asks for the change of mode. It
// needs a campaign to be present. The result is false on every path, as no side has won yet;
// FinishCommandedEngagement settles the battle later.
bool CDDModeWrld::HandOverEngagement(CWorldArmyList& attackers, CWorldArmyList& defenders,
                                     CWorldArmy* pMoving, bool bAtCastle, int32_t nCastleID,
                                     int32_t nReportValue, int32_t nPlayerArmyID) {
  CCampaignData& c = *m_pCampaignData;
  const int32_t nPlayer = c.m_nPlayerNationID;
  // Checked before anything is allocated, since the code below takes the front army of both lists.
  if (attackers.GetCount() == 0 || defenders.GetCount() == 0) return false;
  // The player's slot: 0 / 2 the first / last attacking army, 1 / 3 the defending ones.
  int nPlayerSlot;
  const CWorldArmy* pFirstA = attackers.m_lstArmies.front();
  const CWorldArmy* pFirstE = defenders.m_lstArmies.front();
  // Even slots belong to the attackers, odd ones to the defenders. A given army ID takes
  // precedence over the nation: if army 7 is the second of two attackers, the player gets slot 2.
  // Without a usable ID the player's nation is sought, first among the attackers.
  if (nPlayerArmyID != -1 && attackers.ContainsID(nPlayerArmyID))
    nPlayerSlot = pFirstA->m_nID == nPlayerArmyID ? 0 : 2;
  else if (nPlayerArmyID != -1 && defenders.ContainsID(nPlayerArmyID))
    nPlayerSlot = pFirstE->m_nID == nPlayerArmyID ? 1 : 3;
  else if (attackers.HasNation(nPlayer))
    nPlayerSlot = pFirstA->GetNationID() == nPlayer ? 0 : 2;
  else
    nPlayerSlot = pFirstE->GetNationID() == nPlayer ? 1 : 3;

  auto* pInfo = new CTctcInfo;
  pInfo->m_nBattleKind = TCTC_KIND_CAMPAIGN;
  pInfo->m_nPersonsFileID = -1;
  CPoint2i ptAt;
  // Without a moving army the point keeps its default and the battlefield is chosen from that, the
  // castle and the date.
  if (pMoving) pMoving->GetLocation(ptAt, true);
  pInfo->m_strTerrainDataName = CWrldMapLoader::ChooseEngagementBattlefield(nCastleID, ptAt, c.m_date);
  pInfo->m_bCastleBattle = bAtCastle ? 1 : 0;
  pInfo->m_nEngagementValue = nReportValue;
  pInfo->m_nCastleID = nCastleID;
  pInfo->m_pCampaignData = &c;
  pInfo->m_nEngagementExtra = pMoving ? pMoving->m_nID : -1;

  // The side the defenders hold: in the field an even draw between two; at a castle the terrain
  // loaded by the deployment screen decides.
  const int nSide = bAtCastle ? 0 : (RandomInt(1, 100, 0, __FILE__, __LINE__) >= 50 ? 0 : 4);
  struct SFacing {
    int nDefFacing, nAttSide, nAttFacing;
  };
  // The two sides start opposite each other and look at each other. With 16 directions, 8 is the
  // reverse of 0. If the defenders hold side 0 they face 8, and the attackers start at 4 facing 0;
  // if the defenders hold side 4, the pairs are swapped.
  const SFacing facing = nSide == 0 ? SFacing{8, 4, 0} : SFacing{0, 0, 8};

  // Only the first and last army of each side get a slot. A side with a single army leaves its
  // second slot null, so that the same army is not entered twice.
  CWorldArmy* slots[4] = {attackers.m_lstArmies.front(), defenders.m_lstArmies.front(),
                          attackers.GetCount() > 1 ? attackers.m_lstArmies.back() : nullptr,
                          defenders.GetCount() > 1 ? defenders.m_lstArmies.back() : nullptr};
  int nArmies = 0;
  std::set<int32_t> colours;
  for (int s = 0; s < 4; ++s) {
    CWorldArmy* pArmy = slots[s];
    CPlayer& player = pInfo->m_PlayerSet.m_aPlayers[s];
    player.m_nSlot = s;
    // Relations are 1 within a side, the slot itself included, 3 towards the other side and 0 for
    // an empty slot. With slots 0, 1 and 2 filled, slot 0 gets 1, 3, 1, 0. They are written before
    // the empty slots are skipped, so those have a full row too.
    for (int o = 0; o < 4; ++o)
      player.m_nRelations[o] = slots[o] ? ((o % 2) == (s % 2) ? 1 : 3) : 0;
    if (!pArmy) continue;
    ++nArmies;
    player.m_nControlType = s == nPlayerSlot ? 0 : 1;
    player.m_nPlayerID = 1;
    // Strength and troops are stored by army ID as they stand at the hand-over. After the battle,
    // losses can only be told from figures taken before it.
    pInfo->m_mapArmyStrength.SetAt(static_cast<uint32_t>(pArmy->m_nID),
                                   static_cast<uint32_t>(std::max(pArmy->GetStrength(true, true), 0)));
    pInfo->m_mapArmyTroops.SetAt(static_cast<uint32_t>(pArmy->m_nID),
                                 static_cast<uint32_t>(std::max(pArmy->GetTroops(-1), 0)));
    const CNation* pNation = pArmy->GetNation();
    pInfo->m_nNationIDs[s] = pArmy->GetNationID();
    // Culture comes from the army's home castle; an army without one gets 0.
    pInfo->m_eCivilizations[s] = pArmy->m_pBaseCastle ? pArmy->m_pBaseCastle->GetCulture() : 0;
    pInfo->m_nNationColors[s] = pNation ? pNation->m_nColourID : -1;
    pInfo->m_nNationFlagIDs[s] = pNation ? pNation->m_nFlagID : -1;
    pInfo->m_nMorales[s] = pArmy->GetMorale();
    pInfo->m_nLordIDs[s] = pArmy->m_nCommanderID;
    const bool bDefending = (s % 2) == 1;
    pInfo->m_nStartDirections[s] = bDefending ? nSide : facing.nAttSide;
    pInfo->m_Facings[s] = COrientation(16, bDefending ? facing.nDefFacing : facing.nAttFacing);
    colours.insert(pInfo->m_nNationColors[s]);
  }
  pInfo->m_nNumArmies = nArmies;
  // On the player's side no army shares the player's colour.
  const int32_t nPlayerColour = nPlayerSlot >= 0 ? pInfo->m_nNationColors[nPlayerSlot] : -1;
  for (int s = 0; s < 4; ++s) {
    // Only the player's companion is recoloured, never the player or the enemy. For a player in
    // slot 0 that is slot 2, for one in slot 3 it is slot 1.
    if (!slots[s] || s == nPlayerSlot || (s % 2) != (nPlayerSlot % 2)) continue;
    if (pInfo->m_nNationColors[s] != nPlayerColour) continue;
    // Starting from the player's own colour, which is already in the set, forces at least one
    // draw. The loop ends because at most three colours are taken when two armies share one. If
    // the player and companion have 5 and the enemy 3, it draws until the number is neither.
    int nNew = nPlayerColour;
    while (colours.count(nNew)) nNew = RandomInt(0, 17, 0, __FILE__, __LINE__);
    pInfo->m_nNationColors[s] = nNew;
    colours.insert(nNew);
  }

  CCampaignEngagements::SEngagementRecord& rec = m_turn.Engagements().m_lastEngagement;
  rec = CCampaignEngagements::SEngagementRecord{};
  rec.bAtCastle = bAtCastle;
  rec.nCastleID = nCastleID;
  rec.bHandedOver = true;
  // All four slots are listed here in slot order, defenders included, with -1 for an empty one.
  // Attacker 12 against defenders 30 and 31 gives 12, 30, -1, 31, so the position tells the side.
  for (const CWorldArmy* p : slots) rec.attackerIDs.push_back(p ? p->m_nID : -1);

  // The carrier between modes is created once and reused by later hand-overs.
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pInfo);
  // The campaign is let go only if the change of mode is accepted; if it is refused, the map keeps
  // its campaign. Once it is accepted m_pCampaignData is null, so code that runs after this call
  // must check it before use.
  if (SignalModeChange(MODE_TCTC)) {
    // Whose turn the battle interrupted is kept in the campaign record, because that is what
    // outlives this screen.
    c.m_bTurnBrokenByBattle = m_turn.m_bComputerTurn;
    // The record carries the campaign on; the screen lets go of it.
    if (c.GetInstalledInterface() == this) c.SetCampaignInterface(nullptr, false);
    m_pCampaignData = nullptr;
  }
  LogMessage(LOG_ERROR, "CDDModeWrld::HandleEngagement - end (go to battle)\n");
  return false;
}

// Builds the ambush pop-up and returns it without showing it. The number of lost soldiers is
// placed after the dialog is complete, because its position depends on the measured size of the
// text already there.
CDDDlgClickableImage* CDDModeWrld::NewMonkAmbushNews(CPerson* pCommander, int nLost) {
  auto* pNews = new CDDDlgClickableImage(EventBackground(kMonkAmbushPicture).c_str(), kMonkAmbushAt, kMonkAmbushPortrait,
                                         pCommander, 0, kMonkAmbushKey, kMonkAmbushText, true, false);
  // The number stands after the label, in its font; without the label, under the text.
  CPoint2i pt = kMonkAmbushText;
  int32_t nFont = 0;
  // Text blocks keep screen positions, while new blocks are placed relative to the dialog. A label
  // at 400, 300 in a dialog at 213, 171 lies at 187, 129 within it.
  auto inDialog = [pNews](const CTextBlock& b) {
    return CPoint2i(b.m_nX - pNews->m_rect.m_nLeft, b.m_nY - pNews->m_rect.m_nTop);
  };
  if (CTextBlock* pLabel = pNews->GetTextBlock(kMonkLostLabel)) {
    // The label's width and the gap are added to the right: a label at x 187 that is 90 wide puts
    // the number at 285. In the fallback below, the text's height is used instead and the number
    // goes underneath.
    pt = inDialog(*pLabel) + CPoint2i(GAME_GetTextSize(pLabel, -1, true).m_nCX + kMonkLostGap, 0);
    nFont = pLabel->m_nFontID;
  } else if (CTextBlock* pText = pNews->GetTextBlock(0)) {
    pt = inDialog(*pText) + CPoint2i(0, GAME_GetTextSize(pText, -1, true).m_nCY + kMonkLostGap);
    nFont = pText->m_nFontID;
  }
  // If neither label nor text is found, the number still appears at the text's usual place in font
  // 0.
  pNews->NewTextBlock(kMonkLostNumber, nFont, DLG_Decimal(nLost).c_str(), pt);
  return pNews;
}

// Lights the contact alert over the army and queues the prompt; nothing is fought here.
// HandleMapDialogResult starts the engagement once the player has answered, and clears the alert.
CDDDlgWrldCommandBttle* CDDModeWrld::AskToCommandBattle(CWorldArmy* pArmy, CWorldArmyList& first,
                                                        CWorldArmyList& second, CCastle* pCastle,
                                                        int32_t nDefendingGeneralID) {
  if (!pArmy || !m_pCampaignData) return nullptr;
  // The alert points at the engaging army.
  CPoint2i ptArmy;
  pArmy->GetLocation(ptArmy, true);
  PlaceAlertAtMapPoint(ptArmy);
  m_dwAlertFlags |= WRLD_ALERT_ARMY_CONTACT;
  // Irda and Ulvo show plain buttons; the other variants yes and no captions with roll-over.
  const EGameVariant v = GAME_GetVariant();
  const bool bPlain = v == EGameVariant::Irda || v == EGameVariant::Ulvo;
  const char* pszKey = GAME_IsIrda() ? "LOCALTEXT_Irda_WRLD_COMMAND_BTTLE" : "LOCALTEXT_STD_WRLD_COMMAND_BTTLE";
  auto* pPrompt = new CDDDlgWrldCommandBttleIrda(
      CPoint2i(213, 171), FindNation(m_pCampaignData->m_nPlayerNationID), &first, &second,
      g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1, pCastle, pCastle ? nDefendingGeneralID : 0,
      bPlain ? 3u : 1539u, !bPlain);
  // The army is kept by ID and not by pointer, since it may leave the map before the prompt is
  // answered. HandleMapDialogResult looks it up again from this word.
  pPrompt->m_anOwnerData[0] = pArmy->m_nID;
  // Queued behind whatever is open: it never replaces an open question.
  m_pendingDialogs.AddTail(pPrompt);
  return pPrompt;
}

bool CDDModeWrld::IsArmyFollowed(const CWorldArmy& army) { return GetScrollScene() && IsFollowedArmy(&army); }

// Takes one scrolling step and returns true if the map moved. An offset of 0, 0 means there is
// nothing left to scroll, so a caller can repeat the call until it returns false.
bool CDDModeWrld::ScrollToFollowedArmy(const CWorldArmy& army) {
  CDDScrollScene* pScene = GetScrollScene();
  const CPoint2i ptScroll = GetFollowScroll(army);
  if (!pScene || (ptScroll.m_nX == 0 && ptScroll.m_nY == 0)) return false;
  pScene->Scroll(ptScroll);
  return true;
}

// The turn may report changes while no scene is up; there is then no sprite to bring up to date.
void CDDModeWrld::OnArmyChanged(CWorldArmy& army) {
  if (m_pScene) UpdateArmySprite(&army, -1);
}

// An army that has finished its move loses the selection, and its info panel is marked as closed.
// Its sprite is updated whether it was selected or not.
void CDDModeWrld::OnArmyMoveFinished(CWorldArmy& army) {
  if (&army == m_pSelectedArmy) {
    RefreshSelection(nullptr, false);
    m_bArmyInfoPanelUp = false;
  }
  UpdateArmySprite(&army, -1);
}

CWorldBattleOutcome* CDDModeWrld::GetBattleOutcome() { return m_worldinfo.m_pBattleOutcome; }

// Holds the new report back until OnEngagementSettled, because it is built from the armies before
// the outcome touches them and must be cleaned afterwards. One report is held at a time.
void CDDModeWrld::OnEngagementReport(bool bWonView, double dEffOwn, double dEffOther, CWorldArmyList& own,
                                     CWorldArmyList& other, const std::map<int32_t, int>& killed, bool bAtCastle,
                                     int32_t nCastleID, int32_t nReportValue, int nStartOwn, int nStartOther,
                                     int nEndOwn, int nEndOther) {
  // A report still held from an earlier engagement is queued and not lost. If there is none, the
  // call gets null and does nothing.
  QueueEngagementReport(m_pPendingEngagementReport);
  m_pPendingEngagementReport = NewEngagementReport(bWonView, dEffOwn, dEffOther, own, other, killed, bAtCastle,
                                                   nCastleID, nReportValue, nStartOwn, nStartOther, nEndOwn,
                                                   nEndOther);
}

void CDDModeWrld::OnMonkAmbushNews(CPerson* pCommander, int nLost) {
  // Unlike reports, an ambush notice that was not yet shown is discarded for the newer one.
  delete m_pPendingAmbushNews;
  m_pPendingAmbushNews = NewMonkAmbushNews(pCommander, nLost);
}

// Releases what was held during the engagement in reading order: the report, then the ambush, then
// the morale boost. It has to run after the outcome was applied, so that armies and persons who
// are gone can be recognised.
void CDDModeWrld::OnEngagementSettled() {
  QueueEngagementReport(m_pPendingEngagementReport);
  m_pPendingEngagementReport = nullptr;
  if (CDDDlgClickableImage* pNews = m_pPendingAmbushNews) {
    // The member is cleared before the dialog is passed on; otherwise a later ambush would delete
    // a dialog the map already owns.
    m_pPendingAmbushNews = nullptr;
    // A commander who fell is gone with his record: the pop-up keeps his picture only.
    if (!m_pCampaignData || !m_pCampaignData->m_personList.Contains(pNews->m_pPerson)) pNews->m_pPerson = nullptr;
    ShowOrQueueDialog(pNews);
  }
  ShowPendingMoraleBoost();
}

namespace {
// The morale-boost pop-up: its text keys (by the number the rule drew) and pictures.
constexpr int kMoraleBoostTexts = 5;
constexpr int32_t kMoraleBoostBackgroundFile = 3724;
const CPoint2i kMoraleBoostAt(213, 171);
const CPoint2i kMoraleBoostPictureAt(70, 32);
const CPoint2i kMoraleBoostTextAt(65, 27);
constexpr int32_t kMoraleBoostPictureSet = 1;
constexpr int32_t kMoraleBoostPicture = 1;
// The owner word that carries the boosted army's ID from NewMoraleBoostNews to
// StartMoraleBoostEffect. Both must use the same one.
constexpr int32_t kMoraleBoostArmyWord = 1;

// Text 3 under Irda gives LOCALTEXT_Irda_WRLD_SPEC_ABILITY_MORALE_BOOST_3. The pop-up is built and
// later recognised by this same key, so both sides must go through this function.
std::string MoraleBoostKey(int nText) {
  return std::string(GAME_IsIrda() ? "LOCALTEXT_Irda" : "LOCALTEXT_STD") + "_WRLD_SPEC_ABILITY_MORALE_BOOST_" +
         std::to_string(nText);
}
}  // namespace

CDDDlgClickableImage* CDDModeWrld::NewMoraleBoostNews(const CWorldArmy& army, int nText) {
  const bool bIrda = GAME_IsIrda();
  const std::string strBackground =
      bIrda ? FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp") : EventBackground(kMoraleBoostBackgroundFile);
  auto* pNews = new CDDDlgClickableImage(strBackground.c_str(), kMoraleBoostAt, false);
  pNews->NewSprite3(FILE_AddVariantFolder(bIrda ? "images\\wrld\\dlgEventWithOptions_DialogRight.bmp"
                                                : "images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp")
                        .c_str(),
                    kMoraleBoostPictureSet, kMoraleBoostPicture, 1, 1, kMoraleBoostPictureAt.m_nX,
                    kMoraleBoostPictureAt.m_nY, 1, true);
  const std::string strKey = MoraleBoostKey(nText);
  // If the text is missing, the pop-up still appears with its picture alone.
  if (const CTextBlock* p = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(strKey.c_str()) : nullptr)
    pNews->NewTextBlockLike(0, p, kMoraleBoostTextAt);
  // The index of the text serves as the dialog's identity when it closes. It is -1 without a text
  // manager, and StartMoraleBoostEffect rejects that value.
  pNews->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(strKey.c_str()) : -1;
  pNews->m_anOwnerData[kMoraleBoostArmyWord] = army.m_nID;
  return pNews;
}

void CDDModeWrld::OnMoraleBoosted(CWorldArmy& army, int nText) {
  // The lift shows on the map at once, and again when the player has read of it.
  if (std::find(m_listArmyStatusAnims.begin(), m_listArmyStatusAnims.end(), &army) == m_listArmyStatusAnims.end())
    m_listArmyStatusAnims.push_back(&army);
  // The number is checked after the army was listed for its animation: a number outside 1 to 5
  // still shows the lift on the map but brings no pop-up.
  if (nText < 1 || nText > kMoraleBoostTexts) return;
  // Only the latest boost keeps its pop-up; an earlier one that was not yet queued is dropped,
  // though its army stays in the animation list.
  delete m_pPendingMoraleBoost;
  m_pPendingMoraleBoost = NewMoraleBoostNews(army, nText);
}

void CDDModeWrld::ShowPendingMoraleBoost() {
  if (CDDDlgClickableImage* pNews = m_pPendingMoraleBoost) {
    m_pPendingMoraleBoost = nullptr;
    m_pendingDialogs.AddTail(pNews);
  }
}

// Called for each clickable picture that closes, and picks out the morale pop-ups by comparing the
// dialog's ID with the five texts. True means that it was such a pop-up, even if its army has
// since left the map and no animation starts.
bool CDDModeWrld::StartMoraleBoostEffect(const CDDDialog& popup) {
  // Without the test for a negative ID, a dialog without a text could match a boost text that is
  // not found either.
  if (!g_pLocalTextManager || popup.m_nID < 0) return false;
  bool bBoost = false;
  for (int n = 1; n <= kMoraleBoostTexts && !bBoost; ++n)
    bBoost = g_pLocalTextManager->FindByTag(MoraleBoostKey(n).c_str()) == popup.m_nID;
  if (!bBoost) return false;
  CWorldArmy* pArmy =
      m_pCampaignData ? m_pCampaignData->m_worldArmyList.FindByID(popup.m_anOwnerData[kMoraleBoostArmyWord]) : nullptr;
  // An army still waiting for its animation is not entered a second time.
  if (pArmy && std::find(m_listArmyStatusAnims.begin(), m_listArmyStatusAnims.end(), pArmy) == m_listArmyStatusAnims.end())
    m_listArmyStatusAnims.push_back(pArmy);
  return true;
}

void CDDModeWrld::OnAskToCommandBattle(CWorldArmy& army, CWorldArmyList& first, CWorldArmyList& second,
                                       CCastle* pCastle, int32_t nDefendingGeneralID) {
  AskToCommandBattle(&army, first, second, pCastle, nDefendingGeneralID);
}

// The turn's request to fight a commanded battle. The false it passes back means that no winner is
// known yet, not that the attackers lost.
bool CDDModeWrld::OnBattleToFight(CWorldArmyList& attackers, CWorldArmyList& defenders, CWorldArmy* pMoving,
                                  bool bAtCastle, int32_t nCastleID, int32_t nReportValue, int32_t nPlayerArmyID) {
  return HandOverEngagement(attackers, defenders, pMoving, bAtCastle, nCastleID, nReportValue, nPlayerArmyID);
}
