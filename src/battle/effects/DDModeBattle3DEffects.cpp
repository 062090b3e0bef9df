// Short-lived effects of the battle scene: dust under charging units, splashes of units in rain
// or water, gun smoke, and the billboards of every fading effect, of the rain and snow and of the
// projectiles in flight. The effects are fading objects of the battlefield's weather, each shown
// by one billboard whose id comes from its kind's pool. Everything here is looks: every draw is on
// stream 1, and the battle's digest leaves these effects out.
#include <algorithm>
#include <cmath>

#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/WaterWaveList.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/Matrix3f.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "units/FireObj.h"
#include "units/PrecipObj.h"
#include "units/Projectile.h"
#include "units/Unit.h"
#include "units/WaterWaveObj.h"
#include "units/WeatherObj.h"
#include "units/WeatherParams.h"

namespace {
// Where a gun's muzzle is on its picture by the way the picture faces: x offset and height.
constexpr int kMuzzle[8][2] = {{5, 30},  {25, 25}, {15, 20},  {10, 15},
                               {-5, 10}, {10, 15}, {-15, 20}, {-10, 25}};
// Atlases of the dust on dry ground (ground kind bit 1) and on other ground (bit 2), of the
// splashes of dust-raising and other units, and of arrows and bullets.
constexpr int32_t kDustDryFirst = 6421;
constexpr int32_t kDustOtherFirst = 6429;
constexpr int32_t kSplashDustFirst = 6538;
constexpr int32_t kSplashOtherFirst = 6542;
constexpr int32_t kArrowAtlas = 6413;
constexpr int32_t kBulletAtlas = 6414;
// Frames of the battle per effect picture frame; the effects do not loop.
constexpr int kEffectAnimStep = 3;
// Behaviours that raise dust: the charge, and close fighting.
constexpr int kBehaviourCharge = 2;
constexpr int kBehaviourFight = 7;

// The moat waves: their atlas, size, picture step, speed, the alpha they would end at, the wave
// kind the battle's step leaves in place, and half the side of the square that one wave keeps
// for itself.
constexpr int32_t kMoatWaveAtlas = 6551;
constexpr double kMoatWaveScale = 0.42;
constexpr int kMoatWavePictureStep = 4;
constexpr double kMoatWaveSpeed = 8.5;
constexpr double kMoatWaveEndAlpha = 0.01;
constexpr int kMoatWaveKind = 3;
constexpr int32_t kMoatWaveSpacing = 100;
constexpr double kRadiansPerDegree = 0.017453292519943295;

int LookDraw(int nLo, int nHi, int nLine) { return RandomInt(nLo, nHi, 1, __FILE__, nLine); }

CQuaternion EffectTilt() {
  CQuaternion q;
  q.Set(1.0f, 0.0f, 0.0f, 0.0f);
  q.FromAngleAxis(-0.7853981852531433f, CVector3f(1.0f, 0.0f, 0.0f));
  return q;
}

bool OptionOn(bool COptionsInfo::*pSwitch) { return !g_pOptions || g_pOptions->*pSwitch; }

bool FlaggedVariant() {
  return (g_dwGameFlags & (GAMEFLAG_ULVO | GAMEFLAG_BRASK | GAMEFLAG_PEMRA | GAMEFLAG_OZUL)) != 0;
}

// Takes the last free id of a pool; -1 when it is empty.
int32_t TakeID(std::vector<int32_t>& pool, int32_t& nCount) {
  if (nCount <= 0 || static_cast<size_t>(nCount) > pool.size()) return -1;
  return pool[static_cast<size_t>(--nCount)];
}

bool RaisesDust(const CUnit& u) {
  return u.m_nUnitType == 0 || u.m_nUnitType == 1 || u.m_nUnitType == 2 || u.m_nUnitType == 7;
}

// The 8-direction index of a step vector.
int Direction8(const CPoint2i& step) {
  return step.GetOrientation(false).GetDirectionIndex(8, true);
}
}  // namespace

double CDDModeBattle3D::GetHeightAboveRaisedObject(const CPoint2i& pt, double dHeight) const {
  if (!m_pBattlefield) return 0.0;
  CTerrainList water;
  if (!m_pBattlefield->GetWaterAtPoint(pt, &water) || water.m_lstObjects.empty()) return 0.0;
  return dHeight - water.m_lstObjects.front()->GetHeightAt(pt);
}

