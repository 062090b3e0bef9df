// The OpenGL renderer of this build: a GL context on the main window, 2D screens composed in the
// image buffer and copied to the frame, textures made from pictures under integer keys (mesh
// materials, billboard cells, loaded pictures), per-owner textures of image sets for the sprites
// of dialogs, and the GL state for 3D frames.
//
// Textures are asked for S3TC-compressed (unless switched off) and made again uncompressed when
// the driver did not compress them; mipmaps are built with GLU. Every texture name belongs to the
// context it was made in: when the display is set up again (a new context) or released, the
// tables forget their names.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine2d/render/OverlapBatches.h"
#include "engine2d/render/Renderer.h"
#include "engine3d/Quaternion.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/containers/UIntMap.h"
#include "platform/Window.h"

struct CFaceGroup;
class CFrameData;
struct CBillboardTexRect;
class CMeshInst;

// The passes of a 3D frame, in the order they are drawn (the opaque pass holds terrain, objects
// and sky in one depth-sorted order).
enum ERenderPass {
  RENDER_PASS_TERRAIN,
  RENDER_PASS_OBJECTS,
  RENDER_PASS_SKY,
  RENDER_PASS_BLENDED,
  RENDER_PASS_BILLBOARDS,
  RENDER_PASS_OVERLAY,
  RENDER_PASS_COUNT
};

// Time and pixels of each pass of 3D frames, summed over the frames drawn while it is attached
// to the renderer. A measuring aid: each measured stretch is finished (glFinish) before and after
// it, which a frame does not otherwise do, so the frames run slower while it is attached.
struct SRenderPassStats {
  // Which of terrain, objects and sky an instance of the opaque pass belongs to; without it the
  // opaque pass counts as objects.
  ERenderPass (*pfnOpaquePassOf)(const CMeshInst* pInst) = nullptr;
  double adMs[RENDER_PASS_COUNT] = {};
  // Samples that passed the depth test (pixels written, before blending).
  uint64_t anPixels[RENDER_PASS_COUNT] = {};
  int nFrames = 0;
};

class CGLRenderer : public CRenderer {
 public:
  CGLRenderer();
  ~CGLRenderer() override;

  void SetFog(C3DScene* pScene) override;
  void SetLights(C3DScene* pScene, bool bOverhead) override;
  // Windowed the answer comes at once for the image format's own depth; otherwise the display
  // is set up again with that one depth, in the same window.
  HRESULT ChangeColourDepthDisplayMode(int nBitsPerPixel, bool bReinitialise) override;
  // False only for the system's generic software GL 1.1.
  bool IsHardwareAccelerated() override;
  void ReleaseImageSetTextures(const void* pOwner) override;
  // A tiling texture whose levels all have a fully transparent one-pixel frame.
  void CreateDetailTexture(const char* pszPath, int nKey) override;
  // A picture (with an alpha picture when one is named) as the key's texture. A picture that does
  // not load gives false; unless bQuiet the key then gets a black 32 x 32 texture.
  [[nodiscard]] bool LoadTexture(const char* pszPath, int nKey, int nUnused,
                                 const char* pszAlphaPath, bool bQuiet) override;
  // The image scaled to a power-of-two texture under the key; a texture the key had is deleted.
  void CreateTexture(CMyImage* pImage, int nKey) override;
  // The image set's whole picture as a texture of the owner (bWholeOwner: the owner's background)
  // or of the image set's id among the owner's textures (null owner: the scene's own sprites).
  [[nodiscard]] uint32_t CreateImageSetTexture(CDDImageSet* pImageSet, const void* pOwner,
                                               bool bWholeOwner) override;
  void CreateBillboardTextures(CBillboardAtlas* pAtlas, CMyImage* pAtlasImage) override;
  // Every keyed texture and display list; with bImageSetsToo the owners' textures as well.
  void ReleaseAllTextures(bool bImageSetsToo) override;
  void DeleteTexture(int nKey, int nUnused) override;
  // Display mode back, context and window gone, window class unregistered.
  BOOL Release() override;
  int GetBitsPerPixel() override;
  void GetViewFrustum(CPlane3f* pPlanes) override;
  HRESULT InitDisplay(CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen) override;
  [[nodiscard]] HRESULT CreateAppWindow(plat::HINSTANCE hInstance, int nUnused,
                                        plat::WNDPROC pfnWndProc, const char* pszTitle,
                                        bool bFullScreen) override;
  void SetLookAt(float fEyeX, float fEyeY, float fEyeZ, float fTargetX, float fTargetY,
                 float fTargetZ, float fUpX, float fUpY, float fUpZ) override;
  void SetLookAtVec(const CVector3f* pEye, const CVector3f* pTarget, const CVector3f* pUp) override;
  // A 2D frame: the image buffer drawn over the whole frame, top row at the top; then the swap.
  HRESULT Present() override;
  void DrawMeshInst(CMeshInst* pInst, const CPlane3f* pPlanes) override;
  void ReleaseMeshInstGeometry(int nInstID) override;
  void DrawBillboards(CBillboard* pBillboard, COrientation cameraHeading) override;
  HRESULT Render(C3DScene* pScene) override;
  HRESULT RenderScene(CScene* pScene) override;
  int DrawGlyph(CGameFont* pFont, int x, int y, char16_t wch, float fAlpha) override;
  bool DrawsGlyphsInImageBuffer() const override { return m_b2DFrame; }
  HRESULT RestoreSurfaces() override;
  HRESULT SetPalette(const uint32_t* pPalette, bool bStore) override;
  bool IsOpenGL() override;
  CVector3f* ScreenToWorld(CVector3f* pOut, CPoint2i ptScreen, double dDepth,
                           C3DScene* pScene) override;
  HRESULT FadePalette(uint32_t dwColor, float fFactor) override;
  // Colour and depth cleared; the colour argument is not used (the clear colour is black).
  HRESULT ClearScreen(uint32_t dwColor) override;
  HRESULT DrawImageBuffer() override;

