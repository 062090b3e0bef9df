// One battle plan at work in a short headless battle: the plan's army is given the plan on every
// plan step (the dispatcher's cadence, every fourth AI tick) whatever its formations and battle
// conditions would have chosen, the two armies start close enough to meet within a few hundred
// frames, and the run watches every army for being stuck.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/GameFlags.h"

namespace battlesim {

enum class EPlanKind { Scripted, IrdaType, IrdaOther, UlvoPemraType };

// A plan by name: a scripted plan id ("-801" .. "-826"), or the variant and the formation type
// whose plan runs ("irda-3", "irda-7", "irda-10", "irda-other" for the ids without a plan of
// their own, "ulvo-1", "pemra-10", ...).
struct SPlan {
  std::string strName;
  EPlanKind eKind = EPlanKind::Scripted;
  int32_t nID = 0;  // the scripted id or the formation type
  EGameVariant eVariant = EGameVariant::Brask;
};

struct SPlanRunOptions {
  std::string strDataDir = ".";
  int nFrames = 480;
  // The state digest is taken every K frames (and at frame 0 and at the end).
  int nEvery = 100;
  // Below 0: the set-up record's seed.
  int64_t nSeed = -1;
  // An army that gives no order and none of whose units moves for this many frames, while it
  // still has divisions to fight with and the battle is not over, is stuck.
  int nStuckFrames = 240;
};

struct SPlanRunResult {
  std::string strPlan;
  bool bScripted = false;
  std::string strSetup;
  int nArmy = 0;
  std::string strError;  // set when the battle could not be built
  int nPlanSteps = 0;    // plan steps given to the army
  int nBodyPasses = 0;   // passes of the scripted plans' shared body among them
  int64_t nPlanOrders = 0;  // orders the army's divisions took in during the plan steps
  int nStanceChanges = 0;   // plan steps before which the all-out stance was replaced
  int nStuckArmy = -1;
  int nStuckFrom = 0;  // the last frame the stuck army gave an order or moved
  std::string strOutcome;
  uint64_t qwDigest = 0;  // hash of every digest taken

  // The plan's body gave orders (for a scripted plan: its shared body ran).
  bool BodyRan() const;
  bool Passed() const;
  // One line: plan, army, set-up, counts, outcome, digest and "result=ok" or the failure.
  std::string GetLine() const;
};

class CPlanRun {
 public:
  // Every plan the mode runs, in order: the scripted ids, then the variant plans.
  static std::vector<SPlan> GetAllPlans();
  static bool FindPlan(const std::string& strName, SPlan* pPlan);

  // Runs the plan's battle in the current process. With pDigests, every digest text taken is
  // written there as well. The game-flags word's variant is set for the run and restored after.
  static SPlanRunResult Run(const SPlan& plan, const SPlanRunOptions& options,
                            std::FILE* pDigests = nullptr);
  // Runs every plan, each in a child process of its own so that one that crashes is reported
  // and the others still run; prints one line per plan, in the plans' order. Up to nJobs plans
  // run at the same time. True when every plan passed.
  static bool RunAll(const SPlanRunOptions& options, std::FILE* pOut, int nJobs = 1);
};

}  // namespace battlesim
