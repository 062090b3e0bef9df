// Pieces of the battle scene that the battle mode and the 3D field viewer build alike: the
// field's fog and light, and the translucent surface of a water box.
#pragma once

#include <cstdint>

class C3DScrollScene;
class CBattlefieldInfo;
class CWaterBox;

// The description's fog and light into the scene.
void BATTLE_SetSceneLook(C3DScrollScene& scene, const CBattlefieldInfo& info);
// Mesh and instance nID: the box's area at its height, tilted by its slopes, in its texture
// coordinates, on the texture key, translucent blue. False when the scene has either id already.
bool BATTLE_NewWaterBox(C3DScrollScene& scene, const CWaterBox& box, int32_t nID, int32_t nTextureKey);
