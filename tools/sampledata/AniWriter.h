// Writes cursor files: a static ".cur" image and animated ".ani" cursors (RIFF "ACON" with an
// "anih" header, optional "rate" and "seq " chunks and a "LIST" "fram" of "icon" chunks), so
// tests and the sample data set can make the game's cursors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

struct CursorFrame {
  int width = 32;
  int height = 32;
  int hotX = 0;
  int hotY = 0;
  std::vector<uint32_t> argb;  // 0xAARRGGBB, top row first; alpha 0 is transparent
};

// A ".cur" file holding one 32-bit image with its mask.
std::string BuildCurBytes(const CursorFrame& frame);

// An ".ani" file. `displayRate` is the default step length in jiffies (1/60 s). `rates` (one per
// step) and `sequence` (frame per step) are written as "rate" and "seq " chunks when not empty;
// without a sequence the steps are the frames in order.
std::string BuildAniBytes(const std::vector<CursorFrame>& frames, uint32_t displayRate,
                          const std::vector<uint32_t>& rates = {},
                          const std::vector<uint32_t>& sequence = {});

// Writes BuildAniBytes to a file (a game path); false when it cannot be written.
bool WriteAniFile(const std::string& path, const std::vector<CursorFrame>& frames,
                  uint32_t displayRate, const std::vector<uint32_t>& rates = {},
                  const std::vector<uint32_t>& sequence = {});

// A simple drawn frame for tests and samples: an arrow-like wedge in `colour` on transparency.
CursorFrame MakeArrowFrame(uint32_t colour, int hotX = 0, int hotY = 0);

}  // namespace sampledata
