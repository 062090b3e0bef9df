// The six policy weights of a political party. Only old campaign records hold parties; they are
// read so that those records stay in step, and then discarded.
#pragma once

#include <cstdint>

class CFileStream;

constexpr int POLITICAL_WEIGHTS = 6;

class CPoliticalPlatform {
 public:
  CPoliticalPlatform() = default;
  virtual ~CPoliticalPlatform() = default;

  // Version 1: six levels (0 gives the weight 0.8, 1 gives 0.5, any other 0.2); version 2: the
  // six weights. False for another version (only the version word is read) and for a record cut
  // short.
  [[nodiscard]] bool Read(CFileStream& fs);

  double m_adWeights[POLITICAL_WEIGHTS] = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
};
