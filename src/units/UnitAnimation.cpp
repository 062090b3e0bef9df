// The unit's sprite animation: the frame ranges of its type and civilization, and the stepping of
// the shown frame inside the range its behaviour plays.
#include <algorithm>
#include <cstring>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {

// One sheet layout: a first and last frame for each range, in the order given below. A pair whose
// first frame is the larger, such as 10, 1, is stepped downwards, so code that reads a pair must
// not assume ascending order.
struct CAnimRow {
  int8_t anRanges[UNIT_ANIM_RANGE_VALUES];
  int32_t nFrameStep;
  bool bLarge;
};

// Pairs: walk, run, two movement poses, march, attack 1, attack 2, attack 3 / shoot, stand, die,
// fall to death, climb.
constexpr CAnimRow kAnimMelee = {{1, 10, 1, 10, 10, 1, 11, 20, 11, 20, 21, 30, 21, 30, 23, 28, 0,
                                  0, 31, 40, 31, 40, 1, 10},
                                 16, true};
constexpr CAnimRow kAnimType3Civ8 = {{1, 10, 31, 40, 40, 31, 11, 20, 1, 10, 21, 30, 21, 30, 30, 21,
                                      0, 0, 41, 50, 41, 50, 1, 10},
                                     8, false};
constexpr CAnimRow kAnimType3Civ1Or9 = {{1, 10, 31, 40, 40, 31, 11, 20, 11, 20, 21, 30, 23, 28, 28,
                                         23, 0, 0, 41, 50, 41, 50, 1, 10},
                                        8, false};
// Falling (55 to 64) and climbing (51 to 54) have frames of their own here, while kAnimType4
// reuses its dying and walking frames for them.
constexpr CAnimRow kAnimClimbing = {{1, 10, 31, 40, 40, 31, 11, 20, 11, 20, 21, 30, 23, 28, 28, 23,
                                     0, 0, 41, 50, 55, 64, 51, 54},
                                    8, false};
constexpr CAnimRow kAnimType3Other = {{1, 10, 35, 44, 44, 35, 11, 20, 1, 10, 21, 34, 24, 32, 32, 25,
                                       0, 0, 45, 54, 45, 54, 1, 10},
                                      8, false};
constexpr CAnimRow kAnimType4 = {{1, 10, 31, 40, 40, 31, 11, 20, 11, 20, 21, 30, 23, 28, 28, 23, 0,
                                  0, 41, 50, 41, 50, 1, 10},
                                 8, false};
constexpr CAnimRow kAnimType5Civ1 = {{1, 10, 35, 44, 44, 35, 11, 20, 11, 20, 21, 34, 23, 31, 25, 31,
                                      0, 0, 45, 54, 45, 54, 1, 10},
                                     8, false};
constexpr CAnimRow kAnimType6 = {{1, 10, 1, 10, 10, 1, 1, 10, 1, 10, 11, 20, 11, 20, 11, 20, 0, 0,
                                  21, 30, 21, 32, 1, 10},
                                 8, false};
constexpr CAnimRow kAnimType6Climbing = {{1, 10, 1, 10, 10, 1, 1, 10, 1, 10, 11, 20, 11, 20, 11, 20,
                                          0, 0, 21, 30, 35, 44, 31, 34},
                                         8, false};
// Frames count from 0 in this row, and dying (10 to 19) lies before the attacks (20 to 34).
constexpr CAnimRow kAnimType8 = {{0, 9, 0, 9, 9, 0, 0, 9, 0, 9, 20, 34, 20, 34, 20, 34, 0, 0, 10,
                                  19, 10, 19, 0, 9},
                                 16, true};
constexpr CAnimRow kAnimType9 = {{1, 10, 1, 10, 10, 1, 1, 10, 1, 10, 11, 40, 11, 40, 10, 1, 0, 0,
                                  41, 50, 41, 50, 1, 10},
                                 8, false};

// The Ulvo and Pemra sheets of civilization 6 have the climbing rows for types 4 and 6.
bool HasClimbingSheets() { return (g_dwGameFlags & (GAMEFLAG_ULVO | GAMEFLAG_PEMRA)) != 0; }

// Civilization matters for types 3 to 6 only. Rows are shared across types, so an edit to
// kAnimType3Civ8 or kAnimClimbing also changes type 5.
const CAnimRow* FindAnimRow(int nType, int nCivilization) {
  switch (nType) {
    case 0:
    case 1:
    case 2:
    case 7:
      return &kAnimMelee;
    case 3:
      if (nCivilization == 8) return &kAnimType3Civ8;
      if (nCivilization == 1 || nCivilization == 9) return &kAnimType3Civ1Or9;
      if (nCivilization == 6) return &kAnimClimbing;
      return &kAnimType3Other;
    case 4:
      return nCivilization == 6 && HasClimbingSheets() ? &kAnimClimbing : &kAnimType4;
    case 5:
      if (nCivilization == 8) return &kAnimType3Civ8;
      if (nCivilization == 1) return &kAnimType5Civ1;
      return &kAnimClimbing;
    case 6:
      return nCivilization == 6 && HasClimbingSheets() ? &kAnimType6Climbing : &kAnimType6;
    case 8:
      return &kAnimType8;
    case 9:
      return &kAnimType9;
    default:
      return nullptr;
  }
}

}  // namespace

