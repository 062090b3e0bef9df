// Owns the sound device and makes sounds from wave files.
#pragma once

#include "platform/SoundDevice.h"
#include "platform/WinTypes.h"

class CSound;

class CSoundManager {
 public:
  CSoundManager() = default;
  ~CSoundManager() { Release(); }
  CSoundManager(const CSoundManager&) = delete;
  CSoundManager& operator=(const CSoundManager&) = delete;

  // Releases the device (sounds made from it fall silent).
  void Release();
  // Starts the device (a running one is released first), sets the cooperative level for the
  // window and tries the primary format. S_OK or E_FAIL.
  HRESULT Init(void* hWnd, DWORD dwCoopLevel, DWORD dwChannels, DWORD dwSamplesPerSec,
               DWORD dwBitsPerSample);
  HRESULT SetPrimaryFormat(DWORD dwChannels, DWORD dwSamplesPerSec, DWORD dwBitsPerSample);
  // Makes a sound of nNumBuffers buffers (the first and its duplicates) from a wave file or
  // resource. S_OK or DS_NO_VIRTUALIZATION with the sound in *ppSound; otherwise a failure
  // code and nothing made.
  [[nodiscard]] HRESULT CreateSound(CSound** ppSound, int nSoundID, const char* pszPath,
                                    DWORD dwCreationFlags, const plat::Guid& guid3DAlgorithm,
                                    unsigned nNumBuffers);

  plat::SoundDevice* m_pDS = nullptr;  // owned
};
