// Cursors: ".cur", ".ico" and animated ".ani".
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Check(robustness::ReadCursor(fuzz::PutInput(data, size, "input.ani")), "cursor");
  return 0;
}
