// Where the sample set keeps its start campaign, as ids only: a program that plays the sample
// campaign from the data folder (the headless campaign) reads it by these without linking the
// sample data writer.
#pragma once

#include <cstdint>

namespace sampledata {

// The data-file id of the campaign start master list.
constexpr int kCampaignMasterListFileId = 3739;
// The campaign id of the sample campaign (campaign 0 of the start master list).
constexpr int32_t kSampleCampaignID = 0;

}  // namespace sampledata