void CDDModeBattle3D::CreateDust(const CPoint2i& pt, int32_t nAtlas, double dAlpha, double dFade,
                                 double dGrowth, double dScale, double dEndAlpha) {
  LogMessage(LOG_TRACE, "CDDModeBattle3D::CreateDust\n");
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return;
  const int32_t id = TakeID(m_aFreeDustIDs, m_nNumFreeDustIDs);
  if (id < 0) return;
  if (CBillboard* b = pScene->NewBillboard(id, nAtlas, false)) b->m_qOrientation = EffectTilt();
  m_pBattlefield->m_Weather.NewDust(id, pt, dAlpha, dFade, kEffectAnimStep, 0, dGrowth, dScale,
                                       dEndAlpha, false);
}

void CDDModeBattle3D::CreateGunSmoke(const CPoint2i& pt, int32_t nAtlas, double dAlpha,
                                     double dFade, double dGrowth, double dScale,
                                     double dEndAlpha, double dAltitude) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return;
  const int32_t id = TakeID(m_aFreeGunSmokeIDs, m_nNumFreeGunSmokeIDs);
  if (id < 0) return;
  if (CBillboard* b = pScene->NewBillboard(id, nAtlas, false)) b->m_qOrientation = EffectTilt();
  if (CWeatherFadeObj* o = m_pBattlefield->m_Weather.NewDust(
          id, pt, dAlpha, dFade, kEffectAnimStep, 0, dGrowth, dScale, dEndAlpha, true))
    o->m_dRise = dAltitude;
}

void CDDModeBattle3D::CreateUnitSplash(const CPoint2i& pt, double dAlpha, double dFade,
                                       bool bDustRaising, double dGrowth, double dScale) {
  LogMessage(LOG_TRACE, "CDDModeBattle3D::CreateUnitSplash\n");
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield || !FlaggedVariant()) return;
  const int32_t id = TakeID(m_aFreeSplashIDs, m_nNumFreeSplashIDs);
  if (id < 0) return;
  // The splash picture is a look: drawn from stream 1 like every other look.
  const int32_t first = bDustRaising ? kSplashDustFirst : kSplashOtherFirst;
  const int32_t atlas = LookDraw(first, first + 3, __LINE__);
  if (CBillboard* b = pScene->NewBillboard(id, atlas, false)) b->m_qOrientation = EffectTilt();
  m_pBattlefield->m_Weather.NewUnitSplash(id, pt, dAlpha, dFade, kEffectAnimStep, 0, dGrowth,
                                             dScale);
}

void CDDModeBattle3D::CreateMoatWaves() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return;
  const CWeatherParams& weather = m_pBattlefield->m_Weather;
  // Whether a wave already laps within 100 of the point.
  const auto occupied = [&](const CPoint2i& p) {
    const CRect2i square(p.m_nX - kMoatWaveSpacing, p.m_nY - kMoatWaveSpacing,
                         p.m_nX + kMoatWaveSpacing, p.m_nY + kMoatWaveSpacing);
    for (const auto& o : weather.m_lstFadeObjs)
      if (o->IsActive() && o->m_nType == WEATHEROBJ_WAVE &&
          square.ContainsInclusive(o->m_ptPosition))
        return true;
    return false;
  };
  for (const CTerrain* water : m_pBattlefield->m_Terrain.m_lstObjects) {
    if (!water->IsWater()) continue;
    bool bSecond = false;
    for (const CWaterWave* item : water->m_aWavePaths[2].m_lstWaves) {
      bSecond = !bSecond;
      if (bSecond || occupied(item->m_ptPosition)) continue;
      const int32_t id = TakeID(m_aFreeWave1IDs, m_nNumFreeWave1IDs);
      if (id < 0) return;
      CreateWaterWave(*item, water->GetWaterLevel(), kMoatWaveAtlas, id, kMoatWaveScale);
    }
  }
}

