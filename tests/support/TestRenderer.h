// A renderer for headless mode tests: a 1024 x 768 24-bit image buffer, a switch for what it says
// about hardware acceleration, and counts of the calls the shell makes.
#pragma once

#include <gtest/gtest.h>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/Renderer.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "support/StubRenderer.h"

class CTestRenderer : public CStubRenderer {
 public:
  CTestRenderer() {
    m_pImageBuffer = new CMyImage;
    if (!m_pImageBuffer->Create(768, 1024, 1024 * 3, IMGFMT_BGR24))
      ADD_FAILURE() << "no image buffer";
    m_bOwnsImageBuffer = true;
    m_nWidth = 1024;
    m_nHeight = 768;
  }

  bool IsHardwareAccelerated() override { return m_bAccelerated; }
  int GetBitsPerPixel() override { return m_nBits; }
  HRESULT ChangeColourDepthDisplayMode(int nBits, bool) override {
    ++m_nDepthChanges;
    if (nBits != 8 && !m_bDepthChangeWorks) return E_FAIL;
    m_nBits = nBits;
    return S_OK;
  }
  HRESULT ShowLoadingScreen(bool) override { return S_OK; }
  HRESULT DrawImageBuffer() override {
    ++m_nImageBufferDraws;
    return S_OK;
  }
  HRESULT RenderScene(CScene*) override {
    ++m_nSceneRenders;
    return S_OK;
  }

  bool m_bAccelerated = true;
  bool m_bDepthChangeWorks = true;
  int m_nBits = 32;
  int m_nDepthChanges = 0;
  int m_nImageBufferDraws = 0;
  int m_nSceneRenders = 0;
};
