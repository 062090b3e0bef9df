// Replays and the hand-over at the end of the battle. A replay holds the set-up as it stood when
// the battle began (copied before the battle is built from it), the seed of stream 0, the local
// army, every order once and the armies' formation sets: playing it builds the same battle and
// gives it the same orders on the same frames. The hand-over builds the after-battle screen's
// record from the armies' results.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "afterbattle/records/AfbtInfo.h"
#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/BattleHandOver.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "campaign/CampaignData.h"
#include "dialogs/DDDlgClickableImage.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/GameNetwork.h"
#include "shell/ModeIds.h"

namespace {
// The picture pop-up's background and places.
constexpr int32_t kReplayPopupFile = 3724;
const CPoint2i kReplayPopupPosition(213, 171);
const CPoint2i kReplayPopupText(65, 27);
// Longest replay name.
constexpr size_t kReplayMaxName = 259;
}  // namespace

bool CDDModeBattle3D::IsPlainReplayName(const char* pszName) {
  if (!pszName || !pszName[0]) return false;
  const size_t n = std::strlen(pszName);
  if (n > kReplayMaxName || std::strstr(pszName, "..")) return false;
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(pszName[i]);
    if (c < 32 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

std::string CDDModeBattle3D::GetReplayPath(const char* pszName) {
  return plat::ResolvePath((std::string(FILE_GetReplayFolder()) + pszName + ".rpd").c_str());
}

bool CDDModeBattle3D::LoadReplay() {
  const char* pszName = m_BattleInfo.m_szReplayName;
  if (!IsPlainReplayName(pszName)) {
    LogMessage(LOG_WARNING, "CDDModeBattle3D - the replay name \"%.259s\" is not a plain file name\n", pszName);
    return false;
  }
  const std::string strPath = GetReplayPath(pszName);
  CFileStream fs;
  if (!fs.Open(strPath.c_str(), "rb") || !m_ReplayData.Read(fs)) {
    LogMessage(LOG_WARNING, "CDDModeBattle3D - the replay \"%s\" cannot be played\n", strPath.c_str());
    return false;
  }
  fs.Close();
  const bool bLoop = m_BattleInfo.m_bLoopReplays;
  m_ReplayData.m_bLoopReplays = bLoop;
  // The battle owns the replay's campaign from here on (deleted on release).
  m_BattleInfo.SetEqualTo(m_ReplayData);
  m_ReplayData.m_pCampaignData = nullptr;
  m_BattleInfo.m_bPlayReplay = true;
  // A replay being played is not recorded over itself.
  m_BattleInfo.m_bRecordReplay = false;
  m_nLocalArmyID = m_ReplayData.m_nLocalArmy;
  m_nOtherHumanArmyID = m_ReplayData.m_nSecondHumanArmy;
  for (int i = 0; i < 4; ++i) m_Setup.m_apGivenFormationSets[i] = &m_ReplayData.m_aFormationSets[i];
  // Esc then leaves for the main menu.
  m_bEscMenuAllowed = false;
  return true;
}

void CDDModeBattle3D::ShowReplayFailure() {
  m_bStartFailed = true;
  QueueDialog(new CDDDlgClickableImage(kReplayPopupPosition, "LOCALTEXT_BTTL_REPLAY_CANNOT_PLAY",
                                       FILE_GetFileName(kReplayPopupFile).c_str(), kReplayPopupText, false));
}

bool CDDModeBattle3D::WriteReplay() {
  const char* pszName = m_ReplayData.m_szReplayName;
  if (!IsPlainReplayName(pszName)) {
    LogMessage(LOG_WARNING, "CDDModeBattle3D - the replay name \"%.259s\" is not a plain file name: not written\n",
               pszName);
    return false;
  }
  const std::string strPath = GetReplayPath(pszName);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), ec);
  CFileStream fs;
  if (!fs.Open(strPath.c_str(), "wb") || !m_ReplayData.Write(fs)) {
    LogMessage(LOG_WARNING, "CDDModeBattle3D - the replay \"%s\" cannot be written\n", strPath.c_str());
    return false;
  }
  return true;
}

