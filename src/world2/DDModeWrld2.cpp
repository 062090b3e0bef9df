/*
 * Carries the second campaign map from its entry payload to its hand-over. The constructor takes
 * the campaign over, Init builds the scene and may already play a turn, and SpecificAction then
 * steps the map frame by frame. Mode changes go through SignalModeChange, which settles who holds
 * m_pCampaignData before the base class is told. That pointer is the shared state to watch: it
 * turns null once the campaign is passed on or deleted, so later code tests it first.
 */
#include "world2/DDModeWrld2.h"

#include <algorithm>
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/io/Log.h"
#include "menus/records/CmpgnEndInfo.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/SoundX.h"
#include "campaignturn/Wrld2Stages.h"

CDDModeWrld2::CDDModeWrld2(CDDInterModeDataObj* pData) {
  SetModeId(MODE_WRLD);
  m_turn.SetHooks(this);
  // The cast gives null for a missing payload as well as for one of another type; both end here
  // without a campaign, and Init then leaves for the main menu.
  auto* pInfo = dynamic_cast<CWorld2Info*>(pData);
  if (!pInfo) {
    LogMessage(75, "Error: invalid prevmodedata passed in\n");
    delete pData;
    return;
  }
  m_info.CopyFrom(*pInfo);
  m_nGoldSource = pInfo->m_nGoldSource;
  // pInfo points into the same object, so everything needed from it has to be copied before this
  // delete.
  delete pData;
  ApplyEntryPayload();
}

CDDModeWrld2::~CDDModeWrld2() {
  CDDModeWrld2::Release();
  // The campaign is not the map's to delete here: it leaves with the hand-over or was deleted on
  // the way to the main menu.
}

void CDDModeWrld2::DeletePendingDialogs() {
  while (CDDDialog* p = m_listPendingDialogs.PopFront()) delete p;
}

// Runs from the destructor and again from Init before a new scene is built. Each pointer is nulled
// after its delete, so a repeated call finds nothing left to free.
void CDDModeWrld2::Release() {
  // A dialog still open when the map ends goes unanswered.
  if (m_pCurrentDialog) {
    // The scene must let go of the dialog before it is deleted, or it would keep a dangling
    // pointer.
    if (m_pScene && m_pScene->GetDialog() == m_pCurrentDialog) m_pScene->ClearDialog();
    delete m_pCurrentDialog;
    m_pCurrentDialog = nullptr;
    m_bDialogOpen = false;
  }
  // m_pScene is only a second pointer to the static scene, so it is cleared rather than deleted.
  if (m_pScene == m_pStaticScene) m_pScene = nullptr;
  delete m_pStaticScene;
  m_pStaticScene = nullptr;
  DeletePendingDialogs();
}

void CDDModeWrld2::UpdateGoldIncome() { m_nGoldIncome = CWrld2Turn::GoldIncome(m_nGoldSource, m_dGoldMineFactor); }

const char* CDDModeWrld2::GetStageStartTextKey() const {
  const SWrld2Stage* pStage = Wrld2ShownStage(m_pCampaignData ? Wrld2StageFlags(*m_pCampaignData) : 0);
  return pStage ? pStage->pszStartKey : "LOCALTEXT_Brask_CMPG1_DESCRIPTION_1";
}

// Request 0 leaves for the main menu and 2 opens the menu dialog; other values, such as the
// initial -1, do nothing.
void CDDModeWrld2::CheckExitRequest() {
  if (m_nExitRequest == 0) SignalModeChange(MODE_MENU);
  else if (m_nExitRequest == 2) OpenEscMenu(false, false, true);
}

void CDDModeWrld2::PrepareNextStage() {
  if (!m_pCampaignData) return;
  // The stage moves on while the campaign is still held here; below, the pointer goes into the
  // payload and the member is nulled, leaving a single holder.
  m_turn.AdvanceStage();
  auto* pNext = new CWorld2Info;
  pNext->m_eEntryKind = WORLD2_ENTRY_NEXT_STAGE;
  pNext->m_pCampaignData = m_pCampaignData;
  pNext->m_nStageValue = m_info.m_nStageValue;
  pNext->m_bCarriedFlag = 0;
  pNext->m_nGoldSource = 0;
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pNext);
  m_pCampaignData = nullptr;
}

