#include "screens/FrameLines.h"

#include <algorithm>
#include <cstdlib>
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

// Is the run of pixels one colour from end to end?
bool IsLine(const std::vector<uint32_t>& run) {
  if (run.size() < 8) return false;
  long sum[3] = {0, 0, 0};
  for (uint32_t c : run)
    for (int k = 0; k < 3; ++k) sum[k] += Channel(c, 8 * k);
  const long n = static_cast<long>(run.size());
  size_t close = 0;
  for (uint32_t c : run) {
    bool near = true;
    for (int k = 0; k < 3 && near; ++k) near = std::abs(Channel(c, 8 * k) - static_cast<int>(sum[k] / n)) <= kLineTolerance;
    if (near) ++close;
  }
  return static_cast<double>(close) >= kLineShare * static_cast<double>(run.size());
}

// How deep the lines along one edge reach: one past the innermost line within the depth, when a
// row of ground lies inside it; 0 when no line runs there or nothing but lines does (a flat plate).
template <typename RunAt>
int32_t EdgeDepth(int32_t depth, RunAt runAt) {
  int32_t innermost = -1;
  bool ground = false;
  for (int32_t d = 0; d < depth; ++d) {
    if (IsLine(runAt(d)))
      innermost = d;
    else if (innermost >= 0)
      ground = true;
  }
  return innermost >= 0 && ground ? innermost + 1 : 0;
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
  const int32_t top = EdgeDepth(depth, [&](int32_t d) { return row(o.top + d); });
  const int32_t bottom = EdgeDepth(depth, [&](int32_t d) { return row(o.bottom - 1 - d); });
  const int32_t left = EdgeDepth(depth, [&](int32_t d) { return column(o.left + d); });
  const int32_t right = EdgeDepth(depth, [&](int32_t d) { return column(o.right - 1 - d); });
  out.inner = SBox{o.left + left, o.top + top, o.right - right, o.bottom - bottom};
  out.bFramed = top || bottom || left || right;
  return out;
}

}  // namespace screens
