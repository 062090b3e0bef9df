// Localised text (UTF-16 text blocks).
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Check(robustness::ReadLocalText(fuzz::PutInput(data, size, "input.txt")), "local text");
  return 0;
}
