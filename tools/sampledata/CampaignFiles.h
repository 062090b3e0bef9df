// The campaign start master list of the sample set: the sample campaign as campaign 0, the one
// the new-campaign road takes. (The save slots' campaign lists come with the sample save slots,
// MenuFiles.)
#pragma once

#include <string>

namespace sampledata {

// The data-file id of the master list.
constexpr int kCampaignMasterListFileId = 3739;

bool WriteCampaignFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
