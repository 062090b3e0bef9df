#include "units/FiringTable.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <utility>

#include "foundation/io/Log.h"
#include "units/Projectile.h"

namespace {

// Ordered, so that building the table visits the values in the same order on every peer.
std::set<int>& LaunchValues() {
  static std::set<int> s_values;
  return s_values;
}

using FiringRow = std::array<std::array<FiringAngle, FIRING_DISTANCE_COUNT>, FIRING_SLOPE_COUNT>;

struct CFiringTable {
  // One row per launch value; rows of values no unit uses stay empty (no solution anywhere).
  std::array<std::unique_ptr<FiringRow>, FIRING_LAUNCH_COUNT> m_apRows;
};

std::unique_ptr<CFiringTable>& Table() {
  static std::unique_ptr<CFiringTable> s_table;
  return s_table;
}

// The angles' ranges over one slope for one launch value, and from them the row for the slope:
// for each distance the angle whose range reaches it (3 to spare) by the least, the lower angle
// among equal ranges. With the angles in the order of their ranges, each distance's angle is the
// first whose range reaches it, and the distances in rising order walk that order once.
void FillSlope(int nLaunchValue, int nSlope, std::array<FiringAngle, FIRING_DISTANCE_COUNT>& out) {
  constexpr int kAngles = FIRING_SLOPE_COUNT;  // launch angles -45..44, like the slopes
  std::array<std::pair<int, int>, kAngles> byRange;  // (range, angle index)
  for (int a = 0; a < kAngles; ++a)
    byRange[static_cast<size_t>(a)] = {
        PROJECTILE_GetRange(a + FIRING_SLOPE_MIN, nLaunchValue, nSlope), a};
  std::sort(byRange.begin(), byRange.end());
  size_t next = 0;
  for (int k = 0; k < FIRING_DISTANCE_COUNT; ++k) {
    const int distance = k + FIRING_DISTANCE_MIN;
    while (next < byRange.size() && byRange[next].first - distance - 3 < 0) ++next;
    FiringAngle angle = FIRING_NO_SOLUTION;
    if (next < byRange.size() && byRange[next].first - distance - 3 < 151)
      angle = static_cast<FiringAngle>(byRange[next].second + FIRING_SLOPE_MIN);
    out[static_cast<size_t>(k)] = angle;
  }
}

}  // namespace

void UNIT_AddFiringTableLaunchValue(int nLaunchValue) { LaunchValues().insert(nLaunchValue); }

bool UNIT_HasFiringTableLaunchValue(int nLaunchValue) {
  return LaunchValues().count(nLaunchValue) != 0;
}

int UNIT_GetFiringTableLaunchValueCount() { return static_cast<int>(LaunchValues().size()); }

void UNIT_ClearFiringTableLaunchValues() { LaunchValues().clear(); }

bool UNIT_BuildFiringTable() {
  if (Table() || LaunchValues().empty()) return false;
  auto table = std::make_unique<CFiringTable>();
  for (int v : LaunchValues()) {
    const int i = v - FIRING_LAUNCH_MIN;
    if (i < 0 || i >= FIRING_LAUNCH_COUNT) continue;
    auto row = std::make_unique<FiringRow>();
    for (int s = 0; s < FIRING_SLOPE_COUNT; ++s)
      FillSlope(v, s + FIRING_SLOPE_MIN, (*row)[static_cast<size_t>(s)]);
    table->m_apRows[static_cast<size_t>(i)] = std::move(row);
  }
  Table() = std::move(table);
  LogMessage(LOG_DETAIL, "UNIT_BuildFiringTable() - %d launch values\n",
             UNIT_GetFiringTableLaunchValueCount());
  return true;
}

bool UNIT_FreeFiringTable() {
  LaunchValues().clear();
  if (!Table()) return false;
  Table().reset();
  return true;
}

bool UNIT_HasFiringTable() { return Table() != nullptr; }

FiringAngle UNIT_GetFiringTableEntry(int nLaunchIndex, int nSlopeIndex, int nDistanceIndex) {
  if (!Table() || nLaunchIndex < 0 || nLaunchIndex >= FIRING_LAUNCH_COUNT || nSlopeIndex < 0 ||
      nSlopeIndex >= FIRING_SLOPE_COUNT || nDistanceIndex < 0 ||
      nDistanceIndex >= FIRING_DISTANCE_COUNT)
    return FIRING_NO_SOLUTION;
  const std::unique_ptr<FiringRow>& row = Table()->m_apRows[static_cast<size_t>(nLaunchIndex)];
  if (!row) return FIRING_NO_SOLUTION;
  return (*row)[static_cast<size_t>(nSlopeIndex)][static_cast<size_t>(nDistanceIndex)];
}
