// A player's saved multiplayer army. The record refers to the generals it reads without owning
// them; here they are deleted with it, as the lobby deletes them once it has adopted them.
#include "FuzzRecord.h"
#include "multiplayer/MultiArmyRecord.h"

namespace {
struct OwningArmyRecord : CMultiArmyRecord {
  ~OwningArmyRecord() override { Clear(true); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadAndRewrite<OwningArmyRecord>(data, size);
}
