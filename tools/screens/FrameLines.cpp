#include "screens/FrameLines.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace screens {

namespace {

// A frame reaches no deeper than this into a picture (nor further than a fifth of its side).
constexpr int32_t kDeepestFrame = 24;
// A line's pixels stay this close to its mean colour, each channel, but for a few (studs at its
// ends, a seam).
constexpr int kLineTolerance = 4;
constexpr double kLineShare = 0.9;

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

bool Near(uint32_t a, uint32_t b) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(Channel(a, 8 * k) - Channel(b, 8 * k)) > kLineTolerance) return false;
  return true;
}

// Is the run of pixels one colour from end to end? Gives that colour (the run's mean).
bool IsLine(const std::vector<uint32_t>& run, uint32_t* pColour) {
  if (run.size() < 8) return false;
  long sum[3] = {0, 0, 0};
  for (uint32_t c : run)
    for (int k = 0; k < 3; ++k) sum[k] += Channel(c, 8 * k);
  const long n = static_cast<long>(run.size());
  const uint32_t mean = static_cast<uint32_t>(sum[0] / n) | static_cast<uint32_t>(sum[1] / n) << 8 |
                        static_cast<uint32_t>(sum[2] / n) << 16;
  size_t close = 0;
  for (uint32_t c : run)
    if (Near(c, mean)) ++close;
  *pColour = mean;
  return static_cast<double>(close) >= kLineShare * static_cast<double>(run.size());
}

// How deep the lines along one edge reach: one past the innermost line within the depth, when a
// row of ground lies inside it; 0 when no line runs there or nothing but lines does (a flat plate).
// The lines found within that depth go to `lines`, at their depths.
template <typename RunAt>
int32_t EdgeDepth(int32_t depth, RunAt runAt, std::vector<std::pair<int32_t, uint32_t>>& lines) {
  int32_t innermost = -1;
  bool ground = false;
  std::vector<std::pair<int32_t, uint32_t>> found;
  for (int32_t d = 0; d < depth; ++d) {
    uint32_t colour = 0;
    if (IsLine(runAt(d), &colour)) {
      innermost = d;
      found.emplace_back(d, colour);
    } else if (innermost >= 0) {
      ground = true;
    }
  }
  if (innermost < 0 || !ground) return 0;
  lines = std::move(found);
  return innermost + 1;
}

}  // namespace

SFrameLines FindFrameLines(int32_t nWidth, int32_t nHeight, const PixelReader& read) {
  SFrameLines out;
  // The painted part: a picture clear around its panel is framed where the panel is.
  bool any = false;
  uint32_t colour = 0;
  for (int32_t y = 0; y < nHeight; ++y)
    for (int32_t x = 0; x < nWidth; ++x) {
      if (!read(x, y, &colour)) continue;
      if (!any) out.outer = SBox{x, y, x + 1, y + 1};
      any = true;
      out.outer.left = std::min(out.outer.left, x);
      out.outer.top = std::min(out.outer.top, y);
      out.outer.right = std::max(out.outer.right, x + 1);
      out.outer.bottom = std::max(out.outer.bottom, y + 1);
    }
  out.inner = out.outer;
  if (!any) return out;
  const SBox& o = out.outer;
  const int32_t depth = std::min({kDeepestFrame, (o.right - o.left) / 5, (o.bottom - o.top) / 5});
  if (depth <= 0) return out;
  // Lines are read between the corners, where studs and the crossing lines sit.
  auto row = [&](int32_t y) {
    std::vector<uint32_t> run;
    for (int32_t x = o.left + depth; x < o.right - depth; ++x)
      if (read(x, y, &colour)) run.push_back(colour);
    return run;
  };
  auto column = [&](int32_t x) {
    std::vector<uint32_t> run;
    for (int32_t y = o.top + depth; y < o.bottom - depth; ++y)
      if (read(x, y, &colour)) run.push_back(colour);
    return run;
  };
  std::vector<std::pair<int32_t, uint32_t>> found[4];
  const int32_t top = EdgeDepth(depth, [&](int32_t d) { return row(o.top + d); }, found[0]);
  const int32_t bottom = EdgeDepth(depth, [&](int32_t d) { return row(o.bottom - 1 - d); }, found[1]);
  const int32_t left = EdgeDepth(depth, [&](int32_t d) { return column(o.left + d); }, found[2]);
  const int32_t right = EdgeDepth(depth, [&](int32_t d) { return column(o.right - 1 - d); }, found[3]);
  for (const auto& [d, c] : found[0]) out.lines.push_back({true, o.top + d, c});
  for (const auto& [d, c] : found[1]) out.lines.push_back({true, o.bottom - 1 - d, c});
  for (const auto& [d, c] : found[2]) out.lines.push_back({false, o.left + d, c});
  for (const auto& [d, c] : found[3]) out.lines.push_back({false, o.right - 1 - d, c});
  out.inner = SBox{o.left + left, o.top + top, o.right - right, o.bottom - bottom};
  out.bFramed = top || bottom || left || right;
  return out;
}

bool CoversFrameLine(const SFrameLines& frame, const SBox& box, const PixelReader& read) {
  const SBox in = box.Intersect(frame.outer);
  if (in.Empty()) return false;
  uint32_t colour = 0;
  for (const SFrameLine& line : frame.lines) {
    const bool bCrossed = line.bAcross ? line.at >= in.top && line.at < in.bottom
                                       : line.at >= in.left && line.at < in.right;
    if (!bCrossed) continue;
    const int32_t from = line.bAcross ? in.left : in.top, to = line.bAcross ? in.right : in.bottom;
    for (int32_t k = from; k < to; ++k) {
      const int32_t x = line.bAcross ? k : line.at, y = line.bAcross ? line.at : k;
      if (read(x, y, &colour) && Near(colour, line.colour)) return true;
    }
  }
  return false;
}

}  // namespace screens
