/*
 * Drives one DirectPlay peer from start-up through searching, hosting, joining and sending to
 * shutdown. InitDirectPlay comes first, since it creates the peer, the device address and the
 * event on which later calls rely. Searching uses the stored host address, while joining takes one
 * from its caller. A join blocks the calling thread: ConnectToSession waits on the event until
 * SetConnectResult, called from another thread, has stored the outcome, and one lock guards the
 * state the two share. Close releases what the object holds and may be repeated.
 */
#include "multiplayer/session/DPlayManager.h"

#include <vector>

#include "foundation/io/Log.h"

using namespace plat;

// CBattleNetQueue::ReturnBuffer reaches the peer through this pointer and does nothing while it,
// or the peer in it, is null.
CDPlayManager* g_pDPlayManager = nullptr;

namespace {
// Guaranteed messages are resent until they arrive, and without loopback the sender does not
// receive its own message, even when it sends to the group of all players.
constexpr DWORD kSendFlags = DPNSEND_GUARANTEED | DPNSEND_NOLOOPBACK;

// The result only borrows the name and data pointers, so both must stay valid until the call that
// is given the result has finished with them.
DPN_PLAYER_INFO PlayerInfo(const char16_t* pwszName, const void* pvData, uint32_t dwSize) {
  DPN_PLAYER_INFO info;
  info.dwInfoFlags = DPNINFO_NAME | DPNINFO_DATA;
  info.pwszName = pwszName;
  info.pvData = pvData;
  info.dwDataSize = dwSize;
  return info;
}
}  // namespace

CDPlayManager::CDPlayManager() = default;

CDPlayManager::~CDPlayManager() { Close(); }