CDDInterModeData* CDDModeBattle3D::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed) return nullptr;
  const bool bPlaying = IsReplayPlayback();
  if (m_BattleInfo.m_bRecordReplay && !bPlaying && m_pBattlefield) {
    (void)WriteReplay();
  } else if (m_BattleInfo.m_bLoopReplays && !m_bStartFailed) {
    std::vector<std::string> names;
    const std::string strPattern = std::string(FILE_GetReplayFolder()) + "*.rpd";
    for (const plat::FindData& f : plat::FindFiles(strPattern.c_str()))
      if (!f.isDirectory && f.name.size() > 4) names.push_back(f.name.substr(0, f.name.size() - 4));
    if (names.empty()) {
      LogMessage(LOG_WARNING, "CDDModeBattle3D - the replay loop has no replays: back to the main menu\n");
      return CDDMode::SignalModeChange(MODE_MENU);
    }
    const int n = static_cast<int>(names.size());
    const std::string& pick = names[static_cast<size_t>(RandomInt(0, n - 1, 0, __FILE__, __LINE__))];
    auto* pNext = new CBattleInfo;
    std::strncpy(pNext->m_szReplayName, pick.c_str(), sizeof pNext->m_szReplayName - 1);
    pNext->m_bPlayReplay = true;
    pNext->m_bLoopReplays = true;
    CDDInterModeData* pRecord = CDDMode::SignalModeChange(MODE_BTTL3D);
    pRecord->SetData(pNext);
    return pRecord;
  }
  if (!GAME_IsIrda()) GAME_SetCursorStyle(0, false);
  if (nNextMode == MODE_AFBT && m_pBattlefield && !bPlaying) {
    CArmy* pLocal = GetLocalArmy();
    if (CCampaignData* pCampaign = m_BattleInfo.m_pCampaignData) {
      pCampaign->m_bBattleFlag = m_pBattlefield->IsCastleBattlefield() ? 1 : 0;
      pCampaign->m_bBattlePending = pLocal && pLocal->m_bActive ? 1 : 0;
      for (CArmy* a : m_pBattlefield->m_Armies.m_lstArmies) {
        if (!a || !pLocal || (a != pLocal && a->GetRelation(m_nLocalArmyID) != 3)) continue;
        if (a->m_nArmyID == 1 || a->m_nArmyID == 3)
          pCampaign->m_nBattleNationA = a->m_nNationID;
        else
          pCampaign->m_nBattleNationB = a->m_nNationID;
      }
    }
    std::unique_ptr<CAfbtInfo> pInfo = CBattleHandOver::BuildAfbtInfo(*m_pBattlefield, m_BattleInfo, m_nLocalArmyID, m_Outcome);
    pInfo->m_pCampaignData = m_BattleInfo.m_pCampaignData;
    m_BattleInfo.m_pCampaignData = nullptr;
    // The generals the set-up made live as long as the record that lists them: every general of
    // a battle without a campaign or of a network battle (whose peers each hold a campaign record
    // of their own), and a campaign battle's stand-ins. A campaign's own persons stay with it.
    pInfo->m_apBattlePersons = std::move(m_Setup.m_apGenerals);
    if (IsMultiplayerBattle()) {
      {
        plat::Lock lock(m_BattleInfo.m_MultiSetup.m_Lock);
        m_BattleInfo.m_MultiSetup.m_listHumanPlayers.Clear(false);
        m_BattleInfo.m_MultiSetup.m_listComputerPlayers.Clear(false);
        m_pHostPlayer = nullptr;
        m_pLocalPlayerInfo = nullptr;
      }
      m_NetworkQueue.ReturnAll();
      (void)GAME_ReinitDirectPlay();
    }
    CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
    pRecord->SetData(pInfo.release());
    return pRecord;
  }
  return CDDMode::SignalModeChange(nNextMode);
}
