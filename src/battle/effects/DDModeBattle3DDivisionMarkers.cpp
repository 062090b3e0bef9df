// The selected local divisions' position and destination markers, standing on the ground or on
// the top of what stands there.
#include <algorithm>

#include "army/Army.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "engine2d/scene/DDSprite.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"
#include "units/WeatherParams.h"

namespace {
constexpr int32_t kDivisionCentreBillboards = 100045;
// The two ranges start 25 apart, so division ids must span fewer than 26 values: id 25 on the
// centre base gives 100070, the target marker of id 0.
constexpr int32_t kDivisionTargetBillboards = 100070;
}  // namespace

double CDDModeBattle3D::GetMarkerGroundHeight(const CPoint2i& pt) {
  double a = m_pBattlefield->GetAltitudeAt(pt, true, false, nullptr, 1);
  if (GAME_IsIrda()) return a;
  const double r = GetHeightAboveRaisedObject(pt, a);
  // A negative result lifts the marker by its magnitude: altitude 10 with -3 gives 13.
  if (r < 0.0) a -= r;
  CTerrainList objects;
  m_pBattlefield->GetTerrainObjectsAtPoint(pt, &objects, false, false, true);
  // Only the first object found is asked, and the larger height wins, so an object lower than the
  // ground leaves the marker where it was.
  if (!objects.m_lstObjects.empty()) a = std::max(a, objects.m_lstObjects.front()->GetHeightAt(pt));
  return a;
}

void CDDModeBattle3D::UpdateDivisionMarkers(CDivision* pDivision) {
  C3DScrollScene* pScene = GetScene3D();
  // Divisions of other armies leave here with their billboards untouched.
  if (!pScene || !pDivision || !m_pBattlefield || pDivision->m_nArmyID != m_nLocalArmyID) return;
  CBillboard* p = pScene->GetBillboard(kDivisionCentreBillboards + pDivision->m_nDivID);
  CBillboard* q = pScene->GetBillboard(kDivisionTargetBillboards + pDivision->m_nDivID);
  if (!p || !q) return;
  const bool bShow = pDivision->m_nBattalionsInField > 0 && pDivision->m_bSelected;
  p->m_bVisible = q->m_bVisible = bShow;
  if (!bShow) return;
  const CRect2i rcField = pScene->GetFieldRect();
  const CPoint2i at = pDivision->m_ptPosition;
  p->m_vPosition = CVector3f(static_cast<float>(rcField.m_nLeft + at.m_nX),
                             static_cast<float>(GetMarkerGroundHeight(at) + 4.0),
                             static_cast<float>(rcField.m_nTop + at.m_nY));
  const CPoint2i target = pDivision->m_Action.GetTargetPoint();
  // The 0.1 taken off the depth keeps the two markers from coinciding when the target is the
  // division's own position.
  q->m_vPosition = CVector3f(static_cast<float>(rcField.m_nLeft + target.m_nX),
                             static_cast<float>(GetMarkerGroundHeight(target) + 4.0),
                             static_cast<float>(rcField.m_nTop + target.m_nY) - 0.1f);
  CDDSprite* pArrival = pDivision->m_pArrivalSprite;
  // The arrival sprite goes once the division stands inside the battlefield's bounds; because of
  // the return above, this is checked only for a selected division with battalions in the field.
  if (pArrival && pArrival->IsVisible() && m_pBattlefield->GetBoundsRect().Contains(at))
    pArrival->SetVisible(false);
}