// Searches the table from the top and gives null for a code it does not hold, so a caller has to
// test the result before printing it. The names are literals and never need freeing.
const char* CDPlayManager::ErrorName(HRESULT hr) {
  static const struct {
    HRESULT hr;
    const char* name;
  } kNames[] = {
      {plat::DPNERR_GENERIC, "DPNERR_GENERIC"},
      {plat::DPNERR_INVALIDPOINTER, "DPNERR_INVALIDPOINTER"},
      {plat::DPNERR_NOINTERFACE, "DPNERR_NOINTERFACE"},
      {plat::DPNERR_UNSUPPORTED, "DPNERR_UNSUPPORTED"},
      {plat::DPNERR_OUTOFMEMORY, "DPNERR_OUTOFMEMORY"},
      {plat::DPNERR_INVALIDPARAM, "DPNERR_INVALIDPARAM"},
      {plat::DPNERR_ABORTED, "DPNERR_ABORTED"},
      {plat::DPNERR_ADDRESSING, "DPNERR_ADDRESSING"},
      {plat::DPNERR_ALREADYCLOSING, "DPNERR_ALREADYCLOSING"},
      {plat::DPNERR_ALREADYCONNECTED, "DPNERR_ALREADYCONNECTED"},
      {plat::DPNERR_ALREADYDISCONNECTING, "DPNERR_ALREADYDISCONNECTING"},
      {plat::DPNERR_ALREADYINITIALIZED, "DPNERR_ALREADYINITIALIZED"},
      {plat::DPNERR_ALREADYREGISTERED, "DPNERR_ALREADYREGISTERED"},
      {plat::DPNERR_BUFFERTOOSMALL, "DPNERR_BUFFERTOOSMALL"},
      {plat::DPNERR_CANNOTCANCEL, "DPNERR_CANNOTCANCEL"},
      {plat::DPNERR_CANTCREATEGROUP, "DPNERR_CANTCREATEGROUP"},
      {plat::DPNERR_CANTCREATEPLAYER, "DPNERR_CANTCREATEPLAYER"},
      {plat::DPNERR_CANTLAUNCHAPPLICATION, "DPNERR_CANTLAUNCHAPPLICATION"},
      {plat::DPNERR_CONNECTING, "DPNERR_CONNECTING"},
      {plat::DPNERR_CONNECTIONLOST, "DPNERR_CONNECTIONLOST"},
      {plat::DPNERR_CONVERSION, "DPNERR_CONVERSION"},
      {plat::DPNERR_DATATOOLARGE, "DPNERR_DATATOOLARGE"},
      {plat::DPNERR_DOESNOTEXIST, "DPNERR_DOESNOTEXIST"},
      {plat::DPNERR_DUPLICATECOMMAND, "DPNERR_DUPLICATECOMMAND"},
      {plat::DPNERR_ENDPOINTNOTRECEIVING, "DPNERR_ENDPOINTNOTRECEIVING"},
      {plat::DPNERR_ENUMQUERYTOOLARGE, "DPNERR_ENUMQUERYTOOLARGE"},
      {plat::DPNERR_ENUMRESPONSETOOLARGE, "DPNERR_ENUMRESPONSETOOLARGE"},
      {plat::DPNERR_EXCEPTION, "DPNERR_EXCEPTION"},
      {plat::DPNERR_GROUPNOTEMPTY, "DPNERR_GROUPNOTEMPTY"},
      {plat::DPNERR_HOSTING, "DPNERR_HOSTING"},
      {plat::DPNERR_HOSTREJECTEDCONNECTION, "DPNERR_HOSTREJECTEDCONNECTION"},
      {plat::DPNERR_HOSTTERMINATEDSESSION, "DPNERR_HOSTTERMINATEDSESSION"},
      {plat::DPNERR_INCOMPLETEADDRESS, "DPNERR_INCOMPLETEADDRESS"},
      {plat::DPNERR_INVALIDADDRESSFORMAT, "DPNERR_INVALIDADDRESSFORMAT"},
      {plat::DPNERR_INVALIDAPPLICATION, "DPNERR_INVALIDAPPLICATION"},
      {plat::DPNERR_INVALIDCOMMAND, "DPNERR_INVALIDCOMMAND"},
      {plat::DPNERR_INVALIDDEVICEADDRESS, "DPNERR_INVALIDDEVICEADDRESS"},
      {plat::DPNERR_INVALIDENDPOINT, "DPNERR_INVALIDENDPOINT"},
      {plat::DPNERR_INVALIDFLAGS, "DPNERR_INVALIDFLAGS"},
      {plat::DPNERR_INVALIDGROUP, "DPNERR_INVALIDGROUP"},
      {plat::DPNERR_INVALIDHANDLE, "DPNERR_INVALIDHANDLE"},
      {plat::DPNERR_INVALIDHOSTADDRESS, "DPNERR_INVALIDHOSTADDRESS"},
      {plat::DPNERR_INVALIDINSTANCE, "DPNERR_INVALIDINSTANCE"},
      {plat::DPNERR_INVALIDINTERFACE, "DPNERR_INVALIDINTERFACE"},
      {plat::DPNERR_INVALIDOBJECT, "DPNERR_INVALIDOBJECT"},
      {plat::DPNERR_INVALIDPASSWORD, "DPNERR_INVALIDPASSWORD"},
      {plat::DPNERR_INVALIDPLAYER, "DPNERR_INVALIDPLAYER"},
      {plat::DPNERR_INVALIDPRIORITY, "DPNERR_INVALIDPRIORITY"},
      {plat::DPNERR_INVALIDSTRING, "DPNERR_INVALIDSTRING"},
      {plat::DPNERR_INVALIDURL, "DPNERR_INVALIDURL"},
      {plat::DPNERR_INVALIDVERSION, "DPNERR_INVALIDVERSION"},
      {plat::DPNERR_NOCAPS, "DPNERR_NOCAPS"},
      {plat::DPNERR_NOCONNECTION, "DPNERR_NOCONNECTION"},
      {plat::DPNERR_NOHOSTPLAYER, "DPNERR_NOHOSTPLAYER"},
      {plat::DPNERR_NOMOREADDRESSCOMPONENTS, "DPNERR_NOMOREADDRESSCOMPONENTS"},
      {plat::DPNERR_NORESPONSE, "DPNERR_NORESPONSE"},
      {plat::DPNERR_NOTALLOWED, "DPNERR_NOTALLOWED"},
      {plat::DPNERR_NOTHOST, "DPNERR_NOTHOST"},
      {plat::DPNERR_NOTREADY, "DPNERR_NOTREADY"},
      {plat::DPNERR_NOTREGISTERED, "DPNERR_NOTREGISTERED"},
      {plat::DPNERR_PLAYERALREADYINGROUP, "DPNERR_PLAYERALREADYINGROUP"},
      {plat::DPNERR_PLAYERLOST, "DPNERR_PLAYERLOST"},
      {plat::DPNERR_PLAYERNOTINGROUP, "DPNERR_PLAYERNOTINGROUP"},
      {plat::DPNERR_PLAYERNOTREACHABLE, "DPNERR_PLAYERNOTREACHABLE"},
      {plat::DPNERR_SENDTOOLARGE, "DPNERR_SENDTOOLARGE"},
      {plat::DPNERR_SESSIONFULL, "DPNERR_SESSIONFULL"},
      {plat::DPNERR_TABLEFULL, "DPNERR_TABLEFULL"},
      {plat::DPNERR_TIMEDOUT, "DPNERR_TIMEDOUT"},
      {plat::DPNERR_UNINITIALIZED, "DPNERR_UNINITIALIZED"},
      {plat::DPNERR_USERCANCEL, "DPNERR_USERCANCEL"},
  };
  for (const auto& e : kNames)
    if (e.hr == hr) return e.name;
  return nullptr;
}

