#include "sound/WaveReader.h"

#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/Resources.h"

namespace {

constexpr uint32_t kWave = plat::MakeFourCC('W', 'A', 'V', 'E');
constexpr uint32_t kFmt = plat::MakeFourCC('f', 'm', 't', ' ');
constexpr uint32_t kData = plat::MakeFourCC('d', 'a', 't', 'a');

}  // namespace

CWaveReader::~CWaveReader() { Close(); }

bool CWaveReader::OpenSource(const char* pszPath) {
  if (m_Riff.OpenFile(pszPath)) return true;
  // Not a file: a wave built into the program. The reader works on its own copy of the bytes,
  // released again when it closes.
  plat::ResourceData res;
  if (!plat::FindResource(pszPath, "WAVE", &res) && !plat::FindResource(pszPath, "WAV", &res))
    return false;
  if (res.size == 0) return false;
  return m_Riff.OpenMemory(res.data, res.size);
}

HRESULT CWaveReader::Open(const char* pszPath) {
  m_pFormat.reset();
  m_dwDataSize = 0;
  m_Riff.Close();
  if (!pszPath || !OpenSource(pszPath)) return E_FAIL;
  HRESULT hr = ReadFormat();
  if (SUCCEEDED(hr)) hr = ResetToData();
  if (FAILED(hr)) {
    m_Riff.Close();
    m_dwDataSize = 0;
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CWaveReader::ReadFormat() {
  if (!m_Riff.Descend(m_ckRiff, nullptr, plat::RiffReader::Find::Next)) return E_FAIL;
  if (m_ckRiff.ckid != plat::FOURCC_RIFF || m_ckRiff.fccType != kWave) return E_FAIL;
  plat::RiffChunk ckFmt;
  if (!m_Riff.Descend(ckFmt, &m_ckRiff, plat::RiffReader::Find::Chunk, kFmt)) return E_FAIL;
  if (ckFmt.cksize < 16) return E_FAIL;
  uint8_t fixed[16];
  if (m_Riff.Read(fixed, sizeof fixed) != sizeof fixed) return E_FAIL;
  auto format = std::make_unique<plat::WaveFormat>();
  format->wFormatTag = plat::ReadLE16(fixed);
  format->nChannels = plat::ReadLE16(fixed + 2);
  format->nSamplesPerSec = plat::ReadLE32(fixed + 4);
  format->nAvgBytesPerSec = plat::ReadLE32(fixed + 8);
  format->nBlockAlign = plat::ReadLE16(fixed + 12);
  format->wBitsPerSample = plat::ReadLE16(fixed + 14);
  if (format->wFormatTag != plat::WAVE_FORMAT_PCM) {
    // The extra size and its bytes must lie inside the "fmt " chunk: they are not read from
    // whatever chunk follows.
    uint8_t size[2];
    if (ckFmt.cksize < 18 || m_Riff.Read(size, 2) != 2) return E_FAIL;
    WORD extra = plat::ReadLE16(size);
    if (ckFmt.cksize - 18 < extra) return E_FAIL;
    format->extra.resize(extra);
    if (extra && m_Riff.Read(format->extra.data(), extra) != extra) return E_FAIL;
  }
  if (!m_Riff.Ascend(ckFmt)) return E_FAIL;
  m_pFormat = std::move(format);
  return S_OK;
}

HRESULT CWaveReader::ResetToData() {
  if (!m_Riff.IsOpen()) return CO_E_NOTINITIALIZED;
  if (!m_Riff.Seek(m_ckRiff.dwDataOffset + 4)) return E_FAIL;
  if (!m_Riff.Descend(m_ck, &m_ckRiff, plat::RiffReader::Find::Chunk, kData)) return E_FAIL;
  m_dwDataSize = m_ck.cksize;
  return S_OK;
}

HRESULT CWaveReader::Read(BYTE* pBuffer, DWORD dwSize, DWORD* pdwRead) {
  if (!m_Riff.IsOpen()) return CO_E_NOTINITIALIZED;
  if (!pBuffer || !pdwRead) return E_INVALIDARG;
  DWORD want = dwSize < m_ck.cksize ? dwSize : m_ck.cksize;
  DWORD got = static_cast<DWORD>(m_Riff.Read(pBuffer, want));
  m_ck.cksize -= got;
  *pdwRead = got;
  // The chunk's size was checked against the file: coming up short means the file changed.
  return got == want ? S_OK : E_FAIL;
}

HRESULT CWaveReader::Close() {
  m_Riff.Close();
  return S_OK;
}
