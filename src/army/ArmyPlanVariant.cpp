// The plan tick of a computer army whose formation carries no plan of its own. The formation
// type (the AI-plan id its base links lead to) picks what happens, and the variant picks the
// rules: Ulvo and Pemra have plans for a few types that hand single divisions to enemies in a
// wing, the centre or the rear half; Brask and Ozul only decide by a table whether the army
// moves forward; Irda runs its own plans for three types. Everything else falls to the common
// advance decision: move the formation forward while the fronts are far apart, halt when they
// come close, hand over once they overlap.
#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "units/Unit.h"

namespace {

// m_dwFlags: the walk through formation variants is switched on.
constexpr uint32_t kVariantFlagStepping = 0x10;

// The battle-condition record keeps the army's measured situation in the fields of a condition
// record; these are the readings the plans use.
float VariantLeftShare(const CArmy& a) { return a.m_BattleConditionFormation.m_fMin1; }
float VariantCentreShare(const CArmy& a) { return a.m_BattleConditionFormation.m_fMin2; }
float VariantRightShare(const CArmy& a) { return a.m_BattleConditionFormation.m_fMin3; }
int VariantCentreFrontGap(const CArmy& a) { return a.m_BattleConditionFormation.m_nMin2; }
int VariantFrontGap(const CArmy& a) { return a.m_BattleConditionFormation.m_nMax1; }
int VariantTargetDepth(const CArmy& a) { return a.m_BattleConditionFormation.m_nMax2; }

int VariantFormationType(const CArmy& a) {
  if (!a.m_pArmyFormationList || !a.m_pArmyFormation) return -1;
  return a.m_pArmyFormationList->GetAIPlanID(a.m_pArmyFormation);
}

bool VariantStanceActive(const CArmy& a) { return (a.m_dwStance & ARMY_STANCE_ACTIVE_MASK) != 0; }

// A present division: not destroyed (one that holds an order still counts).
CDivision* VariantDivision(const CArmy& a, int nNumber) {
  return a.m_listDivisions.FindByNumber(nNumber, true, false);
}

// The formation moves forward by the distance along the facing (0: it halts in its formation).
void VariantAdvanceBy(CArmy& a, int nDistance) { a.Advance(true, true, nDistance, CPoint2i(0, 0)); }

// 200..800, never less than the army's last advance.
int VariantDrawAdvanceDistance(const CArmy& a) {
  const int d = 100 * RandomInt(2, 8, 0, __FILE__, __LINE__);
  return d < a.m_nLastAdvanceDistance ? a.m_nLastAdvanceDistance : d;
}

int VariantFarGap(const CArmy& a) { return a.m_nTemperament == 1 ? 2400 : 1800; }
int VariantNearGap(const CArmy& a) { return a.m_nTemperament == 1 ? 1200 : 800; }

// The plan attack order (the type-5 plan sends it as a charge) toward the main target.
void VariantPlanOrder(CArmy& a, CDivision* d, int nType, const CPoint2i& ptTarget) {
  a.OrderDivision(d, nType, ptTarget, DIV_FLAG_FREE_HUNT, -1, false, 50, 0, -1, -1);
}

// A cautious army (odd temperament above 1) moves 300 at a time, only while the enemy front is
// well beyond the far gap. The second band may ask the readiness gate a second time.
void VariantMeasuredAdvance(CArmy& a, int nGap, int nFar) {
  if (nGap > nFar && nGap < nFar + 1000 && a.IsFormationReady(100))
    VariantAdvanceBy(a, 300);
  else if (nGap > nFar + 500 && a.IsFormationReady(100))
    VariantAdvanceBy(a, 300);
}

// The common advance decision after the distance is drawn.
void VariantCommonAdvance(CArmy& a, int nDistance) {
  const int gap = VariantFrontGap(a);
  const int nNear = VariantNearGap(a);
  const int nFar = VariantFarGap(a);
  if (gap < 0 && a.m_nAdvanceDelay <= 0) {
    // The fronts overlap: the Irda plan of the other types fights it out, a bold army
    // reconsiders its stance.
    if (a.m_nTemperament >= 2)
      a.ExecuteIrdaPlanOther();
    else
      a.ReconsiderStance();
    return;
  }
  if (gap < nNear && a.m_nAdvanceDelay <= 0) {
    a.m_nAdvanceDelay = RandomInt(10, 40, 0, __FILE__, __LINE__);
    VariantAdvanceBy(a, 0);
    return;
  }
  if (VariantStanceActive(a) || a.m_nTemperament == 1) {
    if (a.IsFormationReady(100)) VariantAdvanceBy(a, nDistance);
    return;
  }
  if (a.m_nTemperament % 2 == 0) {
    if (gap > nFar && a.IsFormationReady(100)) VariantAdvanceBy(a, nDistance);
    return;
  }
  VariantMeasuredAdvance(a, gap, nFar);
}

// ---- Zone engagement of single divisions ----

enum class EVariantZone { Left, Centre, Right, RearHalf };

struct SVariantStep {
  int nDivision;
  EVariantZone eZone;
  int nMargin;
  bool bBackup;  // without an enemy in the zone: the plan order toward the main target
};

CDivision* VariantFindInZone(const CArmy& a, EVariantZone eZone, bool bNoFallback,
                             const CRect2i& rc) {
  switch (eZone) {
    case EVariantZone::Left:
      return a.FindNearestEnemyInLeftWing(false, bNoFallback, rc);
    case EVariantZone::Centre:
      return a.FindNearestEnemyInCentre(false, bNoFallback, rc);
    case EVariantZone::Right:
      return a.FindNearestEnemyInRightWing(false, bNoFallback, rc);
    case EVariantZone::RearHalf:
      return a.FindNearestEnemyInRearHalf(false, bNoFallback, rc);
  }
  return nullptr;
}

// The division attacks the nearest enemy of the zone around its own place (its rectangle grown
// by the margin); true when it found one. Without one, the backup order when the step has it.
bool VariantEngage(CArmy& a, const SVariantStep& s, int nOrderType, const CPoint2i& ptTarget,
                   bool bNoFallback = true) {
  CDivision* d = VariantDivision(a, s.nDivision);
  if (!d) return false;
  CRect2i rc = d->GetConcentrationRect();
  rc.Inflate(s.nMargin, s.nMargin);
  if (CDivision* e = VariantFindInZone(a, s.eZone, bNoFallback, rc)) {
    d->AttackDivision(e, false);
    return true;
  }
  if (s.bBackup) VariantPlanOrder(a, d, nOrderType, ptTarget);
  return false;
}

template <size_t N>
void VariantEngageAll(CArmy& a, const SVariantStep (&steps)[N], const CPoint2i& ptTarget) {
  for (const SVariantStep& s : steps) (void)VariantEngage(a, s, ORDER_ATTACK, ptTarget);
}

// Every division of the list in the centre with margin 1000 and the backup order.
template <size_t N>
void VariantEngageCentre(CArmy& a, const int (&divisions)[N], const CPoint2i& ptTarget) {
  for (int n : divisions)
    (void)VariantEngage(a, {n, EVariantZone::Centre, 1000, true}, ORDER_ATTACK, ptTarget);
}

constexpr EVariantZone kL = EVariantZone::Left;
constexpr EVariantZone kC = EVariantZone::Centre;
constexpr EVariantZone kR = EVariantZone::Right;

// The centre goes in, the wings take what stands in front of them.
constexpr SVariantStep kVariantCentreFirst[] = {
    {1, kC, 1000, true},   {4, kC, 1000, true},   {8, kC, 1000, true},
    {3, kC, 1000, true},   {2, kC, 1000, true},   {5, kL, 10000, false},
    {9, kL, 10000, false}, {6, kR, 10000, false}, {10, kR, 10000, false}};

// Gate of the plans that wait for the enemy: above the gap the formation moves 500 when ready;
// true when the plan ends there.
bool VariantGateAdvance(CArmy& a, int nValue, int nLimit) {
  if (nValue <= nLimit) return false;
  if (a.IsFormationReady(100)) VariantAdvanceBy(a, 500);
  return true;
}

// A wing is strong when its share passes 0.6 and the other wing's stays below the weak limit,
// or when it alone passes 0.85.
bool VariantWingLeads(float fShare, float fOther, float fWeak) {
  return (fShare > 0.6f && fOther < fWeak) || fShare > 0.85f;
}

// ---- The Brask/Ozul advance table ----

struct SAdvanceRow {
  int nMinGap;
  int nChanceEngaged;
  int nChanceNotEngaged;
};

SAdvanceRow VariantAdvanceRow(int nType, int nTemperament) {
  switch (nType) {
    case 2:
      return {900, 60, 20};
    case 3:
      return {900, 60, 30};
    case 5:
      return {100, 70, 80};
    case 6:
      return {900, 65, 25};
    case 7:
      return {100, 0, 1};
    case 8:
      return {1500, 5, 30};
    case 9:
      return {1000, 20, 50};
    case 10:
      return {900, 90, 30};
    case 11:
      return {500, 90, 5};
    case 12:
      return {0, 100, 100};
    case 14:
      return {900, 60, 30};
    case 16:
      return {2000, 90, 90};
    case 17:
      return {900, 90, 10};
    case 18:
      return {900, 85, 35};
    case 23:
      return {800, 3, 10};
    case 4:
    case 15:
    case 19:
    case 20:
    case 21:
    case 22:
      return {900, 10, 10};
    default:
      return {nTemperament == 1 ? 1200 : 800, 1, 1};
  }
}

}  // namespace

