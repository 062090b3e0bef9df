/*
 * Drives a 3D scene seen through a scrolling camera: the eye's place, the mini-map, the terrain
 * and the tests from screen to world. Scrolling, zooming, tilting and turning change the centre,
 * zoom, tilt or heading and then call UpdateCamera, which derives the eye, target and up vectors;
 * picking, the mini-map cone and the selection planes read that camera. BuildTerrain sets the
 * field rectangle that clamping, the mini-map scale and the sky box size depend on, so the
 * background comes before them. Solid instances are gathered as boxes on each camera update to
 * keep the eye above them.
 */
#include "engine3d/3DScrollScene.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine2d/image/AltitudeMap.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/TextBlock.h"
#include "engine3d/Billboard.h"
#include "engine3d/Box2f.h"
#include "engine3d/DetailTextureObjList.h"
#include "engine3d/Geometry3f.h"
#include "engine3d/Matrix2f.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "engine3d/MyDXMesh.h"
#include "engine3d/Plane3f.h"
#include "engine3d/SceneRenderer.h"
#include "engine3d/SkyBoxInfo.h"
#include "foundation/containers/IntToStrMap.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Polygon.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

// The point turned by the angle (degrees); with bFlip, y is mirrored before and after the turn,
// so that a positive angle turns screen points clockwise as the heading does.
CPoint2i RotatePoint(CPoint2i p, double dDegrees, bool bFlip) {
  // Turned by 90 degrees, (10, 0) becomes (0, 10) without the flip and (0, -10) with it. The
  // result is rounded to whole units, so turning a point there and back may be off by one.
  const double a = dDegrees * kDegToRad;
  const double x = p.m_nX, y = bFlip ? -p.m_nY : p.m_nY;
  const double rx = x * std::cos(a) - y * std::sin(a);
  const double ry = x * std::sin(a) + y * std::cos(a);
  return CPoint2i(RoundToInt(rx), RoundToInt(bFlip ? -ry : ry));
}

CFrameData* FrameBounds(CMesh* pMesh) {
  // Bounds are computed on first use and then kept with the frame. Null comes back for a null mesh
  // or one without a first frame; a frame without positions is still returned, so callers check
  // the count before they use the box.
  CFrameData* pFrame = pMesh ? pMesh->GetFrame(0) : nullptr;
  if (pFrame && !pFrame->m_bBoundsValid) pFrame->ComputeBounds(pFrame->GetPositionCount());
  return pFrame;
}

// A mesh of one frame from positions, one normal, texture coordinates and faces (vertex and
// texture indices), all faces in one group of one material.
void FillMesh(CMesh& mesh, const std::vector<CVector3f>& pos, const CVector3f& normal,
              const std::vector<CVector2f>& uv, const std::vector<std::array<int32_t, 6>>& faces) {
  // Each face array holds three vertex indices and then three texture indices; all corners share
  // normal 0. Materials and face groups are not made here: the callers add them afterwards, as
  // they know which faces belong to which material.
  auto pFrame = std::make_unique<CFrameData>(static_cast<int32_t>(pos.size()), 1);
  for (size_t i = 0; i < pos.size(); ++i) pFrame->m_pVertices[i] = pos[i];
  pFrame->m_pNormals[0] = normal;
  pFrame->ComputeBounds(static_cast<int32_t>(pos.size()));
  mesh.SetFrameCount(1);
  mesh.m_apFrames[0] = std::move(pFrame);
  mesh.m_nVertexCount = static_cast<int32_t>(pos.size());
  mesh.m_nNormalCount = 1;
  mesh.SetTexCoordCount(static_cast<int32_t>(uv.size()));
  for (size_t i = 0; i < uv.size(); ++i) mesh.m_pTexCoords[i] = uv[i];
  mesh.m_pFaces.resize(faces.size());
  for (size_t f = 0; f < faces.size(); ++f) {
    CFace& face = mesh.m_pFaces[f];
    face.m_pMesh = &mesh;
    for (int c = 0; c < 3; ++c) {
      face.m_anVertex[c] = faces[f][static_cast<size_t>(c)];
      face.m_anTexCoord[c] = faces[f][static_cast<size_t>(c) + 3];
      face.m_anNormal[c] = 0;
    }
  }
  mesh.m_nFaceCount = static_cast<int32_t>(faces.size());
}

}  // namespace

C3DScrollScene::C3DScrollScene(CSceneRenderer* pRenderer) : m_pRenderer(pRenderer) {
  m_nType = SCENE_TYPE_3D_SCROLL;
}

void C3DScrollScene::MeshInstRemoved(int32_t nInstID) {
  // Reached from DeleteMeshInst once the instance has left its list; lets the renderer drop what
  // it holds under that id. The renderer may be null, here as elsewhere in this class.
  if (m_pRenderer) m_pRenderer->ReleaseMeshInstGeometry(nInstID);
}

void C3DScrollScene::SetCameraMode(bool bFree) {
  // Sets only the limits. Zoom and tilt keep their present values until the next ZoomBy or TiltBy
  // clamps them, and the centre until the next ClampCentre.
  m_bFreeCamera = bFree;
  m_fZoomMax = bFree ? 100.0f : 95.0f;
  m_fZoomMin = bFree ? 0.0f : 80.0f;
  m_fTiltMax = bFree ? 90.0f : 25.0f;
  m_fTiltMin = bFree ? 1.0f : 12.0f;
  m_fScrollMargin = bFree ? 2000.0f : 1000.0f;
}

// ---- camera ----

