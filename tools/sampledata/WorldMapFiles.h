// The campaign map of the sample set, in the Brask colours: the colour path map (one pixel per
// cell of the 14490 x 5740 world in cells of 42 x 28), the summer and winter terrain maps, the
// land and sea highway bitmaps, the mountain waypoint file (two empty lists), the three map
// music files, and the highway caches (graphs and nearby-vertex tables of both maps) and the
// move-cost tables made by the game's own builders so that a start reads them. The move-cost
// tables are those of the variant's new campaign of its start master list (Irda, which has no
// such list in the set: of the saved slots' campaign); a start on a campaign whose castles stand
// elsewhere computes its own once, as the player's copies.
//
// The land is grassland with woods, hills and a few mountain ridges, crossed by a lattice of
// roads, ringed by sea; every land cell is passable, so castles anywhere on the land are joined.
// The sea is impassable (the Brask map has no ports). Every battlefield name the Brask tables
// can give for an engagement is written as a copy of the sample open field or castle field.
#pragma once

#include <cstdint>
#include <string>

namespace sampledata {

// The road lattice: every kRoadStepX-th column and kRoadStepY-th row of the land is road.
constexpr int kMapColumns = 345;
constexpr int kMapRows = 205;
constexpr int kMapSeaBorder = 2;
constexpr int kRoadStepX = 12;
constexpr int kRoadStepY = 12;
// Cells of the path-map picture painted magenta: the territories of a new Brask campaign.
constexpr int kSampleTerritoryCells[3][2] = {{55, 45}, {101, 58}, {150, 70}};

bool WriteWorldMapFiles(const std::string& dir, std::string* error);
// The campaign screen's files again in the root folders, where Irda reads them.
bool WriteIrdaWorldMapFiles(const std::string& dir, std::string* error);
// The campaign map of the variant of the game-flags bits (Pemra or Ozul) in its own folder:
// the map files and caches as above (no battlefields), the map's panels, the palace and the
// variant's start campaign.
bool WriteVariantCampaignMapFiles(const std::string& dir, uint32_t variantBits, std::string* error);
// The campaign maps of Pemra and Ozul.
bool WriteOtherVariantsCampaignMapFiles(const std::string& dir, std::string* error);
// The pictures and the music alone (no caches, no battlefields), named for the
// running variant.
bool WriteWorldMapPictures(const std::string& dir, std::string* error);
// Copies of the sample battlefields under every engagement name of the Brask tables.
bool WriteEngagementBattlefields(const std::string& dir, std::string* error);
// The Brask sample battlefield `from` (its side files and minimap) again under the name `to`, in
// the folders of the variant whose folder word is given (Brask's unless said otherwise).
bool CopySampleBattlefield(const std::string& dir, const char* from, const std::string& to,
                           std::string* error, const std::string& variant = "Brask/");

}  // namespace sampledata
