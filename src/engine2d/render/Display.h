// The DirectDraw renderer: 2D frames are composed in the shared image buffer, copied into an
// off-screen DirectDraw surface and blitted to the primary surface; 3D frames are drawn by a
// Direct3D device as lit meshes whose key frames the device blends (tweening). It also has what
// only DirectDraw offers: a 256-colour palette with fading, lost-surface restoring and the
// DirectDraw error names that every failure log line uses. Built on our own DirectDraw and
// Direct3D stand-ins (platform/DirectDraw.h, platform/Direct3D9.h).
//
// Both display kinds have a Direct3D device (the full-screen one too), and a display mode that
// the display changed is put back when it is released.
#pragma once

#include <cstdint>
#include <map>

#include "engine2d/render/Renderer.h"
#include "platform/Direct3D9.h"
#include "platform/DirectDraw.h"

class CSurface;

class CDisplay : public CRenderer {
 public:
  CDisplay();
  ~CDisplay() override;

  void SetFog(C3DScene* pScene) override;
  void SetLights(C3DScene* pScene, bool bOverhead) override;
  HRESULT ChangeColourDepthDisplayMode(int nBitsPerPixel, bool bReinitialise) override;
  bool IsHardwareAccelerated() override;
  void ReleaseImageSetTextures(const void* pOwner) override;
  void CreateDetailTexture(const char* pszPath, int nKey) override;
  // A picture file as the key's texture; false for a key that has one, or a file that does not
  // load.
  [[nodiscard]] bool LoadTexture(const char* pszPath, int nKey, int nUnused,
                                 const char* pszAlphaPath, bool bQuiet) override;
  void CreateTexture(CMyImage* pImage, int nKey) override;
  [[nodiscard]] uint32_t CreateImageSetTexture(CDDImageSet* pImageSet, const void* pOwner,
                                               bool bWholeOwner) override;
  void CreateBillboardTextures(CBillboardAtlas* pAtlas, CMyImage* pAtlasImage) override;
  void ReleaseAllTextures(bool bImageSetsToo) override;
  void DeleteTexture(int nKey, int nUnused) override;
  // Text in the layer's system font on the drawing surface.
  HRESULT DrawText(const void* hFont, const char* pszText, int x, int y,
                   uint32_t dwColor) override;
  BOOL Release() override;
  int GetBitsPerPixel() override;
  // "DD_OK ", a DirectDraw error's name and a blank, or "UNKNOWN DD ERROR".
  const char* GetErrorString(HRESULT hr) override;
  void GetViewFrustum(CPlane3f* pPlanes) override;
  HRESULT InitDisplay(CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen) override;
  [[nodiscard]] HRESULT CreateAppWindow(plat::HINSTANCE hInstance, int nUnused,
                                        plat::WNDPROC pfnWndProc, const char* pszTitle,
                                        bool bFullScreen) override;
  void SetLookAt(float fEyeX, float fEyeY, float fEyeZ, float fTargetX, float fTargetY,
                 float fTargetZ, float fUpX, float fUpY, float fUpZ) override;
  void SetLookAtVec(const CVector3f* pEye, const CVector3f* pTarget, const CVector3f* pUp) override;
  HRESULT Present() override;
  void DrawMeshInst(CMeshInst* pInst, const CPlane3f* pPlanes) override;
  void DrawBillboards(CBillboard* pBillboard, COrientation cameraHeading) override;
  HRESULT Render(C3DScene* pScene) override;
  HRESULT RenderScene(CScene* pScene) override;
  HRESULT RestoreSurfaces() override;
  HRESULT SetPalette(const uint32_t* pPalette, bool bStore) override;
  CVector3f* ScreenToWorld(CVector3f* pOut, CPoint2i ptScreen, double dDepth,
                           C3DScene* pScene) override;
  HRESULT FadePalette(uint32_t dwColor, float fFactor) override;
  HRESULT ClearScreen(uint32_t dwColor) override;
  HRESULT DrawImageBuffer() override;
  void ShowPaletteTest() override;
  virtual HRESULT FreeDirectX();

  // ---- non-virtual operations ----
  HRESULT CreateFullScreenDisplay(plat::HWND hWnd, int nWidth, int nHeight, bool bImageBuffer,
                                  int nDepth);
  HRESULT CreateWindowedDisplay(plat::HWND hWnd, int nWidth, int nHeight, bool bImageBuffer,
                                int nDepth);
  HRESULT UpdateDestImageFormat();
  HRESULT CreateImageBuffer();
  HRESULT CreateOffscreenSurface(CSurface** ppSurface, int nWidth, int nHeight,
                                 bool bSystemMemory);
  // A lost device is reset once it can be; until then S_OK and a later frame tries again.
  HRESULT ResetLostDevice();

  bool m_bWindowed = false;
  std::map<int, plat::IDirect3DTexture9*> m_TextureMap;
  plat::IDirectDraw7* m_pDD = nullptr;
  plat::IDirectDrawPalette* m_pDDPalette = nullptr;
  plat::IDirectDrawSurface7* m_pBackBuffer = nullptr;
  plat::IDirectDrawSurface7* m_pPrimary = nullptr;
  CSurface* m_pImageSurface = nullptr;
  plat::IDirect3DVertexDeclaration9* m_pVertexDecl = nullptr;
  plat::IDirect3D9* m_pD3D = nullptr;
  plat::IDirect3DDevice9* m_pDevice = nullptr;

 private:
  // Device creation and the states every display starts with.
  HRESULT CreateDevice(plat::HWND hWnd, bool bWindowed);
  // The surface 2D drawing goes to: the image surface with an image buffer, else the back buffer.
  plat::IDirectDrawSurface7* DrawingSurface() const;
  static plat::D3DPRESENT_PARAMETERS PresentParameters(plat::HWND hWnd, bool bWindowed);
};
