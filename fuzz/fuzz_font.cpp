// Font look-up files (".luf") over a small font picture.
#include <vector>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> pictures = [] {
    fuzz::PutInput(nullptr, 0, "unused");  // enters the working folder
    return robustness::WriteBmpFixtures();
  }();
  fuzz::Check(robustness::ReadFont(pictures.front(), fuzz::PutInput(data, size, "input.luf")),
              "font");
  return 0;
}
