// The entries of the generic battle plans (ids 102, 103 and -999 to -984 without -990). On its
// tick an entry reads the engagement level, the stance, the gap between the front lines and the
// strength ratios of the three strips, and decides which of the six tactic bodies run and in
// which order, whether the army advances in formation and whether it switches to another generic
// formation. Every test is made where the entry reaches it, in the order of the plan.
#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "command/Division.h"

namespace {

using EEntriesStep = CArmy::EGenericPlanStep;

// The wing blocks: which bodies run after the two wing tests.
enum class EEntriesWingBlock { W, WA, WB, WC, WD };

// The decision of one entry on one tick.
class CEntriesDecision {
 public:
  // A negative level means it has not been worked out yet. It is filled in here, before Engaged()
  // or CentrePush() compares it with a threshold, since a negative value would read as not
  // engaged. Steps are appended to the caller's list, which is not cleared.
  CEntriesDecision(CArmy& army, std::vector<CArmy::SGenericPlanStep>& steps)
      : m_army(army), m_steps(steps) {
    if (m_army.m_dEngagementLevel < 0.0) m_army.CalculateEngagementLevel();
  }

  bool Engaged() const { return m_army.m_dEngagementLevel > 0.05; }
  bool Active() const { return (m_army.m_dwStance & ARMY_STANCE_ACTIVE_MASK) != 0; }
  int Gap() const { return m_army.GetFrontGap(); }
  bool L(float t) const { return m_army.IsLeftWingRatioAbove(t); }
  bool C(float t) const { return m_army.IsCentreRatioAbove(t); }
  bool R(float t) const { return m_army.IsRightWingRatioAbove(t); }
  bool Ready() { return m_army.IsFormationReady(100); }

  // Only queues the bodies, in the order given; nothing moves until RunGenericPlanSteps walks the
  // list. The 0 is a filler, as tactic steps do not read their value.
  void Run(std::initializer_list<EEntriesStep> bodies) {
    for (EEntriesStep e : bodies) m_steps.push_back({e, 0});
  }
  void Adv(int d) { m_steps.push_back({EEntriesStep::Advance, d}); }
  // When the formation is not ready only the advance is dropped; the steps a caller queues after
  // it still go in.
  void ReadyAdv(int d) {
    if (Ready()) Adv(d);
  }
  void F(int id) { m_steps.push_back({EEntriesStep::SwitchFormation, id}); }
  // A majority of the army's strength engaged favours -996, else -985.
  void FByShare() { F(m_army.m_fEngagedShare > 0.6f ? -996 : -985); }

  // The outcome of the wing tests: L(2) then R(2); when not both held, L(2) again and then R(2).
  enum class EWings { Both, OnlyLeft, OnlyRight, Neither };
  // The tests ask for a ratio above 2, not equal to it. With 2.5 on the left and 1.5 on the right
  // the first line fails and the second gives OnlyLeft.
  EWings WingTests() const {
    if (L(2.0f) && R(2.0f)) return EWings::Both;
    if (L(2.0f)) return EWings::OnlyLeft;
    if (R(2.0f)) return EWings::OnlyRight;
    return EWings::Neither;
  }
  // The attacks of the wing that is strong and the hold of the other; false when neither is.
  bool WingAttacks(EWings w) {
    // The result tells the caller whether anything was queued, so that it can supply its own holds
    // when neither wing is strong.
    switch (w) {
      case EWings::Both:
        Run({EEntriesStep::TacticA1, EEntriesStep::TacticA2});
        return true;
      case EWings::OnlyLeft:
        Run({EEntriesStep::TacticA2, EEntriesStep::TacticB3});
        return true;
      case EWings::OnlyRight:
        Run({EEntriesStep::TacticA1, EEntriesStep::TacticB1});
        return true;
      default:
        return false;
    }
  }

