// The scene kind drawn in 3D: the 2D scene's sprites and text as an overlay, plus one camera,
// the meshes, four lists of mesh instances (moving or static, opaque or translucent), one
// directional light and the fog. The scene owns its meshes and instances.
#pragma once

#include <cstdint>

#include "engine2d/scene/Scene.h"
#include "engine3d/Camera.h"
#include "engine3d/MeshList.h"
#include "engine3d/Vector3f.h"
#include "foundation/containers/IntToStrMap.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

class CMesh;
class CMeshInst;

// Fog modes of the scene; a negative mode sets the colour only.
constexpr int32_t FOG_MODE_EXP = 0;
constexpr int32_t FOG_MODE_EXP2 = 1;
constexpr int32_t FOG_MODE_LINEAR = 2;

class C3DScene : public CScene {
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

  COrientation GetCameraHeading() const { return m_CameraHeading; }

  COrientation m_CameraHeading;
  bool m_bUseStaticLists = true;
  bool m_bFrameFlag = false;
  CCamera m_Camera;
  CMeshList m_Meshes;
  CMeshInstList m_DynamicInsts0;
  CMeshInstList m_StaticInsts0;
  CMeshInstList m_DynamicInsts1;
  CMeshInstList m_StaticInsts1;
  bool m_bStaticListsNeedSorting = true;
  uint32_t m_dwLightColor = 0xFFFFFF;  // red in the lowest byte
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
};
