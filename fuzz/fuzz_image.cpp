// Pictures: the first byte picks the kind (bitmap, JPEG, ".mif"), the rest is the file.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"input.bmp", "input.jpg", "input.mif"};
  const char* name = kNames[data[0] % 3];
  fuzz::Check(robustness::ReadImage(fuzz::PutInput(data + 1, size - 1, name)), name);
  return 0;
}