void CArmy::SelectPlanByFormationTypeUlvoPemra() {
  switch (VariantFormationType(*this)) {
    case 1:
      ExecuteUlvoPemraPlanType1();
      return;
    case 4:
      ExecuteUlvoPemraPlanType4();
      return;
    case 5:
      ExecuteUlvoPemraPlanType5();
      return;
    case 10:
    case 21:
    case 22:
      ExecuteUlvoPemraPlanType10();
      return;
    case 11:
      ExecuteUlvoPemraPlanType11();
      return;
    case 12:
      ExecuteUlvoPemraPlanType12();
      return;
    case 32:
      ExecuteUlvoPemraPlanType32();
      return;
    default:
      break;
  }
  const int distance = VariantDrawAdvanceDistance(*this);
  VariantCommonAdvance(*this, distance);
}

void CArmy::SelectPlanByFormationTypeIrda() {
  const int distance = VariantDrawAdvanceDistance(*this);
  const int type = VariantFormationType(*this);
  if (type != 3 && type != 7 && type != 10) {
    VariantCommonAdvance(*this, distance);
    return;
  }
  if (VariantFrontGap(*this) > VariantNearGap(*this) && IsFormationReady(100)) {
    VariantAdvanceBy(*this, distance);
    return;
  }
  // The fronts are close: the Irda plan of the type takes over.
  switch (type) {
    case 3:
      ExecuteIrdaPlanType3();
      break;
    case 7:
      ExecuteIrdaPlanType7();
      break;
    default:
      ExecuteIrdaPlanType10();
      break;
  }
}