  // The block matters mainly when neither wing is strong. With a strong wing all blocks queue the
  // same attacks, except that WB puts TacticB2 in front.
  void Wings(EEntriesWingBlock block) {
    const EWings w = WingTests();
    if (w != EWings::Neither) {
      // Block WB holds the centre before either wing moves.
      if (block == EEntriesWingBlock::WB) Run({EEntriesStep::TacticB2});
      (void)WingAttacks(w);
      return;
    }
    // Neither wing is strong: W only holds, WA sends all three attacking bodies, and the others
    // add the centre's attack to the holds. WC and WD hold the same bodies and differ only in
    // order, which is the order in which their orders go out.
    switch (block) {
      case EEntriesWingBlock::W:
        Run({EEntriesStep::TacticB3, EEntriesStep::TacticB1});
        break;
      case EEntriesWingBlock::WA:
        Run({EEntriesStep::TacticA3, EEntriesStep::TacticA1, EEntriesStep::TacticA2});
        break;
      case EEntriesWingBlock::WB:
      case EEntriesWingBlock::WC:
        Run({EEntriesStep::TacticA3, EEntriesStep::TacticB3, EEntriesStep::TacticB1});
        break;
      case EEntriesWingBlock::WD:
        Run({EEntriesStep::TacticB3, EEntriesStep::TacticB1, EEntriesStep::TacticA3});
        break;
    }
  }

  // The centre attacks when the army stands in the far band and is strong in the centre.
  void CentrePush() {
    if (m_army.m_dEngagementLevel < 0.0) m_army.CalculateEngagementLevel();
    // This bar is higher than Engaged(): a level of 0.1 counts as engaged but does not bring the
    // centre forward. The ratio is asked last, only when level and position already allow the
    // push.
    if (m_army.m_dEngagementLevel > 0.2 && m_army.m_aZoneRects[4].Contains(m_army.m_ptPosition) &&
        C(1.5f))
      Run({EEntriesStep::TacticA3});
  }

  // The usual engaged-and-active row: advance when ready, the wing block, the centre push.
  void Fighting(int nAdvance, EEntriesWingBlock block) {
    // The advance is queued first because the attacking bodies work out their targets from the
    // army's anchor when they run, so they see it already moved. Steps are not merged: with block
    // WA, no strong wing and a strong centre in the far band, TacticA3 is queued twice.
    ReadyAdv(nAdvance);
    Wings(block);
    CentrePush();
  }

  // Nothing but the three holds, and only with the fronts closer than 200.
  void HoldWhenClose() {
    // A gap of 199 queues the holds; at 200 the list stays empty and the divisions keep the orders
    // they have.
    if (Gap() < 200) Run({EEntriesStep::TacticB2, EEntriesStep::TacticB3, EEntriesStep::TacticB1});
  }

  CArmy& m_army;

 private:
  std::vector<CArmy::SGenericPlanStep>& m_steps;
};

// Takes effect at once, while the decision is still being made, so the cooldowns are already zero
// when the queued steps run.
void EntriesClearBusy(CArmy& army) {
  for (CDivision* d : army.m_listDivisions.m_lstDivisions) d->m_nFormationCooldown = 0;
}

void EntriesDecide103(CEntriesDecision& p) {
  CArmy& a = p.m_army;
  // A small gap counts as contact even when the engagement level is still low, so the staged
  // attack can begin before the fighting does.
  if (p.Engaged() || p.Gap() < 300) {
    if (!p.Active()) {
      p.Run({EEntriesStep::TacticB2});
      return;
    }
    // The staged advances do nothing at stage 0, so the first active tick has to start them at
    // stage 1. Later stages are left alone to let the advance go on.
    if (a.m_nPlanStage == 0) a.m_nPlanStage = 1;
    // The centre leads only with a ratio above 7; otherwise the stance bits choose the wing. The
    // bodies share m_nPlanStage, and one that finds the current formation without its kind bits
    // sets the stage back to 1, so a change of choice between ticks can start the advance over.
    if (p.C(7.0f))
      p.Run({EEntriesStep::TacticA3});
    else
      p.Run({(a.m_dwStance & 0x2b2) ? EEntriesStep::TacticA1 : EEntriesStep::TacticA2});
    p.CentrePush();
    return;
  }
  // Reached only with a gap of 300 or more and no engagement. An active army advances without
  // waiting for its formation; a passive one holds the centre at gaps of 300 to 699 and does
  // nothing from 700 on.
  if (p.Active())
    p.Adv(300);
  else if (p.Gap() < 700)
    p.Run({EEntriesStep::TacticB2});
}

// The first test of -997, -988 and -985 for a temperament of 3 or more.
void EntriesDecideBold(CEntriesDecision& p, int32_t nPlanID) {
  // For -985 the value chosen here is not used, as both places that queue it leave that id out.
  const EEntriesStep own = nPlanID == -997 ? EEntriesStep::OwnPlan997 : EEntriesStep::OwnPlan988;
  // This branch goes by the m_bEngaged flag, not by the engagement level that the ordinary plans
  // test. Under -985 an engaged army queues nothing.
  if (p.m_army.m_bEngaged) {
    if (nPlanID != -985) p.Run({own});
  } else if (p.Active()) {
    p.ReadyAdv(300);
  } else if (nPlanID != -985 && p.Gap() < (nPlanID == -997 ? 100 : 300)) {
    // A passive army starts its own plan only at close range: below 100 for -997, below 300 for
    // -988.
    p.Run({own});
  }
}

}  // namespace

