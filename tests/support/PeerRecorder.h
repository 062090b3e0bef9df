// A message handler for session-layer tests: records every message a peer delivers, lets a test
// hook answer some of them, and waits (bounded) until the record shows what a test expects.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/DirectPlay8Peer.h"

struct RecordedMessage {
  DWORD id = 0;
  plat::DPNID player = 0;  // the player of CREATE/DESTROY, the sender of RECEIVE, the new host
  void* context = nullptr;
  HRESULT hr = 0;
  DWORD reason = 0;
  std::vector<uint8_t> data;  // received bytes, or the reserved data of an enumeration reply
  std::u16string sessionName;
  plat::Guid instance;
  std::string host;
  uint32_t port = 0;
};

class PeerRecorder {
 public:
  // The context this recorder gives each player on CREATE_PLAYER.
  static void* ContextOf(plat::DPNID id) {
    return reinterpret_cast<void*>(uintptr_t{0x10000} + id);
  }
  static HRESULT Handler(void* pvContext, DWORD dwId, void* pMsg);

  // Answers a message before it is recorded; without a hook every message is answered DPN_OK.
  void SetHook(std::function<HRESULT(DWORD, void*)> hook) {
    std::lock_guard<std::mutex> g(m_mutex);
    m_hook = std::move(hook);
  }

  std::vector<RecordedMessage> Messages();
  std::vector<RecordedMessage> Of(DWORD id);
  // Waits at most 5 s for the predicate on the record; the final answer of the predicate.
  bool WaitFor(const std::function<bool(const std::vector<RecordedMessage>&)>& pred);
  bool WaitForCount(DWORD id, size_t n);

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<RecordedMessage> m_messages;
  std::function<HRESULT(DWORD, void*)> m_hook;
};
