// A battle without a window: the set-up record read from a file, the battle built from it by the
// battle's own set-up, then simulation frames run one by one through the battle's own frame
// function.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleOrderSource.h"
#include "battle/BattleOutcome.h"
#include "battle/BattleProcessFrame.h"
#include "battle/BattleSetup.h"
#include "battle/ReplayBttlData.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/BattleResults.h"
#include "sampledata/BattleSetupFile.h"

class CCampaignData;

namespace battlesim {

struct SOptions {
  std::string strDataDir = ".";
  // Relative to the data folder; default: the sample set-up record.
  std::string strSetupFile = sampledata::kSampleBattleSetupFile;
  // Empty: the record's battlefield.
  std::string strBattlefield;
  int nFrames = 2000;
  int nEvery = 100;
  // Below 0: the record's seed.
  int64_t nSeed = -1;
  // Below 0: the record's weather kind.
  int nWeather = -1;
  // Year, month (1..12), day and hour: the battle is a campaign's battle on that date (a campaign
  // record of its own is made for it). A year of 0: the record's date and campaign.
  int anDate[4] = {0, 0, 0, 0};
  // A deployment hand-over record (relative to the data folder) to build the set-up from
  // instead of the set-up record; empty: none.
  std::string strTctcFile;
  // A battle replay (".rpd", relative to the data folder) to play instead: its set-up, seed,
  // formation sets and orders; empty: none.
  std::string strReplayFile;
  // Every army of a set-up or hand-over record fought by the computer, the player's too: a
  // player's army would otherwise stand where it was deployed, as no one gives it orders here.
  bool bAllComputer = false;
  // The army (by its place in the set-up record) that fights with half its divisions: every
  // other filled general slot after the lord's is left empty, the first of them included.
  // Below 0: every army as the record has it.
  int nHalvedArmy = -1;
};

class CHeadlessBattle : public CBattleSetup, private CBattleFrameHooks {
 public:
  CHeadlessBattle();
  ~CHeadlessBattle();
  CHeadlessBattle(const CHeadlessBattle&) = delete;
  CHeadlessBattle& operator=(const CHeadlessBattle&) = delete;

  // Enters the data folder (the game reads its files from the working folder), reads the
  // set-up record and builds the battle. False with a reason when something is missing.
  [[nodiscard]] bool Load(const SOptions& options, std::string* pError);
  // Builds the battle of m_Info in the current working folder (the data folder), seeding the
  // random streams with the seed.
  [[nodiscard]] bool Build(uint32_t dwSeed, std::string* pError);
  // One simulation frame; the armies' own AI drives them, and the orders due (a replay's).
  void RunFrame();
  // Reads the replay into m_Info, m_Replay and m_Orders (the data folder is the working folder).
  [[nodiscard]] bool LoadReplay(const std::string& strFile, std::string* pError);
  // The battle is over: an army was defeated by its end conditions, or every army of one side
  // (an army and its allies) has no division left to fight or has left the field.
  bool IsOver() const;
  // Who won, decided on the first frame the battle is over (undecided before).
  const CBattleOutcome& GetOutcomeRecord() const { return m_Outcome; }
  // The outcome line: the frame it ended on and the winning side's army ids, or "none".
  std::string GetOutcome() const;
  // The digest of the state after the frames run so far.
  std::string GetDigest() const;
  // The end of the battle, once: every army fills its results record, then the records are
  // applied to the persons (each once). Later calls change nothing.
  void FinishBattle();
  // The closing block: every army's results and, after FinishBattle, its results record.
  std::string GetResults() const;

  CBattleInfo m_Info;
  // The replay played (its formation sets stay here while the battle runs), the army it was
  // recorded for (-1: none), the orders still to come and their source (a replay's; null: no
  // replay, no orders).
  CReplayBttlData m_Replay;
  int m_nLocalArmy = -1;
  COrderInfoList m_Orders;
  std::unique_ptr<CBattleOrderSource> m_pOrderSource;
  std::unique_ptr<CCampaignData> m_pCampaign;
  // One results record per army id, filled by FinishBattle (null before and for a missing army).
  std::unique_ptr<CBattleResultsArmy> m_apResults[4];
  bool m_bFinished = false;

 private:
  // At night, while the battle goes on, divisions drift off the field as in the battle mode; the
  // first frame the battle is over decides its outcome.
  void CheckEndOfBattle() override;
  CBattleOutcome m_Outcome;
  CBattleOrderSource* GetOrderSource() override { return m_pOrderSource.get(); }
};

}  // namespace battlesim
