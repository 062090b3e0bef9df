// A battle frame's orders, as they come from a peer.
#include "FuzzSupport.h"
#include "foundation/io/FileStream.h"
#include "multiplayer/MultiBttlFrameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::PutInput(data, size, "input.bin");
  CMultiBttlFrameData record;
  {
    CFileStream fs;
    if (!fs.Open(path.c_str(), "rb")) return 0;
    if (!record.Read(fs)) return 0;
  }
  // What was read whole is written again: every field it holds must be one the writer takes.
  CFileStream out;
  if (out.Open("output.bin", "wb")) record.Write(out);
  return 0;
}
