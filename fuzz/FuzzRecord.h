// A record read from the input and, when it was read whole, written again: every field it holds
// must be one its writer takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "foundation/io/FileStream.h"

namespace fuzz {

template <class Record>
int ReadAndRewrite(const uint8_t* data, size_t size) {
  const std::string path = PutInput(data, size, "input.bin");
  Record record;
  {
    CFileStream fs;
    if (!fs.Open(path.c_str(), "rb")) return 0;
    if (!record.Read(fs)) return 0;
  }
  CFileStream out;
  if (out.Open("output.bin", "wb")) record.Write(out);
  return 0;
}

}  // namespace fuzz
