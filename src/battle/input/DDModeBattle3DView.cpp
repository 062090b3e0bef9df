/*
 * Moves the camera over the 3D battlefield from keys, screen edges, mouse drags, view buttons and
 * stored bookmarks. The changes go straight to the scroll scene, and without one the view is left
 * alone. Scrolling by keys and edges passes through ApplyScrollVector, where IsViewPointNearArmy
 * can hold the view close to the local army. The scene's field points and battlefield points
 * differ by the top-left corner of the field rectangle, which is added or subtracted to get from
 * one to the other.
 */
#include <cmath>

#include "army/Army.h"
#include "battle/DDModeBattle3D.h"
#include "battle/input/BattleSpriteIds.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Matrix3f.h"
#include "engine3d/MeshInst.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "shell/GameFlags.h"
#include "shell/ScreenModes.h"

namespace {
// fmod keeps the sign of its input, so a negative result is lifted by a full turn: a heading of 2
// turned by -3 gives -1 and then 359.
float Wrap360(float f) {
  f = std::fmod(f, 360.0f);
  if (f < 0.0f) f += 360.0f;
  return f;
}

CSize2i DisplaySize() { return CDDModeBattle3D::GetLayoutSize(); }

}  // namespace

void CDDModeBattle3D::TurnView(C3DScrollScene& scene, float fDelta) {
  COrientation h;
  h.SetHeading(Wrap360(scene.GetCameraHeading().GetHeading() + fDelta));
  scene.SetHeading(h);
}

void CDDModeBattle3D::InitView() {
  g_b3DBattleSceneShown = true;
  g_nBattleFrameCounter = 0;
  C3DScrollScene* pScene = GetScene3D();
  if (pScene && g_pRenderer) {
    const CSize2i size = DisplaySize();
    pScene->m_ptRefScreen = CPoint2i(size.m_nCX / 2, size.m_nCY / 2);
  }
  if (GetViewpointArmy()) ResetViewToArmy();
  // Emptied even when there is no battlefield, so no points from an earlier battle remain.
  m_lstReferencePoints.RemoveAll();
  if (m_pBattlefield)
    (void)m_pBattlefield->m_Info.m_PathController[0].GetNodePositions(&m_lstReferencePoints,
                                                                       CPoint2i(-100000, -100000));
}

void CDDModeBattle3D::ResetViewToArmy() {
  C3DScrollScene* pScene = GetScene3D();
  // A battle only the computer fights is watched from its first army.
  CArmy* pArmy = GetViewpointArmy();
  if (!pScene || !pArmy) return;
  pScene->SetHeading(pArmy->m_Facing);
  const CRect2i rc = pScene->GetFieldRect();
  CPoint2i pt;
  // Division 0 decides where to look; without it the army's start position is used. Both are
  // battlefield points, hence the offset added when centring.
  if (CDivision* d = pArmy->FindDivision(0, false))
    pt = d->GetPosition();
  else if (pArmy->m_nArmyID >= 0 && pArmy->m_nArmyID < ARMY_MAX_ARMIES)
    pt = m_BattleInfo.m_aArmyInfo[pArmy->m_nArmyID].m_ptStartPosition;
  // Closest zoom and flattest pitch first, then the centring: the centring finds the eye from
  // which the division stands in the middle of the view at the zoom and pitch the view has, so
  // changed afterwards they would swing the view off the army onto empty ground ahead of it.
  pScene->ZoomBy(static_cast<int>(m_fMaxZoomLevel));
  pScene->TiltBy(-90.0f);
  pScene->CentreOnFieldPoint(CPoint2i(pt.m_nX + rc.m_nLeft, pt.m_nY + rc.m_nTop));
}

void CDDModeBattle3D::ScrollViewStep() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const uint32_t dwNow = plat::GetTime();
  if (dwNow - m_dwLastScrollTick < m_dwScrollInterval) return;
  m_dwLastScrollTick = dwNow;
  const bool bShift = IsKeyHeld(plat::VK_SHIFT);
  const bool bCtrl = IsKeyHeld(plat::VK_CONTROL);
  const bool bLeft = IsKeyHeld(plat::VK_LEFT), bRight = IsKeyHeld(plat::VK_RIGHT);
  const bool bUp = IsKeyHeld(plat::VK_UP), bDown = IsKeyHeld(plat::VK_DOWN);
  const float fTurn = bShift ? 6.0f : 3.0f;
  const int nScroll = bShift ? 100 : 50;
  const float fTilt = bShift ? 5.0f : 2.5f;
  // Turning and tilting with Ctrl, scrolling without; first the keys, then the screen edges.
  const auto step = [&](bool l, bool r, bool u, bool d) {
    if (bCtrl) {
      if (l && !r) TurnView(*pScene, -fTurn);
      if (r && !l) TurnView(*pScene, fTurn);
      if (u && !d) pScene->TiltBy(-fTilt);
      if (d && !u) pScene->TiltBy(fTilt);
      return;
    }
    int dx = 0, dy = 0;
    if (d) dy = nScroll;
    if (u) dy -= nScroll;
    if (r) dx = nScroll;
    if (l) dx -= nScroll;
    ApplyScrollVector(dx, dy);
  };
  step(bLeft, bRight, bUp, bDown);
  // Until the pointer has moved over the battle its place is unknown (the unset point lies far
  // beyond the top-left corner): it scrolls nothing, or the view would run off to that corner.
  const CPoint2i p = m_ptMouse;
  if (p.m_nX == CPoint2i().m_nX && p.m_nY == CPoint2i().m_nY) return;
  // Comes on top of the keys, so Left held with the pointer at the left edge asks for two scrolls
  // of 50 in one step.
  step(p.m_nX <= m_nScrollEdgeLeft, p.m_nX >= m_nScrollEdgeRight, p.m_nY <= m_nScrollEdgeTop,
       p.m_nY >= m_nScrollEdgeBottom);
}

