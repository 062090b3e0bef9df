// The session layer with peers that stay silent, stop reading or flood a slow handler, across a
// host migration, and with a sender that leaves at once; on the loopback interface with short
// limits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/DirectPlay8Peer.h"
#include "platform/RawConnection.h"
#include "platform/Sync.h"
#include "support/PeerRecorder.h"
#include "support/SessionWire.h"

using namespace plat;

namespace peer_session_test {

// Hosts, joins, searches and the raw hello all name this one application, so that they address the
// same session.
constexpr Guid kApp{0x2468ACE0u, 0x1357, 0x9BDF, {1, 1, 2, 3, 5, 8, 13, 21}};
using Ms = std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// Limits not set here keep their defaults. A test that needs its peers to stay quiet for longer
// raises idleLimitMs again.
SessionLimits ShortLimits() {
  SessionLimits l;
  l.helloTimeoutMs = 300;
  l.idleLimitMs = 400;
  return l;
}

int64_t MsSince(SteadyClock::time_point start) {
  return std::chrono::duration_cast<Ms>(SteadyClock::now() - start).count();
}

// Starts a session for at most two players and returns the port it listens on. The address asks
// for port 0, so the real port is known only afterwards, from GetHostPort.
uint32_t Host(DirectPlay8Peer& peer, PeerRecorder& rec, DWORD flags,
              const std::vector<uint8_t>& reserved = {}) {
  EXPECT_EQ(DPN_OK, peer.Initialize(&rec, PeerRecorder::Handler, 0));
  DPN_APPLICATION_DESC d;
  d.dwFlags = flags;
  d.guidApplication = kApp;
  d.dwMaxPlayers = 2;
  d.pwszSessionName = u"Keep";
  d.pvApplicationReservedData = reserved.empty() ? nullptr : reserved.data();
  d.dwApplicationReservedDataSize = static_cast<DWORD>(reserved.size());
  DirectPlay8Address* dev = wire::LoopbackAddress(0);
  EXPECT_EQ(DPN_OK, peer.Host(&d, &dev, 1, nullptr, 0));
  dev->Release();
  return peer.GetHostPort();
}

// A return of DPNSUCCESS_PENDING only means that the attempt has begun. Whether it succeeded
// arrives later in the hr of a DPN_MSGID_CONNECT_COMPLETE message, which callers wait for in their
// recorder.
HRESULT Connect(DirectPlay8Peer& peer, uint32_t port, const char16_t* host = u"127.0.0.1") {
  DPN_APPLICATION_DESC d;
  d.guidApplication = kApp;
  DirectPlay8Address* a = wire::LoopbackAddress(port, host);
  const HRESULT hr = peer.Connect(&d, a, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0);
  a->Release();
  return hr;
}

HRESULT Search(DirectPlay8Peer& peer, uint32_t port, const char16_t* host = u"127.0.0.1") {
  DPN_APPLICATION_DESC d;
  d.guidApplication = kApp;
  DirectPlay8Address* a = wire::LoopbackAddress(port, host);
  // Repeats the query every 50 ms with no limit on count or time, so the search goes on until it
  // is cancelled. No handle is asked for, which is why callers cancel with handle 0 and
  // DPNCANCEL_ENUM.
  const HRESULT hr = peer.EnumHosts(&d, a, nullptr, nullptr, 0, kInfiniteCount, 50, kInfiniteCount,
                                    nullptr, nullptr, 0);
  a->Release();
  return hr;
}

HRESULT Send(DirectPlay8Peer& peer, DPNID to, const std::vector<uint8_t>& bytes) {
  DPN_BUFFER_DESC b{static_cast<DWORD>(bytes.size()), bytes.data()};
  // Guaranteed delivery keeps messages from being lost or reordered on the way, and without
  // loopback the sender does not receive its own message when it addresses the whole group.
  return peer.SendTo(to, &b, 1, 0, nullptr, nullptr, DPNSEND_GUARANTEED | DPNSEND_NOLOOPBACK);
}

// Resident memory of this process in MB, for the log.
double ResidentMb() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  // The first two fields are the total and the resident size, both counted in pages. If the file
  // cannot be opened both stay 0, which affects only the log.
  f >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// Reads the raw connection until the other end closes it (true) or the time is up (false).
bool ReadUntilClosed(RawConnection& raw, uint32_t ms, std::vector<uint8_t>* pGot = nullptr) {
  std::vector<uint8_t> got;
  const auto start = SteadyClock::now();
  bool closed = false;
  while (!closed && MsSince(start) < ms) closed = !raw.Receive(&got, 50);
  // The bytes are handed over after a time-out as well, so a caller must look at the result to
  // know whether the stream is complete.
  if (pGot) *pGot = got;
  return closed;
}

// The frame types in a stream of whole frames.
std::vector<uint8_t> FrameTypes(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> types;
  size_t pos = 0;
  // A frame is a four-byte length, lowest byte first, then that many bytes, the first of which is
  // the type. Length 3 puts the type at pos + 4 and the next frame at pos + 7. Since pos never
  // passes the end, the unsigned subtraction cannot wrap.
  while (bytes.size() - pos >= 5) {
    const uint32_t len = bytes[pos] | (bytes[pos + 1] << 8) | (bytes[pos + 2] << 16) |
                         (uint32_t(bytes[pos + 3]) << 24);
    // A length of 0 leaves no room for a type, and a frame whose end has not arrived yet is not
    // counted.
    if (len == 0 || bytes.size() - pos - 4 < len) break;
    types.push_back(bytes[pos + 4]);
    pos += 4 + len;
  }
  return types;
}

// A raw connection that joins the host's session (its hello only); the joiner's id.
DPNID RawJoin(uint32_t port, PeerRecorder& hostRec, RawConnection& raw) {
  EXPECT_TRUE(raw.Connect(port));
  EXPECT_TRUE(raw.Send(wire::Hello(kApp)));
  EXPECT_TRUE(hostRec.WaitForCount(DPN_MSGID_CREATE_PLAYER, 2));
  const auto created = hostRec.Of(DPN_MSGID_CREATE_PLAYER);
  // The first CREATE_PLAYER is the host's own player and the second the joiner, so the recorder
  // must belong to a session nobody else has joined. The result is 0 if the joiner did not appear
  // in time.
  return created.size() > 1 ? created[1].player : 0;
}

// A host and one joined peer with their recorders. Members are destroyed in reverse order, so the
// peers go before the recorders that their handlers write to.
struct Pair {
  PeerRecorder hostRec, joinRec;
  DirectPlay8Peer host, joiner;
  uint32_t port = 0;
  DPNID hostId = 0, joinerId = 0;

