// The unit's dot on the battle screen's mini-map, and hiding its sprites when it leaves.
#include "battlefield/Battlefield.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine3d/3DScrollScene.h"
#include "shell/DDMode.h"
#include "units/Unit.h"

namespace {
// Dots lie above the 3D field with the screen's fixed sprites, ordered by their screen row.
constexpr int32_t kMiniMapDotZ = FIXED_SPRITE_Z;

CScene* MiniMapCurrentScene() { return g_pCurrentMode ? g_pCurrentMode->m_pScene : nullptr; }
}  // namespace

void CUnit::UpdateMiniMapDot() {
  if (!m_pMiniMapDot) return;
  bool bOnMap = m_bAlive && m_pBattlefield;
  if (bOnMap) {
    const CRect2i rc = m_pBattlefield->GetBoundsRect();
    const CPoint2i pt = m_ptPosition;
    bOnMap = rc.m_nLeft <= pt.m_nX && pt.m_nX < rc.m_nRight && rc.m_nTop <= pt.m_nY &&
             pt.m_nY < rc.m_nBottom;
  }
  if (!bOnMap) {
    m_pMiniMapDot->SetVisible(false);
    return;
  }
  const bool bOpenGL = g_pRenderer && g_pRenderer->IsOpenGL();
  CScene* pScene = MiniMapCurrentScene();
  CPoint2i s;
  if (bOpenGL) {
    const auto* p3D = dynamic_cast<C3DScrollScene*>(pScene);
    if (!p3D) return;  // no battle screen to place the dot on
    const CRect2i rcField = p3D->GetFieldRect();
    s = p3D->MiniMapToScreen(p3D->FieldToMiniMap(
        CPoint2i(m_ptPosition.m_nX + rcField.m_nLeft, m_ptPosition.m_nY + rcField.m_nTop)));
  } else {
    const auto* p2D = dynamic_cast<CDDScrollScene*>(pScene);
    if (!p2D) return;
    s = p2D->MiniMapToScreen(p2D->FieldToMiniMap(m_ptPosition));
  }
  const bool bVisible =
      bOpenGL ? m_fVisibility >= 1.0f : (m_fVisibility > 0.0f && m_fVisibility <= 1.0f);
  m_pMiniMapDot->SetPosition(s.m_nX, s.m_nY, false);
  m_pMiniMapDot->SetTranslucent(true, false);
  m_pMiniMapDot->SetVisible(bVisible);
  m_pMiniMapDot->SetAlpha(m_fVisibility);
  m_pMiniMapDot->SetZOrder(s.m_nY + kMiniMapDotZ);
}

bool CUnit::SetSelected(bool bShow) {
  if (m_pMiniMapDot) m_pMiniMapDot->SetVisible(bShow);
  m_bMiniMapDotShown = bShow;
  return bShow;
}

void CUnit::HideSprites() {
  if (m_pSprite) m_pSprite->SetPosition(-1000, -1000, false);
  if (m_pMiniMapDot) m_pMiniMapDot->SetVisible(false);
}
