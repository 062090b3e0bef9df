// One castle of a campaign: its id, name, owner and governor, the persons based in it, its
// reserve generals and the world armies based there.
#pragma once

#include <cstdint>

#include "foundation/strings/MyString.h"
#include "nations/WorldArmyList.h"
#include "persons/PersonList.h"

class CCampaignData;
class CNation;
class CPerson;

class CCastle {
 public:
  explicit CCastle(int32_t nID = -1) : m_nID(nID) {}
  virtual ~CCastle() = default;

  // The soldiers that defend the castle. Until the armies, garrison pools and supply join the
  // castle, the value is the one kept in m_nDefenceStrength.
  virtual int32_t GetDefenceStrength() const { return m_nDefenceStrength; }
  // One of the variant's special castles, left out of list totals and supporter panels.
  bool IsSpecialCastle() const { return m_bSpecial; }

  // A copy of the city's name key.
  CMyString GetName() const { return m_strName; }
  // The owner's id, -1 without owner.
  int32_t GetNationID() const;
  // The castle is its owner's capital; false without owner.
  bool IsCapital() const;

  int32_t m_nID;
  CPersonList m_personList;        // every person based in the castle; not owning
  CPersonList m_listReserveGenerals;  // generals without post or army; not owning
  CWorldArmyList m_listArmies;     // the world armies based here; not owning
  CMyString m_strName;             // the city's name key
  CNation* m_pNation = nullptr;    // the owner; not owned
  CPerson* m_pGovernor = nullptr;  // not owned; null without governor
  CCampaignData* m_pCampaignData = nullptr;
  int32_t m_nDefenceStrength = 0;
  bool m_bSpecial = false;
};
