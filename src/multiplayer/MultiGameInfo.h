// The small hand-over payloads that carry a multiplayer game into the connect and create-game
// screens. Texts are UTF-16 in fixed, zero-filled fields.
#pragma once

#include "foundation/strings/MyWideString.h"
#include "shell/InterModeData.h"

class CMultiConnectGameInfo : public CDDInterModeDataObj {
 public:
  CMultiConnectGameInfo();
  // Copies at most 10, 20 and 9 characters (shorter texts padded with zeros; the last unit of
  // each field keeps its value).
  void CopyFrom(const CMultiConnectGameInfo& other);

  char16_t m_szPlayerName[11];
  char16_t m_szHostIP[21];  // empty: search the local network
  char16_t m_szPort[10];    // empty: 8080
};

class CMultiCreateGameInfo : public CDDInterModeDataObj {
 public:
  CMultiCreateGameInfo();
  void CopyFrom(const CMultiCreateGameInfo& other);

  char16_t m_szPlayerName[11];
  char16_t m_szPort[10];
};
