// The per-frame step of a terrain object: kind steps (flags, towers, keep, structures, ladders,
// banners, oil, fire), burning and the damage-state animation.
#include <cmath>

#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainRectDB.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "shell/SoundX.h"
#include "units/Unit.h"

namespace {

// This group is not the one of Pemra, Brask and Ozul that is tested directly for ladders and
// burning. Ulvo belongs just here and Ozul just there, so the two tests cannot replace each other.
bool StepVariantUBP() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Ulvo || v == EGameVariant::Brask || v == EGameVariant::Pemra;
}

int StepDraw(int lo, int hi) { return RandomInt(lo, hi, 0, __FILE__, __LINE__); }

// One frame towards the last of the range [first, last] (either way round); a frame outside the
// range goes to the first.
int StepWithin(int f, int first, int last, bool* pInRange) {
  if (first <= last) {
    if (f >= first && f < last) {
      *pInRange = true;
      return f + 1;
    }
  } else if (f > last && f <= first) {
    *pInRange = true;
    return f - 1;
  }
  *pInRange = (f == last);
  return f;
}


}  // namespace

// The level of the burn timer above which Action lets a burning object lose hit points and the
// fire feed itself. The kinds in the long test come first, so a tower that also has the DB object
// bit keeps 1000.
int CTerrain::GetFireThreshold() const {
  const uint32_t w = m_dwType;
  if (!(w & TERRAIN_BURNING_KINDS)) return 1000;
  if (w & (TERRAIN_KEEP | TERRAIN_CAMP | TERRAIN_TOWER | TERRAIN_OBSTACLE | TERRAIN_TOPPLING |
           TERRAIN_BANNER))
    return 1000;
  if (w & TERRAIN_DB_OBJECT) return 600;
  if (w & TERRAIN_FIRE) return 500;
  return 1000;
}

// Follows the order of tests in GetFireThreshold. For the kinds that can burn, the level is below
// the fire threshold of the same object.
int CTerrain::GetSmokeThreshold() const {
  const uint32_t w = m_dwType;
  if (!(w & TERRAIN_BURNING_KINDS)) return 1000;
  if (w & (TERRAIN_KEEP | TERRAIN_CAMP | TERRAIN_TOWER | TERRAIN_OBSTACLE | TERRAIN_TOPPLING |
           TERRAIN_BANNER))
    return 500;
  if (w & (TERRAIN_DB_OBJECT | TERRAIN_FIRE)) return 125;
  return 500;
}

// Plays the current state to its end and then the target state. With a current range of 0 to 9 and
// a target of 20 to 29, frame 8 leads to 9, then 20, and on to 29. The target's range is tested
// first: if it is 9 to 0, frame 5 goes straight to 4, so a movement can turn round halfway.
int CTerrain::GetStateFrameTarget() const {
  const CTerrainState* S = GetState(m_nState);
  const CTerrainState* T = GetState(m_nDamageState);
  const int f = m_nFrame;
  if (!T) return f;
  if (f == T->m_nLastFrame) return T->m_bLooping ? T->m_nFirstFrame : T->m_nLastFrame;
  bool in = false;
  int next = StepWithin(f, T->m_nFirstFrame, T->m_nLastFrame, &in);
  if (in) return next;
  if (S && f == S->m_nLastFrame) return T->m_nFirstFrame;
  if (S) {
    next = StepWithin(f, S->m_nFirstFrame, S->m_nLastFrame, &in);
    if (in && next != f) return next;
  }
  return T->m_nFirstFrame;
}

// Looks at the rectangles of the state the object is heading for, not of the one it is in. One
// unit of either side in one of them is enough. Toppling objects and camps are not held up by
// units.
bool CTerrain::IsStateBlocked() const {
  if (IsToppling() || (m_dwType & TERRAIN_CAMP) || !m_pBattlefield) return false;
  const CTerrainState* T = GetState(m_nDamageState);
  if (!T) return false;
  for (const CRect2i& r : T->m_lstRects.m_lstRects) {
    CUnitList f, h;
    m_pBattlefield->GetUnitsInRect(r, &f, &h, 0);
    if (!f.m_lstUnits.empty() || !h.m_lstUnits.empty()) return true;
  }
  return false;
}

int CTerrain::GetNextFrame() const {
  if (IsStateBlocked()) return m_nFrame;
  return GetStateFrameTarget();
}

