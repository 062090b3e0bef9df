// The entries of the formation-scripted plans: each decides from the gap between the two front
// lines, the strip ratios, the stance and the temperament whether the army switches to another
// formation of its list, advances or pulls back in formation, fights with its plan body, or
// waits. An engaged army always fights. The entries keep nothing between calls.
#include <climits>
#include <cstdlib>
#include <initializer_list>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Battlefield.h"
#include "foundation/geometry/Point2i.h"

namespace {

// The gap beyond which the far rules apply, the gap below which the army is close, and the
// step of an advance or pull-back.
constexpr int kEntryFarGap = 1200;
constexpr int kEntryCloseGap = 300;
constexpr int kEntryMiddleGap = 800;
constexpr int kEntryStep = 300;
constexpr int kEntryReadyWaits = 100;

enum class EEntryTest { Front, Rear, Middle, TemperamentAbove3, StanceInactive, Otherwise };
enum class EEntryOutcome { Switch, NoSwitch, On, Body };

// One test of a rule and what follows when it is the first that holds.
struct SEntryRule {
  EEntryTest eTest;
  double dRatio;
  EEntryOutcome eOutcome;
  int nFormationID;
};

SEntryRule EntryFront(double x, int id) {
  return {EEntryTest::Front, x, EEntryOutcome::Switch, id};
}
SEntryRule EntryRear(double x, int id) { return {EEntryTest::Rear, x, EEntryOutcome::Switch, id}; }
SEntryRule EntryMiddle(double x, int id) {
  return {EEntryTest::Middle, x, EEntryOutcome::Switch, id};
}
SEntryRule EntryTest(EEntryTest t, double x, EEntryOutcome o) { return {t, x, o, 0}; }
SEntryRule EntryOtherwise(int id) {
  return {EEntryTest::Otherwise, 0.0, EEntryOutcome::Switch, id};
}
SEntryRule EntryOtherwise(EEntryOutcome o) { return {EEntryTest::Otherwise, 0.0, o, 0}; }

// One call of an entry: the army, its plan body and the front gap, read once.
class CScriptedEntry {
 public:
  CScriptedEntry(CArmy& army, void (CArmy::*pBody)()) : m_army(army), m_pBody(pBody) {}

  // An engaged army fights: true (the entry ends) after running the body.
  bool Engaged() {
    if (!m_army.m_bEngaged) return false;
    RunBody();
    return true;
  }
  int Gap() {
    if (!m_bGapRead) {
      m_nGap = m_army.GetFrontGap();
      m_bGapRead = true;
    }
    return m_nGap;
  }
  bool StanceActive() const { return (m_army.m_dwStance & ARMY_STANCE_ACTIVE_MASK) != 0; }
  bool Ready() { return m_army.IsFormationReady(kEntryReadyWaits); }
  void RunBody() { (m_army.*m_pBody)(); }
  // A formation the list does not hold changes nothing; the entry goes on as after a switch.
  void Switch(int nFormationID) { m_army.ChangeFormationByID(nFormationID, false); }
  // The army moves its formation a step along its facing (back for a negative step), leaving
  // the lord's division and the flank guards 7 and 11 where they are.
  // The army moves its formation a step along its facing (back for a negative step), leaving
  // the lord's division and the flank guards 7 and 11 where they are.
  void Advance(int nDistance) { m_army.Advance(true, true, nDistance, CPoint2i(0, 0)); }

