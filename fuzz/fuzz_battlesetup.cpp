// Battle set-up records (".bsr"): the battle's armies, their headings and start positions.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Check(robustness::ReadBattleSetup(fuzz::PutInput(data, size, "input.bsr")),
              "battle set-up");
  return 0;
}
