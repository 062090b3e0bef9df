// The map's reactions to its closed dialogs: a gold coin spent on an upgrade or a purchase, the
// stage end, the next turn, a castle handed over, special ninjas, ninja missions and the choice
// to yield a territory.
#include <string>

#include "battlefield/BattlefieldInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgBattleReport.h"
#include "campaigndlg/DDDlgWrldCommandBttle.h"
#include "campaigndlg/DDDlgWrldCommandBttleIrda.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"
#include "world2/DDModeWrld2.h"

namespace {

// Both refusals that use the pop-up, a full ninja house and a battlefield closed to ninjas, open
// at this one spot.
const CPoint2i kRefusalPosition(213, 171);

// The pop-up of a refused choice: the default background, no text.
CDDDialog* MakeRefusalPopup() {
  // Each call allocates a new dialog, which the callers pass on to NewDialog.
  return new CDDDlgClickableImage(FILE_AddVariantFolder("images\\wrld2\\dlg_bkgnd_default.bmp").c_str(),
                                  kRefusalPosition, true);
}

}  // namespace

// Puts a dragged icon back at pt. An id that is not in the list changes nothing, so callers need
// not check for it first. The pressed state is cleared only for sprites that are command buttons,
// as a plain sprite has none.
void CDDModeWrld2::ReturnSpriteTo(CDDSpriteList& list, int32_t nID, CPoint2i pt) {
  if (CDDSprite* p = list.FindByID(nID)) {
    p->SetPosition(pt, false);
    if (auto* b = dynamic_cast<CDDCmdBtn*>(p)) b->SetPressed(false);
  }
}

// Routes a closed dialog by its type to one handler, and the handlers then tell requests apart by
// m_nID. The result is 0 on every path, including a null dialog and a type with no handler.
int CDDModeWrld2::HandleDialogClosing(CDDDialog* pDialog) {
  if (!pDialog) return 0;
  switch (pDialog->m_nType) {
    case DIALOG_TYPE_CONFIRM:
      HandleConfirmClosing(*pDialog);
      break;
    case DIALOG_TYPE_CLICKABLE_IMAGE:
      HandlePictureClosing(*pDialog);
      break;
    case DIALOG_TYPE_COMMAND_BATTLE:
      HandleCommandBattleClosing(*pDialog);
      break;
    case DIALOG_TYPE_BATTLE_REPORT:
      HandleBattleReportClosing(*pDialog);
      break;
    case DIALOG_TYPE_MESSAGE_WITH_OPTIONS:
      // One dialog class serves two questions, so the request id picks the handler. Other ids are
      // ignored.
      if (auto* p = dynamic_cast<CDDDlgMessageWithOptions*>(pDialog)) {
        if (p->m_nID == WRLD2_REQUEST_NINJA_MISSION) HandleNinjaMission(*p);
        if (p->m_nID == WRLD2_REQUEST_FIGHT_OR_YIELD) HandleFightOrYield(*p);
      }
      break;
    default:
      break;
  }
  return 0;
}

void CDDModeWrld2::HandleCommandBattleClosing(CDDDialog& dialog) {
  auto* pPrompt = dynamic_cast<CDDDlgWrldCommandBttle*>(&dialog);
  if (!pPrompt) return;
  const auto* pCastleForm = dynamic_cast<const CDDDlgWrldCommandBttleIrda*>(pPrompt);
  const CCastle* pCastle = pCastleForm ? pCastleForm->m_pCastle : nullptr;
  // The player commands a castle battle himself; every other battle is decided on the map.
  if (pCastle && pPrompt->m_bYes) {
    SignalModeChange(MODE_TCTC);
    return;
  }
  CWorldArmyList attackers, defenders;
  attackers.AddAll(pPrompt->m_listFirstArmies);
  defenders.AddAll(pPrompt->m_listSecondArmies);
  m_turn.SimulateBattleResult(attackers, defenders, pCastle ? pCastle->m_nID : -1, 1.0);
  attackers.Clear(false);
  defenders.Clear(false);
}

void CDDModeWrld2::HandleBattleReportClosing(const CDDDialog& dialog) {
  const auto* pReport = dynamic_cast<const CDDDlgBattleReport*>(&dialog);
  if (!pReport || !m_pCampaignData || !GetPlayerClan()) return;
  m_turn.SettleBattle(pReport->m_bVictory, pReport->m_listEnemyArmies);
  // The map opens again as a return to it, unless the stage has ended and the next one begins.
  if (!(m_turn.IsStageGoalMet() && m_turn.m_bStageEnded)) {
    auto* pNext = new CWorld2Info;
    pNext->m_eEntryKind = WORLD2_ENTRY_RETURN;
    pNext->m_pCampaignData = m_pCampaignData;
    pNext->m_nStageValue = m_info.m_nStageValue;
    if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
    m_pInterModeData->SetData(pNext);
  }
  SignalModeChange(MODE_WRLD);
  // The hand-over record carries the campaign from here on.
  m_pCampaignData = nullptr;
}

