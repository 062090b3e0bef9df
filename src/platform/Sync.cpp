#include "platform/Sync.h"

#include <chrono>

namespace plat {

// Notified under the lock: a waiter that sees the event set may return and destroy the event at
// once (an event on the waiter's stack), which must not happen while the notification runs.
void Event::Set() {
  std::lock_guard<std::mutex> g(m_mutex);
  m_set = true;
  if (m_manual)
    m_cv.notify_all();
  else
    m_cv.notify_one();
}

void Event::Reset() {
  std::lock_guard<std::mutex> g(m_mutex);
  m_set = false;
}

bool Event::Wait(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> g(m_mutex);
  auto ready = [this] { return m_set; };
  bool ok;
  if (timeoutMs == kInfinite) {
    m_cv.wait(g, ready);
    ok = true;
  } else {
    ok = m_cv.wait_for(g, std::chrono::milliseconds(timeoutMs), ready);
  }
  if (ok && !m_manual) m_set = false;
  return ok;
}

bool Event::IsSet() {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_set;
}

}  // namespace plat