  // ---- non-virtual operations ----
  [[nodiscard]] HRESULT CreateImageBuffer();
  void SetImageFormatForDepth(int nBitsPerPixel);
  // Null owner: the scene's own map. Otherwise the owner's map, made when missing and bCreate.
  CUIntMap* GetImageSetTextureMap(const void* pOwner, bool bCreate);
  bool Begin3D();
  // The frame drawn so far (the back buffer), top row first, as a 24-bit picture.
  bool ReadFrame(CMyImage* pOut);
  // ---- the 2D overlay over a finished 3D frame (GLRendererOverlay.cpp) ----
  // The selection outline, the scene's render array (the mini-map sprites turned by the camera
  // heading about the mini-map's centre), the view triangle and the dialogs.
  HRESULT RenderOrthoInnerLoop(C3DScene* pScene);
  // By kind; a sprite turns by its own rotation about its rotation centre.
  using CRenderer::RenderObject;
  HRESULT RenderObject(CRenderObj* pObj, CDDDialog* pOwner);
  // A sprite's cell as a textured quad of the owner's (null: the scene's) image-set texture; a
  // non-zero angle (degrees) turns a sprite without caption about the pivot.
  HRESULT RenderSprite(CDDSprite* pSprite, CDDDialog* pOwner, float fAngle, const CPoint2i* pPivot);
  // A scene sprite whose quad is drawn again later in the same frame (same texture, cell, place
  // and turn, and texels either opaque or clear) is drawn only that last time: the picture is the
  // same. Off only to compare pictures.
  bool m_bSkipRedrawnSprites = true;
  // The scene sprites the last 3D frame's overlay left out that way.
  int m_nOverlaySpritesSkipped = 0;
  // Scene sprites that follow one another with the same texture and turn (the mini-map's dots
  // above all) are sent as one draw of their triangles, in their order: the picture is the same,
  // the per-draw cost is paid once. Off only to compare pictures.
  bool m_bBatchSprites = true;
  // Between the overlay's other objects, its sprite runs are regrouped where they cannot share a
  // pixel (see COverlapBatches), so that sprites of one texture and turn drawn in turns with
  // others (the armies' dots on the mini-map) are sent as one run: the picture is the same. Off
  // only to compare pictures.
  bool m_bSpriteRunsByOverlap = true;
  // The draws the last 3D frame's overlay sent for its scene sprites.
  int m_nOverlaySpriteDraws = 0;
  // In a 3D frame: the background as one textured quad, the dialog's objects, its child; a
  // full-screen nested dialog alone. In a 2D frame: composed in the image buffer as always.
  HRESULT RenderDialog(CDDDialog* pDialog);
  HRESULT RenderDialogBackground(CDDBkgnd* pBackground, CDDDialog* pDialog);
  // In a 3D frame text goes straight into the frame and primitives are GL lines; in a 2D frame
  // they are composed in the image buffer.
  HRESULT RenderTextBlock(CTextBlock* pBlock);
  HRESULT RenderLine(CRenderLine* pLine);
  HRESULT RenderRect(CRenderRect* pRect);
  HRESULT RenderPoly(CRenderPoly* pPoly);
  // The GL filter of a material's filter code and the GL wrap mode of its wrap code.
  static uint32_t GetFilterMode(int nCode);
  static uint32_t GetWrapMode(int nCode);
  void End3D();

