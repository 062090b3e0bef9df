// RIFF/WAVE sounds.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Check returns only when the outcome's fault text is empty; otherwise it aborts.
  fuzz::Check(robustness::ReadWave(fuzz::PutInput(data, size, "input.wav")), "wave");
  return 0;
}
