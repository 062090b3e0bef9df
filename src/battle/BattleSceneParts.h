// Pieces of the battle scene that the battle mode and the 3D field viewer build alike: the
// field itself (terrain, sky box and edge skirts in the description's colours), the field's fog
// and light, the translucent surface of a water box, and the mesh of a placement record.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

class C3DScrollScene;
class CBattlefieldInfo;
class CMaterial;
class CMesh;
class CMeshInst;
class CQuaternion;
class CTerrain;
class CTerrainObjRecord;
class CTerrainRectRecord;
class CVector3f;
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
// A placement record's mesh and instance: the record's id plus these; the first key of the
// records' textures (one per texture name).
constexpr int32_t BATTLE_RECORD_MESHES = 35107;
constexpr int32_t BATTLE_RECORD_INSTANCES = 55106;
constexpr int32_t BATTLE_RECORD_TEXTURES = 22663;

// The first atlas of a terrain type's pictures (the type's id on); a tree's further parts (its
// branches and two leaf layers) 1001 apart.
constexpr int32_t BATTLE_OBJECT_PICTURES = 2404;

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

// The mesh instance of a placement record of the description (ids BATTLE_RECORD_*): its mesh
// from "<folder>terrain\" (loaded once per file unless bForce, with its numbered frames when it
// has several), standing at the record's field point on dGround plus the record's height offset,
// turned by its heading, with the pick flags of its kind; static when nothing will move or turn
// it. Its texture takes one key per texture name in textureKeys, the lowest free one from
// BATTLE_RECORD_TEXTURES, loaded with pRenderer when there is one (a missing picture takes the
// default flag picture). An object the battle builds itself takes the description's colours of
// water objects or of other objects. Without bFlagged (the look of every variant but Irda) the
// mesh is lit grey; with it, a water object the battle builds is drawn in the later group,
// without depth writes, and every other object in the first, so that solid pieces hide what
// stands behind them. Null when the mesh does not load.
CMeshInst* BATTLE_NewRecordMeshInst(C3DScrollScene& scene, const CBattlefieldInfo& info,
                                    const CTerrainObjRecord& rec, bool bForce, bool bStatic,
                                    bool bFlagged, double dGround,
                                    const char* pszVariantFolder, CRenderer* pRenderer,
                                    std::map<std::string, int32_t>& textureKeys);

// How a placement record's mesh stands turned: its heading about the up axis.
CQuaternion BATTLE_RecordTurn(const CTerrainObjRecord& rec);
// The quarter turn about x that lays ground marks and leaves towards the camera.
CQuaternion BATTLE_GroundTilt();
// True when the objects of the description's database are drawn as trees of several parts
// (trunk, branches and two leaf layers) rather than one picture.
bool BATTLE_HasFoliageArt();
// The atlases of a terrain type's pictures ("<folder>images\bttl\terrain\bttl_icon_<name>.bmp"
// of the type's database record, a tree's parts with their suffixes), each one row of the
// record's cells anchored at its reference point, textures loaded with pRenderer when there is
// one. Nothing when the type's first atlas is in the scene already or the type has no record; a
// part without its picture gets no atlas, so no blank quad stands over the object.
void BATTLE_LoadObjectPictures(C3DScrollScene& scene, const CTerrainRectRecord* pRecord, int32_t nTypeID,
                               bool bFoliage, const char* pszVariantFolder, CRenderer* pRenderer);
// The id of the picture of an ordinary object (its first part, for a tree).
int32_t BATTLE_ObjectPictureID(const CTerrain& object);
// The billboards of an ordinary object of the description standing at vPosition: its picture on
// its type's atlas laid towards the camera, or for a tree its four parts in the colours of
// foliageColours, the leaves laid towards the camera.
void BATTLE_NewObjectPictures(C3DScrollScene& scene, const CTerrain& object, bool bFoliage,
                              const CVector3f& vPosition, const CMaterial& foliageColours);
