// The scene kind drawn in 3D: the 2D scene's sprites and text as an overlay, plus one camera,
// the meshes, four lists of mesh instances (moving or static, opaque or translucent), one
// directional light and the fog. The scene owns its meshes and instances.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine2d/scene/Scene.h"
#include "engine3d/Billboard.h"
#include "engine3d/Camera.h"
#include "engine3d/MeshList.h"
#include "engine3d/Vector3f.h"
#include "foundation/containers/IntToStrMap.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

class CMesh;
class CMeshInst;
class CPlane3f;

// Entries of the scene's billboard render array; the first billboard map never holds more.
constexpr int32_t BILLBOARD_RENDER_CAPACITY = 330240;

// Fog modes of the scene; a negative mode sets the colour only.
constexpr int32_t FOG_MODE_EXP = 0;
constexpr int32_t FOG_MODE_EXP2 = 1;
constexpr int32_t FOG_MODE_LINEAR = 2;

class C3DScene : public CDDScene {
 public:
  C3DScene();
  ~C3DScene() override;

  // Sorts the static lists when they changed and the moving lists always, then builds the 2D
  // render list.
  void PrepareForRendering() override;

  // ---- meshes ----
  CMesh* NewMesh(int32_t nMeshID);
  // Loads the file into the mesh; on success the file's mesh key is recorded under the mesh id.
  bool LoadMesh(CMesh* pMesh, const char* pszPath, int32_t nFrame);
  CMesh* GetMeshByFileName(const char* pszPath);
  bool DeleteMesh(int32_t nMeshID, bool bDelete);
  // The file name from its last backslash (or slash) on, without its four-character extension.
  static void GetMeshKey(const char* pszPath, char* pBuffer, int nSize);

  // ---- mesh instances ----
  CMeshInst* NewMeshInst(int32_t nInstID, int32_t nMeshID, bool bStatic, bool bGroup1);
  CMeshInst* GetMeshInst(int32_t nInstID);
  bool DeleteMeshInst(int32_t nInstID, bool bDelete);
  void CollectPickableMeshInsts(CMeshInstList& out);
  void CollectPickableMeshes(CMeshList& out);
  void CollectMeshInstsByMask(CMeshInstList& out, bool bPickableOnly, bool bFromDynamic,
                              uint32_t dwMask);

  // ---- billboards ----
  CBillboardAtlas* NewBillboardAtlas(int32_t nAtlasID, int32_t nTextureKeyBase,
                                     int32_t nTextureCount);
  CBillboardAtlas* GetBillboardAtlas(int32_t nAtlasID);
  // Null when the id is taken in the first map, when the atlas does not exist, or when the first
  // map already holds as many billboards as the render array has entries (logged).
  CBillboard* NewBillboard(int32_t nID, int32_t nAtlasID, bool bSecondMap);
  CBillboard* GetBillboard(int32_t nID) { return m_Billboards.Find(nID); }
  void DeleteBillboard(int32_t nID, bool bSecondMap, bool bDelete);
  // The visible billboards of the first map within 150 units of the six planes (all of them
  // without planes), in ascending id order, into the render array.
  virtual void CullBillboards(const CPlane3f* pPlanes);
  // Layer, sort bias, texture key, depth along the camera heading, id.
  void SortBillboards();
  // Layer, depth plus sort bias, id.
  void SortBillboardsByDepth();
  CBillboard* const* GetBillboardRenderArray() const { return m_apBillboardRender.get(); }
  int32_t GetBillboardRenderCount() const { return m_nBillboardRenderCount; }

  COrientation GetCameraHeading() const { return m_CameraHeading; }

  COrientation m_CameraHeading;
  bool m_bUseStaticLists = true;
  std::unique_ptr<CBillboard*[]> m_apBillboardRender;
  int32_t m_nBillboardRenderCount = 0;
  bool m_bFrameFlag = false;
  CCamera m_Camera;
  CMeshList m_Meshes;
  CMeshInstList m_DynamicInsts0;
  CMeshInstList m_StaticInsts0;
  CMeshInstList m_DynamicInsts1;
  CMeshInstList m_StaticInsts1;
  bool m_bStaticListsNeedSorting = true;
  std::vector<CBillboardAtlas*> m_lstAtlases;  // owned
  CIdMap m_Billboards;                         // owned: culled and drawn
  CIdMap m_Billboards2;                        // kept, never drawn, not owned
  uint32_t m_dwLightColor = 0xFFFFFF;          // red in the lowest byte
  CVector3f m_vLightDir{0.0f, -1.0f, -0.5f};
  uint32_t m_dwFogColor = 0xFFFFFF;
  float m_fFogDensity = 0.0f;
  float m_fFogEnd = 800000.0f;
  float m_fFogStart = 0.0f;
  int32_t m_nFogMode = FOG_MODE_LINEAR;
  CStrToIntMap m_mapMeshNameToID;
  CIntToStrMap m_mapMeshIDToName;
  CPoint2i m_ptRefScreen;  // unset until the battle mode chooses it
  CPoint2i m_ptRefField;
  void* m_pMeshDevice = nullptr;

 protected:
  // An instance left the scene: what a renderer keeps for its id can go.
  virtual void MeshInstRemoved(int32_t /*nInstID*/) {}

 private:
  // What the depth sort orders by, one entry per billboard of the render array.
  struct SDepthKey {
    int32_t nLayer;
    float fDepth;  // depth plus sort bias
    int32_t nID;
    CBillboard* pBillboard;
  };
  std::vector<SDepthKey> m_aDepthKeys;  // kept from frame to frame: no allocation per frame
};
