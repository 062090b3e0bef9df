#include "sound/Sound.h"

#include <cstdlib>
#include <cstring>

#include "platform/Clock.h"
#include "sound/WaveReader.h"

namespace {

// A buffer that cannot be restored (the device keeps it lost) is given up after this many
// rounds of two attempts, instead of holding up the game for ever.
constexpr int kRestoreRounds = 5;
constexpr uint32_t kRestoreWaitMs = 10;

}  // namespace

CSound::CSound(std::vector<std::unique_ptr<plat::SoundBuffer>> apBuffers, DWORD dwBufferSize,
               std::unique_ptr<CWaveReader> pWaveReader, int nSoundID)
    : m_apBuffers(std::move(apBuffers)),
      m_dwBufferSize(dwBufferSize),
      m_pWaveReader(std::move(pWaveReader)),
      m_nSoundID(nSoundID) {
  // Duplicates share the first buffer's samples, so filling it fills them all.
  if (!m_apBuffers.empty()) FillBuffer(m_apBuffers[0].get(), false);
  for (auto& b : m_apBuffers) b->SetCurrentPosition(0);
}

CSound::~CSound() {
  m_apBuffers.clear();
  if (m_pWaveReader) m_pWaveReader->Close();
}

HRESULT CSound::FillBuffer(plat::SoundBuffer* pBuffer, bool bRepeat) {
  if (!pBuffer) return CO_E_NOTINITIALIZED;
  if (FAILED(RestoreBuffer(pBuffer, nullptr))) return E_FAIL;
  void* pLocked = nullptr;
  DWORD dwLocked = 0;
  if (FAILED(pBuffer->Lock(0, m_dwBufferSize, &pLocked, &dwLocked, nullptr, nullptr, 0)))
    return E_FAIL;
  BYTE* pBytes = static_cast<BYTE*>(pLocked);

  // Silence is the middle value of unsigned 8-bit samples and 0 for 16-bit ones.
  const plat::WaveFormat* pFormat = m_pWaveReader ? m_pWaveReader->GetFormat() : nullptr;
  const BYTE silence = pFormat && pFormat->wBitsPerSample == 8 ? 128 : 0;

  HRESULT hr = S_OK;
  DWORD dwFilled = 0;
  if (!m_pWaveReader) {
    hr = E_FAIL;
  } else if (SUCCEEDED(hr = m_pWaveReader->ResetToData())) {
    hr = m_pWaveReader->Read(pBytes, dwLocked, &dwFilled);
    // Repeating: the wave again from its start until the buffer is full. A round that reads
    // nothing ends it, so a wave that can no longer be read cannot hang the game.
    while (SUCCEEDED(hr) && bRepeat && dwFilled > 0 && dwFilled < dwLocked) {
      DWORD dwRead = 0;
      if (FAILED(hr = m_pWaveReader->ResetToData())) break;
      hr = m_pWaveReader->Read(pBytes + dwFilled, dwLocked - dwFilled, &dwRead);
      if (dwRead == 0) break;
      dwFilled += dwRead;
    }
  }
  if (dwFilled < dwLocked) std::memset(pBytes + dwFilled, silence, dwLocked - dwFilled);
  pBuffer->Unlock(pLocked, dwLocked, nullptr, 0);
  return FAILED(hr) ? E_FAIL : S_OK;
}

HRESULT CSound::RestoreBuffer(plat::SoundBuffer* pBuffer, bool* pbRestored) {
  if (!pBuffer) return CO_E_NOTINITIALIZED;
  if (pbRestored) *pbRestored = false;
  DWORD dwStatus = 0;
  if (FAILED(pBuffer->GetStatus(&dwStatus))) return E_FAIL;
  if (!(dwStatus & plat::DSBSTATUS_BUFFERLOST)) return S_FALSE;

  HRESULT hr = E_FAIL;
  for (int round = 0; round < kRestoreRounds; ++round) {
    // The device may not let go of the buffer yet: give it a moment between the attempts.
    if (pBuffer->Restore() == plat::DSERR_BUFFERLOST) plat::Sleep(kRestoreWaitMs);
    hr = pBuffer->Restore();
    if (hr == S_OK) {
      if (pbRestored) *pbRestored = true;
      return S_OK;
    }
  }
  return FAILED(hr) ? hr : E_FAIL;
}

HRESULT CSound::Play(DWORD dwPriority, DWORD dwFlags) {
  if (m_apBuffers.empty()) return CO_E_NOTINITIALIZED;
  plat::SoundBuffer* pBuffer = nullptr;
  for (auto& b : m_apBuffers) {
    DWORD dwStatus = 0;
    b->GetStatus(&dwStatus);
    if (!(dwStatus & plat::DSBSTATUS_PLAYING)) {
      pBuffer = b.get();
      break;
    }
  }
  // All busy: restart one of them. The choice is no part of the game's simulation, so it does
  // not draw from the game's random streams.
  if (!pBuffer) pBuffer = m_apBuffers[static_cast<size_t>(std::rand()) % m_apBuffers.size()].get();
  if (!pBuffer) return E_FAIL;

  bool bRestored = false;
  if (FAILED(RestoreBuffer(pBuffer, &bRestored))) return E_FAIL;
  if (bRestored) {
    if (FAILED(FillBuffer(pBuffer, false))) return E_FAIL;
    Reset();
  }
  return pBuffer->Play(0, dwPriority, dwFlags);
}

HRESULT CSound::Stop() {
  if (m_apBuffers.empty()) return CO_E_NOTINITIALIZED;
  HRESULT hr = S_OK;
  for (auto& b : m_apBuffers) hr |= b->Stop();
  return hr;
}

HRESULT CSound::Reset() {
  if (m_apBuffers.empty()) return CO_E_NOTINITIALIZED;
  HRESULT hr = S_OK;
  for (auto& b : m_apBuffers) hr |= b->SetCurrentPosition(0);
  return hr;
}

bool CSound::IsPlaying() {
  for (auto& b : m_apBuffers) {
    DWORD dwStatus = 0;
    b->GetStatus(&dwStatus);
    if (dwStatus & plat::DSBSTATUS_PLAYING) return true;
  }
  return false;
}

unsigned CSound::GetPlayPercent() {
  if (m_apBuffers.empty() || m_dwBufferSize == 0) return 0;
  DWORD dwPlay = 0;
  if (FAILED(m_apBuffers[0]->GetCurrentPosition(&dwPlay, nullptr))) return 0;
  // In 64 bits: a long track's position times 100 does not fit in 32.
  return static_cast<unsigned>(static_cast<uint64_t>(dwPlay) * 100 / m_dwBufferSize);
}

plat::SoundBuffer* CSound::GetBuffer(unsigned nIndex) {
  if (nIndex >= m_apBuffers.size()) return nullptr;
  return m_apBuffers[nIndex].get();
}
