// The building sites of every castle, as offsets in path-map cells from the castle's own cell:
// one table for the Pemra variant, one shared by the other variants.
#pragma once

#include <cstdint>

namespace castletables {

constexpr int kSitesPerCastle = 9;

struct SSiteOffset {
  int8_t dx;
  int8_t dy;
  bool bPresent;
};

struct SCastleSites {
  int32_t nCastleID;
  SSiteOffset aSites[kSitesPerCastle];
};

// The castle's row, or null when the table has none.
const SCastleSites* FindSharedCastleSites(int32_t nCastleID);
const SCastleSites* FindPemraCastleSites(int32_t nCastleID);

}  // namespace castletables
