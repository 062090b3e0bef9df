/*
 * Runs what the main menu's layouts share: it turns mouse and key input into a pending action, and
 * turns that action into a switch to another mode. Input only stores the action and restarts the
 * slide clock; the layout's AnimateMenu, called on every frame, carries it out later, partly
 * through DispatchCommon. SignalModeChange then builds the record the next mode needs, or refuses
 * and brings the buttons back. Closing handlers for the replay picker and the load dialog put
 * their own record in place before calling SignalModeChange. The scene is owned here through
 * m_pStaticScene, with m_pScene as a second pointer to it.
 */
#include "menus/DDModeMenu.h"

#include <cstring>
#include <string>

#include "battle/FormationDatabase.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "command/ArmyFormation.h"
#include "command/FormationSet.h"
#include "dialogs/DDDlgFileSelection.h"
#include "dialogs/DDDlgLoadGame.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "deployment/BattleSides.h"
#include "menus/records/DebriefInfo.h"
#include "menus/records/TournamentInfo.h"
#include "menus/records/World2Info.h"
#include "menus/records/WorldInfo.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/WinMessages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"
#include "shell/SoundX.h"

namespace {

constexpr int kMenuClickSound = 21;
constexpr int32_t kMenuVersionFont = 28;
// Boxes shown to the player are always logged.
constexpr uint32_t kMenuMessageBoxLogLevel = 101;

CPoint2i MenuMousePoint(LPARAM lParam) { return DLG_MousePoint(lParam); }

}  // namespace

// Takes ownership of pData and deletes it at once, so the caller must not use it afterwards.
CDDModeMenu::CDDModeMenu(CDDInterModeDataObj* pData) {
  delete pData;  // the menu keeps nothing of the way it was reached
  m_bEscMenuAllowed = false;
  SetModeId(MODE_MENU);
}

CDDModeMenu::~CDDModeMenu() { DeleteScene(); }

void CDDModeMenu::Release() { DeleteScene(); }

// Can be called again, since any earlier scene is deleted first. On false the scene object still
// exists without its background and stays owned until DeleteScene.
bool CDDModeMenu::CreateScene() {
  DeleteScene();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  const std::string strPath = FILE_AddVariantFolder("images\\menu\\Menu_Bkgnd.bmp");
  return m_pStaticScene->NewBackground(strPath.c_str()) != nullptr;
}

void CDDModeMenu::DeleteScene() {
  // The alias is cleared before the delete, and only if it points to this scene. The hovered
  // sprite is forgotten too, as it could point into the deleted scene. With everything null the
  // function does nothing, so Release followed by the destructor is harmless.
  if (m_pScene == m_pStaticScene) m_pScene = nullptr;
  delete m_pStaticScene;
  m_pStaticScene = nullptr;
  m_pHoveredSprite = nullptr;
}

// A second call before the slide has ended replaces the pending action and restarts the clock, so
// the latest input wins.
void CDDModeMenu::StartAction(int32_t nAction) {
  m_bShown = false;
  m_nPendingAction = nAction;
  m_dwAnimStart = plat::GetTime();
}

void CDDModeMenu::SlideIn() {
  m_bShown = true;
  m_nPendingAction = MENU_ACTION_NONE;
  m_dwAnimStart = plat::GetTime();
}

void CDDModeMenu::PlayMusic() {
  if (!g_pSoundX) return;
  g_pSoundX->NewSound(FILE_AddVariantFolder("Sound\\menu\\music\\menu_bkgnd_track1.wav").c_str(),
                      MENU_SOUND_MUSIC);
  g_pSoundX->Play(MENU_SOUND_MUSIC, plat::DSBPLAY_LOOPING, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN,
                  CPoint2i());
}

HRESULT CDDModeMenu::SpecificAction() {
  // The slide advances before the base class does its own work for the frame.
  AnimateMenu();
  return CDDMode::SpecificAction();
}

