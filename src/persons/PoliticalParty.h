// A political party of an old campaign record: ids, a platform of six weights and the ids of its
// members. Nothing keeps or uses parties any more; they are read so that those records stay in
// step.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"
#include "persons/PoliticalPlatform.h"

class CFileStream;

class CPoliticalParty {
 public:
  explicit CPoliticalParty(int32_t nPartyID);
  virtual ~CPoliticalParty() = default;

  // The defaults: weights 0.5, no members, ids -1, values 1 and 0.01.
  void Reset();
  // The defaults, then versions 1..3. False for another version (only the version word is read)
  // and for a record cut short.
  [[nodiscard]] bool Read(CFileStream& fs);

  int32_t m_nPartyValueA = 1;
  double m_dPartyValue = 0.01;
  CPoliticalPlatform m_platform;
  CIntList m_listMemberIDs;
  int32_t m_nPartyValueB = -1;
  int32_t m_nPartyID = -1;
  int32_t m_nSecondID = -1;
  int32_t m_nPartyValueC = -1;
};
