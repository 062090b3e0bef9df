#include <gtest/gtest.h>

#include <vector>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "support/ScopedGlobals.h"

namespace {

struct SCounts {
  int left, centre, right;
  bool operator==(const SCounts& o) const {
    return left == o.left && centre == o.centre && right == o.right;
  }
};

std::ostream& operator<<(std::ostream& os, const SCounts& c) {
  return os << "(" << c.left << ", " << c.centre << ", " << c.right << ")";
}

// Army 0 (facing east unless told otherwise) with n healthy candidate divisions numbered 1..n
// standing from north to south, and the hostile strength of its three strips.
class ArmyAIGroupsTest : public ::testing::Test {
 protected:
  CArmy& A() { return m_f->Army(0); }
  std::vector<CDivision*> Build(int n, int64_t HL, int64_t HC, int64_t HR, float facing = 90.0f) {
    m_f = std::make_unique<ArmyAIField>(facing, 270.0f);
    A().m_bSideA = true;  // no reserve
    std::vector<CDivision*> ds;
    for (int i = 1; i <= n; ++i) ds.push_back(AddHealthy(i, CPoint2i(1000, 100 + 150 * i)));
    for (auto& row : A().m_anSectorHostile)
      for (int32_t& v : row) v = 0;
    A().m_anSectorHostile[1][3] = static_cast<int32_t>(HL);
    A().m_anSectorHostile[2][3] = static_cast<int32_t>(HC);
    A().m_anSectorHostile[5][3] = static_cast<int32_t>(HR);
    return ds;
  }
  CDivision* AddHealthy(int nDivID, const CPoint2i& pt) {
    CDivision* d = m_f->AddDivision(0, nDivID, pt, 0, 1);
    d->m_nInitialStrength = d->GetCombatStrength(true, true);
    d->m_bOrdersDone = false;
    return d;
  }
  SCounts Count() const {
    SCounts c{0, 0, 0};
    for (const CDivision* d : m_f->Army(0).m_listDivisions.m_lstDivisions) {
      const uint32_t g = d->m_dwOrderFlags & ~DIV_FLAG_RESERVE;
      c.left += g == DIV_GROUP_LEFT;
      c.centre += g == DIV_GROUP_CENTRE;
      c.right += g == DIV_GROUP_RIGHT;
    }
    return c;
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  std::unique_ptr<ArmyAIField> m_f;
};

TEST_F(ArmyAIGroupsTest, CountsByStanceAndStripStrength) {
  struct {
    uint32_t stance;
    int n;
    int64_t HL, HC, HR;
    SCounts expected;
  } cases[] = {
      {ARMY_STANCE_ATTACK_ALL, 4, 5, 5, 5, {2, 1, 1}},
      {ARMY_STANCE_ATTACK_ALL, 4, 5, 9, 5, {1, 2, 1}},
      {ARMY_STANCE_ATTACK_ALL, 4, 5, 5, 6, {1, 1, 2}},
      {ARMY_STANCE_ATTACK_ALL, 5, 5, 1, 5, {2, 1, 2}},
      {ARMY_STANCE_ATTACK_ALL, 5, 3, 3, 5, {1, 2, 2}},
      {ARMY_STANCE_ATTACK_ALL, 5, 6, 7, 5, {2, 2, 1}},
      {ARMY_STANCE_ATTACK_ALL, 6, 0, 0, 0, {2, 2, 2}},
      {ARMY_STANCE_DEFEND, 4, 9, 5, 5, {2, 1, 1}},
      {ARMY_STANCE_DEFEND, 4, 5, 5, 6, {1, 1, 2}},
      {ARMY_STANCE_DEFEND, 4, 5, 6, 6, {1, 2, 1}},
      {ARMY_STANCE_DEFEND, 5, 6, 0, 5, {2, 2, 1}},
      {ARMY_STANCE_DEFEND, 5, 5, 0, 5, {1, 2, 2}},
      {ARMY_STANCE_ATTACK_CENTRE, 3, 6, 0, 5, {1, 2, 0}},
      {ARMY_STANCE_ATTACK_CENTRE, 6, 0, 9, 0, {1, 4, 1}},
      {ARMY_STANCE_ATTACK_CENTRE, 6, 2, 1, 3, {1, 3, 2}},
      {ARMY_STANCE_ATTACK_CENTRE, 11, 2, 0, 3, {2, 6, 3}},
      {ARMY_STANCE_ATTACK_LEFT, 3, 0, 5, 4, {2, 1, 0}},
      {ARMY_STANCE_ATTACK_LEFT, 7, 0, 4, 5, {4, 1, 2}},
      {ARMY_STANCE_ATTACK_LEFT, 10, 9, 0, 0, {6, 2, 2}},
      {ARMY_STANCE_ATTACK_RIGHT, 3, 4, 4, 0, {1, 0, 2}},
      {ARMY_STANCE_ATTACK_RIGHT, 3, 3, 4, 0, {0, 1, 2}},
      {ARMY_STANCE_ATTACK_RIGHT, 7, 4, 4, 0, {1, 2, 4}},
      {ARMY_STANCE_ATTACK_RIGHT, 6, 0, 0, 9, {1, 1, 4}},
      {ARMY_STANCE_PRESS_LEFT, 2, 0, 0, 0, {1, 1, 0}},
      {ARMY_STANCE_PRESS_LEFT, 9, 9, 0, 0, {5, 2, 2}},
      {ARMY_STANCE_PRESS_LEFT, 9, 0, 0, 9, {4, 3, 2}},
      {ARMY_STANCE_PRESS_LEFT, 11, 0, 0, 0, {6, 3, 2}},
      // Press right: rows 6, 9 and 10 test the left strip; row 3 the centre against the right.
      {ARMY_STANCE_PRESS_RIGHT, 3, 0, 5, 4, {0, 1, 2}},
      {ARMY_STANCE_PRESS_RIGHT, 3, 0, 4, 5, {0, 2, 1}},
      {ARMY_STANCE_PRESS_RIGHT, 6, 9, 0, 0, {1, 1, 4}},
      {ARMY_STANCE_PRESS_RIGHT, 6, 0, 0, 9, {1, 2, 3}},
      {ARMY_STANCE_PRESS_RIGHT, 11, 0, 0, 0, {2, 3, 6}},
  };
  for (const auto& c : cases) {
    Build(c.n, c.HL, c.HC, c.HR);
    A().AssignDivisionGroups(c.stance);
    EXPECT_EQ(Count(), c.expected) << "stance " << c.stance << " n " << c.n << " HL " << c.HL
                                   << " HC " << c.HC << " HR " << c.HR;
  }
}

TEST_F(ArmyAIGroupsTest, MarksLateLordWeakAndDestroyedDivisions) {
  std::vector<CDivision*> ds = Build(2, 0, 0, 0);
  CDivision* lord = AddHealthy(0, {1000, 50});
  CDivision* late = AddHealthy(12, {1000, 60});
  CDivision* weak = AddHealthy(3, {1000, 70});
  weak->m_nInitialStrength *= 3;  // a third left
  CDivision* gone = AddHealthy(4, {1000, 80});
  gone->m_bWithdrawn = true;
  gone->m_dwOrderFlags = 0x777;
  ds[0]->m_dwOrderFlags = DIV_FLAG_RESERVE | DIV_GROUP_RIGHT;
  A().AssignDivisionGroups(ARMY_STANCE_ATTACK_ALL);
  EXPECT_EQ(lord->m_dwOrderFlags, 256u);
  EXPECT_EQ(late->m_dwOrderFlags, 0x808u);
  EXPECT_EQ(weak->m_dwOrderFlags, 512u);
  EXPECT_EQ(gone->m_dwOrderFlags, 0x777u);
  // Two candidates with equal strips: centre and right; the southern one (larger y) is handed
  // out first, to the right group; the reserve bit stays with a group value.
  EXPECT_EQ(ds[1]->m_dwOrderFlags, DIV_GROUP_RIGHT);
  EXPECT_EQ(ds[0]->m_dwOrderFlags, DIV_FLAG_RESERVE | DIV_GROUP_CENTRE);
  EXPECT_TRUE(ds[0]->m_bOrdersDone && ds[1]->m_bOrdersDone);
  EXPECT_FALSE(weak->m_bOrdersDone);

  // Mop-up marks every division, the destroyed and the lord's included.
  A().AssignDivisionGroups(ARMY_STANCE_MOP_UP);
  for (const CDivision* d : A().m_listDivisions.m_lstDivisions) EXPECT_EQ(d->m_dwOrderFlags, 8u);
  // A stance without groups changes nothing.
  A().AssignDivisionGroups(ARMY_STANCE_NONE);
  for (const CDivision* d : A().m_listDivisions.m_lstDivisions) EXPECT_EQ(d->m_dwOrderFlags, 8u);
}

TEST_F(ArmyAIGroupsTest, ReserveTakesSevenThenElevenWhateverTheirPlace) {
  Build(0, 0, 0, 0);
  CDivision* d[5];
  for (int i = 0; i < 5; ++i) d[i] = AddHealthy(7 + i, {200 + 400 * i, 1200});
  // Cautious, decision mode 2: 5 candidates keep 2 back, no roll.
  A().m_bSideA = false;
  A().m_nDecisionMode = 2;
  A().m_nTemperament = 1;
  A().AssignDivisionGroups(ARMY_STANCE_ATTACK_ALL);
  EXPECT_EQ(d[0]->m_dwOrderFlags, 0x4101u) << "division 7";
  EXPECT_EQ(d[4]->m_dwOrderFlags, 0x4101u) << "division 11";
  EXPECT_EQ(Count(), (SCounts{1, 1, 1}));
}

TEST_F(ArmyAIGroupsTest, HandOutFollowsTheFacing) {
  struct {
    float facing;
    std::vector<CPoint2i> places;  // candidates 1, 2, 3
    std::vector<uint32_t> groups;  // what each gets
  } cases[] = {
      // Facing 100 (by y, right first): the southernmost to the right.
      {100.0f,
       {{500, 900}, {400, 300}, {300, 2000}},
       {DIV_GROUP_CENTRE, DIV_GROUP_LEFT, DIV_GROUP_RIGHT}},
      // Facing 270 (by y, left first): the southernmost to the left.
      {270.0f,
       {{500, 900}, {400, 300}, {300, 2000}},
       {DIV_GROUP_CENTRE, DIV_GROUP_RIGHT, DIV_GROUP_LEFT}},
      // Facing 0 (by x, right first): the easternmost to the right.
      {0.0f,
       {{500, 900}, {400, 300}, {300, 2000}},
       {DIV_GROUP_RIGHT, DIV_GROUP_CENTRE, DIV_GROUP_LEFT}},
      // Facing 45 (by x, left first): the easternmost to the left.
      {45.0f,
       {{500, 900}, {400, 300}, {300, 2000}},
       {DIV_GROUP_LEFT, DIV_GROUP_CENTRE, DIV_GROUP_RIGHT}},
      // Equal coordinates: the later division goes first.
      {0.0f,
       {{500, 900}, {500, 300}, {500, 2000}},
       {DIV_GROUP_LEFT, DIV_GROUP_CENTRE, DIV_GROUP_RIGHT}},
  };
  for (const auto& c : cases) {
    Build(0, 0, 0, 0, c.facing);
    std::vector<CDivision*> ds;
    for (size_t i = 0; i < c.places.size(); ++i)
      ds.push_back(AddHealthy(static_cast<int>(i) + 1, c.places[i]));
    A().AssignDivisionGroups(ARMY_STANCE_ATTACK_ALL);
    for (size_t i = 0; i < ds.size(); ++i)
      EXPECT_EQ(ds[i]->m_dwOrderFlags, c.groups[i])
          << "facing " << c.facing << " division " << i + 1;
  }
}

}  // namespace
