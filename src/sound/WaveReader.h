// Reads a RIFF wave: its format record and then its samples, from a file or, when no such file
// exists, from a program resource of that name and of type "WAVE" or "WAV".
#pragma once

#include <memory>

#include "platform/Riff.h"
#include "platform/SoundDevice.h"
#include "platform/WinTypes.h"

class CWaveReader {
 public:
  CWaveReader() = default;
  ~CWaveReader();
  CWaveReader(const CWaveReader&) = delete;
  CWaveReader& operator=(const CWaveReader&) = delete;

  // Opens and parses the wave and positions at its samples. On any failure the reader is
  // closed and the data size stays 0.
  [[nodiscard]] HRESULT Open(const char* pszPath);
  // Positions at the first sample again; the data chunk's size counts down from here.
  HRESULT ResetToData();
  // Reads up to dwSize bytes of samples (no further than the data chunk's end).
  [[nodiscard]] HRESULT Read(BYTE* pBuffer, DWORD dwSize, DWORD* pdwRead);
  HRESULT Close();

  DWORD GetSize() const { return m_dwDataSize; }
  const plat::WaveFormat* GetFormat() const { return m_pFormat.get(); }

  std::unique_ptr<plat::WaveFormat> m_pFormat;  // with its extra bytes
  plat::RiffReader m_Riff;                      // the I/O handle, open while reading
  plat::RiffChunk m_ckRiff;                     // the "RIFF" chunk
  plat::RiffChunk m_ck;  // the current chunk: for "data", its size counts the bytes still unread
  DWORD m_dwDataSize = 0;

 private:
  [[nodiscard]] bool OpenSource(const char* pszPath);
  [[nodiscard]] HRESULT ReadFormat();
};
