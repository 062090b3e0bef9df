/*
 * Saves and loads whole campaigns as one stream block and hands single campaigns out of it.
 * Writing reserves an index, lets each campaign write its record while its offset is noted, then
 * goes back to fill the index in. Reading empties the list first, checks the header and then
 * either walks the records in sequence or jumps to the wanted ones through the index. The
 * single-campaign readers run the same path on a temporary list and detach the result before that
 * list deletes what it still holds.
 */
#include "campaign/CampaignDataList.h"

#include <map>
#include <memory>
#include <vector>

#include "campaign/CampaignData.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "shell/FileDefs.h"

void CCampaignDataList::Add(CCampaignData* pCampaign) {
  if (pCampaign) m_lstCampaigns.push_back(pCampaign);
}

void CCampaignDataList::Clear(bool bDelete) {
  // Without bDelete the pointers are only dropped, so someone else must already own the campaigns.
  if (bDelete)
    for (CCampaignData* p : m_lstCampaigns) delete p;
  m_lstCampaigns.clear();
}

CCampaignData* CCampaignDataList::FindByID(int32_t nID) const {
  for (CCampaignData* p : m_lstCampaigns)
    if (p->m_nCampaignID == nID) return p;
  return nullptr;
}

void CCampaignDataList::Remove(int32_t nID, bool bDelete) {
  for (auto it = m_lstCampaigns.begin(); it != m_lstCampaigns.end(); ++it) {
    if ((*it)->m_nCampaignID != nID) continue;
    CCampaignData* p = *it;
    // The node goes first and the loop ends right after, because the erased iterator can't be
    // advanced.
    m_lstCampaigns.erase(it);
    if (bDelete) delete p;
    return;
  }
}

bool CCampaignDataList::Write(CFileStream& fs) {
  const uint32_t nStart = fs.GetPosition();
  bool ok = fs.WriteInt(CAMPAIGN_LIST_FORMAT);
  ok = fs.WriteInt(static_cast<int32_t>(m_lstCampaigns.size())) && ok;
  for (const CCampaignData* p : m_lstCampaigns) {
    // The index must exist before the records so that they land behind it. The second word only
    // holds the place of the offset, which isn't known yet.
    ok = fs.WriteInt(p->m_nCampaignID) && ok;
    ok = fs.WriteInt(p->m_nCampaignID) && ok;
  }
  // Each record's own offset, in list order: two campaigns of one id keep apart.
  std::vector<uint32_t> offsets;
  std::set<int32_t> ids;
  for (CCampaignData* p : m_lstCampaigns) {
    if (!ids.insert(p->m_nCampaignID).second)
      LogMessage(LOG_ERROR, "CCampaignDataList::Write - campaign id %d is in the list twice\n",
                 p->m_nCampaignID);
    offsets.push_back(fs.GetPosition() - nStart);
    ok = p->Write(fs) && ok;
  }
  // Skips the format word and the count, 4 bytes each, to the first index entry. With two
  // campaigns the entries fill bytes 8 to 23 and the first record has offset 24.
  fs.Seek(nStart + 8);
  size_t i = 0;
  for (const CCampaignData* p : m_lstCampaigns) {
    ok = fs.WriteInt(p->m_nCampaignID) && ok;
    ok = fs.WriteInt(static_cast<int32_t>(offsets[i++])) && ok;
  }
  return ok;
}

namespace {

// Reads one campaign at the stream's position; null (logged) when it cannot be read.
CCampaignData* ReadOneCampaign(CFileStream& fs) {
  // The unique_ptr deletes the campaign when its read fails; on success release() passes ownership
  // to the caller.
  auto pCampaign = std::make_unique<CCampaignData>(-1);
  if (!pCampaign->Read(fs)) {
    LogMessage(LOG_ERROR, "CCampaignDataList::Read - a campaign could not be read; dropped\n");
    return nullptr;
  }
  return pCampaign.release();
}

}  // namespace

