// Damage states of a terrain object: building them from the rectangle database or by kind, hit
// points and destruction, and the rotation of toppling objects.
#include <cmath>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "units/Unit.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "battlefield/TerrainRectDB.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"

namespace {

// An angle brought into [0, 360).
float Wrap360(float a) {
  while (a < 0.0f) a += 360.0f;
  while (a >= 360.0f) a -= 360.0f;
  return a;
}

// The signed shorter turn from one whole-degree heading to another.
int SignedShortestTurn(int nFrom, int nTo) {
  int turn = 0;
  // GetShortestTurn gives the size of the turn through its third argument and the sense as its
  // result; clockwise counts as positive here.
  const bool bClockwise = GetShortestTurn(nFrom, nTo, turn);
  return bClockwise ? turn : -turn;
}

// One state of an object the battle builds, as the make lambda in LoadStates takes it. The calls
// fill it by position, so the order of the fields must stay: slot, visible, looping, frame delay,
// model, first and last frame.
struct StateSpec {
  int index;
  bool visible;
  bool looping;
  int delay;
  int model;
  int first;
  int last;
};

// Callers rely on hi being a possible result: they compare DrawTerrain(0, 1) with 1.
int DrawTerrain(int lo, int hi) { return RandomInt(lo, hi, 0, __FILE__, __LINE__); }

}  // namespace

// Sets the state the object is heading for; the shown state, m_nState, is left alone. From 3 only
// 4 is accepted. A repeated 3 is dropped too, so the topple steps are not worked out again from
// half-turned angles.
void CTerrain::SetDamageState(int nState) {
  if (m_nDamageState == 3 && nState != 4) return;
  if (m_dwType & (TERRAIN_TOPPLING | TERRAIN_BANNER)) {
    if (nState == 3) {
      ComputeToppleSteps();
    } else if (nState == 4) {
      // ComputeToppleSteps changed state 3's steps after LoadStates had filled state 4, so they
      // are handed on here for the fall to continue at the same speeds. The x and z angles of
      // state 4 stay as loaded.
      CTerrainState* s3 = GetState(3);
      CTerrainState* s4 = GetState(4);
      if (s3 && s4) {
        s4->m_nStepX = s3->m_nStepX;
        s4->m_nStepY = s3->m_nStepY;
        s4->m_nStepZ = s3->m_nStepZ;
        s4->m_fAngleY = s3->m_fAngleY;
      }
    }
  }
  m_nDamageState = nState;
}

// Sets state 3's steps so that the three axes finish at about the same time. The z turn at state
// 0's z step gives the number of frames, and the x and y turns are divided by it. Example: a z
// turn of 85 at step 4 takes 21 frames, so an x turn of 120 gets a step of 120 / 21, rounded to 6.
void CTerrain::ComputeToppleSteps() {
  CTerrainState* s0 = GetState(0);
  CTerrainState* s3 = GetState(3);
  if (!s0 || !s3) return;
  const int dz = SignedShortestTurn(static_cast<int>(m_fRotZ), static_cast<int>(s3->m_fAngleZ));
  // A state 0 without a z step cannot time the turn: the topple is then immediate.
  const int n = s0->m_nStepZ != 0
                    ? RoundFloatToInt(static_cast<float>(dz) / static_cast<float>(s0->m_nStepZ))
                    : 0;
  s3->m_nStepZ = s0->m_nStepZ;
  const int dx = SignedShortestTurn(static_cast<int>(m_fRotX), static_cast<int>(s3->m_fAngleX));
  const int dy = SignedShortestTurn(static_cast<int>(m_fRotY), static_cast<int>(s3->m_fAngleY));
  // n is also 0 when the z turn rounds to no step at all, such as 1 / 4. The whole turn then
  // becomes one step, and nothing is divided by zero.
  s3->m_nStepX = n != 0 ? RoundFloatToInt(static_cast<float>(dx) / static_cast<float>(n)) : dx;
  s3->m_nStepY = n != 0 ? RoundFloatToInt(static_cast<float>(dy) / static_cast<float>(n)) : dy;
}

