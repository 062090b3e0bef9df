#include "sampledata/CampaignFiles.h"

#include "campaign/CampaignDataList.h"
#include "foundation/io/FileStream.h"
#include "sampledata/SampleData.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

bool WriteCampaignFiles(const std::string& dir, std::string* error) {
  // The build's own variant names the file.
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  const std::string relative = FILE_GetFileName(kCampaignMasterListFileId);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  CFileStream fs;
  if (!OpenInDir(fs, dir, relative.c_str(), error)) return false;
  CCampaignDataList empty;
  if (!empty.Write(fs) || fs.HasError()) {
    if (error) *error = dir + "/" + relative;
    return false;
  }
  return true;
}

}  // namespace sampledata
