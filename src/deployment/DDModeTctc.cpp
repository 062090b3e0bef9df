#include "deployment/DDModeTctc.h"

#include <cstring>

#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "campaign/CampaignData.h"
#include "engine2d/scene/Scene.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"

CDDModeTctc::CDDModeTctc(CDDInterModeDataObj* pData) {
  LogMessage(LOG_ERROR, "Entering CDDModeTctc::CDDModeTctc()\n");
  // The screen that opens this one is still the current mode while this one is made.
  const int32_t nOpener = g_nCurrentModeId;
  const bool bIrda = GAME_IsIrda();
  bool bRecord = true;
  if (auto* pInfo = dynamic_cast<CTctcInfo*>(pData)) {
    m_TctcInfo.CopyFrom(*pInfo);
    if (!bIrda) {
      CFileStream fs;
      if (FILE_Open(fs, TCTC_FILE_AUTOSAVE, "wb")) m_TctcInfo.Write(fs);
    }
  } else {
    // The last deployment record: entered again without one, the screen shows it once more. When
    // there is none to read (Irda keeps none), the screen goes back to the one that opened it,
    // which needs no record of its own to be shown again.
    CFileStream fs;
    bRecord = !bIrda && FILE_Open(fs, TCTC_FILE_AUTOSAVE, "rb") && m_TctcInfo.Read(fs);
    if (!bRecord) LogMessage(LOG_WARNING, "Error: invalid prevmodedata passed in\n");
    if (nOpener != 0 && nOpener != MODE_TCTC) m_nReturnMode = nOpener;
  }
  delete pData;
  m_pBattlefield = m_TctcInfo.m_pBattlefield;
  if (!m_pBattlefield) {
    m_pOwnBattlefield = std::make_unique<CBattlefield>();
    m_pBattlefield = m_pOwnBattlefield.get();
    // A battlefield that cannot be loaded has no map to deploy on.
    if (bRecord && !m_pOwnBattlefield->Init(m_TctcInfo.m_strTerrainDataName.GetString())) {
      LogMessage(LOG_WARNING, "CDDModeTctc::CDDModeTctc - the battlefield %s cannot be loaded\n",
                 m_TctcInfo.m_strTerrainDataName.GetString());
      bRecord = false;
    }
    if (m_TctcInfo.m_nBattleKind == TCTC_KIND_TOURNAMENT)
      for (CBattlefieldSideSetup& side : m_pBattlefield->m_Info.m_aSideSetup)
        side.m_nMaxDivisions = 12;
  }
  m_bRefused = !bRecord;
  SetModeId(MODE_TCTC);
  if (GAME_GetVariant() != EGameVariant::Ulvo) g_dwGameFlags |= 0x3;
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) g_dwGameFlags &= ~0x3u;
  for (int i = 0; i < TCTC_FORMATION_SLOTS; ++i) m_aFormationSlots[i].nSlotNumber = i;
  LogMessage(LOG_ERROR, "Exiting CDDModeTctc::CDDModeTctc()\n");
}

CDDModeTctc::~CDDModeTctc() { CDDModeTctc::Release(); }

bool CDDModeTctc::ReturnIfRefused() {
  if (!m_bRefused) return false;
  LogMessage(LOG_WARNING, "CDDModeTctc::Init - no battle to deploy: back to mode %d\n",
             m_nReturnMode);
  SignalModeChange(m_nReturnMode);
  return true;
}