// Returns the hit points left: 0 when this hit destroys the object or when it is not destructible,
// but 1 when a destructible object had none left before the hit.
int CTerrain::ApplyDamage(int nAmount, CUnit* pAttacker) {
  if (!m_bDestructible || m_nHitPoints <= 0) return m_bDestructible ? 1 : 0;
  // A hit equal to the remaining points destroys: 250 damage on 250 points falls through to the
  // destruction below.
  if (m_nHitPoints > nAmount) {
    m_nHitPoints -= nAmount;
    return m_nHitPoints;
  }
  m_nHitPoints = 0;
  if (m_nDamageState != 3) {
    // The steps start from the angles the object has now, so they are computed once, on entering
    // state 3.
    if (IsToppling()) ComputeToppleSteps();
    m_nDamageState = 3;
  }
  ReleaseAttackers();
  // A flag costs the loss that LoadStates stored for it, while a tower costs a fixed 100 whatever
  // its m_nMoraleLoss holds.
  if (IsFlag()) ApplyDestructionMorale(pAttacker, m_nMoraleLoss);
  if (m_dwType & TERRAIN_TOWER) ApplyDestructionMorale(pAttacker, 100);
  return m_nHitPoints;
}

// Does nothing without an attacker, or when the attacker's army is not the castle attacker. The
// area is a square reaching 150 to each side of the attacker, not of the fallen object.
void CTerrain::ApplyDestructionMorale(CUnit* pAttacker, int nLoss) const {
  CArmy* A = pAttacker ? pAttacker->m_pArmy : nullptr;
  if (!A || !A->m_bIsCastleAttacker) return;
  const CPoint2i p = pAttacker->m_ptPosition;
  const CRect2i square(p.m_nX - 150, p.m_nY - 150, p.m_nX + 150, p.m_nY + 150);
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    CArmy* e = A->m_apArmies[i];
    if (!e || e == A || A->GetRelation(i) != 3) continue;
    CDivList near;
    e->m_listDivisions.CollectInRect(near, square, true, 1);
    // The loss is taken once per division found in the square; AdjustMorale takes a change, hence
    // the minus sign.
    for (CDivision* d : near.m_lstDivisions) d->AdjustMorale(-nLoss);
  }
}

// Destroys an object that has run out of hit points and returns 1, or returns 0 while it has some.
// The initial value of -1 counts as run out. Unlike ApplyDamage, it neither releases attackers nor
// costs morale.
int CTerrain::DestroyWhenEmpty() {
  if (m_nHitPoints > 0) return 0;
  if (m_nDamageState != 3) {
    if (IsToppling()) ComputeToppleSteps();
    m_nDamageState = 3;
  }
  m_dwKindFlags |= 0x100000;
  return 1;
}

double CTerrain::GetStateBlend(bool bForward) const {
  if (m_nState == 4) return bForward ? 1.0 : 0.0;
  if (m_nState == m_nDamageState) {
    if (m_nState == 0) return bForward ? 0.0 : 1.0;
    if (m_nState == 1 || m_nState == 3) return bForward ? 1.0 : 0.0;
  }
  const CTerrainState* s = GetState(m_nState);
  const CTerrainState* t = GetState(m_nDamageState);
  // A missing state counts as heading -1, which the loops below bring to 359.
  double a = s ? s->m_fAngleY : -1.0;
  double b = t ? t->m_fAngleY : -1.0 + 360.0;
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  while (b < 0) b += 360;
  while (b >= 360) b -= 360;
  double span = std::fabs(b - a);
  if (span > 180) span = 360 - span;
  // Equal headings leave nothing to measure, so p is 0 instead of a division by zero.
  const double p = span != 0.0 ? std::fabs(m_fRotY - a) / span : 0.0;
  // p is measured from the shown state, so it is turned round on the way back to 0 or 2. Going
  // from 85 to 0 and standing at 34, p is 0.6 and the forward result is again 0.4.
  if (m_nDamageState == 0 || m_nDamageState == 2) return bForward ? 1 - p : p;
  return bForward ? p : 1 - p;
}

// Tests the shown state, where CanBeTaken tests the target state. A flag 0.4 of the way from state
// 0 to state 1 is still mostly lowered here, but can no longer be taken.
bool CTerrain::IsMostlyLowered() const {
  return m_nHitPoints > 0 && m_nState == 0 && GetStateBlend(true) < 0.5;
}

bool CTerrain::CanBeTaken() const {
  return m_nHitPoints > 0 && m_nDamageState == 0 && GetStateBlend(false) > 0.5;
}

