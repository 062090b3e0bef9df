/*
 * Passes received messages from network threads to the reader, either by keeping the session
 * layer's buffer or by copying the bytes. Both kinds share one vector under the lock, so arrival
 * order holds whichever way a message was stored.
 */
#include "multiplayer/session/BattleNetQueue.h"

#include "foundation/io/Log.h"
#include "multiplayer/session/DPlayManager.h"

CBattleNetQueue::~CBattleNetQueue() { ReturnAll(); }

HRESULT CBattleNetQueue::Push(const plat::DPNMSG_RECEIVE& msg) {
  // Nothing is kept here, so the answer 0 leaves the buffer with the session layer.
  if (!msg.pReceiveData || msg.dwReceiveDataSize == 0) return 0;
  plat::Lock lock(m_cs);
  SBattleNetEntry entry;
  entry.nSize = msg.dwReceiveDataSize;
  entry.pSender = static_cast<CMultiPlayerInfo*>(msg.pvPlayerContext);
  entry.dpnidSender = msg.dpnidSender;
  if (m_nHeld < kHeld && msg.hBufferHandle) {
    entry.pData = msg.pReceiveData;
    entry.hBuffer = msg.hBufferHandle;
    m_aEntries.push_back(std::move(entry));
    ++m_nHeld;
    return plat::DPNSUCCESS_PENDING;
  }
  // The size less the held entries is the number of copies. With 10 held and 256 copied, 266
  // messages wait and the next is dropped.
  if (static_cast<int>(m_aEntries.size()) - m_nHeld >= kCopiedLimit) {
    ++m_nDropped;
    LogMessage(LOG_ERROR, "battle receive queue full: message of type %d from %u dropped\n",
               msg.pReceiveData[0], static_cast<unsigned>(msg.dpnidSender));
    return 0;
  }
  entry.copy.assign(msg.pReceiveData, msg.pReceiveData + msg.dwReceiveDataSize);
  m_aEntries.push_back(std::move(entry));
  return 0;
}

std::vector<SBattleNetEntry> CBattleNetQueue::TakeAll() {
  std::vector<SBattleNetEntry> entries;
  {
    plat::Lock lock(m_cs);
    entries.swap(m_aEntries);
    // The count covers waiting messages only; buffers already taken but not yet returned no longer
    // count towards the ten.
    m_nHeld = 0;
  }
  // A copy's pointer is set only now: the vector moved its elements while it grew.
  for (SBattleNetEntry& e : entries)
    if (!e.hBuffer) e.pData = e.copy.data();
  return entries;
}

void CBattleNetQueue::ReturnAll() {
  for (const SBattleNetEntry& e : TakeAll()) ReturnBuffer(e);
}

int CBattleNetQueue::GetCount() {
  plat::Lock lock(m_cs);
  return static_cast<int>(m_aEntries.size());
}

int CBattleNetQueue::GetDroppedCount() {
  plat::Lock lock(m_cs);
  return m_nDropped;
}

void CBattleNetQueue::ReturnBuffer(const SBattleNetEntry& entry) {
  if (entry.hBuffer && g_pDPlayManager && g_pDPlayManager->m_pDPPeer)
    (void)g_pDPlayManager->m_pDPPeer->ReturnBuffer(entry.hBuffer, 0);
}
