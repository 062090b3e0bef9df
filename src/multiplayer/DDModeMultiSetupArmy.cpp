// The lobby's armies and its hand-over to the deployment screen: the local army is bought from the
// game's gold out of the campaign's generals, with person ids of the local slot's own range; when
// the start is agreed the two armies go to the persons file both peers write alike, and the
// battle's set-up is filled from the two slots.
#include <algorithm>
#include <memory>
#include <vector>

#include "battlefield/Battlefield.h"
#include "battlefield/TctcInfo.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "campaign/CampaignData.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "menus/records/Player.h"
#include "multiplayer/MultiInput.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"

namespace {
// The persons file of a multiplayer battle and the saved army record.
constexpr int32_t kLobbyPersonsFile = 3733;
constexpr int32_t kLobbyArmyRecordFile = 3730;
// The share of a general's full strength one press of the refill button adds.
constexpr int kLobbyRefillPercent = 25;
// Bit of the second game-flags word that lets the saved army record become the lobby's army.
constexpr uint32_t kLobbyArmyRecordSwitch = 0x100;
// The unit types an army's generals are given troops of, in this order: cavalry, archers, heavy
// and light infantry.
constexpr int32_t kLobbyTroopTypes[4] = {2, 4, 1, 0};
}  // namespace

CPerson* CDDModeMultiSetup::CreateArmyGeneral(CPerson& source, int32_t nNewID) {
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
  // The copy keeps the name keys of the person it was made from.
  if (p->m_nTextID == -1) p->m_nTextID = source.m_nID;
  // The peers write the army alike: no campaign history travels with it.
  p->m_listHistoryIDs.Clear(false);
  p->m_listHeadsTaken.Clear(true);
  return p;
}

void CDDModeMultiSetup::DisbandArmy() {
  {
    plat::Lock lock(m_csArmies);
    // The troops go back to the reserves they were drawn from.
    for (CPerson* p : m_listArmy.m_lstPersons) {
      CCastle* pCastle = BaseCastleOf(*p);
      if (pCastle && p->m_nTroopType >= 0 && p->m_nTroopType <= 4 && p->m_nTroopType != 3 && p->m_nTroopCount > 0)
        pCastle->AddTroopsOfUnitType(p->m_nTroopType, p->m_nTroopCount);
    }
    m_listArmy.Clear(true);
  }
  m_mapGeneralCost.clear();
  m_nLeaderID = -1;
  m_nGold = m_setupInfo.m_GameInfo.m_nGold;
  ShowGold();
}

CCastle* CDDModeMultiSetup::BaseCastleOf(const CPerson& general) const {
  // Looked up by id: the army's copies are not linked into the campaign.
  return m_pCampaign && general.m_nBaseCastleID != -1 ? m_pCampaign->m_castleList.FindByID(general.m_nBaseCastleID)
                                                      : nullptr;
}

int32_t CDDModeMultiSetup::NextPersonID() {
  const int32_t nSlot = LocalSlot();
  if (nSlot < 0 || m_nNextArmyNumber >= LOBBY_ARMY_ID_SPAN) return -1;
  return ArmyIdBase(nSlot) + m_nNextArmyNumber++;
}

void CDDModeMultiSetup::FillAvailableGenerals() {
  m_listAvailableGenerals.Clear(false);
  if (m_pCampaign && m_pLocalPlayer)
    m_pCampaign->m_personList.CollectHistoricalPersonsOfNation(m_listAvailableGenerals, m_pLocalPlayer->m_nNationID,
                                                               true);
}

void CDDModeMultiSetup::RefillCapitalTroops() {
  if (!m_pCampaign) return;
  // A full troop of each type twelve times over, fewer of the rarer types.
  const double kShares[5] = {1.0, 0.25, 0.2, 0.08, 1.0};
  for (CNation* pNation : m_pCampaign->m_nationList.m_lstNations) {
    if (!pNation || pNation->IsSpecialNation()) continue;
    CCastle* pCapital = pNation->GetCapital();
    if (!pCapital || pCapital->IsSpecialCastle()) continue;
    for (int t = 0; t < 5; ++t)
      *pCapital->GetUnitTypePool(t) = static_cast<int32_t>(12 * GetMaxTroopsOfUnitType(t) * kShares[t]);
  }
}

void CDDModeMultiSetup::SetLeader(CPerson* pLeader) {
  m_nLeaderID = pLeader ? pLeader->m_nID : -1;
  for (CPerson* p : m_listArmy.m_lstPersons) {
    p->m_nSuperiorID = p == pLeader ? -1 : m_nLeaderID;
    p->m_pSuperior = p == pLeader ? nullptr : pLeader;
  }
}

