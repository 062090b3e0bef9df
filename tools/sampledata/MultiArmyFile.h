// The sample multiplayer army record: three generals of one nation with some gold, a battle won
// and a bonus waiting to be credited.
#pragma once

#include <string>

namespace sampledata {

// Relative to the data folder.
extern const char* const kSampleMultiArmyFile;
constexpr int kSampleMultiArmyGenerals = 3;

bool WriteMultiArmyFile(const std::string& dir, std::string* error);

}  // namespace sampledata
