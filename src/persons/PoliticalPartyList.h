// The parties of an old campaign record. The list owns its parties.
#pragma once

#include <cstdint>
#include <list>

class CFileStream;
class CPoliticalParty;

// The only version of the party list record.
constexpr int32_t PARTY_LIST_RECORD_VERSION = 1;

class CPoliticalPartyList {
 public:
  CPoliticalPartyList() = default;
  CPoliticalPartyList(const CPoliticalPartyList&) = delete;
  CPoliticalPartyList& operator=(const CPoliticalPartyList&) = delete;
  ~CPoliticalPartyList() { Clear(); }

  // Empties the list first. False for a version other than 1, a count beyond the bytes left or
  // a party that cannot be read; the list is then empty.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The record's items after the version word; the list is only read.
  template <class Io>
  void Transfer(Io& io);
  // Deletes every party.
  void Clear();
  int GetCount() const { return static_cast<int>(m_lstParties.size()); }

  std::list<CPoliticalParty*> m_lstParties;
};
