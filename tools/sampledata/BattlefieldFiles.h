// Two sample battlefields written through the battlefield description's own writer: an open
// field with hills, a river with a ford, water, trees and detail textures, and a castle field with
// walls, towers, a gate and a keep. Each comes with its height map, sky box, water boxes,
// placement records, path-finding side files, free-zone file, the meshes and textures it names
// and its mini-map picture ("Brask/Images/bttl/mapdata/<name>Minimap.bmp").
#pragma once

#include <string>

class CBattlefieldInfo;

namespace sampledata {

// Terrain-data names of the two battlefields (Brask numbering: 16 and 1).
extern const char* const kOpenFieldName;
extern const char* const kCastleFieldName;

// Field extents and path-map cells of both: 100 x 100 cells of 80 units.
constexpr int kFieldSize = 8000;
constexpr int kPathCell = 80;

// The castle of the castle field stands this far north of the field's middle, its gate facing
// south. The deployment places a castle battle's holders 0.26 of the field's depth from its north
// edge, facing south (2080 on this field), and the holders fight where they start: so the castle
// stands where that spot lies inside its south wall, behind the gate and the wall posts beside it.
constexpr int kCastleNorthOfCentre = 2640;

// The battalion banners of the nation colours ("MeshTex_flagGeneral_Color_<colour>.bmp" and
// "MeshTex_flagCaptain_Color_<colour>.bmp" in "<dir>/Brask/terrain", Ulvo's
// "MeshTex_FlagBig1_<colour>_default.bmp" in "<dir>/Ulvo/terrain", Pemra's and Ozul's
// "MeshTex_FlagBig1_<colour>_Default.jpg" in their terrain folders): one per nation colour 0-18,
// square pictures of this size. Colour 18 has no name, so its files carry the empty word
// ("MeshTex_flagCaptain_Color_.bmp"), the names the battle asks for.
constexpr int kBannerColourCount = 19;
constexpr int kBannerTextureSize = 64;

// Builds the description of a battlefield in memory: the path controller's nodes always, its
// databases when asked (the files carry them; building them takes a while).
bool BuildOpenField(CBattlefieldInfo& info, bool bPathDatabases = true);
bool BuildCastleField(CBattlefieldInfo& info, bool bPathDatabases = true);

// Writes both battlefields and their files into "<dir>/Brask/terrain".
bool WriteBattlefieldFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