CDDInterModeData* CDDModeWrld2::SignalModeChange(int nNextMode) {
  // A refused change returns null before anything is touched, so the campaign stays with this
  // mode.
  if (!m_bModeChangeAllowed) return nullptr;
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  switch (nNextMode) {
    case MODE_TCTC:
      m_pCampaignData = nullptr;  // the tactics record carries it
      break;
    case MODE_WRLD:
      // Both the goal and the ended flag are needed; otherwise no next-stage payload is made and
      // the campaign stays in the member.
      if (m_turn.IsStageGoalMet() && m_turn.m_bStageEnded) PrepareNextStage();
      break;
    case MODE_MENU:
      delete m_pCampaignData;
      m_pCampaignData = nullptr;
      break;
    case MODE_CMPGNEND:
      PrepareCampaignEnd();
      break;
    default:
      break;
  }
  if (g_pRenderer) g_pRenderer->ShowLoadingScreen(true);
  CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
  if (g_pRenderer) g_pRenderer->PopCursor();
  return pRecord;
}

HRESULT CDDModeWrld2::Init() {
  m_nAttackerNationId = -1;
  m_turn.m_nEventTerritoryId = -1;
  if (!m_pCampaignData) {
    // Nothing to play: back to the main menu rather than a map of nothing.
    LogMessage(LOG_ERROR, "CDDModeWrld2::Init - no campaign data: back to the main menu\n");
    SignalModeChange(MODE_MENU);
    return 0;
  }
  Release();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  CCampaignData& c = *m_pCampaignData;
  m_turn.BuildTerritoryLinks();
  const SWrld2Stage* pStage = Wrld2ShownStage(Wrld2StageFlags(c));
  // Without a shown stage, stage 1 supplies the territory lists, so pStage can be dereferenced
  // below.
  const bool bNoStage = pStage == nullptr;
  if (bNoStage) pStage = Wrld2FindStage(WRLD2_STAGE_1);
  m_listStageTerritories.RemoveAll();
  m_listStageSideTerritories.RemoveAll();
  for (int32_t t : pStage->territories) m_listStageTerritories.AddTail(t);
  for (int32_t t : pStage->sideTerritories) m_listStageSideTerritories.AddTail(t);
  // Without a stage the regions do not exist yet: this sets the first stage's background only.
  if (bNoStage) LayoutStage1();
  m_listStageTerritories.RemoveDuplicates();
  InitInterface();
  InitScene();
  UpdateDate();

  struct Button {
    CDDRolloverCmdBtn** ppButton;
    int32_t nID;
    int32_t x;
    const char* pszKey;
  };
  const Button kButtons[] = {
      {&m_pResetButton, WRLD2_BUTTON_RESET, 785, "LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_RESET"},
      {&m_pAttackButton, WRLD2_BUTTON_ATTACK, 565, "LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_ATTACK"},
      {&m_pRestButton, WRLD2_BUTTON_REST, 675, "LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_REST"},
  };
  const std::string strOk = FILE_AddVariantFolder("images\\cmn\\cmn_btn_ok.bmp");
  for (const Button& b : kButtons) {
    *b.ppButton = m_pStaticScene->NewRolloverCmb3(strOk.c_str(), b.nID, b.nID, b.x, 735, -1, true, false,
                                                  CPoint2i(2, 2));
    SetButtonCaption(*b.ppButton, b.nID, b.pszKey, CPoint2i(0, 3));
  }
  const bool bGoal = m_turn.IsStageGoalMet();
  // Reset and rest exclude each other: reset shows once the goal is met, rest only before that and
  // only with a player nation.
  if (m_pResetButton) m_pResetButton->SetVisible(bGoal);
  if (m_pAttackButton) m_pAttackButton->SetVisible(false);
  if (m_pRestButton) m_pRestButton->SetVisible(!bGoal && c.m_nPlayerNationID != -1);
  m_pTempleButton = m_pStaticScene->NewRolloverCmb3(
      FILE_AddVariantFolder("images\\wrld2\\brask_wrld_interface_temple_btn.BMP").c_str(), WRLD2_BUTTON_TEMPLE,
      WRLD2_BUTTON_TEMPLE, 577, 11, -1, true, false, CPoint2i(2, 2));
  m_pSpaButton = m_pStaticScene->NewRolloverCmb3(
      FILE_AddVariantFolder("images\\wrld2\\brask_wrld_interface_spa_btn.BMP").c_str(), WRLD2_BUTTON_SPA,
      WRLD2_BUTTON_SPA, 567, 76, -1, true, false, CPoint2i(2, 2));
  if (m_pTempleButton) m_pTempleButton->SetVisible(false);
  if (m_pSpaButton) m_pSpaButton->SetVisible(false);

  // The mine comes first, then the income is computed, received and shown as coins; each step
  // relies on the one before.
  UpgradeGoldMine(false);
  UpdateGoldIncome();
  m_turn.ReceiveGoldIncome(m_nGoldIncome);
  CreateGoldCoins(CPoint2i(606, 370));
  PlaceNinjaIcons();
  if (g_pRenderer) g_pRenderer->PopCursor();
  if (m_info.m_eEntryKind != WORLD2_ENTRY_SAVED_GAME) ShowStartPicture();
  if (m_info.m_eEntryKind == WORLD2_ENTRY_START) m_turn.RunCastlesAtStart();
  // A met goal hands over the territories instead of playing a turn. Otherwise only a return or a
  // next stage advances the turn; a fresh start or a saved game does not. The date was written
  // before NextTurn, so it is written again.
  if (m_turn.IsStageGoalMet()) {
    m_turn.GiveStageTerritories();
  } else if (m_info.m_eEntryKind == WORLD2_ENTRY_RETURN || m_info.m_eEntryKind == WORLD2_ENTRY_NEXT_STAGE) {
    m_turn.NextTurn();
    UpdateDate();
  }
  if (g_pSoundX) {
    g_pSoundX->NewSound(FILE_AddVariantFolder("Sound\\cmn\\Music\\wrld2_bkgnd_track1.wav").c_str(), 46);
    g_pSoundX->Play(46, 1, 10000, 10000, CPoint2i());
  }
  UpdateClanInfo();
  return 0;
}

