// The options file.
#include "FuzzSupport.h"
#include "foundation/io/FileStream.h"
#include "shell/OptionsInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::PutInput(data, size, "input.opt");
  CFileStream fs;
  if (!fs.Open(path.c_str(), "rb")) return 0;
  // The read's result is dropped: a refused file is a normal outcome here, and no Check follows
  // it.
  COptionsInfo options;
  (void)options.Read(fs);
  return 0;
}