// Appends this tick's steps without running them, so no test sees the effect of a step queued
// before it. It still writes to the army directly: the engagement level, the stage of plan 103
// and, for -984 in an active stance, the division cooldowns.
void CArmy::DecideGenericPlan(int32_t nPlanID, std::vector<SGenericPlanStep>& steps) {
  // Any other id, -990 among them, leaves before the engagement level is worked out and adds no
  // step.
  switch (nPlanID) {
    case 102:
    case 103:
    case -999:
    case -998:
    case -997:
    case -996:
    case -995:
    case -994:
    case -993:
    case -992:
    case -991:
    case -989:
    case -988:
    case -987:
    case -986:
    case -985:
    case -984:
      break;
    default:
      return;
  }
  CEntriesDecision p(*this, steps);
  if (nPlanID == 103) {
    EntriesDecide103(p);
    return;
  }
  // From temperament 3 up these three ids skip all the tables below, including their formation
  // switches.
  if ((nPlanID == -997 || nPlanID == -988 || nPlanID == -985) && m_nTemperament >= 3) {
    EntriesDecideBold(p, nPlanID);
    return;
  }
  // Read once, these two split the rest into four cases: engaged and active, engaged only, active
  // only, and neither. Each of the first three returns, so a later block can rely on the earlier
  // conditions being false.
  const bool E = p.Engaged();
  const bool A = p.Active();
  const EEntriesStep A1 = EEntriesStep::TacticA1, A2 = EEntriesStep::TacticA2,
                     A3 = EEntriesStep::TacticA3;
  const EEntriesStep B1 = EEntriesStep::TacticB1, B2 = EEntriesStep::TacticB2,
                     B3 = EEntriesStep::TacticB3;

  if (E && A) {
    switch (nPlanID) {
      case -998:
        p.Fighting(1500, EEntriesWingBlock::WC);
        break;
      case -997:
      case -993:
      case -988:
        p.Fighting(200, EEntriesWingBlock::WA);
        break;
      case -986:
        p.Fighting(300, EEntriesWingBlock::WA);
        break;
      case -995:
      case -992:
        p.Fighting(200, EEntriesWingBlock::WB);
        break;
      case -991:
        p.Fighting(200, EEntriesWingBlock::WD);
        break;
      case -989:
        // The stance picks the bodies; no centre push.
        p.ReadyAdv(200);
        // The stance is compared whole, not by bits, so an active stance other than these five
        // gets the advance alone.
        if (m_dwStance == ARMY_STANCE_ATTACK_RIGHT || m_dwStance == ARMY_STANCE_PRESS_RIGHT)
          p.Run({A1, B2, B1});
        else if (m_dwStance == ARMY_STANCE_ATTACK_LEFT || m_dwStance == ARMY_STANCE_PRESS_LEFT)
          p.Run({A2, B2, B3});
        else if (m_dwStance == ARMY_STANCE_ATTACK_CENTRE)
          p.Run({B1, A3, B3});
        break;
      case -984:
        EntriesClearBusy(*this);
        p.Fighting(200, EEntriesWingBlock::WB);
        break;
      default:  // 102, -999, -996, -994, -987, -985
        p.Fighting(200, EEntriesWingBlock::W);
        break;
    }
    return;
  }

  if (E) {
    switch (nPlanID) {
      case 102:
      case -999:
      case -994:
      case -985:
        p.Run({B3, B1});
        break;
      case -995:
      case -992:
      case -984:
        p.Run({B3, B1, B2});
        break;
      case -998:
        (void)p.WingAttacks(p.WingTests());
        // The holds follow whether or not a wing attacks. With only the left strong the list is
        // A2, B3, B2, B3, B1, so the holds have the last word.
        p.Run({B2, B3, B1});
        break;
      case -989: {
        // Unlike -998, the wing holds B3 and B1 are added only when neither wing is strong; with
        // both strong the list is B2, A1, A2.
        const auto w = p.WingTests();
        p.Run({B2});
        if (!p.WingAttacks(w)) p.Run({B3, B1});
        break;
      }
      default:  // -997, -996, -993, -991, -988, -987, -986
        p.Run({B2, B3, B1});
        break;
    }
    return;
  }

  // Active but not engaged. For most ids a gap of 1200 divides closing in from a possible change
  // of formation, which depends on the strip ratios. Under 102, a gap of 1500 with a centre ratio
  // of 1.6 switches to -988; with 1.2 and an engaged share of 0.7 it switches to -996.
  if (A) {
    switch (nPlanID) {
      case 102:
        if (p.Gap() <= 1200) {
          p.ReadyAdv(300);
          p.Run({B2, A1, A2});
        } else if (p.C(1.5f)) {
          p.F(-988);
        } else {
          p.FByShare();
        }
        break;
      case -999:
      case -994:
        if (p.Gap() <= 1200) {
          if (nPlanID == -999)
            p.Adv(300);
          else
            p.ReadyAdv(300);
          p.Run({B3, B1});
        } else if (p.C(1.5f)) {
          // The switches to -994 in this block ask for a centre above 2.0, while -994 is given up
          // here only when the ratio is not above 1.5. At 1.7 the army therefore stays in it
          // instead of swinging between formations.
          p.Adv(200);
        } else {
          p.FByShare();
        }
        break;
      case -998:
        if (p.Gap() <= 1200) {
          // An attacking army whose enemy is not yet in its grip closes in as the plans next
          // to this one do; left idle here, it would stand still while its enemy is near.
          p.ReadyAdv(300);
          p.Run({A3, A1, A2});
        } else if (!p.C(1.5f)) {
          p.F(-985);
        } else if (p.Ready()) {
          // Readiness was tested just above, so the plain advance is enough. In this far case the
          // bodies wait for it too, while at 1200 or less they run regardless.
          p.Adv(300);
          p.Run({A3, A1, A2});
        }
        break;
      case -997:
        if (p.Gap() <= 1200) {
          p.ReadyAdv(300);
          p.Run({A3, A1, A2});
        } else if (p.C(2.5f) && !p.R(2.0f)) {
          // The test on the right wing keeps this apart from -988, which switches back to -997
          // when the right is above 2.0. Without it, a strong centre and a strong right would flip
          // the army between the two.
          p.F(-988);
        }
        break;
      case -996:
        if (p.Gap() <= 1200) {
          p.ReadyAdv(300);
          p.Run({B2, A1, A2});
        } else if (p.C(2.0f)) {
          p.F(-994);
        }
        break;
      case -995:
        p.ReadyAdv(300);
        p.Run({B2, A1, A2});
        break;
      case -993:
        if (p.Gap() <= 1200) {
          p.ReadyAdv(300);
          p.Run({A3, A1, A2});
        } else if (p.R(2.0f)) {
          p.F(-997);
        }
        break;
      case -992:
        if (p.Gap() <= 1200) {
          p.ReadyAdv(300);
          p.Run({B2, A1, A2});
        } else if (p.C(2.0f)) {
          p.F(-985);
        }
        break;
      case -991:
        if (p.Gap() <= 1200)
          p.ReadyAdv(700);
        else if (p.C(2.5f))
          p.F(-998);
        break;
      case -989:
        if (p.Gap() <= 1200) {
          // Temperament 1 advances further and sends the wings along; the others only move the
          // formation.
          if (m_nTemperament == 1) {
            p.Adv(300);
            p.Run({B2, A1, A2});
          } else {
            p.Adv(200);
          }
        } else if (p.C(2.0f)) {
          p.F(-988);
        }
        break;
      case -988:
        // A far enemy without a strong right wing falls to the else branch, so the army keeps
        // advancing at any gap.
        if (p.Gap() > 1200 && p.R(2.0f))
          p.F(-997);
        else
          p.ReadyAdv(300);
        break;
      case -987:
        // Only the far case queues anything, and its advance does not wait for the formation to be
        // ready.
        if (p.Gap() > 1200) {
          if (p.C(2.0f)) {
            p.F(-994);
          } else {
            p.Adv(300);
            p.Run({B2, A1, A2});
          }
        }
        break;
      case -986:
        if (p.Gap() > 1200) {
          if (p.R(2.0f)) {
            p.F(-997);
          } else {
            p.Adv(300);
            p.Run({A3, A1, A2});
          }
        }
        break;
      case -985:
        if (p.Gap() <= 1200) {
          p.Adv(300);
          p.Run({B2, A1, A2});
        } else if (p.C(2.0f)) {
          p.F(-994);
        }
        break;
      case -984:
        EntriesClearBusy(*this);
        if (p.Gap() <= 1200) {
          p.ReadyAdv(300);
          p.Run({B2, A1, A2});
        } else {
          // No ratio is asked here, whereas the passive case of -984 below also needs a centre
          // above 2.0.
          p.F(-985);
        }
        break;
      default:
        break;
    }
    return;
  }

  // Neither engaged nor active: no advance and no attack, only holds or a change of formation. Ids
  // 102 and -999 do nothing, and -994 falls back to -985 at any gap.
  switch (nPlanID) {
    case 102:
    case -999:
      break;
    case -994:
      p.F(-985);
      break;
    case -991:
      if (p.Gap() > 1200)
        p.F(-985);
      else
        p.HoldWhenClose();
      break;
    case -984:
      if (p.Gap() > 1200) {
        if (p.C(2.0f)) p.F(-985);
      } else {
        // Between 200 and 1200 neither the switch nor the holds apply, so the tick passes without
        // a step.
        p.HoldWhenClose();
      }
      break;
    default:
      p.HoldWhenClose();
      break;
  }
}

