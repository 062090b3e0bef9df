// Remembers the pixels of the JPEG pictures decoded, so that loading the same file bytes again
// copies them instead of decoding again: a test process that opens the same screens once per
// test would decode their pictures hundreds of times. The switch also lets the campaign map's
// background, held in tiles (TiledPicture.h), share the tiles cut last.
// The game leaves this off: it would keep a second copy of every picture it loads.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDecodedPictureMemo {
 public:
  // Off until switched on; switching it off forgets what was remembered.
  static void SetEnabled(bool bEnabled);
  static bool IsEnabled();

  struct Picture {
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nPitch = 0;
    std::unique_ptr<uint8_t[]> pPixels;  // nPitch x nHeight bytes
  };
  // A copy of the pixels remembered for the file at `path` when it held exactly `fileBytes`; null
  // pixels when nothing fits (the caller decodes) or there is no memory for the copy.
  static Picture Find(const std::string& path, const std::string& fileBytes);
  // Remembers the pixels just decoded from `fileBytes`, the file at `path`.
  static void Remember(const std::string& path, std::string fileBytes, const uint8_t* pPixels,
                       int32_t nWidth, int32_t nHeight, int32_t nPitch);

 private:
  struct Entry {
    std::string fileBytes;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nPitch = 0;
    std::vector<uint8_t> pixels;  // nPitch x nHeight
  };
  static CDecodedPictureMemo& Instance();

  std::mutex m_mutex;
  bool m_bEnabled = false;
  std::map<std::string, Entry> m_entries;
};
