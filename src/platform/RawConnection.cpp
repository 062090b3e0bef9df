/*
 * Wraps one IPv4 socket on the loopback address, held in m_fd, which is -1 while nothing is open.
 * Connect and Listen each replace the current socket, and Accept puts the new connection into
 * another object, leaving the listener open. Send and Receive report failure without closing, so
 * the owner ends the connection with Close, Abort or the destructor.
 */
#include "platform/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {
sockaddr_in Loopback(uint32_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}
}  // namespace

RawConnection::~RawConnection() { Close(); }

bool RawConnection::Connect(uint32_t port) {
  Close();
  m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (m_fd < 0) return false;
  const sockaddr_in a = Loopback(port);
  if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    Close();
    return false;
  }
  return true;
}

uint32_t RawConnection::Listen() {
  Close();
  m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (m_fd < 0) return 0;
  // Port 0 lets the system pick a free port, which getsockname then reads back into a.
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(m_fd, 4) != 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    Close();
    return 0;
  }
  return ntohs(a.sin_port);
}

bool RawConnection::Accept(RawConnection* pOut, uint32_t timeoutMs) {
  if (m_fd < 0) return false;
  pollfd p{m_fd, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(timeoutMs)) <= 0) return false;
  const int fd = ::accept(m_fd, nullptr, nullptr);
  if (fd < 0) return false;
  // pOut's old socket is closed only once a new one is in hand, so a timeout leaves it untouched.
  pOut->Close();
  pOut->m_fd = fd;
  return true;
}

bool RawConnection::Send(const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (m_fd >= 0 && done < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // connection into an error instead of a SIGPIPE that would end the process.
    const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return m_fd >= 0;
}

bool RawConnection::Receive(std::vector<uint8_t>* pOut, uint32_t timeoutMs) {
  if (m_fd < 0) return false;
  pollfd p{m_fd, POLLIN, 0};
  // A timeout counts as success with nothing appended.
  if (::poll(&p, 1, static_cast<int>(timeoutMs)) <= 0) return true;
  uint8_t buf[4096];
  // Reads at most 4096 bytes per call, so 10000 bytes need at least three.
  const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
  if (n <= 0) return false;
  pOut->insert(pOut->end(), buf, buf + n);
  return true;
}

void RawConnection::Abort() {
  if (m_fd < 0) return;
  // Lingering for zero seconds makes close drop unsent data and send a reset.
  linger l{1, 0};
  ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  ::close(m_fd);
  m_fd = -1;
}

void RawConnection::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool RawConnection::SendDatagram(uint32_t port, const std::vector<uint8_t>& bytes) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  const sockaddr_in a = Loopback(port);
  const ssize_t n =
      ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
  ::close(fd);
  // True means the system took the whole datagram, not that it arrived.
  return n == static_cast<ssize_t>(bytes.size());
}

}  // namespace plat
