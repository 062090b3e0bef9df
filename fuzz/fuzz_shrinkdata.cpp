// Shrink data of packed sprite sheets (".isd").
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Check(robustness::ReadShrinkData(fuzz::PutInput(data, size, "input.isd")), "shrink data");
  return 0;
}
