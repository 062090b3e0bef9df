/*
 * Runs a two-player peer session over TCP, with UDP searches on the same port number, behind an
 * asynchronous interface. Public calls check their arguments, change shared state under Impl::m
 * and post work. The network thread owns the sockets and connections and runs the posted tasks
 * between polls; the callback thread takes queued items in order and calls the application's
 * handler. News travels from a parsed frame to a state change to a queued delivery. Initialize
 * starts both threads and Close joins them.
 */
#include "platform/DirectPlay8Peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Diagnostics.h"
#include "platform/Sync.h"

namespace plat {

namespace {

// Read by EnumHosts when a search names no host: true adds the broadcast address to the loopback
// target. Atomic, since searches may start on another thread than the one that sets it.
std::atomic<bool> g_bLocalSearchBroadcast{true};
// Guards g_limits. A peer copies the limits in Initialize, so a later change reaches it only when
// it is initialized again.
std::mutex g_limitsMutex;
SessionLimits g_limits;

// Frame types on a session connection.
enum : uint8_t {
  kFrameHello = 1,      // joiner -> host: application, player name and data, connect data
  kFrameWelcome = 2,    // host -> joiner: ids, host's name and data, session flags
  kFrameReject = 3,     // host -> joiner: the refusal code
  kFrameData = 4,       // one message
  kFrameBye = 5,        // the sender leaves the session
  kFrameHeartbeat = 6,  // nothing else to say for a while; keeps the connection from going idle
};

constexpr uint32_t kQueryMagic = 0x51564452u;     // "RDVQ" little-endian
constexpr uint32_t kResponseMagic = 0x52564452u;  // "RDVR"
// Carried in search queries and responses, where a different value gets the datagram dropped. The
// hello frame does not carry it.
constexpr uint32_t kWireVersion = 1;
// Receive buffer for search datagrams; recvfrom cuts a longer datagram to this length.
constexpr size_t kMaxDatagram = 8192;
// Used when a search passes 0 as its retry interval.
constexpr DWORD kDefaultRetryMs = 1000;
// What a received message costs in the handler's queue besides its bytes, so that a flood of
// tiny messages is bounded too.
constexpr size_t kQueuedMessageCharge = 256;
// A sent buffer is compacted once this much of its front has left.
constexpr size_t kCompactAfterBytes = 64 * 1024;
// The longest the network thread sleeps: searches and time-outs are looked at this often.
constexpr int kMaxPollMs = 200;
// The hosting player's id. Joiners get the numbers after it, so the first one is 0x00100002.
constexpr DPNID kHostPlayerId = 0x00100001u;

using Clock = std::chrono::steady_clock;

// Builds payloads and datagrams in little-endian order whatever the machine's own order is. Reader
// is its mirror: a change to one layout needs the same change in the other, and fields must be
// read in the order they were written.
class Writer {
 public:
  void U8(uint8_t v) { m_b.push_back(v); }
  void U32(uint32_t v) {
    // Lowest byte first: 0x00100001 goes out as 01 00 10 00.
    for (int i = 0; i < 4; ++i) m_b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    m_b.insert(m_b.end(), b, b + n);
  }
  void GuidV(const Guid& g) {
    U32(g.data1);
    // data2 takes the low half and data3 the high half, which gives the same bytes as two
    // little-endian 16-bit numbers. A GUID takes 16 bytes in all.
    U32(static_cast<uint32_t>(g.data2) | (static_cast<uint32_t>(g.data3) << 16));
    Bytes(g.data4, 8);
  }
  void Text(const std::u16string& s) {
    // The count is in UTF-16 units, not bytes, and no terminating zero is sent: u"ab" takes 4 + 4
    // bytes.
    U32(static_cast<uint32_t>(s.size()));
    for (char16_t c : s) {
      U8(static_cast<uint8_t>(c));
      U8(static_cast<uint8_t>(c >> 8));
    }
  }
  void Blob(const std::vector<uint8_t>& v) {
    U32(static_cast<uint32_t>(v.size()));
    Bytes(v.data(), v.size());
  }
  // A mutable reference, so that MakeFrame can move the bytes out instead of copying them.
  std::vector<uint8_t>& Buf() { return m_b; }

 private:
  std::vector<uint8_t> m_b;
};

// Reads inside [p, p + n) only; any read past the end makes the reader fail.
class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
  bool Ok() const { return m_ok; }
  // Also 0 after a failure, so a caller that wants an exact fit must test Ok() beside it.
  size_t Left() const { return m_ok ? m_n - m_pos : 0; }
  uint8_t U8() {
    // A failed read returns 0 and the failure sticks. Parsers can therefore read all their fields
    // in a row and test Ok() once at the end, before using any of them.
    if (!Need(1)) return 0;
    return m_p[m_pos++];
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(m_p[m_pos + i]) << (8 * i);
    m_pos += 4;
    return v;
  }
  Guid GuidV() {
    Guid g;
    g.data1 = U32();
    const uint32_t w = U32();
    g.data2 = static_cast<uint16_t>(w);
    g.data3 = static_cast<uint16_t>(w >> 16);
    if (Need(8)) {
      std::memcpy(g.data4, m_p + m_pos, 8);
      m_pos += 8;
    }
    return g;
  }
  std::u16string Text() {
    const uint32_t n = U32();
    // Widened before doubling: in 32-bit arithmetic a count of 0x80000000 would double to 0 and
    // pass the check. Checking before the string is allocated also means a count cannot claim more
    // memory than the received bytes back up.
    if (!Need(static_cast<size_t>(n) * 2)) return {};
    std::u16string s(n, u'\0');
    for (uint32_t i = 0; i < n; ++i)
      s[i] = static_cast<char16_t>(m_p[m_pos + 2 * i] | (m_p[m_pos + 2 * i + 1] << 8));
    m_pos += static_cast<size_t>(n) * 2;
    return s;
  }
  std::vector<uint8_t> Blob() {
    const uint32_t n = U32();
    if (!Need(n)) return {};
    std::vector<uint8_t> v(m_p + m_pos, m_p + m_pos + n);
    m_pos += n;
    return v;
  }

