// The result record the after-battle screen receives from a finished battle: the set-up's id maps,
// battle type and result values, and for the local army, each allied and each enemy army (by its
// own relation to the local army) its lord, persons, results, generals by division number and
// divisions. The battle mode hands it over; the headless battle tool builds the same record.
#pragma once

#include <memory>

class CAfbtInfo;
class CBattleInfo;
class CBattleOutcome;
class CBattlefield;

class CBattleHandOver {
 public:
  // Every army fills its results once: the battle must not have filled them before. Of the
  // divisions only their count is taken: the battle deletes them when it ends. The persons are the
  // set-up's generals. Whether the local army won is the battle's decided outcome; a battle handed
  // over undecided is decided from the field as it is left. Without the local army the record
  // keeps its defaults.
  static std::unique_ptr<CAfbtInfo> BuildAfbtInfo(CBattlefield& battlefield, CBattleInfo& setup,
                                                  int nLocalArmy, const CBattleOutcome& outcome);
};
