/*
 * Keeps an address as a provider GUID plus a list of typed, named byte blobs and reads it back in
 * two ways. Callers fetch raw components through a sized-buffer call, while the session layer asks
 * for the host name and port already decoded. AddComponent checks sizes against the type on entry,
 * so the decoders can rely on the shape of what they find.
 */
#include "platform/DirectPlay8Address.h"

#include <cstring>

#include "platform/DirectPlay8Peer.h"

namespace plat {

HRESULT DirectPlay8Address::Create(DirectPlay8Address** ppAddress) {
  if (!ppAddress) return DPNERR_INVALIDPOINTER;
  *ppAddress = new DirectPlay8Address;
  return DPN_OK;
}

void DirectPlay8Address::Release() {
  if (--m_nRefs == 0) delete this;
}

HRESULT DirectPlay8Address::SetSP(const Guid& sp) {
  m_sp = sp;
  return DPN_OK;
}

HRESULT DirectPlay8Address::GetSP(Guid* pSp) const {
  if (!pSp) return DPNERR_INVALIDPOINTER;
  if (m_sp.IsNull()) return DPNERR_DOESNOTEXIST;
  *pSp = m_sp;
  return DPN_OK;
}

HRESULT DirectPlay8Address::AddComponent(const char16_t* pszName, const void* pData, DWORD dwSize,
                                         DWORD dwType) {
  if (!pszName || (dwSize && !pData)) return DPNERR_INVALIDPOINTER;
  // Port copies exactly four bytes, so a number of another size is refused on entry.
  if (dwType == DPNA_DATATYPE_DWORD && dwSize != 4) return DPNERR_INVALIDPARAM;
  // Two bytes is the smallest string: the terminating zero alone.
  if (dwType == DPNA_DATATYPE_STRING && (dwSize < 2 || dwSize % 2 != 0)) return DPNERR_INVALIDPARAM;
  if (dwType < DPNA_DATATYPE_STRING || dwType > DPNA_DATATYPE_BINARY) return DPNERR_INVALIDPARAM;
  Component c;
  c.name = pszName;
  c.type = dwType;
  c.data.assign(static_cast<const uint8_t*>(pData), static_cast<const uint8_t*>(pData) + dwSize);
  // Replacing by name keeps names unique, so the first match in the lookups is the only one.
  for (Component& existing : m_components) {
    if (existing.name == c.name) {
      existing = std::move(c);
      return DPN_OK;
    }
  }
  m_components.push_back(std::move(c));
  return DPN_OK;
}

HRESULT DirectPlay8Address::GetComponentByName(const char16_t* pszName, void* pBuffer,
                                               DWORD* pdwSize, DWORD* pdwType) const {
  if (!pszName || !pdwSize) return DPNERR_INVALIDPOINTER;
  for (const Component& c : m_components) {
    if (c.name != pszName) continue;
    if (pdwType) *pdwType = c.type;
    const DWORD need = static_cast<DWORD>(c.data.size());
    // A null buffer asks for the size; the type has been written by then too.
    if (!pBuffer || *pdwSize < need) {
      *pdwSize = need;
      return DPNERR_BUFFERTOOSMALL;
    }
    if (need) std::memcpy(pBuffer, c.data.data(), need);
    *pdwSize = need;
    return DPN_OK;
  }
  return DPNERR_DOESNOTEXIST;
}

HRESULT DirectPlay8Address::Duplicate(DirectPlay8Address** ppCopy) const {
  if (!ppCopy) return DPNERR_INVALIDPOINTER;
  // The copy starts with a count of one of its own; the source's count is not carried over.
  DirectPlay8Address* p = new DirectPlay8Address;
  p->m_sp = m_sp;
  p->m_components = m_components;
  *ppCopy = p;
  return DPN_OK;
}

std::string DirectPlay8Address::HostName() const {
  for (const Component& c : m_components) {
    if (c.name != u"hostname" || c.type != DPNA_DATATYPE_STRING) continue;
    std::string out;
    // Units are little-endian: bytes 0x61 0x00 give 'a'. The stored terminating zero ends the
    // loop.
    for (size_t i = 0; i + 1 < c.data.size(); i += 2) {
      const char16_t ch = static_cast<char16_t>(c.data[i] | (c.data[i + 1] << 8));
      if (ch == 0) break;
      out.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');  // host names are ASCII
    }
    return out;
  }
  return std::string();
}

uint32_t DirectPlay8Address::Port() const {
  for (const Component& c : m_components) {
    if (c.name == u"port" && c.type == DPNA_DATATYPE_DWORD && c.data.size() == 4) {
      uint32_t v;
      std::memcpy(&v, c.data.data(), 4);
      return v;
    }
  }
  return 0;
}

}  // namespace plat
