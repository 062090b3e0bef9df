/*
 * Text is converted one unit at a time between Windows-1252 bytes and UTF-16, with a 32-entry
 * table for 0x80..0x9F and plain numeric equality elsewhere. The string converters are loops over
 * the character converters, and small helpers handle zero-terminated wide strings.
 */
#include "platform/CodePage.h"

namespace plat {

namespace {
// 0x80..0x9F of Windows-1252. The five unassigned bytes map to the C1 control of the same value,
// as the system converter does, so every byte survives a round trip.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

char16_t AnsiCharToWide(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) return kHigh[c - 0x80];
  return static_cast<char16_t>(c);
}

bool WideCharToAnsi(char16_t w, char* out) {
  // Units 0x80..0x9F are left to the table search: U+0081 is found there and maps to itself, while
  // U+0080 is not and becomes the default character.
  if (w < 0x80 || (w >= 0xA0 && w <= 0xFF)) {
    *out = static_cast<char>(w);
    return true;
  }
  // The index gives the byte back: U+20AC sits at index 0 and yields 0x80.
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == w) {
      *out = static_cast<char>(0x80 + i);
      return true;
    }
  }
  *out = kDefaultAnsiChar;
  return false;
}

std::u16string AnsiToWide(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(AnsiCharToWide(static_cast<unsigned char>(c)));
  return out;
}

std::string WideToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t w = text[i];
    if (w >= 0xD800 && w <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;  // one character, one default character
      out.push_back(kDefaultAnsiChar);
      continue;
    }
    char c;
    WideCharToAnsi(w, &c);
    out.push_back(c);
  }
  return out;
}

size_t WStrLen(const char16_t* s) {
  if (!s) return 0;
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// Orders by code unit value, not by language rules; neither pointer may be null.
int WStrCmp(const char16_t* a, const char16_t* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<int>(*a) - static_cast<int>(*b);
}

// A null source leaves an empty string. With cap 4, "abcdef" is cut to "abc" and the terminator.
void WStrCopy(char16_t* dst, size_t cap, const char16_t* src) {
  if (!dst || cap == 0) return;
  size_t i = 0;
  if (src)
    for (; i + 1 < cap && src[i]; ++i) dst[i] = src[i];
  dst[i] = 0;
}

}  // namespace plat
