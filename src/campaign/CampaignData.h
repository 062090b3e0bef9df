// The whole state of one campaign. So far it holds its id, which the persons' numeric name text
// keys carry, and the castle and person lists through which the shell's person status lines and
// icons find a person's castle and family; the rest of the record joins it with the campaign
// subsystem.
#pragma once

#include <cstdint>

#include "campaign/CastleList.h"
#include "campaign/StateList.h"
#include "foundation/math/Date.h"
#include "nations/NationList.h"
#include "persons/PersonList.h"
#include "persons/SpecialItemList.h"
#include "persons/TerritoryList.h"

class CFileStream;

// The campaign record's version.
constexpr int32_t CAMPAIGN_RECORD_VERSION = 149;

class CCampaignData {
 public:
  explicit CCampaignData(int32_t nCampaignID) : m_nCampaignID(nCampaignID) {}
  CCampaignData(const CCampaignData&) = delete;
  CCampaignData& operator=(const CCampaignData&) = delete;
  virtual ~CCampaignData() = default;

  // The campaign's record, as every record that carries a whole campaign (the tactics hand-over
  // file, replays) embeds it. So far it holds the version and the id; the lists join it with
  // the rest of the campaign record.
  bool Write(CFileStream& fs);
  // False (logged), the campaign unchanged, for another version or a record cut short.
  bool Read(CFileStream& fs);

  int32_t m_nCampaignID;          // the campaign's id
  CCastleList m_castleList;       // all castles
  CPersonList m_personList;       // all living persons
  CPersonList m_extraPersonList;  // the second person list (the persons of a network battle)
  CNationList m_nationList;       // all nations
  CStateList m_stateList;              // all states; owned
  CTerritoryList m_territoryList;      // all territories
  CSpecialItemList m_specialItemList;  // all special items
  CDate m_date{1548, 0, 1, 0, 0};  // the campaign calendar; its year is the persons' current year
  CPersonList m_listChangedPersons;  // persons changed this turn; not owning
  int32_t m_nPlayerNationID = -1;
};
