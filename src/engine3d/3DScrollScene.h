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
#include "foundation/geometry/Rect2i.h"

class CAltitudeMap;
class CBillboard;
class CPlane3f;
class CIntToStrMap;
class CSceneRenderer;
class CSkyBoxInfo;

// A ray from the camera: origin and a direction that is not unit.
struct CPickRay {
  CVector3f m_vOrigin;
  CVector3f m_vDir;
};

class C3DScrollScene : public C3DScene {
 public:
  explicit C3DScrollScene(CSceneRenderer* pRenderer);
  ~C3DScrollScene() override = default;

  // Normal mode: zoom 80..95, tilt 12..25 degrees, scroll margin 1000; free mode: zoom 0..100,
  // tilt 1..90, margin 2000. Only the bounds change.
  void SetCameraMode(bool bFree);
  void SetAltitudeMap(CAltitudeMap* pMap) { m_pAltitudeMap = pMap; }

  // ---- camera ----
  // 3500 - 35 x zoom above the ground; a smooth normal-mode height moves at most 10 units from
  // the previous eye height. The zoom argument is not used (the member zoom is).
  float GetCameraHeight(CPoint2i pt, int32_t nZoom, bool bSmooth);
  void UpdateCamera(bool bSmooth);
  void ScrollBy(CPoint2i delta, bool bRelativeToHeading);
  void SetZoom(int32_t nZoom, bool bKeepTarget);
  void ZoomBy(int32_t nDelta);
  void TiltBy(float fDelta);
  void SetHeading(const COrientation& heading);
  void CentreOnFieldPoint(CPoint2i pt);
  void CentreOnScreenPoint(CPoint2i pt);
  void CentreOnMiniMapPoint(CPoint2i pt);

  // ---- mini-map ----
  void UpdateMiniMapView();
  CPoint2i FieldToMiniMap(CPoint2i pt) const;
  CPoint2i MiniMapToScreen(CPoint2i pt) const;
  CPoint2i ScreenToMiniMap(CPoint2i pt, bool bRotate) const;
  CPoint2i MiniMapToField(CPoint2i pt) const;

  // ---- terrain ----
  // Registers the textures, adopts the meshes (renumbered by the bases) as static, pickable
  // instances of group 0 and measures the field rectangle and the height range from them.
  void BuildTerrain(CMeshList& meshes, CIntToStrMap& textures, int32_t nMeshBase, int32_t nInstBase,
                    int32_t nTextureBase);
  // Dark walls from the terrain's outer edges down to height 0; calling again replaces them.
  void BuildEdgeSkirts(int32_t nMeshBase, int32_t nInstBase, CMeshList& terrain);
  CMesh* BuildEdgeSkirt(const std::vector<CVector3f>& run, int32_t nMeshID);
  // The box around the field with the six face pictures (or the plain colour), lit by itself.
  CMeshInst* NewSkyBox(const CSkyBoxInfo& info, int32_t nMeshID, int32_t nInstID,
                       int32_t nTextureBase, const char* pszFolder);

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
  CAltitudeMap* m_pAltitudeMap = nullptr;  // not owned
  int32_t m_nZoom = 0;
  CPoint2i m_ptCentre{0, 0};
  float m_fTilt = 18.5f;
  float m_fHeightAtZoom0 = 3500.0f;
  float m_fHeightPerZoom = 35.0f;
  float m_fHighestPoint = 0.0f;
  float m_fLowestPoint = 0.0f;
  float m_fSelTop = 0.0f;
  float m_fSelBottom = 0.0f;
  float m_fSelRight = 0.0f;
  float m_fSelLeft = 0.0f;

 private:
  // The centre moved into the field rectangle grown by the scroll margin.
  CPoint2i ClampCentre(CPoint2i pt) const;
};
