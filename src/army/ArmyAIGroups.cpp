// Splitting the army's healthy divisions into a left-wing, a centre and a right-wing group in
// proportions fixed by the stance and the number of divisions, after setting a reserve aside and
// marking the lord's division, the weak ones and the late arrivals. The groups live in the
// divisions' order-flags words until the next army order.
#include <cmath>
#include <cstdint>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "command/Division.h"

namespace {

struct SGroupCounts {
  int left = 0, centre = 0, right = 0;
};

enum class EGroupSide { Left, Centre, Right };

void GroupsAdd(SGroupCounts& c, EGroupSide side) {
  (side == EGroupSide::Left ? c.left : side == EGroupSide::Centre ? c.centre : c.right) += 1;
}

// Hostile strength of the three strips (each + 1).
struct SStrips {
  int64_t HL, HC, HR;
  bool LeftGreatest() const { return HL > HC && HL > HR; }
  bool CentreGreatest() const { return HC > HL && HC > HR; }
  bool RightGreatest() const { return HR > HL && HR > HC; }
};

// A row of a stance table: the counts for n, and the side the extra division takes (none when
// the row has no extra).
struct SGroupRow {
  int left, centre, right;
  int extra;  // 0 none, 1 the row's first clause, 2 its second
};

SGroupCounts GroupsFromTable(const SGroupRow (&rows)[11], int n, const SStrips& h,
                             EGroupSide (*extra)(int clause, int n, const SStrips& h)) {
  SGroupCounts c;
  if (n < 1) return c;
  const SGroupRow& row = rows[(n > 11 ? 11 : n) - 1];
  c.left = row.left;
  c.centre = row.centre;
  c.right = row.right;
  if (row.extra) GroupsAdd(c, extra(row.extra, n, h));
  return c;
}

SGroupCounts GroupsAttackAll(int n, const SStrips& h) {
  const int q = n / 3;
  SGroupCounts c{q, q, q};
  const int r = n - 3 * q;
  if (r == 1) {
    GroupsAdd(c, h.CentreGreatest() ? EGroupSide::Centre
                 : h.HR > h.HL      ? EGroupSide::Right
                                    : EGroupSide::Left);
  } else if (r == 2) {
    if (h.HC < h.HR && h.HC < h.HL) {
      GroupsAdd(c, EGroupSide::Left);
      GroupsAdd(c, EGroupSide::Right);
    } else {
      GroupsAdd(c, EGroupSide::Centre);
      GroupsAdd(c, h.HR >= h.HL ? EGroupSide::Right : EGroupSide::Left);
    }
  }
  return c;
}

SGroupCounts GroupsDefend(int n, const SStrips& h) {
  const int q = n / 3;
  SGroupCounts c{q, q, q};
  const int r = n - 3 * q;
  if (r == 1) {
    GroupsAdd(c, h.LeftGreatest() ? EGroupSide::Left
                 : h.HR > h.HC    ? EGroupSide::Right
                                  : EGroupSide::Centre);
  } else if (r == 2) {
    GroupsAdd(c, EGroupSide::Centre);
    GroupsAdd(c, h.HL > h.HR ? EGroupSide::Left : EGroupSide::Right);
  }
  return c;
}

// Extra clauses: clause 1 belongs to rows 3, 6 and 10 (and 9 in the press tables), clause 2 to
// rows 7 and 11.
EGroupSide GroupsCentreExtra(int clause, int n, const SStrips& h) {
  if (n == 3) return h.HL > h.HR ? EGroupSide::Left : EGroupSide::Right;
  if (clause == 1)
    return h.CentreGreatest() ? EGroupSide::Centre
           : h.HR > h.HL      ? EGroupSide::Right
                              : EGroupSide::Left;
  return h.HR > h.HL ? EGroupSide::Right : EGroupSide::Left;
}

EGroupSide GroupsLeftExtra(int clause, int n, const SStrips& h) {
  if (n == 3) return h.HC > h.HR ? EGroupSide::Centre : EGroupSide::Right;
  if (clause == 1)
    return h.LeftGreatest() ? EGroupSide::Left
           : h.HR > h.HC    ? EGroupSide::Right
                            : EGroupSide::Centre;
  return h.HR > h.HC ? EGroupSide::Right : EGroupSide::Centre;
}

EGroupSide GroupsRightExtra(int clause, int n, const SStrips& h) {
  if (n == 3) return h.HL >= h.HC ? EGroupSide::Left : EGroupSide::Centre;
  if (clause == 1)
    return h.RightGreatest() ? EGroupSide::Right
           : h.HL > h.HC     ? EGroupSide::Left
                             : EGroupSide::Centre;
  return h.HL > h.HC ? EGroupSide::Left : EGroupSide::Centre;
}

EGroupSide GroupsPressLeftExtra(int, int n, const SStrips& h) {
  if (n == 3) return h.HC > h.HR ? EGroupSide::Centre : EGroupSide::Right;
  return h.LeftGreatest() ? EGroupSide::Left : EGroupSide::Centre;
}

// The press-right rows test the left strip's strength (as the press-left rows do), and row 3
// compares the centre with the right strip.
EGroupSide GroupsPressRightExtra(int, int n, const SStrips& h) {
  if (n == 3) return h.HC > h.HR ? EGroupSide::Right : EGroupSide::Centre;
  return h.LeftGreatest() ? EGroupSide::Right : EGroupSide::Centre;
}

constexpr SGroupRow kGroupsCentre[11] = {{0, 1, 0, 0}, {0, 2, 0, 0}, {0, 2, 0, 1}, {1, 2, 1, 0},
                                         {1, 3, 1, 0}, {1, 3, 1, 1}, {1, 4, 1, 2}, {2, 4, 2, 0},
                                         {2, 5, 2, 0}, {2, 5, 2, 1}, {2, 6, 2, 2}};
constexpr SGroupRow kGroupsLeft[11] = {{1, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 1}, {2, 1, 1, 0},
                                       {3, 1, 1, 0}, {3, 1, 1, 1}, {4, 1, 1, 2}, {4, 2, 2, 0},
                                       {5, 2, 2, 0}, {5, 2, 2, 1}, {6, 2, 2, 2}};
constexpr SGroupRow kGroupsRight[11] = {{0, 0, 1, 0}, {0, 0, 2, 0}, {0, 0, 2, 1}, {1, 1, 2, 0},
                                        {1, 1, 3, 0}, {1, 1, 3, 1}, {1, 1, 4, 2}, {2, 2, 4, 0},
                                        {2, 2, 5, 0}, {2, 2, 5, 1}, {2, 2, 6, 2}};
constexpr SGroupRow kGroupsPressLeft[11] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 1}, {2, 1, 1, 0},
                                            {3, 1, 1, 0}, {3, 1, 1, 1}, {4, 2, 1, 0}, {4, 2, 2, 0},
                                            {4, 2, 2, 1}, {5, 2, 2, 1}, {6, 3, 2, 0}};
