/*
 * Keeps decoded pictures in one process-wide map keyed by path. The public functions are static
 * and take the instance's mutex, so threads may call them concurrently. Callers try Find first and
 * hand their own decoding result to Remember on a miss.
 */
#include "engine2d/image/DecodedPictureMemo.h"

#include <cstring>
#include <new>
#include <utility>

CDecodedPictureMemo& CDecodedPictureMemo::Instance() {
  static CDecodedPictureMemo memo;
  return memo;
}

void CDecodedPictureMemo::SetEnabled(bool bEnabled) {
  CDecodedPictureMemo& m = Instance();
  std::lock_guard<std::mutex> lock(m.m_mutex);
  m.m_bEnabled = bEnabled;
  if (!bEnabled) m.m_entries.clear();
}

bool CDecodedPictureMemo::IsEnabled() {
  CDecodedPictureMemo& m = Instance();
  std::lock_guard<std::mutex> lock(m.m_mutex);
  return m.m_bEnabled;
}

CDecodedPictureMemo::Picture CDecodedPictureMemo::Find(const std::string& path,
                                                       const std::string& fileBytes) {
  CDecodedPictureMemo& m = Instance();
  std::lock_guard<std::mutex> lock(m.m_mutex);
  Picture out;
  if (!m.m_bEnabled) return out;
  auto it = m.m_entries.find(path);
  // The whole file contents are compared, so a file changed under the same path counts as a miss.
  if (it == m.m_entries.end() || it->second.fileBytes != fileBytes) return out;
  const Entry& e = it->second;
  // A failed allocation returns null pixels and zero sizes, just like a miss.
  out.pPixels.reset(new (std::nothrow) uint8_t[e.pixels.size()]);
  if (!out.pPixels) return out;
  std::memcpy(out.pPixels.get(), e.pixels.data(), e.pixels.size());
  out.nWidth = e.nWidth;
  out.nHeight = e.nHeight;
  out.nPitch = e.nPitch;
  return out;
}

void CDecodedPictureMemo::Remember(const std::string& path, std::string fileBytes,
                                   const uint8_t* pPixels, int32_t nWidth, int32_t nHeight,
                                   int32_t nPitch) {
  CDecodedPictureMemo& m = Instance();
  std::lock_guard<std::mutex> lock(m.m_mutex);
  if (!m.m_bEnabled || !pPixels || nWidth <= 0 || nHeight <= 0 || nPitch <= 0) return;
  Entry e;
  e.fileBytes = std::move(fileBytes);
  e.nWidth = nWidth;
  e.nHeight = nHeight;
  e.nPitch = nPitch;
  // The source must hold nPitch x nHeight bytes; the product is formed in size_t. Storing under a
  // known path replaces its older entry.
  e.pixels.assign(pPixels, pPixels + static_cast<size_t>(nPitch) * nHeight);
  m.m_entries[path] = std::move(e);
}
