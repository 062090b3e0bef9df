// The renderer through which the whole program draws. One renderer exists (g_pRenderer): the
// OpenGL renderer of this build or the DirectDraw one. It owns the main window and its display
// mode, the 2D image buffer every 2D screen is composed in, the palette copies, the current mouse
// cursor and the stack of saved cursors, the 3D field of view and the quality switches that the
// screens copy from the options record.
//
// The virtual operations are listed in their slot order; the renderers override what they do
// differently. Shared services live here: cursors, the display's resolutions, the loading screen,
// the image buffer's ownership and saving, tinting of the 2D frame and frustum culling.
#pragma once

#include <cstdint>
#include <vector>

#include "engine2d/render/Cursor.h"
#include "engine3d/SceneRenderer.h"
#include "platform/WinMessages.h"
#include "platform/Window.h"

class C3DScene;
class CBillboard;
class CBillboardAtlas;
class CDDBkgnd;
class CDDDialog;
class CDDImageSet;
class CDDSprite;
class CGameFont;
class CIntList;
class CMeshInst;
class CMeshInstList;
class CMyImage;
class COrientation;
class CPlane3f;
class CPoint2i;
class CRect2i;
class CRenderLine;
class CRenderObj;
class CRenderPoly;
class CRenderRect;
class CScene;
class CTextBlock;
class CVector3f;

// A view frustum is six planes in the order left, right, top, bottom, near, far; a point lies
// inside a plane when dot(normal, point) - distance > 0.
constexpr int FRUSTUM_PLANE_COUNT = 6;

// Command of the main window's accelerator table (Alt+X); the window procedure closes on it.
constexpr WORD IDM_EXIT_ALT_X = 40001;

// The text file DumpAvailableResolutions writes into the working folder.
constexpr const char* AVAILABLE_RESOLUTIONS_FILE = "Available resolutions.xls";

class CRenderer : public CSceneRenderer {
 public:
  CRenderer();
  CRenderer(const CRenderer&) = delete;
  CRenderer& operator=(const CRenderer&) = delete;

