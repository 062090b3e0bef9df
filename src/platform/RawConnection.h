// A bare TCP connection and datagram sender to a port of this machine (127.0.0.1), for tools and
// tests that must put exact bytes on the wire, such as bytes no session peer would send; or the
// listening end that such a connection comes to.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

class RawConnection {
 public:
  RawConnection() = default;
  ~RawConnection();  // closes gracefully
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connect(uint32_t port);
  // Makes this a listener on a free port of 127.0.0.1; the port, or 0 on failure.
  uint32_t Listen();
  // On a listener: waits at most timeoutMs for a connection and makes pOut that connection.
  bool Accept(RawConnection* pOut, uint32_t timeoutMs);
  bool Send(const std::vector<uint8_t>& bytes);
  // Waits at most timeoutMs for bytes or the end of the connection. Appends what arrived; false
  // once the other side has closed (or reset) the connection.
  bool Receive(std::vector<uint8_t>* pOut, uint32_t timeoutMs);
  // Ends the connection at once with a reset, as a process that dies would.
  void Abort();
  void Close();

  // One datagram to 127.0.0.1:port.
  static bool SendDatagram(uint32_t port, const std::vector<uint8_t>& bytes);

 private:
  int m_fd = -1;
};

}  // namespace plat
