// One player's formation lists: the unit of storage (".fed" files) and of the multiplayer set-up
// exchange.
#pragma once

#include "command/ArmyFormationList.h"
#include "command/BattFormationList.h"
#include "command/DivFormationList.h"

class CFileStream;

constexpr int32_t FORMATION_SET_RECORD_VERSION = 2;

class CFormationSet {
 public:
  CFormationSet() = default;
  CFormationSet(const CFormationSet&) = delete;
  CFormationSet& operator=(const CFormationSet&) = delete;
  virtual ~CFormationSet();

  // Empties all four lists, deleting their formations.
  void Clear();
  bool Write(CFileStream& fs);
  // Clears first; versions 1 and 2. An unknown version (logged) or a list that cannot be read
  // whole refuses the set: it is left empty and false.
  bool Read(CFileStream& fs);

  // Copies through a temporary file (prefix "FS").
  int GetSerializedSize();
  void SaveToBuffer(void* pBuffer, int nSize);
  bool LoadFromBuffer(const void* pBuffer, int nSize);

  CArmyFormationList m_ArmyFormations;
  CDivFormationList m_DivFormations;
  CBattFormationList m_BattFormations;
  CArmyFormationList m_ExtraArmyFormations;

 private:
  // The set's lists after its version word, for reading and writing.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
};
