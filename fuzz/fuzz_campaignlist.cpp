// A campaign list file (".ste"): the save slots, the start campaigns and the tournament's list.
#include "FuzzRecord.h"
#include "campaign/CampaignDataList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadAndRewrite<CCampaignDataList>(data, size);
}
