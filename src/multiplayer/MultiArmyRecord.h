// A player's multiplayer army as it lives on between battles: the generals the player owns, the
// nation, team and colour chosen, the gold, the bonus gold of the last battle not yet credited,
// the leader and the battles won and lost. The lobby reads it when it opens and writes it back;
// the after-battle screen rewrites it after each multiplayer battle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/IntList.h"
#include "persons/PersonList.h"

class CFileStream;

// The record does not own its generals: whoever reads it adopts them (the lobby hands them to
// its army, the after-battle screen to the results it came from), and a read drops the generals
// listed before without deleting them. A record is never copied, since two records listing the
// same generals would both hand them on; it is moved, and the record moved from lists none.
class CMultiArmyRecord : public CPersonList {
 public:
  static constexpr int32_t kVersion = 3;

  CMultiArmyRecord() = default;
  CMultiArmyRecord(const CMultiArmyRecord&) = delete;
  CMultiArmyRecord& operator=(const CMultiArmyRecord&) = delete;
  CMultiArmyRecord(CMultiArmyRecord&& other) noexcept { *this = std::move(other); }
  CMultiArmyRecord& operator=(CMultiArmyRecord&& other) noexcept;

  // Hands the listed generals to the caller, who owns them from then on; the record lists none.
  std::vector<std::unique_ptr<CPerson>> TakeGenerals();

  // Version 3. True.
  bool Write(CFileStream& fs);
  // Versions 1 to 3: a version-1 record keeps the id list and m_nMark2 as they were, a version-2
  // record keeps m_nMark2. On success the generals read replace the listed ones (which are not
  // deleted) and the id list is replaced by the one read. Another version, or a record cut short
  // or damaged anywhere (counts are checked against the bytes left), is refused whole and logged:
  // false, the record as it was, and no general of the failed read survives.
  bool Read(CFileStream& fs);

  int32_t m_nNationID = -1;  // -1: none chosen
  CIntList m_listIDs;        // the after-battle screen shows the army by its first id
  int32_t m_nTeam = -1;      // -1: none
  int32_t m_nColour = -1;    // 0 to 17; -1: none
  int32_t m_nGold = -1;      // -1: the game's starting gold
  int32_t m_nBonusGold = 0;  // earned in the last battle, not yet credited
  bool m_bBonusGoldPending = false;
  int32_t m_nWins = 0;
  int32_t m_nLosses = 0;
  int32_t m_nLeaderID = -1;  // person id; -1: none
  int32_t m_nMark2 = -1;     // a value of the army's nation kept by the lobby

 private:
  // The list's own read and write stay reachable through the base class only.
  using CPersonList::Read;
  using CPersonList::Write;
  // The record's items after its version word, for reading and writing.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
};
