// The roaming hazard: a creature that, once a battle has one, wanders toward the nearest
// division and strikes the units that come near it. It kills, so it is a rule of the battle and
// runs in the battle's frame with stream 0; the battle mode only shows it where it stands. No
// battle data places one yet, so a battle without it skips the step.
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "units/Unit.h"

namespace {
// Half-sides of the square the hazard strikes in: while roaming, and once it has found units.
constexpr int kRoamingReach = 100;
constexpr int kStrikingReach = 300;
// The hazard walks this far a frame, and looks this far for a division.
constexpr int kStep = 8;
constexpr int kSearch = 10000;
// One unit in twenty near it falls each frame (draws of 5 or less of 100).
constexpr int kKillChance = 5;

// Every unit but the army's and the divisions' generals draws; the unlucky ones fall.
void KillAtRandom(const CUnitList& units) {
  for (CUnit* u : units.m_lstUnits) {
    if (u->IsArmyCommander() || u->IsDivisionGeneral()) continue;
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) <= kKillChance) u->m_nStrength = -10;
  }
}
}  // namespace

void CBattlefield::UpdateRoamingHazard() {
  CRoamingHazard& h = m_RoamingHazard;
  if (!h.m_bPresent) return;
  const CPoint2i p = h.m_ptPosition;
  const int reach = h.m_bRoaming ? kRoamingReach : kStrikingReach;
  CUnitList a, b;
  GetUnitsInRect(CRect2i(p.m_nX - reach, p.m_nY - reach, p.m_nX + reach, p.m_nY + reach), &a, &b,
                 0);
  if (a.IsEmpty() && b.IsEmpty()) {
    h.m_bRoaming = true;
    const CDivision* n = m_Divisions.FindNearest(p, COrientation(), true, true, kSearch, -1, 360);
    if (!n) return;
    CPoint2i d(n->m_ptPosition.m_nX - p.m_nX, n->m_ptPosition.m_nY - p.m_nY);
    if (d.m_nX <= kStep && d.m_nX >= -kStep && d.m_nY <= kStep && d.m_nY >= -kStep) return;
    d = CPoint2i::MakeScaledDirection(d, kStep);
    h.m_ptPosition = CPoint2i(p.m_nX + d.m_nX, p.m_nY + d.m_nY);
    h.m_fHeading = 180.0f - d.GetOrientation(false).GetHeading();
    return;
  }
  h.m_bRoaming = false;
  KillAtRandom(a);
  KillAtRandom(b);
}