CPerson* CDDModeMultiSetup::MakeRandomGeneral(int32_t nID, CCastle* pCastle, int32_t nNation) {
  if (nID < 0) return nullptr;
  auto* p = new CPerson;
  p->m_dwJobFlag = PERSON_JOB_GENERAL;
  // Made without a castle: the copy must not enter the campaign's castle lists, which outlive it.
  if (!p->CreateRandomCharacter(nID, FILE_AddVariantFolder("data\\cmn").c_str(), nullptr, m_pCampaign, 6, false, nullptr, 0, -1,
                                nullptr)) {
    delete p;
    return nullptr;
  }
  p->m_dwJobFlag = PERSON_JOB_GENERAL;
  p->m_nNationID = nNation;
  if (pCastle) p->SetBaseCastle(pCastle->m_nID, true, false, false);
  return p;
}

void CDDModeMultiSetup::FillWithRandomGenerals(CPerson* pLeader) {
  if (!pLeader) return;
  plat::Lock lock(m_csArmies);
  while (static_cast<int>(m_listArmy.m_lstPersons.size()) < LOBBY_MAX_GENERALS) {
    if (m_nGold < 0) break;
    CPerson* p = MakeRandomGeneral(NextPersonID(), BaseCastleOf(*pLeader), pLeader->m_nNationID);
    if (!p) break;
    p->m_nSuperiorID = pLeader->m_nID;
    p->m_pSuperior = pLeader;
    const int nCost = std::max(p->GetGeneralValue(), 0);
    m_mapGeneralCost[p->m_nID] = nCost;
    m_nGold -= nCost;
    m_listArmy.m_lstPersons.push_back(p);
  }
  m_nGold = std::max(m_nGold, 0);
}

void CDDModeMultiSetup::AssignCapitalTroops(CPersonList& army, int32_t nNation) {
  // Generals per unit type, tried in the order cavalry, archers, heavy and light infantry.
  static constexpr int kCompositions[3][4] = {{3, 1, 2, 6}, {3, 3, 2, 4}, {0, 3, 4, 5}};
  int anQuota[4];
  const int nRoll = RandomInt(1, 3, 0, __FILE__, __LINE__);
  std::copy(kCompositions[nRoll - 1], kCompositions[nRoll - 1] + 4, anQuota);
  const CNation* pNation = m_pCampaign ? m_pCampaign->m_nationList.GetNationByID(nNation) : nullptr;
  CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
  if (!pCapital) return;
  for (CPerson* p : army.m_lstPersons) {
    if (p->m_nBaseCastleID != pCapital->m_nID) p->SetBaseCastle(pCapital->m_nID, true, false, false);
    for (int i = 0; i < 4; ++i) {
      const int32_t t = kLobbyTroopTypes[i];
      const int32_t nFull = GetMaxTroopsOfUnitType(t);
      int32_t* pPool = pCapital->GetUnitTypePool(t);
      if (anQuota[i] <= 0 || *pPool < nFull) continue;
      p->SetTroopType(t);
      p->SetTroopCount(nFull);
      *pPool -= nFull;
      --anQuota[i];
      break;
    }
  }
}

void CDDModeMultiSetup::CreatePresetArmy() {
  DisbandArmy();
  if (LocalSlot() < 0 || !m_pCampaign || !m_pLocalPlayer) return;
  // The ruler leads; without one, the first general for hire does.
  CPerson* pRuler = nullptr;
  for (CPerson* p : m_listAvailableGenerals.m_lstPersons)
    if (p->IsRuler()) {
      pRuler = p;
      break;
    }
  CPersonList others;  // refers to the campaign's persons
  for (CPerson* p : m_listAvailableGenerals.m_lstPersons)
    if (p != pRuler && (p->m_dwJobFlag & PERSON_JOB_GENERAL)) others.AddTail(p);
  others.SortByLeadershipDescending(false);
  if (!pRuler && !others.m_lstPersons.empty()) {
    pRuler = others.m_lstPersons.front();
    others.m_lstPersons.pop_front();
  }
  CPerson* pLeader = nullptr;
  {
    plat::Lock lock(m_csArmies);
    auto hire = [&](CPerson& source) {
      CPerson* p = CreateArmyGeneral(source, NextPersonID());
      if (!p) return;
      const int nCost = std::max(p->GetGeneralValue(), 0);
      m_nGold -= nCost;
      m_mapGeneralCost[p->m_nID] = nCost;
      m_listArmy.m_lstPersons.push_back(p);
      if (!pLeader) pLeader = p;
    };
    if (pRuler) hire(*pRuler);
    for (CPerson* pSource : others.m_lstPersons) {
      if (static_cast<int>(m_listArmy.m_lstPersons.size()) >= LOBBY_MAX_GENERALS || m_nGold < 0) break;
      hire(*pSource);
    }
    SetLeader(pLeader);
  }
  others.Clear(false);
  if (pLeader) FillWithRandomGenerals(pLeader);
  {
    plat::Lock lock(m_csArmies);
    m_listArmy.SortByJobRankDescending();
    AssignCapitalTroops(m_listArmy, m_pLocalPlayer->m_nNationID);
  }
  m_nGold = std::max(m_nGold, 0);
  ShowGold();
  plat::Lock lock(m_csArmies);
  SendArmy(-1);
}

