#include "platform/Riff.h"

#include <algorithm>
#include <cstring>

namespace plat {

RiffReader::~RiffReader() { Close(); }

bool RiffReader::OpenFile(const char* path) {
  Close();
  if (!path) return false;
  HFILE h = plat::OpenFile(path, OpenMode::Read);
  if (h == InvalidFile()) return false;
  int64_t size = GetFileSize(h);
  // A RIFF file counts its bytes in 32 bits; anything longer is no file of ours.
  if (size < 0 || size > static_cast<int64_t>(UINT32_MAX)) {
    CloseFile(h);
    return false;
  }
  m_hFile = h;
  m_nSize = static_cast<uint32_t>(size);
  m_nPos = 0;
  m_bOpen = true;
  return true;
}

bool RiffReader::OpenMemory(const void* data, size_t size) {
  Close();
  if ((!data && size) || size > UINT32_MAX) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  m_aMemory.assign(bytes, bytes + size);
  m_nSize = static_cast<uint32_t>(size);
  m_nPos = 0;
  m_bOpen = true;
  return true;
}

void RiffReader::Close() {
  if (m_hFile) CloseFile(m_hFile);
  m_hFile = nullptr;
  m_aMemory.clear();
  m_aMemory.shrink_to_fit();
  m_nSize = 0;
  m_nPos = 0;
  m_bOpen = false;
}

size_t RiffReader::Read(void* buffer, size_t n) {
  if (!m_bOpen || !buffer) return 0;
  n = std::min<size_t>(n, m_nSize - m_nPos);
  if (n == 0) return 0;
  size_t got = 0;
  if (m_hFile) {
    if (SeekFile(m_hFile, m_nPos, SeekFrom::Begin) != m_nPos) return 0;
    got = ReadFile(m_hFile, buffer, n);
  } else {
    std::memcpy(buffer, m_aMemory.data() + m_nPos, n);
    got = n;
  }
  m_nPos += static_cast<uint32_t>(got);
  return got;
}

bool RiffReader::Seek(uint32_t offset) {
  if (!m_bOpen || offset > m_nSize) return false;
  m_nPos = offset;
  return true;
}

bool RiffReader::Descend(RiffChunk& ck, const RiffChunk* parent, Find how, uint32_t id) {
  if (!m_bOpen) return false;
  // The search stays within the parent's data (or the file), measured in 64 bits so that no
  // claimed size can wrap around.
  uint64_t limit = m_nSize;
  if (parent) limit = std::min<uint64_t>(limit, uint64_t{parent->dwDataOffset} + parent->cksize);
  for (;;) {
    uint64_t headerEnd = uint64_t{m_nPos} + 8;
    if (headerEnd > limit) return false;
    uint32_t header[2];
    if (!ReadExact(header, sizeof header)) return false;
    RiffChunk found;
    found.ckid = header[0];
    found.cksize = header[1];
    found.dwDataOffset = static_cast<uint32_t>(headerEnd);
    uint64_t end = headerEnd + found.cksize;
    if (end > limit) return false;  // claims more than its parent or the file holds
    // A form too small for its type is never a match, but can be skipped like any chunk.
    bool isForm = (found.ckid == FOURCC_RIFF || found.ckid == FOURCC_LIST) && found.cksize >= 4;
    if (isForm && !ReadExact(&found.fccType, 4)) return false;
    bool match = false;
    switch (how) {
      case Find::Next:
        match = true;
        break;
      case Find::Chunk:
        match = found.ckid == id;
        break;
      case Find::Riff:
        match = isForm && found.ckid == FOURCC_RIFF && found.fccType == id;
        break;
      case Find::List:
        match = isForm && found.ckid == FOURCC_LIST && found.fccType == id;
        break;
    }
    if (match) {
      ck = found;
      return true;
    }
    // Skip the chunk and its pad byte; the pad of the last chunk may be missing.
    uint64_t next = std::min<uint64_t>(end + (found.cksize & 1), limit);
    if (!Seek(static_cast<uint32_t>(next))) return false;
  }
}

bool RiffReader::Ascend(const RiffChunk& ck) {
  if (!m_bOpen) return false;
  uint64_t end = uint64_t{ck.dwDataOffset} + ck.cksize;
  if (end > m_nSize) return false;
  end = std::min<uint64_t>(end + (ck.cksize & 1), m_nSize);
  return Seek(static_cast<uint32_t>(end));
}

}  // namespace plat
