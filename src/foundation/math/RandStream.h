// The game's three seedable random streams. Every peer of a multiplayer battle and every replay
// must draw the same numbers, so the arithmetic is exact 32-bit unsigned arithmetic and the
// stream-0 draw counter follows fixed rules (peers compare it to detect a divergence).
#pragma once

#include <cstdint>

class CRandStream {
 public:
  // State = seed, or 1 for the seeds 0 and 1.
  void Seed(uint32_t dwSeed);
  // Next value 0..32766.
  int Next();
  uint32_t GetState() const { return m_dwState; }

  uint32_t m_dwState = 1;
};

constexpr int RANDOM_STREAM_COUNT = 3;

// Seeds stream 0, 1 or 2; seeding stream 0 also resets its draw counter. Other numbers do nothing.
void SeedRandomStream(int nStream, uint32_t dwSeed);
// Uniform integer in [lo, hi] (bounds swapped when lo > hi) from stream 1 or 2 when so numbered,
// else from stream 0. The file and line name the call site and change nothing.
int RandomInt(int nLo, int nHi, int nStream, const char* pszFile, int nLine);
// Normal deviate by the polar method from stream 0 (nStream 0) or stream 1 (any other number);
// with bClamp set, a result below dMin gives dMin and one above dMax gives dMax.
double RandomGaussian(double dMean, double dSigma, int nStream, const char* pszFile, int nLine,
                      bool bClamp, double dMin, double dMax);
// The stream-0 draw counter.
int32_t GetRandomDrawCount();
// Puts stream 0 and its draw counter back to a state and count taken before (work whose draws
// must not reach the battle's sequence).
void RestoreRandomStream0(uint32_t dwState, int32_t nDrawCount);
// Direct access to a stream (0..2), for the record of seeds and for tests.
CRandStream& GetRandomStream(int nStream);