LRESULT CDDModeMenu::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                           LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeMenu::HandleMessage\n");
  switch (nMessage) {
    case plat::WM_KEYDOWN:
      if (wParam == plat::VK_CONTROL) m_bCtrlHeld = true;
      if (wParam == plat::VK_SHIFT) m_bShiftHeld = true;
      // Multiplayer has no entry in the button table below; this key starts it.
      if (wParam == 'M' || wParam == 'm') StartAction(MENU_ACTION_MULTIPLAYER);
      break;
    case plat::WM_KEYUP:
      if (wParam == plat::VK_CONTROL) m_bCtrlHeld = false;
      if (wParam == plat::VK_SHIFT) m_bShiftHeld = false;
      break;
    case plat::WM_MOUSEMOVE: {
      if (!m_pScene) break;
      const CPoint2i pt = MenuMousePoint(lParam);
      for (int32_t i = 0; i < MENU_BUTTON_COUNT; ++i) {
        CDDSprite* pSprite = m_pScene->GetSprite(i);
        // The flag must be tested before the cast: a sprite with an id from 0 to 5 need not be a
        // command button.
        if (!pSprite || !(pSprite->m_dwFlags & RF_CMDBTN)) continue;
        auto* pButton = static_cast<CDDCmdBtn*>(pSprite);
        if (pButton->HitTest(pt, false, false, false)) {
          pButton->SetPressed(true);
          // The sound plays only when the pointer enters a button, not on every move within it.
          if (m_nHoveredButton != i && g_pSoundX) {
            g_pSoundX->NewSound(
                FILE_AddVariantFolder("sound\\cmn\\effects\\cmnl_sfx_ClickInMainMenu.wav").c_str(),
                kMenuClickSound);
            g_pSoundX->Play(kMenuClickSound, 0, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN,
                            CPoint2i());
          }
          m_nHoveredButton = i;
        } else {
          pButton->SetPressed(false);
          // Clears the index only if it still names this button. Going from button 3 to 2, the
          // pass for 2 has already stored 2, and the pass for 3 must not wipe it. Going from 2 to
          // 3, the pass for 2 stores MENU_NO_BUTTON and the pass for 3 then stores 3.
          if (m_nHoveredButton == i) m_nHoveredButton = MENU_NO_BUTTON;
        }
      }
      break;
    }
    case plat::WM_LBUTTONDOWN: {
      if (!m_pScene) break;
      const CDDSprite* pTop =
          m_pScene->GetSpriteAtPoint(MenuMousePoint(lParam), false, nullptr, false, false);
      // Each button stores the action its label names.
      static const int32_t kActions[MENU_BUTTON_COUNT] = {
          MENU_ACTION_NEW_CAMPAIGN, MENU_ACTION_LOAD,    MENU_ACTION_REPLAYS,
          MENU_ACTION_OPTIONS,      MENU_ACTION_CREDITS, MENU_ACTION_EXIT};
      // Sprite ids and action numbers differ, hence the table: sprite 3 starts
      // MENU_ACTION_OPTIONS, which is 2, and sprite 5 starts MENU_ACTION_EXIT, which is 6. Sprites
      // outside 0 to 5, or no sprite at all, start nothing.
      if (pTop && pTop->m_nID >= 0 && pTop->m_nID < MENU_BUTTON_COUNT)
        StartAction(kActions[pTop->m_nID]);
      break;
    }
    default:
      break;
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

void CDDModeMenu::HandleEscMenuClosing(CDDDialog* pMenu) {
  CDDMode::HandleEscMenuClosing(pMenu);
  // Puts the pop-up beyond the left edge before the slide starts; layouts without that sprite skip
  // this.
  if (m_pScene)
    if (CDDSprite* pPopup = m_pScene->GetSprite(MENU_POPUP)) pPopup->SetPosition(-800, 12, false);
  SlideIn();
}

// Returns null when mode changes are not allowed or the record cannot be built. In the second case
// RefuseModeChange has already restored the menu, so a caller has nothing to undo.
CDDInterModeData* CDDModeMenu::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed) return nullptr;
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  CDDInterModeDataObj* pPayload = nullptr;
  switch (nNextMode) {
    case MODE_CMENU: {
      auto* pInfo = new CCampaignInfo;
      pInfo->m_nGameKind = m_MenuInfo.m_nGameKind;
      pPayload = pInfo;
      break;
    }
    case MODE_TOURNAMENT:
      pPayload = new CTournamentInfo;
      break;
    case MODE_DEBRIEF: {
      CCampaignData* pCampaign = CCampaignDataList::ReadStartCampaign();
      if (!pCampaign) {
        RefuseModeChange("the start master list holds no campaign 0");
        return nullptr;
      }
      // The scenario is the mission to fight; no mission came before it.
      pCampaign->m_nMissionStep = m_nScenarioNumber;
      pCampaign->m_nMissionNumber = -1;
      auto* pInfo = new CDebriefInfo;
      pInfo->m_pCampaignData = pCampaign;
      pPayload = pInfo;
      break;
    }
    case MODE_TCTC: {
      std::string strReason;
      pPayload = BuildQuickBattle(strReason);
      if (!pPayload) {
        RefuseModeChange(strReason);
        return nullptr;
      }
      LogMessage(LOG_ERROR, "%s", BATTLE_SIDES_HANDED_OVER);
      break;
    }
    default:
      break;
  }
  // Modes without a case above leave the stored record alone. The replay and load handlers rely on
  // this: they call SetData first, then come through here with MODE_BTTL3D, MODE_WRLD or
  // MODE_MISSION.
  if (pPayload) {
    if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
    m_pInterModeData->SetData(pPayload);
  }
  if (g_pRenderer) g_pRenderer->ShowLoadingScreen(true);
  CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
  if (g_pRenderer) g_pRenderer->PopCursor();
  return pRecord;
}

