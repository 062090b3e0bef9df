/*
 * Creates a DirectDraw surface and holds its one interface reference until Release or destruction;
 * the description is read back only once creation has succeeded.
 */
#include "engine2d/render/Surface.h"

#include "foundation/io/Log.h"

CSurface::~CSurface() { Release(); }

HRESULT CSurface::Create(plat::IDirectDraw7* pDD, plat::DDSURFACEDESC2* pDesc) {
  if (!pDD || !pDesc) return E_POINTER;
  const HRESULT hr = pDD->CreateSurface(pDesc, &m_pdds, nullptr);
  if (FAILED(hr)) {
    LogMessage(LOG_ERROR, "Error () in CSurface::Create\n");
    return hr;
  }
  m_pdds->GetSurfaceDesc(&m_ddsd);
  return S_OK;
}

void CSurface::Release() {
  if (m_pdds) m_pdds->Release();
  m_pdds = nullptr;
}