CDDInterModeData* CDDModeTctc::SignalModeChange(int nNextMode) {
  LogMessage(LOG_TRACE, "Entering CDDModeTctc::SignalModeChange\n");
  if (!m_bModeChangeAllowed || m_bModeChangeSignalled) {
    LogMessage(LOG_TRACE, "Leaving CDDModeTctc::SignalModeChange\n");
    return nullptr;
  }
  if (nNextMode == MODE_BTTL || nNextMode == MODE_BTTL3D) {
    LogMessage(LOG_ERROR, "CDDModeTctc::SignalModeChange case MODE_BTTL or MODE_BTTL3D:\n");
    auto* pInfo = new CBattleInfo;
    if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
    m_pInterModeData->SetData(pInfo);
    BuildBattleInfo(*pInfo);
    if (m_pScene) m_pScene->SetCursorVisible(false);
  } else if (nNextMode == MODE_MENU) {
    LogMessage(LOG_ERROR, "CDDModeTctc::SignalModeChange case MODE_MENU:\n");
    m_TctcInfo.m_pBattlefield = nullptr;
    m_pBattlefield = nullptr;
    m_pOwnBattlefield.reset();
    m_FormationSet.Clear();
  }
  CDDInterModeData* pResult = CDDMode::SignalModeChange(nNextMode);
  LogMessage(LOG_TRACE, "Leaving CDDModeTctc::SignalModeChange\n");
  return pResult;
}

void CDDModeTctc::BuildBattleInfo(CBattleInfo& info) {
  info.m_dwFlags |= m_TctcInfo.m_dwBattleFlags;
  info.m_nPersonID = m_TctcInfo.m_nBattleFlagValue;
  info.m_bPersonFlag = m_TctcInfo.m_bBattleSwitch != 0;
  if (!m_bUseDefaultFormationList) {
    CFileStream fs;
    if (FILE_Open(fs, TCTC_FILE_CURRENT_FORMATIONS, "wb")) m_FormationSet.Write(fs);
    info.m_aArmyInfo[m_nPlayerArmyIndex].m_bShouldUseDefaultArmyFormList = false;
  }
  FillBattleInfoHeader(info);
  DeployAllArmies(info);
  CollectArmyPersons(info);
  if (info.m_pCampaignData) info.m_Date = info.m_pCampaignData->m_date;
  if (m_szReplayName[0]) {
    std::memcpy(info.m_szReplayName, m_szReplayName, sizeof info.m_szReplayName);
    info.m_szReplayName[sizeof info.m_szReplayName - 1] = 0;
    info.m_bRecordReplay = true;
  }
  info.m_nAfterBattleValue = m_TctcInfo.m_nPersonsFileID;
  // The campaign record goes with the set-up. The battle loads its own battlefield by name, so
  // the screen's battlefield stays with the screen and goes with it.
  m_TctcInfo.m_pCampaignData = nullptr;
  info.m_pBattlefield = nullptr;
}

void CDDModeTctc::FillBattleInfoHeader(CBattleInfo& info) {
  const CTctcInfo& t = m_TctcInfo;
  // A record that names its battlefield alone (the campaign map's engagement) leaves the number
  // to the battlefield this screen loaded: the battle and its replay carry the field's number.
  info.m_nBattlefieldNumber = t.m_nBattlefieldType == -1 && m_pBattlefield
                                  ? m_pBattlefield->m_Info.m_nBattlefieldNumber
                                  : t.m_nBattlefieldType;
  info.m_nWeather = t.m_nBattlefieldParam;
  info.m_nTacticsSetting = t.m_nNumArmies;
  info.m_nBattleType = t.m_nBattleKind;
  info.m_strBattlefieldName.AssignText(t.m_strTerrainDataName.GetString());
  // The record's four values in their written order become the set-up's in its own.
  info.m_anResultSetup[0] = t.m_bCastleBattle;
  info.m_anResultSetup[1] = t.m_nCastleID;
  info.m_anResultSetup[2] = t.m_nEngagementValue;
  info.m_anResultSetup[3] = t.m_nEngagementExtra;
  info.m_pCampaignData = t.m_pCampaignData;
  info.m_aIDMaps[0] = t.m_mapArmyStrength;
  info.m_aIDMaps[1] = t.m_mapArmyTroops;
  if (t.m_nBattleKind == TCTC_KIND_MULTIPLAYER && t.m_pCampaignData) {
    info.m_Date = t.m_pCampaignData->m_date;
  }
  if (GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap)
    for (int i = 0; i < 3; ++i) info.m_anBraskValues[i] = t.m_nTrailingIDs[i];
  if (info.m_pCampaignData) info.m_pCampaignData->DataLooksGood();
  const EGameVariant v = GAME_GetVariant();
  for (int a = 0; a < 4; ++a) {
    CArmyInfo& army = info.m_aArmyInfo[a];
    army.m_nNationID = t.m_nNationIDs[a];
    army.m_eCivilization = v == EGameVariant::Brask                              ? 9
                           : v == EGameVariant::Ulvo || v == EGameVariant::Pemra ? 6
                                                                                 : t.m_eCivilizations[a];
    army.m_Player = t.m_PlayerSet.m_aPlayers[a];
    army.m_nNationColor = t.m_nNationColors[a];
    army.mm_nNationFlagID = t.m_nNationFlagIDs[a];
    army.m_nLordID = t.m_nLordIDs[a];
    army.m_nMorale = t.m_nMorales[a];
  }
}

