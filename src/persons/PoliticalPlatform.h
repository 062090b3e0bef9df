// The six policy weights of a political party. Only old campaign records hold parties; they are
// read so that those records stay in step, and then discarded.
#pragma once

#include <cstdint>

class CFileStream;

constexpr int POLITICAL_WEIGHTS = 6;
// The record version of the newest platforms, and the oldest read.
constexpr int32_t PLATFORM_RECORD_VERSION = 2;
constexpr int32_t PLATFORM_OLDEST_RECORD_VERSION = 1;
// The version that stored the weights themselves instead of levels.
constexpr int32_t PLATFORM_V2_WEIGHTS = 2;
static_assert(PLATFORM_OLDEST_RECORD_VERSION < PLATFORM_V2_WEIGHTS &&
                  PLATFORM_V2_WEIGHTS <= PLATFORM_RECORD_VERSION,
              "every gate of the platform record lies within the versions read");

class CPoliticalPlatform {
 public:
  CPoliticalPlatform() = default;
  virtual ~CPoliticalPlatform() = default;

  // Version 1: six levels (0 gives the weight 0.8, 1 gives 0.5, any other 0.2); version 2: the
  // six weights. False for another version (only the version word is read) and for a record cut
  // short (the weights then stay as they were).
  [[nodiscard]] bool Read(CFileStream& fs);
  // The record's items after the version word, for one version; platforms are only read.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  double m_adWeights[POLITICAL_WEIGHTS] = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
};
