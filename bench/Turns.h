// Fair timing of two contenders, shared by the benchmarks: each iteration times both once by
// the wall clock, in an order that alternates so neither always finds the caches warm, and the
// figures reported are medians of the per-iteration values.
#pragma once

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// The median; the mean of the middle two of an even count; 0 for none.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The wall time of one call of the work, in seconds; what it wrote counts as used.
template <class Work>
double TimedSeconds(Work&& work) {
  const auto t0 = std::chrono::steady_clock::now();
  work();
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs `first` and `second` once each, `first` before `second` when `firstGoesFirst` is set, then
// flips the flag for the next iteration; answers their wall times in seconds, in the arguments'
// order whatever order they ran in.
template <class First, class Second>
std::pair<double, double> InTurns(bool& firstGoesFirst, First&& first, Second&& second) {
  double a = 0, b = 0;
  if (firstGoesFirst) {
    a = TimedSeconds(first);
    b = TimedSeconds(second);
  } else {
    b = TimedSeconds(second);
    a = TimedSeconds(first);
  }
  firstGoesFirst = !firstGoesFirst;
  return {a, b};
}

}  // namespace bench
