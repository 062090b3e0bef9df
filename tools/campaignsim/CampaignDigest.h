// The digest of a whole campaign, one line per value ("turn=<n> <field>=<value>"): every item the
// campaign record stores, through the record's own walk (so a stored field is in the digest as
// soon as the record stores it), then what the record does not store: the random streams, the
// order of the live lists, and the records whose items are not yet walked one by one (persons,
// world armies, jobs). Floating-point values are printed exactly, in hexadecimal, so two runs
// (or two builds) agree only when they computed the same bits. Describing the campaign changes
// nothing of it.
#pragma once

#include <string>

class CCampaignData;

namespace campaignsim {

std::string DigestCampaign(CCampaignData& campaign, int nTurn);

}  // namespace campaignsim
