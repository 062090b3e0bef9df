#include <gtest/gtest.h>

#include <memory>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "command/CommandTypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "support/ScopedGlobals.h"

namespace {

// Army 0 faces east from (900, 1200) in a formation laid out for east (not turned) whose slot s
// stands at (0, 100 s - 600), stand-ground orders in every slot, division formation 1.
class AdvanceField {
 public:
  AdvanceField() : m_formation(std::make_unique<CArmyFormation>(5)) {
    m_formation->m_nParam3 = 1;
    for (int s = 0; s < ARMY_FORMATION_SLOTS; ++s) {
      m_formation->SetSlotPosition(s, {0, 100 * s - 600});
      m_formation->m_aSlotInitBehaviour[s] = ORDER_STAND_GROUND;
      m_formation->m_aSlotDivFormationID[s] = 1;
    }
    A().m_pArmyFormation = m_formation.get();
    A().m_ptStart = CPoint2i(900, 1200);
  }
  CArmy& A() { return m_f.Army(0); }
  // A division standing on its order's target point.
  CDivision* Add(int nDivID, const CPoint2i& pt) {
    CDivision* d = m_f.AddDivision(0, nDivID, pt, 0, 1);
    d->m_Order.SetTargetPoint(pt, __LINE__, __FILE__);
    return d;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ArmyAIField m_f;
  std::unique_ptr<CArmyFormation> m_formation;
};

TEST(ArmyAdvanceTest, AFormationMoveWalksTheAnchorAlongTheFacing) {
  AdvanceField f;
  // The army stands where its anchor expects it: the kept offset (100 east) is the anchor's, and
  // a step of 2000 east adds to it; the slot point is then kept 250 inside the field.
  CDivision* d = f.Add(1, {900, 1100});
  f.A().m_ptAdvanceKept = CPoint2i(100, 40);
  f.A().Advance(true, false, 2000, CPoint2i(0, 0));
  EXPECT_EQ(f.A().m_ptAdvanceOffset, CPoint2i(2100, 0));
  EXPECT_EQ(f.A().m_ptAdvanceKept, CPoint2i(2100, 40));
  EXPECT_EQ(f.A().m_nLastAdvanceDistance, 2000);
  EXPECT_TRUE(d->m_bInFormation);
  EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(2150, 700));
  EXPECT_EQ(d->m_Order.GetType(), ORDER_STAND_GROUND);
  // A pull-back of 300 from there, the army still where it was: it drifted more than 100 from
  // its anchor, which is re-based on its position (its division, level with the start) first.
  f.A().Advance(true, false, -300, CPoint2i(0, 0));
  EXPECT_EQ(f.A().m_ptAdvanceOffset, CPoint2i(-300, 0));
  EXPECT_EQ(f.A().m_nLastAdvanceDistance, -300);
}

TEST(ArmyAdvanceTest, StepZeroReformsInPlace) {
  AdvanceField f;
  CDivision* d = f.Add(2, {900, 1500});
  d->m_Order.m_nType = ORDER_ATTACK;
  f.A().Advance(true, true, 0, CPoint2i(0, 0));
  EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(900, 1500));
  EXPECT_EQ(d->m_Order.GetType(), ORDER_STAND_GROUND);
  EXPECT_EQ(f.A().m_nLastAdvanceDistance, 0);
}

TEST(ArmyAdvanceTest, OnlyFreeSlotDivisionsMove) {
  struct {
    int nDivID;
    bool bSkipSpecial;
    void (*prepare)(CDivision*);
    bool bMoves;
  } cases[] = {
      {3, true, [](CDivision*) {}, true},
      {0, true, [](CDivision*) {}, false},
      {7, true, [](CDivision*) {}, false},
      {11, true, [](CDivision*) {}, false},
      {11, false, [](CDivision*) {}, true},
      {12, false, [](CDivision*) {}, false},
      {3, true, [](CDivision* d) { d->m_dwOrderFlags = DIV_FLAG_HOLD; }, false},
      {3, true, [](CDivision* d) { d->m_Order.m_nType = ORDER_REGROUP; }, false},
      {3, true, [](CDivision* d) { d->m_bOrderedByArmy = true; }, false},
      {3, true, [](CDivision* d) { d->m_bOrdersDone = false; }, false},
      {3, true, [](CDivision* d) { d->m_bWithdrawn = true; }, false},
      {3, true, [](CDivision* d) { d->m_bSelfOrdered = true; }, false},
  };
  for (const auto& c : cases) {
    AdvanceField t;
    CDivision* d = t.Add(c.nDivID, {900, 1200});
    c.prepare(d);
    t.A().Advance(true, c.bSkipSpecial, 300, CPoint2i(0, 0));
    EXPECT_EQ(d->m_bInFormation, c.bMoves) << "division " << c.nDivID;
  }
  // A stopped advance moves nobody.
  AdvanceField t;
  CDivision* d = t.Add(3, {900, 1200});
  t.A().m_bFormationAdvanceStopped = true;
  t.A().Advance(true, true, 300, CPoint2i(0, 0));
  EXPECT_FALSE(d->m_bInFormation);
}

TEST(ArmyAdvanceTest, AnOffsetMoveKeepsEachDivisionsOrder) {
  AdvanceField f;
  // The player's advance: each division moves by the offset with its own order; a charge with no
  // enemy ahead becomes an attack. The anchor and the last step stay.
  CDivision* a = f.Add(1, {900, 1200});
  a->m_Order.m_nType = ORDER_DEFENSE;
  CDivision* c = f.Add(2, {900, 1500});
  c->m_Order.m_nType = ORDER_CHARGE;
  f.A().m_nLastAdvanceDistance = 77;
  f.A().Advance(false, true, 3000, CPoint2i(300, -100));
  EXPECT_EQ(a->m_Order.GetTargetPoint(), CPoint2i(1200, 1100));
  EXPECT_EQ(a->m_Order.GetType(), ORDER_DEFENSE);
  EXPECT_EQ(c->m_Order.GetTargetPoint(), CPoint2i(1200, 1400));
  EXPECT_EQ(c->m_Order.GetType(), ORDER_ATTACK);
  EXPECT_EQ(f.A().m_nLastAdvanceDistance, 77);
  EXPECT_EQ(f.A().m_ptAdvanceOffset, CPoint2i(0, 0));
}

}  // namespace
