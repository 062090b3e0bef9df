// The one object through which the game talks to other players: a session-layer peer and two
// addresses on the TCP/IP provider. It starts the layer, searches for hosts, hosts a session,
// joins one with a bounded wait, sends to all players or one, and restarts between sessions.
// It does not look at the layer's messages: they all go to the handler given at start-up.
//
// The handler threads write the connection state: the local player id and the host role as
// plain values, the connect result through SetConnectResult (under m_csConnect, which also
// guards the wait in ConnectToSession).
#pragma once

#include <cstdint>

#include "platform/DirectPlay8Peer.h"
#include "platform/Sync.h"

// The application every peer of this game searches for, hosts and joins.
inline constexpr plat::Guid DPLAY_APPLICATION_GUID{
    0x5A3C91E7u, 0x2D4B, 0x4F18, {0x9C, 0x61, 0x0B, 0x7E, 0x3A, 0xD2, 0x54, 0x86}};

class CDPlayManager {
 public:
  CDPlayManager();
  // Close; nothing else to undo (there is no COM to leave on this platform).
  ~CDPlayManager();
  CDPlayManager(const CDPlayManager&) = delete;
  CDPlayManager& operator=(const CDPlayManager&) = delete;

  HRESULT InitDirectPlay(plat::PFNDPNMESSAGEHANDLER pfnHandler);
  bool IsServiceProviderValid(const plat::Guid& guidSP);
  HRESULT CreateDeviceAddress();
  HRESULT CreateHostAddress(const char16_t* pwszHostIPAddr);
  HRESULT CreateHostAddress();
  HRESULT EnumHosts(const plat::Guid& guidApp);
  // Null host address: search the local network (and this machine) at the port.
  HRESULT EnumHostsAt(const plat::Guid& guidApp, const char16_t* pwszHostIPAddr, uint32_t dwPort);
  HRESULT HostSession(const plat::Guid& guidApp, const char16_t* pwszSessionName,
                      const char16_t* pwszPlayerName, uint32_t dwMaxPlayers,
                      const void* pvPlayerData, uint32_t dwPlayerDataSize,
                      const void* pvAppReservedData, uint32_t dwAppReservedDataSize,
                      uint32_t dwPort, bool bMigrateHost);
  HRESULT JoinSession(const plat::Guid& guidApp, plat::DirectPlay8Address* pHostAddr,
                      const char16_t* pwszPlayerName, uint32_t dwTimeOutMs,
                      const void* pvPlayerData, uint32_t dwPlayerDataSize);
  // Connects and waits at most the time-out for the completion; a completion the layer had
  // already decided when the time-out passed gets a short grace (m_dwConnectGraceMs). The
  // outcome is decided once: success returns the Connect code (DPNSUCCESS_PENDING) with
  // m_bConnectTimedOut clear; failure returns the completion's code, or E_FAIL with
  // m_bConnectTimedOut set when none came. A CONNECT_COMPLETE that reaches the handler after a
  // failure belongs to a session the caller then closes (GAME_ReinitDirectPlay):
  // SetConnectResult ignores it and answers false.
  HRESULT ConnectToSession(const plat::Guid& guidApp, plat::DirectPlay8Address* pHostAddr,
                           uint32_t dwTimeOutMs);
  HRESULT SendDirectPlayMessageToAllPlayers(const plat::DPN_BUFFER_DESC* pBuffer, void* pvContext,
                                            bool bCompleteOnProcess);
  HRESULT SendDirectPlayMessageToThisPlayer(plat::DPNID dpnid, const plat::DPN_BUFFER_DESC* pBuffer,
                                            void* pvContext, bool bCompleteOnProcess);
  plat::DPNID GetLocalPlayerId() const { return m_dwLocalPlayerID; }
  HRESULT GetPeerInfo(plat::DPNID dpnid, plat::DPN_PLAYER_INFO* pInfo, DWORD* pdwSize,
                      DWORD dwFlags);
  HRESULT InitDirectPlayObj(plat::PFNDPNMESSAGEHANDLER pfnHandler);
  void Close();

  // For the handler of the connect-complete message: stores the result, then releases the wait;
  // true. False, storing nothing, when no join waits for it (it came too late).
  bool SetConnectResult(HRESULT hr);

  // The DirectPlay name of a result code ("DPNERR_..."), or null for another code.
  static const char* ErrorName(HRESULT hr);

  bool m_bCOMInitialized = false;  // InitDirectPlay ran its first step
  plat::DirectPlay8Peer* m_pDPPeer = nullptr;
  plat::DirectPlay8Address* m_pDeviceAddress = nullptr;
  plat::DirectPlay8Address* m_pHostAddress = nullptr;
  plat::DPNID m_dwLocalPlayerID = 0;
  // Made once and reset for each attempt, never replaced while a completion could set it.
  plat::Event* m_hConnectEvent = nullptr;
  HRESULT m_hrConnectResult = E_FAIL;
  bool m_bConnectTimedOut = false;
  bool m_bIsHost = false;
  plat::CriticalSection m_csConnect;  // guards the connect result, the flags and the event
  // How long a completion already on its way is waited for after the time-out.
  uint32_t m_dwConnectGraceMs = 1000;

 private:
  bool m_bConnectWaiting = false;  // a ConnectToSession waits for its completion
};

// The session manager of the running game; null unless a multiplayer screen made one.
extern CDPlayManager* g_pDPlayManager;