// Each output pointer may be null when the caller does not need that value. For an unknown type
// nothing is written, so the caller's old values stay. pRanges needs room for
// UNIT_ANIM_RANGE_VALUES entries.
bool CUnit::GetAnimationRangesOf(int nType, int nCivilization, int8_t* pRanges,
                                 int32_t* pFrameStep, bool* pLarge) {
  const CAnimRow* pRow = FindAnimRow(nType, nCivilization);
  if (!pRow) return false;
  if (pRanges) std::memcpy(pRanges, pRow->anRanges, sizeof pRow->anRanges);
  if (pFrameStep) *pFrameStep = pRow->nFrameStep;
  if (pLarge) *pLarge = pRow->bLarge;
  return true;
}

void CUnit::SetupAnimationRanges() {
  // Cleared first because a failed lookup writes nothing. A unit without an army is looked up as
  // civilization 0, which gives type 3 the kAnimType3Other row.
  m_bLargeSprite = false;
  // A type without a row keeps its ranges and frame step.
  (void)GetAnimationRangesOf(m_nUnitType, m_pArmy ? m_pArmy->m_eCivilization : 0, m_aAnimRanges,
                             &m_nAnimFrameStep, &m_bLargeSprite);
}

// Both ends count as inside. The pair must ascend: for 10, 1 no frame can pass both tests.
bool CUnit::IsFrameInRange(int8_t nFirst, int8_t nLast) const {
  return nFirst <= m_nAnimFrame && m_nAnimFrame <= nLast;
}

// Moves the shown frame on by at most one step per call. The order matters: range entry, then a
// pending hold, then falling, then random holds, then the normal step. A frame left over from
// another range is therefore replaced even while a hold is running.
void CUnit::StepAnimation(int nFirst, int nLast) {
  // A frame outside the span of the range starts the range at its first frame; a range stored
  // (or passed) downwards so plays from its first frame down to its last.
  if (m_nAnimFrame < std::min(nFirst, nLast) || m_nAnimFrame > std::max(nFirst, nLast))
    m_nAnimFrame = nFirst;
  if (m_nAnimHold > 0) {
    --m_nAnimHold;
    return;
  }
  const bool bIrda = GAME_IsIrda();
  // Drawn before the falling branch, so under Irda a falling unit uses up a random number as well;
  // a held frame returns earlier and draws none. The 0 of the other variants is never tested.
  const int r = bIrda ? RandomInt(1, 100, 0, __FILE__, __LINE__) : 0;

  // While falling, the unit's own fall range drives the frame and the height above ground decides
  // the ending, so nFirst and nLast have no further effect.
  if (m_dwStateFlags & UNIT_STATE_FALLING) {
    const int nFallFirst = m_aAnimRanges[UNIT_ANIM_FALL * 2];
    const int nFallLast = m_aAnimRanges[UNIT_ANIM_FALL * 2 + 1];
    const double g =
        m_pBattlefield ? m_pBattlefield->GetAltitudeAt(m_ptPosition, false, true, this, 1) : 0.0;
    // Within 3 units of the ground the landing frames take over. For a fall range of 31 to 40, a
    // unit still above the ground shows 39, and one at or below it shows 40.
    if (g + 3.0 > m_dAltitude) {
      m_nAnimFrame = g < m_dAltitude ? nFallLast - 1 : nFallLast;
      return;
    }
    // Higher up the frame stops at the eighth of the range, 38 for 31 to 40, so a long drop waits
    // there for the ground.
    if (m_nAnimFrame < nFallFirst + 7) ++m_nAnimFrame;
    return;
  }

  const int f = m_nAnimFrame;
  if (bIrda) {
    const int nDieFirst = m_aAnimRanges[UNIT_ANIM_DIE * 2];
    const int nDieLast = m_aAnimRanges[UNIT_ANIM_DIE * 2 + 1];
    // Strictly inside the middle of the dying range, for 31 to 40 the frames 34 to 37, a draw
    // below 20 delays the step. A hold of 2 makes this call and the next two leave the frame
    // alone.
    if (nDieFirst + 2 < f && f < nDieLast - 2 && r < 20) {
      m_nAnimHold = 2;
      return;
    }
    // Any other frame can pause too, but more rarely and for one further call.
    if (r < 3) {
      m_nAnimHold = 1;
      return;
    }
  }

  // An ascending range loops: in 21 to 30, frame 29 leads to 30 and 30 back to 21. A descending
  // one such as 30, 21 counts down, 30 leading to 29.
  if (nFirst <= nLast)
    m_nAnimFrame = nFirst <= f && f < nLast ? f + 1 : nFirst;
  else
    m_nAnimFrame = nLast < f && f <= nFirst ? f - 1 : nLast;
}