void CDDModeWrld2::HandleConfirmClosing(CDDDialog& dialog) {
  auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(&dialog);
  if (!pConfirm) return;
  const bool bEventQuestion = dialog.m_bOwnerFlag;
  if (pConfirm->m_bYes) {
    if (bEventQuestion) m_turn.AnswerQuestion(dialog.m_nID, true);
    if (dialog.m_nID == WRLD2_REQUEST_ENGAGEMENT) HandleEngagementData();
    if (dialog.m_nID == WRLD2_REQUEST_SPEND_COIN) SpendCoin();
    return;
  }
  if (bEventQuestion) m_turn.AnswerQuestion(dialog.m_nID, false);
  if (dialog.m_nID != WRLD2_REQUEST_SPEND_COIN) return;
  // Refused: the coin goes back to where it was taken from.
  if (m_nSpentCoinId == -1) {
    LogMessage(LOG_ERROR, "CDDModeWrld2::HandleDialogClosing - a refused spending without a coin\n");
    return;
  }
  ReturnSpriteTo(m_listGoldCoins, m_nSpentCoinId, m_ptCoinDragStart);
  m_nSpentCoinId = -1;
}

void CDDModeWrld2::SpendCoin() {
  CDDSprite* pCoin = m_listGoldCoins.FindByID(m_nSpentCoinId);
  m_nSpentCoinId = -1;
  if (!m_pCoinTarget || !GetPlayerClan()) return;
  const int32_t nTarget = m_pCoinTarget->m_nID;
  auto TakeCoin = [&] {
    if (!pCoin) return;
    pCoin->SetVisible(false);
    m_listGoldCoins.Remove(pCoin);
  };
  auto PayOne = [&] { m_turn.PayCoin(); };
  switch (nTarget) {
    case WRLD2_BUTTON_FARM: TakeCoin(); UpgradeFarm(); PayOne(); break;
    case WRLD2_BUTTON_BARRACK: TakeCoin(); UpgradeBarrack(); PayOne(); break;
    case WRLD2_BUTTON_GOLD_MINE: TakeCoin(); UpgradeGoldMine(true); PayOne(); break;
    case WRLD2_BUTTON_CITY_HALL: TakeCoin(); UpgradeCityHall(); PayOne(); break;
    case WRLD2_BUTTON_BLACKSMITH: TakeCoin(); UpgradeBlacksmith(); PayOne(); break;
    case WRLD2_BUTTON_BUY_SOLDIERS: TakeCoin(); BuySoldiers(true); UpdateMerchantLabels(m_pCoinTarget); break;
    case WRLD2_BUTTON_BUY_HORSES: TakeCoin(); BuyHorses(true); UpdateMerchantLabels(m_pCoinTarget); break;
    case WRLD2_BUTTON_BUY_RIFLES: TakeCoin(); BuyRifles(true); UpdateMerchantLabels(m_pCoinTarget); break;
    case WRLD2_BUTTON_NINJA:
      if (m_listNinjas.GetCount() < 5) {
        TakeCoin();
        UpgradeNinja(false);
        PayOne();
      } else {
        // The ninja house is full: the coin stays the player's.
        CDDDialog* pPopup = MakeRefusalPopup();
        if (pCoin) {
          pCoin->SetPosition(m_ptCoinDragStart, false);
          if (auto* b = dynamic_cast<CDDCmdBtn*>(pCoin)) b->SetPressed(false);
          pCoin->SetVisible(true);
          if (!m_listGoldCoins.FindByID(pCoin->m_nID)) m_listGoldCoins.Add(pCoin);
        }
        NewDialog(pPopup);
      }
      break;
    default:
      return;
  }
  LayoutGoldCoins();
}

void CDDModeWrld2::HandlePictureClosing(const CDDDialog& dialog) {
  switch (dialog.m_nID) {
    case WRLD2_REQUEST_STAGE_END:
      if (m_turn.IsStageGoalMet()) {
        if (m_pResetButton) m_pResetButton->SetVisible(true);
        if (m_pAttackButton) m_pAttackButton->SetVisible(false);
        if (m_pRestButton) m_pRestButton->SetVisible(false);
        m_turn.GiveStageTerritories();
      }
      break;
    case WRLD2_REQUEST_NEXT_TURN:
      SignalModeChange(MODE_WRLD);
      break;
    case WRLD2_REQUEST_TRANSFER_CASTLE: {
      CCastle* pCastle = FindCastle(m_turn.m_nSelectedCastleId);
      if (!pCastle) {
        LogMessage(LOG_ERROR, "CDDModeWrld2::HandleDialogClosing - castle %d to hand over is missing\n",
                   m_turn.m_nSelectedCastleId);
        break;
      }
      m_turn.ChangeCityClan(pCastle, GetPlayerClanId(), true, false, nullptr);
      break;
    }
    case WRLD2_REQUEST_SPECIAL_NINJA_A:
    case WRLD2_REQUEST_SPECIAL_NINJA_B:
      UpgradeNinja(true);
      break;
    default:
      break;
  }
}