// While m_bKeepViewNearArmy is set, the test is made on the centre the scroll would lead to. A
// step that ends outside is refused whole and not shortened.
void CDDModeBattle3D::ApplyScrollVector(int dx, int dy) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  if (m_bKeepViewNearArmy) {
    const CRect2i rc = pScene->GetFieldRect();
    const CPoint2i c = pScene->GetCentre();
    if (!IsViewPointNearArmy(CPoint2i(c.m_nX + dx - rc.m_nLeft, c.m_nY + dy - rc.m_nTop), false)) return;
  }
  if (dx == 0 && dy == 0) return;
  pScene->ScrollBy(CPoint2i(dx, dy), true);
}

// Dragging across the full screen width turns by 180 degrees, and across the full height tilts by
// 50. At a width of 1000, moving the pointer 100 to the left turns by 100 * 180 / 1000 = 18. The
// origin then moves to the pointer, so the next call counts only new movement.
void CDDModeBattle3D::DragRotateView() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const CSize2i size = DisplaySize();
  if (size.m_nCX <= 0 || size.m_nCY <= 0) return;
  const CPoint2i p = m_ptMouse;
  const double dTurn = (m_ptMiddleDragOrigin.m_nX - p.m_nX) * 180.0 / size.m_nCX;
  TurnView(*pScene, static_cast<float>(dTurn));
  pScene->TiltBy(static_cast<float>((m_ptMiddleDragOrigin.m_nY - p.m_nY) * 50.0 / size.m_nCY));
  m_ptMiddleDragOrigin = p;
}

// Lies a tenth of the way up from the lowest level: limits of 10 and 60 give 10 + 50 / 10 = 15.
float CDDModeBattle3D::GetDefaultZoomLevel() const {
  return m_fMinZoomLevel + (m_fMaxZoomLevel - m_fMinZoomLevel) / 10.0f;
}

void CDDModeBattle3D::ExecuteViewButton() {
  C3DScrollScene* pScene = GetScene3D();
  const int32_t nId = m_nPressedViewButton;
  // The button is forgotten before any return, so one press is carried out at most once.
  m_nPressedViewButton = -1;
  if (!pScene) return;
  if (auto* b = dynamic_cast<CDDCmdBtn*>(pScene->GetSprite(nId))) b->SetPressed(false);
  switch (nId) {
    case 138:
      pScene->ZoomBy(static_cast<int>(m_fMaxZoomLevel));
      break;
    case 139:
      pScene->ZoomBy(5);
      break;
    case 140:
      pScene->SetZoom(static_cast<int>(GetDefaultZoomLevel()), false);
      break;
    case 141:
      pScene->ZoomBy(-5);
      break;
    case 142:
      pScene->SetZoom(static_cast<int>(m_fMinZoomLevel), false);
      break;
    case 143:
    case 144:
    case 145:
    case 146: {
      // Turn about the point in the middle of the screen.
      static constexpr float kHeadings[4] = {0.0f, 180.0f, 270.0f, 90.0f};
      const CSize2i size = DisplaySize();
      // The middle point has to be read before the heading changes, so that the view can be
      // centred on the same ground again after the turn.
      const CPoint2i ptField = pScene->ScreenToField(CPoint2i(size.m_nCX / 2, size.m_nCY / 2), false, false, 0);
      COrientation h;
      h.SetHeading(kHeadings[nId - 143]);
      pScene->SetHeading(h);
      pScene->CentreOnFieldPoint(ptField);
      break;
    }
    default:
      break;
  }
}

// The view is reset only if the button is still pressed at this moment; the button is released
// either way.
void CDDModeBattle3D::HandleResetViewButton() {
  auto* b = m_pScene ? dynamic_cast<CDDCmdBtn*>(m_pScene->GetSprite(BATTLE_SPRITE_RESET_VIEW)) : nullptr;
  if (!b) return;
  if (b->IsPressed()) ResetViewToArmy();
  b->SetPressed(false);
}

