#include "units/FiringTable.h"

#include <set>

namespace {
// Ordered, so that building the table visits the values in the same order on every peer.
std::set<int>& LaunchValues() {
  static std::set<int> s_values;
  return s_values;
}
}  // namespace

void UNIT_AddFiringTableLaunchValue(int nLaunchValue) { LaunchValues().insert(nLaunchValue); }

bool UNIT_HasFiringTableLaunchValue(int nLaunchValue) {
  return LaunchValues().count(nLaunchValue) != 0;
}

int UNIT_GetFiringTableLaunchValueCount() { return static_cast<int>(LaunchValues().size()); }

void UNIT_ClearFiringTableLaunchValues() { LaunchValues().clear(); }
