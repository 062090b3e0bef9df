// What catches fire on the battlefield: burnable objects whose burn time has passed their burn
// threshold (or that lie in ruins, or whose army's flags are down) light fires at their fire
// points, and tipped oil pots pour burning oil. A fire is an effect object of the weather that
// the fire step (ProcessFires) feeds, spreads and lets burn the units around it, so these
// decisions are rules of the battle: they run in the battle's frame, draw only from stream 0 and
// never ask whether anything is drawn. Smoke and the pictures are the battle mode's.
#include <algorithm>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "units/FireObj.h"
#include "units/WeatherObj.h"

namespace {
// The square around a fire point in which an existing fire keeps a second one from starting.
constexpr int kFireSpacing = 200;
// Oil pots pour at most this many fires each.
constexpr int kOilPours = 25;
// Frames of every hundred on which burning objects are looked at.
constexpr int kBurningFrames = 34;
// Fires rise 10 a frame.
const CVector3f kRising(0.0f, 10.0f, 0.0f);

int RuleDraw(int lo, int hi, int nLine) { return RandomInt(lo, hi, 0, __FILE__, nLine); }
// The size a fire starts with is a look: it never feeds back into the battle.
int LookDraw(int lo, int hi, int nLine) { return RandomInt(lo, hi, 1, __FILE__, nLine); }

bool IsBurnable(const CTerrain& t) { return (t.m_dwType & TERRAIN_BURNING_KINDS) != 0; }

// The army that set an object alight carries the blame for its fires.
int FireKindOf(const CTerrain& t) { return std::max(0, t.m_nLastAttacker); }
}  // namespace

void CBattlefield::FillFireIDs() {
  m_aFreeFireIDs.clear();
  // Only the variants that show fire give fires ids; in Irda nothing is ever set alight.
  if (GAME_IsIrda()) return;
  m_aFreeFireIDs.reserve(BATTLEFIELD_FIRE_POOL);
  // Taken from the back: the lowest id first.
  for (int32_t i = BATTLEFIELD_FIRE_POOL - 1; i >= 0; --i)
    m_aFreeFireIDs.push_back(BATTLEFIELD_FIRE_IDS + i);
}

void CBattlefield::ReturnFireIDs() {
  for (const auto& o : m_Weather.m_lstFinishedFadeObjs) {
    if (o->m_nType != WEATHEROBJ_FIRE && o->m_nType != WEATHEROBJ_FALLING) continue;
    if (o->m_nID < BATTLEFIELD_FIRE_IDS || o->m_nID >= BATTLEFIELD_FIRE_IDS + BATTLEFIELD_FIRE_POOL)
      continue;
    // An id goes back once, and only while the pool has room for it.
    if (m_aFreeFireIDs.size() < static_cast<size_t>(BATTLEFIELD_FIRE_POOL) &&
        std::find(m_aFreeFireIDs.begin(), m_aFreeFireIDs.end(), o->m_nID) == m_aFreeFireIDs.end())
      m_aFreeFireIDs.push_back(o->m_nID);
  }
}

bool CBattlefield::HasFireNear(const CPoint2i& pt) const {
  const CRect2i sq(pt.m_nX - kFireSpacing, pt.m_nY - kFireSpacing, pt.m_nX + kFireSpacing,
                   pt.m_nY + kFireSpacing);
  for (const auto& o : m_Weather.m_lstFadeObjs)
    if (o->IsActive() && o->m_nType == WEATHEROBJ_FIRE && sq.Contains(o->m_ptPosition)) return true;
  return false;
}

CFireObj* CBattlefield::LightFire(const CPoint2i& pt, const CBattleFireLook& look, int nFireKind,
                                  CTerrain* pObject) {
  if (m_aFreeFireIDs.empty()) return nullptr;
  const int32_t id = m_aFreeFireIDs.back();
  m_aFreeFireIDs.pop_back();
  const bool bOil = pObject && (pObject->m_dwType & TERRAIN_OIL);
  const double ground = GetAltitudeAt(pt, true, false, nullptr, 1);
  double height = ground + 4.0 + 100.0;
  if (pObject)
    height = (bOil ? pObject->m_nBaseHeight : ground + 4.0) + pObject->GetFireHeight();
  // The first picture of the fire's atlas range rides along as its user value.
  auto* f = static_cast<CFireObj*>(m_Weather.NewFire(
      id, pt, look.m_dAlpha, look.m_dFade, look.m_nFirstAtlas, 0, look.m_dGrowth, look.m_dScale,
      look.m_dEndAlpha, look.m_vVelocity, nFireKind));
  f->m_nOwner = nFireKind;
  f->m_dRise = height;
  if (bOil) {
    // Poured oil follows the pot's spout: a fire that moves with its drift.
    f->m_nType = WEATHEROBJ_FALLING;
    f->m_dFallHeight = height;
    f->m_dDriftX = look.m_vVelocity.x;
    f->m_dDriftY = look.m_vVelocity.z;
  }
  return f;
}