void CDDModeMultiSetup::BuildComputerArmy(int32_t nSlot, CPersonList& army, int32_t nNation) {
  army.Clear(true);
  if (!m_pCampaign || nSlot < 0 || nSlot > 1) return;
  const CNation* pNation = m_pCampaign->m_nationList.GetNationByID(nNation);
  if (!pNation) return;
  CCastle* pCapital = pNation->GetCapital();
  CPersonList historical;  // refers to the campaign's persons
  m_pCampaign->m_personList.CollectHistoricalPersonsOfNation(historical, nNation, true);
  CPerson* pRuler = pNation->GetRuler(false);
  std::vector<const CPerson*> used;
  int32_t nNumber = 0;
  int nBudget = m_setupInfo.m_GameInfo.m_nGold;
  CPerson* pLeader = nullptr;
  // It grows while it holds 12 or fewer, so a computer army may hold 13.
  while (nBudget > 0 && static_cast<int>(army.m_lstPersons.size()) <= LOBBY_MAX_GENERALS &&
         nNumber < LOBBY_ARMY_ID_SPAN) {
    const int32_t nID = ArmyIdBase(nSlot) + nNumber++;
    CPerson* pSource = nullptr;
    if (army.m_lstPersons.empty() && pRuler)
      pSource = pRuler;
    else if (army.m_lstPersons.size() < historical.m_lstPersons.size())
      for (CPerson* p : historical.m_lstPersons)
        if (std::find(used.begin(), used.end(), p) == used.end()) {
          pSource = p;
          break;
        }
    CPerson* p = nullptr;
    if (pSource) {
      used.push_back(pSource);
      p = CreateArmyGeneral(*pSource, nID);
    } else {
      p = MakeRandomGeneral(nID, pCapital, nNation);
    }
    if (!p) break;
    if (!pLeader) pLeader = p;
    p->m_nSuperiorID = p == pLeader ? -1 : pLeader->m_nID;
    p->m_pSuperior = p == pLeader ? nullptr : pLeader;
    nBudget -= std::max(p->GetGeneralValue(), 0);
    army.m_lstPersons.push_back(p);
  }
  historical.Clear(false);
  AssignCapitalTroops(army, nNation);
  army.m_lstPersons.sort([](const CPerson* a, const CPerson* b) { return a->m_nID > b->m_nID; });
}

void CDDModeMultiSetup::RemoveGeneral(CPerson* pGeneral) {
  bool bLeader = false;
  {
    plat::Lock lock(m_csArmies);
    if (!pGeneral || !m_listArmy.Contains(pGeneral)) return;
    bLeader = pGeneral->m_nID == m_nLeaderID;
    auto it = m_mapGeneralCost.find(pGeneral->m_nID);
    if (it != m_mapGeneralCost.end()) {
      m_nGold += it->second;
      m_mapGeneralCost.erase(it);
    }
    CCastle* pCastle = BaseCastleOf(*pGeneral);
    if (pCastle && pGeneral->m_nTroopType >= 0 && pGeneral->m_nTroopType <= 4 && pGeneral->m_nTroopCount > 0)
      pCastle->AddTroopsOfUnitType(pGeneral->m_nTroopType, pGeneral->m_nTroopCount);
    m_listArmy.RemovePerson(pGeneral, true);
    // The general in the first place leads when the leader goes.
    if (bLeader) SetLeader(m_listArmy.m_lstPersons.empty() ? nullptr : m_listArmy.m_lstPersons.front());
  }
  ShowGold();
  plat::Lock lock(m_csArmies);
  SendArmy(-1);
}

