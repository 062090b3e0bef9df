// The list of player profiles ("data\cmn\game_profile_list.gpl" where the variant's table names
// it). There is always exactly one profile in use, the one with id 1.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/strings/MyString.h"

class CFileStream;

class CGameProfile {
 public:
  int32_t m_nId = 0;
  CMyString m_strName;
};

class CGameProfileList {
 public:
  static constexpr int kMaxProfiles = 10;

  // Appends a profile with id = count + 1; false (nothing added) when the list is full.
  bool Add(const char* pszName);
  // Version 1, the count, the next-id value, then id and name of each profile in order.
  // False when the stream could not take every byte.
  bool Write(CFileStream& fs);
  int GetCount() const { return static_cast<int>(m_lstProfiles.size()); }

  std::list<CGameProfile> m_lstProfiles;
  int32_t m_nNextId = -1;  // stored after the count; the intro sets it when it creates the file
};

// The profile whose saved games and formations are used: always 1.
int32_t GAME_GetCurrentProfileId();
