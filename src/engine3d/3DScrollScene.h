// The scene of the 3D battle screen: a 3D scene over a terrain whose camera the player scrolls,
// zooms, tilts and turns, with the conversions between screen, field and mini-map points, the
// terrain, its edge skirts and sky box, and picking by rays cast from the camera.
//
// Field coordinates are the horizontal plane of the world: field x is world x, field y is world
// z; heights are world y.
#pragma once

#include <cstdint>
#include <vector>

#include "engine3d/3DScene.h"
#include "engine3d/Vector3f.h"
#include "foundation/geometry/Rect2f.h"
#include "foundation/geometry/Rect2i.h"

class CAltitudeMap;
class CBillboard;
class CDDImageSet;
class CDDSprite;
class CDetailTextureObj;
class CRenderPoly;
class CPlane3f;
class CIntToStrMap;
class CSceneRenderer;
class CSkyBoxInfo;

// A ray from the camera: origin and a direction that is not unit.
struct CPickRay {
  CVector3f m_vOrigin;
  CVector3f m_vDir;
};

// A flat, possibly tilted quad laid on the ground: the covered rectangle in field units, its base
// height, its slopes along z and along x (degrees) and the part of the texture it shows.
struct CGroundQuadInfo {
  float m_fTop = 0.0f;  // smallest z
  float m_fBottom = 0.0f;
  float m_fRight = 0.0f;
  float m_fLeft = 0.0f;
  float m_fBaseHeight = 0.0f;
  float m_fSlopeZ = 0.0f;
  float m_fSlopeX = 0.0f;
  float m_fTexTop = 0.0f;
  float m_fTexBottom = 1.0f;
  float m_fTexRight = 1.0f;
  float m_fTexLeft = 0.0f;
};

// The depth band of sprites fixed on the screen above the 3D field.
constexpr int32_t FIXED_SPRITE_Z = 25075;
// Render-object id of the mini-map's view triangle.
constexpr int32_t VIEW_CONE_POLY_ID = 2147483646;

class C3DScrollScene : public C3DScene {
 public:
  explicit C3DScrollScene(CSceneRenderer* pRenderer);
  ~C3DScrollScene() override = default;  // the view cone goes with the scene's polygons

  // Normal mode: zoom 80..95, tilt 12..25 degrees, scroll margin 1000; free mode: zoom 0..100,
  // tilt 1..90, margin 2000. Only the bounds change.
  void SetCameraMode(bool bFree);
  void SetAltitudeMap(CAltitudeMap* pMap) { m_pAltitudeMap = pMap; }

  // ---- camera ----
  // The eye keeps out of solid instances (castle pieces): where its ground point comes within
  // kSolidMargin of a solid's ground box, the top of that box is the ground its height is
  // measured from. A jump onto a point also turns the view about the point, by the smallest
  // turn that clears it, when a solid stands between the eye and the point.
  //
  // 3500 - 35 x zoom above the ground (or the top of a solid under the eye); a smooth
  // normal-mode height moves at most 10 units from the previous eye height. The zoom argument
  // is not used (the member zoom is).
  float GetCameraHeight(CPoint2i pt, int32_t nZoom, bool bSmooth);
  void UpdateCamera(bool bSmooth);
  void ScrollBy(CPoint2i delta, bool bRelativeToHeading);
  void SetZoom(int32_t nZoom, bool bKeepTarget);
  // The lowest height the eye may take above a scene point: clear of the ground within
  // kClearRadius of it, and of the top of a solid within kSolidMargin of it, by kClearance.
  float GetClearHeight(CPoint2i pt);
  static constexpr int32_t kClearRadius = 200;
  static constexpr float kClearance = 60.0f;
  // Beyond the near clipping distance with room to spare: an eye closer to a wall than this
  // would see through it.
  static constexpr float kSolidMargin = 100.0f;
  // The height above a focused ground point that the eye must see: a man's chest.
  static constexpr float kSightHeight = 20.0f;
  void ZoomBy(int32_t nDelta);
  void TiltBy(float fDelta);
  void SetHeading(const COrientation& heading);
  void CentreOnFieldPoint(CPoint2i pt);
  void CentreOnScreenPoint(CPoint2i pt);
  void CentreOnMiniMapPoint(CPoint2i pt);

