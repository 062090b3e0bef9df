// The ANSI code page of the game's texts is Windows-1252. Wide text is UTF-16 (char16_t).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// The character that stands for UTF-16 text with no Windows-1252 form.
constexpr char kDefaultAnsiChar = '?';

char16_t AnsiCharToWide(unsigned char c);
// Returns false (and the default character) for a code unit with no Windows-1252 form.
bool WideCharToAnsi(char16_t w, char* out);

std::u16string AnsiToWide(std::string_view text);
// Units without an ANSI form become kDefaultAnsiChar; a surrogate pair becomes one.
std::string WideToAnsi(std::u16string_view text);

size_t WStrLen(const char16_t* s);
int WStrCmp(const char16_t* a, const char16_t* b);
// Copies at most cap - 1 units and always terminates (when cap > 0).
void WStrCopy(char16_t* dst, size_t cap, const char16_t* src);

}  // namespace plat
