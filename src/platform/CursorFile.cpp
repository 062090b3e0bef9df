/*
 * Turns the bytes of a cursor, icon or animated cursor file into decoded frames and a timed list
 * of steps. ParseCursorFile picks the reader by the leading bytes. The animated reader walks the
 * RIFF chunks and hands each frame's bytes to ParseCursorImage, which tries the images of the
 * directory through DecodeDib and keeps the best one. A failure travels back as false with a short
 * reason, and the caller's output stays untouched. The CursorAnimation methods map elapsed
 * milliseconds to steps and rely on the parser having made each step at least one jiffy long.
 */
#include "platform/CursorFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/ByteOrder.h"

namespace plat {

namespace {

bool Is(const uint8_t* p, const char* fourcc) { return std::memcmp(p, fourcc, 4) == 0; }

// Returns false so that a caller can refuse and give the reason in one statement. The text is
// copied into the string, so a reason built in a local variable may be passed; a null error drops
// it.
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// One device-independent bitmap of an icon or cursor: the colour rows, then the 1-bit mask rows,
// both bottom row first; the header's height counts both.
bool DecodeDib(const uint8_t* p, size_t len, CursorImage* out, std::string* error) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (len >= 8 && std::memcmp(p, kPng, 8) == 0) return Fail(error, "PNG images are not read");
  if (len < 40) return Fail(error, "image header cut short");
  uint32_t headerSize = ReadLE32(p);
  // A header may be longer than the 40 bytes read here; the palette starts after its stated size,
  // so that size has to lie within the data.
  if (headerSize < 40 || headerSize > len) return Fail(error, "bad image header size");
  int32_t width = static_cast<int32_t>(ReadLE32(p + 4));
  int32_t doubleHeight = static_cast<int32_t>(ReadLE32(p + 8));
  uint16_t bits = ReadLE16(p + 14);
  uint32_t compression = ReadLE32(p + 16);
  uint32_t colorsUsed = ReadLE32(p + 32);
  if (width < 1 || width > kMaxCursorSide) return Fail(error, "bad image width");
  // The height is signed, so a negative one (rows stored top first) is refused here too.
  if (doubleHeight < 2 || doubleHeight / 2 > kMaxCursorSide) return Fail(error, "bad image height");
  int height = doubleHeight / 2;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    return Fail(error, "unsupported colour depth");
  if (compression != 0) return Fail(error, "compressed images are not read");

  uint64_t paletteCount = 0;
  if (bits <= 8) {
    uint32_t full = 1u << bits;
    if (colorsUsed > full) return Fail(error, "palette larger than the depth allows");
    // A colour count of 0 stands for the full palette: 16 entries at 4 bits, 256 at 8.
    paletteCount = colorsUsed ? colorsUsed : full;
  }
  // Rows are padded to whole 32-bit words. At 24 bits a row 5 pixels wide has 120 bits, so (120 +
  // 31) / 32 = 4 words, or 16 bytes.
  uint64_t colorStride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  uint64_t maskStride = ((static_cast<uint64_t>(width) + 31) / 32) * 4;
  uint64_t colorOffset = headerSize + paletteCount * 4;
  uint64_t maskOffset = colorOffset + colorStride * height;
  if (maskOffset > len) return Fail(error, "image data cut short");
  // Only a 32-bit image may come without its mask, because its alpha bytes can take the mask's
  // place.
  bool hasMask = maskOffset + maskStride * height <= len;
  if (!hasMask && bits != 32) return Fail(error, "image mask cut short");
  const uint8_t* palette = p + headerSize;
  const uint8_t* colors = p + colorOffset;
  const uint8_t* mask = hasMask ? p + maskOffset : nullptr;

  // Some 32-bit images leave all alpha bytes at 0. One nonzero alpha makes the alpha channel count
  // and the mask is ignored; otherwise the pixels are opaque and the mask decides.
  bool useAlpha = false;
  if (bits == 32)
    for (int r = 0; r < height && !useAlpha; ++r)
      for (int x = 0; x < width && !useAlpha; ++x)
        useAlpha = colors[r * colorStride + x * 4 + 3] != 0;