// Runs the steps strictly in list order. The attacking bodies look up the plan id of the current
// formation again when they run, so a switch placed before them would make them use the new
// formation's rows. DecideGenericPlan avoids this by queuing a switch as the only step of its
// tick.
void CArmy::RunGenericPlanSteps(const std::vector<SGenericPlanStep>& steps) {
  for (const SGenericPlanStep& s : steps) {
    switch (s.eStep) {
      case EGenericPlanStep::TacticA1:
        GenericTacticA1();
        break;
      case EGenericPlanStep::TacticA2:
        GenericTacticA2();
        break;
      case EGenericPlanStep::TacticA3:
        GenericTacticA3();
        break;
      case EGenericPlanStep::TacticB1:
        GenericTacticB1();
        break;
      case EGenericPlanStep::TacticB2:
        GenericTacticB2();
        break;
      case EGenericPlanStep::TacticB3:
        GenericTacticB3();
        break;
      case EGenericPlanStep::Advance:
        Advance(true, true, s.nValue, CPoint2i(0, 0));
        break;
      case EGenericPlanStep::SwitchFormation:
        ChangeFormationByID(s.nValue, false);
        break;
      case EGenericPlanStep::OwnPlan997:
        GenericPlan997();
        break;
      case EGenericPlanStep::OwnPlan988:
        GenericPlan988();
        break;
    }
  }
}

