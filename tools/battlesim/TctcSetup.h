// The battle set-up of a deployment hand-over record, built as the deployment screen builds it
// when the player lets his own army be deployed like the computer's and starts: every army
// deployed automatically, without a window.
#pragma once

#include <cstdint>
#include <string>

class CBattleInfo;

namespace battlesim {

// Reads the record (relative to the working folder, the data folder), seeds random stream 0 and
// fills the set-up; the set-up's seed becomes the seed. False with a reason when the record
// cannot be read.
[[nodiscard]] bool BuildSetupFromTctc(const std::string& strFile, uint32_t dwSeed, CBattleInfo& info,
                                      std::string* pError);

}  // namespace battlesim
