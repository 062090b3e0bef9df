// A network address as the session layer takes it: a service provider and named components
// ("hostname" as wide text, "port" as a 32-bit number). Objects are counted references: AddRef
// and Release; Duplicate makes an independent copy.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

namespace plat {

// Component data types.
constexpr DWORD DPNA_DATATYPE_STRING = 1;  // UTF-16 text with its terminating zero
constexpr DWORD DPNA_DATATYPE_DWORD = 2;   // 32-bit number
constexpr DWORD DPNA_DATATYPE_GUID = 3;
constexpr DWORD DPNA_DATATYPE_BINARY = 4;

// The one provider the layer offers: TCP/IP.
inline constexpr Guid CLSID_DP8SP_TCPIP{
    0xEBFE7BA0u, 0x628D, 0x11D2, {0xAE, 0x0F, 0x00, 0x60, 0x97, 0xB0, 0x14, 0x11}};

class DirectPlay8Address {
 public:
  // A new address with one reference.
  static HRESULT Create(DirectPlay8Address** ppAddress);

  void AddRef() { ++m_nRefs; }
  // Drops one reference; the last one deletes the object.
  void Release();

  HRESULT SetSP(const Guid& sp);
  HRESULT GetSP(Guid* pSp) const;
  // Adds or replaces a component. A string's size counts bytes including the terminating zero.
  HRESULT AddComponent(const char16_t* pszName, const void* pData, DWORD dwSize, DWORD dwType);
  // DPNERR_DOESNOTEXIST without the component; DPNERR_BUFFERTOOSMALL (size in *pdwSize) when
  // the buffer is short.
  HRESULT GetComponentByName(const char16_t* pszName, void* pBuffer, DWORD* pdwSize,
                             DWORD* pdwType) const;
  HRESULT Duplicate(DirectPlay8Address** ppCopy) const;

  // Conveniences for the layer: the host name as UTF-8 (empty without one) and the port (0
  // without one).
  std::string HostName() const;
  uint32_t Port() const;

 private:
  DirectPlay8Address() = default;
  ~DirectPlay8Address() = default;

  struct Component {
    std::u16string name;
    DWORD type = 0;
    std::vector<uint8_t> data;
  };
  std::atomic<int> m_nRefs{1};
  Guid m_sp;
  std::vector<Component> m_components;
};

}  // namespace plat
