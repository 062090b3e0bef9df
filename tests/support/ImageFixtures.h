// Small picture files made by the tests themselves: bitmaps assembled byte by byte (independent
// of the game's writer), JPEG files made with libjpeg, and little-endian field helpers.
#pragma once

#include <jpeglib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "foundation/io/FileStream.h"
#include "platform/ByteOrder.h"
#include "support/RecordBytes.h"

namespace fixtures {

// A file's whole bytes; empty when it cannot be opened.
inline std::string FileBytes(const char* pszPath) {
  CFileStream fs;
  std::string s;
  if (!fs.Open(pszPath, "rb")) return s;
  s.resize(static_cast<size_t>(fs.GetRemaining()));
  if (!s.empty()) (void)fs.Read(s.data(), s.size());
  return s;
}

using ::Le32;
inline std::string Le16(uint32_t v) {
  std::string s;
  plat::AppendLE16(s, static_cast<uint16_t>(v));
  return s;
}
inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}
inline uint32_t ReadLe32(const std::string& s, size_t at) {
  return plat::ReadLE32(reinterpret_cast<const uint8_t*>(s.data() + at));
}

// A Windows bitmap: 14-byte file header, 40-byte info header, then `extra` (bit-field masks or a
// palette), then the pixel rows exactly as given (file order, padded by the caller).
struct Bmp {
  int32_t width = 0;
  int32_t height = 0;  // positive: bottom-up rows; negative: top-down
  int bits = 24;
  uint32_t compression = 0;
  uint32_t clrUsed = 0;
  std::string extra;
  std::string rows;
  int64_t offBits = -1;  // default: right after `extra`

  std::string File() const {
    const int64_t off = offBits >= 0 ? offBits : 54 + static_cast<int64_t>(extra.size());
    std::string s = "BM";
    s += Le32({54 + static_cast<int64_t>(extra.size() + rows.size()), 0, off});
    s += Le32({40, width, height});
    s += Le16(1) + Le16(static_cast<uint32_t>(bits));
    s += Le32({compression, 0, 0, 0, clrUsed, 0});
    return s + extra + rows;
  }
};

// 1024 palette bytes in the file's blue, green, red, reserved order; entry i gets colour(i) as
// 0x00BBGGRR (red in the low byte).
inline std::string BmpPalette(const std::function<uint32_t(int)>& colour) {
  std::string s;
  for (int i = 0; i < 256; ++i) {
    const uint32_t c = colour(i);
    s += Bytes({static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>(c & 0xFF), 0});
  }
  return s;
}

// Pads a row to a multiple of four bytes.
inline std::string Padded(std::string row) {
  while (row.size() % 4) row.push_back('\0');
  return row;
}

// Writes a JPEG of the given size; `rgb(x, y)` gives 0x00RRGGBB. One component writes a grey
// picture from the red channel. Colour pictures keep every chroma sample unless the luma's
// sampling factors (lumaH x lumaV) say otherwise; `progressive` codes it in several scans.
inline bool WriteJpeg(const std::string& path, int width, int height, int components,
                      const std::function<uint32_t(int, int)>& rgb, int quality = 100,
                      int lumaH = 1, int lumaV = 1, bool progressive = false) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (components == 3) {
    // No chroma subsampling: small pictures of sharp colours come back close to what was written.
    for (int c = 0; c < 3; ++c)
      info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    info.comp_info[0].h_samp_factor = lumaH;
    info.comp_info[0].v_samp_factor = lumaV;
  }
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t c = rgb(x, y);
      if (components == 1) {
        row[static_cast<size_t>(x)] = static_cast<uint8_t>(c >> 16);
      } else {
        row[3 * static_cast<size_t>(x)] = static_cast<uint8_t>(c >> 16);
        row[3 * static_cast<size_t>(x) + 1] = static_cast<uint8_t>(c >> 8);
        row[3 * static_cast<size_t>(x) + 2] = static_cast<uint8_t>(c);
      }
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(f) == 0;
}

}  // namespace fixtures
