// One person of a campaign. So far it holds the identity and name fields through which the
// shell composes a person's display name; the rest of the record joins it with the persons
// subsystem.
#pragma once

#include <cstdint>

class CCampaignData;

// Bytes of each name field, terminator included.
constexpr int PERSON_NAME_FIELD = 257;

class CPerson {
 public:
  CPerson() = default;
  virtual ~CPerson() = default;

  // The personal-name key (never null).
  const char* GetPersonalName() const { return m_szPersonalName; }
  // The numeric name text key "%d%s%d": the text id (the person id when the text id is -1),
  // "01" and the campaign id (-1 without campaign data); "%d%s0" when bit 0x20 of the second
  // game-flags word is set. In a buffer shared by all persons, valid until the next call.
  const char* GetNameTextKey() const;

  bool m_bHistorical = false;                 // historical person (not generated)
  int32_t m_nID = 0;                          // person id, unique in the campaign
  int32_t m_nTextID = -1;                     // text id of the name keys, -1 = use m_nID
  char m_szFamilyName[PERSON_NAME_FIELD] = {};
  char m_szPersonalName[PERSON_NAME_FIELD] = {};
  char m_szFullName[PERSON_NAME_FIELD] = {};  // also the name tag of non-historical persons
  CCampaignData* m_pCampaignData = nullptr;   // not owned
};
