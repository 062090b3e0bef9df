// The game's network start-up: the session manager's lifetime, its message handler (which reaches
// the current mode) and the acknowledgement message the screens send.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

// Creates g_pDPlayManager and starts it with GAME_DirectPlayCallback. A failure is logged and
// returned; the manager then stays in the global for the caller to free.
HRESULT GAME_InitDirectPlay();
// Restarts the manager's session layer between sessions; E_FAIL without a manager.
HRESULT GAME_ReinitDirectPlay();
void GAME_FreeDirectPlay();
// Sends {10, acknowledged type} to every player (player id -1) or to one; 0 without a manager.
HRESULT GAME_SendAcknowledgement(uint32_t dwPlayerId, int nAcknowledgedType);
// Called on a network thread; reaches the current mode under g_csCurrentMode. While the main
// thread restarts or frees the session layer, which waits for running callbacks, a callback that
// cannot get the mode lock gives up instead of waiting for ever.
HRESULT GAME_DirectPlayCallback(void* pContext, uint32_t dwMessageId, void* pMessage);
// What lets go of a player's context (the record the screens keep for him in the session) when
// the session tells of his leaving while no screen is there to take it: at the program's end the
// screens have gone before the session closes. Set by the screens that make the records.
using PlayerContextReleaser = void (*)(void* pvPlayerContext);
void GAME_SetPlayerContextReleaser(PlayerContextReleaser fnRelease);
// Lets go of a hold on a player's context through the releaser the screens set (nothing before
// one is set).
void GAME_ReleasePlayerContext(void* pvPlayerContext);