// A step that fails returns at once and leaves what was made before it in the members, where Close
// finds and releases it. The provider check needs an initialized peer, so it cannot move ahead of
// Initialize.
HRESULT CDPlayManager::InitDirectPlay(PFNDPNMESSAGEHANDLER pfnHandler) {
  // This platform has no COM to start: the first step always succeeds.
  m_bCOMInitialized = true;
  m_pDPPeer = new DirectPlay8Peer;
  HRESULT hr = m_pDPPeer->Initialize(nullptr, pfnHandler, 0);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING,
               "CDPlayManager:InitDirectPlay(), Initialize- Failed Initializing DirectPlay\n");
    return hr;
  }
  if (!IsServiceProviderValid(CLSID_DP8SP_TCPIP)) {
    LogMessage(LOG_WARNING,
               "CDPlayManager:InitDirectPlay(), IsServiceProviderValid- Failed validating "
               "CLSID_DP8SP_TCPIP\n");
    return E_FAIL;
  }
  hr = CreateDeviceAddress();
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING,
               "CDPlayManager:InitDirectPlay(), CreateDeviceAddress- Failed create device "
               "address\n");
    return hr;
  }
  // An event that already exists is kept. It comes last, so after a failed start on a new object
  // there is none and ConnectToSession refuses to run.
  if (!m_hConnectEvent) m_hConnectEvent = new Event(false, false);
  return hr;
}

// Asks twice: first without a buffer to learn the size, then with one to get the records. The
// first call is expected to fail with DPNERR_BUFFERTOOSMALL, so any other answer, even success,
// counts as an error here.
bool CDPlayManager::IsServiceProviderValid(const Guid& guidSP) {
  DWORD dwSize = 0;
  DWORD dwCount = 0;
  HRESULT hr = m_pDPPeer->EnumServiceProviders(&guidSP, nullptr, nullptr, &dwSize, &dwCount, 0);
  if (hr != DPNERR_BUFFERTOOSMALL) {
    LogMessage(LOG_WARNING,
               "CDPlayManager:IsServiceProviderValid(), EnumServiceProviders- Failed "
               "Enumerating Service Providers\n");
    return false;
  }
  // Room for at least one record, so that a size of 0 (no provider) is not an overrun.
  std::vector<DPN_SERVICE_PROVIDER_INFO> buffer(dwSize / sizeof(DPN_SERVICE_PROVIDER_INFO) + 1);
  // dwSize still holds the number of bytes the first call reported, so the spare record in the
  // vector is not announced to the layer.
  hr = m_pDPPeer->EnumServiceProviders(&guidSP, nullptr, buffer.data(), &dwSize, &dwCount, 0);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING,
               "CDPlayManager:IsServiceProviderValid(), EnumServiceProviders- Failed "
               "Enumerating Service Providers\n");
    return false;
  }
  return dwCount != 0;
}