  // The world point under a screen point at a depth (0 near, 1 far) for a camera, with the
  // renderer's perspective (near 50, far 250000) and the current viewport.
  CVector3f* UnprojectScreenPoint(CVector3f* pOut, CPoint2i ptScreen, double dDepth,
                                  const CVector3f& vEye, const CVector3f& vTarget,
                                  const CVector3f& vUp);
  // One cell of a billboard picture as the key's texture: the cell's pixels unscaled at the
  // top-left corner of a texture of the cell's power-of-two size (starting at 1), bound. Answers
  // the texture name and the part of the texture the cell covers in *pfRight and *pfBottom.
  [[nodiscard]] uint32_t CreateBillboardCellTexture(int nKey, CMyImage* pAtlasImage,
                                                    const CRect2i& rcCell, float* pfRight,
                                                    float* pfBottom);
  // The vendor and version texts of the driver: false only for "Microsoft Corporation", "1.1.0".
  static bool IsAcceleratedDriver(const char* pszVendor, const char* pszVersion);

  bool m_bTextures = true;
  bool m_bDisplayLists = true;
  plat::HGLRC m_hGLRC = nullptr;
  std::map<const void*, uint32_t> m_OwnerTextures;
  std::map<const void*, std::unique_ptr<CUIntMap>> m_OwnerImageSetTextures;
  CUIntMap m_SceneImageSetTextures;
  // The geometry of a static instance in display lists, one per material group of its mesh,
  // kept under the instance id with the stamp of the mesh geometry they hold.
  struct CInstGeometry {
    uint64_t nStamp = 0;
    uint32_t nFirstList = 0;
    int32_t nLists = 0;
  };
  std::map<int32_t, CInstGeometry> m_DisplayLists;
  CUIntMap m_Textures;
  uint32_t m_nBoundTexture = 0;
  // The driver's largest anisotropy, applied to textured meshes when anisotropic filtering is
  // on; 0 without the extension.
  float m_fMaxAnisotropy = 0.0f;
  // Compressed textures are kept as the texels they decode to (set for a GL that rasterises on
  // the processor, where decoding a block on every sample costs more than the memory saved).
  bool m_bStoreCompressedDecoded = false;
  // Whether a GL_RENDERER string names one of Mesa's rasterisers that run on the processor.
  static bool IsProcessorRasteriser(const char* pszRenderer);
  // Per-pass figures of the 3D frames while set (see SRenderPassStats); not owned.
  SRenderPassStats* m_pPassStats = nullptr;
  // Groups of the opaque pass whose every fragment has alpha 1 (no alpha in the texture, alpha 1
  // in the material) are drawn without the alpha test and blending: the test passes them all and
  // blending writes their colour as it is, so the picture is the same. Without the test a
  // rasteriser can reject hidden fragments by depth before it textures them, which is most of the
  // sky box and of the far terrain. Off only to compare pictures.
  bool m_bOpaqueWritesSkipBlending = true;
  // Billboards are drawn in batches of one look, reordered where they cannot share a pixel (see
  // OrderBillboardsInBatches): the picture is the same. Off only to compare pictures.
  bool m_bBillboardBatchesByOverlap = true;
  // The draws the billboards of the last 3D frame took.
  int m_nBillboardBatches = 0;
  // Mesh groups drawn from their frames (not from display lists) and the overlay's runs of sprite
  // quads are sent as arrays, one call each, instead of a call per corner: the same corners in
  // the same order, so the picture is the same. Off only to compare pictures.
  bool m_bVertexArrays = true;
  // The mesh groups the last 3D frame sent as arrays.
  int m_nArrayGroups = 0;
  // The 3D frame is flushed after its opaque pass, so that a rasteriser on the processor fills it
  // while the blended pass, the figures and the overlay are sent. The picture is the same; off
  // only to compare.
  bool m_bFlushAfterOpaquePass = true;
  // The ground (the scene's pickable terrain) leads the opaque pass, and the frame is flushed
  // once it is sent as well: a rasteriser on the processor fills the ground, most of the frame's
  // pixels, while the objects and the sky are sent, instead of waiting for the whole pass. Where
  // the pass's fragments are opaque or cleared by the alpha test, the depth test keeps the
  // nearest in either order, so the picture is the same; a partly clear fragment of an object in
  // front of the ground blends with the ground instead of the cleared frame. Off only to compare.
  bool m_bGroundFirst = true;
  // The sky box is cut to the window's rows above the lowest point at which the field's edge
  // can show (C3DScrollScene::GetClosedRim): below it every pixel of the sky box lies behind the
  // ground or a skirt, and the rasteriser would test each against the depth buffer only to drop
  // it. The picture is the same; off only to compare.
  bool m_bSkyAboveRim = true;
  // The window row (from the bottom, GL's order) from which the last 3D frame drew its sky box:
  // 0 where it drew it whole.
  int m_nSkyFloorRow = 0;
  // That row for the scene's camera as now set in GL: 0 unless the field is closed, the eye is
  // above its ground, and the field's floor rectangle drawn covers the window's rows from its
  // foot up.
  int SkyFloorRow(C3DScene* pScene);
  // Before the 3D pass the depth buffer takes the near plane wherever a scene sprite of the
  // overlay will cover the window with a picture whose every texel is opaque (the battle's
  // mini-map frame, the generals' portraits): the rasteriser drops the ground, the sky and the
  // figures there before it shades them, and the overlay paints those pixels all the same. The
  // picture is the same; off only to compare.
  bool m_bOverlayHidesField = true;
  // The scene sprites the last 3D frame left the window's pixels to that way.
  int m_nOverlayHidingSprites = 0;

