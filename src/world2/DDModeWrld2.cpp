/*
 * Runs the stage map from entry to hand-over. The constructor takes the campaign out of the
 * payload, Init builds the scene for the stage flag in the campaign's words and applies the income
 * and the turn, and SpecificAction then checks for defeat and victory and opens queued dialogs.
 * SignalModeChange settles who owns the campaign before the base class changes the mode.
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
#include "world2/Wrld2Stages.h"

// Returns a reference into the campaign, so assigning through it, as PrepareNextStage does,
// changes the stored stage.
uint32_t& Wrld2StageFlags(CCampaignData& c) { return c.m_aWordsA[0]; }
uint32_t& Wrld2StartPictureFlags(CCampaignData& c) { return c.m_aWordsA[1]; }
uint32_t& Wrld2EventFlags1(CCampaignData& c) { return c.m_aWordsA[2]; }
uint32_t& Wrld2EventFlags2(CCampaignData& c) { return c.m_aWordsA[3]; }
int32_t& Wrld2TurnCounter(CCampaignData& c) { return c.m_aCounters[0]; }
int32_t& Wrld2MerchantPaid(CNation& n) { return n.m_nReserved31; }

// Takes over pData and deletes it on both paths. With a payload of another type the campaign stays
// null, which Init answers by leaving for the main menu.
CDDModeWrld2::CDDModeWrld2(CDDInterModeDataObj* pData) {
  SetModeId(MODE_WRLD);
  auto* pInfo = dynamic_cast<CWorld2Info*>(pData);
  if (!pInfo) {
    LogMessage(75, "Error: invalid prevmodedata passed in\n");
    delete pData;
    return;
  }
  // The payload is copied before it is deleted; ApplyEntryPayload runs afterwards and so has only
  // the members to work from.
  m_info.CopyFrom(*pInfo);
  m_nGoldSource = pInfo->m_nGoldSource;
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

// Can run repeatedly, because the deleted pointers are nulled: Init calls it before building and
// the destructor calls it again.
void CDDModeWrld2::Release() {
  // A dialog still open when the map ends goes unanswered.
  if (m_pCurrentDialog) {
    // The scene must let go of the dialog before the delete, or it would keep a dangling pointer.
    if (m_pScene && m_pScene->GetDialog() == m_pCurrentDialog) m_pScene->ClearDialog();
    delete m_pCurrentDialog;
    m_pCurrentDialog = nullptr;
    m_bDialogOpen = false;
  }
  // m_pScene is a second pointer to the static scene, so it is cleared before that scene is
  // deleted.
  if (m_pScene == m_pStaticScene) m_pScene = nullptr;
  delete m_pStaticScene;
  m_pStaticScene = nullptr;
  DeletePendingDialogs();
}

int32_t CDDModeWrld2::GetPlayerClanId() const { return m_pCampaignData ? m_pCampaignData->m_nPlayerNationID : -1; }

CNation* CDDModeWrld2::FindNation(int32_t nID) const {
  return m_pCampaignData ? m_pCampaignData->m_nationList.GetNationByID(nID) : nullptr;
}

CCastle* CDDModeWrld2::FindCastle(int32_t nID) const {
  return m_pCampaignData ? m_pCampaignData->m_castleList.FindByID(nID) : nullptr;
}

CNation* CDDModeWrld2::GetPlayerClan() const { return FindNation(GetPlayerClanId()); }

CCastle* CDDModeWrld2::GetPlayerCapital() const {
  const CNation* p = GetPlayerClan();
  return p ? p->GetCapital() : nullptr;
}

// A gold source of 450 gives trunc(450 / 100) = 4 with the easy flag and trunc(450 / 200) = 2
// without it, at factor 1.0. A smaller factor raises the income; 1200 without the flag gives 6,
// which is cut to 5. Other variants get 0, as does a divisor that is not positive.
void CDDModeWrld2::UpdateGoldIncome() {
  double dIncome = 0.0;
  if (GAME_GetVariant() == EGameVariant::Brask) {
    const double dDivisor = m_dGoldMineFactor * ((g_dwGameFlags & GAMEFLAG_DIFFICULTY_EASY) ? 100.0 : 200.0);
    if (dDivisor > 0.0) dIncome = std::trunc(m_nGoldSource / dDivisor);
  }
  m_nGoldIncome = static_cast<int32_t>(std::clamp(dIncome, 0.0, 5.0));
}

// Goes through the stages whose flag is set and reports the first home castle in other hands. With
// no campaign or no stage flag set there is no defeat.
bool CDDModeWrld2::IsHomeCastleLost() const {
  if (!m_pCampaignData) return false;
  const uint32_t dwStage = Wrld2StageFlags(*m_pCampaignData);
  const CNation* pGoal = FindNation(WRLD2_GOAL_NATION);
  for (const SWrld2Stage& s : Wrld2StageTable()) {
    if (!(dwStage & s.dwFlag)) continue;
    const CCastle* pHome = FindCastle(s.nHomeCastle);
    if (!pGoal || !pHome) {
      // Without the clan or its home castle there is nothing that could be lost.
      LogMessage(LOG_ERROR, "CDDModeWrld2::IsHomeCastleLost - nation %d or castle %d missing\n", WRLD2_GOAL_NATION,
                 s.nHomeCastle);
      return false;
    }
    if (pHome->GetNationID() != pGoal->m_nID) return true;
  }
  return false;
}

const char* CDDModeWrld2::GetStageStartTextKey() const {
  const uint32_t dwStage = m_pCampaignData ? Wrld2StageFlags(*m_pCampaignData) : 0;
  // Later stages are tried first, so the furthest one wins if several flags are set.
  for (uint32_t f : {WRLD2_STAGE_4, WRLD2_STAGE_3A, WRLD2_STAGE_3B, WRLD2_STAGE_2, WRLD2_STAGE_1})
    if (dwStage & f) return Wrld2FindStage(f)->pszStartKey;
  return "LOCALTEXT_Brask_CMPG1_DESCRIPTION_1";
}

bool CDDModeWrld2::OwnsAnyCastle(int32_t nNationID) const {
  // FindNation also returns null without a campaign, so this check guards the castle list access
  // below.
  if (!FindNation(nNationID)) return false;
  for (const CCastle* p : m_pCampaignData->m_castleList.m_lstCastles)
    if (p && p->GetNationID() == nNationID) return true;
  return false;
}

void CDDModeWrld2::AdvanceMonths(int n) {
  if (!m_pCampaignData || n <= 0) return;
  m_pCampaignData->AdvanceMonths(n);
  // Only positive counts are lowered, and they stop at 0: 3 busy turns less 1 month leaves 2,
  // while 2 less 5 leaves 0.
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && p->m_nBusyTurns > 0) p->m_nBusyTurns = std::max(0, p->m_nBusyTurns - n);
}

void CDDModeWrld2::CheckExitRequest() {
  if (m_nExitRequest == 0) SignalModeChange(MODE_MENU);
  else if (m_nExitRequest == 2) OpenEscMenu(false, false, true);
}

// Replaces the whole stage word, leaving one flag set. After stage 2, any of the event bits 0x20,
// 0x8000 and 0x40000 leads to 3A and their absence to 3B; both lead to stage 4. Stage 4, or no
// stage, leads to stage 1.
void CDDModeWrld2::PrepareNextStage() {
  if (!m_pCampaignData) return;
  uint32_t& dwStage = Wrld2StageFlags(*m_pCampaignData);
  const uint32_t dwEvents = Wrld2EventFlags1(*m_pCampaignData);
  if (dwStage & WRLD2_STAGE_1)
    dwStage = WRLD2_STAGE_2;
  else if (dwStage & WRLD2_STAGE_2)
    dwStage = (dwEvents & (0x20 | 0x48000)) ? WRLD2_STAGE_3A : WRLD2_STAGE_3B;
  else if (dwStage & (WRLD2_STAGE_3A | WRLD2_STAGE_3B))
    dwStage = WRLD2_STAGE_4;
  else
    dwStage = WRLD2_STAGE_1;
  auto* pNext = new CWorld2Info;
  pNext->m_eEntryKind = WORLD2_ENTRY_NEXT_STAGE;
  pNext->m_pCampaignData = m_pCampaignData;
  pNext->m_nStageValue = m_info.m_nStageValue;
  pNext->m_bCarriedFlag = 0;
  pNext->m_nGoldSource = 0;
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pNext);
  // The payload carries the campaign from here on; clearing the member keeps this mode from using
  // or deleting it.
  m_pCampaignData = nullptr;
}

// Returns null and changes nothing while mode changes are not allowed. Otherwise the switch deals
// with the campaign first, so that the hand-over data is ready when the base class is called.
CDDInterModeData* CDDModeWrld2::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed) return nullptr;
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  switch (nNextMode) {
    case MODE_TCTC:
      m_pCampaignData = nullptr;  // the tactics record carries it
      break;
    case MODE_WRLD:
      // The stage advances only when its goal is met and it has also been ended.
      if (IsStageGoalMet() && m_bStageEnded) PrepareNextStage();
      break;
    case MODE_MENU:
      // Init also comes this way without a campaign, where deleting null does nothing.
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

// Builds the scene before the buttons that live in it, then pays the income, and only then
// advances the turn. Running it again rebuilds the map, as Release clears the earlier one.
HRESULT CDDModeWrld2::Init() {
  // Clears the attacker and territory of an earlier engagement.
  m_nAttackerNationId = -1;
  m_nEventTerritoryId = -1;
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
  BuildTerritoryLinks();
  const uint32_t dwStage = Wrld2StageFlags(c);
  const SWrld2Stage* pStage = nullptr;
  for (uint32_t f : {WRLD2_STAGE_4, WRLD2_STAGE_3A, WRLD2_STAGE_3B, WRLD2_STAGE_2, WRLD2_STAGE_1})
    if (!pStage && (dwStage & f)) pStage = Wrld2FindStage(f);
  const bool bNoStage = pStage == nullptr;
  // Without a stage flag the map borrows the territories of stage 1, while the stored stage word
  // stays untouched.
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

  // Holds the address of the member pointer, so that the loop below can fill in the mode's own
  // button members.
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
  // Reset and Rest exclude each other: Reset shows once the goal is met, Rest before that and only
  // with a player clan.
  const bool bGoal = IsStageGoalMet();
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

  UpgradeGoldMine(false);
  UpdateGoldIncome();
  // The sum is made in 64 bits and capped: a treasury of 2147483645 plus 5 becomes 2147483647
  // instead of overflowing. The clan info is refreshed at the end of Init and so comes after this
  // payment.
  if (CNation* pClan = GetPlayerClan())
    pClan->m_nTreasury = static_cast<int32_t>(std::min<int64_t>(int64_t{pClan->m_nTreasury} + m_nGoldIncome, INT32_MAX));
  CreateGoldCoins(CPoint2i(606, 370));
  PlaceNinjaIcons();
  if (g_pRenderer) g_pRenderer->PopCursor();
  if (m_info.m_eEntryKind != WORLD2_ENTRY_SAVED_GAME) ShowStartPicture();
  if (m_info.m_eEntryKind == WORLD2_ENTRY_START) c.m_castleList.ProcessTurn(-1, 1.0);
  // A met goal gives out the territories instead of playing another month. Otherwise only a return
  // or a next stage counts as a turn; a new start and a loaded game keep their date.
  if (IsStageGoalMet()) {
    GiveStageTerritories();
  } else if (m_info.m_eEntryKind == WORLD2_ENTRY_RETURN || m_info.m_eEntryKind == WORLD2_ENTRY_NEXT_STAGE) {
    ++Wrld2TurnCounter(c);
    AdvanceMonths(1);
    // The date was already written before the month advanced, so it is written again. The events
    // are checked last, when the turn counter and the month have moved on.
    UpdateDate();
    CheckForEvents();
  }
  if (g_pSoundX) {
    g_pSoundX->NewSound(FILE_AddVariantFolder("Sound\\cmn\\Music\\wrld2_bkgnd_track1.wav").c_str(), 46);
    g_pSoundX->Play(46, 1, 10000, 10000, CPoint2i());
  }
  UpdateClanInfo();
  return 0;
}

// The map's step for one frame. The base step runs last, after a mode change may have been
// signalled or a dialog opened.
HRESULT CDDModeWrld2::SpecificAction() {
  AnimateFarmWheel();
  FadeTerritoryInfoPanel();
  CheckExitRequest();
  if (m_bFadeStartPicture && m_pScene)
    if (CDDSprite* p = m_pScene->GetSprite(WRLD2_SPRITE_START_PICTURE)) {
      if (p->m_fAlpha > 0.0f && p->m_fAlpha <= 1.0f)
        p->SetAlpha(std::max(0.0f, p->m_fAlpha - 0.015f));
      else
        p->SetVisible(false);
    }
  // CheckExitRequest may already have signalled a change and given up the campaign, so both are
  // tested again here.
  if (m_pCampaignData && !m_bModeChangeSignalled) {
    // Defeat is tested before victory, so a lost home castle decides the frame even if the goal of
    // stage 4 is met.
    if (IsHomeCastleLost()) {
      SignalModeChange(MODE_CMPGNEND);
    } else if ((Wrld2StageFlags(*m_pCampaignData) & WRLD2_STAGE_4) && IsStageGoalMet()) {
      // Set before the signal, because SignalModeChange runs PrepareCampaignEnd at once.
      m_bFinalVictory = true;
      SignalModeChange(MODE_CMPGNEND);
    }
  }
  // Queued dialogs open one at a time, in queue order, each waiting until no other is current. A
  // popped dialog has left the queue, so DeletePendingDialogs no longer reaches it.
  if (!m_pCurrentDialog)
    if (CDDDialog* p = m_listPendingDialogs.PopFront()) NewDialog(p);
  return CDDMode::SpecificAction();
}
