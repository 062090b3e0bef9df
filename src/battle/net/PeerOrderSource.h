// The orders of a network battle. While other players are in the battle, an order given here
// goes out with the lockstep's next turn and is carried out when the host's merged record of
// that turn comes back, on the same frame on every peer; the merged records are what the replay
// keeps. Once the others have left, the battle goes on alone: an order is queued at once, but
// not before the end of the turns agreed with a player who left (his battle ran them without
// it).
#pragma once

#include "battle/BattleOrderSource.h"

class CDDModeBattle3D;

class CPeerOrderSource : public CBattleOrderSource {
 public:
  CPeerOrderSource(CDDModeBattle3D& battle, COrderInfoList& queue, COrderInfoList* pRecording);
  void Dispatch(std::unique_ptr<COrderInfo> pRecord) override;
  // One lockstep turn later while there are peers.
  int32_t GetStartFrame() const override;
  // The records of a merged turn record (every player's orders for it): copies queued.
  void Receive(const COrderInfoList& records);

 private:
  bool HasPeers() const;

  CDDModeBattle3D& m_Battle;
};
