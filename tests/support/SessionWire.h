// The session layer's bytes on the wire, for tests that play one end of a connection by hand,
// and session addresses on this machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DirectPlay8Peer.h"

namespace wire {

enum : uint8_t { kHello = 1, kWelcome = 2, kReject = 3, kData = 4, kBye = 5, kHeartbeat = 6 };

inline void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void PutGuid(std::vector<uint8_t>& b, const plat::Guid& g) {
  PutU32(b, g.data1);
  PutU32(b, g.data2 | (uint32_t(g.data3) << 16));
  b.insert(b.end(), g.data4, g.data4 + 8);
}

inline void PutText(std::vector<uint8_t>& b, const std::u16string& s) {
  PutU32(b, static_cast<uint32_t>(s.size()));
  for (char16_t c : s) {
    b.push_back(static_cast<uint8_t>(c));
    b.push_back(static_cast<uint8_t>(c >> 8));
  }
}

inline std::vector<uint8_t> Frame(uint8_t type, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> f;
  PutU32(f, static_cast<uint32_t>(payload.size() + 1));
  f.push_back(type);
  f.insert(f.end(), payload.begin(), payload.end());
  return f;
}

// A joiner's hello: application, name "R", no player data, no connect data.
inline std::vector<uint8_t> Hello(const plat::Guid& app) {
  std::vector<uint8_t> p;
  PutGuid(p, app);
  PutText(p, u"R");
  PutU32(p, 0);
  PutU32(p, 0);
  return Frame(kHello, p);
}

// A host's welcome: the ids, the host's name and data, the session's flags and description.
inline std::vector<uint8_t> Welcome(plat::DPNID host, plat::DPNID joiner, uint32_t flags) {
  std::vector<uint8_t> p;
  PutU32(p, host);
  PutU32(p, joiner);
  PutText(p, u"RawHost");
  PutU32(p, 0);
  PutU32(p, flags);
  PutGuid(p, plat::Guid{0xABCDu, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}});
  PutU32(p, 2);
  PutText(p, u"Raw");
  PutU32(p, 0);
  return Frame(kWelcome, p);
}

// A session address at 127.0.0.1 and the port (owned by the caller).
inline plat::DirectPlay8Address* LoopbackAddress(uint32_t port,
                                                 const char16_t* host = u"127.0.0.1") {
  plat::DirectPlay8Address* a = nullptr;
  plat::DirectPlay8Address::Create(&a);
  a->SetSP(plat::CLSID_DP8SP_TCPIP);
  const std::u16string text = host;
  a->AddComponent(u"hostname", text.c_str(), static_cast<DWORD>((text.size() + 1) * 2),
                  plat::DPNA_DATATYPE_STRING);
  a->AddComponent(u"port", &port, 4, plat::DPNA_DATATYPE_DWORD);
  return a;
}

// Session limits for one test, put back when it ends.
class ScopedSessionLimits {
 public:
  explicit ScopedSessionLimits(const plat::SessionLimits& limits)
      : m_previous(plat::GetSessionLimits()) {
    plat::SetSessionLimits(limits);
  }
  ~ScopedSessionLimits() { plat::SetSessionLimits(m_previous); }
  ScopedSessionLimits(const ScopedSessionLimits&) = delete;
  ScopedSessionLimits& operator=(const ScopedSessionLimits&) = delete;

 private:
  plat::SessionLimits m_previous;
};

}  // namespace wire
