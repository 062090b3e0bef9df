#include <gtest/gtest.h>

#include "command/DivisionOrderFixture.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"

namespace {

// A single battalion goes to the point 20 short of the target on both axes, with the order's
// heading; the fixed offset still costs two draws of stream 0.
TEST_F(DivisionOrderTest, SingleBattalionTakesTheOffsetPoint) {
  CDivision* d = MakeDivision(1, 1, 10);
  SeedRandomStream(0, 77);
  const COrder o(__LINE__, __FILE__, ORDER_ATTACK, CPoint2i(1000, 1000), 5, COrientation(360, 90),
                 ORDER_NEW, -1);
  d->StartOrder(o);
  const int nNext = RandomInt(1, 1000000, 0, __FILE__, __LINE__);
  SeedRandomStream(0, 77);
  (void)RandomInt(1, 1, 0, __FILE__, __LINE__);
  (void)RandomInt(1, 1, 0, __FILE__, __LINE__);
  EXPECT_EQ(RandomInt(1, 1000000, 0, __FILE__, __LINE__), nNext);

  const CBattalion* b = Battalions(d)[0];
  EXPECT_EQ(b->m_Order.GetType(), 2);
  EXPECT_EQ(b->m_Order.GetTargetPoint(), CPoint2i(980, 980));
  EXPECT_EQ(b->m_Order.m_Orientation.GetHeading(), 90.0f);
  EXPECT_EQ(b->m_Order.m_nFormationID, 15);
  EXPECT_EQ(d->m_pFormation, Formation(5));
}

// Two battalions in formation slots: the battalion type word and the formation the slots come
// from, by order type, formation and division type. Formation 6 is linked from 5; formation 5
// (the only scaled one, x 1.25) puts battalion 1 at (-125, 0), the others at (-100, 0).
TEST_F(DivisionOrderTest, OrderStartChoosesTheSlotFormation) {
  m_set.m_DivFormations.m_lstFormations.push_back(new CDivFormation(9));
  Formation(9)->m_anBattFormationIDs[0] = Formation(9)->m_anBattFormationIDs[1] = 19;
  const struct {
    const char* pszCase;
    uint32_t dwVariant;
    int nDivType;
    int nType;
    int nFormation;
    int nWantBattType;
    int nWantSlots;
  } cases[] = {
      {"attack: linked-from", GAMEFLAG_BRASK, 0, ORDER_ATTACK, 6, 2, 5},
      {"retreat: not linked-from", GAMEFLAG_BRASK, 0, ORDER_RETREAT, 6, 4096, 6},
      {"retreat: first linked", GAMEFLAG_BRASK, 0, ORDER_RETREAT, 5, 4096, 6},
      {"move", GAMEFLAG_BRASK, 0, ORDER_MOVE, 5, 256, 6},
      {"stand", GAMEFLAG_BRASK, 0, ORDER_STAND_GROUND, 6, 2048, 6},
      {"type 4: always linked-from", GAMEFLAG_BRASK, 4, ORDER_RETREAT, 6, 4096, 5},
      {"type 2, formation 9: formation 26", GAMEFLAG_BRASK, 2, ORDER_DEFENSE, 9, 8, 26},
      {"type 2 in Irda keeps formation 9", 0, 2, ORDER_DEFENSE, 9, 8, 9},
      {"unknown formation: the list's first", GAMEFLAG_BRASK, 0, ORDER_STAND_GROUND, 40, 2048, 6},
  };
  int nDivID = 1;
  for (const auto& c : cases) {
    g_dwGameFlags = c.dwVariant;
    CDivision* d = MakeDivision(nDivID++, 2, 10, c.nDivType);
    d->m_Order.m_nType = c.nType;
    const COrder o(__LINE__, __FILE__, c.nType, CPoint2i(3000, 3000), c.nFormation, COrientation(),
                   ORDER_NEW, -1);
    d->StartOrder(o);
    const std::vector<CBattalion*> b = Battalions(d);
    const CPoint2i slot1(c.nWantSlots == 5 ? 2875 : 2900, 3000);
    EXPECT_EQ(b[0]->m_Order.GetTargetPoint(), CPoint2i(3000, 3000)) << c.pszCase;
    EXPECT_EQ(b[1]->m_Order.GetTargetPoint(), slot1) << c.pszCase;
    for (const CBattalion* x : b) {
      EXPECT_EQ(x->m_Order.GetType(), c.nWantBattType) << c.pszCase;
      EXPECT_EQ(x->m_Order.m_nFormationID, 10 + c.nWantSlots) << c.pszCase;
      EXPECT_FALSE(x->m_bHoldPosition) << c.pszCase;
    }
  }
}

// Battalion 2 joins the first battalions at the target only while fewer than 10 units stand
// there; battalion 0 counts its units also when it takes its slot, so a full division keeps its
// formation.
TEST_F(DivisionOrderTest, ThirdBattalionJoinsASmallFirstOne) {
  const struct {
    int nFirstUnits;
    CPoint2i want;
  } cases[] = {{20, CPoint2i(3125, 3000)}, {5, CPoint2i(3080, 3080)}};
  int nDivID = 1;
  for (const auto& c : cases) {
    CDivision* d = m_forces.AddDivision(nDivID++);
    d->m_pFormationList = &m_set.m_DivFormations;
    m_forces.AddBattalion(d, 0, 0, c.nFirstUnits);
    m_forces.AddBattalion(d, 1, 0, 20);
    m_forces.AddBattalion(d, 2, 0, 20);
    const COrder o(__LINE__, __FILE__, ORDER_ATTACK, CPoint2i(3000, 3000), 5, COrientation(),
                   ORDER_NEW, -1);
    d->StartOrder(o);
    EXPECT_EQ(Battalions(d)[2]->m_Order.GetTargetPoint(), c.want) << c.nFirstUnits;
  }
}

}  // namespace
