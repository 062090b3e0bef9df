/*
 * Owns the life of the session manager and passes its network messages to the current mode.
 * Messages enter through GAME_DirectPlayCallback, which takes g_csCurrentMode before it touches
 * the mode; while the session is closed or rebuilt, a flag lets waiting callbacks give up.
 */
#include "shell/GameNetwork.h"

#include <atomic>

#include "foundation/io/Log.h"
#include "multiplayer/session/DPlayManager.h"
#include "shell/DDMode.h"

namespace {
// Set while the main thread closes the session layer.
std::atomic<bool> g_bClosingDirectPlay{false};

// The destructor clears the flag on every way out of the scope, after the return value has been
// computed.
class ClosingScope {
 public:
  ClosingScope() { g_bClosingDirectPlay = true; }
  ~ClosingScope() { g_bClosingDirectPlay = false; }
};

HRESULT Callback(void* pContext, DWORD dwMessageId, void* pMessage) {
  return GAME_DirectPlayCallback(pContext, dwMessageId, pMessage);
}
}  // namespace

HRESULT GAME_InitDirectPlay() {
  g_pDPlayManager = new CDPlayManager;
  const HRESULT hr = g_pDPlayManager->InitDirectPlay(Callback);
  if (FAILED(hr)) {
    // The manager stays allocated after a failure; GAME_FreeDirectPlay deletes it.
    LogMessage(LOG_ERROR, "Could not initialize direct play!\n");
    return hr;
  }
  return 0;
}

HRESULT GAME_ReinitDirectPlay() {
  if (!g_pDPlayManager) return E_FAIL;
  ClosingScope closing;
  return g_pDPlayManager->InitDirectPlayObj(Callback);
}

void GAME_FreeDirectPlay() {
  LogMessage(LOG_TRACE, "Entering GAME_FreeDirectPlay()\n");
  if (!g_pDPlayManager) return;
  ClosingScope closing;
  delete g_pDPlayManager;
  g_pDPlayManager = nullptr;
}

HRESULT GAME_SendAcknowledgement(uint32_t dwPlayerId, int nAcknowledgedType) {
  if (!g_pDPlayManager) return 0;
  // Just the low byte of the type is sent, so it must lie in 0-255.
  const BYTE message[2] = {10, static_cast<BYTE>(nAcknowledgedType)};
  plat::DPN_BUFFER_DESC desc;
  desc.dwBufferSize = sizeof message;
  desc.pBufferData = message;
  if (dwPlayerId == 0xFFFFFFFFu)
    return g_pDPlayManager->SendDirectPlayMessageToAllPlayers(&desc, nullptr, false);
  return g_pDPlayManager->SendDirectPlayMessageToThisPlayer(dwPlayerId, &desc, nullptr, false);
}

namespace {
std::atomic<PlayerContextReleaser> s_fnReleasePlayerContext{nullptr};
}  // namespace

void GAME_SetPlayerContextReleaser(PlayerContextReleaser fnRelease) { s_fnReleasePlayerContext = fnRelease; }

void GAME_ReleasePlayerContext(void* pvPlayerContext) {
  // One load into a local keeps a concurrent reset to null from falling between the test and the
  // call.
  if (const PlayerContextReleaser fnRelease = s_fnReleasePlayerContext) fnRelease(pvPlayerContext);
}

HRESULT GAME_DirectPlayCallback(void* pContext, uint32_t dwMessageId, void* pMessage) {
  // Waits in steps of 10 ms to look at the closing flags again. A plain wait could hang for good
  // if the lock's holder were itself waiting for callbacks to end.
  while (!g_csCurrentMode.TryEnterFor(10)) {
    if (g_bClosingDirectPlay || g_bShuttingDown)
      return dwMessageId == plat::DPN_MSGID_ENUM_HOSTS_QUERY ? E_FAIL : 0;
  }
  HRESULT hr = 0;
  if (g_pCurrentMode)
    hr = g_pCurrentMode->RouteNetworkMessage(pContext, dwMessageId, pMessage);
  else if (dwMessageId == plat::DPN_MSGID_ENUM_HOSTS_QUERY)
    hr = E_FAIL;
  else if (dwMessageId == plat::DPN_MSGID_DESTROY_PLAYER && pMessage)
    GAME_ReleasePlayerContext(static_cast<plat::DPNMSG_DESTROY_PLAYER*>(pMessage)->pvPlayerContext);
  g_csCurrentMode.Leave();
  return hr;
}
