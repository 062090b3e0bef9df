// Damaged copies of a good file, for showing that a reader refuses them without reading outside
// its buffers: the file cut short at many lengths, single bits flipped, and each small 32-bit
// value (a likely count, size or version) replaced by 0x7fffffff; at most about nSamples of
// each kind, spread over the file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct DamagedCopy {
  enum Kind { Truncated, BitFlipped, HugeCount } kind;
  size_t offset;
  std::string bytes;
};

inline std::vector<DamagedCopy> MakeDamagedCopies(const std::string& good, size_t nSamples = 160) {
  std::vector<DamagedCopy> out;
  const size_t n = good.size();
  if (n == 0) return out;
  const size_t step = n > nSamples ? n / nSamples : 1;
  for (size_t len = 0; len < n; len += step)
    out.push_back({DamagedCopy::Truncated, len, good.substr(0, len)});
  if (n > 1) out.push_back({DamagedCopy::Truncated, n - 1, good.substr(0, n - 1)});
  uint32_t seed = 12345;
  for (size_t i = 0; i < nSamples; ++i) {
    seed = seed * 1103515245u + 12345u;
    const size_t at = (seed >> 8) % n;
    std::string b = good;
    b[at] = static_cast<char>(b[at] ^ (1 << ((seed >> 4) & 7)));
    out.push_back({DamagedCopy::BitFlipped, at, b});
  }
  // Small values are likely counts, sizes and versions; at most nSamples of them, spread evenly.
  std::vector<size_t> candidates;
  for (size_t at = 0; at + 4 <= n; at += 4) {
    int32_t v = 0;
    std::memcpy(&v, good.data() + at, 4);
    if (v >= 0 && v < 100000) candidates.push_back(at);
  }
  const size_t stride =
      candidates.size() > nSamples ? (candidates.size() + nSamples - 1) / nSamples : 1;
  for (size_t i = 0; i < candidates.size(); i += stride) {
    std::string b = good;
    const int32_t huge = 0x7fffffff;
    std::memcpy(&b[candidates[i]], &huge, 4);
    out.push_back({DamagedCopy::HugeCount, candidates[i], b});
  }
  return out;
}
