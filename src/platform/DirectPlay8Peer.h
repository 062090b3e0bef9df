// The peer-to-peer session layer: hosting a session, finding hosts, joining, players and
// guaranteed sends, with the results and messages the game's session code expects.
//
// Built on TCP (one connection between host and each joiner; guaranteed, in order) and UDP
// (host enumeration on the session's port number). Each initialised peer has two threads of its
// own: a network thread that owns every socket, and one callback thread that calls the message
// handler, one message at a time, in the order the messages arose. Nothing the caller does
// blocks on the network: sends are copied and queued.
//
// Sessions hold at most two players (the host and one joiner). Frames on the wire are
// length-prefixed and bounded (kMaxFrameBytes): a bigger length, or bytes that do not form the
// expected frame, close that connection and are logged. A peer that stays silent past the idle
// limit, or falls behind the send backlog cap, is lost (SessionLimits); Close discards messages
// still waiting for the handler. After a host migration the new host listens again, so the
// session can still be found and joined. Host names are looked up on a thread of their own.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/DirectPlay8Address.h"
#include "platform/WinTypes.h"

namespace plat {

using DPNID = uint32_t;
using DPNHANDLE = uint32_t;
using PFNDPNMESSAGEHANDLER = HRESULT (*)(void* pvUserContext, DWORD dwMessageType, void* pMessage);

// ---- results ----
constexpr HRESULT DPN_OK = S_OK;
constexpr HRESULT DPNSUCCESS_PENDING = 0x0015800E;
constexpr HRESULT MakeDpnErr(uint32_t n) { return static_cast<HRESULT>(0x80158000u + n); }
constexpr HRESULT DPNERR_GENERIC = E_FAIL;
constexpr HRESULT DPNERR_INVALIDPOINTER = E_POINTER;
constexpr HRESULT DPNERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DPNERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DPNERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DPNERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DPNERR_ABORTED = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT DPNERR_ADDRESSING = MakeDpnErr(0x10);
constexpr HRESULT DPNERR_ALREADYCLOSING = MakeDpnErr(0x20);
constexpr HRESULT DPNERR_ALREADYCONNECTED = MakeDpnErr(0x30);
constexpr HRESULT DPNERR_ALREADYDISCONNECTING = MakeDpnErr(0x40);
constexpr HRESULT DPNERR_ALREADYINITIALIZED = MakeDpnErr(0x50);
constexpr HRESULT DPNERR_ALREADYREGISTERED = MakeDpnErr(0x90);
constexpr HRESULT DPNERR_BUFFERTOOSMALL = MakeDpnErr(0x100);
constexpr HRESULT DPNERR_CANNOTCANCEL = MakeDpnErr(0x110);
constexpr HRESULT DPNERR_CANTCREATEGROUP = MakeDpnErr(0x120);
constexpr HRESULT DPNERR_CANTCREATEPLAYER = MakeDpnErr(0x130);
constexpr HRESULT DPNERR_CANTLAUNCHAPPLICATION = MakeDpnErr(0x140);
constexpr HRESULT DPNERR_CONNECTING = MakeDpnErr(0x150);
constexpr HRESULT DPNERR_CONNECTIONLOST = MakeDpnErr(0x160);
constexpr HRESULT DPNERR_CONVERSION = MakeDpnErr(0x170);
constexpr HRESULT DPNERR_DATATOOLARGE = MakeDpnErr(0x175);
constexpr HRESULT DPNERR_DOESNOTEXIST = MakeDpnErr(0x180);
constexpr HRESULT DPNERR_DUPLICATECOMMAND = MakeDpnErr(0x190);
constexpr HRESULT DPNERR_ENDPOINTNOTRECEIVING = MakeDpnErr(0x200);
constexpr HRESULT DPNERR_ENUMQUERYTOOLARGE = MakeDpnErr(0x210);
constexpr HRESULT DPNERR_ENUMRESPONSETOOLARGE = MakeDpnErr(0x220);
constexpr HRESULT DPNERR_EXCEPTION = MakeDpnErr(0x230);
constexpr HRESULT DPNERR_GROUPNOTEMPTY = MakeDpnErr(0x240);
constexpr HRESULT DPNERR_HOSTING = MakeDpnErr(0x250);
constexpr HRESULT DPNERR_HOSTREJECTEDCONNECTION = MakeDpnErr(0x260);
constexpr HRESULT DPNERR_HOSTTERMINATEDSESSION = MakeDpnErr(0x270);
constexpr HRESULT DPNERR_INCOMPLETEADDRESS = MakeDpnErr(0x280);
constexpr HRESULT DPNERR_INVALIDADDRESSFORMAT = MakeDpnErr(0x290);
constexpr HRESULT DPNERR_INVALIDAPPLICATION = MakeDpnErr(0x300);
constexpr HRESULT DPNERR_INVALIDCOMMAND = MakeDpnErr(0x310);
constexpr HRESULT DPNERR_INVALIDDEVICEADDRESS = MakeDpnErr(0x320);
constexpr HRESULT DPNERR_INVALIDENDPOINT = MakeDpnErr(0x330);
constexpr HRESULT DPNERR_INVALIDFLAGS = MakeDpnErr(0x340);
constexpr HRESULT DPNERR_INVALIDGROUP = MakeDpnErr(0x350);
constexpr HRESULT DPNERR_INVALIDHANDLE = MakeDpnErr(0x360);
constexpr HRESULT DPNERR_INVALIDHOSTADDRESS = MakeDpnErr(0x370);
constexpr HRESULT DPNERR_INVALIDINSTANCE = MakeDpnErr(0x380);
constexpr HRESULT DPNERR_INVALIDINTERFACE = MakeDpnErr(0x390);
constexpr HRESULT DPNERR_INVALIDOBJECT = MakeDpnErr(0x3A0);
constexpr HRESULT DPNERR_INVALIDPASSWORD = MakeDpnErr(0x3B0);
constexpr HRESULT DPNERR_INVALIDPLAYER = MakeDpnErr(0x3C0);
constexpr HRESULT DPNERR_INVALIDPRIORITY = MakeDpnErr(0x3C5);
constexpr HRESULT DPNERR_INVALIDSTRING = MakeDpnErr(0x3D0);
constexpr HRESULT DPNERR_INVALIDURL = MakeDpnErr(0x3E0);
constexpr HRESULT DPNERR_INVALIDVERSION = MakeDpnErr(0x3F0);
constexpr HRESULT DPNERR_NOCAPS = MakeDpnErr(0x400);
constexpr HRESULT DPNERR_NOCONNECTION = MakeDpnErr(0x410);
constexpr HRESULT DPNERR_NOHOSTPLAYER = MakeDpnErr(0x420);
constexpr HRESULT DPNERR_NOMOREADDRESSCOMPONENTS = MakeDpnErr(0x430);
constexpr HRESULT DPNERR_NORESPONSE = MakeDpnErr(0x440);
constexpr HRESULT DPNERR_NOTALLOWED = MakeDpnErr(0x450);
constexpr HRESULT DPNERR_NOTHOST = MakeDpnErr(0x460);
constexpr HRESULT DPNERR_NOTREADY = MakeDpnErr(0x470);
constexpr HRESULT DPNERR_NOTREGISTERED = MakeDpnErr(0x480);
constexpr HRESULT DPNERR_PLAYERALREADYINGROUP = MakeDpnErr(0x490);
constexpr HRESULT DPNERR_PLAYERLOST = MakeDpnErr(0x500);
constexpr HRESULT DPNERR_PLAYERNOTINGROUP = MakeDpnErr(0x510);
constexpr HRESULT DPNERR_PLAYERNOTREACHABLE = MakeDpnErr(0x520);
constexpr HRESULT DPNERR_SENDTOOLARGE = MakeDpnErr(0x530);
constexpr HRESULT DPNERR_SESSIONFULL = MakeDpnErr(0x540);
constexpr HRESULT DPNERR_TABLEFULL = MakeDpnErr(0x550);
constexpr HRESULT DPNERR_TIMEDOUT = MakeDpnErr(0x560);
constexpr HRESULT DPNERR_UNINITIALIZED = MakeDpnErr(0x570);
constexpr HRESULT DPNERR_USERCANCEL = MakeDpnErr(0x580);

// ---- message ids ----
constexpr DWORD DPN_MSGID_ASYNC_OP_COMPLETE = 0xFFFF0003;
constexpr DWORD DPN_MSGID_CONNECT_COMPLETE = 0xFFFF0005;
constexpr DWORD DPN_MSGID_CREATE_PLAYER = 0xFFFF0007;
constexpr DWORD DPN_MSGID_DESTROY_PLAYER = 0xFFFF0009;
constexpr DWORD DPN_MSGID_ENUM_HOSTS_QUERY = 0xFFFF000A;
constexpr DWORD DPN_MSGID_ENUM_HOSTS_RESPONSE = 0xFFFF000B;
constexpr DWORD DPN_MSGID_HOST_MIGRATE = 0xFFFF000D;
constexpr DWORD DPN_MSGID_INDICATE_CONNECT = 0xFFFF000E;
constexpr DWORD DPN_MSGID_RECEIVE = 0xFFFF0011;
constexpr DWORD DPN_MSGID_TERMINATE_SESSION = 0xFFFF0016;

// ---- flags and special values ----
constexpr DPNID DPNID_ALL_PLAYERS_GROUP = 0;
constexpr DWORD DPNSESSION_MIGRATE_HOST = 0x0004;
constexpr DWORD DPNSEND_COMPLETEONPROCESS = 0x0004;
constexpr DWORD DPNSEND_GUARANTEED = 0x0008;
constexpr DWORD DPNSEND_NOLOOPBACK = 0x0020;
constexpr DWORD DPNCANCEL_CONNECT = 0x0001;
constexpr DWORD DPNCANCEL_ENUM = 0x0002;
constexpr DWORD DPNCANCEL_SEND = 0x0004;
constexpr DWORD DPNCANCEL_ALL_OPERATIONS = 0x8000;
constexpr DWORD DPNENUMHOSTS_SYNC = 0x80000000u;
constexpr DWORD DPNSETPEERINFO_SYNC = 0x80000000u;
constexpr DWORD DPNINFO_NAME = 0x0001;
constexpr DWORD DPNINFO_DATA = 0x0002;
constexpr DWORD DPNPLAYER_LOCAL = 0x0002;
constexpr DWORD DPNPLAYER_HOST = 0x0004;
constexpr DWORD DPNDESTROYPLAYERREASON_NORMAL = 0x0001;
constexpr DWORD DPNDESTROYPLAYERREASON_CONNECTIONLOST = 0x0002;
constexpr DWORD DPNDESTROYPLAYERREASON_SESSIONTERMINATED = 0x0003;
constexpr DWORD kInfiniteCount = 0xFFFFFFFFu;

// The game's default session port.
constexpr uint32_t DPN_DEFAULT_PORT = 2300;
// The largest frame (one message with its header) a connection accepts.
constexpr uint32_t kMaxFrameBytes = 1u << 20;
// The largest application reserved data a host advertises (it travels in one datagram).
constexpr uint32_t kMaxReservedDataBytes = 4096;

// ---- records handed in and out ----
struct DPN_APPLICATION_DESC {
  DWORD dwSize = 72;
  DWORD dwFlags = 0;
  Guid guidInstance;
  Guid guidApplication;
  DWORD dwMaxPlayers = 0;
  DWORD dwCurrentPlayers = 0;
  const char16_t* pwszSessionName = nullptr;
  const char16_t* pwszPassword = nullptr;
  const void* pvReservedData = nullptr;
  DWORD dwReservedDataSize = 0;
  const void* pvApplicationReservedData = nullptr;
  DWORD dwApplicationReservedDataSize = 0;
};

struct DPN_PLAYER_INFO {
  DWORD dwSize = 24;
  DWORD dwInfoFlags = 0;
  const char16_t* pwszName = nullptr;
  const void* pvData = nullptr;
  DWORD dwDataSize = 0;
  DWORD dwPlayerFlags = 0;
};

struct DPN_BUFFER_DESC {
  DWORD dwBufferSize = 0;
  const BYTE* pBufferData = nullptr;
};

struct DPN_SERVICE_PROVIDER_INFO {
  DWORD dwFlags = 0;
  Guid guid;
  const char16_t* pwszName = nullptr;
  void* pvReserved = nullptr;
  DWORD dwReserved = 0;
};

// ---- messages the handler receives ----
struct DPNMSG_ENUM_HOSTS_QUERY {
  DWORD dwSize = sizeof(DPNMSG_ENUM_HOSTS_QUERY);
  DirectPlay8Address* pAddressSender = nullptr;  // valid during the call
  DirectPlay8Address* pAddressDevice = nullptr;
};

struct DPNMSG_ENUM_HOSTS_RESPONSE {
  DWORD dwSize = sizeof(DPNMSG_ENUM_HOSTS_RESPONSE);
  // The host's session address; valid during the call (Duplicate it to keep it).
  DirectPlay8Address* pAddressSender = nullptr;
  DirectPlay8Address* pAddressDevice = nullptr;
  const DPN_APPLICATION_DESC* pApplicationDescription = nullptr;
  const void* pvResponseData = nullptr;
  DWORD dwResponseDataSize = 0;
  void* pvUserContext = nullptr;
  DWORD dwRoundTripLatencyMS = 0;
};

struct DPNMSG_INDICATE_CONNECT {
  DWORD dwSize = sizeof(DPNMSG_INDICATE_CONNECT);
  const void* pvUserConnectData = nullptr;
  DWORD dwUserConnectDataSize = 0;
  void* pvReplyData = nullptr;
  DWORD dwReplyDataSize = 0;
  void* pvReplyContext = nullptr;
  void* pvPlayerContext = nullptr;
  DirectPlay8Address* pAddressPlayer = nullptr;
  DirectPlay8Address* pAddressDevice = nullptr;
};

struct DPNMSG_CONNECT_COMPLETE {
  DWORD dwSize = sizeof(DPNMSG_CONNECT_COMPLETE);
  DPNHANDLE hAsyncOp = 0;
  void* pvUserContext = nullptr;
  HRESULT hResultCode = DPN_OK;
  const void* pvApplicationReplyData = nullptr;
  DWORD dwApplicationReplyDataSize = 0;
};

struct DPNMSG_CREATE_PLAYER {
  DWORD dwSize = sizeof(DPNMSG_CREATE_PLAYER);
  DPNID dpnidPlayer = 0;
  void* pvPlayerContext = nullptr;  // the handler may set it; it comes back with this player
};

struct DPNMSG_DESTROY_PLAYER {
  DWORD dwSize = sizeof(DPNMSG_DESTROY_PLAYER);
  DPNID dpnidPlayer = 0;
  void* pvPlayerContext = nullptr;
  DWORD dwReason = 0;
};

struct DPNMSG_RECEIVE {
  DWORD dwSize = sizeof(DPNMSG_RECEIVE);
  DPNID dpnidSender = 0;
  void* pvPlayerContext = nullptr;
  BYTE* pReceiveData = nullptr;
  DWORD dwReceiveDataSize = 0;
  // With DPNSUCCESS_PENDING returned from the handler, the buffer stays valid until
  // DirectPlay8Peer::ReturnBuffer of this handle.
  DPNHANDLE hBufferHandle = 0;
};

struct DPNMSG_HOST_MIGRATE {
  DWORD dwSize = sizeof(DPNMSG_HOST_MIGRATE);
  DPNID dpnidNewHost = 0;
  void* pvPlayerContext = nullptr;
};

struct DPNMSG_TERMINATE_SESSION {
  DWORD dwSize = sizeof(DPNMSG_TERMINATE_SESSION);
  HRESULT hResultCode = DPN_OK;
  const void* pvTerminateData = nullptr;
  DWORD dwTerminateDataSize = 0;
};

struct DPNMSG_ASYNC_OP_COMPLETE {
  DWORD dwSize = sizeof(DPNMSG_ASYNC_OP_COMPLETE);
  DPNHANDLE hAsyncOp = 0;
  void* pvUserContext = nullptr;
  HRESULT hResultCode = DPN_OK;
};

// Whether a search without a host name also broadcasts on the local network (it always asks
// this machine). Tests switch it off to keep their traffic on the loopback interface.
void SetLocalSearchBroadcast(bool bBroadcast);

// What a peer puts up with from the network and from its own handler. Process-wide; a peer reads
// them when it is initialised. The defaults are the game's; tests shorten the times.
struct SessionLimits {
  // A joiner's connection that has not said hello within this time is closed.
  uint32_t helloTimeoutMs = 3000;
  // A connection on which nothing arrived for this long is lost. Each side sends a heartbeat
  // after a quarter of it (at most a second) without other traffic, so only a dead or stuck peer
  // stays silent. A peer that ends or crashes closes its connection and is lost at once; silence
  // means a stuck process or network, which a player waits out for a while (a game stalled by
  // the machine's load, a laptop's lid, a debugger) rather than have the session split in two.
  uint32_t idleLimitMs = 30000;
  // Joiners' connections waiting for their hello or for the host's answer: from one address,
  // and in all. More are closed at once.
  uint32_t pendingPerAddress = 4;
  uint32_t pendingTotal = 32;
  // Bytes queued for one connection beyond which its peer has fallen too far behind: lost.
  uint32_t sendBacklogBytes = 16u << 20;
  // Received messages waiting for the handler (bytes, with a fixed charge per message) beyond
  // which reading from the session's connections pauses until the handler has caught up half.
  uint32_t receiveBacklogBytes = 4u << 20;
  // How long Close lets queued bytes and the goodbyes leave before it closes the sockets.
  uint32_t closeFlushMs = 500;
};
void SetSessionLimits(const SessionLimits& limits);
SessionLimits GetSessionLimits();

class DirectPlay8Peer {
 public:
  DirectPlay8Peer();
  ~DirectPlay8Peer();  // closes
  DirectPlay8Peer(const DirectPlay8Peer&) = delete;
  DirectPlay8Peer& operator=(const DirectPlay8Peer&) = delete;

