/*
 * Logs a message box, then either answers it at once with its first button or shows it through SDL
 * and waits. ButtonsOf turns the type into a button list whose order matters: the first entry is
 * the Return key's default and also the answer when nothing is shown. SDL is given the Windows ids
 * as button ids, so the id it reports can be returned as it comes.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Diagnostics.h"
#include "platform/Window.h"
#include "platform/WindowInternal.h"

namespace plat {

namespace {

// Encodes each UTF-16 unit by itself, which is enough because every Windows-1252 character fits in
// one unit. For example U+00E9 becomes C3 A9 and the euro sign U+20AC becomes E2 82 AC. Null gives
// an empty string.
std::string AnsiToUtf8(const char* text) {
  std::string out;
  for (char16_t w : AnsiToWide(text ? text : "")) {
    if (w < 0x80) {
      out += static_cast<char>(w);
    } else if (w < 0x800) {
      out += static_cast<char>(0xC0 | (w >> 6));
      out += static_cast<char>(0x80 | (w & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (w >> 12));
      out += static_cast<char>(0x80 | ((w >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (w & 0x3F));
    }
  }
  return out;
}

struct Button {
  int id;
  const char* label;
};

// The low four bits of the type choose the set; a value not listed falls back to a lone OK, so the
// list is never empty and front() can be called on it.
std::vector<Button> ButtonsOf(UINT type) {
  switch (type & 0xF) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default:
      return {{IDOK, "OK"}};
  }
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type, uint32_t logLevel) {
  PlatformLog(logLevel, "Message box \"%s\": %s\n", caption ? caption : "", text ? text : "");
  std::vector<Button> buttons = ButtonsOf(type);
  const char* mode = std::getenv("DRAVOLEN_MESSAGE_BOXES");
  bool logOnly = mode && std::strcmp(mode, "log") == 0;
  if (logOnly || IsHeadless()) return buttons.front().id;

  std::vector<SDL_MessageBoxButtonData> data;
  for (size_t i = 0; i < buttons.size(); ++i) {
    SDL_MessageBoxButtonData b{};
    b.buttonid = buttons[i].id;
    b.text = buttons[i].label;
    if (i == 0) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (buttons[i].id == IDCANCEL || buttons[i].id == IDNO || buttons.size() == 1)
      b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back(b);
  }
  UINT icon = type & 0xF0;
  // The box keeps bare pointers into these strings and into data, so they must live until
  // SDL_ShowMessageBox returns.
  std::string utf8Text = AnsiToUtf8(text), utf8Caption = AnsiToUtf8(caption);
  SDL_MessageBoxData box{};
  box.flags = icon == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
              : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                       : SDL_MESSAGEBOX_INFORMATION;
  detail::WindowInfo info;
  box.window = detail::GetWindowInfo(owner, &info) ? info.sdl : nullptr;
  box.title = utf8Caption.c_str();
  box.message = utf8Text.c_str();
  box.numbuttons = static_cast<int>(data.size());
  box.buttons = data.data();
  int pressed = 0;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    PlatformLog(logLevel, "Message box could not be shown: %s\n", SDL_GetError());
    return IDCANCEL;
  }
  // Closing the box without a button is an escape.
  if (pressed < 0) {
    for (const SDL_MessageBoxButtonData& b : data)
      if (b.flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) return b.buttonid;
    // Abort, Retry, Ignore has no escape button, so closing that box ends here.
    return IDCANCEL;
  }
  return pressed;
}

}  // namespace plat
