// The campaign start master list of the sample set: the sample campaign as campaign 0 (the one
// the scripted roads take) and as campaigns 1 .. 3 (the campaign selection's panels). (The save slots' campaign lists come with the sample save slots,
// MenuFiles.)
#pragma once

#include <string>

#include "sampledata/SampleCampaignIds.h"  // the master list's file id

namespace sampledata {

// Campaigns 0 .. this - 1 stand in the master list.
constexpr int kSampleMasterListCampaigns = 4;

bool WriteCampaignFiles(const std::string& dir, std::string* error);
// The master list where the running variant's tournament and quick battle read their start
// campaign (the variant's table may not list the file).
bool WriteStartCampaignOfRunningVariant(const std::string& dir, std::string* error);

}  // namespace sampledata
