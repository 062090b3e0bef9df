#include "battlesim/HeadlessBattle.h"

#include <type_traits>

#include <filesystem>
#include <iterator>
#include <list>
#include <string>
#include <system_error>

#include "army/Army.h"
#include "army/ArmyInfo.h"
#include "battle/BattleDigest.h"
#include "battle/ReplayOrderSource.h"
#include "campaign/CampaignData.h"
#include "battlesim/TctcSetup.h"
#include "battle/BattleProcessFrame.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "foundation/io/FileStream.h"
#include "sampledata/BattleSetupFile.h"

namespace battlesim {

static_assert(std::extent_v<decltype(CHeadlessBattle::m_apResults)> == ARMY_MAX_ARMIES);

namespace {
// The seed of a battle built from a deployment record when none is given.
constexpr uint32_t kTctcDefaultSeed = 20261214;
// The id of the campaign record a dated battle gets when its set-up has none.
constexpr int32_t kDatedCampaignID = 0;
}  // namespace

CHeadlessBattle::CHeadlessBattle() = default;

CHeadlessBattle::~CHeadlessBattle() = default;

bool CHeadlessBattle::Load(const SOptions& options, std::string* pError) {
  std::error_code ec;
  std::filesystem::current_path(options.strDataDir, ec);
  if (ec) {
    if (pError) *pError = "cannot enter the data folder " + options.strDataDir;
    return false;
  }
  if (!options.strReplayFile.empty()) {
    if (!LoadReplay(options.strReplayFile, pError)) return false;
    return Build(static_cast<uint32_t>(m_Replay.m_nReplaySeed), pError);
  }
  if (!options.strTctcFile.empty()) {
    // The deployment deploys on stream 0 from the seed the battle then starts from.
    const uint32_t dwSeed = static_cast<uint32_t>(options.nSeed >= 0 ? options.nSeed : kTctcDefaultSeed);
    if (!BuildSetupFromTctc(options.strTctcFile, dwSeed, m_Info, pError)) return false;
    // A campaign battle's record hands its campaign on with the set-up: owned here from now on.
    m_pCampaign.reset(m_Info.m_pCampaignData);
  } else {
    CFileStream fs;
    if (!fs.Open(options.strSetupFile.c_str(), "rb") || !m_Info.Read(fs)) {
      if (pError) *pError = "cannot read the set-up record " + options.strSetupFile;
      return false;
    }
  }
  if (!options.strBattlefield.empty()) m_Info.m_strBattlefieldName.AssignText(options.strBattlefield.c_str());
  if (options.nWeather >= 0) m_Info.m_nWeather = options.nWeather;
  if (options.anDate[0] > 0) {
    // A battle outside a campaign is fought at night on a fixed winter day; a campaign's battle
    // on the campaign's date. An empty campaign record carries the date here.
    if (!m_Info.m_pCampaignData) {
      m_pCampaign = std::make_unique<CCampaignData>(kDatedCampaignID);
      m_Info.m_pCampaignData = m_pCampaign.get();
    }
    // The option counts the months from 1, the calendar from 0.
    m_Info.m_Date = CDate(options.anDate[0], options.anDate[1] - 1, options.anDate[2], options.anDate[3], 0);
  }
  if (options.bAllComputer)
    for (CArmyInfo& army : m_Info.m_aArmyInfo) army.m_Player.m_nControlType = 1;
  if (options.nHalvedArmy >= 0) {
    if (options.nHalvedArmy >= static_cast<int>(std::size(m_Info.m_aArmyInfo))) {
      if (pError) *pError = "the set-up record has no army " + std::to_string(options.nHalvedArmy);
      return false;
    }
    CArmyInfo& army = m_Info.m_aArmyInfo[options.nHalvedArmy];
    bool bDrop = true;
    for (int s = 1; s < ARMY_GENERAL_SLOTS; ++s) {
      if (army.m_nGeneralIDs[s] == -1) continue;
      if (bDrop) army.m_nGeneralIDs[s] = -1;
      bDrop = !bDrop;
    }
  }
  return Build(static_cast<uint32_t>(options.nSeed >= 0 ? options.nSeed : m_Info.m_nRandomSeed),
               pError);
}

bool CHeadlessBattle::Build(uint32_t dwSeed, std::string* pError) {
  // A battle built before this one leaves no results behind.
  for (auto& p : m_apResults) p.reset();
  m_bFinished = false;
  return CBattleSetup::Build(m_Info, dwSeed, m_nLocalArmy, nullptr, pError);
}

bool CHeadlessBattle::LoadReplay(const std::string& strFile, std::string* pError) {
  CFileStream fs;
  if (!fs.Open(strFile.c_str(), "rb") || !m_Replay.Read(fs)) {
    if (pError) *pError = "cannot read the replay " + strFile;
    return false;
  }
  // The battle takes the replay's set-up (its campaign too: owned here from now on).
  m_Info.SetEqualTo(m_Replay);
  // Built as the game plays a replay back: its generals are the persons it names.
  m_Info.m_bPlayReplay = true;
  m_pCampaign.reset(m_Replay.m_pCampaignData);
  m_Replay.m_pCampaignData = nullptr;
  m_nLocalArmy = m_Replay.m_nLocalArmy;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) m_apGivenFormationSets[i] = &m_Replay.m_aFormationSets[i];
  m_pOrderSource = std::make_unique<CReplayOrderSource>(m_Orders, m_Replay.m_RecordedOrders);
  return true;
}

void CHeadlessBattle::RunFrame() { BATTLE_ProcessFrame(*m_pBattlefield, this); }

namespace {
bool SideIsGone(const CArmy* army, const std::list<CArmy*>& armies) {
  for (const CArmy* other : armies)
    if (other && army->GetRelation(other->m_nArmyID) == 1 && other->m_bActive &&
        !other->m_bNoActiveDivisions)
      return false;
  return true;
}
}  // namespace

void CHeadlessBattle::CheckEndOfBattle() {
  if (!m_pBattlefield) return;
  if (!IsOver()) {
    if (BATTLE_IsNight(*m_pBattlefield)) BATTLE_SendDivisionsOffAtNight(*m_pBattlefield);
    return;
  }
  if (m_Outcome.IsDecided()) return;
  // The winning side is that of an army neither defeated nor left alone on the field.
  const auto& armies = m_pBattlefield->m_Armies.m_lstArmies;
  for (const CArmy* army : armies)
    if (army && !army->m_bDefeated && !SideIsGone(army, armies)) {
      m_Outcome.Decide(*m_pBattlefield, *army, true, EBattleOutcomeCause::kEnemiesBeaten, g_nBattleFrameCounter);
      return;
    }
  for (const CArmy* army : armies)
    if (army) {
      m_Outcome.Decide(*m_pBattlefield, *army, false, EBattleOutcomeCause::kSideBeaten, g_nBattleFrameCounter);
      return;
    }
}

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
