// The description of the game a host offers: the host's program version, the battlefield, the
// starting gold, weather, attack time and date. It travels in every reply to a session search.
#pragma once

#include <cstdint>

#include "foundation/math/Date.h"
#include "foundation/strings/MyString.h"
#include "foundation/strings/MyWideString.h"

class CFileStream;

class CMultiplayerGameInfo {
 public:
  CMultiplayerGameInfo();
  CMultiplayerGameInfo(const CMultiplayerGameInfo&) = delete;
  CMultiplayerGameInfo& operator=(const CMultiplayerGameInfo&) = delete;

  // Version 2; sets the version word.
  bool Write(CFileStream& fs);
  // Version 1 (without attack time and date) or 2. Another version: version word 0, false,
  // nothing more read. A cut record: logged, false, the record unchanged.
  bool Read(CFileStream& fs);
  // Every field but the version word; the date keeps its own version word.
  void CopyFrom(const CMultiplayerGameInfo& other);
  void SetDate(CDate date) { m_Date = date; }

  // The byte form through a temporary file of this process.
  int GetSerializedSize();
  void SaveToBuffer(void* pBuffer, int nBytes);
  bool LoadFromBuffer(const void* pBuffer, int nBytes);

  CMyWideString m_strVersion;
  int32_t m_nVersion;
  CMyString m_strBattlefield;  // the battlefield description's file name without extension
  int32_t m_nGold;
  int32_t m_nWeather;  // 0 clear, 1 fog, 2 snow, 3 rain, 4 the date table's fifth kind
  int32_t m_nCreateOption;
  int32_t m_nAttackTime;  // 0 dawn, 1 morning, 3 afternoon
  CDate m_Date;
};