namespace {
// The list is new on each call, so no step is carried over to a later tick.
void EntriesRun(CArmy& army, int32_t nPlanID) {
  std::vector<CArmy::SGenericPlanStep> steps;
  army.DecideGenericPlan(nPlanID, steps);
  army.RunGenericPlanSteps(steps);
}
}  // namespace

// The generic entries drop the minus sign from their names: ExecuteFormationPlan999 runs plan
// -999, while 102 and 103 are the positive ids themselves.
void CArmy::ExecuteFormationPlan102() { EntriesRun(*this, 102); }
void CArmy::ExecuteFormationPlan103() { EntriesRun(*this, 103); }
void CArmy::ExecuteFormationPlan999() { EntriesRun(*this, -999); }
void CArmy::ExecuteFormationPlan998() { EntriesRun(*this, -998); }
void CArmy::ExecuteFormationPlan997() { EntriesRun(*this, -997); }
void CArmy::ExecuteFormationPlan996() { EntriesRun(*this, -996); }
void CArmy::ExecuteFormationPlan995() { EntriesRun(*this, -995); }
void CArmy::ExecuteFormationPlan994() { EntriesRun(*this, -994); }
void CArmy::ExecuteFormationPlan993() { EntriesRun(*this, -993); }
void CArmy::ExecuteFormationPlan992() { EntriesRun(*this, -992); }
void CArmy::ExecuteFormationPlan991() { EntriesRun(*this, -991); }
void CArmy::ExecuteFormationPlan989() { EntriesRun(*this, -989); }
void CArmy::ExecuteFormationPlan988() { EntriesRun(*this, -988); }
void CArmy::ExecuteFormationPlan987() { EntriesRun(*this, -987); }
void CArmy::ExecuteFormationPlan986() { EntriesRun(*this, -986); }
void CArmy::ExecuteFormationPlan985() { EntriesRun(*this, -985); }
void CArmy::ExecuteFormationPlan984() { EntriesRun(*this, -984); }
