// Battlefield descriptions (".ted"): the first byte picks the whole description or one of the
// records it holds (terrain objects, water boxes, a path controller), the rest is the file.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string path = fuzz::PutInput(data + 1, size - 1, "input.ted");
  fuzz::Check(robustness::ReadBattlefield(path, data[0] % robustness::kBattlefieldParts),
              "battlefield description");
  return 0;
}
