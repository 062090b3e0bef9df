/*
 * Creates the sound device, sets its primary format and builds CSound objects on it. Init must
 * have created the device before CreateSound or SetPrimaryFormat can work. CreateSound opens the
 * wave first, because its size and format describe the buffer, then makes the first buffer and its
 * duplicates, and finally hands buffers and reader over to the new CSound, which fills them.
 */
#include "sound/SoundManager.h"

#include <memory>
#include <new>
#include <vector>

#include "sound/Sound.h"
#include "sound/WaveReader.h"

void CSoundManager::Release() {
  delete m_pDS;
  m_pDS = nullptr;
}

HRESULT CSoundManager::Init(void* hWnd, DWORD dwCoopLevel, DWORD dwChannels, DWORD dwSamplesPerSec,
                            DWORD dwBitsPerSample) {
  Release();
  if (FAILED(plat::SoundDevice::Create(&m_pDS))) return E_FAIL;
  if (FAILED(m_pDS->SetCooperativeLevel(hWnd, dwCoopLevel))) return E_FAIL;
  // The device plays whatever the primary format turns out to be.
  SetPrimaryFormat(dwChannels, dwSamplesPerSec, dwBitsPerSample);
  return S_OK;
}

HRESULT CSoundManager::SetPrimaryFormat(DWORD dwChannels, DWORD dwSamplesPerSec,
                                        DWORD dwBitsPerSample) {
  if (!m_pDS) return CO_E_NOTINITIALIZED;
  plat::SoundBufferDesc desc;
  desc.dwSize = plat::kSoundBufferDescSize;
  desc.dwFlags = plat::DSBCAPS_PRIMARYBUFFER;
  plat::SoundBuffer* pPrimary = nullptr;
  if (FAILED(m_pDS->CreateSoundBuffer(&desc, &pPrimary))) return E_FAIL;
  // The primary buffer is needed only to set the format and is released on return.
  std::unique_ptr<plat::SoundBuffer> primary(pPrimary);
  plat::WaveFormat format;
  format.wFormatTag = plat::WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(dwChannels);
  format.nSamplesPerSec = dwSamplesPerSec;
  format.wBitsPerSample = static_cast<WORD>(dwBitsPerSample);
  // Bytes for one sample across all channels: 16 bits and 2 channels give 16 / 8 * 2 = 4, so 44100
  // samples per second make 176400 bytes per second.
  format.nBlockAlign = static_cast<WORD>(format.wBitsPerSample / 8 * format.nChannels);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  if (FAILED(primary->SetFormat(&format))) return E_FAIL;
  return S_OK;
}

HRESULT CSoundManager::CreateSound(CSound** ppSound, int nSoundID, const char* pszPath,
                                   DWORD dwCreationFlags, const plat::Guid& guid3DAlgorithm,
                                   unsigned nNumBuffers) {
  if (!m_pDS) return CO_E_NOTINITIALIZED;
  if (!pszPath || !ppSound || nNumBuffers == 0) return E_INVALIDARG;
  *ppSound = nullptr;

  std::unique_ptr<CWaveReader> reader(new (std::nothrow) CWaveReader);
  if (!reader) return E_OUTOFMEMORY;
  // A wave without sample data is refused here, before a buffer of zero bytes is requested.
  if (FAILED(reader->Open(pszPath)) || reader->GetSize() == 0) return E_FAIL;

  plat::SoundBufferDesc desc;
  desc.dwSize = plat::kSoundBufferDescSize;
  desc.dwFlags = dwCreationFlags;
  desc.dwBufferBytes = reader->GetSize();
  desc.dwReserved = 0;
  // Points into the reader's own format record, so the reader has to stay alive until the buffer
  // is created.
  desc.lpwfxFormat = reader->GetFormat();
  desc.guid3DAlgorithm = guid3DAlgorithm;

  // Buffers made so far are released with the reader when a later step fails.
  std::vector<std::unique_ptr<plat::SoundBuffer>> buffers;
  plat::SoundBuffer* pFirst = nullptr;
  HRESULT hrResult = m_pDS->CreateSoundBuffer(&desc, &pFirst);
  // DS_NO_VIRTUALIZATION still comes with a buffer, so it is kept in hrResult and returned at the
  // end; any other success is reduced to S_OK.
  if (hrResult != plat::DS_NO_VIRTUALIZATION) {
    if (FAILED(hrResult)) return hrResult;
    hrResult = S_OK;
  }
  buffers.emplace_back(pFirst);
  for (unsigned i = 1; i < nNumBuffers; ++i) {
    plat::SoundBuffer* pDup = nullptr;
    HRESULT hr = m_pDS->DuplicateSoundBuffer(pFirst, &pDup);
    if (FAILED(hr)) return hr;
    buffers.emplace_back(pDup);
  }

  // Read before the call below, since reader is empty once it has been moved into the sound.
  DWORD dwSize = reader->GetSize();
  CSound* pSound =
      new (std::nothrow) CSound(std::move(buffers), dwSize, std::move(reader), nSoundID);
  if (!pSound) return E_OUTOFMEMORY;
  pSound->m_strPath = pszPath;
  *ppSound = pSound;
  return hrResult;
}
