// printf-style formatting of UTF-16 text with the rules of the wide formatter the game's texts
// were written for: in a wide format "%s" and "%ls" take a wide string, "%hs" and "%S" a narrow
// one; "%c" and "%lc" take a wide character, "%hc" a narrow one. Numbers follow printf.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace plat {

// Formats into buf (cap units including the terminator); the text is cut to fit and always
// terminated when cap > 0. Returns the length written, without the terminator.
size_t FormatWide(char16_t* buf, size_t cap, const char16_t* fmt, ...);
size_t VFormatWide(char16_t* buf, size_t cap, const char16_t* fmt, va_list args);

// Unbounded form.
std::u16string FormatWideString(const char16_t* fmt, ...);

}  // namespace plat
