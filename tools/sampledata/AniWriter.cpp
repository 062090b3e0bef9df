/*
 * Cursor files are first built as byte strings in memory and only then written out. BuildCurBytes
 * turns one frame into a complete cursor file, BuildAniBytes wraps one such file per frame in RIFF
 * chunks, and WriteAniFile puts the result on disk. Each frame must bring width * height pixels in
 * argb, because the builder indexes it by those sizes.
 */
#include "sampledata/AniWriter.h"

#include "platform/ByteOrder.h"
#include "platform/FileSystem.h"

namespace sampledata {

namespace {

// The size field holds the length without padding, while an odd body gets one extra byte so the
// next chunk starts at an even offset: 5 bytes of body store size 5 and take up 14.
void PutChunk(std::string& s, const char* id, const std::string& body) {
  s.append(id, 4);
  plat::AppendLE32(s, static_cast<uint32_t>(body.size()));
  s += body;
  if (body.size() & 1) s += '\0';
}

}  // namespace

std::string BuildCurBytes(const CursorFrame& f) {
  // Bitmap: header, colour rows bottom-up (32 bits), mask rows bottom-up (1 bit, 4-byte rows).
  std::string dib;
  // Mask rows are rounded up to 4-byte units: width 32 gives 4 bytes, width 33 gives 8.
  uint32_t maskStride = ((f.width + 31) / 32) * 4;
  plat::AppendLE32(dib, 40);
  plat::AppendLE32(dib, f.width);
  // The height is doubled because the format counts the colour and mask rows together.
  plat::AppendLE32(dib, f.height * 2);
  plat::AppendLE16(dib, 1);
  plat::AppendLE16(dib, 32);
  plat::AppendLE32(dib, 0);
  plat::AppendLE32(dib, f.width * f.height * 4 + maskStride * f.height);
  for (int i = 0; i < 4; ++i) plat::AppendLE32(dib, 0);
  for (int y = f.height - 1; y >= 0; --y)
    for (int x = 0; x < f.width; ++x) plat::AppendLE32(dib, f.argb[y * f.width + x]);
  for (int y = f.height - 1; y >= 0; --y) {
    std::string row(maskStride, '\0');
    // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
    for (int x = 0; x < f.width; ++x)
      if ((f.argb[y * f.width + x] >> 24) == 0) row[x / 8] |= static_cast<char>(0x80 >> (x & 7));
    dib += row;
  }

  std::string cur;
  plat::AppendLE16(cur, 0);
  plat::AppendLE16(cur, 2);  // cursor
  plat::AppendLE16(cur, 1);
  cur += static_cast<char>(f.width >= 256 ? 0 : f.width);
  cur += static_cast<char>(f.height >= 256 ? 0 : f.height);
  cur += '\0';
  cur += '\0';
  plat::AppendLE16(cur, f.hotX);
  plat::AppendLE16(cur, f.hotY);
  plat::AppendLE32(cur, static_cast<uint32_t>(dib.size()));
  // The image follows the 6-byte header and its single 16-byte entry.
  plat::AppendLE32(cur, 6 + 16);
  return cur + dib;
}

std::string BuildAniBytes(const std::vector<CursorFrame>& frames, uint32_t displayRate,
                          const std::vector<uint32_t>& rates,
                          const std::vector<uint32_t>& sequence) {
  uint32_t steps = static_cast<uint32_t>(sequence.empty() ? frames.size() : sequence.size());
  std::string header;
  plat::AppendLE32(header, 36);
  plat::AppendLE32(header, static_cast<uint32_t>(frames.size()));
  plat::AppendLE32(header, steps);
  plat::AppendLE32(header, 0);  // width and height: taken from the images
  plat::AppendLE32(header, 0);
  plat::AppendLE32(header, 0);  // bit count and planes: likewise
  plat::AppendLE32(header, 0);
  plat::AppendLE32(header, displayRate);
  plat::AppendLE32(header, 1u | (sequence.empty() ? 0u : 2u));  // icon frames, sequence present

  std::string body = "ACON";
  PutChunk(body, "anih", header);
  if (!rates.empty()) {
    std::string r;
    for (uint32_t v : rates) plat::AppendLE32(r, v);
    PutChunk(body, "rate", r);
  }
  if (!sequence.empty()) {
    std::string q;
    for (uint32_t v : sequence) plat::AppendLE32(q, v);
    PutChunk(body, "seq ", q);
  }
  std::string list = "fram";
  for (const CursorFrame& f : frames) PutChunk(list, "icon", BuildCurBytes(f));
  PutChunk(body, "LIST", list);

  std::string file = "RIFF";
  // This size includes "ACON" but not the 8 bytes before it.
  plat::AppendLE32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

bool WriteAniFile(const std::string& path, const std::vector<CursorFrame>& frames,
                  uint32_t displayRate, const std::vector<uint32_t>& rates,
                  const std::vector<uint32_t>& sequence) {
  std::string bytes = BuildAniBytes(frames, displayRate, rates, sequence);
  plat::HFILE f = plat::OpenFile(path.c_str(), plat::OpenMode::Write);
  if (f == plat::InvalidFile()) return false;
  const bool ok = plat::WriteFile(f, bytes.data(), bytes.size()) == bytes.size();
  // CloseFile stands first so that the file is closed even after a short write.
  return plat::CloseFile(f) && ok;
}

// Row y is filled up to x = y / 2 + 1, so row 10 spans 0 to 6.
CursorFrame MakeArrowFrame(uint32_t colour, int hotX, int hotY) {
  CursorFrame f;
  f.hotX = hotX;
  f.hotY = hotY;
  f.argb.assign(static_cast<size_t>(f.width) * f.height, 0);
  // A wedge from the top-left corner, outlined in black.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x <= y / 2 + 1 && x < f.width; ++x)
      f.argb[y * f.width + x] = (x == 0 || x == y / 2 + 1 || y == 23) ? 0xFF000000u : colour;
  return f;
}

}  // namespace sampledata
