#include "foundation/math/RandStream.h"

#include <cmath>
#include <cstdlib>

namespace {
CRandStream g_aStreams[RANDOM_STREAM_COUNT];
// Kept unsigned so that counting past 2^31 wraps instead of overflowing.
uint32_t g_dwDrawCount = 0;

void CountDraws(uint32_t n) { g_dwDrawCount += n; }
}  // namespace

void CRandStream::Seed(uint32_t dwSeed) { m_dwState = dwSeed <= 1 ? 1u : dwSeed; }

int CRandStream::Next() {
  // The product wraps at 32 bits on purpose: every peer must compute the same state, and this
  // is the sequence the saved seeds were recorded with.
  uint32_t product = m_dwState * 48271u;
  uint32_t state = product % 0x7FFFFFFFu;
  // Exactly two states lead to a product of 0x7FFFFFFF or 0xFFFFFFFE, which would give state 0
  // and then 0 for ever after. Such a step restarts the stream at 1 instead; every other state
  // keeps its sequence.
  if (state == 0) state = 1;
  m_dwState = state;
  return static_cast<int>(state % 0x7FFFu);
}

CRandStream& GetRandomStream(int nStream) {
  return g_aStreams[nStream >= 0 && nStream < RANDOM_STREAM_COUNT ? nStream : 0];
}

void SeedRandomStream(int nStream, uint32_t dwSeed) {
  if (nStream < 0 || nStream >= RANDOM_STREAM_COUNT) return;
  g_aStreams[nStream].Seed(dwSeed);
  if (nStream == 0) g_dwDrawCount = 0;
}

int RandomInt(int nLo, int nHi, int nStream, const char* /*pszFile*/, int /*nLine*/) {
  if (nLo > nHi) {
    int t = nLo;
    nLo = nHi;
    nHi = t;
  }
  const int chosen = (nStream == 1 || nStream == 2) ? nStream : 0;
  const int64_t u = g_aStreams[chosen].Next();
  // Formed in 64 bits: exact below 2^47, and ranges wider than 2^31 - 1 stay inside [lo, hi].
  const int64_t n = static_cast<int64_t>(nHi) - nLo + 1;
  const int result = static_cast<int>(nLo + ((u * n) >> 15));
  if (chosen == 0) CountDraws(1);
  return result;
}

double RandomGaussian(double dMean, double dSigma, int nStream, const char* /*pszFile*/,
                      int /*nLine*/, bool bClamp, double dMin, double dMax) {
  CRandStream& stream = g_aStreams[nStream == 0 ? 0 : 1];
  const bool bCount = nStream == 0;
  if (bCount) CountDraws(2);
  double w1 = 0.0;
  double s = 0.0;
  do {
    const int u1 = stream.Next();
    const int u2 = stream.Next();
    w1 = 2.0 * (static_cast<double>(u1) / 32767.0) - 1.0;
    const double w2 = 2.0 * (static_cast<double>(u2) / 32767.0) - 1.0;
    if (bCount) CountDraws(2);
    s = w1 * w1 + w2 * w2;
  } while (s >= 1.0);
  const double r = dMean + dSigma * (w1 * std::sqrt(-2.0 * std::log(s) / s));
  if (bClamp) {
    if (dMin > r) return dMin;
    if (dMax < r) return dMax;
  }
  if (bCount) CountDraws(2);
  return r;
}

int32_t GetRandomDrawCount() { return static_cast<int32_t>(g_dwDrawCount); }

void RestoreRandomStream0(uint32_t dwState, int32_t nDrawCount) {
  g_aStreams[0].m_dwState = dwState;
  g_dwDrawCount = static_cast<uint32_t>(nDrawCount);
}
