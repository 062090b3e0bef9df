// Whether the two peers of a network battle still compute the same battle. Each peer notes, for
// every frame, how many draws its battle stream had made when the frame began, and every
// BATTLE_SYNC_DIGEST_EVERY frames a digest of the battle's state. A peer's frame record carries
// its draw count at the frame it was built on and, in the record's last field (which the lockstep
// otherwise leaves at -1), its digest of the newest digest frame not after that one. The samples
// of the other peer wait here until this peer has reached their frame; the first that differs
// from this peer's own is the desync.
#pragma once

#include <cstdint>
#include <deque>
#include <map>

// Frames between two state digests (a frame whose number is a multiple of it gets one).
constexpr int BATTLE_SYNC_DIGEST_EVERY = 5;
// The digest value a record carries when it has none (what a peer that sends no digest writes).
constexpr int32_t BATTLE_SYNC_NO_DIGEST = -1;

enum class EBattleSyncField { kDrawCount, kDigest };

struct SBattleSyncDifference {
  int32_t nFrame = -1;
  EBattleSyncField eField = EBattleSyncField::kDrawCount;
  int32_t nOwn = 0;
  int32_t nPeer = 0;
};

class CBattleSyncCheck {
 public:
  // Own samples kept (frames back from the newest), and the other peer's samples that may wait.
  static constexpr int kKeptFrames = 256;
  static constexpr size_t kMaxPendingPeerSamples = 256;

  // The digest frame of a record built on the frame: the newest multiple of the digest interval
  // not after it.
  static int32_t GetDigestFrame(int32_t nFrame);
  // A digest never equal to BATTLE_SYNC_NO_DIGEST.
  static int32_t MakeDigestValue(uint32_t dwHash);

  // This peer's draw count as the frame begins; its digest on a digest frame (else ignored).
  void RecordOwn(int32_t nFrame, int32_t nDrawCount, int32_t nDigest);
  // This peer has played the frame and still keeps its sample of it.
  bool HasOwnSample(int32_t nFrame) const { return m_mapOwn.count(nFrame) != 0; }
  // The digest a record built on the frame carries: this peer's of the frame's digest frame.
  int32_t GetOwnDigestFor(int32_t nFrame) const;
  // A sample of the other peer from a frame record built on nFrame (a negative frame is ignored).
  void AddPeerSample(int32_t nFrame, int32_t nDrawCount, int32_t nDigest);
  // Compares the waiting samples whose frame this peer has recorded, oldest first; true with the
  // first difference (the draw count before the digest). Samples older than the kept frames are
  // dropped unchecked.
  bool FindDifference(SBattleSyncDifference& difference);
  void Reset();

 private:
  struct SOwn {
    int32_t nDrawCount = 0;
    int32_t nDigest = BATTLE_SYNC_NO_DIGEST;
  };
  struct SPeer {
    int32_t nFrame = 0;
    int32_t nDrawCount = 0;
    int32_t nDigest = BATTLE_SYNC_NO_DIGEST;
  };
  std::map<int32_t, SOwn> m_mapOwn;
  std::deque<SPeer> m_listPeer;
  int32_t m_nNewestOwnFrame = -1;
};