 private:
  // Start and end of a measured stretch of a pass (nothing without m_pPassStats).
  void BeginPassMeasure();
  void EndPassMeasure(ERenderPass ePass);
  uint32_t m_nPassQuery = 0;
  double m_dPassStartMs = 0;
  // A glyph of a 3D frame drawn into the frame at the raster position.
  int DrawGlyphInFrame(CGameFont* pFont, int x, int y, char16_t wch, float fAlpha);
  // Binds a screen picture's texture for the overlay (replacing colours, nearest texels).
  void BindOverlayTexture(uint32_t nName);
  // A sprite's quad as the overlay draws it: its turn as asked (angle and pivot), its texture,
  // cell and corners (about the pivot when turned), and whether its texels are all either opaque
  // or clear.
  struct SSpriteQuad {
    float fAngle = 0;
    CPoint2i ptPivot;
    bool bPivot = false;
    uint32_t nName = 0;
    bool bTwoLevelAlpha = false;
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    float left = 0, right = 0, lower = 0, upper = 0;
    bool bTurned = false;
    float px = 0, py = 0;
    // What makes two quads draw the same pixels.
    std::array<float, 12> Key() const {
      return {static_cast<float>(nName), uLeft, uRight, vTop, vBottom, left, right, lower, upper,
              bTurned ? fAngle : 0.0f, bTurned ? px : 0.0f, bTurned ? py : 0.0f};
    }
  };
  // Fills in the quad from its turn; false when the sprite shows nothing (hidden, no picture or
  // no texture).
  bool MakeSpriteQuad(CDDSprite* pSprite, CDDDialog* pOwner, SSpriteQuad* pQuad);
  // The turn the overlay gives a scene sprite: the mini-map's pieces turn with the view about the
  // mini-map's centre, every other sprite by its own rotation about its rotation centre.
  static void SetOverlayTurn(const CDDSprite* pSprite, C3DScene* pScene, SSpriteQuad* pQuad);
  // Writes the near plane into the depth buffer under the overlay's wholly opaque scene sprites
  // (m_bOverlayHidesField).
  void HideFieldUnderOverlay(C3DScene* pScene);
  // Names of the screen-picture textures whose every texel is opaque, kept as they are made.
  std::unordered_set<uint32_t> m_OpaqueTextures;
  std::vector<SSpriteQuad> m_aOverlayQuads;
  // Sprite quads of one texture and turn gathered for one draw: texture coordinates and
  // position of each corner.
  struct SSpriteRun {
    uint32_t nName = 0;
    bool bTurned = false;
    float fAngle = 0, px = 0, py = 0;
    std::vector<float> afVertices;
    // Whether the quad can join the run (any quad joins an empty one).
    bool Takes(const SSpriteQuad& q) const;
  };
  SSpriteRun m_SpriteRun;
  void AddSpriteToRun(const SSpriteQuad& q);
  // The scene sprites' quads since the overlay's last other object, drawn in runs (regrouped by
  // overlap when m_bSpriteRunsByOverlap is set) by FlushPendingQuads.
  std::vector<const SSpriteQuad*> m_aPendingQuads;
  void FlushPendingQuads();
  COverlapBatches m_SpriteBatches;
  std::map<std::tuple<uint32_t, bool, float, float, float>, int> m_SpriteRunLooks;
  // Draws the gathered quads, if any, and empties the run.
  void FlushSpriteRun();
  // Hashes a quad's key by its floats' bits (0 and -0, equal keys, hashed alike).
  struct SQuadKeyHash {
    size_t operator()(const std::array<float, 12>& key) const;
  };
  // The last index in the render array of each quad that hides what it drew before.
  std::unordered_map<std::array<float, 12>, int, SQuadKeyHash> m_OverlayQuadLast;
  // ---- billboards, drawn in batches ----
  struct CBillboardTexParams {
    int32_t nMag = 0, nMin = 0, nWrap = 0;
    bool operator==(const CBillboardTexParams& o) const {
      return nMag == o.nMag && nMin == o.nMin && nWrap == o.nWrap;
    }
  };
  // The filtering and wrap of the bound texture, recorded for its name.
  void SetBillboardTextureParams(uint32_t nName, const CBillboardTexParams& params);
  // Those of a billboard's default material (and the anisotropy) for a texture just made, bound.
  void SetBillboardTextureDefaults(uint32_t nName);
  // A run of billboards facing the camera heading: Begin, Add for each in drawing order, End.
  void BeginBillboards(COrientation cameraHeading);
  // With pCorners, the billboard's corners as BillboardCorners gives them (kBillboardCornerFloats).
  void AddBillboard(const CBillboard* pBillboard, const float* pCorners = nullptr);
  static constexpr size_t kBillboardCornerFloats = 4 * 8;
  // The four corners of a billboard's quad (texture coordinates, normal, position), turned to
  // the camera heading of the run.
  void BillboardCorners(const CBillboard* pBillboard, const CRect2i* pCell, const CBillboardTexRect* pTex,
                        float (&out)[4][8]);
  // The depth-sorted billboards in batches of one look (texture, filtering, material) into
  // m_aBillboardOrder (indices of m_aBatchedBillboards, whose corners m_aBatchedCorners keeps),
  // such that billboards that may share a pixel keep their order; false (and
  // the order left as it is) when a billboard's texture is missing.
  bool OrderBillboardsInBatches(CBillboard* const* apBillboards, int32_t nCount);
  struct SBillboardLook {
    uint32_t nName = 0;
    CBillboardTexParams params;
    float afLook[21] = {};
    bool operator<(const SBillboardLook& o) const {
      if (nName != o.nName) return nName < o.nName;
      if (params.nMag != o.params.nMag) return params.nMag < o.params.nMag;
      if (params.nMin != o.params.nMin) return params.nMin < o.params.nMin;
      if (params.nWrap != o.params.nWrap) return params.nWrap < o.params.nWrap;
      return std::memcmp(afLook, o.afLook, sizeof afLook) < 0;
    }
  };
  std::map<SBillboardLook, int> m_LookIds;
  COverlapBatches m_BillboardBatches;
  std::vector<CBillboard*> m_aBatchedBillboards;
  std::vector<float> m_aBatchedCorners;
  std::vector<int> m_aBillboardOrder;
  void FlushBillboards();
  void EndBillboards();
  std::map<uint32_t, CBillboardTexParams> m_BillboardTexParams;
  std::vector<float> m_aBillboardVertices;  // texture coordinates, normal, position per corner
  double m_dBillboardHeading = 0.0;         // radians
  // The texture key and codes of the billboard before, already bound and applied.
  bool m_bBillboardTexture = false;
  int32_t m_nBillboardKey = 0;
  CBillboardTexParams m_BillboardParams;
  bool m_bBillboardLook = false;
  float m_afBillboardLook[21] = {};
  bool m_bBillboardTurn = false;
  CQuaternion m_qBillboardTurn;
  int32_t m_nBillboardTurnAxes = 0;
  float m_afBillboardTurn[3][3] = {};

