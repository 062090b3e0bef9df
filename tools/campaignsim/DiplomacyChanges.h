// The wars and treaties between the campaign's nations at one moment, and the lines that tell
// what changed between two such moments (wars declared and ended, treaties signed and ended), for
// the headless campaign's output.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CCampaignData;

namespace campaignsim {

struct DiplomacySnapshot {
  using Pairs = std::set<std::pair<int32_t, int32_t>>;  // lower id first
  Pairs wars;
  Pairs militaryTreaties;
  Pairs tradeTreaties;
  Pairs politicalTreaties;
  std::map<int32_t, std::string> names;  // of every nation that took part
};

DiplomacySnapshot TakeDiplomacySnapshot(const CCampaignData& campaign);

// One line per change, in the order wars, military, trade and political treaties; within a kind
// the new pairs before the ended ones, each in ascending order.
std::vector<std::string> DescribeDiplomacyChanges(const DiplomacySnapshot& before,
                                                  const DiplomacySnapshot& after);

}  // namespace campaignsim