CPerson* CDDModeMultiSetup::HireGeneral(int32_t nSourceID) {
  CPerson* pSource = m_listAvailableGenerals.FindById(nSourceID);
  if (!pSource || !m_pLocalPlayer) return nullptr;
  CPerson* p = nullptr;
  {
    plat::Lock lock(m_csArmies);
    if (static_cast<int>(m_listArmy.m_lstPersons.size()) >= LOBBY_MAX_GENERALS) {
      ShowFullArmyPopup();
      return nullptr;
    }
    for (const CPerson* g : m_listArmy.m_lstPersons)
      if (g->m_nSourceID == nSourceID) return nullptr;
    p = CreateArmyGeneral(*pSource, NextPersonID());
    if (!p) return nullptr;
    if (m_listArmy.m_lstPersons.empty()) m_nLeaderID = -1;
    m_listArmy.m_lstPersons.push_back(p);
    const int nCost = std::max(p->GetGeneralValue(), 0);
    m_nGold -= nCost;  // a single hire may take the gold below 0
    m_mapGeneralCost[p->m_nID] = nCost;
    p->m_nNationID = m_pLocalPlayer->m_nNationID;
    const CNation* pNation = m_pCampaign ? m_pCampaign->m_nationList.GetNationByID(p->m_nNationID) : nullptr;
    if (const CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr)
      p->SetBaseCastle(pCapital->m_nID, true, false, false);
    if (m_nLeaderID == -1)
      SetLeader(p);
    else {
      p->m_nSuperiorID = m_nLeaderID;
      p->m_pSuperior = m_listArmy.FindById(m_nLeaderID);
    }
    SendArmy(-1);
  }
  ShowGold();
  return p;
}