// Rebuilds the states and everything that depends on them. Type, kind bits, position and facing
// must be set before the call, since they are read here. The old states are deleted, so pointers
// from GetState do not survive it. A null record is replaced by a default one.
void CTerrain::LoadStates(const CTerrainRectRecord* pRecord, CBattlefield* pBattlefield) {
  m_pBattlefield = pBattlefield;
  DeleteStates();
  const CTerrainRectRecord empty;
  const CTerrainRectRecord& rec = pRecord ? *pRecord : empty;
  // The values the army reads of a castle post come with the record, whoever builds the object.
  m_nSiegeValueA = rec.m_nStored5;
  m_nSiegeValueB = rec.m_nStored6;
  m_nSiegeValueC = rec.m_nStored2;
  m_bPost = rec.m_bStoredFlag != 0;
  const int dir8 = m_Orientation.GetDirectionIndex(8, false);
  if (m_nTerrainTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE) {
    // Rectangles may reach 400 beyond the field on each side. One that goes further is only
    // logged, and its state is kept.
    CRect2i grown(-400, -400, 400, 400);
    if (pBattlefield)
      grown = CRect2i(-400, -400, pBattlefield->m_nWidth + 400, pBattlefield->m_nHeight + 400);
    for (int i = 0; i < 5; ++i) {
      // The slot of an absent state stays null, which is why users of GetState test its result.
      if (!rec.m_aStates[i].m_bPresent) continue;
      m_apStates[i] = new CTerrainState(i, m_ptPosition, &rec);
      m_apStates[i]->m_nDirection = dir8;
      for (const CRect2i& r : m_apStates[i]->m_lstRects.m_lstRects) {
        if (!grown.ContainsInclusive(r.GetTopLeft()) || !grown.ContainsInclusive(r.GetBottomRight()))
          LogMessage(LOG_WARNING, "Error loading in terrain state for terrain of type %d\n",
                     m_nTerrainTypeID);
      }
    }
    m_bDestructible = rec.m_bDestructible != 0;
    m_bRectFlag = rec.m_bRectFlag != 0;
    m_nState = m_nDamageState = 0;
    m_nFrame = m_apStates[0] ? m_apStates[0]->m_nLastFrame : 0;
    m_ptRecordPoint = rec.m_ptReference;
    m_nHitPoints = rec.m_nHitPoints;
    m_nMoraleLoss = rec.m_nMoraleLoss;
    m_bAnimated = m_apStates[1] || m_apStates[2] || m_bDestructible ||
                  (m_apStates[0] && m_apStates[0]->m_bVisible);
    // This must come after the record's values are taken, because it replaces hit points and
    // destructibility. The one smoke and fire point is the centre of state 0's first rectangle
    // moved by half the field: on a field of 2000 by 1000, (100, -50) becomes (1100, 450).
    if ((m_dwType & TERRAIN_DB_OBJECT) && m_apStates[0]) {
      CRect2i r = m_apStates[0]->m_lstRects.GetFront();
      r.Deflate(5, 5);
      const int w = pBattlefield ? pBattlefield->m_nWidth : 0;
      const int h = pBattlefield ? pBattlefield->m_nHeight : 0;
      const CPoint2i c = r.GetCentre();
      const CPoint2i p(c.m_nX + w / 2, c.m_nY + h / 2);
      m_lstSmokePoints.AddTail(p);
      m_lstFireSpreadPoints.AddTail(p);
      m_nSmokePointCount = m_lstSmokePoints.GetCount();
      m_nFireSpreadsLeft = m_lstFireSpreadPoints.GetCount();
      m_nHitPoints = 500;
      m_bDestructible = true;
      m_bAnimated = true;
    }
    return;
  }

  // Objects the battle mode builds: fixed states by kind.
  auto make = [&](const StateSpec& s) {
    auto* st = new CTerrainState(s.index, m_ptPosition, &empty);
    st->m_bVisible = s.visible;
    st->m_bLooping = s.looping;
    st->m_nFrameDelay = s.delay;
    st->m_nModel = s.model;
    st->m_nOpacity = 100;
    st->m_nDirection = dir8;
    st->m_nFirstFrame = s.first;
    st->m_nLastFrame = s.last;
    st->m_nStateIndex = 0;
    st->m_nSound = 0;
    // Making a slot twice frees its first state, so a pointer returned earlier for that slot must
    // not be used afterwards.
    delete m_apStates[s.index];
    m_apStates[s.index] = st;
    return st;
  };
  const uint32_t w = m_dwType;
  const EGameVariant v = GAME_GetVariant();
  // The mask covers the keep, database objects, obstacles, towers, toppling pieces, both flags and
  // banners. Camps are not in it, so ApplyDamage leaves their single hit point alone while the
  // flag stays off.
  m_bDestructible = (w & 0x13011C2) != 0;
  // Kinds that set no value of their own below, such as water, ladders and bridges, keep 9999 and
  // the record's morale loss.
  int hp = 9999;
  int loss = rec.m_nMoraleLoss;
  // The first matching branch wins, so the order of the tests decides for a type word with several
  // kind bits.
  if (w & TERRAIN_KEEP) {
    make({0, false, false, 1000, 22, 0, 0});
    make({3, false, false, 1000, 22, 0, 0})->m_nValue = m_apStates[0]->m_nValue;
    make({4, false, false, 1000, 22, 0, 0})->m_nValue = m_apStates[0]->m_nValue;
    hp = 250;
    loss = 1000;
  } else if (w & TERRAIN_FLAGS) {
    const float h = m_Orientation.GetHeading();
    float base = h, L = 85.0f, R = 275.0f;
    // In these three variants the lowered flag follows the object's facing; in the others it
    // stands at 0 whatever the facing.
    if (v == EGameVariant::Ulvo || v == EGameVariant::Brask || v == EGameVariant::Pemra) {
      const int k = m_Orientation.GetDirectionIndex(4, false);
      if (k == 0 || k == 2) {
        L = h - 85.0f;
        R = h - 275.0f;
      } else {
        L = h + 85.0f;
        R = h + 275.0f;
      }
    } else {
      base = 0.0f;
    }
    // With a base of 0, an army flag goes to -85, wrapped to 275, and a post flag to -275, wrapped
    // to 85: the same turn to opposite sides.
    const float raise = Wrap360(-((w & TERRAIN_ARMY_FLAG) ? L : R));
    make({0, true, false, 1, 7, 0, 0})->m_fAngleY = Wrap360(base);
    make({1, true, false, 1, 1, 0, 0})->m_fAngleY = raise;
    make({3, true, false, 5, 1, 0, 0})->m_fAngleY = raise;
    CTerrainState* s4 = make({4, false, false, 5, 1, 0, 0});
    s4->m_fAngleY = raise;
    s4->m_fAngleX = 90.0f;
    loss = 100;
    switch (v) {
      case EGameVariant::Pemra:
        hp = 3000;
        break;
      case EGameVariant::Brask:
        hp = 1000;
        // The first matching subtype bit wins. Each case keeps the morale loss at a tenth of the
        // hit points, like the 1000 and 100 it replaces.
        if (m_dwSubType & 0x100000) {
          hp = 1200;
          loss = 120;
        } else if (m_dwSubType & 0x200000) {
          hp = 1800;
          loss = 180;
        } else if (m_dwSubType & 0x400000) {
          hp = 1500;
          loss = 150;
        }
        break;
      case EGameVariant::Ulvo:
        hp = 2000;
        break;
      default:
        hp = 350;
        break;
    }
  } else if (w & TERRAIN_BANNER) {
    CTerrainState* s0 = make({0, true, true, 1000, 1, 0, 3});
    s0->m_nStepX = 3;
    s0->m_nStepY = 5;
    // This z step times the fall in ComputeToppleSteps; at 0 the banner would go down in a single
    // step.
    s0->m_nStepZ = 4;
    for (int i : {1, 3}) {
      (void)DrawTerrain(0, 1);  // kept for the streams' order; the look does not use it
      (void)DrawTerrain(0, 1);
      CTerrainState* s = make({i, true, true, 1000, 1, 0, 3});
      s->m_fAngleX = 45.0f;
      s->m_nStepX = 3;
      s->m_nStepY = 5;
      s->m_nStepZ = 4;
    }
    CTerrainState* s4 = make({4, false, true, 1000, 1, 1, 1});
    s4->m_nStepX = 3;
    s4->m_nStepY = 5;
    s4->m_nStepZ = 4;
    // The draws keep a fixed order: the x angle, one discarded, then the side. The side is 85 or
    // 275, which is 85 degrees either way.
    s4->m_fAngleX = static_cast<float>(DrawTerrain(91, 179));
    (void)DrawTerrain(1, 360);  // drawn and discarded
    s4->m_fAngleY = 0.0f;
    s4->m_fAngleZ = DrawTerrain(0, 1) == 1 ? 85.0f : 275.0f;
    hp = 250;
    loss = 500;
  } else if (w & TERRAIN_CAMP) {
    // With state 0 hidden, no state 1 or 2 and no destructible bit, a camp ends up with
    // m_bAnimated false.
    make({0, false, false, 1000, 1, 0, 0});
    make({3, true, false, 1000, 1, 0, 1});
    make({4, false, false, 1000, 1, 1, 1});
    hp = 1;
    loss = 1;
  } else if (w & TERRAIN_TOWER) {
    make({0, false, false, 1000, 15, 0, 0});
    make({3, false, false, 1000, 15, 0, 0});
    make({4, false, false, 1000, 7, 0, 0});
    hp = 250;
    loss = 100;
  } else if (w & TERRAIN_OBSTACLE) {
    for (int i : {0, 3, 4}) make({i, false, false, 1000, 15, 0, 0});
    hp = 250;
    loss = 1000;
  } else if (w & TERRAIN_TOPPLING) {
    CTerrainState* s0 = make({0, true, true, 1000, 1, 0, 3});
    s0->m_nStepX = 3;
    s0->m_nStepY = 5;
    s0->m_nStepZ = 4;
    CTerrainState* s3 = make({3, true, false, 1000, 1, 0, 3});
    s3->m_fAngleX = static_cast<float>(DrawTerrain(91, 179));
    (void)DrawTerrain(1, 360);  // drawn and discarded
    s3->m_fAngleZ = DrawTerrain(0, 1) == 1 ? 85.0f : 275.0f;
    CTerrainState* s4 = make({4, false, true, 1000, 1, 1, 1});
    // State 4 lies exactly as state 3 fell, so the drawn angles are copied and not drawn again.
    s4->m_fAngleX = s3->m_fAngleX;
    s4->m_fAngleY = s3->m_fAngleY;
    s4->m_fAngleZ = s3->m_fAngleZ;
    s4->m_nStepX = s3->m_nStepX;
    s4->m_nStepY = s3->m_nStepY;
    s4->m_nStepZ = s3->m_nStepZ;
    hp = 250;
    loss = 500;
  } else if (w & TERRAIN_WATER) {
    for (int i : {0, 3, 4}) make({i, false, false, 1000, 1, 0, 0});
  } else if (w & TERRAIN_OIL) {
    make({0, false, false, 1000, 22, 0, 0});
    make({3, false, false, 1000, 22, 0, 0})->m_fAngleX = 80.0f;
    make({4, false, false, 1000, 22, 0, 0})->m_fAngleX = 80.0f;
  } else if (w & TERRAIN_LADDER) {
    make({0, false, false, 1000, 1, 0, 0})->m_fAngleX = 270.0f;
    make({1, false, false, 1000, 1, 0, 0})->m_fAngleX = 21.0f;
    // State 2 repeats the angles of state 0, so a ladder leaving state 1 at 21 degrees goes back
    // to 270.
    CTerrainState* s2 = make({2, false, false, 1000, 1, 0, 0});
    s2->m_fAngleX = m_apStates[0]->m_fAngleX;
    s2->m_fAngleY = m_apStates[0]->m_fAngleY;
    s2->m_fAngleZ = m_apStates[0]->m_fAngleZ;
    m_nClimberRoom = 12;
  } else if (IsCastlePart()) {
    make({0, false, false, 1000, 4, 0, 0})->m_fAngleX = 270.0f;
    make({1, false, false, 1000, 4, 0, 0})->m_fAngleX = 270.0f;
  } else if (w & TERRAIN_BRIDGE) {
    make({0, false, false, 1000, 3, 0, 0})->m_fAngleX = 270.0f;
  } else if (!(w & TERRAIN_LOOSE)) {
    make({0, false, false, 1000, 4, 0, 0})->m_fAngleX = 270.0f;
  }
  m_nHitPoints = hp;
  m_nMoraleLoss = loss;
  m_nState = m_nDamageState = 0;
  // A loose piece matched by no branch above has no state 0, hence the null test and frame 0.
  m_nFrame = m_apStates[0] ? m_apStates[0]->m_nLastFrame : 0;
  m_bAnimated = m_apStates[1] || m_apStates[2] || m_bDestructible ||
                (m_apStates[0] && m_apStates[0]->m_bVisible);
  m_ptRecordPoint = rec.m_ptReference;
}
