// Remembers the mipmap levels the renderer made from a picture, so that making a texture from
// the same pixels again uploads the levels instead of building and compressing them again: a
// test process that starts the battle mode once per test would build its billboard textures
// hundreds of times, and on a rasteriser on the processor that is most of what a start costs.
// The game leaves this off: it would keep a second copy of every texture it makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CTextureLevelMemo {
 public:
  // Off until switched on; switching it off forgets what was remembered.
  static void SetEnabled(bool bEnabled);
  static bool IsEnabled();

  struct Level {
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int32_t nInternalFormat = 0;
    std::vector<uint8_t> texels;  // RGBA, tightly packed
  };
  // The levels remembered for exactly these source bytes (the picture's rows tightly packed,
  // with whatever describes how they were turned into levels); null when none are.
  static const std::vector<Level>* Find(const std::string& source);
  // Remembers the levels made from `source`.
  static void Remember(const std::string& source, std::vector<Level> levels);
  // How many sources have levels remembered.
  static size_t GetCount();

 private:
  static CTextureLevelMemo& Instance();

  bool m_bEnabled = false;
  // By a hash of the source; the bytes themselves decide.
  std::multimap<uint64_t, std::pair<std::string, std::vector<Level>>> m_entries;
};