// The address is stored in the member even when SetSP fails; Close releases it then. HostSession
// later adds its port to this same object.
HRESULT CDPlayManager::CreateDeviceAddress() {
  HRESULT hr = DirectPlay8Address::Create(&m_pDeviceAddress);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING,
               "CDPlayManager:CreateDeviceAddress(), CoCreateInstance- Creating "
               "IDirectPlay8Address Object\n");
    return hr;
  }
  hr = m_pDeviceAddress->SetSP(CLSID_DP8SP_TCPIP);
  if (FAILED(hr))
    LogMessage(LOG_WARNING,
               "CDPlayManager:CreateDeviceAddress(), SetSP- Failed Setting the Service "
               "Provider\n");
  return hr;
}

// Replaces the stored host address by one that names a particular host. After a failure in SetSP
// or AddComponent the incomplete address stays in the member until the next replacement,
// InitDirectPlayObj or Close releases it.
HRESULT CDPlayManager::CreateHostAddress(const char16_t* pwszHostIPAddr) {
  if (m_pHostAddress) m_pHostAddress->Release();
  // Cleared at once, so that a creation that fails does not leave a released pointer behind for
  // Close to release again.
  m_pHostAddress = nullptr;
  HRESULT hr = DirectPlay8Address::Create(&m_pHostAddress);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING,
               "CDPlayManager:CreateHostAddress(WCHAR* pwszHostIPAddr), CoCreateInstance- "
               "Creating IDirectPlay8Address Object\n");
    return hr;
  }
  hr = m_pHostAddress->SetSP(CLSID_DP8SP_TCPIP);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING,
               "CDPlayManager:CreateHostAddress(WCHAR* pwszHostIPAddr), SetSP- Failed "
               "Setting the Service Provider\n");
    return hr;
  }
  // A null host becomes an empty text, which is still added as a hostname component.
  const std::u16string text = pwszHostIPAddr ? pwszHostIPAddr : u"";
  // The size is in bytes and includes the terminator: a host name of 9 characters gives (9 + 1) *
  // 2 = 20.
  hr = m_pHostAddress->AddComponent(
      u"hostname", text.c_str(), static_cast<DWORD>((text.size() + 1) * 2), DPNA_DATATYPE_STRING);
  if (FAILED(hr))
    LogMessage(LOG_WARNING,
               "CDPlayManager:CreateHostAddress(WCHAR* pwszHostIPAddr), AddComponent- Failed "
               "to add hostname into host address\n");
  return hr;
}

// Unlike the overload with a host name, this one sets the service provider alone, so a search with
// the address is not tied to one host.
HRESULT CDPlayManager::CreateHostAddress() {
  if (m_pHostAddress) m_pHostAddress->Release();
  m_pHostAddress = nullptr;
  HRESULT hr = DirectPlay8Address::Create(&m_pHostAddress);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING,
               "CDPlayManager:CreateHostAddress(), CoCreateInstance- Creating "
               "IDirectPlay8Address Object\n");
    return hr;
  }
  hr = m_pHostAddress->SetSP(CLSID_DP8SP_TCPIP);
  if (FAILED(hr))
    LogMessage(LOG_WARNING,
               "CDPlayManager:CreateHostAddress(), SetSP- Failed Setting the Service "
               "Provider\n");
  return hr;
}

// Both the number of queries and the time-out are infinite, so the search does not end by itself.
// The hosts' replies arrive at the message handler given to Initialize, not through the return
// value.
HRESULT CDPlayManager::EnumHosts(const Guid& guidApp) {
  if (!m_pDPPeer) return E_FAIL;
  DPN_APPLICATION_DESC desc;
  desc.guidApplication = guidApp;
  return m_pDPPeer->EnumHosts(&desc, m_pHostAddress, m_pDeviceAddress, nullptr, 0, kInfiniteCount,
                              0, kInfiniteCount, nullptr, nullptr, 0);
}