  out->width = width;
  out->height = height;
  out->pixels.assign(static_cast<size_t>(width) * height, 0);
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = colors + r * colorStride;
    // Flips the image: stored row 0 is the bottom one and goes to output row height - 1.
    uint32_t* dst = out->pixels.data() + static_cast<size_t>(height - 1 - r) * width;
    for (int x = 0; x < width; ++x) {
      uint32_t b = 0, g = 0, rr = 0, a = 255;
      if (bits <= 8) {
        // The leftmost pixel sits in the highest bits of a byte: at 4 bits, the byte 0x2F gives
        // index 2 and then 15.
        uint32_t index;
        if (bits == 8)
          index = row[x];
        else if (bits == 4)
          index = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF;
        else
          index = (row[x / 8] >> (7 - (x & 7))) & 1;
        // An index past a shortened palette leaves the colour black instead of reading beyond the
        // entries.
        if (index < paletteCount) {
          b = palette[index * 4];
          g = palette[index * 4 + 1];
          rr = palette[index * 4 + 2];
        }
      } else {
        const uint8_t* px = row + x * (bits / 8);
        b = px[0];
        g = px[1];
        rr = px[2];
        if (bits == 32 && useAlpha) a = px[3];
      }
      if (!useAlpha && mask) {
        bool transparent = (mask[r * maskStride + x / 8] >> (7 - (x & 7))) & 1;
        // A masked pixel with a colour inverts the screen there; it is drawn in its colour.
        if (transparent && (b | g | rr) == 0) a = 0;
      }
      dst[x] = a ? (a << 24) | (rr << 16) | (g << 8) | b : 0;
    }
  }
  return true;
}

}  // namespace

uint64_t CursorAnimation::TotalJiffies() const {
  uint64_t total = 0;
  for (uint32_t j : stepJiffies) total += j;
  return total;
}

// Converts the time to jiffies, wraps it by the length of one run and walks the step ends. With
// steps of 10 and 20 jiffies, 600 ms is jiffy 36, which wraps to 6 and lies in step 0; 400 ms is
// jiffy 24, in step 1. The total must not be 0.
size_t CursorAnimation::StepAt(uint32_t elapsedMs) const {
  if (stepJiffies.size() <= 1) return 0;
  uint64_t total = 0;
  for (uint32_t j : stepJiffies) total += j;
  uint64_t t = (static_cast<uint64_t>(elapsedMs) * 60 / 1000) % total;
  uint64_t end = 0;
  for (size_t i = 0; i < stepJiffies.size(); ++i) {
    end += stepJiffies[i];
    if (t < end) return i;
  }
  return stepJiffies.size() - 1;
}

// Finds the first step boundary after the current jiffy, counted from the start of the run in
// progress. An animation with at most one step never changes, so it gets the largest wait.
uint32_t CursorAnimation::MillisecondsToNextStep(uint32_t elapsedMs) const {
  if (stepJiffies.size() <= 1) return std::numeric_limits<uint32_t>::max();
  uint64_t total = 0;
  for (uint32_t j : stepJiffies) total += j;
  uint64_t j = static_cast<uint64_t>(elapsedMs) * 60 / 1000;
  uint64_t boundary = (j / total) * total;
  for (uint32_t step : stepJiffies) {
    boundary += step;
    if (boundary > j) break;
  }
  // Rounded up, so that StepAt already gives the new step when the wait is over. A boundary at
  // jiffy 10 is 166.7 ms: 167 ms maps back to jiffy 10, but 166 ms only to 9.
  uint64_t ms = (boundary * 1000 + 59) / 60;
  uint64_t wait = ms > elapsedMs ? ms - elapsedMs : 1;
  return static_cast<uint32_t>(std::min<uint64_t>(wait, std::numeric_limits<uint32_t>::max()));
}