void CArmy::DecideAdvanceByFormationType() {
  const int distance = VariantDrawAdvanceDistance(*this);
  const int nFar = VariantFarGap(*this);
  const SAdvanceRow row = VariantAdvanceRow(VariantFormationType(*this), m_nTemperament);
  const int chance = m_bEngaged ? row.nChanceEngaged : row.nChanceNotEngaged;
  if (m_nAdvanceDelay > 0) return;
  const int gap = VariantFrontGap(*this);
  if (gap < row.nMinGap) {
    m_nAdvanceDelay = RandomInt(10, 20, 0, __FILE__, __LINE__);
    if (m_nTemperament == 3 && m_nFormationVariantSteps != -1) {
      m_dwFlags |= kVariantFlagStepping;
      StepFormationVariant(false);
    } else {
      VariantAdvanceBy(*this, 500);
    }
    return;
  }
  if (VariantCentreShare(*this) > 0.7f || VariantLeftShare(*this) > 0.7f ||
      VariantRightShare(*this) > 0.7f) {
    if (IsFormationReady(85)) VariantAdvanceBy(*this, distance);
    return;
  }
  if (RandomInt(1, 100, 0, __FILE__, __LINE__) < chance) {
    if (IsFormationReady(85)) VariantAdvanceBy(*this, distance);
    return;
  }
  if (m_nTemperament == 1) {
    if (IsFormationReady(85)) VariantAdvanceBy(*this, distance);
    return;
  }
  // Between the minimum gap and the far gap the temperament rules below never move the army:
  // armies whose stance is to attack would face each other there for good. An attacking army
  // closes that gap as the common decision lets an attacking army advance.
  if (gap <= nFar && VariantStanceActive(*this)) {
    if (IsFormationReady(100)) VariantAdvanceBy(*this, distance);
    return;
  }
  if (m_nTemperament % 2 == 0) {
    if (gap > nFar && IsFormationReady(100)) VariantAdvanceBy(*this, distance);
    return;
  }
  VariantMeasuredAdvance(*this, gap, nFar);
}

void CArmy::ExecuteUlvoPemraPlanType4() {
  if (VariantGateAdvance(*this, VariantFrontGap(*this), 500)) return;
  const CPoint2i target = GetMainTargetPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
  VariantEngageAll(*this, kVariantCentreFirst, target);
}

