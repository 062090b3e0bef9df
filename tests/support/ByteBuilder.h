// Little-endian record bytes built field by field, for the tests of the graph and path records.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ByteOrder.h"

class ByteBuilder {
 public:
  ByteBuilder& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  ByteBuilder& U32(uint32_t v) {
    plat::AppendLE32(m_str, v);
    return *this;
  }
  ByteBuilder& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
  ByteBuilder& U16(uint16_t v) {
    plat::AppendLE16(m_str, v);
    return *this;
  }
  ByteBuilder& U8(uint8_t v) { return Raw(&v, 1); }
  ByteBuilder& F32(float v) { return Raw(&v, 4); }
  ByteBuilder& F64(double v) { return Raw(&v, 8); }
  ByteBuilder& Bytes(const std::string& s) {
    m_str += s;
    return *this;
  }
  // A narrow string and its terminator.
  ByteBuilder& Text(const char* s) {
    m_str.append(s);
    m_str.push_back('\0');
    return *this;
  }
  // Size (version 1, cx, cy) and rectangle (version 1, left, top, right, bottom) records.
  ByteBuilder& Size(int32_t cx, int32_t cy) { return I32(1).I32(cx).I32(cy); }
  ByteBuilder& Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
    return I32(1).I32(l).I32(t).I32(r).I32(b);
  }
  const std::string& Str() const { return m_str; }
  operator const std::string&() const { return m_str; }

 private:
  ByteBuilder& Raw(const void* p, size_t n) {
    m_str.append(static_cast<const char*>(p), n);
    return *this;
  }
  std::string m_str;
};