// Tries each directory entry and skips those that cannot be decoded, so one bad image does not
// spoil the file. Only when none is usable does it fail, with the first reason met.
bool ParseCursorImage(const uint8_t* data, size_t size, CursorImage* out, std::string* error) {
  if (!data || size < 6) return Fail(error, "file too short");
  uint16_t reserved = ReadLE16(data), type = ReadLE16(data + 2), count = ReadLE16(data + 4);
  if (reserved != 0 || (type != 1 && type != 2)) return Fail(error, "not an icon or cursor file");
  if (count == 0) return Fail(error, "no images");
  if (6 + static_cast<uint64_t>(count) * 16 > size) return Fail(error, "image directory cut short");

  bool found = false;
  int bestDistance = 0, bestBits = 0;
  std::string firstError;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + i * 16;
    uint32_t bytes = ReadLE32(e + 8), offset = ReadLE32(e + 12);
    // The offset is compared first so that the subtraction cannot wrap below zero.
    if (offset > size || bytes > size - offset) {
      if (firstError.empty()) firstError = "image lies outside the file";
      continue;
    }
    CursorImage img;
    std::string why;
    if (!DecodeDib(data + offset, bytes, &img, &why)) {
      if (firstError.empty()) firstError = why;
      continue;
    }
    int distance = std::abs(img.width - 32) + std::abs(img.height - 32);
    // The depth comes from the bitmap's own header, which the successful decode has shown to be
    // there, not from the directory entry.
    int bits = ReadLE16(data + offset + 14);
    // At equal distance only a greater depth replaces the choice: 16 x 16 and 48 x 48 both score
    // 32, and with equal depths the earlier entry stays.
    if (found && (distance > bestDistance || (distance == bestDistance && bits <= bestBits)))
      continue;
    if (type == 2) {
      // Clamped into the image: a hot spot at 40 in a picture 32 wide becomes 31.
      img.hotX = std::min<int>(ReadLE16(e + 4), img.width - 1);
      img.hotY = std::min<int>(ReadLE16(e + 6), img.height - 1);
    } else {
      img.hotX = img.width / 2;
      img.hotY = img.height / 2;
    }
    *out = std::move(img);
    found = true;
    bestDistance = distance;
    bestBits = bits;
  }
  if (!found) return Fail(error, firstError.c_str());
  return true;
}

