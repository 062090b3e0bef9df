// What every fuzz target shares: the input put into a file where the reader looks for it, and a
// stop with a message when a reader hands back a broken object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "robustness/Fixtures.h"

namespace fuzz {

// Writes the bytes to `name` in this process's own working folder (made and entered on the
// first call) and returns the name.
std::string PutInput(const uint8_t* data, size_t size, const char* name);

// Aborts (which the fuzzer reports with the input) when the outcome names a fault.
void Check(const robustness::Outcome& outcome, const char* reader);

}  // namespace fuzz