std::vector<C3DScrollScene::CSolidBox> C3DScrollScene::GetSolidBoxes() const {
  // The boxes are built anew on each call, so a caller that needs several heights gathers them
  // once and passes them on. They are parallel to the axes: a square piece of side 100 turned by
  // 45 degrees gets a box about 141 wide, so the corners of the box may hold no part of the piece.
  std::vector<CSolidBox> boxes;
  for (const CMeshInstList* pList : {&m_DynamicInsts0, &m_StaticInsts0, &m_DynamicInsts1, &m_StaticInsts1})
    for (const CMeshInst* pInst : pList->m_lstInsts) {
      if (!pInst->m_bSolid || !pInst->m_bVisible) continue;
      CFrameData* pFrame = FrameBounds(pInst->m_pMesh);
      if (!pFrame || pFrame->GetPositionCount() == 0) continue;
      // The eight corners of the first frame's box, as the renderer places them.
      const CMatrix3f M = pInst->m_qOrientation.ToRotationMatrix();
      const CVector3f& lo = pFrame->m_vMin;
      const CVector3f& hi = pFrame->m_vMax;
      // Starts inside out, so that the first corner sets both ends.
      CSolidBox box{CVector3f(FLT_MAX, FLT_MAX, FLT_MAX), CVector3f(-FLT_MAX, -FLT_MAX, -FLT_MAX)};
      for (int k = 0; k < 8; ++k) {
        // The three bits of k choose low or high for x, y and z: k = 5, binary 101, takes high x,
        // low y and high z.
        const CVector3f c((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        // Scaled first, then turned, then moved; with the move before the turn the piece would
        // swing around the world's origin.
        const CVector3f w = M.Transform(c * pInst->m_fScale) + pInst->m_vPosition;
        box.m_vMin.Set(std::min(box.m_vMin.x, w.x), std::min(box.m_vMin.y, w.y), std::min(box.m_vMin.z, w.z));
        box.m_vMax.Set(std::max(box.m_vMax.x, w.x), std::max(box.m_vMax.y, w.y), std::max(box.m_vMax.z, w.z));
      }
      boxes.push_back(box);
    }
  return boxes;
}

float C3DScrollScene::SolidTop(const std::vector<CSolidBox>& boxes, CPoint2i pt, float fMargin) {
  // -FLT_MAX stands for no box under the point, and callers rely on it losing against any real
  // height. The point's second coordinate is world z, and the margin widens the boxes sideways
  // only, not upwards.
  float fTop = -FLT_MAX;
  const float x = static_cast<float>(pt.m_nX), z = static_cast<float>(pt.m_nY);
  for (const CSolidBox& b : boxes)
    if (x >= b.m_vMin.x - fMargin && x <= b.m_vMax.x + fMargin && z >= b.m_vMin.z - fMargin &&
        z <= b.m_vMax.z + fMargin)
      fTop = std::max(fTop, b.m_vMax.y);
  return fTop;
}

bool C3DScrollScene::SightClear(const std::vector<CSolidBox>& boxes, const CVector3f& from,
                                const CVector3f& to) {
  const CVector3f d = to - from;
  for (const CSolidBox& b : boxes) {
    // The part of the segment (0..1) inside each pair of the box's faces; the segment meets
    // the box where the three parts overlap.
    double t0 = 0.0, t1 = 1.0;
    bool bMiss = false;
    for (int axis = 0; axis < 3 && !bMiss; ++axis) {
      const double o = axis == 0 ? from.x : axis == 1 ? from.y : from.z;
      const double v = axis == 0 ? d.x : axis == 1 ? d.y : d.z;
      const double lo = axis == 0 ? b.m_vMin.x : axis == 1 ? b.m_vMin.y : b.m_vMin.z;
      const double hi = axis == 0 ? b.m_vMax.x : axis == 1 ? b.m_vMax.y : b.m_vMax.z;
      // A segment that runs parallel to these two faces cannot be divided by its length along the
      // axis; it misses unless it starts between them.
      if (std::fabs(v) < 1e-9) {
        bMiss = o < lo || o > hi;
        continue;
      }
      double a = (lo - o) / v, c = (hi - o) / v;
      // A segment running towards lower values meets the high face first, so the two ends are put
      // in order.
      if (a > c) std::swap(a, c);
      t0 = std::max(t0, a);
      t1 = std::min(t1, c);
      // Equal ends do not count as a miss: a segment that merely touches a box is blocked by it.
      bMiss = t0 > t1;
    }
    if (!bMiss) return false;
  }
  return true;
}

float C3DScrollScene::GetCameraHeight(CPoint2i pt, int32_t /*nZoom*/, bool bSmooth) {
  return CameraHeight(GetSolidBoxes(), pt, bSmooth);
}

float C3DScrollScene::CameraHeight(const std::vector<CSolidBox>& boxes, CPoint2i pt,
                                   bool bSmooth) const {
  // A higher zoom means a lower eye: each step takes m_fHeightPerZoom off the height at zoom 0.
  const float fBase = m_fHeightAtZoom0 - static_cast<float>(m_nZoom) * m_fHeightPerZoom;
  // A castle piece under the eye is the ground the zoom height is measured from: measured from
  // the terrain alone the eye would stand inside it, and no zoom step would take it out.
  const float fSolid = SolidTop(boxes, pt, kSolidMargin);
  // Without an altitude map the ground counts as 0, and the -FLT_MAX of SolidTop loses against it.
  // This height is not smoothed.
  if (!m_pAltitudeMap) return fBase + std::max(0.0f, fSolid);
  const float h = fBase + std::max(static_cast<float>(m_pAltitudeMap->GetAltitude(pt, true)), fSolid);
  if (m_bFreeCamera || !bSmooth) return h;
  const float fPrev = m_Camera.m_vPrevEye.y;
  // Moves at most ten units per call from the last eye height: from 500 towards 560 it gives 510.
  // m_vPrevEye must therefore still hold the previous camera when this runs.
  return std::clamp(h, fPrev - 10.0f, fPrev + 10.0f);
}

float C3DScrollScene::GetClearHeight(CPoint2i pt) { return ClearHeight(GetSolidBoxes(), pt); }

float C3DScrollScene::ClearHeight(const std::vector<CSolidBox>& boxes, CPoint2i pt) const {
  // Not smoothed: a scroll onto a wall lifts the eye over it at once instead of ten units a
  // step through it.
  const float fTop = SolidTop(boxes, pt, kSolidMargin);
  // The mark for no box is kept as it is instead of having the clearance added, so it still loses
  // in the comparisons that follow.
  const float fSolid = fTop > -FLT_MAX ? fTop + kClearance : -FLT_MAX;
  if (!m_pAltitudeMap) return fSolid;
  // The ground around the eye, not only under it: a hill beside or ahead of the eye would
  // otherwise fill the near view from inside.
  double dHighest = -DBL_MAX;
  // Nine samples, on a square grid with kClearRadius between neighbours and the point in the
  // middle; the highest one counts.
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx)
      dHighest = std::max(dHighest, m_pAltitudeMap->GetAltitude(
                                        CPoint2i(pt.m_nX + dx * kClearRadius, pt.m_nY + dz * kClearRadius), true));
  return std::max(static_cast<float>(dHighest) + kClearance, fSolid);
}

void C3DScrollScene::UpdateCamera(bool bSmooth) {
  CVector3f& eye = m_Camera.m_vEye;
  eye.x = static_cast<float>(m_ptCentre.m_nX);
  eye.z = static_cast<float>(m_ptCentre.m_nY);
  const std::vector<CSolidBox> boxes = GetSolidBoxes();
  // The clear height has the last word: where the smoothed height lags behind rising ground or a
  // wall, the eye is lifted over it at once.
  eye.y = std::max(CameraHeight(boxes, m_ptCentre, bSmooth), ClearHeight(boxes, m_ptCentre));
  const double t = m_fTilt * kDegToRad;
  const double a = -m_CameraHeading.GetHeading() * kDegToRad;
  // The distance along the ground to where the line of sight meets height 0, negative because the
  // view runs towards lower z at heading 0. With tilt 45 degrees and height 1000 the target lies
  // 1000 units away. A tilt of 0 would divide by zero; the lower limits set by SetCameraMode are 1
  // and 12 degrees.
  const double d = -eye.y * std::cos(t) / std::sin(t);
  m_Camera.m_vTarget.Set(static_cast<float>(eye.x + d * std::sin(a)), 0.0f,
                         static_cast<float>(eye.z + d * std::cos(a)));
  // At right angles to the line of sight and of length 1: the products sin(t) * cos(t) from height
  // and ground cancel out.
  m_Camera.m_vUp.Set(static_cast<float>(-std::sin(t) * std::sin(a)),
                     static_cast<float>(std::cos(t)),
                     static_cast<float>(-std::sin(t) * std::cos(a)));
  // Stored only now, as CameraHeight above has read the old values for its smoothing.
  m_Camera.m_vPrevEye = eye;
  m_Camera.m_vPrevTarget = m_Camera.m_vTarget;
  m_Camera.m_vPrevUp = m_Camera.m_vUp;
  // Needs the renderer's unprojection; a scene without renderer keeps its last point.
  if (m_pRenderer) m_ptRefField = ScreenToField(m_ptRefScreen, false, false, 0);
}

CPoint2i C3DScrollScene::ClampCentre(CPoint2i pt) const {
  const int32_t m = static_cast<int32_t>(m_fScrollMargin);
  // Worked out in 64 bits because BuildTerrain leaves edges near the ends of the int range when no
  // mesh had points. Such a rectangle is inside out and the point passes unchanged. With a field
  // from 0 to 8000 and a margin of 1000 the centre may range from -1000 to 9000.
  const int64_t l = int64_t{m_rcField.m_nLeft} - m, t = int64_t{m_rcField.m_nTop} - m;
  const int64_t r = int64_t{m_rcField.m_nRight} + m, b = int64_t{m_rcField.m_nBottom} + m;
  if (r < l || b < t) return pt;
  return CPoint2i(static_cast<int32_t>(std::clamp<int64_t>(pt.m_nX, l, r)),
                  static_cast<int32_t>(std::clamp<int64_t>(pt.m_nY, t, b)));
}

void C3DScrollScene::ScrollBy(CPoint2i delta, bool bRelativeToHeading) {
  // Turns a movement given as seen on the screen into field axes: at heading 90, ten to the right,
  // (10, 0), becomes (0, 10), ten towards higher z.
  if (bRelativeToHeading) delta = RotatePoint(delta, -m_CameraHeading.GetHeading(), true);
  m_ptCentre = ClampCentre(CPoint2i(m_ptCentre.m_nX + delta.m_nX, m_ptCentre.m_nY + delta.m_nY));
  // The smoothed camera belongs to scrolling; zoom, tilt and heading changes pass false and take
  // their new height at once.
  UpdateCamera(true);
  UpdateMiniMapView();
}

void C3DScrollScene::SetZoom(int32_t nZoom, bool bKeepTarget) {
  if (bKeepTarget) {
    // The horizontal distance to the target is height divided by the tangent of the tilt, so an
    // eye that sinks by dh must move dh / tan(tilt) towards the target to keep looking at it. At
    // 45 degrees, sinking by 100 moves the centre by 100. This needs the old zoom, so it comes
    // before the new one is stored. The zoom itself is not clamped here, as it is in ZoomBy.
    const double dh = static_cast<double>(nZoom - m_nZoom) * m_fHeightPerZoom;
    const double s = dh / std::tan(m_fTilt * kDegToRad);
    const double a = -m_CameraHeading.GetHeading() * kDegToRad;
    m_ptCentre.m_nX += RoundToInt(-s * std::sin(a));
    m_ptCentre.m_nY += RoundToInt(-s * std::cos(a));
    m_ptCentre = ClampCentre(m_ptCentre);
  }
  m_nZoom = nZoom;
  UpdateCamera(false);
  UpdateMiniMapView();
}

void C3DScrollScene::ZoomBy(int32_t nDelta) {
  // Clamped to the limits of the camera mode: with limits 80 and 95, zoom 93 plus 5 gives 95.
  const float v = std::clamp(static_cast<float>(m_nZoom + nDelta), m_fZoomMin, m_fZoomMax);
  m_nZoom = static_cast<int32_t>(v);
  UpdateCamera(false);
  UpdateMiniMapView();
}

void C3DScrollScene::TiltBy(float fDelta) {
  m_fTilt += fDelta;
  if (m_fTilt < m_fTiltMin) m_fTilt = m_fTiltMin;
  if (m_fTilt > m_fTiltMax) m_fTilt = m_fTiltMax;
  // The mini-map is not updated, since its cone depends on the eye's place, the zoom and the
  // heading, none of which the tilt changes.
  UpdateCamera(false);
}

void C3DScrollScene::SetHeading(const COrientation& heading) {
  m_CameraHeading.SetHeading(heading.GetHeading());
  UpdateCamera(false);
  UpdateMiniMapView();
}

CPoint2i C3DScrollScene::FindCentreLookingAt(const std::vector<CSolidBox>& boxes,
                                             const CVector3f& T3, double a) const {
  // Walks from T3 backwards along the line of sight and compares, at each step, the height of that
  // line with the height the camera would have there. The angle a is minus the heading in radians,
  // as in UpdateCamera. With tilt 30 degrees, T3 at height 0 and a camera height of 1000
  // everywhere, the line gains 0.5 per unit, and the walk ends at s = 1960, where it stands at
  // 980, less than 25 below.
  const double t = m_fTilt * kDegToRad;
  const double dx = std::cos(t) * std::sin(a), dy = std::sin(t), dz = std::cos(t) * std::cos(a);
  // If no step comes near enough, the closest one found wins.
  CPoint2i best = m_ptCentre;
  double dBest = DBL_MAX;
  for (double s = 100.0;; s += 20.0) {
    const CPoint2i c(RoundToInt(T3.x + s * dx), RoundToInt(T3.z + s * dz));
    const double y = T3.y + s * dy;
    const double diff = std::fabs(CameraHeight(boxes, c, false) - y);
    if (diff < dBest) {
      dBest = diff;
      best = c;
      if (diff < 25.0) break;
    } else if (s > 20000.0) {
      // The distance limit is looked at only on steps that bring no improvement, so a walk that is
      // still getting closer goes on past 20000.
      break;
    }
  }
  return best;
}

void C3DScrollScene::CentreOnFieldPoint(CPoint2i pt) {
  if (!m_pAltitudeMap) {
    LogMessage(LOG_WARNING, "Error Centering field point: no altitude map\n");
    return;
  }
  const std::vector<CSolidBox> boxes = GetSolidBoxes();
  // A point on a castle piece is looked at on its top, where the men on it stand.
  const float fGround = static_cast<float>(m_pAltitudeMap->GetAltitude(pt, true));
  const CVector3f T3(static_cast<float>(pt.m_nX), std::max(fGround, SolidTop(boxes, pt, 0.0f)),
                     static_cast<float>(pt.m_nY));
  const float fHeading = m_CameraHeading.GetHeading();
  CPoint2i best = FindCentreLookingAt(boxes, T3, -fHeading * kDegToRad);
  float fBestHeading = fHeading;
  // A castle piece between the eye and the point would fill the view: the view turns about
  // the point, by the smallest turn either way, until the eye sees past every piece. Where no
  // turn clears it, the heading stays and the eye merely stands out of the pieces.
  if (!boxes.empty()) {
    // The end of the sight line is raised by kSightHeight: left on the top face of a piece, it
    // would touch that piece's own box, which SightClear counts as blocked.
    const CVector3f sight(T3.x, T3.y + kSightHeight, T3.z);
    for (int k = 0; k < 24; ++k) {
      // Integer division gives the turns 0, 15, -15, 30, -30 and so on up to 180 for k = 23: 24
      // headings 15 degrees apart, once around the circle.
      const float fTurn = static_cast<float>((k + 1) / 2 * 15 * (k % 2 ? 1 : -1));
      const float h = fHeading + fTurn;
      // Clamped before the test, so the sight is checked from where the eye would really stand and
      // not from a spot outside the scroll range.
      const CPoint2i c = ClampCentre(k == 0 ? best : FindCentreLookingAt(boxes, T3, -h * kDegToRad));
      // The same unsmoothed height that UpdateCamera(false) gives for this centre below.
      const CVector3f eye(static_cast<float>(c.m_nX),
                          std::max(CameraHeight(boxes, c, false), ClearHeight(boxes, c)),
                          static_cast<float>(c.m_nY));
      if (SightClear(boxes, eye, sight)) {
        best = c;
        fBestHeading = h;
        break;
      }
    }
  }
  // The heading is set before UpdateCamera, as the centre found fits only the turn it was found
  // for. The clamp below still matters when no turn was clear, since best is then the unclamped
  // first result.
  m_CameraHeading.SetHeading(fBestHeading);
  m_ptCentre = ClampCentre(best);
  UpdateCamera(false);
  UpdateMiniMapView();
}

void C3DScrollScene::CentreOnScreenPoint(CPoint2i pt) {
  CentreOnFieldPoint(ScreenToField(pt, false, false, 0));
}

void C3DScrollScene::CentreOnMiniMapPoint(CPoint2i pt) {
  // The point is relative to the mini-map's corner and is tested in screen coordinates; the left
  // and top edges belong to the map, the right and bottom ones do not.
  const CPoint2i s = MiniMapToScreen(pt);
  if (s.m_nX >= m_rcMiniMap.m_nLeft && s.m_nX < m_rcMiniMap.m_nRight &&
      s.m_nY >= m_rcMiniMap.m_nTop && s.m_nY < m_rcMiniMap.m_nBottom) {
    CentreOnFieldPoint(MiniMapToField(pt));
    return;
  }
  LogMessage(LOG_WARNING,
             "Error Centering field at mini map point:  Point given was not on mini map\n");
}

// ---- mini-map ----

void C3DScrollScene::UpdateMiniMapView() {
  // The tip of the cone marks the ground under the eye, not the point looked at.
  const CPoint2i c = MiniMapToScreen(FieldToMiniMap(
      CPoint2i(static_cast<int32_t>(m_Camera.m_vEye.x), static_cast<int32_t>(m_Camera.m_vEye.z))));
  // The cone shrinks as the camera comes down: the factor is 0.85 at zoom 80, 0.775 at zoom 95 and
  // 1.25 at zoom 0. It scales a triangle 12.5 long and 16 wide.
  const double k = (100 - m_nZoom) * 0.005 + 0.75;
  const double h = m_CameraHeading.GetHeading();
  // Without the flip, a positive heading turns the upward-pointing cone clockwise on the screen:
  // at 90 degrees it points right.
  const CPoint2i a = RotatePoint(CPoint2i(RoundToInt(8 * k), RoundToInt(-12.5 * k)), h, false);
  const CPoint2i b = RotatePoint(CPoint2i(RoundToInt(-8 * k), RoundToInt(-12.5 * k)), h, false);
  m_aptViewCone[0] = c;
  m_aptViewCone[1] = CPoint2i(c.m_nX + a.m_nX, c.m_nY + a.m_nY);
  m_aptViewCone[2] = CPoint2i(c.m_nX + b.m_nX, c.m_nY + b.m_nY);
  if (!m_pViewCone) return;
  CPt2iList points;
  if (m_bShowViewCone) {
    for (const CPoint2i& p : m_aptViewCone) points.AddTail(p);
  } else {
    // A cone that is not to be shown becomes a polygon shrunk to one point, so the polygon object
    // stays in place with valid points.
    for (int i = 0; i < 4; ++i) points.AddTail(CPoint2i(0, 0));
  }
  m_pViewCone->m_polygon.Set(points, CPoint2i(0, 0));
}

bool C3DScrollScene::SetMiniMap(const char* pszMiniMapPath, const char* pszFramePath,
                                int32_t nMapSetID, int32_t nFrameSetID, int32_t nMapSpriteID,
                                int32_t nFrameSpriteID, int32_t nFrameX, int32_t nFrameY,
                                CRect2i rcMiniMap) {
  // A picture that cannot be loaded would show as a blank square and still count as the map:
  // without its picture there is no mini-map.
  bool bLoaded = false;
  CDDImageSet* pSet = NewImageSet(pszMiniMapPath, nMapSetID, 1, 1, nullptr, false, &bLoaded);
  CDDSprite* pMap = pSet && bLoaded
                        ? NewSprite2(pSet, nMapSpriteID, rcMiniMap.m_nLeft, rcMiniMap.m_nTop,
                                     rcMiniMap.m_nTop + FIXED_SPRITE_Z)
                        : nullptr;
  if (pMap) pMap->m_dwFlags |= RF_FIXED;
  // The frame is optional, and it is made even if the map picture failed; its result does not
  // decide the return value.
  if (pszFramePath && pszFramePath[0]) {
    CDDSprite* pFrame = NewSprite3(pszFramePath, nFrameSetID, nFrameSpriteID, 1, 1, nFrameX,
                                   nFrameY, nFrameY + FIXED_SPRITE_Z, false);
    if (pFrame) pFrame->m_dwFlags |= RF_FIXED;
  }
  if (!pMap) {
    LogMessage(LOG_ERROR, "C3DScrollScene::SetMiniMap - no mini map picture %s\n",
               pszMiniMapPath ? pszMiniMapPath : "");
    return false;
  }
  pMap->m_dwFlags |= RF_ROTATES_WITH_VIEW;
  m_bHasMiniMap = true;
  // Set before the cone is updated below, because MiniMapToScreen and FieldToMiniMap both read
  // this rectangle.
  m_rcMiniMap = rcMiniMap;
  // The cone polygon is made once. A later call with another map only moves it to the new map's
  // depth, 100 above the map sprite.
  if (!m_pViewCone) {
    CPt2iList points;
    for (int i = 0; i < 4; ++i) points.AddTail(CPoint2i(0, 0));
    CPolygon polygon;
    polygon.Set(points, CPoint2i(0, 0));
    m_pViewCone = NewPoly(VIEW_CONE_POLY_ID, polygon, 0xFFFFFF, pMap->m_nZ + 100);
  }
  m_pViewCone->m_nZ = pMap->m_nZ + 100;
  m_pViewCone->m_dwFlags |= RF_HIDDEN;
  UpdateMiniMapView();
  return true;
}

// ---- fixed sprites ----

namespace {

CDDSprite* MadeFixed(CDDSprite* pSprite) {
  // A null sprite passes through, so the callers hand on a failed creation without a check of
  // their own.
  if (pSprite) pSprite->m_dwFlags |= RF_FIXED;
  return pSprite;
}

// -1 asks for a depth taken from y, so sprites lower on the screen get a higher z; any other value
// is used as given.
int32_t FixedZ(int32_t y, int32_t z) { return z == -1 ? y + FIXED_SPRITE_Z : z; }

}  // namespace

CDDSprite* C3DScrollScene::NewFixedSprite1(int32_t nImageSetID, int32_t nID, int32_t x, int32_t y,
                                           int32_t z) {
  return MadeFixed(NewSprite1(nImageSetID, nID, x, y, FixedZ(y, z)));
}

CDDSprite* C3DScrollScene::NewFixedSprite2(CDDImageSet* pImageSet, CDDSprite* pParent, int32_t nID,
                                           int32_t x, int32_t y, int32_t z) {
  return MadeFixed(NewSprite2(pParent, pImageSet, nID, x, y, FixedZ(y, z)));
}

CDDSprite* C3DScrollScene::NewFixedSprite3(const char* pszPath, int32_t nImageSetID, int32_t nID,
                                           int32_t nRows, int32_t nCols, int32_t x, int32_t y,
                                           int32_t z, bool bColorKey) {
  return MadeFixed(
      NewSprite3(pszPath, nImageSetID, nID, nRows, nCols, x, y, FixedZ(y, z), bColorKey));
}

CDDSprite* C3DScrollScene::NewFixedSpriteWithCaption(CDDImageSet* pImageSet, int32_t nID,
                                                     const char16_t* pszCaption, int32_t nFontID,
                                                     int32_t x, int32_t y, int32_t z) {
  // Here -1 means z = y, without the FIXED_SPRITE_Z that the other fixed sprites get.
  CDDSprite* pSprite = MadeFixed(NewSprite2(pImageSet, nID, x, y, z == -1 ? y : z));
  if (!pSprite) return nullptr;
  auto* pCaption = new CTextBlock;
  pCaption->m_nFontID = nFontID;
  pCaption->SetText(pszCaption ? pszCaption : u"");
  pCaption->m_nX = 7;
  pCaption->m_nY = 83;
  // One above its sprite in z, so that the caption sorts apart from the picture it belongs to.
  pCaption->m_nZ = pSprite->m_nZ + 1;
  pSprite->SetCaption(pCaption);
  return pSprite;
}

CPoint2i C3DScrollScene::FieldToMiniMap(CPoint2i pt) const {
  // Sides are taken in double, as edges near the ends of the int range would overflow when
  // subtracted. With a field from 0 to 8000 and a map 200 wide, x = 4000 gives 100. The result is
  // relative to the map's corner and cut towards zero; a field without extent gives (0, 0) instead
  // of a division by zero.
  const double wm = std::abs(double{1.0} * m_rcMiniMap.m_nRight - m_rcMiniMap.m_nLeft);
  const double hm = std::abs(double{1.0} * m_rcMiniMap.m_nBottom - m_rcMiniMap.m_nTop);
  const double wf = std::abs(double{1.0} * m_rcField.m_nRight - m_rcField.m_nLeft);
  const double hf = std::abs(double{1.0} * m_rcField.m_nBottom - m_rcField.m_nTop);
  if (wf <= 0 || hf <= 0) return CPoint2i(0, 0);
  return CPoint2i(static_cast<int32_t>(wm / wf * (pt.m_nX - double{1.0} * m_rcField.m_nLeft)),
                  static_cast<int32_t>(hm / hf * (pt.m_nY - double{1.0} * m_rcField.m_nTop)));
}

CPoint2i C3DScrollScene::MiniMapToField(CPoint2i pt) const {
  const double wm = std::abs(double{1.0} * m_rcMiniMap.m_nRight - m_rcMiniMap.m_nLeft);
  const double hm = std::abs(double{1.0} * m_rcMiniMap.m_nBottom - m_rcMiniMap.m_nTop);
  const double wf = std::abs(double{1.0} * m_rcField.m_nRight - m_rcField.m_nLeft);
  const double hf = std::abs(double{1.0} * m_rcField.m_nBottom - m_rcField.m_nTop);
  // A map without extent gives the field's corner. Otherwise, with a field 8000 wide from -1000
  // and a map 200 wide, 50 gives -1000 + 50 * 40 = 1000.
  if (wm <= 0 || hm <= 0) return CPoint2i(m_rcField.m_nLeft, m_rcField.m_nTop);
  return CPoint2i(m_rcField.m_nLeft + RoundToInt(pt.m_nX * (wf / wm)),
                  m_rcField.m_nTop + RoundToInt((hf / hm) * pt.m_nY));
}

CPoint2i C3DScrollScene::MiniMapToScreen(CPoint2i pt) const {
  return CPoint2i(pt.m_nX + m_rcMiniMap.m_nLeft, pt.m_nY + m_rcMiniMap.m_nTop);
}

CPoint2i C3DScrollScene::ScreenToMiniMap(CPoint2i pt, bool bRotate) const {
  if (!bRotate) return CPoint2i(pt.m_nX - m_rcMiniMap.m_nLeft, pt.m_nY - m_rcMiniMap.m_nTop);
  // Undoes the turn of a map drawn with the heading: the point is turned back around the map's
  // centre. On a map from 0 to 200 both ways at heading 90, (150, 100) lies (50, 0) from the
  // centre, turns to (0, 50) and gives (100, 150).
  const CPoint2i c((m_rcMiniMap.m_nLeft + m_rcMiniMap.m_nRight) >> 1,
                   (m_rcMiniMap.m_nTop + m_rcMiniMap.m_nBottom) >> 1);
  const CPoint2i v = RotatePoint(CPoint2i(pt.m_nX - c.m_nX, pt.m_nY - c.m_nY),
                                 -m_CameraHeading.GetHeading(), true);
  return CPoint2i(c.m_nX + v.m_nX - m_rcMiniMap.m_nLeft, c.m_nY + v.m_nY - m_rcMiniMap.m_nTop);
}

// ---- terrain ----

void C3DScrollScene::NewBackground(const char* pszPath, CIntToStrMap& textures, int32_t nMeshBase,
                                   int32_t nInstBase, int32_t nTextureBase) {
  LogMessage(LOG_ERROR, "entering C3DScrollScene::NewBackground\n");
  LogMessage(LOG_ERROR, "creating mesh\n");
  CMeshList meshes;
  const size_t n = pszPath ? std::strlen(pszPath) : 0;
  // The ending is compared with case: only a path ending in "mmf" is read as a whole list of
  // meshes, and other paths load as one single mesh.
  if (n >= 3 && std::strcmp(pszPath + n - 3, "mmf") == 0) {
    CFileStream fs;
    if (!fs.Open(pszPath, "rb") || !meshes.Read(fs))
      LogMessage(LOG_ERROR, "C3DScrollScene::NewBackground - cannot read the terrain %s\n",
                 pszPath);
  } else {
    // The renderer's kind of mesh, as NewMesh makes it: the Direct3D renderer draws only meshes
    // with its buffers.
    CMesh* pMesh = NewEngineMesh();
    pMesh->SetMeshID(0);
    pMesh->SetFrameCount(1);
    // A file that does not load leaves the mesh empty; the loader has said why.
    if (pszPath) (void)pMesh->LoadFrame(pszPath, 0, 0);
    // BuildTerrain skips meshes without a material, so one is added to be sure this mesh is taken.
    // Mesh id and texture id are both 0 here, because BuildTerrain adds the bases.
    if (pMesh->GetMaterialCount() == 0) pMesh->m_aMaterials.emplace_back();
    pMesh->SetMaterialTextureID(0, 0);
    meshes.Append(pMesh);
  }
  BuildTerrain(meshes, textures, nMeshBase, nInstBase, nTextureBase);
  meshes.Clear(true);  // what the terrain did not take
}

void C3DScrollScene::NewBackgroundWithTexture(const char* pszPath, const char* pszTexturePath,
                                              int32_t nMeshBase, int32_t nInstBase,
                                              int32_t nTextureBase) {
  CIntToStrMap textures;
  // Key 0 matches the texture id 0 that NewBackground gives a single mesh; BuildTerrain shifts
  // both by nTextureBase.
  textures.SetAt(0, pszTexturePath ? pszTexturePath : "");
  NewBackground(pszPath, textures, nMeshBase, nInstBase, nTextureBase);
}

void C3DScrollScene::BuildTerrain(CMeshList& meshes, CIntToStrMap& textures, int32_t nMeshBase,
                                  int32_t nInstBase, int32_t nTextureBase) {
  LogMessage(LOG_ERROR, "creating textures\n");
  if (m_pRenderer)
    for (const auto& [key, path] : textures.m_mapValues)
      m_pRenderer->LoadTexture(path.c_str(), nTextureBase + key, 0, nullptr, false);
  // Starting values that lose against the first real point. If no mesh has points they remain, and
  // the field rectangle below comes out inside out, which ClampCentre and ScreenToFieldInst check
  // for.
  m_fHighestPoint = -FLT_MAX;
  m_fLowestPoint = FLT_MAX;
  // A new terrain makes the old rim worthless; only BuildEdgeSkirts can declare it closed again.
  m_bRimClosed = false;
  m_aTerrainInsts.clear();
  int32_t l = INT_MAX, t = INT_MAX, r = -INT_MAX, b = -INT_MAX;
  for (CMesh* pMesh : meshes.m_lstMeshes) {
    if (!pMesh || pMesh->GetMaterialCount() == 0) continue;
    const int32_t k = pMesh->m_nMeshID;
    // The mesh gets its final id before it joins the scene's list, so that NewMeshInst can find it
    // by that id. A mesh with id 3 and base 100 becomes 103, and its instance is nInstBase + 3.
    pMesh->SetMeshID(nMeshBase + k);
    m_Meshes.Append(pMesh);
    pMesh->SetMaterialTextureID(nTextureBase + pMesh->GetMaterialTextureID(0), 0);
    CMeshInst* pInst = NewMeshInst(nInstBase + k, nMeshBase + k, true, false);
    pInst->m_bStatic = true;
    // Makes the terrain a target for CollectPickableMeshInsts, on which ScreenToField and the
    // ground decals depend.
    pInst->m_bPickable = true;
    pInst->m_pMesh = pMesh;
    m_aTerrainInsts.push_back(pInst->m_nID);
    CFrameData* pFrame = FrameBounds(pMesh);
    if (!pFrame || pFrame->GetPositionCount() == 0) continue;
    m_fHighestPoint = std::max(m_fHighestPoint, pFrame->m_vMax.y);
    m_fLowestPoint = std::min(m_fLowestPoint, pFrame->m_vMin.y);
    l = std::min(l, RoundToInt(pFrame->m_vMin.x));
    t = std::min(t, RoundToInt(pFrame->m_vMin.z));
    r = std::max(r, RoundToInt(pFrame->m_vMax.x));
    b = std::max(b, RoundToInt(pFrame->m_vMax.z));
  }
  // The scene owns the adopted meshes now; a mesh without material stays the caller's.
  meshes.m_lstMeshes.remove_if(
      [](const CMesh* pMesh) { return pMesh && pMesh->GetMaterialCount() > 0; });
  m_rcField.m_nLeft = l;
  m_rcField.m_nTop = t;
  m_rcField.m_nRight = r;
  m_rcField.m_nBottom = b;
  LogMessage(LOG_ERROR, "exiting newbackground\n");
}

void C3DScrollScene::BuildEdgeSkirts(int32_t nMeshBase, int32_t nInstBase, CMeshList& terrain) {
  // Two passes: the outer edges must be known over all meshes before a vertex can be told to lie
  // on one.
  float xp = -FLT_MAX, xm = FLT_MAX, zp = -FLT_MAX, zm = FLT_MAX;
  for (CMesh* pMesh : terrain.m_lstMeshes) {
    CFrameData* pFrame = FrameBounds(pMesh);
    if (!pFrame || pFrame->GetPositionCount() == 0) continue;
    xp = std::max(xp, pFrame->m_vMax.x);
    xm = std::min(xm, pFrame->m_vMin.x);
    zp = std::max(zp, pFrame->m_vMax.z);
    zm = std::min(zm, pFrame->m_vMin.z);
  }
  std::vector<CVector3f> east, west, south, north;
  for (CMesh* pMesh : terrain.m_lstMeshes) {
    CFrameData* pFrame = pMesh ? pMesh->GetFrame(0) : nullptr;
    if (!pFrame) continue;
    for (const CVector3f& v : pFrame->m_pVertices) {
      // A tolerance of one unit takes in vertices whose position is slightly off the edge. A
      // corner vertex goes into two runs, so neighbouring skirts meet there.
      if (std::fabs(v.x - xp) < 1.0f) east.push_back(v);
      if (std::fabs(v.x - xm) < 1.0f) west.push_back(v);
      if (std::fabs(v.z - zp) < 1.0f) south.push_back(v);
      if (std::fabs(v.z - zm) < 1.0f) north.push_back(v);
    }
  }
  auto byZ = [](const CVector3f& a, const CVector3f& b) { return a.z > b.z; };
  auto byX = [](const CVector3f& a, const CVector3f& b) { return a.x > b.x; };
  std::sort(east.begin(), east.end(), byZ);
  std::sort(west.begin(), west.end(), byZ);
  std::sort(south.begin(), south.end(), byX);
  std::sort(north.begin(), north.end(), byX);
  // After the two reversals the runs follow each other around the field: east towards lower z,
  // north towards lower x, west towards higher z, south towards higher x. The field thus lies on
  // the same side of each run, and BuildEdgeSkirt can use one winding for all four.
  std::reverse(west.begin(), west.end());
  std::reverse(south.begin(), south.end());
  const std::vector<CVector3f>* runs[4] = {&east, &south, &west, &north};
  bool bAllEdges = true;
  for (int i = 0; i < 4; ++i) {
    // Skirts from an earlier call with the same bases are removed first, so the edges can be built
    // again under the same ids.
    DeleteMesh(nMeshBase + i, true);
    DeleteMeshInst(nInstBase + i, true);
    BuildEdgeSkirt(*runs[i], nMeshBase + i);
    NewMeshInst(nInstBase + i, nMeshBase + i, true, false);
    // A run of fewer than two points gives a skirt without faces, which leaves that side open.
    bAllEdges = bAllEdges && runs[i]->size() >= 2;
  }
  m_nSkirtInstBase = nInstBase;
  // The heights come from BuildTerrain, which must therefore have run before; the sides are those
  // measured here.
  m_vRimMin = CVector3f(xm, m_fLowestPoint, zm);
  m_vRimMax = CVector3f(xp, m_fHighestPoint, zp);
  // The skirts reach down to 0: below it nothing closes the sides.
  m_bRimClosed =
      bAllEdges && !m_aTerrainInsts.empty() && xm < xp && zm < zp && m_fLowestPoint >= 0.0f;
}

bool C3DScrollScene::GetClosedRim(CVector3f& vMin, CVector3f& vMax) {
  // On false the two outputs are left untouched, so a caller must look at the result before it
  // uses them.
  if (!m_bRimClosed) return false;
  // Shown where the meshes were measured: unmoved, unturned and unscaled.
  auto asBuilt = [this](int32_t nID) {
    const CMeshInst* p = GetMeshInst(nID);
    // The spare quaternion stands in when the instance is gone; the test of p in the return then
    // gives false, so a deleted piece opens the rim.
    const CQuaternion& q = p ? p->m_qOrientation : CQuaternion();
    return p && p->m_bVisible && p->m_vPosition.x == 0.0f && p->m_vPosition.y == 0.0f &&
           p->m_vPosition.z == 0.0f && p->m_fScale == 1.0f && q.w == 1.0f && q.x == 0.0f &&
           q.y == 0.0f && q.z == 0.0f;
  };
  for (const int32_t nID : m_aTerrainInsts)
    if (!asBuilt(nID)) return false;
  for (int i = 0; i < 4; ++i)
    if (!asBuilt(m_nSkirtInstBase + i)) return false;
  vMin = m_vRimMin;
  vMax = m_vRimMax;
  return true;
}

CMesh* C3DScrollScene::BuildEdgeSkirt(const std::vector<CVector3f>& run, int32_t nMeshID) {
  CMesh* pMesh = NewMesh(nMeshID);
  const size_t n = run.size();
  std::vector<CVector3f> pos;
  // Vertices come in pairs: point i of the run is vertex 2i, and its foot at height 0 is vertex 2i
  // + 1.
  for (const CVector3f& p : run) {
    pos.push_back(p);
    pos.push_back(CVector3f(p.x, 0.0f, p.z));
  }
  std::vector<std::array<int32_t, 6>> faces;
  // Written as i + 1 < n because n is unsigned and n - 1 would wrap around for an empty run. Three
  // points give 6 vertices and 4 faces, the first two being (0, 2, 1) and (1, 2, 3).
  for (size_t i = 0; i + 1 < n; ++i) {
    const int32_t k = static_cast<int32_t>(2 * i);
    // Clockwise seen from outside the field, the side that shows.
    faces.push_back({k, k + 2, k + 1, 0, 0, 0});
    faces.push_back({k + 1, k + 2, k + 3, 0, 0, 0});
  }
  FillMesh(*pMesh, pos, CVector3f(0, 1, 0), {CVector2f(0, 0)}, faces);
  pMesh->m_aMaterials.emplace_back();
  CMaterial& m = pMesh->m_aMaterials.back();
  m.m_nTextureID = -1;
  m.m_Color.Set(0, 0, 0, 1);
  m.m_Ambient.Set(0.5f, 0.5f, 0.5f, 1);
  m.m_Diffuse.Set(0, 0, 0, 1);
  CFaceGroup group;
  for (int32_t f = 0; f < pMesh->m_nFaceCount; ++f) group.m_anFaces.push_back(f);
  group.m_pMaterial = &m;
  pMesh->m_aFaceGroups.push_back(group);
  return pMesh;
}

CMeshInst* C3DScrollScene::NewSkyBox(const CSkyBoxInfo& info, int32_t nMeshID, int32_t nInstID,
                                     int32_t nTextureBase, const char* pszFolder) {
  CMesh* pMesh = NewMesh(nMeshID);
  // The box is sized from the field's width, so the terrain must exist by now. With a size factor
  // of 2 and a field 8000 wide the side is 16000; a height factor of 0.25 then puts the top at
  // 3990, while the floor lies at -10, just under height 0.
  const float S = static_cast<float>(info.m_nSizeFactor) *
                  std::fabs(static_cast<float>(m_rcField.m_nRight) - m_rcField.m_nLeft);
  const float Y = static_cast<float>(info.m_dHeightFactor * S - 10.0);
  const float h = S / 2;
  const std::vector<CVector3f> pos = {{h, Y, -h},   {-h, Y, -h},   {h, Y, h},   {-h, Y, h},
                                      {h, -10, -h}, {-h, -10, -h}, {h, -10, h}, {-h, -10, h}};
  // The floor uses the last four texture coordinates, which repeat its picture ten times per size
  // factor: 20 times across for a factor of 2.
  const float T = static_cast<float>(info.m_nSizeFactor) * 10.0f;
  const std::vector<CVector2f> uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1},
                                     {0, 0}, {T, 0}, {0, T}, {T, T}};
  // Clockwise seen from inside the box, where the camera is.
  const std::vector<std::array<int32_t, 6>> faces = {
      {0, 1, 3, 2, 0, 1}, {0, 3, 2, 2, 1, 3}, {4, 7, 5, 5, 6, 4}, {4, 6, 7, 5, 7, 6},
      {5, 0, 4, 2, 1, 3}, {5, 1, 0, 2, 0, 1}, {6, 4, 0, 3, 2, 0}, {6, 0, 2, 3, 0, 1},
      {6, 3, 7, 2, 1, 3}, {6, 2, 3, 2, 0, 1}, {7, 1, 5, 2, 1, 3}, {7, 3, 1, 2, 0, 1}};
  FillMesh(*pMesh, pos, CVector3f(0, 1, 0), uv, faces);
  // Faces come in pairs: top, floor, then the sides at -z, +x, +z and -x. The third and fourth
  // sides of the table are swapped against the images: the +x side takes image 4 and the +z side
  // image 3.
  static const int kImage[6] = {0, 1, 2, 4, 3, 5};
  for (int i = 0; i < 6; ++i) {
    pMesh->m_aMaterials.emplace_back();
    CMaterial& m = pMesh->m_aMaterials.back();
    const CMyString& name = info.m_astrFaceImage[kImage[i]];
    if (name.GetLength() > 0) {
      m.m_Color.Set(1, 1, 1, m.m_Color.a);
      char path[600];
      std::snprintf(path, sizeof(path), "%s\\%s", pszFolder ? pszFolder : "", name.GetString());
      if (m_pRenderer) m_pRenderer->LoadTexture(path, nTextureBase + i, 0, nullptr, false);
      m.m_nTextureID = nTextureBase + i;
    } else {
      // The colour has red in its lowest byte: 0x0000FF gives (1, 0, 0).
      m.m_Color.Set((info.m_dwColor & 0xFF) / 255.0f, ((info.m_dwColor >> 8) & 0xFF) / 255.0f,
                    ((info.m_dwColor >> 16) & 0xFF) / 255.0f, m.m_Color.a);
      m.m_nTextureID = -1;
    }
    // The floor keeps a fixed yellowish light whatever its picture or colour; the other five faces
    // are lit in their own colour.
    if (i == 1) {
      m.m_Ambient.Set(1, 1, 0.35f, m.m_Ambient.a);
      m.m_Diffuse.Set(1, 1, 0.35f, m.m_Diffuse.a);
      m.m_Emissive.Set(1, 1, 0.35f, m.m_Emissive.a);
      m.m_nWrap = 0;
    } else {
      m.m_Ambient.Set(m.m_Color.r, m.m_Color.g, m.m_Color.b, m.m_Ambient.a);
      m.m_Diffuse.Set(m.m_Color.r, m.m_Color.g, m.m_Color.b, m.m_Diffuse.a);
      m.m_Emissive.Set(m.m_Color.r, m.m_Color.g, m.m_Color.b, m.m_Emissive.a);
    }
    m.m_bFlag = true;
    CFaceGroup group;
    group.m_anFaces = {2 * i, 2 * i + 1};
    group.m_pMaterial = &m;
    pMesh->m_aFaceGroups.push_back(group);
  }
  CMeshInst* pInst = NewMeshInst(nInstID, nMeshID, false, false);
  pInst->m_bSkyBox = true;
  return pInst;
}