constexpr SGroupRow kGroupsPressRight[11] = {{0, 0, 1, 0}, {0, 1, 1, 0}, {0, 1, 1, 1}, {1, 1, 2, 0},
                                             {1, 1, 3, 0}, {1, 1, 3, 1}, {1, 2, 4, 0}, {2, 2, 4, 0},
                                             {2, 2, 4, 1}, {2, 2, 5, 1}, {2, 3, 6, 0}};

bool GroupsIsNear(double d) { return d <= 11.25 || d >= 348.75; }

// Hands out count divisions of the candidates, largest coordinate first, with the group value.
void GroupsHandOut(CDivList& candidates, int count, bool bByY, uint32_t dwGroup) {
  for (int i = 0; i < count; ++i) {
    CDivision* d = bByY ? candidates.RemoveHighestY() : candidates.RemoveHighestX();
    if (!d) return;
    d->m_dwOrderFlags =
        (d->m_dwOrderFlags & DIV_FLAG_RESERVE) ? (dwGroup | DIV_FLAG_RESERVE) : dwGroup;
  }
}

// The group counts for the stance and n candidates by the hostile strength of the strips.
SGroupCounts GroupsCounts(const CArmy& army, uint32_t dwStance, int nDivisions) {
  SStrips h{1, 1, 1};
  for (int c = 0; c < ARMY_SECTOR_COLUMNS; ++c) {
    h.HL += static_cast<int64_t>(army.m_anSectorHostile[0][c]) + army.m_anSectorHostile[1][c];
    h.HC += static_cast<int64_t>(army.m_anSectorHostile[2][c]) + army.m_anSectorHostile[3][c];
    h.HR += static_cast<int64_t>(army.m_anSectorHostile[4][c]) + army.m_anSectorHostile[5][c];
  }
  SGroupCounts c;
  switch (dwStance) {
    case ARMY_STANCE_ATTACK_ALL:
      c = GroupsAttackAll(nDivisions, h);
      break;
    case ARMY_STANCE_DEFEND:
      c = GroupsDefend(nDivisions, h);
      break;
    case ARMY_STANCE_ATTACK_CENTRE:
      c = GroupsFromTable(kGroupsCentre, nDivisions, h, GroupsCentreExtra);
      break;
    case ARMY_STANCE_ATTACK_LEFT:
      c = GroupsFromTable(kGroupsLeft, nDivisions, h, GroupsLeftExtra);
      break;
    case ARMY_STANCE_ATTACK_RIGHT:
      c = GroupsFromTable(kGroupsRight, nDivisions, h, GroupsRightExtra);
      break;
    case ARMY_STANCE_PRESS_LEFT:
      c = GroupsFromTable(kGroupsPressLeft, nDivisions, h, GroupsPressLeftExtra);
      break;
    case ARMY_STANCE_PRESS_RIGHT:
      c = GroupsFromTable(kGroupsPressRight, nDivisions, h, GroupsPressRightExtra);
      break;
    default:
      break;
  }
  return c;
}

}  // namespace

