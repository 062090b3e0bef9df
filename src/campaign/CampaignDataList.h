// A list of whole campaigns as the ".ste" files keep them: the start campaigns, the save slots,
// the temporary campaign and the tournament's list. The file starts with format word 201, the
// count and an index of (campaign id, offset of its record from the format word), then the
// records; format 200 lacks the index. The index lets a screen read one campaign out of a large
// list without reading those before it.
#pragma once

#include <cstdint>
#include <list>
#include <set>

class CCampaignData;
class CFileStream;

constexpr int32_t CAMPAIGN_LIST_FORMAT = 201;
constexpr int32_t CAMPAIGN_LIST_FORMAT_NO_INDEX = 200;

class CCampaignDataList {
 public:
  CCampaignDataList() = default;
  CCampaignDataList(const CCampaignDataList&) = delete;
  CCampaignDataList& operator=(const CCampaignDataList&) = delete;
  // Deletes every campaign of the list.
  virtual ~CCampaignDataList() { Clear(true); }

  void Add(CCampaignData* pCampaign);
  // Empties the list, deleting the campaigns when asked.
  void Clear(bool bDelete);
  // The first campaign of the id, or null.
  CCampaignData* FindByID(int32_t nID) const;
  // Takes the first campaign of the id out (deleting it when asked); nothing without one.
  void Remove(int32_t nID, bool bDelete);
  int GetCount() const { return static_cast<int>(m_lstCampaigns.size()); }

  // Writes format 201 at the stream's position (each campaign runs its repair pass first); the
  // stream stays after the index. False when a write failed. A repeated campaign id is logged:
  // its index entries still point each at its own record.
  bool Write(CFileStream& fs);
  // Empties the list, then reads format 201 or 200 from the stream's position; with an id set
  // only the campaigns of those ids (from the index, in ascending id order; format 200 keeps
  // them in file order). A campaign that cannot be read is dropped with a log line and false is
  // answered; so is a wrong format word (the list stays empty) and an index whose counts or
  // offsets lie outside the file.
  bool Read(CFileStream& fs, const std::set<int32_t>* pIDs = nullptr);
  // Reads only the campaign of the id from the list file and hands it over (the caller owns
  // it); null when the file cannot be opened or holds no such campaign.
  static CCampaignData* ReadOne(const char* pszPath, int32_t nID);
  // Campaign 0 of the running variant's start master list, or null.
  static CCampaignData* ReadStartCampaign();

  std::list<CCampaignData*> m_lstCampaigns;
};
