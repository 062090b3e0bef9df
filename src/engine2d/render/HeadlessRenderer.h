// A renderer without a display or a 3D device: its 3D and texture operations do nothing, so the
// shared 2D drawing composes frames into its image buffer alone. Tests, benchmarks and the screens
// check build on it.
#pragma once

#include "engine2d/render/Renderer.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

class CHeadlessRenderer : public CRenderer {
 public:
  void SetFog(C3DScene*) override {}
  void SetLights(C3DScene*, bool) override {}
  void CreateDetailTexture(const char*, int) override {}
  bool LoadTexture(const char*, int, int, const char*, bool) override { return false; }
  void CreateTexture(CMyImage*, int) override {}
  uint32_t CreateImageSetTexture(CDDImageSet*, const void*, bool) override { return 0; }
  void CreateBillboardTextures(CBillboardAtlas*, CMyImage*) override {}
  void ReleaseAllTextures(bool) override {}
  void DeleteTexture(int, int) override {}
  void GetViewFrustum(CPlane3f*) override {}
  void SetLookAt(float, float, float, float, float, float, float, float, float) override {}
  void SetLookAtVec(const CVector3f*, const CVector3f*, const CVector3f*) override {}
  void DrawMeshInst(CMeshInst*, const CPlane3f*) override {}
  void DrawBillboards(CBillboard*, COrientation) override {}
  HRESULT Render(C3DScene*) override { return S_OK; }
  CVector3f* ScreenToWorld(CVector3f* pOut, CPoint2i, double, C3DScene*) override { return pOut; }
};