bool CCampaignDataList::Read(CFileStream& fs, const std::set<int32_t>* pIDs) {
  Clear(true);
  const uint32_t nStart = fs.GetPosition();
  const uint32_t nSize = nStart + fs.GetRemaining();
  int32_t nFormat = 0;
  int32_t nCount = 0;
  if (!fs.ReadInt(nFormat) ||
      (nFormat != CAMPAIGN_LIST_FORMAT && nFormat != CAMPAIGN_LIST_FORMAT_NO_INDEX)) {
    LogMessage(LOG_ERROR, "CCampaignDataList::Read - not a campaign list (format %d)\n", nFormat);
    return false;
  }
  // A campaign record takes more than 8 bytes, an index entry 8: the count must fit.
  if (!fs.ReadInt(nCount) || nCount < 0 || static_cast<uint32_t>(nCount) > fs.GetRemaining() / 8) {
    LogMessage(LOG_ERROR, "CCampaignDataList::Read - campaign count %d beyond the file\n", nCount);
    return false;
  }
  bool ok = true;
  if (nFormat == CAMPAIGN_LIST_FORMAT_NO_INDEX) {
    for (int32_t i = 0; i < nCount; ++i) {
      CCampaignData* p = ReadOneCampaign(fs);
      if (!p) return false;  // the records after it cannot be found
      if (pIDs && !pIDs->count(p->m_nCampaignID))
        delete p;
      else
        Add(p);
    }
    return ok;
  }

  std::map<int32_t, uint32_t> index;  // a repeated id keeps its last offset
  for (int32_t i = 0; i < nCount; ++i) {
    int32_t nID = 0;
    int32_t nOffset = 0;
    if (!fs.ReadInt(nID) || !fs.ReadInt(nOffset)) return false;
    // Offsets count from the format word, so one below 8 would point into the header. One bad
    // entry ends the whole read, even when its id isn't wanted.
    if (nOffset < 8 || static_cast<uint32_t>(nOffset) >= nSize - nStart) {
      LogMessage(LOG_ERROR, "CCampaignDataList::Read - campaign %d at offset %d outside the file\n",
                 nID, nOffset);
      return false;
    }
    index[nID] = static_cast<uint32_t>(nOffset);
  }
  if (pIDs) {
    for (int32_t nID : *pIDs) {
      auto it = index.find(nID);
      if (it == index.end()) continue;
      fs.Seek(nStart + it->second);
      LogMessage(LOG_ERROR, "Loading campaignid %d, offset%u\n", nID, it->second);
      CCampaignData* p = ReadOneCampaign(fs);
      if (!p) {
        // Each wanted record is reached by its own seek, so a failed one doesn't stop the others
        // from loading.
        ok = false;
        continue;
      }
      Add(p);
      LogMessage(LOG_ERROR, "Loaded campaignid %d, it's real id was %d\n", nID, p->m_nCampaignID);
    }
    return ok;
  }
  // Without an id set the offsets go unused: the stream already stands behind the index and the
  // records follow one another. A failure therefore ends the read, and the campaigns added before
  // it stay in the list.
  for (int32_t i = 0; i < nCount; ++i) {
    CCampaignData* p = ReadOneCampaign(fs);
    if (!p) return false;
    Add(p);
  }
  return ok;
}

CCampaignData* CCampaignDataList::ReadOne(const char* pszPath, int32_t nID) {
  CFileStream fs;
  if (!pszPath || !*pszPath || !fs.Open(pszPath, "rb")) return nullptr;
  const std::set<int32_t> ids{nID};
  CCampaignDataList list;
  (void)list.Read(fs, &ids);  // a damaged neighbour does not spoil the campaign asked for
  CCampaignData* pCampaign = list.FindByID(nID);
  // Taken out undeleted, or the temporary list's destructor would delete the campaign being
  // returned.
  if (pCampaign) list.Remove(nID, false);
  return pCampaign;
}

CCampaignData* CCampaignDataList::ReadStartCampaign() {
  return ReadOne(FILE_AddVariantFolder("data\\wrld\\wrld_data_CampaignStartMasterList.ste").c_str(), 0);
}
