/*
 * Composes frames in a BGR24 image buffer that it creates itself; if creation fails the pointer
 * stays null and clearing reports E_FAIL.
 */
#include "screens/ShotRenderer.h"

#include "engine2d/image/MyImage.h"
#include "foundation/geometry/Rect2i.h"

namespace screens {

CShotRenderer::CShotRenderer(int nWidth, int nHeight) {
  m_pImageBuffer = new CMyImage;
  // Create takes the height before the width; a row is three bytes per pixel, so 1024 pixels need
  // 3072.
  if (!m_pImageBuffer->Create(nHeight, nWidth, nWidth * 3, IMGFMT_BGR24)) {
    delete m_pImageBuffer;
    m_pImageBuffer = nullptr;
    return;
  }
  m_bOwnsImageBuffer = true;
  m_nImageFormat = IMGFMT_BGR24;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  SetScreenRect();
}

HRESULT CShotRenderer::ClearScreen(uint32_t dwColor) {
  if (!m_pImageBuffer || !m_pImageBuffer->m_pPixels) return E_FAIL;
  for (int y = 0; y < m_nHeight; ++y)
    for (int x = 0; x < m_nWidth; ++x) m_pImageBuffer->SetPixel(x, y, dwColor);
  return S_OK;
}

}  // namespace screens