HRESULT CDDModeWrld2::SpecificAction() {
  AnimateFarmWheel();
  FadeTerritoryInfoPanel();
  CheckExitRequest();
  if (m_bFadeStartPicture && m_pScene)
    if (CDDSprite* p = m_pScene->GetSprite(WRLD2_SPRITE_START_PICTURE)) {
      // Starting from 1.0, the picture reaches 0 after 67 steps of 0.015, the last one clamped;
      // the following frame hides it.
      if (p->m_fAlpha > 0.0f && p->m_fAlpha <= 1.0f)
        p->SetAlpha(std::max(0.0f, p->m_fAlpha - 0.015f));
      else
        p->SetVisible(false);
    }
  // CheckExitRequest may have deleted the campaign earlier in this same frame, and the signalled
  // flag keeps the end from being announced twice.
  if (m_pCampaignData && !m_bModeChangeSignalled) {
    // Defeat is tested first, so a lost home castle ends the campaign even when the stage 4 goal
    // is met.
    if (m_turn.IsHomeCastleLost()) {
      SignalModeChange(MODE_CMPGNEND);
    } else if ((Wrld2StageFlags(*m_pCampaignData) & WRLD2_STAGE_4) && m_turn.IsStageGoalMet()) {
      // Set before the signal because PrepareCampaignEnd runs inside that call.
      m_bFinalVictory = true;
      SignalModeChange(MODE_CMPGNEND);
    }
  }
  // At most one waiting dialog opens per frame, and only when no other is current, so they appear
  // in queue order.
  if (!m_pCurrentDialog)
    if (CDDDialog* p = m_listPendingDialogs.PopFront()) NewDialog(p);
  return CDDMode::SpecificAction();
}
