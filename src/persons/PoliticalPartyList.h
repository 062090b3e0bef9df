// The parties of an old campaign record. The list owns its parties.
#pragma once

#include <list>

class CFileStream;
class CPoliticalParty;

class CPoliticalPartyList {
 public:
  CPoliticalPartyList() = default;
  CPoliticalPartyList(const CPoliticalPartyList&) = delete;
  CPoliticalPartyList& operator=(const CPoliticalPartyList&) = delete;
  ~CPoliticalPartyList() { Clear(); }

  // Empties the list first. False for a version other than 1, a count beyond the bytes left or
  // a party that cannot be read; the list is then empty.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Deletes every party.
  void Clear();
  int GetCount() const { return static_cast<int>(m_lstParties.size()); }

  std::list<CPoliticalParty*> m_lstParties;
};