// ---- ground patches ----

void C3DScrollScene::NewGroundQuad(const CGroundQuadInfo& q, CMeshInst* pInst) {
  CMesh* pMesh = pInst ? pInst->m_pMesh : nullptr;
  if (!pMesh) return;
  // The texture id is read before the mesh is reset and given to the new material below, so the
  // patch keeps its picture.
  const int32_t nKey = pMesh->GetMaterialTextureID(0);
  pMesh->Reset(false);
  const double k = kPi / 180.0;
  // Half the rise across the quad, from the slope in degrees: a width of 200 at 30 degrees gives
  // 100 * 0.5 = 50, so the left edge lies 50 below the base height and the right edge 50 above.
  // The normal stays straight up whatever the slope.
  const float hx =
      static_cast<float>(std::fabs(q.m_fRight - q.m_fLeft) / 2.0 * std::sin(q.m_fSlopeX * k));
  const float hz =
      static_cast<float>(std::fabs(q.m_fTop - q.m_fBottom) / 2.0 * std::sin(q.m_fSlopeZ * k));
  const float b = q.m_fBaseHeight;
  const std::vector<CVector3f> pos = {{q.m_fLeft, b - hx + hz, q.m_fTop},
                                      {q.m_fRight, b + hx + hz, q.m_fTop},
                                      {q.m_fRight, b + hx - hz, q.m_fBottom},
                                      {q.m_fLeft, b - hx - hz, q.m_fBottom}};
  const std::vector<CVector2f> uv = {{q.m_fTexLeft, q.m_fTexTop},
                                     {q.m_fTexRight, q.m_fTexTop},
                                     {q.m_fTexRight, q.m_fTexBottom},
                                     {q.m_fTexLeft, q.m_fTexBottom}};
  FillMesh(*pMesh, pos, CVector3f(0, 1, 0), uv, {{0, 1, 2, 0, 1, 2}, {0, 2, 3, 0, 2, 3}});
  pMesh->m_aMaterials.emplace_back();
  pMesh->m_aMaterials.back().m_nTextureID = nKey;
  CFaceGroup group;
  group.m_anFaces = {0, 1};
  group.m_pMaterial = &pMesh->m_aMaterials.back();
  pMesh->m_aFaceGroups.push_back(group);
  pInst->m_bGroundPatch = true;
}