  // The first rule whose test holds gives the outcome; true when the entry ends. bThenEnd: a
  // switch ends the entry (a body always does).
  bool Rules(std::initializer_list<SEntryRule> rules, bool bThenEnd) {
    for (const SEntryRule& r : rules) {
      if (!Holds(r)) continue;
      switch (r.eOutcome) {
        case EEntryOutcome::Switch:
          Switch(r.nFormationID);
          return bThenEnd;
        case EEntryOutcome::Body:
          RunBody();
          return true;
        case EEntryOutcome::NoSwitch:
        case EEntryOutcome::On:
          return false;
      }
    }
    return false;
  }
  // The far rule applies while the gap lies above 1200 (and below the limit).
  bool FarRule(std::initializer_list<SEntryRule> rules, bool bThenEnd, int nUpper = INT_MAX) {
    if (Gap() <= kEntryFarGap || Gap() >= nUpper) return false;
    return Rules(rules, bThenEnd);
  }
  // The close rule applies while the gap lies below the limit; a switch or the body ends it.
  bool CloseRule(std::initializer_list<SEntryRule> rules, int nLimit = kEntryCloseGap) {
    if (Gap() >= nLimit) return false;
    return Rules(rules, true);
  }
  // In an active stance the army advances once its formation is ready; the entry ends.
  bool StanceStep() {
    if (!StanceActive()) return false;
    if (Ready()) Advance(kEntryStep);
    return true;
  }
  // Close to the enemy the army fights; the entry ends.
  bool CloseStep() {
    if (Gap() >= kEntryCloseGap) return false;
    RunBody();
    return true;
  }
  // Between 300 and 800 the temperament chooses the next formation.
  void MiddleBand(int nAbove3, int nEqual3, int nBelow3) {
    if (Gap() >= kEntryMiddleGap) return;
    const int t = m_army.m_nTemperament;
    Switch(t > 3 ? nAbove3 : t == 3 ? nEqual3 : nBelow3);
  }
  // Once ready the army closes in while the enemy front is within two thirds of the field from
  // its flag (or while it is set to attack), and falls back when the enemy keeps well away and
  // its own front has gone out beyond an eighth of the field.
  void DepthStep() {
    if (!Ready()) return;
    const int W = FieldWidth();
    const int twoThirds = (2 * W) / 3;
    const int enemy = m_army.GetFlagToEnemyFrontDepth();
    if (enemy < twoThirds || StanceActive())
      Advance(kEntryStep);
    else if (enemy > twoThirds + 500 && m_army.GetFlagToOwnFrontDepth() > W / 8)
      Advance(-kEntryStep);
  }
  int FieldWidth() const {
    if (!m_army.m_pBattlefield) return 0;
    const CRect2i b = m_army.m_pBattlefield->GetBoundsRect();
    return std::abs(b.m_nRight - b.m_nLeft);
  }

 private:
  bool Holds(const SEntryRule& r) const {
    switch (r.eTest) {
      case EEntryTest::Front:
        return m_army.IsRightWingRatioAbove(static_cast<float>(r.dRatio));
      case EEntryTest::Rear:
        return m_army.IsLeftWingRatioAbove(static_cast<float>(r.dRatio));
      case EEntryTest::Middle:
        return m_army.IsCentreRatioAbove(static_cast<float>(r.dRatio));
      case EEntryTest::TemperamentAbove3:
        return m_army.m_nTemperament > 3;
      case EEntryTest::StanceInactive:
        return !StanceActive();
      case EEntryTest::Otherwise:
        return true;
    }
    return false;
  }

  CArmy& m_army;
  void (CArmy::*m_pBody)();
  int m_nGap = 0;
  bool m_bGapRead = false;
};

// The entries whose far rule goes on whatever it chose, then the stance and close steps.
void EntryFarThenFight(CArmy& army, std::initializer_list<SEntryRule> far) {
  CScriptedEntry e(army, &CArmy::ScriptedFormationPlan);
  if (e.Engaged()) return;
  e.FarRule(far, false);
  if (e.StanceStep()) return;
  e.CloseStep();
}

// The entries that only advance in an active stance and fight when close.
void EntryStanceThenClose(CArmy& army, void (CArmy::*pBody)()) {
  CScriptedEntry e(army, pBody);
  if (e.Engaged()) return;
  if (e.StanceStep()) return;
  e.CloseStep();
}

// The entries that fight within 800 and otherwise close in by the depth of the fronts.
void EntryMiddleThenDepth(CArmy& army) {
  CScriptedEntry e(army, &CArmy::ScriptedFormationPlan);
  if (e.Engaged()) return;
  if (e.Gap() < kEntryMiddleGap) {
    e.RunBody();
    return;
  }
  e.DepthStep();
}

// The entries that regroup by the strip ratios when close and otherwise close in by depth.
void EntryCloseRuleThenDepth(CArmy& army, std::initializer_list<SEntryRule> close,
                             int nLimit = kEntryCloseGap) {
  CScriptedEntry e(army, &CArmy::ScriptedFormationPlan);
  if (e.Engaged()) return;
  if (e.CloseRule(close, nLimit)) return;
  e.DepthStep();
}

constexpr EEntryOutcome kEntryOn = EEntryOutcome::On;
constexpr EEntryOutcome kEntryNoSwitch = EEntryOutcome::NoSwitch;

}  // namespace

