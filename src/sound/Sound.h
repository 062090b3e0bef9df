// One wave held in one or more sound buffers: the first holds the samples, the others are
// duplicates of it, so the same sound can play several times at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/SoundDevice.h"
#include "platform/WinTypes.h"

class CWaveReader;

class CSound {
 public:
  // Takes the buffers and the reader, fills the first buffer from the wave (once, the rest
  // silent) and sets every buffer's position to 0.
  CSound(std::vector<std::unique_ptr<plat::SoundBuffer>> apBuffers, DWORD dwBufferSize,
         std::unique_ptr<CWaveReader> pWaveReader, int nSoundID);
  virtual ~CSound();
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;

  // Plays on a buffer that is not playing (or, when all are, on one chosen at random),
  // restoring and refilling it first when it was lost. DSBPLAY_LOOPING loops.
  HRESULT Play(DWORD dwPriority = 0, DWORD dwFlags = 0);
  HRESULT Stop();
  HRESULT Reset();
  bool IsPlaying();
  // The first buffer's play position in percent of the buffer (0..99).
  unsigned GetPlayPercent();
  plat::SoundBuffer* GetBuffer(unsigned nIndex);
  unsigned GetBufferCount() const { return static_cast<unsigned>(m_apBuffers.size()); }
  int GetSoundID() const { return m_nSoundID; }

  // S_FALSE when the buffer was not lost, S_OK once restored; a buffer that stays lost after a
  // few attempts gives the failure of the last one.
  HRESULT RestoreBuffer(plat::SoundBuffer* pBuffer, bool* pbRestored);
  // Fills the whole buffer with the wave from its start; the rest is silence, or with
  // bRepeat the wave again and again.
  HRESULT FillBuffer(plat::SoundBuffer* pBuffer, bool bRepeat);

  std::vector<std::unique_ptr<plat::SoundBuffer>> m_apBuffers;
  DWORD m_dwBufferSize = 0;  // the wave's data size
  std::unique_ptr<CWaveReader> m_pWaveReader;
  int m_nSoundID = 0;
  std::string m_strPath;  // the wave file it was made from
};
