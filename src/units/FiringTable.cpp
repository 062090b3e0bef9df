#include "units/FiringTable.h"

#include <array>
#include <memory>
#include <set>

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

// The angles' ranges over one slope for one launch value, and from them the row for the slope.
void FillSlope(int nLaunchValue, int nSlope, std::array<FiringAngle, FIRING_DISTANCE_COUNT>& out) {
  constexpr int kAngles = FIRING_SLOPE_COUNT;  // launch angles -45..44, like the slopes
  int range[kAngles];
  for (int a = 0; a < kAngles; ++a)
    range[a] = PROJECTILE_GetRange(a + FIRING_SLOPE_MIN, nLaunchValue, nSlope);
  for (int k = 0; k < FIRING_DISTANCE_COUNT; ++k) {
    const int distance = k + FIRING_DISTANCE_MIN;
    int best = -1, bestOver = 0;
    for (int a = 0; a < kAngles; ++a) {
      const int over = range[a] - distance - 3;
      if (over >= 0 && (best < 0 || over < bestOver)) {
        best = a;
        bestOver = over;
      }
    }
    out[static_cast<size_t>(k)] = best >= 0 && bestOver < 151
                                      ? static_cast<FiringAngle>(best + FIRING_SLOPE_MIN)
                                      : FIRING_NO_SOLUTION;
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