HRESULT CDPlayManager::EnumHostsAt(const Guid& guidApp, const char16_t* pwszHostIPAddr,
                                   uint32_t dwPort) {
  // Only a null pointer selects the address without a host; an empty text takes the other
  // overload. Either way the address is made anew, so no port from an earlier search remains in
  // it.
  HRESULT hr = pwszHostIPAddr ? CreateHostAddress(pwszHostIPAddr) : CreateHostAddress();
  if (FAILED(hr)) return hr;
  hr = m_pHostAddress->AddComponent(u"port", &dwPort, 4, DPNA_DATATYPE_DWORD);
  if (FAILED(hr)) return hr;
  return EnumHosts(guidApp);
}

HRESULT CDPlayManager::HostSession(const Guid& guidApp, const char16_t* pwszSessionName,
                                   const char16_t* pwszPlayerName, uint32_t dwMaxPlayers,
                                   const void* pvPlayerData, uint32_t dwPlayerDataSize,
                                   const void* pvAppReservedData, uint32_t dwAppReservedDataSize,
                                   uint32_t dwPort, bool bMigrateHost) {
  if (!m_pDPPeer || !m_pDeviceAddress) return E_FAIL;
  // The port goes into the shared device address, so a later EnumHosts or ConnectToSession on this
  // object passes it along too.
  HRESULT hr = m_pDeviceAddress->AddComponent(u"port", &dwPort, 4, DPNA_DATATYPE_DWORD);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING,
               "CDPlayManager:HostSession(), AddComponent- Failed to add port into device "
               "add\n");
    return hr;
  }
  const DPN_PLAYER_INFO info = PlayerInfo(pwszPlayerName, pvPlayerData, dwPlayerDataSize);
  // The peer information has to be set before Host, because the host's own player is created with
  // it. The synchronous flag means the call has finished with the borrowed name and data when it
  // returns.
  hr = m_pDPPeer->SetPeerInfo(&info, nullptr, nullptr, DPNSETPEERINFO_SYNC);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING, "CDPlayManager:HostSession(), SetPeerInfo- Failed to set peer info\n");
    return hr;
  }
  DPN_APPLICATION_DESC desc;
  // With this flag DirectPlay passes the session to another peer when the host leaves; without it
  // the session ends.
  desc.dwFlags = bMigrateHost ? DPNSESSION_MIGRATE_HOST : 0;
  desc.guidApplication = guidApp;
  desc.dwMaxPlayers = dwMaxPlayers;
  desc.pwszSessionName = pwszSessionName;
  desc.pvApplicationReservedData = pvAppReservedData;
  desc.dwApplicationReservedDataSize = dwAppReservedDataSize;
  DirectPlay8Address* devices[1] = {m_pDeviceAddress};
  hr = m_pDPPeer->Host(&desc, devices, 1, nullptr, 0);
  if (FAILED(hr)) {
    // The name may be null, which must not reach a %s, hence the question marks below.
    const char* pszName = ErrorName(hr);
    LogMessage(LOG_WARNING, "CDPlayManager:HostSession(), Host- Failed hosting: hr == %s\n",
               pszName ? pszName : "?????");
  }
  return hr;
}

// Sets the name and player data first, as they are what the others see of this player once
// connected, and then blocks in ConnectToSession for up to the time-out plus a possible grace
// period. The host address stays the caller's.
HRESULT CDPlayManager::JoinSession(const Guid& guidApp, DirectPlay8Address* pHostAddr,
                                   const char16_t* pwszPlayerName, uint32_t dwTimeOutMs,
                                   const void* pvPlayerData, uint32_t dwPlayerDataSize) {
  if (!m_pDPPeer) return E_FAIL;
  const DPN_PLAYER_INFO info = PlayerInfo(pwszPlayerName, pvPlayerData, dwPlayerDataSize);
  HRESULT hr = m_pDPPeer->SetPeerInfo(&info, nullptr, nullptr, DPNSETPEERINFO_SYNC);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING, "CDPlayManager:JoinSession(), SetPeerInfo- Failed to set peer info\n");
    return hr;
  }
  hr = ConnectToSession(guidApp, pHostAddr, dwTimeOutMs);
  if (FAILED(hr))
    LogMessage(LOG_WARNING,
               "CDPlayManager:JoinSession(), ConnectToSession- Failed Connect to Host\n");
  return hr;
}