void C3DScrollScene::NewGroundDecal(const CDetailTextureObj& d, CMeshInst* pInst,
                                    const CVector3f& offset) {
  CMesh* pMesh = pInst ? pInst->m_pMesh : nullptr;
  if (!pMesh) return;
  CMeshInstList candidates;
  // The ground is gathered before the decal's own mesh is emptied and refilled with copies of the
  // faces under the rectangle.
  CollectPickableMeshInsts(candidates);
  const int32_t nKey = pMesh->GetMaterialTextureID(0);
  pMesh->Reset(false);

  CBox2f box;
  // The rectangle lives in the ground plane: the second coordinate of these 2D vectors is world z.
  box.centre =
      CVector2f(static_cast<float>(d.m_ptCentre.m_nX), static_cast<float>(d.m_ptCentre.m_nY));
  CMatrix2f turn;
  turn.FromAngle(static_cast<float>(d.m_dAngle));
  box.axis0 = turn.Transform(CVector2f(1, 0));
  box.axis1 = turn.Transform(CVector2f(0, 1));
  box.extent0 = static_cast<float>(d.m_Size.m_nCX) / 2.0f;
  box.extent1 = static_cast<float>(d.m_Size.m_nCY) / 2.0f;
  CVector2f c[4];
  box.ComputeVertices(c);
  // The two halves of the rectangle, sharing the diagonal from corner 0 to corner 2, for a test
  // that takes triangles only.
  const CVector2f tri0[3] = {c[1], c[2], c[0]};
  const CVector2f tri1[3] = {c[2], c[3], c[0]};
  float ex0 = c[0].x, ex1 = c[0].x, ez0 = c[0].y, ez1 = c[0].y;
  for (const CVector2f& v : c) {
    ex0 = std::min(ex0, v.x);
    ex1 = std::max(ex1, v.x);
    ez0 = std::min(ez0, v.y);
    ez1 = std::max(ez1, v.y);
  }

  std::vector<CVector3f> vertices, normals;
  std::vector<std::array<int32_t, 6>> faces;  // vertex and normal indices
  CVector3f position = offset;
  for (CMeshInst* pCand : candidates.m_lstInsts) {
    // Vertices are copied in their mesh's own coordinates, so the decal's instance takes over the
    // position of the last candidate plus the offset; without a candidate it is the offset alone.
    position = pCand->m_vPosition + offset;
    CFrameData* pBounds = FrameBounds(pCand->m_pMesh);
    if (!pBounds || pBounds->GetPositionCount() == 0) continue;
    // A cheap test on the upright box around the turned rectangle spares the face loop for meshes
    // that lie wholly beside it.
    if (pBounds->m_vMax.x < ex0 || pBounds->m_vMin.x > ex1 || pBounds->m_vMax.z < ez0 ||
        pBounds->m_vMin.z > ez1)
      continue;
    CFrameData* pFrame = pCand->m_pMesh->GetFrame(pCand->m_nFrameB);
    if (!pFrame) pFrame = pBounds;
    const int32_t nVerts = pFrame->GetPositionCount(), nNormals = pFrame->GetNormalCount();
    // New indices per source vertex and normal of this candidate, given when first met.
    std::map<int32_t, int32_t> vertexIndex, normalIndex;
    for (const CFace& face : pCand->m_pMesh->m_pFaces) {
      bool bValid = true;
      CVector2f t[3];
      for (int k = 0; k < 3 && bValid; ++k) {
        const int32_t v = face.m_anVertex[k], n = face.m_anNormal[k];
        // Faces with an index outside the frame's arrays are left out instead of being read.
        bValid = v >= 0 && v < nVerts && n >= 0 && n < nNormals;
        if (bValid)
          t[k] = CVector2f(pFrame->m_pVertices[static_cast<size_t>(v)].x,
                           pFrame->m_pVertices[static_cast<size_t>(v)].z);
      }
      if (!bValid) continue;
      // The overlap test wants both triangles counter-clockwise with z as the second axis;
      // terrain faces come wound either way.
      if ((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x) < 0)
        std::swap(t[1], t[2]);
      // Faces are taken whole and not cut at the rectangle, so some vertices lie outside it and
      // get texture coordinates below 0 or above 1.
      if (!(TrianglesOverlap2D(t, tri0) || TrianglesOverlap2D(t, tri1))) continue;
      std::array<int32_t, 6> f{};
      for (int k = 0; k < 3; ++k) {
        const int32_t v = face.m_anVertex[k], n = face.m_anNormal[k];
        // emplace adds an entry only when the number is new: source vertex 17, met while five
        // vertices are held, becomes 5, and met again it gives 5 without another copy.
        // Neighbouring faces thus share their vertices.
        auto [vi, bNewV] = vertexIndex.emplace(v, static_cast<int32_t>(vertices.size()));
        if (bNewV) vertices.push_back(pFrame->m_pVertices[static_cast<size_t>(v)]);
        auto [ni, bNewN] = normalIndex.emplace(n, static_cast<int32_t>(normals.size()));
        if (bNewN) normals.push_back(pFrame->m_pNormals[static_cast<size_t>(n)]);
        f[static_cast<size_t>(k)] = vi->second;
        f[static_cast<size_t>(k) + 3] = ni->second;
      }
      faces.push_back(f);
    }
  }

  // Texture coordinates are the vertex's place along the two edges from corner 0: corner 1 gives
  // (1, 0), corner 3 gives (0, 1) and the centre (0.5, 0.5). If the edges cannot be solved, as in
  // a rectangle without area, the coordinate stays as constructed.
  const CVector2f e1 = c[1] - c[0], e2 = c[3] - c[0];
  const CMatrix2f edges(e1.x, e2.x, e1.y, e2.y);
  std::vector<CVector2f> uv(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    CVector2f st;
    if (edges.Solve(CVector2f(vertices[i].x - c[0].x, vertices[i].z - c[0].y), st)) uv[i] = st;
  }
  auto pFrame = std::make_unique<CFrameData>(static_cast<int32_t>(vertices.size()),
                                             static_cast<int32_t>(normals.size()));
  for (size_t i = 0; i < vertices.size(); ++i) pFrame->m_pVertices[i] = vertices[i];
  for (size_t i = 0; i < normals.size(); ++i) pFrame->m_pNormals[i] = normals[i];
  pFrame->ComputeBounds(static_cast<int32_t>(vertices.size()));
  pMesh->SetFrameCount(1);
  pMesh->m_apFrames[0] = std::move(pFrame);
  pMesh->m_nVertexCount = static_cast<int32_t>(vertices.size());
  pMesh->m_nNormalCount = static_cast<int32_t>(normals.size());
  pMesh->SetTexCoordCount(static_cast<int32_t>(uv.size()));
  pMesh->m_pTexCoords = uv;
  pMesh->m_pFaces.resize(faces.size());
  CFaceGroup group;
  for (size_t i = 0; i < faces.size(); ++i) {
    CFace& face = pMesh->m_pFaces[i];
    face.m_pMesh = pMesh;
    for (int k = 0; k < 3; ++k) {
      face.m_anVertex[k] = faces[i][static_cast<size_t>(k)];
      // There is one texture coordinate per vertex, in the same order, so the vertex index serves
      // for both.
      face.m_anTexCoord[k] = faces[i][static_cast<size_t>(k)];
      face.m_anNormal[k] = faces[i][static_cast<size_t>(k) + 3];
    }
    group.m_anFaces.push_back(static_cast<int32_t>(i));
  }
  pMesh->m_nFaceCount = static_cast<int32_t>(faces.size());
  pMesh->m_aMaterials.emplace_back();
  CMaterial& m = pMesh->m_aMaterials.back();
  m.m_nTextureID = nKey;
  m.m_nWrap = 1;  // clamped: the picture is laid once over the rectangle
  group.m_pMaterial = &m;
  pMesh->m_aFaceGroups.push_back(group);
  pInst->m_vPosition = position;
  pInst->m_bGroundPatch = true;
}

