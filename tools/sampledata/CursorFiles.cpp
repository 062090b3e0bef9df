/*
 * Draws the mouse cursors pixel by pixel in memory and writes each as an animated cursor at the
 * path that the running variant's file table gives its style. FramesOf picks the drawing routine
 * for a style. Apart from the pointers, whose frames come from MakeArrowFrame, a routine starts
 * from a transparent frame, fills triangles, bars or rings in ARGB and blackens the rim last,
 * since a later fill would cover it. The paths depend on the global game flags, so these must be
 * set before the writing starts.
 */
#include "sampledata/CursorFiles.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/FileSystem.h"
#include "sampledata/AniWriter.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

constexpr uint32_t kOutline = 0xFF000000u;

// The size is CursorFrame's own default; the hot spots and shapes below are laid out for 32 x 32.
// The zero fill gives alpha 0, which Outline takes as outside the shape.
CursorFrame Blank(int hotX, int hotY) {
  CursorFrame f;
  f.hotX = hotX;
  f.hotY = hotY;
  f.argb.assign(static_cast<size_t>(f.width) * f.height, 0);
  return f;
}

bool Inside(const CursorFrame& f, int x, int y) {
  return x >= 0 && y >= 0 && x < f.width && y < f.height;
}

// Pixels of the shape that touch a transparent pixel (or the edge) are drawn black.
void Outline(CursorFrame& f) {
  std::vector<uint32_t> out = f.argb;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      // Only alpha decides what belongs to the shape. The rim is cut out of the shape, not added
      // around it, so a part one or two pixels thick turns wholly black.
      if ((f.argb[y * f.width + x] >> 24) == 0) continue;
      const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
      for (int i = 0; i < 4; ++i)
        if (!Inside(f, nx[i], ny[i]) || (f.argb[ny[i] * f.width + nx[i]] >> 24) == 0)
          out[y * f.width + x] = kOutline;
    }
  f.argb = out;
}

// Fills the pixels whose centres lie inside the triangle.
void FillTriangle(CursorFrame& f, float ax, float ay, float bx, float by, float cx, float cy,
                  uint32_t colour) {
  auto edge = [](float x0, float y0, float x1, float y1, float px, float py) {
    return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
  };
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, cx, cy, px, py),
                  e2 = edge(cx, cy, ax, ay, px, py);
      // Each value's sign tells on which side of an edge the pixel centre lies. Accepting all
      // three of either sign makes the corners' order irrelevant, and counting zero as inside
      // leaves no gap where two triangles share an edge.
      if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
        f.argb[y * f.width + x] = colour;
    }
}

// With r0 = 0 this fills a whole disc.
void FillRing(CursorFrame& f, float cx, float cy, float r0, float r1, uint32_t colour) {
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d >= r0 && d <= r1) f.argb[y * f.width + x] = colour;
    }
}

// A thick line as a thin quad.
void FillBar(CursorFrame& f, float x0, float y0, float x1, float y1, float half, uint32_t colour) {
  // The two ends must differ, since the length is a divisor. (nx, ny) is the line's normal scaled
  // to `half`, so the bar is twice `half` wide: (1, 1) to (22, 22) with half 2 gives about (-1.41,
  // 1.41).
  const float len = std::hypot(x1 - x0, y1 - y0);
  const float nx = -(y1 - y0) / len * half, ny = (x1 - x0) / len * half;
  FillTriangle(f, x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, colour);
  FillTriangle(f, x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, colour);
}

// Two frames of an arrow pointer, the second a little brighter.
std::vector<CursorFrame> Pointer(uint32_t colour, uint32_t bright) {
  return {MakeArrowFrame(colour), MakeArrowFrame(bright)};
}

// An hourglass whose sand runs down in four frames.
std::vector<CursorFrame> Hourglass() {
  std::vector<CursorFrame> frames;
  for (int step = 0; step < 4; ++step) {
    CursorFrame f = Blank(16, 16);
    FillTriangle(f, 6, 2, 26, 2, 16, 16, 0xFFC0C0C0u);
    FillTriangle(f, 6, 30, 26, 30, 16, 16, 0xFFC0C0C0u);
    // Over the four steps the upper surface sinks from 4 to 11.5 while the lower heap's peak rises
    // from 28 to 20.5.
    const float top = 4 + 2.5f * step, bottom = 28 - 2.5f * step;
    // The glass narrows by 10 pixels a side over 14 rows; the same slope keeps the sand's surface
    // between its walls. At top = 4 the inset is 1.43, so the sand spans x 7.43 to 24.57.
    FillTriangle(f, 6 + (top - 2) * 10 / 14, top, 26 - (top - 2) * 10 / 14, top, 16, 15,
                 0xFFE0B040u);
    FillTriangle(f, 6, 29, 26, 29, 16, bottom, 0xFFE0B040u);
    Outline(f);
    frames.push_back(f);
  }
  return frames;
}

// A ring marking a place, pulsing between two sizes.
std::vector<CursorFrame> Ring(uint32_t colour) {
  std::vector<CursorFrame> frames;
  for (float r : {6.0f, 9.0f}) {
    CursorFrame f = Blank(16, 16);
    FillRing(f, 16, 16, r, r + 3, colour);
    // The dot covers just 2 x 2 pixels, each touching a transparent one, so Outline leaves it
    // black whatever the colour.
    FillRing(f, 16, 16, 0, 1.5f, colour);
    Outline(f);
    frames.push_back(f);
  }
  return frames;
}