  // ---- virtual operations in slot order ----
  // Frees the image buffer (when owned), the palette copies, the current cursor and the cursors
  // saved on the stack.
  virtual ~CRenderer();
  virtual void SetFog(C3DScene* pScene) = 0;
  virtual void SetLights(C3DScene* pScene, bool bOverhead) = 0;
  virtual HRESULT ChangeColourDepthDisplayMode(int nBitsPerPixel, bool bReinitialise);
  virtual bool IsHardwareAccelerated();
  // Textures of image sets drawn for an owner (a dialog); null: of every owner.
  virtual void ReleaseImageSetTextures(const void* pOwner);
  virtual void CreateDetailTexture(const char* pszPath, int nKey) = 0;
  [[nodiscard]] virtual bool LoadTexture(const char* pszPath, int nKey, int nUnused,
                                         const char* pszAlphaPath, bool bQuiet) = 0;
  virtual void CreateTexture(CMyImage* pImage, int nKey) = 0;
  [[nodiscard]] virtual uint32_t CreateImageSetTexture(CDDImageSet* pImageSet, const void* pOwner,
                                                       bool bWholeOwner) = 0;
  virtual void CreateBillboardTextures(CBillboardAtlas* pAtlas, CMyImage* pAtlasImage) = 0;
  virtual void ReleaseAllTextures(bool bImageSetsToo) = 0;
  virtual void DeleteTexture(int nKey, int nUnused) = 0;
  // Text in a system font straight onto the frame; this renderer has none (E_FAIL).
  virtual HRESULT DrawText(const void* hFont, const char* pszText, int x, int y, uint32_t dwColor);
  // Shows a frame outside the main loop (while a screen loads): prepares, renders and presents.
  virtual HRESULT DrawScene(CScene* pScene);
  // Tears down what the renderer set up on the system; TRUE when it all went.
  virtual BOOL Release();
  virtual int GetBitsPerPixel();
  virtual const char* GetErrorString(HRESULT hr);
  virtual void GetViewFrustum(CPlane3f* pPlanes) = 0;
  // Colour depths in order of preference, the size, full screen or windowed.
  virtual HRESULT InitDisplay(CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen);
  [[nodiscard]] virtual HRESULT CreateAppWindow(plat::HINSTANCE hInstance, int nUnused,
                                                plat::WNDPROC pfnWndProc, const char* pszTitle,
                                                bool bFullScreen);
  // True when the instance is not to be drawn.
  virtual bool IsMeshInstCulled(CMeshInst* pInst, const CPlane3f* pPlanes);
  virtual void SetLookAt(float fEyeX, float fEyeY, float fEyeZ, float fTargetX, float fTargetY,
                         float fTargetZ, float fUpX, float fUpY, float fUpZ) = 0;
  virtual void SetLookAtVec(const CVector3f* pEye, const CVector3f* pTarget,
                            const CVector3f* pUp) = 0;
  virtual HRESULT Present();
  virtual void DrawMeshInst(CMeshInst* pInst, const CPlane3f* pPlanes) = 0;
  virtual void DrawBillboards(CBillboard* pBillboard, COrientation cameraHeading) = 0;
  // The 3D frame of a scene its caller has prepared (PrepareForRendering) for this frame.
  virtual HRESULT Render(C3DScene* pScene) = 0;
  virtual HRESULT RenderScene(CScene* pScene);
  // Blanks the screen, with "Loading..." when asked and the renderer can write text.
  virtual HRESULT ShowLoadingScreen(bool bWithText);
  // Draws one glyph of the font; answers its advance.
  virtual int DrawGlyph(CGameFont* pFont, int x, int y, char16_t wch, float fAlpha);
  // Whether DrawGlyph draws into the image buffer (text blocks then draw their glyphs together).
  virtual bool DrawsGlyphsInImageBuffer() const { return true; }
  virtual HRESULT RestoreSurfaces();
  // 256 colour values; with bStore the palette is kept as the original one.
  virtual HRESULT SetPalette(const uint32_t* pPalette, bool bStore);
  virtual bool IsOpenGL();
  virtual CVector3f* ScreenToWorld(CVector3f* pOut, CPoint2i ptScreen, double dDepth,
                                   C3DScene* pScene) = 0;
  virtual HRESULT FadePalette(uint32_t dwColor, float fFactor);
  virtual HRESULT ClearScreen(uint32_t dwColor);
  virtual HRESULT DrawImageBuffer();
  virtual void ShowPaletteTest();

  // ---- cursors: the window system always shows the handle of m_pCursor ----
  // The flag sets bit 0x1 of the new cursor object's flags.
  void SetCursorFromResource(const char* pszName, plat::HINSTANCE hInstance, bool bFlag);
  void SetCursor(plat::HCURSOR hCursor, plat::HINSTANCE hUnused, bool bFlag);
  // Saves the current cursor on the stack and makes a new one current.
  void PushCursor(plat::HCURSOR hCursor, plat::HINSTANCE hUnused, bool bFlag);
  void PushCursorFromResource(const char* pszName, plat::HINSTANCE hInstance, bool bFlag);
  // Brings back the most recently saved cursor; nothing when the stack is empty.
  void PopCursor();
  // Forgets the saved cursors (and frees their objects): the current one stays.
  void ClearCursorStack();

  // ---- display resolutions ----
  // The usable modes: depth 32, 24 or 16 and a refresh rate not above the current one; each size
  // once, as the first mode of that size met; with bLargeOnly only sizes of at least 1024 x 768.
  static std::vector<plat::DisplayMode> GetUsableResolutions(
      const std::vector<plat::DisplayMode>& modes, const plat::DisplayMode& current,
      bool bLargeOnly);
  // Fills entries 0 .. nCount - 1 (each an int[2] of width, height) with the usable sizes of the
  // display and (-1, -1) past them.
  HRESULT GetSupportedResolutions(int32_t** ppEntries, int nCount, bool bLargeOnly);
  // Writes the usable sizes to "Available resolutions.xls" and answers their number.
  int DumpAvailableResolutions(bool bLargeOnly);