void CDDModeMenu::RefuseModeChange(const std::string& strReason) {
  LogMessage(LOG_ERROR, "CDDModeMenu::SignalModeChange - %s: the menu stays\n", strReason.c_str());
  // A refusal returns before the PopCursor at the end of SignalModeChange, so the wait cursor is
  // taken off here, before the message box appears.
  if (g_pRenderer) g_pRenderer->PopCursor();
  const std::string strText = "The battle cannot be set up: " + strReason + ".";
  plat::MessageBox(nullptr, strText.c_str(), "Dravolen - Error", plat::MB_OK, kMenuMessageBoxLogLevel);
  // Also resets the pending action to MENU_ACTION_NONE, so the refused one is not left waiting.
  SlideIn();
  PlayMusic();
}

void CDDModeMenu::ShowVersionLabel() {
  if (!m_pStaticScene) return;
  CTextBlock* pLeft = m_pStaticScene->NewTextBlock(14, kMenuVersionFont, u"", CPoint2i(790, 690));
  const int32_t w = pLeft ? GAME_GetTextSize(pLeft, -1, true).m_nCX : 0;
  CTextBlock* pVersion =
      m_pStaticScene->NewTextBlock(16, kMenuVersionFont, u"", CPoint2i(790 + w + 5, 690));
  if (g_pOptions) {
    g_pOptions->m_strVersionText.Assign(GAME_IsIrda() ? MENU_VERSION_IRDA : MENU_VERSION);
    GAME_WriteOptionsFile(*g_pOptions);  // logs a failure itself
    if (pVersion) pVersion->SetText(g_pOptions->m_strVersionText.GetString());
  }
  // Measured after the text is set, because the legal notice is placed below it: a height of 20
  // puts the notice at y = 690 + 20 + 5 = 715. Without the block the height counts as 0 and the
  // notice goes to 695.
  const int32_t h = pVersion ? GAME_GetTextSize(pVersion, -1, true).m_nCY : 0;
  const char* pszNotice = GAME_GetVariant() == EGameVariant::Brask ? "LOCALTEXT_Brask_COPYRIGHT"
                                                                   : "LOCALTEXT_Irda_COPYRIGHT";
  if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(pszNotice))
    m_pStaticScene->NewTextBlockLike(15, pTemplate, CPoint2i(790, 690 + h + 5));
}

void CDDModeMenu::RepairFormationDatabase() {
  // The player's database, or the one the data set ships while play has written none.
  const std::string strPath = BATTLE_FormationDatabasePath();
  if (strPath.empty()) return;
  CFormationSet set;
  // Writing back what could not be read would put an empty database over the player's
  // formations: leave the file alone instead.
  if (!BATTLE_ReadFormationDatabase(set)) {
    LogMessage(LOG_WARNING, "CDDModeMenu::RepairFormationDatabase - \"%s\" unreadable, left as it is\n",
               strPath.c_str());
    return;
  }
  for (CFormation* pFormation : set.m_ArmyFormations.m_lstFormations) {
    auto* pArmy = static_cast<CArmyFormation*>(pFormation);
    if (!pArmy || !pArmy->IsAvailable()) continue;
    for (int nSlot = 0; nSlot < ARMY_FORMATION_SLOTS; ++nSlot) {
      // A slot whose division formation exists keeps its own values. Otherwise all four fields are
      // taken from slot 0 together: if slot 3 names 57, which is not in the set, and slot 0 names
      // 12, slot 3 gets 12 with slot 0's behaviour, facing and place.
      if (set.m_DivFormations.FindByID(pArmy->m_aSlotDivFormationID[nSlot])) continue;
      pArmy->m_aSlotDivFormationID[nSlot] = pArmy->m_aSlotDivFormationID[0];
      pArmy->m_aSlotInitBehaviour[nSlot] = pArmy->m_aSlotInitBehaviour[0];
      pArmy->m_aSlotOrientation[nSlot] = pArmy->m_aSlotOrientation[0];
      pArmy->m_aptSlotPos[nSlot] = pArmy->m_aptSlotPos[0];
    }
  }
  // The repaired database is the player's own: the shipped file stays as the set's author made it.
  if (!BATTLE_WriteFormationDatabase(set))
    LogMessage(LOG_ERROR, "CDDModeMenu::RepairFormationDatabase - could not write \"%s\"\n",
               FILE_GetPlayerCopy(FILE_GetFileName(FORMATION_DATABASE_FILE_ID)).c_str());
}