// Returns the signed step to add, not the new angle, and takes the shorter way round: from 350 to
// 10 the difference is -340, so the step is positive. The size is a share of the remaining angle
// that grows with the speed up to 164: 90 degrees at speed 82 gives 90 * 120 / 180 * 82 / 164 =
// 30. The turn therefore slows down as it nears its target.
float CTerrain::TurnTowards(double dSpeed, float fTarget, float fCurrent) {
  const double s = std::min(dSpeed, 164.0);
  const double d = fTarget - fCurrent;
  if (d == 0.0 || s == 0.0) return 0.0f;
  const double e = std::fabs(d);
  const double f = std::fabs((e < 180 ? e : 360 - e) * 120.0 / 180.0 * s / 164.0);
  const bool positive = (d > 0 && d < 180) || d <= -180;
  const double size = e < f ? e : f;
  return static_cast<float>(positive ? size : -size);
}

void CTerrain::SetStatusBits() {
  // The friendly units must exceed one and a half times the number of points in list 1: with 4
  // points, 6 units are too few and 7 are enough.
  if (m_aPointLists[1].GetCount() * 1.5 < m_nFriendlyUnits) {
    m_dwType |= TERRAIN_DEFENDED;
    if (m_nHostileUnits > 0)
      m_dwType |= TERRAIN_CONTESTED;
    else
      m_dwType &= ~TERRAIN_CONTESTED;
  } else if (m_nHostileUnits > 0) {
    // The defended bit is left as it was, so an object that was defended keeps it while hostile
    // units are present and loses it once none are counted.
    m_dwType |= TERRAIN_CONTESTED;
  } else {
    m_dwType &= ~(TERRAIN_DEFENDED | TERRAIN_CONTESTED);
  }
}

// Counts (and with bKeepLists lists) the active units of both sides in the rectangle; a layer
// other than -1 counts only the units of that layer (1 on the ground, 2 on wall tops).
void CTerrain::CountUnitsIn(const CRect2i& rc, bool bNotWithdrawn, int nLayer, bool bKeepLists) {
  // Sides are seen from the object's own army. Without a battlefield both counts become 0. The
  // layer and withdrawal filters apply to the counts alone; the kept lists receive each unit found
  // in the rectangle.
  CUnitList f, h;
  if (m_pBattlefield) m_pBattlefield->GetUnitsInRect(rc, &f, &h, m_nArmyID);
  m_nFriendlyUnits = f.GetCount(bNotWithdrawn, true, nLayer);
  m_nHostileUnits = h.GetCount(bNotWithdrawn, true, nLayer);
  if (bKeepLists) {
    m_lstFriendlyUnits.Clear(false);
    m_lstHostileUnits.Clear(false);
    for (CUnit* u : f.m_lstUnits) m_lstFriendlyUnits.Add(u);
    for (CUnit* u : h.m_lstUnits) m_lstHostileUnits.Add(u);
  }
}

void CTerrain::UpdateFlag() {
  // Spreads the search over four frames by object number. In the frames between, the lowering test
  // further down works with the last counts.
  if (m_nObjectID % 4 == g_nBattleFrameCounter % 4) {
    const bool ubp = StepVariantUBP();
    CRect2i area = GetBlockedBounds(true, 1);
    const int g = ubp ? 300 : 200;
    int l = area.GetLeft() - g, t = area.GetTop() - g, r = area.GetRight() + g,
        b = area.GetBottom() + g;
    const int behind = ubp ? 500 : 0;
    // The area reaches 400 further on the side the flag faces and, in the three variants, 500
    // further behind. In facing 0 these variants search from 700 before the top edge to 800 past
    // the bottom edge.
    switch (m_Orientation.GetDirectionIndex(4, false)) {
      case 0: t -= 400; b += behind; break;
      case 1: r += 400; l -= behind; break;
      case 2: b += 400; t -= behind; break;
      default: l -= 400; r += behind; break;
    }
    area.Set(l, t, r, b);
    CountUnitsIn(area, false, ubp ? 1 : -1, false);
    SetStatusBits();
  }
  // Runs each frame, unlike the count. The delay has to run out first; then the flag goes to state
  // 0 if no friendly unit is near or a hostile one is. A flag already heading for state 3 is left
  // alone.
  if (m_nState == 1 && m_nHitPoints > 0) {
    if (m_nLowerDelay > 0) {
      --m_nLowerDelay;
    } else if ((m_nFriendlyUnits == 0 || m_nHostileUnits > 0) && m_nDamageState != 3) {
      SetDamageState(0);
    }
  }
}

