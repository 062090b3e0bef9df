// The sample battle replay: the sample open-field battle with the sample formation sets for both
// armies, a stand-in campaign and a few recorded orders.
#pragma once

#include <string>

namespace sampledata {

// Relative to the data folder (the Brask replay folder).
extern const char* const kSampleReplayFile;
constexpr int kSampleReplayOrders = 3;
constexpr int kSampleReplayCampaignID = 1;

bool WriteReplayFile(const std::string& dir, std::string* error);

}  // namespace sampledata
