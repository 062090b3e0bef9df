#include "app/ModeFactory.h"

#include <cstring>

#include "afterbattle/DDModeAfbtBrask.h"
#include "afterbattle/DDModeAfbtIrda.h"
#include "afterbattle/DDModeAfbtUlvo.h"
#include "app/GameMain.h"
#include "battle/DDModeBattle3D.h"
#include "campaign/CampaignData.h"
#include "deployment/DDModeTctcBrask.h"
#include "deployment/DDModeTctcIrda.h"
#include "deployment/DDModeTctcUlvo.h"
#include "dialogs/DDDlgEscMenu.h"
#include "foundation/io/Log.h"
#include "menus/DDModeCLoad.h"
#include "menus/DDModeCMenu.h"
#include "menus/DDModeCmpgnEnd.h"
#include "menus/DDModeCmpgnEndIrda.h"
#include "menus/DDModeDebrief.h"
#include "menus/DDModeEvent.h"
#include "menus/DDModeMenu.h"
#include "menus/DDModeMission.h"
#include "menus/DDModeStartScreens.h"
#include "menus/DDModeTournament.h"
#include "menus/records/WorldInfo.h"
#include "multiplayer/DDModeMultiConnect.h"
#include "multiplayer/DDModeMultiCreateGame.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "platform/MessageBox.h"
#include "shell/DDMode.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "worldmap/DDModeWrld.h"
#include "world2/DDModeWrld2.h"

