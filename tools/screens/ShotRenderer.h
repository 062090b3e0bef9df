// A renderer without a display: 2D frames are composed into its own image buffer by the shared
// drawing code, as the game composes them before it shows them, so a frame can be read back or
// saved headless. It draws no 3D.
#pragma once

#include "engine2d/render/HeadlessRenderer.h"

namespace screens {

class CShotRenderer : public CHeadlessRenderer {
 public:
  CShotRenderer(int nWidth, int nHeight);

  HRESULT ClearScreen(uint32_t dwColor) override;
  // The frame stays in the image buffer: there is no display to hand it to.
  HRESULT DrawImageBuffer() override { return S_OK; }
  HRESULT Present() override { return S_OK; }
};

}  // namespace screens