// Only centre, zoom and heading are kept. Slots run from 0 to 7, and other numbers are ignored
// here and in RecallViewBookmark.
void CDDModeBattle3D::StoreViewBookmark(int nSlot) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || nSlot < 0 || nSlot >= 8) return;
  m_aViewBookmarks[nSlot].ptFocus = pScene->GetCentre();
  m_aViewBookmarks[nSlot].nZoom = pScene->GetZoom();
  m_aViewBookmarks[nSlot].heading = pScene->GetCameraHeading();
}

void CDDModeBattle3D::RecallViewBookmark(int nSlot) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || nSlot < 0 || nSlot >= 8) return;
  pScene->m_ptCentre = m_aViewBookmarks[nSlot].ptFocus;
  pScene->SetZoom(m_aViewBookmarks[nSlot].nZoom, false);
  pScene->SetHeading(m_aViewBookmarks[nSlot].heading);
}

void CDDModeBattle3D::CentreViewOnScreenPoint(CPoint2i ptScreen) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || GAME_IsIrda()) return;
  if (!pScene->GetSpriteAtPoint(ptScreen, false, nullptr, false, false)) pScene->CentreOnScreenPoint(ptScreen);
}

// Tests a point against the army's occupied rectangle, widened on three sides by a fifth of the
// battlefield height. The facing decides which side stays as it is: index 0 leaves the top, 2 the
// right, 4 the bottom and 6 the left, while other indices widen nothing. Without a battlefield the
// margin is 0.
bool CDDModeBattle3D::IsViewPointNearArmy(CPoint2i pt, bool bIsScreenPoint) {
  C3DScrollScene* pScene = GetScene3D();
  CArmy* pArmy = GetLocalArmy();
  if (!pArmy) return true;  // nothing to stay near
  if (bIsScreenPoint && pScene) {
    const CRect2i rc = pScene->GetFieldRect();
    const CPoint2i f = pScene->ScreenToField(pt, false, false, 0);
    pt = CPoint2i(f.m_nX - rc.m_nLeft, f.m_nY - rc.m_nTop);
  }
  CRect2i R = pArmy->GetOccupiedRect();
  const int nDepth = m_pBattlefield ? m_pBattlefield->m_nHeight : 0;
  // Adding 0.5 before floor rounds to the nearest whole number: a height of 1003 gives 200.6 and
  // so 201.
  const int m = static_cast<int>(std::floor(0.2 * nDepth + 0.5));
  switch (pArmy->m_Facing.GetDirectionIndex(8, false)) {
    case 0:
      R.m_nLeft -= m, R.m_nRight += m, R.m_nBottom += m;
      break;
    case 2:
      R.m_nLeft -= m, R.m_nTop -= m, R.m_nBottom += m;
      break;
    case 4:
      R.m_nLeft -= m, R.m_nRight += m, R.m_nTop -= m;
      break;
    case 6:
      R.m_nRight += m, R.m_nTop -= m, R.m_nBottom += m;
      break;
    default:
      break;
  }
  return pt.m_nX >= R.m_nLeft && pt.m_nX <= R.m_nRight && pt.m_nY >= R.m_nTop && pt.m_nY <= R.m_nBottom;
}

// Turns the marker towards ptField by an angle measured from the direction of falling y. A target
// straight that way gives 0, one towards smaller x gives +90 degrees and one towards larger x
// gives -90; the sign comes from vx, as acos alone cannot tell the two sides apart.
void CDDModeBattle3D::AimDirectionMarker(int nMeshInstID, CPoint2i ptField) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || GAME_IsIrda()) return;
  CMeshInst* pMarker = nMeshInstID == 45113 ? m_pDestMarkerTop : nMeshInstID == 45115 ? m_pWindMarkerTop : nullptr;
  if (!pMarker) return;
  const CRect2i rc = pScene->GetFieldRect();
  double vx = ptField.m_nX - (static_cast<int>(pMarker->m_vPosition.x) - rc.m_nLeft);
  double vy = ptField.m_nY - (static_cast<int>(pMarker->m_vPosition.z) - rc.m_nTop);
  const double len = std::sqrt(vx * vx + vy * vy);
  if (len > 1e-6) {
    vx /= len;
    vy /= len;
  } else {
    vx = vy = 0.0;
  }
  // Rounding can push the value slightly past 1, where acos returns NaN; the clamp prevents that.
  double angle = std::acos(std::clamp(-vy, -1.0, 1.0));
  if (vx >= 0.0) angle = -angle;
  pMarker->m_qOrientation.FromRotationMatrix(MakeEulerRotationMatrix(M_PI / 2, angle, 0.0));
}
