// The looks of burning terrain: smoke over objects that smoulder, burn or lie in ruins, and the
// pictures of the fires the battle lights. Which objects burn is the battle's (the shared frame
// lights the fires); here every draw is on stream 1 and nothing feeds back into the battle.
#include <algorithm>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/Matrix3f.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "units/FireObj.h"
#include "units/WeatherObj.h"
#include "units/WeatherParams.h"

namespace {
constexpr int32_t kSmokeAtlasFirst = 6433;
constexpr int32_t kSmokeAtlasLast = 6436;
constexpr int32_t kFireAtlasLast = 6447;
constexpr double kFireDegToRad = 0.0174532924;

int BurnLookDraw(int lo, int hi, int nLine) { return RandomInt(lo, hi, 1, __FILE__, nLine); }

CQuaternion SmokeTilt() {
  CQuaternion q;
  q.FromAngleAxis(-0.7853981852531433f, CVector3f(1.0f, 0.0f, 0.0f));
  return q;
}

// The smoke of one object and case; one atlas and one size draw serve the whole object.
struct SmokeCase {
  double dAlpha;
  double dFade;
  double dGrowth;
  double dScaleStep;
  double dEndAlpha;
};
}  // namespace

void CDDModeBattle3D::CreateSmoke(const CPoint2i& pt, int32_t nAtlas, double dAlpha, double dFade,
                                  double dGrowth, double dScale, double dEndAlpha,
                                  const CTerrain* pObject) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return;
  if (m_nNumFreeSmokeIDs <= 0 || static_cast<size_t>(m_nNumFreeSmokeIDs) > m_aFreeSmokeIDs.size())
    return;
  const int32_t id = m_aFreeSmokeIDs[static_cast<size_t>(--m_nNumFreeSmokeIDs)];
  if (CBillboard* b = pScene->NewBillboard(id, nAtlas, false)) b->m_qOrientation = SmokeTilt();
  CWeatherFadeObj* o = m_pBattlefield->m_Weather.NewSmoke(
      id, pt, dAlpha, dFade, 1, 0, dGrowth, dScale, dEndAlpha, CVector3f(0.0f, 10.0f, 0.0f));
  if (o && pObject) o->m_dRise = pObject->GetFireHeight();
}

void CDDModeBattle3D::ShowBurningTerrain() {
  if (!m_pBattlefield) return;
  CBattlefield& bf = *m_pBattlefield;
  // nRule 0: smoke at every point; above 0: at the points whose draw exceeds it; below 0: at
  // those whose draw is at most its magnitude.
  const auto smoke = [&](const CTerrain& t, const SmokeCase& c, int nRule,
                         const CTerrain* pObject) {
    const int s3 = BurnLookDraw(1, 3, __LINE__);
    const int32_t atlas = BurnLookDraw(kSmokeAtlasFirst, kSmokeAtlasLast, __LINE__);
    for (const CPoint2i& p : t.m_lstSmokePoints.m_lstPoints) {
      if (nRule > 0 && BurnLookDraw(1, 100, __LINE__) <= nRule) continue;
      if (nRule < 0 && BurnLookDraw(1, 100, __LINE__) > -nRule) continue;
      CreateSmoke(p, atlas, c.dAlpha, c.dFade, c.dGrowth, s3 * c.dScaleStep, c.dEndAlpha, pObject);
    }
  };
  constexpr int kEvery = 0;
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Ulvo || v == EGameVariant::Pemra) {
    const bool bDust = !g_pOptions || g_pOptions->m_bDustEffects;
    for (const CTerrain* t : bf.m_aTerrainByKind[4].m_lstObjects) {
      if (!(t->m_dwType & TERRAIN_BURNING_KINDS)) continue;
      const int bp = t->m_nBurnTimer, lo = t->GetSmokeThreshold(), hi = t->GetFireThreshold();
      if (lo <= bp && bp < hi) {
        if (bDust) smoke(*t, {0.9, 0.93, 1.08, 0.05, 0.01}, 70, nullptr);
      } else if (t->m_nFireTimer > 0) {
        smoke(*t, {0.5, 0.95, 1.007, 0.03, 0.01}, kEvery, nullptr);
      }
    }
    for (const CTerrain* t : bf.m_aTerrainByKind[11].m_lstObjects) {
      const uint32_t w = t->m_dwType;
      if (!(w & TERRAIN_BURNING_KINDS)) continue;
      const int bp = t->m_nBurnTimer, lo = t->GetSmokeThreshold(), hi = t->GetFireThreshold();
      const int hp = t->m_nHitPoints;
      if (w & TERRAIN_FLAGS) {
        if (hp < 1000)
          smoke(*t, {0.9, 0.9, 1.09, 0.05, hp < 500 ? 0.03 : 0.01}, -50, nullptr);
      } else if (w & TERRAIN_FIRE) {
        if (t->m_nObjectID % 3 == 0) smoke(*t, {0.85, 0.9, 1.15, 0.1, 0.01}, kEvery, nullptr);
      } else if (lo <= bp && bp < hi) {
        smoke(*t, {0.9, 0.9, 1.07, 0.05, 0.01}, kEvery, nullptr);
      } else if (t->m_nFireTimer > 0 && bp < hi) {
        smoke(*t, {0.99, 0.95, 1.007, 0.03, 0.01}, kEvery, nullptr);
      }
    }
    return;
  }
  for (const CTerrain* t : bf.m_aTerrainByKind[11].m_lstObjects) {
    const uint32_t w = t->m_dwType;
    if (!(w & TERRAIN_BURNING_KINDS)) continue;
    const int hp = t->m_nHitPoints;
    double alpha = 0.9;
    bool bSmokes = false;
    if (w & TERRAIN_TOWER) {
      bSmokes = hp < 250;
      alpha = std::max((250 - hp) / 250.0, 0.9);
    } else if (w & TERRAIN_KEEP) {
      const CArmy* pArmy = bf.m_Armies.FindById(t->m_nArmyID);
      bSmokes = pArmy && pArmy->HasStandingFlag();
    } else {
      bSmokes = hp < 900;
    }
    if (bSmokes) smoke(*t, {alpha, 0.9, 1.07, 0.05, 0.01}, -50, t);
  }
}

