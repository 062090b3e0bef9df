// The campaign start master list of the sample set: a campaign list without campaign until the
// sample campaign fills it, which the screens that open it read as "no campaign". (The save
// slots' campaign lists come with the sample save slots, MenuFiles.)
#pragma once

#include <string>

namespace sampledata {

// The data-file id of the master list.
constexpr int kCampaignMasterListFileId = 3739;

bool WriteCampaignFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
