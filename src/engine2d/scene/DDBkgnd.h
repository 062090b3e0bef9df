// The background picture of a scene or dialog, drawn before everything else. A scrolling scene's
// background also keeps a viewport-sized buffer into which the visible part of the field is
// copied (scaled to the zoom) whenever the view moves.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/WinTypes.h"

class CDDImageSet;
class CMyImage;
class CRect2i;
class CTiledPicture;

class CDDBkgnd {
 public:
  // Takes over the picture: one cell of the picture's size, id 0, no colour key, alpha when the
  // picture has 32 bits per pixel.
  explicit CDDBkgnd(CMyImage* pImage);
  // Takes over a picture held in tiles: the image set then has the picture's size and no
  // pixels, and only the viewport buffer (InitBuffer, UpdateBuffer in IMGFMT_BGR24) shows it.
  explicit CDDBkgnd(std::unique_ptr<CTiledPicture> pTiled);
  CDDBkgnd(const CDDBkgnd&) = delete;
  CDDBkgnd& operator=(const CDDBkgnd&) = delete;
  virtual ~CDDBkgnd();

  int GetWidth() const;
  int GetHeight() const;
  bool HasBuffer() const { return m_pBufferSet != nullptr; }
  // Makes the viewport buffer: a picture of the viewport's size in the format and pitch given
  // (a buffer made before is replaced). Answers 0.
  int InitBuffer(const CRect2i* pViewport, int32_t nPitch, int32_t nFormat);
  // Copies the source rectangle of the picture into the whole buffer, scaled to fit; the draw's
  // result, E_FAIL without a usable buffer.
  HRESULT UpdateBuffer(const CRect2i* pSource);
  // The picture's pixel (colour value 0x00BBGGRR) wherever it is held; 0 outside it.
  uint32_t GetPixelColor(int x, int y) const;
  const CTiledPicture* GetTiledPicture() const { return m_pTiled.get(); }

  CDDImageSet* m_pImageSet = nullptr;   // the whole picture as one cell; owned
  CDDImageSet* m_pBufferSet = nullptr;  // scrolling scenes: the viewport buffer; owned
  CRect2i* m_pBufferRect = nullptr;     // (0, 0, viewport width, height); owned
  CRect2i* m_pViewportRect = nullptr;   // the viewport on the screen; owned
  bool m_bVisible = true;               // the renderer draws the background only when set
  float m_fAlpha = 1.0f;                // used when m_bUseAlpha is set
  bool m_bUseAlpha = false;

 private:
  std::unique_ptr<CTiledPicture> m_pTiled;  // the picture when it is held in tiles
};