void CBattlefield::LightFiresAt(CTerrain& t, const CBattleFireLook& look, CTerrain* pObject,
                                bool bAnotherOnDraw) {
  for (const CPoint2i& p : t.m_lstFireSpreadPoints.m_lstPoints) {
    if (HasFireNear(p)) {
      if (!bAnotherOnDraw) continue;
      // Beside a fire already burning, another one starts on half the draws.
      if (RuleDraw(1, 100, __LINE__) >= 50) {
        --t.m_nFireSpreadsLeft;
        continue;
      }
    }
    (void)LightFire(p, look, FireKindOf(t), pObject);
    --t.m_nFireSpreadsLeft;
    t.SetBurning(true);
  }
}

void CBattlefield::ProcessBurningTerrain() {
  if (g_nBattleFrameCounter % 100 >= kBurningFrames) return;
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Ulvo || v == EGameVariant::Pemra) {
    // The placed objects burn once their burn time passes the burn threshold.
    for (CTerrain* t : m_aTerrainByKind[4].m_lstObjects) {
      if (!IsBurnable(*t)) continue;
      const int s3 = LookDraw(1, 3, __LINE__);
      if (t->m_nBurnTimer >= t->GetFireThreshold() && t->m_nFireSpreadsLeft > 0 &&
          t->m_nHitPoints > 0) {
        const CBattleFireLook look{0.9, 0.9, 1.07, s3 * 0.05, 0.01, 6445, kRising};
        LightFiresAt(*t, look, t, false);
      }
    }
    for (CTerrain* t : m_aTerrainByKind[11].m_lstObjects) {
      if (!IsBurnable(*t) || (t->m_dwType & TERRAIN_FLAGS)) continue;
      if (RuleDraw(1, 100, __LINE__) <= 70) continue;
      // Standing fires burn whatever their count says.
      const bool bFire = (t->m_dwType & TERRAIN_FIRE) != 0;
      if (!bFire && !(t->m_nBurnTimer >= t->GetFireThreshold() && t->m_nFireSpreadsLeft > 0 &&
                      t->m_nHitPoints > 0))
        continue;
      const CBattleFireLook look{0.9, 0.9, 1.07, 0.1, 0.01, 6446, kRising};
      LightFiresAt(*t, look, nullptr, false);
    }
    return;
  }
  // Brask, Ozul and Irda: ruins burn, and so does a keep whose army has lost its flags.
  for (CTerrain* t : m_aTerrainByKind[11].m_lstObjects) {
    if (!IsBurnable(*t)) continue;
    bool bMay = t->m_nHitPoints <= 0;
    if (!bMay && (t->m_dwType & TERRAIN_KEEP)) {
      const CArmy* pArmy = m_Armies.FindById(t->m_nArmyID);
      bMay = pArmy && !pArmy->HasStandingFlag();
    }
    if (!bMay || t->m_nFireSpreadsLeft <= 0) continue;
    const CBattleFireLook look{0.9, 0.9, 1.07, 1.0, 0.01, 6446, kRising};
    LightFiresAt(*t, look, t, true);
  }
}

void CBattlefield::PourBoilingOil() {
  const EGameVariant v = GAME_GetVariant();
  if (v != EGameVariant::Pemra && v != EGameVariant::Brask && v != EGameVariant::Ozul) return;
  for (CTerrain* t : m_Terrain.m_lstObjects) {
    if (!(t->m_dwType & TERRAIN_OIL)) continue;
    t->m_dwType = TERRAIN_OIL;
    // A pot pours once a ladder beside it has tipped it.
    if (t->m_nEffectCount >= kOilPours || !(t->m_dwKindFlags & 0x100000)) continue;
    CPoint2i p = t->m_ptPosition;
    CVector3f vel(0.0f, 12.0f, 0.0f);
    const auto draw = [](int lo, int hi, int nLine) {
      return static_cast<float>(RuleDraw(lo, hi, nLine));
    };
    switch (t->GetOrientation().GetDirectionIndex(4, true)) {
      case 0:
        p.m_nY -= 25;
        vel.x = draw(-2, 2, __LINE__) * 3.0f;
        vel.z = draw(1, 5, __LINE__) * -3.0f;
        break;
      case 1:
        p.m_nX += 25;
        vel.x = draw(1, 5, __LINE__) * 3.0f;
        vel.z = draw(-2, 2, __LINE__) * 3.0f;
        break;
      case 2:
        p.m_nY += 25;
        vel.x = draw(-2, 2, __LINE__) * 3.0f;
        vel.z = draw(1, 5, __LINE__) * 3.0f;
        break;
      case 3:
        p.m_nX -= 25;
        vel.x = draw(1, 5, __LINE__) * -3.0f;
        vel.z = draw(-2, 2, __LINE__) * 3.0f;
        break;
      default:
        break;
    }
    const double scale = LookDraw(1, 2, __LINE__) * 0.5;
    const CBattleFireLook look{10.0, 0.0, 0.95, scale, 0.01, 6445, vel};
    (void)LightFire(p, look, FireKindOf(*t), t);
    ++t->m_nEffectCount;
  }
}
