// The lobby's armies and its hand-over to the deployment screen: the local army is bought from the
// game's gold out of the campaign's generals, with person ids of the local slot's own range; when
// the start is agreed the two armies go to the persons file both peers write alike, and the
// battle's set-up is filled from the two slots.
#include <algorithm>
#include <memory>
#include <vector>

#include "battlefield/Battlefield.h"
#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "menus/records/Player.h"
#include "multiplayer/MultiInput.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"

namespace {
// The persons file of a multiplayer battle and the saved army record.
constexpr int32_t kLobbyPersonsFile = 3733;
constexpr int32_t kLobbyArmyRecordFile = 3730;
// Unit types handed out in turn to the generals of a preset army: cavalry, archers, heavy and
// light infantry.
constexpr int32_t kLobbyTroopTypes[4] = {2, 1, 0, 4};
constexpr int32_t kLobbyMinTroops = 60;
}  // namespace

CPerson* CDDModeMultiSetup::CopyPerson(CPerson& source, int32_t nNewID) {
  CPersonList one;
  one.m_lstPersons.push_back(&source);
  const int n = one.GetSerializedSize();
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max(n, 0)));
  if (n > 0) one.SaveToBuffer(bytes.data(), n);
  one.m_lstPersons.clear();
  CPersonList copy;
  if (n <= 0 || !copy.LoadFromBuffer(bytes.data(), n) || copy.m_lstPersons.size() != 1) {
    copy.Clear(true);
    return nullptr;
  }
  CPerson* p = copy.m_lstPersons.front();
  copy.m_lstPersons.clear();
  p->m_nID = nNewID;
  // Remembered so the general lists can tell which pool general is already hired.
  p->m_nSourceID = source.m_nID;
  // The peers write the army alike: no campaign history travels with it.
  p->m_listHistoryIDs.Clear(false);
  p->m_listHeadsTaken.Clear(true);
  return p;
}

void CDDModeMultiSetup::DisbandArmy() {
  {
    plat::Lock lock(m_csArmies);
    m_listArmy.Clear(true);
  }
  m_mapGeneralCost.clear();
  m_nLeaderID = -1;
  m_nGold = m_setupInfo.m_GameInfo.m_nGold;
  ShowGold();
}

void CDDModeMultiSetup::CreatePresetArmy() {
  DisbandArmy();
  const int32_t nSlot = LocalSlot();
  if (nSlot < 0 || !m_pCampaign || !m_pLocalPlayer) return;
  const int32_t nNation = m_pLocalPlayer->m_nNationID;
  const CNation* pNation = m_pCampaign->m_nationList.GetNationByID(nNation);
  if (!pNation) return;
  // The ruler leads; the nation's other living generals follow.
  std::vector<CPerson*> candidates;
  CPerson* pRuler = pNation->GetRuler(false);
  if (pRuler) candidates.push_back(pRuler);
  for (CPerson* p : m_pCampaign->m_personList.m_lstPersons)
    if (p && p != pRuler && p->m_nNationID == nNation && p->m_nDeathYear == -1 && p->m_nBusyTurns != -1)
      candidates.push_back(p);
  {
    plat::Lock lock(m_csArmies);
    for (CPerson* pSource : candidates) {
      if (static_cast<int>(m_listArmy.m_lstPersons.size()) >= LOBBY_MAX_GENERALS || m_nGold <= 0) break;
      if (m_nNextArmyNumber >= LOBBY_ARMY_ID_SPAN) break;
      CPerson* p = CopyPerson(*pSource, ArmyIdBase(nSlot) + m_nNextArmyNumber++);
      if (!p) continue;
      const int nCost = std::max(p->GetGeneralValue(), 0);
      m_nGold -= nCost;
      m_mapGeneralCost[p->m_nID] = nCost;
      p->m_nTroopType = kLobbyTroopTypes[m_listArmy.m_lstPersons.size() % 4];
      p->m_nTroopCount = std::max(p->m_nTroopCount, kLobbyMinTroops);
      m_listArmy.m_lstPersons.push_back(p);
    }
    if (!m_listArmy.m_lstPersons.empty()) {
      CPerson* pLeader = m_listArmy.m_lstPersons.front();
      m_nLeaderID = pLeader->m_nID;
      for (CPerson* p : m_listArmy.m_lstPersons) p->m_nSuperiorID = p == pLeader ? -1 : m_nLeaderID;
    }
  }
  m_nGold = std::max(m_nGold, 0);
  ShowGold();
  plat::Lock lock(m_csArmies);
  SendArmy(-1);
}

