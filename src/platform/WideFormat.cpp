/*
 * Expands printf-style UTF-16 formats into UTF-16 text. The three public entry points share one
 * parser, which walks the format once, copies plain text and takes arguments from the list in the
 * order the conversions name them. Strings and characters are widened and padded here, because
 * their width rules differ from the narrow library's. Numbers are handed to snprintf through a
 * rebuilt narrow conversion, and the result is widened unit by unit. The bounded forms build the
 * whole text first and cut it afterwards, so the buffer size never affects which arguments are
 * read.
 */
#include "platform/WideFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/CodePage.h"

namespace plat {

namespace {

// Pads text to at least width units and never cuts it. A width of -1 (none given) or one no larger
// than the text adds nothing: "abc" in width 5 gets two units, in width 2 none. Padding on the
// right is made of spaces whatever pad is, so only the left side can take another character.
void AppendPadded(std::u16string& out, const std::u16string& text, int width, bool left,
                  char16_t pad = u' ') {
  int fill = width > static_cast<int>(text.size()) ? width - static_cast<int>(text.size()) : 0;
  if (!left) out.append(static_cast<size_t>(fill), pad);
  out += text;
  if (left) out.append(static_cast<size_t>(fill), u' ');
}

// Consumes args as it goes, so the caller may only end the list afterwards, not read from it
// again. A null format gives an empty text.
std::u16string Format(const char16_t* fmt, va_list args) {
  std::u16string out;
  if (!fmt) return out;
  for (const char16_t* p = fmt; *p;) {
    if (*p != u'%') {
      out.push_back(*p++);
      continue;
    }
    // Kept so that an incomplete or unknown conversion can be copied whole, flags and digits
    // included.
    const char16_t* start = p++;
    if (*p == u'%') {
      out.push_back(u'%');
      ++p;
      continue;
    }
    // A leading 0 is taken here as a flag, so the width digits that follow start with 1 to 9:
    // "%08x" gives flag 0 and width 8.
    std::string flags;
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
      flags.push_back(static_cast<char>(*p++));
    int width = -1;
    if (*p == u'*') {
      width = va_arg(args, int);
      // As in printf, a negative width argument means left alignment: -5 for "%*d" becomes "%-5d".
      if (width < 0) {
        flags.push_back('-');
        width = -width;
      }
      ++p;
    } else {
      while (*p >= u'0' && *p <= u'9') width = (width < 0 ? 0 : width * 10) + (*p++ - u'0');
    }
    int precision = -1;
    if (*p == u'.') {
      ++p;
      // A dot without digits means precision 0, which is not the same as no precision (-1): "%.s"
      // yields no text at all. A negative precision taken from an argument counts as none given.
      precision = 0;
      if (*p == u'*') {
        precision = va_arg(args, int);
        ++p;
      } else {
        while (*p >= u'0' && *p <= u'9') precision = precision * 10 + (*p++ - u'0');
      }
    }
    // Length modifiers: h, hh, l, ll, I64, z, L.
    enum { kNone, kShort, kLong, kLongLong, kSize, kLongDouble } len = kNone;
    if (*p == u'h') {
      len = kShort;
      ++p;
      if (*p == u'h') ++p;
    } else if (*p == u'l') {
      len = kLong;
      ++p;
      if (*p == u'l') {
        len = kLongLong;
        ++p;
      }
    } else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
      len = kLongLong;
      p += 3;
    } else if (*p == u'z') {
      len = kSize;
      ++p;
    } else if (*p == u'L') {
      len = kLongDouble;
      ++p;
    }
    char16_t conv = *p;
    if (!conv) {  // a lone '%' at the end is copied as it stands
      out.append(start, p);
      break;
    }
    ++p;
    const bool left = flags.find('-') != std::string::npos;
    switch (conv) {
      case u's':
      case u'S': {
        // In a wide format, plain %s is wide; %S and %hs are narrow; %ls is wide.
        bool narrow = (conv == u'S' && len != kLong) || (conv == u's' && len == kShort);
        std::u16string text;
        if (narrow) {
          const char* s = va_arg(args, const char*);
          text = s ? AnsiToWide(s) : u"(null)";
        } else {
          const char16_t* s = va_arg(args, const char16_t*);
          text = s ? std::u16string(s) : u"(null)";
        }
        // The precision counts UTF-16 units after widening, so a narrow string is converted whole
        // before it is cut.
        if (precision >= 0 && static_cast<size_t>(precision) < text.size())
          text.resize(static_cast<size_t>(precision));
        AppendPadded(out, text, width, left);
        break;
      }
      case u'c':
      case u'C': {
        int v = va_arg(args, int);
        bool narrow = (conv == u'C' && len != kLong) || (conv == u'c' && len == kShort);
        char16_t ch =
            narrow ? AnsiCharToWide(static_cast<unsigned char>(v)) : static_cast<char16_t>(v);
        AppendPadded(out, std::u16string(1, ch), width, left);
        break;
      }
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X':
      case u'o':
      case u'p':
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G': {
        // Rebuilds the conversion for snprintf with any starred width or precision already written
        // as digits. "%-*ld" with width 6 becomes "%-6d", so only the value itself is still to be
        // passed.
        std::string conversion = "%" + flags;
        if (width >= 0) conversion += std::to_string(width);
        if (precision >= 0) conversion += "." + std::to_string(precision);
        char buf[512];
        bool isFloat = conv == u'f' || conv == u'F' || conv == u'e' || conv == u'E' ||
                       conv == u'g' || conv == u'G';
        if (conv == u'p') {
          conversion += 'p';
          std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, void*));
        } else if (isFloat) {
          if (len == kLongDouble) {
            conversion += 'L';
            conversion += static_cast<char>(conv);
            std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, long double));
          } else {
            conversion += static_cast<char>(conv);
            std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, double));
          }
        } else {
          bool isSigned = conv == u'd' || conv == u'i';
          // The game's "long" is 32 bits: %ld takes an int32 argument.
          if (len == kLongLong) {
            conversion += "ll";
            conversion += static_cast<char>(conv);
            if (isSigned)
              std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, long long));
            else
              std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, unsigned long long));
          } else if (len == kSize) {
            conversion += 'z';
            conversion += static_cast<char>(conv);
            std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, size_t));
          } else {
            // Also reached by a single l, which is dropped so that the conversion matches the
            // 32-bit argument read below. The h is kept because printf then narrows the value to a
            // short, although it is passed as an int.
            if (len == kShort) conversion += 'h';
            conversion += static_cast<char>(conv);
            if (isSigned)
              std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, int));
            else
              std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, unsigned int));
          }
        }
        // Going through unsigned char keeps a byte above 0x7F from being sign-extended into a unit
        // such as 0xFFE9.
        for (const char* q = buf; *q; ++q)
          out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*q)));
        break;
      }
      default:
        // Unknown conversion: copy it as it stands, consuming no argument.
        out.append(start, p);
        break;
    }
  }
  return out;
}

}  // namespace

size_t VFormatWide(char16_t* buf, size_t cap, const char16_t* fmt, va_list args) {
  if (!buf || cap == 0) return 0;
  std::u16string text = Format(fmt, args);
  // One unit is reserved for the terminator: with cap 4, "abcdef" is stored as "abc" and 3 is
  // returned. The result is the length stored, not the length the full text would have had.
  size_t n = text.size() < cap ? text.size() : cap - 1;
  text.copy(buf, n);
  buf[n] = 0;
  return n;
}

size_t FormatWide(char16_t* buf, size_t cap, const char16_t* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  size_t n = VFormatWide(buf, cap, fmt, args);
  va_end(args);
  return n;
}

std::u16string FormatWideString(const char16_t* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::u16string s = Format(fmt, args);
  va_end(args);
  return s;
}

}  // namespace plat