void CTerrain::UpdateStructure() {
  // Counts once in ten frames, shifted by the object number so that structures do not all search
  // in the same frame.
  if (g_nBattleFrameCounter % 10 != m_nObjectID % 10) return;
  const bool bWallTops = (g_dwGameFlags & 0x8000) != 0;
  // Game flag 0x8000 narrows the count to units on wall tops that have not withdrawn.
  CountUnitsIn(GetBlockedBounds(true, 1), bWallTops, bWallTops ? 2 : -1, false);
  SetStatusBits();
}

void CTerrain::UpdateTower() {
  if (m_nDamageState == 3 || m_nDamageState == 4) return;
  CRect2i area = GetBlockedBounds(true, 1);
  // Keeps the lists of units within 500 of the tower as well as the counts. The status bits are
  // not touched here, unlike for flags and structures.
  area.Set(area.GetLeft() - 500, area.GetTop() - 500, area.GetRight() + 500,
           area.GetBottom() + 500);
  CountUnitsIn(area, false, -1, true);
}

void CTerrain::UpdateKeep() { UpdateTower(); }

void CTerrain::SettleOnFreeSpot() {
  if (m_nDamageState == 1) {
    CPoint2i candidate = m_ptPosition;
    const CPoint2i p = m_ptPosition;
    // Tries nine points, 60 apart, and keeps the last that passes the altitude test, not the
    // nearest. The point at +60, +60 comes last and wins whenever it passes. If none passes, the
    // object stays where it is.
    for (int dx : {-60, 0, 60})
      for (int dy : {-60, 0, 60}) {
        const CPoint2i q(p.m_nX + dx, p.m_nY + dy);
        if (m_pBattlefield && m_pBattlefield->GetAltitudeAt(q, true, true, nullptr, 1) < 2147483647.0)
          candidate = q;
      }
    if (!(candidate == m_ptPosition)) SetPosition(candidate);
  }
  if (m_nDamageState != 1 && m_nDamageState != 3) SetDamageState(1);
}

void CTerrain::AttachToCarrier(CUnit* pUnit, int nState) {
  m_pCarrier = pUnit;
  SetDamageState(nState);
  m_nBaseHeight = 20;
}

void CTerrain::DropFromCarrier() {
  // The unit's pointer is cleared only if it still names this object, since the unit may have
  // taken up another one.
  if (m_pCarrier && m_pCarrier->m_pUsedObject == this) m_pCarrier->m_pUsedObject = nullptr;
  m_pCarrier = nullptr;
  // A raised ladder falls up to 45 degrees to either side of its heading. State 0 gets the same
  // angle because UpdateLadder copies that state's angle into state 2 on each step and would
  // otherwise undo the draw.
  if (m_nState == 1 || m_nDamageState == 1) {
    const float h = m_Orientation.GetHeading();
    const float a = h + static_cast<float>(StepDraw(-45, 45));
    SetStateHeading(2, a);
    SetStateHeading(0, a);
  }
  m_nBaseHeight = 5;
  if (m_nDamageState != 3) SetDamageState(2);
}

void CTerrain::FollowCarrier() {
  CUnit* c = m_pCarrier;
  if (!c) return;
  if (!c->IsActive() || c->m_nStrength <= 0 || !c->m_bOnField) {
    if (m_nDamageState != 4) SetDamageState(4);
    return;
  }
  CPoint2i p = c->m_ptPosition;
  if (m_dwSubType & 0x780000) p.m_nY += 20;
  m_ptPosition = p;
  // The heading is taken over only while the carrier stands still, that is, when its position
  // equals the previous one.
  if (c->m_ptPosition == c->m_ptPrevPosition && m_nState != 4 && m_nDamageState != 4)
    SetStateHeading(m_nDamageState, c->m_hHeading.GetHeading());
}