void CArmy::AssignDivisionGroups(uint32_t dwStance) {
  if (dwStance == ARMY_STANCE_MOP_UP) {
    for (CDivision* d : m_listDivisions.m_lstDivisions) d->m_dwOrderFlags = DIV_FLAG_FREE_HUNT;
    return;
  }
  switch (dwStance) {
    case ARMY_STANCE_ATTACK_ALL:
    case ARMY_STANCE_ATTACK_CENTRE:
    case ARMY_STANCE_ATTACK_LEFT:
    case ARMY_STANCE_ATTACK_RIGHT:
    case ARMY_STANCE_PRESS_LEFT:
    case ARMY_STANCE_PRESS_RIGHT:
    case ARMY_STANCE_DEFEND:
      break;
    default:
      return;
  }

  CDivList candidates;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_bWithdrawn) continue;
    if (d->m_nDivID >= 12) {
      d->m_dwOrderFlags = DIV_FLAG_EXTRA | DIV_FLAG_FREE_HUNT;
    } else if (d->m_nDivID == 0) {
      d->m_dwOrderFlags = DIV_FLAG_HELD_BACK;
    } else if (d->GetStrengthRatio(false) >= 0.35) {
      d->m_bOrdersDone = true;
      candidates.AddTail(d);
    } else {
      d->m_dwOrderFlags = DIV_FLAG_WEAK;
    }
  }
  int n = static_cast<int>(candidates.m_lstDivisions.size());

  // The reserve stays near the centre of the rear band.
  const int k = GetReserveDivisionCount(dwStance, n);
  const CPoint2i rear = m_aZoneRects[0].GetCentre();
  for (int i = 0; i < k && !candidates.IsEmpty(); ++i) {
    if (CDivision* d = candidates.RemovePreferred(rear))
      d->m_dwOrderFlags = DIV_FLAG_HOLD | DIV_FLAG_HELD_BACK | DIV_FLAG_STANDBY;
    --n;
  }

  const SGroupCounts counts = GroupsCounts(*this, dwStance, n);
  const double heading = m_Facing.GetHeading();
  const bool byY =
      GroupsIsNear(std::fabs(heading - 90.0)) || GroupsIsNear(std::fabs(heading - 270.0));
  // Largest coordinate first: by y the right group first when facing east (south is its right),
  // the left group first when facing west; by x the right group first when facing north, else
  // the left group first.
  struct {
    int count;
    uint32_t group;
  } order[3];
  if (GroupsIsNear(std::fabs(heading - 90.0)) || GroupsIsNear(std::fabs(heading - 0.0))) {
    order[0] = {counts.right, DIV_GROUP_RIGHT};
    order[2] = {counts.left, DIV_GROUP_LEFT};
  } else {
    order[0] = {counts.left, DIV_GROUP_LEFT};
    order[2] = {counts.right, DIV_GROUP_RIGHT};
  }
  order[1] = {counts.centre, DIV_GROUP_CENTRE};
  for (const auto& o : order) GroupsHandOut(candidates, o.count, byY, o.group);
}
