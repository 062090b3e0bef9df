// An army's special end-of-battle conditions: a time limit, a checkpoint goal and lists of ids and
// points. Stored in the army set-up record, the army and the world army.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"
#include "foundation/containers/Pt2iList.h"

class CFileStream;
class CRecordDigest;

constexpr int32_t BATTLE_END_CONDITIONS_RECORD_VERSION = 2;
constexpr int32_t BATTLE_END_CONDITIONS_OLDEST_RECORD_VERSION = 1;
constexpr int32_t BATTLE_END_CONDITIONS_V2_RECORDED_IDS = 2;
static_assert(BATTLE_END_CONDITIONS_OLDEST_RECORD_VERSION < BATTLE_END_CONDITIONS_V2_RECORDED_IDS);

// Bits of m_dwFlags that the battle reads.
constexpr uint32_t BATTLE_END_DELAY_LIMIT = 0x2;
constexpr uint32_t BATTLE_END_PURSUIT_LIMIT = 0x4;
constexpr uint32_t BATTLE_END_CHECKPOINT_GOAL = 0x40;

class CBattleEndConditions {
 public:
  CBattleEndConditions() = default;
  CBattleEndConditions(const CBattleEndConditions& other) { Assign(other); }
  CBattleEndConditions& operator=(const CBattleEndConditions& other) {
    Assign(other);
    return *this;
  }
  ~CBattleEndConditions() = default;

  bool Write(CFileStream& fs);
  // Versions 1 (without the recorded ids, which then stay as they were) and 2; each list read
  // replaces the list's contents. An unknown version (only its word consumed) or a damaged list
  // is refused, logged and reported false; the record is then unchanged.
  bool Read(CFileStream& fs);
  void Describe(CRecordDigest& io);
  // Every field, lists included.
  void Assign(const CBattleEndConditions& other);

  uint32_t m_dwFlags = 0;
  CIntList m_lstRecordedIDs;
  int32_t m_nFrameLimit = -1;
  CIntList m_lstIDs;
  CPt2iList m_lstPoints;

 private:
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
};