int32_t CDDModeMultiSetup::LeaderIDOfSlot(int32_t nSlot) {
  plat::Lock lock(m_csArmies);
  if (nSlot == LocalSlot()) return m_nLeaderID;
  if (nSlot < 0 || nSlot > 1) return -1;
  const auto& persons = m_aSlotArmies[nSlot].m_lstPersons;
  if (persons.size() == 1) return persons.front()->m_nID;
  for (const CPerson* p : persons)
    if (p->m_nSuperiorID != -1) return p->m_nSuperiorID;
  return persons.empty() ? -1 : persons.front()->m_nID;
}

bool CDDModeMultiSetup::WriteBattlePersons() {
  CPersonList all;  // refers to the armies' persons
  {
    plat::Lock lock(m_csArmies);
    for (CPerson* p : m_listArmy.m_lstPersons) all.m_lstPersons.push_back(p);
    for (CPersonList& a : m_aSlotArmies)
      for (CPerson* p : a.m_lstPersons) {
        p->m_listHistoryIDs.Clear(false);
        all.m_lstPersons.push_back(p);
      }
  }
  // Ordered by id, highest first: both peers write the same bytes.
  all.m_lstPersons.sort([](const CPerson* a, const CPerson* b) { return a->m_nID > b->m_nID; });
  bool ok = false;
  {
    CFileStream fs;
    ok = FILE_Open(fs, kLobbyPersonsFile, "wb") && all.Write(fs, false);
  }
  all.m_lstPersons.clear();
  if (!ok) LogMessage(LOG_ERROR, "CDDModeMultiSetup: the battle's persons file could not be written\n");
  // The army record keeps the local army's choices for the next lobby.
  if (m_pArmyRecord && m_pLocalPlayer) {
    m_pArmyRecord->m_bBonusGoldPending = false;
    m_pArmyRecord->m_nNationID = m_pLocalPlayer->m_nNationID;
    m_pArmyRecord->m_nColour = m_pLocalPlayer->m_nColour;
    m_pArmyRecord->m_nTeam = m_pLocalPlayer->m_nTeam;
    m_pArmyRecord->m_nGold = m_nGold;
    m_pArmyRecord->m_nLeaderID = m_nLeaderID;
    plat::Lock lock(m_csArmies);
    m_pArmyRecord->Clear(false);
    for (CPerson* p : m_listArmy.m_lstPersons) m_pArmyRecord->m_lstPersons.push_back(p);
    CFileStream fs;
    if (!FILE_Open(fs, kLobbyArmyRecordFile, "wb") || !m_pArmyRecord->Write(fs))
      LogMessage(LOG_ERROR, "CDDModeMultiSetup: the army record could not be written\n");
    m_pArmyRecord->Clear(false);
  }
  return ok;
}

