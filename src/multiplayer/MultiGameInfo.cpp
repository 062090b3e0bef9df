/*
 * Zeroes the text fields of the connect and create-game payloads and copies them from one payload
 * to another.
 */
#include "multiplayer/MultiGameInfo.h"

#include <cstring>

CMultiConnectGameInfo::CMultiConnectGameInfo() {
  std::memset(m_szPlayerName, 0, sizeof m_szPlayerName);
  std::memset(m_szHostIP, 0, sizeof m_szHostIP);
  std::memset(m_szPort, 0, sizeof m_szPort);
}

void CMultiConnectGameInfo::CopyFrom(const CMultiConnectGameInfo& other) {
  // Each count is one less than its field's size, so the zero the constructor put in the last unit
  // still ends a text that fills the rest.
  WideStrNCopy(m_szPlayerName, other.m_szPlayerName, 10);
  WideStrNCopy(m_szHostIP, other.m_szHostIP, 20);
  WideStrNCopy(m_szPort, other.m_szPort, 9);
}

CMultiCreateGameInfo::CMultiCreateGameInfo() {
  std::memset(m_szPlayerName, 0, sizeof m_szPlayerName);
  std::memset(m_szPort, 0, sizeof m_szPort);
}

void CMultiCreateGameInfo::CopyFrom(const CMultiCreateGameInfo& other) {
  WideStrNCopy(m_szPlayerName, other.m_szPlayerName, 10);
  WideStrNCopy(m_szPort, other.m_szPort, 9);
}