// Reports the end of a connect to the waiting thread. False means that no attempt is waiting,
// either because none was begun or because it has already been decided, and then the result is not
// stored.
bool CDPlayManager::SetConnectResult(HRESULT hr) {
  plat::Lock lock(m_csConnect);
  if (!m_bConnectWaiting) return false;
  // Stored before the event is set, so the thread that wakes finds the result in place.
  m_hrConnectResult = hr;
  if (m_hConnectEvent) m_hConnectEvent->Set();
  return true;
}

// Turns the asynchronous connect into a blocking call. A time-out returns the preset E_FAIL with
// m_bConnectTimedOut set, which tells it apart from a failure reported by the layer, where the
// flag stays false. It must not run on the thread that delivers the completion, which could not
// arrive while this one waits.
HRESULT CDPlayManager::ConnectToSession(const Guid& guidApp, DirectPlay8Address* pHostAddr,
                                        uint32_t dwTimeOutMs) {
  if (!m_pDPPeer || !m_hConnectEvent) return E_FAIL;
  {
    plat::Lock lock(m_csConnect);
    // Clears a signal left from an earlier attempt, which would otherwise end the new wait at
    // once.
    m_hConnectEvent->Reset();
    m_hrConnectResult = E_FAIL;
    m_bConnectTimedOut = false;
    m_bConnectWaiting = false;
  }
  // Tested after the reset above, so even a call with no address wipes the outcome of the attempt
  // before it.
  if (!pHostAddr) return E_POINTER;
  DirectPlay8Address* pDuplicate = nullptr;
  // The connect works on its own copy, which is released at the end whether the attempt succeeds
  // or not.
  HRESULT hr = pHostAddr->Duplicate(&pDuplicate);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING,
               "CDPlayManager:ConnectToSession(), Duplicate- Failed to duplicate host "
               "address\n");
    return hr;
  }
  DPN_APPLICATION_DESC desc;
  desc.guidApplication = guidApp;
  {
    plat::Lock lock(m_csConnect);
    // Raised before Connect, because the completion may arrive on another thread before that call
    // has returned, and SetConnectResult would then ignore it.
    m_bConnectWaiting = true;
  }
  hr = m_pDPPeer->Connect(&desc, pDuplicate, m_pDeviceAddress, nullptr, 0, nullptr, nullptr,
                          nullptr, 0);
  // A connect the layer refused at once has no completion to wait for.
  if (SUCCEEDED(hr)) {
    // The lock is not held during the wait; SetConnectResult needs it to store the result and set
    // the event.
    bool bSignalled = m_hConnectEvent->Wait(dwTimeOutMs);
    // Cancelling fails only once the layer has decided: its completion is then on its way and
    // gets a short grace, not a second time-out.
    if (!bSignalled && m_pDPPeer->CancelAsyncOperation(0, DPNCANCEL_CONNECT) == DPNERR_CANNOTCANCEL)
      bSignalled = m_hConnectEvent->Wait(m_dwConnectGraceMs);
    HRESULT hrResult;
    {
      // Decided here once: a completion stored before this counts, a later one is ignored.
      plat::Lock lock(m_csConnect);
      // A wait of 0 only polls. With a time-out of 5000 ms, a completion stored at 5001 ms but
      // ahead of this lock is still picked up here.
      if (!bSignalled) bSignalled = m_hConnectEvent->Wait(0);
      m_bConnectWaiting = false;
      m_bConnectTimedOut = !bSignalled;
      // Copied under the lock, together with the decision it belongs to.
      hrResult = m_hrConnectResult;
    }
    // Success returns the code of the Connect call.
    if (FAILED(hrResult)) hr = hrResult;
  } else {
    // Nothing was started, so the timed-out flag stays false and the code of the refused call is
    // returned.
    plat::Lock lock(m_csConnect);
    m_bConnectWaiting = false;
  }
  pDuplicate->Release();
  return hr;
}