// ---- picking ----

CPickRay C3DScrollScene::GetPickRay(CPoint2i pt) {
  CPickRay ray;
  ray.m_vOrigin = m_Camera.m_vEye;
  if (!m_pRenderer) {
    // Without a renderer nothing can be unprojected: the ray follows the view direction, whatever
    // the point.
    ray.m_vDir = m_Camera.m_vTarget - m_Camera.m_vEye;
    return ray;
  }
  CVector3f vNear, vFar;
  m_pRenderer->ScreenToWorld(&vNear, pt, 0.0, this);
  m_pRenderer->ScreenToWorld(&vFar, pt, 1.0, this);
  // The direction runs from depth 0 to depth 1 and is not brought to length 1, so distances are
  // measured from the hit points and not from a ray parameter.
  ray.m_vDir = vFar - vNear;
  return ray;
}

bool C3DScrollScene::RayHitsMeshInst(const CPickRay& ray, CMeshInst* pInst, CVector3f& hit,
                                     bool bStopAtFirst) {
  CMesh* pMesh = pInst ? pInst->m_pMesh : nullptr;
  CFrameData* pFrame = pMesh ? pMesh->GetFrame(0) : nullptr;
  if (!pFrame) return false;
  const CMatrix3f M = pInst->m_qOrientation.ToRotationMatrix();
  const int32_t nVerts = pFrame->GetPositionCount();
  bool bHit = false;
  // Squared distances are enough to find the nearest hit and spare the root. With bStopAtFirst the
  // first face hit in mesh order answers, which need not be the nearest; hit is written only when
  // something was hit.
  float fBest = 1e19f;
  for (const CFace& face : pMesh->m_pFaces) {
    CVector3f w[3];
    bool bValid = true;
    for (int c = 0; c < 3; ++c) {
      const int32_t v = face.m_anVertex[c];
      if (v < 0 || v >= nVerts) {
        bValid = false;
        break;
      }
      w[c] = M.Transform(pFrame->m_pVertices[static_cast<size_t>(v)]) + pInst->m_vPosition;
    }
    if (!bValid) continue;
    CVector3f p;
    if (!IntersectRayTriangle(ray.m_vOrigin, ray.m_vDir, w[0], w[1] - w[0], w[2] - w[0], p))
      continue;
    const float d = (p - ray.m_vOrigin).SquaredLength();
    if (d < fBest) {
      fBest = d;
      hit = p;
    }
    bHit = true;
    if (bStopAtFirst) return true;
  }
  return bHit;
}

