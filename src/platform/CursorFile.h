// Reading of cursor files: static cursors and icons (".cur", ".ico") and animated cursors
// (".ani": a RIFF "ACON" file with an "anih" header, optional "rate" and "seq " chunks and a
// "LIST" "fram" of "icon" chunks that each hold a ".cur" or ".ico" image).
// Every size and offset in a file is checked against the bytes there are; a file that does not
// hold together is refused as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct CursorImage {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first, width * height
};

struct CursorAnimation {
  std::vector<CursorImage> frames;
  // One entry per step of the animation: the frame it shows and for how long, in jiffies
  // (1/60 s, at least 1).
  std::vector<uint32_t> stepFrames;
  std::vector<uint32_t> stepJiffies;

  uint64_t TotalJiffies() const;
  // The step shown `elapsedMs` milliseconds after the animation started (it repeats).
  size_t StepAt(uint32_t elapsedMs) const;
  // Milliseconds from `elapsedMs` until the next step begins.
  uint32_t MillisecondsToNextStep(uint32_t elapsedMs) const;
};

// Limits that keep a hostile file from asking for absurd amounts of memory.
constexpr int kMaxCursorSide = 256;
constexpr uint32_t kMaxAniFrames = 1024;
constexpr uint32_t kMaxAniSteps = 4096;

// A ".cur" or ".ico" image (the directory entry nearest 32 x 32, then the deepest). The hot spot
// of an icon is its centre. Images stored as PNG are not read. False (with a reason) on failure.
bool ParseCursorImage(const uint8_t* data, size_t size, CursorImage* out, std::string* error);
// An ".ani" file.
bool ParseAnimatedCursor(const uint8_t* data, size_t size, CursorAnimation* out,
                         std::string* error);
// Either kind, told apart by its first bytes; a static cursor becomes one frame and one step.
bool ParseCursorFile(const uint8_t* data, size_t size, CursorAnimation* out, std::string* error);

}  // namespace plat
