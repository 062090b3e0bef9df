#include "sampledata/CampaignFiles.h"

#include "sampledata/SampleCampaign.h"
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
  const bool ok = WriteSampleCampaignList(dir, relative, error, true);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