void CArmy::ExecuteUlvoPemraPlanType1() {
  if (VariantGateAdvance(*this, VariantFrontGap(*this), 500)) return;
  const CPoint2i target = GetMainTargetPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
  const float l = VariantLeftShare(*this);
  const float c = VariantCentreShare(*this);
  const float r = VariantRightShare(*this);
  if (l > 0.6f && r > 0.6f) {
    VariantEngageAll(*this, kVariantCentreFirst, target);
  } else if (l > 0.6f) {
    static constexpr SVariantStep kSteps[] = {
        {1, kL, 1000, true},   {4, kL, 1000, true},   {8, kC, 1000, true},
        {3, kC, 1000, true},   {2, kL, 1000, true},   {5, kL, 10000, false},
        {9, kL, 10000, false}, {6, kC, 10000, false}, {10, kR, 10000, false}};
    VariantEngageAll(*this, kSteps, target);
  } else if (r > 0.6f) {
    static constexpr SVariantStep kSteps[] = {
        {1, kR, 1000, true},   {4, kC, 1000, true},   {8, kR, 1000, true},
        {3, kR, 1000, true},   {2, kC, 1000, true},   {5, kC, 10000, false},
        {9, kL, 10000, false}, {6, kR, 10000, false}, {10, kR, 10000, false}};
    VariantEngageAll(*this, kSteps, target);
  } else if (c > 0.6f) {
    static constexpr SVariantStep kSteps[] = {
        {1, kC, 1000, true},   {4, kC, 1000, true},   {8, kC, 1000, true},
        {3, kC, 1000, true},   {2, kC, 1000, true},   {5, kC, 10000, false},
        {9, kC, 10000, false}, {6, kC, 10000, false}, {10, kC, 10000, false}};
    VariantEngageAll(*this, kSteps, target);
  } else {
    // Two chains, one per wing, searching beyond their wing: a chain ends with the first
    // division that finds an enemy; only its last division falls back to the plan order.
    static constexpr SVariantStep kRight[] = {
        {10, kR, 10000, false}, {6, kR, 10000, false}, {3, kR, 1000, true}};
    static constexpr SVariantStep kLeft[] = {
        {9, kL, 10000, false}, {5, kL, 10000, false}, {2, kL, 1000, true}};
    for (const SVariantStep& s : kRight)
      if (VariantEngage(*this, s, ORDER_ATTACK, target, false)) break;
    for (const SVariantStep& s : kLeft)
      if (VariantEngage(*this, s, ORDER_ATTACK, target, false)) break;
  }
}

void CArmy::ExecuteUlvoPemraPlanType32() {
  CDivList enemies;
  GetEnemyDivisions(&enemies, true, true, true);
  CPoint2i lordPoint;  // unset until the lord's unit is found
  if (const CUnit* lord = GetLordUnit(false)) lordPoint = lord->GetPosition(false);
  const CPoint2i noPoint(ARMY_NO_POINT, ARMY_NO_POINT);
  const CPoint2i target = GetMainTargetPos(noPoint);

  // The guard holds the nearest standing flag, or the lord, against whoever comes near.
  for (int n : {3, 4, 1}) {
    CDivision* d = VariantDivision(*this, n);
    if (!d) continue;
    CPoint2i guard = GetNearestFlagPos(d->GetPosition(), true);
    if (guard == noPoint) guard = lordPoint;
    if (guard.IsUnset() || guard == noPoint)
      VariantPlanOrder(*this, d, ORDER_ATTACK, target);
    else
      MoveDivisionEngagingEnemy(d, 1, guard, 800, 1200, 2000, 0, ORDER_DEFENSE, false);
  }
  // The hunters go for the nearest enemy within 2600.
  for (int n : {5, 9, 8, 10}) {
    CDivision* d = VariantDivision(*this, n);
    if (!d) continue;
    if (CDivision* e = enemies.FindNearestTo(d, d->GetOrientation(), true, true, 2600, -1, 360))
      d->AttackDivision(e, false);
    else
      VariantPlanOrder(*this, d, ORDER_ATTACK, target);
  }
}

