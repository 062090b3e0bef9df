// The fixed tables of the Brask sub-campaign that the second campaign map plays: the stages with
// their territories, home castles, goals and texts, the region placements, the links between the
// territories, and the campaign's stored words the sub-campaign keeps its state in.
#pragma once

#include <cstdint>
#include <vector>

class CCampaignData;
class CNation;

// Stage flags of the campaign's stage word.
constexpr uint32_t WRLD2_STAGE_1 = 0x1;
constexpr uint32_t WRLD2_STAGE_2 = 0x2;
constexpr uint32_t WRLD2_STAGE_3A = 0x4;
constexpr uint32_t WRLD2_STAGE_3B = 0x8;
constexpr uint32_t WRLD2_STAGE_4 = 0x10;
// The clan whose holdings decide the goals and the defeat.
constexpr int32_t WRLD2_GOAL_NATION = 7;

// What a conquering clan does with the office holders of the castle.
constexpr int WRLD2_CONQUERED_KEEP_OFFICIALS = 0;
constexpr int WRLD2_CONQUERED_REMOVE_OFFICIALS = 1;
constexpr int WRLD2_CONQUERED_DISMISS_OFFICIALS = 2;

// Facility types of the capital's upgrades.
constexpr int WRLD2_FACILITY_BARRACK = 1;
constexpr int WRLD2_FACILITY_CITY_HALL = 2;
constexpr int WRLD2_FACILITY_FARM = 8;
constexpr int WRLD2_FACILITY_BLACKSMITH = 9;
constexpr int WRLD2_FACILITY_NINJA_HOUSE = 10;
constexpr int WRLD2_FACILITY_GOLD_MINE = 11;

struct SWrld2Region {
  int32_t nTerritory;
  int32_t nImageSet;
  int32_t x;
  int32_t y;
};

struct SWrld2Stage {
  uint32_t dwFlag;
  const char* pszBackground;  // under the variant folder
  std::vector<int32_t> territories;
  std::vector<int32_t> sideTerritories;
  int32_t nHomeCastle;  // lost = defeat
  int32_t nGoalCastle;  // held by nation 7 = the stage's goal
  const char* pszStartKey;
  const char* pszEndKey;
  const char* pszStartPicture;  // under the variant folder
  std::vector<int32_t> handedOver;  // territories given to the player at the stage's end
  std::vector<SWrld2Region> regions;
};

// Stages 1, 2, 3A, 3B, 4 in this order.
const std::vector<SWrld2Stage>& Wrld2StageTable();
const SWrld2Stage* Wrld2FindStage(uint32_t dwFlag);
// The first stage whose flag is set, tested 1, 2, 3A, 3B, 4; null without one.
const SWrld2Stage* Wrld2FirstStage(uint32_t dwFlags);
// The stage the map shows for the flags, tested 4, 3A, 3B, 2, 1; null without one.
const SWrld2Stage* Wrld2ShownStage(uint32_t dwFlags);
// The neighbours of a territory in the order they are linked; empty for an unknown one.
const std::vector<int32_t>& Wrld2Neighbours(int32_t nTerritory);
// The territories a new sub-campaign gives the player's clan beyond what the stages hand over:
// none, so that every territory starts with the owner of its fixed assignment.
const std::vector<int32_t>& Wrld2StartOwnedTerritories();

// The campaign words of the sub-campaign (the campaign's spare stored words).
uint32_t& Wrld2StageFlags(CCampaignData& c);
uint32_t& Wrld2StartPictureFlags(CCampaignData& c);
uint32_t& Wrld2EventFlags1(CCampaignData& c);
uint32_t& Wrld2EventFlags2(CCampaignData& c);
int32_t& Wrld2TurnCounter(CCampaignData& c);
// The merchant's paid amount of a nation (a spare stored int of the nation).
int32_t& Wrld2MerchantPaid(CNation& n);
