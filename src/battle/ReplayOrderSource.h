// The orders of a replay being played: every record the replay holds goes into the queue when the
// battle starts, so the battle gets the recorded orders on their recorded frames. A replay being
// played is not recorded.
#pragma once

#include "battle/BattleOrderSource.h"

class CReplayOrderSource : public CBattleOrderSource {
 public:
  // Takes every record of the replay's list (which is left empty).
  CReplayOrderSource(COrderInfoList& queue, COrderInfoList& recorded);
  // Whatever is given during playback joins the queue as any order would.
  void Dispatch(std::unique_ptr<COrderInfo> pRecord) override;
};
