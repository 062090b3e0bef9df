/*
 * Checks and stores what a player enters for a network game. Battlefield names are limited to
 * plain characters before they become part of a path, ports are parsed from text, and the player's
 * name is kept in a small file: a version number, then UTF-16 units up to a zero.
 */
#include "multiplayer/MultiInput.h"

#include <cstring>

#include "foundation/io/FileStream.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"

namespace {
// The same fixed path in every variant.
constexpr const char* kPlayerNameFile = "Brask\\data\\cmn\\cmn_multiplay_playersName.mpn";
constexpr int32_t kPlayerNameVersion = 1;
}  // namespace

bool MULTI_IsPlainBattlefieldName(const char* pszName) {
  if (!pszName) return false;
  const size_t n = std::strlen(pszName);
  if (n == 0 || n > MULTI_BATTLEFIELD_NAME_MAX) return false;
  for (size_t i = 0; i < n; ++i) {
    const char c = pszName[i];
    const bool bPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == ' ';
    if (!bPlain) return false;
  }
  return true;
}

bool MULTI_IsUsableBattlefieldName(const char* pszName) {
  // The name is checked before the path is built: with no dot, slash or colon allowed, it cannot
  // lead out of the terrain folder.
  if (!MULTI_IsPlainBattlefieldName(pszName)) return false;
  const std::string strPath = std::string(FILE_GetTerrainFolder()) + pszName + ".ted";
  return plat::FileExists(strPath.c_str());
}

// A missing or empty text gives the default port. On a refused text *pdwPort is left untouched.
bool MULTI_ParsePort(const char16_t* pszPort, uint32_t* pdwPort) {
  if (!pszPort || !*pszPort) {
    *pdwPort = MULTI_DEFAULT_PORT;
    return true;
  }
  uint32_t v = 0;
  for (const char16_t* p = pszPort; *p; ++p) {
    if (*p < u'0' || *p > u'9') return false;
    v = v * 10 + static_cast<uint32_t>(*p - u'0');
    // Tested after every digit, so v stays small enough never to overflow, however long the text:
    // "65536" fails at its last digit.
    if (v > 65535) return false;
  }
  *pdwPort = v;
  return true;
}

std::u16string MULTI_ReadPlayerName() {
  CFileStream fs;
  int32_t version = 0;
  std::u16string name;
  if (!fs.Open(kPlayerNameFile, "rb") || !fs.ReadInt(version) || version != kPlayerNameVersion) return name;
  // At most ten characters are taken; a file that ends early gives those read so far.
  for (int i = 0; i < 10; ++i) {
    uint16_t c = 0;
    if (!fs.ReadValue(c) || c == 0) break;
    name += static_cast<char16_t>(c);
  }
  return name;
}

bool MULTI_WritePlayerName(const char16_t* pszName) {
  CFileStream fs;
  if (!fs.Open(kPlayerNameFile, "wb")) return false;
  bool ok = fs.WriteInt(kPlayerNameVersion);
  // The write stands before "&& ok", so the remaining units are still written after a failure and
  // the result remembers it.
  for (const char16_t* p = pszName; p && *p; ++p) ok = fs.WriteValue<uint16_t>(*p) && ok;
  return fs.WriteValue<uint16_t>(0) && ok;
}
