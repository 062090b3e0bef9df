// The result record of a finished headless battle as the after-battle screen receives it: each
// army fills its results into the record's slot for its side as seen from the player's army, and
// the persons, generals by division number and divisions of each side are listed. The persons
// are not credited here: the after-battle screen does that, once.
#pragma once

#include <memory>

#include "afterbattle/records/AfbtInfo.h"
#include "battlesim/HeadlessBattle.h"

namespace battlesim {

// The battle must not have been finished (FinishBattle) already: the armies fill their results
// once. nPlayerArmy is the army id of the player's army.
std::unique_ptr<CAfbtInfo> BuildAfterBattleRecord(CHeadlessBattle& battle, int nPlayerArmy);

}  // namespace battlesim
