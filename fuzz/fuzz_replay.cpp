// A battle replay file, as the battle and the headless battle read it before playing it: every
// order it hands over aims within the range the battle computes in, every person of its campaign
// holds values the campaign's rules compute with, and it is written again.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "battle/ReplayBttlData.h"
#include "campaign/CampaignData.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "foundation/io/FileStream.h"
#include "persons/Person.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::PutInput(data, size, "input.bin");
  CReplayBttlData replay;
  {
    CFileStream fs;
    if (!fs.Open(path.c_str(), "rb") || !replay.Read(fs)) return 0;
  }
  // The replay hands its campaign to the reader.
  const std::unique_ptr<CCampaignData> campaign(replay.m_pCampaignData);
  std::string fault;
  for (const COrderInfo* p : replay.m_RecordedOrders.m_lstRecords)
    if (!p || !p->m_pOrder || !COrder::IsTargetInRange(p->m_pOrder->m_ptTarget))
      fault = "an order far off the field";
  if (campaign)
    for (const CPersonList* pList : {&campaign->m_personList, &campaign->m_extraPersonList})
      for (const CPerson* p : pList->m_lstPersons)
        if (const char* pszField = p ? p->FindValueOutOfRange() : "no person") fault = pszField;
  fuzz::Check(robustness::Outcome::Read(fault), "replay");
  CFileStream out;
  if (out.Open("output.bin", "wb")) replay.Write(out);
  replay.m_pCampaignData = nullptr;
  return 0;
}
