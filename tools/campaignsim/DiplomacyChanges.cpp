/*
 * Reduces the nations' war and treaty sets to sets of id pairs and reports the differences between
 * two such snapshots as text. The caller takes one snapshot before a cycle and one after it, then
 * passes both to DescribeDiplomacyChanges. Only the two end states are compared, so a treaty that
 * ends and is signed again in between gives no line.
 */
#include "campaignsim/DiplomacyChanges.h"

#include <algorithm>

#include "campaign/CampaignData.h"
#include "nations/Nation.h"

namespace campaignsim {

namespace {

// A pair counts when either nation's set names the other.
void AddPairs(const CNation& a, const CIntSet& set, DiplomacySnapshot::Pairs& out) {
  // Sorting the ids makes both directions one entry: nation 7 naming 3 and nation 3 naming 7 both
  // insert (3,7), which the set keeps once. A nation that names itself is skipped.
  for (int32_t nOther : set.m_setValues)
    if (nOther != a.m_nID) out.insert({std::min(a.m_nID, nOther), std::max(a.m_nID, nOther)});
}

// An id without a nation in the snapshot still gives a readable text, such as "? (9)".
std::string NameOf(const DiplomacySnapshot& s, int32_t nID) {
  const auto it = s.names.find(nID);
  return (it == s.names.end() ? std::string("?") : it->second) + " (" + std::to_string(nID) + ")";
}

void Describe(const DiplomacySnapshot::Pairs& before, const DiplomacySnapshot::Pairs& after,
              const DiplomacySnapshot& sBefore, const DiplomacySnapshot& sAfter,
              const char* pszBegun, const char* pszEnded, std::vector<std::string>& out) {
  for (const auto& p : after)
    if (!before.count(p))
      out.push_back(std::string(pszBegun) + ": " + NameOf(sAfter, p.first) + " and " +
                    NameOf(sAfter, p.second));
  // Ended pairs take their names from the earlier snapshot, because a nation may be missing from
  // the later one.
  for (const auto& p : before)
    if (!after.count(p))
      out.push_back(std::string(pszEnded) + ": " + NameOf(sBefore, p.first) + " and " +
                    NameOf(sBefore, p.second));
}

}  // namespace

DiplomacySnapshot TakeDiplomacySnapshot(const CCampaignData& campaign) {
  DiplomacySnapshot s;
  for (const CNation* p : campaign.m_nationList.m_lstNations) {
    if (!p) continue;
    // The name is copied into the snapshot, so it stays readable after the campaign has moved on
    // or dropped the nation.
    s.names[p->m_nID] = p->m_strName.GetString();
    AddPairs(*p, p->m_setAtWar, s.wars);
    AddPairs(*p, p->m_setMilitaryTreaties, s.militaryTreaties);
    AddPairs(*p, p->m_setTradeTreaties, s.tradeTreaties);
    AddPairs(*p, p->m_setPoliticalTreaties, s.politicalTreaties);
  }
  return s;
}

std::vector<std::string> DescribeDiplomacyChanges(const DiplomacySnapshot& before,
                                                  const DiplomacySnapshot& after) {
  std::vector<std::string> out;
  Describe(before.wars, after.wars, before, after, "war begun", "war ended", out);
  Describe(before.militaryTreaties, after.militaryTreaties, before, after,
           "military treaty signed", "military treaty ended", out);
  Describe(before.tradeTreaties, after.tradeTreaties, before, after, "trade treaty signed",
           "trade treaty ended", out);
  Describe(before.politicalTreaties, after.politicalTreaties, before, after,
           "political treaty signed", "political treaty ended", out);
  return out;
}

}  // namespace campaignsim
