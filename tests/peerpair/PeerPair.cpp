// Two processes of this program make one session over 127.0.0.1 and exchange 10,000 guaranteed
// messages each way; each side checks that every message arrives once, whole and in order, and
// that the session ends cleanly. Exit code 0 on success.
//
//   dravolen-peerpair host PORTFILE   hosts on a free port and writes the port to PORTFILE
//   dravolen-peerpair join PORT       joins the session at 127.0.0.1:PORT
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/DirectPlay8Peer.h"
#include "platform/Sync.h"

using namespace plat;

namespace {

constexpr uint32_t kMessages = 10000;
// Lies outside the message numbers 0 to 9999, so the first four bytes are enough to tell the end
// from a message.
constexpr uint32_t kEndMarker = 0xFFFFFFFFu;
constexpr uint32_t kWaitMs = 30000;
constexpr Guid kApp{0x0BADC0DEu, 0x1234, 0x5678, {9, 8, 7, 6, 5, 4, 3, 2}};

// Message n: its number, then 1..200 bytes that follow from the number.
std::vector<uint8_t> Message(uint32_t n) {
  std::vector<uint8_t> m(4);
  std::memcpy(m.data(), &n, 4);
  if (n == kEndMarker) return m;
  // Message 1 gets 1 + 7919 % 200 = 120 extra bytes, 124 in all; message 0 gets one, 5 in all.
  const uint32_t extra = 1 + (n * 7919u) % 200;
  for (uint32_t i = 0; i < extra; ++i) m.push_back(static_cast<uint8_t>(n + i * 31));
  return m;
}

// Shared by the main thread and Handler, which holds the mutex for its whole run. The events are
// waited on without the mutex, as Handler needs it to reach the Set calls. The role is set before
// Initialize, because the callbacks read it.
struct State {
  std::mutex mutex;
  const char* role = "";
  uint32_t expected = 0;
  bool failed = false;
  DPNID remote = 0;
  HRESULT connectResult = E_FAIL;
  Event connected{true};
  Event endReceived{true};
  Event remoteLeft{true};
} g;

// Handler calls this with the mutex held, so it must not lock again: std::mutex is not recursive.
// Nothing clears the flag, so one failure is enough for Finish to return 1.
void Fail(const char* what, uint32_t n) {
  std::fprintf(stderr, "%s: %s (message %u)\n", g.role, what, n);
  g.failed = true;
}

HRESULT Handler(void*, DWORD id, void* pMsg) {
  std::lock_guard<std::mutex> lock(g.mutex);
  switch (id) {
    case DPN_MSGID_CREATE_PLAYER: {
      const auto* m = static_cast<DPNMSG_CREATE_PLAYER*>(pMsg);
      // On the host, the first player with an id other than 0x00100001 becomes the remote, and
      // later ones don't replace it. The joiner leaves this field at 0.
      if (!g.remote && std::strcmp(g.role, "host") == 0 && m->dpnidPlayer != 0x00100001u)
        g.remote = m->dpnidPlayer;
      if (std::strcmp(g.role, "host") == 0 && g.remote) g.connected.Set();
      break;
    }
    case DPN_MSGID_CONNECT_COMPLETE:
      // Stored before the event is set, so RunJoin finds the result once its wait ends.
      g.connectResult = static_cast<DPNMSG_CONNECT_COMPLETE*>(pMsg)->hResultCode;
      g.connected.Set();
      break;
    case DPN_MSGID_RECEIVE: {
      const auto* m = static_cast<DPNMSG_RECEIVE*>(pMsg);
      uint32_t n = 0;
      if (m->dwReceiveDataSize < 4) {
        Fail("short message", g.expected);
        break;
      }
      std::memcpy(&n, m->pReceiveData, 4);
      if (n == kEndMarker) {
        if (g.expected != kMessages) Fail("end before all messages", g.expected);
        // Set even when messages are missing, so the waiting side goes on without using up its 30
        // seconds; the failure stays recorded.
        g.endReceived.Set();
        break;
      }
      // The expected number stays put on a mismatch: if message 5 is lost, each later one is
      // reported too and the count ends at 5. A repeated message lands here as well.
      if (n != g.expected) {
        Fail("out of order or lost", n);
        break;
      }
      const std::vector<uint8_t> want = Message(n);
      // The sizes are compared first, so memcmp stays inside the received data. A damaged message
      // still counts, which keeps the ones after it from being reported as out of order.
      if (m->dwReceiveDataSize != want.size() ||
          std::memcmp(m->pReceiveData, want.data(), want.size()) != 0)
        Fail("damaged", n);
      ++g.expected;
      break;
    }
    case DPN_MSGID_DESTROY_PLAYER:
      if (static_cast<DPNMSG_DESTROY_PLAYER*>(pMsg)->dpnidPlayer == g.remote) g.remoteLeft.Set();
      break;
    case DPN_MSGID_TERMINATE_SESSION:
    case DPN_MSGID_HOST_MIGRATE:
      g.remoteLeft.Set();
      break;
    default:
      break;
  }
  return DPN_OK;
}

bool SendAll(DirectPlay8Peer& peer) {
  for (uint32_t n = 0; n <= kMessages; ++n) {
    // The loop runs one step past the last message: n = 10000 sends the end marker.
    const std::vector<uint8_t> m = Message(n == kMessages ? kEndMarker : n);
    DPN_BUFFER_DESC b{static_cast<DWORD>(m.size()), m.data()};
    if (FAILED(peer.SendTo(DPNID_ALL_PLAYERS_GROUP, &b, 1, 0, nullptr, nullptr,
                           DPNSEND_GUARANTEED | DPNSEND_NOLOOPBACK))) {
      std::fprintf(stderr, "%s: send %u failed\n", g.role, n);
      return false;
    }
  }
  return true;
}

int Finish(DirectPlay8Peer& peer, bool ok) {
  // Closed before the lock is taken, since a callback during Close needs the same mutex.
  peer.Close(0);
  std::lock_guard<std::mutex> lock(g.mutex);
  ok = ok && !g.failed && g.expected == kMessages;
  std::printf("%s: %s, %u messages received in order\n", g.role, ok ? "ok" : "FAILED", g.expected);
  return ok ? 0 : 1;
}

DirectPlay8Address* Address(uint32_t port) {
  DirectPlay8Address* a = nullptr;
  DirectPlay8Address::Create(&a);
  a->SetSP(CLSID_DP8SP_TCPIP);
  const char16_t host[] = u"127.0.0.1";
  a->AddComponent(u"hostname", host, sizeof host, DPNA_DATATYPE_STRING);
  a->AddComponent(u"port", &port, 4, DPNA_DATATYPE_DWORD);
  return a;
}

int RunHost(const char* pszPortFile) {
  g.role = "host";
  DirectPlay8Peer peer;
  if (FAILED(peer.Initialize(nullptr, Handler, 0))) return 2;
  DPN_APPLICATION_DESC d;
  d.guidApplication = kApp;
  d.dwMaxPlayers = 2;
  d.pwszSessionName = u"pair";
  DirectPlay8Address* dev = Address(0);
  const HRESULT hr = peer.Host(&d, &dev, 1, nullptr, 0);
  dev->Release();
  if (FAILED(hr)) return 2;
  // Written under another name and then renamed, so that whoever waits for PORTFILE doesn't find
  // it without the port.
  const std::string tmp = std::string(pszPortFile) + ".part";
  FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) return 2;
  std::fprintf(f, "%u\n", peer.GetHostPort());
  std::fclose(f);
  std::rename(tmp.c_str(), pszPortFile);
  if (!g.connected.Wait(kWaitMs)) {
    std::fprintf(stderr, "host: nobody joined\n");
    return Finish(peer, false);
  }
  bool ok = SendAll(peer);
  ok = ok && g.endReceived.Wait(kWaitMs);
  // The joiner leaves once it has everything; then the host closes.
  ok = ok && g.remoteLeft.Wait(kWaitMs);
  return Finish(peer, ok);
}

int RunJoin(uint32_t port) {
  g.role = "join";
  DirectPlay8Peer peer;
  if (FAILED(peer.Initialize(nullptr, Handler, 0))) return 2;
  DPN_APPLICATION_DESC d;
  d.guidApplication = kApp;
  DirectPlay8Address* a = Address(port);
  const HRESULT hr = peer.Connect(&d, a, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0);
  a->Release();
  if (FAILED(hr) || !g.connected.Wait(kWaitMs) || FAILED(g.connectResult)) {
    std::fprintf(stderr, "join: could not join\n");
    return Finish(peer, false);
  }
  bool ok = SendAll(peer);
  ok = ok && g.endReceived.Wait(kWaitMs);
  return Finish(peer, ok);  // Close sends what is queued, then leaves
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "host") == 0) return RunHost(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "join") == 0)
    return RunJoin(static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)));
  std::fprintf(stderr, "usage: dravolen-peerpair host PORTFILE | join PORT\n");
  return 2;
}
