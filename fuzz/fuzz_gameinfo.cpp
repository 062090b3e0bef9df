// A host's game description, as it comes in a reply to a session search.
#include "FuzzRecord.h"
#include "multiplayer/records/MultiplayerGameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadAndRewrite<CMultiplayerGameInfo>(data, size);
}