CPoint2i C3DScrollScene::ScreenToField(CPoint2i pt, bool bPlaneOnly, bool bIncludeMoving,
                                       uint32_t dwExclude) {
  return ScreenToFieldInst(pt, bPlaneOnly, bIncludeMoving, dwExclude, nullptr);
}

CPoint2i C3DScrollScene::ScreenToFieldInst(CPoint2i pt, bool bPlaneOnly, bool bIncludeMoving,
                                           uint32_t dwExclude, CMeshInst** ppHit) {
  if (ppHit) *ppHit = nullptr;
  const CPickRay ray = GetPickRay(pt);
  double dBest = DBL_MAX;
  double fx = 0, fz = 0;
  bool bFound = false;
  if (!bPlaneOnly) {
    CMeshInstList candidates;
    CollectPickableMeshInsts(candidates);
    // The mask has all bits set, so it takes the moving instances that have at least one category
    // bit; dwExclude then removes those sharing a bit with it.
    if (bIncludeMoving) CollectMeshInstsByMask(candidates, false, true, 0xFFFFFFFFu);
    for (CMeshInst* pInst : candidates.m_lstInsts) {
      if (pInst->m_dwPickCategories & dwExclude) continue;
      CVector3f hit;
      if (!RayHitsMeshInst(ray, pInst, hit, false)) continue;
      const double d = (hit - ray.m_vOrigin).SquaredLength();
      if (d < dBest) {
        dBest = d;
        fx = hit.x;
        fz = hit.z;
        bFound = true;
        if (ppHit) *ppHit = pInst;
      }
    }
  }
  if (!bFound) {
    CVector3f dir = ray.m_vDir;
    // Forces a ray that is level or points upwards to go slightly down, so it still meets height
    // 0. From a height of 1000 that is a million times the direction's length away, and the clamp
    // below brings the point back to the field's edge.
    if (dir.y >= -0.001f) dir.y = -0.001f;
    const CVector3f& eye = ray.m_vOrigin;
    // The camera never stands at or below height 0; a ray from there meets the plane nowhere.
    const double s = eye.y > 0 ? eye.y / -dir.y : 0.0;
    fx = eye.x + s * dir.x;
    fz = eye.z + s * dir.z;
  }
  auto clampRound = [](double v, int32_t lo, int32_t hi) {
    // Limited while still a double, since casting a value outside the int range is undefined.
    // Halves round up: 2.5 gives 3 and -2.5 gives -2.
    const double r = std::floor(v + 0.5);
    if (!(r >= lo)) return lo;  // also for NaN
    if (r > hi) return hi;
    return static_cast<int32_t>(r);
  };
  // A field inside out, as when no terrain mesh had points, offers no edges to clamp to, so only
  // the int range limits the result.
  if (m_rcField.m_nRight < m_rcField.m_nLeft || m_rcField.m_nBottom < m_rcField.m_nTop)
    return CPoint2i(clampRound(fx, INT_MIN + 1, INT_MAX - 1),
                    clampRound(fz, INT_MIN + 1, INT_MAX - 1));
  return CPoint2i(clampRound(fx, m_rcField.m_nLeft, m_rcField.m_nRight),
                  clampRound(fz, m_rcField.m_nTop, m_rcField.m_nBottom));
}

