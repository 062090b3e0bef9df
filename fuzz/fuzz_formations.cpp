// Formation sets and databases (".fed"): army, division and battalion formations.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Check(robustness::ReadFormationSet(fuzz::PutInput(data, size, "input.fed")),
              "formation set");
  return 0;
}