 private:
  bool Need(size_t k) {
    // Compared by subtraction because m_pos never passes m_n, so the difference cannot wrap,
    // whereas m_pos + k could for a huge k.
    if (!m_ok || m_n - m_pos < k) {
      m_ok = false;
      return false;
    }
    return true;
  }
  const uint8_t* m_p;
  size_t m_n;
  size_t m_pos = 0;
  bool m_ok = true;
};

// Lays a frame out as length, type, payload. The length counts the type byte but not its own four
// bytes: a 10-byte payload gives a length of 11 and 15 bytes on the wire.
std::vector<uint8_t> MakeFrame(uint8_t type, const std::vector<uint8_t>& payload) {
  Writer w;
  w.U32(static_cast<uint32_t>(payload.size() + 1));
  w.U8(type);
  w.Bytes(payload.data(), payload.size());
  return std::move(w.Buf());
}

void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

std::string AddressText(const sockaddr_in& a) {
  char buf[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &a.sin_addr, buf, sizeof buf);
  return buf;
}

// Builds the address object that goes into a message to the handler. It comes with one reference,
// which the caller must release once the handler has returned; a handler that keeps the address
// needs its own AddRef.
DirectPlay8Address* MakeAddress(const std::string& host, uint32_t port) {
  DirectPlay8Address* p = nullptr;
  DirectPlay8Address::Create(&p);
  p->SetSP(CLSID_DP8SP_TCPIP);
  // Widening char by char is enough here, since the callers pass the dotted numeric text from
  // AddressText.
  std::u16string wide(host.begin(), host.end());
  p->AddComponent(u"hostname", wide.c_str(), static_cast<DWORD>((wide.size() + 1) * 2),
                  DPNA_DATATYPE_STRING);
  p->AddComponent(u"port", &port, 4, DPNA_DATATYPE_DWORD);
  return p;
}

// The address of a numeric host ("127.0.0.1"); false for a name.
bool NumericAddress(const std::string& host, uint32_t port, sockaddr_in* out) {
  // Family and port are filled in even when the text is not numeric. Resolve relies on that: after
  // a lookup it sets only the address part.
  std::memset(out, 0, sizeof *out);
  out->sin_family = AF_INET;
  // The cast would cut a larger number, so callers must have checked that the port is at most
  // 65535.
  out->sin_port = htons(static_cast<uint16_t>(port));
  return ::inet_pton(AF_INET, host.c_str(), &out->sin_addr) == 1;
}

// IPv4 address of a host name (numeric or looked up); false when it has none. A lookup may
// take seconds: not on the caller's thread nor the network thread.
bool Resolve(const std::string& host, uint32_t port, sockaddr_in* out) {
  if (NumericAddress(host, port, out)) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* res = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
  // The hints ask for IPv4 only, which makes the cast valid. The first result is taken and the
  // others are ignored.
  out->sin_addr = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
  ::freeaddrinfo(res);
  return true;
}

// Opens a session's TCP listener and its UDP socket for searches on one port number (0: a free
// one), both non-blocking; false, with nothing left open, when the port cannot be had.
bool OpenSessionSockets(uint32_t port, int* pTcp, int* pUdp, uint32_t* pBound) {
  const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
  const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
  int one = 1;
  // Lets a host reopen its port while connections of an earlier session still linger in TIME_WAIT.
  if (tcp >= 0) ::setsockopt(tcp, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t len = sizeof a;
  // getsockname writes the bound number back into a, so the UDP bind below asks for the same port
  // even when the system chose it (port 0).
  bool ok = tcp >= 0 && udp >= 0 && ::bind(tcp, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::listen(tcp, 8) == 0 && ::getsockname(tcp, reinterpret_cast<sockaddr*>(&a), &len) == 0;
  // The session port serves both: TCP for the session, UDP for searches.
  if (ok) ok = ::bind(udp, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (!ok) {
    // close may overwrite errno, and the callers log it as the reason for the failure.
    const int err = errno;
    if (tcp >= 0) ::close(tcp);
    if (udp >= 0) ::close(udp);
    errno = err;
    return false;
  }
  SetNonBlocking(tcp);
  SetNonBlocking(udp);
  *pTcp = tcp;
  *pUdp = udp;
  *pBound = ntohs(a.sin_port);
  return true;
}

// Fresh random bits tell one hosted session from another. No GUID version bits are set, so only
// equality means anything.
Guid NewInstanceGuid() {
  std::random_device rd;
  Guid g;
  g.data1 = rd();
  g.data2 = static_cast<uint16_t>(rd());
  g.data3 = static_cast<uint16_t>(rd());
  for (uint8_t& b : g.data4) b = static_cast<uint8_t>(rd());
  return g;
}

}  // namespace

void SetLocalSearchBroadcast(bool bBroadcast) { g_bLocalSearchBroadcast = bBroadcast; }

void SetSessionLimits(const SessionLimits& limits) {
  std::lock_guard<std::mutex> g(g_limitsMutex);
  g_limits = limits;
}

SessionLimits GetSessionLimits() {
  std::lock_guard<std::mutex> g(g_limitsMutex);
  return g_limits;
}

namespace {
// Milliseconds from now until t, at least 0.
int64_t MsUntil(Clock::time_point t, Clock::time_point now) {
  // poll takes a negative time-out as no limit, so a deadline already past must become 0.
  return std::max<int64_t>(0,
                           std::chrono::duration_cast<std::chrono::milliseconds>(t - now).count());
}
}  // namespace

// State and threads behind the interface. Fields are grouped by who may touch them. Posting takes
// netQm or cbm and may happen while m is held, as CancelAsyncOperation does; code holding a queue
// lock must therefore not take m, or two threads could wait for each other. That is one reason why
// queued functions run after their queue's lock is released.
struct DirectPlay8Peer::Impl {
  struct Player {
    std::u16string name;
    std::vector<uint8_t> data;
    DWORD flags = 0;
    // The application's own pointer for this player. The handler may replace it while it handles
    // CREATE_PLAYER.
    void* context = nullptr;
    int connId = -1;  // -1: the local player
  };

  // An outgoing connection goes through kConnecting, kAwaitWelcome and kActive; an accepted one
  // through kAwaitHello, kIndicating and kActive. kIndicating means the application is deciding
  // about the joiner. It also marks a connection that has just its last frame to send, because
  // DropConn reports nothing to the handler in that state.
  enum class ConnState { kConnecting, kAwaitWelcome, kAwaitHello, kIndicating, kActive };
  struct Conn {
    int fd = -1;
    ConnState state = ConnState::kConnecting;
    bool outgoing = false;
    // The player at the far end; 0 until the connection becomes kActive.
    DPNID player = 0;
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    // How much of out has been sent. An offset spares shifting the buffer after each partial send.
    size_t outPos = 0;
    // Makes ServiceConn drop the connection once out is empty, so that a refusal or goodbye still
    // leaves first.
    bool closeAfterFlush = false;
    bool byeReceived = false;
    sockaddr_in peer{};
    Clock::time_point since;     // accepted, or the connect started
    Clock::time_point lastRecv;  // the last bytes arrived (or reading resumed)
    Clock::time_point lastSend;  // the last frame was queued
  };

  // Where a host-name lookup running on its own thread hands its answer: to the peer while it
  // is open, to nobody once it closed (the thread may outlive the peer).
  struct LookupOwner {
    std::mutex m;
    Impl* impl = nullptr;
  };

  struct CbItem {
    std::function<void()> fn;
    size_t charge = 0;       // counted in cbQueued while it waits
    bool droppable = false;  // a received message or a search's traffic: Close discards it
  };

  // A result is delivered from kPending alone. DeliverConnectResult moves on to kDone, a cancel or
  // Close to kCancelled, and a result that finds either of these is dropped.
  enum class ConnectOp { kNone, kPending, kCancelled, kDone };

  // ---- guarded by m ----
  std::mutex m;
  bool initialized = false;
  // Set at the start of Close and cleared by the next Initialize. While it is set, new searches,
  // sessions and sends are refused and DropConn tells the handler nothing.
  bool closing = false;
  void* userContext = nullptr;
  PFNDPNMESSAGEHANDLER handler = nullptr;
  std::u16string localName;
  std::vector<uint8_t> localData;
  DPNID localId = 0;
  // Includes the local player, so its size is what is compared with dwMaxPlayers.
  std::map<DPNID, Player> players;
  std::map<DPNID, void*> leavingContexts;  // players removed whose DESTROY_PLAYER is queued
  bool inSession = false;
  bool hosting = false;
  DPN_APPLICATION_DESC desc;  // pointers unused; the texts and data below
  std::u16string sessionName;
  std::vector<uint8_t> reserved;
  uint32_t hostPort = 0;
  DPNID nextPlayerId = kHostPlayerId + 1;
  ConnectOp connectOp = ConnectOp::kNone;
  DPNHANDLE connectHandle = 0;
  void* connectContext = nullptr;
  void* connectPlayerContext = nullptr;
  bool enumActive = false;
  DPNHANDLE enumHandle = 0;
  void* enumContext = nullptr;
  Guid enumApp;
  std::vector<sockaddr_in> enumTargets;
  // Queries still to send. kInfiniteCount stays as it is and is not counted down.
  DWORD enumLeft = 0;
  DWORD enumRetryMs = kDefaultRetryMs;
  Clock::time_point enumNext;
  // When a finite search completes; it matters only after enumLeft has reached 0.
  Clock::time_point enumEnd;
  bool enumEndless = true;
  // Messages the handler may still be reading, by handle. An entry goes when the handler returns
  // anything but DPNSUCCESS_PENDING, or later through ReturnBuffer. Close leaves the entries
  // alone, so a buffer can still be returned after it.
  std::map<DPNHANDLE, std::unique_ptr<std::vector<uint8_t>>> heldBuffers;
  // One counter serves searches, connects, sends and receive buffers, so their handles do not
  // collide. It starts at 1 because CancelAsyncOperation takes 0 as no handle.
  DPNHANDLE nextHandle = 1;
  Guid connectApp;  // the application a pending connect asks for
  // Set in Initialize before the threads start and left unchanged while they run, which is why
  // both threads read it without m.
  SessionLimits limits;
  std::shared_ptr<LookupOwner> lookupOwner;

  // ---- the network thread's own ----
  std::thread netThread;
  // A pipe that ends the network thread's poll: a byte written to wake[1] makes wake[0] readable.
  int wake[2] = {-1, -1};
  std::mutex netQm;
  std::deque<std::function<void()>> netQ;
  bool netStop = false;  // network thread only
  int listenFd = -1;
  int udpHostFd = -1;
  int udpEnumFd = -1;
  // Keyed by a running number instead of the descriptor. The system reuses descriptors, whereas a
  // late task with an old number simply finds nothing.
  std::map<int, Conn> conns;
  int nextConnId = 1;
  bool readPaused = false;  // the handler's queue is full: session connections are not read

  // ---- the callback thread ----
  std::thread cbThread;
  std::mutex cbm;
  std::condition_variable cbcv;
  std::deque<CbItem> cbQ;
  bool cbStop = false;
  // Charges of the received messages waiting in cbQ (written by both threads).
  std::atomic<size_t> cbQueued{0};

  // The pipe is closed here and not in Close, so a peer that is initialized again reuses it.
  ~Impl() {
    if (wake[0] >= 0) ::close(wake[0]);
    if (wake[1] >= 0) ::close(wake[1]);
  }

  // ---------------------------------------------------------------- threads and queues

  void PostNet(std::function<void()> fn) {
    {
      std::lock_guard<std::mutex> g(netQm);
      netQ.push_back(std::move(fn));
    }
    // Must follow the push: woken earlier, the thread could read the byte, find the queue empty
    // and sleep again with the task waiting.
    Wake();
  }

  // Queue order is the order of the handler's messages. The deliveries depend on it, for example a
  // player's last data before its DESTROY_PLAYER.
  void PostCb(std::function<void()> fn, size_t charge = 0, bool droppable = false) {
    {
      std::lock_guard<std::mutex> g(cbm);
      // Added before the item can be taken, or the callback thread could subtract first and wrap
      // the unsigned count.
      cbQueued += charge;
      cbQ.push_back(CbItem{std::move(fn), charge, droppable});
    }
    cbcv.notify_one();
  }

  void Wake() {
    const char c = 1;
    // The pipe is non-blocking. When it is full the write fails, which loses nothing: the bytes
    // already in it will wake the loop.
    [[maybe_unused]] ssize_t r = ::write(wake[1], &c, 1);
  }

  void CallbackLoop() {
    for (;;) {
      CbItem item;
      {
        std::unique_lock<std::mutex> g(cbm);
        // cbStop alone does not end the loop. What is still queued runs first, which is how the
        // DESTROY_PLAYER messages queued by Close get out.
        cbcv.wait(g, [this] { return cbStop || !cbQ.empty(); });
        if (cbQ.empty()) return;  // stopped and drained
        item = std::move(cbQ.front());
        cbQ.pop_front();
      }
      // Runs without cbm, because the handler may call the peer again and that may post to this
      // same queue.
      item.fn();
      // The charge is taken off after the handler has returned, so a message being handled still
      // counts as backlog.
      if (item.charge) {
        // Reading resumes once half the backlog is handled: tell the network thread then.
        const size_t before = cbQueued.fetch_sub(item.charge);
        // Only the step that crosses the mark wakes the network thread. With a limit of 1000 the
        // mark is 500: going from 600 to 400 wakes it, going from 400 to 200 does not.
        const size_t resume = limits.receiveBacklogBytes / 2;
        if (before > resume && before - item.charge <= resume) Wake();
      }
    }
  }

  // Discards what Close need not deliver: messages received and the searches' traffic.
  void DropQueuedMessages() {
    // Items that must arrive, such as a player's creation, are kept in their order. The charge of
    // each discarded item is given back, so the count still matches the queue.
    std::lock_guard<std::mutex> g(cbm);
    std::deque<CbItem> kept;
    for (CbItem& item : cbQ) {
      if (item.droppable)
        cbQueued -= item.charge;
      else
        kept.push_back(std::move(item));
    }
    cbQ.swap(kept);
  }

  // Looks the host name up on a thread of its own, then runs fn(found, address) on the network
  // thread, unless the peer closed meanwhile.
  void LookUpThenOnNet(const std::string& host, uint32_t port,
                       std::function<void(bool, const sockaddr_in&)> fn) {
    // The thread shares ownership of the LookupOwner, which stays valid even if the peer is
    // destroyed before the lookup ends.
    std::shared_ptr<LookupOwner> owner = lookupOwner;
    std::thread([owner, host, port, fn = std::move(fn)] {
      sockaddr_in a{};
      const bool found = Resolve(host, port, &a);
      // Held across the post: Close clears impl under the same lock, so the peer cannot shut down
      // between the test and the call.
      std::lock_guard<std::mutex> g(owner->m);
      if (owner->impl) owner->impl->PostNet([fn, found, a] { fn(found, a); });
    }).detach();
  }

  // Copies the handler and its context under m, then calls without the lock, since the handler may
  // call interface methods that take m. Callers must not hold m either. With no handler set the
  // answer is DPN_OK.
  HRESULT CallHandler(DWORD id, void* msg) {
    PFNDPNMESSAGEHANDLER fn;
    void* ctx;
    {
      std::lock_guard<std::mutex> g(m);
      fn = handler;
      ctx = userContext;
    }
    return fn ? fn(ctx, id, msg) : DPN_OK;
  }

  bool Closing() {
    std::lock_guard<std::mutex> g(m);
    return closing;
  }

  // ---------------------------------------------------------------- messages to the handler

  void DeliverCreatePlayer(DPNID id) {
    DPNMSG_CREATE_PLAYER msg;
    msg.dpnidPlayer = id;
    {
      // A player that already left still gets its creation, before its departure.
      std::lock_guard<std::mutex> g(m);
      auto it = players.find(id);
      auto gone = leavingContexts.find(id);
      if (it != players.end())
        msg.pvPlayerContext = it->second.context;
      else if (gone != leavingContexts.end())
        msg.pvPlayerContext = gone->second;
      else
        return;
    }
    CallHandler(DPN_MSGID_CREATE_PLAYER, &msg);
    // m was free during the call, so the player may have moved to leavingContexts meanwhile. Both
    // maps are searched afresh, so that the later DESTROY_PLAYER carries the context the handler
    // has just set.
    std::lock_guard<std::mutex> g(m);
    auto it = players.find(id);
    if (it != players.end()) it->second.context = msg.pvPlayerContext;
    auto gone = leavingContexts.find(id);
    if (gone != leavingContexts.end()) gone->second = msg.pvPlayerContext;
  }

  // The context is read when the message goes out, after the handler of the player's creation
  // (which may set it) has returned.
  void DeliverDestroyPlayer(DPNID id, DWORD reason) {
    DPNMSG_DESTROY_PLAYER msg;
    msg.dpnidPlayer = id;
    msg.dwReason = reason;
    {
      std::lock_guard<std::mutex> g(m);
      // DropConn parks a leaver's context here, and this message ends the entry. Players leaving
      // through Close are still in players and are found by the other branch.
      auto gone = leavingContexts.find(id);
      if (gone != leavingContexts.end()) {
        msg.pvPlayerContext = gone->second;
        leavingContexts.erase(gone);
      } else {
        auto it = players.find(id);
        if (it != players.end()) msg.pvPlayerContext = it->second.context;
      }
    }
    CallHandler(DPN_MSGID_DESTROY_PLAYER, &msg);
  }

  void DeliverReceive(DPNID from, std::unique_ptr<std::vector<uint8_t>> data) {
    DPNMSG_RECEIVE msg;
    msg.dpnidSender = from;
    {
      // A sender that has just left is still known until its DESTROY_PLAYER, which comes after
      // its last messages.
      std::lock_guard<std::mutex> g(m);
      auto it = players.find(from);
      auto gone = leavingContexts.find(from);
      if (it != players.end())
        msg.pvPlayerContext = it->second.context;
      else if (gone != leavingContexts.end())
        msg.pvPlayerContext = gone->second;
      msg.hBufferHandle = nextHandle++;
    }
    // The pointer stays good after data moves into heldBuffers: moving the unique_ptr leaves the
    // vector and its bytes where they are.
    msg.pReceiveData = data->data();
    msg.dwReceiveDataSize = static_cast<DWORD>(data->size());
    // Held before the handler sees the handle: another thread may return it at once.
    {
      std::lock_guard<std::mutex> g(m);
      heldBuffers[msg.hBufferHandle] = std::move(data);
    }
    // DPNSUCCESS_PENDING means the handler keeps the bytes until ReturnBuffer. Any other answer
    // frees them here; if another thread has returned the handle already, the erase finds nothing
    // and does no harm.
    if (CallHandler(DPN_MSGID_RECEIVE, &msg) != DPNSUCCESS_PENDING) {
      std::lock_guard<std::mutex> g(m);
      heldBuffers.erase(msg.hBufferHandle);
    }
  }

  // The connect attempt ends; the success counts only while nobody cancelled it.
  void DeliverConnectResult(HRESULT hr, DPNID hostId, DPNID myId) {
    DPNMSG_CONNECT_COMPLETE msg;
    {
      std::lock_guard<std::mutex> g(m);
      if (connectOp != ConnectOp::kPending) return;
      connectOp = ConnectOp::kDone;
      msg.hAsyncOp = connectHandle;
      msg.pvUserContext = connectContext;
    }
    msg.hResultCode = hr;
    if (SUCCEEDED(hr)) {
      // Both creations go out before CONNECT_COMPLETE, host first, so the handler knows the
      // players by the time the connect is reported done. On failure the two ids are unused.
      DeliverCreatePlayer(hostId);
      DeliverCreatePlayer(myId);
    }
    CallHandler(DPN_MSGID_CONNECT_COMPLETE, &msg);
  }

  // ---------------------------------------------------------------- sockets

  void CloseFd(int& fd) {
    // The reset to -1 makes a second call do nothing, and NetLoop takes -1 as a socket that is not
    // open.
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  // Appends only. The bytes leave through Flush, at the latest when poll next finds the socket
  // writable, as NetLoop asks for POLLOUT while output is waiting.
  void QueueFrame(Conn& c, uint8_t type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> f = MakeFrame(type, payload);
    c.out.insert(c.out.end(), f.begin(), f.end());
    c.lastSend = Clock::now();
  }

  // Sends what the socket will take. True may still leave bytes in out for a later round; false
  // means the connection is broken and the caller has to drop it. MSG_NOSIGNAL turns a write to a
  // closed peer into an error instead of a SIGPIPE that could end the process.
  bool Flush(Conn& c) {
    while (c.outPos < c.out.size()) {
      const ssize_t n =
          ::send(c.fd, c.out.data() + c.outPos, c.out.size() - c.outPos, MSG_NOSIGNAL);
      if (n > 0) {
        c.outPos += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        // A connection that is never quite drained must not keep what has left.
        if (c.outPos >= kCompactAfterBytes && c.outPos * 2 >= c.out.size()) {
          c.out.erase(c.out.begin(), c.out.begin() + static_cast<std::ptrdiff_t>(c.outPos));
          c.outPos = 0;
        }
        return true;
      }
      return false;
    }
    c.out.clear();
    c.outPos = 0;
    return true;
  }

  // Removes the connection and tells the handler what it meant for the session.
  void DropConn(int id, bool lost) {
    auto it = conns.find(id);
    if (it == conns.end()) return;
    // Taken out of the map before anything else, so that tasks still carrying the id no longer
    // find it.
    Conn c = std::move(it->second);
    conns.erase(it);
    CloseFd(c.fd);
    // Close lists the leaving players itself; reporting them here too would announce them twice.
    if (Closing()) return;
    // A connect that had not finished ends in a failed result. Other connections short of kActive
    // have no player yet, so there is nothing to report about them.
    if (c.outgoing && (c.state == ConnState::kConnecting || c.state == ConnState::kAwaitWelcome)) {
      PostCb([this] { DeliverConnectResult(DPNERR_NOCONNECTION, 0, 0); });
      return;
    }
    if (c.state != ConnState::kActive) return;
    bool hostLost = false;
    bool migrate = false;
    DPNID self = 0;
    {
      std::lock_guard<std::mutex> g(m);
      auto p = players.find(c.player);
      if (p == players.end()) return;
      // Messages from this player may still wait in the callback queue and need its context, so it
      // is parked until DESTROY_PLAYER goes out.
      leavingContexts[c.player] = p->second.context;
      hostLost = (p->second.flags & DPNPLAYER_HOST) != 0;
      players.erase(p);
      migrate = (desc.dwFlags & DPNSESSION_MIGRATE_HOST) != 0;
      self = localId;
      // With at most two players, the one left is the sole candidate, so this peer makes itself
      // host without asking anybody. It keeps its player id.
      if (hostLost && migrate) {
        hosting = true;
        auto me = players.find(localId);
        if (me != players.end()) me->second.flags |= DPNPLAYER_HOST;
      }
      if (hostLost && !migrate) inSession = false;
    }
    // Called after m is released because ListenAgain locks it, and std::mutex must not be locked
    // twice by one thread. The port is the one this peer connected to, which is the old host's
    // session port.
    if (hostLost && migrate) ListenAgain(ntohs(c.peer.sin_port));
    const DPNID gone = c.player;
    const DWORD reason =
        lost ? DPNDESTROYPLAYERREASON_CONNECTIONLOST : DPNDESTROYPLAYERREASON_NORMAL;
    // Queued ahead of the migration or termination message, so the handler hears first who left
    // and then what that means.
    PostCb([this, gone, reason] { DeliverDestroyPlayer(gone, reason); });
    if (!hostLost) return;
    if (migrate) {
      PostCb([this, self] {
        DPNMSG_HOST_MIGRATE msg;
        msg.dpnidNewHost = self;
        {
          std::lock_guard<std::mutex> g(m);
          auto me = players.find(self);
          if (me == players.end()) return;
          msg.pvPlayerContext = me->second.context;
        }
        CallHandler(DPN_MSGID_HOST_MIGRATE, &msg);
      });
    } else {
      // A goodbye frame counts as the host ending the session; anything else counts as a lost
      // connection.
      const HRESULT hr = lost ? DPNERR_CONNECTIONLOST : DPNERR_HOSTTERMINATEDSESSION;
      PostCb([this, hr] {
        DPNMSG_TERMINATE_SESSION msg;
        msg.hResultCode = hr;
        CallHandler(DPN_MSGID_TERMINATE_SESSION, &msg);
      });
    }
  }

  // The new host of a migrated session listens on the old host's port number when it is free
  // here, else on any, so the session can still be found and joined.
  void ListenAgain(uint32_t oldPort) {
    int tcp = -1, udp = -1;
    uint32_t bound = 0;
    if (!OpenSessionSockets(oldPort, &tcp, &udp, &bound) &&
        !OpenSessionSockets(0, &tcp, &udp, &bound)) {
      PlatformLog(75, "DirectPlay8Peer: the migrated session cannot listen: %s\n",
                  std::strerror(errno));
      return;
    }
    // The new pair is already open here. When neither attempt succeeds, the function has returned
    // above and these sockets are left as they were.
    CloseFd(listenFd);
    CloseFd(udpHostFd);
    listenFd = tcp;
    udpHostFd = udp;
    std::lock_guard<std::mutex> g(m);
    hostPort = bound;
    // Ids in use must not be given out again. A first joiner is 0x00100002, the very number its
    // own counter starts from, so the counter moves on to 0x00100003.
    for (const auto& [id, pl] : players) nextPlayerId = std::max(nextPlayerId, id + 1);
  }

  // A session connection on the socket: non-blocking, without send delay, its clocks started.
  static Conn NewConn(int fd, const sockaddr_in& peer) {
    SetNonBlocking(fd);
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Conn c;
    c.fd = fd;
    c.peer = peer;
    // ConnectionTimers measures from these. Left unset they could make a new connection look long
    // expired.
    c.since = c.lastRecv = c.lastSend = Clock::now();
    return c;
  }

  // Opens the connection to the host with the hello queued (network thread).
  void StartConnect(const sockaddr_in& a, const std::vector<uint8_t>& hello) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
      PostCb([this] { DeliverConnectResult(DPNERR_NOCONNECTION, 0, 0); });
      return;
    }
    Conn c = NewConn(fd, a);
    c.outgoing = true;
    // The hello arrives here already framed and waits in out until the connection stands;
    // ServiceConn then flushes it.
    c.out = hello;
    const int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    // EINPROGRESS is the usual answer of a non-blocking connect. The entry then stays kConnecting,
    // and ServiceConn learns the outcome when the socket becomes writable.
    if (r != 0 && errno != EINPROGRESS) {
      ::close(fd);
      PostCb([this] { DeliverConnectResult(DPNERR_NOCONNECTION, 0, 0); });
      return;
    }
    c.state = r == 0 ? ConnState::kAwaitWelcome : ConnState::kConnecting;
    conns[nextConnId++] = std::move(c);
  }

  void Malformed(int id, const char* what) {
    auto it = conns.find(id);
    // The address is read and logged before the drop, which erases the connection that holds it.
    const std::string from = it != conns.end() ? AddressText(it->second.peer) : std::string("?");
    PlatformLog(75, "DirectPlay8Peer: %s from %s; connection closed\n", what, from.c_str());
    DropConn(id, true);
  }

  // Parses whole frames in the connection's input; false when the connection was dropped.
  bool ParseFrames(int id) {
    // Counts the bytes of frames already handled. They are erased together at the end rather than
    // after each frame, so many small frames do not shift the buffer each time.
    size_t pos = 0;
    for (;;) {
      auto it = conns.find(id);
      if (it == conns.end()) return false;
      Conn& c = it->second;
      const size_t have = c.in.size() - pos;
      if (have < 4) break;
      const uint8_t* b = c.in.data() + pos;
      const uint32_t len = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                           (static_cast<uint32_t>(b[2]) << 16) |
                           (static_cast<uint32_t>(b[3]) << 24);
      // Zero cannot even hold the type byte. The upper bound limits how much input a peer can make
      // us collect while a frame is incomplete.
      if (len == 0 || len > kMaxFrameBytes) {
        Malformed(id, "frame length out of range");
        return false;
      }
      // With a length of 11 and 12 bytes present, 8 follow the length field, so the frame waits
      // for the next read.
      if (have - 4 < len) break;  // not all there yet
      const uint8_t type = b[4];
      // len includes the type byte, so the payload is len - 1 bytes: a length of 11 gives bytes 5
      // to 14. It is copied because a data frame's payload is moved on to the handler's queue.
      std::vector<uint8_t> payload(b + 5, b + 4 + len);
      pos += 4 + static_cast<size_t>(len);
      if (!HandleFrame(id, type, payload)) return false;
    }
    Conn& c = conns[id];
    // The start of an unfinished frame moves to the front, where the next bytes received continue
    // it.
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(pos));
    return true;
  }

  // Sends a frame to its handling by the state of the connection; a type that the state does not
  // expect closes it. After false the connection is gone, and callers must not touch it.
  bool HandleFrame(int id, uint8_t type, std::vector<uint8_t>& payload) {
    Conn& c = conns[id];
    // A heartbeat only shows the peer is there; a joiner says hello before anything else.
    if (type == kFrameHeartbeat && payload.empty() && c.state != ConnState::kAwaitHello)
      return true;
    switch (c.state) {
      case ConnState::kAwaitHello:
        if (type != kFrameHello) break;
        return OnHello(id, payload);
      case ConnState::kAwaitWelcome:
        if (type == kFrameWelcome) return OnWelcome(id, payload);
        if (type == kFrameReject) {
          Reader r(payload.data(), payload.size());
          // A code that does not read cleanly, or that means success, is replaced. Passed on as it
          // is, a success would report a finished connect with no players behind it.
          HRESULT hr = static_cast<HRESULT>(r.U32());
          if (!r.Ok() || r.Left() || SUCCEEDED(hr)) hr = DPNERR_HOSTREJECTEDCONNECTION;
          // With outgoing cleared, DropConn does not post its own DPNERR_NOCONNECTION, which would
          // reach the handler ahead of the host's code and end the attempt.
          c.state = ConnState::kConnecting;  // no player was made
          c.outgoing = false;
          DropConn(id, false);
          PostCb([this, hr] { DeliverConnectResult(hr, 0, 0); });
          return false;
        }
        break;
      case ConnState::kActive:
        if (type == kFrameData) {
          const DPNID from = c.player;
          // A 100-byte message is charged 356; an empty one still costs 256.
          const size_t charge = payload.size() + kQueuedMessageCharge;
          auto data = std::make_unique<std::vector<uint8_t>>(std::move(payload));
          // std::function needs a copyable callable, and a unique_ptr is not copyable; the shared
          // wrapper lets the queued item carry it.
          auto shared = std::make_shared<std::unique_ptr<std::vector<uint8_t>>>(std::move(data));
          PostCb([this, from, shared] { DeliverReceive(from, std::move(*shared)); }, charge, true);
          return true;
        }
        if (type == kFrameBye && payload.empty()) {
          DropConn(id, false);
          return false;
        }
        break;
      default:
        break;
    }
    Malformed(id, "unexpected frame");
    return false;
  }

  // Judges a joiner's first frame. What this peer can decide is refused at once; otherwise the
  // application is asked on the callback thread through INDICATE_CONNECT, and its answer returns
  // to the network thread in Admit. Until then the joiner stays in kIndicating.
  bool OnHello(int id, const std::vector<uint8_t>& payload) {
    Reader r(payload.data(), payload.size());
    const Guid app = r.GuidV();
    // Shared because the tasks below outlive this call: the data passes through the callback queue
    // and then the network queue.
    auto name = std::make_shared<std::u16string>(r.Text());
    auto data = std::make_shared<std::vector<uint8_t>>(r.Blob());
    auto connectData = std::make_shared<std::vector<uint8_t>>(r.Blob());
    if (!r.Ok() || r.Left()) {
      Malformed(id, "malformed hello");
      return false;
    }
    HRESULT refuse = DPN_OK;
    {
      std::lock_guard<std::mutex> g(m);
      if (!hosting || !inSession)
        refuse = DPNERR_NOTHOST;
      else if (!(app == desc.guidApplication))
        refuse = DPNERR_INVALIDAPPLICATION;
      else if (players.size() >= desc.dwMaxPlayers)
        refuse = DPNERR_SESSIONFULL;
    }
    Conn& c = conns[id];
    if (FAILED(refuse)) {
      Writer w;
      w.U32(static_cast<uint32_t>(refuse));
      QueueFrame(c, kFrameReject, w.Buf());
      // The refusal has to leave before the socket closes, so the close is left to ServiceConn.
      c.closeAfterFlush = true;
      c.state = ConnState::kIndicating;
      return true;
    }
    c.state = ConnState::kIndicating;
    const sockaddr_in peer = c.peer;
    PostCb([this, id, peer, name, data, connectData] {
      DPNMSG_INDICATE_CONNECT msg;
      msg.pvUserConnectData = connectData->empty() ? nullptr : connectData->data();
      msg.dwUserConnectDataSize = static_cast<DWORD>(connectData->size());
      DirectPlay8Address* addr = MakeAddress(AddressText(peer), ntohs(peer.sin_port));
      msg.pAddressPlayer = addr;
      const HRESULT hr = CallHandler(DPN_MSGID_INDICATE_CONNECT, &msg);
      addr->Release();
      void* context = msg.pvPlayerContext;
      // Connections belong to the network thread, so the answer goes back there. It carries the id
      // rather than a reference, as the joiner may have gone while the handler was thinking. The
      // context the handler put into the message becomes the new player's.
      PostNet([this, id, hr, context, name, data] { Admit(id, hr, context, *name, *data); });
    });
    return true;
  }

  // The handler's answer to a joiner: refuse, or make the player and welcome it.
  void Admit(int id, HRESULT hr, void* context, const std::u16string& name,
             const std::vector<uint8_t>& data) {
    auto it = conns.find(id);
    // Nothing is left to answer if the joiner hung up during the decision.
    if (it == conns.end() || it->second.state != ConnState::kIndicating) return;
    Conn& c = it->second;
    Writer w;
    DPNID newId = 0;
    {
      std::lock_guard<std::mutex> g(m);
      // Checked again although OnHello did so: several joiners can await the handler at once, and
      // an earlier one may have taken the last place.
      if (SUCCEEDED(hr) && (!hosting || players.size() >= desc.dwMaxPlayers))
        hr = DPNERR_SESSIONFULL;
      else if (FAILED(hr))
        hr = DPNERR_HOSTREJECTEDCONNECTION;
      if (SUCCEEDED(hr)) {
        newId = nextPlayerId++;
        Player p;
        p.name = name;
        p.data = data;
        p.context = context;
        p.connId = id;
        // Entered under the same lock as the check above, so the count cannot pass the maximum in
        // between.
        players[newId] = p;
        const Player& me = players[localId];
        // OnWelcome reads these fields in exactly this order and refuses a payload with bytes left
        // over. A field added here must be added there too.
        w.U32(localId);
        w.U32(newId);
        w.Text(me.name);
        w.Blob(me.data);
        w.U32(desc.dwFlags);
        // The session's description, for the joiner to answer searches should it become host.
        w.GuidV(desc.guidInstance);
        w.U32(desc.dwMaxPlayers);
        w.Text(sessionName);
        w.Blob(reserved);
      }
    }
    if (FAILED(hr)) {
      Writer rw;
      rw.U32(static_cast<uint32_t>(hr));
      QueueFrame(c, kFrameReject, rw.Buf());
      c.closeAfterFlush = true;
      return;
    }
    c.player = newId;
    c.state = ConnState::kActive;
    // Sends are tasks of this thread and so run after Admit. The welcome is therefore first on the
    // wire, as the joiner closes the connection on a data frame that arrives before it.
    QueueFrame(c, kFrameWelcome, w.Buf());
    PostCb([this, newId] { DeliverCreatePlayer(newId); });
  }

  bool OnWelcome(int id, const std::vector<uint8_t>& payload) {
    Reader r(payload.data(), payload.size());
    const DPNID hostId = r.U32();
    const DPNID myId = r.U32();
    Player host;
    host.name = r.Text();
    host.data = r.Blob();
    const DWORD flags = r.U32();
    const Guid instance = r.GuidV();
    const DWORD maxPlayers = r.U32();
    std::u16string name = r.Text();
    std::vector<uint8_t> reservedData = r.Blob();
    // Equal ids would make both players share one map entry, and 0 stands for no player. Trailing
    // bytes count as malformed too.
    if (!r.Ok() || r.Left() || hostId == myId || hostId == 0 || myId == 0 || maxPlayers < 2 ||
        reservedData.size() > kMaxReservedDataBytes) {
      Malformed(id, "malformed welcome");
      return false;
    }
    {
      std::lock_guard<std::mutex> g(m);
      if (connectOp != ConnectOp::kPending) {
        // Cancelled while the host answered: leave quietly.
        Conn& c = conns[id];
        QueueFrame(c, kFrameBye, {});
        c.closeAfterFlush = true;
        c.state = ConnState::kIndicating;
        return true;
      }
      // DropConn looks for this flag to tell whether losing a player means losing the host.
      host.flags = DPNPLAYER_HOST;
      host.connId = id;
      players[hostId] = host;
      Player me;
      me.name = localName;
      me.data = localData;
      me.flags = DPNPLAYER_LOCAL;
      me.context = connectPlayerContext;
      players[myId] = me;
      localId = myId;
      desc = DPN_APPLICATION_DESC{};
      desc.dwFlags = flags;
      // The welcome does not carry the application GUID. The one asked for serves, because a host
      // refuses a hello whose GUID differs from its own.
      desc.guidApplication = connectApp;
      desc.guidInstance = instance;
      desc.dwMaxPlayers = std::min<DWORD>(maxPlayers, 2);
      sessionName = std::move(name);
      reserved = std::move(reservedData);
      inSession = true;
    }
    Conn& c = conns[id];
    c.player = hostId;
    c.state = ConnState::kActive;
    // Posted before later frames of the same input are parsed, so the handler gets the creations
    // and CONNECT_COMPLETE ahead of the host's first data.
    PostCb([this, hostId, myId] {
      bool cancelled;
      {
        std::lock_guard<std::mutex> g(m);
        cancelled = connectOp != ConnectOp::kPending;
      }
      if (cancelled) return;  // a cancel came first: the connection is being closed
      DeliverConnectResult(DPN_OK, hostId, myId);
    });
    return true;
  }

  // Search traffic is dropped when this is true, whereas session connections stop being read,
  // which leaves their data waiting in TCP.
  bool HandlerQueueFull() const { return cbQueued.load() > limits.receiveBacklogBytes; }

  // Whether the handler's queue is too full to read more messages; it must empty to half
  // before reading resumes.
  bool UpdateReadPause() {
    const size_t queued = cbQueued.load();
    // Two marks keep reading from switching on and off with each message: with a limit of 1000 it
    // pauses above 1000 and resumes at 500 or less.
    if (!readPaused && HandlerQueueFull()) {
      readPaused = true;
      PlatformLog(75, "DirectPlay8Peer: %zu bytes wait for the handler; reading paused\n", queued);
    } else if (readPaused && queued <= limits.receiveBacklogBytes / 2) {
      readPaused = false;
      // The silence while paused was ours, not the peers'.
      const auto now = Clock::now();
      for (auto& [cid, c] : conns)
        if (c.state == ConnState::kActive) c.lastRecv = now;
    }
    return readPaused;
  }

  void OnReadable(int id) {
    uint8_t buf[65536];
    // At most 16 reads of 64 KiB, so 1 MiB a turn, lest one busy peer hold up the others and the
    // timers. What remains is reported by the next poll.
    for (int round = 0; round < 16; ++round) {
      auto it = conns.find(id);
      if (it == conns.end()) return;
      // Tested before each read, since the frames of the last one may have filled the queue.
      // Handshakes go on during a pause.
      if (it->second.state == ConnState::kActive && UpdateReadPause()) return;
      const ssize_t n = ::recv(it->second.fd, buf, sizeof buf, 0);
      if (n > 0) {
        // Any bytes count as a sign of life, even part of a frame.
        it->second.lastRecv = Clock::now();
        it->second.in.insert(it->second.in.end(), buf, buf + n);
        if (!ParseFrames(id)) return;
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
      if (n < 0 || !it->second.in.empty())
        PlatformLog(75, "DirectPlay8Peer: connection from %s ended%s\n",
                    AddressText(it->second.peer).c_str(),
                    it->second.in.empty() ? "" : " inside a frame");
      // The end of the stream without a goodbye frame counts as a lost connection, even if the
      // other side closed in good order. A goodbye would have dropped the connection in
      // HandleFrame already.
      DropConn(id, true);
      return;
    }
  }

  void OnAccept() {
    for (;;) {
      sockaddr_in a{};
      socklen_t len = sizeof a;
      const int fd = ::accept(listenFd, reinterpret_cast<sockaddr*>(&a), &len);
      // The listener is non-blocking, so accept also fails when nobody else is waiting; that is
      // the normal way out.
      if (fd < 0) return;
      // Joiners not admitted yet are few, and few from one address, so that idle connections
      // cannot keep everybody else out (each goes after the hello time-out anyway).
      size_t pending = 0, fromThere = 0;
      for (auto& [cid, c] : conns) {
        // Admitted players and our own outgoing connect are not counted. A refused joiner still
        // is, until its refusal has left and the connection closes.
        if (c.outgoing || (c.state != ConnState::kAwaitHello && c.state != ConnState::kIndicating))
          continue;
        ++pending;
        if (c.peer.sin_addr.s_addr == a.sin_addr.s_addr) ++fromThere;
      }
      if (pending >= limits.pendingTotal || fromThere >= limits.pendingPerAddress) {
        PlatformLog(75, "DirectPlay8Peer: too many joiners waiting; connection from %s closed\n",
                    AddressText(a).c_str());
        ::close(fd);
        continue;
      }
      Conn c = NewConn(fd, a);
      c.state = ConnState::kAwaitHello;
      conns[nextConnId++] = std::move(c);
    }
  }

  void OnHostDatagram() {
    uint8_t buf[kMaxDatagram];
    for (;;) {
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n =
          ::recvfrom(udpHostFd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
      // A negative result ends the loop, normally because nothing is waiting. An empty datagram
      // gives 0 and is dropped below as malformed.
      if (n < 0) return;
      Reader r(buf, static_cast<size_t>(n));
      const uint32_t magic = r.U32();
      const uint32_t version = r.U32();
      const Guid app = r.GuidV();
      // Bytes after the application GUID are ignored here, whereas a response has to fit exactly.
      if (!r.Ok() || magic != kQueryMagic || version != kWireVersion) {
        PlatformLog(75, "DirectPlay8Peer: malformed enumeration query from %s dropped\n",
                    AddressText(from).c_str());
        continue;
      }
      {
        std::lock_guard<std::mutex> g(m);
        // A query for another application gets no answer and no log line.
        if (!hosting || !inSession || !(app == desc.guidApplication)) continue;
      }
      if (HandlerQueueFull()) continue;  // a datagram may be lost; the searcher asks again
      PostCb(
          [this, from] {
            DPNMSG_ENUM_HOSTS_QUERY msg;
            DirectPlay8Address* addr = MakeAddress(AddressText(from), ntohs(from.sin_port));
            msg.pAddressSender = addr;
            const HRESULT hr = CallHandler(DPN_MSGID_ENUM_HOSTS_QUERY, &msg);
            addr->Release();
            // The handler can keep the session out of a search by returning a failure: no response
            // is sent then.
            if (FAILED(hr)) return;
            PostNet([this, from] { SendEnumResponse(from); });
          },
          kQueuedMessageCharge, true);
    }
  }

  void SendEnumResponse(const sockaddr_in& to) {
    Writer w;
    {
      std::lock_guard<std::mutex> g(m);
      // Looked at again because the session may have ended, or its socket closed, while the
      // handler was deciding.
      if (!hosting || !inSession || udpHostFd < 0) return;
      w.U32(kResponseMagic);
      w.U32(kWireVersion);
      w.GuidV(desc.guidApplication);
      w.GuidV(desc.guidInstance);
      // The searcher joins this number with the datagram's source address to form the host's
      // address. OnEnumDatagram reads the fields in this same order.
      w.U32(hostPort);
      w.U32(desc.dwFlags);
      w.U32(desc.dwMaxPlayers);
      w.U32(static_cast<uint32_t>(players.size()));
      w.Text(sessionName);
      w.Blob(reserved);
    }
    ::sendto(udpHostFd, w.Buf().data(), w.Buf().size(), 0, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
  }

  void OnEnumDatagram() {
    uint8_t buf[kMaxDatagram];
    for (;;) {
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n =
          ::recvfrom(udpEnumFd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 0) return;
      Reader r(buf, static_cast<size_t>(n));
      const uint32_t magic = r.U32();
      const uint32_t version = r.U32();
      auto d = std::make_shared<DPN_APPLICATION_DESC>();
      d->guidApplication = r.GuidV();
      d->guidInstance = r.GuidV();
      const uint32_t port = r.U32();
      d->dwFlags = r.U32();
      d->dwMaxPlayers = r.U32();
      d->dwCurrentPlayers = r.U32();
      auto name = std::make_shared<std::u16string>(r.Text());
      auto data = std::make_shared<std::vector<uint8_t>>(r.Blob());
      if (!r.Ok() || r.Left() || magic != kResponseMagic || version != kWireVersion || port == 0 ||
          port > 65535) {
        PlatformLog(75, "DirectPlay8Peer: malformed enumeration response from %s dropped\n",
                    AddressText(from).c_str());
        continue;
      }
      void* context;
      {
        std::lock_guard<std::mutex> g(m);
        // Answers may arrive after a search has ended, or belong to an earlier one for another
        // application.
        if (!enumActive || !(d->guidApplication == enumApp)) continue;
        context = enumContext;
      }
      if (HandlerQueueFull()) continue;
      const std::string host = AddressText(from);
      PostCb(
          [this, d, name, data, host, port, context] {
            // These pointers lead into name and data, which the queued item keeps alive. They hold
            // during the handler's call, so a handler has to copy what it wants to keep.
            d->pwszSessionName = name->c_str();
            d->pvApplicationReservedData = data->empty() ? nullptr : data->data();
            d->dwApplicationReservedDataSize = static_cast<DWORD>(data->size());
            {
              std::lock_guard<std::mutex> g(m);
              if (!enumActive) return;  // cancelled meanwhile
            }
            DPNMSG_ENUM_HOSTS_RESPONSE msg;
            DirectPlay8Address* addr = MakeAddress(host, port);
            msg.pAddressSender = addr;
            msg.pApplicationDescription = d.get();
            msg.pvUserContext = context;
            CallHandler(DPN_MSGID_ENUM_HOSTS_RESPONSE, &msg);
            addr->Release();
          },
          kQueuedMessageCharge + data->size(), true);
    }
  }

  // Sends the queries that are due; ends the enumeration when its count and time are spent.
  // Returns the milliseconds until the next thing to do.
  int EnumTick() {
    std::vector<sockaddr_in> targets;
    Guid app;
    bool finished = false;
    DPNHANDLE h = 0;
    void* ctx = nullptr;
    int wait = kMaxPollMs;
    {
      std::lock_guard<std::mutex> g(m);
      if (!enumActive) return wait;
      const auto now = Clock::now();
      // The search's socket is handed over by a queued task: no query counts before it is.
      if (enumLeft > 0 && now >= enumNext && udpEnumFd >= 0 && !enumTargets.empty()) {
        targets = enumTargets;
        app = enumApp;
        if (enumLeft != kInfiniteCount) --enumLeft;
        // Counted from now instead of from the missed time, so a late tick does not cause a burst
        // of queries to catch up.
        enumNext = now + std::chrono::milliseconds(enumRetryMs);
      }
      // Time is left after the last query for answers to come in; EnumHosts works out the end.
      if (!enumEndless && enumLeft == 0 && now >= enumEnd) {
        enumActive = false;
        finished = true;
        h = enumHandle;
        ctx = enumContext;
      } else {
        const auto next = enumLeft > 0 ? enumNext : enumEnd;
        wait = static_cast<int>(std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()));
        wait = std::min(wait, kMaxPollMs);
      }
    }
    // Sent after m is released, from copies of the targets and GUID, so the interface methods do
    // not wait for the sends.
    if (!targets.empty() && udpEnumFd >= 0) {
      Writer w;
      w.U32(kQueryMagic);
      w.U32(kWireVersion);
      w.GuidV(app);
      for (const sockaddr_in& t : targets)
        ::sendto(udpEnumFd, w.Buf().data(), w.Buf().size(), 0,
                 reinterpret_cast<const sockaddr*>(&t), sizeof t);
    }
    if (finished) {
      CloseFd(udpEnumFd);
      PostCb([this, h, ctx] {
        DPNMSG_ASYNC_OP_COMPLETE msg;
        msg.hAsyncOp = h;
        msg.pvUserContext = ctx;
        msg.hResultCode = DPN_OK;
        CallHandler(DPN_MSGID_ASYNC_OP_COMPLETE, &msg);
      });
    }
    return wait;
  }

  // Closes joiners that did not say hello in time and connections that went silent past the
  // idle limit, and sends the heartbeats that are due. Returns the milliseconds until the next
  // of these deadlines.
  int ConnectionTimers() {
    const auto now = Clock::now();
    const auto hello = std::chrono::milliseconds(limits.helloTimeoutMs);
    const auto idle = std::chrono::milliseconds(limits.idleLimitMs);
    // A quarter of the idle limit, held between 1 ms and 1 s: a limit of 2000 ms beats every 500
    // ms, one of 20000 ms every second. Several beats thus fit into one idle limit.
    const auto beat = std::clamp(idle / 4, std::chrono::milliseconds(1), std::chrono::milliseconds(1000));
    const bool paused = UpdateReadPause();
    // Collected first and dropped after the walk, because DropConn erases from the map being
    // walked.
    std::vector<int> late, silent;
    int64_t wait = kMaxPollMs;
    for (auto& [id, c] : conns) {
      if (c.state == ConnState::kAwaitHello) {
        if (now - c.since >= hello)
          late.push_back(id);
        else
          wait = std::min(wait, MsUntil(c.since + hello, now));
        continue;
      }
      // Our own pause keeps the peer's bytes waiting: that is no silence of the peer.
      if (paused && c.state == ConnState::kActive) c.lastRecv = now;
      // While connecting nothing can have been heard, so the time runs from the start of the
      // attempt. The idle limit thereby also ends a connect that gets no answer.
      const auto heard = c.state == ConnState::kConnecting ? c.since : c.lastRecv;
      if (now - heard >= idle) {
        silent.push_back(id);
        continue;
      }
      wait = std::min(wait, MsUntil(heard + idle, now));
      // Before the connection stands nothing can leave, and a closing one has already queued its
      // last frame.
      if (c.state == ConnState::kConnecting || c.closeAfterFlush) continue;
      // QueueFrame and SendTo both set lastSend, so a heartbeat goes out only when no other frame
      // has for a while.
      if (now - c.lastSend >= beat) QueueFrame(c, kFrameHeartbeat, {});
      wait = std::min(wait, MsUntil(c.lastSend + beat, now));
    }
    for (int id : late) {
      auto it = conns.find(id);
      PlatformLog(75, "DirectPlay8Peer: no hello from %s within %u ms; connection closed\n",
                  AddressText(it->second.peer).c_str(), limits.helloTimeoutMs);
      DropConn(id, false);
    }
    for (int id : silent) {
      auto it = conns.find(id);
      if (it == conns.end()) continue;
      PlatformLog(75, "DirectPlay8Peer: nothing from %s for %u ms; connection lost\n",
                  AddressText(it->second.peer).c_str(), limits.idleLimitMs);
      DropConn(id, true);
    }
    return static_cast<int>(wait);
  }

  void NetLoop() {
    std::vector<pollfd> fds;
    // Runs parallel to fds and says what each entry is: 0 the wake pipe, -1 the listener, -2 the
    // host's search socket, -3 our own search's socket, and from 1 up a connection's id.
    std::vector<int> ids;
    while (!netStop) {
      const int wait = std::min(EnumTick(), ConnectionTimers());
      fds.clear();
      ids.clear();
      fds.push_back({wake[0], POLLIN, 0});
      ids.push_back(0);
      if (listenFd >= 0) {
        fds.push_back({listenFd, POLLIN, 0});
        ids.push_back(-1);
      }
      if (udpHostFd >= 0) {
        fds.push_back({udpHostFd, POLLIN, 0});
        ids.push_back(-2);
      }
      if (udpEnumFd >= 0) {
        fds.push_back({udpEnumFd, POLLIN, 0});
        ids.push_back(-3);
      }
      for (auto& [id, c] : conns) {
        const bool unread = readPaused && c.state == ConnState::kActive;
        short ev = unread ? 0 : POLLIN;
        if (c.state == ConnState::kConnecting || c.outPos < c.out.size()) ev |= POLLOUT;
        // A paused connection with nothing to send is left out: its hang-up would wake the
        // loop over and over; it is seen once reading resumes.
        if (!ev) continue;
        fds.push_back({c.fd, ev, 0});
        ids.push_back(id);
      }
      // After EINTR the entries still have revents 0, so the pass below does nothing and the loop
      // starts over.
      if (::poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR) break;
      for (size_t i = 0; i < fds.size() && !netStop; ++i) {
        if (!fds[i].revents) continue;
        const int id = ids[i];
        // This entry comes first, so posted tasks run before the sockets are served. A task may
        // close a socket polled above, hence the tests of the descriptors below and the lookup in
        // ServiceConn.
        if (id == 0) {
          char drain[64];
          // Emptied before the tasks run, not after: a task posted later then leaves its byte in
          // the pipe for the next poll.
          while (::read(wake[0], drain, sizeof drain) > 0) {
          }
          RunNetTasks();
        } else if (id == -1) {
          if (listenFd >= 0) OnAccept();
        } else if (id == -2) {
          if (udpHostFd >= 0) OnHostDatagram();
        } else if (id == -3) {
          if (udpEnumFd >= 0) OnEnumDatagram();
        } else {
          ServiceConn(id, fds[i].revents);
        }
      }
    }
  }

  void ServiceConn(int id, short revents) {
    auto it = conns.find(id);
    if (it == conns.end()) return;
    Conn& c = it->second;
    if (c.state == ConnState::kConnecting) {
      if (!(revents & (POLLOUT | POLLERR | POLLHUP))) return;
      int err = 0;
      socklen_t len = sizeof err;
      ::getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &err, &len);
      // A non-blocking connect reports its outcome through SO_ERROR: 0 means the connection
      // stands, anything else that it failed.
      if (err != 0) {
        DropConn(id, true);
        return;
      }
      c.state = ConnState::kAwaitWelcome;
      // The wait for the welcome gets a full idle limit of its own, whatever the connecting took.
      c.lastRecv = Clock::now();
    }
    const bool unread = readPaused && c.state == ConnState::kActive;
    // A hang-up is handled by reading, because the peer's last bytes, such as a goodbye, may still
    // be waiting in front of it.
    if (!unread && (revents & (POLLIN | POLLERR | POLLHUP))) {
      OnReadable(id);
      // Reading can drop the connection, which leaves the old iterator and reference dangling.
      it = conns.find(id);
      if (it == conns.end()) return;
    }
    Conn& c2 = it->second;
    // Tried on each visit, so an answer queued during the read above can leave at once instead of
    // waiting for another poll.
    if (!Flush(c2)) {
      DropConn(id, true);
      return;
    }
    if (c2.closeAfterFlush && c2.out.empty()) {
      c2.state = ConnState::kIndicating;  // nothing to report about it
      c2.outgoing = false;
      DropConn(id, false);
    }
  }

  void RunNetTasks() {
    for (;;) {
      std::function<void()> fn;
      {
        std::lock_guard<std::mutex> g(netQm);
        if (netQ.empty()) return;
        fn = std::move(netQ.front());
        netQ.pop_front();
      }
      // Runs without netQm, so a task may post further ones; this loop picks those up too.
      fn();
    }
  }

  // Says goodbye on every session connection, gives the bytes a short while to leave
  // (closeFlushMs), and closes every socket.
  void ShutdownSockets() {
    for (auto& [id, c] : conns)
      if (c.state == ConnState::kActive) QueueFrame(c, kFrameBye, {});
    // One deadline for all connections together, so the number of slow peers does not lengthen
    // Close.
    const auto end = Clock::now() + std::chrono::milliseconds(limits.closeFlushMs);
    for (;;) {
      std::vector<pollfd> fds;
      for (auto& [id, c] : conns) {
        // A connect in progress has nobody to say goodbye to and is simply closed below.
        if (c.state == ConnState::kConnecting || c.fd < 0) continue;
        if (!Flush(c))
          CloseFd(c.fd);
        else if (c.outPos < c.out.size())
          fds.push_back({c.fd, POLLOUT, 0});
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      // Finished when each connection has sent everything or failed, or when the time is up; bytes
      // still waiting then are given up.
      if (fds.empty() || left.count() <= 0) break;
      ::poll(fds.data(), fds.size(), static_cast<int>(left.count()));
    }
    for (auto& [id, c] : conns) {
      if (c.fd >= 0) ::shutdown(c.fd, SHUT_WR);
      CloseFd(c.fd);
    }
    conns.clear();
    CloseFd(listenFd);
    CloseFd(udpHostFd);
    CloseFd(udpEnumFd);
  }
};

// ================================================================== the interface

DirectPlay8Peer::DirectPlay8Peer() : m_p(std::make_unique<Impl>()) {}

// After an explicit Close, or with no Initialize at all, Close returns DPNERR_UNINITIALIZED and
// changes nothing.
DirectPlay8Peer::~DirectPlay8Peer() { Close(0); }

HRESULT DirectPlay8Peer::Initialize(void* pvUserContext, PFNDPNMESSAGEHANDLER pfn,
                                    DWORD /*dwFlags*/) {
  if (!pfn) return DPNERR_INVALIDPARAM;
  Impl& p = *m_p;
  std::lock_guard<std::mutex> g(p.m);
  if (p.initialized) return DPNERR_ALREADYINITIALIZED;
  // The pipe is left from an earlier Initialize when the peer is opened again.
  if (p.wake[0] < 0) {
    if (::pipe(p.wake) != 0) return DPNERR_OUTOFMEMORY;
    SetNonBlocking(p.wake[0]);
    SetNonBlocking(p.wake[1]);
  }
  p.userContext = pvUserContext;
  p.handler = pfn;
  p.initialized = true;
  // The flags are reset because Close leaves them set, and a closed peer may be initialized again.
  p.closing = false;
  p.netStop = false;
  p.cbStop = false;
  p.readPaused = false;
  p.cbQueued = 0;
  p.limits = GetSessionLimits();
  // A new owner for each opening. Lookups begun before a Close hold the old one, whose impl is
  // null, so they cannot reach the reopened peer.
  p.lookupOwner = std::make_shared<Impl::LookupOwner>();
  p.lookupOwner->impl = &p;
  // Started last, with the state above complete. m is still held, so a thread that needs it waits
  // until Initialize is done.
  p.netThread = std::thread([&p] { p.NetLoop(); });
  p.cbThread = std::thread([&p] { p.CallbackLoop(); });
  return DPN_OK;
}

HRESULT DirectPlay8Peer::EnumServiceProviders(const Guid* pguidSP, const Guid* /*pguidApplication*/,
                                              DPN_SERVICE_PROVIDER_INFO* pBuffer, DWORD* pcbBuffer,
                                              DWORD* pcReturned, DWORD /*dwFlags*/) {
  if (!pcbBuffer || !pcReturned) return DPNERR_INVALIDPOINTER;
  static const char16_t kName[] = u"TCP/IP";
  // No GUID, or a null one, asks for all providers.
  const bool match = !pguidSP || pguidSP->IsNull() || *pguidSP == CLSID_DP8SP_TCPIP;
  const DWORD count = match ? 1 : 0;
  const DWORD need = count * static_cast<DWORD>(sizeof(DPN_SERVICE_PROVIDER_INFO));
  // The usual two calls: one with a null buffer to learn the size, one to fetch. The sizing call
  // reports an entry count of 0.
  if (!pBuffer || *pcbBuffer < need) {
    *pcbBuffer = need;
    *pcReturned = 0;
    return DPNERR_BUFFERTOOSMALL;
  }
  if (count) {
    pBuffer[0] = DPN_SERVICE_PROVIDER_INFO{};
    pBuffer[0].guid = CLSID_DP8SP_TCPIP;
    // The text is static, so the pointer stays valid after the call and takes no room in the
    // caller's buffer.
    pBuffer[0].pwszName = kName;
  }
  *pcbBuffer = need;
  *pcReturned = count;
  return DPN_OK;
}

HRESULT DirectPlay8Peer::EnumHosts(const DPN_APPLICATION_DESC* pDesc, DirectPlay8Address* pHostAddr,
                                   DirectPlay8Address* /*pDeviceInfo*/,
                                   const void* /*pvUserEnumData*/, DWORD /*dwUserEnumDataSize*/,
                                   DWORD dwEnumCount, DWORD dwRetryInterval, DWORD dwTimeOut,
                                   void* pvUserContext, DPNHANDLE* phAsyncHandle, DWORD dwFlags) {
  if (!pDesc) return DPNERR_INVALIDPOINTER;
  if (dwFlags & DPNENUMHOSTS_SYNC) return DPNERR_INVALIDFLAGS;
  Impl& p = *m_p;
  const std::string host = pHostAddr ? pHostAddr->HostName() : std::string();
  uint32_t port = pHostAddr ? pHostAddr->Port() : 0;
  if (port == 0) port = DPN_DEFAULT_PORT;
  if (port > 65535) return DPNERR_INVALIDHOSTADDRESS;
  std::vector<sockaddr_in> targets;  // empty while a host name is looked up
  sockaddr_in a{};
  bool lookUp = false;
  // A numeric host is asked directly, a name has to be looked up first, and no host at all means
  // this machine plus, if enabled, the local network by broadcast.
  if (!host.empty()) {
    if (NumericAddress(host, port, &a))
      targets.push_back(a);
    else
      lookUp = true;
  } else {
    Resolve("127.0.0.1", port, &a);
    targets.push_back(a);
    if (g_bLocalSearchBroadcast) {
      a.sin_addr.s_addr = htonl(INADDR_BROADCAST);
      targets.push_back(a);
    }
  }
  // Opened on the caller's thread so that a failure can be returned at once. The network thread
  // takes the socket over in the task below.
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return DPNERR_OUTOFMEMORY;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
  SetNonBlocking(fd);

  DPNHANDLE oldHandle = 0;
  void* oldContext = nullptr;
  bool hadOld = false;
  DPNHANDLE h;
  {
    std::lock_guard<std::mutex> g(p.m);
    if (!p.initialized || p.closing) {
      ::close(fd);
      return DPNERR_UNINITIALIZED;
    }
    // A new search replaces a running one.
    if (p.enumActive) {
      hadOld = true;
      oldHandle = p.enumHandle;
      oldContext = p.enumContext;
    }
    h = p.nextHandle++;
    p.enumActive = true;
    p.enumHandle = h;
    p.enumContext = pvUserContext;
    p.enumApp = pDesc->guidApplication;
    p.enumTargets = targets;
    p.enumLeft = dwEnumCount == 0 ? 5 : dwEnumCount;
    p.enumRetryMs = dwRetryInterval == 0 ? kDefaultRetryMs : dwRetryInterval;
    // The first query is due immediately; EnumTick holds it back until the socket and at least one
    // target are there.
    p.enumNext = Clock::now();
    p.enumEndless = dwEnumCount == kInfiniteCount || dwTimeOut == kInfiniteCount;
    // With no time-out given, one more retry interval is left for the last answers. A count of 5
    // at 1000 ms then ends after 5 * 1000 + 1000 = 6000 ms. The product is taken in 64 bits
    // because two DWORDs could overflow 32.
    const DWORD afterMs = dwTimeOut == 0 ? p.enumRetryMs : dwTimeOut;
    p.enumEnd =
        Clock::now() + std::chrono::milliseconds(
                           p.enumEndless ? 0 : uint64_t(p.enumLeft) * p.enumRetryMs + afterMs);
  }
  if (phAsyncHandle) *phAsyncHandle = h;
  // Swapping the socket is the network thread's work, as it may be reading the old one. A search
  // that was replaced completes with DPNERR_USERCANCEL.
  p.PostNet([&p, fd, hadOld, oldHandle, oldContext] {
    p.CloseFd(p.udpEnumFd);
    p.udpEnumFd = fd;
    if (hadOld) {
      p.PostCb([&p, oldHandle, oldContext] {
        DPNMSG_ASYNC_OP_COMPLETE msg;
        msg.hAsyncOp = oldHandle;
        msg.pvUserContext = oldContext;
        msg.hResultCode = DPNERR_USERCANCEL;
        p.CallHandler(DPN_MSGID_ASYNC_OP_COMPLETE, &msg);
      });
    }
  });
  if (lookUp) {
    p.LookUpThenOnNet(host, port, [&p, h](bool found, const sockaddr_in& at) {
      void* ctx;
      {
        std::lock_guard<std::mutex> g(p.m);
        // The handle shows whether this is still the same search; it may have been cancelled or
        // replaced during the lookup.
        if (!p.enumActive || p.enumHandle != h) return;
        if (found) {
          // Until now the target list was empty and EnumTick sent nothing, so the lookup did not
          // use up any of the queries.
          p.enumTargets.assign(1, at);
          return;
        }
        // A name without an address ends the search, which completes with
        // DPNERR_INVALIDHOSTADDRESS.
        p.enumActive = false;
        ctx = p.enumContext;
      }
      p.CloseFd(p.udpEnumFd);
      p.PostCb([&p, h, ctx] {
        DPNMSG_ASYNC_OP_COMPLETE msg;
        msg.hAsyncOp = h;
        msg.pvUserContext = ctx;
        msg.hResultCode = DPNERR_INVALIDHOSTADDRESS;
        p.CallHandler(DPN_MSGID_ASYNC_OP_COMPLETE, &msg);
      });
    });
  }
  return DPNSUCCESS_PENDING;
}

HRESULT DirectPlay8Peer::CancelAsyncOperation(DPNHANDLE hAsyncHandle, DWORD dwFlags) {
  Impl& p = *m_p;
  bool cancelledSomething = false;
  {
    std::lock_guard<std::mutex> g(p.m);
    if (!p.initialized) return DPNERR_UNINITIALIZED;
    const bool all = (dwFlags & DPNCANCEL_ALL_OPERATIONS) != 0;
    if ((all || (dwFlags & DPNCANCEL_ENUM) || (hAsyncHandle && hAsyncHandle == p.enumHandle)) &&
        p.enumActive) {
      // Cleared right away rather than in the task, so answers already queued for the handler are
      // dropped when their turn comes.
      p.enumActive = false;
      const DPNHANDLE h = p.enumHandle;
      void* ctx = p.enumContext;
      cancelledSomething = true;
      p.PostNet([&p, h, ctx] {
        p.CloseFd(p.udpEnumFd);
        p.PostCb([&p, h, ctx] {
          DPNMSG_ASYNC_OP_COMPLETE msg;
          msg.hAsyncOp = h;
          msg.pvUserContext = ctx;
          msg.hResultCode = DPNERR_USERCANCEL;
          p.CallHandler(DPN_MSGID_ASYNC_OP_COMPLETE, &msg);
        });
      });
    }
    if ((all || (dwFlags & DPNCANCEL_CONNECT) ||
         (hAsyncHandle && hAsyncHandle == p.connectHandle)) &&
        p.connectOp == Impl::ConnectOp::kPending) {
      // No completion is delivered after this: a late answer from the host is dropped.
      p.connectOp = Impl::ConnectOp::kCancelled;
      cancelledSomething = true;
      p.PostNet([&p] {
        // The ids are gathered first because the loop below erases from conns.
        std::vector<int> ids;
        for (auto& [id, c] : p.conns)
          if (c.outgoing) ids.push_back(id);
        std::vector<DPNID> gone;
        for (int id : ids) {
          Impl::Conn& c = p.conns[id];
          // The welcome may have been handled before the cancel, in which case the host counts us
          // as a player and is told goodbye.
          if (c.state == Impl::ConnState::kActive) {
            p.QueueFrame(c, kFrameBye, {});
            p.Flush(c);
          }
          p.CloseFd(c.fd);
          // Erased directly instead of through DropConn, which would queue messages about a player
          // the handler has not been told of.
          p.conns.erase(id);
        }
        std::lock_guard<std::mutex> g2(p.m);
        // OnWelcome may have entered both players already. They are removed without a message,
        // since no creation is delivered after the cancel.
        p.players.clear();
        p.inSession = false;
      });
    }
  }
  return cancelledSomething ? DPN_OK : DPNERR_CANNOTCANCEL;
}

HRESULT DirectPlay8Peer::SetPeerInfo(const DPN_PLAYER_INFO* pInfo, void*, DPNHANDLE*, DWORD) {
  if (!pInfo) return DPNERR_INVALIDPOINTER;
  if (pInfo->dwDataSize && !pInfo->pvData) return DPNERR_INVALIDPOINTER;
  // Leaves room for the other fields of the hello and welcome frames that carry this data.
  if (pInfo->dwDataSize > kMaxFrameBytes / 2) return DPNERR_DATATOOLARGE;
  Impl& p = *m_p;
  std::lock_guard<std::mutex> g(p.m);
  if (!p.initialized) return DPNERR_UNINITIALIZED;
  // Only the parts named by the flags change; a flagged name with a null pointer becomes empty.
  if (pInfo->dwInfoFlags & DPNINFO_NAME)
    p.localName = pInfo->pwszName ? std::u16string(pInfo->pwszName) : std::u16string();
  if (pInfo->dwInfoFlags & DPNINFO_DATA) {
    const auto* b = static_cast<const uint8_t*>(pInfo->pvData);
    p.localData.assign(b, b + pInfo->dwDataSize);
  }
  // In a session the local player's entry follows at once. No frame is sent, so the other side
  // keeps what the hello or welcome told it.
  auto it = p.players.find(p.localId);
  if (it != p.players.end()) {
    it->second.name = p.localName;
    it->second.data = p.localData;
  }
  return DPN_OK;
}

HRESULT DirectPlay8Peer::GetPeerInfo(DPNID dpnid, DPN_PLAYER_INFO* pInfo, DWORD* pdwSize,
                                     DWORD /*dwFlags*/) {
  if (!pdwSize) return DPNERR_INVALIDPOINTER;
  Impl& p = *m_p;
  std::lock_guard<std::mutex> g(p.m);
  auto it = p.players.find(dpnid);
  if (it == p.players.end()) return DPNERR_INVALIDPLAYER;
  const Impl::Player& pl = it->second;
  // One buffer takes the structure, then the name with its terminating zero, then the data, and
  // the pointers set below lead into that same buffer. A name of 3 characters with 10 bytes of
  // data needs the structure plus 8 + 10 bytes.
  const size_t head = sizeof(DPN_PLAYER_INFO);
  const size_t nameBytes = (pl.name.size() + 1) * sizeof(char16_t);
  const DWORD need = static_cast<DWORD>(head + nameBytes + pl.data.size());
  if (!pInfo || *pdwSize < need) {
    *pdwSize = need;
    return DPNERR_BUFFERTOOSMALL;
  }
  auto* base = reinterpret_cast<uint8_t*>(pInfo);
  auto* name = reinterpret_cast<char16_t*>(base + head);
  std::memcpy(name, pl.name.c_str(), nameBytes);
  uint8_t* data = base + head + nameBytes;
  if (!pl.data.empty()) std::memcpy(data, pl.data.data(), pl.data.size());
  pInfo->dwSize = 24;
  pInfo->dwInfoFlags = DPNINFO_NAME | DPNINFO_DATA;
  pInfo->pwszName = name;
  pInfo->pvData = pl.data.empty() ? nullptr : data;
  pInfo->dwDataSize = static_cast<DWORD>(pl.data.size());
  pInfo->dwPlayerFlags = pl.flags;
  *pdwSize = need;
  return DPN_OK;
}

HRESULT DirectPlay8Peer::Host(const DPN_APPLICATION_DESC* pDesc,
                              DirectPlay8Address** prgpDeviceInfo, DWORD cDeviceInfo,
                              void* pvPlayerContext, DWORD /*dwFlags*/) {
  if (!pDesc) return DPNERR_INVALIDPOINTER;
  if (pDesc->dwApplicationReservedDataSize && !pDesc->pvApplicationReservedData)
    return DPNERR_INVALIDPOINTER;
  if (pDesc->dwApplicationReservedDataSize > kMaxReservedDataBytes) return DPNERR_DATATOOLARGE;
  if (pDesc->dwMaxPlayers == 1) return DPNERR_INVALIDPARAM;
  Impl& p = *m_p;
  {
    std::lock_guard<std::mutex> g(p.m);
    if (!p.initialized || p.closing) return DPNERR_UNINITIALIZED;
    if (p.inSession || p.connectOp == Impl::ConnectOp::kPending) return DPNERR_ALREADYCONNECTED;
  }
  // Only the first device address is looked at, and only its port; 0 lets the system choose one.
  const uint32_t port =
      (cDeviceInfo && prgpDeviceInfo && prgpDeviceInfo[0]) ? prgpDeviceInfo[0]->Port() : 0;
  if (port > 65535) return DPNERR_INVALIDDEVICEADDRESS;

  int tcp = -1, udp = -1;
  uint32_t bound = 0;
  // Opened before any state changes, so when the port is taken the peer stays as it was.
  if (!OpenSessionSockets(port, &tcp, &udp, &bound)) {
    PlatformLog(75, "DirectPlay8Peer: cannot host on port %u: %s\n", port, std::strerror(errno));
    return DPNERR_INVALIDDEVICEADDRESS;
  }
  {
    std::lock_guard<std::mutex> g(p.m);
    p.desc = DPN_APPLICATION_DESC{};
    p.desc.dwFlags = pDesc->dwFlags;
    p.desc.guidApplication = pDesc->guidApplication;
    p.desc.guidInstance = NewInstanceGuid();
    // Sessions hold at most two players.
    p.desc.dwMaxPlayers =
        (pDesc->dwMaxPlayers == 0 || pDesc->dwMaxPlayers > 2) ? 2 : pDesc->dwMaxPlayers;
    p.sessionName = pDesc->pwszSessionName ? pDesc->pwszSessionName : u"";
    const auto* r = static_cast<const uint8_t*>(pDesc->pvApplicationReservedData);
    p.reserved.assign(r, r + pDesc->dwApplicationReservedDataSize);
    p.hostPort = bound;
    p.hosting = true;
    p.inSession = true;
    p.localId = kHostPlayerId;
    p.nextPlayerId = kHostPlayerId + 1;
    Impl::Player me;
    me.name = p.localName;
    me.data = p.localData;
    me.flags = DPNPLAYER_LOCAL | DPNPLAYER_HOST;
    me.context = pvPlayerContext;
    p.players.clear();
    p.players[p.localId] = me;
  }
  // The local player exists before Host returns, and its creation is queued before the sockets
  // can take a joiner, so no joiner's INDICATE_CONNECT comes first.
  auto listen = [&p, tcp, udp] {
    p.PostNet([&p, tcp, udp] {
      p.CloseFd(p.listenFd);
      p.CloseFd(p.udpHostFd);
      p.listenFd = tcp;
      p.udpHostFd = udp;
    });
  };
  // Called from inside the handler, waiting for a queued item would block the very thread that has
  // to run it. The creation is delivered directly instead.
  if (std::this_thread::get_id() == p.cbThread.get_id()) {
    p.DeliverCreatePlayer(kHostPlayerId);
    listen();
    return DPN_OK;
  }
  Event done;
  p.PostCb([&p, &done] {
    p.DeliverCreatePlayer(kHostPlayerId);
    done.Set();
  });
  listen();
  // The queued item refers to done on this stack, so Host must not return before it has run.
  done.Wait();
  return DPN_OK;
}

HRESULT DirectPlay8Peer::Connect(const DPN_APPLICATION_DESC* pDesc, DirectPlay8Address* pHostAddr,
                                 DirectPlay8Address* /*pDeviceInfo*/, const void* pvUserConnectData,
                                 DWORD dwUserConnectDataSize, void* pvPlayerContext,
                                 void* pvAsyncContext, DPNHANDLE* phAsyncHandle,
                                 DWORD /*dwFlags*/) {
  if (!pDesc || !pHostAddr) return DPNERR_INVALIDPOINTER;
  if (dwUserConnectDataSize && !pvUserConnectData) return DPNERR_INVALIDPOINTER;
  if (dwUserConnectDataSize > kMaxFrameBytes / 4) return DPNERR_DATATOOLARGE;
  const std::string host = pHostAddr->HostName();
  uint32_t port = pHostAddr->Port();
  if (port == 0) port = DPN_DEFAULT_PORT;
  // Unlike a search, a connect needs a definite host; there is no fallback to this machine.
  if (host.empty() || port > 65535) return DPNERR_INVALIDHOSTADDRESS;
  sockaddr_in a{};
  const bool numeric = NumericAddress(host, port, &a);
  Impl& p = *m_p;
  Writer hello;
  DPNHANDLE h;
  {
    std::lock_guard<std::mutex> g(p.m);
    if (!p.initialized || p.closing) return DPNERR_UNINITIALIZED;
    if (p.inSession || p.connectOp == Impl::ConnectOp::kPending) return DPNERR_ALREADYCONNECTED;
    h = p.nextHandle++;
    p.connectOp = Impl::ConnectOp::kPending;
    p.connectHandle = h;
    p.connectContext = pvAsyncContext;
    p.connectPlayerContext = pvPlayerContext;
    p.connectApp = pDesc->guidApplication;
    hello.GuidV(pDesc->guidApplication);
    hello.Text(p.localName);
    hello.Blob(p.localData);
    const auto* b = static_cast<const uint8_t*>(pvUserConnectData);
    hello.Blob(std::vector<uint8_t>(b, b + dwUserConnectDataSize));
  }
  if (phAsyncHandle) *phAsyncHandle = h;
  // Built now, so the host sees the name and data as they were at the call, even if SetPeerInfo
  // changes them during a lookup.
  auto frame = std::make_shared<std::vector<uint8_t>>(MakeFrame(kFrameHello, hello.Buf()));
  if (numeric) {
    p.PostNet([&p, a, frame] { p.StartConnect(a, *frame); });
  } else {
    p.LookUpThenOnNet(host, port, [&p, h, frame](bool found, const sockaddr_in& at) {
      {
        std::lock_guard<std::mutex> g(p.m);
        // A cancelled attempt, or a newer one under another handle, must not be continued with
        // this address.
        if (p.connectOp != Impl::ConnectOp::kPending || p.connectHandle != h) return;
      }
      if (found)
        p.StartConnect(at, *frame);
      else
        p.PostCb([&p] { p.DeliverConnectResult(DPNERR_INVALIDHOSTADDRESS, 0, 0); });
    });
  }
  return DPNSUCCESS_PENDING;
}

HRESULT DirectPlay8Peer::SendTo(DPNID dpnid, const DPN_BUFFER_DESC* prgBufferDesc,
                                DWORD cBufferDesc, DWORD, void*, DPNHANDLE* phAsyncHandle,
                                DWORD dwFlags) {
  if (cBufferDesc && !prgBufferDesc) return DPNERR_INVALIDPOINTER;
  Impl& p = *m_p;
  // The parts are joined into one message of our own, so the caller's buffers are free again when
  // SendTo returns.
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  uint64_t total = 0;
  for (DWORD i = 0; i < cBufferDesc; ++i) {
    total += prgBufferDesc[i].dwBufferSize;
    // One byte of the frame limit goes to the type byte, so the largest message still passes the
    // length check in ParseFrames. The sum is 64 bits wide and cannot wrap.
    if (total > kMaxFrameBytes - 1) return DPNERR_SENDTOOLARGE;
    if (prgBufferDesc[i].dwBufferSize && !prgBufferDesc[i].pBufferData)
      return DPNERR_INVALIDPOINTER;
    bytes->insert(bytes->end(), prgBufferDesc[i].pBufferData,
                  prgBufferDesc[i].pBufferData + prgBufferDesc[i].dwBufferSize);
  }
  std::vector<int> targets;
  bool toSelf = false;
  DPNID self;
  {
    std::lock_guard<std::mutex> g(p.m);
    if (!p.initialized || p.closing) return DPNERR_UNINITIALIZED;
    if (!p.inSession) return DPNERR_NOCONNECTION;
    self = p.localId;
    if (dpnid == DPNID_ALL_PLAYERS_GROUP) {
      // The local player has connId -1 and is passed over here; the flag decides whether it gets a
      // copy.
      for (auto& [id, pl] : p.players)
        if (pl.connId >= 0) targets.push_back(pl.connId);
      toSelf = !(dwFlags & DPNSEND_NOLOOPBACK);
    } else {
      auto it = p.players.find(dpnid);
      if (it == p.players.end()) return DPNERR_INVALIDPLAYER;
      // A message addressed to the local player itself comes back whatever the loopback flag says.
      if (it->second.connId < 0)
        toSelf = true;
      else
        targets.push_back(it->second.connId);
    }
    if (phAsyncHandle) *phAsyncHandle = p.nextHandle++;
  }
  if (!targets.empty()) {
    auto frame = std::make_shared<std::vector<uint8_t>>(MakeFrame(kFrameData, *bytes));
    p.PostNet([&p, targets, frame] {
      for (int id : targets) {
        auto it = p.conns.find(id);
        // The connection may have gone between the call and this task; the message is then dropped
        // quietly.
        if (it == p.conns.end() || it->second.state != Impl::ConnState::kActive) continue;
        Impl::Conn& c = it->second;
        c.out.insert(c.out.end(), frame->begin(), frame->end());
        c.lastSend = Clock::now();
        if (!p.Flush(c)) {
          p.DropConn(id, true);
        } else if (c.out.size() - c.outPos > p.limits.sendBacklogBytes) {
          PlatformLog(75, "DirectPlay8Peer: %s fell %zu bytes behind; connection lost\n",
                      AddressText(c.peer).c_str(), c.out.size() - c.outPos);
          p.DropConn(id, true);
        }
      }
    });
  }
  // The local copy goes straight to the callback queue and is not charged to the receive backlog.
  if (toSelf) {
    p.PostCb([&p, self, bytes] {
      p.DeliverReceive(self, std::make_unique<std::vector<uint8_t>>(*bytes));
    });
  }
  return DPNSUCCESS_PENDING;
}

HRESULT DirectPlay8Peer::ReturnBuffer(DPNHANDLE hBufferHandle, DWORD) {
  Impl& p = *m_p;
  std::lock_guard<std::mutex> g(p.m);
  return p.heldBuffers.erase(hBufferHandle) ? DPN_OK : DPNERR_INVALIDHANDLE;
}

HRESULT DirectPlay8Peer::Close(DWORD) {
  Impl& p = *m_p;
  // The callback thread cannot join itself, so a handler that calls Close is turned away.
  if (p.cbThread.joinable() && std::this_thread::get_id() == p.cbThread.get_id())
    return DPNERR_NOTALLOWED;
  std::vector<DPNID> leaving;
  {
    std::lock_guard<std::mutex> g(p.m);
    if (!p.initialized) return DPNERR_UNINITIALIZED;
    if (p.closing) return DPNERR_ALREADYCLOSING;
    p.closing = true;
    p.enumActive = false;
    // Results still queued find this state and are dropped, so the handler gets no
    // CONNECT_COMPLETE for the attempt.
    if (p.connectOp == Impl::ConnectOp::kPending) p.connectOp = Impl::ConnectOp::kCancelled;
    // Every player leaves, the others first and the local player last.
    for (auto& [id, pl] : p.players)
      if (id != p.localId) leaving.push_back(id);
    if (p.players.count(p.localId)) leaving.push_back(p.localId);
  }
  {
    std::lock_guard<std::mutex> g(p.lookupOwner->m);
    p.lookupOwner->impl = nullptr;  // a lookup still running answers nobody
  }
  // What still waits for the handler is not delivered: Close returns promptly however far the
  // handler is behind.
  p.DropQueuedMessages();
  // The sockets are closed by the thread that owns them. Setting netStop from a task makes the
  // loop end right after, which the join below waits for.
  p.PostNet([&p] {
    p.ShutdownSockets();
    p.netStop = true;
  });
  p.netThread.join();
  p.DropQueuedMessages();  // what the network thread queued meanwhile
  // The network thread has ended and both drops are done, so these departures go out behind
  // whatever had to be kept, such as an earlier creation.
  p.PostCb([&p, leaving] {
    for (DPNID id : leaving) p.DeliverDestroyPlayer(id, DPNDESTROYPLAYERREASON_NORMAL);
  });
  {
    // Set under cbm, or the callback thread could test the flag just before the change and then
    // sleep through the notification.
    std::lock_guard<std::mutex> g(p.cbm);
    p.cbStop = true;
  }
  p.cbcv.notify_one();
  p.cbThread.join();
  {
    // A handler may have posted tasks after the network thread ended. Left in the queue, they
    // would run after the next Initialize.
    std::lock_guard<std::mutex> g(p.netQm);
    p.netQ.clear();
  }
  std::lock_guard<std::mutex> g(p.m);
  // Cleared only now, so a second Close from another thread gets DPNERR_ALREADYCLOSING while this
  // one is at work.
  p.initialized = false;
  p.handler = nullptr;
  p.userContext = nullptr;
  p.players.clear();
  p.leavingContexts.clear();
  p.inSession = false;
  p.hosting = false;
  p.hostPort = 0;
  p.localId = 0;
  p.connectOp = Impl::ConnectOp::kNone;
  return DPN_OK;
}

// After hosting on port 0 this tells which number the system chose. It also holds the new port
// once a migration has made this peer the host.
uint32_t DirectPlay8Peer::GetHostPort() const {
  std::lock_guard<std::mutex> g(m_p->m);
  return m_p->hosting ? m_p->hostPort : 0;
}

}  // namespace plat