// A sword pointing to the top-left corner, its blade glinting in the second frame.
std::vector<CursorFrame> Sword(uint32_t blade, uint32_t glint) {
  std::vector<CursorFrame> frames;
  for (uint32_t colour : {blade, glint}) {
    CursorFrame f = Blank(1, 1);
    // The blade starts at the hot spot; guard and grip follow because later bars paint over
    // earlier ones.
    FillBar(f, 1, 1, 22, 22, 2.0f, colour);
    FillBar(f, 16, 26, 26, 16, 2.0f, 0xFF806020u);
    FillBar(f, 22, 22, 29, 29, 1.6f, 0xFF604010u);
    Outline(f);
    frames.push_back(f);
  }
  return frames;
}

// A triangle pointing to an edge or corner, its tip on the hot spot, moving out in two frames.
std::vector<CursorFrame> ScrollArrow(int dx, int dy) {
  std::vector<CursorFrame> frames;
  // dx and dy must not both be 0, since the length is a divisor.
  const float len = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
  const float ux = dx / len, uy = dy / len;
  const int hotX = dx < 0 ? 0 : dx > 0 ? 31 : 16, hotY = dy < 0 ? 0 : dy > 0 ? 31 : 16;
  for (float back : {2.0f, 0.0f}) {
    CursorFrame f = Blank(hotX, hotY);
    // The half pixel aims at the centre of the hot spot's pixel. For (0, -1) the hot spot is (16,
    // 0) and the tip stands at (16.5, 2.5), then (16.5, 0.5).
    const float tipX = hotX + 0.5f - ux * back, tipY = hotY + 0.5f - uy * back;
    const float baseX = tipX - ux * 14, baseY = tipY - uy * 14;
    FillTriangle(f, tipX, tipY, baseX - uy * 9, baseY + ux * 9, baseX + uy * 9, baseY - ux * 9,
                 0xFFE8D070u);
    Outline(f);
    frames.push_back(f);
  }
  return frames;
}

std::vector<CursorFrame> FramesOf(int nStyle) {
  switch (nStyle) {
    case CURSOR_STYLE_POINTER_1:
      return Pointer(0xFFD8B040u, 0xFFF0D060u);
    case CURSOR_STYLE_POINTER_2:
      return Pointer(0xFFB8B8C8u, 0xFFE0E0F0u);
    case CURSOR_STYLE_WAIT:
      return Hourglass();
    case CURSOR_STYLE_DESTINATION:
      return Ring(0xFF40C040u);
    case CURSOR_STYLE_DESTINATION_2:
      return Ring(0xFF4080E0u);
    case CURSOR_STYLE_TARGET:
      return Sword(0xFFC8C8D0u, 0xFFFFFFFFu);
    case CURSOR_STYLE_TARGET_2:
      return Sword(0xFFD06060u, 0xFFFF9090u);
    case CURSOR_STYLE_SCROLL_TOP:
      return ScrollArrow(0, -1);
    case CURSOR_STYLE_SCROLL_BOTTOM:
      return ScrollArrow(0, 1);
    case CURSOR_STYLE_SCROLL_LEFT:
      return ScrollArrow(-1, 0);
    case CURSOR_STYLE_SCROLL_RIGHT:
      return ScrollArrow(1, 0);
    case CURSOR_STYLE_SCROLL_TOPLEFT:
      return ScrollArrow(-1, -1);
    case CURSOR_STYLE_SCROLL_TOPRIGHT:
      return ScrollArrow(1, -1);
    case CURSOR_STYLE_SCROLL_BOTTOMLEFT:
      return ScrollArrow(-1, 1);
    default:
      // Bottom right, but also any style without a case above, so a new style needs its own case.
      return ScrollArrow(1, 1);
  }
}

}  // namespace

// Stops at the first file that fails; those already written stay.
bool WriteCursorFilesOfRunningVariant(const std::string& dir, std::string* error) {
  for (int style = 0; style < CURSOR_STYLE_COUNT; ++style) {
    const std::string relative = FILE_GetFileName(GAME_GetCursorStyleFileId(style));
    if (relative.empty()) continue;
    const std::string real = plat::ResolvePath((dir + "/" + relative).c_str());
    const size_t slash = real.rfind('/');
    // A folder that cannot be made shows as the write that follows failing.
    if (slash != std::string::npos) (void)plat::CreateDirectories(real.substr(0, slash).c_str());
    // The wait cursor turns faster than the others blink.
    const uint32_t jiffies = style == CURSOR_STYLE_WAIT ? 10 : 30;
    // A jiffy is a sixtieth of a second: 10 make a sixth of a second, 30 half a second.
    if (!WriteAniFile(real, FramesOf(style), jiffies)) {
      if (error) *error = dir + "/" + relative;
      return false;
    }
  }
  return true;
}

bool WriteCursorFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  // The result is held until both flag words are put back, so a failed write restores them too.
  const bool ok = WriteCursorFilesOfRunningVariant(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
