// Shared by the DirectDraw and Direct3D stand-ins: both draw through the one GL context of the
// window they work on.
#pragma once

#include "platform/WinMessages.h"

namespace plat::detail {

// Makes (on first use) the window's GL context and makes it current; every successful Acquire
// needs a Release. The context goes with the last Release (or with its window).
bool AcquireDXContext(HWND hwnd);
void ReleaseDXContext(HWND hwnd);
// Makes the window's shared context current again; false when it is gone.
bool MakeDXContextCurrent(HWND hwnd);

}  // namespace plat::detail
