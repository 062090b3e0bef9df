// Little-endian 16- and 32-bit fields in byte buffers, whatever the host's own byte order: the
// order of every file format the game reads and writes. The caller makes sure the bytes are there.
#pragma once

#include <cstdint>

namespace plat {

inline uint16_t ReadLE16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (static_cast<uint32_t>(p[1]) << 8));
}
inline uint32_t ReadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void WriteLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Appends the field to a growing byte container (a std::string or a vector of bytes).
template <class Bytes>
void AppendLE16(Bytes& out, uint16_t v) {
  using Byte = typename Bytes::value_type;
  out.push_back(static_cast<Byte>(v & 0xFF));
  out.push_back(static_cast<Byte>(v >> 8));
}
template <class Bytes>
void AppendLE32(Bytes& out, uint32_t v) {
  AppendLE16(out, static_cast<uint16_t>(v & 0xFFFF));
  AppendLE16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace plat