void CArmy::ExecuteFormationPlan801() {
  EntryFarThenFight(*this, {EntryFront(1.0, -822),
                            EntryRear(1.5, -821),
                            {EEntryTest::TemperamentAbove3, 0.0, EEntryOutcome::Switch, -820},
                            EntryOtherwise(kEntryNoSwitch)});
}

void CArmy::ExecuteFormationPlan802() {
  EntryFarThenFight(*this, {EntryFront(1.0, -822), EntryRear(1.5, -821), EntryOtherwise(-802)});
}

void CArmy::ExecuteFormationPlan803() {
  CScriptedEntry e(*this, &CArmy::ScriptedFormationPlan);
  if (e.Engaged()) return;
  e.FarRule(
      {EntryFront(1.0, -808), EntryRear(1.5, -807), EntryMiddle(1.5, -806), EntryOtherwise(-803)},
      false);
  if (e.StanceStep() || e.CloseStep()) return;
  e.MiddleBand(-809, -810, -803);
}

void CArmy::ExecuteFormationPlan804() {
  CScriptedEntry e(*this, &CArmy::ScriptedFormationPlan);
  if (e.Engaged()) return;
  e.FarRule({EntryFront(1.0, -808),
             EntryRear(1.5, -807),
             {EEntryTest::TemperamentAbove3, 0.0, EEntryOutcome::Switch, -806},
             EntryOtherwise(-804)},
            false, 2000);
  if (e.StanceStep() || e.CloseStep()) return;
  e.MiddleBand(-809, -810, -804);
}

void CArmy::ExecuteFormationPlan805() {
  CScriptedEntry e(*this, &CArmy::ScriptedFormationPlan);
  if (e.Engaged()) return;
  if (e.StanceActive() &&
      e.FarRule({EntryFront(1.5, -808), EntryRear(1.5, -807), EntryOtherwise(-806)}, true))
    return;
  if (e.CloseStep()) return;
  e.StanceStep();
}

void CArmy::ExecuteFormationPlan806() {
  CScriptedEntry e(*this, &CArmy::ScriptedFormationPlan);
  if (e.Engaged()) return;
  if (e.FarRule({{EEntryTest::StanceInactive, 0.0, EEntryOutcome::Switch, -809},
                 EntryFront(2.0, -808),
                 EntryRear(2.0, -807),
                 EntryTest(EEntryTest::Middle, 1.0, kEntryOn),
                 EntryOtherwise(-810)},
                true))
    return;
  if (e.CloseStep()) return;
  e.DepthStep();
}

void CArmy::ExecuteFormationPlan807() {
  CScriptedEntry e(*this, &CArmy::ScriptedFormationPlan);
  if (e.Engaged()) return;
  if (e.FarRule({EntryFront(2.0, -808), EntryTest(EEntryTest::Rear, 1.5, kEntryOn),
                 EntryMiddle(1.75, -806), EntryOtherwise(kEntryOn)},
                true))
    return;
  if (e.CloseRule({EntryFront(1.5, -808), EntryTest(EEntryTest::Rear, 1.5, EEntryOutcome::Body),
                   EntryMiddle(1.5, -806), EntryOtherwise(kEntryOn)}))
    return;
  e.DepthStep();
}

void CArmy::ExecuteFormationPlan808() {
  CScriptedEntry e(*this, &CArmy::ScriptedFormationPlan);
  if (e.Engaged()) return;
  if (e.FarRule({EntryTest(EEntryTest::Front, 1.0, kEntryOn), EntryRear(2.0, -807),
                 EntryMiddle(1.75, -806), EntryOtherwise(kEntryOn)},
                true))
    return;
  if (e.CloseRule({EntryFront(1.0, -808), EntryTest(EEntryTest::Rear, 2.0, EEntryOutcome::Body),
                   EntryMiddle(1.75, -806), EntryOtherwise(kEntryOn)}))
    return;
  e.DepthStep();
}

void CArmy::ExecuteFormationPlan809() {
  EntryCloseRuleThenDepth(*this,
                          {EntryFront(1.5, -808), EntryRear(1.5, -807), EntryMiddle(1.75, -806),
                           EntryOtherwise(kEntryOn)},
                          kEntryMiddleGap);
}

