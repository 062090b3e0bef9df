// Pieces of the battle scene that the battle mode and the 3D field viewer build alike: the
// field itself (terrain, sky box and edge skirts in the description's colours), the field's fog
// and light, and the translucent surface of a water box.
#pragma once

#include <cstdint>
#include <list>

class C3DScrollScene;
class CBattlefieldInfo;
class CMaterial;
class CMesh;
class CRenderer;
class CWaterBox;

// Ids of the field's pieces in the battle scene: terrain meshes and their instances, the terrain
// textures' first key, the sky box (mesh and instance) and its textures, the edge skirts.
constexpr int32_t BATTLE_TERRAIN_MESHES = 15102;
constexpr int32_t BATTLE_TERRAIN_TEXTURES = 32478000;
constexpr int32_t BATTLE_SKY_BOX = 35104;
constexpr int32_t BATTLE_SKY_TEXTURES = 33981000;
constexpr int32_t BATTLE_EDGE_SKIRTS = 45108;
// The water boxes' meshes and instances (one each, in the description's order) and the first
// key of their textures (one per texture name, 1500 apart).
constexpr int32_t BATTLE_WATER_BOXES = 15001;
constexpr int32_t BATTLE_WATER_TEXTURES = 32326500;

// The light and surface colours of a material, not its textures or flags.
void BATTLE_CopyMaterialColours(CMaterial& target, const CMaterial& source);
// The field of the description as the battle shows it, in the scene: its altitudes, fog and
// light; the terrain from the description's meshes and textures (or its one mesh and texture)
// under "<folder>terrain\", the low-detail textures unless bHighDetail; the sky box; the edge
// skirts. With bColoured the terrain and the sky take the description's material colours 0 and
// 4. The scene takes the terrain meshes it draws from the description; they are returned.
std::list<CMesh*> BATTLE_BuildField(C3DScrollScene& scene, CBattlefieldInfo& info, const char* pszVariantFolder,
                                    bool bHighDetail, bool bColoured);

// The description's fog and light into the scene.
void BATTLE_SetSceneLook(C3DScrollScene& scene, const CBattlefieldInfo& info);
// Mesh and instance nID: the box's area at its height, tilted by its slopes, in its texture
// coordinates, on the texture key, translucent blue. False when the scene has either id already.
bool BATTLE_NewWaterBox(C3DScrollScene& scene, const CWaterBox& box, int32_t nID, int32_t nTextureKey);
// Every water box of the description under BATTLE_WATER_BOXES on, each texture name loaded once
// (with pRenderer, when there is one) from "<folder>terrain\".
void BATTLE_AddWaterBoxes(C3DScrollScene& scene, const CBattlefieldInfo& info, const char* pszVariantFolder,
                          CRenderer* pRenderer);
