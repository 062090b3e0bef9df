// Where a framed picture's frame lies: the lines that run along its edges (a gold border, an inner
// line a little way in) are rows and columns of one colour from end to end, while the ground
// inside them is mottled, painted or shaded. What stands on the picture must keep inside the
// innermost of those lines; a flat plate, one colour throughout, has no frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "screens/ScreenCheck.h"

namespace screens {

// The colour of a picture's pixel (x, y), false where the pixel is clear.
using PixelReader = std::function<bool(int32_t x, int32_t y, uint32_t* pColour)>;

// One line of a frame: a row (across) at y = at or a column at x = at, of one colour.
struct SFrameLine {
  bool bAcross = true;
  int32_t at = 0;
  uint32_t colour = 0;
};

struct SFrameLines {
  SBox outer;         // the painted part of the picture
  SBox inner;         // inside its frame lines (the painted part itself when it has none)
  bool bFramed = false;
  std::vector<SFrameLine> lines;  // the lines between the painted part's edge and the inner box
};

// The frame of a picture of the size whose pixels the reader gives (picture coordinates).
SFrameLines FindFrameLines(int32_t nWidth, int32_t nHeight, const PixelReader& read);

// Whether something drawn over the box hides a pixel of one of the frame's lines: a pixel of the
// box on a line's row or column, within the painted part, of that line's colour (the box and the
// reader in the frame's coordinates). A line that stops short (at a dark bar across the foot of a
// screen) is not under what stands past its end.
bool CoversFrameLine(const SFrameLines& frame, const SBox& box, const PixelReader& read);

}  // namespace screens
