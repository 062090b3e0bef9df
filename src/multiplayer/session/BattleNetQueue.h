// The receive queue of a network screen (the lobby, the battle) between the session layer's threads and the main thread. The first
// ten messages that wait are held in the session layer's own buffers (the receive handler answers
// "pending" and the buffer goes back once the main thread has read it); what arrives while ten are
// held is copied and kept in order behind them, so a burst loses nothing. Beyond a bound a peer
// that floods the battle has its messages dropped, each drop logged.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/DirectPlay8Peer.h"
#include "platform/Sync.h"

class CMultiPlayerInfo;

struct SBattleNetEntry {
  const uint8_t* pData = nullptr;  // the session buffer or the copy below
  uint32_t nSize = 0;
  plat::DPNHANDLE hBuffer = 0;  // 0 for a copied message
  CMultiPlayerInfo* pSender = nullptr;  // the sender's player record (may be null)
  plat::DPNID dpnidSender = 0;
  std::vector<uint8_t> copy;
};

class CBattleNetQueue {
 public:
  // Messages held in the session layer's buffers.
  static constexpr int kHeld = 10;
  // Copied messages kept behind them at most.
  static constexpr int kCopiedLimit = 256;

  CBattleNetQueue() = default;
  // Hands every held buffer back.
  ~CBattleNetQueue();
  CBattleNetQueue(const CBattleNetQueue&) = delete;
  CBattleNetQueue& operator=(const CBattleNetQueue&) = delete;

  // On a network thread: DPNSUCCESS_PENDING when the session buffer is kept (it goes back through
  // ReturnBuffer once handled), 0 when the message was copied or dropped.
  HRESULT Push(const plat::DPNMSG_RECEIVE& msg);
  // Every waiting message in arrival order; the caller hands each held buffer back (ReturnBuffer).
  std::vector<SBattleNetEntry> TakeAll();
  // Hands every waiting message's buffer back unread.
  void ReturnAll();
  int GetCount();
  int GetDroppedCount();
  // Hands a held buffer back to the session layer (nothing for a copy).
  static void ReturnBuffer(const SBattleNetEntry& entry);

 private:
  plat::CriticalSection m_cs;
  std::vector<SBattleNetEntry> m_aEntries;
  int m_nHeld = 0;
  int m_nDropped = 0;
};