  // ---- image buffer ----
  void FreeImageBuffer();
  // Through CMyImage::Save; an 8-bit buffer is saved with the display palette.
  HRESULT SaveImageBuffer(const char* pszPath);
  bool IsPalettised() const;
  // Tints the 2D frame: the palette of a palettised display, else the area of the image buffer
  // (the whole buffer when no area is given).
  HRESULT SetTint(uint32_t dwColor, float fFactor, const CRect2i* pArea);
  void SetScreenRect();

  // ---- composing 2D scenes in the image buffer ----
  // Every blit is clipped against the screen (m_rcScreen, and never beyond the image buffer)
  // before it reaches the pixel loops. ClipBlit clips an unscaled blit at (x, y): false when the
  // block lies wholly off the screen; a mirrored block loses its columns from the other side.
  bool ClipBlit(int& x, int& y, CRect2i& rcSource, bool bMirrored) const;
  // The same for a scaled blit: the source loses the share of it that the destination loses.
  bool ClipStretchBlit(CRect2i& rcDest, CRect2i& rcSource, bool bMirrored) const;
  // The source rectangle of the image drawn unscaled at (x, y) of the image buffer.
  HRESULT BltIBuf(int x, int y, CMyImage* pImage, const CRect2i* prcSource, int nDrawStyle,
                  float fAlpha);
  // The source rectangle drawn scaled into the destination rectangle; the flags are only logged.
  HRESULT BltIBuf2(const CRect2i* prcDest, CMyImage* pImage, const CRect2i* prcSource,
                   int nDrawStyle, uint32_t dwFlags, float fAlpha);
  // A cell (or part of one) of an image set, in the style its transparency rule and the alpha
  // call for; mirrored left to right when asked. E_INVALIDARG without a source rectangle.
  HRESULT DrawImageSetCell(int x, int y, CDDImageSet* pImageSet, const CRect2i* prcSource,
                           float fAlpha, bool bMirrored = false);
  // The same scaled into the destination (the whole screen when null).
  HRESULT StretchImageSetCell(const CRect2i* prcDest, CDDImageSet* pImageSet,
                              const CRect2i* prcSource, uint32_t dwFlags, float fAlpha,
                              bool bMirrored = false);
  // The block's text broken into lines of the block's width in its font, into the buffer of
  // nCapacity + 1 characters.
  void WrapTextBlockText(CTextBlock* pBlock, char16_t* pBuffer, int nCapacity);
  // Draws a text block glyph by glyph (into the image buffer from the layout the block keeps
  // while its text, font, width and alignment stay); 1 (nothing drawn) when its font cannot be
  // had.
  HRESULT RenderTextBlock(CTextBlock* pBlock);
  HRESULT RenderLine(CRenderLine* pLine);
  HRESULT RenderRect(CRenderRect* pRect);
  HRESULT RenderPoly(CRenderPoly* pPoly);
  // Primitives in field coordinates of a scrolling scene, seen through the view at the zoom.
  HRESULT RenderLineZoomed(CRenderLine* pLine, const CRect2i& rcView, double dZoom);
  HRESULT RenderRectZoomed(CRenderRect* pRect, const CRect2i& rcView, double dZoom);
  HRESULT RenderPolyZoomed(CRenderPoly* pPoly, const CRect2i& rcView, double dZoom);
  // A sprite at its screen position, and a sprite of a scrolling field seen through the view.
  HRESULT RenderSp2(CDDSprite* pSprite);
  HRESULT RenderSp2(CDDSprite* pSprite, const CRect2i& rcView, double dZoom);
  // Draws an object by its kind (render arrays hold visible objects only).
  HRESULT RenderObject(CRenderObj* pObj);
  HRESULT RenderObjectZoomed(CRenderObj* pObj, const CRect2i& rcView, double dZoom);
  // A scene's background, and a dialog's background from the source into the destination.
  HRESULT RenderBackground(CDDBkgnd* pBackground);
  HRESULT RenderBackground(CDDBkgnd* pBackground, const CRect2i* prcSource, const CRect2i* prcDest);
  // A dialog over what is drawn already, then its nested dialogs; a nested dialog that covers
  // the full screen is drawn alone.
  HRESULT RenderDialog(CDDDialog* pDialog);
  // The scene's background, its render array in order, its dialog; then the buffer goes to the
  // display. A full-screen dialog in the scene's dialog chain is drawn alone.
  HRESULT RenderStaticScene(CScene* pScene);
  // The same for a scrolling scene: the field layer scrolled and zoomed, the tint laid between
  // the field layer and the layer fixed on the screen.
  HRESULT RenderScrollScene(CScene* pScene);