  // A failed ASSERT leaves only this function, not the test that called it; the ids then stay 0.
  // Hooks that should see the joining messages have to be set before the call.
  void Join(DWORD flags, const std::vector<uint8_t>& reserved = {}) {
    port = Host(host, hostRec, flags, reserved);
    ASSERT_EQ(DPN_OK, joiner.Initialize(&joinRec, PeerRecorder::Handler, 0));
    ASSERT_EQ(DPNSUCCESS_PENDING, Connect(joiner, port));
    ASSERT_TRUE(joinRec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
    ASSERT_EQ(DPN_OK, joinRec.Of(DPN_MSGID_CONNECT_COMPLETE)[0].hr);
    ASSERT_TRUE(hostRec.WaitForCount(DPN_MSGID_CREATE_PLAYER, 2));
    hostId = hostRec.Of(DPN_MSGID_CREATE_PLAYER)[0].player;
    joinerId = hostRec.Of(DPN_MSGID_CREATE_PLAYER)[1].player;
  }
};

TEST(PeerSessionTest, SilentConnectionsKeepAJoinerOutNoLongerThanTheHelloTimeOut) {
  // Set before any peer exists, so the short limits hold for the whole life of the session.
  wire::ScopedSessionLimits limits(ShortLimits());
  PeerRecorder hostRec, joinRec;
  DirectPlay8Peer host, joiner;
  const uint32_t port = Host(host, hostRec, DPNSESSION_MIGRATE_HOST);
  RawConnection silent[8];
  for (RawConnection& raw : silent) ASSERT_TRUE(raw.Connect(port));
  ASSERT_EQ(DPN_OK, joiner.Initialize(&joinRec, PeerRecorder::Handler, 0));
  const auto start = SteadyClock::now();
  HRESULT result = E_FAIL;
  // The recorder keeps all messages, so attempt n waits until n completions have arrived and then
  // reads the newest. A hundred tries with 20 ms between them last at least two seconds, well
  // beyond the 300 ms after which silent connections must go.
  for (size_t attempt = 1; attempt <= 100 && FAILED(result); ++attempt) {
    ASSERT_EQ(DPNSUCCESS_PENDING, Connect(joiner, port));
    ASSERT_TRUE(joinRec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, attempt));
    result = joinRec.Of(DPN_MSGID_CONNECT_COMPLETE).back().hr;
    if (FAILED(result)) Event().Wait(20);  // a refused joiner tries again, as a player would
  }
  const int64_t waited = MsSince(start);
  std::printf("a joiner behind eight silent connections got in after %lld ms\n",
              static_cast<long long>(waited));
  ASSERT_EQ(DPN_OK, result);
  EXPECT_LT(waited, 3000) << "the hello time-out is 300 ms";
  // The host must have closed all eight by itself, since none of them ever sent a hello.
  for (RawConnection& raw : silent) EXPECT_TRUE(ReadUntilClosed(raw, 2000));
  EXPECT_TRUE(hostRec.WaitForCount(DPN_MSGID_CREATE_PLAYER, 2));
}

TEST(PeerSessionTest, APeerThatStaysSilentIsLostAndTheOtherSideIsTold) {
  wire::ScopedSessionLimits limits(ShortLimits());
  // A real host hands out the ids; here the raw connection plays the host, so its welcome carries
  // ids chosen by the test.
  constexpr DPNID kRawHost = 0x00100001u, kMe = 0x00100002u;
  {
    SCOPED_TRACE("a joiner that said hello, then nothing");
    PeerRecorder hostRec;
    DirectPlay8Peer host;
    const uint32_t port = Host(host, hostRec, DPNSESSION_MIGRATE_HOST);
    RawConnection raw;
    const DPNID joiner = RawJoin(port, hostRec, raw);
    // The raw side sends nothing after its hello, so the idle limit of 400 ms ends the connection.
    ASSERT_TRUE(hostRec.WaitForCount(DPN_MSGID_DESTROY_PLAYER, 1));
    const RecordedMessage gone = hostRec.Of(DPN_MSGID_DESTROY_PLAYER)[0];
    EXPECT_EQ(joiner, gone.player);
    EXPECT_EQ(DPNDESTROYPLAYERREASON_CONNECTIONLOST, gone.reason);
    EXPECT_TRUE(hostRec.Of(DPN_MSGID_HOST_MIGRATE).empty());
    // The host kept talking meanwhile: its welcome, then heartbeats.
    std::vector<uint8_t> got;
    // What the host sent before closing can still be read now, although the raw side had not read
    // anything until here.
    ASSERT_TRUE(ReadUntilClosed(raw, 2000, &got));
    const std::vector<uint8_t> types = FrameTypes(got);
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(wire::kWelcome, types[0]);
    EXPECT_EQ(wire::kHeartbeat, types[1]);
  }
  for (DWORD flags : {DWORD{0}, DPNSESSION_MIGRATE_HOST}) {
    SCOPED_TRACE(flags ? "a host that welcomed, then nothing; the role migrates"
                       : "a host that welcomed, then nothing; the session ends");
    RawConnection listener, raw;
    const uint32_t rawPort = listener.Listen();
    ASSERT_NE(0u, rawPort);
    PeerRecorder joinRec;
    DirectPlay8Peer joiner;
    ASSERT_EQ(DPN_OK, joiner.Initialize(&joinRec, PeerRecorder::Handler, 0));
    ASSERT_EQ(DPNSUCCESS_PENDING, Connect(joiner, rawPort));
    ASSERT_TRUE(listener.Accept(&raw, 5000));
    ASSERT_TRUE(raw.Send(wire::Welcome(kRawHost, kMe, flags)));
    ASSERT_TRUE(joinRec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
    EXPECT_EQ(DPN_OK, joinRec.Of(DPN_MSGID_CONNECT_COMPLETE)[0].hr);
    // This message comes after the DESTROY_PLAYER of the host, so once it is recorded the loss can
    // be checked without another wait.
    const DWORD last = flags ? DPN_MSGID_HOST_MIGRATE : DPN_MSGID_TERMINATE_SESSION;
    ASSERT_TRUE(joinRec.WaitForCount(last, 1));
    const auto gone = joinRec.Of(DPN_MSGID_DESTROY_PLAYER);
    ASSERT_EQ(1u, gone.size());
    EXPECT_EQ(kRawHost, gone[0].player);
    // The context that the handler attached to the player must still come with its last message.
    EXPECT_EQ(PeerRecorder::ContextOf(kRawHost), gone[0].context);
    EXPECT_EQ(DPNDESTROYPLAYERREASON_CONNECTIONLOST, gone[0].reason);
    if (flags) {
      EXPECT_EQ(kMe, joinRec.Of(DPN_MSGID_HOST_MIGRATE)[0].player);
      // The raw host still holds its port: the new host listens on another.
      EXPECT_NE(0u, joiner.GetHostPort());
      EXPECT_NE(rawPort, joiner.GetHostPort());
    } else {
      EXPECT_EQ(DPNERR_CONNECTIONLOST, joinRec.Of(DPN_MSGID_TERMINATE_SESSION)[0].hr);
    }
  }
}

TEST(PeerSessionTest, APeerThatNeverReadsIsDroppedOnceItFallsTooFarBehind) {
  SessionLimits l = ShortLimits();
  l.idleLimitMs = 60000;  // only the backlog decides here
  // One megabyte of unsent data is the most the host may hold for a peer before it gives it up.
  l.sendBacklogBytes = 1u << 20;
  wire::ScopedSessionLimits limits(l);
  PeerRecorder hostRec;
  DirectPlay8Peer host;
  const uint32_t port = Host(host, hostRec, DPNSESSION_MIGRATE_HOST);
  RawConnection raw;
  const DPNID joiner = RawJoin(port, hostRec, raw);
  ASSERT_NE(0u, joiner);
  const double before = ResidentMb();
  double peak = before;
  const std::vector<uint8_t> block(64 * 1024, 0x5A);
  size_t sent = 0;
  // Stops the loop if the peer is never dropped; reaching these 256 MB fails the check below.
  constexpr size_t kMostBytes = 256u << 20;
  // Sends until the layer gives the joiner up (the send is then refused).
  while (sent < kMostBytes && Send(host, joiner, block) == DPNSUCCESS_PENDING) {
    sent += block.size();
    // Measures at every 4 MB, that is once in 64 blocks, which the total always hits exactly.
    if (sent % (4u << 20) == 0) peak = std::max(peak, ResidentMb());
  }
  std::printf(
      "a peer that never reads: dropped after %.1f MB were sent; resident memory %.1f MB "
      "before, at most %.1f MB while sending\n",
      static_cast<double>(sent) / 1048576.0, before, peak);
  EXPECT_LT(sent, kMostBytes);
  ASSERT_TRUE(hostRec.WaitForCount(DPN_MSGID_DESTROY_PLAYER, 1));
  EXPECT_EQ(DPNDESTROYPLAYERREASON_CONNECTIONLOST, hostRec.Of(DPN_MSGID_DESTROY_PLAYER)[0].reason);
  const auto start = SteadyClock::now();
  EXPECT_EQ(DPN_OK, host.Close(0));
  // Close must not wait for data that the silent peer will never take.
  EXPECT_LT(MsSince(start), 1000);
}

TEST(PeerSessionTest, AFloodAgainstASlowHandlerStaysBoundedAndCloseReturnsPromptly) {
  SessionLimits l = ShortLimits();
  l.idleLimitMs = 60000;
  l.receiveBacklogBytes = 256u << 10;
  l.sendBacklogBytes = 2u << 20;
  wire::ScopedSessionLimits limits(l);
  Pair s;
  s.hostRec.SetHook([](DWORD id, void*) {
    // Nobody sets this fresh event, so the wait is a plain pause of 5 ms. At that pace 20000
    // messages would take 100 seconds, so Close cannot pass by handling them all.
    if (id == DPN_MSGID_RECEIVE) Event().Wait(5);  // a handler that falls behind
    return DPN_OK;
  });
  s.Join(0);
  const double before = ResidentMb();
  constexpr uint32_t kMessages = 20000;
  uint32_t sent = 0;
  std::vector<uint8_t> m(1024, 0);
  for (; sent < kMessages; ++sent) {
    // The running number in the first four bytes lets the order be checked on the receiving side.
    std::memcpy(m.data(), &sent, 4);
    // A refused send ends the flood early, and sent then counts only the accepted messages.
    if (Send(s.joiner, DPNID_ALL_PLAYERS_GROUP, m) != DPNSUCCESS_PENDING) break;  // host lost
  }
  Event().Wait(300);  // the flood reaches the host
  const double during = ResidentMb();
  const auto start = SteadyClock::now();
  EXPECT_EQ(DPN_OK, s.host.Close(0));
  const int64_t closing = MsSince(start);
  const auto got = s.hostRec.Of(DPN_MSGID_RECEIVE);
  std::printf(
      "a flood of %u messages against a handler taking 5 ms each: %zu handled; resident "
      "memory %.1f MB before, %.1f MB during; Close took %lld ms\n",
      sent, got.size(), before, during, static_cast<long long>(closing));
  EXPECT_LT(closing, 1000);
  EXPECT_LT(got.size(), size_t{sent});
  for (size_t i = 0; i < got.size(); ++i) {
    uint32_t n = 0;
    std::memcpy(&n, got[i].data.data(), 4);
    // The numbers must run from 0 without a gap: a message may be missing only at the end, where
    // Close cut the queue off.
    ASSERT_EQ(i, n) << "delivered out of order";
  }
  // Nothing reaches the handler after Close.
  const size_t after = s.hostRec.Messages().size();
  Event().Wait(50);
  EXPECT_EQ(after, s.hostRec.Messages().size());
}

TEST(PeerSessionTest, AMigratedHostCanBeFoundAndJoinedByAThirdPeer) {
  wire::ScopedSessionLimits limits(ShortLimits());
  const std::vector<uint8_t> reserved = {7, 7, 7};
  Pair s;
  s.Join(DPNSESSION_MIGRATE_HOST, reserved);
  PeerRecorder thirdRec;
  DirectPlay8Peer third;
  ASSERT_EQ(DPN_OK, third.Initialize(&thirdRec, PeerRecorder::Handler, 0));
  ASSERT_EQ(DPNSUCCESS_PENDING, Search(third, s.port));
  ASSERT_TRUE(thirdRec.WaitForCount(DPN_MSGID_ENUM_HOSTS_RESPONSE, 1));
  const Guid instance = thirdRec.Of(DPN_MSGID_ENUM_HOSTS_RESPONSE)[0].instance;
  // Ends the first search before the host leaves, so that it does not go on asking the old port.
  ASSERT_EQ(DPN_OK, third.CancelAsyncOperation(0, DPNCANCEL_ENUM));

  ASSERT_EQ(DPN_OK, s.host.Close(0));
  ASSERT_TRUE(s.joinRec.WaitForCount(DPN_MSGID_HOST_MIGRATE, 1));
  // The new host takes the old port when it is free again; another process may have taken it
  // meanwhile, so only a listening port is required.
  const uint32_t newPort = s.joiner.GetHostPort();
  ASSERT_NE(0u, newPort);

  // Responses of the first search are still in the recorder, so the wait below must ask for one
  // more than these.
  const size_t seen = thirdRec.Of(DPN_MSGID_ENUM_HOSTS_RESPONSE).size();
  ASSERT_EQ(DPNSUCCESS_PENDING, Search(third, newPort));
  ASSERT_TRUE(thirdRec.WaitForCount(DPN_MSGID_ENUM_HOSTS_RESPONSE, seen + 1));
  const RecordedMessage found = thirdRec.Of(DPN_MSGID_ENUM_HOSTS_RESPONSE).back();
  // The new host has to present the same session: instance id, name and reserved data must all
  // have reached it before the old host left.
  EXPECT_EQ(instance, found.instance);
  EXPECT_EQ(u"Keep", found.sessionName);
  EXPECT_EQ(reserved, found.data);
  ASSERT_EQ(DPN_OK, third.CancelAsyncOperation(0, DPNCANCEL_ENUM));

  ASSERT_EQ(DPNSUCCESS_PENDING, Connect(third, newPort));
  ASSERT_TRUE(thirdRec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
  EXPECT_EQ(DPN_OK, thirdRec.Of(DPN_MSGID_CONNECT_COMPLETE)[0].hr);
  // The joiner has already recorded the old host and itself, which makes the newcomer its third
  // player. With the old host gone, the limit of two players leaves room for it.
  ASSERT_TRUE(s.joinRec.WaitForCount(DPN_MSGID_CREATE_PLAYER, 3));
  const DPNID newcomer = s.joinRec.Of(DPN_MSGID_CREATE_PLAYER)[2].player;
  EXPECT_NE(s.hostId, newcomer);
  EXPECT_NE(s.joinerId, newcomer);
  const std::vector<uint8_t> hello = {1, 2};
  ASSERT_EQ(DPNSUCCESS_PENDING, Send(third, DPNID_ALL_PLAYERS_GROUP, hello));
  ASSERT_TRUE(s.joinRec.WaitForCount(DPN_MSGID_RECEIVE, 1));
  EXPECT_EQ(hello, s.joinRec.Of(DPN_MSGID_RECEIVE)[0].data);
  third.Close(0);
}

TEST(PeerSessionTest, ASenderThatLeavesRightAfterSendingKeepsItsContextOnEveryMessage) {
  Pair s;
  s.Join(DPNSESSION_MIGRATE_HOST);
  // The host's handler holds the first message until the sender is gone from its players, so
  // that the rest are delivered after it left.
  s.hostRec.SetHook([&s](DWORD id, void*) {
    if (id != DPN_MSGID_RECEIVE) return DPN_OK;
    DWORD size = 0;
    const auto start = SteadyClock::now();
    // Called without a buffer, GetPeerInfo only tells whether the player is still known. The limit
    // of 5 seconds keeps the handler from hanging if the player never goes.
    while (s.host.GetPeerInfo(s.joinerId, nullptr, &size, 0) != DPNERR_INVALIDPLAYER &&
           MsSince(start) < 5000)
      Event().Wait(5);
    return DPN_OK;
  });
  constexpr uint8_t kCount = 20;
  // Id 0 addresses the group of all players, which here reaches only the host.
  for (uint8_t i = 0; i < kCount; ++i) ASSERT_EQ(DPNSUCCESS_PENDING, Send(s.joiner, 0, {i}));
  ASSERT_EQ(DPN_OK, s.joiner.Close(0));
  // DESTROY_PLAYER must come after the last message of the sender, so all twenty have to be
  // recorded by now.
  ASSERT_TRUE(s.hostRec.WaitForCount(DPN_MSGID_DESTROY_PLAYER, 1));
  const auto got = s.hostRec.Of(DPN_MSGID_RECEIVE);
  ASSERT_EQ(size_t{kCount}, got.size());
  for (uint8_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(std::vector<uint8_t>{i}, got[i].data);
    EXPECT_EQ(PeerRecorder::ContextOf(s.joinerId), got[i].context) << int(i);
  }
  EXPECT_EQ(PeerRecorder::ContextOf(s.joinerId), s.hostRec.Of(DPN_MSGID_DESTROY_PLAYER)[0].context);
}

TEST(PeerSessionTest, AHostNameIsLookedUpForSearchesAndJoins) {
  PeerRecorder hostRec, joinRec;
  DirectPlay8Peer host, joiner;
  const uint32_t port = Host(host, hostRec, DPNSESSION_MIGRATE_HOST);
  ASSERT_EQ(DPN_OK, joiner.Initialize(&joinRec, PeerRecorder::Handler, 0));
  ASSERT_EQ(DPNSUCCESS_PENDING, Search(joiner, port, u"localhost"));
  ASSERT_TRUE(joinRec.WaitForCount(DPN_MSGID_ENUM_HOSTS_RESPONSE, 1));
  // The response carries the numeric address, which shows that the name was resolved.
  EXPECT_EQ("127.0.0.1", joinRec.Of(DPN_MSGID_ENUM_HOSTS_RESPONSE)[0].host);
  // The search has not been cancelled, so the join must work while it is still running.
  ASSERT_EQ(DPNSUCCESS_PENDING, Connect(joiner, port, u"localhost"));
  ASSERT_TRUE(joinRec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
  EXPECT_EQ(DPN_OK, joinRec.Of(DPN_MSGID_CONNECT_COMPLETE)[0].hr);
}

}  // namespace peer_session_test
