// Sample pictures and meshes of the battle scene: the team-coloured unit and flag dots (drawn in
// the purple the colour table recolours), the detachment buttons, the effect and interface
// billboards (weather, dust, smoke, fire, splashes, missiles, the unit health bar, division
// marks, the orientation arrow), the portrait icons and bars, the unit emotions, the camera and
// view buttons, the mini-map frame, and the destination marker's meshes and texture.
#pragma once

#include <string>

namespace sampledata {

// Writes them for the Brask build under `dir`.
bool WriteBattleSceneArt(const std::string& dir, std::string* error);

}  // namespace sampledata
