/*
 * Runs hosting, searching, joining, sending and leaving between real peers over the loopback
 * address. Peers report to a PeerRecorder through its handler, partly from their own threads, so a
 * test first waits for a message count and then reads what was recorded. HostOn, ConnectTo, Send
 * and Joined bring peers to the usual starting states, while raw connections play partners that
 * vanish or send bad bytes. A recorder must outlive the peer that calls it, which sets the order
 * of declarations throughout.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <random>
#include <string>

#include "platform/Diagnostics.h"
#include "platform/DirectPlay8Peer.h"
#include "platform/RawConnection.h"
#include "platform/Sync.h"
#include "support/PeerRecorder.h"
#include "support/SessionWire.h"

using namespace plat;

namespace {

constexpr Guid kApp{0x12345678u, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr Guid kOtherApp{0x87654321u, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

using wire::Frame;
using wire::Hello;

// The caller owns a reference to the returned address and must Release it.
DirectPlay8Address* Loopback(uint32_t port) { return wire::LoopbackAddress(port); }

// The synchronous flag puts the name and data in place before the Host or Connect that follows.
// Empty data is passed as a null pointer with size 0.
void SetInfo(DirectPlay8Peer& peer, const char16_t* name, const std::vector<uint8_t>& data) {
  DPN_PLAYER_INFO info;
  info.dwInfoFlags = DPNINFO_NAME | DPNINFO_DATA;
  info.pwszName = name;
  info.pvData = data.empty() ? nullptr : data.data();
  info.dwDataSize = static_cast<DWORD>(data.size());
  ASSERT_EQ(DPN_OK, peer.SetPeerInfo(&info, nullptr, nullptr, DPNSETPEERINFO_SYNC));
}

// Hosts a session of kApp on a free port of this machine.
uint32_t HostOn(DirectPlay8Peer& peer, PeerRecorder& rec, DWORD flags = DPNSESSION_MIGRATE_HOST,
                const std::vector<uint8_t>& reserved = {}) {
  // The order matters: the handler is registered first, then the player's name and data are set,
  // and only then does the session open, since hosting creates the host's own player.
  EXPECT_EQ(DPN_OK, peer.Initialize(&rec, PeerRecorder::Handler, 0));
  SetInfo(peer, u"Host", {1, 2, 3});
  DPN_APPLICATION_DESC d;
  d.dwFlags = flags;
  d.guidApplication = kApp;
  // The host counts as one of the two, so a single joiner fills the session.
  d.dwMaxPlayers = 2;
  d.pwszSessionName = u"Session";
  d.pvApplicationReservedData = reserved.empty() ? nullptr : reserved.data();
  d.dwApplicationReservedDataSize = static_cast<DWORD>(reserved.size());
  // Port 0 asks for any free port, which keeps tests from colliding; the port actually taken is
  // read back at the end and given to the joiners.
  DirectPlay8Address* dev = Loopback(0);
  EXPECT_EQ(DPN_OK, peer.Host(&d, &dev, 1, nullptr, 0));
  dev->Release();
  return peer.GetHostPort();
}

// The result only tells whether the attempt began. Whether the peer got in arrives later in
// DPN_MSGID_CONNECT_COMPLETE. The peer must have been initialized before.
HRESULT ConnectTo(DirectPlay8Peer& peer, uint32_t port, const Guid& app = kApp) {
  DPN_APPLICATION_DESC d;
  d.guidApplication = app;
  DirectPlay8Address* a = Loopback(port);
  const HRESULT hr = peer.Connect(&d, a, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0);
  a->Release();
  return hr;
}

// Callers pass temporary vectors, so the tests count on SendTo being done with the bytes when it
// returns, even though the send itself is still pending. No loopback means a group send skips the
// sender.
void Send(DirectPlay8Peer& peer, DPNID to, const std::vector<uint8_t>& bytes) {
  DPN_BUFFER_DESC b;
  b.dwBufferSize = static_cast<DWORD>(bytes.size());
  b.pBufferData = bytes.data();
  ASSERT_EQ(DPNSUCCESS_PENDING,
            peer.SendTo(to, &b, 1, 0, nullptr, nullptr, DPNSEND_GUARANTEED | DPNSEND_NOLOOPBACK));
}

// A host and one joiner with their recorders. Members are destroyed in reverse order, so the peers
// go before the recorders their callbacks write to.
struct Joined {
  PeerRecorder hostRec, joinRec;
  DirectPlay8Peer host, joiner;
  uint32_t port = 0;
  DPNID hostId = 0, joinerId = 0;

  void Join(DWORD flags = DPNSESSION_MIGRATE_HOST) {
    port = HostOn(host, hostRec, flags);
    ASSERT_EQ(DPN_OK, joiner.Initialize(&joinRec, PeerRecorder::Handler, 0));
    SetInfo(joiner, u"Guest", {});
    ASSERT_EQ(DPNSUCCESS_PENDING, ConnectTo(joiner, port));
    ASSERT_TRUE(joinRec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
    // The joiner's completion does not prove that the host's callback has run, so the host is
    // waited for separately. Its first created player is its own, from Host, and the second is the
    // joiner.
    ASSERT_TRUE(hostRec.WaitForCount(DPN_MSGID_CREATE_PLAYER, 2));
    hostId = hostRec.Of(DPN_MSGID_CREATE_PLAYER)[0].player;
    joinerId = hostRec.Of(DPN_MSGID_CREATE_PLAYER)[1].player;
  }
};

// Peer threads write log lines while the test runs, so the mutex guards both the appending and the
// counting.
std::mutex g_logMutex;
std::vector<std::string> g_log;
void CaptureLog(uint32_t, const char* text) {
  std::lock_guard<std::mutex> g(g_logMutex);
  g_log.push_back(text);
}
// Counts lines, not occurrences: a line that holds the text twice adds 1.
size_t LogLinesWith(const char* part) {
  std::lock_guard<std::mutex> g(g_logMutex);
  size_t n = 0;
  for (const std::string& s : g_log) n += s.find(part) != std::string::npos;
  return n;
}

}  // namespace

TEST(DirectPlay8PeerTest, ServiceProvidersAnswerSizeFirstThenTheTcpProvider) {
  DirectPlay8Peer peer;
  // The count starts at a value the call should not leave behind, so the later check for 1 shows
  // that it was written.
  DWORD size = 0, count = 7;
  ASSERT_EQ(DPNERR_BUFFERTOOSMALL,
            peer.EnumServiceProviders(&CLSID_DP8SP_TCPIP, nullptr, nullptr, &size, &count, 0));
  ASSERT_GT(size, 0u);
  // The answer is read through a struct pointer but stored as plain bytes, because the size asked
  // for may exceed the struct itself.
  std::vector<uint8_t> buf(size);
  auto* info = reinterpret_cast<DPN_SERVICE_PROVIDER_INFO*>(buf.data());
  ASSERT_EQ(DPN_OK, peer.EnumServiceProviders(&CLSID_DP8SP_TCPIP, nullptr, info, &size, &count, 0));
  ASSERT_EQ(1u, count);
  EXPECT_EQ(CLSID_DP8SP_TCPIP, info[0].guid);
  // Another provider is not offered.
  const Guid other{1, 2, 3, {}};
  // With nothing to list, the size query keeps its usual return code and reports 0 bytes needed.
  size = 0;
  ASSERT_EQ(DPNERR_BUFFERTOOSMALL,
            peer.EnumServiceProviders(&other, nullptr, nullptr, &size, &count, 0));
  EXPECT_EQ(0u, size);
}

TEST(DirectPlay8PeerTest, EnumerationFindsTheHostWithItsDescriptionAndStopsOnCancel) {
  PeerRecorder hostRec, searchRec;
  DirectPlay8Peer host, searcher;
  const std::vector<uint8_t> reserved = {9, 8, 7, 6, 5};
  const uint32_t port = HostOn(host, hostRec, DPNSESSION_MIGRATE_HOST, reserved);
  ASSERT_NE(0u, port);
  ASSERT_EQ(1u, hostRec.Of(DPN_MSGID_CREATE_PLAYER).size());  // before Host returned

  ASSERT_EQ(DPN_OK, searcher.Initialize(&searchRec, PeerRecorder::Handler, 0));
  DPN_APPLICATION_DESC d;
  d.guidApplication = kApp;
  DirectPlay8Address* a = Loopback(port);
  // One query every 50 ms without a limit on count or time, so this search ends only through the
  // cancel below.
  ASSERT_EQ(DPNSUCCESS_PENDING, searcher.EnumHosts(&d, a, nullptr, nullptr, 0, kInfiniteCount, 50,
                                                   kInfiniteCount, nullptr, nullptr, 0));
  a->Release();
  ASSERT_TRUE(searchRec.WaitForCount(DPN_MSGID_ENUM_HOSTS_RESPONSE, 2));  // it keeps asking
  const RecordedMessage r = searchRec.Of(DPN_MSGID_ENUM_HOSTS_RESPONSE)[0];
  EXPECT_EQ(u"Session", r.sessionName);
  EXPECT_EQ(reserved, r.data);
  EXPECT_EQ("127.0.0.1", r.host);
  EXPECT_EQ(port, r.port);
  // The instance identifies the running session: it is set, and two replies from the same host
  // carry the same one.
  EXPECT_FALSE(r.instance.IsNull());
  EXPECT_EQ(r.instance, searchRec.Of(DPN_MSGID_ENUM_HOSTS_RESPONSE)[1].instance);
  EXPECT_GE(hostRec.Of(DPN_MSGID_ENUM_HOSTS_QUERY).size(), 2u);

  // Handle 0 with the flag cancels by kind instead of by a single operation. The search still
  // completes, with the cancel code, and a second cancel finds nothing left to stop.
  ASSERT_EQ(DPN_OK, searcher.CancelAsyncOperation(0, DPNCANCEL_ENUM));
  ASSERT_TRUE(searchRec.WaitForCount(DPN_MSGID_ASYNC_OP_COMPLETE, 1));
  EXPECT_EQ(DPNERR_USERCANCEL, searchRec.Of(DPN_MSGID_ASYNC_OP_COMPLETE)[0].hr);
  EXPECT_EQ(DPNERR_CANNOTCANCEL, searcher.CancelAsyncOperation(0, DPNCANCEL_ENUM));
}

TEST(DirectPlay8PeerTest, EnumerationGetsNoReplyFromAHostThatRefusesOrAnotherApplication) {
  struct Case {
    bool refuse;
    Guid app;
  } cases[] = {{true, kApp}, {false, kOtherApp}};
  // In both cases the searcher sees the same: no response and a normal completion. They differ at
  // the host, whose handler sees the query it refuses but never hears of a query for another
  // application.
  for (const Case& c : cases) {
    PeerRecorder hostRec, searchRec;
    DirectPlay8Peer host, searcher;
    // The hook goes in before the host opens, so not even the first query can be answered without
    // it.
    if (c.refuse)
      hostRec.SetHook(
          [](DWORD id, void*) { return id == DPN_MSGID_ENUM_HOSTS_QUERY ? E_FAIL : DPN_OK; });
    const uint32_t port = HostOn(host, hostRec);
    ASSERT_EQ(DPN_OK, searcher.Initialize(&searchRec, PeerRecorder::Handler, 0));
    DPN_APPLICATION_DESC d;
    d.guidApplication = c.app;
    DirectPlay8Address* a = Loopback(port);
    // Two queries 30 ms apart, then 60 ms more for late replies: the search ends by itself.
    ASSERT_EQ(DPNSUCCESS_PENDING,
              searcher.EnumHosts(&d, a, nullptr, nullptr, 0, 2, 30, 60, nullptr, nullptr, 0));
    a->Release();
    ASSERT_TRUE(searchRec.WaitForCount(DPN_MSGID_ASYNC_OP_COMPLETE, 1));
    EXPECT_EQ(DPN_OK, searchRec.Of(DPN_MSGID_ASYNC_OP_COMPLETE)[0].hr);
    EXPECT_TRUE(searchRec.Of(DPN_MSGID_ENUM_HOSTS_RESPONSE).empty()) << c.refuse;
    // The host's thread may record the query after the search has already ended on a busy
    // machine, so wait for it rather than looking once.
    if (c.refuse)
      EXPECT_TRUE(hostRec.WaitForCount(DPN_MSGID_ENUM_HOSTS_QUERY, 1));
    else
      EXPECT_TRUE(hostRec.Of(DPN_MSGID_ENUM_HOSTS_QUERY).empty());
  }
}

TEST(DirectPlay8PeerTest, JoinCreatesEveryPlayerOnBothPeersWithTheSameIds) {
  Joined s;
  s.Join();
  // A copy of the messages in the order they were recorded. The joiner learns of the players
  // before its completion, so its handler already knows both when the connect is reported.
  const auto joinMsgs = s.joinRec.Messages();
  // Host, then the local player, then the completion.
  ASSERT_GE(joinMsgs.size(), 3u);
  EXPECT_EQ(DPN_MSGID_CREATE_PLAYER, joinMsgs[0].id);
  EXPECT_EQ(s.hostId, joinMsgs[0].player);
  EXPECT_EQ(DPN_MSGID_CREATE_PLAYER, joinMsgs[1].id);
  EXPECT_EQ(s.joinerId, joinMsgs[1].player);
  EXPECT_EQ(DPN_MSGID_CONNECT_COMPLETE, joinMsgs[2].id);
  EXPECT_EQ(DPN_OK, joinMsgs[2].hr);
  ASSERT_EQ(1u, s.hostRec.Of(DPN_MSGID_INDICATE_CONNECT).size());

  // Peer information: size first, then name and data in the one buffer; the local flag.
  DWORD size = 0;
  ASSERT_EQ(DPNERR_BUFFERTOOSMALL, s.joiner.GetPeerInfo(s.hostId, nullptr, &size, 0));
  std::vector<uint8_t> buf(size);
  auto* info = reinterpret_cast<DPN_PLAYER_INFO*>(buf.data());
  ASSERT_EQ(DPN_OK, s.joiner.GetPeerInfo(s.hostId, info, &size, 0));
  EXPECT_EQ(std::u16string(u"Host"), info->pwszName);
  ASSERT_EQ(3u, info->dwDataSize);
  EXPECT_EQ(0, std::memcmp(info->pvData, "\1\2\3", 3));
  // The name pointer leads into the caller's own buffer, so it is good only as long as that buffer
  // lives and is not resized.
  EXPECT_GE(reinterpret_cast<const uint8_t*>(info->pwszName), buf.data());
  EXPECT_LT(reinterpret_cast<const uint8_t*>(info->pwszName), buf.data() + buf.size());
  EXPECT_FALSE(info->dwPlayerFlags & DPNPLAYER_LOCAL);
  // Back to 0, so that the next call asks for the size again rather than trying to fill a buffer.
  size = 0;
  ASSERT_EQ(DPNERR_BUFFERTOOSMALL, s.host.GetPeerInfo(s.joinerId, nullptr, &size, 0));
  buf.assign(size, 0);
  // Assigning may have moved the buffer, so the struct pointer is taken anew.
  info = reinterpret_cast<DPN_PLAYER_INFO*>(buf.data());
  ASSERT_EQ(DPN_OK, s.host.GetPeerInfo(s.joinerId, info, &size, 0));
  EXPECT_EQ(std::u16string(u"Guest"), info->pwszName);
  EXPECT_EQ(0u, info->dwDataSize);
  size = 0;
  EXPECT_EQ(DPNERR_INVALIDPLAYER, s.host.GetPeerInfo(12345, nullptr, &size, 0));
}

TEST(DirectPlay8PeerTest, GuaranteedMessagesArriveInOrderBothWaysWithThePlayerContext) {
  Joined s;
  s.Join();
  // More than 256, so the index needs two bytes and a swap of distant messages cannot go
  // unnoticed; the third byte tells the sender.
  constexpr int kCount = 500;
  for (int i = 0; i < kCount; ++i) {
    Send(s.joiner, DPNID_ALL_PLAYERS_GROUP, {uint8_t(i), uint8_t(i >> 8), 'j'});
    Send(s.host, s.joinerId, {uint8_t(i), uint8_t(i >> 8), 'h'});
  }
  // A big message too (more than one socket read).
  std::vector<uint8_t> big(300000);
  // A changing pattern, so that lost or misplaced pieces of the large message show up in the
  // comparison. It is sent last and must therefore arrive at index kCount.
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  Send(s.host, DPNID_ALL_PLAYERS_GROUP, big);
  ASSERT_TRUE(s.hostRec.WaitForCount(DPN_MSGID_RECEIVE, kCount));
  ASSERT_TRUE(s.joinRec.WaitForCount(DPN_MSGID_RECEIVE, kCount + 1));
  const auto atHost = s.hostRec.Of(DPN_MSGID_RECEIVE);
  const auto atJoiner = s.joinRec.Of(DPN_MSGID_RECEIVE);
  ASSERT_EQ(size_t(kCount), atHost.size());  // no loopback to the sender
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ((std::vector<uint8_t>{uint8_t(i), uint8_t(i >> 8), 'j'}), atHost[i].data);
    EXPECT_EQ(s.joinerId, atHost[i].player);
    // A receive carries the context belonging to the sender, not that of the player who receives
    // it.
    EXPECT_EQ(PeerRecorder::ContextOf(s.joinerId), atHost[i].context);
    EXPECT_EQ((std::vector<uint8_t>{uint8_t(i), uint8_t(i >> 8), 'h'}), atJoiner[i].data);
    EXPECT_EQ(PeerRecorder::ContextOf(s.hostId), atJoiner[i].context);
  }
  EXPECT_EQ(big, atJoiner[kCount].data);
  // Unknown players are refused; a send to oneself comes back as a receive.
  DPN_BUFFER_DESC b{1, big.data()};
  EXPECT_EQ(DPNERR_INVALIDPLAYER, s.host.SendTo(999, &b, 1, 0, nullptr, nullptr, 0x28));
  EXPECT_EQ(DPNSUCCESS_PENDING, s.host.SendTo(s.hostId, &b, 1, 0, nullptr, nullptr, 0x28));
  ASSERT_TRUE(s.hostRec.WaitForCount(DPN_MSGID_RECEIVE, kCount + 1));
  EXPECT_EQ(s.hostId, s.hostRec.Of(DPN_MSGID_RECEIVE)[kCount].player);
}

TEST(DirectPlay8PeerTest, PendingReceiveBuffersStayValidUntilReturned) {
  Joined s;
  std::mutex m;
  std::vector<std::pair<DPNHANDLE, const BYTE*>> held;
  s.Join();
  // Answering a receive with DPNSUCCESS_PENDING keeps the buffer with the application until
  // ReturnBuffer. The hook stores the bare pointer without copying, so the later check reads the
  // peer's own memory.
  s.hostRec.SetHook([&](DWORD id, void* p) -> HRESULT {
    if (id != DPN_MSGID_RECEIVE) return DPN_OK;
    auto* r = static_cast<DPNMSG_RECEIVE*>(p);
    // The hook can run on a peer thread while the test thread reads the list, so both take the
    // lock.
    std::lock_guard<std::mutex> g(m);
    held.emplace_back(r->hBufferHandle, r->pReceiveData);
    return DPNSUCCESS_PENDING;
  });
  for (uint8_t i = 0; i < 20; ++i)
    Send(s.joiner, DPNID_ALL_PLAYERS_GROUP, std::vector<uint8_t>(64, i));
  ASSERT_TRUE(s.hostRec.WaitForCount(DPN_MSGID_RECEIVE, 20));
  std::lock_guard<std::mutex> g(m);
  ASSERT_EQ(20u, held.size());
  for (size_t i = 0; i < held.size(); ++i) {
    // Message i consists of 64 bytes of value i, so a buffer reused for a later message would show
    // a different number.
    for (int k = 0; k < 64; ++k) ASSERT_EQ(i, held[i].second[k]);  // still the sent bytes
    EXPECT_EQ(DPN_OK, s.host.ReturnBuffer(held[i].first, 0));
    // Returning a buffer uses up its handle; a second return must be refused instead of freeing it
    // twice.
    EXPECT_EQ(DPNERR_INVALIDHANDLE, s.host.ReturnBuffer(held[i].first, 0));
  }
}

TEST(DirectPlay8PeerTest, AHostRefusesAJoinerItsHandlerRejectsOrOfAnotherApplication) {
  struct Case {
    bool refuse;
    Guid app;
    HRESULT expected;
  } cases[] = {{true, kApp, DPNERR_HOSTREJECTEDCONNECTION},
               {false, kOtherApp, DPNERR_INVALIDAPPLICATION}};
  // Either way Connect starts normally and the refusal arrives as the completion code. The joiner
  // is told of no players, and the host keeps only its own.
  for (const Case& c : cases) {
    PeerRecorder hostRec, joinRec;
    DirectPlay8Peer host, joiner;
    if (c.refuse)
      hostRec.SetHook(
          [](DWORD id, void*) { return id == DPN_MSGID_INDICATE_CONNECT ? E_FAIL : DPN_OK; });
    const uint32_t port = HostOn(host, hostRec);
    ASSERT_EQ(DPN_OK, joiner.Initialize(&joinRec, PeerRecorder::Handler, 0));
    ASSERT_EQ(DPNSUCCESS_PENDING, ConnectTo(joiner, port, c.app));
    ASSERT_TRUE(joinRec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
    EXPECT_EQ(c.expected, joinRec.Of(DPN_MSGID_CONNECT_COMPLETE)[0].hr);
    EXPECT_TRUE(joinRec.Of(DPN_MSGID_CREATE_PLAYER).empty());
    EXPECT_EQ(1u, hostRec.Of(DPN_MSGID_CREATE_PLAYER).size());  // the host only
    // The refused peer can try again.
    EXPECT_EQ(DPNSUCCESS_PENDING, ConnectTo(joiner, port, c.app));
    ASSERT_TRUE(joinRec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 2));
  }
}

TEST(DirectPlay8PeerTest, AThirdPlayerFindsTheSessionFull) {
  Joined s;
  s.Join();
  PeerRecorder rec;
  DirectPlay8Peer third;
  ASSERT_EQ(DPN_OK, third.Initialize(&rec, PeerRecorder::Handler, 0));
  // The session allows two players and both places are taken. The attempt still starts; the answer
  // comes with the completion.
  ASSERT_EQ(DPNSUCCESS_PENDING, ConnectTo(third, s.port));
  ASSERT_TRUE(rec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
  EXPECT_EQ(DPNERR_SESSIONFULL, rec.Of(DPN_MSGID_CONNECT_COMPLETE)[0].hr);
}

TEST(DirectPlay8PeerTest, ConnectToAPortNobodyListensOnFails) {
  uint32_t port;
  {
    // Hosting for a moment yields a port number that was usable and that nobody listens on once
    // the peer is gone.
    PeerRecorder rec;
    DirectPlay8Peer gone;
    port = HostOn(gone, rec);
  }  // closed: the port is free again
  PeerRecorder rec;
  DirectPlay8Peer joiner;
  ASSERT_EQ(DPN_OK, joiner.Initialize(&rec, PeerRecorder::Handler, 0));
  ASSERT_EQ(DPNSUCCESS_PENDING, ConnectTo(joiner, port));
  ASSERT_TRUE(rec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
  EXPECT_EQ(DPNERR_NOCONNECTION, rec.Of(DPN_MSGID_CONNECT_COMPLETE)[0].hr);
}

TEST(DirectPlay8PeerTest, ACancelledConnectDeliversNoLateSuccess) {
  PeerRecorder hostRec, joinRec;
  DirectPlay8Peer host, joiner;
  Event indicated, release;
  // The host's handler is held inside the connect indication. That fixes the order: the request
  // has reached the host, the joiner cancels, and only then does the host answer. The 5000 ms
  // limit keeps a failed test from hanging.
  hostRec.SetHook([&](DWORD id, void*) {
    if (id == DPN_MSGID_INDICATE_CONNECT) {
      indicated.Set();
      release.Wait(5000);
    }
    return DPN_OK;
  });
  const uint32_t port = HostOn(host, hostRec);
  ASSERT_EQ(DPN_OK, joiner.Initialize(&joinRec, PeerRecorder::Handler, 0));
  ASSERT_EQ(DPNSUCCESS_PENDING, ConnectTo(joiner, port));
  ASSERT_TRUE(indicated.Wait(5000));
  EXPECT_EQ(DPN_OK, joiner.CancelAsyncOperation(0, DPNCANCEL_CONNECT));
  release.Set();  // the host now accepts, too late
  // A new attempt gets in: the host holds no player of the cancelled one, and the joiner heard
  // nothing of it.
  hostRec.SetHook(nullptr);
  ASSERT_EQ(DPNSUCCESS_PENDING, ConnectTo(joiner, port));
  ASSERT_TRUE(joinRec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
  const auto done = joinRec.Of(DPN_MSGID_CONNECT_COMPLETE);
  // Only the second attempt may complete. A message from the cancelled one would make the count
  // two or put a result other than DPN_OK first.
  ASSERT_EQ(1u, done.size());
  EXPECT_EQ(DPN_OK, done[0].hr);
  ASSERT_EQ(2u, joinRec.Of(DPN_MSGID_CREATE_PLAYER).size());
  // The host's player is created first and the local one second, as in a normal join.
  const DPNID me = joinRec.Of(DPN_MSGID_CREATE_PLAYER)[1].player;
  // The host may have created and removed a player for the cancelled attempt, so a plain count of
  // creations would not do. Creations less removals must come to 2, the host and the new joiner,
  // and the new joiner must be among them.
  ASSERT_TRUE(hostRec.WaitFor([&](const std::vector<RecordedMessage>& v) {
    bool seen = false;
    int live = 0;
    for (const RecordedMessage& r : v) {
      if (r.id == DPN_MSGID_CREATE_PLAYER) ++live, seen |= r.player == me;
      if (r.id == DPN_MSGID_DESTROY_PLAYER) --live;
    }
    return seen && live == 2;
  })) <<
      [&] {
        // Lists the low byte of each message id with its player; built only when the wait fails.
        std::string t;
        for (const RecordedMessage& r : hostRec.Messages())
          t += std::to_string(r.id & 0xFF) + ":" + std::to_string(r.player) + " ";
        return t + " me=" + std::to_string(me);
      }();
}

TEST(DirectPlay8PeerTest, AJoinerThatLeavesIsDestroyedOnTheHost) {
  Joined s;
  s.Join();
  ASSERT_EQ(DPN_OK, s.joiner.Close(0));
  // Its own players leave on Close, the local one last.
  const auto own = s.joinRec.Of(DPN_MSGID_DESTROY_PLAYER);
  ASSERT_EQ(2u, own.size());
  EXPECT_EQ(s.joinerId, own[1].player);
  ASSERT_TRUE(s.hostRec.WaitForCount(DPN_MSGID_DESTROY_PLAYER, 1));
  const auto d = s.hostRec.Of(DPN_MSGID_DESTROY_PLAYER)[0];
  EXPECT_EQ(s.joinerId, d.player);
  EXPECT_EQ(PeerRecorder::ContextOf(s.joinerId), d.context);
  // An orderly Close is told apart from a broken connection by this reason. The host's session
  // goes on, so no termination is recorded.
  EXPECT_EQ(DPNDESTROYPLAYERREASON_NORMAL, d.reason);
  EXPECT_TRUE(s.hostRec.Of(DPN_MSGID_TERMINATE_SESSION).empty());
}

TEST(DirectPlay8PeerTest, AHostThatLeavesEndsTheSessionOrHandsTheHostRoleOver) {
  for (DWORD flags : {DWORD{0}, DPNSESSION_MIGRATE_HOST}) {
    Joined s;
    s.Join(flags);
    ASSERT_EQ(DPN_OK, s.host.Close(0));
    // This message follows the removal of the host's player, so once it has arrived the removal
    // can be read without another wait.
    const DWORD last = flags ? DPN_MSGID_HOST_MIGRATE : DPN_MSGID_TERMINATE_SESSION;
    ASSERT_TRUE(s.joinRec.WaitForCount(last, 1));
    const auto d = s.joinRec.Of(DPN_MSGID_DESTROY_PLAYER);
    ASSERT_EQ(1u, d.size());
    EXPECT_EQ(s.hostId, d[0].player);
    EXPECT_EQ(PeerRecorder::ContextOf(s.hostId), d[0].context);
    if (flags) {
      // The message names the new host. Only the joiner is left, so it receives its own id and its
      // own context.
      const auto m = s.joinRec.Of(DPN_MSGID_HOST_MIGRATE)[0];
      EXPECT_EQ(s.joinerId, m.player);
      EXPECT_EQ(PeerRecorder::ContextOf(s.joinerId), m.context);
    } else {
      EXPECT_EQ(DPNERR_HOSTTERMINATEDSESSION, s.joinRec.Of(DPN_MSGID_TERMINATE_SESSION)[0].hr);
      DPN_BUFFER_DESC b{1, reinterpret_cast<const BYTE*>("x")};
      // The joiner is still initialized, but the session is over, so sending reports a missing
      // connection.
      EXPECT_EQ(DPNERR_NOCONNECTION, s.joiner.SendTo(0, &b, 1, 0, nullptr, nullptr, 0x28));
    }
  }
}

TEST(DirectPlay8PeerTest, AKilledJoinerIsDestroyedAsLost) {
  PeerRecorder hostRec;
  DirectPlay8Peer host;
  const uint32_t port = HostOn(host, hostRec);
  // A bare connection that says hello as a joiner would and then breaks off. The host must have
  // created its player first, or there would be nothing to remove.
  RawConnection raw;
  ASSERT_TRUE(raw.Connect(port));
  ASSERT_TRUE(raw.Send(Hello(kApp)));
  ASSERT_TRUE(hostRec.WaitForCount(DPN_MSGID_CREATE_PLAYER, 2));
  raw.Abort();
  ASSERT_TRUE(hostRec.WaitForCount(DPN_MSGID_DESTROY_PLAYER, 1));
  EXPECT_EQ(DPNDESTROYPLAYERREASON_CONNECTIONLOST, hostRec.Of(DPN_MSGID_DESTROY_PLAYER)[0].reason);
}

TEST(DirectPlay8PeerTest, CloseWaitsForARunningCallbackAndDeliversNoneAfterIt) {
  Joined s;
  s.Join();
  Event entered;
  // Atomic because the callback thread and the test thread both use them without a lock.
  std::atomic<bool> inside{false}, closed{false}, lateCall{false};
  s.joinRec.SetHook([&](DWORD id, void*) {
    // The flag is raised only after Close has returned, so a callback that sees it set has come
    // too late.
    if (closed) lateCall = true;
    if (id == DPN_MSGID_RECEIVE && !entered.IsSet()) {
      inside = true;
      entered.Set();
      // Nobody sets this event, so the wait is simply a delay of 100 ms.
      Event never;
      never.Wait(100);  // still running when Close is called
      inside = false;
    }
    return DPN_OK;
  });
  // Many messages, so that others are likely still queued behind the slow callback when Close is
  // called.
  for (int i = 0; i < 50; ++i) Send(s.host, s.joinerId, {uint8_t(i)});
  ASSERT_TRUE(entered.Wait(5000));
  EXPECT_EQ(DPN_OK, s.joiner.Close(0));
  // Close returned only after the running callback had finished, so it can no longer be inside.
  EXPECT_FALSE(inside);
  closed = true;
  EXPECT_EQ(DPNERR_UNINITIALIZED, s.joiner.Close(0));
  // The peer can start again after Close.
  ASSERT_TRUE(s.hostRec.WaitForCount(DPN_MSGID_DESTROY_PLAYER, 1));
  PeerRecorder again;
  ASSERT_EQ(DPN_OK, s.joiner.Initialize(&again, PeerRecorder::Handler, 0));
  ASSERT_EQ(DPNSUCCESS_PENDING, ConnectTo(s.joiner, s.port));
  ASSERT_TRUE(again.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
  EXPECT_EQ(DPN_OK, again.Of(DPN_MSGID_CONNECT_COMPLETE)[0].hr);
  EXPECT_FALSE(lateCall);
  // `again` is declared after the peers and so destroyed before them; closing here stops callbacks
  // into it in time.
  s.joiner.Close(0);  // before `again` goes
}

TEST(DirectPlay8PeerTest, MalformedBytesCloseThatConnectionOnlyAndAreLogged) {
  g_log.clear();
  // Installed before the host starts, so its threads log into g_log from the beginning.
  const LogSink previous = SetLogSink(CaptureLog);
  PeerRecorder hostRec;
  DirectPlay8Peer host;
  const uint32_t port = HostOn(host, hostRec);
  // A fixed seed gives the same noise in each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::vector<uint8_t> noise(3000);
  for (uint8_t& b : noise) b = uint8_t(rng());
  std::vector<uint8_t> longName = Hello(kApp);
  // The offset skips 4 bytes of frame length, 1 of type and 16 of application Guid. Changing the
  // first and last byte of the name's length makes it huge.
  longName[4 + 1 + 16] = 0xFF;  // the name's length runs past the frame
  longName[4 + 1 + 19] = 0x7F;
  const std::vector<std::vector<uint8_t>> inputs = {
      {0xFF, 0xFF, 0xFF, 0xFF, 1},  // a length far above the maximum
      {0, 0, 0, 0},                 // an empty frame
      Frame(4, {1, 2, 3}),          // data before hello
      longName,                     // hello with a name past its end
      Frame(1, {1, 2}),             // hello cut short
      noise,                        // random bytes
  };
  for (const auto& bytes : inputs) {
    RawConnection raw;
    ASSERT_TRUE(raw.Connect(port));
    ASSERT_TRUE(raw.Send(bytes));
    std::vector<uint8_t> got;
    bool open = true;
    // Allows the host up to 50 waits of 100 ms, and stops as soon as Receive reports the
    // connection closed.
    for (int i = 0; i < 50 && open; ++i) open = raw.Receive(&got, 100);
    EXPECT_FALSE(open) << "the host kept a connection that sent bad bytes";
  }
  {
    // A frame cut by the sender's end: nothing is read past what arrived.
    RawConnection raw;
    ASSERT_TRUE(raw.Connect(port));
    std::vector<uint8_t> cut = Hello(kApp);
    // The frame's length field still announces the full hello, so the connection ends while the
    // host waits for the last 3 bytes.
    cut.resize(cut.size() - 3);
    ASSERT_TRUE(raw.Send(cut));
    raw.Close();
  }
  // Datagrams reach the part that answers searches, where there is no connection to close: both
  // are only logged as malformed.
  ASSERT_TRUE(RawConnection::SendDatagram(port, noise));
  ASSERT_TRUE(RawConnection::SendDatagram(port, {1, 2, 3}));
  // The host still takes a real joiner.
  PeerRecorder joinRec;
  DirectPlay8Peer joiner;
  ASSERT_EQ(DPN_OK, joiner.Initialize(&joinRec, PeerRecorder::Handler, 0));
  ASSERT_EQ(DPNSUCCESS_PENDING, ConnectTo(joiner, port));
  ASSERT_TRUE(joinRec.WaitForCount(DPN_MSGID_CONNECT_COMPLETE, 1));
  EXPECT_EQ(DPN_OK, joinRec.Of(DPN_MSGID_CONNECT_COMPLETE)[0].hr);
  // The host learns of the joiner on its own callback thread, maybe after the joiner is told.
  EXPECT_TRUE(hostRec.WaitForCount(DPN_MSGID_CREATE_PLAYER, 2));
  // Exactly the host and the real joiner: none of the bad connections became a player, so none had
  // to be removed either.
  EXPECT_EQ(2u, hostRec.Of(DPN_MSGID_CREATE_PLAYER).size());
  EXPECT_TRUE(hostRec.Of(DPN_MSGID_DESTROY_PLAYER).empty());
  // Both peers close before the old sink returns, so their last lines are still captured and the
  // counts below are final.
  joiner.Close(0);
  host.Close(0);
  SetLogSink(previous);
  // A lower bound, since each bad input must leave at least one such line and other connections
  // may add more.
  EXPECT_GE(LogLinesWith("connection closed"), inputs.size());
  EXPECT_GE(LogLinesWith("inside a frame"), 1u);
  EXPECT_GE(LogLinesWith("malformed enumeration query"), 2u);
}
