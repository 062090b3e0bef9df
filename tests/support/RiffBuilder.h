// Builds RIFF files byte by byte for tests: chunks with any id and any claimed size, so that
// readers can be shown truncated files and lying sizes as well as good ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"

class RiffBuilder {
 public:
  using Bytes = std::vector<uint8_t>;

  static void Put16(Bytes& b, uint32_t v) { plat::AppendLE16(b, static_cast<uint16_t>(v)); }
  static void Put32(Bytes& b, uint32_t v) { plat::AppendLE32(b, v); }

  // A chunk: id, size (the data's own size unless one is given), data, pad byte when odd.
  static Bytes Chunk(const char* id, const Bytes& data, int64_t claimedSize = -1) {
    Bytes b(id, id + 4);
    Put32(b, claimedSize < 0 ? static_cast<uint32_t>(data.size())
                             : static_cast<uint32_t>(claimedSize));
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() & 1) b.push_back(0);
    return b;
  }
  // "RIFF", size, form type, then the given chunks.
  static Bytes Riff(const char* form, const std::vector<Bytes>& chunks, int64_t claimedSize = -1) {
    Bytes body(form, form + 4);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    Put32(b, claimedSize < 0 ? static_cast<uint32_t>(body.size())
                             : static_cast<uint32_t>(claimedSize));
    b.insert(b.end(), body.begin(), body.end());
    return b;
  }
  // The 16 bytes of a "fmt " record, with the extra size and bytes when `extra` is given.
  static Bytes Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                      const Bytes* extra = nullptr) {
    Bytes b;
    uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * align);
    Put16(b, align);
    Put16(b, bits);
    if (extra) {
      Put16(b, static_cast<uint32_t>(extra->size()));
      b.insert(b.end(), extra->begin(), extra->end());
    }
    return b;
  }
  static Bytes Samples16(const std::vector<int16_t>& s) {
    Bytes b;
    for (int16_t v : s) Put16(b, static_cast<uint16_t>(v));
    return b;
  }
  static std::string ToString(const Bytes& b) { return std::string(b.begin(), b.end()); }
};