  // ---- mini-map ----
  // The mini-map picture as a fixed sprite turning with the view over the rectangle, the frame
  // picture (when named) as a fixed sprite at (frame x, frame y), and the hidden view triangle.
  // False, without mini-map, when the mini-map picture cannot be loaded.
  bool SetMiniMap(const char* pszMiniMapPath, const char* pszFramePath, int32_t nMapSetID,
                  int32_t nFrameSetID, int32_t nMapSpriteID, int32_t nFrameSpriteID,
                  int32_t nFrameX, int32_t nFrameY, CRect2i rcMiniMap);
  // The view triangle from the camera's place on the mini-map, turned by the heading, into the
  // view cone (four zero points, drawing nothing, when the cone is switched off).
  void UpdateMiniMapView();
  CPoint2i FieldToMiniMap(CPoint2i pt) const;
  CPoint2i MiniMapToScreen(CPoint2i pt) const;
  CPoint2i ScreenToMiniMap(CPoint2i pt, bool bRotate) const;
  CPoint2i MiniMapToField(CPoint2i pt) const;

  // ---- fixed sprites: the 2D overlay of the battle screen, at screen coordinates ----
  // A z of -1 means y + FIXED_SPRITE_Z; null (and no flag set) when no sprite is made.
  CDDSprite* NewFixedSprite1(int32_t nImageSetID, int32_t nID, int32_t x, int32_t y, int32_t z);
  CDDSprite* NewFixedSprite2(CDDImageSet* pImageSet, CDDSprite* pParent, int32_t nID, int32_t x,
                             int32_t y, int32_t z);
  CDDSprite* NewFixedSprite3(const char* pszPath, int32_t nImageSetID, int32_t nID, int32_t nRows,
                             int32_t nCols, int32_t x, int32_t y, int32_t z, bool bColorKey);
  // With a caption in the font at (7, 83) of the sprite, one above it; a z of -1 means y.
  CDDSprite* NewFixedSpriteWithCaption(CDDImageSet* pImageSet, int32_t nID,
                                       const char16_t* pszCaption, int32_t nFontID, int32_t x,
                                       int32_t y, int32_t z);

  // ---- terrain ----
  // The terrain from one file: a mesh list when the path ends in "mmf", otherwise one mesh
  // loaded into frame 0 with texture number 0; then BuildTerrain.
  void NewBackground(const char* pszPath, CIntToStrMap& textures, int32_t nMeshBase,
                     int32_t nInstBase, int32_t nTextureBase);
  // NewBackground with the one texture as number 0.
  void NewBackgroundWithTexture(const char* pszPath, const char* pszTexturePath, int32_t nMeshBase,
                                int32_t nInstBase, int32_t nTextureBase);
  // Registers the textures, adopts the meshes that have a material (renumbered by the bases) as
  // static, pickable instances of group 0 and measures the field rectangle and the height range
  // from them. Adopted meshes leave the list; the others stay the caller's.
  void BuildTerrain(CMeshList& meshes, CIntToStrMap& textures, int32_t nMeshBase, int32_t nInstBase,
                    int32_t nTextureBase);
  // Dark walls from the terrain's outer edges down to height 0; calling again replaces them.
  void BuildEdgeSkirts(int32_t nMeshBase, int32_t nInstBase, CMeshList& terrain);
  // The terrain with its skirts as a closed block: the rectangle it spans (x, z) and its lowest
  // and highest points (y). False unless skirts were built on all four edges of the terrain
  // built last, its lowest point is no lower than the skirts' foot (0), and every one of its
  // instances and of the skirts is shown. A ray from an eye above the ground that reaches the
  // rectangle laid at the lowest height then meets the ground or a skirt on its way, so
  // nothing behind that rectangle shows where it is drawn.
  bool GetClosedRim(CVector3f& vMin, CVector3f& vMax);
  CMesh* BuildEdgeSkirt(const std::vector<CVector3f>& run, int32_t nMeshID);
  // The box around the field with the six face pictures (or the plain colour), lit by itself.
  CMeshInst* NewSkyBox(const CSkyBoxInfo& info, int32_t nMeshID, int32_t nInstID,
                       int32_t nTextureBase, const char* pszFolder);

  // ---- ground patches: the instance's mesh is rebuilt in place, keeping its texture key ----
  // A quad over the rectangle at the base height, tilted by the two slopes.
  void NewGroundQuad(const CGroundQuadInfo& quad, CMeshInst* pInst);
  // The terrain faces under the decal's turned rectangle, with the rectangle mapped onto the
  // texture (0..1 both ways); the instance stands at the last terrain instance plus the offset
  // (at the offset alone over no terrain).
  void NewGroundDecal(const CDetailTextureObj& decal, CMeshInst* pInst, const CVector3f& offset);