// True means the action belongs to this row, not that the mode has changed, since SignalModeChange
// may still refuse. On false the layout has to handle the action itself.
bool CDDModeMenu::DispatchCommon(int32_t nAction) {
  switch (nAction) {
    case MENU_ACTION_NEW_CAMPAIGN:
      SignalModeChange(MODE_CMENU);
      return true;
    case MENU_ACTION_PAUSE_MENU:
      (void)OpenEscMenu(false, true, 1);
      return true;
    case MENU_ACTION_CREDITS:
      SignalModeChange(MODE_CREDITS);
      return true;
    case MENU_ACTION_EXIT:
      SignalModeChange(MODE_EXIT);
      return true;
    case MENU_ACTION_MULTIPLAYER:
      SignalModeChange(MODE_MCONN);
      return true;
    default:
      return false;
  }
}

void CDDModeMenu::OpenReplayPicker() {
  // The names are listed without their extension: the battle adds ".rpd" to the name it is
  // handed, so a name with one would name a file that is not there.
  const std::string strFolder = FILE_GetReplayFolder();
  NewDialog(new CDDDlgFileSelection(CPoint2i(200, 150),
                                    DLG_GetTextBlockByTag("LOCALTEXT_Irda_BTTLREPLAY_SEL_MSG"),
                                    strFolder.c_str(), "rpd", false));
}

bool CDDModeMenu::HandleReplayPickerClosing(CDDDialog* pDialog) {
  // Any other kind of dialog gives null here and returns false, so a caller can pass every closing
  // dialog in. A picker closed without a choice, or with an empty name, is turned away the same
  // way.
  auto* pPicker = dynamic_cast<CDDDlgFileSelection*>(pDialog);
  if (!pPicker || !(pPicker->m_bRandom || pPicker->m_bChosen) || !pPicker->m_szName[0])
    return false;
  auto* pBattle = new CBattleInfo;
  // The whole source array is copied, so the target must be at least as large; this stops the
  // build if either size changes the wrong way. The last byte is then set to 0 so the name always
  // ends.
  static_assert(sizeof pBattle->m_szReplayName >= sizeof pPicker->m_szName);
  std::memcpy(pBattle->m_szReplayName, pPicker->m_szName, sizeof pPicker->m_szName);
  pBattle->m_szReplayName[sizeof pBattle->m_szReplayName - 1] = 0;
  pBattle->m_bPlayReplay = true;
  // A random pick makes the battle loop through replays; a chosen one does not.
  pBattle->m_bLoopReplays = pPicker->m_bRandom;
  if (m_pInterModeData && m_bModeChangeAllowed) {
    m_pInterModeData->SetData(pBattle);
    SignalModeChange(MODE_BTTL3D);
  } else {
    // Nobody has taken the record over on this path, so it is deleted here.
    delete pBattle;
  }
  return true;
}

void CDDModeMenu::HandleLoadClosing(CDDDialog* pDialog, bool bStopMusic) {
  auto* pLoad = dynamic_cast<CDDDlgLoadGame*>(pDialog);
  // All conditions are checked before a record is requested from the dialog, and before the music
  // is stopped, so a cancelled load leaves the menu playing.
  if (!pLoad || !pLoad->m_bSlotChosen || !m_bModeChangeAllowed || !m_pInterModeData) return;
  if (bStopMusic && g_pSoundX) g_pSoundX->StopSound(MENU_SOUND_MUSIC, false);
  CDDInterModeDataObj* pPayload = nullptr;
  int nNext = MODE_WRLD;
  // The game kind decides first: a mission load goes to MODE_MISSION whatever the variant. Both
  // world records go to MODE_WRLD and differ only in type, with World2 used for Brask unless the
  // classic world map is switched on.
  if (m_MenuInfo.m_nGameKind == LOADGAME_PURPOSE_MISSION) {
    pPayload = pLoad->GetMissionInfo();
    nNext = MODE_MISSION;
  } else if (GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap) {
    pPayload = pLoad->GetWorld2Info();
  } else {
    pPayload = pLoad->GetWorldInfo();
  }
  if (!pPayload) return;  // the dialog made no record of the kind this menu hands on
  m_pInterModeData->SetData(pPayload);
  SignalModeChange(nNext);
}
