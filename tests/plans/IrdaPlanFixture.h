// A 12000 x 6000 field for the Irda plan tests, in the Irda variant. Army 0 faces east: its
// sector rows run north to south (rear zone y < 2250, middle zone 2250..3749, front zone from
// 3750), its columns run west to east, 1000 wide. Its formation lays slot n out at (2000,
// 400 n + 800): no turn for the facing, and no widening since every slot lies on x = 0 of the
// formation. Army 1 is the enemy. Every enemy division stands far east of every slot point, so a
// slot move finds no enemy near its point and marches `near` further east.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "army/ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "command/CommandTypes.h"
#include "support/ScopedGlobals.h"

// What a division was last ordered; type -1 for none.
struct SIrdaOrder {
  int nType = -1;
  CPoint2i ptTarget{0, 0};
  int nHold = 0;
};

class IrdaPlanField {
 public:
  static constexpr int kSlotX = 2000;
  static int SlotY(int n) { return 400 * n + 800; }
  static CPoint2i Slot(int n) { return CPoint2i(kSlotX, SlotY(n)); }

  IrdaPlanField() : m_f(90.0f, 270.0f, 12000, 6000) {
    CArmy& a = A();
    a.m_nAITickCount = 8;
    a.m_ptStart = CPoint2i(kSlotX, 3000);
    m_formation.m_nParam3 = 1;  // laid out for an army facing east
    for (int n = 0; n < ARMY_FORMATION_SLOTS; ++n) {
      m_formation.SetSlotPosition(n, CPoint2i(0, SlotY(n) - 3000));
      m_formation.m_aSlotDivFormationID[n] = -1;
    }
    a.m_pArmyFormation = &m_formation;
  }

  CArmy& A() { return m_f.Army(0); }
  // An own division; one unit, so it counts as on the field.
  CDivision* Own(int n, const CPoint2i& pt, int nDivType = 0) {
    CDivision* d = m_f.AddDivision(0, n, pt, nDivType, 1);
    m_own[n] = d;
    return d;
  }
  // Own divisions 0 to 11 in their own column west of the slots, each level with its slot.
  void OwnAll(int x = 1000) {
    for (int n = 0; n < 12; ++n) Own(n, CPoint2i(x, SlotY(n)));
  }
  CDivision* Enemy(int n, const CPoint2i& pt, int nUnits = 4, int nDivType = 0) {
    return m_f.AddDivision(1, n, pt, nDivType, nUnits);
  }

  static SIrdaOrder OrderOf(const CDivision* d) {
    SIrdaOrder o;
    o.nType = d->m_Order.GetType();
    o.ptTarget = d->m_Order.GetTargetPoint();
    o.nHold = d->m_nHoldTime;
    return o;
  }
  SIrdaOrder OrderOf(int n) { return OrderOf(m_own.at(n)); }

  // The slot move that found no enemy: `near` east of the slot point (offset by (dx, dy)).
  void ExpectMarch(int n, int nSlot, int nNear, int nType, int dx = 0, int dy = 0) {
    const SIrdaOrder o = OrderOf(n);
    EXPECT_EQ(o.nType, nType) << "division " << n;
    EXPECT_EQ(o.ptTarget, CPoint2i(kSlotX + nNear + dx, SlotY(nSlot) + dy)) << "division " << n;
    EXPECT_EQ(o.nHold, 50) << "division " << n;
  }
  void ExpectAttack(int n, const CDivision* pEnemy, int nType) {
    const SIrdaOrder o = OrderOf(n);
    EXPECT_EQ(o.nType, nType) << "division " << n;
    EXPECT_EQ(o.ptTarget, pEnemy->GetPosition()) << "division " << n;
    EXPECT_EQ(o.nHold, 100) << "division " << n;
  }
  // An order to the point scattered by up to 50 on each axis.
  void ExpectScattered(int n, int nType, const CPoint2i& pt, int nHold) {
    const SIrdaOrder o = OrderOf(n);
    EXPECT_EQ(o.nType, nType) << "division " << n;
    EXPECT_LE(std::abs(o.ptTarget.m_nX - pt.m_nX), 50) << "division " << n;
    EXPECT_LE(std::abs(o.ptTarget.m_nY - pt.m_nY), 50) << "division " << n;
    EXPECT_EQ(o.nHold, nHold) << "division " << n;
  }
  // The stand-ground order at a point (an approach point, a waypoint or the target itself).
  void ExpectStandNear(int n, const CPoint2i& pt) { ExpectScattered(n, ORDER_STAND_GROUND, pt, 100); }
  void ExpectNone(int n) { EXPECT_EQ(OrderOf(n).nType, -1) << "division " << n; }

  ScopedGameFlags m_flags{0};  // Irda: no variant bit
  CArmyFormation m_formation{60};
  ArmyAIField m_f;
  std::map<int, CDivision*> m_own;
};

class IrdaPlanTest : public ::testing::Test, public IrdaPlanField {};