void CTerrain::UpdateLadder() {
  CTerrainState* s0 = GetState(0);
  SetStateHeading(2, s0 ? s0->m_fAngleY : -1.0f);
  if (m_nState == 1 && m_nDamageState == 1) {
    // Only a draw below 10 makes a raised ladder look around, so the hostile count and the
    // contested bit can lag behind the units.
    if (StepDraw(1, 100) < 10) {
      CRect2i sq(m_ptPosition.m_nX - 150, m_ptPosition.m_nY - 150, m_ptPosition.m_nX + 150,
                 m_ptPosition.m_nY + 150);
      CountUnitsIn(sq, false, StepVariantUBP() ? 2 : -1, false);
      if (m_nHostileUnits >= 1)
        m_dwType |= TERRAIN_CONTESTED;
      else
        m_dwType &= ~TERRAIN_CONTESTED;
      if (IsContested() && m_pBattlefield) {
        CTerrain* oil = nullptr;
        // The square of 200, which avoids a root. The comparison is strict: offsets of 120 and 160
        // make exactly 40000 and are too far. Each hit lowers the limit, so the nearest oil
        // remains.
        int64_t best = 40000;
        for (CTerrain* t : m_pBattlefield->m_Terrain.m_lstObjects) {
          if (!(t->m_dwType & TERRAIN_OIL)) continue;
          const int64_t dx = t->m_ptPosition.m_nX - m_ptPosition.m_nX;
          const int64_t dy = t->m_ptPosition.m_nY - m_ptPosition.m_nY;
          if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            oil = t;
          }
        }
        // Just the nearest oil is considered; if it is already used, a farther one does not take
        // its place.
        if (oil && oil->m_nState == 0 && oil->IsIntact()) {
          if (oil->IsToppling()) oil->ComputeToppleSteps();
          oil->m_nDamageState = 3;
          oil->m_dwKindFlags |= 0x100000;
          DropFromCarrier();
        }
      }
      if (!(m_dwSubType & 0x880000)) {
        const EGameVariant v = GAME_GetVariant();
        const bool wide =
            v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
        // The more hostile units, the likelier the fall, and the smaller range of 450 raises the
        // chance further. The draw starts at 2 and must be below the count, so fewer than three
        // hostile units cannot bring the ladder down.
        if (StepDraw(2, wide ? 450 : 500) < m_nHostileUnits) DropFromCarrier();
      }
    }
  }
  // Read at this point because DropFromCarrier above may have cleared the carrier.
  CUnit* c = m_pCarrier;
  if (c && (c->m_dwStateFlags & 0x2)) {
    // A climber: the ladder lets go of it once it is dead or well above the ground.
    const double g =
        m_pBattlefield ? m_pBattlefield->GetAltitudeAt(m_ptPosition, true, false, nullptr, 1) : 0.0;
    // The draw puts the release height between 50 and 75 above the ground. Only the ladder's
    // pointer is cleared, and its state does not change, unlike in DropFromCarrier.
    if (!c->m_bAlive || c->m_nStrength <= 0 || g + 60 + StepDraw(-10, 15) < c->m_dAltitude)
      m_pCarrier = nullptr;
    return;
  }
  if (c) {
    // The bit of a carrier that is setting the ladder up does not count against it here.
    const bool alive = !c->m_bLost && c->m_nStrength > 0 && !(c->m_dwStateFlags & 0x3e);
    if (alive && m_nDamageState != 1 && m_nState != 1 && c->m_Action.GetType() == 5) {
      DropFromCarrier();  // a routing carrier drops it
      return;
    }
    if (alive && (c->m_dwStateFlags & 0x1) && m_nDamageState != 1 && m_nDamageState != 3 &&
        m_nState != 1)
      SetDamageState(1);  // raise it
    if (alive && m_nDamageState != 1 && m_nState != 1) {
      if (m_nDamageState == 0) {
        if (c->m_ptPosition == c->m_ptPrevPosition) {
          m_ptPosition = c->m_ptPosition;
          m_nBaseHeight = 20;
        }
        const double v = std::hypot(c->m_vVelocity.m_dX, c->m_vVelocity.m_dY);
        // Without movement there is no direction of travel, so the ladder keeps its heading.
        if (v > 0.0) {
          COrientation travel;
          travel.SetFromVector(CPoint2i(static_cast<int>(c->m_vVelocity.m_dX),
                                        static_cast<int>(c->m_vVelocity.m_dY)));
          // The ladder points opposite to the direction of travel. A faster carrier turns it
          // faster, through the speed passed to TurnTowards.
          const float want = travel.GetHeading() + 180.0f;
          m_fRotY += TurnTowards(v, want, m_fRotY);
          COrientation o;
          o.SetHeading(m_fRotY);
          m_Orientation = o;
          SetStateHeading(m_nState, o.GetHeading());
        }
      } else if (m_nDamageState == 1) {
        m_nBaseHeight = 5;
      }
    } else if (!alive && m_nDamageState == 0) {
      DropFromCarrier();
    }
    // Once state 1 is reached the ladder stands on its own and no longer depends on the unit that
    // raised it.
    if (m_pCarrier && m_nState == 1) m_pCarrier = nullptr;
  } else if (m_nState != 1 && m_nDamageState != 1) {
    m_nBaseHeight = 5;
  }
}

