/*
 * Puts a battle's set-up, orders and campaign into one stream and rebuilds them from it. Write and
 * Read go through the fields in the same order, so a change to one needs its match in the other.
 * KeepCampaignRecord has to run before the battle alters the campaign; Write then puts out those
 * bytes in place of the live object.
 */
#include "battle/ReplayBttlData.h"

#include <map>
#include <memory>

#include "campaign/CampaignData.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/TempFileCopy.h"
#include "persons/Person.h"

namespace {
constexpr int32_t kReplayVersion = 2;
}  // namespace

bool CReplayBttlData::Write(CFileStream& fs) {
  // The file always holds a campaign: a battle without one writes the default record.
  std::unique_ptr<CCampaignData> pNoCampaign;
  CCampaignData* pCampaign = m_pCampaignData;
  if (!pCampaign) {
    // Lives only for this call; the set-up's own campaign pointer stays null.
    pNoCampaign = std::make_unique<CCampaignData>(REPLAY_NO_CAMPAIGN);
    pCampaign = pNoCampaign.get();
  }
  m_nReplayVersion = kReplayVersion;
  bool ok = fs.WriteInt(m_nReplayVersion);
  // The write stands left of "&& ok" so that it still runs after an earlier failure; one failure
  // is enough to make the result false.
  ok = fs.WriteInt(m_nReplaySeed) && ok;
  ok = fs.WriteInt(m_nLocalArmy) && ok;
  ok = m_RecordedOrders.Write(fs) && ok;
  ok = CBattleInfo::Write(fs) && ok;
  for (CFormationSet& set : m_aFormationSets) ok = set.Write(fs) && ok;
  if (pCampaign == m_pKeptCampaign && !m_abCampaignRecord.empty())
    ok = fs.Write(m_abCampaignRecord.data(), m_abCampaignRecord.size()) && ok;
  else
    ok = pCampaign->Write(fs) && ok;
  ok = fs.WriteInt(m_nSecondHumanArmy) && ok;
  return ok;
}

bool CReplayBttlData::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != 1 && version != kReplayVersion) {
    m_nReplayVersion = 0;
    return false;
  }
  int32_t seed = 0;
  int32_t localArmy = -1;
  COrderInfoList orders;
  // Stops at the first failure. The base part and the formation sets are read straight into this
  // object, while seed, army, orders and campaign wait in locals until everything has been read.
  bool ok = fs.ReadInt(seed) && fs.ReadInt(localArmy) && orders.Read(fs) && CBattleInfo::Read(fs);
  for (CFormationSet& set : m_aFormationSets) ok = ok && set.Read(fs);
  auto campaign = std::make_unique<CCampaignData>(-1);
  ok = ok && campaign->Read(fs);
  int32_t secondHuman = -1;
  // A version 1 file ends with the campaign, so its second human army stays -1.
  if (ok && version == kReplayVersion) ok = fs.ReadInt(secondHuman);
  if (!ok) {
    LogMessage(LOG_WARNING, "CReplayBttlData::Read - the replay of version %d is cut short or damaged\n",
               version);
    return false;
  }
  m_nReplaySeed = seed;
  m_nLocalArmy = localArmy;
  // The kept bytes belong to the campaign held before; cleared, they cannot be written for the new
  // one.
  m_abCampaignRecord.clear();
  m_pKeptCampaign = nullptr;
  m_RecordedOrders.Clear();
  m_RecordedOrders.TakeAll(orders);
  // The default record stands for a battle without a campaign.
  m_pCampaignData = campaign->m_nCampaignID == REPLAY_NO_CAMPAIGN ? nullptr : campaign.release();
  // Needs the battle type and the campaign pointer already in place, as both choose the person
  // list.
  RelinkPersons();
  m_nSecondHumanArmy = secondHuman;
  m_nReplayVersion = version;
  return true;
}

void CReplayBttlData::RelinkPersons() {
  std::map<int32_t, CPerson*> persons;
  if (m_pCampaignData) {
    const CPersonList& list =
        m_nBattleType == 2 ? m_pCampaignData->m_extraPersonList : m_pCampaignData->m_personList;
    // If two persons share an id, emplace keeps the first.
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
      // A size of 0xFFFFFFFF or zero counts as a failure.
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
  // Reached on success and failure alike, so the temporary file does not outlive the call.
  plat::DeleteFile(strName.c_str());
  if (!ok) {
    LogMessage(LOG_WARNING,
               "CReplayBttlData::KeepCampaignRecord - the campaign's record cannot be kept; the replay will hold "
               "it as it stands at the end of the battle\n");
    return false;
  }
  // Set only after a full read back. On failure both members stay cleared from the start of the
  // call, and Write falls back to the live campaign.
  m_abCampaignRecord.swap(bytes);
  m_pKeptCampaign = m_pCampaignData;
  return true;
}