  // Texture, colour and material of one material group of an instance; true when textured.
  // With pbOpaque, whether every fragment of the group comes out with alpha 1.
  bool SetGroupLook(CMeshInst* pInst, const CFaceGroup& group, bool* pbOpaque = nullptr);
  // The alpha test and blending off for opaque groups, on again otherwise (as a 3D frame sets).
  void SetOpaqueWrites(bool bOpaque);
  bool m_bOpaquePass = false;
  bool m_bOpaqueWrites = false;
  // The group's triangles (blended between the instance's two frames when they differ); while a
  // display list records them, one call per corner.
  void SendGroupGeometry(CMeshInst* pInst, const CFaceGroup& group, bool bRecording);
  // The same triangles as one array of texture coordinates, normal and position per corner, the
  // current normal and texture coordinates left as the last corner's; false (nothing sent) when
  // a corner lacks one of them or a face is missing.
  bool SendGroupArrays(CMeshInst* pInst, const CFaceGroup& group, const CFrameData& a,
                       const CFrameData& b);
  std::vector<float> m_aGroupVertices;
  // The instance's lists, made anew (*pbRecord set: to be recorded now) when missing or stale;
  // null when no lists can be made.
  CInstGeometry* FindInstGeometry(CMeshInst* pInst, bool* pbRecord);
  // glGenTextures and a bind that is always made (a fresh name may equal a deleted one).
  uint32_t NewBoundTexture();
  // Records the name under the key, deleting the texture the key had.
  void RecordTexture(CUIntMap& map, uint32_t nKey, uint32_t nName);
  void DeleteTextureName(uint32_t nName);
  // Forgets every texture name and display list (their context is gone).
  void ForgetContextObjects();
  void DeleteContext();

  // Built on the first InitDisplay and kept.
  bool m_bPixelFormatBuilt = false;
  plat::PixelFormat m_PixelFormat;

  // 2D frames reach the screen through one streaming texture of the context, updated in place
  // and drawn as a quad. The picture last shown that way is kept, so that a frame showing the
  // same picture again is not copied nor swapped.
  void DrawFrameTexture(const CMyImage* pBuffer);
  uint32_t m_nFrameTexture = 0;
  int m_nFrameTextureWidth = 0;
  int m_nFrameTextureHeight = 0;
  bool m_bFrameShown = false;
  int m_nShownWidth = 0;
  int m_nShownHeight = 0;
  int m_nShownFormat = 0;
  std::vector<uint8_t> m_aShownFrame;
};
