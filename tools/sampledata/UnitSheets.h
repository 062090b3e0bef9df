// The battle's unit figures: one packed sprite sheet per unit part (heavy and light infantry,
// rifleman, archer, cavalry, general) with its cell layout (".isd"), at both resolutions the
// high-detail switch chooses between, and the colour table that turns the sheets' purple into a
// nation's colour.
//
// A sheet has one row per drawn direction and one column per animation frame. Row k shows the
// figure turned k steps clockwise (seen from above) from facing away from the viewer: 45-degree
// steps on sheets of 5 or 8 rows, 22.5-degree steps on sheets of 9 or 16 rows (5 and 9 rows hold
// the half turn, the game mirrors the rest). Column f shows the pose of frame f in the animation
// ranges of the unit types that use the sheet (walking, running, marching, attacking or
// shooting, dying, falling, climbing; standing where no range has the frame). The figure stands
// with its feet in the middle of its cell frame (where the billboard's anchor puts the unit's
// point); cells keep only their opaque part, identical parts are stored once.
//
// Clothing, plume and banner are drawn in three shades of purple (kUnitPurple...) and nothing
// else uses those colours, so the game's recolouring by "Purple to <colour>" gives the figure
// its nation's colour; the edges are antialiased in the alpha only, so they recolour too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/image/ImageShrinkData.h"

namespace sampledata {

constexpr uint32_t kUnitPurple = MakeColorValue(160, 32, 160);
// The purple key of the campaign map's clan pictures, as the colour conversion table stores it.
constexpr uint32_t kMapPurpleKey = 0xCC2996;
constexpr uint32_t kUnitPurpleDark = MakeColorValue(96, 16, 96);
constexpr uint32_t kUnitPurpleLight = MakeColorValue(208, 112, 208);

// The colour table's relative path and the entry names it holds ("Purple to red", ...).
extern const char* const kPurpleToAllFile;

enum class UnitPart { HeavyInfantry, LightInfantry, Rifleman, Archer, Cavalry, General };

// The sheets of one or more parts that share a layout (the game reads some parts' sheets through
// another part's layout file), each cell keeping the union of the parts' opaque parts: `rows`
// directions, columns enough for every frame the parts' unit types of the civilization step
// through. `highDetail`
// draws at twice the size in a frame twice as large. The pictures are 32-bit with alpha, one per
// part; `layout` holds per cell its frame, its opaque part and that part's place in the pictures.
bool DrawUnitSheets(const std::vector<UnitPart>& parts, int rows, bool highDetail, int civilization,
                    std::vector<std::unique_ptr<CMyImage>>& pictures, CImageShrinkData& layout);

// Writes the sheets and layouts the variant's file table names for its unit sets (both
// resolutions) and the colour table; and Ulvo's sets of fixed colours (blue for the player's
// own side, red for the others), which the battle shows without recolouring.
bool WriteUnitSheets(const std::string& dir, std::string* error);

}  // namespace sampledata
