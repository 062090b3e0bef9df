// An agreement or a hostile act between two nations (kind 5: a declaration of war), with two
// dates and a few values that the nation and diplomacy rules keep.
#pragma once

#include <cstdint>

#include "foundation/math/Date.h"

class CFileStream;

constexpr int32_t TREATY_RECORD_VERSION = 3;
constexpr int32_t TREATY_KIND_WAR_DECLARATION = 5;

class CTreaty {
 public:
  // Version 3; sets the version word.
  bool Write(CFileStream& fs);
  // Versions 1 to 3 (version 1 lacks value G, versions 1 and 2 value A: they keep their values).
  // Another version, or a record cut short, answers false.
  [[nodiscard]] bool Read(CFileStream& fs);

  int32_t m_nVersion = -1;
  int32_t m_nTreatyValueA = 0;
  int32_t m_nKind = 0;
  CDate m_dateA;
  CDate m_dateB;
  int32_t m_nTreatyValueB = 0;
  int32_t m_nNationID1 = -1;  // the declaring nation of a declaration of war
  int32_t m_nNationID2 = -1;
  int32_t m_nTreatyValueC = 0;
  int32_t m_nTreatyValueD = 0;
  int32_t m_nTreatyValueE = 0;
  int32_t m_nTreatyValueF = 0;
  int32_t m_nTreatyValueG = 0;
};
