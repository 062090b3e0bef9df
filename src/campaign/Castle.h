// One castle of a campaign. So far it holds its id and the persons based in it, which the
// shell's person status lines read; the rest of the castle joins it with the campaign subsystem.
#pragma once

#include <cstdint>

#include "foundation/strings/MyString.h"
#include "persons/PersonList.h"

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

  int32_t m_nID;
  CPersonList m_personList;        // every person based in the castle; not owning
  CMyString m_strName;             // the city's name key
  CPerson* m_pGovernor = nullptr;  // not owned; null without governor
  int32_t m_nDefenceStrength = 0;
  bool m_bSpecial = false;
  int32_t m_nCulture = 0;                 // culture number 1..9
  int32_t m_nSpecialUnitID = -1;          // unit type 8 may be raised while not -1
  double m_adReligionShare[3] = {};       // population share of each religion
  CPersonList m_listReserveGenerals;      // generals not in an army; not owning
  int32_t m_nNationID = -1;               // the owner
};
