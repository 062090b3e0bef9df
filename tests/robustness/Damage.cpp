/*
 * Builds damaged variants of a good byte string and watches how the code reading them treats
 * memory. The copies come from three passes in a fixed order: cuts, seeded byte changes, then
 * overwritten 32-bit fields. Release tracking and the allocation guard keep their state in
 * atomics, since allocation can happen on any thread. In the normal build the replaced global new
 * and delete feed both; under the sanitizer, hooks report releases and a runtime option sets the
 * cap.
 */
#include "robustness/Damage.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <set>

#include "platform/SanitizerOptions.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator tells its hooks of every block it hands out and takes back.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace robustness {

std::vector<DamagedCopy> MakeDamagedCopies(const std::string& good, uint32_t seed, int flips) {
  std::vector<DamagedCopy> out;
  const size_t n = good.size();

  // The set drops lengths reached by several rules and keeps the cuts in ascending order.
  std::set<size_t> cuts;
  for (size_t len = 0; len <= 24 && len < n; ++len) cuts.insert(len);
  for (size_t len : {32, 48, 64, 100, 128, 255, 256, 257, 512})
    if (len < n) cuts.insert(len);
  // For 100 bytes these are 6, 12, 18 and so on to 93; for an empty input they are all 0, which
  // the length test below discards.
  for (size_t k = 1; k < 16; ++k) cuts.insert(n * k / 16);
  for (size_t back : {1, 2, 3, 4, 8})
    if (back <= n) cuts.insert(n - back);
  for (size_t len : cuts)
    if (len < n) out.push_back({"cut to " + std::to_string(len) + " bytes", good.substr(0, len)});

  std::mt19937 rng(seed);
  for (int i = 0; i < flips && n > 0; ++i) {
    // Even rounds stay within the first 256 bytes, odd rounds range over the whole input.
    const size_t span = (i % 2 == 0) ? std::min<size_t>(n, 256) : n;
    const size_t at = rng() % span;
    // The mask runs from 1 to 255, never 0, so the chosen byte really changes.
    const uint8_t mask = static_cast<uint8_t>(1 + rng() % 255);
    std::string bytes = good;
    bytes[at] = static_cast<char>(static_cast<uint8_t>(bytes[at]) ^ mask);
    out.push_back(
        {"byte " + std::to_string(at) + " xor " + std::to_string(mask), std::move(bytes)});
  }

  static const uint32_t kValues[] = {0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu};
  for (size_t at = 0; at + 4 <= n && at < 256; ++at) {
    for (uint32_t v : kValues) {
      std::string bytes = good;
      // Lowest byte first: 0x80000000 is stored as 00 00 00 80.
      for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
      // A field that already holds the value would give an undamaged copy.
      if (bytes == good) continue;
      char what[64];
      std::snprintf(what, sizeof what, "field at %zu set to 0x%x", at, v);
      out.push_back({what, std::move(bytes)});
    }
  }
  return out;
}

namespace {
std::atomic<const void*> g_watched{nullptr};
std::atomic<bool> g_watchedReleased{false};

// Compares addresses only and never reads the block. The null test keeps a delete of null from
// matching when nothing is watched.
void NoteRelease(const volatile void* p) {
  if (p && p == g_watched.load(std::memory_order_relaxed)) g_watchedReleased = true;
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
namespace {
void IgnoreAllocation(const volatile void*, size_t) {}
}  // namespace
#endif

void WatchBlock(const void* p) {
#if defined(__SANITIZE_ADDRESS__)
  // The static initializer installs the hooks once, however many blocks are watched.
  static const int installed =
      __sanitizer_install_malloc_and_free_hooks(IgnoreAllocation, NoteRelease);
  (void)installed;
#endif
  g_watchedReleased = false;
  g_watched = p;
}

bool BlockReleased() { return g_watchedReleased; }

// This is a high-water mark that does not fall when memory is freed, so only growth between two
// calls says anything.
long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

#if defined(__SANITIZE_ADDRESS__)

void ArmAllocationGuard() {}
void DisarmAllocationGuard() {}
size_t LargestAllocation() { return 0; }

#else

namespace {
std::atomic<bool> g_armed{false};
std::atomic<size_t> g_largest{0};
}  // namespace

void ArmAllocationGuard() {
  g_largest = 0;
  g_armed = true;
}
// Leaves the recorded maximum in place, so it can still be read after disarming.
void DisarmAllocationGuard() { g_armed = false; }
size_t LargestAllocation() { return g_largest; }

// Called by the replaced operator delete below.
void NoteReleasedBlock(const void* p) { NoteRelease(p); }

// Called by the replaced operator new below.
void* GuardedAllocate(size_t size) {
  if (g_armed.load(std::memory_order_relaxed)) {
    size_t seen = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads the current maximum into seen, so the loop ends once this size is
    // stored or another thread has recorded one at least as large.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
    // Checked after recording, so a refused request still shows as the largest; exactly the cap is
    // allowed.
    if (size > kAllocationCap) throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like exhausted memory, so one byte is asked for
  // instead.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

#endif

}  // namespace robustness

#if defined(__SANITIZE_ADDRESS__)
// The same cap under the sanitizer: a larger request is an allocator report, which fails the run.
extern "C" const char* __asan_default_options() {
  return PLAT_VIDEO_SANITIZER_OPTIONS ":max_allocation_size_mb=256";
}
#else
// This executable's allocations pass the guard.
void* operator new(size_t size) { return robustness::GuardedAllocate(size); }
void* operator new[](size_t size) { return robustness::GuardedAllocate(size); }
// The exception must be caught here, as one leaving a noexcept function ends the program.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return robustness::GuardedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return robustness::GuardedAllocate(size);
  } catch (...) {
    return nullptr;
  }
}
// The release is noted before the free, while the address cannot yet belong to a new block.
void operator delete(void* p) noexcept {
  robustness::NoteReleasedBlock(p);
  std::free(p);
}
void operator delete[](void* p) noexcept {
  robustness::NoteReleasedBlock(p);
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  robustness::NoteReleasedBlock(p);
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  robustness::NoteReleasedBlock(p);
  std::free(p);
}
#endif
