#include "sampledata/ReplayFile.h"

#include "battle/ReplayBttlData.h"
#include "campaign/CampaignData.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "sampledata/BattleFiles.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/BattlefieldFiles.h"
#include "sampledata/DeploymentFiles.h"
#include "sampledata/SampleData.h"

namespace sampledata {

const char* const kSampleReplayFile = "Brask/data/bttl/replays/SampleReplay.rpd";

bool WriteReplayFile(const std::string& dir, std::string* error) {
  CReplayBttlData replay;
  BuildSampleBattleSetup(replay);
  CCampaignData campaign(kSampleReplayCampaignID);
  // A loaded campaign always holds its advisors' order: so does the one written here.
  campaign.FillShuffledOrder();
  replay.m_pCampaignData = &campaign;
  replay.m_nReplaySeed = replay.m_nRandomSeed;
  replay.m_nLocalArmy = 0;
  // The generals are the sample persons file's, the one a network battle names: the replay's
  // campaign holds no persons, and its battle takes their names from that file.
  replay.m_nAfterBattleValue = kSampleTctcPersonsFileId;
  for (int a = 0; a < 2; ++a) {
    CArmyInfo& army = replay.m_aArmyInfo[a];
    army.m_nLordID = kSampleTctcLords[a];
    army.m_listGenerals.RemoveAll();
    for (int s = 0; s < kSampleBattleDivisions; ++s) {
      army.SetGeneralID(s, kSampleTctcLords[a] + s);
      army.m_listGenerals.AddTail(kSampleTctcLords[a] + s);
    }
  }
  for (int i = 0; i < 2; ++i) BuildSampleFormationSet(replay.m_aFormationSets[i]);
  // Army 0 sends three of its divisions forward, one order every 20 frames.
  for (int n = 0; n < kSampleReplayOrders; ++n) {
    auto info = std::make_unique<COrderInfo>();
    info->m_nArmyIndex = 0;
    info->m_nDivisionNumber = n;
    info->m_nFrame = 20 * (n + 1);
    info->m_pOrder =
        std::make_unique<COrder>(__LINE__, __FILE__, 1, CPoint2i(kFieldSize / 2, kFieldSize / 2),
                                 -1, COrientation(), 512, -1);
    replay.m_RecordedOrders.InsertSorted(std::move(info));
  }
  CFileStream fs;
  if (!OpenInDir(fs, dir, kSampleReplayFile, error)) return false;
  // The army records log every field they write, at the error level.
  const uint32_t nOldThreshold = g_nLogThreshold;
  g_nLogThreshold = LOG_QUIET;
  const bool bWritten = replay.Write(fs);
  g_nLogThreshold = nOldThreshold;
  replay.m_pCampaignData = nullptr;
  if (!bWritten || fs.HasError()) {
    if (error) *error = dir + "/" + kSampleReplayFile;
    return false;
  }
  return true;
}

}  // namespace sampledata
