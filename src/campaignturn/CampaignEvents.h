// The campaign's scripted events at the end of every cycle: which checkers run for the variant
// and the player's clan, in their order. Each checker looks at the campaign and may raise its
// event; the rebellion check always runs last.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/GameFlags.h"

class CCampaignEvents {
 public:
  // The campaign record's event flag word of the further clan events, and its bit that lets the
  // Dorrim generals rebel.
  static constexpr int kEventWordClan2 = 2;
  static constexpr uint32_t kClan2DorrimRebellion = 0x400;
  enum class EChecker {
    GeneralPemra, GeneralBrask, VelmarClanBrask, QuelmClanBrask, TelethClanBrask, VarekClanBrask,
    SpecialQuestionBrask, GeneralIrda, SpecialLocationsIrda, VarekClanIrda, VelmarClanIrda,
    DorrimClanIrda, Rebellions
  };
  // The checkers of the variant for the player's clan, in the order they run.
  static std::vector<EChecker> GetCheckers(EGameVariant eVariant, int32_t nPlayerNationID);
};
