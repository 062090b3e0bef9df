// The mini-map picture of a battlefield ("Brask/Images/bttl/mapdata/<name>Minimap.bmp"): the
// field seen from above, drawn from its own description. The battle's mini-map window and the
// create-game screen's battlefield previews both show it at its own size.
#pragma once

#include <string>

class CBattlefieldInfo;

namespace sampledata {

// Square, as the battle's mini-map window (120 x 120 from (40, 40)) where the armies' marks go.
constexpr int kMiniMapSize = 120;

// Hills shaded by the description's light and coloured by height, its water boxes, the roads and
// fords of its detail textures, and its pieces: walls, towers and bridges in stone, houses,
// palisades and trees. Two descriptions that differ in their ground or pieces give two pictures.
bool WriteBattlefieldMiniMap(const std::string& dir, CBattlefieldInfo& info,
                             const std::string& name);

}  // namespace sampledata
