// The sample Brask campaign: thirteen nations (six playing ones, a small one, the special
// nation 24 with its castle 38, and five small lordships along the southern coast, nations 1, 3,
// 6, 7 and 8, whose capitals the debriefing's battles raise their armies in), twenty-one castles
// with owners, governors, troops and persons,
// rulers with their families and reign records, ministers, generals in the field and in reserve,
// agents, land armies, territories, special items, treaties and friendship between every pair
// of nations. It is built in memory through the campaign's own objects, consistent as the repair
// pass wants it, so that reading it back repairs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sampledata/SampleCampaignIds.h"  // the sample campaign's id

class CCampaignData;

namespace sampledata {

// The player's nation and its ruler; the quick battle's two nations are 12 and 9.
constexpr int32_t kSamplePlayerNationID = 12;
// The special abilities of that nation's ruler: fire, morale and lure out.
constexpr uint32_t kSampleRulerAbilities = 0x2 | 0x10 | 0x100;
// The nation that keeps the imperial court, and a nation whose ruler serves at it and is
// promoted there in the first years of the campaign.
constexpr int32_t kSampleCourtNationID = 24;
constexpr int32_t kSampleCourtierNationID = 11;
constexpr int32_t kSampleSecondNationID = 9;
constexpr int32_t kSamplePlayerRulerID = 266;
constexpr int32_t kSampleStartYear = 1542;
// The Ulvo campaign goes by its missions' calendar, whose first mission is fought in this year.
constexpr int32_t kSampleUlvoStartYear = 184;

std::unique_ptr<CCampaignData> BuildSampleCampaign();

// The sample campaign as the start master list holds it: every castle but the special one at
// its point in the larger start layout, which a new campaign scales by 0.7 onto the map, so
// that each lands in the map cell of the saved sample's castle.
std::unique_ptr<CCampaignData> BuildSampleStartCampaign();

// The start campaign of the Ulvo variant: the same campaign with its nations numbered as Ulvo's
// clans, 1 to 8, the numbers that variant's tournament gives a place; the player's clan is 1.
constexpr int32_t kSampleUlvoPlayerClanID = 1;
std::unique_ptr<CCampaignData> BuildSampleUlvoStartCampaign();

// The sample campaign on the eve of a battle: the player's first land army and the first land
// army of another nation, now at war with each other, stand side by side, and the player's army
// carries a standing order of one short step, so that the first end of the turn brings the
// contact and the question whether the player commands the battle.
std::unique_ptr<CCampaignData> BuildSampleEngagementCampaign();

// Writes the campaign through the campaign list writer as the only campaign of the list file
// (relative to dir). False with the path in error when the file cannot be written.
bool WriteSampleCampaignList(const std::string& dir, const std::string& relative,
                             std::string* error);
// The same with the given campaign in place of the sample campaign.
bool WriteSampleCampaignList(const std::string& dir, const std::string& relative,
                             std::unique_ptr<CCampaignData> campaign, std::string* error);

}  // namespace sampledata