void CDDModeBattle3D::CreateWaterWave(const CWaterWave& item, double dHeight, int32_t nAtlas,
                                      int32_t nID, double dScale) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield || pScene->GetBillboard(nID)) return;
  const bool bWaveID = (nID >= BATTLE_WAVE1_IDS && nID <= BATTLE_WAVE1_IDS + BATTLE_EFFECT_POOL) ||
                       (nID >= BATTLE_WAVE2_IDS && nID <= BATTLE_WAVE2_IDS + BATTLE_EFFECT_POOL) ||
                       (nID >= BATTLE_WAVE3_IDS && nID <= BATTLE_WAVE3_IDS + BATTLE_EFFECT_POOL);
  if (!bWaveID) return;
  if (CBillboard* b = pScene->NewBillboard(nID, nAtlas, false)) {
    // Lying flat on the water, along the heading of its point; it does not turn to the camera.
    const double heading = item.m_Orientation.GetHeading() * kRadiansPerDegree;
    b->m_qOrientation.FromRotationMatrix(MakeEulerRotationMatrix(270.0 * kRadiansPerDegree, 0.0, -heading));
    b->m_nRotationAxes = (b->m_nRotationAxes | 0x5) & ~0x2;
    const CRect2i rcField = pScene->GetFieldRect();
    b->m_vPosition = CVector3f(static_cast<float>(rcField.m_nLeft + item.m_ptPosition.m_nX),
                               static_cast<float>(dHeight + 3.0),
                               static_cast<float>(rcField.m_nTop + item.m_ptPosition.m_nY));
    // Drawn over the water surface it lies on.
    b->m_fSortBias = -200.0f;
    b->m_fScaleX = b->m_fScaleY = b->m_fScaleZ = static_cast<float>(dScale);
  }
  // A moat wave stays where it was laid and as it was laid: it neither fades nor grows.
  CWaterWaveObj* o = m_pBattlefield->m_Weather.CreateWaterWave(
      nID, item.m_ptPosition, 1.0, 1.0, kMoatWavePictureStep, 0, 1.0, dScale, kMoatWaveEndAlpha,
      CVector3f(), kMoatWaveKind, item.m_Orientation, 0, 0);
  o->m_dSpeed = kMoatWaveSpeed;
}

void CDDModeBattle3D::CreateDustAndUnitSplashes() {
  LogMessage(LOG_TRACE, "Entering CDDModeBattle3D::CreateDustAndUnitSplashes()\n");
  if (!m_pBattlefield) return;
  const bool bRainy = m_pBattlefield->m_Weather.GetRainAmount() > 0.25f;
  const int32_t ground = m_pBattlefield->m_Info.m_nClimate;
  for (CUnit* u : m_pBattlefield->m_Units.m_lstUnits) {
    if (!u->m_bOnField || !u->m_bAlive || (u->m_dwStateFlags & 0x30) || u->m_fVisibility < 1.0f)
      continue;
    const int behaviour = u->m_Action.GetType();
    const double speed = u->GetSpeed(true);
    const bool bDusty = RaisesDust(*u);
    const bool bCharging = behaviour == kBehaviourCharge && bDusty;
    if (u->m_bInWater || bRainy) {
      const double h = (bRainy && !u->m_bInWater) ? 10.0 : 20.0;
      const bool bMoving = u->m_vVelocity.m_dX != u->m_vLastMove.m_dX ||
                           u->m_vVelocity.m_dY != u->m_vLastMove.m_dY;
      const bool bQualifies = behaviour == kBehaviourCharge
                                  ? (bDusty && speed > 2.0)
                                  : behaviour == kBehaviourFight || (bMoving && speed != 0.0);
      if (!bQualifies) continue;
      const double ground0 = m_pBattlefield->GetAltitudeAt(u->m_ptPosition, true, false, nullptr, 1);
      if (GetHeightAboveRaisedObject(u->m_ptPosition, ground0 + h) <= 0.0) continue;
      CreateUnitSplash(u->m_ptPosition, 0.48, 0.86, bDusty, 0.94, 1.0);
      continue;
    }
    int32_t first = 0;
    double alpha = 0.0, fade = 0.0, growth = 0.0, scale = 0.0, endAlpha = 0.0;
    const double momentum = u->GetSpeed(false);
    if (ground & 1) {
      first = kDustDryFirst;
      if (bCharging && momentum > 40.0) {
        alpha = 1.0;
        fade = 0.93;
        growth = std::min(speed * 1.08 / 6.0, 1.08);
        scale = LookDraw(1, 4, __LINE__) * 0.015;
        endAlpha = (1.0 + LookDraw(-5, 5, __LINE__) / 1000.0) * 0.1;
      } else if (behaviour == kBehaviourFight) {
        alpha = 0.2, fade = 0.95, growth = 1.025, endAlpha = 0.12;
        scale = LookDraw(1, 3, __LINE__) * 0.05;
      } else {
        continue;
      }
    } else if (ground & 2) {
      first = kDustOtherFirst;
      if (bCharging && momentum > 90.0) {
        alpha = std::min(speed * 0.33, 1.0);
        fade = 0.935;
        growth = std::min(speed * 1.08 / 6.0, 1.08);
        scale = LookDraw(1, 4, __LINE__) * 0.015;
        endAlpha = (1.0 + LookDraw(-5, 5, __LINE__) / 1000.0) * 0.085;
      } else if (behaviour == kBehaviourFight) {
        alpha = 0.2, fade = 0.95, growth = 1.025, endAlpha = 0.12;
        scale = LookDraw(1, 3, __LINE__) * 0.05;
      } else {
        continue;
      }
    } else {
      continue;
    }
    const int32_t atlas = LookDraw(first, first + 3, __LINE__);
    CreateDust(u->m_ptPosition, atlas, alpha, fade, growth, scale, endAlpha);
  }
}

