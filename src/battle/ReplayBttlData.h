// A battle replay file: the battle's set-up record, the seed of random stream 0 at its start, the
// orders in the order they were given, the four armies' formation sets and the whole campaign,
// so that the battle can be run again exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "battlefield/BattleInfo.h"
#include "command/FormationSet.h"
#include "command/OrderInfoList.h"

class CFileStream;

// The campaign id of the record a replay of a battle without a campaign holds.
constexpr int32_t REPLAY_NO_CAMPAIGN = -1;

class CReplayBttlData : public CBattleInfo {
 public:
  CReplayBttlData() = default;
  ~CReplayBttlData() override = default;

  // Version 2. A set-up without a campaign writes the default campaign record (campaign id -1),
  // so that the file keeps its form; one still holding the campaign KeepCampaignRecord kept
  // writes the kept record.
  bool Write(CFileStream& fs);
  // Versions 1 and 2; another version: version word 0, false. The campaign read becomes the
  // set-up's campaign, owned by the caller from then on (none for the default record), and the
  // armies' generals are linked to its persons. A record cut short or damaged: logged, false
  // (nothing of the campaign kept).
  bool Read(CFileStream& fs);
  // Links every army's generals to the persons of the set-up's campaign: its second person list
  // in a multiplayer battle, else its person list.
  void RelinkPersons();
  // Keeps the set-up's campaign record as it stands now, to be written in place of the campaign
  // while the set-up still holds that campaign: a battle changes its generals as it runs, and a
  // replay must start from the persons the battle started with. A set-up without a campaign
  // keeps nothing. False (logged; the campaign is then written as it stands at the end) when the
  // record cannot be made.
  bool KeepCampaignRecord();

  COrderInfoList m_RecordedOrders;
  int32_t m_nReplaySeed = 0;  // random stream 0's seed at the start
  int32_t m_nReplayVersion = 0;
  int32_t m_nLocalArmy = -1;  // the recording player's army slot
  CFormationSet m_aFormationSets[4];
  int32_t m_nSecondHumanArmy = -1;  // the other human player's slot in a network battle

 private:
  // The record's items after its version word, for reading and writing; campaign is the one the
  // file holds (written from, or read into).
  template <class Io>
  void Transfer(Io& io, int32_t nVersion, CCampaignData& campaign);

  std::vector<uint8_t> m_abCampaignRecord;         // the kept record's file form
  const CCampaignData* m_pKeptCampaign = nullptr;  // the campaign it was made from
};
