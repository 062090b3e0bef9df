// What a 3D scene asks of the renderer that draws it: textures under integer keys, the world
// point under a screen point, and forgetting what it keeps of an instance that went. The
// renderer (a layer above the 3D engine) implements it, so the scene can hold its renderer
// without knowing its class.
#pragma once

class C3DScene;
class CPoint2i;
class CVector3f;

class CSceneRenderer {
 public:
  virtual ~CSceneRenderer() = default;
  virtual bool LoadTexture(const char* pszPath, int nKey, int nUnused, const char* pszAlphaPath,
                           bool bQuiet) = 0;
  // The world point under the screen point at a depth (0 near plane, 1 far plane), seen through
  // the scene's camera.
  virtual CVector3f* ScreenToWorld(CVector3f* pOut, CPoint2i ptScreen, double dDepth,
                                   C3DScene* pScene) = 0;
  // The instance of this id left its scene: the geometry kept for it is dropped.
  virtual void ReleaseMeshInstGeometry(int /*nInstID*/) {}
};