void CDDModeBattle3D::UpdateEffectBillboards() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return;
  CWeatherParams& weather = m_pBattlefield->m_Weather;
  const CPoint2i wind = weather.GetWindVector();
  const int32_t len = static_cast<int32_t>(
      std::lround(std::hypot(static_cast<double>(wind.m_nX), static_cast<double>(wind.m_nY))));
  m_nMaxWindLength = std::max(m_nMaxWindLength, len);
  const CRect2i rcField = pScene->GetFieldRect();
  const bool bFire = OptionOn(&COptionsInfo::m_bFireEffects);
  for (auto& pObj : weather.m_lstFadeObjs) {
    CWeatherFadeObj& o = *pObj;
    CBillboard* b = pScene->GetBillboard(o.m_nID);
    if (!b) continue;
    const CPoint2i p = o.m_ptPosition;
    const float x = static_cast<float>(rcField.m_nLeft + p.m_nX);
    const float z = static_cast<float>(rcField.m_nTop + p.m_nY);
    if (o.m_nType == WEATHEROBJ_FIRE || o.m_nType == WEATHEROBJ_FALLING) {
      if (!bFire) continue;
      const int32_t cols = b->m_pAtlas ? std::max(1, b->m_pAtlas->m_nColumns) : 1;
      b->m_nColumn = (b->m_nColumn + 1) % std::min(cols, 10);
      b->m_fScaleX = b->m_fScaleY = b->m_fScaleZ = static_cast<float>(o.m_dScale);
      b->m_vPosition.y = static_cast<float>((o.m_dScale - 0.5) * 20.0 + o.m_dRise);
      if (o.m_nType == WEATHEROBJ_FALLING) {
        b->m_vPosition.x = x;
        b->m_vPosition.z = z;
      }
      b->m_Material.m_Color.a = 1.0f;
      LeanFire(*b, wind);
      continue;
    }
    if (o.m_nType == WEATHEROBJ_WAVE) {
      b->m_vPosition.x = x;
      b->m_vPosition.z = z;
      b->m_Material.m_Color.a = static_cast<float>(o.m_dAlpha);
      b->m_nColumn = 0;
      b->m_fScaleX = b->m_fScaleY = b->m_fScaleZ = static_cast<float>(o.m_dScale);
      continue;
    }
    const double lift = o.m_nType == WEATHEROBJ_UNIT_SPLASH ? 14.0 : 24.0;
    b->m_vPosition = CVector3f(
        x, static_cast<float>(m_pBattlefield->GetAltitudeAt(p, true, false, nullptr, 1) + lift + o.m_dRise),
        z);
    b->m_Material.m_Color.a = static_cast<float>(o.m_dAlpha);
    const int step = std::max(1, o.m_nUserValue);
    const int n = (g_nBattleFrameCounter - o.m_nCreationFrame) / step;
    const int32_t frames = b->m_pAtlas ? std::max(1, b->m_pAtlas->m_nColumns) : 1;
    b->m_nColumn = o.m_bUserFlag ? n % frames : std::min(n, frames - 1);
    b->m_fScaleX = b->m_fScaleY = b->m_fScaleZ = static_cast<float>(o.m_dScale);
  }
  // Rain and snow.
  const bool bPrecip = OptionOn(&COptionsInfo::m_bPrecipitationEffects);
  const auto& precip = weather.m_aryPrecipObjs;
  for (size_t k = 0; k < precip.size() && k < m_apPrecipBillboards.size(); ++k) {
    CBillboard* b = m_apPrecipBillboards[k];
    if (!b) continue;
    const CPrecipObj& o = *precip[k];
    if (!o.IsActive()) {
      b->m_bVisible = false;
      continue;
    }
    b->m_bVisible = bPrecip;
    b->m_vPosition = CVector3f(static_cast<float>(rcField.m_nLeft + o.m_ptPosition.m_nX),
                               static_cast<float>(o.m_nYPos),
                               static_cast<float>(rcField.m_nTop + o.m_ptPosition.m_nY));
  }
}