void CDDModeMultiSetup::RefillArmy() {
  {
    plat::Lock lock(m_csArmies);
    if (m_listArmy.m_lstPersons.empty()) return;
    if (GAME_GetVariant() == EGameVariant::Ulvo || GAME_GetVariant() == EGameVariant::Irda) {
      // Troops are bought with the game's gold at the player's price level.
      int32_t nPriceLevel = 9;
      {
        plat::Lock lockPlayers(m_csPlayers);
        if (m_pLocalPlayer) nPriceLevel = m_pLocalPlayer->m_nPriceLevel;
      }
      CCastle::BuyTroopsForGenerals(m_listArmy, m_nGold, kLobbyRefillPercent, nPriceLevel);
    } else if (CCastle* pCastle = BaseCastleOf(*m_listArmy.m_lstPersons.front())) {
      // From the reserve of the first general's base castle.
      pCastle->RefillArmyTroops(kLobbyRefillPercent, m_listArmy);
    }
    SendArmy(-1);
  }
  ShowGold();
  RefreshAllPortraits();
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
    // The nation's own mark travels with the record: its second reserved value, which no rule
    // of the lobby changes.
    if (const CNation* pNation = m_pCampaign ? m_pCampaign->m_nationList.GetNationByID(m_pLocalPlayer->m_nNationID) : nullptr)
      m_pArmyRecord->m_nMark2 = pNation->m_nReservedValue2;
    {
      // The nations fought, appended to those of earlier battles.
      plat::Lock lock(m_csPlayers);
      for (const auto* pList : {&m_listHumanPlayers, &m_listComputerPlayers})
        for (const CMultiPlayerInfo* r : pList->m_lstRecords)
          if (r->m_nTeam != m_pLocalPlayer->m_nTeam) m_pArmyRecord->m_listIDs.AddTail(r->m_nNationID);
    }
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

void CDDModeMultiSetup::ApplyArmyRecord() {
  m_bArmyRecordApplied = true;
  const int32_t nSlot = LocalSlot();
  if (!m_pArmyRecord || nSlot < 0) return;
  FillAvailableGenerals();
  {
    CFileStream fs;
    if (!FILE_Open(fs, kLobbyArmyRecordFile, "rb") || !m_pArmyRecord->Read(fs)) return;
  }
  // The record is read in every lobby; this build keeps its switch off and so never uses it.
  if (!(g_dwGameFlags2 & kLobbyArmyRecordSwitch)) {
    m_pArmyRecord->Clear(true);
    return;
  }
  {
    plat::Lock lock(m_csArmies);
    m_listArmy.Clear(true);
    m_mapGeneralCost.clear();
    int32_t nLeader = -1;
    for (CPerson* p : m_pArmyRecord->m_lstPersons) {
      if (static_cast<int>(m_listArmy.m_lstPersons.size()) >= LOBBY_MAX_GENERALS) {
        delete p;
        continue;
      }
      const bool bLeader = p->m_nID == m_pArmyRecord->m_nLeaderID;
      // Renumbered into the local slot's range, as every army of this lobby is.
      p->m_nID = NextPersonID();
      if (bLeader) nLeader = p->m_nID;
      m_listArmy.m_lstPersons.push_back(p);
    }
    m_pArmyRecord->m_lstPersons.clear();
    CPerson* pLeader = m_listArmy.FindById(nLeader);
    SetLeader(pLeader ? pLeader : (m_listArmy.m_lstPersons.empty() ? nullptr : m_listArmy.m_lstPersons.front()));
  }
  if (m_pArmyRecord->m_nGold != -1) {
    m_nGold = m_pArmyRecord->m_nGold;
    if (m_pArmyRecord->m_bBonusGoldPending) {
      ShowBonusGoldPopup(m_pArmyRecord->m_nBonusGold);
      m_nGold += m_pArmyRecord->m_nBonusGold;
      m_pArmyRecord->m_nBonusGold = 0;
      m_pArmyRecord->m_bBonusGoldPending = false;
    }
    ShowGold();
  }
  bool bSend = false;
  {
    plat::Lock lock(m_csPlayers);
    if (!m_pLocalPlayer) return;
    if (m_pArmyRecord->m_nNationID != -1 && IsNationAllowed(m_pArmyRecord->m_nNationID))
      m_pLocalPlayer->m_nNationID = m_pArmyRecord->m_nNationID;
    if (m_pArmyRecord->m_nTeam == 0 || m_pArmyRecord->m_nTeam == 1) m_pLocalPlayer->m_nTeam = m_pArmyRecord->m_nTeam;
    if (m_pArmyRecord->m_nColour >= 0 && m_pArmyRecord->m_nColour <= 17) {
      const int32_t nOld = m_pLocalPlayer->m_nColour;
      m_listUsedColours.m_lstValues.remove(nOld);
      const int32_t nNew = NextFreeColour(m_pArmyRecord->m_nColour);
      m_pLocalPlayer->m_nColour = nNew;
      m_listUsedColours.AddTail(nNew);
    }
    bSend = m_listHumanPlayers.GetCount() > 1;
  }
  FillAvailableGenerals();  // for the record's nation
  m_bPlayersChanged = true;
  if (bSend) SendHumanPlayers(-1);
  plat::Lock lock(m_csArmies);
  SendArmy(-1);
}

void CDDModeMultiSetup::FillTctcInfo(CTctcInfo& info) {
  CMultiPlayerInfoList bySlot;  // refers to the lobby's records
  // Held to the end: a player leaving now would delete a record this reads.
  plat::Lock lockPlayers(m_csPlayers);
  for (CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords) {
    bySlot.InsertBySlot(h);
    m_setupInfo.m_listHumanPlayers.InsertBySlot(h);
  }
  for (CMultiPlayerInfo* c : m_listComputerPlayers.m_lstRecords) {
    bySlot.InsertBySlot(c);
    m_setupInfo.m_listComputerPlayers.InsertBySlot(c);
  }
  for (int32_t s : m_listClosedSlots.m_lstValues) m_setupInfo.m_listClosedSlots.AddTail(s);
  const int nHumans = m_listHumanPlayers.GetCount();
  const int nComputers = m_listComputerPlayers.GetCount();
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
    // Each computer player gets its army now, from its nation's capital.
    std::vector<std::pair<int32_t, int32_t>> computers;  // slot, nation
    {
      plat::Lock lock(m_csPlayers);
      for (const CMultiPlayerInfo* c : m_listComputerPlayers.m_lstRecords)
        if (c->m_nSlot >= 0 && c->m_nSlot <= 1) computers.emplace_back(c->m_nSlot, c->m_nNationID);
    }
    for (const auto& [nSlot, nNation] : computers) {
      if (m_pLocalPlayer && nNation == m_pLocalPlayer->m_nNationID) RefillCapitalTroops();
      plat::Lock lock(m_csArmies);
      BuildComputerArmy(nSlot, m_aSlotArmies[nSlot], nNation);
    }
    {
      plat::Lock lock(m_csArmies);
      if (m_nLeaderID == -1 && !m_listArmy.m_lstPersons.empty()) SetLeader(m_listArmy.m_lstPersons.front());
    }
    m_listAvailableGenerals.Clear(false);  // the campaign goes with the battle
    (void)WriteBattlePersons();
    auto* pInfo = new CTctcInfo;
    FillTctcInfo(*pInfo);
    m_pCampaign = nullptr;  // the battle has it now
    CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
    if (pRecord) {
      pRecord->SetData(pInfo);
      // The computer players' records go on with the battle's set-up (and come back with it).
      plat::Lock lock(m_csPlayers);
      m_listComputerPlayers.Clear(false);
    } else {
      delete pInfo;
    }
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
