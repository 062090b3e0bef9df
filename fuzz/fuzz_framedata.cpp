// A battle frame's orders, as they come from a peer.
#include "FuzzRecord.h"
#include "multiplayer/MultiBttlFrameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadAndRewrite<CMultiBttlFrameData>(data, size);
}
