// Shows a sample battlefield in 3D without the battle mode: reads the field's description from a
// data folder, fills a battle scene with the field as the battle builds it (terrain, edge skirts,
// sky box, fog and light in the description's colours), its water, the pieces the battle builds
// (as meshes) and the ordinary objects (as the battle's pictures), its mini-map, and points the
// camera as a battle starts. Used by
// dravolen-view3d, the tests of the 3D frame and the frame benchmark.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleSceneParts.h"
#include "battlefield/BattlefieldInfo.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainRectDB.h"
#include "engine3d/3DScrollScene.h"

class CGLRenderer;
class CRenderer;
class CMyImage;

namespace view3d {

// Id bases of what the view puts into the scene: the field's pieces under the battle's ids.
constexpr int kTerrainMeshBase = BATTLE_TERRAIN_MESHES;
constexpr int kTerrainInstBase = BATTLE_TERRAIN_MESHES;
constexpr int kTerrainTextureBase = BATTLE_TERRAIN_TEXTURES;
constexpr int kSkirtMeshBase = BATTLE_EDGE_SKIRTS;
constexpr int kSkirtInstBase = BATTLE_EDGE_SKIRTS;
constexpr int kSkyMeshID = BATTLE_SKY_BOX;
constexpr int kSkyInstID = BATTLE_SKY_BOX;
constexpr int kSkyTextureBase = BATTLE_SKY_TEXTURES;
// The placed objects' meshes and instances (each its record's id on) and their textures.
constexpr int kObjectMeshBase = BATTLE_RECORD_MESHES;
constexpr int kObjectInstBase = BATTLE_RECORD_INSTANCES;
constexpr int kObjectTextureBase = BATTLE_RECORD_TEXTURES;

// Mini-map picture and sprite ids.
constexpr int kMiniMapSetID = 40;
constexpr int kMiniMapSpriteID = 302;

struct FieldView {
  std::string name;
  CBattlefieldInfo info;
  // The terrain types and the description's ordinary objects as the battle makes them, whose
  // pictures the view shows.
  std::unique_ptr<CTerrainRectDB> objectTypes;
  std::vector<std::unique_ptr<CTerrain>> objects;
  std::unique_ptr<C3DScrollScene> scene;
};

// "<data>/Brask/terrain/<name>.ted", with the terrain types of
// "<data>/Brask/data/bttl/bttl_data_TerrainObjDB.tom". False (with the reason in *pError) when
// either does not read.
bool LoadField(const std::string& dataDir, const std::string& name, FieldView& view,
               std::string* pError);
// Fills a new scene for the renderer from the loaded description and sets the camera of the
// field's first camera view at the given zoom.
void BuildScene(const std::string& dataDir, FieldView& view, CRenderer* pRenderer, int nZoom);
// The field's mini-map picture ("<data>/Brask/Images/bttl/mapdata/<name>Minimap.bmp") in the
// lower right corner of the screen, turning with the view; false when the field has none.
bool AddMiniMap(const std::string& dataDir, FieldView& view, const CGLRenderer& renderer);
// A crowd of n billboards as the battle shows its men: the cells of one 4 x 4 sheet (the tree
// texture of the field's folder) on one texture, turning towards the camera, standing on the
// ground in rows 40 units apart round the field point, every other one mirrored. Ids from
// kCrowdBillboardBase. False when the sheet does not load.
constexpr int kCrowdAtlasID = 50;
constexpr int kCrowdTextureKey = 5000;
constexpr int kCrowdBillboardBase = 100000;
bool AddBillboardCrowd(const std::string& dataDir, FieldView& view, CGLRenderer& renderer, int n,
                       CPoint2i ptCentre);
// World position of a field point of the description (map units, origin at a corner).
CVector3f MapToWorld(const FieldView& view, CPoint2i ptMap, float fHeightOffset);

// A window of the size and a GL context under the current video driver.
bool StartRenderer(CGLRenderer& renderer, int nWidth, int nHeight);
void StopRenderer(CGLRenderer& renderer);

}  // namespace view3d
