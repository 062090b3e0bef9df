// Message boxes. Every box is written to the log at the level the caller gives. Where a person
// can see it, SDL shows it and the call waits for the answer. Without a display (the tests), or
// with the environment variable DRAVOLEN_MESSAGE_BOXES=log (end-to-end tests on a virtual
// display), nothing waits: the box's first button is the answer (IDOK for an OK box).
#pragma once

#include <cstdint>

#include "platform/WinMessages.h"

namespace plat {

// `text` and `caption` are Windows-1252 text; `type` is MB_OK, MB_OKCANCEL, MB_YESNO,
// MB_YESNOCANCEL, MB_RETRYCANCEL or MB_ABORTRETRYIGNORE with an MB_ICON* flag. Returns IDOK,
// IDCANCEL, IDYES, IDNO, ... (IDCANCEL when the box could not be shown).
int MessageBox(HWND owner, const char* text, const char* caption, UINT type, uint32_t logLevel);

}  // namespace plat