// Works in two passes: first it notes where the chunks lie, then it reads them, so the chunks may
// come in any order. The result is built in a local object and moved out only at the end.
bool ParseAnimatedCursor(const uint8_t* data, size_t size, CursorAnimation* out,
                         std::string* error) {
  if (!data || size < 12) return Fail(error, "file too short");
  if (!Is(data, "RIFF") || !Is(data + 8, "ACON")) return Fail(error, "not an animated cursor");
  // The RIFF size leaves out the tag and the size field, hence the added 8. Bytes after that end
  // are ignored.
  uint64_t end = 8 + static_cast<uint64_t>(ReadLE32(data + 4));
  if (end > size) return Fail(error, "RIFF size beyond the end of the file");
  if (end < 12) return Fail(error, "RIFF size too small");

  struct Span {
    size_t offset = 0;
    uint32_t size = 0;
    bool present = false;
  };
  Span header, rate, seq;
  std::vector<Span> icons;
  uint64_t pos = 12;
  while (pos + 8 <= end) {
    const uint8_t* c = data + pos;
    uint32_t chunkSize = ReadLE32(c + 4);
    // The loop condition keeps end - pos - 8 from going below zero.
    if (chunkSize > end - pos - 8) return Fail(error, "chunk size beyond the end of the file");
    size_t body = static_cast<size_t>(pos + 8);
    if (Is(c, "anih") && !header.present) {
      header = Span{body, chunkSize, true};
    } else if (Is(c, "rate") && !rate.present) {
      rate = Span{body, chunkSize, true};
    } else if (Is(c, "seq ") && !seq.present) {
      seq = Span{body, chunkSize, true};
    } else if (Is(c, "LIST") && chunkSize >= 4 && Is(data + body, "fram")) {
      uint64_t listEnd = body + static_cast<uint64_t>(chunkSize);
      uint64_t sub = body + 4;
      while (sub + 8 <= listEnd) {
        uint32_t subSize = ReadLE32(data + sub + 4);
        if (subSize > listEnd - sub - 8) return Fail(error, "frame size beyond its list");
        if (Is(data + sub, "icon")) {
          if (icons.size() >= kMaxAniFrames) return Fail(error, "too many frames");
          icons.push_back(Span{static_cast<size_t>(sub + 8), subSize, true});
        }
        sub += 8 + static_cast<uint64_t>(subSize) + (subSize & 1);
      }
    }
    // Chunks start at even offsets, so an odd body has one pad byte: a size of 5 advances by 8 + 5
    // + 1 = 14.
    pos += 8 + static_cast<uint64_t>(chunkSize) + (chunkSize & 1);
  }

  if (!header.present || header.size < 36) return Fail(error, "missing or short \"anih\" header");
  const uint8_t* h = data + header.offset;
  uint32_t frameCount = ReadLE32(h + 4), stepCount = ReadLE32(h + 8),
           displayRate = ReadLE32(h + 28), flags = ReadLE32(h + 32);
  if (!(flags & 1)) return Fail(error, "frames are not icons");
  if (frameCount == 0 || frameCount > kMaxAniFrames) return Fail(error, "bad frame count");
  if (icons.size() < frameCount) return Fail(error, "fewer frames than the header says");

  CursorAnimation anim;
  anim.frames.resize(frameCount);
  for (uint32_t i = 0; i < frameCount; ++i) {
    std::string why;
    if (!ParseCursorImage(data + icons[i].offset, icons[i].size, &anim.frames[i], &why)) {
      std::string text = "frame " + std::to_string(i) + ": " + why;
      return Fail(error, text.c_str());
    }
  }

  // Without a sequence the header's step count is not used; the frames play once each in file
  // order.
  uint32_t steps = frameCount;
  if (seq.present) {
    if (stepCount == 0 || stepCount > kMaxAniSteps) return Fail(error, "bad step count");
    if (seq.size / 4 < stepCount) return Fail(error, "\"seq \" chunk shorter than the steps");
    steps = stepCount;
    for (uint32_t i = 0; i < steps; ++i) {
      uint32_t frame = ReadLE32(data + seq.offset + 4 * i);
      if (frame >= frameCount) return Fail(error, "sequence names a missing frame");
      anim.stepFrames.push_back(frame);
    }
  } else {
    for (uint32_t i = 0; i < steps; ++i) anim.stepFrames.push_back(i);
  }
  if (rate.present && rate.size / 4 < steps)
    return Fail(error, "\"rate\" chunk shorter than the steps");
  for (uint32_t i = 0; i < steps; ++i) {
    // Rates are counted per step, not per frame. A rate of 0 is raised to 1, which keeps the total
    // that StepAt divides by above zero.
    uint32_t jiffies = rate.present ? ReadLE32(data + rate.offset + 4 * i) : displayRate;
    anim.stepJiffies.push_back(std::max<uint32_t>(jiffies, 1));
  }
  *out = std::move(anim);
  return true;
}

// A still image gets a step of 1 jiffy only to keep the lists the same length; with a single step
// the timing methods do not look at it.
bool ParseCursorFile(const uint8_t* data, size_t size, CursorAnimation* out, std::string* error) {
  if (data && size >= 4 && Is(data, "RIFF")) return ParseAnimatedCursor(data, size, out, error);
  CursorImage image;
  if (!ParseCursorImage(data, size, &image, error)) return false;
  out->frames.assign(1, std::move(image));
  out->stepFrames.assign(1, 0);
  out->stepJiffies.assign(1, 1);
  return true;
}

}  // namespace plat
