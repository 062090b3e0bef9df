// The tactics hand-over record, as the deployment screen reads it back from its autosave.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Check(robustness::ReadTacticsRecord(fuzz::PutInput(data, size, "input.tci")),
              "tactics record");
  return 0;
}