void CArmy::ExecuteFormationPlan810() {
  EntryCloseRuleThenDepth(*this, {EntryFront(1.5, -808), EntryRear(1.5, -807),
                                  EntryMiddle(1.5, -806), EntryOtherwise(kEntryOn)});
}

void CArmy::ExecuteFormationPlan811() {
  EntryCloseRuleThenDepth(*this, {EntryFront(1.5, -817), EntryRear(1.5, -818),
                                  EntryMiddle(1.5, -811), EntryOtherwise(kEntryOn)});
}

void CArmy::ExecuteFormationPlan812() {
  CScriptedEntry e(*this, &CArmy::ScriptedFormationPlan);
  if (e.Engaged() || e.CloseStep()) return;
  e.DepthStep();
}

void CArmy::ExecuteFormationPlan813() { EntryMiddleThenDepth(*this); }

void CArmy::ExecuteFormationPlan814() { EntryMiddleThenDepth(*this); }

void CArmy::ExecuteFormationPlan815() { EntryMiddleThenDepth(*this); }

void CArmy::ExecuteFormationPlan816() {
  CScriptedEntry e(*this, &CArmy::ScriptedFormationPlan);
  if (e.Engaged()) return;
  e.StanceStep();
}

void CArmy::ExecuteFormationPlan817() {
  EntryFarThenFight(*this, {EntryTest(EEntryTest::Front, 1.5, kEntryNoSwitch), EntryRear(1.5, -818),
                            EntryOtherwise(-811)});
}

void CArmy::ExecuteFormationPlan818() {
  EntryFarThenFight(*this, {EntryFront(1.5, -817), EntryTest(EEntryTest::Rear, 1.5, kEntryNoSwitch),
                            EntryOtherwise(-811)});
}

void CArmy::ExecuteFormationPlan819() {
  EntryStanceThenClose(*this, &CArmy::ScriptedFormationPlan819);
}

void CArmy::ExecuteFormationPlan820() {
  EntryFarThenFight(*this,
                    {EntryFront(1.5, -822), EntryRear(1.5, -821), EntryOtherwise(kEntryNoSwitch)});
}

void CArmy::ExecuteFormationPlan821() {
  EntryFarThenFight(*this, {EntryFront(1.5, -822), EntryTest(EEntryTest::Rear, 1.0, kEntryNoSwitch),
                            EntryOtherwise(-820)});
}

void CArmy::ExecuteFormationPlan822() {
  EntryFarThenFight(*this, {EntryTest(EEntryTest::Front, 1.0, kEntryNoSwitch), EntryRear(1.5, -821),
                            EntryOtherwise(-820)});
}

void CArmy::ExecuteFormationPlan823() {
  CScriptedEntry e(*this, &CArmy::ScriptedFormationPlan);
  if (e.Engaged() || e.StanceStep() || e.CloseStep()) return;
  // Still some way off: close in without waiting for the formation.
  if (e.Gap() < e.FieldWidth() / 4) e.Advance(kEntryStep);
}

void CArmy::ExecuteFormationPlan824() {
  EntryStanceThenClose(*this, &CArmy::ScriptedFormationPlan824);
}

void CArmy::ExecuteFormationPlan825() {
  EntryStanceThenClose(*this, &CArmy::ScriptedFormationPlan);
}

void CArmy::ExecuteFormationPlan826() {
  EntryStanceThenClose(*this, &CArmy::ScriptedFormationPlan);
}

namespace {

// Distance along the facing axis from the army's first standing flag to a front line. Without a
// flag or a lord's unit to measure from, the army's placement point stands in: a lost marker
// would put the flag a billion units away and turn every comparison.
int EntryFlagDepth(const CArmy& army, int nLine) {
  CPoint2i flag = army.GetOwnFlagPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
  if (flag.IsUnset() || flag == CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT)) flag = army.m_ptStart;
  const int dir = army.m_Facing.GetDirectionIndex(4, false);
  const int along = (dir == 1 || dir == 3) ? flag.m_nX : flag.m_nY;
  return std::abs(nLine - along);
}

}  // namespace

int CArmy::GetFlagToEnemyFrontDepth() const {
  return EntryFlagDepth(*this, GetEnemyFrontLine(0, 5));
}

int CArmy::GetFlagToOwnFrontDepth() const { return EntryFlagDepth(*this, GetOwnFrontLine(0, 5)); }