float C3DScrollScene::GetAltitudeAt(CPoint2i pt) {
  return m_pAltitudeMap ? static_cast<float>(m_pAltitudeMap->GetAltitude(pt, true)) : 0.0f;
}

bool C3DScrollScene::RayHitsBillboard(const CPickRay& ray, CBillboard* pBillboard, CVector3f& hit) {
  if (!pBillboard || !pBillboard->m_pAtlas) return false;
  const CBillboardAtlas* pAtlas = pBillboard->m_pAtlas;
  const CRect2i* pCell = pAtlas->GetCellRect(pBillboard->m_nRow, pBillboard->m_nColumn);
  if (!pCell) return false;
  const float L = static_cast<float>(pCell->m_nLeft + pAtlas->m_ptOriginOffset.m_nX);
  const float R = static_cast<float>(pCell->m_nRight + pAtlas->m_ptOriginOffset.m_nX);
  const float T = static_cast<float>(pCell->m_nTop + pAtlas->m_ptOriginOffset.m_nY);
  const float B = static_cast<float>(pCell->m_nBottom + pAtlas->m_ptOriginOffset.m_nY);
  const float sx = pBillboard->m_fScaleX, sy = pBillboard->m_fScaleY, sz = pBillboard->m_fScaleZ;
  const CMatrix3f M = pBillboard->m_qOrientation.ToRotationMatrix();
  // The X scale applies to the whole cell, the Y scale only to its right edge and the Z scale only
  // to its lower edge. With scales 2 and 0.5 for X and Y, a cell from -40 to 40 reaches from -80
  // to 40.
  const CVector3f local[4] = {{sx * L, sx * T, 0},
                              {sx * sy * R, sx * T, 0},
                              {sx * sy * R, sx * sz * B, 0},
                              {sx * L, sx * sz * B, 0}};
  CVector3f c[4];
  for (int i = 0; i < 4; ++i) c[i] = M.Transform(local[i]) + pBillboard->m_vPosition;
  // Tested as two triangles that share the diagonal from corner 0 to corner 2; the second is
  // needed only if the first is missed.
  if (IntersectRayTriangle(ray.m_vOrigin, ray.m_vDir, c[0], c[1] - c[0], c[2] - c[0], hit))
    return true;
  return IntersectRayTriangle(ray.m_vOrigin, ray.m_vDir, c[0], c[2] - c[0], c[3] - c[0], hit);
}

