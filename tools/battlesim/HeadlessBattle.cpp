#include "battlesim/HeadlessBattle.h"

#include <type_traits>

#include <filesystem>
#include <list>
#include <map>
#include <system_error>

#include "army/Army.h"
#include "battle/BattleCastleSetup.h"
#include "battle/BattleDigest.h"
#include "battle/BattleProcessFrame.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Flag.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "battlefield/TerrainRectDB.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "persons/Person.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/FileDefs.h"
#include "units/FiringTable.h"
#include "units/Unit.h"

namespace battlesim {

static_assert(std::extent_v<decltype(CHeadlessBattle::m_apResults)> == ARMY_MAX_ARMIES);

namespace {
// Data-file id of the default formation set.
constexpr int32_t kDefaultFormationFile = 3726;
}  // namespace

CHeadlessBattle::CHeadlessBattle() = default;

// The battle owns the units' firing table: it goes when the battle ends.
CHeadlessBattle::~CHeadlessBattle() {
  m_pBattlefield.reset();
  UNIT_FreeFiringTable();
}

bool CHeadlessBattle::Load(const SOptions& options, std::string* pError) {
  std::error_code ec;
  std::filesystem::current_path(options.strDataDir, ec);
  if (ec) {
    if (pError) *pError = "cannot enter the data folder " + options.strDataDir;
    return false;
  }
  {
    CFileStream fs;
    if (!fs.Open(options.strSetupFile.c_str(), "rb") || !m_Info.Read(fs)) {
      if (pError) *pError = "cannot read the set-up record " + options.strSetupFile;
      return false;
    }
  }
  if (!options.strBattlefield.empty()) m_Info.m_strBattlefieldName.AssignText(options.strBattlefield.c_str());
  return Build(static_cast<uint32_t>(options.nSeed >= 0 ? options.nSeed : m_Info.m_nRandomSeed),
               pError);
}

bool CHeadlessBattle::Build(uint32_t dwSeed, std::string* pError) {
  // The battle seeds the game's random streams before it builds anything.
  for (int i = 0; i < RANDOM_STREAM_COUNT; ++i) SeedRandomStream(i, dwSeed);
  g_nBattleFrameCounter = 0;
  // A battle built before this one leaves no launch values, table or results behind.
  for (auto& p : m_apResults) p.reset();
  m_bFinished = false;
  m_pBattlefield.reset();
  UNIT_FreeFiringTable();

  m_pBattlefield = std::make_unique<CBattlefield>();
  if (!m_pBattlefield->Init(m_Info.m_strBattlefieldName.GetString())) {
    if (pError) *pError = std::string("cannot load the battlefield ") + m_Info.m_strBattlefieldName.GetString();
    return false;
  }
  m_pBattlefield->m_nBattlefieldNumber = m_Info.m_nBattlefieldNumber;
  {
    // The battle reads the rectangle database of its own for the pieces it builds; without it
    // they take no values of a record.
    auto db = std::make_unique<CTerrainRectDB>();
    BATTLE_InitCastleObjects(*m_pBattlefield, BATTLE_ReadTerrainRectDB(*db) ? db.get() : nullptr);
  }
  {
    CFileStream fs;
    if (!fs.Open(FILE_GetFileName(kDefaultFormationFile), "rb") || !m_FormationSet.Read(fs)) {
      if (pError) *pError = std::string("cannot read the formation set ") +
                            FILE_GetFileName(kDefaultFormationFile);
      return false;
    }
  }
  MakeGenerals();
  // The armies in id order, each handed to the battlefield; then linked, sided and prepared.
  CArmy* armies[ARMY_MAX_ARMIES] = {nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    CArmyInfo& info = m_Info.m_aArmyInfo[i];
    if (info.m_nNationID == -1) continue;
    armies[i] = new CArmy(i, m_pBattlefield.get(), &m_FormationSet, info, nullptr, false);
    m_pBattlefield->AddArmy(armies[i]);
  }
  const bool twoSided = m_pBattlefield->m_Info.m_bCastleBattlefield;
  for (CArmy* army : armies) {
    if (!army) continue;
    for (int i = 0; i < ARMY_MAX_ARMIES; ++i) army->m_apArmies[i] = armies[i];
    army->m_bSideA = twoSided && (army->m_nArmyID == 1 || army->m_nArmyID == 3);
    army->m_bSideB = twoSided && (army->m_nArmyID == 0 || army->m_nArmyID == 2);
    army->m_bIsCastleDefender = army->m_bSideA;
    army->m_bIsCastleAttacker = army->m_bSideB;
  }
  // The divisions take their places on the field before the armies are prepared.
  for (CArmy* army : armies)
    if (army)
      for (CDivision* d : army->m_listDivisions.m_lstDivisions) d->SettleOnBattlefield();
  for (CArmy* army : armies) {
    if (!army) continue;
    army->PrepareForBattle(1.0);
    army->ChooseDecisionMode();
  }
  CreateArmyFlags();
  // Every unit has registered its launch value: the firing table is built once for the battle.
  (void)UNIT_BuildFiringTable();  // false only without missile values, which needs no table
  if (GetArmyCount() < 2) {
    if (pError) *pError = "the set-up record names fewer than two armies";
    return false;
  }
  return true;
}

void CHeadlessBattle::CreateArmyFlags() {
  for (CArmy* army : m_pBattlefield->m_Armies.m_lstArmies) {
    // The flags' state record by the army's civilisation.
    int32_t record = 500;
    switch (army->m_eCivilization) {
      case 2:
        record = 501;
        break;
      case 3:
        record = 503;
        break;
      case 4:
        record = 502;
        break;
      case 9:
        record = 504;
        break;
      default:
        break;
    }
    for (int i = 0; i < 2; ++i) {
      CFlag* pFlag = army->CreateArmyFlag(record, i, CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
      if (!pFlag) continue;
      pFlag->m_nTerrainTypeID = TERRAINOBJ_TYPE_BUILT_BY_BATTLE;
      pFlag->m_dwType = TERRAIN_ARMY_FLAG;
      pFlag->LoadStates(nullptr, m_pBattlefield.get());
      m_pBattlefield->AddTerrainObject(pFlag);
    }
  }
}

void CHeadlessBattle::MakeGenerals() {
  m_apGenerals.clear();
  for (CArmyInfo& info : m_Info.m_aArmyInfo) {
    if (info.m_nNationID == -1) continue;
    const CArmyFormation* formation =
        m_FormationSet.m_ArmyFormations.FindArmyFormation(info.m_nArmyFormationID);
    std::map<int32_t, CPerson*> persons;
    for (int32_t id : info.m_listGenerals.m_lstValues) {
      auto person = std::make_unique<CPerson>();
      person->m_nID = id;
      int slot = -1;
      for (int s = 0; s < ARMY_GENERAL_SLOTS; ++s)
        if (info.m_nGeneralIDs[s] == id) slot = s;
      int troopType = 0;
      if (formation && slot >= 0 && slot < ARMY_FORMATION_SLOTS) {
        const int t = formation->m_aSlotUnitTypes[slot][0];
        if (t >= 0 && t <= 6) troopType = t;
      }
      person->SetTroopType(troopType);
      person->SetTroopCount(100);
      persons[id] = person.get();
      m_apGenerals.push_back(std::move(person));
    }
    info.RelinkPersons(persons);
  }
}

int CHeadlessBattle::GetArmyCount() const {
  return m_pBattlefield ? m_pBattlefield->m_Armies.GetCount() : 0;
}

void CHeadlessBattle::RunFrame() { BATTLE_ProcessFrame(*m_pBattlefield); }

namespace {
bool SideIsGone(const CArmy* army, const std::list<CArmy*>& armies) {
  for (const CArmy* other : armies)
    if (other && army->GetRelation(other->m_nArmyID) == 1 && other->m_bActive &&
        !other->m_bNoActiveDivisions)
      return false;
  return true;
}
}  // namespace

bool CHeadlessBattle::IsOver() const {
  if (!m_pBattlefield) return false;
  const auto& armies = m_pBattlefield->m_Armies.m_lstArmies;
  for (const CArmy* army : armies) {
    if (!army) continue;
    if (army->m_bDefeated || SideIsGone(army, armies)) return true;
  }
  return false;
}

std::string CHeadlessBattle::GetOutcome() const {
  std::string winners;
  if (m_pBattlefield && IsOver()) {
    const auto& armies = m_pBattlefield->m_Armies.m_lstArmies;
    for (const CArmy* army : armies) {
      if (!army || army->m_bDefeated || SideIsGone(army, armies)) continue;
      if (!winners.empty()) winners += ",";
      winners += std::to_string(army->m_nArmyID);
    }
  }
  return "outcome frame=" + std::to_string(g_nBattleFrameCounter) +
         " over=" + (IsOver() ? "1" : "0") + " winners=" + (winners.empty() ? "none" : winners) +
         "\n";
}

std::string CHeadlessBattle::GetDigest() const {
  CBattleDigest digest(g_nBattleFrameCounter);
  digest.AddBattle(*m_pBattlefield);
  return digest.GetText();
}

void CHeadlessBattle::FinishBattle() {
  if (m_bFinished || !m_pBattlefield) return;
  m_bFinished = true;
  for (CArmy* army : m_pBattlefield->m_Armies.m_lstArmies) {
    if (!army || army->m_nArmyID < 0 || army->m_nArmyID >= ARMY_MAX_ARMIES) continue;
    auto& pResults = m_apResults[army->m_nArmyID];
    pResults = std::make_unique<CBattleResultsArmy>();
    army->FillBattleResults(*pResults);
  }
  // As the after-battle screen does: the persons are credited once per record, after every
  // army has filled its own (the fills read the armies' state, not the persons').
  for (auto& pResults : m_apResults)
    if (pResults) pResults->ApplyToPersons(-1);
}

std::string CHeadlessBattle::GetResults() const {
  CBattleDigest digest(g_nBattleFrameCounter);
  for (const CArmy* army : m_pBattlefield->m_Armies.m_lstArmies) {
    if (!army) continue;
    digest.AddArmyResults(*army);
    const int a = army->m_nArmyID;
    if (a >= 0 && a < ARMY_MAX_ARMIES && m_apResults[a]) digest.AddResultsRecord(a, *m_apResults[a]);
  }
  return digest.GetText();
}

}  // namespace battlesim
