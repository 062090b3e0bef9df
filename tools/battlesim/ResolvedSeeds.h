// The battle of a set-up record resolved as the campaign resolves an engagement it does not
// fight: once per seed, beside the fought sweep of SeedTable.h.
#pragma once

#include <cstdint>
#include <cstdio>

#include "battlesim/HeadlessBattle.h"

namespace battlesim {

// Builds the battle of the options with each seed nFirst..nLast, takes its armies as campaign
// armies (each general with the troops he leads into the battle, the army's morale, its lord
// leading it), armies 0 and 2 attacking and 1 and 3 defending, and resolves the engagement by the
// campaign's rule: strengths with morale, each side's top commander's efficiency, on a castle
// field the holders' castle factor (that of a castle of default shares). One line per seed:
//   seed=<s> winners=<ids> losses=<per army> soldiers=<per army> strength=<attackers>/<defenders>
//   quality=<attackers>/<defenders>
// then "seeds=<n> errors=<n> wins=<army>:<n>,... meanLosses=<per army>". Losses are soldiers, each
// army losing its side's loss share. False when a battle could not be built.
bool RunResolvedSeeds(const SOptions& options, bool bCastle, int64_t nFirst, int64_t nLast, std::FILE* pOut);

}  // namespace battlesim
