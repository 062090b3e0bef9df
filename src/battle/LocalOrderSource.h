// The orders of a battle fought on this machine alone: the player's records go straight into the
// queue (and into the replay being recorded).
#pragma once

#include "battle/BattleOrderSource.h"

class CLocalOrderSource : public CBattleOrderSource {
 public:
  using CBattleOrderSource::CBattleOrderSource;
  void Dispatch(std::unique_ptr<COrderInfo> pRecord) override;
};
