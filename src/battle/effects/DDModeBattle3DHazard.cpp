// The look of the roaming hazard: its mesh instance (id 35103), when the scene holds one, stands
// where the battle's hazard stands, walks while it roams and turns and strikes by the clock while
// units are near. Where it goes and whom it strikes is the battle's.
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/MeshInst.h"
#include "platform/Clock.h"

namespace {
constexpr int32_t kHazardInst = 35103;
constexpr float kHazardDegToRad = 0.0174532924f;
}  // namespace

void CDDModeBattle3D::ShowRoamingHazard() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return;
  CMeshInst* m = pScene->GetMeshInst(kHazardInst);
  const CRoamingHazard& h = m_pBattlefield->m_RoamingHazard;
  if (!m || !h.m_bPresent) return;
  const CRect2i rcField = pScene->GetFieldRect();
  if (h.m_bRoaming) {
    m->m_fFrameBlend = 1.0f;
    m->m_nFrameA = 0;
    m->m_nFrameB = 1;
    m->m_qOrientation.FromAngleAxis(h.m_fHeading * kHazardDegToRad, CVector3f(0.0f, 1.0f, 0.0f));
  } else {
    const uint32_t c = plat::GetTime();
    const uint32_t t = c % 4000;
    m->m_nFrameA = static_cast<int32_t>(t / 1000);
    m->m_nFrameB = (m->m_nFrameA + 1) % 4;
    m->m_fFrameBlend = 1.0f - static_cast<float>(t % 1000) * 0.001f;
    m->m_qOrientation.FromAngleAxis(static_cast<float>(c) * 0.001f, CVector3f(0.0f, 1.0f, 0.0f));
  }
  const CPoint2i p = h.m_ptPosition;
  m->m_vPosition = CVector3f(
      static_cast<float>(rcField.m_nLeft + p.m_nX),
      static_cast<float>(m_pBattlefield->GetAltitudeAt(p, true, false, nullptr, 1) + 200.0),
      static_cast<float>(rcField.m_nTop + p.m_nY));
}
