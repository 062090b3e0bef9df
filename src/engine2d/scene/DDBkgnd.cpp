/*
 * Holds a background picture either as pixels in a one-cell image set or as tiles beside a set
 * that carries only the size, so width and height come from the set either way. For a scrolling
 * view InitBuffer has to run before UpdateBuffer, which scales part of the picture into the
 * viewport-sized buffer.
 */
#include "engine2d/scene/DDBkgnd.h"

#include <cstdlib>

#include "engine2d/image/MyImage.h"
#include "engine2d/image/TiledPicture.h"
#include "engine2d/scene/DDImageSet.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"

CDDBkgnd::CDDBkgnd(CMyImage* pImage) {
  LogMessage(LOG_TRACE, "CDDBkgnd constructor2\n");
  const int w = pImage ? pImage->m_nWidth : 0;
  const int h = pImage ? pImage->m_nHeight : 0;
  const bool bAlpha = pImage && CMyImage::GetBytesPerPixel(pImage->m_nFormat) == 4;
  m_pImageSet = new CDDImageSet(0, 1, 1, w, h, false, bAlpha, pImage, nullptr);
}

CDDBkgnd::CDDBkgnd(std::unique_ptr<CTiledPicture> pTiled) : m_pTiled(std::move(pTiled)) {
  // The size is read from the member, because the parameter is null after the move.
  const int w = m_pTiled ? m_pTiled->GetWidth() : 0;
  const int h = m_pTiled ? m_pTiled->GetHeight() : 0;
  m_pImageSet = new CDDImageSet(0, 1, 1, w, h, false, false, nullptr, nullptr);
}

CDDBkgnd::~CDDBkgnd() {
  delete m_pImageSet;
  delete m_pBufferSet;
  delete m_pBufferRect;
  delete m_pViewportRect;
}

int CDDBkgnd::GetWidth() const { return m_pImageSet->m_nCellWidth; }

int CDDBkgnd::GetHeight() const { return m_pImageSet->m_nCellHeight; }

int CDDBkgnd::InitBuffer(const CRect2i* pViewport, int32_t nPitch, int32_t nFormat) {
  LogMessage(LOG_TRACE, "DDBkgnd::InitBuffer\n");
  if (!pViewport) return 0;
  delete m_pViewportRect;
  delete m_pBufferRect;
  delete m_pBufferSet;
  m_pViewportRect = new CRect2i(*pViewport);
  // The absolute value gives a positive size when the edges are swapped: left 800 and right 0
  // still make a width of 800.
  const int32_t w = std::abs(pViewport->m_nRight - pViewport->m_nLeft);
  const int32_t h = std::abs(pViewport->m_nTop - pViewport->m_nBottom);
  m_pBufferRect = new CRect2i(0, 0, w, h);
  auto* pBuffer = new CMyImage;
  // Create takes the height before the width. A failure is only logged, so UpdateBuffer tests for
  // pixels itself before it draws.
  if (!pBuffer->Create(h, w, nPitch, nFormat))
    LogMessage(LOG_WARNING,
               "DDBkgnd::InitBuffer: no buffer of %d x %d with pitch %d in format %d\n", w, h,
               nPitch, nFormat);
  m_pBufferSet = new CDDImageSet(0, 1, 1, w, h, false, false, pBuffer, nullptr);
  return 0;
}

HRESULT CDDBkgnd::UpdateBuffer(const CRect2i* pSource) {
  if (!pSource) return E_POINTER;
  LogMessage(LOG_TRACE, "CDDBkgnd UpdateBuffer(%s)\n", pSource->ToString());
  if (!m_pBufferSet || !m_pBufferSet->m_pImage || !m_pBufferSet->m_pImage->m_pPixels)
    return E_FAIL;
  CMyImage* pBuffer = m_pBufferSet->m_pImage;
  if (m_pTiled) {
    // DrawCopy is told the pitch but no pixel format, so a buffer in another format is refused
    // here.
    if (pBuffer->m_nFormat != IMGFMT_BGR24 || !m_pBufferRect) return E_FAIL;
    pBuffer->DropRuns();
    return m_pTiled->DrawCopy(pBuffer->m_pPixels, pBuffer->m_nPitch, *pSource, *m_pBufferRect);
  }
  if (!m_pImageSet->m_pImage) return E_FAIL;
  return m_pImageSet->m_pImage->Draw2(pBuffer->m_pPixels, pBuffer->m_nFormat, pBuffer->m_nPitch,
                                      pSource, m_pBufferRect, DRAWSTYLE_COPY, nullptr);
}

uint32_t CDDBkgnd::GetPixelColor(int x, int y) const {
  // The tiles are asked first, since the image set has no picture to read when they hold it.
  if (m_pTiled) return m_pTiled->GetPixelColor(x, y);
  const CMyImage* pImage = m_pImageSet ? m_pImageSet->m_pImage : nullptr;
  return pImage ? pImage->GetPixelColor(x, y) : 0;
}
