// The lobby's player list, as it comes from a peer.
#include "FuzzRecord.h"
#include "multiplayer/records/MultiPlayerInfoList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadAndRewrite<CMultiPlayerInfoList>(data, size);
}
