// An off-screen DirectDraw surface with its description as read back after creation.
#pragma once

#include "platform/DirectDraw.h"

class CSurface {
 public:
  CSurface() = default;
  ~CSurface();
  CSurface(const CSurface&) = delete;
  CSurface& operator=(const CSurface&) = delete;

  // Makes the surface; on failure logs "Error () in CSurface::Create" and answers the result.
  [[nodiscard]] HRESULT Create(plat::IDirectDraw7* pDD, plat::DDSURFACEDESC2* pDesc);
  // Lets the surface go (the object stays, empty).
  void Release();

  plat::DDSURFACEDESC2 m_ddsd;
  plat::IDirectDrawSurface7* m_pdds = nullptr;
};