  // ---- picking ----
  CPickRay GetPickRay(CPoint2i pt);
  bool RayHitsMeshInst(const CPickRay& ray, CMeshInst* pInst, CVector3f& hit, bool bStopAtFirst);
  // The field point under the screen point: the nearest pickable instance hit, else the point
  // on the height-0 plane; always rounded and clamped onto the field.
  CPoint2i ScreenToField(CPoint2i pt, bool bPlaneOnly, bool bIncludeMoving, uint32_t dwExclude);
  // Like ScreenToField, but also answers the instance hit (null when the plane was used).
  CPoint2i ScreenToFieldInst(CPoint2i pt, bool bPlaneOnly, bool bIncludeMoving, uint32_t dwExclude,
                             CMeshInst** ppHit);
  float GetAltitudeAt(CPoint2i pt);
  // The billboard's cell quad (scaled, turned by its orientation, at its position; the turn to
  // the camera is not applied) against the ray.
  bool RayHitsBillboard(const CPickRay& ray, CBillboard* pBillboard, CVector3f& hit);
  // The first visible billboard of the first map in id order that the ray through the point
  // hits, or null.
  CBillboard* GetBillboardAtPoint(CPoint2i pt);
  void SetSelectionRect(float fLeft, float fBottom, float fRight, float fTop);
  // Left, right, bottom and top sides of the selection through the eye.
  void GetSelectionPlanes(CPlane3f* pPlanes);

  // The selection rectangle dragged by the player, which the renderer outlines.
  CRect2f GetMarkerRect() const {
    return CRect2f(m_fSelLeft, m_fSelTop, m_fSelRight, m_fSelBottom);
  }
  CRenderPoly* GetViewCone() const { return m_pViewCone; }

  CRect2i GetFieldRect() const { return m_rcField; }
  int32_t GetZoom() const { return m_nZoom; }
  float GetTilt() const { return m_fTilt; }
  CPoint2i GetCentre() const { return m_ptCentre; }

  bool m_bShowViewCone = true;
  bool m_bFreeCamera = false;
  float m_fZoomMax = 95.0f;
  float m_fZoomMin = 80.0f;
  float m_fTiltMax = 25.0f;
  float m_fTiltMin = 12.0f;
  float m_fScrollMargin = 1000.0f;
  CVector3f m_vDebugRayStart;
  CVector3f m_vDebugRayEnd;
  CSceneRenderer* m_pRenderer = nullptr;  // not owned
  bool m_bHasMiniMap = false;
  CRect2i m_rcMiniMap;
  CRect2i m_rcField;
  // The mini-map's view triangle, in screen points.
  CPoint2i m_aptViewCone[3];
  CRenderPoly* m_pViewCone = nullptr;      // in the scene's polygon list, which owns it
  CAltitudeMap* m_pAltitudeMap = nullptr;  // not owned
  int32_t m_nZoom = 0;
  CPoint2i m_ptCentre{0, 0};
  float m_fTilt = 18.5f;
  float m_fHeightAtZoom0 = 3500.0f;
  float m_fHeightPerZoom = 35.0f;
  float m_fHighestPoint = 0.0f;
  float m_fLowestPoint = 0.0f;
  // What GetClosedRim reports, and the instances it checks.
  bool m_bRimClosed = false;
  CVector3f m_vRimMin, m_vRimMax;
  std::vector<int32_t> m_aTerrainInsts;
  int32_t m_nSkirtInstBase = 0;
  float m_fSelTop = 0.0f;
  float m_fSelBottom = 0.0f;
  float m_fSelRight = 0.0f;
  float m_fSelLeft = 0.0f;

 protected:
  void MeshInstRemoved(int32_t nInstID) override;

 private:
  // A solid instance's box as placed (scaled, turned and moved as the renderer draws it).
  struct CSolidBox {
    CVector3f m_vMin;
    CVector3f m_vMax;
  };
  std::vector<CSolidBox> GetSolidBoxes() const;
  // The top of the highest box whose ground rectangle, grown by the margin, holds the point;
  // -FLT_MAX when none does.
  static float SolidTop(const std::vector<CSolidBox>& boxes, CPoint2i pt, float fMargin);
  // Whether the segment between the two points passes through none of the boxes.
  static bool SightClear(const std::vector<CSolidBox>& boxes, const CVector3f& from,
                         const CVector3f& to);
  // GetCameraHeight and GetClearHeight over known solid boxes.
  float CameraHeight(const std::vector<CSolidBox>& boxes, CPoint2i pt, bool bSmooth) const;
  float ClearHeight(const std::vector<CSolidBox>& boxes, CPoint2i pt) const;
  // The centre from which the camera at the heading (radians, already negated) looks at the
  // point T3 (its height the ground's), by the search along the view ray.
  CPoint2i FindCentreLookingAt(const std::vector<CSolidBox>& boxes, const CVector3f& T3,
                               double a) const;
  // The centre moved into the field rectangle grown by the scroll margin.
  CPoint2i ClampCentre(CPoint2i pt) const;
};
