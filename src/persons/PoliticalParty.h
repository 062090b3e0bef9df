// A political party of an old campaign record: ids, a platform of six weights and the ids of its
// members. Nothing keeps or uses parties any more; they are read so that those records stay in
// step.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"
#include "persons/PoliticalPlatform.h"

class CFileStream;

// The record version of the newest parties, and the oldest read.
constexpr int32_t PARTY_RECORD_VERSION = 3;
constexpr int32_t PARTY_OLDEST_RECORD_VERSION = 1;
// What each version of the party record brought.
constexpr int32_t PARTY_V2_MEMBERS = 2;
constexpr int32_t PARTY_V3_PARTY_VALUES = 3;
static_assert(PARTY_OLDEST_RECORD_VERSION < PARTY_V2_MEMBERS &&
                  PARTY_V3_PARTY_VALUES <= PARTY_RECORD_VERSION,
              "every gate of the party record lies within the versions read");

class CPoliticalParty {
 public:
  explicit CPoliticalParty(int32_t nPartyID);
  virtual ~CPoliticalParty() = default;

  // The defaults: weights 0.5, no members, ids -1, values 1 and 0.01.
  void Reset();
  // The defaults, then versions 1..3. False for another version (only the version word is read)
  // and for a record cut short (logged with the item it ends in).
  [[nodiscard]] bool Read(CFileStream& fs);
  // The record's items after the version word, for one version; parties are only read.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  int32_t m_nPartyValueA = 1;
  double m_dPartyValue = 0.01;
  CPoliticalPlatform m_platform;
  CIntList m_listMemberIDs;
  int32_t m_nPartyValueB = -1;
  int32_t m_nPartyID = -1;
  int32_t m_nSecondID = -1;
  int32_t m_nPartyValueC = -1;
};
