// The digest of a whole campaign, one line per value ("turn=<n> <field>=<value>"): the calendar,
// the random streams, and every nation, castle, person, world army, territory, special item and
// treaty with the fields the campaign's rules change. Floating-point values are printed exactly,
// in hexadecimal, so two runs (or two builds) agree only when they computed the same bits.
#pragma once

#include <string>

class CCampaignData;

namespace campaignsim {

std::string DigestCampaign(const CCampaignData& campaign, int nTurn);

}  // namespace campaignsim