// Options 2 and 3 send the selected ninja on a mission against the selected region's castle;
// option 1 against the region's battlefield, when that battlefield allows it.
void CDDModeWrld2::HandleNinjaMission(const CDDDlgMessageWithOptions& dialog) {
  CDDSprite* pIcon = m_listNinjas.FindByID(m_nSelectedNinjaId);
  if (!dialog.m_bConfirmed) {
    if (pIcon) ReturnSpriteTo(m_listNinjas, m_nSelectedNinjaId, m_ptNinjaDragStart);
    m_nSelectedNinjaId = -1;
    return;
  }
  const int nOption = dialog.m_nResultOption;
  if (nOption < 1 || nOption > 3) return;
  if (!pIcon || !m_pSelectedRegion) {
    LogMessage(LOG_ERROR, "CDDModeWrld2::HandleDialogClosing - a ninja mission without ninja or region\n");
    m_nSelectedNinjaId = -1;
    return;
  }
  const int32_t nIconID = pIcon->m_nID;
  const int32_t nTerritory = m_pSelectedRegion->m_nID - WRLD2_SPRITE_REGION;
  const CTerritory* t = m_pCampaignData ? m_pCampaignData->m_territoryList.FindById(nTerritory) : nullptr;
  m_nNinjaMissionPersonId = nIconID - WRLD2_SPRITE_NINJA;
  if (nOption == 1 && !BattlefieldAllowsNinjas(t)) {
    CDDDialog* pPopup = MakeRefusalPopup();
    ReturnSpriteTo(m_listNinjas, nIconID, m_ptNinjaDragStart);
    m_nSelectedNinjaId = -1;
    NewDialog(pPopup);
    return;
  }
  if (nOption != 3) SetNinjaBusyTurns(9);
  pIcon->SetVisible(false);
  m_listNinjas.Remove(pIcon);
  if (m_pScene) m_pScene->DeleteSprite(nIconID, true);
  m_ptNextNinjaIcon.m_nX -= 40;
  m_nSelectedNinjaId = -1;
  static const uint32_t kMissionBits[] = {0x400, 0x800, 0x2};
  m_dwNinjaMissionFlags |= kMissionBits[nOption - 1];
  // The battlefield mission aims at the territory, the others at its castle.
  const int32_t nTarget = nOption == 1 ? nTerritory : (t ? t->m_nCastleID : -1);
  m_bNinjaMissionResult = m_turn.StartMission(m_nNinjaMissionPersonId, m_dwNinjaMissionFlags, nTarget);
  m_nNinjaMissionTerritoryId = nTerritory;
}

// Reads the head of the territory's terrain file and answers true only if every slot on every side
// is open; a single closed slot refuses the mission.
bool CDDModeWrld2::BattlefieldAllowsNinjas(const CTerritory* pTerritory) {
  // The defaults (every slot open) hold for a missing territory, a file that does not open and a
  // head of another version or cut short.
  CBattlefieldInfo info;
  if (pTerritory) {
    const std::string strPath =
        std::string(FILE_GetTerrainFolder()) + pTerritory->GetTerrainDataName(-1) + ".ted";
    CFileStream fs;
    if (fs.Open(strPath.c_str(), "rb")) {
      // A failed read may leave some slots already changed, so Reset brings the defaults back
      // before the test.
      if (!info.ReadHeadInfoSection(fs)) info.Reset();
      fs.Close();
    }
  }
  for (const CBattlefieldSideSetup& side : info.m_aSideSetup)
    for (bool bOpen : side.m_abSlotsOpen)
      if (!bOpen) return false;
  return true;
}

void CDDModeWrld2::HandleFightOrYield(const CDDDlgMessageWithOptions& dialog) {
  if (dialog.m_nResultOption == 1) {
    // Fight in the field: on one of the stage's side territories.
    m_turn.m_nEventTerritoryId = m_listStageSideTerritories.GetRandom();
    m_turn.m_nSelectedCastleId = -1;
  }
  if (dialog.m_nResultOption == 1 || dialog.m_nResultOption == 2) {
    HandleEngagementData();
    return;
  }
  // Yield: the territory goes to the attacker.
  if (dialog.m_nResultOption == 3) m_turn.YieldTerritory(m_nAttackerNationId);
}
