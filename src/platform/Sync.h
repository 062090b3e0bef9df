// Locks and events with the semantics the game relies on: a critical section may be entered
// again by the thread that holds it; an event resets itself when one waiter is released.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

class CriticalSection {
 public:
  void Enter() { m_mutex.lock(); }
  bool TryEnter() { return m_mutex.try_lock(); }
  // Waits at most the given milliseconds for the section.
  bool TryEnterFor(uint32_t timeoutMs) {
    return m_mutex.try_lock_for(std::chrono::milliseconds(timeoutMs));
  }
  void Leave() { m_mutex.unlock(); }

 private:
  std::recursive_timed_mutex m_mutex;
};

// Scoped holder of a critical section.
class Lock {
 public:
  explicit Lock(CriticalSection& cs) : m_cs(cs) { m_cs.Enter(); }
  ~Lock() { m_cs.Leave(); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  CriticalSection& m_cs;
};

constexpr uint32_t kInfinite = 0xFFFFFFFFu;

class Event {
 public:
  // An auto-reset event (one waiter is released per Set) unless `manualReset`.
  explicit Event(bool manualReset = false, bool initiallySet = false)
      : m_manual(manualReset), m_set(initiallySet) {}
  void Set();
  void Reset();
  // True when the event was signalled within the timeout (milliseconds of real time;
  // 0 polls, kInfinite waits for ever).
  bool Wait(uint32_t timeoutMs = kInfinite);
  bool IsSet();

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_manual;
  bool m_set;
};

}  // namespace plat
