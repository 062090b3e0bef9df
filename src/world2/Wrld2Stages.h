// The fixed tables of the Brask sub-campaign: the stages with their territories, home castles,
// goals and texts, the region placements, and the links between the territories.
#pragma once

#include <cstdint>
#include <vector>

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
// The neighbours of a territory in the order they are linked; empty for an unknown one.
const std::vector<int32_t>& Wrld2Neighbours(int32_t nTerritory);
// The territories a new sub-campaign gives the player's clan beyond what the stages hand over:
// none, so that every territory starts with the owner of its fixed assignment.
const std::vector<int32_t>& Wrld2StartOwnedTerritories();