void CDDModeBattle3D::LeanFire(CBillboard& b, const CPoint2i& wind) {
  auto found = m_mapFireLean.find(b.m_nID);
  if (found == m_mapFireLean.end()) return;
  if (BurnLookDraw(1, 100, __LINE__) <= 50) return;
  // A leaning flame leans further with the wind, up to 30 degrees; one leaning back rights
  // itself; an upright one stays.
  const auto lean = [](float& a, int nWind) {
    if (a > 0.0f) {
      if (nWind > 0) a += 0.25f;
      if (nWind < 0) a -= 0.25f;
      a = std::clamp(a, -30.0f, 30.0f);
    } else if (a < 0.0f) {
      a = std::min(a + 0.25f, 0.0f);
    }
  };
  auto& [x, z] = found->second;
  lean(x, wind.m_nX);
  lean(z, wind.m_nY);
  b.m_qOrientation.FromRotationMatrix(
      MakeEulerRotationMatrix(x * kFireDegToRad, 0.0, z * kFireDegToRad));
}

void CDDModeBattle3D::ShowFires() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return;
  for (const auto& o : m_pBattlefield->m_Weather.m_lstFadeObjs) {
    if (o->m_nType != WEATHEROBJ_FIRE && o->m_nType != WEATHEROBJ_FALLING) continue;
    if (o->m_nID < BATTLEFIELD_FIRE_IDS || pScene->GetBillboard(o->m_nID)) continue;
    // The fire's atlas range starts at its user value; which picture, and the frame it starts
    // on, are looks.
    const int32_t first = std::clamp(o->m_nUserValue, 6445, kFireAtlasLast);
    CBillboard* b = pScene->NewBillboard(o->m_nID, BurnLookDraw(first, kFireAtlasLast, __LINE__),
                                         false);
    if (!b) continue;
    b->m_qOrientation = SmokeTilt();
    m_mapFireLean[o->m_nID] = {-45.0f, 0.0f};
    b->m_nRotationAxes = 0x2;
    const CRect2i rcField = pScene->GetFieldRect();
    b->m_vPosition = CVector3f(static_cast<float>(rcField.m_nLeft + o->m_ptPosition.m_nX),
                               static_cast<float>(o->m_dRise),
                               static_cast<float>(rcField.m_nTop + o->m_ptPosition.m_nY));
    const int32_t cols = b->m_pAtlas ? std::max(1, b->m_pAtlas->m_nColumns) : 1;
    b->m_nColumn = BurnLookDraw(1, cols, __LINE__) - 1;
  }
}