void CDDModeBattle3D::MakeMuzzleSmoke(const CUnit& shooter) {
  C3DScrollScene* pScene = GetScene3D();
  const CBillboard* pPicture = pScene ? pScene->GetBillboard(GetUnitIndex(shooter)) : nullptr;
  if (!pPicture) return;
  const CRect2i rcField = pScene->GetFieldRect();
  const int facing = pPicture->m_nRow;
  const int dx = facing >= 0 && facing < 8 ? kMuzzle[facing][0] : 0;
  const int h = facing >= 0 && facing < 8 ? kMuzzle[facing][1] : 20;
  const CPoint2i centre(static_cast<int32_t>(pPicture->m_vPosition.x) - rcField.m_nLeft,
                        static_cast<int32_t>(pPicture->m_vPosition.z) - rcField.m_nTop);
  CPoint2i muzzle(centre.m_nX + dx, centre.m_nY);
  muzzle.RotateAround(centre, pScene->GetCameraHeading().GetHeading(), false);
  const int32_t atlas = LookDraw(6457, 6460, __LINE__);
  const double scale = 0.012 + LookDraw(5, 30, __LINE__) * 0.001;
  CreateGunSmoke(muzzle, atlas, 0.85, 0.915, 1.07, scale, 0.1, h);
}

void CDDModeBattle3D::MakeTowerSmoke(const CProjectile& shot) {
  // Where it left, moved by the muzzle's x offset of the way it flies, at the tower's height
  // there.
  const int dir = Direction8(shot.m_ptStep);
  const CPoint2i at(shot.m_ptStart.m_nX + kMuzzle[dir >= 0 && dir < 8 ? dir : 0][0],
                    shot.m_ptStart.m_nY);
  const int32_t atlas = LookDraw(6457, 6460, __LINE__);
  const double scale = 0.012 + LookDraw(5, 30, __LINE__) * 0.001;
  CreateGunSmoke(at, atlas, 0.85, 0.915, 1.07, scale, 0.1,
                 shot.m_pOwnerObject->GetHeightAt(at));
}

void CDDModeBattle3D::UpdateProjectileBillboards() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return;
  const CRect2i rcField = pScene->GetFieldRect();
  const int camera = pScene->GetCameraHeading().GetDirectionIndex(8, true);
  // A projectile in flight is drawn under the id the battle gave it; the pictures of ids that no
  // projectile carries any more, or that came back for another shot, go first.
  std::map<int32_t, std::pair<const void*, int32_t>> flying;
  for (const auto& p : m_pBattlefield->m_Projectiles.m_lstProjectiles)
    if (p->m_bActive && p->m_bLaunched && p->m_nVisualID >= 0)
      flying[p->m_nVisualID] = {p.get(), p->m_nKind};
  for (auto it = m_mapProjectileBillboards.begin(); it != m_mapProjectileBillboards.end();) {
    const auto found = flying.find(it->first);
    if (found != flying.end() && found->second == it->second) {
      ++it;
      continue;
    }
    pScene->DeleteBillboard(it->first, false, true);
    it = m_mapProjectileBillboards.erase(it);
  }
  for (const auto& p : m_pBattlefield->m_Projectiles.m_lstProjectiles) {
    if (!p->m_bActive || !p->m_bLaunched || p->m_nVisualID < 0) continue;
    CBillboard* b = nullptr;
    if (!m_mapProjectileBillboards.count(p->m_nVisualID)) {
      b = pScene->NewBillboard(p->m_nVisualID, p->m_nKind == 2 ? kBulletAtlas : kArrowAtlas, false);
      if (!b) continue;
      b->m_qOrientation = EffectTilt();
      // A projectile flies among the soldiers and is lit as their pictures are: facing the
      // camera, it gets no sun, and without their own glow a night's volley would fly unseen.
      if (FlaggedVariant()) CopyMaterialColours(b->m_Material, m_pBattlefield->m_Info.m_aMaterials[3]);
      m_mapProjectileBillboards[p->m_nVisualID] = {p.get(), p->m_nKind};
      if (p->m_nKind == 2 && p->m_pShooter)
        MakeMuzzleSmoke(*p->m_pShooter);
      else if (p->m_nKind == 2 && p->m_pOwnerObject)
        MakeTowerSmoke(*p);
    } else {
      b = pScene->GetBillboard(p->m_nVisualID);
      if (!b) continue;
    }
    b->m_vPosition = CVector3f(static_cast<float>(rcField.m_nLeft + p->m_ptPosition.m_nX),
                               static_cast<float>(p->m_dHeight + 4.0),
                               static_cast<float>(rcField.m_nTop + p->m_ptPosition.m_nY));
    b->m_nRow = (Direction8(p->m_ptStep) - camera + 8) % 8;
    // Pitch class 0 rising, 1 falling, 2 level; the sheet's columns are level, rising, falling.
    const int pitch = p->GetFlightPhase();
    b->m_nColumn = pitch == 0 ? 1 : pitch == 1 ? 2 : 0;
  }
}