// Success means that the send was accepted, not that it has arrived. The context comes back with
// the completion message; bCompleteOnProcess delays that message until the receivers have
// processed the data.
HRESULT CDPlayManager::SendDirectPlayMessageToAllPlayers(const DPN_BUFFER_DESC* pBuffer,
                                                         void* pvContext, bool bCompleteOnProcess) {
  if (!m_pDPPeer) return E_FAIL;
  const DWORD dwFlags = kSendFlags | (bCompleteOnProcess ? DPNSEND_COMPLETEONPROCESS : 0);
  const HRESULT hr =
      m_pDPPeer->SendTo(DPNID_ALL_PLAYERS_GROUP, pBuffer, 1, 0, pvContext, nullptr, dwFlags);
  if (FAILED(hr))
    LogMessage(LOG_WARNING,
               "CDPlayManager:SendDirectPlayMessageToAllPlayers(), SendTo- Failed Sending "
               "Data\n");
  return hr;
}

// The same flags and completion rules as for the group, but for a single player.
HRESULT CDPlayManager::SendDirectPlayMessageToThisPlayer(DPNID dpnid,
                                                         const DPN_BUFFER_DESC* pBuffer,
                                                         void* pvContext, bool bCompleteOnProcess) {
  if (!m_pDPPeer) return E_FAIL;
  const DWORD dwFlags = kSendFlags | (bCompleteOnProcess ? DPNSEND_COMPLETEONPROCESS : 0);
  const HRESULT hr = m_pDPPeer->SendTo(dpnid, pBuffer, 1, 0, pvContext, nullptr, dwFlags);
  if (FAILED(hr))
    LogMessage(LOG_WARNING,
               "CDPlayManager:SendDirectPlayMessageToThisPlayer(), SendTo- Failed Sending "
               "Data\n");
  return hr;
}

HRESULT CDPlayManager::GetPeerInfo(DPNID dpnid, DPN_PLAYER_INFO* pInfo, DWORD* pdwSize,
                                   DWORD dwFlags) {
  if (!m_pDPPeer) return E_FAIL;
  return m_pDPPeer->GetPeerInfo(dpnid, pInfo, pdwSize, dwFlags);
}

// Starts the existing peer again, possibly with another handler, and keeps the device address and
// the event. The peer is closed first, since DirectPlay refuses to initialize an object that is
// already initialized.
HRESULT CDPlayManager::InitDirectPlayObj(PFNDPNMESSAGEHANDLER pfnHandler) {
  if (!m_pDPPeer) return E_FAIL;
  m_pDPPeer->Close(0);
  const HRESULT hr = m_pDPPeer->Initialize(nullptr, pfnHandler, 0);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING,
               "CDPlayManager:InitDirectPlayObj(), Initialize- Failed Initializing "
               "DirectPlay\n");
    return hr;
  }
  {
    // Runs after the old session has closed, so a late completion from it cannot undo this clean
    // state.
    plat::Lock lock(m_csConnect);
    if (m_hConnectEvent) m_hConnectEvent->Reset();
    m_bConnectTimedOut = false;
    m_bConnectWaiting = false;
    m_hrConnectResult = E_FAIL;
  }
  if (m_pHostAddress) m_pHostAddress->Release();
  m_pHostAddress = nullptr;
  return hr;
}

// Each pointer is set to null after its release, so a second call, such as the destructor's after
// an explicit Close, finds nothing left to do. No ConnectToSession may still be waiting, as its
// event and peer are deleted here. InitDirectPlay must run again before further use.
void CDPlayManager::Close() {
  // The peer closes first: after that no handler can touch the event.
  if (m_pDPPeer) m_pDPPeer->Close(0);
  if (m_pDeviceAddress) m_pDeviceAddress->Release();
  m_pDeviceAddress = nullptr;
  if (m_pHostAddress) m_pHostAddress->Release();
  m_pHostAddress = nullptr;
  delete m_pDPPeer;
  m_pDPPeer = nullptr;
  delete m_hConnectEvent;
  m_hConnectEvent = nullptr;
}