void CTerrain::UpdateDamageFade() {
  // The intact and damaged meshes belong to the battle scene; without them there is nothing to
  // fade.
  if (!(g_dwGameFlags & 0x80000) || !IsDBObject() || (!m_pIntactMesh && !m_pDamagedMesh)) return;
}

// The kind step runs first because it may choose a new target state, which the animation at the
// end then starts in the same frame. w holds the type bits from before that step; the burning part
// reads m_dwType again.
void CTerrain::Action() {
  const uint32_t w = m_dwType;
  // 1. Kind step.
  if (w & (TERRAIN_TOPPLING | TERRAIN_BANNER)) {
    CTerrainState* T = GetState(m_nDamageState);
    if (m_pBattlefield && T && m_nState != 3 && m_nState != 4 && m_nDamageState != 3 &&
        m_nDamageState != 4) {
      COrientation wind;
      wind.SetFromVector(m_pBattlefield->m_Weather.GetWindVector());
      T->m_fAngleY = wind.GetHeading() - 180.0f + static_cast<float>(StepDraw(-3, 3));
    }
    if (w & TERRAIN_BANNER) FollowCarrier();
  } else if (m_nDamageState != 3 && m_nDamageState != 4) {
    // The first matching kind wins, so an object with several of these bits takes one step of this
    // chain and the order is a priority.
    if (w & TERRAIN_FLAGS)
      UpdateFlag();
    else if (w & TERRAIN_TOWER)
      UpdateTower();
    else if (w & TERRAIN_LADDER)
      UpdateLadder();
    else if (w & TERRAIN_LOOSE)
      SettleOnFreeSpot();
    else if (w & TERRAIN_KEEP)
      UpdateKeep();
    else if (w & TERRAIN_OIL)
      (void)DestroyWhenEmpty();  // the state change is all that matters here
    else if (w & TERRAIN_FIRE)
      KeepFireBurning();
    else if (w & TERRAIN_CASTLE_STRUCTURES)
      UpdateStructure();
    if ((w & TERRAIN_OIL) && GAME_GetVariant() == EGameVariant::Pemra) (void)DestroyWhenEmpty();
  }
  // 2.
  if (!m_bAnimated) return;
  // 3.
  if (m_nDamageState == 3 || m_nDamageState == 4) ++m_nDestroyedFrames;
  // 4. Burning.
  if ((g_dwGameFlags & 0x80000) && (m_dwType & TERRAIN_BURNING_KINDS)) {
    // Rain and snow put fire out by the weather's precipitation strength (0 when dry).
    const float r = m_pBattlefield ? m_pBattlefield->m_Weather.m_Current.m_fPrecipDraw : 0.0f;
    const int m = GetFireThreshold();
    // In its last 50 steps the fire timer hands its remaining value, 50 down to 1, to AddBurnTime.
    // Once it has run out, rain passes a negative amount: r = 0.5 gives -50 * 0.02 = -1.
    if (m_nFireTimer > 0) {
      if (m_nFireTimer <= 50) AddBurnTime(m_nFireTimer);
      --m_nFireTimer;
    } else if (m_nBurnTimer > 0) {
      AddBurnTime(static_cast<int>(static_cast<int>(-100.0f * r) * 0.02));
    }
    if (m_nBurnTimer > 0) {
      --m_nBurnTimer;
      const int rain = static_cast<int>(r * 100.0f);
      // Rain takes a tenth of its percentage on top of the normal loss of 1: r = 0.5 makes 50, so
      // the timer falls by 6 in this frame.
      if (rain > 0.5) m_nBurnTimer -= rain / 10;
      const int t = m_nBurnTimer;
      if (t < m) m_bBurning = false;
      if (t > m && m_bBurning && !(m_dwType & TERRAIN_FIRE)) {
        // The result is cut to a whole number, so even a small loss costs a full point: 100 hit
        // points at t = 2000 become 99.8 and then 99.
        m_nHitPoints = static_cast<int>(m_nHitPoints - t * 0.0001);
        if (StepVariantUBP()) UpdateDamageFade();
      }
      // Above the threshold the fire grows with the hit points left: 500 points and t = 1100 give
      // 1105, or 1110 in the variants with 0.02. At or below the threshold nothing is added, and
      // the timer runs down.
      if (m_nHitPoints > 0 && t > m) {
        const EGameVariant v = GAME_GetVariant();
        const bool big =
            v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
        m_nBurnTimer = static_cast<int>(m_nHitPoints * (big ? 0.02 : 0.01) + t);
      } else if (m_nHitPoints <= 0 && m_nBurnTimer > m) {
        // With no hit points left the timer is put just under the threshold, so the next step
        // clears the burning flag and the fire dies down.
        m_nBurnTimer = m - 1;
      }
    }
  }
  // 5. Animation.
  CTerrainState* T = GetState(m_nDamageState);
  if (!T) return;
  if (m_nState == m_nDamageState) {
    // State 3 passes into state 4 at its last frame; other states start again if they loop or else
    // hold that frame.
    if (m_nFrame == T->m_nLastFrame) {
      if (m_nDamageState == 3) {
        SetDamageState(4);
        return;
      }
      if (T->m_bLooping) m_nFrame = T->m_nFirstFrame;
      return;
    }
    bool in = false;
    const int next = StepWithin(m_nFrame, T->m_nFirstFrame, T->m_nLastFrame, &in);
    m_nFrame = in ? next : T->m_nFirstFrame;
    return;
  }
  const int next = GetStateFrameTarget();
  // Frames on the way are simply shown. The target's last frame is the moment of the state change,
  // and it is stored only after the tests below; when one of them returns, the change is tried
  // again in the next step.
  if (next != T->m_nLastFrame) {
    m_nFrame = next;
    return;
  }
  const bool rotates = (w & (TERRAIN_TOPPLING | TERRAIN_BANNER | TERRAIN_ARMY_FLAG)) ||
                       ((w & TERRAIN_LADDER) && (w & TERRAIN_OIL));
  // These kinds must first have turned to the target state's angles. Whole degrees are compared,
  // so a remaining fraction does not hold up the change.
  if (rotates && (static_cast<int>(m_fRotX) != static_cast<int>(T->m_fAngleX) ||
                  static_cast<int>(m_fRotY) != static_cast<int>(T->m_fAngleY) ||
                  static_cast<int>(m_fRotZ) != static_cast<int>(T->m_fAngleZ)))
    return;
  // A gate does not shut on those who stand in its passage: it waits until they are through.
  if ((w & TERRAIN_GATE) && (w & TERRAIN_FLAGS) && m_nDamageState == 0 && IsStateBlocked()) return;
  if (m_pBattlefield) {
    CRect2iList oldRects, newRects;
    GetBlockedRects(&oldRects, m_nState, 1);
    GetBlockedRects(&newRects, m_nDamageState, 1);
    // m_nState still names the old state here, so the battlefield can swap the old rectangles for
    // the new ones before the change below.
    m_pBattlefield->UpdateTerrainRects(oldRects, newRects, this);
    // A gate part that swings open or falls leaves its passage free; shut, it closes it again.
    if (IsGate() && (w & TERRAIN_FLAGS) && (m_nState == 0) != (m_nDamageState == 0)) {
      CRect2iList shut;
      // Opening and closing both use the rectangles of state 0, so the area that was freed is the
      // one closed again. Changes between two states other than 0 do not come here.
      GetBlockedRects(&shut, 0, 1);
      m_pBattlefield->SetPassageOpen(shut, m_nDamageState != 0);
    }
  }
  m_nState = m_nDamageState;
  m_nFrame = next;
  // Tests the state just entered, so the sound plays once per change, at the end of the movement.
  if ((w & TERRAIN_ARMY_FLAG) && g_pSoundX && (m_nState == 0 || m_nState == 1))
    g_pSoundX->Play(m_nState == 0 ? 38 : 37, 0, 10000, 10000, m_ptPosition);
}
