// A renderer without a display: 2D frames are composed into its own image buffer by the shared
// drawing code, as the game composes them before it shows them, so a frame can be read back or
// saved headless. It draws no 3D.
#pragma once

#include "engine2d/render/Renderer.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

namespace screens {

class CShotRenderer : public CRenderer {
 public:
  CShotRenderer(int nWidth, int nHeight);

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
  HRESULT ClearScreen(uint32_t dwColor) override;
  // The frame stays in the image buffer: there is no display to hand it to.
  HRESULT DrawImageBuffer() override { return S_OK; }
  HRESULT Present() override { return S_OK; }
};

}  // namespace screens
