// The pictures of the campaign map's look: the zones-of-influence tile sheet (16 border columns
// by 18 colour rows), the mini-map's overlay and status buttons, the city status icons, the
// nations' flags, the city status area with its panel and buttons, the season and notification
// icons, and the splash pictures of a campaign's start.
#pragma once

#include <cstdint>
#include <string>

namespace sampledata {

bool WriteMapLookPictures(const std::string& dir, std::string* error);

// The tile sheet's cell: one map cell.
constexpr int kInfluenceTileWidth = 42;
constexpr int kInfluenceTileHeight = 28;
// The width of the border a tile draws on each side whose flag is set.
constexpr int kInfluenceBorder = 4;
// The colour of a border drawn in a tile of the row.
uint32_t InfluenceBorderColour(int row);
// The city status area's frame and the city panel below it.
constexpr int kStatusAreaWidth = 612;
constexpr int kStatusAreaHeight = 170;
constexpr int kCityPanelHeight = 400;

}  // namespace sampledata