namespace {

ModeCreator s_pfnTestCreator = nullptr;

// Level of the error boxes in the log: they are shown to the player, so they are always kept.
constexpr uint32_t kMessageBoxLogLevel = 101;

void ShowInvalidMode() {
  plat::MessageBox(nullptr, "Invalid Mode specified", "Dravolen - Error", plat::MB_OK,
                   kMessageBoxLogLevel);
}

// What is logged before some of the classes are created.
const char* CreationLogLine(const char* pszClass) {
  static const char* const kLines[][2] = {
      {"CDDModeTctcBrask", "Calling new CDDModeTctcBrask()\n"},
      {"CDDModeTctcUlvo", "Calling new CDDModeTctcUlvo()\n"},
      {"CDDModeTctcIrda", "Calling new CDDModeTctcIrda()\n"},
      {"CDDModeAfbtBrask", "Calling new CDDModeAfbtBrask()\n"},
      {"CDDModeAfbtUlvo", "Calling new CDDModeAfbtUlvo()\n"},
      {"CDDModeAfbtIrda", "Calling new CDDModeAfbtIrda()\n"},
      {"CDDModeCMenuIrda", "Calling CDDModeCMenuIrda()\n"},
      {"CDDModeCMenuUlvo", "Calling new CDDModeCMenuUlvo()\n"},
      {"CDDModeDebriefUlvo", "Calling new CDDModeDebriefUlvo()\n"},
  };
  for (const auto& line : kLines)
    if (std::strcmp(line[0], pszClass) == 0) return line[1];
  return nullptr;
}

// The screens of the game register here as they join it: one case per mode id, creating the
// class GAME_GetModeClassName names for the running variant. Null: the class is not built yet.
// The payload of the last mode's record for the new mode's constructor; the record goes.
CDDInterModeDataObj* TakePayload(CDDInterModeData* pRecord) {
  CDDInterModeDataObj* pData = pRecord ? pRecord->DetachData() : nullptr;
  delete pRecord;
  return pData;
}

CDDMode* CreateMode(int nModeId, const char* pszClass, CDDInterModeData* pRecord) {
  switch (nModeId) {
    case MODE_MENU:
      if (std::strcmp(pszClass, "CDDModeMenuIrda") == 0)
        return new CDDModeMenuIrda(TakePayload(pRecord));
      if (std::strcmp(pszClass, "CDDModeMenuUlvo") == 0)
        return new CDDModeMenuUlvo(TakePayload(pRecord));
      return new CDDModeMenuBrask(TakePayload(pRecord));
    case MODE_LOGO:
      return new CDDModeLogo(TakePayload(pRecord));
    case MODE_INTRO:
      return new CDDModeIntro(TakePayload(pRecord));
    case MODE_DUAL:
      return new CDDModeDual(TakePayload(pRecord));
    case MODE_CREDITS:
      return new CDDModeCredits(TakePayload(pRecord));
    case MODE_DMENU:
      return new CDDModeDMenu(TakePayload(pRecord));
    case MODE_EXIT:
      return new CDDModeExit(TakePayload(pRecord));
    case MODE_BTTL3D:
      return new CDDModeBattle3D(TakePayload(pRecord));
    case MODE_AFBT:
      // The after-battle screen takes its payload out of the record itself.
      if (std::strcmp(pszClass, "CDDModeAfbtBrask") == 0) return new CDDModeAfbtBrask(pRecord);
      if (std::strcmp(pszClass, "CDDModeAfbtIrda") == 0) return new CDDModeAfbtIrda(pRecord);
      if (std::strcmp(pszClass, "CDDModeAfbtUlvo") == 0) return new CDDModeAfbtUlvo(pRecord);
      return nullptr;
    case MODE_TOURNAMENT:
      return new CDDModeTournament(TakePayload(pRecord));
    case MODE_TCTC:
      if (std::strcmp(pszClass, "CDDModeTctcBrask") == 0)
        return new CDDModeTctcBrask(TakePayload(pRecord));
      if (std::strcmp(pszClass, "CDDModeTctcUlvo") == 0) return new CDDModeTctcUlvo(TakePayload(pRecord));
      if (std::strcmp(pszClass, "CDDModeTctcIrda") == 0) return new CDDModeTctcIrda(TakePayload(pRecord));
      return nullptr;
    case MODE_WRLD:
      if (std::strcmp(pszClass, "CDDModeWrld") == 0) return new CDDModeWrld(TakePayload(pRecord));
      if (std::strcmp(pszClass, "CDDModeWrld2") == 0) return new CDDModeWrld2(TakePayload(pRecord));
      return nullptr;
    // The multiplayer screens.
    case MODE_MCONN:
      return new CDDModeMultiConnect(TakePayload(pRecord));
    case MODE_MCREATEGAME:
      return new CDDModeMultiCreateGame(TakePayload(pRecord));
    case MODE_MSETUP:
      return new CDDModeMultiSetup(TakePayload(pRecord));
    case MODE_CMENU:
      if (std::strcmp(pszClass, "CDDModeCMenuIrda") == 0) return new CDDModeCMenuIrda(TakePayload(pRecord));
      if (std::strcmp(pszClass, "CDDModeCMenuUlvo") == 0) return new CDDModeCMenuUlvo(TakePayload(pRecord));
      return nullptr;
    case MODE_MISSION:
      if (std::strcmp(pszClass, "CDDModeMissionIrda") == 0) return new CDDModeMissionIrda(TakePayload(pRecord));
      if (std::strcmp(pszClass, "CDDModeMissionUlvo") == 0) return new CDDModeMissionUlvo(TakePayload(pRecord));
      return nullptr;
    case MODE_CLOAD:
      return new CDDModeCLoad(TakePayload(pRecord));
    case MODE_EVENT:
      if (std::strcmp(pszClass, "CDDModeEventUlvo") == 0) return new CDDModeEventUlvo(TakePayload(pRecord));
      return nullptr;
    case MODE_DEBRIEF:
      if (std::strcmp(pszClass, "CDDModeDebriefUlvo") == 0) return new CDDModeDebriefUlvo(TakePayload(pRecord));
      return nullptr;
    case MODE_CMPGNEND:
      if (std::strcmp(pszClass, "CDDModeCmpgnEndUlvo") == 0) return new CDDModeCmpgnEndUlvo(TakePayload(pRecord));
      if (std::strcmp(pszClass, "CDDModeCmpgnEndIrda") == 0) return new CDDModeCmpgnEndIrda(TakePayload(pRecord));
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

void GAME_SetModeCreatorForTests(ModeCreator pfnCreator) { s_pfnTestCreator = pfnCreator; }

const char* GAME_GetModeClassName(int nModeId) {
  const EGameVariant v = GAME_GetVariant();
  const bool bIrda = v == EGameVariant::Irda;
  const bool bUlvo = v == EGameVariant::Ulvo;
  switch (nModeId) {
    case MODE_LOGO:
      return "CDDModeLogo";
    case MODE_INTRO:
      return "CDDModeIntro";
    case MODE_BTTL3D:
      return "CDDModeBattle3D";
    case MODE_TCTC:
      return bIrda ? "CDDModeTctcIrda" : bUlvo ? "CDDModeTctcUlvo" : "CDDModeTctcBrask";
    case MODE_WRLD:
      return v == EGameVariant::Brask && !g_bBuildClassicWorldMap ? "CDDModeWrld2" : "CDDModeWrld";
    case MODE_AFBT:
      return bIrda ? "CDDModeAfbtIrda" : bUlvo ? "CDDModeAfbtUlvo" : "CDDModeAfbtBrask";
    case MODE_CLOAD:
      return "CDDModeCLoad";
    case MODE_DUAL:
      return "CDDModeDual";
    case MODE_CREDITS:
      return "CDDModeCredits";
    case MODE_CMENU:
      return bUlvo ? "CDDModeCMenuUlvo" : "CDDModeCMenuIrda";
    case MODE_DMENU:
      return "CDDModeDMenu";
    case MODE_MENU:
      return bIrda ? "CDDModeMenuIrda" : bUlvo ? "CDDModeMenuUlvo" : "CDDModeMenuBrask";
    case MODE_EXIT:
      return "CDDModeExit";
    case MODE_CMPGNEND:
      return bIrda ? "CDDModeCmpgnEndIrda" : "CDDModeCmpgnEndUlvo";
    case MODE_MCONN:
      return "CDDModeMultiConnect";
    case MODE_MCREATEGAME:
      return "CDDModeMultiCreateGame";
    case MODE_MSETUP:
      return "CDDModeMultiSetup";
    case MODE_MISSION:
      return bUlvo ? "CDDModeMissionUlvo" : "CDDModeMissionIrda";
    case MODE_EVENT:
      return bIrda ? "" : "CDDModeEventUlvo";
    case MODE_DEBRIEF:
      return bIrda || v == EGameVariant::Ozul ? "" : "CDDModeDebriefUlvo";
    case MODE_TOURNAMENT:
      return bIrda || v == EGameVariant::Ozul ? "" : "CDDModeTournament";
    default:
      return nullptr;  // 0, 3, 19, negative, above 23
  }
}

namespace {

// A campaign-map entry hands its campaign to the map, which adopts it; the entry never owns it.
// When no map takes the record, the campaign the entry's kind hands over goes with it.
void DeleteUntakenCampaign(CDDInterModeData* pRecord) {
  auto* pEntry = dynamic_cast<CWorldInfo*>(pRecord ? pRecord->m_pData : nullptr);
  if (!pEntry) return;
  CCampaignData** ppCampaign = nullptr;
  switch (pEntry->m_eEntryKind) {
    case WORLD_ENTRY_NEW_CAMPAIGN:
      ppCampaign = pEntry->m_ppNewCampaign;
      break;
    case WORLD_ENTRY_CONTINUED:
      ppCampaign = pEntry->m_ppContinuedCampaign;
      break;
    case WORLD_ENTRY_BATTLE_RETURN:
      ppCampaign = &pEntry->m_pCampaignData;
      break;
    default:
      break;
  }
  if (!ppCampaign) return;
  delete *ppCampaign;
  *ppCampaign = nullptr;
}

// Creates the mode of the id with the record and makes it current; null (with the record
// deleted) without a mode. The caller holds g_csCurrentMode.
CDDMode* PublishNewMode(int nNewMode, CDDInterModeData* pInterModeData) {
  LogMessage(LOG_TRACE, "::GAME_InitMode(nNewMode=%d)\n", nNewMode);
  g_pCurrentMode = nullptr;
  const char* pszClass = GAME_GetModeClassName(nNewMode);
  CDDMode* pMode = nullptr;
  if (pszClass && *pszClass) {
    if (const char* pszLine = CreationLogLine(pszClass)) LogMessage(LOG_ERROR, "%s", pszLine);
    pMode = s_pfnTestCreator ? s_pfnTestCreator(nNewMode, pszClass, pInterModeData)
                             : CreateMode(nNewMode, pszClass, pInterModeData);
    if (!pMode) ShowInvalidMode();  // a screen the game does not have yet
  } else if (!pszClass) {
    ShowInvalidMode();
  }
  if (!pMode) {  // nobody took it over
    DeleteUntakenCampaign(pInterModeData);
    delete pInterModeData;
  }
  g_pCurrentMode = pMode;
  return pMode;
}

}  // namespace

// Init runs with the mode already current and without the mode lock: a mode that hosts or joins
// a session in Init waits for the session's callbacks, which reach it through the lock.
HRESULT GAME_InitMode(int nNewMode, CDDInterModeData* pInterModeData) {
  CDDMode* pMode;
  {
    plat::Lock lock(g_csCurrentMode);
    pMode = PublishNewMode(nNewMode, pInterModeData);
  }
  return pMode ? pMode->Init() : 0;
}

HRESULT GAME_ChangeModes(int nNextMode) {
  GAME_WaitForLocalTexts();
  CDDMode* pNew;
  {
    // No callback runs in the old mode while it is deleted, nor sees the new one half made.
    plat::Lock lock(g_csCurrentMode);
    CDDMode* pOld = g_pCurrentMode;
    LogMessage(LOG_TRACE, "::GAME_ChangeModes(old mode:%d, new mode:%d)\n",
               pOld ? pOld->m_nModeId : 0, nNextMode);
    CDDInterModeData* pRecord = nullptr;
    if (pOld) {
      pRecord = pOld->m_pInterModeData;
      pOld->m_pInterModeData = nullptr;
      LogMessage(LOG_TRACE, "::GAME_ReleaseCurrentMode() - current mode=%d\n", pOld->m_nModeId);
      g_pCurrentMode = nullptr;
      delete pOld;
    }
    pNew = PublishNewMode(nNextMode, pRecord);
  }
  return pNew ? pNew->Init() : 0;
}

namespace {

// The pause menu of the running variant for the mode: the mission screen of the Brask, Pemra and
// Ozul builds has the Irda menu; the column menus learn the opener's mode where it matters to them
// (the battle, deployment, campaign map, after-battle and debriefing screens). The column menus
// save the campaign the mode hands over; the Irda menu saves only over the campaign map.
CDDDialog* CreateEscMenu(CDDMode& mode, bool bSaveAllowed, bool bLoadAllowed, int nLoadTarget) {
  GAME_WaitForLocalTexts();
  CDDDlgEscMenu* pMenu = nullptr;
  const int nMode = mode.m_nModeId;
  const bool bKnownOpener = nMode == MODE_BTTL3D || nMode == MODE_TCTC || nMode == MODE_WRLD ||
                            nMode == MODE_AFBT || nMode == MODE_DEBRIEF;
  const int32_t nOpener = bKnownOpener ? nMode : 0;
  CCampaignData* pCampaign = mode.GetCampaignForPauseMenu();
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Irda || (v != EGameVariant::Ulvo && nMode == MODE_MISSION))
    pMenu = new CDDDlgEscMenuIrda(bSaveAllowed, bLoadAllowed,
                                  nMode == MODE_WRLD ? pCampaign : nullptr);
  else if (v == EGameVariant::Ulvo)
    // The Ulvo menu gets a campaign only from the after-battle and mission screens.
    pMenu = new CDDDlgEscMenuUlvo(bSaveAllowed, bLoadAllowed, nMode == MODE_WRLD ? nullptr : pCampaign,
                                  nMode == MODE_MISSION ? MODE_MISSION : nOpener);
  else
    pMenu = new CDDDlgEscMenuBrask(bSaveAllowed, bLoadAllowed, pCampaign, nOpener);
  pMenu->m_nLoadTarget = nLoadTarget;
  return pMenu;
}

SEscMenuResult TakeEscMenuResult(CDDDialog& menu) {
  SEscMenuResult result;
  auto* pMenu = dynamic_cast<CDDDlgEscMenu*>(&menu);
  if (!pMenu) return result;
  result.bMainMenu = pMenu->m_bReturnToMainMenu;
  result.pWorldLoad = pMenu->TakeWorldLoadData();
  result.pMission = pMenu->TakeMissionData();
  return result;
}

}  // namespace

void GAME_RegisterEscMenu() { MODE_SetEscMenuMaker(CreateEscMenu, TakeEscMenuResult); }
