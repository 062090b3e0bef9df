// The conditions under which a battle ends for one army: condition bits, a frame limit and the
// id and point lists the battle's set-up gives, kept in the army's set-up record.
#pragma once

#include <cstdint>

#include "foundation/IntList.h"
#include "foundation/Pt2iList.h"

class CFileStream;

class CBattleEndConditions {
 public:
  // Version 2.
  bool Write(CFileStream& fs);
  // Versions 1 (without the recorded ids) and 2; another version reads nothing more (true).
  // False (logged, the lists emptied) for a cut or damaged record.
  bool Read(CFileStream& fs);
  // Copies every member, lists included.
  void Assign(const CBattleEndConditions& other);

  uint32_t m_dwFlags = 0;
  CIntList m_lstRecordedIDs;
  int32_t m_nFrameLimit = -1;
  CIntList m_lstIDs;
  CPt2iList m_lstPoints;
};