void CDDModeTctc::DeployAllArmies(CBattleInfo& info) {
  for (int a = 0; a < 4; ++a) {
    if (m_TctcInfo.m_nNationIDs[a] == -1) continue;
    if (m_TctcInfo.m_PlayerSet.m_aPlayers[a].m_nControlType == 1 || m_bAutoDeployOwnArmy)
      DeployArmy(a, info);
    else if (a == m_nPlayerArmyIndex)
      FillBattleInfoFormations(info);
    // Any other army is a human peer's: it stays as the peer sent it.
  }
}

void CDDModeTctc::CollectArmyPersons(CBattleInfo& info) {
  for (int a = 0; a < 4; ++a) {
    if (m_TctcInfo.m_nNationIDs[a] == -1) continue;
    CArmyInfo& army = info.m_aArmyInfo[a];
    for (int32_t id : army.m_nGeneralIDs) {
      if (id == -1) continue;
      // A general the screen does not know cannot be handed over.
      CPerson* pPerson = m_OwnedPersons.FindById(id);
      if (!pPerson) continue;
      if (pPerson->m_nTroopType > 8) pPerson->SetTroopType(0);
      army.m_listGenerals.AddTail(id);
      // Persons the screen read itself go with the screen: the battle has them by id only.
      if (!m_bOwnsPersons) army.m_apGenerals.push_back(pPerson);
    }
  }
  for (const CArmyInfo& army : info.m_aArmyInfo)
    for (CPerson* p : army.m_apGenerals)
      if (p) m_HandedOverPersons.AddTail(p);
}

int CDDModeTctc::CountPlacedGenerals() const {
  int n = 0;
  for (const CTctcGeneralEntry& e : m_aGeneralEntries)
    if (e.pPerson && e.nState >= 2 && e.nState <= 22) ++n;
  return n;
}

void CDDModeTctc::Release() {
  if (m_bReleased) return;
  m_bReleased = true;
  // The players set aside are the session's: only a close of the session by this screen
  // (LeaveNetworkSession) deletes them, so a screen that goes first leaves them to the session.
  m_DepartedPlayers.Clear(false);
  for (CPerson* p : m_HandedOverPersons.m_lstPersons) m_OwnedPersons.RemovePerson(p, false);
  m_HandedOverPersons.Clear(false);
  delete m_TctcInfo.m_pCampaignData;
  m_TctcInfo.m_pCampaignData = nullptr;
  // The persons the screen read itself are its own; a campaign's stay with the campaign.
  if (m_bOwnsPersons) m_OwnedPersons.Clear(true);
  m_CustomFormations.Clear(false);
  // The database's division and battalion lists may hold the player's set's formations.
  m_DatabaseFormations.m_ArmyFormations.Clear(true);
  m_DatabaseFormations.m_DivFormations.Clear(!m_bDatabaseSharesDivisions);
  m_DatabaseFormations.m_BattFormations.Clear(!m_bDatabaseSharesBattalions);
  delete m_pScene;
  m_pScene = nullptr;
  m_pOwnBattlefield.reset();
  m_pBattlefield = nullptr;
}