  // Starts the peer's threads; every message goes to the handler with the context.
  HRESULT Initialize(void* pvUserContext, PFNDPNMESSAGEHANDLER pfn, DWORD dwFlags);
  // First call with no buffer: DPNERR_BUFFERTOOSMALL and the size; then the providers of that
  // GUID (all with a null GUID) in the buffer.
  HRESULT EnumServiceProviders(const Guid* pguidSP, const Guid* pguidApplication,
                               DPN_SERVICE_PROVIDER_INFO* pBuffer, DWORD* pcbBuffer,
                               DWORD* pcReturned, DWORD dwFlags);
  // Asks for sessions of the application: at the host address's "hostname" (none: the local
  // network by broadcast, and this machine) and "port" (none: the default port). Asynchronous:
  // runs until the count runs out, the time-out passes, CancelAsyncOperation(DPNCANCEL_ENUM)
  // or Close; it then ends with DPN_MSGID_ASYNC_OP_COMPLETE (DPNERR_INVALIDHOSTADDRESS when the
  // host name cannot be looked up).
  HRESULT EnumHosts(const DPN_APPLICATION_DESC* pDesc, DirectPlay8Address* pHostAddr,
                    DirectPlay8Address* pDeviceInfo, const void* pvUserEnumData,
                    DWORD dwUserEnumDataSize, DWORD dwEnumCount, DWORD dwRetryInterval,
                    DWORD dwTimeOut, void* pvUserContext, DPNHANDLE* phAsyncHandle, DWORD dwFlags);
  HRESULT CancelAsyncOperation(DPNHANDLE hAsyncHandle, DWORD dwFlags);
  HRESULT SetPeerInfo(const DPN_PLAYER_INFO* pInfo, void* pvAsyncContext, DPNHANDLE* phAsyncHandle,
                      DWORD dwFlags);
  // With a short or null buffer: DPNERR_BUFFERTOOSMALL and the size; else the player's record
  // with its name and data inside the same buffer.
  HRESULT GetPeerInfo(DPNID dpnid, DPN_PLAYER_INFO* pInfo, DWORD* pdwSize, DWORD dwFlags);
  // Hosts on the device address's "port" (0 or none: a free port, see GetHostPort). The local
  // player is created (DPN_MSGID_CREATE_PLAYER) before this returns, and before any joiner can
  // be indicated.
  HRESULT Host(const DPN_APPLICATION_DESC* pDesc, DirectPlay8Address** prgpDeviceInfo,
               DWORD cDeviceInfo, void* pvPlayerContext, DWORD dwFlags);
  // Asynchronous: DPNSUCCESS_PENDING, then DPN_MSGID_CONNECT_COMPLETE with the result (a host
  // name that cannot be looked up: DPNERR_INVALIDHOSTADDRESS).
  HRESULT Connect(const DPN_APPLICATION_DESC* pDesc, DirectPlay8Address* pHostAddr,
                  DirectPlay8Address* pDeviceInfo, const void* pvUserConnectData,
                  DWORD dwUserConnectDataSize, void* pvPlayerContext, void* pvAsyncContext,
                  DPNHANDLE* phAsyncHandle, DWORD dwFlags);
  // Copies the buffers and queues them; DPNSUCCESS_PENDING. Never blocks.
  HRESULT SendTo(DPNID dpnid, const DPN_BUFFER_DESC* prgBufferDesc, DWORD cBufferDesc,
                 DWORD dwTimeOut, void* pvAsyncContext, DPNHANDLE* phAsyncHandle, DWORD dwFlags);
  HRESULT ReturnBuffer(DPNHANDLE hBufferHandle, DWORD dwFlags);
  // Leaves the session and stops every operation. Received messages and search replies still
  // waiting for the handler are discarded; players still leave (DESTROY_PLAYER). Waits for a
  // running callback; no callback comes after it returns. Not allowed from the callback thread.
  HRESULT Close(DWORD dwFlags);

  // The TCP port of the hosted session (0 when not hosting).
  uint32_t GetHostPort() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> m_p;
};

}  // namespace plat
