// Deterministic damage for reader robustness: from one good file, the copies a damaged disk, a
// cut download or a hostile hand would produce, and a guard on the memory a reader asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace robustness {

struct DamagedCopy {
  std::string what;  // how the copy was made, for the failure message
  std::string bytes;
};

// Cuts at a spread of lengths (all short lengths, then fractions of the file), `flips` single
// bytes changed at seeded places (half of them in the first 256 bytes, where the headers lie),
// and every 32-bit field that starts in the first 256 bytes (at any byte offset, since records
// mix field sizes) set to 0, 1, 0x7fffffff, 0x80000000 and 0xffffffff.
std::vector<DamagedCopy> MakeDamagedCopies(const std::string& good, uint32_t seed, int flips = 32);

// The largest single allocation a reader may ask for while the guard is armed. A larger one is
// refused (std::bad_alloc in the normal build, an allocator report under the sanitizer, whose
// options the suite sets to the same limit).
constexpr size_t kAllocationCap = size_t{256} << 20;

// Arms the guard and clears the largest request seen; Disarm stops counting.
void ArmAllocationGuard();
void DisarmAllocationGuard();
// The largest single request since the guard was armed (0 under the sanitizer, which enforces
// the cap itself).
size_t LargestAllocation();

// Watches one block of memory from now on (the block of an object made with new):
// BlockReleased tells whether it has been given back since. One block at a time.
void WatchBlock(const void* p);
bool BlockReleased();

// Peak resident memory of the process so far, in kilobytes.
long PeakResidentKb();

}  // namespace robustness
