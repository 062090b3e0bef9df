// Where a framed picture's frame lies: the lines that run along its edges (a gold border, an inner
// line a little way in) are rows and columns of one colour from end to end, while the ground
// inside them is mottled, painted or shaded. What stands on the picture must keep inside the
// innermost of those lines; a flat plate, one colour throughout, has no frame.
#pragma once

#include <cstdint>
#include <functional>

#include "screens/ScreenCheck.h"

namespace screens {

// The colour of a picture's pixel (x, y), false where the pixel is clear.
using PixelReader = std::function<bool(int32_t x, int32_t y, uint32_t* pColour)>;

struct SFrameLines {
  SBox outer;         // the painted part of the picture
  SBox inner;         // inside its frame lines (the painted part itself when it has none)
  bool bFramed = false;
};

// The frame of a picture of the size whose pixels the reader gives (picture coordinates).
SFrameLines FindFrameLines(int32_t nWidth, int32_t nHeight, const PixelReader& read);

}  // namespace screens
