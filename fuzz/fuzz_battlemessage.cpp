// A battle message as it comes from a peer: read, and a frame record's orders checked against a
// battle of two armies with 25 divisions each.
#include "FuzzSupport.h"
#include "battle/net/BattleMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PutInput(data, size, "input.bin");  // works in the folder the other targets use
  CBattleMessage message;
  if (!message.Read(data, static_cast<uint32_t>(size))) return 0;
  if (message.m_pFrameData)
    (void)CBattleMessage::CheckOrders(message.m_pFrameData->m_Orders, -1,
                                      [](int a, int d) { return a < 2 && d >= -1 && d < 25; });
  return 0;
}
