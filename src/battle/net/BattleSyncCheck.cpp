/*
 * Matches the other peer's queued samples against this peer's own, kept in a map by frame.
 * RecordOwn moves the newest own frame forward, which decides when FindDifference may judge a
 * queued sample.
 */
#include "battle/net/BattleSyncCheck.h"

int32_t CBattleSyncCheck::GetDigestFrame(int32_t nFrame) {
  // Frame 13 gives 13 - 3 = 10; a negative frame gives -1, which RecordOwn never stores, so
  // lookups miss.
  return nFrame < 0 ? -1 : nFrame - nFrame % BATTLE_SYNC_DIGEST_EVERY;
}

int32_t CBattleSyncCheck::MakeDigestValue(uint32_t dwHash) {
  const auto n = static_cast<int32_t>(dwHash);
  return n == BATTLE_SYNC_NO_DIGEST ? 0 : n;
}

void CBattleSyncCheck::RecordOwn(int32_t nFrame, int32_t nDrawCount, int32_t nDigest) {
  if (nFrame < 0) return;
  SOwn& own = m_mapOwn[nFrame];
  own.nDrawCount = nDrawCount;
  own.nDigest = GetDigestFrame(nFrame) == nFrame ? nDigest : BATTLE_SYNC_NO_DIGEST;
  if (nFrame > m_nNewestOwnFrame) m_nNewestOwnFrame = nFrame;
  // The map is ordered by frame, so pruning starts at the oldest: with 300 newest, frames below 44
  // go.
  while (!m_mapOwn.empty() && m_mapOwn.begin()->first < m_nNewestOwnFrame - kKeptFrames)
    m_mapOwn.erase(m_mapOwn.begin());
}

int32_t CBattleSyncCheck::GetOwnDigestFor(int32_t nFrame) const {
  const auto it = m_mapOwn.find(GetDigestFrame(nFrame));
  return it == m_mapOwn.end() ? BATTLE_SYNC_NO_DIGEST : it->second.nDigest;
}

void CBattleSyncCheck::AddPeerSample(int32_t nFrame, int32_t nDrawCount, int32_t nDigest) {
  if (nFrame < 0) return;
  if (m_listPeer.size() >= kMaxPendingPeerSamples) m_listPeer.pop_front();
  m_listPeer.push_back({nFrame, nDrawCount, nDigest});
}

bool CBattleSyncCheck::FindDifference(SBattleSyncDifference& difference) {
  for (auto it = m_listPeer.begin(); it != m_listPeer.end();) {
    const SPeer peer = *it;
    // A sample ahead of this peer stays queued without blocking those behind it.
    if (peer.nFrame > m_nNewestOwnFrame) {
      ++it;
      continue;
    }
    // Erased before the comparison, so no sample is judged twice, even when a difference returns
    // early.
    it = m_listPeer.erase(it);
    const auto own = m_mapOwn.find(peer.nFrame);
    if (own != m_mapOwn.end() && own->second.nDrawCount != peer.nDrawCount) {
      difference = {peer.nFrame, EBattleSyncField::kDrawCount, own->second.nDrawCount, peer.nDrawCount};
      return true;
    }
    if (peer.nDigest == BATTLE_SYNC_NO_DIGEST) continue;
    const int32_t nDigestFrame = GetDigestFrame(peer.nFrame);
    const auto ownDigest = m_mapOwn.find(nDigestFrame);
    if (ownDigest == m_mapOwn.end() || ownDigest->second.nDigest == BATTLE_SYNC_NO_DIGEST) continue;
    if (ownDigest->second.nDigest != peer.nDigest) {
      // Names the digest's frame: a sample of frame 13 reports 10.
      difference = {nDigestFrame, EBattleSyncField::kDigest, ownDigest->second.nDigest, peer.nDigest};
      return true;
    }
  }
  return false;
}

void CBattleSyncCheck::Reset() {
  m_mapOwn.clear();
  m_listPeer.clear();
  // A stale 900 here would make RecordOwn prune a new battle's frame 0 at once.
  m_nNewestOwnFrame = -1;
}
