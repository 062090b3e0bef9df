#include "sampledata/CampaignFiles.h"

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "foundation/io/FileStream.h"
#include "sampledata/SampleCampaign.h"
#include "sampledata/SampleData.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

// The start master list: the sample campaign as campaign 0 (the one the scripted roads, the
// quick battle and the tournament start) and again as the three campaigns of the selection's
// panels. Its castles stand in the start layout that a new campaign scales onto the map.
bool WriteMasterList(const std::string& dir, const std::string& relative, std::string* error,
                     std::unique_ptr<CCampaignData> (*build)() = BuildSampleStartCampaign) {
  CFileStream fs;
  const std::string path = PrepareSamplePath(dir, relative);
  CCampaignDataList list;
  for (int32_t nID = 0; nID < kSampleMasterListCampaigns; ++nID) {
    CCampaignData* p = build().release();
    p->m_nCampaignID = nID;
    list.Add(p);
  }
  if (!fs.Open(path.c_str(), "wb") || !list.Write(fs) || fs.HasError()) {
    if (error) *error = path;
    return false;
  }
  return true;
}

}  // namespace

bool WriteStartCampaignOfRunningVariant(const std::string& dir, std::string* error) {
  // The Ulvo variant numbers its clans otherwise.
  return WriteMasterList(dir, FILE_AddVariantFolder("data\\wrld\\wrld_data_CampaignStartMasterList.ste"),
                         error,
                         GAME_GetVariant() == EGameVariant::Ulvo ? BuildSampleUlvoStartCampaign
                                                                 : BuildSampleStartCampaign);
}

bool WriteCampaignFiles(const std::string& dir, std::string* error) {
  // The build's own variant names the file.
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  const std::string relative = FILE_GetFileName(kCampaignMasterListFileId);
  const bool ok = WriteMasterList(dir, relative, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
