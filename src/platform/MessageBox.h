// Message boxes. Every box is written to the log at the level the caller gives. Where a person
// can see it, SDL shows it and the call waits for the answer; without a display, or with boxes
// switched to logging (tests), nothing waits: the box's first button is the answer (IDOK for an
// OK box).
#pragma once

#include <cstdint>

#include "platform/WinMessages.h"

namespace plat {

// `text` and `caption` are Windows-1252 text; `type` is MB_OK, MB_OKCANCEL, MB_YESNO,
// MB_YESNOCANCEL, MB_RETRYCANCEL or MB_ABORTRETRYIGNORE with an MB_ICON* flag. Returns IDOK,
// IDCANCEL, IDYES, IDNO, ... (IDCANCEL when the box could not be shown).
int MessageBox(HWND owner, const char* text, const char* caption, UINT type, uint32_t logLevel);

// With true, boxes are only logged, even where a display exists.
void SetMessageBoxesLogOnly(bool logOnly);

}  // namespace plat
