/*
 * Saves and loads a battle replay through one shared item sequence, Transfer, which Write runs
 * with a record writer and Read with a record reader. KeepCampaignRecord has to run before the
 * battle changes the campaign; Write then puts those bytes in place of the live record for as long
 * as the set-up points at the same campaign. Read fills a separate object first and moves its
 * contents over only once the whole record has been read.
 */
#include "battle/ReplayBttlData.h"

#include <map>
#include <memory>

#include "campaign/CampaignData.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/io/TempFileCopy.h"
#include "persons/Person.h"

namespace {
// What each version of the replay added, and the oldest one still read.
constexpr int32_t REPLAY_OLDEST_VERSION = 1;
// An item added by a later version goes at the end of Transfer behind a check like this one's, so
// older files still read.
constexpr int32_t REPLAY_V2_SECOND_HUMAN_ARMY = 2;
constexpr int32_t REPLAY_VERSION = REPLAY_V2_SECOND_HUMAN_ARMY;
static_assert(REPLAY_OLDEST_VERSION < REPLAY_V2_SECOND_HUMAN_ARMY);

// Hands the formations of one set to the other, and the other's to the first.
void SwapFormationSets(CFormationSet& a, CFormationSet& b) {
  a.m_ArmyFormations.m_lstFormations.swap(b.m_ArmyFormations.m_lstFormations);
  a.m_DivFormations.m_lstFormations.swap(b.m_DivFormations.m_lstFormations);
  a.m_BattFormations.m_lstFormations.swap(b.m_BattFormations.m_lstFormations);
  a.m_ExtraArmyFormations.m_lstFormations.swap(b.m_ExtraArmyFormations.m_lstFormations);
}
}  // namespace

// The order of the calls is the file layout, for both directions; moving one makes existing
// replays unreadable.
template <class Io>
void CReplayBttlData::Transfer(Io& io, int32_t nVersion, CCampaignData& campaign) {
  io.Value(m_nReplaySeed, "seed");
  io.Value(m_nLocalArmy, "local army");
  io.Record(m_RecordedOrders, "orders");
  io.Record(static_cast<CBattleInfo&>(*this), "battle set-up");
  for (CFormationSet& set : m_aFormationSets) io.Record(set, "formation set");
  if constexpr (Io::kWriting) {
    // The record kept when the battle began stands for the campaign it was made from.
    if (&campaign == m_pKeptCampaign && !m_abCampaignRecord.empty())
      io.Bytes(m_abCampaignRecord.data(), m_abCampaignRecord.size(), "campaign");
    else
      io.Record(campaign, "campaign");
  } else {
    io.Record(campaign, "campaign");
  }
  // A version 1 file ends before this item, so the fresh object Read fills keeps its -1.
  if (nVersion >= REPLAY_V2_SECOND_HUMAN_ARMY) io.Value(m_nSecondHumanArmy, "second human army");
}

bool CReplayBttlData::Write(CFileStream& fs) {
  // The file always holds a campaign: a battle without one writes the default record.
  std::unique_ptr<CCampaignData> pNoCampaign;
  CCampaignData* pCampaign = m_pCampaignData;
  if (!pCampaign) {
    pNoCampaign = std::make_unique<CCampaignData>(REPLAY_NO_CAMPAIGN);
    pCampaign = pNoCampaign.get();
  }
  m_nReplayVersion = REPLAY_VERSION;
  fs.WriteInt(m_nReplayVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nReplayVersion, *pCampaign);
  return !fs.HasError();
}

bool CReplayBttlData::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version < REPLAY_OLDEST_VERSION || version > REPLAY_VERSION) {
    // Only an unsupported version zeroes the word; a failed read of it leaves the old value.
    m_nReplayVersion = 0;
    return false;
  }
  // Read whole into a record of its own, so that one cut short or damaged changes nothing here.
  auto in = std::make_unique<CReplayBttlData>();
  auto campaign = std::make_unique<CCampaignData>(-1);
  CRecordReader io(fs);
  in->Transfer(io, version, *campaign);
  if (!io.Ok()) {
    LogMessage(
        LOG_WARNING,
        "CReplayBttlData::Read - the replay of version %d is cut short or damaged at its %s\n",
        version, io.Failed());
    return false;
  }
  m_nReplaySeed = in->m_nReplaySeed;
  m_nLocalArmy = in->m_nLocalArmy;
  // Transfer recognises the kept campaign by its address, so stale bytes could be written for a
  // new campaign that happened to be allocated at the same place.
  m_abCampaignRecord.clear();
  m_pKeptCampaign = nullptr;
  m_RecordedOrders.Clear();
  m_RecordedOrders.TakeAll(in->m_RecordedOrders);
  TakeReadRecord(*in);
  for (int i = 0; i < 4; ++i) SwapFormationSets(m_aFormationSets[i], in->m_aFormationSets[i]);
  // The default record stands for a battle without a campaign.
  m_pCampaignData = campaign->m_nCampaignID == REPLAY_NO_CAMPAIGN ? nullptr : campaign.release();
  // Must follow the assignment of m_pCampaignData, whose person lists it searches.
  RelinkPersons();
  m_nSecondHumanArmy = in->m_nSecondHumanArmy;
  m_nReplayVersion = version;
  return true;
}

void CReplayBttlData::RelinkPersons() {
  std::map<int32_t, CPerson*> persons;
  if (m_pCampaignData) {
    const CPersonList& list =
        m_nBattleType == 2 ? m_pCampaignData->m_extraPersonList : m_pCampaignData->m_personList;
    // emplace keeps the first person when two share an id. Without a campaign the map stays empty,
    // yet the armies are still relinked.
    for (CPerson* p : list.m_lstPersons)
      if (p) persons.emplace(p->m_nID, p);
  }
  for (CArmyInfo& army : m_aArmyInfo) army.RelinkPersons(persons);
}

bool CReplayBttlData::KeepCampaignRecord() {
  m_abCampaignRecord.clear();
  m_pKeptCampaign = nullptr;
  if (!m_pCampaignData) return true;
  const std::string strName = TempFile_Name("RPC", TempFile_NextNumber());
  std::vector<uint8_t> bytes;
  bool ok = false;
  CFileStream fs;
  if (fs.Open(strName.c_str(), "twb")) {
    ok = m_pCampaignData->Write(fs) && !fs.HasError();
    fs.Close();
    if (ok && fs.Open(strName.c_str(), "trb")) {
      const uint32_t nSize = fs.GetSize();
      // An empty record counts as failure, because Transfer takes empty bytes to mean that nothing
      // was kept.
      ok = nSize != 0xFFFFFFFFu && nSize > 0;
      if (ok) {
        bytes.resize(nSize);
        ok = fs.Read(bytes.data(), bytes.size());
      }
      fs.Close();
    } else {
      ok = false;
    }
  }
  // Reached on success and failure alike, with the stream already closed.
  plat::DeleteFile(strName.c_str());
  if (!ok) {
    LogMessage(LOG_WARNING,
               "CReplayBttlData::KeepCampaignRecord - the campaign's record cannot be kept; the "
               "replay will hold "
               "it as it stands at the end of the battle\n");
    return false;
  }
  // Bytes and pointer are set together and only on success; after a failure both stay cleared and
  // Write uses the live campaign.
  m_abCampaignRecord.swap(bytes);
  m_pKeptCampaign = m_pCampaignData;
  return true;
}