CBillboard* C3DScrollScene::GetBillboardAtPoint(CPoint2i pt) {
  const CPickRay ray = GetPickRay(pt);
  CBillboard* pFound = nullptr;
  m_Billboards.ForEach([&](CBillboard* pBillboard) {
    CVector3f hit;
    // The first visible billboard hit in the map's order is taken, not the nearest to the eye.
    // ForEach runs to its end, so the test of pFound comes first to spare the rest the ray test.
    if (!pFound && pBillboard->m_bVisible && RayHitsBillboard(ray, pBillboard, hit))
      pFound = pBillboard;
  });
  return pFound;
}

void C3DScrollScene::SetSelectionRect(float fLeft, float fBottom, float fRight, float fTop) {
  m_fSelLeft = fLeft;
  m_fSelBottom = fBottom;
  m_fSelRight = fRight;
  m_fSelTop = fTop;
}

void C3DScrollScene::GetSelectionPlanes(CPlane3f* pPlanes) {
  if (!pPlanes) return;
  // Order of the corners, used by the indices below: left bottom, right bottom, left top, right
  // top.
  const float corners[4][2] = {{m_fSelLeft, m_fSelBottom},
                               {m_fSelRight, m_fSelBottom},
                               {m_fSelLeft, m_fSelTop},
                               {m_fSelRight, m_fSelTop}};
  CVector3f D[4];
  for (int i = 0; i < 4; ++i) {
    // Limits the corners so that rounding them stays within the int range even for an extreme
    // rectangle.
    const float x = std::clamp(corners[i][0], -100000.0f, 100000.0f);
    const float y = std::clamp(corners[i][1], -100000.0f, 100000.0f);
    D[i] = GetPickRay(CPoint2i(RoundToInt(x), RoundToInt(y))).m_vDir;
  }
  const CVector3f& e = m_Camera.m_vEye;
  // Four planes through the eye, for the left, right, bottom and top sides, so the array needs
  // room for four. The corner pairs run once around the rectangle, 2 to 0, 0 to 1, 1 to 3 and 3 to
  // 2, which makes the normals face the same way, all inwards or all outwards; swapping one pair
  // would turn its plane around.
  pPlanes[0].FromPoints(e, e + D[2], e + D[0]);
  pPlanes[1].FromPoints(e, e + D[1], e + D[3]);
  pPlanes[2].FromPoints(e, e + D[0], e + D[1]);
  pPlanes[3].FromPoints(e, e + D[3], e + D[2]);
}