void CArmy::ExecuteUlvoPemraPlanType5() {
  if (VariantGateAdvance(*this, VariantTargetDepth(*this), 800)) return;
  const CPoint2i noPoint(ARMY_NO_POINT, ARMY_NO_POINT);
  const CPoint2i ownFlag = GetOwnFlagPos(noPoint);
  CDivision* threat =
      FindNearestEnemyLordDivision(ownFlag, COrientation(), true, true, 10000, -1, 360);
  const bool bNoEnemyFlags = NoEnemyHasFlags();
  const CPoint2i target = GetMainTargetPos(noPoint);

  // While the enemy still has flags to defend, his lord's division is the prize; otherwise
  // everyone charges the main target.
  const auto strike = [&](CDivision* d) {
    if (!bNoEnemyFlags && threat)
      d->AttackDivision(threat, false);
    else
      VariantPlanOrder(*this, d, ORDER_CHARGE, target);
  };
  for (int n : {1, 2, 3, 5, 6})
    if (CDivision* d = VariantDivision(*this, n)) strike(d);
  static constexpr SVariantStep kSteps[] = {
      {9, kL, 1000, false}, {10, kR, 1000, false}, {4, kC, 1000, false}, {8, kC, 1000, false}};
  for (const SVariantStep& s : kSteps) {
    if (VariantEngage(*this, s, ORDER_CHARGE, target)) continue;
    if (CDivision* d = VariantDivision(*this, s.nDivision)) strike(d);
  }
}

void CArmy::ExecuteUlvoPemraPlanType10() {
  if (VariantFrontGap(*this) >= 0) return;
  const CPoint2i target = GetMainTargetPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
  const float l = VariantLeftShare(*this);
  const float r = VariantRightShare(*this);
  if (l > 0.6f && r > 0.6f) {
    VariantEngageCentre(*this, {8, 4, 5, 6}, target);
  } else if (VariantWingLeads(l, r, 0.3f)) {
    VariantEngageCentre(*this, {4, 5}, target);
  } else if (VariantWingLeads(r, l, 0.3f)) {
    VariantEngageCentre(*this, {8, 10, 6}, target);
  } else {
    // No wing leads: each division holds its ground against whatever comes within 1200.
    for (int n : {8, 4, 5, 9})
      if (CDivision* d = VariantDivision(*this, n))
        MoveDivisionEngagingEnemy(d, 4, d->GetPosition(), 800, 800, 1200, 0, ORDER_DEFENSE, false);
  }
}

void CArmy::ExecuteUlvoPemraPlanType11() {
  const int gap = VariantFrontGap(*this);
  if (VariantGateAdvance(*this, gap, 800) || gap >= 0) return;
  const CPoint2i target = GetMainTargetPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
  const float l = VariantLeftShare(*this);
  const float r = VariantRightShare(*this);
  bool bMarked = false;
  if (l > 0.6f && r > 0.6f) {
    VariantEngageCentre(*this, {10, 9, 6, 5}, target);
  } else if (VariantWingLeads(l, r, 0.41f)) {
    VariantEngageCentre(*this, {9, 5, 2}, target);
    bMarked = true;
  } else if (VariantWingLeads(r, l, 0.41f)) {
    VariantEngageCentre(*this, {10, 6, 3}, target);
    bMarked = true;
  }
  // The centre turns on enemies that broke into the own half.
  if (VariantCentreFrontGap(*this) > 800 || bMarked)
    for (int n : {1, 4, 8})
      (void)VariantEngage(*this, {n, EVariantZone::RearHalf, 1000, bMarked}, ORDER_ATTACK, target);
}

void CArmy::ExecuteUlvoPemraPlanType12() {
  const int gap = VariantFrontGap(*this);
  if (VariantGateAdvance(*this, gap, 800) || gap >= 0) return;
  const CPoint2i target = GetMainTargetPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
  const float l = VariantLeftShare(*this);
  const float r = VariantRightShare(*this);
  if (l > 0.6f && r > 0.6f) {
    VariantEngageCentre(*this, {10, 9, 6, 5, 3, 2}, target);
  } else if (VariantWingLeads(l, r, 0.3f)) {
    VariantEngageCentre(*this, {9, 5, 2}, target);
  } else if (VariantWingLeads(r, l, 0.3f)) {
    VariantEngageCentre(*this, {10, 6, 3}, target);
  } else {
    VariantAdvanceBy(*this, 500);
    (void)VariantEngage(*this, {10, kR, 3000, true}, ORDER_ATTACK, target);
    (void)VariantEngage(*this, {9, kL, 3000, true}, ORDER_ATTACK, target);
    for (int n : {6, 5, 3, 2, 8, 4, 1}) {
      CDivision* d = VariantDivision(*this, n);
      if (d && GetPointDistance(d->GetPosition(), target) < 1200)
        VariantPlanOrder(*this, d, ORDER_ATTACK, target);
    }
  }
}