  // ---- culling ----
  // False when all eight corners of the box spanned by a and b lie behind one of the six planes.
  static bool IsBoxInFrustum(const CPlane3f* pPlanes, const CVector3f& a, const CVector3f& b);
  // Two lists, each in instance order, as one sequence in that order (at equal places the first
  // list's instance goes first): the order in which a pass draws its moving and static lists.
  static void MergeInInstanceOrder(const CMeshInstList& first, const CMeshInstList& second,
                                   std::vector<CMeshInst*>& out);

  // ---- data ----
  plat::HACCEL m_hAccel = nullptr;
  bool m_bFog = false;
  bool m_bSortBillboardsByDepth = false;
  bool m_bFullScreen = false;
  bool m_bLighting = true;
  bool m_bNoTextureCompression = false;
  bool m_bAnisotropicFiltering = false;
  bool m_bFullSizeTextures = false;
  bool m_bOwnsImageBuffer = false;
  plat::HWND m_hWnd = nullptr;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  uint32_t* m_pOriginalPalette = nullptr;  // 256 colour values, owned, or null
  uint32_t* m_pDisplayPalette = nullptr;   // 256 colour values, owned, or null
  CMyImage* m_pImageBuffer = nullptr;
  RECT m_rcScreen;  // clipping of all 2D drawing: (0, 0, width, height)
  uint32_t m_dwRenderTime = 0;
  bool m_bDustEffects = false;
  bool m_bFireEffects = false;
  bool m_bPrecipitationEffects = false;
  bool m_b2DFrame = false;
  uint32_t m_dwTintColor = 0;
  double m_dFieldOfView = 45.0;
  int32_t m_nImageFormat;  // IMGFMT_BGR24 after construction
  float m_fTintFactor = 0.0f;
  plat::HINSTANCE m_hInstance = nullptr;
  CCursorStack m_CursorStack;
  CCursor* m_pCursor = nullptr;  // owned
  // The instances of the pass being drawn, in drawing order; kept to spare a frame allocating.
  std::vector<CMeshInst*> m_aDrawOrder;

 private:
  // BltIBuf and BltIBuf2 for any picture with CMyImage's Draw and Draw2 (an image set's CMyImage
  // or CCellPicture).
  template <class Picture>
  HRESULT BlitPicture(int x, int y, Picture& picture, const CRect2i& rcSource,
                      int nDrawStyle, float fAlpha);
  template <class Picture>
  HRESULT StretchPicture(const CRect2i& rcDest, Picture& picture, const CRect2i& rcSource,
                         int nDrawStyle, float fAlpha);
  // Makes the cursor object current (the old one deleted) and shows its handle.
  void MakeCurrentCursor(CCursor* pCursor);
  CCursor* NewCursor(plat::HCURSOR hCursor, bool bFlag);
};

// The program's one renderer.
extern CRenderer* g_pRenderer;
// Set while a 3D battle shows its scene: from the battle's view set-up to its release.
extern bool g_b3DBattleSceneShown;