void CDDModeMultiSetup::FillTctcInfo(CTctcInfo& info) {
  CMultiPlayerInfoList bySlot;  // refers to the lobby's records
  int nHumans = 0, nComputers = 0;
  {
    plat::Lock lock(m_csPlayers);
    for (CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords) {
      bySlot.InsertBySlot(h);
      m_setupInfo.m_listHumanPlayers.InsertBySlot(h);
    }
    for (CMultiPlayerInfo* c : m_listComputerPlayers.m_lstRecords) {
      bySlot.InsertBySlot(c);
      m_setupInfo.m_listComputerPlayers.InsertBySlot(c);
    }
    for (int32_t s : m_listClosedSlots.m_lstValues) m_setupInfo.m_listClosedSlots.AddTail(s);
    nHumans = m_listHumanPlayers.GetCount();
    nComputers = m_listComputerPlayers.GetCount();
  }
  CMultiPlayerInfo* apArmy[2] = {nullptr, nullptr};
  for (CMultiPlayerInfo* r : bySlot.m_lstRecords)
    if ((r->m_nTeam == 0 || r->m_nTeam == 1) && !apArmy[r->m_nTeam]) apArmy[r->m_nTeam] = r;
  g_nLocalPlayerID = LocalSlot();
  info.m_nNumArmies = nHumans + nComputers;
  info.m_nBattleKind = TCTC_KIND_MULTIPLAYER;
  info.m_nPersonsFileID = kLobbyPersonsFile;
  const char* pszField = m_setupInfo.m_GameInfo.m_strBattlefield.GetString();
  info.m_strTerrainDataName.AssignText(pszField);
  info.m_MultiSetupInfo.CopyFrom(m_setupInfo);
  info.m_pCampaignData = m_pCampaign;
  int32_t u = 4;
  // Only a name this installation has is opened.
  if (MULTI_IsUsableBattlefieldName(pszField)) {
    CBattlefield field;
    (void)field.Init(pszField);
    info.m_nBattlefieldType = field.m_Info.m_nBattlefieldNumber;
    info.m_nBattlefieldParam = field.m_Info.m_nClimate;
    if (field.IsCastleBattlefield()) u = field.m_Info.m_nAttackDirection;
  }
  struct Start {
    int32_t nDir0;
    float fHeading0;
    int32_t nDir1;
    float fHeading1;
  };
  Start start{-1, 0.0f, u, 0.0f};
  switch (u) {
    case 0: start = {4, 0.0f, 0, 180.0f}; break;
    case 2: start = {6, 90.0f, 2, 270.0f}; break;
    case 4: start = {0, 180.0f, 4, 0.0f}; break;
    case 6: start = {2, 270.0f, 6, 90.0f}; break;
    default: break;
  }
  info.m_nStartDirections[0] = start.nDir0;
  info.m_Facings[0].SetHeading(start.fHeading0);
  info.m_nStartDirections[1] = start.nDir1;
  info.m_Facings[1].SetHeading(start.fHeading1);
  for (int a = 0; a < 2; ++a) {
    CMultiPlayerInfo* r = apArmy[a];
    if (!r) continue;
    const bool bComputer = !IsSlotHuman(r->m_nSlot);
    info.m_nNationIDs[a] = r->m_nNationID;
    info.m_eCivilizations[a] = 6;
    info.m_nLordIDs[a] = LeaderIDOfSlot(r->m_nSlot);
    info.m_nNationColors[a] = r->m_nColour;
    info.m_nNationFlagIDs[a] = a;
    r->m_nArmyIndex = a;
    CPlayer& player = info.m_PlayerSet.m_aPlayers[a];
    player.m_nSlot = a;
    player.m_nControlType = bComputer ? 1 : 0;
    player.m_nPlayerID = r->m_nSlot;
    player.m_nRelations[a] = 1;
    if (apArmy[1 - a]) player.m_nRelations[1 - a] = 3;
  }
  bySlot.Clear(false);
}

CDDInterModeData* CDDModeMultiSetup::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed || m_bModeChangeSignalled) return nullptr;
  if (nNextMode == MODE_TCTC) {
    (void)WriteBattlePersons();
    auto* pInfo = new CTctcInfo;
    FillTctcInfo(*pInfo);
    m_pCampaign = nullptr;  // the battle has it now
    CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
    if (pRecord)
      pRecord->SetData(pInfo);
    else
      delete pInfo;
    return pRecord;
  }
  if (nNextMode == MODE_MCREATEGAME) {
    auto* pCreate = new CMultiCreateGameInfo;
    for (int i = 0; i < 10 && m_setupInfo.m_szPlayerName[i]; ++i) pCreate->m_szPlayerName[i] = m_setupInfo.m_szPlayerName[i];
    CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
    if (pRecord)
      pRecord->SetData(pCreate);
    else
      delete pCreate;
    return pRecord;
  }
  return CDDMode::SignalModeChange(nNextMode);
}
